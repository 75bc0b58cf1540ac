/*
 * Keeps the state of a dialog's controls and reports changes to it. Simple setters compare first
 * and call Changed() only on a real difference, while the list methods call it after each accepted
 * edit. A list keeps its item texts and selection flags in two vectors of equal length beside one
 * current index, so an edit of the items has to update the three together. MakeControl picks the
 * concrete class for a template line, and a grid control refits its model whenever its rectangle
 * changes.
 */
#include "ui/dialog/dialog_controls.h"

#include <algorithm>

#include "ui/dialog/control_codes.h"

// The hidden and disabled bits only seed the starting state. Show and Enable later leave m_style
// alone, so HasStyle(kStyleHidden) tells how the control began, not whether it is visible now.
DialogControl::DialogControl(ControlKind kind, int id, std::string text, ControlRect rect,
                             unsigned style)
    : m_kind(kind),
      m_id(id),
      m_text(std::move(text)),
      m_rect(rect),
      m_style(style),
      m_visible(!(style & kStyleHidden)),
      m_enabled(!(style & kStyleDisabled)) {}

void DialogControl::SetRect(const ControlRect& rect) {
  if (rect == m_rect) return;
  m_rect = rect;
  // Runs after m_rect is stored, because the grid's override reads Rect(), and before Changed(),
  // so a listener sees the contents already refitted.
  OnRectChanged();
  Changed();
}

void DialogControl::SetText(const std::string& text) {
  if (text == m_text) return;
  m_text = text;
  Changed();
}

void DialogControl::AppendText(const std::string& more) {
  if (more.empty()) return;
  m_text += more;
  Changed();
}

void DialogControl::Show(bool visible) {
  if (visible == m_visible) return;
  m_visible = visible;
  Changed();
}

void DialogControl::Enable(bool enabled) {
  if (enabled == m_enabled) return;
  m_enabled = enabled;
  Changed();
}

// Kinds are focusable unless listed here, so a new display-only kind must be added to the switch.
// A read-only edit still takes the focus.
bool DialogControl::CanTakeFocus() const {
  if (!m_visible || !m_enabled) return false;
  switch (m_kind) {
    case ControlKind::kStatic:
    case ControlKind::kGroupBox:
    case ControlKind::kSizeGrip:
    case ControlKind::kIcon:
    case ControlKind::kCredits: return false;
    default: return true;
  }
}

void CCheckControl::SetCheck(bool checked) {
  if (checked == m_checked) return;
  m_checked = checked;
  Changed();
}

void CEditControl::SetReadOnly(bool readOnly) {
  if (readOnly == m_readOnly) return;
  m_readOnly = readOnly;
  Changed();
}

// Judges the whole text: one bad character refuses it all, so "12a" fails in a digits-only edit,
// while empty text passes. Digits-only also bars line breaks in a multi-line edit.
bool CEditControl::Accepts(const std::string& text) const {
  for (char c : text) {
    if (IsDigitsOnly() && (c < '0' || c > '9')) return false;
    if (!IsMultiLine() && (c == '\r' || c == '\n')) return false;
  }
  return true;
}

int CListControl::AddString(const std::string& item) {
  m_items.push_back(item);
  m_selected.push_back(false);
  Changed();
  return GetCount() - 1;
}

void CListControl::InsertString(int index, const std::string& item) {
  // An index outside the list, such as -1, appends.
  if (index < 0 || index > GetCount()) index = GetCount();
  m_items.insert(m_items.begin() + index, item);
  m_selected.insert(m_selected.begin() + index, false);
  // Keeps the same item current: with item 2 current, inserting at 1 makes it 3. No selection (-1)
  // stays -1, as index is never negative here.
  if (m_current >= index) ++m_current;
  Changed();
}

void CListControl::DeleteString(int index) {
  if (index < 0 || index >= GetCount()) return;
  m_items.erase(m_items.begin() + index);
  m_selected.erase(m_selected.begin() + index);
  // Deleting the current item leaves none current and empties a combo's text. Deleting an earlier
  // one shifts the index: current 3 becomes 2 when item 1 goes.
  if (m_current == index) {
    m_current = -1;
    if (Kind() == ControlKind::kComboBox) DialogControl::SetText(std::string());
  } else if (m_current > index) {
    --m_current;
  }
  Changed();
}

void CListControl::ResetContent() {
  m_items.clear();
  m_selected.clear();
  m_current = -1;
  if (Kind() == ControlKind::kComboBox) DialogControl::SetText(std::string());
  Changed();
}

std::string CListControl::GetItemText(int index) const {
  return index >= 0 && index < GetCount() ? m_items[static_cast<size_t>(index)] : std::string();
}

int CListControl::FindStringExact(const std::string& item) const {
  for (int i = 0; i < GetCount(); ++i)
    if (m_items[static_cast<size_t>(i)] == item) return i;
  return -1;
}

