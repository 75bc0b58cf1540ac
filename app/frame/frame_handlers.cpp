// The main frame's command handlers with their enabled and ticked rules, its views (side,
// front, message plots, plan view) and the plan-view map messages.
#include <filesystem>
#include <tuple>

#include "app/frame/main_frame_controller.h"
#include "dialogs/startup_dialogs.h"
#include "dialogs/project_tree.h"
#include "engine/crossing/analyze_crossing.h"
#include "engine/crossing/crossing.h"
#include "foundation/settings/analysis_options.h"
#include "foundation/settings/command_line_options.h"
#include "foundation/files/files_folders.h"
#include "platform/desktop/document_opener.h"
#include "platform/desktop/file_dialogs.h"
#include "platform/desktop/message_service.h"
#include "project/project_file.h"
#include "project/project_file_commands.h"
#include "project/project_store.h"
#include "reports/crossing_plots.h"
#include "ui/dialog/dialog_base.h"
#include "ui/dialog/dialog_entries.h"
#include "ui/plot/image_window.h"
#include "ui/menu_resources.h"
#include "ui/plot/plot.h"
#include "ui/plot/plot_properties.h"

namespace {

// Connects the command ids to their actions and keeps the main window's view in step with the
// project. The handlers read the controller's state when they run, not when they are registered. A
// view choice goes through ChooseViewType to RefreshViews, which checks the current crossing and
// draws a side view, a front view, a notice or the plan view. The first three share m_viewPlot
// while the plan view uses m_imageWindow, and drawing one kind takes the other down. The link
// messages at the end report closed windows and map picks back, so that these pointers and the
// selection stay correct.
constexpr int ID_FILE_PRINT_BUTTON = 32817;
constexpr int ID_SETTINGS = 32989;
constexpr int ID_SETTINGS_BUTTON = 32988;
constexpr int ID_HELP_BUTTON = 32820;
constexpr int ID_QUICK_START_BUTTON = 32987;
constexpr int ID_LOW_FLOW = 32958;
constexpr int ID_ROAD_STATIONS = 32945;
constexpr int ID_ABOUT = 57664;
// These three are the views that RefreshViews can draw; SetViewType also accepts 3 and 4, which
// stand for a remembered one of them.
constexpr int kViewSide = 0;
constexpr int kViewFront = 1;
constexpr int kViewPlan = 2;
// MessagePlot puts one of these in the plot's m_menuId, which selects the context menu for its
// notice.
constexpr int kMenuInputErrors = 212;
constexpr int kMenuStations = 213;

// The help documents beside the program, by command id.
struct HelpDocument {
  int id;
  const char* file;
};
// AddHelpCommands registers one handler per row, so a new document needs a row here and a menu
// entry with the same id.
const HelpDocument kHelpDocuments[] = {
    {32948, "Culvert Hydraulic Design Manual.pdf"},
    {32951, "Energy Dissipator Design Manual.pdf"},
    {32962, "Culvert Design for Aquatic Organism Passage.pdf"},
    {32963, "Fish Passage in Large Culverts with Low Flow.pdf"},
    {32964, "Reviewing Coefficients in Embedded Circular Culverts from NCHRP Report 734.pdf"},
};

void OpenHelpDocument(const std::string& file, bool quoteName) {
  // The name is appended to the folder with no separator between them, so the folder text has to
  // end with one.
  if (OpenDocument(GetProgramFolder() + file)) return;
  // quoteName changes just the wording of the failure message, not the path that is opened.
  ShowMessage(0, HelpDocumentFailureText(quoteName ? "\"" + file + "\"" : file));
}

bool CrossingCurrent() {
  // Both bounds matter: the index is negative when nothing is selected, and in an empty project
  // even index 0 is out of range. Code here calls this before it uses the current crossing.
  return GetCurrentCrossingIndex() >= 0 && GetCurrentCrossingIndex() < GetCrossingCount();
}

}  // namespace

std::string HelpDocumentFailureText(const std::string& name) {
  return "Unable to launch " + name +
         ".  Make sure you have downloaded the document and placed it in the same directory as your QV-7 "
         "executable file.";
}

