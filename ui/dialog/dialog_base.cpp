#include "ui/dialog/dialog_base.h"

#include <cmath>

#include "foundation/files/help_topics.h"
#include "platform/desktop/beep.h"
#include "platform/desktop/text_metrics.h"

namespace {

constexpr double kPixelsPerUnitX = 1.5;    // 6 px base unit / 4 units
constexpr double kPixelsPerUnitY = 1.625;  // 13 px base unit / 8 units

HelpLauncher g_defaultHelp;
HelpLauncher* g_help = nullptr;

ControlRect PixelRect(const ControlTemplate& t) {
  const int left = DialogUnitsToPixelsX(t.x);
  const int top = DialogUnitsToPixelsY(t.y);
  // Edges are converted, not sizes, so that controls that meet in units meet in pixels.
  return ControlRect{left, top, DialogUnitsToPixelsX(t.x + t.width) - left,
                     DialogUnitsToPixelsY(t.y + t.height) - top};
}

bool IsPushButton(const DialogControl* c) { return c && c->Kind() == ControlKind::kButton; }

}  // namespace

int DialogUnitsToPixelsX(int dialogUnits) {
  return static_cast<int>(std::lround(dialogUnits * kPixelsPerUnitX));
}

int DialogUnitsToPixelsY(int dialogUnits) {
  return static_cast<int>(std::lround(dialogUnits * kPixelsPerUnitY));
}

// ---------------------------------------------------------------- data exchange

void DataExchange::Fail(int controlId) {
  if (m_failedId == 0) m_failedId = controlId == 0 ? -1 : controlId;
}

void DDX_Text(DataExchange& dx, int id, std::string& value) {
  DialogControl* c = dx.Dialog().GetControl(id);
  if (!c) return;
  if (dx.Saving()) {
    value = c->Text();
  } else if (auto* list = dynamic_cast<CListControl*>(c);
             list && list->Kind() == ControlKind::kComboBox) {
    // A combo shows the item with the text when it has one.
    const int index = list->FindStringExact(value);
    if (index >= 0)
      list->SetCurSel(index);
    else
      list->SetText(value);
  } else {
    c->SetText(value);
  }
}

void DDX_Check(DataExchange& dx, int id, int& value) {
  auto* c = dx.Dialog().Check(id);
  if (!c) return;
  if (dx.Saving())
    value = c->IsChecked() ? 1 : 0;
  else
    c->SetCheck(value != 0);
}

void DDX_Radio(DataExchange& dx, int firstId, int& value) {
  ExchangeRadio(dx.Dialog(), firstId, value, dx.Saving());
}

void DDX_CBIndex(DataExchange& dx, int id, int& index) {
  auto* c = dx.Dialog().List(id);
  if (!c) return;
  if (dx.Saving())
    index = c->GetCurSel();
  else
    c->SetCurSel(index);
}

void ExchangeRadio(CDialogZOLT& dialog, int firstId, int& value, bool save) {
  // The group: the radio buttons from the control up to the next one that starts a group.
  std::vector<CCheckControl*> group;
  bool inGroup = false;
  for (const auto& c : dialog.Controls()) {
    if (!inGroup) {
      if (c->Id() == firstId && c->Kind() == ControlKind::kRadioButton)
        inGroup = true;
      else
        continue;
    } else if (c->Kind() != ControlKind::kRadioButton || c->HasStyle(kStyleGroup)) {
      break;
    }
    group.push_back(static_cast<CCheckControl*>(c.get()));
  }
  if (group.empty()) return;
  if (save) {
    value = -1;
    for (size_t i = 0; i < group.size(); ++i)
      if (group[i]->IsChecked()) value = static_cast<int>(i);
  } else {
    for (size_t i = 0; i < group.size(); ++i) group[i]->SetCheck(static_cast<int>(i) == value);
  }
}

// ---------------------------------------------------------------- construction

CDialogZOLT::CDialogZOLT(const DialogTemplate& t, CDialogZOLT* parent)
    : m_templateId(t.id),
      m_parent(parent),
      m_title(t.title),
      m_resizable(t.resizable),
      m_designedWidth(DialogUnitsToPixelsX(t.width)),
      m_designedHeight(DialogUnitsToPixelsY(t.height)) {
  for (const ControlTemplate& line : t.controls)
    AddControl(MakeControl(line.kind, line.id, line.text, PixelRect(line), line.style));
}

