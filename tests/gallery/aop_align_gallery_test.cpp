// Gallery pictures of the "Align and Size Culvert" pages in their tab host on the stored AOP
// crossing (after a click on the low-flow channel box; without a gradation after "Adjust"; the
// low-flow twin after its channel box) and of the barrel-size search window after its first
// trial and a click on "Cancel"; and the search from the page's "Optimize" button to its end
// with the real timer.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTest>

#include <string>

#include "aop_page_host.h"
#include "dialogs/aop/align_pages.h"
#include "dialogs/aop/optimize_barrel.h"
#include "gui/views/control_views.h"
#include "gui/dialog_host.h"
#include "gui/views/sheet_view.h"
#include "qt/gallery.h"
#include "qt/host_input.h"
#include "qt/hosted_dialogs.h"
#include "ui/grid/spreadsheet_driver.h"
#include "ui/grid/grid_cells.h"

namespace aop_align_gallery_test_file {

namespace {

using AOP::AlignDlg::CDlgAlign;
using AOP::LowFlowAlignDlg::CDlgLowFlowAlign;
using AOP::OptimizeDlg::CDlgOptimizeBarrel;

constexpr char kFound[] = "QV7 found a culvert size that fulfills requirements";

// The stream-simulation page in its tab host and window, its copy computed as the wizard
// leaves it.
struct AlignWindow {
  CDlgAlign page;
  qv7test::AopPageHost model{page, [this] {
                               page.m_reachData.Compute();
                               page.RefreshChecks(true);
                             }};
  DialogHost host{model};
};

class AopAlignGalleryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    qv7test::LoadAopPageStore();
    for (ECrossing& c : g_crossings) c.m_culverts[0].m_manningsNSet = true;
  }
  void TearDown() override {
    AOP::OptimizeDlg::ResetBarrelSearchState();
    qv7test::ClearAopPageStore();
  }

  static SheetView* Sheet(DialogHost& host, int gridId) {
    auto* tab = dynamic_cast<TabView*>(host.widgetFor(qv7test::AopPageHost::kTabId));
    if (tab == nullptr || tab->pageHost(0) == nullptr) return nullptr;
    return tab->pageHost(0)->sheetFor(gridId);
  }
  static int Row(const CSpreadSheetZOLT& grid, const std::string& label) {
    return FindSheetRow(grid, label);
  }
  // A click on the check box's square or on the button's middle, where a person clicks.
  static void ClickValueCell(SheetView& view, CSpreadSheetZOLT& grid, int row) {
    ASSERT_GT(row, 0);
    grid.EnsureVisible(row, 1);
    QApplication::processEvents();
    GridRect cell;
    ASSERT_TRUE(grid.GetCellRect(row, 1, cell));
    GridRect target = cell;
    if (grid.GetCellKind(row, 1) == kCellKindCheckbox) target = CheckBoxSquare(cell);
    QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(target.left + target.Width() / 2, target.top + target.Height() / 2));
    QApplication::processEvents();
  }
  static void Refresh(DialogHost& host) {
    host.refresh();
    QApplication::processEvents();
  }
};

TEST_F(AopAlignGalleryTest, AlignPageAfterTickingTheChannelBox) {
  AlignWindow window;
  CDlgAlign& page = window.page;
  DialogHost& host = window.host;
  qv7test::StartActive(host);
  SheetView* view = Sheet(host, AOP::kAlignCheckGridId);
  ASSERT_NE(view, nullptr);
  ClickValueCell(
      *view, page.CheckGrid(),
      Row(page.CheckGrid(), "  Create Low Flow Channel in Culvert's Embedment? (Step 12)"));
  EXPECT_TRUE(page.m_reachData.m_lowFlowChannel);
  EXPECT_NE(Row(page.CheckGrid(), "  Low Flow Channel Depth"), -1);
  EXPECT_NE(Row(page.CheckGrid(), "  Low Flow Channel Side Slope"), -1);
  page.CheckGrid().SetScrollPos(0, page.CheckGrid().GetMaxScrollY());  // the new rows in view
  Refresh(host);
  qv7test::SaveGalleryPicture(host, "aop_align_page");
}

TEST_F(AopAlignGalleryTest, AlignPageWithoutAGradationAfterAdjust) {
  for (AOP::AOPGradationData& g : g_crossings[0].m_output.m_reachData->m_reachGradations)
    g = AOP::AOPGradationData();
  AlignWindow window;
  CDlgAlign& page = window.page;
  DialogHost& host = window.host;
  qv7test::StartActive(host);
  ASSERT_LE(page.m_reachData.m_bedD50, 0.0);
  SheetView* view = Sheet(host, AOP::kAlignCheckGridId);
  ASSERT_NE(view, nullptr);
  ClickValueCell(
      *view, page.CheckGrid(),
      Row(page.CheckGrid(),
          "  Adjust Embedment to Match Required Embedment Depth and Tailwater Streambed"));
  EXPECT_NE(
      Row(page.CheckGrid(), "Please enter a gradation for the Culvert Bed in the Gradation Page!"),
      -1);
  EXPECT_EQ(Row(page.CheckGrid(), "The culvert embedment and tailwater invert do NOT match"), -1);
  page.CheckGrid().SetScrollPos(0, 0);
  Refresh(host);
  qv7test::SaveGalleryPicture(host, "aop_align_page-no_gradation");
}

