// The "Align and Size Culvert" pages driven through their grids on the stored AOP crossing: the
// published results of the stored reach, the warning rows worked by hand, the D50 texts, the
// low-flow-channel lock and edits, the buttons and their computations, the culvert grid's
// edits, the pages without a crossing or a culvert, the low-flow twin and the resizing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "aop/reach_computation.h"
#include "aop_page_host.h"
#include "dialogs/aop/align_pages.h"
#include "dialogs/aop/optimize_barrel.h"
#include "engine/crossing/analyze_crossing.h"
#include "platform/desktop/busy_hook.h"
#include "scripted_aop_editors.h"
#include "ui/dialog/control_codes.h"
#include "ui/dialog/dialog_driver.h"
#include "ui/grid/grid_cell.h"
#include "ui/grid/spreadsheet_driver.h"
#include "ui/scripted_dialogs.h"

namespace align_pages_test_file {

namespace {

using AOP::AlignDlg::CDlgAlign;
using AOP::LowFlowAlignDlg::CDlgLowFlowAlign;

// Drives the two culvert-sizing wizard pages without a window: a host opens the page, its change
// cycle computes, and the tests read, click and edit the two grids through a driver. The page
// works on its own copy of the reach or low-flow data, while the culvert rows edit the culvert in
// the global store g_crossings. Many tests write to the copy and call RefreshChecks(true), which
// rebuilds the rows without computing. A hooked analysis function and a wait-cursor hook log their
// calls in g_events, from which the tests tell how many computations an action caused. The fixture
// reloads the store for each test.
constexpr double kMetre = 0.3048;  // m per ft
constexpr double kLargest = std::numeric_limits<double>::max();

constexpr char kChannelBox[] = "  Create Low Flow Channel in Culvert's Embedment? (Step 12)";
constexpr char kDepthRow[] = "  Low Flow Channel Depth";
constexpr char kSlopeRow[] = "  Low Flow Channel Side Slope";
constexpr char kInvertRow[] = "The culvert embedment and tailwater invert do NOT match";
constexpr char kEmbedmentRow[] =
    "The embedment is above 40% of the culvert rise.  The culvert size needs to be increased!";
constexpr char kViewRow[] = "  Lower Culvert Bed Gradation";
constexpr char kSpecifyRow[] = "    Specify Lower Layer Bed Gradation";
constexpr char kEnableRow[] = "  Enable User-Specified Lower Layer Bed Gradation";

// Every crossing analysis the AOP computations run, counted, and the computations themselves:
// each opens a wait cursor outside an analysis ('C'); one that analyses ('A') is a computation,
// one that returns at once for its computed flag is not.
int g_analyses = 0;
// Tells a wait cursor opened inside an analysis from one opened by the computation around it.
// Without it the analysis's own cursors would be logged as further computations.
bool g_inAnalysis = false;
// The log keeps the order of calls, which a plain counter would lose: "CAAC" is one computation
// with two analyses, followed by one that returned at once.
std::string g_events;
// Stands in for the crossing analysis and passes the call on to the real one, so the results are
// unchanged. The 'A' is logged and the flag raised before the call, and the flag is lowered again
// before the result goes back.
bool CountedAnalysis(ECrossing& crossing, bool aopRun) {
  ++g_analyses;
  g_events += 'A';
  g_inAnalysis = true;
  const bool ok = AnalyzeCrossing(crossing, aopRun);
  g_inAnalysis = false;
  return ok;
}
// Registers itself as the busy hook for as long as it lives and takes itself out in the
// destructor, so that no pointer to a destroyed object stays behind.
class ComputationCursor : public BusyHook {
 public:
  ComputationCursor() { SetBusyHook(this); }
  ~ComputationCursor() override { SetBusyHook(nullptr); }
  void Begin() override {
    // Computations and analyses both open cursors; this condition keeps just those opened while no
    // counted analysis is running.
    if (!g_inAnalysis) g_events += 'C';
  }
};
// Counts the places where a 'C' is directly followed by an 'A'. "CAAAC" gives 1, because the last
// 'C' has no analysis after it, and "CACA" gives 2.
int Computations() {
  int n = 0;
  // Writing i + 1 < size() keeps an empty log at zero passes; size() - 1 would wrap round to a
  // huge unsigned number.
  for (size_t i = 0; i + 1 < g_events.size(); ++i) n += g_events.compare(i, 2, "CA") == 0 ? 1 : 0;
  return n;
}
// Called after a page is opened and before an action to be measured, so that the log holds that
// action alone.
void ResetCounts() {
  g_analyses = 0;
  g_events.clear();
}

// Reads the value column. std::stod throws on text that does not start with a number, so a row
// showing "not computed" fails the test instead of passing as 0.
double Number(const CSpreadSheetZOLT& grid, int row) { return std::stod(grid.GetText(row, 1)); }

// Gives each test a newly loaded store, the counting analysis and an empty log. The tests change
// global state freely, and TearDown undoes it; one test calls SetUp and TearDown itself to get a
// fresh store in between.
class AlignPageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    qv7test::LoadAopPageStore();
    // As a project read leaves it: the culvert's own n counts as entered, so the culvert rows
    // do not put the database's n in its place.
    for (ECrossing& c : g_crossings) c.m_culverts[0].m_manningsNSet = true;
    // The reach computations call the analysis through this hook, so it must be in place before a
    // page computes. Otherwise g_events would show no 'A' and Computations would stay at 0.
    AOP::SetReachCrossingAnalysis(&CountedAnalysis);
    ResetCounts();
  }
  // Takes out the analysis hook and the state of the barrel search before the store is emptied, so
  // neither carries over into the next test.
  void TearDown() override {
    AOP::SetReachCrossingAnalysis(nullptr);
    AOP::OptimizeDlg::ResetBarrelSearchState();
    qv7test::ClearAopPageStore();
  }

  // The page in its host, its copy computed as the wizard leaves it, both grids shown.
  template <class Page>
  void Open(Page& page, qv7test::AopPageHost& host) {
    // A failed ASSERT here leaves Open but not the test that called it, because the macro just
    // returns from the function it stands in.
    ASSERT_TRUE(host.BeginModal());
    // The cycle computes the page's copy and fills the checks. The log is cleared afterwards, so
    // later counts leave out the cost of opening.
    page.RunChangeCycle();
    ResetCounts();
  }
  // The rows shown: every row has a label, and the grid holds exactly what was counted.
  template <class Page>
  static void ExpectExactRows(Page& page) {
    // CountCheckRows predicts the number of rows and the build fills them. If the two disagree,
    // the grid ends with blank rows or lacks some, which is why tests repeat this check after
    // changing what is shown.
    CSpreadSheetZOLT& grid = page.CheckGrid();
    EXPECT_EQ(grid.GetRowCount(), page.CountCheckRows());
    for (int r = 0; r < grid.GetRowCount(); ++r)
      EXPECT_FALSE(grid.GetText(r, 0).empty()) << "row " << r;
  }
  static std::vector<std::string> Labels(const CSpreadSheetZOLT& grid) {
    std::vector<std::string> labels;
    for (int r = 0; r < grid.GetRowCount(); ++r) labels.push_back(grid.GetText(r, 0));
    return labels;
  }
  // As a fixture member the hook is registered before SetUp runs and removed after TearDown, so it
  // covers the whole test.
  ComputationCursor m_cursor;
  // Returns a reference into the store, so a write through it changes the culvert that the page
  // itself shows and computes.
  static EQV7CulvertCalcs& Culvert(int crossing = 0) {
    return g_crossings[static_cast<size_t>(crossing)].m_culverts[0];
  }
};

// ---------------------------------------------------------------- the stored reach

