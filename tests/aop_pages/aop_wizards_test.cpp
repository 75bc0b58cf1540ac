// The stream-simulation and low-flow wizards driven as a person drives them, on the stored AOP
// crossings: the step changes with their prerequisite messages, the data moves between the
// pages and into the crossing, the validation window, help, Close, Cancel, Save To File, the
// launchers, the shared buttons through the dialog entries, and the bundled example end to end.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "aop_page_host.h"
#include "dialogs/aop/aop_wizards.h"
#include "dialogs/data_validation.h"
#include "dialogs/shared_commands.h"
#include "project/project_file.h"
#include "project/project_file_commands.h"
#include "scripted_file_dialogs.h"
#include "scripted_messages.h"
#include "ui/dialog/dialog_entries.h"
#include "ui/scripted_dialogs.h"

namespace aop_wizards_test_file {

namespace {

using AOP::WizardFrame;
using AOP::AOPDlg::CDlgAOP;
using AOP::LowFlowDlg::CDlgLowFlow;

// These must match the dialogs' wording character for character, because they are what the
// scripted message boxes are told to expect. A reworded prompt in the wizard has to be changed
// here as well.
constexpr char kNoGradations[] = "You must define the gradations for the reach cross-sections!";
constexpr char kEquilibrium[] = "You need to determine if the streambed is in dynamic equilibrium";
constexpr char kSupport[] = "You need to determine if the Channel will Support Culvert Design";
constexpr char kStabilize[] = "AOP design Cannot continue until the reach has been stabilized";

// True when the validation window's grid lists the message.
bool WindowLists(const std::string& message) {
  // The pointer is null while no validation window exists. That counts as "not listed", so a test
  // can ask without first checking that an error was raised.
  if (g_pDataValidateDlg == nullptr) return false;
  const CSpreadSheetZOLT& grid = g_pDataValidateDlg->ErrorGrid();
  // Every cell is compared for an exact match, so the check depends neither on the column that
  // holds the message nor on how many errors are listed before it.
  for (int r = 0; r < grid.GetRowCount(); ++r)
    for (int c = 0; c < grid.GetColumnCount(); ++c)
      if (grid.GetText(r, c) == message) return true;
  return false;
}

// Binary mode keeps carriage returns, so a caller that searches for multi-line text has to strip
// them first. A file that cannot be opened gives an empty string, which means a "text is absent"
// check also passes when there is no file.
std::string FileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The wizards work on process-wide state: the crossing store, the dialog entries and the
// validation window. Each test therefore starts from a freshly loaded store and leaves none of
// that state to the next one.
class WizardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    qv7test::LoadAopPageStore();
    ResetDialogEntries();
  }
  // The entries must be reset here because a test may install lambdas that capture its own locals
  // by reference. Left in place, they would refer to destroyed objects once the test body has
  // returned.
  void TearDown() override {
    CloseDataValidateDialog();
    ResetDialogEntries();
    qv7test::ClearAopPageStore();
  }
  // The list choice a person makes.
  static void Choose(WizardFrame& w, int step) {
    // True means the list took the choice, not that the wizard moved: a refused step still returns
    // true and the selection snaps back. Callers check CurrentStep() for the outcome. A failed
    // ASSERT here leaves only this helper, not the calling test.
    ASSERT_TRUE(w.UserChoose(WizardFrame::kStepListId, step));
  }
  static bool HostShown(WizardFrame& w, int step) { return w.Host(step).IsVisible(); }

  qv7test::ScriptedMessages m_messages;  // any message not expected fails the test
};

// ---------------------------------------------------------------- opening

TEST_F(WizardTest, OpeningShowsTheFirstStepAndGivesTheCrossingAComputedRecord) {
  // Holding the old record by shared_ptr keeps it alive, so the new record cannot be allocated at
  // the same address and the inequality below is meaningful.
  const std::shared_ptr<AOP::ReachData> before = g_crossings[0].m_output.m_reachData;
  CDlgAOP w;
  w.m_crossingIndex = 0;
  ASSERT_TRUE(w.BeginModal());
  EXPECT_EQ(w.GetTitle(), "Aquatic Organism Culvert Crossing Passage Using Stream Simulation");
  EXPECT_EQ(w.GetItemText(WizardFrame::kSwitchId), "Low Flow");
  EXPECT_EQ(w.StepList().Items(),
            (std::vector<std::string>{"Input Reach Data", "Gradations", "Align and Size Culvert",
                                      "Results Table"}));
  EXPECT_EQ(w.SelectedStep(), 0);
  EXPECT_TRUE(HostShown(w, 0));
  // One page host at a time may be visible; a second visible host would mean the step switch had
  // not hidden the page it left.
  for (int s = 1; s < 4; ++s) EXPECT_FALSE(HostShown(w, s)) << s;
  EXPECT_FALSE(w.SpareHost().IsVisible());
  EXPECT_EQ(w.SpareHost().GetPageCount(), 0);
  EXPECT_FALSE(w.GetControl(WizardFrame::kBackId)->IsEnabled());
  EXPECT_TRUE(w.GetControl(WizardFrame::kNextId)->IsEnabled());
  EXPECT_FALSE(w.m_initialising);

  const std::shared_ptr<AOP::ReachData> after = g_crossings[0].m_output.m_reachData;
  ASSERT_TRUE(after);
  EXPECT_NE(after, before) << "a new record, not an assignment into the old one";
  EXPECT_TRUE(after->m_computed);
  // The back pointer has to name the element inside g_crossings itself, not a copy of the
  // crossing, because the pages reach their crossing through it.
  EXPECT_EQ(after->m_crossing, &g_crossings[0]);
  EXPECT_GT(w.m_reachPage.Grid().GetRowCount(), 0);
}

TEST_F(WizardTest, ACrossingWithoutReachDataGetsOneComputedOnce) {
  // With no record to copy, opening has to create one, compute it and store it in the crossing.
  g_crossings[0].m_output.m_reachData.reset();
  CDlgAOP w;
  ASSERT_TRUE(w.BeginModal());
  ASSERT_TRUE(g_crossings[0].m_output.m_reachData);
  EXPECT_TRUE(g_crossings[0].m_output.m_reachData->m_computed);
  EXPECT_EQ(g_crossings[0].m_output.m_reachData->m_numUpstreamCrossSections, 3)
      << "the default record";
}

