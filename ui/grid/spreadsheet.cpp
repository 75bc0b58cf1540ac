// CSpreadSheetZOLT: cells and sizes, geometry, selection, and the input entry points that
// run the mouse, key, fill, edit and clipboard rules in their order.
#include "ui/grid/spreadsheet.h"

#include <algorithm>
#include <cstdlib>

#include <boost/algorithm/string/predicate.hpp>

#include "foundation/card_format.h"
#include "platform/beep.h"
#include "platform/clipboard.h"
#include "platform/text_metrics.h"
#include "ui/grid/grid_cells.h"
#include "ui/grid/grid_refusal_texts.h"
#include "ui/number_text.h"

namespace {

constexpr int kFillHandleInside = 6;   // px: the fill handle reaches this far into the cell
constexpr int kFillHandleOutside = 2;  // px: and this far beyond its corner
constexpr int kDividerReach = 3;       // px either side of a divider that grabs it
constexpr int kListLines = 4;          // cell heights of an open option list
constexpr int kListMaxDroppedWidth = 200;  // px
constexpr ColorRef kTrackedFixedColor = 0x00D8D8D8;
constexpr ColorRef kDisabledCaptionDarkening = 0x00444450;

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

// The shown row or column whose far edge lies nearest the coordinate, within reach; -1 none.
template <class Start, class Size>
int NearestDivider(int count, int at, Start start, Size size) {
  int best = -1;
  int bestDistance = kDividerReach + 1;
  for (int i = 0; i < count; ++i) {
    if (size(i) == 0) continue;
    const int distance = std::abs(at - (start(i) + size(i)));
    if (distance < bestDistance) {
      best = i;
      bestDistance = distance;
    }
  }
  return best;
}

bool IsNumberSeriesText(const std::string& text) {
  return text.find_first_not_of("0123456789.e-") == std::string::npos;
}

}  // namespace

// Lines a word-wrapped text takes in a width (at least one).
int WrappedLineCount(const std::string& text, int width, int weight, const TextMetricsService& metrics) {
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

std::string ExtrapolateCellText(const std::string& previous, const std::string& before) {
  if (!IsNumberSeriesText(before)) return before;
  if (previous.empty() || before.empty()) return before;
  const double a = CardAtof(previous);
  const double b = CardAtof(before);
  const double next = (a < 0.0 && b > 0.0) ? -b : 2.0 * a - b;
  return NumberToText(next, -1, kNumberWidthDouble, 0);
}

// ---------------------------------------------------------------------------------------------
// Structure and cells

CSpreadSheetZOLT::CSpreadSheetZOLT() {
  const TextMetricsService& metrics = GetTextMetrics();
  m_defaultRowHeight = metrics.LineHeight(kFontWeightNormal) + 2 * kGridCellMargin;
  m_defaultColumnWidth = metrics.TextWidth("0000000000", kFontWeightNormal) + 2 * kGridCellMargin;
}

CSpreadSheetZOLT::~CSpreadSheetZOLT() = default;

const TextMetricsService& CSpreadSheetZOLT::GetTextMetrics() const { return ::GetTextMetrics(); }

void CSpreadSheetZOLT::Invalidate() {
  if (m_redrawHook) m_redrawHook();
}

int CSpreadSheetZOLT::Notify(int code, int row, int col) {
  const int reply = m_handler ? m_handler(code, row, col) : 0;
  if (m_observer) m_observer(code, row, col, reply);
  return reply;
}

void CSpreadSheetZOLT::SetRowCount(int rows) {
  rows = std::max(rows, 0);
  const int old = GetRowCount();
  if (rows < old && m_edit.cell.row >= rows) m_edit = InPlaceEdit{};
  m_rows.resize(static_cast<size_t>(rows));
  for (int r = old; r < rows; ++r) {
    Row& row = m_rows[static_cast<size_t>(r)];
    row.height = m_defaultRowHeight;
    row.cells.reserve(static_cast<size_t>(m_columnCount));
    for (int c = 0; c < m_columnCount; ++c) row.cells.push_back(std::make_unique<CGridCell>());
  }
  if (m_fixedRows > rows) m_fixedRows = rows;
  if (m_focus.row >= rows) m_focus = CellId{};
  if (m_selectionStart.row >= rows) m_selectionStart = CellId{};
  InvalidateRowTops();
  ClampScroll();
  Invalidate();
}

void CSpreadSheetZOLT::SetColumnCount(int cols) {
  cols = std::max(cols, 0);
  if (cols < m_columnCount && m_edit.cell.col >= cols) m_edit = InPlaceEdit{};
  for (Row& row : m_rows) {
    row.cells.resize(static_cast<size_t>(cols));
    for (auto& cell : row.cells)
      if (!cell) cell = std::make_unique<CGridCell>();
  }
  m_colWidths.resize(static_cast<size_t>(cols), m_defaultColumnWidth);
  m_columnCount = cols;
  if (m_fixedCols > cols) m_fixedCols = cols;
  if (m_focus.col >= cols) m_focus = CellId{};
  if (m_selectionStart.col >= cols) m_selectionStart = CellId{};
  ClampScroll();
  Invalidate();
}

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
  if (m_edit.cell.row == row) m_edit = InPlaceEdit{};
  if (m_pressedButton && m_pressedButton->cell.row == row) m_pressedButton.reset();
  m_rows.erase(m_rows.begin() + row);
  auto shift = [row](CellId& id) {
    if (id.row == row) id = CellId{};
    else if (id.row > row) --id.row;
  };
  shift(m_focus);
  shift(m_selectionStart);
  shift(m_leftClickDownCell);
  shift(m_edit.cell);
  if (row < m_fixedRows) --m_fixedRows;
  InvalidateRowTops();
  ClampScroll();
  Invalidate();
}

