// The log-and-button window of the timer-paced size searches, and its one timer at a time.
#include "dialogs/trial_log_dialog.h"

#include "foundation/text/text_helpers.h"
#include "platform/system/timer_service.h"

// Builds the window and keeps m_armed in step with its timers: ArmTimer adds an id, KillTimer
// removes it, and the destructor and OnCancel stop whatever the set still holds. m_timerId is
// separate: it names the timer armed last and keeps that value after a kill. Ticks pass through
// OnTick, which stops timers before the derived OnTimer may arm the next.
DialogTemplate CDlgTrialLog::Template() {
  DialogTemplate t;
  t.id = kTemplateId;
  t.title = "";
  t.width = 451;
  t.height = 350;
  t.resizable = true;
  t.controls = {
      {ControlKind::kEdit, kLogId, "", 7, 7, 437, 317, kStyleReadOnly | kStyleMultiLine},
      {ControlKind::kButton, kButtonId, "OK", 394, 329, 50, 14, kStyleDefault},
      {ControlKind::kSizeGrip, kSizeGripId, "", 439, 338, 12, 12},
  };
  return t;
}

CDlgTrialLog::CDlgTrialLog(CDialogZOLT* parent) : CDialogZOLT(Template(), parent) {
  m_log = SubclassDlgItem<CTrialLogEdit>(*this, kLogId);
}

CDlgTrialLog::~CDlgTrialLog() {
  // Calls StopTimer directly, as KillTimer would erase from the set while this loop walks it.
  for (int id : m_armed) StopTimer(this, id);
}

const std::string& CDlgTrialLog::LogText() const { return m_log->Text(); }

std::string CDlgTrialLog::ButtonText() const { return GetItemText(kButtonId); }

void CDlgTrialLog::SetButtonText(const std::string& text) { SetItemText(kButtonId, text); }

void CDlgTrialLog::AppendLogLine(const std::string& text) {
  m_log->AppendText(text + "\r\n");
  const int end = static_cast<int>(m_log->Text().size());
  m_log->SetSel(end, end);
}

bool CDlgTrialLog::OnInitDialog() { return CDialogZOLT::OnInitDialog(); }

void CDlgTrialLog::OnOK() {
  KillTimer(m_timerId);
  if (IEquals(ButtonText(), "Cancel")) {
    SetButtonText("Close");
    OnSearchStopped();
    return;
  }
  OnClosing();
  EndDialog(IDOK);
}

void CDlgTrialLog::OnCancel() {
  while (!m_armed.empty()) KillTimer(*m_armed.begin());
  CDialogZOLT::OnCancel();
}

void CDlgTrialLog::ResizeControls(int dx, int dy) {
  MoveControl(kLogId, 0, 0, dx, dy);
  MoveControl(kButtonId, dx, dy, 0, 0);
  MoveControl(kSizeGripId, dx, dy, 0, 0);
}

void CDlgTrialLog::ArmTimer(int id, int periodMs) {
  // The callback holds a bare this, so the timer must be stopped before the dialog goes.
  StartTimer(this, id, periodMs, [this, id] { OnTick(id); });
  m_armed.insert(id);
  m_timerId = id;
}

void CDlgTrialLog::KillTimer(int id) {
  StopTimer(this, id);
  m_armed.erase(id);
}

void CDlgTrialLog::OnTick(int id) {
  KillTimer(m_timerId);
  // A tick may belong to an older timer: with 2 armed last, a tick of 1 stops both.
  if (id != m_timerId) KillTimer(id);
  if (IsEnded()) return;
  OnTimer(id);
}
