// One run of one broken-back segment: the horizontal-or-adverse route, the segment
// submerged by the tailwater (a full barrel under pressure), or a direct-step run
// after the choice of control and march direction, with at most one rerun.

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "channel/channel_section.h"
#include "engine/barrel/culvert_calcs.h"
#include "engine/broken_back/calc.h"
#include "engine/records/qv7_output.h"
#include "engine/profile/direct_step.h"
#include "engine/barrel/exit_loss.h"
#include "engine/profile/horizontal_adverse.h"
#include "engine/records/table_access.h"
#include "foundation/settings/analysis_options.h"
#include "foundation/numbers/physical_constants.h"
#include "foundation/numbers/same_bits.h"

namespace brokenBack {

namespace {

constexpr double kFlatSegmentSlope = 0.0001;
constexpr double kFlatSegmentDrop = 0.01;
constexpr double kRunDepthStep = 0.05;
constexpr double kOutletLetterTolerance = 0.001;
constexpr double kJumpTestTolerance = 0.01;
constexpr double kSteepInletTolerance = 0.05;
// A critical depth or a jump's downstream head this close to the rise seals the barrel.
constexpr double kSealTolerance = 0.001;    // ft
constexpr int kFullBarrelProfileCode = 26;  // "FF": a flat or adverse barrel flowing full
// The depth below a free surface at which the friction's change with depth is read (ft).
constexpr double kPeakProbeDepth = 0.001;
// A friction slope this close to the bed slope gives a pressure reach without end.
constexpr double kEqualSlopeTolerance = 1e-9;
// A depth taken back from a water surface capped at the crown (elevation less invert)
// misses the rise by the rounding of the elevations, some 1e-14 ft.
constexpr double kCrownDepthRounding = 1e-9;  // ft

using qv7Tables::At;

double ChannelInvert(const EQV7CulvertCalcs& culvert) {
  return culvert.m_channel ? culvert.m_channel->m_invertElevation : 0.0;
}

// Friction slope (ft/ft) of the barrel flowing full, by Manning's equation; leaves the full
// section's geometry in the culvert.
double FullBarrelFrictionSlope(EQV7CulvertCalcs& c, double q) {
  c.ComputeGeometryAtDepth(c.m_rise);
  const double conveyance = kManningK * c.m_area * std::pow(c.m_hydraulicRadius, 2.0 / 3.0);
  const double n = c.GetCompositeManningsN();
  return conveyance > 0.0 ? std::pow(n * q / conveyance, 2.0) : 0.0;
}

// Friction slope (ft/ft) of the culvert's flow at depth y (ft), by Manning's equation as the
// marches take it; the copy keeps its depth.
double FrictionSlopeAtDepth(EQV7CulvertCalcs& c, double y) {
  const double kept = c.m_depth;
  c.ComputeGeometryAtDepth(y);
  const double conveyance = kManningK * c.m_area * std::pow(c.m_hydraulicRadius, 2.0 / 3.0);
  const double n = c.GetCompositeManningsN();
  c.m_depth = kept;
  return conveyance > 0.0 ? std::pow(n * c.m_culvertFlow / conveyance, 2.0) : 0.0;
}

// The horizontal length (ft) of a segment of length L (ft) along its slope S.
double HorizontalLength(double length, double slope) {
  const double projected = length * std::cos(std::atan(slope));
  return projected > 0.0 && projected < length ? projected : length;
}

// The grade line (ft over the upstream invert) at the upstream end of a segment that ends at a
// break under a head d handed above its crown, where the segment stays full to that end: the
// full barrel's friction reaches its bed, or its pressure reach, (d - D) / (S - Sf), is longer
// than the segment. The line climbs from d by (Sf - S) per horizontal foot of the full
// section, as the march's stations and the pressure line of a full runout run: along the slope
// the bed's fall came out (sqrt(1 + S^2) - 1) too large, and the rating stepped up by that where
// the head at the break passed the crown. 0 where the reach ends inside the segment or the head
// leaves the crown free.
double HandedPressureHead(EQV7CulvertCalcs& c, const EQV7Output& o, int col, double handed) {
  const double rise = c.m_rise;
  if (!(handed > rise)) return 0.0;
  const double sf = FullBarrelFrictionSlope(c, c.m_culvertFlow);
  const double slope = At(o.m_barrelSlope, col);
  const double length = HorizontalLength(At(o.m_barrelLength, col), slope);
  if (sf >= slope || (handed - rise) / (slope - sf) > length) return handed + (sf - slope) * length;
  return 0.0;
}

// The grade line (ft over the upstream invert) at the upstream end, a horizontal length lh
// (ft) up, of segment k full from its downstream end under the head dn (ft over its
// downstream invert), at the full barrel's friction slope sf and velocity v (ft/s): the line
// from the outlet's own meets the crown where the bed's fall, less the friction, has used up
// the head over the crown. Only the runout leaves into the channel: under the USU method its outlet's grade
// line stands below the tailwater by what the moving channel saves of the exit loss (never
// below the crown), as a sloped barrel's does; a segment that ends at a break has no exit and
// keeps the head it is handed, under either method.
double PressureLineUpstream(const BrokenBackCulvertCalc& calc, int k, double dn, double rise,
                            double slope, double sf, double v, double lh) {
  double saved = 0.0;  // ft
  if (k == 2 && GetExitLossOptionValue() == 1)
    saved = v * v / kTwoG - UsuExitLoss(v, calc.m_tailwaterVelocity, dn - rise, kTwoG);
  // Every branch starts from the outlet's own line, so that the head moves continuously as
  // the friction passes the bed with the flow.
  const double outlet = dn - saved;
  const double numerator = outlet - rise;
  double upstream = outlet;
  if (std::fabs(slope - sf) >= kEqualSlopeTolerance) {
    const double reach = numerator / (slope - sf);
    if (slope < sf)
      // Friction steeper than the bed: the grade line climbs from the outlet's by (Sf - S) per
      // foot and the segment stays full to its upstream end, also where the channel's saving
      // takes the outlet's line down to the crown.
      upstream = outlet + (sf - slope) * lh;
    else if (reach > 0.0)
      upstream = lh >= reach ? rise : outlet + (rise - outlet) * lh / reach;
    else if (reach == 0.0)
      upstream = rise;
  }
  return upstream;
}

// Whether the tailwater stands over the whole segment: its head at the outlet reaches the
// crown at the segment's upstream end (never so for the runout's final pass).
bool SegmentSubmerged(const EQV7Output& o, const EQV7CulvertCalcs& c, int col, int k,
                      bool finalPass) {
  const double length = At(o.m_barrelLength, col);
  const double slope = At(o.m_barrelSlope, col);
  const double channelInvert = ChannelInvert(c);
  const double crown = c.m_rise + At(o.m_outletInvertElev, col) - channelInvert;
  const double head = channelInvert + o.m_currentTailwaterDepth - At(o.m_outletInvertElev, col);
  const double limit = length * slope + crown;
  bool submerged = head >= limit && limit > 0.0;
  if (k == 2 && finalPass) submerged = false;
  return submerged;
}

// The control of a segment's direct-step run (its profile code) and the march it takes.
struct SegmentControl {
  int direction = 0;
  double upstreamBoundary = 0.0;    // ft
  double downstreamBoundary = 0.0;  // ft
  bool depthsDecrease = true;
  int code = 4;
};

// The control from the segment's normal and critical depths and its boundary depths up and dn
// (ft); on a steep segment below a high tailwater a trial march from the outlet tells whether
// a jump stands in it.
SegmentControl ChooseSegmentControl(BrokenBackCulvertCalc& calc,
                                    const std::shared_ptr<EQV7Output>& outputPtr, int col,
                                    double up, double dn) {
  BrokenBackCulvertData& d = calc.m_data;
  const double yn = d.m_normalDepth;
  const double yc = d.m_criticalDepth;
  SegmentControl control;
  int& direction = control.direction;
  double& downstreamBoundary = control.downstreamBoundary;
  bool& depthsDecrease = control.depthsDecrease;
  int& code = control.code;
  control.upstreamBoundary = up;
  downstreamBoundary = dn;
  if (!(yc > yn)) {
    direction = 1;
    if (dn < yc) {
      downstreamBoundary = yc;
      code = 5;
      depthsDecrease = false;
    } else if (dn < yn) {
      code = 6;
      depthsDecrease = false;
    } else {
      code = 1;
      depthsDecrease = true;
      // A section whose conveyance peaks under its crown carries the flow uniform at a second,
      // upper depth too; above it the friction exceeds the bed and the depth rises upstream
      // towards the crown, as where no normal depth stands under the crown. Marched down
      // towards the lower normal depth, the run's first step went backwards and it closed at
      // that depth, handing the segment above a depth too low. The friction rising with the
      // depth tells the upper side of the peak from the lower normal depth, which the table's
      // Manning constant puts a little above the march's bed friction.
      EQV7CulvertCalcs& c = *calc.m_culvert;
      if (dn < c.m_rise) {
        const double sf = FrictionSlopeAtDepth(c, dn);
        if (sf > At(outputPtr->m_barrelSlope, col) &&
            sf > FrictionSlopeAtDepth(c, dn - kPeakProbeDepth)) {
          code = 6;
          depthsDecrease = false;
        }
      }
    }
    if (yc > up) {
      code = 9;
      direction = 0;
    }
  } else {
    direction = 0;
    auto plainSteep = [&]() {
      if (yn > up) {
        code = 16;
        depthsDecrease = true;
      } else {
        code = 15;
        depthsDecrease = false;
      }
    };
    if (yn >= dn) {
      plainSteep();
    } else {
      // Does a jump from the tailwater stand in the segment?
      d.m_upstreamBoundaryDepth = up;
      d.m_downstreamBoundaryDepth = dn;
      d.m_marchBothDirections = false;
      d.m_depthsDecrease = true;
      d.m_directionFixed = false;
      d.m_marchDirection = 1;
      double s = 0.0;
      double h = 0.0;
      int column = col;
      calc.RunDirectStep(outputPtr, column, s, h);
      const bool jump = d.m_upstreamDepth > yc + kJumpTestTolerance &&
                        !(d.m_incomingSequentDepth > d.m_upstreamDepth + kJumpTestTolerance);
      if (jump) {
        code = 10;
        direction = 1;
        depthsDecrease = true;
      } else {
        plainSteep();
      }
    }
  }
  return control;
}

}  // namespace

bool BrokenBackCalc::SegmentRunKey::operator==(const SegmentRunKey& o) const {
  return SameBits(upstreamDepth, o.upstreamDepth) && SameBits(downstreamDepth, o.downstreamDepth) &&
         bothDirections == o.bothDirections && culvertIndex == o.culvertIndex &&
         SameBits(normalDepth, o.normalDepth) && SameBits(criticalDepth, o.criticalDepth) &&
         SameBits(incomingSequentDepth, o.incomingSequentDepth) &&
         SameBits(tailwaterVelocity, o.tailwaterVelocity) &&
         SameBits(inletControlDepth, o.inletControlDepth) &&
         SameBits(tailwaterDepth, o.tailwaterDepth) && SameBits(flow, o.flow);
}

void BrokenBackCulvertCalc::RunDirectStep(const std::shared_ptr<EQV7Output>& outputPtr,
                                          int& culvertIndex, double& sequentDepth,
                                          double& inletEndDepth) {
  EQV7CulvertCalcs& c = *m_culvert;
  EQV7Output& o = *outputPtr;
  BrokenBackCulvertData& d = m_data;
  const int k = d.m_segmentIndex;
  const int col = culvertIndex;
  const double rise = c.m_rise;
  const double yn = d.m_normalDepth;
  const double yc = d.m_criticalDepth;

  // 1.
  DirectStep::EDirectStep run(&c, At(o.m_barrelLength, col), At(o.m_barrelSlope, col),
                              c.m_culvertFlow, At(o.m_inletInvertElev, col),
                              At(o.m_outletInvertElev, col), rise, yn, yc, kRunDepthStep,
                              &c.m_shapeCode);
  // 2.
  run.m_inletDepth = d.m_upstreamBoundaryDepth;
  run.m_outletDepth = d.m_downstreamBoundaryDepth;
  run.m_bothDirections = d.m_marchBothDirections;
  run.m_depthsDecrease = d.m_depthsDecrease;
  run.m_directionFixed = d.m_directionFixed;
  run.SetDirection(d.m_marchDirection);
  run.m_channelVelocity = m_tailwaterVelocity;
  if (d.m_downstreamBoundaryDepth > rise) {
    run.m_tailwaterDepth = d.m_downstreamBoundaryDepth;
    run.m_allowPressureFlow = true;
  }
  run.m_useTailwaterHead = k != 2;

  // 3.
  ++m_directStepRuns;
  run.Compute();

  // 4.
  d.m_stationVec = run.m_outStation;
  d.m_depthVec = run.m_outDepth;
  d.m_areaVec = run.m_outArea;
  d.m_velocityVec = run.m_outVelocity;
  d.m_hydraulicRadiusVec = run.m_outHydraulicRadius;
  d.m_manningsNVec = run.m_outManningN;
  d.m_frictionSlopeVec = run.m_outFrictionSlope;
  d.m_outletSequentDepth = run.m_outletSequentDepth;
  // The reruns compare the sequent depth with the inlet-end depth, so both are taken
  // at the inlet end: the sequent depth of the downstream march's first point.
  sequentDepth = run.m_dnSequent.empty() ? run.m_sequentDepth : run.m_dnSequent.front();
  inletEndDepth = run.m_inletEndDepth;
  d.m_profileStations = run.m_stations;
  d.m_profileElevations = run.m_waterSurface;
  d.m_jumpStations = c.m_jumpPlotStations;
  d.m_jumpElevations = c.m_jumpPlotElevations;
  d.m_upstreamDepth = run.m_resultInletDepth;
  d.m_downstreamDepth = run.m_resultOutletDepth;
  d.m_upstreamVelocity = run.m_resultInletVelocity;
  d.m_downstreamVelocity = run.m_resultOutletVelocity;

  // 5.
  const double outlet = run.m_resultOutletDepth;
  if (std::fabs(outlet - yc) <= kOutletLetterTolerance)
    d.m_profileText = "c";
  else if (std::fabs(outlet - yn) <= kOutletLetterTolerance)
    d.m_profileText = "n";
  else if (std::fabs(outlet - rise) <= kOutletLetterTolerance)
    d.m_profileText = "f";
  else
    d.m_profileText = "t";

  // 6. A march that meets the crown where the full barrel's friction exceeds the bed
  // (no normal depth inside the barrel) leaves its filled reach under pressure: the grade
  // line rises from the crown by (Sf - S0) over that reach, as the single barrel's
  // drawdown takes it by the full-barrel formula.
  double pressureHead = run.m_inletPressureHead;
  if (!(pressureHead > 0.0) && yn >= rise && run.m_resultInletDepth >= rise - kCrownDepthRounding &&
      c.m_lengthFull > 0.0) {
    const double sf = FullBarrelFrictionSlope(c, c.m_culvertFlow);
    const double slope = At(o.m_barrelSlope, col);
    if (sf > slope) pressureHead = rise + (sf - slope) * c.m_lengthFull;
  }
  // A segment that ends at a break under pressure stays full to its upstream end where the
  // full barrel's friction exceeds its bed or its pressure reach, (d - D) / (S - Sf), is longer
  // than the segment: the grade line runs from the head d handed at the break by (Sf - S) per
  // foot of the full section, as the submerged segment takes it. The march's own line reads
  // the friction at the handed head, which a section shape taken above its rise gives too
  // small, and so ends its pressure reach too soon.
  if (k != 2 && d.m_downstreamBoundaryDepth > rise) {
    const double handed = HandedPressureHead(c, o, col, d.m_downstreamBoundaryDepth);
    if (handed > 0.0) pressureHead = std::max(pressureHead, handed);
  }
  // A jet let into a runout that has no normal depth under its crown and its critical depth at
  // the crown deepens at every free depth (the friction exceeds the bed, the flow stays
  // supercritical) and seals the barrel where it meets the crown; below that the runout is full
  // on the outlet's grade line. Such a runout is mild by what its section carries (the full
  // barrel's friction exceeds the bed): its subcritical state is full from the outlet's crown,
  // and where the jet's sequent head at the break is below that line there, the jump is pushed
  // up through the break and the runout is full from end to end, whether or not the jet would
  // reach the crown before the outlet (the jump the two would meet at between stands nowhere:
  // upstream of it the full line wins, downstream the jet). The march's own answer hung on its
  // step there: its subcritical profile from an outlet at normal and critical depth both at the
  // crown is the crown itself, and the jump it matched against that depth instead of the line
  // came and went between flows 0.005 % apart.
  bool jetPushedUp = false;
  if (k == 2 && !(pressureHead > 0.0) && yn >= rise - kCrownDepthRounding &&
      yc >= rise - kSealTolerance && d.m_upstreamBoundaryDepth > 0.0 &&
      d.m_upstreamBoundaryDepth < rise - kSealTolerance) {
    const double slope = At(o.m_barrelSlope, col);
    const double sf = FullBarrelFrictionSlope(c, c.m_culvertFlow);
    const double v = c.m_area > 0.0 ? c.m_culvertFlow / c.m_area : 0.0;
    if (sf > slope) {
      const double line =
          PressureLineUpstream(*this, k, std::max(rise, d.m_downstreamBoundaryDepth), rise, slope,
                               sf, v, HorizontalLength(At(o.m_barrelLength, col), slope));
      double jet = d.m_upstreamBoundaryDepth;
      if (run.ComputeSequentDepth(jet) <= line) {
        pressureHead = line;
        jetPushedUp = true;
        c.m_lengthFull = HorizontalLength(At(o.m_barrelLength, col), slope);
      }
    }
  }
  // A runout full from its drowned outlet to its upper end: the march's pressure line starts
  // at the outlet's energy, the tailwater plus the velocity head, which the segment above and
  // the headwater count again as they add the full barrel's velocity head; the line starts at
  // the tailwater's grade line, as the runout the tailwater submerges takes it.
  const bool runoutFull =
      k == 2 && pressureHead > 0.0 && d.m_downstreamBoundaryDepth > rise && !jetPushedUp;
  if (runoutFull) {
    const double slope = At(o.m_barrelSlope, col);
    const double sf = FullBarrelFrictionSlope(c, c.m_culvertFlow);
    const double v = c.m_area > 0.0 ? c.m_culvertFlow / c.m_area : 0.0;
    pressureHead = PressureLineUpstream(*this, k, d.m_downstreamBoundaryDepth, rise, slope, sf, v,
                                        HorizontalLength(At(o.m_barrelLength, col), slope));
  }
  if (pressureHead > 0.0) {
    d.m_upstreamDepth = pressureHead;
    d.m_upstreamVelocity = run.m_fullVelocity;
  }
  // A steep segment whose break is drowned holds no free jet where a jump there seals the
  // barrel: with critical depth at the crown every sequent depth is a pressure head, and a jump
  // the run found may rise to the crown. Such a segment runs full under outlet control, the
  // highway design manual's practice for a barrel that holds a jump, and its headwater is the
  // full barrel's from the head handed at the break: h + (Sf - S) Lh + (1 + Ke) V^2/2g, also
  // where that grade line passes under the crown at the inlet. Otherwise the inlet's control
  // would stand in for it until the pressure reach outgrows the segment, and the rating would
  // step there by the full barrel's velocity head and entrance loss.
  m_sealedByJump = false;
  double sealedGradeLine = 0.0;  // ft above the segment's inlet invert
  if (k != 2 && d.m_downstreamBoundaryDepth > rise && yc > yn &&
      (yc >= rise - kSealTolerance ||
       (run.m_jumpInBarrel && run.m_jumpDownstreamDepth >= rise - kSealTolerance))) {
    const double sf = FullBarrelFrictionSlope(c, c.m_culvertFlow);
    const double slope = At(o.m_barrelSlope, col);
    if (sf < slope) {
      // Over the segment's horizontal length, as the submerged segment and the march take it.
      const double horizontal = HorizontalLength(At(o.m_barrelLength, col), slope);
      m_sealedByJump = true;
      sealedGradeLine = d.m_downstreamBoundaryDepth + (sf - slope) * horizontal;
    }
  }

  // 7.
  d.m_slope = run.m_slope;
  d.m_jumpInSegment = run.m_jumpInBarrel;
  d.m_rise = run.m_rise;
  d.m_horizontalLength = run.m_length;
  d.m_lengthFull = c.m_lengthFull;
  d.m_outletStepVelocity = run.m_outletVelocity;
  c.m_lastDepth = d.m_downstreamDepth;
  c.m_depth = d.m_downstreamDepth;
  c.m_outletDepth = d.m_downstreamDepth;
  c.m_outletVelocity = run.m_outletVelocity;
  d.m_jumpLength = run.m_jumpLength;
  d.m_jumpStation = run.m_jumpStation;
  d.m_jumpPastEnd = run.m_jumpPastOutlet;
  d.m_backwaterStations = run.m_upX;
  d.m_backwaterDepths = run.m_upDepth;
  d.m_jumpFroudeNumber = run.m_jumpFroude;

  // 8. Outlet-control headwater at the segment's upstream end.
  const double ke = c.m_entranceLossCoefficient;
  const double energyHead =
      ke * run.m_inletVelocity * run.m_inletVelocity / kTwoGEnergy + run.m_inletEnergy;
  double hwo;
  if (runoutFull)
    hwo = 0.0;  // the full runout's grade line below
  else if (yn > yc)
    hwo = energyHead;
  else if (run.m_resultInletDepth <= yc + kSteepInletTolerance)
    hwo = o.m_currentInletControlDepth;
  else
    hwo = energyHead;
  // The pressure head is the grade line at a full inlet: the headwater stands above it by
  // the full barrel's velocity head and the entrance loss.
  if (pressureHead > 0.0)
    hwo = std::max(
        hwo, pressureHead + (1.0 + ke) * run.m_fullVelocity * run.m_fullVelocity / kTwoGEnergy);
  if (m_sealedByJump)
    hwo = sealedGradeLine + (1.0 + ke) * run.m_fullVelocity * run.m_fullVelocity / kTwoGEnergy;
  o.m_currentOutletControlDepth = hwo;

  // 9.
  d.m_headwaterDepth = std::max(o.m_currentInletControlDepth, o.m_currentOutletControlDepth);
}

void BrokenBackCalc::RunHorizontalOrAdverse(BrokenBackCulvertCalc& calc, EQV7Output& o, int k,
                                            double upstreamDepth, double downstreamDepth) {
  EQV7CulvertCalcs& c = *calc.m_culvert;
  BrokenBackCulvertData& d = calc.m_data;

  // 1.
  c.ComputeInletControlHeadwater(o);
  // 2.
  horizontalAdverse::horizontalAdverse profile;
  profile.m_givenInletDepth = true;
  profile.m_outletSegment = k == 2;
  calc.m_profileDownstreamDepth = downstreamDepth;
  // 3.
  int column = m_culvertIndex;
  int flow = m_flowIndex;
  double up = upstreamDepth;
  double down = downstreamDepth;
  profile.Compute(c, o, column, flow, up, down);

  // 4.
  d.m_profileText = profile.m_outletCondition;
  d.m_horizontalBarrel = profile.m_horizontal;
  d.m_adverseBarrel = !profile.m_horizontal;
  d.m_rise = c.m_rise;
  d.m_criticalDepth = profile.m_criticalDepth;
  d.m_profileStations = profile.m_profileStations;
  d.m_profileElevations = profile.m_profileElevations;
  d.m_jumpLength = profile.m_jumpLength;
  d.m_jumpStation = profile.m_jumpStation;
  d.m_upstreamDepth = profile.m_upstreamDepth;
  d.m_downstreamDepth = profile.m_downstreamDepth;
  d.m_downstreamBoundaryDepth = profile.m_downstreamDepth;
  d.m_upstreamVelocity = profile.m_upstreamVelocity;
  d.m_downstreamVelocity = profile.m_downstreamVelocity;
  d.m_jumpInSegment = profile.m_jumpInBarrel;
  d.m_backwaterStations = profile.m_backwaterStations;
  d.m_backwaterDepths = profile.m_backwaterDepths;
  d.m_jumpFroudeNumber = profile.m_jumpFroude;
  d.m_lengthFull = profile.m_fullFlowLength;
  d.m_stationVec = profile.m_outStation;
  d.m_depthVec = profile.m_outDepth;
  d.m_areaVec = profile.m_outArea;
  d.m_velocityVec = profile.m_outVelocity;
  d.m_hydraulicRadiusVec = profile.m_outHydraulicRadius;
  d.m_manningsNVec = profile.m_outManningN;
  d.m_frictionSlopeVec = profile.m_outFrictionSlope;
  d.m_jumpStations = c.m_jumpPlotStations;
  d.m_jumpElevations = c.m_jumpPlotElevations;

  // 5.
  m_controlCode = profile.m_profileCode;
  int code = m_controlCode;
  d.RefineProfileCode(code);

  // 6. A segment that ends at a break under a head above its crown runs full to its upstream
  // end, where the grade line stands on that head and every loss below it; the full-barrel
  // result of the profile stands on the crossing's tailwater at the break and leaves them out,
  // as in a sloped segment. The headwater stands the full barrel's velocity head and entrance
  // loss above that line.
  // A free surface that meets the crown short of the upstream end leaves the barrel full above
  // that point, its grade line climbing from the crown by (Sf - S) per foot of the full length,
  // where the profile stood the headwater on the crown and dropped that friction: the rating
  // stepped up by all of it where the head at the break passed the crown. So too the runout
  // behind a free outlet, whose critical depth at the lip may fill the barrel from there on:
  // handing up the crown, it left the segment above standing on the tailwater, and an adverse
  // runout's headwater fell under the outlet invert plus the critical energy by the whole climb.
  double pressureHead = profile.m_inletPressureHead;
  bool fullAtInlet = false;
  if (k != 2 && profile.m_profileCode == kFullBarrelProfileCode) {
    pressureHead =
        std::max(pressureHead, HandedPressureHead(c, o, m_culvertIndex, downstreamDepth));
    fullAtInlet = pressureHead > 0.0;
  } else if (k == 2 && profile.m_profileCode == kFullBarrelProfileCode &&
             downstreamDepth > c.m_rise) {
    // A runout full from its drowned outlet hands the segment above its pressure line from the
    // outlet's, as a sloped runout does. With the critical depth at the crown the profile's
    // full-barrel shortcut handed up the crown itself, dropping the whole drowned head where the
    // critical depth reached the rise; the march below that flow starts its line at the outlet's
    // energy, the tailwater plus the velocity head, while the bed is steeper than the friction,
    // which the headwater counts again, and at the tailwater once the friction passes the bed.
    const double slope = At(o.m_barrelSlope, m_culvertIndex);
    const double sf = FullBarrelFrictionSlope(c, c.m_culvertFlow);
    const double v = c.m_area > 0.0 ? c.m_culvertFlow / c.m_area : 0.0;
    pressureHead =
        PressureLineUpstream(calc, k, downstreamDepth, c.m_rise, slope, sf, v,
                             HorizontalLength(At(o.m_barrelLength, m_culvertIndex), slope));
  } else if (!(pressureHead > 0.0) && profile.m_upstreamDepth >= c.m_rise - kCrownDepthRounding) {
    const double sf = FullBarrelFrictionSlope(c, c.m_culvertFlow);
    const double slope = At(o.m_barrelSlope, m_culvertIndex);
    // A runout whose critical depth fills it at its free outlet is full from end to end.
    const double full = k == 2 && profile.m_profileCode == kFullBarrelProfileCode
                            ? HorizontalLength(At(o.m_barrelLength, m_culvertIndex), slope)
                            : profile.m_fullFlowLength;
    if (full > 0.0 && sf > slope) {
      pressureHead = c.m_rise + (sf - slope) * full;
      fullAtInlet = k != 2;
    }
  }
  if (fullAtInlet) {
    const double ke = c.m_entranceLossCoefficient;
    const double v = profile.m_fullVelocity;
    o.m_currentOutletControlDepth =
        std::max(o.m_currentOutletControlDepth, pressureHead + (1.0 + ke) * v * v / kTwoGEnergy);
  }
  if (pressureHead > 0.0) {
    d.m_upstreamDepth = pressureHead;
    d.m_upstreamVelocity = profile.m_fullVelocity;
  }
}

void BrokenBackCalc::RunSubmerged(BrokenBackCulvertCalc& calc, EQV7Output& o, int k, double dn) {
  EQV7CulvertCalcs& c = *calc.m_culvert;
  BrokenBackCulvertData& d = calc.m_data;
  const int col = m_culvertIndex;
  const double length = At(o.m_barrelLength, col);
  const double slope = At(o.m_barrelSlope, col);
  const double rise = c.m_rise;
  const double q = c.m_culvertFlow;

  // 1.
  const double lh = HorizontalLength(length, slope);
  // 2.
  d.m_upstreamBoundaryDepth = d.m_downstreamBoundaryDepth = rise;
  d.m_upstreamDepth = d.m_downstreamDepth = rise;
  // 3.
  const double sf = FullBarrelFrictionSlope(c, q);
  const double area = c.m_area;
  const double radius = c.m_hydraulicRadius;
  const double n = c.GetCompositeManningsN();
  const double v = area > 0.0 ? q / area : 0.0;
  // 4.
  d.m_upstreamVelocity = d.m_downstreamVelocity = v;
  d.m_jumpStations.clear();
  d.m_jumpElevations.clear();
  c.m_jumpPlotStations.clear();
  c.m_jumpPlotElevations.clear();
  // 5.
  d.m_profileStations = {0.0, lh};
  d.m_profileElevations = {At(o.m_inletInvertElev, col) + rise,
                           At(o.m_outletInvertElev, col) + rise};
  // 6.
  c.ComputeFullFlow(o);
  // 7. and 8. The pressure reach ends where the grade line meets the crown.
  const double upstream = PressureLineUpstream(calc, k, dn, rise, slope, sf, v, lh);
  // 9.
  d.m_backwaterStations = {lh, 0.0};
  d.m_backwaterDepths = {dn, upstream};
  d.m_upstreamDepth = upstream;
  // A segment that ends at a break is handed the pressure head there, which carries every
  // loss below it; the copy's own full-flow head stands on the crossing's tailwater at the
  // break and would leave those losses out. Its headwater stands the full barrel's velocity
  // head and entrance loss above the grade line at its upstream end, as a direct-step run
  // that fills takes it.
  if (k != 2 && upstream >= rise) {
    const double ke = c.m_entranceLossCoefficient;
    o.m_currentOutletControlDepth = upstream + (1.0 + ke) * v * v / kTwoGEnergy;
  }
  // 10.
  d.m_stationVec = {0.0, lh};
  d.m_depthVec = {rise, rise};
  d.m_areaVec = {area, area};
  d.m_velocityVec = {v, v};
  d.m_hydraulicRadiusVec = {radius, radius};
  d.m_manningsNVec = {n, n};
  d.m_frictionSlopeVec = {sf, sf};
  // 11.
  m_controlCode = 27;
  int code = m_controlCode;
  d.RefineProfileCode(code);
}

void BrokenBackCalc::ComputeSegment(const std::shared_ptr<EQV7Output>& outputPtr, int& culvertIndex,
                                    int& segmentIndex, bool& bothDirections, double up, double dn,
                                    bool finalPass) {
  // 1.
  m_culvertIndex = culvertIndex;
  const int k = segmentIndex;
  BrokenBackCulvertCalc& calc = Segment(k);
  if (!calc.m_culvert || !outputPtr) return;
  EQV7CulvertCalcs& c = *calc.m_culvert;
  EQV7Output& o = *outputPtr;
  BrokenBackCulvertData& d = calc.m_data;
  const int col = culvertIndex;
  SegmentRunMemo& memo = m_lastRuns[k];
  const SegmentRunMemo last = memo;
  memo.valid = false;

  // 2. The copy's own ends are the segment's ends.
  const SiteData& site = c.m_siteData;
  const double u = site.m_siteDataOption == 1 ? site.m_upstreamElevation : site.m_inletElevation;
  const double z = site.m_siteDataOption == 1 ? site.m_downstreamElevation : site.m_outletElevation;

  // 3.
  if (calc.m_slope <= kFlatSegmentSlope || u - z < kFlatSegmentDrop) {
    calc.m_sealedByJump = false;
    RunHorizontalOrAdverse(calc, o, k, up, dn);
    return;
  }

  // 4.
  const bool submerged = SegmentSubmerged(o, c, col, k, finalPass);

  // 5. and 6.
  d.m_marchBothDirections = bothDirections;
  if (submerged) {
    calc.m_sealedByJump = false;
    RunSubmerged(calc, o, k, dn);
    return;
  }

  // 7. Control choice.
  const double yn = d.m_normalDepth;
  const double yc = d.m_criticalDepth;
  const SegmentRunKey key{up,
                          dn,
                          bothDirections,
                          col,
                          yn,
                          yc,
                          d.m_incomingSequentDepth,
                          calc.m_tailwaterVelocity,
                          o.m_currentInletControlDepth,
                          o.m_currentTailwaterDepth,
                          c.m_culvertFlow};
  if (m_inCaseTable && last.valid && last.key == key) {
    memo = last;
    m_controlCode = last.controlCode;
    return;
  }
  const SegmentControl control = ChooseSegmentControl(calc, outputPtr, col, up, dn);
  const bool depthsDecrease = control.depthsDecrease;
  const int code = control.code;
  m_controlCode = code;

  // Direct step with reruns. 1.
  d.m_directionFixed = code == 9 && depthsDecrease;
  d.m_upstreamBoundaryDepth = control.upstreamBoundary;
  d.m_downstreamBoundaryDepth = control.downstreamBoundary;
  d.m_depthsDecrease = code == 9 ? true : depthsDecrease;
  d.m_marchDirection = control.direction;
  // A mild segment handed a free depth above its critical depth lets in no jet: the flow
  // entering it is subcritical and its profile is the one its downstream end controls. A march
  // down from the handed depth stood in for a jet and handed that depth back, with a full
  // outlet, in place of the segment's own. A head handed above the crown keeps its runs.
  const bool subcriticalInflow = !(yc > yn) && up > yc && up <= c.m_rise;
  d.m_marchBothDirections = bothDirections && !subcriticalInflow;

  // 2. to 4.
  double s = 0.0;
  double h = 0.0;
  int column = col;
  calc.RunDirectStep(outputPtr, column, s, h);
  // A march reads what an earlier one left in the copy only for a boundary depth of 0
  // or less; otherwise the same settings march the same profile again.
  const bool marchRepeats = d.m_upstreamBoundaryDepth > 0.0 && d.m_downstreamBoundaryDepth > 0.0;
  if (m_controlCode == 9 && s < h) {
    // A drowned jet leaves the tailwater's profile, marched upstream in the sense the mild
    // control chose: a march falling from a tailwater below normal depth cannot start.
    m_controlCode = 1;
    d.m_marchDirection = d.m_marchDirection == 1 ? 0 : 1;
    d.m_depthsDecrease = depthsDecrease;
    calc.RunDirectStep(outputPtr, column, s, h);
  } else if (!d.m_jumpInSegment && s > h) {
    const int firstDirection = d.m_marchDirection;
    const bool firstDecrease = d.m_depthsDecrease;
    d.m_marchDirection = 0;
    d.m_depthsDecrease = d.m_upstreamBoundaryDepth < yn;
    const bool sameMarch = firstDirection == 0 && firstDecrease == d.m_depthsDecrease;
    if (!(m_reuseSegmentRuns && sameMarch && marchRepeats))
      calc.RunDirectStep(outputPtr, column, s, h);
  }

  // 5.
  int finalCode = m_controlCode;
  d.RefineProfileCode(finalCode);

  if (m_inCaseTable && marchRepeats && up > 0.0 && dn > 0.0) memo = {true, key, m_controlCode};
}

}  // namespace brokenBack