CGridCellBase* CSpreadSheetZOLT::GetCell(int row, int col) {
  return IsValid(row, col) ? m_rows[static_cast<size_t>(row)].cells[static_cast<size_t>(col)].get() : nullptr;
}

const CGridCellBase* CSpreadSheetZOLT::GetCell(int row, int col) const {
  return IsValid(row, col) ? m_rows[static_cast<size_t>(row)].cells[static_cast<size_t>(col)].get() : nullptr;
}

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

std::optional<double> CSpreadSheetZOLT::GetData(int row, int col) const {
  const CGridCellBase* cell = GetCell(row, col);
  return cell ? cell->GetData() : std::nullopt;
}

int CSpreadSheetZOLT::GetCellKind(int row, int col) const {
  const CGridCellBase* cell = GetCell(row, col);
  return cell ? cell->GetKind() : kCellKindPlain;
}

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

void CSpreadSheetZOLT::MergeCells(int minRow, int minCol, int maxRow, int maxCol) {
  if (!IsValid(minRow, minCol) || !IsValid(maxRow, maxCol) || maxRow < minRow || maxCol < minCol) return;
  for (int r = minRow; r <= maxRow; ++r)
    for (int c = minCol; c <= maxCol; ++c) {
      CGridCellBase* cell = GetCell(r, c);
      if (r == minRow && c == minCol) {
        cell->SetMergeRange(CellRange{minRow, minCol, maxRow, maxCol});
        cell->SetMergeOrigin(CellId{});
      } else {
        cell->SetMergeRange(CellRange{});
        cell->SetMergeOrigin(CellId{minRow, minCol});
      }
    }
  Invalidate();
}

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

void CSpreadSheetZOLT::SetDefaultRowHeight(int height) { m_defaultRowHeight = std::max(height, 0); }

void CSpreadSheetZOLT::SetDefaultColumnWidth(int width) { m_defaultColumnWidth = std::max(width, 0); }

void CSpreadSheetZOLT::SetImageListSize(int width, int height) {
  m_imageWidth = std::max(width, 0);
  m_imageHeight = std::max(height, 0);
  Invalidate();
}

// ---------------------------------------------------------------------------------------------
// Sizes

int CSpreadSheetZOLT::GetColumnWidth(int col) const {
  return col >= 0 && col < m_columnCount ? m_colWidths[static_cast<size_t>(col)] : 0;
}

void CSpreadSheetZOLT::SetColumnWidth(int col, int width) {
  if (col < 0 || col >= m_columnCount) return;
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
    if (cell->GetFormat() & kTextWordBreak) {
      GridRect rect{0, 0, GetColumnWidth(c), 0};
      const int room = cell->GetTextRect(*this, rect).Width();
      const int weight = cell->GetFontWeight();
      h = WrappedLineCount(cell->GetText(), room, weight, GetTextMetrics()) *
              GetTextMetrics().LineHeight(weight) + 2 * kGridCellMargin;
    }
    tallest = std::max(tallest, h);
  }
  SetRowHeight(row, tallest);
}

void CSpreadSheetZOLT::AutoSizeRows() {
  for (int r = 0; r < GetRowCount(); ++r) AutoSizeRow(r);
}

void CSpreadSheetZOLT::AutoSize() {
  AutoSizeColumns();
  AutoSizeRows();
}

void CSpreadSheetZOLT::ExpandColumnsToFit() {
  std::vector<int> shown;
  for (int c = 0; c < m_columnCount; ++c)
    if (GetColumnWidth(c) > 0) shown.push_back(c);
  const int extra = m_clientWidth - GetTotalWidth();
  if (shown.empty() || extra <= 0) return;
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

int CSpreadSheetZOLT::PreSubclassWindow() {
  const int clientHeight = m_clientHeight;
  const int h = m_defaultRowHeight;
  int chosen = h;
  int remainder = h > 0 ? clientHeight % h : 0;
  for (int candidate : {h - 1, h + 1, h + 2, h + 3}) {
    if (candidate <= 0) continue;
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

int CSpreadSheetZOLT::GetMaxScrollY() const { return std::max(0, GetTotalHeight() - m_clientHeight); }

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

int CSpreadSheetZOLT::RowFromY(int y) const {
  if (y < 0) return -1;
  EnsureRowTops();
  const int fixedHeight = GetFixedHeight();
  const int unscrolled = y < fixedHeight ? y : y + m_scrollY;
  if (unscrolled >= m_rowTops.back()) return -1;
  const auto first = y < fixedHeight ? m_rowTops.begin() : m_rowTops.begin() + m_fixedRows;
  const auto last = y < fixedHeight ? m_rowTops.begin() + m_fixedRows + 1 : m_rowTops.end();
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
    if (c == m_fixedCols) {
      if (x < fixedWidth) return -1;
      left = fixedWidth - m_scrollX;
    }
    if (x >= left && x < left + w) return c;
    left += w;
  }
  return -1;
}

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
  return point.x > rect.right - kFillHandleInside && point.x < rect.right + kFillHandleOutside &&
         point.y > rect.bottom - kFillHandleInside && point.y < rect.bottom + kFillHandleOutside;
}

CellRange CSpreadSheetZOLT::GetVisibleNonFixedRange() const {
  CellRange range;
  if (GetRowCount() <= m_fixedRows || m_columnCount <= m_fixedCols) return range;
  const int fixedHeight = GetFixedHeight();
  const int fixedWidth = GetFixedWidth();
  range.minRow = std::max(m_fixedRows, RowFromY(fixedHeight));
  int bottom = RowFromY(std::max(fixedHeight, m_clientHeight - 1));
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
    const int top = m_rowTops[static_cast<size_t>(row)] - GetFixedHeight();
    const int bottom = top + GetRowHeight(row);
    const int room = m_clientHeight - GetFixedHeight();
    if (top < m_scrollY) m_scrollY = top;
    else if (bottom > m_scrollY + room) m_scrollY = std::min(top, bottom - room);
  }
  if (col >= m_fixedCols) {
    int left = 0;
    for (int c = m_fixedCols; c < col; ++c) left += GetColumnWidth(c);
    const int right = left + GetColumnWidth(col);
    const int room = m_clientWidth - GetFixedWidth();
    if (left < m_scrollX) m_scrollX = left;
    else if (right > m_scrollX + room) m_scrollX = std::min(left, right - room);
  }
  ClampScroll();
  Invalidate();
}

