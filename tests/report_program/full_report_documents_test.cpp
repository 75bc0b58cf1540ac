// "qv7 -buildfullreport" end to end on a copy of the bundled example, without a display: the
// document the real report program makes (read back, and through LibreOffice), the script and
// pictures it leaves without GENERATE, the workbook of REPORTTYPE 1, and the failing runs.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "ooxml_reader.h"
#include "pdf_text.h"
#include "support/sanitizer_sets.h"
#include "support/test_support.h"

namespace full_report_documents_test_file {

namespace {

using qv7test::ReadFileBytes;
using qv7test::WriteFileBytes;

const std::string kExample =
    std::string(QV7_SOURCE_DIR) + "/examples/open_run_save/two_crossings.qv7";
const std::string kAopExample = std::string(QV7_SOURCE_DIR) + "/examples/aop/aop_crossings.qv7";
const std::string kBin = std::string(QV7_BINARY_DIR) + "/bin/";
const char* const kTitle = "QV-7 Culvert Analysis Report";

// What the example's two crossings give under the full report's 25 names, in that order: the
// project sections once, then per crossing its named heading, its sections, each culvert's
// named heading and block, tailwater and roadway (the AOP and low-flow names find no data,
// "Project Data" and the empty notes write nothing).
std::vector<std::string> ExpectedHeadings() {
  return {kTitle,
          "Project Notes",
          "Crossing: Mill Creek",
          "Crossing Discharge Data",
          "Table 1 - Summary of Culvert Flows at crossing: Mill Creek",
          "Rating Curve Plot for crossing: Mill Creek",
          "Crossing Front View (Roadway Profile): Mill Creek",
          "Culvert: East Pipe",
          "Table 2 - Culvert Summary Table: East Pipe",
          "Culvert Barrel Data",
          "Culvert Performance Curve Plot: East Pipe",
          "Water Surface Profile Plot for Culvert: East Pipe",
          "Site Data - East Pipe",
          "Culvert Data Summary - East Pipe",
          "Culvert: West Pipe",
          "Table 3 - Culvert Summary Table: West Pipe",
          "Culvert Barrel Data",
          "Culvert Performance Curve Plot: West Pipe",
          "Water Surface Profile Plot for Culvert: West Pipe",
          "Site Data - West Pipe",
          "Culvert Data Summary - West Pipe",
          "Tailwater Channel Data for Crossing: Mill Creek",
          "Tailwater Rating Curve Plot for crossing: Mill Creek",
          "Table 4 - Downstream Channel Rating Curve (crossing: Mill Creek)",
          "Roadway Data for crossing: Mill Creek",
          "Crossing: Hillside Drop",
          "Crossing Discharge Data",
          "Table 5 - Summary of Culvert Flows at crossing: Hillside Drop",
          "Rating Curve Plot for crossing: Hillside Drop",
          "Crossing Front View (Roadway Profile): Hillside Drop",
          "Culvert: Drop Pipe",
          "Table 6 - Culvert Summary Table: Drop Pipe",
          "Culvert Barrel Data",
          "Culvert Performance Curve Plot: Drop Pipe",
          "Water Surface Profile Plot for Culvert: Drop Pipe",
          "Site Data - Drop Pipe",
          "Culvert Data Summary - Drop Pipe",
          "Tailwater Channel Data for Crossing: Hillside Drop",
          "Tailwater Rating Curve Plot for crossing: Hillside Drop",
          "Table 7 - Downstream Channel Rating Curve (crossing: Hillside Drop)",
          "Roadway Data for crossing: Hillside Drop"};
}

// The Word report's headings: the key to the flow types follows the last crossing.
std::vector<std::string> ExpectedWordHeadings() {
  std::vector<std::string> headings = ExpectedHeadings();
  headings.push_back("Key to the Flow Type Codes");
  return headings;
}

bool IsPlotHeading(const std::string& text) {
  return text.find("Plot") != std::string::npos || text.find("Front View") != std::string::npos;
}

std::vector<std::string> BlankSeparated(std::string text) {
  // A no-break space is a blank that keeps its words on one line.
  for (std::size_t at; (at = text.find("\xC2\xA0")) != std::string::npos;) text.replace(at, 2, " ");
  std::vector<std::string> words;
  std::istringstream in(text);
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

std::string Squeezed(std::string s) {
  s.erase(std::remove_if(s.begin(), s.end(), [](unsigned char ch) { return std::isspace(ch); }),
          s.end());
  return s;
}

// Every entry below a folder (links not followed), with the bytes of its regular files.
std::map<std::string, std::string> Entries(const std::string& root) {
  std::map<std::string, std::string> entries;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
    entries[entry.path().string()] = entry.is_symlink() ? "link"
                                     : entry.is_regular_file()
                                         ? ReadFileBytes(entry.path().string())
                                         : "";
  return entries;
}

// The working folders of report runs left in a folder (each run makes one of its own).
std::vector<std::string> RunFolders(const std::string& folder) {
  std::vector<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    if (entry.path().filename().string().rfind(".qv7-report-", 0) == 0)
      left.push_back(entry.path().string());
  return left;
}

// The pictures of a Word document, or -1 when it cannot be read.
int DocxPictures(const std::string& document) {
  const ooxml::DocxDocument doc = ooxml::ReadDocx(document);
  if (!doc.error.empty()) return -1;
  return static_cast<int>(std::count_if(
      doc.blocks.begin(), doc.blocks.end(),
      [](const ooxml::DocxBlock& b) { return b.kind == ooxml::DocxBlock::kPicture; }));
}

class FullReportRun : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(home);
    std::filesystem::create_directories(jobs);
    WriteFileBytes(project, ReadFileBytes(kExample));
  }

  qv7test::ProgramRun Run(std::vector<std::string> args,
                          const std::string& program = kBin + "qv7") {
    args.push_back(project);
    return qv7test::RunProgram(program, args, home);
  }

