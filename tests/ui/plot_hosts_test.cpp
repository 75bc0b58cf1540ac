// The plot-host registry with a recording host factory: lookups by plot id, the main-thread rule,
// the default top-level place, the close box and its order of events, weak references to hosts
// that go away, and the legend location the frame's menu reads.
#include <gtest/gtest.h>

#include <thread>

#include "platform/desktop/main_frame_link.h"
#include "ui/plot/plot.h"
#include "ui/plot/plot_hosts.h"
#include "ui/plot/plot_properties.h"

namespace plot_hosts_test_file {

using namespace PlotProp;

namespace {

class FakeHost : public PlotHostWindow {
 public:
  explicit FakeHost(bool topLevel) : PlotHostWindow(topLevel) {}
  bool Make(int kind, const std::string& title, int plotId) {
    return CreateChart(kind, plotId, title, 400, 300);
  }
  void ShowWindow() override {}
  void HideWindow() override {}
  void CloseWindow() override {
    OnHostClosing();
    delete this;
  }
  void BringWindowToTop() override {}
  bool IsWindowVisible() const override { return true; }
};

class FakeFactory : public PlotHostFactory {
 public:
  PlotHostWindow* CreateHost(int kind, const std::string& title, int plotId, const ChartRect*,
                             bool topLevel) override {
    ++made;
    auto* host = new FakeHost(topLevel);
    if (host->Make(kind, title, plotId)) return host;
    delete host;
    return nullptr;
  }
  int made = 0;
};

// Records each closed plot window and whether its chart still existed at that moment.
class ClosingFrame : public MainFrameLink {
 public:
  void OnPlotWindowClosed(int plotId, int chart) override {
    closed.push_back({plotId, chart, FindChart(chart) != nullptr ? 1 : 0});
  }
  std::vector<std::vector<int>> closed;
};

class PlotHostsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetPlotState();
    ResetCharts();
    ResetPlotHosts();
    SetPlotHostFactory(&factory);
  }
  void TearDown() override {
    SetPlotHostFactory(nullptr);
    ResetPlotHosts();
    ResetPlotState();
    ResetCharts();
  }
  FakeFactory factory;
};

TEST_F(PlotHostsTest, AnExistingPlotIdAnswersItsChartAndMakesNothing) {
  EPlot plot(kChartKind, "Profile", nullptr, false, false);
  ASSERT_EQ(factory.made, 1);
  ASSERT_EQ(g_plotHosts.mdiChildren.size(), 1u);
  const ChartRect rect{1, 2, 300, 400};
  EXPECT_EQ(GetPlotHost(kChartKind, "Other title", plot.GetPlotId(), -1, nullptr, &rect, true),
            plot.GetChart());
  EXPECT_EQ(factory.made, 1);
  EXPECT_EQ(FindChart(plot.GetChart())->m_windowText, "Profile");
  // The window-property form is not offered.
  int parent = 0;
  EXPECT_EQ(GetPlotHost(kChartKind, "", 99, 5, &parent, nullptr, false), 0);
}

TEST_F(PlotHostsTest, OffTheMainThreadNoHostIsMade) {
  ChartHandle chart = -1;
  std::thread worker([&] { chart = GetPlotHost(kChartKind, "t", 77, -1, nullptr, nullptr, true); });
  worker.join();
  EXPECT_EQ(chart, 0);
  EXPECT_EQ(factory.made, 0);
  EXPECT_TRUE(IsUiThread());
}

TEST_F(PlotHostsTest, TheDefaultTopLevelPlaceIsTheMiddleHalfOfTheMainWindow) {
  struct Row {
    ChartRect main, expected;
  };
  const Row rows[] = {
      {{100, 50, 1100, 850},
       {350, 250, 850, 650}},  // 1000 x 800 at (100, 50): 500 x 400 at (350, 250)
      {{0, 0, 1001, 803}, {250, 200, 750, 601}},         // integer division of 1001 and 803
      {{1100, 850, 100, 50}, {1350, 1050, 1850, 1450}},  // a reversed rectangle: its absolute size
  };
  for (const Row& r : rows) {
    const ChartRect got = DefaultTopLevelPlotRect(r.main);
    EXPECT_EQ(
        std::vector<int>({got.left, got.top, got.right, got.bottom}),
        std::vector<int>({r.expected.left, r.expected.top, r.expected.right, r.expected.bottom}));
  }
}

