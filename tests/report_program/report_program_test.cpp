// The report program in process: how it reads scripts, the Word and Excel documents it
// writes (read back through a zip reader and an XML parser), and its exit statuses.

#include "tools/report_program/report_program.h"

#include <sys/resource.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "ooxml_reader.h"
#include "support/test_support.h"
#include "tools/report_program/report_script.h"

namespace report_program_test_file {

namespace {

using namespace report_program;
using qv7test::ReadFileBytes;
using qv7test::WriteFileBytes;

const std::string E = "\r\n";

std::string Golden(const std::string& name) {
  return ReadFileBytes(std::string(QV7_SOURCE_DIR) + "/tests/reports/golden/" + name);
}

// A plot-sized picture at 96 dpi: white with a dark band, as BMP (what the plots save).
void MakeBmp(const std::string& path, int width = 900, int height = 645) {
  QImage image(width, height, QImage::Format_RGB32);
  image.setDotsPerMeterX(3780);  // 96 dpi
  image.setDotsPerMeterY(3780);
  image.fill(Qt::white);
  for (int y = height / 3; y < height / 2; ++y)
    for (int x = 0; x < width; ++x) image.setPixel(x, y, qRgb(20, 60, 140));
  ASSERT_TRUE(image.save(QString::fromStdString(path), "BMP"));
}

std::string Header(const std::string& document, const std::string& type = "") {
  std::string h = "KDTA Report 1.1" + E + E + "REPORT_FILENAME\t\"" + document + "\"" + E;
  if (!type.empty()) h += "TYPE\t" + type + E + E;
  return h + "BEGIN_REPORT" + E;
}

class ReportProgramTest : public ::testing::Test {
 protected:
  std::string Path(const std::string& name) const { return dir.path() + name; }

  // Writes the script and runs the program on it.
  int Run(const std::string& script, const std::string& name = "report.rpt") {
    WriteFileBytes(Path(name), script);
    err.str("");
    return WriteReportDocument(Path(name), err);
  }

  // A golden script of the writer's tests with its document and pictures here.
  std::string FromGolden(const std::string& golden, const std::string& document) {
    const std::string images = Path("images/");
    std::filesystem::create_directories(images);
    for (const char* picture : {"0.bmp", "1.bmp", "2.bmp"}) MakeBmp(images + picture);
    return qv7test::ReplaceAll(qv7test::ReplaceAll(Golden(golden), "@DOC@", Path(document)),
                               "@IMAGES@", images);
  }

  qv7test::ScopedTempDir dir;
  std::ostringstream err;
};

TEST_F(ReportProgramTest, ReaderTakesLineEndsQuotesAndEncodings) {
  const std::string body =
      "WRITE_PARAGRAPH\t\"first\r\nsecond\"" + E +  // a quoted field over a line end
      "WRITE_PARAGRAPH\t\"Pipe 36\" dia\"" + E +    // a quote inside a paragraph
      "TABLE_STYLE\t\"Grid\"DATA\t\"36\x87 pipe\"\t\"c\xC4\x87\"" + E +  // 0x87 and U+0107 in cells
      "WRITE_TABLE\t\"H\"" + E + E + E +                                 // empty lines
      "WRITE_PARAGRAPH\t\"m\xC2\xB2 and \xB2 and \x87\"" + E +           // UTF-8, then Windows-1252
      "WRITE_HEADING\t\"Title\"\t3" + E + "FROBNICATE\t\"x\"" + E +
      "ADD_PICTURE\t\"/p/a.bmp\"\tINCHES\t6.00" + E + "CHANGE_MARGIN 1.25 1.25 0.40 0.40" + E +
      "END_REPORT" + E;
  for (const bool lf : {false, true}) {
    SCOPED_TRACE(lf ? "LF" : "CR LF");
    std::string bytes = Header("/out/r.docx") + body;  // no TYPE: from the extension
    if (lf) bytes = qv7test::ReplaceAll(bytes, "\r\n", "\n");
    ReportScript script;
    std::string error;
    std::vector<std::string> warnings;
    ASSERT_TRUE(ParseReportScript(bytes, script, error, warnings)) << error;
    EXPECT_EQ(script.type, DocumentType::kDocx);
    EXPECT_EQ(script.documentPath, "/out/r.docx");
    ASSERT_EQ(script.commands.size(), 9u);
    const auto& c = script.commands;
    EXPECT_EQ(c[0].text, "first\nsecond");
    EXPECT_EQ(c[1].text, "Pipe 36\" dia");
    EXPECT_EQ(c[2].kind, CommandKind::kTableStyle);
    EXPECT_EQ(c[2].text, "Grid");
    EXPECT_EQ(c[3].kind, CommandKind::kData);
    EXPECT_EQ(c[3].cells, (std::vector<std::string>{"36\" pipe", "c\xC4\x87"}));
    EXPECT_EQ(c[4].cells, std::vector<std::string>{"H"});
    EXPECT_EQ(c[5].text, "m\xC2\xB2 and \xC2\xB2 and \xE2\x80\xA1");  // ‡ outside cells
    EXPECT_EQ(c[6].level, 3);
    EXPECT_EQ(c[7].kind, CommandKind::kPicture);
    EXPECT_EQ(c[7].text, "/p/a.bmp");
    EXPECT_DOUBLE_EQ(c[7].inches, 6.0);
    EXPECT_EQ(c[8].kind, CommandKind::kChangeMargin);
    EXPECT_DOUBLE_EQ(c[8].margins[2], 0.40);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("FROBNICATE"), std::string::npos);
  }
}

TEST_F(ReportProgramTest, MalformedScriptsAreRefused) {
  const std::string doc = "/out/r.docx";
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"no REPORT_FILENAME", "BEGIN_REPORT" + E + "END_REPORT" + E},
      {"no BEGIN_REPORT", "REPORT_FILENAME\t\"" + doc + "\"" + E + "END_REPORT" + E},
      {"no END_REPORT", Header(doc) + "WRITE_PARAGRAPH\t\"cut off"},
      {"unknown TYPE", "REPORT_FILENAME\t\"" + doc + "\"" + E + "TYPE\tpdf" + E + "BEGIN_REPORT" +
                           E + "END_REPORT" + E},
      {"no type at all", Header("/out/r.odt") + "END_REPORT" + E},
  };
  for (const auto& c : cases) {
    ReportScript script;
    std::string error;
    std::vector<std::string> warnings;
    EXPECT_FALSE(ParseReportScript(c.bytes, script, error, warnings)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
  }
}

