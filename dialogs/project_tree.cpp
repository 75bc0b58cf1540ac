// The project tree model: items from the store, selection, renaming, menus and store commands.
#include "dialogs/project_tree.h"

#include "dialogs/points/stations_dialog.h"
#include "engine/crossing/crossing.h"
#include "foundation/shape_db/shape_db.h"
#include "platform/desktop/main_frame_link.h"
#include "platform/desktop/message_service.h"
#include "platform/system/timer_service.h"
#include "project/project_file_commands.h"
#include "ui/dialog/dialog_entries.h"
#include "ui/menu_resources.h"

// Builds the tree from the project store as one flat vector of nodes and turns clicks and commands
// back into store changes. A node's id is its place in that vector, so ids hold until the next
// rebuild. SelectNode leads through OnTreeSelection to the item's Select, which makes its crossing
// and culvert the current ones; Delete, Duplicate and Add Culvert then work on that current pair
// and not on a node. Crossing and culvert items keep indices and read their names from the store.
// OnTreeRebuild does nothing until Create has succeeded.
int g_rootExpandState = kTreeItemExpanded;

namespace {

constexpr int kMaxCulverts = 6;  // culverts one crossing can model
const char kTooManyCulverts[] = "No more than six culverts can be modeled at each crossing";

ProjectTreeModel* g_tree = nullptr;  // the process's one tree

bool CrossingExists(int crossing) { return crossing >= 0 && crossing < GetCrossingCount(); }

bool CulvertExists(int crossing, int culvert) {
  return CrossingExists(crossing) && culvert >= 0 && culvert < GetCulvertCount(crossing);
}

}  // namespace

ETreeItemRoot::ETreeItemRoot() : ETreeItem(kTreeItemRoot, -1, -1, 1) { SetName("Project"); }

int ETreeItemRoot::GetMenuId() const { return kMenuProjectRoot; }

// Sets the no-item flag besides clearing both indices; OnRenameTimer and LeftDoubleClick test that
// flag, which keeps the root from being renamed by a slow click or opening the input dialog.
void ETreeItemRoot::Select() {
  SetNoItemSelected(true);
  SelectCrossing(-1);
  SelectCulvert(-1);
  SetMainFrameView(2);
}

std::string ETreeItemCrossing::GetName() const {
  return CrossingExists(CrossingIndex()) ? GetCrossing(CrossingIndex()).m_name : std::string();
}

void ETreeItemCrossing::SetName(const std::string& name) {
  if (CrossingExists(CrossingIndex())) GetCrossing(CrossingIndex()).m_name = name;
}

int ETreeItemCrossing::GetMenuId() const { return kMenuCrossing; }

void ETreeItemCrossing::Select() {
  SetNoItemSelected(false);
  SelectCrossing(CrossingIndex());
  SelectCulvert(-1);
  SetMainFrameView(4);
}

// The state lives in the crossing and not in the item, because a rebuild destroys the items;
// Insert reads it back through GetExpandState.
void ETreeItemCrossing::SetExpandState(int state) {
  if (CrossingExists(CrossingIndex())) GetCrossing(CrossingIndex()).m_treeItemState = state;
}

int ETreeItemCrossing::GetExpandState() const {
  return CrossingExists(CrossingIndex()) ? GetCrossing(CrossingIndex()).m_treeItemState : 0;
}

std::string ETreeItemCulvert::GetName() const {
  if (!CulvertExists(CrossingIndex(), CulvertIndex())) return std::string();
  return GetCrossing(CrossingIndex()).m_culverts[static_cast<std::size_t>(CulvertIndex())].m_name;
}

void ETreeItemCulvert::SetName(const std::string& name) {
  if (CulvertExists(CrossingIndex(), CulvertIndex()))
    GetCrossing(CrossingIndex()).m_culverts[static_cast<std::size_t>(CulvertIndex())].m_name = name;
}

int ETreeItemCulvert::GetMenuId() const { return kMenuCulvert; }

void ETreeItemCulvert::Select() {
  SetNoItemSelected(false);
  SelectCrossing(CrossingIndex());
  SelectCulvert(CulvertIndex());
  SetMainFrameView(3);
}

