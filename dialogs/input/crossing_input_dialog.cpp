// The crossing input dialog (template 150) and its entry point.
#include "dialogs/input/crossing_input_dialog.h"

#include "dialogs/alternatives/alternative_designs.h"
#include "dialogs/computed_values.h"
#include "dialogs/input/crossing_readback.h"
#include "reports/input_sheets/crossing_sections.h"
#include "dialogs/input/culvert_readback.h"
#include "reports/input_sheets/culvert_sheet.h"
#include "dialogs/data_validation.h"
#include "reports/input_sheets/input_sheet.h"
#include "dialogs/notes_dialogs.h"
#include "dialogs/points/stations_dialog.h"
#include "dialogs/results/results_dialog.h"
#include "engine/crossing/analyze_crossing.h"
#include "foundation/shape_db/shape_db.h"
#include "platform/desktop/beep.h"
#include "platform/desktop/message_service.h"
#include "project/project_file_commands.h"
#include "project/validation.h"
#include "dialogs/input/row_commands.h"
#include "ui/dialog/dialog_entries.h"
#include "ui/dialog/modal.h"

namespace {

// Runs the editing of one crossing on a private working copy and writes it to the project store
// only through OnOK. Load fills the copy, and OnInitDialog shows it and keeps a snapshot for the
// discard question. Grid edits and row buttons then change the copy in place and refill the grid
// concerned. The culvert list, the current index and the vector of pending geometry flags must
// stay in step, so adding, duplicating and deleting update the flags before the list is refreshed.
// The tool buttons go through OnOK first and open their tool only if the dialog ended with IDOK.
constexpr char kDiscardEditsQuestion[] = "Do you want to discard the changes to this crossing?";

using D = CDlgCulvertInput;

// Dialog units. The crossing half on the left, the culvert half on the right, the buttons below.
const DialogTemplate kTemplate{
    D::kTemplateId,
    "Input Data",
    569,
    345,
    true,
    {
        {ControlKind::kGroupBox, D::kCrossingGroupId, "Crossing Properties", 7, 4, 274, 311},
        {ControlKind::kStatic, IDC_STATIC, "Name:", 14, 20, 24, 9},
        {ControlKind::kEdit, D::kNameId, "", 40, 17, 234, 14},
        {ControlKind::kGrid, D::kCrossingGridId, "", 14, 36, 260, 272},
        {ControlKind::kGroupBox, D::kCulvertGroupId, "Culvert Properties", 288, 4, 274, 311},
        {ControlKind::kListBox, D::kCulvertListId, "", 295, 17, 176, 62},
        {ControlKind::kButton, D::kAddCulvertId, "Add Culvert", 477, 17, 78, 14},
        {ControlKind::kButton, D::kDuplicateCulvertId, "Duplicate Culvert", 477, 33, 78, 14},
        {ControlKind::kButton, D::kDeleteCulvertId, "Delete Culvert", 477, 49, 78, 14},
        {ControlKind::kButton, D::kAlternativesId, "Alternative Designs", 477, 65, 78, 14},
        {ControlKind::kGrid, D::kCulvertGridId, "", 295, 84, 260, 224},
        {ControlKind::kButton, D::kHelpId, "Help", 7, 322, 40, 14},
        {ControlKind::kStatic, D::kHintStartId, "Click on any", 52, 325, 42, 9},
        {ControlKind::kIcon, D::kHintMarkId, "", 95, 323, 10, 10},
        {ControlKind::kStatic, D::kHintEndId, "icon for help on a specific topic", 108, 325, 112,
         9},
        {ControlKind::kButton, D::kLowFlowId, "Low Flow", 226, 322, 44, 14},
        {ControlKind::kButton, D::kAopId, "AOP", 274, 322, 40, 14},
        {ControlKind::kButton, D::kEnergyId, "Energy Dissipation", 318, 322, 70, 14},
        {ControlKind::kButton, D::kAnalyzeId, "Analyze Crossing", 392, 322, 64, 14},
        {ControlKind::kButton, IDOK, "OK", 462, 322, 44, 14, kStyleDefault},
        {ControlKind::kButton, IDCANCEL, "Cancel", 511, 322, 44, 14},
        {ControlKind::kSizeGrip, D::kSizeGripId, "", 559, 335, 10, 10},
    }};

}  // namespace

