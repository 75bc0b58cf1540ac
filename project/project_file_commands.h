// The user's project file commands: Open (project and older input files, several at once),
// Save, Save As with fresh crossing GUIDs under a new name, and the main window's title.
#pragma once
#include <string>
#include <vector>

extern std::string g_currentFileName;  // the file Save writes; "untitled.qv7" for a new project
extern bool g_projectNamed;            // the project has a file: Save writes without asking
extern bool g_suppressFileWarning;     // Open reads project files without the newer-version text

extern const char kUntitledProjectName[];  // "untitled.qv7"
extern const char kProjectOpenFilter[];
extern const char kProjectSaveAsFilter[];
extern const char kSelectModeTitle[];

// Filter index 1 project files, 2 older input files. True when at least one file was read.
bool OpenProjectFile(int filterIndex);
// The Open dialog alone: false when the user cancelled.
bool ChooseProjectFiles(int filterIndex, std::vector<std::string>& paths);
// The files an Open chose, in order (a recent-file entry is one); the title follows the last
// project file read.
bool OpenProjectPaths(const std::vector<std::string>& paths);
// Writes g_currentFileName; the writer reports a failure.
bool SaveProject();
// True when the chosen file was written.
bool SaveProjectAs();
// Save when the project is named, else Save As.
bool SaveCurrentProject();
// Rebuilds the tree and gives the main window "QV-7 - " + path (or the select-mode text);
// an empty path does nothing.
void UpdateMainWindowTitle(const std::string& path);
// Puts the project on the frame's recent-file list by its absolute path (not in the select
// mode); File Open and Save do so themselves, a project opened from the command line is noted
// by its caller.
void NoteRecentFile(const std::string& path);
bool SetSuppressFileWarning(const bool& flag);
void AssignNewCrossingGuids();
std::string GetCurrentFileName();
// 0 ".inp", 1 ".qv7" (any case), -1 otherwise; the extension follows the last '.' only when
// that dot lies after the last '/' or '\'.
int GetProjectFileExtensionKind(const std::string& path);

// Whether the project changed since it was last opened or saved, judged by what a save would
// write. Open (of one project file into an empty project), Save, Save As and New record the
// project as it then stands; a project never opened or saved counts as changed once it holds a
// crossing.
void MarkProjectUnmodified();
bool IsProjectModified();

// A new project: "untitled.qv7", not named.
void StartUntitledProject();
// StartUntitledProject and the newer-version warning on again (test fixtures).
void ResetProjectFileCommands();
