// The analysis results dialog (template 151), its launchers and its commands.
#include "dialogs/results/results_dialog.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "dialogs/computed_values.h"
#include "dialogs/results/flow_types_dialog.h"
#include "dialogs/results/profile_data_dialog.h"
#include "dialogs/shared_commands.h"
#include "dialogs/results/table_options_dialog.h"
#include "engine/broken_back/section_geometry.h"
#include "engine/crossing/analyze_crossing.h"
#include "engine/crossing/crossing.h"
#include "foundation/settings/analysis_options.h"
#include "foundation/numbers/units.h"
#include "platform/desktop/message_service.h"
#include "project/project_store.h"
#include "reports/crossing_plots.h"
#include "ui/dialog/dialog_entries.h"
#include "ui/dialog/modal.h"
#include "ui/plot/plot.h"
#include "ui/plot/plot_data.h"
#include "ui/plot/plot_properties.h"
#include "ui/grid/sheet_rows.h"

namespace {

using D = CDlgQV7AnalysisResults;

// Builder flags after the 23 option columns: the six the dialog carries from build to build.
constexpr char kCulvertSlopeLabel[] = "Culvert Slope:";
constexpr char kUpperSlopeLabel[] = "Upper Slope:";
constexpr char kSteepSlopeLabel[] = "Steep Slope:";
constexpr char kRunoutSlopeLabel[] = "Runout Slope:";
// Flags 0 to 22 are the option columns shared through g_tableColumnOptions; flags 23 to 28 belong
// to this dialog and are kept in m_carriedFlags. RefreshTable joins both ranges into one array
// before a build and splits them again after it.
constexpr int kCarriedFirstFlag = kTableColumnOptionCount;  // 23
constexpr int kCarriedFlagCount = kTableColumnFlags - kTableColumnOptionCount;
// Positions in the builder's full flag array, not in m_carriedFlags: flag 25 is m_carriedFlags[2]
// and flag 27 is m_carriedFlags[4].
constexpr int kDownstreamDepthFlag = 25;
constexpr int kDownstreamVelocityFlag = 27;
// m_carriedFlags is declared with a literal 6 in the header, and RefreshTable copies
// kCarriedFlagCount values back into it. Without this check, a new builder flag would make that
// copy run past the member array.
static_assert(kCarriedFlagCount == 6, "the builder carries six layout flags");

// The radios in the order of the table types.
constexpr int kTableRadios[] = {D::kCrossingSummaryId, D::kCulvertSummaryId, D::kProfilesId,
                                D::kTaperedInletId, D::kCustomId};

// Dialog units: the grid on top, the notes under it, then the table choice, the geometry box and
// the plot buttons side by side, and the command row at the bottom.
const DialogTemplate kTemplate{
    D::kTemplateId,
    "Analysis Results",
    611,
    322,
    true,
    {
        {ControlKind::kGrid, D::kGridId, "", 7, 7, 597, 194},
        {ControlKind::kStatic, D::kBelowInvertNoteId, kBelowInvertNoteText, 7, 204, 300, 9,
         kStyleHidden},
        {ControlKind::kStatic, D::kJumpNoteId, kJumpNoteText, 7, 215, 300, 9, kStyleHidden},
        {ControlKind::kStatic, D::kFullFlowNoteId, kFullFlowNoteText, 312, 215, 292, 9,
         kStyleHidden},
        {ControlKind::kGroupBox, D::kDisplayGroupId, "Display", 7, 227, 200, 74},
        {ControlKind::kRadioButton, D::kCrossingSummaryId, "Crossing Summary Table", 13, 238, 104,
         10, kStyleGroup},
        {ControlKind::kRadioButton, D::kCulvertSummaryId, "Culvert Summary Table", 13, 250, 104,
         10},
        {ControlKind::kRadioButton, D::kProfilesId, "Water Surface Profiles", 13, 262, 104, 10},
        {ControlKind::kRadioButton, D::kTaperedInletId, "Tapered Inlet Table", 13, 274, 104, 10},
        {ControlKind::kRadioButton, D::kCustomId, "Customized Table", 13, 286, 104, 10},
        {ControlKind::kComboBox, D::kCulvertSelectorId, "", 120, 237, 80, 60, kStyleDropDownList},
        {ControlKind::kComboBox, D::kSectionSelectorId, "", 120, 272, 80, 40, kStyleDropDownList},
        {ControlKind::kButton, D::kOptionsId, "Options...", 140, 286, 60, 12},
        {ControlKind::kGroupBox, D::kGeometryGroupId, "Geometry", 212, 227, 230, 74},
        {ControlKind::kStatic, D::kInletElevationLabelId, "Inlet Elevation:", 218, 240, 56, 9},
        {ControlKind::kEdit, D::kInletElevationId, "", 278, 238, 50, 12, kStyleReadOnly},
        {ControlKind::kStatic, D::kOutletElevationLabelId, "Outlet Elevation:", 218, 255, 56, 9},
        {ControlKind::kEdit, D::kOutletElevationId, "", 278, 253, 50, 12, kStyleReadOnly},
        {ControlKind::kStatic, D::kLengthLabelId, "Culvert Length:", 218, 270, 56, 9},
        {ControlKind::kEdit, D::kLengthId, "", 278, 268, 50, 12, kStyleReadOnly},
        {ControlKind::kStatic, D::kSlopeLabelId, kCulvertSlopeLabel, 218, 285, 56, 9},
        {ControlKind::kEdit, D::kSlopeId, "", 278, 283, 50, 12, kStyleReadOnly},
        {ControlKind::kStatic, D::kRiseLabelId, "Culvert Rise:", 334, 240, 52, 9},
        {ControlKind::kEdit, D::kRiseId, "", 387, 238, 49, 12, kStyleReadOnly},
        {ControlKind::kStatic, D::kSpanLabelId, "Culvert Span:", 334, 255, 52, 9},
        {ControlKind::kEdit, D::kSpanId, "", 387, 253, 49, 12, kStyleReadOnly},
        {ControlKind::kStatic, D::kOutletControlLabelId, "Outlet Control:", 334, 270, 52, 9},
        {ControlKind::kEdit, D::kOutletControlId, "", 387, 268, 49, 12, kStyleReadOnly},
        {ControlKind::kGroupBox, D::kPlotGroupId, "Plot", 447, 227, 157, 74},
        {ControlKind::kButton, D::kRatingCurveId, "Crossing Rating Curve", 454, 237, 143, 14},
        {ControlKind::kButton, D::kPerformanceCurveId, "Culvert Performance Curve", 454, 252, 143,
         14},
        {ControlKind::kButton, D::kWaterProfileId, "Selected Water Profile", 454, 267, 143, 14},
        {ControlKind::kButton, D::kProfileDataId, "Water Surface Profile Data", 454, 282, 143, 14},
        {ControlKind::kButton, D::kHelpId, "Help", 7, 305, 36, 14},
        {ControlKind::kButton, D::kFlowTypesId, "Flow Types...", 47, 305, 56, 14},
        {ControlKind::kButton, D::kEditInputId, "Edit Input Data...", 107, 305, 66, 14},
        {ControlKind::kButton, D::kEnergyId, "Energy Dissipation...", 177, 305, 76, 14},
        {ControlKind::kButton, D::kAopId, "AOP...", 257, 305, 36, 14},
        {ControlKind::kButton, D::kLowFlowId, "Low Flow...", 297, 305, 48, 14},
        {ControlKind::kButton, D::kExportId, "Export Report", 370, 305, 56, 14},
        {ControlKind::kComboBox, D::kReportTypeId, "", 430, 306, 76, 40, kStyleDropDownList},
        {ControlKind::kButton, D::kCloseId, "Close", 554, 305, 50, 14, kStyleDefault},
        {ControlKind::kSizeGrip, D::kSizeGripId, "", 601, 312, 10, 10},
    }};

// The controls of the geometry box that follow the culvert choice.
constexpr int kGeometryControls[] = {D::kGeometryGroupId,
                                     D::kInletElevationLabelId,
                                     D::kOutletElevationLabelId,
                                     D::kLengthLabelId,
                                     D::kSlopeLabelId,
                                     D::kRiseLabelId,
                                     D::kSpanLabelId,
                                     D::kInletElevationId,
                                     D::kOutletElevationId,
                                     D::kLengthId,
                                     D::kSlopeId,
                                     D::kRiseId,
                                     D::kSpanId};
// The value boxes that UpdateGeometryBox blanks when there is no culvert. The outlet control box
// is left out because it shows an analysis option, not a property of the culvert.
constexpr int kGeometryEdits[] = {
    D::kInletElevationId, D::kOutletElevationId, D::kLengthId, D::kSlopeId, D::kRiseId, D::kSpanId};

// Reads a result array by culvert index and gives 0.0 for a negative index or one past the end.
// The output arrays are sized apart from the culvert list, so a crossing whose results are not
// filled shows zeros instead of reading out of bounds.
double At(const std::vector<double>& v, int i) {
  return i >= 0 && static_cast<size_t>(i) < v.size() ? v[static_cast<size_t>(i)] : 0.0;
}

// A stored length (ft) in the unit system's unit, "%.2lf %s".
std::string LengthText(double feet) {
  // A nonzero flag means SI. The value passed in stays in feet either way: 100 ft gives "100.00
  // ft", or "30.48 m" under SI.
  const bool si = GetUnitSystemFlag() != 0;
  char text[64];
  std::snprintf(text, sizeof text, "%.2lf %s", si ? ConvertUnitsCString("ft", "m", feet) : feet,
                si ? "m" : "ft");
  return text;
}

// Owns the plots opened from the dialog. The list lives outside the dialog object, so a plot stays
// open after the dialog closes, until CloseResultsPlots clears the list.
std::vector<std::unique_ptr<EPlot>>& Plots() {
  // Never destroyed: the plots' windows go before the process's statics do.
  static auto* plots = new std::vector<std::unique_ptr<EPlot>>();
  return *plots;
}

}  // namespace

