// The plain cell's behaviour: the item data as its value, the grid's line editor, and its
// text's extent.
#include "ui/grid/grid_cell.h"

#include <algorithm>
#include <cmath>
#include <climits>

#include "platform/desktop/text_metrics.h"
#include "ui/grid/spreadsheet.h"

std::vector<std::string> SplitCellLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (;;) {
    const size_t end = text.find('\n', start);
    std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    if (end == std::string::npos) return lines;
    start = end + 1;
  }
}

void CGridCellBase::SetData(std::optional<double> value) {
  if (!value || std::isnan(*value)) {
    m_itemData = 0;
    return;
  }
  m_itemData = static_cast<long>(std::clamp(*value, static_cast<double>(LONG_MIN) / 2,
                                            static_cast<double>(LONG_MAX) / 2));
}

std::optional<double> CGridCellBase::GetData() const { return static_cast<double>(m_itemData); }

void CGridCellBase::CopyAttributes(const CGridCellBase& other) {
  m_text = other.m_text;
  m_image = other.m_image;
  m_itemData = other.m_itemData;
  m_state = other.m_state;
  m_format = other.m_format;
  m_backColor = other.m_backColor;
  m_textColor = other.m_textColor;
  m_fontWeight = other.m_fontWeight;
}

bool CGridCellBase::OnClickDown(CSpreadSheetZOLT&, GridPoint, int, int) { return false; }

void CGridCellBase::OnDblClick(CSpreadSheetZOLT&, GridPoint, int, int) {}

bool CGridCellBase::Edit(CSpreadSheetZOLT& grid, int row, int col, int startKey) {
  grid.OpenLineEditor(row, col, startKey);
  return true;
}

GridRect CGridCellBase::GetTextRect(const CSpreadSheetZOLT& grid, const GridRect& cellRect) const {
  GridRect r{cellRect.left + kGridCellMargin, cellRect.top, cellRect.right - kGridCellMargin,
             cellRect.bottom};
  if (m_image >= 0 && grid.GetImageWidth() > 0) r.left += grid.GetImageWidth() + kGridCellMargin;
  if (r.right < r.left) r.right = r.left;
  return r;
}

void CGridCellBase::GetCellExtent(const CSpreadSheetZOLT& grid, int& width, int& height) const {
  const TextMetricsService& metrics = grid.GetTextMetrics();
  const std::vector<std::string> lines = SplitCellLines(m_text);
  int widest = 0;
  for (const std::string& line : lines) widest = std::max(widest, metrics.TextWidth(line, m_fontWeight));
  width = widest + 2 * kGridCellMargin;
  height = static_cast<int>(lines.size()) * metrics.LineHeight(m_fontWeight) + 2 * kGridCellMargin;
  if (m_image >= 0 && grid.GetImageWidth() > 0) {
    width += grid.GetImageWidth() + kGridCellMargin;
    height = std::max(height, grid.GetImageHeight() + 2 * kGridCellMargin);
  }
}
