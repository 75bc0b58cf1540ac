// Culvert-bed checks of the AOP designs: the embedment that holds the bed, embedding the
// barrel to the streambed, the stability of the upper layer at the high and peak flows,
// the design of a coarser lower layer, and the low-flow channel formed in the bed.
// Grain sizes are held in inches and used in ft; shear is in lb/ft2.

#include "aop/bed_checks.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "aop/culvert_site.h"
#include "aop_data/aop_data.h"
#include "aop/scratch_crossing.h"
#include "engine/crossing/analyze_crossing.h"
#include "engine/crossing/crossing.h"
#include "foundation/numbers/units.h"

namespace AOP {

namespace {

// Shields curve ends.
constexpr double kShieldsLow = 0.047;
constexpr double kShieldsHigh = 0.1;
constexpr double kReynoldsLow = 40000.0;
constexpr double kReynoldsHigh = 200000.0;
constexpr double kShieldsSlope = 3.3125e-7;  // (0.1 - 0.047) / 160000

// Embedment rules: at least 2 ft; by shape a share of the rise, and the bed's D95.
constexpr double kMinEmbedment = 2.0;           // ft
constexpr double kRoundEmbedmentShare = 0.3;    // of the rise: circular, elliptical
constexpr double kFlatEmbedmentShare = 0.2;     // of the rise: box, pipe arch
constexpr double kRoundLowerLayerPerD95 = 1.5;  // lower layer depth / its D95: round barrels
constexpr double kMinUpperLayerDepth = 1.0;     // ft, over a lower layer
constexpr double kEmbedmentAllowance = 0.05;    // in, added to the acceptable embedment
constexpr double kMaxEmbedmentShare = 0.4;      // of the rise
constexpr double kBedAboveStreambed = 0.005;    // ft

// Lower-layer design.
constexpr double kSizeTolerance = 0.001;    // ft of D50 between passes
constexpr double kFirstChange = 0.2;        // ft
constexpr double kDampingChange = 0.01;     // ft: below it an unstable size is nudged up
constexpr double kSizeNudge = 0.01;         // ft
constexpr double kChangeAfterNudge = 0.02;  // ft
constexpr int kUndampedPasses = 100;
constexpr int kMaxPasses = 200;
constexpr double kStabilityMargin = 0.0005;  // lb/ft2

constexpr double kBuoyantUnitWeight = kSedimentUnitWeight - kWaterUnitWeight;  // lb/ft3

enum ShapeCode { kCircular = 1, kBox = 2, kElliptical = 3, kPipeArch = 4 };

double InchesToFeet(double inches) { return ConvertUnits("in", "ft", inches); }
double FeetToInches(double feet) { return ConvertUnits("ft", "in", feet); }

double TableEntry(const std::vector<std::vector<double>>& table, std::size_t row,
                  std::size_t column) {
  if (row >= table.size() || column >= table[row].size()) return 0.0;
  return table[row][column];
}

bool HasTableEntry(const std::vector<std::vector<double>>& table, std::size_t row,
                   std::size_t column) {
  return row < table.size() && column < table[row].size();
}

double LargestShear(const std::vector<double>& profile) {
  double largest = 0.0;
  for (double v : profile) largest = std::max(largest, v);
  return largest;
}

// Shear velocity (ft/s), particle Reynolds number and Shields parameter of a grain of
// diameter d (ft) under a flow of depth y (ft) on slope s. An adverse barrel makes g y s
// negative: then all three are 0, so no critical shear and no stable bed follows.
struct GrainMobility {
  double shearVelocity = 0.0;
  double reynolds = 0.0;
  double shields = 0.0;
  bool defined = false;

