// Gallery pictures of the series editor (the standard crossing's user flows after a flow was
// typed and the count changed; a riprap curve, view-only), its log-x plot window opened by
// the Plot button, the settings dialog after choosing "Large", a three-page tab dialog after
// a tab click, and the scrolling credits after some ticks.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QTest>

#include "channel/profile_database.h"
#include "channel/riprap_class.h"
#include "crossing_fixtures.h"
#include "dialogs/settings_dialog.h"
#include "dialogs/points/xy_series_editor.h"
#include "foundation/settings/analysis_options.h"
#include "gui/views/control_views.h"
#include "gui/dialog_host.h"
#include "gui/plot_windows.h"
#include "gui/views/sheet_view.h"
#include "manual_timers.h"
#include "qt/gallery.h"
#include "qt/host_input.h"
#include "scripted_messages.h"
#include "test_support.h"
#include "ui/dialog/tab_dialog.h"
#include "ui/grid/sheet_rows.h"
#include "ui/plot/plot.h"
#include "ui/plot/plot_hosts.h"
#include "ui/plot/plot_properties.h"

namespace controls_gallery_test_file {

namespace {

using XYSeries::CDlgXYSeries;

// Options, plot state, charts and plot hosts live outside the test objects, so they are reset on
// both sides of each test. A picture then starts from the same state whichever test ran before it.
class ControlsGalleryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetAnalysisOptions();
    ResetPlotState();
    ResetCharts();
    ResetPlotHosts();
  }
  void TearDown() override {
    // The plots are closed first and the event loop is run once, so that events raised by the
    // closing are handled while the plot hosts and charts they may refer to have not yet been
    // reset.
    CloseSeriesPlots();
    QApplication::processEvents();
    ResetPlotHosts();
    ResetPlotState();
    ResetCharts();
    ResetAnalysisOptions();
    ResetSheetGlobals();
  }
};

TEST_F(ControlsGalleryTest, SeriesEditorOnTheUserFlows) {
  ECrossing crossing = qv7test::StandardTwoPipeCrossing();
  // Three flows give the series three points; the change of the count further down takes it from 3
  // to 5.
  qv7test::SetUserFlows(crossing, {100, 200, 300});
  CDlgXYSeries dialog(crossing.m_output.m_crossingFlow.m_userSeries);
  DialogHost host(dialog);
  qv7test::StartActive(host);
  SheetView* view = host.sheetFor(CDlgXYSeries::kGridId);
  ASSERT_NE(view, nullptr);
  // Sheet row 2 belongs to the second point, index 1 in m_yValues, so a point's row is its index
  // plus one. The column is asked of the dialog rather than written as a number.
  qv7test::TypeIntoCell(*view, 2, dialog.YColumn(), "250");
  EXPECT_EQ(dialog.Series().m_yValues[1], 250.0);
  auto* count = qobject_cast<QLineEdit*>(host.widgetFor(CDlgXYSeries::kCountId));
  ASSERT_NE(count, nullptr);
  count->setFocus();
  // Selecting the whole text first makes the typed 5 replace the old count; without it the digit
  // would be added to what is already there.
  QTest::keyClick(count, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(count, "5");
  QTest::keyClick(count, Qt::Key_Tab);  // the count applies as the edit loses the focus
  QApplication::processEvents();
  EXPECT_EQ(dialog.Series().GetNumPoints(), 5);
  qv7test::SaveGalleryPicture(host, "xy-series-editor");
}

// Builds the view-only series that two tests share. The upper limit is copied out of the local
// riprap object and the copy is renamed and marked, so the returned curve does not depend on that
// object.
XYSeries::EXYSeries ClassSevenUpper() {
  RiprapClass riprap(7, "mm");
  XYSeries::EXYSeries curve = riprap.m_upper;
  curve.m_seriesName = riprap.m_name + " upper limit";
  curve.m_viewOnly = true;
  return curve;
}

TEST_F(ControlsGalleryTest, SeriesEditorOnARiprapCurve) {
  CDlgXYSeries dialog(ClassSevenUpper());
  DialogHost host(dialog);
  qv7test::StartActive(host);
  EXPECT_NE(dialog.Heading('x').find("(mm)"), std::string::npos) << dialog.Heading('x');
  // The count edit is disabled because ClassSevenUpper marks the curve view-only; on the editable
  // user flows the same edit takes typing.
  EXPECT_FALSE(dialog.GetControl(CDlgXYSeries::kCountId)->IsEnabled());
  SheetView* view = host.sheetFor(CDlgXYSeries::kGridId);
  // cellRect gives viewport coordinates, so the click has to go to the viewport and not to the
  // view itself. It only moves the selection; nothing is typed into this curve.
  QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier,
                    view->cellRect(3, 1).center());
  qv7test::SaveGalleryPicture(host, "xy-series-editor-riprap");
}

