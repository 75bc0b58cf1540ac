// The plot windows offscreen: the top-level default place, lookups that make nothing, the close
// box and what survives it, the chart following the window's size, unhandled notifications
// reaching the host, and the standard crossing's profile plot: a double click makes it current
// and shows its menu, whose "View Values..." lists the barrel's stations and elevations.
#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QMdiArea>
#include <QTest>

#include "gui/plot_windows.h"
#include "plot_fixtures.h"
#include "scripted_menus.h"
#include "ui/menu_resources.h"
#include "ui/plot/plot_dialogs.h"
#include "ui/plot/plot_properties.h"
#include "ui/plot_frame_link.h"
#include "ui/scripted_dialogs.h"

namespace plot_windows_test_file {

using namespace PlotProp;

namespace {

// The frame double that also notes whether the chart still existed when its window closed.
class ClosingFrame : public qv7test::PlotFrameLink {
 public:
  void OnPlotWindowClosed(int plotId, int chart) override {
    PlotFrameLink::OnPlotWindowClosed(plotId, chart);
    chartAlive.push_back(FindChart(chart) != nullptr);
  }
  std::vector<bool> chartAlive;
};

class PlotWindowsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    qv7test::ResetPlotSuiteState();
    SetPlotHostFactory(&factory);
    main.setGeometry(100, 50, 1000, 800);
    SetPlotMainWindow(&main);
  }
  void TearDown() override {
    SetPlotHostFactory(nullptr);
    SetPlotMdiArea(nullptr);
    SetPlotMainWindow(nullptr);
    QApplication::processEvents();  // windows that closed delete themselves
    qv7test::ResetPlotSuiteState();
  }
  CPlotWindowTop* TopWindow() {
    return g_plotHosts.topLevel.empty()
               ? nullptr
               : dynamic_cast<CPlotWindowTop*>(g_plotHosts.topLevel.front());
  }

  QtPlotHostFactory factory;
  QWidget main;
  ClosingFrame frame;
};

TEST_F(PlotWindowsTest, ATopLevelPlotTakesTheMiddleHalfOfTheMainWindow) {
  EPlot plot(kChartKind, "Shape", nullptr, true, false);
  CPlotWindowTop* window = TopWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->geometry(), QRect(350, 250, 500, 400));
  EXPECT_EQ(window->windowTitle(), "Shape");
  EXPECT_EQ(window->parentWidget(), &main);
  const ChartRect rect{0, 0, 10, 10};
  EXPECT_EQ(GetPlotHost(kChartKind, "Again", plot.GetPlotId(), -1, nullptr, &rect, false),
            plot.GetChart());
  EXPECT_EQ(g_plotHosts.topLevel.size(), 1u);
  EXPECT_EQ(GetWindowRegistry().Find(kWindowKindPlotTop).slot >= 0, true);
}

TEST_F(PlotWindowsTest, TheCloseBoxTellsTheFrameThenTheChartGoesAndTheNextLookupMakesAHost) {
  EPlot plot(kChartKind, "Roadway profile", nullptr, true, false);
  const ChartHandle chart = plot.GetChart();
  QPointer<CPlotWindowTop> window = TopWindow();
  ASSERT_TRUE(window);
  window->close();
  EXPECT_EQ(frame.closed, (std::vector<std::pair<int, int>>{{plot.GetPlotId(), chart}}));
  EXPECT_EQ(frame.chartAlive, std::vector<bool>{true});
  EXPECT_EQ(FindChart(chart), nullptr);
  EXPECT_EQ(FindPlotByChart(chart), &plot);
  QApplication::processEvents();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(window.isNull());  // it deleted itself
  const ChartHandle again =
      GetPlotHost(kChartKind, "Roadway profile", plot.GetPlotId(), -1, nullptr, nullptr, true);
  EXPECT_NE(again, 0);
  EXPECT_NE(again, chart);
  ASSERT_NE(TopWindow(), nullptr);
}

TEST_F(PlotWindowsTest, TheChartFillsTheClientAreaAfterAResize) {
  EPlot top(kChartKind, "Top", nullptr, true, false);
  CPlotWindowTop* window = TopWindow();
  window->resize(640, 430);
  QApplication::processEvents();
  EXPECT_EQ(window->view()->geometry(), window->rect());
  EXPECT_EQ(top.Chart()->ClientWidth(), 640);
  EXPECT_EQ(top.Chart()->ClientHeight(), 430);

  QWidget frameWindow;
  auto* area = new QMdiArea(&frameWindow);
  area->resize(800, 600);
  frameWindow.show();
  SetPlotMdiArea(area);
  EPlot child(kChartKind, "Child", nullptr, false, false);
  ASSERT_EQ(g_plotHosts.mdiChildren.size(), 1u);
  auto* sub = dynamic_cast<CPlotWindow*>(g_plotHosts.mdiChildren.front());
  ASSERT_NE(sub, nullptr);
  EXPECT_TRUE(sub->isMaximized());
  sub->showNormal();
  sub->resize(500, 350);
  QApplication::processEvents();
  EXPECT_EQ(child.Chart()->ClientWidth(), sub->view()->width());
  EXPECT_EQ(child.Chart()->ClientHeight(), sub->view()->height());
  EXPECT_EQ(sub->view()->geometry(), sub->contentsRect());
}

