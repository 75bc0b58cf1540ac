// The report script writer: scripts byte for byte against hand-written golden files, the
// labelled values and tables, where scripts and pictures go, and its failure paths.

#include "reports/report_writer.h"

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <clocale>
#include <filesystem>
#include <functional>
#include <random>
#include <locale>
#include <map>
#include <sstream>

#include "foundation/settings/analysis_options.h"
#include "foundation/files/files_folders.h"
#include "platform/system/folders.h"
#include "project/project_store.h"
#include "support/scripted_file_dialogs.h"
#include "support/scripted_messages.h"
#include "script_lines.h"
#include "support/test_support.h"
#include "ui/grid/spreadsheet.h"

namespace report_writer_test_file {

namespace {

using qv7test::ReadFileBytes;
using qv7test::ScopedTempDir;

// Reads the golden file as bytes from the source tree, so line ends count in the comparison. Paths
// that change with the temporary folder stand in it as @DOC@ and @IMAGES@, which the caller
// replaces before comparing.
std::string Golden(const std::string& name) {
  return ReadFileBytes(std::string(QV7_SOURCE_DIR) + "/tests/reports/golden/" + name);
}

using reporttest::BodyLines;

// The analysis options, the folders and the project name are shared by the whole process, so they
// are reset on both sides of a test: before, against what an earlier test left, and after, for the
// next one. Names are appended to dir.path() without a separator, so that path has to end in a
// slash.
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
  // The document's path, the report folder of an earlier case beside it removed: a writer
  // never replaces a script or picture it finds there.
  std::string FreshDoc(const std::string& name = "Bridge.docx") const {
    // remove_all does nothing when the folder is absent, so the first case needs no test for it.
    std::filesystem::remove_all(dir.path() + GetFileBaseName(name));
    return Doc(name);
  }

  ScopedTempDir dir;
};

// Each case runs a small report through the writer and compares the whole script with its golden
// file. The spacings and the offset are set between the constructor and BeginReport, so that they
// are in place before anything is written.
TEST_F(ReportWriterTest, HeadersAndBodiesMatchTheGoldenScripts) {
  struct Case {
    const char* golden;
    int type;
    double lineSpacing, spaceBefore, spaceAfter;
    int offset;
    // A plain function pointer: the lambdas below may capture nothing, so all a body needs has to
    // come through the writer.
    void (*body)(EReportWriter&);
  };
  // The three spacings take negative, zero and positive values, because a golden file has to show
  // how the header differs between them.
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
         // The cell 36" pipe holds the character that encloses strings in the script, so the
         // golden file fixes how a quote inside a text is written. The two tables after it have a
         // header and no rows.
         w.WriteTable({"H1", "H2"}, {{"r1c1", "r1c2"}, {"36\" pipe", "r2c2"}}, "");
         w.WriteTable({"H1", "H2"}, {}, "");
         w.WriteTable({"H1", "H2"}, {}, "Grid");
         w.WriteParagraph("Pipe 36\" dia", "", "");
       }},
      {"excel_blocks.rpt", kReportExcel, -1, -1, -1, 0,
       [](EReportWriter& w) {
         // The three blocks cover rows without a header, a header with rows, and a header alone.
         w.WriteSheet({}, {{"Crossing Summary"}}, 1, 1, "");
         w.WriteSheet({"H1", "H2"}, {{"a", "b"}}, 3, 2, "");
         w.WriteSheet({"H1", "H2"}, {}, 5, 1, "");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.golden);
    EReportWriter w(FreshDoc(), c.type);
    w.m_lineSpacing = c.lineSpacing;
    w.m_spaceBefore = c.spaceBefore;
    w.m_spaceAfter = c.spaceAfter;
    w.m_precisionOffset = c.offset;
    ASSERT_TRUE(w.BeginReport(ScriptPlace::BesideDocument));
    c.body(w);
    // The script appears at its place only when it is closed; read earlier, the file would not be
    // there.
    w.CloseScript();
    // The paths are asked of the writer and put into the golden text, so the comparison holds in
    // whatever temporary folder the test runs.
    std::string expected = qv7test::ReplaceAll(Golden(c.golden), "@DOC@", w.GetDocumentPath());
    expected = qv7test::ReplaceAll(expected, "@IMAGES@", w.GetImagesFolder());
    EXPECT_EQ(ReadFileBytes(w.GetScriptPath()), expected);
  }
}

