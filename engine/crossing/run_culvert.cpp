// The crossing's entry to one culvert run: the site geometry once, the tailwater the run
// starts from (computed at the culvert's flow, or the stored one of the current flow row),
// then the culvert's own run.

#include <cstddef>
#include <numeric>
#include <vector>

#include "channel/channel_section.h"
#include "engine/records/crossing.h"
#include "engine/records/culvert_calcs.h"
#include "engine/records/qv7_output.h"
#include "engine/tailwater/tailwater.h"

namespace {

constexpr double kSmallestTailwaterDepth = 0.00001;

double At(const std::vector<double>& values, int index) {
  return index >= 0 && static_cast<std::size_t>(index) < values.size()
             ? values[static_cast<std::size_t>(index)]
             : 0.0;
}

}  // namespace

void ECrossing::RunCulvert(CulvertRunMode mode, int culvertIndex, bool profile,
                           bool useStoredTailwater, bool recomputeTailwater) {
  if (culvertIndex < 0 || static_cast<std::size_t>(culvertIndex) >= m_culverts.size()) return;
  EQV7CulvertCalcs& culvert = m_culverts[static_cast<std::size_t>(culvertIndex)];
  const std::vector<double>& stored = m_output.m_TWELEV;
  const bool recompute = recomputeTailwater || stored.empty() ||
                         std::accumulate(stored.begin(), stored.end(), 0.0) <= 0.0001;

  // The inlet geometry of the output block (throat and crest elevations, taper lengths) and
  // its effective barrel lengths hold the last culvert's whose site geometry was computed:
  // a run of another culvert computes its own again first, or its headwaters would depend
  // on which culvert ran before it.
  if (!culvert.m_siteGeometryDone || m_output.m_siteGeometryCulvert != culvertIndex) {
    culvert.ComputeSiteGeometry(m_output, culvertIndex, true);
    culvert.m_siteGeometryDone = true;
  }

  if (recompute) {
    double flow = culvert.m_culvertFlow;
    if (culvert.m_flowOverride > 0.0 && culvert.m_flowOverride > flow)
      flow = culvert.m_flowOverride;
    double velocity = 0.0;
    double depth = 0.0;
    ComputeTailwater(-1, m_tailwaterChannel, m_output, flow, &velocity, &depth);
    m_output.m_currentTailwaterDepth = depth < 0.0 ? kSmallestTailwaterDepth : depth;
    m_output.m_currentTailwaterVelocity = velocity;
  } else if (useStoredTailwater) {
    const int index = m_currentFlowIndex < 0 ? 0 : m_currentFlowIndex;
    const double depth = At(stored, index) - m_tailwaterChannel.m_invertElevation;
    m_output.m_currentTailwaterDepth = depth < 0.0 ? kSmallestTailwaterDepth : depth;
    m_output.m_currentTailwaterVelocity = At(m_output.m_VEL, index);
  }

  culvert.RunForMode(m_output, m_tailwaterChannel, mode, culvertIndex, profile);
}
