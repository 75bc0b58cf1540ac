// The windowed start-up row: window, placement, the command line's project, event loop.
#include "app/frame/qt/interactive_start.h"

#include <sys/stat.h>

#include <QApplication>

#include "app/command_line.h"
#include "app/dialog_modes.h"
#include "app/frame/frame_dialog_entries.h"
#include "app/frame/qt/main_window.h"
#include "app/batch_project.h"
#include "dialogs/aop/aop_wizards.h"
#include "dialogs/input/crossing_input_dialog.h"
#include "dialogs/report_generator_dialog.h"
#include "dialogs/energy/energy_dialog.h"
#include "dialogs/startup_dialogs.h"
#include "foundation/settings/analysis_options.h"
#include "foundation/settings/command_line_options.h"
#include "foundation/files/files_folders.h"
#include "foundation/files/help_topics.h"
#include "gui/plot_renderer.h"
#include "gui/qt_services.h"
#include "platform/system/settings_store.h"
#include "project/project_file.h"
#include "project/project_file_commands.h"
#include "project/project_store.h"
#include "ui/plot/chart_model.h"

namespace {

// The module holds its own copy of the entry table: the dialogs register here.
void RegisterModuleDialogEntries() {
  RegisterInputDialogEntries();
  RegisterFrameDialogEntries();
  AOP::RegisterAopDialogEntries();
  RegisterReportGeneratorEntry();
  RegisterEnergyDissipationEntry();
}

bool g_dialogServicesInstalled = false;

bool PrepareQtDialogs() {
  if (!EnsureWidgetApplication()) return false;
  InstallQtServices();
  RegisterModuleDialogEntries();
  g_dialogServicesInstalled = true;
  return true;
}

// This module keeps its own copy of the folders: GetProgramFolder already answers the
// executable's folder (or the one a test set), but the manual folder is empty until set here, and
// without it every Help looks for the manual in the current folder.
void PrepareModuleFolders() {
  if (g_manualFolder.empty()) SetManualFolder(GetProgramFolder());
}

// A select-mode file just created holds nothing to read.
bool IsEmptyFile(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_size == 0;
}

}  // namespace

int RunDialogModeWithWindows(const std::vector<std::string>& args) {
  PrepareModuleFolders();
  const CQv7CommandLineInfo info = ParseArguments(args);
  InstallCommandLine(info);
  const int status = RunDialogMode(info, &PrepareQtDialogs);
  if (g_dialogServicesInstalled) RemoveQtServices();
  g_dialogServicesInstalled = false;
  return status;
}

void OpenStartUpProject(const std::string& path, const CQv7CommandLineInfo& info) {
  UpdateMainWindowTitle(path);
  const bool selectMode = info.Gave(CommandLineMode::SelectCulvertWithMainDlg);
  const std::string& guidText = info.dialog.guidText;
  const bool freshSelectFile = selectMode && IsEmptyFile(path);
  if (!freshSelectFile && !daReadQV7ProjectFile(path, g_suppressFileWarning)) return;
  if (info.units >= 0) SetUnitSystemFlag(info.units > 0 ? 1 : 0);
  // The project as read (in the units asked for) is the one on disk.
  MarkProjectUnmodified();
  if (!freshSelectFile) NoteRecentFile(path);
  if (selectMode && !guidText.empty()) {
    const int chosen = FindCrossingIndexByGuidText(guidText);
    if (chosen >= 0) {
      SelectCrossing(chosen);
      SelectTreeCrossing(chosen);
    }
  }
  const std::size_t separator = path.find_last_of("\\/");
  bool named = separator != std::string::npos;
  if (named) {
    UpdateMainWindowTitle(path.substr(separator + 1));
  } else if (FileExists(path)) {
    named = true;
    UpdateMainWindowTitle(path);
  }
  if (named) {
    g_projectNamed = true;
    g_currentFileName = path;
    SetProjectFileName(path);
  }
  g_commandLineProjectPath = path;
}

int RunInteractiveStart(const std::vector<std::string>& args, void (*onShown)(MainWindow&)) {
  PrepareModuleFolders();
  const CQv7CommandLineInfo info = ParseArguments(args);
  InstallCommandLine(info);
  if (!EnsureWidgetApplication()) return kExitModeNotAvailable;
  InstallQtServices();
  RegisterModuleDialogEntries();
  RegisterQtPlotRenderer();  // the report's pictures, drawn into image files
  int status = 0;
  {
    IniSettingsStore settings;
    MainWindow window(&settings);
    window.RestorePlacementAndShow(kShowNormal);
    if (info.m_bSilent || info.AnyModeWord()) g_saveOnExit = true;
    const std::string path = info.AnyModeWord() ? CommandLineProjectPath(info) : info.m_strFileName;
    if (!path.empty()) {
      OpenStartUpProject(path, info);
      const bool selectMode = info.Gave(CommandLineMode::SelectCulvertWithMainDlg);
      // As File › Open shows a project: from its first crossing, unless the host chose one.
      if (!selectMode || info.dialog.guidText.empty()) window.Controller().ShowOpenedProject();
      // The host's file is written on close even when it held nothing to read.
      if (selectMode && g_commandLineProjectPath.empty()) g_commandLineProjectPath = path;
      window.Refresh();
    }
    if (onShown) onShown(window);
    if (path.empty() && window.isVisible()) ShowWelcomeDialog(0, 0);
    if (window.isVisible()) status = QApplication::exec();
  }
  RemoveQtServices();
  SetChartImageRenderer(nullptr);
  return status;
}
