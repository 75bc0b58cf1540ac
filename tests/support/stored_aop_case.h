// The stored stream-simulation crossing with its reach and its low-flow record for the AOP
// suites and the benchmark: the shape database of this build, the default analysis
// options, the records pointing at the crossing. Header-only, like the other AOP helpers
// here.
#pragma once

#include "aop_data/low_flow_data.h"
#include "aop_data/reach_data.h"
#include "crossing_fixtures.h"
#include "engine/crossing/crossing.h"
#include "foundation/settings/analysis_options.h"
#include "verification/crossing/aop_stored_crossing.h"

namespace qv7test {

struct StoredAopCase {
  StoredAopCase() : crossing(false) {
    EnsureShapeDatabase();
    ResetAnalysisOptions();
    crossingCases::BuildAopStoredCrossing(crossing);
    reach = crossingCases::BuildAopStoredReachData(crossing);
    lowFlow = crossingCases::BuildAopStoredLowFlowData(crossing);
  }
  StoredAopCase(const StoredAopCase&) = delete;
  StoredAopCase& operator=(const StoredAopCase&) = delete;
  EQV7CulvertCalcs& culvert() { return crossing.m_culverts[0]; }

  ECrossing crossing;
  AOP::ReachData reach;
  AOP::LowFlowData lowFlow;  // the first threshold set
};

}  // namespace qv7test
