// Single broken-back reference crossings built from their inputs and analysed end to
// end: a 4 ft concrete pipe from station 0 to 100 whose upper barrel falls to a break
// at elevation 15 and whose runout is level at 15, under a constant tailwater.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "channel/channel_section.h"
#include "engine/crossing/analyze_crossing.h"
#include "engine/crossing/crossing.h"
#include "engine/barrel/culvert_calcs.h"
#include "engine/records/qv7_output.h"
#include "engine/barrel/shape_db_apply.h"
#include "foundation/settings/analysis_options.h"
#include "foundation/shape_db/shape_db.h"
#include "broken_back_fixtures.h"

namespace broken_back_stored_case_test_file {

namespace {

using bbtest::BuildDouble;
using bbtest::BuildSingle;
using bbtest::SingleCase;

class BrokenBackStoredCase : public bbtest::ShapeDatabaseTest {};

// One compared quantity: its name, how to read it at a flow index, eleven values.
using Reader = std::function<double(const ECrossing&, size_t)>;
struct Row {
  const char* name;
  Reader read;
  std::vector<double> expected;  // empty entries are skipped (NaN)
  double tolerance = 0.01;
};

const brokenBack::BrokenBackData& Segments(const ECrossing& x) {
  return x.m_culverts[0].m_brokenBackData;
}

Reader Table(EQV7Output::DoubleTable EQV7Output::*table) {
  return [table](const ECrossing& x, size_t i) { return (x.m_output.*table).at(i).at(0); };
}
Reader PerFlow(std::vector<double> EQV7Output::*list) {
  return [list](const ECrossing& x, size_t i) { return (x.m_output.*list).at(i); };
}
Reader Segment(brokenBack::BrokenBackCulvertData brokenBack::BrokenBackData::*segment,
               std::vector<double> brokenBack::BrokenBackCulvertData::*list) {
  return
      [segment, list](const ECrossing& x, size_t i) { return (Segments(x).*segment.*list).at(i); };
}
const Reader kTotal = [](const ECrossing& x, size_t i) {
  return x.m_output.m_crossingFlow.GetFlowFromIndex(static_cast<int>(i));
};
const double kSkip = std::nan("");

using BB = brokenBack::BrokenBackData;
using Seg = brokenBack::BrokenBackCulvertData;

void Compare(const ECrossing& x, const std::vector<Row>& rows) {
  for (const Row& row : rows) {
    ASSERT_EQ(row.expected.size(), 11u) << row.name;
    for (size_t i = 0; i < 11; ++i) {
      if (std::isnan(row.expected[i])) continue;
      EXPECT_NEAR(row.read(x, i), row.expected[i], row.tolerance)
          << x.m_name << ": " << row.name << "[" << i << "]";
    }
  }
}

const std::vector<double> kFlows100 = {0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100};

TEST_F(BrokenBackStoredCase, SingleTest1FullTable) {
  ECrossing x = BuildSingle({"Broken Back Test 1", 18.5, 50.0, 17.5, 50.0, 100.0, 30.0});
  ASSERT_TRUE(AnalyzeCrossing(x, false));
  Compare(x,
          {
              {"total flow", kTotal, kFlows100},
              {"culvert flow", Table(&EQV7Output::m_QP), kFlows100, 0.1},
              {"headwater",
               PerFlow(&EQV7Output::m_headwaterElev),
               {18.5, 19.7257, 20.26, 20.74, 21.19, 21.59, 21.97, 22.35, 22.75, 23.17, 23.63}},
              {"inlet control",
               Table(&EQV7Output::m_TICH),
               {0, 1.2257, 1.7601, 2.239, 2.69, 3.09, 3.47, 3.85, 4.25, 4.67, 5.13}},
              // From 70 cfs the upper segment at inlet control shows its full-barrel head on the
              // free outlet's grade line at the break, which stands at the flow's own critical
              // depth (2.53 to 3.03 ft) above the 2.5 ft tailwater head, by hand (the stored
              // case's given -0.18, 0.08, 0.36, 0.68 stand on the tailwater head; its entries
              // in verification/known_deviations.tsv carry the check).
              {"outlet control",
               Table(&EQV7Output::m_TOCH),
               {0, -0.98, -0.93, -0.85, -0.73, -0.58, -0.39, -0.148, 0.285, 0.737, 1.696}},
              {"outlet depth",
               Table(&EQV7Output::m_TDOUT),
               {2.5, 2.5, 2.5, 1.02, 1.18, 1.324, 1.46, 1.59, 1.72, 1.84, 1.96}},
              {"tailwater depth", PerFlow(&EQV7Output::m_TWDEPTH), std::vector<double>(11, 2.5)},
              {"outlet velocity",
               Table(&EQV7Output::m_TVEL),
               {0, 1.21, 2.42, 11.84, 12.93, 13.76, 14.446, 15.01, 15.5, 15.95, 16.37}},
              {"tailwater velocity", PerFlow(&EQV7Output::m_VEL), std::vector<double>(11, 0.0)},
              {"upper yn",
               Segment(&BB::m_upperBarrel, &Seg::m_normalDepthVec),
               {0, 0.4276, 0.5979, 0.7294, 0.8404, 0.9396, 1.0305, 1.1143, 1.1931, 1.2684, 1.3409}},
              {"upper yc",
               Segment(&BB::m_upperBarrel, &Seg::m_criticalDepthVec),
               {0, 0.92, 1.311, 1.62, 1.89, 2.12, 2.33, 2.53, 2.71, 2.88, 3.03}},
              {"upper us depth",
               Segment(&BB::m_upperBarrel, &Seg::m_usDepthVec),
               {0, 0.92, 1.32, 1.62, 1.89, 2.12, 2.33, 2.53, 2.71, 2.88, 3.03}},
              {"upper ds depth",
               Segment(&BB::m_upperBarrel, &Seg::m_dsDepthVec),
               {2.5, 2.504, 1.051, 0.85, 1.01, 1.15, 1.29, 1.42, 1.54, 1.65, 1.77}},
              {"upper us velocity",
               Segment(&BB::m_upperBarrel, &Seg::m_usVelocityVec),
               {0, 4.5727, 5.5542, 6.265, 6.86, 7.388, 7.8831, 8.3601, 8.84, 9.31, 9.7925}},
              {"upper ds velocity",
               Segment(&BB::m_upperBarrel, &Seg::m_dsVelocityVec),
               {0, 1.208, 7.58, 15.4, 16.13, 16.7, 17.2004, 17.6, 17.98, 18.34, 18.68}},
              {"runout yn",
               Segment(&BB::m_lowerBarrel, &Seg::m_normalDepthVec),
               {0, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1}},
              {"runout yc",
               Segment(&BB::m_lowerBarrel, &Seg::m_criticalDepthVec),
               {0, 0.92, 1.32, 1.62, 1.89, 2.12, 2.33, 2.53, 2.71, 2.88, 3.03}},
              {"runout us depth",
               Segment(&BB::m_lowerBarrel, &Seg::m_usDepthVec),
               {2.5, 2.504, 2.517, 0.85, 1.01, 1.15, 1.29, 1.42, 1.54, 1.65, 1.77}},
              {"runout ds depth",
               Segment(&BB::m_lowerBarrel, &Seg::m_dsDepthVec),
               {2.5, 2.5, 2.5, 1.02, 1.18, 1.32, 1.46, 1.59, 1.72, 1.84, 1.96}},
              {"runout us velocity",
               Segment(&BB::m_lowerBarrel, &Seg::m_usVelocityVec),
               {0, 1.207, 2.4, 15.4, 16.13, 16.7, 17.2004, 17.6, 17.98, 18.34, 18.68}},
              {"runout ds velocity",
               Segment(&BB::m_lowerBarrel, &Seg::m_dsVelocityVec),
               {0, 1.21, 2.42, 11.84, 12.93, 13.76, 14.446, 15.01, 15.5, 15.95, 16.37}},
          });
}

struct SingleRows {
  SingleCase input;
  std::vector<double> headwaters;
  std::vector<double> outletDepths;   // or empty
  std::vector<double> runoutDepths;   // both runout depths, or empty
  std::vector<double> outletControl;  // or empty
  double designFlow;
  size_t designIndex;
};

TEST_F(BrokenBackStoredCase, SingleTestsHeadwaterRowsAndListedValues) {
  const std::vector<double> four(11, 4.0);
  const std::vector<double> none;
  const SingleRows cases[] = {
      // The upper segment's jet jumps against the full runout's head at the break and seals
      // the barrel: its outlet control at 100 cfs is the full barrel's, the hand value of the
      // deviation list (the tailwater, the friction over both segments, the bend loss and
      // (1 + Ke) V^2/2g at the inlet); the stored 3.17 ft leaves out the runout's friction and
      // the bend.
      {{"Broken Back Test 2", 18.5, 50.0, 20.0, 50.0, 100.0, 30.0},
       {20.0, 20.07, 20.26, 20.74, 21.19, 21.59, 21.97, 22.35, 22.75, 23.17, 23.63},
       four,
       four,
       {1.5, kSkip, kSkip, kSkip, kSkip, kSkip, kSkip, kSkip, kSkip, kSkip, 3.433},
       50.0,
       5},
      {{"Broken Back Test 3", 16.75, 25.0, 18.0, 50.0, 100.0, 30.0},
       {18.0, 18.137, 18.535, 19.02, 19.47, 19.88, 20.26, 20.64, 21.03, 21.46, 21.92},
       {3.0, 3.0, 3.0, 3.0, 3.0, 3.0, 1.76, 1.91, 2.062, 2.205, 2.344},
       none,
       none,
       50.0,
       5},
      // Full through both segments under a tailwater above the inlet crown: the hand values
      // of the deviation list (the tailwater, the full barrel's friction over both segments,
      // the bend loss and (1 + Ke) V^2/2g at the inlet); the stored values leave out the
      // runout's friction and the bend.
      {{"Broken Back Test 4", 16.75, 25.0, 32.0, 25.0, 200.0, 40.0},
       {32.0, 32.121, 32.309, 32.696, 33.237, 33.933, 34.783, 35.788, 36.948, 38.263, 39.732},
       four,
       four,
       none,
       25.0,
       1},
      {{"Broken Back Test 6", 16.75, 25.0, 19.0, 50.0, 100.0, 30.0},
       {19.0, 19.029, 19.12, 19.297, 19.474, 19.876, 20.257, 20.636, 21.031, 21.455, 21.919},
       none,
       none,
       none,
       50.0,
       5},
      {{"Broken Back Test 7", 16.75, 25.0, 18.9, 50.0, 100.0, 30.0},
       {18.9, 18.93, 19.029, 19.248, 19.474, 19.876, 20.257, 20.636, 21.031, 21.455, 21.919},
       {3.9, 3.9, 3.9, 3.9, 3.9, 3.9, 3.9, 3.9, 3.9, 3.9, 3.268},
       none,
       none,
       50.0,
       5},
  };
  for (const SingleRows& k : cases) {
    ECrossing x = BuildSingle(k.input);
    ASSERT_TRUE(AnalyzeCrossing(x, false)) << k.input.name;
    std::vector<Row> rows = {
        {"headwater", PerFlow(&EQV7Output::m_headwaterElev), k.headwaters},
        {"tailwater depth", PerFlow(&EQV7Output::m_TWDEPTH),
         std::vector<double>(11, k.input.tailwaterElevation - 15.0)},
        {"runout yn",
         Segment(&BB::m_lowerBarrel, &Seg::m_normalDepthVec),
         {0, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1}},
    };
    if (!k.outletDepths.empty())
      rows.push_back({"outlet depth", Table(&EQV7Output::m_TDOUT), k.outletDepths});
    if (!k.runoutDepths.empty()) {
      rows.push_back(
          {"runout us depth", Segment(&BB::m_lowerBarrel, &Seg::m_usDepthVec), k.runoutDepths});
      rows.push_back(
          {"runout ds depth", Segment(&BB::m_lowerBarrel, &Seg::m_dsDepthVec), k.runoutDepths});
    }
    if (!k.outletControl.empty())
      rows.push_back({"outlet control", Table(&EQV7Output::m_TOCH), k.outletControl});
    Compare(x, rows);
    EXPECT_NEAR(x.m_output.m_QP.at(k.designIndex).at(0), k.designFlow, 0.1) << k.input.name;
  }
}

TEST_F(BrokenBackStoredCase, DoubleTest1FullTable) {
  ECrossing x = BuildDouble("Double Broken Back Test 1", 18.5);
  ASSERT_TRUE(AnalyzeCrossing(x, false));
  Compare(x,
          {
              {"total flow", kTotal, kFlows100},
              {"culvert flow", Table(&EQV7Output::m_QP), kFlows100, 0.1},
              {"headwater",
               PerFlow(&EQV7Output::m_headwaterElev),
               {18.5, 19.7257, 20.26, 20.74, 21.19, 21.59, 21.97, 22.35, 23.0149, 23.3574, 23.71}},
              {"inlet control",
               Table(&EQV7Output::m_TICH),
               {0, 1.2257, 1.7601, 2.24, 2.69, 3.09, 3.47, 3.85, 4.25, 4.67, 5.13}},
              // Up to 70 cfs the upper segment at inlet control shows its full-barrel head on the
              // free outlet's grade line at the break, the flow's own critical depth, by hand (the
              // stored case's given 1.2257 to 2.12 stand on another flow's critical depth; its
              // entries in verification/known_deviations.tsv carry the check).
              {"outlet control",
               Table(&EQV7Output::m_TOCH),
               {0, 0.8368, 1.2789, 1.6661, 2.0398, 2.4156, 2.8015, 3.2017, 4.5149, 4.8574, 5.21}},
              {"outlet depth",
               Table(&EQV7Output::m_TDOUT),
               {3.5, 3.5, 3.5, 3.5, 3.5, 1.24, 1.38, 1.51, 1.64, 1.76, 1.87}},
              {"tailwater depth", PerFlow(&EQV7Output::m_TWDEPTH), std::vector<double>(11, 3.5)},
              {"outlet velocity",
               Table(&EQV7Output::m_TVEL),
               {0, 0.858, 1.715, 2.573, 3.43, 15, 15.58, 16.09, 16.54, 16.95, 17.34}},
              {"tailwater velocity", PerFlow(&EQV7Output::m_VEL), std::vector<double>(11, 0.0)},
              {"upper yn",
               Segment(&BB::m_upperBarrel, &Seg::m_normalDepthVec),
               {0, 0.8589, 1.2216, 1.5131, 1.7729, 2.0163, 2.2526, 2.4892, 2.7346, 3.0027, 3.3336}},
              {"upper yc",
               Segment(&BB::m_upperBarrel, &Seg::m_criticalDepthVec),
               {0, 0.92, 1.32, 1.62, 1.89, 2.12, 2.33, 2.53, 2.71, 2.88, 3.03}},
              {"upper us depth",
               Segment(&BB::m_upperBarrel, &Seg::m_usDepthVec),
               {0, 0.92, 1.32, 1.62, 1.89, 2.12, 2.33, 2.53, 2.7346, 2.9662, 3.17}},
              {"upper ds depth",
               Segment(&BB::m_upperBarrel, &Seg::m_dsDepthVec),
               {0.1, 0.87, 1.24, 1.54, 1.8, 2.04, 2.27, 2.49, 2.709, 2.867, 3.03}},
              {"upper us velocity",
               Segment(&BB::m_upperBarrel, &Seg::m_usVelocityVec),
               {0, 4.5727, 5.5542, 6.265, 6.86, 7.388, 7.8831, 8.3601, 8.7412, 9.005, 9.345}},
              {"upper ds velocity",
               Segment(&BB::m_upperBarrel, &Seg::m_dsVelocityVec),
               {0, 4.99, 6.04, 6.74, 7.3, 7.76, 8.16, 8.5, 8.8312, 9.316, 9.7925}},
              {"steep yn",
               Segment(&BB::m_middleBarrel, &Seg::m_normalDepthVec),
               {0, 0.4304, 0.6024, 0.7343, 0.8463, 0.9463, 1.0378, 1.1228, 1.2022, 1.2779, 1.3509}},
              {"steep yc",
               Segment(&BB::m_middleBarrel, &Seg::m_criticalDepthVec),
               {0, 0.92, 1.32, 1.62, 1.89, 2.12, 2.33, 2.53, 2.71, 2.88, 3.03}},
              {"steep us depth",
               Segment(&BB::m_middleBarrel, &Seg::m_usDepthVec),
               {0.1, 0.87, 1.24, 1.54, 1.8, 2.04, 2.27, 2.49, 2.709, 2.867, 3.03}},
              {"steep ds depth",
               Segment(&BB::m_middleBarrel, &Seg::m_dsDepthVec),
               {3.5, 3.5, 3.503, 2.653, 1.592, 1.159, 1.296, 1.425, 1.547, 1.665, 1.778}},
              {"steep us velocity",
               Segment(&BB::m_middleBarrel, &Seg::m_usVelocityVec),
               {0, 4.99, 6.04, 6.74, 7.3, 7.76, 8.16, 8.5, 8.8312, 9.316, 9.7925}},
              {"steep ds velocity",
               Segment(&BB::m_middleBarrel, &Seg::m_dsVelocityVec),
               {0, 0.857, 1.713, 3.389, 8.574, 16.542, 17.012, 17.43, 17.82, 18.183, 18.52}},
              {"runout yn",
               Segment(&BB::m_lowerBarrel, &Seg::m_normalDepthVec),
               {0, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1}},
              {"runout yc",
               Segment(&BB::m_lowerBarrel, &Seg::m_criticalDepthVec),
               {0, 0.92, 1.32, 1.62, 1.89, 2.12, 2.33, 2.53, 2.71, 2.88, 3.03}},
              {"runout us depth",
               Segment(&BB::m_lowerBarrel, &Seg::m_usDepthVec),
               {3.5, 3.5, 3.503, 3.508, 3.516, 1.159, 1.3, 1.43, 1.55, 1.67, 1.78}},
              {"runout ds depth",
               Segment(&BB::m_lowerBarrel, &Seg::m_dsDepthVec),
               {3.5, 3.5, 3.5, 3.5, 3.5, 1.24, 1.38, 1.51, 1.64, 1.76, 1.87}},
              {"runout us velocity",
               Segment(&BB::m_lowerBarrel, &Seg::m_usVelocityVec),
               {0, 0.857, 1.713, 2.567, 3.417, 16.542, 17.01, 17.43, 17.82, 18.183, 18.52}},
              {"runout ds velocity",
               Segment(&BB::m_lowerBarrel, &Seg::m_dsVelocityVec),
               {0, 0.857, 1.715, 2.572, 3.43, 15, 15.58, 16.09, 16.54, 16.95, 17.34}},
          });
}

TEST_F(BrokenBackStoredCase, DoubleTestsDesignFlowAndListedValues) {
  struct Case {
    const char* name;
    double tailwater;
    double designHeadwater;
    bool crownSubmerged;
  };
  const Case cases[] = {
      {"Double Broken Back Test 2", 19.0, 21.59, false},
      {"Double Broken Back Test 3", 22.0, 22.5, true},
      {"Double Broken Back Test 4", 15.5, 21.59, false},
      // Full through its three segments (hand value of the deviation list; the stored 28.394
      // leaves out the friction below the upper segment and the two bend losses).
      {"Double Broken Back Test 5", 28.0, 28.493, true},
  };
  for (const Case& k : cases) {
    ECrossing x = BuildDouble(k.name, k.tailwater);
    ASSERT_TRUE(AnalyzeCrossing(x, false)) << k.name;
    const EQV7Output& o = x.m_output;
    EXPECT_NEAR(o.m_QP.at(5).at(0), 50.0, 0.1) << k.name;
    EXPECT_NEAR(o.m_headwaterElev.at(5), k.designHeadwater, 0.01) << k.name;
    // No flow: the pool of the higher of inlet invert and tailwater.
    EXPECT_NEAR(o.m_headwaterElev.at(0), std::max(18.5, k.tailwater), 0.01) << k.name;
    const std::vector<double> runoutNormal = {0, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    std::vector<Row> rows = {
        {"runout yn", Segment(&BB::m_lowerBarrel, &Seg::m_normalDepthVec), runoutNormal},
        {"tailwater velocity", PerFlow(&EQV7Output::m_VEL), std::vector<double>(11, 0.0)},
        {"tailwater depth", PerFlow(&EQV7Output::m_TWDEPTH),
         std::vector<double>(11, k.tailwater - 15.0)},
    };
    if (k.crownSubmerged)
      rows.push_back({"outlet depth", Table(&EQV7Output::m_TDOUT), std::vector<double>(11, 4.0)});
    Compare(x, rows);
  }
}

}  // namespace

}  // namespace broken_back_stored_case_test_file
