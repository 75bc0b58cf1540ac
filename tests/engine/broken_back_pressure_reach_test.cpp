// A broken-back segment whose full barrel loses more to friction than its bed falls: the march
// from critical depth at its lower end meets the crown, and the filled reach above runs under
// pressure. The 4 ft concrete pipe of the double reference crossing (upper segment 25 ft at
// 0.004, n 0.012, Ke 0.5) at flows whose critical depth nears the crown.

#include <gtest/gtest.h>

#include <cstddef>

#include "engine/crossing/analyze_crossing.h"
#include "engine/crossing/crossing.h"
#include "engine/records/qv7_output.h"
#include "broken_back_fixtures.h"

namespace broken_back_pressure_reach_test_file {

namespace {

class BrokenBackPressureReach : public bbtest::ShapeDatabaseTest {};

struct HandRow {
  std::size_t row;
  double flow;           // cfs
  double outletControl;  // ft above the inlet invert
};

// Hand values: a direct-step march in 5,000 steps up the upper segment from critical depth
// at the break (the steep middle segment draws it down), then, once full, the grade line
// rising by (Sf - S0) per foot, Sf by Manning at the full section; the headwater stands
// (1 + Ke) V^2/2g above the grade line. At 133 and 152 cfs the march stays below the crown.
// 171 cfs: full over 11.36 ft, grade line 4.092 ft; 190 cfs: full over 18.42 ft, 4.201 ft.
TEST_F(BrokenBackPressureReach, TheFilledReachOfAnUpperSegmentLosesByFriction) {
  ECrossing x = bbtest::BuildDouble("pressure reach", 15.5);
  x.m_output.m_crossingFlow.m_designFlow = 95.0;
  x.m_output.m_crossingFlow.m_maximumFlow = 190.0;
  x.m_roadway.m_crestElevation = 40.0;  // no overtopping: every row is the culvert's own
  ASSERT_TRUE(AnalyzeCrossing(x, false));
  const EQV7Output& o = x.m_output;
  // The march's 0.05 ft depth steps near the crown shift the point where it fills by a
  // fraction of a foot: 0.02 ft of head at these friction slopes.
  constexpr double kTolerance = 0.02;  // ft
  const HandRow rows[] = {
      {7, 133.0, 6.501}, {8, 152.0, 7.381}, {9, 171.0, 8.408}, {10, 190.0, 9.530}};
  for (const HandRow& r : rows) {
    SCOPED_TRACE(r.flow);
    ASSERT_LT(r.row, o.m_QP.size());
    EXPECT_NEAR(o.m_QP[r.row].at(0), r.flow, 1e-6);
    EXPECT_NEAR(o.m_TOCH[r.row].at(0), r.outletControl, kTolerance);
  }
}

}  // namespace

}  // namespace broken_back_pressure_reach_test_file
