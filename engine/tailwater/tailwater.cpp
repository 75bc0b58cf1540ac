/*
 * Finds the water surface, velocity, Froude number and bed shear below a crossing for one flow.
 * ComputeTailwater reads a constant elevation or a rating curve directly and sends channel types
 * through SolveChannel, which reuses or fills an entry in a table kept per thread. Normal depth
 * comes from a closed formula for a triangle, from FindDepthForFlow for a rectangle or trapezoid,
 * and from a narrowing search over water levels for an irregular section. Critical depth is added
 * to the entry afterwards and for stored runs only, because the irregular critical search starts
 * from the normal water surface.
 */
#include "engine/tailwater/tailwater.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "channel/channel_section.h"
#include "engine/records/qv7_output.h"
#include "foundation/numbers/finite_guard.h"
#include "foundation/numbers/physical_constants.h"
#include "foundation/numbers/same_bits.h"

namespace {

constexpr int kSearchLevels = 20;  // water surfaces per irregular search pass

// A wetted piece of an irregular section's boundary.
struct Piece {
  double length;
  // Water area above this piece; zero for the vertical walls that close a section at its end
  // points.
  double area;
  double n;
};

struct SectionProps {
  double area = 0.0;
  double topWidth = 0.0;
  double perimeter = 0.0;
  // Stays 0 when the section is dry or its pieces convey nothing; FindIrregularNormalElevation
  // treats a value that small as failure.
  double compositeN = 0.0;
};

// True when the sum over the pieces of (|a|/p)^(5/3) p/n is not zero. With every n, area and
// length a finite number and every n positive, no term is negative or NaN, so the first
// positive term decides and the rest need no power; otherwise the sum is formed as it stands.
bool PieceConveyanceNonZero(const std::vector<Piece>& pieces) {
  bool signsKnown = true;
  for (const Piece& p : pieces)
    if (!(p.n > 0.0) || !std::isfinite(p.n) || !std::isfinite(p.area) || !std::isfinite(p.length))
      signsKnown = false;
  if (signsKnown) {
    for (const Piece& p : pieces)
      if (std::pow(std::fabs(p.area) / p.length, 5.0 / 3.0) * p.length / p.n > 0.0) return true;
    return false;
  }
  // Reached when some value is not finite or some n is not positive. Terms may then cancel, so all
  // of them are added; a NaN sum differs from zero and gives true.
  double pieceSum = 0.0;
  for (const Piece& p : pieces)
    pieceSum += std::pow(std::fabs(p.area) / p.length, 5.0 / 3.0) * p.length / p.n;
  return pieceSum != 0.0;
}

SectionProps IrregularSection(const std::vector<double>& x, const std::vector<double>& z,
                              const std::vector<double>& nPoint, double w) {
  SectionProps s;
  const std::size_t count = std::min({x.size(), z.size(), nPoint.size()});
  // Without two points there is no segment to measure, so all properties stay 0.
  if (count < 2) return s;

  // The searches call this hundreds of times per flow: the piece lists keep their storage.
  // Subsections (consecutive pieces of equal roughness merged) grow with the pieces.
  thread_local std::vector<Piece> pieces;
  thread_local std::vector<Piece> subsections;
  pieces.clear();
  subsections.clear();
  // Every piece counts in the totals, but slivers up to 1e-6 long stay out of the lists because
  // the conveyance sums divide by length. Merging looks at the last subsection only: roughness
  // 0.03, 0.03, 0.05, 0.03 gives three subsections, not two.
  auto addPiece = [&](double length, double area, double n) {
    s.area += area;
    s.perimeter += length;
    if (length > 1e-6) {
      pieces.push_back({length, area, n});
      if (!subsections.empty() && subsections.back().n == n) {
        subsections.back().length += length;
        subsections.back().area += area;
      } else {
        subsections.push_back({length, area, n});
      }
    }
  };
  std::size_t k = 1;
  while (k < count) {
    // A point exactly at the water surface counts as dry. A wet run that ends before the last
    // point ends at a point at or above w, so z[k - 1] < w can hold here for the first point only.
    if (!(z[k - 1] < w || z[k] < w)) {
      ++k;
      continue;
    }
    // Entering the water. A surface above the first point (reached only by the
    // critical search's bracket extension) is closed by a wetted wall there.
    double e;
    if (z[k - 1] < w) {
      // k is not advanced in this branch: the first segment still has to be measured by the inner
      // loop.
      e = x[k - 1];
      addPiece(w - z[k - 1], 0.0, nPoint[0]);
    } else {
      // Shoreline by linear interpolation; w lies above z[k] and not above z[k - 1], so the
      // divisor is positive. From (0, 5) to (10, 0) with w = 2 it is 10 - 10 * 2 / 5 = 6, which
      // leaves a triangle 4 wide and 2 deep with area 4.
      e = x[k] - (x[k] - x[k - 1]) * (w - z[k]) / (z[k - 1] - z[k]);
      addPiece(std::sqrt((x[k] - e) * (x[k] - e) + (w - z[k]) * (w - z[k])),
               (x[k] - e) * std::fabs(w - z[k]) / 2.0, nPoint[k - 1]);
      ++k;
    }
    // Fully wet segments, then the one that leaves the water.
    double h = x[count - 1];
    bool closed = false;
    while (k < count) {
      const double dx = x[k] - x[k - 1];
      const double dl = std::fabs(w - z[k - 1]);
      if (z[k] < w) {
        const double dr = std::fabs(w - z[k]);
        // Mean depth times width for the area, sloping bed for the length. Depths of 2 and 4 over
        // a width of 10 give an area of 30 and a length of sqrt(4 + 100), about 10.2.
        addPiece(std::sqrt((dl - dr) * (dl - dr) + dx * dx), (dr + dl) / 2.0 * dx, nPoint[k - 1]);
        ++k;
        continue;
      }
      if (z[k] == w)
        h = x[k];
      else if (z[k - 1] == w)
        h = x[k - 1];
      else
        h = x[k - 1] + (w - z[k - 1]) * dx / (z[k] - z[k - 1]);
      const double hx = h - x[k - 1];
      addPiece(std::sqrt((w - z[k - 1]) * (w - z[k - 1]) + hx * hx), dl / 2.0 * hx, nPoint[k - 1]);
      ++k;
      closed = true;
      break;
    }
    // Still wet at the last point: a wetted wall there, with that point's n.
    if (!closed) {
      h = x[count - 1];
      addPiece(w - z[count - 1], 0.0, nPoint[count - 1]);
    }
    // Each wet run adds its own width, so dry ground between two pools is not counted as water
    // surface.
    s.topWidth += std::fabs(h - e);
  }

  if (s.perimeter != 0.0 && PieceConveyanceNonZero(pieces)) {
    // The sums come from the subsections, so area, perimeter and conveyance leave out the same
    // slivers. With a single subsection the formula returns that subsection's own n. A wall merged
    // into its neighbour adds perimeter without area and so lowers the neighbour's conveyance.
    double a = 0.0;
    double perimeter = 0.0;
    double conveyance = 0.0;
    for (const Piece& p : subsections) {
      a += p.area;
      perimeter += p.length;
      conveyance += std::pow(p.area / p.length, 5.0 / 3.0) * p.length / p.n;
    }
    // Composite n after Lotter (1933): the section conveys the sum of its pieces' flows.
    s.compositeN = std::pow(a / perimeter, 5.0 / 3.0) * perimeter / conveyance;
  }
  s.area = std::fabs(s.area);
  return s;
}

// Elevations Ej = low + j*step, j = 0..19.
std::vector<double> SearchLevels(double low, double step) {
  // Twenty levels enclose nineteen steps, which is why the callers divide their range by 19: the
  // last level then falls on the top of the range.
  std::vector<double> levels(kSearchLevels);
  for (int j = 0; j < kSearchLevels; ++j) levels[j] = low + j * step;
  return levels;
}

// Manning's equation (Manning, 1891); k is 1.486 in U.S. customary units.
double ManningFlow(double k, double n, double a, double p, double slope) {
  return (k / n) * a * std::pow(a / p, 2.0 / 3.0) * std::sqrt(slope);
}

// The flow at which the Froude number is 1, from q^2 = g a^3 / t. A section without a water
// surface gives 0 rather than a division by zero.
double CriticalFlow(double a, double t) {
  if (t <= 0.0) return 0.0;
  const double ap = std::max(a, 0.0);
  return std::sqrt(ap * ap * ap / t * kGravity);
}

// Per-flow entry i exists in every vector the tailwater writes.
void EnsureFlowEntry(EQV7Output& out, int i) {
  // Vectors only grow, so results of other flows stay. New critical elevations start as undefined
  // because 0 could be taken for a real elevation.
  const std::size_t need = static_cast<std::size_t>(i) + 1;
  for (std::vector<double>* v :
       {&out.m_TWELEV, &out.m_TWDEPTH, &out.m_VEL, &out.m_TWFROUDE, &out.m_TWSHEAR})
    if (v->size() < need) v->resize(need, 0.0);
  if (out.m_TWCRITELEV.size() < need) out.m_TWCRITELEV.resize(need, kUndefinedValue);
}

// Critical water surface of an irregular channel, starting from the normal one.
double IrregularCriticalSurface(const std::vector<double>& x, const std::vector<double>& z,
                                const std::vector<double>& n, double q, double eMin, double eEnd,
                                double normalSurface) {
  // Each pass compares q with the critical flow at 20 levels and narrows the range to the one
  // interval that holds q. The normal surface is returned if no interval is ever found or an input
  // is not finite.
  double low = eMin;
  double high = eEnd;
  const double range = eEnd - eMin;
  double wc = normalSurface;
  if (!AllFinite({q, eMin, eEnd})) return wc;
  for (int pass = 0; pass < kMaxTailwaterPasses; ++pass) {
    const double step = (high - low) / 19.0;
    const std::vector<double> levels = SearchLevels(low, step);
    std::vector<double> qc(kSearchLevels);
    for (int j = 0; j < kSearchLevels; ++j) {
      const SectionProps p = IrregularSection(x, z, n, levels[j]);
      qc[j] = p.topWidth == 0.0 ? 0.0 : std::sqrt(p.area * p.area * p.area / p.topWidth * kGravity);
    }
    bool found = false;
    for (int j = 0; j + 1 < kSearchLevels; ++j) {
      if (qc[j] <= q && q < qc[j + 1]) {
        // Linear interpolation inside the interval: critical flows of 40 and 60 at levels 2.0 and
        // 2.1 put q = 50 at 2.05. The strict upper test above keeps the divisor from being zero.
        wc = levels[j] + (q - qc[j]) / (qc[j + 1] - qc[j]) * (levels[j + 1] - levels[j]);
        low = levels[j];
        high = levels[j + 1];
        found = true;
        break;
      }
    }
    // Critical flow may need more depth than the banks offer. The range then moves up to start at
    // the old top and becomes ten times as wide; IrregularSection closes the section above its end
    // points with walls.
    if (!found && q > qc[kSearchLevels - 1]) {
      const double width = high - low;
      low = levels[kSearchLevels - 1];
      high = low + 10.0 * width;
    }
    const SectionProps at = IrregularSection(x, z, n, wc);
    const double qcw = CriticalFlow(at.area, at.topWidth);
    // Ends when the flow agrees to one part in a million or the step is that small against the
    // first range. Without an extension the step shrinks 19 times per pass, and 1/19^5 is about
    // 4e-7, so a fifth pass would meet the second test.
    if (std::fabs((q - qcw) / q) <= 1e-6 || std::fabs(step / range) <= 1e-6) break;
  }
  return wc;
}

struct ChannelPoints {
  std::vector<double> x, z, n;
};

// The points in use of an irregular channel's section.
ChannelPoints PointsOf(const ChannelCrossSection& s) {
  ChannelPoints p;
  // The shortest of the four counts wins, so no array is read past its end; a negative point count
  // becomes 0.
  const std::size_t count =
      std::min({static_cast<std::size_t>(std::max(s.m_numPoints, 0)), s.m_stations.size(),
                s.m_elevations.size(), s.m_manningsN.size()});
  p.x.assign(s.m_stations.begin(), s.m_stations.begin() + count);
  p.z.assign(s.m_elevations.begin(), s.m_elevations.begin() + count);
  p.n.assign(s.m_manningsN.begin(), s.m_manningsN.begin() + count);
  return p;
}

// The normal and critical flow of a computed channel (rectangle, trapezoid, triangle or
// irregular section) for st.m_discharge: what ComputeTailwater stores, before the elevations.
struct ChannelSolution {
  bool skipped = false;  // the channel carries nothing: the values set before stand
  bool failed = false;
  bool criticalDone = false;  // yc was looked for (critical tells whether it was found)
  bool critical = false;
  double y = 0.0, v = 0.0, froude = 0.0, shear = 0.0, yc = kUndefinedValue;
  double wse = 0.0;  // normal water surface of an irregular section
};

void AddCriticalDepth(ChannelSolution& r, int type, const TailwaterWorkState& st,
                      const ChannelPoints& pts, double eMin, double eEnd) {
  // Set before the type is looked at, so an entry for which no critical depth can be found is not
  // tried again on later calls.
  r.criticalDone = true;
  const double q = st.m_discharge;
  const double b = st.m_bottomWidth;
  const double n = st.m_manningsN;
  const double s = st.m_slope;
  if (type == kTailwaterRectangular) {
    // Critical depth from the flow per unit width: with q = 100, b = 10 and g = 32.2 it is the
    // cube root of 100 / 32.2, about 1.46.
    r.yc = std::pow((q / b) * (q / b) / kGravity, 1.0 / 3.0);
    r.critical = true;
  } else if (type == kTailwaterTrapezoidal) {
    const double zl = st.m_leftSideSlope;
    const double zr = st.m_rightSideSlope;
    auto criticalFlow = [&](double d) {
      const double ad = b * d + zr * d * d / 2.0 + zl * d * d / 2.0;
      return std::sqrt(ad * ad * ad * kGravity / ((zl + zr) * d + b));
    };
    // A starting value only; the loop below moves it until the critical flow is within 0.1 % of q
    // or the passes run out.
    double yc = n * q / std::pow(kManningK * b * std::sqrt(s), 0.6);
    double qc = criticalFlow(yc);
    for (int pass = 0; pass < kMaxTailwaterPasses && std::fabs(q - qc) > 0.001 * q; ++pass) {
      // Averages the depth with the depth scaled by q / qc, which damps the step. For q = 100, qc
      // = 80 and yc = 2 the next depth is (2 + 2.5) / 2 = 2.25.
      yc = (yc + q * yc / qc) / 2.0;
      qc = criticalFlow(yc);
    }
    r.yc = yc;
    r.critical = true;
  } else if (type == kTailwaterTriangular) {
    const double z = st.m_leftSideSlope;
    // Follows from q^2 = g a^3 / t with a = z y^2 and t = 2 z y, which leaves y^5 = 2 q^2 / (g
    // z^2).
    r.yc = std::pow(2.0 * q * q / (kGravity * z * z), 0.2);
    r.critical = true;
  } else if (type == kTailwaterIrregular && !pts.x.empty() && !r.failed) {
    // Needs the normal surface in r.wse, hence the test for a failed solution above. The search
    // returns an elevation, and taking off eMin makes it a depth over the lowest point.
    r.yc = IrregularCriticalSurface(pts.x, pts.z, pts.n, q, eMin, eEnd, r.wse) - eMin;
    r.critical = true;
  }
}

ChannelSolution SolveNormalFlow(int type, TailwaterWorkState st, const ChannelPoints& pts,
                                double eMin, double eEnd) {
  // st is a copy on purpose of the signature: the irregular search writes area, top width and
  // perimeter into it, and the caller's state stays as it was.
  ChannelSolution r;
  const double q = st.m_discharge;
  const double b = st.m_bottomWidth;
  const double z = st.m_leftSideSlope;
  const double n = st.m_manningsN;
  const double s = st.m_slope;
  if (type == kTailwaterRectangular) {
    // A width this small would end up as a divisor. Skipped tells ComputeTailwater to leave the
    // values it has already set.
    if (b < 1e-13) {
      r.skipped = true;
      return r;
    }
    const double y = FindDepthForFlow(
        [&st](double d, double& f, double& df) { RectangularChannelFlow(st, d, f, df); }, 0.01,
        500000.0, 0.0001, q);
    const double a = b * y;
    r.y = y;
    r.v = q / a;
    // Velocity over the square root of g times the mean depth, area over top width; the other
    // shapes use the same form with their own top width.
    r.froude = r.v / std::sqrt(kGravity * a / b);
    r.shear = kWaterUnitWeight * y * s;
  } else if (type == kTailwaterTrapezoidal) {
    if (b < 1e-13 || z < 1e-13) {
      r.skipped = true;
      return r;
    }
    const double y = FindDepthForFlow(
        [&st](double d, double& f, double& df) { TrapezoidalChannelFlow(st, d, f, df); }, 0.01,
        500000.0, 0.0001, q);
    const double zl = st.m_leftSideSlope;
    const double zr = st.m_rightSideSlope;
    const double a = y * y * (zl + zr) / 2.0 + b * y;
    r.y = y;
    r.v = q / a;
    const double t = (zl + zr) * y + b;
    r.froude = r.v / std::sqrt(kGravity * a / t);
    r.shear = kWaterUnitWeight * y * s;
  } else if (type == kTailwaterTriangular) {
    if (z < 1e-13) {
      r.skipped = true;
      return r;
    }
    // Manning's equation (Manning, 1891) solved for the normal depth of a triangle.
    const double y = std::pow(2.0 * q * n / (kManningK * 2.0 * z * std::sqrt(s)), 0.375) *
                     std::pow(2.0 * z / (4.0 * std::sqrt(1.0 + z * z)), -0.25);
    // The depth above uses this area and the hydraulic radius y z / (2 sqrt(1 + z^2)). Manning's
    // equation then contains y^(8/3), which gives the exponent 3/8 on the flow term and -1/4 on
    // the radius factor.
    const double a = z * y * y;
    r.y = y;
    r.v = q / a;
    const double t = 2.0 * z * y;
    r.froude = r.v / std::sqrt(kGravity * a / t);
    r.shear = kWaterUnitWeight * y * s;
  } else if (type == kTailwaterIrregular && !pts.x.empty()) {
    double wse = 0.0;
    r.failed = !FindIrregularNormalElevation(st, pts.x, pts.z, pts.n, eMin, eEnd, wse);
    if (!r.failed) {
      r.wse = wse;
      r.y = wse - eMin;
      // Area and top width were left in st by the successful search, at the water surface it
      // returned.
      r.v = q / st.m_area;
      r.froude = r.v / std::sqrt(st.m_area * kGravity / st.m_topWidth);
      r.shear = r.y * kWaterUnitWeight * s;
    }
  } else if (type == kTailwaterIrregular) {
    r.failed = true;  // no points: nothing can carry the flow
  }
  return r;
}

// A solved channel and everything its solution depends on, bit for bit: a changed channel or
// flow never finds an old entry. The crossing's balance asks for the same few flows of one
// channel again and again; the table holds the last of them.
struct SolvedChannel {
  int type = 0;
  double discharge = 0.0, bottomWidth = 0.0, sideSlope = 0.0, manningsN = 0.0, slope = 0.0;
  ChannelPoints pts;
  ChannelSolution solution;

