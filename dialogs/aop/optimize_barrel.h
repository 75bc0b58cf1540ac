#pragma once
// The barrel-size search of the stream-simulation design as a window: one trial per timer tick
// on a working copy of the reach data, each trial logged, until a size meets the design
// criteria, no larger size exists or the trial limit is reached. The size steps change the
// crossing's first culvert in place, so the culvert keeps the last trial's size however the
// window ends; only OK hands the working copy back.

#include "aop_data/reach_data.h"
#include "dialogs/trial_log_dialog.h"

namespace AOP {
namespace OptimizeDlg {

// The search state, shared by every run in the process: set once a search has evaluated its
// start size, and the trials completed in the present search.
extern bool g_barrelTrialStarted;
extern int g_barrelTrialCount;
// Back to no search, for fixtures.
void ResetBarrelSearchState();

class CDlgOptimizeBarrel : public CDlgTrialLog {
 public:
  static constexpr int kMostTrials = 400;        // trials counted before the search gives up
  static constexpr int kMostVelocityTrials = 7;  // the same with the velocity option

  explicit CDlgOptimizeBarrel(const ReachData& data, CDialogZOLT* parent = nullptr);

  bool OnInitDialog() override;
  // Esc and the close box: the search state is cleared before the window ends.
  void OnCancel() override;

  // The start size (unless the velocity option keeps the present one), the embedment for it,
  // one computation, and the first trial's timer.
  void StartOptimization();
  // With stop: only clears the search state, false. Otherwise one trial, true.
  bool RunTrial(bool stop);

  ReachData m_reachData;  // the working copy

 protected:
  void OnTimer(int id) override;
  void OnClosing() override;
};

// Runs the search on a copy of the data; OK copies it back and answers true. False, opening
// nothing, when the data has no crossing or the crossing no culvert.
bool RunBarrelOptimizationDialog(ReachData* data);

}  // namespace OptimizeDlg
}  // namespace AOP