  qv7test::ScopedTempDir dir;
  const std::string home = dir.path() + "home/";
  const std::string jobs = dir.path() + "Jobs dir/";  // a blank in the path
  const std::string project = jobs + "two_crossings.qv7";
  const std::string folder = jobs + "two_crossings/";
};

TEST_F(FullReportRun, GenerateWritesTheDocumentRemovesTheScriptAndOpensNothing) {
  const qv7test::ProgramRun run = Run({"-buildfullreport", "GENERATE"});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string document = jobs + "two_crossings.docx";
  ASSERT_TRUE(std::filesystem::exists(document)) << run.out << run.err;
  EXPECT_NE(run.out.find("The document was written: " + document), std::string::npos) << run.out;
  // The script, its pictures and the run's working folder are gone, and no folder named after
  // the document is left empty; the project is not saved.
  EXPECT_FALSE(std::filesystem::exists(folder));
  EXPECT_TRUE(RunFolders(jobs).empty());
  EXPECT_EQ(ReadFileBytes(project), ReadFileBytes(kExample));

  const ooxml::DocxDocument doc = ooxml::ReadDocx(document);
  ASSERT_TRUE(doc.error.empty()) << doc.error;
  std::vector<std::string> headings;
  int pictures = 0, plotsPictured = 0;
  for (size_t i = 0; i < doc.blocks.size(); ++i) {
    const ooxml::DocxBlock& b = doc.blocks[i];
    if (b.kind == ooxml::DocxBlock::kPicture) ++pictures;
    if (b.kind != ooxml::DocxBlock::kParagraph ||
        (b.style != "Title" && b.style.rfind("Heading", 0) != 0))
      continue;
    headings.push_back(b.text);
    if (IsPlotHeading(b.text) && i + 1 < doc.blocks.size() &&
        doc.blocks[i + 1].kind == ooxml::DocxBlock::kPicture)
      ++plotsPictured;
  }
  EXPECT_EQ(headings, ExpectedWordHeadings());
  EXPECT_EQ(doc.blocks.front().style, "Title");
  // Rating curve, front view and tailwater plot per crossing, two plots per culvert.
  EXPECT_EQ(plotsPictured, 2 * 3 + 3 * 2);
  EXPECT_EQ(pictures, plotsPictured);

  // Slopes with four decimals, from the example's numbers: the channels 0.01 and 0.005; the
  // straight pipes (0, 100) to (100, 99); the drop pipe (0, 120), break (60, 100), outlet
  // (150, 99.5), i.e. 20 / 60 and 0.5 / 90. With two decimals the last two read 0.01.
  auto shows = [&doc](const std::string& label, const std::string& value) {
    for (const ooxml::DocxBlock& b : doc.blocks) {
      if (b.kind == ooxml::DocxBlock::kParagraph && b.text == label + ": " + value + " ft/ft")
        return true;
      for (const auto& row : b.rows)
        if (row.size() >= 2 && row[0] == label && row[1] == value) return true;
    }
    return false;
  };
  const std::pair<const char*, const char*> slopes[] = {{"Channel Slope", "0.0100"},
                                                        {"Channel Slope", "0.0050"},
                                                        {"Culvert Slope", "0.0100"},
                                                        {"Upper Culvert Section Slope", "0.3333"},
                                                        {"Runout Culvert Section Slope", "0.0056"}};
  for (const auto& [label, value] : slopes)
    EXPECT_TRUE(shows(label, value)) << label << " " << value;
  // The entrance loss coefficient the analysis used for the concrete pipes with a square-edged
  // headwall: 0.5 in the published table of entrance loss coefficients for outlet control
  // (HDS-5, concrete pipe, headwall, square edge).
  std::string shown;
  for (const ooxml::DocxBlock& b : doc.blocks)
    if (b.text.rfind("Entrance Loss Coefficient (Ke): ", 0) == 0) shown += b.text + "\n";
  EXPECT_EQ(shown,
            "Entrance Loss Coefficient (Ke): 0.50\nEntrance Loss Coefficient (Ke): "
            "0.50\nEntrance Loss Coefficient (Ke): 0.50\n");

  std::vector<std::string> texts, infos;
  if (!pdftext::ConvertToPdf({document}, dir.path(), texts, infos))
    GTEST_SKIP() << "LibreOffice is not installed";
  ASSERT_EQ(texts.size(), 1u);
  const std::string text = Squeezed(texts[0]);
  for (const std::string shown : {"Project Units: U.S. Customary Units", "Crossing Discharge Data",
                                  "Summary of Culvert Flows at crossing: Mill Creek",
                                  "Summary of Culvert Flows at crossing: Hillside Drop"})
    EXPECT_NE(text.find(Squeezed(shown)), std::string::npos) << shown << "\n" << texts[0];
}

TEST_F(FullReportRun, WithoutGenerateTheEndedScriptAndItsPicturesStay) {
  const qv7test::ProgramRun run = Run({"-buildfullreport"});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string script = ReadFileBytes(folder + "two_crossings.rpt");
  ASSERT_GE(script.size(), 12u);
  EXPECT_EQ(script.substr(script.size() - 12), "END_REPORT\r\n");
  EXPECT_FALSE(std::filesystem::exists(jobs + "two_crossings.docx"));
  int bitmaps = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder + "images")) {
    if (entry.path().extension() != ".bmp") continue;  // the folder's mark of its maker
    EXPECT_EQ(ReadFileBytes(entry.path().string()).substr(0, 2), "BM") << entry.path();
    ++bitmaps;
  }
  EXPECT_EQ(bitmaps, 12);
  EXPECT_EQ(run.out.find("The document was written"), std::string::npos);
}

