// The trial window under real Qt: the alternative-design search paced by the real QTimer to its
// end, the log showing its newest line, and the resize that grows the log and moves the button.
#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include "crossing_fixtures.h"
#include "dialogs/alternatives/optimize_alternate.h"
#include "engine/crossing/analyze_crossing.h"
#include "foundation/shape_db/shape_db.h"
#include "gui/dialog_host.h"
#include "qt/hosted_dialogs.h"

namespace trial_log_window_test_file {

namespace {

using namespace Alternatives;

// Circular and elliptical concrete, each with its first straight inlet (square edge in a
// headwall), one barrel, the default requirements, on the one-pipe fixture crossing. The model
// suite runs every inlet; two alternatives keep this run short in the sanitizer build too.
AlternativesCalc FixtureCalc(ECrossing& crossing) {
  ResetShapeDatabase();
  qv7test::EnsureShapeDatabase();
  EXPECT_TRUE(AnalyzeCrossing(crossing, false));
  AlternativesCalc calc(crossing);
  calc.m_input.BuildItemTree();
  for (ShapeItem& s : calc.m_input.m_shapes) s.SetChecked(false);
  calc.m_input.m_shapes.at(0).m_materials.at(0).m_inletConfigs.at(0).SetChecked(true);
  calc.m_input.m_shapes.at(2).m_materials.at(1).m_inletConfigs.at(0).SetChecked(true);
  UpdateShapeChecks(calc.m_input.m_shapes);
  return calc;
}

TEST(TrialLogWindow, SearchRunsToItsEndOnTheRealTimer) {
  ECrossing crossing = qv7test::StandardPlotCrossing();
  AlternativesCalc calc = FixtureCalc(crossing);
  qv7test::HostedDialogs dialogs;
  dialogs.Expect(CDlgTrialLog::kTemplateId, [&](DialogHost& host) {
    auto& dialog = dynamic_cast<CDlgOptimizeAlternate&>(host.model());
    EXPECT_EQ(host.windowTitle(), "Computing Alternate Designs");
    // Far longer than the search takes (seconds), for the sanitizer build's slow analyses.
    EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.IsFinished(); }, 240000));
    QApplication::processEvents();  // the window follows the model on the next turn
    auto* log = qobject_cast<QPlainTextEdit*>(host.widgetFor(CDlgTrialLog::kLogId));
    ASSERT_NE(log, nullptr);
    EXPECT_TRUE(log->toPlainText().contains("Alternative Design computations are complete."));
    EXPECT_TRUE(log->isReadOnly());
    EXPECT_EQ(log->verticalScrollBar()->value(), log->verticalScrollBar()->maximum());
    auto* button = qobject_cast<QPushButton*>(host.widgetFor(CDlgTrialLog::kButtonId));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), "Close");
    QTest::mouseClick(button, Qt::LeftButton);
  });
  ASSERT_TRUE(RunAlternativeTrials(calc));
  EXPECT_EQ(calc.m_results.size(), 2u);
}

TEST(TrialLogWindow, ResizingGrowsTheLogAndMovesTheButton) {
  ECrossing crossing = qv7test::StandardPlotCrossing();
  AlternativesCalc calc = FixtureCalc(crossing);
  for (ShapeItem& s : calc.m_input.m_shapes) s.SetChecked(false);  // nothing to try
  CDlgOptimizeAlternate dialog(calc);
  DialogHost host(dialog);
  ASSERT_TRUE(host.start());
  QWidget* log = host.widgetFor(CDlgTrialLog::kLogId);
  QWidget* button = host.widgetFor(CDlgTrialLog::kButtonId);
  QWidget* grip = host.widgetFor(CDlgTrialLog::kSizeGripId);
  ASSERT_TRUE(log && button && grip);
  const QRect log0 = log->geometry(), button0 = button->geometry(), grip0 = grip->geometry();
  host.resize(host.width() + 120, host.height() + 80);
  QApplication::processEvents();
  EXPECT_EQ(log->geometry(), QRect(log0.topLeft(), log0.size() + QSize(120, 80)));
  EXPECT_EQ(button->geometry(), button0.translated(120, 80));
  EXPECT_EQ(grip->geometry(), grip0.translated(120, 80));
  // Never smaller than designed.
  host.resize(100, 100);
  QApplication::processEvents();
  EXPECT_GE(host.width(), dialog.DesignedWidth());
  EXPECT_GE(host.height(), dialog.DesignedHeight());
  host.reject();
}

TEST(TrialLogWindow, LogShowsItsNewestLine) {
  ECrossing crossing = qv7test::StandardPlotCrossing();
  AlternativesCalc calc = FixtureCalc(crossing);
  for (ShapeItem& s : calc.m_input.m_shapes) s.SetChecked(false);
  CDlgOptimizeAlternate dialog(calc);
  DialogHost host(dialog);
  ASSERT_TRUE(host.start());
  auto* log = qobject_cast<QPlainTextEdit*>(host.widgetFor(CDlgTrialLog::kLogId));
  ASSERT_NE(log, nullptr);
  for (int i = 0; i < 3; ++i) {
    for (int k = 0; k < 100; ++k) dialog.AppendLogLine("line " + std::to_string(i * 100 + k));
    QApplication::processEvents();
    ASSERT_GT(log->verticalScrollBar()->maximum(), 0);
    EXPECT_EQ(log->verticalScrollBar()->value(), log->verticalScrollBar()->maximum());
    EXPECT_TRUE(log->toPlainText().endsWith("line " + QString::number(i * 100 + 99) + "\n"));
  }
  EXPECT_EQ(log->toPlainText().count('\n'), 4 + 300);  // the finished search's four lines first
  host.reject();
}

}  // namespace

}  // namespace trial_log_window_test_file
