// Sequent depths against an independent momentum balance: each outline is
// integrated numerically here, and the depth whose momentum function
// (hydrostatic force plus momentum flux) equals the upstream one is found by the
// test's own bisection.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/comp_sequent_depth/sd_arc_outline.h"
#include "engine/comp_sequent_depth/sd_circular.h"
#include "engine/comp_sequent_depth/sd_rect.h"
#include "engine/comp_sequent_depth/sd_user_defined.h"
#include "engine/comp_sequent_depth/sequent_dispatch.h"

namespace sequent_depth_test_file {

using namespace comp_sequent_depth;

namespace {

const double kPi = std::acos(-1.0);

struct Section {
  double area;
  double moment;  // first moment about the water surface
  double topWidth;
};

// Flow section of a barrel at a water level below its crown.
struct Outline {
  double rise;
  std::function<Section(double)> section;
};

// Section of an outline given by its width at each height above the invert.
std::function<Section(double)> FromWidth(double rise, std::function<double(double)> width) {
  return [rise, width](double y) {
    const double top = std::min(y, rise);
    const int steps = 20000;
    const double h = top / steps;
    Section s{0.0, 0.0, 0.0};
    for (int i = 0; i < steps; ++i) {
      const double z = (i + 0.5) * h;
      const double w = width(z);
      s.area += w * h;
      s.moment += w * h * (y - z);
    }
    s.topWidth = y < rise ? width(y) : 0.0;
    return s;
  };
}

Section Integrate(const Outline& o, double y) { return o.section(y); }

// Momentum function; above the crown the full section carries a pressure head.
double Momentum(const Outline& o, double y, double q, double g) {
  if (y <= o.rise) {
    const Section s = Integrate(o, y);
    return s.moment + q * q / (g * s.area);
  }
  const Section full = Integrate(o, o.rise);
  return full.moment + full.area * (y - o.rise) + q * q / (g * full.area);
}

double ConjugateDepth(const Outline& o, double y1, double q, double g) {
  const double target = Momentum(o, y1, q, g);
  double lo = y1 * 1.0001;
  double hi = 10.0 * o.rise;
  for (int i = 0; i < 60; ++i) {
    const double mid = 0.5 * (lo + hi);
    if (Momentum(o, mid, q, g) < target)
      lo = mid;
    else
      hi = mid;
  }
  return 0.5 * (lo + hi);
}

double Froude(const Outline& o, double y, double q, double g) {
  const Section s = Integrate(o, y);
  return q / std::sqrt(g * s.area * s.area * s.area / s.topWidth);
}

Outline Box(double span, double rise) {
  return {rise, FromWidth(rise, [span](double) { return span; })};
}

Outline Circle(double d) {
  return {d, FromWidth(d, [d](double z) {
            const double r = d / 2.0;
            return 2.0 * std::sqrt(std::max(0.0, r * r - (z - r) * (z - r)));
          })};
}

// Bottom arc, two corner arcs centred at height cornerCentre, top arc; each
// junction lies where the line between two arc centres meets the outline.
Outline ThreeArcs(double span, double rise, double rb, double rc, double rt, double cornerCentre) {
  const double xc = span / 2.0 - rc;
  const double bottomCentre = rb;
  const double topCentre = rise - rt;
  const double d1 = std::hypot(xc, cornerCentre - bottomCentre);
  const double yb = bottomCentre + (cornerCentre - bottomCentre) * rb / d1;
  const double d2 = std::hypot(xc, cornerCentre - topCentre);
  const double yt = topCentre + (cornerCentre - topCentre) * rt / d2;
  auto half = [](double r, double dz) { return std::sqrt(std::max(0.0, r * r - dz * dz)); };
  return {rise, FromWidth(rise, [=](double z) {
            if (z <= yb) return 2.0 * half(rb, z - bottomCentre);
            if (z <= yt) return 2.0 * (xc + half(rc, z - cornerCentre));
            return 2.0 * half(rt, z - topCentre);
          })};
}

const std::vector<double> kStations = {0,    0.1,  0.3,  0.52, 0.82, 1.05, 1.25, 1.48, 1.67,
                                       1.87, 2.07, 2.26, 2.53, 2.82, 3.05, 3.25, 3.35};
const std::vector<double> kBottoms = {1.67, 1.08, 0.72, 0.46, 0.23, 0.1,  0.07, 0,   0,
                                      0,    0.07, 0.03, 0.23, 0.46, 0.72, 1.08, 1.67};
const std::vector<double> kTops = {1.67, 2.66, 3.28, 3.84, 4.33, 4.63, 4.82, 4.89, 4.92,
                                   4.89, 4.82, 4.63, 4.33, 3.84, 3.84, 2.66, 1.67};

// The point outline over the panels the calculator counts (all but the last),
// each panel's bottom and top taken as straight lines and cut into thin
// columns; heights from the lowest bottom.
Outline Points() {
  const double rise = 4.92;
  return {rise, [](double y) {
            Section s{0.0, 0.0, 0.0};
            const int sub = 400;
            for (std::size_t i = 0; i + 2 < kStations.size(); ++i) {
              const double dx = (kStations[i + 1] - kStations[i]) / sub;
              for (int k = 0; k < sub; ++k) {
                const double f = (k + 0.5) / sub;
                const double b = kBottoms[i] + f * (kBottoms[i + 1] - kBottoms[i]);
                const double t = kTops[i] + f * (kTops[i + 1] - kTops[i]);
                if (y <= b) continue;
                const double wetTop = std::min(y, t);
                s.area += dx * (wetTop - b);
                s.moment += dx * ((y - b) * (y - b) - (y - wetTop) * (y - wetTop)) / 2.0;
                if (y < t) s.topWidth += dx;
              }
            }
            return s;
          }};
}

struct Case {
  std::string name;
  std::function<std::unique_ptr<SDComp>(double q, double y1)> make;
  std::function<double(SDComp&)> froude;
  Outline outline;
  double gravity;
  double q;
  double y1;
  double documented;       // the published result of this case
  double builtInExpected;  // the verification suite's check
  double builtInTolerance;
  double documentedFroude;
};

template <class T>
std::function<double(SDComp&)> FroudeOf() {
  return [](SDComp& c) { return static_cast<T&>(c).GetFroudeNumber(); };
}

std::vector<Case> Cases() {
  return {
      {"box", [](double q, double y) { return std::make_unique<SDRect>(6.0, 4.0, q, y); },
       FroudeOf<SDRect>(), Box(6.0, 4.0), 32.2, 300.0, 2.0, 7.3525, 7.35, 0.1, 3.1153},
      {"circular", [](double q, double y) { return std::make_unique<SDCircular>(3.28, q, y); },
       FroudeOf<SDCircular>(), Circle(3.28), 32.2, 24.72, 0.98425, 2.3657, 2.37, 0.05, 2.425},
      {"elliptical",
       [](double q, double y) {
         return std::make_unique<SDEllipticalComplex>(11.0, 8.0, 6.833, 3.166, q, y);
       },
       FroudeOf<SDEllipticalComplex>(), ThreeArcs(11.0, 8.0, 6.833, 3.166, 6.833, 4.0), 32.21,
       500.0, 4.0, 5.8452, 5.81, 0.05, 1.448},
      {"pipe arch",
       [](double q, double y) {
         return std::make_unique<SDPipeArch>(13.083, 8.333, 25.067, 2.646, 6.808, q, y);
       },
       FroudeOf<SDPipeArch>(), ThreeArcs(13.083, 8.333, 25.067, 2.646, 6.808, 2.987), 32.21, 4000.0,
       6.0, 21.965, 22.0, 0.1, 3.8655},
      {"point outline",
       [](double q, double y) {
         return std::make_unique<SDUserDefined>(kStations, kBottoms, kTops, q, y);
       },
       FroudeOf<SDUserDefined>(), Points(), 32.21, 123.6, 2.952, 4.6302, 4.56, 0.1, 1.5474},
  };
}

}  // namespace

TEST(SequentDepth, DocumentedCasesBalanceMomentum) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    auto calc = c.make(c.q, c.y1);
    const double y2 = calc->ComputeSequentDepth();
    const double fr = c.froude(*calc);

