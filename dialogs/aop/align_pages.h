#pragma once
// The "Align and Size Culvert" steps of the two AOP wizards (template 246: the culvert grid on
// the left, the check grid on the right). Each page edits its own working copy, whose crossing
// pointer is the store's crossing; the wizard reruns OnInitDialog when it shows the step and
// takes the copy when the step is left.
//
// Both pages share their mechanics (AlignPageBase): every accepted change clears the copy's
// computed flag, computes it once and rebuilds both grids from it. Rows are known by the exact
// text of their label; the row tables and texts of the two pages stay their own.

#include <string>

#include "aop_data/low_flow_data.h"
#include "aop_data/reach_data.h"
#include "dialogs/aop/aop_page_rows.h"
#include "foundation/numbers/xy_series.h"
#include "ui/dialog/tab_dialog.h"

class ECrossing;
class EQV7CulvertCalcs;

namespace AOP {

constexpr int kAlignPageTemplateId = 246;
constexpr int kAlignCulvertGridId = 1012;
constexpr int kAlignCheckGridId = 1130;

// What the two align-and-size pages have in common: the culvert grid, the change cycle, the
// low-flow channel edits, the lower-bed buttons, the row help and the resizing.
class AlignPageBase : public zrs::CPropertyPageZOLT {
 public:
  AlignPageBase();

  int OnGridNotify(int id, int code, int row, int col) override;
  // The first size message (as the page is made) is only recorded; the culvert grid changes
  // its height, the check grid its width and height.
  void ResizeControls(int dx, int dy) override;
  bool OnSetActive() override;

  CSpreadSheetZOLT& CulvertGrid();
  CSpreadSheetZOLT& CheckGrid();

  // The working copy's crossing and its first culvert; null when the store has none.
  ECrossing* Crossing();
  EQV7CulvertCalcs* Culvert();

  // With onlyIfComputed an uncomputed copy leaves the check grid as it is; otherwise the copy
  // is computed first (at once done when it is marked computed).
  void RefreshChecks(bool onlyIfComputed);
  void BuildCulvertGrid();
  // The exact number of rows the check grid gets, its heading row included.
  virtual int CountCheckRows() = 0;
  virtual void BuildEmbedmentAndBedChecks(int& row) = 0;
  virtual void BuildVelocityAndDepthChecks(int& row) = 0;

  // The grid events. End of edit answers 0 (kept) or -1 (refused: the old text comes back).
  int OnCulvertGridEndEdit(int row, int col);
  void OnCulvertGridButton(int row, int col);
  void OnCheckGridButton(int row, int col);
  int OnCheckGridEndEdit(int row, int col);
  void OnGridSelChanging(int id, int row, int col);
  void ResizeGrids(int dx, int dy);

  // Clears the computed flag, computes once, rebuilds both grids.
  void RunChangeCycle();

  int m_crossingIndex = -1;
  int m_culvertIndex = 0;  // the culvert grid edits the crossing's first culvert
  bool m_shapeChanged = false;
  XYSeries::EXYSeries m_recurrenceFlows;  // what the row commands take; never read here

 protected:
  virtual AOPBaseData& Data() = 0;
  virtual bool ComputeData() = 0;
  // The culvert grid's heading and its AOP n rows.
  virtual const char* CulvertHeading() const = 0;
  virtual bool HideFlowNRows() = 0;
  virtual void ConvergedFlags(bool flags[3]) = 0;
  // Whether the peak flow's bed n is a result: its search settled, or the engineer gave it.
  bool PeakFlowSettled();
  virtual bool OverrideCulvertWidths() = 0;
  // A button or check box of the check grid by its label; false when the label is none of
  // this page's own (the shared lower-bed and channel buttons are tried next).
  virtual bool PageButton(const std::string& label) {
    (void)label;
    return false;
  }
  virtual const char* ChannelToggleLabel() const = 0;
  // The store's crossing at m_crossingIndex, which the first entry takes from the current one.
  ECrossing* EnterPage();
  // After the copy is loaded: the title, the culvert grid and the checks already computed.
  void ShowStep();

  // The lower-bed rows of the peak-flow block, shared by both tables: rows 21-24 of the stream
  // page (13-16 of the low-flow page) with their D50 texts.
  int CountLowerBedRows();
  void AddLowerBedRows(CSpreadSheetZOLT& grid, int& row, const char* lowerStable,
                       const char* lowerNotStable);
  // The low-flow channel number rows.
  void AddChannelRows(CSpreadSheetZOLT& grid, int& row);

 private:
  AopPages::FirstSizeGate m_firstSize;
};

namespace AlignDlg {

class CDlgAlign : public AlignPageBase {
 public:
  CDlgAlign();
  bool OnInitDialog() override;

  int CountCheckRows() override;
  void BuildEmbedmentAndBedChecks(int& row) override;
  void BuildVelocityAndDepthChecks(int& row) override;
  // True when the crossing's low-flow data has its own channel on: the AOP channel is locked off.
  bool LowFlowChannelLocked();

  ReachData m_reachData;  // the working copy; the wizard reads and writes it directly

 protected:
  AOPBaseData& Data() override { return m_reachData; }
  bool ComputeData() override { return m_reachData.Compute(); }
  const char* CulvertHeading() const override;
  bool HideFlowNRows() override { return false; }
  void ConvergedFlags(bool flags[3]) override;
  bool OverrideCulvertWidths() override;
  bool PageButton(const std::string& label) override;
  const char* ChannelToggleLabel() const override;

 private:
  bool InvertsMatch();
};

}  // namespace AlignDlg

namespace LowFlowAlignDlg {

class CDlgLowFlowAlign : public AlignPageBase {
 public:
  CDlgLowFlowAlign();
  bool OnInitDialog() override;

  int CountCheckRows() override;
  void BuildEmbedmentAndBedChecks(int& row) override;
  void BuildVelocityAndDepthChecks(int& row) override;

  LowFlowData m_lowFlowData;  // the working copy; the wizard reads and writes it directly

 protected:
  AOPBaseData& Data() override { return m_lowFlowData; }
  bool ComputeData() override { return m_lowFlowData.Compute(); }
  const char* CulvertHeading() const override;
  bool HideFlowNRows() override;
  void ConvergedFlags(bool flags[3]) override;
  bool OverrideCulvertWidths() override { return false; }
  const char* ChannelToggleLabel() const override;
};

}  // namespace LowFlowAlignDlg
}  // namespace AOP