int CSpreadSheetZOLT::ColumnDividerAt(GridPoint point) const {
  return NearestDivider(m_columnCount, point.x, [this](int c) { return ColLeft(c); },
                        [this](int c) { return GetColumnWidth(c); });
}

int CSpreadSheetZOLT::RowDividerAt(GridPoint point) const {
  return NearestDivider(GetRowCount(), point.y, [this](int r) { return RowTop(r); },
                        [this](int r) { return GetRowHeight(r); });
}

GridCursor CSpreadSheetZOLT::GetCursorAt(GridPoint point) const {
  if (m_mouseMode == GridMouseMode::kSizingColumn) return GridCursor::kSizeColumn;
  if (m_mouseMode == GridMouseMode::kSizingRow) return GridCursor::kSizeRow;
  if (m_mouseMode == GridMouseMode::kDragFill) return GridCursor::kFillHandle;
  const CellId cell = HitTest(point);
  if (!cell.IsValid()) return GridCursor::kArrow;
  if (cell.row < m_fixedRows && m_columnResize && ColumnDividerAt(point) >= 0) return GridCursor::kSizeColumn;
  if (cell.col < m_fixedCols && m_rowResize && RowDividerAt(point) >= 0) return GridCursor::kSizeRow;
  if (cell == m_focus && IsInFillHandle(point, cell.row, cell.col) && IsSelectionRectangle() &&
      IsCellEditable(cell.row, cell.col))
    return GridCursor::kFillHandle;
  return GridCursor::kArrow;
}

// ---------------------------------------------------------------------------------------------
// Focus and selection

void CSpreadSheetZOLT::SetFocusCell(int row, int col) {
  m_focus = IsValid(row, col) ? CellId{row, col} : CellId{};
  Invalidate();
}

void CSpreadSheetZOLT::ClearSelection() {
  for (Row& row : m_rows)
    for (auto& cell : row.cells) cell->SetState(cell->GetState() & ~GVIS_SELECTED);
  Invalidate();
}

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