// A grid of three rows: the header (one cell with a line feed) and two data rows.
void FillGrid(CSpreadSheetZOLT& grid) {
  grid.SetRowCount(3);
  grid.SetColumnCount(2);
  const char* texts[3][2] = {
      {"Flow (cfs)", "Head\nwater (ft)"}, {"28.32", "1-S2n"}, {"56.63", "2-M1"}};
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 2; ++c) grid.SetText(r, c, texts[r][c]);
}

// BeginReport is not called here: WriteGrid begins the report itself, and the script path checked
// below shows that it does so beside the document.
TEST_F(ReportWriterTest, GridExportBeginsBesideTheDocumentAndMatchesTheGoldenScripts) {
  CSpreadSheetZOLT grid;
  FillGrid(grid);
  for (const auto& [type, golden] :
       {std::pair{kReportExcel, "grid_excel.rpt"}, std::pair{kReportWord, "grid_word.rpt"}}) {
    SCOPED_TRACE(golden);
    // Both types share the base name Grid and so the folder Grid/. FreshDoc removes the Excel
    // case's script before the Word case begins; left there, it would be in the way.
    EReportWriter w(FreshDoc(type == kReportWord ? "Grid.docx" : "Grid.xlsx"), type);
    w.WriteGrid(grid, "Culvert Crossing: X", "Crossing Summary Table");
    w.CloseScript();
    EXPECT_EQ(w.GetScriptPath(), dir.path() + "Grid/Grid.rpt");
    EXPECT_EQ(ReadFileBytes(w.GetScriptPath()),
              qv7test::ReplaceAll(Golden(golden), "@DOC@", w.GetDocumentPath()));
  }
  // Without a subtitle the Excel block starts at the first row; a lone subtitle becomes
  // the level-0 heading.
  EReportWriter w(Doc("Alone.xlsx"), kReportExcel);
  // The empty title leaves the subtitle alone. Its colon and blank come out as a blank, a hyphen
  // and a blank: "Only: Subtitle" is written as "Only - Subtitle".
  w.WriteGrid(grid, "", "Only: Subtitle");
  w.CloseScript();
  const std::vector<std::string> lines = BodyLines(w.GetScriptPath());
  // front() and back() of an empty vector are undefined, so an empty body has to end the test
  // here.
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front(), "WRITE_HEADING\t\"Only - Subtitle\"\t0");
  EXPECT_EQ(lines.back(), "WRITE_TO_SHEET\t1\t1");
}

// Values are given in U.S. units in every case; the writer converts them when its unit system is
// SI and then rounds to the decimals asked for plus the precision offset.
TEST_F(ReportWriterTest, LabelledValuesFollowTheUnitSystemAndThePrecisionOffset) {
  struct Case {
    bool si;
    int offset;
    void (*write)(EReportWriter&);
    const char* line;
  };
  // With offset 1, two decimals become three, so 12.3456 is written as 12.346 and not 12.35. A
  // slope has no dimension: under SI 0.0125 keeps its value and takes the label m/m. A paragraph
  // with an empty value is written without the colon.
  const Case cases[] = {
      {false, 0, [](EReportWriter& w) { w.WriteFlow("Flow", 1000.0, 2); },
       "WRITE_PARAGRAPH\t\"Flow: 1000.00 cfs\""},
      // 1000 ft^3/s x 0.3048^3 m^3/ft^3 = 28.3168 m^3/s.
      {true, 0, [](EReportWriter& w) { w.WriteFlow("Flow", 1000.0, 2); },
       "WRITE_PARAGRAPH\t\"Flow: 28.32 m\u00B3/s\""},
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
       "WRITE_PARAGRAPH\t\"Area: 0.2787 m\u00B2\""},
      {true, 0, [](EReportWriter& w) { w.WriteStress("Shear", 1.0, 2); },
       "WRITE_PARAGRAPH\t\"Shear: 47.88 N/m\u00B2\""},
      {false, 0, [](EReportWriter& w) { w.WriteInteger("Barrels", 3, ""); },
       "WRITE_PARAGRAPH\t\"Barrels: 3\""},
      {false, 0, [](EReportWriter& w) { w.WriteParagraph("Notes only", "", ""); },
       "WRITE_PARAGRAPH\t\"Notes only\""},
      {false, 0, [](EReportWriter& w) { w.WriteParagraph("Styled", "x", "", nullptr, "Body"); },
       "WRITE_PARAGRAPH\t\"Styled: x\"\tSTYLE\t\"Body\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // Set before the writer is built, because the constructor takes the unit system into
    // m_siUnits; the check after it confirms this.
    SetUnitSystemFlag(c.si ? 1 : 0);
    EReportWriter w(FreshDoc(), kReportWord);
    EXPECT_EQ(w.m_siUnits, c.si);
    w.m_precisionOffset = c.offset;
    ASSERT_TRUE(w.BeginReport(ScriptPlace::BesideDocument));
    c.write(w);
    w.CloseScript();
    // The whole body is compared, so a second line written by mistake fails as well as a wrong
    // one.
    EXPECT_EQ(BodyLines(w.GetScriptPath()), std::vector<std::string>{c.line});
  }
}

