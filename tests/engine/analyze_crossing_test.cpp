// The crossing analysis driver: what it computes, what it puts back, and a property
// check of whole crossings on real culverts (common headwater, flows adding up, the
// roadway's share from the printed weir tables).
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "balance_fixtures.h"
#include "crossing_fixtures.h"
#include "engine/crossing/analyze_crossing.h"
#include "foundation/settings/analysis_options.h"
#include "foundation/shape_db/shape_db.h"
#include "scripted_messages.h"

namespace analyze_crossing_test_file {

namespace {

using balance_test::PavedKf;
using balance_test::SyntheticBalanceTest;
using balance_test::SyntheticCulvert;
using qv7test::CircularCulvert;
using qv7test::SetUserFlows;

// Runs inside a fixture's SetUp: a failed ASSERT returns from this helper alone, but gtest then
// skips the test body, so no analysis runs against an empty shape table.
void EnsureShapeDatabase() {
  qv7test::EnsureShapeDatabase();
  ASSERT_FALSE(g_shapeDatabase.empty()) << qv7test::GeneratedShapeDbPath();
}

// Submergence factor of a paved roadway, the printed table, limited to 0 .. 1.
double PavedKt(double ratio) {
  const double xs[] = {0.815, 0.845, 0.87, 0.915, 0.948, 0.962, 0.979, 0.988, 1.0};
  const double ys[] = {1.0, 0.985, 0.965, 0.9, 0.8, 0.7, 0.6, 0.5, 0.0};
  if (ratio <= xs[0]) return 1.0;
  if (ratio >= 1.0) return 0.0;
  // Finds the segment with xs[j - 1] <= ratio < xs[j]. The early returns keep ratio inside the
  // table, so j ends between 1 and 8 and the span divided by is never zero. A ratio of 0.955 stops
  // at j = 5, halfway from 0.948 to 0.962, and gives 0.8 - 0.5 * 0.1 = 0.75.
  int j = 1;
  while (j < 8 && ratio >= xs[j]) ++j;
  return ys[j - 1] + (ratio - xs[j - 1]) / (xs[j] - xs[j - 1]) * (ys[j] - ys[j - 1]);
}

// Paved constant roadway of the property crossing: crest 106 ft, 100 ft long.
double Weir(double headwater, double tailwater) {
  // The crest and the 100 ft length repeat the roadway of TwoCulvertCrossing; change them
  // together. Headwater 107 over a low tailwater gives head 1, coefficient 3.031 and a flow of
  // 303.1 cfs.
  const double head = headwater - 106.0;
  if (!(head > 0.0)) return 0.0;
  // A tailwater below the crest makes the ratio negative, which PavedKt takes as unsubmerged,
  // factor 1.
  const double ratio = (tailwater - 106.0) / (head + 0.000001);
  return PavedKf(head) * PavedKt(ratio) * 100.0 * std::pow(head, 1.5);
}

// Two circular culverts of different size and invert, a rectangular tailwater channel
// and a paved roadway that the larger flows overtop.
ECrossing TwoCulvertCrossing() {
  ECrossing x(false);
  SetUserFlows(x, {20, 60, 100, 250, 400});
  qv7test::SetRectangularChannel(x.m_tailwaterChannel, 20.0, 0.002, 0.035, 98.5);
  qv7test::SetPavedRoadway(x.m_roadway, 106.0);
  x.m_culverts.push_back(CircularCulvert("A", 3.0, 100.0, 99.0, 100.0));
  x.m_culverts.push_back(CircularCulvert("B", 2.0, 100.5, 99.5, 100.0));
  return x;
}

// The settings, counters and options are global, so they are reset on both sides of a test: before
// it against what an earlier test left, after it because the tests here change them.
class CrossingProperties : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetComputationSettings();
    ResetQBalanceCounters();
    ResetAnalysisOptions();
    EnsureShapeDatabase();
  }
  void TearDown() override {
    ResetComputationSettings();
    ResetQBalanceCounters();
    ResetAnalysisOptions();
  }
};

