// Column widths that follow the texts and the window.
#include "ui/grid/grid_column_fit.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/desktop/text_metrics.h"
#include "ui/grid/spreadsheet.h"

namespace {

// Beyond this many rows the texts are not measured: long result tables keep their widths.
constexpr int kMaxMeasuredRows = 400;

bool IsShownColumn(const CSpreadSheetZOLT& grid, int col) { return grid.GetColumnWidth(col) > 0; }

// The cell's extent on one line, a drop-down's arrow and a check box's square included.
int CellOneLineWidth(const CSpreadSheetZOLT& grid, const CGridCellBase& cell) {
  int w = 0, h = 0;
  cell.GetCellExtent(grid, w, h);
  return w;
}

}  // namespace

int GridStretchColumn(const CSpreadSheetZOLT& grid) {
  if (grid.GetFixedColumnCount() > 0) {
    for (int c = grid.GetFixedColumnCount(); c < grid.GetColumnCount(); ++c)
      if (IsShownColumn(grid, c)) return c;
  }
  for (int c = grid.GetColumnCount() - 1; c >= 0; --c)
    if (IsShownColumn(grid, c)) return c;
  return -1;
}

namespace {

// A cell's width in its column: a text that wraps asks only for its widest word, unless it was
// wrapped to fit and is asked for on one line.
int CellTextWidth(const CSpreadSheetZOLT& grid, const CGridCellBase& cell, bool fittedOnOneLine) {
  int w = CellOneLineWidth(grid, cell);
  if (!(cell.GetFormat() & kTextWordBreak)) return w;
  if (fittedOnOneLine && (cell.GetFormat() & kTextWrappedToFit)) return w;
  // A wrapped text breaks at its blanks only: its widest word must fit.
  const int lines = w - 2 * kGridCellMargin;
  int word = 0;
  for (const std::string& line : SplitCellLines(cell.GetText())) {
    size_t at = 0;
    while (at <= line.size()) {
      size_t next = line.find(' ', at);
      if (next == std::string::npos) next = line.size();
      word = std::max(
          word, grid.GetTextMetrics().TextWidth(line.substr(at, next - at), cell.GetFontWeight()));
      at = next + 1;
    }
  }
  return w - lines + word;
}

int ColumnTextWidth(const CSpreadSheetZOLT& grid, int col, bool fittedOnOneLine,
                    bool choices = true) {
  int widest = 0;
  for (int r = 0; r < grid.GetRowCount(); ++r) {
    if (grid.GetRowHeight(r) == 0) continue;
    const CGridCellBase* cell = grid.GetCell(r, col);
    if (cell == nullptr || cell->IsMergedIntoOther() || cell->StartsMergedRange()) continue;
    if (!choices && cell->GetLook() == CellLook::kCombo) continue;
    widest = std::max(widest, CellTextWidth(grid, *cell, fittedOnOneLine));
  }
  return widest;
}

}  // namespace

int GridColumnTextWidth(const CSpreadSheetZOLT& grid, int col) {
  return ColumnTextWidth(grid, col, false);
}

int GridUnwrappedWidth(const CSpreadSheetZOLT& grid) {
  if (grid.GetRowCount() > kMaxMeasuredRows) return grid.GetTotalWidth();
  const int stretch = GridStretchColumn(grid);
  int total = 0;
  for (int c = 0; c < grid.GetColumnCount(); ++c) {
    if (!IsShownColumn(grid, c)) continue;
    const int text = ColumnTextWidth(grid, c, true);
    // The stretch column holds whatever the window gave it beyond its texts.
    total += c == stretch ? text : std::max(text, grid.GetColumnWidth(c));
  }
  return total;
}

bool GridFillClientWidth(CSpreadSheetZOLT& grid) {
  const int change = grid.GetClientWidth() - grid.GetTotalWidth();
  if (change == 0 || grid.GetClientWidth() <= 0) return false;
  const int stretch = GridStretchColumn(grid);
  if (stretch < 0) return false;
  const int width = grid.GetColumnWidth(stretch);
  // A long choice shortens in its cell (its tip shows it whole) rather than push the columns
  // right of it, and its arrow, out of the window.
  const int floor = grid.GetRowCount() <= kMaxMeasuredRows
                        ? std::min(width, ColumnTextWidth(grid, stretch, false, false))
                        : 0;
  const int wanted = std::max({width + change, floor, 1});
  if (wanted == width) return false;
  grid.SetColumnWidth(stretch, wanted);
  return true;
}

