// Gallery pictures of the plot windows and the plan view: the standard crossing's profile plot
// in a top-level window and in the MDI area, each after a double click and Legend "Top" from
// its context menu; the plan view with a map and two crossings, one selected by a click; the
// empty plan view after a right click.
#include <gtest/gtest.h>

#include <QMainWindow>
#include <QMdiArea>
#include <QPainter>
#include <QTest>

#include "gui/views/image_window_view.h"
#include "gui/plot_windows.h"
#include "plot_fixtures.h"
#include "qt/gallery.h"
#include "scripted_menus.h"
#include "test_support.h"
#include "ui/plot/plot_properties.h"
#include "ui/plot_frame_link.h"

namespace plot_gallery_test_file {

namespace {

class PlotGalleryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    qv7test::ResetPlotSuiteState();
    SetPlotHostFactory(&factory);
  }
  void TearDown() override {
    SetPlotHostFactory(nullptr);
    SetPlotMdiArea(nullptr);
    SetPlotMainWindow(nullptr);
    QApplication::processEvents();  // windows that closed delete themselves
    qv7test::ResetPlotSuiteState();
  }
  std::unique_ptr<EPlot> ProfilePlot() { return qv7test::StandardProfilePlot(crossing); }
  // Double-clicks inside the plot area and chooses Legend "Top" from the menu.
  void LegendTopByMenu(ChartView& view, EPlot& plot) {
    qv7test::ScriptedMenus menus;
    menus.Choose("&Top");
    QTest::mouseDClick(&view, Qt::LeftButton, Qt::NoModifier,
                       QPoint(view.width() / 2, view.height() / 2));
    ASSERT_EQ(menus.shown().size(), 1u);
    EXPECT_EQ(GetPlotLegendLocation(plot.GetChart()), 0);
  }

  QtPlotHostFactory factory;
  qv7test::PlotFrameLink frame;
  ECrossing crossing{false};
};

TEST_F(PlotGalleryTest, TopLevelPlotWindow) {
  QWidget main;
  main.setGeometry(0, 0, 1800, 1290);  // the plot takes the middle half: 900 x 645
  SetPlotMainWindow(&main);
  auto plot = ProfilePlot();
  ASSERT_TRUE(plot);
  ASSERT_EQ(g_plotHosts.topLevel.size(), 1u);
  auto* window = dynamic_cast<CPlotWindowTop*>(g_plotHosts.topLevel.front());
  ASSERT_NE(window, nullptr);
  QApplication::processEvents();
  LegendTopByMenu(*window->view(), *plot);
  qv7test::SaveGalleryPicture(*window, "plot-window-top");
}

TEST_F(PlotGalleryTest, MdiPlotWindow) {
  QMainWindow main;
  auto* area = new QMdiArea;
  main.setCentralWidget(area);
  main.resize(960, 720);
  main.show();
  SetPlotMdiArea(area);
  auto plot = ProfilePlot();
  ASSERT_TRUE(plot);
  ASSERT_EQ(g_plotHosts.mdiChildren.size(), 1u);
  auto* window = dynamic_cast<CPlotWindow*>(g_plotHosts.mdiChildren.front());
  ASSERT_NE(window, nullptr);
  QApplication::processEvents();
  LegendTopByMenu(*window->view(), *plot);
  qv7test::SaveGalleryPicture(main, "plot-window-mdi");
}

// A frame that answers names and the select tool, and remembers the selection.
class MapFrame : public MainFrameLink {
 public:
  void QueryMapMode(int& mode) override { mode = 1; }
  void QueryCrossingName(int index, std::string& name) override {
    const char* names[] = {"Main St Culvert", "Mill Creek Crossing"};
    if (index >= 0 && index < 2) name = names[index];
  }
  void MapSelectCrossing(int, int index) override { selected = index; }
  int selected = -2;
};

// A generated map: fields, a creek and two roads.
std::string WriteMap(const std::string& folder) {
  QImage map(560, 400, QImage::Format_RGB32);
  map.fill(QColor(226, 236, 206));
  QPainter p(&map);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(90, 140, 210), 9, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(0, 90, 200, 170);
  p.drawLine(200, 170, 380, 260);
  p.drawLine(380, 260, 560, 300);
  p.setPen(QPen(QColor(120, 120, 120), 14));
  p.drawLine(170, 0, 230, 400);
  p.drawLine(0, 330, 560, 210);
  p.end();
  const std::string path = folder + "map.bmp";
  map.save(QString::fromStdString(path), "BMP");
  return path;
}

TEST(ImageWindowGalleryTest, MapWithTwoCrossingsOneSelectedByAClick) {
  qv7test::ScopedTempDir dir;
  MapFrame frame;
  ScopedMainFrameLink link(&frame);
  auto* window = new CImageWindow;
  window->setWindowTitle("Project: Creek.qv7");
  window->resize(600, 440);
  ASSERT_TRUE(window->model().SetImageFile(WriteMap(dir.path())));
  window->model().SetCrossingPoints({{206, 172}, {405, 265}}, {0, 1});
  window->show();
  QApplication::processEvents();
  QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, QPoint(408, 262));
  EXPECT_EQ(frame.selected, 1);
  EXPECT_EQ(window->model().SelectedCrossing(), 1);
  qv7test::SaveGalleryPicture(*window, "image-window");
  window->close();
  QApplication::processEvents();
}

TEST(ImageWindowGalleryTest, EmptyPlanViewAfterARightClick) {
  MapFrame frame;
  ScopedMainFrameLink link(&frame);
  auto* window = new CImageWindow;
  window->resize(600, 440);
  window->show();
  QApplication::processEvents();
  qv7test::ScriptedMenus menus;
  menus.ChooseNothing();
  QTest::mouseClick(window, Qt::RightButton, Qt::NoModifier, QPoint(300, 200));
  ASSERT_EQ(menus.shown().size(), 1u);
  EXPECT_EQ(menus.shown()[0].size(), 3u);
  qv7test::SaveGalleryPicture(*window, "image-window-empty");
  window->close();
  QApplication::processEvents();
}

}  // namespace

}  // namespace plot_gallery_test_file
