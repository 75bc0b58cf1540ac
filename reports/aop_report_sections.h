// The AOP and low-flow sections of the culvert report. Their writers are members of the AOP
// records (aop/), a layer the report frame does not link, so the frame reaches them through
// this table: set the record's crossing, compute it, then write one section by its name. The
// defaults do nothing; the AOP layer binds the real members at start-up, tests bind doubles.
#pragma once
#include <functional>
#include <string>

class ECrossing;
class EReportWriter;
namespace AOP {
class ReachData;
class LowFlowData;
}  // namespace AOP

struct AopReportSections {
  std::function<void(AOP::ReachData& data, ECrossing* crossing)> setReachCrossing;
  std::function<bool(AOP::ReachData& data)> computeReach;
  // section: "AOP: Stream Simulation", "AOP: Cross-Sections" or "AOP: Gradations".
  std::function<void(AOP::ReachData& data, EReportWriter& writer, const std::string& section)> writeReach;

  std::function<void(AOP::LowFlowData& data, ECrossing* crossing)> setLowFlowCrossing;
  std::function<bool(AOP::LowFlowData& data)> computeLowFlow;
  // section: "Low Flow Hydraulics", "Low Flow Hydraulics: Gradations" or "Low Flow Hydraulics: Plots".
  std::function<void(AOP::LowFlowData& data, EReportWriter& writer, const std::string& section)> writeLowFlow;
};

// The process-wide table.
AopReportSections& GetAopReportSections();
// Every entry back to its do-nothing default (test fixtures).
void ResetAopReportSections();