TEST_F(ReportProgramTest, NumbersReadWhollyInTheCLocale) {
  const struct {
    const char* text;
    bool number;
  } cases[] = {{"28.32", true},  {"-0.5", true},   {"1e3", true},     {"1000", true},
               {"1-S2n", false}, {"28,32", false}, {" 28.32", false}, {"28.32 ft", false},
               {"", false},      {"nan", false},   {"inf", false},    {"0x10", false}};
  for (const auto& c : cases) {
    double value = 0;
    EXPECT_EQ(ReadsAsNumber(c.text, value), c.number) << c.text;
  }
}

TEST_F(ReportProgramTest, WordExampleHasItsHeadingParagraphAndScaledPicture) {
  ASSERT_EQ(Run(FromGolden("word_example.rpt", "Bridge.docx")), kExitWritten) << err.str();
  const ooxml::DocxDocument doc = ooxml::ReadDocx(Path("Bridge.docx"));
  ASSERT_TRUE(doc.error.empty()) << doc.error;
  ASSERT_EQ(doc.blocks.size(), 3u);
  EXPECT_EQ(doc.blocks[0].style, "Title");
  EXPECT_EQ(doc.blocks[0].text, "Bridge Crossing");
  EXPECT_EQ(doc.blocks[1].text, "Design Flow: 250.00 cfs");
  ASSERT_EQ(doc.blocks[2].kind, ooxml::DocxBlock::kPicture);
  // 6 in = 6 x 914400 EMU; the height keeps 645/900 of it.
  EXPECT_EQ(doc.blocks[2].cx, 5486400);
  EXPECT_EQ(doc.blocks[2].cy, 3931920);
  const std::string media = "word/" + doc.targets.at(doc.blocks[2].embed);
  std::string png;
  ASSERT_TRUE(ooxml::ReadZipEntry(Path("Bridge.docx"), media, png)) << media;
  EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1A\n");
  const QImage image = QImage::fromData(QByteArray::fromStdString(png), "PNG");
  EXPECT_EQ(image.width(), 900);
  EXPECT_EQ(image.height(), 645);

  // Every part parses; the defaults (line spacing 1, spaces 0) are the document's.
  for (const std::string& part : ooxml::ZipEntries(Path("Bridge.docx"))) {
    if (part.size() < 5 ||
        (part.substr(part.size() - 4) != ".xml" && part.substr(part.size() - 5) != ".rels"))
      continue;
    std::string xml;
    ASSERT_TRUE(ooxml::ReadZipEntry(Path("Bridge.docx"), part, xml));
    EXPECT_EQ(ooxml::XmlError(xml), "") << part;
  }
  std::string styles;
  ASSERT_TRUE(ooxml::ReadZipEntry(Path("Bridge.docx"), "word/styles.xml", styles));
  EXPECT_NE(
      styles.find("<w:pPrDefault><w:pPr><w:spacing w:before=\"0\" w:after=\"0\" w:line=\"240\""),
      std::string::npos);
  // The program leaves the script and the pictures where they are.
  EXPECT_TRUE(std::filesystem::exists(Path("report.rpt")));
  EXPECT_TRUE(std::filesystem::exists(Path("images/0.bmp")));
}

TEST_F(ReportProgramTest, WordTablesPutTheHeaderFirstAndRestoreQuotes) {
  ASSERT_EQ(Run(FromGolden("word_tables.rpt", "Tables.docx")), kExitWritten) << err.str();
  const ooxml::DocxDocument doc = ooxml::ReadDocx(Path("Tables.docx"));
  ASSERT_TRUE(doc.error.empty()) << doc.error;
  ASSERT_EQ(doc.blocks.size(), 2u);
  const ooxml::DocxBlock& table = doc.blocks[0];
  ASSERT_EQ(table.kind, ooxml::DocxBlock::kTable);
  const std::vector<std::vector<std::string>> rows = {
      {"H1", "H2"}, {"r1c1", "r1c2"}, {"36\" pipe", "r2c2"}};
  EXPECT_EQ(table.rows, rows);
  EXPECT_EQ(table.headerRows, (std::vector<bool>{true, false, false}));
  EXPECT_EQ(table.bold[0], (std::vector<bool>{true, true}));
  EXPECT_EQ(table.bold[1], (std::vector<bool>{false, false}));
  EXPECT_EQ(doc.blocks[1].text, "Pipe 36\" dia");
}

