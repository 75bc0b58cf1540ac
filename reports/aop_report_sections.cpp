// The AOP and low-flow section table and its do-nothing defaults.
#include "reports/aop_report_sections.h"

namespace {

// Gives every entry a callable, because invoking an empty std::function throws
// std::bad_function_call. The compute entries answer false.
AopReportSections Defaults() {
  AopReportSections s;
  s.setReachCrossing = [](AOP::ReachData&, ECrossing*) {};
  s.computeReach = [](AOP::ReachData&) { return false; };
  s.writeReach = [](AOP::ReachData&, EReportWriter&, const std::string&) {};
  s.setLowFlowCrossing = [](AOP::LowFlowData&, ECrossing*) {};
  s.computeLowFlow = [](AOP::LowFlowData&) { return false; };
  s.writeLowFlow = [](AOP::LowFlowData&, EReportWriter&, const std::string&) {};
  return s;
}

// Filled during dynamic initialisation, so a binding made by another file's static initialiser may
// be overwritten here.
AopReportSections g_aopReportSections = Defaults();

}  // namespace

AopReportSections& GetAopReportSections() { return g_aopReportSections; }

void ResetAopReportSections() { g_aopReportSections = Defaults(); }
