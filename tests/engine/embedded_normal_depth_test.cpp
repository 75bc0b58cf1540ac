// Normal depth of barrels whose bottom carries its own n (embedded beds, outline barrels)
// against Manning's equation by hand, Q = 1.486 / nc A R^(2/3) S^(1/2), with the composite
// nc = (s nb^1.5 + (1 - s) n^1.5)^(2/3) over the bottom share s of the wetted perimeter.
// A bottom n of 0 stands for "not given": the bed of an embedded barrel then has 0.035 (the
// value the culvert input shows), any other outline barrel its barrel n.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "crossing_fixtures.h"
#include "engine_state_fixture.h"
#include "hand_hydraulics.h"
#include "engine/crossing/analyze_crossing.h"
#include "engine/crossing/crossing.h"
#include "engine/crossing/flow_balance.h"
#include "foundation/settings/analysis_options.h"
#include "foundation/settings/computation_settings.h"
#include "foundation/shape_db/shape_db.h"

namespace embedded_normal_depth_test_file {

namespace {

const double kDefaultBedN = 0.035;

// Box of the span with vertical walls: only the bed is bottom.
double BoxFlow(double y, double span, double bedN, double wallN, double slope) {
  const double perimeter = span + 2.0 * y;
  const double n = qv7test::CompositeManningsN(span / perimeter, bedN, wallN);
  return qv7test::ManningFlow(span * y, perimeter, n, slope);
}

class EmbeddedNormalDepth : public qv7test::EngineStateTest {
 protected:
  // One barrel on a 0.5 % slope over a wide channel low enough to leave the outlet free.
  static ECrossing OneBarrel(const EQV7CulvertCalcs& culvert, const std::vector<double>& flows) {
    ECrossing x(false);
    qv7test::SetUserFlows(x, flows);
    qv7test::SetRectangularChannel(x.m_tailwaterChannel, 40.0, 0.01, 0.03, 90.0);
    qv7test::SetPavedRoadway(x.m_roadway, 130.0);
    x.m_culverts.push_back(culvert);
    return x;
  }

  static EQV7CulvertCalcs Box(double span, double rise, double embedmentIn, double wallN,
                              double bottomN) {
    EQV7CulvertCalcs c = qv7test::CircularCulvert("Box", rise, 100.0, 99.5, 100.0, wallN);
    c.m_shapeCode = 2;
    c.m_span = span;
    c.m_rise = rise;
    c.m_embedmentDepth = embedmentIn;
    c.m_bottomManningsN = bottomN;
    return c;
  }
};

// Embedded boxes: the bed is the span, the walls are the wetted height on each side. The
// stored bottom n of 0 once made the composite n vanish over the bed, which put the normal
// depth of every flow far too low.
TEST_F(EmbeddedNormalDepth, EmbeddedBoxFollowsManningAtTheBedN) {
  struct Case {
    double bottomN;  // as given
    double bedN;     // as computed
    double wallN;
  } cases[] = {{0.0, kDefaultBedN, 0.012}, {0.0, kDefaultBedN, 0.024}, {0.028, 0.028, 0.012}};
  const double span = 6.0, rise = 5.0, embedment = 12.0, slope = 0.005;
  const std::vector<double> flows = {10.0, 40.0, 80.0, 120.0};
  for (const Case& k : cases) {
    ECrossing x = OneBarrel(Box(span, rise, embedment, k.wallN, k.bottomN), flows);
    ASSERT_TRUE(AnalyzeCrossing(x, false));
    const double bedRise = rise - embedment / 12.0;
    for (size_t f = 0; f < flows.size(); ++f) {
      const double q = x.m_output.m_QP[f][0];
      const double hand = qv7test::DepthForFlow(
          q, bedRise, [&](double y) { return BoxFlow(y, span, k.bedN, k.wallN, slope); });
      EXPECT_NEAR(x.m_output.m_TDNO[f][0], hand, 0.01 + 0.005 * hand)
          << "bottom n " << k.bottomN << ", wall n " << k.wallN << ", " << q << " cfs";
    }
    EXPECT_DOUBLE_EQ(x.m_culverts[0].m_bottomManningsN, k.bottomN) << "the input stays as given";
  }
}

// An outline barrel that is not embedded and has no bottom n is one roughness throughout:
// a rectangle 5 ft wide and 4 ft high given by its points is Manning's rectangle at n.
TEST_F(EmbeddedNormalDepth, OutlineBarrelWithoutBottomNUsesTheBarrelN) {
  EQV7CulvertCalcs c = qv7test::CircularCulvert("Outline", 4.0, 100.0, 99.5, 100.0, 0.015);
  c.m_shapeCode = 5;
  c.m_span = 5.0;
  c.m_rise = 4.0;
  c.m_bottomManningsN = 0.0;
  const double xs[] = {0.0, 0.0, 2.5, 5.0, 5.0};
  const double tops[] = {0.0, 4.0, 4.0, 4.0, 0.0};
  for (int i = 0; i < 5; ++i) {
    c.m_shapeStations[i + 1][0] = xs[i];
    c.m_shapeCrowns[i + 1][0] = tops[i];
    c.m_shapeInverts[i + 1][0] = 0.0;
  }
  c.m_workingPointCount = 5;
  c.m_numShapeCoords = 0;
  const std::vector<double> flows = {5.0, 30.0, 60.0};
  ECrossing x = OneBarrel(c, flows);
  ASSERT_TRUE(AnalyzeCrossing(x, false));
  for (size_t f = 0; f < flows.size(); ++f) {
    const double q = x.m_output.m_QP[f][0];
    const double hand = qv7test::DepthForFlow(q, 4.0, [](double y) {
      return qv7test::ManningFlow(5.0 * y, 5.0 + 2.0 * y, 0.015, 0.005);
    });
    EXPECT_NEAR(x.m_output.m_TDNO[f][0], hand, 0.01 + 0.005 * hand) << q << " cfs";
  }
}

}  // namespace

}  // namespace embedded_normal_depth_test_file
