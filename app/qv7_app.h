// Start-up and mode selection of the qv7 executable.
#pragma once

#include <string>
#include <vector>

#include "app/command_line.h"

class MainFrameLink;

// Exit statuses of the process.
enum Qv7ExitStatus : int {
  kExitDone = 0,
  kExitVerificationFailed = 1,
  kExitProjectUnreadable = 2,
  kExitWriteFailed = 3,
  kExitModeNotAvailable = 4,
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

// The whole start-up; returns the process exit status.
int RunApplication(int argc, char** argv);

// Pins the options the stored expectations assume, runs the suites at g_testLevel,
// closes the main frame (a null link does nothing) and ends the process: status 1 when
// a test failed, else 0.
[[noreturn]] void RunTestsFromCommandLine(MainFrameLink* a_mainFrame);

// The same run without ending the process; returns the exit status.
int RunVerification(MainFrameLink* a_mainFrame);