TEST_F(ReportWriterTest, NumbersKeepTheDecimalPointUnderAGermanLocale) {
  // setlocale returns null when the locale is not installed. On a developer's machine that skips
  // the test; under CI it fails, so that the check cannot drop out unnoticed.
  if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) {
    if (qv7test::RunningUnderCI()) FAIL() << "the de_DE.UTF-8 locale is missing under CI";
    GTEST_SKIP() << "de_DE.UTF-8 is not installed";
  }
  // Sets the C++ global locale, which new streams take up, and keeps the earlier one to be put
  // back at the end.
  const std::locale old = std::locale::global(std::locale("de_DE.UTF-8"));
  {
    EReportWriter w(Doc(), kReportWord);
    w.m_lineSpacing = 1.1234;
    w.m_precisionOffset = 1;
    // Set on the writer itself, for the FormatFlow check below; the lines compared with the golden
    // file are the same in both unit systems.
    w.m_siUnits = true;
    ASSERT_TRUE(w.BeginReport(ScriptPlace::BesideDocument));
    w.WriteHeading("Culvert\nSummary\nTable", 2);
    w.AddPicture("", 6.0, false);
    w.ChangeOrientation();
    w.ChangeMargin(1.25, 1.25, 0.9, 0.9);
    w.AddPicture("", 6.0, false);
    w.AddPicture("", 0.0, false);
    w.CloseScript();
    std::string expected =
        qv7test::ReplaceAll(Golden("page_layout.rpt"), "@DOC@", w.GetDocumentPath());
    expected = qv7test::ReplaceAll(expected, "@IMAGES@", w.GetImagesFolder());
    EXPECT_EQ(ReadFileBytes(w.GetScriptPath()), expected);
    EXPECT_EQ(w.FormatFlow(1000.0, 1), "28.32");  // 28.3168 cms, 1 + offset 1 decimals
  }
  // The locale belongs to the process, so both the C++ and the C setting are put back for the
  // tests that follow.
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
  // With a list given, the label, the formatted value and the unit go into it as separate texts
  // and no line reaches the script. Rise, written without a list, is a paragraph as usual although
  // m_collectRows is set.
  EXPECT_EQ(rows, (ReportRows{{"Span", "6.00", "ft"}}));
  EXPECT_EQ(BodyLines(w.GetScriptPath()),
            std::vector<std::string>{"WRITE_PARAGRAPH\t\"Rise: 4.00 ft\""});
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
  // An empty name takes the next number. A given name keeps its base, takes .bmp and uses up no
  // number, so the picture after Profile is 2 and not 3. The path of an existing file comes back
  // unchanged.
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
  // rfind from position 0 can match only at the start, so this checks that the script lies under
  // the private folder.
  ASSERT_EQ(script.rfind(folder, 0), 0u) << script;
  const std::string name = script.substr(folder.size());
  EXPECT_EQ(name.size(), 36u + 4u) << name;
  EXPECT_EQ(name.substr(36), ".rpt");
  EXPECT_EQ(temp.GetImagesFolder(), folder + "images/");
  EXPECT_EQ(temp.AddPicture("", 0, false), folder + "images/0.bmp");
  struct stat st;
  ASSERT_EQ(::stat(folder.c_str(), &st), 0);
  // The mask drops the file type bits and leaves the permissions: 0700 gives the owner full access
  // and everyone else none.
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  temp.CloseScript();
  // The script lies in the private folder, but its header still names the document where the user
  // wants it.
  EXPECT_NE(ReadFileBytes(script).find("REPORT_FILENAME\t\"" + jobs + "Other.xlsx\"\r\n"),
            std::string::npos);
}

