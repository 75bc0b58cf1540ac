// The crossing output block: defaults, sizing for a number of flows, and the
// user tailwater rating curve.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/crossing/crossing.h"
#include "engine/records/qv7_output.h"

namespace output_block_test_file {

namespace {

// Checks the output block and its rating curve through their public members, with no crossing
// computation run. Two helpers list the block's tables and vectors by pointer, so the default
// tests and the size check walk the same lists and a member added to a list is covered by both.
// The tests follow the block's life: built with vectors but no table rows, sized for a flow count,
// resized, copied. The curve tests then fill a curve from such a block or set it by hand. The
// constant below is what a critical tailwater elevation holds until one is written.
const double kUndefined = -9999.99;

using DoubleTable = EQV7Output::DoubleTable;

// The pointers lead into `o`, so the block must outlive the list. m_columnFlows has the same
// element type but stays out, because its extra row would fail the common row count.
std::vector<const DoubleTable*> DoubleTables(const EQV7Output& o) {
  return {&o.m_culvertHeadwaterElev,
          &o.m_TICH,
          &o.m_TOCH,
          &o.m_headwaterRatioTable,
          &o.m_TDNO,
          &o.m_TDCO,
          &o.m_TVEL,
          &o.m_TDOUT,
          &o.m_outletHydraulicDepthTable,
          &o.m_crestControlElevTable,
          &o.m_faceControlElevTable,
          &o.m_throatControlElevTable,
          &o.m_ratingFlows,
          &o.m_QP,
          &o.m_ratingHeadwaters,
          &o.m_outletReferenceElev,
          &o.m_lengthFullTable,
          &o.m_lengthFreeTable,
          &o.m_lastStepTable,
          &o.m_meanSlopeTable,
          &o.m_firstDepthTable,
          &o.m_lastDepthTable};
}

// Lists the per-flow vectors whose entries start at 0. m_TWCRITELEV is left out because it starts
// at kUndefined, so the tests check it separately.
std::vector<const std::vector<double>*> PerFlowVectors(const EQV7Output& o) {
  return {&o.m_TWELEV,
          &o.m_TWDEPTH,
          &o.m_TWFROUDE,
          &o.m_TWSHEAR,
          &o.m_VEL,
          &o.m_culvertInletControlDepth,
          &o.m_culvertOutletControlDepth,
          &o.m_culvertHeadwaterElevation,
          &o.m_headwaterElev,
          &o.m_roadwayHeadwaters};
}

// Every table has `rows` rows of 7; the flow vectors `rows` entries; m_columnFlows one row more.
void ExpectSized(const EQV7Output& o, size_t rows) {
  // An ASSERT that fails here ends only this helper, and the calling test goes on. Each row count
  // is asserted before the rows are read, so a wrongly sized table stops the helper first.
  for (const DoubleTable* t : DoubleTables(o)) {
    ASSERT_EQ(t->size(), rows);
    for (const auto& row : *t) {
      ASSERT_EQ(row.size(), 7u);
    }
  }
  ASSERT_EQ(o.m_columnFlows.size(), rows + 1);
  for (const auto& row : o.m_columnFlows) {
    ASSERT_EQ(row.size(), 7u);
  }
  // A braced list in a range-for needs one element type, hence a separate loop for each kind of
  // table. From here on only the last row's width is checked, and back() needs `rows` to be at
  // least 1.
  for (const auto* t : {&o.m_ratingControl, &o.m_flowTypeCodeTable}) {
    ASSERT_EQ(t->size(), rows);
    ASSERT_EQ(t->back().size(), 7u);
  }
  for (const auto* t :
       {&o.m_steepInletControlFlags, &o.m_mildInletControlFlags, &o.m_culvertBalanceConverged}) {
    ASSERT_EQ(t->size(), rows);
    ASSERT_EQ(t->back().size(), 7u);
  }
  ASSERT_EQ(o.m_flowTypeTextTable.size(), rows);
  ASSERT_EQ(o.m_flowTypeTextTable.back().size(), 7u);
  for (const auto* v : PerFlowVectors(o)) {
    ASSERT_EQ(v->size(), rows);
  }
  ASSERT_EQ(o.m_TWCRITELEV.size(), rows);
  ASSERT_EQ(o.m_refinementFlags.size(), rows);
}

// A new block holds its discharge list, the per-flow vectors of those flows and the
// per-column site values; the per-flow tables have no rows until a computation sizes them.
TEST(OutputBlockDefaults, PerFlowVectorsOfTwelveFlowsAndNoTableRows) {
  const EQV7Output o;
  EXPECT_EQ(o.m_crossingFlow.GetNumFlows(), 12);
  for (const DoubleTable* t : DoubleTables(o)) {
    EXPECT_TRUE(t->empty());
  }
  EXPECT_TRUE(o.m_columnFlows.empty());
  EXPECT_TRUE(o.m_ratingControl.empty());
  EXPECT_TRUE(o.m_flowTypeCodeTable.empty());
  EXPECT_TRUE(o.m_flowTypeTextTable.empty());
  EXPECT_TRUE(o.m_steepInletControlFlags.empty());
  EXPECT_TRUE(o.m_mildInletControlFlags.empty());
  EXPECT_TRUE(o.m_culvertBalanceConverged.empty());
  EXPECT_TRUE(o.m_refinementFlags.empty());
  // The per-flow vectors already have 12 entries at this point, so their length alone must not
  // make the block count as sized: the tables need their rows too.
  EXPECT_FALSE(o.SizedForFlows(12));
  for (const std::vector<double>* v : PerFlowVectors(o)) {
    EXPECT_EQ(*v, std::vector<double>(12, 0.0));
  }
  EXPECT_EQ(o.m_TWCRITELEV, std::vector<double>(12, kUndefined));
  // These vectors have one entry per column, not per flow. They therefore exist before any sizing
  // and keep their 7 entries through it.
  for (const std::vector<double>* v :
       {&o.m_inletInvertElev, &o.m_QOVERTOP, &o.m_outletInvertElev, &o.m_barrelLength,
        &o.m_barrelSlope, &o.m_barrelInletStation, &o.m_barrelOutletStation}) {
    EXPECT_EQ(*v, std::vector<double>(7, 0.0));
  }
  EXPECT_TRUE(o.m_effectiveBarrelLength.empty());
  EXPECT_TRUE(o.m_profilePlotDistances.empty());
  EXPECT_EQ(o.m_reachData, nullptr);
  EXPECT_EQ(o.m_lowFlowData, nullptr);
}

// What a computation of the default flows finds once it has sized the block.
TEST(OutputBlockDefaults, TwelveRowsOfSevenColumnsOnceSizedForItsFlows) {
  EQV7Output o;
  o.SizeForFlows(o.m_crossingFlow.GetNumFlows());
  EXPECT_TRUE(o.SizedForFlows(12));
  ExpectSized(o, 12);
  for (const DoubleTable* t : DoubleTables(o)) {
    for (const auto& row : *t) {
      for (double v : row) {
        ASSERT_EQ(v, 0.0);
      }
    }
  }
  for (double v : o.m_TWCRITELEV) {
    EXPECT_EQ(v, kUndefined);
  }
  // Unlike the other flags, this one starts true: a cell that no balance has written reads as
  // converged.
  for (const auto& row : o.m_culvertBalanceConverged) {
    for (bool converged : row) {
      EXPECT_TRUE(converged);
    }
  }
  for (const auto& row : o.m_steepInletControlFlags) {
    for (bool flag : row) {
      EXPECT_FALSE(flag);
    }
  }
  for (const auto& row : o.m_flowTypeTextTable) {
    for (const std::string& text : row) {
      EXPECT_TRUE(text.empty());
    }
  }
  for (bool flag : o.m_refinementFlags) {
    EXPECT_FALSE(flag);
  }
  for (const std::vector<double>* v :
       {&o.m_inletInvertElev, &o.m_QOVERTOP, &o.m_outletInvertElev, &o.m_barrelLength,
        &o.m_barrelSlope, &o.m_barrelInletStation, &o.m_barrelOutletStation}) {
    EXPECT_EQ(*v, std::vector<double>(7, 0.0));
  }
}

TEST(OutputBlockSizing, KeepsEntriesAndGivesNewOnesTheirDefaults) {
  EQV7Output o;
  o.SizeForFlows(12);
  // The marks sit at edges where a resize could lose them: [11][6] is the last cell of a 12 by 7
  // table.
  o.m_QP[11][6] = 42.0;
  // For 12 flows, row 12 is the extra last row of m_columnFlows. After growing to 20 flows the
  // value is still at index 12; it does not move to the new last row, 20.
  o.m_columnFlows[12][1] = 3.0;
  o.m_TWELEV[11] = 101.5;
  o.m_TWCRITELEV[0] = 99.0;
  o.m_culvertBalanceConverged[4][2] = false;
  o.m_flowTypeTextTable[2][0] = "1-S2n";
  o.m_refinementFlags[5] = true;

  o.SizeForFlows(20);
  ExpectSized(o, 20);
  EXPECT_DOUBLE_EQ(o.m_QP[11][6], 42.0);
  EXPECT_DOUBLE_EQ(o.m_columnFlows[12][1], 3.0);
  EXPECT_DOUBLE_EQ(o.m_TWELEV[11], 101.5);
  EXPECT_DOUBLE_EQ(o.m_TWCRITELEV[0], 99.0);
  EXPECT_FALSE(o.m_culvertBalanceConverged[4][2]);
  EXPECT_EQ(o.m_flowTypeTextTable[2][0], "1-S2n");
  EXPECT_TRUE(o.m_refinementFlags[5]);
  // Rows 12 to 19 are the ones the growth added. They must start as in a newly sized block,
  // including the defaults that are not zero: kUndefined and true.
  for (size_t f = 12; f < 20; ++f) {
    EXPECT_EQ(o.m_QP[f], std::vector<double>(7, 0.0));
    EXPECT_EQ(o.m_TWCRITELEV[f], kUndefined);
    EXPECT_EQ(o.m_TWELEV[f], 0.0);
    EXPECT_EQ(o.m_culvertBalanceConverged[f], std::vector<bool>(7, true));
    EXPECT_EQ(o.m_mildInletControlFlags[f], std::vector<bool>(7, false));
    EXPECT_FALSE(o.m_refinementFlags[f]);
    EXPECT_TRUE(o.m_flowTypeTextTable[f][3].empty());
  }
  EXPECT_TRUE(o.m_effectiveBarrelLength.empty());
  EXPECT_EQ(o.m_inletInvertElev.size(), 7u);

  // Shrinking cuts rows off the end, so row 0 keeps its 99.0 and m_columnFlows is left with 5
  // rows.
  o.SizeForFlows(4);
  ExpectSized(o, 4);
  EXPECT_DOUBLE_EQ(o.m_TWCRITELEV[0], 99.0);
}

TEST(OutputBlockSizing, RoadwayColumnFollowsTheCulverts) {
  ECrossing crossing(true);
  crossing.m_culverts.push_back(EQV7CulvertCalcs());
  crossing.m_output.SizeForFlows(5);
  // The roadway's column index is the culvert count, so it moves when a culvert is added. Here the
  // count is 2 after the push_back, and flow 4 puts 10 x 4 = 40 in column 2. The table stays 7
  // wide whatever the count.
  const size_t roadway = crossing.m_culverts.size();
  for (size_t f = 0; f < 5; ++f) {
    crossing.m_output.m_QP[f][roadway] = 10.0 * static_cast<double>(f);
  }
  ASSERT_EQ(crossing.m_output.m_QP[0].size(), 7u);
  EXPECT_DOUBLE_EQ(crossing.m_output.m_QP[4][2], 40.0);
  EXPECT_EQ(crossing.m_output.m_inletInvertElev.size(), 7u);
}

TEST(OutputBlockCopy, AopReferencesSharedTablesDeep) {
  auto source = std::make_unique<EQV7Output>();
  source->SizeForFlows(3);
  source->m_reachData = std::make_shared<AOP::ReachData>();
  // A weak_ptr does not count as an owner. Once the source is gone, the record can only be alive
  // because the copy holds it.
  const std::weak_ptr<AOP::ReachData> reach = source->m_reachData;
  EQV7Output copy(*source);
  copy.m_TICH[0][0] = 3.5;
  copy.m_crossingFlow.m_minimumFlow = 50.0;
  EXPECT_EQ(source->m_TICH[0][0], 0.0);
  EXPECT_EQ(source->m_crossingFlow.m_minimumFlow, 0.0);
  source.reset();
  EXPECT_FALSE(reach.expired());
  EXPECT_EQ(copy.m_reachData.get(), reach.lock().get());
}

// A scratch copy lets go of the shared records; the source and its other copies keep sharing
// them.
TEST(OutputBlockCopy, ADetachedCopyLeavesTheSharedRecordsToTheOthers) {
  EQV7Output source;
  source.m_reachData = std::make_shared<AOP::ReachData>();
  source.m_lowFlowData = std::make_shared<AOP::LowFlowData>();
  EQV7Output shared(source);
  EQV7Output scratch(source);
  scratch.DetachAopRecords();
  EXPECT_EQ(scratch.m_reachData, nullptr);
  EXPECT_EQ(scratch.m_lowFlowData, nullptr);
  // The two owners left are `source` and `shared`. Detaching drops the scratch copy's own pointers
  // and leaves the records as they are, so the write through `shared` below still reaches
  // `source`.
  EXPECT_EQ(source.m_reachData.use_count(), 2);
  EXPECT_EQ(source.m_lowFlowData.use_count(), 2);
  shared.m_reachData->m_flowPeak = 250.0;
  EXPECT_DOUBLE_EQ(source.m_reachData->m_flowPeak, 250.0);
}

TEST(RatingCurve, NewCurveHasThreeEmptyRows) {
  const TailwaterRatingCurve curve;
  EXPECT_FALSE(curve.m_filled);
  EXPECT_EQ(curve.m_numRows, 3);
  EXPECT_DOUBLE_EQ(curve.m_invertElevation, 0.0);
  EXPECT_EQ(curve.m_flows, std::vector<double>(3, 0.0));
  EXPECT_EQ(curve.m_elevations, std::vector<double>(3, 0.0));
  EXPECT_EQ(curve.m_velocities, std::vector<double>(3, 0.0));
}

// New rows take the invert, 95, as their elevation and 0 as their flow. Reducing the count changes
// m_numRows alone: the columns keep 5 entries and the third flow is still 30. Code that walks a
// curve must therefore stop at m_numRows, not at the vector's size.
TEST(RatingCurve, RowCountGrowsColumnsOnly) {
  TailwaterRatingCurve curve;
  curve.m_invertElevation = 95.0;
  curve.m_flows = {10.0, 20.0, 30.0};
  curve.m_elevations = {96.0, 97.0, 98.0};
  curve.SetNumRows(5);
  EXPECT_EQ(curve.m_numRows, 5);
  EXPECT_EQ(curve.m_flows, (std::vector<double>{10.0, 20.0, 30.0, 0.0, 0.0}));
  EXPECT_EQ(curve.m_elevations, (std::vector<double>{96.0, 97.0, 98.0, 95.0, 95.0}));
  EXPECT_EQ(curve.m_velocities.size(), 5u);

  curve.SetNumRows(2);
  EXPECT_EQ(curve.m_numRows, 2);
  EXPECT_EQ(curve.m_flows.size(), 5u);
  EXPECT_EQ(curve.m_elevations.size(), 5u);
  EXPECT_DOUBLE_EQ(curve.m_flows[2], 30.0);
}

TEST(RatingCurve, InvertRaisesOnlyRowsInUse) {
  TailwaterRatingCurve curve;
  curve.m_elevations = {99.0, 101.0, 98.0, 90.0};
  curve.m_flows.resize(4);
  curve.m_velocities.resize(4);
  // Four entries but three rows in use: 99 and 98 are raised to the new invert of 100, 101 already
  // stands above it, and the 90 in the unused fourth entry stays below it.
  curve.m_numRows = 3;
  curve.SetInvertElevation(100.0);
  EXPECT_DOUBLE_EQ(curve.m_invertElevation, 100.0);
  EXPECT_EQ(curve.m_elevations, (std::vector<double>{100.0, 101.0, 100.0, 90.0}));
}

TEST(RatingCurve, InitFromFlowsBuildsOnce) {
  EQV7Output o;
  o.m_crossingFlow.m_minimumFlow = 10.0;
  o.m_crossingFlow.m_designFlow = 60.0;
  o.m_crossingFlow.m_maximumFlow = 110.0;
  for (size_t f = 0; f < o.m_TWELEV.size(); ++f) {
    o.m_TWELEV[f] = 100.0 + 0.1 * static_cast<double>(f);
  }
  TailwaterRatingCurve& curve = o.m_tailwaterRatingCurve;
  // Nonzero velocities set beforehand show that the fill overwrites them; the first 11 must read 0
  // afterwards.
  curve.m_velocities.assign(3, 4.0);
  curve.InitFromFlows(o);

  EXPECT_TRUE(curve.m_filled);
  EXPECT_EQ(curve.m_numRows, 11);  // the overtopping row is not a curve row
  // At least 11, not exactly 11, because the columns may be longer than the rows in use. The flows
  // run from 10 to 110 in 10 equal steps of 10 cfs, with the design flow of 60 falling on row 5.
  ASSERT_GE(curve.m_flows.size(), 11u);
  for (size_t i = 0; i < 11; ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(curve.m_flows[i], 10.0 + 10.0 * static_cast<double>(i), 1e-9);
    EXPECT_DOUBLE_EQ(curve.m_elevations[i], 100.0 + 0.1 * static_cast<double>(i));
    EXPECT_EQ(curve.m_velocities[i], 0.0);
  }

  // m_filled is now set, so a second call must leave the curve alone. The changed maximum flow and
  // first tailwater elevation would show in the rows if it were rebuilt.
  const std::vector<double> flowsBefore = curve.m_flows;
  o.m_crossingFlow.m_maximumFlow = 500.0;
  o.m_TWELEV[0] = 50.0;
  curve.InitFromFlows(o);
  EXPECT_EQ(curve.m_flows, flowsBefore);
  EXPECT_DOUBLE_EQ(curve.m_elevations[0], 100.0);
}

TEST(RatingCurve, CurveReadFromAFileIsNeverReplaced) {
  EQV7Output o;
  o.m_crossingFlow.m_maximumFlow = 100.0;
  TailwaterRatingCurve& curve = o.m_tailwaterRatingCurve;
  // Setting the flag by hand is enough to protect the rows: the 3 flows stay, although the block's
  // own flow list would give a longer curve.
  curve.m_filled = true;
  curve.m_flows = {5.0, 15.0, 25.0};
  curve.InitFromFlows(o);
  EXPECT_EQ(curve.m_numRows, 3);
  EXPECT_EQ(curve.m_flows, (std::vector<double>{5.0, 15.0, 25.0}));
}

// The fill also changes the block it reads from: tailwater vectors shorter than the 12 flows are
// lengthened first, so that every flow has an entry to read. The entries added to m_TWCRITELEV
// hold kUndefined, not 0.
TEST(RatingCurve, InitFromFlowsGrowsShortTailwaterVectors) {
  EQV7Output o;
  o.m_TWELEV.resize(4);
  o.m_TWCRITELEV.resize(4);
  o.m_VEL.resize(4);
  o.m_TWSHEAR.resize(4);
  o.m_TWFROUDE.resize(4);
  o.m_tailwaterRatingCurve.InitFromFlows(o);
  EXPECT_EQ(o.m_TWELEV.size(), 12u);
  EXPECT_EQ(o.m_TWCRITELEV.size(), 12u);
  EXPECT_EQ(o.m_TWCRITELEV[11], kUndefined);
  EXPECT_EQ(o.m_TWFROUDE.size(), 12u);
  EXPECT_EQ(o.m_tailwaterRatingCurve.m_elevations.size(), 12u);
}

}  // namespace

}  // namespace output_block_test_file
