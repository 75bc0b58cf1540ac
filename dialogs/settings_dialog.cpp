/*
 * Runs the settings dialog, in which a tree picks a page and a grid shows and edits its values.
 * Opening copies the selected profile and four defaults from the database into m_profile and
 * m_settings; an edited cell changes m_settings, and the page is then rebuilt from it. Only OK
 * writes the copies back. The m_busy flag holds off selection handling and grid filling while the
 * tree is rebuilt, and the tree keeps raw pointers to items that the dialog owns.
 */
#include "dialogs/settings_dialog.h"

#include <algorithm>

#include "channel/profile_database.h"
#include "foundation/settings/analysis_options.h"
#include "ui/dialog/modal.h"
#include "ui/grid/sheet_rows.h"

namespace ProfileDlgQV {

namespace {

// The labels are also keys: OnGridNotify finds the setting to change by comparing column 0 with
// these texts, so each must stay distinct.
const char* const kUnitsLabel = "Default Units:";
const char* const kOutletLabel = "Default selection for Outlet Control:";
const char* const kExitLossLabel = "Default selection for Exit Loss:";
const char* const kIconLabel = "Icon size:";
// The order of each option list carries meaning, because settings are set from and turned into
// positions: SI is position 1, profiles and the standard method are position 0.
const std::vector<std::string> kUnitsOptions = {"U.S. Customary Units", "SI Units (Metric)"};
const std::vector<std::string> kOutletOptions = {"Outlet Control: Profiles",
                                                 "Outlet Control: Full Flow"};
const std::vector<std::string> kExitLossOptions = {"Exit Loss: Standard Method", "Exit Loss: USU"};
// The position itself is the stored preference: 0 Auto, 1 Small, 2 Large.
const std::vector<std::string> kIconOptions = {"Auto", "Small", "Large"};
const char* const kProgramName = "QV-7";

constexpr int kColumnWidths[] = {150, 175, 40};  // px: parameter, value, units; notes fill the rest

// The tree moves up into the place of the hidden buttons.
constexpr int kTreeMoves[2][2] = {{-34, 72}, {-20, 30}};

const DialogTemplate kTemplate{
    CDlgFWProfile::kTemplateId,
    "Settings",  // File > Settings opens it
    443,
    258,
    true,
    {
        {ControlKind::kTree, CDlgFWProfile::kTreeId, "", 7, 40, 118, 160},
        {ControlKind::kButton, 1087, "Add Culvert Assessment Profile", 7, 7, 118, 14},
        {ControlKind::kButton, 1088, "Add Riprap Class", 7, 24, 118, 14},
        {ControlKind::kButton, 1013, "Duplicate", 7, 205, 57, 14},
        {ControlKind::kButton, 4, "Delete", 68, 205, 57, 14},
        {ControlKind::kButton, 1091, "Set as Default", 7, 222, 57, 14},
        {ControlKind::kButton, 1015, "Plot", 68, 222, 57, 14},
        {ControlKind::kGrid, CDlgFWProfile::kGridId, "", 131, 7, 305, 221},
        {ControlKind::kButton, IDOK, "OK", 330, 237, 50, 14, kStyleDefault},
        {ControlKind::kButton, IDCANCEL, "Cancel", 386, 237, 50, 14},
        {ControlKind::kSizeGrip, CDlgFWProfile::kSizeGripId, "", 431, 246, 12, 12},
    }};

// Answers the position of the first equal text, or -1 when the text is not in the list.
int IndexOf(const std::vector<std::string>& options, const std::string& text) {
  const auto it = std::find(options.begin(), options.end(), text);
  return it == options.end() ? -1 : static_cast<int>(it - options.begin());
}

}  // namespace

// The gradation units shape the starting profile, which stays in use only when the database has no
// selected profile to load. The template's plain tree is swapped for a CTreeCtrlFW with the same
// id and rectangle; the dialog's control list takes ownership and m_tree only points at it.
CDlgFWProfile::CDlgFWProfile(const std::string& gradationUnits, CDialogZOLT* parent)
    : CDialogZOLT(kTemplate, parent), m_profile(gradationUnits) {
  auto tree = std::make_unique<CTreeCtrlFW>(kTreeId, "", GetControl(kTreeId)->Rect(), kStyleNone);
  m_tree = static_cast<CTreeCtrlFW*>(ReplaceControl(std::move(tree)));
}

CDlgFWProfile::~CDlgFWProfile() = default;

bool CDlgFWProfile::OnInitDialog() {
  CDialogZOLT::OnInitDialog();
  EProfileDatabase database;
  // An index at or past the count means there is nothing to load: with index 0 and count 0 the
  // test 0 < 0 fails and m_profile stays as constructed.
  if (static_cast<std::int32_t>(database.GetSelectedProfileIndex()) <
      static_cast<std::int64_t>(database.GetProfileCount()))
    m_profile = database.GetSelectedProfile();
  m_settings.defaultUnitsSI = database.GetDefaultUnits();
  m_settings.defaultOutletProfiles = database.GetDefaultOutletProfiles();
  m_settings.defaultExitLossStandard = database.GetDefaultExitLossStandard();
  m_settings.iconSizePreference = database.GetIconSizePreference();
  g_sheetUnitsSI = GetUnitSystemFlag() != 0;

  for (int id : kHiddenButtons) ShowItem(id, false);
  // The two steps add up: the tree goes up by 34 + 20 = 54 and grows by 72 + 30 = 102, so its
  // lower edge ends 48 further down.
  for (const auto& move : kTreeMoves) MoveControl(kTreeId, 0, move[0], 0, move[1]);

  SetupTreeImages();
  // Selecting the item during this build gives FillGrid a page to show; builds made with the flag
  // off insert the item unselected.
  m_selectFirst = true;
  BuildTree();
  m_selectFirst = false;
  FillGrid();
  // Column 1 holds the values, so the focus starts on a cell that can be edited.
  FocusGridCell(*this, kGridId, 2, 1);
  return false;
}

void CDlgFWProfile::SetupTreeImages() {
  m_busy = true;
  // Size 16 takes the small bitmap; any other size takes the large one.
  const int size = EProfileDatabase().GetIconSize();
  m_tree->SetImageList(size, size == 16 ? kBitmapSmallIcons : kBitmapLargeIcons);
  BuildTree();
  m_busy = false;
}

// The tree is emptied before the items are replaced, because its entries point at the old ones.
// The flag is a plain bool, not a count: it is cleared here even if the caller had set it, and
// must be clear before FillGrid, which otherwise returns at once.
void CDlgFWProfile::BuildTree() {
  m_busy = true;
  m_tree->DeleteAllItems();
  m_items.clear();
  // The system item is made, not shown; making it no longer marks the database modified.
  m_systemItem = std::make_unique<ETreeItemRoot>();
  m_userItem = std::make_unique<ETreeItemUserSettingRoot>();
  InsertTreeItem(m_userItem.get(), kTreeRoot, m_selectFirst);
  m_busy = false;
  FillGrid();
}

// The tree stores the bare item pointer, so the item must outlive its entry. The pointer is
// attached before the selection is made, so a selection callback can already find it. Only expand
// state 2 opens the entry; the user item reports 1 and starts collapsed.
TreeItem CDlgFWProfile::InsertTreeItem(EProfileTreeItem* item, TreeItem parent, bool select) {
  const TreeItem handle = m_tree->InsertItem(item->GetName(), parent, item->HasChildren());
  m_tree->SetItemData(handle, item);
  if (item->GetImage() > 0) m_tree->SetItemImage(handle, item->GetImage(), item->GetImage());
  m_tree->SetExpanded(handle, item->GetExpandState() == 2);
  if (select) m_tree->SelectItem(handle);
  item->m_handle = handle;
  return handle;
}

void CDlgFWProfile::OnTreeSelChanged(CTreeCtrlFW& tree, TreeItem item) {
  if (m_busy) return;
  SetFocusControl(kTreeId);
  if (auto* data = static_cast<EProfileTreeItem*>(tree.GetItemData(item))) data->Select();
  FillGrid();
}

// The rebuild destroys the item that data points to, so nothing may use that pointer afterwards.
void CDlgFWProfile::OnTreeLabelEdited(CTreeCtrlFW& tree, const std::string&, TreeItem item) {
  if (auto* data = static_cast<EProfileTreeItem*>(tree.GetItemData(item)))
    data->SetName(tree.GetItemText(item));
  BuildTree();  // the fixed items take their own names back
}

void CDlgFWProfile::OnTreeItemExpanded(CTreeCtrlFW& tree, TreeItem item) {
  if (auto* data = static_cast<EProfileTreeItem*>(tree.GetItemData(item))) data->OnExpanded();
}

// Fills the grid for a selected User Settings item; with no selection or another type the grid is
// left empty.
void CDlgFWProfile::FillGrid() {
  if (m_busy) return;
  const auto* item =
      static_cast<const EProfileTreeItem*>(m_tree->GetItemData(m_tree->GetSelectedItem()));
  if (item && item->GetType() == kTreeItemUserSettings) {
    FillSettingsPage();
    return;
  }
  Grid(kGridId)->DeleteAllItems();
  Grid(kGridId)->Redraw();
}

void CDlgFWProfile::FillSettingsPage() {
  CSpreadSheetZOLT& grid = *Grid(kGridId);
  // The focus cell is read before the rows are deleted and put back at the end, so an edit does
  // not lose the user's place.
  const CellId focus = grid.GetFocusCell();
  grid.DeleteAllItems();
  // The shared column count is kept equal to the grid's own, and both are set before the helpers
  // add rows. The five rows are one header and four settings.
  g_sheetColumnCount = 4;
  grid.SetColumnCount(4);
  grid.SetRowCount(5);
  grid.SetFixedRowCount(1);
  AddParameterHeaderRow(grid);
  const std::string startNote =
      std::string(kProgramName) +
      " will startup with this option; reading a file may change the selection";
  int row = 0;
  AddComboRow(grid, row, kUnitsLabel, kUnitsOptions, m_settings.defaultUnitsSI ? 1 : 0,
              std::string(kProgramName) +
                  " will startup with these units; reading a file may change the selected units.");
  AddComboRow(grid, row, kOutletLabel, kOutletOptions, m_settings.defaultOutletProfiles ? 0 : 1,
              startNote);
  AddComboRow(grid, row, kExitLossLabel, kExitLossOptions,
              m_settings.defaultExitLossStandard ? 0 : 1, startNote);
  AddComboRow(grid, row, kIconLabel, kIconOptions, m_settings.iconSizePreference,
              std::string("Toolbar icon size preference; ") + kProgramName +
                  " needs to restart for this change");
  for (int col = 0; col < 3; ++col) grid.SetColumnWidth(col, kColumnWidths[col]);
  // A label wider than its column would be cut: the column takes the widest label.
  grid.AutoSizeColumn(0);
  // Column 0 is never narrower than its default: an automatic width of 120 becomes 150, while 210
  // stays. The notes column comes last because it takes what the others leave.
  grid.SetColumnWidth(0, std::max(grid.GetColumnWidth(0), kColumnWidths[0]));
  FitNotesColumn();
  if (grid.IsValid(focus.row, focus.col)) grid.SetFocusCell(focus.row, focus.col);
  grid.Redraw();
}

// Handles finished edits in the value column only; 0 means not handled. The texts are copied out
// first, since the refill deletes the rows they came from. Choosing "Outlet Control: Full Flow"
// gives position 1, so defaultOutletProfiles becomes false.
int CDlgFWProfile::OnGridNotify(int id, int code, int row, int col) {
  if (id != kGridId || code != GVN_ENDLABELEDIT || col != 1) return 0;
  CSpreadSheetZOLT& grid = *Grid(kGridId);
  const std::string label = grid.GetText(row, 0);
  const std::string value = grid.GetText(row, 1);
  if (label == kUnitsLabel)
    m_settings.defaultUnitsSI = IndexOf(kUnitsOptions, value) > 0;
  else if (label == kOutletLabel)
    m_settings.defaultOutletProfiles = IndexOf(kOutletOptions, value) == 0;
  else if (label == kExitLossLabel)
    m_settings.defaultExitLossStandard = IndexOf(kExitLossOptions, value) == 0;
  else if (label == kIconLabel)
    m_settings.iconSizePreference = IndexOf(kIconOptions, value);
  else
    return 0;
  FillGrid();
  return 1;
}

// The working copies reach the database here. When the selected index is past the last profile, a
// standard one is added first, so that SetSelectedProfile has an entry to replace. The base class
// call comes last, after everything is stored.
void CDlgFWProfile::OnOK() {
  EProfileDatabase database;
  database.SetDefaultUnits(m_settings.defaultUnitsSI);
  database.SetDefaultOutletProfiles(m_settings.defaultOutletProfiles);
  database.SetDefaultExitLossStandard(m_settings.defaultExitLossStandard);
  database.SetIconSizePreference(m_settings.iconSizePreference);
  m_profile.SortRiprapClasses();
  if (static_cast<std::int32_t>(database.GetSelectedProfileIndex()) >=
      static_cast<std::int64_t>(database.GetProfileCount()))
    database.AddStandardProfile();
  database.SetSelectedProfile(m_profile);
  database.SetSettingsModified();
  CDialogZOLT::OnOK();
}

void CDlgFWProfile::OnCancel() { EndDialog(IDCANCEL); }

// Does nothing until the settings page has set up its four columns. With widths 150, 175 and 40 a
// client width of 600 leaves 235 for the notes; a client width of 300 would leave less than
// nothing, so the column gets 1.
void CDlgFWProfile::FitNotesColumn() {
  CSpreadSheetZOLT& grid = *Grid(kGridId);
  if (grid.GetColumnCount() != 4) return;
  const int used = grid.GetColumnWidth(0) + grid.GetColumnWidth(1) + grid.GetColumnWidth(2);
  grid.SetColumnWidth(3, std::max(1, grid.GetClientWidth() - used));
}

// The grid is resized before the notes column is fitted, because the fit reads the new client
// width. The tree grows in height only, the buttons and size grip just move.
void CDlgFWProfile::ResizeControls(int dx, int dy) {
  MoveControl(kGridId, 0, 0, dx, dy);
  FitNotesColumn();
  MoveControl(IDOK, dx, dy, 0, 0);
  MoveControl(IDCANCEL, dx, dy, 0, 0);
  MoveControl(kSizeGripId, dx, dy, 0, 0);
  MoveControl(kTreeId, 0, 0, 0, dy);
}

}  // namespace ProfileDlgQV

bool ShowProfileDialog() {
  EProfileDatabase database;
  ProfileDlgQV::CDlgFWProfile dialog(database.GetGradationUnits());
  return RunModal(dialog) == IDOK;
}
