/*
 * Edits a channel cross-section in a grid, on working vectors kept apart from the bound section.
 * SetChannel fills them before the dialog runs; finished cell edits, a new count and an import
 * alter them, and SetUpGrid rebuilds the grid from them. OnOK puts the slope into the section, has
 * the points checked and then copies the first m_pointCount entries over. The three vectors must
 * hold at least m_pointCount entries, which is why GrowVectors follows a change of the count. The
 * entry functions at the end bind the dialog to a local copy of the channel and assign it back
 * after OK.
 */
#include "dialogs/points/irregular_channel_dialog.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "dialogs/data_validation.h"
#include "dialogs/points/number_lists.h"
#include "dialogs/points/xy_series_editor.h"
#include "engine/crossing/crossing.h"
#include "foundation/settings/analysis_options.h"
#include "foundation/text/text_helpers.h"
#include "foundation/numbers/xy_series.h"
#include "platform/desktop/file_dialogs.h"
#include "platform/desktop/message_service.h"
#include "project/tailwater_file.h"
#include "ui/grid/column_types.h"
#include "ui/dialog/modal.h"
#include "ui/grid/sheet_rows.h"
#include "ui/grid/spreadsheet.h"
#include "ui/plot/plot.h"

namespace {

using Tailwater::CDlgIrregTWChannel;

constexpr double kMaxManningsN = 2.0;  // above this a segment's n is taken as a typing error

// The "ft/ft" text is only a starting value; OnInitDialog sets it again for the unit system in
// force.
const DialogTemplate kTemplate{
    CDlgIrregTWChannel::kTemplateId,
    "User-Defined Cross Section",
    209,
    326,
    true,
    {
        {ControlKind::kSizeGrip, CDlgIrregTWChannel::kSizeGripId, "", 197, 314, 12, 12},
        {ControlKind::kGroupBox, CDlgIrregTWChannel::kFileGroupId, "Channel File", 5, 4, 199, 30},
        {ControlKind::kStatic, -1, "Browse for Existing .TW File", 12, 18, 110, 8},
        {ControlKind::kButton, CDlgIrregTWChannel::kImportId, "Import...", 140, 15, 56, 14},
        {ControlKind::kGroupBox, CDlgIrregTWChannel::kChannelGroupId, "Channel", 5, 38, 199, 48},
        {ControlKind::kStatic, -1, "Slope of Channel:", 12, 53, 92, 8},
        {ControlKind::kEdit, CDlgIrregTWChannel::kSlopeId, "", 108, 50, 56, 13},
        {ControlKind::kStatic, CDlgIrregTWChannel::kSlopeUnitId, "ft/ft", 168, 53, 30, 8},
        {ControlKind::kStatic, -1, "Number of Cross-sec Points:", 12, 69, 94, 8},
        {ControlKind::kEdit, CDlgIrregTWChannel::kCountId, "", 108, 66, 56, 13, kStyleDigitsOnly},
        {ControlKind::kGroupBox, CDlgIrregTWChannel::kSectionGroupId,
         "Irregular Channel Cross-Section", 5, 90, 199, 208},
        {ControlKind::kGrid, CDlgIrregTWChannel::kGridId, "", 11, 102, 187, 190},
        {ControlKind::kButton, CDlgIrregTWChannel::kPlotId, "Plot", 5, 304, 36, 14},
        {ControlKind::kCheckBox, CDlgIrregTWChannel::kPlotNId, "Plot Manning's n values", 45, 306,
         96, 10},
        {ControlKind::kButton, IDOK, "OK", 143, 304, 30, 14, kStyleDefault},
        {ControlKind::kButton, IDCANCEL, "Cancel", 176, 304, 30, 14},
    }};

// The number a text starts with; 0 when it starts with none.
double LeadingNumber(const std::string& text) { return std::strtod(text.c_str(), nullptr); }

}  // namespace

