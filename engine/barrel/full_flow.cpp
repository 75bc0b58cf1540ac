// The full barrel, below the profiles that ask for it: its flow area, its loss and outlet-
// control depth with the outlet's grade line, and the tailwater head and channel velocity the
// exit of a full outlet meets.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include "channel/channel_section.h"
#include "engine/barrel/culvert_calcs.h"
#include "engine/barrel/exit_loss.h"
#include "engine/records/qv7_output.h"
#include "engine/records/table_access.h"
#include "foundation/numbers/physical_constants.h"
#include "foundation/settings/analysis_options.h"

namespace {

constexpr double kCircularFullAreaFactor = 0.78539825;  // pi/4 with the geometry's pi 3.141593

using qv7Tables::At;

bool StartsWith(const std::string& text, const char* prefix) {
  return text.compare(0, std::char_traits<char>::length(prefix), prefix) == 0;
}

}  // namespace

double EQV7CulvertCalcs::GetOutletTailwaterHead(const EQV7Output& output) const {
  const double channelInvert = m_channel ? m_channel->m_invertElevation : 0.0;
  return channelInvert + output.m_currentTailwaterDepth -
         At(output.m_outletInvertElev, m_culvertIndex) - m_embedmentDepth / 12.0;
}

double EQV7CulvertCalcs::GetExitLossTailwaterVelocity(EQV7Output& output) const {
  // Only a channel carries a velocity into the exit loss; a rating curve or a constant
  // elevation describes the tailwater level alone.
  if (GetExitLossOptionValue() != 1 || m_channel == nullptr) return 0.0;
  if (m_channel->m_channelType < kTailwaterRectangular ||
      m_channel->m_channelType > kTailwaterIrregular)
    return 0.0;
  // The channel's velocity where the jet meets it: that of the flow the tailwater depth was
  // computed for (the crossing's total in the final run, the trial culvert flow in the
  // balance's rating runs), not of one barrel's share of it.
  return output.m_currentTailwaterVelocity;
}

double EQV7CulvertCalcs::GetFullBarrelArea() {
  constexpr double kPi = 3.14159;  // the full-barrel area's five-digit pi
  const double d = m_rise;
  switch (m_shapeCode) {
    case 1: return (d / 2.0) * kPi * (d / 2.0);
    case 2:
    case 11: return d * m_span;
    case 3: return (d / 2.0) * kPi * (m_span / 2.0);
    default: return GetFullArea();
  }
}

namespace {

// The full-flow outlet grade line over the outlet invert (ft) of a free outlet, from the
// critical depth yc and the rise d (ft): critical depth up to 0.73 D and (dc + D)/2 from
// 0.75 D, joined by a straight line between, where the two used to meet in a step of D/8
// at 0.75 D. The line lies above critical depth, on the safe side of the step; the stored
// cases hold critical depth at 0.72 D and (dc + D)/2 above 0.75 D.
double FreeOutletGradeLine(double yc, double d) {
  constexpr double kLowerForm = 0.73;  // of the rise: critical depth up to here
  constexpr double kUpperForm = 0.75;  // of the rise: (dc + D)/2 from here
  const double dc = std::min(yc, d);
  if (dc <= kLowerForm * d) return dc;
  if (dc >= kUpperForm * d) return (dc + d) / 2.0;
  const double start = kLowerForm * d;
  const double end = (kUpperForm * d + d) / 2.0;
  return start + (end - start) * (dc - start) / ((kUpperForm - kLowerForm) * d);
}

}  // namespace

