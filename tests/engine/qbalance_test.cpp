// Culvert flow at a headwater on a culvert with the test's own law Q = k h^1.5 (plus
// a tailwater-driven outlet-control depth where a case says): the expected flow is
// that law at the target depth.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "balance_fixtures.h"

namespace qbalance_test_file {

namespace {

using balance_test::InletDepth;
using balance_test::InletFlow;
using balance_test::SyntheticBalanceTest;
using balance_test::SyntheticCulvert;

class CulvertFlowAtHeadwater : public SyntheticBalanceTest {
 protected:
  // One culvert, rated at its own law at every flow row; the overtopping row is rated at
  // overtoppingFlow.
  ECrossing Rated(const std::vector<double>& flows, double overtoppingFlow) {
    ECrossing x = MakeCrossing(flows, 120.0);
    SetUpForPasses(x);
    x.PrepareCulvertsAndRoadway();
    const int n = x.m_output.m_crossingFlow.GetNumFlows();
    for (int j = 0; j < n; ++j) {
      const size_t row = static_cast<size_t>(j);
      const double q = j == n - 1 ? overtoppingFlow : flows[row];
      x.m_output.m_ratingFlows[row][0] = q;
      x.m_output.m_ratingHeadwaters[row][0] = m_culverts[0].invert + Depth(q);
    }
    return x;
  }

  double Depth(double q) const {
    const SyntheticCulvert& c = m_culverts[0];
    double d = InletDepth(c, q);
    if (c.outletFactor > 0.0) {
      d = std::max(d, std::max(0.0, m_tailwater - c.invert) + c.outletFactor * q * q);
    }
    return d;
  }

  double Balance(ECrossing& x, double headwater, int lowerRow, int row) {
    x.m_output.m_headwaterElev[static_cast<size_t>(row)] = headwater;
    return QBalance(x, 0, lowerRow, row, 0.0);
  }

  bool Flag(const ECrossing& x, int row) const {
    return x.m_output.m_culvertBalanceConverged[static_cast<size_t>(row)][0];
  }

