// The test double of the main window for plots: a frame link that forwards the current plot,
// the plot commands and the menu updates to a PlotMenuDispatcher, as the main window will, and
// records the plot windows that closed and every command it received.
#pragma once
#include <utility>
#include <vector>

#include "platform/desktop/main_frame_link.h"
#include "ui/plot/plot_menu.h"

namespace qv7test {

class PlotFrameLink : public MainFrameLink {
 public:
  // Installs itself as the frame link until destroyed.
  PlotFrameLink();
  ~PlotFrameLink() override;
  PlotFrameLink(const PlotFrameLink&) = delete;
  PlotFrameLink& operator=(const PlotFrameLink&) = delete;

  void OnSetCurrentPlot(EPlot* plot) override { dispatcher.OnSetCurrentPlot(plot); }
  void OnPlotDeleted(EPlot* plot) override { dispatcher.OnPlotDeleted(plot); }
  void OnCommand(int id) override;
  void UpdateMenuItem(PopupMenuItem& item) override { dispatcher.UpdateMenuItem(item); }
  void OnPlotWindowClosed(int plotId, int chart) override { closed.emplace_back(plotId, chart); }

  PlotMenuDispatcher dispatcher;
  std::vector<std::pair<int, int>> closed;  // (plot id, chart) of each closed plot window
  std::vector<int> commands;                // every command received, in order

 private:
  MainFrameLink* m_previous;
};

}  // namespace qv7test
