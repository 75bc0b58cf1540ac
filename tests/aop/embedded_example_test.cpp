// The embedded pipe of the bundled AOP project computed for the crossing's own flows,
// against Manning's equation by hand on the circle cut at its bed,
// Q = 1.486 / nc A R^(2/3) S^(1/2), nc = (s nb^1.5 + (1 - s) n^1.5)^(2/3).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/crossing/analyze_crossing.h"
#include "engine/crossing/flow_balance.h"
#include "foundation/settings/analysis_options.h"
#include "foundation/settings/computation_settings.h"
#include "project/project_file.h"
#include "hand_hydraulics.h"
#include "project/project_store.h"
#include "test_support.h"

namespace embedded_example_test_file {

namespace {

const double kPi = 3.14159265358979;
// The bed n the culvert input shows for an embedded barrel whose bottom n is not given.
const double kDefaultBedN = 0.035;

class EmbeddedExample : public ::testing::Test {
 protected:
  void SetUp() override { Reset(); }
  void TearDown() override { Reset(); }
  static void Reset() {
    ResetProjectStore();
    ResetProjectCards();
    ResetAnalysisOptions();
    ResetComputationSettings();
    ResetQBalanceCounters();
  }
};

// The bundled AOP project: a 6 ft pipe with 2 ft of bed (bed 5.66 ft wide), wall n 0.060,
// bottom n not given, S = 0.005. The outline cut at the bed keeps the pipe wall below the
// springline on its invert, so the bottom share counts that wall with the bed. By hand on
// the circle: the section carries about 53 cfs at most and 47 cfs full, so every flow above
// carries the barrel at its rise, and a flow below sits at its Manning depth.
TEST_F(EmbeddedExample, BundledEmbeddedPipeHasOneNormalDepthPerFlow) {
  const double r = 3.0, bed = 2.0, wallN = 0.060, slope = (94.18 - 93.95) / (283.0 - 237.0);
  const double bedAngle = std::acos((r - bed) / r);  // from the pipe's low point
  const double bedWidth = 2.0 * r * std::sin(bedAngle);
  auto segment = [&](double h) {  // circle area below the height h above the invert
    const double a = std::acos((r - h) / r);
    return r * r * (a - std::sin(a) * std::cos(a));
  };
  auto flow = [&](double y) {
    const double h = bed + y;
    const double a = std::acos((r - h) / r);
    const double area = segment(h) - segment(bed);
    const double perimeter = bedWidth + 2.0 * r * (a - bedAngle);
    const double bottom = bedWidth + 2.0 * r * (std::min(a, kPi / 2.0) - bedAngle);
    const double n = qv7test::CompositeManningsN(bottom / perimeter, kDefaultBedN, wallN);
    return qv7test::ManningFlow(area, perimeter, n, slope);
  };
  const double rise = 2.0 * r - bed;
  double largest = 0.0, atLargest = 0.0;
  for (int k = 1; k <= 4000; ++k) {
    const double y = rise * k / 4000.0;
    if (flow(y) > largest) largest = flow(y), atLargest = y;
  }
  ASSERT_GT(largest, flow(rise));
  ASSERT_LT(largest, 60.0);

  ASSERT_TRUE(
      daReadQV7ProjectFile(std::string(QV7_SOURCE_DIR) + "/examples/aop/aop_crossings.qv7", false));
  ASSERT_EQ(GetCrossingCount(), 2);
  for (int k = 0; k < 2; ++k) {
    ECrossing& x = g_crossings[static_cast<size_t>(k)];
    ASSERT_DOUBLE_EQ(x.m_culverts[0].m_bottomManningsN, 0.0);
    ASSERT_TRUE(AnalyzeCrossing(x, false));
    const int flows = x.m_output.m_crossingFlow.GetNumFlows() - 1;
    ASSERT_GE(flows, 10);
    double previous = 0.0;
    for (int f = 0; f < flows; ++f) {
      const double q = x.m_output.m_QP[static_cast<size_t>(f)][0];
      const double yn = x.m_output.m_TDNO[static_cast<size_t>(f)][0];
      EXPECT_GE(yn, previous - 1e-9) << x.m_name << ": the normal depth falls at " << q << " cfs";
      previous = yn;
      if (q > largest) {
        EXPECT_NEAR(yn, rise, 1e-6) << x.m_name << ", " << q << " cfs";
      } else {
        // The outline's 19 points give the circle within 1 % of its area.
        const double hand = qv7test::DepthForFlow(q, atLargest, flow);
        EXPECT_NEAR(yn, hand, 0.15) << x.m_name << ", " << q << " cfs";
      }
    }
  }
}

}  // namespace

}  // namespace embedded_example_test_file
