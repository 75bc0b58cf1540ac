// The timer-paced search on the fixture database with hand timers and a fixed clock: the order
// and texts of the alternatives, the size steps and their ends, the counters, the timers, the
// button, the failed analyses and the guards on input that never enlarges a barrel.
#include <gtest/gtest.h>

#include "dialogs/alternatives/optimize_alternate.h"
#include "engine/barrel/site_geometry.h"
#include "foundation/settings/analysis_options.h"
#include "foundation/shape_db/shape_db.h"
#include "manual_timers.h"
#include "project/validation.h"
#include "trial_fixtures.h"
#include "ui/dialog/control_codes.h"
#include "ui/dialog/dialog_driver.h"
#include "ui/scripted_dialogs.h"

namespace trial_search_test_file {

namespace {

using namespace Alternatives;
using qv7test::LogLines;
using qv7test::StandInResult;
using Lines = std::vector<std::string>;

constexpr double kMaxHeadwater = 105.0;  // ft, the fixture's criterion-1 limit

// Headwater 104 ft (passing) from the rise given on, 106 ft (failing) below it.
qv7test::StandInRule PassFromRise(double rise, double tailwater = 99.5) {
  return [rise, tailwater](const EQV7CulvertCalcs& c) {
    return StandInResult{c.m_rise >= rise - 1e-12 ? 104.0 : 106.0, tailwater};
  };
}

class TrialSearch : public ::testing::Test {
 protected:
  TrialSearch() : crossing(qv7test::TrialCrossing()), calc(crossing) {
    calc.m_input.BuildItemTree();
    for (ShapeItem& s : calc.m_input.m_shapes) s.SetChecked(false);
    calc.m_input.m_designCriterion = kBelowGivenHeadwater;
    calc.m_input.m_maxHWElevation = kMaxHeadwater;
    calc.m_input.m_useMaxHWD = false;
  }
  // Checks shape, material and inlet (0-based tree positions).
  void Choose(int shape, int material, int inlet) {
    ShapeItem& s = calc.m_input.m_shapes.at(static_cast<size_t>(shape));
    MaterialItem& m = s.m_materials.at(static_cast<size_t>(material));
    s.m_checked = true;
    m.m_checked = true;
    m.m_inletConfigs.at(static_cast<size_t>(inlet)).m_checked = true;
  }
  // Fires ticks until the search is finished (bounded).
  void RunToEnd(CDlgOptimizeAlternate& dialog) {
    for (int n = 0; n < 10000 && !dialog.IsFinished(); ++n) {
      if (!timers.FireNext()) break;
    }
    ASSERT_TRUE(dialog.IsFinished());
  }
  // The whole search on a fresh dialog; answers its log.
  Lines Run(const qv7test::StandInRule& rule) {
    qv7test::StandInAnalysis analysis(rule);
    CDlgOptimizeAlternate dialog(calc);
    EXPECT_TRUE(dialog.BeginModal());
    RunToEnd(dialog);
    results = dialog.Calc().m_results;
    return LogLines(dialog.LogText());
  }

