// The Excel workbook: one worksheet per level-0 heading, content down column A, blocks at
// their cells, tables and pictures at the next free row.

#include <xlsxwriter.h>
#include <zip.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <map>
#include <stdexcept>

#include "tools/report_program/document_builder.h"
#include "tools/report_program/report_documents.h"
#include "tools/report_program/text_metrics.h"
#include "tools/report_program/xlsx_sheet_layout.h"

namespace report_program {

using namespace xlsx;

namespace {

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

class WorkbookBuilder : public DocumentBuilder {
 public:
  // scales: each sheet's printed scale as a first build of the same script found it, which
  // sizes its pictures; none, the smallest a sheet prints at.
  WorkbookBuilder(lxw_workbook* book, std::vector<std::string>& warnings,
                  std::vector<double> scales = {})
      : DocumentBuilder(warnings), m_book(book), m_scales(std::move(scales)) {
    m_bold = workbook_add_format(book);
    format_set_bold(m_bold);
    // A table header wraps between its words, so its column need only hold the widest word;
    // it stands on its column, whatever room its row has above it in a reader whose lines are
    // closer than the row's.
    m_header = workbook_add_format(book);
    format_set_bold(m_header);
    format_set_text_wrap(m_header);
    format_set_align(m_header, LXW_ALIGN_VERTICAL_BOTTOM);
    format_set_indent(m_header, kCellIndent);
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

  // The header (bold) above its rows at the next free row. A table that would make its sheet
  // too wide to print one page wide at 8 pt (its columns share the widths of the tables above
  // it) is cut into parts of as even a number of columns as fit, one below the other, each
  // leading with the table's first column (its row names). Where the sheet's columns would
  // take more than one part over those a sheet of its own needs, it goes to a sheet of its own
  // under its heading, cut likewise, and its sheet names where it went.
  void Table(const std::vector<std::string>& header, Rows rows) override {
    const bool headed = !header.empty();
    if (headed) rows.insert(rows.begin(), header);
    if (rows.empty()) return;
    Sheet* home = &Current();
    const std::vector<double> widths = TableWidths(rows, headed);
    const std::size_t here = FewestParts(*home, widths);
    const std::size_t alone = FewestParts(Sheet(), widths);
    if (here == 1 || (here > 0 && here <= alone + 1)) {
      WriteParts(*home, rows, headed, here);
      return;
    }
    NewSheet(m_lastHeading.empty() ? std::string("Table") : m_lastHeading);
    Sheet& own = Current();
    // Printed under the report's title and part, as its home sheet is.
    own.title = home->title;
    if (!home->parts.empty()) own.parts = {home->parts.back()};
    if (!m_lastHeading.empty()) Text(m_lastHeading, m_bold);
    ++own.nextRow;
    WriteParts(own, rows, headed, std::max<std::size_t>(alone, 1));
    const std::string name = own.name;
    m_current = home;
    Text("The table is on the sheet \"" + name + "\".", nullptr);
  }

  void WriteParts(Sheet& s, const Rows& rows, bool headed, std::size_t parts) {
    if (parts <= 1) {
      WriteRows(s, s.nextRow, 0, rows, headed);
      return;
    }
    std::size_t columns = 0;
    for (const auto& row : rows) columns = std::max(columns, row.size());
    for (std::size_t p = 0, from = 1; p < parts; ++p) {
      const std::size_t end = PartEnd(from, columns, parts - p);
      Rows part;
      for (const auto& row : rows) {
        std::vector<std::string> cells{row.empty() ? std::string() : row[0]};
        for (std::size_t c = from; c < end && c < row.size(); ++c) cells.push_back(row[c]);
        part.push_back(std::move(cells));
      }
      if (p > 0) ++s.nextRow;  // a free row between the parts
      WriteRows(s, s.nextRow, 0, part, headed);
      from = end;
    }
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

  // At the next free row in column A, INCHES wide on paper at the scale its sheet prints at
  // (it is drawn for its text to be read at that width), as far as a page holds it with its
  // caption; a sheet shows a picture at its own resolution. Placed by its size rather than
  // by the cells under it, whose widths readers draw differently, so it keeps its shape.
  void PlacePicture(ReportPicture picture, double inches, const std::string&) override {
    const double natural = picture.width * kScreenDpi / picture.dpi;  // px
    const double asked = inches > 0 ? inches * kScreenDpi : natural;
    const double tallest = (kLetterShort - 2 * kNarrowTopMargin) * kScreenDpi * kPageFill -
                           kCaptionRows * kDefaultRowPoints * kScreenDpi / 72;
    Sheet& s = Current();
    const double scale = s.index < m_scales.size() ? m_scales[s.index] : kSmallestScale;
    const double shown = std::min({asked / scale, tallest * picture.width / picture.height,
                                   (kLetterLong - 2 * kNarrowSideMargin) * kScreenDpi});
    lxw_image_options options{};
    options.x_scale = shown / natural;
    options.y_scale = options.x_scale;
    options.object_position = LXW_OBJECT_DONT_MOVE_DONT_SIZE;
    m_images.push_back(std::move(picture.png));
    const std::string& png = m_images.back();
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
    s.pictureWidths.push_back(shown);
    s.inHeadings = false;
    const auto rows = static_cast<lxw_row_t>(std::ceil(height / kDefaultRowHeight));
    s.kept.push_back({start, s.nextRow + rows - 1});
    s.nextRow += rows + 1;
  }

 public:
  // The printed scale of each sheet, once Finish has set them.
  std::vector<double> Scales() const {
    std::vector<double> scales;
    for (const Sheet& s : m_sheets) scales.push_back(s.scale);
    return scales;
  }

 private:
  void Margins(const double (&margins)[4]) override {
    std::copy(std::begin(margins), std::end(margins), m_margins);
  }

  void TurnPage() override { m_landscape = !m_landscape; }

  void Finish() override {
    if (m_current == nullptr) NewSheet(kFirstSheet);  // a workbook needs one worksheet
    for (Sheet& s : m_sheets) {
      ReportLeftOut(s);
      for (auto& [col, width] : s.widths) {
        width = std::clamp(width, kMinColumnWidth, kMaxColumnWidth);
        worksheet_set_column(s.sheet, col, col, width, nullptr);
      }
      BreakHeaderLines(s);
      const std::map<lxw_row_t, double> heights = RowHeights(s);
      for (const auto& [row, height] : heights) worksheet_set_row(s.sheet, row, height, nullptr);
      ApplyPage(s, heights);
    }
  }

  // A header cell broken into its lines where the narrower reader's column would wrap it, so
  // every reader shows those lines and the row set to them has no empty band below them.
  void BreakHeaderLines(Sheet& s) {
    for (const WrappedCell& c : s.wrapped) {
      if (!c.bold) continue;
      const std::vector<std::string> lines =
          WrappedLines(c.text, ColumnPoints(ColumnWidth(s, c.col)), kCellPoints, true, kFace);
      if (lines.size() < 2) continue;
      std::string text;
      for (const std::string& l : lines) text += (text.empty() ? "" : "\n") + l;
      PutCell(s, worksheet_write_string(s.sheet, c.row, c.col, CellText(text).c_str(), m_header));
    }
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
    s.index = m_sheets.size();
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
    const std::vector<std::string> lines = Lines(text);
    if (!heading) {
      // Headings go to the page of the first lines below them, a note to its table's.
      if (s.inHeadings) s.kept.push_back({s.headingStart, s.nextRow + 1});
      if (s.tableEnd > 0 && s.nextRow == s.tableEnd)
        s.kept.push_back({s.tableTail, static_cast<lxw_row_t>(s.nextRow + lines.size() - 1)});
      // No line of a run of them starts a page alone.
      if (s.nextRow > 0 && s.textEnd == s.nextRow && !s.inHeadings)
        s.kept.push_back({s.nextRow - 1, s.nextRow});
    }
    if (heading && !s.inHeadings) s.headingStart = s.nextRow;
    s.inHeadings = heading;
    for (const std::string& line : lines) {
      if (!line.empty()) {
        PutCell(s, worksheet_write_string(s.sheet, s.nextRow, 0, CellText(line).c_str(), format));
      }
      ++s.nextRow;
    }
    if (!heading) s.textEnd = s.nextRow;
  }

  // A text that reads wholly as a number is a number cell, in a header too (a slice table's
  // distances), bold there. A header cell wraps between its words, so its column needs its
  // widest word; any other its widest line.
  void Cell(Sheet& s, lxw_row_t row, lxw_col_t col, const std::string& text, bool header) {
    if (text.empty()) return;
    double value = 0;
    const bool reads = ReadsAsNumber(text, value);
    // A text wider than the widest column wraps in it, as one of several lines does.
    const bool lines =
        text.find('\n') != std::string::npos ||
        (!header && !reads &&
         ColumnWidthFor(WidestLinePoints(text, kCellPoints, false, kFace), true) > kMaxColumnWidth);
    const bool number = !header && reads;
    if (reads) {
      PutCell(s, worksheet_write_number(s.sheet, row, col, value,
                                        NumberFormat(FixedDecimals(text), header)));
    } else {
      lxw_format* format = header ? m_header : lines ? m_wrap : m_text;
      PutCell(s, worksheet_write_string(s.sheet, row, col, CellText(text).c_str(), format));
      if (header || lines) s.wrapped.push_back({row, col, text, header});
    }
    const double points = header ? WidestWordPoints(text, kCellPoints, true, kFace)
                                 : WidestLinePoints(text, kCellPoints, false, kFace);
    double& width = s.widths[col];
    width = std::max(width, ColumnWidthFor(points, !number));
    s.tableColumns = std::max<lxw_col_t>(s.tableColumns, static_cast<lxw_col_t>(col + 1));
  }

  // Numbers keep the decimals their text shows; a header's stand over their column, bold.
  lxw_format* NumberFormat(int decimals, bool header = false) {
    lxw_format*& format = m_numberFormats[{std::max(decimals, -1), header}];
    if (format == nullptr) {
      format = workbook_add_format(m_book);
      if (header) {
        format_set_bold(format);
        format_set_align(format, LXW_ALIGN_VERTICAL_BOTTOM);
      }
      if (decimals >= 0)
        format_set_num_format(format,
                              decimals == 0 ? "0" : ("0." + std::string(decimals, '0')).c_str());
    }
    return format;
  }

  // Indices are checked before they are narrowed: a column past XFD must not wrap round
  // onto column A.
  void WriteRows(Sheet& s, std::size_t row, std::size_t col, const Rows& rows, bool boldFirst) {
    // Rows at the next free row go to one page with the headings above them and their first
    // rows (a header and its first rows), and end with more than one row on the last page; a
    // short table prints whole.
    if (row == s.nextRow && !rows.empty() && row + rows.size() <= LXW_ROW_MAX) {
      const auto first = static_cast<lxw_row_t>(row);
      const auto end = static_cast<lxw_row_t>(row + rows.size());
      const lxw_row_t lead =
          rows.size() <= kWholeRows
              ? end
              : std::min<lxw_row_t>(end, first + kKeptRows + (boldFirst ? 1 : 0));
      const lxw_row_t from = s.inHeadings ? s.headingStart : first;
      s.kept.push_back({from, lead - 1});
      s.tableTail = lead == end ? from : end - kKeptRows;
      if (lead < end) s.kept.push_back({s.tableTail, end - 1});
      s.tableEnd = end;
    }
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
  std::map<std::pair<int, bool>, lxw_format*> m_numberFormats;
  std::deque<Sheet> m_sheets;
  std::vector<std::string> m_names;
  Sheet* m_current = nullptr;
  std::deque<std::string> m_images;  // kept until the workbook is closed
  bool m_landscape = false;
  std::vector<double> m_scales;                    // by sheet, from a first build
  std::string m_lastHeading;                       // of level 1 or more
  double m_margins[4] = {1.00, 1.00, 1.25, 1.25};  // in: top, bottom, left, right
};

// A picture anchored by its top-left cell and its own size: the library anchors it by the
// cells under both its corners, and a reader that draws the columns wider than their widths
// say (as LibreOffice does) stretches it across them.
std::string OneCellAnchors(const std::string& xml) {
  const std::string open = "<xdr:twoCellAnchor editAs=\"absolute\">";
  const std::string close = "</xdr:twoCellAnchor>";
  std::string out;
  std::size_t at = 0;
  for (std::size_t start; (start = xml.find(open, at)) != std::string::npos;) {
    const std::size_t end = xml.find(close, start);
    if (end == std::string::npos) break;
    std::string anchor = xml.substr(start + open.size(), end - start - open.size());
    const std::size_t to = anchor.find("<xdr:to>");
    const std::size_t toEnd = anchor.find("</xdr:to>");
    const std::size_t ext = anchor.find("<a:ext ");
    const std::size_t extEnd = ext == std::string::npos ? ext : anchor.find("/>", ext);
    if (to == std::string::npos || toEnd == std::string::npos || extEnd == std::string::npos) break;
    const std::string size = "<xdr:ext " + anchor.substr(ext + 7, extEnd + 2 - ext - 7);
    anchor.replace(to, toEnd + 9 - to, size);
    out += xml.substr(at, start - at) + "<xdr:oneCellAnchor>" + anchor + "</xdr:oneCellAnchor>";
    at = end + close.size();
  }
  return out + xml.substr(at);
}

// Rewrites the drawings of a closed workbook with OneCellAnchors.
bool AnchorPicturesByTheirSize(const std::string& path, std::string& error) {
  int code = 0;
  zip_t* zip = zip_open(path.c_str(), 0, &code);
  if (zip == nullptr) {
    error = "could not reopen the workbook for its pictures";
    return false;
  }
  std::deque<std::string> kept;  // the new parts, alive until zip_close
  bool ok = true;
  const zip_int64_t entries = zip_get_num_entries(zip, 0);
  for (zip_int64_t i = 0; ok && i < entries; ++i) {
    const char* name = zip_get_name(zip, static_cast<zip_uint64_t>(i), 0);
    if (name == nullptr || std::string(name).rfind("xl/drawings/drawing", 0) != 0) continue;
    zip_stat_t st;
    zip_stat_init(&st);
    zip_file_t* file = nullptr;
    if (zip_stat_index(zip, static_cast<zip_uint64_t>(i), 0, &st) != 0 ||
        (file = zip_fopen_index(zip, static_cast<zip_uint64_t>(i), 0)) == nullptr) {
      ok = false;
      break;
    }
    std::string xml(st.size, '\0');
    ok = zip_fread(file, xml.data(), st.size) == static_cast<zip_int64_t>(st.size);
    zip_fclose(file);
    if (!ok) break;
    kept.push_back(OneCellAnchors(xml));
    zip_source_t* src = zip_source_buffer(zip, kept.back().data(), kept.back().size(), 0);
    ok = src != nullptr && zip_file_replace(zip, static_cast<zip_uint64_t>(i), src, 0) == 0;
    if (!ok && src != nullptr) zip_source_free(src);
  }
  if (!ok) {
    zip_discard(zip);
    error = "could not rewrite the workbook's pictures";
    return false;
  }
  if (zip_close(zip) != 0) {
    error = std::string("could not rewrite the workbook's pictures: ") + zip_strerror(zip);
    zip_discard(zip);
    return false;
  }
  return true;
}

}  // namespace

bool WriteXlsx(const ReportScript& script, const std::string& path,
               std::vector<std::string>& warnings, std::string& error, DocumentGaps& gaps) {
  gaps = DocumentGaps();
  lxw_workbook_options options{};
  // A first build, never written, finds the scale each sheet prints at from its tables, so
  // the second can size the pictures for it.
  std::vector<double> scales;
  if (lxw_workbook* trial = workbook_new_opt(path.c_str(), &options)) {
    std::vector<std::string> unused;
    WorkbookBuilder measure(trial, unused);
    try {
      measure.Run(script);
      scales = measure.Scales();
    } catch (const std::exception&) {
      scales.clear();  // the real build reports it
    }
    lxw_workbook_free(trial);
  }
  lxw_workbook* book = workbook_new_opt(path.c_str(), &options);
  if (book == nullptr) {
    error = "could not start the workbook";
    return false;
  }
  // The builder holds the picture bytes until the workbook is closed.
  WorkbookBuilder builder(book, warnings, scales);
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
  return AnchorPicturesByTheirSize(path, error);
}

}  // namespace report_program
