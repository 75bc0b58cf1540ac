#include "tools/report_program/xlsx_sheet_layout.h"

#include <algorithm>
#include <cmath>

#include "tools/report_program/report_script.h"

namespace report_program::xlsx {

namespace {

// A header or footer text: '&' starts a code there, and the field has a length limit.
std::string HeaderText(const std::string& text) {
  std::string out;
  for (const char c : text) out += c == '&' ? std::string("&&") : std::string(1, c);
  return out;
}

std::string FirstBytes(const std::string& text, std::size_t count) {
  if (text.size() <= count) return text;
  std::size_t end = count;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return text.substr(0, end);
}

// The width a column of so many characters prints at in the reader that draws it widest (px).
// The file stores the width with its padding, in whole pixels of the rounded digit; the reader
// that does not round draws that stored width at its own digit.
double ColumnPixels(double characters) {
  const double pixels = std::round(characters * kDigitWidth) + kColumnPadding;
  return std::max(pixels, pixels / kDigitWidth * kUnroundedDigitWidth);
}

// The scale a reader fits a width to a printable width at: a whole percentage, at most 100.
double FittedScale(double printable, double width) {
  if (width <= printable) return 1;
  return std::floor(100 * printable / width + 1e-9) / 100;
}

// The printed width (px) of a sheet's columns with a table's widths added from column A.
double SheetPixelsWith(const Sheet& s, const std::vector<double>& table) {
  double pixels = 0;
  const std::size_t columns = std::max<std::size_t>(s.tableColumns, table.size());
  for (std::size_t c = 0; c < columns; ++c) {
    double w = c < s.tableColumns ? ColumnWidth(s, static_cast<lxw_col_t>(c)) : 0;
    if (c < table.size()) w = std::max(w, table[c]);
    pixels += ColumnPixels(std::clamp(w, kMinColumnWidth, kMaxColumnWidth));
  }
  return pixels;
}

// Whether a table's columns after the first, cut evenly into so many parts each led by the
// first, print one page wide at 8 pt with the sheet's columns.
bool PartsFit(const Sheet& s, const std::vector<double>& widths, std::size_t parts) {
  // The parts share the sheet's columns: each widens them for the next.
  std::vector<double> shared;
  for (std::size_t p = 0, from = 1; p < parts; ++p) {
    const std::size_t end = PartEnd(from, widths.size(), parts - p);
    std::vector<double> part{widths[0]};
    for (std::size_t c = from; c < end; ++c) part.push_back(widths[c]);
    if (shared.size() < part.size()) shared.resize(part.size(), 0);
    for (std::size_t c = 0; c < part.size(); ++c) shared[c] = std::max(shared[c], part[c]);
    if (SheetPixelsWith(s, shared) > kWidestFitted) return false;
    from = end;
  }
  return true;
}

// Where the printed pages of a sheet begin, page by page at the rows' heights: before a row
// that would not fit, or before the first row of a group kept together that it belongs to
// and that a page holds, so that no heading ends a page and no table's last row stands alone.
std::vector<lxw_row_t> PageBreaks(const Sheet& s, const std::map<lxw_row_t, double>& heights,
                                  double pageHeight) {
  const double room = pageHeight * kPageFill;  // px
  std::vector<double> top(s.nextRow + 1, 0);   // px above each row
  for (lxw_row_t r = 0; r < s.nextRow; ++r) {
    const auto it = heights.find(r);
    top[r + 1] = top[r] + (it == heights.end() ? kDefaultRowPoints : it->second) * kScreenDpi / 72;
  }
  std::vector<lxw_row_t> breaks;
  lxw_row_t pageStart = 0;
  for (lxw_row_t r = 0; r < s.nextRow; ++r) {
    if (top[r + 1] - top[pageStart] <= room || r == pageStart) continue;
    lxw_row_t at = r;
    for (const KeptRows& k : s.kept) {
      if (k.first <= r && r <= k.last && k.first > pageStart && k.first < at &&
          top[std::min<lxw_row_t>(k.last + 1, s.nextRow)] - top[k.first] <= room)
        at = k.first;
    }
    if (breaks.size() >= LXW_BREAKS_MAX) break;
    breaks.push_back(at);
    pageStart = at;
  }
  return breaks;
}

}  // namespace

double ColumnWidthFor(double points, bool indented) {
  return (points * kTextSlack * kScreenDpi / 72 + kColumnPadding +
          (indented ? kCellIndent * kIndentPixels : 0)) /
         kDigitWidth;
}

double ColumnPoints(double characters) {
  return (characters * kDigitWidth - kColumnPadding - kCellIndent * kIndentPixels) * 72 /
         kScreenDpi / kTextSlack;
}

double ColumnWidth(const Sheet& s, lxw_col_t col) {
  const auto it = s.widths.find(col);
  return it == s.widths.end() ? kMinColumnWidth : it->second;
}

std::vector<double> TableWidths(const Rows& rows, bool headerFirst) {
  std::vector<double> widths;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    if (widths.size() < rows[r].size()) widths.resize(rows[r].size(), 0);
    for (std::size_t c = 0; c < rows[r].size(); ++c) {
      const std::string& text = rows[r][c];
      double value = 0;
      const bool header = headerFirst && r == 0;
      const bool number = !header && ReadsAsNumber(text, value);
      const double points = header ? WidestWordPoints(text, kCellPoints, true, kFace)
                                   : WidestLinePoints(text, kCellPoints, false, kFace);
      widths[c] = std::max(widths[c], ColumnWidthFor(points, !number));
    }
  }
  return widths;
}

