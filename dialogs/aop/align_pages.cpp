// The align-and-size pages of the stream-simulation and low-flow wizards: the culvert grid from
// the culvert-sheet services, the check grids of the two designs, and their change cycle.
#include "dialogs/aop/align_pages.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "aop/culvert_site.h"
#include "dialogs/aop/optimize_barrel.h"
#include "dialogs/aop/reach_data_pages.h"
#include "dialogs/input/culvert_readback.h"
#include "reports/input_sheets/culvert_sheet.h"
#include "reports/input_sheets/input_sheet.h"
#include "reports/input_sheets/site_data_rows.h"
#include "engine/crossing/crossing.h"
#include "foundation/settings/analysis_options.h"
#include "foundation/text/text_helpers.h"
#include "foundation/numbers/units.h"
#include "project/project_store.h"
#include "platform/desktop/text_metrics.h"
#include "ui/dialog/dialog_entries.h"
#include "ui/grid/grid_cell.h"
#include "ui/grid/grid_column_fit.h"
#include "ui/grid/sheet_rows.h"

namespace AOP {

namespace {

using namespace AopPages;

constexpr char kPageTitle[] = "Align and Size Culverts";
constexpr char kResultsNote[] = "Results are updated immediately";
// Both CountCheckRows and the row builders of the stream-simulation page test against this share,
// so a change here moves the count and the rows together. With a 5 ft rise the limit is 2 ft, or
// 24 in of embedment.
constexpr double kMaxEmbedmentShare = 0.4;  // of the rise
constexpr double kInvertMatch = 0.01;       // ft
// In doubles 100.01 - 100.0 comes out slightly above 0.01, so a plain comparison with kInvertMatch
// would reject an offset of exactly 0.01 ft. The slack is far larger than that rounding error and
// far smaller than a difference that matters.
constexpr double kInvertSlack = 1e-9;       // ft: the bound itself matches despite rounding
constexpr double kNoChannelDepth = 0.0001;  // ft: at or below, the rise is proposed
constexpr double kNoBedGradation = 1e-7;    // in: the low-flow page's AOP n rows wait for a bed
// Serves as a threshold, not as a value to store: ShownDepth compares with a strict "greater
// than", so the largest double, the mark of a minimum that was never lowered, falls above it while
// a real depth stays below.
constexpr double kNotComputedDepth = 1.7976931248623157e308;  // ft: just below the largest double
constexpr int kCheckColumns = 3;

// Starting widths of the label, value and units columns. FitCheckColumns may widen the last two
// but keeps the first, whose long texts wrap instead.
const std::vector<int> kCheckWidths = {315, 50, 30};                // px
const std::vector<int> kUnconvergedCulvertWidths = {275, 100, 50};  // px

// ---- shared labels ----
constexpr char kAdjustLabel[] =
    "  Adjust Embedment to Match Required Embedment Depth and Tailwater Streambed";
// OnCheckGridButton and OnCheckGridEndEdit recognise a row by comparing its label with these
// constants, leading blanks included. A row has to be built with the same constant that its
// handler tests, or its button or edit does nothing.
constexpr char kViewLowerBedLabel[] = "  Lower Culvert Bed Gradation";
constexpr char kEnableSpecifiedLabel[] = "  Enable User-Specified Lower Layer Bed Gradation";
constexpr char kSpecifyLabel[] = "    Specify Lower Layer Bed Gradation";
constexpr char kChannelDepthLabel[] = "  Low Flow Channel Depth";
constexpr char kChannelSlopeLabel[] = "  Low Flow Channel Side Slope";
constexpr char kNoLowerBedText[] = "Lower Layer Culvert Bed Gradation is NOT necessary";

// ---- the stream-simulation page ----
constexpr char kOptimizeShearLabel[] = "  Optimize Culvert Barrel Size for Shear";
constexpr char kStreamChannelLabel[] =
    "  Create Low Flow Channel in Culvert's Embedment? (Step 12)";
// ---- the low-flow page ----
constexpr char kLowFlowChannelLabel[] = "  Create Low Flow Channel in Culvert's Embedment?";

// The culvert keeps its embedment in inches while the reach results and the rise are in feet, so
// the depth passes through here before it is shown beside them: 18 in gives 1.5.
double Feet(double inches) { return ConvertUnits("in", "ft", inches); }

// A read-only number row at 3 decimals; the value is converted by the row when SI is shown.
void AddResultRow(CSpreadSheetZOLT& grid, int& row, const char* label, double value, const char* us,
                  const char* si) {
  AddFloatRow(grid, row, label, value, us, si, std::string(), true, 3);
}

// HW/D at the peak flow rests on the peak flow's bed n: computed with an n whose search did not
// settle it is no result, and the row says so as the n's own row does.
void AddPeakRatioRow(CSpreadSheetZOLT& grid, int& row, const AOPBaseData& d, bool settled) {
  if (settled)
    AddResultRow(grid, row, "  HW/D", d.m_peakHeadwaterRatio, "", "");
  else
    AddTextRow(grid, row, "  HW/D", kNotComputedText, "", true);
}

// Adds one row whichever way the verdict falls, which is why the CountCheckRows methods need not
// look at the verdicts.
void AddVerdictRow(CSpreadSheetZOLT& grid, int& row, bool good, const char* yes, const char* no) {
  if (good)
    AddAcceptableRow(grid, row, yes);
  else
    AddNotAcceptableRow(grid, row, no);
}

// The D50 texts of the lower-bed buttons, in their units cell.
void SetD50Text(CSpreadSheetZOLT& grid, int row, const std::string& text) {
  // Call this right after the button row has been added: the Add functions leave the row index on
  // the row they have just written, so the text lands beside that button.
  SetTextCell(grid, row, kUnitsColumn, text, false);
  SetCellReadOnlyColor(grid, row, kUnitsColumn, kResultGrey);
}

// A minimum depth of 2.5 passes through unchanged; the largest double gives 0.0, so the grid does
// not print a number of some three hundred digits.
double ShownDepth(double feet) { return feet > kNotComputedDepth ? 0.0 : feet; }

// Width in pixels that a cell needs to show its text on one line, with the font weight the cell
// uses. A check box whose text measures 100 px and that has no image needs 100 + 14 + 22 = 136. A
// missing cell needs 0, so it neither widens a column nor starts a wrap.
int NeededWidth(const CSpreadSheetZOLT& grid, int r, int c) {
  constexpr int kTextMargin = 14;    // px, both sides of a cell's text
  constexpr int kControlExtra = 22;  // px, a check box
  const CGridCellBase* cell = grid.GetCell(r, c);
  if (cell == nullptr) return 0;
  int w = grid.GetTextMetrics().TextWidth(grid.GetText(r, c), cell->GetFontWeight()) + kTextMargin;
  if (grid.GetCellKind(r, c) == kCellKindCheckbox) w += kControlExtra;
  if (cell->GetImage() >= 0) w += grid.GetImageWidth() + 4;
  return w;
}

// A text wider than its column wraps inside it, the row growing to hold it.
void WrapIfTooWide(CSpreadSheetZOLT& grid, int r, int c) {
  // This also keeps a missing cell away from the pointer use below, since its needed width of 0
  // fits a column of zero width or more.
  if (NeededWidth(grid, r, c) <= grid.GetColumnWidth(c)) return;
  CGridCellBase* cell = grid.GetCell(r, c);
  // Marked as the view's own wrap, so the view's fit sets the row's height when it narrows the column.
  cell->SetFormat(cell->GetFormat() | kTextWordBreak | kTextWrappedToFit);
  grid.AutoSizeRow(r);
  // The line count leaves out a label's leading blanks; a text too wide for one line takes two
  // at least.
  const int twoLines =
      2 * grid.GetTextMetrics().LineHeight(cell->GetFontWeight()) + 2 * kGridCellMargin;
  // Only raises the height: a row that the automatic sizing already made taller than two lines
  // keeps its height.
  if (grid.GetRowHeight(r) < twoLines) grid.SetRowHeight(r, twoLines);
}

// The check grid's widths: 315 px for the labels, which wrap inside it when longer, and at
// least 50 and 30 px for the values and units, wide enough for their texts and buttons.
void FitCheckColumns(CSpreadSheetZOLT& grid) {
  // A fresh copy on each call, so the widths can shrink back to the minimum when long values have
  // gone; widening the constant's own numbers would make them grow for good.
  std::vector<int> widths = kCheckWidths;
  // Row 0, the parameter header, and column 0, the labels, are left out of the measuring. Long
  // labels therefore cannot push the value column aside.
  for (int r = 1; r < grid.GetRowCount(); ++r)
    for (int c = 1; c < kCheckColumns; ++c)
      widths[static_cast<size_t>(c)] =
          std::max(widths[static_cast<size_t>(c)], NeededWidth(grid, r, c));
  // The widths have to be in place before the wrapping pass below, because WrapIfTooWide compares
  // each label with the column's current width.
  for (int c = 0; c < kCheckColumns; ++c) grid.SetColumnWidth(c, widths[static_cast<size_t>(c)]);
  for (int r = 1; r < grid.GetRowCount(); ++r) WrapIfTooWide(grid, r, 0);
}

}  // namespace

// ================================================================ shared mechanics

AlignPageBase::AlignPageBase()
    : zrs::CPropertyPageZOLT(
          DialogTemplate{kAlignPageTemplateId,
                         "",
                         614,
                         321,
                         false,
                         {{ControlKind::kGrid, kAlignCulvertGridId, "", 7, 7, 288, 307},
                          {ControlKind::kGrid, kAlignCheckGridId, "", 319, 7, 288, 307}}}) {
  // Set up once for the life of the page: OnCulvertGridButton passes this same object to the input
  // command each time a button of the culvert grid is pressed.
  m_recurrenceFlows.m_yName = "Flow";
  m_recurrenceFlows.m_yUnits = "cfs";
  m_recurrenceFlows.m_yConvert = "cms";
  m_recurrenceFlows.m_enableX = false;
  m_recurrenceFlows.m_enableIncremental = false;
  m_recurrenceFlows.m_enableMin = true;
  m_recurrenceFlows.m_yMustIncrease = true;
  m_recurrenceFlows.m_extraSizeInArrays = 1;  // before MIN sizes the series
  m_recurrenceFlows.SetMin(2);
  m_recurrenceFlows.m_note = "Only enter values for recurrence years needed";
}

CSpreadSheetZOLT& AlignPageBase::CulvertGrid() { return *CDialogZOLT::Grid(kAlignCulvertGridId); }
CSpreadSheetZOLT& AlignPageBase::CheckGrid() { return *CDialogZOLT::Grid(kAlignCheckGridId); }

// The working data holds a plain pointer to a crossing that the project store owns. It is handed
// out only while the store still recognises it; otherwise the callers get nullptr and clear their
// grids or ignore the event.
ECrossing* AlignPageBase::Crossing() {
  ECrossing* crossing = Data().m_crossing;
  return IsStoreCrossing(crossing) ? crossing : nullptr;
}

// The pages work on the first culvert of the crossing only. The pointer leads into the crossing's
// own container, so the handlers fetch it anew instead of keeping it, and edits made through it
// reach the stored crossing directly, unlike changes to Data(), which is the page's copy.
EQV7CulvertCalcs* AlignPageBase::Culvert() {
  ECrossing* crossing = Crossing();
  if (crossing == nullptr || crossing->m_culverts.empty()) return nullptr;
  return &crossing->m_culverts[0];
}

// The crossing is fixed on the first entry, while the index is still -1. Later calls return that
// same index's crossing even if another one has become current in the project.
ECrossing* AlignPageBase::EnterPage() {
  if (m_crossingIndex == -1) m_crossingIndex = GetCurrentCrossingIndex();
  return StoreCrossing(m_crossingIndex);
}

// Shows what is already known without starting a computation: the culvert grid is built from the
// current data, and RefreshChecks(true) fills the check grid only when the data is marked as
// computed. The unit flag is set first because the rows are built in the unit system it names.
void AlignPageBase::ShowStep() {
  SetTitle(kPageTitle);
  g_sheetUnitsSI = IsSIUnits() != 0;
  CulvertGrid().SetHandleTabKey(true);
  CheckGrid().SetHandleTabKey(true);
  BuildCulvertGrid();
  RefreshChecks(true);
}

// The common end of an accepted edit or a button action. Clearing m_computed marks the old results
// as stale; the computation then has to come before BuildCulvertGrid, since that grid shows the
// computed n values and whether their iteration settled. The check grid follows with
// onlyIfComputed false.
void AlignPageBase::RunChangeCycle() {
  Data().m_computed = false;
  ComputeData();
  BuildCulvertGrid();
  RefreshChecks(false);
}

// Has three outcomes: without a culvert the grid is emptied; with onlyIfComputed set and no
// computed data it is left as it stands; otherwise it is rebuilt from scratch. The scroll position
// is carried over the rebuild, so a user who presses a button far down the list stays there.
void AlignPageBase::RefreshChecks(bool onlyIfComputed) {
  CSpreadSheetZOLT& grid = CheckGrid();
  if (Culvert() == nullptr) {
    grid.DeleteAllItems();
    grid.Redraw();
    return;
  }
  if (!onlyIfComputed)
    ComputeData();
  else if (!Data().m_computed)
    return;
  const int scrollX = grid.GetScrollX();
  const int scrollY = grid.GetScrollY();
  // The row count is taken after ComputeData, because it depends on results such as the lower bed
  // being needed. The two builders must then add exactly that many rows less the header, so a row
  // added to a builder needs its counterpart in the page's CountCheckRows.
  GridRebuild frame(grid, CountCheckRows(), kCheckColumns, 1, true);
  AddParameterHeaderRow(grid);
  // Here row means the last row written, not the next free one. It starts at 0, the header, and
  // the first heading added goes into row 1; both builders advance the same variable.
  int row = 0;
  BuildEmbedmentAndBedChecks(row);
  BuildVelocityAndDepthChecks(row);
  // Finish applies the standard widths first; the fit then widens and wraps from there, so
  // swapping the two would undo the fit.
  frame.Finish(kCheckWidths);
  FitCheckColumns(grid);
  grid.SetScrollPos(scrollX, scrollY);  // again: the wrapped rows changed the content
  grid.Redraw();
}

// Rebuilds the whole culvert grid: the n values are chosen first, then the rows are counted,
// filled, given their widths and finally wrapped. The order matters because the count and the fill
// need the same n values, and the wrapping needs the final column widths.
void AlignPageBase::BuildCulvertGrid() {
  CSpreadSheetZOLT& grid = CulvertGrid();
  EQV7CulvertCalcs* culvert = Culvert();
  if (culvert == nullptr) {
    grid.DeleteAllItems();
    grid.Redraw();
    return;
  }
  const AOPBaseData& data = Data();
  bool converged[3];
  ConvergedFlags(converged);
  // A computed n whose iteration did not settle is no result: the cell says so, not a number.
  double n[3];
  // The user's own n wins even when the iteration settled. Otherwise a settled iteration supplies
  // the computed n, and an unsettled one supplies NaN. For example, an override of 0.035 is used
  // whatever the flag says.
  for (int f = 0; f < 3; ++f)
    n[f] = data.m_overrideManningsN[f] ? data.m_userManningsN[f]
           : converged[f]              ? data.m_bedManningsN[f].m_manningsN
                                       : std::numeric_limits<double>::quiet_NaN();
  const bool hide = HideFlowNRows();
  g_sheetUnitsSI = IsSIUnits() != 0;
  // The 2 stands for the header in row 0 and the step heading in row 1. The counting call gets the
  // same n values, hide choice and flags as the fill below; different arguments could leave the
  // grid short of rows or with blank ones at its end.
  grid.SetRowCount(
      CountCulvertRows(*culvert, n[0], n[1], n[2], hide, converged[0], converged[1], converged[2]) +
      CountSiteDataRows(*culvert) + 2);
  InitInputGrid(grid);
  int row = 1;  // the step heading goes into row 1
  FillCulvertDataRows(*culvert, grid, row, m_shapeChanged, n[0], n[1], n[2], hide, converged[0],
                      converged[1], converged[2]);
  // Goes on from the row where the culvert data ended, so the site data follows directly beneath
  // it.
  FillSiteDataRows(*culvert, grid, row);
  // Steps back to the header so that the heading added next takes row 1, which the fill had left
  // free by starting from 1.
  row = 0;
  AddHeadingRow(grid, row, CulvertHeading());
  SetTextCell(grid, row, kValueColumn, kResultsNote, false);
  SetCellReadOnlyColor(grid, row, kValueColumn, g_colorHeading);
  FinishInputGrid(grid);
  // The flag is cleared only here, after the fill above has received it. The geometry is thus
  // loaded once for a shape change and not again on later rebuilds, unless the flag is set anew.
  if (m_shapeChanged) {
    LoadCulvertShapeGeometry(*culvert, m_culvertIndex);
    m_shapeChanged = false;
  }
  // Has to follow FinishInputGrid, so that these widths are the ones that stay, and precede the
  // wrapping, which measures against them.
  if (OverrideCulvertWidths())
    for (int c = 0; c < 3; ++c)
      grid.SetColumnWidth(c, kUnconvergedCulvertWidths[static_cast<size_t>(c)]);
  // The note and the red rows beside an empty value cell wrap rather than lose their end.
  WrapIfTooWide(grid, 1, kValueColumn);
  // Starts at 2 because row 1 has its note wrapped just above. Only rows whose value cell has
  // neither a control kind nor any text are wrapped; ordinary input rows keep their single-line
  // label.
  for (int r = 2; r < grid.GetRowCount(); ++r)
    if (grid.GetCellKind(r, kValueColumn) < 0 && grid.GetText(r, kValueColumn).empty())
      WrapIfTooWide(grid, r, 0);
  grid.Redraw();
}

// Routes the events of both grids. Only the end of an edit has a meaningful answer, kept or
// refused; for buttons, selection changes and events of other controls the answer is 0.
int AlignPageBase::OnGridNotify(int id, int code, int row, int col) {
  if (id != kAlignCulvertGridId && id != kAlignCheckGridId) return 0;
  const bool culvertGrid = id == kAlignCulvertGridId;
  if (code == GVN_ENDLABELEDIT)
    return culvertGrid ? OnCulvertGridEndEdit(row, col) : OnCheckGridEndEdit(row, col);
  if (code == GN_CELLBUTTONCLICK) {
    if (culvertGrid)
      OnCulvertGridButton(row, col);
    else
      OnCheckGridButton(row, col);
    return 0;
  }
  if (code == GVN_SELCHANGING) OnGridSelChanging(id, row, col);
  return 0;
}

int AlignPageBase::OnCulvertGridEndEdit(int row, int) {
  EQV7CulvertCalcs* culvert = Culvert();
  if (culvert == nullptr) return kEditKept;
  // A refused entry returns before the change cycle, so no computation is run and neither grid is
  // rebuilt while the user corrects the cell.
  if (!ReadCulvertInputGrid(*culvert, CulvertGrid(), row, -1)) return kEditRefused;
  RunChangeCycle();
  return kEditKept;
}

void AlignPageBase::OnCulvertGridButton(int row, int) {
  EQV7CulvertCalcs* culvert = Culvert();
  if (culvert == nullptr) return;
  // The row's label tells the command what to open. Crossing() can be dereferenced here because
  // Culvert() returns a culvert only when the crossing exists. The cycle below runs whatever the
  // command ended with.
  DialogEntry::HandleCrossingInputCommand(*this, *Crossing(), culvert, m_recurrenceFlows,
                                          SheetRowLabel(CulvertGrid(), row), -1);
  RunChangeCycle();
}

// Finds the action by the row's label. The PageButton condition does the page's own work as it is
// tested, and ChannelToggleLabel supplies the wording that differs between the two pages. Actions
// that can change data reach the change cycle at the end; viewing the lower bed and pressing an
// unknown row leave early.
void AlignPageBase::OnCheckGridButton(int row, int) {
  if (Culvert() == nullptr) return;
  AOPBaseData& data = Data();
  const std::string label = SheetRowLabel(CheckGrid(), row);
  if (label == kAdjustLabel) {
    data.SetEmbedmentForBarrel();
  } else if (PageButton(label)) {
    // the page's own button has acted (the search window has closed)
  } else if (label == ChannelToggleLabel()) {
    data.m_lowFlowChannel = !data.m_lowFlowChannel;
    // A depth of at most 0.0001 ft means that none has been chosen yet, so one is computed
    // starting from the rise: with a depth of 0 and a rise of 6 ft, 6 is passed on. A depth
    // entered earlier survives switching the channel off and on.
    if (data.m_lowFlowChannelDepth <= kNoChannelDepth)
      data.ComputeLowFlowChannelDepth(data.GetCulvertRise());
  } else if (label == kViewLowerBedLabel) {
    data.m_lowerBedGradation.ShowDValues();
    return;  // a look only: nothing is recomputed or rebuilt
  } else if (label == kEnableSpecifiedLabel) {
    // The computed lower gradation is copied over the specified one on each toggle, in either
    // direction. Values the user had specified before are therefore replaced, and editing starts
    // again from the computed gradation. The series is then refreshed from the copied D values.
    data.m_useSpecifiedLowerBed = !data.m_useSpecifiedLowerBed;
    data.m_specifiedLowerBedGradation = data.m_lowerBedGradation;
    data.m_specifiedLowerBedGradation.UpdateSeriesFromDValues();
  } else if (label == kSpecifyLabel) {
    data.m_specifiedLowerBedGradation
        .EditGradation();  // the cycle runs whatever the editor ended with
  } else {
    return;
  }
  RunChangeCycle();
}

// Only the channel's depth and side slope can be typed into this grid; an edit in another row or
// column is accepted without any effect or recomputation.
int AlignPageBase::OnCheckGridEndEdit(int row, int col) {
  EQV7CulvertCalcs* culvert = Culvert();
  if (culvert == nullptr) return kEditKept;
  CSpreadSheetZOLT& grid = CheckGrid();
  const std::string label = SheetRowLabel(grid, row);
  if (col != kValueColumn || (label != kChannelDepthLabel && label != kChannelSlopeLabel))
    return kEditKept;
  AOPBaseData& data = Data();
  // An empty cell or one without a number counts as 0: nothing is stored.
  const double typed = CellNumber(grid, row, col).value_or(0.0);
  if (label == kChannelDepthLabel) {
    // The number typed is in the units on show and is turned into feet before it is compared with
    // the limits below.
    double depth = LengthStored(typed);  // ft
    if (depth > 0.0) {
      // The channel is cut into the bed material, so it can be no deeper than the embedment.
      depth = std::min(depth, EmbedmentFeet(*culvert));
      // A channel with sides of slope z to 1 is 2 * z * depth wide at its top, and that must fit
      // the span. With a span of 10 ft and a slope of 5 the depth may be at most 10 / (2 * 5) = 1
      // ft, so 1.5 typed over a 2 ft embedment becomes 1.
      depth = std::min(depth, culvert->m_span / (2.0 * data.m_lowFlowChannelSideSlope));
      data.ComputeLowFlowChannelDepth(depth);
    }
  } else if (typed > 0.0) {
    // Sides steeper than 1 to 1 are not accepted: 0.5 is stored as 1 and 3 stays 3. The present
    // depth is then put through the depth computation again under the new slope.
    data.SetLowFlowChannelSideSlope(std::max(typed, 1.0));
    data.ComputeLowFlowChannelDepth(data.m_lowFlowChannelDepth);
  }
  // Runs even when nothing was stored. Rebuilding the grid then replaces the rejected or limited
  // text in the cell with the value actually held.
  RunChangeCycle();
  return kEditKept;
}

void AlignPageBase::OnGridSelChanging(int id, int row, int col) {
  // Help is shown for clicks on a label only, so moving through the value cells does not bring it
  // up.
  if (col != kLabelColumn || Culvert() == nullptr) return;
  ShowInputRowHelp(SheetRowLabel(*CDialogZOLT::Grid(id), row));
}

bool AlignPageBase::OnSetActive() {
  // The size guard is told of the opening before the base class activates the page; ResizeControls
  // asks the same guard whether a resize may move the grids.
  m_firstSize.Opened();
  return zrs::CPropertyPageZOLT::OnSetActive();
}

void AlignPageBase::ResizeControls(int dx, int dy) {
  if (m_firstSize.Pass()) ResizeGrids(dx, dy);
}

// Extra height goes to both grids, extra width to the check grid alone, so the culvert grid keeps
// its width and the two do not overlap. A window 100 wider and 40 taller makes the check grid 100
// wider and both grids 40 taller.
void AlignPageBase::ResizeGrids(int dx, int dy) {
  MoveControl(kAlignCulvertGridId, 0, 0, 0, dy);
  MoveControl(kAlignCheckGridId, 0, 0, dx, dy);
  NotifyChanged();
}

// Must mirror AddLowerBedRows. A needed lower bed takes a verdict and a view button, otherwise
// there is one text row; the toggle is always there, and the specify button comes with its choice.
// That gives 2 rows at the least and 2 + 1 + 1 = 4 at the most.
int AlignPageBase::CountLowerBedRows() {
  const AOPBaseData& d = Data();
  return (d.m_lowerBedNeeded ? 2 : 1) + 1 + (d.m_useSpecifiedLowerBed ? 1 : 0);
}

// The caller supplies the verdict texts because one page names its step and the other does not.
// The labels are shared, so one button handler serves both pages. A row added here must be counted
// in CountLowerBedRows as well.
void AlignPageBase::AddLowerBedRows(CSpreadSheetZOLT& grid, int& row, const char* lowerStable,
                                    const char* lowerNotStable) {
  const AOPBaseData& d = Data();
  const bool si = IsSIUnits() != 0;
  if (d.m_lowerBedNeeded) {
    AddVerdictRow(grid, row, d.GetLowerBedStableQp(), lowerStable, lowerNotStable);
    AddButtonRow(grid, row, kViewLowerBedLabel, "View...", std::string(), false);
    const double d50 = d.m_lowerBedGradation.m_d50;  // in
    // Without a positive D50 the units cell of the button stays empty instead of showing a size of
    // 0.
    if (d50 > 0.0)
      SetD50Text(grid, row,
                 "D50 = " + DoubleToStringFixed(GrainShown(d50), 2) + (si ? " mm" : " in"));
  } else {
    AddTextRow(grid, row, kNoLowerBedText, std::string(), std::string(), true);
  }
  AddToggleRow(grid, row, kEnableSpecifiedLabel, d.m_useSpecifiedLowerBed, std::string());
  if (d.m_useSpecifiedLowerBed) {
    AddButtonRow(grid, row, kSpecifyLabel, "Specify", std::string(), false);
    SetD50Text(grid, row,
               "D50 = " + DoubleToString(GrainShown(d.m_specifiedLowerBedGradation.m_d50)) + " " +
                   GrainUnit());
  }
}

// These two rows are the editable ones of the check grid, and OnCheckGridEndEdit knows them by the
// same label constants. The callers add them only when the channel is switched on, which both
// CountCheckRows methods count as 2 rows.
void AlignPageBase::AddChannelRows(CSpreadSheetZOLT& grid, int& row) {
  const AOPBaseData& d = Data();
  double depth = d.m_lowFlowChannelDepth;  // the row converts its own copy
  AddFloatRow(grid, row, kChannelDepthLabel, depth, "ft", "m", std::string(), false, 3);
  double slope = d.m_lowFlowChannelSideSlope;
  // The slope is a ratio, so both unit systems get the same unit text.
  AddFloatRow(grid, row, kChannelSlopeLabel, slope, "(_H:1V)", "(_H:1V)", std::string(), false, 3);
}

// Index 2 is the peak flow. An n given by the user counts as settled even when the iteration did
// not converge, because the headwater then does not rest on the iteration.
bool AlignPageBase::PeakFlowSettled() {
  bool converged[3];
  ConvergedFlags(converged);
  return converged[2] || Data().m_overrideManningsN[2];
}

// ================================================================ stream simulation

namespace AlignDlg {

namespace {
constexpr char kHeading[] = "Align and Size Culvert (Step 5)";
constexpr char kPeakNotStable[] = "  Bed is NOT Stable under Peak Flow (Step 8)";
}  // namespace

CDlgAlign::CDlgAlign() = default;

// Gives the page its own copy of the crossing's reach data, creating an empty set on the crossing
// if it has none. Edits in the check grid change this copy, not the crossing's data. Its crossing
// pointer is set again after the copy, since Crossing() and Culvert() find their way through it.
bool CDlgAlign::OnInitDialog() {
  zrs::CPropertyPageZOLT::OnInitDialog();
  m_reachData = ReachData();
  if (ECrossing* crossing = EnterPage()) {
    if (!crossing->m_output.m_reachData) {
      crossing->m_output.m_reachData = std::make_shared<ReachData>();
      crossing->m_output.m_reachData->m_crossing = crossing;
    }
    m_reachData = *crossing->m_output.m_reachData;
    m_reachData.m_crossing = crossing;
  }
  ShowStep();
  return true;
}

const char* CDlgAlign::CulvertHeading() const { return kHeading; }

void CDlgAlign::ConvergedFlags(bool flags[3]) {
  for (int f = 0; f < 3; ++f) flags[f] = m_reachData.m_manningsNConverged[f];
}

// One unsettled flow among the three is enough to change the widths; the narrower label and wider
// value column leave room for the text that takes the place of the number.
bool CDlgAlign::OverrideCulvertWidths() {
  const bool* c = m_reachData.m_manningsNConverged;
  return !(c[0] && c[1] && c[2]);
}

const char* CDlgAlign::ChannelToggleLabel() const { return kStreamChannelLabel; }

// Both buttons open the same search window, told apart only by m_optimizeVelocity, which is
// therefore set on every use. The window works on the page's own data, and the answer true lets
// the caller run the change cycle on what it left there.
bool CDlgAlign::PageButton(const std::string& label) {
  if (label != kOptimizeShearLabel && label != kOptimizeForVelocityLabel) return false;
  m_reachData.m_optimizeVelocity = label == kOptimizeForVelocityLabel;
  OptimizeDlg::RunBarrelOptimizationDialog(&m_reachData);
  return true;
}

// Looks at the low-flow data held by the crossing. The lock applies only when that data exists and
// has its channel switched on.
bool CDlgAlign::LowFlowChannelLocked() {
  const ECrossing* crossing = Crossing();
  return crossing != nullptr && crossing->m_output.m_lowFlowData &&
         crossing->m_output.m_lowFlowData->GetLowFlowChannel();
}

// The tailwater invert may match either the bed surface or, when a low flow channel is cut, the
// bottom of that channel. With the bed at 100.5 ft and a channel 0.5 ft deep, inverts of 100.5 and
// 100.0 both match, and 100.25 does not.
bool CDlgAlign::InvertsMatch() {
  const double e = m_reachData.GetCulvertOutletBedElevation();  // ft
  const double eChannel = m_reachData.m_lowFlowChannel ? e - m_reachData.m_lowFlowChannelDepth : e;
  const double t = Crossing()->m_tailwaterChannel.m_invertElevation;
  const double bound = kInvertMatch + kInvertSlack;
  return std::fabs(t - eChannel) <= bound || std::fabs(t - e) <= bound;
}

// Repeats the conditions of the two builders below, so a change to one needs the same change here.
// With matching inverts, embedments under the limit, a bed gradation, no lower bed needed or
// specified and no channel, the count is 7 + (11 + 2 + 3) + 11 = 34, the header included.
int CDlgAlign::CountCheckRows() {
  const EQV7CulvertCalcs& culvert = *Culvert();
  const double rise = m_reachData.GetCulvertRise();
  int rows = 1 + 6;  // the heading row; rows 1 to 5 and 9
  rows += culvert.m_embedmentDepth / 12.0 > kMaxEmbedmentShare * rise ? 1 : 0;
  rows += m_reachData.m_acceptableEmbedment > kMaxEmbedmentShare * rise ? 1 : 0;
  rows += InvertsMatch() ? 0 : 1;
  rows += m_reachData.m_bedD50 > 0.0 ? 11 + CountLowerBedRows() + 3 : 1;
  rows += 5 + 4 + 2;  // velocity, depths, the channel box and its text
  // The lock is tested first because the builder switches the channel off when locked: there is
  // then one notice row, even if the channel was still on when the rows were counted.
  rows += LowFlowChannelLocked() ? 1 : (m_reachData.m_lowFlowChannel ? 2 : 0);
  return rows;
}

void CDlgAlign::BuildEmbedmentAndBedChecks(int& row) {
  CSpreadSheetZOLT& grid = CheckGrid();
  const EQV7CulvertCalcs& culvert = *Culvert();
  ReachData& d = m_reachData;
  const double rise = d.GetCulvertRise();
  AddHeadingRow(grid, row, "Embedment Depth Check (Step 5)");
  AddVerdictRow(grid, row, d.m_embedmentAcceptable, "  Embedment Depth is Acceptable",
                "  Embedment Depth is NOT Acceptable");
  AddButtonRow(grid, row, kAdjustLabel, "Adjust", std::string(), false);
  AddResultRow(grid, row, "  Embedment Depth", Feet(culvert.m_embedmentDepth), "ft", "m");
  AddResultRow(grid, row, "  Acceptable Embedment Depth", d.m_acceptableEmbedment, "ft", "m");
  // The embedment is in inches and the rise in feet, hence the division: 30 in is 2.5 ft, which is
  // over the 2 ft allowed for a 5 ft rise.
  if (culvert.m_embedmentDepth / 12.0 > kMaxEmbedmentShare * rise)
    AddNotAcceptableRow(
        grid, row,
        "The embedment is above 40% of the culvert rise.  The culvert size needs to be increased!");
  if (d.m_acceptableEmbedment > kMaxEmbedmentShare * rise)
    AddNotAcceptableRow(
        grid, row,
        "The acceptable embedment is above 40% of the culvert rise.  The culvert size needs to be increased!");
  if (!InvertsMatch())
    AddNotAcceptableRow(grid, row, "The culvert embedment and tailwater invert do NOT match");
  AddPeakRatioRow(grid, row, d, PeakFlowSettled());

  // Written as a negation so that a D50 that is not a number also lands here, in step with the
  // "greater than 0" test of the row count. Without a gradation no stability rows follow, and the
  // velocity and depth checks come next.
  if (!(d.m_bedD50 > 0.0)) {
    AddNotAcceptableRow(grid, row,
                        "Please enter a gradation for the Culvert Bed in the Gradation Page!");
    return;
  }
  AddHeadingRow(grid, row, "Culvert Bed Stability Under High Flow");
  // A bed that moves under high flow gets a neutral row instead of a failing one, because the
  // mobility row below gives the actual verdict.
  if (d.GetBedStableQh())
    AddAcceptableRow(grid, row, "  Bed is Stable under High Flow (Step 6)");
  else
    AddSubHeadingRow(grid, row, "  Bed is NOT Stable under High Flow (Step 6)");
  // Mobility is accepted for its own sake or because the bed is stable anyway; it fails only when
  // the bed moves and its mobility was not accepted.
  if (d.GetMobilityAcceptableQh())
    AddAcceptableRow(grid, row, "    Bed Mobility is Acceptable under High Flow (Step 7)");
  else if (d.GetBedStableQh())
    AddAcceptableRow(
        grid, row, "    Bed Mobility is Acceptable under High Flow, because it is stable (Step 7)");
  else
    AddNotAcceptableRow(grid, row, "    Bed Mobility is NOT Acceptable under High Flow (Step 7)");
  AddButtonRow(grid, row, kOptimizeShearLabel, "Optimize", std::string(), false);
  // The highest shear separates partial movement from none. With a permissible shear of 1.2 psf
  // and not all sections mobile, a highest shear of 1.5 means that some section moves, and 1.0
  // means that none does.
  const double highestShear = d.m_highFlowReachResults.GetHighestShearInReach();
  const char* mobility = d.m_reachBedMobileQh ? "  Streambed is Mobile through all Cross-Sections"
                         : highestShear > d.GetPermissibleShearUpperLayer()
                             ? "  Streambed is NOT Mobile through all Cross-Sections"
                             : "  Streambed is NOT Mobile at any Cross-Sections";
  AddTextRow(grid, row, mobility, std::string(), std::string(), true);
  AddResultRow(grid, row, "  Shear Applied to Culvert Bed under High Flow",
               d.GetMaxShearAppliedQh(), "psf", "Pa");
  AddResultRow(grid, row, "  Shear Permissible to Culvert Bed's Upper Layer",
               d.GetPermissibleShearUpperLayer(), "psf", "Pa");
  AddResultRow(grid, row, "  Minimum Shear Applied to Reach Cross-Sections under High Flow",
               d.m_highFlowReachResults.m_lowestShear, "psf", "Pa");
  AddResultRow(grid, row, "  Maximum Shear Applied to Reach Cross-Sections under High Flow",
               highestShear, "psf", "Pa");

  AddHeadingRow(grid, row, "Culvert Bed Stability Under Peak Flow");
  // An unstable upper layer is a failure only when no lower layer is called for. If one is, this
  // row stays neutral and the lower layer's own verdict in the next rows decides.
  if (d.GetBedStableQp())
    AddAcceptableRow(grid, row, "  Bed is Stable under Peak Flow (Step 8)");
  else if (d.m_lowerBedNeeded)
    AddSubHeadingRow(grid, row, kPeakNotStable);
  else
    AddNotAcceptableRow(grid, row, kPeakNotStable);
  AddLowerBedRows(grid, row, "    Lower Layer Bed is Stable under Peak Flow (Step 9)",
                  "    Lower Layer Bed is NOT Stable under Peak Flow (Step 9)");
  AddResultRow(grid, row, "  Shear Applied to Culvert Bed under Peak Flow",
               d.GetMaxShearAppliedQp(), "psf", "Pa");
  // The applied peak shear is set against the layer that has to resist it. Either branch adds a
  // single row, so the row count does not depend on the choice.
  if (d.m_lowerBedNeeded)
    AddResultRow(grid, row, "  Shear Permissible to Culvert Bed's Lower Layer",
                 d.GetPermissibleShearLowerLayer(), "psf", "Pa");
  else
    AddResultRow(grid, row, "  Shear Permissible to Culvert Bed's Upper Layer",
                 d.GetPermissibleShearUpperLayer(), "psf", "Pa");
  AddResultRow(grid, row, "  Maximum Shear Applied to Reach Cross-Sections under Peak Flow",
               d.m_peakFlowReachResults.GetHighestShearInReach(), "psf", "Pa");
}

void CDlgAlign::BuildVelocityAndDepthChecks(int& row) {
  CSpreadSheetZOLT& grid = CheckGrid();
  ReachData& d = m_reachData;
  g_sheetUnitsSI = IsSIUnits() != 0;
  AddHeadingRow(grid, row, "Culvert Velocity Check (Step 10)");
  AddVerdictRow(grid, row, d.GetVelocityAcceptable(), "  Culvert Velocity is Acceptable",
                "  Culvert Velocity is NOT Acceptable");
  AddButtonRow(grid, row, kOptimizeForVelocityLabel, "Optimize", std::string(), false);
  // The row index still points at the button row just added, so the help mark goes onto that
  // label. An image also adds to the width that the later wrapping pass measures.
  grid.SetImage(row, kLabelColumn, kHelpMarkImage);
  AddResultRow(grid, row, "  Maximum Velocity within Culvert under High Flow",
               d.GetMaxCulvertVelocity(), "ft/s", "m/s");
  AddResultRow(grid, row, "  Maximum Velocity within Reach Cross-Sections under High Flow",
               d.m_highFlowReachResults.GetHighestVelocityInReach(), "ft/s", "m/s");

  AddHeadingRow(grid, row, kCulvertDepthsStepLabel);
  grid.SetImage(row, kLabelColumn, kHelpMarkImage);
  AddVerdictRow(grid, row, d.GetDepthAcceptable(), "  Culvert Depth is Acceptable",
                "  Culvert Depth is NOT Acceptable");
  AddResultRow(grid, row, "  Minimum Depth within Culvert under Low Flow",
               ShownDepth(d.GetMinDepthInCulvert()), "ft", "m");
  AddResultRow(grid, row, "  Minimum Depth within Reach Cross-Sections under Low Flow",
               d.m_lowFlowReachResults.GetShallowDepthInReach(), "ft", "m");

  const bool locked = LowFlowChannelLocked();
  // Has to come before the toggle row is added, so that the box shows as off, and the disabled
  // cell then keeps the user from switching it on here. The earlier checks in this rebuild have
  // already used the old setting.
  if (locked)
    d.m_lowFlowChannel = false;  // the low-flow design's own channel wins; nothing is recomputed
  AddToggleRow(grid, row, kStreamChannelLabel, d.m_lowFlowChannel, std::string());
  if (locked) grid.EnableCell(row, kValueColumn, false);
  AddTextRow(
      grid, row,
      "    This Low Flow Channel will only change the culvert geometry for the velocity computations and "
      "increase the minimum depth.",
      std::string(), std::string(), true);
  // The notice takes the place of the depth and slope rows, so these cannot be edited while the
  // channel is locked.
  if (locked) {
    AddNoticeRow(
        grid, row,
        "    To enable the AOP Low Flow Channel, please disable the Low Flow Hydraulic's Low Flow Channel");
    return;
  }
  if (d.m_lowFlowChannel) AddChannelRows(grid, row);
}

}  // namespace AlignDlg

// ================================================================ low flow

namespace LowFlowAlignDlg {

CDlgLowFlowAlign::CDlgLowFlowAlign() = default;

// Works on a copy like the stream-simulation page, but does not create low-flow data on a crossing
// that has none. When there is data, the copy's crossing pointer is set again for the lookups of
// the base class.
bool CDlgLowFlowAlign::OnInitDialog() {
  zrs::CPropertyPageZOLT::OnInitDialog();
  m_lowFlowData = LowFlowData();
  ECrossing* crossing = EnterPage();
  if (crossing != nullptr && crossing->m_output.m_lowFlowData) {
    m_lowFlowData = *crossing->m_output.m_lowFlowData;
    m_lowFlowData.m_crossing = crossing;
  }
  ShowStep();
  return true;
}

const char* CDlgLowFlowAlign::CulvertHeading() const { return "Align and Size Culvert"; }

// Without a bed gradation there is no bed roughness to report, so the n rows of the culvert grid
// are hidden. The small limit is used instead of an exact test against 0.
bool CDlgLowFlowAlign::HideFlowNRows() { return m_lowFlowData.m_bedD50 < kNoBedGradation; }

// The first flag stands for all three flows on this page, so PeakFlowSettled, which reads index 2,
// gets that same flag here.
void CDlgLowFlowAlign::ConvergedFlags(bool flags[3]) {
  for (int f = 0; f < 3; ++f) flags[f] = m_lowFlowData.m_manningsNConverged[0];
}

const char* CDlgLowFlowAlign::ChannelToggleLabel() const { return kLowFlowChannelLabel; }

// Must match the two builders below. Without a gradation and channel the count is 1 + 1 + 4 + 10 =
// 16. With a gradation, and a lower bed neither needed nor specified, it is 1 + (12 + 2 + 2 + 2) +
// 14 = 33; the last 2 in the brackets are the velocity rows, which the second builder adds.
int CDlgLowFlowAlign::CountCheckRows() {
  int rows = 1;  // the heading row
  rows += m_lowFlowData.m_bedD50 > 0.0 ? 12 + CountLowerBedRows() + 2 + 2 : 1;
  rows += 4 + (m_lowFlowData.m_lowFlowChannel ? 2 : 0) + 10;
  return rows;
}

// Without a gradation a single row replaces the whole embedment and bed part; the depth and
// threshold rows of the next builder are still shown. The wording calls these results optional,
// where the stream-simulation page asks for a gradation.
void CDlgLowFlowAlign::BuildEmbedmentAndBedChecks(int& row) {
  CSpreadSheetZOLT& grid = CheckGrid();
  LowFlowData& d = m_lowFlowData;
  if (!(d.m_bedD50 > 0.0)) {
    AddNotAcceptableRow(grid, row,
                        "Embedment and Gradation results (optional) require entering a gradation");
    return;
  }
  AddHeadingRow(grid, row, "Embedment Depth Check");
  AddVerdictRow(grid, row, d.m_embedmentAcceptable, "  Embedment Depth is Acceptable",
                "  Embedment Depth is NOT Acceptable");
  AddButtonRow(grid, row, kAdjustLabel, "Adjust", std::string(), false);
  AddResultRow(grid, row, "  Embedment Depth", Feet(Culvert()->m_embedmentDepth), "ft", "m");
  AddResultRow(grid, row, "  Acceptable Embedment Depth", d.m_acceptableEmbedment, "ft", "m");
  AddPeakRatioRow(grid, row, d, PeakFlowSettled());

  AddHeadingRow(grid, row, "Culvert Bed Stability Under High Flow");
  if (d.GetBedStableQh())
    AddAcceptableRow(grid, row, "  Bed is Stable under High Flow");
  else
    AddSubHeadingRow(grid, row, "  Bed is NOT Stable under High Flow");
  AddResultRow(grid, row, "  Shear Applied to Culvert Bed under High Flow",
               d.GetMaxShearAppliedQh(), "psf", "Pa");
  AddResultRow(grid, row, "  Shear Permissible to Culvert Bed's Upper Layer",
               d.GetPermissibleShearUpperLayer(), "psf", "Pa");

  AddHeadingRow(grid, row, "Culvert Bed Stability Under Peak Flow");
  // Follows the same rule as the stream-simulation page: instability at peak flow counts as a
  // failure only if no lower layer is needed to take over.
  if (d.GetBedStableQp())
    AddAcceptableRow(grid, row, "  Bed is Stable under Peak Flow");
  else if (d.m_lowerBedNeeded)
    AddSubHeadingRow(grid, row, "  Bed is NOT Stable under Peak Flow");
  else
    AddNotAcceptableRow(grid, row, "  Bed is NOT Stable under Peak Flow");
  AddLowerBedRows(grid, row, "    Lower Layer Bed is Stable under Peak Flow",
                  "    Lower Layer Bed is NOT Stable under Peak Flow");
  AddResultRow(grid, row, "  Shear Applied to Culvert Bed under Peak Flow",
               d.GetMaxShearAppliedQp(), "psf", "Pa");
  if (d.m_lowerBedNeeded)
    AddResultRow(grid, row, "  Shear Permissible to Culvert Bed's Lower Layer",
                 d.GetPermissibleShearLowerLayer(), "psf", "Pa");
  else
    AddResultRow(grid, row, "  Shear Permissible to Culvert Bed's Upper Layer",
                 d.GetPermissibleShearUpperLayer(), "psf", "Pa");
}

void CDlgLowFlowAlign::BuildVelocityAndDepthChecks(int& row) {
  CSpreadSheetZOLT& grid = CheckGrid();
  LowFlowData& d = m_lowFlowData;
  g_sheetUnitsSI = IsSIUnits() != 0;
  // The same test on the gradation as in CountCheckRows, where these two rows are counted with the
  // bed rows although they are built here.
  if (d.m_bedD50 > 0.0) {
    AddHeadingRow(grid, row, "Culvert Velocity Check");
    AddResultRow(grid, row, "  Maximum Velocity within Culvert under High Flow",
                 d.GetMaxCulvertVelocity(), "ft/s", "m/s");
  }
  AddHeadingRow(grid, row, kCulvertDepthsLabel);
  grid.SetImage(row, kLabelColumn, kHelpMarkImage);
  // A depth never computed shows 0, as on the stream-simulation page.
  AddResultRow(grid, row, "  Minimum Depth within Culvert under Low Flow",
               ShownDepth(d.GetMinDepthInCulvert()), "ft", "m");
  // This toggle is not locked by the other design. Once the crossing's low-flow data has this
  // channel on, the stream-simulation page switches its own channel off.
  AddToggleRow(grid, row, kLowFlowChannelLabel, d.m_lowFlowChannel, std::string());
  AddTextRow(grid, row,
             "    This Low Flow Channel will change the culvert geometry for all of QV-7.",
             std::string(), std::string(), true);
  if (d.m_lowFlowChannel) AddChannelRows(grid, row);

  AddHeadingRow(grid, row, "Low Flow Hydraulics");
  // One verdict covers both flows, so it can fail while one of the two groups below looks
  // acceptable; the rows of each group show the width, velocity and depth found at that flow.
  AddVerdictRow(grid, row, d.m_thresholdMetBothFlows, "Low Flow Hydraulic Thresholds Met",
                "Low Flow Hydraulic Thresholds NOT Met");
  AddSubHeadingRow(grid, row, "Thresholds at Low Flow");
  AddResultRow(grid, row, "Width of Flow that meets Thresholds at Low Flow", d.m_passableWidthQl,
               "ft", "m");
  AddResultRow(grid, row, "Highest Average Velocity in Culvert at Low Flow",
               d.GetHighestAveVelocityQl(), "ft/s", "m/s");
  AddResultRow(grid, row, "Lowest Depth in Culvert at Low Flow", d.GetDepthForHighVelocityQl(),
               "ft", "m");
  AddSubHeadingRow(grid, row, "Thresholds at High Flow");
  AddResultRow(grid, row, "Width of Flow that meets Thresholds at High Flow", d.m_passableWidthQh,
               "ft", "m");
  AddResultRow(grid, row, "Highest Average Velocity in Culvert at High Flow",
               d.GetHighestAveVelocityQh(), "ft/s", "m/s");
  AddResultRow(grid, row, "Lowest Depth in Culvert at High Flow", d.GetDepthForHighVelocityQh(),
               "ft", "m");
}

}  // namespace LowFlowAlignDlg
}  // namespace AOP
