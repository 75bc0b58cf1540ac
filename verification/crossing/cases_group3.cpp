// Exit-loss, tapered-inlet, jump, user-shape, embedded, rating-curve, irregular-channel,
// two-culvert and dissipator-reading cases.
#include "engine/records/dissipator.h"
#include "engine/energy/internal.h"
#include "verification/crossing/case_helpers.h"
#include "verification/crossing/case_lists.h"

namespace crossingCases {
namespace {

// Checks crossing analyses against expected tables for many tailwater, inlet, shape and embedment
// settings, most of them at eleven flows. A case sets up a CaseData, appends its culverts, runs
// ValidateAndAnalyze and compares each culvert by its index, leaving early when the run fails.
// CaseRecurrenceFlows46 differs: it carries on after a failed run and compares readings taken
// through the dissipator. Shared helpers build the loss, elliptical and embedded crossings, and
// some of them append the culvert themselves. Two cases also hold an ExitLossGuard across the
// analysis, which switches the exit-loss method for that scope.
Exp Steps(double first, double step) {
  Exp e(11);
  for (size_t i = 0; i < 11; ++i) e[i] = first + step * static_cast<double>(i);
  return e;
}

// Passed as the file name with the dissipator readings, which go through CheckSingleValue and not
// through CheckCulvert.
const char* const kFile = "CulvertFileUnitTests";

// ChannelLoss and ConstantTwLoss share the roadway and the culvert.
void LossCulvert(CaseData& d, const char* name) {
  // Flows and tailwater are the caller's part and are set before this is called.
  SetConstantRoadway(d.road(), 500, 1425.21, 1, 40);
  SetInvertSiteData(d.site(), 0, 1420.8, 82.8, 1420.5, 1);
  FillCulvert(d.culvert, name, 1, 2, 2, 0.012, 1, 1, 0);
  // The culvert is appended here, so callers go straight to the analysis; a second Append would
  // add another barrel to the crossing.
  d.Append();
}

}  // namespace

// The tailwater rises with the flow until it stands above the road. At 20 its depth 4.91 over
// 1420.5 gives 1425.41, practically the headwater 1425.4085, so almost no head is left and the
// barrel carries 0.0586. The culvert flow peaks at 16 and then falls.
void CaseChannelLoss() {
  CaseData d("ChannelLoss");
  SetMinDesignMaxFlows(d.out(), 0, 10, 20);
  SetRectangularTailwater(d.channel(), 3, 0.0001, 0.012, 1420.5);
  LossCulvert(d, "ChannelLoss");
  // The guard needs a name: an unnamed temporary would be destroyed at the end of this statement,
  // before the analysis runs. Its destructor restores the standard method on the early return as
  // well, so later cases are not affected.
  ExitLossGuard usuMethod;
  if (!ValidateAndAnalyze(d.crossing, __LINE__)) return;
  CulvertExpected e(11);
  e.q = Steps(0, 2);
  e.qc = {0, 2, 4, 6, 8, 10, 12, 14, 14.9134, 9.7209, 0.0586};
  e.hw = {1420.8, 1421.5396, 1421.9931, 1422.4845, 1422.9652, 1423.52,
          1424.1, 1424.7,    1425.2174, 1425.2417, 1425.4085};
  e.ic = {0, 0.67, 0.97, 1.24, 1.48, 1.7, 1.92, 2.14, 2.2448, 1.6728, 0.109};
  // Outlet control governs at every flow above zero: each value exceeds the inlet depth in the row
  // above and equals the headwater less 1420.8. At 10 that is 1423.52 - 1420.8 = 2.72.
  e.oc = {0, 0.7396, 1.19, 1.68, 2.17, 2.72, 3.3, 3.9, 4.42, 4.44, 4.61};
  e.yn = {0, 0.4963, 0.7106, 0.8855, 1.0482, 1.2055, 1.368, 1.5521, 1.6567, 1.1834, 0.0853};
  e.yc = {0, 0.49, 0.7, 0.87, 1.01, 1.13, 1.24, 1.35, 1.3917, 1.1147, 0.0822};
  // The outlet depth follows the tailwater depth until that passes the rise of 2, so 1.84 is kept
  // but 2.3 becomes 2.
  e.yo = {0, 0.8213, 1.35, 1.84, 2, 2, 2, 2, 2, 2, 2};
  e.tw = {0, 0.82, 1.35, 1.84, 2.3, 2.75, 3.19, 3.62, 4.05, 4.48, 4.91};
  e.vo = {0, 1.6455, 1.7704, 1.9874, 2.55, 3.18, 3.82, 4.46, 4.75, 3.09, 0.02};
  e.vtw = {0, 0.81, 0.99, 1.09, 1.16, 1.21, 1.25, 1.29, 1.32, 1.34, 1.36};
  CheckCulvert(__LINE__, d.out(), 0, e);
}

// The tailwater channel starts at 157.74, far above the outlet at 96.0, so the barrel is drowned
// at every flow. The no-flow headwater is therefore the channel's own level and not the inlet
// invert.
void CaseCIRSIDE() {
  CaseData d("CIR-SIDE");
  SetMinDesignMaxFlows(d.out(), 0, 200, 200);
  SetRectangularTailwater(d.channel(), 10, 0.01, 0.012, 157.74);
  SetConstantRoadway(d.road(), 656.17, 196.85, 1, 197.0);
  SetInvertSiteData(d.site(), 0, 100.0, 100.0, 96.0, 1);
  EQV7CulvertCalcs& c = d.culvert;
  SetCulvertName(c, "CIR-SIDE(1)");
  c.m_shapeCode = 1;
  c.m_span = 4.0;
  c.m_rise = 4.0;
  c.m_manningsN = 0.024;
  ApplyShapeMaterial(c, 2);
  ApplyShapeEntranceType(c, 3);
  c.m_faceWidth = 8.0;
  c.m_sideTaper = 4.0;
  ApplyShapeInlet(c, 0);
  // The depression fields below are filled in together with this flag. The other cases that set
  // the flag themselves set it to false and leave the depression fields alone.
  c.m_inletDepression = true;
  c.m_depression = 2.0;
  c.m_depressionSlope = 2.0;
  c.m_crestWidth = 4.0;
  d.Append();
  if (!ValidateAndAnalyze(d.crossing, __LINE__)) return;
  CulvertExpected e(11);
  e.q = Steps(0, 20);
  e.qc[10] = 200;
  e.hw = {157.74,   158.1968, 158.7202, 159.4379, 160.3646, 161.5064,
          162.8659, 164.4456, 166.2463, 168.2688, 170.5142};
  e.yo = Const(11, 4.0);
  // These depths are not measured from the site's inlet at 100.0: headwater less depth gives about
  // 98.17 along the whole row, for instance 170.5142 - 72.3404. A new value has to use the same
  // base.
  e.oc = {59.57,   60.023,  60.5464, 61.2641, 62.1908, 63.3326,
          64.6922, 66.2719, 68.0726, 70.0951, 72.3404};
  CheckCulvert(__LINE__, d.out(), 0, e);
}

// Fast flow leaves the barrel at small flows, and from 60 on the outlet is full. The expected
// depth jumps from 0.87 to 5 and the velocity drops from 19.6524 to 3.055.
void CaseCircleJump() {
  CaseData d("Circle Jump");
  SetMinDesignMaxFlows(d.out(), 0, 80, 150);
  SetRectangularTailwater(d.channel(), 5, 0.001, 0.035, 92.0);
  SetConstantRoadway(d.road(), 1000, 115.0, 1, 30);
  SetInvertSiteData(d.site(), 0, 100.0, 100.0, 92.0, 1);
  FillCulvert(d.culvert, "Circle Jump Culv", 1, 5.0, 5.0, 0.012, 0, 1, 0);
  d.Append();
  if (!ValidateAndAnalyze(d.crossing, __LINE__)) return;
  CulvertExpected e(11);
  // With steps of 15 the sixth value would be 75; the design flow 80 is nearer to it than to 90
  // and takes its place.
  e.q = {0, 15, 30, 45, 60, 80, 90, 105, 120, 135, 150};
  e.qc[5] = 80;
  e.hw = {100, 101.367, 101.958, 102.44, 102.94, 103.545, 103.825, 104.23, 104.64, 105.72, 107.19};
  // A negative outlet depth is valid: it puts the outlet-control level at 100 - 5.923 = 94.077,
  // below the inlet invert but still above the outlet at 92.
  e.oc[1] = -5.923;
  e.yo = {0, 0.5, 0.7, 0.87, 5, 5, 5, 5, 5, 5, 5};
  e.vo = {0, 14.8137, 17.8796, 19.6524, 3.055, 4.074, 4.583, 5.347, 6.111, 6.875, 7.64};
  CheckCulvert(__LINE__, d.out(), 0, e);
}

// The design flow 5.6 replaces the regular step 8 * 0.72 = 5.76, which is why index 8 holds the
// expected culvert flow.
void CaseCIRCLE() {
  CaseData d("CIRCLE");
  SetMinDesignMaxFlows(d.out(), 0, 5.6, 7.2);
  SetRectangularTailwater(d.channel(), 10, 0.001, 0.012, 1415.0);
  SetConstantRoadway(d.road(), 500, 1425.21, 1, 40);
  SetInvertSiteData(d.site(), 0, 1420.8, 82.8, 1418.06, 1);
  FillCulvert(d.culvert, "CIRCLE(1)", 1, 1.5, 1.5, 0.012, 1, 1, 0);
  d.Append();
  if (!ValidateAndAnalyze(d.crossing, __LINE__)) return;
  CulvertExpected e(11);
  e.q = {0, 0.72, 1.44, 2.16, 2.88, 3.6, 4.32, 5.04, 5.6, 6.48, 7.2};
  e.qc[8] = 5.6;
  e.hw = {1420.8,  1421.22, 1421.4,  1421.55, 1421.7, 1421.84,
          1421.96, 1422.08, 1422.17, 1422.32, 1422.45};
  CheckCulvert(__LINE__, d.out(), 0, e);
}

// The same barrel as ChannelLoss with a still pool in place of a flowing channel. The tailwater is
// 2.5 deep against a rise of 2.0, so the barrel runs full and the headwater's rise above the pool
// grows with the square of the flow: 0.373 at 10 and 1.4923 at 20.
void CaseConstantTwLoss() {
  CaseData d("ConstantTwLoss");
  SetMinDesignMaxFlows(d.out(), 0, 10, 20);
  SetConstantTailwater(d.channel(), 1420.5, d.out(), 1423.0);
  LossCulvert(d, "ConstantTwLoss");
  // Created before the analysis and kept to the end of the case, so the run uses the USU method.
  ExitLossGuard usuMethod;
  if (!ValidateAndAnalyze(d.crossing, __LINE__)) return;
  CulvertExpected e(11);
  e.q = Steps(0, 2);
  e.qc[5] = 10;
  e.hw = {1423,      1423.0149, 1423.0596, 1423.1343, 1423.2387, 1423.373,
          1423.5372, 1423.7312, 1423.955,  1424.2087, 1424.4923};
  e.tw = Const(11, 2.5);
  e.yo = Const(11, 2.0);
  e.vtw = Const(11, 0);
  // Headwater less the inlet invert: 1423 - 1420.8 = 2.2 with no flow, and 1424.4923 - 1420.8 =
  // 3.6923 at the last point.
  e.oc[0] = 2.2;
  e.oc[10] = 3.6923;
  CheckCulvert(__LINE__, d.out(), 0, e);
}

// A shape given by coordinates, checked at all eleven flows for headwater, outlet depth and
// velocity.
void CaseCOORDME() {
  CaseData d("COORDME");
  SetMinDesignMaxFlows(d.out(), 0, 50, 100);
  SetRectangularTailwater(d.channel(), 10, 0.001, 0.012, 97.0);
  SetConstantRoadway(d.road(), 1000, 115.0, 1, 30);
  SetInvertSiteData(d.site(), 0, 100.0, 100.0, 97.0, 1);
  FillCulvert(d.culvert, "COORDME(1)", 5, 19.99, 7.5, 0.035, 1, 1, 0, 0.035);
  // Three lists of equal length: stations, top heights and bottom heights. Top and bottom meet at
  // 1.62 at both ends, which closes the section. The stations span 20.04 - 0.05 = 19.99 and the
  // top peaks at 7.5, matching the span and rise passed above, so edit all of them together.
  SetUserShape(d.culvert,
               {0.05, 0.19, 0.42, 0.73, 1.13, 1.59, 3.47, 5.54, 7.76, 10.04, 12.33, 14.54, 16.6,
                18.49, 18.95, 19.35, 19.67, 19.9, 20.04},
               {1.62, 2.26, 2.87, 3.43, 3.95, 4.41, 5.73, 6.7, 7.3, 7.5, 7.3, 6.7, 5.73, 4.41, 3.95,
                3.43, 2.87, 2.25, 1.62},
               {1.62, 0.98, 0.38, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0.38, 0.98, 1.62});
  d.Append();
  if (!ValidateAndAnalyze(d.crossing, __LINE__)) return;
  CulvertExpected e(11);
  e.q = Steps(0, 10);
  e.qc[5] = 50;
  e.hw = {100, 100.32, 100.51, 100.68, 100.84, 101, 101.15, 101.27, 101.39, 101.5, 101.61};
  e.oc[1] = -2.543;
  // The depths do not rise evenly, and the velocities mirror them: 0.7 goes with 1.48 at a flow of
  // 20, and 0.4 with 3.93 at 30. Do not smooth one row without the other.
  e.yo = {0, 0.2, 0.7, 0.4, 0.47, 0.55, 0.61, 1.58, 0.73, 1.87, 2.01};
  e.vo = {0, 2.6, 1.48, 3.93, 4.45, 4.81, 5.15, 2.27, 5.75, 2.46, 2.54};
  CheckCulvert(__LINE__, d.out(), 0, e);
}

// Covers a very wide range, 10 to 10000, through one small barrel. Nearly all the water crosses
// the road at the top end, and the culvert flow falls from 190.2335 to 13.3246 as the flow grows.
void CaseDepthsDidntAddUp() {
  CaseData d("DepthsDidntAddUp");
  SetMinDesignMaxFlows(d.out(), 10, 10000, 10000);
  SetTrapezoidalTailwater(d.channel(), 4, 3, 0.01, 0.04, 100.0);
  // The road is a shallow V with its low point, 110, in the middle. The highest expected
  // headwater, 114.8, stays just under the ends at 115.
  SetIrregularRoadway(d.road(), 3, 1, 36, {0, 1000, 2000}, {115, 110, 115});
  SetInvertSiteData(d.site(), 0, 101.0, 76.0, 100.0, 1);
  FillCulvert(d.culvert, "DepthsDidntAddUp", 1, 4.0, 4.0, 0.012, 1, 0, 2, 0.012, 0);
  d.Append();
  if (!ValidateAndAnalyze(d.crossing, __LINE__)) return;
  CulvertExpected e(11);
  e.q = Steps(10, 999);
  e.qc = {10,      190.2335, 163.4209, 140.6812, 119.0967, 96.89,
          71.8718, 39.1976,  23.2603,  16.1373,  13.3246};
  e.hw = {102.23, 111.29, 111.79, 112.14, 112.41, 112.65, 112.86, 113.07, 113.62, 114.21, 114.8};
  e.yo = Const(11, 4.0);
  // At the smallest flow, 10, the outlet is shallow; from the second point on it is full at 4.0.
  e.yo[0] = 0.66;
  CheckCulvert(__LINE__, d.out(), 0, e);
}

// Two unlike culverts share one headwater pool, one tailwater and one road.
void CaseDoubleBox() {
  CaseData d("DoubleBox");
  SetMinDesignMaxFlows(d.out(), 0, 1617, 3864);
  // The list serves both as the flow column of the tailwater table and as the expected flows, so
  // each analysed flow has its own elevation. Index 4 is the design flow 1617, where the regular
  // step would be 1545.6.
  const std::vector<double> flows = {0,      386.4,  772.8,  1159.2, 1617, 1932,
                                     2318.4, 2704.8, 3091.2, 3477.6, 3864};
  SetTailwaterElevationTable(
      d.channel(), 3.19, d.out(), flows,
      {3.19, 9.03, 10.06, 10.7, 11.2, 11.28, 11.93, 12.21, 12.47, 12.7, 12.91});
  SetIrregularRoadway(d.road(), 15, 1, 20,
                      {64500, 64950, 65000, 65050, 65073, 65100, 65150, 65200, 65250, 65300, 65350,
                       65400, 65450, 65500, 65982},
                      {12.31, 12.1, 12.0, 12.03, 11.4, 11.95, 11.78, 11.9, 11.89, 11.89, 11.88,
                       11.85, 12.1, 12.25, 13.2});
  SetInvertSiteData(d.site(), 0, 3.2, 50.0, 3.19, 4);
  FillCulvert(d.culvert, "DoubleBox(1)", 2, 7.03, 8.0, 0.012, 1, 1, 0);
  d.Append();
  // The second culvert is the same record edited: whatever is not rewritten carries over.
  SetInvertSiteData(d.site(), 0, 4.66, 32.0, 4.31, 1);
  FillCulvert(d.culvert, "DoubleBox(2)", 2, 10.0, 5.0, 0.012, 1, 1, 0);
  // The second Append makes this culvert index 1; the checks below rely on that order.
  d.Append();
  if (!ValidateAndAnalyze(d.crossing, __LINE__)) return;
  CulvertExpected first(11);
  first.q = flows;
  first.hw = {3.2,     9.1103,  10.3022, 11.1781, 11.9875, 12.192,
              12.5044, 12.6577, 12.793,  12.915,  13.0443};
  // Depths are the table's elevations less the channel invert 3.19: 9.03 - 3.19 = 5.84.
  first.tw = {0, 5.84, 6.87, 7.51, 8.01, 8.09, 8.74, 9.02, 9.28, 9.51, 9.72};
  first.vtw = Const(11, 0);
  // Flows, headwater and tailwater belong to the crossing and not to a barrel, so the copy takes
  // them over and the culvert flows are then set separately. Below the road's low point, 11.4, the
  // two flows add up to the total within the tables' precision: 301.2412 + 85.167 is about 386.4.
  CulvertExpected second = first;
  first.qc = {0,         301.2412, 614.304,  937.7897, 1271.8852, 1368.1088,
              1085.2495, 957.901,  813.7052, 663.2543, 523.1847};
  second.qc = {0,        85.167,   158.6445, 221.5177, 284.402, 306.0615,
               242.7825, 214.2672, 181.9658, 148.2913, 117.1785};
  CheckCulvert(__LINE__, d.out(), 0, first);
  CheckCulvert(__LINE__, d.out(), 1, second);
}

// The tailwater comes from a rating curve whose last flow, 2002, lies just beyond the largest
// analysed flow, 2000, so each lookup stays inside the table. The three columns are matched by
// position and must keep equal lengths.
void CaseDryCreek() {
  CaseData d("DryCreek");
  SetMinDesignMaxFlows(d.out(), 0, 1800, 2000);
  // The channel invert is 0.99 below the culvert outlet at 4588.47. Tailwater depths count from
  // the invert, so the expected depth is 0.99 with no flow and 4591.5 - 4587.48 = 4.02 at 200.
  const double invert = 4587.48;
  SetRatingCurveTailwater(
      d.channel(), invert, d.out(),
      {0, 100, 200, 400, 480, 600, 800, 1000, 1050, 1200, 1400, 1600, 1800, 2002},
      {4588.47, 4590.25, 4591.5, 4593.52, 4594.12, 4594.74, 4595.53, 4596.17, 4596.31, 4596.71,
       4597.17, 4597.57, 4597.94, 4598.3},
      {0, 2.13, 4.39, 5.404, 5.696, 6.07, 6.579, 6.995, 7.089, 7.35, 7.662, 7.94, 8.192, 8.423});
  SetConstantRoadway(d.road(), 50, 4597.8, 1, 1.0);
  SetInvertSiteData(d.site(), 0, 4588.71, 39.22, 4588.47, 1);
  FillCulvert(d.culvert, "DryCreek", 1, 6.5, 6.5, 0.013, 1, 0, 2, 0.013, 0);
  d.Append();
  if (!ValidateAndAnalyze(d.crossing, __LINE__)) return;
  CulvertExpected e(11);
  e.q = Steps(0, 200);
  // The barrel takes the whole flow up to 400. At 600 the headwater 4598.78 is over the crest at
  // 4597.8, and from there the barrel stays between about 449 and 473.
  e.qc = {0, 200, 400, 448.9068, 463.93, 462.54, 462.47, 464.09, 467.06, 470.2623, 473.0806};
  e.hw = {4588.71, 4594.13, 4597.66, 4598.78, 4599.48, 4600.09,
          4600.63, 4601.12, 4601.57, 4601.99, 4602.4};
  e.tw = {0.99, 4.02, 6.04, 7.26, 8.05, 8.69, 9.23, 9.69, 10.09, 10.46, 10.82};
  CheckCulvert(__LINE__, d.out(), 0, e);
}

// A deep constant pool backs up a steep barrel, which falls 5 over a length of 50. Below the crest
// at 398.2 the barrel carries the whole flow; at 200 the headwater reaches 398.229 and the culvert
// flow is 191.9419.
void CaseEarlyHydJump() {
  CaseData d("Early Hyd Jump");
  SetMinDesignMaxFlows(d.out(), 0, 500, 500);
  SetConstantTailwater(d.channel(), 384.0, d.out(), 395.1);
  SetConstantRoadway(d.road(), 500, 398.2, 1, 48);
  SetInvertSiteData(d.site(), 0, 390.0, 50.0, 385.0, 1);
  FillCulvert(d.culvert, "Early Hyd Jump Culv", 1, 5.0, 5.0, 0.011, 4, 1, 3);
  d.Append();
  if (!ValidateAndAnalyze(d.crossing, __LINE__)) return;
  CulvertExpected e(11);
  e.q = Steps(0, 50);
  e.qc = {0, 50, 100, 150, 191.9419, 193.5676, 194.686, 195.614, 196.47, 197.25, 197.966};
  e.hw = {395.1,   395.259, 395.812, 396.734, 398.229, 398.313,
          398.371, 398.42,  398.465, 398.505, 398.543};
  // Measured from the channel invert, 395.1 - 384.0 = 11.1, and not from the outlet, which is 1
  // higher.
  e.tw = Const(11, 11.1);
  e.yo = Const(11, 5.0);
  CheckCulvert(__LINE__, d.out(), 0, e);
}

namespace {

// ELLIPSE and Elliptical Jump: size 0, 0, 0 of shape 3, 232 by 153 in, standard size applied.
void EllipticalCulvert(CaseData& d, const char* name, int material) {
  EQV7CulvertCalcs& c = d.culvert;
  SetCulvertName(c, name);
  c.m_shapeCode = 3;
  c.m_sizeCategory = 0;
  c.m_sizeTable = 0;
  c.m_sizeIndex = 0;
  // 232 inches is 19.333 ft and 153 inches is 12.75 ft; the second is the full outlet depth that
  // the Elliptical Jump case expects.
  c.m_span = InchesToFeet(232);
  c.m_rise = InchesToFeet(153);
  c.m_manningsN = 0.034;
  ApplyShapeMaterial(c, material);
  ApplyShapeEntranceType(c, 1);
  ApplyShapeInlet(c, 0);
  c.m_inletDepression = false;
  ApplyStandardSize(c, 0);
  // Appended here, so the calling cases set flows, tailwater, roadway and site first and analyse
  // right after.
  d.Append();
}

}  // namespace

// The road is far above the expected headwaters, so the design flow of 50 stays in the barrel.
// Headwater rises at a slowing rate, from 0.84 above the inlet at 10 to 2.297 at 100.
void CaseELLIPSE() {
  CaseData d("ELLIPSE");
  SetMinDesignMaxFlows(d.out(), 0, 50, 100);
  SetRectangularTailwater(d.channel(), 10, 0.001, 0.012, 97.0);
  SetConstantRoadway(d.road(), 10000, 115.0, 1, 30);
  SetInvertSiteData(d.site(), 0, 100.0, 100.0, 97.0, 1);
  EllipticalCulvert(d, "ELLIPSE(1)", 1);
  if (!ValidateAndAnalyze(d.crossing, __LINE__)) return;
  CulvertExpected e(11);
  e.q = Steps(0, 10);
  e.qc[5] = 50;
  e.hw = {100,    100.8405, 101.165, 101.404, 101.5941, 101.75,
          101.88, 102,      102.107, 102.204, 102.297};
  CheckCulvert(__LINE__, d.out(), 0, e);
}

// A long, steep barrel, falling 70 over 1000, that empties into a narrow, rough channel.
void CaseEllipticalJump() {
  CaseData d("Elliptical Jump");
  SetMinDesignMaxFlows(d.out(), 0, 450, 900);
  SetRectangularTailwater(d.channel(), 5, 0.001, 0.035, 30.0);
  SetConstantRoadway(d.road(), 1000, 115.0, 1, 30);
  SetInvertSiteData(d.site(), 0, 100.0, 1000.0, 30.0, 1);
  EllipticalCulvert(d, "Elliptical Jump Culv", 0);
  if (!ValidateAndAnalyze(d.crossing, __LINE__)) return;
  CulvertExpected e(11);
  e.q = Steps(0, 90);
  e.qc[5] = 450;
  e.hw = {100,     102.179, 102.982, 103.667, 104.244, 104.758,
          105.228, 105.661, 106.076, 106.51,  107.03};
  // The outlet-control level can lie far below the inlet on such a drop: 100 - 61.35 = 38.65 at
  // the first flow. At the last one, 6.727 is still less than the headwater depth 7.03, so the
  // inlet governs.
  e.oc[1] = -61.35;
  e.oc[10] = 6.727;
  // The outlet is full at 180 and again from 360, but at 270 the depth is 2.0857 with a velocity
  // of 13.769. The dip is part of the expected result, and both rows carry it.
  e.yo = {0, 8.62, 12.75, 2.0857, 12.75, 12.75, 12.75, 12.75, 12.75, 12.75, 12.75};
  e.vo = {0, 0.6516, 0.942, 13.769, 1.885, 2.356, 2.828, 3.299, 3.77, 4.242, 4.713};
  CheckCulvert(__LINE__, d.out(), 0, e);
}

namespace {

// The bed raises the inlet by embedmentInches / 12, which shows in the no-flow headwater: 12
// inches over 1417.8 gives 1418.8. headwater needs one value for each of the eleven flows, and
// culvertFlow is given from the index where the case starts checking it.
void RunEmbedded(const char* crossingName, double embedmentInches, const Exp& headwater,
                 const Exp& culvertFlow, int line) {
  CaseData d(crossingName);
  SetMinDesignMaxFlows(d.out(), 0, 100, 150);
  SetRectangularTailwater(d.channel(), 10, 0.001, 0.012, 1415.0);
  SetConstantRoadway(d.road(), 500, 1425.21, 1, 40);
  SetInvertSiteData(d.site(), 0, 1417.8, 82.8, 1415.06, 1);
  FillCulvert(d.culvert, "Embed", 1, 4.0, 4.0, 0.012, 1, 1, 2, 0.035, embedmentInches);
  d.Append();
  if (!ValidateAndAnalyze(d.crossing, line)) return;
  CulvertExpected e(11);
  // Index 7 is the design flow 100 in place of the regular step 105.
  e.q = {0, 15, 30, 45, 60, 75, 90, 100, 120, 135, 150};
  e.hw = headwater;
  e.qc = culvertFlow;
  CheckCulvert(line, d.out(), 0, e);
}

}  // namespace

// From places its list at index 7 onward, so the four values belong to the flows 100, 120, 135 and
// 150. The barrel carries all of the 100, then levels off near 102 as the road overflows.
void CaseEmbedded10() {
  RunEmbedded("1.0' Embedded", 12,
              {1418.8, 1420.118, 1420.8875, 1421.5702, 1422.3274, 1423.2361, 1424.3188, 1425.1441,
               1425.2664, 1425.2924, 1425.3138},
              From(11, 7, {100, 101.3702, 101.6603, 101.9041}), __LINE__);
}

// The deeper bed leaves less opening: the road at 1425.21 is already overtopped at 90, index 6,
// where the barrel takes 79.5846.
void CaseEmbedded15() {
  RunEmbedded("1.5' Embedded", 18,
              {1419.3, 1420.6031, 1421.4055, 1422.282, 1423.3953, 1424.7706, 1425.2554, 1425.2745,
               1425.3063, 1425.3265, 1425.3454},
              From(11, 6, {79.5846, 79.7772, 80.0893, 80.282, 80.4622}), __LINE__);
}

// With half of the 4 ft barrel filled, overtopping begins at 75, index 5, and the barrel stays
// near 62 to 63.
void CaseEmbedded20() {
  RunEmbedded("2.0' Embedded", 24,
              {1419.8, 1421.0788, 1422.003, 1423.2249, 1424.9452, 1425.25, 1425.2801, 1425.29,
               1425.32, 1425.3531, 1425.36},
              From(11, 5, {62.2516, 62.4572, 62.5716, 62.7733, 62.9086, 63.0337}), __LINE__);
}

// The shallowest bed of the four. At 120 the headwater, 1425.2118, barely clears the crest and the
// barrel still carries 119.2331.
void CaseEmbedded05() {
  RunEmbedded("0.5' Embedded", 6,
              {1418.3, 1419.6497, 1420.4303, 1421.0752, 1421.7121, 1422.4187, 1423.2364, 1423.853,
               1425.2118, 1425.257, 1425.284},
              From(11, 7, {100, 119.2331, 119.821, 120.1588}), __LINE__);
}

// The smallest flow is 109, not zero, so the steps are (821 - 109) / 10 = 71.2 and the list starts
// at 109. The design flow 387 replaces the step 393.8 at index 4.
void CaseEmbedEllipse() {
  CaseData d("EmbedEllipse");
  SetMinDesignMaxFlows(d.out(), 109, 387, 821);
  SetTrapezoidalTailwater(d.channel(), 19, 3, 0.0148, 0.035, 1040.0);
  SetConstantRoadway(d.road(), 100, 1048.62, 1, 22);
  SetInvertSiteData(d.site(), 0, 1039.8, 54.0, 1039.0, 1);
  EQV7CulvertCalcs& c = d.culvert;
  SetCulvertName(c, "EmbedEllipse");
  c.m_shapeCode = 3;
  c.m_sizeCategory = 0;
  c.m_sizeTable = 0;
  c.m_sizeIndex = 16;
  c.m_span = InchesToFeet(121);
  c.m_rise = InchesToFeet(77);
  c.m_manningsN = 0.012;
  c.m_bottomManningsN = 0.035;
  ApplyShapeMaterial(c, 2);
  ApplyShapeEntranceType(c, 1);
  ApplyShapeInlet(c, 0);
  c.m_inletDepression = false;
  // In inches, like the embedment passed to RunEmbedded, while span and rise above are converted
  // to feet.
  c.m_embedmentDepth = 12;
  d.Append();
  if (!ValidateAndAnalyze(d.crossing, __LINE__)) return;
  CulvertExpected e(11);
  e.q = {109, 180.2, 251.4, 322.6, 387, 465, 536.2, 607.4, 678.6, 749.8, 821};
  // The barrel takes all of the design flow; from 465 on the headwater is over the crest at
  // 1048.62 and part of the flow crosses the road.
  e.qc = From(11, 4, {387, 449.1362, 461.2176, 470.4566, 478.5137, 485.853, 492.6679});
  e.hw = {1043.8599, 1045.0225, 1046.0641, 1047.0312, 1047.8717, 1048.77,
          1049.02,   1049.21,   1049.38,   1049.54,   1049.68};
  // Outlet depth and critical depth are expected to be equal at both ends of the range, 1.69 and
  // 4.2, meaning the flow leaves the barrel at critical depth there.
  e.yo[0] = 1.69;
  e.yo[10] = 4.2;
  e.yc[0] = 1.69;
  e.yc[10] = 4.2;
  CheckCulvert(__LINE__, d.out(), 0, e);
}

// The no-flow headwater is 100.42 and not 100 because the 5 inches of embedment raise the inlet
// bed by about 0.42 ft.
void CaseSouthDakotaBox40() {
  CaseData d("South Dakota Box Culvert");
  SetMinDesignMaxFlows(d.out(), 0, 30, 200);
  SetRectangularTailwater(d.channel(), 10, 0.001, 0.03, 97.0);
  SetConstantRoadway(d.road(), 1000, 115.0, 1, 30);
  SetInvertSiteData(d.site(), 0, 100.0, 100.0, 97.0, 1);
  FillCulvert(d.culvert, "South Dakota Box Culvert", 11, 5.0, 5.0, 0.012, 1, 1, 0, 0.035, 5);
  d.Append();
  if (!ValidateAndAnalyze(d.crossing, __LINE__)) return;
  CulvertExpected e(11);
  // The design flow 30 is equally far from the steps 20 and 40; the expected list keeps 20 and
  // replaces 40.
  e.q = {0, 20, 30, 60, 80, 100, 120, 140, 160, 180, 200};
  e.qc[2] = 30;
  e.hw = {100.42,   101.8157, 102.2499, 103.3223, 103.8683, 104.3265,
          104.7423, 105.1531, 105.5893, 106.0747, 106.6274};
  CheckCulvert(__LINE__, d.out(), 0, e);
}

// Starts at a flow of 50 with steps of 15. The design flow 106.9 stands at index 4 in place of
// 110, and all headwaters stay below the crest at 4015.
void CaseEmbed() {
  CaseData d("Embed");
  SetMinDesignMaxFlows(d.out(), 50, 106.9, 200);
  SetRectangularTailwater(d.channel(), 10, 0.001, 0.03, 4001.0);
  SetConstantRoadway(d.road(), 100, 4015.0, 1, 30);
  SetInvertSiteData(d.site(), 0, 4001.0, 60.0, 4000.0, 1);
  FillCulvert(d.culvert, "Embed", 1, 5.0, 5.0, 0.012, 1, 1, 2, 0.035, 12);
  d.Append();
  if (!ValidateAndAnalyze(d.crossing, __LINE__)) return;
  CulvertExpected e(11);
  e.q = {50, 65, 80, 95, 106.9, 125, 140, 155, 170, 185, 200};
  e.qc[4] = 106.9;
  e.hw = {4004.638,  4005.133,  4005.62,  4006.137,  4006.609, 4007.6067,
          4008.5396, 4009.5267, 4010.569, 4011.6675, 4012.8226};
  CheckCulvert(__LINE__, d.out(), 0, e);
}

// Checks that the dissipator reads the right values from an analysed crossing. Since a failed run
// does not end the case, that failure and any differing readings are recorded in the same pass.
void CaseRecurrenceFlows46() {
  CaseData d("Recurrence Flows");
  SetMinDesignMaxFlows(d.out(), 0, 500, 750);
  SetTrapezoidalTailwater(d.channel(), 8, 2, 0.03, 0.04, 93.0);
  SetConstantRoadway(d.road(), 25, 120.0, 1, 40);
  SetInvertSiteData(d.site(), 0, 100.0, 250.0, 93.0, 1);
  EQV7CulvertCalcs& c = d.culvert;
  SetCulvertName(c, "workshop9");
  c.m_shapeCode = 2;
  c.m_span = 5.0;
  c.m_rise = 5.0;
  c.m_manningsN = 0.012;
  ApplyShapeMaterial(c, 1);
  ApplyShapeEntranceType(c, 2);
  c.m_faceWidth = 8.0;
  c.m_sideTaper = 4.0;
  ApplyShapeInlet(c, 3);
  c.m_inletDepression = false;
  d.Append();
  // The dissipator readings are compared whatever validation and analysis gave.
  ValidateAndAnalyze(d.crossing, __LINE__);
  qv7Energy::EDissIncResBoxData& data =
      d.crossing.m_culverts[0].m_energyDissipation.m_internal.m_incResBox;
  // The readings are taken for a chosen culvert, so index 0, the only one appended, is selected
  // before the box is built on this data.
  data.SetCulvert(0);
  const qv7Energy::EDissIncResBox box(data);
  const ECrossing& x = d.crossing;
  CheckSingleValue(kFile, __LINE__, box.GetCulvertSpan(x), 5, "dissipator culvert span");
  CheckSingleValue(kFile, __LINE__, box.GetCulvertRise(x), 5, "dissipator culvert rise");
  // Index 7 is the design point: the regular step 7 * 75 = 525 gives way to 500. The other outlet
  // and tailwater readings use the same index.
  CheckSingleValue(kFile, __LINE__, box.GetOutletDepth(x, 7), 4.04, "dissipator outlet depth");
  CheckSingleValue(kFile, __LINE__, box.GetOutletVelocity(x, 7), 24.74,
                   "dissipator outlet velocity");
  CheckSingleValue(kFile, __LINE__, box.GetOutletFroudeNumber(x, 7), 2.17,
                   "dissipator outlet Froude number");
  CheckSingleValue(kFile, __LINE__, box.GetTailwaterDepth(x, 7), 3.26,
                   "dissipator tailwater depth");
  CheckSingleValue(kFile, __LINE__, box.GetTailwaterVelocity(x, 7), 10.55,
                   "dissipator tailwater velocity");
  // The site's fall over its length: (100 - 93) / 250 = 0.028.
  CheckSingleValue(kFile, __LINE__, box.GetCulvertSlope(x), 0.028, "dissipator culvert slope");
}

// A narrow range, 240 to 270, in steps of 3, with a tailwater from a surveyed section. The highest
// headwater, 344.8561, is below the road's low point, 345.26, so the last point expects the full
// 270 in the barrel.
void CaseEX4FFF() {
  CaseData d("EX-4FFF");
  SetMinDesignMaxFlows(d.out(), 240, 270, 270);
  SetIrregularTailwater(d.channel(), 0.0054, 12,
                        {0, 53, 106, 119, 121, 125, 129, 133, 135, 150, 232, 256},
                        {344.97, 343.93, 343.26, 342.21, 341.02, 339.45, 340.88, 342.66, 342.31,
                         342.81, 342.74, 344.61},
                        {0.15, 0.15, 0.15, 0.04, 0.04, 0.04, 0.04, 0.15, 0.15, 0.15, 0.15, 0.15});
  SetIrregularRoadway(d.road(), 7, 1, 26, {0, 48, 98, 140, 184, 231, 275},
                      {346.34, 345.7, 345.45, 345.37, 345.26, 345.36, 345.5});
  SetEmbankmentSiteData(d.site(), 0, 339.66, 0, 50.17, 339.65, 0, 1);
  FillCulvert(d.culvert, "EX-4FFF(1)", 2, 11.0, 3.95, 0.019, 1, 1, 5);
  d.Append();
  if (!ValidateAndAnalyze(d.crossing, __LINE__)) return;
  CulvertExpected e(11);
  e.q = Steps(240, 3);
  e.qc[10] = 270;
  e.hw = {344.4485, 344.4923, 344.5331, 344.5754, 344.6184, 344.6601,
          344.7026, 344.7412, 344.7793, 344.8176, 344.8561};
  CheckCulvert(__LINE__, d.out(), 0, e);
}

// The road is overtopped from 360 on, where the headwater is 110.276 against a crest of 110.0.
void CaseEX6FFC() {
  CaseData d("EX-6FFC");
  SetMinDesignMaxFlows(d.out(), 0, 1001, 1200);
  SetTrapezoidalTailwater(d.channel(), 10, 2, 0.03, 0.025, 99.0);
  SetConstantRoadway(d.road(), 200, 110.0, 1, 50);
  SetInvertSiteData(d.site(), 100.0, 100.0, 600.0, 99.0, 1);
  FillCulvert(d.culvert, "EX-6FFC(1)", 2, 7.0, 3.0, 0.012, 1, 1, 2);
  d.Append();
  if (!ValidateAndAnalyze(d.crossing, __LINE__)) return;
  CulvertExpected e(11);
  // Index 8 is the design flow 1001 in place of the regular step 960.
  e.q = {0, 120, 240, 360, 480, 600, 720, 840, 1001, 1080, 1200};
  // The culvert flow peaks at 282.3811, for a total of 840, and then falls again. The decrease is
  // an expected result, so the row is not meant to rise throughout.
  e.qc = From(11, 3, {272.88, 276.2772, 279.034, 281.4678, 282.3811, 280.5105, 279.6513, 278.4296});
  e.hw = {100,     103.348, 108.401, 110.276, 110.483, 110.654,
          110.805, 110.944, 111.115, 111.194, 111.3215};
  CheckCulvert(__LINE__, d.out(), 0, e);
}

void CaseEXM1F() {
  CaseData d("EX-M1F");
  SetMinDesignMaxFlows(d.out(), 0, 1000, 1000);
  SetConstantTailwater(d.channel(), 1111.0, d.out(), 1117.35);
  SetConstantRoadway(d.road(), 800, 1125.0, 1, 110);
  SetInvertSiteData(d.site(), 45284.0, 1112.04, 46320.0, 1111.0, 4);
  FillCulvert(d.culvert, "EX-M1F(1)", 2, 8.0, 6.0, 0.012, 1, 1, 2);
  d.Append();
  if (!ValidateAndAnalyze(d.crossing, __LINE__)) return;
  CulvertExpected e(11);
  e.q = Steps(0, 100);
  e.qc[10] = 1000;
  e.hw = {1117.35,  1117.362, 1117.401, 1117.465, 1117.554, 1117.663,
          1117.813, 1117.978, 1118.2,   1118.48,  1118.74};
  // 1117.35 - 1111.0 = 6.35 is more than the rise of 6.0, so the outlet depth in the next row is
  // the full rise at every flow.
  e.tw = Const(11, 6.35);
  e.yo = Const(11, 6.0);
  CheckCulvert(__LINE__, d.out(), 0, e);
}

}  // namespace crossingCases
