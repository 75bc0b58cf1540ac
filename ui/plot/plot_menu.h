#pragma once
// The main frame's side of the plot menu: it keeps the current plot (the one double-clicked
// last), runs the plot commands on it, gives the legend items their check marks, and prints
// the view plot. Every command clears the current plot, so each works on the plot that was
// double-clicked just before. The main window owns one and forwards its link's calls to it.

#include "platform/desktop/popup_menu.h"

class EPlot;

class PlotMenuDispatcher {
 public:
  // The frame link's WM_SET_CURRENT_PLOT and plot deletion.
  void OnSetCurrentPlot(EPlot* plot) { m_current = plot; }
  void OnPlotDeleted(EPlot* plot);
  EPlot* CurrentPlot() const { return m_current; }

  // True for the plot commands of the context menus (and File Print).
  static bool IsPlotCommand(int id);
  // Runs a plot command on the current plot; false for another id or without a current plot.
  bool RunCommand(int id);
  // File Print (57607): prints the view plot, when there is one.
  void PrintViewPlot(EPlot* viewPlot);
  // The legend items: always enabled; the mark on the item of the current plot's legend
  // location (None for a hidden one), on none without a current plot. Other items unchanged.
  void UpdateMenuItem(PopupMenuItem& item) const;

 private:
  EPlot* m_current = nullptr;
};
