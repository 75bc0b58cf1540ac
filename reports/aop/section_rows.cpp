// The row groups and the culvert-bed rows shared by the reach and low-flow report sections.
#include "reports/aop/section_rows.h"

#include <limits>
#include <vector>

#include "aop_data/aop_data.h"
#include "engine/crossing/crossing.h"
#include "foundation/numbers/units.h"

namespace AOP {
namespace report {

// Each row writer here adds its rows to the group it is handed and leaves headings and closing to
// the caller, which therefore decides where a table ends. BeginSection has to come first in a
// section, and its result tells the caller whether the rows may be written at all. The verdicts
// and values are read from the AOPBaseData getters, so both kinds of record give the same wording.
// Rows that depend on a bed gradation say so when it is absent, and rows for an unused lower layer
// or low-flow channel are left out.
const char* const kThresholdMet = "Threshold is Met";
const char* const kThresholdNotMet = "Threshold is NOT Met";

bool BeginSection(AOPBaseData& data, EReportWriter& writer, const char* heading,
                  const char* errorHeading) {
  // The title goes out before the check, so a section with bad input still appears in the report,
  // followed by the error heading.
  writer.WriteHeading(heading, 1);
  std::vector<std::string> sections;
  std::vector<std::string> messages;
  data.ValidateInput(sections, messages);
  // Only the messages decide. Their texts are not printed here; the caller's error heading stands
  // for all of them.
  if (messages.empty()) return true;
  writer.WriteHeading(errorHeading, 2);
  return false;
}

void RowGroup::Close() { Close({"Parameter", "Value", "Units"}); }

void RowGroup::CloseTwoColumns() { Close({"Parameter", "Value"}); }

void RowGroup::Close(const ReportRow& header) {
  // Outside table mode the rows were already written one by one, so a table here would print them
  // twice.
  if (!m_writer.m_collectRows) return;
  m_writer.WriteTable(header, m_rows, std::string());
  // Without this the next table from the same group would repeat these rows.
  m_rows.clear();
}

void WriteTextRow(EReportWriter& writer, RowGroup& group, const std::string& label,
                  const std::string& value) {
  writer.WriteParagraph(label, value, std::string(), group.rows());
}

double ShownMinimum(double value) {
  // An exact comparison is enough, because the marker is a fixed value and not the result of
  // arithmetic: 0.75 stays 0.75, and only the largest double itself becomes 0.
  return value == std::numeric_limits<double>::max() ? 0.0 : value;
}

void WriteEmbedmentRows(const AOPBaseData& data, EReportWriter& writer, RowGroup& group) {
  WriteTextRow(writer, group,
               data.m_embedmentAcceptable ? "Embedment Depth is Acceptable"
                                          : "Embedment Depth is NOT Acceptable");
  // In the culvert data's unit (in, mm), as the culvert's own embedment is reported.
  double embedment = 0.0;  // in
  // The null test must stand first, as it guards the access to the culvert list. The list is
  // tested too, since front() on an empty vector is undefined.
  if (data.m_crossing != nullptr && !data.m_crossing->m_culverts.empty())
    embedment = data.m_crossing->m_culverts.front().m_embedmentDepth;
  // Both depths take the decimals that suit the writer's small-length unit, so the two rows can be
  // compared digit by digit.
  const int decimals = EReportWriter::SizeDecimals(writer.GetSmallLengthUnits());
  writer.WriteSmallLength("Embedment Depth", embedment, decimals, group.rows());
  // The record keeps this depth in feet, while the row above is in inches: 2 ft is handed over as
  // 24 in.
  writer.WriteSmallLength("Acceptable Embedment Depth",
                          ConvertUnits("ft", "in", data.m_acceptableEmbedment), decimals,
                          group.rows());
}

const char* const kNoGradation = "no gradation given";

// A verdict on the upper layer, or what it lacks.
void WriteUpperLayerVerdict(const AOPBaseData& data, EReportWriter& writer, RowGroup& group,
                            bool stable, const char* flow) {
  // With "Peak Flow" and an unstable bed the row reads "Bed is NOT Stable under Peak Flow".
  // Without a gradation the label becomes "Bed Stability under Peak Flow" with the missing
  // gradation as its value, and the stable argument is ignored.
  const std::string under = std::string(" under ") + flow;
  if (!data.HasBedGradation())
    WriteTextRow(writer, group, "Bed Stability" + under, kNoGradation);
  else
    WriteTextRow(writer, group, (stable ? "Bed is Stable" : "Bed is NOT Stable") + under);
}

void WriteHighFlowStabilityRow(const AOPBaseData& data, EReportWriter& writer, RowGroup& group) {
  WriteUpperLayerVerdict(data, writer, group, data.GetBedStableQh(), "High Flow");
}

void WriteHighFlowShearRows(const AOPBaseData& data, EReportWriter& writer, RowGroup& group) {
  // The applied shear is written in either case; only the permissible shear below depends on the
  // bed gradation.
  writer.WriteStress("Shear Applied to Culvert Bed under High Flow", data.GetMaxShearAppliedQh(), 2,
                     group.rows());
  if (!data.HasBedGradation())
    WriteTextRow(writer, group, "Shear Permissible to Culvert Bed's Upper Layer", kNoGradation);
  else
    writer.WriteStress("Shear Permissible to Culvert Bed's Upper Layer",
                       data.GetPermissibleShearUpperLayer(), 2, group.rows());
}

void WritePeakFlowStabilityRows(const AOPBaseData& data, EReportWriter& writer, RowGroup& group) {
  // The gradation test inside this call covers the upper layer only; the lower layer's verdict is
  // taken straight from the record.
  WriteUpperLayerVerdict(data, writer, group, data.GetBedStableQp(), "Peak Flow");
  // Written with or without a lower layer.
  WriteTextRow(writer, group,
               data.GetLowerBedStableQp() ? "Lower Layer Bed is Stable under Peak Flow"
                                          : "Lower Layer Bed is NOT Stable under Peak Flow");
  writer.WriteStress("Shear Applied to Culvert Bed under Peak Flow", data.GetMaxShearAppliedQp(), 2,
                     group.rows());
}

void WriteLowerLayerPermissibleRow(const AOPBaseData& data, EReportWriter& writer,
                                   RowGroup& group) {
  if (!data.m_lowerBedNeeded) return;
  writer.WriteStress("Shear Permissible to Culvert Bed's Lower Layer",
                     data.GetPermissibleShearLowerLayer(), 2, group.rows());
}

void WriteMaxCulvertVelocityRow(const AOPBaseData& data, EReportWriter& writer, RowGroup& group) {
  writer.WriteVelocity("Maximum Velocity within Culvert under High Flow",
                       data.GetMaxCulvertVelocity(), 2, group.rows());
}

void WriteMinimumCulvertDepthRow(const AOPBaseData& data, EReportWriter& writer, RowGroup& group) {
  // The not-found marker is replaced before the writer sees it, because after a unit conversion it
  // would no longer equal the largest double.
  writer.WriteLength("Minimum Depth within Culvert under Low Flow",
                     ShownMinimum(data.GetMinDepthInCulvert()), 2, group.rows());
}

void WriteLowFlowChannelRows(const AOPBaseData& data, EReportWriter& writer, RowGroup& group) {
  // Without a low-flow channel both rows are left out, not shown as zero.
  if (!data.GetLowFlowChannel()) return;
  writer.WriteLength("Low Flow Channel Depth", data.GetLowFlowChannelDepth(), 2, group.rows());
  // A ratio: never converted, under the unit text the wizard pages show for it.
  writer.WriteValue("Low Flow Channel Side Slope (H:V)", data.m_lowFlowChannelSideSlope, "", 2,
                    group.rows());
}

}  // namespace report
}  // namespace AOP
