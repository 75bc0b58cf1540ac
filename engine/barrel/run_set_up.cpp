// The set-up of a culvert for its runs (the saved entered values, an embedded barrel standing
// on its bed, the site geometry and the per-flow storage) and the restore of what it changed.

#include <algorithm>
#include <cstddef>
#include <vector>

#include "aop_data/aop_data.h"
#include "channel/channel_section.h"
#include "engine/barrel/culvert_calcs.h"
#include "engine/barrel/culvert_tables.h"
#include "engine/records/qv7_output.h"
#include "engine/records/table_access.h"
#include "foundation/settings/analysis_options.h"

namespace {

constexpr double kEmbeddedLimit = 1e-6;  // in

using qv7Tables::At;
using qv7Tables::Put;

bool AopIterationOn(const EQV7Output& output) {
  return (output.m_reachData && output.m_reachData->m_bedRoughnessIteration) ||
         (output.m_lowFlowData && output.m_lowFlowData->m_bedRoughnessIteration);
}

}  // namespace

double EQV7CulvertCalcs::SetUpForAllFlows(EQV7Output& output, TailwaterChannelData& channel,
                                          int culvertIndex) {
  // 1. The dispatcher puts these back after the run. A second set-up before that
  // restore (the crossing sets every culvert up before its runs) keeps the entered
  // values saved, not the run's.
  const bool runStateAlready = m_shapeCode == 5 && m_embedmentDepth == 0.0 &&
                               m_setUpEmbedmentDepth > kEmbeddedLimit &&
                               m_rise == m_setUpRise - m_setUpEmbedmentDepth / 12.0;
  if (!runStateAlready) {
    m_setUpShapeCode = m_shapeCode;
    m_setUpRise = m_rise;
    m_setUpInletElevation = m_siteData.m_inletElevation;
    m_setUpOutletElevation = m_siteData.m_outletElevation;
    m_setUpEmbedmentDepth = m_embedmentDepth;
  }
  m_channel = &channel;

  // 2. An embedded barrel runs as a barrel standing on its bed. A broken-back bed bends at
  // the barrel's breaks: they rise with the inverts the geometry reads.
  if (m_embedmentDepth > kEmbeddedLimit) {
    const double x = m_embedmentDepth / 12.0;
    m_shapeCode = 5;
    m_rise -= x;
    m_siteData.m_inletElevation += x;
    m_siteData.m_outletElevation += x;
    if (m_siteData.m_siteDataOption == 2) {
      m_setUpBreaksRaised = true;
      m_setUpBreakElevations = m_siteData.GetBreakElevations();
      m_siteData.ShiftBreakElevations(m_brokenBackData.m_brokenBackType, x);
    }
    m_embedmentDepth = 0.0;
  }

  // 3. and 4.
  m_culvertIndex = culvertIndex;
  if (!m_siteGeometryDone) {
    ComputeSiteGeometry(output, culvertIndex, true);
    m_siteGeometryDone = true;
  }

  // 5. and 6.
  const int flows = output.m_crossingFlow.GetNumFlows();
  // The tables of a block take their rows here: a culvert set up for another block (or
  // for other flows) sets up again, else its results would fall outside the rows.
  if (!output.SizedForFlows(flows)) m_setUpDone = false;
  if (!m_setUpDone) {
    output.SizeForFlows(flows);
    for (int f = 0; f < flows; ++f)
      Put(output.m_columnFlows, f, culvertIndex, output.m_crossingFlow.GetFlowFromIndex(f));
    // The rows are the rise divisions' setting alone: sized by the number of flows, the
    // tables' resolution, and with it a culvert's rating, would follow the flow list's length.
    int rows = GetRiseNumDivisions();
    if (AopIterationOn(output)) rows = std::max(rows, kAopMinimumDepthRows);
    SizeDepthTables(rows);
    m_setUpDone = true;
  }

  // 7.
  m_lengthFull = 0.0;
  m_lengthFree = 0.0;
  m_lastStep = 0.0;
  m_meanSlope = 0.0;
  m_firstDepth = 0.0;
  m_lastDepth = 0.0;
  m_outletCrownDepth =
      m_rise + At(output.m_outletInvertElev, culvertIndex) - channel.m_invertElevation;
  return m_outletCrownDepth;
}

void EQV7CulvertCalcs::RestoreRunValues() {
  m_shapeCode = m_setUpShapeCode;
  m_rise = m_setUpRise;
  m_siteData.m_inletElevation = m_setUpInletElevation;
  m_siteData.m_outletElevation = m_setUpOutletElevation;
  if (m_setUpBreaksRaised) m_siteData.SetBreakElevations(m_setUpBreakElevations);
  m_setUpBreaksRaised = false;
  m_embedmentDepth = m_setUpEmbedmentDepth;
  // The saved values are spent: left as they are, a barrel the analysis lowers later (shape
  // 5, no embedment, the same reduced rise) would pass for one this set-up lowered, and its
  // runs would put back these entered values in the middle of that analysis.
  m_setUpEmbedmentDepth = 0.0;
}
