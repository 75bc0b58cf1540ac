// CSpreadSheetZOLT: focus and selection, the data a view draws, the mouse rules and
// drag-fill with its number series.
#include "ui/grid/spreadsheet.h"

#include <algorithm>
#include <cstdlib>

#include "foundation/text/card_format.h"
#include "platform/desktop/text_metrics.h"
#include "ui/number_text.h"

namespace {

// Keeps focus and selection, works out what a view draws, and turns mouse input into selecting,
// sizing, editing or filling. The selection is a state bit in each cell, while m_focus and
// m_selectionStart, the fixed corner of a range, are held apart. A press sets m_mouseMode, which
// moves and the release then follow, so the calls must come in that order. A fill extends the
// selection and computes the new texts one step at a time. Notification handlers may change the
// rows, so positions are checked again before cells are used.
constexpr ColorRef kTrackedFixedColor = 0x00D8D8D8;
constexpr ColorRef kDisabledCaptionDarkening = 0x00444450;

// Tests characters, not syntax: "1-2" passes, and so does an empty text, which is why
// ExtrapolateCellText tests for empty separately.
bool IsNumberSeriesText(const std::string& text) {
  return text.find_first_not_of("0123456789.e-") == std::string::npos;
}

}  // namespace

// Takes the nearest text and the one before it. When before is not a number it is returned, so a
// pair of words alternates: Mon, Tue, then Mon.
std::string ExtrapolateCellText(const std::string& previous, const std::string& before) {
  if (!IsNumberSeriesText(before)) return before;
  if (previous.empty() || before.empty()) return before;
  const double a = CardAtof(previous);
  const double b = CardAtof(before);
  // Continues the step: before 1 and previous 3 give 2 * 3 - 1 = 5, and equal values repeat. A
  // positive before with a negative previous gives before negated: 3 and -2 give -3.
  const double next = (a < 0.0 && b > 0.0) ? -b : 2.0 * a - b;
  return NumberToText(next, -1, kNumberWidthDouble, 0);
}

// ---------------------------------------------------------------------------------------------
// Focus and selection

void CSpreadSheetZOLT::SetFocusCell(int row, int col) {
  // A position outside the grid removes the focus. The selection stays as it is and no
  // notification is sent.
  m_focus = IsValid(row, col) ? CellId{row, col} : CellId{};
  Invalidate();
}

void CSpreadSheetZOLT::ClearSelection() {
  for (Row& row : m_rows)
    for (auto& cell : row.cells) cell->SetState(cell->GetState() & ~GVIS_SELECTED);
  Invalidate();
}

// Replaces the selection: cells outside the range lose the bit, other state bits are kept. A range
// whose minimum exceeds its maximum selects nothing.
void CSpreadSheetZOLT::SetSelectedRange(int minRow, int minCol, int maxRow, int maxCol) {
  for (int r = 0; r < GetRowCount(); ++r)
    for (int c = 0; c < m_columnCount; ++c) {
      CGridCellBase* cell = GetCell(r, c);
      const bool inside = r >= minRow && r <= maxRow && c >= minCol && c <= maxCol;
      cell->SetState(inside ? cell->GetState() | GVIS_SELECTED : cell->GetState() & ~GVIS_SELECTED);
    }
  Invalidate();
}

bool CSpreadSheetZOLT::IsCellSelected(int row, int col) const {
  const CGridCellBase* cell = GetCell(row, col);
  return cell && (cell->GetState() & GVIS_SELECTED) != 0;
}

// The bounding box of the selected cells, invalid when there are none. Cells (1,1) and (3,2) give
// rows 1 to 3 and columns 1 to 2, though others inside are not selected.
CellRange CSpreadSheetZOLT::GetSelectedRange() const {
  CellRange range;
  for (int r = 0; r < GetRowCount(); ++r)
    for (int c = 0; c < m_columnCount; ++c) {
      if (!IsCellSelected(r, c)) continue;
      // The first cell found must start the range; taking the minimum with the invalid default
      // would not work.
      if (!range.IsValid()) {
        range = CellRange{r, c, r, c};
        continue;
      }
      range.minRow = std::min(range.minRow, r);
      range.maxRow = std::max(range.maxRow, r);
      range.minCol = std::min(range.minCol, c);
      range.maxCol = std::max(range.maxCol, c);
    }
  return range;
}

