// The sheet row builders: cells made through column types, unit conversion of number rows,
// and the full-width heading and status rows.
#include "ui/grid/sheet_rows.h"

#include <algorithm>
#include <memory>

#include <boost/algorithm/string/predicate.hpp>

#include "channel/profile_database.h"
#include "foundation/text/text_helpers.h"
#include "foundation/numbers/units.h"
#include "platform/desktop/text_metrics.h"
#include "ui/grid/column_types.h"

// Fills spreadsheet rows by giving each cell a column type, then its text or data, then its
// colours. The row adders advance the caller's row counter, write a label in column 0 and an input
// in column 1, and leave the units, note and filler columns to ParameterRowRest; headings and
// status rows go through FillRow instead. The globals below steer every builder: the column count
// sets how far a row reaches, the SI flag switches conversion and unit texts, and the culvert flag
// turns on help marks. They must be set before rows are built, since finished cells do not follow
// later changes.
int g_sheetColumnCount = 4;
bool g_sheetUnitsSI = false;
bool g_culvertInputRows = false;

// SetSheetCellText compares a cell's whole text with these labels, so a label that differs by one
// character gets no help mark.
const std::vector<std::string> kCulvertInputLabels = {
    kInletTypeLabel,
    kTaperedInletEdgeLabel,
    kInletConfigurationLabel,
    kEmbedmentDepthLabel,
    kCulvertTypeLabel,
    kMaterialLabel,
    kUpperSectionMaterialLabel,
    kUpperMiddleSectionMaterialLabel,
    kLowerSectionMaterialLabel,
    kInletDepressionLabel,
};

// Repeats the initial values given at the definitions above; the two places must stay in step.
void ResetSheetGlobals() {
  g_sheetColumnCount = 4;
  g_sheetUnitsSI = false;
  g_culvertInputRows = false;
}

namespace {

constexpr int kCulvertInputImage = 0;    // the help mark of the grid's image list
constexpr int kRowRaisingIconSize = 17;  // px: icons from this size on make their row taller

// The unit a rate or velocity converts as.
std::string ReducedUnit(const std::string& unit) {
  // The "per time" part can go because it is the same on both sides: 2 in/hr to mm/hr converts as
  // 2 in to mm, giving 50.8. Both units of a conversion must therefore be reduced, and other units
  // pass through unchanged.
  if (IEqualsLiteral(unit, "in/hr")) return "in";
  if (IEqualsLiteral(unit, "ft/s")) return "ft";
  if (IEqualsLiteral(unit, "mm/hr")) return "mm";
  if (IEqualsLiteral(unit, "m/s")) return "m";
  return unit;
}

// Matches the ending in upper or lower case. Such a unit still takes part in the conversion; only
// its text is kept out of the units column.
bool IsWeirUnit(const std::string& unit) {
  return unit.size() >= 4 && boost::algorithm::iends_with(unit, "weir");
}

// Writes at least minColumns cells even when the sheet has fewer columns: 4 sheet columns and a
// minimum of 6 fill columns 0 to 5. Only column 0 carries the text; the others are empty read-only
// cells that continue the background.
void FillRow(CSpreadSheetZOLT& grid, int row, int minColumns, const std::string& text,
             ColorRef back) {
  const int count = std::max(g_sheetColumnCount, minColumns);
  for (int c = 0; c < count; ++c)
    SetSheetCellText(grid, row, c, c == 0 ? text : std::string(), back);
}

// Columns 2 (units, when asked), 3 (note) and the fillers of a parameter row.
void ParameterRowRest(CSpreadSheetZOLT& grid, int row, const std::string* units,
                      const std::string& note) {
  // A null pointer means the units cell is already written, as SetFloatCellWithUnits does at col +
  // 1; writing here would overwrite it. A row without units passes kNoUnits instead, so that its
  // cell still gets the label look.
  if (units != nullptr && g_sheetColumnCount > 2)
    SetSheetCellText(grid, row, 2, *units, g_colorLabelCell);
  if (g_sheetColumnCount > 3) SetSheetCellText(grid, row, 3, note, g_colorLabelCell);
  for (int c = 4; c < g_sheetColumnCount; ++c)
    SetSheetCellText(grid, row, c, std::string(), g_colorLabelCell);
}

void ParameterRowLabel(CSpreadSheetZOLT& grid, int row, const std::string& label) {
  SetSheetCellText(grid, row, 0, label, g_colorLabelCell);
}

// Exists so that callers have an address to pass to ParameterRowRest, where null has a different
// meaning.
const std::string kNoUnits;

}  // namespace

// ---- cells ----

