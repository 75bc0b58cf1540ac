// The image renderer: files written with no display, pixels where the model's
// mapping puts them, gaps at points without data, and distinct drawing codes.
#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include <QFont>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QImage>

#include "engine/crossing/crossing.h"
#include "gui/plot_renderer.h"
#include "reports/crossing_analysis.h"
#include "reports/crossing_plots.h"
#include "scripted_messages.h"
#include "test_support.h"
#include "ui/plot/plot.h"
#include "ui/plot/plot_properties.h"

namespace plot_renderer_test_file {

using namespace PlotProp;

namespace {

constexpr int kW = 900;
constexpr int kH = 645;

class PlotRendererTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetPlotState();
    RegisterQtPlotRenderer();
  }
  void TearDown() override {
    SetChartImageRenderer(nullptr);
    ResetPlotState();
    ResetCharts();
  }
  qv7test::ScopedTempDir dir;
};

uint32_t Le32(const std::string& b, size_t at) {
  return static_cast<uint32_t>(static_cast<unsigned char>(b[at])) |
         static_cast<uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
         static_cast<uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
         static_cast<uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}

bool IsRed(QRgb c) { return qRed(c) > 200 && qGreen(c) < 80 && qBlue(c) < 80; }

// One subset of points in fixed axis ranges 0..10 by 0..100, drawn red with the code.
void FillLine(EPlot& plot, const std::vector<double>& x, const std::vector<double>& y, int style) {
  EPlotData data;
  data.Init(1, static_cast<int>(x.size()), 0);
  for (size_t i = 0; i < x.size(); ++i) data.SetPoint(0, static_cast<int>(i), x[i], y[i]);
  data.SetSubsetColor(0, 0x0000FF);
  data.SendToChart(plot.GetChart());
  plot.SetSubsetCode3271(0, style);
  plot.SetSubsetCode3270(0, kPatternSolid);
  plot.SetDoubleProperty(kXAxisLow, 0);
  plot.SetDoubleProperty(kXAxisHigh, 10);
  plot.SetDoubleProperty(kYAxisLow, 0);
  plot.SetDoubleProperty(kYAxisHigh, 100);
}

int CountRed(const QImage& image) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) n += IsRed(image.pixel(x, y));
  return n;
}

TEST_F(PlotRendererTest, SavedPlotIsABitmapOfTheAskedSizeAndTheProcessStaysInTheCLocale) {
  EPlot plot(kChartKind, "", nullptr, false, false);
  plot.SetMainTitle("Main");
  FillLine(plot, {0, 10}, {20, 80}, kStyleLine);
  const std::string path = dir.path() + "plot.bmp";
  ASSERT_TRUE(plot.SaveImageFile(path, kW, kH));
  const std::string bytes = qv7test::ReadFileBytes(path);
  ASSERT_GT(bytes.size(), 54u);
  EXPECT_EQ(bytes.substr(0, 2), "BM");
  EXPECT_EQ(Le32(bytes, 2), bytes.size());
  EXPECT_EQ(static_cast<int32_t>(Le32(bytes, 18)), kW);
  EXPECT_EQ(std::abs(static_cast<int32_t>(Le32(bytes, 22))), kH);
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  ASSERT_NE(platform, nullptr);
  EXPECT_STREQ(platform, "offscreen");
  EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
}

TEST_F(PlotRendererTest, ArialMapsToAnInstalledSansFace) {
  ASSERT_TRUE(EnsureGuiApplication());
  const QString family = QFontInfo(QFont("Arial")).family();
  EXPECT_TRUE(family.contains("Liberation Sans") || family.contains("DejaVu Sans") ||
              family == "Arial")
      << family.toStdString();
}

TEST_F(PlotRendererTest, UnwritablePathFailsWithAMessage) {
  qv7test::ScriptedMessages messages;
  messages.ExpectContaining("was not written");
  EPlot plot(kChartKind, "", nullptr, false, false);
  FillLine(plot, {0, 10}, {20, 80}, kStyleLine);
  EXPECT_FALSE(plot.SaveImageFile(dir.path() + "missing/folder/plot.bmp", kW, kH));
}