const std::vector<std::unique_ptr<EPlot>>& ResultsPlots() { return Plots(); }
// Destroys the plots, so pointers taken earlier from ResultsPlots() must not be used after this
// call.
void CloseResultsPlots() { Plots().clear(); }

CDlgQV7AnalysisResults::CDlgQV7AnalysisResults(int crossingIndex)
    : CDialogZOLT(kTemplate, nullptr),
      m_crossingIndex(crossingIndex),
      m_reportWriter(std::make_unique<EReportWriter>(std::string(), kReportWord)) {
  // Only the lower bound is settled here: no current culvert (a negative index) becomes the first
  // one. The upper bound depends on the crossing and is checked in OnInitDialog.
  m_culvertIndex = std::max(GetCurrentCulvertIndex(), 0);
}

// The index -1 passed on is what makes Crossing() return the pointer instead of looking in the
// store. The dialog does not own the crossing, which must outlive it.
CDlgQV7AnalysisResults::CDlgQV7AnalysisResults(ECrossing* crossing) : CDlgQV7AnalysisResults(-1) {
  m_outsideCrossing = crossing;
}

// Any negative index selects the outside pointer, and an index past the end of the store gives
// null. Callers therefore test the result before using it, or call HasCulvert first.
ECrossing* CDlgQV7AnalysisResults::Crossing() {
  if (m_crossingIndex < 0) return m_outsideCrossing;
  if (m_crossingIndex >= static_cast<int>(g_crossings.size())) return nullptr;
  return &g_crossings[static_cast<size_t>(m_crossingIndex)];
}

