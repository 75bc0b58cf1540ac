// The dialogs of other parts of the program, reached through one table so that the frame, the
// project tree and the dialogs call them alike. Each dialog registers its own entry at start-up;
// until then an entry shows "<entry>: not available yet".
#pragma once
#include <functional>
#include <string>

class CDialogZOLT;
class ECrossing;
class EQV7CulvertCalcs;
namespace XYSeries {
class EXYSeries;
}
struct ProjectDate;

struct DialogEntries {
  // The crossing input dialog on a crossing and culvert (-1 none); answers the dialog's result.
  std::function<int(int crossing, int culvert, int mode)> crossingInput;
  // The notes of a crossing (culvert -1) or of one of its culverts; true after OK.
  std::function<bool(int crossing, int culvert)> itemNotes;
  // The project's title, designer, date and notes, written back on OK.
  std::function<void(std::string& title, std::string& designer, ProjectDate& date,
                     std::string& notes)>
      projectNotes;
  // The command behind a button row of the input dialog's grids, by the row's label; culvert is
  // null when no culvert is current.
  std::function<void(CDialogZOLT& dialog, ECrossing& crossing, EQV7CulvertCalcs* culvert,
                     XYSeries::EXYSeries& scratch, const std::string& label, int listSelection)>
      crossingInputCommand;
  // The standard barrel sizes of the culvert's shape; OK writes the chosen one into the culvert
  // (its outline into the crossing's column).
  std::function<void(EQV7CulvertCalcs* culvert, int column)> availableSizes;
  // The stations of the current crossing's culverts along the roadway (the front view).
  std::function<void()> roadCulvStations;
  // The analysis results of the current crossing; the flag chooses analysis and results (2).
  std::function<int(int flag)> crossingOutput;
  // The energy dissipation dialog on the current crossing; answers its result.
  std::function<int()> energyDissipation;
  std::function<void()> aop;      // the AOP dialog on the current crossing
  std::function<void()> lowFlow;  // the low-flow dialog on the current crossing
  // The alternative-designs search on the crossing; true when a design was applied to it.
  std::function<bool(ECrossing& crossing)> alternativeDesigns;
  // The report generator on the project's crossings; answers its result.
  std::function<int()> reportGenerator;
  // The settings-profile dialog; true after OK.
  std::function<bool()> profileDialog;
  // The irregular tailwater channel of the crossing, edited with its slope; true after OK.
  std::function<bool(ECrossing& crossing)> irregularTailwaterChannel;
  // The tailwater rating curve of the crossing defined (type 5); true after OK.
  std::function<bool(ECrossing& crossing)> defineTailwaterRatingCurve;
  // The computed tailwater rating curve of the crossing, shown.
  std::function<void(ECrossing& crossing)> showTailwaterRatingCurve;
};

// The process-wide table; a test installs a recording double.
DialogEntries& GetDialogEntries();
// Every entry back to its "not available yet" form.
void ResetDialogEntries();

int ShowCrossingInputDialog(int crossing, int culvert, int mode);

// The calls through the table, by the names of the dialogs behind them.
namespace DialogEntry {
bool ShowItemNotes(int crossing, int culvert);
void EditProjectNotes(std::string& title, std::string& designer, ProjectDate& date,
                      std::string& notes);
void HandleCrossingInputCommand(CDialogZOLT& dialog, ECrossing& crossing, EQV7CulvertCalcs* culvert,
                                XYSeries::EXYSeries& scratch, const std::string& label,
                                int listSelection);
void ShowAvailableSizes(EQV7CulvertCalcs* culvert, int column);
void ShowRoadCulvStationDialog();
int ShowCrossingOutput(int flag);
int OpenEnergyDissipationDialog();
void ShowAOPDialog();
void ShowLowFlowDialog();
bool RunAlternativeDesigns(ECrossing& crossing);
int ShowReportGenerator();
bool ShowProfileDialog();
bool EditIrregularTailwaterChannel(ECrossing& crossing);
bool DefineTailwaterRatingCurve(ECrossing& crossing);
void ShowTailwaterRatingCurve(ECrossing& crossing);
}  // namespace DialogEntry