TEST_F(AlignPageTest, TheStoredReachShowsItsPublishedResults) {
  // The page is declared before its host, so the host, which refers to it, is destroyed first.
  CDlgAlign page;
  qv7test::AopPageHost host(page);
  Open(page, host);
  CSpreadSheetZOLT& checks = page.CheckGrid();
  SheetDriver drive(checks);
  EXPECT_EQ(page.GetTitle(), "Align and Size Culverts");
  ExpectExactRows(page);

  // The published values of the stored reach (set 1 of the reach suite) and its tolerance.
  struct Published {
    const char* label;
    double value;
    const char* units;
  };
  const Published published[] = {
      {"  Shear Applied to Culvert Bed under High Flow", 0.401, "psf"},
      {"  Shear Permissible to Culvert Bed's Upper Layer", 0.092, "psf"},
      {"  Maximum Shear Applied to Reach Cross-Sections under High Flow", 3.447, "psf"},
      {"  Maximum Velocity within Culvert under High Flow", 3.541, "ft/s"},
      {"  Maximum Velocity within Reach Cross-Sections under High Flow", 8.479, "ft/s"},
      {"  Minimum Depth within Culvert under Low Flow", 0.099, "ft"},
      {"  Maximum Shear Applied to Reach Cross-Sections under Peak Flow", 11.936, "psf"},
  };
  for (const Published& p : published) {
    const int r = drive.findRow(p.label);
    // Rows are found by their full label, including the leading spaces, since the row numbers
    // shift with the rows that are shown.
    ASSERT_NE(r, -1) << p.label;
    EXPECT_NEAR(Number(checks, r), p.value, 0.01) << p.label;
    // From the point to the end there are 4 characters, the point and three digits: "0.401" has
    // length 5 and its point at index 1, and 5 - 1 = 4.
    EXPECT_EQ(checks.GetText(r, 1).size() - checks.GetText(r, 1).find('.'), 4u)
        << "3 decimals: " << p.label;
    EXPECT_EQ(checks.GetText(r, 2), p.units);
    EXPECT_TRUE(checks.IsCellReadOnly(r, 1));
  }
  // The embedment rows: 24 in shown in ft; the row texts and verdicts of the stored reach.
  EXPECT_EQ(checks.GetText(drive.findRow("  Embedment Depth"), 1), "2.000");
  // The limit is 0.4 x 6 = 2.4 ft, so the warning has to be absent.
  EXPECT_EQ(drive.findRow(kEmbedmentRow), -1) << "2 ft is below 40 % of the 6 ft rise";
  EXPECT_NE(drive.findRow(kInvertRow), -1)
      << "bed 93.95 + 2 = 95.95 against the tailwater invert 92.25";
  EXPECT_NE(drive.findRow("    Lower Layer Bed is Stable under Peak Flow (Step 9)"), -1);
  EXPECT_NE(drive.findRow("  Culvert Velocity is Acceptable"), -1);
  // The verdict is also given by the row's colour, so the background is compared along with the
  // text.
  EXPECT_EQ(checks.GetCell(drive.findRow("  Culvert Velocity is Acceptable"), 0)->GetBackColor(),
            g_colorAcceptable);
  EXPECT_EQ(checks.GetText(0, 0), "Parameter");
  EXPECT_EQ(checks.GetText(0, 2), "Units");
  // The two help rows carry image 0; the grid's widths are at least 315, 50 and 30.
  EXPECT_EQ(
      checks.GetCell(drive.findRow("  Optimize Culvert Barrel Size for Velocity"), 0)->GetImage(),
      0);
  EXPECT_EQ(checks.GetCell(drive.findRow("Culvert Depths (Step 11)"), 0)->GetImage(), 0);
  const int least[3] = {315, 50, 30};
  // The widths have lower bounds and no exact values, because the columns may grow beyond them to
  // fit their text.
  for (int c = 0; c < 3; ++c) EXPECT_GE(checks.GetColumnWidth(c), least[c]);

  // The culvert grid: the crossing input dialog's rows under the step heading.
  CSpreadSheetZOLT& culvert = page.CulvertGrid();
  EXPECT_EQ(culvert.GetText(1, 0), "Align and Size Culvert (Step 5)");
  EXPECT_EQ(culvert.GetText(1, 1), "Results are updated immediately");
  // The hint stands in the value column of the heading row, where a user could otherwise type over
  // it.
  EXPECT_TRUE(culvert.IsCellReadOnly(1, 1));
  EXPECT_EQ(culvert.GetCell(1, 1)->GetBackColor(), RgbColor(172, 185, 202));
  EXPECT_EQ(culvert.GetText(2, 0), "CULVERT DATA");
  SheetDriver culvertRows(culvert);
  EXPECT_NE(culvertRows.findRow("Manning's n at Peak Flow (Bottom)"), -1);
  EXPECT_NE(culvertRows.findRow("SITE DATA"), -1);
  EXPECT_FALSE(culvert.GetText(culvert.GetRowCount() - 1, 0).empty()) << "no empty row at the end";
}

// The peak flow's bed n does not settle on the stored reach: the HW/D computed with it is no
// result, and the page says so beside the n's own "not computed" (it showed 3.000 where the
// crossing's analysis gives 1.02). With the n given, the ratio is a number again.
TEST_F(AlignPageTest, APeakRatioFromAnUnsettledSearchIsNotComputed) {
  CDlgAlign page;
  qv7test::AopPageHost host(page);
  Open(page, host);
  // Index 2 is the peak flow. Both conditions are asserted because the rest means nothing if the
  // stored reach settled or already used an entered n.
  ASSERT_FALSE(page.m_reachData.m_manningsNConverged[2]);
  ASSERT_FALSE(page.m_reachData.m_overrideManningsN[2]);
  CSpreadSheetZOLT& checks = page.CheckGrid();
  SheetDriver drive(checks);
  const int r = drive.findRow("  HW/D");
  ASSERT_NE(r, -1);
  EXPECT_EQ(checks.GetText(r, 1), "not computed");
  SheetDriver culvertRows(page.CulvertGrid());
  const int n = culvertRows.findRow("Manning's n at Peak Flow (Bottom)");
  ASSERT_NE(n, -1);
  EXPECT_EQ(page.CulvertGrid().GetText(n, 1), "not computed");

  // The override is set in the page's copy, and RefreshChecks(true) does not compute. The ratio
  // shown next is therefore the one already held in the record; what changed is just that it now
  // counts as a result.
  page.m_reachData.m_overrideManningsN[2] = true;
  page.m_reachData.m_userManningsN[2] = 0.035;
  page.RefreshChecks(true);
  SheetDriver again(page.CheckGrid());
  EXPECT_EQ(page.CheckGrid().GetText(again.findRow("  HW/D"), 1),
            DoubleToStringFixed(page.m_reachData.m_peakHeadwaterRatio, 3));
}

// The peak-flow shear depends on the bed n the culvert rows give an embedded culvert without a
// bottom n (0.035, as in the crossing input dialog): the peak flow's bed n does not converge on
// the stored reach, so the culvert's own bottom n carries it. The reach suite runs with no
// bottom n and publishes 2.331; the page shows the computation with the rows' 0.035.
TEST_F(AlignPageTest, ThePeakFlowShearIsTheComputationOfTheCulvertShown) {
  // A fresh record of the stored reach computed on a fresh store, with the culvert's bottom n.
  auto freshPeakShear = [this](double bottomN) {
    // Calling both fixture functions by hand replaces the store, so the second run does not start
    // from what the first one changed.
    TearDown();
    SetUp();
    // Set before Compute, because the computation takes the bottom n from the culvert in the
    // store.
    Culvert().m_bottomManningsN = bottomN;
    AOP::ReachData reach = *g_crossings[0].m_output.m_reachData;
    // The copied record is tied to the crossing now in the store, so that Compute works on the
    // culvert whose bottom n was just set.
    reach.m_crossing = &g_crossings[0];
    EXPECT_TRUE(reach.Compute());
    // On this reach the permissible shear of the lower layer equals the applied peak shear, so the
    // one returned number serves for both rows at the end of the test.
    EXPECT_DOUBLE_EQ(reach.GetPermissibleShearLowerLayer(), reach.GetMaxShearAppliedQp());
    return reach.GetMaxShearAppliedQp();
  };
  EXPECT_NEAR(freshPeakShear(0.0), 2.331, 0.01) << "the published value, no bottom n";
  const double withBedN = freshPeakShear(0.035);
  EXPECT_GT(withBedN, 2.331 + 0.01) << "0.035 on the bed carries more shear than none";

  // The last call left 0.035 in the culvert. Reloading the store removes it, so finding 0.035
  // after the page is opened shows that the page supplied it.
  TearDown();
  SetUp();
  CDlgAlign page;
  qv7test::AopPageHost host(page);
  Open(page, host);
  EXPECT_DOUBLE_EQ(Culvert().m_bottomManningsN, 0.035);
  SheetDriver drive(page.CheckGrid());
  // The row shows three decimals, so half a unit of the third, 0.0005, is the closest the text can
  // be held to the computed number.
  EXPECT_NEAR(
      Number(page.CheckGrid(), drive.findRow("  Shear Applied to Culvert Bed under Peak Flow")),
      withBedN, 0.0005);
  EXPECT_NEAR(
      Number(page.CheckGrid(), drive.findRow("  Shear Permissible to Culvert Bed's Lower Layer")),
      withBedN, 0.0005);
}

