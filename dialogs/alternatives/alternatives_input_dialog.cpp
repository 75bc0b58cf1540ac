// The alternatives input dialog: the tree, the options and requirements, units and OK's checks.
#include "dialogs/alternatives/alternatives_input_dialog.h"

#include "foundation/settings/analysis_options.h"
#include "foundation/text/text_helpers.h"
#include "foundation/numbers/units.h"
#include "platform/desktop/message_service.h"
#include "ui/dialog/control_codes.h"

namespace Alternatives {

namespace {

using D = CDlgAlternativesInputCalc;

constexpr int kWarning = 2;
// The order is fixed by meaning: the list position is stored as m_designCriterion, and the code
// treats 0 as freeboard and anything else as headwater elevation.
constexpr char kCriterionTexts[2][48] = {"Lower than given freeboard of the roadway",
                                         "Lower than given HW elevation"};
constexpr double kLowestHWD = -0.99;  // an HW/D of -1 or less is kept as this

double KeptHWD(double value) { return value > -1.0 ? value : kLowestHWD; }

// Lengths in m_input are always feet; conversion happens only on the way to and from the controls.
// In SI units 10 ft is shown as about 3.05 m.
double ToDisplayLength(double feet) { return IsSIUnits() ? ConvertUnits("ft", "m", feet) : feet; }

double FromDisplayLength(double value) {
  return IsSIUnits() ? ConvertUnits("m", "ft", value) : value;
}

}  // namespace

// Static because the constructor passes the result to the base class before this object's members
// exist. The ids link each control to the typed classes attached in the constructor and to the
// handlers; -1 marks controls that no code here addresses. The "ft" texts and the criterion label
// are only initial values, replaced in OnInitDialog.
DialogTemplate CDlgAlternativesInputCalc::Template() {
  DialogTemplate t;
  t.id = kTemplateId;
  t.title = "Alternative Designs";
  t.width = 459;
  t.height = 459;
  t.resizable = false;
  t.controls = {
      {ControlKind::kGroupBox, -1, "Shape Alternatives", 7, 7, 214, 427},
      // Two labels are a little wider than designed: our dialog font would clip their ends.
      {ControlKind::kStatic, -1, "Choose shapes, materials, and inlet configurations to include.",
       14, 21, 206, 12},
      {ControlKind::kTree, D::kTreeId, "", 14, 34, 200, 390},
      {ControlKind::kGroupBox, -1, "Culvert Design Options", 229, 7, 223, 87},
      {ControlKind::kStatic, -1, "Span to rise ratio (when applicable):", 236, 24, 118, 12},
      {ControlKind::kEdit, D::kRatioId, "", 358, 22, 50, 14},
      {ControlKind::kStatic, -1, "Rise increment (when applicable):", 236, 41, 120, 12},
      {ControlKind::kEdit, D::kRiseIncrementId, "", 358, 39, 50, 14},
      {ControlKind::kStatic, D::kRiseUnitId, "ft", 414, 41, 10, 12},
      {ControlKind::kStatic, -1, "Max number of barrels:", 236, 58, 107, 12},
      {ControlKind::kEdit, D::kBarrelsId, "", 358, 56, 50, 14},
      {ControlKind::kStatic, -1, "Minimum cover:", 235, 75, 110, 12},
      {ControlKind::kEdit, D::kCoverId, "", 357, 73, 50, 14},
      {ControlKind::kStatic, D::kCoverUnitId, "ft", 413, 75, 10, 12},
      {ControlKind::kGroupBox, -1, "Design Requirements", 229, 100, 222, 130},
      {ControlKind::kStatic, -1, "Selected Discharge:", 236, 118, 67, 12},
      {ControlKind::kComboBox, D::kDischargeId, "", 306, 116, 141, 30},
      {ControlKind::kStatic, -1, "Design Criteria:", 236, 139, 51, 12},
      {ControlKind::kComboBox, D::kCriterionId, "", 285, 136, 162, 30},
      {ControlKind::kStatic, D::kCriterionLabelId, "Max HW elevation:", 253, 155, 63, 12},
      {ControlKind::kEdit, D::kCriterionValueId, "", 336, 153, 65, 14},
      {ControlKind::kStatic, D::kCriterionUnitId, "ft", 406, 155, 10, 12},
      {ControlKind::kCheckBox, D::kUseMaxHWDId, "Maximum HW/D:", 236, 174, 76, 10},
      {ControlKind::kEdit, D::kMaxHWDId, "", 336, 173, 65, 14},
      {ControlKind::kCheckBox, D::kUseMinHWDId, "Minimum HW/D:", 236, 193, 76, 10},
      {ControlKind::kEdit, D::kMinHWDId, "", 336, 190, 65, 14},
      {ControlKind::kCheckBox, D::kOutletFreeId, "Outlet cannot be submerged", 236, 211, 122, 10},
      {ControlKind::kButton, 9, "Help", 7, 438, 50, 14},
      {ControlKind::kButton, IDOK, "Determine Design Alternatives...", 274, 438, 125, 14,
       kStyleDefault},
      {ControlKind::kButton, IDCANCEL, "Cancel", 402, 438, 50, 14},
  };
  return t;
}

// Works on its own copy of the input, so edits followed by Cancel never reach the caller's values.
// The crossing is held by pointer and is still the caller's.
CDlgAlternativesInputCalc::CDlgAlternativesInputCalc(const AlternativesInputCalc& input,
                                                     CDialogZOLT* parent)
    : CDialogZOLT(Template(), parent), m_input(input) {
  m_tree = SubclassDlgItem<CTreeCtrlAlternatives>(*this, kTreeId);
  // EditValue looks these controls up by type. A number field left out of this list would read as
  // 0.
  for (int id : {kRatioId, kRiseIncrementId, kCoverId, kCriterionValueId, kMaxHWDId, kMinHWDId})
    SubclassDlgItem<CEditZOLTFloat>(*this, id);
  SubclassDlgItem<CEditZOLTInt>(*this, kBarrelsId);
  SubclassDlgItem<CComboBoxZOLT>(*this, kDischargeId);
  SubclassDlgItem<CComboBoxZOLT>(*this, kCriterionId);
}

double CDlgAlternativesInputCalc::EditValue(int id) const {
  const auto* edit = dynamic_cast<const CEditZOLTFloat*>(GetControl(id));
  return edit ? edit->GetDoubleValue() : 0.0;
}

void CDlgAlternativesInputCalc::SetEditValue(int id, double value, int precision) {
  if (auto* edit = Control<CEditZOLTFloat>(id)) edit->SetDoubleValue(value, precision);
}

bool CDlgAlternativesInputCalc::OnInitDialog() {
  CDialogZOLT::OnInitDialog();
  SetTitle("Alternative Designs");
  // The tree points at the list inside this dialog's copy, so both work on the same shape items.
  // The items must be built before FillTree walks them.
  m_tree->m_shapeItems = &m_input.m_shapes;
  m_input.BuildItemTree();
  FillTree();

  if (auto* barrels = Control<CEditZOLTInt>(kBarrelsId))
    barrels->SetIntValue(m_input.m_maxNumBarrels);

  CListControl* discharges = List(kDischargeId);
  const int n = m_input.m_crossing ? m_input.m_crossing->m_output.m_crossingFlow.GetNumFlows() : 0;
  // The last flow is left out. With 5 flows, indices 0 to 3 are listed and the fallback below
  // picks 3. With fewer than two flows the list stays empty and the index ends up negative.
  for (int i = 0; i + 1 < n; ++i) {
    double q = m_input.m_crossing->m_output.m_crossingFlow.GetFlowFromIndex(i);
    // Only the displayed text is converted; the choice is stored as an index, so rounding to three
    // decimals does not affect the flow used.
    if (IsSIUnits()) q = ConvertUnits("cfs", "cms", q);
    discharges->AddString(DoubleToStringFixed(q, 3));
  }
  // No choice yet, or one remembered from a crossing with more discharges: the last listed.
  if (m_input.m_selectedFlowIndex < 0 || m_input.m_selectedFlowIndex > n - 2)
    m_input.m_selectedFlowIndex = n - 2;
  discharges->SetCurSel(m_input.m_selectedFlowIndex);

  CListControl* criteria = List(kCriterionId);
  for (const char* text : kCriterionTexts) criteria->AddString(text);
  // The selection has to be set before the handler runs, because the handler reads it to choose
  // the label and the value shown.
  criteria->SetCurSel(m_input.m_designCriterion);
  OnSelChangeDesignCriteria();

  // The boxes and fields must be loaded before UpdateHWDControls, which copies the controls back
  // into m_input; called earlier, it would overwrite the stored settings with the controls'
  // initial state.
  CheckButton(kUseMaxHWDId, m_input.m_useMaxHWD);
  SetEditValue(kMaxHWDId, m_input.m_maxHWD, -1);
  CheckButton(kUseMinHWDId, m_input.m_useMinHWD);
  SetEditValue(kMinHWDId, m_input.m_minHWD, -1);
  UpdateHWDControls();
  CheckButton(kOutletFreeId, m_input.m_outletNotSubmerged);

  const std::string unit = IsSIUnits() ? "m" : "ft";
  for (int id : {kRiseUnitId, kCriterionUnitId, kCoverUnitId}) SetItemText(id, unit);
  // The ratio has no unit and is shown as stored, unlike the two lengths after it.
  SetEditValue(kRatioId, m_input.m_spanToRiseRatio, 2);
  SetEditValue(kRiseIncrementId, ToDisplayLength(m_input.m_riseIncrement), 2);
  SetEditValue(kCoverId, ToDisplayLength(m_input.m_minCover), 2);
  return true;
}

// Parents go in before children, since each child needs the entry number returned for its parent;
// -1 places an entry at the top level. Clearing first keeps a repeated call from listing the
// shapes twice.
void CDlgAlternativesInputCalc::FillTree() {
  m_tree->DeleteAllEntries();
  for (ShapeItem& shape : m_input.m_shapes) {
    const int shapeEntry = m_tree->InsertEntry(shape, -1);
    for (MaterialItem& material : shape.m_materials) {
      const int materialEntry = m_tree->InsertEntry(material, shapeEntry);
      for (InletConfigItem& inlet : material.m_inletConfigs)
        m_tree->InsertEntry(inlet, materialEntry);
    }
  }
}

// One field serves both criteria, so it is reloaded from m_input at each change. A number typed
// for the other criterion is not carried over, because only OnOK stores it. No selection (-1)
// counts as the elevation case.
void CDlgAlternativesInputCalc::OnSelChangeDesignCriteria() {
  const bool givenElevation = List(kCriterionId)->GetCurSel() != 0;
  SetItemText(kCriterionLabelId, givenElevation ? "Max HW elevation:" : "Freeboard:");
  SetEditValue(kCriterionValueId,
               ToDisplayLength(givenElevation ? m_input.m_maxHWElevation : m_input.m_freeboard), 2);
}

// Runs in both directions: the controls are read into m_input, then the limited values are written
// back. Typing -2 therefore turns into -0.99 on the next call. Each field is enabled only while
// its box is ticked.
void CDlgAlternativesInputCalc::UpdateHWDControls() {
  m_input.m_useMaxHWD = IsButtonChecked(kUseMaxHWDId);
  m_input.m_maxHWD = KeptHWD(EditValue(kMaxHWDId));
  m_input.m_useMinHWD = IsButtonChecked(kUseMinHWDId);
  m_input.m_minHWD = KeptHWD(EditValue(kMinHWDId));
  SetEditValue(kMaxHWDId, m_input.m_maxHWD, -1);
  SetEditValue(kMinHWDId, m_input.m_minHWD, -1);
  EnableItem(kMaxHWDId, m_input.m_useMaxHWD);
  EnableItem(kMinHWDId, m_input.m_useMinHWD);
}

int CDlgAlternativesInputCalc::OnCommand(int id, int code) {
  if (id == kCriterionId && code == CBN_SELCHANGE) {
    OnSelChangeDesignCriteria();
    return 1;
  }
  if ((id == kUseMaxHWDId || id == kUseMinHWDId) && code == BN_CLICKED) {
    UpdateHWDControls();
    return 1;
  }
  // Entering either field refreshes both, so a value left in the other one is limited then. Doing
  // this on every text change would rewrite the number while it is being typed.
  if ((id == kMaxHWDId || id == kMinHWDId) && code == EN_SETFOCUS) {
    UpdateHWDControls();
    return 1;
  }
  return CDialogZOLT::OnCommand(id, code);
}

// Returns to OnOK's caller without reaching EndDialog, so the dialog stays open with the focus on
// the field to correct.
void CDlgAlternativesInputCalc::Refuse(int id, const std::string& text) {
  ShowMessage(kWarning, text);
  SetFocusControl(id);
}

// Works in two stages: the entries that can be refused are read and checked first, and only then
// is anything stored. A refusal therefore leaves the ratio, increment, barrels, cover and
// criterion in m_input as they were.
void CDlgAlternativesInputCalc::OnOK() {
  const double ratio = EditValue(kRatioId);
  // Lengths are brought back to feet before the checks, so the limits and the stored values do not
  // depend on the unit system.
  const double riseIncrement = FromDisplayLength(EditValue(kRiseIncrementId));
  const double cover = FromDisplayLength(EditValue(kCoverId));
  const double criterionValue = FromDisplayLength(EditValue(kCriterionValueId));
  const auto* barrelsEdit = dynamic_cast<const CEditZOLTInt*>(GetControl(kBarrelsId));
  // A missing control gives 0, which the range check below refuses.
  const int barrels = barrelsEdit ? barrelsEdit->GetIntValue() : 0;
  // Values a search could not end on, or would take hours over, are refused before anything
  // is stored.
  if (!(riseIncrement > 0.0))
    return Refuse(kRiseIncrementId, "The rise increment must be greater than 0.");
  // Written as a negated comparison so that a NaN is refused as well; "ratio <= 0.0" would let it
  // through.
  if (!(ratio > 0.0)) return Refuse(kRatioId, "The span to rise ratio must be greater than 0.");
  if (barrels < 1 || barrels > kMaxBarrelsLimit)
    return Refuse(kBarrelsId, "The number of barrels must be between 1 and " +
                                  std::to_string(kMaxBarrelsLimit) + ".");
  if (cover < 0.0) return Refuse(kCoverId, "The minimum cover cannot be negative.");

  m_input.m_spanToRiseRatio = ratio;
  m_input.m_riseIncrement = riseIncrement;
  m_input.m_maxNumBarrels = barrels;
  m_input.m_minCover = cover;
  // Uses the same test as OnSelChangeDesignCriteria, so the number goes to the field it was shown
  // for; the other criterion keeps its earlier value.
  if (List(kCriterionId)->GetCurSel() != 0)
    m_input.m_maxHWElevation = criterionValue;
  else
    m_input.m_freeboard = criterionValue;
  // A text typed over a list leaves its selection as it was.
  if (List(kDischargeId)->GetCurSel() >= 0)
    m_input.m_selectedFlowIndex = List(kDischargeId)->GetCurSel();
  if (List(kCriterionId)->GetCurSel() >= 0)
    m_input.m_designCriterion = List(kCriterionId)->GetCurSel();
  // Read again from the controls, because text typed since the last UpdateHWDControls has not
  // reached m_input yet.
  m_input.m_useMaxHWD = IsButtonChecked(kUseMaxHWDId);
  m_input.m_maxHWD = KeptHWD(EditValue(kMaxHWDId));
  m_input.m_useMinHWD = IsButtonChecked(kUseMinHWDId);
  m_input.m_minHWD = KeptHWD(EditValue(kMinHWDId));
  m_input.m_outletNotSubmerged = IsButtonChecked(kOutletFreeId);
  EndDialog(IDOK);
}

}  // namespace Alternatives
