// The project tree as a model: the root, one item per crossing and one per culvert, rebuilt from
// the project store; selection, renaming, context menus and the Delete, Duplicate and Add Culvert
// requests. The Qt view renders the items and forwards the mouse; the alternatives tree derives.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/desktop/popup_menu.h"
#include "project/project_store.h"

constexpr int kTreeItemRoot = 1;
constexpr int kTreeItemCrossing = 2;
constexpr int kTreeItemCulvert = 3;
constexpr int kTreeItemExpanded = 32;      // the expanded bit of an item's state
constexpr int kTreeItemExpandedOnce = 64;  // the item was expanded at least once
constexpr int kTreeRenameTimer = 2;

// The root's remembered expand state; 32 opens it expanded.
extern int g_rootExpandState;

class ETreeItem {
 public:
  ETreeItem(int kind, int crossing, int culvert, int image)
      : m_kind(kind), m_crossing(crossing), m_culvert(culvert), m_image(image) {}
  virtual ~ETreeItem() = default;
  virtual std::string GetName() const { return m_name; }
  virtual void SetName(const std::string& name) { m_name = name; }
  virtual bool HasChildren() const { return false; }
  int GetImage() const { return m_image; }
  void SetImage(int image) { m_image = image; }
  virtual int GetMenuId() const { return -1; }
  virtual void Select() {}
  virtual void SetExpandState(int state) { (void)state; }
  virtual int GetExpandState() const { return 0; }
  int Kind() const { return m_kind; }
  int CrossingIndex() const { return m_crossing; }
  int CulvertIndex() const { return m_culvert; }

 private:
  int m_kind;
  std::string m_name;
  int m_crossing;
  int m_culvert;
  int m_image;
};

class ETreeItemRoot : public ETreeItem {
 public:
  ETreeItemRoot();
  bool HasChildren() const override { return true; }
  int GetMenuId() const override;
  void Select() override;
  void SetExpandState(int state) override { g_rootExpandState = state; }
  int GetExpandState() const override { return g_rootExpandState; }
};

class ETreeItemCrossing : public ETreeItem {
 public:
  explicit ETreeItemCrossing(int crossing) : ETreeItem(kTreeItemCrossing, crossing, -1, 2) {}
  std::string GetName() const override;
  void SetName(const std::string& name) override;
  bool HasChildren() const override { return true; }
  int GetMenuId() const override;
  void Select() override;
  void SetExpandState(int state) override;
  int GetExpandState() const override;
};

class ETreeItemCulvert : public ETreeItem {
 public:
  ETreeItemCulvert(int crossing, int culvert, int image)
      : ETreeItem(kTreeItemCulvert, crossing, culvert, image) {}
  std::string GetName() const override;
  void SetName(const std::string& name) override;
  int GetMenuId() const override;
  void Select() override;
  int GetExpandState() const override { return kTreeItemExpanded | kTreeItemExpandedOnce; }
};

// The icon number of a culvert shape (1-based code); loads the shape database when it is empty.
// 3, the generic culvert image, for a code outside the database.
int GetShapeIcon(int shapeCode);

// One item of the tree as the control shows it; the model owns the item objects.
struct TreeNode {
  std::unique_ptr<ETreeItem> object;
  std::string text;
  int image = 0;
  bool expanded = false;
  bool bold = false;
  int stateImage = 0;  // the check box: 0 none, 1 unchecked, 2 checked
  int parent = -1;
  std::vector<int> children;
};

// Where a click landed on an item.
enum class TreeHit { kNowhere, kButton, kIcon, kLabel };

class ProjectTreeModel : public TreeBarLink {
 public:
  ProjectTreeModel() = default;
  ~ProjectTreeModel() override;
  ProjectTreeModel(const ProjectTreeModel&) = delete;
  ProjectTreeModel& operator=(const ProjectTreeModel&) = delete;

  // Becomes the process's tree and adds the root; false when another tree exists.
  bool Create();

  std::size_t NodeCount() const { return m_nodes.size(); }
  const TreeNode& Node(int id) const { return m_nodes.at(static_cast<std::size_t>(id)); }
  int Selected() const { return m_selected; }
  int Bold() const { return m_bold; }
  // The node of the crossing (culvert -1) or culvert; -1 when none.
  int Find(int crossing, int culvert) const;

  // The view's input.
  void SelectNode(int id);
  void SetExpanded(int id, bool expanded);
  void LeftButtonDown(int id, TreeHit hit);
  void LeftDoubleClick(int id, TreeHit hit);
  void RightButtonDown(int id, TreeHit hit, ScreenPoint at);
  // The label editor closed; without a text nothing changes.
  void EndLabelEdit(bool hasText, const std::string& text);
  int EditingNode() const { return m_editing; }
  // The platform's double-click time, ms: the slow second click's wait.
  void SetDoubleClickTime(int ms) { m_doubleClickMs = ms; }

  // The frame's requests.
  int OnDeleteItem();
  int OnDuplicateItem();
  int OnEditLabel();
  int OnAddCulvert();

  // TreeBarLink.
  void OnTreeRebuild() override;
  void OnTreeSelectCrossing(int index) override;

  // The view re-reads the items / opens its label editor on the node.
  std::function<void()> onChanged;
  std::function<void(int)> onEditLabel;

 protected:
  virtual int OnTreeSelection(int id);
  virtual int OnContextMenu(int id, ScreenPoint at);
  void OnRenameTimer();
  int Insert(std::unique_ptr<ETreeItem> object, int parent, bool select);
  void AddRootItem();
  void StartEditing(int id);
  void Changed();
  // For derived trees: a node to change in place, and no nodes at all.
  TreeNode& MutableNode(int id) { return m_nodes.at(static_cast<std::size_t>(id)); }
  void ClearNodes();

 private:
  std::vector<TreeNode> m_nodes;
  int m_selected = -1;
  int m_bold = -1;
  int m_editing = -1;
  bool m_slowClickPending = false;
  bool m_created = false;
  int m_doubleClickMs = 400;
};

// Resets the root's expand state (test fixtures).
void ResetProjectTree();