TEST_F(AopAlignGalleryTest, LowFlowAlignPageAfterTickingTheChannelBox) {
  SelectCrossing(1);
  CDlgLowFlowAlign page;
  qv7test::AopPageHost model(page, [&] {
    page.m_lowFlowData.Compute();
    page.RefreshChecks(true);
  });
  DialogHost host(model);
  qv7test::StartActive(host);
  SheetView* view = Sheet(host, AOP::kAlignCheckGridId);
  ASSERT_NE(view, nullptr);
  ClickValueCell(*view, page.CheckGrid(),
                 Row(page.CheckGrid(), "  Create Low Flow Channel in Culvert's Embedment?"));
  EXPECT_TRUE(page.m_lowFlowData.m_lowFlowChannel);
  EXPECT_EQ(page.CheckGrid().GetRowCount(), 18);
  page.CheckGrid().SetScrollPos(0, 0);
  Refresh(host);
  qv7test::SaveGalleryPicture(host, "aop_low_flow_align_page");
}

// From the page's button: the first trial, then "Cancel" (the button now reads "Close"), the
// picture, and "Close".
TEST_F(AopAlignGalleryTest, OptimizationWindowAfterTheFirstTrialAndCancel) {
  AlignWindow window;
  CDlgAlign& page = window.page;
  DialogHost& host = window.host;
  qv7test::StartActive(host);
  SheetView* view = Sheet(host, AOP::kAlignCheckGridId);
  ASSERT_NE(view, nullptr);
  qv7test::HostedDialogs dialogs;
  dialogs.Expect(CDlgTrialLog::kTemplateId, [&](DialogHost& search) {
    auto& dialog = dynamic_cast<CDlgOptimizeBarrel&>(search.model());
    ASSERT_TRUE(QTest::qWaitFor([&] { return AOP::OptimizeDlg::g_barrelTrialCount >= 1; }, 240000));
    auto* button = qobject_cast<QPushButton*>(search.widgetFor(CDlgTrialLog::kButtonId));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), "Cancel");
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(button->text(), "Close");
    EXPECT_NE(dialog.LogText().find("Running Trial 1\r\n\tCulvert Rise: 4 ft\r\n"),
              std::string::npos);
    QApplication::processEvents();
    qv7test::SaveGalleryPicture(search, "barrel_optimization_dialog");
    QTest::mouseClick(button, Qt::LeftButton);
  });
  ClickValueCell(*view, page.CheckGrid(),
                 Row(page.CheckGrid(), "  Optimize Culvert Barrel Size for Shear"));
  EXPECT_EQ(dialogs.shown().size(), 1u);
  EXPECT_FALSE(page.m_reachData.m_optimizeVelocity);
}

// The whole search with the real timer, from the page's button to "Close"; the page then shows
// the barrel the search left and the copy's results.
TEST_F(AopAlignGalleryTest, TheShearSearchRunsToItsEndWithTheRealTimer) {
  AlignWindow window;
  CDlgAlign& page = window.page;
  DialogHost& host = window.host;
  qv7test::StartActive(host);
  SheetView* view = Sheet(host, AOP::kAlignCheckGridId);
  ASSERT_NE(view, nullptr);
  std::string log;
  qv7test::HostedDialogs dialogs;
  dialogs.Expect(CDlgTrialLog::kTemplateId, [&](DialogHost& search) {
    auto& dialog = dynamic_cast<CDlgOptimizeBarrel&>(search.model());
    auto* button = qobject_cast<QPushButton*>(search.widgetFor(CDlgTrialLog::kButtonId));
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return button->text() == "Close"; }, 600000));
    log = dialog.LogText();
    QTest::mouseClick(button, Qt::LeftButton);
  });
  ClickValueCell(*view, page.CheckGrid(),
                 Row(page.CheckGrid(), "  Optimize Culvert Barrel Size for Shear"));
  ASSERT_GE(log.size(), sizeof kFound);
  EXPECT_EQ(log.substr(log.size() - (sizeof kFound - 1) - 2), std::string(kFound) + "\r\n");
  const EQV7CulvertCalcs& culvert = g_crossings[0].m_culverts[0];
  EXPECT_GT(culvert.m_rise, 6.0);
  EXPECT_EQ(page.CulvertGrid().GetText(Row(page.CulvertGrid(), "Diameter"), 1),
            DoubleToStringFixed(culvert.m_rise, 3));
  EXPECT_NE(Row(page.CheckGrid(), "    Bed Mobility is Acceptable under High Flow (Step 7)"), -1);
}

}  // namespace

}  // namespace aop_align_gallery_test_file
