// Gallery pictures of the alternative designs: the trials, the fixture crossing's search paced by
// the real timer, stopped with "Cancel" while it runs, when the log holds trial lines and the
// button reads "Close"; the input dialog after a click on an inlet's box (in U.S. and SI units);
// the results table with one of three rows ticked.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPushButton>
#include <QTest>

#include "alternatives_entries.h"
#include "crossing_fixtures.h"
#include "dialogs/alternatives/alternatives_input_dialog.h"
#include "dialogs/alternatives/alternatives_results_dialog.h"
#include "dialogs/alternatives/optimize_alternate.h"
#include "engine/crossing/analyze_crossing.h"
#include "foundation/settings/analysis_options.h"
#include "foundation/shape_db/shape_db.h"
#include "gui/views/control_views.h"
#include "gui/dialog_host.h"
#include "gui/views/sheet_view.h"
#include "qt/gallery.h"
#include "qt/hosted_dialogs.h"

namespace alternatives_gallery_test_file {

namespace {

using namespace Alternatives;

// RunAlternativeTrials() shows the trial dialog and does not return until it closes, so the
// handler given to Expect() beforehand drives the dialog from inside that call. An ASSERT that
// fails in the handler leaves the handler alone, not the test.
TEST(AlternativesGallery, TrialsStoppedMidSearch) {
  ResetShapeDatabase();
  qv7test::EnsureShapeDatabase();
  ECrossing crossing = qv7test::StandardPlotCrossing();
  ASSERT_TRUE(AnalyzeCrossing(crossing, false));
  AlternativesCalc calc(crossing);
  calc.m_input.BuildItemTree();
  // Every shape is unticked first, so the search is meant to cover the two materials ticked next.
  // at() throws if the fixture database has too few shapes or materials, which stops the test
  // instead of letting it search something else.
  for (ShapeItem& s : calc.m_input.m_shapes) s.SetChecked(false);
  calc.m_input.m_shapes.at(0).m_materials.at(0).SetChecked(true);  // circular concrete
  calc.m_input.m_shapes.at(2).m_materials.at(1).SetChecked(true);  // elliptical concrete
  // The two materials were ticked directly while their shapes stand unticked, so the shapes' ticks
  // are brought into line with them before the search starts.
  UpdateShapeChecks(calc.m_input.m_shapes);

  qv7test::HostedDialogs dialogs;
  dialogs.Expect(CDlgTrialLog::kTemplateId, [&](DialogHost& host) {
    auto& dialog = dynamic_cast<CDlgOptimizeAlternate&>(host.model());
    // Mid-search: the second alternative past its first trials.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return dialog.Calc().m_results.size() >= 1 && dialog.Computation() >= 9; },
        240000));  // seconds here; the sanitizer build's analyses are slow
    // One button serves both steps: the first click stops the search and changes its text, the
    // second closes the dialog. The pointer therefore stays in use to the end of the handler.
    auto* button = qobject_cast<QPushButton*>(host.widgetFor(CDlgTrialLog::kButtonId));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), "Cancel");
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(button->text(), "Close");
    EXPECT_FALSE(dialog.IsFinished());
    // The log must still hold its earlier trial lines after the stop, since the picture is meant
    // to show them.
    EXPECT_NE(dialog.LogText().find(" Trial 1; Computation 2"), std::string::npos);
    QApplication::processEvents();
    qv7test::SaveGalleryPicture(host, "alternatives_trials_dialog");
    QTest::mouseClick(button, Qt::LeftButton);
  });
  // A cancelled search still returns true and hands over what it had found. The handler waited for
  // one result before it clicked, so an empty list here would mean that the stop lost it.
  ASSERT_TRUE(RunAlternativeTrials(calc));
  EXPECT_GE(calc.m_results.size(), 1u);
}

using qv7test::EntryOf;