  qv7test::TrialShapeDatabase db;
  qv7test::ManualTimers timers;
  qv7test::FixedTrialClock clock;
  ECrossing crossing;
  AlternativesCalc calc;
  std::vector<AlternativesResultsCalc> results;
};

// The lines of one kind: trial headers without their counters, or rises and spans.
Lines TrialDescriptions(const Lines& log) {
  Lines out;
  for (const std::string& l : log) {
    const size_t at = l.find(" Trial ");
    if (at != std::string::npos) out.push_back(l.substr(0, at));
  }
  return out;
}

Lines Counters(const Lines& log) {
  Lines out;
  for (const std::string& l : log) {
    const size_t at = l.find(" Trial ");
    if (at != std::string::npos) out.push_back(l.substr(at + 1));
  }
  return out;
}

Lines Starting(const Lines& log, const std::string& prefix) {
  Lines out;
  for (const std::string& l : log)
    if (l.rfind(prefix, 0) == 0) out.push_back(l.substr(prefix.size()));
  return out;
}

TEST_F(TrialSearch, AlternativesInTreeBarrelCategoryAndTableOrder) {
  Choose(2, 0, 0);  // ellipse, concrete: categories and tables in groups
  Choose(2, 1, 0);  // ellipse, steel: no categories, so nothing
  Choose(3, 0, 0);  // arch, plate: no group names
  Choose(3, 1, 0);  // arch, aluminum: categories in a group, tables not
  calc.m_input.m_maxNumBarrels = 2;
  const Lines log = Run(PassFromRise(0.0));
  const std::string e = "\tEllipse; Concrete; Headwall; ";
  const std::string p = "\tArch; Plate; Projecting; ";
  const std::string a = "\tArch; Aluminum; Mitered; ";
  EXPECT_EQ(TrialDescriptions(log), (Lines{
                                        e + "1 barrel(s); Orientation: Horizontal; Class: Small",
                                        e + "1 barrel(s); Orientation: Horizontal; Class: Large",
                                        e + "1 barrel(s); Orientation: Vertical; Class: Only",
                                        e + "2 barrel(s); Orientation: Horizontal; Class: Small",
                                        e + "2 barrel(s); Orientation: Horizontal; Class: Large",
                                        e + "2 barrel(s); Orientation: Vertical; Class: Only",
                                        p + "1 barrel(s); : Standard",
                                        p + "2 barrel(s); : Standard",
                                        a + "1 barrel(s); Gauge: Light; : T",
                                        a + "1 barrel(s); Gauge: Heavy; : T",
                                        a + "2 barrel(s); Gauge: Light; : T",
                                        a + "2 barrel(s); Gauge: Heavy; : T",
                                    }));
  // Each passes at the table's first size (span x rise of the fixture's tables, ft).
  struct Row {
    int shape, material, barrels, category, table;
    double span, rise;
  };
  const Row expected[] = {
      {3, 1, 1, 0, 0, 1.5, 1.0}, {3, 1, 1, 0, 1, 4.0, 3.0}, {3, 1, 1, 1, 0, 1.0, 1.5},
      {3, 1, 2, 0, 0, 1.5, 1.0}, {3, 1, 2, 0, 1, 4.0, 3.0}, {3, 1, 2, 1, 0, 1.0, 1.5},
      {4, 1, 1, 0, 0, 2.0, 1.0}, {4, 1, 2, 0, 0, 2.0, 1.0}, {4, 2, 1, 0, 0, 2.0, 1.0},
      {4, 2, 1, 1, 0, 3.0, 2.0}, {4, 2, 2, 0, 0, 2.0, 1.0}, {4, 2, 2, 1, 0, 3.0, 2.0}};
  ASSERT_EQ(results.size(), std::size(expected));
  for (size_t i = 0; i < results.size(); ++i) {
    SCOPED_TRACE(i);
    const AlternativesResultsCalc& r = results[i];
    EXPECT_EQ(r.m_shape, expected[i].shape);
    EXPECT_EQ(r.m_material, expected[i].material);
    EXPECT_EQ(r.m_numBarrels, expected[i].barrels);
    EXPECT_EQ(r.m_category, expected[i].category);
    EXPECT_EQ(r.m_sizeTable, expected[i].table);
    EXPECT_EQ(r.m_sizeIndex, 0);
    EXPECT_DOUBLE_EQ(r.m_span, expected[i].span);
    EXPECT_DOUBLE_EQ(r.m_rise, expected[i].rise);
  }
}

TEST_F(TrialSearch, ShapesSizedByRiseStepByTheIncrement) {
  Choose(0, 0, 0);
  const Lines circle = Run(PassFromRise(99.0));  // never passes: every rise that fits
  const Lines rises = Starting(circle, "\tCulvert Rise: ");
  // Crest 110 ft, invert 100 ft, cover 2 ft: rises up to 8 ft fit.
  ASSERT_EQ(rises.size(), 16u);
  EXPECT_EQ((Lines{rises[0], rises[1], rises[2], rises.back()}),
            (Lines{"0.5 ft", "1 ft", "1.5 ft", "8 ft"}));
  EXPECT_TRUE(Starting(circle, "\tCulvert Span: ").empty());
  EXPECT_TRUE(results.empty());

  for (ShapeItem& s : calc.m_input.m_shapes) s.SetChecked(false);
  Choose(1, 0, 0);
  calc.m_input.m_riseIncrement = 0.5;
  calc.m_input.m_spanToRiseRatio = 2.0;
  const Lines box = Run(PassFromRise(1.5));
  EXPECT_EQ(Starting(box, "\tCulvert Rise: "), (Lines{"0.5 ft", "1 ft", "1.5 ft"}));
  EXPECT_EQ(Starting(box, "\tCulvert Span: "), (Lines{"1 ft", "2 ft", "3 ft"}));
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0].m_rise, 1.5);
  EXPECT_EQ(results[0].m_span, 3.0);

