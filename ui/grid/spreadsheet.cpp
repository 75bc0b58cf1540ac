// CSpreadSheetZOLT: cells and sizes, and the geometry that maps rows and columns to pixels and
// back. Selection and the mouse are in spreadsheet_selection.cpp, keys, editing and the
// clipboard in spreadsheet_keys.cpp.
#include "ui/grid/spreadsheet.h"

#include <algorithm>
#include <cstdlib>

#include "platform/desktop/text_metrics.h"

namespace {

constexpr int kFillHandleInside = 6;   // px: the fill handle reaches this far into the cell
constexpr int kFillHandleOutside = 2;  // px: and this far beyond its corner
constexpr int kDividerReach = 3;       // px either side of a divider that grabs it

// The shown row or column whose far edge lies nearest the coordinate, within reach; -1 none.
template <class Start, class Size>
int NearestDivider(int count, int at, Start start, Size size) {
  // Starting one past the reach makes the strict comparison below accept distances 0 to 3 and
  // reject 4. On a tie the lower index stays.
  int best = -1;
  int bestDistance = kDividerReach + 1;
  for (int i = 0; i < count; ++i) {
    // A hidden row or column has its far edge on top of its neighbour's edge, so it is skipped and
    // a drag there never picks something the user cannot see.
    if (size(i) == 0) continue;
    const int distance = std::abs(at - (start(i) + size(i)));
    if (distance < bestDistance) {
      best = i;
      bestDistance = distance;
    }
  }
  return best;
}

}  // namespace

// Lines a word-wrapped text takes in a width (at least one).
int WrappedLineCount(const std::string& text, int width, int weight,
                     const TextMetricsService& metrics) {
  // Greedy wrap: words are added to the current line until the next one would exceed the width. If
  // "aa bb" fits but "aa bb cc" does not, the result is 2. Each paragraph starts a fresh line and
  // counts at least once, even when empty.
  int lines = 0;
  for (const std::string& paragraph : SplitCellLines(text)) {
    std::string line;
    int paragraphLines = 1;
    size_t at = 0;
    while (at < paragraph.size()) {
      size_t next = paragraph.find(' ', at);
      if (next == std::string::npos) next = paragraph.size();
      const std::string word = paragraph.substr(at, next - at);
      const std::string candidate = line.empty() ? word : line + " " + word;
      // The test for an empty line lets a word wider than the width take a line of its own. Words
      // are never split, so such a word overflows but still counts as one line.
      if (!line.empty() && metrics.TextWidth(candidate, weight) > width) {
        ++paragraphLines;
        line = word;
      } else {
        line = candidate;
      }
      at = next + 1;
    }
    lines += paragraphLines;
  }
  return std::max(lines, 1);
}

// ---------------------------------------------------------------------------------------------
// Structure and cells

CSpreadSheetZOLT::CSpreadSheetZOLT() {
  // Default sizes are measured from the font: one text line high and ten digits wide, plus a
  // margin on both sides. Rows and columns added later copy these values.
  const TextMetricsService& metrics = GetTextMetrics();
  m_defaultRowHeight = metrics.LineHeight(kFontWeightNormal) + 2 * kGridCellMargin;
  m_defaultColumnWidth = metrics.TextWidth("0000000000", kFontWeightNormal) + 2 * kGridCellMargin;
}

CSpreadSheetZOLT::~CSpreadSheetZOLT() = default;

// The leading :: picks the free function; without it the member would call itself without end.
const TextMetricsService& CSpreadSheetZOLT::GetTextMetrics() const { return ::GetTextMetrics(); }

// Draws nothing itself; it only calls the redraw hook, and does nothing while none is set.
void CSpreadSheetZOLT::Invalidate() {
  if (m_redrawHook) m_redrawHook();
}

// The handler decides the reply, which is 0 when there is none. The observer runs afterwards and
// is told the reply but cannot change it.
int CSpreadSheetZOLT::Notify(int code, int row, int col) {
  const int reply = m_handler ? m_handler(code, row, col) : 0;
  if (m_observer) m_observer(code, row, col, reply);
  return reply;
}

