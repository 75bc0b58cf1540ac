// Table interpolation inside, at and beyond the ends of an eleven-point line y = x.
#pragma once

#include <vector>

#include <cxxtest/TestSuite.h>

#include "foundation/numbers/xy_interpolate.h"

// Checks a table on which the right answer equals the argument, so a different expected value
// shows the effect of the third argument. With true the line is extended past its ends: -1 gives
// -1 and 11 gives 11. With false the end values 0 and 10 are held. Interpolate must return true in
// each call.
class InterpolateXYUnitTests : public CxxTest::TestSuite {
 public:
  void testIt() {
    std::vector<double> x;
    std::vector<double> y;
    for (int i = 0; i <= 10; ++i) {
      x.push_back(i);
      y.push_back(i);
    }
    InterpolateXYQV::EXYInterpolate table(x, y);
    double result = 0;

    if (table.Interpolate(-1, result, true)) {
      TS_ASSERT_EQUALS(result, -1.0);
    } else {
      // A false return fails the test here, so a value left in result by an earlier call is not
      // compared.
      TS_ASSERT(0);
    }
    if (table.Interpolate(-1, result, false)) {
      TS_ASSERT_EQUALS(result, 0.0);
    } else {
      TS_ASSERT(0);
    }
    if (table.Interpolate(0, result, true)) {
      TS_ASSERT_EQUALS(result, 0.0);
    } else {
      TS_ASSERT(0);
    }
    // The one argument that falls between two points, halfway from 3 to 4.
    if (table.Interpolate(3.5, result, true)) {
      TS_ASSERT_EQUALS(result, 3.5);
    } else {
      TS_ASSERT(0);
    }
    if (table.Interpolate(4, result, true)) {
      TS_ASSERT_EQUALS(result, 4.0);
    } else {
      TS_ASSERT(0);
    }
    if (table.Interpolate(9, result, true)) {
      TS_ASSERT_EQUALS(result, 9.0);
    } else {
      TS_ASSERT(0);
    }
    if (table.Interpolate(10, result, true)) {
      TS_ASSERT_EQUALS(result, 10.0);
    } else {
      TS_ASSERT(0);
    }
    if (table.Interpolate(11, result, true)) {
      TS_ASSERT_EQUALS(result, 11.0);
    } else {
      TS_ASSERT(0);
    }
    if (table.Interpolate(11, result, false)) {
      TS_ASSERT_EQUALS(result, 10.0);
    } else {
      TS_ASSERT(0);
    }
  }
};