TEST_F(CrossingProperties, EveryFlowBalancesAtACommonHeadwater) {
  for (int exitLoss : {0, 1}) {
    SetExitLossOptionValue(exitLoss);
    // Built afresh for each exit-loss option, because a crossing already marked computed is not
    // computed again and would keep the first option's results.
    ECrossing x = TwoCulvertCrossing();
    ASSERT_TRUE(AnalyzeCrossing(x, false));
    ASSERT_TRUE(x.m_computed);
    const EQV7Output& out = x.m_output;
    const int n = out.m_crossingFlow.GetNumFlows();
    bool overtopped = false;
    for (int f = 0; f < n; ++f) {
      const size_t row = static_cast<size_t>(f);
      const double q = out.m_crossingFlow.GetFlowFromIndex(f);
      // A zero flow has no balance to check: the tolerance below is 1% of the flow and would
      // shrink to nothing.
      if (!(q > 0.0)) continue;
      const double hw = out.m_headwaterElev[row];
      EXPECT_TRUE(x.m_balanceConverged[row]) << f;
      // Columns 0 and 1 of a row are the culverts and column 2, the one after the last culvert, is
      // the roadway. At 400 cfs the three may miss the total by 4 cfs.
      EXPECT_NEAR(out.m_QP[row][0] + out.m_QP[row][1] + out.m_QP[row][2], q, 0.01 * q) << f;
      for (size_t c = 0; c < 2; ++c) {
        // A culvert that carries nothing at this flow need not share the common headwater, so it
        // is left out.
        if (out.m_QP[row][c] > 0.0) {
          EXPECT_NEAR(out.m_culvertHeadwaterElev[row][c], hw, 0.01) << f << " " << c;
        }
      }
      // The final culvert runs leave the headwater of the last culvert, within the
      // balance's 0.001 ft of the balanced one: the roadway flow lies in the weir
      // flows of that band.
      const double low = Weir(hw - 0.001, out.m_TWELEV[row]);
      const double high = Weir(hw + 0.001, out.m_TWELEV[row]);
      if (high > 0.0) overtopped = true;
      // The band is widened by 0.5% for the table arithmetic. With the headwater more than 0.001
      // ft under the crest both ends are zero, and the 1e-9 then holds the roadway's flow to zero.
      EXPECT_GE(out.m_QP[row][2], low * 0.995 - 1e-9) << f << " exit " << exitLoss;
      EXPECT_LE(out.m_QP[row][2], high * 1.005 + 1e-9) << f << " exit " << exitLoss;
    }
    // Without a flow over the road the weir checks above would pass as zero against zero, so the
    // flows must include one that overtops.
    EXPECT_TRUE(overtopped);
    EXPECT_EQ(x.GetFirstUnbalancedFlow(), -1);
    // The overtopping row and discharge are filled.
    EXPECT_GT(x.m_overtoppingDischarge, 0.0);
    // The overtopping discharge is the sum of what the culverts carry when the road begins to
    // overtop; the roadway adds nothing to it.
    EXPECT_NEAR(x.m_overtoppingDischarge, out.m_QOVERTOP[0] + out.m_QOVERTOP[1], 1e-9);
    // The invert list keeps the roadway in the entry after the last culvert, where its crest
    // stands as the invert.
    EXPECT_DOUBLE_EQ(out.m_inletInvertElev[2], 106.0);
  }
}

// A crossing holds no per-flow table rows until it is computed; the computation gives
// every table a row per flow (their results are checked above).
TEST_F(CrossingProperties, TablesTakeTheirRowsWhenTheCrossingIsComputed) {
  ECrossing x = TwoCulvertCrossing();
  // Building the flow list makes the number of flows known but sizes none of the result tables,
  // which is the state the next checks look at.
  x.m_output.m_crossingFlow.UpdateFlowLists();
  const int n = x.m_output.m_crossingFlow.GetNumFlows();
  // Five flows are entered and the list holds six: it has one entry more than the flows given by
  // the user.
  ASSERT_EQ(n, 6);
  EXPECT_TRUE(x.m_output.m_QP.empty());
  EXPECT_TRUE(x.m_output.m_columnFlows.empty());
  EXPECT_FALSE(x.m_output.SizedForFlows(n));
  ASSERT_TRUE(AnalyzeCrossing(x, false));
  EXPECT_TRUE(x.m_output.SizedForFlows(n));
  for (const auto* table : {&x.m_output.m_TICH, &x.m_output.m_TOCH, &x.m_output.m_ratingFlows,
                            &x.m_output.m_outletReferenceElev, &x.m_output.m_lastDepthTable}) {
    ASSERT_EQ(table->size(), 6u);
    // The width is fixed at six culverts plus the roadway, whatever the crossing holds; this one
    // has two culverts and still gets seven columns.
    EXPECT_EQ(table->back().size(), 7u);
  }
  EXPECT_EQ(x.m_output.m_refinementFlags.size(), 6u);
  EXPECT_EQ(x.m_output.m_ratingControl.size(), 6u);
}