// A screen of 1920 x 1080; a 500 x 400 plot.
TEST_F(PlotHostsTest, ADialogsPlotGoesBesideItWithinTheScreen) {
  const ChartRect screen{0, 0, 1920, 1080};
  struct Row {
    const char* name;
    ChartRect dialog, expected;
  };
  const Row rows[] = {
      {"right of it", {100, 100, 700, 600}, {700, 100, 1200, 500}},
      {"right of it, lifted into the screen", {100, 900, 700, 1060}, {700, 680, 1200, 1080}},
      {"no room on the right: left of it", {1000, 100, 1600, 600}, {500, 100, 1000, 500}},
      {"a wide dialog: below it", {100, 100, 1800, 600}, {100, 600, 600, 1000}},
      {"wide and low: above it", {100, 500, 1800, 1000}, {100, 100, 600, 500}},
      {"no side holds it whole: narrower on the left", {450, 300, 1600, 900}, {0, 300, 450, 700}},
      {"no side has room: over its top right corner", {0, 0, 1920, 1080}, {1420, 0, 1920, 400}},
  };
  for (const Row& r : rows) {
    const ChartRect got = PlotRectBesideDialog(r.dialog, screen, 500, 400);
    EXPECT_EQ(
        std::vector<int>({got.left, got.top, got.right, got.bottom}),
        std::vector<int>({r.expected.left, r.expected.top, r.expected.right, r.expected.bottom}))
        << r.name;
  }
  const ChartRect big = PlotRectBesideDialog({0, 0, 100, 100}, screen, 4000, 3000);
  EXPECT_EQ(std::vector<int>({big.left, big.top, big.right, big.bottom}),
            std::vector<int>({100, 0, 1920, 1080}));
}

// The rule on several screens (a second monitor at an offset included), dialogs everywhere on
// them and their buttons along the bottom right: the plot is always on the screen at its default
// size, beside the dialog whenever a side has the room, and never over the buttons.
TEST_F(PlotHostsTest, APlotBesideItsDialogOnEveryScreenSize) {
  const ChartRect screens[] = {
      {0, 0, 1920, 1080}, {0, 0, 1366, 768}, {0, 0, 1280, 1024}, {1920, 0, 5760, 2160}};
  const struct {
    int width, height;  // px, the dialog's
  } dialogs[] = {{400, 300}, {760, 560}, {1100, 700}, {1250, 740}};
  const int plotW = 640, plotH = 480;  // px
  const auto overlaps = [](const ChartRect& a, const ChartRect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
  };
  int besides = 0, overs = 0;
  for (const ChartRect& screen : screens)
    for (const auto& size : dialogs) {
      const int sw = screen.right - screen.left, sh = screen.bottom - screen.top;
      if (size.width > sw || size.height > sh) continue;
      for (const double fx : {0.0, 0.25, 0.5, 1.0})
        for (const double fy : {0.0, 0.5, 1.0}) {
          const int left = screen.left + static_cast<int>(fx * (sw - size.width));
          const int top = screen.top + static_cast<int>(fy * (sh - size.height));
          const ChartRect dialog{left, top, left + size.width, top + size.height};
          const ChartRect buttons{dialog.right - 260, dialog.bottom - 40, dialog.right - 10,
                                  dialog.bottom - 10};  // OK, Cancel, Help
          SCOPED_TRACE(::testing::Message()
                       << "screen " << sw << "x" << sh << " dialog " << size.width << "x"
                       << size.height << " at " << left << "," << top);
          const ChartRect got = PlotRectBesideDialog(dialog, screen, plotW, plotH, buttons);
          EXPECT_GE(got.left, screen.left);
          EXPECT_GE(got.top, screen.top);
          EXPECT_LE(got.right, screen.right);
          EXPECT_LE(got.bottom, screen.bottom);
          EXPECT_GE(4 * (got.right - got.left), 3 * plotW) << "at most a quarter narrower";
          EXPECT_FALSE(overlaps(got, buttons)) << "the buttons stay in sight";
          const bool room =
              screen.right - dialog.right >= plotW || dialog.left - screen.left >= plotW ||
              screen.bottom - dialog.bottom >= plotH || dialog.top - screen.top >= plotH;
          if (room) {
            EXPECT_FALSE(overlaps(got, dialog)) << "beside it where the screen has room";
            EXPECT_EQ(got.bottom - got.top, plotH);
            EXPECT_EQ(got.right - got.left, plotW);
            ++besides;
          } else {
            EXPECT_GE(4 * (got.bottom - got.top), 3 * plotH) << "not squeezed";
            ++overs;
          }
        }
    }
  EXPECT_GT(besides, 0);
  EXPECT_GT(overs, 0) << "the table reaches the case without room";
}

