// Plot builders against hand-filled results: the engine steps are a test double.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "foundation/settings/analysis_options.h"
#include "foundation/settings/command_line_options.h"
#include "project/project_store.h"
#include "report_fixture.h"
#include "reports/crossing_analysis.h"
#include "reports/crossing_plots.h"
#include "ui/plot/plot.h"
#include "ui/plot/plot_properties.h"

namespace crossing_plots_test_file {

using namespace PlotProp;
using reporttest::MakeCrossing;

namespace {

// Lengths, elevations and velocities convert by this factor and flows by its cube, so 1 cfs is
// 0.3048^3 = 0.0283 m3/s. The SI tests below rely on both.
constexpr double kFtToM = 0.3048;

// Fills what the profile computation would leave for the plotted flow.
class FakeAnalysis : public CrossingAnalysis {
 public:
  // The default count of 0 lets the builder go on. A nonzero count makes it stop before the
  // analysis, which InputErrorsDrawNothing checks through the other counters.
  int ValidateCrossingData(ECrossing&, bool, bool) override {
    ++validations;
    return problems;
  }
  // Leaves the crossing untouched, so the results that SetUp or a test filled in by hand are still
  // there when the builder reads them.
  void AnalyzeCrossing(ECrossing&, bool aop) override {
    ++analyses;
    aopFlag = aop;
  }
  // Profile points go into the crossing's output, jump and vena contracta points onto the culvert.
  // They are overwritten on each call, so a test must change the fake's lists before it builds,
  // not the crossing's.
  void ComputeWaterSurfaceProfile(EQV7CulvertCalcs& culvert, int f, int, ECrossing& x) override {
    ++profiles;
    flow = f;
    x.m_output.m_profilePlotDistances = profileX;
    x.m_output.m_profilePlotElevations = profileY;
    culvert.m_jumpPlotStations = jumpX;
    culvert.m_jumpPlotElevations = jumpY;
    culvert.m_contractionPlotStations = venaX;
    culvert.m_contractionPlotElevations = venaY;
  }
  // flow starts at -2, which is neither a row nor the -1 that means no flow index, so a profile
  // step that was not reached can be told from one that got a bad index.
  int problems = 0, validations = 0, analyses = 0, profiles = 0, flow = -2;
  // Starts true so that the EXPECT_FALSE in the straight culvert test proves the builder called
  // AnalyzeCrossing and passed false.
  bool aopFlag = true;
  std::vector<double> profileX{0, 50, 100}, profileY{103, 102, 101};
  // Empty by default: a plain build has neither a hydraulic jump nor a vena contracta, and a test
  // that wants one fills both the X and the Y list.
  std::vector<double> jumpX, jumpY, venaX, venaY;
};

// Holds the outcome of one build. names, xs and ys run parallel, one entry per returned series.
// The struct owns the plot, and chart is taken from it, so chart may be used only while this
// Profile lives.
struct Profile {
  std::vector<std::string> names;
  std::vector<std::vector<double>> xs, ys;
  std::unique_ptr<EPlot> plot;
  ChartModel* chart = nullptr;

  int Index(const std::string& name) const {
    for (size_t i = 0; i < names.size(); ++i)
      if (names[i] == name) return static_cast<int>(i);
    return -1;
  }
  // Points of a returned series as (x, y) pairs.
  std::vector<std::pair<double, double>> Points(const std::string& name) const {
    // An unknown name gives an empty list, just like a series that was returned without points. A
    // test that needs the series to exist must also check Index or Subset.
    std::vector<std::pair<double, double>> p;
    int i = Index(name);
    if (i < 0) return p;
    for (size_t k = 0; k < xs[i].size(); ++k) p.emplace_back(xs[i][k], ys[i][k]);
    return p;
  }
  // Searches the chart's labels, not the returned names, and the two numberings can differ. An
  // empty Embedment keeps name 8 but gets no chart subset, so a band returned as name 9 is drawn
  // as subset 8.
  int Subset(const std::string& label) const {
    const auto& labels = chart->StringArray(kSubsetLabels);
    for (size_t i = 0; i < labels.size(); ++i)
      if (labels[i] == label) return static_cast<int>(i);
    return -1;
  }
  // Subsets share one point count, and the shorter ones are filled up with no-data values. A point
  // counts only when both its x and its y hold data.
  int DrawnPoints(int subset) const {
    int n = 0;
    for (int p = 0; p < chart->GetInt(kPointCount); ++p)
      n += !chart->IsNoData(chart->XValue(subset, p)) && !chart->IsNoData(chart->YValue(subset, p));
    return n;
  }
};

// Runs the builders on one 100 ft culvert whose results are typed in by hand, with the fake in
// place of the engine. Tests change x or the fake first, then call Build, and compare the returned
// series or the chart with values worked out from the geometry.
class CrossingPlotsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetAnalysisOptions();
    ResetPlotState();
    ResetProjectStore();
    // Tests assign this global directly, so it is put back both here and in TearDown; otherwise
    // one test's setting would reach the next.
    g_optNoTailwater = false;
    // Installs the address of a fixture member. TearDown must uninstall it, because the fixture is
    // destroyed after each test and the installed pointer would dangle.
    SetCrossingAnalysis(&fake);
    // Three flows, one culvert. 12.34 shows the rounding in the titles, which print one decimal
    // for cfs and two for SI units.
    x = MakeCrossing({12.34, 50, 100}, 1);
    EQV7CulvertCalcs& c = x.m_culverts[0];
    c.m_rise = 4.0;
    c.m_span = 4.0;
    c.m_siteData.m_siteDataOption = 2;
    c.m_siteData.m_inletStation = 0;
    c.m_siteData.m_outletStation = 100;
    // Lies midway between the first two stations of the irregular roadway test, 0 and 50, so the
    // road elevation there has to be interpolated.
    c.m_roadwayStation = 25;
    auto& o = x.m_output;
    // With a rise of 4 the crowns are at 104 (inlet) and 103 (outlet), both below the crest at
    // 110, so the embankment has a real slope on each side.
    o.m_inletInvertElev[0] = 100;
    o.m_outletInvertElev[0] = 99;
    x.m_roadway.m_roadwayType = 1;
    // Centred in the 100 ft between the barrel ends, a 40 ft top leaves (100 - 40) / 2 = 30 ft for
    // each slope, which puts the crest edges at stations 30 and 70.
    x.m_roadway.m_topWidth = 40;
    x.m_roadway.m_crestElevation = 110;
    x.m_tailwaterChannel.m_invertElevation = 98;
    // One row per flow. Tailwater 105 and headwater 106 lie between the crowns and the crest, so
    // by default both water lines end partway up an embankment slope.
    for (int f = 0; f < 3; ++f) {
      o.m_TDCO[f][0] = 1.5;
      o.m_TDNO[f][0] = 2.0;
      o.m_TWELEV[f] = 105;
      o.m_headwaterElev[f] = 106;
      // Differs from each crossing flow, so a subtitle that showed the crossing's discharge
      // instead of the culvert's would fail.
      o.m_QP[f][0] = 12;
      o.m_flowTypeTextTable[f][0] = "1-S2n";
    }
  }
  void TearDown() override {
    // Comes first so that nothing later in the teardown can still reach the fake.
    SetCrossingAnalysis(nullptr);
    g_optNoTailwater = false;
    ResetAnalysisOptions();
    ResetPlotState();
    ResetCharts();
    ResetProjectStore();
  }

