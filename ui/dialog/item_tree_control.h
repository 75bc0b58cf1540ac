#pragma once
// A dialog control that keeps a tree model of its own (a dialog's check-box tree): the rows its
// Qt view (gui/views/item_tree_view.h) draws and the input the view hands back. Which
// input changes what is the derived model's; after each input it tells the host it changed.

#include <string>

#include "ui/dialog/dialog_controls.h"

// Where a click lands on a row.
enum class ItemTreeHit { kNowhere, kButton, kStateIcon, kLabel };

constexpr int kKeyCodeSpace = 32;

struct ItemTreeRow {
  std::string text;
  int parent = -1;  // -1: a top-level row; a parent always comes before its children
  bool expanded = false;
  int stateImage = 0;  // the check box: 0 none, 1 unchecked, 2 checked
  bool enabled = true;
};

class CItemTreeControl : public DialogControl {
 public:
  CItemTreeControl(int id, std::string text, ControlRect rect, unsigned style)
      : DialogControl(ControlKind::kTree, id, std::move(text), rect, style) {}

  virtual int RowCount() const = 0;
  virtual ItemTreeRow Row(int row) const = 0;
  virtual int SelectedRow() const = 0;  // -1 none

  // ---- user input (row -1: no row) ----
  virtual void UserLeftClick(int row, ItemTreeHit hit) = 0;
  virtual void UserRightClick(int row, ItemTreeHit hit) = 0;
  virtual void UserKeyDown(int key) = 0;
  virtual void UserExpand(int row, bool expanded) = 0;

 protected:
  void RowsChanged() { Changed(); }
};