// ---------------------------------------------------------------- prerequisites

TEST_F(WizardTest, NextFromAValidFirstStepShowsGradationsWithoutAMessage) {
  CDlgAOP w;
  ASSERT_TRUE(w.BeginModal());
  // Undefined gradations and an Unknown equilibrium would block steps 2 and 3. Neither is a
  // condition for step 1, so Next must pass without a word.
  w.m_reachPage.m_reachData.m_gradationsDefined = false;
  w.m_reachPage.m_reachData.m_streamEquilibrium = 2;
  ASSERT_TRUE(w.UserClick(WizardFrame::kNextId));
  EXPECT_EQ(w.CurrentStep(), 1);
  EXPECT_TRUE(HostShown(w, 1));
  EXPECT_FALSE(HostShown(w, 0));
  EXPECT_TRUE(w.GetControl(WizardFrame::kBackId)->IsEnabled());
  EXPECT_TRUE(m_messages.calls().empty());
}

TEST_F(WizardTest, TheLastTwoStepsNeedGradationsAndAStableReach) {
  struct Case {
    bool gradations;
    int equilibrium, support;  // 0 Yes, 1 No, 2 Unknown
    int target;
    std::vector<std::string> messages;
  };
  // Gradations and equilibrium are checked independently, so the first row yields two messages.
  // Support matters only when equilibrium is No: {true, 1, 2} asks for it, {true, 1, 1} stops the
  // design and {true, 1, 0} passes. With equilibrium Yes, support is ignored, which is why {true,
  // 0, 1} passes too.
  const Case cases[] = {
      {false, 2, 2, 3, {kNoGradations, kEquilibrium}},
      {false, 0, 0, 2, {kNoGradations}},
      {true, 2, 0, 2, {kEquilibrium}},
      {true, 1, 2, 3, {kSupport}},
      {true, 1, 1, 3, {kStabilize}},
      {true, 1, 0, 3, {}},
      {true, 0, 1, 2, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.gradations) + " " + std::to_string(c.equilibrium) + " " +
                 std::to_string(c.support));
    // A new script for each row keeps an expectation left over from one row from being met by a
    // message of the next.
    qv7test::ScriptedMessages messages;
    for (const std::string& m : c.messages) messages.Expect(m);
    CDlgAOP w;
    ASSERT_TRUE(w.BeginModal());
    // The edit goes into the visible page's copy, because a step change collects its data from the
    // page being left.
    AOP::ReachData& shown = w.m_reachPage.m_reachData;
    shown.m_gradationsDefined = c.gradations;
    shown.m_streamEquilibrium = c.equilibrium;
    shown.m_channelSupportDesign = c.support;
    Choose(w, c.target);  // the list: the checks apply there as on Next
    // A refused choice does not stay on step 0. It lands on Gradations, step 1, so {false, 2, 2,
    // 3} ends at 1 while {true, 1, 0, 3} ends at 3.
    const int landed = c.messages.empty() ? c.target : 1;
    EXPECT_EQ(w.CurrentStep(), landed);
    EXPECT_EQ(w.SelectedStep(), landed);
    EXPECT_TRUE(HostShown(w, landed));
    // This catches a message that was expected but not shown, the opposite case to an unexpected
    // one.
    EXPECT_TRUE(messages.AllConsumed());
    for (const qv7test::RecordedMessage& m : messages.calls())
      EXPECT_EQ(m.buttons, MessageButtons::Ok);
  }
}

TEST_F(WizardTest, TheGradationsPageIsToldOfItsFirstDisplayOnceARedirectIncluded) {
  using G = AOP::GradationDlg::CDlgGradation;
  CDlgAOP w;
  ASSERT_TRUE(w.BeginModal());
  w.m_reachPage.m_reachData.m_gradationsDefined = false;
  m_messages.Expect(kNoGradations);
  Choose(w, 3);  // redirected to "Gradations": its first display
  ASSERT_EQ(w.CurrentStep(), 1);
  // The redirect from step 3 must clear the flag just as a direct visit would; otherwise the
  // layout would run again on the next visit.
  EXPECT_FALSE(w.m_firstGradationDisplay);
  const ControlRect reach = w.m_gradationPage.GetControl(G::kReachGridId)->Rect();
  DialogControl* bed = w.m_gradationPage.GetControl(G::kCulvertBedGridId);
  EXPECT_EQ(bed->Rect().top, reach.Bottom() + G::kBedGridGap) << "laid out on the first display";
  // Moved away, the grid stays where it is on every later display.
  bed->SetRect(ControlRect{bed->Rect().left, 3, bed->Rect().width, bed->Rect().height});
  // Back goes to step 0 and Next returns to Gradations for a second display. The top of 3 set
  // above survives only if the layout is not repeated.
  ASSERT_TRUE(w.UserClick(WizardFrame::kBackId));
  ASSERT_TRUE(w.UserClick(WizardFrame::kNextId));
  ASSERT_EQ(w.CurrentStep(), 1);
  EXPECT_EQ(bed->Rect().top, 3);
}

// ---------------------------------------------------------------- input errors

TEST_F(WizardTest, AnInputErrorKeepsTheFirstStepAndShowsTheRealWindowWithoutIgnore) {
  CDlgAOP w;
  ASSERT_TRUE(w.BeginModal());
  AOP::ReachData& shown = w.m_reachPage.m_reachData;
  const double high = shown.m_flowHigh;
  // The check concerns equality, so the high flow is set to exactly the peak flow. The original
  // value is kept above to correct the error later.
  shown.m_flowHigh = shown.m_flowPeak;
  Choose(w, 1);
  EXPECT_EQ(w.CurrentStep(), 0);
  EXPECT_EQ(w.SelectedStep(), 0) << "the list snaps back";
  EXPECT_TRUE(HostShown(w, 0));
  ASSERT_NE(g_pDataValidateDlg, nullptr);
  // Without an Ignore button the error cannot be waved through; the input has to be corrected
  // before the wizard moves on.
  EXPECT_TRUE(g_pDataValidateDlg->HideIgnore());
  EXPECT_TRUE(WindowLists("High Flow cannot be equal to the Peak Flow"));
  EXPECT_TRUE(m_messages.calls().empty()) << "a window, not a message box";

  w.m_reachPage.m_reachData.m_flowHigh = high;  // corrected: the same choice proceeds
  Choose(w, 1);
  EXPECT_EQ(w.CurrentStep(), 1);
}

