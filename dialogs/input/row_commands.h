#pragma once
// The commands behind the button cells of the input grids, chosen by the row's label: the
// discharge list, the tailwater channel and rating curve, the roadway shape, the barrel size and
// outline, and the optional sections' note.

#include <string>

class CDialogZOLT;
class ECrossing;
class EQV7CulvertCalcs;
namespace XYSeries {
class EXYSeries;
}

extern const char* const kOptionalInfoText;

// The owner is registered again as validation owner after the editors that use that window; a
// negative culvert index means the store's current culvert; a null culvert ignores the culvert
// rows.
void HandleCrossingInputCommand(CDialogZOLT& owner, ECrossing& crossing, EQV7CulvertCalcs* culvert,
                                XYSeries::EXYSeries& scratch, const std::string& label,
                                int culvertIndex);
// The discharge list in the series editor, again until two discharges are given; Cancel puts
// back the discharge data as it was. True when a new list was kept.
bool EditDischargeList(ECrossing& crossing, XYSeries::EXYSeries& scratch);

// The row commands and the dialogs they open, in the shared table of dialog entries.
void RegisterRowCommandEntries();