  // checks: the caller's own input switches; none, the installed ones.
  Profile Build(int flowIndex = 1, const InputCheckSwitches* checks = nullptr) {
    Profile r;
    // The null data and plot arguments make the builder create its own plot, which m_createdPlot
    // confirms further down.
    ECrossingPlots b(&x, 0, nullptr, nullptr);
    if (checks) b.m_checks = *checks;
    // A negative index leaves the switch off, and the builder then chooses the flow itself. Tests
    // of the design flow pass -1 for this reason.
    b.m_useFlowIndex = flowIndex >= 0;
    b.m_flowIndex = flowIndex;
    b.BuildProfilePlot(r.names, r.xs, r.ys);
    // The builder hands over a raw pointer, so the Profile takes ownership here. When the input is
    // refused the pointer is null, and chart stays null too.
    r.plot.reset(b.m_plot);
    r.chart = r.plot ? r.plot->Chart() : nullptr;
    if (r.plot) {
      EXPECT_TRUE(b.m_createdPlot);
    }
    return r;
  }

  // One fake serves all builds of a test: its counters add up across them and its lists keep what
  // was last set.
  FakeAnalysis fake;
  ECrossing x{false};
};

void ExpectPoints(const std::vector<std::pair<double, double>>& got,
                  const std::vector<std::pair<double, double>>& want, const char* what) {
  // A failed ASSERT leaves only this helper, not the calling test. It has to come before the loop,
  // which would otherwise index past the end of a shorter list.
  ASSERT_EQ(got.size(), want.size()) << what;
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_NEAR(got[i].first, want[i].first, 1e-9) << what << " point " << i;
    EXPECT_NEAR(got[i].second, want[i].second, 1e-9) << what << " point " << i;
  }
}

// Fixes the order that the other tests index by number: subset 2 is Critical, 3 Normal, 5
// Tailwater, 7 Streambed. Embedment is returned by name even without points, but the chart then
// has only subsets 0 to 7.
TEST_F(CrossingPlotsTest, StraightCulvertReturnsTheFixedSeriesInOrder) {
  Profile r = Build();
  ASSERT_NE(r.chart, nullptr);
  EXPECT_EQ(r.names,
            (std::vector<std::string>{"Barrel", "Embankment", "Critical", "Normal", "Profile",
                                      "Tailwater", "Headwater", "Streambed", "Embedment"}));
  EXPECT_TRUE(r.Points("Embedment").empty());
  EXPECT_EQ(r.chart->GetInt(kSubsetCount), 8);
  EXPECT_EQ(r.chart->GetInt(kPointCount), 6);
  EXPECT_EQ(fake.validations, 1);
  EXPECT_EQ(fake.analyses, 1);
  EXPECT_FALSE(fake.aopFlag);
  EXPECT_EQ(fake.flow, 1);
  EXPECT_EQ(r.plot->m_menuId, kMenuPlotCulvert);
  EXPECT_TRUE(r.plot->m_menuEnabled);
  // Colours and codes of the fixed series.
  EXPECT_EQ(r.chart->IntArray(kSubsetColors)[2], 0x0000FF);
  EXPECT_EQ(r.chart->IntArray(kSubsetStyle)[0], kStyleLineMarkers);
  EXPECT_EQ(r.chart->IntArray(kSubsetStyle)[2], kStyleLine);
  // The legend would list subsets 2 to 7.
  EXPECT_EQ(r.plot->m_legend.m_subsetFlags, (std::vector<unsigned char>{0, 0, 1, 1, 1, 1, 1, 1}));
  EXPECT_FALSE(r.chart->HasInt(kAbsoluteXLabels));
}

TEST_F(CrossingPlotsTest, PointsFollowTheSiteGeometry) {
  x.m_culverts[0].m_embedmentDepth = 6.0;  // inches
  Profile r = Build();
  // E is the 6 inch embedment in feet, R the rise, C the crest and a the 30 ft run of each slope.
  const double E = 0.5, zi = 100, zo = 99, R = 4, C = 110, a = (100.0 - 40.0) / 2.0;
  // The inverts mark the top of the embedment, so the barrel's floor lies E lower: 99.5 at the
  // inlet, with its crown at 103.5. The first point is repeated at the end to close the outline.
  ExpectPoints(r.Points("Barrel"),
               {{0, zi - E}, {0, zi + R - E}, {100, zo + R - E}, {100, zo - E}, {0, zi - E}},
               "barrel");
  ExpectPoints(r.Points("Embankment"), {{0, zi + R - E}, {a, C}, {100 - a, C}, {100, zo + R - E}},
               "embankment");
  // Depths are measured from the inverts, not from the buried barrel floor, so critical depth 1.5
  // gives 101.5 at the inlet and 100.5 at the outlet.
  ExpectPoints(r.Points("Critical"), {{0, zi + 1.5}, {100, zo + 1.5}}, "critical");
  ExpectPoints(r.Points("Normal"), {{0, zi + 2.0}, {100, zo + 2.0}}, "normal");
  ExpectPoints(r.Points("Profile"), {{0, 103}, {50, 102}, {100, 101}}, "profile");
  const double TW = 105, xe = 100 - a * (TW - zo - R) / (C - zo - R);
  ExpectPoints(r.Points("Tailwater"), {{125, TW}, {xe, TW}}, "tailwater");
  // The water's edge climbs the slope in proportion to its height. Headwater 106 is 2.5 ft above
  // the 103.5 crown on a slope 6.5 ft high, so the edge is at 30 x 2.5 / 6.5 = 11.54.
  const double HW = 106, crown = zi + R - E, xh = a * (HW - crown) / (C - crown);
  ExpectPoints(r.Points("Headwater"), {{-25, HW}, {xh, HW}}, "headwater");
  ExpectPoints(r.Points("Streambed"), {{125, 98}, {100, 98}}, "streambed");
  ExpectPoints(r.Points("Embedment"), {{0, zi}, {100, zo}}, "embedment");
  EXPECT_EQ(r.Subset("Embedment"), 8);
  EXPECT_EQ(r.plot->m_legend.m_subsetFlags.size(), 9u);
  EXPECT_EQ(r.plot->m_legend.m_subsetFlags[8], 1);
  // The chart holds the same values.
  EXPECT_DOUBLE_EQ(r.chart->XValue(5, 1), xe);
}

