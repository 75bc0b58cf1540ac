#include "ui/menu_resources.h"

#include "platform/main_frame_link.h"
#include "ui/plot.h"

namespace {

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

}  // namespace

std::vector<PopupMenuItem> LoadPopupMenu(int menuId) {
  switch (menuId) {
    case kMenuPlotCulvert:
    case kMenuPlotResults:
    case kMenuFrontView:
      return PlotMenu();
    case kMenuPlanView:
      return {
          PopupMenuItem::Command(ID_MAP_OPEN_IMAGE, "&Open Image"),
          PopupMenuItem::Command(ID_MAP_DEFINE_MAP, "&Define Map"),
          PopupMenuItem::Command(ID_MAP_REMOVE_IMAGE, "&Remove Image"),
      };
    default:
      return {};
  }
}

void UpdatePopupMenu(std::vector<PopupMenuItem>& items) {
  MainFrameLink* link = GetMainFrameLink();
  if (!link) return;
  for (PopupMenuItem& item : items) {
    if (item.separator) continue;
    if (!item.submenu.empty()) UpdatePopupMenu(item.submenu);
    else link->UpdateMenuItem(item);
  }
}
