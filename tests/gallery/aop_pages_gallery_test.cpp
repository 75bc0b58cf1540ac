// Gallery pictures of the AOP wizards' input pages in their tab host on the stored AOP
// crossing: the reach data after typing a peak flow (U.S. units and SI), the low-flow data
// after typing 15 divisions, the gradations after answering "No" to the equilibrium question,
// and the low-flow gradation after ticking an override.
#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QTest>

#include <string>

#include "aop_page_host.h"
#include "dialogs/aop/gradation_pages.h"
#include "dialogs/aop/reach_data_pages.h"
#include "gui/views/control_views.h"
#include "gui/dialog_host.h"
#include "gui/views/sheet_view.h"
#include "qt/gallery.h"
#include "qt/host_input.h"
#include "ui/grid/spreadsheet_driver.h"
#include "ui/grid/grid_cells.h"

namespace aop_pages_gallery_test_file {

namespace {

// Each test builds a page, wraps it in a tab host whose callback computes and fills it, and shows
// that in a DialogHost. The three are declared in that order so that they are destroyed in
// reverse, the page outliving the hosts and the callback that refer to it.
class AopPagesGalleryTest : public ::testing::Test {
 protected:
  void SetUp() override { qv7test::LoadAopPageStore(); }
  void TearDown() override { qv7test::ClearAopPageStore(); }

  // The grid view of the host's page.
  static SheetView* Sheet(DialogHost& host, int gridId) {
    // The grid belongs to the host of the tab's first page, not to the outer dialog host. Each
    // missing link gives nullptr, which the caller's ASSERT reports instead of crashing.
    auto* tab = dynamic_cast<TabView*>(host.widgetFor(qv7test::AopPageHost::kTabId));
    if (tab == nullptr || tab->pageHost(0) == nullptr) return nullptr;
    return tab->pageHost(0)->sheetFor(gridId);
  }
  // Gives -1 when no row has the label, which the tests use to tell whether a row is there.
  static int Row(const CSpreadSheetZOLT& grid, const std::string& label) {
    return FindSheetRow(grid, label);
  }
  static void TypeIntoCell(SheetView& view, int row, int col, const QString& text) {
    qv7test::TypeIntoCell(view, row, col, text);
  }
  static void Choose(SheetView& view, int row, const std::string& option) {
    qv7test::ChooseCellOption(view, row, QString::fromStdString(option));
  }

