// The water-surface profile data dialog on the analysed example: the circular East Pipe's rows
// against the circular-segment geometry and Manning's equation written here, the full-barrel and
// broken-back roads, SI titles and conversions, and inputs it must refuse.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "crossing_fixtures.h"
#include "example_project.h"
#include "dialogs/results/profile_data_dialog.h"
#include "engine/crossing/analyze_crossing.h"
#include "engine/crossing/crossing.h"
#include "foundation/settings/analysis_options.h"
#include "project/project_file.h"
#include "project/project_store.h"
#include "support/crossing_sheet.h"
#include "test_support.h"
#include "ui/scripted_dialogs.h"

namespace profile_data_dialog_test_file {

namespace {

using P = profileData::CDlgQV7ProfileData;

// Unit weight of water, which turns depth or hydraulic radius times slope into shear stress in
// psf.
constexpr double kGamma = 62.4;  // lb/ft^3

// Circular segment of a pipe of diameter d at depth y (ft): area (ft^2) and hydraulic radius (ft).
void CircularSegment(double d, double y, double& area, double& radius) {
  // The angle at the pipe's centre spanned by the water surface. Half full, y = d / 2 gives theta
  // = pi, area = pi * d * d / 8 and radius = d / 4. The depth must lie above 0 and not above d: at
  // zero the radius would be 0 / 0.
  const double theta = 2.0 * std::acos(1.0 - 2.0 * y / d);
  area = d * d * (theta - std::sin(theta)) / 8.0;
  radius = area / (d * theta / 2.0);
}

// An empty cell also reads as 0, so a test that must tell blank from zero has to look at the text.
double Number(const CSpreadSheetZOLT& grid, int row, int col) {
  return std::atof(grid.GetText(row, col).c_str());
}

// No cell shows a number that is not one.
void ExpectNoNonNumbers(const CSpreadSheetZOLT& grid) {
  // Searches all cells including the titles, for the spellings that printf gives to undefined and
  // infinite values.
  for (int r = 0; r < grid.GetRowCount(); ++r)
    for (int c = 0; c < grid.GetColumnCount(); ++c) {
      const std::string text = grid.GetText(r, c);
      for (const char* bad : {"nan", "inf", "NaN", "INF"})
        EXPECT_EQ(text.find(bad), std::string::npos) << r << "," << c;
    }
}

// Loads the bundled example for every test, as several of them alter its crossings. FlowIndex must
// run before Open, because it analyses the crossing whose results the tests then read.
class ProfileDataDialogTest : public qv7test::SheetSettingsTest {
 protected:
  void SetUp() override {
    SheetSettingsTest::SetUp();
    ASSERT_TRUE(qv7test::LoadBundledExample());
  }
  void TearDown() override {
    ResetProjectStore();
    ResetProjectCards();
    SheetSettingsTest::TearDown();
  }
  // The flow index of the total discharge (cfs) in the crossing's list; -1 when none.
  static int FlowIndex(ECrossing& x, double q) {
    // The analysis fills the flow list and the per-culvert results, and a failed one is reported
    // like a missing flow. The search leaves out the list's last entry and allows 1e-9 for
    // rounding.
    if (!AnalyzeCrossing(x, false)) return -1;
    const auto& flows = x.m_output.m_crossingFlow;
    for (int f = 0; f + 1 < flows.GetNumFlows(); ++f)
      if (std::fabs(flows.GetFlowFromIndex(f) - q) < 1e-9) return f;
    return -1;
  }
  // Opens the dialog on the crossing, culvert and flow; the script reads it, then OK.
  void Open(P& dialog, ECrossing* x, int culvert, int flow) {
    // The dialog keeps only a pointer and two indices, so the crossing must outlive it. They are
    // set before RunModal because the grid is filled when the dialog opens.
    dialog.m_crossing = x;
    dialog.m_culvertIndex = culvert;
    dialog.m_flowIndex = flow;
    dialogs.Expect(P::kTemplateId, [](DialogDriver& d) {
      // Row 0 holds the titles, so a cell is clicked only if there is a data row.
      if (d.dialog().Grid(P::kGridId)->GetRowCount() > 1) d.grid(P::kGridId).click(1, 1);
      d.click(IDOK);
    });
    EXPECT_EQ(RunModal(dialog), IDOK);
  }
  qv7test::ScriptedDialogs dialogs;
};

// Recomputes every column from the depth, the barrel flow and n alone, so the dialog is checked
// against independent geometry and not against its own numbers.
TEST_F(ProfileDataDialogTest, EastPipeAt75CfsAgreesWithTheCircularSegmentAndManning) {
  ECrossing& mill = g_crossings[0];
  const int f = FlowIndex(mill, 75.0);
  ASSERT_GE(f, 0);
  P dialog;
  Open(dialog, &mill, 0, f);
  const std::string code = mill.m_output.m_flowTypeTextTable.at(static_cast<size_t>(f)).at(0);
  // A code beginning with FF takes the full-barrel road, where the partly full formulas below
  // would not be exercised.
  ASSERT_NE(code.substr(0, 2), "FF") << "East Pipe at 75 cfs is expected on the profile road";
  const double d = 4.0, n = 0.012;
  // Results are indexed by flow first and culvert second.
  const double q = mill.m_output.m_QP.at(static_cast<size_t>(f)).at(0);  // one barrel
  ASSERT_GT(q, 0.0);
  EXPECT_DOUBLE_EQ(dialog.m_flowPerBarrel, q);
  const size_t points = dialog.m_depths.size();
  ASSERT_GE(points, 2u);
  EXPECT_EQ(dialog.m_distances.front(), 0.0);
  for (size_t i = 0; i < points; ++i) {
    const double y = dialog.m_depths[i];
    // These bounds guard CircularSegment, which is undefined for a depth outside the pipe.
    ASSERT_GT(y, 0.0) << i;
    ASSERT_LE(y, d) << i;
    double area, radius;
    CircularSegment(d, y, area, radius);
    const double v = q / area;
    // Manning's equation in US units, v = 1.486 / n * R^(2/3) * S^(1/2), solved for the root of S
    // and squared on the next line.
    const double root = n * v / (1.486 * std::pow(radius, 2.0 / 3.0));
    const double se = root * root;
    EXPECT_NEAR(dialog.m_areas[i], area, 1e-3 * area) << i;
    EXPECT_NEAR(dialog.m_hydraulicRadii[i], radius, 1e-3 * radius) << i;
    EXPECT_NEAR(dialog.m_velocities[i], v, 1e-3 * v) << i;
    EXPECT_NEAR(dialog.m_manningsN[i], n, 1e-9) << i;
    // The slope contains v squared and a power of the radius, so its tolerance is wider than their
    // 1e-3; the shears multiply it by one more length and get 4e-3.
    EXPECT_NEAR(dialog.m_energySlopes[i], se, 3e-3 * se) << i;
    EXPECT_NEAR(dialog.m_boundaryShears[i], kGamma * radius * se, 4e-3 * kGamma * radius * se) << i;
    // The greatest shear uses the depth where the boundary shear uses the hydraulic radius.
    EXPECT_NEAR(dialog.m_maxShears[i], kGamma * y * se, 4e-3 * kGamma * y * se) << i;
    // Distances must strictly increase from the inlet, with no repeated point.
    if (i > 0) {
      EXPECT_GT(dialog.m_distances[i], dialog.m_distances[i - 1]) << i;
    }
  }
  // The table: titles, three decimals (four for the slope), read-only on the stripes.
  const CSpreadSheetZOLT& grid = dialog.Table();
  ASSERT_EQ(grid.GetRowCount(), static_cast<int>(points) + 1);
  ASSERT_EQ(grid.GetColumnCount(), 9);
  EXPECT_EQ(grid.GetText(0, 0), "Distance from Inlet (ft)");
  EXPECT_EQ(grid.GetText(0, 2), "Area (ft^2)");
  EXPECT_EQ(grid.GetText(0, 7), "Boundary Shear Stress (psf)");
  char text[32];
  // The cell is compared as text, so its number of decimals is tested as well as its value.
  std::snprintf(text, sizeof text, "%.3f", dialog.m_areas[0]);
  EXPECT_EQ(grid.GetText(1, 2), text);
  std::snprintf(text, sizeof text, "%.4f", dialog.m_energySlopes[0]);
  EXPECT_EQ(grid.GetText(1, 6), text);
  EXPECT_TRUE(grid.IsCellReadOnly(1, 3));
  EXPECT_EQ(grid.GetColumnWidth(0), 125);
  EXPECT_EQ(grid.GetColumnWidth(6), 110);
  ExpectNoNonNumbers(grid);
}

// The window names the culvert and the total discharge of the row, in the project's units.
TEST_F(ProfileDataDialogTest, TheTitleNamesTheCulvertAndTheFlow) {
  ECrossing& mill = g_crossings[0];
  const int f = FlowIndex(mill, 75.0);
  ASSERT_GE(f, 0);
  const std::string culvert = mill.m_culverts[0].m_name;
  // One cubic foot is 0.0283168 cubic metres, so 75 cfs is 2.1238 cms, shown with two decimals.
  const std::pair<int, std::string> cases[] = {{0, "75.0 cfs"}, {1, "2.12 cms"}};  // 75 x 0.3048^3
  for (const auto& [si, flow] : cases) {
    // Switched after the flow was looked up in cfs; the index stays valid and only the display
    // changes.
    g_siUnits = si;
    P dialog;
    Open(dialog, &mill, 0, f);
    EXPECT_EQ(dialog.GetTitle(),
              "Water Surface Profile Data - " + culvert + ", Total Discharge - " + flow);
  }
}

TEST_F(ProfileDataDialogTest, InSIShearIsInPaAndTheSlopeUnconverted) {
  ECrossing& mill = g_crossings[0];
  const int f = FlowIndex(mill, 75.0);
  ASSERT_GE(f, 0);
  g_siUnits = 1;
  P dialog;
  Open(dialog, &mill, 0, f);
  const CSpreadSheetZOLT& grid = dialog.Table();
  ASSERT_GT(grid.GetRowCount(), 1);
  EXPECT_EQ(grid.GetText(0, 0), "Distance from Inlet (m)");
  EXPECT_EQ(grid.GetText(0, 6), "Energy Slope (m/m)");
  EXPECT_EQ(grid.GetText(0, 7), "Boundary Shear Stress (Pa)");
  EXPECT_EQ(grid.GetText(0, 8), "Max Shear Stress (Pa)");
  char text[32];
  // The slope is length over length, so the same digits must appear in either unit system.
  std::snprintf(text, sizeof text, "%.4f", dialog.m_energySlopes[0]);
  EXPECT_EQ(grid.GetText(1, 6), text);
  // 1 psf = 47.880 Pa; 1 ft = 0.3048 m.
  EXPECT_NEAR(Number(grid, 1, 7), dialog.m_boundaryShears[0] * 47.880259, 0.0015);
  EXPECT_NEAR(Number(grid, 1, 1), dialog.m_depths[0] * 0.3048, 0.0015);
  // An area takes the length factor twice.
  EXPECT_NEAR(Number(grid, 1, 2), dialog.m_areas[0] * 0.3048 * 0.3048, 0.0015);
}

TEST_F(ProfileDataDialogTest, TheFullFlowOptionShowsTheFullBarrel) {
  ECrossing& mill = g_crossings[0];
  const int f = FlowIndex(mill, 75.0);
  ASSERT_GE(f, 0);
  // Set after FlowIndex has analysed the crossing, so the dialog must follow the option in force
  // when it opens.
  g_outletControlOption = 1;
  P dialog;
  Open(dialog, &mill, 0, f);
  ASSERT_EQ(dialog.m_depths.size(), 2u);  // inlet and outlet
  // A full 4 ft circle has an area of about 12.57 square feet and a hydraulic radius of d / 4 = 1
  // ft.
  const double d = 4.0, area = M_PI * d * d / 4.0;
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_NEAR(dialog.m_depths[i], d, 1e-9);
    EXPECT_NEAR(dialog.m_areas[i], area, 1e-3 * area);
    EXPECT_NEAR(dialog.m_hydraulicRadii[i], d / 4.0, 1e-3);
  }
  ExpectNoNonNumbers(dialog.Table());
}

TEST_F(ProfileDataDialogTest, FullFlowCodesInAnyCaseAndADrownedPipeTakeTheFullBarrel) {
  // Both of the first two letters must be F, in either case. A lone F is too short, and an f
  // further back, as in M1f, does not count.
  const std::pair<const char*, bool> codes[] = {{"FFt", true}, {"ff", true},   {"fF", true},
                                                {"F", false},  {"S1t", false}, {"M1f", false},
                                                {"", false}};
  for (const auto& [code, full] : codes)
    EXPECT_EQ(profileData::IsFullBarrelFlowType(code), full) << code;
  // The 3 ft plot pipe (inverts 100 and 99 ft) under a tailwater channel whose invert is at 104 ft.
  ECrossing x = qv7test::StandardPlotCrossing();
  // The outlet's crown is at 99 + 3 = 102 ft and the inlet's at 103 ft, so a channel bed at 104 ft
  // puts the whole pipe under water.
  x.m_tailwaterChannel.m_invertElevation = 104.0;
  // A high road keeps the flow from overtopping, so all 30 cfs pass through the pipe as the
  // velocity below assumes.
  x.m_roadway.m_crestElevation = 130.0;
  const int f = FlowIndex(x, 30.0);
  ASSERT_GE(f, 0);
  P dialog;
  Open(dialog, &x, 0, f);
  const std::string code = x.m_output.m_flowTypeTextTable.at(static_cast<size_t>(f)).at(0);
  ASSERT_TRUE(profileData::IsFullBarrelFlowType(code)) << code;
  ASSERT_EQ(dialog.m_depths.size(), 2u);
  // For 3 ft: 9 * pi / 4 = 7.07 square feet, 30 / 7.07 = 4.24 ft/s, and a radius of 3 / 4 ft.
  const double area = M_PI * 9.0 / 4.0, v = 30.0 / area, r = 0.75;
  const double se = std::pow(0.012 * v / (1.486 * std::pow(r, 2.0 / 3.0)), 2.0);
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_NEAR(dialog.m_areas[i], area, 1e-3 * area);
    EXPECT_NEAR(dialog.m_velocities[i], v, 1e-3 * v);
    EXPECT_NEAR(dialog.m_energySlopes[i], se, 3e-3 * se);
  }
}

