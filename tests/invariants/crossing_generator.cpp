// Draws crossings over the whole input space; every length in ft, flow in cfs (the stored
// units whatever the unit system shown).
#include "crossing_generator.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/barrel/shape_db_apply.h"
#include "engine/barrel/site_geometry.h"
#include "foundation/shape_db/shape_db.h"

namespace invariants {

std::uint64_t Draw::Next() {
  std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

double Draw::Uniform(double low, double high) {
  const double unit = static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0);
  return low + (high - low) * unit;
}

int Draw::Int(int low, int high) {
  const std::uint64_t span = static_cast<std::uint64_t>(high - low + 1);
  return low + static_cast<int>(Next() % span);
}

bool Draw::Chance(double p) { return Uniform(0.0, 1.0) < p; }

namespace {

// Entered values carry the card file's six decimals: what is drawn is what is saved.
double Entered(double v) { return std::round(v * 1.0e4) / 1.0e4; }

std::string Tag(const std::string& kind, const std::string& value) { return kind + ":" + value; }

// A user-defined outline: an ellipse of the given span and rise, as a user would trace it.
void UserOutline(EQV7CulvertCalcs& c, int column, double span, double rise) {
  const int points = 20;
  const size_t col = static_cast<size_t>(column);
  for (int i = 0; i < points; ++i) {
    const size_t r = static_cast<size_t>(i + 1);
    if (r >= c.m_shapeStations.size() || col >= c.m_shapeStations[r].size()) return;
    const double u = -1.0 + 2.0 * i / (points - 1);
    const double half = 0.5 * rise * std::sqrt(std::max(0.0, 1.0 - u * u));
    c.m_shapeStations[r][col] = Entered(0.5 * span * (u + 1.0));
    c.m_shapeCrowns[r][col] = Entered(0.5 * rise + half);
    c.m_shapeInverts[r][col] = Entered(0.5 * rise - half);
  }
  c.m_numShapeCoords = c.m_workingPointCount = c.m_plotPointCount = points;
}

// The database's mark of a dimension the user types (the others show the chosen size's value
// or the outline's).
constexpr double kTypedDimension = -2.0;

// Span and rise (or diameter) typed by the user, not taken from a size table.
bool TypedDimensions(const ShapeDbShape& shape) {
  for (const ShapeDbDimension& dim : shape.m_dimensions)
    if ((dim.m_name == "Span" || dim.m_name == "Rise" || dim.m_name == "Diameter") &&
        dim.m_value != kTypedDimension)
      return false;
  return true;
}

// Shape, material, entrance type and inlet from the database, a size from its tables when it
// has them (else drawn in the range a user enters), and the barrel's roughness.
void DrawBarrel(Draw& d, Draw& more, EQV7CulvertCalcs& c, int column, std::set<std::string>& tags) {
  const int shapes = static_cast<int>(g_shapeDatabase.size());
  const int shape = d.Int(1, std::max(shapes, 1));
  c.m_shapeCode = c.m_originalShapeCode = shape;
  const ShapeDbShape* entry =
      shapes > 0 ? &g_shapeDatabase[static_cast<size_t>(shape - 1)] : nullptr;
  tags.insert(Tag("shape", entry ? entry->m_name : std::to_string(shape)));
  const int materials = entry ? static_cast<int>(entry->m_materials.size()) : 1;
  const int material = d.Int(1, std::max(materials, 1));
  ApplyShapeMaterial(c, material);
  const ShapeDbMaterial* mat = entry && material <= materials
                                   ? &entry->m_materials[static_cast<size_t>(material - 1)]
                                   : nullptr;
  if (mat) tags.insert(Tag("material", (entry ? entry->m_name : "") + "/" + mat->m_name));
  const int entrances = mat ? static_cast<int>(mat->m_entranceTypes.size()) : 1;
  const int entrance = d.Int(1, std::max(entrances, 1));
  ApplyShapeEntranceType(c, entrance);
  const ShapeDbEntranceType* type = mat && entrance <= entrances
                                        ? &mat->m_entranceTypes[static_cast<size_t>(entrance - 1)]
                                        : nullptr;
  const int inlets = type ? static_cast<int>(type->m_inlets.size()) : 1;
  const int inlet = d.Int(0, std::max(inlets - 1, 0));
  ApplyShapeInlet(c, inlet);
  if (type && inlet < inlets) {
    tags.insert(Tag("inlet", (entry ? entry->m_name : "") + "/" + type->m_name + "/" +
                                 type->m_inlets[static_cast<size_t>(inlet)].m_name));
  }

  // Span and rise are typed only where the database marks them editable, or traced as an
  // outline; elsewhere they come from a size of its tables, as the sizes dialog applies it
  // (dimensions, radii, outline).
  const bool typed = entry && (TypedDimensions(*entry) || entry->m_defineGeometry);
  const int categories = mat ? static_cast<int>(mat->m_categories.size()) : 0;
  int category = categories > 0 ? d.Int(0, categories - 1) : 0;
  const auto tableCount = [&](int k) {
    return mat && k < categories
               ? static_cast<int>(mat->m_categories[static_cast<size_t>(k)].m_englishTables.size())
               : 0;
  };
  const int tables = tableCount(category);
  int table = tables > 0 ? d.Int(0, tables - 1) : 0;
  int sizes = GetShapeDbSizeCount(shape, material, category, table);
  const auto apply = [&](int size) {
    ApplyShapeSize(shape, material, category, table, size, c);
    ApplyShapeGeometry(shape, material, category, table, size, c, column);
    c.m_sizeCategory = category;
    c.m_sizeTable = table;
    c.m_sizeIndex = size;
    c.m_originalRise = c.m_rise;
    c.m_originalSpan = c.m_span;
    tags.insert("size:database");
  };
  if (sizes > 0 && d.Chance(0.7)) {
    apply(d.Int(0, sizes - 1));
  } else {
    const double rise = Entered(d.Uniform(1.0, 10.0));
    const double span = Entered(shape == 1 ? rise : rise * d.Uniform(0.8, 2.5));
    // A shape without typed dimensions takes a size of its tables instead, drawn from the side
    // stream so that what follows is drawn as before; a drawn table without sizes gives way to
    // the first of the material's that has some.
    for (int k = 0; !typed && sizes <= 0 && k < categories; ++k) {
      for (int t = 0; sizes <= 0 && t < tableCount(k); ++t) {
        category = k;
        table = t;
        sizes = GetShapeDbSizeCount(shape, material, category, table);
      }
    }
    if (!typed && sizes > 0) {
      apply(more.Int(0, sizes - 1));
    } else {
      c.m_rise = c.m_originalRise = rise;
      c.m_span = c.m_originalSpan = span;
      c.m_sizeIndex = -1;
      tags.insert("size:between");
    }
  }
  if (shape == 5) UserOutline(c, column, c.m_span, c.m_rise);
  if (mat) {
    c.m_manningsN = mat->m_mannings;
    c.m_bottomManningsN = mat->m_manningsBottom > 0.0 ? mat->m_manningsBottom : mat->m_mannings;
  }
  if (d.Chance(0.15)) {
    c.m_embedmentDepth = Entered(d.Uniform(0.05, 0.4) * c.m_rise * 12.0);  // in
    c.m_originalEmbedmentDepth = c.m_embedmentDepth;
    c.m_bottomManningsN = Entered(d.Uniform(0.025, 0.05));
    tags.insert("embedment");
  }
}

// Site data by inverts or by embankment toes, the slope from adverse to steep, and broken-back
// barrels of one or two breaks.
void DrawSite(Draw& d, EQV7CulvertCalcs& c, double inletInvert, std::set<std::string>& tags) {
  SiteData& s = c.m_siteData;
  double length = Entered(d.Uniform(30.0, 300.0));
  double slope = 0.0;
  const int band = d.Int(0, 4);
  if (band == 0)
    slope = -d.Uniform(0.0005, 0.01), tags.insert("slope:adverse");
  else if (band == 1)
    slope = 0.0, tags.insert("slope:horizontal");
  else if (band == 2)
    slope = d.Uniform(0.0005, 0.01), tags.insert("slope:mild");
  else if (band == 3)
    slope = d.Uniform(0.01, 0.04), tags.insert("slope:moderate");
  else
    slope = d.Uniform(0.04, 0.12), tags.insert("slope:steep");
  double outletInvert = Entered(inletInvert - slope * length);
  s.m_numberOfBarrels = d.Chance(0.6) ? 1 : d.Int(2, 4);
  if (s.m_numberOfBarrels > 1) tags.insert("barrels:several");
  c.m_barrelSpacing = Entered(c.m_span + d.Uniform(1.0, 4.0));

  const int broken = slope > 0.01 ? d.Int(0, 3) : 0;  // a break suits a falling barrel
  if (broken == 1 || broken == 2) {
    c.m_brokenBackData.m_brokenBackType = broken;
    tags.insert(broken == 1 ? "brokenback:single" : "brokenback:double");
  }
  if (d.Chance(0.5)) {
    s.m_siteDataOption = 2;
    tags.insert("site:inverts");
    s.m_inletStation = 0.0;
    s.m_inletElevation = inletInvert;
    s.m_outletStation = length;
    s.m_outletElevation = outletInvert;
  } else {
    s.m_siteDataOption = 1;
    tags.insert("site:embankment");
    s.m_upstreamStation = 0.0;
    s.m_upstreamElevation = inletInvert;
    s.m_upstreamEmbankmentSlope = Entered(d.Uniform(1.5, 4.0));
    s.m_downstreamStation = length;
    s.m_downstreamElevation = outletInvert;
    s.m_downstreamEmbankmentSlope = Entered(d.Uniform(1.5, 4.0));
    // Toes too close for the barrel under these faces (the input check refuses them): the
    // downstream toe moves down the drawn slope until the barrel between its ends is as long
    // as drawn. The ends' offsets from their toes depend on the slope alone.
    if (!EmbankmentHoldsBarrel(s, c.m_rise)) {
      length = Entered(2.0 * length - EmbankmentBarrelEndDistance(s, c.m_rise));
      outletInvert = Entered(inletInvert - slope * length);
      s.m_downstreamStation = length;
      s.m_downstreamElevation = outletInvert;
    }
    s.m_inletStation = 0.0;
    s.m_inletElevation = inletInvert;
    s.m_outletStation = length;
    s.m_outletElevation = outletInvert;
  }
  // The steep drop between breaks, a mild runout below.
  const double fall = inletInvert - outletInvert;
  double upperShare = 0.0, lowerShare = 0.0;
  if (broken == 1) {
    upperShare = lowerShare = d.Uniform(0.4, 0.7);
    s.m_breakElevation = Entered(outletInvert + fall * d.Uniform(0.0, 0.15));
  } else if (broken == 2) {
    upperShare = d.Uniform(0.1, 0.3);
    s.m_upperBreakElevation = Entered(inletInvert - fall * d.Uniform(0.0, 0.1));
    lowerShare = d.Uniform(0.55, 0.8);
    s.m_lowerBreakElevation = Entered(outletInvert + fall * d.Uniform(0.0, 0.15));
  }
  if (broken != 1 && broken != 2) return;
  // By inverts the breaks share out the barrel; by embankment toes they share out the barrel
  // between its ends, which lie on the end segments and so move with the breaks: a few passes
  // settle them (the input check refuses a break between a toe and its end).
  const auto place = [&](double start, double span) {
    if (broken == 1) {
      s.m_breakStation = Entered(start + span * upperShare);
    } else {
      s.m_upperBreakStation = Entered(start + span * upperShare);
      s.m_lowerBreakStation = Entered(start + span * lowerShare);
    }
  };
  place(0.0, length);
  if (s.m_siteDataOption != 1) return;
  for (int pass = 0; pass < 8; ++pass) {
    const BarrelEndStations ends = EmbankmentBarrelEndStations(s, broken, c.m_rise);
    place(ends.inlet, ends.outlet - ends.inlet);
  }
}

// Tapered inlets (side- and slope-tapered entrances of circular and box barrels) and inlet
// depressions of the other shapes, with data inside the ranges the input check accepts.
void DrawInletData(Draw& d, EQV7CulvertCalcs& c, std::set<std::string>& tags) {
  const double fall = c.m_siteData.m_inletElevation - c.m_siteData.m_outletElevation;
  const bool circle = c.m_shapeCode == 1, box = c.m_shapeCode == 2;
  const bool sideTapered =
      (circle && (c.m_inletType == 2 || c.m_inletType == 3)) || (box && c.m_inletType == 2);
  const bool slopeTapered = (circle && c.m_inletType == 4) || (box && c.m_inletType == 3);
  if ((sideTapered || slopeTapered) && c.m_embedmentDepth <= 0.0) {
    c.m_faceWidth = Entered(c.m_span * d.Uniform(1.2, 2.0));
    c.m_sideTaper = Entered(d.Uniform(4.0, 6.0));
    c.m_faceHeight = Entered(c.m_rise * d.Uniform(1.0, 1.3));
    c.m_miteredCrestLength = c.m_faceWidth;
    if (slopeTapered) {
      c.m_faceDepressionSlope = Entered(d.Uniform(2.0, 3.0));
      c.m_depression = fall > 0.2 ? Entered(std::min(fall * 0.5, d.Uniform(0.25, 2.0))) : 0.0;
    }
    tags.insert(sideTapered ? "inlet:side-tapered" : "inlet:slope-tapered");
    return;
  }
  if (circle || box || c.m_inletType == 3 || c.m_inletType == 4 || fall <= 0.3 || !d.Chance(0.15))
    return;
  c.m_inletDepression = true;
  c.m_depression = Entered(std::min(fall * 0.6, d.Uniform(0.25, 2.0)));
  c.m_depressionSlope = Entered(d.Uniform(2.0, 3.0));
  c.m_crestWidth = Entered(c.m_span + d.Uniform(0.5, 3.0));
  tags.insert("depression");
}

// Returns the largest flow drawn, cfs.
double DrawFlows(Draw& d, ECrossing& x, double scale, std::set<std::string>& tags) {
  crossingFlow::ECrossingFlow& f = x.m_output.m_crossingFlow;
  const int method = d.Int(0, 2);
  const double top = Entered(scale * d.Uniform(0.5, 3.0));
  if (method == crossingFlow::kMinDesignMax) {
    tags.insert("discharge:min-design-max");
    f.SetMethod(method);
    f.m_minimumFlow = d.Chance(0.3) ? 0.0 : Entered(top * d.Uniform(0.02, 0.2));
    f.m_maximumFlow = top;
    f.m_designFlow = Entered(f.m_minimumFlow + (top - f.m_minimumFlow) * d.Uniform(0.3, 0.9));
    f.UpdateFlowList(method);
    return top;
  }
  const int rows = method == crossingFlow::kRecurrence ? f.m_recurrenceRowCount : d.Int(2, 8);
  f.SetMethod(method);
  XYSeries::EXYSeries& s =
      method == crossingFlow::kRecurrence ? f.m_recurrenceSeries : f.m_userSeries;
  tags.insert(method == crossingFlow::kRecurrence ? "discharge:recurrence" : "discharge:user");
  if (method == crossingFlow::kRecurrence) f.UpdateFlowList(method);
  s.SetSize(rows);
  double q = Entered(top * d.Uniform(0.02, 0.2));
  double largest = q;
  for (int i = 0; i < rows; ++i) {
    s.SetYValue(i, q);
    largest = std::max(largest, q);
    q = Entered(q + (top - q) * d.Uniform(0.15, 0.5) + 0.5);
  }
  return largest;
}

// Manning's flow of a channel at a depth, cfs. A surveyed section flows as one, its roughness
// somewhere between its points' least and greatest n: upper takes the least (the most it can
// carry), else the greatest.
double ChannelFlow(const TailwaterChannelData& ch, double depth, bool upper = true) {
  constexpr double kManningUs = 1.486;  // ft^(1/3)/s, Manning's equation in U.S. units
  const double y = std::max(depth, 0.0);
  const double root = std::sqrt(ch.m_channelSlope);
  const auto flow = [&](double area, double perimeter, double n) {
    return area > 0.0 && perimeter > 0.0
               ? kManningUs / n * area * std::pow(area / perimeter, 2.0 / 3.0) * root
               : 0.0;
  };
  const double side = std::sqrt(1.0 + ch.m_sideSlope * ch.m_sideSlope);
  switch (ch.m_channelType) {
    case kTailwaterRectangular:
      return flow(ch.m_bottomWidth * y, ch.m_bottomWidth + 2.0 * y, ch.m_manningsN);
    case kTailwaterTrapezoidal:
      return flow((ch.m_bottomWidth + ch.m_sideSlope * y) * y, ch.m_bottomWidth + 2.0 * y * side,
                  ch.m_manningsN);
    case kTailwaterTriangular: return flow(ch.m_sideSlope * y * y, 2.0 * y * side, ch.m_manningsN);
    default: break;
  }
  const ChannelCrossSection& sec = ch.m_crossSection;
  const double level = ch.m_invertElevation + y;
  double area = 0.0, wetted = 0.0;
  double nLow = INFINITY, nHigh = 0.0;
  for (size_t i = 0; i + 1 < sec.m_stations.size(); ++i) {
    const double x0 = sec.m_stations[i], x1 = sec.m_stations[i + 1];
    const double d0 = level - sec.m_elevations[i], d1 = level - sec.m_elevations[i + 1];
    if (d0 <= 0.0 && d1 <= 0.0) continue;
    // The wet part of the segment.
    double xa = x0, xb = x1, da = d0, db = d1;
    if (d0 < 0.0) xa = x0 + (x1 - x0) * (-d0) / (d1 - d0), da = 0.0;
    if (d1 < 0.0) xb = x0 + (x1 - x0) * d0 / (d0 - d1), db = 0.0;
    area += 0.5 * (da + db) * (xb - xa);
    wetted += std::hypot(xb - xa, db - da);
    nLow = std::min(nLow, sec.m_manningsN[i]);
    nHigh = std::max(nHigh, sec.m_manningsN[i]);
  }
  return area > 0.0 ? flow(area, wetted, upper ? nLow : nHigh) : 0.0;
}

// Narrows a channel (its width and side slopes, or every station of a surveyed section) until
// its normal depth at the flow reaches the level, by bisection on the share of its measures
// kept, down to a hundredth; a channel still too wide then gets a rougher bed, up to n = 0.2
// (a heavily overgrown channel).
void NarrowChannelToLevel(TailwaterChannelData& ch, double flow, double level) {
  constexpr double kRoughest = 0.2;
  const double depth = level - ch.m_invertElevation;
  const TailwaterChannelData full = ch;
  const bool surveyed = ch.m_channelType == kTailwaterIrregular;

  const auto keep = [&](double share) {
    ch.m_bottomWidth = Entered(full.m_bottomWidth * share);
    ch.m_sideSlope = Entered(full.m_sideSlope * share);
    for (size_t i = 0; surveyed && i < full.m_crossSection.m_stations.size(); ++i)
      ch.m_crossSection.m_stations[i] = Entered(full.m_crossSection.m_stations[i] * share);
  };
  const auto bisect = [&](double low, double high, const auto& set) {
    for (int i = 0; i < 40; ++i) {
      const double mid = 0.5 * (low + high);
      set(mid);
      if (ChannelFlow(ch, depth) > flow)
        high = mid;
      else
        low = mid;
    }
    set(high);
  };
  if (ChannelFlow(ch, depth) <= flow) return;  // already that deep
  keep(0.01);
  if (ChannelFlow(ch, depth) <= flow) {
    bisect(0.01, 1.0, keep);
    return;
  }
  const auto rough = [&](double n) {
    ch.m_manningsN = Entered(n);
    for (size_t i = 0; i < ch.m_crossSection.m_manningsN.size(); ++i)
      ch.m_crossSection.m_manningsN[i] = Entered(std::max(full.m_crossSection.m_manningsN[i], n));
  };
  bisect(ch.m_manningsN, kRoughest, rough);
}

// Raises the banks of a surveyed section until it holds the flow whatever its roughness
// (the input check refuses a section that cannot carry every flow), a foot at a time.
void BanksHolding(TailwaterChannelData& ch, double flow) {
  std::vector<double>& el = ch.m_crossSection.m_elevations;
  for (int i = 0; i < 200 && ChannelFlow(ch, std::min(el.front(), el.back()) - ch.m_invertElevation,
                                         false) < 1.1 * flow;
       ++i) {
    el.front() = Entered(el.front() + 1.0);
    el.back() = Entered(el.back() + 1.0);
  }
}

// Tailwater from below the outlet to above the crest: the channel's invert or the constant
// elevation is placed anywhere in that range.
void DrawTailwater(Draw& d, Draw& more, ECrossing& x, double lowOutlet, double crest, double scale,
                   double largestFlow, std::set<std::string>& tags) {
  TailwaterChannelData& ch = x.m_tailwaterChannel;
  const int type = d.Int(kTailwaterRectangular, kTailwaterConstantElevation);
  ch.m_channelType = type;
  ch.m_channelSlope = Entered(d.Uniform(0.0005, 0.03));
  ch.m_manningsN = Entered(d.Uniform(0.025, 0.07));
  ch.m_invertElevation = Entered(lowOutlet - d.Uniform(0.0, 2.0));
  const double width = Entered(d.Uniform(3.0, 60.0));
  switch (type) {
    case kTailwaterRectangular:
      tags.insert("tailwater:rectangular");
      ch.m_bottomWidth = width;
      break;
    case kTailwaterTrapezoidal:
      tags.insert("tailwater:trapezoidal");
      ch.m_bottomWidth = width;
      ch.m_sideSlope = Entered(d.Uniform(0.5, 4.0));
      break;
    case kTailwaterTriangular:
      tags.insert("tailwater:triangular");
      ch.m_sideSlope = Entered(d.Uniform(1.0, 10.0));
      break;
    case kTailwaterIrregular: {
      tags.insert("tailwater:irregular");
      // Banks, flood plains of their own roughness and a main channel.
      const double inv = ch.m_invertElevation;
      const double bank = Entered(d.Uniform(1.5, 6.0));
      const double plain = Entered(d.Uniform(40.0, 200.0));
      const double main = width;
      const std::vector<double> st = {0.0,
                                      10.0,
                                      10.0 + plain,
                                      12.0 + plain,
                                      12.0 + plain + main,
                                      14.0 + plain + main,
                                      14.0 + 2 * plain + main,
                                      24.0 + 2 * plain + main};
      const double top = inv + bank + Entered(d.Uniform(4.0, 12.0));
      const std::vector<double> el = {top, inv + bank + 0.5, inv + bank,       inv,
                                      inv, inv + bank,       inv + bank + 0.5, top};
      const double nPlain = Entered(d.Uniform(0.04, 0.1));
      ChannelCrossSection& sec = ch.m_crossSection;
      sec.m_numPoints = static_cast<int>(st.size());
      sec.m_stations.clear();
      sec.m_elevations.clear();
      sec.m_manningsN.clear();
      for (size_t i = 0; i < st.size(); ++i) {
        sec.m_stations.push_back(Entered(st[i]));
        sec.m_elevations.push_back(Entered(el[i]));
        sec.m_manningsN.push_back(i >= 3 && i < 5 ? ch.m_manningsN : nPlain);
      }
      break;
    }
    case kTailwaterRatingCurve: {
      tags.insert("tailwater:rating-curve");
      TailwaterRatingCurve& curve = x.m_output.m_tailwaterRatingCurve;
      const int rows = d.Int(3, 10);
      curve.m_filled = true;
      curve.SetNumRows(rows);
      curve.m_invertElevation = ch.m_invertElevation;
      const double high = crest + d.Uniform(-2.0, 1.0);
      for (int r = 0; r < rows; ++r) {
        const size_t k = static_cast<size_t>(r);
        const double t = static_cast<double>(r) / (rows - 1);
        curve.m_flows[k] = Entered(scale * 3.5 * t);
        curve.m_elevations[k] =
            Entered(ch.m_invertElevation + (high - ch.m_invertElevation) * std::sqrt(t));
        curve.m_velocities[k] = Entered(6.0 * t);
      }
      break;
    }
    default: {
      tags.insert("tailwater:constant");
      const double level = Entered(d.Uniform(lowOutlet - 1.0, crest + 1.0));
      x.m_output.m_TWELEV.assign(1, level);
      break;
    }
  }
  // A channel whose normal depth at the largest flows stands above the crest, for every
  // channel type (the constant elevation and the rating curve reach there by their draws).
  const bool channel = type != kTailwaterRatingCurve && type != kTailwaterConstantElevation;
  if (channel && more.Chance(0.3)) {
    NarrowChannelToLevel(ch, largestFlow, crest + more.Uniform(0.2, 3.0));
    if (type == kTailwaterIrregular) BanksHolding(ch, largestFlow);
    tags.insert("tailwater:narrowed");
  }
}

void DrawRoadway(Draw& d, ECrossing& x, double crest, std::set<std::string>& tags) {
  RoadwayData& road = x.m_roadway;
  road.m_topWidth = Entered(d.Uniform(20.0, 80.0));
  road.m_surface = d.Chance(0.5) ? 1 : 2;
  tags.insert(road.m_surface == 1 ? "road:paved" : "road:gravel");
  const double length = Entered(d.Uniform(60.0, 500.0));
  if (d.Chance(0.5)) {
    tags.insert("road:constant");
    road.m_roadwayType = 1;
    road.m_crestElevation = crest;
    road.m_crestLength = length;
    road.SetNumPoints(2);
    road.m_stations[0] = 0.0;
    road.m_elevations[0] = crest;
    road.m_stations[1] = length;
    road.m_elevations[1] = crest;
  } else {
    tags.insert("road:irregular");
    road.m_roadwayType = 2;
    const int points = d.Int(3, 8);
    road.SetNumPoints(points);
    const int low = d.Int(1, points - 2);
    for (int i = 0; i < points; ++i) {
      const size_t k = static_cast<size_t>(i);
      road.m_stations[k] = Entered(length * i / (points - 1));
      road.m_elevations[k] = i == low ? crest : Entered(crest + d.Uniform(0.2, 4.0));
    }
    road.m_crestElevation = crest;
    road.m_crestLength = length;
  }
}

}  // namespace

GeneratedCrossing GenerateCrossing(std::uint64_t seed) {
  GeneratedCrossing g;
  g.seed = seed;
  Draw d(seed * 0x2545F4914F6CDD1Dull + 1);
  // Draws added later take a stream of their own, so that the crossings drawn before them came
  // stay as they were.
  Draw more(seed * 0x9E3779B97F4A7C15ull + 7);
  g.options.units = d.Int(0, 1);
  g.options.outletControl = d.Int(1, 2);
  g.options.exitLoss = d.Int(0, 1);
  g.features.insert(g.options.units ? "units:SI" : "units:US");
  g.features.insert(g.options.outletControl == 1 ? "outlet:full-flow" : "outlet:profiles");
  g.features.insert(g.options.exitLoss ? "exitloss:USU" : "exitloss:standard");

  ECrossing& x = g.crossing;
  char name[40];
  std::snprintf(name, sizeof name, "Seed %llu", static_cast<unsigned long long>(seed));
  x.m_name = name;
  // A drawn identifier of its own would make the same seed write another file.
  char guid[40];
  std::snprintf(guid, sizeof guid, "00000000-0000-4000-8000-%012llx",
                static_cast<unsigned long long>(seed));
  x.SetCrossGuidText(guid);
  const int count = d.Chance(0.5) ? 1 : d.Int(2, 6);
  g.features.insert("culverts:" + std::to_string(count));
  const double baseInvert = Entered(d.Uniform(95.0, 105.0));
  double highestTop = baseInvert;
  double lowestOutlet = baseInvert;
  double area = 0.0;
  for (int i = 0; i < count; ++i) {
    EQV7CulvertCalcs c;
    c.m_name = "Culvert " + std::to_string(i + 1);
    DrawBarrel(d, more, c, i, g.features);
    const double inlet = Entered(baseInvert + (i == 0 ? 0.0 : d.Uniform(-1.0, 1.0)));
    DrawSite(d, c, inlet, g.features);
    DrawInletData(d, c, g.features);
    highestTop = std::max(highestTop, inlet + c.m_rise);
    lowestOutlet = std::min(lowestOutlet, c.m_siteData.m_outletElevation);
    area += c.m_rise * c.m_span * 0.8 * c.m_siteData.m_numberOfBarrels;
    x.m_culverts.push_back(c);
  }
  const double crest = Entered(highestTop + d.Uniform(0.5, 8.0));
  DrawRoadway(d, x, crest, g.features);
  for (size_t i = 0; i < x.m_culverts.size(); ++i) {
    x.m_culverts[i].m_roadwayStation =
        Entered(x.m_roadway.m_crestLength * (i + 1.0) / (count + 1.0));
  }
  // Flows about those of the barrels full at a few feet of head.
  const double scale = std::max(5.0, area * 8.0);
  const double largestFlow = DrawFlows(d, x, scale, g.features);
  DrawTailwater(d, more, x, lowestOutlet, crest, scale, largestFlow, g.features);
  return g;
}

}  // namespace invariants