  void ReachDataPicture(const std::string& name) {
    AOP::ReachDataDlg::CDlgReachData page;
    qv7test::AopPageHost model(page, [&] {
      page.m_reachData.Compute();
      page.FillGrid(true);
    });
    DialogHost host(model);
    qv7test::StartActive(host);
    SheetView* view = Sheet(host, AOP::kInputPageGridId);
    ASSERT_NE(view, nullptr);
    // The label found is a heading; the value is typed in the row below it, hence the 1 added.
    const int peak = Row(page.Grid(), "Peak Flow (Hydraulic Design Flow)") + 1;
    TypeIntoCell(*view, peak, 1, IsSIUnits() ? "3.5" : "120");
    // The page keeps the flow in cubic feet per second whatever the display units: 120 is stored
    // as typed, while 3.5 cubic metres per second is divided by 0.3048 cubed and becomes about
    // 123.6.
    EXPECT_NEAR(page.m_reachData.m_flowPeak, IsSIUnits() ? 3.5 / (0.3048 * 0.3048 * 0.3048) : 120.0,
                1e-9);
    host.refresh();
    QApplication::processEvents();
    qv7test::SaveGalleryPicture(host, name);
  }
};

TEST_F(AopPagesGalleryTest, ReachDataPageAfterTypingAPeakFlow) {
  ReachDataPicture("aop_reach_data_page");
}

TEST_F(AopPagesGalleryTest, ReachDataPageInSI) {
  // Set before the helper builds the page, so its labels and the typed value are taken as SI.
  SetUnitSystemFlag(1);
  ReachDataPicture("aop_reach_data_page-si");
}

TEST_F(AopPagesGalleryTest, LowFlowDataPageAfterTyping15Divisions) {
  // The low-flow page works on the selected crossing, so the second one is selected before the
  // page is built.
  SelectCrossing(1);
  AOP::LowFlowDataDlg::CDlgLowFlowData page;
  qv7test::AopPageHost model(page, [&] {
    page.m_lowFlowData.Compute();
    page.FillGrid(true);
  });
  DialogHost host(model);
  qv7test::StartActive(host);
  SheetView* view = Sheet(host, AOP::kInputPageGridId);
  ASSERT_NE(view, nullptr);
  TypeIntoCell(*view, Row(page.Grid(), "Number of Divisions in Flow Half-Span Top Width"), 1, "15");
  // The grid asks for the divisions of half the width and the data holds those of the whole, so 15
  // typed becomes 30 slices.
  EXPECT_EQ(page.m_lowFlowData.m_numSlices, 30);
  qv7test::SaveGalleryPicture(host, "aop_low_flow_data_page");
}

TEST_F(AopPagesGalleryTest, GradationPageAfterAnsweringNo) {
  // The stored reach data is computed before the page is built, because the page takes its own
  // m_reachData from the store.
  ASSERT_TRUE(g_crossings[0].m_output.m_reachData->Compute());
  AOP::GradationDlg::CDlgGradation page;
  qv7test::AopPageHost model(page, [&] { page.RefreshPage(true); });
  DialogHost host(model);
  qv7test::StartActive(host);
  SheetView* view = Sheet(host, AOP::GradationDlg::CDlgGradation::kCulvertBedGridId);
  ASSERT_NE(view, nullptr);
  Choose(*view, Row(page.CulvertBedGrid(), "  Is Streambed in Dynamic Equilibrium?"), "No");
  EXPECT_EQ(page.m_reachData.m_streamEquilibrium, 1);
  // Answering "No" must also bring up the follow-up question as a new row.
  EXPECT_NE(Row(page.CulvertBedGrid(), "  Does Channel Stability Support Culvert Design?"), -1);
  host.refresh();
  QApplication::processEvents();
  qv7test::SaveGalleryPicture(host, "aop_gradation_page-equilibrium_no");
}

TEST_F(AopPagesGalleryTest, LowFlowGradationPageAfterTickingAnOverride) {
  SelectCrossing(1);
  // A reference into the stored crossing, so the gradation is in place before the page is built
  // from it.
  AOP::AOPGradationData& bed = g_crossings[1].m_output.m_lowFlowData->m_upperBedGradation;
  bed.m_gradationTable.SetXValues({0.043, 0.069, 0.148, 0.636, 0.935});
  // Carries the new series over to the D values, which would otherwise not match it.
  bed.UpdateDValuesFromSeries();
  AOP::LowFlowGradationDlg::CDlgLowFlowGradation page;
  qv7test::AopPageHost model(page, [&] {
    page.RefreshPage(true);
    page.FillGrid(false);
  });
  DialogHost host(model);
  qv7test::StartActive(host);
  SheetView* view = Sheet(host, AOP::LowFlowGradationDlg::CDlgLowFlowGradation::kGridId);
  ASSERT_NE(view, nullptr);
  const int computed = Row(page.Grid(), "  Manning's n computed at Peak Flow");
  // Rejects both a missing label (-1) and row 0.
  ASSERT_GT(computed, 0);
  // The check box's square, where a person clicks it.
  page.Grid().EnsureVisible(computed, 4);
  GridRect cell;
  // Read after the scroll, since bringing the cell into view can move its rectangle.
  page.Grid().GetCellRect(computed, 4, cell);
  const GridRect square = CheckBoxSquare(cell);
  QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier,
                    QPoint(square.left + square.Width() / 2, square.top + square.Height() / 2));
  QApplication::processEvents();
  // The box in grid column 4 belongs to override index 2.
  EXPECT_TRUE(page.m_lowFlowData.m_overrideManningsN[2]);
  host.refresh();
  QApplication::processEvents();
  qv7test::SaveGalleryPicture(host, "aop_low_flow_gradation_page");
}

}  // namespace

}  // namespace aop_pages_gallery_test_file