TEST_F(PlotRendererTest, HorizontalLineLiesOnTheRowOfTheModelsMapping) {
  EPlot plot(kChartKind, "", nullptr, false, false);
  FillLine(plot, {0, 10}, {37, 37}, kStyleLine);
  const std::string path = dir.path() + "line.bmp";
  ASSERT_TRUE(plot.SaveImageFile(path, kW, kH));
  QImage image(QString::fromStdString(path));
  ASSERT_EQ(image.width(), kW);
  // A file is drawn magnified for print: its layout is that of the magnified chart.
  const ChartLayout l = plot.Chart()->Layout(kW, kH, ChartFileScale(kW));
  // The mapping the test expects, from the plot rectangle alone.
  const double row = l.bottom - 0.37 * (l.bottom - l.top);
  const int r = static_cast<int>(std::floor(row));
  for (int x : {static_cast<int>(l.left + 40), static_cast<int>((l.left + l.right) / 2),
                static_cast<int>(l.right - 40)}) {
    bool near =
        IsRed(image.pixel(x, r - 1)) || IsRed(image.pixel(x, r)) || IsRed(image.pixel(x, r + 1));
    EXPECT_TRUE(near) << "column " << x;
    EXPECT_FALSE(IsRed(image.pixel(x, r - 6)));
    EXPECT_FALSE(IsRed(image.pixel(x, r + 6)));
  }
}

TEST_F(PlotRendererTest, APointWithoutDataLeavesAGap) {
  EPlot plot(kChartKind, "", nullptr, false, false);
  FillLine(plot, {0, 3, 5, 7, 10}, {50, 50, kNoData, 50, 50}, kStyleLine);
  const std::string path = dir.path() + "gap.bmp";
  ASSERT_TRUE(plot.SaveImageFile(path, kW, kH));
  QImage image(QString::fromStdString(path));
  const ChartLayout l = plot.Chart()->Layout(kW, kH, ChartFileScale(kW));
  const int r = static_cast<int>(std::floor(l.bottom - 0.5 * (l.bottom - l.top)));
  auto redNear = [&](double gx) {
    int x = static_cast<int>(l.left + gx / 10.0 * (l.right - l.left));
    for (int dy = -2; dy <= 2; ++dy)
      if (IsRed(image.pixel(x, r + dy))) return true;
    return false;
  };
  EXPECT_TRUE(redNear(1.5));
  EXPECT_TRUE(redNear(8.5));
  EXPECT_FALSE(redNear(4.0));
  EXPECT_FALSE(redNear(5.0));
  EXPECT_FALSE(redNear(6.0));
}

// A title is drawn whole inside the picture: a line too wide for it is drawn smaller, a title of
// two lines (a report's long one, wrapped) takes two bands above the plot, each line whole.
TEST_F(PlotRendererTest, TitlesStayInsideThePictureWhateverTheirLength) {
  const std::string name(55, 'M');
  for (const std::string& title : {"Crossing - " + name + ", Design Discharge - 150.0 cfs",
                                   "Crossing - " + name + ",\nDesign Discharge - 150.0 cfs"}) {
    SCOPED_TRACE(title);
    EPlot plot(kChartKind, "", nullptr, false, false);
    FillLine(plot, {1, 5, 9}, {20, 60, 20}, kStyleLine);
    plot.SetMainTitle(title);
    plot.SetIntProperty(kBorderStyle, 0);  // no frame round the picture
    const QImage image = RenderChartImage(*plot.Chart(), kW, kH);
    const ChartLayout l = plot.Chart()->Layout(kW, kH);
    const int lines = title.find('\n') == std::string::npos ? 1 : 2;
    EXPECT_GE(l.top, 15 + 26 * lines);
    // Ink in the title bands, none in the picture's outer columns there.
    int ink = 0, atEdge = 0;
    for (int y = 12; y < 12 + 26 * lines; ++y) {
      for (int x = 0; x < kW; ++x) {
        const bool dark = qGray(image.pixel(x, y)) < 128;
        ink += dark;
        atEdge += dark && (x < 4 || x >= kW - 4);
      }
    }
    EXPECT_GT(ink, 200);
    EXPECT_EQ(atEdge, 0);
    // Each line's ink is centred: as much room left of it as right of it.
    for (int band = 0; band < lines; ++band) {
      int first = kW, last = -1;
      for (int y = 12 + 26 * band; y < 12 + 26 * band + 22;
           ++y)  // the line, not the tick label below
        for (int x = 0; x < kW; ++x)
          if (qGray(image.pixel(x, y)) < 128) {
            first = std::min(first, x);
            last = std::max(last, x);
          }
      ASSERT_GE(last, first) << band;
      EXPECT_NEAR(first, kW - 1 - last, 12) << band;
    }
  }
}

