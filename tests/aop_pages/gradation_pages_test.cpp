// The gradation pages driven through their grids on the stored AOP crossing: the stored
// reach's gradations and summary, the stability questions, the Manning's n method bookkeeping,
// the overrides, the units, the refusals, the low-flow page's first definition and the resize.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "aop_page_host.h"
#include "dialogs/aop/gradation_pages.h"
#include "dialogs/aop/aop_dialog_editors.h"
#include "dialogs/points/xy_series_editor.h"
#include "ui/dialog/dialog_driver.h"
#include "ui/grid/grid_cell.h"
#include "ui/scripted_dialogs.h"
#include "ui/grid/spreadsheet_driver.h"

namespace gradation_pages_test_file {

namespace {

using AOP::GradationDlg::CDlgGradation;
using AOP::LowFlowGradationDlg::CDlgLowFlowGradation;

// Find compares whole cell texts, so the two leading blanks that indent a row belong to the label.
// A label typed without them finds nothing and gives row -1.
constexpr char kEquilibrium[] = "  Is Streambed in Dynamic Equilibrium?";
constexpr char kSupport[] = "  Does Channel Stability Support Culvert Design?";
constexpr char kUnstable[] = "  AOP Design Cannot continue until the reach has been stabilized!";
// This row belongs to the reach grid and has no indent; the similar label below belongs to the
// culvert bed grid and has one.
constexpr char kReachMethod[] = "Manning's n Method for Reach Cross-Section";
constexpr char kBedMethod[] = "  Manning's n Method for Culvert Bed Gradation";

// The real series editor on a gradation: the five diameters typed (in), then OK or Cancel.
void ExpectGradationEdit(qv7test::ScriptedDialogs& dialogs, std::vector<std::string> diameters,
                         bool ok) {
  // The script runs later, when a button press opens the editor and this function has already
  // returned. The diameters and the answer are therefore captured by value.
  dialogs.Expect(XYSeries::CDlgXYSeries::kTemplateId, [diameters, ok](DialogDriver& d) {
    auto& editor = static_cast<XYSeries::CDlgXYSeries&>(d.dialog());
    // Row 0 is skipped, so diameter i goes to row i + 1. The third of the five values is the D50:
    // typing 0.05, 0.1, 0.5, 1, 1.5 gives a D50 of 0.5. An empty list types nothing.
    for (size_t i = 0; i < diameters.size(); ++i)
      d.grid(XYSeries::CDlgXYSeries::kGridId)
          .edit(static_cast<int>(i) + 1, editor.XColumn(), diameters[i]);
    d.click(ok ? IDOK : IDCANCEL);
  });
}

class GradationPagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Loading fills g_crossings, which the computation below reads, so it comes first. The
    // crossings are global, which is why each test loads them afresh and clears them afterwards.
    qv7test::LoadAopPageStore();
    // The wizard computes the record before the step shows; the page's copy is then computed.
    ASSERT_TRUE(g_crossings[0].m_output.m_reachData->Compute());
  }
  void TearDown() override { qv7test::ClearAopPageStore(); }

  // Row and column of the first cell holding exactly the text, or -1, -1.
  static std::pair<int, int> Find(const CSpreadSheetZOLT& grid, const std::string& text) {
    // The scan goes row by row, so the topmost match wins. Callers often take only the row; a
    // missing text then hands them -1, which they must not use as a real row.
    for (int r = 0; r < grid.GetRowCount(); ++r)
      for (int c = 0; c < grid.GetColumnCount(); ++c)
        if (grid.GetText(r, c) == text) return {r, c};
    return {-1, -1};
  }
};

// A page in its host, refreshed as the wizard refreshes its step.
struct GradationPage {
  // The page is declared before the host because the host is built on a reference to it. Members
  // are destroyed in reverse order, so the host goes first. The refresh lambda keeps the address
  // of this object, so the object must not be copied or moved.
  CDlgGradation page;
  qv7test::AopPageHost host{page, [this] { page.RefreshPage(true); }};
  // An ASSERT macro returns from its function and cannot be used in a constructor, hence EXPECT.
  GradationPage() { EXPECT_TRUE(host.BeginModal()); }
};