// ---------------------------------------------------------------- data moves

TEST_F(WizardTest, EveryStepChangeGivesTheCrossingANewRecordEqualToThePageCopy) {
  CDlgAOP w;
  ASSERT_TRUE(w.BeginModal());
  // The raw pointers serve for identity checks, while the shared pointers in "kept" hold every
  // record alive. Without them a freed address could be reused and a new record would look like an
  // old one.
  std::vector<const AOP::ReachData*> records{g_crossings[0].m_output.m_reachData.get()};
  std::vector<std::shared_ptr<AOP::ReachData>> kept{g_crossings[0].m_output.m_reachData};
  // An edit on the gradations page reaches the crossing and the other pages when it is left.
  for (int step : {1, 2, 3, 2, 0}) {
    // Step 2 is visited twice, but only the first visit comes from step 1, so the edit is made
    // once. Coming back from step 3 leaves the data alone and shows that the edit persists.
    if (step == 2 && w.CurrentStep() == 1) w.m_gradationPage.m_reachData.m_channelSupportDesign = 1;
    // Support is now No, which would stop the wizard if equilibrium were No as well. Setting
    // equilibrium to Yes lets steps 2 and 3 open.
    if (step == 2 && w.CurrentStep() == 1) w.m_gradationPage.m_reachData.m_streamEquilibrium = 0;
    Choose(w, step);
    ASSERT_EQ(w.CurrentStep(), step);
    const std::shared_ptr<AOP::ReachData> now = g_crossings[0].m_output.m_reachData;
    // The new record is compared with all earlier ones, not just the last, so switching between
    // two records in turn would fail.
    for (const AOP::ReachData* r : records) EXPECT_NE(now.get(), r) << step;
    records.push_back(now.get());
    kept.push_back(now);
    // The cards compare contents, the loop above compares identity: together they demand a
    // separate object with the same data.
    EXPECT_EQ(qv7test::RecordCards(*now), qv7test::RecordCards(w.m_reachData)) << step;
    EXPECT_EQ(qv7test::RecordCards(w.m_alignPage.m_reachData), qv7test::RecordCards(w.m_reachData))
        << step;
    // The list starts with one record and grows by one per step, so it holds three after the move
    // to step 2. That move is the first to leave the edited gradations page, and from then on the
    // edit must be visible.
    if (records.size() > 2) {
      EXPECT_EQ(now->m_channelSupportDesign, 1) << step;
    }
  }
}

// ---------------------------------------------------------------- Close, Cancel, help, save

TEST_F(WizardTest, CloseAnalysesTheCrossingForItsOwnDischargesAndCancelAnalysesNothing) {
  const std::vector<double> flows =
      g_crossings[0].m_output.m_crossingFlow.GetActiveSeries().m_yValues;
  qv7test::ScriptedDialogs dialogs;
  // Clearing the flag first makes it a witness: it can be true later only if something analysed
  // the crossing in between.
  g_crossings[0].m_computed = false;
  const std::string cards = qv7test::RecordCards(*g_crossings[0].m_output.m_reachData);
  // Next comes before the close box on purpose. The step change has by then put a new record into
  // the crossing, so Cancel has something to undo.
  dialogs.Expect(WizardFrame::kTemplateId, [](DialogDriver& d) {
    d.click(WizardFrame::kNextId);
    d.closeBox();
  });
  EXPECT_FALSE(AOP::RunAOPDialog(0));
  EXPECT_FALSE(g_crossings[0].m_computed) << "Cancel analyses nothing";
  ASSERT_TRUE(g_crossings[0].m_output.m_reachData);
  EXPECT_EQ(qv7test::RecordCards(*g_crossings[0].m_output.m_reachData), cards)
      << "and writes nothing";

  dialogs.Expect(WizardFrame::kTemplateId, [](DialogDriver& d) {
    d.click(WizardFrame::kNextId);
    d.click(IDOK);
  });
  EXPECT_TRUE(AOP::RunAOPDialog(0));
  EXPECT_TRUE(g_crossings[0].m_computed);
  // The crossing's own eleven discharges, 50 to 150 cfs, not the three AOP flows.
  const std::vector<double> now =
      g_crossings[0].m_output.m_crossingFlow.GetActiveSeries().m_yValues;
  // This guards the range of eleven values taken from "now" just below.
  ASSERT_GE(now.size(), 11u);
  EXPECT_EQ(std::vector<double>(now.begin(), now.begin() + 11),
            std::vector<double>(flows.begin(), flows.begin() + 11));
  EXPECT_EQ(now[0], 50.0);
}

TEST_F(WizardTest, HelpSendsTheStepsTitle) {
  struct Run {
    bool lowFlow;
    std::vector<int> topics;  // "Reach Data" ... "Results", "Low Flow Data" ... "Low Flow Results"
  };
  for (const Run& run : {Run{false, {44, 45, 46, 47}}, Run{true, {53, 54, 55, 56}}}) {
    // A new recorder for each wizard starts with no topics, so the second run is not compared with
    // the first run's calls as well.
    qv7test::RecordingHelp help;
    std::unique_ptr<WizardFrame> w;
    if (run.lowFlow) {
      SelectCrossing(1);
      w = std::make_unique<CDlgLowFlow>();
    } else {
      w = std::make_unique<CDlgAOP>();
    }
    ASSERT_TRUE(w->BeginModal());
    for (int step = 0; step < 4; ++step) {
      Choose(*w, step);
      ASSERT_EQ(w->CurrentStep(), step);
      ASSERT_TRUE(w->UserClick(WizardFrame::kHelpId));
    }
    // Help finds its topic through the selected step's title. With the selection removed, the
    // click must add nothing, so the list still has four topics and not five.
    w->StepList().SetCurSel(-1);
    ASSERT_TRUE(w->UserClick(WizardFrame::kHelpId));  // nothing selected: no title, no topic
    EXPECT_EQ(help.topics(), run.topics);
  }
}