// Existing rows keep their cells and heights; added rows get the current default height and one
// plain cell per column. A negative count is taken as 0.
void CSpreadSheetZOLT::SetRowCount(int rows) {
  rows = std::max(rows, 0);
  const int old = GetRowCount();
  // An edit in a row about to vanish is dropped without storing its text or notifying.
  if (rows < old && m_edit.cell.row >= rows) m_edit = InPlaceEdit{};
  m_rows.resize(static_cast<size_t>(rows));
  for (int r = old; r < rows; ++r) {
    Row& row = m_rows[static_cast<size_t>(r)];
    row.height = m_defaultRowHeight;
    row.cells.reserve(static_cast<size_t>(m_columnCount));
    for (int c = 0; c < m_columnCount; ++c) row.cells.push_back(std::make_unique<CGridCell>());
  }
  // The fixed count must not exceed the row count, because GetFixedHeight uses it as an index into
  // m_rowTops.
  if (m_fixedRows > rows) m_fixedRows = rows;
  if (m_focus.row >= rows) m_focus = CellId{};
  if (m_selectionStart.row >= rows) m_selectionStart = CellId{};
  // Must come before ClampScroll, which reads the total height from the cached row tops and would
  // otherwise clamp against the old rows.
  InvalidateRowTops();
  ClampScroll();
  Invalidate();
}

void CSpreadSheetZOLT::SetColumnCount(int cols) {
  cols = std::max(cols, 0);
  if (cols < m_columnCount && m_edit.cell.col >= cols) m_edit = InPlaceEdit{};
  for (Row& row : m_rows) {
    // Growing the vector adds null pointers, which the loop below replaces with plain cells. Code
    // such as AutoSizeColumn uses the result of GetCell unchecked, so no slot may stay null.
    row.cells.resize(static_cast<size_t>(cols));
    for (auto& cell : row.cells)
      if (!cell) cell = std::make_unique<CGridCell>();
  }
  // Only added columns get the default width; the others keep theirs.
  m_colWidths.resize(static_cast<size_t>(cols), m_defaultColumnWidth);
  m_columnCount = cols;
  if (m_fixedCols > cols) m_fixedCols = cols;
  if (m_focus.col >= cols) m_focus = CellId{};
  if (m_selectionStart.col >= cols) m_selectionStart = CellId{};
  ClampScroll();
  Invalidate();
}

// Adds rows when the grid has fewer than asked for, but never removes any. The rows are added
// before the count is stored, so the fixed count stays within the grid.
void CSpreadSheetZOLT::SetFixedRowCount(int rows) {
  rows = std::max(rows, 0);
  if (GetRowCount() < rows) SetRowCount(rows);
  m_fixedRows = rows;
  InvalidateRowTops();
  Invalidate();
}

void CSpreadSheetZOLT::SetFixedColumnCount(int cols) {
  cols = std::max(cols, 0);
  if (m_columnCount < cols) SetColumnCount(cols);
  m_fixedCols = cols;
  Invalidate();
}

// Empties the grid and drops everything that refers to a cell: focus, selection start, edit,
// pressed button, fill band and mouse mode. Default sizes and colours, the handler and the hooks
// are kept.
void CSpreadSheetZOLT::DeleteAllItems() {
  m_rows.clear();
  m_colWidths.clear();
  m_columnCount = 0;
  m_fixedRows = 0;
  m_fixedCols = 0;
  m_focus = CellId{};
  m_selectionStart = CellId{};
  m_leftClickDownCell = CellId{};
  m_edit = InPlaceEdit{};
  m_pressedButton.reset();
  m_fillBand.reset();
  m_mouseMode = GridMouseMode::kNothing;
  m_scrollX = m_scrollY = 0;
  InvalidateRowTops();
  Invalidate();
}

void CSpreadSheetZOLT::DeleteRow(int row) {
  if (row < 0 || row >= GetRowCount()) return;
  // The whole edit is reset here because the shift below would blank only its cell and leave the
  // rest of the edit in place.
  if (m_edit.cell.row == row) m_edit = InPlaceEdit{};
  if (m_pressedButton && m_pressedButton->cell.row == row) m_pressedButton.reset();
  m_rows.erase(m_rows.begin() + row);
  // Keeps stored cell positions on the same cells once the rows below move up. After deleting row
  // 3, a focus on row 5 becomes row 4, a focus on row 3 is cleared and one on row 2 is unchanged.
  auto shift = [row](CellId& id) {
    if (id.row == row)
      id = CellId{};
    else if (id.row > row)
      --id.row;
  };
  shift(m_focus);
  shift(m_selectionStart);
  shift(m_leftClickDownCell);
  shift(m_edit.cell);
  // Shrinks the fixed band along with the deleted row, so that the first scrolling row does not
  // slide into it.
  if (row < m_fixedRows) --m_fixedRows;
  InvalidateRowTops();
  ClampScroll();
  Invalidate();
}

