// The alternative-designs driver: input dialog, trials, results and the write into the crossing.
#include "dialogs/alternatives/alternative_designs.h"

#include "alternatives/remembered_input.h"
#include "dialogs/alternatives/alternatives_input_dialog.h"
#include "dialogs/alternatives/alternatives_results_dialog.h"
#include "dialogs/alternatives/optimize_alternate.h"
#include "engine/crossing/analyze_crossing.h"
#include "foundation/text/text_helpers.h"
#include "platform/desktop/message_service.h"
#include "ui/dialog/control_codes.h"
#include "ui/dialog/dialog_entries.h"
#include "ui/dialog/modal.h"

namespace Alternatives {

bool RunAlternativeDesigns(ECrossing& crossing) {
  crossing.m_computed = false;
  AnalyzeCrossing(crossing, false);  // it reports its own problems
  AlternativesCalc calc(crossing);
  const std::string guid = GuidToString(crossing.GetCrossGuid());
  if (!GetRememberedAlternativesInput().filled) RememberAlternativesInput(guid, calc.m_input);
  RestoreAlternativesInput(guid, calc.m_input);

  {
    CDlgAlternativesInputCalc input(calc.m_input);
    if (RunModal(input) != IDOK) return false;
    // Everything the dialog edits; the crest and the crossing stay the calculation's.
    AlternativesInputCalc chosen = input.Input();
    chosen.m_roadwayCrestElevation = calc.m_input.m_roadwayCrestElevation;
    chosen.m_crossing = calc.m_input.m_crossing;
    calc.m_input = chosen;
  }
  RememberAlternativesInput(guid, calc.m_input);

  if (!RunAlternativeTrials(calc)) return false;
  if (calc.m_results.empty()) {
    ShowMessage(kSeverityNone, "No culvert size met the requirements.");
    return false;
  }

  CDlgAlternativesResultsCalc results(calc);
  if (RunModal(results) != IDOK) return false;
  const AlternativesResultsCalc row = results.GetChosenAlternative();
  if (row.m_shape <= 0) return false;  // OK with nothing ticked applies nothing
  row.ApplyToCrossing(crossing);
  return true;
}

void RegisterAlternativeDesignsEntries() {
  GetDialogEntries().alternativeDesigns = [](ECrossing& crossing) {
    return RunAlternativeDesigns(crossing);
  };
}

}  // namespace Alternatives
