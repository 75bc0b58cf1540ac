// Seed 12004532 (U.S., full-flow option, USU exit loss), culvert 0: four 3.2285 ft corrugated
// aluminium pipes (n 0.024 for the barrel and its bed, side-tapered inlet), single broken-back:
// 58.71 ft at 0.02406 from the inlet (99.2179 ft) to the break, then a concrete runout (n 0.012)
// of 37.12 ft at 0.00434 to the outlet (97.6441 ft), under a rated channel (100.2409 ft, 1.205
// ft/s at the host link's 575.02 cfs). The runout's copy takes the concrete n but keeps the
// upper barrel's bed n, and a circular section has no bed share of its perimeter: the profiles
// blended the two n by whatever share the last look-up or the copied record left, so the same
// culvert at the same flow and tailwater gave two headwaters, by the crossing record it ran in.
// In the record analysed at its own discharges (62 to 489 cfs) the host link's search at the
// landing headwater (103.575 ft) found 263.4 cfs where the analysis's row carries 291.3 cfs:
// 290 cfs stood at 104.282 ft there (the runout full 17.3 ft below its break at 3.63 ft, the
// upper segment full over 50.5 ft), 103.554 ft (M1t) in every other record.
// By hand at 290 cfs (72.5 cfs a barrel): critical depth 2.699 ft at the free outlet (the
// tailwater 2.597 ft over its invert); the M2 march up the runout with n 0.012 (full-barrel
// friction 0.0068 over a bed of 0.0043) reaches 2.98 ft at the break, under the crown, so the
// runout runs free; only with the bed's 0.024 (full-barrel friction 0.0272) would it meet the
// crown 11 ft above the outlet. The record analysed at its own discharges and the culvert alone
// then give one headwater, and the link's flow balances.
#include <gtest/gtest.h>

#include <vector>

#include "engine/crossing/analyze_crossing.h"
#include "engine/crossing/culvert_run_request.h"
#include "engine/crossing/flow_balance.h"
#include "found_crossings.h"

namespace broken_back_runout_bed_n_found_test_file {

using namespace invariants;

constexpr const char* kFile = "inverse-seed12004532.qv7";

// The culvert's headwater depth (ft over its inlet invert) at a flow on the link's tailwater,
// as the flow search runs it on the crossing record as it stands.
double HeadwaterDepth(ECrossing& x, int culvert, double flow) {
  CulvertRunRequest run;
  run.culvert = culvert;
  run.flowIndex = x.m_output.m_crossingFlow.GetNumFlows() - 1;
  x.m_output.m_TWELEV[static_cast<size_t>(run.flowIndex)] = 100.2409;
  run.tailwaterFlow = 575.022;
  run.tailwaterAtFlow = true;
  bool inletGoverns = false;
  return x.ComputeCulvertHeadwaterAtFlow(run, flow, inletGoverns);
}

TEST(BrokenBackRunoutBedNFoundTest, OneCulvertGivesOneHeadwaterWhicheverRecordItRunsIn) {
  ResetProgramState();
  CheckedCrossing c;
  ASSERT_TRUE(OpenFoundCrossing(kFile, c));
  ApplyOptions(c.generated.options);
  ECrossing record = c.generated.crossing;
  ASSERT_TRUE(AnalyzeCrossing(record, false));
  ECrossing alone = CulvertAloneUnderStillTailwater(c, 0, 100.2409, {5.0, 290.0});
  alone.m_tailwaterChannel = c.generated.crossing.m_tailwaterChannel;
  ASSERT_TRUE(AnalyzeCrossing(alone, false));
  for (double q = 260.0; q <= 300.0; q += 2.5) {
    SCOPED_TRACE(q);
    const double a = HeadwaterDepth(record, 0, q), b = HeadwaterDepth(alone, 0, q);
    EXPECT_NEAR(a, b, 0.001);
  }
  ResetProgramState();
}

TEST(BrokenBackRunoutBedNFoundTest, TheLinksFlowBalances) {
  ResetProgramState();
  CheckedCrossing c;
  ASSERT_TRUE(OpenFoundCrossing(kFile, c));
  for (const Violation& v : CheckInverse(c)) ADD_FAILURE() << v.kind << ": " << v.observed;
  ResetProgramState();
}

}  // namespace broken_back_runout_bed_n_found_test_file