// No page holds a part's heading alone or one line of a short run: each part at level 1 after
// the first opens a page (one that a page turn opened already is not opened again); a run of
// up to 12 paragraphs is kept on one page, each kept with the next; a longer one may break.
TEST_F(ReportProgramTest, WordPartsOpenPagesAndShortRunsOfLinesStayTogether) {
  std::string script = Header(Path("Parts.docx"), "docx") + "WRITE_HEADING\t\"Report\"\t0" + E +
                       "WRITE_HEADING\t\"Crossing: A\"\t1" + E;
  for (int i = 0; i < 5; ++i) script += "WRITE_PARAGRAPH\t\"a" + std::to_string(i) + "\"" + E;
  script += "WRITE_HEADING\t\"Crossing: B\"\t1" + E;
  for (int i = 0; i < 20; ++i) script += "WRITE_PARAGRAPH\t\"b" + std::to_string(i) + "\"" + E;
  script += "CHANGE_ORIENTATION" + E + "WRITE_HEADING\t\"Crossing: C\"\t1" + E +
            "WRITE_PARAGRAPH\t\"c\"" + E + "END_REPORT" + E;
  ASSERT_EQ(Run(script), kExitWritten) << err.str();
  std::string xml;
  ASSERT_TRUE(ooxml::ReadZipEntry(Path("Parts.docx"), "word/document.xml", xml));
  // The paragraphs' properties in order, each with its text.
  std::vector<std::pair<std::string, std::string>> paragraphs;
  for (std::size_t at = xml.find("<w:p>"); at != std::string::npos;
       at = xml.find("<w:p>", at + 1)) {
    const std::size_t end = xml.find("</w:p>", at);
    const std::string p = xml.substr(at, end - at);
    const std::size_t t = p.find("<w:t");
    const std::string text =
        t == std::string::npos
            ? ""
            : p.substr(p.find('>', t) + 1, p.find("</w:t>") - p.find('>', t) - 1);
    paragraphs.emplace_back(p.substr(0, t == std::string::npos ? p.size() : t), text);
  }
  auto props = [&](const std::string& text) {
    for (const auto& [pr, t] : paragraphs)
      if (t == text) return pr;
    ADD_FAILURE() << "no paragraph " << text;
    return std::string();
  };
  EXPECT_EQ(props("Crossing: A").find("pageBreakBefore"), std::string::npos);
  EXPECT_NE(props("Crossing: B").find("<w:pageBreakBefore/>"), std::string::npos);
  EXPECT_EQ(props("Crossing: C").find("pageBreakBefore"), std::string::npos) << "after a page turn";
  for (int i = 0; i < 4; ++i)
    EXPECT_NE(props("a" + std::to_string(i)).find("<w:keepNext/>"), std::string::npos) << i;
  EXPECT_EQ(props("a4").find("keepNext"), std::string::npos) << "the run's last line";
  int kept = 0;
  for (int i = 0; i < 20; ++i)
    kept += props("b" + std::to_string(i)).find("<w:keepNext/>") != std::string::npos;
  EXPECT_EQ(kept, 11);
  EXPECT_EQ(ooxml::XmlError(xml), "");
}

// A short table right before a heading keeps with it (every cell's paragraph keeps with the
// next), so the heading's run is not left alone on the next page; a long table, one before a
// new part's heading (a page of its own anyway) or before a plain line does not.
TEST_F(ReportProgramTest, WordShortTableKeepsWithTheHeadingAfterIt) {
  auto table = [](const std::string& prefix, int rows) {
    std::string s;
    for (int r = 0; r < rows; ++r)
      s += std::string(r == 0 ? "DATA" : "DATA_NEXT_ROW") + "\t\"" + prefix + std::to_string(r) +
           "\"" + E;
    return s + "WRITE_TABLE\t\"" + prefix + "H\"" + E;
  };
  const std::string script =
      Header(Path("Keep.docx"), "docx") + "WRITE_HEADING\t\"Crossing: A\"\t1" + E + table("s", 3) +
      "WRITE_HEADING\t\"Next\"\t3" + E + "WRITE_PARAGRAPH\t\"n\"" + E + table("l", 14) +
      "WRITE_HEADING\t\"After long\"\t3" + E + table("q", 2) + "WRITE_PARAGRAPH\t\"plain\"" + E +
      table("p", 2) + "WRITE_HEADING\t\"Crossing: B\"\t1" + E + "END_REPORT" + E;
  ASSERT_EQ(Run(script), kExitWritten) << err.str();
  std::string xml;
  ASSERT_TRUE(ooxml::ReadZipEntry(Path("Keep.docx"), "word/document.xml", xml));
  auto kept = [&](const std::string& text) {
    const std::size_t t =
        xml.find("<w:t xml:space=\"preserve\">" + text + "</w:t>") != std::string::npos
            ? xml.find("<w:t xml:space=\"preserve\">" + text + "</w:t>")
            : xml.find(">" + text + "</w:t>");
    if (t == std::string::npos) {
      ADD_FAILURE() << "no cell " << text;
      return false;
    }
    const std::size_t p = xml.rfind("<w:p>", t);
    return xml.substr(p, t - p).find("<w:keepNext/>") != std::string::npos;
  };
  for (const char* cell : {"sH", "s0", "s2"}) EXPECT_TRUE(kept(cell)) << cell;
  for (const char* cell : {"lH", "l0", "l13", "q0", "q1", "p0", "p1"})
    EXPECT_FALSE(kept(cell)) << cell;
  EXPECT_EQ(ooxml::XmlError(xml), "");
}

TEST_F(ReportProgramTest, WordSectionsFollowOrientationAndMargins) {
  const std::string script = Header(Path("Pages.docx"), "docx") + "WRITE_HEADING\t\"Report\"\t0" +
                             E + "WRITE_HEADING\t\"One\"\t1" + E + "WRITE_HEADING\t\"Deep\"\t12" +
                             E + "WRITE_PARAGRAPH\t\"multi" + E + "line\"" + E +
                             "CHANGE_ORIENTATION" + E + "CHANGE_MARGIN 1.25 1.25 0.40 0.40" + E +
                             "WRITE_PARAGRAPH\t\"wide\"" + E + "CHANGE_ORIENTATION" + E +
                             "CHANGE_MARGIN 1.00 1.00 1.25 1.25" + E +
                             "WRITE_PARAGRAPH\t\"narrow\"" + E + "END_REPORT" + E;
  ASSERT_EQ(Run(script), kExitWritten) << err.str();
  const ooxml::DocxDocument doc = ooxml::ReadDocx(Path("Pages.docx"));
  ASSERT_TRUE(doc.error.empty()) << doc.error;
  std::vector<std::string> styles;
  for (const auto& b : doc.blocks)
    if (!b.style.empty()) styles.push_back(b.style);
  EXPECT_EQ(styles, (std::vector<std::string>{"Title", "Heading1", "Heading9"}));
  EXPECT_EQ(doc.blocks[3].text, "multi\nline");
  // Letter: 8.5 x 11 in = 12240 x 15840 twips; margins top, bottom, left, right.
  ASSERT_EQ(doc.sections.size(), 3u);
  const struct {
    int width, height;
    bool landscape;
    int top, bottom, left, right;
  } expected[] = {{12240, 15840, false, 1440, 1440, 1800, 1800},
                  {15840, 12240, true, 1800, 1800, 576, 576},
                  {12240, 15840, false, 1440, 1440, 1800, 1800}};
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const ooxml::DocxSection& s = doc.sections[i];
    EXPECT_EQ(s.width, expected[i].width);
    EXPECT_EQ(s.height, expected[i].height);
    EXPECT_EQ(s.landscape, expected[i].landscape);
    EXPECT_EQ(s.top, expected[i].top);
    EXPECT_EQ(s.bottom, expected[i].bottom);
    EXPECT_EQ(s.left, expected[i].left);
    EXPECT_EQ(s.right, expected[i].right);
  }
}

