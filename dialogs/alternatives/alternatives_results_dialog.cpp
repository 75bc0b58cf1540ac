// The alternatives results table: the grid of rows, the ticks, the buttons and the export.
#include "dialogs/alternatives/alternatives_results_dialog.h"

#include "foundation/settings/analysis_options.h"
#include "foundation/random_guid.h"
#include "foundation/shape_db/shape_db.h"
#include "foundation/numbers/units.h"
#include "platform/desktop/file_dialogs.h"
#include "project/project_file.h"
#include "project/project_store.h"
#include "reports/report_writer.h"
#include "ui/dialog/control_codes.h"
#include "ui/grid/grid_cell.h"
#include "ui/grid/sheet_rows.h"

namespace Alternatives {

namespace {

using D = CDlgAlternativesResultsCalc;

constexpr int kTitleRowHeight = 55;  // px
constexpr int kTitleWeight = 700;

// A unit string brings its own separator: a line feed puts the unit below the title, while the
// three-line depth titles take it after a space on their last line.
struct Column {
  const char* title;
  const char* usUnit;
  const char* siUnit;
  int width;  // px
};

// The order here is the order of the grid's columns, and FillResultsGrid fills the cells by
// number, so a column moved here must be moved there too. Column 0 has no width and stays out of
// sight; column 1 carries the tick box.
const Column kColumns[D::kColumnCount] = {
    {"", "", "", 0},
    {"", "", "", 25},
    {"Shape", "", "", 75},
    {"Material", "", "", 150},
    {"Inlet\nConfiguration", "", "", 150},
    {"Group", "", "", 75},
    {"Subgroup", "", "", 75},
    {"Span", "\n(ft)", "\n(m)", 40},
    {"D", "\n(ft)", "\n(m)", 40},
    {"#\nBarrels", "", "", 50},
    {"Culvert\nFlow", "\n(cfs)", "\n(cms)", 65},
    {"Roadway\nFlow", "\n(cfs)", "\n(cms)", 65},
    {"HW\nElevation", "\n(ft)", "\n(m)", 75},
    {"Inlet\nControl\nDepth", " (ft)", " (m)", 50},
    {"Outlet\nControl\nDepth", " (ft)", " (m)", 50},
    {"Flow\nType", "", "", 50},
    {"Outlet\nDepth", "\n(ft)", "\n(m)", 50},
    {"Outlet\nVelocity", "\n(ft/s)", "\n(m/s)", 55},
    {"HW/D", "", "", 50},
};

// An index out of range, negative ones included, gives null instead of a read past the end, so the
// lookups below can chain without checks of their own.
template <class T>
const T* At(const std::vector<T>& items, int i) {
  return i >= 0 && static_cast<size_t>(i) < items.size() ? &items[static_cast<size_t>(i)] : nullptr;
}

// Both numbers are 1-based: shape 1, material 2 reads g_shapeDatabase[0].m_materials[1]. A number
// of 0 becomes index -1 and so gives null.
const ShapeDbMaterial* DbMaterial(int shape, int material) {
  const ShapeDbShape* s = At(g_shapeDatabase, shape - 1);
  return s ? At(s->m_materials, material - 1) : nullptr;
}

// Unlike the shape and the material, the category is already a 0-based index and is used as it
// stands.
const ShapeDbCategory* DbCategory(int shape, int material, int category) {
  const ShapeDbMaterial* m = DbMaterial(shape, material);
  return m ? At(m->m_categories, category) : nullptr;
}

// Lengths (and the velocity, by the same factor) and flows in the display units.
double Length(double feet, bool si) { return si ? ConvertUnits("ft", "m", feet) : feet; }
double Flow(double cfs, bool si) { return si ? ConvertUnits("cfs", "cms", cfs) : cfs; }

void SetNumberCell(CSpreadSheetZOLT& grid, int row, int col, double value) {
  SetFloatCell(grid, row, col, value, 2);
  SetCellReadOnly(grid, row, col);
}

}  // namespace

std::string GetShapeText(int shape) {
  const ShapeDbShape* s = At(g_shapeDatabase, shape - 1);
  return s ? s->m_name : std::string();
}

std::string GetMaterialText(int shape, int material) {
  const ShapeDbMaterial* m = DbMaterial(shape, material);
  return m ? m->m_name : std::string();
}

// Inlets are looked up in the material's first entrance type only; the search names its inlets
// from the same list, so the index means the same in both places.
std::string GetInletConfigText(int shape, int material, int inletConfig) {
  const ShapeDbMaterial* m = DbMaterial(shape, material);
  const ShapeDbEntranceType* e = m ? At(m->m_entranceTypes, 0) : nullptr;
  const ShapeDbInlet* inlet = e ? At(e->m_inlets, inletConfig) : nullptr;
  return inlet ? PrintedText(inlet->m_name) : std::string();  // the angle sign as printed
}

// The group name comes from the material's first category whatever category is asked for. A
// category out of range still gives that name with ": " and nothing after it; only a material that
// is missing or has no categories gives an empty text.
std::string GetGroupText(int shape, int material, int category) {
  const ShapeDbMaterial* m = DbMaterial(shape, material);
  if (!m || m->m_categories.empty()) return std::string();
  const ShapeDbCategory* c = At(m->m_categories, category);
  return m->m_categories.front().m_groupName + ": " + (c ? c->m_name : std::string());
}

// Here the group name comes from the size table itself. If the material has categories but the
// table is not found, the text is ": " and not empty.
std::string GetSubgroupText(int shape, int material, int category, int sizeTable) {
  const ShapeDbMaterial* m = DbMaterial(shape, material);
  if (!m || m->m_categories.empty()) return std::string();
  const ShapeDbCategory* c = DbCategory(shape, material, category);
  const ShapeDbSizeTable* t = c ? At(c->m_englishTables, sizeTable) : nullptr;
  return t ? t->m_groupName + ": " + t->m_name : std::string(": ");
}

// The button row ends flush with the grid: Close starts at 557 and is 50 wide, which gives 607,
// the same as the grid's 7 + 600. The size grip fills the corner, 602 + 12 = 614 and 313 + 12 =
// 325, so a change of the dialog's size must move it too.
DialogTemplate CDlgAlternativesResultsCalc::Template() {
  DialogTemplate t;
  t.id = kTemplateId;
  t.title = "Results Table";
  t.width = 614;
  t.height = 325;
  t.resizable = true;
  t.controls = {
      {ControlKind::kGrid, kGridId, "", 7, 7, 600, 290},
      {ControlKind::kButton, kToggleAllId, "Toggle All Rows", 7, 304, 80, 14},
      {ControlKind::kButton, kExportId, "Export Selected Crossings...", 337, 304, 105, 14},
      {ControlKind::kButton, kUpdateId, "Update To Selected Crossing", 447, 304, 105, 14},
      {ControlKind::kButton, kCloseId, "Close", 557, 304, 50, 14},
      {ControlKind::kSizeGrip, kSizeGripId, "", 602, 313, 12, 12},
  };
  return t;
}

// m_selected gets one flag for each row and is read with the same index as m_results; nothing
// later changes the length of either, which the unchecked indexing below relies on.
CDlgAlternativesResultsCalc::CDlgAlternativesResultsCalc(AlternativesCalc& calc,
                                                         CDialogZOLT* parent)
    : CDialogZOLT(Template(), parent),
      m_results(calc.m_results),
      m_selected(calc.m_results.size(), false),
      m_calc(&calc) {}

// The buttons are set after the grid is filled; as no row is ticked yet, both Export and Update
// start disabled.
bool CDlgAlternativesResultsCalc::OnInitDialog() {
  CDialogZOLT::OnInitDialog();
  SetTitle("Alternative Designs");
  FillResultsGrid();
  UpdateButtons();
  return true;
}

// Rebuilds the whole grid from m_results and m_selected, so it can be called again after any
// change of the ticks. The grid is only a view: no value is read back from it.
void CDlgAlternativesResultsCalc::FillResultsGrid() {
  CSpreadSheetZOLT& grid = *Grid(kGridId);
  const bool si = IsSIUnits() != 0;
  const int rows = static_cast<int>(m_results.size());
  grid.SetHandleTabKey(true);
  grid.DeleteAllItems();
  grid.SetRowCount(rows + 1);
  grid.SetColumnCount(kColumnCount);
  grid.SetFixedRowCount(1);
  g_sheetColumnCount = kColumnCount;
  AddParameterHeaderRow(grid);
  for (int c = 0; c < kColumnCount; ++c) {
    grid.SetText(0, c,
                 std::string(kColumns[c].title) + (si ? kColumns[c].siUnit : kColumns[c].usUnit));
    grid.SetFormat(0, c, kTextCenter | kTextWordBreak);
    grid.SetFontWeight(0, c, kTitleWeight);
  }
  grid.SetRowHeight(0, kTitleRowHeight);

  for (int i = 0; i < rows; ++i) {
    const AlternativesResultsCalc& r = m_results[static_cast<size_t>(i)];
    // Grid row 0 holds the titles, so result 0 stands in grid row 1.
    const int g = i + 1;
    SetToggleCell(grid, g, 1, "", m_selected[static_cast<size_t>(i)] ? 1 : 0);
    SetTextCell(grid, g, 2, GetShapeText(r.m_shape), true);
    SetTextCell(grid, g, 3, GetMaterialText(r.m_shape, r.m_material), true);
    SetTextCell(grid, g, 4, GetInletConfigText(r.m_shape, r.m_material, r.m_inletConfig), true);
    SetTextCell(grid, g, 5, GetGroupText(r.m_shape, r.m_material, r.m_category), true);
    SetTextCell(grid, g, 6, GetSubgroupText(r.m_shape, r.m_material, r.m_category, r.m_sizeTable),
                true);
    SetNumberCell(grid, g, 7, Length(r.m_span, si));
    SetNumberCell(grid, g, 8, Length(r.m_rise, si));
    SetIntCell(grid, g, 9, r.m_numBarrels);
    SetCellReadOnly(grid, g, 9);
    SetNumberCell(grid, g, 10, Flow(r.m_culvertFlow, si));
    SetNumberCell(grid, g, 11, Flow(r.m_roadwayFlow, si));
    SetNumberCell(grid, g, 12, Length(r.m_hwElevation, si));
    SetNumberCell(grid, g, 13, Length(r.m_inletControlDepth, si));
    // The conversion keeps the sign, so the test for a negative depth works in either unit system.
    // A depth of exactly 0 is shown as a number, a negative one as "0.0*".
    const double outletControl = Length(r.m_outletControlDepth, si);
    if (outletControl < 0.0)
      SetTextCell(grid, g, 14, "0.0*", true);
    else
      SetNumberCell(grid, g, 14, outletControl);
    SetTextCell(grid, g, 15, r.m_flowType, false);
    SetCellReadOnly(grid, g, 15);
    SetNumberCell(grid, g, 16, Length(r.m_outletDepth, si));
    // The length factor also serves for ft/s to m/s, since the seconds do not change: 10 ft/s is
    // shown as 3.05 m/s.
    SetNumberCell(grid, g, 17, Length(r.m_outletVelocity, si));
    // A ratio of two lengths is the same in both unit systems, so it is not converted.
    SetNumberCell(grid, g, 18, r.m_hwOverD);
  }
  for (int c = 0; c < kColumnCount; ++c) grid.SetColumnWidth(c, kColumns[c].width);
  StripeRows(grid, 1, rows);
}

// Counts the flags and not the grid's cells, and must be called after each change of m_selected.
// No tick disables both buttons, one tick enables both, and three ticks leave only the export.
int CDlgAlternativesResultsCalc::UpdateButtons() {
  int ticked = 0;
  for (bool t : m_selected) ticked += t ? 1 : 0;
  EnableItem(kExportId, ticked >= 1);
  EnableItem(kUpdateId, ticked == 1);
  return ticked;
}

// The row is a grid row, so a click on the titles (row 0) is ignored and grid row 3 flips
// m_selected[2]. The refill then shows the new flag.
void CDlgAlternativesResultsCalc::OnGridCellButtonClick(int row) {
  if (row < 1 || static_cast<size_t>(row) > m_selected.size()) return;
  m_selected[static_cast<size_t>(row - 1)] = !m_selected[static_cast<size_t>(row - 1)];
  FillResultsGrid();
  UpdateButtons();
}

void CDlgAlternativesResultsCalc::OnToggleAllRows() {
  const int n = static_cast<int>(m_results.size());
  const int k = UpdateButtons();
  // The half is taken in whole numbers. Of 10 rows, 4 ticked ones lead to all being ticked, while
  // 5 lead to all being cleared.
  const bool tick = k < n / 2;
  m_selected.assign(m_selected.size(), tick);
  FillResultsGrid();
  UpdateButtons();
}

// Writes one crossing for each ticked row, in table order. It does not check for a tick itself:
// the button is disabled without one, and a direct call would pass the writer an empty list.
void CDlgAlternativesResultsCalc::OnExportSelectedCrossings() {
  FileDialogRequest request;
  request.filter = "QV-7 Project File (*.qv7)| *.qv7||";
  request.defaultExtension = "qv7";
  request.confirmOverwrite = true;
  std::string path;
  // A cancelled file dialog leaves before anything is built or written.
  if (!ShowSaveFileDialog(request, path)) return;
  std::vector<ECrossing> crossings;
  for (size_t i = 0; i < m_results.size(); ++i) {
    if (!m_selected[i]) continue;
    // Each row on a fresh copy, so that no row inherits another's size data; each crossing
    // its own identity, since the host link and the reader find crossings by it.
    ECrossing crossing = m_calc->m_trialCrossing;
    m_results[i].ApplyToCrossing(crossing);
    GuidValue guid;
    GenerateRandomGuid(guid);
    crossing.SetCrossGuid(guid);
    crossings.push_back(crossing);
  }
  // The writer takes the file as the project's; the engineer's own project stays the one
  // a later Save writes.
  const std::string projectPath = GetProjectFileName();
  WriteProjectFile(path, crossings);
  SetProjectFileName(projectPath);
}

// The update button works only with exactly one tick, so on that path the first ticked row is also
// the only one.
AlternativesResultsCalc CDlgAlternativesResultsCalc::GetChosenAlternative() const {
  for (size_t i = 0; i < m_results.size(); ++i)
    if (m_selected[i]) return m_results[i];
  return AlternativesResultsCalc();
}

// Update closes the dialog through OnOK, and the caller then reads the row with
// GetChosenAlternative. Clicks on other controls and other codes go on to the base class.
int CDlgAlternativesResultsCalc::OnCommand(int id, int code) {
  if (code == BN_CLICKED) {
    switch (id) {
      case kToggleAllId: OnToggleAllRows(); return 1;
      case kExportId: OnExportSelectedCrossings(); return 1;
      case kUpdateId: OnOK(); return 1;
      case kCloseId: OnCancel(); return 1;
      default: break;
    }
  }
  return CDialogZOLT::OnCommand(id, code);
}

int CDlgAlternativesResultsCalc::OnGridNotify(int id, int code, int row, int col) {
  // The column need not be tested, because column 1 holds the only toggle cells this dialog makes.
  // The refill keeps the order and number of rows, so the row passed on to the base class still
  // fits.
  if (id == kGridId && code == GN_CELLBUTTONCLICK) OnGridCellButtonClick(row);
  return CDialogZOLT::OnGridNotify(id, code, row, col);
}

// The grid takes up the whole change of size and the controls below it only move. With dx 100 and
// dy 50 the grid grows by both, Toggle All moves down 50, and the right-hand buttons and the grip
// move 100 across and 50 down.
void CDlgAlternativesResultsCalc::ResizeControls(int dx, int dy) {
  MoveControl(kGridId, 0, 0, dx, dy);
  MoveControl(kToggleAllId, 0, dy, 0, 0);
  for (int id : {kExportId, kUpdateId, kCloseId, kSizeGripId}) MoveControl(id, dx, dy, 0, 0);
  NotifyChanged();
}

}  // namespace Alternatives
