// Outlet-control headwater of a barrel flowing full, computed by hand from the
// full-barrel loss h = (29 n^2 L / R^(4/3) + Ke) V^2/64.4 + (V - Vtw)^2/64.4 and
// the outlet head, under both exit-loss methods and both outlet-control options.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "culvert_run_fixture.h"

namespace full_flow_loss_test_file {

namespace {

using runtest::Barrel;
using runtest::BoxCritical;
using runtest::CrossingFixture;
using runtest::kChannelInvert;

// Rectangular channel depth carrying q by Manning (k = 1.486), by bisection.
double ChannelDepth(double q, double width, double n, double slope) {
  double lo = 1e-9, hi = 50.0;
  for (int i = 0; i < 200; ++i) {
    const double y = 0.5 * (lo + hi);
    const double a = width * y;
    const double flow = 1.486 / n * a * std::pow(a / (width + 2 * y), 2.0 / 3.0) * std::sqrt(slope);
    (flow < q ? lo : hi) = y;
  }
  return 0.5 * (lo + hi);
}

struct FullBarrel {
  double area, radius;
};

FullBarrel FullSection(const Barrel& b) {
  if (b.shape == 1) return {b.rise * b.rise * 0.78539825, b.rise / 4.0};
  return {b.span * b.rise, b.span * b.rise / (2.0 * (b.span + b.rise))};
}

double FullLoss(const Barrel& b, double q, double vtw) {
  const FullBarrel s = FullSection(b);
  const double v = q / s.area;
  const double length = std::hypot(b.length, b.slope * b.length);  // along the barrel
  return (29.0 * b.n * b.n * length / std::pow(s.radius, 4.0 / 3.0) + b.ke) * v * v / 64.4 +
         (v - vtw) * (v - vtw) / 64.4;
}

// A circular barrel of the given diameter laid as b is.
Barrel CircleLike(Barrel b, double diameter) {
  b.shape = 1;
  b.span = b.rise = diameter;
  return b;
}

class FullFlowLossTest : public testing::Test {
 protected:
  runtest::OptionsGuard options_;
};

// A submerged outlet 4 ft below the channel invert: every case flows full ("FFf").
TEST_F(FullFlowLossTest, SubmergedOutletUnderBothExitLossMethodsAndOptions) {
  const double width = 10.0, channelN = 0.03, channelSlope = 0.002, q = 100.0;
  Barrel box;
  box.slope = 0.002;
  const Barrel circle = CircleLike(box, 4.0);
  struct Row {
    const char* name;
    Barrel barrel;
    int exitLoss;
    int option;
  } rows[] = {
      {"box, standard, profiles", box, 0, 2},       {"box, USU, profiles", box, 1, 2},
      {"box, standard, full flow", box, 0, 1},      {"box, USU, full flow", box, 1, 1},
      {"circle, standard, profiles", circle, 0, 2}, {"circle, USU, profiles", circle, 1, 2},
      {"circle, USU, full flow", circle, 1, 1},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    SetExitLossOptionValue(r.exitLoss);
    SetOutletControlOptionValue(r.option);
    CrossingFixture x(r.barrel, {q}, 0.0);
    TailwaterChannelData& ch = x.crossing.m_tailwaterChannel;
    ch.m_channelType = kTailwaterRectangular;
    ch.m_bottomWidth = width;
    ch.m_manningsN = channelN;
    ch.m_channelSlope = channelSlope;
    SiteData& s = x.culvert().m_siteData;
    s.m_outletElevation = kChannelInvert - 4.0;
    s.m_inletElevation = s.m_outletElevation + r.barrel.slope * r.barrel.length;
    x.Prepare();
    x.RunFull();

    const double tw = ChannelDepth(q, width, channelN, channelSlope);
    const double vtw = r.exitLoss == 1 ? q / (width * tw) : 0.0;
    const double g = kChannelInvert + tw - s.m_outletElevation;
    const double hwo = FullLoss(r.barrel, q, vtw) + g - r.barrel.slope * r.barrel.length;
    EXPECT_EQ(x.out().m_flowTypeTextTable[0][0], "FFf");
    EXPECT_EQ(x.out().m_flowTypeCodeTable[0][0], 4);
    EXPECT_NEAR(x.out().m_TOCH[0][0], hwo, 1e-6);
    EXPECT_NEAR(x.out().m_TVEL[0][0], q / FullSection(r.barrel).area, 1e-9);
  }
}

// A steep barrel drowned far over its crown, at a flow whose loss is a few hundredths of a
// foot: its headwater is the tailwater plus that loss, h = TW + (friction + Ke) V^2/2g + exit,
// and never below the pool it drains into. The barrel's length runs along its slope, so the
// slope times it is more than the inverts' fall (22 ft over 200 ft: by 0.13 ft).
TEST_F(FullFlowLossTest, SteepDrownedBarrelStandsOnItsTailwaterPlusItsLoss) {
  SetOutletControlOptionValue(1);
  const double q = 10.0, width = 10.0, channelN = 0.03, channelSlope = 0.002;
  Barrel box;
  box.slope = 0.11;
  box.length = 200.0;
  const Barrel circle = CircleLike(box, 4.0);
  struct Row {
    const char* name;
    Barrel barrel;
    int exitLoss;
    bool channel;  // a rectangular channel's tailwater, else a constant elevation
  } rows[] = {
      {"box, standard, constant", box, 0, false},  {"box, USU, constant", box, 1, false},
      {"box, USU, channel", box, 1, true},         {"circle, standard, channel", circle, 0, true},
      {"circle, USU, constant", circle, 1, false}, {"circle, USU, channel", circle, 1, true},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    SetExitLossOptionValue(r.exitLoss);
    const double fall = r.barrel.slope * r.barrel.length;
    const double outlet = kChannelInvert - 24.0;
    const double inlet = outlet + fall;  // 2 ft below the channel's invert
    const double tw =
        r.channel ? kChannelInvert + ChannelDepth(q, width, channelN, channelSlope) : inlet + 1.5;
    CrossingFixture x(r.barrel, {q}, r.channel ? 0.0 : tw);
    x.crossing.m_tailwaterChannel.m_invertElevation = r.channel ? kChannelInvert : outlet;
    if (r.channel) {
      TailwaterChannelData& ch = x.crossing.m_tailwaterChannel;
      ch.m_channelType = kTailwaterRectangular;
      ch.m_bottomWidth = width;
      ch.m_manningsN = channelN;
      ch.m_channelSlope = channelSlope;
    }
    SiteData& s = x.culvert().m_siteData;
    s.m_outletElevation = outlet;
    s.m_inletElevation = inlet;
    x.Prepare();
    x.RunFull();

    const FullBarrel f = FullSection(r.barrel);
    const double v = q / f.area;
    const double vtw = r.exitLoss == 1 && r.channel ? q / (width * (tw - kChannelInvert)) : 0.0;
    // The channel outruns the barrel: the USU exit keeps nothing of the velocity head, and
    // the outlet lies too deep under the tailwater for the floor to hold any of it.
    const double exit = std::pow(std::max(v - vtw, 0.0), 2.0) / 64.4;
    const double length = std::hypot(r.barrel.length, fall);
    const double loss =
        (29.0 * r.barrel.n * r.barrel.n * length / std::pow(f.radius, 4.0 / 3.0) + r.barrel.ke) *
            v * v / 64.4 +
        exit;
    EXPECT_EQ(x.out().m_flowTypeTextTable[0][0], "FFf");
    EXPECT_NEAR(inlet + x.out().m_TOCH[0][0], tw + loss, 1e-6);
    EXPECT_GT(inlet + x.out().m_TOCH[0][0], tw);
  }
}

// Full flow only with a free outlet: the outlet head is the tailwater, critical
// depth, (yc + D)/2 above 0.75 D, or the rise once yc reaches it.
TEST_F(FullFlowLossTest, FreeOutletHeadsUnderFullFlowOnly) {
  SetOutletControlOptionValue(1);
  Barrel box;
  struct Row {
    const char* name;
    double flow;
    double tailwaterHead;
    const char* text;
  } rows[] = {
      {"tailwater above yc", 100.0, 2.5, "FFt"},
      {"yc below 0.75 D", 100.0, 0.5, "FFc"},
      {"yc above 0.75 D", 200.0, 0.5, "FFc"},
      {"yc at the rise", 300.0, 0.5, "FFc"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    CrossingFixture x(box, {r.flow}, kChannelInvert + r.tailwaterHead);
    x.Prepare();
    x.RunFull();
    const double d = box.rise;
    const double yc = std::min(BoxCritical(r.flow, box.span), d);
    double head = r.tailwaterHead;
    double outletDepth = r.tailwaterHead;
    if (r.tailwaterHead < yc) {
      head = yc > 0.75 * d ? (yc + d) / 2.0 : yc;
      outletDepth = yc;
    }
    if (yc >= d) head = outletDepth = d;
    const double fall = box.slope * box.length;
    EXPECT_EQ(x.out().m_flowTypeTextTable[0][0], r.text);
    EXPECT_EQ(x.out().m_flowTypeCodeTable[0][0], 6);
    EXPECT_NEAR(x.out().m_TOCH[0][0], FullLoss(box, r.flow, 0.0) + head - fall, 1e-6);
    EXPECT_NEAR(x.out().m_TDOUT[0][0], outletDepth, 1e-6);
    EXPECT_NEAR(x.out().m_TVEL[0][0], r.flow / (box.span * outletDepth), 1e-6);
  }
}

// Full flow only gives the full-barrel result whatever profile the barrel would form.
TEST_F(FullFlowLossTest, FullFlowOnlyIgnoresTheProfileType) {
  Barrel steep;
  steep.slope = 0.01;
  for (int option : {1, 2}) {
    SetOutletControlOptionValue(option);
    CrossingFixture x(steep, {100.0}, kChannelInvert + 0.5);
    x.Prepare();
    x.RunFull();
    EXPECT_EQ(x.out().m_flowTypeTextTable[0][0], option == 1 ? "FFc" : "S2n") << option;
  }
}

// A drawdown that meets the crown before the inlet: the barrel is full upstream of that
// point and free below it, down to critical depth or a tailwater under the crown, so no water
// leaves through an exit into the tailwater. Its headwater therefore cannot depend on the
// exit-loss method, and it holds at least the full section's energy at the inlet:
// HWo >= D + (1 + Ke) V^2/64.4 - S L, V = Q / A_full (the full part's friction and the fall
// of the free part only add to it).
TEST_F(FullFlowLossTest, DrawdownToTheCrownIsTheSameUnderBothExitLossMethods) {
  Barrel box;  // 6 x 4 ft, full normal flow about 53 cfs: 150 cfs runs full at normal depth
  box.n = 0.024;
  box.length = 200.0;
  const Barrel circle = CircleLike(box, 5.0);
  struct Row {
    const char* name;
    Barrel barrel;
    double flow;
    int channelType;
    double bottomWidth, sideSlope, channelSlope;
    const char* text;
  } rows[] = {
      // 20 ft wide at 0.01: about 1.35 ft deep, below yc = 2.69 ft.
      {"box, rectangular, critical outlet", box, 150.0, kTailwaterRectangular, 20.0, 0.0, 0.01,
       "M2c"},
      // 10 ft wide at 0.004: about 3.1 ft deep, between yc and the rise.
      {"box, rectangular, tailwater outlet", box, 150.0, kTailwaterRectangular, 10.0, 0.0, 0.004,
       "M2t"},
      {"box, trapezoidal, critical outlet", box, 150.0, kTailwaterTrapezoidal, 10.0, 2.0, 0.01,
       "M2c"},
      {"box, triangular, critical outlet", box, 150.0, kTailwaterTriangular, 0.0, 6.0, 0.01, "M2c"},
      {"circle, rectangular, critical outlet", circle, 120.0, kTailwaterRectangular, 20.0, 0.0,
       0.01, "M2c"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    double hwo[2] = {0.0, 0.0};
    for (int exitLoss : {0, 1}) {
      SetExitLossOptionValue(exitLoss);
      CrossingFixture x(r.barrel, {r.flow}, 0.0);
      TailwaterChannelData& ch = x.crossing.m_tailwaterChannel;
      ch.m_channelType = r.channelType;
      ch.m_bottomWidth = r.bottomWidth;
      ch.m_sideSlope = r.sideSlope;
      ch.m_manningsN = 0.03;
      ch.m_channelSlope = r.channelSlope;
      x.Prepare();
      x.RunFull();
      ASSERT_EQ(x.out().m_flowTypeTextTable[0][0].rfind(r.text, 0), 0u)
          << x.out().m_flowTypeTextTable[0][0];
      // The case must reach the crown, where the exit-loss method could enter.
      ASSERT_GT(x.out().m_lengthFullTable[0][0], 0.0);
      hwo[exitLoss] = x.out().m_TOCH[0][0];
    }
    EXPECT_NEAR(hwo[1], hwo[0], 1e-9);
    const FullBarrel s = FullSection(r.barrel);
    const double v = r.flow / s.area;
    const double d = r.barrel.rise;
    const double floor = d + (1.0 + r.barrel.ke) * v * v / 64.4 - r.barrel.slope * r.barrel.length;
    for (int exitLoss : {0, 1}) EXPECT_GE(hwo[exitLoss], floor) << "exit-loss method " << exitLoss;
  }
}

}  // namespace

}  // namespace full_flow_loss_test_file
