// The main frame's option boxes, notifications, close routine and New.
#include "app/frame/main_frame_controller.h"

#include <algorithm>
#include <ctime>
#include <iostream>

#include "channel/profile_database.h"
#include "dialogs/project_tree.h"
#include "engine/crossing/crossing.h"
#include "foundation/settings/analysis_options.h"
#include "foundation/settings/command_line_options.h"
#include "foundation/text/text_helpers.h"
#include "platform/desktop/message_service.h"
#include "project/project_file.h"
#include "project/project_file_commands.h"
#include "project/project_store.h"
#include "ui/menu_resources.h"
#include "ui/plot/image_window.h"
#include "ui/plot/plot.h"

namespace {

// Printed by the close routine when no crossing is current, so its GUID line always has a value in
// the usual GUID form.
const char kNilGuidText[] = "00000000-0000-0000-0000-000000000000";
const char kSaveQuestion[] = "Do you want to save the current project?";
const char kAddCrossingsQuestion[] =
    "Do you want to add the crossings of the opened file to the current project?\n\n"
    "Yes adds them to the current project, which keeps its name, its units and its options; "
    "No closes the current project first.";

// The outlet box lists profiles first: entry 0 is method 2, entry 1 method 1.
int OutletEntryOf(int method) { return method == 2 ? 0 : method == 1 ? 1 : -1; }

// Yes saves (Save when named, else Save As); false when the user cancelled or the save did not
// write, and the project must stay as it is.
bool AskToSave(const std::string& question) {
  // Cancel is told apart from No here: Cancel makes the caller stop, while No lets it go on and
  // drop the unsaved changes.
  const int answer = ShowMessage(1, question, MessageButtons::YesNoCancel);
  if (answer == kAnswerCancel) return false;
  if (answer == kAnswerYes) return SaveCurrentProject();
  return true;
}

// Stamps a new project with the local calendar date. std::tm counts years from 1900 and months
// from 0, so tm_year 124 and tm_mon 0 become year 2024, month 1; the day already starts at 1.
ProjectDate Today() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  // localtime_r fills the caller's own struct, so no other call can overwrite the result the way
  // it can with localtime's shared buffer.
  localtime_r(&now, &local);
  ProjectDate date;
  date.valid = true;
  date.year = local.tm_year + 1900;
  date.month = local.tm_mon + 1;
  date.day = local.tm_mday;
  return date;
}

}  // namespace

// Reads the globals afresh at each call. As RunCloseRoutine's default argument it is evaluated at
// the time of the close, not when the controller is built. One of the four host flags is enough to
// set hostMode.
CloseModes InstalledCloseModes() {
  CloseModes modes;
  modes.selectMode = g_modeSelectCulvertWithMainDlg;
  modes.hostMode =
      g_modeSharedMemory || g_modeFullReport || g_modeBuildFlowTable || g_modeBuildHwTable;
  return modes;
}

// Runs in a fixed order: profile database, select-mode output, saving or asking, then deleting the
// crossings. Each early return leaves before the deletion, so closed == false means the project is
// still in memory. The profile database is saved first and stays saved even when the user then
// cancels.
CloseOutcome RunCloseRoutine(bool interactive, const CloseModes& modes) {
  CloseOutcome outcome;
  EProfileDatabase::Instance().SaveIfModified();
  if (modes.selectMode) {
    // A negative index means no crossing is current; it must not reach GetCrossing, so the name is
    // then printed empty and the GUID as the nil text.
    const int current = GetCurrentCrossingIndex();
    std::cout << "CROSSING NAME: " << (current >= 0 ? GetCrossing(current).m_name : std::string())
              << "\n"
              << "CROSSING GUID: "
              << (current >= 0 ? GuidToString(GetCrossing(current).GetCrossGuid()) : kNilGuidText)
              << std::flush;
    daWriteQV7ProjectFile(g_commandLineProjectPath);
  }
  if (GetCrossingCount() > 0) {
    // In a host mode this whole block is skipped, without a write or a question, and the crossings
    // are simply deleted below.
    if (!modes.hostMode) {
      // Save-on-exit with a command-line path writes without asking, even when nothing changed.
      // With an empty path the routine falls through to the question instead, as there is no file
      // to write to.
      if (g_saveOnExit && !g_commandLineProjectPath.empty()) {
        outcome.written = daWriteQV7ProjectFile(g_commandLineProjectPath);
        if (!outcome.written) {
          if (interactive) {
            // The writer showed why; the user keeps the project and may save it elsewhere.
            outcome.closed = false;
            return outcome;
          }
          // Unattended there is nobody to choose another file, so the failure goes to the error
          // stream and the close continues: the outcome is closed true, written false.
          std::cerr << "The project file " << g_commandLineProjectPath << " could not be written"
                    << std::endl;
        }
      } else if (interactive && IsProjectModified() &&
                 !AskToSave("Do you want to save the current project before exiting?")) {
        outcome.closed = false;
        return outcome;
      }
    }
    DeleteAllCrossings();
  }
  return outcome;
}

