// The report script writer: scripts byte for byte against hand-written golden files, the
// labelled values and tables, where scripts and pictures go, and its failure paths.

#include "reports/report_writer.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <clocale>
#include <filesystem>
#include <locale>
#include <sstream>

#include "foundation/analysis_options.h"
#include "foundation/files_folders.h"
#include "platform/folders.h"
#include "project/project_store.h"
#include "support/scripted_file_dialogs.h"
#include "support/scripted_messages.h"
#include "script_lines.h"
#include "support/test_support.h"
#include "ui/spreadsheet.h"

namespace report_writer_test_file {

namespace {

using qv7test::ReadFileBytes;
using qv7test::ScopedTempDir;

std::string Golden(const std::string& name) {
  return ReadFileBytes(std::string(QV7_SOURCE_DIR) + "/tests/reports/golden/" + name);
}

using reporttest::BodyLines;

class ReportWriterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetAnalysisOptions();
    ResetFilesFolders();
    SetProjectFileName("");
  }
  void TearDown() override {
    ResetAnalysisOptions();
    ResetFilesFolders();
    SetProjectFileName("");
  }
  std::string Doc(const std::string& name = "Bridge.docx") const { return dir.path() + name; }

  ScopedTempDir dir;
};

TEST_F(ReportWriterTest, HeadersAndBodiesMatchTheGoldenScripts) {
  struct Case {
    const char* golden;
    int type;
    double lineSpacing, spaceBefore, spaceAfter;
    int offset;
    void (*body)(EReportWriter&);
  };
  const Case cases[] = {
      {"word_example.rpt", kReportWord, 1.0, 0, 0, 0,
       [](EReportWriter& w) {
         w.WriteHeading("Bridge Crossing", 0);
         w.WriteFlow("Design Flow", 250.0, 2);
         w.AddPicture("", 6.0, false);
       }},
      {"excel_space_after.rpt", kReportExcel, -1, -1, 0, 0, [](EReportWriter&) {}},
      {"no_defaults.rpt", kReportWord, -1, -1, -1, 0, [](EReportWriter&) {}},
      {"space_before_only.rpt", kReportWord, 0, 0, -1, 0, [](EReportWriter&) {}},
      {"page_layout.rpt", kReportWord, 1.1234, -1, -1, 1,
       [](EReportWriter& w) {
         w.WriteHeading("Culvert\nSummary\nTable", 2);
         w.AddPicture("", 6.0, false);
         w.ChangeOrientation();
         w.ChangeMargin(1.25, 1.25, 0.9, 0.9);
         w.AddPicture("", 6.0, false);
         w.AddPicture("", 0.0, false);
       }},
      {"word_tables.rpt", kReportWord, -1, -1, -1, 0,
       [](EReportWriter& w) {
         w.WriteTable({"H1", "H2"}, {{"r1c1", "r1c2"}, {"36\" pipe", "r2c2"}}, "");
         w.WriteTable({"H1", "H2"}, {}, "");
         w.WriteTable({"H1", "H2"}, {}, "Grid");
         w.WriteParagraph("Pipe 36\" dia", "", "");
       }},
      {"excel_blocks.rpt", kReportExcel, -1, -1, -1, 0,
       [](EReportWriter& w) {
         w.WriteSheet({}, {{"Crossing Summary"}}, 1, 1, "");
         w.WriteSheet({"H1", "H2"}, {{"a", "b"}}, 3, 2, "");
         w.WriteSheet({"H1", "H2"}, {}, 5, 1, "");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.golden);
    EReportWriter w(Doc(), c.type);
    w.m_lineSpacing = c.lineSpacing;
    w.m_spaceBefore = c.spaceBefore;
    w.m_spaceAfter = c.spaceAfter;
    w.m_precisionOffset = c.offset;
    ASSERT_TRUE(w.BeginReport(ScriptPlace::BesideDocument));
    c.body(w);
    w.CloseScript();
    std::string expected = qv7test::ReplaceAll(Golden(c.golden), "@DOC@", w.GetDocumentPath());
    expected = qv7test::ReplaceAll(expected, "@IMAGES@", w.GetImagesFolder());
    EXPECT_EQ(ReadFileBytes(w.GetScriptPath()), expected);
  }
}

// A grid of three rows: the header (one cell with a line feed) and two data rows.
void FillGrid(CSpreadSheetZOLT& grid) {
  grid.SetRowCount(3);
  grid.SetColumnCount(2);
  const char* texts[3][2] = {{"Flow (cfs)", "Head\nwater (ft)"}, {"28.32", "1-S2n"}, {"56.63", "2-M1"}};
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 2; ++c) grid.SetText(r, c, texts[r][c]);
}