  void StoreIn(double& shearVelocityOut, double& reynoldsOut, double& shieldsOut) const {
    shearVelocityOut = shearVelocity;
    reynoldsOut = reynolds;
    shieldsOut = shields;
  }
};

GrainMobility Mobility(double depth, double slope, double diameter) {
  GrainMobility m;
  const double gys = kGravity * depth * slope;
  if (!(gys >= 0.0)) return m;
  m.shearVelocity = std::sqrt(gys);
  m.reynolds = m.shearVelocity * diameter / kKinematicViscosity;
  m.shields = ShieldsParameter(m.reynolds);
  m.defined = true;
  return m;
}

// Critical shear of a graded bed (lb/ft2): theta (gs - g) D50^0.7 D84^0.3, D in ft.
double GradedCriticalShear(double shields, double d50, double d84) {
  return shields * kBuoyantUnitWeight * std::pow(d50, 0.7) * std::pow(d84, 0.3);
}

}  // namespace

double ShieldsParameter(double particleReynolds) {
  if (particleReynolds <= kReynoldsLow) return kShieldsLow;
  if (particleReynolds >= kReynoldsHigh) return kShieldsHigh;
  return kShieldsLow + (particleReynolds - kReynoldsLow) * kShieldsSlope;
}

void AOPBaseData::ComputeEmbedment() {
  m_acceptableEmbedment = kMinEmbedment;
  m_embedmentAcceptable = false;
  if (m_crossing == nullptr || m_crossing->m_culverts.empty()) return;
  const EQV7CulvertCalcs& culvert = m_crossing->m_culverts[0];

  const double d95u = InchesToFeet(m_upperBedGradation.m_d95);
  double d95l = d95u;
  const double e = EmbedmentFeet(culvert);
  const double r = culvert.m_rise;
  if (m_lowerBedNeeded) {
    d95l = InchesToFeet(m_lowerBedGradation.m_d95);
    if (m_useSpecifiedLowerBed) d95l = InchesToFeet(m_specifiedLowerBedGradation.m_d95);
  }

  double a = 0.0;
  double b = 0.0;
  switch (culvert.m_shapeCode) {
    case kCircular:
    case kElliptical:
      a = kRoundEmbedmentShare * r;
      b = d95u;
      if (m_lowerBedNeeded) m_lowerLayerEmbedment = kRoundLowerLayerPerD95 * d95l;
      break;
    case kBox:
    case kPipeArch:
      a = kFlatEmbedmentShare * r;
      b = d95u;
      if (m_lowerBedNeeded) m_lowerLayerEmbedment = d95l;
      break;
    default: break;
  }

  double t = 0.0;
  if (m_lowerBedNeeded) {
    m_upperLayerEmbedment = std::max(d95u, kMinUpperLayerDepth);
    t = m_upperLayerEmbedment + m_lowerLayerEmbedment;
  }
  // A lower-layer depth from an earlier design still counts when no layer is needed now.
  double acceptable = std::max({kMinEmbedment, a, b, m_lowerLayerEmbedment});
  if (m_lowerBedNeeded) acceptable = std::max(acceptable, t);
  m_acceptableEmbedment = acceptable;
  m_embedmentAcceptable = e >= acceptable;

  const EQV7Output& out = m_crossing->m_output;
  if (HasTableEntry(out.m_culvertHeadwaterElev, kPeakFlow, 0)) {
    const double openRise = r - e + m_lowFlowChannelDepth;
    if (openRise > 0.0) {
      const double headwater = TableEntry(out.m_culvertHeadwaterElev, kPeakFlow, 0);
      m_peakHeadwaterRatio = (headwater - (InletInvert(culvert) + e)) / openRise;
    } else {
      m_peakHeadwaterRatio = 0.0;
    }
  }
}

void AOPBaseData::SetEmbedmentForBarrel() {
  if (m_crossing == nullptr || m_crossing->m_culverts.empty()) return;
  EQV7CulvertCalcs& culvert = m_crossing->m_culverts[0];
  const TailwaterChannelData& channel = m_crossing->m_tailwaterChannel;

  const double allowance = InchesToFeet(kEmbedmentAllowance);
  const double e = std::min(m_acceptableEmbedment + allowance, kMaxEmbedmentShare * culvert.m_rise);
  culvert.m_embedmentDepth = FeetToInches(e);
  const double bed = GetCulvertOutletBedElevation();

  // The streambed the outlet bed matches; the tailwater channel itself is left as it is.
  double streambed = channel.m_invertElevation;
  if (channel.m_channelType == kTailwaterIrregular) {
    const ChannelCrossSection& section = channel.m_crossSection;
    const std::size_t points = std::min({static_cast<std::size_t>(std::max(section.m_numPoints, 0)),
                                         section.m_elevations.size(), section.m_stations.size()});
    if (points == 0) return;  // no streambed to match: the embedment stands, the barrel stays
    streambed =
        *std::min_element(section.m_elevations.begin(),
                          section.m_elevations.begin() + static_cast<std::ptrdiff_t>(points));
  }

  const double raise =
      streambed - bed + (m_lowFlowChannel ? m_lowFlowChannelDepth : 0.0) + kBedAboveStreambed;
  InletInvert(culvert) += raise;
  OutletInvert(culvert) += raise;
}

bool AOPBaseData::ComputeBedStabilityQh() {
  if (m_crossing == nullptr || m_crossing->m_culverts.empty()) return false;
  ECrossing& crossing = *m_crossing;
  if (crossing.m_output.m_TDNO.size() <= 1) {
    crossing.m_computed = false;
    AnalyzeCrossing(crossing, true);
  }
  const double y = TableEntry(crossing.m_output.m_TDNO, kHighFlow, 0);

  const EQV7CulvertCalcs& culvert = crossing.m_culverts[0];
  m_culvertSlope = (InletInvert(culvert) - OutletInvert(culvert)) /
                   std::fabs(OutletStation(culvert) - InletStation(culvert));

  ComputeReachGradation();
  m_bedD50 = InchesToFeet(m_upperBedGradation.m_d50);
  m_bedD84 = InchesToFeet(m_upperBedGradation.m_d84);
  // The applied shear is the flow's own; only what the bed can bear needs the gradation.
  m_maxShearAppliedQh = LargestShear(m_highShearProfile);
  if (!(m_bedD50 > 0.0)) return false;

  Mobility(y, m_culvertSlope, m_bedD50).StoreIn(m_shearVelocityQh, m_reynoldsQh, m_shieldsQh);
  m_permissibleShearQh = GradedCriticalShear(m_shieldsQh, m_bedD50, m_bedD84);
  m_bedStableQh = m_permissibleShearQh > m_maxShearAppliedQh;
  return true;
}

bool AOPBaseData::ComputeBedStabilityQp() {
  double y = 0.0;
  if (m_crossing != nullptr) y = TableEntry(m_crossing->m_output.m_TDNO, kPeakFlow, 0);
  if (m_lowerBedNeeded) {
    // The stream-simulation computation ran the peak flow over the lowered bed there.
    const ECrossing& scratch = GetAopScratchCrossing();
    if (!scratch.m_culverts.empty() && HasTableEntry(scratch.m_output.m_TDNO, kPeakFlow, 0)) {
      y = TableEntry(scratch.m_output.m_TDNO, kPeakFlow, 0);
    }
  }

  Mobility(y, m_culvertSlope, m_bedD50).StoreIn(m_shearVelocityQp, m_reynoldsQp, m_shieldsQp);
  m_permissibleShearUpperLayer = GradedCriticalShear(m_shieldsQp, m_bedD50, m_bedD84);
  m_maxShearAppliedQp = LargestShear(m_peakShearProfile);
  m_bedStableQp = m_permissibleShearUpperLayer > m_maxShearAppliedQp;
  if (m_maxShearAppliedQp <= 0.0 && m_peakShearProfile.empty()) m_bedStableQp = false;
  return true;
}

bool AOPBaseData::DesignLowerBed() {
  double y = 0.0;
  if (m_crossing != nullptr) y = TableEntry(m_crossing->m_output.m_TDNO, kPeakFlow, 0);
  const double maxShear = m_maxShearAppliedQp;

  if (m_bedStableQp) {
    m_lowerBedNeeded = false;
  } else if (m_maxShearAppliedQp <= 0.0 && m_peakShearProfile.empty()) {
    m_lowerBedStableQp = false;
    m_lowerBedNeeded = false;
  } else {
    m_lowerBedNeeded = true;
    if (!(m_shieldsQp > 0.0) || !Mobility(y, m_culvertSlope, 0.0).defined) {
      // No shear velocity on an adverse barrel: no size can be designed.
      GrainMobility().StoreIn(m_shearVelocityLower, m_reynoldsLower, m_shieldsLower);
      m_permissibleShearLowerLayer = 0.0;
      m_lowerBedStableQp = false;
    } else {
      double shields = m_shieldsQp;
      double d = m_lowerBedD50;
      double previous = d;
      double change = kFirstChange;
      bool damped = false;
      int passes = 0;
      while (change > kSizeTolerance && passes <= kMaxPasses) {
        const double dn = damped ? 0.5 * (d * maxShear / m_permissibleShearLowerLayer + d)
                                 : maxShear / (kBuoyantUnitWeight * shields);
        m_lowerBedD50 = dn;
        Mobility(y, m_culvertSlope, dn)
            .StoreIn(m_shearVelocityLower, m_reynoldsLower, m_shieldsLower);
        shields = m_shieldsLower;
        m_permissibleShearLowerLayer = kBuoyantUnitWeight * shields * dn;
        change = std::fabs(dn - previous);
        previous = dn;
        ++passes;
        if ((change <= kDampingChange || passes > kUndampedPasses) &&
            maxShear > m_permissibleShearLowerLayer) {
          d = dn + kSizeNudge;
          m_lowerBedD50 = d;
          damped = true;
          change = kChangeAfterNudge;
        } else {
          d = dn;
        }
      }
      m_lowerBedD50 = FeetToInches(m_lowerBedD50);
      m_lowerBedGradation.m_d50 = m_lowerBedD50;
      m_lowerBedGradation.DeriveFromD50();
      m_lowerBedStableQp = m_permissibleShearLowerLayer + kStabilityMargin > maxShear;
    }
  }

  if (m_useSpecifiedLowerBed) {
    m_lowerBedD50 = InchesToFeet(m_specifiedLowerBedGradation.m_d50);
    m_lowerBedD84 = InchesToFeet(m_specifiedLowerBedGradation.m_d84);
    if (m_bedD50 > 0.0) {
      Mobility(y, m_culvertSlope, m_lowerBedD50)
          .StoreIn(m_shearVelocityLower, m_reynoldsLower, m_shieldsLower);
      m_permissibleShearLowerLayer = kBuoyantUnitWeight * m_shieldsLower * m_lowerBedD50;
      m_lowerBedStableQp = m_permissibleShearLowerLayer + kStabilityMargin > maxShear;
    }
    m_lowerBedD50 = FeetToInches(m_lowerBedD50);
    m_lowerBedD84 = FeetToInches(m_lowerBedD84);
  }
  return false;
}

void AOPBaseData::ComputeLowFlowChannelDepth(double requestedDepth) {
  double span = 0.0;
  double embedment = 0.0;
  if (m_crossing != nullptr && !m_crossing->m_culverts.empty()) {
    span = m_crossing->m_culverts[0].m_span;
    embedment = EmbedmentFeet(m_crossing->m_culverts[0]);
  }
  double depth = std::min({span / (2.0 * m_lowFlowChannelSideSlope), embedment, requestedDepth});
  if (depth > 0.5 * m_upperLayerEmbedment && m_upperLayerEmbedment > 0.0)
    depth = 0.5 * m_upperLayerEmbedment;
  m_lowFlowChannelDepth = depth;
}

void AOPBaseData::SetLowFlowChannelSideSlope(double sideSlope) {
  m_lowFlowChannelSideSlope = sideSlope;
  ComputeLowFlowChannelDepth(m_lowFlowChannelDepth);
}

}  // namespace AOP