TEST_F(AlignPageTest, EnteringShowsOnlyWhatIsComputedAndKeepsTheCrossing) {
  // Removes the stored record to make the page create one on entry. Open is not used here, because
  // its change cycle would compute, and the state before that is what is tested.
  g_crossings[0].m_output.m_reachData.reset();
  CDlgAlign page;
  qv7test::AopPageHost host(page);
  ASSERT_TRUE(host.BeginModal());
  ASSERT_TRUE(g_crossings[0].m_output.m_reachData)
      << "a crossing without reach data gets a default one";
  // The page's copy must point at the store's crossing, or its computations and culvert edits
  // would work on something else.
  EXPECT_EQ(page.m_reachData.m_crossing, &g_crossings[0]);
  EXPECT_EQ(page.m_crossingIndex, 0);
  EXPECT_GT(page.CulvertGrid().GetRowCount(), 0);
  EXPECT_EQ(page.CheckGrid().GetRowCount(), 0) << "an uncomputed copy shows no checks";
  // Entering the page alone must cost no analysis; the change cycle does the computing.
  EXPECT_EQ(g_analyses, 0);
  // The wizard shows the step again after another crossing became current: the index stays.
  SelectCrossing(1);
  // A second call imitates the return to the step. If the page read the current crossing again, it
  // would switch to crossing 1 and drop the user's work on crossing 0.
  page.OnInitDialog();
  EXPECT_EQ(page.m_crossingIndex, 0);
  EXPECT_EQ(page.m_reachData.m_crossing, &g_crossings[0]);
}

// ---------------------------------------------------------------- rows worked by hand

TEST_F(AlignPageTest, FortyPercentAndInvertRowsByHand) {
  CDlgAlign page;
  qv7test::AopPageHost host(page);
  Open(page, host);
  SheetDriver drive(page.CheckGrid());
  EQV7CulvertCalcs& c = Culvert();
  // The outlet invert of the culvert. The culvert bed at the outlet lies above it by the
  // embedment, which is how the tailwater inverts below are built up.
  const double bed = c.m_siteData.m_outletElevation;  // ft, the outlet invert

  struct Case {
    const char* what;
    double rise;       // ft
    double embedment;  // in
    bool channel;
    double channelDepth;  // ft
    double twAboveBed;    // ft, tailwater invert above the culvert bed at the outlet
    bool embedmentRow;
    bool invertRow;
  };
  // The 40 % row needs more than the limit: 18 in = 1.5 ft exceeds 0.4 x 3 = 1.2 ft, while 14.4 in
  // = 1.2 ft does not. The invert row allows a gap of 0.01 ft either way. A low-flow channel
  // lowers the bed to be matched by its depth: with 0.3 ft, a tailwater 0.28 ft below leaves 0.02
  // ft and brings the row.
  const Case cases[] = {
      {"18 in under 3 ft: 1.5 > 1.2", 3.0, 18.0, false, 0.0, 0.0, true, false},
      {"14.4 in under 3 ft: exactly 40 %", 3.0, 14.4, false, 0.0, 0.0, false, false},
      {"tailwater 0.005 ft above the bed", 6.0, 24.0, false, 0.0, 0.005, false, false},
      {"tailwater 0.01 ft above the bed: the bound", 6.0, 24.0, false, 0.0, 0.01, false, false},
      {"tailwater 0.02 ft above the bed", 6.0, 24.0, false, 0.0, 0.02, false, true},
      {"tailwater 0.02 ft below the bed", 6.0, 24.0, false, 0.0, -0.02, false, true},
      {"0.3 ft channel, tailwater 0.3 ft below the bed", 6.0, 24.0, true, 0.3, -0.3, false, false},
      {"0.3 ft channel, tailwater 0.28 ft below the bed", 6.0, 24.0, true, 0.3, -0.28, false, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    // Rise and span are set together, so the barrel stays as wide as it is high in each case.
    c.m_rise = c.m_span = k.rise;
    c.m_embedmentDepth = k.embedment;
    page.m_reachData.m_lowFlowChannel = k.channel;
    page.m_reachData.m_lowFlowChannelDepth = k.channelDepth;
    // The acceptable embedment has a warning row of its own, and 0.5 ft keeps that one out, so
    // just the two rows under test come and go.
    page.m_reachData.m_acceptableEmbedment = 0.5;  // ft, below 40 % of either rise
    // The embedment is held in inches and elevations in feet, hence the division: 24 in puts the
    // bed 2 ft above the outlet invert.
    g_crossings[0].m_tailwaterChannel.m_invertElevation = bed + k.embedment / 12.0 + k.twAboveBed;
    page.RefreshChecks(true);  // the rows from the copy as computed: nothing is analysed
    EXPECT_EQ(drive.findRow(kEmbedmentRow) != -1, k.embedmentRow);
    EXPECT_EQ(drive.findRow(kInvertRow) != -1, k.invertRow);
    ExpectExactRows(page);
    EXPECT_EQ(page.CheckGrid().GetText(drive.findRow("  Embedment Depth"), 1),
              DoubleToStringFixed(k.embedment / 12.0, 3));
  }
  // The acceptable embedment against 40 % of the rise (row 7).
  page.m_reachData.m_acceptableEmbedment = 2.41;  // ft, above 0.4 x 6
  // The rise is still 6 ft from the last case, so the limit is 2.4 ft and 2.41 is just above it.
  page.RefreshChecks(true);
  EXPECT_NE(
      drive.findRow(
          "The acceptable embedment is above 40% of the culvert rise.  The culvert size needs to be "
          "increased!"),
      -1);
  // The whole table passed without an analysis, so the rows came from the values set by hand and
  // not from a new computation.
  EXPECT_EQ(g_analyses, 0);
}

TEST_F(AlignPageTest, VerdictTextsOfTheBedRows) {
  CDlgAlign page;
  qv7test::AopPageHost host(page);
  Open(page, host);
  CSpreadSheetZOLT& grid = page.CheckGrid();
  SheetDriver drive(grid);
  AOP::ReachData& d = page.m_reachData;
  struct Case {
    bool stableQh, mobile, reachMobile, lowerNeeded, stableQp;
    double highestShear;  // lb/ft2, against the upper layer's permissible shear
    const char* mobilityVerdict;
    ColorRef verdictColor;
    const char* streambed;
    ColorRef peakColor;
  };
  // Read from the copy as computed, so that the cases can place the reach's highest shear exactly
  // on the limit or above it.
  const double permissible = d.GetPermissibleShearUpperLayer();
  // The bed mobility is acceptable if the bed moves or if it is stable. When the reach is not
  // mobile throughout, the highest shear picks the text: above the limit some sections still move,
  // and exactly on it none does. An unstable bed at the peak flow gets the plain heading colour
  // when a lower layer is needed and the warning colour when it is not.
  const Case cases[] = {
      {false, true, true, true, false, permissible + 1,
       "    Bed Mobility is Acceptable under High Flow (Step 7)", g_colorAcceptable,
       "  Streambed is Mobile through all Cross-Sections", g_colorSubHeading},
      {true, false, false, false, false, permissible + 1,
       "    Bed Mobility is Acceptable under High Flow, because it is stable (Step 7)",
       g_colorAcceptable, "  Streambed is NOT Mobile through all Cross-Sections",
       g_colorNotAcceptable},
      {false, false, false, false, true, permissible,
       "    Bed Mobility is NOT Acceptable under High Flow (Step 7)", g_colorNotAcceptable,
       "  Streambed is NOT Mobile at any Cross-Sections", g_colorAcceptable},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.mobilityVerdict);
    // The verdict fields are set directly and not computed, which allows combinations that the
    // stored crossing does not produce.
    d.m_bedStableQh = k.stableQh;
    d.m_mobilityAcceptableQh = k.mobile;
    d.m_reachBedMobileQh = k.reachMobile;
    d.m_lowerBedNeeded = k.lowerNeeded;
    d.m_bedStableQp = k.stableQp;
    d.m_highFlowReachResults.m_highestShear = k.highestShear;
    page.RefreshChecks(true);
    ExpectExactRows(page);
    const int verdict = drive.findRow(k.mobilityVerdict);
    ASSERT_NE(verdict, -1);
    EXPECT_EQ(grid.GetCell(verdict, 0)->GetBackColor(), k.verdictColor);
    // The button row and the streambed row follow the verdict at fixed distances, whichever
    // verdict it is, so offsets are enough here.
    EXPECT_EQ(grid.GetText(verdict + 1, 0), "  Optimize Culvert Barrel Size for Shear");
    EXPECT_EQ(grid.GetText(verdict + 2, 0), k.streambed);
    // The text depends on the peak-flow stability alone; the need for a lower layer shows in the
    // colour.
    const int peak = drive.findRow(k.stableQp ? "  Bed is Stable under Peak Flow (Step 8)"
                                              : "  Bed is NOT Stable under Peak Flow (Step 8)");
    ASSERT_NE(peak, -1);
    EXPECT_EQ(grid.GetCell(peak, 0)->GetBackColor(), k.peakColor);
    // The lower layer's rows, or the text in their place, and the label swap of row 26.
    EXPECT_EQ(drive.findRow(kViewRow) != -1, k.lowerNeeded);
    EXPECT_EQ(drive.findRow("Lower Layer Culvert Bed Gradation is NOT necessary") != -1,
              !k.lowerNeeded);
    const int lower = drive.findRow("  Shear Permissible to Culvert Bed's Lower Layer");
    EXPECT_EQ(lower != -1, k.lowerNeeded);
    if (!k.lowerNeeded) {
      // The upper layer's row appears twice: under the high flow and in place of the lower layer.
      int upper = -1;
      // The search starts at the peak-flow row to pass over the same label higher up, and it ends
      // at the first match because upper is then no longer -1.
      for (int r = peak; r < grid.GetRowCount() && upper == -1; ++r)
        if (grid.GetText(r, 0) == "  Shear Permissible to Culvert Bed's Upper Layer") upper = r;
      ASSERT_NE(upper, -1);
      EXPECT_EQ(grid.GetText(upper, 1), DoubleToStringFixed(permissible, 3));
    }
  }
  // No culvert bed gradation: one red row in place of rows 10 to 27.
  d.m_bedD50 = 0.0;
  // A bed D50 of 0 means that there is no gradation. The rows above and below the red one stay,
  // which the neighbours at red - 1 and red + 1 confirm.
  page.RefreshChecks(true);
  ExpectExactRows(page);
  const int red =
      drive.findRow("Please enter a gradation for the Culvert Bed in the Gradation Page!");
  ASSERT_NE(red, -1);
  EXPECT_EQ(grid.GetText(red - 1, 0), "  HW/D");
  EXPECT_EQ(grid.GetText(red + 1, 0), "Culvert Velocity Check (Step 10)");
  EXPECT_EQ(g_analyses, 0);
}

