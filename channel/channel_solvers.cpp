// Prismatic shapes (trapezoid, rectangle, triangle, circle, box) and the depth root finder.
#include <cmath>

#include "channel/channel_calcs.h"
#include "channel/channel_log.h"
#include "foundation/numbers/finite_guard.h"
#include "foundation/numbers/physical_constants.h"

namespace ChannelCalcs {

namespace {

constexpr int kMaxTargetIterations = 100;
// Reaching this cap, or the circle's below, makes the solver return false without a message, after
// the normal-flow results were stored.
constexpr int kMaxTrapezoidCriticalPasses = 1000;
constexpr int kMaxCircleCriticalHalvings = 200;
// The circle carries its largest flow a little below the crown (y/D = 0.938 by
// Manning's equation).
constexpr double kCircleMaxFlowDepthRatio = 0.9382;

const char* const kNoFlowMessage =
    "This channel will not handle that flow.  Either increase the pipe diameter or decrease the "
    "flow";

void Log(bool a_silent, const char* a_message) {
  if (!a_silent) LogChannelMessage(a_message, 48);
}

// Manning's equation (Manning, 1891) in U.S. customary units.
double ManningFactor(const EChannelCalcs& a_calc) {
  // The part of Manning's equation that does not change with depth; n must not be 0.
  return kManningK / a_calc.m_manningsN * std::sqrt(a_calc.m_longSlope);
}

double ManningFlow(const EChannelCalcs& a_calc, double a_area, double a_perimeter) {
  return ManningFactor(a_calc) * a_area * std::pow(a_area / a_perimeter, 2.0 / 3.0);
}

// Wetted length of both banks per foot of depth: side slopes of 2 and 2 give 2 * sqrt(5) = 4.47.
double SideLengthFactor(double a_z1, double a_z2) {
  return std::sqrt(1 + a_z1 * a_z1) + std::sqrt(1 + a_z2 * a_z2);
}

// Segment area from the central angle of the water surface in radians. Half full, a pipe of
// diameter 2 has the angle pi and the area 4 / 8 * pi = 1.57.
double CircleArea(double a_d, double a_theta) {
  return a_d * a_d / 8 * (a_theta - std::sin(a_theta));
}

}  // namespace

// Gives the root finder the flow and its derivative by depth, from the product rule on area *
// r^(2/3). The depth must be above 0, since a radius of 0 to the power -1/3 is infinite.
void RectangularFlowFunction(double a_depth, const EChannelCalcs& a_calc, double& a_q,
                             double& a_dq) {
  const double b = a_calc.m_width;
  const double k = ManningFactor(a_calc);
  const double area = b * a_depth;
  const double perimeter = 2 * a_depth + b;
  const double r = area / perimeter;
  const double dr = b / perimeter - 2 * b * a_depth / (perimeter * perimeter);
  a_q = k * area * std::pow(r, 2.0 / 3.0);
  a_dq = k * (b * std::pow(r, 2.0 / 3.0) + 2.0 / 3.0 * area * std::pow(r, -1.0 / 3.0) * dr);
}

void TrapezoidalFlowFunction(double a_depth, const EChannelCalcs& a_calc, double& a_q,
                             double& a_dq) {
  const double b = a_calc.m_width;
  const double z = a_calc.m_sideSlope1 + a_calc.m_sideSlope2;
  const double e = SideLengthFactor(a_calc.m_sideSlope1, a_calc.m_sideSlope2);
  const double k = ManningFactor(a_calc);
  const double area = a_depth * a_depth * z / 2 + b * a_depth;
  const double perimeter = b + a_depth * e;
  const double top = b + a_depth * z;
  const double r = area / perimeter;
  a_q = k * area * std::pow(r, 2.0 / 3.0);
  // The top width is the derivative of the area, and e that of the perimeter. With both side
  // slopes 0, e is 2 and this becomes the rectangular case.
  a_dq = k * (top * std::pow(r, 2.0 / 3.0) +
              2.0 / 3.0 * area * std::pow(r, -1.0 / 3.0) *
                  (top / perimeter - area * e / (perimeter * perimeter)));
}

// The unknown is the central angle, not the depth, so the root and its tolerance are in radians
// and SolveCircle converts the root afterwards.
void CircularFlowFunction(double a_theta, const EChannelCalcs& a_calc, double& a_q, double& a_dq) {
  const double d = a_calc.m_pipeDiameter;
  const double k = ManningFactor(a_calc);
  const double area = CircleArea(d, a_theta);
  const double dArea = d * d / 8 * (1 - std::cos(a_theta));
  const double r = d / 4 * (1 - std::sin(a_theta) / a_theta);
  const double dr = d / 4 * (std::sin(a_theta) - a_theta * std::cos(a_theta)) / (a_theta * a_theta);
  a_q = k * area * std::pow(r, 2.0 / 3.0);
  a_dq = k * (dArea * std::pow(r, 2.0 / 3.0) + 2.0 / 3.0 * area * std::pow(r, -1.0 / 3.0) * dr);
}

// Finds where the flow equals the target by Newton steps held inside a bracket, with bisection as
// the fallback. The root counts only on true: a failed bracket test leaves a_x1 in it, too many
// iterations the last x.
bool SolveForTarget(const EChannelCalcs& a_calc, FlowFunction a_function, double a_x1, double a_x2,
                    double a_tolerance, double a_target, bool a_silent, double& a_root) {
  a_root = a_x1;
  if (!AllFinite({a_x1, a_x2, a_target})) {
    Log(a_silent, "Root must be bracketed in NewtonRaphson");
    return false;
  }
  double q = 0, dq = 0;
  a_function(a_x1, a_calc, q, dq);
  const double f1 = q - a_target;
  a_function(a_x2, a_calc, q, dq);
  const double f2 = q - a_target;
  a_root = a_x1;
  // Equal signs mean that no crossing was found between the ends. In a sloping channel a target of
  // 0 stops here, because the flow at 0.005 is already larger.
  if ((f1 > 0 && f2 > 0) || (f1 < 0 && f2 < 0)) {
    Log(a_silent, "Root must be bracketed in NewtonRaphson");
    return false;
  }
  if (f1 == 0) return true;
  if (f2 == 0) {
    a_root = a_x2;
    return true;
  }
  // xl is the end where the flow is below the target, even if that is the larger x, so steps can
  // be negative and are compared by fabs.
  double xl = f1 < 0 ? a_x1 : a_x2;
  double xh = f1 < 0 ? a_x2 : a_x1;
  double x = (a_x1 + a_x2) * 0.25;
  double previousStep = std::fabs(a_x2 - a_x1);
  double step = previousStep;
  a_function(x, a_calc, q, dq);
  double f = q - a_target;
  for (int iteration = 0; iteration < kMaxTargetIterations; ++iteration) {
    // Bisects when the Newton step would leave the bracket, or when it exceeds half the step
    // before last: with previousStep 8, f / dq = 5 bisects and 3 does not. A zero slope with a
    // nonzero f also lands here, which avoids the division by dq.
    if (((x - xh) * dq - f) * ((x - xl) * dq - f) > 0 ||
        std::fabs(2 * f) > std::fabs(previousStep * dq)) {
      previousStep = step;
      step = (xh - xl) / 2;
      x = xl + step;
      if (x == xl) {
        a_root = x;
        return true;
      }
    } else {
      previousStep = step;
      step = f / dq;
      const double before = x;
      x -= step;
      if (x == before) {
        a_root = x;
        return true;
      }
    }
    // The tolerance applies to the step in x, not to the flow error. Plain halving from 0.005 to
    // 500000 would get below 0.0001 in 33 passes.
    if (std::fabs(step) < a_tolerance) {
      a_root = x;
      return true;
    }
    a_function(x, a_calc, q, dq);
    f = q - a_target;
    // Replacing the end of the same sign keeps the root between xl and xh.
    if (f < 0)
      xl = x;
    else
      xh = x;
  }
  a_root = x;
  Log(a_silent, "Maximum number of iterations exceeded");
  return false;
}

// Reads the flow, area, perimeter and top width, so a solver must store these four first. The
// Froude number takes area over top width as its depth.
void EChannelCalcs::StoreCommonResults(double a_depth) {
  m_hydRadius = m_areaOfFlow / m_wettedPerimeter;
  m_aveVelocity = m_flow / m_areaOfFlow;
  m_froude = m_aveVelocity / std::sqrt(kGravity * m_areaOfFlow / m_topWidth);
  // The roadside-channel flexible-lining design manual, 3rd ed. (2005), gives the shear of a
  // straight channel: the maximum gamma d S at the deepest point, the mean gamma R S.
  m_calcMaxShearStress = kWaterUnitWeight * a_depth * m_longSlope;
  m_calcAvgShearStress = kWaterUnitWeight * m_hydRadius * m_longSlope;
  m_stabilityFactor = m_permShearStress / m_calcMaxShearStress;
}

bool EChannelCalcs::SolveTrapezoid(bool a_silent) {
  const double b = m_width;
  const double z = m_sideSlope1 + m_sideSlope2;
  const double e = SideLengthFactor(m_sideSlope1, m_sideSlope2);
  const double n = m_manningsN;
  const double s = m_longSlope;
  auto area = [&](double y) { return y * y * z / 2 + b * y; };
  auto perimeter = [&](double y) { return b + y * e; };
  auto top = [&](double y) { return b + y * z; };

  double y = m_depth;
  if (m_calcType == HydCalcs::kCalcFlowFromDepth) {
    m_flow = ManningFlow(*this, area(y), perimeter(y));
  } else {
    if (!SolveForTarget(*this, TrapezoidalFlowFunction, 0.005, 500000, 0.0001, m_flow, a_silent, y))
      return false;
    m_depth = y;
  }
  m_areaOfFlow = area(y);
  m_wettedPerimeter = perimeter(y);
  m_topWidth = top(y);
  StoreCommonResults(y);

  const double q = m_flow;
  auto criticalFlow = [&](double yc) {
    return std::sqrt(kGravity * std::pow(area(yc), 3) / top(yc));
  };
  double yc = n * q / std::pow(kManningK * b * std::sqrt(s), 0.6);
  int passes = 0;
  while (std::fabs(q - criticalFlow(yc)) > 0.0001 * q) {
    if (++passes > kMaxTrapezoidCriticalPasses) return false;
    // Averages the depth with its scaled value: yc 2, q 100 and a critical flow of 80 give (2 +
    // 2.5) / 2 = 2.25. Critical flow can rise with nearly the 2.5th power of depth, where the
    // undamped value would swing ever wider.
    yc = (yc + yc * q / criticalFlow(yc)) / 2;
  }
  m_criticalDepth = yc;
  m_criticalTopWidth = top(yc);
  const double ac = area(yc);
  m_criticalVelocity = q / ac;
  const double rc = ac / perimeter(yc);
  // Manning's equation solved for the slope at which the critical depth is also the normal depth.
  m_criticalSlope = std::pow(m_criticalVelocity * n / (kManningK * std::pow(rc, 2.0 / 3.0)), 2);
  return true;
}

bool EChannelCalcs::SolveRectangle(bool a_silent, bool a_isBox) {
  if (a_isBox) {
    // A box is solved as a rectangle as wide as its span, and the stored width is overwritten. The
    // top slab is not counted as wetted, even at a depth equal to the rise.
    m_width = m_span;
    if (m_depth > m_rise) {
      // Only a call that may log clears the flow; a silent one leaves it as it was.
      if (!a_silent) m_flow = 0;
      Log(a_silent,
          "The specified depth is greater than pipe's rise. Either increase the pipe's rise or "
          "decrease the depth");
      return false;
    }
  }
  const double b = m_width;
  const double n = m_manningsN;
  double y = m_depth;
  if (m_calcType == HydCalcs::kCalcFlowFromDepth) {
    m_flow = ManningFlow(*this, b * y, 2 * y + b);
  } else {
    if (!SolveForTarget(*this, RectangularFlowFunction, 0.005, 500000, 0.0001, m_flow, a_silent, y))
      return false;
    m_depth = y;
    // The search knows no roof, so its depth is tested against the rise afterwards.
    if (a_isBox && y > m_rise) {
      if (!a_silent) m_flow = 0;
      Log(a_silent, kNoFlowMessage);
      return false;
    }
  }
  m_areaOfFlow = b * y;
  m_wettedPerimeter = 2 * y + b;
  m_topWidth = b;
  StoreCommonResults(y);

  const double q = m_flow;
  // In a rectangle the critical depth depends only on the flow per foot of width, q / b, and needs
  // no search.
  const double yc = std::cbrt(std::pow(q / b, 2) / kGravity);
  m_criticalDepth = yc;
  m_criticalTopWidth = b;
  m_criticalVelocity = std::sqrt(kGravity * yc);
  m_criticalSlope =
      std::pow(n * q / (kManningK * b * yc * std::pow(b * yc / (2 * yc + b), 2.0 / 3.0)), 2);
  return true;
}

bool EChannelCalcs::SolveTriangle(bool /*a_silent*/) {
  const double z1 = m_sideSlope1;
  const double z2 = m_sideSlope2;
  const double z = z1 + z2;
  const double e = SideLengthFactor(z1, z2);
  const double n = m_manningsN;
  const double s = m_longSlope;

  double y = m_depth;
  if (m_calcType == HydCalcs::kCalcFlowFromDepth) {
    m_flow = ManningFlow(*this, y * y * z / 2, y * e);
  } else {
    // The hydraulic radius y * z / (2 * e) is proportional to depth, so Manning's equation reduces
    // to a power y^(8/3) and is solved directly; 0.375 is 3/8, and -0.25 is -2/3 * 3/8.
    y = std::pow(2 * n * m_flow / (kManningK * std::sqrt(s) * z), 0.375) *
        std::pow(z / (2 * e), -0.25);
    m_depth = y;
  }
  m_areaOfFlow = y * y * z / 2;
  m_wettedPerimeter = y * e;
  m_topWidth = y * z;
  StoreCommonResults(y);

  // The symmetric-channel critical depth serves for unequal side slopes too.
  const double q = m_flow;
  const double yc = std::pow(2 * q * q / (kGravity * z1 * z2), 0.2);
  const double ac = yc * yc * z / 2;
  m_criticalDepth = yc;
  m_criticalTopWidth = kGravity * ac * ac * ac / (q * q);
  m_criticalVelocity = q / ac;
  m_criticalSlope = std::pow(n * q / (kManningK * ac * std::pow(ac / (yc * e), 2.0 / 3.0)), 2);
  return true;
}

bool EChannelCalcs::SolveCircle(bool a_silent) {
  const double d = m_pipeDiameter;
  const double n = m_manningsN;
  double y = m_depth;
  double theta = 0;
  if (m_calcType == HydCalcs::kCalcFlowFromDepth) {
    if (y > d) {
      Log(a_silent,
          "This channel will not handle that depth.  Either increase the pipe diameter or "
          "decrease the flow depth.");
      return false;
    }
    // cos(theta / 2) equals 1 - 2 * y / d: empty gives 0, half full pi, full 2 * pi. A depth above
    // d has no such angle, hence the test before.
    theta = 2 * std::acos(1 - 2 * y / d);
    m_flow = ManningFlow(*this, CircleArea(d, theta), theta * d / 2);
  } else {
    // The search ends at the angle of largest flow, about 5.28 radians. Above it the flow drops
    // again, and one flow could have two depths; this bound selects the lower.
    const double thetaMax = 2 * std::acos(1 - 2 * kCircleMaxFlowDepthRatio);
    const double areaMax = CircleArea(d, thetaMax);
    const double perimeterMax = thetaMax * d / 2;
    const double qMax = kManningK / n * std::pow(areaMax, 5.0 / 3.0) /
                        std::pow(perimeterMax, 2.0 / 3.0) * std::sqrt(m_longSlope);
    if (m_flow > qMax) {
      if (!a_silent) m_flow = 0;
      Log(a_silent, kNoFlowMessage);
      return false;
    }
    if (!SolveForTarget(*this, CircularFlowFunction, 0.005, thetaMax, 0.0001, m_flow, a_silent,
                        theta))
      return false;
    y = (1 - std::cos(theta / 2)) * d / 2;
    m_depth = y;
  }
  m_areaOfFlow = CircleArea(d, theta);
  m_wettedPerimeter = theta * d / 2;
  m_topWidth = 2 * std::sqrt((d - y) * y);
  StoreCommonResults(y);

  const double q = m_flow;
  auto angle = [&](double depth) { return 2 * std::acos((d / 2 - depth) / (d / 2)); };
  auto criticalFlow = [&](double depth) {
    const double phi = angle(depth);
    return std::pow(d, 2.5) *
           std::sqrt(kGravity * std::pow((phi - std::sin(phi)) / 8, 3) / std::sin(phi / 2));
  };
  // Halving search from mid-pipe: for d = 4 it starts at 2 and moves by 1, 0.5, 0.25, so it stays
  // between 0 and 4. Critical flow grows without bound as the surface narrows towards the crown,
  // so even large flows have a critical depth below it.
  double yc = d / 2;
  double step = d / 2;
  int halvings = 0;
  // The added 1e-6 lets flows near 0 finish, where 0.001 * q alone would be very strict.
  while (std::fabs(q - criticalFlow(yc)) > 0.001 * q + 1e-6) {
    if (++halvings > kMaxCircleCriticalHalvings) return false;
    step /= 2;
    if (criticalFlow(yc) - q > 1e-6)
      yc -= step;
    else
      yc += step;
  }
  const double phi = angle(yc);
  const double ac = CircleArea(d, phi);
  m_criticalDepth = yc;
  m_criticalTopWidth = 2 * std::sqrt((d - yc) * yc);
  m_criticalVelocity = q / ac;
  m_criticalSlope = std::pow(
      n * q / (kManningK * ac * std::pow(d / 4 * (1 - std::sin(phi) / phi), 2.0 / 3.0)), 2);
  return true;
}

}  // namespace ChannelCalcs
