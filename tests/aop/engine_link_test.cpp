// A real AOP record in the crossing analysis: on the stored six-foot embedded circle the
// culvert computation iterates the bed n through the record's hooks, which evaluate the
// upper gradation at the barrel hydraulics of each design flow.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "aop_data/aop_data.h"
#include "crossing_fixtures.h"
#include "engine/crossing/analyze_crossing.h"
#include "engine/crossing/crossing.h"
#include "foundation/settings/analysis_options.h"
#include "verification/crossing/aop_stored_crossing.h"

namespace engine_link_test_file {

namespace {

// The record itself, noting the barrel hydraulics each evaluation was handed.
class NotingLowFlowData : public AOP::LowFlowData {
 public:
  struct Call {
    int flow;
    double r, s, y;
  };
  std::vector<Call> calls;

 protected:
  bool ComputeManningsNForFlow(int flow, double& r, double& s, double& y) override {
    calls.push_back({flow, r, s, y});
    return AOP::LowFlowData::ComputeManningsNForFlow(flow, r, s, y);
  }
};

TEST(AopEngineLink, BedNOfEachDesignFlowComesFromTheUpperGradation) {
  qv7test::EnsureShapeDatabase();
  ResetAnalysisOptions();  // U.S. customary, outlet-control profiles, standard exit loss
  ECrossing crossing(false);
  crossingCases::BuildAopStoredCrossing(crossing);
  const double ownBottomN = crossing.m_culverts[0].m_bottomManningsN;

  auto record = std::make_shared<NotingLowFlowData>();
  record->m_crossing = &crossing;
  record->m_flowLow = 1.0;
  record->m_flowHigh = 8.08;
  record->m_flowPeak = 103.0;
  AOP::AOPGradationData& upper = record->m_upperBedGradation;
  upper.m_d5 = 0.043;
  upper.m_d16 = 0.069;
  upper.m_d50 = 0.148;
  upper.m_d84 = 0.636;
  upper.m_d95 = 0.935;
  record->m_bedD50 = upper.m_d50;  // in: a gradation to iterate on
  // Lower layers that must not be used: the low and high flows run on the upper layer,
  // and no lower layer is needed at the peak.
  record->m_lowerBedGradation.m_d50 = 3.0;
  record->m_lowerBedGradation.m_d84 = 6.0;
  crossing.m_output.m_lowFlowData = record;
  record->SetBedRoughnessIteration(true);

  ASSERT_TRUE(AnalyzeCrossing(crossing, true));

  EXPECT_DOUBLE_EQ(crossing.m_culverts[0].m_bottomManningsN, ownBottomN);
  EXPECT_FALSE(record->m_bedRoughnessIteration);
  EXPECT_EQ(record->m_currentFlow, AOP::kNoFlow);

  const double d50 = 0.148 / 12.0, d84 = 0.636 / 12.0;  // ft
  bool seen[3] = {false, false, false};
  for (const NotingLowFlowData::Call& call : record->calls) seen[call.flow] = true;
  for (int f = 0; f < 3; ++f) {
    SCOPED_TRACE(f);
    ASSERT_TRUE(seen[f]);
    // The last evaluation of the flow is what its record holds.
    NotingLowFlowData::Call last{};
    for (const NotingLowFlowData::Call& call : record->calls) {
      if (call.flow == f) last = call;
    }
    ASSERT_GT(last.r, 0.0);
    ASSERT_GT(last.y, 0.0);
    const AOP::ManningsNData& n = record->m_bedManningsN[f];
    const double limerinos =
        0.0926 * std::pow(last.r, 1.0 / 6.0) / (1.16 + 2.0 * std::log10(last.r / d84));
    const double blodgett =
        0.262 * std::pow(last.y, 1.0 / 6.0) / (2.25 + 5.23 * std::log10(last.y / d50));
    EXPECT_NEAR(n.GetLimerinosN(), limerinos, 1e-12);
    EXPECT_NEAR(n.GetBlodgettN(), blodgett, 1e-12);
    EXPECT_EQ(n.GetAcceptableLimerinos(), last.r / d84 >= 0.9 && last.r / d84 <= 68.5);
    EXPECT_DOUBLE_EQ(n.m_manningsN, n.GetLimerinosN());  // method 0 governs
    EXPECT_TRUE(record->m_manningsNConverged[f]);
  }
}

}  // namespace

}  // namespace engine_link_test_file
