// The plan-view window model with a recording main frame: picking within five pixels, ties to the
// earlier point, adding and moving points, dragging, labels from the frame, the context menus,
// the frame's selection request, pictures that cannot be read, and the map modes.
#include <gtest/gtest.h>

#include "scripted_desktop.h"
#include "scripted_menus.h"
#include "ui/menu_resources.h"
#include "ui/plot/image_window.h"

namespace image_window_test_file {

namespace {

class MapFrame : public MainFrameLink {
 public:
  explicit MapFrame(CImageWnd& window) : m_window(window) {}
  void QueryMapMode(int& value) override {
    if (mode == 0 || mode == 1) value = mode;  // another tool state writes nothing
  }
  void MapAddCrossing(const MapPoint& p, MapAddCrossingRecord& record) override {
    log.push_back("add " + std::to_string(p.x) + "," + std::to_string(p.y));
    record.accepted = accept ? 1 : 0;
    record.crossingIndex = addIndex;
  }
  void MapSelectCrossing(int source, int index) override {
    log.push_back("select " + std::to_string(source) + " " + std::to_string(index));
    m_window.SetContextMenuId(index == -1 ? kMenuPlanView : kMenuCrossing);
  }
  void MapSetLocation(const MapPoint& p) override {
    log.push_back("location " + std::to_string(p.x) + "," + std::to_string(p.y));
  }
  void QueryCrossingName(int index, std::string& name) override {
    // Checked: an index outside the project leaves the name empty.
    if (index >= 0 && index < static_cast<int>(names.size()))
      name = names[static_cast<size_t>(index)];
  }
  void RebuildProjectTree() override { log.push_back("rebuild"); }
  void OnImageWindowClosed(CImageWnd* window) override { closed = window; }
  void OnCommand(int id) override { log.push_back("command " + std::to_string(id)); }

  int mode = 1;
  bool accept = true;
  int addIndex = 0;
  std::vector<std::string> names = {"Main St", "", "Elm Ave"};
  std::vector<std::string> log;
  CImageWnd* closed = nullptr;

 private:
  CImageWnd& m_window;
};

class ImageWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    files.Put("/maps/site.bmp", qv7test::SolidImage(400, 300, 0xFFFFFFFF));
    ASSERT_TRUE(window.SetImageFile("/maps/site.bmp"));
    window.SetRedrawHook([this] { ++redraws; });
  }
  qv7test::ScriptedImageFiles files;
  CImageWnd window;
  MapFrame frame{window};
  ScopedMainFrameLink link{&frame};
  int redraws = 0;
};

TEST_F(ImageWindowTest, AClickPicksAPointNearerThanFivePixelsAndTiesGoToTheEarlier) {
  window.SetCrossingPoints({{100, 100}, {106, 100}, {200, 200}}, {1, 2, 0});
  const std::pair<MapPoint, int> cases[] = {
      {{105, 100}, 2},   // 1 px from (106, 100), 5 from (100, 100)
      {{100, 96}, 1},    // 4 px
      {{100, 95}, -1},   // exactly 5 px: nothing, and the frame hears -1
      {{103, 100}, 1},   // 3 px from both: the earlier point
      {{203, 204}, -1},  // a 3-4-5 triangle: exactly 5
      {{202, 203}, 0},   // 3.6 px
  };
  for (const auto& c : cases) {
    frame.log.clear();
    window.OnLButtonDown(c.first, false);
    window.OnLButtonUp(c.first);
    EXPECT_EQ(window.SelectedCrossing(), c.second) << c.first.x << "," << c.first.y;
    EXPECT_EQ(frame.log, std::vector<std::string>{"select 0 " + std::to_string(c.second)});
  }
}

TEST_F(ImageWindowTest, ReselectingTheMarkedCrossingDrawsNothing) {
  window.SetCrossingPoints({{50, 50}}, {0});
  window.SelectCrossing(0);
  EXPECT_TRUE(window.IsSelectionDrawn());
  const int before = redraws;
  window.SelectCrossing(0);
  EXPECT_EQ(redraws, before);
  window.SelectCrossing(5);  // no point: nothing marked
  EXPECT_FALSE(window.IsSelectionDrawn());
}

