// A real AOP record in the crossing analysis: on the stored six-foot embedded circle the
// culvert computation iterates the bed n through the record's hooks, which evaluate the
// upper gradation at the barrel hydraulics of each design flow.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "aop/data/aop_data.h"
#include "crossing_fixtures.h"
#include "engine/analyze_crossing.h"
#include "engine/crossing.h"
#include "engine/shape_db_apply.h"
#include "foundation/analysis_options.h"

namespace {

// The record itself, noting the barrel hydraulics each evaluation was handed.
class NotingLowFlowData : public AOP::LowFlowData {
public:
    struct Call {
        int flow;
        double r, s, y;
    };
    std::vector<Call> calls;

protected:
    bool ComputeManningsNForFlow(int flow, double& r, double& s, double& y) override
    {
        calls.push_back({flow, r, s, y});
        return AOP::LowFlowData::ComputeManningsNForFlow(flow, r, s, y);
    }
};

void BuildStoredCrossing(ECrossing& crossing)
{
    crossingFlow::ECrossingFlow& flows = crossing.m_output.m_crossingFlow;
    flows.m_minimumFlow = 50.0;
    flows.m_designFlow = 103.0;
    flows.m_maximumFlow = 150.0;

    TailwaterChannelData& channel = crossing.m_tailwaterChannel;
    channel.m_channelType = kTailwaterIrregular;
    channel.m_channelSlope = 0.038;
    channel.m_manningsN = 0.035;
    channel.m_invertElevation = 92.25;
    ChannelCrossSection& section = channel.m_crossSection;
    section.SetNumPoints(13);
    section.m_channelSlope = 0.038;
    section.m_stations = {0, 1, 3.5, 7, 8.5, 9.5, 12, 16, 19.5, 20, 23, 25, 28};
    section.m_elevations = {95.1, 94.2, 93.7, 93.2, 93, 92.35, 92.25, 92.3, 92.75, 93, 93.1, 93.75, 95.65};
    section.m_manningsN.assign(13, 0.035);

    qv7test::SetPavedRoadway(crossing.m_roadway, 101.66, 99.0, 23.0);

    crossing.AppendCulvert(EQV7CulvertCalcs());
    EQV7CulvertCalcs& c = crossing.m_culverts[0];
    c.m_shapeCode = 1;
    ApplyShapeMaterial(c, 1);
    c.m_span = 6.0;
    c.m_rise = 6.0;
    c.m_embedmentDepth = 24.0;
    c.m_manningsN = 0.06;
    ApplyShapeInlet(c, 2);
    c.m_siteData.m_siteDataOption = 2;
    c.m_siteData.m_inletStation = 283.0;
    c.m_siteData.m_inletElevation = 94.18;
    c.m_siteData.m_outletStation = 237.0;
    c.m_siteData.m_outletElevation = 93.95;
    c.m_siteData.m_numberOfBarrels = 1;
}

TEST(AopEngineLink, BedNOfEachDesignFlowComesFromTheUpperGradation)
{
    qv7test::EnsureShapeDatabase();
    ResetAnalysisOptions();   // U.S. customary, outlet-control profiles, standard exit loss
    ECrossing crossing(false);
    BuildStoredCrossing(crossing);
    const double ownBottomN = crossing.m_culverts[0].m_bottomManningsN;

    auto record = std::make_shared<NotingLowFlowData>();
    record->m_crossing = &crossing;
    record->m_flowLow = 1.0;
    record->m_flowHigh = 8.08;
    record->m_flowPeak = 103.0;
    AOP::AOPGradationData& upper = record->m_upperBedGradation;
    upper.m_d5 = 0.043;
    upper.m_d16 = 0.069;
    upper.m_d50 = 0.148;
    upper.m_d84 = 0.636;
    upper.m_d95 = 0.935;
    record->m_bedD50 = upper.m_d50;   // in: a gradation to iterate on
    // Lower layers that must not be used: the low and high flows run on the upper layer,
    // and no lower layer is needed at the peak.
    record->m_lowerBedGradation.m_d50 = 3.0;
    record->m_lowerBedGradation.m_d84 = 6.0;
    crossing.m_output.m_lowFlowData = record;
    record->SetBedRoughnessIteration(true);

    ASSERT_TRUE(AnalyzeCrossing(crossing, true));

    EXPECT_DOUBLE_EQ(crossing.m_culverts[0].m_bottomManningsN, ownBottomN);
    EXPECT_FALSE(record->m_bedRoughnessIteration);
    EXPECT_EQ(record->m_currentFlow, AOP::kNoFlow);

    const double d50 = 0.148 / 12.0, d84 = 0.636 / 12.0;   // ft
    bool seen[3] = {false, false, false};
    for (const NotingLowFlowData::Call& call : record->calls) seen[call.flow] = true;
    for (int f = 0; f < 3; ++f) {
        SCOPED_TRACE(f);
        ASSERT_TRUE(seen[f]);
        // The last evaluation of the flow is what its record holds.
        NotingLowFlowData::Call last{};
        for (const NotingLowFlowData::Call& call : record->calls) {
            if (call.flow == f) last = call;
        }
        ASSERT_GT(last.r, 0.0);
        ASSERT_GT(last.y, 0.0);
        const AOP::ManningsNData& n = record->m_bedManningsN[f];
        const double limerinos = 0.0926 * std::pow(last.r, 1.0 / 6.0) / (1.16 + 2.0 * std::log10(last.r / d84));
        const double blodgett = 0.262 * std::pow(last.y, 1.0 / 6.0) / (2.25 + 5.23 * std::log10(last.y / d50));
        EXPECT_NEAR(n.GetLimerinosN(), limerinos, 1e-12);
        EXPECT_NEAR(n.GetBlodgettN(), blodgett, 1e-12);
        EXPECT_EQ(n.GetAcceptableLimerinos(), last.r / d84 >= 0.9 && last.r / d84 <= 68.5);
        EXPECT_DOUBLE_EQ(n.m_manningsN, n.GetLimerinosN());   // method 0 governs
        EXPECT_TRUE(record->m_manningsNConverged[f]);
    }
}

}  // namespace