    EXPECT_NEAR(y2, c.documented, 5e-4);
    EXPECT_NEAR(y2, c.builtInExpected, c.builtInTolerance);
    EXPECT_NEAR(y2, ConjugateDepth(c.outline, c.y1, c.q, c.gravity), 0.005);

    EXPECT_NEAR(fr, Froude(c.outline, c.y1, c.q, c.gravity), 0.001);
    EXPECT_NEAR(fr, c.documentedFroude, 0.001);
  }
}

TEST(SequentDepth, SubcriticalFlowReturnsUpstreamDepthAndKeepsFroude) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    const double q = c.q / 20.0;
    auto calc = c.make(q, c.y1);
    EXPECT_DOUBLE_EQ(calc->ComputeSequentDepth(), c.y1);
    const double fr = c.froude(*calc);
    EXPECT_LT(fr, 1.0);
    EXPECT_NEAR(fr, Froude(c.outline, c.y1, q, c.gravity), 0.001);
  }
}

TEST(SequentDepth, BoxFormsMeetAtTheCrown) {
  const double span = 6.0, rise = 4.0, y1 = 1.2;
  const double yn = y1 / rise;
  const double thresholdFroude = std::sqrt((yn + 1.0) / (2.0 * yn * yn));
  const double thresholdFlow = thresholdFroude * std::sqrt(32.2 * span * span * y1 * y1 * y1);
  for (double factor : {1.0 - 1e-9, 1.0, 1.0 + 1e-9}) {
    SDRect calc(span, rise, thresholdFlow * factor, y1);
    EXPECT_NEAR(calc.ComputeSequentDepth(), rise, 1e-6 * rise) << factor;
  }
  // Below the threshold the free-surface form holds: Belanger's equation.
  const double q = 0.8 * thresholdFlow;
  const double fr = q / std::sqrt(32.2 * span * span * y1 * y1 * y1);
  SDRect free(span, rise, q, y1);
  EXPECT_NEAR(free.ComputeSequentDepth(), y1 / 2.0 * (std::sqrt(1.0 + 8.0 * fr * fr) - 1.0), 1e-9);
}

