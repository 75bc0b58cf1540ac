/*
 * Carries out a test's user actions on a dialog and turns those that cannot be done into
 * DialogDriverError. An action on a control first goes through Usable, which throws unless the
 * control can be used, then calls one of the dialog's User... functions and reports a false answer
 * as an error. setText and typeText differ: a refused text comes back as false, because a refusal
 * may be what the test is after. The key, close and resize actions name no control and make their
 * own checks.
 */
#include "ui/dialog/dialog_driver.h"

#include <algorithm>

namespace {

// Works from the id alone, so it can also name a control that does not exist.
std::string Name(const CDialogZOLT& dialog, int id) {
  return "control " + std::to_string(id) + " of \"" + dialog.GetTitle() + "\"";
}

}  // namespace

// The null test has to come first, as the later ones read through the pointer. The ended test
// comes last, so a hidden control of an ended dialog is reported as hidden.
DialogControl& DialogDriver::Usable(int id, const char* action) {
  DialogControl* c = m_dialog.GetControl(id);
  if (!c) throw DialogDriverError(std::string(action) + ": there is no " + Name(m_dialog, id));
  if (!c->IsVisible())
    throw DialogDriverError(std::string(action) + ": " + Name(m_dialog, id) + " is hidden");
  if (!c->IsEnabled())
    throw DialogDriverError(std::string(action) + ": " + Name(m_dialog, id) + " is disabled");
  if (m_dialog.IsEnded()) throw DialogDriverError(std::string(action) + ": the dialog has ended");
  return *c;
}

void DialogDriver::click(int id) {
  DialogControl& c = Usable(id, "click");
  if (!m_dialog.UserClick(c.Id()))
    throw DialogDriverError("click: " + Name(m_dialog, id) + " is not a button");
}

void DialogDriver::check(int id, bool checked) {
  DialogControl& c = Usable(id, "check");
  auto* box = dynamic_cast<CCheckControl*>(&c);
  if (!box)
    throw DialogDriverError("check: " + Name(m_dialog, id) + " is not a check box or radio button");
  // A box already in the wanted state gets no click, and so sends no notification.
  if (box->IsChecked() == checked) return;
  // Reached only when the radio button is set and the caller wants it cleared.
  if (!checked && c.Kind() == ControlKind::kRadioButton)
    throw DialogDriverError("check: a radio button is cleared only by checking another");
  m_dialog.UserClick(id);
}

namespace {

// An edit a user can type into, or an editable combo box.
void RequireTypable(const CDialogZOLT& dialog, const DialogControl& c, const char* action) {
  if (auto* edit = dynamic_cast<const CEditControl*>(&c)) {
    if (edit->IsReadOnly())
      throw DialogDriverError(std::string(action) + ": " + Name(dialog, c.Id()) + " is read-only");
    return;
  }
  auto* combo = dynamic_cast<const CListControl*>(&c);
  // CListControl also serves controls that are not combo boxes, so the kind is tested as well as
  // the class.
  if (!combo || combo->Kind() != ControlKind::kComboBox || combo->IsDropDownList())
    throw DialogDriverError(std::string(action) + ": " + Name(dialog, c.Id()) + " takes no typing");
}

}  // namespace

bool DialogDriver::setText(int id, const std::string& text) {
  // Usable runs while the arguments are evaluated, so a missing or disabled control is reported
  // before its type is looked at.
  RequireTypable(m_dialog, Usable(id, "setText"), "setText");
  m_dialog.UserFocus(id);
  return m_dialog.UserSetText(id, text);
}

bool DialogDriver::typeText(int id, const std::string& text) {
  RequireTypable(m_dialog, Usable(id, "typeText"), "typeText");
  m_dialog.UserFocus(id);
  bool all = true;
  // The call stands left of && so that typing goes on after a refusal: "1x2" with x refused still
  // types 1 and 2, and answers false. An empty text answers true.
  for (char ch : text) all = m_dialog.UserTypeChar(id, ch) && all;
  return all;
}

