// The low-flow check of the stored AOP crossing at two threshold sets: the highest average
// barrel velocity at the low and the high flow with its depth and top width, the curve,
// the slices, whether the thresholds are met, then the process-wide count of flow
// balances without convergence.
#pragma once

#include <cxxtest/TestSuite.h>

#include <cstddef>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "aop_data/low_flow_data.h"
#include "verification/crossing/aop_stored_crossing.h"
#include "verification/crossing/aop_suite_support.h"
#include "verification/crossing/case_framework.h"

// Builds the stored crossing, analyzes it, and checks its low-flow computation under two threshold
// sets, recording the comparisons through the crossingCases helpers. CheckLowFlowQl and
// CheckLowFlowQh pack getters and expected values into two FlowValues of one layout, and CheckFlow
// compares them for either flow. The record exists as a local object and as a copy held by the
// crossing's output, and both need the current thresholds before a computation. The last case
// reads the convergence counter and does not reset it.
class LowFlowDataIntermediateTests : public CxxTest::TestSuite {
 public:
  void CheckLowFlowQl(AOP::LowFlowData& a_LowFlowData, double a_highestAveVelocityQl,
                      double a_depthForHighVelocityQl, double a_topWidthForHighVelocityQl,
                      int a_selectedCurveQl, double a_sliceWidthQl, bool a_thresholdMetQl,
                      const std::vector<double>& a_sliceVelocityQl,
                      const std::vector<double>& a_sliceDepthQl) {
    // The getters are read while the arguments are built, before CheckFlow calls Compute, so the
    // caller must have computed the record already. The slice vectors go by address and are read
    // after that call. The braces fill FlowValues by position: swapping two of the doubles would
    // still compile.
    CheckFlow(
        a_LowFlowData, "Ql",
        {a_LowFlowData.GetHighestAveVelocityQl(), a_LowFlowData.GetDepthForHighVelocityQl(),
         a_LowFlowData.GetTopWidthForHighVelocityQl(), a_LowFlowData.GetSelectedCurveQl(),
         a_LowFlowData.GetSliceWidthQl(), a_LowFlowData.GetThresholdMetQl(),
         &a_LowFlowData.m_sliceVelocityQl, &a_LowFlowData.m_sliceDepthQl},
        {a_highestAveVelocityQl, a_depthForHighVelocityQl, a_topWidthForHighVelocityQl,
         a_selectedCurveQl, a_sliceWidthQl, a_thresholdMetQl, &a_sliceVelocityQl, &a_sliceDepthQl});
  }

  // Also records a slice count that differs from the expected one.
  void CheckLowFlowQh(AOP::LowFlowData& a_LowFlowData, double a_highestAveVelocityQh,
                      double a_depthForHighVelocityQh, double a_topWidthForHighVelocityQh,
                      int a_selectedCurveQh, double a_sliceWidthQh, bool a_thresholdMetQh,
                      const std::vector<double>& a_sliceVelocityQh,
                      const std::vector<double>& a_sliceDepthQh) {
    // Same layout and same precondition as for Ql: the scalar values are those of the last Compute
    // before this call.
    CheckFlow(
        a_LowFlowData, "Qh",
        {a_LowFlowData.GetHighestAveVelocityQh(), a_LowFlowData.GetDepthForHighVelocityQh(),
         a_LowFlowData.GetTopWidthForHighVelocityQh(), a_LowFlowData.GetSelectedCurveQh(),
         a_LowFlowData.GetSliceWidthQh(), a_LowFlowData.GetThresholdMetQh(),
         &a_LowFlowData.m_sliceVelocityQh, &a_LowFlowData.m_sliceDepthQh},
        {a_highestAveVelocityQh, a_depthForHighVelocityQh, a_topWidthForHighVelocityQh,
         a_selectedCurveQh, a_sliceWidthQh, a_thresholdMetQh, &a_sliceVelocityQh, &a_sliceDepthQh});
  }

