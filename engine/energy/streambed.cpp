/*
 * Sizes four streambed-level dissipators at a culvert outlet: riprap basin, Contra Costa basin,
 * hook basin and USBR Type VI impact basin. A Compute call reads flow, velocity, depth and
 * tailwater for one row of the crossing, reduces the outlet to a design depth and width, and
 * stores the dimensions in the object's data, where later steps read earlier results. A Compute
 * that returns false leaves that data as it found it. The Check methods test the limits of
 * application separately and fill a message on failure; Compute does not call them. Lengths are in
 * feet and flows in cubic feet per second.
 */
#include "engine/energy/streambed.h"

#include <algorithm>
#include <cmath>

#include "engine/crossing/crossing.h"
#include "foundation/numbers/physical_constants.h"

namespace qv7Energy {

namespace {

constexpr double kPi = 3.141593;  // the formulas' seven-digit pi
// Upper bound of the D50 search: 200000 steps of 0.001 reach a stone size of 200.
constexpr int kD50Steps = 200000;
// Caps the exit-depth iteration of the hook basin, so it ends even if the tolerance is not met.
constexpr int kExitDepthRounds = 50001;

// Brink depth at a free outfall, box: yo/D (dimensionless) at TW/D = 0.0 .. 1.0 (rows) and
// X = Q/(b D^1.5) = 0 .. 8 ft^0.5/s (columns); read from the dimensionless culvert-outlet rating
// curves of the riprap-basin design in the energy-dissipator design manual, 3rd ed. (2006).
const double kBoxBrink[11][9] = {{0, 0.24, 0.38, 0.50, 0.61, 0.70, 0.80, 0.88, 0.96},
                                 {0.10, 0.25, 0.39, 0.51, 0.62, 0.71, 0.80, 0.89, 0.97},
                                 {0.20, 0.25, 0.39, 0.51, 0.62, 0.72, 0.81, 0.90, 0.98},
                                 {0.30, 0.30, 0.40, 0.52, 0.63, 0.73, 0.82, 0.90, 0.99},
                                 {0.40, 0.40, 0.42, 0.53, 0.63, 0.73, 0.82, 0.91, 1.0},
                                 {0.50, 0.50, 0.50, 0.54, 0.64, 0.74, 0.83, 0.91, 1.0},
                                 {0.60, 0.60, 0.60, 0.60, 0.65, 0.75, 0.84, 0.93, 1.0},
                                 {0.70, 0.70, 0.70, 0.70, 0.70, 0.78, 0.89, 1.0, 1.0},
                                 {0.80, 0.80, 0.80, 0.80, 0.80, 0.89, 0.98, 1.0, 1.0},
                                 {0.90, 0.90, 0.90, 0.90, 1.0, 1.0, 1.0, 1.0, 1.0},
                                 {1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0}};
// Brink depth, circular: yo/D at TW/D = 0.0 .. 1.0 and X = Q/D^2.5 = 0 .. 6 ft^0.5/s; the same
// manual's circular-outlet curves (2006).
const double kCircularBrink[11][7] = {
    {0, 0.325, 0.47, 0.57, 0.655, 0.82, 0.975},   {0.10, 0.33, 0.475, 0.575, 0.66, 0.82, 0.98},
    {0.20, 0.34, 0.48, 0.58, 0.67, 0.825, 0.985}, {0.30, 0.36, 0.49, 0.59, 0.675, 0.83, 0.99},
    {0.40, 0.41, 0.51, 0.61, 0.68, 0.845, 1.0},   {0.50, 0.50, 0.545, 0.63, 0.71, 0.87, 1.0},
    {0.60, 0.60, 0.60, 0.67, 0.74, 0.91, 1.0},    {0.70, 0.70, 0.70, 0.72, 0.78, 0.97, 1.0},
    {0.80, 0.80, 0.80, 0.80, 0.84, 1.0, 1.0},     {0.90, 0.90, 0.90, 0.90, 0.94, 1.0, 1.0},
    {1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0}};

// USBR Type VI (impact) basin dimensions for WB = 4 .. 20 ft, in inches: H1, L, H2, H3, L1, L2, H4, W1, W2,
// T3, T2, T1, T4, T5; the impact-basin dimension table of the energy-dissipator design manual,
// 3rd ed. (2006).
const double kImpactBasin[17][14] = {{37, 65, 18, 8, 28, 37, 20, 4, 13, 6, 6, 6, 6, 3},
                                     {46, 80, 23, 10, 35, 46, 25, 5, 17, 6, 6, 6, 6, 3},
                                     {55, 96, 27, 12, 41, 55, 30, 6, 20, 6, 6, 6, 6, 3},
                                     {65, 113, 31, 14, 48, 65, 35, 6, 23, 6, 6, 6, 6, 3},
                                     {74, 128, 36, 16, 55, 74, 40, 7, 26, 7, 7, 6, 6, 3},
                                     {83, 144, 41, 18, 62, 83, 45, 8, 30, 8, 7, 7, 7, 3},
                                     {92, 161, 45, 20, 69, 92, 50, 9, 33, 9, 8, 8, 8, 3},
                                     {101, 175, 50, 22, 76, 101, 55, 10, 36, 9, 9, 8, 8, 4},
                                     {110, 192, 54, 24, 82, 110, 60, 11, 36, 10, 10, 8, 9, 4},
                                     {120, 208, 59, 26, 89, 120, 65, 12, 36, 10, 11, 8, 10, 4},
                                     {129, 224, 63, 28, 96, 129, 70, 13, 36, 11, 12, 8, 11, 5},
                                     {138, 240, 67, 30, 102, 138, 75, 14, 36, 12, 12, 8, 12, 5},
                                     {147, 256, 72, 32, 109, 147, 80, 15, 36, 12, 12, 9, 12, 6},
                                     {156, 270, 76, 34, 116, 156, 85, 16, 36, 12, 13, 9, 12, 6},
                                     {165, 287, 80, 36, 123, 165, 90, 16, 36, 13, 13, 9, 13, 7},
                                     {175, 304, 85, 38, 130, 175, 95, 17, 36, 13, 14, 10, 13, 7},
                                     {184, 319, 90, 40, 137, 184, 100, 18, 36, 14, 14, 10, 14, 8}};

// Depth of a rectangle twice as wide as deep that has the flow area A = q/v: 2y * y = A gives y =
// sqrt(A/2). With q = 100 and v = 12.5, A is 8 and the depth 2. Zero velocity or negative flow
// gives 0, which callers test for before dividing by it.
double EquivalentDepth(double q, double v) {
  return v > 0.0 && q >= 0.0 ? std::sqrt(0.5 * q / v) : 0.0;
}

// A depth of zero or less gives 0 instead of a division by zero, so such an outlet counts as
// subcritical.
double Froude(double v, double y) { return y > 0.0 ? v / std::sqrt(kGravity * y) : 0.0; }

// The limit is exclusive: exactly 3.0 fails. The text is written only on failure, so a caller's
// string is otherwise unchanged.
bool BelowThree(const EEnergyDissipator& d, const ECrossing& crossing, int row, std::string& text) {
  if (d.GetOutletFroudeNumber(crossing, row) < 3.0) return true;
  text = "FR OUT OF RANGE";
  return false;
}

// Design depth y of Contra Costa and hook basins and the equivalent width W0.
void DesignDepth(const EEnergyDissipator& d, const ECrossing& crossing, int row, double& y,
                 double& w0) {
  const double q = d.GetCulvertFlow(crossing, row);
  const double v = d.GetOutletVelocity(crossing, row);
  const int shape = d.GetCulvertShape(crossing);
  const double ye = EquivalentDepth(q, v);
  // A box (shape 2) keeps its real outlet depth and width. Other shapes take the equivalent depth,
  // and those that are not circular also take the width 2 ye of that same 2:1 rectangle, so depth
  // times width still equals the flow area.
  y = shape == 2 ? d.GetOutletDepth(crossing, row) : ye;
  if (shape == 1)
    w0 = d.GetCulvertRise(crossing);
  else if (shape == 2)
    w0 = d.GetCulvertWidth(crossing);
  else
    w0 = 2.0 * ye;
}

}  // namespace

// Interpolates yo/D in two directions, first by tailwater and then by discharge, and gets the
// velocity from Q over the flow area at that depth. Kind 1 is circular and ignores b; other kinds
// use the box table. Without a positive D, or for a box without a positive b, both results stay 0
// and the flag stays false.
void ComputeBrinkDepth(double Q, int kind, double b, double D, double TW, double& velocity,
                       double& depth, bool* outOfRange) {
  if (outOfRange) *outOfRange = false;
  velocity = 0.0;
  depth = 0.0;
  if (!(D > 0.0) || (kind == 2 && !(b > 0.0))) return;
  const double x = kind == 1 ? Q / std::pow(D, 2.5) : Q / (b * std::pow(D, 1.5));
  // Finds the column at the right-hand end of the interval holding X; X = 2.4 gives col = 3. The
  // search starts at 1 so that col - 1 is a valid index. A circular X up to 6 stops at column 6,
  // the last one of its table.
  int col = 8;
  for (int i = 1; i <= 7; ++i) {
    if (x <= i) {
      col = i;
      break;
    }
  }
  // Same search for the tailwater row, in steps of 0.1: TW/D = 0.34 gives row = 4, between the
  // rows for 0.3 and 0.4.
  const double y = TW / D;
  int row = 10;
  for (int i = 1; i <= 9; ++i) {
    if (y <= i / 10.0) {
      row = i;
      break;
    }
  }
  // Fraction of the way from row - 1 to row: for TW/D = 0.34 it is 10 * (0.34 - 0.3) = 0.4.
  const double s = 10.0 * (y - (row - 1) / 10.0);
  // Blends the two neighbouring tailwater rows in one column. Circular, s = 0.4, rows 3 and 4:
  // column 2 gives 0.49 + 0.4 * 0.02 = 0.498 and column 3 gives 0.598.
  auto value = [&](int c) {
    const double lo = kind == 1 ? kCircularBrink[row - 1][c] : kBoxBrink[row - 1][c];
    const double hi = kind == 1 ? kCircularBrink[row][c] : kBoxBrink[row][c];
    return lo + s * (hi - lo);
  };
  double ratio;
  if (kind == 1 && x > 6.0) {
    // The circular table ends at X = 6: its last column holds.
    ratio = value(6);
    if (outOfRange) *outOfRange = true;
  } else {
    // Blend between the two columns, which are one unit of X apart. With X = 2.4, t is 0.4 and the
    // values above give 0.498 + 0.4 * 0.1 = 0.538, so a barrel with D = 4 has a brink depth of
    // 2.152.
    const double t = x - (col - 1);
    const double v0 = value(col - 1);
    ratio = v0 + t * (value(col) - v0);
  }
  depth = D * ratio;
  if (kind == 2) {
    velocity = depth > 0.0 ? Q / (depth * b) : 0.0;
    return;
  }
  // Theta is half the angle the water surface subtends at the pipe centre, from cos(theta) = 1 - 2
  // yo/D. The clamp keeps acos in its domain when the interpolated ratio exceeds 1; the area is
  // then that of the full pipe. Half full with D = 4, theta is pi/2 and the area 4 * pi/2 = 6.28.
  const double c = std::clamp(1.0 - 2.0 * ratio, -1.0, 1.0);
  const double theta = std::fabs(c) == 1.0 ? kPi : std::acos(c);
  const double area = D * D * theta / 4.0 - std::sin(theta) * (D / 2.0) * (D / 2.0 - depth);
  velocity = area > 0.0 ? Q / area : 0.0;
}

// ---------------------------------------------------------------------------
// Riprap basin

bool EDissSlRiprap::CheckFroude(const ECrossing& crossing, int row, std::string& text) const {
  return BelowThree(*this, crossing, row, text);
}

// Decides which depth and velocity the basin is designed for. Subcritical outlet flow draws down
// towards the brink, so the table values replace the outlet values; otherwise the outlet values
// hold. With froudeTest false a circular outlet uses the table whatever its Froude number; the
// other shapes ignore the argument.
EDissSlRiprap::Brink EDissSlRiprap::ComputeBrink(const ECrossing& crossing, int row,
                                                 bool froudeTest) const {
  Brink br;
  const double q = GetCulvertFlow(crossing, row);
  const double v = GetOutletVelocity(crossing, row);
  const double d = GetCulvertRise(crossing);
  const double yout = GetOutletDepth(crossing, row);
  const double tw = GetTailwaterDepth(crossing, row);
  switch (GetCulvertShape(crossing)) {
    case 1:
      br.ye = EquivalentDepth(q, v);
      br.w0 = d;
      br.froude = Froude(v, br.ye);
      if (!froudeTest || br.froude < 1.0) {
        ComputeBrinkDepth(q, 1, d, d, tw, br.velocity, br.depth, &br.outOfRange);
        // The brink velocity implies a new flow area, so ye and the Froude number must be worked
        // out again; the first pair served only to choose the branch.
        br.ye = EquivalentDepth(q, br.velocity);
        br.froude = Froude(br.velocity, br.ye);
      } else {
        br.depth = yout;
        br.velocity = v;
      }
      break;
    case 2:
      br.ye = yout;
      br.w0 = GetCulvertWidth(crossing);
      br.froude = Froude(v, yout);
      if (br.froude < 1.0) {
        ComputeBrinkDepth(q, 2, br.w0, d, tw, br.velocity, br.depth, &br.outOfRange);
        // For a box the brink depth is itself the design depth, with no equivalent rectangle
        // needed.
        br.ye = br.depth;
        br.froude = Froude(br.velocity, br.ye);
      } else {
        br.depth = yout;
        br.velocity = v;
      }
      break;
    // The brink tables cover circular and box outlets only, so other shapes are designed from the
    // outlet values, with ye as depth and 2 ye as width.
    default:
      br.ye = EquivalentDepth(q, v);
      br.w0 = 2.0 * br.ye;
      br.depth = yout;
      br.velocity = v;
      br.froude = Froude(v, br.ye);
      break;
  }
  // C0 rises with the tailwater ratio TW/ye between 0.75 and 1 and is constant outside. The pieces
  // join without a jump: at 0.75 the ramp gives 2.0 or 1.4, at 1 it gives 3.0 or 2.4. A ratio of
  // 0.9 gives 2.6 for the best fit and 2.0 otherwise.
  const double r = br.ye > 0.0 ? tw / br.ye : 0.0;
  const bool bestFit = Data().m_velocityCondition == 1;
  if (r <= 0.75)
    br.coefficient = bestFit ? 2.0 : 1.4;
  else if (r <= 1.0)
    br.coefficient = bestFit ? 4.0 * r - 1.0 : 4.0 * r - 1.6;
  else
    br.coefficient = bestFit ? 3.0 : 2.4;
  return br;
}

// Needs positive D50 and DMax from the caller. All tests that can fail come before the first write
// to the data.
bool EDissSlRiprap::Compute(const ECrossing& crossing, int row) {
  if (!(Data().m_d50 > 0.0) || !(Data().m_dMax > 0.0)) return false;
  const double q = GetCulvertFlow(crossing, row);
  const double v = GetOutletVelocity(crossing, row);
  const double yout = GetOutletDepth(crossing, row);
  // Without flow through the outlet there is no brink to design from.
  if (!(q > 0.0) || !(v > 0.0)) return false;
  const Brink br = ComputeBrink(crossing, row, true);
  // The pool formula divides by ye and raises D50/ye to a negative power, so ye must be positive.
  if (!(br.ye > 0.0)) return false;

  Data().m_tailwater = GetTailwaterDepth(crossing, row);
  Data().m_ye = br.ye;
  Data().m_w0 = br.w0;
  Data().m_brinkDepth = br.depth;
  Data().m_brinkVelocity = br.velocity;
  Data().m_froude = br.froude;
  Data().m_poolCoefficient = br.coefficient;
  Data().m_outOfRange = br.outOfRange;

  // Riprap basin: scour-pool depth hs/ye = 0.86 (D50/ye)^-0.55 Fr - C0, with C0 by TW/ye above,
  // as the energy-dissipator design manual, 3rd ed. (2006), gives it.
  Data().m_poolDepth =
      std::max(0.0, (0.86 * std::pow(Data().m_d50 / Data().m_ye, -0.55) * Data().m_froude -
                     Data().m_poolCoefficient) *
                        Data().m_ye);
  // Both lengths are the larger of a pool-depth multiple and an outlet-width multiple. With hs = 2
  // and W0 = 5, the pool is 20 long, the apron 10 and the basin 30; the width below then becomes 5
  // + 2 * 30 / 3 = 25, a widening of 1 in 3 on each side.
  Data().m_poolLength = std::max(10.0 * Data().m_poolDepth, 3.0 * Data().m_w0);
  Data().m_apronLength = std::max(5.0 * Data().m_poolDepth, Data().m_w0);
  Data().m_basinLength = Data().m_apronLength + Data().m_poolLength;
  // The larger of 3 D50 and 2 DMax, and below it the larger of 2 D50 and 1.5 DMax. D50 = 0.5 with
  // DMax = 1 gives 2.0 here and 1.5 for the rest of the basin.
  Data().m_foreslopeThickness =
      3.0 * Data().m_d50 >= 2.0 * Data().m_dMax ? 3.0 * Data().m_d50 : 2.0 * Data().m_dMax;
  Data().m_thickness =
      2.0 * Data().m_d50 >= 1.5 * Data().m_dMax ? 2.0 * Data().m_d50 : 1.5 * Data().m_dMax;
  Data().m_basinWidth = Data().m_w0 + 2.0 * Data().m_basinLength / 3.0;
  ComputeTrapezoidCriticalDepth(q, 2.0, Data().m_basinWidth, Data().m_criticalDepth,
                                Data().m_velocityCritical);
  // Tailwater area of a trapezoid with 2:1 sides: TW = 2 and a width of 25 give 8 + 50 = 58.
  // Without tailwater the area is 0 and the velocity is marked undefined.
  const double area =
      2.0 * Data().m_tailwater * Data().m_tailwater + Data().m_tailwater * Data().m_basinWidth;
  Data().m_velocityTailwater = area > 0.0 ? q / area : kEnergyUndefined;

  // High tailwater carries the jet past the basin, so velocities and stone sizes are also
  // estimated downstream. For shapes other than the box this branch overwrites ye and W0 with
  // outlet values; the steps that need the brink values must therefore stay above it.
  if (Data().m_tailwater / Data().m_ye > 0.75) {
    const int shape = GetCulvertShape(crossing);
    double area0;
    if (shape == 2) {
      area0 = yout * Data().m_w0;
    } else {
      Data().m_ye = EquivalentDepth(q, v);
      Data().m_w0 = shape == 1 ? GetCulvertRise(crossing) : 2.0 * Data().m_ye;
      area0 = q / v;
    }
    // Diameter of the circle with the same flow area, which scales the distances; an area of 12.57
    // gives 4.
    const double de = std::sqrt(4.0 * area0 / kPi);
    const double relative = de > 0.0 ? Data().m_basinLength / de : 0.0;
    // The four points lie at 1 to 4 basin lengths. With a basin of 30 and De = 4, x is 7.5 at the
    // first, where the quadratic leaves about 0.74 v, and 15 at the second, where the power law
    // leaves about 0.40 v.
    for (int k = 1; k <= 4; ++k) {
      const double x = k * relative;
      // Riprap basin: velocity decay by relative distance x = L/De, quadratic fit below 10,
      // power law from 10.
      const double vel = x < 10.0 ? v * (-0.0027 * x * x - 0.0171 * x + 1.0248)
                                  : 6.1803 * v * std::pow(x, -1.0072);
      Data().m_downstreamVelocity[k - 1] = vel;
      // The size curve's own 2g (64.34, not 64.4 or 64.348); 1.65 is the stone's submerged
      // specific gravity.
      Data().m_downstreamSize[k - 1] = vel * vel / 64.34 * 0.692 / 1.65;
    }
  }
  return true;
}

// Searches upward for the largest stone, in steps of 0.001, that still has hs/D50 of at least 2.
// The ratio falls as the stone grows, so the first size below 2 ends the search and the step
// before it is returned: stopping at 0.412 returns 0.411, and stopping at the first step returns
// 0. The tailwater in the data is overwritten.
double EDissSlRiprap::ComputeD50(const ECrossing& crossing, int row) {
  Data().m_tailwater = GetTailwaterDepth(crossing, row);
  const double q = GetCulvertFlow(crossing, row);
  const double v = GetOutletVelocity(crossing, row);
  const Brink br = ComputeBrink(crossing, row, q > 0.0 && v > 0.0);
  for (int i = 1; i <= kD50Steps; ++i) {
    const double d50 = 0.001 * i;
    const double ratio =
        (0.86 * std::pow(d50 / br.ye, -0.55) * br.froude - br.coefficient) * br.ye / d50;
    if (ratio < 2.0) return d50 - 0.001;
  }
  // One step past the searched range, 200.001, which differs from any size the loop can return.
  return 0.001 * (kD50Steps + 1);
}

// ---------------------------------------------------------------------------
// Contra Costa basin

bool EDissSlContraCosta::CheckFroude(const ECrossing& crossing, int row, std::string& text) const {
  return BelowThree(*this, crossing, row, text);
}

// Tailwater must stay below half the rise; with a rise of 4, a tailwater of exactly 2 already
// fails.
bool EDissSlContraCosta::CheckTailwater(const ECrossing& crossing, int row,
                                        std::string& text) const {
  if (GetTailwaterDepth(crossing, row) < 0.5 * GetCulvertRise(crossing)) return true;
  text = "TW TOO HIGH";
  return false;
}

// Stores W0, H2 and y2 together, in that order because y2 is a multiple of H2. Without a positive
// design depth and velocity it returns false before writing, since the Froude term divides by one
// and is itself divided into the ratio a.
bool EDissSlContraCosta::ComputeDepths(const ECrossing& crossing, int row) {
  double y = 0.0, w0 = 0.0;
  DesignDepth(*this, crossing, row, y, w0);
  const double v = GetOutletVelocity(crossing, row);
  if (!(y > 0.0) || !(v > 0.0)) return false;
  Data().m_w0 = w0;
  // Contra Costa basin: sill height H2 by the width ratio a and the Froude term 1.35 V^2/(g y).
  Data().m_h2 = y * std::pow(Data().m_a / (1.35 * v * v / (kGravity * y)), -0.546);
  Data().m_y2 = 1.3 * std::pow(Data().m_a, 0.36) * Data().m_h2;
  return true;
}

double EDissSlContraCosta::GetChannelWidth(const ECrossing& crossing) const {
  return GetChannelBottomWidth(crossing);
}

// Not a plain read: it recomputes W0, H2 and y2 in the data. A result of 0 means that there is no
// usable outlet flow.
double EDissSlContraCosta::GetMaxDepth(const ECrossing& crossing, int row) {
  if (!ComputeDepths(crossing, row)) return 0.0;
  return Data().m_y2;
}

// The allowed basin width runs from W0 to 3 W0, so W0 = 4 gives 4 to 12. The upper limit is also
// the return value, and W0 is stored in the data.
double EDissSlContraCosta::GetBasinWidthRange(const ECrossing& crossing, int row, double& low,
                                              double& high) {
  double y = 0.0;
  DesignDepth(*this, crossing, row, y, Data().m_w0);
  low = Data().m_w0;
  high = 3.0 * Data().m_w0;
  return high;
}

bool EDissSlContraCosta::Compute(const ECrossing& crossing, int row) {
  if (!(Data().m_a > 0.0) || !(Data().m_b > 0.0) || !(Data().m_basinWidth > 0.0)) return false;
  const EDissSlContraCostaData saved = Data();
  if (!ComputeDepths(crossing, row)) {
    Data() = saved;
    return false;
  }
  // The remaining sizes scale with H2 and y2, so ComputeDepths has to come first. With a = 2.5 and
  // H2 = 2: H1 = 1, L2 = 5, L1 = 2.5 and L3 = 0.4^0.68 * 3.75 * 5, about 10.06.
  Data().m_h1 = Data().m_h2 / 2.0;
  Data().m_l2 = Data().m_a * Data().m_h2;
  Data().m_l1 = Data().m_a * Data().m_h2 / 2.0;
  Data().m_l3 = std::pow(1.0 / Data().m_a, 0.68) * 3.75 * Data().m_a * Data().m_h2;
  Data().m_h3 = Data().m_b * Data().m_y2;
  Data().m_exitWidth = Data().m_basinWidth;
  ComputeTrapezoidCriticalDepth(GetCulvertFlow(crossing, row), 1.0, Data().m_basinWidth,
                                Data().m_exitDepth, Data().m_exitVelocity);
  return true;
}

// ---------------------------------------------------------------------------
// Hook basin

bool EDissSlHook::CheckFroude(const ECrossing& crossing, int row, std::string& text) const {
  // The lower limit is included and the upper one is not, matching the outer ends of the Froude
  // bands in Compute.
  const double fr = GetOutletFroudeNumber(crossing, row);
  if (fr >= 1.8 && fr < 3.0) return true;
  text = "FR OUT OF RANGE";
  return false;
}

// Twice the equivalent width W0, which is stored in the data on the way; the design depth is not
// needed here.
double EDissSlHook::GetMaxBasinBottomWidth(const ECrossing& crossing, int row) {
  double y = 0.0;
  DesignDepth(*this, crossing, row, y, Data().m_w0);
  return 2.0 * Data().m_w0;
}

// Takes the channel's bottom width as the downstream width, which Compute requires to be positive.
double EDissSlHook::InitDownstreamWidth(const ECrossing& crossing) {
  Data().m_downstreamWidth = GetChannelBottomWidth(crossing);
  Data().m_widthSet = true;
  return Data().m_downstreamWidth;
}

// Horizontal run per unit of height. Wall options other than 1 give 0, and Compute then treats the
// exit section as a rectangle.
double EDissSlHook::GetBasinSideSlope() const {
  if (Data().m_wallOption != 1) return 0.0;
  if (Data().m_sideSlopeChoice == 0) return 1.5;
  if (Data().m_sideSlopeChoice == 1) return 2.0;
  return 0.0;
}

bool EDissSlHook::Compute(const ECrossing& crossing, int row) {
  const double a = Data().m_downstreamWidth;
  if (Data().m_wallOption == 0) {
    if (!(Data().m_flareAngle > 0.0) || !(a > 0.0) || !(Data().m_l1Ratio > 0.0) ||
        !(Data().m_w2Ratio > 0.0) || !(Data().m_l2Ratio > 0.0))
      return false;
  } else if (!(a > 0.0)) {
    return false;
  }
  // Dimensions are written before the flow factor is known, so a copy is kept to undo them if no
  // factor applies.
  const EDissSlHookData saved = Data();
  double y = 0.0;
  DesignDepth(*this, crossing, row, y, Data().m_w0);
  const double q = GetCulvertFlow(crossing, row);
  const double v = GetOutletVelocity(crossing, row);
  const double fr = GetOutletFroudeNumber(crossing, row);
  const double w0 = Data().m_w0;
  Data().m_h4 = 0.67 * y;
  Data().m_w5 = 0.33 * a;

  double af = 0.0;
  if (Data().m_wallOption != 0) {
    // With this wall type the plan dimensions are fixed multiples of W0. For W0 = 4: LB = 12, W1 =
    // 4, W2 = 2.6, W4 = 0.64 and W3 = (2.6 - 0.64) / 2 = 0.98.
    Data().m_lb = 3.0 * w0;
    Data().m_l1 = 1.25 * w0;
    Data().m_l2 = 2.085 * w0;
    Data().m_w1 = w0;
    Data().m_w2 = 0.65 * w0;
    Data().m_w4 = 0.16 * w0;
    Data().m_w3 = (Data().m_w2 - Data().m_w4) / 2.0;
    if (Data().m_sideSlopeChoice == 0)
      Data().m_h6 = 3.33 * y;
    else if (Data().m_sideSlopeChoice == 1)
      Data().m_h6 = 2.69 * y;
    Data().m_h5 = 0.7 * Data().m_h6;
    Data().m_h2 = y;
    Data().m_h1 = 0.78 * y;
    Data().m_h3 = 1.4 * 0.78 * y;
    Data().m_radius = 0.4 * 0.78 * y;
    // Hook basin flow factor Af (dimensionless): linear fits in Fr, narrow and wide basins.
    const double narrow = (fr >= 1.8 && fr < 2.3)   ? 1.16 * fr - 0.771
                          : (fr >= 2.3 && fr < 3.0) ? 0.411 * fr + 0.973
                                                    : 0.0;
    const double wide = (fr >= 1.8 && fr < 2.3)   ? 0.366 * fr + 0.794
                        : (fr >= 2.3 && fr < 3.0) ? 0.777 * fr - 0.159
                                                  : 0.0;
    // Up to 1.25 W0 the narrow fit holds, beyond 1.75 W0 the wide one, and between them their
    // mean. At Fr = 2 the fits give 1.549 and 1.526, so a basin 1.5 W0 wide takes 1.5375.
    if (a <= 1.25 * w0)
      af = narrow;
    else if (a <= 1.75 * w0)
      af = (fr >= 1.8 && fr < 3.0) ? (narrow + wide) / 2.0 : 0.0;
    else
      af = wide;
  } else {
    const double t = std::tan(Data().m_flareAngle * kPi / 180.0);
    // Length over which walls flaring by the given angle widen the basin from W0 to a. With W0 =
    // 4, a = 12 and a tangent of 0.5, LB is 8; a first hook row at L1 = 6 then sees a width W1 of
    // 10.
    Data().m_lb = (a - w0) / (2.0 * t);
    Data().m_l1 = Data().m_l1Ratio * Data().m_lb;
    Data().m_w1 = w0 + 2.0 * Data().m_l1 * t;
    Data().m_w2 = Data().m_w2Ratio * Data().m_w1;
    Data().m_l2 = Data().m_l2Ratio * Data().m_lb;
    Data().m_h6 = 2.0 * y;
    Data().m_h5 = 0.94 * 2.0 * y;
    // Dividing by 1.4 makes H3, which equals y, 1.4 times H1, the same proportion as in the other
    // wall branch.
    const double yp = y / 1.4;
    Data().m_h1 = yp;
    Data().m_h2 = 1.3 * yp;
    Data().m_h3 = y;
    Data().m_radius = 0.4 * yp;
    auto widths = [&](double k) {
      Data().m_w4 = k * w0;
      Data().m_w3 = (Data().m_w2 - Data().m_w4) / 2.0;
    };
    // Keeps W3/W4 between 1.4 and 2.6. The replacements make W4 a quarter or a sixth of W2, for
    // ratios of 1.5 and 2.5, both inside the range, so the second test cannot undo the first. With
    // W0 = 4 and W2 = 2, W4 starts at 0.64 and W3 at 0.68, then they become 0.5 and 0.75.
    widths(0.16);
    if (Data().m_w3 < 1.4 * Data().m_w4) widths(Data().m_w2 / (4.0 * w0));
    if (Data().m_w3 > 2.6 * Data().m_w4) widths(Data().m_w2 / (6.0 * w0));
    // Af of the warped-wingwall design: linear fits in Fr by basin length LB/W0.
    double f1 = 0.0;
    if (fr >= 1.8 && fr < 2.3)
      f1 = 0.682 * fr + 0.118;
    else if (fr >= 2.3 && fr < 2.6)
      f1 = 0.56 * fr + 0.408;
    else if (fr >= 2.6 && fr < 3.0)
      f1 = 0.2 * fr + 1.35;
    double g = 0.0;
    if (fr >= 1.8 && fr < 2.0)
      g = 0.65 * fr + 0.102;
    else if (fr >= 2.0 && fr < 2.5)
      g = 0.491 * fr + 0.421;
    else if (fr >= 2.5 && fr < 3.0)
      g = 0.474 * fr + 0.456;
    const double long1 = 0.632 * fr - 0.0039;
    // Longer basins move from the first fit to the second and then to the third, with means in
    // between. For LB = 4 W0 and Fr = 2.4, the fits 1.752 and 1.599 average to about 1.676.
    if (Data().m_lb <= 3.25 * w0)
      af = f1;
    else if (Data().m_lb <= 4.25 * w0)
      af = (f1 + g) / 2.0;
    else if (Data().m_lb <= 5.75 * w0)
      af = (long1 + g) / 2.0;
    else
      af = long1;
  }
  // Outside the Froude bands the flow factor is 0 and the exit has no velocity.
  if (!(af > 0.0) || !(q > 0.0) || !(v > 0.0)) {
    Data() = saved;
    return false;
  }
  Data().m_flowFactor = af;
  // The flow factor is the ratio of outlet to exit velocity, so dividing by it gives the exit
  // velocity, and continuity then gives the exit area.
  Data().m_exitVelocity = v / af;
  const double area = q / Data().m_exitVelocity;
  const double z = GetBasinSideSlope();
  // Starts from the rectangular depth and corrects it by the relative area error until that is
  // below 0.001. With z = 2, a = 10 and an area of 20, the depth goes 2, 1.2, 1.507 and settles
  // near 1.53. Vertical walls pass in the first round.
  double yb = area / a;
  for (int round = 0; round < kExitDepthRounds; ++round) {
    const double f = (z * yb * yb + a * yb - area) / area;
    if (std::fabs(f) < 0.001) break;
    yb = (1.0 - f) * yb;
  }
  Data().m_exitDepth = yb;
  return true;
}

// ---------------------------------------------------------------------------
// USBR Type VI impact basin

bool EDissSlUsbr6::CheckTailwater(const ECrossing& crossing, int row, std::string& text) const {
  if (GetTailwaterDepth(crossing, row) > 0.0) return true;
  text = "TW NEEDED";
  return false;
}

std::string EDissSlUsbr6::GetOtherLimitText(int index) const {
  switch (index) {
    case 0: return "Q < 400 cfs";
    case 1: return "VO <  50 fps";
    default: return std::string();
  }
}

// Indexes follow GetOtherLimitText: 0 is the flow, 1 the velocity, and other indexes have no limit
// and pass. Both limits are exclusive, so 400 cfs fails.
bool EDissSlUsbr6::CheckOtherLimit(const ECrossing& crossing, int row, int index,
                                   std::string& text) const {
  if (index == 0 && !(GetCulvertFlow(crossing, row) < 400.0)) {
    text = "Q TOO HIGH";
    return false;
  }
  if (index == 1 && !(GetOutletVelocity(crossing, row) < 50.0)) {
    text = "VO TOO HIGH";
    return false;
  }
  return true;
}

bool EDissSlUsbr6::Compute(const ECrossing& crossing, int row) {
  const double q = GetCulvertFlow(crossing, row);
  const double v = GetOutletVelocity(crossing, row);
  const int shape = GetCulvertShape(crossing);
  // Circular outlets and shapes 3 to 10 use the equivalent depth; a box and higher shape codes use
  // the outlet depth.
  const bool equivalent = shape == 1 || (shape >= 3 && shape <= 10);
  const double y = equivalent ? EquivalentDepth(q, v) : GetOutletDepth(crossing, row);
  // The design needs flow leaving the outlet.
  if (!(q > 0.0) || !(v > 0.0) || !(y > 0.0)) return false;

  const double fr = v / std::sqrt(kGravity * y);
  // USBR Type VI basin: width ratio E/WB and the loss ratio r by the Froude number (linear fits).
  double h;
  if (fr > 0.0 && fr <= 3.0)
    h = 0.28 * fr;
  else if (fr > 3.0 && fr <= 5.0)
    h = 0.4 * fr - 0.36;
  else
    h = 0.57 * fr - 1.2;
  // Energy at the outlet, velocity head plus depth. With v = 20 and y = 2 it is about 8.2; Fr is
  // about 2.49, h about 0.70, and e/h of about 11.8 rounds to a 12 ft basin. The width is held to
  // at least 4 ft and to whole feet because the table starts there and steps by 1 ft.
  const double e = v * v / kTwoG + y;
  Data().m_width = std::floor(std::max(e / h, 4.0) + 0.5);
  double r;
  if (fr >= 4.0)
    r = 0.05 * fr + 0.415;
  else if (fr > 2.0)
    r = 0.09 * fr + 0.253;
  else
    r = 0.29 * fr - 0.152;
  Data().m_hb = e - r * e;
  // Critical depth for the flow per foot of basin width, the 0.315 being close to the cube root of
  // 1/g in feet. With q = 240 and a width of 12, yc is about 2.32 and the velocity about 8.6.
  Data().m_yc = 0.315 * std::pow(q / Data().m_width, 2.0 / 3.0);
  Data().m_vc = q / (Data().m_yc * Data().m_width);

  // Row 0 is the 4 ft basin, so 12 ft reads row 8. Above 20 ft the flag is set and the 20 ft row
  // supplies the dimensions, while m_width keeps the computed width.
  int tableRow = static_cast<int>(Data().m_width) - 4;
  Data().m_outOfRange = tableRow > 16;
  tableRow = std::clamp(tableRow, 0, 16);
  const double* t = kImpactBasin[tableRow];
  // Inches to feet; the 12 ft row gives H1 = 110 / 12 = 9.17. The indexes follow the table's
  // column order, in which the thicknesses run T3, T2, T1, T4, T5.
  Data().m_h1 = t[0] / 12.0;
  Data().m_length = t[1] / 12.0;
  Data().m_h2 = t[2] / 12.0;
  Data().m_h3 = t[3] / 12.0;
  Data().m_l1 = t[4] / 12.0;
  Data().m_l2 = t[5] / 12.0;
  Data().m_h4 = t[6] / 12.0;
  Data().m_w1 = t[7] / 12.0;
  Data().m_w2 = t[8] / 12.0;
  Data().m_t3 = t[9] / 12.0;
  Data().m_t2 = t[10] / 12.0;
  Data().m_t1 = t[11] / 12.0;
  Data().m_t4 = t[12] / 12.0;
  Data().m_t5 = t[13] / 12.0;
  return true;
}

}  // namespace qv7Energy
