// Texts that fit the width they get on screen, measured with the view's own font: the energy
// dissipation dialog's limitation notes and its "Enter all required input" heading, the low-flow
// wizard's gradation step without a culvert gradation, the stream-simulation and low-flow pages' grids
// (drop-downs, units, labels and check-box captions), and the report generator's field lists, each at
// the dialog's default size and after the window is resized; pictures of the note states.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QToolTip>

#include <string>
#include <vector>

#include "aop_page_host.h"
#include "dialogs/aop/align_pages.h"
#include "dialogs/aop/aop_page_rows.h"
#include "dialogs/aop/aop_wizards.h"
#include "dialogs/aop/gradation_pages.h"
#include "dialogs/aop/reach_data_pages.h"
#include "dialogs/energy/energy_dialog.h"
#include "dialogs/energy/energy_texts.h"
#include "dialogs/report_generator_dialog.h"
#include "dialogs/settings_dialog.h"
#include "channel/profile_database.h"
#include "ui/grid/grid_column_fit.h"
#include "energy_gallery_fixture.h"
#include "engine/energy/dissipator.h"
#include "foundation/files/files_folders.h"
#include "gui/views/control_views.h"
#include "gui/dialog_host.h"
#include "gui/views/sheet_view.h"
#include "project/project_file.h"
#include "project/project_store.h"
#include "qt/gallery.h"
#include "qt/host_input.h"
#include "scripted_file_dialogs.h"
#include "test_support.h"
#include "ui/grid/grid_cells.h"