TEST(SequentDepth, PointOutlineCanBeReusedAtAnotherDepth) {
  SDUserDefined calc(kStations, kBottoms, kTops, 123.6, 0.0);
  EXPECT_DOUBLE_EQ(calc.GetRise(), 4.92);
  EXPECT_DOUBLE_EQ(calc.GetWidth(), 3.35);
  calc.SetUpstreamDepth(2.952);
  const double first = calc.ComputeSequentDepth();
  calc.SetUpstreamDepth(2.5);
  const double second = calc.ComputeSequentDepth();
  EXPECT_NEAR(second, ConjugateDepth(Points(), 2.5, 123.6, 32.21), 0.005);
  calc.SetUpstreamDepth(2.952);
  EXPECT_DOUBLE_EQ(calc.ComputeSequentDepth(), first);
}

namespace {

std::uint64_t Bits(double v) {
  std::uint64_t b;
  std::memcpy(&b, &v, sizeof b);
  return b;
}

// Levels across every piece of an outline normalised by its rise: a fine sweep past the
// crown, the junctions themselves and their neighbours, and not-a-number.
std::vector<double> Levels(double yb, double yt) {
  std::vector<double> levels;
  for (int k = 0; k <= 1100; ++k) levels.push_back(k / 1000.0);
  for (double y : {yb, yt, 1.0}) {
    levels.push_back(y);
    levels.push_back(std::nextafter(y, 0.0));
    levels.push_back(std::nextafter(y, 2.0));
  }
  levels.push_back(std::nan(""));
  return levels;
}

}  // namespace