TEST_F(PlotWindowsTest, ANotificationThePlotLeavesReachesTheHost) {
  EPlot plot(kChartKind, "No menu", nullptr, true, false);  // its context menu is off
  CPlotWindowTop* window = TopWindow();
  window->show();
  QTest::mouseDClick(window->view(), Qt::LeftButton, Qt::NoModifier, QPoint(200, 150));
  EXPECT_EQ(window->unhandled(), std::vector<int>{kNotifyDoubleClick});
  EXPECT_EQ(frame.dispatcher.CurrentPlot(), nullptr);
}

TEST_F(PlotWindowsTest, ARightClickOpensThePlotMenuAsADoubleClickDoes) {
  ECrossing crossing(false);
  std::unique_ptr<EPlot> plot = qv7test::StandardProfilePlot(crossing);
  ASSERT_TRUE(plot) << "the crossing was refused";
  CPlotWindowTop* window = TopWindow();
  ASSERT_NE(window, nullptr);
  QApplication::processEvents();
  qv7test::ScriptedMenus menus;
  menus.ChooseNothing().ChooseNothing().ChooseNothing();
  // A right click reaches a widget as this event (the window system makes it of the press).
  QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(450, 300),
                          window->view()->mapToGlobal(QPoint(450, 300)));
  QApplication::sendEvent(window->view(), &click);
  ASSERT_EQ(menus.shown().size(), 1u) << "the right click showed no menu";
  QTest::mouseDClick(window->view(), Qt::LeftButton, Qt::NoModifier, QPoint(450, 300));
  ASSERT_EQ(menus.shown().size(), 2u) << "the double click still shows it";
  EXPECT_EQ(menus.shown()[0].size(), menus.shown()[1].size());
  for (std::size_t i = 0; i < menus.shown()[0].size(); ++i)
    EXPECT_EQ(menus.shown()[0][i].text, menus.shown()[1][i].text);
  // The menu key opens it too.
  QContextMenuEvent key(QContextMenuEvent::Keyboard, QPoint(10, 10),
                        window->view()->mapToGlobal(QPoint(10, 10)));
  QApplication::sendEvent(window->view(), &key);
  EXPECT_EQ(menus.shown().size(), 3u);
  window->close();
}

TEST_F(PlotWindowsTest, TheProfilePlotsMenuAndViewValuesListTheBarrel) {
  ECrossing crossing(false);
  std::unique_ptr<EPlot> plot = qv7test::StandardProfilePlot(crossing);
  ASSERT_TRUE(plot) << "the crossing was refused";
  CPlotWindowTop* window = TopWindow();  // no MDI area: the child plot gets a window of its own
  ASSERT_NE(window, nullptr);
  QApplication::processEvents();

  std::vector<std::vector<std::string>> barrel;
  qv7test::ScriptedMenus menus;
  qv7test::ScriptedDialogs dialogs;
  // A double click makes the plot current and shows its menu; closed without a choice.
  menus.ChooseNothing().Choose("&View Values...");
  QTest::mouseDClick(window->view(), Qt::LeftButton, Qt::NoModifier, QPoint(450, 300));
  EXPECT_EQ(frame.dispatcher.CurrentPlot(), plot.get());
  dialogs.Expect(CDlgPlotViewValues::kTemplateId, [&](DialogDriver& d) {
    const CSpreadSheetZOLT& grid = *d.dialog().Grid(CDlgPlotViewValues::kGridId);
    for (int r = 0; r < 7; ++r) barrel.push_back({grid.GetText(r, 1), grid.GetText(r, 2)});
    d.pressEnter();
  });
  QTest::mouseDClick(window->view(), Qt::LeftButton, Qt::NoModifier, QPoint(450, 300));
  ASSERT_EQ(menus.shown().size(), 2u);
  std::vector<std::string> shown;
  for (const PopupMenuItem& item : menus.shown()[0]) shown.push_back(item.text);
  std::vector<std::string> menu188;
  for (const PopupMenuItem& item : LoadPopupMenu(kMenuPlotCulvert)) menu188.push_back(item.text);
  EXPECT_EQ(shown, menu188);
  // The barrel of the 3 ft pipe from (0, 100) to (100, 99), drawn round its outline.
  const std::vector<std::vector<std::string>> expected = {{"Station (ft)", "Elevation (ft)"},
                                                          {"Barrel", ""},
                                                          {"0.0", "100.0"},
                                                          {"0.0", "103.0"},
                                                          {"100.0", "102.0"},
                                                          {"100.0", "99.0"},
                                                          {"0.0", "100.0"}};
  EXPECT_EQ(barrel, expected);
  EXPECT_EQ(frame.dispatcher.CurrentPlot(), nullptr);  // cleared after the command
  // The window renders the plot and closes cleanly.
  const QImage picture = window->grab().toImage();
  EXPECT_EQ(picture.size(), window->size());
  window->close();
  QApplication::processEvents();
  EXPECT_EQ(frame.closed.size(), 1u);
}

}  // namespace

}  // namespace plot_windows_test_file
