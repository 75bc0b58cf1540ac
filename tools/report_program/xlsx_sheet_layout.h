#pragma once
// A workbook sheet's measures and print layout: what is written to it noted for its sizes,
// the column widths its texts need, how a wide table is cut into parts, the rows' heights,
// and its printed page (orientation, scale, margins, header, footer and page breaks).

#include <xlsxwriter.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "tools/report_program/document_builder.h"
#include "tools/report_program/text_metrics.h"

namespace report_program::xlsx {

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
// No printed text below 8 pt: a sheet is fitted to one page wide only while its 11 pt text
// keeps it, and is printed at the scale that keeps it otherwise (across pages). Readers fit a
// sheet at a whole percentage, rounded down: 73 % keeps 11 pt text at 8 pt.
constexpr double kSmallestScale = 0.73;
constexpr std::size_t kMaxHeaderFooter = 255;  // bytes a header or footer holds
constexpr double kNarrowSideMargin = 0.5;  // in: a sheet too wide for its margins prints with these
constexpr double kNarrowTopMargin = 1;     // in: the smallest top and bottom margins reports set

// Text cells stand one indent in from the left, so a right-aligned number never touches the
// text beside it; a text column is that much wider.
constexpr uint8_t kCellIndent = 1;
constexpr double kIndentPixels = 9;  // px per indent of the default font
// Column widths are counted in the default font's digit width: a column shows 7 px per digit
// and 5 px of cell padding where the digit is rounded to whole pixels (Calibri 11 pt), and
// the digit's own 1038/2048 em (7.43 px) per digit where it is not (LibreOffice). Text is
// fitted to the narrower of the two, pages to the wider.
constexpr double kCellPoints = 11;
constexpr double kDigitWidth = 7;                                                       // px
constexpr double kColumnPadding = 5;                                                    // px
constexpr double kUnroundedDigitWidth = 1038.0 / 2048 * kCellPoints * kScreenDpi / 72;  // px
constexpr double kTextSlack = 1.04;       // measured text widened for rounding and kerning
constexpr lxw_row_t kCaptionRows = 3;     // heading rows above a picture kept on its page
constexpr double kDefaultRowPoints = 15;  // pt: a row of the default font
// Rows kept on one printed page are counted against this share of it, so a reader whose rows
// come out a little higher breaks where these do, not before.
constexpr double kPageFill = 0.94;
constexpr lxw_row_t kKeptRows = 2;      // a table's first and last rows, at least, stay together
constexpr std::size_t kWholeRows = 12;  // a table of no more rows than these stays whole
const char* const kFirstSheet = "Report";
// The widest content that prints one landscape page wide at the narrow margins and 8 pt (px).
constexpr double kWidestFitted =
    (kLetterLong - 2 * kNarrowSideMargin) * kScreenDpi / kSmallestScale;
constexpr Face kFace = Face::kCalibri;

struct WrappedCell {
  lxw_row_t row;
  lxw_col_t col;
  std::string text;
  bool bold;
};

// Rows that print on one page: a heading with what follows it, a table's first and last rows,
// a picture with its caption, a note with the table it follows.
struct KeptRows {
  lxw_row_t first;
  lxw_row_t last;
};

struct Sheet {
  lxw_worksheet* sheet = nullptr;
  lxw_row_t nextRow = 0;               // the first row below everything written
  std::map<lxw_col_t, double> widths;  // characters, from table cells
  lxw_col_t tableColumns = 0;          // columns that tables and blocks reach
  std::vector<WrappedCell> wrapped;    // cells whose text may take more than one line
  std::vector<double> pictureWidths;   // px
  std::vector<KeptRows> kept;
  lxw_row_t tableEnd = 0;      // one past the last table row written, where a note would follow
  lxw_row_t tableTail = 0;     // the first row kept on the page of that table's last row
  lxw_row_t textEnd = 0;       // one past the last line of text written
  double scale = 1;            // printed size of the sheet, decided by its widths
  std::size_t index = 0;       // among the workbook's sheets
  bool inHeadings = false;     // the last rows written are headings
  lxw_row_t headingStart = 0;  // where those rows begin
  // Printed landscape when anything was written to it in landscape, with the margins of
  // that first landscape content; otherwise with those of its last content.
  bool landscape = false;
  double margins[4] = {1.00, 1.00, 1.25, 1.25};  // in: top, bottom, left, right
  std::string name;
  std::string title;               // the level-0 heading that began it
  std::vector<std::string> parts;  // its level-1 headings, for the printed header
  long cellsLeftOut = 0;           // past the last row or column
  long picturesLeftOut = 0;        // likewise
};

// Characters of column width that show a text of the given width in points.
double ColumnWidthFor(double points, bool indented);

// The width a column of so many characters shows, in points.
double ColumnPoints(double characters);  // of an indented cell

// A column's width (characters) as its cells have set it so far.
double ColumnWidth(const Sheet& s, lxw_col_t col);

// The widths (characters) of a table's columns as Cell sizes them.
std::vector<double> TableWidths(const Rows& rows, bool headerFirst);

// The fewest parts a table's columns are cut into to print one page wide at 8 pt with the
// sheet's columns, 0 when even one column a part does not.
std::size_t FewestParts(const Sheet& s, const std::vector<double>& widths);

// One past the last column of the part that begins at column from, of the parts left to
// share the columns up to columns (the first parts take one more where they do not divide).
std::size_t PartEnd(std::size_t from, std::size_t columns, std::size_t partsLeft);

// A reader need not fit a row to its wrapped text: these rows are set as high as their most
// lines (pt), counted at the widths measured here, which no reader's text exceeds.
std::map<lxw_row_t, double> RowHeights(const Sheet& s);

// Landscape where the tables or pictures are wider than a portrait page, printed one page
// wide; each picture, with the headings right above it, begins a printed page, so no page
// break cuts it whatever row heights and scale the reader works out.
void ApplyPage(Sheet& s, const std::map<lxw_row_t, double>& heights);

}  // namespace report_program::xlsx
