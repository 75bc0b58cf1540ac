// The host modes of start-up: the table modes and the shared-memory service.
#pragma once

class CQv7CommandLineInfo;
class ESharedMemoryLink;

// "buildflowtwtable" and "buildhwtwtable": read the project, build its tables or grids
// with the command line's settings, close it unsaved. Returns the exit status.
int RunTableModes(const CQv7CommandLineInfo& a_info, ESharedMemoryLink& a_link);

// "runsharedmemory": read the project, serve the host until the service ends, close the
// project unsaved. Returns the exit status.
int RunSharedMemoryMode(const CQv7CommandLineInfo& a_info, ESharedMemoryLink& a_link);
