#pragma once
// The "Input Reach Data" steps of the two AOP wizards as property pages: the design flows and
// the reach cross-sections of the stream-simulation design, and the design flows, thresholds
// and slice count of the low-flow design. Each page edits its own working copy; every accepted
// edit recomputes the copy and rebuilds the whole grid.

#include "aop_data/low_flow_data.h"
#include "aop_data/reach_data.h"
#include "dialogs/aop/aop_page_rows.h"
#include "ui/dialog/tab_dialog.h"

namespace AOP {

// Template 4578: the one grid of the input pages and of the low-flow gradation page.
constexpr int kInputPageTemplateId = 4578;
constexpr int kInputPageGridId = 1014;
DialogTemplate InputPageTemplate(const std::string& title);

namespace ReachDataDlg {

class CDlgReachData : public zrs::CPropertyPageZOLT {
 public:
  CDlgReachData();

  // Loads the working copy (unless the given-data flag is set), then a fill that changes
  // nothing unless the copy is computed.
  bool OnInitDialog() override;
  int OnGridNotify(int id, int code, int row, int col) override;
  bool OnSetActive() override;
  // The dialog base's size change (never while minimised): the first, as the page is made,
  // is only recorded; later ones stretch the grid.
  void ResizeControls(int dx, int dy) override;

  // With onlyIfComputed false the copy is computed first; with true an uncomputed copy leaves
  // the grid as it is.
  void FillGrid(bool onlyIfComputed);
  int CountGridRows() const;
  // End of edit: a flow choice, else a value. The reply: 0 kept, -1 refused (text restored).
  int OnGridEndEdit(int row, int col);
  bool ApplyFlowChoice(int row, int col);
  // True when stored; false when refused or no rule applies.
  bool ApplyGridValue(int row, int col);
  void OnGridButton(int row, int col);
  void ResizeGrid(int dx, int dy);

  CSpreadSheetZOLT& Grid();
  int FirstUpstreamRow() const { return m_firstUpstreamRow; }
  int FirstDownstreamRow() const { return m_firstDownstreamRow; }
  int LastCrossSectionRow() const { return m_lastCrossSectionRow; }

  ReachData m_reachData;     // the working copy; the wizard reads and writes it directly
  bool m_givenData = false;  // the wizard runs on data handed to it: nothing is loaded
  int m_crossingIndex = -1;

 private:
  bool HasCrossing() const { return m_reachData.m_crossing != nullptr; }
  void AddCrossSectionRow(CSpreadSheetZOLT& grid, int& row, bool upstream, int i);
  void AddCulvertRows(CSpreadSheetZOLT& grid, int& row);
  void Recompute(int focusRow);

  int m_firstUpstreamRow = 0;
  int m_firstDownstreamRow = 0;
  int m_lastCrossSectionRow = 0;
  AopPages::FirstSizeGate m_firstSize;
};

}  // namespace ReachDataDlg

namespace LowFlowDataDlg {

class CDlgLowFlowData : public zrs::CPropertyPageZOLT {
 public:
  CDlgLowFlowData();
  // Points the reach record of the crossing back at the crossing, when both still exist.
  ~CDlgLowFlowData() override;

  bool OnInitDialog() override;
  int OnGridNotify(int id, int code, int row, int col) override;
  bool OnSetActive() override;
  void ResizeControls(int dx, int dy) override;

  void FillGrid(bool onlyIfComputed);
  int CountGridRows() const;
  int OnGridEndEdit(int row, int col);
  bool ApplyFlowChoice(int row, int col);
  bool ApplyGridValue(int row, int col);
  void OnGridButton(int, int) {}
  void ResizeGrid(int dx, int dy);

  CSpreadSheetZOLT& Grid();

  LowFlowData m_lowFlowData;  // the working copy
  bool m_givenData = false;   // never set by the low-flow wizard
  int m_crossingIndex = -1;

 private:
  bool HasCrossing() const { return m_lowFlowData.m_crossing != nullptr; }
  void Recompute(int focusRow);

  AopPages::FirstSizeGate m_firstSize;
};

}  // namespace LowFlowDataDlg

// The store's crossing at the index; null outside the store.
ECrossing* StoreCrossing(int index);
// True while the crossing is one of the store's.
bool IsStoreCrossing(const ECrossing* crossing);

}  // namespace AOP