namespace text_fit_gallery_test_file {

namespace {

// Every text and drop-down cell of the grid whole in what it gets: a one-line text within its
// room, a wrapped one with its lines inside the row, and no cell beyond the viewport's right
// edge (the grid would have to scroll to show it). Answers the cut ones as "row,col: text".
std::vector<std::string> CutCells(SheetView& view) {
  CSpreadSheetZOLT& grid = view.model();
  std::vector<std::string> cut;
  // Columns are measured against the width the viewport shows now, so the answer changes with the
  // window and must be asked for again after each resize.
  const int viewportWidth = view.viewport()->width();
  for (int r = 0; r < grid.GetRowCount(); ++r) {
    // A row of height 0 is hidden, so its texts cannot be cut.
    if (grid.GetRowHeight(r) == 0) continue;
    int left = 0;
    // The left edge moves on in the loop's own step, so the cells skipped by a continue still
    // count towards the position of the cells to their right.
    for (int c = 0; c < grid.GetColumnCount(); left += grid.GetColumnWidth(c), ++c) {
      const CGridCellBase* cell = grid.GetCell(r, c);
      // Cells with nothing to show are passed over, and so are those swallowed by a merged range:
      // the text stands in the range's starting cell, which is measured with the room of the whole
      // range.
      if (cell == nullptr || grid.GetColumnWidth(c) == 0 || cell->GetText().empty() ||
          cell->IsMergedIntoOther())
        continue;
      if (cell->GetLook() == CellLook::kButton) continue;
      int width = grid.GetColumnWidth(c);
      int height = grid.GetRowHeight(r);
      // A merged cell gets the sum of its columns and rows. Columns of 100, 60 and 60 pixels give
      // a width of 220, where the first column alone would make the text look cut.
      if (cell->StartsMergedRange()) {
        const CellRange range = cell->GetMergeRange();
        width = height = 0;
        for (int k = range.minCol; k <= range.maxCol; ++k) width += grid.GetColumnWidth(k);
        for (int k = range.minRow; k <= range.maxRow; ++k) height += grid.GetRowHeight(k);
      }
      // Only the width and height of the room are used below, so every row can be measured as if
      // it began at 0.
      const GridRect room = cell->GetTextRect(grid, GridRect{left, 0, left + width, height});
      // The cell's own weight goes into the font, because a bold text is wider than the same text
      // in the view's plain font.
      QFont font = view.font();
      font.setWeight(static_cast<QFont::Weight>(cell->GetFontWeight()));
      const QFontMetrics metrics(font);
      // A carriage return with its line feed becomes one break, so it counts as one line and adds
      // no width of its own.
      const QString text = QString::fromStdString(cell->GetText()).replace("\r\n", "\n");
      // The right edge counts even where the text fits its cell. A cell starting at 300 and 220
      // wide ends at 520, so in a viewport of 500 it is listed as cut.
      bool whole = left + width <= viewportWidth;
      // The wrapped text is laid out in the room's width with height to spare, and the box it
      // really takes is compared with the room. The width is tested too, since a single word
      // longer than the room cannot wrap and sticks out.
      if (cell->GetFormat() & kTextWordBreak) {
        const QRect need = metrics.boundingRect(QRect(0, 0, room.Width(), 100000), Qt::TextWordWrap,
                                                WrapAtBlanksOnly(text));
        whole = whole && need.width() <= room.Width() && need.height() <= room.Height();
      } else {
        // A one-line text shows its line breaks as blanks here, so its full length in one piece
        // has to fit.
        whole =
            whole && metrics.horizontalAdvance(QString(text).replace('\n', ' ')) <= room.Width();
      }
      // The row, column and text go into the answer, so a comparison with an empty list prints
      // which cells failed.
      if (!whole)
        cut.push_back(std::to_string(r) + "," + std::to_string(c) + ": " + cell->GetText());
    }
  }
  return cut;
}

using EnergyDis::CDlgEnergyDissipation;
namespace T = EnergyDis::Text;

class EnergyTextFitTest : public energy_gallery::EnergyGalleryFixture {};

// The same rows are checked at the designed size, in a wide window and at the designed size again,
// so the row heights have to follow the width in both directions.
TEST_F(EnergyTextFitTest, LimitationNotesWrapAtTheDesignedSizeAndTakeOneLineInAWideWindow) {
  CDlgEnergyDissipation dialog;
  DialogHost host(dialog);
  qv7test::StartActive(host);
  // The dialog opens wider than designed where the screen allows; the wrap is at the designed size.
  host.resize(dialog.DesignedWidth(), dialog.DesignedHeight());
  // The resize reaches the grid through the event loop; measured before it, the rows could still
  // have their old heights.
  QApplication::processEvents();
  QWidget* modes = host.widgetFor(CDlgEnergyDissipation::kModeComboId);
  ASSERT_NE(modes, nullptr);
  // The mode is changed by a key press on the drop-down, as a user would do it, so the model hears
  // of it through the host.
  modes->setFocus();
  QTest::keyClick(modes, Qt::Key_Down);  // the internal dissipators' table
  QApplication::processEvents();
  SheetView* view = host.sheetFor(CDlgEnergyDissipation::kGridId);
  ASSERT_NE(view, nullptr);
  const CSpreadSheetZOLT& grid = dialog.Sheet();
  // The note rows are collected once and used after both resizes, which relies on a resize
  // changing the heights of rows but not their number or order.
  std::vector<int> notes;
  for (int r = 0; r < grid.GetRowCount(); ++r)
    if (grid.GetText(r, 1) == qv7Energy::kShapeLimitText) notes.push_back(r);
  // Without a note found, the height loops below would run over nothing and pass.
  ASSERT_FALSE(notes.empty());
  // The default height stands for one line: a wrapped note must be higher than this, and an
  // unwrapped one exactly this high.
  const int oneLine = grid.GetDefaultRowHeight();
  EXPECT_EQ(CutCells(*view), std::vector<std::string>{});
  for (int r : notes) EXPECT_GT(grid.GetRowHeight(r), oneLine) << r;  // two lines at least

  host.resize(900, 800);
  QApplication::processEvents();
  EXPECT_EQ(CutCells(*view), std::vector<std::string>{});
  for (int r : notes) EXPECT_EQ(grid.GetRowHeight(r), oneLine) << r;

  // Going back to the narrow size shows that the notes wrap again and do not keep the single line
  // of the wide window.
  host.resize(dialog.DesignedWidth(), dialog.DesignedHeight());
  QApplication::processEvents();
  EXPECT_EQ(CutCells(*view), std::vector<std::string>{});
  for (int r : notes) EXPECT_GT(grid.GetRowHeight(r), oneLine) << r;
}

TEST_F(EnergyTextFitTest, TheMissingInputHeadingOfTheScourPageShowsWhole) {
  CDlgEnergyDissipation dialog;
  DialogHost host(dialog);
  qv7test::StartActive(host);
  SheetView* view = host.sheetFor(CDlgEnergyDissipation::kGridId);
  ASSERT_NE(view, nullptr);
  // Non-cohesive soil without its grain sizes: nothing to compute.
  qv7test::ChooseCellOption(*view, Row(dialog.Sheet(), T::kCohesion),
                            QString::fromStdString(T::kNoncohesive));
  // A negative row means the heading is not in the grid; without this check the cut-cell test
  // could pass although the heading is absent.
  const int heading = Row(dialog.Sheet(), T::kEnterAllInput);
  ASSERT_GE(heading, 0);
  EXPECT_EQ(CutCells(*view), std::vector<std::string>{});
  // Scrolling serves the picture only. The cut-cell check walks all rows of the model, on screen
  // or not.
  view->model().EnsureVisible(heading, 0);
  QApplication::processEvents();
  qv7test::SaveGalleryPicture(host, "energy-dissipation-scour-missing-input");

  host.resize(900, 800);
  QApplication::processEvents();
  EXPECT_EQ(CutCells(*view), std::vector<std::string>{});
}

// The crossings live in a global store, so it is loaded before each test and cleared after it, and
// no test sees what another one changed.
class LowFlowTextFitTest : public ::testing::Test {
 protected:
  void SetUp() override { qv7test::LoadAopPageStore(); }
  void TearDown() override { qv7test::ClearAopPageStore(); }
};

TEST_F(LowFlowTextFitTest, TheWizardsGradationStepAsksForACulvertGradationInWholeWords) {
  // The crossing is selected before the wizard is built, and the index counts from 0, so this is
  // the second crossing of the store.
  SelectCrossing(1);
  AOP::LowFlowDlg::CDlgLowFlow wizard;
  DialogHost host(wizard);
  qv7test::StartActive(host);
  QTest::mouseClick(host.widgetFor(AOP::WizardFrame::kNextId), Qt::LeftButton);
  QApplication::processEvents();
  // Steps count from 0: one click on Next leads from step 0 to step 1.
  ASSERT_EQ(wizard.CurrentStep(), 1);
  // The tab's page has a dialog host of its own, so the grid is asked of that inner host and not
  // of the wizard's. The cast gives null if the id belongs to another kind of widget.
  auto* tab = dynamic_cast<TabView*>(host.widgetFor(AOP::WizardFrame::kGradationHostId));
  ASSERT_TRUE(tab != nullptr && tab->pageHost(0) != nullptr);
  SheetView* view =
      tab->pageHost(0)->sheetFor(AOP::LowFlowGradationDlg::CDlgLowFlowGradation::kGridId);
  ASSERT_NE(view, nullptr);
  // The request for a gradation must be in the grid before its texts are measured; row 0 is a
  // valid place for it.
  ASSERT_GE(FindSheetRow(wizard.m_gradationPage.Grid(), AopPages::kEnterGradationFirst), 0);
  EXPECT_EQ(CutCells(*view), std::vector<std::string>{});
  qv7test::SaveGalleryPicture(host, "low_flow_wizard-gradations-no_culvert_gradation");

  // The window grows from the size it opened at, so this step is wider than the first whatever
  // size the dialog chose.
  host.resize(host.width() + 300, host.height() + 100);
  QApplication::processEvents();
  EXPECT_EQ(CutCells(*view), std::vector<std::string>{});
}

// The stream-simulation and low-flow pages in their tab host: every grid's texts whole at the
// host's size and after the window grows to 900 x 800. A drop-down is measured by the choice it
// shows; the widest-choice rule is the fit's own.
class AopPagesTextFitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    qv7test::LoadAopPageStore();
    // The first culvert of each crossing is marked as having its Manning's n set, in the loaded
    // copy only. The index needs every crossing of the store to have at least one culvert.
    for (ECrossing& c : g_crossings) c.m_culverts[0].m_manningsNSet = true;
  }
  void TearDown() override { qv7test::ClearAopPageStore(); }

