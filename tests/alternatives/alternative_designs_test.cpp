// The alternative-designs driver on the generated "ShapeDB.dat" with the real engine and trials
// paced by hand timers: the remembered input across runs and crossings, every Cancel, and the
// whole road from the crossing input dialog's button to the saved project, whose headwater at
// the design discharge is checked against the row and the criterion.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "alternatives/remembered_input.h"
#include "alternatives_entries.h"
#include "crossing_fixtures.h"
#include "dialogs/alternatives/alternative_designs.h"
#include "dialogs/alternatives/alternatives_input_dialog.h"
#include "dialogs/alternatives/alternatives_results_dialog.h"
#include "dialogs/alternatives/optimize_alternate.h"
#include "dialogs/input/crossing_input_dialog.h"
#include "engine/crossing/analyze_crossing.h"
#include "foundation/shape_db/shape_db.h"
#include "foundation/text/text_helpers.h"
#include "manual_timers.h"
#include "project/project_file.h"
#include "project/project_store.h"
#include "scripted_messages.h"
#include "support/test_support.h"
#include "ui/dialog/control_codes.h"
#include "ui/dialog/dialog_driver.h"
#include "ui/dialog/dialog_entries.h"
#include "ui/scripted_dialogs.h"
#include "ui/grid/spreadsheet_driver.h"

namespace alternative_designs_test_file {

namespace {

using namespace Alternatives;
using In = CDlgAlternativesInputCalc;
using Res = CDlgAlternativesResultsCalc;

// The two identifiers only have to differ: a crossing built with the same one gets its remembered
// ticks back, while the other takes its ticks from its own culvert.
constexpr char kGuidA[] = "11111111-2222-4333-8444-555555555555";
constexpr char kGuidB[] = "99999999-8888-4777-8666-555555555555";
constexpr double kCrest = 110.0;  // ft, the fixture's roadway

// Each call builds a new fixture crossing by value, so a test can change its copy freely. The
// identifier is set explicitly because the remembered ticks depend on it.
ECrossing Crossing(const char* guid) {
  ECrossing x = qv7test::StandardPlotCrossing();
  x.SetCrossGuidText(guid);
  return x;
}

using qv7test::EntryOf;

// The checked items as "shape.material.inlet" texts, in tree order.
std::vector<std::string> CheckedInlets(CTreeCtrlAlternatives& tree) {
  // Walking the rows in order makes the result comparable with a plain list, for example {"0.0.2"}
  // for shape 0, material 0, inlet 2.
  std::vector<std::string> out;
  for (int i = 0; i < tree.RowCount(); ++i) {
    const culvertItemBase* item = tree.EntryItem(i);
    // Checked for every row, parents included, so each use of this helper also proves that the
    // tick shown and the item's own flag agree.
    EXPECT_EQ(tree.IsEntryChecked(i), item->m_checked);
    if (item->m_itemType != kInletConfigItem || !item->m_checked) continue;
    // The cast is valid only because the line above has let nothing but inlet items through.
    const auto* in = static_cast<const InletConfigItem*>(item);
    out.push_back(std::to_string(in->m_shapeIndex) + "." + std::to_string(in->m_materialIndex) +
                  "." + std::to_string(in->m_inletConfigIndex));
  }
  return out;
}

// The cast to a reference throws when another dialog is open, so a script that runs against the
// wrong dialog fails at once.
In& Input(DialogDriver& d) { return dynamic_cast<In&>(d.dialog()); }

// The scripts are queued in the order in which the dialogs open, and a nested dialog comes after
// the one that opens it. The shape database, the remembered input, the project store and the
// dialog entries outlive a single test, so they are reset around each one.
class AlternativeDesigns : public ::testing::Test {
 protected:
  // The remembered input is cleared here as well as in TearDown, so a test that expects the
  // defaults does not depend on what ran before it.
  void SetUp() override {
    ResetShapeDatabase();
    qv7test::EnsureShapeDatabase();
    ResetRememberedAlternativesInput();
  }
  void TearDown() override {
    ResetRememberedAlternativesInput();
    ResetProjectStore();
    ResetDialogEntries();
  }
  // The trial window's Cancel before its first trial.
  void ExpectTrialsCancelled() {
    // No timer is fired here, and the trials advance only when one is, so Escape arrives with no
    // trial done.
    dialogs.Expect(CDlgTrialLog::kTemplateId, [](DialogDriver& d) { d.pressEscape(); });
  }
  // The trials run to their end and "Close".
  void ExpectTrialsRun() {
    dialogs.Expect(CDlgTrialLog::kTemplateId, [this](DialogDriver& d) {
      auto& trials = dynamic_cast<CDlgOptimizeAlternate&>(d.dialog());
      // The limit of 5000 ends the test if the trials never finish. A failed ASSERT leaves only
      // this lambda, not the test body, so the click on "Close" is then skipped.
      for (int n = 0; n < 5000 && !trials.IsFinished(); ++n) ASSERT_TRUE(timers.FireNext());
      // Tells a finished search from a loop that merely reached its limit.
      ASSERT_TRUE(trials.IsFinished());
      d.click(IDOK);
    });
  }

