// The leaving buttons that the results, energy, AOP and low-flow dialogs share: each accepts the
// calling dialog as OK would, so its working data reaches the store, then opens the next dialog
// on the project's current crossing. A dialog whose OK is refused (validation) stays open and
// nothing else opens.
#pragma once

class CDialogZOLT;

namespace SharedCommands {
// Control ids of the shared buttons.
constexpr int kAnalyzeCrossingId = 6;
constexpr int kEnergyDissipationId = 7;
constexpr int kAopId = 8;
constexpr int kEditInputDataId = 12;
constexpr int kLowFlowId = 1133;
}  // namespace SharedCommands

// Each answers true when the dialog was accepted and the next dialog was opened.
bool OnAnalyzeCrossingCommand(CDialogZOLT& dialog);  // ShowCrossingOutput(2)
bool OnEditInputDataCommand(
    CDialogZOLT& dialog);  // the input dialog on the current crossing and culvert
bool OnEnergyDissipationCommand(CDialogZOLT& dialog);  // OpenEnergyDissipationDialog
bool OnAOPCommand(CDialogZOLT& dialog);                // ShowAOPDialog
bool OnLowFlowCommand(CDialogZOLT& dialog);            // ShowLowFlowDialog

// The same handlers under the names the AOP and low-flow wizards route their buttons to. Only
// the input-data one differs: the wizards open the input dialog with its tree flag set.
inline bool AcceptAndAnalyzeCrossing(CDialogZOLT& dialog) {
  return OnAnalyzeCrossingCommand(dialog);
}
bool AcceptAndEditInputData(CDialogZOLT& dialog);
inline bool AcceptAndOpenEnergyDissipation(CDialogZOLT& dialog) {
  return OnEnergyDissipationCommand(dialog);
}
inline bool AcceptAndOpenLowFlow(CDialogZOLT& dialog) { return OnLowFlowCommand(dialog); }
inline bool AcceptAndOpenAOP(CDialogZOLT& dialog) { return OnAOPCommand(dialog); }
