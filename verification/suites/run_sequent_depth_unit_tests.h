// Sequent depths of a hydraulic jump in the five barrel kinds.
#pragma once

#include <vector>

#include <cxxtest/TestSuite.h>

#include "engine/comp_sequent_depth/sd_arc_outline.h"
#include "engine/comp_sequent_depth/sd_circular.h"
#include "engine/comp_sequent_depth/sd_rect.h"
#include "engine/comp_sequent_depth/sd_user_defined.h"

// Runs one solver per barrel kind on literal input and compares the single depth from
// ComputeSequentDepth with a stored value. The cases share no state, and each tolerance is an
// absolute difference in depth, not a percentage.
class RunSequentDepthUnitTests : public CxxTest::TestSuite {
 public:
  void testRunSequentDepths() {
    using namespace comp_sequent_depth;

    SDRect box(6, 4, 300, 2.0);
    TS_ASSERT_DELTA(box.ComputeSequentDepth(), 7.35, 0.1);

    SDCircular circle(3.28, 24.72, 0.98425);
    TS_ASSERT_DELTA(circle.ComputeSequentDepth(), 2.37, 0.05);

    SDEllipticalComplex ellipse(11, 8, 6.833, 3.166, 500, 4.0);
    TS_ASSERT_DELTA(ellipse.ComputeSequentDepth(), 5.81, 0.05);

    double span = 13.083, rise = 8.333, bottomRadius = 25.067, cornerRadius = 2.646,
           topRadius = 6.808, q = 4000, y1 = 6;
    SDPipeArch arch(span, rise, bottomRadius, cornerRadius, topRadius, q, y1);
    // The expected 22.0 lies far above the rise of 8.333, so this case covers a result that no
    // longer fits inside the barrel.
    TS_ASSERT_DELTA(arch.ComputeSequentDepth(), 22.0, 0.1);

    // Used exactly as surveyed, including its two departures from symmetry.
    const std::vector<double> stations = {0,    0.1,  0.3,  0.52, 0.82, 1.05, 1.25, 1.48, 1.67,
                                          1.87, 2.07, 2.26, 2.53, 2.82, 3.05, 3.25, 3.35};
    // The three lists run in parallel, 17 entries each: at station 0.3 the outline spans from 0.72
    // up to 3.28. Both ends have bottom equal to top (1.67), which closes the outline.
    const std::vector<double> bottoms = {1.67, 1.08, 0.72, 0.46, 0.23, 0.1,  0.07, 0,   0,
                                         0,    0.07, 0.03, 0.23, 0.46, 0.72, 1.08, 1.67};
    const std::vector<double> tops = {1.67, 2.66, 3.28, 3.84, 4.33, 4.63, 4.82, 4.89, 4.92,
                                      4.89, 4.82, 4.63, 4.33, 3.84, 3.84, 2.66, 1.67};
    double userQ = 123.6, userY1 = 2.952;
    SDUserDefined user(stations, bottoms, tops, userQ, userY1);
    // Unlike the arch result, 4.56 stays below the highest top, 4.92.
    TS_ASSERT_DELTA(user.ComputeSequentDepth(), 4.56, 0.1);
  }
};