// The guard for indexing m_culverts with m_culvertIndex. It covers a missing crossing, a crossing
// without culverts and an index left over from a longer culvert list.
bool CDlgQV7AnalysisResults::HasCulvert() {
  const ECrossing* crossing = Crossing();
  return crossing && m_culvertIndex >= 0 &&
         m_culvertIndex < static_cast<int>(crossing->m_culverts.size());
}

// Fills the lists first, then settles the section choice, and builds the table last, because
// RefreshTable takes its culvert and section from the list selections and not from the members.
bool CDlgQV7AnalysisResults::OnInitDialog() {
  CDialogZOLT::OnInitDialog();
  CListControl& reportType = *List(kReportTypeId);
  reportType.ResetContent();
  // The list position is used directly as the report type, here and in OnReportTypeChanged, so the
  // order of these strings must agree with kReportWord and kReportExcel.
  reportType.AddString("MS Word (*.docx)");
  reportType.AddString("MS Excel (*.xlsx)");
  reportType.SetCurSel(m_reportType);

  int type = m_tableType;
  // With false as the last argument the value goes to the radio buttons; with true, as in
  // OnTableTypeChanged, it is read back from them.
  ExchangeRadio(*this, kCrossingSummaryId, type, false);

  ECrossing* crossing = Crossing();
  CListControl& culverts = *List(kCulvertSelectorId);
  culverts.ResetContent();
  const int count = crossing ? static_cast<int>(crossing->m_culverts.size()) : 0;
  for (int c = 0; c < count; ++c)
    culverts.AddString(crossing->m_culverts[static_cast<size_t>(c)].m_name);
  // The current culvert may come from a crossing with more culverts: index 3 in a crossing of two
  // falls back to 0. An empty crossing also keeps 0, and its list gets no selection.
  if (m_culvertIndex < 0 || m_culvertIndex >= count) m_culvertIndex = 0;
  culverts.SetCurSel(count > 0 ? m_culvertIndex : -1);
  // A crossing without culverts (the AOP dialog skips validation) has only its summary.
  if (count == 0)
    for (int id : kTableRadios)
      if (id != kCrossingSummaryId) EnableItem(id, false);

  EnableItem(kSectionSelectorId, m_tableType == kTableTaperedInlet);
  // Must come before OnTableTypeChanged: it can move the choice away from a section table this
  // culvert lacks, and it fills the section list that the table build reads.
  UpdateBrokenBackSelector();
  OnTableTypeChanged();
  return true;
}

namespace {

// The inlets the barrel computation builds a throat for (circular: side tapered smooth or rough
// and slope tapered; box: side and slope tapered).
bool HasTaperedInlet(const EQV7CulvertCalcs& culvert) {
  // The same inlet number can count for one shape and not for the other: inlet type 4 is tapered
  // on a circular barrel but not on a box. Shapes other than these two never have a tapered inlet
  // here.
  if (culvert.m_shapeCode == 1) return culvert.m_inletType >= 2 && culvert.m_inletType <= 4;
  if (culvert.m_shapeCode == 2) return culvert.m_inletType == 2 || culvert.m_inletType == 3;
  return false;
}

}  // namespace

