// The stored stream-simulation crossing, its reach record and its low-flow record, built
// field by field.

#include "verification/crossing/aop_stored_crossing.h"

#include <vector>

#include "engine/barrel/shape_db_apply.h"

namespace crossingCases {

namespace {

// One surveyed cross section. Stations and elevations pair by index, so both lists need the same
// length; the upstream flag picks which side's arrays of the reach record receive it.
struct ReachSection {
  bool upstream;
  double station;                  // ft along the reach
  std::vector<double> stations;    // ft across the section
  std::vector<double> elevations;  // ft
};

// Rows run down the reach by falling station: 567 to 307 above the culvert, then 215 to 57 below
// it. BuildAopStoredReachData numbers each side in this order, so moving a row changes its index
// there.
const std::vector<ReachSection>& ReachSections() {
  static const std::vector<ReachSection> sections = {
      {true,
       567,
       {0, 3.5, 4.5, 7.5, 8.5, 11.5, 15.75, 16.5, 17, 19.5, 21.5, 22.5, 25, 30},
       {104.5, 104.25, 103.25, 103.1, 102.35, 101.8, 102.25, 102.5, 102.8, 103.75, 104.25, 104.5,
        104.75, 105.5}},
      {true,
       472,
       {-2, 0, 2, 4, 5.5, 7, 10, 13, 14, 17.5, 19, 21, 25},
       {102.7, 101.6, 100.5, 100.2, 100.2, 99, 98.8, 99.2, 101, 100.9, 101, 102.1, 102.7}},
      {true,
       399,
       {0, 10, 15, 17, 21, 26, 28, 30, 34, 35, 45},
       {100, 99.4, 99, 97.05, 97.9, 98.2, 98.6, 98.75, 98.35, 99.3, 100}},
      {true,
       342,
       {-4, 1, 6, 8.5, 14, 15.5, 17, 19, 23},
       {100, 98.75, 97.5, 96.75, 96.5, 97.5, 98.5, 99.25, 100}},
      {true,
       307,
       {0, 10, 18, 25, 29, 30, 35, 39, 40, 44, 46, 52, 60},
       {98.8, 97.7, 97.7, 97.3, 96.7, 96.2, 96.4, 96.5, 96.7, 96.7, 98.75, 99.1, 99.4}},
      {false,
       215,
       {0, 1, 3.5, 7, 8.5, 9.5, 12, 16, 19.5, 20, 23, 25, 28},
       {95.1, 94.2, 93.7, 93.2, 93, 92.35, 92.25, 92.3, 92.75, 93, 93.1, 93.75, 95.65}},
      {false,
       172,
       {0, 1, 3, 6, 10, 11, 13, 19.5, 27},
       {95.2, 94.8, 90.9, 90.6, 90.8, 91.4, 91.6, 92, 94.4}},
      {false,
       125,
       {0, 4, 6, 8, 12, 17, 23, 29, 34, 35, 36, 38, 41, 46},
       {92.5, 92.25, 91.8, 90.8, 90.8, 91, 90.75, 89.8, 90.15, 90.5, 92.15, 92.9, 92.85, 93}},
      {false,
       57,
       {0, 2.5, 5, 7, 8, 11, 14.5, 15, 17, 19, 20.5, 23, 27, 32},
       {91.7, 90.3, 89.75, 89.5, 88.3, 88.25, 88.65, 89.15, 89.4, 89.75, 89.8, 90.75, 91.25, 91.5}},
  };
  return sections;
}

// Both records design for 1.0, 8.08 and 103 cfs, entered (not taken from the discharges).
void SetDesignFlows(AOP::AOPBaseData& data, ECrossing& crossing) {
  // The record keeps a pointer to the crossing, not a copy, so the crossing must outlive the
  // record.
  data.m_crossing = &crossing;
  data.m_flowLow = 1.0;
  data.m_flowHigh = 8.08;
  data.m_flowPeak = 103.0;
}

}  // namespace

void BuildAopStoredCrossing(ECrossing& crossing) {
  crossingFlow::ECrossingFlow& flows = crossing.m_output.m_crossingFlow;
  flows.m_minimumFlow = 50.0;
  flows.m_designFlow = 103.0;
  flows.m_maximumFlow = 150.0;

  TailwaterChannelData& channel = crossing.m_tailwaterChannel;
  channel.m_channelType = kTailwaterIrregular;
  channel.m_channelSlope = 0.038;
  channel.m_manningsN = 0.035;
  // The lowest point of the section below, 92.25 at station 12; the two have to change together.
  channel.m_invertElevation = 92.25;
  ChannelCrossSection& section = channel.m_crossSection;
  // The same 13 points as the downstream reach section at station 215. The count, the stations,
  // the elevations and the n values must agree in length.
  section.SetNumPoints(13);
  section.m_numPoints = 13;
  section.m_channelSlope = 0.038;
  section.m_stations = {0, 1, 3.5, 7, 8.5, 9.5, 12, 16, 19.5, 20, 23, 25, 28};
  section.m_elevations = {95.1, 94.2,  93.7, 93.2, 93,    92.35, 92.25,
                          92.3, 92.75, 93,   93.1, 93.75, 95.65};
  section.m_manningsN.assign(13, 0.035);

  RoadwayData& road = crossing.m_roadway;
  road.m_roadwayType = 1;
  road.m_crestLength = 99.0;
  road.m_crestElevation = 101.66;
  road.m_surface = 1;
  road.m_topWidth = 23.0;

  // A culvert is added only when there is none; otherwise the first one is overwritten field by
  // field and further culverts stay as they are.
  if (crossing.m_culverts.empty()) crossing.AppendCulvert(EQV7CulvertCalcs());
  EQV7CulvertCalcs& c = crossing.m_culverts[0];
  // Set ahead of the ApplyShapeMaterial and ApplyShapeInlet calls, which are given the culvert and
  // a number but no shape of their own.
  c.m_shapeCode = 1;
  ApplyShapeMaterial(c, 1);
  c.m_span = 6.0;
  c.m_rise = 6.0;
  c.m_embedmentDepth = 24.0;  // in
  c.m_manningsN = 0.06;
  ApplyShapeInlet(c, 2);
  c.m_siteData.m_siteDataOption = 2;
  // The barrel lies between the reach sections at 307 and 215. It runs 283 - 237 = 46 along the
  // reach and falls 94.18 - 93.95 = 0.23, a slope of 0.005.
  c.m_siteData.m_inletStation = 283.0;
  c.m_siteData.m_inletElevation = 94.18;
  c.m_siteData.m_outletStation = 237.0;
  c.m_siteData.m_outletElevation = 93.95;
  c.m_siteData.m_numberOfBarrels = 1;
}

AOP::ReachData BuildAopStoredReachData(ECrossing& crossing) {
  AOP::ReachData reach;
  SetDesignFlows(reach, crossing);

  // Every section is a copy of one surveyed custom section whose single n (the
  // calculator's 0.015) applies to all its points.
  ChannelCalcs::EChannelCalcs surveyed;
  surveyed.m_channelType = ChannelCalcs::kCustomSection;
  surveyed.m_useStationN = false;
  // These counts must match the rows of ReachSections, five upstream and four downstream, because
  // the loop indexes the arrays without checking their size.
  reach.SetNumUpstreamCrossSections(5);
  reach.SetNumDownstreamCrossSections(4);
  std::size_t up = 0;
  std::size_t down = 0;
  for (const ReachSection& s : ReachSections()) {
    // Each side has its own counter: the fourth row (342) becomes upstream 3, and the sixth (215)
    // starts again as downstream 0.
    const std::size_t i = s.upstream ? up++ : down++;
    (s.upstream ? reach.m_upstreamStations : reach.m_downstreamStations)[i] = s.station;
    ChannelCrossSection& points = surveyed.m_channel.m_crossSection;
    // The count and both lists are replaced on each pass, so no point of the previous section is
    // left when a shorter one follows.
    points.m_numPoints = static_cast<int>(s.stations.size());
    points.m_stations = s.stations;
    points.m_elevations = s.elevations;
    (s.upstream ? reach.m_upstreamCrossSections : reach.m_downstreamCrossSections)[i] = surveyed;
  }
  // Index 3 is the last downstream section, at station 57.
  reach.m_downstreamSlopes[3] = 0.223;
  reach.m_streamEquilibrium = 0;
  reach.m_channelSupportDesign = 0;

  reach.SetNumReachGradations(2);
  AOP::AOPGradationData& fine = reach.m_reachGradations[0];
  fine.m_d5 = 0.043;
  fine.m_d16 = 0.069;
  fine.m_d50 = 0.148;
  fine.m_d84 = 0.636;
  fine.m_d95 = 0.935;
  // Start and stop pair by index with the gradations: the first covers station 57 alone, the
  // second runs from 172 to 215, the two downstream sections nearest the culvert.
  reach.m_reachGradationStart = {57.0, 172.0};
  reach.m_reachGradationStop = {57.0, 215.0};
  return reach;
}

AOP::LowFlowData BuildAopStoredLowFlowData(ECrossing& crossing) {
  AOP::LowFlowData lowFlow;
  SetDesignFlows(lowFlow, crossing);
  // Starts with set 1; a caller can switch to the other set afterwards without touching the flows
  // or the crossing pointer.
  SetAopStoredLowFlowThresholds(lowFlow, 1);
  return lowFlow;
}

void SetAopStoredLowFlowThresholds(AOP::LowFlowData& lowFlow, int set) {
  // Any number other than 1 selects the second set. Set 1 is 8 ft/s with 6 in of depth and 4 in of
  // width; the second is 2 ft/s with 2 in of each.
  const bool first = set == 1;
  lowFlow.m_maxThresholdVelocity = first ? 8.0 : 2.0;           // ft/s
  lowFlow.m_minThresholdDepth = first ? 0.5 : 1.0 / 6.0;        // ft
  lowFlow.m_minThresholdWidth = first ? 1.0 / 3.0 : 1.0 / 6.0;  // ft
}

}  // namespace crossingCases
