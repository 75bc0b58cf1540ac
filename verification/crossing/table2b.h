// The embedded-pipe "Table 2B" series: one pipe of about 1.5 ft under one rating curve,
// run for a user list of flows and three embedment depths.
#pragma once

#include <string>
#include <vector>

#include "verification/crossing/case_framework.h"

namespace crossingCases {

struct Table2B {
  const char* name;  // crossing and culvert
  std::vector<double> flows;
  double diameter;
  double embedmentInches;
  int inlet;
};

struct Table2BExpected {
  explicit Table2BExpected(const Table2B& k) : c(k.flows.size()) { c.q = k.flows; }
  // Headwater and culvert flow at the largest flow only.
  void LastOnly(double headwater, double culvertFlow) {
    c.hw.back() = headwater;
    c.qc.back() = culvertFlow;
  }
  CulvertExpected c;
};

void RunTable2B(const Table2B& k, const Table2BExpected& e, int line);

}  // namespace crossingCases