// Fits the tapered-inlet radio and the section list to the chosen culvert. It may change
// m_tableType but does not rebuild the table; the caller does that, and OnCulvertChanged compares
// the type before and after to see how much to redo.
void CDlgQV7AnalysisResults::UpdateBrokenBackSelector() {
  const EQV7CulvertCalcs* culvert =
      HasCulvert() ? &Crossing()->m_culverts[static_cast<size_t>(m_culvertIndex)] : nullptr;
  // Type 1 is a barrel with an upper and a runout section, and type 2 adds a steep section between
  // them. Any other value is treated as a barrel without sections.
  const int type = culvert ? culvert->m_brokenBackData.m_brokenBackType : 0;
  // A barrel with neither a tapered inlet nor broken-back sections has no table of them.
  const bool sectionTable = culvert && (type == 1 || type == 2 || HasTaperedInlet(*culvert));
  EnableItem(kTaperedInletId, sectionTable);
  // The radio just disabled may be the checked one. Moving both the member and the radio to the
  // culvert summary keeps them in step, since OnTableTypeChanged and RefreshTable read the type
  // back from the radios.
  if (!sectionTable && m_tableType == kTableTaperedInlet) {
    m_tableType = kTableCulvertSummary;
    int shown = m_tableType;
    ExchangeRadio(*this, kCrossingSummaryId, shown, false);
    EnableItem(kSectionSelectorId, false);
  }
  CListControl& sections = *List(kSectionSelectorId);
  if (type == 1 || type == 2) {
    ShowItem(kSectionSelectorId, true);
    SetItemText(kTaperedInletId, "Broken-Back Section");
    sections.ResetContent();
    sections.AddString("upper");
    if (type == 2) sections.AddString("steep");
    sections.AddString("runout");
    // Going from a three-section barrel with the runout shown (index 2) to a two-section one
    // leaves nothing selected, and RefreshTable then turns that into 0, the upper section.
    sections.SetCurSel(m_brokenBackSection);  // past the end: no selection
  } else {
    // Hiding keeps the list's entries and selection, so a chosen section is still there after a
    // visit to a culvert without sections.
    ShowItem(kSectionSelectorId, false);
    SetItemText(kTaperedInletId, "Tapered Inlet Table");
  }
}

// Takes the table type from the radios, sets which controls apply to it, and rebuilds the table
// and the geometry box. OnInitDialog uses it for the first fill, so there is one path for every
// change of type.
void CDlgQV7AnalysisResults::OnTableTypeChanged() {
  int type = -1;
  ExchangeRadio(*this, kCrossingSummaryId, type, true);
  // If no radio is checked, the type stays as it was.
  if (type >= 0) m_tableType = type;
  const bool culvert = HasCulvert();
  EnableItem(kOptionsId, m_tableType == kTableCustom);
  EnableItem(kCulvertSelectorId, culvert && m_tableType != kTableCrossingSummary);
  EnableItem(kSectionSelectorId, m_tableType == kTableTaperedInlet);
  // The crossing summary is not about a single culvert, so the culvert list and the geometry box
  // are disabled along with it.
  for (int id : kGeometryControls) EnableItem(id, m_tableType != kTableCrossingSummary);
  EnableItem(kPerformanceCurveId, m_tableType == kTableCulvertSummary ||
                                      m_tableType == kTableTaperedInlet ||
                                      m_tableType == kTableCustom);
  // Both commands work on the profile picked in the grid, so they are offered only while the
  // profiles table is shown.
  EnableItem(kWaterProfileId, m_tableType == kTableWaterSurfaceProfiles);
  EnableItem(kProfileDataId, m_tableType == kTableWaterSurfaceProfiles);
  EnableItem(kRatingCurveId, m_tableType == kTableCrossingSummary);

  const ECrossing* crossing = Crossing();
  // When the output holds a throat or crest elevation, the span and rise boxes show those
  // elevations instead. UpdateGeometryBox chooses the values by the same two flags, so the labels
  // and the values must change together.
  const bool throat = crossing && crossing->m_output.m_throatElevSet;
  const bool crest = crossing && crossing->m_output.m_crestElevSet;
  SetItemText(kSpanLabelId, throat ? "Inlet Throat:" : "Culvert Span:");
  SetItemText(kRiseLabelId, crest ? "Inlet Crest:" : "Culvert Rise:");

  CSpreadSheetZOLT& grid = *Grid(kGridId);
  grid.SetListMode(m_tableType == kTableWaterSurfaceProfiles);
  grid.SetSingleRowSelection(true);
  RefreshTable();
  if (m_tableType == kTableWaterSurfaceProfiles) {
    // Row 0 is the header, so profile 2 sits in grid row 3. The row is restored after RefreshTable
    // because that empties the grid. A profile of -1, or one beyond the new table, leaves the grid
    // without a restored selection.
    const int row = m_selectedProfile + 1;
    if (row >= 1 && row < grid.GetRowCount()) {
      grid.SetFocusCell(row, 0);
      grid.SetSelectedRange(row, 0, row, grid.GetColumnCount() - 1);
    }
  }
  UpdateGeometryBox();
}

void CDlgQV7AnalysisResults::OnCulvertChanged() {
  m_culvertIndex = std::max(List(kCulvertSelectorId)->GetCurSel(), 0);
  const int shownTable = m_tableType;
  UpdateBrokenBackSelector();
  // The new culvert has no section table, so the type was switched to the culvert summary. The
  // full update then sets the buttons as well, and it already refreshes the table and the geometry
  // box, hence the return.
  if (m_tableType != shownTable) {
    OnTableTypeChanged();
    return;
  }
  RefreshTable();
  UpdateGeometryBox();
}

void CDlgQV7AnalysisResults::OnSectionChanged() {
  m_brokenBackSection = std::max(List(kSectionSelectorId)->GetCurSel(), 0);
  RefreshTable();
  UpdateGeometryBox();
}