namespace Tailwater {

CDlgIrregTWChannel::CDlgIrregTWChannel(CDialogZOLT* parent)
    : CPointListDialog(kTemplate, kCountId, kPlotId, parent) {}

// The stored points are appended to the working vectors, so call this once, on a fresh dialog,
// before it runs. The channel must outlive the dialog, which keeps pointers to it and to its
// section. A vector shorter than the stored count is filled up with zeros.
void CDlgIrregTWChannel::SetChannel(TailwaterChannelData& channel) {
  m_channel = &channel;
  m_section = &channel.m_crossSection;
  m_section->m_channelSlope = channel.m_channelSlope;
  m_stations.insert(m_stations.end(), m_section->m_stations.begin(), m_section->m_stations.end());
  m_elevations.insert(m_elevations.end(), m_section->m_elevations.begin(),
                      m_section->m_elevations.end());
  m_manningsN.insert(m_manningsN.end(), m_section->m_manningsN.begin(),
                     m_section->m_manningsN.end());
  m_pointCount = m_section->m_numPoints;
  GrowVectors(m_pointCount);
}

void CDlgIrregTWChannel::GrowVectors(int count) {
  GrowPointVectors(count, {&m_stations, &m_elevations, &m_manningsN});
}

bool CDlgIrregTWChannel::OnInitDialog() {
  CDialogZOLT::OnInitDialog();
  StartValidation();
  const double slope = m_section ? m_section->m_channelSlope : 0.0;
  SetItemText(kSlopeId, DoubleToStringFixed(slope, 4));
  SetItemText(kCountId, IntToString(m_pointCount));
  SetItemText(kSlopeUnitId, IsSIUnits() ? "m/m" : "ft/ft");
  CSpreadSheetZOLT& grid = *Grid(kGridId);
  grid.SetHandleTabKey(true);
  SetUpGrid();
  FocusGridCell(*this, kGridId, 1, 1);
  grid.SetFrameFocusCell(false);
  if (m_section && m_section->m_readOnly) {
    EnableItem(kImportId, false);
    grid.SetEditable(false);
    Edit(kSlopeId)->SetReadOnly(true);
    Edit(kCountId)->SetReadOnly(true);
  }
  EnableItem(kSlopeId, m_slopeEntry);
  CheckButton(kPlotNId, m_channel && m_channel->m_flag);
  // False, as in the Win32 convention, leaves the focus on the grid cell chosen above.
  return false;
}

void CDlgIrregTWChannel::SetUpGrid() {
  if (m_stations.size() < static_cast<size_t>(kMinPoints))
    m_pointCount = static_cast<int>(m_stations.size());
  CSpreadSheetZOLT& grid = *Grid(kGridId);
  const int n = m_pointCount;
  StartPointGrid(kGridId, n,
                 {"No.", LengthTitle("Station"), LengthTitle("Elevation"), "Manning n"});
  FillGrid();
  // Without n entry the column is hidden, not removed, so the column numbers stay the same. The
  // zero width must be set before FitGridColumns, which keeps hidden only what is already hidden.
  if (!m_manningsNEntry) {
    SetTitle("User-Defined Cross Section");
    grid.SetColumnWidth(3, 0);
  }
  if (n > 0) StripeRows(grid, 1, n);
  FitGridColumns(kGridId);
  grid.Redraw();
}

void CDlgIrregTWChannel::FillGrid() {
  CSpreadSheetZOLT& grid = *Grid(kGridId);
  const ColTypePtr length = std::make_shared<ColTypeFLT>(1, kCellKindFloat, 3, -1, false);
  const ColTypePtr elevation = std::make_shared<ColTypeFLT>(2, kCellKindFloat, 3, -1, false);
  const ColTypePtr roughness = std::make_shared<ColTypeFLT>(3, kCellKindFloat, 4, -1, false);
  for (int r = 1; r <= m_pointCount; ++r) {
    const size_t i = static_cast<size_t>(r - 1);
    grid.ApplyColumnType(r, length);
    grid.SetData(r, 1, ShownLength(m_stations[i]));
    grid.ApplyColumnType(r, elevation);
    grid.SetData(r, 2, ShownLength(m_elevations[i]));
    // A segment's n stands in the row of its left point. With 5 points there are 4 segments, so
    // row 5 gets an empty, disabled cell.
    if (r < m_pointCount) {
      grid.ApplyColumnType(r, roughness);
      grid.SetData(r, 3, m_manningsN[i]);
    } else {
      grid.SetText(r, 3, "");
      grid.EnableCell(r, 3, false);
    }
  }
}

// Row r belongs to entry r - 1, and the title row and numbering column are refused. A cell without
// a number counts as handled but leaves the stored value as it was. Lengths go back to feet: in
// SI, 3.048 typed as a station is stored as 10. Manning's n is not converted.
bool CDlgIrregTWChannel::ReadGridCell(int row, int col) {
  CSpreadSheetZOLT& grid = *Grid(kGridId);
  if (!grid.IsValid(row, col) || row < 1 || row > m_pointCount || col < 1) return false;
  const std::optional<double> value = grid.GetData(row, col);
  if (!value) return true;
  const size_t i = static_cast<size_t>(row - 1);
  if (col == 1)
    m_stations[i] = StoredLength(*value);
  else if (col == 2)
    m_elevations[i] = StoredLength(*value);
  else
    m_manningsN[i] = *value;
  return true;
}

// Each finished edit goes straight into the working vectors, so OnPlot and OnOK read those and not
// the grid.
int CDlgIrregTWChannel::OnGridNotify(int id, int code, int row, int col) {
  if (id != kGridId || code != GVN_ENDLABELEDIT) return 0;
  return ReadGridCell(row, col) ? 0 : -1;
}

void CDlgIrregTWChannel::OnChangePointCount() {
  const std::string text = GetItemText(kCountId);
  if (text.empty()) return;
  errno = 0;
  const long long value = std::strtoll(text.c_str(), nullptr, 10);
  // Small numbers pass without a message because they occur while typing: on the way to 12 the
  // text is first 1, which is ignored, and the grid keeps its rows until 12 arrives.
  if (value < kMinPoints) return;
  // A number too large for strtoll comes back as its largest value with ERANGE, and is refused
  // just like 10000.
  if (value > kMaxPoints || errno == ERANGE) {
    ShowMessage(kSeverityNone, "Maximum allowable number of points exceeded");
    if (auto* edit = Edit(kCountId)) edit->SetText(IntToString(m_pointCount));
    return;
  }
  if (value == m_pointCount) return;
  m_pointCount = static_cast<int>(value);
  // FillGrid indexes the vectors up to m_pointCount, so they must be long enough before the grid
  // is rebuilt.
  GrowVectors(m_pointCount);
  SetUpGrid();
}

void CDlgIrregTWChannel::OnImport() {
  FileDialogRequest request;
  request.filter = "QV7 Tailwater File (*.TW)|*.TW||";
  request.mustExist = true;
  request.anyLetterCase = true;  // ".TW" files come from Windows, named in any case
  std::vector<std::string> paths;
  if (!ShowOpenFileDialog(request, paths) || paths.empty()) return;
  // Read into a separate record, so a file that fails to read leaves the working points as they
  // were.
  TailwaterChannelData read;
  if (!ReadTailwaterFile(paths.front(), read)) {
    ShowMessage(2, "The tailwater file could not be read.");
    return;
  }
  const ChannelCrossSection& s = read.m_crossSection;
  m_stations = s.m_stations;
  m_elevations = s.m_elevations;
  m_manningsN = s.m_manningsN;
  // The station list sets the count; shorter elevation or n lists are filled up with zeros. The
  // count is set before its edit text, so that a change notification from that text finds an equal
  // count and does nothing.
  m_pointCount = static_cast<int>(m_stations.size());
  GrowVectors(m_pointCount);
  SetItemText(kSlopeId, DoubleToStringFixed(s.m_channelSlope, 4));
  SetItemText(kCountId, IntToString(m_pointCount));
  SetUpGrid();
}

void CDlgIrregTWChannel::OnPlot() {
  // The check box is recorded when Plot is clicked, not on OK; the caller's channel gets it only
  // if OK follows.
  if (m_channel) m_channel->m_flag = IsButtonChecked(kPlotNId);
  const size_t n = static_cast<size_t>(m_pointCount);
  XYSeries::EXYSeries series;
  series.m_seriesName = "Tailwater/Channel Cross Section";
  series.m_xName = "Station";
  series.m_xUnits = "ft";
  series.m_xConvert = "m";
  series.m_yName = "Elevation";
  series.m_yUnits = "ft";
  series.m_yConvert = "m";
  series.m_yyName = "Manning's n";
  // Stored in feet, drawn in the project's units.
  series.m_convertUnits = IsSIUnits();
  // n holds over a whole segment, from its left point to the next.
  series.m_steppedYY = true;
  series.m_enableYY = IsButtonChecked(kPlotNId);
  series.m_displayYY2ndAxis = series.m_enableYY;
  series.m_readOnlyX = series.m_readOnlyY = series.m_readOnlyYY = true;
  series.m_xyRed = series.m_xyGreen = series.m_xyBlue = 0;
  series.m_xyyRed = 255;
  series.m_xyyGreen = series.m_xyyBlue = 0;
  series.SetSize(m_pointCount);
  // The vectors may be longer than the shown count, so only the first n points are drawn.
  series.SetXValues(
      std::vector<double>(m_stations.begin(), m_stations.begin() + static_cast<long>(n)));
  series.SetYValues(
      std::vector<double>(m_elevations.begin(), m_elevations.begin() + static_cast<long>(n)));
  series.SetYYValues(
      std::vector<double>(m_manningsN.begin(), m_manningsN.begin() + static_cast<long>(n)));
  // One n per segment: the last point starts none.
  if (n > 0) series.m_yyValues.resize(n - 1);
  PlotXYSeries(series, WindowLeft(), WindowTop());
  if (EPlot* plot = LastSeriesPlot()) plot->m_valueDecimals = {3, 3, 4};
}

bool CDlgIrregTWChannel::ValidateCrossSection(std::vector<std::string>& categories,
                                              std::vector<std::string>& messages) const {
  categories.clear();
  messages.clear();
  const int n = m_pointCount;
  AddStationProblems(m_stations, n, kMinPoints, categories, messages);
  // The slope comes from the section, not from the edit, so OnOK must store it before the check. A
  // missing section counts as no slope.
  if (m_slopeEntry && (!m_section || m_section->m_channelSlope <= 0)) {
    categories.push_back("Slope Data");
    messages.push_back("There must be a slope entered");
  }
  if (m_manningsNEntry) {
    std::vector<int> small, large;
    // k is the segment number, equal to the number of its left point. With 4 points, segments 1 to
    // 3 are checked and the fourth n is passed over. Zero is too small, and exactly kMaxManningsN
    // is still accepted.
    for (int k = 1; k < n; ++k) {
      const double value = m_manningsN[static_cast<size_t>(k - 1)];
      if (value <= 0) small.push_back(k);
      if (value > kMaxManningsN) large.push_back(k);
    }
    if (!small.empty()) {
      categories.push_back("Manning's n Data");
      messages.push_back("The Manning's n value is too small " + SeeNumbersText(small));
    }
    if (!large.empty()) {
      categories.push_back("Manning's n Data");
      messages.push_back("The Manning's n value is too large " + SeeNumbersText(large));
    }
  }
  return !messages.empty();
}

void CDlgIrregTWChannel::OnOK() {
  if (!m_section) return;
  // Stored ahead of CheckPoints because ValidateCrossSection reads it from the section. A text
  // that starts with no number gives 0, which is then reported as a missing slope.
  m_section->m_channelSlope = LeadingNumber(GetItemText(kSlopeId));
  // m_hasProblems is set by the check itself. When the user ignores the problems, the second pass
  // skips the check and the flag stays true, so the section keeps a record of it.
  if (!CheckPoints(m_section->m_hasProblems)) return;
  const size_t n = static_cast<size_t>(m_pointCount);
  m_section->m_numPoints = m_pointCount;
  m_section->m_stations.assign(m_stations.begin(), m_stations.begin() + static_cast<long>(n));
  m_section->m_elevations.assign(m_elevations.begin(), m_elevations.begin() + static_cast<long>(n));
  m_section->m_manningsN.assign(m_manningsN.begin(), m_manningsN.begin() + static_cast<long>(n));
  // This test also runs after the problems were ignored. If it fails, the section already holds
  // the new points, but the dialog stays open and the entry functions have not yet copied anything
  // back.
  if (!m_section->AllManningsNPositive(m_manningsNEntry)) {
    ShowMessage(kSeverityNone, "Please enter a manning's n value for every segment!");
    return;
  }
  EndDialog(IDOK);
}

// Nothing needs undoing here, since RunChannelDialog drops its copy on any answer but IDOK.
void CDlgIrregTWChannel::OnCancel() { EndDialog(IDCANCEL); }

int CDlgIrregTWChannel::OnCommand(int id, int code) {
  if (id == kImportId && code == BN_CLICKED) {
    OnImport();
    return 1;
  }
  return CPointListDialog::OnCommand(id, code);
}

// The grid and its group box grow both ways, and the upper groups only in width. The bottom row
// moves down, with OK, Cancel and the size grip also moving right. The columns are fitted last,
// once the grid has its new size.
void CDlgIrregTWChannel::ResizeControls(int dx, int dy) {
  MoveControl(kGridId, 0, 0, dx, dy);
  MoveControl(kSectionGroupId, 0, 0, dx, dy);
  MoveControl(kFileGroupId, 0, 0, dx, 0);
  MoveControl(kChannelGroupId, 0, 0, dx, 0);
  MoveControl(kPlotId, 0, dy, 0, 0);
  MoveControl(kPlotNId, 0, dy, 0, 0);
  MoveControl(IDOK, dx, dy, 0, 0);
  MoveControl(IDCANCEL, dx, dy, 0, 0);
  MoveControl(kSizeGripId, dx, dy, 0, 0);
  FitGridColumns(kGridId);
  Grid(kGridId)->Redraw();
}

}  // namespace Tailwater

