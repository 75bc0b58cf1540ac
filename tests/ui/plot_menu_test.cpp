// The plot menu on a plot without a window: the menu resources, the dispatcher's current plot
// (cleared by every command), the legend check marks, framing, Axis Titles and View Values run
// through scripted dialogs.
#include <gtest/gtest.h>

#include <cctype>
#include <set>

#include <algorithm>

#include <cmath>

#include "ui/menu_resources.h"
#include "ui/plot/plot.h"
#include "ui/plot/plot_dialogs.h"
#include "ui/plot/plot_hosts.h"
#include "ui/plot/plot_properties.h"
#include "ui/plot_frame_link.h"
#include "ui/scripted_dialogs.h"

namespace plot_menu_test_file {

using namespace PlotProp;

namespace {

// Builds a plot with two subsets, makes it the dispatcher's current plot and sends it menu
// commands, then checks the chart store, the labels or the dialog contents that result. A command
// clears the current plot, so MakeCurrent has to run again before the next one. Commands that open
// a dialog need a scripted answer registered with ScriptedDialogs first; the script runs inside
// the command, so its findings can be checked once the command returns. The menu resources are
// read directly, and hit testing asks the chart itself, so neither needs a current plot.
std::vector<std::string> Texts(const std::vector<PopupMenuItem>& items) {
  std::vector<std::string> out;
  for (const PopupMenuItem& i : items) out.push_back(i.text);
  return out;
}

class PlotMenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Plot, chart and host state outlives a single test, so it is emptied here before the new plot
    // takes its id and chart.
    ResetPlotState();
    ResetCharts();
    ResetPlotHosts();
    SetPlotHostFactory(nullptr);
    plot = std::make_unique<EPlot>(kChartKind, "Profile", nullptr, false, false);
    // Two subsets of three points; the second point of the first has no data.
    EPlotData data;
    // The last argument is the x mode. Mode 0 keeps an x value for each point; in mode 1 SetPoint
    // would be ignored.
    data.Init(2, 3, 0);
    const double xs[2][3] = {{0.0, kNoData, 100.0}, {10.0, 55.5, 90.0}};
    // The 7.0 beside the missing x is an ordinary value, so the tests show that a missing x is
    // enough to drop the whole point.
    const double ys[2][3] = {{100.5, 7.0, 99.0}, {1.25, 2.0, 3.0}};
    for (int s = 0; s < 2; ++s)
      for (int p = 0; p < 3; ++p) data.SetPoint(s, p, xs[s][p], ys[s][p]);
    data.SendToChart(plot->GetChart());
    plot->SetXAxisLabel("Station (ft)");
    plot->SetYAxisLabel("Elevation (ft)");
    plot->SetSubsetLabel(0, "Water surface");  // one label for two subsets
    chart = plot->Chart();
  }
  void TearDown() override {
    // The plot goes first, while its chart and the frame link still exist for its destructor.
    plot.reset();
    ResetPlotState();
    ResetCharts();
  }
  // The plot becomes current as by a double click.
  void MakeCurrent() {
    SelectCurrentPlot(plot.get());
    // A failed ASSERT leaves only this helper; the calling test would go on without a current
    // plot.
    ASSERT_EQ(frame.dispatcher.CurrentPlot(), plot.get());
  }

  qv7test::PlotFrameLink frame;
  std::unique_ptr<EPlot> plot;
  // Borrowed from the plot, whose destructor closes the chart, so the pointer must not be used
  // after plot.reset().
  ChartModel* chart = nullptr;
};