// True when the bounding box has no gaps. Drag-fill depends on this, as it treats the box as its
// source.
bool CSpreadSheetZOLT::IsSelectionRectangle() const {
  const CellRange range = GetSelectedRange();
  if (!range.IsValid()) return false;
  for (int r = range.minRow; r <= range.maxRow; ++r)
    for (int c = range.minCol; c <= range.maxCol; ++c)
      if (!IsCellSelected(r, c)) return false;
  return true;
}

void CSpreadSheetZOLT::SelectOnly(CellId cell) {
  // In list mode a selection is a whole row without its fixed columns.
  if (m_listMode)
    SetSelectedRange(cell.row, m_fixedCols, cell.row, m_columnCount - 1);
  else
    SetSelectedRange(cell.row, cell.col, cell.row, cell.col);
}

void CSpreadSheetZOLT::SelectRangeTo(CellId cell) {
  // Without a start corner the range is the cell alone. Ordering the corners below lets the range
  // run in any direction from the start.
  const CellId start = m_selectionStart.IsValid() ? m_selectionStart : cell;
  if (m_listMode) {
    if (m_singleRowSelection)
      SetSelectedRange(cell.row, m_fixedCols, cell.row, m_columnCount - 1);
    else
      SetSelectedRange(std::min(start.row, cell.row), m_fixedCols, std::max(start.row, cell.row),
                       m_columnCount - 1);
    return;
  }
  SetSelectedRange(std::min(start.row, cell.row), std::min(start.col, cell.col),
                   std::max(start.row, cell.row), std::max(start.col, cell.col));
}

void CSpreadSheetZOLT::EnableGrid(bool enabled) {
  if (!enabled) {
    // An open edit is committed rather than dropped, while the grid is still enabled.
    if (IsEditing()) EndInPlaceEdit(m_edit.text, 0);
    m_pressedButton.reset();
    // Moves and releases are ignored while disabled, so a drag left in progress would otherwise
    // resume once the grid is enabled again.
    m_mouseMode = GridMouseMode::kNothing;
    m_fillBand.reset();
  }
  m_enabled = enabled;
  Invalidate();
}

// ---------------------------------------------------------------------------------------------
// Drawing data

CSpreadSheetZOLT::DrawColors CSpreadSheetZOLT::GetDrawColors(int row, int col) const {
  const CGridCellBase* cell = GetCell(row, col);
  if (!cell) return DrawColors{m_defaultBackColor, m_defaultTextColor};
  const bool fixed = IsCellFixed(row, col);
  DrawColors colors;
  // Later steps override this choice, so their order is the precedence: own or default colour,
  // then disabled, then selected.
  colors.back = cell->GetBackColor() != kColorDefault
                    ? cell->GetBackColor()
                    : (fixed ? kGridButtonFaceColor : m_defaultBackColor);
  colors.text = cell->GetTextColor() != kColorDefault ? cell->GetTextColor() : m_defaultTextColor;
  // Fixed cells return from this branch and so show neither selection nor the disabled face.
  if (fixed) {
    // Marks the headings of the focus column and the focus row.
    const bool tracked =
        m_trackFocus && m_focus.IsValid() &&
        ((row < m_fixedRows && col == m_focus.col) || (col < m_fixedCols && row == m_focus.row));
    if (tracked && cell->GetBackColor() == kColorDefault) colors.back = kTrackedFixedColor;
    return colors;
  }
  if (cell->IsDisabled()) colors.back = kGridButtonFaceColor;
  // The frame already marks the focus cell, so it keeps its plain colours; in list mode it is
  // highlighted with its row.
  const bool focusCellShownPlain = m_focus == CellId{row, col} && !m_listMode && m_frameFocus;
  const bool button = cell->GetLook() == CellLook::kButton;
  if (IsCellSelected(row, col) && !focusCellShownPlain) {
    colors.back = kGridHighlightColor;
    if (!button)
      colors.text = kGridHighlightTextColor;  // a caption keeps its colour on the button face
  }
  // Set last so that it also holds for a selected button. The subtraction works on the whole value
  // and darkens each channel only while no byte of the face colour is below its counterpart;
  // otherwise it borrows from the next.
  if (button && cell->IsDisabled()) colors.text = kGridButtonFaceColor - kDisabledCaptionDarkening;
  return colors;
}

