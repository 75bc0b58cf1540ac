// The outline of every embedded culvert cut at its bed: reduced rise and span and
// the cut outline in the culvert's coordinate tables.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "engine/crossing/crossing.h"
#include "foundation/shape_db/shape_db.h"

namespace {

// In feet: a point up to this far under the bed still counts as on it, so rounding in the sines
// below does not drop a point that lies exactly at the bed.
constexpr double kKeepTolerance = 0.001;
// A stored original dimension no larger than this reads as not set, and the working rise or span
// stands in for it.
constexpr double kUnsetDimension = 1e-4;
// Exact degrees, so that a pipe cut at its invert keeps its diameter to the last bit.
const double kDegree = std::acos(-1.0) / 180.0;
constexpr int kCircularPoints = 19;
// Row 0 of the coordinate tables is left out: outline points stand in rows 1 up to this number.
constexpr std::size_t kMaxOutlineRows = kOutlineRows - 1;

// The uncut outline of one culvert; empty when it has none.
std::vector<DoubleTriple> BuildOutline(EQV7CulvertCalcs& culvert, int column, bool outlineOnly) {
  std::vector<DoubleTriple> outline;
  const int code = culvert.m_shapeCode;
  // Shape codes count from 1, the database from 0; a code outside it gives the empty outline that
  // makes the caller skip the culvert.
  if (code < 1 || static_cast<std::size_t>(code) > g_shapeDatabase.size()) return outline;
  const ShapeDbShape& shape = g_shapeDatabase[static_cast<std::size_t>(code - 1)];
  if (culvert.m_material < 1 ||
      static_cast<std::size_t>(culvert.m_material) > shape.m_materials.size())
    return outline;
  const std::size_t c = static_cast<std::size_t>(column);

  if (code == 1 || code == 2 || code == 11) {
    // Both sizes are read before the two assignments below overwrite the originals. A box cut
    // earlier has a reduced m_rise, and only the original rise still gives its uncut height.
    const double s =
        culvert.m_originalSpan > kUnsetDimension ? culvert.m_originalSpan : culvert.m_span;
    const double r =
        culvert.m_originalRise > kUnsetDimension ? culvert.m_originalRise : culvert.m_rise;
    culvert.m_originalRise = culvert.m_rise;
    culvert.m_originalSpan = culvert.m_span;
    if (code == 1) {
      const double d = culvert.m_originalRise;
      culvert.m_originalSpan = d;
      for (int i = 0; i < kCircularPoints; ++i) {
        // The half circle is walked from left to right in 10 degree steps, each point carrying its
        // crown and invert. For d = 4 the first point is (0, 2, 2), the tenth (2, 4, 0) and the
        // last (4, 2, 2).
        const double theta = (180.0 - 10.0 * i) * kDegree;
        outline.emplace_back(d / 2.0 * (1.0 + std::cos(theta)), d / 2.0 * (1.0 + std::sin(theta)),
                             d / 2.0 * (1.0 - std::sin(theta)));
      }
    } else {
      // Embedment is in inches, the outline in feet. The end points stand at the bed on each wall:
      // a 10 by 6 ft box embedded 12 in. gives (0, 1, 1), (0, 6, 0), (10, 6, 0), (10, 1, 1), which
      // the cut turns into a rise of 5 and a span of 10.
      const double e = culvert.m_embedmentDepth / 12.0;
      outline = {DoubleTriple(0.0, e, e), DoubleTriple(0.0, r, 0.0), DoubleTriple(s, r, 0.0),
                 DoubleTriple(s, e, e)};
    }
  } else if (code == 5) {
    if (culvert.m_numShapeCoords >= 1) {
      // The cut below overwrites the tables, so the uncut outline is kept in the list
      // on the first cut: every later run, and the saved project, cut the same outline.
      if (culvert.m_embedCoordinates.empty()) {
        const std::size_t rows =
            std::min(static_cast<std::size_t>(culvert.m_numShapeCoords), kMaxOutlineRows);
        for (std::size_t k = 1; k <= rows; ++k) {
          if (k >= culvert.m_shapeStations.size() || k >= culvert.m_shapeCrowns.size() ||
              k >= culvert.m_shapeInverts.size() || c >= culvert.m_shapeStations[k].size() ||
              c >= culvert.m_shapeCrowns[k].size() || c >= culvert.m_shapeInverts[k].size())
            break;
          culvert.AddEmbedCoordinate(culvert.m_shapeStations[k][c], culvert.m_shapeCrowns[k][c],
                                     culvert.m_shapeInverts[k][c]);
        }
      }
      // A short list is read only to its end.
      const std::size_t n = std::min(static_cast<std::size_t>(culvert.m_numShapeCoords),
                                     culvert.m_embedCoordinates.size());
      for (std::size_t i = 0; i < n; ++i) {
        const EmbedCoordinate& p = culvert.m_embedCoordinates[i];
        outline.emplace_back(p.m_x, p.m_y, p.m_z);
      }
    } else {
      const std::size_t n =
          std::min(static_cast<std::size_t>(std::max(culvert.m_workingPointCount, 0)),
                   std::min(culvert.m_shapeStations.size(), kMaxOutlineRows + 1) - 1);
      for (std::size_t k = 1; k <= n; ++k) {
        const DoubleTriple p(culvert.m_shapeStations[k][c], culvert.m_shapeCrowns[k][c],
                             culvert.m_shapeInverts[k][c]);
        outline.push_back(p);
        if (outlineOnly) culvert.AddEmbedCoordinate(p.x, p.top, p.bottom);
      }
    }
  } else {
    // Other shapes take their points from the database by material, size category, size table and
    // size index. Material counts from 1, the other three from 0, and an index out of range
    // returns the outline empty.
    const ShapeDbMaterial& material =
        shape.m_materials[static_cast<std::size_t>(culvert.m_material - 1)];
    const int cat = culvert.m_sizeCategory;
    if (cat < 0 || static_cast<std::size_t>(cat) >= material.m_categories.size()) return outline;
    const std::vector<ShapeDbSizeTable>& tables =
        material.m_categories[static_cast<std::size_t>(cat)].m_englishTables;
    const int t = culvert.m_sizeTable;
    if (t < 0 || static_cast<std::size_t>(t) >= tables.size()) return outline;
    const std::vector<std::vector<DoubleTriple>>& sets =
        tables[static_cast<std::size_t>(t)].m_pointSets;
    const int k = culvert.m_sizeIndex;
    if (k < 0 || static_cast<std::size_t>(k) >= sets.size()) return outline;
    outline = sets[static_cast<std::size_t>(k)];
  }
  return outline;
}

}  // namespace

