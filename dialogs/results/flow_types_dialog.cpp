// The flow-type reference window (template 196).
#include "dialogs/results/flow_types_dialog.h"

#include "ui/dialog/modeless_dialogs.h"
#include "ui/grid/sheet_rows.h"

// Fills one read-only table of culvert flow types and shows it in a modeless window.
// ShowFlowTypesDialog creates, registers and opens the window while this pointer is null, and
// otherwise shows the existing one again. Esc only hides it; Close goes through OnOK to
// DestroyWindow, which clears the pointer and the registration before the presenter closes the
// window. The pointer does not own the object, so code that may destroy the window holds a
// shared_ptr meanwhile.
CDlgFlowTypes* g_flowTypesDlg = nullptr;

namespace {

using D = CDlgFlowTypes;

WindowRef g_flowTypesRef;

const DialogTemplate kTemplate{
    D::kTemplateId,
    "USGS Flow Types",
    365,
    310,
    false,
    {
        {ControlKind::kGrid, D::kGridId, "", 7, 7, 352, 279},
        {ControlKind::kButton, D::kCloseId, "Close", 309, 291, 50, 14, kStyleDefault},
    }};

constexpr int kColumnWidths[D::kColumns] = {35, 55, 50, 50, 45, 95, 45, 45, 95};  // px

// Cells covered by a merge in BuildFlowTypeTable are empty here: "Flow Type" stands in column 3
// and spans the blank column 4.
const char* const kHeader[2][D::kColumns] = {
    {"Row", "Flow\nControl", "Length\nFull", "Flow Type", "", "Flow\nProfiles", "Outlet", "",
     "Outlet\nDepth"},
    {"", "", "", "HW<D", "HW>D", "", "TW<D", "TW>D", ""},
};

// The twenty combinations: row, control, length full, HW<D, HW>D, profiles, TW<D, TW>D, outlet depth.
const char* const kEntries[20][D::kColumns] = {
    {"1", "Inlet", "none", "1", "5", "S2", "n", "", "Normal"},
    {"2", "Inlet", "none", "1", "5", "S1", "t", "", "Tailwater (TW)"},
    {"3", "Outlet", "none", "1", "5", "S1", "t", "", "Tailwater (TW)"},
    {"4", "Inlet", "none", "1", "5", "JS1", "t", "", "Jump, S1, TW"},
    {"5", "Inlet", "none", "1", "5", "M3, S3, H3, A3", "t", "", "Tailwater"},
    {"6", "Inlet", "none", "1", "5", "H3J, A3J", "t", "", "H3, Jump, TW"},
    {"7", "Inlet", "part", "1", "5", "S1", "", "f", "Full"},
    {"8", "Outlet", "part", "1", "5", "S1", "", "f", "Full"},
    {"9", "Inlet", "part", "1", "5", "JS1", "", "f", "Jump, S1, Full"},
    {"10", "Inlet", "part", "1", "5", "H3J, A3J", "", "f", "H3, Jump, Full"},
    {"11", "Outlet", "none", "2", "", "M2, H2, A2", "c", "", "Critical"},
    {"12", "Outlet", "none", "3", "", "M2, H2, A2", "t", "", "Tailwater"},
    {"13", "Outlet", "none", "3", "", "M1", "t", "", "Tailwater"},
    {"14", "Outlet", "part", "3", "", "M1", "", "f", "Full"},
    {"15", "Outlet", "all", "", "4", "FF", "", "f", "Full"},
    {"16", "Outlet", "most", "", "6", "FF", "t", "", "Tailwater"},
    {"17", "Outlet", "most", "", "6", "FF", "c", "", "Critical"},
    {"18", "Outlet", "part", "", "7", "M1", "t", "", "Tailwater"},
    {"19", "Outlet", "part", "", "7", "M2, H2, A2", "t", "", "Tailwater"},
    {"20", "Outlet", "part", "", "7", "M2, H2, A2", "c", "", "Critical"},
};

}  // namespace

CDlgFlowTypes::CDlgFlowTypes() : CDialogZOLT(kTemplate, nullptr) {}

// Covers a window that goes away without DestroyWindow; after DestroyWindow both tests fail, so
// nothing is unregistered twice. Comparing with this keeps an old object from clearing the pointer
// to a newer window.
CDlgFlowTypes::~CDlgFlowTypes() {
  if (m_registered) GetWindowRegistry().Unregister(this);
  if (g_flowTypesDlg == this) g_flowTypesDlg = nullptr;
}

bool CDlgFlowTypes::OnInitDialog() {
  CDialogZOLT::OnInitDialog();
  Table().SetHandleTabKey(false);  // Tab leaves the table for the Close button
  BuildFlowTypeTable();
  return true;
}