TEST_F(WizardTest, ResizingMovesTheButtonsAndStretchesTheListAndHosts) {
  CDlgAOP w;
  ASSERT_TRUE(w.BeginModal());
  std::vector<ControlRect> before;
  // The rectangles are kept in control order and matched by index afterwards, so resizing must not
  // reorder the controls.
  for (const auto& c : w.Controls()) before.push_back(c->Rect());
  // The client area grows by 40 across and 30 down, and these two numbers are the only shifts that
  // appear in the table below.
  w.OnSize(SIZE_RESTORED, w.ClientWidth() + 40, w.ClientHeight() + 30);
  struct Moved {
    int dx, dy, dw, dh;
  };
  // Three kinds of anchoring are expected. A host keeps its corner and grows by 40 by 30, Next
  // moves by 40 and 30 at its old size, and a button on the default branch only moves down by 30.
  // The step list grows in height alone.
  const auto expected = [](int id) -> Moved {
    switch (id) {
      case WizardFrame::kStepListId: return {0, 0, 0, 30};
      case WizardFrame::kReachHostId:
      case WizardFrame::kGradationHostId:
      case WizardFrame::kAlignHostId:
      case WizardFrame::kResultsHostId:
      case WizardFrame::kSpareHostId: return {0, 0, 40, 30};
      case WizardFrame::kNextId:
      case WizardFrame::kBackId:
      case IDOK:
      case WizardFrame::kSizeGripId: return {40, 30, 0, 0};
      default: return {0, 30, 0, 0};  // Help, Edit Input Data..., Analyze, Energy, switch, Save
    }
  };
  for (size_t i = 0; i < w.Controls().size(); ++i) {
    const DialogControl& c = *w.Controls()[i];
    const Moved m = expected(c.Id());
    EXPECT_EQ(c.Rect().left, before[i].left + m.dx) << c.Id();
    EXPECT_EQ(c.Rect().top, before[i].top + m.dy) << c.Id();
    EXPECT_EQ(c.Rect().width, before[i].width + m.dw) << c.Id();
    EXPECT_EQ(c.Rect().height, before[i].height + m.dh) << c.Id();
  }
}

TEST_F(WizardTest, SaveToFileSavesTheVisibleEdit) {
  const std::string path = ::testing::TempDir() + "aop_wizard_save.qv7";
  // A file left by an earlier run would make the first Save write straight to it, and the expected
  // Save As would not be asked for.
  std::remove(path.c_str());
  SetProjectFileName(path);
  qv7test::ScriptedFileDialogs files;
  files.ExpectSave(path);  // no file yet: Save As
  CDlgAOP w;
  ASSERT_TRUE(w.BeginModal());
  w.m_reachPage.m_reachData.m_flowPeakIndex = 0;
  w.m_reachPage.m_reachData.m_flowPeak = 123.5;  // cfs, typed on the visible page
  // The peak flow sits only in the page's copy at this point. Save has to collect it from the page
  // and store it before writing, without a step change.
  ASSERT_TRUE(w.UserClick(WizardFrame::kSaveId));
  EXPECT_EQ(w.CurrentStep(), 0);
  const std::string text = FileText(path);
  EXPECT_NE(text.find("FLOWPEAK             123.500000"), std::string::npos);
  // The file exists now: Save writes it again without asking.
  w.m_reachPage.m_reachData.m_flowPeak = 124.5;
  SetProjectFileName(path);
  g_currentFileName = path;
  ASSERT_TRUE(w.UserClick(WizardFrame::kSaveId));
  EXPECT_NE(FileText(path).find("FLOWPEAK             124.500000"), std::string::npos);
  // The count is still one, so the second Save went to the known path without opening a file
  // dialog.
  EXPECT_EQ(files.calls().size(), 1u);
  // A project holding several files' crossings is unnamed: Save As, here cancelled.
  g_projectNamed = false;
  files.ExpectCancel();
  w.m_reachPage.m_reachData.m_flowPeak = 125.5;
  ASSERT_TRUE(w.UserClick(WizardFrame::kSaveId));
  EXPECT_EQ(files.calls().size(), 2u);
  // The cancelled Save As must leave the file alone, so the newest value may not appear in it.
  EXPECT_EQ(FileText(path).find("FLOWPEAK             125.500000"), std::string::npos);
  std::remove(path.c_str());
}

// ---------------------------------------------------------------- given reach data

TEST_F(WizardTest, OnGivenReachDataEveryPageWorksOnItsCrossing) {
  // The data of crossing 1 while crossing 0 is current.
  AOP::ReachData given = *g_crossings[1].m_output.m_reachData;
  // The copy is a local record outside the store; the pointer ties it to crossing 1, and that is
  // how the wizard knows which crossing to work on.
  given.m_crossing = &g_crossings[1];
  // Equilibrium and support are both Yes, so neither can hold up the walk to the last step.
  given.m_streamEquilibrium = 0;
  given.m_channelSupportDesign = 0;
  const std::string before = qv7test::RecordCards(given);

  qv7test::ScriptedDialogs dialogs;
  dialogs.Expect(WizardFrame::kTemplateId, [](DialogDriver& d) {
    d.click(WizardFrame::kNextId);
    d.pressEscape();
  });
  EXPECT_FALSE(AOP::RunAOPDialogOnReachData(&given));
  EXPECT_EQ(qv7test::RecordCards(given), before) << "Cancel leaves the given data as it was";

  std::string working;
  // Only the address is remembered: replacing crossing 0's record, even by an equal one, counts as
  // touching it.
  const AOP::ReachData* crossing0 = g_crossings[0].m_output.m_reachData.get();
  dialogs.Expect(WizardFrame::kTemplateId, [&](DialogDriver& d) {
    // A cast to a reference throws if another kind of dialog was opened, so the test cannot carry
    // on with the wrong wizard.
    auto& w = dynamic_cast<CDlgAOP&>(d.dialog());
    for (int step = 1; step < 4; ++step) {
      d.click(WizardFrame::kNextId);
      EXPECT_EQ(w.CurrentStep(), step);
    }
    // Crossing 0 is still the current one. An index of 1 shows that the pages follow the given
    // data and not the current selection.
    EXPECT_EQ(w.m_gradationPage.m_crossingIndex, 1);
    EXPECT_EQ(w.m_gradationPage.m_reachData.m_crossing, &g_crossings[1]);
    EXPECT_EQ(w.m_resultsPage.m_reachData.m_crossing, &g_crossings[1]);
    EXPECT_EQ(w.m_alignPage.m_crossingIndex, 1);
    d.click(IDOK);
    // The dialog object still exists inside the driver after the click, so the cards are read once
    // Close has done its work on the working copy.
    working = qv7test::RecordCards(w.m_reachData);
  });
  EXPECT_TRUE(AOP::RunAOPDialogOnReachData(&given));
  EXPECT_EQ(qv7test::RecordCards(given), working);
  EXPECT_TRUE(given.m_computed);
  EXPECT_EQ(g_crossings[0].m_output.m_reachData.get(), crossing0)
      << "the current crossing is not touched";
  EXPECT_TRUE(g_crossings[1].m_computed);
}

