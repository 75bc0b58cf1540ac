// Profile through a horizontal or adverse barrel: start depths, the full-barrel
// shortcut, the run from the outlet, pressure flow from the outlet, the rerun from
// the contracted inlet section when the inlet controls, and the profile name.

#include "engine/profile/horizontal_adverse.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/barrel/culvert_calcs.h"
#include "engine/records/qv7_output.h"
#include "engine/profile/direct_step.h"
#include "engine/profile/outlet_profile_support.h"
#include "engine/records/table_access.h"
#include "foundation/numbers/physical_constants.h"

namespace horizontalAdverse {

namespace {

constexpr double kDepthStep = 0.05;
constexpr double kDepthTolerance = 0.001;
constexpr double kSlopeLimit = -0.0001;
constexpr double kFallLimit = 0.01;
constexpr double kFlowLimit = 0.001;
constexpr int kFullBarrelCode = 26;

using qv7Tables::At;

// Whether the march's specific energy at the start depth reaches that at the crown: no free
// surface can then rise from the start.
bool StartHoldsCrownEnergy(DirectStep::EDirectStep& run, double startDepth, double rise) {
  double depth = startDepth, crownDepth = rise, startEnergy = 0.0, crownEnergy = 0.0, sf = 0.0,
         v = 0.0;
  run.GetEnergyAtDepth(depth, startEnergy, sf, v);
  run.GetEnergyAtDepth(crownDepth, crownEnergy, sf, v);
  return startEnergy >= crownEnergy;
}

// The pool a flow too small for the run must hold: the specific energy at the start depth above
// the barrel's high end.
double DryBarrelHeadwater(DirectStep::EDirectStep& run, double startDepth, double inletInvert,
                          double outletInvert) {
  double depth = startDepth, energy = 0.0, frictionSlope = 0.0, velocity = 0.0;
  run.GetEnergyAtDepth(depth, energy, frictionSlope, velocity);
  return std::max(0.0, outletInvert - inletInvert) + energy;
}

}  // namespace

StartDepths horizontalAdverse::SelectStartDepths(double yc, double inletDepth,
                                                 double tailwaterDepth) const {
  StartDepths s;
  s.m_direction = 1;
  s.m_depthsDecrease = false;
  if (m_givenInletDepth) {
    s.m_direction = 0;
    s.m_depthsDecrease = true;
  }
  s.m_outletStart = tailwaterDepth;
  s.m_bothDirections = false;
  if (yc > inletDepth + kDepthTolerance && inletDepth - kDepthTolerance > 0.0) {
    // A supercritical inlet depth is given.
    s.m_inletStart = inletDepth;
    s.m_bothDirections = true;
  } else {
    s.m_inletStart = yc;
    if (m_givenInletDepth) {
      s.m_inletStart = inletDepth;
      s.m_direction = 1;
      s.m_depthsDecrease = false;
    }
  }
  if (yc >= tailwaterDepth) s.m_outletStart = yc;
  return s;
}

void horizontalAdverse::StoreRunResults(const DirectStep::EDirectStep& run,
                                        const EQV7CulvertCalcs& culvert) {
  m_profileStations = run.m_stations;
  m_profileElevations = run.m_waterSurface;
  m_jumpLength = run.m_jumpLength;
  m_jumpStation = run.m_jumpStation;
  m_upstreamDepth = run.m_resultInletDepth;
  m_downstreamDepth = run.m_resultOutletDepth;
  m_upstreamVelocity = run.m_resultInletVelocity;
  m_downstreamVelocity = run.m_resultOutletVelocity;
  m_jumpInBarrel = run.m_jumpInBarrel;
  m_backwaterStations = run.m_upX;
  m_backwaterDepths = run.m_upDepth;
  m_jumpFroude = run.m_jumpFroude;
  m_fullFlowLength = culvert.m_lengthFull;
}

void horizontalAdverse::StoreFullBarrel(DirectStep::EDirectStep& run, EQV7CulvertCalcs& culvert,
                                        EQV7Output& output, double length, double inletInvert,
                                        double outletInvert, double rise, double tailwaterDepth) {
  culvert.ComputeFullFlow(output);
  m_fullFlowLength = length;
  m_profileStations = {0.0, length};
  m_profileElevations = {rise + inletInvert, rise + outletInvert};
  m_backwaterStations.push_back(length);
  m_backwaterStations.push_back(0.0);
  m_backwaterDepths.push_back(outletInvert + tailwaterDepth);
  m_backwaterDepths.push_back(inletInvert + run.m_inletPressureHead);
  m_upstreamDepth = m_downstreamDepth = rise;
  m_upstreamVelocity = m_downstreamVelocity = run.m_fullVelocity;
  double depth = rise, energy = 0.0, frictionSlope = 0.0, velocity = 0.0, area = 0.0, radius = 0.0,
         n = 0.0, width = 0.0;
  run.GetSectionState(depth, energy, frictionSlope, velocity, area, radius, n, width);
  m_outStation = {0.0, length};
  m_outDepth = {rise, rise};
  m_outArea = {area, area};
  m_outVelocity = {velocity, velocity};
  m_outHydraulicRadius = {radius, radius};
  m_outManningN = {n, n};
  m_outFrictionSlope = {frictionSlope, frictionSlope};
  m_profileCode = kFullBarrelCode;
  m_inletPressureHead = run.m_inletPressureHead;
  m_fullVelocity = run.m_fullVelocity;
}

void horizontalAdverse::StoreRunSections(const DirectStep::EDirectStep& run,
                                         EQV7CulvertCalcs& culvert) {
  m_inletPressureHead = run.m_inletPressureHead;
  m_fullVelocity = run.m_fullVelocity;
  m_outStation = run.m_outStation;
  m_outDepth = run.m_outDepth;
  m_outArea = run.m_outArea;
  m_outVelocity = run.m_outVelocity;
  m_outHydraulicRadius = run.m_outHydraulicRadius;
  m_outManningN = run.m_outManningN;
  m_outFrictionSlope = run.m_outFrictionSlope;
  culvert.m_outletDepth = run.m_outletDepth;
  culvert.m_lastDepth = run.m_outletDepth;
  culvert.m_depth = run.m_outletDepth;
  culvert.m_outletVelocity = run.m_outletVelocity;
}

void horizontalAdverse::NameProfile(EQV7CulvertCalcs& culvert, int k, double yc, double rise,
                                    double q) {
  std::string prefix;
  if (m_jumpInBarrel) {
    prefix = m_horizontal ? "JH" : "JA";
    m_profileCode = m_horizontal ? 21 : 25;
  } else {
    prefix = m_horizontal ? "H" : "A";
    m_profileCode = m_horizontal ? (k == 2 ? 19 : 20) : (k == 2 ? 23 : 24);
  }
  m_outletCondition = "t";
  if (std::fabs(m_downstreamDepth - yc) < kDepthTolerance)
    m_outletCondition = "c";
  else if (std::fabs(m_downstreamDepth - rise) < kDepthTolerance)
    m_outletCondition = "f";
  culvert.m_flowTypeText = prefix + std::to_string(k) + m_outletCondition;
  culvert.m_flowTypeCode = q > kFlowLimit ? 7 : 0;
}

int horizontalAdverse::ClassifyRun(DirectStep::EDirectStep& run, const StartDepths& start,
                                   double yc, double rise, int& direction, bool& depthsDecrease,
                                   bool& full) const {
  int k = 2;
  full = false;
  bool inletTest = true;
  if (start.m_outletStart > rise) {
    if (run.m_jumpInBarrel) {
      full = run.m_inletEndDepth > run.m_sequentDepth;
    } else if ((run.m_inletEndDepth > run.m_sequentDepth && m_givenInletDepth) || direction == 1) {
      full = true;
    } else {
      k = 3;
    }
    inletTest = !full;
  }
  if (inletTest && yc > start.m_inletStart && !run.m_jumpInBarrel) {
    k = 3;
    // Whether the subcritical profile drowns the supercritical inlet is decided at
    // the inlet: the sequent depth of the downstream march's first point.
    const double inletSequent =
        run.m_dnSequent.empty() ? run.m_sequentDepth : run.m_dnSequent.front();
    if (run.m_inletEndDepth > inletSequent && direction == 0) {
      if (!run.m_directionFixed) depthsDecrease = !depthsDecrease;
      direction = 1;
      run.m_depthsDecrease = depthsDecrease;
      run.SetDirection(direction);
      run.Compute();
    }
  }
  return k;
}

void horizontalAdverse::Compute(EQV7CulvertCalcs& culvert, EQV7Output& output, int& culvertIndex,
                                int& flowIndex, double& inletDepth, double& tailwaterDepth) {
  const int c = culvertIndex;
  const double d = culvert.m_rise;

  // 1.
  culvert.m_contractionPlotStations.clear();
  culvert.m_contractionPlotElevations.clear();
  if (tailwaterDepth < 0.0) tailwaterDepth = 0.0;

  // 2.
  const double slope = At(output.m_barrelSlope, c);
  const SiteData& site = culvert.m_siteData;
  const double fall = site.m_siteDataOption == 1
                          ? site.m_upstreamElevation - site.m_downstreamElevation
                          : site.m_inletElevation - site.m_outletElevation;
  m_horizontal = slope >= kSlopeLimit || (-kFallLimit < fall && fall < kFallLimit);

  // 3.
  const double q = culvert.m_culvertFlow;
  const double yc = culvert.ComputeCriticalDepth(q);
  m_criticalDepth = yc;
  output.m_currentCriticalDepth = yc;
  if (inletDepth < 0.0) inletDepth = yc;

  // 4.
  const StartDepths start = SelectStartDepths(yc, inletDepth, tailwaterDepth);
  int direction = start.m_direction;
  bool depthsDecrease = start.m_depthsDecrease;

  // 5. A barrel full at its start and at critical depth.
  const double s = direction == 0 ? start.m_inletStart : start.m_outletStart;
  // Full-barrel flow from the outlet; false when the inlet controls instead.
  auto flowsFull = [&]() {
    culvert.ComputeFullFlow(output);
    if (output.m_currentInletControlDepth > output.m_currentOutletControlDepth && !m_outletSegment)
      return false;
    const double fullArea = culvert.GetFullBarrelArea();
    m_upstreamDepth = m_downstreamDepth = d;
    m_fullVelocity = fullArea > 0.0 ? q / fullArea : 0.0;
    m_upstreamVelocity = m_downstreamVelocity = m_fullVelocity;
    m_jumpInBarrel = false;
    m_fullFlowLength = culvert.m_lengthFull;
    m_profileCode = kFullBarrelCode;
    return true;
  };
  if (s + kDepthTolerance >= d && yc + kDepthTolerance >= d && flowsFull()) return;

  // 6.
  const double length = At(output.m_barrelLength, c);
  const double inletInvert = At(output.m_inletInvertElev, c);
  const double outletInvert = At(output.m_outletInvertElev, c);
  DirectStep::EDirectStep run(&culvert, length, slope, q, inletInvert, outletInvert, d, -1.0, yc,
                              kDepthStep, &culvert.m_shapeCode);
  run.m_channelVelocity = culvert.GetExitLossTailwaterVelocity(output);
  run.m_inletDepth = start.m_inletStart;
  run.m_outletDepth = start.m_outletStart;
  run.m_tailwaterDepth = tailwaterDepth;
  run.m_bothDirections = start.m_bothDirections;
  run.m_depthsDecrease = depthsDecrease;
  run.SetDirection(direction);
  run.m_stopAtCrown = true;
  if (m_givenInletDepth) {
    run.m_allowPressureFlow =
        yc > start.m_inletStart || (start.m_outletStart + kDepthTolerance > d && direction == 1);
    run.m_useTailwaterHead = !m_outletSegment;
  }
  const bool marched = run.Compute();

  // Critical depth takes one gravity and the march's specific energy another, so a start a
  // few thousandths under the crown can hold as much energy as the crown: no free surface
  // rises from it, the march leaves nothing, and the barrel flows full from the outlet.
  const bool crownAtOnce =
      !marched && direction == 1 && run.m_upX.empty() && s < d && StartHoldsCrownEnergy(run, s, d);
  double fullOutletControlDepth = 0.0;
  if (crownAtOnce) {
    // The failed march left the whole barrel free; none of it is.
    culvert.m_lengthFree = 0.0;
    if (flowsFull()) return;
    fullOutletControlDepth = output.m_currentOutletControlDepth;
  }

  // 7.
  CopyRunProfilesToAop(output, flowIndex, run);

  // 8. A downstream march that stayed at critical depth is retried from the outlet.
  if (m_givenInletDepth && depthsDecrease && direction == 0 &&
      std::fabs(run.m_resultInletDepth - yc) <= kDepthTolerance &&
      std::fabs(run.m_resultOutletDepth - yc) <= kDepthTolerance) {
    depthsDecrease = false;
    direction = 1;
    run.m_depthsDecrease = depthsDecrease;
    run.SetDirection(direction);
    run.Compute();
  }

  // 9.
  bool full = false;
  const int k = ClassifyRun(run, start, yc, d, direction, depthsDecrease, full);

  // 10.
  StoreRunResults(run, culvert);

  // 11. Pressure flow from the outlet.
  if (full) {
    StoreFullBarrel(run, culvert, output, length, inletInvert, outletInvert, d, tailwaterDepth);
    return;
  }

  // 12. Outlet-control headwater; the inlet may control instead.
  double hwo = run.m_inletEnergy + culvert.m_entranceLossCoefficient * run.m_inletVelocity *
                                       run.m_inletVelocity / kTwoGEnergy;
  if (q > 0.0 && q <= DirectStep::kDryBarrelFlow && !m_givenInletDepth) {
    // A flow too small for the run to start (it takes the barrel as dry) still has to pass
    // the barrel's high end at its start depth (critical or the tailwater): the pool stands
    // at least the specific energy there above that invert. A larger flow that leaves no
    // inlet energy (its critical depth fills the barrel) goes on to the full-barrel rules.
    hwo = DryBarrelHeadwater(run, start.m_outletStart, inletInvert, outletInvert);
  }
  if (crownAtOnce) hwo = fullOutletControlDepth;
  output.m_currentOutletControlDepth = hwo;
  const double hwi = output.m_currentInletControlDepth;
  if (hwi > hwo && !m_outletSegment) {
    direction = 0;
    run.m_inletDepth = start.m_inletStart;
    run.m_bothDirections = true;
    run.SetDirection(0);
    run.m_contractedInletStart = true;
    run.m_inletHeadDepth = hwi;
    run.Compute();
    StoreRunResults(run, culvert);
  }

  // 13.
  StoreRunSections(run, culvert);

  // 14.
  NameProfile(culvert, k, yc, d, q);
}

}  // namespace horizontalAdverse