int GetShapeIcon(int shapeCode) {
  if (g_shapeDatabase.empty()) LoadShapeDatabase();
  // With 10 entries, codes 1 to 10 read entries 0 to 9, while 0 and 11 get the generic image. The
  // test below 1 is needed for 0, which the size test alone would let through to entry -1.
  if (shapeCode < 1 || static_cast<std::size_t>(shapeCode) > g_shapeDatabase.size())
    return kTreeItemCulvert;
  return g_shapeDatabase[static_cast<std::size_t>(shapeCode - 1)].GetIcon();
}

ProjectTreeModel::~ProjectTreeModel() {
  StopTimer(this, kTreeRenameTimer);
  // A model whose Create was refused is not g_tree, so its end leaves the running tree and its
  // link alone.
  if (g_tree == this) {
    g_tree = nullptr;
    if (g_treeBarWnd == this) SetTreeBarWnd(nullptr);
  }
}

bool ProjectTreeModel::Create() {
  if (g_tree != nullptr || g_treeBarWnd != nullptr) return false;
  g_tree = this;
  SetTreeBarWnd(this);
  m_created = true;
  AddRootItem();
  return true;
}

void ProjectTreeModel::Changed() {
  if (onChanged) onChanged();
}

// The root is passed over by kind: its indices are -1 and -1, so a search for no crossing would
// otherwise find it.
int ProjectTreeModel::Find(int crossing, int culvert) const {
  for (std::size_t i = 0; i < m_nodes.size(); ++i) {
    const ETreeItem* item = m_nodes[i].object.get();
    if (item && item->Kind() != kTreeItemRoot && item->CrossingIndex() == crossing &&
        item->CulvertIndex() == culvert)
      return static_cast<int>(i);
  }
  return -1;
}

// Everything shown is read from the object before it is moved into the node. Selecting comes last,
// because OnTreeSelection needs the node in the vector and changes the store's current crossing
// and culvert.
int ProjectTreeModel::Insert(std::unique_ptr<ETreeItem> object, int parent, bool select) {
  TreeNode node;
  node.text = object->GetName();
  if (parent < 0 && g_projectNamed) node.text = "Project - " + g_currentFileName;
  if (object->GetImage() > 0) node.image = object->GetImage();
  node.expanded = (object->GetExpandState() & kTreeItemExpanded) != 0;
  node.parent = parent;
  node.object = std::move(object);
  const int id = static_cast<int>(m_nodes.size());
  m_nodes.push_back(std::move(node));
  if (parent >= 0) m_nodes[static_cast<std::size_t>(parent)].children.push_back(id);
  if (select) SelectNode(id);
  return id;
}

void ProjectTreeModel::ClearNodes() {
  StopTimer(this, kTreeRenameTimer);
  m_nodes.clear();
  m_selected = m_bold = m_editing = -1;
  m_slowClickPending = false;
}

void ProjectTreeModel::AddRootItem() {
  Insert(std::make_unique<ETreeItemRoot>(), -1, IsNoItemSelected());
}

void ProjectTreeModel::OnTreeRebuild() {
  if (!m_created) return;
  // Both are read before any insert: selecting the root on the way sets the store's current
  // indices to -1, and the loops below still need the old ones.
  const int c = GetCurrentCrossingIndex();
  const int u = GetCurrentCulvertIndex();
  m_nodes.clear();
  // SelectNode ignores the id already selected, so without this reset a rebuilt node with the same
  // id would get neither its bold mark nor its Select call.
  m_selected = m_bold = m_editing = -1;
  m_slowClickPending = false;
  AddRootItem();
  for (int i = 0; i < GetCrossingCount(); ++i) {
    // The root is node 0. With two culverts in the first crossing the ids run root 0, crossing 1,
    // culverts 2 and 3, next crossing 4. A crossing is selected here just when no culvert is
    // current.
    const int crossingNode = Insert(std::make_unique<ETreeItemCrossing>(i), 0, u == -1 && c == i);
    for (int j = 0; j < GetCulvertCount(i); ++j) {
      const int shape = GetCrossing(i).m_culverts[static_cast<std::size_t>(j)].m_shapeCode;
      Insert(std::make_unique<ETreeItemCulvert>(i, j, GetShapeIcon(shape)), crossingNode,
             c == i && u == j);
    }
  }
  Changed();
}

