// The dialog entry table and its placeholders.
#include "ui/dialog/dialog_entries.h"

#include <string>

#include "platform/desktop/message_service.h"

namespace {

// The 0 returned serves every kind of entry: int entries pass it on, bool entries turn it into
// false with != 0, and void entries drop it. Callers thus see the answer of a dialog that was not
// accepted.
int NotAvailable(const char* entry) {
  ShowMessage(0, std::string(entry) + ": not available yet");
  return 0;
}

// Builds a new full table on each call, so the state at start-up and the state after a reset are
// the same. A new member of DialogEntries needs a line here; left empty, it is still caught by the
// test in its forwarding function.
DialogEntries Placeholders() {
  DialogEntries entries;
  entries.crossingInput = [](int, int, int) { return NotAvailable("ShowCrossingInputDialog"); };
  entries.itemNotes = [](int, int) { return NotAvailable("ShowItemNotes") != 0; };
  // The references are left untouched, so the caller keeps the title, designer, date and notes it
  // passed in.
  entries.projectNotes = [](std::string&, std::string&, ProjectDate&, std::string&) {
    NotAvailable("EditProjectNotes");
  };
  entries.crossingInputCommand = [](CDialogZOLT&, ECrossing&, EQV7CulvertCalcs*,
                                    XYSeries::EXYSeries&, const std::string&,
                                    int) { NotAvailable("HandleCrossingInputCommand"); };
  entries.availableSizes = [](EQV7CulvertCalcs*, int) { NotAvailable("ShowAvailableSizes"); };
  entries.roadCulvStations = [] { NotAvailable("ShowRoadCulvStationDialog"); };
  entries.crossingOutput = [](int) { return NotAvailable("ShowCrossingOutput"); };
  entries.energyDissipation = [] { return NotAvailable("OpenEnergyDissipationDialog"); };
  entries.aop = [] { NotAvailable("ShowAOPDialog"); };
  entries.lowFlow = [] { NotAvailable("ShowLowFlowDialog"); };
  // The false answer tells the caller that no design was applied to the crossing.
  entries.alternativeDesigns = [](ECrossing&) {
    return NotAvailable("RunAlternativeDesigns") != 0;
  };
  entries.reportGenerator = [] { return NotAvailable("ShowReportGenerator"); };
  entries.profileDialog = [] { return NotAvailable("ShowProfileDialog") != 0; };
  entries.irregularTailwaterChannel = [](ECrossing&) {
    return NotAvailable("EditIrregularTailwaterChannel") != 0;
  };
  entries.defineTailwaterRatingCurve = [](ECrossing&) {
    return NotAvailable("DefineTailwaterRatingCurve") != 0;
  };
  entries.showTailwaterRatingCurve = [](ECrossing&) { NotAvailable("ShowTailwaterRatingCurve"); };
  return entries;
}

// The one table behind all the functions below. It starts out filled, so a call made before a
// dialog has registered shows a message.
DialogEntries g_entries = Placeholders();

}  // namespace

// Hands out the table itself, not a copy: assigning to a member takes effect at the next call
// through it.
DialogEntries& GetDialogEntries() { return g_entries; }

// Replaces the whole table, which drops the entries of real dialogs along with a test's doubles.
// Whoever still needs a real dialog afterwards has to register it again.
void ResetDialogEntries() { g_entries = Placeholders(); }

// The entry is tested before the call because calling an empty std::function throws
// std::bad_function_call. The functions in DialogEntry follow the same pattern, and the name given
// to NotAvailable should match the function's own.
int ShowCrossingInputDialog(int crossing, int culvert, int mode) {
  return g_entries.crossingInput ? g_entries.crossingInput(crossing, culvert, mode)
                                 : NotAvailable("ShowCrossingInputDialog");
}