TEST_F(PlotMenuTest, MenuResourcesHoldThePlotItemsAndThePlanView) {
  const std::vector<std::string> plotItems = {
      "&Display Options...", "&Axis Titles...", "&Set As Display Defaults", "&Legend",
      "&Frame Plot",         "&Maximize Plot",  "&View Values...",          "&Export/Print...",
      "Refresh Plot"};
  // The lists are compared in order, so a moved item fails as well as a missing one.
  for (int menu : {kMenuPlotCulvert, kMenuPlotResults, kMenuFrontView})
    EXPECT_EQ(Texts(LoadPopupMenu(menu)), plotItems);
  // Counting from zero, item 3 is Legend. The test of the legend marks relies on the same
  // position.
  EXPECT_EQ(Texts(LoadPopupMenu(kMenuPlotCulvert)[3].submenu),
            (std::vector<std::string>{"&None", "&Top", "&Bottom", "&Left", "&Right"}));
  EXPECT_EQ(Texts(LoadPopupMenu(kMenuPlanView)),
            (std::vector<std::string>{"&Open Image", "&Define Map", "&Remove Image"}));
  // The project tree's menus, a separator as an empty text.
  EXPECT_EQ(Texts(LoadPopupMenu(kMenuCrossing)),
            (std::vector<std::string>{
                "&Culvert Crossing Data", "Analy&ze Crossing", "&Energy Dissipation",
                "Analyze AOP with stream simulation", "Crossing &Notes", "", "&Add Culvert",
                "Define Roadway Culvert &Stations...", "&Delete", "D&uplicate", "Rena&me"}));
  EXPECT_EQ(Texts(LoadPopupMenu(kMenuCulvert)),
            (std::vector<std::string>{"&Culvert Crossing Data", "Analy&ze Crossing",
                                      "&Energy Dissipation", "Analyze AOP with stream simulation",
                                      "Culvert &Notes", "", "&Delete", "D&uplicate", "Rena&me"}));
  EXPECT_EQ(Texts(LoadPopupMenu(kMenuProjectRoot)),
            (std::vector<std::string>{"&Add Culvert Crossing", "&Delete All Crossings", "",
                                      "Project &Notes", "Create &Report"}));
  // Separators count as items: the empty text is item 5 here, so Add Culvert is 6 and Define
  // Roadway Culvert Stations is 7.
  EXPECT_EQ(LoadPopupMenu(kMenuCrossing)[6].id, 32891);
  EXPECT_EQ(LoadPopupMenu(kMenuCrossing)[7].id, ID_ROAD_CULVERT_STATIONS);
  // This menu has no Add Culvert, so the first item after the separator, number 6, is Delete. In
  // the root menu, item 1 is Delete All Crossings.
  EXPECT_EQ(LoadPopupMenu(kMenuCulvert)[6].id, 32850);
  EXPECT_EQ(LoadPopupMenu(kMenuProjectRoot)[1].id, 32890);
}

// The letter after '&' picks the item from the keyboard: two alike in one menu reach only the first.
TEST(PopupMenuMnemonics, AreUniqueInEveryMenu) {
  for (int menu : {kMenuPlotCulvert, kMenuPlanView, kMenuInputErrorPlot, kMenuStationsPlot,
                   kMenuCrossing, kMenuCulvert, kMenuProjectRoot}) {
    // A work list: submenus found on the way are appended and checked in their turn, each with its
    // own set of letters.
    std::vector<std::vector<PopupMenuItem>> menus{LoadPopupMenu(menu)};
    // Walked by index, with the size read again on each pass, because the loop body makes the list
    // longer.
    for (std::size_t m = 0; m < menus.size(); ++m) {
      std::set<char> seen;
      for (const PopupMenuItem& item : menus[m]) {
        // Growing the outer list may move the inner vectors but leaves their elements in place, so
        // item and the loop around it stay valid.
        if (!item.submenu.empty()) menus.push_back(item.submenu);
        const std::size_t amp = item.text.find('&');
        // A text without '&', such as a separator, or with '&' as its last character has no letter
        // to compare.
        if (amp == std::string::npos || amp + 1 >= item.text.size()) continue;
        // Letters are compared in lower case: "&Delete" gives d and "D&uplicate" gives u. The cast
        // to unsigned char is needed because tolower is undefined for negative values other than
        // EOF.
        const char key =
            static_cast<char>(std::tolower(static_cast<unsigned char>(item.text[amp + 1])));
        // insert reports false in second when the letter is already in the set, so the later of
        // two like items is the one named.
        EXPECT_TRUE(seen.insert(key).second) << "menu " << menu << ": " << item.text;
      }
    }
  }
}

