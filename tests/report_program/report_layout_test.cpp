// How the report program lays out what it writes: Word tables whose columns hold their widest
// words (measured here with the font the machine draws Arial with, through Qt), the page-number
// footer of every section, and the Excel print set-up (content widths, landscape where wide, one
// page wide, pictures kept whole on a page).

#include <gtest/gtest.h>

#include <QFont>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <numeric>
#include <sstream>

#include "ooxml_reader.h"
#include "support/test_support.h"
#include "tools/report_program/report_program.h"

namespace report_layout_test_file {

namespace {

using qv7test::ReadFileBytes;
using qv7test::WriteFileBytes;

const std::string E = "\r\n";
constexpr int kCellMargins = 2 * 108;  // twips: the cell margins of the document's table style
constexpr int kLetterShort = 12240;    // twips
constexpr int kLetterLong = 15840;     // twips

// Fonts need a GUI application; one for the whole run, on the offscreen platform.
void EnsureFonts() {
  static int argc = 1;
  static char name[] = "test_report_program";
  static char* argv[] = {name, nullptr};
  if (QGuiApplication::instance() == nullptr) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    new QGuiApplication(argc, argv);
  }
}

// Width in points of a text set in the font this machine gives for Arial.
double ArialPoints(const std::string& text, double points, bool bold) {
  QFont font(QStringLiteral("Arial"));
  font.setPixelSize(1000);
  font.setBold(bold);
  font.setHintingPreference(QFont::PreferNoHinting);
  font.setKerning(false);
  return QFontMetricsF(font).horizontalAdvance(QString::fromStdString(text)) * points / 1000;
}

// Width in points of a text set in the workbook's Calibri, or -1 where this machine has neither
// it nor its metric twin Carlito (another font would measure other widths).
double CalibriPoints(const std::string& text, double points, bool bold) {
  QFont font(QStringLiteral("Calibri"));
  font.setPixelSize(1000);
  font.setBold(bold);
  font.setHintingPreference(QFont::PreferNoHinting);
  font.setKerning(false);
  const QString family = QFontInfo(font).family();
  if (family != QStringLiteral("Calibri") && family != QStringLiteral("Carlito")) return -1;
  return QFontMetricsF(font).horizontalAdvance(QString::fromStdString(text)) * points / 1000;
}

std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> words;
  std::istringstream in(text);
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

std::string Quoted(const std::vector<std::string>& cells, const char* command) {
  std::string line = command;
  for (const std::string& c : cells) line += "\t\"" + c + "\"";
  return line + E;
}

std::string Header(const std::string& document) {
  return "KDTA Report 1.1" + E + E + "REPORT_FILENAME\t\"" + document + "\"" + E + "BEGIN_REPORT" +
         E;
}

// A table as the script writes it: DATA, DATA_NEXT_ROW..., WRITE_TABLE with the header.
std::string TableCommands(const std::vector<std::string>& header,
                          const std::vector<std::vector<std::string>>& rows) {
  std::string s;
  for (std::size_t r = 0; r < rows.size(); ++r)
    s += Quoted(rows[r], r == 0 ? "DATA" : "DATA_NEXT_ROW");
  return s + Quoted(header, "WRITE_TABLE");
}

struct TableCase {
  const char* what;
  bool landscape;  // turned before the table, with 0.5 in side margins
  std::vector<std::string> header;
  std::vector<std::vector<std::string>> rows;
  bool keepsBodyFont;  // fits at 11 pt: neither header nor cells shrink
};

// A culvert summary table (13 columns) and a low-flow slice table (21), each on a landscape page
// as the report writes them, and a small one.
std::vector<TableCase> TableCases() {
  const std::vector<std::string> summary = {
      "Total Discharge (cfs)",    "Culvert Discharge (cfs)",   "Headwater Elevation (ft)",
      "Inlet Control Depth (ft)", "Outlet Control Depth (ft)", "Flow Type",
      "Normal Depth (ft)",        "Critical Depth (ft)",       "Outlet Depth (ft)",
      "Tailwater Depth (ft)",     "Outlet Velocity (ft/s)",    "Tailwater Velocity (ft/s)",
      "Discharge Names"};
  const std::vector<std::string> summaryRow = {"100.00",
                                               "48.27",
                                               "1012.65",
                                               "3.84",
                                               "4.12",
                                               "5-S2n",
                                               "2.10",
                                               "1.95",
                                               "2.10",
                                               "1.40",
                                               "7.82",
                                               "3.11",
                                               "Q100 Design Flood"};
  std::vector<std::string> slice = {"Distance from Wall (ft)"};
  std::vector<std::string> velocity = {"Slice Velocity (ft/s)"}, depth = {"Slice Depth (ft)"},
                           met = {"Threshold"};
  const char* states[] = {"Threshod Met", "Too Fast", "Too Shallow", "Too Fast & Shallow"};
  for (int i = 0; i < 20; ++i) {
    slice.push_back(std::to_string(i) + ".25");
    velocity.push_back("1.2" + std::to_string(i % 10));
    depth.push_back("0.4" + std::to_string(i % 10));
    met.push_back(states[i % 4]);
  }
  return {
      {"culvert summary, landscape", true, summary, {summaryRow, summaryRow}, false},
      {"slice table, landscape", true, slice, {velocity, depth, met}, false},
      {"three columns",
       false,
       {"Parameter", "Value", "Units"},
       {{"Span", "6.00", "ft"}, {"Inlet", "Square edge", ""}},
       true},
  };
}

// No printed text below 8 pt; fitted one page wide whenever fitting keeps it; every page
// carries the report's title and its page number among all.
void ExpectEightPoints(const ooxml::XlsxWorkbook& book, const ooxml::XlsxSheet& s) {
  SCOPED_TRACE(s.name);
  EXPECT_GE(ooxml::PrintedPoints(book, s, s.fitToPage), 8.0 - 1e-9);
  EXPECT_EQ(s.fitToPage, ooxml::PrintedPoints(book, s, true) >= 8.0);
  EXPECT_EQ(s.footer, "&CPage &P of &N");
  EXPECT_EQ(s.header.rfind("&L", 0), 0u) << s.header;
}

class ReportLayoutTest : public ::testing::Test {
 protected:
  std::string Path(const std::string& name) const { return dir.path() + name; }

