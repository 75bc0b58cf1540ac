// The dialog modes ("open_dlg", "open_dlg_guid"): one dialog on one crossing of the command
// line's project, saved on OK; and the select-crossing mode's project file.
#pragma once
#include <string>

class CQv7CommandLineInfo;

// Makes the windows and services the dialogs need (the Qt application); false when none can be
// made. Null: the dialogs cannot show in this process.
using DialogPreparer = bool (*)();

// Answered when a dialog would show but no preparer was given: nothing was shown, printed or saved.
constexpr int kDialogModeNeedsWindows = -1000;

// Reads the project, selects the crossing, runs the DIALOG value's dialog, saves through the
// close routine. The preparer runs once, only when a dialog or message is about to show; the
// reader's messages wait for it. Answers the exit status: 0, 255 for a cancelled input dialog,
// 2 when the project cannot be read whole (nothing shown, nothing written), 3 when the final
// write failed, 4 when the windows could not be made, 7 for a dialog number other than 0 to 3
// (refused before the project is read).
int RunDialogMode(const CQv7CommandLineInfo& info, DialogPreparer prepare);

// Test seam: the preparer StartUp hands the dialog modes (dialogs then run in this process);
// nullptr restores the Qt module.
void SetDialogModePreparer(DialogPreparer prepare);
DialogPreparer GetDialogModePreparer();

// The select-crossing mode's file: a missing file is created empty, but only in an existing
// folder and never over anything that exists. False when it could not be made. Called only
// once the main window is sure to have a display.
bool PrepareSelectModeFile(const std::string& path);
