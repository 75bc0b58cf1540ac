// Folders of the running program and of the user, and the private temporary folders.
#pragma once
#include <string>

// The folder of /proc/self/exe, ending in '/'; empty when it cannot be read.
std::string ExecutableFolder();

// Creates the folder and its missing parents; true when it exists afterwards.
bool MakeFolders(const std::string& path);

// $XDG_CONFIG_HOME when it is absolute, else ~/.config; ends in '/'. Empty when no home is known.
std::string ConfigFolder();

// The XDG documents folder, ending in '/', created when missing.
// False when no home folder is known or the folder cannot be created.
bool DocumentsFolder(std::string& folder);

// $TMPDIR when it names a directory, else "/tmp/"; ends in '/'.
// Throws std::runtime_error("Could not get system temp path") when neither exists.
std::string SystemTempFolder();

// The per-user base of our temporary folders, ending in '/': $XDG_RUNTIME_DIR/qv7/
// when that is an absolute directory of ours, else <system temp>/qv7-<uid>/.
// Created with mode 0700; accepted only as a real directory owned by us with no
// group or other permission bits. On failure, reason names the folder and the cause.
bool PrivateTempBase(std::string& base, std::string& reason);

// Where that base is, accepted or not; empty when no temporary folder is known.
std::string PrivateTempBasePath();

// This process's temporary folder "<base>KDTA_<pid>_XXXXXX/", made once and cached.
bool ProcessTempFolder(std::string& folder, std::string& reason);

// Name of the owner marker file inside each process folder (holds the pid).
extern const char* const kProcessFolderMarker;

// Removes from the base only our own process folders whose process has ended.
void DeleteStaleProcessFolders();

// Forgets the cached process folder (test fixtures).
void ResetProcessTempFolder();