namespace {

// The dialog keeps pointers into the copy, so the copy is declared first and destroyed last. The
// entry flags must be set before RunModal, because OnInitDialog and SetUpGrid read them.
bool RunChannelDialog(TailwaterChannelData& channel, bool slopeEntry, bool manningsNEntry,
                      const ECrossing* crossing) {
  TailwaterChannelData copy;
  copy = channel;
  Tailwater::CDlgIrregTWChannel dialog;
  dialog.SetChannel(copy);
  dialog.SetSlopeEntry(slopeEntry);
  dialog.SetManningsNEntry(manningsNEntry);
  dialog.SetValidationCrossing(crossing);
  if (RunModal(dialog) != IDOK) return false;
  channel = copy;
  return true;
}

}  // namespace

bool EditIrregularTailwaterChannel(TailwaterChannelData& channel, const bool& slopeEntry,
                                   const bool& manningsNEntry) {
  // The current crossing is fetched only when its index is not negative; otherwise the validation
  // window gets no crossing to name.
  const ECrossing* crossing = GetCurrentCrossingIndex() >= 0 ? &GetCurrentCrossing() : nullptr;
  return RunChannelDialog(channel, slopeEntry, manningsNEntry, crossing);
}

bool EditCrossingTailwaterChannel(ECrossing& crossing, const bool& slopeEntry) {
  // Manning's n entry is always on for a crossing's own channel.
  return RunChannelDialog(crossing.m_tailwaterChannel, slopeEntry, true, &crossing);
}
