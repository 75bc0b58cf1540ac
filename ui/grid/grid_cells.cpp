// The cells in the grid: the plain cell's line editor and text extent, the typed cells' presses
// that push an in-place button or open the option list, and the normalising of integer, number
// and drop-down texts.
#include "ui/grid/grid_cells.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "foundation/text/card_format.h"
#include "platform/desktop/text_metrics.h"
#include "ui/grid/spreadsheet.h"
#include "ui/number_text.h"

namespace {

constexpr int kButtonPressInset = 4;  // px from either side of a button cell
constexpr int kCheckBoxSide = 14;     // px
constexpr int kCheckCaptionGap = 4;   // px between the square and its caption

// Reads the longest number at the start and ignores what follows, so "12abc" gives 12; value is
// left alone when there is none.
bool ReadDouble(const std::string& text, double& value) {
  ScopedCNumericLocale c;
  return std::sscanf(text.c_str(), "%lf", &value) == 1;
}

bool ReadFloat(const std::string& text, float& value) {
  ScopedCNumericLocale c;
  return std::sscanf(text.c_str(), "%f", &value) == 1;
}

// Stops at a decimal point: "3.7" gives 3.
bool ReadInt(const std::string& text, int& value) {
  ScopedCNumericLocale c;
  return std::sscanf(text.c_str(), "%d", &value) == 1;
}

// The point is allowed for integer cells too, so "2.5" can be typed there and is cut to "2" when
// set; only the exponent letters depend on the flag.
bool IsNumberCharacter(char32_t c, bool exponent) {
  return (c >= U'0' && c <= U'9') || c == U'+' || c == U'-' || c == U'.' || c == U' ' ||
         (exponent && (c == U'e' || c == U'E'));
}

// Blank, or only number characters and a number read from them.
bool IsNumberText(const std::string& text, bool exponent) {
  // Blank text is accepted because it means an empty cell.
  if (text.find_first_not_of(' ') == std::string::npos) return true;
  // Checking characters first keeps out forms that strtod would take, such as "inf", "nan" or
  // "0x10".
  for (const char c : text)
    if (!IsNumberCharacter(static_cast<unsigned char>(c), exponent)) return false;
  // The whole text must be the number: "1.2.3" or "5-" is no input, though a scan reads a number from it.
  ScopedCNumericLocale c;
  char* end = nullptr;
  std::strtod(text.c_str(), &end);
  // Nothing was read, as with "+-".
  if (end == text.c_str()) return false;
  return std::string_view(end).find_first_not_of(' ') == std::string_view::npos;
}

GridRect CellRectOf(const CSpreadSheetZOLT& grid, int row, int col) {
  GridRect rect;
  grid.GetCellRect(row, col, rect);
  return rect;
}

}  // namespace

bool CGridCellBase::Edit(CSpreadSheetZOLT& grid, int row, int col, int startKey) {
  grid.OpenLineEditor(row, col, startKey);
  return true;
}

GridRect CGridCellBase::GetTextRect(const CSpreadSheetZOLT& grid, const GridRect& cellRect) const {
  GridRect r{cellRect.left + kGridCellMargin, cellRect.top, cellRect.right - kGridCellMargin,
             cellRect.bottom};
  if (m_image >= 0 && grid.GetImageWidth() > 0) r.left += grid.GetImageWidth() + kGridCellMargin;
  // A cell narrower than its margins and image gets an empty text area, not one of negative width.
  if (r.right < r.left) r.right = r.left;
  return r;
}

void CGridCellBase::GetCellExtent(const CSpreadSheetZOLT& grid, int& width, int& height) const {
  const TextMetricsService& metrics = grid.GetTextMetrics();
  const std::vector<std::string> lines = SplitCellLines(m_text);
  int widest = 0;
  for (const std::string& line : lines)
    widest = std::max(widest, metrics.TextWidth(line, m_fontWeight));
  width = widest + 2 * kGridCellMargin;
  // An empty text still counts as one line, so an empty cell keeps the height of a line.
  height = static_cast<int>(lines.size()) * metrics.LineHeight(m_fontWeight) + 2 * kGridCellMargin;
  if (m_image >= 0 && grid.GetImageWidth() > 0) {
    // The same image width and margin that GetTextRect takes off; the two must agree or an
    // auto-sized text would not fit.
    width += grid.GetImageWidth() + kGridCellMargin;
    height = std::max(height, grid.GetImageHeight() + 2 * kGridCellMargin);
  }
}

GridRect CheckBoxSquare(const GridRect& cell) {
  // One pixel stays free on each side. A 40 by 20 cell gives a square of 14, a 40 by 10 cell one
  // of 8, and a cell 1 high gives 0.
  const int side = std::max(0, std::min({kCheckBoxSide, cell.Width() - 2, cell.Height() - 2}));
  return GridRect{cell.left + 1, cell.top + 1, cell.left + 1 + side, cell.top + 1 + side};
}

