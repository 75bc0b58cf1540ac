#pragma once
// Row plans of the parameter sheets: a section first lists the rows it will write, so that its
// fill and its row count come from one list and can never disagree; WriteSheetPlan then appends
// the rows through the sheet-row builders.

#include <optional>
#include <string>
#include <vector>

#include "ui/color_ref.h"
#include "ui/grid/spreadsheet.h"

inline constexpr int kSheetNumberPrecision = 3;  // decimals of the sheets' number rows

struct SheetRowPlan {
  enum Kind { kHeading, kText, kChoice, kNumber, kInteger, kButton, kNotAcceptable };
  Kind kind = kHeading;
  std::string label;   // the label; a not-acceptable row's whole text
  double value = 0.0;  // number: stored in the U.S. unit; integer: the value
  std::string usUnit;
  std::string siUnit;
  int precision = kSheetNumberPrecision;
  bool readOnly = false;
  std::vector<std::string> options;    // choice
  int selected = -1;                   // choice; none outside the options
  std::string text;                    // text row: the text; button row: the caption
  std::optional<ColorRef> valueColor;  // painted on the value cell once the row is written

  // The option the choice row shows; empty when it shows none.
  std::string ShownOption() const;
};
using SheetPlan = std::vector<SheetRowPlan>;

SheetRowPlan PlanHeading(const std::string& label);
SheetRowPlan PlanText(const std::string& label, const std::string& text);
SheetRowPlan PlanChoice(const std::string& label, std::vector<std::string> options, int selected);
SheetRowPlan PlanNumber(const std::string& label, double value, const std::string& usUnit,
                        const std::string& siUnit, bool readOnly = false,
                        int precision = kSheetNumberPrecision);
SheetRowPlan PlanInteger(const std::string& label, int value);
SheetRowPlan PlanButton(const std::string& label, const std::string& caption);
SheetRowPlan PlanNotAcceptable(const std::string& text);

// Appends the rows after `row` (headings with the heading help mark) and answers the index of
// the last row written.
int WriteSheetPlan(const SheetPlan& plan, CSpreadSheetZOLT& grid, int& row);
int PlanRowCount(const SheetPlan& plan);
