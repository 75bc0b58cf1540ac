// Double broken-back barrels and single culverts of arch, box, circular and pipe-arch shapes.
#include "verification/crossing/case_helpers.h"
#include "verification/crossing/case_lists.h"

namespace crossingCases {
namespace {

// Analyses double broken-back crossings and single culverts of several shapes, and compares them
// with expected values at eleven flows. A case sets flows, tailwater, roadway, site and culvert,
// appends the culvert, and stops if ValidateAndAnalyze returns false, which has then recorded the
// failure. RunDoubleBrokenBack and RunArchBox do this for cases that differ in a few numbers; the
// other cases spell it out. Many cases give headwater and culvert flow at the design point alone,
// so the index used there has to match the design flow's place in the flow list.
const Exp kFlows100 = {0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100};

// Gives eleven evenly spaced values, so the last is first + 10 * step: Steps(0, 25) ends at 250.
// Each value is computed from its index and not from the one before, which keeps rounding errors
// from adding up.
Exp Steps(double first, double step) {
  Exp e(11);
  for (size_t i = 0; i < 11; ++i) e[i] = first + step * static_cast<double>(i);
  return e;
}

// Flows, roadway and barrel are fixed here; the cases vary the tailwater and what they expect. The
// outlet lies at 15, so a tailwaterElevation of 18.5 means a depth of 3.5. The caller's line is
// used for every record.
void RunDoubleBrokenBack(const char* crossingName, const char* culvertName,
                         double tailwaterElevation, const BrokenBackExpected& e, int line) {
  CaseData d(crossingName);
  SetMinDesignMaxFlows(d.out(), 0, 50, 100);
  SetConstantTailwater(d.channel(), 15, d.out(), tailwaterElevation);
  SetConstantRoadway(d.road(), 200, 30, 1, 85);
  // Three reaches: a gentle one from 18.5 to 18.4 over 25, a steep one down to 15 over 50, and a
  // level runout over the last 25.
  SetDoubleBrokenBackSiteData(d.site(), 0, 18.5, 25, 18.4, 75, 15, 100, 15, 1);
  EQV7CulvertCalcs& c = d.culvert;
  SetCulvertName(c, culvertName);
  c.m_shapeCode = 1;
  c.m_span = 4;
  c.m_rise = 4;
  c.m_manningsN = 0.012;
  c.m_brokenBackData.m_runoutMaterial = 1;
  c.m_brokenBackData.m_runoutMaterialName = "Concrete";
  c.m_brokenBackData.m_runoutManningsN = 0.012;
  // Type 2 goes with the two break points given above; a single break uses type 1.
  int type = 2;
  c.m_brokenBackData.SetBrokenBackType(type);
  ApplyShapeMaterial(c, 0);
  ApplyShapeEntranceType(c, 1);
  ApplyShapeInlet(c, 0);
  c.m_inletDepression = false;
  d.Append();
  if (!ValidateAndAnalyze(d.crossing, line)) return;
  CheckDoubleBrokenBackResults(line, d.crossing, 0, e);
}

// What the five double broken-back cases share: flows, design values, level runout,
// still tailwater and the zero-flow headwater.
BrokenBackExpected DoubleCommon(double designHeadwater, double zeroFlowHeadwater) {
  // Headwater and culvert flow are filled in at the design flow, index 5, and the headwater also
  // at index 0. Callers add depths where the tailwater fills the outlet.
  BrokenBackExpected e;
  e.q = kFlows100;
  e.qc = At(11, {5}, 50);
  e.hw = At(11, {5}, designHeadwater);
  // With no flow the headwater is the higher of the inlet invert, 18.5, and the tailwater: a
  // tailwater of 19 gives 19, while 15.5 gives 18.5.
  e.hw[0] = zeroFlowHeadwater;
  e.vtw = Const(11, 0);
  e.runout.normal = Const(11, -1);
  e.runout.normal[0] = 0;
  return e;
}

}  // namespace

// The one double broken-back case with full profiles for all three reaches. Control changes on the
// way: up to 70 the inlet depth sets the headwater, and from 80 the outlet depth does. At 80 the
// outlet depth 4.5149 exceeds the inlet depth 4.25, and 18.5 + 4.5149 gives 23.0149.
void DoubleBrokenBackTest1() {
  BrokenBackExpected e;
  e.q = kFlows100;
  e.qc = kFlows100;
  e.hw = {18.5, 19.7257, 20.26, 20.74, 21.19, 21.59, 21.97, 22.35, 23.0149, 23.3574, 23.71};
  e.ic = {0, 1.2257, 1.7601, 2.24, 2.69, 3.09, 3.47, 3.85, 4.25, 4.67, 5.13};
  e.oc = {0, 1.2257, 1.41, 1.488, 1.6, 1.74, 1.92, 2.12, 4.5149, 4.8574, 5.21};
  // The tailwater depth 3.5 holds at the outlet up to a flow of 40; at 50 the fast flow reaches
  // the end and leaves at 1.24.
  e.yo = {3.5, 3.5, 3.5, 3.5, 3.5, 1.24, 1.38, 1.51, 1.64, 1.76, 1.87};
  e.tw = Const(11, 3.5);
  e.vo = {0, 0.858, 1.715, 2.573, 3.43, 15, 15.58, 16.09, 16.54, 16.95, 17.34};
  e.vtw = Const(11, 0);
  // Normal depth passes critical depth between 70 and 80: 2.4892 against 2.53, then 2.7346 against
  // 2.71. The gentle reach thereby turns from steep to mild, which is where outlet control takes
  // over.
  e.upper.normal = {0,      0.8589, 1.2216, 1.5131, 1.7729, 2.0163,
                    2.2526, 2.4892, 2.7346, 3.0027, 3.3336};
  e.upper.critical = {0, 0.92, 1.32, 1.62, 1.89, 2.12, 2.33, 2.53, 2.71, 2.88, 3.03};
  e.upper.usDepth = {0, 0.92, 1.32, 1.62, 1.89, 2.12, 2.33, 2.53, 2.7346, 2.9662, 3.17};
  // The no-flow depth 0.1 is the still pool at 18.5 over the first break at 18.4. These depths
  // recur as the upstream depths of the middle reach, so the two rows must be changed together.
  e.upper.dsDepth = {0.1, 0.87, 1.24, 1.54, 1.8, 2.04, 2.27, 2.49, 2.709, 2.867, 3.03};
  e.upper.usVelocity = {0,      4.5727, 5.5542, 6.265, 6.86, 7.388,
                        7.8831, 8.3601, 8.7412, 9.005, 9.345};
  e.upper.dsVelocity = {0, 4.99, 6.04, 6.74, 7.3, 7.76, 8.16, 8.5, 8.8312, 9.316, 9.7925};
  e.middle.normal = {0,      0.4304, 0.6024, 0.7343, 0.8463, 0.9463,
                     1.0378, 1.1228, 1.2022, 1.2779, 1.3509};
  e.middle.critical = {0, 0.92, 1.32, 1.62, 1.89, 2.12, 2.33, 2.53, 2.71, 2.88, 3.03};
  e.middle.usDepth = {0.1, 0.87, 1.24, 1.54, 1.8, 2.04, 2.27, 2.49, 2.709, 2.867, 3.03};
  // At 30 the steep reach ends at 2.653 while the runout starts at 3.508, so the rise to tailwater
  // depth spans the break. From 50 both sides of the break are shallow.
  e.middle.dsDepth = {3.5, 3.5, 3.503, 2.653, 1.592, 1.159, 1.296, 1.425, 1.547, 1.665, 1.778};
  e.middle.usVelocity = {0, 4.99, 6.04, 6.74, 7.3, 7.76, 8.16, 8.5, 8.8312, 9.316, 9.7925};
  e.middle.dsVelocity = {0,      0.857, 1.713, 3.389,  8.574, 16.542,
                         17.012, 17.43, 17.82, 18.183, 18.52};
  e.runout.normal = {0, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
  e.runout.critical = {0, 0.92, 1.32, 1.62, 1.89, 2.12, 2.33, 2.53, 2.71, 2.88, 3.03};
  e.runout.usDepth = {3.5, 3.5, 3.503, 3.508, 3.516, 1.159, 1.3, 1.43, 1.55, 1.67, 1.78};
  e.runout.dsDepth = {3.5, 3.5, 3.5, 3.5, 3.5, 1.24, 1.38, 1.51, 1.64, 1.76, 1.87};
  e.runout.usVelocity = {0, 0.857, 1.713, 2.567, 3.417, 16.542, 17.01, 17.43, 17.82, 18.183, 18.52};
  e.runout.dsVelocity = {0, 0.857, 1.715, 2.572, 3.43, 15, 15.58, 16.09, 16.54, 16.95, 17.34};
  RunDoubleBrokenBack("Double Broken Back Test 1", "3.5 ft TW", 18.5, e, __LINE__);
}

// Raising the tailwater from 18.5 to 19 leaves the design headwater at 21.59, as in the first
// case, because the inlet still governs.
void DoubleBrokenBackTest2() {
  RunDoubleBrokenBack("Double Broken Back Test 2", "4 ft TW", 19, DoubleCommon(21.59, 19),
                      __LINE__);
}

// A tailwater depth of 22 - 15 = 7 drowns the rise of 4, so the outlet depth is 4 at every flow
// and the design headwater climbs to 22.5.
void DoubleBrokenBackTest3() {
  BrokenBackExpected e = DoubleCommon(22.5, 22);
  e.yo = Const(11, 4);
  e.tw = Const(11, 7);
  RunDoubleBrokenBack("Double Broken Back Test 3", "7 ft TW", 22, e, __LINE__);
}

// The tailwater lies 3 below the inlet invert, so it has no part in the no-flow headwater, which
// is the invert itself.
void DoubleBrokenBackTest4() {
  RunDoubleBrokenBack("Double Broken Back Test 4", ".5 ft TW", 15.5, DoubleCommon(21.59, 18.5),
                      __LINE__);
}

// The pool at 28 stands 13 above the outlet, yet the design headwater, 28.394, stays under the
// crest at 30, so the full 50 still goes through the barrel.
void DoubleBrokenBackTest5() {
  BrokenBackExpected e = DoubleCommon(28.394, 28);
  e.yo = Const(11, 4);
  e.tw = Const(11, 13);
  RunDoubleBrokenBack("Double Broken Back Test 5", "13 ft TW", 28, e, __LINE__);
}

void Case4FTRCP() {
  CaseData d("4FTRCP");
  SetMinDesignMaxFlows(d.out(), 0, 250, 250);
  SetTrapezoidalTailwater(d.channel(), 3.5, 1.5, 0.008, 0.035, 1342.6);
  SetConstantRoadway(d.road(), 50, 1360, 1, 40);
  SetInvertSiteData(d.site(), 100, 1345, 400, 1342.6, 1);
  FillCulvert(d.culvert, "4FTRCP(1)", 1, 4, 4, 0.012, 1, 1, 1);
  ApplyStandardSize(d.culvert, 0);
  d.Append();
  if (!ValidateAndAnalyze(d.crossing, __LINE__)) return;
  CulvertExpected e(11);
  e.q = Steps(0, 25);
  e.hw[10] = 1360.199;
  e.qc[10] = 236.6756;
  CheckCulvert(__LINE__, d.out(), 0, e);
}

// The regular step at index 5 would be 5 * 295.5 = 1477.5; the design flow 1455 takes its place.
// The headwater 500.91 is above the road's low point, 499.64, so the barrel carries 1049.7821 and
// the road the remainder.
void Case6656365E() {
  CaseData d("6656365E");
  SetMinDesignMaxFlows(d.out(), 0, 1455, 2955);
  // The twelfth n closes the section; no segment reads it.
  SetIrregularTailwater(
      d.channel(), 0.0147, 12,
      {0, 25, 46.92, 58.3, 75, 85, 90.74, 100.77, 109.95, 135.05, 151.58, 237.63},
      {506.42, 502.9, 501.75, 500.41, 495.68, 491.27, 491.37, 491.83, 493.63, 494.9, 495, 504.94},
      {0.05, 0.05, 0.05, 0.05, 0.035, 0.035, 0.035, 0.035, 0.05, 0.05, 0.05, 0.05});
  // Stations 239.3 and 258.8 appear twice on purpose. Each pair is a vertical step in the profile,
  // such as 499.66 to 500.33, so the points must keep their order and duplicates must stay.
  SetIrregularRoadway(
      d.road(), 15, 1, 23,
      {0, 50, 100, 150, 200, 225, 239.3, 239.3, 258.8, 258.8, 275, 300, 350, 400, 486},
      {519.83, 515.41, 510.74, 505.39, 501.72, 500.21, 499.66, 500.33, 500.38, 499.71, 499.74,
       499.64, 500.19, 501.93, 506.78});
  SetInvertSiteData(d.site(), 0, 492.25, 23, 492.24, 1);
  FillCulvert(d.culvert, "6656365E(1)", 2, 16, 6, 0.025, 1, 1, 3);
  d.Append();
  if (!ValidateAndAnalyze(d.crossing, __LINE__)) return;
  CulvertExpected e(11);
  e.q = {0, 295.5, 591, 886.5, 1182, 1455, 1773, 2068.5, 2364, 2659.5, 2955};
  e.hw[5] = 500.91;
  e.qc[5] = 1049.7821;
  CheckCulvert(__LINE__, d.out(), 0, e);
}

// The barrel rise is 1.79 but the design headwater stands 4.729 above the inlet, so the inlet is
// deeply submerged. The crest at 115 is far higher, and the whole design flow stays in the
// culvert.
void CaseARCHOPEN() {
  CaseData d("ARCHOPEN");
  SetMinDesignMaxFlows(d.out(), 0, 50, 100);
  SetRectangularTailwater(d.channel(), 10, 0.001, 0.012, 97);
  SetConstantRoadway(d.road(), 10000, 115, 1, 30);
  SetInvertSiteData(d.site(), 0, 100, 100, 97, 1);
  d.culvert.m_sizeCategory = 0;
  d.culvert.m_sizeTable = 0;
  d.culvert.m_sizeIndex = 0;
  FillCulvert(d.culvert, "ARCHOPEN(1)", 6, 6, 1.79, 0.035, 1, 1, 0, 0.035);
  ApplyStandardSize(d.culvert, 0);
  d.Append();
  if (!ValidateAndAnalyze(d.crossing, __LINE__)) return;
  CulvertExpected e(11);
  e.q = kFlows100;
  e.hw[5] = 104.729;
  e.qc[5] = 50;
  CheckCulvert(__LINE__, d.out(), 0, e);
}

namespace {

// The flow list is evenly spaced, so design has to fall on a step: designIndex * maximum / 10 must
// equal design, as 6 * 500 / 10 = 300 does. Otherwise the analysed list would hold the design flow
// in place of a step and no longer match.
void RunArchBox(const char* crossingName, double design, double maximum, double inletElevation,
                size_t designIndex, double designHeadwater, int line) {
  CaseData d(crossingName);
  SetMinDesignMaxFlows(d.out(), 0, design, maximum);
  SetRectangularTailwater(d.channel(), 10, 0.001, 0.012, 97);
  SetConstantRoadway(d.road(), 1000, 115, 1, 30);
  SetInvertSiteData(d.site(), 0, inletElevation, 100, 97, 1);
  d.culvert.m_sizeCategory = 0;
  d.culvert.m_sizeTable = 0;
  d.culvert.m_sizeIndex = 0;
  FillCulvert(d.culvert, "ARCHBOX(1)", 10, 12, 4, 0.012, 1, 1, 0, 0.035);
  ApplyStandardSize(d.culvert, 0);
  d.Append();
  if (!ValidateAndAnalyze(d.crossing, line)) return;
  CulvertExpected e(11);
  e.q = Steps(0, maximum / 10);
  e.hw[designIndex] = designHeadwater;
  // Expecting the full design flow in the barrel also asserts that nothing goes over the road.
  e.qc[designIndex] = design;
  CheckCulvert(line, d.out(), 0, e);
}

}  // namespace

// The inlet is 8 above the outlet over a length of 100, against 3 in the plain case below.
void CaseARCHBOXSteepSlope() {
  RunArchBox("ARCHBOXSteepSlope", 300, 500, 105, 6, 109.5687, __LINE__);
}

// Same barrel and channel at a slope of 3 in 100, with the design flow at index 5.
void CaseARCHBOX() { RunArchBox("ARCHBOX", 50, 100, 100, 5, 101.391, __LINE__); }

// A slope of 8 in 100 into a rough, narrow tailwater channel, where fast barrel flow meets slow,
// deep water.
void CaseBoxJump() {
  CaseData d("Box Jump");
  SetMinDesignMaxFlows(d.out(), 0, 80, 120);
  SetRectangularTailwater(d.channel(), 5, 0.001, 0.035, 92);
  SetConstantRoadway(d.road(), 1000, 115, 1, 30);
  SetInvertSiteData(d.site(), 0, 100, 100, 92, 1);
  FillCulvert(d.culvert, "Box Jump Culv", 2, 6, 6, 0.012, 0, 1, 0);
  d.Append();
  if (!ValidateAndAnalyze(d.crossing, __LINE__)) return;
  CulvertExpected e(11);
  // Steps are 12 apart, but index 7 holds the design flow 80 where the regular step would be 84.
  // Indexes 7 below refer to that point.
  e.q = {0, 12, 24, 36, 48, 60, 72, 80, 96, 108, 120};
  e.hw[7] = 102.8;
  e.qc[7] = 80;
  CheckCulvert(__LINE__, d.out(), 0, e);
}

// The culvert flow expected at index 5 equals the design flow, and the headwater 102.43 is well
// under the crest at 115.
void CaseBOX() {
  CaseData d("BOX");
  SetMinDesignMaxFlows(d.out(), 0, 50, 100);
  SetRectangularTailwater(d.channel(), 10, 0.001, 0.03, 97);
  SetConstantRoadway(d.road(), 1000, 115, 1, 30);
  SetInvertSiteData(d.site(), 0, 100, 100, 97, 1);
  FillCulvert(d.culvert, "BOX(1)", 2, 5, 5, 0.012, 1, 1, 0);
  d.Append();
  if (!ValidateAndAnalyze(d.crossing, __LINE__)) return;
  CulvertExpected e(11);
  e.q = kFlows100;
  e.hw[5] = 102.43;
  e.qc[5] = 50;
  CheckCulvert(__LINE__, d.out(), 0, e);
}

// The pipe is far too small for the flow. At 20 it carries 6.6188, and the rest passes over the
// crest at 105 with the headwater at 105.13.
void CaseCMPA17() {
  CaseData d("CMPA17");
  SetMinDesignMaxFlows(d.out(), 0, 20, 20);
  SetTriangularTailwater(d.channel(), 2, 0.01, 0.03, 95);
  SetConstantRoadway(d.road(), 100, 105, 1, 50);
  SetInvertSiteData(d.site(), 0, 100, 100, 96, 1);
  d.culvert.m_sizeCategory = 0;
  d.culvert.m_sizeTable = 0;
  d.culvert.m_sizeIndex = 0;
  // The size is known in inches and the record holds feet, so 17 by 13 becomes about 1.417 by
  // 1.083.
  FillCulvert(d.culvert, "CMPA17(1)", 4, InchesToFeet(17), InchesToFeet(13), 0.025, 1, 1, 0);
  ApplyStandardSize(d.culvert, 0);
  // The embankment toe data come last and are the option in force.
  SetEmbankmentSiteData(d.site(), 100, 100, 3, 300, 95, 3, 1);
  d.Append();
  if (!ValidateAndAnalyze(d.crossing, __LINE__)) return;
  CulvertExpected e(11);
  e.q = Steps(0, 2);
  e.hw[10] = 105.13;
  e.qc[10] = 6.6188;
  CheckCulvert(__LINE__, d.out(), 0, e);
}

}  // namespace crossingCases
