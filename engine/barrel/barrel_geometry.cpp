// Flow-section geometry of one barrel, critical and normal depth, composite n.
// The constants are those of the formulas they stand in (pi to seven digits,
// g = 32.2); results depend on them in the sixth digit.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <vector>

#include "foundation/numbers/bits_memo.h"
#include "foundation/numbers/bits_register.h"
#include "engine/barrel/culvert_calcs.h"
#include "foundation/numbers/finite_guard.h"
#include "foundation/numbers/physical_constants.h"
#include "foundation/numbers/same_bits.h"

namespace {

constexpr double kPi = 3.141593;
constexpr double kHalfPiArc = 1.5707965;               // arc-outline constants
constexpr double kHalfPiTop = 1.5708;                  // top-arc perimeter
constexpr double kBoxCriticalFactor = 0.314326774575;  // (1/32.2)^(1/3)
constexpr double kCrownTolerance = 0.0001;
constexpr int kMaxCriticalEvaluations = 100;
constexpr int kCriticalHalvings = 50;      // the rise over 2^50: below a micrometre in any barrel
constexpr int kShallowDepthHalvings = 60;  // the first row over 2^60: exact to the double
constexpr int kCrownPeakSteps = 50;        // two rows times 0.618^50: below 1e-10 of them
// The bed material's n of an embedded barrel whose input leaves it 0, the value the
// culvert input shows for it.
constexpr double kEmbeddedBedN = 0.035;

double Cell(const EQV7CulvertCalcs::Table& t, std::size_t row, std::size_t col) {
  if (row >= t.size() || col >= t[row].size()) return 0.0;
  return t[row][col];
}

}  // namespace

void EQV7CulvertCalcs::ComputeGeometryAtDepth(double depth) {
  m_depth = depth;
  switch (m_shapeCode) {
    case 1: ComputeCircularGeometry(); break;
    case 2:
    case 11: ComputeTableGeometry(); break;
    case 3:
    case 4: ComputeArcSectionGeometry(); break;
    default: ComputePointGeometry(); break;
  }
}

bool EQV7CulvertCalcs::ComputeOpenGeometryAtCrown() {
  if (ClosesSmoothlyAtCrown()) return false;
  // A surface within the crown tolerance of a crown point wets it: just under that band the
  // outline is open, and its section differs from the limit by that band's sliver.
  ComputeGeometryAtDepth(m_rise - 2.0 * kCrownTolerance);
  return true;
}

void EQV7CulvertCalcs::ComputeCircularGeometry() {
  const double d = m_rise;
  const double y = m_depth;
  const double fullArea = d * d * kPi * 0.25;
  if (std::fabs(y - d / 2.0) <= 1e-6) {
    m_area = fullArea * 0.5;
    m_hydraulicRadius = d * 0.25;
    m_topWidth = d;
    return;
  }
  if (y >= d) {
    m_area = fullArea;
    m_hydraulicRadius = d * 0.25;
    m_topWidth = 0.0;
    return;
  }
  // A partly full circle depends on the rise and the depth alone, and the marches and the
  // critical-depth searches of one analysis come back to the same depths again and again.
  thread_local BitsMemo<2, 3, 14> sections;
  const BitsMemo<2, 3, 14>::Key key{d, y};
  if (const auto* kept = sections.Find(key)) {
    m_area = (*kept)[0];
    m_hydraulicRadius = (*kept)[1];
    m_topWidth = (*kept)[2];
    return;
  }
  const bool below = y < d / 2.0;
  const double e = below ? d / 2.0 - y : y - d / 2.0;
  const double g = std::sqrt(d * d / 4.0 - e * e);
  const double a = std::atan(g / e);
  const double segment = a / kPi * fullArea - g * e;
  double area, perimeter;
  if (below) {
    area = segment;
    perimeter = d * a;
  } else {
    area = fullArea - segment;
    perimeter = kPi * d - d * a;
  }
  area = std::fabs(area);
  perimeter = std::fabs(perimeter);
  m_area = area;
  m_hydraulicRadius = perimeter > 0.0 ? area / perimeter : 0.0;
  m_topWidth = 2.0 * g;
  sections.Keep(key, {m_area, m_hydraulicRadius, m_topWidth});
}

void EQV7CulvertCalcs::ComputeTableGeometry() {
  const double y = m_depth;
  const double s = m_span;
  const double d = m_rise;
  if (m_shapeCode == 2 || m_shapeCode == 11) {
    m_tableRowIndex = 0;
    m_topWidth = s;
    if (y >= d) {
      m_area = s * d;
      const double den = 2.0 * (d + s);
      m_hydraulicRadius = den > 0.0 ? s * d / den : 0.0;
    } else {
      m_area = s * y;
      const double den = 2.0 * y + s;
      m_hydraulicRadius = den > 0.0 ? s * y / den : 0.0;
    }
    return;
  }

  const std::size_t rows = m_areaTable.size();
  const std::size_t c = static_cast<std::size_t>(m_culvertIndex);
  if (std::isnan(y) || rows < 2) {
    // Nothing to interpolate: the section is undefined, not a table row.
    m_area = m_hydraulicRadius = m_topWidth = std::nan("");
    return;
  }
  const double step = d / static_cast<double>(rows - 1);
  if (y <= 0.0) {
    m_area = 0.0;
    m_hydraulicRadius = 0.0;
    m_topWidth = s;
    m_bottomShare = 1.0;
    return;
  }
  // The top band takes the full section's properties but leaves the outlet depth alone:
  // callers look up any depth (an inlet's, a trial's), and the reported outlet depth must
  // stay the one its velocity belongs to.
  if (y > d - std::min(step, 0.05)) {
    const std::size_t last = rows - 1;
    m_area = Cell(m_areaTable, last, c);
    m_hydraulicRadius = Cell(m_hydraulicRadiusTable, last, c);
    m_topWidth = Cell(m_topWidthTable, last, c);
    m_bottomShare = Cell(m_bottomShareTable, last, c);
    return;
  }
  const int k = static_cast<int>(y / step);
  m_tableRowIndex = k;
  const double f = (y - k * step) / step;
  const std::size_t r0 = static_cast<std::size_t>(k);
  auto blend = [&](const Table& t) { return f * Cell(t, r0 + 1, c) + (1.0 - f) * Cell(t, r0, c); };
  m_area = blend(m_areaTable);
  m_hydraulicRadius = blend(m_hydraulicRadiusTable);
  m_topWidth = blend(m_topWidthTable);
  if (m_shapeCode >= 5) m_bottomShare = blend(m_bottomShareTable);
}