// A left click on the row's check box, found as the view finds it.
void ClickBox(ItemTreeView& view, int row) {
  // A failed ASSERT returns from this helper only; the calling handler goes on to its own checks.
  QTreeWidgetItem* item = view.itemForRow(row);
  ASSERT_NE(item, nullptr);
  // visualItemRect() is in viewport coordinates, so the row is scrolled into view first; otherwise
  // the click could fall outside the visible part.
  view.scrollToItem(item);
  const QRect r = view.visualItemRect(item);
  // Walks the row's middle line pixel by pixel from the left until the view itself reports this
  // row's box, so the test does not depend on indentation or style. The first hit is the box's
  // left edge and the click goes 4 pixels further in: an edge at x = 58 gives a click at 62. It
  // returns at once, because a second click would toggle the box back.
  for (int x = r.left(); x < r.right(); ++x) {
    int hitRow = -1;
    const QPoint p(x, r.center().y());
    if (view.hitAt(p, hitRow) == ItemTreeHit::kStateIcon && hitRow == row) {
      QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(x + 4, p.y()));
      return;
    }
  }
  FAIL() << "no box on row " << row;
}

// Gives each test a freshly analyzed standard crossing. If the analysis fails in SetUp(),
// GoogleTest skips the test body, so the dialogs are not opened on a crossing without results.
class AlternativesDialogsGallery : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetShapeDatabase();
    qv7test::EnsureShapeDatabase();
    crossing = qv7test::StandardPlotCrossing();
    ASSERT_TRUE(AnalyzeCrossing(crossing, false));
  }
  // The options are shared by the whole process, and the SI test changes the unit system; the
  // reset keeps that from reaching the next test.
  void TearDown() override { ResetAnalysisOptions(); }
  ECrossing crossing{false};
};

// Checks that a tick on an inlet climbs to its material and shape, in the model and in the view
// alike, and that unticking the inlet does not climb.
TEST_F(AlternativesDialogsGallery, InputAfterAClickOnAnInletUnderAnUncheckedMaterial) {
  AlternativesCalc calc(crossing);
  qv7test::HostedDialogs dialogs;
  dialogs.Expect(CDlgAlternativesInputCalc::kTemplateId, [](DialogHost& host) {
    auto& dialog = dynamic_cast<CDlgAlternativesInputCalc&>(host.model());
    auto* view = dynamic_cast<ItemTreeView*>(host.widgetFor(CDlgAlternativesInputCalc::kTreeId));
    ASSERT_NE(view, nullptr);
    CTreeCtrlAlternatives& tree = dialog.Tree();
    // The second shape's first material: opened by its branch arrows, then its first inlet's box.
    const int shape = EntryOf(tree, 1, -1, -1), material = EntryOf(tree, 1, 0, -1),
              inlet = EntryOf(tree, 1, 0, 0);
    ASSERT_GE(inlet, 0);
    // The material must start unticked, or the check after the click would pass without the tick
    // having climbed.
    ASSERT_FALSE(tree.EntryItem(material)->m_checked);
    view->expandItem(view->itemForRow(shape));
    view->expandItem(view->itemForRow(material));
    EXPECT_TRUE(tree.Row(material).expanded);
    ClickBox(*view, inlet);
    for (int entry : {shape, material, inlet}) {
      EXPECT_TRUE(tree.EntryItem(entry)->m_checked) << tree.Row(entry).text;
      EXPECT_EQ(view->itemForRow(entry)->checkState(0), Qt::Checked);
    }
    // The next shape is the counter-check: the tick must climb its own branch and not spread to a
    // neighbour.
    ASSERT_GE(EntryOf(tree, 2, -1, -1), 0);
    EXPECT_EQ(view->itemForRow(EntryOf(tree, 2, -1, -1))->checkState(0), Qt::Unchecked);
    QApplication::processEvents();
    qv7test::SaveGalleryPicture(host, "alternatives_input_dialog");

    // The label selects; the space bar then unticks the inlet alone, once.
    const QRect label = view->visualItemRect(view->itemForRow(inlet));
    // Clicks 4 pixels inside the label's right end, well away from the box on the left, so that
    // the row is selected without a toggle.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(label.right() - 4, label.center().y()));
    ASSERT_EQ(tree.SelectedRow(), inlet);
    EXPECT_TRUE(tree.EntryItem(inlet)->m_checked);  // a label click changes no box
    // Were the key handled twice, by the view and by the tree widget under it, the two toggles
    // would cancel out and the inlet would still be ticked.
    QTest::keyClick(view, Qt::Key_Space);
    EXPECT_FALSE(tree.EntryItem(inlet)->m_checked);
    EXPECT_TRUE(tree.EntryItem(material)->m_checked);
    for (int entry : {shape, material, inlet})
      EXPECT_EQ(view->itemForRow(entry)->checkState(0),
                tree.EntryItem(entry)->m_checked ? Qt::Checked : Qt::Unchecked);
    QTest::mouseClick(host.widgetFor(IDCANCEL), Qt::LeftButton);
  });
  CDlgAlternativesInputCalc dialog(calc.m_input);
  EXPECT_EQ(RunModal(dialog), IDCANCEL);
}