TEST_F(GradationPagesTest, TheStoredReachGradationsAndSummary) {
  struct Case {
    // The unit flag: 0 shows feet and inches, 1 shows metres and millimetres.
    unsigned char si;
    const char* start;
    const char* d50;
    const char* bedNote;
  };
  // Gradation 1: D50 0.148 in (3.759 mm), from station 57 ft (17.37 m) to 57 ft.
  for (const Case& c : std::vector<Case>{{0, "57.00", "0.15", "D50 = 0.15 in"},
                                         {1, "17.37", "3.76", "D50 = 3.76 mm"}}) {
    // The flag is set before the page is built, because showing the page fills the grids with text
    // already converted to the chosen unit.
    SetUnitSystemFlag(c.si);
    GradationPage p;
    CSpreadSheetZOLT& reach = p.page.ReachGrid();
    // The lines below index rows 0 and 1, so a wrong count has to end the test here.
    ASSERT_EQ(p.page.GradationRows().size(), 2u);
    const int g1 = p.page.GradationRows()[0];
    // Start and end lie at the same station, so one expected text serves both: 57 x 0.3048 =
    // 17.3736, shown as 17.37. The D50 converts as 0.148 x 25.4 = 3.7592, shown as 3.76.
    EXPECT_EQ(reach.GetText(g1, 1), c.start);
    EXPECT_EQ(reach.GetText(g1, 2), c.start);
    EXPECT_EQ(reach.GetText(g1, 3), "Define...");
    EXPECT_EQ(reach.GetText(g1, 4), c.d50);
    // The second gradation has no data. Its D50 cell stays blank instead of showing a zero, and
    // its name is the default one with the two-blank indent.
    EXPECT_EQ(reach.GetText(p.page.GradationRows()[1], 4), "");
    EXPECT_EQ(reach.GetText(p.page.GradationRows()[1], 0), "  Streambed Gradation");
    // The column heading with the unit stands directly above the first gradation row.
    EXPECT_EQ(reach.GetText(g1 - 1, 4), c.si ? "D50 (mm)" : "D50 (in)");
    // 9 sections, three flows each.
    const std::string met = reach.GetText(Find(reach, "  Criteria is met").first, 1);
    EXPECT_EQ(met, std::to_string(p.page.m_reachData.GetAcceptableCount()) + " out of 27 times");
    // Two rows for the gradations and two for each of the nine sections, with 7 + 5 others: 32 in
    // all. A change in the number of sections moves only the last term.
    EXPECT_EQ(reach.GetRowCount(), 7 + 2 + 5 + 2 * 9);
    CSpreadSheetZOLT& bed = p.page.CulvertBedGrid();
    EXPECT_EQ(bed.GetText(Find(bed, "  Upper Culvert Bed Gradation").first, 3), c.bedNote);
    EXPECT_TRUE(p.page.m_reachData.m_reachGradationNonCohesive[0]);
    EXPECT_TRUE(p.page.m_reachData.m_reachGradationNonCohesive[1]);
  }
}

TEST_F(GradationPagesTest, TheSummaryCountsThreeCasesPerSection) {
  GradationPage p;
  // Two upstream and three downstream sections make five, and three flows each give the 15 cases
  // expected below.
  p.page.m_reachData.SetNumUpstreamCrossSections(2);
  p.page.m_reachData.SetNumDownstreamCrossSections(3);
  // The results no longer fit the new section counts, so the computed mark is dropped before the
  // refill. Tests that plant results by hand leave the mark set, and their numbers survive the
  // refill.
  p.page.m_reachData.m_computed = false;
  p.page.FillReachGradationGrid(false);
  CSpreadSheetZOLT& reach = p.page.ReachGrid();
  const std::string met = reach.GetText(Find(reach, "  Criteria is met").first, 1);
  // How many cases pass depends on the computation, so the text is cut at its first blank and only
  // the total is compared.
  EXPECT_EQ(met.substr(met.find(' ')), " out of 15 times");
  const int up = Find(reach, "Upstream Cross-Section").first;
  const int down = Find(reach, "Downstream Cross-Section").first;
  // The rows between the two headings belong to the upstream sections, two rows each. The
  // downstream sections run from their heading to the end of the grid, so the next check counts to
  // the last row.
  EXPECT_EQ(down - up - 1, 2 * 2);
  EXPECT_EQ(reach.GetRowCount() - down - 1, 2 * 3);
  EXPECT_EQ(reach.GetRowCount(), 7 + 2 + 5 + 10);
}

