// File Open, Save and Save As on the file-dialog and message services.
#include "project/project_file_commands.h"

#include <filesystem>
#include <system_error>

#include <strings.h>

#include <vector>

#include "engine/crossing/crossing.h"
#include "foundation/settings/command_line_options.h"
#include "foundation/files/files_folders.h"
#include "foundation/random_guid.h"
#include "platform/desktop/file_dialogs.h"
#include "platform/desktop/main_frame_link.h"
#include "platform/desktop/message_service.h"
#include "project/older_input_file.h"
#include "project/project_file.h"
#include "project/project_store.h"

const char kUntitledProjectName[] = "untitled.qv7";
const char kProjectOpenFilter[] =
    "QV-7 Project File (*.qv7)|*.qv7|QV-7 Input Files (*.inp)|*.inp|All Files (*.*)|*.*||";
// The file-dialog service drops the blank before the pattern.
const char kProjectSaveAsFilter[] = "QV-7 Project File (*.qv7)| *.qv7||";
const char kSelectModeTitle[] =
    "Select the Culvert Crossing you wish to use at this location and exit (saving is optional)";

std::string g_currentFileName = kUntitledProjectName;
bool g_projectNamed = false;
bool g_suppressFileWarning = false;

namespace {

std::size_t LastSeparator(const std::string& path) { return path.find_last_of("/\\"); }

// A file the user opened or saved, for File's recent files; not the host's file of the select mode.
}  // namespace

void NoteRecentFile(const std::string& path) {
  if (g_modeSelectCulvertWithMainDlg || path.empty()) return;
  // A path as typed names another file, or none, from another folder.
  std::error_code ec;
  const std::filesystem::path absolute = std::filesystem::absolute(path, ec);
  const std::string entry = ec ? path : absolute.lexically_normal().string();
  if (MainFrameLink* frame = GetMainFrameLink()) frame->AddRecentFile(entry);
}

namespace {

// What a save would have written when the project was last opened or saved; unknown before.
std::string g_unmodifiedContent;
bool g_unmodifiedContentKnown = false;

}  // namespace

void MarkProjectUnmodified() {
  g_unmodifiedContent = ProjectContentText();
  g_unmodifiedContentKnown = !g_unmodifiedContent.empty();
}

bool IsProjectModified() {
  if (!g_unmodifiedContentKnown) return GetCrossingCount() > 0;
  const std::string now = ProjectContentText();
  return now.empty() || now != g_unmodifiedContent;
}

int GetProjectFileExtensionKind(const std::string& path) {
  const std::size_t dot = path.rfind('.');
  if (dot == std::string::npos) return -1;
  const std::size_t separator = LastSeparator(path);
  if (separator != std::string::npos && dot < separator) return -1;
  const std::string extension = path.substr(dot + 1);
  if (strcasecmp(extension.c_str(), "inp") == 0) return 0;
  if (strcasecmp(extension.c_str(), "qv7") == 0) return 1;
  return -1;
}

bool ChooseProjectFiles(int filterIndex, std::vector<std::string>& paths) {
  FileDialogRequest request;
  request.filter = kProjectOpenFilter;
  request.filterIndex = filterIndex;
  request.multiSelect = true;
  request.mustExist = true;
  // The dialog starts in the open project's folder.
  if (g_projectNamed) {
    const std::size_t separator = LastSeparator(g_currentFileName);
    if (separator != std::string::npos)
      request.initialPath = g_currentFileName.substr(0, separator + 1);
  }
  return ShowOpenFileDialog(request, paths);
}

bool OpenProjectFile(int filterIndex) {
  std::vector<std::string> paths;
  if (!ChooseProjectFiles(filterIndex, paths)) return false;
  return OpenProjectPaths(paths);
}

