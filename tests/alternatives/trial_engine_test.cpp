// The search end to end with the real engine on the generated "ShapeDB.dat": every row found is
// re-analysed outside the search at its size and at the next smaller one, the requirements are
// judged here from those analyses, and the circular barrel's inlet-control depth is checked
// against the published equation evaluated in the test.
#include <gtest/gtest.h>

#include <cmath>

#include "crossing_fixtures.h"
#include "dialogs/alternatives/optimize_alternate.h"
#include "engine/analyze_crossing.h"
#include "foundation/shape_db.h"
#include "manual_timers.h"
#include "ui/control_codes.h"
#include "ui/dialog_driver.h"
#include "ui/scripted_dialogs.h"

namespace {

using namespace Alternatives;

constexpr double kQ = 50.0;          // cfs, the crossing's last listed discharge
constexpr double kCrest = 110.0;     // ft
constexpr double kFreeboard = 1.0;   // ft, the default
constexpr double kMaxHWD = 3.0;      // the default maximum
constexpr double kInvert = 100.0;    // ft, inlet invert of the fixture
constexpr double kSlope = 0.01;      // ft/ft, (100 - 99) / 100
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

TEST(AlternativesEndToEnd, EachRowIsTheSmallestSizeThatMeetsTheRequirements) {
  ResetShapeDatabase();
  qv7test::EnsureShapeDatabase();
  qv7test::ManualTimers timers;
  ECrossing crossing = qv7test::StandardPlotCrossing();
  ASSERT_TRUE(AnalyzeCrossing(crossing, false));
  AlternativesCalc calc(crossing);
  calc.m_input.BuildItemTree();
  ASSERT_GT(calc.m_input.m_shapes.size(), 2u);
  for (ShapeItem& s : calc.m_input.m_shapes) s.SetChecked(false);
  calc.m_input.m_shapes[kCircle].m_materials[kConcreteCircle].SetChecked(true);
  calc.m_input.m_shapes[kElliptical].m_materials[kConcreteEllipse].SetChecked(true);
  UpdateShapeChecks(calc.m_input.m_shapes);
  const size_t circleInlets = calc.m_input.m_shapes[kCircle].m_materials[kConcreteCircle].m_inletConfigs.size();
  const size_t ellipseInlets = calc.m_input.m_shapes[kElliptical].m_materials[kConcreteEllipse].m_inletConfigs.size();
  ASSERT_EQ(circleInlets, 5u);  // the straight inlets only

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
  EXPECT_NE(log.find("Alternative Design computations are complete."), std::string::npos);
  ASSERT_EQ(calc.m_results.size(), circleInlets + ellipseInlets);

  for (const AlternativesResultsCalc& row : calc.m_results) {
    SCOPED_TRACE("shape " + std::to_string(row.m_shape) + " inlet " + std::to_string(row.m_inletConfig));
    const Judged found = AnalyseRow(crossing, row);
    EXPECT_TRUE(found.meets) << "HW " << found.hw << " D " << found.d;
    EXPECT_NEAR(row.m_hwElevation, found.hw, 1e-9);
    EXPECT_NEAR(row.m_culvertFlow, found.qp, 1e-9);
    EXPECT_NEAR(row.m_roadwayFlow, kQ - found.qp, 1e-9);
    EXPECT_NEAR(row.m_hwOverD, (found.hw - found.z) / found.d, 1e-9);
    EXPECT_NEAR(row.m_rise, found.d, 1e-12);

    // The next smaller size fails one of the requirements.
    AlternativesResultsCalc smaller = row;
    if (row.m_shape == kCircle + 1) {
      ASSERT_GT(row.m_rise, 0.5 + 1e-9) << "found at the minimum: the check below would say nothing";
      smaller.m_rise = row.m_rise - 0.5;
      smaller.m_span = smaller.m_rise;
    } else {
      ASSERT_GT(row.m_sizeIndex, 0);
      smaller.m_sizeIndex = row.m_sizeIndex - 1;
    }
    const Judged below = AnalyseRow(crossing, smaller);
    EXPECT_LT(below.d, found.d);
    EXPECT_FALSE(below.meets) << "HW " << below.hw << " D " << below.d;
  }

  // The circular barrel in a headwall (inlet 0), by the published polynomial form
  // HWi/D = a0 + a1 X + ... + a5 X^5 - 0.5 S with X = Q / D^2.5 (eq 9 of the circular
  // concrete figures, square edge in a headwall), evaluated here at the found diameter.
  const AlternativesResultsCalc& headwall = calc.m_results[0];
  ASSERT_EQ(headwall.m_shape, 1);
  ASSERT_EQ(headwall.m_inletConfig, 0);
  const double a[] = {0.087483, 0.706578, -0.253295, 0.0667001, -0.00661651, 0.000250619};
  const double d = headwall.m_rise;
  const double x = headwall.m_culvertFlow / std::pow(d, 2.5);
  double hwd = 0.0;
  for (int k = 5; k >= 0; --k) hwd = hwd * x + a[k];
  const double hwi = d * (hwd - 0.5 * kSlope);  // ft
  EXPECT_NEAR(headwall.m_inletControlDepth, hwi, 0.01);
  // Found by hand with the same form: 2 ft needs HW/D above 3, 2.5 ft stays below it.
  EXPECT_DOUBLE_EQ(d, 2.5);
}

}  // namespace