  qv7test::ManualTimers timers;
  qv7test::ScriptedDialogs dialogs;
  qv7test::ScriptedMessages messages;  // the driver itself shows none
};

TEST_F(AlternativeDesigns, FirstRunShowsTheDefaultsAndTheCulvertsTicks) {
  ECrossing x = Crossing(kGuidA);
  // An inlet other than the first, so the tick "0.0.2" below must come from the culvert and not
  // from a default of 0.
  x.m_culverts[0].m_inletConfiguration = 2;
  const ECrossing before = x;
  dialogs.Expect(In::kTemplateId, [](DialogDriver& d) {
    In& dialog = Input(d);
    EXPECT_EQ(dialog.GetItemText(In::kRatioId), "2.00");
    EXPECT_EQ(dialog.GetItemText(In::kRiseIncrementId), "0.50");
    EXPECT_EQ(dialog.GetItemText(In::kBarrelsId), "1");
    EXPECT_EQ(dialog.GetItemText(In::kCoverId), "2.00");
    const CListControl* q = dialog.List(In::kDischargeId);
    // The default discharge is the last one listed: with three in the list the selection is index
    // 2.
    EXPECT_EQ(q->GetCurSel(), q->GetCount() - 1);
    EXPECT_EQ(dialog.List(In::kCriterionId)->GetCurSel(), 0);
    EXPECT_EQ(dialog.GetItemText(In::kCriterionValueId), "1.00");
    EXPECT_TRUE(dialog.IsButtonChecked(In::kUseMaxHWDId));
    EXPECT_EQ(dialog.GetItemText(In::kMaxHWDId), "3.0");
    EXPECT_FALSE(dialog.IsButtonChecked(In::kUseMinHWDId));
    EXPECT_EQ(dialog.GetItemText(In::kMinHWDId), "0.0");
    EXPECT_FALSE(dialog.IsButtonChecked(In::kOutletFreeId));
    EXPECT_EQ(CheckedInlets(dialog.Tree()), std::vector<std::string>{"0.0.2"});
    // The shape and the material above the ticked inlet must be ticked too, though CheckedInlets
    // lists inlets only.
    EXPECT_TRUE(dialog.Tree().IsEntryChecked(EntryOf(dialog.Tree(), 0)));
    EXPECT_TRUE(dialog.Tree().IsEntryChecked(EntryOf(dialog.Tree(), 0, 0)));
    d.pressEscape();
  });
  EXPECT_FALSE(RunAlternativeDesigns(x));
  EXPECT_EQ(x.m_culverts[0].m_inletConfiguration, 2);
  EXPECT_DOUBLE_EQ(x.m_culverts[0].m_rise, before.m_culverts[0].m_rise);
  EXPECT_TRUE(x.m_computed);  // analysed afresh, input untouched
}

TEST_F(AlternativeDesigns, CancelInTheInputRemembersNothing) {
  ECrossing x = Crossing(kGuidA);
  // The first pass meets the defaults and makes edits. The second repeats the same checks, so a
  // barrel count of 4 or an extra tick kept from the first pass would fail there.
  for (int run = 0; run < 2; ++run) {
    dialogs.Expect(In::kTemplateId, [](DialogDriver& d) {
      EXPECT_EQ(d.dialog().GetItemText(In::kBarrelsId), "1");
      EXPECT_EQ(CheckedInlets(Input(d).Tree()), std::vector<std::string>{"0.0.0"});
      d.setText(In::kBarrelsId, "4");
      Input(d).Tree().UserLeftClick(EntryOf(Input(d).Tree(), 1, 0, 0), ItemTreeHit::kStateIcon);
      d.click(IDCANCEL);
    });
    EXPECT_FALSE(RunAlternativeDesigns(x));
  }
}

TEST_F(AlternativeDesigns, InputOKThenTrialCancelRemembersTheInputAndChangesNothing) {
  ECrossing x = Crossing(kGuidA);
  const ECrossing before = x;
  dialogs.Expect(In::kTemplateId, [](DialogDriver& d) {
    CTreeCtrlAlternatives& tree = Input(d).Tree();
    // Clicking the inlet off leaves its material ticked, which the second run below checks.
    // Clicking another one on also ticks the parents above it.
    tree.UserLeftClick(EntryOf(tree, 0, 0, 0), ItemTreeHit::kStateIcon);  // off
    tree.UserLeftClick(EntryOf(tree, 1, 0, 0), ItemTreeHit::kStateIcon);  // on, with its parents
    d.setText(In::kBarrelsId, "2");
    d.setText(In::kCriterionValueId, "2.5");
    d.click(In::kUseMinHWDId);
    // Entered below the lowest value kept: -3 comes back as -0.99 when the dialog opens again.
    d.setText(In::kMinHWDId, "-3");
    d.click(IDOK);
  });
  ExpectTrialsCancelled();
  // False because the trials were cancelled, yet the input is already remembered by then: OK in
  // the input dialog is enough, and no alternative has to be applied.
  EXPECT_FALSE(RunAlternativeDesigns(x));
  EXPECT_EQ(x.m_culverts[0].m_shapeCode, before.m_culverts[0].m_shapeCode);
  EXPECT_DOUBLE_EQ(x.m_culverts[0].m_rise, before.m_culverts[0].m_rise);
  EXPECT_EQ(x.m_culverts[0].m_siteData.m_numberOfBarrels,
            before.m_culverts[0].m_siteData.m_numberOfBarrels);

  // The next run opens with those values and ticks, even after the culvert changed.
  x.m_culverts[0].m_inletConfiguration = 1;
  dialogs.Expect(In::kTemplateId, [](DialogDriver& d) {
    EXPECT_EQ(d.dialog().GetItemText(In::kBarrelsId), "2");
    EXPECT_EQ(d.dialog().GetItemText(In::kCriterionValueId), "2.50");
    EXPECT_TRUE(d.dialog().IsButtonChecked(In::kUseMinHWDId));
    EXPECT_EQ(d.dialog().GetItemText(In::kMinHWDId), "-0.99");
    // Had the ticks been taken from the culvert again, its changed inlet would give "0.0.1". For
    // the same crossing the remembered ticks win.
    EXPECT_EQ(CheckedInlets(Input(d).Tree()), std::vector<std::string>{"1.0.0"});
    EXPECT_TRUE(
        Input(d).Tree().IsEntryChecked(EntryOf(Input(d).Tree(), 0, 0)));  // the pass up only sets
    d.pressEscape();
  });
  EXPECT_FALSE(RunAlternativeDesigns(x));
}

TEST_F(AlternativeDesigns, AnotherCrossingGetsItsOwnTreeWithTheRememberedValues) {
  ECrossing a = Crossing(kGuidA);
  dialogs.Expect(In::kTemplateId, [](DialogDriver& d) {
    ASSERT_EQ(d.dialog().List(In::kDischargeId)->GetCount(), 3);
    // Index 2 is the third discharge, chosen so that the second crossing, with only two, cannot
    // offer it.
    d.choose(In::kDischargeId, 2);
    d.choose(In::kCriterionId, 1);
    d.setText(In::kCriterionValueId, "107.5");
    d.setText(In::kRatioId, "1.5");
    // A tick under another shape and material, which must not turn up in the second crossing's
    // tree.
    Input(d).Tree().UserLeftClick(EntryOf(Input(d).Tree(), 2, 1, 0), ItemTreeHit::kStateIcon);
    d.click(IDOK);
  });
  ExpectTrialsCancelled();
  EXPECT_FALSE(RunAlternativeDesigns(a));

  ECrossing b = Crossing(kGuidB);
  qv7test::SetUserFlows(b, {20.0, 40.0});  // two listed: the remembered third is beyond them
  // Inlet 1 differs both from the fixture's inlet 0 and from the tick made for the first crossing,
  // so "0.0.1" can only come from this culvert.
  b.m_culverts[0].m_inletConfiguration = 1;
  dialogs.Expect(In::kTemplateId, [](DialogDriver& d) {
    EXPECT_EQ(d.dialog().List(In::kDischargeId)->GetCount(), 2);
    // The remembered index 2 falls back to the last entry, index 1 of two. The criterion, its
    // value and the ratio carry over unchanged.
    EXPECT_EQ(d.dialog().List(In::kDischargeId)->GetCurSel(), 1);
    EXPECT_EQ(d.dialog().GetItemText(In::kCriterionLabelId), "Max HW elevation:");
    EXPECT_EQ(d.dialog().GetItemText(In::kCriterionValueId), "107.50");
    EXPECT_EQ(d.dialog().GetItemText(In::kRatioId), "1.50");
    EXPECT_EQ(CheckedInlets(Input(d).Tree()), std::vector<std::string>{"0.0.1"});
    d.pressEscape();
  });
  EXPECT_FALSE(RunAlternativeDesigns(b));
}

TEST_F(AlternativeDesigns, AnEnteredCoverServesOneRunOnly) {
  ECrossing x = Crossing(kGuidA);
  // Starts at 0 so that the check for 3.5 also fails if the trial script never runs.
  double coverInTrials = 0.0;
  dialogs.Expect(In::kTemplateId, [](DialogDriver& d) {
    d.setText(In::kCoverId, "3.5");
    d.click(IDOK);
  });
  dialogs.Expect(CDlgTrialLog::kTemplateId, [&](DialogDriver& d) {
    // Read from the input the trials work on, which shows that the entered cover reached them and
    // not just the dialog.
    coverInTrials = dynamic_cast<CDlgOptimizeAlternate&>(d.dialog()).Calc().m_input.m_minCover;
    d.pressEscape();
  });
  EXPECT_FALSE(RunAlternativeDesigns(x));
  EXPECT_DOUBLE_EQ(coverInTrials, 3.5);
  dialogs.Expect(In::kTemplateId, [](DialogDriver& d) {
    EXPECT_EQ(d.dialog().GetItemText(In::kCoverId), "2.00");
    d.pressEscape();
  });
  EXPECT_FALSE(RunAlternativeDesigns(x));
}

TEST_F(AlternativeDesigns, ResultsCloseOrOKWithoutATickAppliesNothing) {
  ECrossing x = Crossing(kGuidA);
  const double rise = x.m_culverts[0].m_rise;
  // The same crossing goes through both passes, so the second also starts from the input
  // remembered by the first.
  for (bool ok : {false, true}) {
    dialogs.Expect(In::kTemplateId, [](DialogDriver& d) { d.click(IDOK); });
    ExpectTrialsRun();
    dialogs.Expect(Res::kTemplateId, [ok](DialogDriver& d) {
      // Row 0 is the header, so two rows mean at least one alternative was there to take and was
      // left alone.
      EXPECT_GE(d.dialog().Grid(Res::kGridId)->GetRowCount(), 2);
      if (ok) {
        // The focus is dropped before Enter, which stands for OK in this pass.
        d.blur();
        d.pressEnter();
      } else {
        d.click(Res::kCloseId);
      }
    });
    EXPECT_FALSE(RunAlternativeDesigns(x));
    EXPECT_DOUBLE_EQ(x.m_culverts[0].m_rise, rise);
  }
}

// A search no size passes (a headwater limit below every inlet) says so instead of opening an
// empty results table, and changes nothing.
TEST_F(AlternativeDesigns, ASearchThatFindsNothingSaysSo) {
  ECrossing x = Crossing(kGuidA);
  const double rise = x.m_culverts[0].m_rise;
  dialogs.Expect(In::kTemplateId, [](DialogDriver& d) {
    d.choose(In::kCriterionId, 1);  // max headwater elevation
    d.setText(In::kCriterionValueId, "1.0");
    d.click(IDOK);
  });
  ExpectTrialsRun();
  // Queued before the run, because the message appears during it. No results dialog is scripted,
  // since none may open.
  messages.Expect("No culvert size met the requirements.");
  EXPECT_FALSE(RunAlternativeDesigns(x));
  // Without this check a run that ended silently would pass as well.
  EXPECT_TRUE(messages.AllConsumed());
  EXPECT_DOUBLE_EQ(x.m_culverts[0].m_rise, rise);
}

// The road a person takes: the project with the standard circular crossing, the crossing input
// dialog's "Alternative Designs", circular concrete with its straight inlets, the first row into
// the culvert, OK, save, read back and analyse.
TEST_F(AlternativeDesigns, FromTheCrossingInputButtonToTheSavedProject) {
  RegisterInputDialogEntries();
  ResetProjectStore();
  AddCrossing(Crossing(kGuidA), "");
  qv7test::ScopedTempDir dir;

  // Declared outside the scripts because they fill these by reference, and the checks after the
  // dialogs have closed still need them.
  AlternativesResultsCalc row;
  std::string gridBefore, gridAfter;
  // Queued first but finished last: the click on the alternatives button runs the input, trial and
  // results scripts below before it returns, so the chosen row is already filled when the working
  // copy is compared with it.
  dialogs.Expect(CDlgCulvertInput::kTemplateId, [&](DialogDriver& d) {
    gridBefore = DumpSheet(*d.dialog().Grid(CDlgCulvertInput::kCulvertGridId));
    d.click(CDlgCulvertInput::kAlternativesId);
    gridAfter = DumpSheet(*d.dialog().Grid(CDlgCulvertInput::kCulvertGridId));
    const EQV7CulvertCalcs& c =
        static_cast<CDlgCulvertInput&>(d.dialog()).WorkingCopy().m_culverts.at(0);
    EXPECT_EQ(c.m_inletConfiguration, row.m_inletConfig);
    EXPECT_DOUBLE_EQ(c.m_rise, row.m_rise);
    EXPECT_TRUE(g_crossings[0].m_culverts[0].m_rise != row.m_rise);  // the store waits for OK
    d.click(IDOK);
  });
  dialogs.Expect(In::kTemplateId, [](DialogDriver& d) {
    CTreeCtrlAlternatives& tree = Input(d).Tree();
    const int concrete = EntryOf(tree, 0, 0);
    // Two clicks are needed. The material is already ticked through the culvert's one inlet, so
    // the first click clears it and the second ticks it again with its five straight inlets.
    tree.UserLeftClick(concrete, ItemTreeHit::kStateIcon);  // off: it was the culvert's
    tree.UserLeftClick(concrete, ItemTreeHit::kStateIcon);  // on, with every straight inlet
    EXPECT_EQ(CheckedInlets(tree).size(), 5u);
    d.click(IDOK);
  });
  ExpectTrialsRun();
  dialogs.Expect(Res::kTemplateId, [&](DialogDriver& d) {
    auto& results = dynamic_cast<Res&>(d.dialog());
    ASSERT_GE(results.Grid(Res::kGridId)->GetRowCount(), 2);
    ASSERT_TRUE(d.grid(Res::kGridId).clickButton(1, 1));
    // Copied while the results dialog is still open, before the update click hands the alternative
    // to the culvert.
    row = results.GetChosenAlternative();
    d.click(Res::kUpdateId);
  });
  ASSERT_TRUE(ShowCrossingInputDialog(0, 0, false));
  EXPECT_NE(gridAfter, gridBefore);
  // The shape code is 1 although the tree's texts count the shapes from 0.
  ASSERT_EQ(row.m_shape, 1);

  // This reference points into the store, so it may be used only until the store is reset below.
  const EQV7CulvertCalcs& stored = g_crossings.at(0).m_culverts.at(0);
  EXPECT_EQ(stored.m_shapeCode, row.m_shape);
  EXPECT_EQ(stored.m_material, row.m_material);
  EXPECT_EQ(stored.m_inletConfiguration, row.m_inletConfig);
  EXPECT_EQ(stored.m_siteData.m_numberOfBarrels, row.m_numBarrels);
  EXPECT_DOUBLE_EQ(stored.m_rise, row.m_rise);

  const std::string path = dir.path() + "designed.qv7";
  ASSERT_TRUE(WriteProjectFile(path, g_crossings));
  // Emptied so that everything analysed from here on comes from the file and not from the crossing
  // still in memory.
  ResetProjectStore();
  ASSERT_TRUE(ReadProjectFile(path, true).Complete());
  ECrossing& read = g_crossings.at(0);
  // Cleared first so that the headwater checked below comes from a new analysis of what was read.
  read.m_computed = false;
  ASSERT_TRUE(AnalyzeCrossing(read, false));
  // The last listed discharge (the dialog's default) and its headwater in the crossing's own list.
  const crossingFlow::ECrossingFlow& flows = read.m_output.m_crossingFlow;
  // With n flows this takes index n - 2, because the list holds one more entry after the last
  // listed discharge.
  const double q = flows.GetFlowFromIndex(flows.GetNumFlows() - 2);
  int at = -1;
  // Takes the first match, since the same discharge may stand in the list more than once. The
  // tolerance of 1e-9 compares values, not positions, and index n - 2 itself always matches.
  for (int i = 0; i < flows.GetNumFlows(); ++i)
    if (std::abs(flows.GetFlowFromIndex(i) - q) < 1e-9 && at < 0) at = i;
  ASSERT_GE(at, 0);
  // Headwaters are stored in the order of the flows, so the index found above serves both lists.
  const double hw = read.m_output.m_headwaterElev.at(static_cast<size_t>(at));
  EXPECT_NEAR(hw, row.m_hwElevation, 0.01);
  // The criterion, judged here: 1 ft of freeboard under the 110 ft crest, HW/D at most 3.
  const double invert = read.m_output.m_inletInvertElev.at(0);
  // The input script left the criterion at its defaults, so the limit is 110 - 1 = 109 ft.
  EXPECT_LE(hw, kCrest - 1.0);
  // A 4 ft rise, for example, allows a headwater 12 ft above the inlet invert. The 1e-12 lets a
  // ratio of exactly 3 pass despite rounding.
  EXPECT_LE((hw - invert) / read.m_culverts[0].m_rise, 3.0 + 1e-12);
}

}  // namespace

}  // namespace alternative_designs_test_file