TEST_F(GradationPagesTest, NoGradationEndsBothGridsEarly) {
  // The loop variable is a reference, so the assignment empties the stored gradations themselves.
  // This happens before the page is built, since the page works on its own copy of the record.
  for (AOP::AOPGradationData& g : g_crossings[0].m_output.m_reachData->m_reachGradations)
    g = AOP::AOPGradationData();
  // The record was computed in SetUp with its gradations. Clearing the mark makes the next call
  // compute again without them.
  g_crossings[0].m_output.m_reachData->m_computed = false;
  ASSERT_TRUE(g_crossings[0].m_output.m_reachData->Compute());
  GradationPage p;
  CSpreadSheetZOLT& reach = p.page.ReachGrid();
  // With no gradation the method row is the last one, so no summary and no section rows follow it.
  EXPECT_EQ(reach.GetText(reach.GetRowCount() - 1, 0), kReachMethod);
  CSpreadSheetZOLT& bed = p.page.CulvertBedGrid();
  EXPECT_EQ(bed.GetText(bed.GetRowCount() - 1, 0),
            "  Enter a culvert gradation before selecting a Manning's n method");
  // With no D50 to report, the note is an empty text and not a zero with a unit.
  EXPECT_EQ(bed.GetText(Find(bed, "  Upper Culvert Bed Gradation").first, 3), "");
}

TEST_F(GradationPagesTest, StabilityQuestionsAndTheirRows) {
  GradationPage p;
  CSpreadSheetZOLT& bed = p.page.CulvertBedGrid();
  SheetDriver drive(bed);
  // A result the stability answers must not recompute.
  p.page.m_reachData.m_bedManningsN[0].m_manningsN = -9.0;
  struct Step {
    const char* label;
    const char* answer;
    // Whether the second question and the warning are expected as rows after the step.
    bool support, unstable;
  };
  // The order matters, as each step starts from the grid the previous one left. The second
  // question exists only after the first is answered No, and the warning only while both answers
  // are No. The fifth step hides both rows although the second answer is still No.
  const std::vector<Step> steps = {
      {kEquilibrium, "No", true, false},   {kSupport, "No", true, true},
      {kSupport, "Unknown", true, false},  {kSupport, "No", true, true},
      {kEquilibrium, "Yes", false, false}, {kEquilibrium, "Unknown", false, false},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(std::string(s.label) + s.answer);
    // The row is searched again at each step because the answers add and remove rows, which can
    // shift those below.
    EXPECT_EQ(drive.choose(drive.findRow(s.label), 1, s.answer).reply, 0);
    EXPECT_EQ(drive.findRow(kSupport) != -1, s.support);
    EXPECT_EQ(drive.findRow(kUnstable) != -1, s.unstable);
    EXPECT_DOUBLE_EQ(p.page.m_reachData.m_bedManningsN[0].m_manningsN, -9.0);
  }
  // The last answer given to the second question was No, stored as 1. The two later answers to the
  // first question hide its row without resetting the value.
  EXPECT_EQ(p.page.m_reachData.m_channelSupportDesign, 1) << "the hidden answer stays stored";
  EXPECT_EQ(bed.GetText(drive.findRow(kEquilibrium), 3),
            "This analysis needs to be performed in the field!");
  // A method choice recomputes.
  EXPECT_EQ(drive.choose(drive.findRow(kBedMethod), 1, "Jarrett").reply, 0);
  EXPECT_EQ(p.page.m_reachData.m_manningMethod, AOP::kJarrett);
  // The planted -9.0 survived the six answers above, so its disappearance here shows that the
  // method choice ran the computation.
  EXPECT_NE(p.page.m_reachData.m_bedManningsN[0].m_manningsN, -9.0);
  EXPECT_EQ(bed.GetText(drive.findRow(kBedMethod), 4), "Method was selected by user");
}

TEST_F(GradationPagesTest, StationsAndGrainSizesInSI) {
  SetUnitSystemFlag(1);
  GradationPage p;
  SheetDriver drive(p.page.ReachGrid());
  const int g1 = p.page.GradationRows()[0];
  EXPECT_EQ(drive.edit(g1, 1, "10").reply, 0);
  // Stations are stored in feet whatever the display unit: a typed 10 is taken as metres and
  // divided by 0.3048. The grid then converts it back and shows 10.00.
  EXPECT_NEAR(p.page.m_reachData.m_reachGradationStart[0], 10.0 / 0.3048, 1e-9);  // 32.8084 ft
  EXPECT_EQ(p.page.ReachGrid().GetText(g1, 1), "10.00");
  // The D50 is stored in inches, so 1.0 must appear as 25.40 mm. Writing the field does not touch
  // the grid, hence the refill by hand.
  p.page.m_reachData.m_reachGradations[0].m_d50 = 1.0;  // in
  p.page.FillReachGradationGrid(true);
  EXPECT_EQ(p.page.ReachGrid().GetText(g1, 4), "25.40");
}