TEST_F(AlignPageTest, D50TextsInBothUnitSystems) {
  CDlgAlign page;
  qv7test::AopPageHost host(page);
  Open(page, host);
  CSpreadSheetZOLT& grid = page.CheckGrid();
  SheetDriver drive(grid);
  AOP::ReachData& d = page.m_reachData;
  // Both switches are needed: the first brings the lower layer's rows, the second the row for the
  // specified gradation.
  d.m_lowerBedNeeded = true;
  d.m_useSpecifiedLowerBed = true;
  struct Case {
    bool si;
    double lowerD50, specifiedD50;  // in
    const char* viewText;
    const char* specifyText;
  };
  // The two texts follow different rules. The view text has two decimals and stays empty for a D50
  // of 0; the specify text drops trailing zeros and is shown even for 0.
  const Case cases[] = {
      {true, 0.5, 0.5, "D50 = 12.70 mm", "D50 = 12.7 mm"},  // 0.5 x 25.4
      {false, 0.5, 0.5, "D50 = 0.50 in", "D50 = 0.5 in"},
      {false, 0.0, 1.25, "", "D50 = 1.25 in"},
      {true, 0.0, 0.0, "", "D50 = 0 mm"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(k.viewText) + " / " + k.specifyText);
    // The flag changes just the display. The diameters in the record remain in inches, so 0.5
    // serves for both the inch and the millimetre case.
    SetUnitSystemFlag(k.si ? 1 : 0);
    d.m_lowerBedGradation.m_d50 = k.lowerD50;
    d.m_specifiedLowerBedGradation.m_d50 = k.specifiedD50;
    page.RefreshChecks(true);
    ExpectExactRows(page);
    const int view = drive.findRow(kViewRow);
    const int specify = drive.findRow(kSpecifyRow);
    ASSERT_NE(view, -1);
    ASSERT_NE(specify, -1);
    EXPECT_EQ(grid.GetText(view, 1), "View...");
    EXPECT_EQ(grid.GetText(specify, 1), "Specify");
    EXPECT_EQ(grid.GetText(view, 2), k.viewText);
    EXPECT_EQ(grid.GetText(specify, 2), k.specifyText);
    EXPECT_TRUE(grid.IsCellReadOnly(specify, 2));
    EXPECT_EQ(grid.GetCell(specify, 2)->GetBackColor(), RgbColor(200, 200, 200));
  }
}

// ---------------------------------------------------------------- the low-flow channel

TEST_F(AlignPageTest, TheLowFlowDesignsChannelLocksTheAopChannel) {
  CDlgAlign page;
  qv7test::AopPageHost host(page);
  Open(page, host);
  CSpreadSheetZOLT& grid = page.CheckGrid();
  SheetDriver drive(grid);
  // The channel is switched on first, with its depth row present, so that the lock has something
  // to take away.
  page.m_reachData.m_lowFlowChannel = true;
  page.RefreshChecks(true);
  ExpectExactRows(page);
  ASSERT_NE(drive.findRow(kDepthRow), -1);

  auto lowFlow = std::make_shared<AOP::LowFlowData>();
  lowFlow->m_lowFlowChannel = true;
  // The low-flow data is attached to the same crossing in the store. Both designs would shape the
  // same embedment, so the AOP page has to look there and not just at its own copy.
  g_crossings[0].m_output.m_lowFlowData = lowFlow;
  page.RefreshChecks(true);
  EXPECT_EQ(g_analyses, 0) << "the lock recomputes nothing";
  // The refresh switches the channel off in the page's copy, so a later computation runs without
  // it too; the lock is more than a greyed box.
  EXPECT_FALSE(page.m_reachData.m_lowFlowChannel);
  ExpectExactRows(page);
  const int box = drive.findRow(kChannelBox);
  ASSERT_NE(box, -1);
  EXPECT_TRUE(grid.IsCellDisabled(box, 1));
  EXPECT_EQ(grid.GetCellKind(box, 1), kCellKindCheckbox);
  EXPECT_EQ(
      grid.GetText(box + 2, 0),
      "    To enable the AOP Low Flow Channel, please disable the Low Flow Hydraulic's Low Flow Channel");
  EXPECT_EQ(grid.GetCell(box + 2, 0)->GetBackColor(), g_colorNotice);
  // The box, the row below it and the notice are the last three rows, which leaves no place for
  // the channel's own rows.
  EXPECT_EQ(box + 3, grid.GetRowCount()) << "no depth or side-slope row";
  // The driver reports false because no notification went out, and the data checked next has
  // stayed off.
  EXPECT_FALSE(drive.clickButton(box, 1)) << "a disabled box sends nothing";
  EXPECT_FALSE(page.m_reachData.m_lowFlowChannel);
}

TEST_F(AlignPageTest, AnUncomputedDepthShowsZero) {
  CDlgAlign page;
  qv7test::AopPageHost host(page);
  Open(page, host);
  // The largest double marks a minimum that no depth has lowered yet. Written out with fixed
  // decimals it would run to over 300 digits.
  page.m_reachData.m_minDepthInCulvert = kLargest;
  page.RefreshChecks(true);
  SheetDriver drive(page.CheckGrid());
  EXPECT_EQ(
      page.CheckGrid().GetText(drive.findRow("  Minimum Depth within Culvert under Low Flow"), 1),
      "0.000");
}