TEST_F(ReportWriterTest, GridExportBeginsBesideTheDocumentAndMatchesTheGoldenScripts) {
  CSpreadSheetZOLT grid;
  FillGrid(grid);
  for (const auto& [type, golden] : {std::pair{kReportExcel, "grid_excel.rpt"},
                                     std::pair{kReportWord, "grid_word.rpt"}}) {
    SCOPED_TRACE(golden);
    EReportWriter w(Doc(type == kReportWord ? "Grid.docx" : "Grid.xlsx"), type);
    w.WriteGrid(grid, "Culvert Crossing: X", "Crossing Summary Table");
    w.CloseScript();
    EXPECT_EQ(w.GetScriptPath(), dir.path() + "Grid/Grid.rpt");
    EXPECT_EQ(ReadFileBytes(w.GetScriptPath()),
              qv7test::ReplaceAll(Golden(golden), "@DOC@", w.GetDocumentPath()));
  }
  // Without a subtitle the Excel block starts at the first row; a lone subtitle becomes
  // the level-0 heading.
  EReportWriter w(Doc("Alone.xlsx"), kReportExcel);
  w.WriteGrid(grid, "", "Only: Subtitle");
  w.CloseScript();
  const std::vector<std::string> lines = BodyLines(w.GetScriptPath());
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front(), "WRITE_HEADING\t\"Only - Subtitle\"\t0");
  EXPECT_EQ(lines.back(), "WRITE_TO_SHEET\t1\t1");
}

