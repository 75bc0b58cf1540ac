#pragma once
// The standard two-pipe crossing of the benchmarks, and the pieces that suites linking the
// engine (and the benchmarks) build crossings from: concrete circular barrels, square edge in a headwall,
// located by their inverts; user flows; a rectangular tailwater channel; a paved constant
// roadway.
// Header-only so the benchmark can use it without the test support library.

#include <string>
#include <vector>

#include "engine/crossing/crossing.h"
#include "foundation/shape_db/shape_db.h"

namespace qv7test {

// The shape database generated beside the executables of this build.
inline std::string GeneratedShapeDbPath() {
  return std::string(QV7_BINARY_DIR) + "/bin/ShapeDB.dat";
}

// Loads the generated shape database unless one is loaded already.
inline void EnsureShapeDatabase() {
  if (g_shapeDatabase.empty()) LoadShapeDatabaseFrom(GeneratedShapeDbPath());
}

inline EQV7CulvertCalcs CircularCulvert(const std::string& name, double diameter,
                                        double inletInvert, double outletInvert,
                                        double length = 100.0, double manningsN = 0.012) {
  EQV7CulvertCalcs c;
  c.m_name = name;
  c.m_shapeCode = 1;
  c.m_material = 1;
  c.m_inletType = 1;
  c.m_inletConfiguration = 0;
  c.m_rise = diameter;
  c.m_span = diameter;
  c.m_manningsN = manningsN;
  c.m_siteData.m_siteDataOption = 2;
  c.m_siteData.m_inletStation = 0.0;
  c.m_siteData.m_inletElevation = inletInvert;
  c.m_siteData.m_outletStation = length;
  c.m_siteData.m_outletElevation = outletInvert;
  return c;
}

inline void SetUserFlows(ECrossing& x, const std::vector<double>& flows) {
  crossingFlow::ECrossingFlow& f = x.m_output.m_crossingFlow;
  f.SetMethod(crossingFlow::kUserDefined);
  f.m_userSeries.SetSize(static_cast<int>(flows.size()));
  for (size_t i = 0; i < flows.size(); ++i) f.SetFlowAtRow(static_cast<int>(i), flows[i]);
}

inline void SetRectangularChannel(TailwaterChannelData& ch, double width, double slope,
                                  double manningsN, double invert) {
  ch.m_channelType = kTailwaterRectangular;
  ch.m_bottomWidth = width;
  ch.m_channelSlope = slope;
  ch.m_manningsN = manningsN;
  ch.m_invertElevation = invert;
}

inline void SetPavedRoadway(RoadwayData& road, double crest, double length = 100.0,
                            double topWidth = 30.0) {
  road.m_roadwayType = 1;
  road.m_crestElevation = crest;
  road.m_crestLength = length;
  road.m_topWidth = topWidth;
  road.m_surface = 1;
}

// The standard two-pipe crossing: 3 ft and 2 ft circular pipes of different inverts (the
// first is the one pipe of StandardCircularCrossing in sheet_fixtures.h), a rectangular
// channel 20 ft wide, and a roadway at 106 ft that the larger flows overtop; flows from 0
// over the design 150 to 400 cfs.
inline ECrossing StandardTwoPipeCrossing() {
  ECrossing x(false);
  crossingFlow::ECrossingFlow& f = x.m_output.m_crossingFlow;
  f.m_dischargeMethod = crossingFlow::kMinDesignMax;
  f.m_minimumFlow = 0.0;
  f.m_designFlow = 150.0;
  f.m_maximumFlow = 400.0;
  SetRectangularChannel(x.m_tailwaterChannel, 20.0, 0.002, 0.035, 98.5);
  SetPavedRoadway(x.m_roadway, 106.0);
  x.m_culverts.push_back(CircularCulvert("A", 3.0, 100.0, 99.0));
  x.m_culverts.push_back(CircularCulvert("B", 2.0, 100.5, 99.5));
  return x;
}

// The crossing the plot suites draw: a 3 ft concrete pipe (inverts 100 and 99 ft, 100 ft
// long, at road station 50) under a paved road at 110 ft, flows 10, 30 and 50 cfs, a 10 ft
// rectangular channel (slope 0.002, n 0.035, invert 98.5 ft).
inline ECrossing StandardPlotCrossing() {
  ECrossing x(false);
  x.m_name = "Creek";
  SetUserFlows(x, {10, 30, 50});
  SetRectangularChannel(x.m_tailwaterChannel, 10.0, 0.002, 0.035, 98.5);
  SetPavedRoadway(x.m_roadway, 110.0);
  EQV7CulvertCalcs c = CircularCulvert("Pipe", 3.0, 100.0, 99.0);
  c.m_roadwayStation = 50;
  x.m_culverts.push_back(c);
  return x;
}

}  // namespace qv7test