CDialogZOLT::~CDialogZOLT() = default;

void CDialogZOLT::SetTitle(const std::string& title) {
  if (title == m_title) return;
  m_title = title;
  NotifyChanged();
}

DialogControl* CDialogZOLT::GetControl(int id) {
  for (const auto& c : m_controls)
    if (c->Id() == id) return c.get();
  return nullptr;
}

const DialogControl* CDialogZOLT::GetControl(int id) const {
  for (const auto& c : m_controls)
    if (c->Id() == id) return c.get();
  return nullptr;
}

CSpreadSheetZOLT* CDialogZOLT::Grid(int id) {
  auto* c = Control<CGridControl>(id);
  return c ? &c->Grid() : nullptr;
}

DialogControl& CDialogZOLT::AddControl(std::unique_ptr<DialogControl> control) {
  control->m_owner = this;
  if (auto* grid = dynamic_cast<CGridControl*>(control.get())) {
    const int id = grid->Id();
    grid->Grid().SetNotifyHandler([this, id](int code, int row, int col) {
      // The grid's command after a release reaches the dialog as a command from the grid.
      if (code == kGridReleaseCommand) return OnCommand(id, BN_CLICKED);
      return OnGridNotify(id, code, row, col);
    });
  }
  m_controls.push_back(std::move(control));
  NotifyChanged();
  return *m_controls.back();
}

DialogControl* CDialogZOLT::ReplaceControl(std::unique_ptr<DialogControl> control) {
  for (auto& c : m_controls) {
    if (c->Id() != control->Id()) continue;
    control->m_owner = this;
    c = std::move(control);
    NotifyChanged();
    return c.get();
  }
  return nullptr;
}

void CDialogZOLT::SetItemText(int id, const std::string& text) {
  if (DialogControl* c = GetControl(id)) c->SetText(text);
}

std::string CDialogZOLT::GetItemText(int id) const {
  const DialogControl* c = GetControl(id);
  return c ? c->Text() : std::string();
}

void CDialogZOLT::CheckButton(int id, bool checked) {
  if (CCheckControl* c = Check(id)) c->SetCheck(checked);
}

bool CDialogZOLT::IsButtonChecked(int id) const {
  const auto* c = dynamic_cast<const CCheckControl*>(GetControl(id));
  return c && c->IsChecked();
}

void CDialogZOLT::EnableItem(int id, bool enabled) {
  if (DialogControl* c = GetControl(id)) c->Enable(enabled);
}

void CDialogZOLT::ShowItem(int id, bool visible) {
  if (DialogControl* c = GetControl(id)) c->Show(visible);
}

// ---------------------------------------------------------------- life

bool CDialogZOLT::BeginModal() {
  m_ended = false;
  m_result = 0;
  m_focusId = 0;
  m_clientWidth = m_designedWidth;
  m_clientHeight = m_designedHeight;
  const bool setFocus = OnInitDialog();
  if (setFocus && m_focusId == 0) {
    for (const auto& c : m_controls) {
      if (c->CanTakeFocus()) {
        SetFocusControl(c->Id());
        break;
      }
    }
  }
  NotifyChanged();
  return !m_ended;
}

bool CDialogZOLT::OnInitDialog() {
  UpdateData(false);
  m_lastClientWidth = m_clientWidth;
  m_lastClientHeight = m_clientHeight;
  if (m_minWidth == -1 && m_minHeight == -1) {
    m_minWidth = m_designedWidth;
    m_minHeight = m_designedHeight;
  }
  return true;
}

void CDialogZOLT::OnOK() {
  if (!UpdateData(true)) return;
  EndDialog(IDOK);
}

void CDialogZOLT::OnCancel() { EndDialog(IDCANCEL); }

void CDialogZOLT::EndDialog(int result) {
  m_ended = true;
  m_result = result;
  NotifyChanged();
}