void CListControl::SetCurSel(int index) {
  if (index < 0 || index >= GetCount()) index = -1;
  m_current = index;
  std::fill(m_selected.begin(), m_selected.end(), false);
  if (index >= 0) m_selected[static_cast<size_t>(index)] = true;
  if (Kind() == ControlKind::kComboBox) {
    // SetText signals a change itself, so the index and flags are set before it.
    DialogControl::SetText(GetItemText(index));
  }
  Changed();
}

// Touches one flag and leaves the others. The current index follows a newly selected item but
// stays put when one is unselected.
void CListControl::SetSel(int index, bool selected) {
  if (index < 0 || index >= GetCount()) return;
  m_selected[static_cast<size_t>(index)] = selected;
  if (selected) m_current = index;
  Changed();
}

bool CListControl::GetSel(int index) const {
  return index >= 0 && index < GetCount() && m_selected[static_cast<size_t>(index)];
}

std::vector<int> CListControl::GetSelItems() const {
  std::vector<int> out;
  for (int i = 0; i < GetCount(); ++i)
    if (m_selected[static_cast<size_t>(i)]) out.push_back(i);
  return out;
}

bool CDateTimeControl::SetDate(const DialogDate& date) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // The month must be checked before it indexes kDays.
  if (date.month < 1 || date.month > 12 || date.day < 1 || date.year < 1 || date.year > 9999)
    return false;
  // Century years are leap only when divisible by 400: 2000 has a 29 February, 1900 does not.
  const bool leap = (date.year % 4 == 0 && date.year % 100 != 0) || date.year % 400 == 0;
  const int days = kDays[date.month - 1] + (date.month == 2 && leap ? 1 : 0);
  if (date.day > days) return false;
  if (date.hour < 0 || date.hour > 23 || date.minute < 0 || date.minute > 59 || date.second < 0 ||
      date.second > 59)
    return false;
  if (date == m_date) return true;
  m_date = date;
  Changed();
  return true;
}

void CIconControl::SetIcon(DialogIcon icon) {
  if (icon == m_icon) return;
  m_icon = icon;
  Changed();
}

CGridControl::CGridControl(int id, ControlRect rect, unsigned style)
    : DialogControl(ControlKind::kGrid, id, std::string(), rect, style) {
  // Needed here because OnRectChanged fires only on a later SetRect that alters the rectangle.
  UpdateGridClientSize();
}

void CGridControl::UpdateGridClientSize() {
  int width = std::max(0, Rect().width - 2 * kBorder);
  int height = std::max(0, Rect().height - 2 * kBorder);
  if (m_grid.GetScrollBarsShown()) {
    // A vertical bar takes room from the width, which may then call for a horizontal one.
    bool vertical = m_grid.GetTotalHeight() > height;
    bool horizontal = m_grid.GetTotalWidth() > width - (vertical ? kGridScrollBarWidth : 0);
    // The horizontal bar takes height, so rows that just fitted may now need a vertical bar. No
    // third pass is needed, since the horizontal bar is already on.
    if (horizontal && !vertical) vertical = m_grid.GetTotalHeight() > height - kGridScrollBarHeight;
    if (vertical) width -= kGridScrollBarWidth;
    if (horizontal) height -= kGridScrollBarHeight;
  }
  m_grid.SetClientSize(std::max(0, width), std::max(0, height));
}

// Outside a cell edit the answer is false, which leaves Enter and Esc to the dialog. During one,
// the key counts as consumed only if the grid did not ignore it.
bool CGridControl::PreTranslateKey(int key) {
  if (!m_grid.IsEditing()) return false;
  if (key == 13) return m_grid.OnKeyDown(kKeyReturn, 0) != KeyResult::kIgnored;
  if (key == 27) return m_grid.OnKeyDown(kKeyEscape, 0) != KeyResult::kIgnored;
  return false;
}

std::unique_ptr<DialogControl> MakeControl(ControlKind kind, int id, const std::string& text,
                                           const ControlRect& rect, unsigned style) {
  switch (kind) {
    case ControlKind::kButton: return std::make_unique<CButtonControl>(id, text, rect, style);
    case ControlKind::kCheckBox:
    case ControlKind::kRadioButton:
      return std::make_unique<CCheckControl>(kind, id, text, rect, style);
    case ControlKind::kEdit: return std::make_unique<CEditControl>(id, text, rect, style);
    case ControlKind::kComboBox:
    case ControlKind::kListBox: return std::make_unique<CListControl>(kind, id, text, rect, style);
    case ControlKind::kDateTime: return std::make_unique<CDateTimeControl>(id, rect, style);
    case ControlKind::kIcon:
      return std::make_unique<CIconControl>(id, rect, style, DialogIcon::kApplication);
    case ControlKind::kGrid: return std::make_unique<CGridControl>(id, rect, style);
    // Statics, group boxes and size grips need no state beyond the base. Tab, tree and credits
    // kinds also come back as plain DialogControl objects, so a cast to a more specific class
    // yields nullptr.
    default: return std::make_unique<DialogControl>(kind, id, text, rect, style);
  }
}
