// Writing a sheet's row plan through the sheet-row builders.
#include "reports/input_sheets/sheet_plan.h"

#include <utility>

#include "reports/input_sheets/input_sheet.h"
#include "ui/grid/sheet_rows.h"

// Both ends of the range are checked, so the default of -1 and an index past the list give an
// empty string. With two options, 1 returns the second and 2 returns nothing.
std::string SheetRowPlan::ShownOption() const {
  if (selected < 0 || selected >= static_cast<int>(options.size())) return std::string();
  return options[static_cast<size_t>(selected)];
}

SheetRowPlan PlanHeading(const std::string& label) {
  SheetRowPlan r;
  r.kind = SheetRowPlan::kHeading;
  r.label = label;
  return r;
}

SheetRowPlan PlanText(const std::string& label, const std::string& text) {
  SheetRowPlan r;
  r.kind = SheetRowPlan::kText;
  r.label = label;
  r.text = text;
  return r;
}

// The index is stored unchecked and goes to the combo row as it stands; ShownOption does the range
// test when the text is asked for.
SheetRowPlan PlanChoice(const std::string& label, std::vector<std::string> options, int selected) {
  SheetRowPlan r;
  r.kind = SheetRowPlan::kChoice;
  r.label = label;
  r.options = std::move(options);
  r.selected = selected;
  return r;
}

SheetRowPlan PlanNumber(const std::string& label, double value, const std::string& usUnit,
                        const std::string& siUnit, bool readOnly, int precision) {
  SheetRowPlan r;
  r.kind = SheetRowPlan::kNumber;
  r.label = label;
  r.value = value;
  r.usUnit = usUnit;
  r.siUnit = siUnit;
  r.readOnly = readOnly;
  r.precision = precision;
  return r;
}

// The integer travels in the double field, which holds an int exactly, so the cast back in
// WriteSheetPlan loses nothing.
SheetRowPlan PlanInteger(const std::string& label, int value) {
  SheetRowPlan r;
  r.kind = SheetRowPlan::kInteger;
  r.label = label;
  r.value = value;
  return r;
}

SheetRowPlan PlanButton(const std::string& label, const std::string& caption) {
  SheetRowPlan r;
  r.kind = SheetRowPlan::kButton;
  r.label = label;
  r.text = caption;
  return r;
}

// The text goes into the label, because that is the field WriteSheetPlan hands to the
// not-acceptable builder.
SheetRowPlan PlanNotAcceptable(const std::string& text) {
  SheetRowPlan r;
  r.kind = SheetRowPlan::kNotAcceptable;
  r.label = text;
  return r;
}

// Works only while each builder leaves `row` at the row it has just written, since the help mark
// and the colour are then applied at that index. An empty plan returns `row` unchanged.
int WriteSheetPlan(const SheetPlan& plan, CSpreadSheetZOLT& grid, int& row) {
  for (const SheetRowPlan& r : plan) {
    switch (r.kind) {
      case SheetRowPlan::kHeading:
        AddHeadingRow(grid, row, r.label);
        SetRowIcon(grid, row, kHelpMarkHeadingImage);
        break;
      case SheetRowPlan::kText: AddTextRow(grid, row, r.label, r.text, "", r.readOnly); break;
      case SheetRowPlan::kChoice: AddComboRow(grid, row, r.label, r.options, r.selected, ""); break;
      case SheetRowPlan::kNumber: {
        double shown = r.value;
        AddFloatRow(grid, row, r.label, shown, r.usUnit, r.siUnit, "", r.readOnly, r.precision);
        break;
      }
      case SheetRowPlan::kInteger:
        AddIntRow(grid, row, r.label, static_cast<int>(r.value), "", r.readOnly, "");
        break;
      case SheetRowPlan::kButton: AddButtonRow(grid, row, r.label, r.text, "", false); break;
      case SheetRowPlan::kNotAcceptable: AddNotAcceptableRow(grid, row, r.label); break;
    }
    // Painting has to follow the switch: before it, `row` would still point at the previous row.
    if (r.valueColor) SetCellBackColor(grid, row, kValueColumn, *r.valueColor);
  }
  return row;
}

// Holds because each kind makes a single builder call per plan entry; a kind that wrote two rows
// would break the count.
int PlanRowCount(const SheetPlan& plan) { return static_cast<int>(plan.size()); }