void SetTextCell(CSpreadSheetZOLT& grid, int row, int col, const std::string& text, bool readOnly) {
  // The column type comes first because it makes the cell that the text is then set into.
  grid.ApplyColumnType(row, std::make_shared<ColType>(col, kCellKindPlain));
  grid.SetText(row, col, text);
  if (readOnly) SetCellReadOnlyColor(grid, row, col, g_colorReadOnlyCell);
}

// Passes false for readOnly because that branch would paint the read-only colour; this cell is
// locked separately and keeps the label colour.
void SetReadOnlyTextCell(CSpreadSheetZOLT& grid, int row, int col, const std::string& text) {
  SetTextCell(grid, row, col, text, false);
  SetCellReadOnly(grid, row, col);
  grid.SetBackColor(row, col, g_colorLabelCell);
}

void SetSheetCellText(CSpreadSheetZOLT& grid, int row, int col, const std::string& text,
                      ColorRef back) {
  SetTextCell(grid, row, col, text, false);
  SetCellReadOnlyColor(grid, row, col, back);
  // The mark goes to column 0 whichever column holds the matching text, and only while the culvert
  // flag is set.
  if (g_culvertInputRows && std::find(kCulvertInputLabels.begin(), kCulvertInputLabels.end(),
                                      text) != kCulvertInputLabels.end())
    grid.SetImage(row, 0, kCulvertInputImage);
}

void SetCellBackColor(CSpreadSheetZOLT& grid, int row, int col, ColorRef color) {
  grid.SetBackColor(row, col, color);
}

void SetCellTextColor(CSpreadSheetZOLT& grid, int row, int col, ColorRef color) {
  grid.SetTextColor(row, col, color);
}

void SetCellTextStyle(CSpreadSheetZOLT& grid, int row, int col, ColorRef color, int weight) {
  grid.SetFontWeight(row, col, weight);
  grid.SetTextColor(row, col, color);
}

// Leaves the cell's background alone, unlike SetCellReadOnlyColor. The default text colour takes
// no row or column: it is set on the grid, not on this cell.
void SetCellReadOnly(CSpreadSheetZOLT& grid, int row, int col) {
  grid.SetReadOnly(row, col, true);
  grid.SetDefaultTextColor(g_colorBlack);
}

void SetCellReadOnlyColor(CSpreadSheetZOLT& grid, int row, int col, ColorRef back) {
  grid.SetReadOnly(row, col, true);
  grid.SetBackColor(row, col, back);
  grid.SetDefaultTextColor(g_colorBlack);
}

void SetButtonCell(CSpreadSheetZOLT& grid, int row, int col, const std::string& caption) {
  grid.ApplyColumnType(row, std::make_shared<ColTypeBTN>(col, kCellKindButton, caption));
  grid.SetBackColor(row, col, g_colorBlack);
  SetCellTextStyle(grid, row, col, g_colorButtonText, kFontWeightBold);
}

void SetComboCell(CSpreadSheetZOLT& grid, int row, int col, const std::vector<std::string>& options,
                  int selected) {
  grid.ApplyColumnType(row, std::make_shared<ColTypeCBX>(col, kCellKindCombo, options, true, true));
  // An index past the end becomes -1, which empties a combo cell, whereas the cell would ignore an
  // index outside its list. With 3 options, 3 becomes -1. The cast to int matters for an empty
  // list: size() - 1 would wrap around as unsigned, while here the limit is -1 and index 0 is
  // turned into -1.
  if (selected > static_cast<int>(options.size()) - 1) selected = -1;
  grid.SetData(row, col, selected);
}

// Only reads the value; any unit conversion must be done before the call.
void SetFloatCell(CSpreadSheetZOLT& grid, int row, int col, double& value, int precision) {
  grid.ApplyColumnType(row,
                       std::make_shared<ColTypeFLT>(col, kCellKindFloat, precision, -1, false));
  grid.SetData(row, col, value);
}

// Writes two cells, the number at col and its unit at col + 1. The conversion changes the caller's
// variable, so after the call it holds the displayed value: 2 with units "in" and "mm" becomes
// 50.8 in SI mode. Passing that variable in again converts it again.
void SetFloatCellWithUnits(CSpreadSheetZOLT& grid, int row, int col, double& value,
                           const std::string& usUnit, const std::string& siUnit, bool readOnly,
                           int precision, bool millimetre) {
  // The millimetre flag allows the conversion outside SI mode, but only when the SI unit is
  // exactly "mm".
  if (g_sheetUnitsSI || (millimetre && siUnit == "mm"))
    value = ConvertUnitsCString(ReducedUnit(usUnit), ReducedUnit(siUnit), value);
  SetFloatCell(grid, row, col, value, precision);
  if (readOnly) SetCellReadOnlyColor(grid, row, col, g_colorReadOnlyCell);
  const std::string units = IsWeirUnit(usUnit) ? std::string() : (g_sheetUnitsSI ? siUnit : usUnit);
  SetSheetCellText(grid, row, col + 1, units, g_colorLabelCell);
}