TEST_F(WizardTest, LaunchersOpenNothingWithoutACrossingThatHasACulvert) {
  qv7test::ScriptedDialogs dialogs;  // no dialog expected
  SelectCrossing(-1);
  EXPECT_FALSE(AOP::ShowAOPDialog());
  EXPECT_FALSE(AOP::ShowLowFlowDialog());
  // Indices beyond both ends of the store must be refused before they are used to reach into
  // g_crossings.
  EXPECT_FALSE(AOP::RunAOPDialog(7));
  EXPECT_FALSE(AOP::RunLowFlowDialog(-3));
  // Here the crossing exists but has no barrel left, so a valid index alone is not enough to open
  // either wizard.
  g_crossings[1].m_culverts.clear();
  EXPECT_FALSE(AOP::RunAOPDialog(1));
  EXPECT_FALSE(AOP::RunLowFlowDialog(1));
  // A fresh record has been given no crossing, so there is nothing for the wizard to work on; a
  // null record is refused in the same way.
  AOP::ReachData loose;
  EXPECT_FALSE(AOP::RunAOPDialogOnReachData(&loose));
  EXPECT_FALSE(AOP::RunAOPDialogOnReachData(nullptr));
  EXPECT_TRUE(dialogs.shown().empty());
}

// ---------------------------------------------------------------- low flow

TEST_F(WizardTest, LowFlowSkipsGradationsOnTheButtonsForACulvertNotEmbedded) {
  SelectCrossing(1);
  // An embedment depth of zero is what makes the buttons pass over Gradations: Next goes from 0 to
  // 2 and Back from 2 to 0.
  g_crossings[1].m_culverts[0].m_embedmentDepth = 0.0;
  CDlgLowFlow w;
  ASSERT_TRUE(w.BeginModal());
  EXPECT_EQ(w.GetTitle(), "Low Flow Hydraulics");
  EXPECT_EQ(w.GetItemText(WizardFrame::kSwitchId), "AOP");
  ASSERT_TRUE(w.UserClick(WizardFrame::kNextId));
  EXPECT_EQ(w.CurrentStep(), 2);
  ASSERT_TRUE(w.UserClick(WizardFrame::kBackId));
  EXPECT_EQ(w.CurrentStep(), 0);
  Choose(w, 1);
  EXPECT_EQ(w.CurrentStep(), 1) << "the list still shows Gradations";
  EXPECT_TRUE(HostShown(w, 1));
  Choose(w, 3);  // no prerequisite message
  EXPECT_EQ(w.CurrentStep(), 3);
  EXPECT_FALSE(w.GetControl(WizardFrame::kNextId)->IsEnabled());
}

TEST_F(WizardTest, LowFlowWalksAllStepsForAnEmbeddedCulvertAndLaysItsResultsOutOnce) {
  using R = AOP::LowFlowResultsTableDlg::CDlgLowFlowResultsTable;
  SelectCrossing(1);
  const std::shared_ptr<AOP::LowFlowData> before = g_crossings[1].m_output.m_lowFlowData;
  CDlgLowFlow w;
  // The height is read before the wizard opens, since the first display of the results changes it.
  const int designed = w.m_resultsPage.GetControl(R::kThresholdGridId)->Rect().height;
  ASSERT_TRUE(w.BeginModal());
  EXPECT_NE(g_crossings[1].m_output.m_lowFlowData, before);
  EXPECT_TRUE(g_crossings[1].m_output.m_lowFlowData->m_computed);
  for (int step = 1; step < 4; ++step) {
    ASSERT_TRUE(w.UserClick(WizardFrame::kNextId));
    EXPECT_EQ(w.CurrentStep(), step);
  }
  EXPECT_FALSE(w.m_firstResultsDisplay);
  // The first display takes 81 off the designed height. If the layout ran on each display, the
  // second visit below would find the height reduced by 162.
  EXPECT_EQ(w.m_resultsPage.GetControl(R::kThresholdGridId)->Rect().height, designed - 81);
  ASSERT_TRUE(w.UserClick(WizardFrame::kBackId));
  EXPECT_EQ(w.CurrentStep(), 2);
  ASSERT_TRUE(w.UserClick(WizardFrame::kNextId));
  EXPECT_EQ(w.m_resultsPage.GetControl(R::kThresholdGridId)->Rect().height, designed - 81)
      << "laid out once";
  EXPECT_TRUE(w.m_resultsPage.GetControl(R::kHighFlowDepthId)->IsVisible());
  // Starting from step 3, Back passes through 2, 1 and 0: for an embedded culvert Gradations is
  // not skipped in either direction.
  for (int step = 2; step >= 0; --step) {
    ASSERT_TRUE(w.UserClick(WizardFrame::kBackId));
    EXPECT_EQ(w.CurrentStep(), step);
  }
}

