// The dialogs of other parts of the program, reached through one table so that the frame, the
// project tree and the dialogs call them alike. Each dialog registers its own entry at start-up;
// until then an entry shows "<entry>: not available yet".
#pragma once
#include <functional>

struct DialogEntries {
  // The crossing input dialog on a crossing and culvert (-1 none); answers the dialog's result.
  std::function<int(int crossing, int culvert, int mode)> crossingInput;
};

// The process-wide table; a test installs a recording double.
DialogEntries& GetDialogEntries();
// Every entry back to its "not available yet" form.
void ResetDialogEntries();

int ShowCrossingInputDialog(int crossing, int culvert, int mode);