void CollectCrossingMapPoints(std::vector<MapPoint>& points, std::vector<int>& indices) {
  // The two lists run in parallel, and indices leads from a map point back to its crossing. If
  // crossings 0 and 2 of three have a location, indices receives 0 and 2, so point 1 is crossing
  // 2. Results are appended, so the caller passes empty lists.
  for (int k = 0; k < GetCrossingCount(); ++k) {
    const ECrossing& crossing = GetCrossing(k);
    if (!crossing.m_hasMapLocation) continue;
    points.push_back(MapPoint{crossing.m_mapLocationX, crossing.m_mapLocationY});
    indices.push_back(k);
  }
}

MainFrameController::~MainFrameController() {
  if (m_viewPlot) {
    // The member is cleared before the delete, so anything that runs during it finds no view plot.
    EPlot* plot = m_viewPlot;
    m_viewPlot = nullptr;
    delete plot;
  }
  CloseImageWindow();
}

std::string MainFrameController::MenuText(int id) const {
  // This text depends on the mode and so overrides the table; an id missing from the table gives
  // an empty text.
  if (id == ID_FILE_SAVE_AS && g_modeSelectCulvertWithMainDlg) return "Save a Copy...";
  const FrameCommand* command = FindFrameCommand(id);
  return command ? command->menuText : std::string();
}

bool MainFrameController::CurrentCrossingValid() {
  // The range test comes first, so the validation is not asked about a crossing that does not
  // exist.
  return CrossingCurrent() && m_validation.IsValid(GetCurrentCrossingIndex());
}

// Having no crossing is passed over in silence, while a crossing that fails its check gets the
// refusal text. The analysis commands register the same condition as their enabled rule, but
// Invoke skips that rule, so the test has to be repeated when the command runs.
void MainFrameController::Guarded(const char* refusal, const std::function<void()>& action) {
  if (!CrossingCurrent()) return;
  if (!m_validation.IsValid(GetCurrentCrossingIndex())) {
    ShowMessage(0, refusal);
    return;
  }
  action();
}

void MainFrameController::AddCulvertCommands() {
  const auto valid = [this] { return CurrentCrossingValid(); };
  // The two -1 stand where the crossing data command passes the current crossing and culvert, so
  // the dialog starts without an existing item.
  const auto newCrossing = [] { ShowCrossingInputDialog(-1, -1, 1); };
  m_commands.SetHandler(ID_ADD_CROSSING, newCrossing);
  m_commands.SetHandler(
      ID_CULVERT_CROSSING_DATA,
      [] {
        // Tested again besides the enabled rule, because Invoke does not consult the rule.
        if (CrossingCurrent())
          ShowCrossingInputDialog(GetCurrentCrossingIndex(), GetCurrentCulvertIndex(), 1);
      },
      [] { return CrossingCurrent(); });
  m_commands.SetHandler(
      ID_ANALYZE_CROSSING,
      [this] { Guarded(kAnalyzeRefusal, [] { DialogEntry::ShowCrossingOutput(2); }); }, valid);
  m_commands.SetHandler(
      ID_ENERGY_DISSIPATION,
      [this] { Guarded(kEnergyRefusal, [] { DialogEntry::OpenEnergyDissipationDialog(); }); },
      valid);
  m_commands.SetHandler(
      ID_ANALYZE_AOP, [this] { Guarded(kAopRefusal, [] { DialogEntry::ShowAOPDialog(); }); },
      valid);
  m_commands.SetHandler(
      ID_LOW_FLOW, [this] { Guarded(kLowFlowRefusal, [] { DialogEntry::ShowLowFlowDialog(); }); },
      valid);
  m_commands.SetHandler(ID_NOTES, [] {
    // Without a current crossing the command edits the project's own notes, so it has no enabled
    // rule.
    if (!CrossingCurrent()) {
      DialogEntry::EditProjectNotes(g_projectTitle, g_projectDesigner, g_projectDate,
                                    g_projectNotes);
    } else {
      DialogEntry::ShowItemNotes(GetCurrentCrossingIndex(), GetCurrentCulvertIndex());
    }
  });
  m_commands.SetHandler(ID_CREATE_REPORT, [] { DialogEntry::ShowReportGenerator(); });
  m_commands.SetHandler(
      ID_DELETE_ALL_CROSSINGS,
      [] {
        // The tree is rebuilt after the deletion, or it would go on listing crossings that are
        // gone. The leading :: picks the free function instead of the controller's member of that
        // name.
        DeleteAllCrossings();
        ::RebuildProjectTree();
      },
      [] { return GetCrossingCount() > 0; });
  m_commands.SetHandler(ID_SETTINGS, [] { DialogEntry::ShowProfileDialog(); });
  m_commands.SetHandler(ID_SETTINGS_BUTTON, [] { DialogEntry::ShowProfileDialog(); });

  // The option menus: always enabled; each setter tells the frame, which updates its box.
  const struct {
    int id;
    std::function<void()> set;
    // Full flow is ticked for any option other than 2, so one of the outlet pair is ticked
    // whatever the value is. The exit loss pair tests 0 and 1 separately, so another value would
    // tick neither.
    std::function<bool()> ticked;
  } options[] = {
      {32966, [] { SetUnitSystem(false); }, [] { return IsSIUnits() == 0; }},
      {32967, [] { SetUnitSystem(true); }, [] { return IsSIUnits() != 0; }},
      {32980, [] { SetOutletControlOption(2); }, [] { return GetOutletControlOption() == 2; }},
      {32981, [] { SetOutletControlOption(1); }, [] { return GetOutletControlOption() != 2; }},
      {32979, [] { SetExitLossOption(0); }, [] { return GetExitLossOption() == 0; }},
      {32986, [] { SetExitLossOption(1); }, [] { return GetExitLossOption() == 1; }},
  };
  // The empty braces are the enabled rule, which IsEnabled takes as enabled.
  for (const auto& option : options)
    m_commands.SetHandler(option.id, option.set, {}, option.ticked);
}

