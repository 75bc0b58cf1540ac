// Broken-back computation of one discharge: segment copies and their set-up, the
// case table that fixes the order of the segment runs, the bend loss at a break, the
// joined profile of the whole barrel and the finish into the culvert record.

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/broken_back/calc.h"
#include "engine/barrel/culvert_calcs.h"
#include "engine/records/qv7_output.h"
#include "engine/records/table_access.h"
#include "foundation/numbers/physical_constants.h"
#include "foundation/numbers/xy_interpolate.h"
#include "channel/channel_section.h"

namespace brokenBack {

namespace {

constexpr double kNoNormalDepthSlope = 0.0001;
constexpr double kBreakLossDepthTolerance = 0.001;
constexpr double kDegreesPerRadian = 180.0 / 3.14159;  // the break angles' five-digit pi

using qv7Tables::At;

double ChannelInvert(const EQV7CulvertCalcs& culvert) {
  return culvert.m_channel ? culvert.m_channel->m_invertElevation : 0.0;
}

// Segment k of a culvert takes the break point(s) as its ends; the site data of both
// options are reshaped so that either option describes the segment.
void ReshapeSegment(EQV7CulvertCalcs& c, int k, int type) {
  SiteData& s = c.m_siteData;
  const bool twoBreaks = type == 2;
  const double upperStation = twoBreaks ? s.m_upperBreakStation : s.m_breakStation;
  const double upperElevation = twoBreaks ? s.m_upperBreakElevation : s.m_breakElevation;
  const double lowerStation = twoBreaks ? s.m_lowerBreakStation : s.m_breakStation;
  const double lowerElevation = twoBreaks ? s.m_lowerBreakElevation : s.m_breakElevation;
  auto setInlet = [&s](double station, double elevation) {
    s.m_inletStation = station;
    s.m_inletElevation = elevation;
    s.m_upstreamStation = station;
    s.m_upstreamElevation = elevation;
    s.m_upstreamEmbankmentSlope = 0.0;
  };
  auto setOutlet = [&s](double station, double elevation) {
    s.m_outletStation = station;
    s.m_outletElevation = elevation;
    s.m_downstreamStation = station;
    s.m_downstreamElevation = elevation;
    s.m_downstreamEmbankmentSlope = 0.0;
  };
  if (k == 0) {
    setOutlet(upperStation, upperElevation);
  } else if (k == 1) {
    setInlet(upperStation, upperElevation);
    setOutlet(lowerStation, lowerElevation);
  } else {
    setInlet(lowerStation, lowerElevation);
    const BrokenBackData& b = c.m_brokenBackData;
    const bool ownMaterial = b.m_runoutMaterial == c.m_material;
    c.SetMaterial(b.m_runoutMaterial, b.m_runoutMaterialName);
    // A runout n the database could not give is the barrel's own; the culvert's
    // record keeps its runout input as it was.
    if (b.m_runoutManningsN > 0.0) c.m_manningsN = b.m_runoutManningsN;
    // A runout of another material the database gives has a bed of that material, unless the
    // barrel is embedded and both segments lie on the streambed: the upper barrel's bed n,
    // blended with the runout's n by a share a circular or box section never measures, made
    // the runout's friction depend on whichever look-up last set that share.
    const bool embedded = c.IsEmbedded() || c.m_originalEmbedmentDepth > 0.0;
    if (b.m_runoutBottomManningsN > 0.0)
      c.m_bottomManningsN = b.m_runoutBottomManningsN;
    else if (!embedded && !ownMaterial && b.m_runoutManningsN > 0.0)
      c.m_bottomManningsN = c.m_manningsN;
  }
  int copyType = 3;
  c.m_brokenBackData.SetBrokenBackType(copyType);
}

}  // namespace

BrokenBackCulvertCalc& BrokenBackCalc::Segment(int k) {
  return k == 0 ? m_upperCalc : (k == 1 ? m_middleCalc : m_lowerCalc);
}

std::shared_ptr<EQV7Output>& BrokenBackCalc::SegmentOutput(int k) {
  return k == 0 ? m_upperOutput : (k == 1 ? m_middleOutput : m_lowerOutput);
}

std::shared_ptr<EQV7CulvertCalcs>& BrokenBackCalc::SegmentCulvert(int k) {
  return k == 0 ? m_upperCulvert : (k == 1 ? m_middleCulvert : m_lowerCulvert);
}

double BrokenBackCalc::ComputeBreakLoss(double depth, int a, int b) {
  BrokenBackCulvertCalc& upstream = Segment(a);
  const double rise = upstream.m_culvert ? upstream.m_culvert->m_rise : upstream.m_data.m_rise;
  if (depth < rise - kBreakLossDepthTolerance) return 0.0;
  const double angle = std::fabs(std::atan(upstream.m_slope) * kDegreesPerRadian -
                                 std::atan(Segment(b).m_slope) * kDegreesPerRadian);
  // Bend-loss coefficient K (dimensionless) by the deflection angle (degrees) at the break.
  static const InterpolateXYQV::EXYInterpolate bend({0.0, 22.5, 45.0, 90.0},
                                                    {0.0, 0.25, 0.37, 0.5});
  double k = 0.0;
  bend.Interpolate(angle, k, false);
  if (!upstream.m_culvert) return 0.0;
  const double area = upstream.m_culvert->GetFullBarrelArea();
  if (!(area > 0.0)) return 0.0;
  const double v = upstream.m_culvert->m_culvertFlow / area;
  return k * v * v / kTwoG;
}

void BrokenBackCalc::SetUpSegment(int k, EQV7Output& /*output*/, int culvertIndex) {
  BrokenBackCulvertCalc& calc = Segment(k);
  EQV7CulvertCalcs& c = *SegmentCulvert(k);
  EQV7Output& o = *SegmentOutput(k);

  // 1. What the site geometry and the table set-up overwrite.
  const double discharge = c.m_culvertFlow;
  const double inletControl = o.m_currentInletControlDepth;
  const std::vector<double> tailwaterVelocities = o.m_VEL;

  // 2. and 3. The copy is reshaped once; type 3 marks it.
  calc.m_culvert = SegmentCulvert(k);
  if (c.m_brokenBackData.m_brokenBackType != 3) ReshapeSegment(c, k, m_brokenBackType);

  // 4.
  c.ComputeSiteGeometry(o, culvertIndex, k == 0);
  c.PrepareTables(o, c.m_embedmentDepth / 12.0);

  // 5.
  o.m_VEL = tailwaterVelocities;
  // The velocity the segment's exit-loss terms take: a channel's under the USU method, as
  // the full-barrel loss takes it; a still or rated tailwater gives none.
  calc.m_tailwaterVelocity = c.GetExitLossTailwaterVelocity(o);
  c.m_culvertFlow = discharge;
  calc.m_data.m_flow = discharge;
  calc.m_data.m_horizontalBarrel = false;
  calc.m_data.m_adverseBarrel = false;
  o.m_currentInletControlDepth = inletControl;
  calc.m_slope = At(o.m_barrelSlope, culvertIndex);
  if (c.m_bottomManningsN < 0.0) c.m_bottomManningsN = 0.0;
}

void BrokenBackCalc::Compute(EQV7CulvertCalcs& culvert, EQV7Output& output, int& culvertIndex,
                             int& flowIndex) {
  const double q = culvert.m_culvertFlow;
  const int c = culvertIndex;
  BrokenBackData& data = culvert.m_brokenBackData;

  // 1. (A runout n the database cannot give falls back on the culvert's own when the
  // runout copy is shaped.)
  culvert.FillLowerCulvertManning();
  culvert.FillLowerCulvertManningBottom();

  // 2.
  m_brokenBackType = data.m_brokenBackType == 2 ? 2 : 1;
  const bool twoBreaks = m_brokenBackType == 2;
  for (int k = 0; k < 3; ++k) Segment(k).m_data.m_brokenBackType = m_brokenBackType;

  // 3. Copies and blocks once per crossing computation.
  if (!m_upperCulvert) {
    for (int k = 0; k < 3; ++k) {
      SegmentCulvert(k) = std::make_shared<EQV7CulvertCalcs>(culvert);
      SegmentCulvert(k)->m_brokenBackCalc.reset();
      SegmentOutput(k) = std::make_shared<EQV7Output>();
    }
  }
  for (int k = 0; k < 3; ++k) SegmentCulvert(k)->m_culvertFlow = q;
  m_profileStations.clear();
  m_profileElevations.clear();
  m_flowIndex = flowIndex;
  m_culvertIndex = c;

  // 4.
  m_lowerOutput->m_VEL = output.m_VEL;
  m_middleOutput->m_VEL = m_lowerOutput->m_VEL;
  m_upperOutput->m_VEL = m_middleOutput->m_VEL;
  // Only the runout leaves into the channel; a segment that ends at a break meets the next
  // segment, not the tailwater's velocity, so its exit-loss terms take none.
  for (int k = 0; k < 3; ++k) {
    SegmentOutput(k)->m_crossingFlow = output.m_crossingFlow;
    SegmentOutput(k)->m_currentTailwaterVelocity = k == 2 ? output.m_currentTailwaterVelocity : 0.0;
  }

  // 5. and 6.
  const int used[3] = {0, 1, 2};
  for (int k : used) {
    if (k == 1 && !twoBreaks) continue;
    SetUpSegment(k, output, c);
  }
  for (int k : used) {
    if (k == 1 && !twoBreaks) continue;
    BrokenBackCulvertCalc& calc = Segment(k);
    EQV7CulvertCalcs& copy = *calc.m_culvert;
    copy.m_barrelFlow = copy.m_culvertFlow;
    calc.m_data.m_normalDepth =
        calc.m_slope <= kNoNormalDepthSlope ? -1.0 : copy.ComputeNormalDepth();
    calc.m_data.m_criticalDepth = copy.ComputeCriticalDepth(q);
    copy.m_barrelFlow = q;
  }

  // 7.
  for (int k : used) {
    if (k == 1 && !twoBreaks) continue;
    EQV7Output& o = *SegmentOutput(k);
    o.m_TWELEV = output.m_TWELEV;
    o.m_TWCRITELEV = output.m_TWCRITELEV;
    o.m_culvertHeadwaterElev = output.m_culvertHeadwaterElev;
    o.m_currentInletControlDepth = output.m_currentInletControlDepth;
    o.m_currentTailwaterDepth = output.m_currentTailwaterDepth;
  }

  // 8. Full-flow head of the upper barrel; its outlet-control depth stays the pool.
  const double channelInvert = ChannelInvert(culvert);
  EQV7Output& upperBlock = *m_upperOutput;
  const double pool =
      channelInvert + output.m_currentTailwaterDepth - At(upperBlock.m_inletInvertElev, c);
  upperBlock.m_currentOutletControlDepth = pool;
  // The free outlet's grade line stands on this flow's critical depth at the break; the
  // block holds whatever the segment's runs of an earlier flow left there, or nothing.
  upperBlock.m_currentCriticalDepth = m_upperCalc.m_data.m_criticalDepth;
  m_upperCulvert->m_flowTypeText.clear();
  m_upperCulvert->ComputeFullFlow(upperBlock);
  upperBlock.m_currentFullFlowOutletControlDepth = upperBlock.m_currentOutletControlDepth;
  upperBlock.m_currentOutletControlDepth = pool;

  // 9.
  const double tailwater = channelInvert + output.m_currentTailwaterDepth -
                           At(output.m_outletInvertElev, c) - culvert.m_embedmentDepth / 12.0;

  // 10.
  // A sequent depth handed on to the runout belongs to the discharge whose case hands it on:
  // one left from an earlier discharge failed the runout's tailwater-jump test in a case that
  // hands none, and a runout drowned from its outlet ran free.
  for (int k = 0; k < 3; ++k) {
    Segment(k).m_data.m_tailwaterDepth = output.m_currentTailwaterDepth;
    Segment(k).m_data.m_tailwaterVelocity = output.m_currentTailwaterVelocity;
    Segment(k).m_data.m_incomingSequentDepth = -1.0;
  }

  // 11.
  RunCases(m_upperOutput, tailwater);

  // 12.
  const int upperCode = m_upperCalc.m_data.m_profileCode;
  // A segment sealed by a jump at its drowned break holds its own full-barrel headwater, from
  // the head handed there; the copy's full-flow head stands on the crossing's tailwater instead.
  if ((upperCode == 13 || upperCode == 14 || upperCode == 15) && !m_upperCalc.m_sealedByJump &&
      upperBlock.m_currentInletControlDepth > upperBlock.m_currentFullFlowOutletControlDepth)
    upperBlock.m_currentOutletControlDepth = upperBlock.m_currentFullFlowOutletControlDepth;

  // 13. and 14.
  BuildJoinedProfile(culvert);
  Finish(culvert, output, culvertIndex);
}

void BrokenBackCalc::RunCases(const std::shared_ptr<EQV7Output>& o0, double tw) {
  // Runs are reused only between the segment runs of one case table: between them
  // nothing but those runs writes a segment's records.
  for (SegmentRunMemo& memo : m_lastRuns) memo.valid = false;
  m_inCaseTable = m_reuseSegmentRuns;
  RunCaseTable(o0, tw);
  m_inCaseTable = false;
  for (SegmentRunMemo& memo : m_lastRuns) memo.valid = false;
}

void BrokenBackCalc::RunCaseTable(const std::shared_ptr<EQV7Output>& /*o0*/, double tw) {
  auto steep = [this](int k) {
    const BrokenBackCulvertData& d = Segment(k).m_data;
    return d.m_normalDepth >= 0.0 && d.m_criticalDepth > d.m_normalDepth ? 1 : 0;
  };
  auto run = [this](int k, bool both, double up, double down, bool finalPass = false) {
    int column = m_culvertIndex;
    int segment = k;
    bool bothDirections = both;
    ComputeSegment(SegmentOutput(k), column, segment, bothDirections, up, down, finalPass);
  };
  auto yc = [this](int k) { return Segment(k).m_data.m_criticalDepth; };
  auto yn = [this](int k) { return Segment(k).m_data.m_normalDepth; };
  auto us = [this](int k) { return Segment(k).m_data.m_upstreamDepth; };
  auto ds = [this](int k) { return Segment(k).m_data.m_downstreamDepth; };
  auto loss = [this](double d, int a, int b) { return ComputeBreakLoss(d, a, b); };

  if (m_brokenBackType != 2) {
    const int code = 2 * (1 - steep(0)) + (1 - steep(2));
    if (code <= 1) {
      run(0, true, yc(0), yn(0));
      run(2, true, ds(0) - loss(ds(0), 0, 2), tw);
      run(0, true, yc(0), us(2) + loss(us(2), 0, 2));
      run(2, true, ds(0) - loss(ds(0), 0, 2), tw, true);
    } else {
      run(2, true, yc(2), tw);
      run(0, false, yc(0), us(2) + loss(us(2), 0, 2));
    }
    return;
  }

  const int code = 4 * (1 - steep(0)) + 2 * (1 - steep(1)) + (1 - steep(2));
  if (code == 0 || code == 1) {
    run(0, false, yc(0), std::min(yc(0), yn(0)));
    const double a = ds(0) - loss(ds(0), 0, 1);
    run(1, false, a, std::min(yc(0), yn(1)));
    const double b = std::max(tw, std::min(yc(2), yn(2)));
    run(2, true, ds(1) - loss(ds(1), 1, 2), b);
    run(1, true, a, us(2) + loss(us(2), 1, 2));
    run(2, true, ds(1) - loss(ds(1), 1, 2), b);
    run(1, true, a, us(2) + loss(us(2), 1, 2));
    run(0, true, yc(0), us(1) + loss(us(1), 0, 1));
  } else if (code == 3) {
    run(0, false, yc(0), std::min(yc(0), yn(0)));
    const double a = ds(0) - loss(ds(0), 0, 1);
    run(2, true, yn(1), tw);
    run(1, false, a, us(2) + loss(us(2), 1, 2));
    run(2, true, ds(1) - loss(ds(1), 1, 2), tw);
    run(1, true, a, us(2) + loss(us(2), 1, 2));
    run(0, true, yc(0), us(1) + loss(us(1), 0, 1));
  } else if (code == 4 || code == 5) {
    run(1, false, yc(0), yn(1));
    m_lowerCalc.m_data.m_incomingSequentDepth = m_middleCalc.m_data.m_outletSequentDepth;
    run(2, true, ds(1), tw);
    const double b = us(2) + loss(us(2), 1, 2);
    run(1, true, yc(0), b);
    run(0, false, yc(0), us(1) + loss(us(1), 0, 1));
    if (m_upperCulvert && m_upperCulvert->m_profilePointCount > 0) {
      run(1, true, ds(0), b);
      run(2, true, ds(1), tw);
    }
  } else {
    // Codes 2, 6 and 7; a missing normal depth (-1) counts as exceeded.
    const double d = (yc(2) > yn(2) && yn(1) > yc(0)) ? yc(0) : yn(1);
    run(2, true, d, tw);
    const double b = us(2) + loss(us(2), 1, 2);
    run(1, true, yc(0), b);
    run(0, false, yc(0), us(1) + loss(us(1), 0, 1));
    const double a = ds(0) - loss(ds(0), 0, 1);
    run(1, true, a, b);
    run(2, true, ds(1) - loss(ds(1), 1, 2), tw);
    run(1, true, a, us(2) + loss(us(2), 1, 2));
    run(0, true, yc(0), us(1) + loss(us(1), 0, 1));
  }
}

void BrokenBackCalc::BuildJoinedProfile(EQV7CulvertCalcs& culvert) {
  const SiteData& site = culvert.m_siteData;
  const bool twoBreaks = m_brokenBackType == 2;
  const double sign = site.m_inletStation > site.m_outletStation ? -1.0 : 1.0;
  const double starts[3] = {site.m_inletStation, site.m_upperBreakStation,
                            twoBreaks ? site.m_lowerBreakStation : site.m_breakStation};
  const std::size_t rows = static_cast<std::size_t>(kProfileRows);
  if (culvert.m_profileStations.size() < rows) culvert.m_profileStations.resize(rows);
  if (culvert.m_profileWaterSurface.size() < rows) culvert.m_profileWaterSurface.resize(rows);
  for (std::size_t r = 0; r < rows; ++r) {
    if (culvert.m_profileStations[r].empty())
      culvert.m_profileStations[r].resize(kProfileColumns, 0.0);
    if (culvert.m_profileWaterSurface[r].empty())
      culvert.m_profileWaterSurface[r].resize(kProfileColumns, 0.0);
  }

  m_profileStations.clear();
  m_profileElevations.clear();
  std::size_t counter = 0;
  for (int k = 0; k < 3; ++k) {
    if (k == 1 && !twoBreaks) continue;
    const BrokenBackCulvertData& d = Segment(k).m_data;
    const std::size_t n = std::min(d.m_profileStations.size(), d.m_profileElevations.size());
    for (std::size_t i = 0; i < n; ++i, ++counter) {
      if (counter >= rows) continue;  // counted, dropped
      const double station = starts[k] + sign * d.m_profileStations[i];
      m_profileStations.push_back(station);
      m_profileElevations.push_back(d.m_profileElevations[i]);
      culvert.m_profileStations[counter][0] = station;
      culvert.m_profileWaterSurface[counter][0] = d.m_profileElevations[i];
    }
  }
  const std::size_t kept = m_profileStations.size();
  for (std::size_t i = 0; i < kept; ++i) {
    m_profileStations[i] -= site.m_inletStation;
    culvert.m_profileStations[i][0] -= site.m_inletStation;
  }
  culvert.m_profilePointCount = static_cast<int>(kept);
  for (std::size_t r = kept; r < rows; ++r) {
    culvert.m_profileStations[r][0] = 0.0;
    culvert.m_profileWaterSurface[r][0] = 0.0;
  }
  culvert.m_profileRowsInUse = static_cast<int>(kept);
}

void BrokenBackCalc::Finish(EQV7CulvertCalcs& culvert, EQV7Output& output, int& culvertIndex) {
  const bool twoBreaks = m_brokenBackType == 2;
  BrokenBackData& data = culvert.m_brokenBackData;

  // 1. The inlet contraction belongs to the upper barrel's run.
  const std::vector<double> contractionStations = m_upperCulvert->m_contractionPlotStations;
  const std::vector<double> contractionElevations = m_upperCulvert->m_contractionPlotElevations;

  // 2. The per-flow lists of earlier discharges stay in the culvert's records (step 4).
  // 3.
  JoinJumpPoints(culvert, culvertIndex);

  // 9. (before the records are handed over, so they carry the flow types)
  m_upperCalc.m_data.ClassifyFlowType();
  if (twoBreaks) m_middleCalc.m_data.ClassifyFlowType();
  m_lowerCalc.m_data.ClassifyFlowType();
  culvert.m_flowTypeText = m_upperCalc.m_data.GetProfileTypeName();
  culvert.m_flowTypeCode = m_upperCalc.m_data.m_flowType;

  // 10. Hydraulic depth A/T at the runout outlet, never more than the rise. It is taken
  // at the outlet depth the culvert reports (the runout's downstream depth): a level
  // runout's profile leaves its start depth, not its result, in the copy's outlet depth.
  EQV7CulvertCalcs& runout = *m_lowerCulvert;
  {
    const double keptDepth = runout.m_depth;
    runout.ComputeGeometryAtDepth(m_lowerCalc.m_data.m_downstreamDepth);
    const double d = runout.m_rise;
    m_lowerCalc.m_data.m_outletHydraulicRadius = runout.m_hydraulicRadius;
    double hydraulicDepth = 0.0;
    if (runout.m_topWidth > 0.0)
      hydraulicDepth = std::min(runout.m_area / runout.m_topWidth, d);
    else
      hydraulicDepth = runout.m_area != 0.0 ? d : 0.0;
    m_lowerCalc.m_data.m_outletHydraulicDepth = hydraulicDepth;
    runout.m_depth = keptDepth;
  }

  // 4.
  data.m_upperBarrel.TakeFlowResults(m_upperCalc.m_data);
  if (twoBreaks) data.m_middleBarrel.TakeFlowResults(m_middleCalc.m_data);
  data.m_lowerBarrel.TakeFlowResults(m_lowerCalc.m_data);

  // 5.
  culvert.m_contractionPlotStations = contractionStations;
  culvert.m_contractionPlotElevations = contractionElevations;

  // 6.
  output.m_currentOutletControlDepth = m_upperOutput->m_currentOutletControlDepth;

  // 7.
  culvert.m_outletDepth = runout.m_lastDepth;
  culvert.m_depth = runout.m_lastDepth;
  culvert.m_lastDepth = runout.m_lastDepth;
  culvert.m_outletVelocity = runout.m_outletVelocity;

  // 8.
  culvert.m_lengthFull = m_upperCulvert->m_lengthFull + runout.m_lengthFull +
                         (twoBreaks ? m_middleCulvert->m_lengthFull : 0.0);
  culvert.m_lengthFree = m_upperCulvert->m_lengthFree + runout.m_lengthFree +
                         (twoBreaks ? m_middleCulvert->m_lengthFree : 0.0);
}

void BrokenBackCalc::ComputeZeroFlow(double& tailwaterDepth, double& channelInvert,
                                     double& inletInvert, double& upperBreakElevation,
                                     double& lowerBreakElevation, double& outletInvert,
                                     double& rise) {
  const double e = tailwaterDepth + channelInvert;
  auto clamp = [rise](double x) { return std::max(0.0, std::min(x, rise)); };
  const double ends[4] = {inletInvert, upperBreakElevation, lowerBreakElevation, outletInvert};
  for (int k = 0; k < 3; ++k) {
    BrokenBackCulvertData& d = Segment(k).m_data;
    d.m_flow = 0.0;
    d.m_normalDepth = 0.0;
    d.m_criticalDepth = 0.0;
    d.m_outletStepVelocity = 0.0;
    d.m_tailwaterVelocity = 0.0;
    d.m_flowType = 0;
    d.m_rise = rise;
    int code = 0;
    d.RefineProfileCode(code);
    d.m_upstreamDepth = clamp(e - ends[k]);
    d.m_upstreamBoundaryDepth = d.m_upstreamDepth;
    d.m_downstreamDepth = clamp(e - ends[k + 1]);
    d.m_downstreamBoundaryDepth = d.m_downstreamDepth;
    d.m_tailwaterDepth = e - ends[k + 1];
    d.m_upstreamVelocity = 0.0;
    d.m_downstreamVelocity = 0.0;
    d.ClassifyFlowType();
  }
}

}  // namespace brokenBack