// The bisection reads area and moment through AtLevels; it must give Area and FirstMoment to
// the last bit (the same for any outline, so arbitrary radii and junctions will do, among
// them ones whose arcs do not meet and give not-a-number).
TEST(SequentDepth, LevelsGiveAreaAndMomentToTheBit) {
  int compared = 0;
  for (double span : {11.0, 13.083, 3.5})
    for (double rise : {8.0, 8.333, 2.1})
      for (double bottomRadius : {6.833, 25.067, 1.2})
        for (double cornerRadius : {3.166, 2.646, 0.4})
          for (double topRadius : {6.833, 6.808})
            for (double yb : {0.1, 0.3})
              for (double yt : {0.6, 0.85}) {
                detail::ArcOutline o;
                o.span = span;
                o.bottomRadius = bottomRadius;
                o.cornerRadius = cornerRadius;
                o.topRadius = topRadius;
                o.cornerCentre = rise / 2.0;
                o.bottomJunction = yb * rise;
                o.topJunction = yt * rise;
                o.Normalise(rise);
                const detail::ArcOutline::Levels at = o.AtLevels();
                for (double y : Levels(o.bottomJunctionN, o.topJunctionN)) {
                  double area = 0.0, moment = 0.0;
                  at(y, area, moment);
                  ASSERT_EQ(Bits(area), Bits(o.Area(y))) << span << " " << y;
                  ASSERT_EQ(Bits(moment), Bits(o.FirstMoment(y))) << span << " " << y;
                  ++compared;
                }
              }
  EXPECT_GT(compared, 400000);

  const SDUserDefined calc(kStations, kBottoms, kTops, 123.6, 2.952);
  const SDUserDefined::Levels at = calc.AtLevels();
  for (double y : Levels(0.5, 0.5)) {
    double area = 0.0, moment = 0.0;
    at(y, area, moment);
    ASSERT_EQ(Bits(area), Bits(calc.Area(y))) << y;
    ASSERT_EQ(Bits(moment), Bits(calc.FirstMoment(y))) << y;
  }
}

TEST(SequentDepth, DispatchByShapeCode) {
  SDUserDefined outline(kStations, kBottoms, kTops, 123.6, 0.0);
  SDUserDefined direct(kStations, kBottoms, kTops, 123.6, 2.952);
  const double expected = direct.ComputeSequentDepth();

  struct Row {
    int code;
    bool withOutline;
    double depth;
    double sequent;  // expected result
    double froude;   // expected Froude output (-5: left alone)
  };
  const std::vector<Row> rows = {
      {0, true, 2.952, 0.0, -5.0},
      {12, true, 2.952, expected, direct.GetFroudeNumber()},
      {5, true, 2.952, expected, direct.GetFroudeNumber()},
      {12, false, 2.952, 0.0, -5.0},
      {12, true, 0.0, 0.0, 0.0},
      {1, false, -1.0, 0.0, 0.0},
  };
  BarrelShape barrel;
  for (const Row& r : rows) {
    barrel.shapeCode = r.code;
    double froude = -5.0;
    const double y = ComputeSequentDepthForShape(barrel, 4.92, 123.6, r.depth,
                                                 r.withOutline ? &outline : nullptr, froude);
    EXPECT_DOUBLE_EQ(y, r.sequent) << r.code;
    EXPECT_DOUBLE_EQ(froude, r.froude) << r.code;
  }

  // Codes 1 to 4, 10 and 11 build their own calculators from the barrel. Code 11 is a box
  // (its sections are span by rise, as code 2's) with no outline: the box's sequent depth, not
  // the outline calculator's (which had no points and gave back the depth).
  const std::vector<Case> cases = Cases();
  struct Standard {
    BarrelShape barrel;
    double runRise;
    const Case& c;
  };
  const std::vector<Standard> standard = {
      {{1, 0.0, 3.28, 0, 0, 0}, 3.28, cases[1]},
      {{2, 6.0, 4.0, 0, 0, 0}, 4.0, cases[0]},
      {{10, 6.0, 4.0, 0, 0, 0}, 4.0, cases[0]},
      {{11, 6.0, 4.0, 0, 0, 0}, 4.0, cases[0]},
      {{3, 11.0, 8.0, 6.833, 3.166, 0}, 8.0, cases[2]},
      {{4, 13.083, 8.333, 25.067, 2.646, 6.808}, 8.333, cases[3]},
  };
  for (const Standard& s : standard) {
    double froude = 0.0;
    const double y =
        ComputeSequentDepthForShape(s.barrel, s.runRise, s.c.q, s.c.y1, nullptr, froude);
    EXPECT_NEAR(y, s.c.documented, 5e-4) << s.barrel.shapeCode;
    EXPECT_NEAR(froude, s.c.documentedFroude, 0.001) << s.barrel.shapeCode;
  }
}