// An extension already there is replaced and a missing one added. Type 2 is neither Word nor
// Excel, so the extension is taken off and nothing put in its place. The paths are handled as
// text; /out need not exist.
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
      {"/jobs/Bridge.qv7", kReportWord, "/jobs/Bridge.docx",
       "Microsoft Word Format (*.docx)|*.docx||"},
      {"/jobs/Bridge.qv7", kReportExcel, "/jobs/Bridge.xlsx",
       "Microsoft Excel Format (*.xlsx)|*.xlsx||"},
      // No project: the document path given, with the type's extension.
      {"", kReportWord, "/out/Start.docx", "Microsoft Word Format (*.docx)|*.docx||"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.proposed);
    SetProjectFileName(c.project);
    // The writer is built under SI and the flag turned back before the proposal, so m_siUnits can
    // be false below only if ProposeOutputFile reads the unit system again.
    SetUnitSystemFlag(1);
    EReportWriter w("/out/Start.txt", c.type);
    SetUnitSystemFlag(0);
    const EReportWriter::OutputFileRequest request = w.ProposeOutputFile("Save Report");
    // The project's path wins over the document path given: /out/Start.txt gives /jobs/Bridge.docx
    // while a project is open, and /out/Start.docx without one.
    EXPECT_EQ(request.proposedPath, c.proposed);
    EXPECT_EQ(request.filter, c.filter);
    EXPECT_EQ(request.defaultExtension,
              std::string(".") + (c.type == kReportWord ? "docx" : "xlsx"));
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
  // The answer is queued before the dialog is asked for. It has the extension .txt so that the
  // check below shows the type's extension replacing the user's.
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
  // A folder cannot be opened as a file for writing, so it stands for a locked document.
  ASSERT_TRUE(std::filesystem::create_directory(Doc("Taken.docx")));
  EReportWriter word("", kReportWord);
  messages.Expect(
      "The file is locked. Please check if the file is being used by another program before "
      "generating the report.");
  // The extension is put on before the check: "Taken" itself is free, and the refusal comes from
  // Taken.docx. The refused path stays in the writer as the document path.
  EXPECT_FALSE(word.AcceptOutputFile(Doc("Taken")));
  EXPECT_EQ(word.GetDocumentPath(), Doc("Taken.docx"));
  EXPECT_TRUE(messages.AllConsumed());
}

TEST_F(ReportWriterTest, ALockedDocumentIsRefusedWithTheMessage) {
  qv7test::ScriptedMessages messages;
  EReportWriter w(Doc(), kReportWord);
  // A document that does not exist yet counts as writable, or no new report could be saved.
  EXPECT_TRUE(w.CheckFileWritable(Doc("absent.docx")));
  qv7test::WriteFileBytes(Doc("present.docx"), "old");
  EXPECT_TRUE(w.CheckFileWritable(Doc("present.docx")));
  // The check has to leave the document's content alone: opening it in a mode that truncates would
  // empty the user's file before a report was made.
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
  // Only the start of the message is compared, up to the path.
  messages.ExpectContaining("Could not write the report script " + dir.path() +
                            "Bridge/Bridge.rpt");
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
  // Without BeginReport there is no folder and no script, and EndReport must not make them.
  EXPECT_FALSE(idle.EndReport());
  EXPECT_FALSE(std::filesystem::exists(dir.path() + "Idle"));
}

// ---------------------------------------------------------------- the user's files

namespace fs = std::filesystem;