  // An SI project's log gives the same sizes in metres, and says so.
  SetUnitSystemFlag(1);
  const Lines metric = Run(PassFromRise(1.5));
  SetUnitSystemFlag(0);
  EXPECT_EQ(Starting(metric, "\tCulvert Rise: "), (Lines{"0.1524 m", "0.3048 m", "0.4572 m"}));
  EXPECT_EQ(Starting(metric, "\tCulvert Span: "), (Lines{"0.3048 m", "0.6096 m", "0.9144 m"}));
}

TEST_F(TrialSearch, TabulatedAlternativeFailsAfterItsLastSize) {
  Choose(2, 0, 0);
  const Lines log = Run(PassFromRise(99.0));
  // "Small" has three sizes; the line after the third is the verdict.
  const std::string small =
      "\tEllipse; Concrete; Headwall; 1 barrel(s); Orientation: Horizontal; Class: Small";
  size_t last = 0;
  int trials = 0;
  for (size_t i = 0; i < log.size(); ++i)
    if (log[i].rfind(small + " Trial ", 0) == 0) {
      ++trials;
      last = i;
    }
  ASSERT_EQ(trials, 3);
  ASSERT_LT(last + 3, log.size());
  EXPECT_EQ(log[last + 1], "\tCulvert Rise: 2 ft");
  EXPECT_EQ(log[last + 2], "\tCulvert Span: 3 ft");
  EXPECT_EQ(log[last + 3], "QV7 failed to find a culvert size that fulfills requirements");
  EXPECT_EQ(Starting(log, "QV7 failed").size(), 3u);  // Small, Large and Only
}

TEST_F(TrialSearch, SizeAtTheCrestFitsAndAHairMoreIsSkippedWithoutATick) {
  Choose(0, 0, 0);
  Choose(2, 0, 0);
  calc.m_input.m_riseIncrement = 1.5;  // circle: 1.5 + 100 + 2 ft above a 103 ft crest
  struct Case {
    double crest;  // ft
    Lines afterInit;
  };
  const Lines skipCircle = {"", "Skipping culvert because it is too large at minimum size.",
                            "\tCircle; Concrete; Headwall; 1 barrel(s);"};
  const std::string small =
      "\tEllipse; Concrete; Headwall; 1 barrel(s); Orientation: Horizontal; Class: Small";
  for (const double crest : {103.0, 103.0 - 1e-9}) {
    SCOPED_TRACE(crest);
    calc.m_input.m_roadwayCrestElevation = crest;
    qv7test::StandInAnalysis analysis(PassFromRise(0.0));
    const long start = timers.now();
    CDlgOptimizeAlternate dialog(calc);
    dialog.BeginModal();
    const Lines log = LogLines(dialog.LogText());
    ASSERT_GE(log.size(), 4u);
    EXPECT_EQ(Lines(log.begin() + 1, log.begin() + 4), skipCircle);
    EXPECT_EQ(timers.now(), start);  // no tick between the skip and what follows
    if (crest == 103.0) {
      // The ellipse's first size, rise 1 ft, reaches the crest exactly: it is tried.
      EXPECT_EQ(Lines(log.begin() + 4, log.end()),
                (Lines{"", "", "Starting next alternative design computation."}));
      EXPECT_EQ(timers.RunningCount(), 1);
      ASSERT_TRUE(timers.FireNext());
      EXPECT_EQ(LogLines(dialog.LogText())[7], small + " Trial 1; Computation 2");
    } else {
      // Every ellipse table is skipped too, and the search ends inside the first call.
      EXPECT_EQ(log[6], small);
      EXPECT_EQ(Starting(log, "Skipping culvert").size(), 4u);
      EXPECT_TRUE(dialog.IsFinished());
      EXPECT_EQ(timers.RunningCount(), 0);
      EXPECT_EQ(analysis.calls(), 1);
    }
  }
}

