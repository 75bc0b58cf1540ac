/*
 * Holds the tree as one flat list of items in insertion order, each naming its parent by handle,
 * and turns clicks into selection, expansion and label editing. Handles are resolved by a linear
 * search, and an unknown one makes a call do nothing or return an empty answer. A slow rename runs
 * from the left press through the timer to the label editor, and ends when the view reports the
 * editor closed. The selection, the item being edited and the pending flag are shared by these
 * steps, so each step checks or clears them before the owner is told.
 */
#include "ui/dialog/tree_control.h"

#include <algorithm>

#include "platform/system/timer_service.h"

namespace ProfileDlgQV {

CTreeCtrlFW::CTreeCtrlFW(int id, std::string text, ControlRect rect, unsigned style)
    : DialogControl(ControlKind::kTree, id, std::move(text), rect, style) {}

// The timer's callback captures this object, so the timer must not outlive it.
CTreeCtrlFW::~CTreeCtrlFW() { StopTimer(this, kTreeEditTimer); }

TreeControlOwner* CTreeCtrlFW::TreeOwner() const {
  // The cast gives null when there is no owner or the owner does not implement TreeControlOwner,
  // which is why each caller tests the result.
  return dynamic_cast<TreeControlOwner*>(Owner());
}

const CTreeCtrlFW::Item* CTreeCtrlFW::Find(TreeItem item) const {
  for (const Item& i : m_items)
    if (i.handle == item) return &i;
  return nullptr;
}

CTreeCtrlFW::Item* CTreeCtrlFW::Find(TreeItem item) {
  // Both forms share one search; the object is not const here, so the cast only gives back access
  // the caller already has.
  return const_cast<Item*>(static_cast<const CTreeCtrlFW*>(this)->Find(item));
}

TreeItem CTreeCtrlFW::InsertItem(const std::string& text, TreeItem parent, bool hasChildren) {
  // An unknown parent is refused with 0, so an item never enters the list below a missing one.
  if (parent != kTreeRoot && !Find(parent)) return 0;
  Item item;
  // The counter starts at 1 and is not reset by DeleteAllItems, so an old handle finds nothing
  // instead of a newer item.
  item.handle = m_next++;
  item.parent = parent;
  item.text = text;
  item.hasChildren = hasChildren;
  m_items.push_back(item);
  Changed();
  return item.handle;
}

void CTreeCtrlFW::DeleteAllItems() {
  m_items.clear();
  m_editing = 0;
  // A timer still running then finds the flag clear and opens no editor.
  m_pendingEdit = false;
  if (m_selected != 0) {
    // Cleared before the call, so an owner that asks for the selection in its handler already gets
    // 0.
    m_selected = 0;
    if (TreeControlOwner* owner = TreeOwner()) owner->OnTreeSelChanged(*this, 0);
  }
  Changed();
}

bool CTreeCtrlFW::Exists(TreeItem item) const { return Find(item) != nullptr; }

std::string CTreeCtrlFW::GetItemText(TreeItem item) const {
  const Item* i = Find(item);
  return i ? i->text : std::string();
}

void CTreeCtrlFW::SetItemText(TreeItem item, const std::string& text) {
  if (Item* i = Find(item); i && i->text != text) {
    i->text = text;
    Changed();
  }
}

void CTreeCtrlFW::SetItemData(TreeItem item, void* data) {
  if (Item* i = Find(item)) i->data = data;
}

void* CTreeCtrlFW::GetItemData(TreeItem item) const {
  const Item* i = Find(item);
  return i ? i->data : nullptr;
}

void CTreeCtrlFW::SetItemImage(TreeItem item, int image, int selectedImage) {
  if (Item* i = Find(item)) {
    i->image = image;
    i->selectedImage = selectedImage;
    Changed();
  }
}

int CTreeCtrlFW::GetItemImage(TreeItem item) const {
  const Item* i = Find(item);
  return i ? i->image : -1;
}

void CTreeCtrlFW::SetExpanded(TreeItem item, bool expanded) {
  if (Item* i = Find(item); i && i->expanded != expanded) {
    i->expanded = expanded;
    Changed();
  }
}

bool CTreeCtrlFW::IsExpanded(TreeItem item) const {
  const Item* i = Find(item);
  return i && i->expanded;
}

TreeItem CTreeCtrlFW::GetParentItem(TreeItem item) const {
  const Item* i = Find(item);
  return i ? i->parent : 0;
}

std::vector<TreeItem> CTreeCtrlFW::GetChildren(TreeItem parent) const {
  std::vector<TreeItem> children;
  for (const Item& i : m_items)
    if (i.parent == parent) children.push_back(i.handle);
  return children;
}

void CTreeCtrlFW::SelectItem(TreeItem item) {
  if (item != 0 && !Find(item)) return;
  // Selecting the same item again stays silent, which also stops a handler that reselects the item
  // from calling itself without end.
  if (item == m_selected) return;
  m_selected = item;
  Changed();
  if (TreeControlOwner* owner = TreeOwner()) owner->OnTreeSelChanged(*this, item);
}

void CTreeCtrlFW::SetImageList(int iconSize, int bitmapId) {
  m_iconSize = iconSize;
  m_bitmapId = bitmapId;
  Changed();
}

void CTreeCtrlFW::EditLabel(TreeItem item) {
  if (!m_labelEditing || !Find(item)) return;
  m_editing = item;
  Changed();
}

void CTreeCtrlFW::UserLButtonDown(TreeItem item, TreeHit hit) {
  if (m_labelEditing && hit == TreeHit::kLabel && item != 0 && item == m_selected) {
    // A slow second click on the selected label renames it, unless a double click follows.
    SelectItem(item);
    m_pendingEdit = true;
    StartTimer(this, kTreeEditTimer, m_doubleClickTime, [this] { OnEditTimer(); });
    return;
  }
  // Any other press drops a rename still waiting for its timer.
  m_pendingEdit = false;
  if (Owner()) Owner()->UserFocus(Id());
  if (item != 0 && (hit == TreeHit::kIcon || hit == TreeHit::kLabel))
    SelectItem(item);
  else if (item != 0 && hit == TreeHit::kButton)
    SetExpanded(item, !IsExpanded(item));
}

void CTreeCtrlFW::UserLButtonDblClk(TreeItem, TreeHit) { m_pendingEdit = false; }

void CTreeCtrlFW::UserRButtonDown(TreeItem item, TreeHit hit) {
  if (item != 0 && (hit == TreeHit::kIcon || hit == TreeHit::kLabel || hit == TreeHit::kStateIcon))
    SelectItem(item);
}

void CTreeCtrlFW::OnEditTimer() {
  // Stopped on its first tick, so one slow click opens the editor at most once.
  StopTimer(this, kTreeEditTimer);
  if (m_pendingEdit) EditLabel(m_selected);
  m_pendingEdit = false;
}

void CTreeCtrlFW::UserEndLabelEdit(const std::string& text, bool cancelled) {
  const TreeItem item = m_editing;
  m_editing = 0;
  Changed();
  // If the items were deleted during the edit, the handle is 0, which no item carries, and the
  // text is dropped.
  if (cancelled || !Find(item)) return;
  // Taken before the item changes, because the owner is handed the old label and reads the new one
  // from the item.
  const std::string old = GetItemText(item);
  SetItemText(item, text);
  if (TreeControlOwner* owner = TreeOwner()) owner->OnTreeLabelEdited(*this, old, item);
}

void CTreeCtrlFW::UserExpand(TreeItem item, bool expanded) {
  if (!Find(item)) return;
  SetExpanded(item, expanded);
  // Sent even if the item was already in the wanted state; SetExpanded on its own does not tell
  // the owner.
  if (TreeControlOwner* owner = TreeOwner()) owner->OnTreeItemExpanded(*this, item);
}

}  // namespace ProfileDlgQV
