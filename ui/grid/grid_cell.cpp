// The plain cell's behaviour: the item data as its value (its use of the grid is in
// grid_cells.cpp, beside the typed cells' own).
#include "ui/grid/grid_cell.h"

#include <algorithm>
#include <cmath>
#include <climits>

std::vector<std::string> SplitCellLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (;;) {
    const size_t end = text.find('\n', start);
    std::string line =
        text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    // The last line loses a closing CR too, even with no LF after it: "a\r\nb\r" gives "a" and
    // "b".
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    if (end == std::string::npos) return lines;
    start = end + 1;
  }
}

void CGridCellBase::SetData(std::optional<double> value) {
  // NaN must be caught here, since clamp lets it through and converting it to an integer is
  // undefined.
  if (!value || std::isnan(*value)) {
    m_itemData = 0;
    return;
  }
  // The fraction is cut toward zero, so -2.9 becomes -2. Halving the limits keeps the conversion
  // in range, because LONG_MAX itself may round up to a double that no long can hold.
  m_itemData = static_cast<long>(
      std::clamp(*value, static_cast<double>(LONG_MIN) / 2, static_cast<double>(LONG_MAX) / 2));
}

// Never empty: a cell set to no value reads back as 0.
std::optional<double> CGridCellBase::GetData() const { return static_cast<double>(m_itemData); }

void CGridCellBase::CopyAttributes(const CGridCellBase& other) {
  // Written directly, not through SetText, so a typed cell does not normalise or refuse the copied
  // text.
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
