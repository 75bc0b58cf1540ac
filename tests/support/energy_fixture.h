#pragma once
// Hand-filled crossings for the energy calculators and the energy dissipation dialog: culverts
// and flow rows whose outlet and tailwater values the tests set directly.

#include <cmath>
#include <string>
#include <vector>

#include "engine/crossing/crossing.h"
#include "engine/records/dissipation_data.h"

namespace energy_test {

struct Row {
  double flow = 0.0;
  double outletDepth = 0.0;
  double outletVelocity = 0.0;
  double hydraulicDepth = 0.0;  // outlet area / top width
  double tailwaterDepth = 0.0;
  double tailwaterVelocity = 0.0;
  double inletControlHw = 0.0;
  double outletControlHw = 0.0;
};

inline ECrossing MakeCrossing(int shape, double span, double rise, int barrels = 1,
                              double n = 0.012, int rows = 3) {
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

inline void SetRow(ECrossing& c, int r, const Row& v, int culvert = 0) {
  EQV7Output& o = c.m_output;
  const auto i = static_cast<std::size_t>(r);
  const auto j = static_cast<std::size_t>(culvert);
  o.m_QP[i][j] = v.flow;
  o.m_TDOUT[i][j] = v.outletDepth;
  o.m_TVEL[i][j] = v.outletVelocity;
  o.m_outletHydraulicDepthTable[i][j] = v.hydraulicDepth;
  o.m_TWDEPTH[i] = v.tailwaterDepth;
  o.m_VEL[i] = v.tailwaterVelocity;
  o.m_TICH[i][j] = v.inletControlHw;
  o.m_TOCH[i][j] = v.outletControlHw;
}

// Outlet row of a box flowing at depth y: V = Q / (W y), hydraulic depth y.
inline Row BoxRow(double q, double width, double y, double tw = 0.0, double vt = 0.0) {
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
inline Row FroudeRow(double q, double fr, double tw = 1.0) {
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

// The crossing's discharges as a user list (the design flow apart), and its result tables sized
// for them and the overtopping entry.
inline void SetDischarges(ECrossing& c, const std::vector<double>& flows, double designFlow) {
  crossingFlow::ECrossingFlow& f = c.m_output.m_crossingFlow;
  f.SetMethod(crossingFlow::kUserDefined);
  f.m_userSeries.SetSize(static_cast<int>(flows.size()));
  for (std::size_t i = 0; i < flows.size(); ++i) f.SetFlowAtRow(static_cast<int>(i), flows[i]);
  f.m_designFlow = designFlow;
  c.m_output.SizeForFlows(static_cast<int>(flows.size()) + 1);
}

// A second culvert beside culvert 0, with its own shape and sizes.
inline EQV7CulvertCalcs& AddCulvert(ECrossing& c, const std::string& name, int shape, double span,
                                    double rise, int barrels = 1) {
  EQV7CulvertCalcs culvert = c.m_culverts[0];
  culvert.m_name = name;
  culvert.m_shapeCode = shape;
  culvert.m_span = span;
  culvert.m_rise = rise;
  culvert.m_siteData.m_numberOfBarrels = barrels;
  culvert.m_culvertIndex = static_cast<int>(c.m_culverts.size());
  const auto j = c.m_culverts.size();
  c.m_output.m_inletInvertElev[j] = 102.0;
  c.m_output.m_outletInvertElev[j] = 100.0;
  c.m_output.m_barrelLength[j] = 100.0;
  c.m_output.m_barrelSlope[j] = 0.05;
  c.m_culverts.push_back(culvert);
  return c.m_culverts.back();
}

// The two-crossing project of the dialog tests. "Upper": culvert "Box", three 6 x 4 ft box
// barrels, and culvert "Pipe", one 4 ft circle; discharges 100 to 500 cfs, design 300. "Lower":
// culvert "Arch" of shape 4 (neither circle nor box); discharges 50 and 80 cfs, design 80.
// Every row has a subcritical outlet (Froude 0.5) and 1.5 ft of tailwater.
inline std::vector<ECrossing> TwoCrossingProject() {
  ECrossing upper = MakeCrossing(2, 6.0, 4.0, 3);
  upper.m_name = "Upper";
  upper.m_culverts[0].m_name = "Box";
  AddCulvert(upper, "Pipe", 1, 4.0, 4.0);
  const std::vector<double> flows = {100.0, 200.0, 300.0, 400.0, 500.0};
  SetDischarges(upper, flows, 300.0);
  for (std::size_t i = 0; i < flows.size(); ++i) {
    SetRow(upper, static_cast<int>(i), FroudeRow(flows[i] / 2.0, 0.5, 1.5), 0);
    SetRow(upper, static_cast<int>(i), FroudeRow(flows[i] / 2.0, 0.5, 1.5), 1);
  }
  ECrossing lower = MakeCrossing(4, 5.0, 3.5);
  lower.m_name = "Lower";
  lower.m_culverts[0].m_name = "Arch";
  SetDischarges(lower, {50.0, 80.0}, 80.0);
  SetRow(lower, 0, FroudeRow(50.0, 0.5, 1.5));
  SetRow(lower, 1, FroudeRow(80.0, 0.5, 1.5));
  return {upper, lower};
}

}  // namespace energy_test