TEST_F(FullReportRun, ReportTypeOneMakesAWorkbookWithEveryTableUnderItsHeaderRow) {
  const qv7test::ProgramRun run = Run({"-buildfullreport", "REPORTTYPE", "1", "GENERATE"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_FALSE(std::filesystem::exists(jobs + "two_crossings.docx"));
  const ooxml::XlsxWorkbook book = ooxml::ReadXlsx(jobs + "two_crossings.xlsx");
  ASSERT_TRUE(book.error.empty()) << book.error;
  ASSERT_FALSE(book.sheets.empty());
  std::vector<std::string> tables;
  std::vector<std::string> headings = ExpectedHeadings();
  for (const ooxml::XlsxSheet& sheet : book.sheets) {
    for (const auto& [ref, cell] : sheet.cells) {
      headings.erase(std::remove(headings.begin(), headings.end(), cell.text), headings.end());
      if (ref[0] != 'A' || cell.text.rfind("Table ", 0) != 0) continue;
      tables.push_back(cell.text);
      const int row = std::stoi(ref.substr(1));
      const auto header = sheet.cells.find("A" + std::to_string(row + 1));
      const auto data = sheet.cells.find("A" + std::to_string(row + 2));
      ASSERT_NE(header, sheet.cells.end()) << cell.text;
      EXPECT_FALSE(header->second.number) << cell.text;
      EXPECT_TRUE(header->second.bold) << cell.text;
      ASSERT_NE(data, sheet.cells.end()) << cell.text;
      EXPECT_TRUE(data->second.number) << cell.text << ": " << data->second.text;
    }
  }
  EXPECT_EQ(tables.size(), 7u);
  // Printed at 8 pt or more, one page wide, under the title and the crossings (the key to the
  // flow types after them, on a sheet of its own: its long meanings wrap in their column),
  // pages numbered.
  ASSERT_EQ(book.sheets.size(), 2u);
  const std::string key = "Key to the Flow Type Codes";
  EXPECT_EQ(book.sheets[0].header,
            std::string("&L") + kTitle + "&RCrossing: Mill Creek, Crossing: Hillside Drop, " + key);
  EXPECT_EQ(book.sheets[1].header, std::string("&L") + kTitle + "&R" + key);
  EXPECT_EQ(book.sheets[1].name, key);
  for (const ooxml::XlsxSheet& sheet : book.sheets) {
    EXPECT_GE(ooxml::PrintedPoints(book, sheet, sheet.fitToPage), 8.0) << sheet.name;
    EXPECT_TRUE(sheet.fitToPage) << sheet.name;
    EXPECT_EQ(sheet.footer, "&CPage &P of &N");
  }
  std::set<std::string> codes;
  for (const auto& [ref, cell] : book.sheets[1].cells)
    if (ref[0] == 'A') codes.insert(cell.text);
  for (int code = 0; code <= 7; ++code) EXPECT_EQ(codes.count(std::to_string(code)), 1u) << code;
  // The title names the sheet rather than a cell.
  EXPECT_EQ(headings, std::vector<std::string>{kTitle});
  EXPECT_EQ(book.sheets.front().name, kTitle);
}

// The script's commands in order, each as its word and its unquoted fields.
struct ScriptCommand {
  std::string word;
  std::vector<std::string> fields;
};
std::vector<ScriptCommand> ScriptCommands(const std::string& script) {
  std::vector<ScriptCommand> commands;
  std::istringstream in(script);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::vector<std::string> parts;
    std::stringstream split(line);
    for (std::string f; std::getline(split, f, '\t');) parts.push_back(f);
    if (parts.empty()) continue;
    ScriptCommand c{parts[0], {}};
    for (std::size_t i = 1; i < parts.size(); ++i) {
      std::string f = parts[i];
      if (f.size() >= 2 && f.front() == '"' && f.back() == '"') f = f.substr(1, f.size() - 2);
      c.fields.push_back(qv7test::ReplaceAll(f, "\\\"", "\""));
    }
    commands.push_back(std::move(c));
  }
  return commands;
}

// The printed size (pt) of a number set in Calibri or its metric twin Carlito, from its width
// on the page: every digit is 1038/2048 em wide, the point 517 (Calibri's horizontal metrics).
double NumberPoints(const std::string& word, double width) {
  double em = 0;
  for (const char c : word) em += (c == '.' ? 517.0 : 1038.0) / 2048;
  return width / em;
}

// Both bundled examples' workbooks and an SI project's, as LibreOffice prints them with the
// workbook font's metrics (Carlito): every number of every page at 8 pt or more and every
// word as high as they are; every picture at its shape, its smallest text (11 px of a chart
// 540 px wide, magnified with the picture) at 8 pt or more; every table row whole on a page,
// a part of a table cut to fit led by its row names; a heading on the page of what follows
// it, a table's last row on the page of the row before it and of the note below it.
TEST_F(FullReportRun, EveryWorkbookPrintsWholeAtEightPointsPicturesIncluded) {
  std::string si = ReadFileBytes(kExample);
  si = qv7test::ReplaceAll(si, "UNITS                0", "UNITS                1");
  si = qv7test::ReplaceAll(si, "\"Mill Creek\"",
                           "\"Mill Creek Crossing 1 at the County Road 17 Embankment\"");
  const std::pair<std::string, std::string> cases[] = {
      {"two_crossings", ReadFileBytes(kExample)},
      {"aop_crossings", ReadFileBytes(kAopExample)},
      {"si_long", si}};
  std::vector<std::string> documents, scripts;
  for (const auto& [name, bytes] : cases) {
    const std::string file = jobs + name + ".qv7";
    WriteFileBytes(file, bytes);
    // Once for the script the document is made from, once for the document.
    qv7test::ProgramRun run =
        qv7test::RunProgram(kBin + "qv7", {"-buildfullreport", "REPORTTYPE", "1", file}, home);
    ASSERT_EQ(run.status, 0) << run.err;
    scripts.push_back(ReadFileBytes(jobs + name + "/" + name + ".rpt"));
    run = qv7test::RunProgram(kBin + "qv7",
                              {"-buildfullreport", "REPORTTYPE", "1", "GENERATE", file}, home);
    ASSERT_EQ(run.status, 0) << run.err;
    documents.push_back(jobs + name + ".xlsx");
  }
  // Every sheet fitted one page wide at 8 pt by its settings, under the title and the crossings,
  // its pages numbered.
  for (const std::string& document : documents) {
    const ooxml::XlsxWorkbook book = ooxml::ReadXlsx(document);
    ASSERT_TRUE(book.error.empty()) << book.error;
    for (const ooxml::XlsxSheet& sheet : book.sheets) {
      EXPECT_TRUE(sheet.fitToPage) << document << " " << sheet.name;
      EXPECT_GE(ooxml::PrintedPoints(book, sheet, sheet.fitToPage), 8.0) << sheet.name;
      const std::string parts =
          sheet.header.substr(std::min(sheet.header.find("&R"), sheet.header.size()));
      EXPECT_EQ(sheet.header.rfind(std::string("&L") + kTitle + "&R", 0), 0u) << sheet.header;
      EXPECT_TRUE(parts.rfind("&RCrossing: ", 0) == 0 || parts == "&RKey to the Flow Type Codes")
          << sheet.header;
      EXPECT_EQ(sheet.footer, "&CPage &P of &N");
    }
  }
  std::vector<std::string> texts, infos;
  if (!pdftext::ConvertToPdf(documents, dir.path(), texts, infos))
    GTEST_SKIP() << "LibreOffice is not installed";
  for (std::size_t d = 0; d < documents.size(); ++d) {
    SCOPED_TRACE(documents[d]);
    const std::string pdf = dir.path() + "pdf/" + cases[d].first + ".pdf";
    const std::string fonts = pdftext::ToolOutput({"pdffonts", pdf}, dir.path());
    if (fonts.find("Carlito") == std::string::npos && fonts.find("Calibri") == std::string::npos) {
      if (qv7test::RunningUnderCI())
        ADD_FAILURE() << "Carlito (fonts-crosextra-carlito) is required";
      GTEST_SKIP() << "the workbook font is drawn with another font's metrics:\n" << fonts;
    }

    // Printed sizes: numbers by their widths, every word by its height against theirs.
    const std::string boxes = pdftext::ToolOutput({"pdftotext", "-bbox", pdf, "-"}, dir.path());
    const std::regex word(
        "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">"
        "([^<]*)</word>");
    const std::regex number("[0-9]+(\\.[0-9]+)?");
    double smallest = 1e9, heightPerPoint = 0, lowest = 1e9;
    int numbers = 0;
    std::string smallestWord;
    for (auto it = std::sregex_iterator(boxes.begin(), boxes.end(), word);
         it != std::sregex_iterator(); ++it) {
      const double width = std::stod((*it)[3]) - std::stod((*it)[1]);
      const double height = std::stod((*it)[4]) - std::stod((*it)[2]);
      const std::string text = (*it)[5];
      lowest = std::min(lowest, height);
      if (text.size() < 3 || !std::regex_match(text, number)) continue;
      const double points = NumberPoints(text, width);
      ++numbers;
      heightPerPoint = std::max(heightPerPoint, height / points);
      if (points < smallest) {
        smallest = points;
        smallestWord = text;
      }
    }
    ASSERT_GT(numbers, 100);
    EXPECT_GE(smallest, 8.0 - 0.02) << smallestWord;
    EXPECT_GE(lowest / heightPerPoint, 8.0 - 0.05) << "a word set smaller than the numbers";

    // Pictures: as many pixels per inch across as down, and few enough for 8 pt text.
    const std::string images = pdftext::ToolOutput({"pdfimages", "-list", pdf}, dir.path());
    std::set<int> picturePages;
    std::istringstream list(images);
    int pictures = 0;
    for (std::string line; std::getline(list, line);) {
      std::istringstream fields(line);
      std::vector<std::string> f;
      for (std::string x; fields >> x;) f.push_back(x);
      if (f.size() < 14 || f[2] != "image") continue;
      ++pictures;
      picturePages.insert(std::stoi(f[0]));
      const double width = std::stod(f[3]), xPpi = std::stod(f[12]), yPpi = std::stod(f[13]);
      EXPECT_NEAR(xPpi, yPpi, 1.0) << line;
      EXPECT_GE(11 * width / 540 * 72 / xPpi, 8.0) << line;
    }
    EXPECT_GT(pictures, 3);

    // Page by page, as the script wrote it.
    std::vector<std::string> pages;
    std::stringstream split(texts[d]);
    for (std::string page; std::getline(split, page, '\f');) pages.push_back(Squeezed(page));
    auto onePage = [&pages](const std::vector<std::string>& all) {
      for (const std::string& p : pages) {
        if (std::all_of(all.begin(), all.end(),
                        [&p](const std::string& t) { return p.find(t) != std::string::npos; }))
          return true;
      }
      return false;
    };
    // A row is whole when its cells print in order on one page, or in parts on pages of their
    // own that each lead with its first cell.
    // The words of each page, for a row whose long text wraps in its cell: its lines and the
    // other cells' then interleave on the page, and the row is whole when all its words are on
    // one page.
    std::vector<std::set<std::string>> pageWords;
    {
      std::stringstream pagesIn(texts[d]);
      for (std::string page; std::getline(pagesIn, page, '\f');) {
        const std::vector<std::string> w = BlankSeparated(page);
        pageWords.emplace_back(w.begin(), w.end());
      }
    }
    auto wordsOnOnePage = [&pageWords](const std::vector<std::string>& row) {
      for (const std::set<std::string>& words : pageWords) {
        bool all = true;
        for (const std::string& cell : row)
          for (const std::string& w : BlankSeparated(cell)) all = all && words.count(w) > 0;
        if (all) return true;
      }
      return false;
    };
    auto whole = [&](const std::vector<std::string>& row) {
      constexpr std::size_t kWrappingText = 60;  // characters: the widest column's
      for (const std::string& cell : row)
        if (cell.size() > kWrappingText) return wordsOnOnePage(row);
      for (std::size_t from = 1; from < row.size();) {
        std::size_t end = from;
        std::string part = Squeezed(row[0]);
        for (std::size_t c = from; c < row.size(); ++c) {
          if (!onePage({part + Squeezed(row[c])})) break;
          part += Squeezed(row[c]);
          end = c + 1;
        }
        if (end == from) return false;
        from = end;
      }
      return true;
    };
    auto shown = [](const ScriptCommand& c) {  // the squeezed text a command's first line shows
      if (c.fields.empty()) return std::string();
      return Squeezed(c.fields[0].substr(0, 40));
    };
    const std::vector<ScriptCommand> commands = ScriptCommands(scripts[d]);
    std::vector<std::vector<std::string>> table;
    int rows = 0;
    for (std::size_t i = 0; i < commands.size(); ++i) {
      const ScriptCommand& c = commands[i];
      if (c.word == "DATA") table.clear();
      if (c.word == "DATA" || c.word == "DATA_NEXT_ROW") {
        table.push_back(c.fields);
        ++rows;
        EXPECT_TRUE(whole(c.fields)) << c.fields[0] << " ... " << c.fields.back();
      }
      if (c.word == "WRITE_TABLE" && table.size() > 1) {
        const auto& last = table.back();
        const auto& before = table[table.size() - 2];
        std::string a, b;
        for (const auto& x : last) a += Squeezed(x);
        for (const auto& x : before) b += Squeezed(x);
        if (onePage({a}) && onePage({b})) {
          EXPECT_TRUE(onePage({a, b})) << "alone: " << a;
        }
        if (i + 1 < commands.size() && commands[i + 1].word == "WRITE_PARAGRAPH" && onePage({a})) {
          EXPECT_TRUE(onePage({a, shown(commands[i + 1])})) << "note apart: " << a;
        }
      }
      if (c.word != "WRITE_HEADING" || i + 1 >= commands.size() || c.fields.size() < 2 ||
          c.fields[1] == "0")
        continue;
      const ScriptCommand& next = commands[i + 1];
      const std::string heading = shown(c);
      if (next.word == "WRITE_PARAGRAPH" || next.word == "WRITE_HEADING") {
        EXPECT_TRUE(onePage({heading, shown(next)})) << "heading apart: " << c.fields[0];
      } else if (next.word == "DATA") {
        std::string first;
        for (const auto& x : next.fields) first += Squeezed(x);
        if (onePage({first})) {
          EXPECT_TRUE(onePage({heading, first})) << c.fields[0];
        }
      } else if (next.word == "ADD_PICTURE") {
        bool beside = false;
        for (std::size_t p = 0; p < pages.size(); ++p)
          beside = beside || (picturePages.count(static_cast<int>(p) + 1) &&
                              pages[p].find(heading) != std::string::npos);
        EXPECT_TRUE(beside) << "picture apart: " << c.fields[0];
      }
    }
    EXPECT_GT(rows, 20);
  }
}

// No run of the Word reports of both examples is set below 8 pt: the stream-simulation example's
// 21-column slice tables are cut into parts that each lead with the row names instead.
TEST_F(FullReportRun, BothExamplesWordReportsSetNoTextBelowEightPoints) {
  WriteFileBytes(jobs + "aop_crossings.qv7", ReadFileBytes(kAopExample));
  for (const std::string& file : {project, jobs + "aop_crossings.qv7"}) {
    SCOPED_TRACE(file);
    const qv7test::ProgramRun run =
        qv7test::RunProgram(kBin + "qv7", {"-buildfullreport", "GENERATE", file}, home);
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string document = file.substr(0, file.size() - 4) + ".docx";
    std::string xml;
    ASSERT_TRUE(ooxml::ReadZipEntry(document, "word/document.xml", xml));
    int sized = 0;
    const std::string tag = "<w:sz w:val=\"";
    for (std::size_t at = 0; (at = xml.find(tag, at)) != std::string::npos;
         at += tag.size(), ++sized)
      EXPECT_GE(std::stoi(xml.substr(at + tag.size())), 16) << xml.substr(at, 40);
    EXPECT_GT(sized, 0) << "the tables shrink somewhere";

    const ooxml::DocxDocument doc = ooxml::ReadDocx(document);
    ASSERT_TRUE(doc.error.empty()) << doc.error;
    // Per row name of the slice tables, the slice cells of all parts in order: 20 slices for
    // each of the two flows, none lost and none twice.
    std::map<std::string, std::vector<std::string>> slices;
    int parts = 0;
    for (const ooxml::DocxBlock& b : doc.blocks) {
      if (b.kind != ooxml::DocxBlock::kTable || b.rows.empty() || b.rows[0].empty()) continue;
      if (b.rows[0][0].rfind("Distance from Wall", 0) != 0) continue;
      ++parts;
      for (const auto& row : b.rows) {
        std::vector<std::string>& cells = slices[row[0]];
        cells.insert(cells.end(), row.begin() + 1, row.end());
      }
    }
    if (file == project) {
      EXPECT_EQ(parts, 0);
      continue;
    }
    EXPECT_GT(parts, 2) << "both flows' slice tables are cut";
    ASSERT_FALSE(slices.empty());
    for (const auto& [name, cells] : slices) EXPECT_EQ(cells.size(), 40u) << name;
  }
}

// Every report text of both examples and of an SI copy with a 55-character crossing name: each
// crossing's part opens with a heading naming it, each culvert's likewise, and none of the texts
// that read as placeholders, typos or window captions is printed.
TEST_F(FullReportRun, EveryPartIsNamedAndNoTextReadsAsAPlaceholder) {
  const std::string longName = "Mill Creek Crossing 1 at the County Road 17 Embankment";
  std::string si = ReadFileBytes(kExample);
  si = qv7test::ReplaceAll(si, "UNITS                0", "UNITS                1");
  si = qv7test::ReplaceAll(si, "\"Mill Creek\"", "\"" + longName + "\"");
  ASSERT_NE(si.find(longName), std::string::npos);
  struct Case {
    std::string name, bytes;
    std::vector<std::string> crossings;
  } cases[] = {{"two_crossings", ReadFileBytes(kExample), {"Mill Creek", "Hillside Drop"}},
               {"aop_crossings", ReadFileBytes(kAopExample), {"Stream Simulation", "Low Flow"}},
               {"si_long", si, {longName, "Hillside Drop"}}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    const std::string file = jobs + k.name + ".qv7";
    WriteFileBytes(file, k.bytes);
    const qv7test::ProgramRun run =
        qv7test::RunProgram(kBin + "qv7", {"-buildfullreport", file}, home);
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string script = ReadFileBytes(jobs + k.name + "/" + k.name + ".rpt");
    ASSERT_FALSE(script.empty());
    for (const std::string& x : k.crossings) {
      EXPECT_NE(script.find("WRITE_HEADING\t\"Crossing: " + x + "\"\t1\r\n"), std::string::npos)
          << x;
    }
    // As many culvert headings as the project has culverts, each naming one.
    std::size_t culverts = 0;
    for (std::size_t at = k.bytes.find("STARTCULVERT"); at != std::string::npos;
         at = k.bytes.find("STARTCULVERT", at + 1))
      ++culverts;
    std::size_t headed = 0;
    for (std::size_t at = script.find("WRITE_HEADING\t\"Culvert: "); at != std::string::npos;
         at = script.find("WRITE_HEADING\t\"Culvert: ", at + 1))
      ++headed;
    EXPECT_GT(culverts, 0u);
    EXPECT_EQ(headed, culverts);
    // One key to the flow-type codes, whose numbers 0 to 7 it explains each.
    const std::string key = "WRITE_HEADING\t\"Key to the Flow Type Codes\"\t1\r\n";
    const std::size_t keyAt = script.find(key);
    ASSERT_NE(keyAt, std::string::npos);
    EXPECT_EQ(script.find(key, keyAt + 1), std::string::npos);
    for (int code = 0; code <= 7; ++code)
      EXPECT_NE(script.find("\t\"" + std::to_string(code) + "\"\t\"", keyAt), std::string::npos)
          << code;
    // Every crossing's front view stands in its place: the picture, or the sentence why not.
    for (const std::string& x : k.crossings) {
      const std::string heading =
          "WRITE_HEADING\t\"Crossing Front View (Roadway Profile): " + x + "\"\t3\r\n";
      const std::size_t at = script.find(heading);
      ASSERT_NE(at, std::string::npos) << x;
      const std::string next = script.substr(at + heading.size(), 100);
      EXPECT_TRUE(next.rfind("ADD_PICTURE\t", 0) == 0 ||
                  next.rfind("WRITE_PARAGRAPH\t\"Front view not drawn: the culverts' roadway "
                             "stations are not given\"",
                             0) == 0)
          << x << ": " << next;
    }
    for (const char* glitch : {"_:1",
                               "a_side",
                               "::",
                               "Threshod",
                               "Channel Analysis: Channel Analysis",
                               "crossing Front View",
                               "\xC2\xBA",
                               "Define...",
                               "View...",
                               "0.0000 (bottom)",
                               "WRITE_PARAGRAPH\t\"Notes\"",
                               "WRITE_PARAGRAPH\t\"\"",
                               "Material\"\r\n",
                               "Material: \"",
                               "\"HW / D\"",
                               "Distance Along Top Width",
                               "^2",
                               "^3",
                               "(cms)",
                               " cms\"",
                               "\"cms\"",
                               "\"-----\"",
                               "0000 cfs"}) {
      const std::size_t at = script.find(glitch);
      EXPECT_EQ(at, std::string::npos)
          << glitch
          << " in: " << (at == std::string::npos ? "" : script.substr(at > 60 ? at - 60 : 0, 140));
    }
    // Barrel sizes and embedments are whole millimetres.
    std::smatch mm;
    EXPECT_FALSE(std::regex_search(
        script, mm,
        std::regex(
            "(Barrel [A-Za-z]+|Embedment[A-Za-z ]*): [0-9]+\\.[0-9]+ mm|\"[0-9]+\\.[0-9]+\"\t\"mm\"")))
        << mm.str();
  }
}

TEST_F(FullReportRun, InputErrorsInTheSecondCrossingWriteNothing) {
  std::string text = ReadFileBytes(kExample);
  // The second crossing by minimum, design and maximum flow, its design flow above the maximum.
  const std::string range = "DISCHARGERANGE       20.000000  60.000000  100.000000";
  const std::string method = "DISCHARGEMETHOD      1";
  const std::size_t at = text.find(range);
  ASSERT_NE(at, std::string::npos);
  text.replace(at, range.size(), "DISCHARGERANGE       20.000000  120.000000  100.000000");
  const std::size_t m = text.find(method, at);
  ASSERT_NE(m, std::string::npos);
  text.replace(m, method.size(), "DISCHARGEMETHOD      0");
  WriteFileBytes(project, text);

  const qv7test::ProgramRun run = Run({"-buildfullreport", "GENERATE"});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("Discharge Data: Design flow must be between minimum and maximum flow"),
            std::string::npos)
      << run.err;
  EXPECT_FALSE(std::filesystem::exists(folder));
  EXPECT_FALSE(std::filesystem::exists(jobs + "two_crossings.docx"));
  EXPECT_EQ(ReadFileBytes(project), text);
}