TEST_F(GradationPagesTest, CountsAndNamesAndTheirRefusals) {
  GradationPage p;
  SheetDriver drive(p.page.ReachGrid());
  const int count = drive.findRow("Number of Gradations");
  // Zero, a negative number and an empty cell are refused alike: the reply is -1 and the cell
  // returns to the present count, 2. An accepted edit replies 0.
  for (const char* typed : {"0", "-1", ""}) {
    const SheetDriver::EditOutcome out = drive.edit(count, 1, typed);
    EXPECT_EQ(out.reply, -1) << typed;
    EXPECT_EQ(out.text, "2") << typed;
  }
  // Going from 2 to 4 adds two empty gradations, and the last one carries the default name.
  EXPECT_EQ(drive.edit(count, 1, "4").reply, 0);
  EXPECT_EQ(p.page.m_reachData.m_numReachGradations, 4);
  EXPECT_EQ(p.page.GradationRows().size(), 4u);
  EXPECT_EQ(p.page.ReachGrid().GetText(p.page.GradationRows()[3], 0), "  Streambed Gradation");

  // The row is read after the count edit, because that edit rebuilt the list of gradation rows.
  const int g2 = p.page.GradationRows()[1];
  // The leading blanks are trimmed and double quotes become single ones before the name is stored.
  // The two blanks in the cell are added for display only and are not part of the name.
  EXPECT_EQ(drive.edit(g2, 0, "   Pool \"tail\"").reply, 0);
  EXPECT_EQ(p.page.m_reachData.m_reachGradations[1].GetName(), "Pool 'tail'");
  EXPECT_EQ(p.page.ReachGrid().GetText(g2, 0), "  Pool 'tail'");
}

TEST_F(GradationPagesTest, AnOverrideAddsTheUsersValue) {
  GradationPage p;
  CSpreadSheetZOLT& bed = p.page.CulvertBedGrid();
  SheetDriver drive(bed);
  const char* user = "    User-Specified Manning's n value at High Flow";
  // The user's row does not exist until the override is switched on.
  EXPECT_EQ(drive.findRow(user), -1);
  const int computed = drive.findRow("  Manning's n computed at High Flow");
  EXPECT_EQ(bed.GetText(computed, 4),
            "Specify the Manning's n value (computed value is used currently)");
  EXPECT_TRUE(drive.clickButton(computed, 4));
  // Index 1 is the high flow; the arrays by flow run low, high, peak.
  EXPECT_TRUE(p.page.m_reachData.m_overrideManningsN[1]);
  const int row = drive.findRow(user);
  // The new row goes in directly below the computed one, so the row number of the computed value
  // remains valid for the checks that follow.
  ASSERT_EQ(row, computed + 1);
  EXPECT_EQ(bed.GetText(row, 1), "0.0350");
  EXPECT_EQ(bed.GetText(row, 4), "This Manning's n value will be used at this flow!");
  EXPECT_EQ(bed.GetText(computed, 4), "Specify the Manning's n value");
  // A zero n is refused: the cell goes back to the former text and the stored 0.035 is untouched.
  // The valid 0.041 afterwards shows that a refusal does not block the next edit.
  const SheetDriver::EditOutcome zero = drive.edit(row, 1, "0");
  EXPECT_EQ(zero.reply, -1);
  EXPECT_EQ(zero.text, "0.0350");
  EXPECT_DOUBLE_EQ(p.page.m_reachData.m_userManningsN[1], 0.035);
  EXPECT_EQ(drive.edit(row, 1, "0.041").reply, 0);
  EXPECT_DOUBLE_EQ(p.page.m_reachData.m_userManningsN[1], 0.041);
}