void CDlgQV7AnalysisResults::OnGridSelChanged(int row, int col) {
  // Turns the grid row into a zero-based profile index. A header click (row 0) gives -1, which
  // CheckSelectedProfile later rejects; an invalid cell keeps the previous choice. The row is
  // recorded whichever table is shown.
  if (Grid(kGridId)->IsValid(row, col)) m_selectedProfile = row - 1;
}

// Run after RefreshTable, which settles the culvert index, the section index and the caption used
// here, and may recompute the output these values come from.
void CDlgQV7AnalysisResults::UpdateGeometryBox() {
  SetTitle(m_caption);
  SetItemText(kOutletControlId, GetOutletControlOptionValue() == 2 ? "Profiles" : "Full Flow");
  if (!HasCulvert()) {
    for (int id : kGeometryEdits) SetItemText(id, "");
    return;
  }
  const ECrossing& crossing = *Crossing();
  const EQV7Output& out = crossing.m_output;
  const EQV7CulvertCalcs& culvert = crossing.m_culverts[static_cast<size_t>(m_culvertIndex)];
  const int c = m_culvertIndex;
  // The run stands an embedded barrel on its bed, above the invert the engineer typed.
  const bool embedded = culvert.IsEmbedded();
  SetItemText(kInletElevationLabelId, embedded ? "Bed at Inlet:" : "Inlet Elevation:");
  SetItemText(kOutletElevationLabelId, embedded ? "Bed at Outlet:" : "Outlet Elevation:");
  // The elevations come from the computed output, not from the culvert's input, so for an embedded
  // barrel they match the bed labels set above.
  SetItemText(kInletElevationId, LengthText(At(out.m_inletInvertElev, c)));
  SetItemText(kOutletElevationId, LengthText(At(out.m_outletInvertElev, c)));
  // A broken-back barrel is as long as its sections, and no one slope describes it: the box
  // shows the slope of the section the section choice names.
  SetItemText(kLengthId, LengthText(brokenBack::BarrelLengthAlongSections(culvert, out, c)));
  const std::vector<double> sections = brokenBack::SectionSlopes(culvert);
  double shown = At(out.m_barrelSlope, c);
  const char* label = kCulvertSlopeLabel;
  if (!sections.empty()) {
    const size_t last = sections.size() - 1;
    // Maps the section choice to a slope. With three sections, choices 0, 1 and 2 give upper,
    // steep and runout. With two, choice 1 goes to the last entry, which is the runout. A choice
    // beyond the sections also ends at the last one, so the index stays in range.
    const size_t k = m_brokenBackSection <= 0                           ? 0
                     : sections.size() == 3 && m_brokenBackSection == 1 ? 1
                                                                        : last;
    shown = sections[k];
    label = k == 0 ? kUpperSlopeLabel : k == last ? kRunoutSlopeLabel : kSteepSlopeLabel;
  }
  char slope[64];
  std::snprintf(slope, sizeof slope, "%.4lf", shown);
  SetItemText(kSlopeLabelId, label);
  SetItemText(kSlopeId, slope);
  SetItemText(kRiseId, LengthText(out.m_crestElevSet ? out.m_crestElev : culvert.m_rise));
  SetItemText(kSpanId, LengthText(out.m_throatElevSet ? out.m_throatElev : culvert.m_span));
}

// Rebuilds the shown table: reads the choices from the controls, runs the builder, keeps its
// results in the members and fills the grid. Without a crossing it leaves everything as it was.
void CDlgQV7AnalysisResults::RefreshTable() {
  ECrossing* crossing = Crossing();
  if (!crossing) return;
  if (HasCulvert()) {
    const auto& data = crossing->m_culverts[static_cast<size_t>(m_culvertIndex)].m_brokenBackData;
    const size_t results = data.m_upperBarrel.m_normalDepthVec.size();
    const int flows = crossing->m_output.m_crossingFlow.GetNumFlows();
    // A broken-back table needs one stored result per flow: with 11 flows and 6 stored depths the
    // crossing is analysed again. The test for zero results is separate because with zero flows
    // the comparison alone would be false.
    if ((data.m_brokenBackType == 1 || data.m_brokenBackType == 2) &&
        (results == 0 || static_cast<int>(results) < flows)) {
      // The guard lives to the end of this block, so it covers both the cleared flag and the
      // analysis.
      const ComputationKeepsProjectUnchanged computing;
      crossing->m_computed = false;
      AnalyzeCrossing(*crossing, false);
    }
  }
  // The position of the checked radio in kTableRadios is the table type itself, so reordering that
  // array changes which table each radio shows.
  for (size_t t = 0; t < std::size(kTableRadios); ++t)
    if (IsButtonChecked(kTableRadios[t])) {
      m_tableType = static_cast<int>(t);
      break;
    }
  m_culvertIndex = std::max(List(kCulvertSelectorId)->GetCurSel(), 0);
  m_brokenBackSection = std::max(List(kSectionSelectorId)->GetCurSel(), 0);

  m_builder.m_crossing = crossing;
  m_builder.m_tableType = m_tableType;
  m_builder.m_culvertIndex = m_culvertIndex;
  m_builder.m_sectionIndex = m_brokenBackSection;
  int flags[kTableColumnFlags] = {};
  std::copy(std::begin(g_tableColumnOptions.m_columns), std::end(g_tableColumnOptions.m_columns),
            flags);
  // The carried flags go in behind the 23 option columns. They hold what the previous build left,
  // which lets one build influence the next.
  std::copy(std::begin(m_carriedFlags), std::end(m_carriedFlags), flags + kCarriedFirstFlag);
  // The customised table never takes the crossing-summary layout of a summary built before it.
  if (m_tableType == kTableCustom) flags[kCarriedFirstFlag] = 0;
  // The order matters: the flags and the choices above must be set before the columns are laid
  // out, the table is built from those columns, and formatting works on the built cells. The flags
  // are read back last, to catch what the build changed.
  m_builder.SetCustomColumns(flags);
  m_builder.SetColumnsForTableType();
  m_builder.BuildTable();
  m_builder.FormatCells();
  m_builder.GetCustomColumns(flags);
  std::copy(flags, flags + kCarriedFirstFlag, g_tableColumnOptions.m_columns);
  std::copy(flags + kCarriedFirstFlag, flags + kTableColumnFlags, m_carriedFlags);

  // FillResultsGrid takes its sizes, titles and flow-type codes from these members, so they are
  // copied before it runs.
  m_columnTitles = m_builder.m_headers;
  m_flowTypeCodes = m_builder.m_flowTypeNotes;
  m_caption = m_builder.m_title;
  m_rowCount = m_builder.m_gridRowCount;
  m_columnCount = m_builder.m_columnCount;
  m_columnWidth = m_builder.m_columnWidth;
  FillResultsGrid();
  SetTitle(m_caption);
}