// A culvert whose set-up was done for one crossing, run in another whose flows match the
// length of the other's tailwater rows, sizes the other's tables for its flows: its results
// land in the rows of those flows, as the same culvert's run at the same flows gives them.
// (The site geometry belongs to a block as well: it is asked again, as every computation's
// preparation asks it.)
TEST_F(CrossingProperties, CulvertSetUpElsewhereSizesTheTablesOfTheCrossingItRunsIn) {
  // Both crossings come from here so that their flows match row for row. The crest stands 30 ft
  // above the culvert's inlet invert to keep the road dry: the direct run below puts the whole
  // flow through the culvert, and its headwater can be compared with the crossing's only if
  // nothing goes over the road.
  auto make = [] {
    ECrossing x(false);
    SetUserFlows(x, {10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110});
    qv7test::SetRectangularChannel(x.m_tailwaterChannel, 20.0, 0.002, 0.035, 98.5);
    qv7test::SetPavedRoadway(x.m_roadway, 130.0);
    return x;
  };
  ECrossing computed = make();
  computed.m_culverts.push_back(CircularCulvert("A", 4.0, 100.0, 99.0, 100.0));
  ASSERT_TRUE(AnalyzeCrossing(computed, false));
  ASSERT_TRUE(computed.m_culverts[0].m_setUpDone);

  ECrossing other = make();
  // The copy brings m_setUpDone with it as true, so the run cannot count on a fresh set-up of this
  // culvert to size the tables.
  other.m_culverts.push_back(computed.m_culverts[0]);
  other.m_culverts[0].m_siteGeometryDone = false;
  other.m_output.m_crossingFlow.UpdateFlowLists();
  const int n = other.m_output.m_crossingFlow.GetNumFlows();
  ASSERT_EQ(n, 12);
  // The tailwater rows already have the right length before the run. That is the condition under
  // test: their length alone must not be taken as a sign that the other tables are sized.
  ASSERT_EQ(other.m_output.m_TWELEV.size(), 12u);
  CulvertRunRequest run = WholeCulvertRun(other, kRunFull, 0);
  // This crossing has not been analysed, so the run is told to work out the tailwater at each flow
  // and not to read it from a stored row.
  run.tailwaterAtFlow = true;
  run.tailwaterFromStoredRow = false;
  other.RunCulvert(run);
  ASSERT_TRUE(other.m_output.SizedForFlows(n));
  // Stops at the eleven entered flows, 10 to 110 in rows 0 to 10; the list's twelfth entry is not
  // compared.
  for (size_t f = 0; f < 11; ++f) {
    SCOPED_TRACE(f);
    EXPECT_DOUBLE_EQ(other.m_output.m_columnFlows[f][0], 10.0 * static_cast<double>(f + 1));
    EXPECT_NEAR(other.m_output.m_culvertHeadwaterElev[f][0], computed.m_output.m_headwaterElev[f],
                0.01);
    EXPECT_GT(other.m_output.m_TICH[f][0], 0.0);
  }
}

