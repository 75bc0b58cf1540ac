// SheetDriver: input by cell through the grid's entry points, and the dump.
#include "ui/grid/spreadsheet_driver.h"

#include "foundation/text/card_format.h"
#include "ui/grid/grid_cells.h"

namespace {

// Turns cell coordinates into points and feeds them to the grid's own press, release and key
// handlers, so that input runs through the same rules as a user's. The observer set in the
// constructor appends notifications to m_log. Methods that report a reply note the log's size
// before the input, and ReplyAfter then looks from that index on. DumpSheet stands apart from
// this: it reads a const grid and writes text, with Quoted and Colour formatting the values.
std::string Quoted(const std::string& text) {
  std::string out = "\"";
  for (char ch : text) {
    switch (ch) {
      // The backslash is doubled as well, so a text of a backslash and a t comes out as \\t and
      // stays distinct from a real tab, \t.
      case '\\': out += "\\\\"; break;
      case '"': out += "\\\""; break;
      case '\t': out += "\\t"; break;
      case '\r': out += "\\r"; break;
      case '\n': out += "\\n"; break;
      default: out += ch;
    }
  }
  return out + "\"";
}

// The default marker is tested first, because splitting it into components would print it like a
// real colour.
std::string Colour(ColorRef color) {
  if (color == kColorDefault) return "default";
  return CardFormat("%d,%d,%d", RedOf(color), GreenOf(color), BlueOf(color));
}

}  // namespace

std::string DumpSheet(const CSpreadSheetZOLT& grid) {
  std::string out =
      CardFormat("grid rows=%d cols=%d fixed-rows=%d fixed-cols=%d", grid.GetRowCount(),
                 grid.GetColumnCount(), grid.GetFixedRowCount(), grid.GetFixedColumnCount());
  if (!grid.IsGridEnabled()) out += " disabled";
  if (!grid.IsEditable()) out += " read-only";
  if (grid.IsEditing())
    out += CardFormat(" editing=%d,%d", grid.GetInPlaceEdit().cell.row,
                      grid.GetInPlaceEdit().cell.col);
  out += '\n';
  for (int r = 0; r < grid.GetRowCount(); ++r) {
    for (int c = 0; c < grid.GetColumnCount(); ++c) {
      const CGridCellBase* cell = grid.GetCell(r, c);
      std::string line = CardFormat("r%dc%d kind=%d text=", r, c, cell->GetKind()) +
                         Quoted(cell->GetText()) + " bg=" + Colour(cell->GetBackColor()) +
                         " fg=" + Colour(cell->GetTextColor()) +
                         CardFormat(" weight=%d", cell->GetFontWeight());
      // These parts go by the cell's class, not by its kind number, so a class derived from
      // CGridCellFltCtrl gets them too.
      if (const auto* number = dynamic_cast<const CGridCellFltCtrl*>(cell)) {
        line += CardFormat(" prec=%d", number->GetPrecision());
        if (number->GetMaxDecimals() >= 0)
          line += CardFormat(" maxdec=%d", number->GetMaxDecimals());
        if (number->IsSinglePrecision()) line += " single";
      }
      if (const auto* combo = dynamic_cast<const CGridCellCombo*>(cell)) {
        line += " options=";
        // The bar goes before each option but the first; an empty list leaves "options=" with
        // nothing after it.
        for (size_t i = 0; i < combo->GetOptions().size(); ++i)
          line += (i > 0 ? "|" : "") + Quoted(combo->GetOptions()[i]);
      }
      if (cell->GetLook() == CellLook::kCheckBox)
        line += CardFormat(" checked=%ld", cell->GetItemData());
      // With both bits set, the masked value equals neither constant and no align part is written.
      const unsigned align = cell->GetFormat() & (kTextCenter | kTextRight);
      if (align == kTextCenter)
        line += " align=center";
      else if (align == kTextRight)
        line += " align=right";
      if (cell->GetFormat() & kTextWordBreak) line += " wrap";
      if (cell->GetImage() >= 0) line += CardFormat(" image=%d", cell->GetImage());
      if (cell->StartsMergedRange()) {
        const CellRange& m = cell->GetMergeRange();
        line += CardFormat(" merge=%d,%d:%d,%d", m.minRow, m.minCol, m.maxRow, m.maxCol);
      }
      if (cell->IsMergedIntoOther())
        line += CardFormat(" origin=%d,%d", cell->GetMergeOrigin().row, cell->GetMergeOrigin().col);
      const unsigned state = grid.GetItemState(r, c);
      if (state & GVIS_READONLY) line += " readonly";
      if (state & GVIS_DISABLED) line += " disabled";
      if (state & GVIS_FIXED) line += " fixed";
      if (grid.GetColumnWidth(c) == 0 || grid.GetRowHeight(r) == 0) line += " hidden";
      if (state & GVIS_SELECTED) line += " selected";
      if (state & GVIS_FOCUSED) line += " focused";
      out += line + '\n';
    }
  }
  return out;
}