TEST_F(AlignPageTest, TheChannelBoxAndItsEdits) {
  CDlgAlign page;
  qv7test::AopPageHost host(page);
  Open(page, host);
  CSpreadSheetZOLT& grid = page.CheckGrid();
  SheetDriver drive(grid);
  AOP::ReachData& d = page.m_reachData;
  // The starting values are asserted because the proposed depth depends on both: the depth is
  // proposed when it is 0, and the slope of 5 sets the limit.
  ASSERT_EQ(d.m_lowFlowChannelDepth, 0.0);
  ASSERT_EQ(d.m_lowFlowChannelSideSlope, 5.0);

  // Ticked at depth 0: the rise is proposed and cut to span / (2 x slope) = 6 / 10 ft (below the
  // 2 ft embedment and half the upper layer's embedment).
  const double proposed =
      std::min(0.6, 0.5 * d.m_upperLayerEmbedment > 0.0 ? 0.5 * d.m_upperLayerEmbedment : 0.6);
  // The two sides of a channel with depth d take 2 x slope x d of the width, which must fit into
  // the 6 ft span. At slope 5 that limits d to 0.6 ft, and half the upper layer's embedment may
  // cut it further.
  ASSERT_TRUE(drive.clickButton(drive.findRow(kChannelBox), 1));
  EXPECT_TRUE(d.m_lowFlowChannel);
  EXPECT_NEAR(d.m_lowFlowChannelDepth, proposed, 1e-12);
  // A click must lead to a computation, because the channel changes the shape of the culvert bed.
  EXPECT_GT(g_analyses, 0) << "the cycle ran";
  ExpectExactRows(page);
  const int depthRow = drive.findRow(kDepthRow);
  ASSERT_NE(depthRow, -1);
  EXPECT_EQ(grid.GetText(depthRow + 1, 0), kSlopeRow);
  EXPECT_EQ(grid.GetText(depthRow + 1, 2), "(_H:1V)");
  EXPECT_TRUE(grid.IsCellEditable(depthRow, 1));

  // A negative depthAfter is a marker, not a depth: the expected value is then the depth before
  // the edit, cut to the new span limit.
  struct Edit {
    const char* row;
    const char* typed;
    double slopeAfter;  // H:1V
    double depthAfter;  // ft
    const char* shown;
  };
  // With slope 1 the span limit is 3 ft and the 2 ft embedment governs a large depth.
  const Edit edits[] = {
      {kSlopeRow, "0.5", 1.0, proposed, "1.000"},  // below 1: stored as 1
      {kSlopeRow, "-2", 1.0, proposed, "1.000"},   // nothing stored
      {kSlopeRow, "", 1.0, proposed, "1.000"},     // empty: nothing stored
      {kDepthRow, "0.25", 1.0, 0.25, "0.250"},
      {kDepthRow, "9", 1.0,
       std::min(2.0, d.m_upperLayerEmbedment > 0 ? 0.5 * d.m_upperLayerEmbedment : 2.0), nullptr},
      {kDepthRow, "0", 1.0, -1.0, nullptr},  // nothing stored: the depth before stays
      {kSlopeRow, "4", 4.0, -1.0, "4.000"},  // the depth follows the new span limit 0.75 ft
  };
  // The edits build on one another, as each starts from the slope and depth left by the one
  // before, so their order in the table matters.
  for (const Edit& e : edits) {
    SCOPED_TRACE(std::string(e.row) + " <- '" + e.typed + "'");
    // Taken before the edit, because the cases marked with -1 are judged against it afterwards.
    const double depthBefore = d.m_lowFlowChannelDepth;
    ResetCounts();
    const int r = drive.findRow(e.row);
    ASSERT_NE(r, -1);
    const SheetDriver::EditOutcome out = drive.edit(r, 1, e.typed);
    // The reply is optional. When an edit sends no notification there is none, and then no
    // computation is expected either.
    if (out.reply) {
      EXPECT_EQ(*out.reply, 0);
      EXPECT_EQ(Computations(), 1) << "the cycle follows every edit";
    }
    EXPECT_DOUBLE_EQ(d.m_lowFlowChannelSideSlope, e.slopeAfter);
    // Typing 0 keeps the old depth, since 6 / (2 x 1) = 3 ft does not cut it. Changing the slope
    // to 4 lowers the limit to 6 / 8 = 0.75 ft, and a deeper channel is cut to that.
    const double depth =
        e.depthAfter >= 0.0 ? e.depthAfter : std::min(depthBefore, 6.0 / (2.0 * e.slopeAfter));
    EXPECT_NEAR(d.m_lowFlowChannelDepth, depth, 1e-12);
    if (e.shown != nullptr) {
      EXPECT_EQ(grid.GetText(drive.findRow(e.row), 1), e.shown);
    }
    // After each edit, refused or kept, the cell must agree with the record, so that rejected text
    // does not stay on the screen.
    EXPECT_EQ(grid.GetText(drive.findRow(kDepthRow), 1),
              DoubleToStringFixed(d.m_lowFlowChannelDepth, 3));
  }
}

TEST_F(AlignPageTest, AnSiDepthIsReadInMetres) {
  // The units are switched before the page is opened, so its rows are built in SI from the start.
  SetUnitSystemFlag(1);
  CDlgAlign page;
  qv7test::AopPageHost host(page);
  Open(page, host);
  page.m_reachData.m_lowFlowChannel = true;
  page.m_reachData.m_lowFlowChannelSideSlope = 1.0;  // span limit 3 ft
  // The peak flow's n given, so that its HW/D is a result (the search does not settle here).
  page.m_reachData.m_overrideManningsN[2] = true;
  page.m_reachData.m_userManningsN[2] = 0.035;
  page.RefreshChecks(true);
  CSpreadSheetZOLT& grid = page.CheckGrid();
  SheetDriver drive(grid);
  EXPECT_EQ(grid.GetText(drive.findRow(kDepthRow), 2), "m");
  const SheetDriver::EditOutcome out = drive.edit(drive.findRow(kDepthRow), 1, "0.1");
  EXPECT_EQ(out.reply, 0);
  // An embedment of 0 sets no limit, and 1e9 stands for that, so the assertion below holds in both
  // cases.
  const double upperLimit = page.m_reachData.m_upperLayerEmbedment > 0.0
                                ? 0.5 * page.m_reachData.m_upperLayerEmbedment
                                : 1e9;
  ASSERT_GT(upperLimit, 0.1 / kMetre) << "no limit cuts 0.1 m";
  // 0.1 m / 0.3048 = 0.328084 ft. The record stays in feet, and the cell below converts it back to
  // "0.100".
  EXPECT_NEAR(page.m_reachData.m_lowFlowChannelDepth, 0.328084, 1e-6);
  EXPECT_EQ(grid.GetText(drive.findRow(kDepthRow), 1), "0.100");
  EXPECT_EQ(grid.GetText(drive.findRow("  Embedment Depth"), 1),
            DoubleToStringFixed(2.0 * kMetre, 3));
  EXPECT_EQ(grid.GetText(drive.findRow("  Shear Applied to Culvert Bed under High Flow"), 2), "Pa");
  EXPECT_EQ(grid.GetText(drive.findRow("  HW/D"), 1),
            DoubleToStringFixed(page.m_reachData.m_peakHeadwaterRatio, 3))
      << "a ratio: never converted";
}

// ---------------------------------------------------------------- buttons and computations

