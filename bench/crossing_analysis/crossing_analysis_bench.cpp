// A whole crossing analysis as the user waits for it: two circular culverts of
// different size and invert, a rectangular tailwater channel, and a roadway that the
// larger flows overtop.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/analyze_crossing.h"
#include "engine/crossing.h"
#include "foundation/shape_db.h"

namespace {

EQV7CulvertCalcs Circular(const std::string& name, double diameter, double inletInvert,
                          double outletInvert)
{
    EQV7CulvertCalcs c;
    c.m_name = name;
    c.m_shapeCode = 1;
    c.m_material = 1;
    c.m_inletType = 1;
    c.m_inletConfiguration = 0;
    c.m_rise = diameter;
    c.m_span = diameter;
    c.m_manningsN = 0.012;
    c.m_siteData.m_siteDataOption = 2;
    c.m_siteData.m_inletStation = 0.0;
    c.m_siteData.m_inletElevation = inletInvert;
    c.m_siteData.m_outletStation = 100.0;
    c.m_siteData.m_outletElevation = outletInvert;
    return c;
}

ECrossing MakeCrossing()
{
    ECrossing x(false);
    crossingFlow::ECrossingFlow& f = x.m_output.m_crossingFlow;
    f.m_dischargeMethod = crossingFlow::kMinDesignMax;
    f.m_minimumFlow = 0.0;
    f.m_designFlow = 150.0;
    f.m_maximumFlow = 400.0;
    TailwaterChannelData& ch = x.m_tailwaterChannel;
    ch.m_channelType = kTailwaterRectangular;
    ch.m_bottomWidth = 20.0;
    ch.m_channelSlope = 0.002;
    ch.m_manningsN = 0.035;
    ch.m_invertElevation = 98.5;
    RoadwayData& road = x.m_roadway;
    road.m_roadwayType = 1;
    road.m_crestElevation = 106.0;
    road.m_crestLength = 100.0;
    road.m_topWidth = 30.0;
    road.m_surface = 1;
    x.m_culverts.push_back(Circular("A", 3.0, 100.0, 99.0));
    x.m_culverts.push_back(Circular("B", 2.0, 100.5, 99.5));
    return x;
}

void BM_AnalyzeCrossing(benchmark::State& state)
{
    if (g_shapeDatabase.empty()) LoadShapeDatabaseFrom(std::string(QV7_BINARY_DIR) + "/bin/ShapeDB.dat");
    const ECrossing prototype = MakeCrossing();
    for (auto _ : state) {
        ECrossing x = prototype;
        const bool ok = AnalyzeCrossing(x, false);
        benchmark::DoNotOptimize(ok);
        benchmark::DoNotOptimize(x.m_output.m_headwaterElev.data());
    }
}
BENCHMARK(BM_AnalyzeCrossing)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