// An entry a test emptied answers as its placeholder would.
namespace DialogEntry {

// Both arguments go through unchanged, including a culvert of -1 for the crossing's own notes.
bool ShowItemNotes(int crossing, int culvert) {
  return g_entries.itemNotes ? g_entries.itemNotes(crossing, culvert)
                             : NotAvailable("ShowItemNotes") != 0;
}

// The entry gets the caller's own variables, so what it writes on OK is in place on return;
// nothing is copied back here.
void EditProjectNotes(std::string& title, std::string& designer, ProjectDate& date,
                      std::string& notes) {
  if (g_entries.projectNotes)
    g_entries.projectNotes(title, designer, date, notes);
  else
    NotAvailable("EditProjectNotes");
}

// The culvert may be null and is passed on as it is, so the registered entry has to deal with that
// case. Changes to the crossing and the scratch series reach the caller's objects directly.
void HandleCrossingInputCommand(CDialogZOLT& dialog, ECrossing& crossing, EQV7CulvertCalcs* culvert,
                                XYSeries::EXYSeries& scratch, const std::string& label,
                                int listSelection) {
  if (g_entries.crossingInputCommand)
    g_entries.crossingInputCommand(dialog, crossing, culvert, scratch, label, listSelection);
  else
    NotAvailable("HandleCrossingInputCommand");
}

void ShowAvailableSizes(EQV7CulvertCalcs* culvert, int column) {
  if (g_entries.availableSizes)
    g_entries.availableSizes(culvert, column);
  else
    NotAvailable("ShowAvailableSizes");
}

void ShowRoadCulvStationDialog() {
  if (g_entries.roadCulvStations)
    g_entries.roadCulvStations();
  else
    NotAvailable("ShowRoadCulvStationDialog");
}

int ShowCrossingOutput(int flag) {
  return g_entries.crossingOutput ? g_entries.crossingOutput(flag)
                                  : NotAvailable("ShowCrossingOutput");
}

// A result of 0 can come from the placeholder as well as from the dialog, so a caller cannot tell
// the two apart by the number.
int OpenEnergyDissipationDialog() {
  return g_entries.energyDissipation ? g_entries.energyDissipation()
                                     : NotAvailable("OpenEnergyDissipationDialog");
}

void ShowAOPDialog() {
  if (g_entries.aop)
    g_entries.aop();
  else
    NotAvailable("ShowAOPDialog");
}

void ShowLowFlowDialog() {
  if (g_entries.lowFlow)
    g_entries.lowFlow();
  else
    NotAvailable("ShowLowFlowDialog");
}

// An emptied entry answers false, as if the search had ended without applying a design.
bool RunAlternativeDesigns(ECrossing& crossing) {
  return g_entries.alternativeDesigns ? g_entries.alternativeDesigns(crossing)
                                      : NotAvailable("RunAlternativeDesigns") != 0;
}

int ShowReportGenerator() {
  return g_entries.reportGenerator ? g_entries.reportGenerator()
                                   : NotAvailable("ShowReportGenerator");
}

bool ShowProfileDialog() {
  return g_entries.profileDialog ? g_entries.profileDialog()
                                 : NotAvailable("ShowProfileDialog") != 0;
}

// False covers both a dialog left without OK and an entry not yet registered; in the second case
// the crossing is unchanged.
bool EditIrregularTailwaterChannel(ECrossing& crossing) {
  return g_entries.irregularTailwaterChannel ? g_entries.irregularTailwaterChannel(crossing)
                                             : NotAvailable("EditIrregularTailwaterChannel") != 0;
}

bool DefineTailwaterRatingCurve(ECrossing& crossing) {
  return g_entries.defineTailwaterRatingCurve ? g_entries.defineTailwaterRatingCurve(crossing)
                                              : NotAvailable("DefineTailwaterRatingCurve") != 0;
}

// Shows the curve only and has no result, so a caller does not learn whether a dialog or the
// placeholder answered.
void ShowTailwaterRatingCurve(ECrossing& crossing) {
  if (g_entries.showTailwaterRatingCurve)
    g_entries.showTailwaterRatingCurve(crossing);
  else
    NotAvailable("ShowTailwaterRatingCurve");
}

}  // namespace DialogEntry