TEST_F(TrialSearch, CountersCountEndsAndStartsButNotSkips) {
  Choose(0, 0, 0);
  Choose(0, 0, 1);
  Choose(1, 0, 0);
  calc.m_input.m_roadwayCrestElevation = 102.9;  // the box's 0.5 ft rise fits, 1 ft does not
  calc.m_input.m_riseIncrement = 0.5;
  const Lines log = Run(PassFromRise(1.0));
  EXPECT_EQ(Counters(log),
            (Lines{"Trial 1; Computation 2", "Trial 1; Computation 4", "Trial 1; Computation 6"}));
  // The circle's 1 ft needs 103 ft: with 102.9 ft each circle fails after one trial.
  EXPECT_EQ(Starting(log, "QV7 failed").size(), 3u);

  calc.m_input.m_roadwayCrestElevation = 110.0;
  const Lines longer = Run(PassFromRise(1.0));
  EXPECT_EQ(Counters(longer),
            (Lines{"Trial 1; Computation 2", "Trial 2; Computation 3", "Trial 1; Computation 5",
                   "Trial 2; Computation 6", "Trial 1; Computation 8", "Trial 2; Computation 9"}));
  EXPECT_EQ(
      Starting(longer, "QV7 found the smallest culvert size that fulfills requirements").size(),
      3u);

  // Skipped alternatives between two trials ("Large" and "Only" need more than 103 ft).
  for (ShapeItem& s : calc.m_input.m_shapes) s.SetChecked(false);
  Choose(2, 0, 0);
  Choose(3, 0, 0);
  calc.m_input.m_roadwayCrestElevation = 103.0;
  const Lines skipping = Run(PassFromRise(0.0));
  EXPECT_EQ(Starting(skipping, "Skipping culvert").size(), 2u);
  EXPECT_EQ(Counters(skipping), (Lines{"Trial 1; Computation 2", "Trial 1; Computation 4"}));
}

TEST_F(TrialSearch, NothingCheckedEndsAtOnce) {
  qv7test::StandInAnalysis analysis(PassFromRise(0.0));
  CDlgOptimizeAlternate dialog(calc);
  EXPECT_TRUE(dialog.BeginModal());
  EXPECT_EQ(dialog.GetTitle(), "Computing Alternate Designs");
  EXPECT_EQ(LogLines(dialog.LogText()), (Lines{"Running the optimizing routine", "",
                                               "Alternative Design computations are complete.",
                                               "Calculations took 0.00 second(s)"}));
  EXPECT_EQ(dialog.ButtonText(), "Close");
  EXPECT_TRUE(dialog.IsFinished());
  EXPECT_EQ(timers.RunningCount(), 0);
}

