/*
 * Builds one crossing in a CaseData, with listed flows, a tailwater rating curve, a constant
 * roadway and one culvert, then analyzes it and compares the culvert with the expected values.
 * Append follows FillCulvert, and a failed analysis returns before the comparison.
 */
#include "verification/crossing/table2b.h"

#include "verification/crossing/case_helpers.h"

namespace crossingCases {

void RunTable2B(const Table2B& k, const Table2BExpected& e, int line) {
  CaseData d(k.name);
  SetUserDefinedFlows(d.out(), EmptyNames(k.flows.size()), k.flows);
  SetRatingCurveTailwater(d.channel(), -0.6, d.out(), {0, 0.5, 4.0, 8.0, 20.0},
                          {-0.6, -0.55, -0.45, -0.3, 0.0}, {0, 1.0, 1.5, 1.75, 2.0});
  SetConstantRoadway(d.road(), 110, 20.0, 1, 10);
  SetInvertSiteData(d.site(), 0, 0.0, 20, -0.6, 1);
  FillCulvert(d.culvert, k.name, 1, k.diameter, k.diameter, 0.012, 1, 0, k.inlet, 0.035,
              k.embedmentInches);
  d.Append();
  if (!ValidateAndAnalyze(d.crossing, line)) return;
  CheckCulvert(line, d.out(), 0, e.c);
}

}  // namespace crossingCases
