// Program and user folders, path helpers, temporary names and program launches.
// Folder paths end in '/'. The path helpers accept both '/' and '\'.
#pragma once
#include <string>

#include "foundation/text/text_helpers.h"  // GuidValue
#include "platform/system/process.h"       // LaunchProcess

// Start-up: the program folder becomes the folder of the executable, and the
// manual folder is set to it.
void InitProgramFolders();
// The folder of the program's executable, ending in '/'.
std::string GetProgramFolder();
// Overrides the program folder (tests); a missing final separator is added.
void SetProgramFolder(const std::string& folder);

// The folder of the user manual (help_topics.h opens it), ending in '/'; empty until start-up
// sets it.
extern std::string g_manualFolder;
void SetManualFolder(const std::string& folder);

// The documents folder (created when missing) followed by fileName.
bool GetDocumentsFilePath(std::string& path, const std::string& fileName);
// Throws std::runtime_error("Could not get system temp path").
std::string GetSystemTempPath();
// This process's private temporary folder; false (and a message shown) when it
// cannot be made safely. Nothing is ever created in the current folder instead.
bool GetProcessTempFolder(std::string& folder);
// Removes our own process folders whose process has ended.
void DeleteStaleTempFolders();

// 0 created, 1 exists, 2 access denied, 3 disk full, 4 path missing, else errno.
int MakeDirectory(const std::string& path);
// Makes every missing level of the folder; failures show when a file is opened in it.
void MakeFolderLevels(const std::string& folder);
// The user's local application-data folder: $XDG_DATA_HOME when it is an absolute path,
// else $HOME/.local/share/; empty when neither is known.
std::string UserDataFolder();
// What a path names, links followed; found by stat, so nothing is opened.
enum class PathKind { kMissing, kRegularFile, kFolder, kOther };  // kOther: pipe, device, socket
PathKind GetPathKind(const std::string& path);
// True when the path names a regular file that can be opened for reading. Anything else
// (a folder, a pipe, a device) is false without being opened.
bool FileExists(const std::string& path);

std::string GetFileName(const std::string& path);
// Mode 0 either separator as is, 1 as '\', 2 as '/'; other modes or no separator: "".
std::string GetDirectory(const std::string& path, int mode);
std::string GetFileBaseName(const std::string& path);
std::string RemoveKnownExtension(const std::string& path);
void ReplaceChar(std::string& text, char character, char replacement);

// The 36-character lower-case text form of a GUID.
std::string GuidToCString(const GuidValue& guid);

// A new random UUID name in folder (the process temporary folder when empty), with
// ".extension" when an extension is given (a leading '.' is dropped). The file is not
// created. False when no folder is given and the temporary folder cannot be made.
bool MakeUniqueTempFileName(const std::string& extension, std::string& name,
                            const std::string& folder = std::string());

// Trace hook; does nothing.
void DebugTrace(const std::string& text);

// Forgets the program folder override, the temporary folder and launched children.
void ResetFilesFolders();
