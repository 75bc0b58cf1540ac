#pragma once
// The plots behind the point editors' "Plot" buttons: a top-level plot window of blue lines
// with markers, the results right-click menu and no legend. The windows outlive the dialog.

#include <string>
#include <vector>

class EPlot;

struct PointPlotLine {
  std::string label;
  std::vector<double> x;  // as shown (display units)
  std::vector<double> y;
};

// Opens the plot, 500 x 500 pixels with its top-left corner at the screen point; every line
// becomes one subset (the longest sets the point count).
EPlot* OpenPointPlot(const std::string& title, const std::string& xTitle, const std::string& yTitle,
                     const std::vector<PointPlotLine>& lines, int x, int y);
// The plots opened so far, newest last; ClosePointPlots releases them.
EPlot* LastPointPlot();
void ClosePointPlots();