// Answers null outside the grid. The grid owns the cell; the pointer survives added rows, since
// cells are allocated singly, but not a SetCell on the same position or the removal of its row or
// column.
CGridCellBase* CSpreadSheetZOLT::GetCell(int row, int col) {
  return IsValid(row, col) ? m_rows[static_cast<size_t>(row)].cells[static_cast<size_t>(col)].get()
                           : nullptr;
}

const CGridCellBase* CSpreadSheetZOLT::GetCell(int row, int col) const {
  return IsValid(row, col) ? m_rows[static_cast<size_t>(row)].cells[static_cast<size_t>(col)].get()
                           : nullptr;
}

// Takes ownership of the new cell and destroys the old one, so pointers to the old cell become
// invalid. Nothing is carried over: text, colours, state and merge data are those of the new cell.
// A null cell or a position outside the grid changes nothing.
void CSpreadSheetZOLT::SetCell(int row, int col, std::unique_ptr<CGridCellBase> cell) {
  if (!IsValid(row, col) || !cell) return;
  if (m_edit.cell == CellId{row, col}) m_edit = InPlaceEdit{};
  m_rows[static_cast<size_t>(row)].cells[static_cast<size_t>(col)] = std::move(cell);
  Invalidate();
}

void CSpreadSheetZOLT::SetText(int row, int col, const std::string& text) {
  UpdateCell(row, col, [&](CGridCellBase* cell) { cell->SetText(text); });
}

std::string CSpreadSheetZOLT::GetText(int row, int col) const {
  const CGridCellBase* cell = GetCell(row, col);
  return cell ? cell->GetText() : std::string();
}

void CSpreadSheetZOLT::SetData(int row, int col, std::optional<double> value) {
  UpdateCell(row, col, [&](CGridCellBase* cell) { cell->SetData(value); });
}

// Outside the grid the answer is no value rather than 0, so a caller can tell it from a stored
// zero.
std::optional<double> CSpreadSheetZOLT::GetData(int row, int col) const {
  const CGridCellBase* cell = GetCell(row, col);
  return cell ? cell->GetData() : std::nullopt;
}

// A position outside the grid also answers the plain kind, so this cannot be used to test whether
// a cell exists.
int CSpreadSheetZOLT::GetCellKind(int row, int col) const {
  const CGridCellBase* cell = GetCell(row, col);
  return cell ? cell->GetKind() : kCellKindPlain;
}

// The fixed and focus bits are worked out here from the fixed counts and m_focus and are not read
// from grid-side storage. They therefore follow at once when the focus or the fixed band changes.
unsigned CSpreadSheetZOLT::GetItemState(int row, int col) const {
  const CGridCellBase* cell = GetCell(row, col);
  if (!cell) return 0;
  unsigned state = cell->GetState();
  if (row < m_fixedRows) state |= GVIS_FIXED | GVIS_FIXEDROW;
  if (col < m_fixedCols) state |= GVIS_FIXED | GVIS_FIXEDCOL;
  if (m_focus == CellId{row, col}) state |= GVIS_FOCUSED;
  return state;
}

void CSpreadSheetZOLT::SetItemState(int row, int col, unsigned state) {
  UpdateCell(row, col, [&](CGridCellBase* cell) {
    // Strips the bits that GetItemState works out. A state read from the focused cell and written
    // back would otherwise leave a focus mark behind after the focus moves.
    cell->SetState(state & ~(GVIS_FIXED | GVIS_FIXEDROW | GVIS_FIXEDCOL | GVIS_FOCUSED));
  });
}

void CSpreadSheetZOLT::SetReadOnly(int row, int col, bool readOnly) {
  UpdateCell(row, col, [&](CGridCellBase* cell) { cell->SetReadOnly(readOnly); });
}

void CSpreadSheetZOLT::EnableCell(int row, int col, bool enabled) {
  if (col == -1) return;
  UpdateCell(row, col, [&](CGridCellBase* cell) { cell->SetDisabled(!enabled); });
}

