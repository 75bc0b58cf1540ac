/*
 * Recomputes one channel calculation and writes it as headings, labelled values and, for a custom
 * section, a table of points. Related values go through a Group, whose row list is passed to each
 * writer call and becomes a table when the group is closed. The channel type decides which inputs
 * appear. Depth and flow trade places: the one that was given is listed under the inputs, the
 * other under the results.
 */
#include "reports/channel_analysis_report.h"

#include <algorithm>
#include <iomanip>
#include <locale>
#include <sstream>

#include "channel/channel_calcs.h"
#include "reports/report_writer.h"

namespace {

using ChannelCalcs::EChannelCalcs;

// The texts of fixed four decimals: neither converted nor widened by the precision offset.
std::string FourDecimals(double value) {
  std::ostringstream text;
  // The classic locale keeps the point as decimal mark whatever the global locale is, so 0.5 gives
  // "0.5000".
  text.imbue(std::locale::classic());
  text << std::fixed << std::setprecision(4) << value;
  return text.str();
}

// A type outside the five cases gives an empty text, never null, so the result can be passed on as
// a string.
const char* ChannelTypeName(int type) {
  switch (type) {
    case ChannelCalcs::kTrapezoidal: return "Trapezoidal";
    case ChannelCalcs::kRectangular: return "Rectangular";
    case ChannelCalcs::kTriangular: return "Triangular";
    case ChannelCalcs::kCircular: return "Circular";
    case ChannelCalcs::kCustomSection: return "Custom Cross Section";
    default: return "";
  }
}

// One group of labelled values: collected and written as one table in collect-rows mode.
class Group {
 public:
  // Keeps a reference, so the writer must outlive the group.
  explicit Group(EReportWriter& writer) : m_writer(writer) {}
  ReportRows* rows() { return &m_rows; }
  void Close() {
    // Outside collect-rows mode no table is written and the rows are left as they are.
    if (!m_writer.m_collectRows) return;
    m_writer.WriteTable({"Parameter", "Value", "Units"}, std::move(m_rows), std::string());
    // A moved-from vector has an unspecified content; clearing it makes the group empty and usable
    // again.
    m_rows.clear();
  }

 private:
  EReportWriter& m_writer;
  ReportRows m_rows;
};

void WriteCrossSectionTable(const EChannelCalcs& calc, EReportWriter& writer) {
  const ChannelCrossSection& section = calc.m_channel.m_crossSection;
  // The shortest of the stated count and the three arrays wins: 5 stated points with 4 elevations
  // give 4 rows. A negative count is raised to 0 before the cast, since as an unsigned number it
  // would be huge and would no longer limit anything.
  const std::size_t count = std::min({static_cast<std::size_t>(std::max(section.m_numPoints, 0)),
                                      section.m_stations.size(), section.m_elevations.size(),
                                      section.m_manningsN.size()});
  const std::string length = writer.GetLengthUnits();
  ReportRows rows;
  // A point's n holds from it to the next point: the last point has none, and its cell stays
  // empty rather than holding a mark in a column of numbers.
  for (std::size_t i = 0; i < count; ++i) {
    // Stations and elevations go through the writer's length format, matching the unit in the
    // column headers, while n has no unit and keeps its fixed four decimals.
    rows.push_back({writer.FormatLength(section.m_stations[i], 2),
                    writer.FormatLength(section.m_elevations[i], 2),
                    i + 1 == count ? std::string() : FourDecimals(section.m_manningsN[i])});
  }
  writer.WriteTable(
      {"Station (" + length + ")", "Elevation (" + length + ")", "Manning's n (to next point)"},
      std::move(rows), std::string());
}

}  // namespace

