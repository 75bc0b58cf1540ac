// The parameter sheet's grid preparation, read-back helpers and row help.
#include "reports/input_sheets/input_sheet.h"

#include "channel/profile_database.h"
#include "foundation/settings/analysis_options.h"
#include "foundation/numbers/units.h"
#include "ui/dialog/dialog_base.h"
#include "ui/grid/grid_cell.h"

namespace {

// The limit is inclusive: an icon size of 16 gives 16 px marks, and 17 or 24 already gives 32 px.
constexpr int kSmallIconLimit = 16;  // px: icon sizes up to this take the small help marks
constexpr int kSmallHelpMark = 16;   // px
constexpr int kLargeHelpMark = 32;   // px

struct RowHelp {
  const char* label;
  int helpId;  // the manual's topic id (foundation/files/help_topics.h)
};

// First match wins. 135 names no topic of the manual; the launcher then opens nothing.
const RowHelp kRowHelp[] = {
    {kCulvertDataHeading, 16},
    {kSiteDataHeading, 17},
    {kDischargeDataHeading, 35},
    {kTailwaterDataHeading, 13},
    {kRoadwayDataHeading, 12},
    {kInletTypeLabel, 135},
    {kInletConfigurationLabel, 38},
    {kTaperedInletEdgeLabel, 38},
    {kInletDepressionLabel, 39},
    {kEmbedmentDepthLabel, 37},
    {kMaterialLabel, 40},
    {kUpperSectionMaterialLabel, 40},
    {kUpperMiddleSectionMaterialLabel, 40},
    {kLowerSectionMaterialLabel, 40},
    {kCulvertTypeLabel, 41},
    {kReachDataLabel, 44},
    {kGradationLabel, 45},
    {kReachNMethodLabel, 49},
    {kCulvertBedNMethodLabel, 49},
    {kAlignAndSizeLabel, 46},
    {kResultsLabel, 47},
    {kReachStabilityLabel, 48},
    {kOptimizeForVelocityLabel, 50},
    {kCulvertDepthsStepLabel, 51},
    {kCulvertDepthsLabel, 51},
    {kLowFlowDataLabel, 53},
    {kLowFlowGradationLabel, 54},
    {kLowFlowAlignAndSizeLabel, 55},
    {kLowFlowResultsLabel, 56},
};

}  // namespace

int HelpMarkImageSize() {
  return EProfileDatabase().GetIconSize() <= kSmallIconLimit ? kSmallHelpMark : kLargeHelpMark;
}

void InitInputGrid(CSpreadSheetZOLT& grid) {
  // The shared column count has to agree with the grid's own, so both are set from the same
  // constant.
  g_sheetColumnCount = kInputSheetColumns;
  grid.SetColumnCount(kInputSheetColumns);
  grid.SetFixedRowCount(1);
  grid.SetFixedColumnCount(1);
  grid.SetHandleTabKey(true);
  grid.SetTrackFocusCell(false);
  grid.SetFixedRowSelection(false);
  grid.SetRowResize(false);
  // Asked for at each preparation, so a changed icon size shows when the grid is next built.
  const int mark = HelpMarkImageSize();
  grid.SetImageListSize(mark, mark);
  // Comes last, when the columns and the fixed row that holds the header are in place.
  AddParameterHeaderRow(grid);
}

void FinishInputGrid(CSpreadSheetZOLT& grid) {
  // Columns are fitted to their text first; only then does ExpandColumnsToFit spread the width
  // that is left.
  grid.AutoSizeColumns();
  grid.AutoSizeRows();
  grid.ExpandColumnsToFit();
  grid.Redraw();
}

std::string SheetRowLabel(const CSpreadSheetZOLT& grid, int row) {
  return grid.GetText(row, kLabelColumn);
}

std::optional<double> SheetRowNumber(const CSpreadSheetZOLT& grid, int row) {
  const int kind = grid.GetCellKind(row, kValueColumn);
  // The kind is checked because a choice cell also answers GetData, with its option index, which
  // must not pass for a typed number.
  if (kind != kCellKindFloat && kind != kCellKindInt) return std::nullopt;
  return grid.GetData(row, kValueColumn);
}

int SheetRowChoice(const CSpreadSheetZOLT& grid, int row) {
  if (grid.GetCellKind(row, kValueColumn) != kCellKindCombo) return -1;
  const std::optional<double> index = grid.GetData(row, kValueColumn);
  // An empty choice cell gives -1, the same answer as a cell that is not a choice.
  return index ? static_cast<int>(*index) : -1;
}

double TypedToStoredUnits(double typed, const std::string& usUnit, const std::string& siUnit) {
  // With SI on, 300 typed in a row of "ft" and "mm" is stored as about 0.984.
  return IsSIUnits() && !siUnit.empty() ? ConvertUnitsCString(siUnit, usUnit, typed) : typed;
}

std::optional<int> InputRowHelpId(const std::string& label) {
  for (const RowHelp& h : kRowHelp)
    if (label == h.label) return h.helpId;
  return std::nullopt;
}

bool ShowInputRowHelp(const std::string& label) {
  const std::optional<int> id = InputRowHelpId(label);
  // The launcher is called only when an id was found; its own answer is then passed on.
  return id && LaunchHelpTopic(*id);
}