SheetDriver::SheetDriver(CSpreadSheetZOLT& grid) : m_grid(grid) {
  // The lambda holds this, which is why the driver cannot be copied and why the destructor must
  // unhook it.
  m_grid.SetNotifyObserver([this](int code, int row, int col, int reply) {
    m_log.push_back(Notification{code, row, col, reply});
  });
}

// Without this the grid's next notification would write to a destroyed log. The grid must outlive
// the driver, since it is called here.
SheetDriver::~SheetDriver() { m_grid.SetNotifyObserver(nullptr); }

std::vector<int> SheetDriver::codes() const {
  std::vector<int> out;
  for (const Notification& n : m_log) out.push_back(n.code);
  return out;
}

// Gives the first match from the index on. An index stays good while the log grows, and nullopt
// keeps "not sent" apart from a reply of 0.
std::optional<int> SheetDriver::ReplyAfter(size_t from, int code) const {
  for (size_t i = from; i < m_log.size(); ++i)
    if (m_log[i].code == code) return m_log[i].reply;
  return std::nullopt;
}

GridPoint SheetDriver::centre(int row, int col) {
  // Scrolling moves the cell, so it must come before the rectangle is read.
  m_grid.EnsureVisible(row, col);
  GridRect rect;
  m_grid.GetCellRect(row, col, rect);
  return GridPoint{rect.left + rect.Width() / 2, rect.top + rect.Height() / 2};
}

GridPoint SheetDriver::fillHandle(int row, int col) {
  m_grid.EnsureVisible(row, col);
  GridRect rect;
  m_grid.GetCellRect(row, col, rect);
  // 2 px in from the lower right corner, for the grid's IsInFillHandle test on a press.
  return GridPoint{rect.right - 2, rect.bottom - 2};
}

// On an editable cell that already has the focus, the release opens its editor; on another cell
// the click moves the focus there.
void SheetDriver::click(int row, int col, unsigned mods) {
  const GridPoint at = centre(row, col);
  m_grid.OnLButtonDown(at, mods);
  m_grid.OnLButtonUp(at, mods);
}

SheetDriver::EditOutcome SheetDriver::edit(int row, int col, const std::string& text) {
  // Clicking a cell that has the focus would open its editor by mouse, so the click is left out
  // then.
  if (m_grid.GetFocusCell() != CellId{row, col}) click(row, col);
  // Taken after the click, which may commit an editor open elsewhere and log that cell's -106.
  const size_t from = m_log.size();
  m_grid.OnKeyDown(kKeyF2, 0);
  if (m_grid.IsEditing() && m_grid.GetInPlaceEdit().editor == InPlaceEditor::kLine) {
    m_grid.SetEditText(text);
    m_grid.OnKeyDown(kKeyReturn, 0);
  } else if (m_grid.IsEditing()) {
    // A list cannot take free text, so it is closed with the cell unchanged.
    m_grid.CancelInPlaceEdit();
  }
  // After a refusal this is the restored old text. The reply is also empty when the new text
  // equals the old, as the grid then sends no -106.
  return EditOutcome{ReplyAfter(from, GVN_ENDLABELEDIT), m_grid.GetText(row, col)};
}

SheetDriver::EditOutcome SheetDriver::choose(int row, int col, int index) {
  m_grid.EnsureVisible(row, col);
  GridRect rect;
  m_grid.GetCellRect(row, col, rect);
  const GridPoint arrow{rect.right - 2, rect.top + 2};
  const size_t from = m_log.size();
  m_grid.OnLButtonDown(arrow, 0);
  m_grid.OnLButtonUp(arrow, 0);
  // The list is still open here because OnLButtonUp leaves an open editor alone.
  if (m_grid.IsEditing() && m_grid.GetInPlaceEdit().editor == InPlaceEditor::kList) {
    m_grid.SelectEditOption(index);
    // Key 0 commits without moving the focus. An index outside the options was ignored, so the
    // option selected on opening is committed then.
    m_grid.EndInPlaceEdit(m_grid.GetInPlaceEdit().text, 0);
  }
  return EditOutcome{ReplyAfter(from, GVN_ENDLABELEDIT), m_grid.GetText(row, col)};
}