TEST_F(ImageWindowTest, AddingForAnIndexWithAPointMovesItInsteadOfAddingOne) {
  window.SetCrossingPoints({{10, 10}}, {0});
  frame.mode = 0;
  frame.addIndex = 0;
  window.OnLButtonDown({30, 40}, false);
  EXPECT_EQ(window.Points().size(), 1u);
  EXPECT_EQ(window.Points()[0].x, 30);
  frame.addIndex = 2;
  window.OnLButtonDown({60, 70}, true);
  EXPECT_EQ(window.CrossingIndices(), (std::vector<int>{0, 2}));
  EXPECT_EQ(window.SelectedCrossing(), 2);
  frame.accept = false;
  window.OnLButtonDown({90, 90}, false);
  EXPECT_EQ(window.Points().size(), 2u);
  EXPECT_EQ(frame.log, (std::vector<std::string>{"add 30,40", "rebuild", "add 60,70", "rebuild",
                                                 "add 90,90"}));
}

TEST_F(ImageWindowTest, ADragReportsEveryPointOfTheSelectedCrossing) {
  window.SetCrossingPoints({{100, 100}, {300, 100}, {102, 101}}, {4, 1, 4});
  window.OnLButtonDown({101, 100}, false);
  ASSERT_TRUE(window.IsDragging());
  frame.log.clear();
  window.OnMouseMove({150, 160});
  EXPECT_EQ(frame.log, (std::vector<std::string>{"location 150,160", "location 150,160"}));
  EXPECT_EQ(window.Points()[2].x, 150);
  EXPECT_EQ(window.Points()[1].x, 300);  // another crossing stays
  window.OnLButtonUp({170, 170});        // the drag ends before the release moves anything
  window.OnMouseMove({200, 200});
  EXPECT_EQ(frame.log.size(), 2u);
  EXPECT_FALSE(window.IsDragging());
  // Neither add nor select mode: the buttons do nothing.
  frame.mode = 2;
  frame.log.clear();
  window.OnLButtonDown({300, 100}, false);
  EXPECT_TRUE(frame.log.empty());
}

TEST_F(ImageWindowTest, TheDrawListHasACrossPerPointALabelForNamedCrossingsAndTheMark) {
  // Index 1 has an empty name and 9 lies outside the project: crosses without labels.
  window.SetCrossingPoints({{20, 30}, {60, 70}, {90, 90}}, {0, 1, 9});
  window.SelectCrossing(0);
  std::vector<std::string> kinds;
  for (const ImageDrawItem& item : window.DrawList(400, 300)) {
    std::string k =
        std::to_string(item.kind) + "@" + std::to_string(item.x) + "," + std::to_string(item.y);
    if (item.kind == ImageDrawItem::kLabel) k += " " + item.text;
    kinds.push_back(k);
  }
  EXPECT_EQ(kinds, (std::vector<std::string>{"0@0,0", "1@20,30", "2@25,20 Main St", "1@60,70",
                                             "1@90,90", "3@20,30"}));
  const std::vector<ImageDrawItem> items = window.DrawList(400, 300);
  EXPECT_EQ(items[1].color, RgbColor(0, 0, 255));
  EXPECT_EQ(items[1].penWidth, 2);
  EXPECT_EQ(items[1].half, 5);
  EXPECT_EQ(items.back().color, RgbColor(255, 0, 0));
  EXPECT_EQ(items.back().penWidth, 4);
  EXPECT_EQ(items.back().half, 6);
}

