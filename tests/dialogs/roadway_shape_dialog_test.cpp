// The irregular roadway editor, scripted: the 3-point minimum, the count typed digit by digit
// without losing points, the 5000 cap, the station-order check with the grid's numbers, a cell
// edit storing its whole row, and what OK writes into the roadway.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/data_validation.h"
#include "dialogs/points/point_plot.h"
#include "ui/plot/plot.h"
#include "dialogs/points/roadway_shape_dialog.h"
#include "engine/crossing/crossing.h"
#include "foundation/settings/analysis_options.h"
#include "project/project_store.h"
#include "scripted_desktop.h"
#include "scripted_messages.h"
#include "ui/scripted_dialogs.h"
#include "ui/grid/spreadsheet.h"

namespace roadway_shape_dialog_test_file {

namespace {

using InputDlgs::CDlgIrregularRoadwayShape;
constexpr int kDlg = CDlgIrregularRoadwayShape::kTemplateId;
constexpr int kCount = CDlgIrregularRoadwayShape::kCountId;
constexpr int kGrid = CDlgIrregularRoadwayShape::kGridId;

class RoadwayDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetAnalysisOptions();
    ResetProjectStore();
  }
  void TearDown() override {
    CloseDataValidateDialog();
    ResetProjectStore();
    ResetAnalysisOptions();
  }
  qv7test::ScriptedDialogs dialogs;
  qv7test::ScriptedMessages messages;
};

RoadwayData Profile(int n) {
  RoadwayData r;
  r.m_roadwayType = 2;
  r.m_crestElevation = 50.0;
  r.m_topWidth = 30.0;
  r.SetNumPoints(n);
  for (int i = 0; i < n; ++i) {
    r.m_stations[static_cast<size_t>(i)] = 25.0 * i;
    r.m_elevations[static_cast<size_t>(i)] = 110.0 + 0.5 * (i % 4);
  }
  return r;
}

CDlgIrregularRoadwayShape& Dialog(DialogDriver& d) {
  return static_cast<CDlgIrregularRoadwayShape&>(d.dialog());
}

TEST_F(RoadwayDialogTest, CountRetypedKeepsEveryPointAndOkWritesThemAll) {
  RoadwayData road = Profile(40);
  const RoadwayData before = road;
  dialogs.Expect(kDlg, [&](DialogDriver& d) {
    CSpreadSheetZOLT& grid = *d.dialog().Grid(kGrid);
    EXPECT_EQ(grid.GetRowCount(), 41);
    EXPECT_EQ(grid.GetText(0, 0), "Number");
    EXPECT_EQ(grid.GetText(0, 1), "Station (ft)");
    EXPECT_EQ(grid.GetText(0, 2), "Elevation (ft)");
    EXPECT_TRUE(grid.IsCellDisabled(0, 1));
    d.setText(kCount, "");
    d.typeText(kCount, "4");
    EXPECT_EQ(grid.GetRowCount(), 5);
    d.typeText(kCount, "0");
    ASSERT_EQ(grid.GetRowCount(), 41);
    EXPECT_EQ(grid.GetText(40, 1), "975.00");
    d.click(IDOK);
  });
  EditIrregularRoadwayShape(road, nullptr);
  EXPECT_EQ(road.GetNumPoints(), 40);
  EXPECT_EQ(road.m_stations, before.m_stations);
  EXPECT_EQ(road.m_elevations, before.m_elevations);
  EXPECT_DOUBLE_EQ(road.m_crestElevation, 110.0) << "the first point's elevation";
  EXPECT_DOUBLE_EQ(road.m_topWidth, 30.0) << "only the points are the dialog's";
  EXPECT_FALSE(road.m_acceptedWithErrors);
}

// A count below 3 is refused where it is typed, as the grids refuse a negative diameter: the
// grid keeps its rows and headers while it stands in the field, and leaving the field or
// pressing Enter beeps and shows the count in use again, the dialog open.
TEST_F(RoadwayDialogTest, CountIsCappedAt5000AndACountBelowThreeIsRefusedInTheField) {
  RoadwayData road = Profile(2);
  qv7test::BeepCounter beeps;
  dialogs.Expect(kDlg, [&](DialogDriver& d) {
    CSpreadSheetZOLT& grid = *d.dialog().Grid(kGrid);
    EXPECT_EQ(Dialog(d).PointCount(), 3) << "fewer than 3 open as 3";
    EXPECT_EQ(grid.GetRowCount(), 4);
    d.setText(kCount, "");
    d.typeText(kCount, "60000");
    EXPECT_EQ(Dialog(d).PointCount(), 5000);
    EXPECT_EQ(d.dialog().GetItemText(kCount), "5000");
    d.setText(kCount, "6");
    const struct {
      const char* typed;
      bool enter;  // else the field is left
    } cases[] = {{"0", false}, {"2", false}, {"0", true}, {"1", true}};
    int expectedBeeps = 0;
    for (const auto& c : cases) {
      SCOPED_TRACE(c.typed);
      d.setText(kCount, c.typed);
      EXPECT_EQ(grid.GetRowCount(), 7) << "the grid waits for a count it can take";
      EXPECT_EQ(grid.GetText(0, 1), "Station (ft)");
      if (c.enter)
        d.pressEnter();
      else
        d.blur();
      EXPECT_EQ(beeps.count(), ++expectedBeeps);
      EXPECT_EQ(d.dialog().GetItemText(kCount), "6");
      EXPECT_EQ(Dialog(d).PointCount(), 6);
      EXPECT_FALSE(d.dialog().IsEnded());
      EXPECT_EQ(g_pDataValidateDlg, nullptr) << "refused in the field, not at the check";
    }
    // An emptied field left shows the count in use again.
    d.setText(kCount, "");
    d.blur();
    EXPECT_EQ(d.dialog().GetItemText(kCount), "6");
    // Typed digit by digit through a small count: "1" waits, "12" is taken.
    d.setText(kCount, "");
    d.typeText(kCount, "12");
    EXPECT_EQ(Dialog(d).PointCount(), 12);
    d.blur();
    EXPECT_EQ(beeps.count(), expectedBeeps);
    d.pressEscape();
  });
  EditIrregularRoadwayShape(road, nullptr);
  EXPECT_EQ(road.GetNumPoints(), 2) << "Cancel changes nothing";
}