void EQV7CulvertCalcs::ComputeGeometryAtNormalDepth() {
  m_depth = m_normalDepth;
  ComputeTableGeometry();
}

double EQV7CulvertCalcs::GetFullArea() {
  ComputeGeometryAtDepth(m_rise);
  return m_area;
}

// ---------------------------------------------------------------------------
// Arc outline (bottom arc, two corner arcs, top arc)

void EQV7CulvertCalcs::ComputeArcSectionGeometry() {
  if (!(m_arcFullArea > 0.0)) {
    const double s = m_span;
    const double d = m_rise;
    const double br = m_bottomRadius;
    const double tr = m_topRadius;
    const double cr = m_cornerRadius;
    const double b = m_cornerCentreHeight;

    const double f = s / 2.0 - cr;
    const double sigma = f / (br - cr);
    const double alpha = std::atan(sigma / std::sqrt(1.0 - sigma * sigma));
    double beta = std::atan(f / (b - (d - tr)));
    if (beta < 0.0) beta += kPi;
    const double y1 = br - br * std::cos(alpha);
    const double y2 = b + cr * std::cos(beta);
    m_arcJunctionHeights.assign({y1, y2});
    m_arcRadii.assign({br, tr});
    const double c0 = 1.0 - y1 / br;
    const double theta0 = std::atan(std::sqrt(1.0 - c0 * c0) / c0);
    const double zt = d - tr;
    m_arcTopCentreHeight = zt;
    const double w = (y2 - zt) / tr;
    double theta1;
    if (w < 1.0) {
      theta1 = std::atan(std::sqrt(1.0 - w * w) / w);
      if (theta1 < 0.0) theta1 = std::atan(std::sqrt(1.0 - w * w) / w) + kPi;
    } else {
      theta1 = 0.0;
      std::fputs("Undefined value; corrected to continue computations\n", stdout);
    }
    m_arcHalfAngles.assign({theta0, theta1});
    const double phi0 = kHalfPiArc - theta0;
    const double phi1 = kHalfPiArc - theta1;
    m_arcCornerAngles.assign({phi0, phi1});
    m_arcRadiusSquares.assign({br * br, tr * tr, cr * cr});
    m_arcFullPerimeter = 2.0 * (tr * theta1 + br * theta0 + (phi0 + phi1) * cr);
    m_arcFullArea = tr * tr * theta1 + br * br * theta0 + (phi0 + phi1) * cr * cr -
                    (tr + br - d) * (1.0 - cr / br) * br * std::sin(theta0);
  }
  SelectArcZone();
  FinishArcGeometry();
}

void EQV7CulvertCalcs::SelectArcZone() {
  const double y = m_depth;
  const double y1 = m_arcJunctionHeights[0];
  const double y2 = m_arcJunctionHeights[1];
  const double b = m_cornerCentreHeight;
  if (y <= y1) {
    m_arcZone = 0;
    ComputeEndArcZone();
  } else if (y <= b) {
    m_arcZone = 0;
    ComputeCornerArcZone();
  } else if (y > y2) {
    m_arcZone = 1;
    ComputeEndArcZone();
  } else {
    m_arcZone = 1;
    ComputeCornerArcZone();
  }
}

void EQV7CulvertCalcs::ComputeEndArcZone() {
  const int k = m_arcZone;
  const double y = m_depth;
  const double rk = m_arcRadii[k];
  double b = k == 0 ? m_bottomRadius - y : y - m_arcTopCentreHeight;
  b -= 0.00001;
  const double c = std::sqrt(std::fabs(rk * rk - b * b));
  const double a = std::atan(c / b);
  const double segment = rk * rk * a - c * b;
  m_sectionWidth = c;
  if (k == 0) {
    m_arcArea = segment;
    m_arcPerimeter = 2.0 * rk * a;
  } else {
    m_arcArea = m_arcFullArea - segment;
    m_arcPerimeter = m_arcFullPerimeter - (kHalfPiTop - std::atan(b / c)) * 2.0 * rk;
  }
  m_topWidth = 2.0 * c;
}