// A computed bed n whose iteration did not settle is no result: its value cell says so and
// holds no number; a settled one shows its n with four decimals, as does the user's.
TEST_F(GradationPagesTest, AnUnsettledBedNShowsNoNumber) {
  GradationPage p;
  AOP::ReachData& d = p.page.m_reachData;
  // The refills below have to show the numbers planted here, which requires results already marked
  // as computed.
  ASSERT_TRUE(d.m_computed);
  const char* labels[3] = {"  Manning's n computed at Low Flow",
                           "  Manning's n computed at High Flow",
                           "  Manning's n computed at Peak Flow"};
  struct Case {
    const char* what;
    // In the order low, high, peak, like the labels above.
    bool converged[3];
  };
  // The peak value is negative in each case. It is hidden in the first case and shown as -0.1579
  // in the last, so the flag decides and not the sign of the number.
  const Case cases[] = {{"peak unsettled", {true, true, false}},
                        {"low unsettled", {false, true, true}},
                        {"all settled", {true, true, true}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The numbers are the same in each case, so a difference in the grid can only come from the
    // flags.
    const double n[3] = {0.035, 0.0412, -0.1579};
    for (int f = 0; f < 3; ++f) {
      d.m_bedManningsN[f].m_manningsN = n[f];
      d.m_manningsNConverged[f] = c.converged[f];
    }
    p.page.FillCulvertBedGrid(false);
    CSpreadSheetZOLT& bed = p.page.CulvertBedGrid();
    SheetDriver drive(bed);
    const char* shown[3] = {"0.0350", "0.0412", "-0.1579"};
    for (int f = 0; f < 3; ++f) {
      const int row = drive.findRow(labels[f]);
      ASSERT_GT(row, 0) << labels[f];
      if (c.converged[f]) {
        EXPECT_EQ(bed.GetText(row, 1), shown[f]);
        EXPECT_EQ(bed.GetCellKind(row, 1), kCellKindFloat);
      } else {
        EXPECT_EQ(bed.GetText(row, 1), "not computed");
        EXPECT_NE(bed.GetCellKind(row, 1), kCellKindFloat) << "no number cell behind the text";
      }
      // The cell is read-only whether it holds a number or the text, since a computed value is not
      // for typing.
      EXPECT_TRUE(bed.IsCellReadOnly(row, 1));
    }
  }
}

// Manning's n of the reach sections is a small number: two decimals would show 0.035 as 0.04
// and 0.004 as 0.00. Every section at 0.035 averages 0.035.
TEST_F(GradationPagesTest, ReachSectionNsShowFourDecimals) {
  GradationPage p;
  AOP::ReachData& d = p.page.m_reachData;
  // Both members are lists of lists: the outer index is the flow, the inner one the section.
  for (auto* lists : {&d.m_upstreamManningsN, &d.m_downstreamManningsN})
    for (auto& list : *lists)
      for (auto& record : list) record.m_manningsN = 0.035;
  // The lines below write to the first section of each flow, which needs at least one upstream
  // section.
  ASSERT_FALSE(d.m_upstreamManningsN[0].empty());
  // Only the first upstream section gets 0.004, at all three flows. The second keeps 0.035, so a
  // row or column mixed up in the grid would show.
  d.m_upstreamManningsN[0][0].m_manningsN = 0.004;
  d.m_upstreamManningsN[1][0].m_manningsN = 0.004;
  d.m_upstreamManningsN[2][0].m_manningsN = 0.004;
  p.page.FillReachGradationGrid(false);
  CSpreadSheetZOLT& reach = p.page.ReachGrid();
  const int up = Find(reach, "Upstream Cross-Section").first;
  ASSERT_GT(up, 0);
  // The first section's n row follows its criteria row; the second's comes two rows later.
  for (int f = 1; f <= 3; ++f) {
    // Below the heading the rows alternate: up + 1 and up + 2 are the criteria and n of the first
    // section, up + 3 and up + 4 those of the second. Columns 1 to 3 are the flows.
    EXPECT_EQ(reach.GetText(up + 2, f), "0.0040") << f;
    EXPECT_EQ(reach.GetText(up + 4, f), "0.0350") << f;
  }
  // The average is that of the reach method's n over every record.
  for (auto* lists : {&d.m_upstreamManningsN, &d.m_downstreamManningsN})
    for (auto& list : *lists)
      for (auto& record : list)
        record.m_manningsN = record.m_limerinosN = record.m_jarrettN = record.m_blodgettN =
            record.m_mussetterN = 0.035;
  // With the n of each method set to 0.035, the average must be 0.0350 whichever method is
  // selected for the reach.
  p.page.FillReachGradationGrid(false);
  const int average = Find(reach, "  Average Manning's n computed for reach cross sections").first;
  ASSERT_GT(average, 0);
  EXPECT_EQ(reach.GetText(average, 1), "0.0350");
}

TEST_F(GradationPagesTest, TheProgramChoosesAgainAfterAConfirmedDefine) {
  AOP::AopDialogEditors editors;
  qv7test::ScriptedDialogs dialogs;
  GradationPage p;
  CSpreadSheetZOLT& reach = p.page.ReachGrid();
  SheetDriver drive(reach);
  // Choices and edits can refill the grid, so the later checks search for this row again instead
  // of reusing the number.
  const int method = drive.findRow(kReachMethod);
  EXPECT_EQ(drive.choose(method, 1, "Jarrett").reply, 0);
  EXPECT_EQ(p.page.m_reachData.m_reachManningMethod, AOP::kJarrett);
  EXPECT_EQ(reach.GetText(drive.findRow(kReachMethod), 3), "Method was selected by user");
  // Grey marks the user's own choice; the red checked further down asks the user to look at a
  // choice made by the program.
  EXPECT_EQ(reach.GetCell(drive.findRow(kReachMethod), 3)->GetBackColor(), RgbColor(200, 200, 200));

  // The editor's script is queued before the click, because the click opens the editor and plays
  // the script.
  ExpectGradationEdit(dialogs, {}, false);
  EXPECT_TRUE(drive.clickButton(p.page.GradationRows()[1], 3));
  EXPECT_EQ(reach.GetText(drive.findRow(kReachMethod), 3), "Method was selected by user")
      << "Cancel: no change";

  // The second gradation was empty until now. Confirming the editor changes the data the methods
  // depend on, so the program selects again and the user's Jarrett choice is given up.
  ExpectGradationEdit(dialogs, {"0.05", "0.1", "0.5", "1", "1.5"}, true);
  EXPECT_TRUE(drive.clickButton(p.page.GradationRows()[1], 3));
  EXPECT_DOUBLE_EQ(p.page.m_reachData.m_reachGradations[1].m_d50, 0.5);
  EXPECT_EQ(reach.GetText(p.page.GradationRows()[1], 4), "0.50");
  EXPECT_EQ(reach.GetText(drive.findRow(kReachMethod), 3),
            "Method was selected by QV-7; Please review Selection");
  EXPECT_EQ(reach.GetCell(drive.findRow(kReachMethod), 3)->GetBackColor(), RgbColor(255, 5, 5));
  CSpreadSheetZOLT& bed = p.page.CulvertBedGrid();
  // The bed grid is refilled by the same edit, although the button belongs to the reach grid.
  EXPECT_EQ(bed.GetText(Find(bed, kBedMethod).first, 4),
            "Method was selected by QV-7; Please review Selection!");
}

TEST_F(GradationPagesTest, AStationEditRebuildsTheCulvertBedGridToo) {
  GradationPage p;
  SheetDriver bed(p.page.CulvertBedGrid());
  // The user's choice is made first, so that the edit in the other grid has something to overturn.
  EXPECT_EQ(bed.choose(bed.findRow(kBedMethod), 1, "Blodgett").reply, 0);
  EXPECT_EQ(p.page.CulvertBedGrid().GetText(bed.findRow(kBedMethod), 4),
            "Method was selected by user");
  SheetDriver reach(p.page.ReachGrid());
  // Moving a gradation's station counts as a change of data: the method choice passes back to the
  // program, and the bed grid must show this without being touched itself.
  EXPECT_EQ(reach.edit(p.page.GradationRows()[1], 1, "160").reply, 0);
  EXPECT_NE(p.page.m_reachData.m_methodChosenBySystem, AOP::kMethodByUser);
  EXPECT_EQ(p.page.CulvertBedGrid().GetText(bed.findRow(kBedMethod), 4),
            "Method was selected by QV-7; Please review Selection!");
  // The names stand in the order of the method codes, so the stored code picks the expected text.
  // A code outside the list makes at() throw instead of reading past the end.
  EXPECT_EQ(p.page.CulvertBedGrid().GetText(bed.findRow(kBedMethod), 1),
            std::vector<std::string>({"Limerinos", "Jarrett", "Blodgett", "Mussetter"})
                .at(static_cast<size_t>(p.page.m_reachData.m_manningMethod)));
}

TEST_F(GradationPagesTest, RowHelpFromColumnZero) {
  qv7test::RecordingHelp help;
  GradationPage p;
  SheetDriver bed(p.page.CulvertBedGrid());
  bed.click(bed.findRow("Reach Stability (Steps 3 & 4)"), 0);
  SheetDriver reach(p.page.ReachGrid());
  reach.click(reach.findRow(kReachMethod), 0);
  // The topics are recorded in click order: 48 from the stability row of the bed grid, then 49
  // from the method row of the reach grid.
  EXPECT_EQ(help.topics(), (std::vector<int>{48, 49}));
  EXPECT_EQ(p.page.ReachGrid().GetImageWidth(), 16) << "the small icons of a new settings profile";
  EXPECT_EQ(p.page.CulvertBedGrid()
                .GetCell(bed.findRow("  Culvert Bed Manning's n Method"), 0)
                ->GetImage(),
            0);
}

TEST_F(GradationPagesTest, NoCrossingBuildsNothing) {
  CDlgGradation page;
  // The index is set before the page is shown, so the very first refresh already finds no
  // crossing.
  page.m_crossingIndex = 9;
  qv7test::AopPageHost host(page, [&] { page.RefreshPage(true); });
  ASSERT_TRUE(host.BeginModal());
  EXPECT_EQ(page.ReachGrid().GetRowCount(), 0);
  EXPECT_EQ(page.CulvertBedGrid().GetRowCount(), 0);
  // The handlers can be called with an empty grid. The edit is answered with 0, and the button
  // call passes simply by returning.
  EXPECT_EQ(page.OnReachGridEndEdit(2, 1), 0);
  page.OnCulvertBedGridButton(1, 1);
}

TEST_F(GradationPagesTest, FirstShowLayoutAndResizing) {
  // The reference rectangle comes from a page that is never shown. It is copied, because the
  // temporary page is gone at the end of this statement.
  const ControlRect reach = CDlgGradation().GetControl(CDlgGradation::kReachGridId)->Rect();
  GradationPage p;
  CDlgGradation& page = p.page;
  EXPECT_EQ(page.GetControl(CDlgGradation::kReachGridId)->Rect(), reach)
      << "the first size is only recorded";
  const ControlRect bed = page.GetControl(CDlgGradation::kCulvertBedGridId)->Rect();
  // The bed grid is laid out from the bottom edge of the reach grid, with a 12 px gap and a fixed
  // height of 170 px.
  EXPECT_EQ(bed.top, reach.top + reach.height + 12);
  EXPECT_EQ(bed.height, 170);

  const int w = page.ClientWidth(), h = page.ClientHeight();
  // This size moves nothing but is still recorded, so the later growth counts from h + 20: (h +
  // 60) - (h + 20) = 40 px.
  page.OnSize(SIZE_RESTORED, w, h + 20);  // resizing not enabled yet
  EXPECT_EQ(page.GetControl(CDlgGradation::kReachGridId)->Rect(), reach);
  page.m_resizingEnabled = true;
  // A minimized window reports 0 by 0. That size must be neither applied nor recorded, or the next
  // one would count as growth from zero.
  page.OnSize(SIZE_MINIMIZED, 0, 0);
  EXPECT_EQ(page.GetControl(CDlgGradation::kReachGridId)->Rect(), reach);
  page.OnSize(SIZE_RESTORED, w, h + 60);  // 40 px taller than the size last recorded
  const ControlRect grown = page.GetControl(CDlgGradation::kReachGridId)->Rect();
  const ControlRect moved = page.GetControl(CDlgGradation::kCulvertBedGridId)->Rect();
  EXPECT_EQ(grown.height, reach.height + 40);
  EXPECT_EQ(grown.top, reach.top);
  // The reach grid takes all the extra height. The bed grid keeps its size and slides down by the
  // same 40 px, so the gap between them stays.
  EXPECT_EQ(moved.top, bed.top + 40);
  EXPECT_EQ(moved.height, bed.height);
  EXPECT_EQ(moved.width, bed.width);
}

// ---------------------------------------------------------------- low flow

class LowFlowGradationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    qv7test::LoadAopPageStore();
    SelectCrossing(1);
    // The store owns the record; this pointer is only valid until TearDown clears the store.
    low = g_crossings[1].m_output.m_lowFlowData.get();
    // Emptying the gradation makes the next confirmed definition the first one.
    low->m_upperBedGradation = AOP::AOPGradationData();
  }
  void TearDown() override { qv7test::ClearAopPageStore(); }
  AOP::LowFlowData* low = nullptr;
};

