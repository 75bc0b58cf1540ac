// Results kept for repeated inputs: a repeat must give the bits a fresh computation gives,
// whatever was asked in between, and never the values of other inputs.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "foundation/numbers/bits_memo.h"
#include "foundation/numbers/bits_register.h"
#include "engine/barrel/culvert_calcs.h"
#include "engine/comp_sequent_depth/sd_circular.h"
#include "engine/comp_sequent_depth/sd_user_defined.h"
#include "engine/comp_sequent_depth/sequent_dispatch.h"
#include "engine/profile/direct_step.h"

namespace kept_results_test_file {

namespace {

bool Same(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Textbook circular segment at depth y in a pipe of diameter d.
struct Circle {
  double area, radius, topWidth;
};
Circle CircleAt(double d, double y) {
  const double theta = 2.0 * std::acos(1.0 - 2.0 * y / d);
  const double area = d * d / 8.0 * (theta - std::sin(theta));
  return {area, area / (d * theta / 2.0), d * std::sin(theta / 2.0)};
}

}  // namespace

TEST(BitsMemo, FourSlotsNeverAnswerForOtherKeys) {
  BitsMemo<2, 1, 2> memo;
  std::vector<BitsMemo<2, 1, 2>::Key> keys;
  for (int i = 0; i < 40; ++i) keys.push_back({1.0 + 0.05 * i, 4.0});
  keys.push_back({0.0, 4.0});
  keys.push_back({-0.0, 4.0});
  keys.push_back({std::numeric_limits<double>::quiet_NaN(), 4.0});
  auto valueOf = [](std::size_t i) { return 100.0 + static_cast<double>(i); };
  for (std::size_t i = 0; i < keys.size(); ++i) {
    memo.Keep(keys[i], {valueOf(i)});
    const auto* kept = memo.Find(keys[i]);
    ASSERT_NE(kept, nullptr) << i;
    EXPECT_EQ((*kept)[0], valueOf(i)) << i;
  }
  int found = 0;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (const auto* kept = memo.Find(keys[i])) {
      ++found;
      EXPECT_EQ((*kept)[0], valueOf(i)) << "slot shared with another key, key " << i;
    }
  }
  EXPECT_GE(found, 1);
  EXPECT_LE(found, 4);
  // A key never kept finds nothing.
  EXPECT_EQ(memo.Find({5.0, 4.0}), nullptr);
}

// The table grows while keys come: what it held before each growth is still found (or lost to
// a shared slot, never given for another key), and what it holds at its full size stays.
TEST(BitsMemo, KeysKeptBeforeTheTableGrewAnswerForThemselves) {
  BitsMemo<1, 1, 12> memo;
  constexpr int kKeys = 6000;  // beyond a quarter of the full 4096 slots
  auto keyOf = [](int i) { return BitsMemo<1, 1, 12>::Key{0.001 * i + 0.5}; };
  EXPECT_EQ(memo.Find(keyOf(0)), nullptr);
  int foundEarly = 0;
  for (int i = 0; i < kKeys; ++i) {
    memo.Keep(keyOf(i), {static_cast<double>(i)});
    ASSERT_NE(memo.Find(keyOf(i)), nullptr) << i;
    // The first 200 keys, asked again after every growth the later keys bring.
    if (i == 255 || i == 1023 || i == kKeys - 1) {
      foundEarly = 0;
      for (int j = 0; j < 200; ++j) {
        if (const auto* kept = memo.Find(keyOf(j))) {
          ++foundEarly;
          EXPECT_EQ((*kept)[0], static_cast<double>(j)) << "key " << j << " after " << i;
        }
      }
      EXPECT_GE(foundEarly, 100) << "after " << i;
    }
  }
  int found = 0;
  for (int i = 0; i < kKeys; ++i) {
    if (const auto* kept = memo.Find(keyOf(i))) {
      ++found;
      EXPECT_EQ((*kept)[0], static_cast<double>(i)) << i;
    }
  }
  EXPECT_LE(found, 4096);
  EXPECT_GE(found, 2000);
}

TEST(KeptResults, CircularSectionsAgreeWithTheCircleWhateverCameBetween) {
  EQV7CulvertCalcs a;
  a.m_shapeCode = 1;
  a.m_rise = 4.0;
  EQV7CulvertCalcs b = a;
  b.m_rise = 5.0;
  const std::vector<double> depths{0.05, 0.7, 1.3, 1.999, 2.3, 3.1, 3.9};
  std::vector<double> first;
  for (double y : depths) {
    a.ComputeGeometryAtDepth(y);
    first.insert(first.end(), {a.m_area, a.m_hydraulicRadius, a.m_topWidth});
  }
  // The same depths in another pipe, then again in the first one, backwards.
  for (double y : depths) b.ComputeGeometryAtDepth(y);
  for (std::size_t i = depths.size(); i-- > 0;) {
    const double y = depths[i];
    b.ComputeGeometryAtDepth(y);
    const Circle other = CircleAt(5.0, y);
    EXPECT_NEAR(b.m_area / other.area, 1.0, 1e-6) << y;
    a.ComputeGeometryAtDepth(y);
    EXPECT_TRUE(Same(a.m_area, first[3 * i])) << y;
    EXPECT_TRUE(Same(a.m_hydraulicRadius, first[3 * i + 1])) << y;
    EXPECT_TRUE(Same(a.m_topWidth, first[3 * i + 2])) << y;
    const Circle e = CircleAt(4.0, y);
    EXPECT_NEAR(a.m_area / e.area, 1.0, 1e-6) << y;
    EXPECT_NEAR(a.m_hydraulicRadius / e.radius, 1.0, 1e-6) << y;
    EXPECT_NEAR(a.m_topWidth / e.topWidth, 1.0, 1e-6) << y;
  }
}

TEST(KeptResults, CircularSequentDepthsOfRepeatsAreTheCalculatorsOwn) {
  struct Ask {
    double diameter, flow, depth;
  };
  // Supercritical, subcritical (the depth itself) and a jump that fills the barrel;
  // the same depth under other flows and diameters in between.
  const std::vector<Ask> asks{{4.0, 150.0, 0.9}, {4.0, 90.0, 0.9},  {5.0, 150.0, 0.9},
                              {4.0, 150.0, 1.1}, {4.0, 20.0, 3.0},  {4.0, 400.0, 0.8},
                              {3.0, 150.0, 0.9}, {4.0, 150.0, 0.9}, {4.0, 90.0, 0.9}};
  comp_sequent_depth::BarrelShape shape;
  shape.shapeCode = 1;
  for (int round = 0; round < 2; ++round) {
    for (const Ask& q : asks) {
      shape.rise = q.diameter;
      double froude = -1.0;
      const double sequent = comp_sequent_depth::ComputeSequentDepthForShape(
          shape, q.diameter, q.flow, q.depth, nullptr, froude);
      comp_sequent_depth::SDCircular fresh(q.diameter, q.flow, q.depth);
      const double expected = fresh.ComputeSequentDepth();
      EXPECT_TRUE(Same(sequent, expected)) << q.diameter << " " << q.flow << " " << q.depth;
      EXPECT_TRUE(Same(froude, fresh.GetFroudeNumber()))
          << q.diameter << " " << q.flow << " " << q.depth;
    }
  }
}

TEST(BitsRegister, OneIdPerListOfBitsAndNoneGivenTwice) {
  BitsRegister ids(2);
  const std::vector<double> a{1.0, 2.0, 0.0};
  const std::vector<double> negativeZero{1.0, 2.0, -0.0};
  const std::vector<double> longer{1.0, 2.0, 0.0, 0.0};
  const double idA = ids.IdOf(a);
  EXPECT_EQ(ids.IdOf(std::vector<double>(a)), idA);
  const double idZero = ids.IdOf(negativeZero);
  EXPECT_NE(idZero, idA);
  // The register is full: it starts again, and a list met before gets a new id, never an old one.
  const double idLonger = ids.IdOf(longer);
  const double idAgain = ids.IdOf(a);
  for (double old : {idA, idZero}) {
    EXPECT_NE(idLonger, old);
    EXPECT_NE(idAgain, old);
  }
  EXPECT_NE(idAgain, idLonger);
}

// Outlines that differ in one point, asked in turn for the same flows and depths: each answer
// is the one its own calculator gives.
TEST(KeptResults, OutlineSequentDepthsOfRepeatsAreTheCalculatorsOwn) {
  const std::vector<double> x{0.0, 1.0, 3.0, 4.0};
  const std::vector<double> bottom{1.0, 0.0, 0.0, 1.0};
  const std::vector<double> top{2.0, 3.0, 3.0, 2.0};
  const std::vector<double> raised{1.0, 0.0, 0.25, 1.0};
  comp_sequent_depth::BarrelShape shape;
  shape.shapeCode = 5;
  shape.rise = 3.0;
  for (int round = 0; round < 2; ++round) {
    for (double flow : {40.0, 60.0}) {
      for (const std::vector<double>* b : {&bottom, &raised}) {
        for (double depth : {0.4, 0.6, 2.5}) {
          comp_sequent_depth::SDUserDefined asked(x, *b, top, flow, 0.0);
          double froude = -1.0;
          const double sequent = comp_sequent_depth::ComputeSequentDepthForShape(
              shape, 3.0, flow, depth, &asked, froude);
          comp_sequent_depth::SDUserDefined fresh(x, *b, top, flow, depth);
          EXPECT_TRUE(Same(sequent, fresh.ComputeSequentDepth())) << flow << " " << depth;
          EXPECT_TRUE(Same(froude, fresh.GetFroudeNumber())) << flow << " " << depth;
        }
      }
    }
  }
}

TEST(KeptResults, CircularCriticalDepthsOfRepeatsLeaveTheSearchsOwnSection) {
  struct Ask {
    double diameter, flow;
  };
  // The same flow in another pipe, and other flows, in between; 300 cfs fills a 4 ft pipe.
  const std::vector<Ask> asks{{4.0, 60.0}, {5.0, 60.0}, {4.0, 20.0},  {4.0, 300.0},
                              {4.0, 60.0}, {5.0, 60.0}, {4.0, 300.0}, {4.0, 20.0}};
  struct Seen {
    double depth, sectionDepth, area, radius, topWidth;
  };
  std::vector<Seen> first;
  for (std::size_t i = 0; i < asks.size(); ++i) {
    EQV7CulvertCalcs c;
    c.m_shapeCode = 1;
    c.m_rise = asks[i].diameter;
    const double yc = c.ComputeCriticalDepth(asks[i].flow);
    EXPECT_EQ(c.m_barrelFlow, asks[i].flow);
    const Seen seen{yc, c.m_depth, c.m_area, c.m_hydraulicRadius, c.m_topWidth};
    std::size_t earlier = i;
    for (std::size_t j = 0; j < i; ++j) {
      if (asks[j].diameter == asks[i].diameter && asks[j].flow == asks[i].flow) earlier = j;
    }
    if (earlier < i) {
      const Seen& e = first[earlier];
      EXPECT_TRUE(Same(seen.depth, e.depth) && Same(seen.sectionDepth, e.sectionDepth) &&
                  Same(seen.area, e.area) && Same(seen.radius, e.radius) &&
                  Same(seen.topWidth, e.topWidth))
          << asks[i].diameter << " " << asks[i].flow;
    }
    first.push_back(seen);
    if (yc < asks[i].diameter) {
      // Critical flow: Q^2 T = g A^3 at the depth found, to the search's tolerance.
      const Circle hand = CircleAt(asks[i].diameter, yc);
      const double qc = std::sqrt(32.2 * hand.area * hand.area * hand.area / hand.topWidth);
      EXPECT_NEAR(qc / asks[i].flow, 1.0, 2e-3) << asks[i].diameter << " " << asks[i].flow;
    } else {
      EXPECT_EQ(yc, asks[i].diameter);
    }
  }
}

TEST(KeptResults, FrictionSlopeOfARepeatedRadiusFollowsManning) {
  EQV7CulvertCalcs c;
  c.m_shapeCode = 1;
  c.m_rise = 4.0;
  DirectStep::EDirectStep run(&c, 100.0, 0.01, 100.0, 100.0, 99.0, 4.0, 2.0, 2.5, 0.05, nullptr);
  struct Row {
    double flow, n, area, radius;
  };
  // Manning: Sf = (Q n / (1.486 A R^(2/3)))^2; the same radius with other flows and areas.
  const std::vector<Row> rows{{100.0, 0.012, 6.0, 1.0},
                              {50.0, 0.024, 3.0, 1.0},
                              {100.0, 0.012, 6.0, 0.8},
                              {100.0, 0.012, 6.0, 1.0},
                              {80.0, 0.015, 5.0, 0.8}};
  for (const Row& r : rows) {
    const double hand =
        std::pow(r.flow * r.n / (1.486 * r.area * std::pow(r.radius, 2.0 / 3.0)), 2);
    EXPECT_NEAR(run.GetFrictionSlope(r.flow, r.n, r.area, r.radius) / hand, 1.0, 1e-12)
        << r.flow << " " << r.radius;
  }
}

}  // namespace kept_results_test_file
