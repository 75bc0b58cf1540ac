// Custom (surveyed) cross sections and elliptical conduits: tabulated water surfaces,
// Lotter's composite n and vertical walls.
#pragma once

#include <vector>

#include "channel/channel_calcs.h"

namespace ChannelCalcs {

// The working copy of a section that one solution changes (walls are appended to it).
struct WorkingSection {
  std::vector<double> stations;    // ft
  std::vector<double> elevations;  // ft
  std::vector<double> manningsN;   // Manning's n
};

// One entry per water-surface elevation asked for.
struct SectionGeometry {
  std::vector<double> area;             // ft^2
  std::vector<double> topWidth;         // ft
  std::vector<double> wettedPerimeter;  // ft
  std::vector<double> compositeN;       // Manning's n (Lotter's composite)
};

SectionGeometry IrregularSectionGeometry(const std::vector<double>& a_stations,
                                         const std::vector<double>& a_elevations,
                                         const std::vector<double>& a_manningsN,
                                         const std::vector<double>& a_wse);

bool IrregularFlowFromDepth(EChannelCalcs& a_calc, WorkingSection& a_section, double a_low,
                            double a_high);
// True on success, with the water-surface elevation in a_wse.
bool IrregularNormalDepth(EChannelCalcs& a_calc, WorkingSection& a_section, double a_low,
                          double a_high, bool a_silent, double& a_wse);
void IrregularCriticalDepth(EChannelCalcs& a_calc, WorkingSection& a_section, double a_low,
                            double a_high, double a_tolerance);

// Walls above the elevation at which the (flow, WSE) table reaches a_flow; returns the wall top.
double AddVerticalWalls(double a_flow, const std::vector<double>& a_flows,
                        const std::vector<double>& a_wse, WorkingSection& a_section,
                        double a_wallN);
void AppendWallPoints(double a_wallElevation, WorkingSection& a_section, double a_wallN);

// Replaces the calculator's section vectors with points on its ellipse (span, rise).
void GenerateEllipsePoints(EChannelCalcs& a_calc);

}  // namespace ChannelCalcs