TEST_F(AlignPageTest, ViewComputesNothingAndSpecifyComputesOnceEvenAfterCancel) {
  // The scripted editors take the place of the windows that the View and Specify buttons open, so
  // they must exist before the first click.
  qv7test::ScriptedAopEditors editors;
  CDlgAlign page;
  qv7test::AopPageHost host(page);
  Open(page, host);
  AOP::ReachData& d = page.m_reachData;
  CSpreadSheetZOLT& grid = page.CheckGrid();
  SheetDriver drive(grid);
  ASSERT_TRUE(d.m_lowerBedNeeded);

  // Returns the grid's dump without its selection and focus marks. A click moves those even when
  // nothing is rebuilt, so comparing the raw dumps would fail.
  auto unfocused = [&] {
    std::string dump = drive.dump();
    for (const std::string flag : {" selected", " focused"})
      for (size_t at = dump.find(flag); at != std::string::npos; at = dump.find(flag))
        dump.erase(at, flag.size());
    return dump;
  };
  editors.ExpectSeriesCancel();  // the D-values window closed
  const std::string before = unfocused();
  ASSERT_TRUE(drive.clickButton(drive.findRow(kViewRow), 1));
  // The empty log rules out even a computation that would have returned at once, which
  // Computations() would not count.
  EXPECT_EQ(g_events, "") << "nothing computed";
  EXPECT_EQ(unfocused(), before) << "nothing rebuilt";

  // The box copies the designed lower layer into the specified one.
  const double designed = d.m_lowerBedGradation.m_d50;  // in
  // The specified layer is emptied first, so the D50 shown after the click can come from nowhere
  // but the copied design.
  d.m_specifiedLowerBedGradation = AOP::AOPGradationData();
  ASSERT_TRUE(drive.clickButton(drive.findRow(kEnableRow), 1));
  EXPECT_TRUE(d.m_useSpecifiedLowerBed);
  // Ticking the box changes the layer in use, so one computation follows at once.
  EXPECT_EQ(Computations(), 1);
  ExpectExactRows(page);
  EXPECT_EQ(page.CheckGrid().GetText(drive.findRow(kSpecifyRow), 2),
            "D50 = " + DoubleToString(designed) + " in");

  ResetCounts();
  editors.ExpectSeriesCancel();
  ASSERT_TRUE(drive.clickButton(drive.findRow(kSpecifyRow), 1));
  // The page does not tell OK from Cancel here: the computation follows the closing of the editor
  // either way.
  EXPECT_EQ(Computations(), 1) << "one computation, though the editor was cancelled: " << g_events;
  ExpectExactRows(page);

  // "Adjust": the acceptable embedment plus 0.05 in, at most 40 % of the rise.
  ResetCounts();
  // Read before the click, because the computation that follows may change the acceptable
  // embedment while the expected value rests on the old one.
  const double acceptable = d.m_acceptableEmbedment;  // ft
  ASSERT_TRUE(drive.clickButton(
      drive.findRow("  Adjust Embedment to Match Required Embedment Depth and Tailwater Streambed"),
      1));
  // The acceptable embedment is in feet and the culvert's in inches, hence the factor 12. The
  // upper limit is 0.4 x 6 x 12 = 28.8 in.
  EXPECT_NEAR(Culvert().m_embedmentDepth, std::min(acceptable * 12.0 + 0.05, 0.4 * 6.0 * 12.0),
              1e-9);
  EXPECT_EQ(Computations(), 1);
  EXPECT_EQ(drive.findRow(kInvertRow), -1) << "the bed now meets the tailwater streambed";
}

TEST_F(AlignPageTest, CulvertGridEditsComputeOnceOrNotAtAll) {
  CDlgAlign page;
  qv7test::AopPageHost host(page);
  Open(page, host);
  CSpreadSheetZOLT& culvert = page.CulvertGrid();
  SheetDriver drive(culvert);
  const int embedment = drive.findRow("Embedment Depth");
  ASSERT_NE(embedment, -1);

  // Refused (an embedment beyond the rise): the old text comes back and nothing is computed.
  const std::string old = culvert.GetText(embedment, 1);
  // 200 in is about 16.7 ft, far more than the 6 ft rise. The reply -1 refuses the edit, and the
  // log stays empty because no cycle starts.
  const SheetDriver::EditOutcome refused = drive.edit(embedment, 1, "200");
  EXPECT_EQ(refused.reply, -1);
  EXPECT_EQ(refused.text, old);
  EXPECT_EQ(g_events, "");
  EXPECT_DOUBLE_EQ(Culvert().m_embedmentDepth, 24.0);

  const SheetDriver::EditOutcome kept = drive.edit(embedment, 1, "18");
  EXPECT_EQ(kept.reply, 0);
  EXPECT_DOUBLE_EQ(Culvert().m_embedmentDepth, 18.0) << "the store's culvert itself";
  // The cycle calls Compute twice. The second call finds the computed flag set and leaves a 'C'
  // without an 'A', so it is not counted.
  EXPECT_EQ(Computations(), 1) << "the second Compute of the cycle returned at once: " << g_events;
  SheetDriver checks(page.CheckGrid());
  // The edit was made in the culvert grid, and 18 / 12 = 1.5 ft appears in the other one, so the
  // cycle rebuilt the checks as well.
  EXPECT_EQ(page.CheckGrid().GetText(checks.findRow("  Embedment Depth"), 1), "1.500");
}

TEST_F(AlignPageTest, CulvertWidthsFollowTheConvergedFlags) {
  CDlgAlign page;
  qv7test::AopPageHost host(page);
  Open(page, host);
  CSpreadSheetZOLT& grid = page.CulvertGrid();
  struct Case {
    bool converged[3];
    bool fixed;
  };
  // One unsettled flow is enough for the fixed widths, whether it is the first or the last. The
  // settled case comes last, so it also shows that a rebuild leaves the fixed widths again.
  const Case cases[] = {
      {{true, true, false}, true}, {{false, true, true}, true}, {{true, true, true}, false}};
  for (const Case& k : cases) {
    std::copy(k.converged, k.converged + 3, page.m_reachData.m_manningsNConverged);
    // Just the culvert grid is rebuilt. A full cycle would compute and overwrite the flags set
    // above.
    page.BuildCulvertGrid();
    const std::vector<int> widths = {grid.GetColumnWidth(0), grid.GetColumnWidth(1),
                                     grid.GetColumnWidth(2)};
    if (k.fixed) {
      EXPECT_EQ(widths, (std::vector<int>{275, 100, 50}));
    } else {
      EXPECT_NE(widths, (std::vector<int>{275, 100, 50}));
    }
  }
}

TEST_F(AlignPageTest, ARebuildKeepsTheScrollPosition) {
  CDlgAlign page;
  qv7test::AopPageHost host(page);
  Open(page, host);
  CSpreadSheetZOLT& grid = page.CheckGrid();
  // The grid must be able to scroll further than 60. Otherwise the position would be cut to its
  // maximum, and the comparisons below would test nothing.
  ASSERT_GT(grid.GetMaxScrollY(), 60) << "the checks are longer than the grid";
  grid.SetScrollPos(0, 60);
  SheetDriver drive(grid);
  // The handler is called directly, without the driver's click, so a change of the scroll position
  // could come just from the rebuild.
  page.OnCheckGridButton(drive.findRow(kChannelBox),
                         1);  // the box's notification: computed and rebuilt
  EXPECT_EQ(Computations(), 1);
  EXPECT_TRUE(page.m_reachData.m_lowFlowChannel);
  EXPECT_EQ(grid.GetScrollY(), 60);
  // The second rebuild runs without a computation, so both ways of refreshing are shown to keep
  // the position.
  page.RefreshChecks(true);
  EXPECT_EQ(grid.GetScrollY(), 60);
}

TEST_F(AlignPageTest, TheCulvertRowsShowTheGoverningOrTheUsersBedN) {
  CDlgAlign page;
  qv7test::AopPageHost host(page);
  Open(page, host);
  AOP::ReachData& d = page.m_reachData;
  // The n values are held by flow, with 0 for low and 1 for high. The low flow has no override and
  // shows its governing 0.0412, rounded to "0.041".
  d.m_bedManningsN[0].m_manningsN = 0.0412;
  d.m_bedManningsN[1].m_manningsN = 0.0388;
  // With the override on, the row must show 0.05 and not the 0.0388 still held as the computed
  // value.
  d.m_overrideManningsN[1] = true;
  d.m_userManningsN[1] = 0.05;
  page.BuildCulvertGrid();
  SheetDriver drive(page.CulvertGrid());
  EXPECT_EQ(page.CulvertGrid().GetText(drive.findRow("Manning's n at Low Flow (Bottom)"), 1),
            "0.041");
  EXPECT_EQ(page.CulvertGrid().GetText(drive.findRow("Manning's n at High Flow (Bottom)"), 1),
            "0.050")
      << "the user's n under its override";
}