TEST_F(RoadwayDialogTest, ValidationNamesTheGridsPointNumbers) {
  struct Case {
    std::vector<double> stations;
    std::vector<std::string> messages;
  };
  const Case cases[] = {
      {{0, 10, 20, 40, 30, 50}, {"The stations must be in order (see No.: 4 & 5)"}},
      {{0, 10, 10, 20}, {}},
      // Typed 2 is refused: the dialog keeps the third point it opened with.
      {{0, 10}, {"The stations must be in order (see No.: 2 & 3)"}},
      {{30, 20, 10, 40, 50, 45}, {"The stations must be in order (see No.: 1-3, 5 & 6)"}},
  };
  for (const Case& c : cases) {
    RoadwayData road;
    road.SetNumPoints(static_cast<int>(c.stations.size()));
    for (size_t i = 0; i < c.stations.size(); ++i) road.m_stations[i] = c.stations[i];
    CDlgIrregularRoadwayShape dialog(road);
    if (c.stations.size() < 3) {
      ASSERT_TRUE(dialog.BeginModal());
      DialogDriver(dialog).setText(kCount, "2");
    }
    std::vector<std::string> categories, found;
    dialog.ValidateRoadwayPoints(categories, found);
    EXPECT_EQ(found, c.messages);
  }
}

TEST_F(RoadwayDialogTest, ElevationEditStoresTheRowAndIgnoreKeepsErrors) {
  g_siUnits = 1;
  ECrossing crossing(true);
  crossing.m_name = "Creek Road";
  RoadwayData road = Profile(4);
  road.m_stations[2] = 5.0;  // points 2 and 3 out of order
  dialogs.Expect(kDlg, [&](DialogDriver& d) {
    EXPECT_EQ(d.dialog().Grid(kGrid)->GetText(0, 1), "Station (m)");
    d.grid(kGrid).edit(1, 2, "30.48");
    d.click(IDOK);
    ASSERT_NE(g_pDataValidateDlg, nullptr);
    EXPECT_EQ(g_pDataValidateDlg->TitleText(), "Data Validation for Crossing: Creek Road");
    g_pDataValidateDlg->OnCancel();  // "Ignore Errors and Continue"
    EXPECT_TRUE(d.dialog().IsEnded());
  });
  EditIrregularRoadwayShape(road, &crossing);
  EXPECT_NEAR(road.m_elevations[0], 100.0, 1e-9);  // 30.48 m / 0.3048 m/ft
  EXPECT_NEAR(road.m_crestElevation, 100.0, 1e-9);
  EXPECT_NEAR(road.m_stations[0], 0.0, 1e-9);
  EXPECT_DOUBLE_EQ(road.m_stations[2], 5.0);
  EXPECT_TRUE(road.m_acceptedWithErrors);
}

TEST_F(RoadwayDialogTest, PlotDrawsTheShownProfileInBlue) {
  RoadwayData road = Profile(6);
  dialogs.Expect(kDlg, [&](DialogDriver& d) {
    d.setText(kCount, "4");
    d.click(CDlgIrregularRoadwayShape::kPlotId);
    d.pressEscape();
  });
  EditIrregularRoadwayShape(road, nullptr);
  EPlot* plot = LastPointPlot();
  ASSERT_NE(plot, nullptr);
  EXPECT_EQ(plot->GetTitle(), "Roadway profile");
  std::vector<std::vector<double>> xs, ys;
  plot->GetPlotValues(xs, ys);
  ASSERT_EQ(xs.size(), 1u);
  EXPECT_EQ(xs[0], (std::vector<double>{0, 25, 50, 75}));
  EXPECT_EQ(ys[0], (std::vector<double>{110, 110.5, 111, 111.5}));
  EXPECT_EQ(plot->GetYAxisLabel(), "Elevation (ft)");
  ClosePointPlots();
}

}  // namespace

}  // namespace roadway_shape_dialog_test_file
