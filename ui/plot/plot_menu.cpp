/*
 * Runs plot commands on the plot held in m_current and sets the legend check marks from that
 * plot's chart. The frame link sets m_current first; RunCommand then checks the id and calls the
 * plot's method or dialog function. OnPlotDeleted has to hear of deletions, since m_current is a
 * plain pointer that would otherwise dangle.
 */
#include "ui/plot/plot_menu.h"

#include "ui/menu_resources.h"
#include "ui/plot/plot.h"
#include "ui/plot/plot_dialogs.h"
#include "ui/plot/plot_hosts.h"

void PlotMenuDispatcher::OnPlotDeleted(EPlot* plot) {
  if (m_current == plot) m_current = nullptr;
}

bool PlotMenuDispatcher::IsPlotCommand(int id) {
  // Keep this list in step with the switch in RunCommand: an id found only here would answer true
  // with nothing done, and one found only there would never be reached.
  switch (id) {
    case ID_PLOT_DISPLAY_OPTIONS:
    case ID_PLOT_REFRESH:
    case ID_PLOT_AXIS_TITLES:
    case ID_PLOT_SET_DEFAULTS:
    case ID_PLOT_LEGEND_NONE:
    case ID_PLOT_LEGEND_TOP:
    case ID_PLOT_LEGEND_BOTTOM:
    case ID_PLOT_LEGEND_LEFT:
    case ID_PLOT_LEGEND_RIGHT:
    case ID_PLOT_EXPORT:
    case ID_PLOT_VIEW_VALUES:
    case ID_PLOT_FRAME:
    case ID_PLOT_MAXIMIZE: return true;
    default: return false;
  }
}

bool PlotMenuDispatcher::RunCommand(int id) {
  if (!IsPlotCommand(id) || !m_current) return false;
  // The action clears the current plot through the frame link; the plot stays at hand.
  EPlot& plot = *m_current;
  switch (id) {
    case ID_PLOT_DISPLAY_OPTIONS: plot.ShowDisplayOptions(); break;
    case ID_PLOT_EXPORT: plot.ShowExportDialog(); break;
    case ID_PLOT_FRAME: plot.FramePlot(); break;
    case ID_PLOT_LEGEND_NONE: plot.HideLegend(); break;
    case ID_PLOT_LEGEND_TOP: plot.SetLegendTop(); break;
    case ID_PLOT_LEGEND_BOTTOM: plot.SetLegendBottom(); break;
    case ID_PLOT_LEGEND_LEFT: plot.SetLegendLeft(); break;
    case ID_PLOT_LEGEND_RIGHT: plot.SetLegendRight(); break;
    case ID_PLOT_MAXIMIZE: plot.Maximize(); break;
    case ID_PLOT_REFRESH: plot.RefreshPlot(); break;
    case ID_PLOT_SET_DEFAULTS: plot.SetAsDisplayDefaults(); break;
    case ID_PLOT_AXIS_TITLES: ShowPlotAxisTitles(plot); break;
    case ID_PLOT_VIEW_VALUES: ShowPlotViewValues(plot); break;
    default: break;
  }
  return true;
}

void PlotMenuDispatcher::PrintViewPlot(EPlot* viewPlot) {
  if (viewPlot) viewPlot->Print();
}

void PlotMenuDispatcher::UpdateMenuItem(PopupMenuItem& item) const {
  if (item.id < ID_PLOT_LEGEND_NONE || item.id > ID_PLOT_LEGEND_RIGHT) return;
  item.enabled = true;
  if (!m_current) {
    item.checked = false;
    return;
  }
  const int location = GetPlotLegendLocation(m_current->GetChart());
  // Needs the legend ids consecutive in the order none, top, bottom, left, right: location 2 marks
  // None + 3, the left item, and -1 marks None.
  item.checked = item.id == ID_PLOT_LEGEND_NONE + 1 + location;
}