  // Answers null when the tab, its first page or the grid is not there, so callers have to check
  // the result before they use it.
  static SheetView* Sheet(DialogHost& host, int gridId) {
    auto* tab = dynamic_cast<TabView*>(host.widgetFor(qv7test::AopPageHost::kTabId));
    if (tab == nullptr || tab->pageHost(0) == nullptr) return nullptr;
    return tab->pageHost(0)->sheetFor(gridId);
  }
  // The page's grids whole now, after the resize and back at the first size.
  static void ExpectWhole(DialogHost& host, const std::vector<int>& gridIds,
                          const std::string& picture) {
    // The opening size is kept before the first resize, because the last pass returns to it. A
    // grid that grows well but does not shrink back fails on that pass.
    const QSize first = host.size();
    for (const QSize size : {first, QSize(900, 800), first}) {
      host.resize(size);
      QApplication::processEvents();
      for (int id : gridIds) {
        SheetView* view = Sheet(host, id);
        // A missing grid ends this helper only, not the test that called it; the failure is still
        // recorded with the grid's id.
        ASSERT_NE(view, nullptr) << id;
        EXPECT_EQ(CutCells(*view), std::vector<std::string>{})
            << "grid " << id << " at " << size.width() << "x" << size.height();
      }
      // The condition holds on the first and on the last pass, so the picture is saved at the
      // opening size, also after the window has been larger.
      if (!picture.empty() && size == first) qv7test::SaveGalleryPicture(host, picture);
    }
  }
};

