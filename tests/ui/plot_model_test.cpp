// The plot model: ids and titles, the data set and legend against the chart store,
// the notification state machine, the layout mapping and the frame link.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/desktop/main_frame_link.h"
#include "scripted_messages.h"
#include "ui/plot/plot.h"
#include "ui/plot/plot_properties.h"

namespace plot_model_test_file {

using namespace PlotProp;

namespace {

// Checks plots against the chart store: creating an EPlot also creates its chart unless the host
// factory fails, the data set and the legend write properties into that chart, and the tests read
// them back. Notifications go through the dispatcher, which finds the plot by its chart handle, or
// straight to the plot. Drags take their input from the hot spot and mouse position stored in the
// chart, so those must be set beforehand. Plot, chart and factory state is shared between tests,
// hence the resets on both sides of each one. Small subclasses record what reaches the hooks of
// the plot and the frame.
class PlotModelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetPlotState();
    ResetCharts();
    // The test of saving without a renderer depends on this.
    SetChartImageRenderer(nullptr);
    SetPlotHostFactory(nullptr);
  }
  void TearDown() override {
    // A test may have set a factory that lived on its own stack, so the pointer must not outlast
    // the test.
    SetPlotHostFactory(nullptr);
    ResetPlotState();
    ResetCharts();
  }
};

// A factory whose host windows (and so their charts) cannot be created.
class FailingFactory : public PlotHostFactory {
 public:
  PlotHostWindow* CreateHost(int, const std::string&, int, const ChartRect*, bool) override {
    return nullptr;
  }
};

// A plot that accepts drags and records what reaches its hooks.
class DragPlot : public EPlot {
 public:
  DragPlot() : EPlot(kChartKind, "Drag", nullptr, true, false) {}
  // Asking for the drag here is what turns the drag state on after a button press on a point.
  void OnPointHit(int, int, const PlotPoint&, bool& startDrag, bool& startLine) override {
    startDrag = true;
    startLine = false;
  }
  // The point arrives already clamped and is accepted as it is. Returning true with both flags set
  // lets it be written to the chart's data.
  bool OnPointMoved(int, int, const PlotPoint&, PlotPoint& p, bool& xChanged,
                    bool& yChanged) override {
    moved = p;
    xChanged = yChanged = true;
    return true;
  }
  void OnPointDragEnded(int s, int p, const PlotPoint&, const PlotPoint& end) override {
    endedSubset = s;
    endedPoint = p;
    ended = end;
    ++endCount;
  }
  PlotPoint moved, ended;
  // -2 is no valid index, so a hook that never ran can be told from one that reported subset or
  // point 0.
  int endedSubset = -2, endedPoint = -2, endCount = 0;
};

// Stands in for the main frame: it holds the plot last selected and forgets it when that plot is
// deleted, so no dangling pointer remains. Deletions of other plots are counted too.
class RecordingFrame : public MainFrameLink {
 public:
  void OnSetCurrentPlot(EPlot* plot) override { current = plot; }
  void OnPlotDeleted(EPlot* plot) override {
    if (current == plot) current = nullptr;
    ++deletions;
  }
  EPlot* current = nullptr;
  int deletions = 0;
};

TEST_F(PlotModelTest, IdsCountEveryPlotAndUntitledPlotsAreNamedByTheirId) {
  // Ids start at 1 after the reset, and a titled plot uses one up as well, so the next untitled
  // plot is "Plot 2".
  EPlot first(kChartKind, "Profile", nullptr, false, false);
  EPlot second(kChartKind, "", nullptr, false, true);
  EPlot third(kChartKind, "", nullptr, false, false);
  EXPECT_EQ(first.GetPlotId(), 1);
  EXPECT_EQ(first.GetTitle(), "Profile");
  // The last constructor argument, true only for this plot, adds the hint about double clicking.
  EXPECT_EQ(second.GetTitle(), "Plot 2 - Double click in plot for options");
  EXPECT_EQ(third.GetPlotId(), 3);
  EXPECT_EQ(third.GetTitle(), "Plot 3");
  EXPECT_EQ(g_plotCounter, 3);
  EXPECT_EQ(FindPlotByChart(third.GetChart()), &third);
  // 0 is the handle of a plot without a chart, so it must not match any plot.
  EXPECT_EQ(FindPlotByChart(0), nullptr);
  EXPECT_NE(first.GetChart(), third.GetChart());
}