TEST_F(ProfileDataDialogTest, DecreasingStationsStillCountFromTheInlet) {
  ECrossing x = qv7test::StandardPlotCrossing();
  // The inlet has the higher station, so distances must be measured as a length from the inlet and
  // not taken from the station's sign.
  x.m_culverts[0].m_siteData.m_inletStation = 100.0;
  x.m_culverts[0].m_siteData.m_outletStation = 0.0;
  const int f = FlowIndex(x, 30.0);
  ASSERT_GE(f, 0);
  P dialog;
  Open(dialog, &x, 0, f);
  const CSpreadSheetZOLT& grid = dialog.Table();
  ASSERT_GT(grid.GetRowCount(), 2) << DumpSheet(grid);
  EXPECT_NEAR(Number(grid, 1, 0), 0.0, 1e-9);
  for (int r = 2; r < grid.GetRowCount(); ++r)
    EXPECT_GT(Number(grid, r, 0), Number(grid, r - 1, 0)) << r;
  // The last point lies at the outlet, 100 ft away; half a foot is allowed for where the profile
  // ends.
  EXPECT_NEAR(Number(grid, grid.GetRowCount() - 1, 0), 100.0, 0.5);
}

TEST_F(ProfileDataDialogTest, BrokenBackSegmentsContinueFromTheirBreakStations) {
  // Drop Pipe as it stands (single, break at 60 ft), and made double: 120 ft at the inlet, upper
  // break (40 ft, 118 ft), lower break (80 ft, 100 ft), 99.5 ft at 150 ft.
  for (int type : {1, 2}) {
    // Loaded again for each type, as the double-break pass changes the stored pipe. The references
    // are taken afterwards because loading replaces the crossings.
    ASSERT_TRUE(qv7test::LoadBundledExample());
    ECrossing& hill = g_crossings[1];
    EQV7CulvertCalcs& pipe = hill.m_culverts[0];
    if (type == 2) {
      pipe.m_brokenBackData.SetBrokenBackType(2);
      pipe.m_siteData.m_upperBreakStation = 40.0;
      pipe.m_siteData.m_upperBreakElevation = 118.0;
      pipe.m_siteData.m_lowerBreakStation = 80.0;
      pipe.m_siteData.m_lowerBreakElevation = 100.0;
    }
    const int f = FlowIndex(hill, 60.0);
    ASSERT_GE(f, 0) << type;
    P dialog;
    Open(dialog, &hill, 0, f);
    const auto& data = pipe.m_brokenBackData;
    // Read only after the dialog has run, so these are the segment profiles that belong to the
    // rows shown.
    const size_t upper = data.m_upperBarrel.m_stationVec.size();
    const size_t middle = type == 2 ? data.m_middleBarrel.m_stationVec.size() : 0;
    const size_t lower = data.m_lowerBarrel.m_stationVec.size();
    ASSERT_GT(upper, 0u) << type;
    ASSERT_GT(lower, 0u) << type;
    ASSERT_EQ(dialog.m_distances.size(), upper + middle + lower) << type;
    for (size_t i = 0; i < upper; ++i)
      EXPECT_EQ(dialog.m_distances[i], data.m_upperBarrel.m_stationVec[i]);
    // Each segment counts its stations from its own start: a middle point at 10 ft belongs at 40 +
    // 10 = 50 ft.
    for (size_t i = 0; i < middle; ++i)
      EXPECT_DOUBLE_EQ(dialog.m_distances[upper + i], data.m_middleBarrel.m_stationVec[i] + 40.0)
          << i;
    // The lower segment starts at the second break of a double pipe, or at the only break of a
    // single one.
    const double lowerBreak = type == 2 ? 80.0 : 60.0;
    for (size_t i = 0; i < lower; ++i)
      EXPECT_DOUBLE_EQ(dialog.m_distances[upper + middle + i],
                       data.m_lowerBarrel.m_stationVec[i] + lowerBreak)
          << i;
    // Shears from each point's own radius, depth and slope.
    for (size_t i = 0; i < dialog.m_distances.size(); ++i) {
      // A point without a finite area has no shear to compare, and NaN would fail any tolerance.
      if (!std::isfinite(dialog.m_areas[i])) continue;
      EXPECT_NEAR(dialog.m_boundaryShears[i],
                  kGamma * dialog.m_hydraulicRadii[i] * dialog.m_energySlopes[i], 1e-9);
      EXPECT_NEAR(dialog.m_maxShears[i], kGamma * dialog.m_depths[i] * dialog.m_energySlopes[i],
                  1e-9);
    }
    EXPECT_TRUE(dialog.m_elevations.empty());
    ExpectNoNonNumbers(dialog.Table());
  }
}