GridRect CSpreadSheetZOLT::GetTextRect(int row, int col, const GridRect& cellRect) const {
  const CGridCellBase* cell = GetCell(row, col);
  return cell ? cell->GetTextRect(*this, cellRect) : cellRect;
}

bool CSpreadSheetZOLT::IsTextClipped(int row, int col) const {
  const CGridCellBase* cell = GetCell(row, col);
  if (!cell || cell->GetText().empty()) return false;
  if (cell->GetLook() == CellLook::kButton) return false;
  GridRect area;
  // A cell without any area, such as one in a hidden column, does not count as clipped.
  if (!GetMergedRect(row, col, area) || area.Width() <= 0 || area.Height() <= 0) return false;
  const GridRect room = cell->GetTextRect(*this, area);
  const TextMetricsService& metrics = GetTextMetrics();
  const int weight = cell->GetFontWeight();
  if (cell->GetFormat() & kTextWordBreak) {
    // Wrapping breaks at spaces, so one word wider than the room is clipped whatever the height.
    for (const std::string& line : SplitCellLines(cell->GetText())) {
      size_t at = 0;
      // Equality is allowed so that a trailing space ends in an empty word; substr at the size is
      // valid. In "ab cd", at goes 0, 3, 6 and stops.
      while (at <= line.size()) {
        size_t next = line.find(' ', at);
        if (next == std::string::npos) next = line.size();
        if (metrics.TextWidth(line.substr(at, next - at), weight) > room.Width()) return true;
        at = next + 1;
      }
    }
    // The words fit, so what is left is whether the wrapped lines fit the height.
    return WrappedLineCount(cell->GetText(), room.Width(), weight, metrics) *
               metrics.LineHeight(weight) >
           room.Height();
  }
  // Without wrapping, the text's lines are measured as one, joined by spaces.
  std::string oneLine;
  for (const std::string& line : SplitCellLines(cell->GetText()))
    oneLine += (oneLine.empty() ? "" : " ") + line;
  return metrics.TextWidth(oneLine, weight) > room.Width();
}

std::string CSpreadSheetZOLT::GetTitleTip(GridPoint point) const {
  if (!m_titleTips || IsEditing()) return std::string();
  const CellId cell = HitTest(point);
  if (!cell.IsValid() || !IsTextClipped(cell.row, cell.col)) return std::string();
  return GetText(cell.row, cell.col);
}

// ---------------------------------------------------------------------------------------------
// Mouse

void CSpreadSheetZOLT::EndEditBeforeInput() {
  // Key 0 commits the text without moving the focus.
  if (IsEditing()) EndInPlaceEdit(m_edit.text, 0);
}

