/*
 * Routes the count edit and the Plot button to the derived editor's handlers and decides whether
 * OK may take the points. StartValidation comes first and clears the ignore flag. A failing
 * CheckPoints then opens the problem window and answers false, and OnIgnoreInputErrors sets the
 * flag and runs OnOK again, which now passes the check.
 */
#include "dialogs/point_list_dialog.h"

#include "dialogs/data_validation.h"
#include "platform/beep.h"
#include "ui/dialog_controls.h"
#include "ui/spreadsheet.h"

CPointListDialog::CPointListDialog(const DialogTemplate& dialogTemplate, int countId, int plotId, CDialogZOLT* parent)
    : CDialogZOLT(dialogTemplate, parent), m_countId(countId), m_plotId(plotId) {}

int CPointListDialog::OnCommand(int id, int code) {
  if (id == m_countId && code == EN_CHANGE) {
    OnChangePointCount();
    return 1;
  }
  if (id == m_plotId && code == BN_CLICKED) {
    OnPlot();
    return 1;
  }
  return CDialogZOLT::OnCommand(id, code);
}

void CPointListDialog::OnIgnoreInputErrors() {
  m_ignoreErrors = true;
  OnOK();
}

void CPointListDialog::StartValidation() {
  SetValidationOwnerWnd(this);
  m_ignoreErrors = false;
}

bool CPointListDialog::CheckPoints(bool& hadProblems) {
  if (m_ignoreErrors) return true;
  EDataErrorList list;
  hadProblems = FindPointProblems(list.m_categories, list.m_messages);
  if (hadProblems) {
    list.m_crossing = m_crossing;
    Beep();
    ShowDataValidateDialogIgnorable(list);
    return false;
  }
  CloseDataValidateDialog();
  return true;
}

void CPointListDialog::FitGridColumns(int gridId) {
  CSpreadSheetZOLT& grid = *Grid(gridId);
  // Noted before AutoSizeColumns, which may give a zero-width column a width again; they must be
  // back at 0 before the remaining room is shared out.
  std::vector<int> hidden;
  for (int c = 0; c < grid.GetColumnCount(); ++c)
    if (grid.GetColumnWidth(c) == 0) hidden.push_back(c);
  grid.AutoSizeColumns();
  for (int c : hidden) grid.SetColumnWidth(c, 0);
  // The row count may have brought or taken away the vertical scroll bar.
  Control<CGridControl>(gridId)->UpdateGridClientSize();
  grid.ExpandColumnsToFit();
}
