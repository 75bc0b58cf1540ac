// The report program in process: how it reads scripts, the Word and Excel documents it
// writes (read back through a zip reader and an XML parser), and its exit statuses.

#include "tools/report_program/report_program.h"

#include <sys/resource.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include <csignal>
#include <filesystem>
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
    return qv7test::ReplaceAll(qv7test::ReplaceAll(Golden(golden), "@DOC@", Path(document)), "@IMAGES@", images);
  }

  qv7test::ScopedTempDir dir;
  std::ostringstream err;
};

TEST_F(ReportProgramTest, ReaderTakesLineEndsQuotesAndEncodings) {
  const std::string body =
      "WRITE_PARAGRAPH\t\"first\r\nsecond\"" + E +              // a quoted field over a line end
      "WRITE_PARAGRAPH\t\"Pipe 36\" dia\"" + E +                 // a quote inside a paragraph
      "TABLE_STYLE\t\"Grid\"DATA\t\"36\x87 pipe\"\t\"c\xC4\x87\"" + E +  // 0x87 and U+0107 in cells
      "WRITE_TABLE\t\"H\"" + E + E + E +                          // empty lines
      "WRITE_PARAGRAPH\t\"m\xC2\xB2 and \xB2 and \x87\"" + E +   // UTF-8, then Windows-1252
      "WRITE_HEADING\t\"Title\"\t3" + E +
      "FROBNICATE\t\"x\"" + E +
      "ADD_PICTURE\t\"/p/a.bmp\"\tINCHES\t6.00" + E +
      "CHANGE_MARGIN 1.25 1.25 0.40 0.40" + E + "END_REPORT" + E;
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
      {"unknown TYPE", "REPORT_FILENAME\t\"" + doc + "\"" + E + "TYPE\tpdf" + E + "BEGIN_REPORT" + E +
                           "END_REPORT" + E},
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
  } cases[] = {{"28.32", true}, {"-0.5", true}, {"1e3", true}, {"1000", true},
               {"1-S2n", false}, {"28,32", false}, {" 28.32", false}, {"28.32 ft", false},
               {"", false},      {"nan", false},  {"inf", false},     {"0x10", false}};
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
    if (part.size() < 5 || (part.substr(part.size() - 4) != ".xml" && part.substr(part.size() - 5) != ".rels")) continue;
    std::string xml;
    ASSERT_TRUE(ooxml::ReadZipEntry(Path("Bridge.docx"), part, xml));
    EXPECT_EQ(ooxml::XmlError(xml), "") << part;
  }
  std::string styles;
  ASSERT_TRUE(ooxml::ReadZipEntry(Path("Bridge.docx"), "word/styles.xml", styles));
  EXPECT_NE(styles.find("<w:pPrDefault><w:pPr><w:spacing w:before=\"0\" w:after=\"0\" w:line=\"240\""),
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

TEST_F(ReportProgramTest, WordSectionsFollowOrientationAndMargins) {
  const std::string script =
      Header(Path("Pages.docx"), "docx") + "WRITE_HEADING\t\"Report\"\t0" + E +
      "WRITE_HEADING\t\"One\"\t1" + E + "WRITE_HEADING\t\"Deep\"\t12" + E +
      "WRITE_PARAGRAPH\t\"multi" + E + "line\"" + E + "CHANGE_ORIENTATION" + E +
      "CHANGE_MARGIN 1.25 1.25 0.40 0.40" + E + "WRITE_PARAGRAPH\t\"wide\"" + E +
      "CHANGE_ORIENTATION" + E + "CHANGE_MARGIN 1.00 1.00 1.25 1.25" + E +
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
                             "CHANGE_MARGIN 1.25 1.25 0.40 0.40" + E + "WRITE_PARAGRAPH\t\"wide\"" + E +
                             "CHANGE_ORIENTATION" + E + "WRITE_PARAGRAPH\t\"tall\"" + E + "END_REPORT" + E;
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
  // 6 in at 96 px/in is 576 x 412.8 px: 21 rows of 20 px from row 6, then one free row.
  EXPECT_EQ(below, 6 + 21 + 1);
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

  // A missing picture: a placeholder paragraph, one line on stderr, status 0.
  EXPECT_EQ(Run(Header(doc) + "ADD_PICTURE\t\"" + Path("gone.bmp") + "\"\tINCHES\t6" + E + body),
            kExitWritten);
  const std::string warned = err.str();
  EXPECT_NE(warned.find("gone.bmp"), std::string::npos);
  EXPECT_EQ(std::count(warned.begin(), warned.end(), '\n'), 1) << warned;
  const ooxml::DocxDocument d = ooxml::ReadDocx(doc);
  ASSERT_FALSE(d.blocks.empty());
  EXPECT_EQ(d.blocks[0].text, "Picture not available: gone.bmp");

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

}  // namespace report_program_test_file