void MainFrameController::AddViewCommands() {
  // Captures the controller and not the plot: views replace m_viewPlot, and the print must take
  // the one that exists at the click. While there is none, as in the plan view, hasPlot disables
  // the command.
  const auto print = [this] { m_plotMenu.PrintViewPlot(m_viewPlot); };
  const auto hasPlot = [this] { return m_viewPlot != nullptr; };
  m_commands.SetHandler(ID_FILE_PRINT, print, hasPlot);
  m_commands.SetHandler(ID_FILE_PRINT_BUTTON, print, hasPlot);
  // Menu item and toolbar button have different ids for the same view, so both get the same
  // handler and rules and their ticks agree.
  for (const auto& [menuId, buttonId, type] :
       {std::tuple<int, int, int>{32901, 32827, kViewSide},
        std::tuple<int, int, int>{32902, 32833, kViewFront},
        std::tuple<int, int, int>{32903, 32829, kViewPlan}}) {
    // A C++17 lambda cannot capture a structured binding, hence the plain copy.
    const int t = type;
    const auto choose = [this, t] { ChooseViewType(t); };
    const auto ticked = [this, t] { return m_viewType == t; };
    // Stays empty for the plan view, which can be drawn without a crossing and so is left enabled.
    std::function<bool()> enabled;
    if (t == kViewSide) enabled = [this] { return m_sideAvailable; };
    if (t == kViewFront) enabled = [this] { return m_frontAvailable; };
    m_commands.SetHandler(menuId, choose, enabled, ticked);
    m_commands.SetHandler(buttonId, choose, enabled, ticked);
  }

  const auto launch = [this] { LaunchMapViewer(); };
  const auto open = [this] { OpenImage(); };
  const auto remove = [this] { RemoveImage(); };
  m_commands.SetHandler(32968, launch);
  m_commands.SetHandler(ID_MAP_DEFINE_MAP, launch);
  m_commands.SetHandler(32969, open);
  m_commands.SetHandler(ID_MAP_OPEN_IMAGE, open);
  m_commands.SetHandler(32970, remove);
  // Just the button's id has the rule; for the menu id, RemoveImage itself returns at once when
  // there is no image window.
  m_commands.SetHandler(ID_MAP_REMOVE_IMAGE, remove, [this] { return m_imageWindow != nullptr; });
  // Tool 0 selects a crossing and tool 1 adds one. The four commands share m_mapTool, so choosing
  // one tool unticks the other in menu and toolbar alike.
  for (const auto& [id, tool] :
       {std::pair<int, int>{32984, 0}, {32924, 0}, {32985, 1}, {32914, 1}}) {
    const int t = tool;
    m_commands.SetHandler(
        id, [this, t] { m_mapTool = t; }, {}, [this, t] { return m_mapTool == t; });
  }
  m_commands.SetHandler(
      ID_ROAD_STATIONS, [] { DialogEntry::ShowRoadCulvStationDialog(); },
      [] { return CrossingCurrent(); });
}

