// The search end to end with the real engine on the generated "ShapeDB.dat": every row found is
// re-analysed outside the search at its size and at the next smaller one, the requirements are
// judged here from those analyses, and the circular barrel's inlet-control depth is checked
// against the published equation evaluated in the test.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "crossing_fixtures.h"
#include "dialogs/alternatives/optimize_alternate.h"
#include "engine/crossing/analyze_crossing.h"
#include "foundation/shape_db/shape_db.h"
#include "manual_timers.h"
#include "project/project_file.h"
#include "project/project_store.h"
#include "ui/dialog/control_codes.h"
#include "ui/dialog/dialog_driver.h"
#include "ui/scripted_dialogs.h"

namespace trial_engine_test_file {

namespace {

using namespace Alternatives;

constexpr double kQ = 50.0;                  // cfs, the crossing's last listed discharge
constexpr double kCrest = 110.0;             // ft
constexpr double kFreeboard = 1.0;           // ft, the default
constexpr double kMaxHWD = 3.0;              // the default maximum
constexpr double kInvert = 100.0;            // ft, inlet invert of the fixture
constexpr double kSlope = 0.01;              // ft/ft, (100 - 99) / 100
constexpr int kCircle = 0, kElliptical = 2;  // shape indices of the database
constexpr int kConcreteCircle = 0, kConcreteEllipse = 1;

struct Judged {
  double hw = 0.0;     // ft
  double z = 0.0;      // ft, inlet invert
  double d = 0.0;      // ft, rise
  double qp = 0.0;     // cfs through the culvert
  double tich = 0.0;   // ft
  bool meets = false;  // both requirements, judged here
};

// A fresh copy of the crossing with the two-row list (0, Q) and the row written in, analysed.
Judged AnalyseRow(const ECrossing& original, const AlternativesResultsCalc& row) {
  ECrossing x = original;
  crossingFlow::ECrossingFlow& f = x.m_output.m_crossingFlow;
  f.m_userSeries.SetSize(2);
  f.SetMethod(crossingFlow::kUserDefined);
  f.SetFlowAtRow(0, 0.0);
  f.SetFlowAtRow(1, kQ);
  row.ApplyToCrossing(x);
  x.m_computed = false;
  EXPECT_TRUE(AnalyzeCrossing(x, false));
  Judged j;
  j.hw = x.m_output.m_headwaterElev.at(1);
  j.z = x.m_output.m_inletInvertElev.at(0);
  j.d = x.m_culverts[0].m_rise;
  j.qp = x.m_output.m_QP.at(1).at(0);
  j.tich = x.m_output.m_TICH.at(1).at(0);
  j.meets = j.hw <= kCrest - kFreeboard && (j.hw - j.z) / j.d <= kMaxHWD;
  return j;
}

// The search over one shape's material with all its straight inlets, run to its end; answers
// the rows.
std::vector<AlternativesResultsCalc> SearchOver(const ECrossing& crossing, int shape, int material,
                                                size_t expectedInlets) {
  qv7test::ManualTimers timers;
  ECrossing analysed = crossing;
  AlternativesCalc calc(analysed);
  calc.m_input.BuildItemTree();
  EXPECT_GT(calc.m_input.m_shapes.size(), static_cast<size_t>(shape));
  for (ShapeItem& s : calc.m_input.m_shapes) s.SetChecked(false);
  MaterialItem& chosen = calc.m_input.m_shapes.at(static_cast<size_t>(shape))
                             .m_materials.at(static_cast<size_t>(material));
  chosen.SetChecked(true);
  UpdateShapeChecks(calc.m_input.m_shapes);
  EXPECT_EQ(chosen.m_inletConfigs.size(), expectedInlets);  // the straight inlets only

  qv7test::ScriptedDialogs dialogs;
  std::string log;
  dialogs.Expect(CDlgTrialLog::kTemplateId, [&](DialogDriver& d) {
    auto& dialog = dynamic_cast<CDlgOptimizeAlternate&>(d.dialog());
    for (int n = 0; n < 2000 && !dialog.IsFinished(); ++n) ASSERT_TRUE(timers.FireNext());
    ASSERT_TRUE(dialog.IsFinished());
    log = dialog.LogText();
    d.click(IDOK);
  });
  EXPECT_TRUE(RunAlternativeTrials(calc));
  EXPECT_NE(log.find("Alternative Design computations are complete."), std::string::npos);
  EXPECT_EQ(calc.m_results.size(), expectedInlets);
  return calc.m_results;
}

// Each row re-analysed at its size and at the next smaller one: the first meets both
// requirements, the second not, and the row holds what the analysis at its size gives.
void CheckSmallest(const ECrossing& crossing, const std::vector<AlternativesResultsCalc>& rows) {
  for (const AlternativesResultsCalc& row : rows) {
    SCOPED_TRACE("shape " + std::to_string(row.m_shape) + " inlet " +
                 std::to_string(row.m_inletConfig));
    const Judged found = AnalyseRow(crossing, row);
    EXPECT_TRUE(found.meets) << "HW " << found.hw << " D " << found.d;
    EXPECT_NEAR(row.m_hwElevation, found.hw, 1e-9);
    EXPECT_NEAR(row.m_culvertFlow, found.qp, 1e-9);
    EXPECT_NEAR(row.m_roadwayFlow, kQ - found.qp, 1e-9);
    EXPECT_NEAR(row.m_hwOverD, (found.hw - found.z) / found.d, 1e-9);
    EXPECT_NEAR(row.m_rise, found.d, 1e-12);

    AlternativesResultsCalc smaller = row;
    if (row.m_shape == kCircle + 1) {
      ASSERT_GT(row.m_rise, 0.5 + 1e-9)
          << "found at the minimum: the check below would say nothing";
      smaller.m_rise = row.m_rise - 0.5;
      smaller.m_span = smaller.m_rise;
    } else {
      ASSERT_GT(row.m_sizeIndex, 0) << "found at the minimum: the check below would say nothing";
      smaller.m_sizeIndex = row.m_sizeIndex - 1;
    }
    const Judged below = AnalyseRow(crossing, smaller);
    EXPECT_LT(below.d, found.d);
    EXPECT_FALSE(below.meets) << "HW " << below.hw << " D " << below.d;
  }
}

class AlternativesEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetShapeDatabase();
    qv7test::EnsureShapeDatabase();
    crossing = qv7test::StandardPlotCrossing();
    ASSERT_TRUE(AnalyzeCrossing(crossing, false));
  }
  ECrossing crossing{false};
};