// The driver around hand hydraulics: culvert runs go to the synthetic law.
class AnalysisDriver : public SyntheticBalanceTest {
 protected:
  void SetUp() override {
    // The base set-up must come first: it installs its own hook, which the one below replaces. The
    // new hook captures this fixture, and the base TearDown removes it before the fixture is gone.
    SyntheticBalanceTest::SetUp();
    EnsureShapeDatabase();
    SetCulvertRunHook([this](ECrossing& x, const CulvertRunRequest& run) {
      // Mode 1 is the set-up run, made while the analysis has its temporary changes in place. The
      // culvert is recorded here because the analysis puts the entered values back before it
      // returns.
      if (run.mode == 1) {
        const EQV7CulvertCalcs& culvert = x.m_culverts[static_cast<size_t>(run.culvert)];
        m_seenShapeCodes.push_back(culvert.m_shapeCode);
        m_seenInletElevations.push_back(culvert.m_siteData.m_inletElevation);
        m_seenOutletElevations.push_back(culvert.m_siteData.m_outletElevation);
        m_seenToeElevations.push_back(culvert.m_siteData.m_upstreamElevation);
        m_seenEmbedment.push_back(culvert.m_embedmentDepth);
        // The flows are replaced at each set-up run, so they are those of the latest one, while
        // the other lists grow by one entry per run and entry 0 is the first culvert set up.
        m_seenFlows.clear();
        for (int f = 0; f < x.m_output.m_crossingFlow.GetNumFlows(); ++f) {
          m_seenFlows.push_back(x.m_output.m_crossingFlow.GetFlowFromIndex(f));
        }
        if (!m_effectiveLengths.empty()) x.m_output.m_effectiveBarrelLength = m_effectiveLengths;
      }
      return Run(x, run);
    });
  }

  ECrossing DriverCrossing(int culverts) {
    // Must be filled before MakeCrossing, which adds one culvert per entry. With k = 30 and no
    // outlet factor, 30 cfs stands 1 ft deep and inlet control governs.
    m_culverts.assign(static_cast<size_t>(culverts), SyntheticCulvert{30.0, 100.0, 0.0, {}});
    ECrossing x = MakeCrossing({40, 80, 160}, 106.0);
    for (int i = 0; i < culverts; ++i) {
      EQV7CulvertCalcs& c = x.m_culverts[static_cast<size_t>(i)];
      // Replaces the whole blank culvert with a real pipe, so the bottom roughness has to be set
      // after it. The 0.02 is the value later tests expect to find put back.
      c = CircularCulvert("Culvert " + std::to_string(i + 1), 3.0, 100.0, 99.0, 100.0);
      c.m_bottomManningsN = 0.02;
    }
    return x;
  }

  // Counts the runs of modes 1 to 4, set-up runs included, so an unchanged count shows that no
  // culvert was touched at all.
  int Runs() const { return m_runs[1] + m_runs[2] + m_runs[3] + m_runs[4]; }

  std::vector<int> m_seenShapeCodes;
  std::vector<double> m_seenInletElevations;
  std::vector<double> m_seenOutletElevations;
  std::vector<double> m_seenToeElevations;
  std::vector<double> m_seenEmbedment;
  std::vector<double> m_seenFlows;
  std::vector<double> m_effectiveLengths;
};

TEST_F(AnalysisDriver, NoCulvertsComputesNothing) {
  qv7test::ScriptedMessages messages;
  ECrossing x = DriverCrossing(0);
  // An empty crossing is not a failure: the call returns true, yet the crossing stays uncomputed.
  EXPECT_TRUE(AnalyzeCrossing(x, false));
  EXPECT_FALSE(x.m_computed);
  EXPECT_EQ(Runs(), 0);
  EXPECT_TRUE(messages.calls().empty());
}

// The tables hold six culverts and the roadway: a seventh culvert would be written past them.
TEST_F(AnalysisDriver, MoreCulvertsThanTheTablesHoldAreNotComputed) {
  ECrossing six = DriverCrossing(kMaxCrossingCulverts);
  EXPECT_TRUE(AnalyzeCrossing(six, false));
  EXPECT_TRUE(six.m_computed);
  const int runs = Runs();
  ECrossing seven = DriverCrossing(kMaxCrossingCulverts + 1);
  EXPECT_FALSE(AnalyzeCrossing(seven, false));
  // Called directly as well, since the limit has to hold for callers that do not come through
  // AnalyzeCrossing.
  seven.ComputeCrossing(ECrossing::ComputeScope::kWholeCrossing);
  EXPECT_FALSE(seven.m_computed);
  EXPECT_EQ(Runs(), runs);
}