CDlgCulvertInput::CDlgCulvertInput(bool rebuildTree, CDialogZOLT* parent)
    : CDialogZOLT(kTemplate, parent), m_rebuildTree(rebuildTree) {
  // The icon is set at run time because the template entry carries only an id and a place.
  if (auto* mark = Control<CIconControl>(kHintMarkId)) mark->SetIcon(DialogIcon::kHelpMark);
}

CDlgCulvertInput::~CDlgCulvertInput() {
  // Clears the validation owner only while it is still this dialog, so no pointer to a destroyed
  // window remains and an owner set by another dialog is left alone.
  if (g_validationOwnerWnd == this) SetValidationOwnerWnd(nullptr);
}

bool CDlgCulvertInput::Load(int crossingIndex, int culvertIndex) {
  // The index -1 asks for a new crossing. With three stored crossings, -1 to 2 pass, and anything
  // else returns before a member is touched.
  if (crossingIndex < -1 || crossingIndex >= static_cast<int>(g_crossings.size())) return false;
  if (g_shapeDatabase.empty()) LoadShapeDatabase();
  m_ignoreErrors = false;
  m_actionFlag = false;
  m_positiveOddToggle = true;
  m_negativeOddToggle = true;
  if (crossingIndex == -1) {
    m_newCrossing = true;
    // The new crossing's first culvert is named through index 0 below, so this constructor has to
    // supply at least one culvert.
    m_crossing = ECrossing(true);
    m_crossing.m_name = MakeDefaultCrossingName();
    m_currentCulvert = 0;
    m_crossing.m_culverts[0].m_name = MakeDefaultCulvertName(m_crossing);
  } else {
    m_newCrossing = false;
    // This is a full copy, so edits don't reach the store before OK. The index is kept beside it
    // to find the place to write back to.
    m_crossing = g_crossings[static_cast<size_t>(crossingIndex)];
    m_storeIndex = crossingIndex;
    const int count = static_cast<int>(m_crossing.m_culverts.size());
    m_currentCulvert = culvertIndex >= 0 && culvertIndex < count ? culvertIndex : 0;
  }
  // A stored crossing may have no culverts. Adding one makes the current index 0 valid, and it has
  // to happen before the flags are sized to the culverts.
  if (m_crossing.m_culverts.empty()) m_crossing.m_culverts.emplace_back();
  m_geometryPending.assign(m_crossing.m_culverts.size(), 0);
  return true;
}

// The pointer goes straight into the culvert vector, so adding, duplicating or removing a culvert
// can leave it dangling. Fetch it again after such a change instead of keeping it.
EQV7CulvertCalcs* CDlgCulvertInput::CurrentCulvert() {
  if (m_currentCulvert < 0 || m_currentCulvert >= static_cast<int>(m_crossing.m_culverts.size()))
    return nullptr;
  return &m_crossing.m_culverts[static_cast<size_t>(m_currentCulvert)];
}

// An index outside the flags, -1 included, answers false rather than reading past the vector.
bool CDlgCulvertInput::GeometryPending(int culvert) const {
  return culvert >= 0 && culvert < static_cast<int>(m_geometryPending.size()) &&
         m_geometryPending[static_cast<size_t>(culvert)] != 0;
}

// Counts the lines of the list control, not the culverts of the copy. The two agree as long as
// RefreshCulvertList follows each change in the number of culverts.
int CDlgCulvertInput::ListCount() { return List(kCulvertListId)->GetCount(); }

bool CDlgCulvertInput::OnInitDialog() {
  CDialogZOLT::OnInitDialog();
  SetValidationOwnerWnd(this);
  if (g_shapeDatabase.empty()) LoadShapeDatabase();
  RefreshCulvertList();
  SetItemText(kNameId, m_crossing.m_name);
  FillCrossingGrid();
  FillCulvertGrid();
  FocusGridCell(*this, kCulvertGridId, 2, 1);
  FocusGridCell(*this, kCrossingGridId, 2, 1);
  SetTitle("Crossing Data - " + m_crossing.m_name);
  // The snapshot is taken after the grids are filled, because the fill routines get the working
  // copy by non-const reference. Whatever they set in it then doesn't count as an edit when
  // OnCancel compares.
  m_opened = m_crossing;
  return false;
}

