// Box culverts under channel and rating-curve tailwater, a level barrel, a tapered inlet,
// an irregular roadway, two culverts at the overtopping point, and half of the
// embedded-pipe "Table 2B" series.
#include "verification/crossing/case_helpers.h"
#include "verification/crossing/case_lists.h"
#include "verification/crossing/table2b.h"

namespace crossingCases {
namespace {

// Returns eleven evenly spaced flows, each worked out from its index so that rounding does not
// build up. Steps(240, 3) runs 240, 243 and so on to 270. The step must be a tenth of the maximum
// less the minimum flow, or the last row misses the maximum passed to SetMinDesignMaxFlows.
Exp Steps(double first, double step) {
  Exp e(11);
  for (size_t i = 0; i < 11; ++i) e[i] = first + step * static_cast<double>(i);
  return e;
}

}  // namespace

void CaseEXM1T() {
  CaseData d("EX-M1T");
  SetMinDesignMaxFlows(d.out(), 0, 1000, 1000);
  SetRectangularTailwater(d.channel(), 15, 0.01, 0.02, 1111.0);
  SetConstantRoadway(d.road(), 800, 1125, 1, 110.0);
  SetInvertSiteData(d.site(), 45784, 1112.04, 46320, 1111.0, 4);
  FillCulvert(d.culvert, "EX-M1T(1)", 2, 8.0, 5.0, 0.012, 1, 1, 2);
  d.Append();
  // The expected values are compared only after a successful analysis, so a failure here ends the
  // case before CheckCulvert can look at results that were not computed.
  if (!ValidateAndAnalyze(d.crossing, __LINE__)) return;
  CulvertExpected e(11);
  e.q = Steps(0, 100);
  e.hw[10] = 1117.176;
  // The headwater of 1117.176 stays below the 1125 crest, so the culvert carries the whole 1000.
  e.qc[10] = 1000;
  CheckCulvert(__LINE__, d.out(), 0, e);
}

namespace {

// Runs one crossing under two channels, so that EX-M2C and EX-M2T differ only in bottom width and
// the tailwater depths that follow from it. The expected headwater and culvert flows are shared: a
// change to them affects both cases. The caller passes its own __LINE__, because one taken here
// would be the same for both.
void RunEXM2(const char* crossingName, const char* culvertName, double bottomWidth,
             double firstTailwater, double lastTailwater, int line) {
  CaseData d(crossingName);
  SetMinDesignMaxFlows(d.out(), 240, 270, 270);
  SetRectangularTailwater(d.channel(), bottomWidth, 0.01, 0.03, 339.65);
  SetIrregularRoadway(d.road(), 6, 1, 26, {0, 48, 98, 140, 184, 231},
                      {346.34, 345.7, 345.45, 345.37, 345.26, 345.36});
  SetEmbankmentSiteData(d.site(), 0, 339.66, 0, 50.17, 339.65, 0, 1);
  FillCulvert(d.culvert, culvertName, 2, 8.0, 4.0, 0.019, 1, 1, 5);
  d.Append();
  if (!ValidateAndAnalyze(d.crossing, line)) return;
  CulvertExpected e(11);
  e.q = Steps(240, 3);
  e.qc[0] = 240;
  // At 270 the headwater of 345.47 is above the road's lowest point, 345.26, so 270 - 250.9402 =
  // 19.0598 goes over the road. At 240 the culvert still takes everything.
  e.qc[10] = 250.9402;
  e.hw[10] = 345.47;
  e.tw[0] = firstTailwater;
  e.tw[10] = lastTailwater;
  CheckCulvert(line, d.out(), 0, e);
}

}  // namespace

void CaseEXM2C() { RunEXM2("EX-M2C", "EX-M2C(1)", 20, 1.82, 1.96, __LINE__); }

// Narrowing the channel from 20 to 9 raises the last tailwater depth from 1.96 to 3.76, yet the
// shared headwater must still hold.
void CaseEXM2T() { RunEXM2("EX-M2T", "EX-M2T(1)", 9, 3.45, 3.76, __LINE__); }

void CaseEXS1T() {
  CaseData d("EX-S1T");
  SetMinDesignMaxFlows(d.out(), 0, 780, 780);
  SetTrapezoidalTailwater(d.channel(), 12, 2, 0.003, 0.05, 850.55);
  SetConstantRoadway(d.road(), 1300, 861.5, 2, 30.0);
  SetInvertSiteData(d.site(), 0, 851.05, 34, 850.55, 1);
  FillCulvert(d.culvert, "EX-S1T(1)", 2, 8.0, 8.0, 0.012, 1, 1, 3);
  d.Append();
  if (!ValidateAndAnalyze(d.crossing, __LINE__)) return;
  CulvertExpected e(11);
  e.q = Steps(0, 78);
  e.hw[10] = 861.55;
  // The headwater is 0.05 above the 861.5 crest, which leaves 780 - 737.6918 = 42.3082 for the
  // road.
  e.qc[10] = 737.6918;
  CheckCulvert(__LINE__, d.out(), 0, e);
}

void CaseEXS1TF() {
  CaseData d("EX-S1TF");
  SetMinDesignMaxFlows(d.out(), 0, 693, 693);
  // One list feeds both the rating curve and the expected flows, so each analysed flow falls on a
  // curve point and needs no interpolation.
  const Exp flows = {0, 69.3, 138.6, 207.9, 277.2, 346.5, 415.8, 485.1, 554.4, 623.7, 693};
  SetRatingCurveTailwater(
      d.channel(), 384.9, d.out(), flows,
      {384.9, 387.7, 388.79, 389.58, 390.22, 390.76, 391.23, 391.64, 391.99, 392.08, 392.61},
      Const(11, 0));
  SetConstantRoadway(d.road(), 500, 398.2, 1, 48.0);
  SetInvertSiteData(d.site(), 0, 389, 1000, 384.9, 3);
  FillCulvert(d.culvert, "EX-S1TF(1)", 2, 10.0, 6.0, 0.015, 1, 1, 3);
  d.Append();
  if (!ValidateAndAnalyze(d.crossing, __LINE__)) return;
  CulvertExpected e(11);
  e.q = flows;
  e.hw[10] = 393.721;
  e.qc[10] = 693;
  // The rating curve was given zero velocities, and the results must return them unchanged.
  e.vtw = Const(11, 0);
  CheckCulvert(__LINE__, d.out(), 0, e);
}

void CaseEX62N() {
  CaseData d("EX-62N");
  SetMinDesignMaxFlows(d.out(), 0, 1001, 1200);
  SetTrapezoidalTailwater(d.channel(), 10, 2, 0.03, 0.025, 97.0);
  SetConstantRoadway(d.road(), 200, 110, 1, 50.0);
  SetEmbankmentSiteData(d.site(), 100, 100, 2, 400.0, 97.0, 2.0, 1);
  FillCulvert(d.culvert, "EX-62N(1)", 2, 7.0, 6.0, 0.012, 1, 1, 2);
  d.Append();
  if (!ValidateAndAnalyze(d.crossing, __LINE__)) return;
  CulvertExpected e(11);
  // Even steps of 120 would put 960 in the ninth row. The design flow of 1001 stands there
  // instead, which is why Steps cannot build this list.
  e.q = {0, 120, 240, 360, 480, 600, 720, 840, 1001, 1080, 1200};
  e.qc = {0, 120, 240, 360, 480, 551.5726, 562.5675, 571.0563, 580.8124, 585.1491, 591.2994};
  // Headwater is the zero-flow level plus the larger of ic and oc. At 600 that is 99.88 + 10.3 =
  // 110.18, with ic the larger. This passes the crest at 110, so from this row on qc falls short
  // of q.
  e.hw = {99.88, 103.22, 105.09, 106.87, 108.84, 110.18, 110.4, 110.58, 110.782, 110.873, 111.0};
  e.ic = {0, 3.33, 5.21, 6.986, 8.959, 10.3, 10.52, 10.69, 10.899, 10.99, 11.12};
  e.oc = {0, -0.44, 1.474, 3.649, 6.54, 7.97, 8.203, 8.386, 8.598, 8.689, 8.804};
  e.yn = {0, 1.3874, 2.2428, 3.0074, 3.7274, 4.1432, 4.2062, 4.2551, 4.3108, 4.3357, 4.3708};
  e.yc = {0, 2.09, 3.32, 4.35, 5.27, 5.78, 5.85, 5.91, 5.979, 6.0, 6.0};
  e.yo = {0, 1.41, 2.33, 3.16, 3.94, 4.39, 4.46, 4.51, 4.568, 4.594, 4.63};
  e.tw = {0, 1.06, 1.56, 1.96, 2.29, 2.58, 2.84, 3.08, 3.3764, 3.511, 3.71};
  e.vo = {0, 12.09, 14.69, 16.25, 17.39, 17.95, 18.03, 18.09, 18.16, 18.193, 18.23};
  e.vtw = {0, 9.38, 11.68, 13.21, 14.37, 15.33, 16.14, 16.85, 17.696, 18.069, 18.6};
  CheckCulvert(__LINE__, d.out(), 0, e);
}

void CaseHorTWD() {
  CaseData d("Hor, TW<D");
  SetMinDesignMaxFlows(d.out(), 0, 500, 500);
  SetRectangularTailwater(d.channel(), 10, 0.03, 0.025, 100.0);
  SetConstantRoadway(d.road(), 200, 115, 1, 50.0);
  SetInvertSiteData(d.site(), 100, 100, 600, 100.0, 1);
  FillCulvert(d.culvert, "HorizontalBoxCulvert", 2, 7.0, 5.0, 0.012, 1, 1, 2);
  d.Append();
  if (!ValidateAndAnalyze(d.crossing, __LINE__)) return;
  CulvertExpected e(11);
  e.q = Steps(0, 50);
  e.hw[10] = 112.8;
  e.qc[10] = 500;
  // Both inverts are 100, and a level barrel has no normal depth, so -1 marks it as absent. The
  // zero-flow row expects 0 instead and must be set after the fill.
  e.yn = Const(11, -1);
  e.yn[0] = 0;
  CheckCulvert(__LINE__, d.out(), 0, e);
}

void CaseI88() {
  CaseData d("I88");
  SetMinDesignMaxFlows(d.out(), 0, 50, 100);
  SetRectangularTailwater(d.channel(), 20, 0.02, 0.03, 100.0);
  SetConstantRoadway(d.road(), 200, 145, 1, 50.0);
  SetInvertSiteData(d.site(), 0, 102, 100, 100.0, 1);
  FillCulvert(d.culvert, "Culvert(1)", 1, 4.0, 4.0, 0.012, 1, 4, 1, kNotGiven, 0);
  // The reference makes these edits land in d.culvert. They have to come after FillCulvert and
  // before Append, so that the crossing receives the finished inlet.
  EQV7CulvertCalcs& c = d.culvert;
  c.m_faceWidth = 6.0;
  c.m_sideTaper = 5.0;
  c.m_faceDepressionSlope = 2.0;
  c.m_miteredCrestLength = 6.0;
  ApplyStandardSize(c, 0);
  d.Append();
  if (!ValidateAndAnalyze(d.crossing, __LINE__)) return;
  CulvertExpected e(11);
  e.q = Steps(0, 10);
  e.hw[5] = 104.52;
  e.qc[5] = 50;
  CheckCulvert(__LINE__, d.out(), 0, e);
}

void CaseMildCircularIrregularRoad() {
  CaseData d("MildCircularIrregularRoad");
  SetMinDesignMaxFlows(d.out(), 0, 211.89, 353.15);
  SetRatingCurveTailwater(
      d.channel(), 326.08, d.out(),
      {0, 35.315, 70.63, 105.945, 141.26, 176.575, 211.89, 247.205, 282.52, 317.835, 353.15},
      {326.115, 327.559, 328.281, 328.806, 329.199, 329.528, 329.79, 329.987, 330.118, 330.249,
       330.315},
      Const(11, 0));
  SetIrregularRoadway(d.road(), 5, 1, 51, {0, 164.04, 328.08, 492.13, 590.55},
                      {334.91, 334.28, 334.06, 334.25, 334.58});
  SetInvertSiteData(d.site(), 0, 326.12, 64.96, 326.08, 1);
  FillCulvert(d.culvert, "MildCircularIrregularRoad", 2, 9.84, 3.94, 0.013, 1, 1, 1);
  d.Append();
  if (!ValidateAndAnalyze(d.crossing, __LINE__)) return;
  CulvertExpected e(11);
  e.q = {0, 35.31, 70.63, 105.94, 141.26, 176.57, 211.89, 247.2, 282.52, 317.83, 353.15};
  e.hw[6] = 330.48;
  e.qc[6] = 211.89;
  // The curve starts at 326.115, about 0.035 above the channel at 326.08, so even zero flow has a
  // small depth at the outlet.
  e.tw[0] = 0.03;
  e.yo[0] = 0.035;
  e.vtw = Const(11, 0);
  CheckCulvert(__LINE__, d.out(), 0, e);
}

void CaseExistingMultiOpening() {
  CaseData d("EXISTING MULTI-OPENING");
  SetMinDesignMaxFlows(d.out(), 0, 1160, 1830);
  SetRatingCurveTailwater(d.channel(), 352.4, d.out(),
                          {0, 183, 366, 549, 732, 915, 1160, 1281, 1464, 1647, 1830},
                          {352.4, 356.519, 357.864, 358.916, 359.904, 360.85, 361.004, 361.051,
                           361.259, 361.376, 361.488},
                          Const(11, 0));
  SetConstantRoadway(d.road(), 500, 365, 1, 22.0);
  SetInvertSiteData(d.site(), 0, 354, 100, 353.5, 1);
  FillCulvert(d.culvert, "D-8 existing", 2, 10.0, 6.0, 0.012, 1, 1, 7);
  d.Append();
  // The second culvert reuses d.site() and d.culvert, so the first must be appended before these
  // calls overwrite its data.
  SetInvertSiteData(d.site(), 0, 353.94, 100, 352.4, 2);
  FillCulvert(d.culvert, "D-10 existing", 2, 8.0, 6.0, 0.012, 1, 1, 7);
  d.Append();
  if (!ValidateAndAnalyze(d.crossing, __LINE__)) return;
  // Checks the point where water reaches the crest at 365, not a row of the flow table: 1986.7549
  // lies beyond the 1830 maximum. The two culvert shares add up to 1986.7596, which agrees with
  // the total to within 0.005.
  CheckOvertoppingResults(__LINE__, d.crossing, 365, 1986.7549, {767.947, 1218.8126});
}

void CaseTable2B1() {
  // Across the series the last field cycles through 0, 1, 2, 3 as the table number rises, while
  // the field before it changes after every fourth table. The number of flows varies by table, so
  // the expected values are reached through back() and not a fixed row.
  Table2B k{"Table 2B-1",
            {0.49, 0.69, 0.89, 1.16, 1.54, 1.95, 2.39, 2.85, 3.31, 3.62, 4,    4.36,
             4.74, 5.11, 5.52, 6.02, 6.54, 7,    7.04, 7.49, 8.04, 8.23, 9.07, 10.15},
            1.518,
            3.642,
            0};
  Table2BExpected e(k);
  e.LastOnly(3.55, 10.15);
  e.c.yn.back() = 1.21;
  RunTable2B(k, e, __LINE__);
}

void CaseTable2B2() {
  Table2B k{"Table 2B-2",
            {0.72, 1.23, 1.93, 2.64, 3.37, 4.07, 5.95, 6.8, 7.49, 8.49, 9.46},
            1.518,
            3.642,
            1};
  Table2BExpected e(k);
  // LastOnly takes the headwater first and the culvert flow second. The flow repeats the last
  // entry of the list, since nothing goes over the road.
  e.LastOnly(2.77, 9.46);
  RunTable2B(k, e, __LINE__);
}

void CaseTable2B4() {
  Table2B k{"Table 2B-4",
            {0.52, 1, 1.52, 2.23, 3.03, 3.79, 4.52, 6.75, 7.47, 8.59, 8.94, 9.85},
            1.518,
            3.642,
            3};
  Table2BExpected e(k);
  e.LastOnly(2.3269, 9.85);
  // This depth equals 1.518 - 3.642 / 12 = 1.2145, rounded, so it has to change with those two
  // inputs.
  e.c.yn.back() = 1.21;
  e.c.tw.back() = 0.35;
  e.c.vtw.back() = 1.79;
  RunTable2B(k, e, __LINE__);
}

void CaseTable2B6() {
  Table2B k{"Table 2B-6",
            {0.81, 1.18, 1.79, 2.35, 2.71, 3.06, 4.64, 5.07, 5.39, 5.73, 6.16, 6.46, 7.06},
            1.518,
            7.284,
            1};
  Table2BExpected e(k);
  e.LastOnly(2.6562, 7.06);
  RunTable2B(k, e, __LINE__);
}

void CaseTable2B8() {
  Table2B k{"Table 2B-8", {0.63, 1.23, 1.85, 2.59, 5.53, 6.99, 8.05, 9.19}, 1.518, 7.284, 3};
  Table2BExpected e(k);
  e.LastOnly(3.5194, 9.19);
  e.c.yn.back() = 0.91;
  RunTable2B(k, e, __LINE__);
}

void CaseTable2B10() {
  Table2B k{
      "Table 2B-10",
      {0.45, 0.63, 0.87, 1.12, 1.52, 1.86, 2.18, 2.49, 3.02, 3.68, 4.03, 4.49, 5.03, 5.54, 6, 6.58},
      1.506,
      9.108,
      1};
  Table2BExpected e(k);
  e.LastOnly(3.6142, 6.58);
  e.c.yn.back() = 0.75;
  RunTable2B(k, e, __LINE__);
}

void CaseTable2B12() {
  Table2B k{"Table 2B-12",
            {0.5, 0.86, 1.18, 1.63, 2.09, 3.09, 3.67, 4.57, 5.51, 6.56, 7.61},
            1.518,
            9.108,
            3};
  Table2BExpected e(k);
  e.LastOnly(3.9354, 7.61);
  e.c.yn.back() = 0.76;
  RunTable2B(k, e, __LINE__);
}

}  // namespace crossingCases
