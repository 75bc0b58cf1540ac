// The barrel-size search of the stream-simulation design: the smallest barrel of the
// first culvert, from 4 ft up, that meets every design criterion. Each trial steps the
// size, embeds the barrel to the streambed and recomputes the design.

#include <cstddef>

#include "aop/culvert_site.h"
#include "aop_data/reach_data.h"
#include "engine/barrel/shape_db_apply.h"
#include "engine/crossing/crossing.h"
#include "foundation/shape_db/shape_db.h"
#include "foundation/numbers/units.h"
#include "platform/desktop/busy_hook.h"

namespace AOP {

namespace {

constexpr double kStartSizeInches = 48.0;
constexpr double kSizeStep = 0.25;          // ft, circular and box barrels
constexpr double kMaxEmbedmentShare = 0.4;  // of the rise
constexpr double kLeastLowFlowDepthInches = 1.0;
constexpr int kMaxTrialPasses = 400;

int SizeCount(const EQV7CulvertCalcs& c) {
  return GetShapeDbSizeCount(c.m_shapeCode, c.m_material, c.m_sizeCategory, c.m_sizeTable);
}

// The size at the culvert's index becomes its dimensions.
void ApplySize(EQV7CulvertCalcs& c) {
  ApplyShapeSize(c.m_shapeCode, c.m_material, c.m_sizeCategory, c.m_sizeTable, c.m_sizeIndex, c);
}

}  // namespace

bool ReachData::StepBarrelSize(bool& larger, bool& reset) {
  if (m_crossing == nullptr || m_crossing->m_culverts.empty()) return false;
  EQV7CulvertCalcs& c = m_crossing->m_culverts[0];
  const double start = ConvertUnits("in", "ft", kStartSizeInches);
  if (reset) m_lowFlowChannel = false;
  const double step = larger ? kSizeStep : -kSizeStep;

  switch (c.m_shapeCode) {
    case 1:  // circular: rise and span together
      if (reset) {
        c.m_rise = c.m_span = start;
        return true;
      }
      if (c.m_rise + step <= start) return false;
      c.m_rise += step;
      c.m_span += step;
      return true;
    case 2:  // box: the span steps, and the floor holds for it
      if (reset) {
        c.m_rise = c.m_span = start;
        return true;
      }
      if (c.m_span + step <= start) return false;
      c.m_span += step;
      return true;
    default: break;
  }

  // A shape of the database steps through its size table.
  const int sizes = SizeCount(c);
  if (sizes <= 0) return false;
  if (reset) {
    while ((c.m_rise > start || c.m_span > start) && c.m_sizeIndex > 0) {
      --c.m_sizeIndex;
      ApplySize(c);
    }
    while ((c.m_rise < start || c.m_span < start) && c.m_sizeIndex + 1 < sizes) {
      ++c.m_sizeIndex;
      ApplySize(c);
    }
  }
  if (larger ? c.m_sizeIndex + 1 >= sizes : c.m_sizeIndex <= 0) return false;
  c.m_sizeIndex += larger ? 1 : -1;
  // The analysis computes the barrel from the culvert's own dimensions, so the new size
  // is applied here.
  ApplySize(c);
  return true;
}

bool ReachData::MeetsDesignCriteria() {
  m_holdBarrelSize = false;
  // Checks of an analysis that did not compute the flows through the barrel say nothing.
  return m_culvertCarriedAopFlows && (GetBedStableQh() || GetMobilityAcceptableQh()) &&
         (GetBedStableQp() || GetLowerBedStableQp()) &&
         (!m_optimizeVelocity || GetVelocityAcceptable()) && CheckManningsN() && CheckEmbedment();
}

bool ReachData::CheckManningsN() const {
  for (int f = kLowFlow; f <= kPeakFlow; ++f) {
    if (!m_overrideManningsN[f] && m_bedManningsN[f].m_manningsN < 0.0) return false;
  }
  for (int f = kLowFlow; f <= kPeakFlow; ++f) {
    if (!m_manningsNConverged[f]) return false;
  }
  return true;
}

bool ReachData::CheckEmbedment() const {
  if (m_crossing == nullptr || m_crossing->m_culverts.empty()) return false;
  const EQV7CulvertCalcs& c = m_crossing->m_culverts[0];
  const double required = m_acceptableEmbedment;  // ft
  const double actual = EmbedmentFeet(c);
  const double limit = kMaxEmbedmentShare * c.m_rise;
  return !(required > actual || required > limit || actual > limit);
}

bool ReachData::CheckLowFlowChannelDepth() {
  if (GetDepthAcceptable() || !GetLowFlowChannel()) return true;
  const double needed = ConvertUnits("in", "ft", kLeastLowFlowDepthInches);
  const double shortfall = needed - GetMinDepthInCulvert();
  if (!(shortfall > 0.0)) return true;
  // The channel is deepened by the depth difference; the search stops when its limits
  // leave less deepening than the barrel lacks against the least depth.
  const double before = GetLowFlowChannelDepth();
  ComputeLowFlowChannelDepth(before + m_depthShortfall);
  return !(shortfall > GetLowFlowChannelDepth() - before);
}

bool ReachData::RunOptimizationTrials(bool& larger) {
  bool noFurtherSize = false;
  for (int passes = 0;; ++passes) {
    const bool hold = m_holdBarrelSize;
    m_computed = false;
    if (!hold) {
      bool reset = false;
      noFurtherSize = !StepBarrelSize(larger, reset);
      SetEmbedmentForBarrel();
    }
    Compute();
    if (noFurtherSize) return false;
    // Upward the first size that meets the criteria ends the search, downward the
    // first that fails them.
    const bool decided = larger ? MeetsDesignCriteria() : !MeetsDesignCriteria();
    if (passes > kMaxTrialPasses || !CheckLowFlowChannelDepth()) return false;
    if (decided) return true;
  }
}

bool ReachData::OptimizeBarrelSize() {
  ScopedBusyCursor busy;
  if (m_crossing == nullptr || m_crossing->m_culverts.empty()) return false;
  bool larger = false;
  bool reset = true;
  StepBarrelSize(larger, reset);
  SetEmbedmentForBarrel();
  m_computed = false;
  Compute();
  larger = true;
  return RunOptimizationTrials(larger);
}

}  // namespace AOP