TEST_F(WizardTest, LowFlowCloseStoresAndAnalysesDismissalWritesNothing) {
  SelectCrossing(1);
  qv7test::ScriptedDialogs dialogs;
  const std::string before = qv7test::RecordCards(*g_crossings[1].m_output.m_lowFlowData);
  g_crossings[1].m_computed = false;
  dialogs.Expect(WizardFrame::kTemplateId, [](DialogDriver& d) { d.pressEscape(); });
  EXPECT_FALSE(AOP::ShowLowFlowDialog());
  EXPECT_FALSE(g_crossings[1].m_computed);
  ASSERT_TRUE(g_crossings[1].m_output.m_lowFlowData);
  EXPECT_EQ(qv7test::RecordCards(*g_crossings[1].m_output.m_lowFlowData), before);

  std::shared_ptr<AOP::LowFlowData> seen;
  std::string working;
  dialogs.Expect(WizardFrame::kTemplateId, [&](DialogDriver& d) {
    auto& w = dynamic_cast<CDlgLowFlow&>(d.dialog());
    d.click(WizardFrame::kNextId);
    w.m_gradationPage.m_lowFlowData.m_minThresholdDepth = 0.25;  // ft, an edit on the visible page
    // This is the record published by Next, before the edit has been collected. Close must replace
    // it with another one, and holding it here keeps its address from being reused.
    seen = g_crossings[1].m_output.m_lowFlowData;
    d.click(IDOK);
    working = qv7test::RecordCards(w.m_lowFlowData);
  });
  EXPECT_TRUE(AOP::ShowLowFlowDialog());
  EXPECT_TRUE(g_crossings[1].m_computed);
  EXPECT_NE(g_crossings[1].m_output.m_lowFlowData, seen);
  EXPECT_EQ(g_crossings[1].m_output.m_lowFlowData->m_minThresholdDepth, 0.25);
  EXPECT_EQ(qv7test::RecordCards(*g_crossings[1].m_output.m_lowFlowData), working);
}

// What a save would write is the whole crossing, barrels and rating curves included.
TEST_F(WizardTest, EscapeAndTheCloseBoxLeaveTheProjectAsASaveWouldHaveWrittenIt) {
  for (const bool lowFlow : {false, true})
    for (const bool withoutData : {false, true})
      for (const bool closeBox : {false, true}) {
        SCOPED_TRACE(std::string(lowFlow ? "low flow" : "stream simulation") +
                     (withoutData ? ", no data" : "") + (closeBox ? ", close box" : ", Escape"));
        // The store is reloaded for each of the eight combinations, so that the records removed
        // for one are present again for the next.
        qv7test::LoadAopPageStore();
        // Without stored data the wizard has to make records of its own to work on. A dismissal
        // must then remove them again, not leave default data behind.
        if (withoutData) {
          for (ECrossing& c : g_crossings) {
            c.m_output.m_lowFlowData.reset();
            c.m_output.m_reachData.reset();
          }
        }
        for (ECrossing& c : g_crossings) c.m_computed = false;
        const std::string before = ProjectContentText();
        // Two empty texts would compare equal and prove nothing.
        ASSERT_FALSE(before.empty());
        qv7test::ScriptedDialogs dialogs;
        dialogs.Expect(WizardFrame::kTemplateId, [closeBox](DialogDriver& d) {
          // The step change writes into the crossing, so the dismissal that follows has to restore
          // it.
          d.click(WizardFrame::kNextId);
          if (closeBox)
            d.closeBox();
          else
            d.pressEscape();
        });
        EXPECT_FALSE(lowFlow ? AOP::RunLowFlowDialog(1) : AOP::RunAOPDialog(1));
        EXPECT_EQ(ProjectContentText(), before);
        EXPECT_FALSE(g_crossings[1].m_computed);
        if (withoutData) {
          EXPECT_FALSE(g_crossings[1].m_output.m_lowFlowData);
          EXPECT_FALSE(g_crossings[1].m_output.m_reachData);
        }
      }
}

TEST_F(WizardTest, LowFlowInputErrorKeepsTheFirstStep) {
  SelectCrossing(1);
  CDlgLowFlow w;
  ASSERT_TRUE(w.BeginModal());
  // A maximum velocity of zero counts as not defined, and that is what raises the message checked
  // below.
  w.m_dataPage.m_lowFlowData.m_maxThresholdVelocity = 0.0;
  ASSERT_TRUE(w.UserClick(WizardFrame::kNextId));
  EXPECT_EQ(w.CurrentStep(), 0);
  EXPECT_EQ(w.SelectedStep(), 0);
  ASSERT_NE(g_pDataValidateDlg, nullptr);
  EXPECT_TRUE(g_pDataValidateDlg->HideIgnore());
  EXPECT_TRUE(WindowLists("Define a Maximum Velocity"));
}

// ---------------------------------------------------------------- the shared buttons

TEST_F(WizardTest, TheSharedButtonsCloseTheWizardThenOpenTheNextDialog) {
  std::vector<std::string> opened;
  DialogEntries& e = GetDialogEntries();
  // The entry notes whether the crossing was already analysed when it was called. That proves the
  // order: the analysis has to finish before the output opens, not merely some time later.
  e.crossingOutput = [&](int flag) {
    opened.push_back("output " + std::to_string(flag) +
                     (g_crossings[0].m_computed ? " computed" : ""));
    return IDOK;
  };
  e.crossingInput = [&](int crossing, int culvert, int mode) {
    opened.push_back("input " + std::to_string(crossing) + " " + std::to_string(culvert) + " " +
                     std::to_string(mode));
    return IDOK;
  };
  e.energyDissipation = [&] {
    opened.push_back("energy");
    return IDOK;
  };
  e.lowFlow = [&] { opened.push_back("low flow"); };
  e.aop = [&] { opened.push_back("aop"); };
  // The input entry reports the selected culvert, so the choice made here supplies the second zero
  // of "input 0 0 1".
  SelectCulvert(0);
  struct Button {
    bool lowFlow;
    int id;
    std::string next;
  };
  // Both wizards use the same four ids with the same outcome except for 8, which opens the other
  // wizard.
  const Button buttons[] = {{false, 6, "output 2 computed"},
                            {false, 12, "input 0 0 1"},
                            {false, 7, "energy"},
                            {false, 8, "low flow"},
                            {true, 6, "output 2 computed"},
                            {true, 12, "input 0 0 1"},
                            {true, 7, "energy"},
                            {true, 8, "aop"}};
  qv7test::ScriptedDialogs dialogs;
  for (const Button& b : buttons) {
    opened.clear();
    // The flag is cleared for each button; otherwise an analysis made for an earlier button would
    // let " computed" appear without a new one.
    g_crossings[0].m_computed = false;
    dialogs.Expect(WizardFrame::kTemplateId, [&](DialogDriver& d) {
      d.click(b.id);
      // The check runs inside the driver, before the launcher returns. The wizard must already be
      // ended and the next dialog already opened at this point.
      EXPECT_TRUE(d.dialog().IsEnded());
      EXPECT_EQ(opened, std::vector<std::string>{b.next}) << b.id;
    });
    // Leaving through a shared button counts as Close, so the launcher reports true and not a
    // cancelled dialog.
    EXPECT_TRUE(b.lowFlow ? AOP::RunLowFlowDialog(0) : AOP::RunAOPDialog(0)) << b.id;
    EXPECT_EQ(opened, std::vector<std::string>{b.next}) << b.id;
  }
}