  // The invert and the right side slope are not compared. That holds as long as solutions are
  // depths, or elevations derived from the points, and ComputeTailwater gives both sides the same
  // slope; a solution that depends on more needs more fields here.
  bool Matches(int a_type, const TailwaterWorkState& st, const ChannelPoints& a_pts) const {
    return type == a_type && SameBits(discharge, st.m_discharge) &&
           SameBits(bottomWidth, st.m_bottomWidth) && SameBits(sideSlope, st.m_leftSideSlope) &&
           SameBits(manningsN, st.m_manningsN) && SameBits(slope, st.m_slope) &&
           SameBits(pts.x, a_pts.x) && SameBits(pts.z, a_pts.z) && SameBits(pts.n, a_pts.n);
  }
};

constexpr std::size_t kSolvedChannels = 64;

// The returned reference points into the table and may dangle or change with the next call on this
// thread, since the vector can grow or the entry be replaced. ComputeTailwater therefore copies
// it.
const ChannelSolution& SolveChannel(int type, const TailwaterWorkState& st,
                                    const ChannelPoints& pts, double eMin, double eEnd,
                                    bool withCritical) {
  thread_local std::vector<SolvedChannel> table;
  thread_local std::size_t next = 0;
  SolvedChannel* entry = nullptr;
  for (SolvedChannel& e : table)
    if (e.Matches(type, st, pts)) entry = &e;
  if (!entry) {
    if (table.size() < kSolvedChannels) {
      table.emplace_back();
      entry = &table.back();
    } else {
      // Once full, the table replaces entries in the order they were added: the 65th different
      // channel or flow takes the place of the first.
      entry = &table[next];
      next = (next + 1) % kSolvedChannels;
    }
    entry->type = type;
    entry->discharge = st.m_discharge;
    entry->bottomWidth = st.m_bottomWidth;
    entry->sideSlope = st.m_leftSideSlope;
    entry->manningsN = st.m_manningsN;
    entry->slope = st.m_slope;
    entry->pts = pts;
    entry->solution = SolveNormalFlow(type, st, pts, eMin, eEnd);
  }
  // Only the stored results show the critical depth; a discarded run never looks for it.
  if (withCritical && !entry->solution.skipped && !entry->solution.criticalDone)
    AddCriticalDepth(entry->solution, type, st, pts, eMin, eEnd);
  return entry->solution;
}

}  // namespace