// The defaults are applied before the boxes are filled in, because each selection is read back
// from the option now in force. The handlers are registered last; they capture this and are held
// in the controller's own m_commands.
MainFrameController::MainFrameController() {
  m_units.entries = {"U.S. Customary Units", "SI Units (Metric)"};
  m_outlet.entries = {"Outlet Control: Profiles", "Outlet Control: Full Flow"};
  m_exitLoss.entries = {"Exit Loss: Standard Method", "Exit Loss: USU Method"};
  ApplyStartUpDefaults();
  m_units.selection = IsSIUnits() ? 1 : 0;
  const int outlet = OutletEntryOf(GetOutletControlOptionValue());
  // A method without an entry shows as the first entry, Profiles. This changes the box alone, not
  // the stored option.
  m_outlet.selection = outlet >= 0 ? outlet : 0;
  m_exitLoss.selection = GetExitLossOptionValue() != 0 ? 1 : 0;
  AddFileCommands();
  AddCulvertCommands();
  AddViewCommands();
  AddHelpCommands();
}

// The menu and toolbar ids share one handler each. File Close does the same as New, so closing a
// project leaves an empty untitled one and the window stays open. A cancelled file chooser leaves
// the project as it was.
void MainFrameController::AddFileCommands() {
  const auto newProject = [this] { NewProject(); };
  const auto open = [this] {
    std::vector<std::string> paths;
    if (ChooseProjectFiles(1, paths)) OpenFiles(paths);
  };
  const auto save = [] { SaveCurrentProject(); };
  for (int id : {ID_FILE_NEW, ID_TOOLBAR_NEW, ID_FILE_CLOSE}) m_commands.SetHandler(id, newProject);
  for (int id : {ID_FILE_OPEN, ID_TOOLBAR_OPEN}) m_commands.SetHandler(id, open);
  for (int id : {ID_FILE_SAVE, ID_TOOLBAR_SAVE}) m_commands.SetHandler(id, save);
  m_commands.SetHandler(ID_FILE_SAVE_AS, [] { SaveProjectAs(); });
  m_commands.SetHandler(ID_APP_EXIT, [this] { Close(); });
}

// Keeps the first kRecentFileCount paths and sets every menu slot, used or not, so a shorter list
// leaves no old handler behind.
void MainFrameController::SetRecentFiles(const std::vector<std::string>& paths) {
  m_recentFiles.assign(paths.begin(), paths.begin() + static_cast<long>(std::min<std::size_t>(
                                                          paths.size(), kRecentFileCount)));
  for (int k = 0; k < kRecentFileCount; ++k) {
    if (static_cast<std::size_t>(k) < m_recentFiles.size()) {
      // The handler captures its own copy of the path, since m_recentFiles is replaced whenever
      // the list changes.
      const std::string path = m_recentFiles[static_cast<std::size_t>(k)];
      m_commands.SetHandler(ID_FILE_MRU_FILE1 + k, [this, path] { OpenFiles({path}); });
    } else {
      m_commands.SetHandler(ID_FILE_MRU_FILE1 + k, {});
    }
  }
}