TEST_F(ReportProgramTest, ATurnBeforeAnyTextTurnsTheFirstPageInsteadOfLeavingItBlank) {
  const std::string script = Header(Path("Wide.docx"), "docx") + "CHANGE_ORIENTATION" + E +
                             "CHANGE_MARGIN 1.25 1.25 0.40 0.40" + E + "WRITE_PARAGRAPH\t\"wide\"" +
                             E + "CHANGE_ORIENTATION" + E + "WRITE_PARAGRAPH\t\"tall\"" + E +
                             "END_REPORT" + E;
  ASSERT_EQ(Run(script), kExitWritten) << err.str();
  const ooxml::DocxDocument doc = ooxml::ReadDocx(Path("Wide.docx"));
  ASSERT_TRUE(doc.error.empty()) << doc.error;
  // Two sections, the first landscape and holding the first paragraph: no empty portrait page.
  ASSERT_EQ(doc.sections.size(), 2u);
  EXPECT_TRUE(doc.sections[0].landscape);
  EXPECT_EQ(doc.sections[0].width, 15840);
  EXPECT_EQ(doc.sections[0].left, 576);
  EXPECT_FALSE(doc.sections[1].landscape);
  ASSERT_FALSE(doc.blocks.empty());
  EXPECT_EQ(doc.blocks[0].text, "wide");
}

TEST_F(ReportProgramTest, PicturesWithoutWidthTakeTheirNaturalSizeCappedAtTheText) {
  // After the landscape turn and 0.90 in side margins the text is 11 - 1.8 = 9.2 in wide;
  // 900 px at 96 dpi would be 9.37 in.
  ASSERT_EQ(Run(FromGolden("page_layout.rpt", "Layout.docx")), kExitWritten) << err.str();
  const ooxml::DocxDocument doc = ooxml::ReadDocx(Path("Layout.docx"));
  std::vector<const ooxml::DocxBlock*> pictures;
  for (const auto& b : doc.blocks)
    if (b.kind == ooxml::DocxBlock::kPicture) pictures.push_back(&b);
  ASSERT_EQ(pictures.size(), 3u);
  int media = 0;  // one PNG per picture
  for (const std::string& entry : ooxml::ZipEntries(Path("Layout.docx"))) {
    media += entry.rfind("word/media/", 0) == 0 && entry.substr(entry.size() - 4) == ".png";
  }
  EXPECT_EQ(media, 3);
  EXPECT_EQ(pictures[0]->cx, 5486400);
  EXPECT_EQ(pictures[1]->cx, 5486400);
  EXPECT_EQ(pictures[2]->cx, 8412480);  // 9.2 x 914400
  EXPECT_NEAR(pictures[2]->cy, 8412480.0 * 645 / 900, 1);
  ASSERT_EQ(doc.sections.size(), 2u);
  EXPECT_EQ(doc.sections[1].left, 1296);
  EXPECT_EQ(doc.blocks[0].style, "Heading2");
  EXPECT_EQ(doc.blocks[0].text, "Culvert Summary Table");
}

TEST_F(ReportProgramTest, ExcelGridExportNamesTheSheetAndPlacesItsBlocks) {
  ASSERT_EQ(Run(FromGolden("grid_excel.rpt", "Grid.xlsx")), kExitWritten) << err.str();
  const ooxml::XlsxWorkbook book = ooxml::ReadXlsx(Path("Grid.xlsx"));
  ASSERT_TRUE(book.error.empty()) << book.error;
  ASSERT_EQ(book.sheets.size(), 1u);
  const ooxml::XlsxSheet& s = book.sheets[0];
  EXPECT_EQ(s.name, "Culvert Crossing - X");
  EXPECT_EQ(s.cells.at("A1").text, "Crossing Summary Table");
  EXPECT_EQ(s.cells.count("A2"), 0u);
  EXPECT_EQ(s.cells.at("A3").text, "Flow (cfs)");
  EXPECT_EQ(s.cells.at("B3").text, "Head water (ft)");
  EXPECT_TRUE(s.cells.at("A4").number);
  EXPECT_DOUBLE_EQ(std::stod(s.cells.at("A4").text), 28.32);
  EXPECT_FALSE(s.cells.at("B4").number);
  EXPECT_EQ(s.cells.at("B4").text, "1-S2n");
  EXPECT_DOUBLE_EQ(std::stod(s.cells.at("A5").text), 56.63);
}