TEST_F(CrossingPlotsTest, HeadwaterAndTailwaterEdgesStopAtTheEmbankment) {
  struct Case {
    double tw, hw;
    double xe, xh;
  } cases[] = {
      {102.0, 103.0, 100.0, 0.0},                      // below the crowns: at the barrel ends
      {104.0, 111.0, 100.0 - 30.0 * 1.0 / 7.0, 30.0},  // headwater over the road: embankment top
  };
  for (const auto& k : cases) {
    // Only row 1 changes, because Build plots flow index 1 unless told otherwise.
    x.m_output.m_TWELEV[1] = k.tw;
    x.m_output.m_headwaterElev[1] = k.hw;
    Profile r = Build();
    // In the second case tailwater 104 is 1 ft up a 7 ft slope, so its edge moves 30 / 7 = 4.29 ft
    // in from the outlet, to 95.71. Headwater 111 is above the crest and is held at the crest
    // edge, 30.
    EXPECT_NEAR(r.Points("Tailwater")[1].first, k.xe, 1e-9);
    EXPECT_NEAR(r.Points("Headwater")[1].first, k.xh, 1e-9);
  }
}

TEST_F(CrossingPlotsTest, AFlatEmbankmentFaceDoesNotDivideByZero) {
  x.m_roadway.m_crestElevation = 103;  // C - z_out - R = 0 and C - z_in - R + E = -1
  x.m_output.m_outletInvertElev[0] = 99;
  x.m_output.m_TWELEV[1] = 104;
  x.m_output.m_headwaterElev[1] = 103.5;
  x.m_output.m_inletInvertElev[0] = 99;  // crown 103 = C
  Profile r = Build();
  // Crowns and crest are all at 103, so the slope height that the edge formula divides by is zero.
  // The tailwater edge is then expected at the barrel end and the headwater edge at the crest
  // edge.
  EXPECT_DOUBLE_EQ(r.Points("Tailwater")[1].first, 100);
  EXPECT_DOUBLE_EQ(r.Points("Headwater")[1].first, 30);
  // A division by zero would show up in the stations as an infinity or a NaN, so each x of each
  // series is checked, not just the two edges.
  for (const auto& list : r.xs)
    for (double v : list) EXPECT_TRUE(std::isfinite(v));
}

TEST_F(CrossingPlotsTest, SingleBrokenBackCriticalLineHasOneGapPair) {
  EQV7CulvertCalcs& c = x.m_culverts[0];
  c.m_brokenBackData.SetBrokenBackType(1);
  c.m_siteData.m_breakStation = 40;
  c.m_siteData.m_breakElevation = 99.8;
  c.m_brokenBackData.m_upperBarrel.m_criticalDepth = 1.2;
  c.m_brokenBackData.m_lowerBarrel.m_criticalDepth = 0.9;
  c.m_brokenBackData.m_upperBarrel.m_normalDepth = 1.0;
  c.m_brokenBackData.m_lowerBarrel.m_normalDepth = -1.0;  // not drawn
  Profile r = Build();
  // Each barrel segment is drawn from its own depth: 100 + 1.2 and 99.8 + 1.2 for the upper, 99.8
  // + 0.9 and 99 + 0.9 for the lower. The -999 pair lifts the pen at the break, where the depth
  // jumps from 1.2 to 0.9.
  ExpectPoints(r.Points("Critical"),
               {{0, 101.2}, {40, 101.0}, {-999, -999}, {40, 100.7}, {100, 99.9}}, "critical");
  // A segment left out for its negative depth brings no gap pair with it, so only the upper
  // segment's two points are returned.
  ExpectPoints(r.Points("Normal"), {{0, 101.0}, {40, 100.8}}, "normal");
  EXPECT_EQ(r.chart->GetInt(kPointCount), 7);
  // The break adds one point to the crown and one to the floor, on top of the five of a straight
  // barrel.
  EXPECT_EQ(r.Points("Barrel").size(), 7u);
  // The chart keeps the gap and the skipped segment empty.
  EXPECT_TRUE(r.chart->IsNoData(r.chart->XValue(2, 2)));
  EXPECT_EQ(r.DrawnPoints(3), 2);
}

TEST_F(CrossingPlotsTest, IrregularRoadwayAddsTheMinMaxBand) {
  RoadwayData& road = x.m_roadway;
  road.m_roadwayType = 2;
  road.SetNumPoints(3);
  road.m_stations[0] = 0, road.m_stations[1] = 50, road.m_stations[2] = 100;
  road.m_elevations[0] = 108, road.m_elevations[1] = 106, road.m_elevations[2] = 112;
  Profile r = Build();
  ASSERT_EQ(r.names.size(), 10u);
  EXPECT_EQ(r.names[9], "Embankment Min/Max");
  EXPECT_EQ(r.Subset("Embankment Min/Max"), 8);
  // Works out to 107: station 25 is halfway from 108 down to 106.
  const double C = 108 + (106 - 108) * 25.0 / 50.0;  // the profile at the culvert's station
  EXPECT_NEAR(r.Points("Embankment")[1].second, C, 1e-9);
  // The closed band runs along the lowest road elevation, 106, between the crest edges and returns
  // along the highest, 112. Its ends meet the barrel crowns at 104 and 103.
  ExpectPoints(r.Points("Embankment Min/Max"),
               {{0, 104}, {30, 106}, {70, 106}, {100, 103}, {70, 112}, {30, 112}, {0, 104}},
               "band");
  EXPECT_EQ(r.chart->GetInt(kPointCount), 8);
}

TEST_F(CrossingPlotsTest, JumpTakesTheNextSubsetAndFullFlowDrawsNone) {
  fake.jumpX = {30, 40};
  fake.jumpY = {101, 102.5};
  Profile r = Build();
  EXPECT_EQ(r.Subset("Hydraulic Jump"), 8);
  // The builder adds a gap pair after the jump's own points, so three points come back for the two
  // supplied.
  ExpectPoints(r.Points("Hydraulic Jump"), {{30, 101}, {40, 102.5}, {-999, -999}}, "jump");
  EXPECT_EQ(r.chart->IntArray(kSubsetStyle)[8], kStyleHeavyLine);
  EXPECT_EQ(r.plot->m_legend.m_subsetFlags[8], 1);

  // The fake still supplies jump points here, so their absence below is due to the flow type text
  // alone. The subset keeps its label and place, and the water surface follows the crown from 104
  // to 103 instead of the fake's profile.
  x.m_output.m_flowTypeTextTable[1][0] = "ff-full";
  Profile full = Build();
  EXPECT_EQ(full.Subset("Hydraulic Jump"), 8);
  EXPECT_TRUE(full.Points("Hydraulic Jump").empty());
  EXPECT_EQ(full.DrawnPoints(8), 0);
  ExpectPoints(full.Points("Profile"), {{0, 104}, {100, 103}}, "crown line");
}

