// Flow balance passes on crossings whose culverts follow the test's own inlet-control
// law (balance_fixtures.h): expected flows and headwaters come from that law and from
// the printed weir table, never from the balance itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <set>
#include <utility>
#include <vector>

#include "balance_fixtures.h"
#include "channel/channel_section.h"
#include "engine/crossing/analyze_crossing.h"
#include "engine/crossing/rating_bracket.h"

namespace flow_balance_test_file {

namespace {

using balance_test::InletDepth;
using balance_test::InletFlow;
using balance_test::PavedKf;
using balance_test::SetUpRisingTailwater;
using balance_test::SyntheticBalanceTest;
using balance_test::SyntheticCulvert;

class FlowBalance : public SyntheticBalanceTest {};

double Flow(const ECrossing& x, int f) { return x.m_output.m_crossingFlow.GetFlowFromIndex(f); }

int Flows(const ECrossing& x) { return x.m_output.m_crossingFlow.GetNumFlows(); }

// Every flow balanced: converged, culverts plus roadway within 1 % of the flow, each
// culvert's share what its law gives at the common headwater, the roadway's share the
// weir flow at that headwater.
void ExpectBalanced(const ECrossing& x, const std::vector<SyntheticCulvert>& culverts, double crest,
                    double length) {
  const int n = Flows(x);
  const size_t k = culverts.size();
  for (int f = 0; f < n; ++f) {
    const double q = Flow(x, f);
    if (!(q > 0.0)) continue;
    const size_t row = static_cast<size_t>(f);
    const double hw = x.m_output.m_headwaterElev[row];
    EXPECT_TRUE(x.m_balanceConverged[row]) << "flow " << f;
    double total = 0.0;
    for (size_t c = 0; c <= k; ++c) total += x.m_output.m_QP[row][c];
    EXPECT_NEAR(total, q, 0.01 * q) << "flow " << f;
    for (size_t c = 0; c < k; ++c) {
      const double expected = InletFlow(culverts[c], hw - culverts[c].invert);
      EXPECT_NEAR(x.m_output.m_QP[row][c], expected, 0.01 * q + 1e-6)
          << "flow " << f << " culvert " << c;
    }
    const double head = hw - crest;
    const double road = head > 0.0 ? PavedKf(head) * length * std::pow(head, 1.5) : 0.0;
    EXPECT_NEAR(x.m_output.m_QP[row][k], road, 0.005 * road + 1e-9) << "flow " << f;
  }
}

TEST_F(FlowBalance, SingleCulvertTakesItsRatingUpToTheOvertoppingDischarge) {
  m_culverts = {SyntheticCulvert{50.0, 100.0, 0.0, {}}};
  // The culvert alone carries 505 cfs at the crest.
  const double crest = 100.0 + std::pow(505.0 / 50.0, 2.0 / 3.0);
  ECrossing x = MakeCrossing({100, 200, 300, 400, 500, 600}, crest);
  x.ComputeCrossing();
  ASSERT_TRUE(x.m_computed);
  EXPECT_NEAR(x.m_overtoppingDischarge, 505.0, 5.05);
  EXPECT_NEAR(x.m_output.m_QOVERTOP[0], x.m_overtoppingDischarge, 1e-9);
  for (int f = 0; f < 5; ++f) {
    const size_t row = static_cast<size_t>(f);
    const double q = Flow(x, f);
    EXPECT_NEAR(x.m_output.m_headwaterElev[row], 100.0 + std::pow(q / 50.0, 2.0 / 3.0), 1e-9);
    EXPECT_DOUBLE_EQ(x.m_output.m_QP[row][0], q);
    EXPECT_EQ(x.m_balanceIterations[row], 1);
    EXPECT_DOUBLE_EQ(x.m_flowError[row], 0.0);
    EXPECT_DOUBLE_EQ(x.m_headwaterError[row], 0.0);
    EXPECT_TRUE(x.m_balanceConverged[row]);
  }
  // 600 cfs overtops: balanced between the culvert and the roadway.
  EXPECT_GT(x.m_output.m_headwaterElev[5], crest);
  EXPECT_GT(x.m_output.m_QP[5][1], 0.0);
  ExpectBalanced(x, m_culverts, crest, 50.0);
  EXPECT_EQ(x.GetFirstUnbalancedFlow(), -1);
}

// One culvert whose outlet-control depth stands on the tailwater of the crossing flow, which
// rises past the road: TW(Q) = 97.18 + 0.0221 Q ft. Its depth at a flow q is the larger of
// (q / k)^(2/3) and TW(Q) - 100 + f q^2, so its rating rows, each at its own flow's
// tailwater, lie below what the same flows need at the higher tailwater of a larger flow.
class RisingTailwaterBalance : public SyntheticBalanceTest {
 protected:
  static constexpr double kK = 44.76;      // inlet law Q = k h^1.5
  static constexpr double kF = 0.0000689;  // outlet-control loss factor, ft/cfs^2
  static double Tailwater(double q) { return 97.18 + 0.0221 * q; }
  static double Depth(double q, double crossingFlow) {
    const double inlet = q > 0.0 ? std::pow(q / kK, 2.0 / 3.0) : 0.0;
    return std::max(inlet, std::max(0.0, Tailwater(crossingFlow) - 100.0) + kF * q * q);
  }

  void SetUp() override {
    SyntheticBalanceTest::SetUp();
    m_culverts = {SyntheticCulvert{kK, 100.0, kF, {}}};
    SetCulvertRunHook([](ECrossing& x, const CulvertRunRequest& run) {
      const double q = run.flow;
      CulvertRunAnswer answer;
      if (run.mode == 1) {
        SetUpRisingTailwater(x.m_output, run.culvert, 100.0,
                             [](double flow) { return Tailwater(flow); });
      } else if (run.mode == 2) {
        answer.inletControlDepth = q > 0.0 ? std::pow(q / kK, 2.0 / 3.0) : 0.0;
      } else if (run.mode == 3) {
        const double tw = Tailwater(std::max(run.tailwaterFlow, q));
        answer.outletControlDepth = std::max(0.0, tw - 100.0) + kF * q * q;
      }
      return answer;
    });
  }

