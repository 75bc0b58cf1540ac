// The main window as the lower layers see it: one synchronous call per message.
// A null current link means there is no main window; callers then do nothing.
#pragma once

#include <string>

#include "platform/desktop/popup_menu.h"

class EPlot;
class CImageWnd;

// A point of the plan-view image in its client pixels.
struct MapPoint {
  int x = 0;
  int y = 0;
};

// The answer record of WM_MAP_ADD_CROSSING.
struct MapAddCrossingRecord {
  int accepted = 1;       // the frame writes the new-crossing dialog's result
  int crossingIndex = 0;  // the frame writes the index of the crossing that got the point
  bool ctrlDown = false;  // the Ctrl key at the click (the frame does not read it)
};

class MainFrameLink {
 public:
  virtual ~MainFrameLink() = default;

  // WM_UNIT_SYSTEM_CHANGED; the stored unit byte, zero-extended.
  virtual void OnUnitSystemChanged(int unitFlag) { (void)unitFlag; }
  // WM_OUTLET_OPTION_CHANGED; the new outlet-control value.
  virtual void OnOutletOptionChanged(int value) { (void)value; }
  // WM_EXITLOSS_OPTION_CHANGED; the new exit-loss value.
  virtual void OnExitLossOptionChanged(int value) { (void)value; }
  // Minimise the application's main window (a launch with the minimise flag).
  virtual void MinimiseMainWindow() {}
  // Bring the main window back after a minimising launch has ended.
  virtual void RestoreMainWindow() {}
  // The frame's close routine (batch modes close the hidden frame when they finish).
  virtual void CloseMainFrame() {}
  // WM_SET_CURRENT_PLOT; the plot the user last worked in.
  virtual void OnSetCurrentPlot(EPlot* plot) { (void)plot; }
  // A plot is being deleted: a frame that holds it as current must forget it.
  virtual void OnPlotDeleted(EPlot* plot) { (void)plot; }

  // Sent by the project reader right after it applied the value.
  // WM_PROJECT_UNITS_LOADED; 1 = SI.
  virtual void OnProjectUnitsLoaded(int value) { (void)value; }
  // WM_PROJECT_OUTLET_OPTION_LOADED; 1 full flow, 2 profiles.
  virtual void OnProjectOutletOptionLoaded(int value) { (void)value; }
  // WM_PROJECT_EXITLOSS_LOADED.
  virtual void OnProjectExitLossLoaded(int value) { (void)value; }
  // WM_PROJECT_LOADED, once per read.
  virtual void OnProjectLoaded() {}

  // WM_QUERY_HAS_IMAGE: true when a plan-view image window exists.
  virtual bool QueryHasImage() { return false; }
  // WM_QUERY_IMAGE_NAME: save the plan-view image under the path; true when it was saved.
  virtual bool QueryImageName(const std::string& path) {
    (void)path;
    return false;
  }
  // WM_SET_IMAGE_FILE: the image window loads the file.
  virtual void SetImageFile(const std::string& path) { (void)path; }

  // A command chosen in a window's context menu (a plot's or the plan view's).
  virtual void OnCommand(int id) { (void)id; }
  // Before a context menu shows: the frame sets each command item's enabled state and check mark.
  virtual void UpdateMenuItem(PopupMenuItem& item) { (void)item; }
  // WM_PLOT_WINDOW_CLOSED: a plot host window is closing; it and its chart still exist.
  virtual void OnPlotWindowClosed(int plotId, int chart) { (void)plotId, (void)chart; }

  // The plan-view image window's messages.
  // WM_IMAGE_WINDOW_CLOSED: the window is closing.
  virtual void OnImageWindowClosed(CImageWnd* window) { (void)window; }
  // WM_QUERY_MAP_MODE: writes 0 in add mode, 1 in select mode; leaves the value otherwise.
  virtual void QueryMapMode(int& mode) { (void)mode; }
  // WM_MAP_ADD_CROSSING: a click in add mode.
  virtual void MapAddCrossing(const MapPoint& point, MapAddCrossingRecord& record) {
    (void)point, (void)record;
  }
  // WM_MAP_SELECT_CROSSING: source 0 after a click, 1 answering WM_IMAGE_SELECT_POINT; index -1 none.
  virtual void MapSelectCrossing(int source, int index) { (void)source, (void)index; }
  // WM_MAP_SET_LOCATION: the selected crossing's point was dragged here.
  virtual void MapSetLocation(const MapPoint& point) { (void)point; }
  // WM_QUERY_CROSSING_NAME: the crossing's name; an index outside the project leaves it empty.
  virtual void QueryCrossingName(int index, std::string& name) { (void)index, (void)name; }
  // WM_REBUILD_PROJECT_TREE.
  virtual void RebuildProjectTree() {}

  // WM_SET_FRAME_TITLE: the frame keeps the text and makes it the window title.
  virtual void SetFrameTitle(const std::string& title) { (void)title; }
  // WM_SET_VIEW_TYPE: 0 side, 1 front, 2 plan, 3 the type remembered for culverts, 4 for crossings.
  virtual void SetViewType(int type) { (void)type; }
  // WM_REFRESH_VIEWS.
  virtual void OnRefreshViews() {}
  // WM_SELECT_MAP_POINT: the plan view highlights the current crossing.
  virtual void OnSelectMapPoint() {}
  // WM_LAUNCH_MAP_VIEWER.
  virtual void LaunchMapViewer() {}
  // A project file was opened or saved under this path: it goes first in the recent files.
  virtual void AddRecentFile(const std::string& path) { (void)path; }
  // A project was opened outside File › Open (the welcome dialog): shown as File › Open shows
  // one, from its first crossing.
  virtual void ShowOpenedProject() {}
};

// Through the current link; nothing without a main window.
void SetMainFrameView(int type);
void RefreshMainFrameViews();
void RequestMapViewerLaunch();

// The process-wide current link; null by default.
MainFrameLink* GetMainFrameLink();
// Does not take ownership; pass nullptr when the window goes away.
void SetMainFrameLink(MainFrameLink* link);

// Installs a link for a scope and restores the previous one afterwards.
class ScopedMainFrameLink {
 public:
  explicit ScopedMainFrameLink(MainFrameLink* link) : m_previous(GetMainFrameLink()) {
    SetMainFrameLink(link);
  }
  ~ScopedMainFrameLink() { SetMainFrameLink(m_previous); }
  ScopedMainFrameLink(const ScopedMainFrameLink&) = delete;
  ScopedMainFrameLink& operator=(const ScopedMainFrameLink&) = delete;

 private:
  MainFrameLink* m_previous;
};
