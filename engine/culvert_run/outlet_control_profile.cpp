// Outlet-control profile of a sloped barrel: the classification into mild and
// steep profiles, one operation per profile type, the two-point section lists of a
// full barrel and the level pool of a barrel without flow (the full-barrel loss is
// in engine/barrel/full_flow.cpp). Every profile works on the one direct-step run the
// classification builds.

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>
#include <vector>

#include "channel/channel_section.h"
#include "engine/barrel/culvert_calcs.h"
#include "engine/records/qv7_output.h"
#include "engine/profile/direct_step.h"
#include "engine/barrel/exit_loss.h"
#include "engine/profile/outlet_profile_support.h"
#include "foundation/settings/analysis_options.h"
#include "foundation/numbers/physical_constants.h"

namespace {

constexpr double kCircularFullAreaFactor = 0.78539825;  // pi/4 with the geometry's pi 3.141593
constexpr double kRunDepthStep = 0.05;

double At(const std::vector<double>& values, int index) {
  return index >= 0 && static_cast<std::size_t>(index) < values.size()
             ? values[static_cast<std::size_t>(index)]
             : 0.0;
}

// The culvert's section state (depth, area, radius, width, bed share, table row) as it stood,
// put back when the keeper goes: a check that evaluates another depth leaves the section the
// next profile reads as it found it.
class SectionStateKeeper {
 public:
  explicit SectionStateKeeper(EQV7CulvertCalcs& c)
      : c_(c),
        depth_(c.m_depth),
        area_(c.m_area),
        radius_(c.m_hydraulicRadius),
        width_(c.m_topWidth),
        share_(c.m_bottomShare),
        row_(c.m_tableRowIndex) {}
  ~SectionStateKeeper() {
    c_.m_depth = depth_;
    c_.m_area = area_;
    c_.m_hydraulicRadius = radius_;
    c_.m_topWidth = width_;
    c_.m_bottomShare = share_;
    c_.m_tableRowIndex = row_;
  }
  SectionStateKeeper(const SectionStateKeeper&) = delete;
  SectionStateKeeper& operator=(const SectionStateKeeper&) = delete;

 private:
  EQV7CulvertCalcs& c_;
  double depth_, area_, radius_, width_, share_;
  int row_;
};

// Whether the free-surface section at depth y (ft) carries the flow q (cfs per barrel) in
// uniform flow on the slope (Manning with the normal-flow table's constant and n). Near the
// crown of a closing section two depths carry each flow below the peak; above the upper one
// the section carries less, its friction exceeds the bed, and a profile from there deepens
// upstream.
bool OpenSectionCarries(EQV7CulvertCalcs& c, double y, double q, double slope) {
  constexpr double kTableManning = 1.489;  // the normal-flow table's constant
  const SectionStateKeeper kept(c);
  c.ComputeGeometryAtDepth(y);
  const double n = c.m_shapeCode >= 5 ? c.GetCompositeManningsN() : c.m_manningsN;
  const bool rated = c.m_area > 0.0 && c.m_hydraulicRadius > 0.0 && n > 0.0 && slope > 0.0;
  const double capacity = rated ? kTableManning / n * c.m_area *
                                      std::pow(c.m_hydraulicRadius, 2.0 / 3.0) * std::sqrt(slope)
                                : q;
  return capacity >= q;
}

// The inverts' fall per foot of barrel (ft/ft): the barrel's length runs along its slope, so this
// is S / sqrt(1 + S^2), the rate the full-barrel loss's friction, per foot of that same length,
// must reach for its grade line to climb as fast as the crown.
double BedFallPerBarrelFoot(const EQV7Output& output, int c) {
  const double length = At(output.m_barrelLength, c);
  const double slope = At(output.m_barrelSlope, c);
  return length > 0.0
             ? (At(output.m_inletInvertElev, c) - At(output.m_outletInvertElev, c)) / length
             : slope;
}

bool StartsWithFFNoCase(const std::string& text) {
  return text.size() >= 2 && std::toupper(static_cast<unsigned char>(text[0])) == 'F' &&
         std::toupper(static_cast<unsigned char>(text[1])) == 'F';
}

AOP::AOPBaseData* IteratingRecord(EQV7Output& output) {
  if (output.m_reachData && output.m_reachData->m_bedRoughnessIteration)
    return output.m_reachData.get();
  if (output.m_lowFlowData && output.m_lowFlowData->m_bedRoughnessIteration)
    return output.m_lowFlowData.get();
  return nullptr;
}

// The five profile lists of one design flow, in the order shear, depth, velocity,
// friction slope, top width; any other flow copies nothing.
void CopyAopProfiles(AOP::AOPBaseData& record, int flow, const std::vector<double>& shear,
                     const std::vector<double>& depth, const std::vector<double>& velocity,
                     const std::vector<double>& frictionSlope,
                     const std::vector<double>& topWidth) {
  switch (flow) {
    case AOP::kLowFlow:
      record.SetLowShearProfile(shear);
      record.SetLowDepthProfile(depth);
      record.SetLowVelocityProfile(velocity);
      record.SetLowFrictionSlopeProfile(frictionSlope);
      record.SetLowTopWidthProfile(topWidth);
      break;
    case AOP::kHighFlow:
      record.SetHighShearProfile(shear);
      record.SetHighDepthProfile(depth);
      record.SetHighVelocityProfile(velocity);
      record.SetHighFrictionSlopeProfile(frictionSlope);
      record.SetHighTopWidthProfile(topWidth);
      break;
    case AOP::kPeakFlow:
      record.SetPeakShearProfile(shear);
      record.SetPeakDepthProfile(depth);
      record.SetPeakVelocityProfile(velocity);
      record.SetPeakFrictionSlopeProfile(frictionSlope);
      record.SetPeakTopWidthProfile(topWidth);
      break;
    default: break;
  }
}

}  // namespace

