#pragma once

#include <cmath>

namespace comp_sequent_depth {

// Sequent (conjugate) depth of a hydraulic jump in one barrel. Every calculator
// works on depths normalised by the rise and returns a depth in ft.
class SDComp {
 public:
  SDComp(double rise, double discharge, double upstreamDepth);
  virtual ~SDComp() = 0;

  virtual double ComputeSequentDepth() = 0;
  virtual double Normalize(double x);
  virtual double Denormalize(double r);
  virtual double ComputeFroudeNumber(double topWidth, double area);
  virtual double GetTopWidth(double y);
  virtual double GetFirstMoment(double y);

  double GetUpstreamDepth() const { return m_upstreamDepth; }
  double GetRise() const { return m_rise; }
  double GetFlow() const { return m_discharge; }

 protected:
  SDComp(const SDComp&) = default;
  SDComp& operator=(const SDComp&) = default;

  double m_upstreamDepth;  // ft
  double m_rise;           // ft
  double m_discharge;      // cfs
};

// Halvings of the sequent-depth bisection; a bracket of at most 1 reaches the
// 1e-5 tolerance after 17, so the cap only guards against NaN brackets.
constexpr int kMaxSequentBisections = 200;

namespace detail {

// Bracket of the sequent-depth bisection, kept on the calculators.
struct Bracket {
  double lower = 0.0;       // no unit: depth over the rise
  double lowerValue = 0.0;  // no unit: J there
  double upper = 0.0;       // no unit: depth over the rise
  double upperValue = 0.0;  // no unit: J there
  double mid = 0.0;         // no unit: depth over the rise
  double midValue = 0.0;    // no unit: J there
};

// Normalised section values at the upstream depth.
struct UpstreamSection {
  double topWidth = 0.0;  // no unit (normalised)
  double area = 0.0;      // no unit (normalised)
  double moment = 0.0;    // no unit (normalised)
};

// J(eta): the squared Froude number for which eta would be the sequent depth,
// minus the actual one.
inline double MomentumResidual(const UpstreamSection& up, double aEta, double mEta, double fr1) {
  return up.topWidth * aEta * (up.moment - mEta) / (up.area * up.area * (up.area - aEta)) -
         fr1 * fr1;
}

// Froude number at which the sequent depth just reaches the crown.
inline double FullFroude(const UpstreamSection& up, double aFull, double mFull) {
  return std::sqrt(aFull * up.topWidth / (up.area * up.area) * (mFull - up.moment) /
                   (aFull - up.area));
}

// Barrel full after the jump: crown plus the pressure head that balances momentum.
inline double PressureFormDepth(const UpstreamSection& up, double aFull, double mFull, double fr1) {
  return (fr1 * fr1 * up.area * up.area * (aFull - up.area) -
          (mFull - up.moment) * aFull * up.topWidth) /
             (aFull * aFull * up.topWidth) +
         1.0;
}

// Bisection on eta in [y', 1]; sectionAt(eta, area, moment) evaluates the section.
// The result is the last midpoint (not re-evaluated).
template <class SectionAt>
double BisectSequentDepth(const UpstreamSection& up, double yNorm, double fr1, double tolerance,
                          SectionAt sectionAt, Bracket& b, double& midArea, double& midMoment,
                          double fullResidual) {
  b.lower = yNorm;
  b.lowerValue = 1.0 - fr1 * fr1;
  b.upper = 1.0;
  b.upperValue = fullResidual;
  // A bracket already inside the tolerance holds the answer at its middle.
  b.mid = 0.5 * (b.lower + b.upper);
  for (int pass = 0; pass < kMaxSequentBisections && b.upper - b.lower > tolerance; ++pass) {
    b.mid = (b.lower + b.upper) * 0.5;
    sectionAt(b.mid, midArea, midMoment);
    b.midValue = MomentumResidual(up, midArea, midMoment, fr1);
    if (b.midValue * b.lowerValue > 0.0) {
      b.lower = b.mid;
      b.lowerValue = b.midValue;
    } else {
      b.upper = b.mid;
      b.upperValue = b.midValue;
    }
  }
  return b.mid;
}

// The same halvings, midpoints and answer as BisectSequentDepth, with a fraction of the
// section evaluations. Between the upstream depth and the crown the residual rises with
// eta, so once a few Newton steps have pinned its sign change, a halving whose midpoint
// lies clearly on one side of it is decided without evaluating the section; a midpoint
// near the sign change is evaluated exactly as the bisection would. Where the residual
// could be too flat or too noisy for that inference (or anything is no number), it is
// the plain bisection. sectionAt(eta, area, moment, topWidth) evaluates the section with
// the bisection's own arithmetic. guess only starts the Newton steps (no number: the
// rectangular section's sequent depth); it cannot change the answer.
template <class SectionAt>
double SequentDepthBySignChange(const UpstreamSection& up, double yNorm, double fr1,
                                double tolerance, SectionAt sectionAt, Bracket& b,
                                double fullResidual, double guess = NAN) {
  // Midpoints nearer than this to the known sign change are evaluated.
  constexpr double kMargin = 1e-9;
  // A sign change this near the upstream depth suffers cancellation in A - A1 and M - M1.
  constexpr double kNearUpstream = 1e-3;
  constexpr int kMaxNewtonSteps = 60;
  constexpr double kCloseToEnd = 1e-6;

  auto plain = [&]() {
    double a = 0.0;
    double m = 0.0;
    return BisectSequentDepth(
        up, yNorm, fr1, tolerance,
        [&](double eta, double& area, double& moment) {
          double t = 0.0;
          sectionAt(eta, area, moment, t);
        },
        b, a, m, fullResidual);
  };
  const double lowerValue = 1.0 - fr1 * fr1;
  if (!(lowerValue < 0.0) || !(fullResidual > 0.0) || !(yNorm < 1.0) || !std::isfinite(up.area) ||
      !std::isfinite(up.moment) || !std::isfinite(up.topWidth) || !(up.area > 0.0) ||
      !(up.topWidth > 0.0)) {
    return plain();
  }

  // Residual and its slope: dA/deta is the top width, dM/deta the area.
  double area = 0.0, moment = 0.0, width = 0.0;
  auto residualAt = [&](double eta, double& slope) {
    sectionAt(eta, area, moment, width);
    const double gap = up.area - area;
    const double denominator = up.area * up.area * gap;
    slope =
        up.topWidth *
        ((width * (up.moment - moment) - area * area) * gap + area * (up.moment - moment) * width) /
        (denominator * gap);
    return MomentumResidual(up, area, moment, fr1);
  };

  // Sign change between lo (residual < 0) and hi (residual >= 0), as the bisection decides.
  double lo = yNorm;
  double hi = 1.0;
  double x = guess;
  if (!(x > lo && x < hi)) x = 0.5 * yNorm * (std::sqrt(1.0 + 8.0 * fr1 * fr1) - 1.0);
  if (!(x > lo && x < hi)) x = 0.5 * (lo + hi);
  double slopeAtRoot = 0.0;
  double noise = 0.0;
  bool pinned = false;
  for (int step = 0; step < kMaxNewtonSteps; ++step) {
    double slope = 0.0;
    const double j = residualAt(x, slope);
    if (!std::isfinite(j) || !std::isfinite(slope)) return plain();
    if (j < 0.0)
      lo = x;
    else
      hi = x;
    if (hi - lo < kMargin / 8.0) {
      slopeAtRoot = slope;
      // Rounding of the residual near the sign change, with a wide allowance.
      noise = 1e-12 * fr1 * fr1 *
              (1.0 + std::fabs(area / (area - up.area)) + std::fabs(moment / (moment - up.moment)));
      pinned = true;
      break;
    }
    double next = slope > 0.0 ? x - j / slope : 0.5 * (lo + hi);
    // Newton just past an end: that end is nearly the sign change; test just inside it.
    if (next >= hi && next - hi < kCloseToEnd) next = hi - kMargin / 32.0;
    if (next <= lo && lo - next < kCloseToEnd) next = lo + kMargin / 32.0;
    if (!(next > lo && next < hi)) next = 0.5 * (lo + hi);
    // Near convergence Newton creeps from one side; step across to close the bracket.
    if (std::fabs(next - x) < kMargin / 32.0)
      next = j < 0.0 ? next + kMargin / 32.0 : next - kMargin / 32.0;
    if (!(next > lo && next < hi)) next = 0.5 * (lo + hi);
    x = next;
  }
  if (!pinned || lo - yNorm < kNearUpstream || !(slopeAtRoot * kMargin > 4.0 * noise)) {
    return plain();
  }

  // The halvings on locals; the bracket gets their last state.
  double lower = yNorm;
  double upper = 1.0;
  double mid = 0.5 * (lower + upper);
  for (int pass = 0; pass < kMaxSequentBisections && upper - lower > tolerance; ++pass) {
    mid = (lower + upper) * 0.5;
    bool below;
    if (mid < lo - kMargin) {
      below = true;
    } else if (mid > hi + kMargin) {
      below = false;
    } else {
      double t = 0.0;
      sectionAt(mid, area, moment, t);
      b.midValue = MomentumResidual(up, area, moment, fr1);
      below = b.midValue * lowerValue > 0.0;
    }
    if (below)
      lower = mid;
    else
      upper = mid;
  }
  b.lower = lower;
  b.upper = upper;
  b.mid = mid;
  return mid;
}

}  // namespace detail
}  // namespace comp_sequent_depth
