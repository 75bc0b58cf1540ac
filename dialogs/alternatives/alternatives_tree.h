#pragma once
// The check-box tree of the alternatives input dialog: one entry per shape, material and inlet
// of the dialog's choice tree, each pointing at its item. A box shows its item's flag; only the
// tree's handlers change a flag, and only for an enabled item (a click on the box toggles the
// item once and passes the checks up to the parents, the space bar toggles the selected item
// alone). The control never toggles a box itself, so after any input the boxes show the flags.
// The project tree model gives the selection and the context request.

#include <vector>

#include "alternatives/item_tree.h"
#include "dialogs/project_tree.h"
#include "ui/dialog/item_tree_control.h"

namespace Alternatives {

// The state bits of a tree notification's new state.
constexpr unsigned kTreeStateImageMask = 0xF000;
constexpr unsigned kTreeStateSelected = 0x0002;
constexpr unsigned kTreeStateCheckBit = 0x0008;

// The change the control is about to make to an entry.
struct TreeStateChange {
  int entry = -1;         // -1: no entry under the pointer
  unsigned newState = 0;  // the state bits the change would set
};

class CTreeCtrlAlternatives : public CItemTreeControl, public ProjectTreeModel {
 public:
  CTreeCtrlAlternatives(int id, std::string text, ControlRect rect, unsigned style);

  // ---- entries ----
  void DeleteAllEntries();
  // The item's entry as the last child of the parent (-1: the top level): its name (with
  // " - * Not Available *" when disabled), its box from the flag, expanded when checked.
  int InsertEntry(culvertItemBase& item, int parent);
  culvertItemBase* EntryItem(int entry) const;
  // The box as shown: true when checked.
  bool IsEntryChecked(int entry) const;
  int GetStateImage(int entry) const;  // 1 unchecked, 2 checked
  // Every box from its item's flag, depth first from the first top-level entry.
  void RefreshChecks();

  // ---- the control's notifications (the reply goes into result: 1 refuses the change) ----
  virtual void OnTreeKeyDown(int key, int& result);
  virtual void OnItemStateChange(const TreeStateChange& change, int& result);

  // ---- CItemTreeControl ----
  int RowCount() const override { return static_cast<int>(NodeCount()); }
  ItemTreeRow Row(int row) const override;
  int SelectedRow() const override { return Selected(); }
  void UserLeftClick(int row, ItemTreeHit hit) override;
  void UserRightClick(int row, ItemTreeHit hit) override;
  void UserKeyDown(int key) override;
  void UserExpand(int row, bool expanded) override;

  // The shapes the dialog edits (for passing the checks up); null until the dialog sets it.
  std::vector<ShapeItem>* m_shapeItems = nullptr;

 protected:
  // The dialog handles neither request.
  int OnTreeSelection(int id) override;
  int OnContextMenu(int id, ScreenPoint at) override;

 private:
  void RefreshFrom(int entry);
  bool Exists(int entry) const {
    return entry >= 0 && static_cast<std::size_t>(entry) < NodeCount();
  }
};

}  // namespace Alternatives