// A subtitle likewise: a culvert's 72-character name with its discharge is drawn whole, on one
// line made smaller or on the two lines a report picture wraps it into, each in a band of its own.
TEST_F(PlotRendererTest, SubtitlesStayInsideThePictureWhateverTheirLength) {
  const std::string name(72, 'M');
  for (const std::string& sub : {"Culvert - " + name + ", Culvert Discharge - 37.5 cfs",
                                 "Culvert - " + name + ",\nCulvert Discharge - 37.5 cfs"}) {
    SCOPED_TRACE(sub);
    EPlot plot(kChartKind, "", nullptr, false, false);
    FillLine(plot, {1, 5, 9}, {20, 60, 20}, kStyleLine);
    plot.SetMainTitle("Crossing - Mill Creek");
    plot.SetSubTitle(sub);
    plot.SetIntProperty(kBorderStyle, 0);
    const QImage image = RenderChartImage(*plot.Chart(), kW, kH);
    const int lines = sub.find('\n') == std::string::npos ? 1 : 2;
    const int top = 12 + 26;  // below the title's band
    EXPECT_GE(plot.Chart()->Layout(kW, kH).top, 15 + 26 + 20 * lines);
    for (int band = 0; band < lines; ++band) {
      int ink = 0, atEdge = 0;
      for (int y = top + 20 * band; y < top + 20 * band + 20; ++y)
        for (int x = 0; x < kW; ++x) {
          const bool dark = qGray(image.pixel(x, y)) < 128;
          ink += dark;
          atEdge += dark && (x < 4 || x >= kW - 4);
        }
      EXPECT_GT(ink, 100) << band;
      EXPECT_EQ(atEdge, 0) << band;
    }
  }
}

// Legend entries as long as a front view's culvert names: the band gets as many rows as the
// labels need, so no label runs into the next entry; a short legend keeps its one row.
TEST_F(PlotRendererTest, LongLegendLabelsGetRowsOfTheirOwnAndShortOnesShareOne) {
  for (const std::size_t length : {std::size_t{10}, std::size_t{60}}) {
    SCOPED_TRACE(length);
    EPlot plot(kChartKind, "", nullptr, false, false);
    FillLine(plot, {1, 5, 9}, {20, 60, 20}, kStyleLine);
    plot.SetIntProperty(kBorderStyle, 0);
    ChartModel& chart = *plot.Chart();
    chart.SetArray(kLegendSubsets, std::vector<int>{-1});
    chart.SetArray(kCustomLegendText, std::vector<std::string>(3, std::string(length, 'M')));
    chart.SetArray(kCustomLegendColor, std::vector<int>{0x800080, 0x808000, 0x000080});
    chart.SetInt(kLegendLocation, 1);
    const QImage image = RenderChartImage(chart, kW, kH);
    const ChartRect a = chart.Layout(kW, kH).legendArea;
    // Rows of the band with ink, and the ink's right end.
    int rowsInked = 0, right = -1;
    for (int row = 0; (row + 1) * 20 <= a.bottom - a.top; ++row) {
      bool inked = false;
      for (int y = a.top + 4 + 20 * row; y < a.top + 20 + 20 * row; ++y)
        for (int x = 0; x < kW; ++x)
          if (qGray(image.pixel(x, y)) < 128) {
            inked = true;
            right = std::max(right, x);
          }
      rowsInked += inked;
    }
    EXPECT_EQ(rowsInked, length > 10 ? 3 : 1);
    EXPECT_LT(right, kW - 4);
  }
}