TEST_F(WizardTest, TheEntriesReachTheRealWizards) {
  // This puts the real launchers into the entries that the fixture had reset, so the calls below
  // go the way the rest of the program would take.
  AOP::RegisterAopDialogEntries();
  qv7test::ScriptedDialogs dialogs;
  dialogs.Expect(WizardFrame::kTemplateId, [](DialogDriver& d) {
    EXPECT_NE(dynamic_cast<CDlgAOP*>(&d.dialog()), nullptr);
    d.pressEscape();
  });
  DialogEntry::ShowAOPDialog();
  SelectCrossing(1);
  // The low-flow wizard's "AOP" closes it as Close does and opens the stream-simulation wizard.
  dialogs.Expect(WizardFrame::kTemplateId, [](DialogDriver& d) {
    EXPECT_NE(dynamic_cast<CDlgLowFlow*>(&d.dialog()), nullptr);
    d.click(WizardFrame::kSwitchId);  // the stream-simulation wizard runs inside the click
    EXPECT_TRUE(d.dialog().IsEnded());
    EXPECT_EQ(d.dialog().GetResult(), IDOK);
  });
  // This expectation has to be queued before the low-flow wizard opens, because the second wizard
  // runs nested inside the first one's click and takes the next script in line.
  dialogs.Expect(WizardFrame::kTemplateId, [](DialogDriver& d) {
    EXPECT_NE(dynamic_cast<CDlgAOP*>(&d.dialog()), nullptr);
    EXPECT_EQ(GetCurrentCrossingIndex(), 1);
    d.click(IDOK);
  });
  DialogEntry::ShowLowFlowDialog();
  // One stream-simulation wizard, one low-flow wizard and the one opened from inside it make
  // three.
  EXPECT_EQ(dialogs.shown().size(), 3u);
}

// ---------------------------------------------------------------- the bundled example

class WizardExampleTest : public WizardTest {
 protected:
  void SetUp() override {
    WizardTest::SetUp();
    // The base fixture has already loaded its own crossings. They are cleared first so that the
    // store holds just the two crossings of the example. A failed ASSERT here keeps the test body
    // from running.
    ResetProjectStore();
    ASSERT_TRUE(daReadQV7ProjectFile(
        std::string(QV7_SOURCE_DIR) + "/examples/aop/aop_crossings.qv7", true));
    ASSERT_EQ(GetCrossingCount(), 2);
  }
  // The label must match exactly, leading spaces included, and the first matching row wins. A
  // label that is not found returns a text naming it, so the failed comparison shows which row was
  // missing.
  static std::string Value(const CSpreadSheetZOLT& grid, const std::string& label) {
    for (int r = 0; r < grid.GetRowCount(); ++r)
      if (grid.GetText(r, 0) == label) return grid.GetText(r, 1);
    return "<" + label + " missing>";
  }
};

// The wizard publishes its working copy into the store at every step; its own computations and
// the steps alone are no change of the user's.
TEST_F(WizardExampleTest, SteppingThroughWithoutAnEditLeavesAnUnchangedProjectUnchanged) {
  const auto walk = [](WizardFrame& w) {
    // The state is reset before the walk and again after it, so the second wizard does not inherit
    // a changed mark from the first.
    ResetProjectFileCommands();
    MarkProjectUnmodified();
    ASSERT_TRUE(w.BeginModal());
    // Opening has already replaced the crossing's record with a computed one. That alone must not
    // count as a change by the user.
    EXPECT_FALSE(IsProjectModified()) << "on opening";
    for (int step = 1; step < 4; ++step) {
      ASSERT_TRUE(w.UserClick(WizardFrame::kNextId));
      EXPECT_FALSE(IsProjectModified()) << "at step " << w.CurrentStep();
    }
    ASSERT_TRUE(w.UserClick(WizardFrame::kBackId));
    EXPECT_FALSE(IsProjectModified()) << "back at step " << w.CurrentStep();
    ResetProjectFileCommands();
  };
  {
    SCOPED_TRACE("stream simulation");
    SelectCrossing(0);
    CDlgAOP w;
    walk(w);
  }
  {
    SCOPED_TRACE("low flow");
    SelectCrossing(1);
    CDlgLowFlow w;
    walk(w);
  }
}

TEST_F(WizardExampleTest, AnEditInsideTheWizardMarksTheProjectUntilItIsDismissed) {
  SelectCrossing(0);
  ResetProjectFileCommands();
  MarkProjectUnmodified();
  CDlgAOP w;
  ASSERT_TRUE(w.BeginModal());
  ASSERT_FALSE(IsProjectModified());
  AOP::ReachData& shown = w.m_reachPage.m_reachData;
  // The midpoint differs from the old high flow yet stays below the peak, so it is a real edit
  // that still passes validation. A high of 100 and a peak of 200, for example, would give 150.
  shown.m_flowHigh = 0.5 * (shown.m_flowHigh + shown.m_flowPeak);
  ASSERT_TRUE(w.UserClick(WizardFrame::kNextId));
  ASSERT_EQ(w.CurrentStep(), 1);
  EXPECT_TRUE(IsProjectModified()) << "a high flow the user entered";
  ASSERT_TRUE(w.UserClick(WizardFrame::kNextId));
  EXPECT_TRUE(IsProjectModified()) << "and further steps keep it";
  // Escape must bring back the mark as well as the data: once the crossing is restored, there is
  // nothing left to save.
  w.PressEscape();
  EXPECT_FALSE(IsProjectModified()) << "the dismissal restored the crossing";
  ResetProjectFileCommands();
}

