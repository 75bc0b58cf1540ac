// The results pages of the stream-simulation and low-flow wizards.
#include "dialogs/aop/results_pages.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <string>

#include "dialogs/aop/reach_data_pages.h"
#include "engine/crossing/crossing.h"
#include "foundation/settings/analysis_options.h"
#include "foundation/text/text_helpers.h"
#include "project/project_store.h"
#include "platform/desktop/text_metrics.h"
#include "reports/crossing_plots.h"
#include "ui/plot/plot.h"
#include "ui/grid/sheet_rows.h"

namespace AOP {

namespace {

using namespace AopPages;

constexpr char kCaption[] = "Results Table";
// Pascals in one pound per square foot, for the shear rows.
constexpr double kPascalsPerPsf = 47.88;
// Grain sizes reach the rows in feet, so the factor leads from feet straight to millimetres.
constexpr double kMillimetresPerFoot = 304.8;

// What a value row holds, for its display conversion and units text.
enum class Shown { kLength, kVelocity, kShear, kShearLong, kGrainFeet, kSlope, kSideSlope, kNone };

bool SI() { return IsSIUnits() != 0; }

// Values arrive in US units and are changed only for SI display: a length of 10 ft gives 3.048.
// Velocity shares the length factor because the seconds are the same; slopes, side slopes and
// unitless values pass through.
double Display(double value, Shown kind) {
  if (!SI()) return value;
  switch (kind) {
    case Shown::kLength:
    case Shown::kVelocity: return value * kMetresPerFoot;
    case Shown::kShear:
    case Shown::kShearLong: return value * kPascalsPerPsf;
    case Shown::kGrainFeet: return value * kMillimetresPerFoot;
    default: return value;
  }
}

// Must be kept in step with Display, since the number and its unit are chosen separately from the
// same kind. The two shear kinds convert alike and differ only in the US text; the side slope text
// is the same in both systems.
std::string UnitText(Shown kind) {
  const bool si = SI();
  switch (kind) {
    case Shown::kLength: return si ? "m" : "ft";
    case Shown::kVelocity: return si ? "m/s" : "ft/s";
    case Shown::kShear: return si ? "Pa" : "psf";
    case Shown::kShearLong: return si ? "Pa" : "lb/ft^2";
    case Shown::kGrainFeet: return si ? "mm" : "ft";
    case Shown::kSlope: return si ? "m/m" : "ft/ft";
    case Shown::kSideSlope: return "(_H:1V)";
    default: return std::string();
  }
}

// A read-only value row: label, the value in the display unit, its units, empty note cells.
void AddValueRow(CSpreadSheetZOLT& grid, int& row, const std::string& label, double value,
                 Shown kind, int precision) {
  // Moves on before writing, so the caller's index always names the last row used and can be
  // passed straight to the next helper.
  ++row;
  SetSheetCellText(grid, row, 0, label, g_colorLabelCell);
  double shown = Display(value, kind);
  SetFloatCell(grid, row, 1, shown, precision);
  SetCellReadOnlyColor(grid, row, 1, g_colorReadOnlyCell);
  SetSheetCellText(grid, row, 2, UnitText(kind), g_colorLabelCell);
  // The remaining cells are filled with empty text so that they carry the label colour across the
  // width of the grid.
  for (int c = 3; c < g_sheetColumnCount; ++c)
    SetSheetCellText(grid, row, c, std::string(), g_colorLabelCell);
}

void AddResultText(CSpreadSheetZOLT& grid, int& row, const std::string& label,
                   const std::string& text) {
  AddTextRow(grid, row, label, text, std::string(), true);
}

// A missing entry reads as zero here, so a short result vector never causes an out-of-range read.
double At(const std::vector<double>& values, int i) {
  return i >= 0 && i < static_cast<int>(values.size()) ? values[static_cast<size_t>(i)] : 0.0;
}

// A minimum that was never found (the largest double) reads as zero.
double FoundOrZero(double value) {
  // An exact comparison is enough, because a minimum search that finds nothing leaves its starting
  // value untouched.
  return value == std::numeric_limits<double>::max() ? 0.0 : value;
}

const std::vector<int> kReviewWidths = {300, 100, 100, 300};    // px
const std::vector<int> kThresholdWidths = {400, 150, 50, 250};  // px
constexpr int kSliceLabelWidth = 150;                           // px
constexpr int kSliceValueWidth = 80;                            // px, fits "10.00 - 10.50"

// The low-flow page: the threshold grid over the slice grid, the plot buttons below them.
DialogTemplate LowFlowResultsTemplate() {
  using P = LowFlowResultsTableDlg::CDlgLowFlowResultsTable;
  // The two grids overlap in the template: the upper one reaches down to 207 while the lower
  // starts at 166. RefreshPage separates them on the first show. The buttons stand 95 apart with a
  // width of 90 and stay hidden until there is data to plot.
  return DialogTemplate{P::kTemplateId,
                        kCaption,
                        613,
                        325,
                        false,
                        {{ControlKind::kGrid, P::kThresholdGridId, "", 7, 7, 599, 200},
                         {ControlKind::kGrid, P::kSliceGridId, "", 7, 166, 599, 140},
                         {ControlKind::kButton, P::kLowFlowVelocityId, "Plot Low Flow Velocity", 7,
                          308, 90, 13, kStyleHidden},
                         {ControlKind::kButton, P::kLowFlowDepthId, "Plot Low Flow Depth", 102, 308,
                          90, 13, kStyleHidden},
                         {ControlKind::kButton, P::kHighFlowVelocityId, "Plot High Flow Velocity",
                          197, 308, 90, 13, kStyleHidden},
                         {ControlKind::kButton, P::kHighFlowDepthId, "Plot High Flow Depth", 292,
                          308, 90, 13, kStyleHidden}}};
}

// RefreshPage shows or hides these controls and ResizeGrids moves them, so a plot button left out
// of this list would stay hidden.
constexpr int kPlotButtons[] = {1134, 12, 13, 14};
// The same text is put in the grid and measured for the column width, so both uses must go on
// sharing this constant.
constexpr char kEnterBedGradation[] =
    "    Please Enter a Culvert Bed Gradation for Bed Stability Computations";

}  // namespace

// ================================================================ review

namespace ResultsTableDlg {

CDlgResultsTable::CDlgResultsTable() : zrs::CPropertyPageZOLT(InputPageTemplate(kCaption)) {}

CSpreadSheetZOLT& CDlgResultsTable::Grid() { return *CDialogZOLT::Grid(kGridId); }

// A crossing without a reach record is given a default one in the project itself, and the page
// then works on a copy of it. The first fill computes nothing, so an uncomputed copy leaves the
// grid as it is.
bool CDlgResultsTable::OnInitDialog() {
  zrs::CPropertyPageZOLT::OnInitDialog();
  if (!m_givenData) {
    if (m_crossingIndex == -1) m_crossingIndex = GetCurrentCrossingIndex();
    m_reachData = ReachData();
    if (ECrossing* crossing = StoreCrossing(m_crossingIndex)) {
      if (!crossing->m_output.m_reachData)
        crossing->m_output.m_reachData = std::make_shared<ReachData>();
      m_reachData = *crossing->m_output.m_reachData;
      // The copied record brings its own pointer along, so the link to the store's crossing is
      // made after the assignment.
      m_reachData.m_crossing = crossing;
    }
  }
  SetTitle(kCaption);
  g_sheetUnitsSI = SI();
  Grid().SetHandleTabKey(true);
  FillGrid(true);
  return true;
}

bool CDlgResultsTable::OnSetActive() {
  m_firstSize.Opened();
  return zrs::CPropertyPageZOLT::OnSetActive();
}

void CDlgResultsTable::ResizeControls(int dx, int dy) {
  if (m_firstSize.Pass()) ResizeGrid(dx, dy);
}

void CDlgResultsTable::ResizeGrid(int dx, int dy) {
  MoveControl(kGridId, 0, 0, dx, dy);
  NotifyChanged();
}

// Leaves out the header row, which FillGrid adds. Each section takes a caption and three values
// under each of two flows, hence 8. A lower bed adds two rows under peak flow and two under
// embedment; a low flow channel adds two. Three sections on each side without extras give 35 + 48
// = 83.
int CDlgResultsTable::CountGridRows() const {
  const ReachData& d = m_reachData;
  return 35 + 8 * (d.m_numUpstreamCrossSections + d.m_numDownstreamCrossSections) +
         (d.m_lowerBedNeeded ? 4 : 0) + (d.GetLowFlowChannel() ? 2 : 0);
}

// Picks the first caption that identifies the section: its own name, then its station, then its
// side and position. An index beyond the sections gives an empty text. The index counts from 0 and
// the caption from 1, so the first upstream section can read "Upstream Cross Section 1".
std::string ReachSectionCaption(const ReachData& d, bool upstream, int i) {
  const auto& sections = upstream ? d.m_upstreamCrossSections : d.m_downstreamCrossSections;
  if (i < 0 || i >= static_cast<int>(sections.size())) return std::string();
  const std::string& name = sections[static_cast<size_t>(i)].m_name;
  // A name every section of the reach may share (the channel's default, a blank, a copy)
  // tells the rows apart no better than none: the station does, as in the report.
  int holders = 0;
  // Both sides are searched and the section finds itself as well, so a unique name has a count of
  // exactly 1.
  for (const auto* side : {&d.m_upstreamCrossSections, &d.m_downstreamCrossSections})
    for (const ChannelCalcs::EChannelCalcs& section : *side)
      if (section.m_name == name) ++holders;
  std::string trimmed = name;
  TrimLeftChars(trimmed, " \t");
  // The trimmed copy only tests for a blank name; the name is returned with its spaces. A freshly
  // built section supplies the default name, so this test follows any change of that default.
  if (!trimmed.empty() && holders == 1 && name != ChannelCalcs::EChannelCalcs().m_name) return name;
  const auto& stations = upstream ? d.m_upstreamStations : d.m_downstreamStations;
  if (i >= static_cast<int>(stations.size()) ||
      stations[static_cast<size_t>(i)] == kUndefinedReachValue)
    return std::string(upstream ? "Upstream" : "Downstream") + " Cross Section " +
           std::to_string(i + 1);
  // The station is converted before it is formatted: 100 ft reads "Cross Section at Station 30.48
  // m" in SI.
  const double station = stations[static_cast<size_t>(i)];  // ft
  return "Cross Section at Station " + DoubleToStringFixed(Display(station, Shown::kLength), 2) +
         " " + UnitText(Shown::kLength);
}

// Serves both sides and both flows. The caller supplies the results of one flow, and the side
// selects the captions and the part of the vectors to read.
void CDlgResultsTable::AddSectionRows(CSpreadSheetZOLT& grid, int& row,
                                      const ReachFlowResults& results, bool upstream) {
  const ReachData& d = m_reachData;
  const int count = upstream ? d.m_numUpstreamCrossSections : d.m_numDownstreamCrossSections;
  // The result vectors hold the upstream sections first, then the downstream ones.
  const int offset = upstream ? 0 : d.m_numUpstreamCrossSections;
  // The shortest of the three vectors sets the limit, so a section shows all three values or none
  // of them.
  const size_t entries =
      std::min({results.m_depths.size(), results.m_velocities.size(), results.m_shears.size()});
  for (int i = 0; i < count; ++i) {
    AddSubHeadingRow(grid, row, "    " + ReachSectionCaption(d, upstream, i));
    // With three upstream sections, the first downstream section reads entry 3.
    const int k = offset + i;
    // A section without results keeps its caption row, and the loop goes on so that the later
    // sections are listed too.
    if (k >= static_cast<int>(entries)) continue;
    AddValueRow(grid, row, "  Normal Depth", At(results.m_depths, k), Shown::kLength, 2);
    AddValueRow(grid, row, "  Velocity", At(results.m_velocities, k), Shown::kVelocity, 2);
    AddValueRow(grid, row, "  Shear", At(results.m_shears, k), Shown::kShear, 2);
  }
}

// Called once for each flow. The peak flow call can add two rows for the lower layer, and
// CountGridRows relies on that.
void CDlgResultsTable::AddBedRows(CSpreadSheetZOLT& grid, int& row, bool peak) {
  ReachData& d = m_reachData;
  const std::string flow = peak ? "Peak Flow" : "High Flow";
  AddHeadingRow(grid, row, "Shear Calculations under " + flow);
  AddValueRow(grid, row, "  Energy Slope", d.m_culvertSlope, Shown::kSlope, 4);
  AddSubHeadingRow(grid, row, "  Culvert Bed Stability under " + flow);
  // The grain size is held in inches while the display kind expects feet: 6 in becomes 0.5 ft,
  // shown as 152.4 mm in SI.
  AddValueRow(grid, row, "    D50 of Upper Gradation Layer", d.GetUpperBedD50() / kInchesPerFoot,
              Shown::kGrainFeet, 3);
  // The lower layer is reported under peak flow only, so the high flow block has the same rows
  // with or without it.
  const bool lower = peak && d.m_lowerBedNeeded;
  if (lower)
    AddValueRow(grid, row, "    D50 of Lower Gradation Layer", d.m_lowerBedD50 / kInchesPerFoot,
                Shown::kGrainFeet, 3);
  // Shear velocity, Reynolds and Shields values switch together: under peak flow with a lower bed
  // all three are those of the lower layer, under unchanged labels.
  const double vStar =
      peak ? (lower ? d.m_shearVelocityLower : d.m_shearVelocityQp) : d.m_shearVelocityQh;
  const double reynolds = peak ? (lower ? d.m_reynoldsLower : d.m_reynoldsQp) : d.m_reynoldsQh;
  const double shields = peak ? (lower ? d.m_shieldsLower : d.m_shieldsQp) : d.m_shieldsQh;
  AddValueRow(grid, row, "    V* under " + flow, vStar, Shown::kNone, 4);
  AddValueRow(grid, row, "    Reynold's value under " + flow, reynolds, Shown::kNone, 2);
  AddValueRow(grid, row, "    Shield's value under " + flow, shields, Shown::kNone, 4);
  AddValueRow(grid, row, "    Permissible Shear for Upper Gradation Layer under " + flow,
              d.GetPermissibleShearUpperLayer(), Shown::kShear, 2);
  if (lower)
    AddValueRow(grid, row, "    Permissible Shear for Lower Gradation Layer under Peak Flow",
                d.GetPermissibleShearLowerLayer(), Shown::kShear, 2);
  AddValueRow(grid, row, "    Maximum Shear for Applied to the Culvert Bed under " + flow,
              peak ? d.GetMaxShearAppliedQp() : d.GetMaxShearAppliedQh(), Shown::kShear, 2);
  const ReachFlowResults& reach = peak ? d.m_peakFlowReachResults : d.m_highFlowReachResults;
  AddValueRow(grid, row, "    Maximum Shear Applied to Reach Cross-Sections under " + flow,
              reach.GetHighestShearInReach(), Shown::kShear, 3);
}

// Builds the review from the top down with one running row index. Every row added or removed here
// has to be matched in CountGridRows, since the grid is sized before the first row is written.
void CDlgResultsTable::FillGrid(bool onlyIfComputed) {
  CSpreadSheetZOLT& grid = Grid();
  if (!ReadyToFill(grid, m_reachData, onlyIfComputed)) return;
  // The reference is not const because the reach gradation is computed again during the fill,
  // ahead of both bed blocks, which show the grain size.
  ReachData& d = m_reachData;

  GridRebuild frame(grid, CountGridRows() + 1, 4, 1, false);
  AddParameterHeaderRow(grid);
  int row = 0;
  AddHeadingRow(grid, row, "Review (Step 13)");
  AddHeadingRow(grid, row, "Upstream Cross-Section Calculations under High Flow");
  AddSectionRows(grid, row, d.m_highFlowReachResults, true);
  AddHeadingRow(grid, row, "Downstream Cross-Section Calculations under High Flow");
  AddSectionRows(grid, row, d.m_highFlowReachResults, false);
  // The culvert bed's D50 shown is the reach average of the gradations as they stand now.
  d.ComputeReachGradation();
  AddBedRows(grid, row, false);
  AddHeadingRow(grid, row, "Upstream Cross-Section Calculations under Peak Flow");
  AddSectionRows(grid, row, d.m_peakFlowReachResults, true);
  AddHeadingRow(grid, row, "Downstream Cross-Section Calculations under Peak Flow");
  AddSectionRows(grid, row, d.m_peakFlowReachResults, false);
  AddBedRows(grid, row, true);

  AddHeadingRow(grid, row, "Velocity Calculations");
  AddValueRow(grid, row, "  Maximum Velocity within Culvert under High Flow",
              d.GetMaxCulvertVelocity(), Shown::kVelocity, 2);
  AddValueRow(grid, row, "  Maximum Velocity within Reach Cross-Sections under High Flow",
              d.m_highFlowReachResults.GetHighestVelocityInReach(), Shown::kVelocity, 2);
  AddHeadingRow(grid, row, "Depth Calculations");
  // With no depth found the minimum is still the largest double, which would otherwise be printed
  // as an enormous number.
  AddValueRow(grid, row, "  Minimum Depth within Culvert under Low Flow",
              FoundOrZero(d.GetMinDepthInCulvert()), Shown::kLength, 2);
  AddValueRow(grid, row, "  Minimum Depth within Reach Cross-Sections under Low Flow",
              FoundOrZero(d.m_lowFlowReachResults.GetShallowDepthInReach()), Shown::kLength, 2);
  // The same test stands in CountGridRows: three rows with a channel, one heading without.
  if (d.GetLowFlowChannel()) {
    AddHeadingRow(grid, row, "Low Flow Channel");
    AddValueRow(grid, row, "  Low Flow Channel Depth", d.GetLowFlowChannelDepth(), Shown::kLength,
                3);
    AddValueRow(grid, row, "  Low Flow Channel Side Slope", d.m_lowFlowChannelSideSlope,
                Shown::kSideSlope, 3);
  } else {
    AddHeadingRow(grid, row, "No Low Flow Channel");
  }
  AddHeadingRow(grid, row, "Embedment");
  const ECrossing* crossing = d.m_crossing;
  // The embedment is read through the crossing pointer, not from the working copy, so it is the
  // culvert's present value. It is held in inches: 24 gives 2 ft. The first culvert stands for the
  // crossing.
  if (crossing != nullptr && !crossing->m_culverts.empty()) {
    AddValueRow(grid, row, "  Actual Embedment Depth",
                crossing->m_culverts[0].m_embedmentDepth / kInchesPerFoot, Shown::kLength, 3);
  } else {
    // Without a culvert there is no embedment to show.
    ++row;
    // The row is kept with blank cells, so the number of rows does not depend on whether there is
    // a culvert.
    SetSheetCellText(grid, row, 0, "  Actual Embedment Depth", g_colorLabelCell);
    for (int c = 1; c < 4; ++c) SetSheetCellText(grid, row, c, std::string(), g_colorLabelCell);
  }
  AddValueRow(grid, row, "  Total Acceptable Embedment Depth", d.m_acceptableEmbedment,
              Shown::kLength, 3);
  if (d.m_lowerBedNeeded) {
    AddValueRow(grid, row, "  Acceptable Embedment Upper Layer Depth", d.m_upperLayerEmbedment,
                Shown::kLength, 3);
    AddValueRow(grid, row, "  Acceptable Embedment Lower Layer Depth", d.m_lowerLayerEmbedment,
                Shown::kLength, 3);
  }
  frame.Finish(kReviewWidths);
}

}  // namespace ResultsTableDlg

// ================================================================ low flow

namespace LowFlowResultsTableDlg {

// A code outside 0 to 3 gives an empty text; the row then stays in the table with a blank value,
// and the row count holds.
std::string AdjustmentCurveText(int curve) {
  switch (curve) {
    case 0: return "Curve 1: Culvert has no Embedment and T/D is less than 0.8";
    case 1: return "Curve 1: Culvert has no Embedment and T/D is greater than or equal to 0.8";
    case 2: return "Curve 1: Culvert Embedment is less than 20%";
    case 3: return "Curve 1: Culvert Embedment is greater than 20%";
    default: return std::string();
  }
}

CDlgLowFlowResultsTable::CDlgLowFlowResultsTable()
    : zrs::CPropertyPageZOLT(LowFlowResultsTemplate()) {}

CSpreadSheetZOLT& CDlgLowFlowResultsTable::ThresholdGrid() {
  return *CDialogZOLT::Grid(kThresholdGridId);
}
CSpreadSheetZOLT& CDlgLowFlowResultsTable::SliceGrid() { return *CDialogZOLT::Grid(kSliceGridId); }

// Loads the record afresh on each call unless the data was handed in, so it can be repeated after
// the results change. Unlike the review page, it creates no record when there is none; the working
// copy then stays at its defaults and the plot buttons are hidden.
int CDlgLowFlowResultsTable::RefreshPage(bool firstShow) {
  UpdateData(false);
  bool haveData = m_givenData;
  if (!m_givenData) {
    if (m_crossingIndex == -1) m_crossingIndex = GetCurrentCrossingIndex();
    m_lowFlowData = LowFlowData();
    ECrossing* crossing = StoreCrossing(m_crossingIndex);
    haveData = crossing != nullptr && crossing->m_output.m_lowFlowData != nullptr;
    if (haveData) {
      m_lowFlowData = *crossing->m_output.m_lowFlowData;
      m_lowFlowData.m_crossing = crossing;
    }
  }
  SetTitle(kCaption);
  g_sheetUnitsSI = SI();
  // Done on the first show only, because the new height is taken from the present one: a second
  // pass would shrink the threshold grid by another 81 px.
  if (firstShow) {
    constexpr int kThresholdShrink = 81;   // px
    constexpr int kSliceAboveBottom = 71;  // px above the threshold grid's former bottom edge
    constexpr int kSliceHeight = 228;      // px
    DialogControl* upper = GetControl(kThresholdGridId);
    DialogControl* lower = GetControl(kSliceGridId);
    // Both rectangles are read before either control is changed, since the slice grid is placed
    // from the old bottom edge. With that edge at 310, the threshold grid now ends at 229 and the
    // slice grid starts at 239, a gap of 10 px.
    const ControlRect u = upper->Rect();
    const ControlRect l = lower->Rect();
    upper->SetRect(ControlRect{u.left, u.top, u.width, u.height - kThresholdShrink});
    lower->SetRect(ControlRect{l.left, u.Bottom() - kSliceAboveBottom, l.width, kSliceHeight});
  }
  ThresholdGrid().SetHandleTabKey(true);
  SliceGrid().SetHandleTabKey(true);
  FillThresholdGrid(true);
  FillSliceGrid(true);
  // The buttons follow the presence of a record, not whether it has been computed.
  for (int id : kPlotButtons) ShowItem(id, haveData);
  NotifyChanged();
  return 1;
}

// The counts must match FillThresholdGrid. Without a bed gradation each of the two shear blocks
// takes 2 rows, 27 in all. With one, each takes 7, which gives 37, and the lower layer adds 2 more
// for 39.
int CDlgLowFlowResultsTable::CountThresholdRows() const {
  // Written as a negated comparison so that a value that is not a number also counts as no
  // gradation, as it does in FillThresholdGrid.
  if (!(m_lowFlowData.m_bedD50 > 0.0)) return 27;
  return m_lowFlowData.m_lowerBedNeeded ? 39 : 37;
}

// One table covers low flow, high flow and the general results. Whether there is a bed grain size
// decides between the shear rows and a request for the gradation, in both the high flow and the
// peak flow block.
void CDlgLowFlowResultsTable::FillThresholdGrid(bool onlyIfComputed) {
  CSpreadSheetZOLT& grid = ThresholdGrid();
  if (!ReadyToFill(grid, m_lowFlowData, onlyIfComputed)) return;
  const LowFlowData& d = m_lowFlowData;
  const bool shear = d.m_bedD50 > 0.0;  // in

  GridRebuild frame(grid, CountThresholdRows(), 4, 1, false);
  AddParameterHeaderRow(grid);
  int row = 0;
  // The block is the same for both flows and is written once; the flag selects the getters and the
  // last label. It captures the running index by reference, so its seven rows move the outer index
  // along.
  const auto thresholdRows = [&](bool low) {
    AddSubHeadingRow(grid, row, "  Threshold Results");
    AddValueRow(grid, row, "    Highest Average Velocity in Culvert",
                low ? d.GetHighestAveVelocityQl() : d.GetHighestAveVelocityQh(), Shown::kVelocity,
                3);
    AddValueRow(grid, row, "    Depth in Culvert at Highest Average Velocity",
                low ? d.GetDepthForHighVelocityQl() : d.GetDepthForHighVelocityQh(), Shown::kLength,
                3);
    AddValueRow(grid, row, "    Top Width in Culvert at Highest Average Velocity",
                low ? d.GetTopWidthForHighVelocityQl() : d.GetTopWidthForHighVelocityQh(),
                Shown::kLength, 3);
    AddResultText(grid, row, "    Selected Velocity Adjustment Curve",
                  AdjustmentCurveText(low ? d.GetSelectedCurveQl() : d.GetSelectedCurveQh()));
    AddValueRow(grid, row, "    Width of Slice along Culvert Water Surface",
                low ? d.GetSliceWidthQl() : d.GetSliceWidthQh(), Shown::kLength, 3);
    const bool met = low ? d.GetThresholdMetQl() : d.GetThresholdMetQh();
    AddResultText(grid, row, low ? "    Threshold at Low Flows" : "    Threshold at High Flows",
                  met ? "Threshold is Met" : "Threshold is NOT Met");
  };
  // Stands in for the seven shear rows with two, the difference CountThresholdRows accounts for.
  const auto noShear = [&] {
    AddSubHeadingRow(grid, row, "  No shear was computed");
    AddNotAcceptableRow(grid, row, kEnterBedGradation);
  };
  const auto stability = [&](bool stable) {
    AddResultText(grid, row, "    Culvert Bed Stability",
                  stable ? "Culvert Bed is stable" : "Culvert Bed is NOT stable");
  };

  AddHeadingRow(grid, row, "Low Flow Results");
  thresholdRows(true);

  AddHeadingRow(grid, row, "High Flow Results");
  if (shear) {
    AddSubHeadingRow(grid, row, "  Shear Results");
    stability(d.GetBedStableQh());
    AddValueRow(grid, row, "    Maximum Shear Applied to Culvert Bed under High Flow",
                d.GetMaxShearAppliedQh(), Shown::kShearLong, 3);
    AddValueRow(grid, row, "    Permissible Shear on Upper Gradation Layer",
                d.GetPermissibleShearUpperLayer(), Shown::kShearLong, 3);
    AddValueRow(grid, row, "    Reynold's Number used in Shear Calculations", d.m_reynoldsQh,
                Shown::kNone, 3);
    AddValueRow(grid, row, "    Shield's Number used in Shear Calculations", d.m_shieldsQh,
                Shown::kNone, 3);
    AddValueRow(grid, row, "    v* used in Shear Calculations", d.m_shearVelocityQh, Shown::kNone,
                3);
  } else {
    noShear();
  }
  thresholdRows(false);

  AddHeadingRow(grid, row, "General Results");
  if (shear) {
    AddSubHeadingRow(grid, row, "  Shear Results for Peak Flow");
    stability(d.GetBedStableQp());
    // The peak-flow value under the high-flow label, as the table has always read.
    AddValueRow(grid, row, "    Maximum Shear Applied to Culvert Bed under High Flow",
                d.GetMaxShearAppliedQp(), Shown::kShearLong, 3);
    AddValueRow(grid, row, "    Permissible Shear on Upper Gradation Layer",
                d.GetPermissibleShearUpperLayer(), Shown::kShearLong, 3);
    // These two rows go in before the Reynolds number, and the values that follow are the upper
    // layer's peak flow values even when a lower layer exists.
    if (d.m_lowerBedNeeded) {
      AddResultText(grid, row, "Culvert Bed Stability",
                    d.GetLowerBedStableQp() ? "Culvert Lower Bed Layer is stable"
                                            : "Culvert Lower Bed Layer is NOT stable");
      AddValueRow(grid, row, "    Permissible Shear on Lower Gradation Layer",
                  d.GetPermissibleShearLowerLayer(), Shown::kShearLong, 3);
    }
    AddValueRow(grid, row, "    Reynold's Number used in Shear Calculations", d.m_reynoldsQp,
                Shown::kNone, 3);
    AddValueRow(grid, row, "    Shield's Number used in Shear Calculations", d.m_shieldsQp,
                Shown::kNone, 3);
    AddValueRow(grid, row, "    v* used in Shear Calculations", d.m_shearVelocityQp, Shown::kNone,
                3);
  } else {
    noShear();
  }
  AddSubHeadingRow(grid, row, "  Threshold");
  if (d.m_thresholdMetBothFlows)
    AddAcceptableRow(grid, row, "    Threshold is Met");
  else
    AddNotAcceptableRow(grid, row, "    Threshold is NOT Met");
  AddHeadingRow(grid, row, "Threshold Data Inputs");
  AddValueRow(grid, row, "  Max Threshold Velocity", d.m_maxThresholdVelocity, Shown::kVelocity, 3);
  AddValueRow(grid, row, "  Min Threshold Depth", d.m_minThresholdDepth, Shown::kLength, 3);
  frame.Finish(kThresholdWidths);
  if (!shear) {
    // The red request is the longest label: its column holds it whole.
    constexpr int kTextMargin = 14;  // px
    // Measured after Finish, which is given the standard widths, so that the wider column is not
    // replaced by them. The text is measured at weight 700, as bold text takes more room.
    const int needed = grid.GetTextMetrics().TextWidth(kEnterBedGradation, 700) + kTextMargin;
    // The column is only ever widened: a need of 430 px replaces 400, while a smaller need leaves
    // it alone.
    if (grid.GetColumnWidth(0) < needed) grid.SetColumnWidth(0, needed);
  }
}

void CDlgLowFlowResultsTable::AddSliceRows(CSpreadSheetZOLT& grid, int firstRow, double sliceWidth,
                                           const std::vector<double>& velocities,
                                           const std::vector<double>& depths,
                                           const std::vector<int>& states, bool lowFlow) {
  const bool si = SI();
  // The heading sits above the row passed in, so a block covers five rows: a first row of 2 uses
  // rows 1 to 5, and 7 uses rows 6 to 10.
  const int heading = firstRow - 1;
  SetSheetCellText(grid, heading, 0, lowFlow ? "Low Flow Results" : "High Flow Results",
                   g_colorHeading);
  SetRowBold(grid, heading);
  const int distanceRow = firstRow;
  const int velocityRow = firstRow + 1;
  const int depthRow = firstRow + 2;
  const int thresholdRow = firstRow + 3;
  SetSheetCellText(grid, distanceRow, 0,
                   si ? "  Distance from wall (m)" : "  Distance from wall (ft)", g_colorLightGrey);
  SetSheetCellText(grid, velocityRow, 0,
                   si ? "  Slice Average Velocity (m/s)" : "  Slice Average Velocity (ft/s)",
                   g_colorLightGrey);
  SetSheetCellText(grid, depthRow, 0, si ? "  Slice Depth (m)" : "  Slice Depth (ft)",
                   g_colorLightGrey);
  SetSheetCellText(grid, thresholdRow, 0, "  Threshold", g_colorLightGrey);
  SetRowBold(grid, thresholdRow);
  // The width is converted once and then multiplied, so each bound is rounded from the exact
  // product and no rounding error builds up along the columns.
  const double w = si ? sliceWidth * kMetresPerFoot : sliceWidth;
  const int columns = grid.GetColumnCount();
  // Column 0 holds the labels, so column k shows slice k - 1. With a width of 0.5, column 2 reads
  // "0.50 - 1.00".
  for (int k = 1; k < columns; ++k) {
    SetSheetCellText(grid, heading, k, std::string(), g_colorHeading);
    const std::string distance =
        DoubleToStringFixed((k - 1) * w, 2) + " - " + DoubleToStringFixed(k * w, 2);
    SetSheetCellText(grid, distanceRow, k, distance, g_colorBeige);
    const int i = k - 1;
    // A slice without a recorded state is coloured as meeting the threshold, and its velocity and
    // depth read as zero.
    const int state =
        i < static_cast<int>(states.size()) ? states[static_cast<size_t>(i)] : kSliceThresholdMet;
    // The combined state sets both flags, so the velocity and depth cells turn red independently
    // and show which limit was missed.
    const bool tooFast = state == kSliceTooFast || state == kSliceTooFastAndShallow;
    const bool tooShallow = state == kSliceTooShallow || state == kSliceTooFastAndShallow;
    double velocity = si ? At(velocities, i) * kMetresPerFoot : At(velocities, i);
    SetFloatCell(grid, velocityRow, k, velocity, 2);
    SetCellReadOnlyColor(grid, velocityRow, k, tooFast ? g_colorPaleRed : g_colorPaleGreen);
    double depth = si ? At(depths, i) * kMetresPerFoot : At(depths, i);
    SetFloatCell(grid, depthRow, k, depth, 2);
    SetCellReadOnlyColor(grid, depthRow, k, tooShallow ? g_colorPaleRed : g_colorPaleGreen);
    const std::string text =
        lowFlow ? m_lowFlowData.GetSliceStateTextQl(i) : m_lowFlowData.GetSliceStateTextQh(i);
    // The text itself decides the colours here and below, not the state read above, so this
    // literal has to match letter for letter what the state text functions return for a slice that
    // passes.
    SetSheetCellText(grid, thresholdRow, k, text,
                     text == "Threshod Met" ? g_colorAcceptable : g_colorNotAcceptable);
    SetCellReadOnly(grid, thresholdRow, k);
    SetCellTextStyle(grid, thresholdRow, k, text == "Threshod Met" ? g_colorBlack : g_colorWhite,
                     700);
  }
}

// Shows the slices from the wall across half the span, one per column, with the low flow block
// above the high flow block.
void CDlgLowFlowResultsTable::FillSliceGrid(bool onlyIfComputed) {
  CSpreadSheetZOLT& grid = SliceGrid();
  if (!ReadyToFill(grid, m_lowFlowData, onlyIfComputed)) return;
  const LowFlowData& d = m_lowFlowData;
  // With 20 slices there are 10 value columns and 11 columns in all. A negative count is raised to
  // zero, which leaves just the label column and keeps the width vector from being empty.
  const int half = std::max(0, d.m_numSlices / 2);  // slices across the half-span
  const int columns = half + 1;

  // The 11 rows are the header and two blocks of five.
  GridRebuild frame(grid, 11, columns, 1, false);
  SetSheetCellText(grid, 0, 0, "Parameter (units)", g_colorHeader);
  for (int k = 1; k < columns; ++k) SetSheetCellText(grid, 0, k, "Value", g_colorHeader);
  SetRowTextStyle(grid, 0, g_colorWhite, 400);
  AddSliceRows(grid, 2, d.GetSliceWidthQl(), d.m_sliceVelocityQl, d.m_sliceDepthQl,
               d.m_sliceStatesQl, true);
  AddSliceRows(grid, 7, d.GetSliceWidthQh(), d.m_sliceVelocityQh, d.m_sliceDepthQh,
               d.m_sliceStatesQh, false);
  std::vector<int> widths(static_cast<size_t>(columns), kSliceValueWidth);
  widths[0] = kSliceLabelWidth;
  frame.Finish(widths);
}

// Each button plots the slice values of the working copy as it stands. Handled buttons answer 1
// and other commands go on to the base class.
int CDlgLowFlowResultsTable::OnCommand(int id, int code) {
  switch (id) {
    case kLowFlowVelocityId: ShowPlot(true, true, m_lowFlowData.m_sliceVelocityQl); return 1;
    case kLowFlowDepthId: ShowPlot(true, false, m_lowFlowData.m_sliceDepthQl); return 1;
    case kHighFlowVelocityId: ShowPlot(false, true, m_lowFlowData.m_sliceVelocityQh); return 1;
    case kHighFlowDepthId: ShowPlot(false, false, m_lowFlowData.m_sliceDepthQh); return 1;
    default: return zrs::CPropertyPageZOLT::OnCommand(id, code);
  }
}

// Button cells in the threshold grid are received and ignored.
int CDlgLowFlowResultsTable::OnGridNotify(int, int, int, int) { return 0; }

bool CDlgLowFlowResultsTable::OnSetActive() {
  m_firstSize.Opened();
  return zrs::CPropertyPageZOLT::OnSetActive();
}

void CDlgLowFlowResultsTable::ResizeControls(int dx, int dy) {
  if (m_firstSize.Pass()) ResizeGrids(dx, dy);
}

// The threshold grid takes up the whole change in size. The slice grid keeps its height and
// follows the new bottom edge, and the buttons move down without growing.
void CDlgLowFlowResultsTable::ResizeGrids(int dx, int dy) {
  constexpr int kSliceGap = 7;  // px below the threshold grid
  MoveControl(kThresholdGridId, 0, 0, dx, dy);
  // Read after the move, because the slice grid is placed and sized from the new rectangle; the
  // earlier one would leave it behind by one step.
  const ControlRect upper = GetControl(kThresholdGridId)->Rect();
  DialogControl* lower = GetControl(kSliceGridId);
  lower->SetRect(
      ControlRect{upper.left, upper.Bottom() + kSliceGap, upper.width, lower->Rect().height});
  for (int id : kPlotButtons) MoveControl(id, 0, dy, 0, 0);
  NotifyChanged();
}

// The window that shows the page keeps its screen position up to date.
ChartRect CDlgLowFlowResultsTable::PlotRect() const {
  // Each plot opens as a square of kPlotSize with its top left corner on that of the window.
  return ChartRect{WindowLeft(), WindowTop(), WindowLeft() + kPlotSize, WindowTop() + kPlotSize};
}

// The two flags choose one of four titles and are passed on to the plotting call, so they must
// describe the same vector as the values handed in.
void CDlgLowFlowResultsTable::ShowPlot(bool atLowFlow, bool velocity,
                                       const std::vector<double>& values) {
  const char* title = atLowFlow ? (velocity ? "Low Flow Hydraulics Velocity Plot at Low Flow"
                                            : "Low Flow Hydraulics Depth Plot at Low Flow")
                                : (velocity ? "Low Flow Hydraulics Velocity Plot at High Flow"
                                            : "Low Flow Hydraulics Depth Plot at High Flow");
  const ChartRect rect = PlotRect();
  // The plot belongs to its window from here on (the plot list keeps it); the page keeps nothing.
  auto* plot = new EPlot(kPlotChartKind, title, &rect, true, false);
  PlotLowFlowHydraulics(atLowFlow, velocity ? 1 : 0, values, plot, m_lowFlowData);
}

}  // namespace LowFlowResultsTableDlg

}  // namespace AOP