TEST_F(PlotRendererTest, DrawingCodesDrawDifferently) {
  struct Case {
    int style;
    int red = 0;
  } cases[] = {{kStyleLine}, {kStyleLineMarkers}, {kStyleMarkers}, {kStyleHeavyLine}};
  for (auto& k : cases) {
    EPlot plot(kChartKind, "", nullptr, false, false);
    FillLine(plot, {1, 5, 9}, {20, 60, 20}, k.style);
    k.red = CountRed(RenderChartImage(*plot.Chart(), kW, kH));
    EXPECT_GT(k.red, 0) << k.style;
  }
  EXPECT_LT(cases[0].red, cases[1].red);  // thin line < line with markers
  EXPECT_LT(cases[1].red, cases[3].red);  // < heavy line
  EXPECT_LT(cases[2].red, cases[0].red);  // markers alone draw least
}

// The tallest run of rows holding dark pixels between the picture's border and the y axis's
// ticks: the height of the tick labels' digits.
int TickDigitHeight(const QImage& image, const ChartLayout& l, double scale) {
  const int left = static_cast<int>(3 * scale);  // the border is one unit wide
  const int right =
      static_cast<int>(l.left - 5 * scale);  // the ticks start 4 units left of the axis
  int tallest = 0, run = 0;
  for (int y = static_cast<int>(3 * scale); y < static_cast<int>(l.bottom); ++y) {
    bool ink = false;
    for (int x = left; x < right && !ink; ++x) ink = qGray(image.pixel(x, y)) < 128;
    run = ink ? run + 1 : 0;
    tallest = std::max(tallest, run);
  }
  return tallest;
}

// Digit height of the chart's face at a pixel size, from the font's own metrics.
double DigitHeight(double pixelSize) {
  QFont font("Arial");
  font.setPixelSize(100);
  return QFontMetricsF(font).tightBoundingRect("0123456789").height() * pixelSize / 100.0;
}

// A report places the 900 px plot 6 in wide: its tick labels must print at 8 pt or more,
// i.e. at 8 / 72 in x 900 px / 6 in = 16.7 px, while the screen keeps its 11 px text.
TEST_F(PlotRendererTest, PictureFilesDrawTheirTextLegibleInPrintAndTheScreenKeepsItsSize) {
  ASSERT_TRUE(EnsureGuiApplication());
  EPlot plot(kChartKind, "", nullptr, false, false);
  FillLine(plot, {0, 10}, {20, 80}, kStyleLine);
  const std::string path = dir.path() + "print.bmp";
  ASSERT_TRUE(plot.SaveImageFile(path, kW, kH));
  const QImage file(QString::fromStdString(path));
  const double scale = ChartFileScale(kW);
  const int printed = TickDigitHeight(file, plot.Chart()->Layout(kW, kH, scale), scale);
  const double eightPoint = 8.0 / 72.0 * kW / 6.0;  // px
  EXPECT_GE(printed, DigitHeight(eightPoint) - 0.5) << "digits " << printed << " px high";

  const QImage screen = RenderChartImage(*plot.Chart(), kW, kH);
  const int shown = TickDigitHeight(screen, plot.Chart()->Layout(kW, kH), 1.0);
  EXPECT_NEAR(shown, DigitHeight(11), 1.0);

  // Lines grow with the text: the frame under the plot, between two ticks (x = 5.3), is one
  // pixel thick on screen and the scale rounded to whole pixels in the file.
  auto frameThickness = [](const QImage& image, const ChartLayout& l) {
    const int x = static_cast<int>(l.left + 0.53 * (l.right - l.left));
    const int bottom = static_cast<int>(l.bottom);
    int n = 0;
    for (int y = bottom - 4; y <= bottom + 4; ++y) n += qGray(image.pixel(x, y)) < 128;
    return n;
  };
  EXPECT_EQ(frameThickness(screen, plot.Chart()->Layout(kW, kH)), 1);
  EXPECT_EQ(frameThickness(file, plot.Chart()->Layout(kW, kH, scale)), std::lround(scale));
}