TEST_F(PlotModelTest, ChartIdsAreNeverReusedAndADeletedPlotClosesItsChart) {
  ChartHandle old;
  {
    EPlot plot(kChartKind, "", nullptr, false, false);
    old = plot.GetChart();
    ASSERT_NE(FindChart(old), nullptr);
  }
  EXPECT_EQ(FindChart(old), nullptr);
  EXPECT_TRUE(g_plotList.empty());
  EPlot next(kChartKind, "", nullptr, false, false);
  // With a reused handle, a late notification for the old chart would reach the new plot. As it
  // is, the old handle finds no plot and the answer is 0.
  EXPECT_NE(next.GetChart(), old);
  EXPECT_EQ(DispatchChartNotification(kNotify3966, old), 0);
}

TEST_F(PlotModelTest, WithoutAChartSettersDoNothingAndGettersAnswerNone) {
  FailingFactory factory;
  // Set before the plot is made, because the constructor is what asks for the host window.
  SetPlotHostFactory(&factory);
  EPlot plot(kChartKind, "", nullptr, false, false);
  EXPECT_EQ(plot.GetChart(), 0);
  EXPECT_FALSE(plot.ApplyDefaults());
  plot.SetMainTitle("x");
  plot.SetSubsetCode3271(0, kStyleLine);
  EXPECT_EQ(plot.GetXAxisLabel(), "None");
  EXPECT_EQ(plot.GetYAxisLabel(), "None");
  EXPECT_FALSE(plot.SaveImageFile("/nonexistent/x.bmp", 900, 645));
  EPlotData data;
  data.Init(1, 2, 0);
  data.SendToChart(plot.GetChart());  // no chart: nothing, no crash
}

TEST_F(PlotModelTest, DefaultsSetTheListedValuesAndEmptyTitles) {
  EPlot plot(kChartKind, "", nullptr, false, false);
  ChartModel* c = plot.Chart();
  ASSERT_NE(c, nullptr);
  // An old title is put in first, so the empty one found later must have been written by
  // ApplyDefaults.
  plot.SetMainTitle("old");
  EXPECT_TRUE(plot.ApplyDefaults());
  // Pairs of property number and expected value; the failure message names the property.
  const int expected[][2] = {{kFrameStyle, 3},     {kDefault2431, 7}, {kGraphMargins, 3},
                             {kDefault3090, 17},   {kBorderStyle, 3}, {kDefault2938, 1},
                             {kPlottingMethod, 0}, {kDefault2180, 0}};
  for (const auto& e : expected) EXPECT_EQ(c->GetInt(e[0]), e[1]) << "property " << e[0];
  // Tells a stored empty title from one that was never set.
  EXPECT_TRUE(c->HasString(kMainTitle));
  EXPECT_EQ(c->GetString(kMainTitle), "");
  EXPECT_EQ(c->GetString(kYAxisTitle), "");
}

TEST_F(PlotModelTest, SentDataComesBackThroughGetPlotValues) {
  EPlot plot(kChartKind, "", nullptr, false, false);
  EPlotData data;
  data.Init(2, 3, 0);
  // Values differ by subset and point so that exchanged indexes would show: subset 1, point 2 has
  // x = 10 + 2 = 12 and y = 100 + 4 = 104.
  for (int s = 0; s < 2; ++s)
    for (int p = 0; p < 3; ++p) data.SetPoint(s, p, 10 * s + p, 100 * s + p * 2);
  data.SetPoint(2, 0, 1, 1);  // beyond the subsets: ignored
  data.SetPoint(0, 3, 1, 1);  // beyond the points: ignored
  // Subset 0 gets no label and reads back as a single blank; subset 1 loses its two leading
  // blanks.
  data.SetSubsetLabel(1, "  Second");
  data.SetSubsetColor(0, 0x7F123456);
  data.SendToChart(plot.GetChart());
  std::vector<std::vector<double>> xs, ys;
  plot.GetPlotValues(xs, ys);
  // ASSERT, because the lines below index into these vectors.
  ASSERT_EQ(xs.size(), 2u);
  ASSERT_EQ(xs[1].size(), 3u);
  EXPECT_DOUBLE_EQ(xs[1][2], 12);
  EXPECT_DOUBLE_EQ(ys[1][2], 104);
  EXPECT_DOUBLE_EQ(ys[0][1], 2);
  ChartModel* c = plot.Chart();
  EXPECT_EQ(c->IntArray(kSubsetColors)[0], 0x123456);  // three low bytes only
  EXPECT_EQ(c->IntArray(kSubsetColors)[1], 0x00FF00);  // the default green
  std::vector<std::string> labels;
  plot.GetSubsetLabels(labels);
  // Blanks after a tab go; the first entry keeps its blank.
  EXPECT_EQ(labels, (std::vector<std::string>{" ", "Second"}));
  // Sent along with the data so that the chart recognises the same points as missing.
  EXPECT_DOUBLE_EQ(c->GetDouble(kNullDataValue), kNoData);
}