// Rebuilds the list from the copy, restores the selection and shows the culvert that goes with it.
// Without a current culvert the index is -1, the two buttons are disabled and the grid is emptied,
// so no rows of a removed culvert stay behind.
void CDlgCulvertInput::RefreshCulvertList() {
  CListControl& list = *List(kCulvertListId);
  list.ResetContent();
  for (const EQV7CulvertCalcs& culvert : m_crossing.m_culverts) list.AddString(culvert.m_name);
  list.SetCurSel(m_currentCulvert);
  const bool current = CurrentCulvert() != nullptr;
  EnableItem(kDeleteCulvertId, current);
  EnableItem(kDuplicateCulvertId, current);
  if (current) {
    FillCulvertGrid();
  } else {
    CSpreadSheetZOLT& grid = *Grid(kCulvertGridId);
    grid.DeleteAllItems();
    grid.Redraw();
  }
}

// The installed check switches are read again at each fill, so the grid follows their present
// state.
void CDlgCulvertInput::FillCrossingGrid() {
  const InputCheckSwitches checks = InstalledInputChecks();
  FillCrossingInputGrid(m_crossing, *Grid(kCrossingGridId), checks.noFlow, checks.noTailwater,
                        checks.noOverTopping, true);
}

void CDlgCulvertInput::FillCulvertGrid() {
  EQV7CulvertCalcs* culvert = CurrentCulvert();
  if (!culvert) return;
  bool reload = false;
  FillCulvertInputGrid(*culvert, *Grid(kCulvertGridId), reload, true);
  // The flag is only ever raised here. A later fill that asks for no reload must not cancel an
  // earlier request, which stays until ReloadPendingGeometry serves it.
  if (reload) m_geometryPending[static_cast<size_t>(m_currentCulvert)] = 1;
}

int CDlgCulvertInput::OnCommand(int id, int code) {
  if (id == kCulvertListId) {
    if (code != LBN_SELCHANGE) return 0;
    // The index must change before the refresh, which selects m_currentCulvert in the list and
    // fills the grid from it.
    m_currentCulvert = List(kCulvertListId)->GetCurSel();
    RefreshCulvertList();
    return 1;
  }
  if (code != BN_CLICKED) return CDialogZOLT::OnCommand(id, code);
  switch (id) {
    case kAddCulvertId: AddCulvert(); return 1;
    case kDuplicateCulvertId: DuplicateCulvert(); return 1;
    case kDeleteCulvertId: DeleteCulvert(); return 1;
    case kAlternativesId: AlternativeDesigns(); return 1;
    case kAnalyzeId:
    case kEnergyId:
    case kAopId:
    case kLowFlowId: RunAction(id); return 1;
    case kHelpId: return LaunchHelpTopic(kHelpTopic) ? 1 : 0;
    default: return CDialogZOLT::OnCommand(id, code);
  }
}

int CDlgCulvertInput::OnGridNotify(int id, int code, int row, int col) {
  if (id != kCrossingGridId && id != kCulvertGridId) return 0;
  // The answer of GridEdit goes back to the grid and tells it whether the typed entry was kept or
  // refused.
  if (code == GVN_ENDLABELEDIT) return GridEdit(id, row);
  if (code == GN_CELLBUTTONCLICK) {
    GridButton(id, row);
    return 0;
  }
  if (code == GVN_SELCHANGING && col == kLabelColumn)
    ShowInputRowHelp(SheetRowLabel(*Grid(id), row));
  return 0;
}

// Reads one edited row into the copy and, when it was accepted, refills that grid, since a changed
// choice can alter which rows are shown. A refusal returns before the refill.
int CDlgCulvertInput::GridEdit(int id, int row) {
  CSpreadSheetZOLT& grid = *Grid(id);
  if (id == kCrossingGridId) {
    if (!ReadCrossingInputGrid(m_crossing, grid, row)) return kEditRefused;
    FillCrossingGrid();
    return kEditKept;
  }
  EQV7CulvertCalcs* culvert = CurrentCulvert();
  if (!culvert) return kEditRefused;
  if (!ReadCulvertInputGrid(*culvert, grid, row, List(kCulvertListId)->GetCurSel())) {
    // Only the culvert grid is given a reason here, chosen by the label of the refused row. It
    // must be set before the refusal is returned to the grid.
    grid.SetRefusalReason(CulvertInputRefusalReason(SheetRowLabel(grid, row)));
    return kEditRefused;
  }
  // A renamed culvert's line follows at once.
  CListControl& list = *List(kCulvertListId);
  const int line = list.GetCurSel();
  if (line >= 0 && list.GetItemText(line) != culvert->m_name) {
    list.DeleteString(line);
    list.InsertString(line, culvert->m_name);
    // The selected line was deleted to replace its text, so the selection has to be set again or
    // the list would no longer point at the current culvert.
    list.SetCurSel(line);
  }
  FillCulvertGrid();
  return kEditKept;
}