// A bed n whose iteration did not settle has no value to show: the row says "not computed" over
// its red warning; under an override the user's n is in use and shown.
TEST_F(AlignPageTest, AnUnsettledBedNShowsNoNumberUnlessTheUsersIsUsed) {
  CDlgAlign page;
  qv7test::AopPageHost host(page);
  Open(page, host);
  AOP::ReachData& d = page.m_reachData;
  d.m_bedManningsN[0].m_manningsN = 0.0412;
  // An iteration that did not settle can leave a negative n in the record. Such values must not
  // reach the grid, so they are chosen here to be easy to spot.
  d.m_bedManningsN[1].m_manningsN = -0.158;
  d.m_bedManningsN[2].m_manningsN = -0.163;
  const bool converged[3] = {true, false, false};
  std::copy(converged, converged + 3, d.m_manningsNConverged);
  d.m_overrideManningsN[1] = false;
  // High and peak flow are both unsettled and differ in the override alone, so that switch decides
  // between the text and the number.
  d.m_overrideManningsN[2] = true;
  d.m_userManningsN[2] = 0.05;
  page.BuildCulvertGrid();
  CSpreadSheetZOLT& grid = page.CulvertGrid();
  SheetDriver drive(grid);
  const int low = drive.findRow("Manning's n at Low Flow (Bottom)");
  const int high = drive.findRow("Manning's n at High Flow (Bottom)");
  const int peak = drive.findRow("Manning's n at Peak Flow (Bottom)");
  ASSERT_GT(low, 0);
  EXPECT_EQ(grid.GetText(low, 1), "0.041");
  EXPECT_EQ(grid.GetText(high, 1), "not computed");
  // The kind of the cell is checked as well, because a float cell would still carry a number that
  // could be edited or read back.
  EXPECT_NE(grid.GetCellKind(high, 1), kCellKindFloat) << "no number cell behind the text";
  // The warning has its own row directly below the n it concerns, in one cell with a line break.
  EXPECT_EQ(grid.GetText(high + 1, 0),
            "The computations for manning's n at High Flow did not converge.\n"
            "Please select a different method or overide the computation.");
  EXPECT_EQ(grid.GetText(peak, 1), "0.050") << "the user's n is the one in use";
}

// The two "Optimize" buttons set the option and open the search window; its Esc keeps the
// page's copy, and the cycle follows.
TEST_F(AlignPageTest, TheOptimizeButtonsOpenTheSearchWithTheirOption) {
  CDlgAlign page;
  qv7test::AopPageHost host(page);
  Open(page, host);
  SheetDriver drive(page.CheckGrid());
  struct Case {
    const char* label;
    bool velocity;
  };
  const Case cases[] = {{"  Optimize Culvert Barrel Size for Velocity", true},
                        {"  Optimize Culvert Barrel Size for Shear", false}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.label);
    qv7test::ScriptedDialogs dialogs;
    // Starts with the opposite of the expected value, so the check below fails if the search
    // window does not open.
    bool option = !k.velocity;
    // The function runs while the window is open and reads the option from the window's own copy
    // of the record. The cast to a reference throws if some other dialog was opened under this id.
    dialogs.Expect(CDlgTrialLog::kTemplateId, [&](DialogDriver& d) {
      option = dynamic_cast<AOP::OptimizeDlg::CDlgOptimizeBarrel&>(d.dialog())
                   .m_reachData.m_optimizeVelocity;
      // Without this key the scripted window would have no answer; Esc closes it without accepting
      // a barrel.
      d.pressEscape();
    });
    ResetCounts();
    ASSERT_TRUE(drive.clickButton(drive.findRow(k.label), 1));
    EXPECT_EQ(option, k.velocity);
    EXPECT_EQ(page.m_reachData.m_optimizeVelocity, k.velocity);
    EXPECT_EQ(dialogs.shown(), std::vector<int>{CDlgTrialLog::kTemplateId});
    // The option has to be set before the window opens, since the search starts with it. After Esc
    // the page still runs its cycle, which adds the second computation.
    EXPECT_GE(Computations(), 2) << "the search's start and the page's cycle";
    EXPECT_TRUE(page.m_reachData.m_computed);
  }
}

TEST_F(AlignPageTest, RowHelpFromTheLabelColumnOfEitherGrid) {
  qv7test::RecordingHelp help;
  CDlgAlign page;
  qv7test::AopPageHost host(page);
  Open(page, host);
  SheetDriver checks(page.CheckGrid());
  // Two rows have a help topic and one has none, and the last click hits a row with a topic in the
  // wrong column. Two topics in the order of the clicks are what must remain.
  checks.click(checks.findRow("  Optimize Culvert Barrel Size for Velocity"), 0);
  checks.click(checks.findRow("Culvert Depths (Step 11)"), 0);
  checks.click(checks.findRow("  HW/D"), 0);  // no topic
  checks.click(checks.findRow("  Optimize Culvert Barrel Size for Velocity"),
               1);  // not the label column
  EXPECT_EQ(help.topics(), (std::vector<int>{50, 51}));
}

// ---------------------------------------------------------------- no crossing, no culvert

TEST_F(AlignPageTest, WithoutCrossingOrCulvertBothGridsStayEmpty) {
  qv7test::ScriptedDialogs dialogs;  // any dialog opened here fails the test
  // The order matters: the second pass removes the culverts from crossing 0 and leaves it so, and
  // the low-flow page further down opens on that same crossing.
  for (int variant = 0; variant < 2; ++variant) {
    SCOPED_TRACE(variant == 0 ? "no crossing" : "no culvert");
    CDlgAlign page;
    if (variant == 0)
      page.m_crossingIndex = 7;
    else
      g_crossings[0].m_culverts.clear();
    qv7test::AopPageHost host(page);
    ASSERT_TRUE(host.BeginModal());
    // Each entry point is called on the empty page in turn, because the host or the grids may call
    // them at times when there is nothing to compute or show.
    page.RunChangeCycle();
    page.RefreshChecks(false);
    EXPECT_EQ(page.CulvertGrid().GetRowCount(), 0);
    EXPECT_EQ(page.CheckGrid().GetRowCount(), 0);
    // A reply of 0 accepts the edit without doing anything; -1 would be a refusal.
    EXPECT_EQ(page.OnCulvertGridEndEdit(1, 1), 0);
    page.OnCulvertGridButton(1, 1);
    page.OnCheckGridButton(1, 1);
    EXPECT_EQ(page.OnCheckGridEndEdit(1, 1), 0);
    EXPECT_FALSE(AOP::OptimizeDlg::RunBarrelOptimizationDialog(&page.m_reachData));
    EXPECT_TRUE(dialogs.shown().empty());
  }
  // A record without a crossing and a null pointer are both turned down with false before a window
  // opens.
  AOP::ReachData none;
  EXPECT_FALSE(AOP::OptimizeDlg::RunBarrelOptimizationDialog(&none));
  EXPECT_FALSE(AOP::OptimizeDlg::RunBarrelOptimizationDialog(nullptr));

  CDlgLowFlowAlign low;
  // Set before the host opens the page, so that entering keeps this crossing.
  low.m_crossingIndex = 0;  // crossing 0 holds no low-flow data: the page creates none
  qv7test::AopPageHost lowHost(low);
  ASSERT_TRUE(lowHost.BeginModal());
  // This differs from the AOP page, which does create a missing reach record on entry; here the
  // missing data stays missing and both grids are empty.
  EXPECT_FALSE(g_crossings[0].m_output.m_lowFlowData);
  low.RunChangeCycle();
  EXPECT_EQ(low.CulvertGrid().GetRowCount(), 0);
  EXPECT_EQ(low.CheckGrid().GetRowCount(), 0);
}

// ---------------------------------------------------------------- the low-flow page

