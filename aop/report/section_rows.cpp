// The row groups and the culvert-bed rows shared by the reach and low-flow report sections.
#include "aop/report/section_rows.h"

#include <limits>

#include "aop/data/aop_data.h"
#include "engine/crossing.h"
#include "foundation/units.h"

namespace AOP {
namespace report {

const char* const kThresholdMet = "Threshold is Met";
const char* const kThresholdNotMet = "Threshold is NOT Met";

void RowGroup::Close() { Close({"Parameter", "Value", "Units"}); }

void RowGroup::CloseTwoColumns() { Close({"Parameter", "Value"}); }

void RowGroup::Close(const ReportRow& header) {
  // With row collection off, no table is written and the gathered rows stay in the group.
  if (!m_writer.m_collectRows) return;
  m_writer.WriteTable(header, m_rows, std::string());
  // Emptying the rows lets the same group gather the next table; otherwise these rows would appear
  // again in it.
  m_rows.clear();
}

void WriteTextRow(EReportWriter& writer, RowGroup& group, const std::string& label,
                  const std::string& value) {
  writer.WriteParagraph(label, value, std::string(), group.rows());
}

double ShownMinimum(double value) {
  return value == std::numeric_limits<double>::max() ? 0.0 : value;
}

void WriteEmbedmentRows(const AOPBaseData& data, EReportWriter& writer, RowGroup& group) {
  WriteTextRow(writer, group,
               data.m_embedmentAcceptable ? "Embedment Depth is Acceptable" : "Embedment Depth is NOT Acceptable");
  double embedment = 0.0;  // ft
  // The first culvert stands for the whole crossing. Its embedment is held in inches, so 18
  // becomes 1.5 ft; without a crossing or culverts the row shows 0.
  if (data.m_crossing != nullptr && !data.m_crossing->m_culverts.empty())
    embedment = ConvertUnits("in", "ft", data.m_crossing->m_culverts.front().m_embedmentDepth);
  writer.WriteLength("Embedment Depth", embedment, 2, group.rows());
  writer.WriteLength("Acceptable Embedment Depth", data.m_acceptableEmbedment, 2, group.rows());
}

void WriteMinimumCulvertDepthRow(const AOPBaseData& data, EReportWriter& writer, RowGroup& group) {
  writer.WriteLength("Minimum Depth within Culvert under Low Flow", ShownMinimum(data.GetMinDepthInCulvert()), 2,
                     group.rows());
}

void WriteLowFlowChannelRows(const AOPBaseData& data, EReportWriter& writer, RowGroup& group) {
  // Without a low-flow channel the group gains no rows, so callers need no check of their own.
  if (!data.GetLowFlowChannel()) return;
  writer.WriteLength("Low Flow Channel Depth", data.GetLowFlowChannelDepth(), 2, group.rows());
  // A ratio: never converted, under the unit text the wizard pages show for it.
  writer.WriteValue("Low Flow Channel Side Slope", data.m_lowFlowChannelSideSlope, "(_H:1V)", 2, group.rows());
}

}  // namespace report
}  // namespace AOP
