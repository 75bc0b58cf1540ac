// Records for the reach and low-flow report sections with their results set by hand (never
// computed), so that every number in a golden fragment comes from here; and the writer
// around one section: a fresh script, its body returned.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "aop_data/low_flow_data.h"
#include "aop_data/reach_data.h"
#include "engine/crossing/crossing.h"
#include "foundation/settings/analysis_options.h"
#include "foundation/files/files_folders.h"
#include "reports/report_writer.h"
#include "support/test_support.h"
#include "ui/plot/chart_model.h"
#include "ui/plot/plot.h"

namespace aopreport {

// A section the channel calculator accepts: a V of three points, a flow and a slope.
inline void MakeComputable(ChannelCalcs::EChannelCalcs& s, const std::string& name) {
  ChannelCrossSection& points = s.m_channel.m_crossSection;
  points.m_stations = {0.0, 5.0, 10.0};
  points.m_elevations = {2.0, 0.0, 2.0};
  points.m_manningsN = {0.035, 0.035, 0.035};
  s.SetFlow(5.0);
  s.m_longSlope = 0.01;
  s.m_name = name;
}

inline AOP::AOPGradationData DValues(double d5, double d16, double d50, double d84, double d95) {
  AOP::AOPGradationData g;
  g.m_d5 = d5;
  g.m_d16 = d16;
  g.m_d50 = d50;
  g.m_d84 = d84;
  g.m_d95 = d95;
  return g;
}

// The shared culvert-bed results: flows 5, 15 and 40 cfs; acceptable embedment 0.40 ft;
// shear 0.75 / 1.20 (high flow) and 1.50 / 2.40 (peak, lower layer) lb/ft2; culvert
// velocity 4.25 ft/s and depth 0.65 ft; a low-flow channel 0.30 ft deep at 5H:1V when asked.
// The verdicts are those of a bed with a gradation (D50 2.125 in).
inline void SetBedResults(AOP::AOPBaseData& d, bool lowerBed, bool lowFlowChannel) {
  d.m_upperBedGradation = DValues(0.1, 0.5, 2.125, 5.0625, 8.0);
  d.m_flowLow = 5.0;
  d.m_flowHigh = 15.0;
  d.m_flowPeak = 40.0;
  d.m_embedmentAcceptable = true;
  d.m_acceptableEmbedment = 0.4;
  d.m_bedStableQh = true;
  d.m_bedStableQp = false;
  d.m_lowerBedStableQp = lowerBed;
  d.m_maxShearAppliedQh = 0.75;
  d.m_permissibleShearUpperLayer = 1.2;
  d.m_maxShearAppliedQp = 1.5;
  d.m_permissibleShearLowerLayer = 2.4;
  d.m_lowerBedNeeded = lowerBed;
  d.m_velocityAcceptable = false;
  d.m_maxCulvertVelocity = 4.25;
  d.m_depthAcceptable = true;
  d.m_minDepthInCulvert = 0.65;
  d.m_lowFlowChannel = lowFlowChannel;
  d.m_lowFlowChannelDepth = 0.3;
  d.m_lowFlowChannelSideSlope = 5.0;
}

// One culvert embedded 6 in.
inline ECrossing EmbeddedCrossing() {
  ECrossing x(true);
  x.m_name = "Mill Run";
  x.m_culverts.front().m_embedmentDepth = 6.0;
  return x;
}

// Three upstream sections (stations 567, 612.5, 700) and two downstream (250, 100);
// gradations 100-250 ft (D50 2.50, D84 6.00 in) and 250-712.5 ft (1.75, 4.20 in); upper bed
// D5..D95 0.1, 0.5, 2.125, 5.0625, 8 in; lower bed 0.2, 1, 4, 9, 12 in; reach maxima 0.90 /
// 1.10 lb/ft2 (high / peak), 3.50 ft/s, shallowest 0.80 ft. Mobility acceptable.
inline AOP::ReachData ReachFixture(bool lowerBed, bool lowFlowChannel) {
  AOP::ReachData r;
  r.SetNumUpstreamCrossSections(3);
  r.SetNumDownstreamCrossSections(2);
  const char* upNames[] = {"Riffle 1", "Riffle 2", "Pool 3"};
  const char* downNames[] = {"Tail 1", "Tail 2"};
  for (int i = 0; i < 3; ++i)
    MakeComputable(r.m_upstreamCrossSections[static_cast<size_t>(i)], upNames[i]);
  for (int i = 0; i < 2; ++i)
    MakeComputable(r.m_downstreamCrossSections[static_cast<size_t>(i)], downNames[i]);
  r.m_upstreamStations = {567.0, 612.5, 700.0};
  r.m_downstreamStations = {250.0, 100.0};
  r.m_upstreamSlopes = {0.01, 0.01, 0.01};
  r.m_downstreamSlopes = {0.01, 0.004};
  r.SetNumReachGradations(2);
  r.m_reachGradationStart = {100.0, 250.0};
  r.m_reachGradationStop = {250.0, 712.5};
  r.m_reachGradations[0].m_d50 = 2.5;
  r.m_reachGradations[0].m_d84 = 6.0;
  r.m_reachGradations[1].m_d50 = 1.75;
  r.m_reachGradations[1].m_d84 = 4.2;
  r.m_upperBedGradation = DValues(0.1, 0.5, 2.125, 5.0625, 8.0);
  r.m_lowerBedGradation = DValues(0.2, 1.0, 4.0, 9.0, 12.0);
  SetBedResults(r, lowerBed, lowFlowChannel);
  r.m_mobilityAcceptableQh = true;
  r.m_highFlowReachResults.m_highestShear = 0.9;
  r.m_peakFlowReachResults.m_highestShear = 1.1;
  r.m_highFlowReachResults.m_highestVelocity = 3.5;
  r.m_lowFlowReachResults.m_shallowestDepth = 0.8;
  return r;
}

// Low-flow results: thresholds 2.50 ft/s and 0.50 ft; at low flow 1.85 ft/s, 0.62 ft deep,
// 8 ft wide, curve 3, not met; at high flow 3.40 ft/s, 1.25 ft, curve 2, met.
// forty: 40 slices, low-flow slice 0.2 ft with 20 slices (velocity 0.50 + 0.12 i ft/s, depth
// 0.20 + 0.02 i ft; ten too shallow, seven met, one too fast, two both), high-flow slice
// 0.4 ft with 21 slices (1.00 + 0.10 i ft/s, 0.60 + 0.05 i ft; three met, then too fast).
// Otherwise 20 slices: 0.4 ft and 0.5 ft wide, ten each (listed below).
inline AOP::LowFlowData LowFlowFixture(bool forty, bool lowerBed, bool lowFlowChannel) {
  AOP::LowFlowData d;
  SetBedResults(d, lowerBed, lowFlowChannel);
  d.m_maxThresholdVelocity = 2.5;
  d.m_minThresholdDepth = 0.5;
  d.m_thresholdMetBothFlows = false;
  d.m_highestAveVelocityQl = 1.85;
  d.m_depthForHighVelocityQl = 0.62;
  d.m_topWidthForHighVelocityQl = 8.0;
  d.m_selectedCurveQl = 3;
  d.m_thresholdMetQl = false;
  d.m_highestAveVelocityQh = 3.4;
  d.m_depthForHighVelocityQh = 1.25;
  d.m_selectedCurveQh = 2;
  d.m_thresholdMetQh = true;
  if (forty) {
    d.m_numSlices = 40;
    d.m_sliceWidthQl = 0.2;
    d.m_sliceWidthQh = 0.4;
    d.m_topWidthForHighVelocityQh = 16.0;
    d.m_sliceVelocityQl = {0.50, 0.62, 0.74, 0.86, 0.98, 1.10, 1.22, 1.34, 1.46, 1.58,
                           1.70, 1.82, 1.94, 2.06, 2.18, 2.30, 2.42, 2.54, 2.66, 2.78};
    d.m_sliceDepthQl = {0.20, 0.22, 0.24, 0.26, 0.28, 0.30, 0.32, 0.34, 0.36, 0.38,
                        0.40, 0.42, 0.44, 0.46, 0.48, 0.50, 0.52, 0.54, 0.56, 0.58};
    d.m_sliceStatesQl = {2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 0, 0, 0, 0, 0, 0, 0, 1, 3, 3};
    d.m_sliceVelocityQh = {1.00, 1.10, 1.20, 1.30, 1.40, 1.50, 1.60, 1.70, 1.80, 1.90, 2.00,
                           2.10, 2.20, 2.30, 2.40, 2.50, 2.60, 2.70, 2.80, 2.90, 3.00};
    d.m_sliceDepthQh = {0.60, 0.65, 0.70, 0.75, 0.80, 0.85, 0.90, 0.95, 1.00, 1.05, 1.10,
                        1.15, 1.20, 1.25, 1.30, 1.35, 1.40, 1.45, 1.50, 1.55, 1.60};
    d.m_sliceStatesQh = {0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  } else {
    d.m_numSlices = 20;
    d.m_sliceWidthQl = 0.4;
    d.m_sliceWidthQh = 0.5;
    d.m_topWidthForHighVelocityQh = 10.0;
    d.m_sliceVelocityQl = {0.50, 0.75, 1.00, 1.25, 1.50, 1.75, 2.00, 2.25, 2.50, 2.75};
    d.m_sliceDepthQl = {0.30, 0.35, 0.40, 0.45, 0.50, 0.55, 0.60, 0.65, 0.70, 0.75};
    d.m_sliceStatesQl = {2, 2, 2, 2, 0, 0, 0, 0, 1, 1};
    d.m_sliceVelocityQh = {1.0, 1.2, 1.4, 1.6, 1.8, 2.0, 2.2, 2.4, 2.6, 2.8};
    d.m_sliceDepthQh = {0.8, 0.9, 1.0, 1.1, 1.2, 1.3, 1.4, 1.5, 1.6, 1.7};
    d.m_sliceStatesQh = {0, 0, 0, 1, 1, 1, 1, 1, 3, 3};
  }
  return d;
}

// Writes into a fresh Word script and returns its body (between BEGIN_REPORT and END_REPORT)
// with the images folder shown as "@IMAGES@/". The unit system setting follows the report.
class SectionWriter : public ::testing::Test {
 protected:
  void SetUp() override { Reset(); }
  void TearDown() override { Reset(); }
  static void Reset() {
    ResetAnalysisOptions();
    ResetFilesFolders();
    ResetCharts();
    ResetPlotState();
    SetChartImageRenderer(nullptr);
  }

  struct Mode {
    bool si = false;
    bool collect = false;
    int precisionOffset = 0;
  };

  std::string Write(const Mode& mode, const std::function<void(EReportWriter&)>& write) {
    SetUnitSystemFlag(mode.si ? 1 : 0);
    EReportWriter writer(dir.path() + "Report" + std::to_string(++reports) + ".docx", kReportWord);
    writer.m_siUnits = mode.si;
    writer.m_collectRows = mode.collect;
    writer.m_precisionOffset = mode.precisionOffset;
    EXPECT_TRUE(writer.BeginReport(ScriptPlace::BesideDocument));
    write(writer);
    images = writer.GetImagesFolder();
    writer.CloseScript();
    std::string body = qv7test::ReadFileBytes(writer.GetScriptPath());
    const std::size_t begin = body.find("BEGIN_REPORT\r\n");
    const std::size_t end = body.rfind("END_REPORT\r\n");
    if (begin == std::string::npos || end == std::string::npos) return "(no body)";
    body = body.substr(begin + 14, end - begin - 14);
    return images.empty() ? body : qv7test::ReplaceAll(body, images, "@IMAGES@/");
  }

  static std::string Golden(const std::string& name) {
    return qv7test::ReadFileBytes(std::string(QV7_SOURCE_DIR) + "/tests/aop_reports/golden/" +
                                  name + ".rpt");
  }

  static std::vector<std::string> Lines(const std::string& body) {
    std::vector<std::string> lines;
    for (std::size_t p = 0; p < body.size();) {
      std::size_t end = body.find("\r\n", p);
      if (end == std::string::npos) end = body.size();
      lines.push_back(body.substr(p, end - p));
      p = end + 2;
    }
    return lines;
  }

  qv7test::ScopedTempDir dir;
  std::string images;
  int reports = 0;
};

}  // namespace aopreport
