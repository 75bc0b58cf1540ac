// Gallery pictures of the two AOP wizards on the stored AOP crossings: the stream-simulation
// wizard after one and after three clicks on "Next    >", its Gradations step after a
// prerequisite message, the low-flow results step, and a slice plot window opened from it.
#include <gtest/gtest.h>

#include <string>

#include <QApplication>
#include <QPushButton>
#include <QTest>

#include "aop_page_host.h"
#include "dialogs/aop/aop_wizards.h"
#include "gui/views/control_views.h"
#include "gui/dialog_host.h"
#include "gui/plot_windows.h"
#include "gui/views/sheet_view.h"
#include "qt/gallery.h"
#include "qt/host_input.h"
#include "scripted_messages.h"
#include "ui/plot/plot.h"
#include "ui/plot/plot_hosts.h"

namespace aop_wizards_gallery_test_file {

namespace {

using AOP::WizardFrame;

class AopWizardsGalleryTest : public ::testing::Test {
 protected:
  void SetUp() override { qv7test::LoadAopPageStore(); }
  void TearDown() override {
    QApplication::processEvents();
    qv7test::ClearAopPageStore();
  }
  // A click on the wizard's button, as a person clicks it.
  static void Click(DialogHost& host, int id) {
    QWidget* button = host.widgetFor(id);
    ASSERT_NE(button, nullptr) << id;
    QTest::mouseClick(button, Qt::LeftButton);
    QApplication::processEvents();
  }
  static void Picture(DialogHost& host, const std::string& name) {
    host.refresh();
    QApplication::processEvents();
    qv7test::SaveGalleryPicture(host, name);
  }
};

TEST_F(AopWizardsGalleryTest, StreamSimulationGradationsAfterNext) {
  AOP::AOPDlg::CDlgAOP wizard;
  DialogHost host(wizard);
  qv7test::StartActive(host);
  Click(host, WizardFrame::kNextId);
  EXPECT_EQ(wizard.CurrentStep(), 1);
  Picture(host, "aop_wizard-gradations");
}

TEST_F(AopWizardsGalleryTest, StreamSimulationResultsAfterThreeNexts) {
  AOP::AOPDlg::CDlgAOP wizard;
  DialogHost host(wizard);
  qv7test::StartActive(host);
  for (int i = 0; i < 3; ++i) Click(host, WizardFrame::kNextId);
  EXPECT_EQ(wizard.CurrentStep(), 3);
  EXPECT_GT(wizard.m_resultsPage.Grid().GetRowCount(), 0);
  Picture(host, "aop_wizard-results");
}

TEST_F(AopWizardsGalleryTest, StreamSimulationRedirectedToGradations) {
  g_crossings[0].m_output.m_reachData->m_streamEquilibrium = 2;  // Unknown
  qv7test::ScriptedMessages messages;
  messages.Expect("You need to determine if the streambed is in dynamic equilibrium");
  AOP::AOPDlg::CDlgAOP wizard;
  DialogHost host(wizard);
  qv7test::StartActive(host);
  Click(host, WizardFrame::kNextId);
  Click(host, WizardFrame::kNextId);  // "Align and Size Culvert" needs the answer first
  EXPECT_EQ(wizard.CurrentStep(), 1);
  EXPECT_TRUE(messages.AllConsumed());
  Picture(host, "aop_wizard-redirected");
}

TEST_F(AopWizardsGalleryTest, LowFlowResultsAndAPlotWindow) {
  QtPlotHostFactory factory;
  SetPlotHostFactory(&factory);
  ResetPlotHosts();
  SelectCrossing(1);
  AOP::LowFlowDlg::CDlgLowFlow wizard;
  DialogHost host(wizard);
  qv7test::StartActive(host);
  for (int i = 0; i < 3; ++i) Click(host, WizardFrame::kNextId);
  ASSERT_EQ(wizard.CurrentStep(), 3);
  Picture(host, "low_flow_wizard-results");

  auto* tab = dynamic_cast<TabView*>(host.widgetFor(WizardFrame::kResultsHostId));
  ASSERT_NE(tab, nullptr);
  ASSERT_NE(tab->pageHost(0), nullptr);
  using R = AOP::LowFlowResultsTableDlg::CDlgLowFlowResultsTable;
  QWidget* plotButton = tab->pageHost(0)->widgetFor(R::kHighFlowDepthId);
  ASSERT_NE(plotButton, nullptr);
  ASSERT_TRUE(plotButton->isVisible());
  QTest::mouseClick(plotButton, Qt::LeftButton);
  QApplication::processEvents();
  ASSERT_EQ(g_plotHosts.topLevel.size(), 1u);
  auto* window = dynamic_cast<CPlotWindowTop*>(g_plotHosts.topLevel.front());
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->windowTitle().toStdString(), "Low Flow Hydraulics Depth Plot at High Flow");
  EXPECT_EQ(window->width(), 500);
  QApplication::processEvents();
  qv7test::SaveGalleryPicture(*window, "low_flow_plot_window");
  window->close();
  QApplication::processEvents();
  for (EPlot* p : std::vector<EPlot*>(g_plotList)) delete p;
  SetPlotHostFactory(nullptr);
  ResetPlotHosts();
  ResetPlotState();
}

// Five flows typed into the low-flow data grid with clicks, keys and Enter, as a person types
// them into the page inside the wizard's tab control: the wizard stays open and keeps each.
TEST_F(AopWizardsGalleryTest, LowFlowDataTypedWithEnterStaysOpenAndKeepsTheFlows) {
  SelectCrossing(1);
  AOP::LowFlowDlg::CDlgLowFlow wizard;
  DialogHost host(wizard);
  qv7test::StartActive(host);
  CSpreadSheetZOLT& grid = wizard.m_dataPage.Grid();
  SheetView* view = nullptr;
  for (SheetView* v : host.findChildren<SheetView*>())
    if (&v->model() == &grid) view = v;
  ASSERT_NE(view, nullptr);
  int flowRow = -1;
  for (int r = 0; r < grid.GetRowCount() && flowRow < 0; ++r)
    if (grid.GetText(r, 0) == "  Specified Flow") flowRow = r;
  ASSERT_GT(flowRow, 0);
  for (const char* typed : {"1.5", "1.75", "2", "2.25", "2.5"}) {
    SCOPED_TRACE(typed);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->cellRect(flowRow, 1).center());
    QApplication::processEvents();
    ASSERT_TRUE(view->hasFocus()) << "the click gives the grid the keys";
    for (const char* c = typed; *c != 0; ++c)  // each key to whatever has the focus then
      QTest::keyClick(QApplication::focusWidget(), *c);
    ASSERT_NE(view->lineEditor(), nullptr) << "typing opens the cell";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QApplication::processEvents();
    ASSERT_FALSE(wizard.IsEnded()) << "Enter commits the cell, not the wizard";
    ASSERT_TRUE(host.isVisible());
    EXPECT_DOUBLE_EQ(wizard.m_dataPage.m_lowFlowData.m_flowLow, std::stod(typed));
  }
  Picture(host, "aop_wizard-low_flow_typed");
}

}  // namespace

}  // namespace aop_wizards_gallery_test_file