TEST_F(ProfileDataDialogTest, AnEmbeddedCulvertKeepsItsStoredShape) {
  ECrossing& mill = g_crossings[0];
  mill.m_culverts[0].m_embedmentDepth = 6.0;  // in
  const int f = FlowIndex(mill, 75.0);
  ASSERT_GE(f, 0);
  P dialog;
  Open(dialog, &mill, 0, f);
  // Embedment changes the barrel's working geometry, so this checks that the stored shape code is
  // still 1 after analysis and dialog.
  EXPECT_EQ(mill.m_culverts[0].m_shapeCode, 1);
  EXPECT_FALSE(dialog.m_depths.empty());
  ExpectNoNonNumbers(dialog.Table());
}

TEST_F(ProfileDataDialogTest, InputsOutsideTheCrossingLeaveTheGridEmpty) {
  ECrossing& mill = g_crossings[0];
  struct Case {
    const char* name;
    bool crossing;
    int culvert, flow, barrels;
  };
  // Each case spoils a single input and keeps the others valid. The crossing has culverts 0 and 1,
  // so 2 is the first index past the end.
  const Case cases[] = {
      {"no crossing", false, 0, 0, 1},         {"negative culvert", true, -1, 0, 1},
      {"culvert past the end", true, 2, 0, 1}, {"negative flow", true, 0, -1, 1},
      {"flow past the list", true, 0, 99, 1},  {"no barrels", true, 0, 0, 0},
  };
  for (const Case& c : cases) {
    mill.m_culverts[0].m_siteData.m_numberOfBarrels = c.barrels;
    P dialog;
    dialog.m_crossing = c.crossing ? &mill : nullptr;
    dialog.m_culvertIndex = c.culvert;
    dialog.m_flowIndex = c.flow;
    ASSERT_TRUE(dialog.BeginModal()) << c.name;
    // Called directly because its false result is the refusal being tested.
    EXPECT_FALSE(dialog.OnInitDialog()) << c.name;
    // Not even the title row is made for refused input.
    EXPECT_EQ(dialog.Table().GetRowCount(), 0) << c.name;
    EXPECT_TRUE(dialog.m_distances.empty()) << c.name;
  }
}

