// The main frame without its window: the three option boxes, the option and project-loaded
// notifications, the title and view type, the close routine and New. The Qt window renders
// this state and forwards the user's choices.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "app/frame/frame_commands.h"
#include "platform/main_frame_link.h"

class ProjectTreeModel;

struct OptionBox {
  std::vector<std::string> entries;
  int selection = 0;
};

// What the close routine did.
struct CloseOutcome {
  bool closed = true;   // false: the user cancelled or a save failed; the project is intact
  bool written = true;  // false: a write without asking failed
};

// The close routine's steps up to closing the window. Interactive, it asks before a project with
// crossings goes and stays open on Cancel or a save that did not write; unattended (the batch
// modes) it asks nothing.
CloseOutcome RunCloseRoutine(bool interactive);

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

  // The close box and File Exit: true when the window may go.
  bool Close();
  // File New.
  void NewProject();

  // The command handlers: the File commands from construction, the tree's with AttachTree.
  FrameCommandDispatch& Commands() { return m_commands; }
  const FrameCommandDispatch& Commands() const { return m_commands; }
  // The tree the Delete, Duplicate, Rename and Add Culvert commands go to; null detaches.
  void AttachTree(ProjectTreeModel* tree);
  // File's recent-file entries (at most four) open their file.
  void SetRecentFiles(const std::vector<std::string>& paths);
  const std::vector<std::string>& RecentFiles() const { return m_recentFiles; }

  // Called after any change the window shows (boxes, title).
  std::function<void()> onChanged;
  // Redraws the current view (nothing until the views come).
  std::function<void()> onRefreshViews;
  // New's image-window steps (nothing until the views come).
  std::function<void()> onNewProjectImage;
  // The window closes (the close routine said yes).
  std::function<void()> onCloseWindow;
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

 private:
  void OptionsChosen();
  void Changed();
  void AddFileCommands();

  OptionBox m_units;
  OptionBox m_outlet;
  OptionBox m_exitLoss;
  std::string m_title = "QV-7";
  int m_viewType = 0;          // 0 side, 1 front, 2 plan
  int m_culvertViewType = 0;   // remembered for culverts
  int m_crossingViewType = 1;  // remembered for crossings
  bool m_recreateImage = false;
  FrameCommandDispatch m_commands;
  ProjectTreeModel* m_tree = nullptr;
  std::vector<std::string> m_recentFiles;
};
