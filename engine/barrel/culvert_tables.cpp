// Per-culvert tables: the depth tables of the barrel, the normal-flow table and
// the tailwater of every flow.

#include "engine/barrel/culvert_tables.h"

#include <algorithm>
#include <cmath>

#include "channel/channel_section.h"
#include "engine/barrel/culvert_calcs.h"
#include "engine/records/qv7_output.h"
#include "engine/tailwater/tailwater.h"

namespace {

constexpr double kLastRowFlowStep = 0.01;  // cfs above the row before the last

}  // namespace

int GetRiseNumDivisions() { return g_riseNumDivisions; }
void SetRiseNumDivisions(int count) { g_riseNumDivisions = count; }
void ResetRiseNumDivisions() { g_riseNumDivisions = kDefaultRiseNumDivisions; }

// The set-up for all flows lives with the per-flow run.

void EQV7CulvertCalcs::PrepareTables(EQV7Output& output, double embedment) {
  const HeldOutline held(this);
  // Arc-outline constants follow the current dimensions.
  m_arcFullArea = 0.0;

  const int flows = output.m_crossingFlow.GetNumFlows();
  const int wanted = GetRiseNumDivisions();
  // A new block's default per-flow vectors have the rows of twelve flows but no table rows:
  // by the tailwater depths alone, a broken-back segment's new block passed for one set up
  // when the crossing has eleven flows and its overtopping row, and the segment kept the
  // whole barrel's outlet crown depth instead of its own at the break.
  if (static_cast<std::size_t>(std::max(flows, 0)) != output.m_TWDEPTH.size() ||
      !output.SizedForFlows(flows)) {
    m_setUpDone = false;
    if (m_channel) {
      SetUpForAllFlows(output, *m_channel, m_culvertIndex);
    } else {
      TailwaterChannelData none;
      SetUpForAllFlows(output, none, m_culvertIndex);
      m_channel = nullptr;
    }
  }

  if (m_channel)
    for (int f = 0; f < flows; ++f) ComputeTailwater(f, *m_channel, output, 0.0, nullptr, nullptr);

  // Every row the tables hold is filled, also when the sizing gave more than asked.
  if (m_areaTable.size() < static_cast<std::size_t>(wanted)) SizeDepthTables(wanted);
  const std::size_t rows = m_areaTable.size();
  if (rows < 2) return;
  const std::size_t c = static_cast<std::size_t>(m_culvertIndex);
  const double d = m_rise;
  const double step = d / static_cast<double>(rows - 1);
  const bool pointShape = m_shapeCode >= 5;

  m_areaTable[0][c] = 0.0;
  m_manningsNTable[0] = pointShape ? GetBedManningsN() : m_manningsN;
  for (std::size_t k = 1; k < rows; ++k) {
    ComputeGeometryAtDepth(static_cast<double>(k) * d / static_cast<double>(rows - 1));
    m_areaTable[k][c] = m_area;
    m_hydraulicRadiusTable[k][c] = m_hydraulicRadius;
    m_topWidthTable[k][c] = m_topWidth;
    m_bottomShareTable[k][c] = m_bottomShare;
    m_manningsNTable[k] = pointShape ? GetCompositeManningsN() : m_manningsN;
  }

  const double slope = c < output.m_barrelSlope.size() ? output.m_barrelSlope[c] : 0.0;
  m_depthTable[0][c] = 0.0;
  m_normalFlowTable[0][c] = 0.0;
  for (std::size_t k = 1; k < rows; ++k) {
    m_depthTable[k][c] = m_depthTable[k - 1][c] + step;
    double n = m_manningsNTable[k];
    if (!(n > 0.0)) {
      n = GetCompositeManningsN();
      m_manningsNTable[k] = n;
    }
    // An adverse slope gives not-a-number discharges, which the lookup reads
    // as above the table.
    m_normalFlowTable[k][c] = std::pow(m_hydraulicRadiusTable[k][c], kTableRadiusExponent) *
                              (kTableManningK / n) * m_areaTable[k][c] * std::sqrt(slope);
  }
  m_normalFlowTable[rows - 1][c] = m_normalFlowTable[rows - 2][c] + kLastRowFlowStep;
  m_normalFlowMaxima.clear();

  // Once per computation; the per-flow runs reload them from the lists.
  ComputeInletControlLimits(output, embedment);
}