TEST_F(CrossingPlotsTest, VenaContractaNeedsTwoValuesInBothLists) {
  // A single point makes no line. The subset is still labelled but stays empty, and with two
  // points the series is returned without the trailing gap pair that a jump gets.
  fake.venaX = {5};
  fake.venaY = {101};
  Profile one = Build();
  EXPECT_EQ(one.Subset("Vena Contracta"), 8);
  EXPECT_TRUE(one.Points("Vena Contracta").empty());
  fake.venaX = {5, 9};
  fake.venaY = {101, 100.5};
  Profile two = Build();
  ExpectPoints(two.Points("Vena Contracta"), {{5, 101}, {9, 100.5}}, "vena");
}

// Stations are negated when the inlet has the larger one: 100 becomes -100 and the outlet stays at
// 0, so water still runs left to right. The absolute label setting comes on together with this.
TEST_F(CrossingPlotsTest, InletRightOfOutletIsMirrored) {
  x.m_culverts[0].m_siteData.m_inletStation = 100;
  x.m_culverts[0].m_siteData.m_outletStation = 0;
  fake.profileX = {100, 50, 0};
  Profile r = Build();
  EXPECT_EQ(r.chart->GetInt(kAbsoluteXLabels), 1);
  EXPECT_DOUBLE_EQ(r.Points("Barrel")[0].first, -100);
  EXPECT_DOUBLE_EQ(r.Points("Barrel")[2].first, 0);
  EXPECT_DOUBLE_EQ(r.Points("Profile")[0].first, -100);
  EXPECT_DOUBLE_EQ(r.Points("Tailwater")[0].first, 25);  // x_out + L/4 downstream, to the right
}

TEST_F(CrossingPlotsTest, NoTailwaterOptionEmptiesTheStreambed) {
  g_optNoTailwater = true;
  Profile r = Build();
  // Needed because Points also returns an empty list for a name that is not there; this shows that
  // the series is still returned, only without points.
  ASSERT_GE(r.Index("Streambed"), 0);
  EXPECT_TRUE(r.Points("Streambed").empty());
  EXPECT_EQ(r.DrawnPoints(7), 0);
}

// The streambed follows the switches the builder was handed, not the installed ones: at the
// tailwater channel's invert (98 ft) from x_out + L/4 = 125 back to the outlet at 100.
TEST_F(CrossingPlotsTest, HandedSwitchesDecideTheStreambed) {
  // The two settings contradict each other in both cases, so the result shows which one the
  // builder obeyed.
  const struct {
    bool installedNoTailwater;
    bool handedNoTailwater;
  } cases[] = {{true, false}, {false, true}};
  for (const auto& c : cases) {
    g_optNoTailwater = c.installedNoTailwater;
    InputCheckSwitches handed;
    handed.noTailwater = c.handedNoTailwater;
    Profile r = Build(1, &handed);
    if (c.handedNoTailwater)
      EXPECT_TRUE(r.Points("Streambed").empty());
    else
      ExpectPoints(r.Points("Streambed"), {{125, 98}, {100, 98}}, "Streambed");
  }
}

TEST_F(CrossingPlotsTest, TitleCarriesTheDischargeInDisplayUnits) {
  Profile us = Build(0);
  // Row 0 is not the design flow (the last listed one is): it is named as a discharge.
  EXPECT_EQ(us.chart->GetString(kMainTitle), "Crossing - Main St, Discharge - 12.3 cfs");
  EXPECT_EQ(us.chart->GetString(kSubTitle), "Culvert - Culvert 1, Culvert Discharge - 12.0 cfs");
  EXPECT_EQ(us.chart->GetString(kXAxisTitle), "Station (ft)");

  // Flows are stored in cfs even when SI is displayed. 12.34 m3/s is therefore entered as about
  // 435.8 cfs, and the title must convert it back.
  x.m_output.m_crossingFlow.SetFlowAtRow(0, 12.34 / (kFtToM * kFtToM * kFtToM));
  SetUnitSystemFlag(1);
  Profile si = Build(0);
  EXPECT_EQ(si.chart->GetString(kMainTitle), "Crossing - Main St, Discharge - 12.34 m\u00B3/s");
  EXPECT_EQ(si.chart->GetString(kYAxisTitle), "Elevation (m)");
  EXPECT_NEAR(si.Points("Barrel")[1].second, (100 + 4) * kFtToM, 1e-9);
  EXPECT_NEAR(si.Points("Tailwater")[0].first, 125 * kFtToM, 1e-9);
}

TEST_F(CrossingPlotsTest, LongNamesAreNotCutShort) {
  // Both names are longer than 1024 characters, so a title put together in a fixed buffer of that
  // size would lose its discharge at the end.
  x.m_name = std::string(1500, 'N');
  x.m_culverts[0].m_name = std::string(1200, 'C');
  Profile r = Build(0);
  const std::string title = r.chart->GetString(kMainTitle);
  EXPECT_EQ(title, "Crossing - " + x.m_name + ", Discharge - 12.3 cfs");
  EXPECT_EQ(r.chart->GetString(kSubTitle),
            "Culvert - " + x.m_culverts[0].m_name + ", Culvert Discharge - 12.0 cfs");
}

TEST_F(CrossingPlotsTest, InputErrorsDrawNothing) {
  fake.problems = 2;
  // Calls the builder directly instead of through Build, because the names list must hold an entry
  // beforehand. That entry surviving shows that a refused crossing leaves the caller's lists as
  // they were.
  Profile r;
  r.names = {"kept"};
  ECrossingPlots b(&x, 0, nullptr, nullptr);
  b.BuildProfilePlot(r.names, r.xs, r.ys);
  EXPECT_EQ(r.names, (std::vector<std::string>{"kept"}));
  EXPECT_TRUE(r.xs.empty());
  EXPECT_EQ(b.m_plot, nullptr);
  EXPECT_EQ(fake.analyses, 0);
}

