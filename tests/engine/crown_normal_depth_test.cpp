// Normal depths near the crown of a closed barrel. A closed section carries most a little below
// its crown (a circle 1.0757 times its full flow at 0.938 D), so between the full-barrel flow
// and that peak two free-surface depths carry a flow at the barrel's slope; the normal depth
// is the lower one, below the peak. Above the peak no free surface carries the flow and the
// barrel flows full: the normal depth is the rise. The normal-flow table's last row stands
// for the full barrel, a step above the row at 38/39 of the rise; every flow from there up to
// the peak was read as the rise, a cliff in the rating (a 4 ft pipe at 150 cfs, 1.0756 Qfull,
// read 4.000 ft where Manning gives 3.734 ft). Expected depths are Manning's by hand in the
// textbook circle and the open box, Q = 1.489 / n A R^(2/3) S^(1/2) (the table's constant);
// an arc outline's by the invariant that the depth carries the flow on the rising limb.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "culvert_run_fixture.h"
#include "engine/barrel/culvert_tables.h"
#include "engine/barrel/culvert_calcs.h"
#include "engine/records/qv7_output.h"
#include "foundation/settings/analysis_options.h"

namespace crown_normal_depth_test_file {

namespace {

constexpr double kK = 1.489;
constexpr double kFeetPerMetre = 1.0 / 0.3048;

// Flow of a circle of diameter d, or of a box of span s, at depth y below the crown (cfs).
double HandFlow(int shape, double span, double d, double y, double n, double slope) {
  double area = 0.0, perimeter = 0.0;
  if (shape == 1) {
    const double theta = 2.0 * std::acos(1.0 - 2.0 * y / d);
    area = d * d / 8.0 * (theta - std::sin(theta));
    perimeter = d * theta / 2.0;
  } else {
    area = span * y;
    perimeter = span + 2.0 * y;
  }
  return kK / n * area * std::pow(area / perimeter, 2.0 / 3.0) * std::sqrt(slope);
}

// The peak of the hand flow below the crown, by a fine scan refined by golden section.
double HandPeakDepth(int shape, double span, double d, double n, double slope) {
  double a = 0.5 * d, b = d * (1.0 - 1e-12);
  for (int k = 0; k < 200; ++k) {
    const double x1 = b - 0.618034 * (b - a), x2 = a + 0.618034 * (b - a);
    (HandFlow(shape, span, d, x1, n, slope) < HandFlow(shape, span, d, x2, n, slope) ? a : b) =
        (HandFlow(shape, span, d, x1, n, slope) < HandFlow(shape, span, d, x2, n, slope) ? x1 : x2);
  }
  return 0.5 * (a + b);
}

// The lower depth that carries q, by bisection below the peak.
// A rating that rises with the flow and never steps by 0.05 ft between 0.1 % flows.
void ExpectRisesWithoutStep(double hw, std::size_t f, double& previous) {
  EXPECT_GE(hw, previous - 1e-6);
  if (f > 0) {
    EXPECT_LT(hw - previous, 0.05) << "a step in the rating";
  }
  previous = hw;
}

double HandLowerRoot(int shape, double span, double d, double n, double slope, double q) {
  double lo = 0.0, hi = HandPeakDepth(shape, span, d, n, slope);
  for (int k = 0; k < 200; ++k) {
    const double y = 0.5 * (lo + hi);
    (HandFlow(shape, span, d, y, n, slope) < q ? lo : hi) = y;
  }
  return 0.5 * (lo + hi);
}

struct Barrel {
  const char* name;
  int shape;
  double span, rise, n, slope;
};

class CrownNormalDepth : public testing::Test {
 protected:
  void SetUp() override {
    out_.m_crossingFlow.SetMethod(crossingFlow::kUserDefined);
    out_.m_crossingFlow.SetNumFlows(2);
    out_.m_crossingFlow.SetFlowAtRow(0, 1.0);
    out_.m_crossingFlow.SetFlowAtRow(1, 2.0);
  }
  void TearDown() override { ResetRiseNumDivisions(); }

