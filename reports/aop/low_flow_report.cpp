// The low-flow report sections: flows, thresholds and the slice tables of both flows, the
// culvert-bed checks, and the four slice plots.
#include <algorithm>
#include <array>
#include <memory>

#include "aop_data/low_flow_data.h"
#include "reports/aop/section_rows.h"
#include "foundation/text/text_helpers.h"
#include "foundation/numbers/units.h"
#include "reports/crossing_plots.h"
#include "reports/report_writer.h"
#include "ui/plot/chart_model.h"
#include "ui/plot/plot.h"
#include "ui/plot/plot_properties.h"

namespace AOP {

namespace {

using report::RowGroup;
using report::WriteTextRow;

const char* const kInputErrors =
    "Low Flow Hydraulic Input contains errors and the computations were not completed";

// At most this many slices of each flow are reported: the first half-span of 40 slices.
constexpr std::size_t kReportedSlices = 20;

const char* CurveText(int curve) {
  switch (curve) {
    case 0: return "Curve 1: Culvert has no Embedment and T/D is less than 0.8";
    case 1: return "Curve 1: Culvert has no Embedment and T/D is greater than or equal to 0.8";
    case 2: return "Curve 1: Culvert Embedment is less than 20%";
    case 3: return "Curve 1: Culvert Embedment is greater than 20%";
    default: return "";
  }
}

// The record's own text for a slice that meets both thresholds is misspelt; the report spells it.
std::string SliceStateText(const std::string& recordText) {
  return recordText == LowFlowSliceStateText(kSliceThresholdMet) ? std::string("Threshold Met")
                                                                 : recordText;
}

const char* ThresholdText(bool met) {
  return met ? report::kThresholdMet : report::kThresholdNotMet;
}

// Fixed two decimals without the writer's precision offset, in m or m/s in an SI report.
std::string SliceCell(double value, const char* usUnit, const char* siUnit, bool si) {
  return DoubleToStringFixed(si ? ConvertUnits(usUnit, siUnit, value) : value, 2);
}

// The slice table of one flow, written as a table in both modes. distanceCells: the header's
// number of slice-centre distances.
void WriteSliceTable(const LowFlowData& data, EReportWriter& writer, bool lowFlow,
                     std::size_t distanceCells) {
  const bool si = writer.m_siUnits;
  const double w = lowFlow ? data.m_sliceWidthQl : data.m_sliceWidthQh;  // ft
  const std::vector<double>& velocities = lowFlow ? data.m_sliceVelocityQl : data.m_sliceVelocityQh;
  const std::vector<double>& depths = lowFlow ? data.m_sliceDepthQl : data.m_sliceDepthQh;
  const std::string length = si ? " (m)" : " (ft)";

  ReportRow header{"Distance from Wall" + length};
  for (std::size_t i = 0; i < distanceCells; ++i)
    header.push_back(SliceCell(static_cast<double>(i) * w + w / 2.0, "ft", "m", si));
  ReportRow velocity{std::string("Slice Velocity") + (si ? " (m/s)" : " (ft/s)")};
  for (std::size_t i = 0; i < std::min(velocities.size(), kReportedSlices); ++i)
    velocity.push_back(SliceCell(velocities[i], "ft/s", "m/s", si));
  ReportRow depth{"Slice Depth" + length};
  for (std::size_t i = 0; i < std::min(depths.size(), kReportedSlices); ++i)
    depth.push_back(SliceCell(depths[i], "ft", "m", si));
  ReportRow threshold{"Threshold"};
  for (std::size_t i = 0; i < kReportedSlices; ++i) {
    const int slice = static_cast<int>(i);
    threshold.push_back(SliceStateText(lowFlow ? data.GetSliceStateTextQl(slice)
                                               : data.GetSliceStateTextQh(slice)));
  }
  writer.WriteTable(header, {velocity, depth, threshold}, std::string());
}

void WriteFlowResults(const LowFlowData& data, EReportWriter& writer, RowGroup& group,
                      bool lowFlow) {
  writer.WriteVelocity("Highest Average Velocity in Culvert",
                       lowFlow ? data.m_highestAveVelocityQl : data.m_highestAveVelocityQh, 2,
                       group.rows());
  writer.WriteLength("Depth in Culvert at Highest Average Velocity",
                     lowFlow ? data.m_depthForHighVelocityQl : data.m_depthForHighVelocityQh, 2,
                     group.rows());
  writer.WriteLength("Top Width in Culvert at Highest Average Velocity",
                     lowFlow ? data.m_topWidthForHighVelocityQl : data.m_topWidthForHighVelocityQh,
                     2, group.rows());
  WriteTextRow(writer, group, "Selected Velocity Adjustment Curve",
               CurveText(lowFlow ? data.m_selectedCurveQl : data.m_selectedCurveQh));
  writer.WriteLength("Width of Slice along Culvert Water Surface",
                     lowFlow ? data.m_sliceWidthQl : data.m_sliceWidthQh, 2, group.rows());
  WriteTextRow(writer, group, lowFlow ? "Threshold at Low Flows" : "Threshold at High Flows",
               ThresholdText(lowFlow ? data.m_thresholdMetQl : data.m_thresholdMetQh));
}

}  // namespace

void LowFlowData::WriteReportComputations(EReportWriter& writer) {
  if (!report::BeginSection(*this, writer, "Low Flow Hydraulic Computations", kInputErrors)) return;
  RowGroup group(writer);
  writer.WriteHeading("Low Flow Hydraulic Discharges", 2);
  writer.WriteFlow("Low Flow", m_flowLow, 2, group.rows());
  writer.WriteFlow("High Flow", m_flowHigh, 2, group.rows());
  writer.WriteFlow("Peak Flow", m_flowPeak, 2, group.rows());
  group.Close();

  writer.WriteHeading("Threshold", 2);
  writer.WriteVelocity("Max Threshold Velocity", m_maxThresholdVelocity, 2, group.rows());
  writer.WriteLength("Min Threshold Depth", m_minThresholdDepth, 2, group.rows());
  WriteTextRow(writer, group, "Threshold for both Flows", ThresholdText(m_thresholdMetBothFlows));
  group.Close();

  writer.WriteHeading("Model Parameters", 2);
  writer.WriteInteger("Number of Divisions in Flow Top Width", m_numSlices, std::string(),
                      group.rows());
  group.CloseTwoColumns();

  writer.WriteHeading("Low Flow Threshold Results", 2);
  WriteFlowResults(*this, writer, group, true);
  group.Close();

  // The slice tables are wide: a landscape page with narrow margins, then portrait again. The
  // high flow's results stand between the two tables, above their own, so that the last run
  // before the turn is never left alone on a portrait page (the page holds both tables and
  // that run, not both runs).
  writer.ChangeOrientation();
  writer.ChangeMargin(1.25, 1.25, 0.5, 0.5);
  writer.WriteHeading("Low Flow Results", 2);
  WriteSliceTable(*this, writer, true, kReportedSlices);

  writer.WriteHeading("High Flow Threshold Results", 2);
  WriteFlowResults(*this, writer, group, false);
  group.Close();
  writer.WriteHeading("High Flow Results", 2);
  WriteSliceTable(*this, writer, false, std::min(m_sliceDepthQh.size(), kReportedSlices));
  writer.ChangeOrientation();
  writer.ChangeMargin(1.0, 1.0, 1.25, 1.25);
}

void LowFlowData::WriteReportGradations(EReportWriter& writer) {
  RowGroup group(writer);
  if (report::BeginSection(*this, writer, "Low Flow Hydraulic Gradations", kInputErrors)) {
    writer.WriteHeading("Embedment Depth Check", 2);
    report::WriteEmbedmentRows(*this, writer, group);
    group.Close();

    writer.WriteHeading("Shear computed in Reach and Culvert Barrel", 2);
    report::WriteHighFlowStabilityRow(*this, writer, group);
    report::WriteHighFlowShearRows(*this, writer, group);
    report::WritePeakFlowStabilityRows(*this, writer, group);
    report::WriteLowerLayerPermissibleRow(*this, writer, group);
    group.Close();

    writer.WriteHeading("Velocity computed in Reach and Culvert Barrel", 2);
    report::WriteMaxCulvertVelocityRow(*this, writer, group);
    group.Close();

    // The depth group under its own heading: the velocity group's text would misname it.
    writer.WriteHeading("Depth computed in Reach and Culvert Barrel", 2);
    report::WriteMinimumCulvertDepthRow(*this, writer, group);
    report::WriteLowFlowChannelRows(*this, writer, group);
  }
  group.Close();
}

void LowFlowData::WriteReportPlots(EReportWriter& writer) {
  if (!report::BeginSection(*this, writer, "Low Flow Hydraulic Plots", kInputErrors)) return;
  writer.WriteHeading("Low Flow Plots", 2);

  struct Picture {
    bool lowFlow;
    int velocity;
    const std::vector<double>* values;
  };
  const std::array<Picture, 4> pictures{{{true, 1, &m_sliceVelocityQl},
                                         {true, 0, &m_sliceDepthQl},
                                         {false, 1, &m_sliceVelocityQh},
                                         {false, 0, &m_sliceDepthQh}}};
  // Report pictures are never shown: the charts are made without a host window.
  PlotHostFactory* factory = GetPlotHostFactory();
  SetPlotHostFactory(nullptr);
  std::array<std::unique_ptr<EPlot>, 4> plots;
  for (std::size_t k = 0; k < plots.size(); ++k) {
    plots[k] = std::make_unique<EPlot>(PlotProp::kChartKind, "", nullptr, false, false);
    plots[k]->ApplyDefaults();
    plots[k]->SetIntProperty(PlotProp::kShading, 0);
    plots[k]->SetIntProperty(PlotProp::kBorderStyle, 0);
    PlotLowFlowHydraulics(pictures[k].lowFlow, pictures[k].velocity, *pictures[k].values,
                          plots[k].get(), *this);
  }
  SetPlotHostFactory(factory);
  for (const std::unique_ptr<EPlot>& plot : plots) {
    // The line first: the report program reads the file only once the script is complete.
    const std::string path = writer.AddPicture("", 6.0, false);
    if (writer.IsScriptOpen() && !plot->SaveImageFile(path, 900, 645) && GetChartImageRenderer())
      writer.PictureNotSaved(path);
  }
}

}  // namespace AOP