// A report's profile picture: a legend entry for each drawn series, named once; a long title
// on two lines at a separator, every line within what one line holds; room above the highest
// line (the embankment's crest) below the axis end.
TEST_F(CrossingPlotsTest, AReportProfilePictureHasALegendAWrappedTitleAndRoomAtTheTop) {
  // Makes the title 88 characters long, more than one line is expected to hold, so it has to break
  // before the discharge.
  x.m_name = std::string(55, 'N');
  Profile r = Build(1);
  ASSERT_TRUE(r.chart);
  PrepareReportPicture(*r.plot);
  const auto& labels = r.chart->StringArray(kSubsetLabels);
  std::vector<std::string> drawn;
  double top = -1e300;
  for (int s = 0; s < r.chart->GetInt(kSubsetCount); ++s) {
    // A subset with no drawn point, such as an empty series, must not get a legend entry, so it is
    // left out of the expected list.
    if (r.DrawnPoints(s) == 0) continue;
    if (std::find(drawn.begin(), drawn.end(), labels[static_cast<size_t>(s)]) == drawn.end())
      drawn.push_back(labels[static_cast<size_t>(s)]);
    for (int p = 0; p < r.chart->GetInt(kPointCount); ++p)
      if (!r.chart->IsNoData(r.chart->YValue(s, p))) top = std::max(top, r.chart->YValue(s, p));
  }
  // Guards the comparison below, which would also pass if nothing were drawn and both lists were
  // empty.
  ASSERT_GE(drawn.size(), 7u);
  std::vector<std::string> legend;
  for (int s : r.chart->IntArray(kLegendSubsets)) legend.push_back(labels[static_cast<size_t>(s)]);
  EXPECT_EQ(legend, drawn);

  const std::string title = r.chart->GetString(kMainTitle);
  const std::size_t br = title.find('\n');
  ASSERT_NE(br, std::string::npos) << title;
  EXPECT_EQ(title.substr(br + 1), "Discharge - 50.0 cfs");
  EXPECT_EQ(title.find('\n', br + 1), std::string::npos);

  const ChartLayout l = r.chart->Layout(900, 645);
  // At least 4 percent of the axis range must stay free above the highest point: on a 20 ft range
  // that is 0.8 ft.
  EXPECT_GE(l.yHigh - top, 0.04 * (l.yHigh - l.yLow)) << top << " under " << l.yHigh;
}

// A culvert's long name wraps the subtitle at its comma, so the discharge after it keeps a line
// of its own; a short one stays on one line.
TEST_F(CrossingPlotsTest, AReportProfilePictureWrapsALongCulvertSubtitle) {
  // Gives subtitles of 48 and 112 characters, one on each side of the wrapping limit.
  for (const std::size_t length : {std::size_t{8}, std::size_t{72}}) {
    SCOPED_TRACE(length);
    x.m_culverts[0].m_name = std::string(length, 'C');
    Profile r = Build(1);
    ASSERT_TRUE(r.chart);
    PrepareReportPicture(*r.plot);
    const std::string shown = r.chart->GetString(kSubTitle);
    const std::string whole =
        "Culvert - " + x.m_culverts[0].m_name + ", Culvert Discharge - 12.0 cfs";
    // The comma stays at the end of the first line, and the line break takes the place of the
    // space after it.
    EXPECT_EQ(shown, length > 8
                         ? qv7test::ReplaceAll(whole, ", Culvert Discharge", ",\nCulvert Discharge")
                         : whole);
  }
}

// Both pictures of a crossing show its design discharge, the design flow its input names:
// in a user list too, where the profile used to take the last listed flow.
TEST_F(CrossingPlotsTest, TheProfileAndTheFrontViewShowTheDesignDischarge) {
  auto& cf = x.m_output.m_crossingFlow;
  cf.m_dischargeMethod = crossingFlow::kUserDefined;
  cf.m_designFlow = 50;  // flow index 1 of 12.34, 50, 100
  // The headwater differs in each row, so reading 107 from the front view proves that row 1, the
  // 50 cfs row, was used.
  x.m_output.m_headwaterElev = {104, 107, 109, 111};
  EXPECT_EQ(DesignFlowIndex(cf), 1);
  Profile r = Build(-1);
  ASSERT_TRUE(r.chart);
  EXPECT_EQ(fake.flow, 1);
  EXPECT_NE(r.chart->GetString(kMainTitle).find("Design Discharge - 50.0 cfs"), std::string::npos);
  EPlot front(kChartKind, "", nullptr, true, false);
  PlotCrossingFrontView(x, &front, "t", "", -1);
  EXPECT_DOUBLE_EQ(front.Chart()->YValue(1, 1), 107);
  // A user list without the design flow: its last listed flow; the three-flow method: none.
  cf.m_designFlow = 75;
  // 75 cfs is not listed, so the index falls back to row 2, the last flow. Under the minimum,
  // design and maximum method the same miss gives -1 instead.
  EXPECT_EQ(DesignFlowIndex(cf), 2);
  cf.m_dischargeMethod = crossingFlow::kMinDesignMax;
  EXPECT_EQ(DesignFlowIndex(cf), -1);
}

// A list that does not hold the design flow (recurrence flows with none given): the profile
// shows the last listed flow and its title names that flow for what it is, never as the
// design discharge; a design flow that is listed keeps its name.
TEST_F(CrossingPlotsTest, AStandInForAMissingDesignFlowIsLabelledForWhatItIs) {
  auto& cf = x.m_output.m_crossingFlow;
  cf.m_dischargeMethod = crossingFlow::kRecurrence;
  // Copies the three flows into the series that the recurrence method reads. The names set below
  // then belong to these rows.
  cf.m_recurrenceSeries = cf.m_userSeries;
  cf.SetFlowNameAtRow(0, "2 year");
  cf.SetFlowNameAtRow(1, "100 year");
  cf.SetFlowNameAtRow(2, "500 year");
  cf.m_designFlow = 0;
  ASSERT_FALSE(DesignFlowGiven(cf));
  Profile r = Build(-1);
  ASSERT_TRUE(r.chart);
  EXPECT_EQ(fake.flow, 2);
  const std::string title = r.chart->GetString(kMainTitle);
  EXPECT_NE(title.find("500 year, 100.0 cfs; no design flow given"), std::string::npos) << title;
  EXPECT_EQ(title.find("Design Discharge"), std::string::npos) << title;
  // 100 cfs = 100 x 0.3048^3 m3/s = 2.83.
  EXPECT_EQ(StandInFlowLabel(cf, true), "500 year, 2.83 m\u00B3/s; no design flow given");
  // A row without a name is called Discharge, so the label never starts with a bare comma.
  cf.SetFlowNameAtRow(2, "");
  EXPECT_EQ(StandInFlowLabel(cf, false), "Discharge, 100.0 cfs; no design flow given");

  cf.m_designFlow = 50;
  EXPECT_TRUE(DesignFlowGiven(cf));
  EXPECT_EQ(StandInFlowLabel(cf, false), "");
  r = Build(-1);
  ASSERT_TRUE(r.chart);
  EXPECT_NE(r.chart->GetString(kMainTitle).find("Design Discharge - 50.0 cfs"), std::string::npos);
}

