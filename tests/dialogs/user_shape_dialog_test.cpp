// The user-defined barrel outline editor, scripted: loading from the shape tables and the
// embedded outline, the count edit typed digit by digit, the checks and their point lists,
// and the span and rise written after OK (checked against the points by hand).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/data_validation.h"
#include "dialogs/points/point_plot.h"
#include "ui/plot/plot.h"
#include "dialogs/points/user_shape_dialog.h"
#include "engine/crossing/crossing.h"
#include "foundation/settings/analysis_options.h"
#include "project/project_store.h"
#include "scripted_messages.h"
#include "ui/scripted_dialogs.h"
#include "ui/grid/spreadsheet.h"

namespace user_shape_dialog_test_file {

namespace {

using InputDlgs::CDlgDefinedCulvertShape;
constexpr int kDlg = CDlgDefinedCulvertShape::kTemplateId;
constexpr int kCount = CDlgDefinedCulvertShape::kCountId;
constexpr int kGrid = CDlgDefinedCulvertShape::kGridId;

// Starts each test from default options and an empty store. A refused OK opens a validation window
// that is reached through a global, so TearDown closes it before the next test can find it.
class UserShapeTest : public ::testing::Test {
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
  ECrossing crossing{true};
  qv7test::ScriptedDialogs dialogs;
  qv7test::ScriptedMessages messages;
};

// Mind the order, top before bottom: the dialog's constructor takes them the other way round.
struct Point {
  double x, top, bottom;
};

// Writes one column of the shape tables. Table row 0 is left alone and point i goes to row i + 1,
// so table rows match grid rows, whose row 0 is the heading. The three counts are kept equal to
// the number of points.
void StoreColumn(EQV7CulvertCalcs& c, int column, const std::vector<Point>& points) {
  for (size_t i = 0; i < points.size(); ++i) {
    c.m_shapeStations[i + 1][static_cast<size_t>(column)] = points[i].x;
    c.m_shapeCrowns[i + 1][static_cast<size_t>(column)] = points[i].top;
    c.m_shapeInverts[i + 1][static_cast<size_t>(column)] = points[i].bottom;
  }
  c.m_numShapeCoords = c.m_workingPointCount = c.m_plotPointCount = static_cast<int>(points.size());
}

// Runs the checks on a dialog that is built but not shown, and returns just the messages; the
// categories are dropped.
std::vector<std::string> Problems(const std::vector<Point>& points) {
  std::vector<double> x, top, bottom;
  for (const Point& p : points) {
    x.push_back(p.x);
    top.push_back(p.top);
    bottom.push_back(p.bottom);
  }
  // Bottom goes in before top. Both are vectors of double, so swapping them would still compile
  // and turn each outline upside down.
  CDlgDefinedCulvertShape dialog(static_cast<int>(points.size()), x, bottom, top);
  std::vector<std::string> categories, messages;
  InputDlgs::ValidateUserShapePoints(dialog, categories, messages);
  return messages;
}

TEST(UserShapeChecks, OrderAndTouchingPointsNamedExactly) {
  const std::string touch = "The top and bottom cannot touch or cross except at the ends ";
  struct Case {
    std::vector<Point> points;
    std::vector<std::string> messages;
  };
  // In the third case the first point has its top at 0 below its bottom at 1, so an end may touch
  // but not cross. In the fourth, point 7 crosses and is named while point 8 touches at the end
  // and is not. Two separate points are joined by an ampersand; the run 2, 3, 4 becomes 2-4.
  const Case cases[] = {
      {{{0, 0, 0}, {1, 2, 0}, {1, 2, 0}, {3, 1, 1}}, {}},  // equal X pass; ends may touch
      {{{0, 1, 0}, {2, 2, 0}, {1, 2, 0}, {3, 1, 0}},
       {"The points must be in order (see No.: 2 & 3)"}},
      {{{0, 0, 1}, {1, 2, 0}, {2, 2, 0}}, {touch + "(see No.: 1)"}},
      {{{0, 1, 0}, {1, 2, 0}, {2, 1, 1}, {3, 2, 0}, {4, 2, 0}, {5, 2, 0}, {6, 0, 0.5}, {7, 0, 0}},
       {touch + "(see No.: 3 & 7)"}},
      {{{0, 1, 0}, {1, 1, 1}, {2, 0, 1}, {3, 1, 1}, {4, 1, 0}}, {touch + "(see No.: 2-4)"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Problems(c.points), c.messages);
}

TEST_F(UserShapeTest, CountEditTakesUpTo19AndOkNeedsTwoPoints) {
  EQV7CulvertCalcs culvert;
  // A culvert without points still opens with two rows, so the grid has three with its heading.
  culvert.m_numShapeCoords = culvert.m_workingPointCount = 0;
  messages.Expect("Please enter less than 19 points");
  dialogs.Expect(kDlg, [&](DialogDriver& d) {
    auto& dlg = static_cast<CDlgDefinedCulvertShape&>(d.dialog());
    CSpreadSheetZOLT& grid = *dlg.Grid(kGrid);
    ASSERT_EQ(grid.GetRowCount(), 3) << "two rows of zeros";
    EXPECT_EQ(grid.GetText(1, 1), "0.0000");
    EXPECT_EQ(grid.GetText(0, 2), "Y-Top (ft)");
    d.setText(kCount, "");
    // Typing passes through the count 1 before it reaches 19, and neither is refused.
    d.typeText(kCount, "19");
    EXPECT_EQ(dlg.PointCount(), 19);
    d.setText(kCount, "");
    d.typeText(kCount, "20");
    // The digit 2 was already taken as a count when the 0 arrived, so the refused 20 falls back to
    // 2 and not to the earlier 19.
    EXPECT_EQ(dlg.GetItemText(kCount), "2") << "the count before the refused one";
    EXPECT_EQ(dlg.PointCount(), 2);
    // The count edit takes a single point; it is OK that asks for two.
    d.setText(kCount, "1");
    EXPECT_EQ(dlg.PointCount(), 1);
    d.click(IDOK);
    // The refusal shows in the validation window and leaves the editor open, so the script has to
    // cancel it.
    ASSERT_NE(g_pDataValidateDlg, nullptr);
    EXPECT_FALSE(d.dialog().IsEnded());
    d.pressEscape();
  });
  EditUserDefinedCulvertShape(crossing, culvert, 0);
  EXPECT_EQ(culvert.m_numShapeCoords, 0) << "Cancel writes nothing";
}

// An arch of five points: span = 8 − 0 = 8 ft; rise = max top 5 − min bottom 0 = 5 ft.
TEST_F(UserShapeTest, OkWritesTheColumnAndHandSpanAndRise) {
  EQV7CulvertCalcs culvert;
  StoreColumn(culvert, 2, {{0, 1, 1}, {2, 4, 0}, {4, 5, 0}, {6, 4, 0}, {8, 1, 1}});
  culvert.m_shapeStations[6][2] = 42.0;  // a row beyond the count keeps its value
  dialogs.Expect(kDlg, [&](DialogDriver& d) {
    // Grid row 3 is the third point and column 2 its Y-Top, so 5 becomes 5.5 and the rise 5.5 - 0
    // = 5.5 ft.
    d.grid(kGrid).edit(3, 2, "5.5");
    d.click(IDOK);
  });
  EditUserDefinedCulvertShape(crossing, culvert, 2);
  EXPECT_DOUBLE_EQ(culvert.m_shapeCrowns[3][2], 5.5);
  EXPECT_DOUBLE_EQ(culvert.m_shapeStations[6][2], 42.0);
  EXPECT_DOUBLE_EQ(culvert.m_span, 8.0);
  EXPECT_DOUBLE_EQ(culvert.m_rise, 5.5);
  // The working count follows the five points written, not the stray value in row 6.
  EXPECT_EQ(culvert.m_workingPointCount, 5);
}

// Tops all below 0 (−3 at most) and bottoms down to −6: the rise is measured from 0, 6 ft.
TEST_F(UserShapeTest, EmbeddedOutlineReplacedWholeAndRiseFromZero) {
  EQV7CulvertCalcs culvert;
  // A culvert with an embedment depth is edited through its embedded outline instead of the shape
  // tables.
  culvert.m_embedmentDepth = 6.0;
  ASSERT_TRUE(culvert.IsEmbedded());
  // The points alternate between -3/-6 and -4/-5, top over bottom, at x = 0 to 21.
  for (int i = 0; i < 22; ++i) culvert.AddEmbedCoordinate(i, -3.0 - (i % 2), -6.0 + (i % 2));
  culvert.m_numShapeCoords = culvert.m_workingPointCount = 22;
  dialogs.Expect(kDlg, [&](DialogDriver& d) {
    // The limit on the count applies to typing; the 22 stored points load with a heading above
    // them, and it is OK that refuses them.
    EXPECT_EQ(d.dialog().Grid(kGrid)->GetRowCount(), 23) << "a long outline loads whole";
    d.click(IDOK);
    ASSERT_NE(g_pDataValidateDlg, nullptr);
    EXPECT_EQ(g_pDataValidateDlg->ErrorGrid().GetRowCount() > 0, true);
    d.setText(kCount, "");
    // Cutting the count to 4 keeps the first four points, x = 0 to 3, and the second OK passes.
    d.typeText(kCount, "4");
    d.click(IDOK);
  });
  EditUserDefinedCulvertShape(crossing, culvert, 0);
  ASSERT_EQ(culvert.GetNumEmbedCoordinates(), 4);
  // The span is 3 - 0 = 3 ft. The rise is 0 - (-6) = 6 ft, where the points alone would give -3 -
  // (-6) = 3.
  EXPECT_DOUBLE_EQ(culvert.m_span, 3.0);
  EXPECT_DOUBLE_EQ(culvert.m_rise, 6.0);
}

// Three points (0,2/0) (1,3/−1) (2,2/0): each line runs up or down the end verticals.
TEST_F(UserShapeTest, PlotOutlinesTheBarrelWithClosedLines) {
  EQV7CulvertCalcs culvert;
  StoreColumn(culvert, 0, {{0, 2, 0}, {1, 3, -1}, {2, 2, 0}});
  dialogs.Expect(kDlg, [&](DialogDriver& d) {
    // The plot stays after the editor is cancelled, so it can be examined once the dialog has
    // returned.
    d.click(CDlgDefinedCulvertShape::kPlotId);
    d.pressEscape();
  });
  EditUserDefinedCulvertShape(crossing, culvert, 0);
  EPlot* plot = LastPointPlot();
  ASSERT_NE(plot, nullptr);
  EXPECT_EQ(plot->GetTitle(), "Culvert Shape");
  std::vector<std::vector<double>> xs, ys;
  plot->GetPlotValues(xs, ys);
  ASSERT_EQ(xs.size(), 2u);
  // Three points give five plot points, since the first and last x are repeated for the end
  // verticals. The top line starts at the first bottom, 0, rises to 2 and ends at the last bottom;
  // the bottom line starts and ends at the tops.
  EXPECT_EQ(xs[0], (std::vector<double>{0, 0, 1, 2, 2}));
  EXPECT_EQ(ys[0], (std::vector<double>{0, 2, 3, 2, 0}));
  EXPECT_EQ(ys[1], (std::vector<double>{2, 0, -1, 0, 2}));
  std::vector<std::string> labels;
  plot->GetSubsetLabels(labels);
  EXPECT_EQ(labels, (std::vector<std::string>{"Y-Top", "Y-Bottom"}));
  EXPECT_EQ(plot->GetXAxisLabel(), "X (ft)");
  // TearDown does not close point plots, so the test does.
  ClosePointPlots();
}

}  // namespace

}  // namespace user_shape_dialog_test_file
