#pragma once
// The test driver of a dialog model: what a user does, addressed by control id, through the
// dialog's user-input entry points, so that every action sends the notifications the real
// window would. An action a user could not do (a missing, hidden or disabled control, a
// read-only edit, an item that is not there, resizing a fixed-size dialog) throws
// DialogDriverError, which fails the test that asked for it.

#include <map>
#include <memory>
#include <stdexcept>
#include <string>

#include "ui/dialog/dialog_base.h"
#include "ui/grid/spreadsheet_driver.h"

class DialogDriverError : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

class DialogDriver {
 public:
  explicit DialogDriver(CDialogZOLT& dialog) : m_dialog(dialog) {}
  DialogDriver(const DialogDriver&) = delete;
  DialogDriver& operator=(const DialogDriver&) = delete;

  CDialogZOLT& dialog() { return m_dialog; }

  // A button, check box or radio button clicked (the focus moves to it first).
  void click(int id);
  // A check box or radio button brought to the state, by a click when it is not there.
  void check(int id, bool checked = true);
  // Focuses the edit (or editable combo) and replaces its text: one change notification.
  // False when the edit refuses the text (a digits-only edit given other characters).
  bool setText(int id, const std::string& text);
  // Focuses the edit and types the characters one by one: a change notification for each
  // accepted one. False when any character was refused.
  bool typeText(int id, const std::string& text);
  // A combo box or list box item chosen by its index or its exact text.
  void choose(int id, int index);
  void choose(int id, const std::string& item);
  void toggle(int id, int index);  // a multi-select list box item, Ctrl+click
  void doubleClick(int id);        // the selected item of a list box
  void setDate(int id, const DialogDate& date);
  void focus(int id);
  void blur();
  void pressEnter();
  void pressEscape();
  void closeBox();
  // Drags the border by the amount; the size stops at the minimum as the window's would.
  void resizeBy(int dx, int dy);
  // The driver of a grid control (made on first use, kept for the dialog's life).
  SheetDriver& grid(int id);

 private:
  DialogControl& Usable(int id, const char* action);

  CDialogZOLT& m_dialog;
  std::map<int, std::unique_ptr<SheetDriver>> m_grids;
};