TEST_F(CrossingPlotsTest, WithoutAFlowIndexTheFlowSeriesStayEmpty) {
  auto& cf = x.m_output.m_crossingFlow;
  cf.m_dischargeMethod = crossingFlow::kMinDesignMax;
  cf.m_designFlow = 9999;  // not among the flows
  // Must follow the change of method, because the result tables need a row for each flow that the
  // new method lists.
  x.m_output.SizeForFlows(cf.GetNumFlows());
  Profile r = Build(-1);
  ASSERT_EQ(r.names.size(), 9u);
  for (const char* name : {"Critical", "Normal", "Profile", "Tailwater", "Headwater", "Streambed"})
    EXPECT_TRUE(r.Points(name).empty()) << name;
  // The barrel depends on geometry alone, so it is drawn even when no flow can be chosen.
  EXPECT_EQ(r.Points("Barrel").size(), 5u);
  EXPECT_EQ(fake.profiles, 0);
  EXPECT_EQ(r.chart->GetString(kSubTitle), "");
}

// ---------------------------------------------------------------- curves

TEST_F(CrossingPlotsTest, RatingCurvesHaveOnePointPerFlowButTheLast) {
  // The tables carry one row more than the three flows. 999 marks that spare row, which must not
  // be plotted.
  x.m_output.m_TWELEV = {101, 102, 103, 999};
  x.m_output.m_headwaterElev = {104, 105, 106, 999};
  // A copy from before plotting, to show that the builder reads the tailwater elevations without
  // changing them.
  const EQV7Output before = x.m_output;
  ECrossingPlots tw(&x, nullptr, nullptr);
  tw.PlotTailwaterRatingCurve();
  std::unique_ptr<EPlot> twPlot(tw.m_plot);
  ASSERT_TRUE(twPlot);
  ChartModel* c = twPlot->Chart();
  EXPECT_EQ(twPlot->GetTitle(), "Downstream Channel Rating Curve");
  EXPECT_EQ(c->GetInt(kPointCount), 3);
  EXPECT_DOUBLE_EQ(c->XValue(0, 2), 100);
  EXPECT_DOUBLE_EQ(c->YValue(0, 2), 103);
  EXPECT_EQ(x.m_output.m_TWELEV, before.m_TWELEV);

  EPlot total(kChartKind, "Total", nullptr, true, false);
  EPlotData data;
  // The total rating curve draws into a plot the caller supplies and keeps, unlike the tailwater
  // curve above, which made its own.
  ECrossingPlots rating(&x, &data, &total);
  rating.PlotTotalRatingCurve();
  EXPECT_EQ(total.Chart()->GetInt(kPointCount), 3);
  EXPECT_DOUBLE_EQ(total.Chart()->YValue(0, 1), 105);
  EXPECT_EQ(total.Chart()->GetString(kSubTitle), "Crossing: Main St");
  EXPECT_EQ(total.Chart()->GetString(kXAxisTitle), "Total Discharge (cfs)");

  ECrossingPlots none(&x, nullptr, nullptr);
  none.PlotTotalRatingCurve();  // needs the caller's plot
  EXPECT_EQ(none.m_plot, nullptr);
}

TEST_F(CrossingPlotsTest, OverrideBlockFeedsTheTargetsOnlyBuilder) {
  EQV7Output block = x.m_output;
  block.m_TWELEV = {91, 92, 93, 0};
  EPlot plot(kChartKind, "", nullptr, true, false);
  EPlotData data;
  // This form gets no crossing, so the override block is its source of results and must be set
  // before the plot call. Its 91 also differs from the 105 in x, which shows where the value came
  // from.
  ECrossingPlots b(&data, &plot);
  b.m_outputOverride = &block;
  b.PlotTailwaterRatingCurve();
  EXPECT_DOUBLE_EQ(plot.Chart()->YValue(0, 0), 91);
}

TEST_F(CrossingPlotsTest, PerformanceCurveUsesTheCulvertsOwnInvert) {
  ECrossing two = MakeCrossing({10, 20, 30}, 2);
  // The culverts' inverts are 5 ft apart, so taking the first culvert's invert for the second
  // would be plain in the elevations below.
  two.m_output.m_inletInvertElev = {100, 95, 0, 0, 0, 0, 0};
  for (int i = 0; i < 4; ++i) {
    two.m_output.m_TICH[i][1] = 1.0 + i;
    two.m_output.m_TOCH[i][1] = 0.5 + i;
  }
  struct Case {
    size_t rows;
    int points;
  } cases[] = {{4, 4}, {2, 2}};
  for (const auto& k : cases) {
    // Shrinks only the inlet control table while the outlet one keeps four rows, so the curve must
    // stop at the shorter of the two. The cases run from large to small because growing the table
    // again would add empty rows.
    two.m_output.m_TICH.resize(k.rows);
    ECrossingPlots b(&two, 1, nullptr, nullptr);
    b.PlotPerformanceCurve();
    std::unique_ptr<EPlot> plot(b.m_plot);
    ChartModel* c = plot->Chart();
    EXPECT_EQ(c->GetInt(kPointCount), k.points);
    EXPECT_EQ(c->GetInt(kSubsetCount), 2);
    EXPECT_DOUBLE_EQ(c->YValue(0, 1), 95 + 2.0);
    EXPECT_DOUBLE_EQ(c->YValue(1, 1), 95 + 1.5);
    EXPECT_EQ(c->GetString(kSubTitle), "Culvert: Culvert 2");
    EXPECT_EQ(c->StringArray(kSubsetLabels)[1], "Outlet Control Elev");
    EXPECT_EQ(c->IntArray(kSubsetStyle), (std::vector<int>{kStyleLineMarkers, kStyleLine}));
    EXPECT_EQ(c->GetInt(kPlottingMethod), 2);
  }
}

TEST_F(CrossingPlotsTest, VelocityRatingCurveUsesTheSecondAxis) {
  auto& curve = x.m_output.m_tailwaterRatingCurve;
  curve.SetNumRows(3);
  // These flows are not the crossing's own 12.34, 50 and 100, so the test also shows that the x
  // values come from the rating curve table.
  curve.m_flows = {10, 20, 30};
  curve.m_elevations = {100, 101, 102};
  curve.m_velocities = {2, 3, 4};
  for (int si : {0, 1}) {
    SetUnitSystemFlag(static_cast<unsigned char>(si));
    ECrossingPlots b(&x, nullptr, nullptr);
    b.PlotTailwaterRatingCurveVelocity();
    std::unique_ptr<EPlot> plot(b.m_plot);
    ChartModel* c = plot->Chart();
    EXPECT_EQ(c->GetInt(kY2AxisOn), 1);
    EXPECT_EQ(c->GetString(kY2AxisTitle), si ? "Velocity (m/s)" : "Velocity (ft/s)");
    EXPECT_EQ(c->GetInt(kPointCount), 3);
    // Elevation and velocity scale by k, the flow by k cubed: 4 ft/s becomes 1.2192 m/s and 20 cfs
    // becomes 0.566 m3/s.
    const double k = si ? kFtToM : 1.0;
    EXPECT_NEAR(c->YValue(1, 2), 4 * k, 1e-12);
    EXPECT_NEAR(c->YValue(0, 0), 100 * k, 1e-9);
    EXPECT_NEAR(c->XValue(1, 1), 20 * (si ? k * k * k : 1.0), 1e-9);
    EXPECT_EQ(c->StringArray(kSubsetLabels)[1], si ? "Velocity (m/s)" : "Velocity (ft/s)");
    EXPECT_EQ(c->IntArray(kLegendSubsets), (std::vector<int>{0, 1}));
  }
}