void CSpreadSheetZOLT::OnLButtonDown(GridPoint point, unsigned mods) {
  if (!m_enabled) return;
  // The commit may make the owner change the rows, so it must come before the hit test.
  EndEditBeforeInput();
  m_pressedButton.reset();
  m_fillBand.reset();
  m_mouseMode = GridMouseMode::kNothing;
  const CellId cell = HitTest(point);
  m_leftClickDownCell = cell;
  m_leftClickDownPoint = point;
  if (!cell.IsValid()) return;
  // A Shift press keeps the earlier start, from which SelectRangeTo extends.
  if (!(mods & kModShift) || !m_selectionStart.IsValid()) m_selectionStart = cell;

  GridRect rect;
  GetCellRect(cell.row, cell.col, rect);
  // The cell gets the press first, with the point relative to its own corner.
  if (GetCell(cell.row, cell.col)
          ->OnClickDown(*this, GridPoint{point.x - rect.left, point.y - rect.top}, cell.row,
                        cell.col)) {
    // The cell opened its own control: no drag, but focus and selection still move.
    if (m_focus != cell) {
      // From the mouse this names the pressed cell; from the keys it names the cell being left.
      Notify(GVN_SELCHANGING, cell.row, cell.col);
      if (!IsValid(cell.row, cell.col)) return;
      m_focus = cell;
      SelectOnly(cell);
    }
    Invalidate();
    return;
  }

  const bool fixed = IsCellFixed(cell.row, cell.col);
  if (cell == m_focus && !fixed) {
    // Filling needs a selection without gaps and an editable focus cell; otherwise the press is
    // treated as an ordinary one.
    if (IsInFillHandle(point, cell.row, cell.col) && IsSelectionRectangle() &&
        IsCellEditable(cell.row, cell.col)) {
      m_mouseMode = GridMouseMode::kDragFill;
      return;
    }
    if (IsCellEditable(cell.row, cell.col)) {
      // The editor opens on release, not now, so that a drag can still start from the focus cell.
      m_mouseMode = GridMouseMode::kPrepareEdit;
      return;
    }
  }

  if (fixed) {
    // The test also stores the divider's index, which OnMouseMove uses; a negative one means no
    // divider at this point.
    if (cell.row < m_fixedRows && m_columnResize && (m_sizingIndex = ColumnDividerAt(point)) >= 0) {
      m_mouseMode = GridMouseMode::kSizingColumn;
      return;
    }
    if (cell.col < m_fixedCols && m_rowResize && (m_sizingIndex = RowDividerAt(point)) >= 0) {
      m_mouseMode = GridMouseMode::kSizingRow;
      return;
    }
    // The corner cell, fixed both ways, counts as neither heading and selects nothing.
    const bool columnHeading = cell.row < m_fixedRows && cell.col >= m_fixedCols;
    const bool rowHeading = cell.col < m_fixedCols && cell.row >= m_fixedRows;
    if ((columnHeading && m_fixedRowSelection && GetRowCount() > m_fixedRows) ||
        (rowHeading && m_fixedColumnSelection && m_columnCount > m_fixedCols)) {
      // A heading never takes the focus; the first data cell of its column or row does.
      const CellId newFocus =
          columnHeading ? CellId{m_fixedRows, cell.col} : CellId{cell.row, m_fixedCols};
      if (m_focus != newFocus) Notify(GVN_SELCHANGING, cell.row, cell.col);
      if (!IsValid(newFocus.row, newFocus.col)) return;
      m_focus = newFocus;
      if (columnHeading)
        SetSelectedRange(m_fixedRows, cell.col, GetRowCount() - 1, cell.col);
      else
        SetSelectedRange(cell.row, m_fixedCols, cell.row, m_columnCount - 1);
    }
    Invalidate();
    return;
  }

  if (mods & kModCtrl) {
    if (m_focus != cell) Notify(GVN_SELCHANGING, cell.row, cell.col);
    if (!IsValid(cell.row, cell.col)) return;
    // Fetched after the notification, which may have replaced the cell. Ctrl flips this one cell
    // and starts no drag.
    CGridCellBase* pressed = GetCell(cell.row, cell.col);
    pressed->SetState(pressed->GetState() ^ GVIS_SELECTED);
    m_focus = cell;
    Invalidate();
    return;
  }
  if (m_focus != cell) Notify(GVN_SELCHANGING, cell.row, cell.col);
  if (!IsValid(cell.row, cell.col)) return;
  m_focus = cell;
  if (mods & kModShift)
    SelectRangeTo(cell);
  else
    SelectOnly(cell);
  m_mouseMode = GridMouseMode::kSelectCells;
  Invalidate();
}

