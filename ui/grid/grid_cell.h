#pragma once
// One cell of a spreadsheet grid (CSpreadSheetZOLT): its text and attributes, and the virtual
// operations through which a typed cell (ui/grid/grid_cells.h) decides how a press, a double
// click and an edit act on it. CGridCell is the plain text cell.

#include <optional>
#include <string>
#include <vector>

#include "ui/color_ref.h"

class CSpreadSheetZOLT;
class TextMetricsService;

// State flags of a cell. GVIS_FIXED, GVIS_FIXEDROW and GVIS_FIXEDCOL come from the grid's
// fixed rows and columns; read-only, disabled and fixed are three separate states.
constexpr unsigned GVIS_FOCUSED = 0x1;
constexpr unsigned GVIS_SELECTED = 0x2;
constexpr unsigned GVIS_DROPHILITED = 0x4;
constexpr unsigned GVIS_READONLY = 0x8;
constexpr unsigned GVIS_FIXED = 0x10;
constexpr unsigned GVIS_FIXEDROW = 0x20;
constexpr unsigned GVIS_FIXEDCOL = 0x40;
constexpr unsigned GVIS_MODIFIED = 0x80;
constexpr unsigned GVIS_DISABLED = 0x100;

// Cell kinds (the column kind a cell was made for, ui/grid/column_types.h).
constexpr int kCellKindPlain = -1;
constexpr int kCellKindButton = 0;
constexpr int kCellKindCheckbox = 1;
constexpr int kCellKindCombo = 2;
constexpr int kCellKindRowName = 4;  // plain; the row-name column of the series editor
constexpr int kCellKindInt = 5;
constexpr int kCellKindFloat = 6;

// Text format flags of a cell (bit values of the classic text-drawing flags).
constexpr unsigned kTextLeft = 0x0;
constexpr unsigned kTextCenter = 0x1;
constexpr unsigned kTextRight = 0x2;
constexpr unsigned kTextVCenter = 0x4;
constexpr unsigned kTextWordBreak = 0x10;
constexpr unsigned kTextSingleLine = 0x20;
constexpr unsigned kTextNoPrefix = 0x800;
constexpr unsigned kTextEndEllipsis = 0x8000;
// The format of a new cell.
constexpr unsigned kTextDefaultFormat =
    kTextLeft | kTextVCenter | kTextSingleLine | kTextNoPrefix | kTextEndEllipsis;

// A point or rectangle in the grid's client pixels (right and bottom exclusive).
struct GridPoint {
  int x = 0;
  int y = 0;
};
struct GridRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  bool Contains(GridPoint p) const {
    return p.x >= left && p.x < right && p.y >= top && p.y < bottom;
  }
};

struct CellId {
  int row = -1;
  int col = -1;
  bool IsValid() const { return row >= 0 && col >= 0; }
  bool operator==(const CellId& o) const { return row == o.row && col == o.col; }
  bool operator!=(const CellId& o) const { return !(*this == o); }
};

// An inclusive range of cells; all -1 for none.
struct CellRange {
  int minRow = -1;
  int minCol = -1;
  int maxRow = -1;
  int maxCol = -1;
  bool IsValid() const {
    return minRow >= 0 && minCol >= 0 && maxRow >= minRow && maxCol >= minCol;
  }
  bool Contains(int row, int col) const {
    return IsValid() && row >= minRow && row <= maxRow && col >= minCol && col <= maxCol;
  }
  bool operator==(const CellRange& o) const {
    return minRow == o.minRow && minCol == o.minCol && maxRow == o.maxRow && maxCol == o.maxCol;
  }
};

// How the view draws a cell beyond its background, image and text.
enum class CellLook { kText, kButton, kCheckBox, kCombo };

// The lines of a cell text, split at LF with a CR before it dropped; "" gives one empty line.
std::vector<std::string> SplitCellLines(const std::string& text);
// Lines a text wrapped at its blanks takes in a width (at least one).
int WrappedLineCount(const std::string& text, int width, int weight,
                     const TextMetricsService& metrics);

class CGridCellBase {
 public:
  virtual ~CGridCellBase() = default;

  // The text. Typed cells normalise what is set; SetRawText never does (used to put back a
  // text the cell already held).
  virtual void SetText(const std::string& text) { m_text = text; }
  const std::string& GetText() const { return m_text; }
  void SetRawText(const std::string& text) { m_text = text; }