// Loads the builder's cells into the grid and shows the notes for the marks found in the table. It
// reads both the members copied by RefreshTable and the builder itself, so it must follow a build.
void CDlgQV7AnalysisResults::FillResultsGrid() {
  CSpreadSheetZOLT& grid = *Grid(kGridId);
  // At least one row and one column are kept, so an empty table still shows a header. If there are
  // more titles than counted columns, the titles decide: 9 titles with a count of 8 give 9
  // columns.
  const int columns = std::max({m_columnCount, static_cast<int>(m_columnTitles.size()), 1});
  const int rows = std::max(m_rowCount, 1);
  grid.DeleteAllItems();
  grid.SetRowCount(rows);
  grid.SetColumnCount(columns);
  grid.SetColumnResize(true);
  grid.SetFixedRowCount(1);
  grid.SetTitleTips(false);
  grid.SetTrackFocusCell(false);
  grid.SetHandleTabKey(false);  // Tab goes on to the dialog's next control
  // Editing is on for the grid as a whole; the read-only flags set cell by cell below are what
  // keep the results from being typed over.
  grid.SetEditable(true);
  g_sheetColumnCount = columns;
  AddParameterHeaderRow(grid);
  for (size_t i = 0; i < m_columnTitles.size(); ++i) {
    const int col = static_cast<int>(i);
    grid.SetText(0, col, m_columnTitles[i]);
    grid.SetFormat(0, col, kTextCenter | kTextVCenter | kTextWordBreak | kTextNoPrefix);
    grid.SetReadOnly(0, col, true);
  }
  grid.SetRowHeight(0, kHeaderHeight);
  const int* builderFlags = m_builder.m_columnFlags;
  for (int col = 0; col < columns; ++col) {
    int width = m_columnWidth;
    // The column number is considered only when its flag is on. A builder width of 64 px becomes
    // 70 px for these two columns.
    if ((builderFlags[kDownstreamDepthFlag] && col == m_builder.m_downstreamDepthColumn) ||
        (builderFlags[kDownstreamVelocityFlag] && col == m_builder.m_downstreamVelocityColumn))
      width += kWideColumnExtra;
    grid.SetColumnWidth(col, width);
  }

  m_belowInvertNote = m_jumpNote = m_fullFlowNote = false;
  if (rows > 1) StripeRows(grid, 1, rows - 1);
  for (int r = 1; r < rows; ++r)
    for (int col = 0; col < columns; ++col) grid.SetReadOnly(r, col, true);
  const bool codes = !m_flowTypeCodes.empty();
  // Tables without flow-type codes get their last row in the heading colour. This follows the
  // striping, which covers the same row.
  if (!codes && rows > 1) SetRowBackColor(grid, rows - 1, g_colorHeading);
  for (int r = 1; r < rows; ++r) {
    const size_t dataRow = static_cast<size_t>(r - 1);
    // The grid can have more rows than the builder has cells; the remaining rows stay without
    // text. The column loop below allows for short rows in the same way.
    if (dataRow >= m_builder.m_cells.size()) break;
    const std::vector<std::string>& cells = m_builder.m_cells[dataRow];
    for (int col = 0; col < columns && static_cast<size_t>(col) < cells.size(); ++col) {
      grid.SetText(r, col, cells[static_cast<size_t>(col)]);
      // The builder counts data rows from 0, while the grid has its header in row 0, hence r - 1.
      const bool bold = codes && m_builder.IsControllingDepth(r - 1, col);
      grid.SetFontWeight(r, col, bold ? 700 : 400);
    }
  }
  m_belowInvertNote = m_builder.m_zeroOutletDepthMarked;
  m_jumpNote = m_builder.m_jumpMarked;
  m_fullFlowNote = m_builder.m_fullFlowMarked;
  for (int r = 1; r < rows; ++r) {
    for (int col = 0; col < columns; ++col)
      grid.SetFormat(r, col, kTextCenter | kTextVCenter | kTextNoPrefix);
    // The row is sized after its text, font weight and word-wrap format are set, since its height
    // depends on them.
    grid.AutoSizeRow(r);
  }
  grid.SetFrameFocusCell(false);
  grid.Redraw();

  ShowItem(kBelowInvertNoteId, m_belowInvertNote);
  ShowItem(kJumpNoteId, m_jumpNote);
  // An earlier table may have left the "~" text in this control, so the "**" text is put back
  // whenever the jump note is needed.
  if (m_jumpNote) SetItemText(kJumpNoteId, kJumpNoteText);
  ShowItem(kFullFlowNoteId, false);
  // With both marks, each note has its own control. With only the full-flow mark, its text goes
  // into the jump note's control and the second control stays hidden.
  if (m_fullFlowNote) {
    if (m_jumpNote) {
      SetItemText(kFullFlowNoteId, kFullFlowNoteText);
      ShowItem(kFullFlowNoteId, true);
    } else {
      // The "~" note takes the "**" note's place, so that no gap opens.
      SetItemText(kJumpNoteId, kFullFlowNoteText);
      ShowItem(kJumpNoteId, true);
    }
  }
}