TEST_F(ReportProgramTest, ExcelSheetsTablesAndPictures) {
  MakeBmp(Path("plot.bmp"));
  const std::string longName(40, 'L');
  const std::string script =
      Header(Path("Book.xlsx"), "xlsx") + "WRITE_PARAGRAPH\t\"before any sheet\"" + E +
      "WRITE_HEADING\t\"A:B/C*D?E[F]G\\H\"\t0" + E + "WRITE_HEADING\t\"Section\"\t2" + E +
      "WRITE_PARAGRAPH\t\"text\"" + E + "DATA\t\"1.50\"\t\"x\"" + E +
      "DATA_NEXT_ROW\t\"2.50\"\t\"y\"" + E + "WRITE_TABLE\t\"Q (cfs)\"\t\"Code\"" + E +
      "ADD_PICTURE\t\"" + Path("plot.bmp") + "\"\tINCHES\t6" + E +
      "WRITE_PARAGRAPH\t\"after the picture\"" + E + "WRITE_HEADING\t\"" + longName + "\"\t0" + E +
      "WRITE_HEADING\t\"" + longName + "\"\t0" + E + "WRITE_HEADING\t\"report\"\t0" + E +
      "END_REPORT" + E;
  ASSERT_EQ(Run(script), kExitWritten) << err.str();
  const ooxml::XlsxWorkbook book = ooxml::ReadXlsx(Path("Book.xlsx"));
  ASSERT_TRUE(book.error.empty()) << book.error;
  std::vector<std::string> names;
  for (const auto& s : book.sheets) names.push_back(s.name);
  EXPECT_EQ(names, (std::vector<std::string>{"Report", "A-B-C-D-E-F-G-H", std::string(31, 'L'),
                                             std::string(27, 'L') + " (2)", "report (2)"}));
  EXPECT_EQ(book.sheets[0].cells.at("A1").text, "before any sheet");
  const ooxml::XlsxSheet& s = book.sheets[1];
  EXPECT_EQ(s.cells.at("A1").text, "Section");
  EXPECT_TRUE(s.cells.at("A1").bold);
  EXPECT_EQ(s.cells.at("A2").text, "text");
  EXPECT_FALSE(s.cells.at("A2").bold);
  // The header above its rows, bold; numbers as numbers.
  EXPECT_EQ(s.cells.at("A3").text, "Q (cfs)");
  EXPECT_TRUE(s.cells.at("A3").bold);
  EXPECT_EQ(s.cells.at("B3").text, "Code");
  EXPECT_TRUE(s.cells.at("A4").number);
  EXPECT_EQ(s.cells.at("B5").text, "y");
  // The picture at the next free row, the text below it.
  EXPECT_EQ(s.pictureRows, std::vector<int>{5});
  int below = 0;
  for (const auto& [ref, cell] : s.cells)
    if (cell.text == "after the picture") below = std::stoi(ref.substr(1));
  // 6 in on a sheet that prints at its full size is 576 x 412.8 px at 96 px/in: 21 rows of
  // 20 px from row 6, then one free row; anchored by its own size, at its shape.
  EXPECT_EQ(below, 6 + 21 + 1);
  ASSERT_EQ(s.pictureSizes.size(), 1u);
  EXPECT_NEAR(s.pictureSizes[0].second / 9525.0, 412.8, 0.5);  // EMU per px
  EXPECT_NEAR(static_cast<double>(s.pictureSizes[0].first) / s.pictureSizes[0].second,
              900.0 / 645.0, 1e-3);
}

// Numbers line up at their last place: a Word table's column of numbers (marks after them
// included) is right-aligned cell by cell; a column that holds any text, and the header, keep
// their reading order.
TEST_F(ReportProgramTest, WordTablesRightAlignTheirColumnsOfNumbers) {
  const std::string doc = Path("Aligned.docx");
  const std::string script = Header(doc, "docx") + "DATA\t\"1.00\"\t\"Pipe\"\t\"0.366~\"" + E +
                             "DATA_NEXT_ROW\t\"12.50\"\t\"3.10\"\t\"0.0*\"" + E +
                             "WRITE_TABLE\t\"Station (ft)\"\t\"Value\"\t\"Depth (ft)\"" + E +
                             "END_REPORT" + E;
  ASSERT_EQ(Run(script), kExitWritten) << err.str();
  std::string xml;
  ASSERT_TRUE(ooxml::ReadZipEntry(doc, "word/document.xml", xml));
  const std::string right = "<w:jc w:val=\"right\"/>";
  std::size_t count = 0;
  for (std::size_t at = xml.find(right); at != std::string::npos; at = xml.find(right, at + 1))
    ++count;
  EXPECT_EQ(count, 4u);  // both rows of the first and the last column
  // Each right-aligned paragraph holds a number of those columns.
  for (const char* number : {"1.00", "12.50", "0.366~", "0.0*"}) {
    const std::size_t at = xml.find(std::string("<w:t xml:space=\"preserve\">") + number);
    const std::size_t at2 =
        at != std::string::npos ? at : xml.find(std::string(">") + number + "<");
    ASSERT_NE(at2, std::string::npos) << number;
    EXPECT_NE(xml.rfind(right, at2), std::string::npos) << number;
    EXPECT_LT(at2 - xml.rfind(right, at2), 400u) << number;
  }
}