GridRect CGridCellCheckbox::GetTextRect(const CSpreadSheetZOLT&, const GridRect& cellRect) const {
  const GridRect square = CheckBoxSquare(cellRect);
  GridRect r{square.right + kCheckCaptionGap, cellRect.top, cellRect.right - kGridCellMargin,
             cellRect.bottom};
  if (r.right < r.left) r.right = r.left;
  return r;
}

void CGridCellCheckbox::GetCellExtent(const CSpreadSheetZOLT& grid, int& width, int& height) const {
  CGridCellBase::GetCellExtent(grid, width, height);
  // The text starts 1 + 14 + 4 = 19 pixels in, in place of the left margin the base has already
  // counted.
  width += 1 + kCheckBoxSide + kCheckCaptionGap - kGridCellMargin;
  height = std::max(height, kCheckBoxSide + 2);
}

GridRect ComboArrowRect(const GridRect& cell) {
  if (cell.Width() <= 0 || cell.Height() <= 0)
    return GridRect{cell.right, cell.top, cell.right, cell.top};
  // Leaves at least one pixel of the cell to the left of the arrow, however narrow the column.
  const int width = std::min(kGridScrollBarWidth, cell.Width() - 1);
  const int height = std::min(kGridScrollBarHeight, cell.Height() - 1);
  return GridRect{cell.right - width, cell.top, cell.right, cell.top + height};
}

bool ButtonFrameFits(const GridRect& cell) {
  return cell.Width() > 2 * kGridEdgeWidth + 8 && cell.Height() > 2 * kGridEdgeHeight;
}

// ---- button and check box ----

bool CGridCellButton::OnClickDown(CSpreadSheetZOLT& grid, GridPoint at, int row, int col) {
  if (IsDisabled()) return false;
  const GridRect rect = CellRectOf(grid, row, col);
  // Only the horizontal position counts: in a cell 60 wide, x from 5 to 55 presses the button.
  // Elsewhere the result is false and the press is left to the caller.
  if (!(at.x > kButtonPressInset && at.x < rect.Width() - kButtonPressInset)) return false;
  grid.PressInPlaceButton(PressedButton{CellId{row, col}, rect, false, false});
  return true;
}

bool CGridCellCheckbox::OnClickDown(CSpreadSheetZOLT& grid, GridPoint at, int row, int col) {
  if (IsDisabled()) return false;
  const GridRect rect = CellRectOf(grid, row, col);
  const GridRect square = CheckBoxSquare(rect);
  const int side = square.Width();
  // The point is relative to the cell while the square starts one pixel inside it, so a side of 14
  // covers 1 to 14. With a side of 0 no point matches.
  if (!(at.x >= 1 && at.x <= side && at.y >= 1 && at.y <= side)) return false;
  grid.PressInPlaceButton(PressedButton{CellId{row, col}, square, true, IsChecked()});
  return true;
}

// ---- drop-down list ----

void CGridCellCombo::SetText(const std::string& text) {
  // A text that is not among the options is ignored and the old one stays; the empty text is
  // accepted and means no choice. The options must therefore be set before the text.
  if (!text.empty() && std::find(m_options.begin(), m_options.end(), text) == m_options.end())
    return;
  CGridCellBase::SetText(text);
}

void CGridCellCombo::SetData(std::optional<double> index) {
  const double i = index ? *index : -1.0;
  // GetData answers -1 when nothing is chosen, so taking that as "clear" lets a value read from
  // one cell be set on another.
  if (i == -1.0) {
    SetText("");
  } else if (i >= 0.0 && i < static_cast<double>(m_options.size()) && i == std::floor(i)) {
    SetText(m_options[static_cast<size_t>(i)]);
  }
}

// With duplicate options the first match counts, so choosing the second of two equal texts reads
// back as the first.
int CGridCellCombo::GetOptionIndex() const {
  const auto it = std::find(m_options.begin(), m_options.end(), GetText());
  return it == m_options.end() ? -1 : static_cast<int>(it - m_options.begin());
}

std::optional<double> CGridCellCombo::GetData() const { return GetOptionIndex(); }

bool CGridCellCombo::OnClickDown(CSpreadSheetZOLT& grid, GridPoint at, int row, int col) {
  const GridRect rect = CellRectOf(grid, row, col);
  const GridRect arrow = ComboArrowRect(rect);
  if (grid.IsCellEditable(row, col) && m_arrowShown && at.x > rect.Width() - arrow.Width() &&
      at.y < arrow.Height()) {
    // Must be set before Edit, which refuses a mouse start without it. It stays set until a press
    // that fails this test or a double click clears it.
    m_openedFromArrow = true;
    Edit(grid, row, col, kKeyMouse);
    return true;
  }
  m_openedFromArrow = false;
  return false;
}

void CGridCellCombo::OnDblClick(CSpreadSheetZOLT& grid, GridPoint, int row, int col) {
  if (!grid.IsCellEditable(row, col)) return;
  // Lets a double click anywhere in the cell pass the mouse check in Edit, for this one call.
  m_openedFromArrow = true;
  Edit(grid, row, col, kKeyMouse);
  m_openedFromArrow = false;
}