TEST_F(PlotRendererTest, SecondAxisAndLogScaleStillDrawEveryPoint) {
  EPlot plot(kChartKind, "", nullptr, false, false);
  EPlotData data;
  data.Init(2, 3, 0);
  for (int p = 0; p < 3; ++p) {
    data.SetPoint(0, p, std::pow(10.0, p), 10 + p);
    data.SetPoint(1, p, std::pow(10.0, p), 1000 + 500 * p);
  }
  data.SetSubsetColor(0, 0xFF0000);
  data.SetSubsetColor(1, 0x0000FF);
  data.SendToChart(plot.GetChart());
  plot.SetIntProperty(kY2AxisOn, 1);
  plot.SetStringProperty(kY2AxisTitle, "Velocity (ft/s)");
  plot.SetIntProperty(kLogX, kLogXOn);
  const ChartLayout l = plot.Chart()->Layout(kW, kH);
  ASSERT_TRUE(l.secondAxis);
  // The second subset spans the full height of its own axis.
  EXPECT_LE(l.y2Low, 1000);
  EXPECT_GE(l.y2High, 2000);
  EXPECT_NEAR(l.XToPixel(10), (l.left + l.right) / 2, 1e-6);
  EXPECT_GT(CountRed(RenderChartImage(*plot.Chart(), kW, kH)), 50);
}

}  // namespace

namespace {

// Engine steps that leave the hand-filled results as they are.
class KeepResults : public CrossingAnalysis {
 public:
  int ValidateCrossingData(ECrossing&, bool, bool) override { return 0; }
  void AnalyzeCrossing(ECrossing&, bool) override {}
  void ComputeWaterSurfaceProfile(EQV7CulvertCalcs&, int, int, ECrossing& x) override {
    x.m_output.m_profilePlotDistances = {0, 50, 100};
    x.m_output.m_profilePlotElevations = {103, 102, 101};
  }
};

TEST_F(PlotRendererTest, ProfilePlotOfAFixtureCrossingSaves) {
  KeepResults analysis;
  SetCrossingAnalysis(&analysis);
  ECrossing x(false);
  x.m_name = "Fixture";
  EQV7CulvertCalcs c;
  c.m_name = "Culvert 1";
  c.m_rise = 4;
  c.m_siteData.m_outletStation = 100;
  x.m_culverts.push_back(c);
  auto& cf = x.m_output.m_crossingFlow;
  cf.SetMethod(crossingFlow::kUserDefined);
  cf.SetNumFlows(2);
  cf.SetFlowAtRow(0, 10);
  cf.SetFlowAtRow(1, 20);
  x.m_output.SizeForFlows(cf.GetNumFlows());
  x.m_output.m_inletInvertElev[0] = 100;
  x.m_output.m_outletInvertElev[0] = 99;
  x.m_roadway.m_crestElevation = 110;
  x.m_roadway.m_topWidth = 40;
  x.m_output.m_TWELEV[0] = 102;
  x.m_output.m_headwaterElev[0] = 104;
  x.m_output.m_QP[0][0] = 10;
  x.m_output.m_TDCO[0][0] = 1.5;
  x.m_output.m_TDNO[0][0] = 2;
  ECrossingPlots b(&x, 0, nullptr, nullptr);
  b.m_useFlowIndex = true;
  b.m_flowIndex = 0;
  b.PlotProfile();
  std::unique_ptr<EPlot> plot(b.m_plot);
  SetCrossingAnalysis(nullptr);
  ASSERT_TRUE(plot);
  plot->m_legend.Apply(true, 1);
  const std::string path = dir.path() + "profile.bmp";
  ASSERT_TRUE(plot->SaveImageFile(path, kW, kH));
  QImage image(QString::fromStdString(path));
  ASSERT_EQ(image.width(), kW);
  ASSERT_EQ(image.height(), kH);
  // The critical-depth line is red: some of it must be on the picture.
  EXPECT_GT(CountRed(image), 20);
  if (const char* keep = std::getenv("QV7_KEEP_PLOT")) image.save(keep);
}

}  // namespace

}  // namespace plot_renderer_test_file