// The search runs to the end, so of equal options the last wins: B in {B, A, B} gives 2. With no
// match the index stays -1, which clears the editor's text.
SheetDriver::EditOutcome SheetDriver::choose(int row, int col, const std::string& option) {
  int index = -1;
  if (const auto* combo = dynamic_cast<const CGridCellCombo*>(m_grid.GetCell(row, col))) {
    const auto& options = combo->GetOptions();
    for (size_t i = 0; i < options.size(); ++i)
      if (options[i] == option) index = static_cast<int>(i);
  }
  return choose(row, col, index);
}

bool SheetDriver::clickButton(int row, int col) {
  m_grid.EnsureVisible(row, col);
  GridRect rect;
  m_grid.GetCellRect(row, col, rect);
  GridPoint at{rect.left + rect.Width() / 2, rect.top + rect.Height() / 2};
  // In a wide cell the middle can lie outside the square, so a check box is aimed at separately.
  if (m_grid.GetCell(row, col) && m_grid.GetCell(row, col)->GetLook() == CellLook::kCheckBox) {
    const GridRect square = CheckBoxSquare(rect);
    at = GridPoint{square.left + square.Width() / 2, square.top + square.Height() / 2};
  }
  const size_t from = m_log.size();
  m_grid.OnLButtonDown(at, 0);
  m_grid.OnLButtonUp(at, 0);
  return ReplyAfter(from, GN_CELLBUTTONCLICK).has_value();
}

// The first press counts: OnLButtonDblClk fills down only if that press hit the same cell. If the
// first release already opened an editor, the double click does nothing more.
void SheetDriver::DoubleClickAt(GridPoint at) {
  m_grid.OnLButtonDown(at, 0);
  m_grid.OnLButtonUp(at, 0);
  m_grid.OnLButtonDblClk(at, 0);
  m_grid.OnLButtonUp(at, 0);
}

void SheetDriver::doubleClick(int row, int col) { DoubleClickAt(centre(row, col)); }

void SheetDriver::doubleClickFillHandle(int row, int col) { DoubleClickAt(fillHandle(row, col)); }

void SheetDriver::rightClick(int row, int col) { m_grid.OnRightClick(centre(row, col), 0); }

void SheetDriver::dragFill(int toRow, int toCol) {
  const CellId focus = m_grid.GetFocusCell();
  const GridPoint start = fillHandle(focus.row, focus.col);
  m_grid.OnLButtonDown(start, 0);
  GridRect rect;
  // Measured after fillHandle, which may scroll. The target itself is not scrolled into view.
  m_grid.GetCellRect(toRow, toCol, rect);
  const GridPoint target{rect.left + rect.Width() / 2, rect.top + rect.Height() / 2};
  m_grid.OnMouseMove(target, 0);
  m_grid.OnLButtonUp(target, 0);
}

KeyResult SheetDriver::key(int key, unsigned mods) { return m_grid.OnKeyDown(key, mods); }

void SheetDriver::type(const std::string& text) {
  // The first character opens the line editor through OnChar, which ignores input while editing,
  // so later ones are appended: "12" opens with "1" and then becomes "12". The editor stays open.
  // Unsigned keeps bytes above 127 from turning negative.
  for (unsigned char ch : text) {
    if (m_grid.IsEditing() && m_grid.GetInPlaceEdit().editor == InPlaceEditor::kLine)
      m_grid.SetEditText(m_grid.GetInPlaceEdit().text + static_cast<char>(ch));
    else
      m_grid.OnChar(ch);
  }
}

int FindSheetRow(const CSpreadSheetZOLT& grid, const std::string& label, int col, int from) {
  // A negative start counts as row 0, and one past the end finds nothing. Fixed rows are searched
  // too.
  for (int r = from < 0 ? 0 : from; r < grid.GetRowCount(); ++r)
    if (grid.GetText(r, col) == label) return r;
  return -1;
}

int SheetDriver::findRow(const std::string& label, int col) const {
  return FindSheetRow(m_grid, label, col);
}
