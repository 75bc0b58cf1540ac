// The data-validation window: the problem list, its texts, the two ways on, and the one
// instance the Show functions reuse.
#include "dialogs/data_validation.h"

#include <cstdio>

#include "platform/desktop/text_metrics.h"
#include "ui/dialog/modeless_dialogs.h"
#include "ui/grid/sheet_rows.h"

// Shows the input errors of a crossing in one modeless window that is reused while it stays open.
// ShowErrorList either refills the window this pointer names or makes a new one, registers it and
// opens it. SetErrors only stores the lists and composes the texts; UpdateTexts then carries them
// to the controls, on initialization or on reuse. Both ways of closing end in DestroyWindow, which
// clears this pointer and the registration, and only OnCancel may first report that the errors are
// to be ignored.
DataErrors::CDlgDataValidate* g_pDataValidateDlg = nullptr;

namespace {

// Dialog units; resizable. The count text is the template's until the first update.
const DialogTemplate kDataValidateTemplate{
    DataErrors::CDlgDataValidate::kTemplateId,
    "Data Validation",
    401,
    275,
    true,
    {
        {ControlKind::kIcon, IDC_STATIC, "", 9, 9, 21, 20},
        {ControlKind::kStatic, DataErrors::CDlgDataValidate::kCountTextId,
         "There were 7 errors found in the input data. Fix the errors listed below before continuing.",
         38, 11, 352, 18},
        {ControlKind::kGroupBox, IDC_STATIC, "Error List", 7, 33, 387, 212},
        {ControlKind::kGrid, DataErrors::CDlgDataValidate::kGridId, "", 14, 45, 373, 193},
        {ControlKind::kButton, DataErrors::CDlgDataValidate::kIgnoreId,
         "Ignore Errors and Continue", 172, 252, 110, 16},
        {ControlKind::kButton, DataErrors::CDlgDataValidate::kGoBackId, "Go Back and Fix Errors",
         289, 252, 105, 16, kStyleDefault},
        {ControlKind::kSizeGrip, DataErrors::CDlgDataValidate::kSizeGripId, "", 391, 265, 10, 10},
    }};

const char* Plural(size_t n, const char* one, const char* many) { return n == 1 ? one : many; }

// The window registry's reference to the open window.
WindowRef g_dataValidateRef;

}  // namespace

