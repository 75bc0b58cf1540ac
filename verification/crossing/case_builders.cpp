/*
 * Fills the flow, tailwater, roadway, site and culvert records of a crossing from plain values, so
 * that a stored case can be written as a handful of calls. Most builders set a type code together
 * with the fields that go with it; those that take lists also size the destination arrays. Where a
 * list's length is checked and found wrong, the builder records a failure and still stores the
 * values at hand. ApplyStandardSize works the other way round: it reads the selection already held
 * by the culvert, so shape, material, category, table and size index have to be set before it is
 * called.
 */
#include "verification/crossing/case_builders.h"

#include <algorithm>

#include "foundation/numbers/units.h"
#include "foundation/shape_db/shape_db.h"
#include "verification/crossing/case_record.h"

namespace crossingCases {

// Stores the three values as given, without checking their order, and leaves the flow method and
// the flow list alone.
void SetMinDesignMaxFlows(EQV7Output& output, double minimum, double design, double maximum) {
  output.m_crossingFlow.m_minimumFlow = minimum;
  output.m_crossingFlow.m_designFlow = design;
  output.m_crossingFlow.m_maximumFlow = maximum;
}

// The flows decide the number of rows. With 3 flows and 2 names the third row gets an empty name
// and a failure is recorded with 3 and 2; surplus names are dropped, and that is recorded as a
// failure too.
void SetUserDefinedFlows(EQV7Output& output, const std::vector<std::string>& names,
                         const std::vector<double>& flows) {
  crossingFlow::ECrossingFlow& f = output.m_crossingFlow;
  f.SetMethod(crossingFlow::kUserDefined);
  // The count is set before the loop, which then addresses the rows by index.
  f.SetNumFlows(static_cast<int>(flows.size()));
  for (size_t i = 0; i < flows.size(); ++i) {
    f.SetFlowFromIndex(static_cast<int>(i), flows[i]);
    // A row without a name is written as well, so that a name from an earlier fill does not stay
    // beside a new flow.
    f.SetFlowNameAtRow(static_cast<int>(i), i < names.size() ? names[i] : std::string());
  }
  if (names.size() != flows.size()) {
    RecordBuilderFailure("flow names", static_cast<double>(flows.size()),
                         static_cast<double>(names.size()), "names.size()",
                         "one flow name per flow");
  }
}

// Takes no names and sets no count: the method is chosen, the lists are updated for it, and only
// then are rows 0 to flows.size() - 1 written. The caller has to keep to the rows that the
// recurrence list offers.
void SetRecurrenceFlows(EQV7Output& output, const std::vector<double>& flows) {
  crossingFlow::ECrossingFlow& f = output.m_crossingFlow;
  f.SetMethod(crossingFlow::kRecurrence);
  f.UpdateFlowLists();
  for (size_t i = 0; i < flows.size(); ++i) f.SetFlowAtRow(static_cast<int>(i), flows[i]);
}

// Writes only what a rectangle needs. A side slope left in the record by an earlier shape stays
// there, so the channel type has to be read along with the fields.
void SetRectangularTailwater(TailwaterChannelData& channel, double bottomWidth, double slope,
                             double manningsN, double invert) {
  channel.m_channelType = kTailwaterRectangular;
  channel.m_bottomWidth = bottomWidth;
  channel.m_channelSlope = slope;
  channel.m_manningsN = manningsN;
  channel.m_invertElevation = invert;
}

void SetTrapezoidalTailwater(TailwaterChannelData& channel, double bottomWidth, double sideSlope,
                             double slope, double manningsN, double invert) {
  channel.m_channelType = kTailwaterTrapezoidal;
  channel.m_bottomWidth = bottomWidth;
  channel.m_sideSlope = sideSlope;
  channel.m_channelSlope = slope;
  channel.m_manningsN = manningsN;
  channel.m_invertElevation = invert;
}

// The counterpart of the rectangle: the side slope is written and m_bottomWidth keeps whatever it
// held.
void SetTriangularTailwater(TailwaterChannelData& channel, double sideSlope, double slope,
                            double manningsN, double invert) {
  channel.m_channelType = kTailwaterTriangular;
  channel.m_sideSlope = sideSlope;
  channel.m_channelSlope = slope;
  channel.m_manningsN = manningsN;
  channel.m_invertElevation = invert;
}

// The count, not the length of the lists, decides how many points the section gets; a negative
// count is taken as 0. Longer lists are cut off at the count without a report. A shorter one is
// reported: count 5 with 5 stations, 5 elevations and 4 roughness values records 5 and 4, and the
// fifth roughness keeps what the section held after SetNumPoints. No invert is taken, unlike in
// the other channel builders.
void SetIrregularTailwater(TailwaterChannelData& channel, double slope, int count,
                           const std::vector<double>& stations,
                           const std::vector<double>& elevations,
                           const std::vector<double>& manningsN) {
  channel.m_channelType = kTailwaterIrregular;
  channel.m_channelSlope = slope;
  ChannelCrossSection& section = channel.m_crossSection;
  // The slope is held both by the channel and by its cross section; writing the two together keeps
  // them equal.
  section.m_channelSlope = slope;
  const int n = std::max(count, 0);
  // Has to come before the loop below, which indexes the section's arrays up to n - 1.
  section.SetNumPoints(n);
  section.m_numPoints = n;
  const size_t size = static_cast<size_t>(n);
  if (stations.size() < size || elevations.size() < size || manningsN.size() < size) {
    RecordBuilderFailure(
        "channel points", n,
        static_cast<double>(std::min({stations.size(), elevations.size(), manningsN.size()})),
        "count", "fewer channel values than points");
  }
  // Each list is tested by itself, so a short one loses only its own values and the other two are
  // still stored in full.
  for (size_t i = 0; i < size; ++i) {
    if (i < stations.size()) section.m_stations[i] = stations[i];
    if (i < elevations.size()) section.m_elevations[i] = elevations[i];
    if (i < manningsN.size()) section.m_manningsN[i] = manningsN[i];
  }
}

// The flows column sets the row count. A shorter elevation or velocity column is filled up with
// 0.0: 4 flows and 3 elevations give a fourth elevation of 0.0. Any difference in length is
// recorded as a failure.
void SetRatingCurveTailwater(TailwaterChannelData& channel, const double& invert,
                             EQV7Output& output, const std::vector<double>& flows,
                             const std::vector<double>& elevations,
                             const std::vector<double>& velocities) {
  channel.m_channelType = kTailwaterRatingCurve;
  channel.m_invertElevation = invert;
  TailwaterRatingCurve& curve = output.m_tailwaterRatingCurve;
  curve.m_flows = flows;
  curve.m_elevations = elevations;
  curve.m_velocities = velocities;
  const size_t rows = flows.size();
  // The max keeps a longer column whole, since a resize to the row count alone would cut it. After
  // this, each column has at least m_numRows entries.
  curve.m_elevations.resize(std::max(curve.m_elevations.size(), rows), 0.0);
  curve.m_velocities.resize(std::max(curve.m_velocities.size(), rows), 0.0);
  curve.m_numRows = static_cast<int>(rows);
  curve.m_filled = true;
  if (elevations.size() != rows || velocities.size() != rows) {
    RecordBuilderFailure("rating curve rows", static_cast<double>(rows),
                         static_cast<double>(std::min(elevations.size(), velocities.size())),
                         "flows.size()", "rating-curve columns of different lengths");
  }
  // The curve gets its invert last, once its rows are in place.
  curve.SetInvertElevation(invert);
}

// Stores a table of eleven tailwater elevations twice: in the output's own list and as rows of the
// rating curve, with velocities of 0.0. Missing entries become 0.0 and entries past the eleventh
// are ignored; in both cases a failure is recorded. m_filled is not touched here, unlike in
// SetRatingCurveTailwater.
void SetTailwaterElevationTable(TailwaterChannelData& channel, double invert, EQV7Output& output,
                                const std::vector<double>& flows,
                                const std::vector<double>& elevations) {
  channel.m_channelType = kTailwaterRatingCurve;
  channel.m_invertElevation = invert;
  if (flows.size() != 11 || elevations.size() != 11) {
    RecordBuilderFailure("tailwater table rows", 11,
                         static_cast<double>(std::min(flows.size(), elevations.size())),
                         "elevations.size()", "a tailwater table has eleven rows");
  }
  // Grown only when too short, so an output sized for more than eleven rows keeps the rest.
  if (output.m_TWELEV.size() < 11) output.m_TWELEV.resize(11, 0.0);
  if (output.m_TWCRITELEV.size() < 11) output.m_TWCRITELEV.resize(11, kUndefinedValue);
  TailwaterRatingCurve& curve = output.m_tailwaterRatingCurve;
  curve.m_flows.assign(11, 0.0);
  curve.m_elevations.assign(11, 0.0);
  curve.m_velocities.assign(11, 0.0);
  for (size_t i = 0; i < 11; ++i) {
    const double e = i < elevations.size() ? elevations[i] : 0.0;
    output.m_TWELEV[i] = e;
    // Reset even where the array was long enough already, so that no value of an earlier run
    // remains in these rows.
    output.m_TWCRITELEV[i] = kUndefinedValue;
    curve.m_flows[i] = i < flows.size() ? flows[i] : 0.0;
    curve.m_elevations[i] = e;
  }
  curve.m_numRows = 11;
}

// Only row 0 receives the elevation. Rows after it, if there are any, keep their values, so
// readers of a constant tailwater have to use the first row.
void SetConstantTailwater(TailwaterChannelData& channel, double invert, EQV7Output& output,
                          double elevation) {
  channel.m_channelType = kTailwaterConstantElevation;
  channel.m_invertElevation = invert;
  if (output.m_TWELEV.empty()) output.m_TWELEV.resize(1, 0.0);
  if (output.m_TWCRITELEV.empty()) output.m_TWCRITELEV.resize(1, kUndefinedValue);
  output.m_TWELEV[0] = elevation;
  output.m_TWCRITELEV[0] = kUndefinedValue;
}

void SetConstantRoadway(RoadwayData& roadway, double crestLength, double crestElevation,
                        int surface, double topWidth) {
  // Type 1 describes the crest by one length and one elevation; type 2, in SetIrregularRoadway,
  // describes it by points.
  roadway.m_roadwayType = 1;
  roadway.m_crestLength = crestLength;
  roadway.m_crestElevation = crestElevation;
  roadway.m_surface = surface;
  roadway.m_topWidth = topWidth;
}

// The number of points written is the count limited to 0..kMaxRoadwayPoints. Lists shorter than
// that are reported, and the points they lack keep what the arrays held; longer lists are cut off
// without a report.
void SetIrregularRoadway(RoadwayData& roadway, int count, int surface, double topWidth,
                         const std::vector<double>& stations,
                         const std::vector<double>& elevations) {
  roadway.m_roadwayType = 2;
  roadway.m_surface = surface;
  roadway.m_topWidth = topWidth;
  roadway.SetNumPoints(count);
  // Both arrays get the full kMaxRoadwayPoints entries whatever the count is, new ones being 0.0,
  // so the loop below can index them without testing their size.
  roadway.m_stations.resize(static_cast<size_t>(kMaxRoadwayPoints), 0.0);
  roadway.m_elevations.resize(static_cast<size_t>(kMaxRoadwayPoints), 0.0);
  const size_t n = static_cast<size_t>(std::min(std::max(count, 0), kMaxRoadwayPoints));
  if (stations.size() < n || elevations.size() < n) {
    RecordBuilderFailure("roadway points", static_cast<double>(n),
                         static_cast<double>(std::min(stations.size(), elevations.size())), "count",
                         "fewer roadway values than points");
  }
  for (size_t i = 0; i < n; ++i) {
    if (i < stations.size()) roadway.m_stations[i] = stations[i];
    if (i < elevations.size()) roadway.m_elevations[i] = elevations[i];
  }
}

// Gives the two ends of the barrel directly, which is option 2. The two broken-back builders start
// from this one and add only their break points.
void SetInvertSiteData(SiteData& site, double inletStation, double inletElevation,
                       double outletStation, double outletElevation, int barrels) {
  site.m_siteDataOption = 2;
  site.m_inletStation = inletStation;
  site.m_inletElevation = inletElevation;
  site.m_outletStation = outletStation;
  site.m_outletElevation = outletElevation;
  site.m_numberOfBarrels = barrels;
}

// Keeps site option 2, so nothing written here tells a broken-back barrel from a straight one
// except the break values themselves.
void SetBrokenBackSiteData(SiteData& site, double inletStation, double inletElevation,
                           double breakStation, double breakElevation, double outletStation,
                           double outletElevation, int barrels) {
  SetInvertSiteData(site, inletStation, inletElevation, outletStation, outletElevation, barrels);
  site.m_breakStation = breakStation;
  site.m_breakElevation = breakElevation;
}

// Uses the upper and lower pair of break fields and leaves m_breakStation and m_breakElevation,
// which belong to the single break, as they were.
void SetDoubleBrokenBackSiteData(SiteData& site, double inletStation, double inletElevation,
                                 double upperStation, double upperElevation, double lowerStation,
                                 double lowerElevation, double outletStation,
                                 double outletElevation, int barrels) {
  SetInvertSiteData(site, inletStation, inletElevation, outletStation, outletElevation, barrels);
  site.m_upperBreakStation = upperStation;
  site.m_upperBreakElevation = upperElevation;
  site.m_lowerBreakStation = lowerStation;
  site.m_lowerBreakElevation = lowerElevation;
}

// Option 1 describes the site by the embankment. The inlet and outlet stations and elevations are
// not written here and keep their former values.
void SetEmbankmentSiteData(SiteData& site, double upstreamStation, double upstreamElevation,
                           double upstreamSlope, double downstreamStation,
                           double downstreamElevation, double downstreamSlope, int barrels) {
  site.m_siteDataOption = 1;
  site.m_upstreamStation = upstreamStation;
  site.m_upstreamElevation = upstreamElevation;
  site.m_upstreamEmbankmentSlope = upstreamSlope;
  site.m_downstreamStation = downstreamStation;
  site.m_downstreamElevation = downstreamElevation;
  site.m_downstreamEmbankmentSlope = downstreamSlope;
  site.m_numberOfBarrels = barrels;
}

void SetCulvertName(EQV7CulvertCalcs& culvert, const std::string& name) {
  // A caller may pass the culvert's own name; the assignment would then change nothing and is
  // skipped.
  if (&name != &culvert.m_name) culvert.m_name = name;
}

namespace {

// Elliptical and pipe-arch size tables give span and rise in inches; others in feet.
std::string DefaultSizeUnit(int shapeCode) {
  // An empty unit stands for feet, which ToFeet relies on.
  return (shapeCode == 3 || shapeCode == 4) ? "in" : "";
}

// With "in" a tabulated 60 becomes 5.0; with the empty unit 5.5 stays 5.5.
double ToFeet(const std::string& unit, double v) {
  return unit.empty() ? v : ConvertUnitsCString(unit, "ft", v);
}

}  // namespace

// Follows the culvert's five selection indexes down through the database and returns with the
// culvert unchanged if one of them does not fit. Shape and material codes count from 1, category,
// table and size from 0: shape 1 with material 2 reads m_materials[1] of g_shapeDatabase[0].
// Tabulated points then go into the given column of the coordinate arrays, and named parameters
// into the scalar fields.
void ApplyStandardSize(EQV7CulvertCalcs& culvert, int column) {
  if (g_shapeDatabase.empty()) LoadShapeDatabase();
  const int s = culvert.m_shapeCode;
  const int m = culvert.m_material;
  const int c = culvert.m_sizeCategory;
  const int t = culvert.m_sizeTable;
  const int z = culvert.m_sizeIndex;
  // The test against 1 comes first because s - 1 would wrap to a huge index for code 0. An empty
  // database ends here too.
  if (s < 1 || static_cast<size_t>(s - 1) >= g_shapeDatabase.size()) return;
  const ShapeDbShape& shape = g_shapeDatabase[static_cast<size_t>(s - 1)];
  if (m < 1 || static_cast<size_t>(m - 1) >= shape.m_materials.size()) return;
  const ShapeDbMaterial& material = shape.m_materials[static_cast<size_t>(m - 1)];
  if (c < 0 || static_cast<size_t>(c) >= material.m_categories.size()) return;
  const ShapeDbCategory& category = material.m_categories[static_cast<size_t>(c)];
  if (t < 0 || static_cast<size_t>(t) >= category.m_englishTables.size()) return;
  const ShapeDbSizeTable& table = category.m_englishTables[static_cast<size_t>(t)];
  if (z < 0) return;
  const size_t size = static_cast<size_t>(z);

  if (!table.m_pointSets.empty()) {
    if (size >= table.m_pointSets.size()) return;
    const std::vector<DoubleTriple>& points = table.m_pointSets[size];
    if (column < 0) return;
    const size_t col = static_cast<size_t>(column);
    // Source points count from 0 and destination rows from 1: points[0] goes to row 1 and
    // points[18] to row 19, so each array needs 20 rows. A set or an array that is too short ends
    // the whole method; rows copied so far stay, and neither the point counts nor the parameters
    // are reached.
    for (size_t p = 0; p < 19; ++p) {
      if (p >= points.size() || p + 1 >= culvert.m_shapeStations.size() ||
          p + 1 >= culvert.m_shapeCrowns.size() || p + 1 >= culvert.m_shapeInverts.size() ||
          col >= culvert.m_shapeStations[p + 1].size() ||
          col >= culvert.m_shapeCrowns[p + 1].size() ||
          col >= culvert.m_shapeInverts[p + 1].size()) {
        return;
      }
      culvert.m_shapeStations[p + 1][col] = points[p].x;
      culvert.m_shapeCrowns[p + 1][col] = points[p].top;
      culvert.m_shapeInverts[p + 1][col] = points[p].bottom;
    }
    culvert.m_workingPointCount = table.m_pointCount;
    culvert.m_plotPointCount = table.m_pointCount;
  }

  const std::vector<ShapeDbParameter>& params = table.m_parameters;
  const std::string sizeUnit = DefaultSizeUnit(s);
  for (size_t n = 0; n < params.size(); ++n) {
    const ShapeDbParameter& p = params[n];
    // A parameter without a value for this size ends the copying; fields set by earlier parameters
    // keep their new values.
    if (size >= p.m_values.size()) return;
    double v = p.m_values[size];
    // The rest of a two-part size stands in the next entry and is converted to the unit of this
    // one: 5 ft followed by 6 in gives 5.5. An entry with an empty name cannot start a pair and
    // matches none of the names below.
    const bool twoPart = p.m_secondPart && !p.m_name.empty();
    if (twoPart && n + 1 < params.size()) {
      const ShapeDbParameter& next = params[n + 1];
      if (size >= next.m_values.size()) return;
      v += ConvertUnitsCString(next.m_englishUnits, p.m_englishUnits, next.m_values[size]);
    }
    const std::string& name = p.m_name;
    // Span, rise and area take v, which includes a second part; the other fields take the plain
    // table value.
    if (name == "Span") {
      culvert.m_span = ToFeet(sizeUnit, v);
    } else if (name == "Rise") {
      culvert.m_rise = ToFeet(sizeUnit, v);
    } else if (name == "Area") {
      // Stored as tabulated. ToFeet applies a length factor, 1/12 for inches, which does not hold
      // for an area.
      culvert.m_area = v;
    } else if (name == "Mannings n") {
      culvert.m_manningsN = p.m_values[size];
    } else if (name == "Br") {
      culvert.m_bottomRadius = ToFeet(sizeUnit, p.m_values[size]);
    } else if (name == "Tr") {
      culvert.m_topRadius = ToFeet(sizeUnit, p.m_values[size]);
    } else if (name == "Cr") {
      culvert.m_cornerRadius = ToFeet(sizeUnit, p.m_values[size]);
    } else if (name == "B") {
      culvert.m_cornerCentreHeight = ToFeet(sizeUnit, p.m_values[size]);
    }
  }
}

// The shortest list gives the number of points n, so extra values in the others are ignored. Point
// k goes to row k + 1 and row 0 is left alone. With 10 points and arrays of 8 rows, rows 1 to 7
// are written and the failure carries 10 and 7.
void SetUserShape(EQV7CulvertCalcs& culvert, const std::vector<double>& x,
                  const std::vector<double>& top, const std::vector<double>& bottom) {
  const size_t n = std::min({x.size(), top.size(), bottom.size()});
  size_t written = 0;
  for (size_t k = 0; k < n; ++k) {
    const size_t row = k + 1;
    // All three arrays are tested before the first write, so a point is stored whole or not at
    // all. The tests for empty rows are needed because column 0 is written.
    if (row >= culvert.m_shapeStations.size() || row >= culvert.m_shapeCrowns.size() ||
        row >= culvert.m_shapeInverts.size() || culvert.m_shapeStations[row].empty() ||
        culvert.m_shapeCrowns[row].empty() || culvert.m_shapeInverts[row].empty()) {
      break;
    }
    culvert.m_shapeStations[row][0] = x[k];
    culvert.m_shapeCrowns[row][0] = top[k];
    culvert.m_shapeInverts[row][0] = bottom[k];
    ++written;
  }
  if (written != n) {
    RecordBuilderFailure("shape points", static_cast<double>(n), static_cast<double>(written),
                         "count", "the coordinate arrays hold fewer rows");
  }
  const int count = static_cast<int>(n);
  culvert.m_numShapeCoords = count;
  culvert.m_workingPointCount = count;
  culvert.m_plotPointCount = count;
}

// For lengths only: 18 in gives 1.5 ft.
double InchesToFeet(double inches) { return ConvertUnits("in", "ft", inches); }

}  // namespace crossingCases