void ComputeIrregularSectionProperties(const std::vector<double>& stations,
                                       const std::vector<double>& elevations,
                                       const std::vector<double>& manningsN,
                                       const std::vector<double>& waterSurfaces,
                                       std::vector<double>& areas, std::vector<double>& topWidths,
                                       std::vector<double>& wettedPerimeters,
                                       std::vector<double>& compositeN) {
  // Row i of each output belongs to water surface i. The outputs are emptied before the inputs are
  // read, so none of them may be the same vector as an input.
  areas.clear();
  topWidths.clear();
  wettedPerimeters.clear();
  compositeN.clear();
  for (double w : waterSurfaces) {
    const SectionProps p = IrregularSection(stations, elevations, manningsN, w);
    areas.push_back(p.area);
    topWidths.push_back(p.topWidth);
    wettedPerimeters.push_back(p.perimeter);
    compositeN.push_back(p.compositeN);
  }
}

bool FindIrregularNormalElevation(TailwaterWorkState& state, const std::vector<double>& stations,
                                  const std::vector<double>& elevations,
                                  const std::vector<double>& manningsN, double lowElevation,
                                  double highElevation, double& waterSurface) {
  const double k = kManningK;
  const double slope = state.m_slope;
  const double qt = state.m_discharge;
  // The range is split into 19 intervals per pass, and the one whose flows enclose the discharge
  // becomes the next range.
  double low = lowElevation;
  double high = highElevation;
  double q0 = 0.0;
  const double range = high - low;
  // Estimate kept while no interval brackets the discharge.
  waterSurface = 0.5 * (low + high);
  if (!AllFinite({qt, low, high, slope})) return false;
  for (int pass = 0; pass < kMaxTailwaterPasses; ++pass) {
    const double step = (high - low) / 19.0;
    const std::vector<double> levels = SearchLevels(low, step);
    std::vector<double> q(kSearchLevels, 0.0);
    // The flow at the bottom level is carried over instead of computed. On the first pass that
    // level is the lowest point, where a dry section has no composite n and would count as a
    // failure.
    q[0] = q0;
    for (int j = 1; j < kSearchLevels; ++j) {
      const SectionProps p = IrregularSection(stations, elevations, manningsN, levels[j]);
      if (std::fabs(p.compositeN) <= 1e-6 || std::fabs(p.perimeter) <= 1e-6) return false;
      q[j] = ManningFlow(k, p.compositeN, p.area, p.perimeter, slope);
    }
    // The discharge must lie between the flows at the two ends of the range; more than the section
    // carries at its top level is a failure, not a reason to search higher.
    if (qt - q[kSearchLevels - 1] > 1e-6 || q0 - qt > 1e-6) return false;
    for (int j = 0; j + 1 < kSearchLevels; ++j) {
      if (qt >= q[j] - 1e-6 && q[j + 1] - qt > 1e-6) {
        // Flows of 40 and 60 at 101.0 and 101.2 put a discharge of 45 at 101.05.
        waterSurface = levels[j] + (qt - q[j]) / (q[j + 1] - q[j]) * (levels[j + 1] - levels[j]);
        low = levels[j];
        high = levels[j + 1];
        q0 = q[j];
        break;
      }
    }
    const SectionProps at = IrregularSection(stations, elevations, manningsN, waterSurface);
    // Output for the caller: SolveNormalFlow takes velocity and Froude number from these values.
    state.m_area = at.area;
    state.m_topWidth = at.topWidth;
    state.m_wettedPerimeter = at.perimeter;
    state.m_compositeManningsN = at.compositeN;
    if (std::fabs(at.compositeN) <= 1e-6 || std::fabs(at.perimeter) <= 1e-6) return false;
    const double qw = ManningFlow(k, at.compositeN, at.area, at.perimeter, slope);
    if (std::fabs((qt - qw) / qt) <= 1e-6 || std::fabs(step / range) <= 1e-6) return true;
  }
  return false;
}