TEST_F(ReportProgramTest, ExitStatusesAndWhatIsLeftOnDisk) {
  MakeBmp(Path("plot.bmp"));
  const std::string doc = Path("Out.docx");
  const std::string body = "WRITE_PARAGRAPH\t\"text\"" + E + "END_REPORT" + E;

  // Missing pieces of the script: status 1 and no document.
  EXPECT_EQ(Run("REPORT_FILENAME\t\"" + doc + "\"" + E + body), kExitBadScript);
  EXPECT_EQ(Run(Header(doc) + "WRITE_PARAGRAPH\t\"text\"" + E), kExitBadScript);
  EXPECT_NE(err.str().find("END_REPORT"), std::string::npos) << err.str();
  EXPECT_FALSE(std::filesystem::exists(doc));
  err.str("");
  EXPECT_EQ(WriteReportDocument(Path("absent.rpt"), err), kExitBadScript);
  EXPECT_EQ(RunReportProgram({"-filename"}, err), kExitBadScript);

  // A folder that does not exist: status 2.
  EXPECT_EQ(Run(Header(Path("no/such/Out.docx")) + body), kExitNotWritten);
  EXPECT_NE(err.str().find("does not exist"), std::string::npos) << err.str();

  // A missing picture: the document is not whole, so it does not replace the one before
  // (status 3, the earlier bytes kept), and stderr says which picture and why.
  ASSERT_EQ(Run(Header(doc) + body), kExitWritten) << err.str();
  const std::string whole = ReadFileBytes(doc);
  err.str("");
  EXPECT_EQ(Run(Header(doc) + "ADD_PICTURE\t\"" + Path("gone.bmp") + "\"\tINCHES\t6" + E + body),
            kExitIncomplete);
  const std::string warned = err.str();
  EXPECT_NE(warned.find("gone.bmp"), std::string::npos);
  EXPECT_NE(warned.find("was not written"), std::string::npos) << warned;
  EXPECT_EQ(std::count(warned.begin(), warned.end(), '\n'), 2) << warned;
  EXPECT_EQ(ReadFileBytes(doc), whole);
  // A new workbook likewise: none is made.
  err.str("");
  EXPECT_EQ(Run(Header(Path("New.xlsx"), "xlsx") + "ADD_PICTURE\t\"" + Path("gone.bmp") + "\"" + E +
                body),
            kExitIncomplete)
      << err.str();
  EXPECT_FALSE(std::filesystem::exists(Path("New.xlsx")));

  // The target cannot be replaced (a folder with content stands there): status 2, and the
  // folder and its content are untouched; no temporary file stays behind.
  const std::string blocked = Path("Blocked.docx");
  std::filesystem::create_directories(blocked + "/inner");
  EXPECT_EQ(Run(Header(blocked) + body), kExitNotWritten);
  EXPECT_TRUE(std::filesystem::is_directory(blocked + "/inner"));

  // Writing fails part way (a file-size limit): the old document stays byte for byte.
  const std::string old = ReadFileBytes(doc);
  ASSERT_FALSE(old.empty());
  const std::string big = Header(doc) + "ADD_PICTURE\t\"" + Path("plot.bmp") + "\"" + E + body;
  WriteFileBytes(Path("big.rpt"), big);
  for (const char* type : {"docx", "xlsx"}) {
    const std::string target = std::string(type) == "docx" ? doc : Path("Out.xlsx");
    if (target != doc) {
      ASSERT_EQ(Run(qv7test::ReplaceAll(big, doc, target)), kExitWritten) << err.str();
    }
    const std::string before = ReadFileBytes(target);
    WriteFileBytes(Path("big.rpt"), qv7test::ReplaceAll(big, doc, target));
    struct rlimit saved;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    auto* previous = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limit = saved;
    limit.rlim_cur = 2000;  // bytes
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    err.str("");
    const int status = WriteReportDocument(Path("big.rpt"), err);
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    EXPECT_EQ(status, kExitNotWritten) << type;
    EXPECT_EQ(ReadFileBytes(target), before) << type;
  }
  std::vector<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    const std::string name = entry.path().filename().string();
    if (name.size() > 4 && name.substr(name.size() - 4) == ".tmp") left.push_back(name);
  }
  EXPECT_TRUE(left.empty()) << left.front();
}

}  // namespace