bool CGridCellCombo::Edit(CSpreadSheetZOLT& grid, int row, int col, int startKey) {
  // Keys and typed characters open the list whatever the flag says.
  if (startKey == kKeyMouse && !m_openedFromArrow) return false;  // a plain click opens nothing
  grid.OpenListEditor(row, col, startKey, m_options);
  return true;
}

GridRect CGridCellCombo::GetTextRect(const CSpreadSheetZOLT& grid, const GridRect& cellRect) const {
  GridRect r = CGridCellBase::GetTextRect(grid, cellRect);
  // Keeps the text clear of the arrow; the lower limit stops the width from going negative in a
  // narrow cell.
  r.right = std::max(r.left, r.right - ComboArrowRect(cellRect).Width());
  return r;
}

void CGridCellCombo::GetCellExtent(const CSpreadSheetZOLT& grid, int& width, int& height) const {
  CGridCellBase::GetCellExtent(grid, width, height);
  width += kGridScrollBarWidth;
}

// ---- integer ----

void CGridCellIntCtrl::SetText(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) {
    CGridCellBase::SetText("");
    return;
  }
  const std::string rest = text.substr(first);
  // Read as a double first to test the range, since scanning a number too large for an int is
  // undefined. "3000000000" is stored as "2147483647".
  double number = 0.0;
  if (!ReadDouble(rest, number)) number = 0.0;
  if (number > INT_MAX) {
    CGridCellBase::SetText(CardFormat("%d", INT_MAX));
  } else if (number < INT_MIN) {
    CGridCellBase::SetText(CardFormat("%d", INT_MIN));
  } else {
    int value = 0;
    // Text with no integer at its start, such as "abc", leaves the old text in place.
    if (ReadInt(rest, value)) CGridCellBase::SetText(CardFormat("%d", value));
  }
}

bool CGridCellIntCtrl::AcceptsCharacter(char32_t character) const {
  return IsNumberCharacter(character, false);
}

bool CGridCellIntCtrl::AcceptsText(const std::string& text) const {
  return IsNumberText(text, false);
}

void CGridCellIntCtrl::SetData(std::optional<double> value) {
  // NaN would pass through the clamp below and has no integer form, so it empties the cell like a
  // missing value.
  if (!value || std::isnan(*value)) {
    SetText("");
    return;
  }
  // Clamped before the conversion because an out-of-range double cannot be turned into an int; the
  // fraction is cut, so 2.9 is stored as 2.
  const int v = static_cast<int>(
      std::clamp(*value, static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)));
  SetText(CardFormat("%d", v));
}

std::optional<double> CGridCellIntCtrl::GetData() const {
  int value = 0;
  if (GetText().empty() || !ReadInt(GetText(), value)) return std::nullopt;
  return value;
}

// ---- number ----

void CGridCellFltCtrl::SetText(const std::string& text) {
  // The text is read at the cell's own precision and handed to SetData, which writes it back in
  // the cell's format. Unlike the integer cell, text without a number empties this one.
  if (m_single) {
    float value = 0.0f;
    if (text.empty() || !ReadFloat(text, value)) {
      CGridCellBase::SetText("");
      return;
    }
    SetData(value);
  } else {
    double value = 0.0;
    if (text.empty() || !ReadDouble(text, value)) {
      CGridCellBase::SetText("");
      return;
    }
    SetData(value);
  }
}

bool CGridCellFltCtrl::AcceptsCharacter(char32_t character) const {
  return IsNumberCharacter(character, true);
}

bool CGridCellFltCtrl::AcceptsText(const std::string& text) const {
  return IsNumberText(text, true);
}

void CGridCellFltCtrl::SetData(std::optional<double> value) {
  if (!value) {
    CGridCellBase::SetText("");
    return;
  }
  // A maximum of 0 or more takes the place of the fixed precision: with a maximum of 3 and a
  // precision of 2, the 3 is passed on and flagged as a limit.
  const bool hasMaximum = m_maxDecimals >= 0;
  unsigned flags = m_single ? kNumberSinglePrecision : 0u;
  if (hasMaximum) flags |= kNumberPrecisionIsMaximum;
  // Narrowing to float and back gives the value a 4-byte float really holds, so the text matches
  // what single-precision storage would return.
  const double shown = m_single ? static_cast<double>(static_cast<float>(*value)) : *value;
  CGridCellBase::SetText(NumberToText(shown, hasMaximum ? m_maxDecimals : m_precision,
                                      m_single ? kNumberWidthSingle : kNumberWidthDouble, flags));
}

// The text is the only store of the value, so digits dropped when it was formatted do not come
// back.
std::optional<double> CGridCellFltCtrl::GetData() const {
  if (GetText().empty()) return std::nullopt;
  if (m_single) {
    float value = 0.0f;
    if (!ReadFloat(GetText(), value)) return std::nullopt;
    return static_cast<double>(value);
  }
  double value = 0.0;
  if (!ReadDouble(GetText(), value)) return std::nullopt;
  return value;
}
