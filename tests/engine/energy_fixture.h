#pragma once
// A hand-filled crossing for the energy calculators: one culvert (column 0) and a few
// flow rows whose outlet and tailwater values the tests set directly.

#include "engine/crossing.h"
#include "engine/energy_dissipation_data.h"

namespace energy_test {

struct Row {
    double flow = 0.0;
    double outletDepth = 0.0;
    double outletVelocity = 0.0;
    double hydraulicDepth = 0.0;   // outlet area / top width
    double tailwaterDepth = 0.0;
    double tailwaterVelocity = 0.0;
    double inletControlHw = 0.0;
    double outletControlHw = 0.0;
};

inline ECrossing MakeCrossing(int shape, double span, double rise, int barrels = 1, double n = 0.012,
                              int rows = 3)
{
    ECrossing c(true);
    EQV7CulvertCalcs& culvert = c.m_culverts[0];
    culvert.m_shapeCode = shape;
    culvert.m_span = span;
    culvert.m_rise = rise;
    culvert.m_manningsN = n;
    culvert.m_siteData.m_numberOfBarrels = barrels;
    culvert.m_culvertIndex = 0;
    c.m_output.SizeForFlows(rows);
    c.m_output.m_inletInvertElev[0] = 102.0;
    c.m_output.m_outletInvertElev[0] = 100.0;
    c.m_output.m_barrelLength[0] = 100.0;
    c.m_output.m_barrelSlope[0] = 0.02;
    c.m_tailwaterChannel.m_channelType = kTailwaterTrapezoidal;
    c.m_tailwaterChannel.m_bottomWidth = 10.0;
    c.m_tailwaterChannel.m_sideSlope = 2.0;
    c.m_tailwaterChannel.m_channelSlope = 0.005;
    c.m_tailwaterChannel.m_manningsN = 0.035;
    c.m_tailwaterChannel.m_invertElevation = 100.0;
    return c;
}

inline void SetRow(ECrossing& c, int r, const Row& v)
{
    EQV7Output& o = c.m_output;
    const auto i = static_cast<std::size_t>(r);
    o.m_QP[i][0] = v.flow;
    o.m_TDOUT[i][0] = v.outletDepth;
    o.m_TVEL[i][0] = v.outletVelocity;
    o.m_outletHydraulicDepthTable[i][0] = v.hydraulicDepth;
    o.m_TWDEPTH[i] = v.tailwaterDepth;
    o.m_VEL[i] = v.tailwaterVelocity;
    o.m_TICH[i][0] = v.inletControlHw;
    o.m_TOCH[i][0] = v.outletControlHw;
}

// Outlet row of a box flowing at depth y: V = Q / (W y), hydraulic depth y.
inline Row BoxRow(double q, double width, double y, double tw = 0.0, double vt = 0.0)
{
    Row r;
    r.flow = q;
    r.outletDepth = y;
    r.outletVelocity = q / (width * y);
    r.hydraulicDepth = y;
    r.tailwaterDepth = tw;
    r.tailwaterVelocity = vt;
    r.inletControlHw = 5.0;
    r.outletControlHw = 4.0;
    return r;
}

// A row whose outlet Froude number is fr: hydraulic depth 1 ft, V = fr sqrt(32.2).
inline Row FroudeRow(double q, double fr, double tw = 1.0)
{
    Row r;
    r.flow = q;
    r.outletDepth = 1.0;
    r.hydraulicDepth = 1.0;
    r.outletVelocity = fr * std::sqrt(32.2);
    r.tailwaterDepth = tw;
    r.tailwaterVelocity = 2.0;
    r.inletControlHw = 5.0;
    r.outletControlHw = 4.0;
    return r;
}

}  // namespace energy_test
