// The project tree model on a store of two crossings (two culverts and one): items, images and
// expand states from the store, selection through the store and the frame, renaming by a slow
// second click, the context menus, and the Delete, Duplicate and Add Culvert rules.
#include "dialogs/project_tree.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/crossing/crossing.h"
#include "foundation/shape_db/shape_db.h"
#include "platform/desktop/main_frame_link.h"
#include "project/project_file_commands.h"
#include "project/project_store.h"
#include "manual_timers.h"
#include "scripted_menus.h"
#include "scripted_messages.h"
#include "ui/dialog/dialog_entries.h"

namespace project_tree_test_file {

namespace {

// Stands in for the main frame and notes what the tree model sends it. View types and command ids
// are kept in order, so a test can compare whole vectors and catch an extra or repeated call; the
// other two calls are just counted.
class RecordingFrame : public MainFrameLink {
 public:
  void SetViewType(int type) override { views.push_back(type); }
  void OnRefreshViews() override { ++refreshes; }
  void OnSelectMapPoint() override { ++mapPoints; }
  void OnCommand(int id) override { commands.push_back(id); }
  std::vector<int> views, commands;
  int refreshes = 0, mapPoints = 0;
};

// Arguments of one call to the input dialog. The fixture fills it with a braced list, so the field
// order must stay crossing, culvert, mode. A culvert of -1 means the crossing itself was opened.
struct InputDialogCall {
  int crossing, culvert, mode;
};

class ProjectTreeTest : public ::testing::Test {
 protected:
  // The store and the shapes are filled before the tree is created, and the rebuild then puts them
  // into items. Tests therefore begin with a complete tree and the root selected.
  void SetUp() override {
    ResetAll();
    for (int icon : {3, 4}) {
      ShapeDbShape shape;
      shape.m_name = "Shape";
      // Icons 0 and 1 are stored, while the tests expect images 3 and 4: a culvert's image is its
      // shape's icon plus 3, after image 1 for the root and 2 for a crossing.
      shape.SetIcon(icon - 3);
      g_shapeDatabase.push_back(shape);
    }
    AddDefaultCrossing();
    // A default crossing already brings one culvert, so this call gives crossing 0 its second one
    // and makes m_culverts[1] valid below.
    AddDefaultCulvert(0);
    AddDefaultCrossing();
    // Shape code 2 picks the second shape pushed above, with icon 1, so this culvert alone should
    // show image 4.
    GetCrossing(0).m_culverts[1].m_shapeCode = 2;
    SelectCrossing(-1);  // nothing selected
    // Replaces the input dialog by a recorder that returns 1. The lambda holds this, so the
    // entries are reset in TearDown, before the fixture is destroyed.
    GetDialogEntries().crossingInput = [this](int c, int u, int mode) {
      dialogCalls.push_back({c, u, mode});
      return 1;
    };
    ASSERT_TRUE(tree.Create());
    RebuildProjectTree();
  }
  void TearDown() override { ResetAll(); }
  // Run before and after each test, because the store, the shapes, the tree pointer and the dialog
  // entries are global and would carry over into the next test.
  static void ResetAll() {
    ResetProjectStore();
    ResetProjectFileCommands();
    ResetProjectTree();
    ResetShapeDatabase();
    ResetDialogEntries();
  }
  // Find's result goes straight to Node, so the item must exist; Find gives -1 for a missing one.
  std::string Text(int crossing, int culvert) const {
    return tree.Node(tree.Find(crossing, culvert)).text;
  }