void EQV7CulvertCalcs::ComputeFullFlow(EQV7Output& output) {
  const int c = m_culvertIndex;
  const double d = m_rise;
  const double b = m_span;
  const double qb = m_barrelFlow;
  const double length = At(output.m_barrelLength, c);
  const double slope = At(output.m_barrelSlope, c);
  const double ke = m_entranceLossCoefficient;
  const double yc = output.m_currentCriticalDepth;

  m_firstDepth = d;
  double radius = 0.0;
  double velocity = 0.0;
  if (m_shapeCode == 1) {
    radius = d * 0.25;
    velocity = qb / (d * d * kCircularFullAreaFactor);
    m_hydraulicRadius = radius;
    m_tableRowIndex = 0;
  } else if (m_shapeCode == 2 || m_shapeCode == 11) {
    radius = b * d / ((b + d) * 2.0);
    velocity = qb / (b * d);
    m_hydraulicRadius = radius;
    m_tableRowIndex = 0;
  } else {
    m_depth = d;
    ComputeTableGeometry();
    radius = m_hydraulicRadius;
    velocity = m_area > 0.0 ? qb / m_area : 0.0;
  }

  const bool drawdown = StartsWith(m_flowTypeText, "M2");
  if (!drawdown) m_lengthFull = length;
  // A drawdown leaves the barrel at its own outlet depth, not through an exit into the
  // tailwater: its last term is the velocity head where the surface meets the crown, which
  // the tailwater's velocity does not reduce.
  const double vtw = drawdown ? 0.0 : GetExitLossTailwaterVelocity(output);
  const double nFull = m_manningsNTable.empty() ? m_manningsN : m_manningsNTable.back();
  // A drawdown's full reach comes from the march's stations, which run level: its friction
  // acts along the slope, as the whole barrel's does, or the loss falls short of the full
  // barrel's by friction (sqrt(1 + S^2) - 1) where the free reach shrinks to nothing.
  const double frictionLength =
      drawdown ? m_lengthFull * std::sqrt(1.0 + slope * slope) : m_lengthFull;
  const double friction =
      radius > 0.0 ? 29.0 * nFull * nFull * frictionLength / std::pow(radius, 4.0 / 3.0) : 0.0;
  const double submergence = output.m_currentTailwaterDepth - m_outletCrownDepth;
  const double loss = (friction + ke) * velocity * velocity / kTwoG +
                      UsuExitLoss(velocity, vtw, submergence, kTwoG);
  m_fullFlowLoss = loss;
  if (drawdown) return;

  const double v = GetOutletTailwaterHead(output);
  // The inverts' own fall: the barrel's length runs along its slope, so S times it overstates
  // the fall by the factor sqrt(1 + S^2), and a steep drowned barrel at a small flow would
  // stand its headwater below the tailwater it drains into.
  const double fall = At(output.m_inletInvertElev, c) - At(output.m_outletInvertElev, c);
  double w = loss + v;
  if (output.m_currentTailwaterDepth >= m_outletCrownDepth) {
    output.m_currentOutletControlDepth = w - fall;
    m_outletDepth = d;
    m_lastDepth = d;
    m_flowTypeCode = 4;
    m_flowTypeText = "FFf";
    m_outletVelocity = velocity;
    return;
  }
  // Never below the tailwater, so that the grade line does not fall by up to (D - dc)/2
  // where a rising tailwater passes critical depth, and meets the drowned outlet's tailwater
  // at the crown.
  w = loss + std::max(v, FreeOutletGradeLine(yc, d));
  if (v >= yc) {
    m_outletDepth = v;
    m_lastDepth = v;
    m_flowTypeCode = 6;
    m_flowTypeText = "FFt";
  } else {
    m_outletDepth = yc;
    m_lastDepth = yc;
    m_flowTypeCode = 6;
    m_flowTypeText = "FFc";
  }
  if (d <= yc) {
    m_lastStep = length;
    m_meanSlope = slope;
    m_outletDepth = d;
    m_lastDepth = d;
    m_flowTypeCode = 6;
    m_flowTypeText = "FFc";
  }
  output.m_currentOutletControlDepth = w - fall;
  if (m_outletDepth <= 0.0) {
    m_outletVelocity = 0.0;
  } else if (m_shapeCode == 2) {
    m_outletVelocity = qb / (m_outletDepth * b);
  } else {
    ComputeGeometryAtDepth(m_outletDepth);
    m_outletVelocity = m_area > 0.0 ? qb / m_area : 0.0;
  }
}
