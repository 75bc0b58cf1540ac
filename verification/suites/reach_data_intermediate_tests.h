// The stream-simulation computation of the stored AOP crossing before and after the
// barrel-size search: bed stability and mobility, shear, velocity, depth and the low-flow
// channel, then the process-wide count of flow balances without convergence.
#pragma once

#include <cxxtest/TestSuite.h>

#include <iostream>
#include <memory>

#include "aop_data/reach_data.h"
#include "verification/crossing/aop_stored_crossing.h"
#include "verification/crossing/aop_suite_support.h"
#include "verification/crossing/case_framework.h"

// Computes the stream-simulation record of the stored crossing, runs its barrel-size search, and
// checks the same set of flags and values after each step. testClass prepares the crossing,
// analyzes it and drives the cases; CheckReachData computes again, puts the results beside the
// expected values in one table and records them row by row. The second case continues from the
// record the first one left, so the order is fixed. The last case compares the convergence count
// gathered so far and then sets it to zero.
class ReachDataIntermediateTests : public CxxTest::TestSuite {
 public:
  void CheckReachData(AOP::ReachData& a_reachData, bool a_bedStableQh, bool a_mobilityAcceptableQh,
                      double a_maxShearAppliedQh, double a_permissibleShearUpperLayer,
                      double a_highestShearInReach, bool a_bedStableQp, bool a_lowerBedStableQp,
                      double a_maxShearAppliedQp, double a_permissibleShearAppliedQp,
                      double a_highestShearInReachQp, bool a_velocityAcceptable,
                      double a_maxCulvertVelocity, double a_highestVelocity,
                      bool a_minDepthInCulvert, double a_minDepth, double a_shallowDepthInReach,
                      bool a_lowFlowChannel, double a_lowFlowChannelDepth) {
    const char* const kFile = crossingCases::kReachSuiteFile;
    // Comes before the table below, whose getters are read as it is built and so show the results
    // of this computation.
    const bool status = a_reachData.Compute();
    crossingCases::RecordCondition(kFile, __LINE__, status == true, "status == true",
                                   "computation");

    // In order; a row without a tolerance compares two flags under its expression text.
    struct Row {
      // For a flag row this holds the whole comparison expression, and expectedText stays null.
      const char* computedText;
      const char* expectedText;
      double computed;
      double expected;
      // Null marks a flag row. Otherwise it is the tolerance as text and must agree with tol,
      // which is the number used.
      const char* tolText;
      double tol;
      const char* quantity;
    };
    const AOP::ReachData& r = a_reachData;
    // Flags are stored as 1.0 or 0.0 so that they fit one table with the measured values. Some
    // parameters differ in name from what they are compared with: a_permissibleShearAppliedQp goes
    // with the lower layer's permissible shear, and a_minDepthInCulvert is a flag that goes with
    // GetDepthAcceptable. The highest shear at Qp has a tolerance of 0.001, the other values 0.01.
    const Row rows[] = {
        {"a_reachData.GetBedStableQh() == a_bedStableQh", nullptr, r.GetBedStableQh() ? 1.0 : 0.0,
         a_bedStableQh ? 1.0 : 0.0, nullptr, 0, "bed stable Qh"},
        {"a_reachData.GetMobilityAcceptableQh() == a_mobilityAcceptableQh", nullptr,
         r.GetMobilityAcceptableQh() ? 1.0 : 0.0, a_mobilityAcceptableQh ? 1.0 : 0.0, nullptr, 0,
         "mobility acceptable Qh"},
        {"a_reachData.GetMaxShearAppliedQh()", "a_maxShearAppliedQh", r.GetMaxShearAppliedQh(),
         a_maxShearAppliedQh, "0.01", 0.01, "max shear applied Qh"},
        {"a_reachData.GetPermissibleShearUpperLayer()", "a_permissibleShearUpperLayer",
         r.GetPermissibleShearUpperLayer(), a_permissibleShearUpperLayer, "0.01", 0.01,
         "permissible shear upper layer"},
        {"a_reachData.m_highFlowReachResults.GetHighestShearInReach()", "a_highestShearInReach",
         r.m_highFlowReachResults.GetHighestShearInReach(), a_highestShearInReach, "0.01", 0.01,
         "highest shear in reach Qh"},
        {"a_reachData.GetBedStableQp() == a_bedStableQp", nullptr, r.GetBedStableQp() ? 1.0 : 0.0,
         a_bedStableQp ? 1.0 : 0.0, nullptr, 0, "bed stable Qp"},
        {"a_reachData.GetLowerBedStableQp() == a_lowerBedStableQp", nullptr,
         r.GetLowerBedStableQp() ? 1.0 : 0.0, a_lowerBedStableQp ? 1.0 : 0.0, nullptr, 0,
         "lower bed stable Qp"},
        {"a_reachData.GetMaxShearAppliedQp()", "a_maxShearAppliedQp", r.GetMaxShearAppliedQp(),
         a_maxShearAppliedQp, "0.01", 0.01, "max shear applied Qp"},
        {"a_reachData.GetPermissibleShearLowerLayer()", "a_permissibleShearAppliedQp",
         r.GetPermissibleShearLowerLayer(), a_permissibleShearAppliedQp, "0.01", 0.01,
         "permissible shear lower layer"},
        {"a_reachData.m_peakFlowReachResults.GetHighestShearInReach()", "a_highestShearInReachQp",
         r.m_peakFlowReachResults.GetHighestShearInReach(), a_highestShearInReachQp, "0.001", 0.001,
         "highest shear in reach Qp"},
        {"a_reachData.GetVelocityAcceptable() == a_velocityAcceptable", nullptr,
         r.GetVelocityAcceptable() ? 1.0 : 0.0, a_velocityAcceptable ? 1.0 : 0.0, nullptr, 0,
         "velocity acceptable"},
        {"a_reachData.GetMaxCulvertVelocity()", "a_maxCulvertVelocity", r.GetMaxCulvertVelocity(),
         a_maxCulvertVelocity, "0.01", 0.01, "max culvert velocity"},
        {"a_reachData.m_highFlowReachResults.GetHighestVelocityInReach()", "a_highestVelocity",
         r.m_highFlowReachResults.GetHighestVelocityInReach(), a_highestVelocity, "0.01", 0.01,
         "highest velocity in reach Qh"},
        {"a_reachData.GetDepthAcceptable() == a_minDepthInCulvert", nullptr,
         r.GetDepthAcceptable() ? 1.0 : 0.0, a_minDepthInCulvert ? 1.0 : 0.0, nullptr, 0,
         "depth acceptable"},
        {"a_reachData.GetMinDepthInCulvert()", "a_minDepth", r.GetMinDepthInCulvert(), a_minDepth,
         "0.01", 0.01, "min depth in culvert"},
        {"a_reachData.m_lowFlowReachResults.GetShallowDepthInReach()", "a_shallowDepthInReach",
         r.m_lowFlowReachResults.GetShallowDepthInReach(), a_shallowDepthInReach, "0.01", 0.01,
         "shallow depth in reach Ql"},
        {"a_reachData.GetLowFlowChannel() == a_lowFlowChannel", nullptr,
         r.GetLowFlowChannel() ? 1.0 : 0.0, a_lowFlowChannel ? 1.0 : 0.0, nullptr, 0,
         "low-flow channel"},
        {"a_reachData.GetLowFlowChannelDepth()", "a_lowFlowChannelDepth",
         r.GetLowFlowChannelDepth(), a_lowFlowChannelDepth, "0.01", 0.01, "low-flow channel depth"},
    };
    // Results are recorded in table order, so moving a row moves its record.
    for (const Row& row : rows) {
      // Turning the doubles back with != 0.0 is exact, because flag rows hold just 0.0 or 1.0.
      if (row.tolText == nullptr) {
        crossingCases::CompareFlag(kFile, __LINE__, row.computed != 0.0, row.expected != 0.0,
                                   row.computedText, row.quantity);
      } else {
        crossingCases::CompareValue(kFile, __LINE__, row.computedText, row.computed,
                                    row.expectedText, row.expected, row.tolText, row.tol,
                                    row.quantity);
      }
    }
  }

