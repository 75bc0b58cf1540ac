// Start-up and mode selection of the qv7 executable.
#pragma once

#include <iosfwd>
#include <memory>
#include <functional>
#include <string>
#include <vector>

#include "app/batch_project.h"
#include "app/command_line.h"
#include "project/project_file.h"

class MainFrameLink;
namespace zrs {
class ZrCxxTest;
}

// The families of modes, in the order the command line's mode words win.
enum class Qv7Mode {
  Verification,         // "Automation" or the test switch
  Tables,               // "buildflowtwtable", "buildhwtwtable"
  FullReport,           // "buildfullreport"
  SharedMemory,         // "runsharedmemory"
  OpenRunSaveOrDialog,  // "open_dlg", "open_dlg_guid", "openrunsave", "openrunsaveplots"
  Interactive,          // everything else
};

// Parses the arguments after the program name into a_info and installs its values
// (InstallCommandLine).
void ReadCommandLine(const std::vector<std::string>& a_args, CQv7CommandLineInfo& a_info);

// The level handed to the verification run: a digit level of 1 or more, replaced by the
// verification word when that reads as a number ("Automation" gives 1).
int ResolveTestLevel(const CQv7CommandLineInfo& a_info);

// The family of the mode the command line runs.
Qv7Mode SelectMode(const CQv7CommandLineInfo& a_info);

// The short usage text of "qv7 --help" and "qv7 -h".
void PrintUsage(std::ostream& a_out);

// The run's status, or, when an exception leaves it, kExitUnexpectedError with the reason on
// standard error.
int RunReportingUncaught(const std::function<int()>& a_run);

// The whole start-up; returns the process exit status.
int RunApplication(int argc, char** argv);

// Start-up from the parsed words on (the program folder already set); returns the exit
// status. The verification run returns here instead of ending the process.
int StartUp(const std::vector<std::string>& a_args);
// The same; with a_ownProcess (the executable's own start) the modes that compute first make
// sure that the program's own files are there (kExitInstallation when not), and the modes that
// draw off screen get a runtime folder (ProvideRuntimeFolder).
int StartUp(const std::vector<std::string>& a_args, bool a_ownProcess);

// Qt wants the user's runtime folder (a desktop login makes one) and complains on standard
// error without it: a batch run under cron, root or CI gets a private one (mode 0700, under the
// per-user base of our temporary folders) as XDG_RUNTIME_DIR. A usable one is kept.
void ProvideRuntimeFolder();

// Why the mode cannot run from this installation: the shape database missing or empty beside
// the program, or for "-buildfullreport GENERATE" the report program; empty when complete.
// The windowed modes are not checked here.
std::string InstallationProblem(const CQv7CommandLineInfo& a_info);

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
