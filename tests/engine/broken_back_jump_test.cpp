// A jump from the upper barrel that runs over the break of a single broken-back
// barrel, on a hand-made joined profile: inlet (0, 18.5), break (50, 15), level runout
// to (100, 15), rise 4; joined points every 10 ft, the runout's backwater depth 3.0 at
// the break falling to 2.5 at the outlet.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/barrel/culvert_calcs.h"
#include "engine/broken_back/calc.h"

namespace broken_back_jump_test_file {

namespace {

constexpr double kRise = 4.0;
constexpr double kUpperSlope = 3.5 / 50.0;

double UpperBed(double x) { return 18.5 - kUpperSlope * x; }

// Backwater depth a ft past the break: linear from 3.0 at the break to 2.5 at 50 ft, held.
double BackwaterDepth(double a) {
  const double t = std::clamp(a / 50.0, 0.0, 1.0);
  return 3.0 + (2.5 - 3.0) * t;
}

struct Barrel {
  brokenBack::BrokenBackCalc calc;
  EQV7CulvertCalcs culvert;

  Barrel(double toe, double jumpLength, double froude, double toeElevation) {
    SiteData& s = culvert.m_siteData;
    s.m_inletStation = 0.0;
    s.m_inletElevation = 18.5;
    s.m_breakStation = 50.0;
    s.m_breakElevation = 15.0;
    s.m_outletStation = 100.0;
    s.m_outletElevation = 15.0;
    culvert.m_rise = culvert.m_span = kRise;
    culvert.m_shapeCode = 1;
    calc.m_brokenBackType = 1;
    for (auto* copy : {&calc.m_upperCulvert, &calc.m_lowerCulvert}) {
      *copy = std::make_shared<EQV7CulvertCalcs>(culvert);
      (*copy)->m_culvertFlow = 50.0;
    }
    calc.m_upperCalc.m_culvert = calc.m_upperCulvert;
    calc.m_lowerCalc.m_culvert = calc.m_lowerCulvert;
    calc.m_upperCulvert->m_jumpPlotStations = {45.0};
    calc.m_upperCulvert->m_jumpPlotElevations = {16.5};
    calc.m_lowerCulvert->m_jumpPlotStations = {80.0};
    calc.m_lowerCulvert->m_jumpPlotElevations = {17.2};

    brokenBack::BrokenBackCulvertData& up = calc.m_upperCalc.m_data;
    brokenBack::BrokenBackCulvertData& down = calc.m_lowerCalc.m_data;
    for (int i = 0; i <= 5; ++i) {
      const double x = 10.0 * i;
      const double w = (x == toe) ? toeElevation : UpperBed(x) + 1.0;
      calc.m_profileStations.push_back(x);
      calc.m_profileElevations.push_back(w);
      AddPoint(up, x, w - UpperBed(x));
    }
    for (int i = 0; i <= 5; ++i) {
      const double x = 50.0 + 10.0 * i;
      calc.m_profileStations.push_back(x);
      calc.m_profileElevations.push_back(17.5);
      AddPoint(down, x - 50.0, 2.5);
    }
    up.m_marchBothDirections = up.m_jumpInSegment = up.m_jumpPastEnd = true;
    up.m_jumpStation = toe;
    up.m_jumpLength = jumpLength;
    up.m_jumpFroudeNumber = froude;
    down.m_backwaterStations = {50.0, 0.0};
    down.m_backwaterDepths = {2.5, 3.0};
  }
  static void AddPoint(brokenBack::BrokenBackCulvertData& d, double x, double y) {
    d.m_stationVec.push_back(x);
    d.m_depthVec.push_back(y);
    d.m_areaVec.push_back(1.0);
    d.m_velocityVec.push_back(1.0);
    d.m_hydraulicRadiusVec.push_back(1.0);
    d.m_manningsNVec.push_back(0.012);
    d.m_frictionSlopeVec.push_back(0.001);
  }
  void Join() {
    int column = 0;
    calc.JoinJumpPoints(culvert, column);
  }
};

TEST(BrokenBackJumpAcrossBreak, ToeAboveTheCrownAtTheBreakEndsThereFull) {
  Barrel b(40.0, 20.0, 8.0, 19.5);
  b.Join();
  // The end at the break on the crown; the level runout after it is full, its last
  // point kept on the crown.
  EXPECT_EQ(b.calc.m_profileStations, (std::vector<double>{0, 10, 20, 30, 40, 50, 100}));
  EXPECT_EQ(b.calc.m_profileElevations[4], 19.5);
  EXPECT_EQ(b.calc.m_profileElevations[5], 15.0 + kRise);
  EXPECT_EQ(b.calc.m_profileElevations[6], 15.0 + kRise);
  EXPECT_EQ(b.culvert.m_jumpPlotStations, (std::vector<double>{40.0, 50.0, 80.0}));
  EXPECT_EQ(b.culvert.m_jumpPlotElevations, (std::vector<double>{19.5, 19.0, 17.2}));
  // Runout lists: the end point at the break with the rise as depth, then the last point.
  EXPECT_EQ(b.calc.m_lowerCalc.m_data.m_stationVec, (std::vector<double>{0.0, 50.0}));
  EXPECT_EQ(b.calc.m_lowerCalc.m_data.m_depthVec.front(), kRise);
  EXPECT_EQ(b.calc.m_upperCalc.m_data.m_stationVec.size(), 5u);
  EXPECT_EQ(b.culvert.m_profilePointCount, 7);
  EXPECT_EQ(b.culvert.m_profileStations[6][0], 100.0);
  EXPECT_EQ(b.culvert.m_profileStations[7][0], 0.0);
}

TEST(BrokenBackJumpAcrossBreak, JumpEndOnTheDownstreamSlope) {
  struct Case {
    const char* what;
    double jumpLength;
    double froude;
  };
  const Case cases[] = {
      {"strong jump keeps the run's length", 20.0, 8.0},
      {"weak jump takes the sloped-jump length", 20.0, 3.0},
      {"jump past the runout's end is cut there", 80.0, 20.0},
  };
  for (const Case& k : cases) {
    const double toe = 40.0;
    const double wt = UpperBed(toe) + 1.0;
    Barrel b(toe, k.jumpLength, k.froude, wt);
    b.Join();

    // By hand: the depth after the jump, the slope criterion and the length formula.
    double end = toe + k.jumpLength;
    double y2 = BackwaterDepth(end - 50.0);
    const double dz = UpperBed(toe) - 15.0;
    const double m = (y2 - dz) / y2;
    if (k.froude < 11.3 * (1.0 - 0.7666666666666666 * m)) {
      const double p = 6.0 * m * std::exp(1.0 - 6.0 * m);
      const double length =
          y2 * ((7.0 / 3.0) * (2.0 + p) - 0.05 * (k.froude - 2.0) * (1.0 + 5.0 * p));
      ASSERT_GT(length, 0.0);
      end = toe + length;
      y2 = BackwaterDepth(end - 50.0);
    }
    double endElevation = y2 + 15.0;
    if (end > 100.0) {
      endElevation = wt + (endElevation - wt) * (100.0 - toe) / (end - toe);
      end = 100.0;
    }
    ASSERT_EQ(b.culvert.m_jumpPlotStations.size(), 3u) << k.what;
    EXPECT_NEAR(b.culvert.m_jumpPlotStations[0], toe, 1e-12) << k.what;
    EXPECT_NEAR(b.culvert.m_jumpPlotStations[1], end, 1e-9) << k.what;
    EXPECT_EQ(b.culvert.m_jumpPlotStations[2], 80.0) << k.what;
    EXPECT_NEAR(b.culvert.m_jumpPlotElevations[0], wt, 1e-12) << k.what;
    EXPECT_NEAR(b.culvert.m_jumpPlotElevations[1], endElevation, 1e-9) << k.what;
    // The joined profile: the toe, then the end, then the points past the end.
    const std::vector<double>& st = b.calc.m_profileStations;
    ASSERT_GE(st.size(), 6u) << k.what;
    EXPECT_EQ(st[4], toe);
    EXPECT_NEAR(st[5], end, 1e-9) << k.what;
    for (size_t i = 6; i < st.size(); ++i) EXPECT_GT(st[i], end) << k.what;
    EXPECT_NEAR(b.calc.m_lowerCalc.m_data.m_stationVec.front(), end - 50.0, 1e-9) << k.what;
  }
}

TEST(BrokenBackJumpAcrossBreak, ToeNotFoundChangesNothing) {
  Barrel b(33.0, 20.0, 8.0, 0.0);  // no joined point within a quarter spacing of 33
  const std::vector<double> stations = b.calc.m_profileStations;
  const std::vector<double> depths = b.calc.m_lowerCalc.m_data.m_depthVec;
  b.Join();
  EXPECT_EQ(b.calc.m_profileStations, stations);
  EXPECT_EQ(b.calc.m_lowerCalc.m_data.m_depthVec, depths);
  // The runout's own jump points only: the upper segment's jump was the break's.
  EXPECT_EQ(b.culvert.m_jumpPlotStations, (std::vector<double>{80.0}));
}

TEST(BrokenBackJumpAcrossBreak, WithoutBothMarchesTheSegmentsKeepTheirOwnJumps) {
  Barrel b(40.0, 20.0, 8.0, 19.5);
  b.calc.m_upperCalc.m_data.m_marchBothDirections = false;
  b.Join();
  EXPECT_FALSE(b.calc.m_upperCalc.m_data.m_jumpPastEnd);
  EXPECT_EQ(b.culvert.m_jumpPlotStations, (std::vector<double>{45.0, 80.0}));
  EXPECT_EQ(b.calc.m_profileStations.size(), 12u);
}

}  // namespace

}  // namespace broken_back_jump_test_file