// Rows 0 and 1 are the header, 2 to 11 hold entries 1 to 10, row 12 is the separator and 13 to 22
// hold entries 11 to 20. A change in the number of entries must change kRows too, because the fill
// loop runs to kRows without testing the end of kEntries.
void CDlgFlowTypes::BuildFlowTypeTable() {
  CSpreadSheetZOLT& grid = Table();
  grid.DeleteAllItems();
  grid.SetRowCount(kRows);
  grid.SetColumnCount(kColumns);
  grid.SetFixedRowCount(2);
  grid.SetColumnResize(false);
  grid.SetTitleTips(false);
  const unsigned format = kTextCenter | kTextVCenter | kTextWordBreak | kTextNoPrefix;
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kColumns; ++c) {
      grid.SetFormat(r, c, format);
      grid.SetReadOnly(r, c, true);
    }
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < kColumns; ++c) {
      grid.SetText(r, c, kHeader[r][c]);
      grid.SetBackColor(r, c, g_colorHeader);
      grid.SetTextColor(r, c, g_colorWhite);
    }
  for (int c = 0; c < kColumns; ++c) grid.SetColumnWidth(c, kColumnWidths[c]);
  for (int c : {0, 1, 2, 5, 8}) grid.MergeCells(0, c, 1, c);
  grid.MergeCells(0, 3, 0, 4);
  grid.MergeCells(0, 6, 0, 7);
  int entry = 0;
  for (int r = 2; r < kRows; ++r) {
    // White from the first data row on, then grey and white by turns.
    const ColorRef back = (r % 2 == 0) ? g_colorStripeOdd : g_colorStripeEven;
    for (int c = 0; c < kColumns; ++c)
      grid.SetBackColor(r, c, r == kSeparatorRow ? g_colorWhite : back);
    if (r == kSeparatorRow) {
      grid.SetRowHeight(r, grid.GetDefaultRowHeight() / 2);
      continue;
    }
    for (int c = 0; c < kColumns; ++c) grid.SetText(r, c, kEntries[entry][c]);
    // Counted apart from r because the separator takes a row but no entry: row 11 shows
    // kEntries[9], row 13 shows kEntries[10].
    ++entry;
  }
  // The header rows are sized last, since their height depends on the texts, column widths and
  // merges.
  grid.AutoSizeRow(0);
  grid.AutoSizeRow(1);
}

// A failed data exchange leaves the window open and registered.
void CDlgFlowTypes::OnOK() {
  if (!UpdateData(true)) return;
  DestroyWindow();
}

void CDlgFlowTypes::OnEscape() { HideWindow(); }

int CDlgFlowTypes::OnCommand(int id, int code) {
  // Close destroys the window: the model outlives its handler.
  const std::shared_ptr<CDlgFlowTypes> keep = weak_from_this().lock();
  return CDialogZOLT::OnCommand(id, code);
}

// A second call does nothing once the dialog has ended. The presenter may drop the last owner,
// which is why OnCommand and CloseFlowTypesDialog hold a shared_ptr across this call.
void CDlgFlowTypes::DestroyWindow() {
  if (IsEnded()) return;
  if (g_flowTypesDlg == this) g_flowTypesDlg = nullptr;
  if (m_registered) {
    GetWindowRegistry().Unregister(this);
    m_registered = false;
  }
  EndDialog(IDOK);
  GetModelessDialogPresenter().Close(*this);
}

void CDlgFlowTypes::ShowWindow() { GetModelessDialogPresenter().Show(*this); }
void CDlgFlowTypes::HideWindow() { GetModelessDialogPresenter().Hide(*this); }
void CDlgFlowTypes::CloseWindow() {
  // If no shared_ptr owns the object, lock() gives null instead of throwing; otherwise the object
  // lives until CloseBox has returned.
  const std::shared_ptr<CDlgFlowTypes> keep = weak_from_this().lock();
  CloseBox();
}
void CDlgFlowTypes::BringWindowToTop() { GetModelessDialogPresenter().Raise(*this); }
bool CDlgFlowTypes::IsWindowVisible() const {
  return GetModelessDialogPresenter().IsVisible(*this);
}

void ShowFlowTypesDialog() {
  WindowRegistry& registry = GetWindowRegistry();
  if (!g_flowTypesDlg) {
    auto dialog = std::make_shared<CDlgFlowTypes>();
    g_flowTypesDlg = dialog.get();
    g_flowTypesRef = registry.Register(kWindowKindFlowTypes, dialog.get());
    dialog->m_registered = true;
    // After a failed opening the local shared_ptr still holds the object, so DestroyWindow can
    // undo the registration and the pointer, and the next call starts afresh.
    if (!GetModelessDialogPresenter().Open(dialog)) {
      dialog->DestroyWindow();
      return;
    }
  }
  registry.Show(g_flowTypesRef);
}

void CloseFlowTypesDialog() {
  if (CDlgFlowTypes* open = g_flowTypesDlg) {
    const std::shared_ptr<CDlgFlowTypes> keep = open->weak_from_this().lock();
    open->OnOK();
  }
}
