// The main frame without its window: the three option boxes, the option and project-loaded
// notifications, the title and view type, the close routine and New. The Qt window renders
// this state and forwards the user's choices.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/frame/frame_commands.h"
#include "app/frame/validation_cache.h"
#include "platform/desktop/main_frame_link.h"
#include "ui/plot/plot_menu.h"

class CImageWnd;
class EPlot;
class ProjectTreeModel;

// The analysis commands' refusals.
inline constexpr char kAnalyzeRefusal[] =
    "Correct errors in the input data before running analysis";
inline constexpr char kEnergyRefusal[] =
    "Correct errors in the input data before designing energy dissipation";
inline constexpr char kAopRefusal[] =
    "Correct errors in the input data before designing Aquatic Organism Passage by Stream Simulation";
inline constexpr char kLowFlowRefusal[] =
    "Correct errors in the input data before analyzing Low Flow Hydraulics";
// The message plots' texts (lines separated by tabs).
inline constexpr char kInputErrorPlotText[] =
    "Plots don't display if input data errors exist.\tRight-click in this window to correct errors.\t \t \t";
inline constexpr char kStationsPlotText[] =
    "Front view of crossing will not be displayed\t until lateral culvert stations are defined. \tRight-click in "
    "this window to define stations.\t \t \t";
inline constexpr char kMapViewerProgram[] = "Quillmap";
inline constexpr char kQuickStartDocument[] = "QV-7 QuickTutorial.pdf";
// "Unable to launch <name>.  Make sure ..." for a help document that did not open.
std::string HelpDocumentFailureText(const std::string& quotedOrPlainName);
// Every crossing with a map location: its point and its index, in project order (appended).
void CollectCrossingMapPoints(std::vector<MapPoint>& points, std::vector<int>& indices);

struct OptionBox {
  std::vector<std::string> entries;
  int selection = 0;
};

// What the close routine did.
struct CloseOutcome {
  bool closed = true;   // false: the user cancelled or a save failed; the project is intact
  bool written = true;  // false: a write without asking failed
};

// What the command line's mode asks of the close: the select mode prints the current crossing
// and writes the host's file; a host or table mode never writes the project back.
struct CloseModes {
  bool selectMode = false;
  bool hostMode = false;
};
// The modes as the command line installed them, for the closes not handed them (the window's).
CloseModes InstalledCloseModes();

// The close routine's steps up to closing the window. Interactive, it asks before a project with
// crossings goes when it changed since it was opened or saved, and stays open on Cancel or a save
// that did not write; unattended (the batch modes) it asks nothing.
CloseOutcome RunCloseRoutine(bool interactive, const CloseModes& modes = InstalledCloseModes());

class MainFrameController : public MainFrameLink {
 public:
  // Applies the settings database's start-up defaults; the boxes show the options that result.
  MainFrameController();

  const OptionBox& UnitsBox() const { return m_units; }
  const OptionBox& OutletBox() const { return m_outlet; }
  const OptionBox& ExitLossBox() const { return m_exitLoss; }

  // The user's choice in a box.
  void ChooseUnits(int selection);
  void ChooseOutletControl(int selection);
  void ChooseExitLoss(int selection);

  const std::string& Title() const { return m_title; }
  int ViewType() const { return m_viewType; }
  int CulvertViewType() const { return m_culvertViewType; }
  int CrossingViewType() const { return m_crossingViewType; }
  bool RecreateImage() const { return m_recreateImage; }

  // The close box and File Exit: true when the window may go. Refused, asking nothing, while
  // a modal dialog is open (it holds work not yet in the project).
  bool Close();
  // File New: asks first when the project holds crossings and changed since it was opened or
  // saved.
  void NewProject();
  // File Open and the recent files. With crossings in the project: the save prompt when it
  // changed, then whether the opened crossings join it (Yes) or it closes first (No). A project
  // that holds more than one file's crossings is unnamed, so that Save goes through Save As.
  bool OpenFiles(const std::vector<std::string>& paths);