TEST_F(LowFlowGradationTest, TheFirstDefinitionClearsTheOverrides) {
  AOP::AopDialogEditors editors;
  qv7test::ScriptedDialogs dialogs;
  CDlgLowFlowGradation page;
  qv7test::AopPageHost host(page, [&] { page.RefreshPage(true); });
  ASSERT_TRUE(host.BeginModal());
  page.m_lowFlowData.m_computed = false;
  page.FillGrid(false);
  CSpreadSheetZOLT& grid = page.Grid();
  SheetDriver drive(grid);
  EXPECT_TRUE(page.SomeCulvertEmbedded());
  EXPECT_EQ(grid.GetText(0, 0), "Culvert Bed Gradations (Optional)");
  const int define = drive.findRow("  Culvert Bed Gradation");
  EXPECT_EQ(grid.GetText(define, 3), "");
  EXPECT_EQ(grid.GetText(grid.GetRowCount() - 1, 0),
            "  Enter a culvert gradation before selecting a Manning's n method");

  struct Step {
    std::vector<std::string> diameters;  // in
    // The expected state of the override flags once the editor has been confirmed.
    bool overridesAfter;
    const char* note;
  };
  // The steps share one page: the second finds the gradation of the first in place and so counts
  // as a redefinition. The D50 is the third diameter, 0.148 shown as 0.15 and then 0.2 shown as
  // 0.20.
  const std::vector<Step> steps = {
      {{"0.02", "0.05", "0.148", "0.636", "0.935"},
       false,
       "D50 = 0.15 in"},                                             // defined for the first time
      {{"0.02", "0.05", "0.2", "0.7", "1"}, true, "D50 = 0.20 in"},  // redefined: kept
  };
  for (const Step& s : steps) {
    // The flags are set before each definition, so that both clearing and keeping them can be
    // seen.
    for (bool& o : page.m_lowFlowData.m_overrideManningsN) o = true;
    ExpectGradationEdit(dialogs, s.diameters, true);
    EXPECT_TRUE(drive.clickButton(drive.findRow("  Culvert Bed Gradation"), 1));
    for (bool o : page.m_lowFlowData.m_overrideManningsN) EXPECT_EQ(o, s.overridesAfter);
    EXPECT_EQ(grid.GetText(drive.findRow("  Culvert Bed Gradation"), 3), s.note)
        << "the gradation's own D50 in inches, whatever unit the computation left";
    EXPECT_NE(drive.findRow("  Manning's n Method for Culvert Bed Gradation"), -1);
  }
  SetUnitSystemFlag(1);
  page.FillGrid(true);
  // 0.2 in x 25.4 = 5.08 mm.
  EXPECT_EQ(grid.GetText(drive.findRow("  Culvert Bed Gradation"), 3), "D50 = 5.08 mm");
  // Equal design flows leave the computation's bed D50 in inches: the note is the same.
  SetUnitSystemFlag(0);
  page.m_lowFlowData.m_flowLow = page.m_lowFlowData.m_flowHigh = page.m_lowFlowData.m_flowPeak =
      8.08;
  page.m_lowFlowData.m_computed = false;
  page.FillGrid(false);
  EXPECT_EQ(grid.GetText(drive.findRow("  Culvert Bed Gradation"), 3), "D50 = 0.20 in");
}

TEST_F(LowFlowGradationTest, AnUnembeddedCulvertStartsWithTheFloorNote) {
  // A single embedded culvert would be enough to bring back the other heading, so the depth is
  // zeroed on all of them.
  for (EQV7CulvertCalcs& c : g_crossings[1].m_culverts) c.m_embedmentDepth = 0.0;
  CDlgLowFlowGradation page;
  qv7test::AopPageHost host(page, [&] { page.RefreshPage(true); });
  ASSERT_TRUE(host.BeginModal());
  page.FillGrid(false);
  EXPECT_FALSE(page.SomeCulvertEmbedded());
  EXPECT_EQ(
      page.Grid().GetText(0, 0),
      "If culvert floor is metal, plastic or concrete, clear the gradation data or do not enter gradation data");
  EXPECT_EQ(page.GetTitle(), "Gradations (optional)");
}

}  // namespace

}  // namespace gradation_pages_test_file
