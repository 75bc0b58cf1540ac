#pragma once
// The AOP and low-flow sections of the culvert report by their names. The frame points the
// record at its crossing and computes it; these write the one named section through the
// record's own writer (reach_report.cpp, low_flow_report.cpp).
#include <string>

class EReportWriter;
namespace AOP {
class ReachData;
class LowFlowData;
}  // namespace AOP

// "AOP: Stream Simulation", "AOP: Cross-Sections" or "AOP: Gradations".
bool IsReachSectionName(const std::string& section);
// "Low Flow Hydraulics", "Low Flow Hydraulics: Gradations" or "Low Flow Hydraulics: Plots".
bool IsLowFlowSectionName(const std::string& section);

// Nothing for a name of neither list.
void WriteReachSection(AOP::ReachData& data, EReportWriter& writer, const std::string& section);
void WriteLowFlowSection(AOP::LowFlowData& data, EReportWriter& writer, const std::string& section);