  void testClass() {
    const char* const kList = "LowFlowDataIntermediateTests";
    // Started before the first BeginCase, so the cases have a results file to go to.
    crossingCases::StartResultsFile();
    // Needs a name: an unnamed temporary would be destroyed at the end of this statement, while
    // this object lives until testClass returns.
    crossingCases::ScopedCountedAopAnalysis counted;

    ECrossing cross(false);
    crossingCases::BuildAopStoredCrossing(cross);
    AOP::LowFlowData lowFlowData = crossingCases::BuildAopStoredLowFlowData(cross);
    crossingCases::AnalyzeCountingBalances(cross, false);
    // The computation works only on a record whose crossing holds one.
    cross.m_output.m_lowFlowData = std::make_shared<AOP::LowFlowData>(lowFlowData);

    // ft/s, ft, ft, curve, ft; the slices wall first.
    const std::vector<double> velocityQl = {0.114,  0.401,  0.9572, 1.2994, 1.4795, 1.6346, 1.7558,
                                            1.8395, 1.9091, 1.975,  2.0321, 2.0891, 2.1408, 2.1711,
                                            2.2014, 2.2246, 2.2442, 2.2638, 2.2709, 2.2709};
    // The same depth is expected in all twenty slices at the low flow.
    const std::vector<double> depthQl(20, 0.099);
    const std::vector<double> velocityQh = {0.2309, 0.7967, 1.9015, 2.5813, 2.939,  3.2471, 3.4878,
                                            3.6543, 3.7924, 3.9234, 4.0367, 4.15,   4.2527, 4.3129,
                                            4.3731, 4.4191, 4.4581, 4.497,  4.5112, 4.5112};
    // Not const, because the first slice, at the wall, is shallower than the others and is set
    // separately.
    std::vector<double> depthQh(20, 0.389);
    depthQh[0] = 0.259;

    crossingCases::BeginCase(kList, 1, "first threshold set");
    // Must precede the two checks, whose getters are read before CheckFlow computes again.
    lowFlowData.Compute();
    // The twenty slices span half of the top width: 5.687 / 2 / 20 = 0.142 ft. The same holds for
    // the high flow, where 5.858 / 2 / 20 = 0.146 ft.
    CheckLowFlowQl(lowFlowData, 1.7825, 0.099, 5.687, 3, 0.142, false, velocityQl, depthQl);
    CheckLowFlowQh(lowFlowData, 3.541, 0.389, 5.858, 3, 0.146, false, velocityQh, depthQh);
    crossingCases::EndCase();

    crossingCases::BeginCase(kList, 2, "second threshold set");
    // The crossing's copy is a separate object, so new thresholds on the local record do not reach
    // it; it is replaced after they are set and before Compute runs.
    crossingCases::SetAopStoredLowFlowThresholds(lowFlowData, 2);
    cross.m_output.m_lowFlowData = std::make_shared<AOP::LowFlowData>(lowFlowData);
    // Marks the results of the first case as stale before the computation is asked for again.
    lowFlowData.m_computed = false;
    lowFlowData.Compute();
    CheckLowFlowQl(lowFlowData, 1.7825, 0.099, 5.687, 3, 0.142, false, velocityQl, depthQl);
    // The one expected difference from the first case is this flag, now true at Qh. Velocities,
    // depths and slices are the same vectors as before, because the thresholds judge the
    // hydraulics without changing them.
    CheckLowFlowQh(lowFlowData, 3.541, 0.389, 5.858, 3, 0.146, true, velocityQh, depthQh);
    crossingCases::EndCase();

    // Compared and left as it is: the next suite counts on.
    crossingCases::BeginCase(kList, 3, "convergence");
    // The counter is read from the class and not from cross, so it is not tied to this crossing.
    // The expected count is given as text and as a number, which must be changed together.
    crossingCases::CompareCount(
        crossingCases::kLowFlowSuiteFile, __LINE__, "cross.GetExitedQBalanceWithoutConvergence()",
        ECrossing::GetExitedQBalanceWithoutConvergence(), "0", 0, "convergence");
    crossingCases::EndCase();
  }

 private:
  // Used for the computed and the expected side alike. It holds addresses of the slice vectors and
  // owns nothing, so those vectors must outlive the call to CheckFlow. Member order matters, since
  // callers fill it by position.
  struct FlowValues {
    double highestAveVelocity;       // ft/s
    double depthForHighVelocity;     // ft
    double topWidthForHighVelocity;  // ft
    int selectedCurve;
    double sliceWidth;  // ft
    bool thresholdMet;
    const std::vector<double>* sliceVelocity;  // ft/s
    const std::vector<double>* sliceDepth;     // ft
  };