void ProjectTreeModel::SelectNode(int id) {
  if (id == m_selected) return;
  m_selected = id;
  OnTreeSelection(id);
  Changed();
}

int ProjectTreeModel::OnTreeSelection(int id) {
  if (id < 0 || static_cast<std::size_t>(id) >= m_nodes.size()) return 0;
  if (m_bold >= 0) m_nodes[static_cast<std::size_t>(m_bold)].bold = false;
  m_bold = -1;
  TreeNode& node = m_nodes[static_cast<std::size_t>(id)];
  if (!node.object) return 0;
  node.object->Select();
  node.bold = true;
  m_bold = id;
  if (MainFrameLink* frame = GetMainFrameLink()) frame->OnSelectMapPoint();
  return 1;
}

// Expanding stores 96 (64 + 32), collapsing 64, so the once-expanded bit stays set after a
// collapse. Culverts ignore the call and report themselves expanded.
void ProjectTreeModel::SetExpanded(int id, bool expanded) {
  if (id < 0 || static_cast<std::size_t>(id) >= m_nodes.size()) return;
  TreeNode& node = m_nodes[static_cast<std::size_t>(id)];
  node.expanded = expanded;
  if (node.object)
    node.object->SetExpandState(kTreeItemExpandedOnce | (expanded ? kTreeItemExpanded : 0));
}

void ProjectTreeModel::LeftButtonDown(int id, TreeHit hit) {
  // A click on the label of the selected item may be a rename or half of a double click; the wait
  // decides, as LeftDoubleClick clears the pending flag.
  if (id >= 0 && hit == TreeHit::kLabel && id == m_selected) {
    m_slowClickPending = true;
    StartTimer(this, kTreeRenameTimer, m_doubleClickMs, [this] { OnRenameTimer(); });
    return;
  }
  m_slowClickPending = false;
  if (id >= 0 && (hit == TreeHit::kIcon || hit == TreeHit::kLabel)) SelectNode(id);
}

// A double click, a click elsewhere or a rebuild during the wait clears the flag, and the tick
// then opens nothing.
void ProjectTreeModel::OnRenameTimer() {
  StopTimer(this, kTreeRenameTimer);
  if (m_slowClickPending && !IsNoItemSelected() && m_selected >= 0) StartEditing(m_selected);
  m_slowClickPending = false;
}

void ProjectTreeModel::LeftDoubleClick(int id, TreeHit hit) {
  m_slowClickPending = false;
  if (id >= 0 && id == m_selected && (hit == TreeHit::kIcon || hit == TreeHit::kLabel) &&
      !IsNoItemSelected())
    ShowCrossingInputDialog(GetCurrentCrossingIndex(), GetCurrentCulvertIndex(), 1);
}

// The item is selected before its menu opens, because the tree's commands act on the current
// crossing and culvert.
void ProjectTreeModel::RightButtonDown(int id, TreeHit hit, ScreenPoint at) {
  if (hit == TreeHit::kButton) return;
  if (id >= 0 && (hit == TreeHit::kIcon || hit == TreeHit::kLabel)) SelectNode(id);
  OnContextMenu(hit == TreeHit::kNowhere ? -1 : id, at);
}

int ProjectTreeModel::OnContextMenu(int id, ScreenPoint at) {
  if (id < 0 || static_cast<std::size_t>(id) >= m_nodes.size()) return 1;
  const ETreeItem* item = m_nodes[static_cast<std::size_t>(id)].object.get();
  if (!item) return 0;
  const int menuId = item->GetMenuId();
  if (menuId == -1) return 1;
  std::vector<PopupMenuItem> items = LoadPopupMenu(menuId);
  UpdatePopupMenu(items);
  if (items.size() > 1) items[1].enabled = true;
  const int chosen = ShowPopupMenu(items, at);
  if (chosen != 0) {
    if (MainFrameLink* frame = GetMainFrameLink()) frame->OnCommand(chosen);
  }
  return 1;
}

void ProjectTreeModel::StartEditing(int id) {
  m_editing = id;
  if (onEditLabel) onEditLabel(id);
}