void CDlgCulvertInput::GridButton(int id, int row) {
  // The row's label is the key by which the command is found, so it is read before the command
  // runs and the refill rebuilds the rows.
  const std::string label = SheetRowLabel(*Grid(id), row);
  DialogEntry::HandleCrossingInputCommand(*this, m_crossing, CurrentCulvert(), m_scratchSeries,
                                          label, List(kCulvertListId)->GetCurSel());
  if (id == kCrossingGridId)
    FillCrossingGrid();
  else
    FillCulvertGrid();
}

void CDlgCulvertInput::AddCulvert() {
  // With five culverts listed one more is allowed, and with six the limit text appears and nothing
  // changes.
  if (ListCount() >= kMaxCulverts) {
    ShowMessage(3, kCulvertLimitText);
    return;
  }
  m_crossing.m_culverts.emplace_back();
  m_crossing.m_culverts.back().m_name = MakeDefaultCulvertName(m_crossing);
  InputDlgs::StartAddedCulvert(m_crossing, m_crossing.m_culverts.size() - 1);
  // The new culvert's flag must exist before RefreshCulvertList, because FillCulvertGrid may write
  // to the flag at the new current index.
  m_geometryPending.push_back(0);
  m_currentCulvert = static_cast<int>(m_crossing.m_culverts.size()) - 1;
  RefreshCulvertList();
}

void CDlgCulvertInput::DuplicateCulvert() {
  if (ListCount() > kMaxCulverts - 1) {
    ShowMessage(kSeverityNone, kCulvertLimitText);
    return;
  }
  if (ListCount() == 0 || !CurrentCulvert()) return;
  // The original's flag is read before the current index moves to the copy. The copy inherits it,
  // so an outline reload still waiting for the original is done for the duplicate as well.
  const char flag = m_geometryPending[static_cast<size_t>(m_currentCulvert)];
  m_currentCulvert = m_crossing.DuplicateCulvertAt(m_currentCulvert, " (Copy)");
  m_geometryPending.push_back(flag);
  RefreshCulvertList();
}

void CDlgCulvertInput::DeleteCulvert() {
  if (m_currentCulvert < 0 || m_currentCulvert >= ListCount() || !CurrentCulvert()) return;
  m_crossing.RemoveCulvertAt(m_currentCulvert);
  // The flag is erased at the same position as the culvert, otherwise each later culvert would
  // take over its neighbour's request.
  m_geometryPending.erase(m_geometryPending.begin() + m_currentCulvert);
  // The index stays put, so the next culvert moves up into it, except after removing the last one.
  // Deleting index 2 of three leaves two culverts and makes 1 current; deleting the only culvert
  // gives -1.
  if (m_currentCulvert == static_cast<int>(m_crossing.m_culverts.size())) --m_currentCulvert;
  RefreshCulvertList();
}

bool CDlgCulvertInput::Validate(bool skipSizeChecks) {
  m_validationFailed = false;
  std::vector<std::string> categories;
  std::vector<std::string> messages;
  // A true answer means that errors were found. The errors window gets the action flag before it
  // is cleared, so this order matters.
  if (ValidateCrossingData(m_crossing, categories, messages, false, skipSizeChecks)) {
    m_validationFailed = true;
    Beep();
    ShowCrossingDataErrors(&m_crossing, categories, messages, m_actionFlag);
    m_actionFlag = false;
    return false;
  }
  // A clean pass also closes an errors window left open by an earlier attempt.
  CloseDataValidateDialog();
  return true;
}