TEST_F(AnalysisDriver, AComputedCrossingIsNotComputedAgain) {
  ECrossing x = DriverCrossing(1);
  ASSERT_TRUE(AnalyzeCrossing(x, false));
  ASSERT_TRUE(x.m_computed);
  const int runs = Runs();
  EXPECT_GT(runs, 0);
  EXPECT_TRUE(AnalyzeCrossing(x, false));
  EXPECT_EQ(Runs(), runs);
  EXPECT_TRUE(x.m_computed);
}

TEST_F(AnalysisDriver, NegativeLengthCulvertsGiveOneWarning) {
  ECrossing x = DriverCrossing(3);
  // One entry per table column. Only the entries below zero are named, so the 50 ft second culvert
  // stays out of the message, and the two short ones share a single warning.
  m_effectiveLengths = {-2.0, 50.0, -0.5, 0, 0, 0, 0};
  qv7test::ScriptedMessages messages;
  messages.Expect(std::string("The following culvert(s) have a negative culvert length: ") +
                  "Culvert 1, Culvert 3" +
                  ".  This negative length can sometimes happen if you are defining a side "
                  "tapered or slope tapered inlet and have entered a large face width (much "
                  "greater than your culvert span or diameter).  If this is the case, decreasing "
                  "your face width should correct the problem.  This can happen even if your "
                  "inlet and outlet stations are correct.");
  EXPECT_TRUE(AnalyzeCrossing(x, false));
  ASSERT_EQ(messages.calls().size(), 1u);
  EXPECT_EQ(messages.calls()[0].severity, 2);
  // The negative length is a warning only; the results are still computed.
  EXPECT_TRUE(x.m_computed);
}

TEST_F(AnalysisDriver, EmbeddedCulvertIsComputedOnItsBedAndPutBack) {
  ECrossing x = DriverCrossing(1);
  EQV7CulvertCalcs& c = x.m_culverts[0];
  c.m_rise = 6.0;
  c.m_span = 6.0;
  // The embedment is in inches while the elevations are in feet: 12 raises the inlet from 100 to
  // 101 and the outlet from 0 to 1 during the run.
  c.m_embedmentDepth = 12.0;
  c.m_siteData.m_inletElevation = 100.0;
  c.m_siteData.m_outletElevation = 0.0;
  c.m_siteData.m_upstreamElevation = 0.0;
  c.m_siteData.m_downstreamElevation = -3.0;
  ASSERT_TRUE(AnalyzeCrossing(x, false));
  ASSERT_FALSE(m_seenShapeCodes.empty());
  // While it runs, the circular culvert (code 1) carries code 5 for its embedded outline and an
  // embedment of zero, as the bed is already in the outline and the inverts.
  EXPECT_EQ(m_seenShapeCodes[0], 5);
  EXPECT_DOUBLE_EQ(m_seenInletElevations[0], 101.0);
  EXPECT_DOUBLE_EQ(m_seenOutletElevations[0], 1.0);
  EXPECT_DOUBLE_EQ(m_seenToeElevations[0], 0.0);  // neither value positive: not raised
  EXPECT_DOUBLE_EQ(m_seenEmbedment[0], 0.0);
  EXPECT_EQ(c.m_shapeCode, 1);
  EXPECT_EQ(c.m_originalShapeCode, 1);
  EXPECT_DOUBLE_EQ(c.m_embedmentDepth, 12.0);
  EXPECT_DOUBLE_EQ(c.m_originalEmbedmentDepth, 12.0);
  EXPECT_DOUBLE_EQ(c.m_siteData.m_inletElevation, 100.0);
  EXPECT_DOUBLE_EQ(c.m_siteData.m_outletElevation, 0.0);
  EXPECT_DOUBLE_EQ(c.m_siteData.m_upstreamElevation, 0.0);
  EXPECT_DOUBLE_EQ(c.m_siteData.m_downstreamElevation, -3.0);
  // The unreduced sizes, as the embedded outline gives them back.
  EXPECT_NEAR(c.m_rise, 6.0, 1e-9);
  EXPECT_NEAR(c.m_span, 6.0, 1e-9);

  // Analysed again while computed: still the unreduced rise and span.
  EXPECT_TRUE(AnalyzeCrossing(x, false));
  EXPECT_NEAR(c.m_rise, 6.0, 1e-9);
  EXPECT_NEAR(c.m_span, 6.0, 1e-9);
}