TEST_F(AopPagesTextFitTest, TheAlignPageShowsItsDropDownsUnitsAndLabelsWhole) {
  {
    // The order of declaration matters: page, then its tab model, then the window. They are
    // destroyed in reverse, so the window goes before the model it shows, and the model before the
    // page it refers to.
    AOP::AlignDlg::CDlgAlign page;
    // The values are computed before the checks are refreshed, so the check grid is filled from
    // current results.
    qv7test::AopPageHost model(page, [&] {
      page.m_reachData.Compute();
      page.RefreshChecks(true);
    });
    DialogHost host(model);
    qv7test::StartActive(host);
    SheetView* checks = Sheet(host, AOP::kAlignCheckGridId);
    ASSERT_NE(checks, nullptr);
    // The channel box adds the side-slope row with its "(_H:1V)" unit.
    const int channel = FindSheetRow(page.CheckGrid(),
                                     "  Create Low Flow Channel in Culvert's Embedment? (Step 12)");
    ASSERT_GT(channel, 0);
    // The row is scrolled into view first, since the rectangle asked for next is used as a place
    // to click and has to lie on screen.
    page.CheckGrid().EnsureVisible(channel, 1);
    QApplication::processEvents();
    GridRect cell;
    ASSERT_TRUE(page.CheckGrid().GetCellRect(channel, 1, cell));
    // The click goes to the middle of the check box's square, not of the cell. A square starting
    // at 10 and 13 wide is hit at 10 + 6 = 16.
    const GridRect square = CheckBoxSquare(cell);
    QTest::mouseClick(checks->viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(square.left + square.Width() / 2, square.top + square.Height() / 2));
    QApplication::processEvents();
    // Proves that the click reached the data. Had it missed, the grids would be measured without
    // the added side-slope row and the test would say nothing about its unit.
    ASSERT_TRUE(page.m_reachData.m_lowFlowChannel);
    ExpectWhole(host, {AOP::kAlignCulvertGridId, AOP::kAlignCheckGridId},
                "aop_align_page-text_fit");
  }
}

TEST_F(AopPagesTextFitTest, TheLowFlowAlignPageShowsItsTextsWhole) {
  {
    SelectCrossing(1);
    AOP::LowFlowAlignDlg::CDlgLowFlowAlign page;
    qv7test::AopPageHost model(page, [&] {
      page.m_lowFlowData.Compute();
      page.RefreshChecks(true);
    });
    DialogHost host(model);
    qv7test::StartActive(host);
    ExpectWhole(host, {AOP::kAlignCulvertGridId, AOP::kAlignCheckGridId},
                "aop_low_flow_align_page-text_fit");
  }
}

