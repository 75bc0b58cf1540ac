// The two "Results Table" pages on hand-made results: the review grid's rows and sections,
// its SI display, the threshold grid's three shapes, the slice grid's columns, distances and
// colours, and the plot buttons that open one window per press.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "aop_page_host.h"
#include "dialogs/aop/results_pages.h"
#include "ui/grid/grid_cell.h"
#include "ui/grid/spreadsheet_driver.h"
#include "ui/plot/plot.h"
#include "ui/plot/plot_hosts.h"

namespace results_pages_test_file {

namespace {

using AOP::LowFlowResultsTableDlg::CDlgLowFlowResultsTable;
using AOP::ResultsTableDlg::CDlgResultsTable;

// The results are built by hand and marked as computed, so the expected cells follow from simple
// formulas and not from the hydraulics. The tests hand them to a page through m_givenData before
// it opens.
class ResultsPagesTest : public ::testing::Test {
 protected:
  void SetUp() override { qv7test::LoadAopPageStore(); }
  void TearDown() override { qv7test::ClearAopPageStore(); }

  // Sections U1.. and D1..; entry k of the high-flow vectors holds depth 1 + k/10 ft,
  // velocity 2 + k ft/s and shear 0.5 + k psf.
  static AOP::ReachData Reach(int up, int down, int entries) {
    // The result vectors run over the upstream sections first and then the downstream ones.
    // `entries` may be smaller than up + down, which leaves the last sections without results.
    AOP::ReachData d;
    d.SetNumUpstreamCrossSections(up);
    d.SetNumDownstreamCrossSections(down);
    for (int i = 0; i < up; ++i)
      d.m_upstreamCrossSections[static_cast<size_t>(i)].m_name = "U" + std::to_string(i + 1);
    for (int j = 0; j < down; ++j)
      d.m_downstreamCrossSections[static_cast<size_t>(j)].m_name = "D" + std::to_string(j + 1);
    for (int k = 0; k < entries; ++k) {
      // High and peak flow get the same numbers, so a section's values read alike in whichever
      // flow's block a label is found first.
      for (AOP::ReachFlowResults* r : {&d.m_highFlowReachResults, &d.m_peakFlowReachResults}) {
        r->m_depths.push_back(1.0 + 0.1 * k);
        r->m_velocities.push_back(2.0 + k);
        r->m_shears.push_back(0.5 + k);
      }
    }
    d.m_crossing = &g_crossings[0];
    // Set by hand because nothing here calls Compute. The page shows no rows for a copy that isn't
    // marked as computed.
    d.m_computed = true;
    return d;
  }
  // Gives -1 when the label is missing, which tests use to prove that a row is absent. Leading
  // spaces count, so a label must be given with its indent.
  static int Row(const CSpreadSheetZOLT& grid, const std::string& label, int from = 0) {
    return FindSheetRow(grid, label, 0, from);
  }
};

TEST_F(ResultsPagesTest, ReviewRowsFollowTheSectionsTheLowerLayerAndTheChannel) {
  struct Case {
    bool lower, channel;
    int rows;
  };
  // The counted 35 + 8 x 6 rows and one more, which the header row takes: every row is filled
  // when every section has results. 4 more for the lower layer, 2 for the channel.
  for (const Case& c : {Case{false, false, 84}, Case{true, false, 88}, Case{true, true, 90}}) {
    CDlgResultsTable page;
    page.m_givenData = true;
    page.m_reachData = Reach(3, 3, 6);
    page.m_reachData.m_lowerBedNeeded = c.lower;
    page.m_reachData.m_lowFlowChannel = c.channel;
    qv7test::AopPageHost host(page);
    ASSERT_TRUE(host.BeginModal());
    CSpreadSheetZOLT& grid = page.Grid();
    EXPECT_EQ(grid.GetRowCount(), c.rows) << c.lower << c.channel;
    // Checking the very last row shows that the count has no blank rows left over. With a lower
    // layer its depth comes last instead of the total.
    EXPECT_EQ(grid.GetText(c.rows - 1, 0), c.lower ? "  Acceptable Embedment Lower Layer Depth"
                                                   : "  Total Acceptable Embedment Depth");
    EXPECT_EQ(Row(grid, "    D50 of Lower Gradation Layer") != -1, c.lower);
    EXPECT_EQ(Row(grid, "Low Flow Channel") != -1, c.channel);
    // Exactly one of the two headings may appear. "No Low Flow Channel" contains the other label,
    // so the lookup has to match a label from its start and not somewhere inside it.
    EXPECT_EQ(Row(grid, "No Low Flow Channel") != -1, !c.channel);
  }
}

TEST_F(ResultsPagesTest, DownstreamSectionsReadTheEntriesAfterTheUpstreamOnes) {
  CDlgResultsTable page;
  page.m_givenData = true;
  page.m_reachData = Reach(3, 3, 4);  // results for the three upstream sections and D1 only
  qv7test::AopPageHost host(page);
  ASSERT_TRUE(host.BeginModal());
  CSpreadSheetZOLT& grid = page.Grid();
  // Three upstream sections use entries 0 to 2, so D1 reads entry 3: depth 1.0 + 0.3, velocity 2 +
  // 3 and shear 0.5 + 3. Starting the downstream sections at entry 0 again would show 1.00 here.
  const int d1 = Row(grid, "    D1");
  ASSERT_GT(d1, 0);
  EXPECT_EQ(grid.GetText(d1 + 1, 0), "  Normal Depth");
  EXPECT_EQ(grid.GetText(d1 + 1, 1), "1.30");  // entry 3
  EXPECT_EQ(grid.GetText(d1 + 2, 1), "5.00");
  EXPECT_EQ(grid.GetText(d1 + 3, 1), "3.50");
  EXPECT_EQ(grid.GetText(d1 + 3, 2), "psf");
  // D2 and D3 have no entries: their sub-headings follow each other.
  EXPECT_EQ(grid.GetText(d1 + 4, 0), "    D2");
  EXPECT_EQ(grid.GetText(d1 + 5, 0), "    D3");
  EXPECT_EQ(grid.GetText(d1 + 6, 0), "Shear Calculations under High Flow");
  // Six missing rows in each flow's block stay blank at the end.
  EXPECT_EQ(grid.GetRowCount(), 84);
  // D2 and D3 lack three value rows each, in two flow blocks, which makes 12. The row count isn't
  // reduced for them, so rows 72 to 83 are blank and the last filled row is 71.
  for (int r = 84 - 12; r < 84; ++r) EXPECT_EQ(grid.GetText(r, 0), "") << r;
  EXPECT_EQ(grid.GetText(84 - 13, 0), "  Total Acceptable Embedment Depth");
  EXPECT_TRUE(grid.IsCellReadOnly(d1 + 1, 1));
}

// Sections that all carry the channel's default name (as a stored reach's do) are told apart by
// their stations, as the report heads them; a name of the section's own stays.
TEST_F(ResultsPagesTest, EachSectionIsNamedByItsOwnNameOrItsStation) {
  AOP::ReachData d = Reach(2, 2, 4);
  // The default name is taken from a fresh channel instead of being spelled out, so the test still
  // holds if that default changes.
  const std::string standard = ChannelCalcs::EChannelCalcs().m_name;
  d.m_upstreamCrossSections[0].m_name = standard;
  d.m_upstreamCrossSections[1].m_name = "Riffle";
  // A name made only of blanks counts as no name, and the station is used in its place.
  d.m_downstreamCrossSections[0].m_name = "   ";
  d.m_downstreamCrossSections[1].m_name = standard;
  d.m_upstreamStations = {567.0, 472.0};   // ft
  d.m_downstreamStations = {120.5, 10.0};  // ft
  const struct {
    int si;
    bool upstream;
    int i;
    const char* caption;
  } cases[] = {
      {0, true, 0, "Cross Section at Station 567.00 ft"},
      {0, true, 1, "Riffle"},
      {0, false, 0, "Cross Section at Station 120.50 ft"},
      {0, false, 1, "Cross Section at Station 10.00 ft"},
      {1, true, 0, "Cross Section at Station 172.82 m"},  // 567 x 0.3048
      {1, false, 1, "Cross Section at Station 3.05 m"},
  };
  // The captions are built for the unit system set at the time of the call, so the same section
  // gives 567.00 ft and then 172.82 m.
  for (const auto& c : cases) {
    SetUnitSystemFlag(c.si);
    EXPECT_EQ(AOP::ResultsTableDlg::ReachSectionCaption(d, c.upstream, c.i), c.caption)
        << c.si << c.upstream << c.i;
  }
  // A name two sections share names neither.
  d.m_upstreamCrossSections[0].m_name = "Pool";
  d.m_downstreamCrossSections[1].m_name = "Pool";
  SetUnitSystemFlag(0);
  EXPECT_EQ(AOP::ResultsTableDlg::ReachSectionCaption(d, true, 0),
            "Cross Section at Station 567.00 ft");
  // The page's sub-headings are these captions.
  CDlgResultsTable page;
  page.m_givenData = true;
  page.m_reachData = d;
  qv7test::AopPageHost host(page);
  ASSERT_TRUE(host.BeginModal());
  // The page indents section captions by four spaces, which ReachSectionCaption itself doesn't
  // add.
  EXPECT_GT(Row(page.Grid(), "    Riffle"), 0);
  EXPECT_GT(Row(page.Grid(), "    Cross Section at Station 120.50 ft"), 0);
  EXPECT_EQ(Row(page.Grid(), "    " + standard), -1);
}

TEST_F(ResultsPagesTest, ReviewValuesInBothUnitSystems) {
  struct Case {
    int si;
    std::string shear, shearUnit, d50, d50Unit, depth, depthUnit;
  };
  // 1 psf = 47.88 Pa; D50 (4 in + 8 in) / 2 = 6 in = 0.5 ft = 152.4 mm; 1.1 ft = 0.33528 m.
  for (const Case& c : {Case{0, "1.00", "psf", "0.500", "ft", "1.10", "ft"},
                        Case{1, "47.88", "Pa", "152.400", "mm", "0.34", "m"}}) {
    SetUnitSystemFlag(c.si);
    CDlgResultsTable page;
    page.m_givenData = true;
    // One section on either side with two entries: U1 reads entry 0 and D1 entry 1, whose depth is
    // 1.1 ft.
    page.m_reachData = Reach(1, 1, 2);
    page.m_reachData.m_maxShearAppliedQh = 1.0;  // psf
    page.m_reachData.SetNumReachGradations(2);
    // The gradations' sizes are in inches while the row shows feet or millimetres, so the average
    // of 6 in has to be converted on its way to the grid.
    page.m_reachData.m_reachGradations[0].m_d50 = 4.0;  // in
    page.m_reachData.m_reachGradations[1].m_d50 = 8.0;
    // The largest double stands for a minimum that was never lowered. The grid has to show 0.00
    // for it and not the huge number.
    page.m_reachData.m_minDepthInCulvert = std::numeric_limits<double>::max();  // never found
    qv7test::AopPageHost host(page);
    ASSERT_TRUE(host.BeginModal());
    CSpreadSheetZOLT& grid = page.Grid();
    const int shear = Row(grid, "    Maximum Shear for Applied to the Culvert Bed under High Flow");
    EXPECT_EQ(grid.GetText(shear, 1), c.shear);
    EXPECT_EQ(grid.GetText(shear, 2), c.shearUnit);
    const int d50 = Row(grid, "    D50 of Upper Gradation Layer");
    EXPECT_EQ(grid.GetText(d50, 1), c.d50) << "the reach average, computed before the row";
    EXPECT_EQ(grid.GetText(d50, 2), c.d50Unit);
    const int depth = Row(grid, "    D1") + 1;  // entry 1
    EXPECT_EQ(grid.GetText(depth, 1), c.depth);
    EXPECT_EQ(grid.GetText(depth, 2), c.depthUnit);
    EXPECT_EQ(grid.GetText(Row(grid, "  Minimum Depth within Culvert under Low Flow"), 1), "0.00");
    // The slope is a ratio, so changing the unit system alters only its unit text.
    EXPECT_EQ(grid.GetText(Row(grid, "  Energy Slope"), 2), c.si ? "m/m" : "ft/ft");
  }
}

TEST_F(ResultsPagesTest, AnUncomputedCopyAndACrossingWithoutCulvert) {
  {
    CDlgResultsTable page;
    page.m_givenData = true;
    page.m_reachData = Reach(3, 3, 6);
    // The data are otherwise complete; clearing this one flag is enough to leave the grid empty.
    page.m_reachData.m_computed = false;
    qv7test::AopPageHost host(page);
    ASSERT_TRUE(host.BeginModal());
    EXPECT_EQ(page.Grid().GetRowCount(), 0);
  }
  g_crossings[0].m_culverts.clear();
  CDlgResultsTable page;
  page.m_givenData = true;
  page.m_reachData = Reach(3, 3, 6);
  qv7test::AopPageHost host(page);
  ASSERT_TRUE(host.BeginModal());
  const int actual = Row(page.Grid(), "  Actual Embedment Depth");
  // The row stays even though there is no culvert to read an embedment from, and only its value is
  // blank.
  ASSERT_GT(actual, 0);
  EXPECT_EQ(page.Grid().GetText(actual, 1), "");
}

// ---------------------------------------------------------------- low flow

class LowFlowResultsTest : public ResultsPagesTest {
 protected:
  // 40 slices of 0.5 ft at both flows; slice k (0-based) is in state k % 4.
  static AOP::LowFlowData LowFlow(double bedD50, bool lower) {
    AOP::LowFlowData d;
    d.m_numSlices = 40;
    // The widths differ on purpose, 0.5 ft at low flow and 0.25 ft at high flow, so a distance row
    // that used the other flow's width would be noticed.
    d.m_sliceWidthQl = 0.5;
    d.m_sliceWidthQh = 0.25;
    // The vectors hold 20 entries for 40 slices, because results are kept for half of the span
    // only.
    for (int k = 0; k < 20; ++k) {
      d.m_sliceVelocityQl.push_back(1.0 + 0.01 * k);
      d.m_sliceDepthQl.push_back(0.2 + 0.01 * k);
      // The state codes repeat as 0, 1, 2, 3, so the first four slices already show each state
      // once.
      d.m_sliceStatesQl.push_back(k % 4);
      d.m_sliceVelocityQh.push_back(3.0);
      d.m_sliceDepthQh.push_back(0.5);
      d.m_sliceStatesQh.push_back(AOP::kSliceThresholdMet);
    }
    d.m_bedD50 = bedD50;
    d.m_lowerBedNeeded = lower;
    d.m_selectedCurveQl = 3;
    d.m_crossing = &g_crossings[1];
    d.m_computed = true;
    return d;
  }
  void Open(CDlgLowFlowResultsTable& page, qv7test::AopPageHost& host) {
    ASSERT_TRUE(host.BeginModal());
    // Opening the page isn't enough to test its contents: the grids are laid out and filled by
    // this first refresh, which stands in for the page being shown.
    page.RefreshPage(true);
  }
};

TEST_F(LowFlowResultsTest, ThresholdGridShapes) {
  struct Case {
    double d50;
    bool lower;
    int rows;
    int noShear;  // "  No shear was computed" sub-headings
  };
  // A bed D50 of 0 gives 27 rows and two "no shear" sub-headings, and the lower layer then makes
  // no difference. With a D50 there are 37 rows, and the lower layer adds two.
  for (const Case& c : {Case{0.0, false, 27, 2}, Case{0.0, true, 27, 2}, Case{2.0, false, 37, 0},
                        Case{2.0, true, 39, 0}}) {
    CDlgLowFlowResultsTable page;
    page.m_givenData = true;
    page.m_lowFlowData = LowFlow(c.d50, c.lower);
    qv7test::AopPageHost host(page);
    Open(page, host);
    CSpreadSheetZOLT& grid = page.ThresholdGrid();
    EXPECT_EQ(grid.GetRowCount(), c.rows) << c.d50 << c.lower;
    EXPECT_EQ(grid.GetColumnCount(), 4);
    int noShear = 0;
    for (int r = 0; r < grid.GetRowCount(); ++r)
      noShear += grid.GetText(r, 0) == "  No shear was computed";
    EXPECT_EQ(noShear, c.noShear);
    EXPECT_EQ(grid.GetText(grid.GetRowCount() - 1, 0), "  Min Threshold Depth");
    // The stored curve value isn't the number in the text: a stored 3 reads as "Curve 1".
    EXPECT_EQ(grid.GetText(Row(grid, "    Selected Velocity Adjustment Curve"), 1),
              "Curve 1: Culvert Embedment is greater than 20%");
    // The verdict for low flow is a value in column 1. Slices in states 1 to 3 are enough to make
    // it "NOT Met", although slice 0 passes.
    EXPECT_EQ(grid.GetText(Row(grid, "    Threshold at Low Flows"), 1), "Threshold is NOT Met");
    // This text is searched in column 0, with its indent, so it finds a row of its own and not the
    // low flow verdict checked above.
    const int both = Row(grid, "    Threshold is NOT Met");
    ASSERT_GT(both, 0);
    EXPECT_EQ(grid.GetCell(both, 0)->GetBackColor(), RgbColor(200, 5, 5));
  }
}

TEST_F(LowFlowResultsTest, SliceGridColumnsDistancesAndColours) {
  CDlgLowFlowResultsTable page;
  page.m_givenData = true;
  page.m_lowFlowData = LowFlow(0.0, false);
  qv7test::AopPageHost host(page);
  Open(page, host);
  CSpreadSheetZOLT& grid = page.SliceGrid();
  ASSERT_EQ(grid.GetRowCount(), 11);
  // Column 0 holds the labels, so slice k is in column k + 1 and the last slice, 19, is in column
  // 20.
  ASSERT_EQ(grid.GetColumnCount(), 21);  // 40 / 2 slices and the labels
  EXPECT_EQ(grid.GetText(0, 0), "Parameter (units)");
  EXPECT_EQ(grid.GetText(0, 20), "Value");
  EXPECT_EQ(grid.GetText(1, 0), "Low Flow Results");
  EXPECT_EQ(grid.GetCell(1, 5)->GetBackColor(), RgbColor(172, 185, 202));
  EXPECT_EQ(grid.GetText(2, 0), "  Distance from wall (ft)");
  EXPECT_EQ(grid.GetText(2, 1), "0.00 - 0.50");
  // Slice 19 covers 19 x 0.5 = 9.5 ft to 10 ft from the wall. At high flow the same column covers
  // 4.75 to 5 ft.
  EXPECT_EQ(grid.GetText(2, 20), "9.50 - 10.00");
  EXPECT_EQ(grid.GetText(7, 20), "4.75 - 5.00") << "the high flow's own width";
  EXPECT_EQ(grid.GetText(3, 1), "1.00");
  // Column 3 is slice 2, with a depth of 0.2 + 0.02 ft.
  EXPECT_EQ(grid.GetText(4, 3), "0.22");
  // States by slice: 0 met, 1 too fast, 2 too shallow, 3 both.
  const ColorRef red = RgbColor(254, 210, 210), green = RgbColor(198, 224, 180);
  const struct {
    int column;
    ColorRef velocity, depth;
    std::string text;
  } states[] = {{1, green, green, "Threshod Met"},
                {2, red, green, "Too Fast"},
                {3, green, red, "Too Shallow"},
                {4, red, red, "Too Fast & Shallow"}};
  // Velocity is in row 3, depth in row 4 and the verdict in row 5. Only the failing quantity turns
  // red: "Too Fast" marks the velocity and leaves the depth green, and state 3 marks both.
  for (const auto& s : states) {
    EXPECT_EQ(grid.GetCell(3, s.column)->GetBackColor(), s.velocity) << s.column;
    EXPECT_EQ(grid.GetCell(4, s.column)->GetBackColor(), s.depth) << s.column;
    EXPECT_EQ(grid.GetText(5, s.column), s.text);
    // The verdict is compared letter by letter with the table's text, and this same literal picks
    // the expected colour, so the two have to be changed together.
    const bool met = s.text == "Threshod Met";
    EXPECT_EQ(grid.GetCell(5, s.column)->GetBackColor(),
              met ? RgbColor(169, 220, 146) : RgbColor(200, 5, 5));
    if (!met) {
      EXPECT_EQ(grid.GetCell(5, s.column)->GetTextColor(), RgbColor(255, 255, 255));
    }
  }
  // In SI the distances are in metres: 0.5 ft = 0.1524 m.
  SetUnitSystemFlag(1);
  // The flag alone changes nothing on screen; the grid has to be refreshed. `grid` still refers to
  // the same object afterwards.
  page.RefreshPage(false);
  EXPECT_EQ(grid.GetText(2, 0), "  Distance from wall (m)");
  // Column 2 is slice 1, from 0.5 to 1.0 ft, which is 0.1524 to 0.3048 m before rounding.
  EXPECT_EQ(grid.GetText(2, 2), "0.15 - 0.30");
  EXPECT_EQ(grid.GetText(3, 1), "0.30");  // 1 ft/s
}

TEST_F(LowFlowResultsTest, FirstShowLaysTheGridsOutAndTheButtonsAppear) {
  using P = CDlgLowFlowResultsTable;
  CDlgLowFlowResultsTable page;
  qv7test::AopPageHost host(page);
  ASSERT_TRUE(host.BeginModal());
  EXPECT_FALSE(page.GetControl(P::kHighFlowDepthId)->IsVisible());
  // Measured after opening but before the first refresh, as the starting point for the change in
  // height checked below.
  const ControlRect upper = page.GetControl(P::kThresholdGridId)->Rect();
  SelectCrossing(0);  // the crossing without low-flow data: empty grids, no buttons
  page.RefreshPage(true);
  EXPECT_EQ(page.ThresholdGrid().GetRowCount(), 0);
  EXPECT_FALSE(page.GetControl(P::kHighFlowDepthId)->IsVisible());
  const ControlRect shrunk = page.GetControl(P::kThresholdGridId)->Rect();
  // The first refresh takes 81 px off the upper grid's height, and the lower grid is placed 10 px
  // beneath it with a fixed height of 228. This happens even though the grids have no rows.
  EXPECT_EQ(shrunk.height, upper.height - 81);
  EXPECT_EQ(shrunk.width, upper.width);
  const ControlRect slices = page.GetControl(P::kSliceGridId)->Rect();
  EXPECT_EQ(slices.top, shrunk.Bottom() + 10);
  EXPECT_EQ(slices.height, 228);

  CDlgLowFlowResultsTable second;
  // Set before the host opens the page, so that it starts on the crossing that has low flow data.
  second.m_crossingIndex = 1;
  qv7test::AopPageHost host2(second);
  ASSERT_TRUE(host2.BeginModal());
  // The stored record needs results before the refresh: without them there would be nothing to
  // fill the grids or to bring up the plot buttons.
  ASSERT_TRUE(g_crossings[1].m_output.m_lowFlowData->Compute());
  second.RefreshPage(true);
  EXPECT_GT(second.ThresholdGrid().GetRowCount(), 0);
  for (int id :
       {P::kLowFlowVelocityId, P::kLowFlowDepthId, P::kHighFlowVelocityId, P::kHighFlowDepthId})
    EXPECT_TRUE(second.GetControl(id)->IsVisible()) << id;
  // A wider and taller page: the upper grid stretches, the lower one follows it, as wide.
  second.ResizeGrids(40, 30);
  const ControlRect u = second.GetControl(P::kThresholdGridId)->Rect();
  const ControlRect l = second.GetControl(P::kSliceGridId)->Rect();
  EXPECT_EQ(l.top, u.Bottom() + 7);
  EXPECT_EQ(l.width, u.width);
  EXPECT_EQ(l.height, 228);
}

// Plot windows as a test factory makes them: no toolkit, the rectangle and title recorded.
class RecordingHost : public PlotHostWindow {
 public:
  RecordingHost() : PlotHostWindow(true) {}
  bool Make(int kind, const std::string& title, int plotId) {
    return CreateChart(kind, plotId, title, 500, 500);
  }
  void ShowWindow() override {}
  void HideWindow() override {}
  // OnHostClosing has to run while the object still exists, and the object then deletes itself. It
  // must therefore come from `new`, and no caller may use the pointer after this call.
  void CloseWindow() override {
    OnHostClosing();
    delete this;
  }
  void BringWindowToTop() override {}
  bool IsWindowVisible() const override { return true; }
};

// Installed as the plot host factory, it notes the arguments of each request, so a test can check
// which window was asked for and where.
class RecordingFactory : public PlotHostFactory {
 public:
  PlotHostWindow* CreateHost(int kind, const std::string& title, int plotId, const ChartRect* rect,
                             bool topLevel) override {
    // The request is recorded before the chart is made, so an attempt that fails is counted too. A
    // missing rectangle is stored as a default one instead of being dereferenced.
    made.push_back({kind, title, rect ? *rect : ChartRect{}, topLevel});
    auto* host = new RecordingHost;
    // A host that could not make its chart is deleted here and reported as null; one that
    // succeeded stays alive until its CloseWindow.
    if (host->Make(kind, title, plotId)) return host;
    delete host;
    return nullptr;
  }
  struct Made {
    int kind;
    std::string title;
    ChartRect rect;
    bool topLevel;
  };
  std::vector<Made> made;
};

TEST_F(LowFlowResultsTest, EachPressOpensOneMoreTopLevelPlotAtThePageCorner) {
  RecordingFactory factory;
  // The factory is a local object, and the global setting keeps only its address, so it has to be
  // taken out again before the test ends.
  SetPlotHostFactory(&factory);
  ResetPlotHosts();
  CDlgLowFlowResultsTable page;
  page.m_givenData = true;
  page.m_lowFlowData = LowFlow(0.0, false);
  qv7test::AopPageHost host(page);
  Open(page, host);
  // The plots are expected with their top left corner at this origin, which is why the rectangles
  // below start at 120 and 80.
  page.SetWindowOrigin(120, 80);
  EXPECT_TRUE(page.UserClick(CDlgLowFlowResultsTable::kHighFlowDepthId));
  // The second press of the same button must open a new window instead of raising the first one.
  EXPECT_TRUE(page.UserClick(CDlgLowFlowResultsTable::kHighFlowDepthId));
  EXPECT_TRUE(page.UserClick(CDlgLowFlowResultsTable::kLowFlowVelocityId));
  ASSERT_EQ(factory.made.size(), 3u);
  EXPECT_EQ(g_plotHosts.topLevel.size(), 3u);
  EXPECT_TRUE(g_plotHosts.mdiChildren.empty());
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(factory.made[i].title, "Low Flow Hydraulics Depth Plot at High Flow");
    EXPECT_EQ(factory.made[i].kind, 304);
    EXPECT_TRUE(factory.made[i].topLevel);
    const ChartRect& r = factory.made[i].rect;
    EXPECT_EQ(r.left, 120);
    EXPECT_EQ(r.top, 80);
    EXPECT_EQ(r.right - r.left, 500);
    EXPECT_EQ(r.bottom - r.top, 500);
  }
  EXPECT_EQ(factory.made[2].title, "Low Flow Hydraulics Velocity Plot at Low Flow");
  // Two plots of the same kind and title still need their own ids to be told apart.
  EXPECT_NE(g_plotHosts.topLevel[0]->PlotId(), g_plotHosts.topLevel[1]->PlotId());
  // The list is copied before the loop, because closing a host may change the global list while it
  // is being walked. The plot list is copied below for the same reason.
  const std::vector<PlotHostWindow*> hosts = g_plotHosts.topLevel;
  for (PlotHostWindow* h : hosts) h->CloseWindow();
  for (EPlot* p : std::vector<EPlot*>(g_plotList)) delete p;
  // Cleanup goes from hosts to plots to the factory and the global state, so nothing left behind
  // points to the local factory or to a deleted window in the next test.
  SetPlotHostFactory(nullptr);
  ResetPlotHosts();
  ResetPlotState();
}

}  // namespace

}  // namespace results_pages_test_file