bool CSpreadSheetZOLT::IsCellReadOnly(int row, int col) const {
  const CGridCellBase* cell = GetCell(row, col);
  return cell && cell->IsReadOnly();
}

bool CSpreadSheetZOLT::IsCellDisabled(int row, int col) const {
  const CGridCellBase* cell = GetCell(row, col);
  return cell && cell->IsDisabled();
}

// Needs the grid itself to be editable as well as the cell. Outside the grid the answer is false,
// whereas IsCellReadOnly and IsCellDisabled are false there too, so negating those two is no
// substitute.
bool CSpreadSheetZOLT::IsCellEditable(int row, int col) const {
  const CGridCellBase* cell = GetCell(row, col);
  return m_editable && cell && !cell->IsReadOnly() && !cell->IsDisabled();
}

void CSpreadSheetZOLT::SetBackColor(int row, int col, ColorRef color) {
  UpdateCell(row, col, [&](CGridCellBase* cell) { cell->SetBackColor(color); });
}

void CSpreadSheetZOLT::SetTextColor(int row, int col, ColorRef color) {
  UpdateCell(row, col, [&](CGridCellBase* cell) { cell->SetTextColor(color); });
}

void CSpreadSheetZOLT::SetFontWeight(int row, int col, int weight) {
  UpdateCell(row, col, [&](CGridCellBase* cell) { cell->SetFontWeight(weight); });
}

void CSpreadSheetZOLT::SetFormat(int row, int col, unsigned format) {
  UpdateCell(row, col, [&](CGridCellBase* cell) { cell->SetFormat(format); });
}

void CSpreadSheetZOLT::SetImage(int row, int col, int image) {
  UpdateCell(row, col, [&](CGridCellBase* cell) { cell->SetImage(image); });
}

// The top left cell stores the whole range and every other cell stores only the position of that
// origin. Texts of covered cells are kept. Corners outside the grid or in the wrong order leave
// everything unchanged.
void CSpreadSheetZOLT::MergeCells(int minRow, int minCol, int maxRow, int maxCol) {
  if (!IsValid(minRow, minCol) || !IsValid(maxRow, maxCol) || maxRow < minRow || maxCol < minCol)
    return;
  for (int r = minRow; r <= maxRow; ++r)
    for (int c = minCol; c <= maxCol; ++c) {
      CGridCellBase* cell = GetCell(r, c);
      if (r == minRow && c == minCol) {
        cell->SetMergeRange(CellRange{minRow, minCol, maxRow, maxCol});
        cell->SetMergeOrigin(CellId{});
      } else {
        // Each cell has one role only, so the range is cleared where an origin is set, and the
        // reverse above. This matters when the cell already took part in another merge.
        cell->SetMergeRange(CellRange{});
        cell->SetMergeOrigin(CellId{minRow, minCol});
      }
    }
  Invalidate();
}

// Any cell of a merge gives the same full range, because covered cells are resolved through their
// origin. An unmerged cell gives a range of just itself, so callers need no special case; a
// position outside the grid gives an empty range.
CellRange CSpreadSheetZOLT::GetMergedRange(int row, int col) const {
  const CGridCellBase* cell = GetCell(row, col);
  if (!cell) return CellRange{};
  if (cell->IsMergedIntoOther()) {
    const CellId origin = cell->GetMergeOrigin();
    const CGridCellBase* top = GetCell(origin.row, origin.col);
    if (top && top->StartsMergedRange()) return top->GetMergeRange();
  }
  if (cell->StartsMergedRange()) return cell->GetMergeRange();
  return CellRange{row, col, row, col};
}

void CSpreadSheetZOLT::SetDefaultTextColor(ColorRef color) {
  m_defaultTextColor = color;
  Invalidate();
}

void CSpreadSheetZOLT::SetDefaultBackColor(ColorRef color) {
  m_defaultBackColor = color;
  Invalidate();
}

// Affects only rows added afterwards; existing rows keep their height, so no redraw is needed.
void CSpreadSheetZOLT::SetDefaultRowHeight(int height) { m_defaultRowHeight = std::max(height, 0); }

void CSpreadSheetZOLT::SetDefaultColumnWidth(int width) {
  m_defaultColumnWidth = std::max(width, 0);
}