// ---------------------------------------------------------------- front view

class FrontViewTest : public CrossingPlotsTest {
 protected:
  // The front view draws into a plot made by the caller, so the test keeps ownership throughout.
  // The empty subtitle leaves just the not to scale note, with its leading space.
  std::unique_ptr<EPlot> Draw() {
    auto plot = std::make_unique<EPlot>(kChartKind, "", nullptr, true, false);
    PlotCrossingFrontView(x, plot.get(), "Crossing Front View", "", -1);
    return plot;
  }
};

TEST_F(FrontViewTest, BarrelsAreSpacedAboutTheirRoadwayStation) {
  EQV7CulvertCalcs& c = x.m_culverts[0];
  c.m_shapeCode = 2;
  c.m_span = 6;
  c.m_rise = 3;
  c.m_barrelSpacing = 2;
  c.m_siteData.m_numberOfBarrels = 3;
  c.m_roadwayStation = 100;
  auto plot = Draw();
  ChartModel* ch = plot->Chart();
  EXPECT_EQ(ch->GetInt(kSubsetCount), 5);
  // Three 6 ft barrels with two 2 ft gaps are 22 ft wide. Centred on station 100 they begin at 89,
  // and each next one starts 6 + 2 = 8 ft further on.
  const double starts[] = {89, 97, 105};
  for (int k = 0; k < 3; ++k) {
    EXPECT_DOUBLE_EQ(ch->XValue(2 + k, 0), starts[k]);
    EXPECT_DOUBLE_EQ(ch->YValue(2 + k, 1), 100 + 3);
    EXPECT_DOUBLE_EQ(ch->XValue(2 + k, 2), starts[k] + 6);
  }
  EXPECT_EQ(ch->StringArray(kSubsetLabels)[3], "Culvert 1, barrel 2");
  EXPECT_EQ(ch->GetString(kSubTitle), " (Not to scale)");
}

TEST_F(FrontViewTest, CircleHas361PointsOnItsRadius) {
  EQV7CulvertCalcs& c = x.m_culverts[0];
  c.m_shapeCode = 1;
  c.m_span = 4;
  c.m_roadwayStation = 50;
  auto plot = Draw();
  ChartModel* ch = plot->Chart();
  EXPECT_EQ(ch->GetInt(kPointCount), 361);
  // The circle's left edge is half a span before the roadway station, at 48, and its centre one
  // radius further, at 50. Vertically it rests on the inlet invert at 100.
  const double cx = 50 - 2 + 2, cy = 100 + 2;
  // There is one point per degree, so this samples each 45 degrees. Point 360 falls on point 0 and
  // closes the circle.
  for (int p = 0; p < 361; p += 45)
    EXPECT_NEAR(std::hypot(ch->XValue(2, p) - cx, ch->YValue(2, p) - cy), 2.0, 1e-9) << p;
  EXPECT_NEAR(ch->XValue(2, 0), ch->XValue(2, 360), 1e-9);
}

TEST_F(FrontViewTest, ConstantRoadwayUsesPointsOneAndTwo) {
  // For a constant roadway only the first station and the crest length matter: the line runs from
  // 10 to 10 + 200 = 210, and the headwater spans the same stations.
  x.m_roadway.m_stations[0] = 10;
  x.m_roadway.m_crestLength = 200;
  auto& cf = x.m_output.m_crossingFlow;
  cf.m_designFlow = 50;  // flow index 1
  x.m_output.m_headwaterElev[1] = 107;
  auto plot = Draw();
  ChartModel* ch = plot->Chart();
  for (int s : {0, 1}) {
    EXPECT_TRUE(ch->IsNoData(ch->XValue(s, 0)));
    EXPECT_DOUBLE_EQ(ch->XValue(s, 1), 10);
    EXPECT_DOUBLE_EQ(ch->XValue(s, 2), 210);
  }
  EXPECT_DOUBLE_EQ(ch->YValue(0, 1), 110);
  EXPECT_DOUBLE_EQ(ch->YValue(1, 2), 107);
  EXPECT_EQ(ch->IntArray(kSubsetColors)[1], 0xFF0000);
  EXPECT_EQ(ch->IntArray(kLegendSubsets).size(), static_cast<size_t>(ch->GetInt(kSubsetCount)));
  EXPECT_EQ(ch->GetInt(kLegendLocation), 0);
}

