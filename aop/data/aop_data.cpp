/*
 * Routes the bed Manning's n calls of a culvert computation to the flow held in m_currentFlow, and
 * stores the barrel profiles it hands back. SetBedRoughnessIteration puts the selector on the low
 * flow or on none; the other flows are reached by setting the member directly. The calls for the
 * current flow then pass the selector to per-flow hooks, whose versions here are empty defaults
 * for a derived record to override.
 */
#include "aop/data/aop_data.h"

namespace AOP {

namespace {

// A list passed to its own setter is recognised by address and left alone. Lengths are not
// compared with the other profiles of the same flow.
void ReplaceProfile(std::vector<double>& target, const std::vector<double>& values)
{
    if (&target != &values) {
        target = values;
    }
}

}  // namespace

// Switching on restarts at the low flow even if another flow was selected.
void AOPBaseData::SetBedRoughnessIteration(bool on)
{
    m_bedRoughnessIteration = on;
    m_currentFlow = on ? kLowFlow : kNoFlow;
}

// The selector is also the subscript of the three-entry arrays, so this range test must come
// before such an access.
bool AOPBaseData::HasSelectedFlow() const
{
    return m_currentFlow >= kLowFlow && m_currentFlow <= kPeakFlow;
}

bool AOPBaseData::ComputeCurrentManningsN(double& hydraulicRadius, double& slope, double& depth)
{
    if (!HasSelectedFlow()) {
        return false;
    }
    return ComputeManningsNForFlow(m_currentFlow, hydraulicRadius, slope, depth);
}

double AOPBaseData::GetCurrentManningsN() const
{
    if (!HasSelectedFlow()) {
        return -1.0;
    }
    return GetManningsNForFlow(m_currentFlow);
}

// The hook takes n by value, so the caller's variable is not changed through the reference.
void AOPBaseData::SetCurrentManningsN(double& n)
{
    if (HasSelectedFlow()) {
        SetManningsNForFlow(m_currentFlow, n);
    }
}

// Stored here directly rather than through a hook, so the flag is kept even by a record that
// overrides nothing.
void AOPBaseData::SetCurrentManningsNConverged(bool& converged)
{
    if (HasSelectedFlow()) {
        m_manningsNConverged[m_currentFlow] = converged;
    }
}

// Needs no range test: a selector of -1 falls through to entry 2, the peak flow, instead of
// indexing outside the array.
bool AOPBaseData::GetCurrentOverrideManningsN() const
{
    if (m_currentFlow == kLowFlow || m_currentFlow == kHighFlow) {
        return m_overrideManningsN[m_currentFlow];
    }
    return m_overrideManningsN[kPeakFlow];
}

double AOPBaseData::GetCurrentUserManningsN() const
{
    if (m_currentFlow == kLowFlow || m_currentFlow == kHighFlow) {
        return m_userManningsN[m_currentFlow];
    }
    return m_userManningsN[kPeakFlow];
}

// The three reference arguments keep the caller's values when this default returns false.
bool AOPBaseData::ComputeManningsNForFlow(int, double&, double&, double&)
{
    return false;
}

// The same -1 that GetCurrentManningsN gives with no flow selected, so a caller cannot tell the
// two cases apart.
double AOPBaseData::GetManningsNForFlow(int) const
{
    return -1.0;
}

void AOPBaseData::SetManningsNForFlow(int, double) {}

void AOPBaseData::SetLowShearProfile(const std::vector<double>& v) { ReplaceProfile(m_lowShearProfile, v); }
void AOPBaseData::SetHighShearProfile(const std::vector<double>& v) { ReplaceProfile(m_highShearProfile, v); }
void AOPBaseData::SetPeakShearProfile(const std::vector<double>& v) { ReplaceProfile(m_peakShearProfile, v); }
void AOPBaseData::SetLowDepthProfile(const std::vector<double>& v) { ReplaceProfile(m_lowDepthProfile, v); }
void AOPBaseData::SetHighDepthProfile(const std::vector<double>& v) { ReplaceProfile(m_highDepthProfile, v); }
void AOPBaseData::SetPeakDepthProfile(const std::vector<double>& v) { ReplaceProfile(m_peakDepthProfile, v); }
void AOPBaseData::SetLowVelocityProfile(const std::vector<double>& v) { ReplaceProfile(m_lowVelocityProfile, v); }
void AOPBaseData::SetHighVelocityProfile(const std::vector<double>& v) { ReplaceProfile(m_highVelocityProfile, v); }
void AOPBaseData::SetPeakVelocityProfile(const std::vector<double>& v) { ReplaceProfile(m_peakVelocityProfile, v); }
void AOPBaseData::SetLowFrictionSlopeProfile(const std::vector<double>& v)
{
    ReplaceProfile(m_lowFrictionSlopeProfile, v);
}
void AOPBaseData::SetHighFrictionSlopeProfile(const std::vector<double>& v)
{
    ReplaceProfile(m_highFrictionSlopeProfile, v);
}
void AOPBaseData::SetPeakFrictionSlopeProfile(const std::vector<double>& v)
{
    ReplaceProfile(m_peakFrictionSlopeProfile, v);
}
void AOPBaseData::SetLowTopWidthProfile(const std::vector<double>& v) { ReplaceProfile(m_lowTopWidthProfile, v); }
void AOPBaseData::SetHighTopWidthProfile(const std::vector<double>& v) { ReplaceProfile(m_highTopWidthProfile, v); }
void AOPBaseData::SetPeakTopWidthProfile(const std::vector<double>& v) { ReplaceProfile(m_peakTopWidthProfile, v); }

}  // namespace AOP