namespace {

using namespace report_program;
using qv7test::ReadFileBytes;
using qv7test::WriteFileBytes;

int Lines(const std::string& text) {
  return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

// Pictures the program must not read, or not read whole: each gives one warning saying why,
// and the document, not whole without it, is not written (status 3).
TEST_F(ReportProgramTest, OnlyRegularPicturesOfBoundedSizeAreRead) {
  const std::string fifo = Path("fifo.bmp");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);  // would block a reader for ever
  std::filesystem::create_directories(Path("folder.bmp"));
  {
    // One byte past 64 MB, sparse: no disk space is used.
    std::ofstream big(Path("huge.bmp"), std::ios::binary);
    big.seekp(64 * 1024 * 1024);
    big.put('x');
  }
  const struct {
    std::string path;
    const char* reason;
  } cases[] = {
      {fifo, "not a regular file"},
      {"/dev/zero", "not a regular file"},  // reads without end
      {Path("folder.bmp"), "is a folder"},
      {Path("huge.bmp"), "larger than 64 MB"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    const std::string doc = Path("Pictures.docx");
    ASSERT_EQ(
        Run(Header(doc) + "ADD_PICTURE\t\"" + c.path + "\"\tINCHES\t6" + E + "END_REPORT" + E),
        kExitIncomplete)
        << err.str();
    EXPECT_EQ(Lines(err.str()), 2) << err.str();
    EXPECT_NE(err.str().find(c.reason), std::string::npos) << err.str();
    EXPECT_FALSE(std::filesystem::exists(doc));
  }
}

// The script itself likewise: what is no regular file is refused at once (status 1).
TEST_F(ReportProgramTest, ScriptsAreReadOnlyFromRegularFiles) {
  const std::string fifo = Path("fifo.rpt");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::filesystem::create_directories(Path("folder.rpt"));
  const struct {
    std::string path;
    const char* reason;
  } cases[] = {{fifo, "not a regular file"},
               {"/dev/zero", "not a regular file"},
               {Path("folder.rpt"), "folder"}};
  for (const auto& c : cases) {
    err.str("");
    EXPECT_EQ(RunReportProgram({"-filename", c.path}, err), kExitBadScript) << c.path;
    EXPECT_NE(err.str().find(c.reason), std::string::npos) << err.str();
  }
}

// Letter paper, 8.5 x 11 in, and the default side margins of 1.25 in: text 6 in wide.
TEST_F(ReportProgramTest, PictureSizesAndMarginsBeyondThePageAreClampedToIt) {
  MakeBmp(Path("plot.bmp"));
  const struct {
    const char* inches;
    long long cx;  // EMU
    int warnings;
  } pictures[] = {
      {"6", 5486400, 0},    // fits: as asked
      {"1e9", 5486400, 1},  // the text width, 6 x 914400
      {"1e300", 5486400, 1},
  };
  for (const auto& p : pictures) {
    SCOPED_TRACE(p.inches);
    const std::string doc = Path("Big.docx");
    ASSERT_EQ(Run(Header(doc) + "ADD_PICTURE\t\"" + Path("plot.bmp") + "\"\tINCHES\t" + p.inches +
                  E + "END_REPORT" + E),
              kExitWritten)
        << err.str();
    EXPECT_EQ(Lines(err.str()), p.warnings) << err.str();
    const ooxml::DocxDocument d = ooxml::ReadDocx(doc);
    ASSERT_EQ(d.blocks.size(), 1u);
    EXPECT_EQ(d.blocks[0].cx, p.cx);
    EXPECT_NEAR(static_cast<double>(d.blocks[0].cy), p.cx * 645.0 / 900.0, 1.0);

    // The workbook places it as wide (6 in at 96 px/in: 412.8 px high, 21 rows of 20 px)
    // and finishes at once.
    const std::string book = Path("Big.xlsx");
    ASSERT_EQ(Run(Header(book) + "ADD_PICTURE\t\"" + Path("plot.bmp") + "\"\tINCHES\t" + p.inches +
                  E + "WRITE_PARAGRAPH\t\"below\"" + E + "END_REPORT" + E),
              kExitWritten)
        << err.str();
    EXPECT_EQ(Lines(err.str()), p.warnings) << err.str();
    const ooxml::XlsxWorkbook b = ooxml::ReadXlsx(book);
    ASSERT_EQ(b.sheets.size(), 1u);
    EXPECT_EQ(b.sheets[0].pictureRows, std::vector<int>{0});
    EXPECT_EQ(b.sheets[0].cells.at("A23").text, "below");
  }

  // Margins that leave no room keep 1 in of text each way, shared in proportion:
  // 1e300 top and bottom on 11 in paper are 5 in each; a 10 in left margin against 0 is 7.5.
  const struct {
    const char* margins;           // top, bottom, left, right
    int top, bottom, left, right;  // twips
    int warnings;
  } margins[] = {
      {"1.00 1.00 1.25 1.25", 1440, 1440, 1800, 1800, 0},
      {"1e300 1e300 1e300 1e300", 7200, 7200, 5400, 5400, 1},
      {"1e300 0 10 0", 14400, 0, 10800, 0, 1},
  };
  for (const auto& m : margins) {
    SCOPED_TRACE(m.margins);
    const std::string doc = Path("Margins.docx");
    ASSERT_EQ(Run(Header(doc) + "CHANGE_MARGIN " + m.margins + E + "WRITE_PARAGRAPH\t\"text\"" + E +
                  "END_REPORT" + E),
              kExitWritten)
        << err.str();
    EXPECT_EQ(Lines(err.str()), m.warnings) << err.str();
    const ooxml::DocxDocument d = ooxml::ReadDocx(doc);
    ASSERT_EQ(d.sections.size(), 1u);
    EXPECT_EQ(d.sections[0].top, m.top);
    EXPECT_EQ(d.sections[0].bottom, m.bottom);
    EXPECT_EQ(d.sections[0].left, m.left);
    EXPECT_EQ(d.sections[0].right, m.right);
  }

  // Margins that fit portrait but not landscape (9 in of 8.5 in down) are fitted when the
  // page turns and given back when it turns again.
  const std::string doc = Path("Turns.docx");
  ASSERT_EQ(Run(Header(doc) + "CHANGE_MARGIN 4.5 4.5 1 1" + E + "WRITE_PARAGRAPH\t\"tall\"" + E +
                "CHANGE_ORIENTATION" + E + "WRITE_PARAGRAPH\t\"wide\"" + E + "CHANGE_ORIENTATION" +
                E + "WRITE_PARAGRAPH\t\"tall\"" + E + "END_REPORT" + E),
            kExitWritten)
      << err.str();
  EXPECT_EQ(Lines(err.str()), 1) << err.str();
  const ooxml::DocxDocument d = ooxml::ReadDocx(doc);
  ASSERT_EQ(d.sections.size(), 3u);
  EXPECT_EQ(d.sections[0].top, 6480);  // 4.5 in
  EXPECT_EQ(d.sections[1].top, 5400);  // (8.5 - 1) / 2 = 3.75 in
  EXPECT_EQ(d.sections[1].bottom, 5400);
  EXPECT_EQ(d.sections[2].top, 6480);
}

// Targets the program must refuse: the status says whose fault it is, the message why, and
// nothing on disk changes.
TEST_F(ReportProgramTest, TargetsItMayNotWriteAreRefusedWithTheReason) {
  MakeBmp(Path("plot.bmp"));
  std::filesystem::create_directories(Path("Folder.docx"));
  std::filesystem::create_symlink(Path("report.rpt"), Path("link.docx"));
  const std::string fifo = Path("fifo.docx");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string body = "ADD_PICTURE\t\"" + Path("plot.bmp") + "\"" + E + "END_REPORT" + E;
  const std::string picture = ReadFileBytes(Path("plot.bmp"));
  const struct {
    const char* what;
    std::string target;
    int status;
    const char* reason;
  } cases[] = {
      {"the script itself", Path("report.rpt"), kExitBadScript, "the script itself"},
      {"the script by another spelling", Path("./report.rpt"), kExitBadScript, "the script itself"},
      {"a link to the script", Path("link.docx"), kExitBadScript, "the script itself"},
      {"a picture of the script", Path("plot.bmp"), kExitBadScript, "one of the script's pictures"},
      {"a folder", Path("Folder.docx"), kExitNotWritten, "is a folder"},
      {"a pipe", fifo, kExitNotWritten, "not a regular file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string script = Header(c.target, "docx") + body;
    EXPECT_EQ(Run(script), c.status);
    EXPECT_NE(err.str().find(c.reason), std::string::npos) << err.str();
    EXPECT_EQ(err.str().find("Success"), std::string::npos) << err.str();
    EXPECT_EQ(ReadFileBytes(Path("report.rpt")), script);
    EXPECT_EQ(ReadFileBytes(Path("plot.bmp")), picture);
  }
  EXPECT_TRUE(std::filesystem::is_directory(Path("Folder.docx")));
  EXPECT_TRUE(std::filesystem::is_fifo(fifo));

  // A NUL inside the name: the system would see only "cut", another file than the one named.
  const std::string withNul = Header(Path("cut") + std::string(1, '\0') + "more.docx") + body;
  EXPECT_EQ(Run(withNul), kExitBadScript);
  EXPECT_NE(err.str().find("NUL"), std::string::npos) << err.str();
  EXPECT_FALSE(std::filesystem::exists(Path("cut")));
  std::vector<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    const std::string name = entry.path().filename().string();
    if (name.size() > 4 && name.substr(name.size() - 4) == ".tmp") left.push_back(name);
  }
  EXPECT_TRUE(left.empty()) << left.front();
}

// Cells past row 1,048,576 or column XFD (16,384) cannot be written: the rest of the
// workbook is, with one warning per sheet, and status 3 says it is incomplete. A column
// past XFD must not wrap round onto column A.
TEST_F(ReportProgramTest, CellsPastTheSheetAreCountedOnceAndTheStatusSaysSo) {
  const std::string book = Path("Edge.xlsx");
  std::string script = Header(book) + "WRITE_HEADING\t\"First\"\t0" + E;
  // Three rows of two cells at the last row: the first row fits, 4 cells do not.
  script += "DATA\t\"a\"\t\"b\"" + E + "DATA_NEXT_ROW\t\"c\"\t\"d\"" + E +
            "DATA_NEXT_ROW\t\"e\"\t\"f\"" + E + "WRITE_TO_SHEET\t1048576\t1" + E;
  // Three cells from the last column: XFD2 fits, 2 do not; 65537 would wrap to column A.
  script += "DATA\t\"x\"\t\"y\"\t\"z\"" + E + "WRITE_TO_SHEET\t2\t16384" + E;
  script += "DATA\t\"wrapped\"" + E + "WRITE_TO_SHEET\t3\t65537" + E;
  script += "WRITE_HEADING\t\"Second\"\t0" + E + "WRITE_PARAGRAPH\t\"fine\"" + E + "END_REPORT" + E;
  EXPECT_EQ(Run(script), kExitIncomplete);
  const std::string warned = err.str();
  EXPECT_EQ(Lines(warned), 2) << warned;  // the sheet's count and the closing line
  EXPECT_NE(warned.find("sheet \"First\": 7 cells"), std::string::npos) << warned;
  const ooxml::XlsxWorkbook b = ooxml::ReadXlsx(book);
  ASSERT_TRUE(b.error.empty()) << b.error;
  ASSERT_EQ(b.sheets.size(), 2u);
  const auto& cells = b.sheets[0].cells;
  EXPECT_EQ(cells.at("A1048576").text, "a");
  EXPECT_EQ(cells.at("B1048576").text, "b");
  EXPECT_EQ(cells.at("XFD2").text, "x");
  EXPECT_EQ(cells.count("A3"), 0u);
  EXPECT_EQ(cells.size(), 3u);
  EXPECT_EQ(b.sheets[1].cells.at("A1").text, "fine");
}

// A binary file read as a script: each unknown command is quoted with its control bytes
// escaped and cut short, and after five of them one line counts the rest.
TEST_F(ReportProgramTest, UnknownCommandsAreEchoedEscapedShortAndCounted) {
  std::string junk;
  for (int line = 0; line < 627; ++line) {
    for (int i = 0; i < 300; ++i)
      junk += static_cast<char>((line * 7 + i * 13) % 32 == 10 ? 1 : (line * 7 + i * 13) % 32);
    junk += '\n';
  }
  const std::string script =
      Header(Path("Junk.docx")) + "FRO\x01\x1B[2JB" + E + junk + "END_REPORT" + E;
  ASSERT_EQ(Run(script), kExitWritten) << err.str();
  const std::string warned = err.str();
  EXPECT_EQ(Lines(warned), 6) << warned;
  EXPECT_NE(warned.find("unknown command \"FRO\\x01\\x1B[2JB\" is ignored"), std::string::npos)
      << warned;
  EXPECT_NE(warned.find("623 more unknown commands or stray lines were ignored"), std::string::npos)
      << warned;
  for (const char c : warned)
    EXPECT_TRUE(c == '\n' || static_cast<unsigned char>(c) >= 0x20) << int(c);
  // The quoted part holds at most 40 characters, an escape taking four bytes.
  std::istringstream lines(warned);
  for (std::string line; std::getline(lines, line);) {
    const std::size_t open = line.find('"'), close = line.rfind('"');
    if (open == std::string::npos) continue;
    EXPECT_LE(close - open - 1, 40u * 4 + 3) << line;
  }
}

}  // namespace

namespace {

using namespace report_program;

// The PNG in the document has the very pixels of the bitmap, whether the picture fits a
// palette (256 colours at most) or not.
TEST_F(ReportProgramTest, PicturesKeepEveryPixelWhateverTheirColours) {
  const struct {
    const char* what;
    int colours;
  } cases[] = {
      {"two colours", 2}, {"256 colours", 256}, {"257 colours", 257}, {"a colour per pixel", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QImage image(300, 200, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) {
        const int n = y * image.width() + x;
        const int k = c.colours > 0 ? n % c.colours : n;
        image.setPixel(x, y, qRgb(k & 0xFF, (k >> 8) & 0xFF, (k * 7) & 0xFF));
      }
    }
    const std::string bmp = Path("colours.bmp");
    ASSERT_TRUE(image.save(QString::fromStdString(bmp), "BMP"));
    const std::string doc = Path("Colours.docx");
    ASSERT_EQ(Run(Header(doc) + "ADD_PICTURE\t\"" + bmp + "\"\tINCHES\t3" + E + "END_REPORT" + E),
              kExitWritten)
        << err.str();
    const ooxml::DocxDocument d = ooxml::ReadDocx(doc);
    ASSERT_EQ(d.blocks.size(), 1u);
    std::string png;
    ASSERT_TRUE(ooxml::ReadZipEntry(doc, "word/" + d.targets.at(d.blocks[0].embed), png));
    const QImage back = QImage::fromData(QByteArray::fromStdString(png), "PNG")
                            .convertToFormat(QImage::Format_RGB32);
    const QImage original =
        QImage(QString::fromStdString(bmp)).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(back.size(), original.size());
    EXPECT_TRUE(back == original);
  }
}

}  // namespace

}  // namespace report_program_test_file