  // One flow's checks; q is "Ql" or "Qh" in the expression texts and quantities.
  void CheckFlow(AOP::LowFlowData& a_LowFlowData, const std::string& q, const FlowValues& computed,
                 const FlowValues& expected) {
    const char* const kFile = crossingCases::kLowFlowSuiteFile;
    // Computed once more for each flow, so that the returned status can be recorded under that
    // flow's name.
    const bool status = a_LowFlowData.Compute();
    crossingCases::RecordCondition(kFile, __LINE__, status == true, "status == true",
                                   "computation " + q);

    // Names are stored without the flow suffix, so one table serves both flows:
    // "GetHighestAveVelocity" with q "Ql" becomes "a_LowFlowData.GetHighestAveVelocityQl()".
    struct Delta {
      const char* getter;
      const char* argument;
      double computed;
      double expected;
      const char* quantity;
    };
    // The selected curve is a whole number carried as double. The shared tolerance of 0.01 still
    // demands equality, because neighboring curves differ by 1.
    const Delta deltas[] = {
        {"GetHighestAveVelocity", "a_highestAveVelocity", computed.highestAveVelocity,
         expected.highestAveVelocity, "highest average velocity"},
        {"GetDepthForHighVelocity", "a_depthForHighVelocity", computed.depthForHighVelocity,
         expected.depthForHighVelocity, "depth for high velocity"},
        {"GetTopWidthForHighVelocity", "a_topWidthForHighVelocity",
         computed.topWidthForHighVelocity, expected.topWidthForHighVelocity,
         "top width for high velocity"},
        {"GetSelectedCurve", "a_selectedCurve", static_cast<double>(computed.selectedCurve),
         static_cast<double>(expected.selectedCurve), "selected curve"},
        {"GetSliceWidth", "a_sliceWidth", computed.sliceWidth, expected.sliceWidth, "slice width"},
    };
    for (const Delta& d : deltas) {
      const std::string computedText = std::string("a_LowFlowData.") + d.getter + q + "()";
      const std::string expectedText = std::string(d.argument) + q;
      crossingCases::CompareValue(kFile, __LINE__, computedText.c_str(), d.computed,
                                  expectedText.c_str(), d.expected, "0.01", 0.01,
                                  std::string(d.quantity) + " " + q);
    }
    const std::string met = "a_LowFlowData.GetThresholdMet" + q + "() == a_thresholdMet" + q;
    crossingCases::CompareFlag(kFile, __LINE__, computed.thresholdMet, expected.thresholdMet,
                               met.c_str(), "threshold met " + q);

    // References to the record's own vectors, bound after Compute, so they show its latest slices.
    const std::vector<double>& velocity = *computed.sliceVelocity;
    const std::vector<double>& depth = *computed.sliceDepth;
    const std::string velocityText = "a_LowFlowData.m_sliceVelocity" + q;
    const std::string depthText = "a_LowFlowData.m_sliceDepth" + q;
    // A differing count is recorded but does not stop the slice comparisons below.
    crossingCases::CompareCount(
        kFile, __LINE__, (velocityText + ".size()").c_str(), static_cast<int>(velocity.size()),
        ("a_sliceVelocity" + q + ".size()").c_str(),
        static_cast<int>(expected.sliceVelocity->size()), "slice count " + q);
    crossingCases::CompareCount(
        kFile, __LINE__, (depthText + ".size()").c_str(), static_cast<int>(depth.size()),
        ("a_sliceDepth" + q + ".size()").c_str(), static_cast<int>(expected.sliceDepth->size()),
        "slice depth count " + q);
    // Every expected slice is compared; one that was not computed fails as not a number.
    const double missing = std::numeric_limits<double>::quiet_NaN();
    // Counts from 1 so that the recorded slice number starts at 1, while the vectors are read at i
    // - 1. The bound is the shorter expected vector, not the computed one: with 20 expected and 18
    // computed slices, slices 19 and 20 are still compared.
    for (std::size_t i = 1; i <= expected.sliceVelocity->size() && i <= expected.sliceDepth->size();
         ++i) {
      const int slice = static_cast<int>(i);
      crossingCases::CompareValue(kFile, __LINE__, (velocityText + "[i - 1]").c_str(),
                                  i <= velocity.size() ? velocity[i - 1] : missing,
                                  ("a_sliceVelocity" + q + "[i - 1]").c_str(),
                                  (*expected.sliceVelocity)[i - 1], "0.01", 0.01,
                                  "slice velocity " + q, slice);
      // Depth has its own size test, because the computed depth vector may differ in length from
      // the velocity vector.
      crossingCases::CompareValue(
          kFile, __LINE__, (depthText + "[i - 1]").c_str(),
          i <= depth.size() ? depth[i - 1] : missing, ("a_sliceDepth" + q + "[i - 1]").c_str(),
          (*expected.sliceDepth)[i - 1], "0.01", 0.01, "slice depth " + q, slice);
    }
  }
};
