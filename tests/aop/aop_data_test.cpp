// AOP data records as the culvert computation sees them, through a test double
// whose bed-n hooks answer with scripted values.

#include <gtest/gtest.h>

#include <vector>

#include "aop/data/aop_data.h"

namespace {

class ScriptedReachData : public AOP::ReachData {
public:
    double scriptedN[3] = {0.041, 0.043, 0.047};
    int computeCalls = 0;

protected:
    bool ComputeManningsNForFlow(int, double&, double&, double&) override
    {
        ++computeCalls;
        return true;
    }
    double GetManningsNForFlow(int flow) const override { return scriptedN[flow]; }
    void SetManningsNForFlow(int flow, double n) override { scriptedN[flow] = n; }
};

TEST(AopDataDefaults, NewRecordHoldsTheDocumentedValues)
{
    const AOP::ReachData reach;
    EXPECT_DOUBLE_EQ(reach.m_flowLow, 1.0);
    EXPECT_DOUBLE_EQ(reach.m_flowHigh, 1.0);
    EXPECT_DOUBLE_EQ(reach.m_flowPeak, 1.0);
    EXPECT_FALSE(reach.m_bedRoughnessIteration);
    EXPECT_EQ(reach.m_currentFlow, -1);
    for (int f = 0; f < 3; ++f) {
        EXPECT_FALSE(reach.m_overrideManningsN[f]);
        EXPECT_DOUBLE_EQ(reach.m_userManningsN[f], 0.035);
        EXPECT_FALSE(reach.m_manningsNConverged[f]);
    }
    EXPECT_FALSE(reach.m_lowFlowChannel);
    EXPECT_DOUBLE_EQ(reach.m_lowFlowChannelDepth, 0.0);
    EXPECT_DOUBLE_EQ(reach.m_lowFlowChannelSideSlope, 5.0);
    EXPECT_TRUE(reach.m_lowShearProfile.empty());
    EXPECT_TRUE(reach.m_peakTopWidthProfile.empty());
    const AOP::LowFlowData lowFlow;
    EXPECT_DOUBLE_EQ(lowFlow.m_lowFlowChannelSideSlope, 5.0);
    EXPECT_EQ(lowFlow.m_currentFlow, -1);
}

TEST(AopDataIteration, SwitchSelectsLowFlowOrNone)
{
    ScriptedReachData reach;
    reach.SetBedRoughnessIteration(true);
    EXPECT_TRUE(reach.m_bedRoughnessIteration);
    EXPECT_EQ(reach.m_currentFlow, 0);
    reach.SetBedRoughnessIteration(false);
    EXPECT_FALSE(reach.m_bedRoughnessIteration);
    EXPECT_EQ(reach.m_currentFlow, -1);
}

TEST(AopDataIteration, HooksActOnlyForASelectedFlow)
{
    struct Case {
        int selector;
        bool reachesHooks;
        double expectedN;
    };
    const Case cases[] = {
        {0, true, 0.041}, {1, true, 0.043}, {2, true, 0.047}, {-1, false, -1.0}, {3, false, -1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selector);
        ScriptedReachData reach;
        reach.m_currentFlow = c.selector;
        double r = 1.2;
        double s = 0.01;
        double y = 2.0;
        EXPECT_EQ(reach.ComputeCurrentManningsN(r, s, y), c.reachesHooks);
        EXPECT_EQ(reach.computeCalls, c.reachesHooks ? 1 : 0);
        EXPECT_DOUBLE_EQ(reach.GetCurrentManningsN(), c.expectedN);

        double n = 0.05;
        reach.SetCurrentManningsN(n);
        EXPECT_DOUBLE_EQ(reach.GetCurrentManningsN(), c.reachesHooks ? 0.05 : -1.0);

        bool converged = true;
        reach.SetCurrentManningsNConverged(converged);
        for (int f = 0; f < 3; ++f) {
            EXPECT_EQ(reach.m_manningsNConverged[f], f == c.selector);
        }
    }
}

TEST(AopDataIteration, DataLibraryAloneComputesNoManningsN)
{
    AOP::LowFlowData lowFlow;
    lowFlow.m_currentFlow = 1;
    double r = 1.0;
    double s = 0.01;
    double y = 1.5;
    EXPECT_FALSE(lowFlow.ComputeCurrentManningsN(r, s, y));
    EXPECT_DOUBLE_EQ(lowFlow.GetCurrentManningsN(), -1.0);
}

TEST(AopDataIteration, OverrideAndUserNFollowTheSelectorWithPeakAsFallback)
{
    ScriptedReachData reach;
    reach.m_overrideManningsN[0] = false;
    reach.m_overrideManningsN[1] = false;
    reach.m_overrideManningsN[2] = true;
    reach.m_userManningsN[0] = 0.02;
    reach.m_userManningsN[1] = 0.03;
    reach.m_userManningsN[2] = 0.06;
    struct Case {
        int selector;
        bool override;
        double userN;
    };
    const Case cases[] = {{0, false, 0.02}, {1, false, 0.03}, {2, true, 0.06}, {-1, true, 0.06}, {7, true, 0.06}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selector);
        reach.m_currentFlow = c.selector;
        EXPECT_EQ(reach.GetCurrentOverrideManningsN(), c.override);
        EXPECT_DOUBLE_EQ(reach.GetCurrentUserManningsN(), c.userN);
    }
}

