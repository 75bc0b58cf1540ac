// A small crossing for the per-flow run tests: one culvert on site data option 2,
// flows given by hand, a constant-elevation tailwater, and inlet control held at a
// chosen HW/D (a constant polynomial across the whole middle range).
#pragma once

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "channel/channel_section.h"
#include "engine/crossing/flow_balance.h"
#include "engine/crossing/crossing.h"
#include "engine/barrel/culvert_tables.h"
#include "engine/broken_back/calc.h"
#include "foundation/settings/analysis_options.h"

namespace runtest {

constexpr double kChannelInvert = 100.0;

// A run of the culvert at a flow, on the stored tailwater of the first row.
inline CulvertRunRequest RunAt(CulvertRunMode mode, double flow) {
  CulvertRunRequest request;
  request.mode = mode;
  request.flow = flow;
  return request;
}

struct Barrel {
  int shape = 2;
  double span = 6.0;
  double rise = 4.0;
  double n = 0.012;
  double slope = 0.001;
  double length = 100.0;  // horizontal
  int barrels = 1;
  double ke = 0.5;
};

inline Barrel Circle(double d, double n, double slope, double length, int barrels = 1) {
  Barrel b;
  b.shape = 1;
  b.span = b.rise = d;
  b.n = n;
  b.slope = slope;
  b.length = length;
  b.barrels = barrels;
  return b;
}

inline Barrel Box(double span, double rise, double n, double slope, double length,
                  int barrels = 1) {
  Barrel b = Circle(rise, n, slope, length, barrels);
  b.shape = 2;
  b.span = span;
  return b;
}

class CrossingFixture {
 public:
  explicit CrossingFixture(const Barrel& b, std::vector<double> flows, double tailwaterElevation,
                           double inletHeadRatio = 0.1)
      : crossing(true), headRatio(inletHeadRatio) {
    EQV7CulvertCalcs& c = culvert();
    c.m_shapeCode = c.m_originalShapeCode = b.shape;
    c.m_span = b.span;
    c.m_rise = b.rise;
    c.m_manningsN = b.n;
    c.m_bottomManningsN = b.n;
    c.m_entranceLossCoefficient = b.ke;
    c.m_inletCoefA = inletHeadRatio;
    c.m_inletCoefB = c.m_inletCoefC = c.m_inletCoefD = c.m_inletCoefE = c.m_inletCoefF = 0.0;
    c.m_slopeCorrection = 0.0;
    SiteData& s = c.m_siteData;
    s.m_siteDataOption = 2;
    s.m_numberOfBarrels = b.barrels;
    s.m_inletStation = 0.0;
    s.m_outletStation = b.length;
    s.m_outletElevation = kChannelInvert;
    s.m_inletElevation = kChannelInvert + b.slope * b.length;

    TailwaterChannelData& ch = crossing.m_tailwaterChannel;
    ch.m_channelType = kTailwaterConstantElevation;
    ch.m_invertElevation = kChannelInvert;

    crossingFlow::ECrossingFlow& cf = crossing.m_output.m_crossingFlow;
    cf.SetMethod(crossingFlow::kUserDefined);
    cf.SetNumFlows(static_cast<int>(flows.size()));
    for (std::size_t i = 0; i < flows.size(); ++i) cf.SetFlowAtRow(static_cast<int>(i), flows[i]);
    crossing.m_output.m_TWELEV.assign(static_cast<std::size_t>(cf.GetNumFlows()),
                                      tailwaterElevation);
  }

  EQV7CulvertCalcs& culvert() { return crossing.m_culverts[0]; }
  EQV7Output& out() { return crossing.m_output; }

  // Mode 1, then the inlet-control limits widened so the constant HW/D holds.
  void Prepare() {
    crossing.RunCulvert(WholeCulvertRun(crossing, kRunPrepare, 0));
    EQV7CulvertCalcs& c = culvert();
    for (auto* list : {&c.m_lowFlowLimits, &c.m_orificeFlowLimits})
      if (list->empty()) list->assign(kCulvertColumns, 0.0);
    c.m_lowFlowLimits[0] = 0.0;
    c.m_orificeFlowLimits[0] = 1e12;
  }

  void RunFull() { crossing.RunCulvert(WholeCulvertRun(crossing, kRunFull, 0)); }

  ECrossing crossing;
  double headRatio;
};

// A full circle's or box's barrel by hand, the highway design manual's full-flow loss in its
// Manning form: the friction slope 29 n^2 / R^(4/3) V^2/2g and the loss over the slope length
// with the entrance and exit, (29 n^2 Ls / R^(4/3) + Ke + 1) V^2/2g, 2g = 64.4.
struct FullBarrelByHand {
  double frictionSlope;  // ft/ft
  double loss;           // ft
};

inline FullBarrelByHand FullBarrelLoss(const Barrel& b, double flow) {
  constexpr double kTwoG = 64.4;
  const double d = b.rise;
  const double area = b.shape == 1 ? 0.78539825 * d * d : b.span * d;
  const double radius = b.shape == 1 ? d / 4.0 : b.span * d / (2.0 * (b.span + d));
  const double v = flow / b.barrels / area;
  const double perFoot = 29.0 * b.n * b.n / std::pow(radius, 4.0 / 3.0);
  const double length = b.length * std::sqrt(1.0 + b.slope * b.slope);
  return {perFoot * v * v / kTwoG, (perFoot * length + b.ke + 1.0) * v * v / kTwoG};
}

// Box critical depth and Manning normal depth (k = 1.486) by bisection.
inline double BoxCritical(double q, double span) {
  return std::cbrt((q / span) * (q / span) / 32.2);
}

inline double BoxNormal(double q, double span, double n, double slope, double rise) {
  double lo = 1e-6, hi = rise;
  for (int i = 0; i < 200; ++i) {
    const double y = 0.5 * (lo + hi);
    const double a = span * y;
    const double flow = 1.486 / n * a * std::pow(a / (span + 2 * y), 2.0 / 3.0) * std::sqrt(slope);
    (flow < q ? lo : hi) = y;
  }
  return 0.5 * (lo + hi);
}

// Resets the process-wide settings the run reads.
struct OptionsGuard {
  OptionsGuard() { Reset(); }
  ~OptionsGuard() { Reset(); }
  static void Reset() {
    SetOutletControlOptionValue(2);
    SetExitLossOptionValue(0);
    ResetRiseNumDivisions();
    brokenBack::ResetBrokenBackCalcFactory();
  }
};

// Flows from first to last in steps of 0.1 %, fine enough to show a rating's step as a step.
inline std::vector<double> FlowSweep(double first, double last) {
  std::vector<double> flows;
  for (double q = first; q <= last; q *= 1.001) flows.push_back(q);
  return flows;
}

// A sweep test's options back as they were, and U.S. units, whatever a case set.
class RatingSweepTest : public testing::Test {
 protected:
  void TearDown() override { SetUnitSystemFlag(0); }
  // The body once under each outlet-control option (1 full flow, 2 profiles), in the case's unit
  // system, traced by the case's name and the option.
  template <class Body>
  void UnderEachOption(const std::string& name, bool si, Body body) {
    for (int option : {1, 2}) {
      SCOPED_TRACE(name + (option == 1 ? ", full flow" : ", profiles"));
      SetUnitSystemFlag(si ? 1 : 0);
      SetOutletControlOptionValue(option);
      body(option);
    }
  }
  OptionsGuard options_;
};

}  // namespace runtest
