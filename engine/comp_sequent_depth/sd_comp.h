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

    double m_upstreamDepth;
    double m_rise;
    double m_discharge;
};

// Halvings of the sequent-depth bisection; a bracket of at most 1 reaches the
// 1e-5 tolerance after 17, so the cap only guards against NaN brackets.
constexpr int kMaxSequentBisections = 200;

namespace detail {

// Bracket of the sequent-depth bisection, kept on the calculators.
struct Bracket {
    double lower = 0.0;
    double lowerValue = 0.0;
    double upper = 0.0;
    double upperValue = 0.0;
    double mid = 0.0;
    double midValue = 0.0;
};

// Normalised section values at the upstream depth.
struct UpstreamSection {
    double topWidth = 0.0;
    double area = 0.0;
    double moment = 0.0;
};

// J(eta): the squared Froude number for which eta would be the sequent depth,
// minus the actual one.
inline double MomentumResidual(const UpstreamSection& up, double aEta, double mEta, double fr1)
{
    return up.topWidth * aEta * (up.moment - mEta) / (up.area * up.area * (up.area - aEta)) -
           fr1 * fr1;
}

// Froude number at which the sequent depth just reaches the crown.
inline double FullFroude(const UpstreamSection& up, double aFull, double mFull)
{
    return std::sqrt(aFull * up.topWidth / (up.area * up.area) * (mFull - up.moment) /
                     (aFull - up.area));
}

// Barrel full after the jump: crown plus the pressure head that balances momentum.
inline double PressureFormDepth(const UpstreamSection& up, double aFull, double mFull, double fr1)
{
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
                          double fullResidual)
{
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

}  // namespace detail
}  // namespace comp_sequent_depth
