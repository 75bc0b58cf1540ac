// The command-line project of the batch and host modes, read and closed, and the exit statuses
// of the process.
#pragma once

#include <string>

#include "app/frame/main_frame_controller.h"
#include "project/project_file.h"

// Exit statuses of the process.
enum Qv7ExitStatus : int {
  kExitDone = 0,
  kExitVerificationFailed = 1,
  kExitReportInputErrors = 1,  // the full report: a crossing's input has errors
  kExitUsage = 2,  // the command line was refused: an unknown switch, a value that is not one
  kExitProjectUnreadable = 2,
  kExitWriteFailed = 3,
  kExitModeNotAvailable = 4,
  kExitHostLinkUnavailable = 5,  // the host's shared memory could not be opened, or was lost
  kExitCrossingNotComputed = 6,  // a crossing had input errors; its results were not computed
  kExitBadTableSetting = 7,      // a table setting that gives no finite table
  kExitBadDialogNumber = 7,      // a dialog mode's dialog number is not one of 0 to 3
  kExitUnexpectedError = 8,      // an exception no mode handled (the last handler's)
  kExitInstallation = 9,         // the program's own files are missing: not the user's input
};

// Reads the command-line project for every batch row, with the newer-version warning on.
// A file that could not be read has its message from the reader (message service); an
// early end is written to standard error here. Only a complete read may be written back
// or answered from.
ProjectReadResult OpenCommandLineProject(const std::string& a_path, NewerVersionNotice notice);
// The batch and host modes' read: true only when the whole file was read and holds a
// crossing; otherwise the store is emptied (the reason is on standard error), so nothing
// is computed or written back.
bool ReadWholeCommandLineProject(const std::string& a_path, NewerVersionNotice notice);
// The batch steps of the main frame's close routine: the settings database is saved when it
// was modified; then, when the project holds crossings, g_saveOnExit is set, no host mode
// runs and the command-line path is known, the project is written there without asking; then
// every crossing is deleted. False when that project write failed.
bool CloseProjectForBatch(const CloseModes& modes = InstalledCloseModes());