  // The typed value. The plain cell's, a button's and a check box's is the item data; see
  // ui/grid/grid_cells.h for the others. No value means an empty cell.
  virtual void SetData(std::optional<double> value);
  virtual std::optional<double> GetData() const;
  long GetItemData() const { return m_itemData; }
  void SetItemData(long data) { m_itemData = data; }

  int GetKind() const { return m_kind; }
  void SetKind(int kind) { m_kind = kind; }

  // The stored state flags (focus, selection and the fixed flags are the grid's, not here).
  unsigned GetState() const { return m_state; }
  void SetState(unsigned state) { m_state = state; }
  void SetDisabled(bool disabled) { SetFlag(GVIS_DISABLED, disabled); }
  void SetReadOnly(bool readOnly) { SetFlag(GVIS_READONLY, readOnly); }
  bool IsReadOnly() const { return (m_state & GVIS_READONLY) != 0; }
  bool IsDisabled() const { return (m_state & GVIS_DISABLED) != 0; }

  ColorRef GetBackColor() const { return m_backColor; }
  void SetBackColor(ColorRef color) { m_backColor = color; }
  ColorRef GetTextColor() const { return m_textColor; }
  void SetTextColor(ColorRef color) { m_textColor = color; }
  int GetFontWeight() const { return m_fontWeight; }  // 400 normal, 700 bold
  void SetFontWeight(int weight) { m_fontWeight = weight; }
  unsigned GetFormat() const { return m_format; }
  void SetFormat(unsigned format) { m_format = format; }
  int GetImage() const { return m_image; }  // index in the grid's image list, -1 none
  void SetImage(int image) { m_image = image; }

  // Merging: the top-left cell of a merged range holds the range; every other cell of it
  // holds the top-left cell as its origin and is not shown on its own.
  const CellRange& GetMergeRange() const { return m_mergeRange; }
  void SetMergeRange(const CellRange& range) { m_mergeRange = range; }
  bool StartsMergedRange() const {
    return m_mergeRange.IsValid() &&
           (m_mergeRange.maxRow > m_mergeRange.minRow || m_mergeRange.maxCol > m_mergeRange.minCol);
  }
  bool IsMergedIntoOther() const { return m_mergedIntoOther; }
  CellId GetMergeOrigin() const { return m_origin; }
  // An origin other than (-1, -1) also marks the cell merged into another.
  void SetMergeOrigin(CellId origin) {
    m_origin = origin;
    m_mergedIntoOther = origin.IsValid();
  }
  bool IsShown() const { return !m_mergedIntoOther; }

  // Copies text, image, item data, state, format, colours and font weight (not the kind and
  // not the merge data).
  void CopyAttributes(const CGridCellBase& other);

  // ---- behaviour ----
  virtual CellLook GetLook() const { return CellLook::kText; }
  // A left press at a point relative to the cell's top-left corner; true when the cell
  // handled the press itself (it opened its own control).
  virtual bool OnClickDown(CSpreadSheetZOLT& grid, GridPoint at, int row, int col);
  virtual void OnDblClick(CSpreadSheetZOLT& grid, GridPoint at, int row, int col);
  // Opens the cell's in-place editor; false when the cell is not edited so. startKey is a
  // key code of ui/grid/spreadsheet.h (kKeyMouse for the mouse) or a typed character.
  virtual bool Edit(CSpreadSheetZOLT& grid, int row, int col, int startKey);
  // The part of the cell's rectangle its text takes (after the image and the margin).
  virtual GridRect GetTextRect(const CSpreadSheetZOLT& grid, const GridRect& cellRect) const;
  // The width and height auto-sizing gives the cell.
  virtual void GetCellExtent(const CSpreadSheetZOLT& grid, int& width, int& height) const;
  // Whether a character typed into the cell's editor may stand in its text, and whether a whole
  // text the user gives is one the cell can hold; a number cell takes only what can be a number.
  virtual bool AcceptsCharacter(char32_t) const { return true; }
  virtual bool AcceptsText(const std::string&) const { return true; }

 private:
  void SetFlag(unsigned flag, bool on) { m_state = on ? (m_state | flag) : (m_state & ~flag); }

  std::string m_text;
  long m_itemData = 0;
  int m_kind = kCellKindPlain;
  unsigned m_state = 0;
  ColorRef m_backColor = kColorDefault;
  ColorRef m_textColor = kColorDefault;
  int m_fontWeight = 400;
  unsigned m_format = kTextDefaultFormat;
  int m_image = -1;
  CellRange m_mergeRange;
  bool m_mergedIntoOther = false;
  CellId m_origin;
};

// The plain text cell.
class CGridCell : public CGridCellBase {};