void CopyRunProfilesToAop(EQV7Output& output, int flow, const DirectStep::EDirectStep& run) {
  if (AOP::AOPBaseData* record = IteratingRecord(output))
    CopyAopProfiles(*record, flow, run.m_outShear, run.m_outDepth, run.m_outVelocity,
                    run.m_outFrictionSlope, run.m_outTopWidth);
}

void EQV7CulvertCalcs::ComputeOutletControlProfile(EQV7Output& output) {
  const int c = m_culvertIndex;
  const double d = m_rise;
  const double qb = m_barrelFlow;
  const double length = At(output.m_barrelLength, c);
  const double slope = At(output.m_barrelSlope, c);

  // 1. Tailwater head, critical and normal depth.
  const double g = GetOutletTailwaterHead(output);
  double yc = ComputeCriticalDepth(qb);
  output.m_currentCriticalDepth = yc;
  double yn = ComputeNormalDepth();

  // 2. Full-barrel reference; the profiles start from the values it replaced.
  const double keptHwo = output.m_currentOutletControlDepth;
  const double keptFirstDepth = m_firstDepth;
  m_flowTypeText.clear();
  ComputeFullFlow(output);
  output.m_currentFullFlowOutletControlDepth = output.m_currentOutletControlDepth;
  output.m_currentOutletControlDepth = keptHwo;
  m_firstDepth = keptFirstDepth;

  // 3.
  m_jumpPlotStations.clear();
  m_jumpPlotElevations.clear();
  m_contractionPlotStations.clear();
  m_contractionPlotElevations.clear();
  output.m_currentSteepInletControlNote = false;
  output.m_currentMildInletControlNote = false;

  // 4. The run; the bed-n iteration may move the normal and critical depth.
  DirectStep::EDirectStep run(this, length, slope, qb, At(output.m_inletInvertElev, c),
                              At(output.m_outletInvertElev, c), d, yn, yc, kRunDepthStep,
                              &m_shapeCode);
  run.m_channelVelocity = GetExitLossTailwaterVelocity(output);
  IterateBedManningsN(output, run);
  yn = m_normalDepth;
  yc = output.m_currentCriticalDepth;

  const double tw = output.m_currentTailwaterDepth;
  const bool fullFlowOnly = GetOutletControlOptionValue() == 1;
  if (fullFlowOnly) {
    ComputeFullFlow(output);
  } else if (yn > yc) {
    // 6. Mild barrel.
    if (tw >= length * slope + m_outletCrownDepth) {
      m_flowTypeText = "FFf";
      ComputeFullFlow(output);
    } else if (g >= d) {
      ProfileM1f(output, run);
    } else if (g >= yc) {
      // Above normal depth the water deepens toward the outlet (M1) only where its section
      // carries the flow; above the crown limb's upper depth it draws down toward the outlet.
      if (g >= yn && OpenSectionCarries(*this, g, qb, slope)) {
        ProfileM1t(output, g, run);
      } else {
        run.m_risesToCrown = g >= yn;
        ProfileM2t(output, g, run);
      }
    } else {
      ProfileM2c(output, run);
    }
    if (output.m_currentInletControlDepth > output.m_currentOutletControlDepth &&
        m_culvertFlow > 0.0)
      output.m_currentMildInletControlNote = true;
  } else {
    // 7. Steep barrel (equal depths count as steep).
    if (tw >= length * slope + m_outletCrownDepth) {
      ComputeFullFlow(output);
      if (output.m_currentInletControlDepth > output.m_currentOutletControlDepth &&
          m_culvertFlow > 0.0)
        output.m_currentSteepInletControlNote = true;
    } else if (g >= d || g > yn) {
      run.m_inletDepth = yc;
      run.m_bothDirections = true;
      ProfileS1t(output, g, run);
      // Behind a drowned outlet a free surface stands in a steep barrel only where the full
      // barrel's friction falls short of the bed and a jump, if one holds, rises to a free
      // surface below the crown. Otherwise the barrel runs full under outlet control, the
      // highway design manual's practice for a barrel that holds a jump: the inlet's control
      // never stands in for a full barrel's outlet-control headwater.
      if (tw >= m_outletCrownDepth && !FreeSurfaceStandsBehindDrownedOutlet(output, run))
        ComputeFullFlow(output);
    } else {
      ProfileS2n(output, run);
    }
    // Once filled, a barrel whose full-section friction reaches its inverts' fall, both per
    // foot of barrel, stays full from outlet to inlet, and an inlet whose pool stands above its crown is sealed, so nothing
    // vents the barrel: its full-flow headwater is one the barrel stands at beside the free
    // surface under the inlet's control, and the larger of the two governs. Otherwise the
    // rating keeps the free surface up to the section's largest free-surface discharge and
    // then steps up to the full barrel's headwater at one flow. An inlet running free lets
    // air into the barrel, which keeps its free surface up to that discharge.
    if (!StartsWithFFNoCase(m_flowTypeText) && output.m_currentInletControlDepth >= d &&
        output.m_currentFullFlowOutletControlDepth >
            std::max(output.m_currentInletControlDepth, output.m_currentOutletControlDepth) &&
        FullBarrelFrictionSlope() >= BedFallPerBarrelFoot(output, c)) {
      ComputeFullFlow(output);
      m_lengthFree = 0.0;
    }
    const double hwi = output.m_currentInletControlDepth;
    const double hwo = output.m_currentOutletControlDepth;
    if ((hwo >= d || hwi >= d) && hwi >= hwo) m_flowTypeCode = 5;
  }

  if (!fullFlowOnly) {
    // 8. Full over the whole length.
    if (run.m_length <= m_lengthFull + 0.0001) ComputeFullFlow(output);

    // 9. and 10.
    AOP::AOPBaseData* record = IteratingRecord(output);
    if (StartsWithFFNoCase(m_flowTypeText)) {
      std::vector<double> stations, depths, elevations, areas, radii, n, frictionSlopes, shear,
          depthShear, velocities, topWidths;
      BuildProfilePlotData(output, stations, depths, elevations, areas, radii, n, frictionSlopes,
                           shear, depthShear, velocities, topWidths, kWaterUnitWeight);
      topWidths.assign(2, 0.0);
      if (record)
        CopyAopProfiles(*record, record->m_currentFlow, shear, depths, velocities, frictionSlopes,
                        topWidths);
    } else if (record) {
      CopyAopProfiles(*record, record->m_currentFlow, run.m_outShear, run.m_outDepth,
                      run.m_outVelocity, run.m_outFrictionSlope, run.m_outTopWidth);
    }
  }
  // 11. The run ends with this scope.
}