bool GridFitColumnsToText(CSpreadSheetZOLT& grid) {
  if (grid.GetRowCount() > kMaxMeasuredRows) return false;
  const int stretch = GridStretchColumn(grid);
  if (stretch < 0) return false;
  int spare = std::max(0, grid.GetClientWidth() - grid.GetTotalWidth());
  int slack = std::max(0, grid.GetColumnWidth(stretch) - GridColumnTextWidth(grid, stretch));
  bool changed = false;
  for (int c = 0; c < grid.GetColumnCount() && (spare > 0 || slack > 0); ++c) {
    if (c == stretch || !IsShownColumn(grid, c)) continue;
    const int need = GridColumnTextWidth(grid, c) - grid.GetColumnWidth(c);
    if (need <= 0) continue;
    const int fromSpare = std::min(need, spare);
    const int fromStretch = std::min(need - fromSpare, slack);
    if (fromSpare + fromStretch == 0) continue;
    spare -= fromSpare;
    slack -= fromStretch;
    grid.SetColumnWidth(c, grid.GetColumnWidth(c) + fromSpare + fromStretch);
    if (fromStretch > 0) grid.SetColumnWidth(stretch, grid.GetColumnWidth(stretch) - fromStretch);
    changed = true;
  }
  const int stretchNeed = GridColumnTextWidth(grid, stretch) - grid.GetColumnWidth(stretch);
  if (stretchNeed > 0 && spare > 0) {
    grid.SetColumnWidth(stretch, grid.GetColumnWidth(stretch) + std::min(stretchNeed, spare));
    changed = true;
  }
  return changed;
}

namespace {

bool IsWrappableLabel(const CSpreadSheetZOLT& grid, int row, int col, const CGridCellBase& cell) {
  if ((cell.GetLook() != CellLook::kText && cell.GetLook() != CellLook::kCheckBox) ||
      cell.IsMergedIntoOther())
    return false;
  if (!cell.IsReadOnly() && !grid.IsCellFixed(row, col)) return false;
  if (cell.GetText().find(' ') == std::string::npos) return false;
  if (cell.StartsMergedRange()) {
    const CellRange range = cell.GetMergeRange();
    if (range.minRow != range.maxRow) return false;
  }
  return true;
}

// The height a row needs for its cells' texts, a wrapped one in its column's room.
int RowTextHeight(const CSpreadSheetZOLT& grid, int row) {
  int tallest = grid.GetDefaultRowHeight();
  for (int c = 0; c < grid.GetColumnCount(); ++c) {
    const CGridCellBase* cell = grid.GetCell(row, c);
    if (cell == nullptr || cell->IsMergedIntoOther() || !IsShownColumn(grid, c)) continue;
    int w = 0, h = 0;
    cell->GetCellExtent(grid, w, h);
    if (cell->GetFormat() & kTextWordBreak) {
      GridRect area;
      grid.GetMergedRect(row, c, area);
      const int room = cell->GetTextRect(grid, GridRect{0, 0, area.Width(), 0}).Width();
      const int weight = cell->GetFontWeight();
      const TextMetricsService& metrics = grid.GetTextMetrics();
      // The count leaves out a label's leading blanks, which the view draws: a text too wide for
      // one line takes two at least.
      int lines = WrappedLineCount(cell->GetText(), room, weight, metrics);
      if (lines < 2 && SplitCellLines(cell->GetText()).size() == 1 &&
          metrics.TextWidth(cell->GetText(), weight) > room)
        lines = 2;
      h = lines * metrics.LineHeight(weight) + 2 * kGridCellMargin;
      if (cell->GetImage() >= 0 && grid.GetImageWidth() > 0)
        h = std::max(h, grid.GetImageHeight() + 2 * kGridCellMargin);
    }
    tallest = std::max(tallest, h);
  }
  return tallest;
}

}  // namespace

bool GridWrapCutTexts(CSpreadSheetZOLT& grid) {
  if (grid.GetRowCount() > kMaxMeasuredRows) return false;
  const int overhang =
      grid.GetClientWidth() > 0 ? std::max(0, grid.GetTotalWidth() - grid.GetClientWidth()) : 0;
  const int stretch = GridStretchColumn(grid);
  const TextMetricsService& metrics = grid.GetTextMetrics();
  bool changed = false;
  for (int r = 0; r < grid.GetRowCount(); ++r) {
    if (grid.GetRowHeight(r) == 0) continue;
    bool fitted = false;
    for (int c = 0; c < grid.GetColumnCount(); ++c) {
      const CGridCellBase* cell = grid.GetCell(r, c);
      if (cell == nullptr || !IsShownColumn(grid, c)) continue;
      if (cell->GetFormat() & kTextWrappedToFit) {
        fitted = true;
        continue;
      }
      if ((cell->GetFormat() & kTextWordBreak) || !IsWrappableLabel(grid, r, c, *cell)) continue;
      GridRect area;
      if (!grid.GetMergedRect(r, c, area)) continue;
      const int width =
          std::max(0, area.Width() - (c == stretch && !cell->StartsMergedRange() ? overhang : 0));
      const int room = cell->GetTextRect(grid, GridRect{0, 0, width, 0}).Width();
      std::string oneLine;
      for (const std::string& line : SplitCellLines(cell->GetText()))
        oneLine += (oneLine.empty() ? "" : " ") + line;
      if (metrics.TextWidth(oneLine, cell->GetFontWeight()) <= room) continue;
      grid.SetFormat(r, c,
                     (cell->GetFormat() & ~(kTextSingleLine | kTextEndEllipsis)) | kTextWordBreak |
                         kTextWrappedToFit);
      fitted = true;
      changed = true;
    }
    if (!fitted) continue;
    const int height = RowTextHeight(grid, r);
    if (height != grid.GetRowHeight(r)) {
      grid.SetRowHeight(r, height);
      changed = true;
    }
  }
  return changed;
}

