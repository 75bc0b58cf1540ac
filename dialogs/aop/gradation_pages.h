#pragma once
// The "Gradations" steps of the two AOP wizards as property pages: the reach gradations, the
// reach-stability answers and both Manning's n methods of the stream-simulation design, and
// the culvert-bed gradation with its Manning's n method of the low-flow design. Each page edits
// its own working copy and rebuilds the grid an edit belongs to from the recomputed copy.

#include <vector>

#include "aop_data/low_flow_data.h"
#include "aop_data/reach_data.h"
#include "dialogs/aop/aop_page_rows.h"
#include "ui/dialog/tab_dialog.h"

namespace AOP {

namespace GradationDlg {

class CDlgGradation : public zrs::CPropertyPageZOLT {
 public:
  static constexpr int kTemplateId = 4579;
  static constexpr int kReachGridId = 1130;
  static constexpr int kCulvertBedGridId = 1129;
  static constexpr int kBedGridGap = 12;      // px below the reach grid
  static constexpr int kBedGridHeight = 170;  // px

  CDlgGradation();

  // Loads the working copy from the crossing (a crossing without reach data gets a default
  // record) and rebuilds both grids when the copy is computed; firstShow lays the grids out.
  int RefreshPage(bool firstShow);
  void FillReachGradationGrid(bool onlyIfComputed);
  void FillCulvertBedGrid(bool onlyIfComputed);
  int CountReachGradationRows() const;
  int CountCulvertBedRows() const;

  int OnGridNotify(int id, int code, int row, int col) override;
  bool OnSetActive() override;
  // The first size change, as the page is made, is only recorded; later ones go to ResizeGrids.
  void ResizeControls(int dx, int dy) override;
  // Nothing until the wizard enables resizing: the reach grid stretches, the culvert-bed grid
  // moves down and widens.
  void ResizeGrids(int dx, int dy);

  int OnReachGridEndEdit(int row, int col);
  bool ApplyReachGridChoice(int row, int col);
  // 1 stored, 0 no rule, -1 refused.
  int ApplyReachGridValue(int row, int col);
  void OnReachGridButton(int row, int col);
  int OnCulvertBedGridEndEdit(int row, int col);
  void OnCulvertBedGridButton(int row, int col);

  CSpreadSheetZOLT& ReachGrid();
  CSpreadSheetZOLT& CulvertBedGrid();
  const std::vector<int>& GradationRows() const { return m_gradationRows; }

  ReachData m_reachData;  // the working copy; the wizard reads it directly
  int m_crossingIndex = -1;
  bool m_resizingEnabled = false;  // set by the wizard once its layout is done

 private:
  bool HasCrossing() const { return m_reachData.m_crossing != nullptr; }
  void RecomputeAndReselect();

  std::vector<int> m_gradationRows;
  AopPages::FirstSizeGate m_firstSize;
};

}  // namespace GradationDlg

namespace LowFlowGradationDlg {

class CDlgLowFlowGradation : public zrs::CPropertyPageZOLT {
 public:
  static constexpr int kGridId = 1014;

  CDlgLowFlowGradation();

  int RefreshPage(bool firstShow);
  void FillGrid(bool onlyIfComputed);
  // Also records whether some culvert of the crossing is embedded.
  int CountGridRows();

  int OnGridNotify(int id, int code, int row, int col) override;
  int OnGridEndEdit(int row, int col);
  void OnGridButton(int row, int col);

  CSpreadSheetZOLT& Grid();
  bool SomeCulvertEmbedded() const { return m_embedded; }

  LowFlowData m_lowFlowData;  // the working copy
  int m_crossingIndex = -1;
  bool m_resizingEnabled = false;  // set by the wizard; this page never moves its grid

 private:
  bool HasCrossing() const { return m_lowFlowData.m_crossing != nullptr; }

  bool m_embedded = false;
};

}  // namespace LowFlowGradationDlg

}  // namespace AOP