TEST_F(PlotMenuTest, ViewValuesListsThePointsWithNumberText) {
  chart->SetInt(kReverseY, 1);
  MakeCurrent();
  std::vector<std::vector<std::string>> rows;
  // Can only change from true to false, so one editable cell or one other colour fails the test.
  bool allReadOnlyGrey = true;
  qv7test::ScriptedDialogs dialogs;
  // The grid belongs to the dialog, so the script copies its texts while the dialog is open and
  // the comparison waits until after the command.
  dialogs.Expect(CDlgPlotViewValues::kTemplateId, [&](DialogDriver& d) {
    const CSpreadSheetZOLT& grid = *d.dialog().Grid(CDlgPlotViewValues::kGridId);
    for (int r = 0; r < grid.GetRowCount(); ++r) {
      rows.emplace_back();
      for (int c = 0; c < grid.GetColumnCount(); ++c) {
        rows.back().push_back(grid.GetText(r, c));
        allReadOnlyGrey = allReadOnlyGrey && grid.IsCellReadOnly(r, c) &&
                          grid.GetCell(r, c)->GetBackColor() == RgbColor(200, 200, 200);
      }
    }
    // Row 3, column 2 is the blank y of the missing pair. A click there must not keep OK from
    // closing the dialog.
    d.grid(CDlgPlotViewValues::kGridId).click(3, 2);
    d.click(IDOK);
  });
  ASSERT_TRUE(frame.dispatcher.RunCommand(ID_PLOT_VIEW_VALUES));
  // Numbers show at least one decimal and more only where the value has them: 100 gives "100.0",
  // while 1.25 with its sign reversed gives "-1.25".
  const std::vector<std::vector<std::string>> expected = {
      {"", "Station (ft)", "Elevation (ft)", "Station (ft)", "Elevation (ft)"},
      {"", "Plot 1", "", "Plot 2", ""},         // one label for two subsets: numbered names
      {"1", "0.0", "-100.5", "10.0", "-1.25"},  // y with its sign reversed
      {"2", "", "", "55.5", "-2.0"},            // x = -9999.0: a blank pair
      {"3", "100.0", "-99.0", "90.0", "-3.0"},
  };
  EXPECT_EQ(rows, expected);
  EXPECT_TRUE(allReadOnlyGrey);
  EXPECT_EQ(frame.dispatcher.CurrentPlot(), nullptr);
}

TEST_F(PlotMenuTest, ViewValuesOpensLargeEnoughToShowItsWholeTable) {
  MakeCurrent();
  qv7test::ScriptedDialogs dialogs;
  dialogs.Expect(CDlgPlotViewValues::kTemplateId, [&](DialogDriver& d) {
    const CSpreadSheetZOLT& grid = *d.dialog().Grid(CDlgPlotViewValues::kGridId);
    // Every column as wide as its widest text, and all of them and every row in view.
    for (int c = 0; c < grid.GetColumnCount(); ++c) {
      int widest = 0;
      for (int r = 0; r < grid.GetRowCount(); ++r) {
        int w = 0, h = 0;
        // The extent is the room the cell's content needs; the column must be at least as wide as
        // the largest one found.
        grid.GetCell(r, c)->GetCellExtent(grid, w, h);
        widest = std::max(widest, w);
      }
      EXPECT_GE(grid.GetColumnWidth(c), widest) << c;
    }
    EXPECT_LE(grid.GetTotalWidth(), grid.GetClientWidth());
    EXPECT_LE(grid.GetTotalHeight(), grid.GetClientHeight());
    EXPECT_EQ(grid.GetMaxScrollX(), 0);
    // OK stays at the bottom right, below the grid.
    const ControlRect ok = d.dialog().GetControl(IDOK)->Rect();
    const ControlRect table = d.dialog().GetControl(CDlgPlotViewValues::kGridId)->Rect();
    // Top plus height minus 1 is the table's last pixel row, so the button may start on the very
    // next row but may not overlap.
    EXPECT_GT(ok.top, table.top + table.height - 1);
    EXPECT_LE(ok.left + ok.width, d.dialog().ClientWidth());
    d.click(IDOK);
  });
  ASSERT_TRUE(frame.dispatcher.RunCommand(ID_PLOT_VIEW_VALUES));
}