double EQV7CulvertCalcs::FullBarrelFrictionSlope() {
  const double d = m_rise;
  double radius = 0.0;
  double area = 0.0;
  if (m_shapeCode == 1) {
    radius = d * 0.25;
    area = d * d * kCircularFullAreaFactor;
  } else if (m_shapeCode == 2 || m_shapeCode == 11) {
    radius = m_span * d / ((m_span + d) * 2.0);
    area = m_span * d;
  } else {
    // The table section at the rise, as the full-barrel loss takes it.
    const SectionStateKeeper kept(*this);
    m_depth = d;
    ComputeTableGeometry();
    radius = m_hydraulicRadius;
    area = m_area;
  }
  if (radius <= 0.0 || area <= 0.0) return 0.0;
  // The friction term of the full-barrel loss per foot of barrel: 29 n^2 / R^(4/3) V^2/2g,
  // the Manning form of the highway design manual's full-flow loss.
  const double nFull = m_manningsNTable.empty() ? m_manningsN : m_manningsNTable.back();
  const double v = m_barrelFlow / area;
  return 29.0 * nFull * nFull / std::pow(radius, 4.0 / 3.0) * v * v / kTwoG;
}

bool EQV7CulvertCalcs::FreeSurfaceStandsBehindDrownedOutlet(EQV7Output& output,
                                                            const DirectStep::EDirectStep& run) {
  const double d = m_rise;
  // The pressure line from the outlet climbs at least as fast as the crown, or the run found
  // its pressure reach (g - D) / (S - Sf) longer than the barrel: full to the inlet. The march
  // from the inlet that the run makes too, for the jump, then ends at critical depth and would
  // hand a barrel the pool fills to the inlet's control.
  if (FullBarrelFrictionSlope() >= BedFallPerBarrelFoot(output, m_culvertIndex)) return false;
  if (run.m_fullBarrelProfile) return false;
  // A jump whose downstream head reaches the crown seals the barrel; with critical depth at
  // the crown every sequent depth is a pressure head.
  constexpr double kCrownTolerance = 0.001;  // ft
  if (run.m_jumpInBarrel && run.m_jumpDownstreamDepth >= d - kCrownTolerance) return false;
  return true;
}

