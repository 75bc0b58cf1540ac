// Crossings for the culvert report sections, their results written by hand (computed flag
// set), so that every number in a golden fragment comes from here and not from the engine.
//   A: min/design/max flows; a 3 ft circular straight culvert and a single broken-back box;
//      a rectangular channel; a constant roadway; culvert stations set.
//   B: a user list with discharge names; an embedded 5 ft circular culvert (6 in) and an
//      elliptical barrel; a trapezoidal channel; a gravel roadway.
//   C: one culvert; constant tailwater (the test switches to a 3-row rating curve or a
//      4-point irregular channel); an irregular 4-point roadway with a weir coefficient.
#pragma once

#include <string>
#include <vector>

#include "report_fixture.h"

namespace reporttest {

// Flow-list entries of the fixtures: three discharges and the overtopping entry.
constexpr int kFixtureFlows = 4;

// Writes one column of a results table, one row per discharge entry. It stops at the shorter of
// the two lengths, so surplus values are dropped and rows without a value keep what they had. The
// column index is not checked: every row it reaches must already have that column.
inline void SetColumn(EQV7Output::DoubleTable& table, int column,
                      const std::vector<double>& values) {
  for (size_t i = 0; i < values.size() && i < table.size(); ++i)
    table[i][static_cast<size_t>(column)] = values[i];
}

// Results of one culvert column, by discharge entry.
struct CulvertResults {
  // The fixtures fill this struct by position with nested braces, so the order of the members is
  // part of its contract. Eight neighbours share one type: swapping, say, normal and critical
  // would still compile and put the numbers in the wrong tables.
  std::vector<double> q, inlet, outlet, ratio, normal, critical, outletDepth, velocity;
  std::vector<int> typeCodes;
  std::vector<std::string> typeTexts;
};

// Spreads one culvert's results over column c of the crossing's tables. Culvert c must already
// exist, and the tables must already have their rows and columns, since nothing here adds any.
inline void FillCulvert(ECrossing& x, int c, const CulvertResults& r) {
  EQV7Output& out = x.m_output;
  SetColumn(out.m_QP, c, r.q);
  SetColumn(out.m_TICH, c, r.inlet);
  SetColumn(out.m_TOCH, c, r.outlet);
  SetColumn(out.m_headwaterRatioTable, c, r.ratio);
  SetColumn(out.m_TDNO, c, r.normal);
  SetColumn(out.m_TDCO, c, r.critical);
  // A broken-back culvert keeps its depths per section: the runout's are these.
  brokenBack::BrokenBackCulvertData& runout =
      x.m_culverts[static_cast<size_t>(c)].m_brokenBackData.m_lowerBarrel;
  // These two are set for a straight culvert as well, whatever its broken-back type, and they
  // replace the whole vector where SetColumn overwrites entries in place.
  runout.m_normalDepthVec = r.normal;
  runout.m_criticalDepthVec = r.critical;
  SetColumn(out.m_TDOUT, c, r.outletDepth);
  SetColumn(out.m_TVEL, c, r.velocity);
  // The number of type codes alone bounds this loop. Unlike SetColumn it does not clamp, so
  // typeTexts and both tables need at least as many entries as typeCodes.
  for (size_t i = 0; i < r.typeCodes.size(); ++i) {
    out.m_flowTypeCodeTable[i][static_cast<size_t>(c)] = r.typeCodes[i];
    out.m_flowTypeTextTable[i][static_cast<size_t>(c)] = r.typeTexts[i];
  }
}

// Per-entry tailwater results shared by the fixtures.
inline void FillTailwater(ECrossing& x) {
  EQV7Output& out = x.m_output;
  // Each elevation is 99.0 plus the depth below it, for example 100.20 = 99.0 + 1.20, which is the
  // channel invert of FixtureA.
  out.m_TWELEV = {99.80, 100.20, 100.50, 100.70};
  out.m_TWDEPTH = {0.80, 1.20, 1.50, 1.70};
  out.m_VEL = {2.50, 3.10, 3.60, 3.80};
  out.m_TWSHEAR = {0.50, 0.75, 1.00, 1.25};
  out.m_TWFROUDE = {0.49, 0.50, 0.52, 0.51};
}

// Returns a reference into the crossing's culvert vector. It stays valid only while that vector
// does not grow, so the culverts have to be there before the first call. The frame tests quote
// these names literally in their expected headings.
inline EQV7CulvertCalcs& NamedCulvert(ECrossing& x, int c, const std::string& name) {
  EQV7CulvertCalcs& culvert = x.m_culverts[static_cast<size_t>(c)];
  culvert.m_name = name;
  return culvert;
}

// Built so that the parts add up: at every entry the two culverts' discharges sum to the
// crossing's, 20 + 30 = 50 up to 72 + 108 = 180. It is returned by value, so a test can change its
// own copy.
inline ECrossing FixtureA() {
  ECrossing x = MakeCrossing({50.0, 100.0, 150.0}, 2);
  x.m_name = "Crossing A";
  x.m_notes = "County road over Mill Creek.";
  auto& cf = x.m_output.m_crossingFlow;
  cf.SetMethod(crossingFlow::kMinDesignMax);
  cf.SetNumFlows(3);
  // Gives 50, 100 and 150, the same values as the minimum, design and maximum below. Row 3, past
  // the three counted flows, is the overtopping entry.
  for (int i = 0; i < 3; ++i) cf.SetFlowAtRow(i, 50.0 * (i + 1));
  cf.SetFlowAtRow(3, 180.0);
  cf.m_minimumFlow = 50.0;
  cf.m_designFlow = 100.0;
  cf.m_maximumFlow = 150.0;

  EQV7CulvertCalcs& pipe = NamedCulvert(x, 0, "Pipe");
  pipe.m_notes = "Existing pipe.";
  pipe.m_shapeCode = 1;
  pipe.m_span = pipe.m_rise = 3.0;
  pipe.m_materialName = "Concrete";
  pipe.m_inletTypeName = "Straight";
  pipe.m_inletConfigurationName = "Square Edge with Headwall";
  pipe.m_manningsN = 0.012;
  SiteData& ps = pipe.m_siteData;
  // Option 2 goes with stations and elevations of the inlet and outlet themselves; FixtureB uses
  // option 1 for toe data.
  ps.m_siteDataOption = 2;
  ps.m_inletStation = 0.0;
  ps.m_inletElevation = 100.0;
  ps.m_outletStation = 100.0;
  ps.m_outletElevation = 99.0;
  ps.m_numberOfBarrels = 1;

  // The box is left without notes on purpose of the tests: the frame test expects a "Culvert
  // Notes" heading for the pipe and none for the box.
  EQV7CulvertCalcs& box = NamedCulvert(x, 1, "Box");
  box.m_shapeCode = 2;
  box.m_span = 4.0;
  box.m_rise = 3.0;
  box.m_materialName = "Concrete";
  box.m_inletTypeName = "Straight";
  box.m_inletConfigurationName = "Square Edge (90-15 deg.) Headwall";
  box.m_manningsN = 0.012;
  box.m_brokenBackData.m_brokenBackType = 1;
  box.m_brokenBackData.m_runoutMaterialName = "Steel";
  box.m_brokenBackData.m_runoutManningsN = 0.024;
  SiteData& bs = box.m_siteData;
  bs.m_siteDataOption = 2;
  bs.m_inletStation = 0.0;
  bs.m_inletElevation = 100.0;
  // The break lies between inlet and outlet: the upper section falls 1 ft in 20, the runout 4 ft
  // in 100.
  bs.m_breakStation = 20.0;
  bs.m_breakElevation = 99.0;
  bs.m_outletStation = 120.0;
  bs.m_outletElevation = 95.0;
  bs.m_numberOfBarrels = 2;

  EQV7Output& out = x.m_output;
  out.m_headwaterElev = {102.10, 103.20, 104.30, 110.00};
  // Column 2, after the two culverts, is the roadway's. It stays zero even at the overtopping
  // entry, where the headwater of 110.00 only just reaches the crest.
  SetColumn(out.m_QP, 2, {0.0, 0.0, 0.0, 0.0});
  x.m_balanceIterations = {3, 4, 5, 6};
  // One entry more than there are culverts: the last is the roadway crest elevation, 110.00.
  out.m_inletInvertElev = {100.00, 100.00, 110.00};
  out.m_outletInvertElev = {99.00, 95.00};
  out.m_barrelLength = {100.01, 120.08};
  out.m_barrelSlope = {0.01, 0.0375};
  x.m_overtoppingDischarge = 180.0;
  // The culverts' shares at overtopping repeat their fourth discharges and sum to the 180.0 above.
  out.m_QOVERTOP = {72.0, 108.0};
  // The ratio row is the inlet depth over the 3 ft rise, for example 2.50 / 3.0 = 0.8333. The
  // outlet depths include a negative and a zero value.
  FillCulvert(x, 0,
              {{20, 40, 60, 72},
               {1.50, 2.50, 3.50, 4.00},
               {1.20, -0.50, 0.0, 3.90},
               {0.50, 0.8333, 1.1667, 1.3333},
               {1.10, 1.60, 2.10, 2.30},
               {1.30, 1.80, 2.30, 2.50},
               {1.10, 1.60, 2.10, 2.30},
               {7.10, 8.20, 9.30, 9.90},
               {1, 1, 5, 5},
               {"S2n", "S2n", "S1f", "S1f"}});
  FillCulvert(x, 1,
              {{30, 60, 90, 108},
               {1.25, 2.25, 3.25, 3.75},
               {1.00, 2.00, 3.00, 3.50},
               {0.4167, 0.75, 1.0833, 1.25},
               {0.90, 1.30, 1.70, 1.90},
               {1.00, 1.50, 2.00, 2.20},
               {0.90, 1.30, 1.70, 1.90},
               {5.50, 6.50, 7.50, 8.00},
               {2, 2, 2, 2},
               {"M2c", "M2c", "M2c", "M2c"}});
  FillTailwater(x);

  TailwaterChannelData& tw = x.m_tailwaterChannel;
  tw.m_channelType = kTailwaterRectangular;
  tw.m_bottomWidth = 10.0;
  tw.m_channelSlope = 0.01;
  tw.m_manningsN = 0.03;
  tw.m_invertElevation = 99.0;

  RoadwayData& road = x.m_roadway;
  road.m_roadwayType = 1;
  road.m_crestLength = 100.0;
  road.m_crestElevation = 110.0;
  road.m_topWidth = 40.0;
  road.m_surface = 1;
  road.m_culvertStationsSet = true;
  return x;
}

// Here the depths tie to the levels as well: headwater 102.25 less the pipe's invert 101.00 is its
// inlet depth of 1.25, and less the ellipse's 100.50 it is 1.75.
inline ECrossing FixtureB() {
  ECrossing x = MakeCrossing({25.0, 50.0, 75.0}, 2, {"Q2", "Q10", "Q100"});
  x.m_name = "Crossing B";
  x.m_output.m_crossingFlow.SetFlowAtRow(3, 90.0);
  // The name list covers the three user discharges, so the overtopping row is named separately.
  x.m_output.m_crossingFlow.SetFlowNameAtRow(3, "Overtopping");

  EQV7CulvertCalcs& pipe = NamedCulvert(x, 0, "Embedded Pipe");
  pipe.m_shapeCode = 1;
  pipe.m_span = pipe.m_rise = 5.0;
  // In inches, while span and rise are in feet.
  pipe.m_embedmentDepth = 6.0;
  pipe.m_materialName = "Corrugated Steel";
  pipe.m_inletTypeName = "Straight";
  pipe.m_inletConfigurationName = "Thin Edge Projecting";
  pipe.m_manningsN = 0.024;
  pipe.m_bottomManningsN = 0.030;
  pipe.m_inletDepression = true;
  SiteData& ps = pipe.m_siteData;
  // Toe data: the stations and elevations are those of the embankment toes, and the embankment
  // slopes go with them.
  ps.m_siteDataOption = 1;
  ps.m_upstreamStation = -10.0;
  ps.m_upstreamElevation = 101.0;
  ps.m_upstreamEmbankmentSlope = 2.0;
  ps.m_downstreamStation = 90.0;
  ps.m_downstreamElevation = 100.0;
  ps.m_downstreamEmbankmentSlope = 2.5;
  ps.m_breakStation = 30.0;  // not shown with toe data
  ps.m_numberOfBarrels = 1;

  // Its selected size (the first of the database's table) carries a notes line.
  EQV7CulvertCalcs& ellipse = NamedCulvert(x, 1, "Ellipse");
  ellipse.m_shapeCode = 3;
  ellipse.m_span = 2.5;
  ellipse.m_rise = 1.5;
  ellipse.m_materialName = "Concrete";
  ellipse.m_inletTypeName = "Straight";
  ellipse.m_inletConfigurationName = "Groove End Projecting";
  ellipse.m_manningsN = 0.012;

  EQV7Output& out = x.m_output;
  out.m_headwaterElev = {101.50, 102.25, 103.00, 106.00};
  x.m_balanceIterations = {2, 2, 3, 3};
  out.m_inletInvertElev = {101.00, 100.50, 106.00};
  x.m_overtoppingDischarge = 90.0;
  out.m_QOVERTOP = {60.0, 30.0};
  SetColumn(out.m_QP, 2, {0.0, 0.0, 0.0, 0.0});
  // Discharges again sum to the crossing's, 15 + 10 = 25 up to 60 + 30 = 90, and the ratio is over
  // the 5 ft rise: 1.25 / 5.0 = 0.25.
  FillCulvert(x, 0,
              {{15, 30, 45, 60},
               {0.5, 1.25, 2.0, 5.0},
               {0.4, 1.1, 1.9, 4.8},
               {0.1, 0.25, 0.4, 1.0},
               {0.7, 1.0, 1.3, 1.9},
               {0.6, 0.9, 1.2, 1.7},
               {0.7, 1.0, 1.3, 1.9},
               {4.0, 5.0, 6.0, 7.0},
               {1, 1, 1, 1},
               {"S2n", "S2n", "S2n", "S2n"}});
  FillCulvert(x, 1,
              {{10, 20, 30, 30},
               {1.0, 1.75, 2.5, 5.5},
               {0.9, 1.6, 2.4, 5.4},
               {0.6667, 1.1667, 1.6667, 3.6667},
               {0.8, 1.1, 1.4, 1.4},
               {0.7, 1.0, 1.3, 1.3},
               {0.8, 1.1, 1.4, 1.4},
               {5.0, 6.0, 7.0, 7.0},
               {1, 1, 1, 1},
               {"S2n", "S2n", "S2n", "S2n"}});
  FillTailwater(x);

  TailwaterChannelData& tw = x.m_tailwaterChannel;
  tw.m_channelType = kTailwaterTrapezoidal;
  tw.m_bottomWidth = 6.0;
  tw.m_sideSlope = 2.0;
  tw.m_channelSlope = 0.012;
  tw.m_manningsN = 0.035;
  tw.m_invertElevation = 98.0;

  RoadwayData& road = x.m_roadway;
  road.m_roadwayType = 1;
  road.m_crestLength = 80.0;
  road.m_crestElevation = 106.0;
  road.m_topWidth = 30.0;
  road.m_surface = 2;
  return x;
}

// FillCulvert is not called here, so the culvert's result columns stay as MakeCrossing leaves
// them.
inline ECrossing FixtureC() {
  ECrossing x = MakeCrossing({10.0, 20.0, 30.0}, 1);
  x.m_name = "Crossing C";
  x.m_output.m_crossingFlow.SetFlowAtRow(3, 40.0);
  EQV7CulvertCalcs& pipe = NamedCulvert(x, 0, "Pipe C");
  pipe.m_shapeCode = 1;
  pipe.m_span = pipe.m_rise = 2.0;
  FillTailwater(x);
  // Lifts the first entry's tailwater above all the later ones, whose highest is 100.70; its depth
  // stays 0.80.
  x.m_output.m_TWELEV[0] = 101.50;

  TailwaterChannelData& tw = x.m_tailwaterChannel;
  tw.m_channelType = kTailwaterConstantElevation;
  tw.m_invertElevation = 97.0;
  tw.m_channelSlope = 0.02;
  ChannelCrossSection& section = tw.m_crossSection;
  section.SetNumPoints(4);
  section.m_numPoints = 4;
  section.m_stations = {0.0, 10.0, 20.0, 30.0};
  section.m_elevations = {104.0, 100.0, 100.5, 104.5};
  // Four points bound three segments, so the fourth roughness is a 0.0 that keeps the lists
  // equally long.
  section.m_manningsN = {0.04, 0.035, 0.045, 0.0};

  TailwaterRatingCurve& curve = x.m_output.m_tailwaterRatingCurve;
  curve.SetNumRows(3);
  curve.m_numRows = 3;
  curve.m_invertElevation = 97.0;
  // The rows match the three listed discharges; the overtopping entry of 40.0 lies beyond the last
  // one.
  curve.m_flows = {10.0, 20.0, 30.0};
  curve.m_elevations = {98.0, 98.5, 99.25};
  curve.m_velocities = {1.5, 2.0, 2.5};

  RoadwayData& road = x.m_roadway;
  road.m_roadwayType = 2;
  // Must precede the assignments below, which write by index and add no points.
  road.SetNumPoints(4);
  road.m_stations[0] = 0.0;
  road.m_stations[1] = 50.0;
  road.m_stations[2] = 100.0;
  road.m_stations[3] = 150.0;
  road.m_elevations[0] = 108.0;
  // The low point of the road, at station 50.
  road.m_elevations[1] = 105.0;
  road.m_elevations[2] = 105.5;
  road.m_elevations[3] = 109.0;
  road.m_topWidth = 25.0;
  road.m_surface = 3;
  road.m_weirCoefficient = 3.0;
  return x;
}

}  // namespace reporttest