void MainFrameController::AddRecentFile(const std::string& path) {
  if (path.empty()) return;
  // Builds the new order in a separate list, then hands it to SetRecentFiles to be cut to length.
  // With a, b, c, d stored, adding c gives c, a, b, d; adding e gives e, a, b, c.
  std::vector<std::string> files{path};
  for (const std::string& known : m_recentFiles)
    if (known != path) files.push_back(known);
  SetRecentFiles(files);
  if (onRecentFilesChanged) onRecentFilesChanged();
}

// The handlers hold the raw tree pointer, which the controller does not own. Whoever destroys the
// tree must first call this with null, which replaces all six handlers with empty ones.
void MainFrameController::AttachTree(ProjectTreeModel* tree) {
  m_tree = tree;
  const int ids[] = {ID_CULVERT_DELETE, ID_CULVERT_DUPLICATE, ID_TREE_DELETE,
                     ID_TREE_DUPLICATE, ID_TREE_RENAME,       ID_TREE_ADD_CULVERT};
  if (!tree) {
    for (int id : ids) m_commands.SetHandler(id, {});
    return;
  }
  // The Culvert menu's Delete and Duplicate act only on a selected culvert; the tree's menus on
  // the item they opened on.
  const auto culvertSelected = [tree] {
    // Reads the selection when it is called, not when the tree is attached. Both tests must hold:
    // an item is selected in the tree and a culvert is current.
    return tree->Selected() >= 0 && GetCurrentCulvertIndex() >= 0;
  };
  const auto remove = [tree] { tree->OnDeleteItem(); };
  const auto duplicate = [tree] { tree->OnDuplicateItem(); };
  m_commands.SetHandler(ID_CULVERT_DELETE, remove, culvertSelected);
  m_commands.SetHandler(ID_CULVERT_DUPLICATE, duplicate, culvertSelected);
  m_commands.SetHandler(ID_TREE_DELETE, remove);
  m_commands.SetHandler(ID_TREE_DUPLICATE, duplicate);
  m_commands.SetHandler(ID_TREE_RENAME, [tree] { tree->OnEditLabel(); });
  m_commands.SetHandler(ID_TREE_ADD_CULVERT, [tree] { tree->OnAddCulvert(); });
}

void MainFrameController::OnCommand(int id) {
  // ID_FILE_PRINT also counts as a plot command but is handled by the frame's own table.
  // UpdateMenuItem makes the same exception, and the two must agree or an item's state would come
  // from one dispatcher and its action from the other.
  if (PlotMenuDispatcher::IsPlotCommand(id) && id != ID_FILE_PRINT) {
    m_plotMenu.RunCommand(id);
  } else {
    m_commands.Invoke(id);
  }
  // A command may have changed any crossing (its dialog returned).
  m_validation.Drop();
  // Must follow the drop above, so that the comparison uses a fresh check and not the cached
  // answer from before the command.
  RedrawIfTheCheckChanged();
  Changed();
}

void MainFrameController::UpdateMenuItem(PopupMenuItem& item) {
  if (PlotMenuDispatcher::IsPlotCommand(item.id) && item.id != ID_FILE_PRINT) {
    // Plot items start out enabled; the plot menu's update runs afterwards and has the last word.
    item.enabled = true;
    m_plotMenu.UpdateMenuItem(item);
    return;
  }
  m_commands.Update(item);
}

void MainFrameController::Changed() {
  if (onChanged) onChanged();
}

// Common end of the three Choose methods, called once the option is stored. The cached checks and
// computed flags go first, so that the redraw does not rely on results from the old option.
void MainFrameController::OptionsChosen() {
  m_validation.Drop();
  SetAllCrossingsComputed(false);
  if (onRefreshViews) onRefreshViews();
  Changed();
}

void MainFrameController::ChooseUnits(int selection) {
  m_units.selection = selection;
  SetUnitSystemFlag(selection != 0 ? 1 : 0);
  OptionsChosen();
}