void SetIntCell(CSpreadSheetZOLT& grid, int row, int col, int value) {
  grid.ApplyColumnType(row, std::make_shared<ColTypeINT>(col, kCellKindInt));
  grid.SetData(row, col, value);
}

// State and caption both travel in the column type, so no text or data is set afterwards.
void SetToggleCell(CSpreadSheetZOLT& grid, int row, int col, const std::string& caption,
                   int checked) {
  grid.ApplyColumnType(row, std::make_shared<ColTypeTOG>(col, kCellKindCheckbox, checked, caption));
}

void SetToggleCellColored(CSpreadSheetZOLT& grid, int row, int col, const std::string& caption,
                          int checked, ColorRef back) {
  SetToggleCell(grid, row, col, caption, checked);
  grid.SetBackColor(row, col, back);
}

// ---- rows ----

void SetRowIcon(CSpreadSheetZOLT& grid, int row, int image) {
  grid.SetImage(row, 0, image);
  // Icons below 17 px leave the height alone, and a row is raised but never lowered: a 24 px icon
  // lifts a 20 px row to 24 and leaves a 30 px row as it is.
  const int iconSize = EProfileDatabase().GetIconSize();
  if (iconSize >= kRowRaisingIconSize && grid.GetRowHeight(row) < iconSize)
    grid.SetRowHeight(row, iconSize);
}

void SetRowBold(CSpreadSheetZOLT& grid, int row) {
  SetRowTextStyle(grid, row, g_colorBlack, kFontWeightBold);
}

// Reaches only g_sheetColumnCount columns, so the extra cells FillRow may add beyond them are not
// styled; those hold no text.
void SetRowTextStyle(CSpreadSheetZOLT& grid, int row, ColorRef color, int weight) {
  for (int c = 0; c < g_sheetColumnCount; ++c) SetCellTextStyle(grid, row, c, color, weight);
}

void SetRowBackColor(CSpreadSheetZOLT& grid, int row, ColorRef color) {
  for (int c = 0; c < g_sheetColumnCount; ++c) grid.SetBackColor(row, c, color);
}

// Both ends are included, and nothing happens when first exceeds last. The colour follows the
// row's number in the grid, not its place in the range, so a range starting at row 3 begins with
// the odd colour.
void StripeRows(CSpreadSheetZOLT& grid, int first, int last) {
  for (int r = first; r <= last; ++r)
    SetRowBackColor(grid, r, r % 2 != 0 ? g_colorStripeOdd : g_colorStripeEven);
}

// Keeps the low 24 bits and forces the top byte to FF, so 0x00123456 becomes 0xFF123456. The
// result is both stored in target and returned.
ColorRef MakeOpaqueColor(ColorRef& target, ColorRef source) {
  target = (source & 0x00FFFFFFu) | 0xFF000000u;
  return target;
}

// ---- appending ----

void AddHeadingRow(CSpreadSheetZOLT& grid, int& row, const std::string& text) {
  // The counter is raised before writing, so it names the last row written, not the next free one.
  // A caller whose first row is to be 0 starts from -1; the other adders count the same way.
  ++row;
  FillRow(grid, row, kHeadingRowMinColumns, text, g_colorHeading);
  SetRowBold(grid, row);
}

// The last argument is ignored; the result is the same as AddHeadingRow.
void AddHeadingRowAlt(CSpreadSheetZOLT& grid, int& row, const std::string& text, int) {
  AddHeadingRow(grid, row, text);
}

void AddSubHeadingRow(CSpreadSheetZOLT& grid, int& row, const std::string& text) {
  ++row;
  FillRow(grid, row, kSubHeadingRowMinColumns, text, g_colorSubHeading);
  SetRowBold(grid, row);
}

void AddSubHeadingRowFromString(CSpreadSheetZOLT& grid, int& row, std::string text) {
  AddSubHeadingRow(grid, row, text);
}

void AddAcceptableRow(CSpreadSheetZOLT& grid, int& row, const std::string& text) {
  ++row;
  FillRow(grid, row, kStatusRowMinColumns, text, g_colorAcceptable);
}