CellRange CSpreadSheetZOLT::GetSelectedRange() const {
  CellRange range;
  for (int r = 0; r < GetRowCount(); ++r)
    for (int c = 0; c < m_columnCount; ++c) {
      if (!IsCellSelected(r, c)) continue;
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

bool CSpreadSheetZOLT::IsSelectionRectangle() const {
  const CellRange range = GetSelectedRange();
  if (!range.IsValid()) return false;
  for (int r = range.minRow; r <= range.maxRow; ++r)
    for (int c = range.minCol; c <= range.maxCol; ++c)
      if (!IsCellSelected(r, c)) return false;
  return true;
}

void CSpreadSheetZOLT::SelectOnly(CellId cell) {
  if (m_listMode) SetSelectedRange(cell.row, m_fixedCols, cell.row, m_columnCount - 1);
  else SetSelectedRange(cell.row, cell.col, cell.row, cell.col);
}

void CSpreadSheetZOLT::SelectRangeTo(CellId cell) {
  const CellId start = m_selectionStart.IsValid() ? m_selectionStart : cell;
  if (m_listMode) {
    if (m_singleRowSelection) SetSelectedRange(cell.row, m_fixedCols, cell.row, m_columnCount - 1);
    else SetSelectedRange(std::min(start.row, cell.row), m_fixedCols, std::max(start.row, cell.row),
                          m_columnCount - 1);
    return;
  }
  SetSelectedRange(std::min(start.row, cell.row), std::min(start.col, cell.col),
                   std::max(start.row, cell.row), std::max(start.col, cell.col));
}

void CSpreadSheetZOLT::EnableGrid(bool enabled) {
  if (!enabled) {
    if (IsEditing()) EndInPlaceEdit(m_edit.text, 0);
    m_pressedButton.reset();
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
  colors.back = cell->GetBackColor() != kColorDefault ? cell->GetBackColor()
                                                      : (fixed ? kGridButtonFaceColor : m_defaultBackColor);
  colors.text = cell->GetTextColor() != kColorDefault ? cell->GetTextColor() : m_defaultTextColor;
  if (fixed) {
    const bool tracked = m_trackFocus && m_focus.IsValid() &&
                         ((row < m_fixedRows && col == m_focus.col) || (col < m_fixedCols && row == m_focus.row));
    if (tracked && cell->GetBackColor() == kColorDefault) colors.back = kTrackedFixedColor;
    return colors;
  }
  if (cell->IsDisabled()) colors.back = kGridButtonFaceColor;
  const bool focusCellShownPlain = m_focus == CellId{row, col} && !m_listMode && m_frameFocus;
  const bool button = cell->GetLook() == CellLook::kButton;
  if (IsCellSelected(row, col) && !focusCellShownPlain) {
    colors.back = kGridHighlightColor;
    if (!button) colors.text = kGridHighlightTextColor;  // a caption keeps its colour on the button face
  }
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
  if (!GetMergedRect(row, col, area) || area.Width() <= 0 || area.Height() <= 0) return false;
  const GridRect room = cell->GetTextRect(*this, area);
  const TextMetricsService& metrics = GetTextMetrics();
  const int weight = cell->GetFontWeight();
  if (cell->GetFormat() & kTextWordBreak) {
    for (const std::string& line : SplitCellLines(cell->GetText())) {
      size_t at = 0;
      while (at <= line.size()) {
        size_t next = line.find(' ', at);
        if (next == std::string::npos) next = line.size();
        if (metrics.TextWidth(line.substr(at, next - at), weight) > room.Width()) return true;
        at = next + 1;
      }
    }
    return WrappedLineCount(cell->GetText(), room.Width(), weight, metrics) * metrics.LineHeight(weight) >
           room.Height();
  }
  std::string oneLine;
  for (const std::string& line : SplitCellLines(cell->GetText())) oneLine += (oneLine.empty() ? "" : " ") + line;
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
  if (IsEditing()) EndInPlaceEdit(m_edit.text, 0);
}

void CSpreadSheetZOLT::OnLButtonDown(GridPoint point, unsigned mods) {
  if (!m_enabled) return;
  EndEditBeforeInput();
  m_pressedButton.reset();
  m_fillBand.reset();
  m_mouseMode = GridMouseMode::kNothing;
  const CellId cell = HitTest(point);
  m_leftClickDownCell = cell;
  m_leftClickDownPoint = point;
  if (!cell.IsValid()) return;
  if (!(mods & kModShift) || !m_selectionStart.IsValid()) m_selectionStart = cell;

  GridRect rect;
  GetCellRect(cell.row, cell.col, rect);
  if (GetCell(cell.row, cell.col)
          ->OnClickDown(*this, GridPoint{point.x - rect.left, point.y - rect.top}, cell.row, cell.col)) {
    // The cell opened its own control: no drag, but focus and selection still move.
    if (m_focus != cell) {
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
    if (IsInFillHandle(point, cell.row, cell.col) && IsSelectionRectangle() &&
        IsCellEditable(cell.row, cell.col)) {
      m_mouseMode = GridMouseMode::kDragFill;
      return;
    }
    if (IsCellEditable(cell.row, cell.col)) {
      m_mouseMode = GridMouseMode::kPrepareEdit;
      return;
    }
  }

  if (fixed) {
    if (cell.row < m_fixedRows && m_columnResize && (m_sizingIndex = ColumnDividerAt(point)) >= 0) {
      m_mouseMode = GridMouseMode::kSizingColumn;
      return;
    }
    if (cell.col < m_fixedCols && m_rowResize && (m_sizingIndex = RowDividerAt(point)) >= 0) {
      m_mouseMode = GridMouseMode::kSizingRow;
      return;
    }
    const bool columnHeading = cell.row < m_fixedRows && cell.col >= m_fixedCols;
    const bool rowHeading = cell.col < m_fixedCols && cell.row >= m_fixedRows;
    if ((columnHeading && m_fixedRowSelection && GetRowCount() > m_fixedRows) ||
        (rowHeading && m_fixedColumnSelection && m_columnCount > m_fixedCols)) {
      const CellId newFocus = columnHeading ? CellId{m_fixedRows, cell.col} : CellId{cell.row, m_fixedCols};
      if (m_focus != newFocus) Notify(GVN_SELCHANGING, cell.row, cell.col);
      if (!IsValid(newFocus.row, newFocus.col)) return;
      m_focus = newFocus;
      if (columnHeading) SetSelectedRange(m_fixedRows, cell.col, GetRowCount() - 1, cell.col);
      else SetSelectedRange(cell.row, m_fixedCols, cell.row, m_columnCount - 1);
    }
    Invalidate();
    return;
  }

  if (mods & kModCtrl) {
    if (m_focus != cell) Notify(GVN_SELCHANGING, cell.row, cell.col);
    if (!IsValid(cell.row, cell.col)) return;
    CGridCellBase* pressed = GetCell(cell.row, cell.col);
    pressed->SetState(pressed->GetState() ^ GVIS_SELECTED);
    m_focus = cell;
    Invalidate();
    return;
  }
  if (m_focus != cell) Notify(GVN_SELCHANGING, cell.row, cell.col);
  if (!IsValid(cell.row, cell.col)) return;
  m_focus = cell;
  if (mods & kModShift) SelectRangeTo(cell);
  else SelectOnly(cell);
  m_mouseMode = GridMouseMode::kSelectCells;
  Invalidate();
}

void CSpreadSheetZOLT::OnMouseMove(GridPoint point, unsigned) {
  if (!m_enabled) return;
  switch (m_mouseMode) {
    case GridMouseMode::kPrepareEdit:
      if (HitTest(point) == m_focus) return;
      m_mouseMode = GridMouseMode::kSelectCells;
      [[fallthrough]];
    case GridMouseMode::kSelectCells: {
      const CellId cell = HitTest(point);
      if (!cell.IsValid() || IsCellFixed(cell.row, cell.col) || cell == m_focus) return;
      m_focus = cell;
      SelectRangeTo(cell);
      EnsureVisible(cell.row, cell.col);
      return;
    }
    case GridMouseMode::kDragFill:
      DragFillBand(point);
      return;
    case GridMouseMode::kSizingColumn:
      SetColumnWidth(m_sizingIndex, point.x - ColLeft(m_sizingIndex));
      return;
    case GridMouseMode::kSizingRow:
      SetRowHeight(m_sizingIndex, point.y - RowTop(m_sizingIndex));
      return;
    case GridMouseMode::kNothing:
      return;
  }
}

void CSpreadSheetZOLT::OnLButtonUp(GridPoint point, unsigned) {
  if (!m_enabled) return;
  if (m_pressedButton) {
    const PressedButton button = *m_pressedButton;
    m_pressedButton.reset();
    m_mouseMode = GridMouseMode::kNothing;
    Invalidate();
    if (button.rect.Contains(point) && IsValid(button.cell.row, button.cell.col)) {
      if (button.checkBox) GetCell(button.cell.row, button.cell.col)->SetItemData(button.checked ? 0 : 1);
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
        if (IsEditing()) return;
      }
      break;
    case GridMouseMode::kSizingColumn:
    case GridMouseMode::kSizingRow:
      m_mouseMode = GridMouseMode::kNothing;
      return;
    case GridMouseMode::kDragFill:
      DragFillRelease(point);
      break;
    default:
      break;
  }
  FinishRelease(point);
}

void CSpreadSheetZOLT::FinishRelease(GridPoint point) {
  m_mouseMode = GridMouseMode::kNothing;
  const CellId pressed = m_leftClickDownCell;
  if (!pressed.IsValid()) return;
  if (m_focus.IsValid()) Notify(GVN_SELCHANGED, m_focus.row, m_focus.col);
  Notify(NM_CLICK, pressed.row, pressed.col);
  if (HitTest(point).IsValid()) Notify(kGridReleaseCommand, pressed.row, pressed.col);
}

void CSpreadSheetZOLT::OnLButtonDblClk(GridPoint point, unsigned) {
  if (!m_enabled || IsEditing()) return;
  m_mouseMode = GridMouseMode::kNothing;
  const CellId cell = HitTest(point);
  if (!cell.IsValid()) return;
  if (cell == m_focus && cell == m_leftClickDownCell && IsInFillHandle(point, cell.row, cell.col) &&
      IsCellEditable(cell.row, cell.col)) {
    FillDown(cell);
  } else if (!IsCellFixed(cell.row, cell.col)) {
    OnEditCell(cell.row, cell.col, kKeyMouse);
  }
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
      if (!IsCellSelected(cell.row, cell.col)) SelectOnly(cell);
      Invalidate();
    }
  }
  if (cell.IsValid()) ShowCellContextMenu(cell.row, cell.col, point);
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
  const int dx = std::abs(point.x - corner.right);
  const int dy = std::abs(point.y - corner.bottom);
  if (dx > dy) m_fillBand = CellRange{selection.maxRow, r.minCol, selection.maxRow, r.maxCol};
  else m_fillBand = CellRange{r.minRow, selection.maxCol, r.maxRow, selection.maxCol};
  if (targetRow >= 0 && targetCol >= 0) EnsureVisible(targetRow, targetCol);
  Invalidate();
}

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

  const bool vertical = std::abs(targetCol - from.col) < std::abs(targetRow - from.row);
  if (vertical) {
    SetSelectedRange(std::max(m_fixedRows, std::min(start.minRow, targetRow)), start.minCol,
                     std::max(start.minRow, targetRow), start.maxCol);
    const int dir = targetRow > from.row ? 1 : -1;
    auto shownRow = [this, dir](int row) {  // nearest row at or before `row` (against the fill) with a height
      while (row >= 0 && row < GetRowCount() && GetRowHeight(row) == 0) row -= dir;
      return row >= 0 && row < GetRowCount() ? row : -1;
    };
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
          const bool inSelection = dir > 0 ? justBefore >= start.minRow : justBefore <= start.maxRow;
          const int beforeRow = shownRow(justBefore);
          if (inSelection && beforeRow >= 0 && !GetText(beforeRow, col).empty()) before = GetText(beforeRow, col);
        }
        SetFillText(t, col, ExtrapolateCellText(previous, before));
      }
    }
  } else {
    SetSelectedRange(start.minRow, std::max(m_fixedCols, std::min(start.minCol, targetCol)), start.maxRow,
                     std::max(start.minCol, targetCol));
    const int dir = targetCol > from.col ? 1 : -1;
    for (int current = from.col; current != targetCol; current += dir) {
      const int t = current + dir;
      if (t < m_fixedCols || t >= m_columnCount) break;  // never into a fixed column
      for (int row = start.minRow; row <= start.maxRow; ++row) {
        if (row < m_fixedRows || !IsCellEditable(row, t)) continue;
        const std::string previous = GetText(row, current);
        const int other = current - dir;
        const bool inSelection = dir > 0 ? (other >= start.minCol && other != 0)
                                         : (other <= start.maxCol && other < m_columnCount);
        SetFillText(row, t, ExtrapolateCellText(previous, inSelection && other >= 0 ? GetText(row, other) : previous));
      }
    }
  }
  const CellRange result = GetSelectedRange();
  if (result.IsValid()) m_focus = CellId{result.maxRow, result.maxCol};
  Invalidate();
}