void CSpreadSheetZOLT::OnMouseMove(GridPoint point, unsigned) {
  if (!m_enabled) return;
  switch (m_mouseMode) {
    case GridMouseMode::kPrepareEdit:
      // Small movements inside the focus cell still count as a click. Leaving it turns the press
      // into a range selection.
      if (HitTest(point) == m_focus) return;
      m_mouseMode = GridMouseMode::kSelectCells;
      [[fallthrough]];
    case GridMouseMode::kSelectCells: {
      const CellId cell = HitTest(point);
      // Staying on the same cell is skipped, as SelectRangeTo visits the whole grid.
      if (!cell.IsValid() || IsCellFixed(cell.row, cell.col) || cell == m_focus) return;
      // The focus follows the pointer while m_selectionStart stays. No notification is sent until
      // the release.
      m_focus = cell;
      SelectRangeTo(cell);
      EnsureVisible(cell.row, cell.col);
      return;
    }
    case GridMouseMode::kDragFill: DragFillBand(point); return;
    case GridMouseMode::kSizingColumn:
      // With the column's left edge at 100, a pointer at 160 gives a width of 60.
      SetColumnWidth(m_sizingIndex, point.x - ColLeft(m_sizingIndex));
      return;
    case GridMouseMode::kSizingRow:
      SetRowHeight(m_sizingIndex, point.y - RowTop(m_sizingIndex));
      return;
    case GridMouseMode::kNothing: return;
  }
}

void CSpreadSheetZOLT::OnLButtonUp(GridPoint point, unsigned) {
  if (!m_enabled) return;
  if (m_pressedButton) {
    // Copied and cleared before notifying, so a handler that causes another release does not find
    // the button still pressed.
    const PressedButton button = *m_pressedButton;
    m_pressedButton.reset();
    m_mouseMode = GridMouseMode::kNothing;
    Invalidate();
    // Releasing outside the button cancels it: no toggle and no button notification, though the
    // release below is still finished.
    if (button.rect.Contains(point) && IsValid(button.cell.row, button.cell.col)) {
      // Set from the state held at the press, and before the notification, so that the handler
      // reads the new value.
      if (button.checkBox)
        GetCell(button.cell.row, button.cell.col)->SetItemData(button.checked ? 0 : 1);
      Notify(GN_CELLBUTTONCLICK, button.cell.row, button.cell.col);
    }
    // The button gives the release back to the grid at (0, 0).
    FinishRelease(GridPoint{0, 0});
    return;
  }
  if (IsEditing()) {  // the release belongs to the editor the press opened
    m_mouseMode = GridMouseMode::kNothing;
    return;
  }
  switch (m_mouseMode) {
    case GridMouseMode::kPrepareEdit:
      m_mouseMode = GridMouseMode::kNothing;
      if (HitTest(point) == m_focus && m_focus.IsValid()) {
        OnEditCell(m_focus.row, m_focus.col, kKeyMouse);
        // If the owner vetoed the edit, no editor is open and the release goes on as a plain
        // click.
        if (IsEditing()) return;
      }
      break;
    case GridMouseMode::kSizingColumn:
    // Sizing is not a click, so FinishRelease and its notifications are skipped.
    case GridMouseMode::kSizingRow: m_mouseMode = GridMouseMode::kNothing; return;
    case GridMouseMode::kDragFill: DragFillRelease(point); break;
    default: break;
  }
  FinishRelease(point);
}

void CSpreadSheetZOLT::FinishRelease(GridPoint point) {
  m_mouseMode = GridMouseMode::kNothing;
  // Kept in a local, since a handler below may cause another press. After a drag from (2,1) to
  // (4,1), GVN_SELCHANGED names (4,1) and NM_CLICK names (2,1).
  const CellId pressed = m_leftClickDownCell;
  if (!pressed.IsValid()) return;
  if (m_focus.IsValid()) Notify(GVN_SELCHANGED, m_focus.row, m_focus.col);
  Notify(NM_CLICK, pressed.row, pressed.col);
  if (HitTest(point).IsValid()) Notify(kGridReleaseCommand, pressed.row, pressed.col);
}

