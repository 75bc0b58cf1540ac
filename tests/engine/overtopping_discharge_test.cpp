// The overtopping discharge of culverts whose outlet-control depth stands on the tailwater of
// the crossing flow: the flow Q at which the culverts carry Q with the headwater at the crest.
// Expected values solve that condition by hand for the fixture's own laws.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "balance_fixtures.h"
#include "engine/tailwater/tailwater.h"

namespace overtopping_discharge_test_file {

namespace {

using balance_test::SetUpRisingTailwater;
using balance_test::SyntheticBalanceTest;
using balance_test::SyntheticCulvert;

constexpr double kInvert = 100.0;  // ft, both culverts
constexpr double kCrest = 104.0;   // ft
constexpr double kK = 50.0;        // inlet law Q = k h^1.5
constexpr double kF = 0.0001;      // outlet-control loss factor, ft/cfs^2
constexpr int kCulverts = 2;

// Two equal culverts whose outlet-control depth is TW(Q) - invert + f q^2, with the
// tailwater TW(Q) = 99 + b Q ft of the crossing flow Q. At the crest each carries q = Q / 2
// under outlet control, so Q solves f Q^2 / 4 + b Q - (crest - 99) = 0.
class OvertoppingOnRisingTailwater : public SyntheticBalanceTest {
 protected:
  // Above a channel's capacity (cfs) the tailwater stays at the channel invert, 98 ft.
  static double Tailwater(double b, double q, double capacity) {
    return q < capacity ? 99.0 + b * q : 98.0;
  }

  void Install(double b, double capacity = 1e30) {
    Install(kCulverts, [b, capacity](double flow) { return Tailwater(b, flow, capacity); });
  }

  // n equal culverts whose outlet-control depth stands on the tailwater of the crossing flow
  // (or of the culvert's own flow where it is larger).
  void Install(int n, std::function<double(double)> tailwater) {
    m_culverts.assign(static_cast<size_t>(n), SyntheticCulvert{kK, kInvert, kF, {}});
    SetCulvertRunHook([tailwater](ECrossing& x, const CulvertRunRequest& run) {
      const double q = run.flow;
      CulvertRunAnswer answer;
      if (run.mode == 1) {
        SetUpRisingTailwater(x.m_output, run.culvert, kInvert, tailwater);
      } else if (run.mode == 2) {
        answer.inletControlDepth = q > 0.0 ? std::pow(q / kK, 2.0 / 3.0) : 0.0;
      } else if (run.mode == 3) {
        const double tw = tailwater(std::max(run.tailwaterFlow, q));
        answer.outletControlDepth = std::max(0.0, tw - kInvert) + kF * q * q;
      }
      return answer;
    });
  }

  // The search ends within 0.01 cfs of its trial flow, each culvert's flow meeting the crest
  // within the balance's 0.001 ft. The crest depth moves by b + f Q / 2 ft a cfs of the total
  // (both culverts sharing it) and by 2 f q a cfs of one culvert's flow q.
  static double TotalTolerance(double b, double total) {
    return 0.01 + 0.001 / (b + kF * total / kCulverts);
  }
  static double ShareTolerance(double b, double total) {
    return 0.001 / (2.0 * kF * total / kCulverts) + TotalTolerance(b, total) / kCulverts;
  }

  // The culverts' shares of the overtopping discharge, each `share` within `tolerance`, make
  // it; the rows below the hand value `at` stand under the crest, the rows above it over it.
  static void ExpectSharesAndRows(const ECrossing& x, const std::vector<double>& flows, double at,
                                  int n, double share, double tolerance, const std::string& trace) {
    double shares = 0.0;
    for (int k = 0; k < n; ++k) {
      const double q = x.m_output.m_QOVERTOP[static_cast<size_t>(k)];
      EXPECT_NEAR(q, share, tolerance) << trace << " culvert " << k;
      shares += q;
    }
    EXPECT_NEAR(shares, x.m_overtoppingDischarge, 1e-9) << trace;
    for (size_t f = 0; f + 1 < flows.size(); ++f) {
      const double hw = x.m_output.m_headwaterElev[f];
      if (flows[f] < at) {
        EXPECT_LT(hw, kCrest) << trace << " flow " << flows[f];
      }
      if (flows[f] > at) {
        EXPECT_GT(hw, kCrest) << trace << " flow " << flows[f];
      }
    }
  }