TEST_F(ControlsGalleryTest, PlotWindowFromThePlotButton) {
  // Declared before the dialog and its host, so the factory is destroyed after both of them.
  QtPlotHostFactory factory;
  SetPlotHostFactory(&factory);
  CDlgXYSeries dialog(ClassSevenUpper());
  DialogHost host(dialog);
  qv7test::StartActive(host);
  auto* plotButton = qobject_cast<QPushButton*>(host.widgetFor(CDlgXYSeries::kPlotId));
  ASSERT_NE(plotButton, nullptr);
  QTest::mouseClick(plotButton, Qt::LeftButton);
  // Exactly one top-level host means that the click opened one window. This has to be an ASSERT,
  // since the next line takes the front element and there must be one.
  ASSERT_EQ(g_plotHosts.topLevel.size(), 1u);
  auto* window = dynamic_cast<CPlotWindowTop*>(g_plotHosts.topLevel.front());
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->size(), QSize(500, 500));
  // Starts at 0, so the expected 2 can only have come from the plot's property.
  int logX = 0;
  ASSERT_TRUE(LastSeriesPlot()->GetIntProperty(PlotProp::kLogX, logX));
  EXPECT_EQ(logX, 2);
  QApplication::processEvents();
  qv7test::SaveGalleryPicture(*window, "xy-series-plot");
  // The registered pointer refers to a local object, so it is cleared before that object goes out
  // of scope.
  SetPlotHostFactory(nullptr);
}

TEST_F(ControlsGalleryTest, SettingsDialogAfterChoosingLarge) {
  qv7test::ScopedTempDir dir;
  // The variable is set before the database is reset, so whatever then looks up the XDG data
  // directory is led into the temporary folder and not into the user's own. Locals are destroyed
  // in reverse order, so the variable's guard ends before the folder's.
  qv7test::ScopedEnv env("XDG_DATA_HOME", (dir.path() + "data/").c_str());
  ResetProfileDatabase();
  {
    // The dialog and its host live in an inner block so that both are gone when the database is
    // reset again after it.
    ProfileDlgQV::CDlgFWProfile dialog(EProfileDatabase().GetGradationUnits());
    DialogHost host(dialog);
    qv7test::StartActive(host);
    host.resize(host.width() + 420, host.height());  // room for the notes
    QApplication::processEvents();
    SheetView* view = host.sheetFor(ProfileDlgQV::CDlgFWProfile::kGridId);
    ASSERT_NE(view, nullptr);
    const QRect cell = view->cellRect(4, 1);
    // The click lands 3 pixels in from the cell's right and top edges, on the arrow that opens the
    // option list; a click in the middle of the cell would miss it.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(cell.right() - 3, cell.top() + 3));
    QListWidget* list = view->optionList();
    ASSERT_NE(list, nullptr);
    // Item 2 is the third entry, counting from zero, and the same index is expected in
    // iconSizePreference, while the cell shows the entry's text, "Large".
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                      list->visualItemRect(list->item(2)).center());
    EXPECT_EQ(dialog.WorkingSettings().iconSizePreference, 2);
    EXPECT_EQ(view->model().GetText(4, 1), "Large");
    qv7test::SaveGalleryPicture(host, "settings-dialog");
  }
  // Runs while the temporary folder and the variable are still in force, because their guards end
  // only with the test body.
  ResetProfileDatabase();
}

// ---------------------------------------------------------------- tab dialog

DialogTemplate PageTemplate(int id, const std::string& title, const std::string& field) {
  // Every page made here uses the same control ids 11, 12 and 13, so an id is unique only within
  // its page and a control must be looked up through the page that holds it.
  return DialogTemplate{id,
                        title,
                        190,
                        90,
                        false,
                        {
                            {ControlKind::kStatic, IDC_STATIC, field + ":", 8, 10, 60, 8},
                            {ControlKind::kEdit, 11, "", 72, 8, 100, 14},
                            {ControlKind::kStatic, IDC_STATIC, "Notes:", 8, 30, 60, 8},
                            {ControlKind::kEdit, 12, "", 72, 28, 100, 14},
                            {ControlKind::kCheckBox, 13, "Use for the design", 8, 52, 120, 10},
                        }};
}

// The numbers keep a margin of 7: the tab ends at 7 + 206 = 213 of 220 across, as does Cancel at
// 163 + 50, and the buttons end at 149 + 14 = 163 of 170 down.
const DialogTemplate kPagesTemplate{
    402,
    "Reach Data",
    220,
    170,
    false,
    {
        {ControlKind::kTab, 300, "", 7, 7, 206, 134},
        {ControlKind::kButton, IDOK, "OK", 108, 149, 50, 14, kStyleDefault},
        {ControlKind::kButton, IDCANCEL, "Cancel", 163, 149, 50, 14},
    }};