TEST_F(PlotModelTest, XModeOneIgnoresSetPointAndSharesItsLabels) {
  EPlot plot(kChartKind, "", nullptr, false, false);
  EPlotData data;
  // Mode 1 has no x values; the points go by their labels.
  data.Init(2, 3, 1);
  data.SetPoint(0, 0, 5, 5);
  EXPECT_TRUE(data.m_xValues.empty());
  // SetPoint left y alone too: the no-data value that Init filled in is still there.
  EXPECT_DOUBLE_EQ(data.m_yValues[0][0], kNoData);
  // With SetPoint out of use, y is written straight into the row of the subset.
  data.m_yValues[1] = {7, 8, 9};
  // Given for subset 0 only and stored once in the chart, for both subsets.
  data.m_pointLabels[0] = {"a", "b", "c"};
  data.SendToChart(plot.GetChart());
  ChartModel* c = plot.Chart();
  EXPECT_EQ(c->StringArray(kPointLabels), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_DOUBLE_EQ(c->YValue(1, 2), 9);
  // -1 means that the chart holds no such array, which is not the same as an array of length 0.
  EXPECT_EQ(c->GetArraySize(kXData), -1);
}

TEST_F(PlotModelTest, AnEmptyDataSetClearsTheChartAndItsLegendList) {
  EPlot plot(kChartKind, "", nullptr, false, false);
  EPlotData data;
  data.Init(1, 2, 0);
  data.SetPoint(0, 0, 1, 2);
  // Real data goes in first so that the empty set has something to clear.
  data.SendToChart(plot.GetChart());
  EPlotData empty;
  empty.SendToChart(plot.GetChart());
  ChartModel* c = plot.Chart();
  EXPECT_EQ(c->GetInt(kSubsetCount), 0);
  EXPECT_EQ(c->GetInt(kPointCount), 0);
  EXPECT_EQ(c->GetArraySize(kXData), -1);
  ASSERT_FALSE(c->IntArray(kLegendSubsets).empty());
  // A first entry of -1 stands for no listed subset, so the array is not simply empty.
  EXPECT_EQ(c->IntArray(kLegendSubsets)[0], -1);
}

TEST_F(PlotModelTest, OnlyTheNoMarkerValueTurnsTheMarkerLineOff) {
  // -9999.0 marks missing points elsewhere, yet as a marker it is an ordinary value and keeps the
  // line on.
  struct Case {
    double marker;
    int on;
  } cases[] = {{-9999.0, 1}, {kPlotNoMarker, 0}, {12.5, 1}};
  for (const auto& k : cases) {
    EPlot plot(kChartKind, "", nullptr, false, false);
    EPlotData data;
    data.Init(1, 1, 0);
    data.m_markerValue = k.marker;
    data.SendToChart(plot.GetChart());
    EXPECT_EQ(plot.Chart()->GetInt(kMarkerLineOn), k.on) << k.marker;
    if (k.on) {
      EXPECT_DOUBLE_EQ(plot.Chart()->GetDouble(kMarkerLineValue), k.marker);
    }
  }
}

TEST_F(PlotModelTest, LegendKeepsItsLocationForMinusOneAndHidingLeavesTheLocation) {
  EPlot plot(kChartKind, "", nullptr, false, false);
  EPlotData data;
  data.Init(4, 2, 0);
  data.SendToChart(plot.GetChart());
  ChartModel* c = plot.Chart();
  // Flags 1 and 3 of the four subsets are set, and Apply turns them into the list {1, 3}.
  plot.m_legend.SetSubsetShown(1, true);
  plot.m_legend.SetSubsetShown(3, true);
  plot.m_legend.Apply(true, 3);
  EXPECT_EQ(c->IntArray(kLegendSubsets), (std::vector<int>{1, 3}));
  EXPECT_EQ(c->GetInt(kLegendLocation), 3);
  // -1 keeps the location, so 3 stays.
  plot.m_legend.Apply(true, -1);
  EXPECT_EQ(plot.m_legend.m_location, 3);
  // Made to differ from the legend's own location, so the next call shows which of the two is
  // written: hiding sets m_location to 0 and leaves the chart's 2.
  c->SetInt(kLegendLocation, 2);
  plot.m_legend.Apply(false, 0);
  EXPECT_EQ(c->GetInt(kLegendLocation), 2);
  EXPECT_EQ(plot.m_legend.m_location, 0);
  // A single -1 is how the chart is told to list no subset.
  EXPECT_EQ(c->IntArray(kLegendSubsets), (std::vector<int>{-1}));
  EXPECT_FALSE(plot.m_legend.m_shown);
}

TEST_F(PlotModelTest, LegendFlagListIsSizedOnceFromTheSubsetCount) {
  EPlot plot(kChartKind, "", nullptr, false, false);
  EPlotData data;
  data.Init(3, 1, 0);
  data.SendToChart(plot.GetChart());
  // The first call sizes the flags from the chart's subset count, 3, so the data has to be sent
  // before it.
  plot.m_legend.SetSubsetShown(0, true);
  EXPECT_EQ(plot.m_legend.m_subsetFlags.size(), 3u);
  // An index past the end lengthens the list just far enough: subset 5 needs six flags.
  plot.m_legend.SetSubsetShown(5, true);
  EXPECT_EQ(plot.m_legend.m_subsetFlags.size(), 6u);
  // The chart now has eight subsets but the list still six flags, so 6 and 7 are left out, while
  // 5, set when the chart had only three, now counts.
  data.Init(8, 1, 0);
  data.SendToChart(plot.GetChart());
  plot.m_legend.Apply(true, 1);
  // Subsets past the list are not listed; listed ones within the chart's count are.
  EXPECT_EQ(plot.Chart()->IntArray(kLegendSubsets), (std::vector<int>{0, 5}));
}

TEST_F(PlotModelTest, CustomLegendEntriesReplaceTheSubsetList) {
  EPlot plot(kChartKind, "", nullptr, false, false);
  plot.m_legend.m_custom = true;
  // Each entry holds colour, text and kind, which Apply spreads over three chart arrays with the
  // same index. The subset list becomes {-1}, so no subset is listed beside them.
  plot.m_legend.m_customEntries = {{0x0000FF, "Red entry", 4}, {0xFF0000, "Blue entry", 5}};
  plot.m_legend.Apply(true, 2);
  ChartModel* c = plot.Chart();
  EXPECT_EQ(c->StringArray(kCustomLegendText),
            (std::vector<std::string>{"Red entry", "Blue entry"}));
  EXPECT_EQ(c->IntArray(kCustomLegendColor), (std::vector<int>{0x0000FF, 0xFF0000}));
  EXPECT_EQ(c->IntArray(kCustomLegendKind), (std::vector<int>{4, 5}));
  EXPECT_EQ(c->IntArray(kLegendSubsets), (std::vector<int>{-1}));
  EXPECT_EQ(c->GetInt(kLegendLocation), 2);
}

TEST_F(PlotModelTest, DraggedPointIsClampedToFiveSpansAndWrittenBack) {
  DragPlot plot;
  ChartModel* c = plot.Chart();
  EPlotData data;
  data.Init(2, 3, 0);
  data.SetPoint(1, 2, 5, 50);
  data.SendToChart(plot.GetChart());
  // Fixed axes give known spans for the clamp: 10 in x and 100 in y.
  c->SetDouble(kXAxisLow, 0);
  c->SetDouble(kXAxisHigh, 10);
  c->SetDouble(kYAxisLow, 0);
  c->SetDouble(kYAxisHigh, 100);
  // Element 4 is the type, 5 the subset and 6 the point, here subset 1, point 2.
  c->SetArray(kHotSpot, std::vector<int>{0, 0, 0, 0, kHotSpotPointType, 1, 2});
  c->SetArray(kMousePosition, std::vector<int>{400, 300});
  EXPECT_EQ(DispatchChartNotification(kNotifyButtonDown, plot.GetChart()), 1);
  EXPECT_TRUE(GetPlotDragState().dragging);
  EXPECT_EQ(GetPlotDragState().subset, 1);
  EXPECT_EQ(GetPlotDragState().point, 2);
  // Far to the right and far above the plot.
  c->SetArray(kMousePosition, std::vector<int>{1000000, -1000000});
  EXPECT_EQ(plot.OnChartNotify(kNotifyMouseMove), 1);
  EXPECT_DOUBLE_EQ(plot.moved.x, 10 + 5 * 10);
  // Pixel y grows downwards, so a mouse at -1000000 is far above the plot and lands at the high
  // limit: 100 + 5 * 100 = 600.
  EXPECT_DOUBLE_EQ(plot.moved.y, 100 + 5 * 100);
  // The chart's data follows during the move and does not wait for the button to be released.
  EXPECT_DOUBLE_EQ(c->XValue(1, 2), 60);
  EXPECT_DOUBLE_EQ(c->YValue(1, 2), 600);
  // Data hot spots are off while the drag is under way.
  EXPECT_EQ(c->GetInt(kAllowDataHotSpots), 0);
  // Far to the left and below.
  c->SetArray(kMousePosition, std::vector<int>{-1000000, 1000000});
  plot.OnChartNotify(kNotifyMouseMove);
  // The same five spans below the low ends: 0 - 5 * 10 = -50 and 0 - 5 * 100 = -500.
  EXPECT_DOUBLE_EQ(plot.moved.x, -50);
  EXPECT_DOUBLE_EQ(plot.moved.y, -500);
  EXPECT_EQ(plot.OnChartNotify(kNotifyButtonUp), 1);
  EXPECT_EQ(plot.endCount, 1);
  EXPECT_EQ(plot.endedSubset, 1);
  EXPECT_EQ(plot.endedPoint, 2);
  EXPECT_DOUBLE_EQ(plot.ended.x, -50);
  EXPECT_FALSE(GetPlotDragState().dragging);
  // The drag is already over, so a second release must not call the end hook again.
  plot.OnChartNotify(kNotifyButtonUp);
  EXPECT_EQ(plot.endCount, 1);
}

TEST_F(PlotModelTest, APlainPlotNeverDragsAndUnknownCodesAreNotHandled) {
  EPlot plot(kChartKind, "", nullptr, false, false);
  // A point is recorded as hit, so the missing drag comes from the plot and not from a click
  // beside the data.
  plot.Chart()->SetArray(kHotSpot, std::vector<int>{0, 0, 0, 0, kHotSpotPointType, 0, 0});
  EXPECT_EQ(plot.OnChartNotify(kNotifyButtonDown), 1);
  EXPECT_FALSE(GetPlotDragState().dragging);
  EXPECT_FALSE(GetPlotDragState().tracking);
  EXPECT_EQ(plot.OnChartNotify(1234), 0);
  EXPECT_EQ(plot.OnChartNotify(kNotify3974), 1);
}

TEST_F(PlotModelTest, DoubleClickOpensTheMenuOnlyWhenItIsEnabled) {
  RecordingFrame frame;
  // Declared between frame and plot: destruction runs backwards, so the plot can still report its
  // deletion before the link and the frame go.
  ScopedMainFrameLink link(&frame);
  EPlot plot(kChartKind, "", nullptr, false, false);
  // While the menu is off the double click counts as not handled, and the frame hears nothing of
  // it.
  EXPECT_EQ(plot.OnChartNotify(kNotifyDoubleClick), 0);
  EXPECT_EQ(frame.current, nullptr);
  plot.m_menuEnabled = true;
  plot.m_menuId = kMenuPlotResults;
  EXPECT_EQ(plot.OnChartNotify(kNotifyDoubleClick), 1);
  EXPECT_EQ(frame.current, &plot);
}

TEST_F(PlotModelTest, DeletingTheCurrentPlotClearsItAtTheFrame) {
  RecordingFrame frame;
  ScopedMainFrameLink link(&frame);
  // Raw pointers, because the order in which the two plots are deleted is the point of the test.
  EPlot* other = new EPlot(kChartKind, "", nullptr, false, false);
  EPlot* plot = new EPlot(kChartKind, "", nullptr, false, false);
  SelectCurrentPlot(plot);
  ASSERT_EQ(frame.current, plot);
  delete other;
  EXPECT_EQ(frame.current, plot);
  delete plot;
  EXPECT_EQ(frame.current, nullptr);
  EXPECT_EQ(frame.deletions, 2);
}

TEST_F(PlotModelTest, TrackLineDrawsThenClearsAndReportsTheLine) {
  class LinePlot : public EPlot {
   public:
    LinePlot() : EPlot(kChartKind, "", nullptr, false, false) {}
    void OnLineCompleted(int count, const PlotPoint* points) override {
      lines = count;
      // Reads the second point, so it relies on a count of at least 2.
      end = points[1];
    }
    int lines = 0;
    PlotPoint end;
  } plot;
  ChartModel* c = plot.Chart();
  EXPECT_TRUE(plot.TrackLine(0, {1, 2}, {3, 4}, false));
  // The two ends (1, 2) and (3, 4) are stored by coordinate: x as {1, 3}, y as {2, 4}.
  EXPECT_EQ(c->DoubleArray(kTrackLineX), (std::vector<double>{1, 3}));
  EXPECT_EQ(c->DoubleArray(kTrackLineY), (std::vector<double>{2, 4}));
  EXPECT_EQ(c->IntArray(kTrackLineKinds), (std::vector<int>{38, 45}));
  // First argument 1 completes the line: the answer is false, the hook receives both ends, and the
  // stored track line is cleared.
  EXPECT_FALSE(plot.TrackLine(1, {1, 2}, {5, 6}, false));
  EXPECT_EQ(plot.lines, 2);
  EXPECT_DOUBLE_EQ(plot.end.x, 5);
  EXPECT_DOUBLE_EQ(c->DoubleArray(kTrackLineX)[0], 0.0);
  EXPECT_TRUE(plot.TrackLine(2, {1, 2}, {5, 6}, false));
  EXPECT_FALSE(plot.TrackLine(0, {1, 2}, {5, 6}, true));
}

TEST_F(PlotModelTest, SavingWithoutARendererFailsWithAMessage) {
  qv7test::ScriptedMessages messages;
  // Registered before the call, since the message appears while SaveImageFile runs.
  messages.ExpectContaining("No plot renderer");
  EPlot plot(kChartKind, "", nullptr, false, false);
  EXPECT_FALSE(plot.SaveImageFile("x.bmp", 900, 645));
}

TEST_F(PlotModelTest, LayoutMapsGraphValuesToThePlotRectangleAndBack) {
  // A bare chart without a plot is enough, since Layout works from the chart's own properties and
  // the size passed in.
  ChartModel c(1, kChartKind);
  c.SetInt(kSubsetCount, 1);
  c.SetInt(kPointCount, 3);
  c.SetArray(kXData, std::vector<double>{2, kNoData, 8});
  // The 5000 belongs to the missing x. Were it counted, the automatic y range would have to reach
  // at least that far.
  c.SetArray(kYData, std::vector<double>{30, 5000, 70});
  ChartLayout l = c.Layout(900, 645);
  // The no-data point is not part of the auto range.
  EXPECT_LE(l.yHigh, 100);
  EXPECT_LE(l.yLow, 30);
  EXPECT_GE(l.yHigh, 70);
  c.SetDouble(kXAxisLow, 0);
  c.SetDouble(kXAxisHigh, 10);
  c.SetDouble(kYAxisLow, 0);
  c.SetDouble(kYAxisHigh, 100);
  // A layout does not follow later property changes, so it is computed again after each group of
  // settings.
  l = c.Layout(900, 645);
  EXPECT_DOUBLE_EQ(l.XToPixel(0), l.left);
  EXPECT_DOUBLE_EQ(l.XToPixel(10), l.right);
  EXPECT_DOUBLE_EQ(l.YToPixel(0), l.bottom);
  EXPECT_DOUBLE_EQ(l.YToPixel(100), l.top);
  // Pixel y falls as the value rises, so 25 of 100 sits a quarter of the height above the bottom.
  EXPECT_NEAR(l.YToPixel(25), l.bottom - 0.25 * (l.bottom - l.top), 1e-9);
  EXPECT_NEAR(l.PixelToX(l.XToPixel(3.7)), 3.7, 1e-9);
  c.SetInt(kReverseY, 1);
  l = c.Layout(900, 645);
  // Reversed, the low end of the axis is at the top.
  EXPECT_DOUBLE_EQ(l.YToPixel(0), l.top);
  c.SetInt(kLogX, kLogXOn);
  c.SetDouble(kXAxisLow, 1);
  c.SetDouble(kXAxisHigh, 1000);
  l = c.Layout(900, 645);
  // 1 to 1000 is three decades, and 10 is one decade in, so it lies at a third of the width.
  EXPECT_NEAR(l.XToPixel(10), l.left + (l.right - l.left) / 3.0, 1e-9);
  // Starts at 1 so that the 0 found afterwards must have been set by the call.
  int axis = 1, px = static_cast<int>(std::lround(l.XToPixel(100))), py = 0;
  double gx = 0, gy = 0;
  c.PixelToGraph(axis, px, py, gx, gy);
  EXPECT_EQ(axis, 0);
  // The pixel was rounded to a whole number, so the value comes back only roughly.
  EXPECT_NEAR(gx, 100, 2.0);
}

}  // namespace

}  // namespace plot_model_test_file
