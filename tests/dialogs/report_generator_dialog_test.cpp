// The report generator, scripted headless: its start (crossings, presets, the file chooser that
// opens at once), the transfer and ordering buttons against lists worked out by hand, and OK's
// checks up to a real document from the report program.
#include "dialogs/report_generator_dialog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "crossing_fixtures.h"
#include "foundation/files/files_folders.h"
#include "foundation/files/help_topics.h"
#include "foundation/settings/analysis_options.h"
#include "project/project_file.h"
#include "project/project_file_commands.h"
#include "project/project_store.h"
#include "reports/crossing_analysis.h"
#include "scripted_desktop.h"
#include "scripted_file_dialogs.h"
#include "scripted_messages.h"
#include "test_support.h"
#include "ui/dialog/dialog_entries.h"
#include "ui/plot/chart_model.h"
#include "ui/scripted_dialogs.h"

namespace report_generator_dialog_test_file {

namespace {

using D = ReportGenerator::CDlgReportGenerator;
using Names = std::vector<std::string>;

// Holds Mill Creek and Hillside Drop in this order; the tests select them by row, 0 and 1.
const std::string kExample =
    std::string(QV7_SOURCE_DIR) + "/examples/open_run_save/two_crossings.qv7";
// The three preset lists are compared as vectors, so the order of the names counts as well as the
// names.
const Names kEssential = {"Project Headwater Summary Table", "QV7 Crossing Data",
                          "Culvert Summary Tables", "Water Surface Profile Plot"};
// Twelve names, rows 0 to 11. The Up and Down test uses these row numbers, so a change here must
// be followed there.
const Names kStandard = {"Project Headwater Summary Table",
                         "Crossing Summary Table",
                         "Crossing Rating Curve Plot",
                         "Culvert Summary Tables",
                         "Culvert Barrel Data",
                         "Culvert Performance Plot",
                         "Water Surface Profile Plot",
                         "Site Data",
                         "Culvert Data",
                         "Tailwater Data",
                         "Tailwater Rating Curve",
                         "Roadway Data"};
// The standard list without its three plots, in the same order: 12 - 3 = 9 names.
const Names kSummary = {"Project Headwater Summary Table",
                        "Crossing Summary Table",
                        "Culvert Summary Tables",
                        "Culvert Barrel Data",
                        "Site Data",
                        "Culvert Data",
                        "Tailwater Data",
                        "Tailwater Rating Curve",
                        "Roadway Data"};

// Validation as the program runs it; the analyses counted, then run.
class CountingAnalysis : public CrossingAnalysis {
 public:
  // The name is noted before the real analysis runs, so the list shows the order of the attempts.
  // Validation is not overridden, and a crossing refused by it never appears here.
  void AnalyzeCrossing(ECrossing& crossing, bool aop) override {
    analysed.push_back(crossing.m_name);
    CrossingAnalysis::AnalyzeCrossing(crossing, aop);
  }
  Names analysed;
};

// An unchecked cast, valid only while the driver runs the report generator.
D& Model(DialogDriver& d) { return static_cast<D&>(d.dialog()); }
Names Items(DialogDriver& d, int id) { return d.dialog().List(id)->Items(); }
std::vector<int> Selected(DialogDriver& d, int id) { return d.dialog().List(id)->GetSelItems(); }

class ReportGeneratorTest : public ::testing::Test {
 protected:
  // The shape database is needed by the whole suite and is set up once, not for each test.
  static void SetUpTestSuite() { qv7test::EnsureShapeDatabase(); }
  void SetUp() override {
    ResetProjectStore();
    ResetFilesFolders();
    ResetDialogEntries();
    ASSERT_TRUE(ReadProjectFile(kExample, true).Complete());
    ASSERT_EQ(GetCrossingCount(), 2);
    // The global analysis now points at a member of this fixture; TearDown clears it before that
    // member is destroyed.
    SetCrossingAnalysis(&analysis);
  }
  void TearDown() override {
    SetCrossingAnalysis(nullptr);
    ResetProjectStore();
    ResetFilesFolders();
    ResetDialogEntries();
  }
  // The dialog through the entry table, its chooser cancelled.
  int Show(qv7test::ScriptedDialogs::Script script) {
    // The chooser opens as soon as the dialog starts, so its answer must be queued before the
    // dialog is shown.
    files.ExpectCancel();
    dialogs.Expect(D::kTemplateId, std::move(script));
    // SetUp has cleared the entry table, so the entry must be registered before the call through
    // it.
    RegisterReportGeneratorEntry();
    return DialogEntry::ShowReportGenerator();
  }
  // The .rpt files left in this process's temporary folder.
  static int TemporaryScripts() {
    std::string folder;
    // Returns -1 when there is no temporary folder, so a test expecting 0 fails instead of passing
    // without having looked.
    if (!GetProcessTempFolder(folder)) return -1;
    int n = 0;
    for (const auto& e : std::filesystem::recursive_directory_iterator(folder))
      if (e.path().extension() == ".rpt") ++n;
    return n;
  }