void EQV7CulvertCalcs::ComputeCornerArcZone() {
  const int k = m_arcZone;
  const double m = k == 0 ? -1.0 : 1.0;
  const double y = m_depth;
  const double cr = m_cornerRadius;
  const double rk = m_arcRadii[k];
  const double thetaK = m_arcHalfAngles[k];
  const double d = y - m_cornerCentreHeight;
  const double u = m * d;
  const double c2 = m_arcRadiusSquares[2] - u * u;
  const double c = c2 < 0.0 ? 0.0 : std::sqrt(c2);
  const double phi = m_arcCornerAngles[k] - std::atan(u / c);
  const double t = cr * std::sin(phi) / std::cos(thetaK);
  const double h = k == 0 ? m_bottomRadius - y : y - m_arcTopCentreHeight;
  double area = rk * rk * thetaK - std::tan(thetaK) * h * h + phi * cr * cr - t * m * d;
  double perimeter = 2.0 * (rk * thetaK + cr * phi);
  m_sectionWidth = std::tan(thetaK) * h + t;
  m_topWidth = 2.0 * m_sectionWidth;
  if (k == 1) {
    area = m_arcFullArea - area;
    perimeter = m_arcFullPerimeter - perimeter;
  }
  m_arcArea = area;
  m_arcPerimeter = perimeter;
}

void EQV7CulvertCalcs::FinishArcGeometry() {
  m_area = m_arcArea;
  m_hydraulicRadius = m_arcPerimeter > 0.0 ? m_arcArea / m_arcPerimeter : 0.0;
}

// ---------------------------------------------------------------------------
// Outline points: vertical strips between consecutive points, walls at the ends

namespace {

struct OutlinePoint {
  double x, t, b;  // station, crown, invert
};

int UsablePointCount(const EQV7CulvertCalcs& c) {
  const int rows = static_cast<int>(
      std::min({c.m_shapeStations.size(), c.m_shapeCrowns.size(), c.m_shapeInverts.size()}));
  return std::max(0, std::min(c.m_workingPointCount, rows - 1));
}

// Rows up to UsablePointCount exist in all three tables; a short row reads as 0.
inline double ColumnOf(const std::vector<double>& row, std::size_t col) {
  return col < row.size() ? row[col] : 0.0;
}

inline OutlinePoint PointOfRow(const EQV7CulvertCalcs& c, std::size_t row, std::size_t col) {
  return {ColumnOf(c.m_shapeStations[row], col), ColumnOf(c.m_shapeCrowns[row], col),
          ColumnOf(c.m_shapeInverts[row], col)};
}

inline double LowestInvert(const EQV7CulvertCalcs& c, int n) {
  const std::size_t col = static_cast<std::size_t>(c.m_culvertIndex);
  double lowest = 0.0;
  for (int i = 1; i <= n; ++i) {
    const double b = ColumnOf(c.m_shapeInverts[static_cast<std::size_t>(i)], col);
    if (i == 1 || b < lowest) lowest = b;
  }
  return lowest;
}

// The culvert's strip fields while the strips are summed: held in locals and stored once,
// as writing the fields and fetching the points again per strip was most of the time.
struct Strip {
  double z;  // water surface
  double width, area, perimeter, invertPerimeter, surfaceWidth, crownDrop, invertDrop;
  double crownCutHeight, crownCutArea, wedgeDepth;
  double invertChord = 0.0;  // the strip's invert length, sqrt(invertDrop^2 + width^2)
};

// kPerimeter: the wetted perimeters too, else the area and the surface width alone (the same
// bits of both).
template <bool kPerimeter>
void CrownCrossingStrip(Strip& s, const OutlinePoint& p0, const OutlinePoint& p1) {
  const double z = s.z;
  const double w = s.width;
  const double high = std::max(p0.t, p1.t);
  const double low = std::min(p0.t, p1.t);
  const double dt = std::fabs(p1.t - p0.t);
  // A surface within the crown tolerance under the strip's lower crown point counts that point
  // as wetted: the strip is then open across its width, not wider, and its crown dry, where
  // the crown's wetted share came out negative and the section carried more a hair below a
  // crown point than at it.
  s.surfaceWidth = std::min((high - z) / dt * w, w);
  s.crownCutHeight = std::max(z - low, 0.0);
  s.crownCutArea = (2.0 * low - p0.b - p1.b) * 0.5 * w;
  s.area = (w + s.surfaceWidth) * 0.5 * s.crownCutHeight + s.crownCutArea;
  if constexpr (kPerimeter) {
    const double crown =
        w == 0.0 ? z - low : std::sqrt(dt * dt + w * w) * (1.0 - s.surfaceWidth / w);
    s.invertPerimeter = s.invertChord;
    s.perimeter = s.invertPerimeter + crown;
  }
}

template <bool kPerimeter>
void OpenStrip(Strip& s, const OutlinePoint& p0, const OutlinePoint& p1) {
  const double z = s.z;
  const double w = s.width;
  s.surfaceWidth = w;
  if constexpr (kPerimeter) {
    s.invertPerimeter = s.invertChord;
    s.perimeter = s.invertPerimeter;
  }
  s.area = (2.0 * z - p1.b - p0.b) * 0.5 * w;
}

void BottomCutStrip(Strip& s) {
  s.area = 0.0;
  s.perimeter = 0.0;
  s.invertPerimeter = 0.0;
  s.surfaceWidth = 0.0;
}

template <bool kPerimeter>
void WedgeStrip(Strip& s, const OutlinePoint& p0, const OutlinePoint& p1) {
  const double z = s.z;
  const double w = s.width;
  const double lowInvert = std::min(p0.b, p1.b);
  s.surfaceWidth = w * (z - lowInvert) / std::fabs(p1.b - p0.b);
  s.wedgeDepth = z - lowInvert;
  s.area = s.wedgeDepth * s.surfaceWidth * 0.5;
  if constexpr (kPerimeter) {
    s.perimeter = std::sqrt(s.wedgeDepth * s.wedgeDepth + s.surfaceWidth * s.surfaceWidth);
    s.invertPerimeter = s.perimeter;
  }
}

template <bool kPerimeter>
void CrownCutStrip(Strip& s, const OutlinePoint& p0, const OutlinePoint& p1) {
  const double z = s.z;
  const bool above0 = p0.t > z + kCrownTolerance;
  const bool above1 = p1.t > z + kCrownTolerance;
  if (above0 != above1) {
    CrownCrossingStrip<kPerimeter>(s, p0, p1);
    return;
  }
  const bool over0 = z > p0.b;
  const bool over1 = z > p1.b;
  if (over0 && over1)
    OpenStrip<kPerimeter>(s, p0, p1);
  else if (!over0 && !over1)
    BottomCutStrip(s);
  else
    WedgeStrip<kPerimeter>(s, p0, p1);
}

// Wetted height of the end wall at an outline point.
double WallAt(const OutlinePoint& p, double z) {
  if (p.t <= z + kCrownTolerance) return p.t - p.b;
  if (z > p.b) return z - p.b;
  return 0.0;
}

}  // namespace