void CSpreadSheetZOLT::SetImageListSize(int width, int height) {
  m_imageWidth = std::max(width, 0);
  m_imageHeight = std::max(height, 0);
  Invalidate();
}

// ---------------------------------------------------------------------------------------------
// Sizes

int CSpreadSheetZOLT::GetColumnWidth(int col) const {
  // Zero outside the grid is also the width of a hidden column, so sums over columns need no range
  // check.
  return col >= 0 && col < m_columnCount ? m_colWidths[static_cast<size_t>(col)] : 0;
}

void CSpreadSheetZOLT::SetColumnWidth(int col, int width) {
  if (col < 0 || col >= m_columnCount) return;
  // A width of 0 hides the column: the divider search and the expanding methods then pass over it.
  m_colWidths[static_cast<size_t>(col)] = std::max(width, 0);
  ClampScroll();
  Invalidate();
}

int CSpreadSheetZOLT::GetRowHeight(int row) const {
  return row >= 0 && row < GetRowCount() ? m_rows[static_cast<size_t>(row)].height : 0;
}

void CSpreadSheetZOLT::SetRowHeight(int row, int height) {
  if (row < 0 || row >= GetRowCount()) return;
  m_rows[static_cast<size_t>(row)].height = std::max(height, 0);
  InvalidateRowTops();
  ClampScroll();
  Invalidate();
}

void CSpreadSheetZOLT::AutoSizeColumn(int col) {
  if (col < 0 || col >= m_columnCount) return;
  // Hidden columns are measured too and so become visible again. In a grid without rows nothing is
  // measured and the column ends up with width 0.
  int widest = 0;
  for (int r = 0; r < GetRowCount(); ++r) {
    int w = 0, h = 0;
    GetCell(r, col)->GetCellExtent(*this, w, h);
    widest = std::max(widest, w);
  }
  SetColumnWidth(col, widest);
}

void CSpreadSheetZOLT::AutoSizeColumns() {
  for (int c = 0; c < m_columnCount; ++c) AutoSizeColumn(c);
}

void CSpreadSheetZOLT::AutoSizeRow(int row) {
  if (row < 0 || row >= GetRowCount()) return;
  int tallest = 0;
  for (int c = 0; c < m_columnCount; ++c) {
    const CGridCellBase* cell = GetCell(row, c);
    int w = 0, h = 0;
    cell->GetCellExtent(*this, w, h);
    // Wrapped text depends on the column's present width, so its height is recomputed from the
    // line count. Three lines give three line heights plus the two margins. Only the width of the
    // rectangle matters here.
    if (cell->GetFormat() & kTextWordBreak) {
      GridRect rect{0, 0, GetColumnWidth(c), 0};
      const int room = cell->GetTextRect(*this, rect).Width();
      const int weight = cell->GetFontWeight();
      h = WrappedLineCount(cell->GetText(), room, weight, GetTextMetrics()) *
              GetTextMetrics().LineHeight(weight) +
          2 * kGridCellMargin;
    }
    tallest = std::max(tallest, h);
  }
  SetRowHeight(row, tallest);
}

void CSpreadSheetZOLT::AutoSizeRows() {
  for (int r = 0; r < GetRowCount(); ++r) AutoSizeRow(r);
}

void CSpreadSheetZOLT::AutoSize() {
  // Columns go first, because the height of a wrapped row depends on the final column widths.
  AutoSizeColumns();
  AutoSizeRows();
}

void CSpreadSheetZOLT::ExpandColumnsToFit() {
  std::vector<int> shown;
  for (int c = 0; c < m_columnCount; ++c)
    if (GetColumnWidth(c) > 0) shown.push_back(c);
  // Columns are only ever widened: when they already fill or exceed the client width, nothing
  // changes.
  const int extra = m_clientWidth - GetTotalWidth();
  if (shown.empty() || extra <= 0) return;
  // The remainder is handed out one pixel at a time from the left so that the widths add up
  // exactly. 100 spare pixels over 3 shown columns give 34, 33 and 33.
  const int each = extra / static_cast<int>(shown.size());
  int rest = extra % static_cast<int>(shown.size());
  for (int c : shown) {
    m_colWidths[static_cast<size_t>(c)] += each + (rest > 0 ? 1 : 0);
    if (rest > 0) --rest;
  }
  ClampScroll();
  Invalidate();
}

