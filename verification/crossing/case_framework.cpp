/*
 * Fills a crossing's input structures from literal case values, runs validation and analysis on
 * it, and compares the results with expected arrays, reporting outcomes to CxxTest and as
 * tab-separated rows in a results file. BeginCase resets the shared g_case, whose list, entry and
 * name label the rows written until the next BeginCase; comparisons raise its counter, which
 * EndCase reports. The per-flow checkers go through Compare, which drops entries not given and
 * hands the rest to CompareValue. StartResultsFile has to run before the first row, because it
 * truncates the file while rows are appended.
 */
#include "verification/crossing/case_framework.h"

#include <cxxtest/TestSuite.h>

#include <algorithm>
#include <cstdio>
#include <iostream>

#include "engine/crossing/analyze_crossing.h"
#include "foundation/settings/analysis_options.h"
#include "foundation/shape_db/shape_db.h"
#include "foundation/numbers/units.h"
#include "platform/system/folders.h"
#include "project/validation.h"

namespace crossingCases {
namespace {

// Label handed to CxxTest as the file name where no caller supplies one; the line reported beside
// it comes from the caller or from __LINE__.
const char* const kFile = "CulvertFileUnitTests";

// compared counts comparisons made, whether they passed or not. failed is set only by
// RecordCaseFailure, so a comparison out of tolerance leaves it false.
struct CaseState {
  std::string list;
  int entry = 0;
  std::string name;
  int compared = 0;
  bool failed = false;
};
CaseState g_case;
// Overrides the default results path when not empty; see ResultsFilePath.
std::string g_resultsPath;

// Keeps ten significant digits, so 1234.56789012 is written as 1234.56789. NaN is spelled out here
// because the text printf gives for it differs between platforms.
std::string Format(double v) {
  if (std::isnan(v)) return "nan";
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.10g", v);
  return buffer;
}

// A tab or newline inside a name would split the row into extra columns or lines, so each becomes
// a space. The text is taken by value, which leaves the caller's string alone.
std::string Clean(std::string text) {
  std::replace(text.begin(), text.end(), '\t', ' ');
  std::replace(text.begin(), text.end(), '\n', ' ');
  return text;
}

// Opens, appends and closes for each row, so the rows written so far survive a test that aborts
// later. Without a path or an openable file the row is dropped silently. A flow of -1 marks a row
// that belongs to no single flow.
void WriteRow(const std::string& quantity, int flow, double expected, double computed, double tolerance,
              bool passed) {
  const std::string path = ResultsFilePath();
  if (path.empty()) return;
  FILE* f = std::fopen(path.c_str(), "a");
  if (!f) return;
  const std::string row = Clean(g_case.list) + "\t" + std::to_string(g_case.entry) + "\t" + Clean(g_case.name) +
                          "\t" + Clean(quantity) + "\t" + std::to_string(flow) + "\t" + Format(expected) + "\t" +
                          Format(computed) + "\t" + Format(tolerance) + "\t" + (passed ? "1" : "0") + "\n";
  std::fputs(row.c_str(), f);
  std::fclose(f);
}

// Inclusive on both bounds; a NaN anywhere fails.
bool Within(double computed, double expected, double tol) {
  // Written as two <= tests because a comparison with NaN is false. With expected 2.00 and tol
  // 0.01, a computed 2.005 passes and 2.02 fails.
  return computed - tol <= expected && expected <= computed + tol;
}

// One comparison of a per-flow quantity: skipped when not given, a recorded failure when
// the expected array is too short.
void Compare(const char* file, int line, const char* computedExpr, double computed, const char* expectedExpr,
             const Exp& expected, size_t i, const char* tolExpr, double tol, const std::string& quantity) {
  // Tested before expected[i] is read. A short array counts as a mistake in the case, not as
  // entries left out on purpose: ten values checked at index 10 give a failure for flow 10.
  if (i >= expected.size()) {
    RecordFailure(line, quantity, static_cast<int>(i), kNotGiven, computed, tol, expectedExpr,
                  "expected value missing for this flow index");
    return;
  }
  // kNotGiven is NaN, which is unequal even to itself, so == could not find it. A skipped entry
  // does not raise the compared count.
  if (std::isnan(expected[i])) return;
  CompareValue(file, line, computedExpr, computed, expectedExpr, expected[i], tolExpr, tol, quantity,
               static_cast<int>(i));
}

// A row or column the analysis did not fill reads as NaN. Within rejects NaN, so the gap shows up
// as a failed comparison wherever the case gives an expected value.
double Cell(const EQV7Output::DoubleTable& table, size_t i, int c) {
  if (i >= table.size() || c < 0 || static_cast<size_t>(c) >= table[i].size()) return kNotGiven;
  return table[i][static_cast<size_t>(c)];
}
// The same rule as Cell for results with one value per flow or per culvert.
double Item(const std::vector<double>& list, size_t i) { return i < list.size() ? list[i] : kNotGiven; }

// Culvert 0 keeps the plain name and others get a suffix, so "normal depth" for index 2 becomes
// "normal depth#2" and the rows of several culverts stay apart.
std::string Indexed(const char* quantity, int culvIndex) {
  return culvIndex == 0 ? std::string(quantity) : std::string(quantity) + "#" + std::to_string(culvIndex);
}

}  // namespace

Exp NotGiven(size_t n) { return Exp(n, kNotGiven); }
Exp Const(size_t n, double v) { return Exp(n, v); }
// Values that would land past the end are dropped: From(5, 3, {1, 2, 3}) gives NaN at 0 to 2, then
// 1 and 2, and the 3 is lost.
Exp From(size_t n, size_t start, const std::vector<double>& values) {
  Exp e = NotGiven(n);
  for (size_t k = 0; k < values.size() && start + k < n; ++k) e[start + k] = values[k];
  return e;
}
// Indices of n or more are ignored, and a repeated index just writes the same value again.
Exp At(size_t n, const std::vector<size_t>& indices, double v) {
  Exp e = NotGiven(n);
  for (size_t i : indices) {
    if (i < n) e[i] = v;
  }
  return e;
}
// The result keeps a's length, and a NaN in b leaves a's entry standing: {1, 2} merged with {NaN,
// 5, 7} gives {1, 5}.
Exp Merge(Exp a, const Exp& b) {
  for (size_t i = 0; i < b.size() && i < a.size(); ++i) {
    if (!std::isnan(b[i])) a[i] = b[i];
  }
  return a;
}

// ---- Builders ----

void SetMinDesignMaxFlows(EQV7Output& output, double minimum, double design, double maximum) {
  // Stores the three bounds only; the flow method and the flow list stay as they were.
  output.m_crossingFlow.m_minimumFlow = minimum;
  output.m_crossingFlow.m_designFlow = design;
  output.m_crossingFlow.m_maximumFlow = maximum;
}

// A flow without a name gets an empty one, and surplus names are ignored. Either mismatch is
// recorded at the end, once the flows are in place, with the flow count as expected and the name
// count as computed.
void SetUserDefinedFlows(EQV7Output& output, const std::vector<std::string>& names,
                         const std::vector<double>& flows) {
  crossingFlow::ECrossingFlow& f = output.m_crossingFlow;
  f.SetMethod(crossingFlow::kUserDefined);
  f.SetNumFlows(static_cast<int>(flows.size()));
  for (size_t i = 0; i < flows.size(); ++i) {
    f.SetFlowFromIndex(static_cast<int>(i), flows[i]);
    f.SetFlowNameAtRow(static_cast<int>(i), i < names.size() ? names[i] : std::string());
  }
  if (names.size() != flows.size()) {
    RecordFailure(__LINE__, "flow names", -1, static_cast<double>(flows.size()), static_cast<double>(names.size()),
                  0, "names.size()", "one flow name per flow");
  }
}

// Values are matched to recurrence rows purely by position, so the caller must list them in row
// order. The method is set and the lists refreshed before the first value is written.
void SetRecurrenceFlows(EQV7Output& output, const std::vector<double>& flows) {
  crossingFlow::ECrossingFlow& f = output.m_crossingFlow;
  f.SetMethod(crossingFlow::kRecurrence);
  f.UpdateFlowLists();
  for (size_t i = 0; i < flows.size(); ++i) f.SetFlowAtRow(static_cast<int>(i), flows[i]);
}

// The channel setters write just the fields their shape needs. A channel reused from another shape
// keeps the rest, here m_sideSlope, and in the triangular case m_bottomWidth.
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

void SetTriangularTailwater(TailwaterChannelData& channel, double sideSlope, double slope, double manningsN,
                            double invert) {
  channel.m_channelType = kTailwaterTriangular;
  channel.m_sideSlope = sideSlope;
  channel.m_channelSlope = slope;
  channel.m_manningsN = manningsN;
  channel.m_invertElevation = invert;
}

// Takes no invert, unlike the other channel setters, so m_invertElevation keeps its earlier value.
void SetIrregularTailwater(TailwaterChannelData& channel, double slope, int count,
                           const std::vector<double>& stations, const std::vector<double>& elevations,
                           const std::vector<double>& manningsN) {
  channel.m_channelType = kTailwaterIrregular;
  channel.m_channelSlope = slope;
  ChannelCrossSection& section = channel.m_crossSection;
  // The slope is held on both the channel and its section; the two copies must agree.
  section.m_channelSlope = slope;
  const int n = std::max(count, 0);
  // SetNumPoints has to come before the copy loop, which writes by index and does not check the
  // section's own list sizes.
  section.SetNumPoints(n);
  section.m_numPoints = n;
  const size_t size = static_cast<size_t>(n);
  // The shortest list decides the reported count: 10 points with 8 stations records expected 10
  // and computed 8. The loop below then still copies whatever each list has, each under its own
  // bound.
  if (stations.size() < size || elevations.size() < size || manningsN.size() < size) {
    RecordFailure(__LINE__, "channel points", -1, n,
                  static_cast<double>(std::min({stations.size(), elevations.size(), manningsN.size()})), 0,
                  "count", "fewer channel values than points");
  }
  for (size_t i = 0; i < size; ++i) {
    if (i < stations.size()) section.m_stations[i] = stations[i];
    if (i < elevations.size()) section.m_elevations[i] = elevations[i];
    if (i < manningsN.size()) section.m_manningsN[i] = manningsN[i];
  }
}

// Here flows sets the number of rows. The invert goes to the channel first and to the curve last,
// after the columns, row count and filled flag are in place.
void SetRatingCurveTailwater(TailwaterChannelData& channel, const double& invert, EQV7Output& output,
                             const std::vector<double>& flows, const std::vector<double>& elevations,
                             const std::vector<double>& velocities) {
  channel.m_channelType = kTailwaterRatingCurve;
  channel.m_invertElevation = invert;
  TailwaterRatingCurve& curve = output.m_tailwaterRatingCurve;
  curve.m_flows = flows;
  curve.m_elevations = elevations;
  curve.m_velocities = velocities;
  const size_t rows = flows.size();
  // Pads short columns with zeros and does not cut long ones. Five flows with three elevations
  // give two 0.0 elevations at the end, while seven elevations all stay although m_numRows is 5.
  curve.m_elevations.resize(std::max(curve.m_elevations.size(), rows), 0.0);
  curve.m_velocities.resize(std::max(curve.m_velocities.size(), rows), 0.0);
  curve.m_numRows = static_cast<int>(rows);
  curve.m_filled = true;
  if (elevations.size() != rows || velocities.size() != rows) {
    RecordFailure(__LINE__, "rating curve rows", -1, static_cast<double>(rows),
                  static_cast<double>(std::min(elevations.size(), velocities.size())), 0, "flows.size()",
                  "rating-curve columns of different lengths");
  }
  curve.SetInvertElevation(invert);
}

// Uses the rating-curve channel type but also writes the elevations straight into the output's
// tailwater list. Curve velocities are all zero, and m_filled is not touched here, unlike in
// SetRatingCurveTailwater.
void SetTailwaterElevationTable(TailwaterChannelData& channel, double invert, EQV7Output& output,
                                const std::vector<double>& flows, const std::vector<double>& elevations) {
  channel.m_channelType = kTailwaterRatingCurve;
  channel.m_invertElevation = invert;
  // The table has one row per flow index 0 to 10, the range CheckBrokenBack compares. A wrong
  // length is recorded and the setup goes on.
  if (flows.size() != 11 || elevations.size() != 11) {
    RecordFailure(__LINE__, "tailwater table rows", -1, 11, static_cast<double>(std::min(flows.size(), elevations.size())),
                  0, "elevations.size()", "a tailwater table has eleven rows");
  }
  // Grown only when too short, so entries past the eleventh in a longer list are kept.
  if (output.m_TWELEV.size() < 11) output.m_TWELEV.resize(11, 0.0);
  if (output.m_TWCRITELEV.size() < 11) output.m_TWCRITELEV.resize(11, kUndefinedValue);
  TailwaterRatingCurve& curve = output.m_tailwaterRatingCurve;
  curve.m_flows.assign(11, 0.0);
  curve.m_elevations.assign(11, 0.0);
  curve.m_velocities.assign(11, 0.0);
  // Short inputs are filled up with zeros and values past the eleventh are ignored. Resetting the
  // critical elevations to kUndefinedValue clears what an earlier setup may have left in these
  // rows.
  for (size_t i = 0; i < 11; ++i) {
    const double e = i < elevations.size() ? elevations[i] : 0.0;
    output.m_TWELEV[i] = e;
    output.m_TWCRITELEV[i] = kUndefinedValue;
    curve.m_flows[i] = i < flows.size() ? flows[i] : 0.0;
    curve.m_elevations[i] = e;
  }
  curve.m_numRows = 11;
}

// A constant elevation lives in entry 0 alone. The lists are sized only when empty, and other
// entries keep their values.
void SetConstantTailwater(TailwaterChannelData& channel, double invert, EQV7Output& output, double elevation) {
  channel.m_channelType = kTailwaterConstantElevation;
  channel.m_invertElevation = invert;
  if (output.m_TWELEV.empty()) output.m_TWELEV.resize(1, 0.0);
  if (output.m_TWCRITELEV.empty()) output.m_TWCRITELEV.resize(1, kUndefinedValue);
  output.m_TWELEV[0] = elevation;
  output.m_TWCRITELEV[0] = kUndefinedValue;
}

// Roadway type 1 describes the crest by one length and one elevation; type 2, set in
// SetIrregularRoadway, uses station and elevation points instead.
void SetConstantRoadway(RoadwayData& roadway, double crestLength, double crestElevation, int surface,
                        double topWidth) {
  roadway.m_roadwayType = 1;
  roadway.m_crestLength = crestLength;
  roadway.m_crestElevation = crestElevation;
  roadway.m_surface = surface;
  roadway.m_topWidth = topWidth;
}

void SetIrregularRoadway(RoadwayData& roadway, int count, int surface, double topWidth,
                         const std::vector<double>& stations, const std::vector<double>& elevations) {
  roadway.m_roadwayType = 2;
  roadway.m_surface = surface;
  roadway.m_topWidth = topWidth;
  roadway.SetNumPoints(count);
  // Both lists get the full kMaxRoadwayPoints length whatever the count, so each index below the
  // clamped n is in range.
  roadway.m_stations.resize(static_cast<size_t>(kMaxRoadwayPoints), 0.0);
  roadway.m_elevations.resize(static_cast<size_t>(kMaxRoadwayPoints), 0.0);
  // Clamps the count to 0 through kMaxRoadwayPoints, so a count of -3 copies nothing and a count
  // above the limit copies just the first kMaxRoadwayPoints points.
  const size_t n = static_cast<size_t>(std::min(std::max(count, 0), kMaxRoadwayPoints));
  if (stations.size() < n || elevations.size() < n) {
    RecordFailure(__LINE__, "roadway points", -1, static_cast<double>(n),
                  static_cast<double>(std::min(stations.size(), elevations.size())), 0, "count",
                  "fewer roadway values than points");
  }
  for (size_t i = 0; i < n; ++i) {
    if (i < stations.size()) roadway.m_stations[i] = stations[i];
    if (i < elevations.size()) roadway.m_elevations[i] = elevations[i];
  }
}

// Option 2 places the culvert by its inlet and outlet inverts; SetEmbankmentSiteData uses option 1
// and a different set of fields.
void SetInvertSiteData(SiteData& site, double inletStation, double inletElevation, double outletStation,
                       double outletElevation, int barrels) {
  site.m_siteDataOption = 2;
  site.m_inletStation = inletStation;
  site.m_inletElevation = inletElevation;
  site.m_outletStation = outletStation;
  site.m_outletElevation = outletElevation;
  site.m_numberOfBarrels = barrels;
}

// Builds on SetInvertSiteData, so the site option stays 2 and the single break is added to it.
void SetBrokenBackSiteData(SiteData& site, double inletStation, double inletElevation, double breakStation,
                           double breakElevation, double outletStation, double outletElevation, int barrels) {
  SetInvertSiteData(site, inletStation, inletElevation, outletStation, outletElevation, barrels);
  site.m_breakStation = breakStation;
  site.m_breakElevation = breakElevation;
}

// The two breaks have fields of their own; m_breakStation and m_breakElevation, used for a single
// break, are not written.
void SetDoubleBrokenBackSiteData(SiteData& site, double inletStation, double inletElevation, double upperStation,
                                 double upperElevation, double lowerStation, double lowerElevation,
                                 double outletStation, double outletElevation, int barrels) {
  SetInvertSiteData(site, inletStation, inletElevation, outletStation, outletElevation, barrels);
  site.m_upperBreakStation = upperStation;
  site.m_upperBreakElevation = upperElevation;
  site.m_lowerBreakStation = lowerStation;
  site.m_lowerBreakElevation = lowerElevation;
}

// Option 1 describes the embankment by a station, elevation and slope on each side. The inlet and
// outlet inverts are not written here.
void SetEmbankmentSiteData(SiteData& site, double upstreamStation, double upstreamElevation, double upstreamSlope,
                           double downstreamStation, double downstreamElevation, double downstreamSlope,
                           int barrels) {
  site.m_siteDataOption = 1;
  site.m_upstreamStation = upstreamStation;
  site.m_upstreamElevation = upstreamElevation;
  site.m_upstreamEmbankmentSlope = upstreamSlope;
  site.m_downstreamStation = downstreamStation;
  site.m_downstreamElevation = downstreamElevation;
  site.m_downstreamEmbankmentSlope = downstreamSlope;
  site.m_numberOfBarrels = barrels;
}

// Passing the culvert's own m_name is allowed and changes nothing.
void SetCulvertName(EQV7CulvertCalcs& culvert, const std::string& name) {
  if (&name != &culvert.m_name) culvert.m_name = name;
}

namespace {

// Elliptical and pipe-arch size tables give span and rise in inches; others in feet.
std::string DefaultSizeUnit(int shapeCode) { return (shapeCode == 3 || shapeCode == 4) ? "in" : ""; }

// An empty unit means the value is already in feet. With "in", 60 becomes 5.
double ToFeet(const std::string& unit, double v) { return unit.empty() ? v : ConvertUnitsCString(unit, "ft", v); }

}  // namespace

// Follows the culvert's five selectors through the database: shape, material, category, table,
// size. Shape and material count from 1, the other three from 0, so shape code 3 reads entry 2. A
// selector out of range returns early with the culvert's dimensions unchanged and records no
// failure. column matters only for tables that hold point sets.
void ApplyStandardSize(EQV7CulvertCalcs& culvert, int column) {
  // Loaded on first use and kept in the global database, so later calls skip the load once it
  // holds shapes.
  if (g_shapeDatabase.empty()) LoadShapeDatabase();
  const int s = culvert.m_shapeCode;
  const int m = culvert.m_material;
  const int c = culvert.m_sizeCategory;
  const int t = culvert.m_sizeTable;
  const int z = culvert.m_sizeIndex;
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

  // Sizes given as outlines copy their coordinates first and then go on to the parameters below,
  // so one size can supply both an outline and dimensions such as span and rise.
  if (!table.m_pointSets.empty()) {
    if (size >= table.m_pointSets.size()) return;
    const std::vector<DoubleTriple>& points = table.m_pointSets[size];
    if (column < 0) return;
    const size_t col = static_cast<size_t>(column);
    // An outline here is 19 points. Point p goes to row p + 1, which leaves row 0 untouched. Too
    // few points or too small an array returns at once: rows already copied stay, and neither the
    // counts nor the parameters are set.
    for (size_t p = 0; p < 19; ++p) {
      if (p >= points.size() || p + 1 >= culvert.m_shapeStations.size() ||
          p + 1 >= culvert.m_shapeCrowns.size() || p + 1 >= culvert.m_shapeInverts.size() ||
          col >= culvert.m_shapeStations[p + 1].size() || col >= culvert.m_shapeCrowns[p + 1].size() ||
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
    if (size >= p.m_values.size()) return;
    double v = p.m_values[size];
    // A dimension can be split over two parameters, the second in its own unit. It is converted to
    // the first one's unit and added, so 5 ft followed by 6 in gives 5.5. A parameter with an
    // empty name starts no such pair and matches none of the names below.
    const bool twoPart = p.m_secondPart && !p.m_name.empty();
    if (twoPart && n + 1 < params.size()) {
      const ShapeDbParameter& next = params[n + 1];
      if (size >= next.m_values.size()) return;
      v += ConvertUnitsCString(next.m_englishUnits, p.m_englishUnits, next.m_values[size]);
    }
    const std::string& name = p.m_name;
    if (name == "Span") {
      culvert.m_span = ToFeet(sizeUnit, v);
    } else if (name == "Rise") {
      culvert.m_rise = ToFeet(sizeUnit, v);
    } else if (name == "Area") {
      // Taken as stored, without ToFeet, even for the shapes whose span and rise are in inches.
      culvert.m_area = v;
    } else if (name == "Mannings n") {
      culvert.m_manningsN = p.m_values[size];
    } else if (name == "Br") {
      // The radii and the corner height use the single stored value rather than v, so a second
      // part has no effect on them; the inch conversion still applies.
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

void SetUserShape(EQV7CulvertCalcs& culvert, const std::vector<double>& x, const std::vector<double>& top,
                  const std::vector<double>& bottom) {
  // Surplus entries in the longer lists are ignored.
  const size_t n = std::min({x.size(), top.size(), bottom.size()});
  size_t written = 0;
  for (size_t k = 0; k < n; ++k) {
    // Coordinates start at row 1 and use column 0. The copy ends at the first row that any of the
    // three tables lacks, so stations, crowns and inverts are filled to the same depth.
    const size_t row = k + 1;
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
  // The arrays are not resized here, so the culvert needs at least n + 1 rows before the call;
  // otherwise the shortfall is recorded, for example 20 expected and 15 written.
  if (written != n) {
    RecordFailure(__LINE__, "shape points", -1, static_cast<double>(n), static_cast<double>(written), 0, "count",
                  "the coordinate arrays hold fewer rows");
  }
  const int count = static_cast<int>(n);
  culvert.m_numShapeCoords = count;
  culvert.m_workingPointCount = count;
  culvert.m_plotPointCount = count;
}

// Returns true when the crossing has problems, not when it is valid; ValidateAndAnalyze relies on
// this sense. Messages are printed whatever the result, and one without a title gets an empty
// title.
bool ValidateCaseCrossing(ECrossing& crossing) {
  std::vector<std::string> titles;
  std::vector<std::string> messages;
  const bool problems = ValidateCrossingData(crossing, titles, messages, true, false);
  for (size_t i = 0; i < messages.size(); ++i) {
    std::cerr << (i < titles.size() ? titles[i] : std::string()) << ": " << messages[i] << std::endl;
  }
  return problems;
}

// ---- Checkers ----

void CheckCulvertResults(const char* file, int line, const EQV7Output& a_output, int a_culvIndex,
                         const Exp& a_qTotals, const Exp& a_qCulverts, const Exp& a_headwaterElevations,
                         const Exp& a_inletControlDepths, const Exp& a_outletControlDepths,
                         const Exp& a_normalDepths, const Exp& a_criticalDepths, const Exp& a_outletDepths,
                         const Exp& a_tailwaterDepths, const Exp& a_outletVelocities,
                         const Exp& a_tailwaterVelocities) {
  const double tol = 0.01;
  const int flows = a_output.m_crossingFlow.GetNumFlows();
  const int c = a_culvIndex;
  // Covers indices 0 to flows - 2, so eleven flows compare 0 to 9 and each expected array needs at
  // least ten entries. With no flows the bound is -1 and nothing is compared.
  for (int fi = 0; fi < flows - 1; ++fi) {
    const size_t i = static_cast<size_t>(fi);
    // The quoted expressions are only text for CxxTest's failure message, so they must be changed
    // by hand along with the accessors beside them. Per-culvert tables are read through Cell,
    // crossing-wide lists through Item, and both kinds get the culvert suffix here.
    Compare(file, line, "a_output.m_crossingFlow.GetFlowFromIndex(i)", a_output.m_crossingFlow.GetFlowFromIndex(fi),
            "a_qTotals[i]", a_qTotals, i, "tol", tol, Indexed("total flow", c));
    Compare(file, line, "a_output.m_QP[i][a_culvIndex]", Cell(a_output.m_QP, i, c), "a_qCulverts[i]", a_qCulverts, i,
            "tol", tol, Indexed("culvert flow", c));
    Compare(file, line, "a_output.m_headwaterElev[i]", Item(a_output.m_headwaterElev, i), "a_headwaterElevations[i]",
            a_headwaterElevations, i, "tol", tol, Indexed("headwater elevation", c));
    Compare(file, line, "a_output.m_TICH[i][a_culvIndex]", Cell(a_output.m_TICH, i, c), "a_inletControlDepths[i]",
            a_inletControlDepths, i, "tol", tol, Indexed("inlet-control depth", c));
    Compare(file, line, "a_output.m_TOCH[i][a_culvIndex]", Cell(a_output.m_TOCH, i, c), "a_outletControlDepths[i]",
            a_outletControlDepths, i, "tol", tol, Indexed("outlet-control depth", c));
    Compare(file, line, "a_output.m_TDNO[i][a_culvIndex]", Cell(a_output.m_TDNO, i, c), "a_normalDepths[i]",
            a_normalDepths, i, "tol", tol, Indexed("normal depth", c));
    Compare(file, line, "a_output.m_TDCO[i][a_culvIndex]", Cell(a_output.m_TDCO, i, c), "a_criticalDepths[i]",
            a_criticalDepths, i, "tol", tol, Indexed("critical depth", c));
    Compare(file, line, "a_output.m_TDOUT[i][a_culvIndex]", Cell(a_output.m_TDOUT, i, c), "a_outletDepths[i]",
            a_outletDepths, i, "tol", tol, Indexed("outlet depth", c));
    Compare(file, line, "a_output.m_TWDEPTH[i]", Item(a_output.m_TWDEPTH, i), "a_tailwaterDepths[i]",
            a_tailwaterDepths, i, "tol", tol, Indexed("tailwater depth", c));
    Compare(file, line, "a_output.m_TVEL[i][a_culvIndex]", Cell(a_output.m_TVEL, i, c), "a_outletVelocities[i]",
            a_outletVelocities, i, "tol", tol, Indexed("outlet velocity", c));
    Compare(file, line, "a_output.m_VEL[i]", Item(a_output.m_VEL, i), "a_tailwaterVelocities[i]",
            a_tailwaterVelocities, i, "tol", tol, Indexed("tailwater velocity", c));
  }
}

// The eleven arrays share one type, so two of them swapped here would still compile; their order
// must match CheckCulvertResults.
void CheckCulvert(int line, const EQV7Output& output, int culvIndex, const CulvertExpected& e) {
  CheckCulvertResults(kFile, line, output, culvIndex, e.q, e.qc, e.hw, e.ic, e.oc, e.yn, e.yc, e.yo, e.tw, e.vo,
                      e.vtw);
}

namespace {

// 0 is the upper barrel, 1 the middle, and any other value the lower. The pointer refers into x
// and lasts only while its culvert list is unchanged; a culvert index out of range gives null.
const brokenBack::BrokenBackCulvertData* Segment(const ECrossing& x, int c, int which) {
  if (c < 0 || static_cast<size_t>(c) >= x.m_culverts.size()) return nullptr;
  const brokenBack::BrokenBackData& b = x.m_culverts[static_cast<size_t>(c)].m_brokenBackData;
  return which == 0 ? &b.m_upperBarrel : which == 1 ? &b.m_middleBarrel : &b.m_lowerBarrel;
}

// The member pointer picks which result list to read, so one function serves all six. A null
// segment reads as NaN, like an unfilled entry.
double SegmentValue(const brokenBack::BrokenBackCulvertData* s, std::vector<double> brokenBack::BrokenBackCulvertData::*list,
                    size_t i) {
  return s ? Item(s->*list, i) : kNotGiven;
}

// Compares six quantities of one segment at one flow. The columns of kComputed, kExpected,
// kQuantity, lists and expected must stay in the same order, because k indexes them all; which
// must be 0 to 2, as it indexes the label tables directly.
void CompareSegment(int line, const ECrossing& x, int c, int which, const SegmentExpected& e, size_t i) {
  using Seg = brokenBack::BrokenBackCulvertData;
  const Seg* s = Segment(x, c, which);
  static const char* const kComputed[3][6] = {
      {"a_cross.m_culverts[a_culvIndex].m_brokenBackData.m_upperBarrel.m_normalDepthVec[i]",
       "a_cross.m_culverts[a_culvIndex].m_brokenBackData.m_upperBarrel.m_criticalDepthVec[i]",
       "a_cross.m_culverts[a_culvIndex].m_brokenBackData.m_upperBarrel.m_usDepthVec[i]",
       "a_cross.m_culverts[a_culvIndex].m_brokenBackData.m_upperBarrel.m_dsDepthVec[i]",
       "a_cross.m_culverts[a_culvIndex].m_brokenBackData.m_upperBarrel.m_usVelocityVec[i]",
       "a_cross.m_culverts[a_culvIndex].m_brokenBackData.m_upperBarrel.m_dsVelocityVec[i]"},
      {"a_cross.m_culverts[a_culvIndex].m_brokenBackData.m_middleBarrel.m_normalDepthVec[i]",
       "a_cross.m_culverts[a_culvIndex].m_brokenBackData.m_middleBarrel.m_criticalDepthVec[i]",
       "a_cross.m_culverts[a_culvIndex].m_brokenBackData.m_middleBarrel.m_usDepthVec[i]",
       "a_cross.m_culverts[a_culvIndex].m_brokenBackData.m_middleBarrel.m_dsDepthVec[i]",
       "a_cross.m_culverts[a_culvIndex].m_brokenBackData.m_middleBarrel.m_usVelocityVec[i]",
       "a_cross.m_culverts[a_culvIndex].m_brokenBackData.m_middleBarrel.m_dsVelocityVec[i]"},
      {"a_cross.m_culverts[a_culvIndex].m_brokenBackData.m_lowerBarrel.m_normalDepthVec[i]",
       "a_cross.m_culverts[a_culvIndex].m_brokenBackData.m_lowerBarrel.m_criticalDepthVec[i]",
       "a_cross.m_culverts[a_culvIndex].m_brokenBackData.m_lowerBarrel.m_usDepthVec[i]",
       "a_cross.m_culverts[a_culvIndex].m_brokenBackData.m_lowerBarrel.m_dsDepthVec[i]",
       "a_cross.m_culverts[a_culvIndex].m_brokenBackData.m_lowerBarrel.m_usVelocityVec[i]",
       "a_cross.m_culverts[a_culvIndex].m_brokenBackData.m_lowerBarrel.m_dsVelocityVec[i]"}};
  static const char* const kExpected[3][6] = {
      {"a_upperNormalDepths[i]", "a_upperCriticalDepths[i]", "a_upperUpstreamDepths[i]",
       "a_upperDownstreamDepths[i]", "a_upperUpstreamVelocities[i]", "a_upperDownstreamVelocities[i]"},
      {"a_middleNormalDepths[i]", "a_middleCriticalDepths[i]", "a_middleUpstreamDepths[i]",
       "a_middleDownstreamDepths[i]", "a_middleUpstreamVelocities[i]", "a_middleDownstreamVelocities[i]"},
      {"a_runoutNormalDepths[i]", "a_runoutCriticalDepths[i]", "a_runoutUpstreamDepths[i]",
       "a_runoutDownstreamDepths[i]", "a_runoutUpstreamVelocities[i]", "a_runoutDownstreamVelocities[i]"}};
  static const char* const kSegment[3] = {"upper", "middle", "runout"};
  static const char* const kQuantity[6] = {" normal depth", " critical depth", " upstream depth",
                                           " downstream depth", " upstream velocity", " downstream velocity"};
  std::vector<double> Seg::*lists[6] = {&Seg::m_normalDepthVec, &Seg::m_criticalDepthVec, &Seg::m_usDepthVec,
                                        &Seg::m_dsDepthVec, &Seg::m_usVelocityVec, &Seg::m_dsVelocityVec};
  const Exp* expected[6] = {&e.normal, &e.critical, &e.usDepth, &e.dsDepth, &e.usVelocity, &e.dsVelocity};
  for (int k = 0; k < 6; ++k) {
    // The lower barrel is labelled "runout": which 2, k 0 and culvert 1 give "runout normal
    // depth#1".
    Compare(kFile, line, kComputed[which][k], SegmentValue(s, lists[k], i), kExpected[which][k], *expected[k], i,
            "0.01", 0.01, Indexed((std::string(kSegment[which]) + kQuantity[k]).c_str(), c));
  }
}

// Runs over eleven fixed flow indices, 0 to 10, matching the default length of the
// BrokenBackExpected arrays, whatever number of flows the crossing holds. Only per-culvert
// quantities carry the culvert suffix here.
void CheckBrokenBack(const ECrossing& x, int c, const BrokenBackExpected& e, bool withMiddle, int line) {
  const EQV7Output& o = x.m_output;
  for (size_t i = 0; i <= 10; ++i) {
    const int fi = static_cast<int>(i);
    Compare(kFile, line, "a_cross.m_output.m_crossingFlow.GetFlowFromIndex(i)", o.m_crossingFlow.GetFlowFromIndex(fi),
            "a_qTotals[i]", e.q, i, "0.01", 0.01, "total flow");
    // Culvert flow is allowed 0.1, ten times the tolerance of the other quantities: an expected 50
    // accepts 50.05 here, which a total flow would not.
    Compare(kFile, line, "a_cross.m_output.m_QP[i][a_culvIndex]", Cell(o.m_QP, i, c), "a_qCulverts[i]", e.qc, i, "0.1",
            0.1, Indexed("culvert flow", c));
    Compare(kFile, line, "a_cross.m_output.m_headwaterElev[i]", Item(o.m_headwaterElev, i), "a_headwaterElevations[i]",
            e.hw, i, "0.01", 0.01, "headwater elevation");
    Compare(kFile, line, "a_cross.m_output.m_TICH[i][a_culvIndex]", Cell(o.m_TICH, i, c), "a_inletControlDepths[i]",
            e.ic, i, "0.01", 0.01, Indexed("inlet-control depth", c));
    Compare(kFile, line, "a_cross.m_output.m_TOCH[i][a_culvIndex]", Cell(o.m_TOCH, i, c), "a_outletControlDepths[i]",
            e.oc, i, "0.01", 0.01, Indexed("outlet-control depth", c));
    Compare(kFile, line, "a_cross.m_output.m_TDOUT[i][a_culvIndex]", Cell(o.m_TDOUT, i, c), "a_outletDepths[i]", e.yo,
            i, "0.01", 0.01, Indexed("outlet depth", c));
    Compare(kFile, line, "a_cross.m_output.m_TWDEPTH[i]", Item(o.m_TWDEPTH, i), "a_tailwaterDepths[i]", e.tw, i,
            "0.01", 0.01, "tailwater depth");
    Compare(kFile, line, "a_cross.m_output.m_TVEL[i][a_culvIndex]", Cell(o.m_TVEL, i, c), "a_outletVelocities[i]",
            e.vo, i, "0.01", 0.01, Indexed("outlet velocity", c));
    Compare(kFile, line, "a_cross.m_output.m_VEL[i]", Item(o.m_VEL, i), "a_tailwaterVelocities[i]", e.vtw, i, "0.01",
            0.01, "tailwater velocity");
    CompareSegment(line, x, c, 0, e.upper, i);
    if (withMiddle) CompareSegment(line, x, c, 1, e.middle, i);
    CompareSegment(line, x, c, 2, e.runout, i);
  }
}

}  // namespace

// Leaves out the middle segment, so values given in e.middle are not compared.
void CheckBrokenBackResults(const ECrossing& a_cross, int a_culvIndex, const BrokenBackExpected& e) {
  CheckBrokenBack(a_cross, a_culvIndex, e, false, __LINE__);
}

void CheckDoubleBrokenBackResults(const ECrossing& a_cross, int a_culvIndex, const BrokenBackExpected& e) {
  CheckBrokenBack(a_cross, a_culvIndex, e, true, __LINE__);
}

void CheckOvertoppingResults(const ECrossing& a_cross, double a_hw, double a_qTotal, const Exp& a_qCulverts) {
  const double tol = 0.01;
  const size_t culverts = a_cross.m_culverts.size();
  // The overtopping headwater is read from the entry just past the last culvert in the inlet
  // invert list: index 2 for two culverts. Without that extra entry Item gives NaN and the
  // comparison fails.
  double fltemp = Item(a_cross.m_output.m_inletInvertElev, culverts);
  // The single value is wrapped in a one-entry array so that Compare applies its usual rules;
  // passing kNotGiven for a_hw skips the check.
  Compare(kFile, __LINE__, "fltemp", fltemp, "a_hw", Exp{a_hw}, 0, "tol", tol, "overtopping headwater");
  fltemp = a_cross.m_overtoppingDischarge;
  Compare(kFile, __LINE__, "fltemp", fltemp, "a_qTotal", Exp{a_qTotal}, 0, "tol", tol, "overtopping total flow");
  // Needs one expected entry per culvert. A shorter array records a failure for each culvert it
  // does not cover, and extra entries are not looked at.
  for (size_t i = 0; i < culverts; ++i) {
    Compare(kFile, __LINE__, "a_cross.m_output.m_QOVERTOP[i]", Item(a_cross.m_output.m_QOVERTOP, i), "a_qCulverts[i]",
            a_qCulverts, i, "tol", tol, "overtopping culvert flow");
  }
}

// The original value takes the computed place and the test value the expected one. A NaN test
// value is therefore skipped, while a NaN original value fails.
void CheckSingleValue(const char* file, int line, double a_originalValue, double a_testValue, const char* quantity) {
  Compare(file, line, "a_originalValue", a_originalValue, "a_testValue", Exp{a_testValue}, 0, "tol", 0.01, quantity);
}

// ---- Record ----

std::string ResultsFilePath() {
  // A path set by SetResultsFilePath wins over the private temporary folder. An empty result means
  // no rows are written. The file name is joined without a separator, so base has to end with its
  // own.
  if (!g_resultsPath.empty()) return g_resultsPath;
  std::string base;
  std::string reason;
  if (!PrivateTempBase(base, reason)) return std::string();
  return base + "qv7_crossing_results.tsv";
}

// An empty path goes back to the default location.
void SetResultsFilePath(const std::string& path) { g_resultsPath = path; }

void StartResultsFile() {
  // Once per file: both lists of one run write into the same file.
  static std::string started;
  // Only the last path started is remembered. Repeating it keeps the rows already written, while a
  // new path truncates that file.
  const std::string path = ResultsFilePath();
  if (path.empty() || path == started) return;
  // Stored before the open, so a path that cannot be opened is not tried again by the next call.
  started = path;
  FILE* f = std::fopen(path.c_str(), "w");
  if (!f) return;
  // The column order must match the row built in WriteRow.
  std::fputs("list\tentry\tcase\tquantity\tflow\texpected\tcomputed\ttolerance\tpassed\n", f);
  std::fclose(f);
}

// Replacing the whole state also clears the counter and the failure flag of the previous case.
void BeginCase(const std::string& list, int entry, const std::string& name) {
  g_case = CaseState();
  g_case.list = list;
  g_case.entry = entry;
  g_case.name = name;
}

// Prints one summary line and writes a closing "compared" row, whose expected 1 stands for at
// least one comparison: 42 comparisons give expected 1, computed 42, passed. g_case is not
// cleared, so its count and flag can still be read afterwards.
int EndCase() {
  std::cerr << g_case.list << "\t" << g_case.entry << "\t" << g_case.name << "\t";
  if (g_case.failed) {
    std::cerr << "analysis failed";
    if (g_case.compared > 0) std::cerr << ", " << g_case.compared << " values compared";
  } else {
    std::cerr << g_case.compared;
  }
  std::cerr << std::endl;
  // A case that compared nothing without recording its failure is itself a failure.
  WriteRow("compared", -1, 1, g_case.compared, 0, g_case.compared > 0 || g_case.failed);
  return g_case.compared;
}

// The flag and the row come first because doFailAssert can throw to abort the test, which would
// skip anything after it.
void RecordCaseFailure(int line) {
  g_case.failed = true;
  WriteRow("analysis", -1, 1, 0, 0, false);
  CxxTest::doFailAssert(kFile, line, "false", 0);
}

// For failures found without a comparison, such as lists of unequal length. It does not raise the
// compared count, and the row is written before CxxTest may throw.
void RecordFailure(int line, const std::string& quantity, int flow, double expected, double computed,
                   double tolerance, const char* expression, const char* message) {
  WriteRow(quantity, flow, expected, computed, tolerance, false);
  CxxTest::doFailAssert(kFile, line, expression, message);
}

int CurrentCaseCompared() { return g_case.compared; }
bool CurrentCaseFailed() { return g_case.failed; }

// Counts the comparison, lets CxxTest assert it, and writes the row on each way out. passed goes
// only into the row; CxxTest judges the values itself.
void CompareValue(const char* file, int line, const char* computedExpr, double computed, const char* expectedExpr,
                  double expected, const char* tolExpr, double tol, const std::string& quantity, int flow) {
  ++g_case.compared;
  const bool passed = Within(computed, expected, tol);
  try {
    CxxTest::doAssertDelta(file, line, computedExpr, computed, expectedExpr, expected, tolExpr, tol, 0);
  } catch (CxxTest::AbortTest&) {
    // AbortTest is how CxxTest ends a test at a failed assertion. The row is written first and the
    // exception passed on; caught by the handler below instead, it would let the test continue.
    WriteRow(quantity, flow, expected, computed, tol, passed);
    throw;
  } catch (...) {
    CxxTest::doFailTest(file, line, "Unhandled exception");
  }
  WriteRow(quantity, flow, expected, computed, tol, passed);
}

// Flags are written as 1 and 0 with zero tolerance, and the row precedes the assertion, which may
// throw.
void CompareFlag(const char* file, int line, bool computed, bool expected, const char* expression,
                 const std::string& quantity) {
  ++g_case.compared;
  const bool passed = computed == expected;
  WriteRow(quantity, -1, expected ? 1 : 0, computed ? 1 : 0, 0, passed);
  if (!passed) CxxTest::doFailAssert(file, line, expression, 0);
}

// Counts must match exactly. The row is written first, so no handler is needed to save it if the
// assertion throws.
void CompareCount(const char* file, int line, const char* computedExpr, int computed, const char* expectedExpr,
                  int expected, const std::string& quantity, int flow) {
  ++g_case.compared;
  WriteRow(quantity, flow, static_cast<double>(expected), static_cast<double>(computed), 0, computed == expected);
  CxxTest::doAssertEquals(file, line, computedExpr, computed, expectedExpr, expected, 0);
}

// Does not raise the compared count, so a case with nothing but conditions still gets a failed
// "compared" row from EndCase.
void RecordCondition(const char* file, int line, bool holds, const char* expression, const std::string& quantity) {
  WriteRow(quantity, -1, 1, holds ? 1 : 0, 0, holds);
  if (!holds) CxxTest::doFailAssert(file, line, expression, 0);
}

namespace {
// Adds up across cases: BeginCase does not clear it, only ResetConvergedBalanceCount does.
int g_convergedBalances = 0;
}  // namespace

int ConvergedBalanceCount() { return g_convergedBalances; }
void ResetConvergedBalanceCount() { g_convergedBalances = 0; }

namespace {
AnalysedCrossingObserver g_observer = nullptr;

// Adds one for each true entry in the crossing's m_balanceConverged.
void CountConvergedBalances(const ECrossing& crossing) {
  for (bool converged : crossing.m_balanceConverged) {
    if (converged) ++g_convergedBalances;
  }
}
}

// Holds one observer at a time; a null one turns the call off.
void SetAnalysedCrossingObserver(AnalysedCrossingObserver observer) { g_observer = observer; }

bool ValidateAndAnalyze(ECrossing& crossing, int line) {
  // ValidateCaseCrossing is true on problems, so a crossing that fails validation is not analysed.
  // Either kind of failure is recorded once, under the caller's line, and skips both the balance
  // count and the observer.
  if (ValidateCaseCrossing(crossing) || !AnalyzeCrossing(crossing, false)) {
    RecordCaseFailure(line);
    return false;
  }
  CountConvergedBalances(crossing);
  if (g_observer) g_observer(crossing);
  return true;
}

// Counts balances even when the analysis reports failure, and leaves recording that failure to the
// caller.
bool AnalyzeCountingBalances(ECrossing& crossing, bool aopRun) {
  const bool analysed = AnalyzeCrossing(crossing, aopRun);
  CountConvergedBalances(crossing);
  return analysed;
}

// Switches the exit-loss option on for the guard's lifetime. The destructor sets it to 0 rather
// than to its earlier value, so an inner guard that ends also turns the option off for an outer
// one.
ExitLossGuard::ExitLossGuard() { SetExitLossOptionValue(1); }
ExitLossGuard::~ExitLossGuard() { SetExitLossOptionValue(0); }

double InchesToFeet(double inches) { return ConvertUnits("in", "ft", inches); }

}  // namespace crossingCases

namespace crossingCases {

// Passes when computed equals the limit: with a limit of 5, 5 passes and 6 fails. The limit fills
// the row's expected column.
void RecordAtMost(int line, const std::string& quantity, int computed, int limit, const char* computedExpr,
                  const char* limitText) {
  ++g_case.compared;
  WriteRow(quantity, -1, limit, computed, 0, computed <= limit);
  try {
    // The row is already written, so an abort needs only to be passed on. Other exceptions become
    // a test failure and the test continues.
    CxxTest::doAssertLessThanEquals(kFile, line, computedExpr, computed, limitText, limit, 0);
  } catch (CxxTest::AbortTest&) {
    throw;
  } catch (...) {
    CxxTest::doFailTest(kFile, line, "Unhandled exception");
  }
}

}  // namespace crossingCases