  ECrossing Computed() {
    std::vector<double> flows;
    for (int i = 1; i <= 10; ++i) flows.push_back(39.15 * i);
    ECrossing x = MakeCrossing(flows, 103.58, 178.5);
    x.ComputeCrossing();
    return x;
  }

  // A row shown as balanced stands on a culvert flow that meets its headwater within the
  // balance's 0.001 ft (or on no flow below the headwater at which the culvert starts);
  // returns the number of rows shown as balanced.
  int ExpectBalancedRowsMeetTheirHeadwaters(const ECrossing& x) {
    int balanced = 0;
    for (int f = 0; f + 1 < Flows(x); ++f) {
      const size_t row = static_cast<size_t>(f);
      if (!x.m_balanceConverged[row]) continue;
      ++balanced;
      const double q = x.m_output.m_QP[row][0];
      const double depth = x.m_output.m_headwaterElev[row] - 100.0;
      if (q > 0.0)
        EXPECT_NEAR(Depth(q, Flow(x, f)), depth, 0.001 + 1e-9)
            << "flow " << Flow(x, f) << ", culvert " << q;
      else  // no flow: the headwater does not reach what the culvert needs to start
        EXPECT_GE(Depth(0.0, Flow(x, f)), depth - 0.0005) << "flow " << Flow(x, f);
    }
    return balanced;
  }
};

TEST_F(RisingTailwaterBalance, EveryCulvertFlowMeetsItsHeadwater) {
  const ECrossing x = Computed();
  ASSERT_TRUE(x.m_computed);
  EXPECT_EQ(ExpectBalancedRowsMeetTheirHeadwaters(x), Flows(x) - 1);
  for (int f = 0; f + 1 < Flows(x); ++f) {
    const size_t row = static_cast<size_t>(f);
    EXPECT_NEAR(x.m_output.m_QP[row][0] + x.m_output.m_QP[row][1], Flow(x, f), 0.01 * Flow(x, f));
  }
}

// With two iterations no culvert balance converges, nor the second search from the bracket
// at the current tailwater: rows whose last balance failed on a rating row of a lower tailwater
// are marked, and a marked row is one whose culvert flow misses its headwater.
TEST_F(RisingTailwaterBalance, ARowWhoseCulvertFlowStillMissesItsHeadwaterIsMarked) {
  g_maxIteration = 2;
  const ECrossing x = Computed();
  ASSERT_TRUE(x.m_computed);
  int marked = 0;
  for (int f = 0; f + 1 < Flows(x); ++f) {
    const size_t row = static_cast<size_t>(f);
    if (x.m_balanceConverged[row]) continue;
    ++marked;
    const double q = x.m_output.m_QP[row][0];
    EXPECT_GT(std::fabs(Depth(q, Flow(x, f)) - (x.m_output.m_headwaterElev[row] - 100.0)), 0.001)
        << "flow " << Flow(x, f);
  }
  EXPECT_GT(marked, 0);
  EXPECT_NE(x.GetFirstUnbalancedFlow(), -1);
}

// Culverts whose hydraulics cannot carry the flows, as generated crossings showed them: a
// depth that does not grow with the flow, no depth at all (0) below a flow, no number above
// it. Whatever the balance makes of them, a row shown as balanced is one whose culvert and
// roadway flows make its total within 1 %.
TEST_F(FlowBalance, ARowShownAsBalancedCarriesItsTotal) {
  struct Case {
    const char* name;
    std::function<double(double)> depth;
    int culverts;
    double
        outletFactor;  // the outlet-control depth the rating rows take where the inlet's is no number
  };
  const auto fixedDepth = [](double q) { return q > 0.0 ? 1.0 : 0.0; };
  const auto noNumberAbove = [](double q) {
    return q > 120.0 ? NAN : std::pow(q / 30.0, 2.0 / 3.0);
  };
  const auto noDepthBelow = [](double q) { return q > 400.0 ? NAN : 0.0; };
  const Case cases[] = {
      {"fixed depth", fixedDepth, 1, 0.0},         {"fixed depth", fixedDepth, 2, 0.0},
      {"no number above", noNumberAbove, 1, 2e-5}, {"no number above", noNumberAbove, 2, 2e-5},
      {"no depth below", noDepthBelow, 1, 2e-5},   {"no depth below", noDepthBelow, 2, 2e-5}};
  for (const Case& c : cases) {
    m_culverts = {SyntheticCulvert{30.0, 100.0, c.outletFactor, c.depth}};
    if (c.culverts == 2)
      m_culverts.push_back(SyntheticCulvert{20.0, 100.5, c.outletFactor, c.depth});
    ECrossing x = MakeCrossing({50, 150, 300, 600}, 106.0);
    x.ComputeCrossing();
    ASSERT_TRUE(x.m_computed) << c.name;
    for (int f = 0; f + 1 < Flows(x); ++f) {
      const size_t row = static_cast<size_t>(f);
      if (!x.m_balanceConverged[row]) continue;
      double total = 0.0;
      for (int col = 0; col <= c.culverts; ++col)
        total += x.m_output.m_QP[row][static_cast<size_t>(col)];
      EXPECT_NEAR(total, Flow(x, f), 0.01 * Flow(x, f))
          << c.name << ", " << c.culverts << " culverts, flow " << Flow(x, f);
    }
  }
}

TEST_F(FlowBalance, TwoCulvertsAreBalancedBelowTheCrestWithADryRoadway) {
  m_culverts = {SyntheticCulvert{30.0, 100.0, 0.0, {}}, SyntheticCulvert{20.0, 100.5, 0.0, {}}};
  const double crest = 108.0;
  ECrossing x = MakeCrossing({20, 50, 100, 150}, crest);
  x.ComputeCrossing();
  ASSERT_TRUE(x.m_computed);
  for (int f = 0; f < 4; ++f) {
    const size_t row = static_cast<size_t>(f);
    EXPECT_LT(x.m_output.m_headwaterElev[row], crest);
    EXPECT_DOUBLE_EQ(x.m_output.m_QP[row][2], 0.0);
  }
  ExpectBalanced(x, m_culverts, crest, 50.0);
}

TEST_F(FlowBalance, TwoCulvertsAndAnOvertoppedRoadway) {
  m_culverts = {SyntheticCulvert{30.0, 100.0, 0.0, {}}, SyntheticCulvert{15.0, 101.0, 0.0, {}}};
  const double crest = 104.0;
  ECrossing x = MakeCrossing({50, 150, 300, 600, 900}, crest, 80.0);
  x.ComputeCrossing();
  ASSERT_TRUE(x.m_computed);
  ExpectBalanced(x, m_culverts, crest, 80.0);
  // No balanced headwater above the roadway-alone headwater of the last flow.
  const int n = Flows(x);
  const double ceiling = x.m_output.m_roadwayHeadwaters[static_cast<size_t>(n - 2)];
  for (int f = 0; f < n; ++f) {
    EXPECT_LE(x.m_output.m_headwaterElev[static_cast<size_t>(f)], ceiling + 1e-9) << f;
  }
  EXPECT_GT(x.m_output.m_QP[4][2], 0.0);
}

TEST_F(FlowBalance, AZeroFirstFlowStandsAtTheTailwaterOrTheLowestInvert) {
  struct Case {
    double tailwater;
    double expectedHeadwater;
  };
  const Case cases[] = {{99.0, 100.0}, {101.2, 101.2}};
  for (const Case& c : cases) {
    m_tailwater = c.tailwater;
    m_culverts = {SyntheticCulvert{30.0, 100.5, 0.0, {}}, SyntheticCulvert{20.0, 100.0, 0.0, {}}};
    ECrossing x = MakeCrossing({0, 60, 120}, 110.0);
    x.ComputeCrossing();
    EXPECT_DOUBLE_EQ(x.m_output.m_headwaterElev[0], c.expectedHeadwater) << c.tailwater;
    EXPECT_DOUBLE_EQ(x.m_output.m_QP[0][0], 0.0);
    EXPECT_DOUBLE_EQ(x.m_output.m_QP[0][1], 0.0);
    EXPECT_EQ(x.GetFirstUnbalancedFlow(), -1);
  }
}

TEST_F(FlowBalance, OvertoppingRowGrowsUntilTheCulvertReachesTheRoadwayHeadwater) {
  // Roadway alone needs more headwater for 300 cfs than the culvert alone.
  m_culverts = {SyntheticCulvert{50.0, 100.0, 0.0, {}}};
  ECrossing x = MakeCrossing({100, 200, 300}, 102.0);
  SetUpForPasses(x);
  x.PrepareCulvertsAndRoadway();
  x.ComputeCulvertRatings();
  const int L = Flows(x) - 1;
  const double roadHw = x.m_output.m_roadwayHeadwaters[static_cast<size_t>(L - 1)];
  ASSERT_GT(roadHw, 100.0 + InletDepth(m_culverts[0], 300.0));
  const double increment = 300.0 / L;
  const double q = Flow(x, L);
  const double steps = (q - 300.0) / increment;
  EXPECT_NEAR(steps, std::round(steps), 1e-9);
  EXPECT_GE(steps, 1.0);
  EXPECT_GE(100.0 + InletDepth(m_culverts[0], q), roadHw);
  EXPECT_LT(100.0 + InletDepth(m_culverts[0], q - increment), roadHw);
  EXPECT_DOUBLE_EQ(x.m_output.m_ratingFlows[static_cast<size_t>(L)][0], q);

  // A culvert that needs more headwater than the roadway leaves the row at the last flow.
  m_culverts = {SyntheticCulvert{5.0, 100.0, 0.0, {}}};
  ECrossing small = MakeCrossing({100, 200, 300}, 102.0);
  SetUpForPasses(small);
  small.PrepareCulvertsAndRoadway();
  small.ComputeCulvertRatings();
  EXPECT_DOUBLE_EQ(Flow(small, Flows(small) - 1), 300.0);
}

TEST_F(FlowBalance, OvertoppingRowStopsAfterFiveHundredRepeats) {
  // The culvert's headwater never rises above 1 ft: it never reaches the roadway's.
  SyntheticCulvert capped{50.0, 100.0, 0.0, [](double q) { return q > 0.0 ? 1.0 : 0.0; }};
  m_culverts = {capped};
  ECrossing x = MakeCrossing({100, 200, 300}, 102.0);
  SetUpForPasses(x);
  x.PrepareCulvertsAndRoadway();
  x.ComputeCulvertRatings();
  const int L = Flows(x) - 1;
  // One evaluation and 500 repeats, each growing the row by Q(L - 1) / L.
  EXPECT_NEAR(Flow(x, L), 300.0 + 501.0 * (300.0 / L), 1e-6);
}

TEST_F(FlowBalance, OvertoppingDischargeIsTheCulvertFlowAtTheCrest) {
  // Each culvert carries 150 cfs at the crest whatever the tailwater.
  const double crest = 104.0;
  m_culverts = {SyntheticCulvert{150.0 / std::pow(4.0, 1.5), 100.0, 0.0, {}},
                SyntheticCulvert{150.0 / std::pow(3.0, 1.5), 101.0, 0.0, {}}};
  for (double tailwater : {99.0, 103.0}) {
    m_tailwater = tailwater;
    ECrossing x = MakeCrossing({50, 100, 200}, crest);
    x.ComputeCrossing();
    EXPECT_NEAR(x.m_output.m_QOVERTOP[0], 150.0, 1.5) << tailwater;
    EXPECT_NEAR(x.m_output.m_QOVERTOP[1], 150.0, 1.5) << tailwater;
    EXPECT_NEAR(x.m_overtoppingDischarge, x.m_output.m_QOVERTOP[0] + x.m_output.m_QOVERTOP[1],
                1e-9);
  }
}

// Three culverts under outlet control, at the crest depth H = 4 ft: H = max(0, TW - 100) + f q^2
// with f = H / p^2, so each carries p = P / 3 cfs while its tailwater stays below its invert,
// and less as the tailwater floods it. Each stands on the tailwater of the larger of the
// crossing flow Q and its own flow, TW(Q) = 99 + s max(0, Q - Q0) ft (Q0 above p). The
// overtopping discharge is the Q they carry together at the crest: Q^2 = (P^2 / 4)
// (5 - s (Q - Q0)), the root of a quadratic. At no crossing flow they carry P; where the
// tailwater floods them steeply the substitution Q -> 3 q(Q) swings between a flow they exceed
// and one they fall short of, and the search bisects between the two: it tries the culverts at
// its substitution's 31 flows, a few damped ones and the bisection's, at most log2(P / 0.01)
// from a bracket no wider than P, each a flow search of every culvert. (Averaging on with the
// smallest flow they fall short of from above, the trials closed in on that flow, not on the
// root below it, until the iteration limit.)
TEST_F(FlowBalance, AFloodingTailwaterOvertoppingSearchBisectsInsteadOfRunningToItsLimit) {
  struct Case {
    double plateau;   // P, cfs
    double rise;      // s, ft/cfs
    double flooding;  // Q0, cfs
  };
  const Case cases[] = {
      {260.0, 0.02, 150.0},   // a gentle rise: the substitution meets the root
      {260.0, 0.125, 200.0},  // the steep ones swing
      {260.0, 1.0, 200.0},    // flooded over 4 cfs
      {260.0, 0.125, 100.0},  // flooding from well below the root
      {1000.0, 0.5, 900.0},   // a larger plateau
  };
  constexpr double kCrest = 104.0;
  constexpr double kHead = kCrest - 100.0;
  for (const Case& c : cases) {
    const double f = kHead / (c.plateau * c.plateau / 9.0);
    const auto tailwater = [&](double q) { return 99.0 + c.rise * std::max(0.0, q - c.flooding); };
    std::set<double> tried;  // crossing flows of the overtopping search's culvert runs
    bool counting = false;
    m_culverts.assign(3, SyntheticCulvert{1e6, 100.0, f, {}});
    SetCulvertRunHook([&](ECrossing& x, const CulvertRunRequest& run) {
      const double q = run.flow;
      CulvertRunAnswer answer;
      if (counting) tried.insert(run.tailwaterFlow);
      if (run.mode == 1) {
        SetUpRisingTailwater(x.m_output, run.culvert, 100.0, tailwater);
      } else if (run.mode == 2) {
        answer.inletControlDepth = q > 0.0 ? std::pow(q / 1e6, 2.0 / 3.0) : 0.0;
      } else if (run.mode == 3) {
        const double tw = tailwater(std::max(run.tailwaterFlow, q));
        answer.outletControlDepth = std::max(0.0, tw - 100.0) + f * q * q;
      }
      return answer;
    });
    ECrossing x = MakeCrossing({50, 100, 150}, kCrest);
    SetUpForPasses(x);
    x.PrepareCulvertsAndRoadway();
    x.ComputeCulvertRatings();
    counting = true;
    x.ComputeOvertoppingDischarge();
    counting = false;
    const double a = c.plateau * c.plateau / kHead;
    const double root =
        (-a * c.rise + std::sqrt(a * c.rise * a * c.rise + 4.0 * a * (5.0 + c.rise * c.flooding))) /
        2.0;
    EXPECT_NEAR(x.m_overtoppingDischarge, root, 0.001 * root) << c.plateau << " " << c.rise;
    EXPECT_LE(static_cast<double>(tried.size()),
              31.0 + 3.0 + std::ceil(std::log2(c.plateau / 0.01)))
        << c.plateau << " " << c.rise;
  }
}

TEST_F(FlowBalance, RoadwayOfZeroLengthIsUndefinedAndEveryFlowStillBalances) {
  m_culverts = {SyntheticCulvert{30.0, 100.0, 0.0, {}}, SyntheticCulvert{20.0, 100.5, 0.0, {}}};
  ECrossing x = MakeCrossing({50, 150, 400}, 103.0, 0.0);
  x.ComputeCrossing();
  ASSERT_TRUE(x.m_computed);
  const int n = Flows(x);
  for (int f = 0; f < n - 1; ++f) {  // the overtopping row had no flow when rated
    if (Flow(x, f) > 0.0) {
      EXPECT_DOUBLE_EQ(x.m_output.m_roadwayHeadwaters[static_cast<size_t>(f)], -9999.99) << f;
    }
  }
  // Without a ceiling the culverts carry everything, above the crest too.
  ExpectBalanced(x, m_culverts, 1e9, 0.0);
  EXPECT_GT(x.m_output.m_headwaterElev[2], 103.0);
}

TEST_F(FlowBalance, RoadwayAloneHeadwatersOfAVeryShortCrestAreItsFreeWeirHeads) {
  // A crest 0.001 ft long carries 3.095 L H^1.5 once the head passes 0.3 of the 30 ft top
  // width (the capped ratio coefficient, free flow): hundreds to thousands of walk steps
  // above the crest. A crest 1e-7 ft long carries none of the flows within 9999 steps.
  struct Case {
    double length;
    bool found;
  };
  for (const Case& c : {Case{0.001, true}, Case{1e-7, false}}) {
    m_culverts = {SyntheticCulvert{30.0, 100.0, 0.0, {}}, SyntheticCulvert{20.0, 100.5, 0.0, {}}};
    ECrossing x = MakeCrossing({50, 150, 400}, 103.0, c.length);
    SetUpForPasses(x);
    x.PrepareCulvertsAndRoadway();
    for (int f = 0; f < 3; ++f) {
      const double q = Flow(x, f);
      const double hw = x.m_output.m_roadwayHeadwaters[static_cast<size_t>(f)];
      if (!c.found) {
        EXPECT_DOUBLE_EQ(hw, -9999.99) << q;
        continue;
      }
      const double head = std::pow(q / (3.095 * c.length), 2.0 / 3.0);
      EXPECT_NEAR(hw - 103.0, head, 0.01 * head) << q;
      EXPECT_NEAR(x.ComputeRoadwayFlow(hw, m_tailwater), q, 0.01 * q) << q;
    }
  }
}

TEST_F(FlowBalance, RecursionLimitLeavesLaterFlowsUnbalanced) {
  g_maxRecursion = 2;
  m_culverts = {SyntheticCulvert{20.0, 100.0, 0.0, {}}, SyntheticCulvert{20.0, 100.0, 0.0, {}}};
  // The second flow needs a march of several 1 ft steps.
  ECrossing x = MakeCrossing({5, 800}, 120.0);
  x.ComputeCrossing();
  ASSERT_TRUE(x.m_computed);
  EXPECT_TRUE(x.m_balanceConverged[0]);
  EXPECT_FALSE(x.m_balanceConverged[1]);
  EXPECT_FALSE(x.m_balanceConverged[2]);
  EXPECT_DOUBLE_EQ(x.m_output.m_headwaterElev[2], 0.0);
  EXPECT_EQ(x.GetFirstUnbalancedFlow(), 1);
}

// The same crossing computed again under the limit: the rows its walk no longer reaches carry
// no flow, and no mark of the first computation shows them as balanced.
TEST_F(FlowBalance, RowsAComputationDoesNotReachKeepNoEarlierBalance) {
  m_culverts = {SyntheticCulvert{20.0, 100.0, 0.0, {}}, SyntheticCulvert{20.0, 100.0, 0.0, {}}};
  ECrossing x = MakeCrossing({5, 800, 900}, 120.0);
  x.ComputeCrossing();
  ASSERT_TRUE(x.m_computed);
  for (int f = 0; f < Flows(x); ++f) ASSERT_TRUE(x.m_balanceConverged[static_cast<size_t>(f)]) << f;
  g_maxRecursion = 2;
  x.m_computed = false;
  x.ComputeCrossing();
  EXPECT_EQ(x.GetFirstUnbalancedFlow(), 1);
  for (int f = 1; f < Flows(x); ++f)
    EXPECT_FALSE(x.m_balanceConverged[static_cast<size_t>(f)]) << f;
  EXPECT_DOUBLE_EQ(x.m_output.m_headwaterElev[2], 0.0);
  EXPECT_DOUBLE_EQ(x.m_output.m_QP[2][0] + x.m_output.m_QP[2][1] + x.m_output.m_QP[2][2], 0.0);
}

TEST_F(FlowBalance, AWalkThatCannotReachItsFlowBeforeTheLimitEndsThereWithoutWalking) {
  // Two culverts carrying 40 h^1.5 together and a roadway of no length (no ceiling, as in
  // the variant without overtopping): the second flow is reached h ft above the inverts,
  // a walk of about h - 0.25 steps from the first flow's headwater; the evaluation of the
  // refined headwater counts too.
  struct Case {
    int limit;     // MAXRECURSION
    double depth;  // h of the second flow
    bool converged;
    bool walkedOut;  // not converged because the walk never passed the flow
  };
  const Case cases[] = {
      {1000, 900.75, true, false},   // reached late in the walk
      {1000, 1200.75, false, true},  // beyond the limit
      {12, 10.75, true, false},      // passed at the last step that leaves one for the refinement
      {12, 11.75, false, false},     // passed at the last step: its refinement is one too many
      {12, 12.75, false, true},      // never passed
  };
  for (const Case& c : cases) {
    ResetComputationSettings();
    g_maxRecursion = c.limit;
    m_culverts = {SyntheticCulvert{20.0, 100.0, 0.0, {}}, SyntheticCulvert{20.0, 100.0, 0.0, {}}};
    const double flow = 40.0 * std::pow(c.depth, 1.5);
    ECrossing x = MakeCrossing({5, flow}, 103.0, 0.0);
    SetUpForPasses(x);
    x.PrepareCulvertsAndRoadway();
    x.ComputeCulvertRatings();
    x.ComputeOvertoppingDischarge();
    const int runsBefore = m_runs[2];
    CalculateCombinedFlows(x);
    const int balanceRuns = m_runs[2] - runsBefore;
    const double first = x.m_output.m_headwaterElev[0];
    EXPECT_NEAR(first, 100.0 + std::pow(5.0 / 40.0, 2.0 / 3.0), 0.01) << c.depth;
    EXPECT_EQ(x.m_balanceConverged[1], c.converged) << c.depth;
    if (c.converged) {
      EXPECT_NEAR(x.m_output.m_headwaterElev[1], 100.0 + c.depth, 0.01 * c.depth) << c.depth;
      EXPECT_NEAR(x.m_output.m_QP[1][0] + x.m_output.m_QP[1][1], flow, 0.01 * flow) << c.depth;
      continue;
    }
    EXPECT_FALSE(x.m_balanceConverged[2]) << c.depth;
    EXPECT_DOUBLE_EQ(x.m_output.m_headwaterElev[2], 0.0) << c.depth;
    EXPECT_EQ(x.GetFirstUnbalancedFlow(), 1) << c.depth;
    if (!c.walkedOut) continue;
    // What the walk leaves at its limit: the trial one step past it, the last counted
    // evaluation's 1 ft step, and nothing balanced after the flow.
    EXPECT_DOUBLE_EQ(x.m_output.m_headwaterElev[1], first + (c.limit + 1)) << c.depth;
    EXPECT_EQ(x.m_balanceIterations[1], c.limit) << c.depth;
    EXPECT_NEAR(x.m_headwaterError[1], 1.0, 1e-9) << c.depth;
    EXPECT_GT(x.m_flowError[1], 0.0) << c.depth;
    // Walking every step would run each culvert at least twice per step (its flow at
    // no flow and at a first trial): the end is found without the walk.
    if (c.limit == 1000) {
      EXPECT_LT(balanceRuns, 1000) << c.depth;
    }
  }
}

// A culvert whose flow grows as exp(k h) over its last feet (a rating steepening sharply
// towards a choke): over the walk's 1 ft bracket the total rises by a factor e^k, the false
// position moves the bracket's lower end by a sliver per trial and its cap ends the row far
// from its total. Bisection of the same bracket meets the total within the balance's 1 %:
// each culvert carries half the flow at the depth d0 + ln(Q / 2 / q0) / k of its law.
TEST_F(FlowBalance, ARowTheFalsePositionLeavesUnbalancedIsClosedByBisection) {
  struct Case {
    double k;      // 1/ft
    double total;  // cfs
  };
  const Case cases[] = {{12.0, 400.0}, {25.0, 400.0}, {40.0, 900.0}};
  for (const Case& c : cases) {
    const double d0 = 2.0, q0 = 5.0;  // ft, cfs: the law passes through (q0, d0)
    const auto depth = [&](double q) {
      return q > 0.0 ? std::max(0.001, d0 + std::log(q / q0) / c.k) : 0.0;
    };
    m_culverts = {SyntheticCulvert{50.0, 100.0, 0.0, depth},
                  SyntheticCulvert{50.0, 100.0, 0.0, depth}};
    ECrossing x = MakeCrossing({10.0, c.total}, 200.0);
    x.ComputeCrossing();
    ASSERT_TRUE(x.m_computed) << c.k;
    const size_t row = 1;
    EXPECT_TRUE(x.m_balanceConverged[row]) << c.k;
    EXPECT_FALSE(FlowRowNotConverged(x, 1)) << c.k;
    const double carried =
        x.m_output.m_QP[row][0] + x.m_output.m_QP[row][1] + x.m_output.m_QP[row][2];
    EXPECT_NEAR(carried, c.total, 0.01 * c.total) << c.k;
    // Within the 1 % of flow: ln(1.01) / k of headwater.
    EXPECT_NEAR(x.m_output.m_headwaterElev[row], 100.0 + depth(c.total / 2.0),
                std::log(1.01) / c.k + 0.001)
        << c.k;
  }
}

TEST_F(FlowBalance, FewerThanTwoFlowRowsComputeNothing) {
  m_culverts = {SyntheticCulvert{}};
  ECrossing x = MakeCrossing({10, 20}, 110.0);
  crossingFlow::ECrossingFlow& f = x.m_output.m_crossingFlow;
  f.SetMethod(crossingFlow::kRecurrence);
  for (int row = 0; row < f.m_recurrenceSeries.GetYSize(); ++row) f.SetFlowAtRow(row, 0.0);
  x.ComputeCrossing();
  EXPECT_FALSE(x.m_computed);
  EXPECT_EQ(m_runs[1] + m_runs[2] + m_runs[3] + m_runs[4], 0);
}

TEST_F(FlowBalance, OneFlowListComputesTheGrownRowsTailwater) {
  m_culverts = {SyntheticCulvert{50.0, 100.0, 0.0, {}}};
  ECrossing x = MakeCrossing({10, 20}, 102.0);
  crossingFlow::ECrossingFlow& f = x.m_output.m_crossingFlow;
  f.SetMethod(crossingFlow::kRecurrence);
  f.UpdateFlowLists();
  for (int row = 0; row < f.m_recurrenceSeries.GetYSize(); ++row) f.SetFlowAtRow(row, 0.0);
  f.SetFlowAtRow(0, 200.0);
  ASSERT_EQ(Flows(x), 2);
  TailwaterChannelData& channel = x.m_tailwaterChannel;
  channel.m_channelType = kTailwaterRectangular;
  channel.m_bottomWidth = 10.0;
  channel.m_channelSlope = 0.001;
  channel.m_manningsN = 0.03;
  channel.m_invertElevation = 95.0;
  SetUpForPasses(x);
  x.PrepareCulvertsAndRoadway();
  ASSERT_GT(x.m_output.m_roadwayHeadwaters[0], 100.0 + InletDepth(m_culverts[0], 200.0));
  x.m_culverts[0].m_channel = &channel;
  x.m_overtoppingIncrement = 0.0;
  x.ExtendOvertoppingRow(1, 0);
  const double q = Flow(x, 1);
  EXPECT_DOUBLE_EQ(q, 400.0);
  // Normal depth of a 10 ft rectangular channel by Manning, solved here by bisection.
  double lo = 0.0;
  double hi = 50.0;
  for (int i = 0; i < 200; ++i) {
    const double y = (lo + hi) / 2.0;
    const double area = 10.0 * y;
    const double radius = area / (10.0 + 2.0 * y);
    const double flow = 1.486 / 0.03 * area * std::pow(radius, 2.0 / 3.0) * std::sqrt(0.001);
    (flow < q ? lo : hi) = y;
  }
  EXPECT_NEAR(x.m_output.m_TWELEV[1], 95.0 + lo, 0.005);
}

TEST_F(FlowBalance, RatingRowChoiceCountsTheTailwaterOfOutletControlRows) {
  m_culverts = {SyntheticCulvert{}};
  ECrossing x = MakeCrossing({10, 20, 30}, 110.0);
  SetUpForPasses(x);
  EQV7Output& out = x.m_output;
  const int r = 3;  // the row being balanced
  const double ratings[] = {101.0, 102.0, 103.0, 104.0};
  struct Case {
    int control;          // of every rating row
    double rowTailwater;  // TW(j) of rows 0 to 2
    double reference;     // outlet reference elevation of every row
    double tailwater;     // TW(r)
    double headwater;     // HW(r)
    int expectedRow;
    double expectedAdjustment;
  };
  const Case cases[] = {
      {1, 100.0, 100.0, 100.5, 102.4, 2, 0.0},   // inlet control: as rated
      {2, 100.0, 100.0, 100.5, 102.4, 1, 0.5},   // 0.5 ft above both: counts 0.5 higher
      {2, 100.0, 101.0, 100.5, 102.4, 2, 0.0},   // tailwater below the reference: as rated
      {2, 101.5, 100.0, 100.5, 101.6, 2, -1.0},  // rated with a higher tailwater: lower
      {1, 100.0, 100.0, 100.5, 105.0, -1, 0.0},  // above every row
  };
  for (const Case& c : cases) {
    for (int j = 0; j < 4; ++j) {
      const size_t row = static_cast<size_t>(j);
      out.m_ratingHeadwaters[row][0] = ratings[j];
      out.m_ratingControl[row][0] = c.control;
      out.m_outletReferenceElev[row][0] = c.reference;
      out.m_TWELEV[row] = c.rowTailwater;
    }
    out.m_TWELEV[r] = c.tailwater;
    out.m_headwaterElev[r] = c.headwater;
    EXPECT_DOUBLE_EQ(RatingRowTailwaterAdjustment(x, 0, 0, r), c.expectedAdjustment)
        << c.control << " " << c.rowTailwater;
    EXPECT_EQ(FindRatingBracketRow(x, 0, r), c.expectedRow) << c.control << " " << c.rowTailwater;
  }
}

// Over a long rating the search passes blocks of rows by their bounds: still the first row
// that reaches the headwater, before a spike, past a row that is no number, counting a
// tailwater rewritten after the bounds were taken, to the bit at a tie.
TEST_F(FlowBalance, RatingBracketSearchOverALongRatingFindsTheFirstRowReaching) {
  m_culverts = {SyntheticCulvert{}};
  std::vector<double> flows;
  for (int i = 0; i < 300; ++i) flows.push_back(10.0 + i);
  ECrossing x = MakeCrossing(flows, 200.0);
  SetUpForPasses(x);
  EQV7Output& out = x.m_output;
  const int n = Flows(x);
  const int r = 200;  // the row being balanced
  const double nan = std::nan("");
  const double inf = HUGE_VAL;
  // Every row j rated 100 + 0.01 j ft under inlet control, reference 90 ft, on tailwater 99 ft,
  // then the case's rows changed.
  struct Change {
    int row;
    double rated;
    int control;
    double reference, rowTailwater;
  };
  struct Case {
    const char* name;
    std::vector<Change> changes;
    double headwater, tailwater;                          // of row r
    std::vector<std::pair<int, double>> tailwatersAfter;  // rewritten once the bounds stand
    int expectedRow;
  };
  const Case cases[] = {
      {"rising rating", {}, 101.495, 99.0, {}, 150},
      {"a spike before the answer", {{37, 105.0, 1, 90.0, 99.0}}, 101.495, 99.0, {}, 37},
      {"a row that is no number at the answer",
       {{150, nan, 1, 90.0, 99.0}},
       101.495,
       99.0,
       {},
       151},
      {"a row that is no number earlier", {{5, nan, 1, 90.0, 99.0}}, 101.495, 99.0, {}, 150},
      {"a reference that is no number", {{5, 100.05, 2, nan, 99.0}}, 101.495, 99.0, {}, 150},
      {"an infinite row", {{260, inf, 1, 90.0, 99.0}}, 103.0, 99.0, {}, 260},
      // 2 ft of tailwater above the row's reference and own tailwater: 100.1 + 2 >= 101.5.
      {"an outlet-control row under a higher tailwater",
       {{10, 100.1, 2, 100.0, 100.0}},
       101.5,
       102.0,
       {},
       10},
      // Its own tailwater since raised to 101.9 ft: 100.1 + 0.1 < 101.5.
      {"its tailwater rewritten after the bounds",
       {{10, 100.1, 2, 100.0, 100.0}},
       101.5,
       102.0,
       {{10, 101.9}},
       150},
      {"and lowered", {{10, 100.1, 2, 100.0, 101.9}}, 101.5, 102.0, {{10, 100.0}}, 10},
      {"a tailwater that is no number", {{10, 100.1, 2, 100.0, 100.0}}, 101.5, nan, {}, 150},
      {"a headwater that is no number", {}, nan, 99.0, {}, -1},
      {"above every row", {}, 104.0, 99.0, {}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (int j = 0; j < n; ++j) {
      const size_t row = static_cast<size_t>(j);
      out.m_ratingHeadwaters[row][0] = 100.0 + 0.01 * j;
      out.m_ratingControl[row][0] = 1;
      out.m_outletReferenceElev[row][0] = 90.0;
      out.m_TWELEV[row] = 99.0;
    }
    for (const Change& k : c.changes) {
      const size_t row = static_cast<size_t>(k.row);
      out.m_ratingHeadwaters[row][0] = k.rated;
      out.m_ratingControl[row][0] = k.control;
      out.m_outletReferenceElev[row][0] = k.reference;
      out.m_TWELEV[row] = k.rowTailwater;
    }
    out.m_TWELEV[r] = c.tailwater;
    out.m_headwaterElev[r] = c.headwater;
    BuildRatingBracketBlocks(x);
    ASSERT_EQ(x.m_ratingBracketBlocks.flows, n);
    for (const auto& [row, value] : c.tailwatersAfter)
      out.m_TWELEV[static_cast<size_t>(row)] = value;
    EXPECT_EQ(FindRatingBracketRow(x, 0, r), c.expectedRow);
  }

  // One outlet-control row among rows far below: a headwater equal to its adjusted headwater
  // finds it, the next double above finds none, though its block's bound, summed otherwise,
  // may round a little below that headwater.
  std::uint64_t seed = 12345;
  const auto draw = [&seed] {
    seed = seed * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<double>(seed >> 11) / 9007199254740992.0;
  };
  for (int trial = 0; trial < 500; ++trial) {
    for (int j = 0; j < n; ++j) {
      const size_t row = static_cast<size_t>(j);
      out.m_ratingHeadwaters[row][0] = 100.0;
      out.m_ratingControl[row][0] = 1;
      out.m_outletReferenceElev[row][0] = 90.0;
      out.m_TWELEV[row] = 99.0;
    }
    const int only = 40 + trial % 150;
    const size_t row = static_cast<size_t>(only);
    const double reference = 150.0 * draw();
    out.m_ratingHeadwaters[row][0] = 100.5 + 10.0 * draw();
    out.m_ratingControl[row][0] = 2;
    out.m_outletReferenceElev[row][0] = reference;
    out.m_TWELEV[row] = reference - draw();
    out.m_TWELEV[r] = reference + 0.001 + 50.0 * draw();
    BuildRatingBracketBlocks(x);
    const double adjusted =
        out.m_ratingHeadwaters[row][0] + RatingRowTailwaterAdjustment(x, 0, only, r);
    out.m_headwaterElev[r] = adjusted;
    ASSERT_EQ(FindRatingBracketRow(x, 0, r), only) << trial;
    out.m_headwaterElev[r] = std::nextafter(adjusted, HUGE_VAL);
    ASSERT_EQ(FindRatingBracketRow(x, 0, r), -1) << trial;
  }
  // A copy of the crossing keeps no bounds.
  EXPECT_EQ(ECrossing(x).m_ratingBracketBlocks.flows, -1);
}

TEST_F(FlowBalance, CollapsedRefinementBracketStartsAtTheLowestInvertInUse) {
  // One trial only: the first trial is the midpoint of the reset bracket.
  m_culverts = {SyntheticCulvert{30.0, 100.0, 0.0, {}}, SyntheticCulvert{20.0, 100.4, 0.0, {}}};
  ECrossing x = MakeCrossing({50, 100}, 106.0);
  SetUpForPasses(x);
  x.PrepareCulvertsAndRoadway();
  x.m_output.m_inletInvertElev[4] = -50.0;  // stale column of an earlier, larger crossing
  x.m_roadwayOnly = false;
  x.m_rootMethod = 0;
  x.m_bracketLowHeadwater = 101.0;
  x.m_bracketHighHeadwater = 101.0004;
  x.m_bracketHighFlow = 120.0;
  x.m_balanceIterations[1] = 1;
  g_maxIteration = 2;
  const double t = x.RefineHeadwater(1);
  EXPECT_DOUBLE_EQ(x.m_bracketLowHeadwater, 100.0);
  EXPECT_NEAR(t, (100.0 + 101.0004) / 2.0, 1e-12);
}

TEST_F(FlowBalance, RatingRowsTakeTheHigherControlAndATieGoesToOutletControl) {
  struct Case {
    double outletShift;  // outlet-control depth minus inlet-control depth
    int expectedControl;
  };
  const Case cases[] = {{-0.2, 1}, {0.0, 2}, {0.2, 2}};
  for (const Case& c : cases) {
    m_culverts = {SyntheticCulvert{50.0, 100.0, 0.0, {}}};
    SetCulvertRunHook([this, c](ECrossing& x, const CulvertRunRequest& run) {
      CulvertRunAnswer answer = Run(x, run);
      if (run.mode == 3)
        answer.outletControlDepth = InletDepth(m_culverts[0], run.flow) + c.outletShift;
      return answer;
    });
    ECrossing x = MakeCrossing({100, 200}, 110.0);
    SetUpForPasses(x);
    x.PrepareCulvertsAndRoadway();
    x.ComputeCulvertRatings();
    for (int f = 0; f < 2; ++f) {
      const size_t row = static_cast<size_t>(f);
      const double inlet = 100.0 + InletDepth(m_culverts[0], Flow(x, f));
      EXPECT_EQ(x.m_output.m_ratingControl[row][0], c.expectedControl) << c.outletShift;
      EXPECT_NEAR(x.m_output.m_ratingHeadwaters[row][0], inlet + std::max(0.0, c.outletShift),
                  1e-12);
      EXPECT_DOUBLE_EQ(x.m_output.m_ratingFlows[row][0], Flow(x, f));
    }
  }
}

TEST_F(FlowBalance, CulvertRunsOfTheBalanceCarryTheCrossingFlowForTheTailwater) {
  m_culverts = {SyntheticCulvert{30.0, 100.0, 0.0, {}}, SyntheticCulvert{20.0, 100.5, 0.0, {}}};
  std::vector<double> overrides;
  SetCulvertRunHook([this, &overrides](ECrossing& x, const CulvertRunRequest& run) {
    if (run.mode == 2 || run.mode == 3) overrides.push_back(run.tailwaterFlow);
    return Run(x, run);
  });
  ECrossing x = MakeCrossing({50, 150, 400}, 104.0);
  x.ComputeCrossing();
  ASSERT_TRUE(x.m_computed);
  for (const EQV7CulvertCalcs& c : x.m_culverts) EXPECT_DOUBLE_EQ(c.m_flowOverride, 0.0);
  // Each crossing flow reached the culvert runs as the flow of the tailwater.
  for (double q : {50.0, 150.0, 400.0}) {
    EXPECT_NE(std::find(overrides.begin(), overrides.end(), q), overrides.end()) << q;
  }
}

}  // namespace

}  // namespace flow_balance_test_file
