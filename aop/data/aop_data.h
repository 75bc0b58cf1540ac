#pragma once
// Data of the aquatic-organism passage and low-flow designs that the culvert
// computation reads and writes. Kept in a library below the engine so the engine
// never links the design subsystem, which itself calls the engine.

#include <cstdio>
#include <vector>

namespace AOP {

// Current-flow selector values.
constexpr int kNoFlow = -1;
constexpr int kLowFlow = 0;
constexpr int kHighFlow = 1;
constexpr int kPeakFlow = 2;

class AOPBaseData {
public:
    AOPBaseData() = default;
    AOPBaseData(const AOPBaseData&) = default;
    AOPBaseData& operator=(const AOPBaseData&) = default;
    virtual ~AOPBaseData() = default;

    // On selects the low flow, off selects none.
    void SetBedRoughnessIteration(bool on);

    // The record's block of the project file, on the project file's own handle (its card
    // writer's CR LF, its line reader). WriteToFile writes the whole block from its first
    // line; ReadFromFile reads what follows the first line up to and including the end card,
    // false when the file ends first. This data record has no block of its own: it writes
    // nothing and reads nothing (the project reader supplies records that do).
    virtual bool WriteToFile(FILE* file) { (void)file; return true; }
    virtual bool ReadFromFile(FILE* file) { (void)file; return false; }

    // Bed Manning's n of the current flow. Each checks the selector first: outside
    // 0 to 2 they give false, -1 or do nothing; within it they defer to the per-flow
    // hooks below, which the design records supply.
    virtual bool ComputeCurrentManningsN(double& hydraulicRadius, double& slope, double& depth);
    virtual double GetCurrentManningsN() const;
    virtual void SetCurrentManningsN(double& n);
    virtual void SetCurrentManningsNConverged(bool& converged);

    // The low or high flow's value for selectors 0 and 1, the peak flow's otherwise.
    bool GetCurrentOverrideManningsN() const;
    double GetCurrentUserManningsN() const;

    // Each replaces its list by a copy; handing a list its own contents changes nothing.
    void SetLowShearProfile(const std::vector<double>& values);
    void SetHighShearProfile(const std::vector<double>& values);
    void SetPeakShearProfile(const std::vector<double>& values);
    void SetLowDepthProfile(const std::vector<double>& values);
    void SetHighDepthProfile(const std::vector<double>& values);
    void SetPeakDepthProfile(const std::vector<double>& values);
    void SetLowVelocityProfile(const std::vector<double>& values);
    void SetHighVelocityProfile(const std::vector<double>& values);
    void SetPeakVelocityProfile(const std::vector<double>& values);
    void SetLowFrictionSlopeProfile(const std::vector<double>& values);
    void SetHighFrictionSlopeProfile(const std::vector<double>& values);
    void SetPeakFrictionSlopeProfile(const std::vector<double>& values);
    void SetLowTopWidthProfile(const std::vector<double>& values);
    void SetHighTopWidthProfile(const std::vector<double>& values);
    void SetPeakTopWidthProfile(const std::vector<double>& values);

    double m_flowLow = 1.0;    // cfs
    double m_flowHigh = 1.0;
    double m_flowPeak = 1.0;
    int m_currentFlow = kNoFlow;
    double m_savedCulvertBottomN = 0.0;
    bool m_overrideManningsN[3] = {false, false, false};
    double m_userManningsN[3] = {0.035, 0.035, 0.035};
    bool m_lowFlowChannel = false;   // "Create Low Flow Channel in Culvert's Embedment"
    double m_lowFlowChannelDepth = 0.0;       // ft
    double m_lowFlowChannelSideSlope = 5.0;   // H:V
    bool m_bedRoughnessIteration = false;
    double m_bedD50 = 0.0;   // not positive when no bed gradation is given

    // Barrel profiles per flow: bed shear (lb/ft2), depth (ft), velocity (ft/s),
    // friction slope (ft/ft) and top width (ft).
    std::vector<double> m_lowShearProfile;
    std::vector<double> m_highShearProfile;
    std::vector<double> m_peakShearProfile;
    std::vector<double> m_lowDepthProfile;
    std::vector<double> m_highDepthProfile;
    std::vector<double> m_peakDepthProfile;
    std::vector<double> m_lowVelocityProfile;
    std::vector<double> m_highVelocityProfile;
    std::vector<double> m_peakVelocityProfile;
    std::vector<double> m_lowFrictionSlopeProfile;
    std::vector<double> m_highFrictionSlopeProfile;
    std::vector<double> m_peakFrictionSlopeProfile;
    std::vector<double> m_lowTopWidthProfile;
    std::vector<double> m_highTopWidthProfile;
    std::vector<double> m_peakTopWidthProfile;

    bool m_manningsNConverged[3] = {false, false, false};

protected:
    bool HasSelectedFlow() const;

    // Per-flow bed-n hooks, called only with a flow of 0 to 2. This data library has
    // no Manning's n methods: it computes nothing and knows no n.
    virtual bool ComputeManningsNForFlow(int flow, double& hydraulicRadius, double& slope, double& depth);
    virtual double GetManningsNForFlow(int flow) const;
    virtual void SetManningsNForFlow(int flow, double n);
};

class ReachData : public AOPBaseData {
public:
    ReachData() = default;
};

class LowFlowData : public AOPBaseData {
public:
    LowFlowData() = default;

    // Slice widths at the low and high flow (ft) and the slices across the top width.
    double m_sliceWidthQl = 0.0;
    double m_sliceWidthQh = 0.0;
    int m_numSlices = 40;
};

}  // namespace AOP