void CSpreadSheetZOLT::FillDown(CellId cell) {
  const std::string text = GetText(cell.row, cell.col);
  for (int row = cell.row; row < GetRowCount(); ++row) {
    if (!IsCellEditable(row, cell.col) || GetRowHeight(row) == 0 || GetText(row, cell.col).empty()) continue;
    SetFillText(row, cell.col, text);
  }
  Invalidate();
}

// ---------------------------------------------------------------------------------------------
// Keys

CellId CSpreadSheetZOLT::NextTabCell(CellId from, bool backwards) const {
  const int rows = GetRowCount();
  const int cols = m_columnCount;
  if (rows <= m_fixedRows || cols <= m_fixedCols) return CellId{};
  const int width = cols - m_fixedCols;
  const long first = 0;
  const long last = static_cast<long>(rows - m_fixedRows) * width - 1;
  long at;
  if (from.IsValid() && !IsCellFixed(from.row, from.col))
    at = static_cast<long>(from.row - m_fixedRows) * width + (from.col - m_fixedCols);
  else
    at = backwards ? last + 1 : first - 1;
  for (at += backwards ? -1 : 1; at >= first && at <= last; at += backwards ? -1 : 1) {
    const int row = m_fixedRows + static_cast<int>(at / width);
    const int col = m_fixedCols + static_cast<int>(at % width);
    if (GetRowHeight(row) == 0) continue;
    const CGridCellBase* cell = GetCell(row, col);
    if (cell->IsMergedIntoOther()) continue;
    if ((IsCellEditable(row, col) && GetColumnWidth(col) > 0) || cell->GetKind() == kCellKindButton)
      return CellId{row, col};
  }
  return CellId{};
}

