// The overtopping discharge of culverts whose outlet-control depth stands on the tailwater of
// the crossing flow: the flow Q at which the culverts carry Q with the headwater at the crest.
// Expected values solve that condition by hand for the fixture's own laws.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "balance_fixtures.h"

namespace overtopping_discharge_test_file {

namespace {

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
  static double Tailwater(double b, double q) { return 99.0 + b * q; }

  void Install(double b) {
    m_culverts.assign(kCulverts, SyntheticCulvert{kK, kInvert, kF, {}});
    SetCulvertRunHook([b](ECrossing& x, int mode, int c, bool, bool, bool) {
      EQV7Output& out = x.m_output;
      const EQV7CulvertCalcs& culvert = x.m_culverts[static_cast<size_t>(c)];
      const double q = culvert.m_culvertFlow;
      if (mode == 1) {
        const int n = out.m_crossingFlow.GetNumFlows();
        for (int j = 0; j < n && static_cast<size_t>(j) < out.m_TWELEV.size(); ++j)
          out.m_TWELEV[static_cast<size_t>(j)] =
              Tailwater(b, out.m_crossingFlow.GetFlowFromIndex(j));
        out.m_inletInvertElev[static_cast<size_t>(c)] = kInvert;
        out.m_outletInvertElev[static_cast<size_t>(c)] = kInvert - 1.0;
      } else if (mode == 2) {
        out.m_currentInletControlDepth = q > 0.0 ? std::pow(q / kK, 2.0 / 3.0) : 0.0;
      } else if (mode == 3) {
        out.m_currentCriticalDepth = 0.0;
        const double tw = Tailwater(b, std::max(culvert.m_flowOverride, q));
        out.m_currentOutletControlDepth = std::max(0.0, tw - kInvert) + kF * q * q;
      }
    });
  }

  static double ByHand(double b) {
    const double a = kF / (kCulverts * kCulverts);
    const double c = -(kCrest - 99.0);
    return (-b + std::sqrt(b * b - 4.0 * a * c)) / (2.0 * a);
  }
};

// A gentle tailwater (the repeated substitution converges) and a steep one, where a flow
// slightly above the root floods the culverts and the substitution jumps around the root.
// Either way the discharge meets the crest within the search's 0.01 cfs (0.02 allows for the
// gap between the last trial and the root), the culverts' shares make it, and it lies between
// the flow rows whose headwaters stand below and above the crest.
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
    EXPECT_NEAR(x.m_overtoppingDischarge, expected, 0.02) << c.b;
    double shares = 0.0;
    for (int k = 0; k < kCulverts; ++k) {
      const double q = x.m_output.m_QOVERTOP[static_cast<size_t>(k)];
      EXPECT_NEAR(q, expected / kCulverts, 0.02) << c.b << " culvert " << k;
      shares += q;
    }
    EXPECT_NEAR(shares, x.m_overtoppingDischarge, 1e-9) << c.b;
    for (size_t f = 0; f + 1 < c.flows.size(); ++f) {
      const double hw = x.m_output.m_headwaterElev[f];
      if (c.flows[f] < expected) EXPECT_LT(hw, kCrest) << c.b << " flow " << c.flows[f];
      if (c.flows[f] > expected) EXPECT_GT(hw, kCrest) << c.b << " flow " << c.flows[f];
    }
  }
}

}  // namespace

}  // namespace overtopping_discharge_test_file
