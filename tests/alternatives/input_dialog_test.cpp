// The alternatives input dialog, driven as a user would on the fixture database: the discharge
// list, units, the criterion switch, the HW/D boxes, the check-box tree's clicks and space bar
// (the boxes always agree with the items), and OK's refusals and conversions.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "crossing_fixtures.h"
#include "dialogs/alternatives/alternatives_input_dialog.h"
#include "foundation/settings/analysis_options.h"
#include "scripted_messages.h"
#include "trial_fixtures.h"
#include "ui/dialog/control_codes.h"
#include "ui/dialog/dialog_driver.h"
#include "ui/scripted_dialogs.h"

namespace input_dialog_test_file {

namespace {

using namespace Alternatives;
using D = CDlgAlternativesInputCalc;

// Lengths are stored in feet, so a length typed in metres is expected back multiplied by this
// factor.
constexpr double kFtPerM = 1.0 / 0.3048;

class InputDialog : public ::testing::Test {
 protected:
  // The input keeps the address of the fixture's crossing, so a test may still change the
  // crossing's discharges before Run and the dialog will show them.
  InputDialog() : crossing(qv7test::TrialCrossing()), input(&crossing) {}
  // The SI tests change the unit setting outside the fixture. Resetting it after every test keeps
  // the next one in feet.
  ~InputDialog() override { ResetAnalysisOptions(); }

  // Runs the dialog on `input` with the script; answers its result and keeps its input.
  int Run(const std::function<void(DialogDriver&, D&)>& script) {
    // The script must be registered before RunModal, which returns only once the dialog has ended,
    // so everything a test does to the open dialog happens inside the script.
    qv7test::ScriptedDialogs dialogs;
    dialogs.Expect(D::kTemplateId,
                   [&](DialogDriver& d) { script(d, dynamic_cast<D&>(d.dialog())); });
    D dialog(input);
    const int result = RunModal(dialog);
    // The dialog's input is copied after a cancel as well as after OK. A test that cares which of
    // the two happened has to look at the returned result.
    after = dialog.Input();
    return result;
  }

