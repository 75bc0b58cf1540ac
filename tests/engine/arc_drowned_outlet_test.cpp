// Ellipses and pipe arches behind an outlet drowned above their crown, in straight barrels:
// the pressure reach from the outlet runs on the full section's friction. The arc outline's
// formulas read at the tailwater's depth above the rise give another area and radius, so the
// reach ended short of the inlet and the headwater fell below the full barrel's. By hand, with
// the barrel full to its inlet (the reach (g - D) / (S - Sf_full) passes the barrel's length):
//   HWo = g + (29 n^2 L / R^(4/3) + Ke + 1) V^2/2g - S L,   2g = 64.4,
// g the tailwater head over the outlet invert, A and R those of the outline at its rise (the
// section tests check them against the arcs). Both unit systems, both outlet-control options.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "culvert_run_fixture.h"
#include "engine/profile/direct_step.h"
#include "foundation/settings/analysis_options.h"

namespace arc_drowned_outlet_test_file {

namespace {

using runtest::Barrel;
using runtest::CrossingFixture;
using runtest::kChannelInvert;

constexpr double kFeetPerMetre = 1.0 / 0.3048;
constexpr double kTwoG = 64.4;

struct Arcs {
  double br, tr, cr, b;  // ft
};

struct Row {
  const char* name;
  bool si;
  Barrel barrel;
  Arcs arcs;
  double tailwaterOverCrown;  // ft
};

Barrel Arc(int shape, double span, double rise, double slope, double length) {
  Barrel b;
  b.shape = shape;
  b.span = span;
  b.rise = rise;
  b.n = 0.024;
  b.slope = slope;
  b.length = length;
  return b;
}

using ArcDrownedOutletTest = runtest::RatingSweepTest;

TEST_F(ArcDrownedOutletTest, TheBarrelFullToItsInletHoldsTheFullBarrelHeadwater) {
  // An 11 x 8 ft ellipse and a 13.083 x 8.333 ft pipe arch by their arcs; the metric rows are
  // the same outlines with their lengths in metres converted.
  const Arcs ellipse{6.833, 6.833, 3.166, 4.0};
  const Arcs pipeArch{25.067, 6.808, 2.646, 2.987};
  const double m = kFeetPerMetre;
  const Row rows[] = {
      {"US ellipse, S 0.004, 200 ft, drowned 3 ft", false, Arc(3, 11.0, 8.0, 0.004, 200.0), ellipse,
       3.0},
      {"US pipe arch, S 0.002, 300 ft, drowned 1 ft", false, Arc(4, 13.083, 8.333, 0.002, 300.0),
       pipeArch, 1.0},
      {"SI ellipse, S 0.004, 60 m, drowned 1 m", true, Arc(3, 11.0, 8.0, 0.004, 60.0 * m), ellipse,
       1.0 * m},
      {"SI pipe arch, S 0.002, 90 m, drowned 0.3 m", true, Arc(4, 13.083, 8.333, 0.002, 90.0 * m),
       pipeArch, 0.3 * m},
  };
  for (const Row& r : rows) {
    UnderEachOption(r.name, r.si, [&](int option) {
      const Barrel& b = r.barrel;
      const std::vector<double> flows = {300.0, 450.0, 600.0, 750.0, 900.0};
      const double g = b.rise + r.tailwaterOverCrown;
      CrossingFixture x(b, flows, kChannelInvert + g, 0.5);
      EQV7CulvertCalcs& c = x.culvert();
      c.m_bottomRadius = r.arcs.br;
      c.m_topRadius = r.arcs.tr;
      c.m_cornerRadius = r.arcs.cr;
      c.m_cornerCentreHeight = r.arcs.b;
      x.Prepare();
      x.RunFull();
      c.ComputeGeometryAtDepth(b.rise);
      const double area = c.m_area, radius = c.m_hydraulicRadius;
      const double inletInvert = kChannelInvert + b.slope * b.length;
      const double length = b.length * std::sqrt(1.0 + b.slope * b.slope);
      int full = 0;
      for (std::size_t f = 0; f < flows.size(); ++f) {
        SCOPED_TRACE(flows[f]);
        const double v = flows[f] / area;
        const double perFoot = 29.0 * b.n * b.n / std::pow(radius, 4.0 / 3.0);
        const double sf = perFoot * v * v / kTwoG;
        const bool fullByHand =
            sf >= b.slope || r.tailwaterOverCrown / (b.slope - sf) > 1.01 * length;
        if (!fullByHand) continue;
        ++full;
        const double hw = g + (perFoot * length + b.ke + 1.0) * v * v / kTwoG - b.slope * length;
        EXPECT_NEAR(x.out().m_TOCH[f][0], hw, 0.01);
        if (option == 2) {
          EXPECT_EQ(x.out().m_flowTypeTextTable[f][0].substr(0, 2), "FF");
        }
        EXPECT_GE(x.out().m_culvertHeadwaterElev[f][0] - inletInvert, hw - 0.01);
      }
      EXPECT_GE(full, 3);
    });
  }
}

// The full-barrel check itself, handed a head above the crown, as a broken-back segment's run
// is at a drowned break: the friction is the full outline's, Sf = (n Q / (1.486 A R^(2/3)))^2
// with A and R at the rise. Friction 0.001 steeper than the bed fills the barrel and the grade
// line climbs 0.001 per foot from the head; a bed 1/500 of the head steeper than the friction
// gives a pressure reach of 500 ft, past the 400 ft barrel, and the inlet head lies on the line
// from the head to the crown at 500 ft. The arc formulas read at the head gave a larger area,
// a friction slope too small, and a reach that ended inside the barrel.
TEST(ArcFullBarrelCheck, AHeadAboveTheCrownRunsOnTheFullOutlinesFriction) {
  struct Outline {
    const char* name;
    int shape;
    double span, rise;
    Arcs arcs;
  };
  const Outline outlines[] = {
      {"11 x 8 ft ellipse", 3, 11.0, 8.0, {6.833, 6.833, 3.166, 4.0}},
      {"13.083 x 8.333 ft pipe arch", 4, 13.083, 8.333, {25.067, 6.808, 2.646, 2.987}},
  };
  const double q = 600.0, n = 0.024, length = 400.0, h = 1.0;
  for (const Outline& o : outlines) {
    SCOPED_TRACE(o.name);
    EQV7CulvertCalcs c;
    c.m_shapeCode = o.shape;
    c.m_span = o.span;
    c.m_rise = o.rise;
    c.m_manningsN = c.m_bottomManningsN = n;
    c.m_bottomRadius = o.arcs.br;
    c.m_topRadius = o.arcs.tr;
    c.m_cornerRadius = o.arcs.cr;
    c.m_cornerCentreHeight = o.arcs.b;
    c.ComputeGeometryAtDepth(o.rise);
    const double f = n * q / (1.486 * c.m_area * std::pow(c.m_hydraulicRadius, 2.0 / 3.0));
    const double sf = f * f;
    const double d = o.rise;
    struct Case {
      const char* name;
      double slope;
      double inletHead;
    } cases[] = {{"friction steeper than the bed", sf - 0.001, d + h + 0.001 * length},
                 {"reach of 500 ft past the inlet", sf + h / 500.0, d + h + (d - (d + h)) * 0.8}};
    for (const Case& k : cases) {
      SCOPED_TRACE(k.name);
      int code = o.shape;
      DirectStep::EDirectStep run(&c, length, k.slope, q, 100.0 + k.slope * length, 100.0, d, d, d,
                                  0.05, &code);
      run.m_length = length;
      run.SetDirection(1);
      run.m_allowPressureFlow = true;
      run.m_useTailwaterHead = true;
      run.m_outletDepth = d + h;
      run.m_tailwaterDepth = d + h;
      ASSERT_TRUE(run.CheckFullBarrelFlow());
      EXPECT_NEAR(run.m_inletPressureHead, k.inletHead, 1e-6);
    }
  }
}

}  // namespace

}  // namespace arc_drowned_outlet_test_file