void EQV7CulvertCalcs::ProfileM1f(EQV7Output& output, DirectStep::EDirectStep& run) {
  m_flowTypeCode = 3;
  m_flowTypeText = "M1f";
  const double channelInvert = m_channel ? m_channel->m_invertElevation : 0.0;
  run.m_tailwaterDepth = channelInvert + output.m_currentTailwaterDepth -
                         At(output.m_outletInvertElev, m_culvertIndex);
  run.m_allowPressureFlow = true;
  RunBackwaterFromOutlet(output, m_rise, run);
}

void EQV7CulvertCalcs::ProfileM1t(EQV7Output& output, double g, DirectStep::EDirectStep& run) {
  m_flowTypeText = "M1t";
  RunBackwaterFromOutlet(output, g, run);
  if (m_rise < output.m_currentInletControlDepth || m_rise < output.m_currentOutletControlDepth)
    m_flowTypeCode = 7;
}

void EQV7CulvertCalcs::ProfileM2c(EQV7Output& output, DirectStep::EDirectStep& run) {
  m_flowTypeCode = 2;
  m_flowTypeText = "M2c";
  RunDrawdownFromOutlet(output, output.m_currentCriticalDepth, run);
  const double yc = ComputeCriticalDepth(m_barrelFlow);
  m_outletDepth = yc;
  // The velocity of the critical section itself, not of whatever the run left.
  if (m_shapeCode == 2 || m_shapeCode == 11) {
    m_outletVelocity = yc > 0.0 && m_span > 0.0 ? m_barrelFlow / (m_span * yc) : 0.0;
  } else {
    ComputeGeometryAtDepth(yc);
    m_outletVelocity = m_area > 0.0 ? m_barrelFlow / m_area : 0.0;
  }
  if (m_rise <=
      std::max(output.m_currentInletControlDepth, output.m_currentOutletControlDepth) + 0.0001)
    m_flowTypeCode = 7;
}

void EQV7CulvertCalcs::ProfileM2t(EQV7Output& output, double g, DirectStep::EDirectStep& run) {
  m_flowTypeCode = 3;
  m_flowTypeText = "M2t";
  RunDrawdownFromOutlet(output, g, run);
  ComputeGeometryAtDepth(m_depth);
  m_outletVelocity = m_area > 0.0 ? m_barrelFlow / m_area : 0.0;
  m_outletDepth = g;
  if (m_rise <= run.m_resultInletDepth + 0.0001) m_flowTypeCode = 7;
}

