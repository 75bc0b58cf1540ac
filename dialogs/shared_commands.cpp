// The shared leaving buttons: accept the calling dialog, then open the next one.
#include "dialogs/shared_commands.h"

#include "project/project_store.h"
#include "ui/dialog/dialog_base.h"
#include "ui/dialog/dialog_entries.h"

namespace {

// OnOK may refuse (a validation failure keeps the dialog open): only an accepted dialog leads on.
bool Accept(CDialogZOLT& dialog) {
  dialog.OnOK();
  return dialog.IsEnded() && dialog.GetResult() == IDOK;
}

bool EditInputDataAfterAccept(CDialogZOLT& dialog, int mode) {
  if (!Accept(dialog)) return false;
  ShowCrossingInputDialog(g_currentCrossing, g_currentCulvert, mode);
  return true;
}

}  // namespace

bool OnAnalyzeCrossingCommand(CDialogZOLT& dialog) {
  if (!Accept(dialog)) return false;
  DialogEntry::ShowCrossingOutput(2);
  return true;
}

bool OnEditInputDataCommand(CDialogZOLT& dialog) { return EditInputDataAfterAccept(dialog, 0); }

bool AcceptAndEditInputData(CDialogZOLT& dialog) { return EditInputDataAfterAccept(dialog, 1); }

bool OnEnergyDissipationCommand(CDialogZOLT& dialog) {
  if (!Accept(dialog)) return false;
  DialogEntry::OpenEnergyDissipationDialog();
  return true;
}

bool OnAOPCommand(CDialogZOLT& dialog) {
  if (!Accept(dialog)) return false;
  DialogEntry::ShowAOPDialog();
  return true;
}

bool OnLowFlowCommand(CDialogZOLT& dialog) {
  if (!Accept(dialog)) return false;
  DialogEntry::ShowLowFlowDialog();
  return true;
}