void CSpreadSheetZOLT::ExpandLastColumn() {
  const int extra = m_clientWidth - GetTotalWidth();
  // Spare room means the columns are narrower than the client area, so the horizontal scroll limit
  // is 0 before and after and no clamping is needed.
  if (extra <= 0) return;
  for (int c = m_columnCount - 1; c >= 0; --c)
    if (GetColumnWidth(c) > 0) {
      m_colWidths[static_cast<size_t>(c)] += extra;
      Invalidate();
      return;
    }
}

// ---------------------------------------------------------------------------------------------
// Geometry

void CSpreadSheetZOLT::EnsureRowTops() const {
  // The table has one entry more than there are rows, the last being the total height. Heights 20,
  // 0 and 30 give 0, 20, 20, 50. Whatever changes a height or the number of rows must call
  // InvalidateRowTops, or this returns early with stale positions.
  if (m_rowTopsValid) return;
  m_rowTops.resize(m_rows.size() + 1);
  int y = 0;
  for (size_t r = 0; r < m_rows.size(); ++r) {
    m_rowTops[r] = y;
    y += m_rows[r].height;
  }
  m_rowTops[m_rows.size()] = y;
  m_rowTopsValid = true;
}

int CSpreadSheetZOLT::GetFixedHeight() const {
  EnsureRowTops();
  // The top of the first scrolling row equals the summed height of the fixed rows. The extra last
  // entry keeps this valid when all rows are fixed.
  return m_rowTops[static_cast<size_t>(m_fixedRows)];
}

int CSpreadSheetZOLT::GetFixedWidth() const {
  int w = 0;
  for (int c = 0; c < m_fixedCols; ++c) w += GetColumnWidth(c);
  return w;
}

int CSpreadSheetZOLT::GetTotalHeight() const {
  EnsureRowTops();
  return m_rowTops.back();
}

int CSpreadSheetZOLT::GetTotalWidth() const {
  int w = 0;
  for (int width : m_colWidths) w += width;
  return w;
}

void CSpreadSheetZOLT::SetClientSize(int width, int height) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  if (width == m_clientWidth && height == m_clientHeight) return;
  m_clientWidth = width;
  m_clientHeight = height;
  ClampScroll();
  Invalidate();
}

// Tries default row heights from one pixel less to three more and keeps the one that leaves the
// smallest strip below the last whole row. The strip left over is taken off the client height and
// returned. Rows that already exist keep their height.
int CSpreadSheetZOLT::PreSubclassWindow() {
  const int clientHeight = m_clientHeight;
  const int h = m_defaultRowHeight;
  int chosen = h;
  int remainder = h > 0 ? clientHeight % h : 0;
  for (int candidate : {h - 1, h + 1, h + 2, h + 3}) {
    if (candidate <= 0) continue;
    // With a client height of 300 and a default of 22, the remainder starts at 14; 21 leaves 6, 23
    // leaves 1, 24 leaves 12 and 25 leaves 0, so 25 wins. On a tie the earlier height stays.
    if (clientHeight % candidate < remainder) {
      chosen = candidate;
      remainder = clientHeight % candidate;
    }
  }
  SetDefaultRowHeight(chosen);
  m_clientHeight -= remainder;
  ClampScroll();
  Invalidate();
  return remainder;
}

int CSpreadSheetZOLT::GetMaxScrollX() const { return std::max(0, GetTotalWidth() - m_clientWidth); }

int CSpreadSheetZOLT::GetMaxScrollY() const {
  return std::max(0, GetTotalHeight() - m_clientHeight);
}

// Keeps the scroll position within the content after a change of size. The limits are never
// negative, which std::clamp requires of its bounds.
void CSpreadSheetZOLT::ClampScroll() {
  m_scrollX = std::clamp(m_scrollX, 0, GetMaxScrollX());
  m_scrollY = std::clamp(m_scrollY, 0, GetMaxScrollY());
}

void CSpreadSheetZOLT::SetScrollPos(int x, int y) {
  m_scrollX = x;
  m_scrollY = y;
  ClampScroll();
  Invalidate();
}

void CSpreadSheetZOLT::SetScrollBarsShown(bool shown) {
  m_scrollBars = shown;
  Invalidate();
}

// Gives the client coordinate; fixed rows ignore scrolling. There is no range check, so the row
// must be between 0 and the row count.
int CSpreadSheetZOLT::RowTop(int row) const {
  EnsureRowTops();
  const int top = m_rowTops[static_cast<size_t>(row)];
  return row < m_fixedRows ? top : top - m_scrollY;
}