TEST_F(TrialSearch, ElapsedTimeAsItWasInSecondsMinutesOrHours) {
  const struct {
    int64_t milliseconds;
    const char* text;
  } cases[] = {{250, "0.25 second(s)"},        {59'000, "59.00 second(s)"},
               {60'000, "60.00 second(s)"},    {90'000, "1.50 minute(s)"},
               {3'600'000, "60.00 minute(s)"}, {5'400'000, "1.50 hour(s)"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.milliseconds);
    clock.now = 5'000'000'000;  // the start
    qv7test::StandInAnalysis analysis(PassFromRise(0.0));
    analysis.onCall = [&] { clock.now = 5'000'000'000 + c.milliseconds * 1'000'000; };
    CDlgOptimizeAlternate dialog(calc);
    dialog.BeginModal();
    EXPECT_EQ(LogLines(dialog.LogText()).back(), std::string("Calculations took ") + c.text);
  }
}

TEST_F(TrialSearch, OneTimerWhileRunningAndNoneDuringATrial) {
  Choose(0, 0, 0);
  Choose(0, 1, 0);
  Choose(2, 0, 0);
  qv7test::StandInAnalysis analysis(PassFromRise(1.5));
  int duringTrials = 0;
  analysis.onCall = [&] { duringTrials += timers.RunningCount(); };
  CDlgOptimizeAlternate dialog(calc);
  dialog.BeginModal();
  const void* owner = static_cast<const CDialogZOLT*>(&dialog);
  int ticks = 0;
  while (!dialog.IsFinished() && ticks < 1000) {
    ASSERT_EQ(timers.RunningCount(), 1);
    // The armed timer is named by the computation counter and runs at 50 ms.
    EXPECT_EQ(timers.IntervalOf(owner, dialog.Computation()), 50);
    ASSERT_TRUE(timers.FireNext());
    ++ticks;
  }
  EXPECT_EQ(timers.RunningCount(), 0);
  EXPECT_EQ(duringTrials, 0);
  EXPECT_EQ(analysis.calls(), ticks + 1);  // one per tick, and the first in the initialisation
  EXPECT_EQ(timers.now(), 50 * ticks);
}

// Runs RunAlternativeTrials with a script on the dialog model.
bool RunScripted(AlternativesCalc& calc,
                 std::function<void(DialogDriver&, CDlgOptimizeAlternate&)> script) {
  qv7test::ScriptedDialogs dialogs;
  dialogs.Expect(CDlgTrialLog::kTemplateId, [&](DialogDriver& d) {
    script(d, dynamic_cast<CDlgOptimizeAlternate&>(d.dialog()));
  });
  return RunAlternativeTrials(calc);
}

TEST_F(TrialSearch, CancelStopsAndCloseHandsBackTheRowsSoFar) {
  Choose(0, 0, 0);
  Choose(0, 0, 1);
  Choose(0, 1, 0);
  AlternativesResultsCalc earlier;
  earlier.m_shape = 9;
  calc.m_results.push_back(earlier);
  qv7test::StandInAnalysis analysis(PassFromRise(1.0));
  Lines log;
  EXPECT_TRUE(RunScripted(calc, [&](DialogDriver& d, CDlgOptimizeAlternate& dialog) {
    EXPECT_EQ(dialog.ButtonText(), "Cancel");
    for (int i = 0; i < 3; ++i) timers.FireNext();  // the first alternative found, the second begun
    d.click(IDOK);
    EXPECT_EQ(dialog.ButtonText(), "Close");
    EXPECT_FALSE(dialog.IsEnded());
    EXPECT_EQ(timers.RunningCount(), 0);
    EXPECT_FALSE(timers.FireNext());
    log = LogLines(dialog.LogText());
    d.pressEnter();  // "Close"
  }));
  ASSERT_EQ(calc.m_results.size(), 2u);
  EXPECT_EQ(calc.m_results[0].m_shape, 9);
  EXPECT_EQ(calc.m_results[1].m_inletConfig, 0);
  EXPECT_EQ(calc.m_results[1].m_rise, 1.0);
  EXPECT_EQ(Counters(log).back(), "Trial 1; Computation 5");

  // A second run counts from the first trial again; Esc drops what it found.
  EXPECT_FALSE(RunScripted(calc, [&](DialogDriver& d, CDlgOptimizeAlternate& dialog) {
    timers.FireNext();
    timers.FireNext();
    EXPECT_EQ(Counters(LogLines(dialog.LogText())),
              (Lines{"Trial 1; Computation 2", "Trial 2; Computation 3"}));
    EXPECT_EQ(dialog.Calc().m_results.size(), 3u);
    d.pressEscape();
    EXPECT_EQ(timers.RunningCount(), 0);
  }));
  EXPECT_EQ(calc.m_results.size(), 2u);

  // The close box after the search finished drops the rows as well.
  EXPECT_FALSE(RunScripted(calc, [&](DialogDriver& d, CDlgOptimizeAlternate& dialog) {
    RunToEnd(dialog);
    d.closeBox();
  }));
  EXPECT_EQ(calc.m_results.size(), 2u);
}

TEST_F(TrialSearch, FinishedSearchClosesWithAllRows) {
  Choose(0, 0, 0);
  Choose(0, 1, 0);
  qv7test::StandInAnalysis analysis(PassFromRise(2.0));
  EXPECT_TRUE(RunScripted(calc, [&](DialogDriver& d, CDlgOptimizeAlternate& dialog) {
    RunToEnd(dialog);
    EXPECT_EQ(dialog.ButtonText(), "Close");
    d.click(IDOK);
  }));
  ASSERT_EQ(calc.m_results.size(), 2u);
  EXPECT_EQ(calc.m_results[1].m_material, 2);
}

TEST_F(TrialSearch, RowTakesTheTrialsResults) {
  Choose(0, 1, 0);  // circle, plastic, projecting
  calc.m_input.m_maxNumBarrels = 2;
  calc.m_input.m_selectedFlowIndex = 0;  // 50 cfs
  const double hw = 103.25;              // ft
  Run([&](const EQV7CulvertCalcs& c) {
    return StandInResult{c.m_rise >= 1.5 && c.m_siteData.m_numberOfBarrels == 2 ? hw : 106.0, 99.5};
  });
  ASSERT_EQ(results.size(), 1u);  // one barrel never passes; two pass at 1.5 ft
  const AlternativesResultsCalc& r = results[0];
  EXPECT_EQ(r.m_shape, 1);
  EXPECT_EQ(r.m_material, 2);
  EXPECT_EQ(r.m_inletConfig, 0);
  EXPECT_EQ(r.m_numBarrels, 2);
  EXPECT_EQ(r.m_rise, 1.5);
  EXPECT_EQ(r.m_span, 1.5);
  EXPECT_EQ(r.m_culvertFlow, 50.0);
  EXPECT_EQ(r.m_roadwayFlow, 0.0);
  EXPECT_EQ(r.m_hwElevation, hw);
  EXPECT_DOUBLE_EQ(r.m_inletControlDepth, hw - 100.0);
  EXPECT_NEAR(r.m_outletControlDepth, hw - 100.1, 1e-12);
  EXPECT_EQ(r.m_flowType, "1-S2n");
  EXPECT_DOUBLE_EQ(r.m_outletDepth, 0.75);
  EXPECT_EQ(r.m_outletVelocity, 5.0);
  EXPECT_DOUBLE_EQ(r.m_hwOverD, (hw - 100.0) / 1.5);
}

TEST_F(TrialSearch, SelectedDischargeBecomesTheSecondOfTwoRows) {
  Choose(0, 0, 0);
  const struct {
    int selected;
    double q;  // cfs
  } cases[] = {{0, 50.0}, {1, 100.0}, {-1, 100.0}, {2, 100.0}, {7, 100.0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.selected);
    calc.m_input.m_selectedFlowIndex = c.selected;
    qv7test::StandInAnalysis analysis(PassFromRise(0.0));
    CDlgOptimizeAlternate dialog(calc);
    dialog.BeginModal();
    const crossingFlow::ECrossingFlow& f = dialog.Calc().m_trialCrossing.m_output.m_crossingFlow;
    EXPECT_EQ(f.m_dischargeMethod, crossingFlow::kUserDefined);
    EXPECT_EQ(f.GetNumFlows(), 3);  // 0, Q and the overtopping row
    EXPECT_EQ(f.GetFlowFromIndex(0), 0.0);
    EXPECT_EQ(f.GetFlowFromIndex(1), c.q);
    // The caller's crossing and calculation keep their own list.
    EXPECT_EQ(calc.m_trialCrossing.m_output.m_crossingFlow.GetFlowFromIndex(1), 100.0);
    EXPECT_EQ(calc.m_trialCrossing.m_output.m_crossingFlow.GetFlowFromIndex(0), 50.0);
  }
}

TEST_F(TrialSearch, FailedAnalysisEndsTheAlternativeWithoutARow) {
  Choose(0, 0, 0);
  Choose(0, 1, 0);
  {
    // The start analysis passes every requirement; the trials' analyses fail.
    qv7test::StandInAnalysis analysis(PassFromRise(0.0), [](int call) { return call == 1; });
    CDlgOptimizeAlternate dialog(calc);
    dialog.BeginModal();
    RunToEnd(dialog);
    const Lines log = LogLines(dialog.LogText());
    EXPECT_EQ(Starting(log, "\tThe crossing analysis failed at this size.").size(), 2u);
    EXPECT_EQ(Starting(log, "QV7 failed to find").size(), 2u);
    EXPECT_TRUE(dialog.Calc().m_results.empty());
  }
  {
    qv7test::StandInAnalysis analysis(PassFromRise(0.0), [](int) { return false; });
    CDlgOptimizeAlternate dialog(calc);
    dialog.BeginModal();
    EXPECT_EQ(LogLines(dialog.LogText()),
              (Lines{"Running the optimizing routine",
                     "The crossing analysis failed; no alternative can be tried.", "",
                     "Alternative Design computations are complete.",
                     "Calculations took 0.00 second(s)"}));
    EXPECT_EQ(dialog.ButtonText(), "Close");
    EXPECT_EQ(timers.RunningCount(), 0);
    EXPECT_EQ(analysis.calls(), 1);
  }
}

TEST_F(TrialSearch, InputThatNeverEnlargesABarrelIsSkipped) {
  Choose(0, 0, 0);
  Choose(1, 0, 0);
  const struct {
    const char* what;
    double increment, ratio;
    size_t skipped;
  } cases[] = {{"no increment", 0.0, 2.0, 2},
               {"negative increment", -0.5, 2.0, 2},
               {"no ratio", 0.5, 0.0, 1}};
  // Tailwater 99.7 ft over an outlet invert of 99 ft: a barrel under 0.7 ft is raised.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    calc.m_input.m_riseIncrement = c.increment;
    calc.m_input.m_spanToRiseRatio = c.ratio;
    calc.m_input.m_outletNotSubmerged = true;  // the raising would never end
    const Lines log = Run(PassFromRise(99.0, 99.7));
    EXPECT_EQ(Starting(log, "Skipping culvert because it is too large at minimum size.").size(),
              c.skipped);
  }
}

TEST_F(TrialSearch, FreeOutletRaisesTheFirstSize) {
  Choose(0, 0, 0);
  Choose(2, 0, 0);
  calc.m_input.m_outletNotSubmerged = true;
  // Tailwater 101.2 ft over an outlet invert of 99 ft: a rise of at least 2.2 ft.
  const Lines log = Run(PassFromRise(0.0, 101.2));
  EXPECT_EQ(Starting(log, "\tCulvert Rise: "),
            (Lines{"2.5 ft", "3 ft"}));  // the circle; "Large" at 3 ft
  // "Small" and "Only" end below 2.2 ft: skipped with their description.
  const Lines skips = Starting(log, "Skipping culvert because it is too large at minimum size.");
  EXPECT_EQ(skips.size(), 2u);
  EXPECT_EQ(results.size(), 2u);
}

// Embankment-toe data: toes at stations 0 and 10 ft at the fixture's inverts, faces 2:1. Slope
// S = 0.1 and K = sqrt(1.01): the barrel's ends lie 10 - 2 K D / 1.2 - 2 K D / 0.8 = 10 - 4.187 D
// ft apart, so the embankment holds a rise D below 2.388 ft only; the roadway takes rises up to
// 8 ft (crest 110 ft, invert 100 ft, cover 2 ft).
void ByEmbankment(ECrossing& crossing) {
  SiteData& site = crossing.m_culverts.at(0).m_siteData;
  site.m_siteDataOption = 1;
  site.m_upstreamStation = 0.0;
  site.m_upstreamElevation = qv7test::kTrialInletInvert;
  site.m_upstreamEmbankmentSlope = 2.0;
  site.m_downstreamStation = 10.0;
  site.m_downstreamElevation = qv7test::kTrialOutletInvert;
  site.m_downstreamEmbankmentSlope = 2.0;
}

TEST_F(TrialSearch, SizesTheEmbankmentCannotHoldEndTheAlternativeAsTooLarge) {
  ByEmbankment(crossing);
  ByEmbankment(calc.m_trialCrossing);
  const SiteData& site = crossing.m_culverts[0].m_siteData;
  ASSERT_TRUE(EmbankmentHoldsBarrel(site, 2.38));  // the hand figure above
  ASSERT_FALSE(EmbankmentHoldsBarrel(site, 2.39));
  const std::string circle = "\tCircle; Concrete; Headwall; 1 barrel(s);";
  const std::string ellipse = "\tEllipse; Concrete; Headwall; 1 barrel(s); Orientation: ";
  const std::string small = ellipse + "Horizontal; Class: Small";
  const std::string large = ellipse + "Horizontal; Class: Large";
  const std::string only = ellipse + "Vertical; Class: Only";
  const struct Case {
    const char* what;
    bool ellipse;               // the ellipse's tables (else the circle, by 0.5 ft)
    double passFrom;            // ft, the rise from which the stand-in's headwater passes
    double tailwater;           // ft
    bool freeOutlet;            // the outlet kept free
    Lines rises;                // tried
    Lines skipped;              // alternatives skipped at their minimum size
    std::vector<double> found;  // rises of the rows
  } cases[] = {
      // Every held rise is tried, then the alternative fails instead of trying 2.5 to 8 ft.
      {"circle, never passing",
       false,
       99.0,
       99.5,
       false,
       {"0.5 ft", "1 ft", "1.5 ft", "2 ft"},
       {},
       {}},
      {"circle, passing held", false, 1.5, 99.5, false, {"0.5 ft", "1 ft", "1.5 ft"}, {}, {1.5}},
      // Without the rule a 3 ft barrel with crossed ends was its row.
      {"circle, passing too large",
       false,
       3.0,
       99.5,
       false,
       {"0.5 ft", "1 ft", "1.5 ft", "2 ft"},
       {},
       {}},
      // "Large" starts at 3 ft; "Small" (1 to 2 ft) and "Only" (1.5 and 2 ft) are held.
      {"ellipse", true, 0.0, 99.5, false, {"1 ft", "1.5 ft"}, {large}, {1.0, 1.5}},
      // A free outlet under 101.2 ft needs 2.2 ft: the circle is raised to 2.5 ft, "Large" stays
      // at 3 ft, both too large for the embankment; "Small" and "Only" end below 2.2 ft.
      {"circle, free outlet", false, 0.0, 101.2, true, {}, {circle}, {}},
      {"ellipse, free outlet", true, 0.0, 101.2, true, {}, {small, large, only}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (ShapeItem& s : calc.m_input.m_shapes) s.SetChecked(false);
    if (c.ellipse)
      Choose(2, 0, 0);
    else
      Choose(0, 0, 0);
    calc.m_input.m_outletNotSubmerged = c.freeOutlet;
    const Lines log = Run(PassFromRise(c.passFrom, c.tailwater));
    EXPECT_EQ(Starting(log, "\tCulvert Rise: "), c.rises);
    Lines skipped;
    for (size_t i = 0; i + 1 < log.size(); ++i)
      if (log[i] == "Skipping culvert because it is too large at minimum size.")
        skipped.push_back(log[i + 1]);
    EXPECT_EQ(skipped, c.skipped);
    std::vector<double> found;
    for (const AlternativesResultsCalc& row : results) {
      found.push_back(row.m_rise);
      // Every row passes the input check at its own size.
      ECrossing x = crossing;
      row.ApplyToCrossing(x);
      std::vector<std::string> titles, messages;
      EXPECT_FALSE(ValidateCrossingForRun(x, titles, messages))
          << (messages.empty() ? "" : messages.front());
      EXPECT_TRUE(EmbankmentHoldsBarrel(x.m_culverts[0].m_siteData, x.m_culverts[0].m_rise));
    }
    EXPECT_EQ(found, c.found);
  }
}

}  // namespace

}  // namespace trial_search_test_file