CellId CSpreadSheetZOLT::NextVisibleCell(CellId from, int dRow, int dCol) const {
  CellId at = from;
  for (;;) {
    const CellId next{at.row + dRow, at.col + dCol};
    if (next.row < m_fixedRows || next.row >= GetRowCount() || next.col < m_fixedCols ||
        next.col >= m_columnCount)
      return at;
    at = next;
    if ((dRow == 0 || GetRowHeight(at.row) > 0) && (dCol == 0 || GetColumnWidth(at.col) > 0)) return at;
  }
}

void CSpreadSheetZOLT::MoveFocusByKey(CellId to, bool extend) {
  if (!IsValid(to.row, to.col)) return;
  m_focus = to;
  if (extend) SelectRangeTo(to);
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
      if (key == kKeyTab || key == kKeyReturn || key == kKeyUp || key == kKeyDown || key == kKeyPageUp ||
          key == kKeyPageDown)
        return EndInPlaceEdit(m_edit.text, key, mods);
      return KeyResult::kIgnored;  // the line editor's own
    }
    if (key == kKeyTab || key == kKeyReturn || (IsNavigationKey(key) && ctrl))
      return EndInPlaceEdit(m_edit.text, key, mods & kModShift);
    const int count = static_cast<int>(m_edit.options.size());
    if (count > 0 && IsNavigationKey(key)) {
      int index = m_edit.selected;
      if (key == kKeyDown || key == kKeyRight) index = std::min(count - 1, index + 1);
      else if (key == kKeyUp || key == kKeyLeft) index = std::max(0, index - 1);
      else if (key == kKeyHome || key == kKeyPageUp) index = 0;
      else index = count - 1;
      SelectEditOption(index);
    }
    return KeyResult::kHandled;
  }

  if (key == kKeyTab) {
    if (GetRowCount() <= 1) return KeyResult::kFocusNext;  // Shift+Tab as well
    if (!m_handleTab) return shift ? KeyResult::kFocusPrevious : KeyResult::kFocusNext;
    if (m_focus.IsValid()) Notify(GVN_SELCHANGING, m_focus.row, m_focus.col);
    const CellId next = NextTabCell(m_focus, shift);
    if (!next.IsValid()) return shift ? KeyResult::kFocusPrevious : KeyResult::kFocusNext;
    m_focus = next;
    m_selectionStart = next;
    SetSelectedRange(next.row, next.col, next.row, next.col);
    EnsureVisible(next.row, next.col);
    Notify(GVN_SELCHANGED, next.row, next.col);
    Invalidate();
    return KeyResult::kHandled;
  }
  if (ctrl && (key == kKeyC || key == kKeyX || key == kKeyV)) {
    if (key == kKeyC) CopySelection();
    else if (key == kKeyX) CutSelection();
    else PasteAtFocus();
    return KeyResult::kHandled;
  }
  if (key == kKeyDelete) {
    ClearSelectedCells();
    return KeyResult::kHandled;
  }
  if (key == kKeyF2 || key == kKeyReturn) {
    if (!m_focus.IsValid()) return KeyResult::kIgnored;
    OnEditCell(m_focus.row, m_focus.col, key);
    return IsEditing() ? KeyResult::kHandled : KeyResult::kIgnored;
  }
  if (!IsNavigationKey(key)) return KeyResult::kIgnored;

  if (!m_focus.IsValid()) {
    const CellId first = NextVisibleCell(CellId{m_fixedRows - 1, m_fixedCols}, 1, 0);
    if (!IsValid(first.row, first.col) || IsCellFixed(first.row, first.col)) return KeyResult::kIgnored;
    MoveFocusByKey(first, false);
    Notify(GVN_SELCHANGED, first.row, first.col);
    Invalidate();
    return KeyResult::kHandled;
  }
  Notify(GVN_SELCHANGING, m_focus.row, m_focus.col);
  if (!m_focus.IsValid()) return KeyResult::kHandled;
  const CellRange view = GetVisibleNonFixedRange();
  const int page = view.IsValid() ? std::max(1, view.maxRow - view.minRow) : 1;
  CellId to = m_focus;
  switch (key) {
    case kKeyLeft: to = NextVisibleCell(m_focus, 0, -1); break;
    case kKeyRight: to = NextVisibleCell(m_focus, 0, 1); break;
    case kKeyUp: to = NextVisibleCell(m_focus, -1, 0); break;
    case kKeyDown: to = NextVisibleCell(m_focus, 1, 0); break;
    case kKeyHome:
      to = ctrl ? NextVisibleCell(CellId{m_fixedRows - 1, m_fixedCols - 1}, 1, 1) : CellId{m_focus.row, m_fixedCols};
      break;
    case kKeyEnd:
      to = ctrl ? CellId{GetRowCount() - 1, m_columnCount - 1} : CellId{m_focus.row, m_columnCount - 1};
      break;
    case kKeyPageUp: to = CellId{std::max(m_fixedRows, m_focus.row - page), m_focus.col}; break;
    case kKeyPageDown: to = CellId{std::min(GetRowCount() - 1, m_focus.row + page), m_focus.col}; break;
    default: break;
  }
  MoveFocusByKey(to, shift);
  Notify(GVN_SELCHANGED, m_focus.row, m_focus.col);
  Invalidate();
  return KeyResult::kHandled;
}

