// Builders that fill a stored case's crossing from a few values, and the standard-size copy.
// A builder handed mismatched sizes records a failure under its own quantity in the
// current case (see RecordBuilderFailure).
#pragma once

#include <string>
#include <vector>

#include "channel/channel_section.h"
#include "engine/barrel/culvert_calcs.h"
#include "engine/crossing/crossing.h"
#include "engine/records/qv7_output.h"

namespace crossingCases {

// ---- Each sets exactly its fields ----
void SetMinDesignMaxFlows(EQV7Output& output, double minimum, double design, double maximum);
void SetUserDefinedFlows(EQV7Output& output, const std::vector<std::string>& names,
                         const std::vector<double>& flows);
void SetRecurrenceFlows(EQV7Output& output, const std::vector<double>& flows);
void SetRectangularTailwater(TailwaterChannelData& channel, double bottomWidth, double slope,
                             double manningsN, double invert);
void SetTrapezoidalTailwater(TailwaterChannelData& channel, double bottomWidth, double sideSlope,
                             double slope, double manningsN, double invert);
void SetTriangularTailwater(TailwaterChannelData& channel, double sideSlope, double slope,
                            double manningsN, double invert);
void SetIrregularTailwater(TailwaterChannelData& channel, double slope, int count,
                           const std::vector<double>& stations,
                           const std::vector<double>& elevations,
                           const std::vector<double>& manningsN);
void SetRatingCurveTailwater(TailwaterChannelData& channel, const double& invert,
                             EQV7Output& output, const std::vector<double>& flows,
                             const std::vector<double>& elevations,
                             const std::vector<double>& velocities);
void SetTailwaterElevationTable(TailwaterChannelData& channel, double invert, EQV7Output& output,
                                const std::vector<double>& flows,
                                const std::vector<double>& elevations);
void SetConstantTailwater(TailwaterChannelData& channel, double invert, EQV7Output& output,
                          double elevation);
void SetConstantRoadway(RoadwayData& roadway, double crestLength, double crestElevation,
                        int surface, double topWidth);
void SetIrregularRoadway(RoadwayData& roadway, int count, int surface, double topWidth,
                         const std::vector<double>& stations,
                         const std::vector<double>& elevations);
void SetInvertSiteData(SiteData& site, double inletStation, double inletElevation,
                       double outletStation, double outletElevation, int barrels);
void SetBrokenBackSiteData(SiteData& site, double inletStation, double inletElevation,
                           double breakStation, double breakElevation, double outletStation,
                           double outletElevation, int barrels);
void SetDoubleBrokenBackSiteData(SiteData& site, double inletStation, double inletElevation,
                                 double upperStation, double upperElevation, double lowerStation,
                                 double lowerElevation, double outletStation,
                                 double outletElevation, int barrels);
void SetEmbankmentSiteData(SiteData& site, double upstreamStation, double upstreamElevation,
                           double upstreamSlope, double downstreamStation,
                           double downstreamElevation, double downstreamSlope, int barrels);
void SetCulvertName(EQV7CulvertCalcs& culvert, const std::string& name);
// Copies the culvert's selected standard size from the shape database into it.
void ApplyStandardSize(EQV7CulvertCalcs& culvert, int column);
// Writes points into rows 1.. of column 0 of the coordinate arrays and sets the point counts.
void SetUserShape(EQV7CulvertCalcs& culvert, const std::vector<double>& x,
                  const std::vector<double>& top, const std::vector<double>& bottom);

// Inches to feet through the unit conversion.
double InchesToFeet(double inches);

}  // namespace crossingCases
