// The culvert stations dialog, scripted: its rows by barrel count, the station limits of constant
// and irregular roadways in both unit systems, and what OK writes (and never without a crossing).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "crossing_fixtures.h"
#include "crossing_sheet.h"
#include "dialogs/points/stations_dialog.h"
#include "engine/crossing/crossing.h"
#include "foundation/settings/analysis_options.h"
#include "platform/desktop/main_frame_link.h"
#include "project/project_store.h"
#include "ui/scripted_dialogs.h"
#include "ui/grid/spreadsheet.h"

namespace stations_dialog_test_file {

namespace {

using namespace qv7test;

using InputDlgs::CDlgRoadCulvStation;
constexpr int kDlg = CDlgRoadCulvStation::kTemplateId;
constexpr int kGrid = CDlgRoadCulvStation::kGridId;

// Stands in for the main frame and keeps the view types asked for, in order, so a test can tell
// one request from two or from none.
class RecordingFrame : public MainFrameLink {
 public:
  void SetViewType(int type) override { views.push_back(type); }
  std::vector<int> views;
};

// The crossing store and the unit system are globals that the tests change and do not put back, so
// both are reset before and after each test.
class StationsDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetAnalysisOptions();
    ResetProjectStore();
  }
  void TearDown() override {
    ResetProjectStore();
    ResetAnalysisOptions();
  }
  qv7test::ScriptedDialogs dialogs;
  RecordingFrame frame;
  // Declared after frame, so it is destroyed first and does not outlive the object it points to.
  ScopedMainFrameLink link{&frame};
};

// A constant roadway from station 100 ft, 200 ft long; culverts "West Pipe" (1 barrel) and "Box" (3).
ECrossing Crossing() {
  ECrossing x(false);
  SetPavedRoadway(x.m_roadway, 110.0, 200.0);
  // The point count is set before the two stations are written by index.
  x.m_roadway.SetNumPoints(2);
  x.m_roadway.m_stations[0] = 100.0;
  x.m_roadway.m_stations[1] = 300.0;
  x.m_culverts.push_back(CircularCulvert("West Pipe", 3.0, 100.0, 99.0));
  x.m_culverts.push_back(CircularCulvert("Box", 4.0, 100.0, 99.0));
  // Three barrels give Box a Barrel Spacing row below its own, while West Pipe with one barrel
  // gets none. The spacing counts as the clear gap between barrels: 3 x 4 ft + 2 x 6 ft = 24 ft
  // across.
  x.m_culverts[1].m_siteData.m_numberOfBarrels = 3;
  x.m_culverts[1].m_barrelSpacing = 6.0;
  x.m_culverts[0].m_roadwayStation = 120.0;
  return x;
}

// Stores a copy, so later checks must read g_crossings[0] and not x. Index 0 is the new crossing
// only if the store was empty, as it is after SetUp.
void MakeCurrent(const ECrossing& x) {
  g_crossings.push_back(x);
  g_currentCrossing = 0;
}