  int Run(const std::string& script) {
    WriteFileBytes(Path("layout.rpt"), script);
    err.str("");
    return report_program::WriteReportDocument(Path("layout.rpt"), err);
  }

  void MakeBmp(const std::string& path) {
    QImage image(900, 645, QImage::Format_RGB32);
    image.setDotsPerMeterX(3780);  // 96 dpi
    image.setDotsPerMeterY(3780);
    image.fill(Qt::white);
    ASSERT_TRUE(image.save(QString::fromStdString(path), "BMP"));
  }

  qv7test::ScopedTempDir dir;
  std::ostringstream err;
};

TEST_F(ReportLayoutTest, WordColumnsHoldTheirWidestWordsWithinTheText) {
  EnsureFonts();
  SCOPED_TRACE("Arial is drawn with " +
               QFontInfo(QFont(QStringLiteral("Arial"))).family().toStdString());
  for (const TableCase& t : TableCases()) {
    SCOPED_TRACE(t.what);
    std::string script = Header(Path("Widths.docx"));
    if (t.landscape) script += "CHANGE_ORIENTATION" + E + "CHANGE_MARGIN 1.25 1.25 0.50 0.50" + E;
    script += TableCommands(t.header, t.rows) + "END_REPORT" + E;
    ASSERT_EQ(Run(script), report_program::kExitWritten) << err.str();
    const ooxml::DocxDocument doc = ooxml::ReadDocx(Path("Widths.docx"));
    ASSERT_TRUE(doc.error.empty()) << doc.error;
    std::vector<const ooxml::DocxBlock*> parts;
    for (const auto& b : doc.blocks)
      if (b.kind == ooxml::DocxBlock::kTable) parts.push_back(&b);
    ASSERT_FALSE(parts.empty());
    // A table too wide for 8 pt is cut into parts, each led by the first column; every other
    // column is in exactly one part, in order.
    std::vector<std::string> columnsSeen;
    for (const ooxml::DocxBlock* part : parts) {
      ASSERT_FALSE(part->rows.empty());
      ASSERT_EQ(part->rows.size(), t.rows.size() + 1);
      EXPECT_EQ(part->rows[0][0], t.header[0]);
      for (std::size_t c = 1; c < part->rows[0].size(); ++c) {
        columnsSeen.push_back(part->rows[0][c]);
        const std::size_t source = columnsSeen.size();
        ASSERT_LT(source, t.header.size());
        for (std::size_t r = 0; r < t.rows.size(); ++r) {
          EXPECT_EQ(part->rows[r + 1][0], t.rows[r][0]);
          EXPECT_EQ(part->rows[r + 1][c], t.rows[r][source]) << "row " << r << " column " << source;
        }
      }
    }
    EXPECT_EQ(columnsSeen, std::vector<std::string>(t.header.begin() + 1, t.header.end()));
    if (t.landscape && t.header.size() > 20) {
      EXPECT_GT(parts.size(), 1u) << "21 columns do not fit at 8 pt";
    }
    // The parts of one table keep one column rhythm.
    for (const ooxml::DocxBlock* part : parts) {
      if (part->gridColumns.size() == parts[0]->gridColumns.size()) {
        EXPECT_EQ(part->gridColumns, parts[0]->gridColumns);
      }
    }
    std::string xml;
    ASSERT_TRUE(ooxml::ReadZipEntry(Path("Widths.docx"), "word/document.xml", xml));
    std::vector<int> partMargins;  // what each table gives its cells, in order
    for (std::size_t at = 0; (at = xml.find("<w:tblPr>", at)) != std::string::npos; ++at) {
      const std::size_t end = xml.find("</w:tblPr>", at);
      const std::size_t mar = xml.find("<w:tblCellMar><w:left w:w=\"", at);
      partMargins.push_back(mar < end ? 2 * std::stoi(xml.substr(mar + 27)) : kCellMargins);
    }
    ASSERT_EQ(partMargins.size(), parts.size());

    for (std::size_t p = 0; p < parts.size(); ++p) {
      SCOPED_TRACE("part " + std::to_string(p));
      const ooxml::DocxBlock& table = *parts[p];
      // The text width: Letter less the side margins (1.25 in portrait, 0.5 in landscape).
      const int text = t.landscape ? kLetterLong - 2 * 720 : kLetterShort - 2 * 1800;
      EXPECT_EQ(std::accumulate(table.gridColumns.begin(), table.gridColumns.end(), 0), text);
      EXPECT_EQ(table.tableWidth, text);
      EXPECT_EQ(table.tableLayout, "fixed");  // every reader keeps the widths

      // The size each run is set in (none given: the 11 pt body).
      auto size = [&table](std::size_t r, std::size_t c) {
        const int s = table.sizes[r][c];
        return s == 0 ? 22 : s;
      };
      const int headerSize = size(0, 0), cellSize = size(1, 0);
      for (std::size_t r = 0; r < table.rows.size(); ++r)
        for (std::size_t c = 0; c < table.rows[r].size(); ++c)
          EXPECT_EQ(size(r, c), r == 0 ? headerSize : cellSize) << "one size per row kind";
      EXPECT_LE(headerSize, cellSize);
      EXPECT_GE(headerSize, 16);  // 8 pt: nothing printed smaller
      if (t.keepsBodyFont) {
        EXPECT_EQ(headerSize, 22);
        EXPECT_EQ(cellSize, 22);
      } else if (parts.size() == 1 &&
                 cellSize > 16) {  // above 8 pt, the smallest; a part may fit at 11 pt
        EXPECT_LT(headerSize, cellSize) << "a wide table's header is a step smaller";
      }

      // Narrow cell margins count against the width as the table gives them.
      const int margins = partMargins[p];
      for (std::size_t c = 0; c < table.gridColumns.size(); ++c) {
        double widest = 0;  // twips
        std::string word;
        for (std::size_t r = 0; r < table.rows.size(); ++r) {
          for (const std::string& w : Words(table.rows[r][c])) {
            const double tw = ArialPoints(w, size(r, c) / 2.0, r == 0) * 20;
            if (tw > widest) {
              widest = tw;
              word = w;
            }
          }
        }
        EXPECT_GE(table.gridColumns[c], widest + margins)
            << "column " << c << " breaks \"" << word << "\"";
      }
    }
  }
}

TEST_F(ReportLayoutTest, WordWidthsFollowTheTextAndAWordPastThePageShrinksOnlyItsTable) {
  // A long text in one column and a short one in the other: with room for both lines the
  // widths keep the lines' proportions, the long column the wider.
  const std::string longText = "Square edge with headwall and wingwalls";
  const std::string script =
      Header(Path("Share.docx")) + TableCommands({"Item", "Description"}, {{"Inlet", longText}}) +
      "WRITE_PARAGRAPH\t\"between\"" + E + TableCommands({"Name"}, {{std::string(200, 'W')}}) +
      "WRITE_PARAGRAPH\t\"after\"" + E + TableCommands({"A", "B"}, {{"1.00", "2.00"}}) +
      "WRITE_PARAGRAPH\t\"last\"" + E + TableCommands({"Q", "", "Units"}, {{"1.00", "", "cfs"}}) +
      "END_REPORT" + E;
  ASSERT_EQ(Run(script), report_program::kExitWritten) << err.str();
  const ooxml::DocxDocument doc = ooxml::ReadDocx(Path("Share.docx"));
  ASSERT_TRUE(doc.error.empty()) << doc.error;
  std::vector<const ooxml::DocxBlock*> tables;
  for (const auto& b : doc.blocks)
    if (b.kind == ooxml::DocxBlock::kTable) tables.push_back(&b);
  ASSERT_EQ(tables.size(), 4u);
  const int text = kLetterShort - 2 * 1800;
  ASSERT_EQ(tables[0]->gridColumns.size(), 2u);
  EXPECT_GT(tables[0]->gridColumns[1], 2 * tables[0]->gridColumns[0]);
  // 200 W cannot fit 6 in at any size: the table goes to the smallest size and keeps the text
  // width; the next table is untouched by it.
  ASSERT_EQ(tables[1]->gridColumns.size(), 1u);
  EXPECT_EQ(tables[1]->gridColumns[0], text);
  EXPECT_EQ(tables[1]->sizes[1][0], 16);
  EXPECT_EQ(tables[2]->sizes[1][0], 0);
  EXPECT_EQ(tables[2]->sizes[0][0], 0);
  // A column with no text keeps at least its cell margins.
  ASSERT_EQ(tables[3]->gridColumns.size(), 3u);
  EXPECT_GE(tables[3]->gridColumns[1], kCellMargins);
}

// Tables of one kind between two page turns (as many columns under the same first header, as
// the slice tables of both flows) share one font size and one set of column widths, however
// their texts differ; a table of another kind, or one past a turn, is laid out on its own.
TEST_F(ReportLayoutTest, WordTablesOfOneKindShareTheirColumnWidths) {
  const std::vector<std::string> slices = {"Distance from Wall (ft)", "0.07", "0.21", "0.36"};
  const std::vector<std::vector<std::string>> low = {
      {"Threshold", "Too Shallow", "Too Shallow", "Too Shallow"}};
  const std::vector<std::vector<std::string>> high = {
      {"Threshold", "Threshold Met", "Too Fast & Shallow", "Too Fast"}};
  const std::string script = Header(Path("Kin.docx")) + TableCommands(slices, low) +
                             "WRITE_HEADING\t\"High Flow Results\"\t2" + E +
                             TableCommands(slices, high) + "WRITE_PARAGRAPH\t\"between\"" + E +
                             TableCommands({"Flow", "0.07", "0.21", "0.36"}, low) +
                             "CHANGE_ORIENTATION" + E + "CHANGE_ORIENTATION" + E +
                             TableCommands(slices, low) + "END_REPORT" + E;
  ASSERT_EQ(Run(script), report_program::kExitWritten) << err.str();
  const ooxml::DocxDocument doc = ooxml::ReadDocx(Path("Kin.docx"));
  ASSERT_TRUE(doc.error.empty()) << doc.error;
  std::vector<const ooxml::DocxBlock*> tables;
  for (const auto& b : doc.blocks)
    if (b.kind == ooxml::DocxBlock::kTable) tables.push_back(&b);
  ASSERT_EQ(tables.size(), 4u);
  EXPECT_EQ(tables[0]->gridColumns, tables[1]->gridColumns);
  EXPECT_EQ(tables[0]->sizes, tables[1]->sizes);
  // Alone, the low flow's table would not be laid out as the pair is.
  EXPECT_NE(tables[3]->gridColumns, tables[0]->gridColumns);
  EXPECT_NE(tables[2]->gridColumns, tables[0]->gridColumns);
}

TEST_F(ReportLayoutTest, EverySectionCarriesThePageNumberFooter) {
  const std::string script = Header(Path("Pages.docx")) + "WRITE_PARAGRAPH\t\"tall\"" + E +
                             "CHANGE_ORIENTATION" + E + "WRITE_PARAGRAPH\t\"wide\"" + E +
                             "CHANGE_ORIENTATION" + E + "WRITE_PARAGRAPH\t\"tall again\"" + E +
                             "END_REPORT" + E;
  ASSERT_EQ(Run(script), report_program::kExitWritten) << err.str();
  const std::string docx = Path("Pages.docx");
  const ooxml::DocxDocument doc = ooxml::ReadDocx(docx);
  ASSERT_TRUE(doc.error.empty()) << doc.error;
  ASSERT_EQ(doc.sections.size(), 3u);
  const std::string footerId = doc.sections[0].footer;
  ASSERT_FALSE(footerId.empty());
  for (const ooxml::DocxSection& s : doc.sections)
    EXPECT_EQ(s.footer, footerId) << "landscape " << s.landscape;
  const std::string part = "word/" + doc.targets.at(footerId);
  std::string footer, types, rels;
  ASSERT_TRUE(ooxml::ReadZipEntry(docx, part, footer)) << part;
  EXPECT_EQ(ooxml::XmlError(footer), "");
  ASSERT_TRUE(ooxml::ReadZipEntry(docx, "[Content_Types].xml", types));
  EXPECT_NE(types.find("PartName=\"/" + part +
                       "\" ContentType=\"application/"
                       "vnd.openxmlformats-officedocument.wordprocessingml.footer+xml\""),
            std::string::npos)
      << types;
  ASSERT_TRUE(ooxml::ReadZipEntry(docx, "word/_rels/document.xml.rels", rels));
  EXPECT_NE(rels.find("relationships/footer\" Target=\"" + doc.targets.at(footerId) + "\""),
            std::string::npos);
  // "Page", the PAGE field, "of", the NUMPAGES field, in that order: fields, so the reader
  // that lays out the pages numbers them.
  const std::size_t page = footer.find(">Page </w:t>");
  const std::size_t pageField =
      footer.find("<w:instrText xml:space=\"preserve\"> PAGE </w:instrText>");
  const std::size_t of = footer.find("> of </w:t>");
  const std::size_t pagesField =
      footer.find("<w:instrText xml:space=\"preserve\"> NUMPAGES </w:instrText>");
  ASSERT_NE(page, std::string::npos) << footer;
  EXPECT_LT(page, pageField);
  EXPECT_LT(pageField, of);
  EXPECT_LT(of, pagesField);
  EXPECT_NE(pagesField, std::string::npos);
  int begins = 0, ends = 0;
  for (std::size_t at = 0; (at = footer.find("w:fldCharType=\"begin\"", at)) != std::string::npos;
       ++at)
    ++begins;
  for (std::size_t at = 0; (at = footer.find("w:fldCharType=\"end\"", at)) != std::string::npos;
       ++at)
    ++ends;
  EXPECT_EQ(begins, 2);
  EXPECT_EQ(ends, 2);
}

TEST_F(ReportLayoutTest, ExcelSheetsPrintTheirTablesOnePageWideAndPicturesWhole) {
  EnsureFonts();
  MakeBmp(Path("plot.bmp"));
  TableCase wide = TableCases()[0];  // 13 columns, written here in portrait
  std::string script = Header(Path("Print.xlsx")) + "WRITE_HEADING\t\"Wide\"\t0" + E +
                       TableCommands(wide.header, wide.rows);
  // Enough rows that the picture comes well down the sheet, its heading right above it.
  for (int i = 0; i < 40; ++i) script += "WRITE_PARAGRAPH\t\"line " + std::to_string(i) + "\"" + E;
  script += "WRITE_HEADING\t\"Performance Curve\"\t2" + E + "ADD_PICTURE\t\"" + Path("plot.bmp") +
            "\"\tINCHES\t6" + E + "WRITE_HEADING\t\"Narrow\"\t0" + E +
            TableCommands({"Parameter", "Value"}, {{"Span", "6.00"}}) + "END_REPORT" + E;
  ASSERT_EQ(Run(script), report_program::kExitWritten) << err.str();
  const ooxml::XlsxWorkbook book = ooxml::ReadXlsx(Path("Print.xlsx"));
  ASSERT_TRUE(book.error.empty()) << book.error;
  ASSERT_EQ(book.sheets.size(), 2u);
  const ooxml::XlsxSheet& s = book.sheets[0];

  // Each column at least its widest header word (bold) and cell in the workbook's Calibri: a
  // stored width counts the default font's digit widths (7 px) with the cell's 5 px of
  // padding; 96 px per inch. The columns differ, as their texts do.
  if (CalibriPoints("0", 11, false) < 0) {
    if (qv7test::RunningUnderCI()) ADD_FAILURE() << "Carlito (fonts-crosextra-carlito) is required";
    GTEST_SKIP() << "neither Calibri nor Carlito is installed";
  }
  double sheetPixels = 0;
  for (std::size_t c = 0; c < wide.header.size(); ++c) {
    double points = 0;
    for (const std::string& w : Words(wide.header[c]))
      points = std::max(points, CalibriPoints(w, 11, true));
    for (const auto& row : wide.rows) points = std::max(points, CalibriPoints(row[c], 11, false));
    ASSERT_EQ(s.columnWidths.count(static_cast<int>(c)), 1u) << c;
    const double width = s.columnWidths.at(static_cast<int>(c));
    EXPECT_GE(width * 7 - 5, points * 96 / 72) << wide.header[c];
    sheetPixels += width * 7;
  }
  EXPECT_NE(s.columnWidths.at(0), s.columnWidths.at(5));
  // A wrapped header row is set as high as its lines: a reader need not fit it.
  ASSERT_EQ(s.rowHeights.count(0), 1u);
  EXPECT_GE(s.rowHeights.at(0), 2 * 15);
  EXPECT_EQ(std::fmod(s.rowHeights.at(0), 15), 0);

  // Wider than a portrait page (6 in at 1.25 in margins): landscape, printed one page wide and as
  // many tall as it takes (a height would make readers drop the page breaks).
  EXPECT_GT(sheetPixels, 6.0 * 96);
  EXPECT_TRUE(s.landscape);
  ExpectEightPoints(book, s);
  EXPECT_TRUE(s.fitToPage);
  EXPECT_EQ(s.fitToWidth, 1);
  EXPECT_EQ(s.fitToHeight, 0);
  // The picture at the next free row below its heading; where the page below the lines has no
  // room for it, its page begins at the heading.
  ASSERT_EQ(s.pictureRows.size(), 1u);
  const int heading = s.pictureRows[0] - 1;
  EXPECT_EQ(s.cells.at("A" + std::to_string(heading + 1)).text, "Performance Curve");
  ASSERT_FALSE(s.rowBreaks.empty());
  EXPECT_EQ(s.rowBreaks.back(), heading);
  // The sheet prints shrunk to its width: the picture is placed as much larger, so it prints
  // the 6 in asked (its text is drawn to be read at that width), at its shape.
  ASSERT_EQ(s.pictureSizes.size(), 1u);
  const double scale = ooxml::PrintedPoints(book, s, true) / 11;
  EXPECT_LT(scale, 1);
  EXPECT_NEAR(s.pictureSizes[0].first / 914400.0 * scale, 6.0, 0.05);  // EMU per inch
  EXPECT_NEAR(static_cast<double>(s.pictureSizes[0].first) / s.pictureSizes[0].second,
              900.0 / 645.0, 1e-3);

  // A narrow sheet stays portrait.
  EXPECT_FALSE(book.sheets[1].landscape);
  EXPECT_TRUE(book.sheets[1].rowBreaks.empty());
  ExpectEightPoints(book, book.sheets[1]);
  EXPECT_EQ(book.sheets[1].header, "&LNarrow");
}

// A run of text lines one longer than a page holds: the page breaks a line early, so no line
// starts a page alone. A portrait letter page at 1 in margins is 9 in, 864 px at 96 px/in, of
// which 94 % is counted: 40 rows of 20 px; the 41st would begin page 2 alone.
TEST_F(ReportLayoutTest, NoLineOfTextStartsAPageAlone) {
  std::string script = Header(Path("Lines.xlsx")) + "WRITE_HEADING\t\"Notes\"\t0" + E;
  for (int i = 0; i < 41; ++i) script += "WRITE_PARAGRAPH\t\"line " + std::to_string(i) + "\"" + E;
  ASSERT_EQ(Run(script + "END_REPORT" + E), report_program::kExitWritten) << err.str();
  const ooxml::XlsxWorkbook book = ooxml::ReadXlsx(Path("Lines.xlsx"));
  ASSERT_TRUE(book.error.empty()) << book.error;
  ASSERT_EQ(book.sheets.size(), 1u);
  EXPECT_FALSE(book.sheets[0].landscape);
  EXPECT_EQ(book.sheets[0].rowBreaks, std::vector<int>{39});
}

// A table too wide to print at 8 pt one page wide (the 21-column slice table, after a 13-column
// summary whose widths its columns share) is cut into parts one below the other, each led by
// the row names, so the sheet prints one page wide at 8 pt: every slice once and in order, the
// distances stored as numbers, what follows the table after its last part. The slice tables
// of both flows are cut alike.
TEST_F(ReportLayoutTest, AnExcelTableTooWideForEightPointsIsCutIntoPartsLedByItsRowNames) {
  EnsureFonts();
  const TableCase slice = TableCases()[1];
  const TableCase summary = TableCases()[0];
  std::vector<std::vector<std::string>> high = slice.rows;
  for (std::size_t c = 1; c < high.back().size(); ++c)
    high.back()[c] = c < 4 ? "Threshold Met" : "Too Fast";
  const std::string script =
      Header(Path("Slices.xlsx")) + "WRITE_HEADING\t\"Report & Title\"\t0" + E +
      "WRITE_HEADING\t\"Crossing: Creek\"\t1" + E + TableCommands(summary.header, summary.rows) +
      "WRITE_HEADING\t\"Low Flow Results\"\t2" + E + TableCommands(slice.header, slice.rows) +
      "WRITE_HEADING\t\"High Flow Results\"\t2" + E + TableCommands(slice.header, high) +
      "WRITE_PARAGRAPH\t\"after\"" + E + "END_REPORT" + E;
  ASSERT_EQ(Run(script), report_program::kExitWritten) << err.str();
  const ooxml::XlsxWorkbook book = ooxml::ReadXlsx(Path("Slices.xlsx"));
  ASSERT_TRUE(book.error.empty()) << book.error;
  ASSERT_FALSE(book.sheets.empty());
  // Cut on the report's sheet, or on a sheet of its own that the report's sheet names, where
  // the summary's columns would cut it much finer; every sheet one page wide at 8 pt.
  for (std::size_t k = 1; k < book.sheets.size(); ++k) {
    bool named = false;
    for (const auto& [ref, c] : book.sheets[0].cells)
      named = named || c.text == "The table is on the sheet \"" + book.sheets[k].name + "\".";
    EXPECT_TRUE(named) << book.sheets[k].name;
  }
  for (const ooxml::XlsxSheet& sheet : book.sheets) {
    ExpectEightPoints(book, sheet);
    EXPECT_TRUE(sheet.fitToPage) << sheet.name;
    EXPECT_EQ(sheet.header, "&LReport && Title&RCrossing: Creek");
  }

  // Row by row down column A of each sheet: each part's rows in the order of the table's,
  // their cells after the row name appended per flow (a "Low/High Flow Results" heading
  // starts the next).
  std::map<std::string, std::vector<std::string>> flows[2];
  int flow = -1, parts = 0;
  std::pair<std::size_t, int> after{0, 0}, lastPart{0, 0};  // sheet, row
  for (std::size_t k = 0; k < book.sheets.size(); ++k) {
    const ooxml::XlsxSheet& sheet = book.sheets[k];
    auto cell = [&sheet](char col, int row) -> const ooxml::XlsxCell* {
      const auto it = sheet.cells.find(std::string(1, col) + std::to_string(row));
      return it == sheet.cells.end() ? nullptr : &it->second;
    };
    for (int row = 1; row < 400; ++row) {
      const ooxml::XlsxCell* a = cell('A', row);
      if (a == nullptr) continue;
      std::string name = a->text;  // a header is broken into its lines
      std::replace(name.begin(), name.end(), '\n', ' ');
      if (name == "Low Flow Results") flow = 0;
      if (name == "High Flow Results") flow = 1;
      if (name == "after") after = {k, row};
      if (flow < 0 || cell('B', row) == nullptr) continue;
      if (name == slice.header[0]) {
        ++parts;
        EXPECT_TRUE(cell('B', row)->number) << "distances are numbers, row " << row;
        EXPECT_TRUE(cell('B', row)->bold) << row;
      }
      if (flow == 1) lastPart = {k, row};
      for (char col = 'B'; col <= 'Z' && cell(col, row) != nullptr; ++col)
        flows[flow][name].push_back(cell(col, row)->text);
    }
  }
  EXPECT_GT(parts, 2) << "both flows' tables are cut";
  for (int f = 0; f < 2; ++f) {
    const auto& rows = f == 0 ? slice.rows : high;
    auto expect = [](const std::vector<std::string>& r) {
      std::vector<std::string> cells(r.begin() + 1, r.end());
      for (std::string& c : cells) {  // a number's stored text drops its trailing zeros
        if (c.find('.') == std::string::npos || c.find_first_not_of("0123456789.") != c.npos)
          continue;
        while (c.back() == '0') c.pop_back();
        if (c.back() == '.') c.pop_back();
      }
      return cells;
    };
    EXPECT_EQ(flows[f][slice.header[0]], expect(slice.header)) << f;
    for (const auto& r : rows) EXPECT_EQ(flows[f][r[0]], expect(r)) << f << " " << r[0];
  }
  EXPECT_EQ(after.first, 0u);
  if (lastPart.first == 0) {
    EXPECT_GT(after.second, lastPart.second) << "what follows the table";
  }
}

}  // namespace

}  // namespace report_layout_test_file
