// Start-up and mode selection of the qv7 executable.
#pragma once

#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "project/project_file.h"

class MainFrameLink;
namespace zrs {
class ZrCxxTest;
}

// Exit statuses of the process.
enum Qv7ExitStatus : int {
  kExitDone = 0,
  kExitVerificationFailed = 1,
  kExitReportInputErrors = 1,     // the full report: a crossing's input has errors
  kExitProjectUnreadable = 2,
  kExitWriteFailed = 3,
  kExitModeNotAvailable = 4,
  kExitHostLinkUnavailable = 5,   // the host's shared memory could not be opened, or was lost
  kExitCrossingNotComputed = 6,   // a crossing had input errors; its results were not computed
  kExitBadTableSetting = 7,       // a table setting that gives no finite table
  kExitBadDialogNumber = 7,       // a dialog mode's dialog number is not one of 0 to 3
};

// The mode rows of start-up, in the order they are tested.
enum class Qv7Mode {
  Verification,       // "Automation" or the test switch
  Tables,             // "buildflowtwtable", "buildhwtwtable"
  FullReport,         // "buildfullreport"
  SharedMemory,       // "runsharedmemory"
  OpenRunSaveOrDialog,  // "open_dlg", "open_dlg_guid", "openrunsave", "openrunsaveplots"
  Interactive,        // everything else
};

// Parses the arguments after the program name (filling the command-line options) and
// runs the keyword scan.
void ReadCommandLine(const std::vector<std::string>& a_args, CQv7CommandLineInfo& a_info);

// The level handed to the verification run: a digit level of 1 or more, replaced by the
// verification word when that reads as a number ("Automation" gives 1).
int ResolveTestLevel(const CQv7CommandLineInfo& a_info);

Qv7Mode SelectMode(const CQv7CommandLineInfo& a_info);

// The name a not-yet-available mode reports itself by.
std::string ModeName(Qv7Mode a_mode, const CQv7CommandLineInfo& a_info);

// The short usage text of "qv7 --help".
void PrintUsage(std::ostream& a_out);

// The whole start-up; returns the process exit status.
int RunApplication(int argc, char** argv);

// Start-up from the parsed words on (the program folder already set); returns the exit
// status. The verification run returns here instead of ending the process.
int StartUp(const std::vector<std::string>& a_args);

// The project file of the batch rows: the last word after splitting for the open-run-save
// and shared-memory modes, else the last raw word.
std::string CommandLineProjectPath(const CQv7CommandLineInfo& a_info);

// Reads the command-line project for every batch row, with the newer-version warning on.
// A file that could not be read has its message from the reader (message service); an
// early end is written to standard error here. Only a complete read may be written back
// or answered from.
ProjectReadResult OpenCommandLineProject(const std::string& a_path);
// The batch and host modes' read: true only when the whole file was read and holds a
// crossing; otherwise the store is emptied (the reason is on standard error), so nothing
// is computed or written back.
bool ReadWholeCommandLineProject(const std::string& a_path);

// The batch steps of the main frame's close routine: the settings database is saved when it
// was modified; then, when the project holds crossings, g_saveOnExit is set, no host mode
// runs and the command-line path is known, the project is written there without asking; then
// every crossing is deleted. False when that project write failed.
bool CloseProjectForBatch();

// "openrunsave" and "openrunsaveplots": read, validate and compute every crossing, write the
// host result files, save. Nothing is written for a project that did not read completely
// or holds no crossing (status 2), and the project is not saved when a result file failed
// (status 3); a crossing with input errors is not computed (status 6).
int RunOpenRunSave(const CQv7CommandLineInfo& a_info);

// Test seam: the windowed start in place of the Qt module's (the window linked into the test);
// nullptr restores the module. The display check comes first either way.
using InteractiveRunner = int (*)(const std::vector<std::string>& a_args);
void SetInteractiveRunner(InteractiveRunner a_runner);

// Test seam: the runner the verification run uses; nullptr restores the process-wide one.
void SetVerificationRunner(std::shared_ptr<zrs::ZrCxxTest> a_runner);

// Pins the options the stored expectations assume, runs the suites at g_testLevel,
// closes the main frame (a null link does nothing) and ends the process: status 1 when
// a test failed, else 0.
[[noreturn]] void RunTestsFromCommandLine(MainFrameLink* a_mainFrame);

// The same run without ending the process; returns the exit status.
int RunVerification(MainFrameLink* a_mainFrame);
