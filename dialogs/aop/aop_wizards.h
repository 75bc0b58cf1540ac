#pragma once
// The two four-step AOP wizards on dialog template 245: "Aquatic Organism Culvert Crossing
// Passage Using Stream Simulation" (reach data) and "Low Flow Hydraulics" (low-flow data). A
// step list on the left, one tab control per step page, Back and Next. The wizard keeps one
// working copy; every page holds its own copy, and at every step change the wizard takes the
// left page's copy, gives the crossing a new record made from it and hands it to all pages.
// Close stores and analyses the crossing; the shared buttons close it the same way and open
// the next dialog through the dialog entries. Escape and the close box cancel: the crossing
// gets back what it held when the wizard opened.

#include <memory>
#include <string>
#include <vector>

#include "aop_data/low_flow_data.h"
#include "aop_data/reach_data.h"
#include "dialogs/aop/align_pages.h"
#include "dialogs/aop/aop_dialog_editors.h"
#include "dialogs/aop/gradation_pages.h"
#include "dialogs/aop/reach_data_pages.h"
#include "dialogs/aop/results_pages.h"
#include "ui/dialog/tab_dialog.h"

namespace AOP {

// What both wizards share: the template, the step list, the five page hosts, the buttons and
// their routing, the layout on resizing, Help and Save To File.
class WizardFrame : public CDialogZOLT, public zrs::TabDialogOwner {
 public:
  static constexpr int kTemplateId = 245;
  static constexpr int kStepListId = 3013;
  static constexpr int kReachHostId = 3014;
  static constexpr int kAlignHostId = 3015;
  static constexpr int kResultsHostId = 3016;
  static constexpr int kSpareHostId = 3017;  // bound and hidden, never given a page
  static constexpr int kGradationHostId = 3019;
  static constexpr int kHelpId = 1132;
  static constexpr int kSaveId = 268;
  static constexpr int kBackId = 267;
  static constexpr int kNextId = 266;
  static constexpr int kSwitchId = 8;
  static constexpr int kSizeGripId = 17300;
  static constexpr int kStepCount = 4;

  explicit WizardFrame(const std::string& caption);
  ~WizardFrame() override;

  void OnCancel() override;
  void ResizeControls(int dx, int dy) override;
  int OnCommand(int id, int code) override;

  void OnNext();
  void OnBack();
  void OnStepSelChange() { ShowStep(); }
  void OnHelp();
  // Takes the visible page's copy into the crossing (no validation, no step change), then
  // saves under the project's file name: Save for an existing file, else Save As.
  void OnSaveToFile();

  // Takes the left page's copy (validated on the first step, not while initialising), gives
  // the crossing a new record made from it and hands it to every page. True when the reach or
  // low-flow input has errors.
  bool StoreStepData();
  // After a change of the list selection: the input errors keep the step; otherwise the
  // selected step (or the step a missing prerequisite redirects to) is shown and brought up
  // to date.
  void ShowStep();

  zrs::CTabDialogZOLT& Host(int step) const;  // the host of step 0 to 3
  zrs::CTabDialogZOLT& SpareHost() const { return *m_hosts[kStepCount]; }
  CListControl& StepList() const { return *m_stepList; }
  int CurrentStep() const { return m_currentStep; }
  // The step list's selection, -1 when none.
  int SelectedStep() const { return m_stepList->GetCurSel(); }

  int m_crossingIndex = -1;
  int m_currentStep = 0;
  bool m_initialising = true;
  bool m_firstGradationDisplay = true;