  EQV7CulvertCalcs Prepared(const Barrel& b) {
    EQV7CulvertCalcs c;
    c.m_shapeCode = b.shape;
    c.m_span = b.span;
    c.m_rise = b.rise;
    c.m_manningsN = b.n;
    if (b.shape == 3) {  // an 11 x 8 ft ellipse by its arcs
      c.m_bottomRadius = c.m_topRadius = 6.833;
      c.m_cornerRadius = 3.166;
      c.m_cornerCentreHeight = 4.0;
    } else if (b.shape == 4) {  // a 13.083 x 8.333 ft pipe arch
      c.m_bottomRadius = 25.067;
      c.m_topRadius = 6.808;
      c.m_cornerRadius = 2.646;
      c.m_cornerCentreHeight = 2.987;
    }
    c.m_siteGeometryDone = true;
    out_.m_barrelSlope[0] = b.slope;
    c.SetUpForAllFlows(out_, channel_, 0);
    c.PrepareTables(out_, 0.0);
    return c;
  }

  EQV7Output out_;
  TailwaterChannelData channel_;
};

// Circles and boxes: from the table's last row to just under the peak every flow is read at
// Manning's lower depth; 0.2 % above the peak the rise. The box has no peak below its crown:
// its open section carries most as the water reaches the roof, which wets only when full.
TEST_F(CrownNormalDepth, CirclesAndBoxesReadTheLowerDepthUpToThePeak) {
  const Barrel barrels[] = {
      {"4 ft pipe, n 0.012, S 0.008 (150 cfs stored)", 1, 4.0, 4.0, 0.012, 0.008},
      {"3.10 ft pipe, n 0.012, S 0.02", 1, 3.1, 3.1, 0.012, 0.02},
      {"5 x 5 ft box, n 0.012, S 0.028", 2, 5.0, 5.0, 0.012, 0.028},
      {"8 x 4 ft box, n 0.035, S 0.01", 2, 8.0, 4.0, 0.035, 0.01},
      {"1.2 m pipe, n 0.013, S 0.015", 1, 1.2 * kFeetPerMetre, 1.2 * kFeetPerMetre, 0.013, 0.015},
  };
  for (const Barrel& b : barrels) {
    SCOPED_TRACE(b.name);
    EQV7CulvertCalcs c = Prepared(b);
    const double lastRow = c.m_normalFlowTable[c.m_normalFlowTable.size() - 1][0];
    const double peakDepth = HandPeakDepth(b.shape, b.span, b.rise, b.n, b.slope);
    const double peak = HandFlow(b.shape, b.span, b.rise, peakDepth, b.n, b.slope);
    if (b.shape == 1) {
      EXPECT_NEAR(peakDepth / b.rise, 0.938, 0.001);
    }
    ASSERT_LT(lastRow, peak);
    for (double f = 0.0; f <= 1.0; f += 0.1) {
      const double q = lastRow + f * (0.9999 * peak - lastRow);
      SCOPED_TRACE(q);
      c.m_barrelFlow = q;
      const double yn = c.ComputeNormalDepth();
      EXPECT_NEAR(yn, HandLowerRoot(b.shape, b.span, b.rise, b.n, b.slope, q), 2e-3);
      EXPECT_LT(yn, b.rise);
    }
    c.m_barrelFlow = 1.002 * peak;
    EXPECT_EQ(c.ComputeNormalDepth(), b.rise);
  }
}

// The stored 4 ft pipe at 150 cfs: Qfull = 1.489/0.012 x 12.566 x 1 x 0.08944 = 139.46 cfs, so
// 150 cfs is 1.0756 Qfull, under the peak; Manning's lower depth is 3.734 ft (0.933 D).
TEST_F(CrownNormalDepth, StoredFourFootPipeAtOneHundredFiftyCfs) {
  EQV7CulvertCalcs c = Prepared({"4 ft pipe", 1, 4.0, 4.0, 0.012, 0.008});
  EXPECT_NEAR(HandFlow(1, 4.0, 4.0, 3.7338, 0.012, 0.008), 150.0, 0.01);
  c.m_barrelFlow = 150.0;
  EXPECT_NEAR(c.ComputeNormalDepth(), 3.7338, 1e-3);
}

// Arc outlines: the depth read carries the flow in the section (within 0.1 %) and lies on the
// rising limb (a hundredth of a foot lower carries less); above the peak, the rise.
TEST_F(CrownNormalDepth, EllipseAndPipeArchReadADepthOnTheRisingLimb) {
  const Barrel barrels[] = {{"11 x 8 ft ellipse", 3, 11.0, 8.0, 0.024, 0.01},
                            {"13.083 x 8.333 ft pipe arch", 4, 13.083, 8.333, 0.024, 0.01}};
  for (const Barrel& b : barrels) {
    SCOPED_TRACE(b.name);
    EQV7CulvertCalcs c = Prepared(b);
    auto flowAt = [&](double y) {
      c.ComputeGeometryAtDepth(y);
      return kK / b.n * c.m_area * std::pow(c.m_hydraulicRadius, 2.0 / 3.0) * std::sqrt(b.slope);
    };
    double peak = 0.0;
    for (int k = 1; k < 4000; ++k) peak = std::max(peak, flowAt(b.rise * k / 4000.0));
    const double lastRow = c.m_normalFlowTable[c.m_normalFlowTable.size() - 1][0];
    ASSERT_LT(lastRow, peak);
    for (double f : {0.0, 0.3, 0.6, 0.9, 0.999}) {
      const double q = lastRow + f * (peak - lastRow);
      SCOPED_TRACE(q);
      c.m_barrelFlow = q;
      const double yn = c.ComputeNormalDepth();
      ASSERT_LT(yn, b.rise);
      EXPECT_NEAR(flowAt(yn), q, 1e-3 * q);
      EXPECT_LT(flowAt(yn - 0.01), q);
    }
    c.m_barrelFlow = 1.002 * peak;
    EXPECT_EQ(c.ComputeNormalDepth(), b.rise);
  }
}

using runtest::CrossingFixture;
using runtest::kChannelInvert;

// The former cliff in a rating: steep barrels over a low tailwater swept in 0.1 % steps from
// under the table's last row to just under the peak. Inlet control is held at a low constant
// HW/D, so that any change of the outlet control shows in the headwater. The barrel keeps its
// S2 profile to the peak (it went to full flow at the last row: +7.6 ft in the 3.10 ft pipe,
// +23.8 ft in the box), its normal depth is Manning's lower depth (within 0.005 ft, the
// table's straight-line read below its last row), and the headwater rises without a step.
// Above the peak the barrel flows full: that switch is where no free surface carries the flow.
TEST(CrownRatingSweep, SteepBarrelsKeepTheirProfileUpToThePeak) {
  struct Row {
    const char* name;
    bool si;
    runtest::Barrel barrel;
  };
  auto make = [](int shape, double span, double rise, double n, double slope, double length) {
    runtest::Barrel b;
    b.shape = shape;
    b.span = span;
    b.rise = rise;
    b.n = n;
    b.slope = slope;
    b.length = length;
    return b;
  };
  const double m = kFeetPerMetre;
  const Row rows[] = {
      {"US 3.10 ft pipe, S 0.02", false, make(1, 3.1, 3.1, 0.012, 0.02, 100.0)},
      {"US 5 x 5 ft box, S 0.028", false, make(2, 5.0, 5.0, 0.012, 0.028, 250.0)},
      {"SI 0.9 m pipe, S 0.03", true, make(1, 0.9 * m, 0.9 * m, 0.013, 0.03, 30.0 * m)},
      {"SI 1.5 x 1.2 m box, S 0.02", true, make(2, 1.5 * m, 1.2 * m, 0.013, 0.02, 40.0 * m)},
  };
  runtest::OptionsGuard options;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    SetUnitSystemFlag(r.si ? 1 : 0);
    SetOutletControlOptionValue(2);
    const runtest::Barrel& b = r.barrel;
    const double peakDepth = HandPeakDepth(b.shape, b.span, b.rise, b.n, b.slope);
    const double peak = HandFlow(b.shape, b.span, b.rise, peakDepth, b.n, b.slope);
    // The table's row at 38/39 of the rise, below which the old read already held.
    const double row38 = HandFlow(b.shape, b.span, b.rise, b.rise * 38.0 / 39.0, b.n, b.slope);
    const std::vector<double> flows = runtest::FlowSweep(0.99 * row38, 0.999 * peak);
    CrossingFixture x(b, flows, kChannelInvert + 0.1 * b.rise, 0.5);
    x.Prepare();
    x.RunFull();
    const double inletInvert = kChannelInvert + b.slope * b.length;
    double previous = -1e300;
    for (std::size_t f = 0; f < flows.size(); ++f) {
      SCOPED_TRACE(flows[f]);
      EXPECT_EQ(x.out().m_flowTypeTextTable[f][0], "S2n");
      EXPECT_NEAR(x.out().m_TDNO[f][0],
                  HandLowerRoot(b.shape, b.span, b.rise, b.n, b.slope, flows[f]), 5e-3);
      const double hw = x.out().m_culvertHeadwaterElev[f][0] - inletInvert;
      ExpectRisesWithoutStep(hw, f, previous);
    }
  }
  SetUnitSystemFlag(0);
}

// The same sweep for an ellipse and a pipe arch by their arcs, in both unit systems (the
// outlines are the database's sizes in feet): the barrel keeps its S2 profile up to the
// outline's peak, the normal depth carries the flow by Manning in the outline (within 0.2 %,
// the table's read below its last row), and the headwater rises without a step.
TEST(CrownRatingSweep, ArcBarrelsKeepTheirProfileUpToThePeak) {
  struct Row {
    const char* name;
    bool si;
    int shape;
    double span, rise, br, tr, cr, b;
  };
  const Row rows[] = {
      {"US 11 x 8 ft ellipse", false, 3, 11.0, 8.0, 6.833, 6.833, 3.166, 4.0},
      {"SI 11 x 8 ft ellipse", true, 3, 11.0, 8.0, 6.833, 6.833, 3.166, 4.0},
      {"US 13.083 x 8.333 ft pipe arch", false, 4, 13.083, 8.333, 25.067, 6.808, 2.646, 2.987},
      {"SI 13.083 x 8.333 ft pipe arch", true, 4, 13.083, 8.333, 25.067, 6.808, 2.646, 2.987},
  };
  const double n = 0.024, slope = 0.03, length = 200.0;
  runtest::OptionsGuard options;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    SetUnitSystemFlag(r.si ? 1 : 0);
    SetOutletControlOptionValue(2);
    runtest::Barrel b;
    b.shape = r.shape;
    b.span = r.span;
    b.rise = r.rise;
    b.n = n;
    b.slope = slope;
    b.length = length;
    auto outline = [&](EQV7CulvertCalcs& c) {
      c.m_bottomRadius = r.br;
      c.m_topRadius = r.tr;
      c.m_cornerRadius = r.cr;
      c.m_cornerCentreHeight = r.b;
    };
    EQV7CulvertCalcs section;
    section.m_shapeCode = r.shape;
    section.m_span = r.span;
    section.m_rise = r.rise;
    outline(section);
    auto flowAt = [&](double y) {
      section.ComputeGeometryAtDepth(y);
      return kK / n * section.m_area * std::pow(section.m_hydraulicRadius, 2.0 / 3.0) *
             std::sqrt(slope);
    };
    double peak = 0.0;
    for (int k = 1; k < 4000; ++k) peak = std::max(peak, flowAt(r.rise * k / 4000.0));
    const std::vector<double> flows =
        runtest::FlowSweep(0.99 * flowAt(r.rise * 38.0 / 39.0), 0.999 * peak);
    CrossingFixture x(b, flows, kChannelInvert + 0.1 * b.rise, 0.5);
    outline(x.culvert());
    x.Prepare();
    x.RunFull();
    const double inletInvert = kChannelInvert + slope * length;
    double previous = -1e300;
    for (std::size_t f = 0; f < flows.size(); ++f) {
      SCOPED_TRACE(flows[f]);
      EXPECT_EQ(x.out().m_flowTypeTextTable[f][0], "S2n");
      const double yn = x.out().m_TDNO[f][0];
      ASSERT_LT(yn, r.rise);
      EXPECT_NEAR(flowAt(yn), flows[f], 2e-3 * flows[f]);
      const double hw = x.out().m_culvertHeadwaterElev[f][0] - inletInvert;
      ExpectRisesWithoutStep(hw, f, previous);
    }
  }
  SetUnitSystemFlag(0);
}