TEST_F(AlternativesDialogsGallery, InputInSIWithTheMaximumHWDUnticked) {
  // Set before the calculation and the dialog are built, so that both start out in SI units.
  SetUnitSystemFlag(1);
  AlternativesCalc calc(crossing);
  qv7test::HostedDialogs dialogs;
  dialogs.Expect(CDlgAlternativesInputCalc::kTemplateId, [](DialogHost& host) {
    auto* box = qobject_cast<QCheckBox*>(host.widgetFor(CDlgAlternativesInputCalc::kUseMaxHWDId));
    ASSERT_NE(box, nullptr);
    QTest::mouseClick(box, Qt::LeftButton);
    EXPECT_FALSE(host.widgetFor(CDlgAlternativesInputCalc::kMaxHWDId)->isEnabled());
    EXPECT_EQ(host.model().GetItemText(CDlgAlternativesInputCalc::kRiseUnitId), "m");
    QApplication::processEvents();
    qv7test::SaveGalleryPicture(host, "alternatives_input_dialog-si");
    QTest::mouseClick(host.widgetFor(IDCANCEL), Qt::LeftButton);
  });
  CDlgAlternativesInputCalc dialog(calc.m_input);
  EXPECT_EQ(RunModal(dialog), IDCANCEL);
}

TEST_F(AlternativesDialogsGallery, ResultsWithOneOfThreeRowsTicked) {
  AlternativesCalc calc(crossing);
  // Three made-up results stand in for a search. Rise and span grow as 3.0, 3.5 and 4.0 while the
  // headwater falls as 104, 103 and 102; above the 100.0 base that gives ratios of about 1.33,
  // 0.86 and 0.5. The last row has a negative outlet control depth, so the table shows a minus
  // sign too.
  for (int inlet = 0; inlet < 3; ++inlet) {
    AlternativesResultsCalc r;
    r.m_shape = 1;
    r.m_material = 1;
    r.m_inletConfig = inlet;
    r.m_numBarrels = 1;
    r.m_rise = r.m_span = 3.0 + 0.5 * inlet;
    r.m_culvertFlow = 50.0;
    r.m_hwElevation = 104.0 - inlet;
    r.m_inletControlDepth = 4.0 - inlet;
    r.m_outletControlDepth = inlet == 2 ? -0.2 : 3.0 - inlet;
    r.m_flowType = "1-S2n";
    r.m_outletDepth = 1.6;
    r.m_outletVelocity = 8.2;
    r.m_hwOverD = (r.m_hwElevation - 100.0) / r.m_rise;
    calc.m_results.push_back(r);
  }
  qv7test::HostedDialogs dialogs;
  dialogs.Expect(CDlgAlternativesResultsCalc::kTemplateId, [](DialogHost& host) {
    auto& dialog = dynamic_cast<CDlgAlternativesResultsCalc&>(host.model());
    SheetView* view = host.sheetFor(CDlgAlternativesResultsCalc::kGridId);
    ASSERT_NE(view, nullptr);
    // Sheet rows run one ahead of the results: the click on sheet row 2 ticks result 1, the one
    // with the 3.5 rise.
    const QRect box = view->cellRect(2, 1);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, box.center());
    QApplication::processEvents();
    EXPECT_TRUE(dialog.IsRowTicked(1));
    EXPECT_TRUE(host.widgetFor(CDlgAlternativesResultsCalc::kUpdateId)->isEnabled());
    EXPECT_TRUE(host.widgetFor(CDlgAlternativesResultsCalc::kExportId)->isEnabled());
    QApplication::processEvents();
    qv7test::SaveGalleryPicture(host, "alternatives_results_dialog");
    QTest::mouseClick(host.widgetFor(CDlgAlternativesResultsCalc::kCloseId), Qt::LeftButton);
  });
  CDlgAlternativesResultsCalc dialog(calc);
  // The "Close" button ends the dialog with IDCANCEL, the same code that the input dialog's cancel
  // button gives.
  EXPECT_EQ(RunModal(dialog), IDCANCEL);
}

}  // namespace

}  // namespace alternatives_gallery_test_file