int CDlgQV7AnalysisResults::OnCommand(int id, int code) {
  // The radios and the three lists are handled before the check for clicks, because the lists
  // report changes under another code. Their other notifications are swallowed with a return of 1.
  for (int radio : kTableRadios)
    if (id == radio) {
      if (code == BN_CLICKED) OnTableTypeChanged();
      return 1;
    }
  switch (id) {
    case kCulvertSelectorId:
      if (code == CBN_SELCHANGE) OnCulvertChanged();
      return 1;
    case kSectionSelectorId:
      if (code == CBN_SELCHANGE) OnSectionChanged();
      return 1;
    case kReportTypeId:
      if (code == CBN_SELCHANGE) OnReportTypeChanged();
      return 1;
    default: break;
  }
  if (code != BN_CLICKED) return CDialogZOLT::OnCommand(id, code);
  switch (id) {
    case kRatingCurveId: OnCrossingRatingCurve(); return 1;
    case kPerformanceCurveId: OnPerformanceCurve(); return 1;
    case kWaterProfileId: OnSelectedWaterProfile(); return 1;
    case kProfileDataId: OnProfileData(); return 1;
    case kOptionsId: OnTableOptions(); return 1;
    case kFlowTypesId: OnFlowTypes(); return 1;
    case kExportId: OnExportReport(); return 1;
    case kEditInputId: OnEditInputDataCommand(*this); return 1;
    case kEnergyId: OnEnergyDissipationCommand(*this); return 1;
    case kAopId: OnAOPCommand(*this); return 1;
    case kLowFlowId: OnLowFlowCommand(*this); return 1;
    // Buttons without a case here, such as Close and Help, are left to the base class.
    default: return CDialogZOLT::OnCommand(id, code);
  }
}

int CDlgQV7AnalysisResults::OnGridNotify(int id, int code, int row, int col) {
  if (id != kGridId) return 0;
  if (code == GVN_SELCHANGED) OnGridSelChanged(row, col);
  // A header press moves no focus, so its selection change names the old cell: the click tells.
  if (code == NM_CLICK && row == 0) OnGridSelChanged(row, col);
  return 0;
}

// The grid takes up the whole change in size, Close and the size grip follow the bottom right
// corner, and the rest only move down. For dx 100 and dy 50, Close moves 100 right and 50 down
// while a radio moves 50 down. The arguments are changes since the last call, as they are added to
// the current positions.
void CDlgQV7AnalysisResults::ResizeControls(int dx, int dy) {
  for (const auto& control : Controls()) {
    ControlRect r = control->Rect();
    if (control->Id() == kGridId) {
      r.width += dx;
      r.height += dy;
    } else if (control->Id() == kCloseId || control->Id() == kSizeGripId) {
      r.left += dx;
      r.top += dy;
    } else {
      r.top += dy;
    }
    control->SetRect(r);
  }
  Grid(kGridId)->Redraw();
  NotifyChanged();
}

// ---- commands ----

void CDlgQV7AnalysisResults::NewPlot(const std::string& title, int kind) {
  // The kind is the ID of the plot button. A rating or performance curve needs no selected
  // profile; the default branch draws the water profile of the flow given by m_selectedProfile.
  ECrossing* crossing = Crossing();
  if (!crossing) return;
  auto plot = std::make_unique<EPlot>(PlotProp::kChartKind, title, nullptr, true, false);
  EPlotData data;
  {
    // The builder holds plain pointers to the plot and the data, so its block ends before the plot
    // is moved into the list.
    ECrossingPlots builder(crossing, m_culvertIndex, &data, plot.get());
    switch (kind) {
      case kRatingCurveId: builder.PlotTotalRatingCurve(); break;
      case kPerformanceCurveId: builder.PlotPerformanceCurve(); break;
      default:
        builder.m_flowIndex = m_selectedProfile;
        builder.m_useFlowIndex = true;
        builder.PlotProfile();
        break;
    }
  }
  Plots().push_back(std::move(plot));
}