namespace DataErrors {

CDlgDataValidate::CDlgDataValidate() : CDialogZOLT(kDataValidateTemplate, nullptr) {
  for (const auto& control : Controls())
    if (auto* icon = dynamic_cast<CIconControl*>(control.get()))
      icon->SetIcon(DialogIcon::kWarning);
}

CDlgDataValidate::~CDlgDataValidate() {
  // Still registered here means DestroyWindow did not do its work, so the registry would be left
  // with a pointer to a dead object. After a normal close the flag is false and nothing is
  // unregistered twice.
  if (m_registered) GetWindowRegistry().Unregister(this);
  if (g_pDataValidateDlg == this) g_pDataValidateDlg = nullptr;
}

CSpreadSheetZOLT& CDlgDataValidate::ErrorGrid() { return *Grid(kGridId); }

void CDlgDataValidate::SetErrors(const ECrossing* crossing,
                                 const std::vector<std::string>& categories,
                                 const std::vector<std::string>& messages, bool hideIgnore) {
  if (&categories != &m_categories) m_categories = categories;
  if (&messages != &m_messages) m_messages = messages;
  m_hideIgnore = hideIgnore;
  // The owner is recorded together with its serial because the window can outlive it. OnCancel
  // checks both before it reports back, so the answer goes only to the owner this list came from.
  m_owner = g_validationOwnerWnd;
  m_ownerSerial = m_owner ? m_owner->ValidationSerial() : 0;

  // The count follows the categories, not the messages. One entry gives "There was 1 error found
  // in the input data. Fix the error listed below before continuing."; three give "were 3 errors"
  // and "Fix the errors".
  const size_t n = m_categories.size();
  char text[256];
  std::snprintf(text, sizeof text, "There %s %zu %s found in the input data.",
                Plural(n, "was", "were"), n, Plural(n, "error", "errors"));
  m_countText = text;
  std::snprintf(text, sizeof text, " Fix the %s listed below before continuing.",
                Plural(n, "error", "errors"));
  m_countText += text;
  // A list handed over without its crossing keeps the template's title.
  m_titleText =
      crossing ? "Data Validation for Crossing: " + crossing->m_name : kDataValidateTemplate.title;
}

void CDlgDataValidate::UpdateTexts() {
  SetItemText(kCountTextId, m_countText);
  SetTitle(m_titleText);
  ShowItem(kIgnoreId, !m_hideIgnore);
  FillErrorGrid();
}

void CDlgDataValidate::FillErrorGrid() {
  CSpreadSheetZOLT& grid = ErrorGrid();
  const int n = static_cast<int>(m_categories.size());
  grid.DeleteAllItems();
  // One row more than there are errors, for the header in row 0, so error i sits in row i + 1. An
  // empty list leaves just the header.
  grid.SetRowCount(n + 1);
  grid.SetColumnCount(2);
  g_sheetColumnCount = 2;
  grid.SetFixedRowCount(1);
  grid.SetFixedRowSelection(false);
  grid.SetFixedColumnSelection(false);
  grid.SetTrackFocusCell(false);
  grid.SetFrameFocusCell(false);
  grid.SetHandleTabKey(false);

  AddParameterHeaderRow(grid);
  const char* const titles[] = {"Category", "Description"};
  for (int c = 0; c < 2; ++c) {
    grid.SetText(0, c, titles[c]);
    grid.SetBackColor(0, c, kHeaderColor);
    SetCellTextStyle(grid, 0, c, g_colorWhite, kFontWeightBold);
  }
  for (int i = 0; i < n; ++i) {
    const size_t k = static_cast<size_t>(i);
    SetTextCell(grid, i + 1, 0, m_categories[k], false);
    // A message list shorter than the categories leaves the description blank instead of reading
    // past its end.
    SetTextCell(grid, i + 1, 1, k < m_messages.size() ? m_messages[k] : std::string(), false);
    grid.SetReadOnly(i + 1, 0, true);
    grid.SetReadOnly(i + 1, 1, true);
  }
  StripeRows(grid, 1, n);
  grid.AutoSizeColumns();
  Control<CGridControl>(kGridId)->UpdateGridClientSize();
  grid.ExpandColumnsToFit();
  grid.Redraw();
}

bool CDlgDataValidate::OnInitDialog() {
  CDialogZOLT::OnInitDialog();
  UpdateTexts();
  return true;
}

int CDlgDataValidate::OnCommand(int id, int code) {
  // The button's handler may destroy the window: the model outlives the handler.
  const std::shared_ptr<CDlgDataValidate> keep = weak_from_this().lock();
  return CDialogZOLT::OnCommand(id, code);
}

void CDlgDataValidate::OnOK() { DestroyWindow(); }

void CDlgDataValidate::OnCancel() {
  // The owner hears of it only if ignoring was offered, it is still the current validation owner,
  // and it is alive with the recorded serial. In any other case this just closes the window.
  if (!m_hideIgnore && m_owner != nullptr && g_validationOwnerWnd == m_owner &&
      IsValidationOwnerAlive(m_owner, m_ownerSerial))
    NotifyIgnoreValidationErrors();
  DestroyWindow();  // nothing when the owner closed it already
}

// Escape takes the path of going back, so it does not report the errors as ignored.
void CDlgDataValidate::OnEscape() { OnOK(); }

void CDlgDataValidate::ResizeControls(int dx, int dy) {
  MoveControl(kGridId, 0, 0, dx, dy);
  for (const auto& control : Controls())  // the frame around the grid grows with it
    if (control->Kind() == ControlKind::kGroupBox) {
      // Found by kind because the frame shares IDC_STATIC with the icon and has no id of its own
      // to pass to MoveControl.
      ControlRect r = control->Rect();
      r.width += dx;
      r.height += dy;
      control->SetRect(r);
    }
  MoveControl(kIgnoreId, dx, dy, 0, 0);
  MoveControl(kGoBackId, dx, dy, 0, 0);
  MoveControl(kSizeGripId, dx, dy, 0, 0);
  ErrorGrid().Redraw();
}

void CDlgDataValidate::DestroyWindow() {
  // Makes a second call harmless, as when the owner closes the window during the notification in
  // OnCancel and OnCancel then calls this again.
  if (IsEnded()) return;
  // Cleared before the window closes, so a list shown from here on gets a new window instead of
  // refilling one that is ending.
  if (g_pDataValidateDlg == this) g_pDataValidateDlg = nullptr;
  if (m_registered) {
    GetWindowRegistry().Unregister(this);
    m_registered = false;
  }
  EndDialog(IDOK);
  GetModelessDialogPresenter().Close(*this);
}

void CDlgDataValidate::ShowWindow() { GetModelessDialogPresenter().Show(*this); }
void CDlgDataValidate::HideWindow() { GetModelessDialogPresenter().Hide(*this); }
void CDlgDataValidate::CloseWindow() {
  // Holds the object until CloseBox returns, since closing may release the last other reference.
  const std::shared_ptr<CDlgDataValidate> keep = weak_from_this().lock();
  CloseBox();
}
void CDlgDataValidate::BringWindowToTop() { GetModelessDialogPresenter().Raise(*this); }
bool CDlgDataValidate::IsWindowVisible() const {
  return GetModelessDialogPresenter().IsVisible(*this);
}

void ShowErrorList(const ECrossing* crossing, const std::vector<std::string>& categories,
                   const std::vector<std::string>& messages, bool hideIgnore) {
  WindowRegistry& registry = GetWindowRegistry();
  if (CDlgDataValidate* open = g_pDataValidateDlg) {
    // The texts are stored first and reach the controls only through UpdateTexts, after the
    // registry has shown the window again.
    open->SetErrors(crossing, categories, messages, hideIgnore);
    registry.Show(g_dataValidateRef);
    open->UpdateTexts();
    registry.BringToTop(g_dataValidateRef);
    return;
  }
  auto dialog = std::make_shared<CDlgDataValidate>();
  // From here the shared pointer is what keeps the dialog alive; the global is a plain pointer and
  // owns nothing, which is why closing and destruction both clear it.
  g_pDataValidateDlg = dialog.get();
  dialog->SetErrors(crossing, categories, messages, hideIgnore);
  g_dataValidateRef = registry.Register(kWindowKindValidation, dialog.get());
  dialog->m_registered = true;
  // A window that fails to open is taken back through DestroyWindow, so that neither the global
  // nor the registry keeps naming it once the local reference goes.
  if (!GetModelessDialogPresenter().Open(dialog)) dialog->DestroyWindow();
}

}  // namespace DataErrors

void ShowDataValidateDialog(const EDataErrorList& list) {
  DataErrors::ShowErrorList(list.m_crossing, list.m_categories, list.m_messages, list.m_hideIgnore);
}

void ShowDataValidateDialogIgnorable(const EDataErrorList& list) {
  // Passes false whatever the list's own m_hideIgnore says, so the ignore button is shown.
  DataErrors::ShowErrorList(list.m_crossing, list.m_categories, list.m_messages, false);
}

void ShowCrossingDataErrors(const ECrossing* crossing, const std::vector<std::string>& categories,
                            const std::vector<std::string>& messages, bool hideIgnore) {
  DataErrors::ShowErrorList(crossing, categories, messages, hideIgnore);
}

void CloseDataValidateDialog() {
  if (DataErrors::CDlgDataValidate* open = g_pDataValidateDlg) {
    const std::shared_ptr<DataErrors::CDlgDataValidate> keep = open->weak_from_this().lock();
    // Closing from outside goes through OnOK, so the owner gets no ignore notification. The
    // reference held above keeps the object valid until the call returns.
    open->OnOK();
  }
}
