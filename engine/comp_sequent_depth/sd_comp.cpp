/*
 * Keeps the rise, discharge and upstream depth for the derived calculators and converts depths to
 * and from fractions of the rise.
 */
#include "engine/comp_sequent_depth/sd_comp.h"

namespace comp_sequent_depth {

SDComp::SDComp(double rise, double discharge, double upstreamDepth)
    : m_upstreamDepth(upstreamDepth), m_rise(rise), m_discharge(discharge) {}

// Pure virtual in the class, yet derived destructors call it, so it needs a body.
SDComp::~SDComp() = default;

double SDComp::Normalize(double x) { return x / m_rise; }
double SDComp::Denormalize(double r) { return r * m_rise; }
double SDComp::ComputeFroudeNumber(double, double) { return 0.0; }
double SDComp::GetTopWidth(double) { return 0.0; }
double SDComp::GetFirstMoment(double) { return 0.0; }

}  // namespace comp_sequent_depth
