// The Excel workbook: one worksheet per level-0 heading, content down column A, blocks at
// their cells, tables and pictures at the next free row.

#include <xlsxwriter.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <map>
#include <stdexcept>

#include "tools/report_program/document_builder.h"
#include "tools/report_program/report_documents.h"
#include "tools/report_program/text_metrics.h"

namespace report_program {

namespace {

constexpr std::size_t kMaxSheetName = 31;    // code points
constexpr std::size_t kMaxCellText = 32767;  // bytes libxlsxwriter takes in one cell
constexpr double kScreenDpi = 96;            // px per inch of the sheet's sizes
constexpr double kDefaultRowHeight = 20;     // px
constexpr double kLineHeight = 15;           // pt: a row per line of the default font
constexpr double kMaxRowHeight = 409;        // pt: the highest row a sheet holds
constexpr double kMinColumnWidth = 8.43;     // characters
constexpr double kMaxColumnWidth = 60;       // characters
constexpr uint8_t kPaperLetter = 1;
constexpr double kLetterShort = 8.5;  // in
constexpr double kLetterLong = 11;    // in
// No printed text below this size: a sheet is fitted to one page wide only while its 11 pt
// text keeps it, and is printed at the scale that keeps it otherwise (across pages).
constexpr double kSmallestPrintedPoints = 8;
constexpr std::size_t kMaxHeaderFooter = 255;  // bytes a header or footer holds
constexpr double kNarrowSideMargin = 0.5;  // in: a sheet too wide for its margins prints with these

// Text cells stand one indent in from the left, so a right-aligned number never touches the
// text beside it; a text column is that much wider.
constexpr uint8_t kCellIndent = 1;
constexpr double kIndentPixels = 9;  // px per indent of the default font
// Column widths are counted in the default font's digit width, 7 px for Calibri 11 pt; a
// column shows 5 px more than its characters for its cell padding.
constexpr double kCellPoints = 11;
constexpr double kDigitWidth = 7;      // px
constexpr double kColumnPadding = 5;   // px
constexpr double kTextSlack = 1.04;    // measured text widened for rounding and kerning
constexpr lxw_row_t kCaptionRows = 3;  // heading rows above a picture kept on its page
const char* const kFirstSheet = "Report";
// The widest content that prints one landscape page wide at the narrow margins and 8 pt (px).
constexpr double kWidestFitted =
    (kLetterLong - 2 * kNarrowSideMargin) * kScreenDpi * kCellPoints / kSmallestPrintedPoints;

// The first count code points of a UTF-8 text.
std::string FirstCodePoints(const std::string& text, std::size_t count) {
  std::size_t i = 0;
  for (std::size_t seen = 0; i < text.size(); ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && seen++ == count) break;
  }
  return text.substr(0, i);
}

// Cut at a character boundary so the cell stays valid UTF-8.
std::string CellText(const std::string& text) {
  if (text.size() <= kMaxCellText) return text;
  std::size_t end = kMaxCellText;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return text.substr(0, end);
}

std::string AsciiLower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

// Decimals shown by a number text in fixed notation, or -1 (exponent form: General).
int FixedDecimals(const std::string& text) {
  if (text.find_first_of("eE") != std::string::npos) return -1;
  const std::size_t point = text.find('.');
  return point == std::string::npos ? 0 : static_cast<int>(text.size() - point - 1);
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = text.find('\n', start);
    lines.push_back(text.substr(start, end == std::string::npos ? end : end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return lines;
}

// Characters of column width that show a text of the given width in points.
double ColumnWidthFor(double points, bool indented) {
  return (points * kTextSlack * kScreenDpi / 72 + kColumnPadding +
          (indented ? kCellIndent * kIndentPixels : 0)) /
         kDigitWidth;
}

// The width a column of so many characters shows, in points.
double ColumnPoints(double characters) {
  return (characters * kDigitWidth - kColumnPadding - kCellIndent * kIndentPixels) * 72 /
         kScreenDpi / kTextSlack;
}  // of an indented cell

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

double ColumnPixels(double characters) { return characters * kDigitWidth + kColumnPadding; }

struct WrappedCell {
  lxw_row_t row;
  lxw_col_t col;
  std::string text;
  bool bold;
};

struct SheetPicture {
  lxw_row_t blockStart;  // its caption's first row, or its own row
  lxw_row_t row;
  double width;  // px
};

struct Sheet {
  lxw_worksheet* sheet = nullptr;
  lxw_row_t nextRow = 0;               // the first row below everything written
  std::map<lxw_col_t, double> widths;  // characters, from table cells
  lxw_col_t tableColumns = 0;          // columns that tables and blocks reach
  std::vector<WrappedCell> wrapped;    // cells whose text may take more than one line
  std::vector<SheetPicture> pictures;
  bool inHeadings = false;     // the last rows written are headings
  lxw_row_t headingStart = 0;  // where those rows begin
  // Printed landscape when anything was written to it in landscape, with the margins of
  // that first landscape content; otherwise with those of its last content.
  bool landscape = false;
  double margins[4] = {1.00, 1.00, 1.25, 1.25};  // in: top, bottom, left, right
  std::string name;
  std::string title;               // the level-0 heading that began it
  std::vector<std::string> parts;  // its level-1 headings, for the printed header
  std::string tableKind;           // a table's own sheet: its first header cell and columns
  long cellsLeftOut = 0;           // past the last row or column
  long picturesLeftOut = 0;        // likewise
};

class WorkbookBuilder : public DocumentBuilder {
 public:
  WorkbookBuilder(lxw_workbook* book, std::vector<std::string>& warnings)
      : DocumentBuilder(warnings), m_book(book) {
    m_bold = workbook_add_format(book);
    format_set_bold(m_bold);
    // A table header wraps between its words, so its column need only hold the widest word.
    m_header = workbook_add_format(book);
    format_set_bold(m_header);
    format_set_text_wrap(m_header);
    format_set_align(m_header, LXW_ALIGN_VERTICAL_TOP);
    format_set_indent(m_header, kCellIndent);
    // A header that is a number (a slice table's distances) stands over its column's numbers.
    m_numberHeader = workbook_add_format(book);
    format_set_bold(m_numberHeader);
    format_set_align(m_numberHeader, LXW_ALIGN_RIGHT);
    format_set_align(m_numberHeader, LXW_ALIGN_VERTICAL_TOP);
    m_wrap = workbook_add_format(book);
    format_set_text_wrap(m_wrap);
    format_set_indent(m_wrap, kCellIndent);
    m_text = workbook_add_format(book);
    format_set_align(m_text, LXW_ALIGN_LEFT);
    format_set_indent(m_text, kCellIndent);
  }

 private:
  void Heading(const std::string& text, int level) override {
    if (level <= 0) {
      NewSheet(text);
    } else {
      if (level == 1) Current().parts.push_back(text);
      m_lastHeading = text;
      Text(text, m_bold);
    }
  }

  void Paragraph(const std::string& text) override { Text(text, nullptr); }

  // The header (bold) above its rows at the next free row. A table too wide to print one page
  // wide at 8 pt goes on a sheet of its own under its heading, so the rest of its sheet keeps
  // its size on paper; its own sheet prints at the scale that keeps 8 pt.
  void Table(const std::vector<std::string>& header, Rows rows) override {
    if (!header.empty()) rows.insert(rows.begin(), header);
    if (rows.empty()) return;
    Sheet* home = &Current();
    if (TablePixels(rows, !header.empty()) > kWidestFitted) {
      NewSheet(m_lastHeading.empty() ? std::string("Table") : m_lastHeading);
      if (m_current != home) {
        Sheet& own = Current();
        // Printed under the report's title and part, as its home sheet is.
        own.title = home->title;
        if (!home->parts.empty()) own.parts = {home->parts.back()};
        if (!m_lastHeading.empty()) Text(m_lastHeading, m_bold);
        WriteRows(own, own.nextRow + 1, 0, rows, !header.empty());
        std::size_t columns = 0;
        for (const auto& r : rows) columns = std::max(columns, r.size());
        own.tableKind =
            (header.empty() ? std::string() : header.front()) + "\t" + std::to_string(columns);
        const std::string name = own.name;
        m_current = home;
        Text("The table is on the sheet \"" + name + "\".", nullptr);
        return;
      }
    }
    WriteRows(*home, home->nextRow, 0, rows, !header.empty());
  }

  // The printed width (px) of a table's columns as Cell sizes them.
  static double TablePixels(const Rows& rows, bool headerFirst) {
    std::vector<double> widths;
    for (std::size_t r = 0; r < rows.size(); ++r) {
      if (widths.size() < rows[r].size()) widths.resize(rows[r].size(), 0);
      for (std::size_t c = 0; c < rows[r].size(); ++c) {
        const std::string& text = rows[r][c];
        double value = 0;
        const bool header = headerFirst && r == 0;
        const bool number = !header && ReadsAsNumber(text, value);
        const double points = header ? WidestWordPoints(text, kCellPoints, true)
                                     : WidestLinePoints(text, kCellPoints, false);
        widths[c] = std::max(widths[c], ColumnWidthFor(points, !number));
      }
    }
    double pixels = 0;
    for (const double w : widths)
      pixels += ColumnPixels(std::clamp(w, kMinColumnWidth, kMaxColumnWidth));
    return pixels;
  }

  // At the 1-based cell, or at the next free row when none is given.
  void Block(Rows rows, int row, int column) override {
    Sheet& s = Current();
    if (row >= 1 && column >= 1) {
      WriteRows(s, static_cast<std::size_t>(row - 1), static_cast<std::size_t>(column - 1), rows,
                false);
    } else {
      WriteRows(s, s.nextRow, 0, rows, false);
    }
  }

  // At the next free row in column A; the scale makes it INCHES wide, since a sheet shows
  // a picture at its own resolution.
  void PlacePicture(ReportPicture picture, double inches, const std::string&) override {
    const double natural = picture.width * kScreenDpi / picture.dpi;  // px
    const double shown = inches > 0 ? inches * kScreenDpi : natural;
    lxw_image_options options{};
    options.x_scale = shown / natural;
    options.y_scale = options.x_scale;
    m_images.push_back(std::move(picture.png));
    const std::string& png = m_images.back();
    Sheet& s = Current();
    if (Placed(worksheet_insert_image_buffer_opt(s.sheet, s.nextRow, 0,
                                                 reinterpret_cast<const unsigned char*>(png.data()),
                                                 png.size(), &options)) == kPastTheSheet) {
      ++s.picturesLeftOut;
    }
    const double height = shown * picture.height / picture.width;
    // The headings right above it go to its printed page with it.
    const lxw_row_t start =
        s.inHeadings
            ? std::max(s.headingStart, s.nextRow >= kCaptionRows ? s.nextRow - kCaptionRows : 0)
            : s.nextRow;
    s.pictures.push_back({start, s.nextRow, shown});
    s.inHeadings = false;
    s.nextRow += static_cast<lxw_row_t>(std::ceil(height / kDefaultRowHeight)) + 1;
  }

  void Margins(const double (&margins)[4]) override {
    std::copy(std::begin(margins), std::end(margins), m_margins);
  }

  void TurnPage() override { m_landscape = !m_landscape; }

  void Finish() override {
    if (m_current == nullptr) NewSheet(kFirstSheet);  // a workbook needs one worksheet
    // Tables of one kind on sheets of their own (as the slice tables of both flows) print with
    // the same column widths.
    for (Sheet& s : m_sheets) {
      for (const Sheet& kin : m_sheets) {
        if (s.tableKind.empty() || kin.tableKind != s.tableKind) continue;
        for (const auto& [col, width] : kin.widths) s.widths[col] = std::max(s.widths[col], width);
      }
    }
    for (Sheet& s : m_sheets) {
      ReportLeftOut(s);
      for (auto& [col, width] : s.widths) {
        width = std::clamp(width, kMinColumnWidth, kMaxColumnWidth);
        worksheet_set_column(s.sheet, col, col, width, nullptr);
      }
      const std::map<lxw_row_t, double> heights = RowHeights(s);
      for (const auto& [row, height] : heights) worksheet_set_row(s.sheet, row, height, nullptr);
      ApplyPage(s);
    }
  }

  static double Width(const Sheet& s, lxw_col_t col) {
    const auto it = s.widths.find(col);
    return it == s.widths.end() ? kMinColumnWidth : it->second;
  }

  // A reader need not fit a row to its wrapped text: these rows are set as high as their most
  // lines (pt), counted at the widths measured here, which no reader's text exceeds.
  static std::map<lxw_row_t, double> RowHeights(const Sheet& s) {
    std::map<lxw_row_t, double> heights;
    for (const WrappedCell& c : s.wrapped) {
      const int lines =
          WrappedLineCount(c.text, ColumnPoints(Width(s, c.col)), kCellPoints, c.bold);
      if (lines > 1)
        heights[c.row] = std::clamp(lines * kLineHeight, heights[c.row], kMaxRowHeight);
    }
    return heights;
  }

  // Names take no []:*?/\ and no apostrophe at either end, hold 31 characters at most and
  // differ without regard to case.
  std::string SheetName(const std::string& heading) const {
    std::string name;
    for (const char c : heading) {
      name += std::string("[]:*?/\\").find(c) != std::string::npos || c == '\n' ? '-' : c;
    }
    if (name.empty()) name = "Sheet";
    if (name.front() == '\'') name.front() = '-';
    if (name.back() == '\'') name.back() = '-';
    name = FirstCodePoints(name, kMaxSheetName);
    const std::string base = name;
    for (int n = 2; Taken(name); ++n) {
      const std::string suffix = " (" + std::to_string(n) + ")";
      name = FirstCodePoints(base, kMaxSheetName - suffix.size()) + suffix;
    }
    return name;
  }

  bool Taken(const std::string& name) const {
    const std::string lower = AsciiLower(name);
    return std::any_of(m_names.begin(), m_names.end(),
                       [&lower](const std::string& n) { return AsciiLower(n) == lower; });
  }

  void NewSheet(const std::string& heading) {
    std::string name = SheetName(heading);
    Sheet s;
    s.sheet = workbook_add_worksheet(m_book, name.c_str());
    if (s.sheet == nullptr) {  // a name the library refuses: a numbered one instead
      Warn("no worksheet \"" + name + "\"");
      name = SheetName("Sheet" + std::to_string(m_sheets.size() + 1));
      s.sheet = workbook_add_worksheet(m_book, name.c_str());
      if (s.sheet == nullptr) return;
    }
    m_names.push_back(name);
    s.name = name;
    s.title = heading;
    m_sheets.push_back(std::move(s));
    m_current = &m_sheets.back();
  }

  // The sheet that receives content, with the page settings in force noted.
  Sheet& Current() {
    if (m_current == nullptr) NewSheet(kFirstSheet);
    if (m_current == nullptr) throw std::runtime_error("no worksheet could be added");
    Sheet& s = *m_current;
    if (!s.landscape) {
      s.landscape = m_landscape;
      std::copy(std::begin(m_margins), std::end(m_margins), s.margins);
    }
    return s;
  }

  // Landscape where the tables or pictures are wider than a portrait page, printed one page
  // wide; each picture, with the headings right above it, begins a printed page, so no page
  // break cuts it whatever row heights and scale the reader works out.
  static void ApplyPage(Sheet& s) {
    double width = 0;  // px
    for (lxw_col_t c = 0; c < s.tableColumns; ++c) width += ColumnPixels(Width(s, c));
    for (const SheetPicture& p : s.pictures) width = std::max(width, p.width);
    const bool landscape =
        s.landscape || width > (kLetterShort - s.margins[2] - s.margins[3]) * kScreenDpi;
    double printable =
        ((landscape ? kLetterLong : kLetterShort) - s.margins[2] - s.margins[3]) * kScreenDpi;
    // Narrower side margins before smaller text.
    if (landscape && printable / width * kCellPoints < kSmallestPrintedPoints) {
      s.margins[2] = std::min(s.margins[2], kNarrowSideMargin);
      s.margins[3] = std::min(s.margins[3], kNarrowSideMargin);
      printable = (kLetterLong - s.margins[2] - s.margins[3]) * kScreenDpi;
    }
    std::vector<lxw_row_t> breaks;
    for (const SheetPicture& p : s.pictures) {
      if (p.blockStart > 0 && (breaks.empty() || breaks.back() < p.blockStart) &&
          breaks.size() < LXW_BREAKS_MAX) {
        breaks.push_back(p.blockStart);
      }
    }
    worksheet_set_paper(s.sheet, kPaperLetter);
    if (landscape) {
      worksheet_set_landscape(s.sheet);
    } else {
      worksheet_set_portrait(s.sheet);
    }
    worksheet_set_margins(s.sheet, s.margins[2], s.margins[3], s.margins[0], s.margins[1]);
    // One page wide, as many tall as it takes: the reader keeps the breaks while it fits the width.
    if (width <= printable || printable / width * kCellPoints >= kSmallestPrintedPoints) {
      worksheet_fit_to_pages(s.sheet, 1, 0);
    } else {
      worksheet_set_print_scale(
          s.sheet, static_cast<uint16_t>(std::ceil(100 * kSmallestPrintedPoints / kCellPoints)));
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

  // What a cell or picture write came to: content past the sheet's end is counted for one
  // warning per sheet rather than one line each.
  enum Outcome { kWritten, kPastTheSheet, kFailed };
  Outcome Placed(lxw_error e) {
    if (e == LXW_NO_ERROR) return kWritten;
    if (e == LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE) return kPastTheSheet;
    Warn(lxw_strerror(e));
    return kFailed;
  }
  void PutCell(Sheet& s, lxw_error e) {
    if (Placed(e) == kPastTheSheet) ++s.cellsLeftOut;
  }

  void ReportLeftOut(const Sheet& s) {
    if (s.cellsLeftOut == 0 && s.picturesLeftOut == 0) return;
    std::string what;
    if (s.cellsLeftOut > 0)
      what = std::to_string(s.cellsLeftOut) + (s.cellsLeftOut == 1 ? " cell" : " cells");
    if (s.picturesLeftOut > 0) {
      if (!what.empty()) what += " and ";
      what +=
          std::to_string(s.picturesLeftOut) + (s.picturesLeftOut == 1 ? " picture" : " pictures");
    }
    WarnDocument("sheet \"" + s.name + "\": " + what +
                 " past its last row (1048576) or column (XFD) left out");
    MarkLeftOut();
  }

  // Paragraphs and headings down column A, one row per line; an empty one leaves a row.
  void Text(const std::string& text, lxw_format* format) {
    Sheet& s = Current();
    const bool heading = format == m_bold;
    if (heading && !s.inHeadings) s.headingStart = s.nextRow;
    s.inHeadings = heading;
    for (const std::string& line : Lines(text)) {
      if (!line.empty()) {
        PutCell(s, worksheet_write_string(s.sheet, s.nextRow, 0, CellText(line).c_str(), format));
      }
      ++s.nextRow;
    }
  }

  // A text that reads wholly as a number is a number cell. A header cell wraps between its
  // words, so its column needs its widest word; any other its widest line.
  void Cell(Sheet& s, lxw_row_t row, lxw_col_t col, const std::string& text, bool header) {
    if (text.empty()) return;
    double value = 0;
    const bool lines = text.find('\n') != std::string::npos;
    const bool number = !header && ReadsAsNumber(text, value);
    if (number) {
      PutCell(s,
              worksheet_write_number(s.sheet, row, col, value, NumberFormat(FixedDecimals(text))));
    } else {
      lxw_format* format = header  ? (ReadsAsNumber(text, value) ? m_numberHeader : m_header)
                           : lines ? m_wrap
                                   : m_text;
      PutCell(s, worksheet_write_string(s.sheet, row, col, CellText(text).c_str(), format));
      if (header || lines) s.wrapped.push_back({row, col, text, header});
    }
    const double points = header ? WidestWordPoints(text, kCellPoints, true)
                                 : WidestLinePoints(text, kCellPoints, false);
    double& width = s.widths[col];
    width = std::max(width, ColumnWidthFor(points, !number));
    s.tableColumns = std::max<lxw_col_t>(s.tableColumns, static_cast<lxw_col_t>(col + 1));
  }

  // Numbers keep the decimals their text shows.
  lxw_format* NumberFormat(int decimals) {
    lxw_format*& format = m_numberFormats[std::max(decimals, -1)];
    if (format == nullptr) {
      format = workbook_add_format(m_book);
      if (decimals >= 0)
        format_set_num_format(format,
                              decimals == 0 ? "0" : ("0." + std::string(decimals, '0')).c_str());
    }
    return format;
  }

  // Indices are checked before they are narrowed: a column past XFD must not wrap round
  // onto column A.
  void WriteRows(Sheet& s, std::size_t row, std::size_t col, const Rows& rows, bool boldFirst) {
    for (std::size_t r = 0; r < rows.size(); ++r) {
      for (std::size_t c = 0; c < rows[r].size(); ++c) {
        if (row + r >= LXW_ROW_MAX || col + c >= LXW_COL_MAX) {
          if (!rows[r][c].empty()) ++s.cellsLeftOut;
          continue;
        }
        Cell(s, static_cast<lxw_row_t>(row + r), static_cast<lxw_col_t>(col + c), rows[r][c],
             boldFirst && r == 0);
      }
    }
    const std::size_t below = std::min<std::size_t>(row + rows.size(), LXW_ROW_MAX);
    s.nextRow = std::max<lxw_row_t>(s.nextRow, static_cast<lxw_row_t>(below));
    s.inHeadings = false;
  }

  lxw_workbook* m_book;
  lxw_format* m_bold = nullptr;
  lxw_format* m_header = nullptr;
  lxw_format* m_wrap = nullptr;
  lxw_format* m_text = nullptr;
  lxw_format* m_numberHeader = nullptr;
  std::map<int, lxw_format*> m_numberFormats;
  std::deque<Sheet> m_sheets;
  std::vector<std::string> m_names;
  Sheet* m_current = nullptr;
  std::string m_lastHeading;         // of level 1 or more
  std::deque<std::string> m_images;  // kept until the workbook is closed
  bool m_landscape = false;
  double m_margins[4] = {1.00, 1.00, 1.25, 1.25};  // in: top, bottom, left, right
};

}  // namespace

bool WriteXlsx(const ReportScript& script, const std::string& path,
               std::vector<std::string>& warnings, std::string& error, DocumentGaps& gaps) {
  gaps = DocumentGaps();
  lxw_workbook_options options{};
  lxw_workbook* book = workbook_new_opt(path.c_str(), &options);
  if (book == nullptr) {
    error = "could not start the workbook";
    return false;
  }
  // The builder holds the picture bytes until the workbook is closed.
  WorkbookBuilder builder(book, warnings);
  try {
    builder.Run(script);
  } catch (const std::exception& ex) {
    workbook_close(book);
    error = ex.what();
    return false;
  }
  gaps.leftOut = builder.LeftOut();
  gaps.missingPictures = builder.MissingPictures();
  const lxw_error e = workbook_close(book);
  if (e != LXW_NO_ERROR) {
    error = std::string("could not write the workbook: ") + lxw_strerror(e);
    return false;
  }
  return true;
}

}  // namespace report_program