TEST_F(WizardExampleTest, TheFirstCrossingStepsToItsReviewAndSavesItsReach) {
  SelectCrossing(0);
  const std::string path = ::testing::TempDir() + "aop_wizard_example.qv7";
  qv7test::ScriptedDialogs dialogs;
  std::string reviewed;
  dialogs.Expect(WizardFrame::kTemplateId, [&](DialogDriver& d) {
    auto& w = dynamic_cast<CDlgAOP&>(d.dialog());
    for (int i = 0; i < 3; ++i) d.click(WizardFrame::kNextId);
    ASSERT_EQ(w.CurrentStep(), 3);
    const CSpreadSheetZOLT& grid = w.m_resultsPage.Grid();
    // Stored results of the stream-simulation case: 3.54 ft/s in the barrel at the high flow,
    // 11.936 psf the highest reach shear at the peak flow.
    EXPECT_EQ(Value(grid, "  Maximum Velocity within Culvert under High Flow"), "3.54");
    EXPECT_EQ(Value(grid, "    Maximum Shear Applied to Reach Cross-Sections under Peak Flow"),
              "11.936");
    // The sum is 108 rows, or 112 when the lower bed is needed. Adding or removing a row in the
    // results table means adjusting this count.
    EXPECT_EQ(grid.GetRowCount(), 35 + 8 * 9 + 1 + (w.m_reachData.m_lowerBedNeeded ? 4 : 0));
    d.click(IDOK);
    reviewed = qv7test::RecordCards(w.m_reachData);
  });
  ASSERT_TRUE(AOP::ShowAOPDialog());
  ASSERT_TRUE(daWriteQV7ProjectFile(path));
  // This is a copy by value, because the store is reset further down and the record in it would be
  // gone before the comparison.
  const AOP::ReachData stored = *g_crossings[0].m_output.m_reachData;
  EXPECT_EQ(qv7test::RecordCards(stored), reviewed);
  std::string saved = FileText(path);
  // The cards are compared as one block of several lines, so the file's carriage returns have to
  // go before the search can match.
  saved.erase(std::remove(saved.begin(), saved.end(), '\r'), saved.end());
  EXPECT_NE(saved.find(qv7test::RecordCards(stored)), std::string::npos)
      << "the file holds the wizard's AOP block";
  // The store is emptied before reading, so the values compared below can only have come from the
  // file.
  ResetProjectStore();
  ASSERT_TRUE(daReadQV7ProjectFile(path, true));
  ASSERT_TRUE(g_crossings[0].m_output.m_reachData);
  const AOP::ReachData& back = *g_crossings[0].m_output.m_reachData;
  EXPECT_EQ(back.m_flowHigh, stored.m_flowHigh);
  EXPECT_EQ(back.m_flowPeak, stored.m_flowPeak);
  EXPECT_EQ(back.m_upstreamStations, stored.m_upstreamStations);
  EXPECT_EQ(back.m_downstreamStations, stored.m_downstreamStations);
  EXPECT_EQ(back.m_streamEquilibrium, stored.m_streamEquilibrium);
  EXPECT_EQ(back.m_channelSupportDesign, stored.m_channelSupportDesign);
  // Equal sizes are required before the loop, since it indexes both lists with the same counter.
  ASSERT_EQ(back.m_reachGradations.size(), stored.m_reachGradations.size());
  for (size_t j = 0; j < back.m_reachGradations.size(); ++j)
    EXPECT_EQ(back.m_reachGradations[j].m_d50, stored.m_reachGradations[j].m_d50) << j;
  EXPECT_EQ(back.m_upperBedGradation.m_d50, stored.m_upperBedGradation.m_d50);
  std::remove(path.c_str());
}

TEST_F(WizardExampleTest, TheSecondCrossingShowsItsLowFlowSlices) {
  SelectCrossing(1);
  qv7test::ScriptedDialogs dialogs;
  dialogs.Expect(WizardFrame::kTemplateId, [&](DialogDriver& d) {
    auto& w = dynamic_cast<CDlgLowFlow&>(d.dialog());
    // The low-flow list has no prerequisites, so the results can be chosen directly from the first
    // step.
    d.choose(WizardFrame::kStepListId, 3);
    ASSERT_EQ(w.CurrentStep(), 3);
    const CSpreadSheetZOLT& t = w.m_resultsPage.ThresholdGrid();
    EXPECT_EQ(Value(t, "    Selected Velocity Adjustment Curve"),
              "Curve 1: Culvert Embedment is greater than 20%");
    // The stored case's slice widths, 0.142 and 0.146 ft, within its 0.01 tolerance.
    std::vector<double> widths;
    // The label occurs twice in the table, and Value() would return only the first. The rows are
    // therefore collected in order, one width for each occurrence.
    for (int r = 0; r < t.GetRowCount(); ++r)
      if (t.GetText(r, 0) == "    Width of Slice along Culvert Water Surface")
        widths.push_back(std::atof(t.GetText(r, 1).c_str()));
    ASSERT_EQ(widths.size(), 2u);
    EXPECT_NEAR(widths[0], 0.142, 0.01);
    EXPECT_NEAR(widths[1], 0.146, 0.01);
    bool notMet = false;
    // The label may stand in any row, so one match anywhere is enough.
    for (int r = 0; r < t.GetRowCount(); ++r)
      notMet |= t.GetText(r, 0) == "    Threshold is NOT Met";
    EXPECT_TRUE(notMet);
    // By the state rule on the stored slice values against 2.0 ft/s and 1/6 ft.
    const CSpreadSheetZOLT& s = w.m_resultsPage.SliceGrid();
    // Column 0 is left out of the loop below, which leaves columns 1 to 20 for the slices.
    ASSERT_EQ(s.GetColumnCount(), 21);
    for (int k = 1; k <= 20; ++k) {
      // The state changes between columns 10 and 11 in row 5, and between columns 3 and 4 in row
      // 10. Column 12, for example, is both too fast and too shallow in row 5 but only too fast in
      // row 10.
      EXPECT_EQ(s.GetText(5, k), k <= 10 ? "Too Shallow" : "Too Fast & Shallow") << k;
      EXPECT_EQ(s.GetText(10, k), k <= 3 ? "Threshod Met" : "Too Fast") << k;
    }
    d.click(IDOK);
  });
  ASSERT_TRUE(AOP::ShowLowFlowDialog());
}

}  // namespace

}  // namespace aop_wizards_test_file
