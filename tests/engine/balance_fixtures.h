#pragma once
// Crossings whose culverts have hydraulics of the test's own, installed through the
// culvert-run seam: inlet-control depth (Q / K)^(2/3) above the inlet invert and, when
// an outlet factor is given, an outlet-control depth of the tailwater above the invert
// plus factor * Q^2.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "crossing_fixtures.h"
#include "engine/crossing/crossing.h"
#include "engine/crossing/flow_balance.h"
#include "foundation/settings/computation_settings.h"

namespace balance_test {

struct SyntheticCulvert {
  double k = 50.0;  // Q = k h^1.5 under inlet control
  double invert = 100.0;
  double outletFactor = 0.0;  // 0: no outlet-control depth
  // Replaces the inlet-control depth when set.
  std::function<double(double)> inletDepth;
};

inline double InletDepth(const SyntheticCulvert& c, double q) {
  if (c.inletDepth) return c.inletDepth(q);
  return q > 0.0 ? std::pow(q / c.k, 2.0 / 3.0) : 0.0;
}

// Flow of a synthetic culvert under inlet control at a depth above its invert.
inline double InletFlow(const SyntheticCulvert& c, double depth) {
  return depth > 0.0 ? c.k * std::pow(depth, 1.5) : 0.0;
}

// The set-up run of a hook whose tailwater rises with the crossing's flow: each flow's
// tailwater and the culvert's inverts (outlet 1 ft below the inlet).
template <class TailwaterOfFlow>
void SetUpRisingTailwater(EQV7Output& out, int c, double invert, TailwaterOfFlow tailwater) {
  const int n = out.m_crossingFlow.GetNumFlows();
  for (int j = 0; j < n && static_cast<size_t>(j) < out.m_TWELEV.size(); ++j)
    out.m_TWELEV[static_cast<size_t>(j)] = tailwater(out.m_crossingFlow.GetFlowFromIndex(j));
  out.m_inletInvertElev[static_cast<size_t>(c)] = invert;
  out.m_outletInvertElev[static_cast<size_t>(c)] = invert - 1.0;
}

// Paved weir free-flow coefficient by head (H / L < 0.15), the printed table.
inline double PavedKf(double head) {
  const double xs[] = {0, 0.15, 0.35, 0.45, 0.65, 1.0, 2.0, 3.0, 4.0};
  const double ys[] = {2.88, 2.95, 3.0, 3.02, 3.03, 3.031, 3.034, 3.037, 3.04};
  if (head >= 4.0) return 3.04;
  int j = 1;
  while (j < 8 && head >= xs[j]) ++j;
  return ys[j - 1] + (head - xs[j - 1]) / (xs[j] - xs[j - 1]) * (ys[j] - ys[j - 1]);
}

class SyntheticBalanceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetComputationSettings();
    ResetQBalanceCounters();
    SetCulvertRunHook([this](ECrossing& x, const CulvertRunRequest& run) { return Run(x, run); });
  }
  void TearDown() override {
    SetCulvertRunHook(nullptr);
    ResetComputationSettings();
    ResetQBalanceCounters();
  }

  CulvertRunAnswer Run(ECrossing& x, const CulvertRunRequest& run) {
    const int c = run.culvert;
    const SyntheticCulvert& s = m_culverts[static_cast<size_t>(c)];
    EQV7Output& out = x.m_output;
    const double q = run.flow;
    ++m_runs[run.mode];
    CulvertRunAnswer answer;
    if (run.mode == 1) {
      std::fill(out.m_TWELEV.begin(), out.m_TWELEV.end(), m_tailwater);
      out.m_inletInvertElev[static_cast<size_t>(c)] = s.invert;
      out.m_outletInvertElev[static_cast<size_t>(c)] = s.invert - 1.0;
    } else if (run.mode == 2) {
      answer.inletControlDepth = InletDepth(s, q);
    } else if (run.mode == 3) {
      answer.outletControlDepth =
          s.outletFactor > 0.0 ? std::max(0.0, m_tailwater - s.invert) + s.outletFactor * q * q
                               : 0.0;
    }
    return answer;
  }

  // A crossing with the synthetic culverts, user flows and a constant paved roadway.
  ECrossing MakeCrossing(const std::vector<double>& flows, double crest, double length = 50.0) {
    ECrossing x(false);
    for (size_t i = 0; i < m_culverts.size(); ++i) {
      x.m_culverts.emplace_back();
      x.m_culverts.back().m_rise = 3.0;
    }
    qv7test::SetUserFlows(x, flows);
    qv7test::SetPavedRoadway(x.m_roadway, crest, length);
    x.m_tailwaterChannel.m_invertElevation = m_tailwater - 1.0;
    return x;
  }

  // Steps 2 to 4 of the crossing computation, without the passes.
  static void SetUpForPasses(ECrossing& x) {
    x.m_output.m_crossingFlow.UpdateFlowLists();
    const int n = x.m_output.m_crossingFlow.GetNumFlows();
    for (size_t i = 0; i < x.m_culverts.size(); ++i) {
      x.m_culverts[i].m_setUpDone = false;
      x.m_culverts[i].SetUpForAllFlows(x.m_output, x.m_tailwaterChannel, static_cast<int>(i));
    }
    const size_t entries = static_cast<size_t>(n + 1);
    x.m_balanceConverged.assign(entries, false);
    x.m_balanceIterations.assign(entries, 0);
    x.m_flowError.assign(entries, 0.0);
    x.m_headwaterError.assign(entries, 0.0);
    x.m_bracketRow.assign(std::max(entries, x.m_culverts.size() + 1), 0);
  }

  std::vector<SyntheticCulvert> m_culverts;
  double m_tailwater = 99.0;
  int m_runs[5] = {0, 0, 0, 0, 0};
};

}  // namespace balance_test