// The circular calculator decides its halvings from a known sign change instead of
// evaluating every midpoint: over the whole range of depths and Froude numbers, down to
// Froude numbers just above 1, it must return the very bits of the plain bisection.
TEST(SequentDepth, CircularSignChangeSearchMatchesThePlainBisection) {
  auto section = [](double eta, double& a, double& m, double& t) {
    const double theta = 2.0 * std::acos(1.0 - 2.0 * eta);
    a = (theta - std::sin(theta)) * 0.125;
    const double half = theta / 2.0;
    const double s = std::sin(half);
    m = (3.0 * s - s * s * s - 3.0 * half * std::cos(half)) / 24.0;
    t = std::sin(theta / 2.0);
  };
  double fullArea = 0, fullMoment = 0, fullWidth = 0;
  section(1.0, fullArea, fullMoment, fullWidth);
  int compared = 0;
  int evaluationsPlain = 0;
  int evaluationsFast = 0;
  for (int i = 1; i < 400; ++i) {
    const double yNorm = i / 400.0 + 1e-7 * (i % 7);
    detail::UpstreamSection up;
    section(yNorm, up.area, up.moment, up.topWidth);
    const double limit = detail::FullFroude(up, fullArea, fullMoment);
    for (double excess : {1e-12, 1e-9, 1e-6, 1e-4, 1e-3, 0.01, 0.05, 0.1,  0.2,  0.35, 0.5,
                          0.75,  1.0,  1.5,  2.0,  3.0,  5.0,  8.0,  13.0, 21.0, 40.0}) {
      const double fr1 = 1.0 + excess;
      if (!(limit > fr1)) continue;
      const double full = limit * limit - fr1 * fr1;
      detail::Bracket plainBracket;
      double a = 0, m = 0;
      const double plain = detail::BisectSequentDepth(
          up, yNorm, fr1, 1e-5,
          [&](double eta, double& area, double& moment) {
            double t = 0;
            section(eta, area, moment, t);
            if (excess >= 0.05) ++evaluationsPlain;
          },
          plainBracket, a, m, full);
      // The starting guess may be anything: the answer may not move.
      for (double guess :
           {std::nan(""), plain, plain + 1e-4, plain - 0.2, yNorm + 1e-6, 0.999999}) {
        detail::Bracket fastBracket;
        const double fast = detail::SequentDepthBySignChange(
            up, yNorm, fr1, 1e-5,
            [&](double eta, double& area, double& moment, double& t) {
              section(eta, area, moment, t);
              if (excess >= 0.05 && std::isnan(guess)) ++evaluationsFast;
            },
            fastBracket, full, guess);
        ASSERT_EQ(fast, plain) << "y/D " << yNorm << " Fr " << fr1 << " guess " << guess;
        EXPECT_EQ(fastBracket.lower, plainBracket.lower);
        EXPECT_EQ(fastBracket.upper, plainBracket.upper);
      }
      ++compared;
    }
  }
  EXPECT_GT(compared, 4000);
  // The point of the search: far fewer section evaluations (Froude numbers near 1 take the
  // plain bisection).
  EXPECT_LT(evaluationsFast * 2, evaluationsPlain);
}

}  // namespace sequent_depth_test_file