TEST_F(PlotMenuTest, EveryCommandClearsTheCurrentPlot) {
  const int commands[] = {ID_PLOT_DISPLAY_OPTIONS, ID_PLOT_EXPORT,       ID_PLOT_FRAME,
                          ID_PLOT_LEGEND_NONE,     ID_PLOT_LEGEND_TOP,   ID_PLOT_LEGEND_BOTTOM,
                          ID_PLOT_LEGEND_LEFT,     ID_PLOT_LEGEND_RIGHT, ID_PLOT_MAXIMIZE,
                          ID_PLOT_REFRESH,         ID_PLOT_SET_DEFAULTS, ID_PLOT_AXIS_TITLES,
                          ID_PLOT_VIEW_VALUES};
  for (int id : commands) {
    // Lives for one pass only, so a script cannot be carried over to the next command. Just the
    // two commands that open a dialog register one, closed once by Escape and once by Enter.
    qv7test::ScriptedDialogs dialogs;
    if (id == ID_PLOT_AXIS_TITLES)
      dialogs.Expect(CDlgAxisTitles::kTemplateId, [](DialogDriver& d) { d.pressEscape(); });
    if (id == ID_PLOT_VIEW_VALUES)
      dialogs.Expect(CDlgPlotViewValues::kTemplateId, [](DialogDriver& d) { d.pressEnter(); });
    MakeCurrent();
    frame.OnCommand(id);
    EXPECT_EQ(frame.dispatcher.CurrentPlot(), nullptr) << "command " << id;
    // Without a current plot a command does nothing.
    EXPECT_FALSE(frame.dispatcher.RunCommand(id)) << "command " << id;
  }
  EXPECT_FALSE(frame.dispatcher.RunCommand(ID_FILE_PRINT));
}

TEST_F(PlotMenuTest, LegendMarksFollowTheCurrentPlotsLegend) {
  auto marks = [&]() {
    // Loaded afresh on each call, so no mark is left over from the call before. The result has one
    // character per item, in the order None, Top, Bottom, Left, Right.
    std::vector<PopupMenuItem> menu = LoadPopupMenu(kMenuPlotCulvert);
    UpdatePopupMenu(menu);
    std::string out;
    for (const PopupMenuItem& item : menu[3].submenu) {
      EXPECT_TRUE(item.enabled);
      out += item.checked ? "x" : ".";
    }
    return out;
  };
  EXPECT_EQ(marks(), ".....");  // no current plot
  MakeCurrent();
  // A hidden legend marks None whatever location it is given, here 1.
  plot->m_legend.Apply(false, 1);
  EXPECT_EQ(marks(), "x....");
  // None takes item 0, so location n marks item n + 1: location 2 gives "...x.", which is Left.
  const char* expected[] = {".x...", "..x..", "...x.", "....x"};
  for (int location = 0; location <= 3; ++location) {
    plot->m_legend.Apply(true, location);
    EXPECT_EQ(marks(), expected[location]);
  }
  frame.OnCommand(ID_PLOT_LEGEND_LEFT);
  // The command has cleared the current plot, so the result is read from the chart.
  EXPECT_EQ(GetPlotLegendLocation(plot->GetChart()), 2);
}

TEST_F(PlotMenuTest, FramingFollowsTheDataAndKeepsTheMarginSetting) {
  // ApplyDefaults would store 3 here, so a 0 that survives shows that framing leaves the setting
  // alone.
  chart->SetInt(kGraphMargins, 0);
  // A manual range far wider than the data, which framing has to discard.
  chart->SetDouble(kXAxisLow, -500.0);
  chart->SetDouble(kXAxisHigh, 500.0);
  chart->SetDouble(kYAxisLow, 0.0);
  chart->SetDouble(kYAxisHigh, 1000.0);
  const int redraws = chart->m_reinitializeCount;
  MakeCurrent();
  frame.OnCommand(ID_PLOT_FRAME);
  EXPECT_EQ(chart->GetInt(kGraphMargins), 0);
  // Framing removes the manual limit instead of storing a new one; the values read below come from
  // the data.
  EXPECT_FALSE(chart->HasDouble(kXAxisLow));
  // x from 0 to 100: eight steps of 12.5 round up to steps of 20, so the axis is 0 to 100.
  EXPECT_DOUBLE_EQ(chart->GetDouble(kXAxisLow), 0.0);
  EXPECT_DOUBLE_EQ(chart->GetDouble(kXAxisHigh), 100.0);
  EXPECT_EQ(chart->m_reinitializeCount, redraws + 1);
}