void DialogDriver::choose(int id, int index) {
  Usable(id, "choose");
  if (!m_dialog.UserChoose(id, index))
    throw DialogDriverError("choose: " + Name(m_dialog, id) + " has no item " +
                            std::to_string(index));
}

void DialogDriver::choose(int id, const std::string& item) {
  Usable(id, "choose");
  CListControl* list = m_dialog.List(id);
  // A control that is no list gives -1 as well, and so ends in the same error as a missing item.
  const int index = list ? list->FindStringExact(item) : -1;
  if (index < 0)
    throw DialogDriverError("choose: " + Name(m_dialog, id) + " has no item \"" + item + "\"");
  m_dialog.UserChoose(id, index);
}

void DialogDriver::toggle(int id, int index) {
  Usable(id, "toggle");
  if (!m_dialog.UserToggleSelection(id, index))
    throw DialogDriverError("toggle: " + Name(m_dialog, id) +
                            " is no multi-select list with item " + std::to_string(index));
}

void DialogDriver::doubleClick(int id) {
  Usable(id, "doubleClick");
  if (!m_dialog.UserDoubleClick(id))
    throw DialogDriverError("doubleClick: " + Name(m_dialog, id) +
                            " is no list box with a selected item");
}

void DialogDriver::setDate(int id, const DialogDate& date) {
  Usable(id, "setDate");
  if (!m_dialog.UserSetDate(id, date))
    throw DialogDriverError("setDate: " + Name(m_dialog, id) +
                            " is no date picker, or the date does not exist");
}

void DialogDriver::focus(int id) {
  DialogControl& c = Usable(id, "focus");
  if (!m_dialog.UserFocus(c.Id()))
    throw DialogDriverError("focus: " + Name(m_dialog, id) + " takes no focus");
}

// Has no ended test, unlike the key actions below.
void DialogDriver::blur() { m_dialog.UserBlur(); }

void DialogDriver::pressEnter() {
  if (m_dialog.IsEnded()) throw DialogDriverError("pressEnter: the dialog has ended");
  m_dialog.PressEnter();
}

void DialogDriver::pressEscape() {
  if (m_dialog.IsEnded()) throw DialogDriverError("pressEscape: the dialog has ended");
  m_dialog.PressEscape();
}

void DialogDriver::closeBox() {
  if (m_dialog.IsEnded()) throw DialogDriverError("closeBox: the dialog has ended");
  m_dialog.CloseBox();
}

void DialogDriver::resizeBy(int dx, int dy) {
  if (!m_dialog.IsResizable())
    throw DialogDriverError("resizeBy: \"" + m_dialog.GetTitle() + "\" has a fixed size");
  int width = m_dialog.ClientWidth() + dx;
  int height = m_dialog.ClientHeight() + dy;
  int minWidth = 0, minHeight = 0;
  // With a minimum width of 300, a width of 320 and dx -50, the 270 is raised to 300. Without a
  // minimum only the floor of 0 below applies.
  if (m_dialog.GetMinTrackSize(minWidth, minHeight)) {
    width = std::max(width, minWidth);
    height = std::max(height, minHeight);
  }
  m_dialog.OnSize(SIZE_RESTORED, std::max(width, 0), std::max(height, 0));
}

SheetDriver& DialogDriver::grid(int id) {
  // Asking again for the same id returns the same driver. A failed lookup throws before anything
  // is stored, so a later call asks the dialog afresh.
  auto it = m_grids.find(id);
  if (it != m_grids.end()) return *it->second;
  CSpreadSheetZOLT* grid = m_dialog.Grid(id);
  if (!grid) throw DialogDriverError("grid: there is no grid " + Name(m_dialog, id));
  return *m_grids.emplace(id, std::make_unique<SheetDriver>(*grid)).first->second;
}
