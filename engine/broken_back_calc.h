#pragma once
// Calculator of a broken-back culvert. Culvert copies share one instance; the
// computation that fills it is added with the broken-back run. The per-flow run
// reaches it only through the calls below and creates it through
// MakeBrokenBackCalc, whose factory tests may replace.

#include <functional>
#include <memory>
#include <vector>

#include "engine/broken_back_data.h"

class EQV7CulvertCalcs;
class EQV7Output;

namespace brokenBack {

// One segment of the calculator: its working record.
class BrokenBackCulvertCalc {
public:
    explicit BrokenBackCulvertCalc(int segmentIndex) : m_data(segmentIndex) {}
    virtual ~BrokenBackCulvertCalc() = default;

    BrokenBackCulvertData m_data;
};

class BrokenBackCalc {
public:
    BrokenBackCalc() = default;
    virtual ~BrokenBackCalc() = default;

    // One discharge of the culvert (flow per barrel in m_culvertFlow): segment results
    // in m_upperCalc, m_middleCalc and m_lowerCalc, the joined profile in the two lists.
    virtual void Compute(EQV7CulvertCalcs& /*culvert*/, EQV7Output& /*output*/,
                         int& /*culvertIndex*/, int& /*flowIndex*/) {}
    // The three segments of a barrel without flow.
    virtual void ComputeZeroFlow(double& /*tailwaterDepth*/, double& /*channelInvert*/,
                                 double& /*inletInvert*/, double& /*upperBreakElevation*/,
                                 double& /*lowerBreakElevation*/, double& /*outletInvert*/,
                                 double& /*rise*/) {}

    BrokenBackCulvertCalc m_upperCalc{0};
    BrokenBackCulvertCalc m_middleCalc{1};
    BrokenBackCulvertCalc m_lowerCalc{2};
    std::vector<double> m_profileStations;
    std::vector<double> m_profileElevations;
};

using BrokenBackCalcFactory = std::function<std::shared_ptr<BrokenBackCalc>()>;

// A new calculator from the current factory (a plain BrokenBackCalc by default).
std::shared_ptr<BrokenBackCalc> MakeBrokenBackCalc();
void SetBrokenBackCalcFactory(BrokenBackCalcFactory factory);
// Back to the default factory, for test fixtures.
void ResetBrokenBackCalcFactory();

}  // namespace brokenBack
