#pragma once
// The crossing input dialog: a new crossing or one of the project's, edited on a working copy
// (the crossing grid, the culvert list and the current culvert's grid) and written back to the
// project store only when OK passes the input validation or the user ignored its errors. The
// action buttons take the OK road first and open their tool only once the crossing is stored.

#include <string>
#include <vector>

#include "engine/crossing/crossing.h"
#include "foundation/numbers/xy_series.h"
#include "project/project_store.h"
#include "ui/dialog/dialog_base.h"

class CDlgCulvertInput : public CDialogZOLT, public ValidationOwnerLink {
 public:
  static constexpr int kTemplateId = 150;
  static constexpr int kCrossingGroupId = 1110;
  static constexpr int kNameId = 1000;
  static constexpr int kCrossingGridId = 1001;
  static constexpr int kCulvertGroupId = 1111;
  static constexpr int kCulvertListId = 1011;
  static constexpr int kAddCulvertId = 3;
  static constexpr int kDuplicateCulvertId = 1013;
  static constexpr int kDeleteCulvertId = 4;
  static constexpr int kCulvertGridId = 1012;
  static constexpr int kHelpId = IDHELP;
  static constexpr int kHintStartId = 1114;
  static constexpr int kHintMarkId = 1116;
  static constexpr int kHintEndId = 1115;
  static constexpr int kLowFlowId = 1133;
  static constexpr int kAopId = 8;
  static constexpr int kEnergyId = 7;
  static constexpr int kAnalyzeId = 6;
  static constexpr int kAlternativesId = 1134;
  static constexpr int kSizeGripId = 17300;
  static constexpr int kHelpTopic = 7;
  static constexpr int kMaxCulverts = 6;

  explicit CDlgCulvertInput(bool rebuildTree, CDialogZOLT* parent = nullptr);
  ~CDlgCulvertInput() override;

  // The working copy: a new crossing (-1) or a copy of the store's crossing at the index, with
  // its current culvert (-1 or an index outside the culverts: the first). A crossing without
  // culverts gets one named "Culvert". False, loading nothing, for an index outside the store.
  bool Load(int crossingIndex, int culvertIndex);

  ECrossing& WorkingCopy() { return m_crossing; }
  int CurrentCulvertIndex() const { return m_currentCulvert; }
  // Null when no culvert is current.
  EQV7CulvertCalcs* CurrentCulvert();
  bool IsNewCrossing() const { return m_newCrossing; }
  int StoreIndex() const { return m_storeIndex; }
  bool IgnoreErrors() const { return m_ignoreErrors; }
  bool ValidationFailed() const { return m_validationFailed; }
  bool ActionPending() const { return m_actionFlag; }
  // Whether the culvert at the index showed an embedment row that asks for its outline reload.
  bool GeometryPending(int culvert) const;

  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  // Escape and the close box ask before edits are discarded; the Cancel button does not.
  void OnEscape() override;
  int OnCommand(int id, int code) override;
  int OnGridNotify(int id, int code, int row, int col) override;
  void ResizeControls(int dx, int dy) override;
  // "Ignore Errors and Continue" of the validation window: OK without the validation.
  void OnIgnoreInputErrors() override;

 private:
  void RefreshCulvertList();
  void FillCrossingGrid();
  void FillCulvertGrid();
  void AddCulvert();
  void DuplicateCulvert();
  void DeleteCulvert();
  void AlternativeDesigns();
  void RunAction(int id);
  bool Validate(bool skipSizeChecks);
  void ReloadPendingGeometry();
  int ListCount();
  int GridEdit(int id, int row);
  void GridButton(int id, int row);

  bool m_rebuildTree;
  bool m_newCrossing = false;
  ECrossing m_crossing{true};
  ECrossing m_opened{true};  // the working copy as the dialog opened
  int m_currentCulvert = -1;
  int m_storeIndex = -1;
  bool m_ignoreErrors = false;
  bool m_validationFailed = false;
  bool m_actionFlag = false;
  std::vector<char> m_geometryPending;  // parallel to the working copy's culverts
  XYSeries::EXYSeries m_scratchSeries;  // the row commands' editing buffer
  bool m_positiveOddToggle = true;
  bool m_negativeOddToggle = true;
};

// Runs the dialog on a new crossing (-1) or the store's crossing at the index; true after OK.
// No dialog and false for a crossing index outside the store.
bool ShowCrossingInputDialog(int crossingIndex, int culvertIndex, bool rebuildTree);

// The three dialog entries of the input and notes dialogs into the shared table.
void RegisterInputDialogEntries();

// The limit text of Add and Duplicate.
inline constexpr char kCulvertLimitText[] =
    "No more than six culverts can be modeled at each crossing";
inline constexpr char kAlternativesOneBarrelText[] =
    "The Alternative Designs module requires only one culvert barrel in a culvert crossing.";
inline constexpr char kAlternativesDepressionText[] =
    "The Alternative Designs module does NOT function with an inlet depression.";
inline constexpr char kAlternativesStraightText[] =
    "The Alternative Designs module functions only with a straight culvert type.";