void MainFrameController::AddHelpCommands() {
  const auto manual = [] { LaunchUserManual(); };
  m_commands.SetHandler(32809, manual);
  m_commands.SetHandler(ID_HELP_BUTTON, manual);
  const auto quickStart = [] { OpenHelpDocument(kQuickStartDocument, true); };
  m_commands.SetHandler(32952, quickStart);
  m_commands.SetHandler(ID_QUICK_START_BUTTON, quickStart);
  for (const HelpDocument& document : kHelpDocuments) {
    // Each handler owns its copy of the name, since it runs long after this loop has ended.
    const std::string file = document.file;
    m_commands.SetHandler(document.id, [file] { OpenHelpDocument(file, false); });
  }
  // The hook is optional; when it is not set, the keys count as not pressed.
  m_commands.SetHandler(ID_ABOUT, [this] { ShowAboutBox(ctrlShiftDown && ctrlShiftDown()); });
}

// ---------------------------------------------------------------- views

void MainFrameController::ChooseViewType(int type) {
  // A new choice is remembered for the kind of item selected. With a culvert selected, choosing
  // the front view stores 1 in m_culvertViewType, and a later SetViewType(3) brings it back; with
  // just a crossing selected it goes to m_crossingViewType.
  if (type != m_viewType) {
    m_viewType = type;
    if (GetCurrentCulvertIndex() >= 0 && CrossingCurrent()) {
      m_culvertViewType = type;
    } else if (CrossingCurrent()) {
      m_crossingViewType = type;
    }
  }
  // Runs even when the type is unchanged, since the selection or the data may have changed under
  // the same view.
  RefreshViews();
}

void MainFrameController::SetViewType(int type) {
  // 3 asks for the view last used for a culvert and 4 for the one last used for a crossing. They
  // are resolved first, because RefreshViews has no case for them.
  if (type == 3) type = m_culvertViewType;
  if (type == 4) type = m_crossingViewType;
  ChooseViewType(type);
  // The side view needs a culvert and the front view just a crossing. The flags feed the enabled
  // rules of the view commands, so they are set before Changed is called.
  m_frontAvailable = CrossingCurrent();
  m_sideAvailable = CrossingCurrent() && GetCurrentCulvertIndex() >= 0;
  Changed();
}

void MainFrameController::ShowFirstCrossing() {
  if (GetCrossingCount() == 0) return;
  // The reader leaves the last crossing read current, which the tree shows as its plan or front view.
  const bool hasCulvert = GetCulvertCount(0) > 0;
  // The culvert is chosen after its crossing, because its index counts within that crossing; -1
  // selects the crossing alone.
  SelectCrossing(0);
  SelectCulvert(hasCulvert ? 0 : -1);
  // Set before the view is chosen, so that type 3 resolves to the side view whatever was used
  // earlier.
  m_culvertViewType = kViewSide;
  if (m_tree) {
    // The tree selects the current item on its rebuild, and its selection sets the view.
    RebuildProjectTree();
  } else {
    SetViewType(hasCulvert ? 3 : 4);
  }
}

// Receives the refresh message; onRefreshViews, which differs in its first letter, is the callback
// that RefreshViews calls at its end.
void MainFrameController::OnRefreshViews() { RefreshViews(); }

void MainFrameController::RefreshViews() {
  // The user closed the view plot's window: its chart is gone, a new plot takes its place.
  if (m_viewPlot && !m_viewPlot->Chart()) DeleteViewPlot();
  // Drawing a view computes the crossing, which updates values the file keeps (a barrel's area);
  // that is no change of the user's, so an unchanged project stays unchanged.
  const bool unchanged = !IsProjectModified();
  const bool valid = CurrentCrossingValid();
  // Records what is about to be drawn, so that RedrawIfTheCheckChanged can tell later whether the
  // picture still fits the check.
  m_drawnCrossing = GetCurrentCrossingIndex();
  m_drawnValid = valid;
  // A missing or invalid crossing gives the input error notice in the side and front views. A
  // valid crossing whose culvert stations are not set gives the stations notice, in the front view
  // alone. The plan view ignores the check.
  switch (m_viewType) {
    case kViewSide: valid ? SideView() : MessagePlot(true); break;
    case kViewFront:
      if (!valid) {
        MessagePlot(true);
      } else if (GetCurrentCrossing().m_roadway.m_culvertStationsSet) {
        FrontView();
      } else {
        MessagePlot(false);
      }
      break;
    case kViewPlan: PlanView(); break;
    default: break;
  }
  // Applies just when the project was unmodified on entry; changes the user had already made stay
  // marked.
  if (unchanged) MarkProjectUnmodified();
  if (onRefreshViews) onRefreshViews();
}