TEST_F(AopPagesTextFitTest, TheGradationPageShowsItsCheckBoxCaptionsWhole) {
  {
    // The first crossing's reach data is computed before the page is built, and the test stops if
    // that fails, so the page never opens on uncomputed data here.
    ASSERT_TRUE(g_crossings[0].m_output.m_reachData->Compute());
    AOP::GradationDlg::CDlgGradation page;
    qv7test::AopPageHost model(page, [&] { page.RefreshPage(true); });
    DialogHost host(model);
    qv7test::StartActive(host);
    ExpectWhole(host,
                {AOP::GradationDlg::CDlgGradation::kReachGridId,
                 AOP::GradationDlg::CDlgGradation::kCulvertBedGridId},
                "aop_gradation_page-text_fit");
  }
}

TEST_F(AopPagesTextFitTest, TheLowFlowGradationPageShowsItsTextsWhole) {
  {
    SelectCrossing(1);
    // This is a reference into the global store, so the values set here are the crossing's own.
    // The D values are derived from the series and have to be updated after it changes, before the
    // page is built.
    AOP::AOPGradationData& bed = g_crossings[1].m_output.m_lowFlowData->m_upperBedGradation;
    bed.m_gradationTable.SetXValues({0.043, 0.069, 0.148, 0.636, 0.935});
    bed.UpdateDValuesFromSeries();
    AOP::LowFlowGradationDlg::CDlgLowFlowGradation page;
    qv7test::AopPageHost model(page, [&] {
      page.RefreshPage(true);
      page.FillGrid(false);
    });
    DialogHost host(model);
    qv7test::StartActive(host);
    // The row with the computed roughness has to be there before the texts are measured; otherwise
    // a shorter grid could pass without it.
    ASSERT_GT(FindSheetRow(page.Grid(), "  Manning's n computed at Peak Flow"), 0);
    ExpectWhole(host, {AOP::LowFlowGradationDlg::CDlgLowFlowGradation::kGridId},
                "aop_low_flow_gradation_page-text_fit");
  }
}

TEST_F(AopPagesTextFitTest, TheReachDataPageShowsItsTextsWhole) {
  {
    AOP::ReachDataDlg::CDlgReachData page;
    // The input page follows the same order as the pages above: compute first, then fill the grid,
    // so the texts measured include the results.
    qv7test::AopPageHost model(page, [&] {
      page.m_reachData.Compute();
      page.FillGrid(true);
    });
    DialogHost host(model);
    qv7test::StartActive(host);
    ExpectWhole(host, {AOP::kInputPageGridId}, "");
  }
}

TEST_F(AopPagesTextFitTest, TheLowFlowDataPageShowsItsTextsWhole) {
  {
    SelectCrossing(1);
    AOP::LowFlowDataDlg::CDlgLowFlowData page;
    // Computed before the grid is filled, because the rows show values taken from the low-flow
    // data.
    qv7test::AopPageHost model(page, [&] {
      page.m_lowFlowData.Compute();
      page.FillGrid(true);
    });
    DialogHost host(model);
    qv7test::StartActive(host);
    ExpectWhole(host, {AOP::kInputPageGridId}, "");
  }
}

