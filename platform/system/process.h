// Starting other programs: an argument vector, never a shell or a command string.
#pragma once
#include <sys/types.h>

#include <string>
#include <vector>

// Starts argv[0] (looked up on PATH) with the arguments. The working folder is the
// given one, or the current one when empty. When minimise is set the main window is
// minimised through the main-frame link. With noWait the call returns once the child
// runs; the child is reaped at the next launch. Otherwise it waits and stores the
// exit status in *exitCode (128 + signal number for a child killed by a signal).
// False when the program could not be started; *exitCode is then left as it was.
bool LaunchProcess(const std::vector<std::string>& argv, const std::string& workingFolder,
                   bool minimise, bool noWait, int* exitCode);

// The process id of the last child started without waiting and not yet reaped, or 0.
pid_t LastUnwaitedProcessId();

// Reaps any child started without waiting and forgets it (test fixtures).
void ResetLaunchedProcesses();