void EQV7CulvertCalcs::ProfileS1t(EQV7Output& output, double g, DirectStep::EDirectStep& run) {
  const double d = m_rise;
  const double yc = output.m_currentCriticalDepth;
  m_flowTypeCode = 1;
  m_flowTypeText = "S1t";
  m_lengthFull = 0.0;
  run.m_inletDepth = run.m_criticalDepth;
  run.m_outletDepth = g;
  run.m_tailwaterDepth = g;
  if (g > d) {
    run.m_outletDepth = d;
    run.m_allowPressureFlow = true;
  }
  const double keptHwo = output.m_currentOutletControlDepth;
  RunSteepFromOutlet(output, run);
  // The pool's energy at the inlet and the entrance loss, as the march left them.
  const double pool =
      run.m_inletVelocity * run.m_inletVelocity / kTwoGEnergy * m_entranceLossCoefficient +
      run.m_inletEnergy;
  m_depth = g;
  ComputeTableGeometry();
  m_outletVelocity = m_area > 0.0 ? m_barrelFlow / m_area : 0.0;
  m_outletDepth = g;
  if (m_lastDepth <= m_lastDepthStep + yc && run.m_length > m_lengthFull + 0.001) {
    run.m_inletDepth = run.m_criticalDepth;
    run.m_bothDirections = true;
    ProfileS2n(output, run);
    output.m_currentOutletControlDepth = keptHwo;
    if (output.m_currentInletControlDepth > output.m_currentFullFlowOutletControlDepth)
      output.m_currentOutletControlDepth = output.m_currentFullFlowOutletControlDepth;
    // The march arrived within a step of critical depth, but no jump stands: the pool drowns
    // the inlet, as a step deeper it would, and its headwater is the pool's. Taken as the
    // inlet's control, the rating opened a window of inlet control between the pool's flows.
    if (run.m_drownedAtInlet && !run.m_jumpInBarrel) {
      output.m_currentOutletControlDepth = std::max(output.m_currentOutletControlDepth, pool);
      m_outletDepth = run.m_resultOutletDepth;
    }
  } else if (run.m_resultOutletDepth + 0.001 >= d && !run.m_jumpInBarrel) {
    ProfileS1f(output, g, run);
  }
}

void EQV7CulvertCalcs::ProfileS1f(EQV7Output& output, double g, DirectStep::EDirectStep& run) {
  const double d = m_rise;
  const double slope = At(output.m_barrelSlope, m_culvertIndex);
  m_flowTypeCode = 1;
  m_lengthFull = slope != 0.0 ? (g - d) / slope : 0.0;
  m_flowTypeText = "S1f";
  run.m_tailwaterDepth = g;
  if (m_lengthFull > 0.0) run.m_fullFlowLength = m_lengthFull;
  run.m_outletDepth = d - m_embedmentDepth / 12.0;
  RunSteepFromOutlet(output, run);
}

void EQV7CulvertCalcs::ProfileS2n(EQV7Output& output, DirectStep::EDirectStep& run) {
  const double d = m_rise;
  m_flowTypeCode = 1;
  m_flowTypeText = "S2n";
  run.m_inletDepth = output.m_currentCriticalDepth;
  run.SetDirection(0);
  run.m_depthsDecrease = false;
  run.Compute();
  IterateBedManningsN(output, run);
  m_depth = run.m_resultOutletDepth;
  if (output.m_currentInletControlDepth > output.m_currentFullFlowOutletControlDepth)
    output.m_currentOutletControlDepth = output.m_currentFullFlowOutletControlDepth;
  if (run.m_jumpInBarrel) {
    m_flowTypeText = run.m_resultOutletDepth + 0.0001 > d ? "JS1f" : "JS1t";
  } else if (run.m_drownedAtInlet) {
    // The tailwater's profile beats the jet's sequent depths up to the inlet: no S2 reach.
    m_flowTypeText = run.m_resultOutletDepth + 0.0001 > d ? "S1f" : "S1t";
  } else if (run.m_length <= m_lengthFull + 0.0001) {
    m_flowTypeText = "FFf";
    ComputeFullFlow(output);
  }
}