class ReportListsTextFitTest : public ::testing::Test {
 protected:
  using D = ReportGenerator::CDlgReportGenerator;
  // The global store and folders are reset before the example is read, so nothing left by an
  // earlier test mixes with it.
  void SetUp() override {
    ResetProjectStore();
    ResetFilesFolders();
    ASSERT_TRUE(daReadQV7ProjectFile(
        std::string(QV7_SOURCE_DIR) + "/examples/open_run_save/two_crossings.qv7", true));
    // The project is read from the examples but then named as a file in the temporary folder, so
    // paths derived from its name do not lead back into the source tree.
    SetProjectFileName(dir.path() + "two_crossings.qv7");
    files.ExpectCancel();
  }
  // Waiting events are handled first, while the project they may refer to is still loaded.
  void TearDown() override {
    QApplication::processEvents();
    ResetProjectStore();
    ResetFilesFolders();
  }
  // The items of the list wider than the room its viewport gives them.
  static std::vector<std::string> CutItems(QListWidget& list) {
    std::vector<std::string> cut;
    // Only the text's own length is compared, without any margin the list adds; the tests of the
    // scroll bar's range cover what this leaves out. A text exactly as wide as the viewport counts
    // as whole.
    const QFontMetrics metrics(list.font());
    for (int i = 0; i < list.count(); ++i)
      if (metrics.horizontalAdvance(list.item(i)->text()) > list.viewport()->width())
        cut.push_back(list.item(i)->text().toStdString());
    return cut;
  }
  // The folder must be declared before the environment entry that uses its path: members are built
  // in this order and destroyed in reverse, so the folder outlasts the entry.
  qv7test::ScopedTempDir dir;
  qv7test::ScopedEnv home{"HOME", dir.path().c_str()};
  qv7test::ScriptedFileDialogs files;
};

TEST_F(ReportListsTextFitTest, FieldListsShowEveryItemWholeAndGainWhatTheWindowGains) {
  D dialog;
  DialogHost host(dialog);
  qv7test::StartActive(host);
  auto* available = qobject_cast<QListWidget*>(host.widgetFor(D::kAvailableId));
  auto* included = qobject_cast<QListWidget*>(host.widgetFor(D::kIncludedId));
  ASSERT_TRUE(available != nullptr && included != nullptr);
  ASSERT_EQ(available->count(), 28);
  EXPECT_EQ(CutItems(*available), std::vector<std::string>{});
  // A scroll range of 0 says that the list itself sees nothing to scroll to sideways, margins
  // included.
  EXPECT_EQ(available->horizontalScrollBar()->maximum(), 0);

  // Every field in the included list, the longest among them.
  QTest::mouseClick(qobject_cast<QPushButton*>(host.widgetFor(D::kIncludeAllId)), Qt::LeftButton);
  QApplication::processEvents();
  // All 28 fields must have moved over, so the longest one is measured in this list too.
  ASSERT_EQ(included->count(), 28);
  EXPECT_EQ(CutItems(*included), std::vector<std::string>{});
  EXPECT_EQ(included->horizontalScrollBar()->maximum(), 0);

  const int availableBefore = available->width(), includedBefore = included->width();
  const int heightBefore = included->height();
  QWidget* ok = host.widgetFor(IDOK);
  ASSERT_NE(ok, nullptr);
  // The button's distance from the lower right corner is kept for later. With a window of 600 x
  // 400 and the button ending at 580, 390 it is 20, 10; after growing by 200 x 100 the button must
  // end at 780, 490.
  const QPoint okFromCorner = QPoint(host.width(), host.height()) - ok->geometry().bottomRight();
  host.resize(host.width() + 200, host.height() + 100);
  QApplication::processEvents();
  // Only the sum of the two widths is fixed: the lists share the 200 pixels between them, in
  // whatever proportion. The height is not shared, so the list gains the full 100.
  EXPECT_EQ(available->width() + included->width(), availableBefore + includedBefore + 200);
  EXPECT_EQ(included->height(), heightBefore + 100);
  EXPECT_EQ(QPoint(host.width(), host.height()) - ok->geometry().bottomRight(), okFromCorner);
  EXPECT_FALSE(available->geometry().intersects(included->geometry()));
  EXPECT_EQ(CutItems(*available), std::vector<std::string>{});

  // Back to the designed size, where the longest item is cut: a whole item shows no tip, the cut
  // one its whole text.
  host.resize(dialog.DesignedWidth(), dialog.DesignedHeight());
  QApplication::processEvents();
  // Asking for value 0 of an empty result gives null instead of failing, which the next check
  // relies on.
  QListWidgetItem* whole = included->findItems("Site Data", Qt::MatchExactly).value(0);
  ASSERT_NE(whole, nullptr);
  // The item is scrolled into view before its rectangle is read, so that its centre is a point
  // inside the viewport.
  included->scrollToItem(whole);
  const QPoint wholeAt = included->visualItemRect(whole).center();
  // The tip event is sent straight to the viewport, which spares the test the hover delay and the
  // position of the real mouse.
  QHelpEvent none(QEvent::ToolTip, wholeAt, included->viewport()->mapToGlobal(wholeAt));
  QApplication::sendEvent(included->viewport(), &none);
  EXPECT_TRUE(QToolTip::text().isEmpty());
  // The items are measured again, as the window is narrower now. At least one has to be cut, or
  // there would be no item to show a tip for.
  const std::vector<std::string> cut = CutItems(*included);
  ASSERT_FALSE(cut.empty());
  // This is the first cut item in list order; any cut item would serve, as each has to show its
  // whole text.
  const QString longest = QString::fromStdString(cut.front());
  QListWidgetItem* item = included->findItems(longest, Qt::MatchExactly).value(0);
  ASSERT_NE(item, nullptr);
  included->scrollToItem(item);
  const QPoint at = included->visualItemRect(item).center();
  QHelpEvent tip(QEvent::ToolTip, at, included->viewport()->mapToGlobal(at));
  QApplication::sendEvent(included->viewport(), &tip);
  EXPECT_EQ(QToolTip::text(), longest);
}