TEST_F(AnalysisDriver, InvalidSelectionReturnsFalseAndRestores) {
  qv7test::ScriptedMessages messages;
  ECrossing x = DriverCrossing(2);
  x.m_culverts[0].m_rise = 6.0;
  x.m_culverts[0].m_span = 6.0;
  x.m_culverts[0].m_embedmentDepth = 12.0;
  // The first culvert is embedded and acceptable and the second has the material that is refused,
  // so the refusal must also leave the first one's size and embedment as entered.
  x.m_culverts[1].m_material = 99;
  x.m_output.m_reachData = std::make_shared<AOP::ReachData>();
  x.m_output.m_reachData->SetBedRoughnessIteration(true);
  const int flowsBefore = x.m_output.m_crossingFlow.GetNumFlows();
  EXPECT_FALSE(AnalyzeCrossing(x, true));
  EXPECT_TRUE(messages.calls().empty());
  EXPECT_EQ(Runs(), 0);
  EXPECT_FALSE(x.m_computed);
  EXPECT_EQ(x.m_output.m_crossingFlow.GetNumFlows(), flowsBefore);
  // The reach data asks for a run at other flows, so this checks that the crossing still has its
  // own list after the refusal.
  EXPECT_DOUBLE_EQ(x.m_output.m_crossingFlow.GetFlowFromIndex(2), 160.0);
  EXPECT_DOUBLE_EQ(x.m_culverts[0].m_bottomManningsN, 0.02);
  EXPECT_NEAR(x.m_culverts[0].m_rise, 6.0, 1e-9);
  EXPECT_NEAR(x.m_culverts[0].m_span, 6.0, 1e-9);
  EXPECT_DOUBLE_EQ(x.m_culverts[0].m_embedmentDepth, 12.0);
}

