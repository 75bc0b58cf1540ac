// The same culverts in another order give the same crossing: each culvert's hydraulics are its
// own whatever stands before it in the list, and a crossing of several culverts shows one
// headwater, the balance's, in either order. Cut by hand from generated crossings whose
// headwater moved with the order (a tapered or depressed inlet beside another barrel, an
// embedded barrel after one without an outline, a culvert whose flow search fails).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "balance_fixtures.h"
#include "crossing_fixtures.h"
#include "engine/barrel/shape_db_apply.h"
#include "engine/crossing/analyze_crossing.h"
#include "engine/crossing/flow_balance.h"
#include "engine_state_fixture.h"
#include "foundation/settings/analysis_options.h"

namespace culvert_order_test_file {

namespace {

using qv7test::CircularCulvert;

// A 6 ft x 5 ft concrete box on a slope of 1.23 ft in 41.3 ft, one barrel.
EQV7CulvertCalcs ConcreteBox(const std::string& name) {
  EQV7CulvertCalcs c = CircularCulvert(name, 5.0, 104.84, 103.61, 41.27);
  c.m_shapeCode = c.m_originalShapeCode = 2;
  c.m_span = 6.0;
  ApplyShapeMaterial(c, 1);
  ApplyShapeEntranceType(c, 1);
  ApplyShapeInlet(c, 0);
  return c;
}

// The improved inlets whose geometry the site computation leaves in the output block.
enum class Inlet { kSlopeTaperedBox, kSideTaperedBox, kSideTaperedCircle, kDepressedBox };

EQV7CulvertCalcs ImprovedInletCulvert(Inlet kind) {
  EQV7CulvertCalcs c = ConcreteBox("improved");
  if (kind == Inlet::kSideTaperedCircle) {
    c = CircularCulvert("improved", 5.0, 104.84, 103.61, 41.27);
    ApplyShapeMaterial(c, 1);
  }
  switch (kind) {
    case Inlet::kSlopeTaperedBox: ApplyShapeEntranceType(c, 3); break;
    case Inlet::kSideTaperedBox:
    case Inlet::kSideTaperedCircle:
      // Depressed: a side taper without depression finds its throat again from its taper.
      ApplyShapeEntranceType(c, 2);
      c.m_inletDepression = true;
      break;
    case Inlet::kDepressedBox: c.m_inletDepression = true; break;
  }
  c.m_depressionSlope = 2.5;
  c.m_crestWidth = 8.0;
  ApplyShapeInlet(c, 0);
  c.m_faceWidth = 9.0;
  c.m_sideTaper = 4.0;
  c.m_faceHeight = 5.5;
  c.m_faceDepressionSlope = 2.0;
  c.m_miteredCrestLength = 9.0;
  c.m_depression = 1.0;
  return c;
}

ECrossing CrossingOf(const std::vector<EQV7CulvertCalcs>& culverts) {
  ECrossing x(false);
  qv7test::SetUserFlows(x, {40, 150, 300, 500});
  qv7test::SetRectangularChannel(x.m_tailwaterChannel, 30.0, 0.004, 0.035, 103.0);
  qv7test::SetPavedRoadway(x.m_roadway, 115.0);
  x.m_culverts = culverts;
  return x;
}

ECrossing Analysed(ECrossing x) {
  EXPECT_TRUE(AnalyzeCrossing(x, false));
  return x;
}

int Rows(const ECrossing& x) { return x.m_output.m_crossingFlow.GetNumFlows(); }

// Headwater change per cfs over the crossing's flow rows: two balances that each close their
// row within 1 % of its flow may lie 2 % of the flow apart along it.
double OrderTolerance(const ECrossing& x, int row) {
  const std::vector<double>& hw = x.m_output.m_headwaterElev;
  const int last = Rows(x) - 2;
  const double q0 = x.m_output.m_crossingFlow.GetFlowFromIndex(0);
  const double q1 = x.m_output.m_crossingFlow.GetFlowFromIndex(last);
  const double slope = (hw[static_cast<size_t>(last)] - hw[0]) / (q1 - q0);
  return 0.02 * x.m_output.m_crossingFlow.GetFlowFromIndex(row) * std::fabs(slope) + 1e-6;
}

// Crossing headwater and each culvert's flow of two crossings whose culverts stand in reverse
// order, within what the balance's 1 % rule lets two solutions differ.
void ExpectSameCrossing(const ECrossing& a, const ECrossing& b) {
  const size_t k = a.m_culverts.size();
  for (int r = 0; r + 1 < Rows(a); ++r) {
    const size_t row = static_cast<size_t>(r);
    const double q = a.m_output.m_crossingFlow.GetFlowFromIndex(r);
    EXPECT_NEAR(a.m_output.m_headwaterElev[row], b.m_output.m_headwaterElev[row],
                OrderTolerance(a, r))
        << "flow " << q;
    for (size_t c = 0; c < k; ++c) {
      EXPECT_NEAR(a.m_output.m_QP[row][c], b.m_output.m_QP[row][k - 1 - c], 0.02 * q)
          << "flow " << q << ", culvert " << c;
    }
  }
}

class CulvertOrder : public qv7test::EngineStateTest {};

struct InletCase {
  const char* name;
  Inlet inlet;
  int outletOption;  // 1 full flow, 2 profiles
};

class ImprovedInletBesideAnotherBarrel : public CulvertOrder,
                                         public ::testing::WithParamInterface<InletCase> {};

// A culvert's rating (its headwater at each flow of the crossing) is its own: the same
// standing first, standing last, or alone. Before, the one that did not stand last read the
// throat and crest of the culvert last computed, and its barrel kept no tapered length.
TEST_P(ImprovedInletBesideAnotherBarrel, KeepsItsOwnRatingAndTheCrossingItsHeadwater) {
  SetOutletControlOptionValue(GetParam().outletOption);
  const EQV7CulvertCalcs improved = ImprovedInletCulvert(GetParam().inlet);
  const EQV7CulvertCalcs pipe = CircularCulvert("pipe", 4.0, 103.84, 103.0, 200.0);
  const ECrossing alone = Analysed(CrossingOf({improved}));
  const ECrossing first = Analysed(CrossingOf({improved, pipe}));
  const ECrossing last = Analysed(CrossingOf({pipe, improved}));
  // The overtopping row grows its flow culvert by culvert: the flow rows only.
  for (int r = 0; r + 1 < Rows(alone); ++r) {
    const size_t row = static_cast<size_t>(r);
    const double own = alone.m_output.m_ratingHeadwaters[row][0];
    EXPECT_DOUBLE_EQ(first.m_output.m_ratingHeadwaters[row][0], own) << "standing first, row " << r;
    EXPECT_DOUBLE_EQ(last.m_output.m_ratingHeadwaters[row][1], own) << "standing last, row " << r;
  }
  ExpectSameCrossing(first, last);
}

INSTANTIATE_TEST_SUITE_P(
    Inlets, ImprovedInletBesideAnotherBarrel,
    ::testing::Values(InletCase{"SlopeTaperedBoxProfiles", Inlet::kSlopeTaperedBox, 2},
                      InletCase{"SlopeTaperedBoxFullFlow", Inlet::kSlopeTaperedBox, 1},
                      InletCase{"SideTaperedBoxProfiles", Inlet::kSideTaperedBox, 2},
                      InletCase{"SideTaperedCircleFullFlow", Inlet::kSideTaperedCircle, 1},
                      InletCase{"DepressedBoxProfiles", Inlet::kDepressedBox, 2},
                      InletCase{"DepressedBoxFullFlow", Inlet::kDepressedBox, 1}),
    [](const ::testing::TestParamInfo<InletCase>& info) { return std::string(info.param.name); });

// A straight inlet with a depression has no taper: its throat is its own (depressed) invert.
// Beside a side-tapered inlet it read the taper length that culvert left in the output block,
// and stood its throat that length times its own slope away from its invert: above it where
// the product is negative (an adverse barrel beside a taper, or a steep one beside a face
// narrower than its barrels), and in control wherever face and crest needed less. Its rating is
// the same alone, first or last, and so is each culvert's flow at the crossing's headwater.
TEST_F(CulvertOrder, DepressedStraightInletBesideASideTaperKeepsItsOwnRating) {
  EQV7CulvertCalcs wideFace = ImprovedInletCulvert(Inlet::kSideTaperedBox);
  wideFace.m_faceWidth = 30.0;  // a 48 ft taper, on a 200 ft barrel
  wideFace.m_siteData.m_outletStation = 200.0;
  wideFace.m_siteData.m_outletElevation = 100.0;
  EQV7CulvertCalcs narrowFace = ImprovedInletCulvert(Inlet::kSideTaperedBox);
  narrowFace.m_siteData.m_numberOfBarrels = 6;  // 36 ft of barrels behind a 9 ft face: -54 ft
  // A barrel of the given length from its inlet to its outlet invert, 1 ft deep depression.
  const auto depressed = [](EQV7CulvertCalcs c, double inlet, double outlet, double length) {
    c.m_inletDepression = true;
    c.m_depression = 1.0;
    c.m_depressionSlope = 2.5;
    c.m_crestWidth = 8.0;
    c.m_siteData.m_inletElevation = inlet;
    c.m_siteData.m_outletElevation = outlet;
    c.m_siteData.m_outletStation = length;
    return c;
  };
  EQV7CulvertCalcs pipe = CircularCulvert("pipe", 4.0, 0.0, 0.0);
  ApplyShapeMaterial(pipe, 1);
  ApplyShapeEntranceType(pipe, 1);
  ApplyShapeInlet(pipe, 0);
  const EQV7CulvertCalcs box = ImprovedInletCulvert(Inlet::kDepressedBox);
  struct Case {
    const char* name;
    EQV7CulvertCalcs neighbour;
    EQV7CulvertCalcs culvert;
  };
  const std::vector<Case> cases = {
      {"adverse box beside a wide face", wideFace, depressed(box, 104.0, 104.2, 20.0)},
      {"adverse pipe beside a wide face", wideFace, depressed(pipe, 104.0, 104.2, 20.0)},
      {"steep box beside a narrow face", narrowFace, depressed(box, 110.0, 100.0, 100.0)},
      {"steep pipe beside a narrow face", narrowFace, depressed(pipe, 110.0, 100.0, 100.0)},
  };
  for (int option : {1, 2}) {
    SetOutletControlOptionValue(option);
    for (const Case& k : cases) {
      const std::string name = std::string(k.name) + ", outlet option " + std::to_string(option);
      const auto analysed = [&](const std::vector<EQV7CulvertCalcs>& list) {
        ECrossing x = CrossingOf(list);
        qv7test::SetUserFlows(x, {3, 10, 40, 150, 300});
        return Analysed(x);
      };
      const ECrossing alone = analysed({k.culvert});
      const ECrossing first = analysed({k.culvert, k.neighbour});
      const ECrossing last = analysed({k.neighbour, k.culvert});
      for (int r = 0; r + 1 < Rows(alone); ++r) {
        const size_t row = static_cast<size_t>(r);
        const double own = alone.m_output.m_ratingHeadwaters[row][0];
        EXPECT_DOUBLE_EQ(first.m_output.m_ratingHeadwaters[row][0], own) << name << ", row " << r;
        EXPECT_DOUBLE_EQ(last.m_output.m_ratingHeadwaters[row][1], own) << name << ", row " << r;
      }
      SCOPED_TRACE(name);
      ExpectSameCrossing(first, last);
    }
  }
}

// An embedded user-defined barrel whose embedded outline was never entered has no outline to
// cut; an embedded barrel after it is still cut at its bed. By hand: the rise above the bed is
// the rise less the embedment, the span that of the outline at the bed.
TEST_F(CulvertOrder, EmbeddedBarrelAfterOneWithoutOutlineIsCutAtItsBed) {
  EQV7CulvertCalcs unshaped = CircularCulvert("no outline", 5.0, 100.0, 99.0);
  unshaped.m_shapeCode = unshaped.m_originalShapeCode = 5;
  unshaped.m_material = 1;
  unshaped.m_numShapeCoords = 20;
  unshaped.m_embedmentDepth = 12.0;  // in

  struct Case {
    const char* name;
    EQV7CulvertCalcs culvert;
    double riseAboveBed;  // ft
    double spanAtBed;     // ft
  };
  EQV7CulvertCalcs pipe = CircularCulvert("pipe", 6.0, 100.0, 99.0);
  pipe.m_embedmentDepth = 18.0;  // in: 1.5 ft in a 6 ft pipe
  EQV7CulvertCalcs box = ConcreteBox("box");
  box.m_embedmentDepth = 12.0;
  const std::vector<Case> cases = {
      {"circular", pipe, 4.5, 6.0},  // every outline point stands above the bed: the diameter
      {"box", box, 4.0, 6.0},
  };
  for (const Case& k : cases) {
    ECrossing x = CrossingOf({unshaped, k.culvert});
    std::vector<DoubleTriple> points;
    EXPECT_FALSE(x.ComputeEmbeddedCulvertGeometry(points, false)) << k.name;
    const EQV7CulvertCalcs& cut = x.m_culverts[1];
    EXPECT_NEAR(cut.m_rise, k.riseAboveBed, 1e-9) << k.name;
    EXPECT_NEAR(cut.m_span, k.spanAtBed, 1e-9) << k.name;
    // The same barrel alone, and first in the list.
    ECrossing single = CrossingOf({k.culvert});
    EXPECT_TRUE(single.ComputeEmbeddedCulvertGeometry(points, false)) << k.name;
    EXPECT_DOUBLE_EQ(single.m_culverts[0].m_rise, cut.m_rise) << k.name;
    ECrossing before = CrossingOf({k.culvert, unshaped});
    before.ComputeEmbeddedCulvertGeometry(points, false);
    EXPECT_DOUBLE_EQ(before.m_culverts[0].m_rise, cut.m_rise) << k.name;
  }
}

// Depth of a rectangular channel at normal flow by Manning (k = 1.486), by bisection.
double RectangularNormalDepth(double q, double width, double slope, double n) {
  double low = 0.0;
  double high = 100.0;
  for (int i = 0; i < 200; ++i) {
    const double y = 0.5 * (low + high);
    const double area = width * y;
    const double carried =
        1.486 / n * area * std::pow(area / (width + 2.0 * y), 2.0 / 3.0) * std::sqrt(slope);
    (carried < q ? low : high) = y;
  }
  return 0.5 * (low + high);
}

// The overtopping row's flow grows for each culvert in turn until its rating reaches the road,
// and the output block keeps the last culvert's tailwater of that row. The balance adjusts an
// outlet-control rating row by the tailwater the row stood on: the culvert's own, by hand
// Manning's depth at its grown flow. Before, a culvert that did not stand last was adjusted by
// the other's, and its rating bracket (and its flow at a headwater) moved with the order.
TEST_F(CulvertOrder, OvertoppingRatingRowIsAdjustedByItsOwnTailwater) {
  constexpr double kWidth = 5.0;  // ft: a tailwater above both outlets' reference levels
  constexpr double kSlope = 0.002;
  constexpr double kN = 0.035;
  EQV7CulvertCalcs box = CircularCulvert("box", 5.0, 104.0, 103.8, 400.0, 0.024);
  box.m_shapeCode = box.m_originalShapeCode = 2;
  box.m_span = 6.0;
  EQV7CulvertCalcs pipe = CircularCulvert("pipe", 4.0, 103.84, 103.0, 200.0);
  for (EQV7CulvertCalcs* c : {&box, &pipe}) {
    ApplyShapeMaterial(*c, 1);
    ApplyShapeEntranceType(*c, 1);
    ApplyShapeInlet(*c, 0);
  }
  // Culvert c's adjustment of its overtopping rating row and the rating row that brackets each
  // headwater of the largest flow row, as pass 4 reads them.
  struct Brackets {
    double adjustment = 0.0;
    std::vector<int> rows;
  };
  const auto bracketsOf = [&](const std::vector<EQV7CulvertCalcs>& list, size_t c) {
    ECrossing x = CrossingOf(list);
    qv7test::SetUserFlows(x, {20, 40, 60, 80});
    qv7test::SetRectangularChannel(x.m_tailwaterChannel, kWidth, kSlope, kN, 103.0);
    x = Analysed(x);
    x.PrepareCulvertsAndRoadway();
    x.ComputeCulvertRatings();
    const int n = Rows(x);
    const size_t over = static_cast<size_t>(n - 1);
    const int top = n - 2;
    const int column = static_cast<int>(c);
    EXPECT_EQ(x.m_output.m_ratingControl[over][c], 2) << list[c].m_name;
    const double grown = x.m_output.m_ratingFlows[over][c];
    EXPECT_GT(grown, 80.0) << list[c].m_name;
    const double own = 103.0 + RectangularNormalDepth(grown, kWidth, kSlope, kN);
    const double tw = x.m_output.m_TWELEV[static_cast<size_t>(top)];
    const double reference = x.m_output.m_outletReferenceElev[over][c];
    Brackets b;
    b.adjustment = RatingRowTailwaterAdjustment(x, column, n - 1, top);
    EXPECT_NEAR(b.adjustment, tw - std::max(own, reference), 1e-6) << list[c].m_name;
    for (double hw = 104.0; hw <= 118.0; hw += 0.25) {
      x.m_output.m_headwaterElev[static_cast<size_t>(top)] = hw;
      b.rows.push_back(FindRatingBracketRow(x, column, top));
    }
    return b;
  };
  for (int option : {1, 2}) {
    SetOutletControlOptionValue(option);
    for (const EQV7CulvertCalcs& culvert : {box, pipe}) {
      const EQV7CulvertCalcs& other = &culvert == &box ? pipe : box;
      const Brackets alone = bracketsOf({culvert}, 0);
      const Brackets first = bracketsOf({culvert, other}, 0);
      const Brackets last = bracketsOf({other, culvert}, 1);
      EXPECT_DOUBLE_EQ(first.adjustment, alone.adjustment) << culvert.m_name << " first";
      EXPECT_DOUBLE_EQ(last.adjustment, alone.adjustment) << culvert.m_name << " last";
      EXPECT_EQ(first.rows, alone.rows) << culvert.m_name << " first";
      EXPECT_EQ(last.rows, alone.rows) << culvert.m_name << " last";
    }
  }
}

// Synthetic culverts whose whole per-flow run writes, as the real one does, the culvert's own
// headwater at its balanced flow into every row it carries flow in.
class OwnHeadwaterOfTheFinalRun : public balance_test::SyntheticBalanceTest {
 protected:
  void SetUp() override {
    SyntheticBalanceTest::SetUp();
    SetCulvertRunHook([this](ECrossing& x, const CulvertRunRequest& run) {
      const CulvertRunAnswer answer = Run(x, run);
      if (run.mode != kRunFull) return answer;
      const int c = run.culvert;
      const balance_test::SyntheticCulvert& s = m_culverts[static_cast<size_t>(c)];
      EQV7Output& out = x.m_output;
      for (int f = 0; f < out.m_crossingFlow.GetNumFlows(); ++f) {
        const double q = out.m_columnFlows[static_cast<size_t>(f)][static_cast<size_t>(c)];
        if (q > 0.0)
          out.m_headwaterElev[static_cast<size_t>(f)] = s.invert + balance_test::InletDepth(s, q);
      }
      return answer;
    });
  }
};

// A smoothly rated culvert beside one whose headwater jumps by 0.6 ft at 20 cfs (a change of
// regime): for totals between 53 and 100 cfs the common headwater lies inside the jump, the
// second culvert carries its 20 cfs there, and its own headwater lies off the common one. The
// crossing shows the headwater the smooth culvert's flow stands at, in either order: by hand
// invert + (Q / 50)^(2/3). A lone culvert shows its own.
TEST_F(OwnHeadwaterOfTheFinalRun, SeveralCulvertsShowTheBalancesHeadwaterInEitherOrder) {
  balance_test::SyntheticCulvert smooth;
  balance_test::SyntheticCulvert jump;
  jump.inletDepth = [](double q) {
    return q > 0.0 ? std::pow(q / 30.0, 2.0 / 3.0) + (q > 20.0 ? 0.6 : 0.0) : 0.0;
  };
  const std::vector<double> flows = {20, 60, 75, 90, 140};
  std::vector<ECrossing> orders;
  for (bool smoothFirst : {true, false}) {
    m_culverts = smoothFirst ? std::vector<balance_test::SyntheticCulvert>{smooth, jump}
                             : std::vector<balance_test::SyntheticCulvert>{jump, smooth};
    ECrossing x = MakeCrossing(flows, 110.0);
    x.ComputeCrossing();
    const size_t s = smoothFirst ? 0 : 1;
    for (size_t r = 0; r + 1 < flows.size(); ++r) {
      const double q = x.m_output.m_QP[r][s];
      EXPECT_NEAR(x.m_output.m_headwaterElev[r], smooth.invert + std::pow(q / smooth.k, 2.0 / 3.0),
                  0.001)
          << "flow " << flows[r]
          << (smoothFirst ? ", smooth culvert first" : ", smooth culvert last");
    }
    orders.push_back(x);
  }
  for (size_t r = 0; r + 1 < flows.size(); ++r)
    EXPECT_NEAR(orders[0].m_output.m_headwaterElev[r], orders[1].m_output.m_headwaterElev[r], 0.002)
        << flows[r];

  m_culverts = {jump};
  ECrossing lone = MakeCrossing({10, 40}, 110.0);
  lone.ComputeCrossing();
  EXPECT_DOUBLE_EQ(lone.m_output.m_headwaterElev[1],
                   jump.invert + balance_test::InletDepth(jump, lone.m_output.m_QP[1][0]));
}

}  // namespace

}  // namespace culvert_order_test_file