bool CDialogZOLT::UpdateData(bool save) {
  DataExchange dx(*this, save);
  DoDataExchange(dx);
  if (dx.Failed() && dx.FailedControl() > 0) SetFocusControl(dx.FailedControl());
  return !dx.Failed();
}

void CDialogZOLT::DoDataExchange(DataExchange&) {}

int CDialogZOLT::OnCommand(int id, int code) {
  if (id == IDHELP) return LaunchHelpTopic(GetDialogHelpId(m_templateId)) ? 1 : 0;
  if (code != BN_CLICKED) return 0;
  if (id == IDOK) {
    OnOK();
    return 1;
  }
  if (id == IDCANCEL) {
    OnCancel();
    return 1;
  }
  return 0;
}

int CDialogZOLT::OnGridNotify(int, int, int, int) { return 0; }

// ---------------------------------------------------------------- size

void CDialogZOLT::SetMinWindowSize(int width, int height) {
  m_minWidth = width;
  m_minHeight = height;
  NotifyChanged();
}

bool CDialogZOLT::GetMinTrackSize(int& width, int& height) const {
  if (m_minWidth == -1 || m_minHeight == -1) return false;
  width = m_minWidth;
  height = m_minHeight;
  return true;
}

void CDialogZOLT::OnSize(int sizeType, int width, int height) {
  // Minimised: the size before is kept, so restoring compares with it.
  if (sizeType == SIZE_MINIMIZED) return;
  m_clientWidth = width;
  m_clientHeight = height;
  if (m_minWidth != -1 && m_minHeight != -1 &&
      (width != m_lastClientWidth || height != m_lastClientHeight)) {
    ResizeControls(width - m_lastClientWidth, height - m_lastClientHeight);
  }
  m_lastClientWidth = width;
  m_lastClientHeight = height;
  NotifyChanged();
}

void CDialogZOLT::ResizeControls(int, int) {}

bool CDialogZOLT::WidenForTitle() {
  if (m_resizable || m_title.empty()) return false;
  const int needed = GetTextMetrics().TextWidth(m_title, kTitleWeight) * kTitleScalePercent / 100 +
                     kTitleBarAllowance;
  if (needed <= m_clientWidth) return false;
  const int shift = (needed - m_clientWidth) / 2;
  for (const auto& c : m_controls) {
    const ControlRect r = c->Rect();
    c->SetRect(ControlRect{r.left + shift, r.top, r.width, r.height});
  }
  m_clientWidth = needed;
  m_lastClientWidth = needed;
  NotifyChanged();
  return true;
}

void CDialogZOLT::MoveControl(int id, int dx, int dy, int dw, int dh) {
  DialogControl* c = GetControl(id);
  if (!c) return;
  const ControlRect r = c->Rect();
  c->SetRect(ControlRect{r.left + dx, r.top + dy, r.width + dw, r.height + dh});
}

// ---------------------------------------------------------------- focus

void CDialogZOLT::SetFocusControl(int id) {
  if (id == m_focusId) return;
  DialogControl* previous = GetControl(m_focusId);
  m_focusId = id;
  if (previous) previous->OnFocusChange(false);
  if (DialogControl* next = GetControl(id); next && m_focusId == id) next->OnFocusChange(true);
  NotifyChanged();
}

void CDialogZOLT::SendFocusCode(const DialogControl* control, bool gaining) {
  if (!control) return;
  switch (control->Kind()) {
    case ControlKind::kEdit: OnCommand(control->Id(), gaining ? EN_SETFOCUS : EN_KILLFOCUS); break;
    case ControlKind::kComboBox:
      OnCommand(control->Id(), gaining ? CBN_SETFOCUS : CBN_KILLFOCUS);
      break;
    case ControlKind::kListBox:
      OnCommand(control->Id(), gaining ? LBN_SETFOCUS : LBN_KILLFOCUS);
      break;
    default: break;
  }
}

// ---------------------------------------------------------------- user input

DialogControl* CDialogZOLT::InputControl(int id, ControlKind kind) {
  DialogControl* c = GetControl(id);
  if (!c || c->Kind() != kind || !c->IsVisible() || !c->IsEnabled()) return nullptr;
  return c;
}

