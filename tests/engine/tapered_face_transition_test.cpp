// Tapered inlets whose face governs, swept in 0.1 % flow steps across the flow at which the
// face's unsubmerged weir form reaches the face height: there the submerged form, which lies up
// up to a tenth of the face height above (0.0446 X^2 + 0.85 - 0.5 S against 1 for a side taper),
// used to take over at once, so the rating stepped at one flow. Now the head passes from one
// form to the other across a transition zone. By hand, for each step of the sweep:
//   - the face head lies between the weir form Hu and the larger of Hu and the submerged Hs;
//   - the headwater rises, and by no more than 0.3 % of the rise per 0.1 % of flow (the weir
//     form itself rises some 0.07 %, the blend another 0.1 %; the former step was 2 to 12 %).
// Rectangular faces: Hu = K D X^(2/3), Hs = (c X^2 + Y - 0.5 S) D, X = Q/(Bf D^1.5);
// circular-throat faces: Hu = K E y^M, Hs = (c y^2 + Y - 0.5 S) E, y = Q/(E^1.5 0.785398 Bf)
// (the design tables' coefficients by edge). The engine works in feet whatever the display
// units: the metric rows are metric barrels run with the metric flag set.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "culvert_run_fixture.h"

namespace tapered_face_transition_test_file {

namespace {

using runtest::Barrel;
using runtest::CrossingFixture;
using runtest::kChannelInvert;

constexpr double kFeetPerMetre = 1.0 / 0.3048;

struct FaceFit {
  double k, m, c, y;  // Hu / E = k X^m; Hs / E = c X^2 + y - 0.5 S
};

struct Row {
  const char* name;
  bool si;
  Barrel barrel;
  int inletType;  // on a box: 2 side-tapered, 3 slope-tapered; on a circle: 2 circular
                  // throat, 3 side-tapered, 4 slope-tapered
  int edge;
  double faceWidth, faceHeight;  // ft; the face height only for a circular throat
  FaceFit fit;
};

Barrel Circle(double d, double slope) {
  Barrel b;
  b.shape = 1;
  b.span = b.rise = d;
  b.slope = slope;
  b.ke = 0.2;
  return b;
}

Barrel Box(double span, double rise, double slope) {
  Barrel b = Circle(rise, slope);
  b.shape = 2;
  b.span = span;
  return b;
}

bool CircularThroat(const Row& r) { return r.barrel.shape == 1 && r.inletType == 2; }

double FaceHeight(const Row& r) { return CircularThroat(r) ? r.faceHeight : r.barrel.rise; }

// The face's discharge parameter at a flow per barrel.
double FaceParameter(const Row& r, double q) {
  const double e = FaceHeight(r);
  return CircularThroat(r) ? q / (std::pow(e, 1.5) * 0.785398 * r.faceWidth)
                           : q / (r.faceWidth * std::pow(e, 1.5));
}

const std::vector<Row>& Rows() {
  const double m = kFeetPerMetre;
  const FaceFit side1{0.56, 0.66667, 0.0446, 0.85}, side3{0.56, 0.66667, 0.0378, 0.87};
  const FaceFit slope4{0.5, 0.66667, 0.0378, 0.71};
  const FaceFit throat1{0.5035, 0.719, 0.0478, 0.80}, throat2{0.536, 0.622, 0.0368, 0.83};
  static const std::vector<Row> rows = {
      {"US 6 x 4 ft box, side-tapered, square edges", false, Box(6.0, 4.0, 0.03), 2, 1, 6.0, 0.0,
       side1},
      {"US 10 x 6 ft box, side-tapered, bevelled edges", false, Box(10.0, 6.0, 0.05), 2, 3, 10.0,
       0.0, side3},
      {"US 6 x 4 ft box, slope-tapered, bevelled edges", false, Box(6.0, 4.0, 0.01), 3, 4, 6.0, 0.0,
       slope4},
      {"US 4 ft pipe, side-tapered face", false, Circle(4.0, 0.03), 3, 1, 4.0, 0.0, side1},
      {"US 4 ft pipe, circular throat, edge 1", false, Circle(4.0, 0.03), 2, 1, 4.0, 4.0, throat1},
      {"US 9 ft pipe, circular throat, edge 2", false, Circle(9.0, 0.02), 2, 2, 9.0, 9.0, throat2},
      {"SI 1.8 x 1.2 m box, side-tapered, square edges", true, Box(1.8 * m, 1.2 * m, 0.03), 2, 1,
       1.8 * m, 0.0, side1},
      {"SI 1.2 m pipe, circular throat, edge 1", true, Circle(1.2 * m, 0.03), 2, 1, 1.2 * m,
       1.2 * m, throat1},
  };
  return rows;
}

using TaperedFaceTransitionTest = runtest::RatingSweepTest;

TEST_F(TaperedFaceTransitionTest, FaceHeadPassesIntoTheSubmergedFormWithoutAStep) {
  for (const Row& r : Rows()) {
    UnderEachOption(r.name, r.si, [&](int) {
      const Barrel& b = r.barrel;
      const double e = FaceHeight(r);
      // X at which the weir form reaches the face height; the sweep runs from below the
      // transition zone to past that flow.
      const double xe = std::pow(1.0 / r.fit.k, 1.0 / r.fit.m);
      const double qe = xe / FaceParameter(r, 1.0);  // the parameter is linear in the flow
      const std::vector<double> flows = runtest::FlowSweep(0.8 * qe, 1.05 * qe);
      // A free outlet: the steep barrel runs supercritical under inlet control.
      CrossingFixture x(b, flows, kChannelInvert);
      EQV7CulvertCalcs& c = x.culvert();
      c.m_inletType = r.inletType;
      c.m_taperedInletEdge = r.edge;
      c.m_faceWidth = r.faceWidth;
      c.m_faceHeight = r.faceHeight;
      c.m_sideTaper = 4.0;
      c.m_faceDepressionSlope = 2.0;
      c.m_miteredCrestLength = 4.0 * b.span;  // the crest stays below the face
      x.Prepare();
      x.RunFull();
      const double inletInvert = kChannelInvert + b.slope * b.length;
      double previous = 0.0;
      bool crossed = false;
      for (std::size_t f = 0; f < flows.size(); ++f) {
        SCOPED_TRACE(flows[f]);
        const double xf = FaceParameter(r, flows[f]);
        const double hu = r.fit.k * std::pow(xf, r.fit.m) * e;
        const double hs = (r.fit.c * xf * xf + r.fit.y - 0.5 * b.slope) * e;
        const double face = x.out().m_faceControlElevTable[f][0] - inletInvert;
        EXPECT_GE(face, hu - 1e-6 * e);
        EXPECT_LE(face, std::max(hu, hs) + 1e-6 * e);
        const double hw = x.out().m_culvertHeadwaterElev[f][0] - inletInvert;
        // The face governs where it steps, so the step would show in the headwater.
        if (std::fabs(xf / xe - 1.0) < 0.002) {
          EXPECT_NEAR(hw, face, 1e-6 * e);
        }
        if (f > 0) {
          EXPECT_GE(hw, previous - 1e-6 * e);
          EXPECT_LE(hw, previous + 0.003 * e);
        }
        crossed = crossed || xf > xe;
        previous = hw;
      }
      EXPECT_TRUE(crossed);
    });
  }
}

}  // namespace

}  // namespace tapered_face_transition_test_file
