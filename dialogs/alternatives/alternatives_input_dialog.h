#pragma once
// The "Alternative Designs" input dialog (template 4582): the check-box tree of shapes,
// materials and inlets, the design options (span to rise ratio, rise increment, barrels,
// minimum cover) and the requirements (discharge, criterion and its value, HW/D limits, free
// outlet). It edits its own copy of the input, whose item vectors the tree entries point into;
// values are shown in the display unit system and kept in ft. OK refuses values that would
// make the search endless (a warning, nothing stored); the driver reads Input() after OK.

#include "alternatives/alternatives_calc.h"
#include "dialogs/alternatives/alternatives_tree.h"
#include "ui/dialog/dialog_base.h"
#include "ui/dialog/edit_controls.h"

namespace Alternatives {

// The most barrels one search tries: a slip such as 200 for 2 would start hundreds of searches.
constexpr int kMaxBarrelsLimit = 20;

class CDlgAlternativesInputCalc : public CDialogZOLT {
 public:
  static constexpr int kTemplateId = 4582;
  static constexpr int kTreeId = 1156;
  static constexpr int kRatioId = 1000;
  static constexpr int kRiseIncrementId = 1001;
  static constexpr int kRiseUnitId = 1145;
  static constexpr int kBarrelsId = 1005;
  static constexpr int kCoverId = 1003;
  static constexpr int kCoverUnitId = 1148;
  static constexpr int kDischargeId = 1121;
  static constexpr int kCriterionId = 1122;
  static constexpr int kCriterionLabelId = 1146;
  static constexpr int kCriterionValueId = 1002;
  static constexpr int kCriterionUnitId = 1147;
  static constexpr int kUseMaxHWDId = 1140;
  static constexpr int kMaxHWDId = 1006;
  static constexpr int kUseMinHWDId = 1141;
  static constexpr int kMinHWDId = 1004;
  static constexpr int kOutletFreeId = 1142;

  static DialogTemplate Template();

  explicit CDlgAlternativesInputCalc(const AlternativesInputCalc& input,
                                     CDialogZOLT* parent = nullptr);

  const AlternativesInputCalc& Input() const { return m_input; }
  CTreeCtrlAlternatives& Tree() { return *m_tree; }

  bool OnInitDialog() override;
  void OnOK() override;
  int OnCommand(int id, int code) override;

  void FillTree();
  void OnSelChangeDesignCriteria();
  void UpdateHWDControls();

 private:
  double EditValue(int id) const;
  void SetEditValue(int id, double value, int precision);
  // The refusal of a value that cannot start a search: the warning, the focus on its edit.
  void Refuse(int id, const std::string& text);

  AlternativesInputCalc m_input;
  CTreeCtrlAlternatives* m_tree = nullptr;
};

}  // namespace Alternatives
