#pragma once
// The two dialogs of the plot menu: "Axis Titles" (template 202), which edits a plot's X and Y
// axis titles, and "View Values" (template 102), a read-only table of a plot's points, one x and
// one y column per subset.

#include <array>
#include <string>
#include <vector>

#include "ui/dialog/dialog_base.h"

class CDlgAxisTitles : public CDialogZOLT {
 public:
  static constexpr int kTemplateId = 202;
  static constexpr int kXTitleId = 17295;
  static constexpr int kYTitleId = 17296;

  explicit CDlgAxisTitles(CDialogZOLT* parent = nullptr);
  void DoDataExchange(DataExchange& dx) override;

  std::string m_xTitle;
  std::string m_yTitle;
};

class CDlgPlotViewValues : public CDialogZOLT {
 public:
  static constexpr int kTemplateId = 102;
  static constexpr int kGridId = 21;
  static constexpr int kSizeGripId = 17300;
  static constexpr int kMinTrackWidth = 200;   // px
  static constexpr int kMinTrackHeight = 150;  // px
  static constexpr ColorRef kCellColor = RgbColor(200, 200, 200);
  // The largest grid the window grows to for its table at the start (px).
  static constexpr int kMaxTableWidth = 1100;
  static constexpr int kMaxTableHeight = 640;

  // One x list and one y list per subset; labels name the subsets when there is one for each,
  // else they are "Plot 1", "Plot 2", ...; reverseY shows every y with its sign reversed.
  CDlgPlotViewValues(const std::vector<std::vector<double>>& xs,
                     const std::vector<std::vector<double>>& ys,
                     const std::vector<std::string>& labels, bool reverseY,
                     CDialogZOLT* parent = nullptr);
  bool OnInitDialog() override;
  // The grid grows with the dialog; OK and the size grip keep to the bottom-right corner.
  void ResizeControls(int dx, int dy) override;
  // At the start the window grows until its grid shows the whole table, up to the limits above.
  void FitWindowToTable();

  int SubsetCount() const { return m_subsetCount; }
  int PointsPerSubset() const { return m_pointCount; }
  const std::vector<std::string>& SubsetLabels() const { return m_labels; }

  // The column headings of every subset's x and y columns, shown in the fixed top row.
  std::string m_xHeading = "x";
  std::string m_yHeading = "y";
  // The last subset belongs to the second y axis and is headed by its title.
  bool m_lastOnY2 = false;
  std::string m_y2Heading;
  // Decimals of x, y and second-axis values; -1 shows a number in full.
  std::array<int, 3> m_decimals{{-1, -1, -1}};

 private:
  int m_subsetCount;
  int m_pointCount;
  std::vector<std::vector<double>> m_xs;
  std::vector<std::vector<double>> m_ys;
  std::vector<std::string> m_labels;
};

class EPlot;
// "View Values..." on a plot: its points, subset labels, reversed-y flag and axis titles in the
// dialog, run modally; afterwards no plot is current.
void ShowPlotViewValues(EPlot& plot);
// "Axis Titles..." on a plot: the dialog with its titles; on OK both are set; the plot is
// committed (redrawn, no plot current) whether OK or Cancel.
void ShowPlotAxisTitles(EPlot& plot);
