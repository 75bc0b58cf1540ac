#pragma once
// ProfileDlgQV::CTreeCtrlFW, the page tree of the settings dialog, as a control model: items
// with text, images, data and expanded state, the selection, and the label editor. A click on
// the label of the item already selected opens the editor after the double-click time (timer
// 2 of the timer service) unless a double click comes first; a double click neither expands
// nor collapses. The owning dialog hears of selection changes and finished label edits
// through TreeControlOwner (typed calls in place of the private messages +503 and +507).
// The Qt view (gui/views/tree_view.h) draws it on a QTreeWidget.

#include <string>
#include <vector>

#include "ui/dialog/dialog_base.h"

namespace ProfileDlgQV {

using TreeItem = int;  // a handle; 0 is no item
constexpr TreeItem kTreeRoot = 0;
constexpr int kTreeEditTimer = 2;

// Where a click lands on a row.
enum class TreeHit { kNowhere, kButton, kIcon, kLabel, kStateIcon, kRightOfItem };

class CTreeCtrlFW;

class TreeControlOwner {
 public:
  virtual ~TreeControlOwner() = default;
  // The selection changed (by user or code).
  virtual void OnTreeSelChanged(CTreeCtrlFW&, TreeItem) {}
  // A label edit ended with a new text: the item already shows it; oldText is the label before.
  virtual void OnTreeLabelEdited(CTreeCtrlFW&, const std::string& /*oldText*/, TreeItem) {}
  virtual void OnTreeItemExpanded(CTreeCtrlFW&, TreeItem) {}
};

class CTreeCtrlFW : public DialogControl {
 public:
  CTreeCtrlFW(int id, std::string text, ControlRect rect, unsigned style);
  ~CTreeCtrlFW() override;

  // ---- items ----
  // Appended under the parent (kTreeRoot: the top level); answers the new handle.
  TreeItem InsertItem(const std::string& text, TreeItem parent = kTreeRoot,
                      bool hasChildren = false);
  void DeleteAllItems();
  bool Exists(TreeItem item) const;
  std::string GetItemText(TreeItem item) const;
  void SetItemText(TreeItem item, const std::string& text);
  void SetItemData(TreeItem item, void* data);
  void* GetItemData(TreeItem item) const;
  void SetItemImage(TreeItem item, int image, int selectedImage);
  int GetItemImage(TreeItem item) const;  // -1 when none
  void SetExpanded(TreeItem item, bool expanded);
  bool IsExpanded(TreeItem item) const;
  TreeItem GetParentItem(TreeItem item) const;
  // Top-level items (or the children of one), in order.
  std::vector<TreeItem> GetChildren(TreeItem parent = kTreeRoot) const;
  TreeItem GetSelectedItem() const { return m_selected; }
  // Selects the item (0 clears); the owner hears of a change.
  void SelectItem(TreeItem item);

  // ---- images: square icons of the size, from the picture strip of the bitmap id ----
  void SetImageList(int iconSize, int bitmapId);
  int GetIconSize() const { return m_iconSize; }
  int GetBitmapId() const { return m_bitmapId; }

  // ---- the label editor ----
  bool AllowsLabelEditing() const { return m_labelEditing; }
  void SetLabelEditing(bool allowed) { m_labelEditing = allowed; }
  TreeItem EditingItem() const { return m_editing; }
  // Opens the editor on the item (nothing without label editing).
  void EditLabel(TreeItem item);
  bool IsEditPending() const { return m_pendingEdit; }
  // The double-click time, the delay of a slow click's rename (ms).
  void SetDoubleClickTime(int ms) { m_doubleClickTime = ms; }

  // ---- user input ----
  void UserLButtonDown(TreeItem item, TreeHit hit);
  void UserLButtonDblClk(TreeItem item, TreeHit hit);
  void UserRButtonDown(TreeItem item, TreeHit hit);
  // The editor closes: with the new text, or cancelled.
  void UserEndLabelEdit(const std::string& text, bool cancelled);
  void UserExpand(TreeItem item, bool expanded);

 private:
  struct Item {
    TreeItem handle;
    TreeItem parent;
    std::string text;
    void* data = nullptr;
    int image = -1;
    int selectedImage = -1;
    bool hasChildren = false;
    bool expanded = false;
  };
  const Item* Find(TreeItem item) const;
  Item* Find(TreeItem item);
  void OnEditTimer();
  TreeControlOwner* TreeOwner() const;

  std::vector<Item> m_items;
  TreeItem m_next = 1;
  TreeItem m_selected = 0;
  TreeItem m_editing = 0;
  bool m_pendingEdit = false;
  bool m_labelEditing = true;
  int m_doubleClickTime = 500;
  int m_iconSize = 0;
  int m_bitmapId = 0;
};

}  // namespace ProfileDlgQV