// The results dialog on a 1366 x 768 screen: no side holds a 640 x 480 plot, which goes at its
// size over the dialog's far side, above the buttons, not squeezed along the bottom edge.
TEST_F(PlotHostsTest, ALargeDialogsPlotGoesOverItsFarSideAboveTheButtons) {
  const ChartRect screen{0, 0, 1366, 768};
  const ChartRect dialog{133, 60, 1233, 700};
  const ChartRect buttons{900, 660, 1220, 690};
  const ChartRect got = PlotRectBesideDialog(dialog, screen, 640, 480, buttons);
  EXPECT_EQ(std::vector<int>({got.left, got.top, got.right, got.bottom}),
            std::vector<int>({726, 60, 1366, 540}));
  const ChartRect low{133, 200, 1233, 760};  // buttons low enough: the plot sits above them
  const ChartRect lowButtons{900, 720, 1220, 750};
  const ChartRect above = PlotRectBesideDialog(low, screen, 640, 480, lowButtons);
  EXPECT_EQ(std::vector<int>({above.left, above.top, above.right, above.bottom}),
            std::vector<int>({726, 200, 1366, 680}));
}

TEST_F(PlotHostsTest, TheCloseBoxTellsTheFrameFirstThenTheNextLookupMakesANewHost) {
  ClosingFrame frame;
  ScopedMainFrameLink link(&frame);
  EPlot plot(kChartKind, "Top", nullptr, true, false);
  const ChartHandle chart = plot.GetChart();
  ASSERT_EQ(g_plotHosts.topLevel.size(), 1u);
  g_plotHosts.topLevel.front()->CloseWindow();
  EXPECT_EQ(frame.closed, (std::vector<std::vector<int>>{{plot.GetPlotId(), chart, 1}}));
  EXPECT_EQ(FindChart(chart), nullptr);
  EXPECT_TRUE(g_plotHosts.topLevel.empty());
  EXPECT_EQ(FindPlotByChart(chart), &plot);  // the plot lives on
  const ChartHandle again =
      GetPlotHost(kChartKind, "Top", plot.GetPlotId(), -1, nullptr, nullptr, true);
  EXPECT_EQ(factory.made, 2);
  EXPECT_NE(again, chart);
  EXPECT_NE(FindChart(again), nullptr);
  ClosePlotHost(plot.GetPlotId(), again);
  EXPECT_EQ(frame.closed.size(), 2u);
  EXPECT_EQ(FindChart(again), nullptr);
}

TEST_F(PlotHostsTest, AHostDestroyedWithoutClosingLeavesNoReferenceBehind) {
  auto plot = std::make_unique<EPlot>(kChartKind, "", nullptr, true, false);
  PlotHostWindow* host = g_plotHosts.topLevel.front();
  const size_t registered = GetWindowRegistry().LiveCount();
  delete host;  // as when its owner window is destroyed
  EXPECT_TRUE(g_plotHosts.topLevel.empty());
  EXPECT_EQ(GetWindowRegistry().LiveCount(), registered - 1);
  EXPECT_EQ(FindChart(plot->GetChart()), nullptr);
  plot.reset();  // finds no host to close
  EXPECT_TRUE(g_plotList.empty());
}

TEST_F(PlotHostsTest, WithoutAFactoryPlotsGetChartsWithoutAWindow) {
  SetPlotHostFactory(nullptr);
  ChartHandle chart;
  {
    EPlot plot(kChartKind, "Batch", nullptr, false, false);
    chart = plot.GetChart();
    ASSERT_NE(FindChart(chart), nullptr);
    EXPECT_FALSE(FindChart(chart)->m_hasWindow);
    EXPECT_TRUE(g_plotHosts.mdiChildren.empty());
  }
  EXPECT_EQ(FindChart(chart), nullptr);
}

TEST_F(PlotHostsTest, LegendLocationForTheFramesMenu) {
  EPlot plot(kChartKind, "", nullptr, false, false);
  const ChartHandle lonely = ChartCreate(kChartKind, 0, nullptr, nullptr, 0);
  EXPECT_EQ(GetPlotLegendLocation(0), -1);
  EXPECT_EQ(GetPlotLegendLocation(lonely), -1);  // no plot owns it
  plot.m_legend.Apply(false, 2);
  EXPECT_EQ(GetPlotLegendLocation(plot.GetChart()), -1);
  for (int location = 0; location <= 3; ++location) {
    plot.m_legend.Apply(true, location);
    EXPECT_EQ(GetPlotLegendLocation(plot.GetChart()), location);
  }
}

}  // namespace

}  // namespace plot_hosts_test_file
