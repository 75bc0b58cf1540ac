// The host modes of start-up: the table modes and the shared-memory service.
#pragma once

#include <string>

class CQv7CommandLineInfo;
class ESharedMemoryLink;

// Why a given initialTimeout or timeout is refused (not a whole number of seconds from 1 to
// kMaxHostTimeoutSeconds, "1e400", "0", "-5"); empty when both are fine or not given.
std::string CheckHostTimeouts(const CQv7CommandLineInfo& a_info);

// "buildflowtwtable" and "buildhwtwtable": read the project, build its tables or grids
// with the command line's settings, close it unsaved. Returns the exit status.
int RunTableModes(const CQv7CommandLineInfo& a_info, ESharedMemoryLink& a_link);

// "runsharedmemory": refuse time-outs out of range (status 7), read the project, serve the
// host until the service ends, close the project unsaved. Returns the exit status.
int RunSharedMemoryMode(const CQv7CommandLineInfo& a_info, ESharedMemoryLink& a_link);
