// Gallery picture of the alternative-design trials: the fixture crossing's search paced by the
// real timer, stopped with "Cancel" while it runs, when the log holds trial lines and the button
// reads "Close".
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>

#include "crossing_fixtures.h"
#include "dialogs/alternatives/optimize_alternate.h"
#include "engine/analyze_crossing.h"
#include "foundation/shape_db.h"
#include "gui/dialog_host.h"
#include "qt/gallery.h"
#include "qt/hosted_dialogs.h"

namespace {

using namespace Alternatives;

TEST(AlternativesGallery, TrialsStoppedMidSearch) {
  ResetShapeDatabase();
  qv7test::EnsureShapeDatabase();
  ECrossing crossing = qv7test::StandardPlotCrossing();
  ASSERT_TRUE(AnalyzeCrossing(crossing, false));
  AlternativesCalc calc(crossing);
  calc.m_input.BuildItemTree();
  for (ShapeItem& s : calc.m_input.m_shapes) s.SetChecked(false);
  calc.m_input.m_shapes.at(0).m_materials.at(0).SetChecked(true);  // circular concrete
  calc.m_input.m_shapes.at(2).m_materials.at(1).SetChecked(true);  // elliptical concrete
  UpdateShapeChecks(calc.m_input.m_shapes);

  qv7test::HostedDialogs dialogs;
  dialogs.Expect(CDlgTrialLog::kTemplateId, [&](DialogHost& host) {
    auto& dialog = dynamic_cast<CDlgOptimizeAlternate&>(host.model());
    // Mid-search: the second alternative past its first trials.
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.Calc().m_results.size() >= 1 && dialog.Computation() >= 9; },
                                240000));  // seconds here; the sanitizer build's analyses are slow
    auto* button = qobject_cast<QPushButton*>(host.widgetFor(CDlgTrialLog::kButtonId));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), "Cancel");
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(button->text(), "Close");
    EXPECT_FALSE(dialog.IsFinished());
    EXPECT_NE(dialog.LogText().find(" Trial 1; Computation 2"), std::string::npos);
    QApplication::processEvents();
    qv7test::SaveGalleryPicture(host, "alternatives_trials_dialog");
    QTest::mouseClick(button, Qt::LeftButton);
  });
  ASSERT_TRUE(RunAlternativeTrials(calc));
  EXPECT_GE(calc.m_results.size(), 1u);
}

}  // namespace