TEST_F(FrontViewTest, SubsetCountsAndLabelsFollowTheBarrelKinds) {
  ECrossing three = MakeCrossing({10, 20}, 3);
  three.m_culverts[0].m_shapeCode = 1;
  three.m_culverts[0].m_span = 4;
  three.m_culverts[0].m_embedmentDepth = 6;  // embedded: 3 subsets
  three.m_culverts[1].m_shapeCode = 2;       // box: 1
  three.m_culverts[2].m_shapeCode = 4;       // tabulated: 2 per barrel
  three.m_culverts[2].m_siteData.m_numberOfBarrels = 2;
  three.m_culverts[2].m_numShapeCoords = 3;
  // The outline tables must have their full size before single cells are written below. A row is
  // an outline point and a column a culvert.
  for (auto* t : {&three.m_culverts[2].m_shapeStations, &three.m_culverts[2].m_shapeCrowns,
                  &three.m_culverts[2].m_shapeInverts})
    t->assign(kOutlineRows, std::vector<double>(kCulvertColumns, 0.0));
  const double xs[] = {0, 1, 2}, tops[] = {1, 2, 1}, bottoms[] = {0.5, 0.2, 0.5};
  for (int i = 0; i < 3; ++i) {
    // Outline points start at row 1, and row 0 stays unused. Column 2 belongs to the third
    // culvert.
    three.m_culverts[2].m_shapeStations[i + 1][2] = xs[i];
    three.m_culverts[2].m_shapeCrowns[i + 1][2] = tops[i];
    three.m_culverts[2].m_shapeInverts[i + 1][2] = bottoms[i];
  }
  // Zero based, so this selects the second culvert, the box, which is then drawn red instead of in
  // its own colour.
  g_currentCulvert = 1;
  EPlot plot(kChartKind, "", nullptr, true, false);
  PlotCrossingFrontView(three, &plot, "t", "Front View", kMenuFrontView);
  ChartModel* ch = plot.Chart();
  // Roadway and headwater take subsets 0 and 1, the embedded circle 2 to 4, the box 5, and the two
  // tabulated barrels 6 to 7 and 8 to 9.
  ASSERT_EQ(ch->GetInt(kSubsetCount), 2 + 3 + 1 + 2 * 2);
  EXPECT_EQ(ch->GetInt(kPointCount), 22);
  const auto& labels = ch->StringArray(kSubsetLabels);
  // The legend: the roadway, the headwater and one entry per barrel, named by its culvert.
  EXPECT_EQ(labels[2], "Culvert 1");
  EXPECT_EQ(labels[4], "Culvert 1: Embedment");
  EXPECT_EQ(labels[5], "Culvert 2");
  EXPECT_EQ(labels[6], "Culvert 3");
  EXPECT_EQ(labels[8], "Culvert 3, barrel 2");
  EXPECT_EQ(labels[9], "Culvert 3, barrel 2: Y-Bottom");
  std::vector<std::string> legend;
  // Negative entries stand for no subset and must be skipped before the value is used as an index.
  for (int s : ch->IntArray(kLegendSubsets))
    if (s >= 0) legend.push_back(labels[static_cast<std::size_t>(s)]);
  EXPECT_EQ(legend, (std::vector<std::string>{"Roadway", "Design Headwater", "Culvert 1",
                                              "Culvert 2", "Culvert 3", "Culvert 3, barrel 2"}));
  const auto& colors = ch->IntArray(kSubsetColors);
  EXPECT_EQ(colors[5], 0x0000FF);  // the selected culvert
  // Each culvert in a colour of its own, both halves of an outline alike.
  EXPECT_EQ(colors[2], CulvertColor(0));
  EXPECT_EQ(colors[3], CulvertColor(0));
  EXPECT_EQ(colors[6], CulvertColor(2));
  EXPECT_NE(CulvertColor(0), CulvertColor(2));
  EXPECT_EQ(colors[4], 0x006699);
  // Tabulated top half: (x1, bottom1), tops, (xN, bottomN), lifted so the lowest bottom sits at z.
  const double z = three.m_output.m_inletInvertElev[2], d = 0.2;
  // With z the inlet invert, the edges are at z + 0.3 and the peak at z + 1.8. The lowest bottom
  // point, 0.2, comes out at z itself.
  EXPECT_DOUBLE_EQ(ch->YValue(6, 0), z + 0.5 - d);
  EXPECT_DOUBLE_EQ(ch->YValue(6, 2), z + 2 - d);
  EXPECT_DOUBLE_EQ(ch->YValue(6, 4), z + 0.5 - d);
  EXPECT_DOUBLE_EQ(ch->YValue(7, 2), z + 0.2 - d);
  EXPECT_EQ(plot.m_menuId, kMenuFrontView);
  EXPECT_EQ(ch->GetString(kSubTitle), "Front View (Not to scale)");

  // As a report picture: one legend entry per culvert (its outline's pieces and barrels are
  // one), in the culvert's colour, with the roadway, the headwater and the embedment fill.
  PrepareReportPicture(plot);
  // The single -1 turns the per-subset legend off, and the custom text and colour lists take its
  // place.
  EXPECT_EQ(ch->IntArray(kLegendSubsets), std::vector<int>{-1});
  EXPECT_EQ(ch->StringArray(kCustomLegendText),
            (std::vector<std::string>{"Roadway", "Design Headwater", "Culvert 1",
                                      "Culvert 1: Embedment", "Culvert 2", "Culvert 3"}));
  const std::vector<int>& legendColors = ch->IntArray(kCustomLegendColor);
  ASSERT_EQ(legendColors.size(), 6u);
  EXPECT_EQ(legendColors[2], CulvertColor(0));
  EXPECT_EQ(legendColors[4], 0x0000FF);  // the selected culvert is drawn red
  EXPECT_EQ(legendColors[5], CulvertColor(2));
}

// ---------------------------------------------------------------- low flow

TEST_F(CrossingPlotsTest, LowFlowPositionsAreSliceCentresOverHalfTheSpan) {
  struct Case {
    bool low;
    int slices;
    bool si;
    std::vector<double> positions;
  } cases[] = {
      {true, 10, false, {0.25, 0.75, 1.25, 1.75, 2.25}},
      {true, 11, false, {0.25, 0.75, 1.25, 1.75, 2.25}},
      {false, 6, false, {0.5, 1.5, 2.5}},
      {false, 6, true, {0.5 * kFtToM, 1.5 * kFtToM, 2.5 * kFtToM}},
  };
  for (const auto& k : cases) {
    SetUnitSystemFlag(k.si ? 1 : 0);
    AOP::LowFlowData data;
    // The two widths differ so that using the high flow width for a low flow plot, or the reverse,
    // would shift the positions.
    data.m_sliceWidthQl = 0.5;
    data.m_sliceWidthQh = 1.0;
    data.m_numSlices = k.slices;
    EPlot plot(kChartKind, "", nullptr, true, false);
    // Ten values are more than any case needs, so the point count must come from the slices and
    // not from the length of this list.
    std::vector<double> values(10, 2.0);
    PlotLowFlowHydraulics(k.low, k.low ? 1 : 0, values, &plot, data);
    ChartModel* ch = plot.Chart();
    ASSERT_EQ(ch->GetInt(kPointCount), static_cast<int>(k.positions.size()));
    for (size_t i = 0; i < k.positions.size(); ++i) {
      EXPECT_NEAR(ch->XValue(0, static_cast<int>(i)), k.positions[i], 1e-12);
      EXPECT_NEAR(ch->YValue(0, static_cast<int>(i)), k.si ? 2.0 * kFtToM : 2.0, 1e-12);
    }
    EXPECT_EQ(ch->GetString(kMainTitle), k.low ? "Low Flow Hydraulics Velocity Plot at Low Flow"
                                               : "Low Flow Hydraulics Depth Plot at High Flow");
    EXPECT_EQ(ch->GetString(kYAxisTitle),
              k.low ? "Flow Velocity (ft/s)" : (k.si ? "Flow Depth (m)" : "Flow Depth (ft)"));
    EXPECT_EQ(ch->IntArray(kSubsetColors)[0], k.low ? 0x0000FF : 0xFF0000);
  }
  PlotLowFlowHydraulics(true, 0, {}, nullptr, AOP::LowFlowData());  // no plot: nothing
}

}  // namespace

}  // namespace crossing_plots_test_file