void EQV7CulvertCalcs::RunBackwaterFromOutlet(EQV7Output& output, double x,
                                              DirectStep::EDirectStep& run) {
  m_profileStartDepth = x;
  m_flowTypeCode = 3;
  run.m_outletDepth = x;
  run.SetDirection(1);
  run.m_depthsDecrease = true;
  run.Compute();
  IterateBedManningsN(output, run);
  output.m_currentOutletControlDepth =
      run.m_inletVelocity * run.m_inletVelocity / kTwoGEnergy * m_entranceLossCoefficient +
      run.m_inletEnergy;
  if (m_lengthFull >= run.m_length - 0.0001) ComputeFullFlow(output);
  ComputeGeometryAtDepth(x);
  m_outletDepth = x;
  m_outletVelocity = m_area > 0.0 ? m_barrelFlow / m_area : 0.0;
}

void EQV7CulvertCalcs::RunDrawdownFromOutlet(EQV7Output& output, double x,
                                             DirectStep::EDirectStep& run) {
  const int c = m_culvertIndex;
  const double d = m_rise;
  m_profileStartDepth = x;
  run.m_outletDepth = x;
  run.SetDirection(1);
  run.m_depthsDecrease = false;
  run.Compute();
  IterateBedManningsN(output, run);
  m_lastDepthStep = run.m_depthStep;
  m_lastDepth = run.m_resultInletDepth;
  output.m_currentOutletControlDepth =
      run.m_inletVelocity * run.m_inletVelocity / kTwoGEnergy * m_entranceLossCoefficient +
      run.m_inletEnergy;
  if (m_lastDepth >= d) {
    // The drawdown reaches the crown: the filled part loses by the full-barrel formula.
    ComputeFullFlow(output);
    output.m_currentOutletControlDepth = At(output.m_barrelSlope, c) * m_lengthFree +
                                         (At(output.m_outletInvertElev, c) + d) + m_fullFlowLoss -
                                         At(output.m_inletInvertElev, c);
  }
  m_lastDepthStep = run.m_depthStep;
  m_lastDepth = run.m_resultInletDepth;
  run.StoreProfileInCulvert();
  m_depth = x;
}

void EQV7CulvertCalcs::RunSteepFromOutlet(EQV7Output& output, DirectStep::EDirectStep& run) {
  const double d = m_rise;
  const double yc = output.m_currentCriticalDepth;
  const double ke = m_entranceLossCoefficient;
  run.SetDirection(1);
  run.m_depthsDecrease = true;
  run.Compute();
  IterateBedManningsN(output, run);
  run.Compute();
  m_lastDepthStep = run.m_depthStep;
  m_lastDepth = run.m_resultInletDepth;
  if (run.m_jumpInBarrel) m_flowTypeText = run.m_resultOutletDepth + 0.0001 > d ? "JS1f" : "JS1t";
  const double v = run.m_inletVelocity;
  if (m_lastDepth < yc + m_lastDepthStep) {
    const double vtw = GetExitLossTailwaterVelocity(output);
    output.m_currentOutletControlDepth = v * v / kTwoG * ke + yc + (v - vtw) * (v - vtw) / kTwoG;
  } else {
    output.m_currentOutletControlDepth = v * v / kTwoGEnergy * ke + run.m_inletEnergy;
  }
  m_outletDepth = run.m_resultOutletDepth;
  if (m_lastDepth <= yc + m_lastDepthStep)
    output.m_currentOutletControlDepth = output.m_currentInletControlDepth;
}

