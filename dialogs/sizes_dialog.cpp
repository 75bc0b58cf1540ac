/*
 * Lets the user pick a listed size for a culvert and writes the choice back on OK. InitFromCulvert
 * must run before the dialog is shown: it keeps a pointer to the culvert and decides from the
 * group names which lists are needed. The lists set a category index and a size table index,
 * ShownTable turns these into a table, and FillSizeGrid shows one row for each size. Grid row 0 is
 * the header, so size index n is row n + 1 throughout. The culvert stays unchanged until OnOK.
 */
#include "dialogs/sizes_dialog.h"

#include <cstdio>
#include <string>

#include "engine/barrel/culvert_calcs.h"
#include "engine/barrel/shape_db_apply.h"
#include "foundation/settings/analysis_options.h"
#include "foundation/shape_db/shape_db.h"
#include "foundation/numbers/units.h"
#include "ui/color_ref.h"
#include "ui/dialog/control_codes.h"
#include "ui/dialog/dialog_controls.h"
#include "ui/dialog/modal.h"
#include "ui/grid/sheet_rows.h"
#include "ui/grid/spreadsheet.h"

namespace {

using InputDlgs::CDlgIrregularSizes;

const char* const kPickText = "Click on the spreadsheet to select a size";

// Two layouts share the same area: one grid over the full height, or a lower grid beneath the two
// lists. Both end at the same lower edge (4 + 272 = 98 + 178 = 276), and OnInitDialog shows just
// one of them.
const DialogTemplate kTemplate{
    CDlgIrregularSizes::kTemplateId,
    "Available Sizes",
    362,
    304,
    true,
    {
        {ControlKind::kGroupBox, CDlgIrregularSizes::kCategoryFrameId, "Current or Historic Sizes",
         7, 4, 171, 90},
        {ControlKind::kListBox, CDlgIrregularSizes::kFirstListId, "", 14, 16, 157, 72},
        {ControlKind::kGroupBox, CDlgIrregularSizes::kTableFrameId, "Corrugation and Size Range",
         184, 4, 171, 90},
        {ControlKind::kListBox, CDlgIrregularSizes::kSecondListId, "", 191, 16, 157, 72},
        {ControlKind::kGroupBox, CDlgIrregularSizes::kGridFullFrameId, kPickText, 7, 4, 348, 272},
        {ControlKind::kGrid, CDlgIrregularSizes::kGridFullId, "", 14, 16, 334, 254},
        {ControlKind::kGroupBox, CDlgIrregularSizes::kGridBelowFrameId, kPickText, 7, 98, 348, 178},
        {ControlKind::kGrid, CDlgIrregularSizes::kGridBelowId, "", 14, 110, 334, 160},
        {ControlKind::kButton, IDOK, "OK", 251, 283, 50, 14, kStyleDefault},
        {ControlKind::kButton, IDCANCEL, "Cancel", 305, 283, 50, 14},
    }};

// The format may use one or both doubles; printf ignores a surplus argument. Text beyond 95
// characters is cut.
std::string Format(const char* format, double a, double b = 0.0) {
  char text[96];
  std::snprintf(text, sizeof text, format, a, b);
  return text;
}

// A parameter marked m_secondPart is shown together with the one after it. In English units the
// title names both units, such as "(ft-in)" for feet and inches; in SI the pair is a single value
// with one metric unit. A parameter without a unit gets its bare name.
std::string Title(const ShapeDbParameter& p, const ShapeDbParameter* next, bool si) {
  if (p.m_secondPart && next && !si)
    return p.m_name + " (" + p.m_englishUnits + "-" + next->m_englishUnits + ")";
  const std::string& unit = si ? p.m_metricUnits : p.m_englishUnits;
  return unit.empty() ? p.m_name : p.m_name + " (" + unit + ")";
}

// The half of a size change, odd changes alternating between rounding down and up.
int Half(int d, bool& upToggle, bool& downToggle) {
  int half = d / 2;
  // With the toggle off, a change of 5 gives 2 and turns it on; the next 5 gives 3. Two such steps
  // thus add up to 5, half of 10, and no unit is lost.
  if (d > 0 && d % 2 != 0) {
    if (upToggle) ++half;
    upToggle = !upToggle;
  } else if (d < 0 && d % 2 != 0) {
    // Division rounds toward zero, so -5 / 2 is -2 and the other half of the pair needs -3.
    // Shrinking has its own toggle, apart from growing.
    if (downToggle) --half;
    downToggle = !downToggle;
  }
  return half;
}

}  // namespace