TEST_F(AnalysisDriver, AopRunComputesTheThreeFlowsAndPutsTheCrossingBack) {
  struct Case {
    bool reach;
    bool lowFlow;
    std::vector<double> expected;
  };
  const Case cases[] = {
      {true, true, {10, 50, 100}},  // the reach data first
      {false, true, {20, 60, 120}},
      {false, false, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    ECrossing x = DriverCrossing(2);
    auto reach = std::make_shared<AOP::ReachData>();
    reach->m_flowLow = 10;
    reach->m_flowHigh = 50;
    reach->m_flowPeak = 100;
    reach->SetBedRoughnessIteration(c.reach);
    auto lowFlow = std::make_shared<AOP::LowFlowData>();
    lowFlow->m_flowLow = 20;
    lowFlow->m_flowHigh = 60;
    lowFlow->m_flowPeak = 120;
    lowFlow->SetBedRoughnessIteration(c.lowFlow);
    x.m_output.m_reachData = reach;
    x.m_output.m_lowFlowData = lowFlow;
    m_seenFlows.clear();
    ASSERT_TRUE(AnalyzeCrossing(x, true));
    ASSERT_GE(m_seenFlows.size(), 3u);
    // With both requests raised the reach data's flows are run; with neither, the three flows are
    // zero.
    for (size_t i = 0; i < 3; ++i) EXPECT_DOUBLE_EQ(m_seenFlows[i], c.expected[i]);
    // The AOP flows' results are readable; the crossing has its own flows back.
    EXPECT_EQ(x.m_output.m_headwaterElev.size(), 4u);
    if (c.expected[2] > 0.0) {
      EXPECT_NEAR(x.m_output.m_QP[2][0] + x.m_output.m_QP[2][1] + x.m_output.m_QP[2][2],
                  c.expected[2], 0.01 * c.expected[2]);
    }
    // The crossing's list is back to three entered flows and its extra entry.
    EXPECT_EQ(x.m_output.m_crossingFlow.GetNumFlows(), 4);
    EXPECT_DOUBLE_EQ(x.m_output.m_crossingFlow.GetFlowFromIndex(2), 160.0);
    // The results belong to the three temporary flows, so the crossing must not count as computed:
    // a later ordinary analysis would otherwise be skipped.
    EXPECT_FALSE(x.m_computed);
    // The request is used up by the run: both flags are cleared, even when the other record
    // supplied the flows.
    EXPECT_FALSE(reach->m_bedRoughnessIteration);
    EXPECT_FALSE(lowFlow->m_bedRoughnessIteration);
    EXPECT_DOUBLE_EQ(x.m_culverts[0].m_bottomManningsN, 0.02);
    // The order differs from that of the flows: with both requests raised, the flows come from the
    // reach data but the culvert's bottom roughness is saved in the low-flow data.
    if (c.lowFlow) {
      EXPECT_DOUBLE_EQ(lowFlow->m_savedCulvertBottomN, 0.02);
    } else if (c.reach) {
      EXPECT_DOUBLE_EQ(reach->m_savedCulvertBottomN, 0.02);
    }
  }
}

TEST_F(AnalysisDriver, AopRunOnAComputedCrossingComputesNothing) {
  ECrossing x = DriverCrossing(1);
  x.m_output.m_reachData = std::make_shared<AOP::ReachData>();
  x.m_output.m_reachData->SetBedRoughnessIteration(true);
  // Marked computed by hand, with no results behind it. The call succeeds without a run and still
  // clears the mark.
  x.m_computed = true;
  EXPECT_TRUE(AnalyzeCrossing(x, true));
  EXPECT_EQ(Runs(), 0);
  EXPECT_FALSE(x.m_computed);
  EXPECT_DOUBLE_EQ(x.m_output.m_crossingFlow.GetFlowFromIndex(1), 80.0);
  EXPECT_DOUBLE_EQ(x.m_culverts[0].m_bottomManningsN, 0.02);
}

TEST_F(AnalysisDriver, RecurrenceListWithoutFlowsReturnsFalse) {
  ECrossing x = DriverCrossing(1);
  crossingFlow::ECrossingFlow& f = x.m_output.m_crossingFlow;
  f.SetMethod(crossingFlow::kRecurrence);
  f.UpdateFlowLists();
  // The recurrence list keeps its rows but has no flow in them; unlike a crossing without
  // culverts, this makes the analysis return false.
  for (int row = 0; row < f.m_recurrenceSeries.GetYSize(); ++row) f.SetFlowAtRow(row, 0.0);
  EXPECT_FALSE(AnalyzeCrossing(x, false));
  EXPECT_FALSE(x.m_computed);
}

TEST_F(AnalysisDriver, RiseDivisionsSettingSizesTheDepthTables) {
  struct Case {
    int divisions;
    size_t expectedRows;
  };
  const Case cases[] = {{60, 60}, {40, 40}, {2, 2}};  // the setting alone, not the four flows
  for (const Case& c : cases) {
    // Set after the fixture's reset and before the analysis, which reads it when it sizes the
    // depth tables.
    g_riseNumDivisions = c.divisions;
    ECrossing x = DriverCrossing(1);
    ASSERT_TRUE(AnalyzeCrossing(x, false));
    EXPECT_EQ(x.m_culverts[0].m_areaTable.size(), c.expectedRows) << c.divisions;
  }
  ResetComputationSettings();
  EXPECT_EQ(g_maxIteration, 285);
  EXPECT_EQ(g_maxRecursion, 1000);
  EXPECT_EQ(g_riseNumDivisions, 40);
  // The loop above changed the divisions alone, so the first reset proves nothing about the other
  // two settings. Here all three are moved off their defaults before the second reset.
  g_maxIteration = 3;
  g_maxRecursion = 4;
  g_riseNumDivisions = 5;
  ResetComputationSettings();
  EXPECT_EQ(g_maxIteration, 285);
  EXPECT_EQ(g_maxRecursion, 1000);
  EXPECT_EQ(g_riseNumDivisions, 40);
}

}  // namespace

}  // namespace analyze_crossing_test_file