void MainFrameController::RedrawIfTheCheckChanged() {
  if (!m_viewPlot || m_viewType == kViewPlan || !CrossingCurrent()) return;
  // Compares with the last drawing for the same crossing. If it was drawn as valid and an edit now
  // makes it fail, the refresh replaces the view with the error notice. For a different crossing
  // nothing is redrawn here.
  if (m_drawnCrossing == GetCurrentCrossingIndex() && CurrentCrossingValid() != m_drawnValid)
    RefreshViews();
}

void MainFrameController::CloseImageWindow() {
  CImageWnd* window = m_imageWindow;
  if (!window) return;
  // Cleared before closing, so that a close message arriving meanwhile no longer matches in
  // OnImageWindowClosed and the window is not handled twice.
  m_imageWindow = nullptr;
  // A window made here belongs to m_ownImageWindow and is destroyed with it; one supplied by
  // createImageWindow is handed back to closeImageWindow.
  if (window == m_ownImageWindow.get()) {
    m_ownImageWindow.reset();
  } else if (closeImageWindow) {
    closeImageWindow(window);
  }
}

void MainFrameController::KeepSideViewLegend() {
  // The menu id tells a side view from the other pictures the shared plot can hold, whose legend
  // settings must not overwrite the remembered ones.
  if (!m_viewPlot || m_viewPlot->m_menuId != kMenuPlotCulvert) return;
  m_sideLegendShown = m_viewPlot->m_legend.m_shown;
  m_sideLegendLocation = m_viewPlot->m_legend.m_location;
}

void MainFrameController::DeleteViewPlot() {
  // Has to come before the delete, as the legend settings are read from the plot.
  KeepSideViewLegend();
  EPlot* plot = m_viewPlot;
  m_viewPlot = nullptr;
  delete plot;
}

bool MainFrameController::MakeViewPlot(const std::string& title) {
  if (m_viewPlot) {
    // The view window's title names what it shows now, not what it showed first.
    if (ChartModel* chart = m_viewPlot->Chart())
      if (chart->m_hasWindow) chart->m_windowText = title;
    return true;
  }
  auto plot = std::make_unique<EPlot>(PlotProp::kChartKind, title, nullptr, false, false);
  // A zero chart means the plot could not be set up: the unique_ptr destroys it on return and
  // m_viewPlot stays null. Ownership passes to the member on success alone.
  if (plot->GetChart() == 0) return false;
  m_viewPlot = plot.release();
  return true;
}

void MainFrameController::DropMessage() {
  // Legend settings changed since the last side view are saved before the next drawing restyles
  // the plot.
  KeepSideViewLegend();
  // The view plot is shared by the views: a notice is only the message plot's.
  if (m_viewPlot) m_viewPlot->SetStringProperty(PlotProp::kMessageText, "");
}

void MainFrameController::SideView() {
  CloseImageWindow();
  DropMessage();
  const int culvert = GetCurrentCulvertIndex();
  // Deletes the plot instead of leaving it, so that no picture of an earlier culvert stays on
  // show.
  if (!CrossingCurrent() || culvert < 0 || culvert >= GetCurrentCulvertCount()) {
    DeleteViewPlot();
    return;
  }
  ECrossing& crossing = GetCurrentCrossing();
  AnalyzeCrossing(crossing, false);
  // m_viewPlot may still be null here. The builder's m_plot is taken back afterwards, so whatever
  // plot it ends with becomes the view plot.
  ECrossingPlots builder(&crossing, culvert, nullptr, m_viewPlot);
  builder.PlotProfile();
  m_viewPlot = builder.m_plot;
  // The profile's style hides the legend; the view shows it where it was left.
  if (m_viewPlot && m_viewPlot->m_menuId == kMenuPlotCulvert) {
    // The legend is changed after the profile was drawn, so another redraw is needed to show it.
    m_viewPlot->m_legend.Apply(m_sideLegendShown, m_sideLegendLocation);
    m_viewPlot->Redraw();
  }
}

