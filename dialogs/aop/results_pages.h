#pragma once
// The "Results Table" steps of the two AOP wizards, read-only: the review table of the
// stream-simulation design, and the threshold and slice tables of the low-flow check with the
// four buttons that open slice plots in windows of their own. Each page rebuilds its grids from
// its own working copy, and only from a copy that is marked computed.

#include <string>
#include <vector>

#include "aop_data/low_flow_data.h"
#include "aop_data/reach_data.h"
#include "dialogs/aop/aop_page_rows.h"
#include "ui/dialog/tab_dialog.h"
#include "ui/plot/chart_model.h"

namespace AOP {

namespace ResultsTableDlg {

// What the table calls section i of a side: its own name where that tells it from every other
// section of the reach, else its station, as the report heads it.
std::string ReachSectionCaption(const ReachData& d, bool upstream, int i);

class CDlgResultsTable : public zrs::CPropertyPageZOLT {
 public:
  static constexpr int kTemplateId = 4578;
  static constexpr int kGridId = 1014;

  CDlgResultsTable();

  // Loads the working copy (unless the given-data flag is set; a crossing without reach data
  // gets a default record), then a fill that changes nothing unless the copy is computed.
  bool OnInitDialog() override;
  bool OnSetActive() override;
  void ResizeControls(int dx, int dy) override;

  void FillGrid(bool onlyIfComputed);
  // The rows the tables need (the grid holds one more, left blank).
  int CountGridRows() const;
  void ResizeGrid(int dx, int dy);

  CSpreadSheetZOLT& Grid();

  ReachData m_reachData;  // the working copy; the wizard reads and writes it directly
  bool m_givenData = false;
  int m_crossingIndex = -1;

 private:
  void AddSectionRows(CSpreadSheetZOLT& grid, int& row, const ReachFlowResults& results,
                      bool upstream);
  void AddBedRows(CSpreadSheetZOLT& grid, int& row, bool peak);

  AopPages::FirstSizeGate m_firstSize;
};

}  // namespace ResultsTableDlg

namespace LowFlowResultsTableDlg {

class CDlgLowFlowResultsTable : public zrs::CPropertyPageZOLT {
 public:
  static constexpr int kTemplateId = 4581;
  static constexpr int kThresholdGridId = 1130;
  static constexpr int kSliceGridId = 1129;
  static constexpr int kLowFlowVelocityId = 1134;
  static constexpr int kLowFlowDepthId = 12;
  static constexpr int kHighFlowVelocityId = 13;
  static constexpr int kHighFlowDepthId = 14;
  static constexpr int kPlotChartKind = 304;
  static constexpr int kPlotSize = 500;  // px, both ways

  CDlgLowFlowResultsTable();

  // Loads the working copy from the crossing, lays the grids out on the first show, rebuilds
  // both grids and shows the plot buttons. Without low-flow data the grids stay empty and the
  // buttons hidden.
  int RefreshPage(bool firstShow);
  void FillThresholdGrid(bool onlyIfComputed);
  void FillSliceGrid(bool onlyIfComputed);
  int CountThresholdRows() const;

  int OnCommand(int id, int code) override;
  int OnGridNotify(int id, int code, int row, int col) override;
  bool OnSetActive() override;
  void ResizeControls(int dx, int dy) override;
  // The threshold grid stretches; the slice grid follows its bottom edge, as wide as it.
  void ResizeGrids(int dx, int dy);

  // A new top-level plot window at the page's top-left corner; each call opens one more.
  void ShowPlot(bool atLowFlow, bool velocity, const std::vector<double>& values);
  // The page window's top-left corner on screen, 500 x 500.
  ChartRect PlotRect() const;

  CSpreadSheetZOLT& ThresholdGrid();
  CSpreadSheetZOLT& SliceGrid();

  LowFlowData m_lowFlowData;  // the working copy
  bool m_givenData = false;   // never set by the low-flow wizard
  int m_crossingIndex = -1;

 private:
  void AddSliceRows(CSpreadSheetZOLT& grid, int firstRow, double sliceWidth,
                    const std::vector<double>& velocities, const std::vector<double>& depths,
                    const std::vector<int>& states, bool lowFlow);

  AopPages::FirstSizeGate m_firstSize;
};

// The text of a velocity-adjustment curve selector (0 to 3); empty for any other value.
std::string AdjustmentCurveText(int curve);

}  // namespace LowFlowResultsTableDlg

}  // namespace AOP
