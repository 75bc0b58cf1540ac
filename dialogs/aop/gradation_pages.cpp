// The gradation pages of the stream-simulation and low-flow wizards.
#include "dialogs/aop/gradation_pages.h"

#include <algorithm>
#include <memory>
#include <string>

#include "dialogs/aop/reach_data_pages.h"
#include "reports/input_sheets/input_sheet.h"
#include "engine/crossing/crossing.h"
#include "foundation/settings/analysis_options.h"
#include "foundation/text/text_helpers.h"
#include "project/project_store.h"
#include "ui/grid/sheet_rows.h"

namespace AOP {

namespace {

using namespace AopPages;

// The position in this list is the method code: the combo shows m_reachManningMethod by it, and a
// chosen name is turned back into its position before it is stored. "Jarrett" is 1, so reordering
// the names would change what stored codes mean.
const std::vector<std::string> kMethods = {"Limerinos", "Jarrett", "Blodgett", "Mussetter"};
const std::vector<std::string> kAnswers = {"Yes", "No", "Unknown"};
// Must stay the position of "No" in kAnswers, because the stored answers are positions in that
// list.
constexpr int kAnswerNo = 1;

// These labels double as keys: the edit and button handlers recognise a row by comparing the text
// in column 0 with them. The leading spaces count in that comparison, so a row must be written and
// tested with the same constant.
constexpr char kGradationCountLabel[] = "Number of Gradations";
constexpr char kEquilibriumLabel[] = "  Is Streambed in Dynamic Equilibrium?";
constexpr char kSupportLabel[] = "  Does Channel Stability Support Culvert Design?";
constexpr char kUpperBedLabel[] = "  Upper Culvert Bed Gradation";
constexpr char kLowFlowBedLabel[] = "  Culvert Bed Gradation";
constexpr char kUnstableReach[] =
    "  AOP Design Cannot continue until the reach has been stabilized!";
constexpr char kNotEmbeddedNote[] =
    "If culvert floor is metal, plastic or concrete, clear the gradation data or do not enter gradation data";

// One width for each of the five columns that the grid is rebuilt with.
const std::vector<int> kReachGridWidths = {300, 100, 100, 150, 100};  // px
const std::vector<int> kBedGridWidths = {250, 100, 1, 250, 250};  // px; column 2 carries nothing

DialogTemplate GradationTemplate() {
  return DialogTemplate{
      GradationDlg::CDlgGradation::kTemplateId,
      "Gradations",
      614,
      325,
      false,
      {{ControlKind::kGrid, GradationDlg::CDlgGradation::kReachGridId, "", 7, 7, 600, 200},
       {ControlKind::kGrid, GradationDlg::CDlgGradation::kCulvertBedGridId, "", 7, 215, 600, 103}}};
}

DialogTemplate LowFlowGradationTemplate() {
  DialogTemplate t = InputPageTemplate("Gradations (optional)");
  t.width = 613;
  return t;
}

// The icon goes on after the heading because AddHeadingRow moves row on to the line it writes;
// before the call, row still names the line above.
void AddHelpHeading(CSpreadSheetZOLT& grid, int& row, const std::string& text) {
  AddHeadingRow(grid, row, text);
  SetRowIcon(grid, row, kHelpMarkImage);
}

// Help is looked up by the label text, so a selection outside column 0 shows nothing.
void ShowRowHelp(CSpreadSheetZOLT& grid, int row, int col) {
  if (col == 0) ShowInputRowHelp(grid.GetText(row, 0));
}

// Limits a stored count to the entries that exist: a count of 5 over 3 entries gives 3, and -1
// gives 0. Loops bounded by it can index the vector directly.
int InUse(int count, size_t size) { return std::max(0, std::min(count, static_cast<int>(size))); }

// The criteria text and n of section i at each flow, or blanks when it has no record.
void AddSectionSummary(CSpreadSheetZOLT& grid, int& row, const std::string& name,
                       const std::vector<ManningsNData> (&records)[3], int i) {
  // Each section takes two grid rows, the criteria texts first and the n values below.
  // CountReachGradationRows relies on this with its factor of 2, so both must change together.
  ++row;
  SetResultText(grid, row, 0, "    " + name);
  for (int f = 0; f < 3; ++f) {
    const auto& list = records[f];
    // The lists for the three flows may differ in length, so each is tested by itself and a short
    // one leaves just its own cell blank.
    const bool has = i < static_cast<int>(list.size());
    SetResultText(grid, row, f + 1,
                  !has ? std::string()
                       : (list[static_cast<size_t>(i)].m_acceptable ? "Criteria is met"
                                                                    : "Criteria is NOT met"));
  }
  SetSheetCellText(grid, row, 4, std::string(), g_colorLabelCell);
  ++row;
  SetResultText(grid, row, 0, std::string());
  for (int f = 0; f < 3; ++f) {
    const auto& list = records[f];
    if (i < static_cast<int>(list.size()))
      SetNumberCell(grid, row, f + 1, list[static_cast<size_t>(i)].m_manningsN, kShownNDecimals,
                    true);
    else
      SetResultText(grid, row, f + 1, std::string());
  }
  SetSheetCellText(grid, row, 4, std::string(), g_colorLabelCell);
}

// Titles start at column 0, and row is left on the title line so that the next row added falls
// below it.
void AddColumnTitles(CSpreadSheetZOLT& grid, int& row, const std::vector<std::string>& titles) {
  ++row;
  for (size_t c = 0; c < titles.size(); ++c)
    SetSheetCellText(grid, row, static_cast<int>(c), titles[c], kColumnTitleGround);
}

// A gradation counts as defined once its D50 is above zero. The answer decides whether the
// Manning's n summary is shown, and both the row count and the fill ask here so that they agree.
bool SomeGradationDefined(const ReachData& data) {
  const int n = InUse(data.m_numReachGradations, data.m_reachGradations.size());
  for (int g = 0; g < n; ++g)
    if (data.m_reachGradations[static_cast<size_t>(g)].m_d50 > 0.0) return true;
  return false;
}

}  // namespace

// ================================================================ stream simulation

namespace GradationDlg {

CDlgGradation::CDlgGradation() : zrs::CPropertyPageZOLT(GradationTemplate()) {}

CSpreadSheetZOLT& CDlgGradation::ReachGrid() { return *Grid(kReachGridId); }
CSpreadSheetZOLT& CDlgGradation::CulvertBedGrid() { return *Grid(kCulvertBedGridId); }

int CDlgGradation::RefreshPage(bool firstShow) {
  UpdateData(false);
  // An index that is already set is kept; -1 means that none has been given, and the current
  // crossing is then taken.
  if (m_crossingIndex == -1) m_crossingIndex = GetCurrentCrossingIndex();
  // Starting from a default record keeps data of an earlier load out of the page when the store
  // has no crossing for the index.
  m_reachData = ReachData();
  if (ECrossing* crossing = StoreCrossing(m_crossingIndex)) {
    // The default record is placed in the crossing itself, not just in the page, so the crossing
    // has reach data from here on even if nothing is edited.
    if (!crossing->m_output.m_reachData)
      crossing->m_output.m_reachData = std::make_shared<ReachData>();
    m_reachData = *crossing->m_output.m_reachData;
    // Set after the copy, which would otherwise overwrite it. HasCrossing tests this pointer, and
    // the edit handlers do nothing without it.
    m_reachData.m_crossing = crossing;
  }
  SetTitle("Gradations");
  if (firstShow) {
    const ControlRect reach = GetControl(kReachGridId)->Rect();
    DialogControl* bed = GetControl(kCulvertBedGridId);
    const ControlRect b = bed->Rect();
    // The bed grid is placed from the reach grid's actual rectangle: a reach grid with top 10 and
    // height 300 puts it at 10 + 300 + 12 = 322. Its left edge and width stay as they were.
    bed->SetRect(
        ControlRect{b.left, reach.top + reach.height + kBedGridGap, b.width, kBedGridHeight});
  }
  // Set before the grids are filled, so that they are built with the unit system now in force.
  g_sheetUnitsSI = IsSIUnits() != 0;
  ReachGrid().SetHandleTabKey(true);
  FillReachGradationGrid(true);
  FillCulvertBedGrid(true);
  NotifyChanged();
  return 1;
}

int CDlgGradation::CountReachGradationRows() const {
  const int gradations =
      InUse(m_reachData.m_numReachGradations, m_reachData.m_reachGradations.size());
  // The seven fixed rows are the parameter header, the gradations heading, the count, the table
  // heading, the column titles, the method heading and the method combo.
  int rows = 7 + gradations;
  // The summary adds a subheading, two result rows and two title rows, then two rows for each
  // cross section. With 2 gradations and 3 sections on either side the grid has 7 + 2 + 5 + 12 =
  // 26 rows.
  if (SomeGradationDefined(m_reachData))
    rows +=
        5 + 2 * (m_reachData.m_numUpstreamCrossSections + m_reachData.m_numDownstreamCrossSections);
  return rows;
}

void CDlgGradation::FillReachGradationGrid(bool onlyIfComputed) {
  CSpreadSheetZOLT& grid = ReachGrid();
  if (!ReadyToFill(grid, m_reachData, onlyIfComputed)) {
    // Without a crossing no grid row may lead to a gradation any more, so the row map is emptied.
    // With a crossing whose grid is not refilled, the map stays as it was.
    if (!HasCrossing()) m_gradationRows.clear();
    return;
  }
  // Cohesive reach soils are not offered here: every gradation is taken as granular.
  m_reachData.m_reachGradationNonCohesive.assign(m_reachData.m_reachGradations.size(), true);

  // The row count is fixed before any row is written, so CountReachGradationRows must match the
  // rows added below, including the optional summary.
  GridRebuild frame(grid, CountReachGradationRows(), 5, 1, true);
  AddParameterHeaderRow(grid);
  // Holds the last row written, not the next free one: the header occupies row 0, and the helpers
  // advance the value before they write.
  int row = 0;
  AddHeadingRow(grid, row, "Reach Channel Gradations (Step 2)");
  AddIntRow(grid, row, kGradationCountLabel, m_reachData.m_numReachGradations, "", false, "");
  SetSheetCellText(grid, row, 4, std::string(), g_colorLabelCell);
  AddHeadingRow(grid, row, "Gradation Table");
  const bool si = IsSIUnits() != 0;
  AddColumnTitles(
      grid, row,
      {"  Gradation", si ? "Starts @ Station (m)" : "Starts @ Station (ft)",
       si ? "Ends @ Station (m)" : "Ends @ Station (ft)", "Define", si ? "D50 (mm)" : "D50 (in)"});
  // Position g of this map holds the grid row of gradation g. The table starts at row 5, so three
  // gradations give 5, 6 and 7, and an edit in row 6 is traced back to gradation 1.
  m_gradationRows.clear();
  const int gradations =
      InUse(m_reachData.m_numReachGradations, m_reachData.m_reachGradations.size());
  for (int g = 0; g < gradations; ++g) {
    const size_t k = static_cast<size_t>(g);
    const AOPGradationData& gradation = m_reachData.m_reachGradations[k];
    ++row;
    m_gradationRows.push_back(row);
    SetTextCell(grid, row, 0, "  " + gradation.GetName(), false);
    // The station lists are separate vectors and may be shorter than the gradation list; a missing
    // station is shown as 0.
    const double start =
        k < m_reachData.m_reachGradationStart.size() ? m_reachData.m_reachGradationStart[k] : 0.0;
    const double stop =
        k < m_reachData.m_reachGradationStop.size() ? m_reachData.m_reachGradationStop[k] : 0.0;
    SetNumberCell(grid, row, 1, LengthShown(start), 2, false);
    SetNumberCell(grid, row, 2, LengthShown(stop), 2, false);
    SetButtonCell(grid, row, 3, kDefineCaption);
    // An undefined gradation gets a blank result cell, so that a D50 of zero is not shown as if it
    // had been measured.
    if (gradation.m_d50 > 0.0)
      SetNumberCell(grid, row, 4, GrainShown(gradation.m_d50), 2, true);
    else
      SetResultText(grid, row, 4, std::string());
  }
  AddHeadingRow(grid, row, "Reach Channel Manning's n Method");
  AddComboRow(grid, row, kReachNMethodLabel, kMethods, m_reachData.m_reachManningMethod, "");
  SetRowIcon(grid, row, kHelpMarkImage);
  // Any nonzero value shows the red request to look at the selection. A choice made in the combo
  // stores kMethodByUser.
  if (m_reachData.m_reachMethodChosenBySystem != 0)
    SetSheetCellText(grid, row, 3, "Method was selected by QV-7; Please review Selection",
                     kRedNote);
  else
    SetSheetCellText(grid, row, 3, "Method was selected by user", kResultGrey);

  if (SomeGradationDefined(m_reachData)) {
    // Runs before the acceptable count and the mean n are read for the rows below.
    m_reachData.ComputeReachManningsNStatistics();
    const int up = m_reachData.m_numUpstreamCrossSections;
    const int down = m_reachData.m_numDownstreamCrossSections;
    AddSubHeadingRow(grid, row, "Summary for Manning's n for Reach");
    // Each section is judged at three flows: 3 upstream and 3 downstream sections make 3 * 6 = 18
    // possible passes.
    AddTextRow(grid, row, "  Criteria is met",
               IntToString(m_reachData.GetAcceptableCount()) + " out of " +
                   IntToString(3 * (up + down)) + " times",
               "", true);
    AddNumberRow(grid, row, "  Average Manning's n computed for reach cross sections",
                 m_reachData.GetReachManningsN(), kShownNDecimals, true);
    AddColumnTitles(
        grid, row,
        {"Upstream Cross-Section", "n @ Low Flow", "n @ High Flow", "n @ Peak Flow", ""});
    // The loop follows the stored number of sections, as the row count does, and not the length of
    // the list. A section without an entry still takes its two rows, with an empty name.
    for (int i = 0; i < up; ++i) {
      const auto& s = m_reachData.m_upstreamCrossSections;
      AddSectionSummary(grid, row,
                        i < static_cast<int>(s.size()) ? s[static_cast<size_t>(i)].m_name : "",
                        m_reachData.m_upstreamManningsN, i);
    }
    AddColumnTitles(
        grid, row,
        {"Downstream Cross-Section", "n @ Low Flow", "n @ High Flow", "n @ Peak Flow", ""});
    for (int j = 0; j < down; ++j) {
      const auto& s = m_reachData.m_downstreamCrossSections;
      AddSectionSummary(grid, row,
                        j < static_cast<int>(s.size()) ? s[static_cast<size_t>(j)].m_name : "",
                        m_reachData.m_downstreamManningsN, j);
    }
  }
  frame.Finish(kReachGridWidths);
}

int CDlgGradation::CountCulvertBedRows() const {
  // Mirrors the branches in FillCulvertBedGrid: the support question appears after a "No" on
  // equilibrium, and the warning after a second "No". Before the method rows this gives 5, 6 or 7
  // rows.
  const bool no = m_reachData.m_streamEquilibrium == kAnswerNo;
  return 5 + (no ? 1 : 0) + (no && m_reachData.m_channelSupportDesign == kAnswerNo ? 1 : 0) +
         CountCulvertBedMethodRows(m_reachData);
}

void CDlgGradation::FillCulvertBedGrid(bool onlyIfComputed) {
  CSpreadSheetZOLT& grid = CulvertBedGrid();
  if (!ReadyToFill(grid, m_reachData, onlyIfComputed)) return;
  // Without a D50 for the upper bed the reach mean is not computed, and D50Note is told so through
  // the same flag.
  const bool hasD50 = m_reachData.m_upperBedGradation.m_d50 > 0.0;
  if (hasD50) m_reachData.ComputeReachGradation();  // m_bedD50: the reach gradations' mean, in

  GridRebuild frame(grid, CountCulvertBedRows(), 5, 0, true);
  // This grid has no parameter header, so counting starts at -1 and the first heading lands in row
  // 0.
  int row = -1;
  AddHelpHeading(grid, row, kReachStabilityLabel);
  AddComboRow(grid, row, kEquilibriumLabel, kAnswers, m_reachData.m_streamEquilibrium,
              "This analysis needs to be performed in the field!");
  if (m_reachData.m_streamEquilibrium == kAnswerNo) {
    AddComboRow(grid, row, kSupportLabel, kAnswers, m_reachData.m_channelSupportDesign, "");
    if (m_reachData.m_channelSupportDesign == kAnswerNo)
      AddNotAcceptableRow(grid, row, kUnstableReach);
  }
  AddHeadingRow(grid, row, "Culvert Bed Gradations (Step 5)");
  AddButtonRow(grid, row, kUpperBedLabel, "View...", "", false);
  // Uses the row that AddButtonRow has just written, which puts the D50 note beside the button.
  SetResultText(grid, row, 3, D50Note(m_reachData.m_bedD50, hasD50));
  AddHelpHeading(grid, row, kCulvertBedNMethodLabel);
  AddCulvertBedMethodRows(grid, row, m_reachData, m_reachData.m_manningsNConverged);
  frame.Finish(kBedGridWidths);
}

// The return value carries the verdict on a finished edit, kept or refused. Selection changes,
// button clicks and notifications from other controls return 0.
int CDlgGradation::OnGridNotify(int id, int code, int row, int col) {
  if (id != kReachGridId && id != kCulvertBedGridId) return 0;
  CSpreadSheetZOLT& grid = id == kReachGridId ? ReachGrid() : CulvertBedGrid();
  if (code == GVN_SELCHANGING) {
    ShowRowHelp(grid, row, col);
    return 0;
  }
  if (code == GVN_ENDLABELEDIT)
    return id == kReachGridId ? OnReachGridEndEdit(row, col) : OnCulvertBedGridEndEdit(row, col);
  if (code == GN_CELLBUTTONCLICK) {
    if (id == kReachGridId)
      OnReachGridButton(row, col);
    else
      OnCulvertBedGridButton(row, col);
  }
  return 0;
}

// Clears the flag first so that Compute works on the changed input, then selects both methods with
// the new results in place. Used after a station or a gradation changes; a new count, name or
// method choice merely clears the flag and leaves the computation to the refill.
void CDlgGradation::RecomputeAndReselect() {
  m_reachData.m_computed = false;
  m_reachData.Compute();
  m_reachData.SelectReachManningMethod();
  m_reachData.SelectManningsNMethod();
}

int CDlgGradation::OnReachGridEndEdit(int row, int col) {
  if (!HasCrossing() || ReachGrid().GetRowCount() == 0) return kEditKept;
  // The method combo is tried first. What it does not take goes on to the value rules, where both
  // "no rule" (0) and "refused" (-1) refuse the edit. An unknown method name therefore ends as
  // refused, since its row is not in the gradation map.
  if (ApplyReachGridChoice(row, col)) return kEditKept;
  return ApplyReachGridValue(row, col) > 0 ? kEditKept : kEditRefused;
}

bool CDlgGradation::ApplyReachGridChoice(int row, int col) {
  CSpreadSheetZOLT& grid = ReachGrid();
  if (col != 1 || grid.GetText(row, 0) != kReachNMethodLabel) return false;
  // A text that is not in the list gives a negative position, and nothing is stored.
  const int method = ChoicePosition(kMethods, grid.GetText(row, 1));
  if (method < 0) return false;
  m_reachData.SetReachManningMethod(method);
  // Marks the choice as the user's, so the refilled grid shows the grey note in place of the red
  // one.
  m_reachData.m_reachMethodChosenBySystem = kMethodByUser;
  m_reachData.m_computed = false;
  FillReachGradationGrid(false);
  FillCulvertBedGrid(true);  // the bed's method and n come from the same computation
  return true;
}

int CDlgGradation::ApplyReachGridValue(int row, int col) {
  CSpreadSheetZOLT& grid = ReachGrid();
  const std::optional<double> number = CellNumber(grid, row, col);
  if (grid.GetText(row, 0) == kGradationCountLabel && col == 1) {
    // Refuses an unreadable number and anything below 1; the negated comparison also catches NaN.
    // Fractions are cut off, so 2.7 stores 2 gradations.
    if (!number || !(*number >= 1.0)) return -1;
    m_reachData.SetNumReachGradations(static_cast<int>(*number));
    m_reachData.m_computed = false;
  } else {
    // Rows outside the map, such as headings, titles and the summary, have no value to store. The
    // map still describes the grid being edited because it was made by the last fill.
    const auto it = std::find(m_gradationRows.begin(), m_gradationRows.end(), row);
    if (it == m_gradationRows.end()) return 0;
    const size_t g = static_cast<size_t>(it - m_gradationRows.begin());
    if (g >= m_reachData.m_reachGradations.size()) return 0;
    // The name is text, so the number read above is not needed in this branch.
    if (col == 0) {
      m_reachData.m_reachGradations[g].m_gradationTable.m_seriesName =
          CleanTypedName(grid.GetText(row, 0));
      m_reachData.m_computed = false;
    } else if (col == 1 || col == 2) {
      // Columns 1 and 2 share one path, and the reference picks the start or the stop list. An
      // index beyond that list is refused rather than growing it.
      std::vector<double>& stations =
          col == 1 ? m_reachData.m_reachGradationStart : m_reachData.m_reachGradationStop;
      if (!number || g >= stations.size()) return -1;
      // The cell was filled through LengthShown in the user's unit, so the typed value is
      // converted back before it is stored.
      stations[g] = LengthStored(*number);
      RecomputeAndReselect();
    } else {
      return 0;
    }
  }
  // The reach grid is refilled first, without the condition, to bring the copy up to date; the bed
  // grid then follows from that result.
  FillReachGradationGrid(false);
  FillCulvertBedGrid(true);
  // Refilling replaces the cells, so the focus is put back on the edited row. That row keeps its
  // place: the count sits above the table, and a station or name edit adds no rows.
  ReachGrid().SetFocusCell(row, 1);
  return 1;
}

void CDlgGradation::OnReachGridButton(int row, int col) {
  if (!HasCrossing() || col != 3) return;
  const auto it = std::find(m_gradationRows.begin(), m_gradationRows.end(), row);
  if (it == m_gradationRows.end()) return;
  const size_t g = static_cast<size_t>(it - m_gradationRows.begin());
  // The range test comes first, so the editor is never opened on a missing entry. When the editor
  // reports no change, the copy, its results and both grids stay untouched.
  if (g >= m_reachData.m_reachGradations.size() ||
      !m_reachData.m_reachGradations[g].EditGradation())
    return;
  RecomputeAndReselect();
  FillReachGradationGrid(false);
  FillCulvertBedGrid(false);
}

int CDlgGradation::OnCulvertBedGridEndEdit(int row, int col) {
  CSpreadSheetZOLT& grid = CulvertBedGrid();
  if (!HasCrossing() || grid.GetRowCount() == 0) return kEditKept;
  const std::string label = grid.GetText(row, 0);
  // A row without a label cannot be matched to a field, so the edit is kept and nothing is stored
  // or rebuilt.
  if (label.empty()) return kEditKept;
  if (col == 1 && (label == kEquilibriumLabel || label == kSupportLabel)) {
    // An answer needs no recomputation: the computed flag stays and the rebuild computes nothing.
    const int answer = ChoicePosition(kAnswers, grid.GetText(row, 1));
    // Tested before the assignment, so that a negative position never reaches the stored answer.
    if (answer < 0) return kEditRefused;
    (label == kEquilibriumLabel ? m_reachData.m_streamEquilibrium
                                : m_reachData.m_channelSupportDesign) = answer;
  } else {
    const BedEdit edit = ApplyCulvertBedEdit(grid, row, col, m_reachData);
    if (edit == BedEdit::kRefused) return kEditRefused;
    // Just this outcome needs new results. The remaining one goes straight to the rebuild with the
    // results already held.
    if (edit == BedEdit::kStoredRecompute) {
      m_reachData.m_computed = false;
      m_reachData.Compute();
    }
  }
  // Rebuilding is needed even for a plain answer, because it can add or remove rows: changing
  // equilibrium from "Yes" to "No" brings in the support question.
  FillCulvertBedGrid(false);
  return kEditKept;
}

void CDlgGradation::OnCulvertBedGridButton(int row, int col) {
  if (!HasCrossing()) return;
  CSpreadSheetZOLT& grid = CulvertBedGrid();
  // This button just displays the values, so there is nothing to recompute or redraw afterwards.
  if (col == 1 && grid.GetText(row, 0) == kUpperBedLabel) {
    m_reachData.m_upperBedGradation.ShowDValues();
    return;
  }
  // A click that the shared toggle rule does not take ends here, without the cost of a
  // computation.
  if (!ApplyCulvertBedToggle(grid, row, col, m_reachData)) return;
  m_reachData.m_computed = false;
  m_reachData.Compute();
  FillCulvertBedGrid(false);
}

bool CDlgGradation::OnSetActive() {
  m_firstSize.Opened();
  return zrs::CPropertyPageZOLT::OnSetActive();
}

void CDlgGradation::ResizeControls(int dx, int dy) {
  if (m_firstSize.Pass()) ResizeGrids(dx, dy);
}

void CDlgGradation::ResizeGrids(int dx, int dy) {
  if (!m_resizingEnabled) return;
  // The four numbers are the shift in x and y and the growth in width and height. If the page
  // grows by 40 and 25, the reach grid gains both, while the bed grid moves down 25 and widens by
  // 40, so the gap between them is kept.
  MoveControl(kReachGridId, 0, 0, dx, dy);
  MoveControl(kCulvertBedGridId, 0, dy, dx, 0);
  NotifyChanged();
}

}  // namespace GradationDlg

// ================================================================ low flow

namespace LowFlowGradationDlg {

CDlgLowFlowGradation::CDlgLowFlowGradation() : zrs::CPropertyPageZOLT(LowFlowGradationTemplate()) {}

// The qualified call is needed because this Grid hides the base class's Grid that takes a control
// id.
CSpreadSheetZOLT& CDlgLowFlowGradation::Grid() { return *CDialogZOLT::Grid(kGridId); }

int CDlgLowFlowGradation::RefreshPage(bool) {
  UpdateData(false);
  if (m_crossingIndex == -1) m_crossingIndex = GetCurrentCrossingIndex();
  m_lowFlowData = LowFlowData();
  // The low-flow data page of the same wizard has given the crossing its record.
  ECrossing* crossing = StoreCrossing(m_crossingIndex);
  // Unlike the stream-simulation page, no record is created here. If there is none, the copy stays
  // at its defaults and is not tied to the crossing.
  if (crossing != nullptr && crossing->m_output.m_lowFlowData) {
    m_lowFlowData = *crossing->m_output.m_lowFlowData;
    m_lowFlowData.m_crossing = crossing;
  }
  g_sheetUnitsSI = IsSIUnits() != 0;
  Grid().SetHandleTabKey(true);
  FillGrid(true);
  NotifyChanged();
  return 1;
}

int CDlgLowFlowGradation::CountGridRows() {
  // Cleared on each count, so the answer follows the culverts as they are now. One embedded
  // culvert is enough, and with no crossing it stays false.
  m_embedded = false;
  if (m_lowFlowData.m_crossing != nullptr)
    for (const EQV7CulvertCalcs& c : m_lowFlowData.m_crossing->m_culverts)
      m_embedded = m_embedded || c.IsEmbedded();
  // The three fixed rows are the bed heading, the gradation button and the method heading; the
  // note about the culvert floor adds one when no culvert is embedded.
  return (m_embedded ? 0 : 1) + 3 + CountCulvertBedMethodRows(m_lowFlowData);
}

void CDlgLowFlowGradation::FillGrid(bool onlyIfComputed) {
  CSpreadSheetZOLT& grid = Grid();
  if (!ReadyToFill(grid, m_lowFlowData, onlyIfComputed)) return;

  // CountGridRows runs here and sets m_embedded, which the next lines read. Testing the flag
  // before this call would use the state of the previous fill.
  GridRebuild frame(grid, CountGridRows(), 5, 0, true);
  int row = -1;
  if (!m_embedded) AddNotAcceptableRow(grid, row, kNotEmbeddedNote);
  AddHeadingRow(grid, row, "Culvert Bed Gradations (Optional)");
  AddButtonRow(grid, row, kLowFlowBedLabel, kDefineCaption, "", false);
  // The gradation's own D50: m_bedD50 changes unit during the computation.
  const double d50 = m_lowFlowData.GetUpperBedD50();
  SetResultText(grid, row, 3, D50Note(d50, d50 > 0.0));
  AddHelpHeading(grid, row, kCulvertBedNMethodLabel);
  // The low-flow design settles its bed n at its low flow: that flag stands for all three, as
  // on its align page.
  const bool settled = m_lowFlowData.m_manningsNConverged[0];
  // The method rows are shared with the stream-simulation page and take one flag for each of three
  // flows, so the single result is repeated.
  const bool converged[3] = {settled, settled, settled};
  AddCulvertBedMethodRows(grid, row, m_lowFlowData, converged);
  frame.Finish(kBedGridWidths);
}

int CDlgLowFlowGradation::OnGridNotify(int id, int code, int row, int col) {
  if (id != kGridId) return 0;
  if (code == GVN_SELCHANGING) ShowRowHelp(Grid(), row, col);
  if (code == GVN_ENDLABELEDIT) return OnGridEndEdit(row, col);
  if (code == GN_CELLBUTTONCLICK) OnGridButton(row, col);
  return 0;
}

int CDlgLowFlowGradation::OnGridEndEdit(int row, int col) {
  CSpreadSheetZOLT& grid = Grid();
  if (!HasCrossing() || grid.GetRowCount() == 0) return kEditKept;
  if (grid.GetText(row, 0).empty()) return kEditKept;
  const BedEdit edit = ApplyCulvertBedEdit(grid, row, col, m_lowFlowData);
  if (edit == BedEdit::kRefused) return kEditRefused;
  // New results are needed just for this outcome; the grid is rebuilt either way so that it shows
  // what was stored.
  if (edit == BedEdit::kStoredRecompute) {
    m_lowFlowData.m_computed = false;
    m_lowFlowData.Compute();
  }
  FillGrid(false);
  return kEditKept;
}

void CDlgLowFlowGradation::OnGridButton(int row, int col) {
  if (!HasCrossing()) return;
  CSpreadSheetZOLT& grid = Grid();
  if (col == 1 && grid.GetText(row, 0) == kLowFlowBedLabel) {
    AOPGradationData& bed = m_lowFlowData.m_upperBedGradation;
    // Remembered before the editor opens, because the test below needs to know whether this edit
    // is what first defines the gradation.
    const bool wasDefined = bed.m_d50 > 0.0;
    if (!bed.EditGradation()) return;
    // When D50 goes from 0 to a positive value, the three n overrides are switched off ahead of
    // the computation. Changing a D50 from 2 to 3 leaves them as the user set them.
    if (bed.m_d50 > 0.0 && !wasDefined)
      std::fill(std::begin(m_lowFlowData.m_overrideManningsN),
                std::end(m_lowFlowData.m_overrideManningsN), false);
    m_lowFlowData.m_computed = false;
    m_lowFlowData.Compute();
    // The method is selected after the computation, and just when the gradation was edited; the
    // toggles below do not select it again.
    m_lowFlowData.SelectManningsNMethod();
    FillGrid(false);
    return;
  }
  if (!ApplyCulvertBedToggle(grid, row, col, m_lowFlowData)) return;
  m_lowFlowData.m_computed = false;
  m_lowFlowData.Compute();
  FillGrid(false);
}

}  // namespace LowFlowGradationDlg

}  // namespace AOP