TEST_F(ProfileDataDialogTest, ADryPointShowsOnlyDistanceAndDepth) {
  // No discharge in the 3 ft plot pipe (inverts 100 and 99 ft): a level pool that leaves the
  // inlet dry, where no area, velocity or slope exists.
  ECrossing x = qv7test::StandardPlotCrossing();
  // Puts zero in the flow list, ahead of the last entry, so that FlowIndex can find it.
  qv7test::SetUserFlows(x, {0, 10, 30});
  const int f = FlowIndex(x, 0.0);
  ASSERT_GE(f, 0);
  P dialog;
  Open(dialog, &x, 0, f);
  const CSpreadSheetZOLT& grid = dialog.Table();
  ASSERT_GE(grid.GetRowCount(), 3) << DumpSheet(grid);
  int dry = 0, wet = 0;
  for (int r = 1; r < grid.GetRowCount(); ++r) {
    const double y = Number(grid, r, 1);
    // Distance and depth must be present as text, since the numeric reading turns a blank into 0
    // and would pass it off as dry.
    EXPECT_FALSE(grid.GetText(r, 0).empty());
    EXPECT_FALSE(grid.GetText(r, 1).empty());
    if (y <= 0.0) {
      for (int c = 2; c < 9; ++c) EXPECT_EQ(grid.GetText(r, c), "") << r << "," << c;
      ++dry;
    } else {
      double area, radius;
      CircularSegment(3.0, y, area, radius);
      // Both the depth read from the grid and the cell compared are rounded, hence 0.002.
      EXPECT_NEAR(Number(grid, r, 2), area, 0.002) << r;
      EXPECT_NEAR(Number(grid, r, 4), radius, 0.002) << r;
      // A wet point without discharge has a real velocity of zero and prints it; a dry one stays
      // blank.
      EXPECT_EQ(grid.GetText(r, 3), "0.000") << r;  // no discharge
      ++wet;
    }
  }
  // Both kinds must occur, or one branch above would pass without having checked anything.
  EXPECT_GT(dry, 0);
  EXPECT_GT(wet, 0);
  ExpectNoNonNumbers(grid);
}

}  // namespace

}  // namespace profile_data_dialog_test_file
