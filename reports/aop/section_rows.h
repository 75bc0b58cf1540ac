#pragma once
// What the reach and low-flow report sections share: the row groups of table mode, text
// rows, and the culvert-bed rows both designs report alike.

#include <string>

#include "reports/report_writer.h"

namespace AOP {

class AOPBaseData;

namespace report {

extern const char* const kThresholdMet;  // "Threshold is Met"
extern const char* const kThresholdNotMet;
extern const char* const kNoGradation;  // "no gradation given": a value that needs one

// The rows of the group being written. In table mode (the writer collects rows) a group
// ends as one table; in paragraph mode every row was written at once and Close does nothing.
class RowGroup {
 public:
  explicit RowGroup(EReportWriter& writer) : m_writer(writer) {}
  ReportRows* rows() { return &m_rows; }
  // The group as a table with the three-column header.
  void Close();
  // The count rows' table: "Parameter", "Value".
  void CloseTwoColumns();

 private:
  void Close(const ReportRow& header);
  EReportWriter& m_writer;
  ReportRows m_rows;
};

// The section's level-1 heading, then the input check: false, with the level-2 error heading
// written, when the record's input has errors.
bool BeginSection(AOPBaseData& data, EReportWriter& writer, const char* heading,
                  const char* errorHeading);

// A row with only a label, or a label and its value text: no units, no style.
void WriteTextRow(EReportWriter& writer, RowGroup& group, const std::string& label,
                  const std::string& value = std::string());

// "Embedment Depth is (NOT) Acceptable", the first culvert's embedment (0 without a crossing
// or a culvert) and the acceptable embedment, in ft.
void WriteEmbedmentRows(const AOPBaseData& data, EReportWriter& writer, RowGroup& group);
// The culvert-bed shear rows both designs report: "Bed is (NOT) Stable under High Flow";
// the high-flow shear applied and the upper layer's permissible shear; the peak-flow
// stability of both layers and the peak-flow shear; the lower layer's permissible shear only
// when the lower layer is used.
void WriteHighFlowStabilityRow(const AOPBaseData& data, EReportWriter& writer, RowGroup& group);
void WriteHighFlowShearRows(const AOPBaseData& data, EReportWriter& writer, RowGroup& group);
void WritePeakFlowStabilityRows(const AOPBaseData& data, EReportWriter& writer, RowGroup& group);
void WriteLowerLayerPermissibleRow(const AOPBaseData& data, EReportWriter& writer, RowGroup& group);
// "Maximum Velocity within Culvert under High Flow".
void WriteMaxCulvertVelocityRow(const AOPBaseData& data, EReportWriter& writer, RowGroup& group);
// "Minimum Depth within Culvert under Low Flow"; a minimum never found reads 0.
void WriteMinimumCulvertDepthRow(const AOPBaseData& data, EReportWriter& writer, RowGroup& group);
// With a low-flow channel: its depth (ft) and its side slope, an unconverted H:1V ratio.
void WriteLowFlowChannelRows(const AOPBaseData& data, EReportWriter& writer, RowGroup& group);
// The largest double marks a minimum not found yet: reported as 0.
double ShownMinimum(double value);

}  // namespace report
}  // namespace AOP