void MainFrameController::FrontView() {
  CloseImageWindow();
  DropMessage();
  if (!CrossingCurrent()) {
    DeleteViewPlot();
    return;
  }
  ECrossing& crossing = GetCurrentCrossing();
  std::string title = "Crossing: " + crossing.m_name;
  const int culvert = GetCurrentCulvertIndex();
  // The culvert is named just when one is selected: "Crossing: A" becomes "Crossing: A, Culvert:
  // B". The same text serves as window title and plot title.
  if (culvert >= 0 && culvert < static_cast<int>(crossing.m_culverts.size()))
    title += ", Culvert: " + crossing.m_culverts[static_cast<std::size_t>(culvert)].m_name;
  // RefreshViews already sends an invalid crossing to MessagePlot; this keeps the analysis from
  // running on one if the view is asked for directly.
  if (!m_validation.IsValid(GetCurrentCrossingIndex())) return;
  AnalyzeCrossing(crossing, false);
  if (!MakeViewPlot(title)) return;
  // The shared plot may hold a side view's marker shapes, which the front view does not set.
  m_viewPlot->ClearArrayProperty(PlotProp::kSubsetPattern);
  PlotCrossingFrontView(crossing, m_viewPlot, title, "Front View", kMenuFrontView);
}

void MainFrameController::MessagePlot(bool inputErrors) {
  CloseImageWindow();
  // Must precede the change of m_menuId below, by which KeepSideViewLegend recognises a side view.
  KeepSideViewLegend();
  if (!MakeViewPlot(inputErrors ? "Error" : "Culvert Stations")) return;
  EPlot& plot = *m_viewPlot;
  plot.m_menuId = inputErrors ? kMenuInputErrors : kMenuStations;
  plot.m_menuEnabled = true;  // a right-click offers the notice's command
  plot.SetStringProperty(PlotProp::kFontName, "MS Sans Serif");
  // The plot may be the one an earlier view used, so its titles and axis labels are emptied.
  plot.SetMainTitle("");
  plot.SetSubTitle("");
  plot.SetXAxisLabel("");
  plot.SetYAxisLabel("");
  // The same number sets the point count and the length of both data arrays, which have to agree.
  // An input error notice gets x = 0, 1, 2, 3 with each y at 0.
  const int points = inputErrors ? 4 : 5;
  plot.SetIntProperty(PlotProp::kSubsetCount, 1);
  plot.SetIntProperty(PlotProp::kPointCount, points);
  // Nothing of an earlier view's legend stays on the message.
  plot.ClearArrayProperty(PlotProp::kLegendSubsets);
  plot.SetIntArrayCell(PlotProp::kLegendSubsets, 0, -1);
  plot.ClearArrayProperty(PlotProp::kCustomLegendText);
  plot.ClearArrayProperty(PlotProp::kSubsetLabels);
  plot.ClearArrayProperty(PlotProp::kSubsetColors);
  // The earlier subset colours are gone, and the single remaining subset is made white.
  plot.SetIntArrayCell(PlotProp::kSubsetColors, 0, static_cast<int>(RgbColor(255, 255, 255)));
  if (ChartModel* chart = plot.Chart()) {
    std::vector<double> xs, ys;
    for (int k = 0; k < points; ++k) {
      xs.push_back(k);
      ys.push_back(0.0);
    }
    chart->SetArray(PlotProp::kXData, xs);
    chart->SetArray(PlotProp::kYData, ys);
  }
  // The text is set after the data and the old styling are dealt with, and one redraw then shows
  // the finished notice.
  plot.SetStringProperty(PlotProp::kMessageText,
                         inputErrors ? kInputErrorPlotText : kStationsPlotText);
  plot.Redraw();
}

std::string MainFrameController::PlanViewTitle() const {
  return g_projectNamed ? "Project: " + g_currentFileName : std::string("QV-7 Project");
}

void MainFrameController::RetitleImageWindow() {
  // Needs both a window and the hook; without the hook the window keeps the title it has.
  if (m_imageWindow && retitleImageWindow) retitleImageWindow(m_imageWindow, PlanViewTitle());
}