TEST_F(AlternativesEndToEnd, CircularConcreteRowsAreTheSmallestThatMeetTheRequirements) {
  const std::vector<AlternativesResultsCalc> rows =
      SearchOver(crossing, kCircle, kConcreteCircle, 5);
  ASSERT_EQ(rows.size(), 5u);
  CheckSmallest(crossing, rows);

  // The circular barrel in a headwall (inlet 0), by the published polynomial form
  // HWi/D = a0 + a1 X + ... + a5 X^5 - 0.5 S with X = Q / D^2.5 (eq 9 of the circular
  // concrete figures, square edge in a headwall), evaluated here at the found diameter.
  const AlternativesResultsCalc& headwall = rows[0];
  ASSERT_EQ(headwall.m_shape, 1);
  ASSERT_EQ(headwall.m_inletConfig, 0);
  const double a[] = {0.087483, 0.706578, -0.253295, 0.0667001, -0.00661651, 0.000250619};
  const double d = headwall.m_rise;
  const double x = headwall.m_culvertFlow / std::pow(d, 2.5);
  double hwd = 0.0;
  for (int k = 5; k >= 0; --k) hwd = hwd * x + a[k];
  const double hwi = d * (hwd - 0.5 * kSlope);  // ft
  EXPECT_NEAR(headwall.m_inletControlDepth, hwi, 0.01);
  // Found by hand with the same form: at 2 ft HW/D is about 5.7, at 2.5 ft about 2.3.
  EXPECT_DOUBLE_EQ(d, 2.5);
}

TEST_F(AlternativesEndToEnd, EllipticalConcreteRowsAreTheSmallestThatMeetTheRequirements) {
  const std::vector<AlternativesResultsCalc> rows =
      SearchOver(crossing, kElliptical, kConcreteEllipse, 3);
  ASSERT_EQ(rows.size(), 3u);
  for (const AlternativesResultsCalc& row : rows) {
    EXPECT_EQ(row.m_shape, 3);
    EXPECT_EQ(row.m_material, 2);
    EXPECT_EQ(row.m_category, 0);  // no group names: the first category's first table
    EXPECT_EQ(row.m_sizeTable, 0);
  }
  CheckSmallest(crossing, rows);
}