void RectangularChannelFlow(const TailwaterWorkState& st, double y, double& flow,
                            double& derivative) {
  const double b = st.m_bottomWidth;
  const double a = b * y;
  const double p = b + 2.0 * y;
  const double r = a / p;
  const double c = (kManningK / st.m_manningsN) * std::sqrt(st.m_slope);
  flow = c * a * std::pow(r, 2.0 / 3.0);
  // Change of the hydraulic radius with depth, by the quotient rule; the derivative below then
  // applies the product rule to area times radius^(2/3). The power -1/3 needs a depth above zero.
  const double dr = b / p - 2.0 * b * y / (p * p);
  derivative =
      c * (b * std::pow(r, 2.0 / 3.0) + (2.0 / 3.0) * b * y * std::pow(r, -1.0 / 3.0) * dr);
}

void TrapezoidalChannelFlow(const TailwaterWorkState& st, double y, double& flow,
                            double& derivative) {
  const double zl = st.m_leftSideSlope;
  const double zr = st.m_rightSideSlope;
  const double b = st.m_bottomWidth;
  const double a = (zl / 2.0 + zr / 2.0) * y * y + b * y;
  const double sides = std::sqrt(1.0 + zl * zl) + std::sqrt(1.0 + zr * zr);
  const double p = sides * y + b;
  // The top width is also the change of area with depth, as sides is that of the perimeter; both
  // enter the derivative that way.
  const double t = 2.0 * y * (zl / 2.0 + zr / 2.0) + b;
  const double r = a / p;
  const double c = (kManningK / st.m_manningsN) * std::sqrt(st.m_slope);
  flow = c * a * std::pow(r, 2.0 / 3.0);
  const double dr = t / p - a * sides / (p * p);
  derivative = c * (t * std::pow(r, 2.0 / 3.0) + (2.0 / 3.0) * a * std::pow(r, -1.0 / 3.0) * dr);
}

