// Gallery pictures of the main window with the two-crossing example loaded and a culvert
// selected by a click in the tree, and of the tree's culvert menu opened by a right click.
#include <gtest/gtest.h>

#include <map>

#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTreeView>

#include "app/frame/qt/main_window.h"
#include "channel/profile_database.h"
#include "foundation/settings/analysis_options.h"
#include "foundation/settings/command_line_options.h"
#include "gui/qt_services.h"
#include "gui/views/image_window_view.h"
#include "project/project_file.h"
#include "project/project_file_commands.h"
#include "project/project_store.h"
#include "qt/gallery.h"
#include "main_frame_state.h"
#include "test_support.h"

namespace main_window_gallery_test_file {

namespace {

const std::string kExample =
    std::string(QV7_SOURCE_DIR) + "/examples/open_run_save/two_crossings.qv7";

// Shows the real menu the popup service would, pictures it and closes it unchosen.
class PicturedMenus : public PopupMenuService {
 public:
  explicit PicturedMenus(std::string name = "main-window-culvert-menu") : m_name(std::move(name)) {}
  int Choose(const std::vector<PopupMenuItem>& items, ScreenPoint at) override {
    QMenu menu;
    std::map<QAction*, int> ids;
    FillQMenu(menu, items, ids);
    menu.popup(QPoint(at.x, at.y));
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&menu));
    qv7test::SaveGalleryPicture(menu, m_name);
    ++shown;
    shownItems = items;
    return 0;
  }
  int shown = 0;
  std::vector<PopupMenuItem> shownItems;

 private:
  std::string m_name;
};

void ResetAll() { qv7test::ResetMainFrameState(); }

// A copy of the example in the folder, read as the project of the window, which is shown at
// the gallery's size.
void ShowExample(MainWindow& window, const qv7test::ScopedTempDir& dir) {
  const std::string path = dir.path() + "two_crossings.qv7";
  qv7test::WriteFileBytes(path, qv7test::ReadFileBytes(kExample));
  ASSERT_TRUE(daReadQV7ProjectFile(path, true));
  g_projectNamed = true;
  g_currentFileName = path;
  UpdateMainWindowTitle("two_crossings.qv7");
  window.resize(1280, 720);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
}

TEST(MainWindowGallery, TheExampleWithACulvertSelectedAndItsMenu) {
  ResetAll();
  qv7test::ScopedTempDir dir;
  {
    MainWindow window;
    ShowExample(window, dir);
    if (HasFatalFailure()) return;

    const QModelIndex culvert = window.TreeIndex(window.Tree().Find(0, 1));
    ASSERT_TRUE(culvert.isValid());
    const QRect rect = window.TreeView()->visualRect(culvert);
    const QPoint label(rect.left() + 40, rect.center().y());
    QTest::mouseClick(window.TreeView()->viewport(), Qt::LeftButton, {}, label);
    EXPECT_EQ(GetCurrentCulvertIndex(), 1);
    qv7test::SaveGalleryPicture(window, "main-window");

    PicturedMenus menus;
    PopupMenuService* previous = GetPopupMenuService();
    SetPopupMenuService(&menus);
    QTest::mouseClick(window.TreeView()->viewport(), Qt::RightButton, {}, label);
    SetPopupMenuService(previous);
    EXPECT_EQ(menus.shown, 1);
    DeleteAllCrossings();
  }
  ResetAll();
}

// The plan view with a crossing selected: a right-click offers the crossing's commands and,
// after them, what the empty window's prompt promises (Open Image, Define Map, Remove Image).
TEST(MainWindowGallery, ThePlanViewsMenuWithACrossingSelected) {
  ResetAll();
  qv7test::ScopedTempDir dir;
  {
    MainWindow window;
    ShowExample(window, dir);
    if (HasFatalFailure()) return;
    const QModelIndex crossing = window.TreeIndex(window.Tree().Find(0, -1));
    const QRect rect = window.TreeView()->visualRect(crossing);
    QTest::mouseClick(window.TreeView()->viewport(), Qt::LeftButton, {},
                      QPoint(rect.left() + 40, rect.center().y()));
    window.Controller().ChooseViewType(2);
    QApplication::processEvents();
    auto* plan = window.findChild<CImageWindow*>();
    ASSERT_NE(plan, nullptr);
    PicturedMenus menus("main-window-plan-view-crossing-menu");
    PopupMenuService* previous = GetPopupMenuService();
    SetPopupMenuService(&menus);
    QTest::mouseClick(plan, Qt::RightButton, {}, QPoint(plan->width() / 2, plan->height() / 2));
    SetPopupMenuService(previous);
    ASSERT_EQ(menus.shown, 1);
    ASSERT_GE(menus.shownItems.size(), 3u);
    EXPECT_EQ(menus.shownItems.front().text, "&Culvert Crossing Data");
    EXPECT_EQ(menus.shownItems.back().text, "&Remove Image");
  }
  DeleteAllCrossings();
  ResetAll();
}

}  // namespace

}  // namespace main_window_gallery_test_file