// Runs at OK before the validation, so the checks see the reloaded outlines. Each flag is cleared
// once served, so a second OK after failed checks doesn't load the same outline again.
void CDlgCulvertInput::ReloadPendingGeometry() {
  // Each culvert that asked for it, at its own position: the outline goes into its column.
  for (size_t k = 0; k < m_geometryPending.size() && k < m_crossing.m_culverts.size(); ++k) {
    if (!m_geometryPending[k]) continue;
    LoadCulvertShapeGeometry(m_crossing.m_culverts[k], static_cast<int>(k));
    m_geometryPending[k] = 0;
  }
}

void CDlgCulvertInput::OnOK() {
  // The name edit is copied into the working copy only here; until then it lives in the control
  // alone.
  m_crossing.m_name = GetItemText(kNameId);
  ReloadPendingGeometry();
  // A failed validation returns with the dialog still open and the store untouched. Once errors
  // are ignored the checks aren't run at all.
  if (!m_ignoreErrors && !Validate(false)) return;
  // A store that lost the crossing meanwhile takes the copy as a new one rather than writing
  // past its end.
  if (m_newCrossing || m_storeIndex < 0 || m_storeIndex >= static_cast<int>(g_crossings.size())) {
    AddCrossingToProject(m_crossing, "", m_rebuildTree);
  } else {
    ECrossing& stored = g_crossings[static_cast<size_t>(m_storeIndex)];
    // OK without an edit changes nothing the user made, though the copy was computed.
    const bool unchanged = !IsProjectModified() && !DiffersOnceComputed(stored, m_crossing);
    stored = m_crossing;
    // The inputs may have changed, so the stored crossing is marked as not computed and old
    // results aren't taken for current ones.
    stored.m_computed = false;
    if (unchanged) MarkProjectUnmodified();
    // Run for its warnings only; the results go with the copy.
    AnalyzeCrossing(m_crossing, false);
    RebuildProjectTree();
  }
  EndDialog(IDOK);
  SetValidationOwnerWnd(nullptr);
}

void CDlgCulvertInput::OnEscape() { CDialogZOLT::OnEscape(); }

void CDlgCulvertInput::OnCancel() {
  // Cancel, Esc and the close box alike: edits go only on a Yes, and Enter on the question keeps
  // them.
  ECrossing now = m_crossing;
  // The snapshot comparison needs the name as typed, or a rename alone would be dropped without
  // the question.
  now.m_name = GetItemText(kNameId);
  if (DiffersOnceComputed(m_opened, now) &&
      ShowMessage(1, kDiscardEditsQuestion, MessageButtons::YesNoCancel, kAnswerNo) != kAnswerYes)
    return;
  EndDialog(IDCANCEL);
  SetValidationOwnerWnd(nullptr);
}

void CDlgCulvertInput::OnIgnoreInputErrors() {
  // Stays set until the next Load, so each further OK on this dialog skips the validation too.
  m_ignoreErrors = true;
  OnOK();
}

void CDlgCulvertInput::RunAction(int id) {
  m_actionFlag = true;
  OnOK();
  m_actionFlag = false;
  // OnOK returns nothing, so the dialog's own state tells whether it stored the crossing. After
  // failed checks it is still open, and no tool may start on unsaved data.
  if (!IsEnded() || GetResult() != IDOK) return;
  switch (id) {
    case kAnalyzeId: DialogEntry::ShowCrossingOutput(2); break;
    case kEnergyId: DialogEntry::OpenEnergyDissipationDialog(); break;
    case kAopId: DialogEntry::ShowAOPDialog(); break;
    case kLowFlowId: DialogEntry::ShowLowFlowDialog(); break;
    default: break;
  }
}