namespace {

// The least a column can take with its labels wrapped: their widest words, every other text whole;
// labels false when it holds none, and it has nothing to give.
int ColumnWrappedWidth(const CSpreadSheetZOLT& grid, int col, bool& labels) {
  int widest = 0;
  labels = false;
  for (int r = 0; r < grid.GetRowCount(); ++r) {
    if (grid.GetRowHeight(r) == 0) continue;
    const CGridCellBase* cell = grid.GetCell(r, col);
    if (cell == nullptr || cell->IsMergedIntoOther() || cell->StartsMergedRange()) continue;
    if (!(cell->GetFormat() & kTextWordBreak) && !IsWrappableLabel(grid, r, col, *cell)) {
      widest = std::max(widest, CellOneLineWidth(grid, *cell));
      continue;
    }
    labels = true;
    int w = 0, h = 0;
    cell->GetCellExtent(grid, w, h);
    const int chrome = w - (cell->GetTextRect(grid, GridRect{0, 0, w, 0}).Width());
    for (const std::string& line : SplitCellLines(cell->GetText())) {
      size_t at = 0;
      while (at <= line.size()) {
        size_t next = line.find(' ', at);
        if (next == std::string::npos) next = line.size();
        widest = std::max(widest, grid.GetTextMetrics().TextWidth(line.substr(at, next - at),
                                                                  cell->GetFontWeight()) +
                                      chrome);
        at = next + 1;
      }
    }
  }
  return widest;
}

}  // namespace

bool GridNarrowLabelColumns(CSpreadSheetZOLT& grid) {
  if (grid.GetRowCount() > kMaxMeasuredRows || grid.GetClientWidth() <= 0) return false;
  const int stretch = GridStretchColumn(grid);
  if (stretch < 0) return false;
  // What the grid lacks to show every column whole within the client width.
  int deficit = grid.GetTotalWidth() - grid.GetClientWidth();
  std::vector<int> give(static_cast<size_t>(grid.GetColumnCount()), 0);
  int available = 0;
  for (int c = 0; c < grid.GetColumnCount(); ++c) {
    if (!IsShownColumn(grid, c)) continue;
    const int width = grid.GetColumnWidth(c);
    bool labels = false;
    const int wrapped = ColumnWrappedWidth(grid, c, labels);
    give[static_cast<size_t>(c)] = c == stretch || !labels ? 0 : std::max(0, width - wrapped);
    available += give[static_cast<size_t>(c)];
    if (give[static_cast<size_t>(c)] == 0) deficit += std::max(0, wrapped - width);
  }
  // A grid that would scroll sideways anyway keeps its labels on one line.
  if (deficit <= 0 || available < deficit) return false;
  // Each in proportion to what it can give, so that no one column takes the whole loss.
  int left = deficit;
  for (int c = 0; c < grid.GetColumnCount(); ++c) {
    const int can = give[static_cast<size_t>(c)];
    if (can == 0) continue;
    const int taken = std::min(
        {left, can,
         static_cast<int>((static_cast<long long>(deficit) * can + available - 1) / available)});
    grid.SetColumnWidth(c, grid.GetColumnWidth(c) - taken);
    left -= taken;
  }
  return true;
}

void GridFitToClient(CSpreadSheetZOLT& grid, bool fillClient) {
  // A wrapped text asks its column only for its widest word, so the columns may settle narrower.
  for (int pass = 0; pass < 4; ++pass) {
    if (fillClient) GridFillClientWidth(grid);
    GridFitColumnsToText(grid);
    // The labels wrap before the room they gave up is handed on, or they would take it back.
    const bool narrowed = GridNarrowLabelColumns(grid);
    const bool wrapped = GridWrapCutTexts(grid);
    if (narrowed) GridFitColumnsToText(grid);
    if (!narrowed && !wrapped) return;
  }
}

GridColumnFit GridFitOf(const CSpreadSheetZOLT& grid) {
  GridColumnFit fit;
  fit.clientWidth = grid.GetClientWidth();
  fit.clientHeight = grid.GetClientHeight();
  for (int c = 0; c < grid.GetColumnCount(); ++c) fit.widths.push_back(grid.GetColumnWidth(c));
  return fit;
}

bool GridKeepFit(CSpreadSheetZOLT& grid, const GridColumnFit& last) {
  if (last.clientWidth <= 0 || last.clientWidth != grid.GetClientWidth() ||
      last.clientHeight != grid.GetClientHeight() ||
      static_cast<int>(last.widths.size()) != grid.GetColumnCount())
    return false;
  for (int c = 0; c < grid.GetColumnCount(); ++c)
    if ((grid.GetColumnWidth(c) > 0) != (last.widths[static_cast<size_t>(c)] > 0)) return false;
  for (int c = 0; c < grid.GetColumnCount(); ++c)
    grid.SetColumnWidth(c, last.widths[static_cast<size_t>(c)]);
  GridWrapCutTexts(grid);
  return true;
}
