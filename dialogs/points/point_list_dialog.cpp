/*
 * Carries the common side of the point editors: event routing, the check on OK, the grid layout
 * and helpers for stations and lengths. A derived OnOK calls CheckPoints, which asks
 * FindPointProblems; a problem opens the validation window and stops that OK. Choosing to ignore
 * sets m_ignoreErrors and calls OnOK once more, and the flag stays set until StartValidation
 * clears it.
 */
#include "dialogs/points/point_list_dialog.h"

#include <algorithm>

#include "dialogs/data_validation.h"
#include "dialogs/points/number_lists.h"
#include "foundation/settings/analysis_options.h"
#include "foundation/numbers/units.h"
#include "platform/desktop/beep.h"
#include "ui/dialog/dialog_controls.h"
#include "ui/grid/sheet_rows.h"
#include "ui/grid/spreadsheet.h"

CPointListDialog::CPointListDialog(const DialogTemplate& dialogTemplate, int countId, int plotId,
                                   CDialogZOLT* parent)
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
  // hadProblems is left untouched here, so a caller that passes a stored flag, as
  // CDlgIrregTWChannel does with m_hasProblems, still has the true from the failed check after the
  // problems are ignored.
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

void CPointListDialog::StartPointGrid(int gridId, int rows,
                                      const std::vector<std::string>& titles) {
  CSpreadSheetZOLT& grid = *Grid(gridId);
  const int columns = static_cast<int>(titles.size());
  grid.DeleteAllItems();
  grid.SetRowCount(rows + 1);
  grid.SetColumnCount(columns);
  grid.SetFixedRowCount(1);
  grid.SetFixedColumnCount(1);
  g_sheetColumnCount = columns;
  AddParameterHeaderRow(grid);
  for (int c = 0; c < columns; ++c) grid.SetText(0, c, titles[static_cast<size_t>(c)]);
  for (int r = 1; r <= rows; ++r) grid.SetText(r, 0, std::to_string(r));
}

void CPointListDialog::FitGridColumns(int gridId) {
  CSpreadSheetZOLT& grid = *Grid(gridId);
  // AutoSizeColumns works on the whole grid, so columns hidden on purpose are noted first and put
  // back to 0 afterwards.
  std::vector<int> hidden;
  for (int c = 0; c < grid.GetColumnCount(); ++c)
    if (grid.GetColumnWidth(c) == 0) hidden.push_back(c);
  grid.AutoSizeColumns();
  for (int c : hidden) grid.SetColumnWidth(c, 0);
  // The row count may have brought or taken away the vertical scroll bar.
  Control<CGridControl>(gridId)->UpdateGridClientSize();
  grid.ExpandColumnsToFit();
}

void GrowPointVectors(int count, std::initializer_list<std::vector<double>*> vectors) {
  // A negative count becomes 0 first; cast straight to size_t it would turn into a huge length.
  const size_t n = static_cast<size_t>(std::max(count, 0));
  for (std::vector<double>* v : vectors)
    if (v->size() < n) v->resize(n, 0.0);
}

void AddStationProblems(const std::vector<double>& stations, int count, int minimum,
                        std::vector<std::string>& categories, std::vector<std::string>& messages) {
  // Stations 0, 10, 8 give the pair 2 and the text "(see No.: 2 & 3)". Equal neighbours pass, so
  // two points may share a station.
  const std::vector<int> outOfOrder = FallingPairs(stations, count);
  if (!outOfOrder.empty()) {
    categories.push_back("Station Data");
    messages.push_back("The stations must be in order " + SeePairsText(outOfOrder));
  }
  // Tested separately from the order, so a short list that is also out of order reports both
  // problems.
  if (count < minimum) {
    categories.push_back("Station Data");
    messages.push_back("There must be " + std::to_string(minimum) + " or more stations");
  }
}

double ShownLength(double feet) { return IsSIUnits() ? ConvertUnits("ft", "m", feet) : feet; }

double StoredLength(double shown) {
  return IsSIUnits() ? ConvertUnitsCString("m", "ft", shown) : shown;
}

std::string LengthTitle(const std::string& name) { return name + (IsSIUnits() ? " (m)" : " (ft)"); }
