// The stream-simulation computation of a crossing's first culvert: the reach sections at
// the three design flows, the reach gradation averaged into the culvert bed, the crossing
// analysed with the bed-n iteration until the governing bed size settles (the peak flow
// also over the lowered bed of a scratch copy), then mobility, stability, velocity, depth
// and embedment. Results always travel through the crossing's own reach record, which the
// culvert computation fills.

#include "aop/reach_computation.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <memory>
#include <vector>

#include "aop_data/reach_data.h"
#include "aop/scratch_crossing.h"
#include "engine/crossing/analyze_crossing.h"
#include "engine/crossing/crossing.h"
#include "foundation/shape_db/shape_db.h"
#include "foundation/numbers/units.h"
#include "platform/desktop/busy_hook.h"

namespace AOP {

namespace {

CrossingAnalysis g_analysis = nullptr;

constexpr double kLargest = std::numeric_limits<double>::max();
constexpr double kUnsetSize = 1e-6;          // in: a lower-bed D50 below it is unset
constexpr double kDefaultLowerBedD50 = 6.0;  // in
constexpr double kSettledBedD50 = 0.001;     // in: growth of the governing D50 that repeats
constexpr int kMaxBedPasses = 50;

std::size_t InUse(int count, std::size_t size) {
  return std::min(count > 0 ? static_cast<std::size_t>(count) : std::size_t{0}, size);
}

double EntryOr(const std::vector<double>& values, std::size_t i, double fallback) {
  return i < values.size() ? values[i] : fallback;
}

bool Defined(double elevation) { return elevation > kUndefinedReachValue && elevation < kLargest; }

// Bed slope between two sections (ft/ft); undefined over no distance or from an
// undefined elevation.
double SlopeBetween(double upperZ, double lowerZ, double upperX, double lowerX) {
  const double distance = std::fabs(lowerX - upperX);
  if (distance == 0.0 || !Defined(upperZ) || !Defined(lowerZ)) return kUndefinedReachValue;
  return (upperZ - lowerZ) / distance;
}

// The slopes of the first count sections down to the next one; the last takes last.
void SectionSlopes(const std::vector<double>& z, const std::vector<double>& x, std::size_t count,
                   std::vector<double>& slopes) {
  if (slopes.size() < count) slopes.resize(count, 0.0);
  for (std::size_t i = 0; i + 1 < count; ++i) {
    slopes[i] =
        SlopeBetween(EntryOr(z, i, kUndefinedReachValue), EntryOr(z, i + 1, kUndefinedReachValue),
                     EntryOr(x, i, 0.0), EntryOr(x, i + 1, 0.0));
  }
}

double Largest(const std::vector<double>& values) {
  return *std::max_element(values.begin(), values.end());
}

// The embedded first culvert as a closed section: from the first point of greatest top
// along the top to the last point, back along the bed to the first point, and along the
// top again to the start; the top with the culvert's n, the bed with its bottom n.
void BuildCulvertSection(const std::vector<DoubleTriple>& points, double topN, double bedN,
                         ChannelCrossSection& section) {
  std::size_t start = 0;
  for (std::size_t i = 1; i < points.size(); ++i) {
    if (points[i].top > points[start].top) start = i;
  }
  section.m_stations.clear();
  section.m_elevations.clear();
  section.m_manningsN.clear();
  auto add = [&section](double x, double z, double n) {
    section.m_stations.push_back(x);
    section.m_elevations.push_back(z);
    section.m_manningsN.push_back(n);
  };
  for (std::size_t i = start; i < points.size(); ++i) add(points[i].x, points[i].top, topN);
  for (std::size_t i = points.size(); i-- > 0;) add(points[i].x, points[i].bottom, bedN);
  for (std::size_t i = 0; i <= start; ++i) add(points[i].x, points[i].top, topN);
  section.m_numPoints = static_cast<int>(section.m_stations.size());
}

// Whether the crossing's last design analysis (flows low, high and peak at rows 0 to 2)
// computed each flow through the first culvert: a headwater that is a number and not the
// undefined mark, and a barrel that carries part of a positive flow.
bool CulvertCarriedAopFlows(const ECrossing& crossing, const ReachData& data) {
  const EQV7Output& out = crossing.m_output;
  const double flows[3] = {data.m_flowLow, data.m_flowHigh, data.m_flowPeak};  // cfs
  constexpr double kMarkTolerance = 0.001;                                     // ft
  for (int f = 0; f < 3; ++f) {
    const std::size_t row = static_cast<std::size_t>(f);
    if (row >= out.m_headwaterElev.size() || row >= out.m_culvertHeadwaterElev.size() ||
        row >= out.m_QP.size() || out.m_culvertHeadwaterElev[row].empty() || out.m_QP[row].empty())
      return false;
    for (double hw : {out.m_headwaterElev[row], out.m_culvertHeadwaterElev[row][0]}) {
      if (!std::isfinite(hw) || std::fabs(hw - kUndefinedValue) <= kMarkTolerance) return false;
    }
    const double q = out.m_QP[row][0];
    if (!std::isfinite(q) || q < 0.0 || (flows[f] > 0.0 && !(q > 0.0))) return false;
  }
  return true;
}

}  // namespace

CrossingAnalysis GetReachCrossingAnalysis() { return g_analysis ? g_analysis : &AnalyzeCrossing; }

void SetReachCrossingAnalysis(CrossingAnalysis analysis) { g_analysis = analysis; }

bool RunAopAnalysis(ECrossing& crossing) {
  crossing.m_computed = false;
  return GetReachCrossingAnalysis()(crossing, true);
}

void FillUnsetLowerBed(AOPBaseData& data) {
  AOPGradationData& lower = data.m_lowerBedGradation;
  if (!(lower.m_d50 < kUnsetSize)) return;
  const double upper = data.m_upperBedGradation.m_d50;
  lower.m_d50 = upper > kUnsetSize ? upper : kDefaultLowerBedD50;
  lower.DeriveFromD50();
}

bool ReachData::Compute() {
  ScopedBusyCursor busy;
  if (m_crossing == nullptr || m_crossing->m_culverts.empty()) return false;
  ECrossing& crossing = *m_crossing;
  std::shared_ptr<ReachData>& shared = crossing.m_output.m_reachData;

  if (!m_computed) {
    m_computed = true;
    m_culvertCarriedAopFlows = false;
    if (!shared) shared = std::make_shared<ReachData>();
    shared->m_computed = true;
    shared->SetBedRoughnessIteration(true);

    ComputeReachSlopes();
    ComputeReachHydraulics();
    SetFlowsFromIndices();
    ComputeReachGradation();
    FillUnsetLowerBed(*this);
    SetBedRoughnessIteration(true);
    *shared = *this;

    if (m_flowLow != m_flowHigh && m_flowHigh != m_flowPeak && m_flowLow != m_flowPeak) {
      const double d0 = GetGoverningBedD50();
      RunAopAnalysis(crossing);
      *this = *shared;
      m_culvertCarriedAopFlows = CulvertCarriedAopFlows(crossing, *this);
      ComputeBedStabilityQh();
      ComputeMobilityQh();
      ComputeBedStabilityQp();
      DesignLowerBed();

      double d1 = GetGoverningBedD50();
      if (d1 - d0 > kSettledBedD50) {
        for (int passes = 0;;) {
          if (passes >= kMaxBedPasses) {
            m_manningsNConverged[kPeakFlow] = false;
            break;
          }
          SetBedRoughnessIteration(true);
          *shared = *this;
          RunAopAnalysis(crossing);
          *this = *shared;
          m_culvertCarriedAopFlows = CulvertCarriedAopFlows(crossing, *this);
          ComputeEmbedment();

          if (!GetBedStableQp() && m_lowerBedNeeded) {
            // The peak flow over the top of the lower layer, as if the upper
            // layer had washed out, on a copy that owns its own reach record.
            ECrossing& scratch = GetAopScratchCrossing();
            scratch = crossing;
            scratch.m_output = crossing.m_output;
            SetBedRoughnessIteration(true);
            scratch.m_output.m_reachData = std::make_shared<ReachData>(*this);
            scratch.m_culverts[0].m_embedmentDepth -=
                ConvertUnits("ft", "in", m_upperLayerEmbedment);
            RunAopAnalysis(scratch);
            const ReachData& lowered = *scratch.m_output.m_reachData;
            m_peakShearProfile = lowered.m_peakShearProfile;
            m_peakDepthProfile = lowered.m_peakDepthProfile;
            m_peakVelocityProfile = lowered.m_peakVelocityProfile;
            m_peakFrictionSlopeProfile = lowered.m_peakFrictionSlopeProfile;
            m_peakTopWidthProfile = lowered.m_peakTopWidthProfile;
          }
          ComputeBedStabilityQp();
          DesignLowerBed();

          const double d2 = GetGoverningBedD50();
          ++passes;
          if (d2 - d1 > kSettledBedD50) {
            d1 = d2;
            continue;
          }
          if (passes >= kMaxBedPasses) m_manningsNConverged[kPeakFlow] = false;
          break;
        }
      }

      ComputeBedStabilityQh();
      ComputeMobilityQh();
      ComputeBedStabilityQp();
      DesignLowerBed();
      ComputeVelocityCheck();
      ComputeDepthCheck();
      ComputeEmbedment();
    }
  }

  if (shared) shared->SetBedRoughnessIteration(false);
  SetBedRoughnessIteration(false);
  return true;
}

bool ReachData::CollectLowestElevations(const std::vector<ChannelCalcs::EChannelCalcs>& list,
                                        int count, std::vector<double>& out) const {
  out.clear();
  const std::size_t n = InUse(count, list.size());
  for (std::size_t i = 0; i < n; ++i) {
    const ChannelCrossSection& s = list[i].m_channel.m_crossSection;
    const std::size_t points =
        InUse(s.m_numPoints, std::min(s.m_stations.size(), s.m_elevations.size()));
    const bool neverSurveyed =
        points == 3 && std::all_of(s.m_elevations.begin(), s.m_elevations.begin() + 3,
                                   [](double z) { return z == 0.0; });
    if (points == 0 || neverSurveyed) {
      out.push_back(kUndefinedReachValue);
      continue;
    }
    out.push_back(*std::min_element(s.m_elevations.begin(),
                                    s.m_elevations.begin() + static_cast<std::ptrdiff_t>(points)));
  }
  return true;
}

bool ReachData::ComputeReachSlopes() {
  CollectLowestElevations(m_upstreamCrossSections, m_numUpstreamCrossSections,
                          m_upstreamLowestElevations);
  CollectLowestElevations(m_downstreamCrossSections, m_numDownstreamCrossSections,
                          m_downstreamLowestElevations);

  // Entries beyond the sections in use keep their place, so the slopes stay parallel to
  // the section list.
  const std::size_t up = m_upstreamLowestElevations.size();
  SectionSlopes(m_upstreamLowestElevations, m_upstreamStations, up, m_upstreamSlopes);
  if (up > 0) {
    // The last upstream section runs to the culvert's inlet bed.
    const double bed = GetCulvertInletBedElevation();
    const double inlet = GetCulvertInletStation();
    const double z = m_upstreamLowestElevations[up - 1];
    const double x = EntryOr(m_upstreamStations, up - 1, 0.0);
    m_upstreamSlopes[up - 1] =
        inlet < kLargest ? SlopeBetween(z, bed, x, inlet) : kUndefinedReachValue;
  }

  const std::size_t down = m_downstreamLowestElevations.size();
  if (down > 0) {
    // The last downstream slope is the user's.
    const double user = EntryOr(m_downstreamSlopes, down - 1, 0.0);
    SectionSlopes(m_downstreamLowestElevations, m_downstreamStations, down, m_downstreamSlopes);
    m_downstreamSlopes[down - 1] = user;
  }
  return true;
}

bool ReachData::ComputeReachHydraulics() {
  m_lowFlowReachResults.Reset();
  m_highFlowReachResults.Reset();
  m_peakFlowReachResults.Reset();
  const std::size_t up = InUse(m_numUpstreamCrossSections, m_upstreamCrossSections.size());
  const std::size_t down = InUse(m_numDownstreamCrossSections, m_downstreamCrossSections.size());
  for (std::size_t i = 0; i < up; ++i)
    m_upstreamCrossSections[i].m_longSlope = EntryOr(m_upstreamSlopes, i, 0.0);
  for (std::size_t i = 0; i < down; ++i) {
    m_downstreamCrossSections[i].m_longSlope = EntryOr(m_downstreamSlopes, i, 0.0);
  }
  ComputeReachManningsN();
  for (std::size_t i = 0; i < up; ++i) ComputeSectionResults(m_upstreamCrossSections[i]);
  for (std::size_t i = 0; i < down; ++i) ComputeSectionResults(m_downstreamCrossSections[i]);
  return true;
}

bool ReachData::ComputeReachManningsN() {
  SetFlowsFromIndices();
  const double flows[3] = {m_flowLow, m_flowHigh, m_flowPeak};
  m_gradationsDefined = false;
  auto side = [&](std::vector<ChannelCalcs::EChannelCalcs>& list, int count,
                  const std::vector<double>& stations, std::vector<ManningsNData>(&records)[3]) {
    const std::size_t n = InUse(count, list.size());
    for (std::size_t i = 0; i < n; ++i) {
      const AOPGradationData gradation = GetGradationAtStation(EntryOr(stations, i, 0.0));
      if (gradation.m_d50 > 0.0) m_gradationsDefined = true;
      // Low, high, peak in turn: the section's n carries from one flow to the next.
      for (int f = 0; f < 3; ++f) {
        if (records[f].size() <= i) records[f].resize(i + 1);
        ComputeCrossSectionManningsN(list[i], records[f][i], flows[f], gradation.m_d50,
                                     gradation.m_d84);
      }
    }
  };
  side(m_upstreamCrossSections, m_numUpstreamCrossSections, m_upstreamStations,
       m_upstreamManningsN);
  side(m_downstreamCrossSections, m_numDownstreamCrossSections, m_downstreamStations,
       m_downstreamManningsN);
  return true;
}

void ReachData::ComputeSectionResults(ChannelCalcs::EChannelCalcs& section) {
  const double flows[3] = {m_flowLow, m_flowHigh, m_flowPeak};
  ReachFlowResults* const results[3] = {&m_lowFlowReachResults, &m_highFlowReachResults,
                                        &m_peakFlowReachResults};
  for (int f = 0; f < 3; ++f) {
    section.SetFlow(flows[f]);
    if (section.Compute()) {
      results[f]->Add(section.GetChannelDepth(), section.GetVelocity(),
                      section.GetCalcMaxShearStress());
    }
  }
}

bool ReachData::ComputeMobilityQh() {
  m_reachBedMobileQh = m_highFlowReachResults.m_lowestShear > m_permissibleShearQh;
  m_mobilityAcceptableQh =
      m_reachBedMobileQh && m_highFlowReachResults.m_highestShear > GetMaxShearAppliedQh();
  return true;
}

void ReachData::ComputeVelocityCheck() {
  m_velocityAcceptable = false;
  m_maxCulvertVelocity = 0.0;
  if (m_highVelocityProfile.empty()) return;
  m_maxCulvertVelocity = Largest(m_highVelocityProfile);

  if (GetLowFlowChannel() && m_crossing != nullptr && !m_crossing->m_culverts.empty()) {
    // The outline is cut on a copy of the first culvert: the crossing keeps its sizes,
    // and no other culvert's outline takes its place.
    ECrossing outline(false);
    outline.m_culverts.push_back(m_crossing->m_culverts[0]);
    outline.m_output.m_reachData = m_crossing->m_output.m_reachData;
    outline.m_output.m_lowFlowData = m_crossing->m_output.m_lowFlowData;
    std::vector<DoubleTriple> points;
    outline.ComputeEmbeddedCulvertGeometry(points, true);

    const EQV7CulvertCalcs& culvert = m_crossing->m_culverts[0];
    ChannelCalcs::EChannelCalcs channel;
    channel.m_name = "Culvert With Channel";
    channel.m_channelType = ChannelCalcs::kCustomSection;
    channel.m_useStationN = true;
    channel.m_longSlope = EntryOr(m_crossing->m_output.m_barrelSlope, 0, 0.0);
    BuildCulvertSection(points, culvert.m_manningsN, culvert.m_bottomManningsN,
                        channel.m_channel.m_crossSection);
    channel.SetFlow(m_flowLow);
    if (!points.empty() && channel.Compute()) m_maxCulvertVelocity = channel.GetVelocity();
  }
  m_velocityAcceptable = m_highFlowReachResults.GetHighestVelocityInReach() > m_maxCulvertVelocity;
}

void ReachData::ComputeDepthCheck() {
  m_minDepthInCulvert = kLargest;
  m_depthAcceptable = false;
  if (m_lowDepthProfile.empty()) return;
  m_minDepthInCulvert = *std::min_element(m_lowDepthProfile.begin(), m_lowDepthProfile.end());
  if (GetLowFlowChannel()) m_minDepthInCulvert += GetLowFlowChannelDepth();
  const double shallowest = m_lowFlowReachResults.GetShallowDepthInReach();
  m_depthAcceptable = shallowest < m_minDepthInCulvert;
  m_depthShortfall = shallowest - m_minDepthInCulvert;
}

}  // namespace AOP
