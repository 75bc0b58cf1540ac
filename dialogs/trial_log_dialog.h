#pragma once
// The window of the timer-paced size searches (template 4580): a read-only log that always shows
// its newest line, one button that reads "Cancel" while trials run and "Close" after them, and a
// size grip. Trials run one per tick of a window timer, so the log repaints and the button stays
// usable between them; a trial itself runs with no timer armed.
//
// A search derives from it: its OnInitDialog calls the base first, sets its title, writes the
// first lines and arms the first timer; OnTimer (the timer already killed) runs one trial and
// arms the next timer when another trial follows. The base keeps the button's rule: while it
// reads "Cancel" a press only stops the search (OnSearchStopped) and the button reads "Close";
// "Close" ends the dialog with OK. Esc and the close box end it with Cancel. No timer outlives
// the dialog.

#include <set>
#include <string>

#include "ui/dialog/dialog_base.h"
#include "ui/dialog/edit_controls.h"

// The log edit. It is read-only, so Enter and Esc are always the dialog's: a plain edit would
// take Esc for restoring its text as it was before the search wrote to it.
class CTrialLogEdit : public CEditZOLT {
 public:
  using CEditZOLT::CEditZOLT;
  bool PreTranslateKey(int) override { return false; }
};

class CDlgTrialLog : public CDialogZOLT {
 public:
  static constexpr int kTemplateId = 4580;
  static constexpr int kLogId = 2796;
  static constexpr int kButtonId = 1;  // IDOK
  static constexpr int kSizeGripId = 17300;
  static constexpr int kTimerPeriodMs = 50;  // ms between trials

  static DialogTemplate Template();

  explicit CDlgTrialLog(CDialogZOLT* parent = nullptr);
  ~CDlgTrialLog() override;

  // The text of the edit and of the button.
  const std::string& LogText() const;
  std::string ButtonText() const;
  void SetButtonText(const std::string& text);
  // Appends the text and a line break at the end of the log, caret after it (scrolled into view).
  void AppendLogLine(const std::string& text);

  // The base: the controls' models and the base initialisation. Derived searches go on from here.
  bool OnInitDialog() override;
  // Kills the timer last armed; "Cancel" (any case) becomes "Close" and the search stops, any
  // other text ends the dialog with OK.
  void OnOK() override;
  // Kills every armed timer, then ends with Cancel.
  void OnCancel() override;
  // The log grows by the change; the button and the size grip move by it.
  void ResizeControls(int dx, int dy) override;

  // The timers this dialog has armed and not killed (a search keeps at most one).
  int ArmedTimerCount() const { return static_cast<int>(m_armed.size()); }

 protected:
  // Starts the window timer with the id (kTimerPeriodMs unless given) and keeps the id as the
  // one OnOK and each tick kill.
  void ArmTimer(int id, int periodMs = kTimerPeriodMs);
  void KillTimer(int id);
  int LastTimerId() const { return m_timerId; }

  // A tick of the timer armed last, after the base killed it.
  virtual void OnTimer(int id) = 0;
  // The button pressed while it read "Cancel", after its text became "Close".
  virtual void OnSearchStopped() {}
  // The button pressed while it read "Close", before the dialog ends with OK.
  virtual void OnClosing() {}

  CTrialLogEdit* m_log = nullptr;

 private:
  void OnTick(int id);

  int m_timerId = 0;
  std::set<int> m_armed;
};
