// The windowed start-up row: window, placement, the command line's project, event loop.
#include "app/frame/qt/interactive_start.h"

#include <QApplication>

#include "aop/report/report_binding.h"
#include "app/command_line.h"
#include "app/frame/qt/main_window.h"
#include "app/qv7_app.h"
#include "dialogs/aop/aop_wizards.h"
#include "dialogs/crossing_input_dialog.h"
#include "dialogs/report_generator_dialog.h"
#include "dialogs/energy/energy_dialog.h"
#include "foundation/analysis_options.h"
#include "foundation/command_line_options.h"
#include "foundation/files_folders.h"
#include "gui/plot_renderer.h"
#include "gui/qt_services.h"
#include "platform/settings_store.h"
#include "project/project_file.h"
#include "project/project_file_commands.h"
#include "project/project_store.h"
#include "ui/chart_model.h"

void OpenStartUpProject(const std::string& path, int commandLineUnits) {
  UpdateMainWindowTitle(path);
  if (!daReadQV7ProjectFile(path, g_suppressFileWarning)) return;
  if (commandLineUnits >= 0) SetUnitSystemFlag(commandLineUnits > 0 ? 1 : 0);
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
  if (GetProgramFolder().empty()) InitProgramFolders();
  CQv7CommandLineInfo info;
  ParseCommandLine(args, info);
  ScanKeywords(info);
  if (!EnsureWidgetApplication()) return kExitModeNotAvailable;
  InstallQtServices();
  // The module holds its own copy of the entry table: the window's dialogs register here.
  RegisterInputDialogEntries();
  AOP::RegisterAopDialogEntries();
  BindAopReportSections();   // and its own AOP report-section table
  RegisterReportGeneratorEntry();
  RegisterQtPlotRenderer();  // the report's pictures, drawn into image files
  RegisterEnergyDissipationEntry();
  int status = 0;
  {
    IniSettingsStore settings;
    MainWindow window(&settings);
    window.RestorePlacementAndShow(kShowNormal);
    if (info.m_bSilent) g_saveOnExit = true;
    const std::string path = info.AnyModeWord() ? CommandLineProjectPath(info) : info.m_strFileName;
    if (!path.empty()) OpenStartUpProject(path, g_cmdUnits);
    if (onShown) onShown(window);
    if (window.isVisible()) status = QApplication::exec();
  }
  RemoveQtServices();
  SetChartImageRenderer(nullptr);
  return status;
}
