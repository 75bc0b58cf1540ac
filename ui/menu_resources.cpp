/*
 * Builds the right-click menus as plain lists of items and lets the main frame set their state.
 * LoadPopupMenu picks a list by menu id and returns a new vector on each call, so nothing is
 * shared between two showings of a menu. UpdatePopupMenu then changes that vector in place, which
 * means it has to run after each load and before the menu is shown.
 */
#include "ui/menu_resources.h"

#include "platform/desktop/main_frame_link.h"
#include "ui/plot/plot.h"

namespace {

// The legend entry is built first because it is a parent item: it gets a text and a submenu but no
// command id of its own.
std::vector<PopupMenuItem> PlotMenu() {
  PopupMenuItem legend;
  legend.text = "&Legend";
  legend.submenu = {
      PopupMenuItem::Command(ID_PLOT_LEGEND_NONE, "&None"),
      PopupMenuItem::Command(ID_PLOT_LEGEND_TOP, "&Top"),
      PopupMenuItem::Command(ID_PLOT_LEGEND_BOTTOM, "&Bottom"),
      PopupMenuItem::Command(ID_PLOT_LEGEND_LEFT, "&Left"),
      PopupMenuItem::Command(ID_PLOT_LEGEND_RIGHT, "&Right"),
  };
  return {
      PopupMenuItem::Command(ID_PLOT_DISPLAY_OPTIONS, "&Display Options..."),
      PopupMenuItem::Command(ID_PLOT_AXIS_TITLES, "&Axis Titles..."),
      PopupMenuItem::Command(ID_PLOT_SET_DEFAULTS, "&Set As Display Defaults"),
      legend,
      PopupMenuItem::Command(ID_PLOT_FRAME, "&Frame Plot"),
      PopupMenuItem::Command(ID_PLOT_MAXIMIZE, "&Maximize Plot"),
      PopupMenuItem::Command(ID_PLOT_VIEW_VALUES, "&View Values..."),
      PopupMenuItem::Command(ID_PLOT_EXPORT, "&Export/Print..."),
      PopupMenuItem::Command(ID_PLOT_REFRESH, "Refresh Plot"),
  };
}

// The project tree's crossing and culvert menus: the same commands, only a crossing adds culverts.
std::vector<PopupMenuItem> ItemMenu(const char* notes, bool addCulvert) {
  // ID_NOTES is one command for crossing, culvert and project root, so the caller passes the
  // wording that tells the user whose notes open.
  std::vector<PopupMenuItem> items = {
      PopupMenuItem::Command(ID_CULVERT_CROSSING_DATA, "&Culvert Crossing Data"),
      PopupMenuItem::Command(ID_ANALYZE_CROSSING, "Analy&ze Crossing"),
      PopupMenuItem::Command(ID_ENERGY_DISSIPATION, "&Energy Dissipation"),
      PopupMenuItem::Command(ID_ANALYZE_AOP, "Analyze AOP with stream simulation"),
      PopupMenuItem::Command(ID_NOTES, notes),
      PopupMenuItem::Separator(),
  };
  // These two go in after the separator and before Delete, so the list has to be built in display
  // order.
  if (addCulvert) {
    items.push_back(PopupMenuItem::Command(ID_TREE_ADD_CULVERT, "&Add Culvert"));
    items.push_back(
        PopupMenuItem::Command(ID_ROAD_CULVERT_STATIONS, "Define Roadway Culvert &Stations..."));
  }
  items.push_back(PopupMenuItem::Command(ID_TREE_DELETE, "&Delete"));
  items.push_back(PopupMenuItem::Command(ID_TREE_DUPLICATE, "D&uplicate"));
  items.push_back(PopupMenuItem::Command(ID_TREE_RENAME, "Rena&me"));
  return items;
}

}  // namespace

std::vector<PopupMenuItem> LoadPopupMenu(int menuId) {
  switch (menuId) {
    // Three menu ids share one list, so a change in PlotMenu shows in all of them.
    case kMenuPlotCulvert:
    case kMenuPlotResults:
    case kMenuFrontView: return PlotMenu();
    case kMenuPlanView:
      return {
          PopupMenuItem::Command(ID_MAP_OPEN_IMAGE, "&Open Image"),
          PopupMenuItem::Command(ID_MAP_DEFINE_MAP, "&Define Map"),
          PopupMenuItem::Command(ID_MAP_REMOVE_IMAGE, "&Remove Image"),
      };
    case kMenuInputErrorPlot:
      return {PopupMenuItem::Command(ID_CULVERT_CROSSING_DATA,
                                     "&Fix Errors in Culvert Crossing Data...")};
    case kMenuStationsPlot:
      return {
          PopupMenuItem::Command(ID_ROAD_CULVERT_STATIONS, "Define Roadway Culvert &Stations..."),
          PopupMenuItem::Command(ID_CULVERT_CROSSING_DATA, "&Culvert Crossing Data..."),
      };
    case kMenuCrossing: return ItemMenu("Crossing &Notes", true);
    case kMenuCulvert: return ItemMenu("Culvert &Notes", false);
    case kMenuProjectRoot:
      return {
          PopupMenuItem::Command(ID_ADD_CROSSING, "&Add Culvert Crossing"),
          PopupMenuItem::Command(ID_DELETE_ALL_CROSSINGS, "&Delete All Crossings"),
          PopupMenuItem::Separator(),
          PopupMenuItem::Command(ID_NOTES, "Project &Notes"),
          PopupMenuItem::Command(ID_CREATE_REPORT, "Create &Report"),
      };
    // An unknown id gives an empty list, which UpdatePopupMenu passes over without doing anything.
    default: return {};
  }
}

void UpdatePopupMenu(std::vector<PopupMenuItem>& items) {
  MainFrameLink* link = GetMainFrameLink();
  // Without a main frame the items keep the state they were built with.
  if (!link) return;
  for (PopupMenuItem& item : items) {
    if (item.separator) continue;
    // A parent item is not passed to the link itself; only the commands below it are. An item with
    // an empty submenu counts as a command.
    if (!item.submenu.empty())
      UpdatePopupMenu(item.submenu);
    else
      link->UpdateMenuItem(item);
  }
}