std::vector<CCheckControl*> CDialogZOLT::RadioGroupOf(int id) {
  std::vector<CCheckControl*> group;
  bool found = false;
  for (const auto& c : m_controls) {
    if (c->Kind() != ControlKind::kRadioButton || c->HasStyle(kStyleGroup)) {
      if (found) break;
      group.clear();
      if (c->Kind() != ControlKind::kRadioButton) continue;
    }
    group.push_back(static_cast<CCheckControl*>(c.get()));
    if (c->Id() == id) found = true;
  }
  if (!found) group.clear();
  return group;
}

bool CDialogZOLT::UserClick(int id) {
  DialogControl* c = GetControl(id);
  if (!c || !c->IsVisible() || !c->IsEnabled()) return false;
  switch (c->Kind()) {
    case ControlKind::kButton: break;
    case ControlKind::kCheckBox: {
      auto* box = static_cast<CCheckControl*>(c);
      box->SetCheck(!box->IsChecked());
      break;
    }
    case ControlKind::kRadioButton:
      for (CCheckControl* r : RadioGroupOf(id)) r->SetCheck(r->Id() == id);
      break;
    default: return false;
  }
  UserFocus(id);
  OnCommand(id, BN_CLICKED);
  return true;
}

bool CDialogZOLT::UserArrowKey(int id, int step) {
  const DialogControl* c = GetControl(id);
  if (!c || c->Kind() != ControlKind::kRadioButton || step == 0) return false;
  const std::vector<CCheckControl*> group = RadioGroupOf(id);
  const int n = static_cast<int>(group.size());
  int at = 0;
  while (at < n && group[static_cast<size_t>(at)]->Id() != id) ++at;
  for (int k = 1; k < n; ++k) {
    const CCheckControl* next =
        group[static_cast<size_t>(((at + k * (step > 0 ? 1 : -1)) % n + n) % n)];
    if (next->IsVisible() && next->IsEnabled()) return UserClick(next->Id());
  }
  return true;  // the only usable button of its group: it stays as it is
}

bool CDialogZOLT::UserDoubleClick(int id) {
  auto* list = static_cast<CListControl*>(InputControl(id, ControlKind::kListBox));
  if (!list || list->GetCurSel() < 0) return false;
  OnCommand(id, LBN_DBLCLK);
  return true;
}

bool CDialogZOLT::UserSetText(int id, const std::string& text) {
  DialogControl* c = GetControl(id);
  if (!c || !c->IsVisible() || !c->IsEnabled()) return false;
  if (c->Kind() == ControlKind::kEdit) {
    auto* edit = static_cast<CEditControl*>(c);
    if (edit->IsReadOnly()) return false;
    if (!edit->Accepts(text)) {
      Beep();
      return false;
    }
    edit->ReplaceTextByUser(text);
    return true;
  }
  auto* combo = dynamic_cast<CListControl*>(c);
  if (!combo || combo->Kind() != ControlKind::kComboBox || combo->IsDropDownList()) return false;
  combo->SetText(text);
  OnCommand(id, CBN_EDITCHANGE);
  return true;
}

bool CDialogZOLT::UserTypeChar(int id, char character) {
  DialogControl* c = GetControl(id);
  if (!c) return false;
  if (c->Kind() == ControlKind::kEdit && c->IsVisible() && c->IsEnabled())
    return static_cast<CEditControl*>(c)->TypeChar(character);
  return UserSetText(id, c->Text() + character);
}

bool CDialogZOLT::UserChoose(int id, int index) {
  DialogControl* c = GetControl(id);
  if (!c || !c->IsVisible() || !c->IsEnabled()) return false;
  if (c->Kind() != ControlKind::kComboBox && c->Kind() != ControlKind::kListBox) return false;
  auto* list = static_cast<CListControl*>(c);
  if (index < 0 || index >= list->GetCount()) return false;
  UserFocus(id);
  list->SetCurSel(index);
  OnCommand(id, c->Kind() == ControlKind::kComboBox ? CBN_SELCHANGE : LBN_SELCHANGE);
  return true;
}