  void ClearFlags(ECrossing& x) {
    for (auto& row : x.m_output.m_culvertBalanceConverged) row[0] = false;
  }
};

TEST_F(CulvertFlowAtHeadwater, InsideAndAboveTheRating) {
  m_culverts = {SyntheticCulvert{50.0, 100.0, 0.0, {}}};
  struct Case {
    double flow;  // the flow whose depth is the target
    int lowerRow;
  };
  // Rows: 100, 200, 300, 400 cfs and an overtopping row at 450.
  const Case cases[] = {
      {150.0, 0}, {250.0, 1},  {350.0, 0},  // inside, also from a row too low
      {430.0, 3},                           // inside the overtopping pair
      {900.0, 3}, {3000.0, 0},              // above every row: moved up and extended
  };
  for (const Case& c : cases) {
    ECrossing x = Rated({100, 200, 300, 400}, 450.0);
    ClearFlags(x);
    const double target = 100.0 + InletDepth(m_culverts[0], c.flow);
    const double q = Balance(x, target, c.lowerRow, 4);
    EXPECT_NEAR(q, c.flow, 0.01 * c.flow) << c.flow;
    EXPECT_NEAR(InletDepth(m_culverts[0], q), target - 100.0, 0.01) << c.flow;
    bool anyFlag = false;
    for (int row = 0; row < 5; ++row) anyFlag = anyFlag || Flag(x, row);
    EXPECT_TRUE(anyFlag) << c.flow;
  }
  EXPECT_EQ(GetQBalanceRunsWithoutConvergence(), 0);
}

TEST_F(CulvertFlowAtHeadwater, NoFlowBelowTheZeroFlowHeadwater) {
  // Outlet control with the tailwater 1 ft above the invert: the zero-flow depth is 1 ft.
  m_tailwater = 101.0;
  m_culverts = {SyntheticCulvert{50.0, 100.0, 0.0005, {}}};
  for (double above : {-0.5, 0.0, 0.0004}) {
    ECrossing x = Rated({100, 200, 300}, 350.0);
    ClearFlags(x);
    EXPECT_DOUBLE_EQ(Balance(x, 101.0 + above, 1, 3), 0.0) << above;
    EXPECT_TRUE(Flag(x, 0) || Flag(x, 1)) << above;
  }
  // Just above it the culvert flows.
  ECrossing x = Rated({100, 200, 300}, 350.0);
  const double q = Balance(x, 100.0 + Depth(150.0), 0, 3);
  EXPECT_NEAR(Depth(q), Depth(150.0), 0.01);
}

TEST_F(CulvertFlowAtHeadwater, NoNumberFailsWithoutSteppingOrIsMendedAtOnce) {
  const double nan = std::nan("");
  struct Case {
    const char* what;
    double headwater;   // the target; 0: the law's headwater at 250 cfs
    bool nanRatingRow;  // rows 1 and 2 rated at no number
    bool nanCulvert;    // the culvert's own depth is no number at any flow
    bool converges;
  };
  const Case cases[] = {
      {"headwater no number", nan, false, false, false},
      {"headwater infinite", HUGE_VAL, false, false, false},
      {"rating rows no number", 0.0, true, false, true},
      {"culvert no number", 0.0, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    m_culverts = {SyntheticCulvert{50.0, 100.0, 0.0, {}}};
    ECrossing x = Rated({100, 200, 300, 400}, 450.0);
    if (c.nanRatingRow) {
      x.m_output.m_ratingHeadwaters[1][0] = nan;
      x.m_output.m_ratingHeadwaters[2][0] = nan;
    }
    if (c.nanCulvert) m_culverts[0].inletDepth = [nan](double q) { return q > 0.0 ? nan : 0.0; };
    ClearFlags(x);
    ResetQBalanceCounters();
    m_runs[2] = 0;
    const double target =
        c.headwater != 0.0 ? c.headwater : 100.0 + InletDepth(m_culverts[0], 250.0);
    const double q = Balance(x, target, 1, 4);
    if (c.converges) {
      EXPECT_NEAR(q, 250.0, 2.5);
      EXPECT_EQ(GetQBalanceRunsWithoutConvergence(), 0);
    } else {
      EXPECT_EQ(q, 0.0);
      EXPECT_FALSE(Flag(x, 1));
      EXPECT_EQ(GetQBalanceRunsWithoutConvergence(), 1);
      // The zero-flow headwater and the two ends again: no step of the search.
      EXPECT_LE(m_runs[2], 3);
    }
  }
}

// Within a pass that reuses its evaluations, an exact repeat of a flow search runs no culvert
// again; the culvert runs here are the test's own, which only stand in for the engine's.
TEST_F(CulvertFlowAtHeadwater, AnExactRepeatRunsNoCulvertAgainWhileReuseIsOn) {
  m_culverts = {SyntheticCulvert{50.0, 100.0, 0.0, {}}};
  ECrossing x = Rated({100, 200, 300, 400}, 450.0);
  const double target = 100.0 + InletDepth(m_culverts[0], 250.0);
  x.m_reuseHeadwaterEvaluations = true;
  ClearFlags(x);
  const double first = Balance(x, target, 1, 4);
  const int runs = m_runs[2] + m_runs[3];
  ASSERT_GT(runs, 0);
  EXPECT_NEAR(first, 250.0, 2.5);

  ClearFlags(x);
  EXPECT_EQ(Balance(x, target, 1, 4), first);
  EXPECT_EQ(m_runs[2] + m_runs[3], runs);

  // Without reuse every evaluation runs the culvert.
  x.m_reuseHeadwaterEvaluations = false;
  ClearFlags(x);
  EXPECT_EQ(Balance(x, target, 1, 4), first);
  EXPECT_GE(m_runs[2] + m_runs[3], 2 * runs);
}

TEST_F(CulvertFlowAtHeadwater, BelowAFirstRowOfNoFlow) {
  m_culverts = {SyntheticCulvert{50.0, 100.0, 0.0, {}}};
  ECrossing x = Rated({0, 100, 200}, 250.0);
  // The first row stands higher than its flow needs (rated against a tailwater).
  x.m_output.m_ratingHeadwaters[0][0] = 101.0;
  ClearFlags(x);
  EXPECT_DOUBLE_EQ(Balance(x, 100.5, 0, 3), 0.0);
  EXPECT_TRUE(Flag(x, 0));
}

TEST_F(CulvertFlowAtHeadwater, OneFlowBeforeTheOvertoppingRowExtendsByThatFlow) {
  m_culverts = {SyntheticCulvert{50.0, 100.0, 0.0, {}}};
  ECrossing x = MakeCrossing({10, 20}, 120.0);
  crossingFlow::ECrossingFlow& f = x.m_output.m_crossingFlow;
  f.SetMethod(crossingFlow::kRecurrence);
  f.UpdateFlowLists();
  for (int row = 0; row < f.m_recurrenceSeries.GetYSize(); ++row) f.SetFlowAtRow(row, 0.0);
  f.SetFlowAtRow(0, 100.0);
  ASSERT_EQ(f.GetNumFlows(), 2);
  SetUpForPasses(x);
  x.PrepareCulvertsAndRoadway();
  x.m_output.m_ratingFlows[0][0] = 100.0;
  x.m_output.m_ratingHeadwaters[0][0] = 100.0 + Depth(100.0);
  x.m_output.m_ratingFlows[1][0] = 120.0;
  x.m_output.m_ratingHeadwaters[1][0] = 100.0 + Depth(120.0);
  const double q = Balance(x, 100.0 + Depth(700.0), 0, 1);
  EXPECT_NEAR(q, 700.0, 7.0);
}

TEST_F(CulvertFlowAtHeadwater, RunsWithoutConvergenceAreCountedAndReported) {
  // A culvert whose headwater stays at 1 ft whatever it carries: 2 ft is never reached.
  m_culverts = {SyntheticCulvert{50.0, 100.0, 0.0, [](double q) { return q > 0.0 ? 1.0 : 0.0; }}};
  auto failingRun = [this]() {
    ECrossing x = Rated({100, 200, 300}, 350.0);
    ClearFlags(x);
    for (auto& row : x.m_output.m_culvertBalanceConverged) row[0] = true;
    const double q = Balance(x, 102.0, 1, 3);
    // The best trial: a flow of the culvert, whose depth is the 1 ft it always gives.
    EXPECT_GT(q, 0.0);
    bool anyCleared = false;
    for (int row = 0; row < 4; ++row) anyCleared = anyCleared || !Flag(x, row);
    EXPECT_TRUE(anyCleared);
  };
  for (int i = 0; i < 17; ++i) failingRun();
  EXPECT_EQ(GetQBalanceRunsWithoutConvergence(), 17);
  EXPECT_EQ(ECrossing::GetExitedQBalanceWithoutConvergence(), 17);

  ECrossing::SetExitedQBalanceWithoutConvergence(0);
  EXPECT_EQ(ECrossing::GetExitedQBalanceWithoutConvergence(), 0);
  failingRun();
  EXPECT_EQ(GetQBalanceRunsWithoutConvergence(), 18);
  EXPECT_EQ(ECrossing::GetExitedQBalanceWithoutConvergence(), 18);

  // A converging run changes neither count.
  m_culverts = {SyntheticCulvert{50.0, 100.0, 0.0, {}}};
  ECrossing::SetExitedQBalanceWithoutConvergence(0);
  ECrossing x = Rated({100, 200, 300}, 350.0);
  Balance(x, 100.0 + Depth(150.0), 0, 3);
  EXPECT_EQ(ECrossing::GetExitedQBalanceWithoutConvergence(), 0);
  EXPECT_EQ(GetQBalanceRunsWithoutConvergence(), 18);

  ResetQBalanceCounters();
  EXPECT_EQ(GetQBalanceRunsWithoutConvergence(), 0);
  EXPECT_EQ(ECrossing::GetExitedQBalanceWithoutConvergence(), 0);
}

// The rating rows were computed at their own flows' tailwater; the flow being balanced may
// stand on a higher one (a tailwater that floods the road). At the current tailwater the
// depth is max(inlet, TW - invert + f Q^2), so the flow at the target depth D is, by hand,
// sqrt((D - (TW - invert)) / f) wherever outlet control governs. A balance that fails on such a
// row says so; asked to search such rows anew, it meets the hand flow.
TEST_F(CulvertFlowAtHeadwater, RatingRowsOfALowerTailwaterStillBracketTheFlow) {
  struct Case {
    double tailwater;  // ft, the current one
    double target;     // ft, headwater elevation
    int lowerRow;
    double f = 0.0001;
  };
  const Case cases[] = {
      {105.0, 106.0, 1},  // root at 100 cfs, below both rows the rating offers
      {105.0, 106.0, 2},
      {104.0, 107.0, 1},  // root at 173 cfs, below the lower row of 200 cfs
      {107.5, 108.0, 0},  // root at 70.7 cfs, below the first row
      {101.0, 106.0, 1},  // the rating still brackets: root at 223.6 cfs
      // A flatter outlet loss: root at 89 cfs, 0.0238 ft over the tailwater, below every row.
      {104.0, 104.0 + 3e-6 * 89.0 * 89.0, 0, 3e-6},
      {104.0, 104.0 + 3e-6 * 89.0 * 89.0, 2, 3e-6},
  };
  int failedWithoutSearchingAnew = 0;
  for (const bool anew : {false, true}) {
    for (const Case& c : cases) {
      const double f = c.f;
      m_culverts = {SyntheticCulvert{50.0, 100.0, f, {}}};
      m_tailwater = 99.0;  // the rating's tailwater: below the invert
      ECrossing x = Rated({100, 200, 300, 400}, 450.0);
      m_tailwater = c.tailwater;
      x.m_reevaluateStaleRatingRow = anew;
      const double expected = std::sqrt((c.target - c.tailwater) / f);
      ASSERT_GT(c.target - 100.0, InletDepth(m_culverts[0], expected)) << "outlet control governs";
      const int runsBefore = GetQBalanceRunsWithoutConvergence();
      const double q = Balance(x, c.target, c.lowerRow, 3);
      ASSERT_EQ(x.m_lastCulvertBalance.size(), 1u);
      const ECrossing::BalanceEnd end = x.m_lastCulvertBalance[0];
      if (!anew) {
        if (end != ECrossing::BalanceEnd::kConverged) {
          ++failedWithoutSearchingAnew;
          EXPECT_EQ(end, ECrossing::BalanceEnd::kFailedOnStaleRatingRow)
              << c.tailwater << " " << c.target;
        }
        continue;
      }
      EXPECT_EQ(end, ECrossing::BalanceEnd::kConverged) << c.tailwater << " " << c.target;
      EXPECT_NEAR(q, expected, 0.005 * expected) << c.tailwater << " " << c.target;
      EXPECT_NEAR(Depth(q), c.target - 100.0, 0.001) << c.tailwater << " " << c.target;
      EXPECT_EQ(GetQBalanceRunsWithoutConvergence(), runsBefore) << c.tailwater << " " << c.target;
    }
  }
  EXPECT_GT(failedWithoutSearchingAnew, 0) << "the cases reach the stale rows";
}

// A false position step that lands on the root exactly has itself as its next step: the flow
// at 106 ft under a 105 ft tailwater is by hand sqrt(1 / 0.0001) = 100 cfs, the first rating
// row's flow, where the search's line through the rows' ends meets the target. That trial
// meets it; going on, the search reopened its bracket and ended as failed on a stale row.
TEST_F(CulvertFlowAtHeadwater, ATrialOnTheRootMeetsItWhenTheNextStepIsTheSame) {
  for (const int lowerRow : {0, 1, 2}) {
    m_culverts = {SyntheticCulvert{50.0, 100.0, 0.0001, {}}};
    m_tailwater = 99.0;
    ECrossing x = Rated({100, 200, 300, 400}, 450.0);
    m_tailwater = 105.0;
    x.m_reevaluateStaleRatingRow = false;
    const int runsBefore = GetQBalanceRunsWithoutConvergence();
    const double q = Balance(x, 106.0, lowerRow, 3);
    ASSERT_EQ(x.m_lastCulvertBalance.size(), 1u);
    EXPECT_EQ(x.m_lastCulvertBalance[0], ECrossing::BalanceEnd::kConverged) << lowerRow;
    EXPECT_NEAR(q, 100.0, 0.05) << lowerRow;
    EXPECT_EQ(GetQBalanceRunsWithoutConvergence(), runsBefore) << lowerRow;
  }
}

// A drowned full barrel whose rating is nearly flat (a short, wide barrel: 0.03 ft of loss at
// 1,500 cfs) under a tailwater that rose with the crossing's flow: every rating row below the
// current one was rated at its own lower tailwater and lies far below what its flow needs now,
// so the search, moving its bracket down those rows, can close onto one row's flow with that
// row's old headwater on one side and its headwater now on the other. That is no step of the
// rating at this tailwater: the flow meets the target by hand at sqrt((D - (TW - invert)) / f),
// below the row. Rows, tailwaters and the loss factor are those of an elliptical barrel of a
// generated crossing (four 19.3 x 12.75 ft ellipses, 8.4 ft long, its outlet drowned 12 ft).
TEST_F(CulvertFlowAtHeadwater, ARatingRowOfALowerTailwaterIsNoStepOfTheRating) {
  const std::vector<double> flows = {1119.8, 2990.5, 4974.8, 6105.7,
                                     6550.6, 6842.7, 6909.6, 7058.8};
  // ft over the invert, each row's own; the last is the current one.
  const std::vector<double> tailwaters = {-1.0, 7.58, 16.20, 21.04, 22.93, 24.18, 24.46, 25.09};
  const double f = 0.030 / (1500.0 * 1500.0);
  const double invert = 100.0;
  for (const double handFlow : {1350.0, 1500.0, 1650.0}) {
    for (const bool anew : {false, true}) {
      SCOPED_TRACE(std::to_string(handFlow) + (anew ? ", searched anew" : ""));
      m_culverts = {SyntheticCulvert{151.0, invert, f, {}}};
      ECrossing x = Rated(flows, 7095.0);
      for (size_t j = 0; j < flows.size(); ++j) {
        m_tailwater = invert + tailwaters[j];
        x.m_output.m_ratingHeadwaters[j][0] = invert + Depth(flows[j]);
      }
      const int row = static_cast<int>(flows.size()) - 1;
      const double target = invert + tailwaters.back() + f * handFlow * handFlow;
      x.m_reevaluateStaleRatingRow = anew;
      const double q = Balance(x, target, 0, row);
      const ECrossing::BalanceEnd end = x.m_lastCulvertBalance.at(0);
      if (!anew && end == ECrossing::BalanceEnd::kFailedOnStaleRatingRow) continue;
      EXPECT_EQ(end, ECrossing::BalanceEnd::kConverged);
      // The search's headwater stop, 0.001 ft, is 25 cfs on this rating.
      EXPECT_NEAR(q, handFlow, 30.0);
      EXPECT_NEAR(Depth(q), target - invert, 0.001);
    }
  }
}

TEST_F(CulvertFlowAtHeadwater, IterationLimitIsTheSetting) {
  // With too few iterations to converge, a run that would converge is counted.
  m_culverts = {SyntheticCulvert{50.0, 100.0, 0.0, {}}};
  g_maxIteration = 2;
  ECrossing x = Rated({100, 200, 300}, 350.0);
  Balance(x, 100.0 + Depth(150.0), 0, 3);
  EXPECT_EQ(GetQBalanceRunsWithoutConvergence(), 1);
}

}  // namespace

}  // namespace qbalance_test_file