double FindDepthForFlow(const ChannelFlowFunction& flowFunction, double low, double high,
                        double tolerance, double targetFlow) {
  // NaN tells the caller that no search took place.
  if (!AllFinite({targetFlow, low, high})) return std::nan("");
  double fl = 0.0, fh = 0.0, d = 0.0;
  flowFunction(low, fl, d);
  flowFunction(high, fh, d);
  if ((fl > targetFlow && fh > targetFlow) || (fl < targetFlow && fh < targetFlow)) {
    // Flow grows faster than depth in these channels, so scaling the depth by the flow ratio goes
    // far enough. With low = 0.01, a flow of 0.3 there and a target of 0.15, low becomes 0.01 *
    // 0.15 / 0.45, about 0.0033.
    if (fl > targetFlow) low = low * targetFlow / (1.5 * fl);
    // Widened by the flow at the high end; a zero flow there leaves it.
    if (fh < targetFlow && fh != 0.0) high = high * 1.5 * targetFlow / fh;
    flowFunction(low, fl, d);
    flowFunction(high, fh, d);
  }
  if (fl == targetFlow) return low;
  if (fh == targetFlow) return high;

  double xl, xh;
  // From here xl is the end with too little flow and xh the end with too much, whichever of them
  // is deeper; the updates at the end of the loop keep this.
  if (fl < fh) {
    xl = low;
    xh = high;
  } else {
    xl = high;
    xh = low;
  }
  double r = 0.5 * (low + high);
  double dOld = std::fabs(high - low);
  double step = dOld;
  double flow = 0.0, df = 0.0;
  flowFunction(r, flow, df);
  double f = flow - targetFlow;
  for (int pass = 0; pass < 100; ++pass) {
    // Halves the bracket when a Newton step would leave it or would not shrink fast enough against
    // the step before last. A zero slope with an error left also lands here, so the division by df
    // is avoided.
    if ((((r - xh) * df - f) * ((r - xl) * df - f) > 0.0) ||
        (std::fabs(2.0 * f) > std::fabs(dOld * df))) {
      dOld = step;
      step = 0.5 * (xh - xl);
      r = xl + step;
      // The step is too small to change r in double precision, so further passes could not improve
      // it.
      if (xl == r) return r;
    } else {
      dOld = step;
      step = f / df;
      const double previous = r;
      r -= step;
      if (previous == r) return r;
    }
    if (std::fabs(step) < tolerance) return r;
    flowFunction(r, flow, df);
    f = flow - targetFlow;
    if (flow < targetFlow)
      xl = r;
    else
      xh = r;
  }
  // After 100 passes the last estimate is returned with no sign that the tolerance was missed.
  return r;
}

