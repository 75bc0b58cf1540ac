// Gallery pictures of the analysis results dialog on the bundled example (Mill Creek's crossing
// summary after a click on row 1, its culvert summary after a click on that radio, its profiles
// after a click on row 2, Hillside Drop's runout section), the table options after "All On", the
// flow-type reference after a click into it, and East Pipe's profile data at 75 cfs after a click
// on a row.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <cmath>
#include <memory>
#include <string>

#include "crossing_fixtures.h"
#include "example_project.h"
#include "dialogs/results/flow_types_dialog.h"
#include "dialogs/results/profile_data_dialog.h"
#include "dialogs/results/results_dialog.h"
#include "dialogs/results/table_options_dialog.h"
#include "engine/crossing/analyze_crossing.h"
#include "engine/crossing/crossing.h"
#include "gui/dialog_host.h"
#include "gui/modeless_dialog_host.h"
#include "gui/views/sheet_view.h"
#include "project/project_file.h"
#include "project/project_store.h"
#include "qt/gallery.h"
#include "support/crossing_sheet.h"
#include "ui/dialog/dialog_entries.h"
#include "ui/dialog/modeless_dialogs.h"

namespace results_dialogs_gallery_test_file {

namespace {

using D = CDlgQV7AnalysisResults;

// Shows the results dialogs on the bundled example, operates them with real mouse and key events,
// checks the resulting state and saves a picture. The fixture loads the example into g_crossings
// and analyzes it there, and the dialogs then read those results by crossing index or pointer. A
// test starts its host before using the click helpers, which look up widgets by control id and run
// the event loop so that the effect is visible to the next check. Project, table options and
// dialog entries are global and are put back in TearDown.
void Start(DialogHost& host) {
  ASSERT_TRUE(host.start());
  host.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
}

// The cell's rectangle is in viewport coordinates, so the click goes to the viewport and not to
// the sheet itself. ASSERT needs a void function, so the helper returns nothing.
void ClickCell(DialogHost& host, int gridId, int row, int col) {
  SheetView* sheet = host.sheetFor(gridId);
  ASSERT_NE(sheet, nullptr);
  QTest::mouseClick(sheet->viewport(), Qt::LeftButton, Qt::NoModifier,
                    sheet->cellRect(row, col).center());
  QApplication::processEvents();
}

void ClickButton(DialogHost& host, int id) {
  // QAbstractButton is the common base of push and radio buttons, so one helper serves the table
  // radios as well as All On and Close.
  auto* button = qobject_cast<QAbstractButton*>(host.widgetFor(id));
  ASSERT_NE(button, nullptr) << id;
  QTest::mouseClick(button, Qt::LeftButton);
  QApplication::processEvents();
}

class ResultsDialogsGalleryTest : public qv7test::SheetSettingsTest {
 protected:
  void SetUp() override {
    SheetSettingsTest::SetUp();
    ResetTableColumnOptions();
    ASSERT_TRUE(qv7test::LoadBundledExample());
    // Loading brings only the input; without this run the summary and profile tables would have no
    // results to show. The crossing's name is printed if its analysis fails.
    for (ECrossing& x : g_crossings) ASSERT_TRUE(AnalyzeCrossing(x, false)) << x.m_name;
  }
  void TearDown() override {
    // Windows go first, then their queued events, and only then the project they were showing. The
    // base class is set up first and torn down last.
    CloseFlowTypesDialog();
    CloseResultsPlots();
    QApplication::processEvents();
    ResetTableColumnOptions();
    ResetProjectStore();
    ResetProjectCards();
    ResetDialogEntries();
    SheetSettingsTest::TearDown();
  }
};

TEST_F(ResultsDialogsGalleryTest, CrossingSummaryOfMillCreek) {
  D dialog(0);
  DialogHost host(dialog);
  Start(host);
  ClickCell(host, D::kGridId, 1, 1);
  EXPECT_EQ(host.windowTitle(), "Summary of Flows at Crossing - Mill Creek");
  EXPECT_EQ(dialog.Grid(D::kGridId)->GetFocusCell().row, 1);
  qv7test::SaveGalleryPicture(host, "analysis-results-dialog");
}

TEST_F(ResultsDialogsGalleryTest, CulvertSummaryOfEastPipe) {
  D dialog(0);
  DialogHost host(dialog);
  Start(host);
  ClickButton(host, D::kCulvertSummaryId);
  EXPECT_EQ(dialog.TableType(), kTableCulvertSummary);
  EXPECT_EQ(host.windowTitle(), "Culvert Summary Table - East Pipe");
  qv7test::SaveGalleryPicture(host, "analysis-results-dialog-culvert-summary");
}

TEST_F(ResultsDialogsGalleryTest, WaterSurfaceProfilesAfterAClickOnRowTwo) {
  D dialog(0);
  DialogHost host(dialog);
  Start(host);
  ClickButton(host, D::kProfilesId);
  ClickCell(host, D::kGridId, 2, 1);
  // Row 0 is the header, so row 2 is the second profile, index 1.
  EXPECT_EQ(dialog.SelectedProfile(), 1);
  qv7test::SaveGalleryPicture(host, "analysis-results-dialog-profiles");
}

TEST_F(ResultsDialogsGalleryTest, BrokenBackRunoutSectionOfHillsideDrop) {
  D dialog(1);
  DialogHost host(dialog);
  Start(host);
  // For this crossing the kTaperedInletId button leads to the broken-back table, as the title
  // checked below shows.
  ClickButton(host, D::kTaperedInletId);
  auto* sections = qobject_cast<QComboBox*>(host.widgetFor(D::kSectionSelectorId));
  ASSERT_NE(sections, nullptr);
  sections->setFocus();
  QTest::keyClick(sections, Qt::Key_Down);  // "upper" to "runout"
  QApplication::processEvents();
  EXPECT_EQ(dialog.BrokenBackSection(), 1);
  EXPECT_EQ(host.windowTitle(), "Broken-Back Section Table - Runout Section");
  qv7test::SaveGalleryPicture(host, "analysis-results-dialog-broken-back");
}

TEST_F(ResultsDialogsGalleryTest, TableOptionsAfterAllOn) {
  CDlgTableOptions dialog;
  DialogHost host(dialog);
  Start(host);
  ClickButton(host, CDlgTableOptions::kAllOnId);
  EXPECT_TRUE(dialog.IsButtonChecked(1043));
  // All On does not reach this box: it stays off while the others are switched on.
  EXPECT_FALSE(dialog.IsButtonChecked(CDlgTableOptions::kLastStepId));
  qv7test::SaveGalleryPicture(host, "performance-table-options-dialog");
}

TEST_F(ResultsDialogsGalleryTest, FlowTypesAfterAClickIntoTheTable) {
  // The one reference window in its own parentless window: Esc hides it, Close destroys it.
  QtModelessPresenter presenter;
  // The presenter must be registered before the dialog is shown, because it creates the host that
  // HostOf() looks up.
  SetModelessDialogPresenter(&presenter);
  ShowFlowTypesDialog();
  ASSERT_NE(g_flowTypesDlg, nullptr);
  CDlgFlowTypes* shown = g_flowTypesDlg;
  DialogHost* host = presenter.HostOf(*shown);
  ASSERT_NE(host, nullptr);
  EXPECT_EQ(host->parentWidget(), nullptr);
  host->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(host));
  ClickCell(*host, CDlgFlowTypes::kGridId, 6, 5);
  EXPECT_EQ(shown->Table().GetText(6, 5), "M3, S3, H3, A3");
  qv7test::SaveGalleryPicture(*host, "flow-types-dialog");
  QTest::keyClick(host, Qt::Key_Escape);
  QApplication::processEvents();
  EXPECT_FALSE(host->isVisible());
  // Esc leaves the same dialog object in place, so the next ShowFlowTypesDialog() brings back this
  // host instead of making another.
  EXPECT_EQ(g_flowTypesDlg, shown);
  ShowFlowTypesDialog();
  QApplication::processEvents();
  EXPECT_TRUE(host->isVisible());
  ClickButton(*host, CDlgFlowTypes::kCloseId);
  EXPECT_EQ(g_flowTypesDlg, nullptr);
  // Close has already cleared the global. Pending events are run while the presenter is still
  // registered and alive; host and shown are not used after this point.
  QApplication::processEvents();
  SetModelessDialogPresenter(nullptr);
}

TEST_F(ResultsDialogsGalleryTest, ProfileDataOfEastPipeAt75Cfs) {
  ECrossing& mill = g_crossings[0];
  int flow = -1;
  const auto& flows = mill.m_output.m_crossingFlow;
  // The last index is left out of the search. Flows are doubles, so 75 is matched within 1e-9;
  // without a match flow stays -1 and the assertion below stops the test before it is used as an
  // index.
  for (int f = 0; f + 1 < flows.GetNumFlows(); ++f)
    if (std::fabs(flows.GetFlowFromIndex(f) - 75.0) < 1e-9) flow = f;
  ASSERT_GE(flow, 0);
  profileData::CDlgQV7ProfileData dialog;
  dialog.m_crossing = &mill;
  dialog.m_culvertIndex = 0;
  dialog.m_flowIndex = flow;
  DialogHost host(dialog);
  Start(host);
  // The click below needs row 3, so there must be at least four rows, header included.
  ASSERT_GT(dialog.Table().GetRowCount(), 3);
  ClickCell(host, profileData::CDlgQV7ProfileData::kGridId, 3, 2);
  qv7test::SaveGalleryPicture(host, "water-surface-profile-data-dialog");
}

}  // namespace

}  // namespace results_dialogs_gallery_test_file