// Creates the base dialog from the template, then puts a real tab dialog in place of the
// template's tab control. The pages are owned here; the tab dialog is handed plain pointers to
// them.
class PagesDialog : public CDialogZOLT {
 public:
  PagesDialog() : CDialogZOLT(kPagesTemplate) {
    const char* titles[] = {"Upstream", "Culvert", "Downstream"};
    const char* fields[] = {"Reach name", "Barrel name", "Reach name"};
    for (int i = 0; i < 3; ++i)
      pages.push_back(
          std::make_unique<zrs::CPropertyPageZOLT>(PageTemplate(610 + i, titles[i], fields[i])));
    // The new control takes over the id and rectangle of the one it replaces, so the rectangle
    // must be read before the swap.
    auto made = std::make_unique<zrs::CTabDialogZOLT>(300, "", GetControl(300)->Rect(), kStyleNone);
    for (auto& p : pages) made->AddPage(p.get());
    // Pages are added before this line because the move leaves made empty. The cast is sound if
    // ReplaceControl hands back the control it was given, and tab is then a plain pointer that
    // owns nothing.
    tab = static_cast<zrs::CTabDialogZOLT*>(ReplaceControl(std::move(made)));
  }
  bool OnInitDialog() override {
    CDialogZOLT::OnInitDialog();
    // The tab is set up after the base class has done its own initialisation, and by then the
    // constructor has added all three pages.
    tab->Setup();
    return true;
  }
  std::vector<std::unique_ptr<zrs::CPropertyPageZOLT>> pages;
  zrs::CTabDialogZOLT* tab;
};

TEST_F(ControlsGalleryTest, TabDialogAfterATabClick) {
  PagesDialog dialog;
  DialogHost host(dialog);
  qv7test::StartActive(host);
  auto* view = dynamic_cast<TabView*>(host.widgetFor(300));
  ASSERT_NE(view, nullptr);
  // Tab 1 is the second one, "Culvert", so the click has to switch away from the first page.
  QTest::mouseClick(view->tabBar(), Qt::LeftButton, Qt::NoModifier,
                    view->tabBar()->tabRect(1).center());
  EXPECT_EQ(dialog.tab->GetCurSel(), 1);
  // The search starts at the host of page 1, since id 11 exists on all three pages.
  auto* name = qobject_cast<QLineEdit*>(view->pageHost(1)->widgetFor(11));
  ASSERT_NE(name, nullptr);
  EXPECT_TRUE(name->isVisible());
  name->setFocus();
  QTest::keyClicks(name, "Barrel A");
  // Reading the text back from pages[1] shows that the typing reached the page's own control and
  // not just the widget.
  EXPECT_EQ(dialog.pages[1]->GetItemText(11), "Barrel A");
  qv7test::SaveGalleryPicture(host, "tab-dialog");
}

// ---------------------------------------------------------------- credits

const DialogTemplate kCreditsTemplate{
    403,
    "About QV-7",
    200,
    150,
    false,
    {
        {ControlKind::kCredits, 400, "", 7, 7, 186, 118},
        {ControlKind::kButton, IDOK, "OK", 143, 131, 50, 14, kStyleDefault},
    }};

// Swaps the template's credits control for one that the dialog fills itself, the same way
// PagesDialog does with its tab.
class CreditsDialog : public CDialogZOLT {
 public:
  CreditsDialog() : CDialogZOLT(kCreditsTemplate) {
    credits = static_cast<CCredits*>(
        ReplaceControl(std::make_unique<CCredits>(400, "", GetControl(400)->Rect(), kStyleNone)));
    credits->m_titleColor = RgbColor(102, 187, 187);
    credits->m_subtitleColor = RgbColor(184, 240, 240);
    // The style constant is appended to the text, so each line carries its own style. Five texts
    // and the blank line make the six lines that the test expects to have scrolled in.
    credits->AddLine(std::string("QV-7") + kCreditsHeading);
    credits->AddBlankLine();
    credits->AddLine(std::string("Culvert Hydraulics") + kCreditsTitle);
    credits->AddLine(std::string("Engine") + kCreditsSubtitle);
    credits->AddLine(std::string("Inlet and outlet control") + kCreditsBody);
    credits->AddLine(std::string("Water-surface profiles") + kCreditsBody);
  }
  CCredits* credits;
};

TEST_F(ControlsGalleryTest, CreditsAfterSomeTicks) {
  // Installed before the dialog exists, so that the scrolling is driven by Advance and not by the
  // clock, and the picture shows the same position on each run.
  qv7test::ManualTimers timers;
  CreditsDialog dialog;
  DialogHost host(dialog);
  qv7test::StartActive(host);
  QApplication::processEvents();
  auto* view = dynamic_cast<CreditsView*>(host.widgetFor(400));
  ASSERT_NE(view, nullptr);
  // repaint paints at once instead of queueing an update, so the credits have been drawn before
  // the next line requires them to be initialised.
  view->repaint();
  ASSERT_TRUE(dialog.credits->IsInitialised());
  // Moves the time on by 120 whole intervals, enough for the line index to come round to 0 again.
  timers.Advance(120 * CCredits::kIntervalMs);
  EXPECT_EQ(dialog.credits->CurrentLineIndex(), 0);  // all six lines in, the first again
  view->repaint();
  qv7test::SaveGalleryPicture(host, "credits");
}

}  // namespace

}  // namespace controls_gallery_test_file