// lstat looks at the entry itself and does not follow a link, so a link whose target is gone still
// counts as there.
bool EntryExists(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

// Beside the document the clean-up takes exactly what this writer wrote: the user's files in
// the report folder and in its images folder stay, and so does a folder that is not empty.
TEST_F(ReportWriterTest, TheCleanUpRemovesExactlyWhatTheWriterWrote) {
  const std::string folder = dir.path() + "Bridge/";
  // Both folders exist before the report begins. That alone is no obstacle: the writer uses them,
  // and only a link, or a file in the place of something it needs, stops it.
  ASSERT_TRUE(fs::create_directories(folder + "images"));
  qv7test::WriteFileBytes(folder + "images/site_photo.jpg", "the user's photo");
  qv7test::WriteFileBytes(folder + "notes.txt", "the user's notes");
  EReportWriter w(Doc(), kReportWord);
  ASSERT_TRUE(w.BeginReport(ScriptPlace::BesideDocument));
  std::vector<std::string> pictures;
  for (int k = 0; k < 3; ++k) {
    // AddPicture returns the path and leaves saving the picture to its caller, so the test writes
    // the bytes. The writer has to remember these paths for the clean-up, since a sweep of the
    // folder would take the user's photo too.
    pictures.push_back(w.AddPicture("", 6, false));
    qv7test::WriteFileBytes(pictures.back(), "BM picture");
  }
  w.CloseScript();
  ASSERT_TRUE(w.IsScriptClosed());
  ASSERT_TRUE(EntryExists(folder + "Bridge.rpt"));
  w.RemoveTemporaryFiles();
  EXPECT_FALSE(EntryExists(folder + "Bridge.rpt"));
  for (const std::string& picture : pictures) EXPECT_FALSE(EntryExists(picture)) << picture;
  EXPECT_EQ(ReadFileBytes(folder + "images/site_photo.jpg"), "the user's photo");
  EXPECT_EQ(ReadFileBytes(folder + "notes.txt"), "the user's notes");

  // Folders the writer made: the images folder goes once empty, the document's folder stays.
  EReportWriter fresh(Doc("Fresh.docx"), kReportWord);
  ASSERT_TRUE(fresh.BeginReport(ScriptPlace::BesideDocument));
  qv7test::WriteFileBytes(fresh.AddPicture("", 6, false), "BM picture");
  fresh.CloseScript();
  fresh.RemoveTemporaryFiles();
  EXPECT_TRUE(fs::is_directory(dir.path() + "Fresh"));
  EXPECT_TRUE(fs::is_empty(dir.path() + "Fresh"));
}

// A link or a file where the report's folders, script or pictures go is left as it is, nothing
// is written through it, and what the writer had written is removed again.
TEST_F(ReportWriterTest, WhatIsInTheWayIsLeftAloneAndTheReportIsNotWritten) {
  struct Case {
    const char* name;
    std::function<void(const std::string& folder, const std::string& outside)> setUp;
    const char* message;
    int picturesBefore;  // pictures written before the refusal (-1: BeginReport refuses)
  };
  const Case cases[] = {
      {"a link in place of the report folder",
       [](const std::string& folder, const std::string& outside) {
         // The final slash is cut off, because the link has to be named as an entry and not as a
         // folder. Its target exists, so a writer that followed the link would succeed and leave
         // traces in outside/.
         ASSERT_EQ(::symlink(outside.c_str(), folder.substr(0, folder.size() - 1).c_str()), 0);
       },
       "a symbolic link of that name is in the way", -1},
      {"a link in place of the images folder",
       [](const std::string& folder, const std::string& outside) {
         ASSERT_TRUE(fs::create_directory(folder));
         ASSERT_EQ(::symlink((outside + "images").c_str(), (folder + "images").c_str()), 0);
       },
       "a symbolic link of that name is in the way", -1},
      {"a file in place of the images folder",
       [](const std::string& folder, const std::string&) {
         ASSERT_TRUE(fs::create_directory(folder));
         qv7test::WriteFileBytes(folder + "images", "the user's file");
       },
       "a file of that name is in the way", -1},
      {"a script of the user's",
       [](const std::string& folder, const std::string&) {
         ASSERT_TRUE(fs::create_directory(folder));
         qv7test::WriteFileBytes(folder + "Bridge.rpt", "the user's script");
       },
       "Bridge.rpt: a file of that name is in the way", -1},
      {"a picture of the user's",
       [](const std::string& folder, const std::string&) {
         ASSERT_TRUE(fs::create_directories(folder + "images"));
         // Automatic names count from 0, so 0.bmp and 1.bmp are written first and the third
         // picture meets this file. The two already written have to be removed again.
         qv7test::WriteFileBytes(folder + "images/2.bmp", "the user's picture");
       },
       "2.bmp: a file of that name is in the way", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case has its own root, so that no obstacle or leftover of one case is seen by the next.
    qv7test::ScopedTempDir root;
    const std::string folder = root.path() + "Bridge/";
    const std::string outside = root.path() + "outside/";
    ASSERT_TRUE(fs::create_directories(outside + "images"));
    qv7test::WriteFileBytes(outside + "images/keep.bmp", "outside");
    c.setUp(folder, outside);
    // Every entry there is now, with its bytes.
    std::map<std::string, std::string> before;
    // The iterator does not descend into linked folders. Folders have no bytes to compare and are
    // entered with an empty text, so one that appears or vanishes still shows as a difference.
    for (const auto& entry : fs::recursive_directory_iterator(root.path()))
      before[entry.path().string()] =
          entry.is_regular_file() ? ReadFileBytes(entry.path().string()) : "";

    qv7test::ScriptedMessages messages;
    messages.ExpectContaining(c.message);
    EReportWriter w(root.path() + "Bridge.docx", kReportWord);
    const bool begun = w.BeginReport(ScriptPlace::BesideDocument);
    EXPECT_EQ(begun, c.picturesBefore >= 0);
    if (begun) {
      for (int k = 0; k < c.picturesBefore; ++k)
        qv7test::WriteFileBytes(w.AddPicture("", 6, false), "BM ours");
      // This picture meets the obstacle. The refusal also ends the script, so the paragraph after
      // it goes nowhere.
      w.AddPicture("", 6, false);
      EXPECT_FALSE(w.IsScriptOpen());
      w.WriteParagraph("after the refusal", "", "");
    }
    EXPECT_FALSE(w.EndReport());
    EXPECT_TRUE(messages.AllConsumed());
    // One refusal gives one message: neither the paragraph after it nor EndReport may add another.
    EXPECT_EQ(messages.calls().size(), 1u);

    std::map<std::string, std::string> after;
    for (const auto& entry : fs::recursive_directory_iterator(root.path()))
      after[entry.path().string()] =
          entry.is_regular_file() ? ReadFileBytes(entry.path().string()) : "";
    // Equal maps mean the same entries with the same bytes. In the case of the user's script, for
    // example, an images folder made by the writer and left behind would fail here.
    EXPECT_EQ(after, before);
  }
}

// The script is written beside its place and renamed into it when it is complete: a writer
// killed at any moment leaves the whole script or none.
TEST_F(ReportWriterTest, AKilledWriterLeavesTheWholeScriptOrNone) {
  constexpr int kLines = 20000;
  std::mt19937 random(20261217);
  std::uniform_int_distribution<int> delay(0, 30000);  // us
  int whole = 0, none = 0;
  for (int round = 0; round < 16; ++round) {
    // Each round has a document of its own, so what a killed writer left cannot get in the way of
    // the next one.
    const std::string name = "Kill" + std::to_string(round);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    // The child leaves through _exit on both paths. A return or exit() would run the parent's
    // clean-up in the child as well, such as the destructor of the temporary folder, and carry on
    // with the test framework.
    if (pid == 0) {
      EReportWriter w(Doc(name + ".docx"), kReportWord);
      if (!w.BeginReport(ScriptPlace::BesideDocument)) ::_exit(2);
      for (int k = 0; k < kLines; ++k) w.WriteParagraph("Line " + std::to_string(k), "", "");
      w.CloseScript();
      ::_exit(w.IsScriptClosed() ? 0 : 1);
    }
    // The last round runs to its end.
    if (round < 15) {
      ::usleep(static_cast<useconds_t>(delay(random)));
      ::kill(pid, SIGKILL);
    }
    int status = 0;
    // The child has to be gone before the folder is looked at, or it could still rename the script
    // between the two steps. Waiting also clears the ended process.
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    const std::string script = dir.path() + name + "/" + name + ".rpt";
    // A writer killed before the rename leaves nothing under the script's own name, which is one
    // of the two outcomes allowed.
    if (!EntryExists(script)) {
      ++none;
      continue;
    }
    ++whole;
    const std::string bytes = ReadFileBytes(script);
    EXPECT_NE(bytes.find("WRITE_PARAGRAPH\t\"Line " + std::to_string(kLines - 1) +
                         "\"\r\nEND_REPORT\r\n"),
              std::string::npos)
        << name << ": " << bytes.size() << " bytes";
  }
  // The last round is not killed, so there is a whole script even when each earlier child was
  // stopped too soon. Without this check the test could pass with no script ever read.
  EXPECT_GE(whole, 1);
  EXPECT_EQ(whole + none, 16);
}

}  // namespace

}  // namespace report_writer_test_file