// Each embedded culvert is cut in turn: BuildOutline gives its uncut points, the bed height is
// found from their lowest invert, and points under the bed are passed over while the rest go to
// the tables and set the new rise and span. The points argument is reused, so afterwards it holds
// the last embedded culvert's outline, dropped points included. One failing culvert makes the
// result false without stopping the others.
bool ECrossing::ComputeEmbeddedCulvertGeometry(std::vector<DoubleTriple>& points,
                                               bool outlineOnly) {
  if (g_shapeDatabase.empty()) LoadShapeDatabase();
  bool result = true;
  for (std::size_t i = 0; i < m_culverts.size() && i < static_cast<std::size_t>(kCulvertColumns);
       ++i) {
    EQV7CulvertCalcs& culvert = m_culverts[i];
    // Written as a negation so that a NaN depth is skipped as well as zero or a negative one.
    if (!(culvert.m_embedmentDepth > 0.0)) continue;
    const int column = static_cast<int>(i);
    const std::size_t c = i;

    points = BuildOutline(culvert, column, outlineOnly);
    // A culvert without an outline keeps its values; the culverts after it are still cut,
    // or their results would depend on where they stand in the list.
    if (points.empty()) {
      result = false;
      continue;
    }

    double b0 = points.front().bottom;
    double xMin = points.front().x;
    double xMax = points.front().x;
    for (const DoubleTriple& p : points) {
      b0 = std::min(b0, p.bottom);
      xMin = std::min(xMin, p.x);
      xMax = std::max(xMax, p.x);
    }
    const double g = b0 + culvert.m_embedmentDepth / 12.0;

    // A V-shaped low-flow channel only for the outline the reach computation asks for.
    const AOP::AOPBaseData* reach =
        m_output.m_reachData ? static_cast<const AOP::AOPBaseData*>(m_output.m_reachData.get())
                             : m_output.m_lowFlowData.get();
    double halfWidth = 0.0;
    double sideSlope = 1.0;
    if (reach) {
      sideSlope = reach->m_lowFlowChannelSideSlope;
      if (outlineOnly && reach->m_lowFlowChannel)
        halfWidth = reach->m_lowFlowChannelSideSlope * reach->m_lowFlowChannelDepth;
    }
    const double centre = 0.5 * (xMin + xMax);

    std::size_t kept = 0;
    double topMax = 0.0, keptMin = 0.0, keptMax = 0.0;
    for (DoubleTriple& p : points) {
      // The crown decides whether a point stays. A 4 ft pipe embedded 36 in. has its bed at 3, so
      // the points from 150 to 30 degrees stay: 13 points, from x = 0.268 to 3.732.
      if (!(p.top > g - kKeepTolerance)) continue;
      ++kept;
      if (kept == 1) {
        topMax = p.top;
        keptMin = keptMax = p.x;
      } else {
        topMax = std::max(topMax, p.top);
        keptMin = std::min(keptMin, p.x);
        keptMax = std::max(keptMax, p.x);
      }
      if (!(p.bottom > g - kKeepTolerance)) {
        p.bottom = g;
        const double fromCentre = std::fabs(p.x - centre);
        // The V is deepest at the centre and meets the bed at halfWidth. With a side slope of 5
        // and a depth of 0.5, halfWidth is 2.5: the centre lies 0.5 under the bed, a point 1 ft
        // away 0.3 under it.
        if (halfWidth > 0.0 && fromCentre < halfWidth && sideSlope > 0.0)
          p.bottom = g - (halfWidth - fromCentre) / sideSlope;
      }
      // Points past the table's end still count in the extents above, so rise and span cover the
      // whole outline.
      if (kept > kMaxOutlineRows) continue;  // the tables hold 20 points
      culvert.m_shapeStations[kept][c] = p.x;
      if (!outlineOnly) {
        culvert.m_shapeCrowns[kept][c] = p.top;
        culvert.m_shapeInverts[kept][c] = p.bottom;
      }
    }
    if (kept == 0) {
      result = false;
      continue;
    }
    const double newRise = topMax - g;
    // Taken before the span is overwritten below; for a circular pipe BuildOutline has just set it
    // to the diameter.
    const double diameter = culvert.m_originalSpan;
    culvert.m_rise = newRise;
    culvert.m_span = keptMax - keptMin;
    culvert.m_originalRise = topMax - b0;
    culvert.m_originalSpan = keptMax - keptMin;
    // A pipe bedded above mid-height has a kept width narrower than its diameter, so the diameter
    // is put back. In the 36 in. example the bed at 3 exceeds the new rise of 1, and the original
    // span is 4 rather than 3.464.
    if (culvert.m_shapeCode == 1 && g > newRise) culvert.m_originalSpan = diameter;
    const int count = static_cast<int>(std::min(kept, kMaxOutlineRows));
    culvert.m_workingPointCount = count;
    culvert.m_plotPointCount = count;
  }
  return result;
}
