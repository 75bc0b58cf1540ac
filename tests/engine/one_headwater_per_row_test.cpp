// One headwater per row: a culvert whose own rating steps across the crossing's headwater
// (balance_fixtures.h, with the full run writing each culvert's own headwater as the real one
// does). What must hold is stated, not computed by the balance: every balanced row's headwater
// is the one each flowing culvert's run stands on, the roadway's share is the weir's at that
// headwater, and the shares add up to the row's flow.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include "balance_fixtures.h"

namespace one_headwater_per_row_test_file {

namespace {

using balance_test::InletDepth;
using balance_test::PavedKf;
using balance_test::SyntheticBalanceTest;
using balance_test::SyntheticCulvert;

constexpr double kCrest = 103.0;
constexpr double kRoadLength = 50.0;
// ft: a culvert's flow search meets its trial headwater this close.
constexpr double kSearchHeadwater = 0.001;

class OneHeadwaterPerRow : public SyntheticBalanceTest {
 protected:
  void SetUp() override {
    SyntheticBalanceTest::SetUp();
    // The full run writes each flow's own headwater of the culvert at its balanced flow into
    // the crossing's row and the culvert's table, as the real full computation does.
    SetCulvertRunHook([this](ECrossing& x, const CulvertRunRequest& run) {
      if (run.mode != 4) return Run(x, run);
      const int c = run.culvert;
      const SyntheticCulvert& s = m_culverts[static_cast<size_t>(c)];
      EQV7Output& out = x.m_output;
      const size_t col = static_cast<size_t>(c);
      for (int f = 0; f < x.m_output.m_crossingFlow.GetNumFlows(); ++f) {
        const size_t row = static_cast<size_t>(f);
        const double q = out.m_columnFlows[row][col];
        const double e = s.invert + InletDepth(s, q);
        out.m_headwaterElev[row] = e;
        out.m_culvertHeadwaterElev[row][col] = e;
      }
      return CulvertRunAnswer();
    });
  }
};

// A culvert of Q = k h^1.5 whose headwater steps up by `step` ft at `at` cfs.
SyntheticCulvert Stepped(double k, double invert, double at, double step) {
  SyntheticCulvert s{k, invert, 0.0, {}};
  s.inletDepth = [k, at, step](double q) {
    return q > 0.0 ? std::pow(q / k, 2.0 / 3.0) + (q > at ? step : 0.0) : 0.0;
  };
  return s;
}

TEST_F(OneHeadwaterPerRow, ACulvertWhoseRatingStepsAcrossTheRowStandsOnTheRowsHeadwater) {
  struct Case {
    const char* name;
    std::vector<SyntheticCulvert> culverts;
    std::vector<double> flows;
  };
  // The step lies above the overtopping discharge (50 x 3^1.5 = 259.8 cfs): between its sides,
  // 103.302 and 103.342 ft, the stepped culvert carries 300 cfs and the weir 24.5 to 29.5 cfs
  // (with the plain culvert's 46.9 to 47.9 cfs, 371.4 to 377.4 cfs in all), so that the middle
  // flows' rows fall inside the step, each within 1 % of a side.
  const Case cases[] = {
      {"lone culvert",
       {Stepped(50.0, 100.0, 300.0, 0.04)},
       {100, 200, 310, 320, 325, 327, 329, 340, 500}},
      {"stepped culvert beside a plain one",
       {Stepped(50.0, 100.0, 300.0, 0.04), SyntheticCulvert{10.0, 100.5, 0.0, {}}},
       {100, 200, 360, 372, 374, 376, 390, 500}},
  };
  for (const Case& c : cases) {
    m_culverts = c.culverts;
    ECrossing x = MakeCrossing(c.flows, kCrest, kRoadLength);
    x.ComputeCrossing();
    ASSERT_TRUE(x.m_computed) << c.name;
    const EQV7Output& out = x.m_output;
    const size_t k = m_culverts.size();
    double previous = -INFINITY;
    for (int f = 0; f + 1 < out.m_crossingFlow.GetNumFlows(); ++f) {
      const size_t row = static_cast<size_t>(f);
      const double q = out.m_crossingFlow.GetFlowFromIndex(f);
      const std::string at = std::string(c.name) + ", flow " + std::to_string(q);
      ASSERT_TRUE(x.m_balanceConverged[row]) << at;
      const double hw = out.m_headwaterElev[row];
      double total = 0.0;
      for (size_t col = 0; col < k; ++col) {
        total += out.m_QP[row][col];
        if (out.m_QP[row][col] > 0.0) {
          EXPECT_NEAR(out.m_culvertHeadwaterElev[row][col], hw, kSearchHeadwater)
              << at << ", culvert " << col;
        }
      }
      const double head = hw - kCrest;
      const double weir = head > 0.0 ? PavedKf(head) * kRoadLength * std::pow(head, 1.5) : 0.0;
      EXPECT_NEAR(out.m_QP[row][k], weir, 0.005 * weir + 1e-9) << at;
      total += out.m_QP[row][k];
      EXPECT_NEAR(total, q, 0.01 * q) << at;
      EXPECT_GE(hw, previous) << at;
      previous = hw;
    }
  }
}

// A step too wide for either side to balance the row (0.5 ft, over which the weir's flow grows
// from 24.5 to 107 cfs): the row stays at the balance's headwater, where the flows add up, and
// the culvert's run stands on the side of the step nearer it.
TEST_F(OneHeadwaterPerRow, AStepTooWideForEitherSideLeavesTheCulvertOnTheNearerSide) {
  constexpr double kLow = 103.302;  // 100 + (300 / 50)^(2/3)
  constexpr double kStep = 0.5;
  m_culverts = {Stepped(50.0, 100.0, 300.0, kStep)};
  ECrossing x = MakeCrossing({100, 200, 340, 360, 380, 400, 500}, kCrest, kRoadLength);
  x.ComputeCrossing();
  ASSERT_TRUE(x.m_computed);
  const EQV7Output& out = x.m_output;
  int inside = 0;
  for (int f = 0; f + 1 < out.m_crossingFlow.GetNumFlows(); ++f) {
    const size_t row = static_cast<size_t>(f);
    const double q = out.m_crossingFlow.GetFlowFromIndex(f);
    ASSERT_TRUE(x.m_balanceConverged[row]) << "flow " << q;
    const double hw = out.m_headwaterElev[row];
    const double head = hw - kCrest;
    const double weir = head > 0.0 ? PavedKf(head) * kRoadLength * std::pow(head, 1.5) : 0.0;
    EXPECT_NEAR(out.m_QP[row][0] + weir, q, 0.01 * q) << "flow " << q;
    if (hw < kLow + 0.01 || hw > kLow + kStep - 0.01) continue;
    ++inside;
    const double own = out.m_culvertHeadwaterElev[row][0];
    const double nearer = hw - kLow <= kLow + kStep - hw ? kLow : kLow + kStep;
    EXPECT_NEAR(own, nearer, 0.001) << "flow " << q;
  }
  EXPECT_GE(inside, 2);
}

// Two culverts drowned by a tailwater 4 ft over their inverts, whose outlet-control depth grows
// by f Q^2 over it: at these flows the headwater stands 0.0006 to 0.0015 ft over the tailwater,
// and each culvert's flow is the root of its driving head, sqrt((HW - TW) / f). A headwater stop
// of 0.001 ft, near the head itself, would take flows far off that root.
TEST_F(OneHeadwaterPerRow, ADrownedCulvertsFlowIsTheRootOfItsSmallDrivingHead) {
  m_tailwater = 104.0;
  const double f[] = {2e-5, 4e-5};
  m_culverts = {SyntheticCulvert{50.0, 100.0, f[0], {}}, SyntheticCulvert{50.0, 100.0, f[1], {}}};
  ECrossing x = MakeCrossing({9, 11, 13, 15}, 110.0, kRoadLength);
  x.ComputeCrossing();
  ASSERT_TRUE(x.m_computed);
  const EQV7Output& out = x.m_output;
  for (int r = 0; r + 1 < out.m_crossingFlow.GetNumFlows(); ++r) {
    const size_t row = static_cast<size_t>(r);
    const double q = out.m_crossingFlow.GetFlowFromIndex(r);
    ASSERT_TRUE(x.m_balanceConverged[row]) << "flow " << q;
    const double head = out.m_headwaterElev[row] - m_tailwater;
    ASSERT_GT(head, 0.0) << "flow " << q;
    for (size_t c = 0; c < 2; ++c) {
      const double root = std::sqrt(head / f[c]);
      EXPECT_NEAR(out.m_QP[row][c], root, 0.01 * root) << "flow " << q << ", culvert " << c;
    }
  }
}

}  // namespace

}  // namespace one_headwater_per_row_test_file