void EQV7CulvertCalcs::BuildProfilePlotData(
    EQV7Output& output, std::vector<double>& stations, std::vector<double>& depths,
    std::vector<double>& elevations, std::vector<double>& areas,
    std::vector<double>& hydraulicRadii, std::vector<double>& manningsN,
    std::vector<double>& frictionSlopes, std::vector<double>& boundaryShear,
    std::vector<double>& depthShear, std::vector<double>& velocities,
    std::vector<double>& topWidths, double unitWeight) {
  for (std::vector<double>* list :
       {&stations, &depths, &elevations, &areas, &hydraulicRadii, &manningsN, &frictionSlopes,
        &boundaryShear, &depthShear, &velocities, &topWidths})
    list->clear();
  const int c = m_culvertIndex;
  const double d = m_rise;
  const double e = m_embedmentDepth / 12.0;
  const bool toeData = m_siteData.m_siteDataOption == 1;
  const double inletStation =
      toeData ? At(output.m_barrelInletStation, c) : m_siteData.m_inletStation;
  const double outletStation =
      toeData ? At(output.m_barrelOutletStation, c) : m_siteData.m_outletStation;

  ComputeGeometryAtDepth(d);
  const double area = m_area;
  const double radius = m_hydraulicRadius;
  const double n = GetCompositeManningsN();
  const double velocity = area > 0.0 ? m_barrelFlow / area : 0.0;
  // Full-barrel friction slope by Manning's equation (Manning, 1891).
  const double root = radius > 0.0 ? n * velocity / (kManningK * std::pow(radius, 2.0 / 3.0)) : 0.0;
  const double sf = root * root;
  const double inverts[2] = {At(output.m_inletInvertElev, c), At(output.m_outletInvertElev, c)};
  const double stationAt[2] = {inletStation, outletStation};
  for (int k = 0; k < 2; ++k) {
    stations.push_back(stationAt[k]);
    depths.push_back(d);
    elevations.push_back(d + inverts[k] - e);
    areas.push_back(area);
    hydraulicRadii.push_back(radius);
    manningsN.push_back(n);
    velocities.push_back(velocity);
    frictionSlopes.push_back(sf);
    boundaryShear.push_back(unitWeight * radius * sf);
    depthShear.push_back(unitWeight * d * sf);
  }
}

void EQV7CulvertCalcs::BuildNoFlowProfile(EQV7Output& output) {
  output.m_profilePlotDistances.clear();
  output.m_profilePlotElevations.clear();
  const int c = m_culvertIndex;
  const double d = m_rise;
  const double e = m_embedmentDepth / 12.0;
  const double zp =
      (m_channel ? m_channel->m_invertElevation : 0.0) + output.m_currentTailwaterDepth;
  const SiteData& site = m_siteData;
  const bool toeData = site.m_siteDataOption == 1;
  const double inletStation = toeData ? At(output.m_barrelInletStation, c) : site.m_inletStation;
  const double outletStation = toeData ? At(output.m_barrelOutletStation, c) : site.m_outletStation;
  const double inletInvert = toeData ? At(output.m_inletInvertElev, c) : site.m_inletElevation;
  const double outletInvert = toeData ? At(output.m_outletInvertElev, c) : site.m_outletElevation;

  // Vertices from the outlet towards the inlet.
  struct Vertex {
    double station;
    double invert;
  };
  std::vector<Vertex> vertices{{outletStation, outletInvert}};
  const int type = m_brokenBackData.m_brokenBackType;
  if (type == 1) {
    vertices.push_back({site.m_breakStation, site.m_breakElevation});
  } else if (type == 2) {
    vertices.push_back({site.m_lowerBreakStation, site.m_lowerBreakElevation});
    vertices.push_back({site.m_upperBreakStation, site.m_upperBreakElevation});
  }
  vertices.push_back({inletStation, inletInvert});
  const double sign = outletStation > inletStation ? -1.0 : 1.0;

  enum { kCrown, kPool, kInvert };
  auto ruleOf = [&](const Vertex& v) {
    return zp > v.invert + d ? kCrown : zp > v.invert + e ? kPool : kInvert;
  };
  auto add = [&](double station, double elevation) {
    output.m_profilePlotDistances.push_back(sign * station);
    output.m_profilePlotElevations.push_back(elevation);
  };
  auto interpolate = [](const Vertex& previous, const Vertex& next, double t) {
    return next.station + (1.0 - t) * (previous.station - next.station);
  };

  for (std::size_t k = 0; k < vertices.size(); ++k) {
    const Vertex& v = vertices[k];
    const int rule = ruleOf(v);
    if (k > 0) {
      const Vertex& previous = vertices[k - 1];
      const int previousRule = ruleOf(previous);
      if (previousRule == kCrown && rule == kPool) {
        const double t = (zp - (previous.invert + d)) / (v.invert - previous.invert);
        add(interpolate(previous, v, t), zp);
      }
      const bool inlet = k + 1 == vertices.size();
      if (inlet && rule == kInvert && zp > previous.invert + e) {
        const double t = (zp - (previous.invert + e)) / (v.invert - previous.invert);
        add(interpolate(previous, v, t), zp);
      }
    }
    add(v.station, rule == kCrown ? v.invert + d : rule == kPool ? zp : v.invert);
  }
}
