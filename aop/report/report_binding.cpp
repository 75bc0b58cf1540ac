// The report frame's AOP section table bound to the records' members.
#include "aop/report/report_binding.h"

#include "aop/data/reach_data.h"
#include "reports/aop_report_sections.h"

// Fills three reach entries and three low-flow entries; a repeat call assigns the same ones again.
void BindAopReportSections() {
  AopReportSections& table = GetAopReportSections();
  // Only the pointer is kept, and ReachData::Compute returns false while it is null or the
  // crossing has no culverts, so this must run before computeReach.
  table.setReachCrossing = [](AOP::ReachData& data, ECrossing* crossing) { data.m_crossing = crossing; };
  // The record's m_computed flag lets the analysis run once; a later call skips it and still
  // returns true.
  table.computeReach = [](AOP::ReachData& data) { return data.Compute(); };
  table.writeReach = [](AOP::ReachData& data, EReportWriter& writer, const std::string& section) {
    // Titles are compared exactly, and one that matches no branch writes nothing and reports no
    // error.
    if (section == "AOP: Stream Simulation") {
      data.WriteReportReachData(writer);
    } else if (section == "AOP: Cross-Sections") {
      data.WriteReportCrossSections(writer);
    } else if (section == "AOP: Gradations") {
      data.WriteReportGradations(writer);
    }
  };
  table.setLowFlowCrossing = [](AOP::LowFlowData& data, ECrossing* crossing) { data.m_crossing = crossing; };
  table.computeLowFlow = [](AOP::LowFlowData& data) { return data.Compute(); };
  table.writeLowFlow = [](AOP::LowFlowData& data, EReportWriter& writer, const std::string& section) {
    if (section == "Low Flow Hydraulics") {
      data.WriteReportComputations(writer);
    } else if (section == "Low Flow Hydraulics: Gradations") {
      data.WriteReportGradations(writer);
    } else if (section == "Low Flow Hydraulics: Plots") {
      data.WriteReportPlots(writer);
    }
  };
}