TEST_F(PlotMenuTest, AxisTitlesSetsBothOnOkAndRedrawsEvenWhenCancelled) {
  // Each ++redraws below expects exactly one more redraw per command.
  int redraws = chart->m_reinitializeCount;
  {
    qv7test::ScriptedDialogs dialogs;
    dialogs.Expect(CDlgAxisTitles::kTemplateId, [](DialogDriver& d) {
      EXPECT_EQ(d.dialog().GetItemText(CDlgAxisTitles::kXTitleId), "Station (ft)");
      // Changed before Escape, so the unchanged label afterwards proves that cancelling drops the
      // edit.
      d.setText(CDlgAxisTitles::kXTitleId, "Distance (ft)");
      d.pressEscape();
    });
    MakeCurrent();
    frame.OnCommand(ID_PLOT_AXIS_TITLES);
  }
  EXPECT_EQ(plot->GetXAxisLabel(), "Station (ft)");
  EXPECT_EQ(chart->m_reinitializeCount, ++redraws);
  {
    qv7test::ScriptedDialogs dialogs;
    dialogs.Expect(CDlgAxisTitles::kTemplateId, [](DialogDriver& d) {
      d.setText(CDlgAxisTitles::kXTitleId, "Distance (ft)");
      // typeText adds to the text already there, whereas setText replaces it.
      d.typeText(CDlgAxisTitles::kYTitleId, " above datum");
      d.click(IDOK);
    });
    MakeCurrent();
    frame.OnCommand(ID_PLOT_AXIS_TITLES);
  }
  EXPECT_EQ(plot->GetXAxisLabel(), "Distance (ft)");
  EXPECT_EQ(plot->GetYAxisLabel(), "Elevation (ft) above datum");
  EXPECT_EQ(chart->m_reinitializeCount, ++redraws);
}

TEST_F(PlotMenuTest, ClickingAnAxisTitleOpensAxisTitles) {
  const ChartLayout layout = chart->Layout(chart->ClientWidth(), chart->ClientHeight());
  const int x = (layout.yTitleArea.left + layout.yTitleArea.right) / 2;
  const int y = (layout.yTitleArea.top + layout.yTitleArea.bottom) / 2;
  // Records the hot spot under this pixel in the chart. The notification below carries no
  // position, so this has to come first.
  chart->RecordMouse(x, y);
  EXPECT_EQ(chart->IntArray(kHotSpot)[4], kHotSpotYAxisType);
  qv7test::ScriptedDialogs dialogs;
  dialogs.Expect(CDlgAxisTitles::kTemplateId, [](DialogDriver& d) {
    d.setText(CDlgAxisTitles::kYTitleId, "Depth (ft)");
    d.pressEnter();
  });
  // This way in needs no current plot: the chart handle alone leads to the plot.
  EXPECT_EQ(DispatchChartNotification(kNotifyHotSpot, plot->GetChart()), 1);
  EXPECT_EQ(plot->GetYAxisLabel(), "Depth (ft)");
}

TEST_F(PlotMenuTest, HitTestFindsPointsWithinFivePixels) {
  const ChartLayout l = chart->Layout(chart->ClientWidth(), chart->ClientHeight());
  // The pixel of subset 1, point 1, which lies at (55.5, 2.0).
  const int px = static_cast<int>(std::lround(l.XToPixel(55.5)));
  const int py = static_cast<int>(std::lround(l.YToPixel(2.0)));
  struct Row {
    int dx, dy, type, subset, point;
  };
  // The straight-line distance counts: (3, 4) is 5 pixels away and still hits, while (4, 4) is
  // about 5.66 away and misses.
  const Row rows[] = {
      {0, 0, kHotSpotPointType, 1, 1}, {3, 4, kHotSpotPointType, 1, 1}, {4, 4, 0, 0, 0}};
  for (const Row& r : rows) {
    const ChartHotSpot h = chart->HitTest(px + r.dx, py + r.dy);
    EXPECT_EQ(h.type, r.type) << r.dx << "," << r.dy;
    if (r.type) {
      EXPECT_EQ(h.datum1, r.subset);
      EXPECT_EQ(h.datum2, r.point);
    }
  }
}

}  // namespace

}  // namespace plot_menu_test_file