void CDlgCulvertInput::AlternativeDesigns() {
  if (m_currentCulvert < 0 || m_currentCulvert >= ListCount() || !CurrentCulvert()) return;
  // Runs the checks with the size checks skipped. The search then works on the working copy, so
  // its outcome reaches the store only with a later OK.
  if (!Validate(true)) return;
  if (m_crossing.m_culverts.size() != 1) {
    ShowMessage(kSeverityNone, kAlternativesOneBarrelText);
    return;
  }
  const EQV7CulvertCalcs& culvert = *CurrentCulvert();
  if (culvert.m_inletDepression) {
    ShowMessage(kSeverityNone, kAlternativesDepressionText);
    return;
  }
  // Inlet types 0 and 1 go on to the search; 2 and above get the message for culverts that aren't
  // straight.
  if (culvert.m_inletType >= 2) {
    ShowMessage(kSeverityNone, kAlternativesStraightText);
    return;
  }
  if (!DialogEntry::RunAlternativeDesigns(m_crossing)) return;
  // A search that changed the culverts leaves the list to match them.
  if (m_geometryPending.size() != m_crossing.m_culverts.size() || !CurrentCulvert()) {
    // The flags are brought to the new number of culverts first, since the refresh below indexes
    // them. Added entries start at 0, and a lost current culvert falls back to the first, or to -1
    // if there is none.
    m_geometryPending.resize(m_crossing.m_culverts.size(), 0);
    if (!CurrentCulvert()) m_currentCulvert = m_crossing.m_culverts.empty() ? -1 : 0;
    RefreshCulvertList();
    return;
  }
  FillCulvertGrid();
}

void CDlgCulvertInput::ResizeControls(int dx, int dy) {
  // An odd change is rounded alternately away from zero and towards it, so that the two
  // halves keep sharing the width evenly.
  int w = dx;
  // Two steps of dx = 5 give w = 6 and then 4, so the halves grow by 3 and 2 and the total of 10
  // is exact. Shrinking by 5 twice gives -6 and -4, with a toggle of its own.
  if (dx > 0 && dx % 2 != 0) {
    w = m_positiveOddToggle ? dx + 1 : dx - 1;
    m_positiveOddToggle = !m_positiveOddToggle;
  }
  if (w < 0 && w % 2 != 0) {
    w = m_negativeOddToggle ? w - 1 : w + 1;
    m_negativeOddToggle = !m_negativeOddToggle;
  }
  const int half = w / 2;
  for (int id : {kCrossingGridId, kCrossingGroupId}) MoveControl(id, 0, 0, half, dy);
  // The culvert half moves right by what the crossing half gained and widens by the same amount,
  // so its right edge moves by w. The buttons at the right below therefore move by w, not dx, to
  // stay in line with it.
  for (int id : {kCulvertGridId, kCulvertGroupId}) MoveControl(id, half, 0, half, dy);
  for (int id :
       {kCulvertListId, kAddCulvertId, kDuplicateCulvertId, kDeleteCulvertId, kAlternativesId})
    MoveControl(id, half, 0, 0, 0);
  for (int id : {static_cast<int>(IDOK), static_cast<int>(IDCANCEL), kAnalyzeId, kEnergyId, kAopId,
                 kLowFlowId, kSizeGripId})
    MoveControl(id, w, dy, 0, 0);
  for (int id : {kHelpId, kHintStartId, kHintEndId, kHintMarkId}) MoveControl(id, 0, dy, 0, 0);
  NotifyChanged();
}

bool ShowCrossingInputDialog(int crossingIndex, int culvertIndex, bool rebuildTree) {
  if (crossingIndex < -1 || crossingIndex >= static_cast<int>(g_crossings.size())) return false;
  CDlgCulvertInput dialog(rebuildTree);
  // Load must come before the modal run, because OnInitDialog fills the controls from the working
  // copy.
  if (!dialog.Load(crossingIndex, culvertIndex)) return false;
  return RunModal(dialog) == IDOK;
}

// Fills the shared table through which dialogs open one another, so it has to run before an entry
// is called. The crossing entry turns the bool into IDOK or IDCANCEL, so an index outside the
// store looks like a cancel to its caller. A nonzero mode asks for the tree rebuild.
void RegisterInputDialogEntries() {
  DialogEntries& entries = GetDialogEntries();
  RegisterResultsDialogEntries();  // its Analyze button's road
  entries.crossingInput = [](int crossing, int culvert, int mode) {
    return ShowCrossingInputDialog(crossing, culvert, mode != 0) ? IDOK : IDCANCEL;
  };
  entries.itemNotes = [](int crossing, int culvert) { return ShowItemNotes(crossing, culvert); };
  entries.projectNotes = [](std::string& title, std::string& designer, ProjectDate& date,
                            std::string& notes) { EditProjectNotes(title, designer, date, notes); };
  RegisterRowCommandEntries();
  Alternatives::RegisterAlternativeDesignsEntries();
}