void CSpreadSheetZOLT::OnChar(char32_t character) {
  if (!m_enabled || IsEditing() || !IsTypedCharacter(static_cast<int>(character))) return;
  if (!m_focus.IsValid()) return;
  const CGridCellBase* cell = GetCell(m_focus.row, m_focus.col);
  if (cell && IsCellEditable(m_focus.row, m_focus.col) && cell->GetLook() == CellLook::kText &&
      !cell->AcceptsCharacter(character)) {
    const std::string typed = Utf8(character);
    Refuse(m_focus, typed, cell->GetText(), kNumberCharactersOnly);
    return;
  }
  OnEditCell(m_focus.row, m_focus.col, static_cast<int>(character));
}

// ---------------------------------------------------------------------------------------------
// Editing

void CSpreadSheetZOLT::OnEditCell(int row, int col, int startKey) {
  CGridCellBase* cell = GetCell(row, col);
  if (!cell) return;
  if (startKey == kKeySpace && (cell->GetLook() == CellLook::kCheckBox || cell->GetLook() == CellLook::kButton)) {
    if (cell->IsDisabled()) return;
    if (cell->GetLook() == CellLook::kCheckBox) {
      cell->SetItemData(cell->GetItemData() == 0 ? 1 : 0);
      Invalidate();
    }
    Notify(GN_CELLBUTTONCLICK, row, col);
    return;
  }
  if (!IsCellEditable(row, col)) return;
  EnsureVisible(row, col);
  if (Notify(GVN_BEGINLABELEDIT, row, col) < 0) return;
  if (CGridCellBase* edited = GetCell(row, col)) edited->Edit(*this, row, col, startKey);
}

void CSpreadSheetZOLT::OpenLineEditor(int row, int col, int startKey) {
  if (!IsValid(row, col)) return;
  m_edit = InPlaceEdit{};
  m_edit.editor = InPlaceEditor::kLine;
  m_edit.cell = CellId{row, col};
  m_edit.startText = GetText(row, col);
  m_edit.text = IsTypedCharacter(startKey) ? Utf8(static_cast<char32_t>(startKey)) : m_edit.startText;
  m_edit.startKey = startKey;
  Invalidate();
}

void CSpreadSheetZOLT::OpenListEditor(int row, int col, int startKey, const std::vector<std::string>& options) {
  if (!IsValid(row, col)) return;
  m_edit = InPlaceEdit{};
  m_edit.editor = InPlaceEditor::kList;
  m_edit.cell = CellId{row, col};
  m_edit.startText = GetText(row, col);
  m_edit.startKey = startKey;
  m_edit.options = options;
  for (size_t i = 0; i < options.size(); ++i)
    if (boost::algorithm::istarts_with(options[i], m_edit.startText)) {
      m_edit.selected = static_cast<int>(i);
      break;
    }
  m_edit.text = m_edit.selected >= 0 ? options[static_cast<size_t>(m_edit.selected)] : std::string();
  Invalidate();
}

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
  rect.bottom += kListLines * rect.Height() + kGridScrollBarHeight;
  return rect;
}

int CSpreadSheetZOLT::GetListDroppedWidth() const {
  int widest = 0;
  for (const std::string& option : m_edit.options)
    widest = std::max(widest, GetTextMetrics().TextWidth(option, kFontWeightNormal));
  return std::min(kListMaxDroppedWidth,
                  widest + kGridScrollBarWidth + GetTextMetrics().TextWidth("0", kFontWeightNormal));
}

void CSpreadSheetZOLT::SetEditText(const std::string& text) {
  if (m_edit.editor == InPlaceEditor::kLine) m_edit.text = text;
}