void MainFrameController::PlanView() {
  // The plot goes first, which also saves the side view's legend and disables printing.
  DeleteViewPlot();
  // A request for a fresh window that is used up once: the old one is closed here and the code
  // below makes its successor.
  if (m_recreateImage) {
    CloseImageWindow();
    m_recreateImage = false;
  }
  if (!m_imageWindow) {
    const std::string title = PlanViewTitle();
    // The host may supply the window, and may return null, in which case the plan view is given
    // up. Otherwise the controller owns the window, and m_imageWindow is a plain pointer in both
    // cases.
    if (createImageWindow) {
      m_imageWindow = createImageWindow(title);
    } else {
      m_ownImageWindow = std::make_unique<CImageWnd>();
      m_imageWindow = m_ownImageWindow.get();
    }
    if (!m_imageWindow) return;
    m_imageWindow->SetContextMenuId(kMenuPlanView);
  }
  std::vector<MapPoint> points;
  std::vector<int> indices;
  CollectCrossingMapPoints(points, indices);
  // An existing window is reused, so points, image and selection are passed on every call. The
  // points go in first, because the selection names a crossing by its project index.
  m_imageWindow->SetCrossingPoints(points, indices);
  m_imageWindow->SetImageFile(m_imageFileName);
  m_imageWindow->OnImageSelectPoint(GetCurrentCrossingIndex());
}

// ---------------------------------------------------------------- the plan-view image

void MainFrameController::DropOwnBitmapFor(const std::string& path) {
  // Just a bitmap of the frame's own is removed, not a file the user opened. The same path is
  // spared too, because the viewer may have written the new image over it.
  if (!m_externalImage && !m_imageFileName.empty() && m_imageFileName != path) {
    std::error_code ignored;
    // The error_code form does not throw; a file that cannot be removed is left behind.
    std::filesystem::remove(m_imageFileName, ignored);
  }
}

void MainFrameController::SetImageFileName(const std::string& path) {
  // Called before the two assignments, because it judges the old image by the old flag and name.
  DropOwnBitmapFor(path);
  m_externalImage = true;
  m_imageFileName = path;
}

void MainFrameController::OpenImage() {
  FileDialogRequest request;
  request.filter = "Bitmap Files (*.bmp)|*.bmp|";
  request.mustExist = true;
  std::vector<std::string> paths;
  if (!ShowOpenFileDialog(request, paths) || paths.empty()) return;
  const std::string& path = paths.front();
  if (m_imageWindow) {
    // The window reads the file before the name is taken over, so a failed read leaves the
    // previous name and its bitmap alone. Without a window the name is accepted unread.
    if (!m_imageWindow->SetImageFile(path)) {
      ShowMessage(0, "Error reading file");
      return;
    }
  }
  SetImageFileName(path);
  if (onRefreshViews) onRefreshViews();
}

void MainFrameController::RemoveImage() {
  if (!m_imageWindow) return;
  CloseImageWindow();
  // With the name empty, PlanView makes a new window without the old image but still with the
  // crossing points.
  m_imageFileName.clear();
  PlanView();
  if (onRefreshViews) onRefreshViews();
}

void MainFrameController::LaunchMapViewer() {
  // An empty name cannot be written by any viewer: it gets a temporary name as an outside image does.
  std::string path = m_imageFileName;
  // The viewer writes to the path it is given, so a file the user opened must not be passed to it.
  // A bitmap of the frame's own is passed again under its present name.
  if (m_externalImage || path.empty()) {
    std::string name;
    if (!MakeUniqueTempFileName("bmp", name)) return;
    path = name;
  }
  const std::string folder = GetProgramFolder();
  // Starts at -1, so that an exit code left unset is not taken for success.
  int exitCode = -1;
  if (!LaunchProcess({folder + kMapViewerProgram, path}, folder, false, false, &exitCode)) {
    ShowMessage(3, "The map viewer " + folder + kMapViewerProgram + " could not be started");
    return;
  }
  // Any other code leaves the present image and its name as they were.
  if (exitCode != 0) return;
  // The frame's own bitmap from now on: an earlier one of its own goes.
  DropOwnBitmapFor(path);
  // Name and flag change after the old bitmap was dealt with, since DropOwnBitmapFor reads both.
  m_imageFileName = path;
  m_externalImage = false;
  if (m_imageWindow) m_imageWindow->SetImageFile(path);
  if (onRefreshViews) onRefreshViews();
}

int MainFrameController::PlotChartOperation(int a, int b) {
  return m_viewPlot ? m_viewPlot->ChartOperation23(a, b, 0) : 0;
}

bool MainFrameController::PlotRenderImage(int a, int b) {
  return m_viewPlot ? m_viewPlot->RenderFixedSizeImage(a, b) : false;
}

// ---------------------------------------------------------------- link messages

void MainFrameController::OnSetCurrentPlot(EPlot* plot) { m_plotMenu.OnSetCurrentPlot(plot); }