double GetIrregularChannelMaxFlow(const TailwaterChannelData& channel) {
  if (channel.m_channelType != kTailwaterIrregular) return DBL_MAX;
  const ChannelPoints pts = PointsOf(channel.m_crossSection);
  if (pts.x.empty()) return 0.0;
  // The lower of the two end points is also the top of the normal-depth search, so this is the
  // flow up to which that search can find a depth.
  const double eEnd = std::min(pts.z.front(), pts.z.back());
  const SectionProps p = IrregularSection(pts.x, pts.z, pts.n, eEnd);
  // The slope of the normal-depth search: the section's own copy is set by its editor only.
  return std::pow(p.area / p.perimeter, 2.0 / 3.0) * (kManningK / p.compositeN) * p.area *
         std::sqrt(channel.m_channelSlope);
}

bool ComputeTailwater(int flowIndex, const TailwaterChannelData& channel, EQV7Output& output,
                      double discharge, double* velocity, double* depth) {
  // A flow index of 0 or more writes into the output block and takes its flow from there; a
  // negative one uses discharge and answers through the two pointers, which may be null.
  const bool stored = flowIndex >= 0;
  const int i = flowIndex;
  const double invert = channel.m_invertElevation;
  TailwaterWorkState st;

  double q;
  if (stored) {
    // Must come before the indexed writes below. The zeros are what remains when the function
    // returns early for a flow or channel that gives nothing to solve.
    EnsureFlowEntry(output, i);
    output.m_TWDEPTH[i] = 0.0;
    output.m_VEL[i] = 0.0;
    output.m_TWFROUDE[i] = 0.0;
    output.m_TWSHEAR[i] = 0.0;
    q = output.m_crossingFlow.GetFlowFromIndex(i);
  } else {
    if (velocity) *velocity = 0.0;
    if (depth) *depth = 0.0;
    q = discharge;
  }
  st.m_discharge = q;

  const int type = channel.m_channelType;
  if (type == kTailwaterConstantElevation) {
    // Element 0 holds the constant; without it the water stands at the invert.
    const double constant = output.m_TWELEV.empty() ? invert : output.m_TWELEV[0];
    if (stored) {
      output.m_TWELEV[i] = constant;
      output.m_TWDEPTH[i] = constant - invert;
    } else if (depth) {
      *depth = constant - invert;
    }
    return true;
  }
  if (type == kTailwaterRatingCurve) {
    const TailwaterRatingCurve& curve = output.m_tailwaterRatingCurve;
    // A nonzero discharge takes precedence over the flow stored at the index, while the two
    // pointers are served from discharge itself.
    const double qe = discharge != 0.0 ? discharge : q;
    if (stored) {
      output.m_TWELEV[i] = curve.GetElevation(qe);
      output.m_TWDEPTH[i] = output.m_TWELEV[i] - invert;
      output.m_VEL[i] = curve.GetVelocity(qe);
    }
    if (depth) *depth = curve.GetElevation(discharge) - invert;
    if (velocity) *velocity = curve.GetVelocity(discharge);
    return true;
  }

  const ChannelPoints pts =
      type == kTailwaterIrregular ? PointsOf(channel.m_crossSection) : ChannelPoints{};
  // A section without points has no lowest point: its elevations stay at the invert.
  double eMin = invert;
  double eEnd = invert;
  if (type == kTailwaterIrregular) {
    if (!pts.z.empty()) {
      eMin = *std::min_element(pts.z.begin(), pts.z.end());
      eEnd = std::min(pts.z.front(), pts.z.back());
    }
    if (stored)
      output.m_TWELEV[i] = eMin;
    else if (depth)
      *depth = eMin - invert;
  } else if (stored) {
    // The water surface rests on the bed until a flow is solved, so the early returns below leave
    // a dry channel's elevation.
    output.m_TWELEV[i] = invert;
  }

  st.m_bottomWidth = channel.m_bottomWidth;
  st.m_leftSideSlope = channel.m_sideSlope;
  st.m_rightSideSlope = channel.m_sideSlope;
  st.m_manningsN = channel.m_manningsN;
  st.m_slope = channel.m_channelSlope;
  // A discharge that is no number is a failure, with the results so far standing.
  if (!AllFinite({q})) return false;
  // No flow, no roughness or no slope counts as success with the dry values; a negative flow ends
  // here too. An irregular section is exempt from the roughness test because its points carry
  // their own n. A NaN would pass these comparisons, so it has to be caught before them.
  if (q < 1e-13 || (st.m_manningsN < 1e-13 && type != kTailwaterIrregular) || st.m_slope < 1e-13)
    return true;

  const ChannelSolution sol = SolveChannel(type, st, pts, eMin, eEnd, stored);
  if (sol.skipped) return true;
  const double y = sol.y;
  const double v = sol.v;
  const double froude = sol.froude;
  const double shear = sol.shear;
  const double yc = sol.yc;
  const bool critical = sol.critical;
  const bool failed = sol.failed;

  if (stored) {
    // A failed solution has y = 0, so this puts the surface back on the lowest point or invert.
    output.m_TWELEV[i] = type == kTailwaterIrregular ? eMin + y : y + invert;
    output.m_TWDEPTH[i] = y;
    output.m_TWCRITELEV[i] = critical ? yc + invert : kUndefinedValue;
    output.m_VEL[i] = v;
    output.m_TWFROUDE[i] = froude;
    output.m_TWSHEAR[i] = shear;
  } else {
    // With the lowest point at 98.5, the invert at 100 and a normal depth of 3, the depth handed
    // back is 1.5, and invert plus depth gives the surface at 101.5.
    if (velocity) *velocity = v;
    // Over the invert, as the stored depth's elevation stands: an irregular section's depth
    // is over its lowest point, which an invert given apart from the points may miss.
    if (depth) *depth = (type == kTailwaterIrregular ? eMin - invert : 0.0) + y;
  }
  // The results are written on failure as well, so callers must test this value before using them.
  return !failed;
}