// West Pipe: 3 ft at 120 ft (right edge 121.5); Box: three 4 ft barrels 6 ft apart, 24 ft wide.
TEST(PlaceAddedCulvert, BesideTheRightmostCulvertWithinTheRoadwayOnceStationsAreDefined) {
  // In the second case Box ends at 50 + 12 = 62 ft, so the pipe is rightmost, yet the gap is the 4
  // ft span of Box and not the pipe's own 3 ft. In the third the sum would be 290 + 12 + 4 + 1 =
  // 307 ft, which the roadway end cuts to 300.
  const struct {
    const char* name;
    bool stationsSet;
    double boxStation;  // ft
    double expected;    // ft, the added 2 ft pipe's station
  } cases[] = {
      {"right of the box: 212 + one 4 ft span + half of 2 ft", true, 200.0, 217.0},
      {"right of the pipe", true, 50.0, 121.5 + 4.0 + 1.0},
      {"the roadway ends at 300 ft", true, 290.0, 300.0},
      {"no stations yet: the front view asks for them", false, 200.0, 0.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ECrossing x = Crossing();
    x.m_roadway.m_culvertStationsSet = c.stationsSet;
    x.m_culverts[1].m_roadwayStation = c.boxStation;
    // The new pipe goes in last, at index 2, with no station given, so the 0 expected in the
    // fourth case means that no place was chosen.
    x.m_culverts.push_back(CircularCulvert("New", 2.0, 100.0, 99.0));
    InputDlgs::PlaceAddedCulvert(x, 2);
    EXPECT_DOUBLE_EQ(x.m_culverts[2].m_roadwayStation, c.expected);
    // Placing the new culvert must not move those already there.
    EXPECT_DOUBLE_EQ(x.m_culverts[0].m_roadwayStation, 120.0);
  }
}

TEST_F(StationsDialogTest, RowsPerCulvertAndBarrelSpacingAndTheConstantRoadwayLimits) {
  MakeCurrent(Crossing());
  // The script runs inside ShowRoadCulvStationDialog, so it is queued before that call and has to
  // end by closing the dialog.
  dialogs.Expect(kDlg, [](DialogDriver& d) {
    auto& dialog = static_cast<CDlgRoadCulvStation&>(d.dialog());
    CSpreadSheetZOLT& grid = *d.dialog().Grid(kGrid);
    EXPECT_EQ(d.dialog().GetItemText(CDlgRoadCulvStation::kFirstStationId), "100.00 ft");
    EXPECT_EQ(d.dialog().GetItemText(CDlgRoadCulvStation::kLengthId), "200.00 ft");
    // The heading, West Pipe, Box and the spacing row of Box.
    ASSERT_EQ(grid.GetRowCount(), 4);
    EXPECT_EQ(grid.GetText(0, 0), "Culvert Name");
    EXPECT_EQ(grid.GetText(0, 1), "Station (ft)");
    EXPECT_EQ(grid.GetText(1, 0), "West Pipe");
    EXPECT_EQ(grid.GetText(1, 1), "120.00");
    EXPECT_EQ(grid.GetText(2, 0), "Box");
    EXPECT_EQ(grid.GetText(3, 0), "Barrel Spacing");
    EXPECT_EQ(grid.GetText(3, 1), "6.00");
    // Row 3 belongs to culvert 1 and has kind 1, the spacing; row 4 lies past the end of the grid
    // and gives -1 for both.
    EXPECT_EQ((std::vector<int>{dialog.GetStationRowCulvert(3), dialog.GetStationRowKind(3),
                                dialog.GetStationRowCulvert(4), dialog.GetStationRowKind(4)}),
              (std::vector<int>{1, 1, -1, -1}));
    struct Edit {
      int row;
      const char* text;
      bool accepted;
    };
    // The lower limit is 0, not the first station; the upper one first + length.
    for (const Edit& e : std::vector<Edit>{{1, "0", true},
                                           {1, "300", true},
                                           {1, "300.01", false},
                                           {1, "-0.01", false},
                                           {3, "0", false},
                                           {3, "2.5", true},
                                           {2, "150", true}}) {
      // The edits build on one another: 300.01 follows the accepted 300, so the refusal must bring
      // back that text and not the 120 first loaded.
      const std::string before = grid.GetText(e.row, 1);
      d.grid(kGrid).edit(e.row, 1, e.text);
      // Accepted text is compared as a number, because the grid shows 300 as 300.00.
      if (!e.accepted)
        EXPECT_EQ(grid.GetText(e.row, 1), before) << e.text;
      else
        EXPECT_EQ(std::stod(grid.GetText(e.row, 1)), std::stod(e.text)) << e.text;
    }
    // The accepted edits are already in the dialog's own crossing, while the stored one still has
    // its 120 ft.
    EXPECT_DOUBLE_EQ(dialog.Crossing().m_culverts[0].m_roadwayStation, 300.0);
    EXPECT_DOUBLE_EQ(dialog.Crossing().m_culverts[1].m_barrelSpacing, 2.5);
    EXPECT_TRUE(g_crossings[0].m_culverts[0].m_roadwayStation == 120.0)
        << "nothing stored before OK";
    d.click(IDOK);
  });
  ShowRoadCulvStationDialog();
  EXPECT_DOUBLE_EQ(g_crossings[0].m_culverts[0].m_roadwayStation, 300.0);
  EXPECT_DOUBLE_EQ(g_crossings[0].m_culverts[1].m_roadwayStation, 150.0);
  EXPECT_TRUE(g_crossings[0].m_roadway.m_culvertStationsSet);
  // OK asks the frame for view type 1, and does so once.
  EXPECT_EQ(frame.views, std::vector<int>{1});
}

TEST_F(StationsDialogTest, AnIrregularRoadwayEndsAtItsLastPointAndSiLimitsAreInMetres) {
  ECrossing x = Crossing();
  x.m_roadway.m_roadwayType = 2;
  x.m_roadway.SetNumPoints(3);
  x.m_roadway.m_stations = {10.0, 100.0, 250.0};
  x.m_roadway.m_elevations = {110.0, 109.0, 110.0};
  x.m_roadway.SetNumPoints(3);
  MakeCurrent(x);
  dialogs.Expect(kDlg, [](DialogDriver& d) {
    // The length is last station less first: 250 - 10 = 240 ft.
    EXPECT_EQ(d.dialog().GetItemText(CDlgRoadCulvStation::kLengthId), "240.00 ft");
    CSpreadSheetZOLT& grid = *d.dialog().Grid(kGrid);
    d.grid(kGrid).edit(1, 1, "250");
    EXPECT_EQ(grid.GetText(1, 1), "250.00");
    // The limit itself is taken and the next hundredth is refused, which leaves the 250 just
    // entered.
    d.grid(kGrid).edit(1, 1, "250.01");
    EXPECT_EQ(grid.GetText(1, 1), "250.00");
    d.click(IDCANCEL);
  });
  ShowRoadCulvStationDialog();
  EXPECT_DOUBLE_EQ(g_crossings[0].m_culverts[0].m_roadwayStation, 120.0) << "Cancel writes nothing";
  EXPECT_FALSE(g_crossings[0].m_roadway.m_culvertStationsSet);

  g_siUnits = 1;  // 250 ft = 76.2 m
  dialogs.Expect(kDlg, [](DialogDriver& d) {
    CSpreadSheetZOLT& grid = *d.dialog().Grid(kGrid);
    EXPECT_EQ(grid.GetText(0, 1), "Station (m)");
    // The stored stations stay in feet and are converted for display: 10 x 0.3048 = 3.048, shown
    // as 3.05.
    EXPECT_EQ(d.dialog().GetItemText(CDlgRoadCulvStation::kFirstStationId), "3.05 m");
    // 76.21 m is about 250.03 ft, just past the last point; the refused cell goes back to 120 x
    // 0.3048 = 36.58 m.
    d.grid(kGrid).edit(1, 1, "76.21");
    EXPECT_EQ(grid.GetText(1, 1), "36.58") << "120 ft shown again";
    d.grid(kGrid).edit(1, 1, "76.2");
    d.click(IDOK);
  });
  ShowRoadCulvStationDialog();
  // A tolerance is needed because the value has been through metres and back.
  EXPECT_NEAR(g_crossings[0].m_culverts[0].m_roadwayStation, 250.0, 1e-6);
}

TEST_F(StationsDialogTest, OkWithoutEditsMarksTheStationsAndWithoutACrossingWritesNothing) {
  MakeCurrent(Crossing());
  dialogs.Expect(kDlg, [](DialogDriver& d) { d.click(IDOK); });
  ShowRoadCulvStationDialog();
  EXPECT_TRUE(g_crossings[0].m_roadway.m_culvertStationsSet);
  EXPECT_EQ(frame.views, std::vector<int>{1});

  ResetProjectStore();
  // The first OK left its request in the list, which would hide whether the second one makes any.
  frame.views.clear();
  dialogs.Expect(kDlg, [](DialogDriver& d) {
    // With no crossing the dialog still opens, with its heading row alone.
    EXPECT_EQ(d.dialog().Grid(kGrid)->GetRowCount(), 1);
    d.click(IDOK);
  });
  ShowRoadCulvStationDialog();
  EXPECT_TRUE(g_crossings.empty());
  EXPECT_TRUE(frame.views.empty());
}

}  // namespace

}  // namespace stations_dialog_test_file