void MainFrameController::OnPlotDeleted(EPlot* plot) {
  m_plotMenu.OnPlotDeleted(plot);
  // The pointer is compared and not followed, because the plot is on its way out; clearing it
  // keeps later views from using it.
  if (plot == m_viewPlot) m_viewPlot = nullptr;
}

void MainFrameController::OnPlotWindowClosed(int, int chart) {
  // Applies just while an image window is open. Otherwise the lost chart is noticed by
  // RefreshViews, which then deletes the plot.
  if (m_viewPlot && m_viewPlot->GetChart() == chart && m_imageWindow) RemoveImage();
}

bool MainFrameController::QueryHasImage() { return m_imageWindow != nullptr; }

bool MainFrameController::QueryImageName(const std::string& path) {
  // Despite its name, this writes the image to the given path; false also stands for having no
  // image window.
  return m_imageWindow && m_imageWindow->SaveImage(path);
}

void MainFrameController::SetImageFile(const std::string& path) {
  // A file the open window cannot read does not replace the current name; without a window the
  // name is taken unread.
  if (!m_imageWindow || m_imageWindow->SetImageFile(path)) SetImageFileName(path);
}

void MainFrameController::OnImageWindowClosed(CImageWnd* window) {
  // A message about some other window is ignored. For the current one just the pointers are
  // dropped, since closeImageWindow would ask to close what is already closing.
  if (window != m_imageWindow) return;
  m_imageWindow = nullptr;
  if (window == m_ownImageWindow.get()) m_ownImageWindow.reset();
}

// The values are swapped: the select tool, 0, reports mode 1, and the add tool, 1, reports mode 0.
void MainFrameController::QueryMapMode(int& mode) { mode = m_mapTool == 0 ? 1 : 0; }

void MainFrameController::MapAddCrossing(const MapPoint& point, MapAddCrossingRecord& record) {
  const int result = ShowCrossingInputDialog(-1, -1, 0);
  record.accepted = result;
  // The location goes to whichever crossing is current after the dialog. crossingIndex is written
  // on this path alone, so the caller has to look at accepted first.
  if (result == IDOK && CrossingCurrent()) {
    ECrossing& crossing = GetCurrentCrossing();
    crossing.m_mapLocationX = point.x;
    crossing.m_mapLocationY = point.y;
    crossing.m_hasMapLocation = true;
    record.crossingIndex = GetCurrentCrossingIndex();
  }
  // Done after a cancelled dialog as well, so the next check is computed afresh.
  m_validation.Drop();
}

void MainFrameController::MapSelectCrossing(int source, int index) {
  // An index past the end is treated as no crossing, like a negative one.
  if (index >= GetCrossingCount()) index = -1;
  // Set before the tree selection moves, because that selection sets the view and would otherwise
  // leave the map for the crossing's earlier view.
  m_crossingViewType = kViewPlan;
  // Source 0 alone moves the tree's selection; for other sources the tree is left as it is.
  if (source == 0) SelectTreeCrossing(index);
  if (m_imageWindow) m_imageWindow->SetContextMenuId(index < 0 ? kMenuPlanView : kMenuCrossing);
  // Every negative index becomes -1, the one value used for no selection.
  SelectCrossing(index < 0 ? -1 : index);
  Changed();
}

void MainFrameController::MapSetLocation(const MapPoint& point) {
  if (!CrossingCurrent()) return;
  ECrossing& crossing = GetCurrentCrossing();
  crossing.m_mapLocationX = point.x;
  crossing.m_mapLocationY = point.y;
  // CollectCrossingMapPoints skips a crossing without this flag, so coordinates alone would not
  // put it on the map.
  crossing.m_hasMapLocation = true;
}

void MainFrameController::QueryCrossingName(int index, std::string& name) {
  // Outside the project: an empty name, never a read past the list.
  name = index >= 0 && index < GetCrossingCount() ? GetCrossing(index).m_name : std::string();
}

void MainFrameController::RebuildProjectTree() {
  // Dropped before the rebuild, because the tree's selection redraws the view, which asks the
  // validation again. The :: in the next call matters: without it the method would call itself.
  m_validation.Drop();
  ::RebuildProjectTree();
}

void MainFrameController::OnSelectMapPoint() {
  // The index may be -1 when no crossing is current, and it is passed on as it is.
  if (m_imageWindow) m_imageWindow->OnImageSelectPoint(GetCurrentCrossingIndex());
}