bool CDialogZOLT::UserToggleSelection(int id, int index) {
  auto* list = static_cast<CListControl*>(InputControl(id, ControlKind::kListBox));
  if (!list || !list->IsMultiSelect() || index < 0 || index >= list->GetCount()) return false;
  UserFocus(id);
  list->SetSel(index, !list->GetSel(index));
  OnCommand(id, LBN_SELCHANGE);
  return true;
}

bool CDialogZOLT::UserSetDate(int id, const DialogDate& date) {
  auto* picker = static_cast<CDateTimeControl*>(InputControl(id, ControlKind::kDateTime));
  if (!picker || !picker->SetDate(date)) return false;
  OnCommand(id, DTN_DATETIMECHANGE);
  return true;
}

bool CDialogZOLT::UserFocus(int id) {
  DialogControl* next = GetControl(id);
  if (!next || !next->CanTakeFocus()) return false;
  if (id == m_focusId) return true;
  DialogControl* previous = GetControl(m_focusId);
  m_focusId = id;
  if (previous) previous->OnFocusChange(false);
  SendFocusCode(previous, false);
  next->OnFocusChange(true);
  SendFocusCode(next, true);
  NotifyChanged();
  return true;
}

void CDialogZOLT::UserBlur() {
  DialogControl* previous = GetControl(m_focusId);
  m_focusId = 0;
  if (previous) previous->OnFocusChange(false);
  SendFocusCode(previous, false);
  NotifyChanged();
}

void CDialogZOLT::PressEnter() {
  if (DialogControl* focus = GetControl(m_focusId); focus && focus->PreTranslateKey(13)) return;
  DialogControl* target = GetControl(m_focusId);
  if (!IsPushButton(target)) {
    target = nullptr;
    for (const auto& c : m_controls)
      if (IsPushButton(c.get()) && c->HasStyle(kStyleDefault)) {
        target = c.get();
        break;
      }
  }
  if (!target) target = GetControl(IDOK);
  if (target && (!target->IsEnabled() || !target->IsVisible())) {
    Beep();
    return;
  }
  OnCommand(target ? target->Id() : IDOK, BN_CLICKED);
}

void CDialogZOLT::PressEscape() {
  if (DialogControl* focus = GetControl(m_focusId); focus && focus->PreTranslateKey(27)) return;
  const DialogControl* cancel = GetControl(IDCANCEL);
  if (cancel && !cancel->IsEnabled()) {
    Beep();
    return;
  }
  OnEscape();
}

void CDialogZOLT::OnEscape() { OnCommand(IDCANCEL, BN_CLICKED); }

void CDialogZOLT::OnControlMouseMove(int id) {
  const DialogControl* c = GetControl(id);
  if (c && c->ReportsMouseMoves()) OnCommand(id, CTRLN_MOUSEMOVE);
}

void CDialogZOLT::NotifyChanged() {
  if (m_changeHook) m_changeHook();
}

void FocusGridCell(CDialogZOLT& dialog, int gridId, int row, int col) {
  CSpreadSheetZOLT* grid = dialog.Grid(gridId);
  if (!grid || !grid->IsValid(row, col)) return;
  dialog.SetFocusControl(gridId);
  grid->SetFocusCell(row, col);
  grid->SetSelectedRange(row, col, row, col);
}

// ---------------------------------------------------------------- help

bool HelpLauncher::OpenTopic(int helpId) { return OpenHelpTopic(helpId); }
bool HelpLauncher::OpenManual() { return OpenUserManual(); }

void SetHelpLauncher(HelpLauncher* launcher) { g_help = launcher; }
HelpLauncher* GetHelpLauncher() { return g_help ? g_help : &g_defaultHelp; }

bool LaunchHelpTopic(int helpId) { return GetHelpLauncher()->OpenTopic(helpId); }
bool LaunchUserManual() { return GetHelpLauncher()->OpenManual(); }

// The input of a control reaches its dialog.

void DialogControl::Changed() {
  if (m_owner) m_owner->NotifyChanged();
}

bool CEditControl::TypeChar(char character) {
  return Owner() && Owner()->UserSetText(Id(), Text() + character);
}

void CEditControl::ReplaceTextByUser(const std::string& text) {
  SetText(text);
  if (Owner()) Owner()->OnCommand(Id(), EN_CHANGE);
}