void CSpreadSheetZOLT::SelectEditOption(int index) {
  if (m_edit.editor != InPlaceEditor::kList || index < -1 || index >= static_cast<int>(m_edit.options.size()))
    return;
  m_edit.selected = index;
  m_edit.text = index >= 0 ? m_edit.options[static_cast<size_t>(index)] : std::string();
  Invalidate();
}

KeyResult CSpreadSheetZOLT::EndInPlaceEdit(std::string text, int lastKey, unsigned mods) {
  if (!IsEditing()) return KeyResult::kIgnored;
  const CellId cell = m_edit.cell;
  m_edit = InPlaceEdit{};
  Invalidate();
  ApplyUserText(cell.row, cell.col, text, true);
  if (lastKey != kKeyTab && !IsNavigationKey(lastKey)) return KeyResult::kHandled;
  const CellId before = m_focus;
  const KeyResult moved = OnKeyDown(lastKey, mods & kModShift);
  if (moved == KeyResult::kHandled && m_focus.IsValid() && m_focus != before)
    OnEditCell(m_focus.row, m_focus.col, lastKey);
  return moved;
}

void CSpreadSheetZOLT::CancelInPlaceEdit() {
  if (!IsEditing()) return;
  m_edit = InPlaceEdit{};
  Invalidate();
}

// ---------------------------------------------------------------------------------------------
// Context menu and clipboard

void CSpreadSheetZOLT::ShowCellContextMenu(int row, int col, GridPoint point) {
  if (!IsValid(row, col)) return;
  const bool readOnly = IsCellReadOnly(row, col);
  const std::vector<PopupMenuItem> items = {
      PopupMenuItem::Command(kMenuCut, "Cut", !readOnly),
      PopupMenuItem::Command(kMenuCopy, "Copy"),
      PopupMenuItem::Command(kMenuPaste, "Paste", !readOnly),
  };
  switch (ShowPopupMenu(items, ScreenPoint{m_screenOrigin.x + point.x, m_screenOrigin.y + point.y})) {
    case kMenuCut: CutSelection(); break;
    case kMenuCopy: CopySelection(); break;
    case kMenuPaste: PasteAtFocus(); break;
    default: break;
  }
}

std::string CSpreadSheetZOLT::CopySelectionText() const {
  CellRange range = GetSelectedRange();
  const bool focusOnly = !range.IsValid();
  if (focusOnly) {
    if (!m_focus.IsValid()) return std::string();
    range = CellRange{m_focus.row, m_focus.col, m_focus.row, m_focus.col};
  }
  std::string text;
  for (int r = range.minRow; r <= range.maxRow; ++r) {
    for (int c = range.minCol; c <= range.maxCol; ++c) {
      if (c > range.minCol) text += '\t';
      if (focusOnly || IsCellSelected(r, c)) text += GetText(r, c);
    }
    text += "\r\n";
  }
  return text;
}

void CSpreadSheetZOLT::CopySelection() {
  const std::string text = CopySelectionText();
  if (!text.empty()) SetClipboardText(text);
}

void CSpreadSheetZOLT::SetTextByUser(int row, int col, const std::string& text, bool vetoable) {
  if (!IsValid(row, col) || IsCellFixed(row, col) || !IsCellEditable(row, col)) return;
  if (Notify(GVN_BEGINLABELEDIT, row, col) < 0 && vetoable) return;
  ApplyUserText(row, col, text, vetoable);
}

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
  m_refusalReason.clear();
  if (Notify(GVN_ENDLABELEDIT, row, col) >= 0 || !vetoable) return true;
  CGridCellBase* again = GetCell(row, col);
  if (!again) return false;
  again->SetRawText(old);
  std::string reason = m_refusalReason;
  if (reason.empty()) reason = "\"" + text + (readable ? "\" is not accepted here." : "\" is not a number.");
  Refuse(CellId{row, col}, text, old, std::move(reason));
  return false;
}

void CSpreadSheetZOLT::Refuse(CellId cell, const std::string& text, const std::string& oldText, std::string reason) {
  m_refusalReason.clear();
  m_lastRefusal = EditRefusal{cell, text, oldText, std::move(reason)};
  ++m_refusalCount;
  Beep();
  Invalidate();
}

std::string EditRefusal::Message() const {
  return reason + (oldText.empty() ? std::string(" The cell stays empty.") : " The cell keeps " + oldText + ".");
}

void CSpreadSheetZOLT::ClearSelectedCells() {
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
  CopySelection();
  ClearSelectedCells();
}

void CSpreadSheetZOLT::PasteAtFocus() {
  if (!m_focus.IsValid()) return;
  const std::string text = GetClipboardText();
  if (text.empty()) return;
  std::vector<std::string> lines = SplitCellLines(text);
  if (text.back() == '\n') lines.pop_back();  // the break after the last row
  const CellId origin = m_focus;
  Notify(GN_BEGINMULTIEDIT, 0, 0);
  for (size_t i = 0; i < lines.size(); ++i) {
    size_t fieldStart = 0;
    for (int j = 0;; ++j) {
      size_t tab = lines[i].find('\t', fieldStart);
      const std::string field = lines[i].substr(fieldStart, tab == std::string::npos ? std::string::npos : tab - fieldStart);
      SetTextByUser(origin.row + static_cast<int>(i), origin.col + j, field, true);
      if (tab == std::string::npos) break;
      fieldStart = tab + 1;
    }
  }
  Notify(GN_ENDMULTIEDIT, 0, 0);
  Invalidate();
}