int ProjectTreeModel::OnEditLabel() {
  if (m_selected < 0) return 1;
  StartEditing(m_selected);
  return 1;
}

void ProjectTreeModel::EndLabelEdit(bool hasText, const std::string& text) {
  const int id = m_editing;
  m_editing = -1;
  if (!hasText || id < 0 || static_cast<std::size_t>(id) >= m_nodes.size()) return;
  TreeNode& node = m_nodes[static_cast<std::size_t>(id)];
  node.text = text;
  if (node.object) node.object->SetName(text);
  Changed();
}

namespace {

// The question before a tree Delete, naming what goes; empty when nothing would.
std::string DeleteQuestion() {
  const int crossing = GetCurrentCrossingIndex();
  if (crossing < 0) return std::string();
  const ECrossing& c = g_crossings[static_cast<size_t>(crossing)];
  const int culvert = GetCurrentCulvertIndex();
  if (culvert >= 0) {
    if (culvert >= static_cast<int>(c.m_culverts.size())) return std::string();
    return "Delete the culvert \"" + c.m_culverts[static_cast<size_t>(culvert)].m_name +
           "\" of the crossing \"" + c.m_name + "\"?";
  }
  const size_t count = c.m_culverts.size();
  return "Delete the crossing \"" + c.m_name + "\"" +
         (count == 0   ? std::string()
          : count == 1 ? std::string(" and its culvert")
                       : " and its " + std::to_string(count) + " culverts") +
         "?";
}

}  // namespace

int ProjectTreeModel::OnDeleteItem() {
  // Nothing goes without a Yes; Enter on the question keeps it.
  const std::string question = DeleteQuestion();
  if (!question.empty() &&
      ShowMessage(1, question, MessageButtons::YesNoCancel, kAnswerNo) != kAnswerYes)
    return 0;
  if (GetCurrentCrossingIndex() < 0 || GetCurrentCulvertIndex() >= 0) {
    DeleteCurrentCulvert();
  } else {
    DeleteCurrentCrossing();
    // AddRootItem takes this flag as its select argument, so it must be set before the rebuild for
    // the root to be selected once no crossing is left current.
    if (GetCurrentCrossingIndex() == -1) SetNoItemSelected(true);
  }
  RebuildProjectTree();
  RefreshMainFrameViews();
  return 1;
}

int ProjectTreeModel::OnDuplicateItem() {
  if (GetCurrentCrossingIndex() >= 0 && GetCurrentCulvertIndex() < 0) {
    DuplicateCurrentCrossing();
  } else {
    // Five culverts may still be duplicated to make six; at six the request is refused.
    // Duplicating a crossing skips this test.
    if (GetCurrentCulvertCount() >= kMaxCulverts) {
      ShowMessage(0, kTooManyCulverts);
      return 0;
    }
    DuplicateCurrentCulvert();
  }
  RebuildProjectTree();
  OnTreeRebuild();
  return 1;
}

int ProjectTreeModel::OnAddCulvert() {
  if (GetCurrentCulvertCount() >= kMaxCulverts) {
    ShowMessage(0, kTooManyCulverts);
    return 0;
  }
  if (GetCurrentCrossingIndex() < 0) return 0;  // no crossing to add to
  AddDefaultCulvertToCurrent();
  ECrossing& crossing = GetCurrentCrossing();
  InputDlgs::StartAddedCulvert(crossing, crossing.m_culverts.size() - 1);
  ShowCrossingInputDialog(GetCurrentCrossingIndex(), GetCurrentCulvertIndex(), 1);
  return 1;
}

// Searches the root's children, where the crossings hang; -1 or an unknown index falls back to the
// root, node 0.
void ProjectTreeModel::OnTreeSelectCrossing(int index) {
  if (m_nodes.empty()) return;
  int target = 0;
  if (index != -1) {
    for (int child : m_nodes[0].children) {
      const ETreeItem* item = m_nodes[static_cast<std::size_t>(child)].object.get();
      if (item && item->CrossingIndex() == index) {
        target = child;
        break;
      }
    }
  }
  SelectNode(target);
}

// The state is global because each rebuild makes a new root item. Crossings keep their own states,
// which this leaves as they are.
void ResetProjectTree() { g_rootExpandState = kTreeItemExpanded; }