  static double ByHand(double b) {
    const double a = kF / (kCulverts * kCulverts);
    const double c = -(kCrest - 99.0);
    return (-b + std::sqrt(b * b - 4.0 * a * c)) / (2.0 * a);
  }
};

// A gentle tailwater (the repeated substitution converges) and a steep one, where a flow
// slightly above the root floods the culverts and the substitution jumps around the root.
// Either way the discharge meets the crest within the search's tolerances, the culverts' shares
// make it, and it lies between the flow rows whose headwaters stand below and above the crest.
TEST_F(OvertoppingOnRisingTailwater, IsTheFlowTheCulvertsCarryAtTheCrest) {
  struct Case {
    double b;                   // ft/cfs
    std::vector<double> flows;  // cfs
  };
  const Case cases[] = {
      {0.005, {100, 300, 400, 500}},  // root 358.26 cfs; |dQ/dQ| 0.28 at the root
      {0.05, {40, 80, 120}},          // root 95.45 cfs; |dQ/dQ| 10.5 at the root
  };
  for (const Case& c : cases) {
    Install(c.b);
    ECrossing x = MakeCrossing(c.flows, kCrest);
    x.ComputeCrossing();
    ASSERT_TRUE(x.m_computed) << c.b;
    const double expected = ByHand(c.b);
    EXPECT_NEAR(x.m_overtoppingDischarge, expected, TotalTolerance(c.b, expected)) << c.b;
    ExpectSharesAndRows(x, c.flows, expected, kCulverts, expected / kCulverts,
                        ShareTolerance(c.b, expected), "b " + std::to_string(c.b));
  }
}

// An irregular tailwater channel full to its lower end at 108 ft (A = 150 ft2,
// P = 5 + 2 sqrt(200) ft, n 0.03, S 0.000152) carries about 250 cfs; above that no tailwater is
// found and it stays at the channel's invert (98 ft), where the culverts run free. With
// TW(Q) = 99 + 0.02 Q below the capacity the culverts meet the crest at Q = 200 cfs
// (f Q^2 / 4 + 0.02 Q = 5); running free they would carry 400 cfs (f q^2 = 4, q = 200 each),
// a root beyond the channel, where the repeated substitution from no flow settles. The
// discharge is the one the channel carries.
TEST_F(OvertoppingOnRisingTailwater, StaysWithinTheIrregularChannelsCapacity) {
  const double slope = 0.000152;
  const double area = 150.0, perimeter = 5.0 + 2.0 * std::sqrt(200.0);
  const double capacity = 1.486 / 0.03 * area * std::pow(area / perimeter, 2.0 / 3.0) *
                          std::sqrt(slope);  // cfs, Manning
  ASSERT_GT(capacity, 249.0);
  ASSERT_LT(capacity, 251.0);
  Install(0.02, capacity);
  ECrossing x = MakeCrossing({100, 150, 230}, kCrest);
  TailwaterChannelData& channel = x.m_tailwaterChannel;
  channel.m_channelType = kTailwaterIrregular;
  channel.m_crossSection.SetNumPoints(4);
  channel.m_crossSection.m_numPoints = 4;
  channel.m_crossSection.m_stations = {0, 10, 15, 25};
  channel.m_crossSection.m_elevations = {108, 98, 98, 108};
  channel.m_crossSection.m_manningsN = {0.03, 0.03, 0.03, 0.03};
  channel.m_crossSection.m_channelSlope = slope;
  channel.m_channelSlope = slope;
  channel.UpdateIrregularInvert();
  x.ComputeCrossing();
  ASSERT_TRUE(x.m_computed);
  EXPECT_NEAR(x.m_overtoppingDischarge, 200.0, TotalTolerance(0.02, 200.0));
  for (int k = 0; k < kCulverts; ++k)
    EXPECT_NEAR(x.m_output.m_QOVERTOP[static_cast<size_t>(k)], 100.0, ShareTolerance(0.02, 200.0))
        << "culvert " << k;
  EXPECT_LT(x.m_output.m_headwaterElev[1], kCrest);
}

// A tailwater that jumps up by D ft where the crossing flow passes Qj: just below Qj each of n
// culverts carries q- = sqrt((crest - 99 - b Qj) / f) at the crest, just above it
// q+ = sqrt((crest - 99 - b Qj - D) / f). With n q- > Qj > n q+ the culverts' total jumps
// across the flow at Qj and never meets it: below Qj the headwater stands under the crest,
// above it over the crest, so the headwater reaches the crest at Qj and nowhere else.
// Each culvert's share there lies between q+ and q-; equal culverts carry Qj / n each.
TEST_F(OvertoppingOnRisingTailwater, IsTheFlowWhereTheCulvertsTotalJumpsAcrossIt) {
  struct Case {
    int culverts;
    double jumpAt;  // cfs
    double jumpBy;  // ft
    std::vector<double> flows;
  };
  const Case cases[] = {
      // b 0.005: q- 187.08 cfs, q+ 70.71 cfs at Qj 300 cfs, D 3 ft
      {2, 300.0, 3.0, {100, 250, 400}},       // 374.2 > 300 > 141.4
      {3, 300.0, 3.0, {100, 200, 350, 500}},  // 561.2 > 300 > 212.1
      {5, 600.0, 1.0, {200, 500, 700}},       // q- 141.42, q+ 100: 707.1 > 600 > 500
  };
  const double b = 0.005;
  for (const Case& c : cases) {
    const double jumpAt = c.jumpAt, jumpBy = c.jumpBy;
    Install(c.culverts,
            [b, jumpAt, jumpBy](double q) { return 99.0 + b * q + (q > jumpAt ? jumpBy : 0.0); });
    const double below = c.culverts * std::sqrt((kCrest - 99.0 - b * jumpAt) / kF);
    const double above = c.culverts * std::sqrt((kCrest - 99.0 - b * jumpAt - jumpBy) / kF);
    ASSERT_GT(below, jumpAt) << c.culverts;
    ASSERT_LT(above, jumpAt) << c.culverts;
    ECrossing x = MakeCrossing(c.flows, kCrest);
    x.ComputeCrossing();
    ASSERT_TRUE(x.m_computed) << c.culverts;
    EXPECT_NEAR(x.m_overtoppingDischarge, jumpAt, 0.01) << c.culverts;
    // Equal culverts share it equally.
    ExpectSharesAndRows(x, c.flows, jumpAt, c.culverts, jumpAt / c.culverts, 0.01,
                        std::to_string(c.culverts) + " culverts");
  }
}

}  // namespace

}  // namespace overtopping_discharge_test_file
