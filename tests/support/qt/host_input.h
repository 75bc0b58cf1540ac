// Input for Qt view tests, typed as a person does: a dialog window shown and active, a grid
// cell clicked and typed into, an edit box retyped key by key.
#pragma once
#include <QString>

class DialogHost;
class SheetView;

namespace qv7test {

// Starts the host and waits until its window is active; fails the running test otherwise.
void StartActive(DialogHost& host);
// The cell scrolled into view, a click on it, the text, Enter.
void TypeIntoCell(SheetView& view, int row, int col, const QString& text);
// A press on the arrow of the drop-down cell in column 1 of the row, then a click on the option.
void ChooseCellOption(SheetView& view, int row, const QString& option);
// Focus, select all, delete, then the text one key at a time (one change per keystroke).
void RetypeEdit(DialogHost& host, int id, const QString& text);

}  // namespace qv7test