  void testClass() {
    const char* const kFile = crossingCases::kReachSuiteFile;
    const char* const kList = "ReachDataIntermediateTests";
    crossingCases::StartResultsFile();
    crossingCases::ScopedCountedAopAnalysis counted;

    ECrossing cross(false);
    crossingCases::BuildAopStoredCrossing(cross);
    AOP::ReachData reachData = crossingCases::BuildAopStoredReachData(cross);
    crossingCases::AnalyzeCountingBalances(cross, false);
    // The crossing gets a copy of the record as it stands here; the calls below are made on the
    // local one.
    cross.m_output.m_reachData = std::make_shared<AOP::ReachData>(reachData);

    crossingCases::BeginCase(kList, 1, "computed");
    reachData.Compute();
    // The flags fit the numbers beside them: velocity 3.541 is below the reach's 8.479 and depth
    // 0.099 is above 0.0884, so both are acceptable, while an applied shear of 0.4014 exceeds the
    // permissible 0.092 and the bed is not stable at Qh. The 3.541 and 0.099 are also the values
    // LowFlowDataIntermediateTests expects.
    CheckReachData(reachData, false, false, 0.4014, 0.092, 3.447, false, true, 2.331, 2.331, 11.936,
                   true, 3.541, 8.479, true, 0.099, 0.0884, false, 0);
    crossingCases::EndCase();

    crossingCases::BeginCase(kList, 2, "barrel size optimized");
    // Works on the record computed in the first case, so that case cannot be moved behind this
    // one.
    reachData.OptimizeBarrelSize();
    // The reach's own values, 3.447, 11.936 and 8.479, stay as in the first case. The culvert's
    // move: shear at Qh falls from 0.4014 to 0.267, velocity from 3.541 to 2.856, and depth rises
    // from 0.099 to 0.121. Mobility becomes acceptable, but 0.267 is still above 0.092, so the bed
    // stays unstable at Qh.
    CheckReachData(reachData, false, true, 0.267, 0.092, 3.447, false, true, 3.9271, 3.9296, 11.936,
                   true, 2.856, 8.479, true, 0.121, 0.088, false, 0);
    crossingCases::EndCase();

    crossingCases::BeginCase(kList, 3, "convergence");
    // Both counts are printed for the reader; the converged count is not compared with anything.
    std::cout << "QV7 did not converge " << ECrossing::GetExitedQBalanceWithoutConvergence()
              << " times.\n"
              << "QV7 did converge " << crossingCases::ConvergedBalanceCount() << " times.\n";
    std::cout.flush();
    // Read after both cases, so balances from the analysis and from the barrel-size search can
    // enter the expected 17. The count stands as text and as a number, and both must change
    // together.
    crossingCases::CompareCount(kFile, __LINE__, "cross.GetExitedQBalanceWithoutConvergence()",
                                ECrossing::GetExitedQBalanceWithoutConvergence(), "17", 17,
                                "convergence");
    crossingCases::EndCase();
    // Reset after the comparison, because an earlier reset would make it see 0. Whatever reads the
    // counter next in this process starts from zero.
    ECrossing::SetExitedQBalanceWithoutConvergence(0);
  }
};