  // The command handlers: the File commands from construction, the tree's with AttachTree.
  FrameCommandDispatch& Commands() { return m_commands; }
  const FrameCommandDispatch& Commands() const { return m_commands; }
  // The tree the Delete, Duplicate, Rename and Add Culvert commands go to; null detaches.
  void AttachTree(ProjectTreeModel* tree);
  // File's recent-file entries (at most four) open their file.
  void SetRecentFiles(const std::vector<std::string>& paths);
  const std::vector<std::string>& RecentFiles() const { return m_recentFiles; }
  // The path goes first, once; the oldest beyond four drops off; onRecentFilesChanged follows.
  void AddRecentFile(const std::string& path) override;
  void ShowOpenedProject() override { ShowFirstCrossing(); }

  // ---- views (the view plot or the plan view's image window, never both) ----
  EPlot* ViewPlot() const { return m_viewPlot; }
  CImageWnd* ImageWindow() const { return m_imageWindow; }
  bool SideViewAvailable() const { return m_sideAvailable; }
  bool FrontViewAvailable() const { return m_frontAvailable; }
  int MapTool() const { return m_mapTool; }  // 0 select, 1 add
  const std::string& ImageFileName() const { return m_imageFileName; }
  // The plan view's title: the project's file, or "QV-7 Project" before it has one.
  std::string PlanViewTitle() const;
  // Whether the title shows the modified mark: a change the next save would write, and not of a
  // project that holds nothing and has no file.
  bool ShowsModified() const;
  bool ExternalImage() const { return m_externalImage; }
  // The menus' view commands: the type, then a refresh.
  void ChooseViewType(int type);
  // Draws the view of the view type for the current selection.
  void RefreshViews();
  // A dialog's OK redraws the view while the old check still stands: a view drawn from an
  // answer the new check no longer gives is drawn again.
  void RedrawIfTheCheckChanged();
  // A new plan-view image name: the frame's own temporary bitmap goes first.
  void SetImageFileName(const std::string& path);
  void OpenImage();
  void RemoveImage();
  // WM_PLOT_CHART_OPERATION and WM_PLOT_RENDER_IMAGE on the view plot.
  int PlotChartOperation(int a, int b);
  bool PlotRenderImage(int a, int b);
  PlotMenuDispatcher& PlotMenu() { return m_plotMenu; }

  // The analysis commands' validation, cached per crossing; dropped by every change.
  CrossingValidationCache& Validation() { return m_validation; }
  void DropValidation() { m_validation.Drop(); }
  // A menu item's text now ("Save a Copy..." in the select mode).
  std::string MenuText(int id) const;

  // The plan view's window: made by the Qt window (a model owned here without one), closed by it,
  // and retitled when the project's file changes.
  std::function<CImageWnd*(const std::string& title)> createImageWindow;
  std::function<void(CImageWnd* window, const std::string& title)> retitleImageWindow;
  std::function<void(CImageWnd* window)> closeImageWindow;
  // Both Ctrl and Shift are down (the About box's longer list).
  std::function<bool()> ctrlShiftDown;

  // Called after any change the window shows (boxes, title).
  std::function<void()> onChanged;
  // Redraws the current view (nothing until the views come).
  std::function<void()> onRefreshViews;
  // New's image-window steps (nothing until the views come).
  std::function<void()> onNewProjectImage;
  // The window closes (the close routine said yes).
  std::function<void()> onCloseWindow;
  // The recent files changed (the window stores and shows them).
  std::function<void()> onRecentFilesChanged;
  // True while a modal dialog is open, which the window then brings to the front.
  std::function<bool()> modalDialogOpen;
  // The window comes back from minimised / goes minimised.
  std::function<void()> onRestoreWindow;
  std::function<void()> onMinimiseWindow;