namespace InputDlgs {

CDlgIrregularSizes::CDlgIrregularSizes(CDialogZOLT* parent) : CDialogZOLT(kTemplate, parent) {}

// Shape and material codes count from 1, the database vectors from 0. A code of 0 would wrap to a
// huge unsigned index, and the tests turn that into null before anything is read. The result
// points into g_shapeDatabase and holds only while those vectors are left alone.
const std::vector<ShapeDbCategory>* CDlgIrregularSizes::Categories() const {
  if (!m_culvert) return nullptr;
  const size_t shape = static_cast<size_t>(m_culvert->m_shapeCode - 1);
  const size_t material = static_cast<size_t>(m_culvert->m_material - 1);
  if (m_culvert->m_shapeCode < 1 || shape >= g_shapeDatabase.size()) return nullptr;
  const std::vector<ShapeDbMaterial>& materials = g_shapeDatabase[shape].m_materials;
  if (m_culvert->m_material < 1 || material >= materials.size()) return nullptr;
  return &materials[material].m_categories;
}

// Null stands for no culvert, no matching shape or material, or an index out of range, so callers
// test just the pointer.
const ShapeDbCategory* CDlgIrregularSizes::Category(int index) const {
  const std::vector<ShapeDbCategory>* categories = Categories();
  if (!categories || index < 0 || static_cast<size_t>(index) >= categories->size()) return nullptr;
  return &(*categories)[static_cast<size_t>(index)];
}

// The table comes from the English set even in an SI project; FillSizeGrid converts the values for
// display.
const ShapeDbSizeTable* CDlgIrregularSizes::ShownTable() const {
  const ShapeDbCategory* category = Category(m_categoryIndex);
  if (!category || m_sizeTableIndex < 0 ||
      static_cast<size_t>(m_sizeTableIndex) >= category->m_englishTables.size())
    return nullptr;
  return &category->m_englishTables[static_cast<size_t>(m_sizeTableIndex)];
}

// The dialog keeps the culvert's address, so the culvert must outlive it. A stored size index of 4
// selects row 5; an index of -1 gives row 0, which counts as no selection.
bool CDlgIrregularSizes::InitFromCulvert(EQV7CulvertCalcs& culvert, int column) {
  m_culvert = &culvert;
  m_column = column;
  m_categoryIndex = culvert.m_sizeCategory;
  m_sizeTableIndex = culvert.m_sizeTable;
  m_selectedRow = culvert.m_sizeIndex + 1;
  const ShapeDbCategory* first = Category(0);
  if (!first) return true;
  // The first category and its first table decide the layout for all: a category group name alone
  // gives mode 0 (one list of categories), both names give mode 1 (categories and tables), a table
  // group name alone gives mode 2 (one list of tables). With neither, m_mode keeps its value.
  const bool tableGroup =
      !first->m_englishTables.empty() && !first->m_englishTables[0].m_groupName.empty();
  if (!first->m_groupName.empty()) {
    m_mode = tableGroup ? 1 : 0;
    if (tableGroup) m_secondSelection = m_sizeTableIndex + 1;
    m_firstSelection = m_categoryIndex + 1;
  } else if (tableGroup) {
    m_mode = 2;
    m_secondSelection = m_sizeTableIndex + 1;
  }
  return true;
}

bool CDlgIrregularSizes::OnInitDialog() {
  CDialogZOLT::OnInitDialog();
  // Mode 3 has no lists, so the grid takes the full height; the second list belongs to mode 1
  // alone.
  const bool full = m_mode == 3;
  ShowItem(kGridFullId, full);
  ShowItem(kGridFullFrameId, full);
  ShowItem(kGridBelowId, !full);
  ShowItem(kGridBelowFrameId, !full);
  ShowItem(kFirstListId, !full);
  ShowItem(kCategoryFrameId, !full);
  ShowItem(kSecondListId, m_mode == 1);
  ShowItem(kTableFrameId, m_mode == 1);
  if (m_mode == 0 || m_mode == 1) {
    const ShapeDbCategory* shown = Category(m_mode == 0 ? m_firstSelection - 1 : 0);
    if (shown) SetItemText(kCategoryFrameId, shown->m_groupName);
  } else if (m_mode == 2) {
    const ShapeDbCategory* category = Category(m_firstSelection - 1);
    if (category && !category->m_englishTables.empty())
      SetItemText(kCategoryFrameId, category->m_englishTables[0].m_groupName);
  }
  // The first list is filled before the second because it resets an invalid m_categoryIndex, which
  // the second list and the size grid then read.
  if (m_mode != 3) FillFirstList();
  if (m_mode == 1) {
    const ShapeDbCategory* category = Category(m_firstSelection - 1);
    if (category && !category->m_englishTables.empty())
      SetItemText(kTableFrameId, category->m_englishTables[0].m_groupName);
    FillSecondList();
  }
  Grid(kGridBelowId)->SetHandleTabKey(true);
  Grid(kGridFullId)->SetHandleTabKey(true);
  FillSizeGrid();
  return true;
}

void CDlgIrregularSizes::FillFirstList() {
  CListControl& list = *List(kFirstListId);
  const std::vector<ShapeDbCategory>* categories = Categories();
  const int count = categories ? static_cast<int>(categories->size()) : 0;
  if (m_mode == 0 || m_mode == 1) {
    // An index stored in the culvert may not fit this shape and material, so one out of range
    // falls back to the first category.
    if (m_categoryIndex >= count || m_categoryIndex < 0) m_categoryIndex = 0;
    for (int i = 0; i < count; ++i)
      if (!(*categories)[static_cast<size_t>(i)].m_name.empty())
        list.AddString((*categories)[static_cast<size_t>(i)].m_name);
  } else if (m_mode == 2) {
    if (m_categoryIndex >= count || m_categoryIndex < 0) m_categoryIndex = 0;
    const ShapeDbCategory* category = Category(m_categoryIndex);
    // The empty vector gives the reference something to bind to when there is no category, and the
    // loop then adds nothing.
    const std::vector<ShapeDbSizeTable> none;
    const std::vector<ShapeDbSizeTable>& tables = category ? category->m_englishTables : none;
    if (m_sizeTableIndex >= static_cast<int>(tables.size()) || m_sizeTableIndex < 0)
      m_sizeTableIndex = 0;
    for (const ShapeDbSizeTable& t : tables) list.AddString(t.m_name);
  }
  list.SetCurSel(m_firstSelection - 1);
}

// Runs again at each change of category in mode 1, so the old entries are cleared first.
void CDlgIrregularSizes::FillSecondList() {
  CListControl& list = *List(kSecondListId);
  list.ResetContent();
  const ShapeDbCategory* category = Category(m_categoryIndex);
  if (!category) return;
  const std::vector<ShapeDbSizeTable>& tables = category->m_englishTables;
  // Index and selection are reset together to stay one apart: table index 3 in a category with two
  // tables becomes index 0, selection 1.
  if (m_sizeTableIndex >= static_cast<int>(tables.size()) || m_sizeTableIndex < 0) {
    m_sizeTableIndex = 0;
    m_secondSelection = 1;
  }
  for (const ShapeDbSizeTable& t : tables) list.AddString(t.m_name);
  list.SetCurSel(m_secondSelection - 1);
}

void CDlgIrregularSizes::FillSizeGrid() {
  CSpreadSheetZOLT& grid = *Grid(GridId());
  const bool si = IsSIUnits() != 0;
  const ShapeDbSizeTable* table = ShownTable();
  std::vector<std::string> titles{"No."};
  int rows = 1;
  if (table) {
    const std::vector<ShapeDbParameter>& params = table->m_parameters;
    // Column titles and the value loop below must skip alike: a pair takes one column and two
    // parameters, and a skip missing in either loop would put values under the wrong title.
    for (size_t i = 0; i < params.size(); ++i) {
      const ShapeDbParameter* next = i + 1 < params.size() ? &params[i + 1] : nullptr;
      titles.push_back(Title(params[i], next, si));
      if (params[i].m_secondPart && next) ++i;
    }
    if (!table->m_notes.m_lines.empty()) titles.push_back("Notes");
    // The first parameter sets the row count: 12 values give 13 rows with the header.
    if (!params.empty()) rows = static_cast<int>(params[0].m_values.size()) + 1;
  }
  // A row that this table does not have becomes 0, meaning nothing is selected.
  if (m_selectedRow >= rows) m_selectedRow = 0;
  const int columns = static_cast<int>(titles.size());
  g_sheetColumnCount = columns;
  grid.DeleteAllItems();
  grid.SetRowCount(rows);
  grid.SetColumnCount(columns);
  grid.SetFixedRowCount(1);
  grid.SetListMode(true);
  grid.SetSingleRowSelection(true);
  grid.SetEditable(false);
  for (int c = 0; c < columns; ++c) grid.SetText(0, c, titles[static_cast<size_t>(c)]);
  if (table) {
    // The category cannot be null here and has at least one table, since ShownTable found the
    // table through the same index.
    const ShapeDbCategory* category = Category(m_categoryIndex);
    // The English tables are shown (OK applies them by index); an SI project sees them converted.
    // The table's English flag read as an SI flag: on for an SI project.
    const bool convert = IsProjectUnitSystem(category->m_englishTables[0].m_english);
    for (int r = 1; r < rows; ++r) grid.SetText(r, 0, std::to_string(r));
    const std::vector<ShapeDbParameter>& params = table->m_parameters;
    int c = 1;
    for (size_t i = 0; i < params.size(); ++i, ++c) {
      const ShapeDbParameter& p = params[i];
      const ShapeDbParameter* partner =
          p.m_secondPart && i + 1 < params.size() ? &params[i + 1] : nullptr;
      // A parameter with more values than the first is cut at the last row, so no text goes
      // outside the grid.
      for (size_t s = 0; s < p.m_values.size() && static_cast<int>(s) + 1 < rows; ++s) {
        const double a = p.m_values[s];
        std::string text;
        if (partner) {
          // A second part with too few values counts as 0.
          const double b = s < partner->m_values.size() ? partner->m_values[s] : 0.0;
          if (!convert) {
            // Values 4 and 6.5 are shown as "4.0 - 6.500".
            text = Format("%.1lf - %.3lf", a, b);
          } else {
            // The first part is turned into the second part's unit, added to it, and the sum
            // converted once. With feet, inches and metres, 4 and 6 become 48 + 6 = 54 inches and
            // the text 1.372.
            const double v = ConvertUnitsCString(p.m_englishUnits, partner->m_englishUnits, a) + b;
            text =
                Format("%.3lf", ConvertUnitsCString(partner->m_englishUnits, p.m_metricUnits, v));
          }
        } else {
          text = Format("%.3lf",
                        convert ? ConvertUnitsCString(p.m_englishUnits, p.m_metricUnits, a) : a);
        }
        grid.SetText(static_cast<int>(s) + 1, c, text);
      }
      if (partner) ++i;
    }
    // Notes go in the last column because their title was added last; line s stands beside size s
    // + 1, and lines beyond the last row are dropped.
    if (!table->m_notes.m_lines.empty())
      for (size_t s = 0; s < table->m_notes.m_lines.size() && static_cast<int>(s) + 1 < rows; ++s)
        grid.SetText(static_cast<int>(s) + 1, columns - 1, table->m_notes.m_lines[s]);
  }
  SetRowTextStyle(grid, 0, RgbColor(255, 255, 255), 700);
  SetRowBackColor(grid, 0, RgbColor(51, 63, 79));
  if (rows > 1) StripeRows(grid, 1, rows - 1);
  // Widths depend on the cell texts, so sizing waits until all of them are in.
  grid.AutoSizeColumns();
  if (m_selectedRow > 0) {
    grid.SetSelectedRange(m_selectedRow, 0, m_selectedRow, columns - 1);
    grid.EnsureVisible(m_selectedRow, 0);
  }
  grid.Redraw();
}

// A row number is also the count of sizes up to it, so it is compared without an offset. Row 8
// survives a change to a table of 10 sizes but becomes -1 for one of 5, and OnOK then applies
// nothing unless a new row is picked.
void CDlgIrregularSizes::ClearRowBeyondTable() {
  const ShapeDbSizeTable* table = ShownTable();
  const int sizes = table && !table->m_parameters.empty()
                        ? static_cast<int>(table->m_parameters[0].m_values.size())
                        : 0;
  if (m_selectedRow > sizes) m_selectedRow = -1;
}

int CDlgIrregularSizes::OnCommand(int id, int code) {
  if ((id == kFirstListId || id == kSecondListId) && code == LBN_SELCHANGE) {
    const int sel = List(id)->GetCurSel();
    if (sel < 0) return 1;
    if (id == kFirstListId) {
      m_firstSelection = sel + 1;
      if (m_mode == 2) {
        // In mode 2 the first list holds size tables, so the choice moves the table index and
        // leaves the category alone.
        m_sizeTableIndex = sel;
      } else {
        m_categoryIndex = sel;
        // The new category may have fewer tables: its list is rebuilt and the index kept in it.
        if (m_mode == 1)
          FillSecondList();
        else if (const ShapeDbCategory* c = Category(m_categoryIndex);
                 c && m_sizeTableIndex >= static_cast<int>(c->m_englishTables.size()))
          m_sizeTableIndex = 0;
      }
    } else {
      m_sizeTableIndex = sel;
      m_secondSelection = sel + 1;
    }
    // The row is checked against the new table before the grid is refilled, since the refill
    // selects m_selectedRow again.
    ClearRowBeyondTable();
    FillSizeGrid();
    return 1;
  }
  return CDialogZOLT::OnCommand(id, code);
}

int CDlgIrregularSizes::OnGridNotify(int id, int code, int row, int col) {
  (void)col;
  if ((id == kGridBelowId || id == kGridFullId) && code == GVN_SELCHANGED) OnGridSelChanged(row);
  return 0;
}

void CDlgIrregularSizes::OnGridSelChanged(int row) { m_selectedRow = row; }

// Without a culvert, a selected size row or a table, the dialog still ends with IDOK but the
// culvert is left as it was. Row 5 gives size index 4, the reverse of InitFromCulvert.
void CDlgIrregularSizes::OnOK() {
  if (m_culvert && m_selectedRow > 0 && ShownTable()) {
    EQV7CulvertCalcs& c = *m_culvert;
    int size = m_selectedRow - 1;
    c.m_sizeCategory = m_categoryIndex;
    c.m_sizeTable = m_sizeTableIndex;
    c.m_sizeIndex = size;
    ApplyShapeSize(c.m_shapeCode, c.m_material, m_categoryIndex, m_sizeTableIndex, size, c);
    // The index is worked out from the row again, so this call does not depend on what
    // ApplyShapeSize does with size.
    ApplyShapeGeometry(c.m_shapeCode, c.m_material, m_categoryIndex, m_sizeTableIndex,
                       m_selectedRow - 1, c, m_column);
  }
  EndDialog(IDOK);
}

void CDlgIrregularSizes::ResizeControls(int dx, int dy) {
  // Half flips its toggle on odd changes, so it is called once per axis and the result is reused
  // for every control.
  const int halfX = Half(dx, m_widthUp, m_widthDown);
  const int halfY = Half(dy, m_heightUp, m_heightDown);
  // The lower grid moves down by the half that the lists grow and gains the same in height. Two
  // height changes of 5 give halves 2 and 3, moving its lower edge by 4 and then 6, in total the
  // full 10.
  for (int id : {kGridBelowId, kGridBelowFrameId}) MoveControl(id, 0, halfY, dx, halfY);
  for (int id : {kGridFullId, kGridFullFrameId}) MoveControl(id, 0, 0, dx, dy);
  for (int id : {kFirstListId, kCategoryFrameId}) MoveControl(id, 0, 0, halfX, halfY);
  for (int id : {kSecondListId, kTableFrameId}) MoveControl(id, halfX, 0, halfX, halfY);
  for (int id : {IDOK, IDCANCEL}) MoveControl(id, dx, dy, 0, 0);
}

}  // namespace InputDlgs

// The result of the modal run is not needed: on OK the culvert has already been updated through
// the pointer, and on Cancel this dialog's code writes nothing to it.
void ShowAvailableSizes(EQV7CulvertCalcs& culvert, int column) {
  InputDlgs::CDlgIrregularSizes dialog;
  dialog.InitFromCulvert(culvert, column);
  RunModal(dialog);
}
