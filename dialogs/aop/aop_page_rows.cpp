// The pieces the AOP wizard input pages share: flow rows, display conversions, the culvert-bed
// Manning's n block and the frame of a grid rebuild.
#include "dialogs/aop/aop_page_rows.h"

#include <algorithm>
#include <cstdio>

#include "aop_data/aop_data.h"
#include "reports/input_sheets/culvert_sheet.h"
#include "reports/input_sheets/input_sheet.h"
#include "engine/crossing/crossing.h"
#include "foundation/settings/analysis_options.h"
#include "foundation/text/text_helpers.h"
#include "platform/desktop/text_metrics.h"
#include "ui/grid/grid_cell.h"
#include "ui/grid/sheet_rows.h"

namespace AopPages {

namespace {

bool SI() { return IsSIUnits() != 0; }

constexpr double kNoBedD50 = 1e-6;  // in or ft: below this the bed has no gradation

// The position in this list is the method number: it goes to SetManningsNMethod and
// m_manningMethod picks the entry shown, so reordering the names changes which method a choice
// means.
const std::vector<std::string> kMethodNames = {"Limerinos", "Jarrett", "Blodgett", "Mussetter"};

// These texts are also the keys by which edits find their row, leading spaces included. The
// position is the flow: 0 low, 1 high, 2 peak.
const char* const kComputedNLabels[3] = {"  Manning's n computed at Low Flow",
                                         "  Manning's n computed at High Flow",
                                         "  Manning's n computed at Peak Flow"};
const char* const kUserNLabels[3] = {"    User-Specified Manning's n value at Low Flow",
                                     "    User-Specified Manning's n value at High Flow",
                                     "    User-Specified Manning's n value at Peak Flow"};

int FlowOfLabel(const std::string& label) {
  if (label == kLowFlowLabel) return 0;
  if (label == kHighFlowLabel) return 1;
  if (label == kPeakFlowLabel) return 2;
  return -1;
}

// Gives access to the design's own index field. The flow must be 0 to 2, so callers rule out the
// -1 of FlowOfLabel first.
int* FlowIndex(AOP::AOPBaseData& data, int flow) {
  int* const indices[3] = {&data.m_flowLowIndex, &data.m_flowHighIndex, &data.m_flowPeakIndex};
  return indices[flow];
}

int LabelIndex(const char* const labels[3], const std::string& label) {
  for (int f = 0; f < 3; ++f)
    if (label == labels[f]) return f;
  return -1;
}

}  // namespace

void AddNumberRow(CSpreadSheetZOLT& grid, int& row, const std::string& label, double value,
                  int precision, bool readOnly) {
  // The row is advanced before writing, so on return it names the last row written, and a caller
  // starts from the row before the first one it wants.
  ++row;
  SetSheetCellText(grid, row, 0, label, g_colorLabelCell);
  SetNumberCell(grid, row, 1, value, precision, readOnly);
  // The remaining cells are blanked up to g_sheetColumnCount, which GridRebuild sets; it must be
  // constructed before rows are added.
  for (int c = 2; c < g_sheetColumnCount; ++c)
    SetSheetCellText(grid, row, c, std::string(), g_colorLabelCell);
}

// Designs hold flows in cfs, lengths in feet and grain sizes in inches. The Shown functions
// convert for display in SI, and the Stored functions are their exact counterparts for typed
// values.
double FlowShown(double cfs) { return SI() ? cfs * kCubicMetresPerCubicFoot : cfs; }

// The lowest flow as its cell shows a flow (three decimals), without trailing zeros: "1" cfs,
// "0.028" cms.
static std::string MinimumFlowText() {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", FlowShown(kLowestDesignFlow));
  // Zeros go first and the point after them: "1.000" becomes "1." and then "1". The point stops
  // the loop, so the zero of a "10.000" would survive as "10".
  std::string out = text;
  while (!out.empty() && out.back() == '0') out.pop_back();
  if (!out.empty() && out.back() == '.') out.pop_back();
  return out;
}
double LengthShown(double feet) { return SI() ? feet * kMetresPerFoot : feet; }
double GrainShown(double inches) { return SI() ? inches * kMillimetresPerInch : inches; }
double FlowStored(double typed) { return SI() ? typed / kCubicMetresPerCubicFoot : typed; }
double LengthStored(double typed) { return SI() ? typed / kMetresPerFoot : typed; }
double GrainStored(double typed) { return SI() ? typed / kMillimetresPerInch : typed; }
const char* FlowUnit() { return SI() ? "cms" : "cfs"; }
const char* LengthUnit() { return SI() ? "m" : "ft"; }
const char* GrainUnit() { return SI() ? "mm" : "in"; }

// Position 0 is the choice to type a flow, and point i of the crossing's series sits at position i
// + 1. The flow indices store these positions, which is why index 0 means a typed value elsewhere.
// Without a crossing only position 0 is offered.
std::vector<std::string> FlowChoiceList(const ECrossing* crossing) {
  std::vector<std::string> options{kSpecifyOption};
  if (crossing == nullptr) return options;
  const XYSeries::EXYSeries series = crossing->m_output.m_crossingFlow.GetActiveSeries();
  // The smaller of the two counts keeps the index inside m_yValues when the series reports more
  // points than it has flows.
  const int n = std::min<int>(series.GetNumPoints(), static_cast<int>(series.m_yValues.size()));
  for (int i = 0; i < n; ++i) {
    std::string entry = series.GetNameVecEntry(i);
    if (!entry.empty()) entry += ": ";
    // A smaller flow is listed as the minimum, the same floor ApplyFlowValue puts under a typed
    // low flow.
    const double q = std::max(kLowestDesignFlow, series.m_yValues[static_cast<size_t>(i)]);
    entry += DoubleToString(FlowShown(q)) + " " + FlowUnit();
    options.push_back(entry);
  }
  return options;
}

// The match is exact and the first one wins, so entries with equal text give the earlier position;
// -1 means no match.
int ChoicePosition(const std::vector<std::string>& options, const std::string& text) {
  const auto it = std::find(options.begin(), options.end(), text);
  return it == options.end() ? -1 : static_cast<int>(it - options.begin());
}

// Three choice rows plus one value row for each index of 0, so indices 0, 2, 0 give 5. This must
// agree with AddFlowRows, because the grid's row count is fixed before the rows are added.
int CountFlowRows(const AOP::AOPBaseData& data) {
  return 3 + (data.m_flowLowIndex == 0) + (data.m_flowHighIndex == 0) + (data.m_flowPeakIndex == 0);
}

void AddFlowRows(CSpreadSheetZOLT& grid, int& row, AOP::AOPBaseData& data, bool peakNote) {
  const std::vector<std::string> options = FlowChoiceList(data.m_crossing);
  const char* const labels[3] = {kLowFlowLabel, kHighFlowLabel, kPeakFlowLabel};
  double* const flows[3] = {&data.m_flowLow, &data.m_flowHigh, &data.m_flowPeak};
  std::string minimumNote;
  for (int f = 0; f < 3; ++f) {
    const int index = *FlowIndex(data, f);
    AddComboRow(grid, row, labels[f], options, index, std::string());
    // The value row exists only for a typed flow and must directly follow its choice row, since
    // ApplyFlowValue reads the label above to learn which flow it holds.
    if (index != 0) continue;
    if (f == 0) minimumNote = "minimum flow is " + MinimumFlowText() + " " + FlowUnit();
    // The peak row repeats the note only when the low flow is typed too, as only that pass fills
    // minimumNote.
    const std::string note =
        f == 0 ? minimumNote : (f == 2 && peakNote ? minimumNote : std::string());
    double shown = *flows[f];
    AddFloatRow(grid, row, kSpecifiedFlowLabel, shown, "cfs", "cms", note, false, 3);
  }
}

bool ApplyFlowChoice(CSpreadSheetZOLT& grid, int row, int col, AOP::AOPBaseData& data) {
  const std::string label = grid.GetText(row, 0);
  if (label.empty() || label == kSpecifiedFlowLabel || col != 1) return false;
  const int flow = FlowOfLabel(label);
  if (flow < 0) return false;
  const std::vector<std::string> options = FlowChoiceList(data.m_crossing);
  int position = ChoicePosition(options, grid.GetText(row, 1));
  // When the cell's text matches no entry, the row's own choice is asked; if that is negative too,
  // the stored index stays as it was.
  if (position < 0) position = SheetRowChoice(grid, row);
  if (position < 0) return false;
  *FlowIndex(data, flow) = position;
  return true;
}

// Three answers: nullopt when the cell is not a typed flow, false when it holds no number, true
// when the value was stored.
std::optional<bool> ApplyFlowValue(CSpreadSheetZOLT& grid, int row, int col,
                                   AOP::AOPBaseData& data) {
  std::string label = grid.GetText(row, 0);
  if (label != kSpecifiedFlowLabel || col != 1 || row < 1) return std::nullopt;
  // All value rows carry the same label, so the choice row above tells them apart; the row < 1
  // test keeps this lookup inside the grid.
  label = grid.GetText(row - 1, 0);
  const int flow = FlowOfLabel(label);
  if (flow < 0) return std::nullopt;
  const std::optional<double> typed = CellNumber(grid, row, col);
  if (!typed) return false;
  const double v = FlowStored(*typed);
  // A value that is too small is raised, not refused, to keep low <= high <= peak for the flow
  // being edited: with a low flow of 50 cfs, a typed high flow of 30 is stored as 50.
  if (flow == 0) data.m_flowLow = std::max(kLowestDesignFlow, v);
  if (flow == 1) data.m_flowHigh = std::max(data.m_flowLow, v);
  if (flow == 2) data.m_flowPeak = std::max(data.m_flowHigh, v);
  return true;
}

std::string CleanTypedName(std::string text) {
  // Only leading white space is removed; inner and trailing blanks stay. Double quotes then become
  // single ones.
  TrimLeftChars(text, " \f\n\r\t\v");
  std::replace(text.begin(), text.end(), '"', '\'');
  return text;
}

std::optional<double> CellNumber(const CSpreadSheetZOLT& grid, int row, int col) {
  // The cell's kind decides, not its text, so a caller can tell a cell without a number from one
  // holding 0.
  const int kind = grid.GetCellKind(row, col);
  if (kind != kCellKindFloat && kind != kCellKindInt) return std::nullopt;
  return grid.GetData(row, col);
}

void SetNumberCell(CSpreadSheetZOLT& grid, int row, int col, double value, int precision,
                   bool readOnly) {
  SetFloatCell(grid, row, col, value, precision);
  if (readOnly) SetCellReadOnlyColor(grid, row, col, kResultGrey);
}

void SetResultText(CSpreadSheetZOLT& grid, int row, int col, const std::string& text) {
  SetTextCell(grid, row, col, text, false);
  SetCellReadOnlyColor(grid, row, col, kResultGrey);
}

GridRebuild::GridRebuild(CSpreadSheetZOLT& grid, int rows, int columns, int fixedRows,
                         bool helpMarks)
    : m_grid(grid), m_scrollX(grid.GetScrollX()), m_scrollY(grid.GetScrollY()) {
  // The scroll position was already taken in the initialisers, before the grid is emptied, so that
  // Finish can put it back.
  grid.DeleteAllItems();
  grid.SetHandleTabKey(true);
  grid.SetRowCount(rows);
  grid.SetColumnCount(columns);
  grid.SetFixedRowCount(fixedRows);
  // The row helpers read these globals, AddNumberRow the column count for example, so they are set
  // before any row is added.
  g_sheetUnitsSI = SI();
  g_sheetColumnCount = columns;
  if (helpMarks) {
    const int mark = HelpMarkImageSize();
    grid.SetImageListSize(mark, mark);
  }
}

void GridRebuild::Finish(const std::vector<int>& widths) {
  // The widths are the least each column gets: a column grows to its longest text in this
  // font, so no label, note or caption is cut (the grid scrolls sideways instead). Heading
  // and red rows are left out: their text runs over the empty cells beside it.
  constexpr int kTextMargin = 14;    // px, both sides of a cell's text
  constexpr int kControlExtra = 22;  // px, a drop-down arrow or a check box
  const TextMetricsService& metrics = m_grid.GetTextMetrics();
  for (int c = 0; c < static_cast<int>(widths.size()) && c < m_grid.GetColumnCount(); ++c) {
    int width = widths[static_cast<size_t>(c)];
    // A column given a width of 1 or less keeps it exactly, whatever text it holds.
    if (width > 1) {
      for (int r = 0; r < m_grid.GetRowCount(); ++r) {
        // A row is recognised as a heading or red row by the background of its first cell, and is
        // then skipped for every column.
        const CGridCellBase* first = m_grid.GetCell(r, 0);
        if (first != nullptr && (first->GetBackColor() == g_colorHeading ||
                                 first->GetBackColor() == g_colorNotAcceptable))
          continue;
        const CGridCellBase* cell = m_grid.GetCell(r, c);
        if (cell == nullptr) continue;
        const int kind = m_grid.GetCellKind(r, c);
        // A drop-down whose text measures 100 px needs 100 + 14 + 22 = 136 px, so a given width of
        // 120 grows to 136.
        int needed = metrics.TextWidth(m_grid.GetText(r, c), cell->GetFontWeight()) + kTextMargin;
        if (kind == kCellKindCombo || kind == kCellKindCheckbox) needed += kControlExtra;
        if (cell->GetImage() >= 0) needed += m_grid.GetImageWidth() + 4;
        width = std::max(width, needed);
      }
    }
    m_grid.SetColumnWidth(c, width);
  }
  m_grid.SetScrollPos(m_scrollX, m_scrollY);
  m_grid.Redraw();
}

// ---- the culvert-bed Manning's n block ----

int CountCulvertBedMethodRows(const AOP::AOPBaseData& data) {
  // Without a gradation there is just the one heading row. Otherwise it is the method row, three
  // computed rows and one more per override, so two overrides give 6. AddCulvertBedMethodRows must
  // add exactly as many.
  if (data.m_bedD50 < kNoBedD50) return 1;
  int rows = 4;
  for (bool o : data.m_overrideManningsN) rows += o ? 1 : 0;
  return rows;
}

std::string D50Note(double inches, bool shown) {
  if (!shown) return std::string();
  return "D50 = " + DoubleToStringFixed(GrainShown(inches), 2) + " " + GrainUnit();
}

void AddCulvertBedMethodRows(CSpreadSheetZOLT& grid, int& row, const AOP::AOPBaseData& data,
                             const bool (&converged)[3]) {
  if (data.m_bedD50 < kNoBedD50) {
    AddHeadingRowAlt(grid, row, kEnterGradationFirst, 0);
    return;
  }
  const bool allMet = data.m_bedManningsN[0].m_acceptable && data.m_bedManningsN[1].m_acceptable &&
                      data.m_bedManningsN[2].m_acceptable;
  AddComboRow(grid, row, kCulvertBedMethodLabel, kMethodNames, data.m_manningMethod,
              allMet ? "Criteria is met for this method at all Flows"
                     : "Criteria is NOT met for this method at all Flows");
  if (data.m_methodChosenBySystem != 0) {
    SetSheetCellText(grid, row, 4, "Method was selected by QV-7; Please review Selection!",
                     kRedNote);
  } else {
    SetSheetCellText(grid, row, 4, "Method was selected by user", kResultGrey);
  }
  for (int f = 0; f < 3; ++f) {
    // A search that did not converge shows a text in place of its number; the criteria note beside
    // it is written either way.
    if (converged[f]) {
      AddNumberRow(grid, row, kComputedNLabels[f], data.m_bedManningsN[f].m_manningsN,
                   kShownNDecimals, true);
    } else {
      AddTextRow(grid, row, kComputedNLabels[f], kNotComputedText, "", true);
    }
    SetSheetCellText(grid, row, 3,
                     data.m_bedManningsN[f].m_acceptable ? "Criteria is met at this Flow"
                                                         : "Criteria is NOT met at this Flow",
                     g_colorLabelCell);
    const bool overridden = data.m_overrideManningsN[f];
    // The check box sits in column 4, the only column ApplyCulvertBedToggle answers to.
    SetToggleCellColored(grid, row, 4,
                         overridden
                             ? "Specify the Manning's n value"
                             : "Specify the Manning's n value (computed value is used currently)",
                         overridden ? 1 : 0, kResultGrey);
    if (!overridden) continue;
    AddNumberRow(grid, row, kUserNLabels[f], data.m_userManningsN[f], kShownNDecimals, false);
    SetSheetCellText(grid, row, 4, "This Manning's n value will be used at this flow!",
                     kResultGrey);
  }
}

// kNotMine leaves the cell to the caller's other handlers, kRefused means nothing was stored, and
// kStoredRecompute means the design changed and its results are out of date.
BedEdit ApplyCulvertBedEdit(CSpreadSheetZOLT& grid, int row, int col, AOP::AOPBaseData& data) {
  const std::string label = grid.GetText(row, 0);
  if (col != 1) return BedEdit::kNotMine;
  if (label == kCulvertBedMethodLabel) {
    const int method = ChoicePosition(kMethodNames, grid.GetText(row, 1));
    if (method < 0) return BedEdit::kRefused;
    data.SetManningsNMethod(method);
    // Marking the choice as the user's changes the note beside the method at the next rebuild.
    data.m_methodChosenBySystem = AOP::kMethodByUser;
    return BedEdit::kStoredRecompute;
  }
  const int f = LabelIndex(kUserNLabels, label);
  if (f < 0) return BedEdit::kNotMine;
  const std::optional<double> n = CellNumber(grid, row, col);
  // Written as a negated comparison so that NaN is refused along with zero and negative values.
  if (!n || !(*n > 0.0)) return BedEdit::kRefused;
  data.m_userManningsN[f] = *n;
  return BedEdit::kStoredRecompute;
}

bool ApplyCulvertBedToggle(CSpreadSheetZOLT& grid, int row, int col, AOP::AOPBaseData& data) {
  const int f = LabelIndex(kComputedNLabels, grid.GetText(row, 0));
  if (f < 0 || col != 4) return false;
  // Each flip adds or removes a user-value row, so the grid has to be rebuilt afterwards. The
  // typed n itself is kept and shows again when the override is turned back on.
  data.m_overrideManningsN[f] = !data.m_overrideManningsN[f];
  return true;
}

}  // namespace AopPages
