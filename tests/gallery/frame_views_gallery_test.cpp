// Gallery pictures of the main window's views on the two-crossing example (the side view after a
// click on a culvert, the front and plan views after a click on their toolbar buttons, the
// input-error plot of a crossing with an error), the welcome dialog with "Open an existing file"
// chosen, the About box, and the map viewer's blank sheet.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>

#include "app/frame/qt/main_window.h"
#include "dialogs/startup_dialogs.h"
#include "engine/crossing/crossing.h"
#include "gui/dialog_host.h"
#include "gui/plot_windows.h"
#include "gui/qt_services.h"
#include "main_frame_state.h"
#include "project/project_file.h"
#include "project/project_file_commands.h"
#include "project/project_store.h"
#include "qt/gallery.h"
#include "scripted_file_dialogs.h"
#include "test_support.h"
#include "tools/quillmap/quillmap_window.h"
#include "ui/plot/image_window.h"
#include "ui/plot/plot.h"
#include "ui/plot/plot_properties.h"
#include "ui/scripted_dialogs.h"

namespace frame_views_gallery_test_file {

namespace {

// Drives the main window, the startup dialogs and the map window with synthetic mouse clicks,
// checks the state each click leaves, and saves a picture. The fixture copies the example project
// into a temporary folder, and its Open reads that copy into the global project store before the
// window is shown. The click helpers work on the real tree and toolbar widgets, so selection and
// view changes take the same path as a user's. Crossings, file name and plot host factory are
// global, so SetUp and TearDown put them back around each test.
const std::string kExample =
    std::string(QV7_SOURCE_DIR) + "/examples/open_run_save/two_crossings.qv7";

class FrameViewsGallery : public ::testing::Test {
 protected:
  // State left by an earlier test is cleared first. The project is then copied, so the window's
  // file lives in the temporary folder and the bundled example stays as it is.
  void SetUp() override {
    qv7test::ResetMainFrameState();
    m_path = m_dir.path() + "two_crossings.qv7";
    qv7test::WriteFileBytes(m_path, qv7test::ReadFileBytes(kExample));
    SetPlotHostFactory(&m_plotWindows);
  }
  void TearDown() override {
    // The registered factory is a member of this fixture, so the global pointer has to be cleared
    // before the fixture is destroyed. The test's own MainWindow, a local of the test body, is
    // already gone by now.
    SetPlotHostFactory(nullptr);
    DeleteAllCrossings();
    qv7test::ResetMainFrameState();
  }
  // Reads the copy and then sets the project globals and the title by hand, as no File command
  // runs here. The window gets a fixed size before it is shown so that pictures keep the same
  // dimensions, and waiting for exposure makes sure there is something to click and picture.
  void Open(MainWindow& window) {
    ASSERT_TRUE(daReadQV7ProjectFile(m_path, true));
    g_projectNamed = true;
    g_currentFileName = m_path;
    UpdateMainWindowTitle("two_crossings.qv7");
    window.resize(1280, 760);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  }
  // Both indexes count from zero: (0, 1) is the second culvert of the first crossing. visualRect
  // is in viewport coordinates, so the click goes to the viewport and not to the tree view itself.
  // The point lies 40 pixels right of the item's left edge, at mid-height, to land on the label.
  static void ClickItem(MainWindow& window, int crossing, int culvert) {
    const QModelIndex index = window.TreeIndex(window.Tree().Find(crossing, culvert));
    ASSERT_TRUE(index.isValid());
    const QRect rect = window.TreeView()->visualRect(index);
    QTest::mouseClick(window.TreeView()->viewport(), Qt::LeftButton, {},
                      QPoint(rect.left() + 40, rect.center().y()));
    // Lets work posted by the click finish before the caller looks at the views.
    QApplication::processEvents();
  }
  // Finds the toolbar by its Qt object name. The slot is a position in the bar's action list,
  // where a separator would count too, so inserting an action shifts the slots used by the tests.
  static void ClickButton(MainWindow& window, const char* bar, int slot) {
    auto* toolbar = window.findChild<QToolBar*>(bar);
    ASSERT_NE(toolbar, nullptr);
    QWidget* button = toolbar->widgetForAction(toolbar->actions().at(slot));
    ASSERT_NE(button, nullptr);
    // Qt ignores clicks on a disabled button, so without this check the failure would only show
    // later, as a view that did not change.
    ASSERT_TRUE(button->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton);
    QApplication::processEvents();
  }
  // Gives an empty string when the MDI area has no current subwindow.
  static std::string ViewTitle(MainWindow& window) {
    QMdiSubWindow* sub = window.MdiArea()->currentSubWindow();
    return sub ? sub->windowTitle().toStdString() : std::string();
  }

