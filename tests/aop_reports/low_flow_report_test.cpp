// The three low-flow report sections: golden fragments written by hand from the fixture's
// numbers (paragraph and table mode, U.S. and SI, input errors) and the four slice plots.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

#include "aop_report_fixture.h"
#include "ui/plot/plot_properties.h"

namespace low_flow_report_test_file {

namespace {

using namespace aopreport;
using AOP::LowFlowData;

enum Section { kComputations, kGradations, kPlots };

// Lets the case tables name a section as data. A new enumerator needs its own case here, or the
// call writes nothing and the body comes back empty.
void WriteSection(LowFlowData& d, EReportWriter& w, Section s) {
  switch (s) {
    case kComputations: d.WriteReportComputations(w); break;
    case kGradations: d.WriteReportGradations(w); break;
    case kPlots: d.WriteReportPlots(w); break;
  }
}

using LowFlowReportSections = SectionWriter;

TEST_F(LowFlowReportSections, SectionsMatchTheirGoldenFragments) {
  struct Case {
    // The golden field names the expected fragment, and the three flags go to LowFlowFixture in
    // this order. A prepare function changes the finished record before it is written.
    const char* golden;
    Section section;
    Mode mode;
    bool forty, lowerBed, lowFlowChannel;
    std::function<void(LowFlowData&)> prepare;
  };
  // The fields of Mode are, in order, SI units, table mode and the precision offset.
  const Mode us{false, false, 0}, usTable{false, true, 0}, si{true, false, 0};
  const Case cases[] = {
      {"low_flow_computations_us", kComputations, us, true, false, false, nullptr},
      {"low_flow_computations_table_us", kComputations, usTable, true, false, false, nullptr},
      {"low_flow_computations_si", kComputations, si, false, false, false, nullptr},
      {"low_flow_gradations_us", kGradations, us, true, false, false, nullptr},
      {"low_flow_gradations_table_us", kGradations, usTable, true, true, true,
       [](LowFlowData& d) { d.m_lowerBedStableQp = false; }},
      {"low_flow_gradations_si", kGradations, si, true, true, true, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.golden);
    // Crossing and record are built anew for each case, so a change made by prepare cannot leak
    // into the next golden.
    ECrossing crossing = EmbeddedCrossing();
    LowFlowData d = LowFlowFixture(c.forty, c.lowerBed, c.lowFlowChannel);
    d.m_crossing = &crossing;
    // Most cases leave prepare empty, and calling an empty std::function throws.
    if (c.prepare) c.prepare(d);
    EXPECT_EQ(Write(c.mode, [&](EReportWriter& w) { WriteSection(d, w, c.section); }),
              Golden(c.golden));
    EXPECT_FALSE(d.m_computed);  // read, never computed
  }
}

TEST_F(LowFlowReportSections, InputErrorsLeaveOnlyTheTwoHeadingsInBothModes) {
  const std::string error =
      "WRITE_HEADING\t\"Low Flow Hydraulic Input contains errors and the computations were not completed\"\t2\r\n";
  struct Case {
    Section section;
    const char* heading;
  } cases[] = {{kComputations, "Low Flow Hydraulic Computations"},
               {kGradations, "Low Flow Hydraulic Gradations"},
               {kPlots, "Low Flow Hydraulic Plots"}};
  // Each fault alone must stop the section: a threshold velocity of zero, or a low flow equal to
  // the high flow.
  const std::function<void(LowFlowData&)> faults[] = {
      [](LowFlowData& d) { d.m_maxThresholdVelocity = 0.0; },
      [](LowFlowData& d) { d.m_flowLow = d.m_flowHigh; },
  };
  for (const Case& c : cases) {
    for (const auto& fault : faults) {
      for (bool collect : {false, true}) {
        SCOPED_TRACE(std::string(c.heading) + (collect ? " table" : " paragraphs"));
        // A fresh record for each combination keeps the two faults apart. No crossing is attached,
        // as the error headings do not need one.
        LowFlowData d = LowFlowFixture(true, true, true);
        fault(d);
        // The whole body is compared, so a leftover label, row or empty table after the error
        // heading would fail in either mode.
        EXPECT_EQ(
            Write({false, collect, 0}, [&](EReportWriter& w) { WriteSection(d, w, c.section); }),
            "WRITE_HEADING\t\"" + std::string(c.heading) + "\"\t1\r\n" + error);
      }
    }
  }
}

TEST_F(LowFlowReportSections, ZeroReadingsWithoutACulvertOrAMinimum) {
  ECrossing noCulvert(false);
  // The two ways to have no culvert: no crossing at all, and a crossing built without one. The
  // cast gives both list elements the same pointer type, which the braced list needs.
  for (ECrossing* crossing : {static_cast<ECrossing*>(nullptr), &noCulvert}) {
    LowFlowData d = LowFlowFixture(true, false, false);
    d.m_crossing = crossing;
    // The largest double stands for a minimum that was never found; the report must show 0.00
    // instead of that huge number.
    d.m_minDepthInCulvert = std::numeric_limits<double>::max();
    const std::string body = Write({}, [&](EReportWriter& w) { d.WriteReportGradations(w); });
    EXPECT_NE(body.find("\"Embedment Depth: 0.00 in\""), std::string::npos) << body;
    EXPECT_NE(body.find("\"Minimum Depth within Culvert under Low Flow: 0.00 ft\""),
              std::string::npos);
  }
}

// The slice cells ignore the precision offset that widens every labelled value.
TEST_F(LowFlowReportSections, SliceCellsKeepTwoDecimalsUnderAPrecisionOffset) {
  LowFlowData d = LowFlowFixture(true, false, false);
  // An offset of 1 turns the usual two decimals of a labelled value into three, so a flow of 5
  // reads 5.000.
  const std::string body =
      Write({false, false, 1}, [&](EReportWriter& w) { d.WriteReportComputations(w); });
  EXPECT_NE(body.find("\"Low Flow: 5.000 cfs\""), std::string::npos);
  // The distances are slice centres: with slices 0.2 ft wide the first two lie at 0.5 x 0.2 = 0.10
  // and 1.5 x 0.2 = 0.30. The table is written in paragraph mode too.
  EXPECT_NE(body.find("WRITE_TABLE\t\"Distance from Wall (ft)\"\t\"0.10\"\t\"0.30\""),
            std::string::npos)
      << body;
  EXPECT_NE(body.find("DATA\t\"Slice Velocity (ft/s)\"\t\"0.50\"\t\"0.62\""), std::string::npos);
}

// ---------------------------------------------------------------- plots

struct SavedPicture {
  // Shading and border start at -1, so the 0 the plot test expects can only come from the chart.
  int chart = 0, width = 0, height = 0, shading = -1, border = -1;
  std::string path, title, xTitle, yTitle;
  std::vector<double> xs, ys;
};
// Filled by RecordPicture and read by the plot test, which clears it first so that only its own
// pictures are counted.
std::vector<SavedPicture> g_pictures;

// Stores the lowest byte first: 900 is 0x384 and becomes 84 03 00 00. The string must already hold
// four bytes from the given place, as indexing does not make it grow.
void PutLittleEndian(std::string& bytes, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i)
    bytes[at + static_cast<std::size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

// Reads back from the highest byte down. Without the unsigned cast, a byte such as 0x84 could be
// sign-extended and spoil the upper bits.
std::uint32_t GetLittleEndian(const std::string& bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (int i = 3; i >= 0; --i)
    value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
  return value;
}

// Records the chart and writes a bitmap's file and info headers with the asked size.
bool RecordPicture(const ChartModel& chart, int width, int height, const std::string& path,
                   std::string&) {
  using namespace PlotProp;
  // The values are copied now because the plot is deleted once it is saved; only its id is kept,
  // to show later that it is gone.
  SavedPicture p;
  p.chart = chart.Id();
  p.width = width;
  p.height = height;
  p.path = path;
  p.shading = chart.GetInt(kShading);
  p.border = chart.GetInt(kBorderStyle);
  p.title = chart.GetString(kMainTitle);
  p.xTitle = chart.GetString(kXAxisTitle);
  p.yTitle = chart.GetString(kYAxisTitle);
  p.xs = chart.DoubleArray(kXData);
  p.ys = chart.DoubleArray(kYData);
  g_pictures.push_back(p);
  // 54 bytes are the 14-byte file header and the 40-byte info header, with no pixels behind them.
  // The file size and the pixel offset are therefore both 54.
  std::string bmp(54, '\0');
  bmp[0] = 'B';
  bmp[1] = 'M';
  PutLittleEndian(bmp, 2, 54);
  PutLittleEndian(bmp, 10, 54);
  PutLittleEndian(bmp, 14, 40);
  PutLittleEndian(bmp, 18, static_cast<std::uint32_t>(width));
  PutLittleEndian(bmp, 22, static_cast<std::uint32_t>(height));
  qv7test::WriteFileBytes(path, bmp);
  return true;
}

// A windowed program's plot windows: none may open for a report picture.
struct CountingHostFactory : PlotHostFactory {
  // Counts each request for a window and gives none, so an attempt to open one shows in the count.
  PlotHostWindow* CreateHost(int, const std::string&, int, const ChartRect*, bool) override {
    ++hosts;
    return nullptr;
  }
  int hosts = 0;
};

TEST_F(LowFlowReportSections, PlotsAreFourPicturesOfSliceValuesSavedOffScreenAndDeleted) {
  g_pictures.clear();
  SetChartImageRenderer(&RecordPicture);
  CountingHostFactory factory;
  SetPlotHostFactory(&factory);
  LowFlowData d = LowFlowFixture(true, false, false);
  const std::string body = Write({}, [&](EReportWriter& w) { d.WriteReportPlots(w); });
  EXPECT_EQ(GetPlotHostFactory(), &factory);  // given back
  // The factory is a local object, so it is taken out before the first ASSERT that could end the
  // test early.
  SetPlotHostFactory(nullptr);

  EXPECT_EQ(body,
            "WRITE_HEADING\t\"Low Flow Hydraulic Plots\"\t1\r\n"
            "WRITE_HEADING\t\"Low Flow Plots\"\t2\r\n"
            "ADD_PICTURE\t\"@IMAGES@/0.bmp\"\tINCHES\t6\r\n"
            "ADD_PICTURE\t\"@IMAGES@/1.bmp\"\tINCHES\t6\r\n"
            "ADD_PICTURE\t\"@IMAGES@/2.bmp\"\tINCHES\t6\r\n"
            "ADD_PICTURE\t\"@IMAGES@/3.bmp\"\tINCHES\t6\r\n");
  EXPECT_EQ(factory.hosts, 0);
  ASSERT_EQ(g_pictures.size(), 4u);
  // The values point into the record, which outlives the table. Twenty slices of 0.2 ft cover 4 ft
  // at low flow, and twenty of 0.4 ft cover 8 ft at high flow.
  struct Expected {
    const char* title;
    const char* yTitle;
    const std::vector<double>* values;
    double sliceWidth;  // ft
  } expected[] = {
      {"Low Flow Hydraulics Velocity Plot at Low Flow", "Flow Velocity (ft/s)",
       &d.m_sliceVelocityQl, 0.2},
      {"Low Flow Hydraulics Depth Plot at Low Flow", "Flow Depth (ft)", &d.m_sliceDepthQl, 0.2},
      {"Low Flow Hydraulics Velocity Plot at High Flow", "Flow Velocity (ft/s)",
       &d.m_sliceVelocityQh, 0.4},
      {"Low Flow Hydraulics Depth Plot at High Flow", "Flow Depth (ft)", &d.m_sliceDepthQh, 0.4},
  };
  for (std::size_t k = 0; k < 4; ++k) {
    const SavedPicture& p = g_pictures[k];
    SCOPED_TRACE(expected[k].title);
    EXPECT_EQ(p.path, images + std::to_string(k) + ".bmp");
    EXPECT_EQ(p.title, expected[k].title);
    EXPECT_EQ(p.xTitle, "Distance Along Culvert Half-Span (ft)");
    EXPECT_EQ(p.yTitle, expected[k].yTitle);
    EXPECT_EQ(p.shading, 0);
    EXPECT_EQ(p.border, 0);
    // Half of the 40 slices, at the slice centres.
    ASSERT_EQ(p.ys.size(), 20u);
    ASSERT_EQ(p.xs.size(), 20u);
    for (std::size_t i = 0; i < 20; ++i) {
      // The x values are computed centres, 0.1 to 3.9 ft at low flow and 0.2 to 7.8 ft at high
      // flow, hence the tolerance; the y values must be the stored ones.
      EXPECT_NEAR(p.xs[i], (static_cast<double>(i) + 0.5) * expected[k].sliceWidth, 1e-12);
      EXPECT_DOUBLE_EQ(p.ys[i], (*expected[k].values)[i]);
    }
    // The file read back: a bitmap of 900 x 645.
    const std::string bytes = qv7test::ReadFileBytes(p.path);
    // The height is the last field read: four bytes from offset 22, so 26 bytes are needed.
    ASSERT_GE(bytes.size(), 26u);
    EXPECT_EQ(bytes.substr(0, 2), "BM");
    EXPECT_EQ(GetLittleEndian(bytes, 18), 900u);
    EXPECT_EQ(GetLittleEndian(bytes, 22), 645u);
    // The plot is gone.
    EXPECT_EQ(FindChart(p.chart), nullptr);
  }
}

}  // namespace

}  // namespace low_flow_report_test_file