 protected:
  // The store crossing Cancel restores, taken before any page loads from it; nothing when the
  // index is none of the store's.
  void KeepOriginal(int storeIndex);
  // The hosts set up (binding them creates their pages); the list filled and selected.
  void InitFrame(const std::string& switchText);
  // Hides the five hosts, enables Next and Back; then shows the host of the step.
  void ShowOnlyHost(int step);
  // The index in the store of the crossing, -1 when it is none of the store's.
  static int StoreIndexOf(const ECrossing* crossing);
  virtual const char* HelpTitle(int step) const = 0;
  // Next and Back go to this step instead of the one they reach.
  virtual int NavigationTarget(int step, bool forward) const;
  virtual void OnSwitch() = 0;
  // The visible page's copy into the working copy and the crossing, without validation.
  void StoreVisiblePage();
  // The step shown instead of the selected one (a missing prerequisite's messages shown).
  virtual int RedirectedStep(int step) const;
  // Brings the page of the step up to date as it is shown.
  virtual void RefreshStep(int step) = 0;
  virtual AOPBaseData& WorkingCopy() = 0;
  virtual void TakePageCopy(int step) = 0;
  virtual void PublishWorkingCopy() = 0;
  // Publishes; a project unchanged at opening stays so until the working copy differs from the
  // one the wizard opened with.
  void Publish();

 private:
  CListControl* m_stepList = nullptr;
  zrs::CTabDialogZOLT* m_hosts[kStepCount + 1] = {};
  AopDialogEditors m_editors;  // the real validation window and editors while the wizard lives
  int m_originalIndex = -1;
  std::unique_ptr<ECrossing> m_original;
  bool m_unchangedAtOpen = false;
  std::string m_computedCards;  // the working copy's cards once the wizard has opened
};

namespace AOPDlg {

class CDlgAOP : public WizardFrame {
 public:
  CDlgAOP();

  bool OnInitDialog() override;
  void OnOK() override;

  ReachData m_reachData;  // the working copy
  bool m_onGivenReachData = false;

  ReachDataDlg::CDlgReachData m_reachPage;
  GradationDlg::CDlgGradation m_gradationPage;
  AlignDlg::CDlgAlign m_alignPage;
  ResultsTableDlg::CDlgResultsTable m_resultsPage;

 protected:
  const char* HelpTitle(int step) const override;
  void OnSwitch() override;
  // The last two steps need the gradations and a stable reach: the missing ones' messages,
  // then "Gradations".
  int RedirectedStep(int step) const override;
  void RefreshStep(int step) override;
  AOPBaseData& WorkingCopy() override { return m_reachData; }
  void TakePageCopy(int step) override;
  void PublishWorkingCopy() override;
};

}  // namespace AOPDlg

namespace LowFlowDlg {

class CDlgLowFlow : public WizardFrame {
 public:
  CDlgLowFlow();

  bool OnInitDialog() override;
  void OnOK() override;

  // Next and Back skip "Gradations" when the crossing's first culvert is not embedded.
  bool SkipsGradations() const;

  LowFlowData m_lowFlowData;  // the working copy
  bool m_firstResultsDisplay = true;

  LowFlowDataDlg::CDlgLowFlowData m_dataPage;
  LowFlowGradationDlg::CDlgLowFlowGradation m_gradationPage;
  LowFlowAlignDlg::CDlgLowFlowAlign m_alignPage;
  LowFlowResultsTableDlg::CDlgLowFlowResultsTable m_resultsPage;

 protected:
  const char* HelpTitle(int step) const override;
  int NavigationTarget(int step, bool forward) const override;
  void OnSwitch() override;
  void RefreshStep(int step) override;
  AOPBaseData& WorkingCopy() override { return m_lowFlowData; }
  void TakePageCopy(int step) override;
  void PublishWorkingCopy() override;
};

}  // namespace LowFlowDlg

// The launchers answer true when the wizard ended with OK. Without a store crossing that has a
// culvert they open nothing and answer false.
bool ShowAOPDialog();
bool RunAOPDialog(int crossingIndex);
// On reach data the caller owns: the wizard updates and analyses the crossing the data refers
// to; OK copies the wizard's copy back into the data. False without such a crossing.
bool RunAOPDialogOnReachData(ReachData* reachData);
bool ShowLowFlowDialog();
bool RunLowFlowDialog(int crossingIndex);

// The "aop" and "lowFlow" dialog entries.
void RegisterAopDialogEntries();

}  // namespace AOP
