#pragma once
// The alternative-design trials: the "Computing Alternate Designs" window walks every chosen
// shape, material, inlet, barrel count and (tabulated shapes) size category and table, and for
// each tries sizes from the smallest upward, one crossing analysis per timer tick, until a size
// meets the requirements, none larger fits the crossing (under the roadway, between the toes of
// embankment-toe data) or the table ends. Each success becomes a result row. It works on its own
// copy of the calculation; RunAlternativeTrials hands the rows back when the window ends with OK.
//
// The search is a state machine driven by the timer: setting up an alternative and skipping one
// that is too large happen in a loop between ticks, a trial (one analysis) in a tick.

#include <cstdint>
#include <functional>
#include <string>

#include "alternatives/alternatives_calc.h"
#include "dialogs/trial_log_dialog.h"

namespace Alternatives {

// The elapsed-time clock (nanoseconds of a steady clock); nullptr restores the steady clock.
using TrialClock = std::function<int64_t()>;
void SetTrialClock(TrialClock clock);
// The analysis each trial runs (AnalyzeCrossing without AOP by default); nullptr restores it.
using TrialAnalysis = std::function<bool(ECrossing&)>;
void SetTrialAnalysis(TrialAnalysis analysis);

class CDlgOptimizeAlternate : public CDlgTrialLog {
 public:
  // Copies the calculation; the caller's stays untouched.
  explicit CDlgOptimizeAlternate(const AlternativesCalc& calc, CDialogZOLT* parent = nullptr);

  const AlternativesCalc& Calc() const { return m_calc; }
  bool IsFinished() const { return m_finished; }
  int Computation() const { return m_computation; }

  bool OnInitDialog() override;

 protected:
  void OnTimer(int id) override;

 private:
  // The search's steps: see the file comment.
  void StartNextAlternative();
  // 0 none left, 1 an alternative is set up (its timer still to arm), 2 one was skipped.
  int FindNextAlternative();
  void AdvanceOneStep();
  void CarryBarrels();
  // True when the alternative is skipped (logged).
  bool SetUpAlternative();
  // True when too large at its minimum size (or no size can keep the outlet free).
  bool SetMinimumSize();
  // True when the search of this alternative must stop.
  bool StepSize();
  void ApplyTabulatedSize(int size);
  std::string DescribeAlternative();
  void RunTrial();
  void EndAlternative(bool found);
  void FinishSearch();
  void RecordResult();

  EQV7CulvertCalcs& Culvert();
  bool SizedByRise() const;
  bool Tabulated() const;
  // Rise plus the inlet invert plus the cover above the crest.
  bool TooLargeForRoadway() const;
  // Too large for the crossing: for the roadway, or for the embankment of embankment-toe data.
  // Both grow with the rise, so no larger size of the alternative fits either.
  bool TooLarge() const;
  bool OutletSubmerged() const;

  AlternativesCalc m_calc;
  int m_computation = 0;  // also the id of the timer armed next
  int m_timerPeriod = kTimerPeriodMs;
  bool m_finished = false;
  AlternativesResultsCalc m_currentResult;
  int64_t m_startTime = 0;  // ns
  std::string m_shapeName;
  std::string m_materialName;
  std::string m_inletName;
  int m_shapeIndex = 0;
  int m_materialIndex = 0;
  int m_inletIndex = 0;
  int m_numBarrels = 0;
  int m_categoryIndex = 0;
  int m_sizeTableIndex = 0;
  int m_flowIndex = 0;
  int m_culvertIndex = 0;
  bool m_found = false;
  int m_trialCount = 0;
};

// Shows the trials on a copy of the calculation. OK: the calculation's rows become the copy's
// (the rows it had, then those found) and the answer is true; any other end changes nothing.
bool RunAlternativeTrials(AlternativesCalc& calc);

}  // namespace Alternatives