// The reverse of OutletEntryOf: entry 0 stores method 2, entry 1 stores method 1. Another
// selection leaves the option alone, though the results are still marked as not computed.
void MainFrameController::ChooseOutletControl(int selection) {
  m_outlet.selection = selection;
  if (selection == 1) {
    SetOutletControlOptionValue(1);
  } else if (selection == 0) {
    SetOutletControlOptionValue(2);
  }
  OptionsChosen();
}

void MainFrameController::ChooseExitLoss(int selection) {
  m_exitLoss.selection = selection;
  SetExitLossOptionValue(selection != 0 ? 1 : 0);
  OptionsChosen();
}

// The option has already changed, so the box is read back from it and the argument is not used.
// Unlike the outlet and exit loss notifications, this one leaves the computed flags alone.
void MainFrameController::OnUnitSystemChanged(int) {
  m_validation.Drop();
  m_units.selection = IsSIUnits() ? 1 : 0;
  Changed();
}

void MainFrameController::OnOutletOptionChanged(int) {
  m_validation.Drop();
  // A method without an entry gives -1, and the box then keeps its present selection.
  const int entry = OutletEntryOf(GetOutletControlOptionValue());
  if (entry >= 0) m_outlet.selection = entry;
  SetAllCrossingsComputed(false);
  Changed();
}

void MainFrameController::OnExitLossOptionChanged(int) {
  m_validation.Drop();
  m_exitLoss.selection = GetExitLossOptionValue();
  SetAllCrossingsComputed(false);
  Changed();
}

// The OnProject...Loaded methods work the other way from the OnXChanged ones: the value passed in
// sets both the box and the option. StartNewProject and OpenFiles also use them to put options in
// force.
void MainFrameController::OnProjectUnitsLoaded(int value) {
  m_validation.Drop();
  m_units.selection = value;
  SetUnitSystemFlag(value == 1 ? 1 : 0);
  SetAllCrossingsComputed(false);
  Changed();
}

void MainFrameController::OnProjectOutletOptionLoaded(int value) {
  m_validation.Drop();
  // The value is a method number, not a box entry: method 2 selects entry 0.
  const int entry = OutletEntryOf(value);
  if (entry >= 0) m_outlet.selection = entry;
  SetOutletControlOptionValue(value);
  SetAllCrossingsComputed(false);
  Changed();
}

void MainFrameController::OnProjectExitLossLoaded(int value) {
  m_validation.Drop();
  m_exitLoss.selection = value;
  SetExitLossOptionValue(value);
  SetAllCrossingsComputed(false);
  Changed();
}

void MainFrameController::OnProjectLoaded() {
  m_validation.Drop();
  m_recreateImage = true;
}

void MainFrameController::SetFrameTitle(const std::string& title) {
  m_title = title;
  RetitleImageWindow();
  Changed();
}

bool MainFrameController::ShowsModified() const {
  return IsProjectModified() && (GetCrossingCount() > 0 || g_projectNamed);
}

// The window is told to close last, once the routine has agreed and the crossings are gone.
// Without a modalDialogOpen callback, no dialog is taken to be open.
bool MainFrameController::Close() {
  if (modalDialogOpen && modalDialogOpen()) return false;
  if (!RunCloseRoutine(true).closed) return false;
  if (onCloseWindow) onCloseWindow();
  return true;
}

void MainFrameController::CloseMainFrame() { Close(); }

void MainFrameController::RestoreMainWindow() {
  if (onRestoreWindow) onRestoreWindow();
}

void MainFrameController::MinimiseMainWindow() {
  if (onMinimiseWindow) onMinimiseWindow();
}

void MainFrameController::NewProject() {
  // A project without crossings is replaced without a question, even if its title or notes were
  // changed.
  if (GetCrossingCount() > 0 && IsProjectModified() && !AskToSave(kSaveQuestion)) return;
  StartNewProject();
}

