// The barrel-size search window: its trial, its log lines and its ends.
#include "dialogs/aop/optimize_barrel.h"

#include <string>

#include "engine/crossing/crossing.h"
#include "foundation/settings/shown_length.h"
#include "foundation/settings/analysis_options.h"
#include "foundation/text/text_helpers.h"
#include "foundation/numbers/units.h"
#include "ui/dialog/modal.h"

namespace AOP {
namespace OptimizeDlg {

namespace {
// A circular barrel is described by its rise alone, so its span is left out of the log.
constexpr int kCircularShape = 1;
}  // namespace

// The search state lives outside the window and outlasts it. Each way of ending a search must
// reset it, or the next window would start by stepping the size and continue the old numbering.
bool g_barrelTrialStarted = false;
int g_barrelTrialCount = 0;

void ResetBarrelSearchState() {
  g_barrelTrialStarted = false;
  g_barrelTrialCount = 0;
}

// The window works on its own copy, so the trials do not touch the caller's record.
CDlgOptimizeBarrel::CDlgOptimizeBarrel(const ReachData& data, CDialogZOLT* parent)
    : CDlgTrialLog(parent), m_reachData(data) {}

bool CDlgOptimizeBarrel::OnInitDialog() {
  CDlgTrialLog::OnInitDialog();
  SetTitle("Optimizing Culvert Barrel Size");
  SetButtonText("Cancel");
  AppendLogLine("Running the optimizing routine");
  StartOptimization();
  return true;
}

void CDlgOptimizeBarrel::StartOptimization() {
  // Unless the search is for velocity, the size is first reset; a velocity search starts from the
  // size the data already has.
  if (!m_reachData.m_optimizeVelocity) {
    bool larger = false;
    bool reset = true;
    m_reachData.StepBarrelSize(larger, reset);
  }
  // Embedment follows from the barrel size, so it is settled after the step and before the
  // computation that uses it.
  m_reachData.ComputeEmbedment();
  m_reachData.SetEmbedmentForBarrel();
  m_reachData.m_computed = false;
  m_reachData.Compute();
  // Trials run one per timer tick rather than in a loop, so the window can show its log and take a
  // cancel between them.
  ArmTimer(1);
  NotifyChanged();
}

void CDlgOptimizeBarrel::OnTimer(int) { RunTrial(false); }

// With stop set, it just clears the search state and returns false; otherwise it runs one trial
// and returns true.
bool CDlgOptimizeBarrel::RunTrial(bool stop) {
  if (stop) {
    ResetBarrelSearchState();
    return false;
  }
  ReachData& d = m_reachData;
  AppendLogLine("Running Trial " + std::to_string(g_barrelTrialCount + 1));
  d.m_computed = false;
  bool sizeExhausted = false;
  // The first trial of a search evaluates the start size without stepping.
  if (g_barrelTrialStarted && !d.m_holdBarrelSize) {
    bool larger = true;
    bool reset = false;
    // A false result means there is no further size to try, which ends the search below unless a
    // passing result fails its confirmation.
    sizeExhausted = !d.StepBarrelSize(larger, reset);
    d.ComputeEmbedment();
    d.SetEmbedmentForBarrel();
  }
  g_barrelTrialStarted = true;
  AppendLogLine("\tCulvert Rise: " + ShownLength(d.GetCulvertRise()));
  const bool circular = d.m_crossing != nullptr && !d.m_crossing->m_culverts.empty() &&
                        d.m_crossing->m_culverts[0].m_shapeCode == kCircularShape;
  if (!circular) AppendLogLine("\tCulvert Span: " + ShownLength(d.GetCulvertSpan()));
  d.Compute();

  bool done = sizeExhausted;
  if (d.MeetsDesignCriteria()) {
    // A passing size is confirmed by a second computation before the search ends.
    done = true;
    d.m_computed = false;
    d.Compute();
    if (!d.MeetsDesignCriteria()) done = false;
  }
  bool found = !sizeExhausted;
  // The count does not yet include this trial: with a limit of 10, counts 0 to 10 pass and the
  // twelfth trial is the first to stop here. The limit also overrides a pass in the same trial.
  if (g_barrelTrialCount > kMostTrials ||
      (g_barrelTrialCount > kMostVelocityTrials && d.m_optimizeVelocity)) {
    done = true;
    found = false;
  }
  const bool channelDeepEnough =
      d.CheckLowFlowChannelDepth();  // runs every trial: it may deepen the channel
  // A channel that is not deep enough turns the outcome into a failure but does not prolong the
  // search.
  found = found && channelDeepEnough;

  AppendLogLine(d.GetBedStableQh() || d.GetMobilityAcceptableQh()
                    ? "\tBed mobility is acceptable or stable under high flow"
                    : "\tBed mobility is NOT acceptable or stable under high flow");
  AppendLogLine(d.GetBedStableQp() || d.GetLowerBedStableQp()
                    ? "\tBed mobility is acceptable or stable under peak flow"
                    : "\tBed mobility is NOT acceptable or stable under peak flow");
  AppendLogLine(d.GetVelocityAcceptable() ? "\tCulvert velocity is Acceptable"
                                          : "\tCulvert velocity is NOT Acceptable");
  AppendLogLine(d.GetDepthAcceptable() ? "\tCulvert depth is Acceptable"
                                       : "\tCulvert depth is NOT Acceptable");
  if (d.GetLowFlowChannel()) {
    AppendLogLine("\tLow Flow Channel with depth of: " + ShownLength(d.GetLowFlowChannelDepth()));
  } else {
    AppendLogLine("\tNO low flow Channel");
  }
  if (!d.CheckManningsN())
    AppendLogLine(
        "\tManning's n computations are either unreasonable or computation requirements were not met.");
  if (!d.CheckEmbedment())
    AppendLogLine("\tEmbedment is either insufficient or computation requirements were not met.");

  // Raised after the limit test and before the timer is armed, so the timer gets the number of the
  // next trial: after trial 1 it is armed with 2.
  ++g_barrelTrialCount;
  if (done) {
    // Resetting here lets a later window begin at trial 1 with an unstepped size. Closing this one
    // resets again, which changes nothing.
    ResetBarrelSearchState();
    SetButtonText("Close");
    AppendLogLine(found ? "QV7 found a culvert size that fulfills requirements"
                        : "QV7 failed to find a culvert size that fulfills requirements");
  } else {
    ArmTimer(g_barrelTrialCount + 1);
  }
  NotifyChanged();
  return true;
}

void CDlgOptimizeBarrel::OnClosing() { RunTrial(true); }

void CDlgOptimizeBarrel::OnCancel() {
  // The search state is cleared before the base class ends the window.
  RunTrial(true);
  CDlgTrialLog::OnCancel();
}

bool RunBarrelOptimizationDialog(ReachData* data) {
  // The record needs a crossing with at least one culvert before a search is started.
  if (data == nullptr || data->m_crossing == nullptr || data->m_crossing->m_culverts.empty())
    return false;
  CDlgOptimizeBarrel dialog(*data);
  // Any result other than IDOK leaves the caller's record as it was; the copy is written back
  // after this test.
  if (RunModal(dialog) != IDOK) return false;
  *data = dialog.m_reachData;
  return true;
}

}  // namespace OptimizeDlg
}  // namespace AOP