  qv7test::ScopedTempDir m_dir;
  // Must stay below m_dir: members are initialised in declaration order, and this one reads the
  // folder's path. Destruction runs the other way, so the variable is released before the folder.
  qv7test::ScopedEnv m_config{"XDG_CONFIG_HOME", m_dir.path().c_str()};
  std::string m_path;
  QtPlotHostFactory m_plotWindows;  // the views' plots open in the window's MDI area
};

TEST_F(FrameViewsGallery, SideFrontAndPlanViews) {
  MainWindow window;
  Open(window);
  ClickItem(window, 0, 1);
  ASSERT_NE(window.Controller().ViewPlot(), nullptr);
  EXPECT_EQ(window.Controller().ViewType(), 0);
  EXPECT_EQ(window.MdiArea()->subWindowList().size(), 1);
  qv7test::SaveGalleryPicture(window, "main-window-side-view");

  ClickButton(window, "Views", 1);  // Front View
  EXPECT_EQ(window.Controller().ViewType(), 1);
  std::string title;
  window.Controller().ViewPlot()->GetStringProperty(PlotProp::kMainTitle, title);
  // rfind with start position 0 can only match at the beginning, so a result of 0 means that the
  // title starts with this text, whatever follows it.
  EXPECT_EQ(title.rfind("Crossing: Mill Creek", 0), 0u) << title;
  qv7test::SaveGalleryPicture(window, "main-window-front-view");

  // A map of the site with both crossings placed on it.
  QImage map(900, 645, QImage::Format_RGB888);
  map.fill(QColor(236, 240, 228));
  {
    // The inner block ends the painter before the image is saved; a QPainter should no longer be
    // active on an image that is being written out.
    QPainter p(&map);
    p.setPen(QPen(QColor(120, 120, 120), 14));
    p.drawLine(0, 330, 900, 300);  // the road
    p.setPen(QPen(QColor(90, 140, 210), 8));
    p.drawLine(220, 0, 320, 645);  // Mill Creek
    p.drawLine(640, 0, 600, 645);  // the hillside drain
  }
  const std::string bmp = m_dir.path() + "site.bmp";
  ASSERT_TRUE(map.save(QString::fromStdString(bmp), "BMP"));
  const int xs[] = {270, 615};
  for (int k = 0; k < 2; ++k) {
    GetCrossing(k).m_hasMapLocation = true;
    GetCrossing(k).m_mapLocationX = xs[k];
    // Gives y 318 for the first crossing and 308 for the second, which puts the marks near where
    // the streams meet the road. At x = 270 the road line is at 330 - 30 * 270 / 900 = 321, and at
    // x = 615 it is at 309.5. Moving a drawn line means moving these points too.
    GetCrossing(k).m_mapLocationY = 318 - 10 * k;
  }
  // The image is set before the button is clicked, so the plan view has the map to show when it
  // opens.
  window.Controller().SetImageFile(bmp);
  ClickButton(window, "Views", 2);  // Plan View
  ASSERT_NE(window.Controller().ImageWindow(), nullptr);
  EXPECT_EQ(window.Controller().ViewPlot(), nullptr);
  EXPECT_EQ(window.MdiArea()->subWindowList().size(), 1) << "the plan view replaces the plot";
  EXPECT_EQ(ViewTitle(window), "Project: " + m_path);
  qv7test::SaveGalleryPicture(window, "main-window-plan-view");
}

TEST_F(FrameViewsGallery, TheInputErrorPlot) {
  MainWindow window;
  Open(window);
  // A negative minimum flow, written straight into the stored crossing, is the input error this
  // picture needs.
  GetCrossing(1).m_output.m_crossingFlow.m_dischargeMethod = crossingFlow::kMinDesignMax;
  GetCrossing(1).m_output.m_crossingFlow.m_minimumFlow = -5.0;
  // The edits above bypass the input dialog, so the controller is told to drop its validation
  // before the click selects the changed crossing.
  window.Controller().DropValidation();
  ClickItem(window, 1, 0);
  ASSERT_NE(window.Controller().ViewPlot(), nullptr);
  EXPECT_EQ(window.Controller().ViewPlot()->m_menuId, 212);
  EXPECT_FALSE(window.MenuAction(32937)->isEnabled());
  qv7test::SaveGalleryPicture(window, "main-window-error-plot");
}

// The welcome dialog's Open, as a new user starts: the window shows the first crossing's first
// culvert in its side view, legend and all, as File › Open does.
TEST_F(FrameViewsGallery, TheWindowAfterTheWelcomeDialogsOpen) {
  MainWindow window;
  window.resize(1280, 760);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  qv7test::ScriptedDialogs dialogs;
  qv7test::ScriptedFileDialogs files;
  // Both scripts are queued before ShowWelcomeDialog runs, because the welcome dialog and the file
  // prompt behind it are answered from them.
  dialogs.Expect(CDlgStartup::kTemplateId, [](DialogDriver& d) {
    d.click(CDlgStartup::kOpenFileId);
    d.click(IDOK);
  });
  files.ExpectOpen({m_path});
  ShowWelcomeDialog(0, 0);
  QApplication::processEvents();
  // No tree item was clicked in this test, so the selection checked here comes from opening the
  // file alone.
  EXPECT_EQ(GetCurrentCrossingIndex(), 0);
  EXPECT_EQ(GetCurrentCulvertIndex(), 0);
  EXPECT_EQ(window.Controller().ViewType(), 0);
  ASSERT_NE(window.Controller().ViewPlot(), nullptr);
  EXPECT_EQ(GetPlotLegendLocation(window.Controller().ViewPlot()->GetChart()), 1);
  qv7test::SaveGalleryPicture(window, "main-window-after-welcome-open");
}

TEST(StartupDialogsGallery, WelcomeWithOpenAnExistingFileChosen) {
  CDlgStartup dialog(0, 0);
  DialogHost host(dialog);
  ASSERT_TRUE(host.start());
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
  QWidget* open = host.widgetFor(CDlgStartup::kOpenFileId);
  ASSERT_NE(open, nullptr);
  // Clicks 6 pixels from the left edge, at mid-height. A check or radio button reacts only on its
  // indicator and label, so the centre of a wide one can miss.
  QTest::mouseClick(open, Qt::LeftButton, {}, QPoint(6, open->height() / 2));
  QApplication::processEvents();
  EXPECT_TRUE(dialog.IsButtonChecked(CDlgStartup::kOpenFileId));
  EXPECT_TRUE(host.widgetFor(CDlgStartup::kFileKindListId)->isEnabled());
  EXPECT_FALSE(host.widgetFor(CDlgStartup::kAddCrossingId)->isEnabled());
  EXPECT_EQ(host.windowTitle(), "Welcome to QV-7");
  qv7test::SaveGalleryPicture(host, "welcome-open-existing");
}

TEST(StartupDialogsGallery, AboutAfterTheCreditsScrolledIn) {
  CAboutDlg dialog(false);
  DialogHost host(dialog);
  ASSERT_TRUE(host.start());
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
  QWidget* credits = host.widgetFor(CAboutDlg::kCreditsId);
  ASSERT_NE(credits, nullptr);
  QTest::mouseClick(credits, Qt::LeftButton);
  // At that pace 3000 ms gives about 150 steps, or 150 pixels. qWait keeps the event loop running,
  // which a plain sleep would not, so timers go on firing.
  QTest::qWait(3000);  // the credits move one pixel per 20 ms
  EXPECT_EQ(host.windowTitle(), "About QV-7");
  qv7test::SaveGalleryPicture(host, "about");
}

TEST(QuillmapGallery, TheBlankSheetAfterAnImageWasOpened) {
  // Stands in for the file system, so neither path below has to exist. Every read yields a uniform
  // 300 by 200 image with three bytes per pixel, 180000 bytes in all, and a write reports success
  // without storing anything. It is declared before the model that is built on it and so outlives
  // it.
  struct MemoryIO : quillmap::MapImageIO {
    bool FileExists(const std::string&) override { return false; }
    bool ReadImage(const std::string&, quillmap::MapImage& image) override {
      image.width = 300;
      image.height = 200;
      image.rgb.assign(300 * 200 * 3, 90);
      return true;
    }
    bool WriteFile(const std::string&, const std::string&) override { return true; }
  } io;
  quillmap::QuillmapModel model("/tmp/plan-view.bmp", io);
  model.Start();
  // An image is opened first so that the blank sheet has a source to clear; otherwise the empty
  // Source below would prove nothing.
  ASSERT_TRUE(model.OpenImage("/photo.png"));
  quillmap::QuillmapWindow window(model);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  auto* bar = window.findChild<QToolBar*>("MapCommands");
  ASSERT_NE(bar, nullptr);
  QTest::mouseClick(bar->widgetForAction(window.BlankAction()), Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_EQ(model.Source(), "");
  EXPECT_EQ(window.windowTitle(), "Quillmap - Define Map");
  qv7test::SaveGalleryPicture(window, "quillmap-blank");
  // Cancel writes nothing and ends with 1.
  QTest::mouseClick(bar->widgetForAction(window.CancelAction()), Qt::LeftButton);
  EXPECT_EQ(window.ExitStatus(), 1);
}

}  // namespace

}  // namespace frame_views_gallery_test_file
