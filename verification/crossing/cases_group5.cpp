// Pipe arches from standard sizes, a shape-11 box, user shapes, every tailwater kind,
// irregular roadways, several barrels, the three discharge methods, the USU exit loss,
// the overtopping point, and the other half of the "Table 2B" series.
#include "verification/crossing/case_helpers.h"
#include "verification/crossing/case_lists.h"
#include "verification/crossing/table2b.h"

namespace crossingCases {
namespace {

// Entry i is first + i * step, so the last one lies ten steps up: Steps(790, 216) ends at 2950,
// the maximum flow of VB12X6.
Exp Steps(double first, double step) {
  Exp e(11);
  for (size_t i = 0; i < 11; ++i) e[i] = first + step * static_cast<double>(i);
  return e;
}

// Builds the expected table for a run in which the culvert passes every flow, by copying the flows
// into qc. The headwater list replaces the whole column, so it needs one entry per flow. Normal
// depth is set to the plateau from row plateauFrom to the end; earlier rows keep what the
// Table2BExpected constructor gave them. For Table 2B-5, row 8 is the flow 6.18, and 0.91 fills
// rows 8 to 12.
Table2BExpected AllFlowsThrough(const Table2B& k, const Exp& headwater, size_t plateauFrom,
                                double plateau) {
  Table2BExpected e(k);
  e.c.qc = k.flows;
  e.c.hw = headwater;
  for (size_t i = plateauFrom; i < k.flows.size(); ++i) e.c.yn[i] = plateau;
  return e;
}

}  // namespace

void CaseTable2B5() {
  Table2B k{"Table 2B-5",
            {0.58, 1.01, 1.48, 1.9, 2.32, 2.74, 4.37, 5.3, 6.18, 6.96, 7.64, 8.23, 8.74},
            1.518,
            7.284,
            0};
  RunTable2B(k,
             AllFlowsThrough(k,
                             {0.32, 0.47, 0.62, 0.7274, 0.8364, 0.95, 1.53, 2.01, 2.54, 3.0547,
                              3.5326, 3.9796, 4.4036},
                             8, 0.91),
             __LINE__);
}

void CaseTable2B9() {
  Table2B k{"Table 2B-9",
            {0.4, 0.64, 0.89, 1.21, 1.5, 1.76, 2.58, 3.18, 3.55, 4.42, 4.52, 5.12, 5.71, 6.39},
            1.506,
            9.108,
            0};
  RunTable2B(
      k,
      AllFlowsThrough(
          k, {0.26, 0.36, 0.45, 0.5529, 0.6437, 0.73, 0.96, 1.22, 1.43, 2.0, 2.08, 2.56, 3.1, 3.78},
          9, 0.75),
      __LINE__);
}

void CaseTable2B3() {
  Table2B k{"Table 2B-3",
            {0.51, 1.01, 1.53, 2.16, 2.82, 3.47, 4.23, 4.97, 5.99, 6.99, 7.99, 9.06, 10.01},
            1.518,
            3.642,
            2};
  RunTable2B(k,
             AllFlowsThrough(
                 k, {0.29, 0.45, 0.59, 0.73, 0.87, 0.99, 1.13, 1.26, 1.46, 1.7, 1.97, 2.3, 2.6348},
                 11, 1.21),
             __LINE__);
}

void CaseTable2B7() {
  Table2B k{"Table 2B-7", {0.64, 0.88, 1.14, 1.83, 2.56, 4.99, 6.76, 8.01, 8.87}, 1.518, 7.284, 2};
  RunTable2B(
      k, AllFlowsThrough(k, {0.31, 0.39, 0.46, 0.64, 0.8, 1.51, 2.2568, 2.9335, 3.5229}, 6, 0.91),
      __LINE__);
}

void CaseTable2B11() {
  Table2B k{"Table 2B-11",
            {0.42, 0.77, 1.11, 1.57, 2.0, 2.62, 3.11, 3.66, 4.57, 5.46, 6.34, 7.47},
            1.518,
            9.108,
            2};
  Table2BExpected e = AllFlowsThrough(k,
                                      {0.2366, 0.3587, 0.458, 0.5839, 0.6995, 0.8504, 0.9772,
                                       1.1694, 1.5575, 2.1857, 2.915, 4.0081},
                                      9, 0.76);
  // Replaces the 3.11 copied from the flow list with 3.1. It must follow AllFlowsThrough, which
  // fills the whole qc column.
  e.c.qc[6] = 3.1;
  RunTable2B(k, e, __LINE__);
}

void CaseOvertopping() {
  CaseData d("Overtopping");
  SetMinDesignMaxFlows(d.out(), 0, 5.6, 7.2);
  SetRectangularTailwater(d.channel(), 10, 0.001, 0.012, 1415.0);
  SetConstantRoadway(d.road(), 500, 1425.21, 1, 40);
  SetInvertSiteData(d.site(), 0, 1420.8, 82.8, 1418.06, 1);
  FillCulvert(d.culvert, "Overtopping", 1, 1.5, 1.5, 0.012, 1, 1, 0);
  d.Append();
  if (!ValidateAndAnalyze(d.crossing, __LINE__)) return;
  // The crest is reached at 16.4152, more than twice the 7.2 maximum, so no row of the flow table
  // could show it. With a single culvert, its share is the entire flow.
  CheckOvertoppingResults(__LINE__, d.crossing, 1425.21, 16.4152, {16.4152});
}

namespace {

// Fills a shape-4 culvert from a standard size, with span and rise in inches, and then appends it.
// The caller must therefore set the site data first and must not call Append again. The shape code
// is assigned before the ApplyShape helpers, which are handed only the culvert and an index and so
// can learn the shape from nowhere else.
void PipeArchCulvert(CaseData& d, const char* name, double spanInches, double riseInches, int size,
                     double n, int material) {
  EQV7CulvertCalcs& c = d.culvert;
  SetCulvertName(c, name);
  c.m_shapeCode = 4;
  c.m_span = InchesToFeet(spanInches);
  c.m_rise = InchesToFeet(riseInches);
  c.m_sizeCategory = 0;
  c.m_sizeTable = 0;
  c.m_sizeIndex = size;
  c.m_manningsN = n;
  ApplyShapeMaterial(c, material);
  ApplyShapeEntranceType(c, 1);
  ApplyShapeInlet(c, 0);
  c.m_inletDepression = false;
  ApplyStandardSize(c, 0);
  d.Append();
}

}  // namespace

void CasePipeArchJump() {
  CaseData d("PipeArch Jump");
  SetMinDesignMaxFlows(d.out(), 0, 80, 120);
  SetRectangularTailwater(d.channel(), 5, 0.001, 0.035, 92.0);
  SetConstantRoadway(d.road(), 1000, 115.0, 1, 30);
  SetInvertSiteData(d.site(), 0, 100.0, 100, 92.0, 1);
  PipeArchCulvert(d, "PipeArch Jump Culv", 64, 43, 8, 0.024, 0);
  if (!ValidateAndAnalyze(d.crossing, __LINE__)) return;
  CulvertExpected e(11);
  e.q = {0, 12, 24, 36, 48, 60, 72, 80, 96, 108, 120};
  // All flows stay in the barrel, as the highest headwater, 105.283, is well below the 115 crest.
  e.qc = e.q;
  e.hw = {100.0, 101.04, 101.553, 102.01, 102.43, 102.83, 103.23, 103.52, 104.14, 104.913, 105.283};
  // Leaves rows 0 to 2 without an expected outlet depth and fills the other eight, so the start
  // row and the count must add up to 11. The value 3.58 is the 43 inch rise in feet: from 36
  // upward the outlet runs full.
  e.yo = From(11, 3, Const(8, 3.58));
  CheckCulvert(__LINE__, d.out(), 0, e);
}

void CasePIPEARCH() {
  CaseData d("PIPEARCH");
  SetMinDesignMaxFlows(d.out(), 0, 50, 100);
  SetRectangularTailwater(d.channel(), 10, 0.001, 0.012, 97.0);
  SetConstantRoadway(d.road(), 1000, 115.0, 1, 30);
  SetInvertSiteData(d.site(), 0, 100.0, 100, 97.0, 1);
  PipeArchCulvert(d, "PIPEARCH(1)", 17, 13, 0, 0.025, 1);
  if (!ValidateAndAnalyze(d.crossing, __LINE__)) return;
  CulvertExpected e(11);
  e.q = Steps(0, 10);
  // Culvert flow peaks at 12.406 and then declines although the headwater keeps rising. The excess
  // crosses the road but still deepens the channel downstream, and that takes away more head than
  // the slightly higher pool adds.
  e.qc = {0, 10, 12.401, 12.406, 12.4, 12.341, 12.2859, 12.2325, 12.1809, 12.1307, 12.0818};
  e.hw = {100.0, 109.086, 115.018, 115.03, 115.04, 115.05, 115.06, 115.07, 115.08, 115.09, 115.1};
  CheckCulvert(__LINE__, d.out(), 0, e);
}

void CaseRatingLoss() {
  CaseData d("RatingLoss");
  SetMinDesignMaxFlows(d.out(), 0, 10, 20);
  // Four curve points serve eleven flows, so most rows depend on interpolation. The velocities are
  // not zero here because the USU exit loss depends on the velocity downstream.
  SetRatingCurveTailwater(d.channel(), 1420.5, d.out(), {0, 10, 19, 20},
                          {1420.5, 1423.0, 1424.0, 1424.0}, {0, 3.0, 6.0, 50.0});
  SetConstantRoadway(d.road(), 500, 1425.21, 1, 40);
  SetInvertSiteData(d.site(), 0, 1420.8, 82.8, 1420.5, 1);
  FillCulvert(d.culvert, "RatingLoss", 1, 2.0, 2.0, 0.012, 1, 1, 0);
  d.Append();
  // The guard has to be a named object declared before the analysis. An unnamed temporary would be
  // destroyed at the end of its own statement, before ValidateAndAnalyze runs.
  ExitLossGuard usuMethod;
  if (!ValidateAndAnalyze(d.crossing, __LINE__)) return;
  CulvertExpected e(11);
  e.q = Steps(0, 2);
  e.qc = e.q;
  e.qc[10] = 18.1006;
  e.hw = {1420.8,    1421.5486, 1421.8762, 1422.2334, 1422.737, 1423.373,
          1423.7594, 1424.1756, 1424.6217, 1425.0976, 1425.2213};
  // At a flow of 18, eight ninths of the way from 10 to 19, the curve gives 1423 + 0.889 =
  // 1423.889. Less the channel's 1420.5, that is a depth of 3.39. Velocity follows the same way: 3
  // + 8/9 * 3 = 5.67.
  e.tw[9] = 3.39;
  e.vtw[9] = 5.67;
  // A flow of 20 falls on the last curve point, so its velocity is returned as entered.
  e.vtw[10] = 50;
  CheckCulvert(__LINE__, d.out(), 0, e);
}

namespace {

// The trapezoidal channel, roadway, box and site of the two user-list cases and the
// recurrence case.
void TheCulvertCrossing(CaseData& d) {
  // The channel lies at 94.0, one below the culvert outlet at 95.0. Callers still have to set the
  // flows and fill and append the culvert.
  SetTrapezoidalTailwater(d.channel(), 10, 2, 0.03, 0.03, 94.0);
  SetConstantRoadway(d.road(), 100, 110.0, 1, 50);
  SetInvertSiteData(d.site(), 100, 100.0, 600, 95.0, 1);
}

}  // namespace

void CaseRecurrenceFlows36() {
  CaseData d("Recurrence Flows");
  // Seven slots are passed but only four hold a flow. The zero entries yield no result rows, hence
  // the table of four below.
  SetRecurrenceFlows(d.out(), {100, 0, 300, 0, 500, 0, 700});
  TheCulvertCrossing(d);
  FillCulvert(d.culvert, "TheCulvert", 2, 8.0, 4.0, 0.035, 1, 1, 2);
  d.Append();
  if (!ValidateAndAnalyze(d.crossing, __LINE__)) return;
  CulvertExpected e(4);
  e.q = {100, 300, 500, 700};
  // The many-flows case analyses the same crossing, and its rows for 100, 300, 500 and 700 agree
  // with these to about 0.01. A change to the shared setup must be carried into both tables.
  e.qc = {100, 243.33, 248.192, 252.04};
  e.hw = {102.8444, 110.33, 110.88, 111.3};
  CheckCulvert(__LINE__, d.out(), 0, e);
}

void CaseSRP() {
  CaseData d("SRP");
  SetMinDesignMaxFlows(d.out(), 0, 100, 150);
  SetTrapezoidalTailwater(d.channel(), 15, 3, 0.005, 0.03, 264.2);
  SetIrregularRoadway(d.road(), 4, 2, 4, {0, 20, 52.7, 72.7}, {275.9, 267.2, 267.2, 275.9});
  SetInvertSiteData(d.site(), 0, 264.4, 26, 264.2, 3);
  FillCulvert(d.culvert, "SRP(1)", 1, 2.0, 2.0, 0.024, 2, 1, 0);
  d.Append();
  if (!ValidateAndAnalyze(d.crossing, __LINE__)) return;
  CulvertExpected e(11);
  e.q = {0, 15, 30, 45, 60, 75, 90, 100, 120, 135, 150};
  e.qc = {0, 15, 30, 45, 52.8279, 55.3981, 57.461, 58.4967, 60.3041, 61.557, 62.7313};
  e.hw = {264.4, 265.69, 266.34, 266.96, 267.39, 267.57, 267.71, 267.79, 267.91, 268, 268.09};
  e.ic = {0, 1.18, 1.83, 2.53, 2.97, 3.13, 3.269, 3.34, 3.46, 3.56, 3.6417};
  // Here oc exceeds ic in every row with flow, so it sets the headwater: 264.4 + 3.6921 = 268.0921
  // at 150.
  e.oc = {0, 1.29, 1.94, 2.56, 2.99, 3.17, 3.31, 3.39, 3.51, 3.61, 3.6921};
  // Normal depth stops at 2, the full rise of the pipe.
  e.yn = {0, 0.9575, 1.5244, 2, 2, 2, 2, 2, 2, 2, 2};
  e.yc = {0, 0.79, 1.13, 1.4, 1.511, 1.54, 1.57, 1.59, 1.61, 1.62, 1.63};
  // The outlet depth stays near critical depth until the tailwater rises above it. At 150 the
  // tailwater of 1.74 exceeds the critical 1.63, so the outlet takes 1.74.
  e.yo = {0, 0.79, 1.13, 1.4, 1.51, 1.55, 1.57, 1.59, 1.61, 1.64, 1.74};
  e.tw = {0, 0.46, 0.7, 0.88, 1.04, 1.18, 1.31, 1.38, 1.53, 1.64, 1.74};
  e.vo = {0, 4.3513, 5.4561, 6.4068, 6.909, 7.087, 7.22, 7.29, 7.424, 7.46, 7.221};
  e.vtw = {0, 1.98, 2.53, 2.9, 3.19, 3.437, 3.65, 3.77, 3.99, 4.14, 4.28};
  CheckCulvert(__LINE__, d.out(), 0, e);
}

void CaseSouthDakotaBox8() {
  CaseData d("South Dakota Box Culvert");
  SetMinDesignMaxFlows(d.out(), 0, 30, 200);
  SetRectangularTailwater(d.channel(), 10, 0.001, 0.03, 97.0);
  SetConstantRoadway(d.road(), 1000, 115.0, 1, 30);
  SetInvertSiteData(d.site(), 0, 100.0, 100, 97.0, 1);
  FillCulvert(d.culvert, "South Dakota Box Culvert", 11, 5.0, 5.0, 0.012, 1, 1, 0);
  d.Append();
  if (!ValidateAndAnalyze(d.crossing, __LINE__)) return;
  CulvertExpected e(11);
  // The design flow of 30 takes the place of 40, the nearest step of 20, so the spacing is uneven
  // around it.
  e.q = {0, 20, 30, 60, 80, 100, 120, 140, 160, 180, 200};
  e.qc = e.q;
  e.hw = {100.0, 101.4, 101.83, 102.92, 103.49, 103.97, 104.39, 104.79, 105.18, 105.6, 106.048};
  CheckCulvert(__LINE__, d.out(), 0, e);
}

void CaseSteepCircularTriTW() {
  CaseData d("SteepCircularTriTW");
  SetMinDesignMaxFlows(d.out(), 0, 25, 30);
  SetTriangularTailwater(d.channel(), 3, 0.67, 0.06, 91.0);
  SetConstantRoadway(d.road(), 100, 120.0, 1, 50);
  SetInvertSiteData(d.site(), 0, 100.0, 100, 91.0, 1);
  FillCulvert(d.culvert, "SteepCircularTriTW", 1, 3.0, 3.0, 0.012, 1, 1, 0);
  d.Append();
  if (!ValidateAndAnalyze(d.crossing, __LINE__)) return;
  CulvertExpected e(11);
  e.q = {0, 3, 6, 9, 12, 15, 18, 21, 25, 27, 30};
  e.qc = e.q;
  e.hw = {100.0, 100.68, 100.98, 101.22, 101.42, 101.625, 101.84, 102.03, 102.274, 102.392, 102.57};
  // A true negative depth, not a marker for a missing value. Outlet-control depth is measured from
  // the inlet at 100 and the pipe drops 9, so -8.454 means a level of 91.546. Headwater is
  // therefore set by inlet control.
  e.oc[1] = -8.454;
  e.oc[10] = -6.639;
  CheckCulvert(__LINE__, d.out(), 0, e);
}

void CaseTriple() {
  CaseData d("Triple");
  SetMinDesignMaxFlows(d.out(), 446, 1086, 1513);
  const Exp flows = {446, 552.7, 659.4, 766.1, 872.8, 979.5, 1086, 1192.9, 1299.6, 1406.3, 1513};
  SetTailwaterElevationTable(
      d.channel(), 1724.97, d.out(), flows,
      {1725.0, 1725.3, 1725.6, 1725.9, 1726.2, 1726.5, 1726.8, 1727.1, 1727.4, 1727.7, 1728.0});
  SetIrregularRoadway(d.road(), 12, 1, 26,
                      {0, 200, 400, 600, 800, 1000, 1200, 1400, 1600, 1800, 1900, 2000},
                      {1735.11, 1732.84, 1732.41, 1732.17, 1731.62, 1731.07, 1730.75, 1730.9,
                       1731.86, 1734.1, 1735.34, 1736.62});
  SetInvertSiteData(d.site(), 0, 1725.95, 53, 1724.97, 1);
  FillCulvert(d.culvert, "Triple(1)", 1, 3.0, 3.0, 0.024, 2, 1, 2);
  ApplyStandardSize(d.culvert, 0);
  d.Append();
  if (!ValidateAndAnalyze(d.crossing, __LINE__)) return;
  CulvertExpected e(11);
  e.q = flows;
  // The road's low point is 1730.75, and even the smallest flow gives a headwater of 1731.3. Every
  // row overtops, and the culvert passes only about 64 to 67.5 of the total.
  e.qc = {64.005,  64.3855, 64.924, 65.431,  65.894, 66.2878,
          66.6484, 66.975,  67.294, 67.4909, 66.0683};
  e.hw = {1731.3,  1731.37, 1731.43, 1731.49, 1731.54, 1731.59,
          1731.64, 1731.68, 1731.72, 1731.76, 1731.8};
  // Depths are the table elevations less the channel's 1724.97, so 1725.0 becomes 0.03.
  e.tw = {0.03, 0.3299, 0.6299, 0.93, 1.23, 1.5299, 1.8299, 2.1299, 2.43, 2.73, 3.0299};
  e.vtw = Const(11, 0);
  CheckCulvert(__LINE__, d.out(), 0, e);
}

void CaseUserDefinedFewFlows() {
  CaseData d("User-Defined Few Flows");
  // Names and flows are paired by position, and the results hold one row per flow, not the usual
  // eleven.
  SetUserDefinedFlows(d.out(), {"1", "2"}, {25, 50});
  TheCulvertCrossing(d);
  FillCulvert(d.culvert, "TheCulvert", 2, 8.0, 4.0, 0.035, 1, 1, 2);
  d.Append();
  if (!ValidateAndAnalyze(d.crossing, __LINE__)) return;
  CulvertExpected e(2);
  e.q = {25, 50};
  e.qc = e.q;
  e.hw = {101.1252, 101.7824};
  CheckCulvert(__LINE__, d.out(), 0, e);
}

void CaseUserDefinedManyFlows() {
  CaseData d("User-Defined Many Flows");
  std::vector<std::string> names;
  std::vector<double> flows;
  // Produces the names "1" to "15" with flows from 100 to 1500, which gives more rows than the
  // eleven of a minimum-design-maximum run.
  for (int i = 1; i <= 15; ++i) {
    names.push_back(std::to_string(i));
    flows.push_back(100.0 * i);
  }
  SetUserDefinedFlows(d.out(), names, flows);
  TheCulvertCrossing(d);
  SetCulvertName(d.culvert, "TheCulvert");
  FillCulvert(d.culvert, d.culvert.m_name, 2, 8.0, 4.0, 0.035, 1, 1, 2);
  d.crossing.AppendCulvert(d.culvert);
  if (!ValidateAndAnalyze(d.crossing, __LINE__)) return;
  CulvertExpected e(15);
  e.q = flows;
  e.qc = {100,   200,    243.34, 246.23,   248.191, 250.27, 252.05,  253.8,
          255.1, 256.64, 258,    259.4803, 260.55,  261.79, 262.7007};
  e.hw = {102.8444, 104.5928, 110.33, 110.64, 110.88, 111.1,  111.3, 111.5153,
          111.65,   111.82,   111.97, 112.12, 112.27, 112.41, 112.55};
  CheckCulvert(__LINE__, d.out(), 0, e);
}

void CaseUserDefJump() {
  CaseData d("User-Def Jump");
  SetMinDesignMaxFlows(d.out(), 0, 60, 90);
  SetRectangularTailwater(d.channel(), 5, 0.001, 0.035, 92.0);
  SetConstantRoadway(d.road(), 1000, 115.0, 1, 30);
  SetInvertSiteData(d.site(), 0, 100.0, 100, 92.0, 1);
  FillCulvert(d.culvert, "User-Def Jump Culv", 5, 4.0, 4.0, 0.035, 1, 1, 0, 0.035);
  // The offsets run from 0 to 4.0 and the heights reach 4.0, matching the span and rise given to
  // FillCulvert. The three lists describe the same points and must have equal lengths.
  SetUserShape(d.culvert, {0, 2.0, 4.0}, {2.0, 4.0, 2.0}, {0, 0, 0});
  d.Append();
  if (!ValidateAndAnalyze(d.crossing, __LINE__)) return;
  CulvertExpected e(11);
  e.q = {0, 9, 18, 27, 36, 45, 54, 60, 72, 81, 90};
  e.qc = e.q;
  e.hw = {100.0,  100.935, 101.475, 101.935, 102.419, 102.915,
          103.38, 103.68,  104.28,  104.744, 105.957};
  CheckCulvert(__LINE__, d.out(), 0, e);
}

void CaseUserDefinedUser() {
  CaseData d("UserDefinedUser");
  SetMinDesignMaxFlows(d.out(), 550, 1227, 2913);
  // Fourteen segment n values; the fifteenth point's n closes the section and is never read.
  SetIrregularTailwater(
      d.channel(), 0.003, 15,
      {0, 50, 150, 160, 185, 185.1, 191, 204, 210, 215.9, 216, 250, 300, 350, 400},
      {110.0, 100.5, 99.5, 98.0, 97.7, 95.0, 93.9, 94.4, 95.0, 95.8, 98.7, 99.0, 101.2, 102.6,
       110.0},
      {0.06, 0.06, 0.06, 0.06, 0.055, 0.055, 0.055, 0.055, 0.055, 0.055, 0.1, 0.1, 0.1, 0.1, 0.1});
  SetIrregularRoadway(d.road(), 15, 2, 22,
                      {0, 25, 50, 100, 150, 175, 185, 200, 216, 225, 250, 300, 350, 400, 450},
                      {110.0, 102.6, 100.5, 100.0, 99.5, 99.6, 99.8, 100.0, 100.2, 100.3, 100.7,
                       101.2, 102.6, 104.6, 110.0});
  SetInvertSiteData(d.site(), 0, 93.9, 20, 93.89, 1);
  FillCulvert(d.culvert, "UserDefinedUser", 5, 31.0, 5.1, 0.015, 2, 1, 2, 0.055);
  // Offsets 185 to 216 give the span of 31.0, and the heights from 0 to 5.1 give the rise.
  // Changing a point at either extreme means changing FillCulvert's arguments too.
  SetUserShape(d.culvert, {185, 191, 197, 204, 210, 216}, {4.9, 5.0, 5.0, 5.0, 5.1, 5.1},
               {1.1, 0, 0.3, 0.5, 1.1, 1.9});
  d.Append();
  if (!ValidateAndAnalyze(d.crossing, __LINE__)) return;
  CulvertExpected e(11);
  e.q = {550, 786.3, 1022.6, 1227, 1495.2, 1731.5, 1967.8, 2204.1, 2440.4, 2676.7, 2913};
  e.qc = {550,       786.3,     1022.6094, 1154.6641, 1242.9869, 1305.1637,
          1364.8295, 1418.6983, 1468.0961, 1515.3747, 1558.8797};
  e.hw = {99.52,    100.8372, 102.0564, 102.8286, 103.522, 104.0595,
          104.5746, 105.0557, 105.5097, 105.9482, 106.3638};
  CheckCulvert(__LINE__, d.out(), 0, e);
}

void CaseVB12X6() {
  CaseData d("VB12X6");
  SetMinDesignMaxFlows(d.out(), 790, 2950, 2950);
  SetConstantTailwater(d.channel(), 4820.0, d.out(), 4821.0);
  SetConstantRoadway(d.road(), 100, 4829.25, 1, 24);
  SetInvertSiteData(d.site(), 0, 4821.7, 55, 4820.0, 6);
  FillCulvert(d.culvert, "VB12X6(1)", 2, 12.0, 6.0, 0.012, 1, 1, 0);
  d.Append();
  if (!ValidateAndAnalyze(d.crossing, __LINE__)) return;
  CulvertExpected e(11);
  e.q = Steps(790, 216);
  e.qc = e.q;
  e.hw = {4824.29, 4824.74, 4825.15, 4825.54, 4825.92, 4826.28,
          4826.62, 4826.96, 4827.3,  4827.64, 4827.97};
  // The fixed level of 4821.0 is 1.0 above the channel at 4820.0, whatever the flow.
  e.tw = Const(11, 1.0);
  e.vtw = Const(11, 0);
  CheckCulvert(__LINE__, d.out(), 0, e);
}

void CaseWV() {
  CaseData d("WV");
  SetMinDesignMaxFlows(d.out(), 0, 5000, 5000);
  // Four segment n values; the last point's n is never read.
  SetIrregularTailwater(d.channel(), 0.0255, 5, {140, 148, 153, 164, 168},
                        {760.0, 740.0, 730.0, 730.0, 780.0}, {0.03, 0.03, 0.03, 0.03, 0.03});
  SetConstantRoadway(d.road(), 1000, 990.17, 1, 195);
  SetInvertSiteData(d.site(), 100, 782.0, 2050, 732.0, 1);
  FillCulvert(d.culvert, "WV(1)", 1, 8.0, 8.0, 0.012, 1, 1, 4);
  d.Append();
  if (!ValidateAndAnalyze(d.crossing, __LINE__)) return;
  CulvertExpected e(11);
  e.q = Steps(0, 500);
  // The headwater is still under the 990.17 crest at 3000, so that flow passes whole. At 3500 it
  // is above, and 3500 - 3032.132 = 467.868 goes over the road. After that the culvert gains about
  // one unit per 500 of added flow.
  e.qc = {0, 500, 1000, 1500, 2000, 2500, 3000, 3032.132, 3033.202, 3034.105, 3034.906};
  e.hw = {782.0,    790.528, 798.55,   812.0,    848.968, 910.26,
          985.3482, 991.669, 992.8306, 993.9172, 994.9458};
  CheckCulvert(__LINE__, d.out(), 0, e);
}

}  // namespace crossingCases