  RecordingFrame frame;
  // Holds the address of frame, so frame must be declared before it. Members are destroyed in
  // reverse order, which also makes the tree go first, while the link is still in place.
  ScopedMainFrameLink link{&frame};
  qv7test::ScriptedMessages messages;
  std::vector<InputDialogCall> dialogCalls;
  ProjectTreeModel tree;
};

TEST_F(ProjectTreeTest, ItemsShowTheStoreWithTheirImagesAndExpandStates) {
  // One root, two crossings and three culverts make six. The count is asserted because the checks
  // below read nodes by id.
  ASSERT_EQ(tree.NodeCount(), 6u);
  const TreeNode& root = tree.Node(0);
  EXPECT_EQ(root.text, "Project");
  EXPECT_EQ(root.object->Kind(), kTreeItemRoot);
  EXPECT_EQ(root.image, 1);
  EXPECT_TRUE(root.expanded);
  EXPECT_EQ(root.children.size(), 2u);
  // A culvert of -1 stands for the crossing's own item, the same convention that Find uses.
  const struct {
    int crossing, culvert, kind, image;
  } items[] = {{0, -1, kTreeItemCrossing, 2},
               {0, 0, kTreeItemCulvert, 3},
               {0, 1, kTreeItemCulvert, 4},
               {1, -1, kTreeItemCrossing, 2},
               {1, 0, kTreeItemCulvert, 3}};
  for (const auto& i : items) {
    const int id = tree.Find(i.crossing, i.culvert);
    // Stops the test on a missing item, before its id of -1 could reach Node.
    ASSERT_GE(id, 0);
    const TreeNode& node = tree.Node(id);
    EXPECT_EQ(node.object->Kind(), i.kind);
    EXPECT_EQ(node.image, i.image) << i.crossing << " " << i.culvert;
    EXPECT_TRUE(node.expanded);
    const std::string name =
        i.culvert < 0
            ? GetCrossing(i.crossing).m_name
            : GetCrossing(i.crossing).m_culverts[static_cast<std::size_t>(i.culvert)].m_name;
    EXPECT_EQ(node.text, name);
    // Without this, an empty name in the store and an empty text in the tree would compare equal
    // and pass.
    EXPECT_FALSE(name.empty());
  }
  EXPECT_EQ(tree.Node(tree.Find(0, 1)).parent, tree.Find(0, -1));

  // A collapsed crossing and the collapsed root stay so; culverts always open; a named project.
  tree.SetExpanded(tree.Find(1, -1), false);
  // Both states are set before the rebuild, which must carry them over to the new items.
  tree.SetExpanded(0, false);
  g_projectNamed = true;
  g_currentFileName = "/p/site.qv7";
  RebuildProjectTree();
  EXPECT_FALSE(tree.Node(0).expanded);
  EXPECT_EQ(tree.Node(0).text, "Project - /p/site.qv7");
  // Items are looked up again after the rebuild instead of relying on ids taken before it.
  EXPECT_FALSE(tree.Node(tree.Find(1, -1)).expanded);
  EXPECT_TRUE(tree.Node(tree.Find(0, -1)).expanded);
  EXPECT_TRUE(tree.Node(tree.Find(1, 0)).expanded);
}

TEST_F(ProjectTreeTest, SelectingAnItemSelectsInTheStoreAndSwitchesTheView) {
  EXPECT_EQ(tree.Selected(), 0);  // nothing selected: the root, bold
  EXPECT_TRUE(tree.Node(0).bold);
  const struct {
    int crossing, culvert;  // the item clicked (-1, -1 the root)
    int view;
  } cases[] = {{0, 1, 3}, {1, -1, 4}, {-1, -1, 2}, {1, 0, 3}};
  // The views are cleared for each click, so comparing with a vector of one element proves that a
  // click switches the view exactly once.
  for (const auto& c : cases) {
    frame.views.clear();
    // The root has no crossing index to search for; its id is 0 throughout.
    const int id = c.crossing < 0 ? 0 : tree.Find(c.crossing, c.culvert);
    tree.LeftButtonDown(id, TreeHit::kLabel);
    EXPECT_EQ(GetCurrentCrossingIndex(), c.crossing);
    EXPECT_EQ(GetCurrentCulvertIndex(), c.culvert);
    EXPECT_EQ(IsNoItemSelected(), c.crossing < 0);
    EXPECT_EQ(frame.views, std::vector<int>{c.view});
    EXPECT_EQ(tree.Bold(), id);
    // Counting over the whole tree shows that the item selected before lost its bold, which
    // checking the new item alone would miss.
    int bold = 0;
    for (std::size_t n = 0; n < tree.NodeCount(); ++n)
      bold += tree.Node(static_cast<int>(n)).bold ? 1 : 0;
    EXPECT_EQ(bold, 1);
  }
  EXPECT_EQ(frame.mapPoints, 6);  // the root at creation and at the rebuild, then the four clicks

  // A rebuild keeps the selection.
  RebuildProjectTree();
  EXPECT_EQ(tree.Selected(), tree.Find(1, 0));
  EXPECT_TRUE(tree.Node(tree.Selected()).bold);

  // The store's request: an index without an item, and -1, select the root.
  for (int index : {1, 7, -1}) {
    // Index 1 comes first so that a crossing is selected when 7 is asked for. With two crossings 7
    // has no item, and the selection must really move back to the root.
    SelectTreeCrossing(index);
    EXPECT_EQ(tree.Selected(), index == 1 ? tree.Find(1, -1) : 0) << index;
  }
}

TEST_F(ProjectTreeTest, SlowSecondClickRenamesAndADoubleClickOpensTheInputDialog) {
  // Time advances only through Advance, so the rename delay is tested to the millisecond without
  // waiting.
  qv7test::ManualTimers timers;
  tree.SetDoubleClickTime(500);
  // -1 means no editor was opened. Zero would not do, since it is the root's id and is expected
  // further down.
  int editorOpened = -1;
  tree.onEditLabel = [&](int id) { editorOpened = id; };
  const int culvert = tree.Find(0, 1);
  tree.LeftButtonDown(culvert, TreeHit::kLabel);  // selects
  // The item is already selected now, so this click starts the rename timer, with the double-click
  // time as its interval.
  tree.LeftButtonDown(culvert, TreeHit::kLabel);  // the slow second click
  EXPECT_EQ(timers.IntervalOf(&tree, kTreeRenameTimer), 500);
  // One millisecond short of the interval nothing may open; the next one completes 500 and opens
  // the editor.
  timers.Advance(499);
  EXPECT_EQ(editorOpened, -1);
  timers.Advance(1);
  EXPECT_EQ(editorOpened, culvert);
  EXPECT_FALSE(timers.IsRunning(&tree, kTreeRenameTimer));
  tree.EndLabelEdit(true, "Left barrel");
  EXPECT_EQ(GetCrossing(0).m_culverts[1].m_name, "Left barrel");
  // The rebuild takes its texts from the store, so the new name surviving it shows that the edit
  // was written there and not just to the item.
  RebuildProjectTree();
  EXPECT_EQ(Text(0, 1), "Left barrel");

  // A double click instead: the input dialog, no renaming.
  editorOpened = -1;
  const int crossing = tree.Find(1, -1);
  tree.LeftButtonDown(crossing, TreeHit::kLabel);
  tree.LeftButtonDown(crossing, TreeHit::kLabel);
  // The second click has started the rename timer as before. The double click must cancel it, or
  // the editor would open during the 1000 ms that follow, twice the interval.
  tree.LeftDoubleClick(crossing, TreeHit::kLabel);
  timers.Advance(1000);
  EXPECT_EQ(editorOpened, -1);
  ASSERT_EQ(dialogCalls.size(), 1u);
  EXPECT_EQ(dialogCalls[0].crossing, 1);
  EXPECT_EQ(dialogCalls[0].culvert, -1);
  EXPECT_EQ(dialogCalls[0].mode, 1);

  // The root: no renaming by the slow click; Rename changes only the tree until a rebuild; an
  // edit ended without a text changes nothing.
  tree.LeftButtonDown(0, TreeHit::kLabel);
  tree.LeftButtonDown(0, TreeHit::kLabel);
  timers.Advance(1000);
  EXPECT_EQ(editorOpened, -1);
  tree.LeftDoubleClick(0, TreeHit::kLabel);
  // Still the one call from the crossing: a double click on the root opens no input dialog.
  EXPECT_EQ(dialogCalls.size(), 1u);
  // The Rename command opens the editor at once, with no timer, and works on the root too.
  EXPECT_EQ(tree.OnEditLabel(), 1);
  EXPECT_EQ(editorOpened, 0);
  tree.EndLabelEdit(true, "Highway 7");
  EXPECT_EQ(tree.Node(0).text, "Highway 7");
  const std::string before = GetCrossing(0).m_name;
  tree.LeftButtonDown(tree.Find(0, -1), TreeHit::kIcon);
  tree.OnEditLabel();
  // False means the edit was cancelled, so the empty text must not replace the crossing's name.
  tree.EndLabelEdit(false, "");
  EXPECT_EQ(GetCrossing(0).m_name, before);
  RebuildProjectTree();
  EXPECT_EQ(tree.Node(0).text, "Project");
}

TEST_F(ProjectTreeTest, RightClickSelectsAndShowsTheItemsMenu) {
  qv7test::ScriptedMenus menus;
  const int culvert = tree.Find(1, 0);
  // A hit on the expand button is not a hit on the item: the selection stays on the root and no
  // menu appears.
  tree.RightButtonDown(tree.Find(0, -1), TreeHit::kButton, {5, 5});  // the expand button
  EXPECT_EQ(tree.Selected(), 0);
  EXPECT_TRUE(menus.shown().empty());

  // The answer is queued before the click, since the menu is shown and answered within
  // RightButtonDown.
  menus.Choose("D&uplicate");
  tree.RightButtonDown(culvert, TreeHit::kLabel, {40, 60});
  EXPECT_EQ(tree.Selected(), culvert);
  ASSERT_EQ(menus.shown().size(), 1u);
  EXPECT_EQ(menus.shown()[0].size(), 9u);
  EXPECT_EQ(menus.shown()[0][4].text, "Culvert &Notes");
  EXPECT_TRUE(menus.shown()[0][1].enabled);
  // The chosen entry reaches the frame as a single command id.
  EXPECT_EQ(frame.commands, std::vector<int>{32851});

  // Two answers for the two menus that follow. AllConsumed at the end confirms that both were
  // asked for.
  menus.ChooseNothing().ChooseNothing();
  tree.RightButtonDown(tree.Find(0, -1), TreeHit::kIcon, {1, 1});
  tree.RightButtonDown(0, TreeHit::kLabel, {1, 1});
  ASSERT_EQ(menus.shown().size(), 3u);
  EXPECT_EQ(menus.shown()[1][6].text, "&Add Culvert");
  EXPECT_EQ(menus.shown()[2][0].text, "&Add Culvert Crossing");
  EXPECT_TRUE(menus.AllConsumed());
}

TEST_F(ProjectTreeTest, DeleteDuplicateAndAddCulvertChangeTheStoreAndTheTree) {
  // Duplicate a culvert, then a crossing.
  tree.LeftButtonDown(tree.Find(1, 0), TreeHit::kLabel);
  EXPECT_EQ(tree.OnDuplicateItem(), 1);
  EXPECT_EQ(GetCulvertCount(1), 2);
  tree.LeftButtonDown(tree.Find(1, -1), TreeHit::kLabel);
  EXPECT_EQ(tree.OnDuplicateItem(), 1);
  // The copy is appended as crossing 2, and the text lookup below needs it to exist.
  ASSERT_EQ(GetCrossingCount(), 3);
  EXPECT_EQ(tree.Node(0).children.size(), 3u);
  EXPECT_EQ(Text(2, -1), GetCrossing(1).m_name + " (Copy)");

  // Six culverts at most, by Add Culvert and by Duplicate.
  tree.LeftButtonDown(tree.Find(0, -1), TreeHit::kLabel);
  // Set after the fixture made culvert 1, so the loop below starts at culvert 2, the first one
  // added afterwards.
  GetCrossing(0).m_culverts[0].m_siteData.m_inletElevation = 101.5;  // ft
  GetCrossing(0).m_culverts[0].m_siteData.m_outletStation = 80.0;    // ft
  ASSERT_EQ(GetCulvertCount(0), 2);
  // Two culverts plus four reach the limit of six, and each successful call opens the input dialog
  // once.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(tree.OnAddCulvert(), 1);
  EXPECT_EQ(GetCulvertCount(0), 6);
  EXPECT_EQ(dialogCalls.size(), 4u);
  EXPECT_EQ(dialogCalls.back().crossing, 0);
  // Each added culvert starts on the first culvert's site.
  for (int k = 2; k < 6; ++k) {
    const SiteData& first = GetCrossing(0).m_culverts[0].m_siteData;
    const SiteData& added = GetCrossing(0).m_culverts[static_cast<size_t>(k)].m_siteData;
    EXPECT_EQ(added.m_inletElevation, first.m_inletElevation) << k;
    EXPECT_EQ(added.m_outletStation, first.m_outletStation) << k;
  }
  messages.Expect("No more than six culverts can be modeled at each crossing");
  EXPECT_EQ(tree.OnAddCulvert(), 0);
  RebuildProjectTree();
  tree.LeftButtonDown(tree.Find(0, 5), TreeHit::kLabel);
  messages.Expect("No more than six culverts can be modeled at each crossing");
  EXPECT_EQ(tree.OnDuplicateItem(), 0);
  EXPECT_EQ(GetCulvertCount(0), 6);
  // Neither refusal opened the input dialog, so the count is still four.
  EXPECT_EQ(dialogCalls.size(), 4u);

  // Delete a culvert, then every crossing: at the end no item is selected.
  frame.refreshes = 0;
  // The culvert clicked for the refused duplicate, number 5, is still selected and is the one
  // deleted.
  messages.ExpectContaining("Delete the culvert", kAnswerYes);
  EXPECT_EQ(tree.OnDeleteItem(), 1);
  EXPECT_EQ(GetCulvertCount(0), 5);
  EXPECT_EQ(tree.Find(0, 5), -1);
  // Crossing 0 is deleted each time, as the later ones move down: three crossings become 2, 1 and
  // 0.
  for (int left = 3; left > 0; --left) {
    tree.LeftButtonDown(tree.Find(0, -1), TreeHit::kLabel);
    messages.ExpectContaining("Delete the crossing", kAnswerYes);
    EXPECT_EQ(tree.OnDeleteItem(), 1);
    EXPECT_EQ(GetCrossingCount(), left - 1);
  }
  EXPECT_TRUE(IsNoItemSelected());
  EXPECT_EQ(tree.NodeCount(), 1u);
  EXPECT_EQ(tree.Selected(), 0);
  // One refresh for the culvert and one for each of the three crossings.
  EXPECT_EQ(frame.refreshes, 4);
  EXPECT_TRUE(messages.AllConsumed());
}

// A Delete asks first, naming what goes; only Yes removes it, and the question's default (Enter)
// keeps it.
TEST_F(ProjectTreeTest, DeleteAsksNamingWhatGoesAndOnlyYesRemovesIt) {
  GetCrossing(0).m_name = "Mill Road";
  GetCrossing(0).m_culverts[1].m_name = "East Box";
  GetCrossing(1).m_name = "Hill Road";
  RebuildProjectTree();
  // The rows depend on their order. The first leaves Mill Road with one culvert, hence the
  // singular in the second; once Mill Road is gone, Hill Road has index 0.
  const struct {
    int crossing, culvert;
    std::string question;
  } items[] = {
      {0, 1, "Delete the culvert \"East Box\" of the crossing \"Mill Road\"?"},
      {0, -1, "Delete the crossing \"Mill Road\" and its culvert?"},  // the other went
      {0, -1, "Delete the crossing \"Hill Road\" and its culvert?"},
  };
  for (const auto& item : items) {
    SCOPED_TRACE(item.question);
    const int crossings = GetCrossingCount();
    const int culverts = GetCulvertCount(item.crossing);
    for (const int answer : {kAnswerNo, kAnswerCancel, kAnswerDefault}) {
      // The item is clicked again before each question, so every round starts from the same
      // selection.
      tree.LeftButtonDown(tree.Find(item.crossing, item.culvert), TreeHit::kLabel);
      messages.Expect(item.question, answer);
      EXPECT_EQ(tree.OnDeleteItem(), 0);
      EXPECT_EQ(GetCrossingCount(), crossings);
      EXPECT_EQ(GetCulvertCount(item.crossing), culverts);
    }
    tree.LeftButtonDown(tree.Find(item.crossing, item.culvert), TreeHit::kLabel);
    messages.Expect(item.question, kAnswerYes);
    EXPECT_EQ(tree.OnDeleteItem(), 1);
    // After a crossing is deleted its index belongs to another crossing or to none, so only the
    // number of crossings can be compared then.
    if (item.culvert >= 0)
      EXPECT_EQ(GetCulvertCount(item.crossing), culverts - 1);
    else
      EXPECT_EQ(GetCrossingCount(), crossings - 1);
  }
  EXPECT_EQ(GetCrossingCount(), 0);
  EXPECT_TRUE(messages.AllConsumed());
  // Covers all twelve questions: three items, each asked four times.
  for (const auto& call : messages.calls()) EXPECT_EQ(call.buttons, MessageButtons::YesNoCancel);
}

TEST_F(ProjectTreeTest, OnlyOneTreePerProcess) {
  // The fixture's tree is already created, so a second one must be refused and the global pointer
  // must keep the first.
  ProjectTreeModel second;
  EXPECT_FALSE(second.Create());
  EXPECT_EQ(g_treeBarWnd, &tree);
}

}  // namespace

}  // namespace project_tree_test_file