int CSpreadSheetZOLT::ColLeft(int col) const {
  int x = 0;
  for (int c = 0; c < col; ++c) x += GetColumnWidth(c);
  return col < m_fixedCols ? x : x - m_scrollX;
}

// Inverse of RowTop; -1 above the grid or below its last row. With rows of 20, one of them fixed,
// and a scroll of 40, y = 30 becomes 70 and gives row 3.
int CSpreadSheetZOLT::RowFromY(int y) const {
  if (y < 0) return -1;
  EnsureRowTops();
  const int fixedHeight = GetFixedHeight();
  const int unscrolled = y < fixedHeight ? y : y + m_scrollY;
  if (unscrolled >= m_rowTops.back()) return -1;
  const auto first = y < fixedHeight ? m_rowTops.begin() : m_rowTops.begin() + m_fixedRows;
  const auto last = y < fixedHeight ? m_rowTops.begin() + m_fixedRows + 1 : m_rowTops.end();
  // The first top beyond the position belongs to the row after the wanted one. Hidden rows share
  // their top with the next row, and upper_bound passes over them: with tops 0, 20, 20, 50,
  // position 20 gives row 2.
  const auto it = std::upper_bound(first, last, unscrolled);
  if (it == m_rowTops.begin()) return -1;
  const int row = static_cast<int>(it - m_rowTops.begin()) - 1;
  return row < GetRowCount() ? row : -1;
}

int CSpreadSheetZOLT::ColFromX(int x) const {
  if (x < 0) return -1;
  const int fixedWidth = GetFixedWidth();
  int left = 0;
  for (int c = 0; c < m_columnCount; ++c) {
    const int w = GetColumnWidth(c);
    // From the first scrolling column on, positions move left by the scroll offset. A column
    // partly under the fixed band is still matched correctly, since x is known to lie right of the
    // band here.
    if (c == m_fixedCols) {
      if (x < fixedWidth) return -1;
      left = fixedWidth - m_scrollX;
    }
    // The right edge belongs to the next column, and a hidden column can never match because its
    // interval is empty.
    if (x >= left && x < left + w) return c;
    left += w;
  }
  return -1;
}

// Client coordinates with scrolling applied, so the rectangle may lie outside the window or under
// the fixed band. On false the rectangle is left untouched.
bool CSpreadSheetZOLT::GetCellRect(int row, int col, GridRect& rect) const {
  if (!IsValid(row, col)) return false;
  rect.left = ColLeft(col);
  rect.top = RowTop(row);
  rect.right = rect.left + GetColumnWidth(col);
  rect.bottom = rect.top + GetRowHeight(row);
  return true;
}

bool CSpreadSheetZOLT::GetMergedRect(int row, int col, GridRect& rect) const {
  if (!IsValid(row, col)) return false;
  const CellRange range = GetMergedRange(row, col);
  GridRect first, last;
  GetCellRect(range.minRow, range.minCol, first);
  GetCellRect(range.maxRow, range.maxCol, last);
  rect = GridRect{first.left, first.top, last.right, last.bottom};
  return true;
}

// A point on a covered cell answers the merge's origin, so callers deal only with the cell that
// stands for the whole merge. Off the grid the result is an invalid id.
CellId CSpreadSheetZOLT::HitTest(GridPoint point) const {
  const CellId id{RowFromY(point.y), ColFromX(point.x)};
  if (!IsValid(id.row, id.col)) return CellId{};
  const CGridCellBase* cell = GetCell(id.row, id.col);
  if (cell->IsMergedIntoOther()) {
    const CellId origin = cell->GetMergeOrigin();
    if (IsValid(origin.row, origin.col)) return origin;
  }
  return id;
}

bool CSpreadSheetZOLT::IsInFillHandle(GridPoint point, int row, int col) const {
  GridRect rect;
  if (!GetCellRect(row, col, rect)) return false;
  // Both bounds are exclusive: for a right edge at 100, x from 95 to 101 counts.
  return point.x > rect.right - kFillHandleInside && point.x < rect.right + kFillHandleOutside &&
         point.y > rect.bottom - kFillHandleInside && point.y < rect.bottom + kFillHandleOutside;
}

