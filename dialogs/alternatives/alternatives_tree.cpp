// The alternatives check-box tree: entries over the choice items, the box clicks and the space bar.
#include "dialogs/alternatives/alternatives_tree.h"

#include <memory>

namespace Alternatives {

namespace {

constexpr char kNotAvailable[] = " - * Not Available *";
// State image numbers; 0 is kept for an entry that does not exist, so it counts as neither checked
// nor unchecked.
constexpr int kUnchecked = 1;
constexpr int kChecked = 2;

// A tree entry's object: the choice item it stands for.
class AlternativesTreeItem : public ETreeItem {
 public:
  // Keeps the item's address, so the vectors that hold the items must not grow, shrink or be
  // replaced while the tree has entries.
  explicit AlternativesTreeItem(culvertItemBase& item) : ETreeItem(0, -1, -1, 0), m_item(&item) {
    SetName(item.m_name);
  }
  culvertItemBase* Item() const { return m_item; }

 private:
  culvertItemBase* m_item;
};

}  // namespace

CTreeCtrlAlternatives::CTreeCtrlAlternatives(int id, std::string text, ControlRect rect,
                                             unsigned style)
    : CItemTreeControl(id, std::move(text), rect, style) {}

// Call this before the item vectors change, since the entries point into them.
void CTreeCtrlAlternatives::DeleteAllEntries() {
  ClearNodes();
  RowsChanged();
}

// The returned entry number is the parent for the item's children, so a shape goes in before its
// materials and a material before its inlets.
int CTreeCtrlAlternatives::InsertEntry(culvertItemBase& item, int parent) {
  const int entry = Insert(std::make_unique<AlternativesTreeItem>(item), parent, false);
  TreeNode& node = MutableNode(entry);
  // The suffix goes into the shown text only; the item's own name stays as it was.
  node.text = item.m_enabled ? item.m_name : item.m_name + kNotAvailable;
  node.image = 0;  // the boxes are the only images
  node.stateImage = item.m_checked ? kChecked : kUnchecked;
  node.expanded = item.m_checked;
  RowsChanged();
  return entry;
}

// Null for a number out of range and for an entry whose object is of another kind. The item can be
// changed through the pointer although the method is const, and the handlers set its flag that
// way.
culvertItemBase* CTreeCtrlAlternatives::EntryItem(int entry) const {
  if (!Exists(entry)) return nullptr;
  const auto* object = dynamic_cast<const AlternativesTreeItem*>(Node(entry).object.get());
  return object ? object->Item() : nullptr;
}

bool CTreeCtrlAlternatives::IsEntryChecked(int entry) const {
  return GetStateImage(entry) == kChecked;
}

int CTreeCtrlAlternatives::GetStateImage(int entry) const {
  return Exists(entry) ? Node(entry).stateImage : 0;
}

// Starts only at top-level entries, as RefreshFrom reaches the rest through their children, and
// redraws once at the end.
void CTreeCtrlAlternatives::RefreshChecks() {
  for (int entry = 0; Exists(entry); ++entry)
    if (Node(entry).parent < 0) RefreshFrom(entry);
  RowsChanged();
}

void CTreeCtrlAlternatives::RefreshFrom(int entry) {
  if (const culvertItemBase* item = EntryItem(entry))
    MutableNode(entry).stateImage = item->m_checked ? kChecked : kUnchecked;
  for (int child : Node(entry).children) RefreshFrom(child);
}

void CTreeCtrlAlternatives::OnItemStateChange(const TreeStateChange& change, int& result) {
  culvertItemBase* item = EntryItem(change.entry);
  if (!item) {
    result = 0;
    return;
  }
  // Either bit marks a change of the box. Which state the control asks for is not looked at: the
  // item gets the opposite of what its box shows.
  const bool concernsBox = (change.newState & (kTreeStateImageMask | kTreeStateCheckBit)) != 0;
  if (concernsBox) {
    if (item->m_enabled && SetItemChecked(*item, GetStateImage(change.entry) != kChecked)) {
      // The parents' flags must be settled before RefreshChecks copies the flags into the boxes,
      // or the parents would show their old state.
      if (m_shapeItems) UpdateShapeChecks(*m_shapeItems);
      RefreshChecks();
    }
    result = 1;  // the boxes already show the flags
    return;
  }
  result = item->m_enabled ? 0 : 1;
}

// The space bar is answered with 1 even for a disabled item, so the control does nothing of its
// own with it.
void CTreeCtrlAlternatives::OnTreeKeyDown(int key, int& result) {
  culvertItemBase* item = EntryItem(Selected());
  if (key != kKeyCodeSpace || !item) {
    result = 0;
    return;
  }
  // The item alone: no pass up to its parents.
  if (item->m_enabled && SetItemChecked(*item, !IsEntryChecked(Selected()))) RefreshChecks();
  result = 1;
}

ItemTreeRow CTreeCtrlAlternatives::Row(int row) const {
  ItemTreeRow out;
  if (!Exists(row)) return out;
  const TreeNode& node = Node(row);
  out.text = node.text;
  out.parent = node.parent;
  out.expanded = node.expanded;
  out.stateImage = node.stateImage;
  const culvertItemBase* item = EntryItem(row);
  // An entry without an item counts as enabled.
  out.enabled = !item || item->m_enabled;
  return out;
}

void CTreeCtrlAlternatives::UserLeftClick(int row, ItemTreeHit hit) {
  if (!Exists(row) || !IsEnabled()) return;
  int result = 0;
  if (hit == ItemTreeHit::kStateIcon) {
    // The handler has already done the toggle, so its reply is not needed, and a click on the box
    // does not move the selection.
    OnItemStateChange({row, kTreeStateImageMask}, result);
    return;
  }
  if (hit != ItemTreeHit::kLabel) return;
  OnItemStateChange({row, kTreeStateSelected}, result);
  if (result != 0 || row == Selected()) return;  // a disabled entry is not even selected
  LeftButtonDown(row, TreeHit::kLabel);
  RowsChanged();
}

// A click on empty space skips the question to the handler and goes on without an entry, as -1. On
// a disabled entry the reply is 1 and the click ends here.
void CTreeCtrlAlternatives::UserRightClick(int row, ItemTreeHit hit) {
  if (!IsEnabled()) return;
  int result = 0;
  if (Exists(row) && hit != ItemTreeHit::kNowhere)
    OnItemStateChange({row, kTreeStateSelected}, result);
  if (result != 0) return;
  RightButtonDown(Exists(row) ? row : -1,
                  hit == ItemTreeHit::kNowhere ? TreeHit::kNowhere : TreeHit::kLabel, {});
  RowsChanged();
}

void CTreeCtrlAlternatives::UserKeyDown(int key) {
  if (!IsEnabled()) return;
  int result = 0;
  OnTreeKeyDown(key, result);
}

// The tree's enabled state is not tested, so branches can be opened and closed while the tree is
// disabled.
void CTreeCtrlAlternatives::UserExpand(int row, bool expanded) {
  if (!Exists(row)) return;
  SetExpanded(row, expanded);
  RowsChanged();
}

int CTreeCtrlAlternatives::OnTreeSelection(int) { return 0; }

int CTreeCtrlAlternatives::OnContextMenu(int, ScreenPoint) { return 0; }

}  // namespace Alternatives
