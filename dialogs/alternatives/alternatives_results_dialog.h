#pragma once
// The alternatives results table (template 4583, "Alternative Designs"): one row per design
// found, with a tick box; ticked rows are exported as a new project file (one crossing each, a
// fresh CROSSGUID each) or, exactly one, taken into the crossing with "Update To Selected
// Crossing" (OK). Rows stay in ft, cfs and ft/s; the grid shows them in the display units.

#include <string>
#include <vector>

#include "alternatives/alternatives_calc.h"
#include "ui/dialog/dialog_base.h"

namespace Alternatives {

// The names of a row's shape, material, inlet and size group and subgroup in g_shapeDatabase
// (shape and material numbers 1-based, the other indices 0-based); empty when not there.
std::string GetShapeText(int shape);
std::string GetMaterialText(int shape, int material);
std::string GetInletConfigText(int shape, int material, int inletConfig);
std::string GetGroupText(int shape, int material, int category);
std::string GetSubgroupText(int shape, int material, int category, int sizeTable);

class CDlgAlternativesResultsCalc : public CDialogZOLT {
 public:
  static constexpr int kTemplateId = 4583;
  static constexpr int kSizeGripId = 17300;
  static constexpr int kGridId = 1158;
  static constexpr int kToggleAllId = 1159;
  static constexpr int kExportId = 1157;
  static constexpr int kUpdateId = 32826;
  static constexpr int kCloseId = 1160;
  static constexpr int kColumnCount = 19;

  static DialogTemplate Template();

  // Copies the calculation's rows, none ticked; the calculation must outlive the dialog (the
  // export writes its working crossing).
  explicit CDlgAlternativesResultsCalc(AlternativesCalc& calc, CDialogZOLT* parent = nullptr);

  bool OnInitDialog() override;
  int OnCommand(int id, int code) override;
  int OnGridNotify(int id, int code, int row, int col) override;
  void ResizeControls(int dx, int dy) override;

  void FillResultsGrid();
  // Enables the export with a tick and the update with exactly one; answers the ticked count.
  int UpdateButtons();
  void OnGridCellButtonClick(int row);
  void OnToggleAllRows();
  void OnExportSelectedCrossings();
  // The first ticked row, else an all-zero row.
  AlternativesResultsCalc GetChosenAlternative() const;
  bool IsRowTicked(int row) const { return m_selected.at(static_cast<size_t>(row)); }

 private:
  std::vector<AlternativesResultsCalc> m_results;
  std::vector<bool> m_selected;
  AlternativesCalc* m_calc;
};

}  // namespace Alternatives