void WriteChannelAnalysisReport(std::shared_ptr<EChannelCalcs> calculation, EReportWriter& writer,
                                int& level, const std::string& heading) {
  // Without a calculation nothing is written, not even the heading.
  if (!calculation) return;
  EChannelCalcs& calc = *calculation;
  // Must come before the reads below, which take the results straight from the calculation's
  // fields.
  calc.ComputeChannel(true);
  const int type = calc.m_channelType;
  // True when the flow was given and the depth solved; otherwise the depth was given and the flow
  // is the result.
  const bool depthFromFlow = calc.GetCalcType() == HydCalcs::kCalcDepthFromFlow;
  const std::string slope = writer.GetSlopeUnits();

  // The level is only read, so the caller's value is the same afterwards.
  writer.WriteHeading(heading.empty() ? "Channel Analysis: " + calc.m_name : heading, level + 1);
  if (!calc.m_notes.empty()) {
    Group notes(writer);
    writer.WriteParagraph("Notes", calc.m_notes, "", notes.rows());
    notes.Close();
  }

  writer.WriteHeading("Input Parameters", level + 2);
  {
    // The shape values form a group of their own, closed before the cross-section table, so that
    // the table falls between the channel type and the remaining inputs.
    Group shape(writer);
    writer.WriteParagraph("Channel Type", ChannelTypeName(type), "", shape.rows());
    // A trapezoid passes both this test and the next one and lists slopes and width; a triangle
    // has only slopes, a rectangle only a width.
    if (type == ChannelCalcs::kTrapezoidal || type == ChannelCalcs::kTriangular) {
      writer.WriteParagraph("Side Slope 1 (Z1)", FourDecimals(calc.m_sideSlope1), slope,
                            shape.rows());
      writer.WriteParagraph("Side Slope 2 (Z2)", FourDecimals(calc.m_sideSlope2), slope,
                            shape.rows());
    }
    if (type == ChannelCalcs::kTrapezoidal || type == ChannelCalcs::kRectangular) {
      writer.WriteLength("Channel Width", calc.m_width, 2, shape.rows());
    }
    if (type == ChannelCalcs::kCircular) {
      writer.WriteLength("Pipe Diameter", calc.m_pipeDiameter, 2, shape.rows());
    }
    shape.Close();
  }
  if (type == ChannelCalcs::kCustomSection) {
    writer.WriteHeading("Cross Section Data", level + 3);
    WriteCrossSectionTable(calc, writer);
  }
  {
    Group inputs(writer);
    writer.WriteParagraph("Longitudinal Slope", FourDecimals(calc.m_longSlope), slope,
                          inputs.rows());
    // A custom section carries its n values point by point in the table above; its single
    // composite value is a result and follows at the end.
    if (type != ChannelCalcs::kCustomSection) {
      writer.WriteValue("Manning's n", calc.m_manningsN, "", 4, inputs.rows());
    }
    if (depthFromFlow) {
      writer.WriteFlow("Flow", calc.GetFlow(), 2, inputs.rows());
    } else {
      writer.WriteLength("Depth", calc.m_depth, 4, inputs.rows());
    }
    inputs.Close();
  }

  writer.WriteHeading("Result Parameters", level + 2);
  Group results(writer);
  ReportRows* rows = results.rows();
  // The reverse of the choice made under the inputs, so depth and flow each appear once in the
  // report.
  if (depthFromFlow) {
    writer.WriteLength("Depth", calc.m_depth, 4, rows);
  } else {
    writer.WriteFlow("Flow", calc.GetFlow(), 2, rows);
  }
  writer.WriteArea("Area of Flow", calc.m_areaOfFlow, 4, rows);
  writer.WriteLength("Wetted Perimeter", calc.m_wettedPerimeter, 4, rows);
  writer.WriteLength("Hydraulic Radius", calc.m_hydRadius, 4, rows);
  writer.WriteVelocity("Average Velocity", calc.m_aveVelocity, 4, rows);
  writer.WriteLength("Top Width", calc.m_topWidth, 4, rows);
  writer.WriteValue("Froude Number", calc.m_froude, "", 4, rows);
  writer.WriteLength("Critical Depth", calc.m_criticalDepth, 4, rows);
  writer.WriteVelocity("Critical Velocity", calc.m_criticalVelocity, 4, rows);
  // Written as ready text like the other slopes, so it keeps four decimals whatever the writer's
  // precision offset.
  writer.WriteParagraph("Critical Slope", FourDecimals(calc.m_criticalSlope), slope, rows);
  writer.WriteLength("Critical Top Width", calc.m_criticalTopWidth, 4, rows);
  writer.WriteStress("Calculated Max Shear Stress", calc.m_calcMaxShearStress, 4, rows);
  writer.WriteStress("Calculated Avg Shear Stress", calc.m_calcAvgShearStress, 4, rows);
  // Only here is n derived from several values, so the method is named along with the number.
  if (type == ChannelCalcs::kCustomSection) {
    writer.WriteParagraph("Composite Manning's n Equation", "Lotter method", "", rows);
    writer.WriteValue("Manning's n", calc.GetManning(), "", 4, rows);
  }
  results.Close();
}