// Mild pipes whose outlet depth g lies under the crown but above the upper of the two depths
// that carry the flow: there the section carries less than the flow, its friction exceeds the
// bed, and the water deepens upstream from the outlet (a drawdown, M2t), as it does once the
// flow passes the peak. Read as a backwater falling toward the lower depth (M1t), the march
// dropped the headwater (the 10 ft pipe under g = 9.7 ft: 11.11 ft at 605.8 cfs, 10.59 ft at
// 606.4 cfs, 11.16 ft at 611.3 cfs; a low-profile arch of the long run from seed 8100000 stepped
// so at its balanced flow, 0.077 ft off its row). The profile type follows Manning's flow at g
// by hand, and the headwater rises without a step across the peak.
TEST(CrownRatingSweep, MildPipesDrawDownAboveTheUpperDepth) {
  struct Row {
    const char* name;
    bool si;
    double d, length, g;  // ft
  };
  const double m = kFeetPerMetre;
  const Row rows[] = {
      {"US 10 ft pipe, 250 ft, g 9.7 ft", false, 10.0, 250.0, 9.7},
      {"US 10 ft pipe, 250 ft, g 9.8 ft", false, 10.0, 250.0, 9.8},
      {"SI 3.05 m pipe, 76 m, g 2.96 m", true, 3.05 * m, 76.0 * m, 2.96 * m},
  };
  constexpr double kN = 0.024, kSlope = 0.004;
  runtest::OptionsGuard options;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    SetUnitSystemFlag(r.si ? 1 : 0);
    SetOutletControlOptionValue(2);
    runtest::Barrel b;
    b.shape = 1;
    b.span = b.rise = r.d;
    b.n = kN;
    b.slope = kSlope;
    b.length = r.length;
    const double peak = HandFlow(1, r.d, r.d, HandPeakDepth(1, r.d, r.d, kN, kSlope), kN, kSlope);
    const std::vector<double> flows = runtest::FlowSweep(0.93 * peak, 1.05 * peak);
    CrossingFixture x(b, flows, kChannelInvert + r.g, 0.5);
    x.Prepare();
    x.RunFull();
    const double inletInvert = kChannelInvert + b.slope * b.length;
    double previous = -1e300;
    int drawdowns = 0;
    for (std::size_t f = 0; f < flows.size(); ++f) {
      SCOPED_TRACE(flows[f]);
      const bool carried = HandFlow(1, r.d, r.d, r.g, kN, kSlope) >= flows[f];
      const std::string text = x.out().m_flowTypeTextTable[f][0];
      EXPECT_EQ(text, carried ? "M1t" : "M2t");
      if (!carried && flows[f] < peak) ++drawdowns;
      ExpectRisesWithoutStep(x.out().m_culvertHeadwaterElev[f][0] - inletInvert, f, previous);
    }
    // Each sweep holds flows below the peak that g's section does not carry.
    EXPECT_GT(drawdowns, 5);
  }
  SetUnitSystemFlag(0);
}

}  // namespace

}  // namespace crown_normal_depth_test_file