void AddNotAcceptableRow(CSpreadSheetZOLT& grid, int& row, const std::string& text) {
  ++row;
  FillRow(grid, row, kStatusRowMinColumns, text, g_colorNotAcceptable);
  // Runs after FillRow has made the cells and replaces their text style with bold white.
  SetRowTextStyle(grid, row, g_colorWhite, kFontWeightBold);
}

void AddNoticeRow(CSpreadSheetZOLT& grid, int& row, const std::string& text) {
  ++row;
  FillRow(grid, row, kStatusRowMinColumns, text, g_colorNotice);
}

void AddButtonRow(CSpreadSheetZOLT& grid, int& row, const std::string& label,
                  const std::string& caption, const std::string& note, bool disabled) {
  ++row;
  ParameterRowLabel(grid, row, label);
  SetButtonCell(grid, row, 1, caption);
  // Disabling follows SetButtonCell because it applies to the cell made there. A disabled button
  // ignores presses.
  if (disabled) grid.EnableCell(row, 1, false);
  ParameterRowRest(grid, row, &kNoUnits, note);
}

void AddComboRow(CSpreadSheetZOLT& grid, int& row, const std::string& label,
                 const std::vector<std::string>& options, int selected, const std::string& note) {
  ++row;
  ParameterRowLabel(grid, row, label);
  SetComboCell(grid, row, 1, options, selected);
  ParameterRowRest(grid, row, &kNoUnits, note);
}

void AddFloatRow(CSpreadSheetZOLT& grid, int& row, const std::string& label, double& value,
                 const std::string& usUnit, const std::string& siUnit, const std::string& note,
                 bool readOnly, int precision) {
  ++row;
  ParameterRowLabel(grid, row, label);
  SetFloatCellWithUnits(grid, row, 1, value, usUnit, siUnit, readOnly, precision, false);
  // Null units, because the call above has already filled column 2.
  ParameterRowRest(grid, row, nullptr, note);
}

void AddConvertedFloatRow(CSpreadSheetZOLT& grid, int& row, const std::string& label, double& value,
                          const std::string& valueUnit, const std::string& note, bool readOnly,
                          int precision) {
  ++row;
  ParameterRowLabel(grid, row, label);
  const std::string gradationUnit = EProfileDatabase().GetGradationUnits();
  // First converts into the database's gradation unit, again in the caller's variable. That unit
  // is then passed as both the US and the SI unit, so the later step converts from a unit to
  // itself and the units column shows the same text in either mode.
  value = ConvertUnits(valueUnit, gradationUnit, value);
  SetFloatCellWithUnits(grid, row, 1, value, gradationUnit, gradationUnit, readOnly, precision,
                        true);
  ParameterRowRest(grid, row, nullptr, note);
}

// The units text is shown as given; integers are not converted in SI mode.
void AddIntRow(CSpreadSheetZOLT& grid, int& row, const std::string& label, int value,
               const std::string& note, bool readOnly, const std::string& units) {
  ++row;
  ParameterRowLabel(grid, row, label);
  SetIntCell(grid, row, 1, value);
  if (readOnly) SetCellReadOnlyColor(grid, row, 1, g_colorReadOnlyCell);
  ParameterRowRest(grid, row, &units, note);
}

void AddToggleRow(CSpreadSheetZOLT& grid, int& row, const std::string& label, bool checked,
                  const std::string& note) {
  ++row;
  ParameterRowLabel(grid, row, label);
  // The caption is empty because the row's label already stands in column 0.
  SetToggleCell(grid, row, 1, std::string(), checked ? 1 : 0);
  ParameterRowRest(grid, row, &kNoUnits, note);
}

void AddTextRow(CSpreadSheetZOLT& grid, int& row, const std::string& label, const std::string& text,
                const std::string& note, bool readOnly) {
  ++row;
  ParameterRowLabel(grid, row, label);
  // The guard keeps a one-column sheet to its label.
  if (g_sheetColumnCount > 1) SetTextCell(grid, row, 1, text, readOnly);
  ParameterRowRest(grid, row, &kNoUnits, note);
}

// Writes row 0 directly and moves no counter, so the appended rows must leave that row free. A
// grid without rows is left untouched.
void AddParameterHeaderRow(CSpreadSheetZOLT& grid) {
  if (grid.GetRowCount() == 0) return;
  static const char* const kTitles[] = {"Parameter", "Value", "Units", "Notes"};
  const int count = std::max(g_sheetColumnCount, 1);
  // Columns from the fifth on get an empty title, since the table holds only four.
  for (int c = 0; c < count; ++c)
    SetSheetCellText(grid, 0, c, c < 4 ? kTitles[c] : "", g_colorHeader);
  SetRowTextStyle(grid, 0, g_colorWhite, kFontWeightNormal);
}