// A grid's notes wrapped to fit the designed width, in a window that could hold them on one line,
// read as a column of single words: the dialog opens as wide as they need, or as the screen allows,
// and no wider.
TEST(SettingsTextFitTest, TheDialogOpensWideEnoughForItsNotesOnOneLine) {
  qv7test::ScopedTempDir dir;
  // The data folder is redirected before the profile database is reset, so what the test loads or
  // writes goes to the temporary folder and not to the user's own.
  qv7test::ScopedEnv env("XDG_DATA_HOME", (dir.path() + "data/").c_str());
  ResetProfileDatabase();
  {
    ProfileDlgQV::CDlgFWProfile dialog(EProfileDatabase().GetGradationUnits());
    // The designed width is read before the host exists, because the opening window may widen the
    // dialog.
    const int designed = dialog.ClientWidth();
    DialogHost host(dialog);
    qv7test::StartActive(host);
    QApplication::processEvents();
    SheetView* view = host.sheetFor(ProfileDlgQV::CDlgFWProfile::kGridId);
    ASSERT_NE(view, nullptr);
    // The screen's free width less the window's borders is the widest the content can be. With
    // 1920 free, a frame of 1210 and a content of 1200, that is 1910.
    const int room =
        host.screen()->availableGeometry().width() - (host.frameGeometry().width() - host.width());
    EXPECT_GT(host.width(), designed) << "the notes do not fit the designed width";
    // Below the screen's limit the window must have given the notes all they need, so no cell may
    // be wrapped to fit. At the limit notes may wrap, and only the full use of the screen is asked
    // for.
    if (host.width() < room) {
      EXPECT_EQ(view->unwrappedShortfall(), 0);
      CSpreadSheetZOLT& grid = view->model();
      for (int r = 0; r < grid.GetRowCount(); ++r)
        for (int c = 0; c < grid.GetColumnCount(); ++c)
          EXPECT_FALSE(grid.GetCell(r, c)->GetFormat() & kTextWrappedToFit)
              << r << "," << c << ": " << grid.GetCell(r, c)->GetText();
      // The window stops where the widest note ends.
      EXPECT_LT(view->viewport()->width() - GridUnwrappedWidth(grid), 8);
    } else {
      EXPECT_GE(host.width(), room);
    }
    // Holds in both cases: wrapped or not, no text may be cut.
    EXPECT_TRUE(CutCells(*view).empty());
  }
  // The dialog and its window are gone by the end of the block above, and the redirected data
  // folder is still in force, so the database is reset with nothing using it.
  ResetProfileDatabase();
}

}  // namespace

}  // namespace text_fit_gallery_test_file