  // MainFrameLink.
  void OnUnitSystemChanged(int unitFlag) override;
  void OnOutletOptionChanged(int value) override;
  void OnExitLossOptionChanged(int value) override;
  void OnProjectUnitsLoaded(int value) override;
  void OnProjectOutletOptionLoaded(int value) override;
  void OnProjectExitLossLoaded(int value) override;
  void OnProjectLoaded() override;
  void SetFrameTitle(const std::string& title) override;
  void SetViewType(int type) override;
  void OnRefreshViews() override;
  void CloseMainFrame() override;
  void RestoreMainWindow() override;
  void MinimiseMainWindow() override;
  void OnCommand(int id) override;
  void UpdateMenuItem(PopupMenuItem& item) override;
  void OnSetCurrentPlot(EPlot* plot) override;
  void OnPlotDeleted(EPlot* plot) override;
  void OnPlotWindowClosed(int plotId, int chart) override;
  bool QueryHasImage() override;
  bool QueryImageName(const std::string& path) override;
  void SetImageFile(const std::string& path) override;
  void OnImageWindowClosed(CImageWnd* window) override;
  void QueryMapMode(int& mode) override;
  void MapAddCrossing(const MapPoint& point, MapAddCrossingRecord& record) override;
  void MapSelectCrossing(int source, int index) override;
  void MapSetLocation(const MapPoint& point) override;
  void QueryCrossingName(int index, std::string& name) override;
  void RebuildProjectTree() override;
  void OnSelectMapPoint() override;
  void LaunchMapViewer() override;

  ~MainFrameController() override;

 private:
  void OptionsChosen();
  void Changed();
  // New without asking.
  void StartNewProject();
  // The side view of the first crossing's first culvert, through the tree when there is one.
  void ShowFirstCrossing();
  void AddFileCommands();
  void AddCulvertCommands();
  void AddViewCommands();
  void AddHelpCommands();
  // The four analysis commands' guard: nothing without a current crossing, the refusal when it
  // does not validate.
  void Guarded(const char* refusal, const std::function<void()>& action);
  bool CurrentCrossingValid();
  void SideView();
  void FrontView();
  void MessagePlot(bool inputErrors);
  void DropMessage();
  void PlanView();
  void RetitleImageWindow();
  void CloseImageWindow();
  // The frame's own temporary bitmap is deleted when another name replaces it.
  void DropOwnBitmapFor(const std::string& path);
  void DeleteViewPlot();
  bool MakeViewPlot(const std::string& title);
  // The side view's legend as the engineer left it, kept while another view uses the plot.
  void KeepSideViewLegend();

  OptionBox m_units;
  OptionBox m_outlet;
  OptionBox m_exitLoss;
  std::string m_title = "QV-7";
  int m_viewType = 0;  // 0 side, 1 front, 2 plan
  // The check the view on screen was drawn from: its crossing and whether it was valid.
  int m_drawnCrossing = -1;
  bool m_drawnValid = false;
  int m_culvertViewType = 0;   // remembered for culverts
  int m_crossingViewType = 1;  // remembered for crossings
  bool m_recreateImage = false;
  FrameCommandDispatch m_commands;
  ProjectTreeModel* m_tree = nullptr;
  std::vector<std::string> m_recentFiles;
  CrossingValidationCache m_validation;
  PlotMenuDispatcher m_plotMenu;
  EPlot* m_viewPlot = nullptr;
  CImageWnd* m_imageWindow = nullptr;
  std::unique_ptr<CImageWnd> m_ownImageWindow;  // headless: the plan view's model
  bool m_sideAvailable = false;
  bool m_frontAvailable = false;
  std::string m_imageFileName;
  bool m_externalImage = false;
  int m_mapTool = 0;
  // Shown at the bottom until changed, as the report's profile pictures show it.
  bool m_sideLegendShown = true;
  int m_sideLegendLocation = 1;  // 0 top, 1 bottom, 2 left, 3 right
};