void CSpreadSheetZOLT::OnLButtonDblClk(GridPoint point, unsigned) {
  // On an editable focus cell the first click has already opened the editor, and the second must
  // not disturb it.
  if (!m_enabled || IsEditing()) return;
  m_mouseMode = GridMouseMode::kNothing;
  const CellId cell = HitTest(point);
  if (!cell.IsValid()) return;
  // The first press must have hit this same cell.
  if (cell == m_focus && cell == m_leftClickDownCell && IsInFillHandle(point, cell.row, cell.col) &&
      IsCellEditable(cell.row, cell.col)) {
    FillDown(cell);
  } else if (!IsCellFixed(cell.row, cell.col)) {
    OnEditCell(cell.row, cell.col, kKeyMouse);
  }
  // Editing or filling has sent notifications, so the cell may no longer exist.
  if (IsValid(cell.row, cell.col)) {
    GridRect rect;
    GetCellRect(cell.row, cell.col, rect);
    GetCell(cell.row, cell.col)
        ->OnDblClick(*this, GridPoint{point.x - rect.left, point.y - rect.top}, cell.row, cell.col);
  }
  Notify(NM_DBLCLK, cell.row, cell.col);
}

void CSpreadSheetZOLT::OnRightClick(GridPoint point, unsigned) {
  if (!m_enabled) return;
  EndEditBeforeInput();
  const CellId cell = HitTest(point);
  if (cell.IsValid() && !IsCellFixed(cell.row, cell.col)) {
    if (cell != m_focus) Notify(GVN_SELCHANGING, cell.row, cell.col);
    if (IsValid(cell.row, cell.col)) {
      m_focus = cell;
      // A click inside a larger selection keeps it, so that Cut and Copy from the menu apply to
      // the whole.
      if (!IsCellSelected(cell.row, cell.col)) SelectOnly(cell);
      Invalidate();
    }
  }
  if (cell.IsValid()) ShowCellContextMenu(cell.row, cell.col, point);
  // Sent for a point outside the cells too, with the position of an invalid cell.
  Notify(NM_RCLICK, cell.row, cell.col);
}

// ---------------------------------------------------------------------------------------------
// Drag-fill and fill-down

void CSpreadSheetZOLT::DragFillBand(GridPoint point) {
  const CellRange selection = GetSelectedRange();
  if (!selection.IsValid()) return;
  const int targetRow = RowFromY(point.y);
  const int targetCol = ColFromX(point.x);
  CellRange r = selection;
  // A negative row or column means the pointer is outside the cells; that side then stays at the
  // selection's edge.
  if (targetRow >= 0) {
    r.minRow = std::min(r.minRow, targetRow);
    r.maxRow = std::max(r.maxRow, targetRow);
  }
  if (targetCol >= 0) {
    r.minCol = std::min(r.minCol, targetCol);
    r.maxCol = std::max(r.maxCol, targetCol);
  }
  GridRect corner;
  GetCellRect(selection.maxRow, selection.maxCol, corner);
  // The band runs along the axis with the greater distance from the selection's lower right
  // corner: from (100,50), a pointer at (130,60) gives 30 against 10, a horizontal band. This is
  // display only, as the release picks its direction by cells.
  const int dx = std::abs(point.x - corner.right);
  const int dy = std::abs(point.y - corner.bottom);
  if (dx > dy)
    m_fillBand = CellRange{selection.maxRow, r.minCol, selection.maxRow, r.maxCol};
  else
    m_fillBand = CellRange{r.minRow, selection.maxCol, r.maxRow, selection.maxCol};
  if (targetRow >= 0 && targetCol >= 0) EnsureVisible(targetRow, targetCol);
  Invalidate();
}

// The owner is told before and after, but its replies are not used, so it cannot veto a fill. The
// cell is fetched between the two because the first handler may rebuild the rows.
void CSpreadSheetZOLT::SetFillText(int row, int col, const std::string& text) {
  Notify(GVN_BEGINLABELEDIT, row, col);
  if (CGridCellBase* cell = GetCell(row, col)) cell->SetText(text);
  Notify(GVN_ENDLABELEDIT, row, col);
}

