// The stream-simulation report sections of the reach data: the reach cross-sections with
// their channel reports, the reach and culvert-bed gradations, and the design checks.
#include <algorithm>
#include <memory>

#include "aop_data/reach_data.h"
#include "reports/aop/section_rows.h"
#include "foundation/text/text_helpers.h"
#include "reports/channel_analysis_report.h"
#include "reports/report_writer.h"

namespace AOP {

namespace {

using report::RowGroup;
using report::WriteTextRow;

// Three report sections are written from one reach record, and each starts with BeginSection,
// which writes the title and checks the input. When the check fails, only the title and this error
// heading appear. Otherwise each block writes its heading, hands rows to a RowGroup and closes it.
// In table mode the rows reach the report only at Close, so a group has to be closed before the
// next heading is written, or its table would stand under the wrong one.
const char* const kInputErrors =
    "AOP Input contains errors and the computations were not completed";

// Limits a stored count to what the lists really hold: 5 with 3 entries gives 3, and -1 gives 0.
// The negative case is removed before the cast, because -1 as a std::size_t would be huge and the
// whole list would count as in use.
std::size_t InUse(int count, std::size_t size) {
  return std::min(static_cast<std::size_t>(std::max(count, 0)), size);
}

void WriteSectionList(EReportWriter& writer, const char* heading, int count,
                      const std::vector<ChannelCalcs::EChannelCalcs>& sections,
                      const std::vector<double>& stations) {
  writer.WriteHeading(heading, 2);
  // This group holds the count row alone and is closed before the loop, so that its table stands
  // above the channel reports.
  RowGroup counts(writer);
  WriteTextRow(writer, counts, "Number of Cross-Sections: " + std::to_string(count));
  counts.CloseTwoColumns();
  // Section i belongs to station i, so the shorter list sets the bound for both indexes.
  const std::size_t n = InUse(count, std::min(sections.size(), stations.size()));
  for (std::size_t i = 0; i < n; ++i) {
    // Stations stay in feet in either unit system.
    int level = 2;
    // The channel report gets its own copy of the cross-section, so nothing it does to that object
    // reaches the record. The heading level is likewise set anew to 2 for each section.
    WriteChannelAnalysisReport(std::make_shared<ChannelCalcs::EChannelCalcs>(sections[i]), writer,
                               level, "Cross Section at Station " + DoubleToString(stations[i]));
  }
}

// Adds rows only. The caller writes the heading before and closes the group after, which lets the
// upper and lower bed share these five rows.
void WriteDValues(EReportWriter& writer, RowGroup& group, const AOPGradationData& g) {
  writer.WriteSmallLength("D5", g.m_d5, 4, group.rows());
  writer.WriteSmallLength("D16", g.m_d16, 4, group.rows());
  writer.WriteSmallLength("D50", g.m_d50, 4, group.rows());
  writer.WriteSmallLength("D84", g.m_d84, 4, group.rows());
  writer.WriteSmallLength("D95", g.m_d95, 4, group.rows());
}

}  // namespace

void ReachData::WriteReportCrossSections(EReportWriter& writer) {
  // WriteSectionList closes a group of its own, so this one never receives a row.
  RowGroup last(writer);
  if (report::BeginSection(*this, writer, "AOP Reach Cross Sections", kInputErrors)) {
    WriteSectionList(writer, "AOP Reach Upstream Cross Sections", m_numUpstreamCrossSections,
                     m_upstreamCrossSections, m_upstreamStations);
    WriteSectionList(writer, "AOP Reach Downstream Cross Sections", m_numDownstreamCrossSections,
                     m_downstreamCrossSections, m_downstreamStations);
  }
  last.Close();
}

void ReachData::WriteReportGradations(EReportWriter& writer) {
  RowGroup group(writer);
  if (report::BeginSection(*this, writer, "AOP Reach Gradations", kInputErrors)) {
    // A gradation needs its start and stop station as well, so the shortest of three lists counts:
    // a count of 5 with lists of 5, 5 and 4 gives 4.
    const std::size_t n = InUse(m_numReachGradations,
                                std::min({m_reachGradations.size(), m_reachGradationStart.size(),
                                          m_reachGradationStop.size()}));
    for (std::size_t j = 0; j < n; ++j) {
      WriteTextRow(writer, group,
                   "Gradation at station " + DoubleToString(m_reachGradationStart[j]) +
                       " through station " + DoubleToString(m_reachGradationStop[j]));
      // Written as a negated comparison so that a NaN D50 is treated like zero or a negative one.
      // A single row then stands for both sizes, and the loop goes on to the next gradation.
      if (!(m_reachGradations[j].m_d50 > 0.0)) {
        WriteTextRow(writer, group, "\tD50 and D84", report::kNoGradation);
        continue;
      }
      // Grain sizes at the culvert bed gradations' 4 decimals.
      writer.WriteSmallLength("\tD50", m_reachGradations[j].m_d50, 4, group.rows());
      writer.WriteSmallLength("\tD84", m_reachGradations[j].m_d84, 4, group.rows());
    }
    // Close also empties the group in table mode, so the same object can collect the rows of the
    // upper bed next.
    group.Close();

    writer.WriteHeading("AOP Culvert Upper Bed Gradation", 2);
    WriteDValues(writer, group, m_upperBedGradation);
    group.Close();

    // When no lower bed is needed, the heading itself carries the message and no D rows follow it.
    if (m_lowerBedNeeded) {
      writer.WriteHeading("AOP Culvert Lower Bed Gradation", 2);
      WriteDValues(writer, group, m_lowerBedGradation);
    } else {
      writer.WriteHeading("AOP Culvert Lower Bed Gradation is Not necessary", 2);
    }
  }
  // Placed after the if, this ends the lower bed's rows and is also reached when the input check
  // failed and the group is still empty.
  group.Close();
}

void ReachData::WriteReportReachData(EReportWriter& writer) {
  RowGroup group(writer);
  if (report::BeginSection(*this, writer, "AOP Reach Data", kInputErrors)) {
    writer.WriteHeading("AOP Discharges", 2);
    writer.WriteFlow("Low AOP Flow", m_flowLow, 2, group.rows());
    writer.WriteFlow("High AOP Flow", m_flowHigh, 2, group.rows());
    writer.WriteFlow("Peak AOP Flow", m_flowPeak, 2, group.rows());
    group.Close();

    writer.WriteHeading("Embedment Depth Check", 2);
    report::WriteEmbedmentRows(*this, writer, group);
    group.Close();

    writer.WriteHeading("Shear computed in Reach and Culvert Barrel", 2);
    report::WriteHighFlowStabilityRow(*this, writer, group);
    // The order of the tests matters. A missing gradation comes first, since no verdict can be
    // given without one. Next comes mobility, and stability is asked only when mobility is not
    // acceptable: mobility false with a stable bed still reads as acceptable, with the reason
    // added, and only both false gives NOT Acceptable.
    if (!HasBedGradation())
      WriteTextRow(writer, group, "Bed Mobility under High Flow", report::kNoGradation);
    else
      WriteTextRow(writer, group,
                   GetMobilityAcceptableQh() ? "Bed Mobility is Acceptable under High Flow"
                   : GetBedStableQh()
                       ? "Bed Mobility is Acceptable under High Flow, because it is stable"
                       : "Bed Mobility is NOT Acceptable under High Flow");
    report::WriteHighFlowShearRows(*this, writer, group);
    // The reach's highest shear follows the culvert's own shear rows, so that a reader can compare
    // the two under the same flow. The peak-flow rows below repeat the pattern.
    writer.WriteStress("Maximum Shear Applied to Reach Cross-Sections under High Flow",
                       m_highFlowReachResults.GetHighestShearInReach(), 2, group.rows());
    report::WritePeakFlowStabilityRows(*this, writer, group);
    // Adds nothing when the lower layer is not needed; the reach's peak-flow shear then follows
    // the stability rows directly.
    report::WriteLowerLayerPermissibleRow(*this, writer, group);
    writer.WriteStress("Maximum Shear Applied to Reach Cross-Sections under Peak Flow",
                       m_peakFlowReachResults.GetHighestShearInReach(), 2, group.rows());
    group.Close();

    writer.WriteHeading("Velocity computed in Reach and Culvert Barrel", 2);
    WriteTextRow(writer, group,
                 GetVelocityAcceptable() ? "Culvert Velocity is Acceptable"
                                         : "Culvert Velocity is NOT Acceptable");
    report::WriteMaxCulvertVelocityRow(*this, writer, group);
    writer.WriteVelocity("Maximum Velocity within Reach Cross-Sections under High Flow",
                         m_highFlowReachResults.GetHighestVelocityInReach(), 2, group.rows());
    group.Close();

    // The depth group under its own heading: the velocity group's text would misname it.
    writer.WriteHeading("Depth computed in Reach and Culvert Barrel", 2);
    WriteTextRow(
        writer, group,
        GetDepthAcceptable() ? "Culvert Depth is Acceptable" : "Culvert Depth is NOT Acceptable");
    report::WriteMinimumCulvertDepthRow(*this, writer, group);
    // The minimum passes through ShownMinimum first, so a search that found no depth prints as 0
    // and not as the largest double.
    writer.WriteLength("Minimum Depth within Reach Cross-Sections under Low Flow",
                       report::ShownMinimum(m_lowFlowReachResults.GetShallowDepthInReach()), 2,
                       group.rows());
    report::WriteLowFlowChannelRows(*this, writer, group);
  }
  group.Close();
}

}  // namespace AOP
