/*
 * Tests the control's dynamic type against the kinds that have their own view and makes the first
 * match, as a child of the host's widget.
 */
#include "gui/views/control_views.h"

#include "ui/dialog/dialog_base.h"

QWidget* MakeControlView(DialogControl& control, ViewHost& host, std::function<void()> afterInput) {
  QWidget* parent = &host.hostWidget();
  // Multi-line edits are passed over here.
  if (auto* edit = dynamic_cast<CEditZOLT*>(&control); edit && !edit->IsMultiLine())
    return new ZoltLineEdit(*edit, std::move(afterInput), parent);
  if (auto* tab = dynamic_cast<zrs::CTabDialogZOLT*>(&control))
    return new TabView(*tab, host, std::move(afterInput), parent);
  if (auto* tree = dynamic_cast<ProfileDlgQV::CTreeCtrlFW*>(&control))
    return new TreeView(*tree, std::move(afterInput), parent);
  if (auto* items = dynamic_cast<CItemTreeControl*>(&control))
    return new ItemTreeView(*items, std::move(afterInput), parent);
  // Takes no afterInput, unlike the other views.
  if (auto* credits = dynamic_cast<CCredits*>(&control)) return new CreditsView(*credits, parent);
  return nullptr;
}