TEST_F(AlignPageTest, TheLowFlowPageRows) {
  // The crossing must be current before the page opens, because the page takes its index from it
  // on entry.
  SelectCrossing(1);
  CDlgLowFlowAlign page;
  qv7test::AopPageHost host(page);
  Open(page, host);
  CSpreadSheetZOLT& grid = page.CheckGrid();
  SheetDriver drive(grid);
  AOP::LowFlowData& d = page.m_lowFlowData;
  EXPECT_EQ(page.GetTitle(), "Align and Size Culverts");
  EXPECT_EQ(page.CulvertGrid().GetText(1, 0), "Align and Size Culvert");
  EXPECT_EQ(page.CulvertGrid().GetText(1, 1), "Results are updated immediately");
  // The short list of rows below depends on this. With a bed gradation the embedment and stability
  // rows would appear as well.
  ASSERT_LE(d.m_bedD50, 0.0) << "the stored low-flow record has no bed gradation";
  EXPECT_EQ(SheetDriver(page.CulvertGrid()).findRow("Manning's n at Low Flow (Bottom)"), -1);

  // The complete list is compared in order, 16 rows with the header, so an extra, missing or moved
  // row fails.
  EXPECT_EQ(
      Labels(grid),
      (std::vector<std::string>{
          "Parameter", "Embedment and Gradation results (optional) require entering a gradation",
          "Culvert Depths", "  Minimum Depth within Culvert under Low Flow",
          "  Create Low Flow Channel in Culvert's Embedment?",
          "    This Low Flow Channel will change the culvert geometry for all of QV-7.",
          "Low Flow Hydraulics", "Low Flow Hydraulic Thresholds NOT Met", "Thresholds at Low Flow",
          "Width of Flow that meets Thresholds at Low Flow",
          "Highest Average Velocity in Culvert at Low Flow", "Lowest Depth in Culvert at Low Flow",
          "Thresholds at High Flow", "Width of Flow that meets Thresholds at High Flow",
          "Highest Average Velocity in Culvert at High Flow",
          "Lowest Depth in Culvert at High Flow"}));
  EXPECT_EQ(grid.GetCell(drive.findRow("Culvert Depths"), 0)->GetImage(), 0);
  // From the first threshold row to the end the numbers are results, so the cells that hold them
  // must refuse typing.
  for (int r = drive.findRow("Width of Flow that meets Thresholds at Low Flow");
       r < grid.GetRowCount(); ++r)
    if (grid.GetCellKind(r, 1) == kCellKindFloat) {
      EXPECT_FALSE(grid.IsCellEditable(r, 1)) << grid.GetText(r, 0);
    }

  // The channel box: 18 rows.
  ASSERT_TRUE(
      drive.clickButton(drive.findRow("  Create Low Flow Channel in Culvert's Embedment?"), 1));
  // The 16 rows before the click grow by two for the channel.
  EXPECT_EQ(grid.GetRowCount(), 18);
  ExpectExactRows(page);

  // With a gradation, the lower layer and the specified layer: 37 rows.
  d.m_bedD50 = 0.148;
  // Set directly in the page's copy, along with the bed D50, to bring in the optional blocks
  // without a computation.
  d.m_lowerBedNeeded = true;
  d.m_useSpecifiedLowerBed = true;
  page.RefreshChecks(true);
  EXPECT_EQ(grid.GetRowCount(), 37);
  ExpectExactRows(page);
  // Row 1 held the note that a gradation is optional, and the embedment block takes its place.
  EXPECT_EQ(grid.GetText(1, 0), "Embedment Depth Check");
  EXPECT_NE(drive.findRow("  Bed is NOT Stable under Peak Flow"), -1);
  EXPECT_NE(drive.findRow(kViewRow), -1);
  EXPECT_NE(drive.findRow("Culvert Velocity Check"), -1);

  // A depth never computed shows 0, not the largest double.
  d.m_minDepthInCulvert = kLargest;
  page.RefreshChecks(true);
  EXPECT_EQ(grid.GetText(drive.findRow("  Minimum Depth within Culvert under Low Flow"), 1),
            "0.000");

  // SI: velocities in m/s, widths and depths in m.
  SetUnitSystemFlag(1);
  page.RefreshChecks(true);
  const char* const metres[] = {"Width of Flow that meets Thresholds at Low Flow",
                                "Width of Flow that meets Thresholds at High Flow",
                                "Lowest Depth in Culvert at Low Flow",
                                "Lowest Depth in Culvert at High Flow"};
  for (const char* label : metres) EXPECT_EQ(grid.GetText(drive.findRow(label), 2), "m") << label;
  for (const char* label : {"Highest Average Velocity in Culvert at Low Flow",
                            "Highest Average Velocity in Culvert at High Flow"}) {
    const int r = drive.findRow(label);
    EXPECT_EQ(grid.GetText(r, 2), "m/s") << label;
  }
  const int high = drive.findRow("Highest Average Velocity in Culvert at High Flow");
  // The record keeps ft/s in both unit systems, and the factor for metres per foot turns it into
  // m/s just for display.
  EXPECT_EQ(grid.GetText(high, 1), DoubleToStringFixed(d.GetHighestAveVelocityQh() * kMetre, 3));
  const int width = drive.findRow("Width of Flow that meets Thresholds at High Flow");
  EXPECT_EQ(grid.GetText(width, 1), DoubleToStringFixed(d.m_passableWidthQh * kMetre, 3));
}

TEST_F(AlignPageTest, TheLowFlowPageKeepsItsWidthsAndAllowsItsChannel) {
  SelectCrossing(1);
  // Gives the AOP design of the same crossing a channel. The lock works in one direction: the AOP
  // page yields to the low-flow channel, while this page stays free.
  g_crossings[1].m_output.m_reachData->m_lowFlowChannel = true;
  CDlgLowFlowAlign page;
  qv7test::AopPageHost host(page);
  Open(page, host);
  CSpreadSheetZOLT& culvert = page.CulvertGrid();
  std::vector<int> fitted;
  for (int c = 0; c < 3; ++c) fitted.push_back(culvert.GetColumnWidth(c));
  // On the AOP page these flags would bring the fixed widths 275, 100 and 50. Here the culvert
  // grid has no bed n rows, so the widths must not depend on them.
  for (bool& f : page.m_lowFlowData.m_manningsNConverged) f = false;
  page.BuildCulvertGrid();
  std::vector<int> after;
  for (int c = 0; c < 3; ++c) after.push_back(culvert.GetColumnWidth(c));
  EXPECT_EQ(after, fitted);
  EXPECT_NE(after, (std::vector<int>{275, 100, 50}));

  SheetDriver drive(page.CheckGrid());
  const int box = drive.findRow("  Create Low Flow Channel in Culvert's Embedment?");
  EXPECT_FALSE(page.CheckGrid().IsCellDisabled(box, 1));
  // The click must take effect, not just find an enabled box, so the copy is checked afterwards.
  ASSERT_TRUE(drive.clickButton(box, 1));
  EXPECT_TRUE(page.m_lowFlowData.m_lowFlowChannel);
  const int slope = drive.findRow(kSlopeRow);
  ASSERT_NE(slope, -1);
  // The side slope has the same lower limit as on the AOP page: 0.5 is accepted and stored as 1.
  EXPECT_EQ(drive.edit(slope, 1, "0.5").reply, 0);
  EXPECT_DOUBLE_EQ(page.m_lowFlowData.m_lowFlowChannelSideSlope, 1.0);
}

// ---------------------------------------------------------------- size changes

TEST_F(AlignPageTest, TheFirstSizeOnlyRecordsAndAMinimisedPageStays) {
  CDlgAlign page;
  // Both positions are taken before the host exists, since opening the page sends it its first
  // size.
  const ControlRect culvertStart = page.GetControl(AOP::kAlignCulvertGridId)->Rect();
  const ControlRect checkStart = page.GetControl(AOP::kAlignCheckGridId)->Rect();
  qv7test::AopPageHost host(page);
  ASSERT_TRUE(host.BeginModal());
  const int w = page.ClientWidth(), h = page.ClientHeight();
  // The first size serves as the base for later changes. If the grids were moved by it, they would
  // leave the layout they were designed with.
  EXPECT_EQ(page.GetControl(AOP::kAlignCulvertGridId)->Rect(), culvertStart)
      << "the first size is only recorded";
  EXPECT_EQ(page.GetControl(AOP::kAlignCheckGridId)->Rect(), checkStart);
  // A minimised window reports a size of 0 by 0, which must neither move the grids nor become the
  // new base.
  page.OnSize(SIZE_MINIMIZED, 0, 0);
  EXPECT_EQ(page.GetControl(AOP::kAlignCulvertGridId)->Rect(), culvertStart);
  // The page moves its grids by the difference from the recorded size. Had 0 by 0 been recorded,
  // the difference would be w + 30 and h + 40 instead of 30 and 40.
  page.OnSize(SIZE_RESTORED, w + 30, h + 40);
  const ControlRect culvert = page.GetControl(AOP::kAlignCulvertGridId)->Rect();
  const ControlRect check = page.GetControl(AOP::kAlignCheckGridId)->Rect();
  EXPECT_EQ(culvert.left, culvertStart.left);
  EXPECT_EQ(culvert.top, culvertStart.top);
  EXPECT_EQ(culvert.width, culvertStart.width) << "the culvert grid changes its height only";
  EXPECT_EQ(culvert.height, culvertStart.height + 40);
  EXPECT_EQ(check.left, checkStart.left);
  EXPECT_EQ(check.top, checkStart.top);
  // The extra width of 30 goes to the check grid alone, while both grids take the extra height of
  // 40; the two therefore keep their gap and stay level at the bottom.
  EXPECT_EQ(check.width, checkStart.width + 30);
  EXPECT_EQ(check.height, checkStart.height + 40);
}

}  // namespace

}  // namespace align_pages_test_file