TEST_F(ReportWriterTest, LabelledValuesFollowTheUnitSystemAndThePrecisionOffset) {
  struct Case {
    bool si;
    int offset;
    void (*write)(EReportWriter&);
    const char* line;
  };
  const Case cases[] = {
      {false, 0, [](EReportWriter& w) { w.WriteFlow("Flow", 1000.0, 2); },
       "WRITE_PARAGRAPH\t\"Flow: 1000.00 cfs\""},
      // 1000 ft^3/s x 0.3048^3 m^3/ft^3 = 28.3168 m^3/s.
      {true, 0, [](EReportWriter& w) { w.WriteFlow("Flow", 1000.0, 2); },
       "WRITE_PARAGRAPH\t\"Flow: 28.32 cms\""},
      {true, 0, [](EReportWriter& w) { w.WriteSlope("Slope", 0.0125, 4); },
       "WRITE_PARAGRAPH\t\"Slope: 0.0125 m/m\""},
      {false, 0, [](EReportWriter& w) { w.WriteLength("Bottom Width", 12.3456, 2); },
       "WRITE_PARAGRAPH\t\"Bottom Width: 12.35 ft\""},
      // 12.3456 ft x 0.3048 m/ft = 3.7629 m.
      {true, 0, [](EReportWriter& w) { w.WriteLength("Bottom Width", 12.3456, 2); },
       "WRITE_PARAGRAPH\t\"Bottom Width: 3.76 m\""},
      {false, 1, [](EReportWriter& w) { w.WriteLength("Bottom Width", 12.3456, 2); },
       "WRITE_PARAGRAPH\t\"Bottom Width: 12.346 ft\""},
      // 2 in x 25.4 mm/in; 10 ft/s x 0.3048; 3 ft^2 x 0.092903; 1 lb/ft^2 = 47.880 N/m^2.
      {true, 0, [](EReportWriter& w) { w.WriteSmallLength("Rise", 2.0, 1); },
       "WRITE_PARAGRAPH\t\"Rise: 50.8 mm\""},
      {true, 0, [](EReportWriter& w) { w.WriteVelocity("Velocity", 10.0, 3); },
       "WRITE_PARAGRAPH\t\"Velocity: 3.048 m/s\""},
      {true, 0, [](EReportWriter& w) { w.WriteArea("Area", 3.0, 4); },
       "WRITE_PARAGRAPH\t\"Area: 0.2787 m^2\""},
      {true, 0, [](EReportWriter& w) { w.WriteStress("Shear", 1.0, 2); },
       "WRITE_PARAGRAPH\t\"Shear: 47.88 N/m^2\""},
      {false, 0, [](EReportWriter& w) { w.WriteInteger("Barrels", 3, ""); },
       "WRITE_PARAGRAPH\t\"Barrels: 3\""},
      {false, 0, [](EReportWriter& w) { w.WriteParagraph("Notes only", "", ""); },
       "WRITE_PARAGRAPH\t\"Notes only\""},
      {false, 0, [](EReportWriter& w) { w.WriteParagraph("Styled", "x", "", nullptr, "Body"); },
       "WRITE_PARAGRAPH\t\"Styled: x\"\tSTYLE\t\"Body\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    SetUnitSystemFlag(c.si ? 1 : 0);
    EReportWriter w(Doc(), kReportWord);
    EXPECT_EQ(w.m_siUnits, c.si);
    w.m_precisionOffset = c.offset;
    ASSERT_TRUE(w.BeginReport(ScriptPlace::BesideDocument));
    c.write(w);
    w.CloseScript();
    EXPECT_EQ(BodyLines(w.GetScriptPath()), std::vector<std::string>{c.line});
  }
}

TEST_F(ReportWriterTest, NumbersKeepTheDecimalPointUnderAGermanLocale) {
  if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) {
    if (qv7test::RunningUnderCI()) FAIL() << "the de_DE.UTF-8 locale is missing under CI";
    GTEST_SKIP() << "de_DE.UTF-8 is not installed";
  }
  const std::locale old = std::locale::global(std::locale("de_DE.UTF-8"));
  {
    EReportWriter w(Doc(), kReportWord);
    w.m_lineSpacing = 1.1234;
    w.m_precisionOffset = 1;
    w.m_siUnits = true;
    ASSERT_TRUE(w.BeginReport(ScriptPlace::BesideDocument));
    w.WriteHeading("Culvert\nSummary\nTable", 2);
    w.AddPicture("", 6.0, false);
    w.ChangeOrientation();
    w.ChangeMargin(1.25, 1.25, 0.9, 0.9);
    w.AddPicture("", 6.0, false);
    w.AddPicture("", 0.0, false);
    w.CloseScript();
    std::string expected = qv7test::ReplaceAll(Golden("page_layout.rpt"), "@DOC@", w.GetDocumentPath());
    expected = qv7test::ReplaceAll(expected, "@IMAGES@", w.GetImagesFolder());
    EXPECT_EQ(ReadFileBytes(w.GetScriptPath()), expected);
    EXPECT_EQ(w.FormatFlow(1000.0, 1), "28.32");  // 28.3168 cms, 1 + offset 1 decimals
  }
  std::locale::global(old);
  std::setlocale(LC_ALL, "C");
}

TEST_F(ReportWriterTest, CollectRowsActsOnlyWhenARowListIsGiven) {
  EReportWriter w(Doc(), kReportWord);
  w.m_collectRows = true;
  ASSERT_TRUE(w.BeginReport(ScriptPlace::BesideDocument));
  ReportRows rows;
  w.WriteLength("Span", 6.0, 2, &rows);
  w.WriteLength("Rise", 4.0, 2);
  w.CloseScript();
  EXPECT_EQ(rows, (ReportRows{{"Span", "6.00", "ft"}}));
  EXPECT_EQ(BodyLines(w.GetScriptPath()), std::vector<std::string>{"WRITE_PARAGRAPH\t\"Rise: 4.00 ft\""});
}