void CSpreadSheetZOLT::DragFillRelease(GridPoint point) {
  m_fillBand.reset();
  Invalidate();
  const int targetRow = RowFromY(point.y);
  const int targetCol = ColFromX(point.x);
  const CellRange start = GetSelectedRange();
  const CellId from = m_focus;
  if (targetRow < 0 || targetCol < 0 || !start.IsValid() || !from.IsValid()) return;

  // Counted in cells from the focus. A tie goes to the horizontal case, where a release on the
  // focus cell itself fills nothing.
  const bool vertical = std::abs(targetCol - from.col) < std::abs(targetRow - from.row);
  if (vertical) {
    // Clamped so that the selection does not reach into the fixed rows.
    SetSelectedRange(std::max(m_fixedRows, std::min(start.minRow, targetRow)), start.minCol,
                     std::max(start.minRow, targetRow), start.maxCol);
    const int dir = targetRow > from.row ? 1 : -1;
    auto shownRow =
        [this, dir](int row) {  // nearest row at or before `row` (against the fill) with a height
          while (row >= 0 && row < GetRowCount() && GetRowHeight(row) == 0) row -= dir;
          return row >= 0 && row < GetRowCount() ? row : -1;
        };
    // Each step reads what the last one wrote. With 1 and 2 in rows 2 and 3, focus on 3 and target
    // 5, row 4 gets 2 * 2 - 1 = 3 and row 5 gets 2 * 3 - 2 = 4.
    for (int current = from.row; current != targetRow; current += dir) {
      const int t = current + dir;
      if (t < m_fixedRows || t >= GetRowCount()) break;  // never into a fixed row
      for (int col = start.minCol; col <= start.maxCol; ++col) {
        if (col < m_fixedCols || !IsCellEditable(t, col)) continue;
        const int previousRow = shownRow(current);
        const std::string previous = previousRow >= 0 ? GetText(previousRow, col) : std::string();
        std::string before = previous;
        if (previousRow >= 0) {
          const int justBefore = previousRow - dir;
          // Keeps cells before the selection out of the series: filling down from a single cell
          // finds no earlier value, so before equals previous and the cell is copied.
          const bool inSelection =
              dir > 0 ? justBefore >= start.minRow : justBefore <= start.maxRow;
          const int beforeRow = shownRow(justBefore);
          // An empty cell gives no step, so previous is simply repeated.
          if (inSelection && beforeRow >= 0 && !GetText(beforeRow, col).empty())
            before = GetText(beforeRow, col);
        }
        SetFillText(t, col, ExtrapolateCellText(previous, before));
      }
    }
  } else {
    SetSelectedRange(start.minRow, std::max(m_fixedCols, std::min(start.minCol, targetCol)),
                     start.maxRow, std::max(start.minCol, targetCol));
    const int dir = targetCol > from.col ? 1 : -1;
    // The same series along a row, but neighbours are taken as they stand, without looking past
    // hidden columns.
    for (int current = from.col; current != targetCol; current += dir) {
      const int t = current + dir;
      if (t < m_fixedCols || t >= m_columnCount) break;  // never into a fixed column
      for (int row = start.minRow; row <= start.maxRow; ++row) {
        if (row < m_fixedRows || !IsCellEditable(row, t)) continue;
        const std::string previous = GetText(row, current);
        const int other = current - dir;
        const bool inSelection = dir > 0 ? (other >= start.minCol && other != 0)
                                         : (other <= start.maxCol && other < m_columnCount);
        SetFillText(row, t,
                    ExtrapolateCellText(
                        previous, inSelection && other >= 0 ? GetText(row, other) : previous));
      }
    }
  }
  const CellRange result = GetSelectedRange();
  // The focus moves to the lower right corner of the extended selection.
  if (result.IsValid()) m_focus = CellId{result.maxRow, result.maxCol};
  Invalidate();
}

void CSpreadSheetZOLT::FillDown(CellId cell) {
  // Copied before the loop, because the first pass covers the source cell itself and its handlers
  // may change it.
  const std::string text = GetText(cell.row, cell.col);
  for (int row = cell.row; row < GetRowCount(); ++row) {
    // An empty cell is skipped but does not end the fill: with 5, empty and 7 in a column, the 7
    // becomes 5 and the gap stays.
    if (!IsCellEditable(row, cell.col) || GetRowHeight(row) == 0 || GetText(row, cell.col).empty())
      continue;
    SetFillText(row, cell.col, text);
  }
  Invalidate();
}