TEST(AopDataProfiles, SettersCopyAndIgnoreTheirOwnList)
{
    using Setter = void (AOP::AOPBaseData::*)(const std::vector<double>&);
    using Member = std::vector<double> AOP::AOPBaseData::*;
    struct Case {
        Setter set;
        Member list;
    };
    const Case cases[] = {
        {&AOP::AOPBaseData::SetLowShearProfile, &AOP::AOPBaseData::m_lowShearProfile},
        {&AOP::AOPBaseData::SetHighShearProfile, &AOP::AOPBaseData::m_highShearProfile},
        {&AOP::AOPBaseData::SetPeakShearProfile, &AOP::AOPBaseData::m_peakShearProfile},
        {&AOP::AOPBaseData::SetLowDepthProfile, &AOP::AOPBaseData::m_lowDepthProfile},
        {&AOP::AOPBaseData::SetHighDepthProfile, &AOP::AOPBaseData::m_highDepthProfile},
        {&AOP::AOPBaseData::SetPeakDepthProfile, &AOP::AOPBaseData::m_peakDepthProfile},
        {&AOP::AOPBaseData::SetLowVelocityProfile, &AOP::AOPBaseData::m_lowVelocityProfile},
        {&AOP::AOPBaseData::SetHighVelocityProfile, &AOP::AOPBaseData::m_highVelocityProfile},
        {&AOP::AOPBaseData::SetPeakVelocityProfile, &AOP::AOPBaseData::m_peakVelocityProfile},
        {&AOP::AOPBaseData::SetLowFrictionSlopeProfile, &AOP::AOPBaseData::m_lowFrictionSlopeProfile},
        {&AOP::AOPBaseData::SetHighFrictionSlopeProfile, &AOP::AOPBaseData::m_highFrictionSlopeProfile},
        {&AOP::AOPBaseData::SetPeakFrictionSlopeProfile, &AOP::AOPBaseData::m_peakFrictionSlopeProfile},
        {&AOP::AOPBaseData::SetLowTopWidthProfile, &AOP::AOPBaseData::m_lowTopWidthProfile},
        {&AOP::AOPBaseData::SetHighTopWidthProfile, &AOP::AOPBaseData::m_highTopWidthProfile},
        {&AOP::AOPBaseData::SetPeakTopWidthProfile, &AOP::AOPBaseData::m_peakTopWidthProfile},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(index++);
        ScriptedReachData reach;
        std::vector<double> values{1.0, 2.5, 4.0};
        (reach.*c.set)(values);
        values[0] = 99.0;   // the record holds its own copy
        EXPECT_EQ(reach.*c.list, (std::vector<double>{1.0, 2.5, 4.0}));

        (reach.*c.set)(reach.*c.list);
        EXPECT_EQ(reach.*c.list, (std::vector<double>{1.0, 2.5, 4.0}));

        // Only the named list changes.
        int filled = 0;
        for (const Case& other : cases) {
            filled += (reach.*other.list).empty() ? 0 : 1;
        }
        EXPECT_EQ(filled, 1);
    }
}

}  // namespace
