// The AOP and low-flow section names and the record writer each one reaches.
#include "reports/aop/aop_sections.h"

#include "aop_data/low_flow_data.h"
#include "aop_data/reach_data.h"

namespace {

// One set of names serves both the name tests and the writers, so a name that passes
// IsReachSectionName or IsLowFlowSectionName is sure to find its branch below. The comparison is
// of the whole text, with case and punctuation.
const char* const kStreamSimulation = "AOP: Stream Simulation";
const char* const kCrossSections = "AOP: Cross-Sections";
const char* const kReachGradations = "AOP: Gradations";
const char* const kLowFlowHydraulics = "Low Flow Hydraulics";
const char* const kLowFlowGradations = "Low Flow Hydraulics: Gradations";
const char* const kLowFlowPlots = "Low Flow Hydraulics: Plots";

}  // namespace

bool IsReachSectionName(const std::string& section) {
  return section == kStreamSimulation || section == kCrossSections || section == kReachGradations;
}

bool IsLowFlowSectionName(const std::string& section) {
  return section == kLowFlowHydraulics || section == kLowFlowGradations || section == kLowFlowPlots;
}

// The chain ends without an else, so a low-flow name handed in here matches nothing and the report
// stays as it was.
void WriteReachSection(AOP::ReachData& data, EReportWriter& writer, const std::string& section) {
  if (section == kStreamSimulation) {
    data.WriteReportReachData(writer);
  } else if (section == kCrossSections) {
    data.WriteReportCrossSections(writer);
  } else if (section == kReachGradations) {
    data.WriteReportGradations(writer);
  }
}

// The first name is also the beginning of the other two. Equality, not a prefix test, keeps "Low
// Flow Hydraulics: Plots" from reaching the computations.
void WriteLowFlowSection(AOP::LowFlowData& data, EReportWriter& writer,
                         const std::string& section) {
  if (section == kLowFlowHydraulics) {
    data.WriteReportComputations(writer);
  } else if (section == kLowFlowGradations) {
    data.WriteReportGradations(writer);
  } else if (section == kLowFlowPlots) {
    data.WriteReportPlots(writer);
  }
}
