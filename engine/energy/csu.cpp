/*
 * Designs a roughened basin by trying each combination of basin width, row arrangement and element
 * height in turn and keeping those whose momentum balance works out. Compute first empties the
 * result lists, reads the hydraulics of one flow row, and then takes every combination from the
 * interim section below the outlet to the basin exit. An accepted combination appends one value to
 * each list, so one index describes one alternative across all of them. The tables and small
 * helpers turn the loop indices into coefficients, and the limit checks judge the outlet and the
 * shape independently of a design.
 */
#include "engine/energy/csu.h"

#include <cmath>

#include "engine/crossing/crossing.h"
#include "foundation/numbers/physical_constants.h"

namespace qv7Energy {

namespace {

// Half of this, 0.97, appears below as the factor that turns drag area times velocity squared into
// a force in pounds.
constexpr double kRho = 1.94;  // slug/ft^3, water
constexpr int kMaxNewtonSteps = 100;

// CSU rigid-boundary basin: drag coefficients CD (dimensionless) by element height case (rows) and by width ratio and arrangement
// (columns: i = 2..4 with j = 1..3, i = 5 with j = 1..3, i = 6 with j = 1..3,
// i = 7 with j = 1..2, then i = 8 for the box).
const double kCircularDrag[5][11] = {
    {0.21, 0.20, 0.48, 0.21, 0.19, 0.17, 0.21, 0.19, 0.17, 0.18, 0.16},
    {0.29, 0.27, 0.40, 0.27, 0.25, 0.23, 0.25, 0.23, 0.22, 0.22, 0.20},
    {0.38, 0.36, 0.34, 0.36, 0.34, 0.32, 0.34, 0.32, 0.30, 0.30, 0.28},
    {0.45, 0.42, 0.25, 0.40, 0.38, 0.36, 0.36, 0.34, 0.32, 0.30, 0.28},
    {0.52, 0.50, 0.18, 0.48, 0.46, 0.44, 0.44, 0.42, 0.40, 0.38, 0.36}};
// The box has one row fewer than the pipe and one column more, the last for width ratio 8, so the
// loop limits in Compute must match these dimensions.
const double kBoxDrag[4][12] = {
    {0.32, 0.28, 0.24, 0.32, 0.28, 0.24, 0.31, 0.27, 0.23, 0.26, 0.22, 0.22},
    {0.44, 0.40, 0.37, 0.42, 0.38, 0.35, 0.40, 0.36, 0.33, 0.34, 0.31, 0.29},
    {0.60, 0.55, 0.51, 0.56, 0.51, 0.47, 0.53, 0.48, 0.43, 0.46, 0.39, 0.35},
    {0.68, 0.66, 0.65, 0.65, 0.62, 0.60, 0.62, 0.58, 0.55, 0.54, 0.50, 0.45}};
// Element height ratio H/YA (dimensionless) by height case.
const double kCircularHeightRatio[5] = {0.91, 0.71, 0.31, 0.48, 0.37};
// Each entry pairs with the drag row of the same index; reordering one table without the other
// would mix coefficients and heights.
const double kBoxHeightRatio[4] = {0.91, 0.71, 0.48, 0.37};

// Element width as a fraction of the culvert width; ratios 2 to 4 share the default.
double WidthRatioN(int i) {
  switch (i) {
    case 5: return 0.63;
    case 6: return 0.6;
    case 7: return 0.58;
    case 8: return 0.6;
    default: return 0.57;
  }
}

// Rows and elements of arrangement j at width ratio i.
void RowsAndElements(int i, int j, int& rows, int& elements) {
  // Each pair is rows, then elements, indexed by arrangement less one. Width ratio 7 has just two
  // arrangements, so j = 3 would read past its table.
  static const int small[3][2] = {{4, 14}, {5, 17}, {6, 21}};
  static const int five[3][2] = {{4, 15}, {5, 19}, {6, 23}};
  static const int six[3][2] = {{4, 17}, {5, 22}, {6, 27}};
  static const int seven[2][2] = {{5, 24}, {6, 30}};
  const int* p;
  if (i <= 4)
    p = small[j - 1];
  else if (i == 5)
    p = five[j - 1];
  else if (i == 6)
    p = six[j - 1];
  else if (i == 7)
    p = seven[j - 1];
  else
    p = seven[1];  // i = 8: (6, 30)
  rows = p[0];
  elements = p[1];
}

// Flattens ratio and arrangement into a table column: i = 6, j = 2 gives 6 + 2 - 1 = 7. Column 11
// exists in the box table alone.
int DragColumn(int i, int j) {
  if (i <= 4) return j - 1;
  if (i == 5) return 3 + j - 1;
  if (i == 6) return 6 + j - 1;
  if (i == 7) return 9 + j - 1;
  return 11;
}

// The interim depth below a steep outlet: the energy equation's root by Newton's method from
// 0.1 ft; false when it does not settle within the steps.
bool SteepInterimDepth(double q, double v, double yout, double b0, double s, double wa,
                       double& depth) {
  // The equation solved is y + u / y^2 = e, with u holding the velocity head at the interim width.
  // It can have two positive roots; a start shallower than both leads to the smaller, faster one.
  const double e = yout + 0.25 * v * v / kTwoG - 2.0 * b0 * s;
  const double u = 0.25 * q * q / (kTwoG * wa * wa);
  double y = 0.1;
  for (int k = 0; k < kMaxNewtonSteps; ++k) {
    const double step = (u / (y * y) + y - e) / (1.0 - 2.0 * u / (y * y * y));
    // A zero slope of the curve or a runaway estimate gives an infinite or undefined step, which
    // ends the search as a failure.
    if (!std::isfinite(step)) return false;
    y -= step;
    if (std::fabs(step) < 0.001) {
      depth = y;
      return true;
    }
  }
  return false;
}

// The basin coefficient, which scales the outlet's pressure force: 0.7 for a box; for a pipe by
// Q / D^2.5, the band edges taking the lower band.
double BasinCoefficient(bool circular, double q, double d) {
  // For a pipe with Q = 160 and D = 4, D^2.5 is 32, x is 5.0 and the coefficient is 1 - 0.59 =
  // 0.41.
  if (!circular) return 0.7;
  const double x = q / std::sqrt(std::pow(d, 5.0));
  if (x <= 3.7) return 0.56;
  if (x <= 5.9) return 1.0 - 0.118 * x;
  return 0.3;
}

}  // namespace

// An outlet without flow reports a Froude number of 0 and therefore passes; exactly 3 fails.
bool EDissSlCsu::CheckFroude(const ECrossing& crossing, int row, std::string& text) const {
  if (GetOutletFroudeNumber(crossing, row) < 3.0) return true;
  text = "FR OUT OF RANGE";
  return false;
}

std::string EDissSlCsu::GetOtherLimitText(int index) const {
  return index == 0 ? std::string(kShapeLimitText) : std::string();
}

// Only index 0 carries a limit, so other indices pass without touching the text.
bool EDissSlCsu::CheckOtherLimit(const ECrossing& crossing, int, int index,
                                 std::string& text) const {
  if (index != 0 || IsCircularOrBox(crossing)) return true;
  text = kShapeLimitFailure;
  return false;
}

// Every list that Compute appends to has to be emptied here, or a second call would leave old
// alternatives ahead of the new ones and out of step with the count.
void EDissSlCsu::Clear() {
  Data().m_count = 0;
  for (auto* v : {&Data().m_basinLength, &Data().m_basinWidth, &Data().m_dragCoefficient,
                  &Data().m_elementWidth, &Data().m_elementHeight, &Data().m_elementHeightRatio,
                  &Data().m_rowSpacing, &Data().m_rowSpacingRatio, &Data().m_basinDepthB,
                  &Data().m_basinVelocityB, &Data().m_exitDepth, &Data().m_exitVelocity,
                  &Data().m_divergence})
    v->clear();
  Data().m_numElements.clear();
  Data().m_numRows.clear();
}

bool EDissSlCsu::Compute(const ECrossing& crossing, int row) {
  Clear();
  const int shape = GetCulvertShape(crossing);
  // Shape code 1 is circular and 2 is box; the lists are already empty when other shapes leave
  // here.
  if (shape != 1 && shape != 2) return false;
  const bool circular = shape == 1;

  const double s = GetChannelSlope(crossing);
  const double v = GetOutletVelocity(crossing, row);
  const double yout = GetOutletDepth(crossing, row);
  const double fr1 = GetOutletFroudeNumber(crossing, row);
  const double frT = GetTailwaterFroudeNumber(crossing, row);
  const double q = GetCulvertFlow(crossing, row);
  const double d = GetCulvertRise(crossing);
  const double w0 = GetCulvertWidth(crossing);
  const double bT = GetChannelBottomWidth(crossing);
  const double vT = GetTailwaterVelocity(crossing, row);
  const double tw = GetTailwaterDepth(crossing, row);
  // Without flow leaving a supercritical or subcritical outlet no alternative exists.
  if (!(q > 0.0) || !(v > 0.0) || !(fr1 > 0.0) || !(w0 > 0.0) || !(d > 0.0)) return true;

  // Above a slope of 0.1 the interim depth comes from the energy equation and the weight of the
  // water enters the force balance; at or below it, fitted formulas serve.
  const bool steep = s > 0.1;
  const double sinTheta = std::sin(std::atan(s));
  const double b0 = circular ? d : w0;
  // Width of the spreading jet at the interim section: an outlet Froude number of 2 and a base
  // width of 6 ft give (0.667 + 1) * 6 = 10 ft.
  const double wa = (4.0 / (3.0 * fr1) + 1.0) * b0;
  const int iMax = circular ? 7 : 8;
  const int lMax = circular ? 5 : 4;

  // A pipe has 17 pairs of width and arrangement with 5 heights, 85 combinations; a box has 18
  // pairs with 4 heights, 72.
  for (int i = 2; i <= iMax; ++i) {
    const int jMax = i <= 6 ? 3 : (i == 7 ? 2 : 1);
    for (int j = 1; j <= jMax; ++j) {
      for (int l = 1; l <= lMax; ++l) {
        const double n = WidthRatioN(i);
        int rows = 0, elements = 0;
        RowsAndElements(i, j, rows, elements);
        // Row spacing in element heights. The switch from 6 to 12 falls after the third height
        // case for a pipe and after the second for a box, in step with the height tables.
        const double o = circular ? (l <= 3 ? 6.0 : 12.0) : (l <= 2 ? 6.0 : 12.0);
        const double m = circular ? kCircularHeightRatio[l - 1] : kBoxHeightRatio[l - 1];
        const double cd =
            circular ? kCircularDrag[l - 1][DragColumn(i, j)] : kBoxDrag[l - 1][DragColumn(i, j)];

        double ya = 0.0, va = 0.0;
        if (!steep) {
          if (circular) {
            va = (1.65 - 0.45 * q / std::sqrt(kGravity * std::pow(d, 5.0))) * v;
            // Up to width ratio 4 the depth follows from continuity; wider basins use a fit to the
            // outlet Froude number instead.
            ya = i <= 4 ? q / (wa * va) : (0.215 * fr1 - 0.06) * yout;
          } else {
            va = (1.65 - 0.3 * fr1) * v;
            ya = i <= 4 ? q / (wa * va) : (0.149 * fr1 + 0.04) * yout;
          }
        } else {
          if (!SteepInterimDepth(q, v, yout, b0, s, wa, ya)) continue;
          va = q / (ya * wa);
        }
        // These single values, like the basin coefficient, are overwritten by each combination, so
        // they are not tied to an accepted alternative.
        Data().m_interimDepth = ya;
        Data().m_interimVelocity = va;
        // The fitted velocity turns negative at high flow, for a box above a Froude number of 5.5,
        // and such a combination is dropped before it reaches the divisions below.
        if (!(ya > 0.0) || !(va > 0.0) || !std::isfinite(ya) || !std::isfinite(va)) continue;

        const double w = n * w0;
        const double h = m * ya;
        const double spacing = o * h;
        const double wb = i * w0;
        const double ue = spacing / (0.7 * w0) + 4.0 / 7.0;
        // The rows take up their spacing each, plus two culvert widths: 4 rows at 5 ft with a 6 ft
        // culvert make 20 + 12 = 32 ft.
        const double lb = rows * spacing + 2.0 * w0;

        const double cb = BasinCoefficient(circular, q, d);
        Data().m_basinCoefficient = cb;

        const double pIn = cb * kWaterUnitWeight * yout * yout * w0 / 2.0;
        const double mIn = kRho * v * q;
        const double dragArea = cd * h * w * elements;
        const double arm = rows - 1 - (1.0 - wa / (2.0 * wb)) * (i - 3);
        const double p = (ya * wa + w0 * yout) * w0;

        double yb = 0.0, vb = 0.0;
        // A channel no more than 15 percent wider than the basin sets the exit velocity. The
        // elements must then supply at least the drag that the balance still needs.
        if (bT <= 1.15 * wb) {
          if (!(vT > 0.0)) continue;
          const double pOut = kWaterUnitWeight * q * q / (2.0 * vT * vT * wb);
          const double mOut = kRho * vT * q;
          double force = pIn + mIn;
          if (steep) force += (0.75 * spacing * q / vT + p + arm) * kWaterUnitWeight * sinTheta;
          const double required = (force - mOut - pOut) / (0.97 * va * va);
          if (required > dragArea) continue;
          vb = vT;
          yb = q / (vb * wb);
        } else {
          // In a wider channel the exit velocity is the unknown. This gathers the terms that do
          // not depend on it: the drag less the incoming momentum and pressure.
          const double d0 = 0.97 * dragArea * va * va - mIn - pIn;
          // The balance can have two roots. Starting at 100 ft/s, the search comes down towards
          // the faster one for subcritical or absent tailwater; starting at 0.1 it climbs towards
          // the slower.
          double vel = frT <= 1.0 ? 100.0 : 0.1;
          bool converged = false;
          for (int k = 0; k < kMaxNewtonSteps; ++k) {
            double f = 31.2 * q * q / (wb * vel * vel) + kRho * q * vel + d0;
            double df = kRho * q - 2.0 * 31.2 * q * q / (wb * vel * vel * vel);
            if (steep) {
              f -= (0.75 * spacing * q * arm / vel + p) * kWaterUnitWeight * sinTheta;
              df += 0.75 * spacing * q * kWaterUnitWeight * sinTheta * arm / (vel * vel);
            }
            const double step = f / df;
            // Caught before the velocity changes; the combination is then dropped as not
            // converged.
            if (!std::isfinite(step)) break;
            if (std::fabs(step) <= 0.01) {
              converged = true;
              break;
            }
            vel -= step;
          }
          if (!converged || !(vel > 0.0)) continue;
          yb = q / (vel * wb);
          // The deeper of tailwater and basin flow sets the velocity. With q = 100, a 20 ft basin,
          // a depth of 0.5 ft and 1.25 ft of tailwater it is 4 ft/s, while the stored depth stays
          // 0.5.
          vb = q / (std::max(tw, yb) * wb);
        }
        // Critical depth of the flow per foot of basin width, in feet: 8 ft^2/s gives 0.315 * 4 =
        // 1.26 ft.
        const double yc = 0.315 * std::pow(q / wb, 2.0 / 3.0);
        const double vc = q / (wb * yc);

        // All these lists grow together with the count; a new result list needs its push here and
        // its clear in Clear.
        Data().m_basinLength.push_back(lb);
        Data().m_basinWidth.push_back(wb);
        Data().m_dragCoefficient.push_back(cd);
        Data().m_numElements.push_back(elements);
        Data().m_numRows.push_back(rows);
        Data().m_elementWidth.push_back(w);
        Data().m_elementHeight.push_back(h);
        Data().m_elementHeightRatio.push_back(m);
        Data().m_rowSpacing.push_back(spacing);
        Data().m_rowSpacingRatio.push_back(o);
        Data().m_basinDepthB.push_back(yb);
        Data().m_basinVelocityB.push_back(vb);
        Data().m_exitDepth.push_back(yc);
        Data().m_exitVelocity.push_back(vc);
        Data().m_divergence.push_back(ue);
        ++Data().m_count;
      }
    }
  }
  return true;
}

}  // namespace qv7Energy