TEST_F(ImageWindowTest, RightClicksOpenThePlanViewMenuOrSelectTheCrossing) {
  window.SetCrossingPoints({{100, 100}}, {2});
  window.SelectCrossing(2);
  window.SetContextMenuId(kMenuPlanView);
  qv7test::ScriptedMenus menus;
  menus.Choose("&Open Image");
  window.OnRButtonDown({300, 250}, ScreenPoint{10, 10});
  EXPECT_EQ(window.SelectedCrossing(), 2);
  ASSERT_EQ(menus.shown().size(), 1u);
  EXPECT_EQ(menus.shown()[0].size(), 3u);
  EXPECT_EQ(frame.log, std::vector<std::string>{"command 32920"});
  // Near a crossing: selected, and the frame switches to the crossing menu.
  frame.log.clear();
  window.SelectCrossing(-1);
  menus.ChooseNothing();
  window.OnRButtonDown({101, 99}, ScreenPoint{});
  EXPECT_EQ(window.SelectedCrossing(), 2);
  EXPECT_EQ(frame.log, std::vector<std::string>{"select 0 2"});
  ASSERT_EQ(menus.shown().size(), 2u);
  EXPECT_EQ(menus.shown()[1][0].text, "&Culvert Crossing Data");
  // What the empty window's prompt promises stays on the crossing's menu: its last three items
  // open an image, define a map and remove the image, after a separator.
  const std::vector<PopupMenuItem>& crossingMenu = menus.shown()[1];
  ASSERT_GE(crossingMenu.size(), 4u);
  const std::size_t n = crossingMenu.size();
  EXPECT_TRUE(crossingMenu[n - 4].separator);
  EXPECT_EQ(crossingMenu[n - 3].id, ID_MAP_OPEN_IMAGE);
  EXPECT_EQ(crossingMenu[n - 2].id, ID_MAP_DEFINE_MAP);
  EXPECT_EQ(crossingMenu[n - 1].id, ID_MAP_REMOVE_IMAGE);
  frame.log.clear();
  menus.Choose("&Define Map");
  window.OnRButtonDown({101, 99}, ScreenPoint{});
  EXPECT_EQ(frame.log, (std::vector<std::string>{"select 0 2", "command 32912"}));
}

TEST_F(ImageWindowTest, TheFramesSelectionRequestAnswersWithSourceOne) {
  window.SetCrossingPoints({{100, 100}}, {2});
  EXPECT_EQ(window.OnImageSelectPoint(2), 0);
  EXPECT_EQ(window.SelectedCrossing(), 2);
  EXPECT_EQ(frame.log, std::vector<std::string>{"select 1 2"});
  window.OnClose();
  EXPECT_EQ(frame.closed, &window);
}

TEST_F(ImageWindowTest, AnEmptyImageNameAsksForNoFileAndShowsThePrompt) {
  // The plan view of a project without a picture: the file service is never asked for "".
  class NoEmptyPath : public qv7test::ScriptedImageFiles {
   public:
    bool Read(const std::string& path, ImageData& image) override {
      if (path.empty()) ++emptyReads;
      return ScriptedImageFiles::Read(path, image);
    }
    int emptyReads = 0;
  } guard;
  EXPECT_FALSE(window.SetImageFile(""));
  EXPECT_EQ(guard.emptyReads, 0);
  EXPECT_FALSE(window.HasImage());
  EXPECT_EQ(window.ImageFileName(), "");
  const std::vector<ImageDrawItem> items = window.DrawList(640, 480);
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].kind, ImageDrawItem::kPrompt);
}

TEST_F(ImageWindowTest, APictureThatCannotBeReadLeavesThePrompt) {
  EXPECT_FALSE(window.SetImageFile("/maps/damaged.bmp"));
  EXPECT_FALSE(window.HasImage());
  EXPECT_EQ(window.ImageFileName(), "/maps/damaged.bmp");
  const std::vector<ImageDrawItem> items = window.DrawList(640, 480);
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].kind, ImageDrawItem::kPrompt);
  EXPECT_EQ(items[0].text, "Right-click to open an image or define a map using the map viewer");
  EXPECT_EQ(items[0].pointSize, 12);
  EXPECT_FALSE(window.SaveImage("/maps/out.bmp"));
  ASSERT_TRUE(window.SetImageFile("/maps/site.bmp"));
  EXPECT_TRUE(window.SaveImage("/maps/out.bmp"));
  ASSERT_NE(files.Written("/maps/out.bmp"), nullptr);
  EXPECT_EQ(files.Written("/maps/out.bmp")->width, 400);
  files.FailWritesTo("/readonly/out.bmp");
  EXPECT_FALSE(window.SaveImage("/readonly/out.bmp"));
  // Without a main window the mouse does nothing.
  ScopedMainFrameLink none(nullptr);
  window.SetCrossingPoints({{10, 10}}, {0});
  window.OnLButtonDown({10, 10}, false);
  EXPECT_EQ(window.SelectedCrossing(), -1);
}

}  // namespace

}  // namespace image_window_test_file