std::size_t FewestParts(const Sheet& s, const std::vector<double>& widths) {
  for (std::size_t parts = 1; parts < std::max<std::size_t>(widths.size(), 2); ++parts)
    if (PartsFit(s, widths, parts)) return parts;
  return 0;
}

std::size_t PartEnd(std::size_t from, std::size_t columns, std::size_t partsLeft) {
  const std::size_t left = columns - from;
  return from + (left + partsLeft - 1) / partsLeft;
}

std::map<lxw_row_t, double> RowHeights(const Sheet& s) {
  std::map<lxw_row_t, double> heights;
  for (const WrappedCell& c : s.wrapped) {
    const int lines =
        WrappedLineCount(c.text, ColumnPoints(ColumnWidth(s, c.col)), kCellPoints, c.bold, kFace);
    if (lines > 1) heights[c.row] = std::clamp(lines * kLineHeight, heights[c.row], kMaxRowHeight);
  }
  return heights;
}

void ApplyPage(Sheet& s, const std::map<lxw_row_t, double>& heights) {
  double width = 0;  // px
  for (lxw_col_t c = 0; c < s.tableColumns; ++c) width += ColumnPixels(ColumnWidth(s, c));
  for (const double w : s.pictureWidths) width = std::max(width, w);
  const bool landscape =
      s.landscape || width > (kLetterShort - s.margins[2] - s.margins[3]) * kScreenDpi;
  double printable =
      ((landscape ? kLetterLong : kLetterShort) - s.margins[2] - s.margins[3]) * kScreenDpi;
  // Narrower side margins before smaller text.
  if (landscape && FittedScale(printable, width) < 1) {
    s.margins[2] = std::min(s.margins[2], kNarrowSideMargin);
    s.margins[3] = std::min(s.margins[3], kNarrowSideMargin);
    printable = (kLetterLong - s.margins[2] - s.margins[3]) * kScreenDpi;
  }
  const bool fitted = FittedScale(printable, width) >= kSmallestScale;
  s.scale = fitted ? FittedScale(printable, width) : kSmallestScale;
  const double printableHeight =
      ((landscape ? kLetterShort : kLetterLong) - s.margins[0] - s.margins[1]) * kScreenDpi;
  std::vector<lxw_row_t> breaks = PageBreaks(s, heights, printableHeight / s.scale);
  worksheet_set_paper(s.sheet, kPaperLetter);
  if (landscape) {
    worksheet_set_landscape(s.sheet);
  } else {
    worksheet_set_portrait(s.sheet);
  }
  worksheet_set_margins(s.sheet, s.margins[2], s.margins[3], s.margins[0], s.margins[1]);
  // One page wide, as many tall as it takes: the reader keeps the breaks while it fits the width.
  if (fitted) {
    worksheet_fit_to_pages(s.sheet, 1, 0);
  } else {
    worksheet_set_print_scale(s.sheet, static_cast<uint16_t>(std::lround(100 * kSmallestScale)));
    // Across pages: every page names its rows.
    worksheet_repeat_columns(s.sheet, 0, 0);
  }
  // The report and its parts on every page, and the page among all of them.
  std::string parts;
  for (const std::string& p : s.parts) parts += (parts.empty() ? "" : ", ") + p;
  std::string header = "&L" + HeaderText(s.title);
  if (!parts.empty()) header += "&R" + HeaderText(parts);
  worksheet_set_header(s.sheet, FirstBytes(header, kMaxHeaderFooter).c_str());
  worksheet_set_footer(s.sheet, "&CPage &P of &N");
  if (!breaks.empty()) {
    breaks.push_back(0);
    worksheet_set_h_pagebreaks(s.sheet, breaks.data());
  }
}

}  // namespace report_program::xlsx