TEST_F(ReportWriterTest, ScriptsGoBesideTheDocumentOrIntoThePrivateFolder) {
  const std::string jobs = dir.path() + "Jobs/";
  ASSERT_TRUE(std::filesystem::create_directory(jobs));
  const std::string existing = jobs + "site.png";
  qv7test::WriteFileBytes(existing, "not read here");

  EReportWriter beside(jobs + "Bridge.docx", kReportWord);
  ASSERT_TRUE(beside.BeginReport(ScriptPlace::BesideDocument));
  EXPECT_EQ(beside.GetScriptPath(), jobs + "Bridge/Bridge.rpt");
  EXPECT_EQ(beside.GetImagesFolder(), jobs + "Bridge/images/");
  EXPECT_TRUE(std::filesystem::is_directory(jobs + "Bridge/images"));
  const std::string images = beside.GetImagesFolder();
  EXPECT_EQ(beside.AddPicture("", 6, false), images + "0.bmp");
  EXPECT_EQ(beside.AddPicture("", 6, false), images + "1.bmp");
  EXPECT_EQ(beside.AddPicture("Profile.qv7", 6, false), images + "Profile.bmp");
  EXPECT_EQ(beside.AddPicture("", 6, false), images + "2.bmp");
  EXPECT_EQ(beside.AddPicture(existing, 6, false), existing);
  beside.CloseScript();

  // A fresh script numbers its pictures from 0 again; the private folder is ours alone.
  EReportWriter temp(jobs + "Other.xlsx", kReportExcel);
  ASSERT_TRUE(temp.BeginReport(ScriptPlace::TempFolder));
  std::string folder, reason;
  ASSERT_TRUE(ProcessTempFolder(folder, reason)) << reason;
  const std::string script = temp.GetScriptPath();
  ASSERT_EQ(script.rfind(folder, 0), 0u) << script;
  const std::string name = script.substr(folder.size());
  EXPECT_EQ(name.size(), 36u + 4u) << name;
  EXPECT_EQ(name.substr(36), ".rpt");
  EXPECT_EQ(temp.GetImagesFolder(), folder + "images/");
  EXPECT_EQ(temp.AddPicture("", 0, false), folder + "images/0.bmp");
  struct stat st;
  ASSERT_EQ(::stat(folder.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  temp.CloseScript();
  EXPECT_NE(ReadFileBytes(script).find("REPORT_FILENAME\t\"" + jobs + "Other.xlsx\"\r\n"),
            std::string::npos);
}

TEST_F(ReportWriterTest, ExtensionsAreForcedByTheReportType) {
  struct Case {
    const char* given;
    int type;
    const char* document;
  };
  const Case cases[] = {
      {"/out/Report.txt", kReportExcel, "/out/Report.xlsx"},
      {"/out/Report.docx", kReportExcel, "/out/Report.xlsx"},
      {"/out/Report", kReportWord, "/out/Report.docx"},
      {"/out/Report.qv7", kReportWord, "/out/Report.docx"},
      {"/out/Report.txt", 2, "/out/Report"},
  };
  for (const Case& c : cases) {
    EReportWriter w(c.given, c.type);
    w.SetOutputExtension();
    EXPECT_EQ(w.GetDocumentPath(), c.document) << c.given;
  }
}

TEST_F(ReportWriterTest, TheDocumentIsProposedBesideTheProjectAndTheChoiceForcedToTheType) {
  qv7test::ScriptedMessages messages;
  qv7test::ScriptedFileDialogs dialogs;
  struct Case {
    const char* project;
    int type;
    const char* proposed;
    const char* filter;
  };
  const Case cases[] = {
      {"/jobs/Bridge.qv7", kReportWord, "/jobs/Bridge.docx", "Microsoft Word Format (*.docx)|*.docx||"},
      {"/jobs/Bridge.qv7", kReportExcel, "/jobs/Bridge.xlsx",
       "Microsoft Excel Format (*.xlsx)|*.xlsx||"},
      // No project: the document path given, with the type's extension.
      {"", kReportWord, "/out/Start.docx", "Microsoft Word Format (*.docx)|*.docx||"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.proposed);
    SetProjectFileName(c.project);
    SetUnitSystemFlag(1);
    EReportWriter w("/out/Start.txt", c.type);
    SetUnitSystemFlag(0);
    const EReportWriter::OutputFileRequest request = w.ProposeOutputFile("Save Report");
    EXPECT_EQ(request.proposedPath, c.proposed);
    EXPECT_EQ(request.filter, c.filter);
    EXPECT_EQ(request.defaultExtension, std::string(".") + (c.type == kReportWord ? "docx" : "xlsx"));
    EXPECT_EQ(request.title, "Save Report");
    EXPECT_TRUE(request.confirmOverwrite);
    EXPECT_FALSE(w.m_siUnits) << "the unit system is read again";
    EXPECT_EQ(w.m_projectPath, c.project);
    // Cancel: false, and the proposal stays the document path.
    dialogs.ExpectCancel();
    EXPECT_FALSE(w.ChooseOutputFile("Save Report"));
    EXPECT_EQ(w.GetDocumentPath(), c.proposed);
  }
  EXPECT_TRUE(messages.calls().empty());

  // The save dialog is shown on the proposal; what it chooses becomes the document.
  SetProjectFileName(Doc("Bridge.qv7"));
  EReportWriter chosen("", kReportWord);
  dialogs.ExpectSave(Doc("Other.txt"));
  EXPECT_TRUE(chosen.ChooseOutputFile("QV-7 Report Filename and Directory"));
  EXPECT_EQ(chosen.GetDocumentPath(), Doc("Other.docx"));
  const FileDialogRequest& shown = dialogs.calls().back().request;
  EXPECT_TRUE(dialogs.calls().back().save);
  EXPECT_EQ(shown.title, "QV-7 Report Filename and Directory");
  EXPECT_EQ(shown.initialPath, Doc("Bridge.docx"));
  EXPECT_EQ(shown.filter, "Microsoft Word Format (*.docx)|*.docx||");
  EXPECT_EQ(shown.defaultExtension, ".docx");
  EXPECT_TRUE(shown.confirmOverwrite);
  SetProjectFileName("");

  // The chosen file takes the type's extension and must be writable.
  EReportWriter excel("", kReportExcel);
  EXPECT_TRUE(excel.AcceptOutputFile(Doc("Report.txt")));
  EXPECT_EQ(excel.GetDocumentPath(), Doc("Report.xlsx"));
  ASSERT_TRUE(std::filesystem::create_directory(Doc("Taken.docx")));
  EReportWriter word("", kReportWord);
  messages.Expect(
      "The file is locked. Please check if the file is being used by another program before "
      "generating the report.");
  EXPECT_FALSE(word.AcceptOutputFile(Doc("Taken")));
  EXPECT_EQ(word.GetDocumentPath(), Doc("Taken.docx"));
  EXPECT_TRUE(messages.AllConsumed());
}

TEST_F(ReportWriterTest, ALockedDocumentIsRefusedWithTheMessage) {
  qv7test::ScriptedMessages messages;
  EReportWriter w(Doc(), kReportWord);
  EXPECT_TRUE(w.CheckFileWritable(Doc("absent.docx")));
  qv7test::WriteFileBytes(Doc("present.docx"), "old");
  EXPECT_TRUE(w.CheckFileWritable(Doc("present.docx")));
  EXPECT_EQ(ReadFileBytes(Doc("present.docx")), "old");
  // Tests may run as root, for whom no permission bit locks a file: a directory does.
  ASSERT_TRUE(std::filesystem::create_directory(Doc("locked.docx")));
  messages.Expect(
      "The file is locked. Please check if the file is being used by another program before "
      "generating the report.");
  EXPECT_FALSE(w.CheckFileWritable(Doc("locked.docx")));
  EXPECT_TRUE(messages.AllConsumed());
}

TEST_F(ReportWriterTest, AScriptThatCannotBeWrittenStopsTheReport) {
  qv7test::ScriptedMessages messages;
  // The script's own path is taken by a directory.
  ASSERT_TRUE(std::filesystem::create_directories(dir.path() + "Bridge/Bridge.rpt"));
  EReportWriter w(Doc(), kReportWord);
  messages.Expect("Could not write the report script " + dir.path() + "Bridge/Bridge.rpt");
  EXPECT_FALSE(w.BeginReport(ScriptPlace::BesideDocument));
  // No second attempt, no message, no program run.
  w.WriteHeading("Crossing", 0);
  w.WriteParagraph("Text", "", "");
  EXPECT_FALSE(w.EndReport());
  EXPECT_TRUE(messages.AllConsumed());
  EXPECT_EQ(messages.calls().size(), 1u);

  // The folder beside the document cannot be made: a file stands in its way.
  qv7test::WriteFileBytes(dir.path() + "Blocked", "a file");
  EReportWriter blocked(dir.path() + "Blocked.docx", kReportWord);
  messages.ExpectContaining("Could not create the folder " + dir.path() + "Blocked/");
  EXPECT_FALSE(blocked.BeginReport(ScriptPlace::BesideDocument));
  EXPECT_TRUE(messages.AllConsumed());

  // Nothing begun: EndReport does nothing.
  EReportWriter idle(Doc("Idle.docx"), kReportWord);
  EXPECT_FALSE(idle.EndReport());
  EXPECT_FALSE(std::filesystem::exists(dir.path() + "Idle"));
}

}  // namespace

}  // namespace report_writer_test_file
