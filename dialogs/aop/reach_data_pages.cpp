// The "Input Reach Data" pages of the stream-simulation and low-flow wizards.
#include "dialogs/aop/reach_data_pages.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "reports/input_sheets/input_sheet.h"
#include "engine/crossing/crossing.h"
#include "foundation/settings/analysis_options.h"
#include "project/project_store.h"
#include "ui/grid/sheet_rows.h"

namespace AOP {

namespace {

using namespace AopPages;

// The row labels below also serve as keys: ApplyGridValue reads column 0 of the edited row and
// compares it with these constants, so FillGrid has to build its rows from the same ones or an
// edit would be refused.
constexpr char kCaption[] = "Input Reach Data";
constexpr char kUpstreamCountLabel[] = "Number of Cross-Sections Upstream of Crossing";
constexpr char kDownstreamCountLabel[] = "Number of Cross-Sections Downstream of Crossing";
constexpr char kVelocityLabel[] = "Maximum Threshold Velocity";
constexpr char kDepthLabel[] = "Minimum Threshold Depth";
constexpr char kDivisionsLabel[] = "Number of Divisions in Flow Half-Span Top Width";
constexpr int kFewestCrossSections = 3;
// Counts three flow rows: header 1, headings 3, flows 3, length 1, section counts 2, column titles
// 1 and culvert rows 2 make 13.
constexpr int kReachFixedRows = 13;    // header, headings, flow, length, count and culvert rows
// Also with three flow rows: header 1, headings 3, flows 3, thresholds 2 and divisions 1 make 10.
constexpr int kLowFlowFixedRows = 10;  // header, headings, flow, threshold and division rows

const std::vector<int> kReachWidths = {300, 100, 100, 150, 200};  // px
const std::vector<int> kLowFlowWidths = {300, 60, 25, 475};       // px

// An index past the end reads as the undefined value, so a vector shorter than the section count
// shows placeholders or zero instead of being read out of bounds.
double At(const std::vector<double>& values, int i) {
  return i >= 0 && i < static_cast<int>(values.size()) ? values[static_cast<size_t>(i)]
                                                       : kUndefinedReachValue;
}

// Converts to the display unit first and rounds afterwards, so the result is the number the user
// reads: a shown length of 12.346 becomes 12.35.
double ShownTwoDecimals(double feet) { return std::round(LengthShown(feet) * 100.0) / 100.0; }

// The first fill leaves an uncomputed copy's grid untouched, so the grid can still be without rows
// when an edit notice arrives; the end-of-edit handlers test this first.
bool RowsLoaded(const CSpreadSheetZOLT& grid) { return grid.GetRowCount() > 0; }

}  // namespace

// The grid keeps a margin of 7 on all four sides: 613 - 14 = 599 wide and 325 - 14 = 311 high. A
// change of the page size needs the grid size changed with it.
DialogTemplate InputPageTemplate(const std::string& title) {
  return DialogTemplate{kInputPageTemplateId,
                        title,
                        613,
                        325,
                        false,
                        {{ControlKind::kGrid, kInputPageGridId, "", 7, 7, 599, 311}}};
}

// The pointer leads to the store's own object, not to a copy, so writing through it changes the
// project.
ECrossing* StoreCrossing(int index) {
  if (index < 0 || index >= GetCrossingCount()) return nullptr;
  return &GetCrossing(index);
}

// Compares addresses only and never reads through the argument, so a pointer to a crossing that
// has since been deleted can be passed. An equal copy held elsewhere does not count.
bool IsStoreCrossing(const ECrossing* crossing) {
  if (crossing == nullptr) return false;
  for (const ECrossing& c : g_crossings)
    if (&c == crossing) return true;
  return false;
}

// ================================================================ stream simulation

namespace ReachDataDlg {

CDlgReachData::CDlgReachData() : zrs::CPropertyPageZOLT(InputPageTemplate(kCaption)) {}

// The base class function is named in full because this one hides it. The control is dereferenced
// unchecked, so the page's controls must exist before the first call.
CSpreadSheetZOLT& CDlgReachData::Grid() { return *CDialogZOLT::Grid(kInputPageGridId); }

// Data handed over by the wizard is left as it is; otherwise the crossing's record is copied by
// value, so edits on this page stay in the working copy.
bool CDlgReachData::OnInitDialog() {
  zrs::CPropertyPageZOLT::OnInitDialog();
  if (!m_givenData) {
    // An index of -1 means the project's current crossing. The resolved index is kept in the
    // member, so a later load stays with the same crossing.
    if (m_crossingIndex == -1) m_crossingIndex = GetCurrentCrossingIndex();
    m_reachData = ReachData();
    if (const ECrossing* crossing = StoreCrossing(m_crossingIndex)) {
      // A default record goes into a scratch copy only: the project's crossing stays as it is.
      ECrossing copy = *crossing;
      if (!copy.m_output.m_reachData) copy.m_output.m_reachData = std::make_shared<ReachData>();
      m_reachData = *copy.m_output.m_reachData;
      // The back pointer is looked up in the project by GUID, because the scratch copy ends with
      // this block and a pointer to it would dangle.
      m_reachData.m_crossing = FindCrossingByGuid(copy.GetCrossGuid());
    }
  }
  SetTitle(kCaption);
  g_sheetUnitsSI = IsSIUnits() != 0;
  Grid().SetHandleTabKey(true);
  FillGrid(true);
  return true;
}

// The fixed count already holds three flow rows, so only the difference is added: four flow rows
// with 3 upstream and 3 downstream sections give 13 + 1 + 6 = 20. It must follow every row that
// FillGrid adds.
int CDlgReachData::CountGridRows() const {
  return kReachFixedRows + (CountFlowRows(m_reachData) - 3) +
         m_reachData.m_numUpstreamCrossSections + m_reachData.m_numDownstreamCrossSections;
}

// The running row index starts at the header row and moves forward before each write, so after
// each step it names the last row written. When ReadyToFill declines, both the grid and the
// remembered row positions stay as they were.
void CDlgReachData::FillGrid(bool onlyIfComputed) {
  CSpreadSheetZOLT& grid = Grid();
  if (!ReadyToFill(grid, m_reachData, onlyIfComputed)) return;

  GridRebuild frame(grid, CountGridRows(), 5, 1, false);
  AddParameterHeaderRow(grid);
  int row = 0;
  AddHeadingRow(grid, row, "Flows for AOP (Step 1)");
  AddFlowRows(grid, row, m_reachData, true);
  AddHeadingRow(grid, row, "Cross-Sections (Step 2)");
  double length = m_reachData.GetProjectExtensionLength();
  AddFloatRow(grid, row, "Length that project should extend up and downstream", length, "ft", "m",
              "", true, 2);
  AddIntRow(grid, row, kUpstreamCountLabel, m_reachData.m_numUpstreamCrossSections, "", false, "");
  AddIntRow(grid, row, kDownstreamCountLabel, m_reachData.m_numDownstreamCrossSections, "", false,
            "");
  AddHeadingRow(grid, row, "Cross-Section Table");
  ++row;
  const bool si = IsSIUnits() != 0;
  const std::string titles[5] = {"  Cross-Section Name", si ? "Station (m)" : "Station (ft)",
                                 "Define", si ? "Thalweg (m)" : "Thalweg (ft)",
                                 si ? "Slope (downstream) (m/m)" : "Slope (downstream) (ft/ft)"};
  for (int c = 0; c < 5; ++c) SetSheetCellText(grid, row, c, titles[c], kColumnTitleGround);

  // The section rows are found again by position, so their bounds are recorded during the fill.
  // With three flow rows and three sections on each side, upstream is 11 to 13, the culvert 14 and
  // 15, and downstream 16 to 18.
  m_firstUpstreamRow = row + 1;
  for (int i = 0; i < m_reachData.m_numUpstreamCrossSections; ++i)
    AddCrossSectionRow(grid, row, true, i);
  AddCulvertRows(grid, row);
  m_firstDownstreamRow = row + 1;
  for (int j = 0; j < m_reachData.m_numDownstreamCrossSections; ++j)
    AddCrossSectionRow(grid, row, false, j);
  // This bound is inclusive, while the upstream range ends before the first downstream row.
  m_lastCrossSectionRow = row;
  frame.Finish(kReachWidths);
}

void CDlgReachData::AddCrossSectionRow(CSpreadSheetZOLT& grid, int& row, bool upstream, int i) {
  ++row;
  const auto& sections =
      upstream ? m_reachData.m_upstreamCrossSections : m_reachData.m_downstreamCrossSections;
  const std::string name =
      i < static_cast<int>(sections.size()) ? sections[static_cast<size_t>(i)].m_name : "";
  SetTextCell(grid, row, 0, "  " + name, false);
  const double station =
      At(upstream ? m_reachData.m_upstreamStations : m_reachData.m_downstreamStations, i);
  // The station can be typed, so an undefined one shows as 0 and leaves a number to edit; the
  // thalweg below is a result and shows a placeholder text instead.
  SetNumberCell(grid, row, 1, station == kUndefinedReachValue ? 0.0 : LengthShown(station), 2,
                false);
  SetButtonCell(grid, row, 2, kDefineCaption);
  const double thalweg = At(
      upstream ? m_reachData.m_upstreamLowestElevations : m_reachData.m_downstreamLowestElevations,
      i);
  if (thalweg == kUndefinedReachValue)
    SetResultText(grid, row, 3, "<Thalweg>");
  else
    SetNumberCell(grid, row, 3, LengthShown(thalweg), 2, true);
  const double slope =
      At(upstream ? m_reachData.m_upstreamSlopes : m_reachData.m_downstreamSlopes, i);
  // Only the last downstream section has its slope typed by the user; ApplyGridValue accepts
  // column 4 in that row alone, so the two conditions must agree.
  const bool userSlope = !upstream && i == m_reachData.m_numDownstreamCrossSections - 1;
  if (userSlope)
    SetNumberCell(grid, row, 4, slope == kUndefinedReachValue ? 0.0 : slope, 4, false);
  else if (slope == kUndefinedReachValue)
    SetResultText(grid, row, 4, "<Slope>");
  else
    SetNumberCell(grid, row, 4, slope, 4, true);
}

// The inlet and outlet rows are filled side by side through fixed indices. The running index is
// advanced by two before anything is written, so the early return without a culvert still leaves
// it on the outlet row.
void CDlgReachData::AddCulvertRows(CSpreadSheetZOLT& grid, int& row) {
  const bool culvert =
      m_reachData.m_crossing != nullptr && !m_reachData.m_crossing->m_culverts.empty();
  const int inletRow = row + 1;
  const int outletRow = row + 2;
  row += 2;
  SetResultText(grid, inletRow, 0, "  Culvert Inlet");
  SetResultText(grid, outletRow, 0, "  Culvert Outlet");
  for (int r : {inletRow, outletRow}) SetResultText(grid, r, 2, "NA");
  SetResultText(grid, outletRow, 4, "<TW Channel>");
  if (!culvert) {
    for (int c : {1, 3}) {
      SetResultText(grid, inletRow, c, "NA");
      SetResultText(grid, outletRow, c, "NA");
    }
    SetResultText(grid, inletRow, 4, "NA");
    return;
  }
  // The inlet slope is that of the values shown, so the table reads consistently.
  const double inStation = ShownTwoDecimals(m_reachData.GetCulvertInletStation());
  const double inBed = ShownTwoDecimals(m_reachData.GetCulvertInletBedElevation());
  const double outStation = ShownTwoDecimals(m_reachData.GetCulvertOutletStation());
  const double outBed = ShownTwoDecimals(m_reachData.GetCulvertOutletBedElevation());
  SetNumberCell(grid, inletRow, 1, inStation, 2, true);
  SetNumberCell(grid, inletRow, 3, inBed, 2, true);
  SetNumberCell(grid, outletRow, 1, outStation, 2, true);
  SetNumberCell(grid, outletRow, 3, outBed, 2, true);
  // Compared after rounding, so stations shown as 100.00 and 100.00 give the placeholder and not a
  // division by zero. Otherwise beds of 101.50 and 100.50 at stations 50 apart give 0.0200, and an
  // outlet bed above the inlet bed gives a negative slope.
  if (outStation == inStation)
    SetResultText(grid, inletRow, 4, "<Slope>");
  else
    SetNumberCell(grid, inletRow, 4, (inBed - outBed) / std::fabs(outStation - inStation), 4, true);
}

// Only the end of an edit answers with a verdict on the typed text; button clicks and other
// notices return 0.
int CDlgReachData::OnGridNotify(int id, int code, int row, int col) {
  if (id != kInputPageGridId) return 0;
  if (code == GVN_ENDLABELEDIT) return OnGridEndEdit(row, col);
  if (code == GN_CELLBUTTONCLICK) OnGridButton(row, col);
  return 0;
}

// Without a crossing or without rows the edit is answered as kept, yet nothing is stored. The flow
// choice is tried before the values, and only a value can be refused.
int CDlgReachData::OnGridEndEdit(int row, int col) {
  if (!HasCrossing() || !RowsLoaded(Grid())) return kEditKept;
  if (ApplyFlowChoice(row, col)) return kEditKept;
  return ApplyGridValue(row, col) ? kEditKept : kEditRefused;
}

// The computed flag has to be cleared before the fill, or the fill would show the old results. The
// focus is set last because the whole grid is rebuilt, and it goes to the value column whichever
// column was edited.
void CDlgReachData::Recompute(int focusRow) {
  m_reachData.m_computed = false;
  FillGrid(false);
  Grid().SetFocusCell(focusRow, 1);
}

// The helper is called with its namespace, since the plain name would call this method again.
// Unlike Recompute, a flow choice does not move the focus.
bool CDlgReachData::ApplyFlowChoice(int row, int col) {
  if (!AopPages::ApplyFlowChoice(Grid(), row, col, m_reachData)) return false;
  m_reachData.m_computed = false;
  FillGrid(false);
  return true;
}

bool CDlgReachData::ApplyGridValue(int row, int col) {
  CSpreadSheetZOLT& grid = Grid();
  // The optional has three outcomes: empty means the cell is no flow value and the rules below are
  // tried, false means the value was refused, true means it was stored.
  if (const std::optional<bool> flow = ApplyFlowValue(grid, row, col, m_reachData)) {
    if (!*flow) return false;
    Recompute(row);
    return true;
  }
  const std::string label = grid.GetText(row, 0);
  const std::optional<double> number = CellNumber(grid, row, col);
  if ((label == kUpstreamCountLabel || label == kDownstreamCountLabel) && col == 1) {
    // The limit is tested before the fraction is cut off: 2.9 is refused, 3 is accepted and 5.9 is
    // stored as 5.
    if (!number || *number < kFewestCrossSections) return false;
    const int n = static_cast<int>(*number);
    if (label == kUpstreamCountLabel)
      m_reachData.SetNumUpstreamCrossSections(n);
    else
      m_reachData.SetNumDownstreamCrossSections(n);
    Recompute(row);
    return true;
  }
  // The upstream range also takes in the two culvert rows that follow the sections. With the first
  // upstream row at 11 and three sections, the inlet row 14 gives index 3, which the count check
  // below turns away.
  const bool upstream = row >= m_firstUpstreamRow && row < m_firstDownstreamRow;
  const bool downstream = row >= m_firstDownstreamRow && row <= m_lastCrossSectionRow;
  if (!upstream && !downstream) return false;
  const int i = row - (upstream ? m_firstUpstreamRow : m_firstDownstreamRow);
  const int count =
      upstream ? m_reachData.m_numUpstreamCrossSections : m_reachData.m_numDownstreamCrossSections;
  auto& sections =
      upstream ? m_reachData.m_upstreamCrossSections : m_reachData.m_downstreamCrossSections;
  auto& stations = upstream ? m_reachData.m_upstreamStations : m_reachData.m_downstreamStations;
  if (i >= count || i >= static_cast<int>(sections.size())) return false;  // the culvert rows
  const size_t k = static_cast<size_t>(i);
  // A name needs no number; the station and slope branches need one and also a vector long enough
  // to hold it. The button and thalweg columns match no branch and are refused.
  if (col == 0) {
    sections[k].m_name = CleanTypedName(grid.GetText(row, 0));
  } else if (col == 1 && number && k < stations.size()) {
    stations[k] = LengthStored(*number);
  } else if (col == 4 && number && downstream && i == count - 1 &&
             k < m_reachData.m_downstreamSlopes.size()) {
    m_reachData.m_downstreamSlopes[k] = *number;  // a slope: never converted
  } else {
    return false;
  }
  // A renamed section goes through the same recomputation as a changed station or slope.
  Recompute(row);
  return true;
}

// The upstream branch checks the index against the count to skip the culvert rows, while the
// downstream range holds sections only. If the editor is not accepted, neither the results nor the
// grid are touched.
void CDlgReachData::OnGridButton(int row, int col) {
  if (!HasCrossing() || col != 2) return;
  bool accepted = false;
  if (row >= m_firstUpstreamRow && row < m_firstDownstreamRow) {
    const int i = row - m_firstUpstreamRow;
    if (i < m_reachData.m_numUpstreamCrossSections)
      accepted = m_reachData.EditUpstreamCrossSection(i);
  } else if (row >= m_firstDownstreamRow && row <= m_lastCrossSectionRow) {
    accepted = m_reachData.EditDownstreamCrossSection(row - m_firstDownstreamRow);
  }
  if (!accepted) return;
  m_reachData.m_computed = false;
  FillGrid(false);
}

// The size gate is told of the opening before the base class runs, so it can tell the size change
// of the page's creation from later ones.
bool CDlgReachData::OnSetActive() {
  m_firstSize.Opened();
  return zrs::CPropertyPageZOLT::OnSetActive();
}

void CDlgReachData::ResizeControls(int dx, int dy) {
  if (m_firstSize.Pass()) ResizeGrid(dx, dy);
}

// The position offsets are zero, so the grid keeps its top left corner and only grows or shrinks
// by the given amounts.
void CDlgReachData::ResizeGrid(int dx, int dy) {
  MoveControl(kInputPageGridId, 0, 0, dx, dy);
  NotifyChanged();
}

}  // namespace ReachDataDlg

// ================================================================ low flow

namespace LowFlowDataDlg {

CDlgLowFlowData::CDlgLowFlowData() : zrs::CPropertyPageZOLT(InputPageTemplate(kCaption)) {}

CDlgLowFlowData::~CDlgLowFlowData() {
  // The wizard's assignments leave the crossing's reach record pointing at copies; it is
  // linked to its crossing again, which must still be in the store to be touched at all.
  ECrossing* crossing = m_lowFlowData.m_crossing;
  if (IsStoreCrossing(crossing) && crossing->m_output.m_reachData)
    crossing->m_output.m_reachData->m_crossing = crossing;
}

CSpreadSheetZOLT& CDlgLowFlowData::Grid() { return *CDialogZOLT::Grid(kInputPageGridId); }

// Here a missing record is created in the project's crossing itself, unlike the reach page, which
// fills only a scratch copy. The working copy is still a separate object.
bool CDlgLowFlowData::OnInitDialog() {
  zrs::CPropertyPageZOLT::OnInitDialog();
  if (!m_givenData) {
    if (m_crossingIndex == -1) m_crossingIndex = GetCurrentCrossingIndex();
    m_lowFlowData = LowFlowData();
    if (ECrossing* crossing = StoreCrossing(m_crossingIndex)) {
      if (!crossing->m_output.m_lowFlowData)
        crossing->m_output.m_lowFlowData = std::make_shared<LowFlowData>();
      m_lowFlowData = *crossing->m_output.m_lowFlowData;
      // Set after the assignment, which would overwrite the pointer with the one stored in the
      // record.
      m_lowFlowData.m_crossing = crossing;
    }
  }
  SetTitle(kCaption);
  g_sheetUnitsSI = IsSIUnits() != 0;
  Grid().SetHandleTabKey(true);
  FillGrid(true);
  return true;
}

// With three flow rows the grid has 10 rows; each further flow row adds one.
int CDlgLowFlowData::CountGridRows() const {
  return kLowFlowFixedRows + (CountFlowRows(m_lowFlowData) - 3);
}

void CDlgLowFlowData::FillGrid(bool onlyIfComputed) {
  CSpreadSheetZOLT& grid = Grid();
  if (!ReadyToFill(grid, m_lowFlowData, onlyIfComputed)) return;

  GridRebuild frame(grid, CountGridRows(), 4, 1, false);
  AddParameterHeaderRow(grid);
  int row = 0;
  AddHeadingRow(grid, row, "Flows for AOP");
  AddFlowRows(grid, row, m_lowFlowData, false);
  AddHeadingRow(grid, row, "Threshold Values");
  double velocity = m_lowFlowData.m_maxThresholdVelocity;
  AddFloatRow(grid, row, kVelocityLabel, velocity, "ft/s", "m/s",
              "maximum velocity of water allowed within culvert barrel", false, 2);
  // The depth is stored in feet but handed to the row in inches: 0.5 ft goes in as 6.
  // ApplyGridValue reverses this when the cell is edited.
  double depth = m_lowFlowData.m_minThresholdDepth * kInchesPerFoot;
  AddFloatRow(grid, row, kDepthLabel, depth, "in", "mm",
              "minimum depth of water allowed within culvert barrel", false, 2);
  AddHeadingRow(grid, row, "Model Parameters");
  // The record counts slices over the full span and the page shows half of them: 20 slices read as
  // 10 divisions.
  AddIntRow(grid, row, kDivisionsLabel, m_lowFlowData.m_numSlices / 2,
            "Half of the culvert span is divided by this number", false, "");
  frame.Finish(kLowFlowWidths);
}

int CDlgLowFlowData::OnGridNotify(int id, int code, int row, int col) {
  if (id != kInputPageGridId) return 0;
  if (code == GVN_ENDLABELEDIT) return OnGridEndEdit(row, col);
  if (code == GN_CELLBUTTONCLICK) OnGridButton(row, col);
  return 0;
}

int CDlgLowFlowData::OnGridEndEdit(int row, int col) {
  if (!HasCrossing() || !RowsLoaded(Grid())) return kEditKept;
  if (ApplyFlowChoice(row, col)) return kEditKept;
  return ApplyGridValue(row, col) ? kEditKept : kEditRefused;
}

void CDlgLowFlowData::Recompute(int focusRow) {
  m_lowFlowData.m_computed = false;
  FillGrid(false);
  Grid().SetFocusCell(focusRow, 1);
}

bool CDlgLowFlowData::ApplyFlowChoice(int row, int col) {
  if (!AopPages::ApplyFlowChoice(Grid(), row, col, m_lowFlowData)) return false;
  // The stored flows are derived from the chosen indices, so they must be renewed before the fill
  // computes with them.
  m_lowFlowData.SetFlowsFromIndices();
  m_lowFlowData.m_computed = false;
  FillGrid(false);
  return true;
}

bool CDlgLowFlowData::ApplyGridValue(int row, int col) {
  CSpreadSheetZOLT& grid = Grid();
  if (const std::optional<bool> flow = ApplyFlowValue(grid, row, col, m_lowFlowData)) {
    if (!*flow) return false;
    Recompute(row);
    return true;
  }
  // After the flow rows, only the value column takes input; an edit anywhere else is refused.
  if (col != 1) return false;
  const std::string label = grid.GetText(row, 0);
  const std::optional<double> number = CellNumber(grid, row, col);
  if (!number) return false;
  const bool si = IsSIUnits() != 0;
  if (label == kVelocityLabel) {
    // The record stays in US units whatever is displayed: 1.2192 m/s typed in SI is stored as 4
    // ft/s.
    m_lowFlowData.m_maxThresholdVelocity = si ? *number / kMetresPerFoot : *number;  // ft/s
  } else if (label == kDepthLabel) {
    // Goes through inches in both systems: 304.8 mm becomes 12 in and is stored as 1 ft.
    const double inches = si ? *number / kMillimetresPerInch : *number;
    m_lowFlowData.m_minThresholdDepth = inches / kInchesPerFoot;  // ft
  } else if (label == kDivisionsLabel) {
    // At least one division is required, which also rules out zero slices. The fraction is cut
    // before doubling, so 7.8 becomes 7 divisions and 14 slices, always an even number.
    if (*number < 1.0) return false;
    m_lowFlowData.m_numSlices = 2 * static_cast<int>(*number);
  } else {
    return false;
  }
  Recompute(row);
  return true;
}

bool CDlgLowFlowData::OnSetActive() {
  m_firstSize.Opened();
  return zrs::CPropertyPageZOLT::OnSetActive();
}

void CDlgLowFlowData::ResizeControls(int dx, int dy) {
  if (m_firstSize.Pass()) ResizeGrid(dx, dy);
}

void CDlgLowFlowData::ResizeGrid(int dx, int dy) {
  MoveControl(kInputPageGridId, 0, 0, dx, dy);
  NotifyChanged();
}

}  // namespace LowFlowDataDlg

}  // namespace AOP
