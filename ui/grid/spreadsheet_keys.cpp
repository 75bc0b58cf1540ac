// CSpreadSheetZOLT: the key rules, in-cell editing with its option lists, the context menu and
// the clipboard.
#include "ui/grid/spreadsheet.h"

#include <algorithm>

#include <boost/algorithm/string/predicate.hpp>

#include "platform/desktop/beep.h"
#include "platform/desktop/clipboard.h"
#include "platform/desktop/text_metrics.h"
#include "ui/grid/grid_refusal_texts.h"

namespace {

// Handles keys, in-cell editing and the clipboard. m_edit holds the one open editor, and OnKeyDown
// offers it the key before the grid's own rules apply to m_focus. Text from the editor, a paste or
// a delete ends in ApplyUserText, which stores it, asks the owner through a notification and puts
// the old text back on a refusal. A notification handler may rebuild the rows, so positions and
// cell pointers are looked up again after Notify where they are still needed.
constexpr int kListLines = 4;              // cell heights of an open option list
constexpr int kListMaxDroppedWidth = 200;  // px

// Encodes one code point in one to four bytes. The lead byte carries the length and the top bits,
// and each following byte carries six bits: U+00E9 gives 0xC0|3 and 0x80|0x29, that is C3 A9.
std::string Utf8(char32_t c) {
  std::string out;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
  return out;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Keys

CellId CSpreadSheetZOLT::NextTabCell(CellId from, bool backwards) const {
  const int rows = GetRowCount();
  const int cols = m_columnCount;
  // Without a cell outside the fixed rows and columns there is no stop, and the width below would
  // be zero or less.
  if (rows <= m_fixedRows || cols <= m_fixedCols) return CellId{};
  const int width = cols - m_fixedCols;
  const long first = 0;
  // The non-fixed cells are numbered row by row. With 5 rows, 3 columns and one of each fixed,
  // width is 2 and last is 7; cell (2,1) is number 2, and number 3 maps back to (2,2).
  const long last = static_cast<long>(rows - m_fixedRows) * width - 1;
  long at;
  // From a fixed cell or no cell the count starts one outside the range, so the first step lands
  // on the first or the last cell.
  if (from.IsValid() && !IsCellFixed(from.row, from.col))
    at = static_cast<long>(from.row - m_fixedRows) * width + (from.col - m_fixedCols);
  else
    at = backwards ? last + 1 : first - 1;
  // There is no wrapping: running off either end returns an invalid cell, and OnKeyDown then
  // passes the focus out of the grid.
  for (at += backwards ? -1 : 1; at >= first && at <= last; at += backwards ? -1 : 1) {
    const int row = m_fixedRows + static_cast<int>(at / width);
    const int col = m_fixedCols + static_cast<int>(at % width);
    if (GetRowHeight(row) == 0) continue;
    const CGridCellBase* cell = GetCell(row, col);
    if (cell->IsMergedIntoOther()) continue;
    // A button is a stop even where the cell is not editable, so that it can be reached by
    // keyboard.
    if ((IsCellEditable(row, col) && GetColumnWidth(col) > 0) || cell->GetKind() == kCellKindButton)
      return CellId{row, col};
  }
  return CellId{};
}

// Steps until a cell has a size in the direction of travel. If the next step would leave the
// non-fixed area it returns where it stands, so a start just outside that area can come back
// unchanged and callers must check for it.
CellId CSpreadSheetZOLT::NextVisibleCell(CellId from, int dRow, int dCol) const {
  CellId at = from;
  for (;;) {
    const CellId next{at.row + dRow, at.col + dCol};
    if (next.row < m_fixedRows || next.row >= GetRowCount() || next.col < m_fixedCols ||
        next.col >= m_columnCount)
      return at;
    at = next;
    // A sideways move ignores the row's height and a vertical one the column's width; a diagonal
    // one needs both above zero.
    if ((dRow == 0 || GetRowHeight(at.row) > 0) && (dCol == 0 || GetColumnWidth(at.col) > 0))
      return at;
  }
}

// Sends no notifications; callers put GVN_SELCHANGING and GVN_SELCHANGED around it. When
// extending, m_selectionStart stays, so the range can grow and shrink from the same corner.
void CSpreadSheetZOLT::MoveFocusByKey(CellId to, bool extend) {
  if (!IsValid(to.row, to.col)) return;
  m_focus = to;
  if (extend)
    SelectRangeTo(to);
  else {
    m_selectionStart = to;
    SelectOnly(to);
  }
  EnsureVisible(to.row, to.col);
}

KeyResult CSpreadSheetZOLT::OnKeyDown(int key, unsigned mods) {
  if (!m_enabled) return KeyResult::kIgnored;
  const bool shift = (mods & kModShift) != 0;
  const bool ctrl = (mods & kModCtrl) != 0;

  if (IsEditing()) {
    if (key == kKeyEscape) {
      CancelInPlaceEdit();
      return KeyResult::kHandled;
    }
    if (m_edit.editor == InPlaceEditor::kLine) {
      // These keys commit and move on. Left, Right, Home and End are reported as ignored, so they
      // remain caret keys.
      if (key == kKeyTab || key == kKeyReturn || key == kKeyUp || key == kKeyDown ||
          key == kKeyPageUp || key == kKeyPageDown)
        return EndInPlaceEdit(m_edit.text, key, mods);
      return KeyResult::kIgnored;  // the line editor's own
    }
    // In a list plain arrows choose an option, so Ctrl is what makes them leave the cell. Ctrl is
    // not passed on, and the move is then an ordinary one.
    if (key == kKeyTab || key == kKeyReturn || (IsNavigationKey(key) && ctrl))
      return EndInPlaceEdit(m_edit.text, key, mods & kModShift);
    const int count = static_cast<int>(m_edit.options.size());
    if (count > 0 && IsNavigationKey(key)) {
      // May be -1 when no option matched; Down then gives 0, and Up gives max(0, -2), also 0.
      int index = m_edit.selected;
      if (key == kKeyDown || key == kKeyRight)
        index = std::min(count - 1, index + 1);
      else if (key == kKeyUp || key == kKeyLeft)
        index = std::max(0, index - 1);
      else if (key == kKeyHome || key == kKeyPageUp)
        index = 0;
      else
        index = count - 1;
      SelectEditOption(index);
    }
    // Other keys are swallowed while the list is open, so that they do not act on the grid behind
    // it.
    return KeyResult::kHandled;
  }

  if (key == kKeyTab) {
    if (GetRowCount() <= 1) return KeyResult::kFocusNext;  // Shift+Tab as well
    if (!m_handleTab) return shift ? KeyResult::kFocusPrevious : KeyResult::kFocusNext;
    // Sent before the search, so NextTabCell sees the rows and the focus as the handler leaves
    // them.
    if (m_focus.IsValid()) Notify(GVN_SELCHANGING, m_focus.row, m_focus.col);
    const CellId next = NextTabCell(m_focus, shift);
    if (!next.IsValid()) return shift ? KeyResult::kFocusPrevious : KeyResult::kFocusNext;
    m_focus = next;
    m_selectionStart = next;
    // Selects the single cell even in list mode, where MoveFocusByKey would take the whole row.
    SetSelectedRange(next.row, next.col, next.row, next.col);
    EnsureVisible(next.row, next.col);
    Notify(GVN_SELCHANGED, next.row, next.col);
    Invalidate();
    return KeyResult::kHandled;
  }
  if (ctrl && (key == kKeyC || key == kKeyX || key == kKeyV)) {
    if (key == kKeyC)
      CopySelection();
    else if (key == kKeyX)
      CutSelection();
    else
      PasteAtFocus();
    return KeyResult::kHandled;
  }
  if (key == kKeyDelete) {
    ClearSelectedCells();
    return KeyResult::kHandled;
  }
  if (key == kKeyReturn) {
    // On a framed cell as after a commit: down the column. The grid keeps the key; its
    // window's default button is not pressed from inside the grid.
    if (!m_focus.IsValid()) return KeyResult::kIgnored;
    // Without a suitable cell below, the focus stays, and the key still counts as handled.
    MoveFocusBelow(m_focus);
    return KeyResult::kHandled;
  }
  if (key == kKeyF2) {
    if (!m_focus.IsValid()) return KeyResult::kIgnored;
    OnEditCell(m_focus.row, m_focus.col, key);
    // The cell may be read-only or the owner may veto, so the result depends on whether an editor
    // is now open.
    return IsEditing() ? KeyResult::kHandled : KeyResult::kIgnored;
  }
  if (!IsNavigationKey(key)) return KeyResult::kIgnored;

  if (!m_focus.IsValid()) {
    // With no focus, the first navigation key just enters the grid. The search starts one row
    // above the data; without data rows it returns that start, which is fixed or invalid and is
    // rejected below.
    const CellId first = NextVisibleCell(CellId{m_fixedRows - 1, m_fixedCols}, 1, 0);
    if (!IsValid(first.row, first.col) || IsCellFixed(first.row, first.col))
      return KeyResult::kIgnored;
    MoveFocusByKey(first, false);
    Notify(GVN_SELCHANGED, first.row, first.col);
    Invalidate();
    return KeyResult::kHandled;
  }
  Notify(GVN_SELCHANGING, m_focus.row, m_focus.col);
  // The handler may have removed the focus cell.
  if (!m_focus.IsValid()) return KeyResult::kHandled;
  const CellRange view = GetVisibleNonFixedRange();
  // One less than the rows in view, so one row stays as context: rows 3 to 12 give 9. It is at
  // least 1, or a very low view would not move.
  const int page = view.IsValid() ? std::max(1, view.maxRow - view.minRow) : 1;
  CellId to = m_focus;
  switch (key) {
    case kKeyLeft: to = NextVisibleCell(m_focus, 0, -1); break;
    case kKeyRight: to = NextVisibleCell(m_focus, 0, 1); break;
    case kKeyUp: to = NextVisibleCell(m_focus, -1, 0); break;
    case kKeyDown: to = NextVisibleCell(m_focus, 1, 0); break;
    case kKeyHome:
      // Starts diagonally outside the corner and steps in: with one fixed row and column, from
      // (0,0) to (1,1).
      to = ctrl ? NextVisibleCell(CellId{m_fixedRows - 1, m_fixedCols - 1}, 1, 1)
                : CellId{m_focus.row, m_fixedCols};
      break;
    case kKeyEnd:
      to = ctrl ? CellId{GetRowCount() - 1, m_columnCount - 1}
                : CellId{m_focus.row, m_columnCount - 1};
      break;
    // Clamped to the first data row: from row 5 with a page of 9 and one fixed row, the target is
    // row 1, not -4.
    case kKeyPageUp: to = CellId{std::max(m_fixedRows, m_focus.row - page), m_focus.col}; break;
    case kKeyPageDown:
      to = CellId{std::min(GetRowCount() - 1, m_focus.row + page), m_focus.col};
      break;
    default: break;
  }
  MoveFocusByKey(to, shift);
  // Sent even when the focus could not move, as with an arrow at the edge.
  Notify(GVN_SELCHANGED, m_focus.row, m_focus.col);
  Invalidate();
  return KeyResult::kHandled;
}

void CSpreadSheetZOLT::OnChar(char32_t character) {
  if (!m_enabled || IsEditing() || !IsTypedCharacter(static_cast<int>(character))) return;
  if (!m_focus.IsValid()) return;
  const CGridCellBase* cell = GetCell(m_focus.row, m_focus.col);
  // A character the cell cannot take is refused before an editor opens, so its text is not
  // replaced by a bad start.
  if (cell && IsCellEditable(m_focus.row, m_focus.col) && cell->GetLook() == CellLook::kText &&
      !cell->AcceptsCharacter(character)) {
    const std::string typed = Utf8(character);
    Refuse(m_focus, typed, cell->GetText(), kNumberCharactersOnly);
    return;
  }
  // The character itself is the start key, and OpenLineEditor begins with it in place of the old
  // text.
  OnEditCell(m_focus.row, m_focus.col, static_cast<int>(character));
}

// ---------------------------------------------------------------------------------------------
// Editing

void CSpreadSheetZOLT::OnEditCell(int row, int col, int startKey) {
  CGridCellBase* cell = GetCell(row, col);
  if (!cell) return;
  // Space works a check box or button directly. This comes before the editable test, so here only
  // the disabled state blocks it.
  if (startKey == kKeySpace &&
      (cell->GetLook() == CellLook::kCheckBox || cell->GetLook() == CellLook::kButton)) {
    if (cell->IsDisabled()) return;
    if (cell->GetLook() == CellLook::kCheckBox) {
      // Changed before the notification, so that the handler reads the new state.
      cell->SetItemData(cell->GetItemData() == 0 ? 1 : 0);
      Invalidate();
    }
    Notify(GN_CELLBUTTONCLICK, row, col);
    return;
  }
  if (!IsCellEditable(row, col)) return;
  EnsureVisible(row, col);
  if (Notify(GVN_BEGINLABELEDIT, row, col) < 0) return;
  // The cell is fetched again, since the handler may have replaced it and the first pointer could
  // dangle.
  if (CGridCellBase* edited = GetCell(row, col)) edited->Edit(*this, row, col, startKey);
}

void CSpreadSheetZOLT::OpenLineEditor(int row, int col, int startKey) {
  if (!IsValid(row, col)) return;
  // Replaces any open editor without committing it; callers that want its text must end it first.
  m_edit = InPlaceEdit{};
  m_edit.editor = InPlaceEditor::kLine;
  m_edit.cell = CellId{row, col};
  m_edit.startText = GetText(row, col);
  // A typed character replaces the text, while another start key, such as a mouse click, keeps it
  // for editing.
  m_edit.text =
      IsTypedCharacter(startKey) ? Utf8(static_cast<char32_t>(startKey)) : m_edit.startText;
  m_edit.startKey = startKey;
  Invalidate();
}

void CSpreadSheetZOLT::OpenListEditor(int row, int col, int startKey,
                                      const std::vector<std::string>& options) {
  if (!IsValid(row, col)) return;
  m_edit = InPlaceEdit{};
  m_edit.editor = InPlaceEditor::kList;
  m_edit.cell = CellId{row, col};
  m_edit.startText = GetText(row, col);
  m_edit.startKey = startKey;
  m_edit.options = options;
  // Selects the first option that begins with the cell's text, ignoring case: "ap" finds "Apple".
  // An empty text is a prefix of anything, so it takes the first option.
  for (size_t i = 0; i < options.size(); ++i)
    if (boost::algorithm::istarts_with(options[i], m_edit.startText)) {
      m_edit.selected = static_cast<int>(i);
      break;
    }
  // With no match the editor's text is empty, even if the cell has one.
  m_edit.text =
      m_edit.selected >= 0 ? options[static_cast<size_t>(m_edit.selected)] : std::string();
  Invalidate();
}

// Only records the press; OnLButtonUp decides whether it becomes a click, by testing the release
// against the button's rectangle.
void CSpreadSheetZOLT::PressInPlaceButton(const PressedButton& button) {
  m_pressedButton = button;
  Invalidate();
}

GridRect CSpreadSheetZOLT::GetEditRect() const {
  GridRect rect;
  if (IsEditing()) GetCellRect(m_edit.cell.row, m_edit.cell.col, rect);
  return rect;
}

GridRect CSpreadSheetZOLT::GetListRect() const {
  GridRect rect = GetEditRect();
  // The height is read before bottom changes. A cell from 100 to 120 gives 120 + 4 * 20 = 200,
  // plus the scroll bar. The cell itself is part of the result.
  rect.bottom += kListLines * rect.Height() + kGridScrollBarHeight;
  return rect;
}

int CSpreadSheetZOLT::GetListDroppedWidth() const {
  int widest = 0;
  for (const std::string& option : m_edit.options)
    widest = std::max(widest, GetTextMetrics().TextWidth(option, kFontWeightNormal));
  // The width of one digit is added as a margin, and the cap applies to the sum.
  return std::min(kListMaxDroppedWidth, widest + kGridScrollBarWidth +
                                            GetTextMetrics().TextWidth("0", kFontWeightNormal));
}

void CSpreadSheetZOLT::SetEditText(const std::string& text) {
  // A list's text follows its selected option, so free text is not taken there.
  if (m_edit.editor == InPlaceEditor::kLine) m_edit.text = text;
}

void CSpreadSheetZOLT::SelectEditOption(int index) {
  // -1 is allowed and means no option, with empty text; with 3 options, -1 to 2 are accepted and
  // others change nothing.
  if (m_edit.editor != InPlaceEditor::kList || index < -1 ||
      index >= static_cast<int>(m_edit.options.size()))
    return;
  m_edit.selected = index;
  m_edit.text = index >= 0 ? m_edit.options[static_cast<size_t>(index)] : std::string();
  Invalidate();
}

// The text is taken by value because callers pass m_edit.text, which is reset before the text is
// applied.
KeyResult CSpreadSheetZOLT::EndInPlaceEdit(std::string text, int lastKey, unsigned mods) {
  if (!IsEditing()) return KeyResult::kIgnored;
  const CellId cell = m_edit.cell;
  // Closed before the text is applied, so handlers see no open editor and the OnKeyDown call below
  // treats the key as a grid key.
  m_edit = InPlaceEdit{};
  Invalidate();
  const bool kept = ApplyUserText(cell.row, cell.col, text, true);
  if (lastKey == kKeyReturn) {
    // As in a spreadsheet: on to the next cell below that takes typed input, framed for typing;
    // a refused value leaves the cell framed for another try.
    if (kept) MoveFocusBelow(cell);
    return KeyResult::kHandled;
  }
  // Key 0, as on a mouse press elsewhere, commits and leaves the focus. Tab and the navigation
  // keys move on even after a refusal.
  if (lastKey != kKeyTab && !IsNavigationKey(lastKey)) return KeyResult::kHandled;
  const CellId before = m_focus;
  const KeyResult moved = OnKeyDown(lastKey, mods & kModShift);
  // The next cell's line editor opens; a drop-down list waits for its own click or key.
  if (moved == KeyResult::kHandled && m_focus.IsValid() && m_focus != before) {
    const CGridCellBase* next = GetCell(m_focus.row, m_focus.col);
    if (next && next->GetLook() == CellLook::kText) OnEditCell(m_focus.row, m_focus.col, lastKey);
  }
  return moved;
}

void CSpreadSheetZOLT::MoveFocusBelow(CellId from) {
  // A handler may have moved the focus during the commit; that choice is kept.
  if (!IsValid(from.row, from.col) || m_focus != from) return;
  for (int row = from.row + 1; row < GetRowCount(); ++row) {
    // Hidden and non-editable rows are passed over, and the next test skips merged cells, check
    // boxes and buttons: with text in rows 2 and 4 and a check box in 3, row 2 leads to 4.
    if (GetRowHeight(row) == 0 || !IsCellEditable(row, from.col)) continue;
    const CGridCellBase* cell = GetCell(row, from.col);
    if (!cell || cell->IsMergedIntoOther() || cell->GetLook() != CellLook::kText) continue;
    Notify(GVN_SELCHANGING, from.row, from.col);
    // The dialog may rebuild its rows on leaving the cell: the target is looked up again.
    if (!IsValid(row, from.col) || !IsCellEditable(row, from.col)) return;
    MoveFocusByKey(CellId{row, from.col}, false);
    Notify(GVN_SELCHANGED, row, from.col);
    Invalidate();
    return;
  }
}

void CSpreadSheetZOLT::CancelInPlaceEdit() {
  if (!IsEditing()) return;
  // The cell needs no restoring, since typing changes only m_edit.
  m_edit = InPlaceEdit{};
  Invalidate();
}

// ---------------------------------------------------------------------------------------------
// Context menu and clipboard

void CSpreadSheetZOLT::ShowCellContextMenu(int row, int col, GridPoint point) {
  if (!IsValid(row, col)) return;
  // Judged by the clicked cell alone. Cut and Paste work from the selection and the focus, and
  // SetTextByUser checks each target again.
  const bool readOnly = IsCellReadOnly(row, col);
  const std::vector<PopupMenuItem> items = {
      PopupMenuItem::Command(kMenuCut, "Cut", !readOnly),
      PopupMenuItem::Command(kMenuCopy, "Copy"),
      PopupMenuItem::Command(kMenuPaste, "Paste", !readOnly),
  };
  switch (
      ShowPopupMenu(items, ScreenPoint{m_screenOrigin.x + point.x, m_screenOrigin.y + point.y})) {
    case kMenuCut: CutSelection(); break;
    case kMenuCopy: CopySelection(); break;
    case kMenuPaste: PasteAtFocus(); break;
    default: break;
  }
}

std::string CSpreadSheetZOLT::CopySelectionText() const {
  CellRange range = GetSelectedRange();
  // Without a selection the focus cell stands in for it.
  const bool focusOnly = !range.IsValid();
  if (focusOnly) {
    if (!m_focus.IsValid()) return std::string();
    range = CellRange{m_focus.row, m_focus.col, m_focus.row, m_focus.col};
  }
  std::string text;
  for (int r = range.minRow; r <= range.maxRow; ++r) {
    for (int c = range.minCol; c <= range.maxCol; ++c) {
      if (c > range.minCol) text += '\t';
      // An unselected cell inside the range gives an empty field, so columns keep their place: A
      // at upper left and B at lower right give "A\t\r\n\tB\r\n".
      if (focusOnly || IsCellSelected(r, c)) text += GetText(r, c);
    }
    text += "\r\n";
  }
  return text;
}

void CSpreadSheetZOLT::CopySelection() {
  const std::string text = CopySelectionText();
  // Each copied row adds a line break, so the text is empty only with neither selection nor focus.
  // The clipboard is then left as it was.
  if (!text.empty()) SetClipboardText(text);
}

void CSpreadSheetZOLT::SetTextByUser(int row, int col, const std::string& text, bool vetoable) {
  // Positions outside the grid are skipped silently, so a paste may run past the edge.
  if (!IsValid(row, col) || IsCellFixed(row, col) || !IsCellEditable(row, col)) return;
  // Notify stands first in the test, so the owner is told even when its veto does not count.
  if (Notify(GVN_BEGINLABELEDIT, row, col) < 0 && vetoable) return;
  ApplyUserText(row, col, text, vetoable);
}

// Returns false when the text was refused and the old one stays. Setting comes before asking, so
// that the owner can read the new text from the cell during GVN_ENDLABELEDIT.
bool CSpreadSheetZOLT::ApplyUserText(int row, int col, const std::string& text, bool vetoable) {
  CGridCellBase* cell = GetCell(row, col);
  if (!cell) return false;
  const std::string old = cell->GetText();
  const bool readable = cell->AcceptsText(text);
  cell->SetText(text);
  if (cell->GetText() == old) {
    // An integer cell keeps its text for one it cannot read: no change to tell, but a refusal.
    if (readable || text == old) return true;
    Refuse(CellId{row, col}, text, old, "\"" + text + "\" is not a number.");
    return false;
  }
  // Emptied first, so a reason found after the notification was set during it and not by an
  // earlier edit.
  m_refusalReason.clear();
  if (Notify(GVN_ENDLABELEDIT, row, col) >= 0 || !vetoable) return true;
  // Looked up again because the handler may have rebuilt the rows; if the cell is gone there is
  // nothing to restore.
  CGridCellBase* again = GetCell(row, col);
  if (!again) return false;
  again->SetRawText(old);
  std::string reason = m_refusalReason;
  if (reason.empty())
    reason = "\"" + text + (readable ? "\" is not accepted here." : "\" is not a number.");
  Refuse(CellId{row, col}, text, old, std::move(reason));
  return false;
}

void CSpreadSheetZOLT::Refuse(CellId cell, const std::string& text, const std::string& oldText,
                              std::string reason) {
  m_refusalReason.clear();
  m_lastRefusal = EditRefusal{cell, text, oldText, std::move(reason)};
  // The count rises with each refusal, so two equal ones in a row can be told apart.
  ++m_refusalCount;
  Beep();
  Invalidate();
}

// With an old text of 12 this reads: "abc" is not a number. The cell keeps 12.
std::string EditRefusal::Message() const {
  return reason + (oldText.empty() ? std::string(" The cell stays empty.")
                                   : " The cell keeps " + oldText + ".");
}

void CSpreadSheetZOLT::ClearSelectedCells() {
  // The positions are collected before the first change, since handlers may alter the selection or
  // the rows meanwhile.
  std::vector<CellId> cells;
  for (int r = 0; r < GetRowCount(); ++r)
    for (int c = 0; c < m_columnCount; ++c)
      if (IsCellSelected(r, c)) cells.push_back(CellId{r, c});
  if (cells.empty()) return;
  Notify(GN_BEGINMULTIEDIT, 0, 0);
  for (const CellId& cell : cells) SetTextByUser(cell.row, cell.col, std::string(), true);
  Notify(GN_ENDMULTIEDIT, 0, 0);
  Invalidate();
}

void CSpreadSheetZOLT::CutSelection() {
  // Must come first, as clearing would leave empty texts to copy.
  CopySelection();
  ClearSelectedCells();
}

void CSpreadSheetZOLT::PasteAtFocus() {
  if (!m_focus.IsValid()) return;
  const std::string text = GetClipboardText();
  if (text.empty()) return;
  std::vector<std::string> lines = SplitCellLines(text);
  // CopySelectionText ends the last row with a break too; kept, the empty line after it would
  // blank a cell below the pasted block.
  if (text.back() == '\n') lines.pop_back();  // the break after the last row
  // Copied, because handlers may move the focus while the block is pasted.
  const CellId origin = m_focus;
  Notify(GN_BEGINMULTIEDIT, 0, 0);
  for (size_t i = 0; i < lines.size(); ++i) {
    size_t fieldStart = 0;
    // Runs at least once, so an empty line clears one cell. At focus (3,2), "1\t2" sets (3,2) to 1
    // and (3,3) to 2.
    for (int j = 0;; ++j) {
      size_t tab = lines[i].find('\t', fieldStart);
      const std::string field = lines[i].substr(
          fieldStart, tab == std::string::npos ? std::string::npos : tab - fieldStart);
      SetTextByUser(origin.row + static_cast<int>(i), origin.col + j, field, true);
      if (tab == std::string::npos) break;
      fieldStart = tab + 1;
    }
  }
  Notify(GN_ENDMULTIEDIT, 0, 0);
  Invalidate();
}
