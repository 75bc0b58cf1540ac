// A crossing whose results are written by hand, as the computation would leave them.
#pragma once

#include <string>
#include <vector>

#include "engine/crossing/crossing.h"
#include "foundation/settings/analysis_options.h"

namespace reporttest {

// n user-entered discharges (plus the overtopping row) and the given culverts, every
// result vector sized for the flows, every row balanced.
inline ECrossing MakeCrossing(const std::vector<double>& flows, int culverts,
                              const std::vector<std::string>& names = {}) {
  ECrossing x(false);
  x.m_name = "Main St";
  for (int c = 0; c < culverts; ++c) {
    EQV7CulvertCalcs culvert;
    culvert.m_name = "Culvert " + std::to_string(c + 1);
    culvert.m_culvertIndex = c;
    x.m_culverts.push_back(culvert);
  }
  auto& cf = x.m_output.m_crossingFlow;
  cf.SetMethod(crossingFlow::kUserDefined);
  cf.SetNumFlows(static_cast<int>(flows.size()));
  for (size_t i = 0; i < flows.size(); ++i) {
    cf.SetFlowAtRow(static_cast<int>(i), flows[i]);
    cf.SetFlowNameAtRow(static_cast<int>(i), i < names.size() ? names[i] : "");
  }
  const int n = cf.GetNumFlows();
  x.m_output.SizeForFlows(n);
  x.m_balanceIterations.assign(n, 0);
  // Every row balanced, as a computation that met each total leaves it.
  x.m_balanceConverged.assign(static_cast<size_t>(n) + 1, true);
  x.m_computed = true;
  return x;
}

}  // namespace reporttest
