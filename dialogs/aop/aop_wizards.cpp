// The stream-simulation and low-flow wizards, their launchers and dialog entries.
#include "dialogs/aop/aop_wizards.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "reports/input_sheets/input_sheet.h"
#include "dialogs/shared_commands.h"
#include "engine/crossing/analyze_crossing.h"
#include "engine/crossing/crossing.h"
#include "foundation/settings/analysis_options.h"
#include "foundation/files/files_folders.h"
#include "platform/desktop/busy_hook.h"
#include "platform/desktop/message_service.h"
#include "project/project_file_commands.h"
#include "project/project_store.h"
#include "ui/dialog/dialog_entries.h"
#include "ui/dialog/modal.h"
#include "ui/grid/sheet_rows.h"

namespace AOP {

namespace {

// Both wizard constructors start with this caption; the low-flow wizard replaces it with
// kLowFlowCaption once its frame is set up.
constexpr char kStreamSimulationCaption[] =
    "Aquatic Organism Culvert Crossing Passage Using Stream Simulation";
constexpr char kLowFlowCaption[] = "Low Flow Hydraulics";
// The position in this list is the step number. kHostIds, the AddPage calls of both constructors
// and the switches over the step use the same order, so a step can only be moved in all of them
// together.
const char* const kStepTexts[WizardFrame::kStepCount] = {"Input Reach Data", "Gradations",
                                                         "Align and Size Culvert", "Results Table"};
// The hosts of steps 0 to 3, then the spare one.
constexpr int kHostIds[WizardFrame::kStepCount + 1] = {
    WizardFrame::kReachHostId, WizardFrame::kGradationHostId, WizardFrame::kAlignHostId,
    WizardFrame::kResultsHostId, WizardFrame::kSpareHostId};
// The answer codes tested in RedirectedStep. The value 2 stands for "unknown" for the
// channel-support question as well as for stream equilibrium.
constexpr int kStreamEquilibriumUnknown = 2;
constexpr int kAnswerNo = 1;

DialogTemplate WizardTemplate(const std::string& caption) {
  using W = WizardFrame;
  DialogTemplate t{W::kTemplateId, caption, 763, 375, true, {}};
  t.controls.push_back({ControlKind::kListBox, W::kStepListId, "", 7, 7, 130, 340});
  // The five hosts lie on the same rectangle, so just one may be visible at a time; ShowOnlyHost
  // sees to that.
  for (int id :
       {W::kReachHostId, W::kAlignHostId, W::kResultsHostId, W::kSpareHostId, W::kGradationHostId})
    t.controls.push_back({ControlKind::kTab, id, "", 142, 7, 614, 341});
  t.controls.push_back({ControlKind::kButton, W::kHelpId, "Help", 7, 354, 50, 14});
  t.controls.push_back({ControlKind::kButton, SharedCommands::kEditInputDataId,
                        "Edit Input Data...", 142, 353, 71, 15});
  t.controls.push_back({ControlKind::kButton, SharedCommands::kAnalyzeCrossingId,
                        "Analyze Crossing", 218, 354, 70, 14});
  t.controls.push_back({ControlKind::kButton, SharedCommands::kEnergyDissipationId,
                        "Energy Dissipation", 293, 354, 70, 14});
  t.controls.push_back({ControlKind::kButton, W::kSwitchId, "AOP", 368, 354, 70, 14});
  t.controls.push_back({ControlKind::kButton, W::kSaveId, "Save To File", 485, 354, 70, 14});
  t.controls.push_back({ControlKind::kButton, W::kBackId, "<    Back", 588, 354, 50, 14});
  t.controls.push_back({ControlKind::kButton, W::kNextId, "Next    >", 640, 354, 50, 14});
  t.controls.push_back({ControlKind::kButton, IDOK, "Close", 706, 354, 50, 14, kStyleDefault});
  t.controls.push_back({ControlKind::kSizeGrip, W::kSizeGripId, "", 750, 362, 12, 12});
  return t;
}

// A store crossing with at least one culvert, the only kind a wizard opens on.
bool OpensOn(int crossingIndex) {
  // The null test has to come first: the culvert list is read through the pointer.
  const ECrossing* crossing = StoreCrossing(crossingIndex);
  return crossing != nullptr && !crossing->m_culverts.empty();
}

}  // namespace

// ================================================================ the frame

WizardFrame::WizardFrame(const std::string& caption) : CDialogZOLT(WizardTemplate(caption)) {
  // The template's plain tab controls are replaced by tab dialogs of the same id and rectangle.
  // Ownership goes to the dialog with the move; m_hosts keeps plain pointers for access by step,
  // with the spare host at index kStepCount.
  m_stepList = List(kStepListId);
  for (int i = 0; i <= kStepCount; ++i) {
    const int id = kHostIds[i];
    auto tab = std::make_unique<zrs::CTabDialogZOLT>(id, "", GetControl(id)->Rect(), kStyleNone);
    m_hosts[i] = static_cast<zrs::CTabDialogZOLT*>(ReplaceControl(std::move(tab)));
  }
}

WizardFrame::~WizardFrame() = default;

namespace {

// The text a record would write to a project file, used by Publish to tell whether two states of
// the working copy differ. Empty when the memory stream cannot be opened.
std::string RecordCards(AOPBaseData& data) {
  char* buffer = nullptr;
  std::size_t size = 0;
  FILE* memory = open_memstream(&buffer, &size);
  if (memory == nullptr) return std::string();
  data.WriteToFile(memory);
  // Closing flushes the stream and settles buffer and size, so neither may be read earlier. The
  // buffer then belongs to this function and is freed after the copy into the string.
  std::fclose(memory);
  std::string text(buffer, size);
  std::free(buffer);
  return text;
}

}  // namespace

// Takes the state OnCancel returns to. It has to run before InitFrame and the first Publish, since
// both the modified flag and the crossing can change from then on.
void WizardFrame::KeepOriginal(int storeIndex) {
  m_unchangedAtOpen = !IsProjectModified();
  const ECrossing* crossing = StoreCrossing(storeIndex);
  m_originalIndex = crossing != nullptr ? storeIndex : -1;
  m_original = crossing != nullptr ? std::make_unique<ECrossing>(*crossing) : nullptr;
  if (!m_original) return;
  // The pages also write into the records they share with the crossing.
  EQV7Output& output = m_original->m_output;
  // The backup gets records of its own, so writes through the crossing's records do not reach it.
  // A record that is absent stays absent, and a cancel brings that absence back too.
  if (output.m_reachData) output.m_reachData = std::make_shared<ReachData>(*output.m_reachData);
  if (output.m_lowFlowData)
    output.m_lowFlowData = std::make_shared<LowFlowData>(*output.m_lowFlowData);
}

void WizardFrame::OnCancel() {
  // The pages write into the crossing as they load and at every step; a dismissal keeps none
  // of it. Assigned in place: the pages' records point at the store's crossing.
  if (m_original && m_originalIndex < GetCrossingCount())
    GetCrossing(m_originalIndex) = *m_original;
  // Comes after the crossing is restored, so that the project counts as unmodified only once its
  // content is back. A project that already had changes at opening keeps its flag.
  if (m_unchangedAtOpen) MarkProjectUnmodified();
  CDialogZOLT::OnCancel();
}

zrs::CTabDialogZOLT& WizardFrame::Host(int step) const { return *m_hosts[step]; }

// Compares addresses, not contents: a copy of a store crossing gives -1, and so does null.
int WizardFrame::StoreIndexOf(const ECrossing* crossing) {
  for (int i = 0; i < GetCrossingCount(); ++i)
    if (&GetCrossing(i) == crossing) return i;
  return -1;
}

void WizardFrame::InitFrame(const std::string& switchText) {
  CDialogZOLT::OnInitDialog();
  // The pages come into being here, so the caller must have set their crossing index before
  // InitFrame.
  for (zrs::CTabDialogZOLT* host : m_hosts) host->Setup();
  SetItemText(kSwitchId, switchText);
  m_stepList->ResetContent();
  for (const char* text : kStepTexts) m_stepList->AddString(text);
  m_stepList->SetCurSel(m_currentStep);
  // A process-wide setting of the sheets, brought in line with the current unit system before the
  // first step is shown.
  g_sheetUnitsSI = IsSIUnits() != 0;
}

// Next and Back are both enabled here; ShowStep disables the one that leads nowhere afterwards, so
// that order must stay.
void WizardFrame::ShowOnlyHost(int step) {
  for (int id : kHostIds) ShowItem(id, false);
  EnableItem(kNextId, true);
  EnableItem(kBackId, true);
  ShowItem(kHostIds[step], true);
}

// The frame itself skips no step; the low-flow wizard overrides this to pass over the gradations.
int WizardFrame::NavigationTarget(int step, bool) const { return step; }

// By default a selected step is shown as it is; the stream-simulation wizard overrides this with
// its prerequisites.
int WizardFrame::RedirectedStep(int step) const { return step; }

bool WizardFrame::StoreStepData() {
  TakePageCopy(m_currentStep);
  bool errors = false;
  // Only the first step is validated, and not during opening, when the user has typed nothing yet.
  if (m_currentStep == 0 && !m_initialising) {
    std::vector<std::string> sections, messages;
    WorkingCopy().ValidateInput(sections, messages);
    errors = !messages.empty();
  }
  // Published even when there are errors: the result only tells ShowStep to stay on the step and
  // does not hold the data back.
  Publish();
  return errors;
}

void WizardFrame::StoreVisiblePage() {
  TakePageCopy(m_currentStep);
  Publish();
}

void WizardFrame::Publish() {
  PublishWorkingCopy();
  if (!m_unchangedAtOpen) return;
  // What the wizard computes as it opens is no change of the user's; later cards that differ
  // from those are an edit.
  const std::string cards = RecordCards(WorkingCopy());
  // Each publish during opening replaces the reference cards, so the last one before
  // m_initialising is cleared counts. Typing a value and then restoring it gives equal cards
  // again, and the project returns to unmodified; with differing cards the flag is left alone.
  if (m_initialising) m_computedCards = cards;
  if (cards == m_computedCards) MarkProjectUnmodified();
}

// The one path for a step change. The page being left is stored first, since the redirect and the
// refresh both work from the published copy. Example: step 2 is selected on step 0 with no
// gradations defined; page 0 is stored, RedirectedStep(2) gives 1, the list moves to 1, and host 1
// is shown and refreshed.
void WizardFrame::ShowStep() {
  const bool errors = StoreStepData();
  int sel = SelectedStep();
  // Without a valid selection the current step is simply shown again.
  if (sel < 0 || sel >= kStepCount) sel = m_currentStep;
  if (errors) {
    // The list has already moved to the new step, so it is set back to the page that stays
    // visible.
    if (sel != m_currentStep) m_stepList->SetCurSel(m_currentStep);
    WorkingCopy().ShowInputErrors();
    NotifyChanged();
    return;
  }
  const int shown = RedirectedStep(sel);
  if (shown != sel) m_stepList->SetCurSel(shown);
  ShowOnlyHost(shown);
  RefreshStep(shown);
  if (shown == 0) EnableItem(kBackId, false);
  if (shown == kStepCount - 1) EnableItem(kNextId, false);
  // Set last: until here it names the page whose copy StoreStepData takes, and from here the one
  // to take next time.
  m_currentStep = shown;
  NotifyChanged();
}

// ShowStep reads its target from the list, so the selection is moved first. On the last step, 3 +
// 1 reaches kStepCount and nothing happens.
void WizardFrame::OnNext() {
  const int sel = SelectedStep();
  if (sel + 1 >= kStepCount) return;
  m_stepList->SetCurSel(NavigationTarget(sel + 1, true));
  ShowStep();
}

void WizardFrame::OnBack() {
  const int sel = SelectedStep();
  if (sel <= 0) return;
  m_stepList->SetCurSel(NavigationTarget(sel - 1, false));
  ShowStep();
}

void WizardFrame::OnHelp() {
  const int sel = SelectedStep();
  // HelpTitle indexes an array of kStepCount titles without a check, so the range is tested here.
  const std::string title = sel >= 0 && sel < kStepCount ? HelpTitle(sel) : "";
  if (!title.empty()) ShowInputRowHelp(title);
}

void WizardFrame::OnSaveToFile() {
  ScopedBusyCursor busy;
  StoreVisiblePage();
  std::string name = GetProjectFileName();
  // The fallback name only serves the test below; neither save call receives it.
  if (name.empty()) name = GetCurrentFileName();
  // An unnamed project (new, or merged from several files) is saved over no file unasked.
  if (g_projectNamed && !name.empty() && FileExists(name))
    SaveProject();
  else
    SaveProjectAs();
}

// Returns 1 for what the wizard handles itself. IDOK has no case here and goes to the base class
// with everything else.
int WizardFrame::OnCommand(int id, int code) {
  switch (id) {
    case kStepListId:
      // Other notifications of the list are swallowed without effect.
      if (code == LBN_SELCHANGE) OnStepSelChange();
      return 1;
    case kNextId: OnNext(); return 1;
    case kBackId: OnBack(); return 1;
    case kSaveId: OnSaveToFile(); return 1;
    case kHelpId: OnHelp(); return 1;
    case SharedCommands::kAnalyzeCrossingId: AcceptAndAnalyzeCrossing(*this); return 1;
    case SharedCommands::kEditInputDataId: AcceptAndEditInputData(*this); return 1;
    case SharedCommands::kEnergyDissipationId: AcceptAndOpenEnergyDissipation(*this); return 1;
    case kSwitchId: OnSwitch(); return 1;
    default: return CDialogZOLT::OnCommand(id, code);
  }
}

// The list grows in height and the hosts in both directions; the left buttons only move down,
// while Back, Next, Close and the grip follow the lower right corner. With dx 20 and dy 10, Help
// moves by (0, 10) and Close by (20, 10).
void WizardFrame::ResizeControls(int dx, int dy) {
  MoveControl(kStepListId, 0, 0, 0, dy);
  for (int id : kHostIds) MoveControl(id, 0, 0, dx, dy);
  for (int id : {kHelpId, SharedCommands::kEditInputDataId, SharedCommands::kAnalyzeCrossingId,
                 SharedCommands::kEnergyDissipationId, kSwitchId, kSaveId})
    MoveControl(id, 0, dy, 0, 0);
  for (int id : {kNextId, kBackId, static_cast<int>(IDOK), kSizeGripId})
    MoveControl(id, dx, dy, 0, 0);
  NotifyChanged();
}

// ================================================================ stream simulation

namespace AOPDlg {

// The pages are members of the wizard and are handed to the hosts by address. The hosts already
// exist, as the frame's constructor made them.
CDlgAOP::CDlgAOP() : WizardFrame(kStreamSimulationCaption) {
  Host(0).AddPage(&m_reachPage);
  Host(1).AddPage(&m_gradationPage);
  Host(2).AddPage(&m_alignPage);
  Host(3).AddPage(&m_resultsPage);
}

const char* CDlgAOP::HelpTitle(int step) const {
  const char* const titles[kStepCount] = {kReachDataLabel, kGradationLabel, kAlignAndSizeLabel,
                                          kResultsLabel};
  return titles[step];
}

// Loads the working copy from the store, or keeps the one given by RunAOPDialogOnReachData, then
// keeps the original, makes the pages, computes and shows the first step.
bool CDlgAOP::OnInitDialog() {
  m_initialising = true;
  if (!m_onGivenReachData) {
    if (m_crossingIndex == -1) m_crossingIndex = GetCurrentCrossingIndex();
    if (const ECrossing* crossing = StoreCrossing(m_crossingIndex)) {
      // The default record goes into a copy only; the crossing gets its record at the first step.
      ECrossing copy = *crossing;
      if (!copy.m_output.m_reachData) copy.m_output.m_reachData = std::make_shared<ReachData>();
      m_reachData = *copy.m_output.m_reachData;
      // PublishWorkingCopy writes through this pointer, so it must refer to the store's crossing
      // and not to the local copy, which ends with this block.
      m_reachData.m_crossing = FindCrossingByGuid(copy.GetCrossGuid());
      m_reachPage.m_reachData = m_reachData;
    }
  } else {
    m_crossingIndex = StoreIndexOf(m_reachData.m_crossing);
  }
  KeepOriginal(m_crossingIndex);
  // Every page loads from the wizard's crossing, also when it is not the current one.
  m_reachPage.m_crossingIndex = m_crossingIndex;
  m_gradationPage.m_crossingIndex = m_crossingIndex;
  m_alignPage.m_crossingIndex = m_crossingIndex;
  m_resultsPage.m_crossingIndex = m_crossingIndex;

  InitFrame("Low Flow");
  // Compute does nothing on data marked computed, so the mark is cleared first. The reach page's
  // copy is the one computed because ShowStep takes step 0 from there.
  m_reachPage.m_reachData.m_computed = false;
  m_reachPage.m_reachData.Compute();
  ShowStep();
  // From here on the first step is validated and the reference cards stay fixed.
  m_initialising = false;
  m_gradationPage.m_resizingEnabled = true;
  return true;
}

void CDlgAOP::TakePageCopy(int step) {
  switch (step) {
    case 0: m_reachData = m_reachPage.m_reachData; break;
    case 1: m_reachData = m_gradationPage.m_reachData; break;
    case 2: m_reachData = m_alignPage.m_reachData; break;
    case 3: m_reachData = m_resultsPage.m_reachData; break;
    default: break;
  }
}

void CDlgAOP::PublishWorkingCopy() {
  // A new record each time: whoever still holds the old one keeps it unchanged.
  if (IsStoreCrossing(m_reachData.m_crossing))
    m_reachData.m_crossing->m_output.m_reachData = std::make_shared<ReachData>(m_reachData);
  // The pages receive the copy even when the crossing is not in the store.
  m_reachPage.m_reachData = m_reachData;
  m_gradationPage.m_reachData = m_reachData;
  m_alignPage.m_reachData = m_reachData;
  m_resultsPage.m_reachData = m_reachData;
}

// Steps 0 and 1 are open at all times. For the others each unmet condition gives its own message,
// so missing gradations and an unknown equilibrium show two before step 1 is returned.
int CDlgAOP::RedirectedStep(int step) const {
  if (step != 2 && step != 3) return step;
  bool met = true;
  if (!m_reachData.m_gradationsDefined) {
    ShowMessage(0, "You must define the gradations for the reach cross-sections!");
    met = false;
  }
  // Channel support matters only when equilibrium was answered with no. Equilibrium 1 with support
  // 2 asks for the missing answer, 1 with 1 stops the design, and 1 with any other support value
  // passes.
  if (m_reachData.m_streamEquilibrium == kStreamEquilibriumUnknown) {
    ShowMessage(0, "You need to determine if the streambed is in dynamic equilibrium");
    met = false;
  } else if (m_reachData.m_streamEquilibrium == kAnswerNo) {
    if (m_reachData.m_channelSupportDesign == kStreamEquilibriumUnknown) {
      ShowMessage(0, "You need to determine if the Channel will Support Culvert Design");
      met = false;
    } else if (m_reachData.m_channelSupportDesign == kAnswerNo) {
      ShowMessage(0, "AOP design Cannot continue until the reach has been stabilized");
      met = false;
    }
  }
  return met ? step : 1;
}

void CDlgAOP::RefreshStep(int step) {
  switch (step) {
    case 0: m_reachPage.OnInitDialog(); break;
    case 1:
      // The flag tells the page whether this is its first display, so it is cleared right after
      // the call.
      m_gradationPage.RefreshPage(m_firstGradationDisplay);
      m_firstGradationDisplay = false;
      break;
    case 2: m_alignPage.OnInitDialog(); break;
    default: m_resultsPage.OnInitDialog(); break;
  }
}

void CDlgAOP::OnOK() {
  StoreStepData();  // Close is never blocked by input errors
  // Runs after the store, so the analysis works on a crossing that already holds the final record.
  if (IsStoreCrossing(m_reachData.m_crossing)) AnalyzeCrossing(*m_reachData.m_crossing, false);
  CDialogZOLT::OnOK();
}

void CDlgAOP::OnSwitch() { AcceptAndOpenLowFlow(*this); }

}  // namespace AOPDlg

// ================================================================ low flow

namespace LowFlowDlg {

CDlgLowFlow::CDlgLowFlow() : WizardFrame(kStreamSimulationCaption) {
  Host(0).AddPage(&m_dataPage);
  Host(1).AddPage(&m_gradationPage);
  Host(2).AddPage(&m_alignPage);
  Host(3).AddPage(&m_resultsPage);
}

const char* CDlgLowFlow::HelpTitle(int step) const {
  const char* const titles[kStepCount] = {kLowFlowDataLabel, kLowFlowGradationLabel,
                                          kLowFlowAlignAndSizeLabel, kLowFlowResultsLabel};
  return titles[step];
}

bool CDlgLowFlow::OnInitDialog() {
  m_initialising = true;
  if (m_crossingIndex == -1) m_crossingIndex = GetCurrentCrossingIndex();
  KeepOriginal(m_crossingIndex);
  // Set before InitFrame, because the pages load from this crossing as they are made.
  m_dataPage.m_crossingIndex = m_crossingIndex;
  m_gradationPage.m_crossingIndex = m_crossingIndex;
  m_alignPage.m_crossingIndex = m_crossingIndex;
  m_resultsPage.m_crossingIndex = m_crossingIndex;
  InitFrame("AOP");  // the data page loads the crossing's low-flow data as it is made
  SetTitle(kLowFlowCaption);
  m_dataPage.m_lowFlowData.m_computed = false;
  m_dataPage.m_lowFlowData.Compute();
  ShowStep();
  // Once more, now that the crossing holds the computed data.
  m_dataPage.m_lowFlowData = m_lowFlowData;
  m_dataPage.m_lowFlowData.m_computed = false;
  m_dataPage.m_lowFlowData.Compute();
  // Publishes the second result; as m_initialising is still set, its cards become the reference
  // for later edits.
  ShowStep();
  m_initialising = false;
  m_gradationPage.m_resizingEnabled = true;
  return true;
}

// Only the first culvert decides. Store membership is tested before the crossing is read, and
// without a store crossing or a culvert the step is not skipped.
bool CDlgLowFlow::SkipsGradations() const {
  const ECrossing* crossing = m_lowFlowData.m_crossing;
  return IsStoreCrossing(crossing) && !crossing->m_culverts.empty() &&
         !crossing->m_culverts[0].IsEmbedded();
}

// For a culvert that is not embedded, Next goes from 0 to 2 and Back from 2 to 0. Only the two
// buttons ask this, so a click on "Gradations" in the list still opens it.
int CDlgLowFlow::NavigationTarget(int step, bool forward) const {
  if (step == 1 && SkipsGradations()) return forward ? 2 : 0;
  return step;
}

void CDlgLowFlow::TakePageCopy(int step) {
  switch (step) {
    case 0: m_lowFlowData = m_dataPage.m_lowFlowData; break;
    case 1: m_lowFlowData = m_gradationPage.m_lowFlowData; break;
    case 2: m_lowFlowData = m_alignPage.m_lowFlowData; break;
    case 3: m_lowFlowData = m_resultsPage.m_lowFlowData; break;
    default: break;
  }
}

void CDlgLowFlow::PublishWorkingCopy() {
  if (IsStoreCrossing(m_lowFlowData.m_crossing))
    m_lowFlowData.m_crossing->m_output.m_lowFlowData = std::make_shared<LowFlowData>(m_lowFlowData);
  m_dataPage.m_lowFlowData = m_lowFlowData;
  m_gradationPage.m_lowFlowData = m_lowFlowData;
  m_alignPage.m_lowFlowData = m_lowFlowData;
  m_resultsPage.m_lowFlowData = m_lowFlowData;
}

void CDlgLowFlow::RefreshStep(int step) {
  switch (step) {
    case 0: m_dataPage.OnInitDialog(); break;
    case 1:
      m_gradationPage.RefreshPage(m_firstGradationDisplay);
      m_firstGradationDisplay = false;
      break;
    case 2: m_alignPage.OnInitDialog(); break;
    default:
      // Unlike in the other wizard, the results page also distinguishes its first display.
      m_resultsPage.RefreshPage(m_firstResultsDisplay);
      m_firstResultsDisplay = false;
      break;
  }
}

void CDlgLowFlow::OnOK() {
  StoreStepData();
  if (IsStoreCrossing(m_lowFlowData.m_crossing)) {
    m_lowFlowData.m_crossing->m_output.m_lowFlowData = std::make_shared<LowFlowData>(m_lowFlowData);
    AnalyzeCrossing(*m_lowFlowData.m_crossing, false);
  }
  CDialogZOLT::OnOK();
}

void CDlgLowFlow::OnSwitch() { AcceptAndOpenAOP(*this); }

}  // namespace LowFlowDlg

// ================================================================ launchers

bool ShowAOPDialog() { return RunAOPDialog(GetCurrentCrossingIndex()); }

bool RunAOPDialog(int crossingIndex) {
  if (!OpensOn(crossingIndex)) return false;
  AOPDlg::CDlgAOP dialog;
  // Set before the dialog runs: OnInitDialog takes the current crossing only when the index is
  // still -1.
  dialog.m_crossingIndex = crossingIndex;
  dialog.m_reachPage.m_crossingIndex = crossingIndex;
  return RunModal(dialog) == IDOK;
}

bool RunAOPDialogOnReachData(ReachData* reachData) {
  // The order matters: the data and then the crossing's place in the store are checked before the
  // culverts are read through them.
  if (reachData == nullptr || !IsStoreCrossing(reachData->m_crossing) ||
      reachData->m_crossing->m_culverts.empty())
    return false;
  AOPDlg::CDlgAOP dialog;
  dialog.m_reachData = *reachData;
  dialog.m_reachPage.m_reachData = *reachData;
  // Makes OnInitDialog keep the data given here and derive the crossing index from its pointer
  // instead of loading the store's record.
  dialog.m_onGivenReachData = true;
  dialog.m_reachPage.m_givenData = true;
  // Anything but OK leaves the caller's data unwritten. After OK the reach page holds the final
  // copy whichever step was visible, since the last publish gave it to every page.
  if (RunModal(dialog) != IDOK) return false;
  *reachData = dialog.m_reachPage.m_reachData;
  return true;
}

bool ShowLowFlowDialog() { return RunLowFlowDialog(GetCurrentCrossingIndex()); }

bool RunLowFlowDialog(int crossingIndex) {
  if (!OpensOn(crossingIndex)) return false;
  LowFlowDlg::CDlgLowFlow dialog;
  dialog.m_crossingIndex = crossingIndex;
  dialog.m_dataPage.m_crossingIndex = crossingIndex;
  return RunModal(dialog) == IDOK;
}

// The entries look up the current crossing when they are called, not at registration, and drop the
// launchers' result.
void RegisterAopDialogEntries() {
  DialogEntries& entries = GetDialogEntries();
  entries.aop = [] { ShowAOPDialog(); };
  entries.lowFlow = [] { ShowLowFlowDialog(); };
}

}  // namespace AOP
