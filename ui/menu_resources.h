#pragma once
// The context-menu resources, as one table: the plot menus 188 ("PLOTCULVERT"), 189
// ("PLOTRESULTS") and 211 (front view) with the plot commands, 210 ("PLANVIEW") of the plan
// view, and the project tree's 185 (crossing), 186 (culvert) and 187 (project root). A menu is shown as its first submenu: the items listed here.

#include <vector>

#include "platform/desktop/popup_menu.h"

// Plot commands.
constexpr int ID_PLOT_DISPLAY_OPTIONS = 32866;
constexpr int ID_PLOT_REFRESH = 32867;
constexpr int ID_PLOT_AXIS_TITLES = 32868;
constexpr int ID_PLOT_SET_DEFAULTS = 32869;
constexpr int ID_PLOT_LEGEND_NONE = 32877;
constexpr int ID_PLOT_LEGEND_TOP = 32878;
constexpr int ID_PLOT_LEGEND_BOTTOM = 32879;
constexpr int ID_PLOT_LEGEND_LEFT = 32880;
constexpr int ID_PLOT_LEGEND_RIGHT = 32881;
constexpr int ID_PLOT_EXPORT = 32883;
constexpr int ID_PLOT_VIEW_VALUES = 32884;
constexpr int ID_PLOT_FRAME = 32885;
constexpr int ID_PLOT_MAXIMIZE = 32886;
constexpr int ID_FILE_PRINT = 57607;  // prints the view plot

// Plan-view commands.
constexpr int ID_MAP_OPEN_IMAGE = 32920;
constexpr int ID_MAP_DEFINE_MAP = 32912;
constexpr int ID_MAP_REMOVE_IMAGE = 32947;

// Project tree commands.
constexpr int ID_CULVERT_CROSSING_DATA = 32834;
constexpr int ID_ANALYZE_CROSSING = 32937;
constexpr int ID_ENERGY_DISSIPATION = 32949;
constexpr int ID_ANALYZE_AOP = 32953;
constexpr int ID_NOTES = 32938;
constexpr int ID_TREE_ADD_CULVERT = 32891;
constexpr int ID_TREE_DELETE = 32850;
constexpr int ID_TREE_DUPLICATE = 32851;
constexpr int ID_TREE_RENAME = 32852;
constexpr int ID_ADD_CROSSING = 32810;
constexpr int ID_DELETE_ALL_CROSSINGS = 32890;
constexpr int ID_CREATE_REPORT = 32928;

// Menu resources.
constexpr int kMenuCrossing = 185;  // "CROSS1"
constexpr int kMenuCulvert = 186;
constexpr int kMenuProjectRoot = 187;
constexpr int kMenuPlanView = 210;  // "PLANVIEW"
constexpr int kMenuInputErrorPlot = 212;
constexpr int kMenuStationsPlot = 213;
constexpr int ID_ROAD_CULVERT_STATIONS = 32945;

// The items of the menu's first submenu; empty for a menu this table does not hold.
std::vector<PopupMenuItem> LoadPopupMenu(int menuId);
// Lets the main frame (through its link) set the enabled state and check mark of every
// command item, submenus included.
void UpdatePopupMenu(std::vector<PopupMenuItem>& items);