  // Declared first because the two environment settings below use its path; being destroyed last,
  // the folder outlives them.
  qv7test::ScopedTempDir dir;
  // Sends the home folder into the temporary one. The proposal for an unnamed project,
  // Documents/QV7Report.docx, therefore lands there and not in the user's own documents.
  qv7test::ScopedEnv home{"HOME", dir.path().c_str()};
  qv7test::ScopedEnv config{"XDG_CONFIG_HOME", (dir.path() + "config").c_str()};
  qv7test::ScriptedDialogs dialogs;
  qv7test::ScriptedFileDialogs files;
  qv7test::ScriptedMessages messages;
  qv7test::RecordingDocumentOpener opener;
  CountingAnalysis analysis;
};

TEST_F(ReportGeneratorTest, StartsWithTheCrossingsTheEssentialSectionsAndTheChooserOpenAtOnce) {
  struct Case {
    std::string project;
    std::string proposal;
  };
  // A named project proposes its own folder and name with the new extension, jobs/bridge.qv7
  // giving jobs/bridge.docx. One without a name falls back to a fixed name in the documents
  // folder.
  const Case cases[] = {{dir.path() + "jobs/bridge.qv7", dir.path() + "jobs/bridge.docx"},
                        {"", dir.path() + "Documents/QV7Report.docx"}};
  for (const Case& c : cases) {
    SetProjectFileName(c.project);
    // Calls add up over both cases, so the check is for one more than before: 1 in the first case,
    // 2 in the second.
    const size_t before = files.calls().size();
    EXPECT_EQ(Show([&](DialogDriver& d) {
                // The script runs once the dialog is up, so a chooser call recorded by now was
                // made during its start. A failed ASSERT here leaves the lambda only, not the
                // test.
                ASSERT_EQ(files.calls().size(), before + 1) << "the chooser opened with the dialog";
                const qv7test::RecordedFileDialog& chooser = files.calls().back();
                EXPECT_TRUE(chooser.save);
                EXPECT_EQ(chooser.request.title, "QV-7 Report Filename and Directory");
                EXPECT_EQ(chooser.request.initialPath, c.proposal);
                EXPECT_EQ(d.dialog().GetItemText(D::kFileNameId), c.proposal)
                    << "cancel keeps the proposal";
                EXPECT_EQ(Items(d, D::kCrossingListId), (Names{"Mill Creek", "Hillside Drop"}));
                // The first crossing is preselected. Later tests count on it: toggling row 0
                // leaves nothing selected, and toggling row 1 adds to it.
                EXPECT_EQ(Selected(d, D::kCrossingListId), std::vector<int>{0});
                EXPECT_EQ(Items(d, D::kReportTypeId),
                          (Names{"Essential Data Report", "Standard Report", "Summary Report",
                                 "Custom Report"}));
                EXPECT_EQ(d.dialog().GetItemText(D::kReportTypeId), "Essential Data Report");
                EXPECT_EQ(Items(d, D::kFileFormatId), Names{"DOCX"});
                EXPECT_EQ(Items(d, D::kIncludedId), kEssential);
                // The available list holds all 28 sections, including the four already on the
                // right.
                EXPECT_EQ(Items(d, D::kAvailableId).size(), 28u);
                d.pressEscape();
              }),
              IDCANCEL);
  }
  EXPECT_EQ(files.calls().size(), 2u);
  // Opening and cancelling must neither analyse a crossing nor open a document; that work belongs
  // to OK.
  EXPECT_TRUE(analysis.analysed.empty());
  EXPECT_TRUE(opener.opened().empty());

  // A chosen file becomes the document, with the Word extension forced.
  SetProjectFileName("");
  // Show always queues a cancelled chooser, so this part sets up its own answer and calls the
  // generator directly.
  files.ExpectSave(dir.path() + "chosen.txt");
  dialogs.Expect(D::kTemplateId, [&](DialogDriver& d) {
    EXPECT_EQ(d.dialog().GetItemText(D::kFileNameId), dir.path() + "chosen.docx");
    // Lives only inside the script, so it records the help request made while this dialog is open.
    qv7test::RecordingHelp help;
    d.click(D::kHelpId);
    EXPECT_EQ(help.topics(), std::vector<int>{GetDialogHelpId(D::kTemplateId)});
    d.click(IDCANCEL);
  });
  EXPECT_EQ(ReportGenerator::ShowReportGenerator(), IDCANCEL);
}

TEST_F(ReportGeneratorTest, PresetsSetTheirSectionsAndDropManualChanges) {
  Show([](DialogDriver& d) {
    // Indexed by the report type's row: 0 essential, 1 standard, 2 summary.
    const Names* presets[] = {&kEssential, &kStandard, &kSummary};
    // The dialog starts on type 0, so beginning with 1 and ending with 0 makes each choice a real
    // change.
    for (int type : {1, 2, 0}) {
      d.choose(D::kReportTypeId, type);
      EXPECT_EQ(Items(d, D::kIncludedId), *presets[type]) << type;
      EXPECT_EQ(Model(d).ReportTypeIndex(), type);
    }
    d.choose(D::kReportTypeId, "Custom Report");
    EXPECT_TRUE(Items(d, D::kIncludedId).empty());
    // Fills the list with all 28 names first, so the preset has to replace them rather than add to
    // them.
    d.click(D::kIncludeAllId);
    d.choose(D::kReportTypeId, "Standard Report");
    EXPECT_EQ(Items(d, D::kIncludedId), kStandard);
    d.pressEscape();
  });
}

TEST_F(ReportGeneratorTest, TransferButtonsAndDoubleClicksKeepEachNameOnce) {
  Show([](DialogDriver& d) {
    // The custom type starts from an empty list, so everything included below comes from the
    // buttons and double clicks.
    d.choose(D::kReportTypeId, "Custom Report");
    // Two rows chosen: both added, the selection one below the last.
    d.toggle(D::kAvailableId, 2);
    d.toggle(D::kAvailableId, 4);
    d.click(D::kAddId);
    EXPECT_EQ(Items(d, D::kIncludedId), (Names{"Project Notes", "Project Outlet Control Option"}));
    // Rows 2 and 4 were added; the last was 4, so the selection goes to 5.
    EXPECT_EQ(Selected(d, D::kAvailableId), std::vector<int>{5});
    // Repeated clicks walk down the list.
    d.click(D::kAddId);
    // Row 5, selected by the previous click, is what gets added now, and the selection moves on to
    // 6.
    EXPECT_EQ(Items(d, D::kIncludedId).back(), "Crossing Notes");
    EXPECT_EQ(Selected(d, D::kAvailableId), std::vector<int>{6});
    // A name already included adds nothing, but the selection still moves on.
    d.choose(D::kAvailableId, 4);
    d.click(D::kAddId);
    // Row 4 was added in the first step, so the list stays at three names while the selection
    // steps from 4 to 5.
    EXPECT_EQ(Items(d, D::kIncludedId).size(), 3u);
    EXPECT_EQ(Selected(d, D::kAvailableId), std::vector<int>{5});
    // The last row stays selected.
    d.choose(D::kAvailableId, 27);
    d.click(D::kAddId);
    EXPECT_EQ(Items(d, D::kIncludedId).back(), "Low Flow Hydraulics: Plots");
    // Row 27 is the last of 28, so there is no row below to move to.
    EXPECT_EQ(Selected(d, D::kAvailableId), std::vector<int>{27});
    // Double clicks: an included name is not added twice; one in the included list goes.
    d.doubleClick(D::kAvailableId);
    // The double click on row 27 above repeated a name already included. Row 0 is new, so the list
    // grows from four names to five.
    d.choose(D::kAvailableId, 0);
    d.doubleClick(D::kAvailableId);
    // Row 0 of the available list comes last here: names are added at the end, whatever their
    // place on the left.
    EXPECT_EQ(Items(d, D::kIncludedId),
              (Names{"Project Notes", "Project Outlet Control Option", "Crossing Notes",
                     "Low Flow Hydraulics: Plots", "Project Headwater Summary Table"}));
    d.choose(D::kIncludedId, 1);
    d.doubleClick(D::kIncludedId);
    EXPECT_EQ(Items(d, D::kIncludedId),
              (Names{"Project Notes", "Crossing Notes", "Low Flow Hydraulics: Plots",
                     "Project Headwater Summary Table"}));

    // Include All after a few names: every name once, in the available order.
    d.click(D::kIncludeAllId);
    // The names collected so far lose their own order; the result equals the available list, row
    // for row.
    EXPECT_EQ(Items(d, D::kIncludedId), Items(d, D::kAvailableId));
    const Names all = Items(d, D::kIncludedId);
    // A set drops duplicates, so 28 entries in it prove that no name was included twice.
    EXPECT_EQ(std::set<std::string>(all.begin(), all.end()).size(), 28u);

    // The remembered selection (the row double-clicked) survives the redraw.
    EXPECT_EQ(Selected(d, D::kIncludedId), std::vector<int>{1});

    // "<": rows 3 and 5 go; the selection where the last removed name stood (row 4 then).
    d.toggle(D::kIncludedId, 1);
    // Row 1 was still selected from before, so the toggle above clears it and rows 3 and 5 alone
    // are chosen.
    d.toggle(D::kIncludedId, 3);
    d.toggle(D::kIncludedId, 5);
    d.click(D::kRemoveId);
    Names expected = all;
    // The higher row is erased first; erasing row 3 first would move the name at row 5 to row 4.
    expected.erase(expected.begin() + 5);
    expected.erase(expected.begin() + 3);
    EXPECT_EQ(Items(d, D::kIncludedId), expected);
    // With row 3 gone, the name from row 5 stood at row 4 when it was removed, so 4 is remembered.
    EXPECT_EQ(Model(d).RememberedSelection(), std::vector<int>{4});
    EXPECT_EQ(Selected(d, D::kIncludedId), std::vector<int>{4});
    // The last name removed: the selection is clamped to the new last row.
    d.choose(D::kIncludedId, 25);
    // Row 25 is the last of the 26 left. Its removal leaves 25 rows, so the selection is cut back
    // to 24.
    d.click(D::kRemoveId);
    EXPECT_EQ(Items(d, D::kIncludedId).size(), 25u);
    EXPECT_EQ(Selected(d, D::kIncludedId), std::vector<int>{24});
    d.click(D::kRemoveAllId);
    EXPECT_TRUE(Items(d, D::kIncludedId).empty());
    d.click(D::kRemoveId);  // nothing selected, nothing there
    // Removing from an empty list must leave no row remembered, since there is none to select.
    EXPECT_TRUE(Model(d).RememberedSelection().empty());
    d.pressEscape();
  });
}

TEST_F(ReportGeneratorTest, UpAndDownMoveTheSelectedNamesAndCarryTheSelection) {
  Show([](DialogDriver& d) {
    d.choose(D::kReportTypeId, "Standard Report");
    d.choose(D::kIncludedId, 0);
    d.click(D::kUpId);
    // The first name cannot move up: order and selection both stay. The same holds below for row
    // 11 and Down.
    EXPECT_EQ(Items(d, D::kIncludedId), kStandard);
    EXPECT_EQ(Selected(d, D::kIncludedId), std::vector<int>{0});
    d.choose(D::kIncludedId, 11);
    d.click(D::kDownId);
    EXPECT_EQ(Items(d, D::kIncludedId), kStandard);
    EXPECT_EQ(Selected(d, D::kIncludedId), std::vector<int>{11});

    d.choose(D::kIncludedId, 3);  // "Culvert Summary Tables"
    d.click(D::kUpId);
    Names up = kStandard;
    // Moving row 3 up exchanges it with row 2, and the selection follows the name to 2.
    std::swap(up[2], up[3]);
    EXPECT_EQ(Items(d, D::kIncludedId), up);
    EXPECT_EQ(Selected(d, D::kIncludedId), std::vector<int>{2});
    d.click(D::kDownId);
    // The first Down brings the name back from row 2 to 3 and restores the standard order; the
    // second exchanges rows 3 and 4.
    d.click(D::kDownId);
    Names down = kStandard;
    std::swap(down[3], down[4]);
    EXPECT_EQ(Items(d, D::kIncludedId), down);
    EXPECT_EQ(Selected(d, D::kIncludedId), std::vector<int>{4});
    d.pressEscape();
  });
}

TEST_F(ReportGeneratorTest, OkRefusesALockedDocumentNoCrossingAndInputErrors) {
  // Makes the proposed document bridge.docx in the temporary folder, the path blocked next.
  SetProjectFileName(dir.path() + "bridge.qv7");
  std::filesystem::create_directories(dir.path() +
                                      "bridge.docx");  // a folder where the document goes
  messages.ExpectContaining("The file is locked");
  Show([](DialogDriver& d) {
    d.click(IDOK);
    // A refusal must leave the dialog open, so that the input can be corrected; the script then
    // closes it itself.
    EXPECT_FALSE(d.dialog().IsEnded());
    d.pressEscape();
  });
  // The folder has to go, or the next two attempts would meet the locked document instead of their
  // own errors.
  std::filesystem::remove(dir.path() + "bridge.docx");

  messages.Expect("You must select at least one crossing to include in the report");
  Show([](DialogDriver& d) {
    // Row 0 is the only crossing selected at the start, so this toggle empties the selection.
    d.toggle(D::kCrossingListId, 0);
    d.click(IDOK);
    EXPECT_FALSE(d.dialog().IsEnded());
    d.pressEscape();
  });

  // The second crossing's design flow above its maximum: the first is analysed, nothing written.
  crossingFlow::ECrossingFlow& flow = g_crossings[1].m_output.m_crossingFlow;
  flow.m_dischargeMethod = crossingFlow::kMinDesignMax;
  // Twice the maximum puts the design flow out of order for the minimum, design and maximum method
  // chosen above.
  flow.m_designFlow = 2 * flow.m_maximumFlow;
  messages.Expect("Correct errors in the input data before creating a report");
  Show([](DialogDriver& d) {
    // Adds the second crossing to the preselected first, so the faulty one is reached after a good
    // one.
    d.toggle(D::kCrossingListId, 1);
    d.click(IDOK);
    EXPECT_FALSE(d.dialog().IsEnded());
    d.pressEscape();
  });
  // Covers all three attempts: the first two stopped before any analysis, and the third analysed
  // Mill Creek before Hillside Drop was refused.
  EXPECT_EQ(analysis.analysed, Names{"Mill Creek"});
  EXPECT_FALSE(std::filesystem::exists(dir.path() + "bridge.docx"));
  // The refusal came part way through, yet no report script may be left behind.
  EXPECT_EQ(TemporaryScripts(), 0);
  EXPECT_TRUE(opener.opened().empty());
  EXPECT_TRUE(messages.AllConsumed());
}

TEST_F(ReportGeneratorTest, OkWritesTheDocumentThroughTheReportProgramAndOpensItOnce) {
  const std::string bin = std::string(QV7_BINARY_DIR) + "/bin/";
  // The test needs the built report program, so it is skipped where that was not built rather than
  // reported as a failure.
  if (!std::filesystem::exists(bin + kReportProgramName)) GTEST_SKIP() << "no report program built";
  // Must come before the dialog is shown, as OK looks for the report program in this folder.
  SetProgramFolder(bin);
  SetProjectFileName(dir.path() + "bridge.qv7");
  EXPECT_EQ(Show([](DialogDriver& d) {
              d.toggle(D::kCrossingListId, 1);
              d.choose(D::kReportTypeId, "Summary Report");
              d.click(IDOK);
            }),
            IDOK);
  // Each chosen crossing analysed by OK, then again by the project headwater table.
  EXPECT_EQ(analysis.analysed,
            (Names{"Mill Creek", "Hillside Drop", "Mill Creek", "Hillside Drop"}));
  const std::string document = dir.path() + "bridge.docx";
  // A DOCX file is a ZIP archive and so begins with the letters PK; this tells a real document
  // from an empty or plain text file.
  EXPECT_EQ(qv7test::ReadFileBytes(document).substr(0, 2), "PK");
  EXPECT_EQ(opener.opened(), Names{document});
  EXPECT_EQ(TemporaryScripts(), 0);
  EXPECT_TRUE(messages.calls().empty());
}

// A picture of one white pixel for each plot, where the drawing system would draw the chart.
bool WhitePixelPicture(const ChartModel&, int, int, const std::string& path, std::string&) {
  // Unsigned, because values such as 255 do not fit a signed char and would not be accepted in the
  // braces.
  static const unsigned char kBmp[] = {
      'B', 'M', 58,   0,    0, 0, 0, 0, 0,  0, 54, 0, 0, 0, 40,  0,   0,   0, 1,    0,
      0,   0,   1,    0,    0, 0, 1, 0, 24, 0, 0,  0, 0, 0, 4,   0,   0,   0, 0x13, 0x0B,
      0,   0,   0x13, 0x0B, 0, 0, 0, 0, 0,  0, 0,  0, 0, 0, 255, 255, 255, 0};
  // The length is passed explicitly, since the data contains zero bytes and a string built from
  // the pointer alone would end at the first.
  qv7test::WriteFileBytes(path, std::string(reinterpret_cast<const char*>(kBmp), sizeof kBmp));
  return true;
}

// A report computes what it reports and changes nothing the engineer made: a project opened
// unchanged stays unchanged (no modified mark), whatever its culverts (an embedded barrel, a
// broken-back arch).
TEST_F(ReportGeneratorTest, AReportLeavesAnUnchangedProjectUnchanged) {
  const std::string bin = std::string(QV7_BINARY_DIR) + "/bin/";
  if (!std::filesystem::exists(bin + kReportProgramName)) GTEST_SKIP() << "no report program built";
  SetProgramFolder(bin);
  // The standard report includes plots, so a picture source is needed for them; this one works
  // without a drawing system.
  SetChartImageRenderer(&WhitePixelPicture);
  const std::string arch =
      std::string(QV7_SOURCE_DIR) + "/tests/project/data/drowned_broken_back_arch.qv7";
  // The example runs with unit flag 0 and 1, the arch project with 0. The first entry spells out
  // std::pair so that the plain braces after it take its type.
  for (const auto& [source, si] : {std::pair{kExample, 0}, {kExample, 1}, {arch, 0}}) {
    SCOPED_TRACE(source + (si ? " SI" : ""));
    ResetProjectStore();
    ASSERT_TRUE(ReadProjectFile(source, true).Complete());
    SetUnitSystemFlag(si);
    // Cleared after reading the project and setting the units, so that whatever those steps did to
    // the mark cannot be taken for the report's doing.
    MarkProjectUnmodified();
    ASSERT_FALSE(IsProjectModified());
    SetProjectFileName(dir.path() + "unchanged.qv7");
    // Counted per project, because the arch project need not have as many crossings as the
    // example.
    const int crossings = GetCrossingCount();
    Show([crossings](DialogDriver& d) {
      // Starts at 1: row 0 is already selected, and toggling it would leave that crossing out of
      // the report.
      for (int k = 1; k < crossings; ++k) d.toggle(D::kCrossingListId, k);
      d.choose(D::kReportTypeId, "Standard Report");
      d.click(IDOK);
    });
    EXPECT_FALSE(IsProjectModified());
  }
  // TearDown does not restore the unit flag or the renderer, so both are put back here for the
  // tests that follow.
  SetUnitSystemFlag(0);
  SetChartImageRenderer(nullptr);
}

}  // namespace

}  // namespace report_generator_dialog_test_file