  // Members are built in the order they are declared and destroyed in reverse, so the database is
  // ready before the crossing and the input, and the crossing before the input that points to it.
  qv7test::TrialShapeDatabase db;
  ECrossing crossing;
  AlternativesInputCalc input;
  AlternativesInputCalc after;
};

// The entry whose texts from the top level down are the path; -1 when none.
int Entry(const CTreeCtrlAlternatives& tree, const std::vector<std::string>& path) {
  // Each step looks only at rows whose parent is the entry found before, with -1 standing for the
  // top level. "Concrete" under "Box" is therefore not mistaken for "Concrete" under "Circle".
  int parent = -1;
  for (const std::string& text : path) {
    int found = -1;
    for (int i = 0; i < tree.RowCount(); ++i)
      if (tree.Row(i).parent == parent && tree.Row(i).text == text) found = i;
    // A path that breaks off part way answers -1, not the last entry that did match.
    if (found < 0) return -1;
    parent = found;
  }
  return parent;
}

bool Checked(CTreeCtrlAlternatives& tree, const std::vector<std::string>& path) {
  const int entry = Entry(tree, path);
  // A missing entry is recorded as a failure here, because the false returned for it would
  // otherwise satisfy an EXPECT_FALSE on a misspelt path.
  EXPECT_GE(entry, 0) << path.back();
  return entry >= 0 && tree.EntryItem(entry)->m_checked;
}

// Every box shows its item's flag.
void ExpectBoxesShowFlags(CTreeCtrlAlternatives& tree) {
  // The box drawn by the control and the flag in the item are two separate states, so every row is
  // compared after a click or key.
  for (int i = 0; i < tree.RowCount(); ++i)
    EXPECT_EQ(tree.IsEntryChecked(i), tree.EntryItem(i)->m_checked) << tree.Row(i).text;
}

TEST_F(InputDialog, ListsAllButTheLastDischargeAndSelectsTheLastListed) {
  qv7test::SetUserFlows(crossing, {10.0, 20.0, 30.0, 40.0});
  // Four user discharges give five in the crossing, so the list of four below shows that the last
  // one was left out.
  ASSERT_EQ(crossing.m_output.m_crossingFlow.GetNumFlows(), 5);
  Run([](DialogDriver& d, D& dialog) {
    const std::vector<std::string> listed = {"10.000", "20.000", "30.000", "40.000"};
    EXPECT_EQ(dialog.List(D::kDischargeId)->Items(), listed);
    // The input still has its default index of -1, for which the dialog selects the last listed
    // entry, here 3.
    EXPECT_EQ(dialog.List(D::kDischargeId)->GetCurSel(), 3);
    EXPECT_EQ(dialog.List(D::kCriterionId)->Items(),
              (std::vector<std::string>{"Lower than given freeboard of the roadway",
                                        "Lower than given HW elevation"}));
    EXPECT_EQ(dialog.GetTitle(), "Alternative Designs");
    // The defaults, in ft.
    EXPECT_EQ(dialog.GetItemText(D::kRatioId), "2.00");
    EXPECT_EQ(dialog.GetItemText(D::kRiseIncrementId), "0.50");
    EXPECT_EQ(dialog.GetItemText(D::kCoverId), "2.00");
    EXPECT_EQ(dialog.GetItemText(D::kBarrelsId), "1");
    EXPECT_EQ(dialog.GetItemText(D::kCriterionLabelId), "Freeboard:");
    EXPECT_EQ(dialog.GetItemText(D::kCriterionValueId), "1.00");
    for (int id : {D::kRiseUnitId, D::kCriterionUnitId, D::kCoverUnitId})
      EXPECT_EQ(dialog.GetItemText(id), "ft");
    EXPECT_TRUE(dialog.IsButtonChecked(D::kUseMaxHWDId));
    EXPECT_FALSE(dialog.IsButtonChecked(D::kUseMinHWDId));
    EXPECT_FALSE(dialog.GetControl(D::kMinHWDId)->IsEnabled());
    d.pressEscape();
  });
  // A remembered index beyond this crossing's list becomes its last listed discharge.
  input.m_selectedFlowIndex = 7;
  Run([](DialogDriver& d, D& dialog) {
    EXPECT_EQ(dialog.List(D::kDischargeId)->GetCurSel(), 3);
    d.pressEnter();
  });
  // The corrected index is what OK stores; the remembered 7 does not survive.
  EXPECT_EQ(after.m_selectedFlowIndex, 3);
}

TEST_F(InputDialog, ShowsAndReadsLengthsAndFlowsInSI) {
  // The unit system is set before the dialog is created, so its labels, lists and edits are all
  // filled in SI.
  SetUnitSystemFlag(1);
  // One cubic metre is about 35.3147 cubic feet, so these discharges are listed as 1.000 and
  // 2.000.
  qv7test::SetUserFlows(crossing, {35.3147, 70.6294});
  input.m_freeboard = 2.0;
  const int result = Run([](DialogDriver& d, D& dialog) {
    EXPECT_EQ(dialog.List(D::kDischargeId)->Items(), (std::vector<std::string>{"1.000", "2.000"}));
    EXPECT_EQ(dialog.GetItemText(D::kRiseIncrementId), "0.15");  // 0.5 ft = 0.1524 m
    EXPECT_EQ(dialog.GetItemText(D::kCoverId), "0.61");          // 2 ft = 0.6096 m
    EXPECT_EQ(dialog.GetItemText(D::kCriterionValueId), "0.61");
    for (int id : {D::kRiseUnitId, D::kCriterionUnitId, D::kCoverUnitId})
      EXPECT_EQ(dialog.GetItemText(id), "m");
    d.setText(D::kRatioId, "1.5");
    d.setText(D::kRiseIncrementId, "0.3048");
    d.setText(D::kBarrelsId, "3");
    d.setText(D::kCoverId, "1");
    // The typed 0.6 m comes back as about 1.9685 ft. It differs from the 0.61 shown, so the edit
    // counts as changed and is converted.
    d.setText(D::kCriterionValueId, "0.6");
    d.click(IDOK);
  });
  ASSERT_EQ(result, IDOK);
  EXPECT_DOUBLE_EQ(after.m_spanToRiseRatio, 1.5);  // a ratio has no unit
  EXPECT_EQ(after.m_maxNumBarrels, 3);
  EXPECT_NEAR(after.m_riseIncrement, 1.0, 1e-9);
  EXPECT_NEAR(after.m_minCover, kFtPerM, 1e-9);
  EXPECT_NEAR(after.m_freeboard, 0.6 * kFtPerM, 1e-9);
}

TEST_F(InputDialog, UntouchedSIValuesComeBackAsTheyWereInFeet) {
  // Converting the rounded texts back would give 0.15 m = 0.4921 ft, 0.61 m = 2.0013 ft and 0.30 m
  // = 0.9843 ft. The tolerance of 1e-9 rejects all three, so an untouched edit has to keep its
  // stored value; otherwise each OK would shift the numbers a little.
  SetUnitSystemFlag(1);
  input.m_riseIncrement = 0.5;  // shown rounded as 0.15 m
  input.m_minCover = 2.0;       // 0.61 m
  input.m_freeboard = 1.0;      // 0.30 m
  ASSERT_EQ(Run([](DialogDriver& d, D&) { d.click(IDOK); }), IDOK);
  EXPECT_NEAR(after.m_riseIncrement, 0.5, 1e-9);
  EXPECT_NEAR(after.m_minCover, 2.0, 1e-9);
  EXPECT_NEAR(after.m_freeboard, 1.0, 1e-9);
}

TEST_F(InputDialog, CriterionSwitchShowsTheStoredValueNotTheTypedOne) {
  input.m_maxHWElevation = 104.25;
  Run([](DialogDriver& d, D& dialog) {
    // The typed 3 is dropped by the switch, as one edit serves both criteria and is refilled from
    // the stored value. Coming back to the freeboard therefore shows 1.00.
    d.setText(D::kCriterionValueId, "3");
    d.choose(D::kCriterionId, 1);
    EXPECT_EQ(dialog.GetItemText(D::kCriterionLabelId), "Max HW elevation:");
    EXPECT_EQ(dialog.GetItemText(D::kCriterionValueId), "104.25");
    d.setText(D::kCriterionValueId, "105");
    d.choose(D::kCriterionId, 0);
    EXPECT_EQ(dialog.GetItemText(D::kCriterionLabelId), "Freeboard:");
    EXPECT_EQ(dialog.GetItemText(D::kCriterionValueId), "1.00");
    d.choose(D::kCriterionId, 1);
    // Only a value typed after the last switch reaches OK. It goes to the criterion on show, so
    // the freeboard keeps its 1.0.
    d.setText(D::kCriterionValueId, "106.5");
    d.click(IDOK);
  });
  EXPECT_EQ(after.m_designCriterion, kBelowGivenHeadwater);
  EXPECT_DOUBLE_EQ(after.m_maxHWElevation, 106.5);
  EXPECT_DOUBLE_EQ(after.m_freeboard, 1.0);
}

TEST_F(InputDialog, HWDBoxesEnableTheirEditsAndLowValuesBecomeMinusPointNineNine) {
  Run([](DialogDriver& d, D& dialog) {
    // The low value is typed while its box is still ticked. Unticking the box both disables the
    // edit and replaces the text with -0.99.
    d.setText(D::kMaxHWDId, "-5");
    d.click(D::kUseMaxHWDId);
    EXPECT_FALSE(dialog.GetControl(D::kMaxHWDId)->IsEnabled());
    EXPECT_EQ(dialog.GetItemText(D::kMaxHWDId), "-0.99");
    // The box has to be ticked before its edit is filled, since the edit starts out disabled.
    d.click(D::kUseMinHWDId);
    EXPECT_TRUE(dialog.GetControl(D::kMinHWDId)->IsEnabled());
    d.setText(D::kMinHWDId, "0.5");
    d.click(D::kOutletFreeId);
    d.click(IDOK);
  });
  EXPECT_FALSE(after.m_useMaxHWD);
  EXPECT_DOUBLE_EQ(after.m_maxHWD, -0.99);
  EXPECT_TRUE(after.m_useMinHWD);
  EXPECT_DOUBLE_EQ(after.m_minHWD, 0.5);
  EXPECT_TRUE(after.m_outletNotSubmerged);

  // A value of exactly -1 typed with its box ticked is kept as -0.99 as well.
  input = after;
  // The dialog reopens on the result of the first run, so the minimum is already ticked and its
  // edit can be typed into. The value -1 is the boundary case and is replaced too.
  Run([](DialogDriver& d, D&) {
    d.setText(D::kMinHWDId, "-1");
    d.pressEnter();
  });
  EXPECT_DOUBLE_EQ(after.m_minHWD, -0.99);
}

TEST_F(InputDialog, TreeShowsTheChoicesWithTheFifthShapeNotAvailable) {
  Run([](DialogDriver& d, D& dialog) {
    CTreeCtrlAlternatives& tree = dialog.Tree();
    ASSERT_EQ(tree.RowCount(), 5 + 10 + 12);  // shapes, materials, inlets of the fixture
    // The culvert's own choice is ticked and open; the rest not.
    EXPECT_TRUE(tree.IsEntryChecked(Entry(tree, {"Circle", "Concrete", "Headwall"})));
    EXPECT_TRUE(tree.Row(Entry(tree, {"Circle"})).expanded);
    EXPECT_TRUE(tree.Row(Entry(tree, {"Circle", "Concrete"})).expanded);
    EXPECT_FALSE(tree.IsEntryChecked(Entry(tree, {"Circle", "Concrete", "Projecting"})));
    EXPECT_FALSE(tree.Row(Entry(tree, {"Box"})).expanded);
    ExpectBoxesShowFlags(tree);

    // The suffix is part of the text at every level below the shape, so the path has to carry it
    // three times.
    const int shape = Entry(tree, {"Outline - * Not Available *"});
    const int material = Entry(tree, {"Outline - * Not Available *", "Any - * Not Available *"});
    const int inlet = Entry(tree, {"Outline - * Not Available *", "Any - * Not Available *",
                                   "Projecting - * Not Available *"});
    ASSERT_GE(inlet, 0);
    // The selection is noted before any click, to show afterwards that neither clicks nor the
    // space bar on an unavailable entry moved it.
    const int selected = tree.SelectedRow();
    // Each entry is tried by its box, by its label and by the space bar, because these are
    // separate ways to a toggle and each must respect the disabled item.
    for (int entry : {shape, material, inlet}) {
      tree.UserLeftClick(entry, ItemTreeHit::kStateIcon);
      tree.UserLeftClick(entry, ItemTreeHit::kLabel);
      tree.UserKeyDown(kKeyCodeSpace);
      EXPECT_FALSE(tree.EntryItem(entry)->m_checked);
      EXPECT_FALSE(tree.IsEntryChecked(entry));
      EXPECT_EQ(tree.SelectedRow(), selected);  // not even selected
    }
    d.pressEscape();
  });
}

TEST_F(InputDialog, BoxClickTogglesOnceAndTicksTheParents) {
  Run([](DialogDriver& d, D& dialog) {
    CTreeCtrlAlternatives& tree = dialog.Tree();
    const int mitered = Entry(tree, {"Box", "Aluminum", "Mitered"});
    // One click must toggle exactly once: if both the control and the dialog flipped the box, it
    // would end up unticked again.
    tree.UserLeftClick(mitered, ItemTreeHit::kStateIcon);
    EXPECT_TRUE(Checked(tree, {"Box", "Aluminum", "Mitered"}));
    EXPECT_TRUE(Checked(tree, {"Box", "Aluminum"}));
    EXPECT_TRUE(Checked(tree, {"Box"}));
    EXPECT_FALSE(Checked(tree, {"Box", "Aluminum", "Headwall"}));
    EXPECT_FALSE(Checked(tree, {"Box", "Concrete"}));
    ExpectBoxesShowFlags(tree);

    // A second click on the same box unticks the inlet alone (the pass up only sets).
    tree.UserLeftClick(mitered, ItemTreeHit::kStateIcon);
    EXPECT_FALSE(Checked(tree, {"Box", "Aluminum", "Mitered"}));
    EXPECT_TRUE(Checked(tree, {"Box", "Aluminum"}));
    ExpectBoxesShowFlags(tree);

    // A click on a material's box passes the value down.
    tree.UserLeftClick(Entry(tree, {"Circle", "Plastic"}), ItemTreeHit::kStateIcon);
    EXPECT_TRUE(Checked(tree, {"Circle", "Plastic", "Projecting"}));
    ExpectBoxesShowFlags(tree);
    d.click(IDOK);
  });
  // The dialog's OK hands over the flags the boxes showed.
  const ShapeItem& box = after.m_shapes.at(1);
  EXPECT_TRUE(box.m_checked);
  EXPECT_TRUE(box.m_materials.at(2).m_checked);
  // The second click's result is kept in the input: the inlet is off while its material and shape
  // stay on.
  EXPECT_FALSE(box.m_materials.at(2).m_inletConfigs.at(1).m_checked);
  EXPECT_TRUE(after.m_shapes.at(0).m_materials.at(1).m_inletConfigs.at(0).m_checked);
}

TEST_F(InputDialog, SpaceBarTogglesTheSelectedEntryAlone) {
  Run([](DialogDriver& d, D& dialog) {
    CTreeCtrlAlternatives& tree = dialog.Tree();
    const int mitered = Entry(tree, {"Box", "Aluminum", "Mitered"});
    // A click on the label only selects. Had it ticked the box as well, the space bar that follows
    // would have cleared it.
    tree.UserLeftClick(mitered, ItemTreeHit::kLabel);
    ASSERT_EQ(tree.SelectedRow(), mitered);
    tree.UserKeyDown(kKeyCodeSpace);
    EXPECT_TRUE(Checked(tree, {"Box", "Aluminum", "Mitered"}));
    // Unlike a click on the box, the space bar makes no pass up to the parents, so a checked inlet
    // can stand under an unchecked material and shape.
    EXPECT_FALSE(Checked(tree, {"Box", "Aluminum"}));
    EXPECT_FALSE(Checked(tree, {"Box"}));
    ExpectBoxesShowFlags(tree);

    // On the checked shape: the shape and its whole subtree.
    tree.UserLeftClick(Entry(tree, {"Circle"}), ItemTreeHit::kLabel);
    // The shape's new value is passed down, not flipped item by item: "Plastic" and its inlet were
    // already unticked and must stay so, while "Concrete" and "Headwall" lose their ticks.
    tree.UserKeyDown(kKeyCodeSpace);
    for (const auto& path :
         std::vector<std::vector<std::string>>{{"Circle"},
                                               {"Circle", "Concrete"},
                                               {"Circle", "Concrete", "Headwall"},
                                               {"Circle", "Plastic", "Projecting"}})
      EXPECT_FALSE(Checked(tree, path)) << path.back();
    ExpectBoxesShowFlags(tree);
    // Other keys change nothing.
    tree.UserKeyDown('A');
    EXPECT_FALSE(Checked(tree, {"Circle"}));
    d.pressEscape();
  });
}

TEST_F(InputDialog, RefusesValuesThatCannotStartASearch) {
  struct Case {
    int id;
    const char* text;
    const char* message;
  };
  // The barrel cases lie just outside both ends of the range from 1 to 20. A rise increment of 0
  // is refused like a negative one, while for the cover only a negative value is.
  const Case cases[] = {
      {D::kRiseIncrementId, "0", "The rise increment must be greater than 0."},
      {D::kRiseIncrementId, "-0.5", "The rise increment must be greater than 0."},
      {D::kRatioId, "0", "The span to rise ratio must be greater than 0."},
      {D::kBarrelsId, "0", "The number of barrels must be between 1 and 20."},
      {D::kBarrelsId, "21", "The number of barrels must be between 1 and 20."},
      {D::kCoverId, "-0.1", "The minimum cover cannot be negative."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message + std::string(" ") + c.text);
    qv7test::ScriptedMessages messages;
    // The message has to be announced before the click on OK that brings it up.
    messages.Expect(c.message);
    const int result = Run([&](DialogDriver& d, D& dialog) {
      d.setText(D::kBarrelsId, "20");  // the largest allowed, so only the case's value is wrong
      d.setText(D::kCriterionValueId, "4");
      // The case's text goes in last, so in the barrel rows it replaces the valid 20 typed above.
      d.setText(c.id, c.text);
      d.click(IDOK);
      // A refused OK leaves the dialog open and puts the focus on the edit to be corrected.
      EXPECT_FALSE(dialog.IsEnded());
      EXPECT_EQ(dialog.GetFocusId(), c.id);
      // Nothing was stored.
      EXPECT_EQ(dialog.Input().m_maxNumBarrels, 1);
      EXPECT_DOUBLE_EQ(dialog.Input().m_freeboard, 1.0);
      EXPECT_DOUBLE_EQ(dialog.Input().m_riseIncrement, 0.5);
      EXPECT_DOUBLE_EQ(dialog.Input().m_minCover, 2.0);
      EXPECT_DOUBLE_EQ(dialog.Input().m_spanToRiseRatio, 2.0);
      // The dialog is still open after the refusal, so the script has to end it itself, and the
      // run answers IDCANCEL.
      d.pressEscape();
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_TRUE(messages.AllConsumed());
    // Exactly one message is allowed, so a single wrong value must not set off a second refusal.
    ASSERT_EQ(messages.calls().size(), 1u);
    EXPECT_EQ(messages.calls()[0].severity, 2);
  }
}

}  // namespace

}  // namespace input_dialog_test_file