bool OpenProjectPaths(const std::vector<std::string>& paths) {
  bool result = false;
  std::string lastFolder, lastFileName;
  // The project equals a file only when that file was read alone into an empty project.
  const bool startedEmpty = GetCrossingCount() == 0;
  int filesRead = 0;
  for (const std::string& path : paths) {
    const std::size_t separator = LastSeparator(path);
    const std::string folder =
        separator == std::string::npos ? std::string() : path.substr(0, separator + 1);
    switch (GetProjectFileExtensionKind(path)) {
      case 0:
        if (ReadLegacyInputFile(path)) {
          result = true;
          NoteRecentFile(path);
          ++filesRead;
        }
        break;
      case 1:
        if (daReadQV7ProjectFile(path, g_suppressFileWarning)) {
          result = true;
          NoteRecentFile(path);
          ++filesRead;
          lastFolder = folder;
          lastFileName = path.substr(folder.size());
        }
        break;
      default: ShowMessage(3, "Error reading file " + path); break;
    }
  }
  if (!lastFileName.empty()) {
    g_projectNamed = true;
    g_currentFileName =
        g_modeSelectCulvertWithMainDlg ? g_selectModeProjectPath : lastFolder + lastFileName;
    SetProjectFileName(g_currentFileName);
    if (startedEmpty && filesRead == 1) MarkProjectUnmodified();
    UpdateMainWindowTitle(g_currentFileName);
  }
  return result;
}

bool SaveProject() {
  if (!daWriteQV7ProjectFile(g_currentFileName)) return false;
  NoteRecentFile(g_currentFileName);
  MarkProjectUnmodified();
  return true;
}

bool SaveProjectAs() {
  // A project saved under another name gets new crossing GUIDs; a new project keeps its own.
  const bool renew = g_currentFileName != kUntitledProjectName;
  if (!renew) {
    std::string offered;
    if (GetDocumentsFilePath(offered, kUntitledProjectName)) g_currentFileName = offered;
  }
  FileDialogRequest request;
  request.filter = kProjectSaveAsFilter;
  request.defaultExtension = "qv7";
  request.initialPath = g_currentFileName;
  request.confirmOverwrite = true;
  std::string chosen;
  if (!ShowSaveFileDialog(request, chosen)) return false;

  // The new GUIDs are kept only once the file that carries them was written, so a failed write
  // leaves every host's identity of the crossings intact.
  std::vector<GuidValue> previous;
  if (renew) {
    for (const ECrossing& crossing : g_crossings) previous.push_back(crossing.GetCrossGuid());
    AssignNewCrossingGuids();
  }
  if (!daWriteQV7ProjectFile(chosen)) {
    for (std::size_t i = 0; i < previous.size() && i < g_crossings.size(); ++i)
      g_crossings[i].SetCrossGuid(previous[i]);
    return false;
  }
  g_projectNamed = true;
  g_currentFileName = g_modeSelectCulvertWithMainDlg ? g_selectModeProjectPath : chosen;
  NoteRecentFile(chosen);
  MarkProjectUnmodified();
  UpdateMainWindowTitle(g_currentFileName);
  return true;
}

bool SaveCurrentProject() { return g_projectNamed ? SaveProject() : SaveProjectAs(); }

void UpdateMainWindowTitle(const std::string& path) {
  if (path.empty()) return;
  RebuildProjectTree();
  MainFrameLink* frame = GetMainFrameLink();
  if (frame == nullptr) return;
  frame->SetFrameTitle(std::string("QV-7 - ") +
                       (g_modeSelectCulvertWithMainDlg ? kSelectModeTitle : path));
}

bool SetSuppressFileWarning(const bool& flag) {
  g_suppressFileWarning = flag;
  return g_suppressFileWarning;
}

void AssignNewCrossingGuids() {
  for (ECrossing& crossing : g_crossings) {
    GuidValue guid;
    GenerateRandomGuid(guid);
    crossing.SetCrossGuid(guid);
  }
}

std::string GetCurrentFileName() { return g_currentFileName; }

void StartUntitledProject() {
  g_currentFileName = kUntitledProjectName;
  g_projectNamed = false;
}

void ResetProjectFileCommands() {
  StartUntitledProject();
  g_suppressFileWarning = false;
  g_unmodifiedContent.clear();
  g_unmodifiedContentKnown = false;
}