// The bundled "Low Flow" crossing: a circular concrete culvert embedded 24 in, inlet invert
// 94.18 ft, crest 101.66 ft, searched with the defaults (its own shape, material and inlet,
// 150 cfs, 1 ft below the crest, HW/D at most 3). A 2 ft trial pipe is filled by the
// embedment and passes nothing: whatever the search records must carry the flow and meet
// both requirements by the numbers of its own row, or the search must say it found none.
TEST(AlternativesOnTheBundledExample, AnEmbeddedLowFlowCulvertRecordsOnlyASizeThatCarriesTheFlow) {
  ResetProjectStore();
  ResetProjectCards();
  ResetShapeDatabase();
  qv7test::EnsureShapeDatabase();
  ASSERT_TRUE(ReadProjectFile(std::string(QV7_SOURCE_DIR) + "/examples/aop/aop_crossings.qv7", true)
                  .Complete());
  ECrossing* low = nullptr;
  for (ECrossing& x : g_crossings)
    if (x.m_name == "Low Flow") low = &x;
  ASSERT_NE(low, nullptr);
  ASSERT_DOUBLE_EQ(low->m_culverts.at(0).m_embedmentDepth, 24.0);
  ECrossing analysed = *low;
  ASSERT_TRUE(AnalyzeCrossing(analysed, false));
  AlternativesCalc calc(analysed);
  calc.m_input.BuildItemTree();
  const double crest = 101.66, freeboard = 1.0, maxHWD = 3.0, invert = 94.18;  // ft
  const double q = 150.0;                                                      // cfs
  ASSERT_DOUBLE_EQ(calc.m_input.m_roadwayCrestElevation, crest);
  ASSERT_DOUBLE_EQ(calc.m_input.m_freeboard, freeboard);
  ASSERT_TRUE(calc.m_input.m_useMaxHWD);
  ASSERT_DOUBLE_EQ(calc.m_input.m_maxHWD, maxHWD);

  qv7test::ManualTimers timers;
  qv7test::ScriptedDialogs dialogs;
  std::string log;
  dialogs.Expect(CDlgTrialLog::kTemplateId, [&](DialogDriver& d) {
    auto& dialog = dynamic_cast<CDlgOptimizeAlternate&>(d.dialog());
    for (int n = 0; n < 2000 && !dialog.IsFinished(); ++n) ASSERT_TRUE(timers.FireNext());
    ASSERT_TRUE(dialog.IsFinished());
    log = dialog.LogText();
    d.click(IDOK);
  });
  ASSERT_TRUE(RunAlternativeTrials(calc));
  ASSERT_NE(log.find("\tCulvert Rise: 2 ft\r\n"), std::string::npos) << "the full pipe was tried";
  const bool found = log.find("QV7 found the smallest culvert size that fulfills requirements") !=
                     std::string::npos;
  const bool failed =
      log.find("QV7 failed to find a culvert size that fulfills requirements") != std::string::npos;
  EXPECT_NE(found, failed) << log;
  EXPECT_EQ(calc.m_results.size(), found ? 1u : 0u);
  for (const AlternativesResultsCalc& row : calc.m_results) {
    SCOPED_TRACE("rise " + std::to_string(row.m_rise));
    EXPECT_GT(row.m_rise, 24.0 / 12.0) << "a barrel filled by its embedment carries nothing";
    EXPECT_GT(row.m_culvertFlow, 0.0);
    EXPECT_NEAR(row.m_culvertFlow + row.m_roadwayFlow, q, 1e-6);
    EXPECT_LE(row.m_hwElevation, crest - freeboard);
    EXPECT_LE(row.m_hwOverD, maxHWD);
    EXPECT_LE((row.m_hwElevation - invert) / row.m_rise, maxHWD + 1e-9);
  }
  ResetProjectStore();
  ResetProjectCards();
}

}  // namespace

}  // namespace trial_engine_test_file
