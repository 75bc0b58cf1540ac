// Bottom Manning's n of the barrel adjusted to the bed roughness that an AOP record
// computes from the hydraulics in the barrel. The record is reached only through
// its own operations, so the design subsystem (or a test double) answers.

#include <cmath>
#include <cstddef>

#include "aop_data/aop_data.h"
#include "engine/barrel/culvert_calcs.h"
#include "engine/records/qv7_output.h"
#include "engine/profile/direct_step.h"

namespace {

// Finds the Manning's n of the barrel bottom that agrees with the hydraulics it produces, by
// repeated trial. One AOP record is picked, then each round puts a trial n in the culvert,
// rebuilds its tables and depths, reruns the direct-step profile and hands radius, slope and depth
// to the record for the next trial. Culvert, run, record and output are changed in place.
constexpr int kMaxRounds = 50;
// Applies to the change in n and to the change in depth (ft); both must meet it.
constexpr double kTolerance = 5e-5;
constexpr double kFirstDepth = 0.1;      // ft
constexpr double kSmallestBedN = 0.005;  // below it, repeated negative estimates stop
constexpr int kMaxNegativeEstimates = 3;

// An entry outside the table is dropped, so a flow index of -1 writes nothing.
void SetEntry(std::vector<double>& values, int entry, double value) {
  if (entry >= 0 && static_cast<std::size_t>(entry) < values.size())
    values[static_cast<std::size_t>(entry)] = value;
}

}  // namespace

// The reach data wins when both records iterate; the low-flow record is then left alone.
void EQV7CulvertCalcs::IterateBedManningsN(EQV7Output& output, DirectStep::EDirectStep& run) {
  if (output.m_reachData && output.m_reachData->m_bedRoughnessIteration)
    IterateBedManningsNFor(output, run, *output.m_reachData);
  else if (output.m_lowFlowData && output.m_lowFlowData->m_bedRoughnessIteration)
    IterateBedManningsNFor(output, run, *output.m_lowFlowData);
}

void EQV7CulvertCalcs::RerunWithBedManningsN(EQV7Output& output, DirectStep::EDirectStep& run,
                                             int entry) {
  SetEntry(m_manningsNTable, entry, GetCompositeManningsN());
  // Held across PrepareTables so that the depths and the profile are computed for the caller's
  // barrel flow.
  const double flow = m_barrelFlow;
  PrepareTables(output, m_embedmentDepth / 12.0);
  m_barrelFlow = flow;
  const double yn = ComputeNormalDepth();
  const double yc = ComputeCriticalDepth(m_barrelFlow);
  run.m_normalDepth = yn;
  run.m_criticalDepth = yc;
  run.Compute();
}

void EQV7CulvertCalcs::IterateBedManningsNFor(EQV7Output& output, DirectStep::EDirectStep& run,
                                              AOP::AOPBaseData& record) {
  const double nAop = record.m_savedCulvertBottomN;

  // 1.
  int a = record.m_currentFlow;
  // Without a current flow, entry 3 stands in and step 4 returns after a single rerun on the saved
  // n.
  if (a < 0) {
    if (m_bottomManningsN == nAop) return;
    a = 3;
  }

  // 2. Without a bed gradation the bed n is the record's and stands as the user's; with
  // nothing to iterate from, a bed n of 0 is one not given.
  if (!(record.m_bedD50 > 0.0)) {
    m_bottomManningsN = nAop;
    m_keepGivenBedN = false;
    const double composite = GetCompositeManningsN();
    SetEntry(m_manningsNTable, a, composite);
    // Keeps an index outside the design flows away from the record's per-flow arrays.
    if (a >= AOP::kLowFlow && a <= AOP::kPeakFlow) {
      record.m_overrideManningsN[a] = true;
      record.m_userManningsN[a] = composite;
    }
    return;
  }

  // 3.
  if (!record.m_bedRoughnessIteration) return;

  // 4.
  double se = m_meanSlope > 0.0 ? m_meanSlope : run.m_slope;
  m_bottomManningsN = nAop;
  double estimate = nAop;
  RerunWithBedManningsN(output, run, a);
  double depth = kFirstDepth;
  double area = 0.0, radius = 0.0, n = 0.0, width = 0.0;
  run.GetSectionAtDepth(depth, area, radius, n, width);
  // Decides only whether to go on: the n computed here is not fetched, so round one tries the
  // saved n.
  if (record.m_currentFlow < 0 || !record.ComputeCurrentManningsN(radius, se, depth)) return;

  // 5.
  double previousN = GetCompositeManningsN();
  double previousDepth = 0.0;
  // Both changes start above the tolerance to enter the loop. Round one compares depth 0.1 with 0,
  // so it cannot converge.
  double changeN = 5.0;
  double changeY = kFirstDepth;
  int negatives = 0;
  for (int round = 0; round < kMaxRounds && (changeN > kTolerance || changeY > kTolerance);
       ++round) {
    double nb = estimate;
    if (nb < 0.0) {
      // A negative estimate is replaced by half the last trial: from 0.04, four in a row give
      // 0.02, 0.01, 0.005 and 0.0025.
      nb = previousN * 0.5;
      estimate = nb;
      ++negatives;
    } else {
      negatives = 0;
    }
    m_bottomManningsN = nb;
    changeY = std::fabs(depth - previousDepth);
    changeN = std::fabs(nb - previousN);
    previousDepth = depth;
    previousN = nb;

    RerunWithBedManningsN(output, run, a);
    depth = run.m_normalDepth;
    run.GetSectionAtDepth(depth, area, radius, n, width);
    if (record.ComputeCurrentManningsN(radius, se, depth)) estimate = record.GetCurrentManningsN();

    // In that example the fourth trial passes both limits; if the record still answers negative,
    // zeroed changes end the loop, flagged as not converged.
    if (negatives > kMaxNegativeEstimates && estimate < 0.0 && nb < kSmallestBedN) {
      record.SetCurrentManningsN(estimate);
      bool converged = false;
      record.SetCurrentManningsNConverged(converged);
      changeN = 0.0;
      changeY = 0.0;
    } else {
      bool converged = changeN <= kTolerance && changeY <= kTolerance;
      record.SetCurrentManningsNConverged(converged);
    }
  }

  // 6. A user override ends on the user's n.
  if (record.GetCurrentOverrideManningsN()) {
    estimate = record.GetCurrentUserManningsN();
    m_bottomManningsN = estimate;
    // Tables and profile still stand on the loop's last trial, so they are rebuilt for the user's
    // n.
    RerunWithBedManningsN(output, run, a);
    run.GetSectionAtDepth(previousDepth, area, radius, n, width);
    estimate = record.GetCurrentUserManningsN();
  }

  // 7.
  m_bottomManningsN = estimate;
  SetEntry(m_manningsNTable, record.m_currentFlow, GetCompositeManningsN());
  const double yn = ComputeNormalDepth();
  const double yc = ComputeCriticalDepth(m_barrelFlow);
  // ComputeOutletControlProfile reads both depths back from these two members, so they must match
  // the run's.
  m_normalDepth = yn;
  output.m_currentCriticalDepth = yc;
  run.m_normalDepth = yn;
  run.m_criticalDepth = yc;
}