CellRange CSpreadSheetZOLT::GetVisibleNonFixedRange() const {
  CellRange range;
  if (GetRowCount() <= m_fixedRows || m_columnCount <= m_fixedCols) return range;
  const int fixedHeight = GetFixedHeight();
  const int fixedWidth = GetFixedWidth();
  range.minRow = std::max(m_fixedRows, RowFromY(fixedHeight));
  // Probes the last pixel row of the client area, but never above the end of the fixed band, where
  // a fixed row would be found. Rows only partly in view are included.
  int bottom = RowFromY(std::max(fixedHeight, m_clientHeight - 1));
  // No row at the bottom edge means that the rows end before it, so the last row is the last
  // visible one. Columns are treated likewise below.
  range.maxRow = bottom < 0 ? GetRowCount() - 1 : bottom;
  int left = ColFromX(fixedWidth);
  range.minCol = left < 0 ? m_fixedCols : left;
  int right = ColFromX(std::max(fixedWidth, m_clientWidth - 1));
  range.maxCol = right < 0 ? m_columnCount - 1 : right;
  if (range.minRow < 0) range = CellRange{};
  return range;
}

void CSpreadSheetZOLT::EnsureVisible(int row, int col) {
  if (!IsValid(row, col) || m_clientWidth <= 0 || m_clientHeight <= 0) return;
  EnsureRowTops();
  if (row >= m_fixedRows) {
    // Measured from the end of the fixed band, as m_scrollY is: scroll 0 shows the first scrolling
    // row right below the band. Fixed rows are not scrolled, so they skip this.
    const int top = m_rowTops[static_cast<size_t>(row)] - GetFixedHeight();
    const int bottom = top + GetRowHeight(row);
    const int room = m_clientHeight - GetFixedHeight();
    if (top < m_scrollY)
      m_scrollY = top;
    else if (bottom > m_scrollY + room)
      m_scrollY = std::min(top, bottom - room);
  }
  if (col >= m_fixedCols) {
    int left = 0;
    for (int c = m_fixedCols; c < col; ++c) left += GetColumnWidth(c);
    const int right = left + GetColumnWidth(col);
    const int room = m_clientWidth - GetFixedWidth();
    if (left < m_scrollX)
      m_scrollX = left;
    else if (right > m_scrollX + room)
      m_scrollX = std::min(left, right - room);
  }
  ClampScroll();
  Invalidate();
}

int CSpreadSheetZOLT::ColumnDividerAt(GridPoint point) const {
  // Looks only at x, so the caller must check that the point is in a fixed row, as GetCursorAt
  // does.
  return NearestDivider(
      m_columnCount, point.x, [this](int c) { return ColLeft(c); },
      [this](int c) { return GetColumnWidth(c); });
}

int CSpreadSheetZOLT::RowDividerAt(GridPoint point) const {
  return NearestDivider(
      GetRowCount(), point.y, [this](int r) { return RowTop(r); },
      [this](int r) { return GetRowHeight(r); });
}

GridCursor CSpreadSheetZOLT::GetCursorAt(GridPoint point) const {
  // A drag in progress keeps its cursor wherever the pointer goes, so the mode is tested before
  // the point.
  if (m_mouseMode == GridMouseMode::kSizingColumn) return GridCursor::kSizeColumn;
  if (m_mouseMode == GridMouseMode::kSizingRow) return GridCursor::kSizeRow;
  if (m_mouseMode == GridMouseMode::kDragFill) return GridCursor::kFillHandle;
  const CellId cell = HitTest(point);
  if (!cell.IsValid()) return GridCursor::kArrow;
  // In the corner where fixed rows and columns meet, a column divider takes precedence over a row
  // divider.
  if (cell.row < m_fixedRows && m_columnResize && ColumnDividerAt(point) >= 0)
    return GridCursor::kSizeColumn;
  if (cell.col < m_fixedCols && m_rowResize && RowDividerAt(point) >= 0)
    return GridCursor::kSizeRow;
  // The fill cursor needs a rectangular selection and an editable focus cell, so it does not
  // appear over read-only or disabled cells.
  if (cell == m_focus && IsInFillHandle(point, cell.row, cell.col) && IsSelectionRectangle() &&
      IsCellEditable(cell.row, cell.col))
    return GridCursor::kFillHandle;
  return GridCursor::kArrow;
}
