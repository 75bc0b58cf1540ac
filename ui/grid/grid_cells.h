#pragma once
// The typed cells a column type makes (ui/grid/column_types.h): a push button, a check box with a
// caption, a drop-down option list, an integer and a number. Each keeps its value as text,
// normalises what is set into it and hands out a typed value; buttons and check boxes send
// GN_CELLBUTTONCLICK, the others end their edits with GVN_ENDLABELEDIT.

#include <optional>
#include <string>
#include <vector>

#include "ui/grid/grid_cell.h"

// Geometry shared by the cells and the view (client pixels).
// The check box: a square of min(14, width - 2, height - 2) one pixel in from the top-left.
GridRect CheckBoxSquare(const GridRect& cell);
// The drop-down arrow at the top-right corner, scroll-bar sized but no larger than the cell
// less 1; empty for a cell without width or height.
GridRect ComboArrowRect(const GridRect& cell);
// A button frame is drawn (filling the cell) only in a cell wider than 2 edges + 8 and higher
// than 2 edges.
bool ButtonFrameFits(const GridRect& cell);

// Caption in the text; the item data is free. Read-only (set by the factory).
class CGridCellButton : public CGridCellBase {
 public:
  CellLook GetLook() const override { return CellLook::kButton; }
  // Counts when x lies strictly between 4 and the width less 4: the button is pushed until the
  // release, which clicks it when over it. A disabled cell ignores the press.
  bool OnClickDown(CSpreadSheetZOLT& grid, GridPoint at, int row, int col) override;
  bool Edit(CSpreadSheetZOLT&, int, int, int) override { return false; }
};

// Caption in the text; the checked state (0 or 1) is the item data. Read-only.
class CGridCellCheckbox : public CGridCellBase {
 public:
  CellLook GetLook() const override { return CellLook::kCheckBox; }
  // Counts inside the square; the release over it toggles the box.
  bool OnClickDown(CSpreadSheetZOLT& grid, GridPoint at, int row, int col) override;
  bool Edit(CSpreadSheetZOLT&, int, int, int) override { return false; }
  bool IsChecked() const { return GetItemData() != 0; }
  // The caption lies right of the square, so the fit and the wrap measure it in that room.
  GridRect GetTextRect(const CSpreadSheetZOLT& grid, const GridRect& cellRect) const override;
  void GetCellExtent(const CSpreadSheetZOLT& grid, int& width, int& height) const override;
};

// A drop-down list: the text is empty or one of the options.
class CGridCellCombo : public CGridCellBase {
 public:
  void SetOptions(const std::vector<std::string>& options) { m_options = options; }
  const std::vector<std::string>& GetOptions() const { return m_options; }
  void SetListOnly(bool listOnly) { m_listOnly = listOnly; }
  bool IsListOnly() const { return m_listOnly; }
  void SetArrowShown(bool shown) { m_arrowShown = shown; }
  bool IsArrowShown() const { return m_arrowShown; }

  // A text that is not empty and not an option (exact comparison) is ignored.
  void SetText(const std::string& text) override;
  // The option's index: -1 empties the cell, an index outside the list is ignored.
  void SetData(std::optional<double> index) override;
  // The index of the first option equal to the text, -1 when none.
  std::optional<double> GetData() const override;
  int GetOptionIndex() const;

  CellLook GetLook() const override { return CellLook::kCombo; }
  // A press on the arrow of an editable cell opens the list; elsewhere the press is the grid's.
  bool OnClickDown(CSpreadSheetZOLT& grid, GridPoint at, int row, int col) override;
  void OnDblClick(CSpreadSheetZOLT& grid, GridPoint at, int row, int col) override;
  // Started by the mouse, only the arrow or a double click opens the list; a key always does.
  bool Edit(CSpreadSheetZOLT& grid, int row, int col, int startKey) override;
  // Less the arrow's width, whether the arrow is shown or not.
  GridRect GetTextRect(const CSpreadSheetZOLT& grid, const GridRect& cellRect) const override;
  void GetCellExtent(const CSpreadSheetZOLT& grid, int& width, int& height) const override;

 private:
  std::vector<std::string> m_options;
  bool m_listOnly = true;
  bool m_arrowShown = true;
  bool m_openedFromArrow = false;
};

// An integer: the text is empty or an int written with "%d".
class CGridCellIntCtrl : public CGridCellBase {
 public:
  // Leading blanks go; empty empties; beyond the int range the nearest limit; otherwise the int
  // read as "%d" reads it (12.7 gives 12), and an unreadable text keeps the old one.
  void SetText(const std::string& text) override;
  // None empties the cell; a value is taken as an int (clamped to the int range).
  void SetData(std::optional<double> value) override;
  // None for an empty (or unreadable) text.
  std::optional<double> GetData() const override;
  // Digits, signs, blanks and the point (a typed decimal is cut to the int).
  bool AcceptsCharacter(char32_t character) const override;
  // Blank, or accepted characters that read as a number.
  bool AcceptsText(const std::string& text) const override;
};

// A number shown through NumberToText.
class CGridCellFltCtrl : public CGridCellBase {
 public:
  void SetPrecision(int precision) { m_precision = precision; }  // -1 automatic
  int GetPrecision() const { return m_precision; }
  void SetMaxDecimals(int maxDecimals) { m_maxDecimals = maxDecimals; }  // -1 none
  int GetMaxDecimals() const { return m_maxDecimals; }
  void SetSinglePrecision(bool single) { m_single = single; }  // the value is a 4-byte float
  bool IsSinglePrecision() const { return m_single; }

  // Empty, or a text from which no number can be read, empties the cell; otherwise the number
  // read goes through SetData.
  void SetText(const std::string& text) override;
  // The number's text: the precision with flags 0 (1 single), or with a maximum of decimals
  // that maximum and flag 4 (5 single); width 15 (8 single). None empties the cell.
  void SetData(std::optional<double> value) override;
  std::optional<double> GetData() const override;
  // Digits, signs, blanks, the point and the exponent's e.
  bool AcceptsCharacter(char32_t character) const override;
  // Blank, or accepted characters that read as a number.
  bool AcceptsText(const std::string& text) const override;

 private:
  int m_precision = -1;
  int m_maxDecimals = -1;
  bool m_single = false;
};