bool CDlgQV7AnalysisResults::CheckSelectedProfile() {
  // The selection starts at 0, so the first profile counts as chosen before any click. Clicking
  // the header is what makes it negative.
  if (m_selectedProfile >= 0) return true;
  ShowMessage(0, kSelectProfileText);
  return false;
}

void CDlgQV7AnalysisResults::OnCrossingRatingCurve() {
  NewPlot("Total Rating Curve (Performance)", kRatingCurveId);
}

void CDlgQV7AnalysisResults::OnPerformanceCurve() {
  NewPlot("Performance Curve", kPerformanceCurveId);
}

void CDlgQV7AnalysisResults::OnSelectedWaterProfile() {
  if (CheckSelectedProfile()) NewPlot("Water Surface Profile", kWaterProfileId);
}

void CDlgQV7AnalysisResults::OnProfileData() {
  if (!CheckSelectedProfile()) return;
  profileData::CDlgQV7ProfileData dialog;
  // The dialog gets a borrowed pointer, which is used only for the modal run below.
  dialog.m_crossing = Crossing();
  dialog.m_culvertIndex = m_culvertIndex;
  dialog.m_flowIndex = m_selectedProfile;
  RunModal(dialog);
}

void CDlgQV7AnalysisResults::OnTableOptions() {
  CDlgTableOptions dialog;
  RunModal(dialog);
  RefreshTable();  // after Cancel too: the flags are as they were, so is the table
}

void CDlgQV7AnalysisResults::OnFlowTypes() { ShowFlowTypesDialog(); }

void CDlgQV7AnalysisResults::OnReportTypeChanged() {
  const int selection = List(kReportTypeId)->GetCurSel();
  // An empty selection (-1) is ignored, so the last valid report type remains in force.
  if (selection == kReportWord || selection == kReportExcel) m_reportType = selection;
}

std::string CDlgQV7AnalysisResults::ReportTableName() {
  switch (m_tableType) {
    case kTableCrossingSummary: return "Crossing Summary Table";
    case kTableCulvertSummary: {
      const CListControl& culverts = *List(kCulvertSelectorId);
      return "Culvert Summary Table - " + culverts.GetItemText(culverts.GetCurSel());
    }
    case kTableWaterSurfaceProfiles: return "Water Surface Profiles";
    case kTableTaperedInlet: return "Tapered Inlet Table";
    default: return "Customized Table";
  }
}

void CDlgQV7AnalysisResults::OnExportReport() {
  ECrossing* crossing = Crossing();
  if (!crossing) return;
  // The writer lives as long as the dialog, so the type is set again for each export, before the
  // file is chosen.
  m_reportWriter->m_reportType = m_reportType;
  // A false result here or from BeginReport ends the export before the grid is written.
  if (!m_reportWriter->ChooseOutputFile("QV-7 Report Filename and Directory")) return;
  const std::string table = ReportTableName();
  const std::string heading = "Culvert Crossing: " + crossing->m_name;
  if (!m_reportWriter->BeginReport(ScriptPlace::TempFolder)) return;
  // The grid is written as it stands, so the report holds the one table now shown, under the name
  // from ReportTableName.
  m_reportWriter->WriteGrid(*Grid(kGridId), heading, table);
  m_reportWriter->EndReport();
}

// ---- launchers ----

int ShowAnalysisResults(ECrossing* crossing) {
  if (!crossing) return 0;
  {
    // The block ends the guard before the dialog opens, so it covers this analysis and not what
    // the user does from the dialog.
    const ComputationKeepsProjectUnchanged computing;
    AnalyzeCrossing(*crossing, false);
  }
  int index = -1;
  // The crossing is matched by address, not by name or content. A working copy of a stored
  // crossing therefore counts as outside the store and is shown through its pointer.
  for (size_t i = 0; i < g_crossings.size(); ++i)
    if (&g_crossings[i] == crossing) index = static_cast<int>(i);
  if (index >= 0) {
    CDlgQV7AnalysisResults dialog(index);
    return RunModal(dialog);
  }
  CDlgQV7AnalysisResults dialog(crossing);
  return RunModal(dialog);
}

void ShowCrossingOutput(int options) {
  const int index = GetCurrentCrossingIndex();
  if (index < 0 || index >= static_cast<int>(g_crossings.size())) return;
  // The test is on the bit with value 2: options 2 and 3 open the dialog, 1 and 4 do nothing.
  if (options & 2) ShowAnalysisResults(&GetCrossing(index));
}

void RegisterResultsDialogEntries() {
  // Callers reach the results through this table entry, so it must be registered before they use
  // it. It returns 0 in every case; the modal result is not passed on.
  GetDialogEntries().crossingOutput = [](int options) {
    ShowCrossingOutput(options);
    return 0;
  };
}
