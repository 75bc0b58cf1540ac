#include "engine/comp_sequent_depth/sd_circular.h"

#include <cmath>

namespace comp_sequent_depth {

namespace {
constexpr double kGravity = 32.2;  // ft/s^2 in the circular calculator

double CentralAngle(double y) { return 2.0 * std::acos(1.0 - 2.0 * y); }

// Section values from the central angle theta (rad), so that one depth costs one acos.
double AreaAtAngle(double theta) { return (theta - std::sin(theta)) * 0.125; }

double FirstMomentAtAngle(double theta)
{
    const double half = theta / 2.0;
    const double s = std::sin(half);
    return (3.0 * s - s * s * s - 3.0 * half * std::cos(half)) / 24.0;
}
}  // namespace

SDCircular::SDCircular(double diameter, double discharge, double upstreamDepth)
    : SDComp(diameter, discharge, upstreamDepth)
{
}

double SDCircular::GetCircleTopWidth(double& y) { return std::sin(CentralAngle(y) / 2.0); }

double SDCircular::GetCircleArea(double& y) { return AreaAtAngle(CentralAngle(y)); }

double SDCircular::GetCircleFirstMoment(double& y) { return FirstMomentAtAngle(CentralAngle(y)); }

double SDCircular::ComputeFroudeNumber(double topWidth, double area)
{
    return m_discharge / std::sqrt(kGravity * std::pow(m_rise, 5.0) * area * area * area / topWidth);
}

double SDCircular::GetFroudeNumber() { return m_froude; }

double SDCircular::ComputeSequentDepth()
{
    m_yNorm = m_upstreamDepth / m_rise;
    const double theta = CentralAngle(m_yNorm);
    m_topWidth = std::sin(theta / 2.0);
    m_area = AreaAtAngle(theta);
    m_froude = ComputeFroudeNumber(m_topWidth, m_area);
    if (!(m_froude > 1.0)) return m_upstreamDepth;

    m_moment = FirstMomentAtAngle(theta);
    // The full section is the same for every barrel.
    static const double fullArea = AreaAtAngle(CentralAngle(1.0));
    static const double fullMoment = FirstMomentAtAngle(CentralAngle(1.0));
    m_fullArea = fullArea;
    m_fullMoment = fullMoment;
    const detail::UpstreamSection up{m_topWidth, m_area, m_moment};
    m_fullFroude = detail::FullFroude(up, m_fullArea, m_fullMoment);

    double r;
    if (m_fullFroude > m_froude) {
        r = detail::SequentDepthBySignChange(
            up, m_yNorm, m_froude, m_tolerance,
            [](double eta, double& a, double& m, double& t) {
                const double theta = CentralAngle(eta);
                a = AreaAtAngle(theta);
                m = FirstMomentAtAngle(theta);
                t = std::sin(theta / 2.0);
            },
            m_bracket, m_fullFroude * m_fullFroude - m_froude * m_froude);
    } else {
        r = detail::PressureFormDepth(up, m_fullArea, m_fullMoment, m_froude);
    }
    return r * m_rise;
}

}  // namespace comp_sequent_depth