TEST_F(FullReportRun, AMissingProjectIsStatusTwoAndAFailedScriptOrReportProgramStatusThree) {
  std::filesystem::remove(project);
  qv7test::ProgramRun run = Run({"-buildfullreport", "GENERATE"});
  EXPECT_EQ(run.status, 2) << run.err;
  EXPECT_TRUE(std::filesystem::is_empty(jobs));

  // A file where the script's folder goes: the script of a run without GENERATE cannot be
  // written; one with GENERATE works in a folder of its own and leaves the file alone.
  WriteFileBytes(project, ReadFileBytes(kExample));
  WriteFileBytes(jobs + "two_crossings", "not a folder");
  run = Run({"-buildfullreport"});
  EXPECT_EQ(run.status, 3) << run.err;
  EXPECT_NE(run.err.find("Could not create the folder"), std::string::npos) << run.err;
  run = Run({"-buildfullreport", "GENERATE"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(ReadFileBytes(jobs + "two_crossings"), "not a folder");
  std::filesystem::remove(jobs + "two_crossings");
  std::filesystem::remove(jobs + "two_crossings.docx");

  // The program beside a copy of qv7 is a stub that fails.
  const std::string bin = dir.path() + "bin/";
  std::filesystem::create_directories(bin);
  for (const char* file : {"qv7", "ShapeDB.dat"})
    std::filesystem::copy_file(kBin + file, bin + file);
  WriteFileBytes(bin + "ZoVozoda", "#!/bin/sh\nexit 1\n");
  ASSERT_EQ(::chmod((bin + "ZoVozoda").c_str(), 0755), 0);
  run = Run({"-buildfullreport", "GENERATE"}, bin + "qv7");
  EXPECT_EQ(run.status, 3) << run.err;
  EXPECT_NE(run.err.find("There was an error in generating the report."), std::string::npos)
      << run.err;
  EXPECT_FALSE(std::filesystem::exists(jobs + "two_crossings.docx"));
  // A failed run leaves nothing of its own that would stand in the way of the next one.
  EXPECT_FALSE(std::filesystem::exists(folder));
  EXPECT_TRUE(RunFolders(jobs).empty());
  run = Run({"-buildfullreport", "GENERATE"});
  EXPECT_EQ(run.status, 0) << run.err;

  // The document's place is a folder, then a read-only document: status 3, and again nothing stays.
  for (const bool folderInTheWay : {true, false}) {
    SCOPED_TRACE(folderInTheWay ? "a folder in the document's place" : "a read-only document");
    std::filesystem::remove_all(jobs + "two_crossings.docx");
    if (folderInTheWay) {
      std::filesystem::create_directories(jobs + "two_crossings.docx");
    } else {
      WriteFileBytes(jobs + "two_crossings.docx", "the user's document");
      ASSERT_EQ(::chmod((jobs + "two_crossings.docx").c_str(), 0444), 0);
      if (::geteuid() == 0) continue;  // root writes a read-only file
    }
    run = Run({"-buildfullreport", "GENERATE"});
    EXPECT_EQ(run.status, 3) << run.err;
    EXPECT_FALSE(std::filesystem::exists(folder));
    EXPECT_TRUE(RunFolders(jobs).empty());
  }
}

// What a run without GENERATE left (its script and pictures, the temporary script of a killed
// one) carries the program's marks: the next such run replaces it. The user's files carry none
// and stay protected (ALinkOrAFileInTheWayIsLeftAloneWithStatusThree). A GENERATE run works
// in a folder of its own and leaves that script, which the user asked for, as it is.
TEST_F(FullReportRun, LeftoversOfEarlierRunsAreReplacedByTheNextRun) {
  qv7test::ProgramRun run = Run({"-buildfullreport"});
  ASSERT_EQ(run.status, 0) << run.err;
  ASSERT_TRUE(std::filesystem::exists(folder + "two_crossings.rpt"));
  // A killed run's temporary script; no process has that number.
  const std::string killed = folder + "two_crossings.rpt.4194303.0123abcd.tmp";
  WriteFileBytes(killed, "KDTA Report 1.1\r\n");
  run = Run({"-buildfullreport"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_FALSE(std::filesystem::exists(killed));
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    names.insert(entry.path().filename().string());
  EXPECT_EQ(names, (std::set<std::string>{"images", "two_crossings.rpt"}));
  const auto before = Entries(folder);
  run = Run({"-buildfullreport", "GENERATE"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(DocxPictures(jobs + "two_crossings.docx"), 12);
  EXPECT_EQ(Entries(folder), before);
  EXPECT_TRUE(RunFolders(jobs).empty());
}

// Two runs for one document, the second started while the first draws its pictures (0.2 to
// 0.6 s later), 20 times (5 over the same spread in the sanitizer pass, whose runs are some ten
// times slower): each works in a folder of its own, so both finish, the document left is whole
// with all 12 pictures, and neither leaves a working folder behind.
TEST_F(FullReportRun, TwoConcurrentRunsOfOneProjectEachWriteTheWholeDocument) {
  const std::string homes[2] = {home + "first/", home + "second/"};
  for (const std::string& h : homes) std::filesystem::create_directories(h);
  const std::string document = jobs + "two_crossings.docx";
  const std::vector<std::string> args = {"-buildfullreport", "GENERATE", project};
  constexpr int kTrials = qv7test::kSanitizerPass ? 5 : 20;
  for (int trial = 0; trial < kTrials; ++trial) {
    SCOPED_TRACE("trial " + std::to_string(trial));
    std::filesystem::remove(document);
    const int first = qv7test::StartProgram(kBin + "qv7", args, homes[0]);
    ASSERT_GT(first, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(200 + 400 * trial / (kTrials - 1)));
    const int second = qv7test::StartProgram(kBin + "qv7", args, homes[1]);
    const qv7test::ProgramRun runs[2] = {qv7test::FinishProgram(first, homes[0]),
                                         qv7test::FinishProgram(second, homes[1])};
    for (const qv7test::ProgramRun& run : runs) {
      EXPECT_EQ(run.status, 0) << run.err;
      EXPECT_NE(run.out.find("The document was written: " + document), std::string::npos)
          << run.out;
    }
    EXPECT_EQ(DocxPictures(document), 12);
    EXPECT_TRUE(RunFolders(jobs).empty());
    EXPECT_FALSE(std::filesystem::exists(folder));
  }
}

// The document keeps the project's whole stem, and a long name that the file system refuses
// gives its reason.
TEST_F(FullReportRun, TheDocumentIsNamedByTheProjectsStem) {
  for (const char* name : {"a.txt", "a"}) {
    const std::string path = jobs + name + ".qv7";
    WriteFileBytes(path, ReadFileBytes(kExample));
    const qv7test::ProgramRun run =
        qv7test::RunProgram(kBin + "qv7", {"-buildfullreport", "GENERATE", path}, home);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("The document was written: " + jobs + name + ".docx"), std::string::npos)
        << run.out;
  }
  const std::string longStem(245, 'x');
  const std::string path = jobs + longStem + ".qv7";
  WriteFileBytes(path, ReadFileBytes(kExample));
  const qv7test::ProgramRun run =
      qv7test::RunProgram(kBin + "qv7", {"-buildfullreport", "GENERATE", path}, home);
  if (run.status == 0) {
    EXPECT_TRUE(std::filesystem::exists(jobs + longStem + ".docx"));
  } else {
    EXPECT_EQ(run.status, 3);
    EXPECT_NE(run.err.find("File name too long"), std::string::npos) << run.err;
    EXPECT_FALSE(std::filesystem::exists(jobs + longStem));
  }
}

// Both bundled examples' full reports as a reviewer reads them, through LibreOffice: every word
// the pages show is a word of the document (a header word broken in its cell shows as pieces
// that are not), and every page is numbered "Page N of M".
TEST_F(FullReportRun, BothExamplesPrintEveryWordWholeAndNumberEveryPage) {
  WriteFileBytes(jobs + "aop_crossings.qv7", ReadFileBytes(kAopExample));
  std::vector<std::string> documents;
  for (const std::string& file : {project, jobs + "aop_crossings.qv7"}) {
    const qv7test::ProgramRun run =
        qv7test::RunProgram(kBin + "qv7", {"-buildfullreport", "GENERATE", file}, home);
    ASSERT_EQ(run.status, 0) << file << "\n" << run.err;
    documents.push_back(file.substr(0, file.size() - 4) + ".docx");
  }
  std::vector<std::string> texts, infos;
  if (!pdftext::ConvertToPdf(documents, dir.path(), texts, infos))
    GTEST_SKIP() << "LibreOffice is not installed";
  ASSERT_EQ(texts.size(), documents.size());
  for (std::size_t d = 0; d < documents.size(); ++d) {
    SCOPED_TRACE(documents[d]);
    const ooxml::DocxDocument doc = ooxml::ReadDocx(documents[d]);
    ASSERT_TRUE(doc.error.empty()) << doc.error;
    std::set<std::string> words = {"Page", "of"};
    int tableCells = 0;
    for (const ooxml::DocxBlock& b : doc.blocks) {
      for (const std::string& w : BlankSeparated(b.text)) words.insert(w);
      for (const auto& row : b.rows) {
        for (const std::string& cell : row) {
          ++tableCells;
          for (const std::string& w : BlankSeparated(cell)) words.insert(w);
        }
      }
    }
    EXPECT_GT(tableCells, 100);
    std::set<std::string> pieces;
    for (const std::string& shown : BlankSeparated(texts[d])) {
      const bool number = shown.find_first_not_of("0123456789") == std::string::npos;
      if (!number && words.count(shown) == 0) pieces.insert(shown);
    }
    std::string list;
    for (const std::string& p : pieces) list += " [" + p + "]";
    EXPECT_TRUE(pieces.empty()) << "shown but not words of the document:" << list;

    const std::size_t at = infos[d].find("Pages:");
    ASSERT_NE(at, std::string::npos) << infos[d];
    const int pages = std::stoi(infos[d].substr(at + 6));
    ASSERT_GT(pages, 2);
    const std::string text = Squeezed(texts[d]);
    for (int page = 1; page <= pages; ++page) {
      EXPECT_NE(text.find("Page" + std::to_string(page) + "of" + std::to_string(pages)),
                std::string::npos)
          << page;
    }
    // The low-flow slice tables' landscape page holds both tables and the high flow's results
    // between them: no short run of those results is left on a page of its own before the turn.
    if (documents[d].find("aop_crossings") == std::string::npos) continue;
    std::vector<std::string> pageTexts;
    std::stringstream split(texts[d]);
    for (std::string page; std::getline(split, page, '\f');) pageTexts.push_back(Squeezed(page));
    int holding = 0;
    for (const std::string& page : pageTexts) {
      if (page.find(Squeezed("High Flow Threshold Results")) == std::string::npos) continue;
      ++holding;
      EXPECT_NE(page.find(Squeezed("Low Flow Results")), std::string::npos) << page;
      EXPECT_NE(page.find(Squeezed("High Flow Results")), std::string::npos) << page;
    }
    EXPECT_EQ(holding, 1);
  }
}

// The clean-up after GENERATE takes exactly the files of the run: the user's photo in the
// images folder and a note in the report folder stay.
TEST_F(FullReportRun, GenerateRemovesOnlyTheFilesOfTheRun) {
  std::filesystem::create_directories(folder + "images");
  WriteFileBytes(folder + "images/site_photo.jpg", "the user's photo");
  WriteFileBytes(folder + "notes.txt", "the user's notes");
  const auto before = Entries(folder);
  const qv7test::ProgramRun run = Run({"-buildfullreport", "GENERATE"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(std::filesystem::exists(jobs + "two_crossings.docx"));
  EXPECT_EQ(Entries(folder), before);
}

// A link or a file of the user's where the script would be written beside the document is left
// as it is: status 3 with a message, no script, and nothing of the run stays behind. A run with
// GENERATE writes in a folder of its own: it leaves them as they are and makes the document.
TEST_F(FullReportRun, ALinkOrAFileInTheWayIsLeftAloneWithStatusThree) {
  const std::string outside = dir.path() + "outside/";
  struct Case {
    const char* name;
    std::function<void()> setUp;
    const char* message;
  };
  const Case cases[] = {
      {"the report folder is a link",
       [&] { ASSERT_EQ(::symlink(outside.c_str(), (jobs + "two_crossings").c_str()), 0); },
       "a symbolic link of that name is in the way"},
      {"the images folder is a link",
       [&] {
         std::filesystem::create_directories(folder);
         ASSERT_EQ(::symlink((outside + "images").c_str(), (folder + "images").c_str()), 0);
       },
       "a symbolic link of that name is in the way"},
      {"a script of the user's",
       [&] {
         std::filesystem::create_directories(folder);
         WriteFileBytes(folder + "two_crossings.rpt", "the user's script");
       },
       "two_crossings.rpt: a file of that name is in the way"},
      {"a picture of the user's among the run's",
       [&] {
         std::filesystem::create_directories(folder + "images");
         WriteFileBytes(folder + "images/5.bmp", "the user's picture");
       },
       "5.bmp: a file of that name is in the way"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(outside);
    std::filesystem::remove_all(jobs + "two_crossings");  // a link itself, not what it names
    std::filesystem::create_directories(outside + "images");
    WriteFileBytes(outside + "images/keep.bmp", "outside the project");
    WriteFileBytes(outside + "two_crossings.rpt", "outside the project");
    c.setUp();
    const auto before = Entries(jobs), beforeOutside = Entries(outside);
    qv7test::ProgramRun run = Run({"-buildfullreport"});
    EXPECT_EQ(run.status, 3) << run.err;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_EQ(Entries(jobs), before);
    EXPECT_EQ(Entries(outside), beforeOutside);
    run = Run({"-buildfullreport", "GENERATE"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(DocxPictures(jobs + "two_crossings.docx"), 12);
    std::filesystem::remove(jobs + "two_crossings.docx");
    EXPECT_EQ(Entries(jobs), before);
    EXPECT_EQ(Entries(outside), beforeOutside);
  }
}

// Names that once ended the script's REPORT_FILENAME field early (and replaced the file "a")
// or added a second REPORT_FILENAME line (a document in the program folder) give the document
// of exactly that name beside the project.
TEST_F(FullReportRun, ProjectNamesWithQuotesTabsAndLineEndsGiveTheirOwnDocument) {
  const std::vector<std::string> names = {
      "a\"\tb",
      "c\"\r\nREPORT_FILENAME\t\"stray",
  };
  WriteFileBytes(jobs + "a", "the user's file a");
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    const std::string path = jobs + name + ".qv7";
    WriteFileBytes(path, ReadFileBytes(kExample));
    const qv7test::ProgramRun run =
        qv7test::RunProgram(kBin + "qv7", {"-buildfullreport", "GENERATE", path}, home);
    EXPECT_EQ(run.status, 0) << run.err;
    const std::string document = jobs + name + ".docx";
    EXPECT_TRUE(std::filesystem::is_regular_file(document));
    EXPECT_NE(run.out.find("The document was written: " + document), std::string::npos) << run.out;
    EXPECT_TRUE(ooxml::ReadDocx(document).error.empty());
  }
  EXPECT_EQ(ReadFileBytes(jobs + "a"), "the user's file a");
  for (const auto& entry : std::filesystem::directory_iterator(kBin))
    EXPECT_EQ(entry.path().filename().string().find("stray"), std::string::npos)
        << "in the program folder";
}

// A name the script cannot carry (not UTF-8) is refused before anything is written.
TEST_F(FullReportRun, AProjectNameThatIsNotUtf8IsRefusedWithStatusThree) {
  const std::string path = jobs + "caf\xE9.qv7";
  WriteFileBytes(path, ReadFileBytes(kExample));
  const auto before = Entries(jobs);
  const qv7test::ProgramRun run =
      qv7test::RunProgram(kBin + "qv7", {"-buildfullreport", "GENERATE", path}, home);
  EXPECT_EQ(run.status, 3) << run.err;
  EXPECT_NE(run.err.find("cannot carry"), std::string::npos) << run.err;
  EXPECT_EQ(Entries(jobs), before);
}

}  // namespace

}  // namespace full_report_documents_test_file