// Works in four steps: ask, note what belongs to the current project, read the files, then put the
// noted values back if the crossings joined it. When the read fails nothing is put back and the
// result is false.
bool MainFrameController::OpenFiles(const std::vector<std::string>& paths) {
  if (paths.empty()) return false;
  const bool holdsCrossings = GetCrossingCount() > 0;
  if (holdsCrossings) {
    // Saving and joining are separate questions. No to saving still leads on to the second one;
    // Cancel in either stops before anything is read.
    if (IsProjectModified() && !AskToSave(kSaveQuestion)) return false;
    // No is the default: a file opened on its own changes nothing of the current project.
    const int answer =
        ShowMessage(1, kAddCrossingsQuestion, MessageButtons::YesNoCancel, kAnswerNo);
    if (answer == kAnswerCancel) return false;
    if (answer != kAnswerYes) StartNewProject();
  }
  // Counted again because StartNewProject may just have emptied the project. With three crossings,
  // Yes leaves three and this is true; No leaves none and it is false.
  const bool intoCurrent = GetCrossingCount() > 0;
  // Two or more files opened into an empty project also count as a merge, but there the options
  // and title just read are kept.
  const bool merged = intoCurrent || paths.size() > 1;
  // What the current project is besides its crossings: a merge adds crossings to it, nothing
  // more. The stored values are in one internal unit, so keeping the unit system converts none.
  const std::string fileName = g_currentFileName;
  const bool named = g_projectNamed;
  const std::string frameTitle = m_title;
  const std::string title = g_projectTitle, designer = g_projectDesigner, notes = g_projectNotes;
  const ProjectDate date = g_projectDate;
  const int units = IsSIUnits() ? 1 : 0;
  const int outlet = GetOutletControlOptionValue();
  const int exitLoss = GetExitLossOptionValue();
  // The values above must be copied before this call, as reading a file can replace them.
  const bool read = OpenProjectPaths(paths);
  if (read && intoCurrent) {
    g_currentFileName = fileName;
    g_projectNamed = named;
    SetProjectFileName(fileName);
    SetFrameTitle(frameTitle);
    g_projectTitle = title;
    g_projectDesigner = designer;
    g_projectNotes = notes;
    g_projectDate = date;
    // Each option is put back only when the read changed it, because these calls also mark all
    // crossings as not computed.
    if ((IsSIUnits() ? 1 : 0) != units) OnProjectUnitsLoaded(units);
    if (GetOutletControlOptionValue() != outlet) OnProjectOutletOptionLoaded(outlet);
    if (GetExitLossOptionValue() != exitLoss) OnProjectExitLossLoaded(exitLoss);
  }
  // Saving a merge over the last file read would add the other files' crossings to it.
  if (read && merged) g_projectNamed = false;
  if (read) ShowFirstCrossing();
  return read;
}

// Asks nothing, so callers must have settled unsaved changes first. Crossings go before the
// selection and name are reset, and the tree is rebuilt both after the deletion and once the
// untitled project is in place.
void MainFrameController::StartNewProject() {
  DeleteAllCrossings();
  RebuildProjectTree();
  g_projectTitle.clear();
  g_projectDesigner.clear();
  g_projectNotes.clear();
  g_projectDate = Today();
  SelectCulvert(-1);
  SelectCrossing(-1);
  StartUntitledProject();
  RebuildProjectTree();
  // Set directly and not through SetFrameTitle; the option calls below notify the window.
  m_title = "QV-7";
  RetitleImageWindow();
  m_viewType = 0;
  // Units come from the profile database's default, while the outlet method and exit loss get
  // fixed values: 2 shows as Profiles, 0 as Standard Method.
  OnProjectUnitsLoaded(EProfileDatabase::Instance().GetDefaultUnits() ? 1 : 0);
  OnProjectOutletOptionLoaded(2);
  OnProjectExitLossLoaded(0);
  if (onNewProjectImage) onNewProjectImage();
  // The closed project's view goes with it.
  DeleteViewPlot();
  // Comes last so that none of the resets above leaves the new project counted as modified.
  MarkProjectUnmodified();
}