double EQV7CulvertCalcs::GetLowestPointInvert() {
  return LowestInvert(*this, UsablePointCount(*this));
}

namespace {

// Per strip: width, crown drop, invert drop, invert chord, crown chord, full area.
constexpr std::size_t kStripValues = 6;

inline OutlinePoint StampPoint(const EQV7CulvertCalcs::PointOutlineStamp& stamp, int row) {
  const double* p = &stamp.points[3 * static_cast<std::size_t>(row - 1)];
  return {p[0], p[1], p[2]};
}

// The strips' parts that do not depend on the water surface, as the strips compute them.
void PrepareStrips(EQV7CulvertCalcs::PointOutlineStamp& stamp) {
  const int n = stamp.count;
  stamp.strips.assign(kStripValues * static_cast<std::size_t>(std::max(n + 1, 0)), 0.0);
  stamp.endsAt = n + 1;
  stamp.lowest = 0.0;
  for (int i = 1; i <= n; ++i) {
    const OutlinePoint p1 = StampPoint(stamp, i);
    if (i == 1 || p1.b < stamp.lowest) stamp.lowest = p1.b;
    if (i == 1) continue;
    const OutlinePoint p0 = StampPoint(stamp, i - 1);
    if (i >= 5 && stamp.endsAt > n && p1.x == p0.x && p1.t == p0.t && p1.b == p0.b)
      stamp.endsAt = i;
    double* v = &stamp.strips[kStripValues * static_cast<std::size_t>(i)];
    const double w = p1.x - p0.x;
    const double crownDrop = p1.t - p0.t;
    const double invertDrop = p1.b - p0.b;
    v[0] = w;
    v[1] = crownDrop;
    v[2] = invertDrop;
    v[3] = std::sqrt(invertDrop * invertDrop + w * w);
    v[4] = std::sqrt(crownDrop * crownDrop + w * w);
    v[5] = (p0.t + p1.t - p1.b - p0.b) * 0.5 * w;
  }
}

// The culvert's outline in rows 1 to n of its column, checked against the record the culvert
// keeps of it (trusted without a check while a run holds it). Its id is shared by equal
// outlines, so that the culverts a run copies or builds again from the same input meet in the
// section memo; an outline that differs in any bit gets another.
const EQV7CulvertCalcs::PointOutlineStamp& CheckedOutline(EQV7CulvertCalcs& c, int n) {
  EQV7CulvertCalcs::PointOutlineStamp& stamp = c.m_pointOutlineStamp;
  const std::size_t col = static_cast<std::size_t>(c.m_culvertIndex);
  // The sizes too: a culvert moved from keeps its count with no points.
  bool same = stamp.count == n && stamp.column == col &&
              stamp.points.size() == 3 * static_cast<std::size_t>(std::max(n, 0));
  if (same && c.m_outlineHold.depth > 0 && c.m_outlineHold.trusted) return stamp;
  c.m_outlineHold.trusted = c.m_outlineHold.depth > 0;
  for (int i = 1; same && i <= n; ++i) {
    const OutlinePoint p = PointOfRow(c, static_cast<std::size_t>(i), col);
    const double* kept = &stamp.points[3 * static_cast<std::size_t>(i - 1)];
    same = SameBits(p.x, kept[0]) && SameBits(p.t, kept[1]) && SameBits(p.b, kept[2]);
  }
  if (same) return stamp;

  stamp.count = n;
  stamp.column = col;
  stamp.points.clear();
  for (int i = 1; i <= n; ++i) {
    const OutlinePoint p = PointOfRow(c, static_cast<std::size_t>(i), col);
    stamp.points.insert(stamp.points.end(), {p.x, p.t, p.b});
  }
  PrepareStrips(stamp);
  thread_local BitsRegister known;
  stamp.id = known.IdOf(stamp.points);
  return stamp;
}

// The strips' sums at the water surface s.z over the first n points of the culvert's column:
// area and top width, and with kPerimeter the wetted and the invert perimeters. Where the
// outline's points start to repeat it ends there, for every later section too.
struct StripSums {
  double area = 0.0, wettedPerimeter = 0.0, topWidth = 0.0, invertPerimeter = 0.0;
};

template <bool kPerimeter>
StripSums SumStrips(EQV7CulvertCalcs& c, const EQV7CulvertCalcs::PointOutlineStamp& outline, int n,
                    Strip& s) {
  StripSums sums;
  const double z = s.z;
  OutlinePoint p1{0.0, 0.0, 0.0};
  if (n >= 2) p1 = StampPoint(outline, 1);
  for (int i = 2; i <= n; ++i) {
    c.m_stripIndex = i;
    if (i == outline.endsAt) {
      // The outline ends where its points start to repeat.
      c.m_workingPointCount = i;
      break;
    }
    const OutlinePoint p0 = p1;
    p1 = StampPoint(outline, i);
    const double* strip = &outline.strips[kStripValues * static_cast<std::size_t>(i)];
    s.width = strip[0];
    s.area = 0.0;
    s.perimeter = 0.0;
    s.invertPerimeter = 0.0;
    s.surfaceWidth = 0.0;
    s.crownDrop = strip[1];
    s.invertDrop = strip[2];
    s.invertChord = strip[3];
    if (p0.t <= z + kCrownTolerance && p1.t <= z + kCrownTolerance) {
      s.area = strip[5];
      if constexpr (kPerimeter) {
        s.invertPerimeter = strip[3];
        s.perimeter = strip[4] + s.invertPerimeter;
      }
      s.surfaceWidth = 0.0;
    } else {
      CrownCutStrip<kPerimeter>(s, p0, p1);
    }
    if constexpr (kPerimeter) {
      const bool first = i == 2;
      const bool last = i == n;
      if (first && !last) s.perimeter += WallAt(p0, z);
      if (last && !first) s.perimeter += WallAt(p1, z);
    }
    sums.area += s.area;
    sums.wettedPerimeter += s.perimeter;
    sums.topWidth += s.surfaceWidth;
    sums.invertPerimeter += s.invertPerimeter;
  }
  return sums;
}

// Area and top width of a point outline at a depth, as ComputePointGeometry finds them, without
// its perimeters and without leaving them in the culvert: what a critical-depth trial reads.
void PointAreaAndWidth(EQV7CulvertCalcs& c, double depth, double& area, double& topWidth) {
  const int n = UsablePointCount(c);
  const EQV7CulvertCalcs::PointOutlineStamp& outline = CheckedOutline(c, n);
  Strip s{outline.lowest + depth, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  const StripSums sums = SumStrips<false>(c, outline, n, s);
  area = sums.area;
  topWidth = sums.topWidth;
}

}  // namespace

void EQV7CulvertCalcs::ComputePointGeometry() {
  const int n = UsablePointCount(*this);
  // A point outline's section depends on the outline's bits and the depth alone, and the
  // marches, the tables and the searches of one analysis come back to the same depths over and
  // over. The strips' fields are the summing's scratch (nothing else reads them); they are kept
  // with the section all the same.
  using SectionMemo = BitsMemo<2, 21, 14>;
  thread_local SectionMemo sections;
  const PointOutlineStamp& outline = CheckedOutline(*this, n);
  const bool memo = n >= 2;
  const SectionMemo::Key key{memo ? outline.id : 0.0, m_depth};
  if (memo) {
    if (const auto* kept = sections.Find(key)) {
      const auto& v = *kept;
      m_datumElevation = v[0];
      m_waterSurfaceElevation = v[1];
      m_sectionWidth = v[2];
      m_stripArea = v[3];
      m_stripPerimeter = v[4];
      m_stripInvertPerimeter = v[5];
      m_stripSurfaceWidth = v[6];
      m_stripCrownDrop = v[7];
      m_stripInvertDrop = v[8];
      m_crownCutHeight = v[9];
      m_crownCutArea = v[10];
      m_wedgeDepth = v[11];
      m_area = v[12];
      m_wettedPerimeter = v[13];
      m_accumulatedTopWidth = v[14];
      m_accumulatedInvertPerimeter = v[15];
      m_hydraulicRadius = v[16];
      m_bottomShare = v[17];
      m_topWidth = v[18];
      m_stripIndex = static_cast<int>(v[19]);
      m_workingPointCount = static_cast<int>(v[20]);
      return;
    }
  }
  m_datumElevation = outline.lowest;
  m_waterSurfaceElevation = m_datumElevation + m_depth;
  Strip s{m_waterSurfaceElevation, m_sectionWidth,      m_stripArea,      m_stripPerimeter,
          m_stripInvertPerimeter,  m_stripSurfaceWidth, m_stripCrownDrop, m_stripInvertDrop,
          m_crownCutHeight,        m_crownCutArea,      m_wedgeDepth};
  const StripSums sums = SumStrips<true>(*this, outline, n, s);
  m_sectionWidth = s.width;
  m_stripArea = s.area;
  m_stripPerimeter = s.perimeter;
  m_stripInvertPerimeter = s.invertPerimeter;
  m_stripSurfaceWidth = s.surfaceWidth;
  m_stripCrownDrop = s.crownDrop;
  m_stripInvertDrop = s.invertDrop;
  m_crownCutHeight = s.crownCutHeight;
  m_crownCutArea = s.crownCutArea;
  m_wedgeDepth = s.wedgeDepth;
  m_area = sums.area;
  m_wettedPerimeter = sums.wettedPerimeter;
  m_accumulatedTopWidth = sums.topWidth;
  m_accumulatedInvertPerimeter = sums.invertPerimeter;

  const double perimeter = m_wettedPerimeter;
  m_hydraulicRadius = perimeter > 0.0 ? m_area / perimeter : 0.0;
  m_bottomShare = perimeter > 0.0 ? m_accumulatedInvertPerimeter / perimeter : 0.0;
  m_topWidth = m_accumulatedTopWidth;
  if (memo)
    sections.Keep(key, {m_datumElevation,
                        m_waterSurfaceElevation,
                        m_sectionWidth,
                        m_stripArea,
                        m_stripPerimeter,
                        m_stripInvertPerimeter,
                        m_stripSurfaceWidth,
                        m_stripCrownDrop,
                        m_stripInvertDrop,
                        m_crownCutHeight,
                        m_crownCutArea,
                        m_wedgeDepth,
                        m_area,
                        m_wettedPerimeter,
                        m_accumulatedTopWidth,
                        m_accumulatedInvertPerimeter,
                        m_hydraulicRadius,
                        m_bottomShare,
                        m_topWidth,
                        static_cast<double>(m_stripIndex),
                        static_cast<double>(m_workingPointCount)});
}

// ---------------------------------------------------------------------------
// Critical and normal depth, Manning's n

double EQV7CulvertCalcs::ComputeCriticalDepth(double discharge) {
  const HeldOutline held(this);
  if (discharge <= 0.0) return 0.0;
  m_barrelFlow = discharge;
  if (!AllFinite({discharge})) return discharge;
  const double q = discharge;
  const double d = m_rise;
  if (m_shapeCode == 2 || m_shapeCode == 11) {
    const double yc = kBoxCriticalFactor * std::pow(q / m_span, 2.0 / 3.0);
    return std::min(d, yc);
  }

  // For a circle the search depends on the rise and the flow alone; it leaves the section
  // of its last depth behind, and that is kept with the answer.
  using CriticalMemo = BitsMemo<2, 5, 12>;
  thread_local CriticalMemo circles;
  const CriticalMemo::Key key{d, q};
  if (m_shapeCode == 1) {
    if (const auto* kept = circles.Find(key)) {
      m_depth = (*kept)[1];
      m_area = (*kept)[2];
      m_hydraulicRadius = (*kept)[3];
      m_topWidth = (*kept)[4];
      return (*kept)[0];
    }
  }
  auto keep = [&](double depth) {
    if (m_shapeCode == 1)
      circles.Keep(key, {depth, m_depth, m_area, m_hydraulicRadius, m_topWidth});
    return depth;
  };

  auto criticalFlowOf = [](double area, double topWidth) {
    double a = area;
    if (!(a > 0.0)) a = 0.0;
    if (topWidth <= 0.0) return 0.0;
    return std::sqrt(kGravity * a * a * a / topWidth);
  };
  auto criticalFlow = [&]() { return criticalFlowOf(m_area, m_topWidth); };
  // A point outline's trials read its area and top width alone, found without the perimeters
  // (most of a section's work); the section the search leaves behind is found in full at the
  // depth it ends on. The search and its answer are the same bits either way.
  const bool outline = !(m_shapeCode == 1 || m_shapeCode == 3 || m_shapeCode == 4);
  // So is an outline's search a function of its points, the rise and the flow; kept are the
  // answer and the depth whose section it leaves behind, which the section memo gives again.
  using OutlineCriticalMemo = BitsMemo<3, 3, 12>;
  thread_local OutlineCriticalMemo outlines;
  const int points = outline ? UsablePointCount(*this) : 0;
  const bool keptOutline = points >= 2;  // below two points a section is not kept either
  const OutlineCriticalMemo::Key outlineKey{keptOutline ? CheckedOutline(*this, points).id : 0.0, d,
                                            q};
  if (keptOutline) {
    if (const auto* kept = outlines.Find(outlineKey)) {
      ComputeGeometryAtDepth((*kept)[1]);
      if ((*kept)[2] != 0.0 && !(m_area > 0.0)) m_area = 0.0;
      return (*kept)[0];
    }
  }
  double trialDepth = -1.0;  // the last depth a trial left without its section
  // The answer, and for an outline the depth and flooring of the section it leaves.
  auto finish = [&](double depth, double leftDepth, bool floorArea) {
    if (keptOutline) outlines.Keep(outlineKey, {depth, leftDepth, floorArea ? 1.0 : 0.0});
    return keep(depth);
  };
  auto trialFlow = [&](double y, bool floorArea) {
    if (!outline) {
      ComputeGeometryAtDepth(y);
      if (floorArea && !(m_area > 0.0)) m_area = 0.0;
      return criticalFlow();
    }
    double area = 0.0, topWidth = 0.0;
    PointAreaAndWidth(*this, y, area, topWidth);
    trialDepth = y;
    return criticalFlowOf(area, topWidth);
  };
  // The section of the search's last trial, as the trial would have left it.
  auto leaveLastTrial = [&](bool floorArea) {
    if (trialDepth < 0.0) return;
    ComputeGeometryAtDepth(trialDepth);
    if (floorArea && !(m_area > 0.0)) m_area = 0.0;
  };
  double yOld = d / 2.0;
  ComputeGeometryAtDepth(yOld);
  double qcPrevious = criticalFlow();
  double g = (q + qcPrevious) / 2.0;
  double yNew = yOld;
  bool converged = false;
  // The evaluation at half the rise counts as the first.
  for (int evaluation = 2; evaluation <= kMaxCriticalEvaluations; ++evaluation) {
    yNew = yOld * q / g;
    if (yNew >= d) {
      leaveLastTrial(true);
      return trialDepth < 0.0 ? finish(d, yOld, false) : finish(d, trialDepth, true);
    }
    const double qc = trialFlow(yNew, true);
    if (std::fabs(qc - qcPrevious) < 1e-4 || std::fabs(yNew - yOld) < 1e-4) {
      // Both stops are absolute: at a few thousandths of a foot two iterates agree to 0.0001
      // ft or cfs far below the depth that carries the flow. A stop holds where the depth
      // carries the flow within one per cent (a real stop leaves far less wherever the depth
      // exceeds a twentieth of a foot); any other goes on to the halving.
      converged = std::fabs(qc - q) <= 0.01 * q;
      break;
    }
    g = (2.0 * q + qc) / 3.0;
    yOld = yNew;
    qcPrevious = qc;
  }
  if (converged) {
    leaveLastTrial(true);
    return trialDepth < 0.0 ? finish(yNew, yOld, false) : finish(yNew, trialDepth, true);
  }

  // The step above contracts only while the critical flow grows less than six times as fast
  // as the depth (d ln Qc / d ln y < 6); near the crown of a closing section it grows faster
  // and the steps wander without end. The critical flow rises with depth, so halving the
  // interval finds the depth wherever it lies; a depth the rise cannot carry stays the rise.
  double low = 0.0, high = d;
  for (int halving = 0; halving < kCriticalHalvings; ++halving) {
    const double mid = 0.5 * (low + high);
    (trialFlow(mid, false) < q ? low : high) = mid;
  }
  yNew = high < d ? 0.5 * (low + high) : d;
  ComputeGeometryAtDepth(yNew);
  return finish(yNew, yNew, false);
}

namespace {

// Manning's conveyance A R^(2/3) / n of the section at depth y, with the n the normal-flow
// table takes (the composite n of an outline-point barrel, the barrel's n otherwise); 0 where
// the section carries nothing.
double TableConveyance(EQV7CulvertCalcs& c, double y) {
  c.ComputeGeometryAtDepth(y);
  const double n = c.m_shapeCode >= 5 ? c.GetCompositeManningsN() : c.m_manningsN;
  if (!(c.m_area > 0.0) || !(c.m_hydraulicRadius > 0.0) || !(n > 0.0)) return 0.0;
  return c.m_area * std::pow(c.m_hydraulicRadius, 2.0 / 3.0) / n;
}

}  // namespace

double EQV7CulvertCalcs::ShallowNormalDepth(double q, double firstDepth, double firstFlow) {
  // Below the table's first row the discharge grows as y^(5/3) or faster, which no straight
  // line from the origin follows; Manning is solved in the section itself, scaled to the
  // first row so that the two meet there (the slope and constant are the table's).
  const double kFirst = TableConveyance(*this, firstDepth);
  if (!(kFirst > 0.0) || !(firstFlow > 0.0)) return firstDepth * q / firstFlow;
  const double target = q / firstFlow * kFirst;
  double low = 0.0, high = firstDepth;
  for (int k = 0; k < kShallowDepthHalvings; ++k) {
    const double mid = 0.5 * (low + high);
    (TableConveyance(*this, mid) < target ? low : high) = mid;
  }
  return 0.5 * (low + high);
}

double EQV7CulvertCalcs::CrownNormalDepth(double q, std::size_t rows, std::size_t reaching) {
  // A closed section carries most not when full but a little below its crown, where the
  // closing roof adds perimeter faster than area (a circle 1.076 times its full flow at 0.938
  // of its diameter; a box, whose roof is wetted only when full, just below the crown).
  // Below that peak the flow rises with depth; above it two free-surface depths carry a flow,
  // and the normal depth is the lower one, on the rising limb that uniform flow reaches. The
  // table's rows are too coarse there (the flow changes a few parts in a thousand over a row),
  // so Manning is solved in the section, scaled to the table's largest row. A flow above the
  // peak has no free-surface normal depth at the barrel's slope: the barrel flows full, and
  // the rise is returned.
  const std::size_t c = static_cast<std::size_t>(m_culvertIndex);
  const double d = m_rise;
  std::size_t m = 1;
  for (std::size_t k = 2; k + 1 < rows; ++k)
    if (Cell(m_normalFlowTable, k, c) > Cell(m_normalFlowTable, m, c)) m = k;
  // The crown's peak lies above the section's widest point, and the flow rises through every
  // row below it. A table whose flows peak lower, or fall and rise again, peaks where the
  // composite n jumps (a bed n far below the walls', as the bed-roughness search tries, drops
  // the n where the wetted outline leaves the invert): such rows have no crown limb to read,
  // and the full barrel's read stands.
  if (Cell(m_depthTable, m, c) < 0.5 * d) return d;
  for (std::size_t k = 1; k <= m; ++k)
    if (!(Cell(m_normalFlowTable, k, c) >= Cell(m_normalFlowTable, k - 1, c))) return d;
  const double rowFlow = Cell(m_normalFlowTable, m, c);
  const double kRow = TableConveyance(*this, Cell(m_depthTable, m, c));
  if (!(kRow > 0.0) || !(rowFlow > 0.0) || !(d > 0.0)) return d;
  const double target = q / rowFlow * kRow;
  // The peak lies within a row of the largest row; a golden-section search finds it there
  // without evaluating the full section at the rise itself.
  const double ratio = 0.5 * (std::sqrt(5.0) - 1.0);
  double a = Cell(m_depthTable, m - 1, c);
  double b = m + 2 < rows ? Cell(m_depthTable, m + 1, c) : d;
  double x1 = b - ratio * (b - a), x2 = a + ratio * (b - a);
  double k1 = TableConveyance(*this, x1), k2 = TableConveyance(*this, x2);
  for (int k = 0; k < kCrownPeakSteps; ++k) {
    if (k1 < k2) {
      a = x1;
      x1 = x2;
      k1 = k2;
      x2 = a + ratio * (b - a);
      k2 = TableConveyance(*this, x2);
    } else {
      b = x2;
      x2 = x1;
      k2 = k1;
      x1 = b - ratio * (b - a);
      k1 = TableConveyance(*this, x1);
    }
  }
  if (!(target <= std::max(k1, k2))) return d;
  // From the row before the first that carries q (else the row before the largest) up to the
  // peak the conveyance rises through the target once.
  const std::size_t below = reaching <= m ? reaching - 1 : m - 1;
  double low = Cell(m_depthTable, below, c), high = k1 < k2 ? x2 : x1;
  for (int k = 0; k < kCriticalHalvings; ++k) {
    const double mid = 0.5 * (low + high);
    (TableConveyance(*this, mid) < target ? low : high) = mid;
  }
  return 0.5 * (low + high);
}

std::size_t EQV7CulvertCalcs::FirstNormalFlowRowReaching(double q, std::size_t rows) {
  if (std::isnan(q)) return rows;
  const std::size_t c = static_cast<std::size_t>(m_culvertIndex);
  if (m_normalFlowMaxima.size() != rows || m_normalFlowMaximaColumn != c) {
    m_normalFlowMaxima.resize(rows);
    m_normalFlowMaximaColumn = c;
    // A not-a-number row reaches no flow: it never raises the maxima.
    double highest = -std::numeric_limits<double>::infinity();
    for (std::size_t k = 0; k < rows; ++k) {
      const double qk = Cell(m_normalFlowTable, k, c);
      if (qk > highest) highest = qk;
      m_normalFlowMaxima[k] = highest;
    }
  }
  // The first row whose running maximum reaches q is the first row that does.
  return static_cast<std::size_t>(
      std::lower_bound(m_normalFlowMaxima.begin(), m_normalFlowMaxima.end(), q) -
      m_normalFlowMaxima.begin());
}

double EQV7CulvertCalcs::ComputeNormalDepth() {
  const HeldOutline held(this);
  if (std::isnan(m_depth)) std::fputs("Target depth is not a number\n", stdout);
  ComputeTableGeometry();

  const double q = m_barrelFlow;
  if (q <= 0.0) {
    m_normalDepth = 0.0;
    return 0.0;
  }
  const std::size_t c = static_cast<std::size_t>(m_culvertIndex);
  const std::size_t rows = std::min(m_normalFlowTable.size(), m_depthTable.size());
  double yn = m_rise;
  // Not-a-number rows (adverse barrels) compare false and fall through to the rise. The
  // last row stands for the full barrel, a step above the row before it: a flow at or above
  // it is solved in the section, which carries more below its crown.
  // A bed n of 0 or below (what the bed-roughness search leaves when it gives up) makes the
  // composite n vanish where the water spreads over the bed: those rows are no rating, and
  // the full barrel's read stands.
  const bool atLastRow = rows > 0 && q >= Cell(m_normalFlowTable, rows - 1, c);
  const bool rated = m_manningsN > 0.0 && (m_shapeCode < 5 || GetBedManningsN() > 0.0);
  std::size_t i = rows > 0 && !atLastRow ? FirstNormalFlowRowReaching(q, rows) : rows;
  if (atLastRow && rated && rows > 2)
    yn = CrownNormalDepth(q, rows, FirstNormalFlowRowReaching(q, rows));
  if (i == 0 && rows > 0) {
    yn = Cell(m_depthTable, 0, c);
  } else if (i < rows) {
    const double qi = Cell(m_normalFlowTable, i, c);
    const double qp = Cell(m_normalFlowTable, i - 1, c);
    const double dp = Cell(m_depthTable, i - 1, c);
    const double di = Cell(m_depthTable, i, c);
    // No rising interval (also after a not-a-number row): one foot up, at
    // most the rise.
    if (!(qi - qp > 0.0))
      yn = std::min(dp + 1.0, m_rise);
    else if (i == 1)
      yn = ShallowNormalDepth(q, di, qi);
    else
      yn = dp + (di - dp) * (q - qp) / (qi - qp);
  }
  m_normalDepth = yn;
  ComputeGeometryAtNormalDepth();
  return yn;
}

double EQV7CulvertCalcs::GetBedManningsN() const {
  if (m_bottomManningsN > 0.0 || m_keepGivenBedN) return m_bottomManningsN;
  // A bottom n of 0 would make the composite n vanish as the water spreads over the bed,
  // so that the shallow rows of the normal-flow table carry more than the full barrel.
  // While an embedded barrel runs as an outline its embedment is kept aside.
  const bool embedded = IsEmbedded() || m_originalEmbedmentDepth > 0.0;
  return embedded ? kEmbeddedBedN : m_manningsN;
}

double EQV7CulvertCalcs::GetCompositeManningsN() const {
  CompositeRoughness& k = m_compositeRoughness;
  const double bedN = GetBedManningsN();
  const bool sameN = k.valid && SameBits(k.bottomN, bedN) && SameBits(k.barrelN, m_manningsN);
  if (sameN && SameBits(k.share, m_bottomShare)) return k.n;
  if (!sameN) {
    k.bottomN = bedN;
    k.barrelN = m_manningsN;
    k.bottomPower = std::pow(bedN, 1.5);
    k.barrelPower = std::pow(m_manningsN, 1.5);
  }
  const double s = m_bottomShare;
  k.share = s;
  // Equal-velocity composite n of Horton (1933) and Einstein (1934), by wetted-perimeter share.
  k.n = std::pow(s * k.bottomPower + (1.0 - s) * k.barrelPower, 2.0 / 3.0);
  k.valid = true;
  return k.n;
}
