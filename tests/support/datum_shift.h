#pragma once
// Moves a crossing to another datum: every elevation the user enters shifts by the same
// amount, every length, slope, flow and depth stays. Feet, as the records hold them.

#include <cstddef>

#include "engine/crossing/crossing.h"

namespace qv7test {

inline void ShiftElevations(ECrossing& x, double shift) {
  for (EQV7CulvertCalcs& c : x.m_culverts) {
    SiteData& s = c.m_siteData;
    for (double* e : {&s.m_upstreamElevation, &s.m_downstreamElevation, &s.m_inletElevation,
                      &s.m_outletElevation, &s.m_breakElevation, &s.m_upperBreakElevation,
                      &s.m_lowerBreakElevation})
      *e += shift;
  }
  RoadwayData& road = x.m_roadway;
  road.m_crestElevation += shift;
  // The vectors hold at least kMinRoadwayVectorSize entries; only the points in use are ground.
  for (int i = 0; i < road.m_numPoints && static_cast<size_t>(i) < road.m_elevations.size(); ++i)
    road.m_elevations[static_cast<size_t>(i)] += shift;

  TailwaterChannelData& ch = x.m_tailwaterChannel;
  ch.m_invertElevation += shift;
  for (double& e : ch.m_crossSection.m_elevations) e += shift;
  TailwaterRatingCurve& curve = x.m_output.m_tailwaterRatingCurve;
  curve.m_invertElevation += shift;
  for (int r = 0; r < curve.m_numRows && static_cast<size_t>(r) < curve.m_elevations.size(); ++r)
    curve.m_elevations[static_cast<size_t>(r)] += shift;
  // A constant tailwater is the first entry; the others are the analysis's own.
  if (ch.m_channelType == kTailwaterConstantElevation && !x.m_output.m_TWELEV.empty())
    x.m_output.m_TWELEV[0] += shift;
}

}  // namespace qv7test
