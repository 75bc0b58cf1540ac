/*
 * Lets a user enter a tailwater rating curve or look at a computed one, each in a grid with a
 * plot. The define dialog edits its own copy and writes it, with the elevations read from it, into
 * the crossing once OK passes. The display dialog lists an output block held by reference, which
 * ShowTailwaterRatingCurve fills first and ShowTailwaterRatingTable takes as it is. Values stay in
 * cfs, feet and psf and are converted where they enter or leave a grid or plot. Both dialogs put
 * their plots in one static list that owns them until CloseRatingCurvePlots.
 */
#include "dialogs/points/rating_curve_dialogs.h"

#include <algorithm>
#include <memory>
#include <string>

#include "channel/channel_section.h"
#include "engine/crossing/crossing.h"
#include "dialogs/points/point_list_dialog.h"
#include "engine/tailwater/tailwater.h"
#include "foundation/settings/analysis_options.h"
#include "foundation/numbers/units.h"
#include "platform/desktop/message_service.h"
#include "reports/crossing_plots.h"
#include "ui/grid/column_types.h"
#include "ui/dialog/control_codes.h"
#include "ui/dialog/edit_controls.h"
#include "ui/dialog/modal.h"
#include "ui/plot/plot.h"
#include "ui/plot/plot_data.h"
#include "ui/plot/plot_properties.h"
#include "ui/grid/sheet_rows.h"
#include "ui/grid/spreadsheet.h"

namespace {

using InputDlgs::CDlgDefineRatingCurve;
using InputDlgs::CDlgDisplayRatingCurve;

constexpr int kDecimals = 3;
constexpr int kBlue = 0xFF0000;  // the chart's 0x00BBGGRR
constexpr int kRed = 0x0000FF;
constexpr int kPlotSize = 500;  // px
const char* const kPlotTitle = "Downstream Channel Rating Curve";

const DialogTemplate kDefineTemplate{
    CDlgDefineRatingCurve::kTemplateId,
    "Rating Curve",
    200,
    205,
    false,
    {
        {ControlKind::kStatic, -1, "Number of rating points:", 7, 10, 90, 8},
        {ControlKind::kEdit, CDlgDefineRatingCurve::kCountId, "", 100, 7, 40, 13, kStyleDigitsOnly},
        {ControlKind::kGrid, CDlgDefineRatingCurve::kGridId, "", 7, 26, 186, 152},
        {ControlKind::kButton, CDlgDefineRatingCurve::kPlotId, "Plot", 7, 185, 50, 14},
        {ControlKind::kButton, IDOK, "OK", 89, 185, 50, 14, kStyleDefault},
        {ControlKind::kButton, IDCANCEL, "Cancel", 143, 185, 50, 14},
    }};

const DialogTemplate kDisplayTemplate{
    CDlgDisplayRatingCurve::kTemplateId,
    "Rating Curve",
    276,
    185,
    false,
    {
        {ControlKind::kGrid, CDlgDisplayRatingCurve::kGridId, "", 7, 7, 262, 152},
        {ControlKind::kButton, CDlgDisplayRatingCurve::kPlotId, "Plot", 7, 165, 50, 14},
        {ControlKind::kButton, IDOK, "OK", 165, 165, 50, 14, kStyleDefault},
        {ControlKind::kButton, IDCANCEL, "Cancel", 219, 165, 50, 14},
    }};

bool SI() { return IsSIUnits() != 0; }
// Stored flows are in cfs whatever the display shows: 100 cfs appears as about 2.83 cms under SI,
// and StoredFlow turns a typed value back before it is kept.
double ShownFlow(double cfs) { return SI() ? ConvertUnitsCString("cfs", "cms", cfs) : cfs; }
double StoredFlow(double shown) { return SI() ? ConvertUnitsCString("cms", "cfs", shown) : shown; }
double ShownShear(double psf) { return SI() ? ConvertUnitsCString("psf", "Pa", psf) : psf; }

std::string FlowTitle(const char* name) { return std::string(name) + (SI() ? " (cms)" : " (cfs)"); }
std::string VelocityTitle() { return SI() ? "Velocity (m/s)" : "Velocity (ft/s)"; }

std::vector<std::unique_ptr<EPlot>>& Plots() {
  // Never destroyed: the plots' windows go before the process's statics do.
  static auto* plots = new std::vector<std::unique_ptr<EPlot>>();
  return *plots;
}

// The vector holds pointers, so when a later plot makes it grow the EPlot itself does not move.
// The reference stays valid until CloseRatingCurvePlots.
EPlot& NewPlot(int x, int y) {
  const ChartRect rect{x, y, x + kPlotSize, y + kPlotSize};
  Plots().push_back(std::make_unique<EPlot>(PlotProp::kChartKind, kPlotTitle, &rect, true, false));
  EPlot& plot = *Plots().back();
  plot.ApplyDefaults();
  return plot;
}

// The grid emptied for rows data rows under a title row, in the header colours.
void StartGrid(CSpreadSheetZOLT& grid, int rows, const std::vector<std::string>& titles) {
  const int columns = static_cast<int>(titles.size());
  grid.DeleteAllItems();
  grid.SetRowCount(rows + 1);
  grid.SetColumnCount(columns);
  grid.SetFixedRowCount(1);
  grid.SetFixedColumnCount(0);
  // This is a global, not a property of the grid, so each rebuild sets it again for the grid at
  // hand.
  g_sheetColumnCount = columns;
  AddParameterHeaderRow(grid);
  for (int c = 0; c < columns; ++c) grid.SetText(0, c, titles[static_cast<size_t>(c)]);
  for (int c = 0; c < columns; ++c) {
    // One type object serves all data rows of its column. Row 0 is left out because it holds the
    // title text.
    const ColTypePtr type = std::make_shared<ColTypeFLT>(c, kCellKindFloat, kDecimals, -1, false);
    for (int r = 1; r <= rows; ++r) grid.ApplyColumnType(r, type);
  }
}

// Columns as wide as their titles and values, then widened to fill the grid.
void FitColumns(CSpreadSheetZOLT& grid) {
  grid.AutoSizeColumns();
  grid.ExpandColumnsToFit();
}

// An entry of a per-flow vector, or nothing where the vector is short.
std::optional<double> Entry(const std::vector<double>& v, size_t i, double (*shown)(double)) {
  if (i >= v.size()) return std::nullopt;
  return shown(v[i]);
}

// Lengthens only: entries already there keep their values and just the new ones get fill. A vector
// of 4 grown to 6 gains two, and one of 8 stays as it is.
void Grow(std::vector<double>& v, size_t n, double fill) {
  if (v.size() < n) v.resize(n, fill);
}

}  // namespace

namespace InputDlgs {

// The crossing is held by reference and must outlive the dialog. Edits go to m_curve, so Cancel
// has nothing to undo.
CDlgDefineRatingCurve::CDlgDefineRatingCurve(ECrossing& crossing, CDialogZOLT* parent)
    : CDialogZOLT(kDefineTemplate, parent),
      m_crossing(crossing),
      m_curve(crossing.m_output.m_tailwaterRatingCurve) {
  m_count = SubclassDlgItem<CEditZOLTInt>(*this, kCountId);
}

bool CDlgDefineRatingCurve::OnInitDialog() {
  CDialogZOLT::OnInitDialog();
  // The flows and invert are the given crossing's: a crossing being edited may differ from
  // the store's current one, and its own unsaved discharges are the ones meant.
  m_curve.InitFromFlows(m_crossing.m_output);
  // This invert is also the floor that OnGridNotify puts under typed elevations, so it has to be
  // in place before the grid can be edited.
  m_curve.SetInvertElevation(m_crossing.m_tailwaterChannel.m_invertElevation);
  m_count->SetIntRange(kMinRows, kMaxRows);
  Grid(kGridId)->SetHandleTabKey(true);
  BuildGrid();
  return true;
}

// Rebuilds the whole grid and the count field from m_curve; row r shows entry r - 1 because row 0
// holds the titles. Anything not yet stored in m_curve is lost here.
void CDlgDefineRatingCurve::BuildGrid() {
  m_count->SetIntValue(m_curve.m_numRows);
  CSpreadSheetZOLT& grid = *Grid(kGridId);
  const int n = m_curve.m_numRows;
  StartGrid(grid, n, {FlowTitle("Flow"), LengthTitle("Elevation"), VelocityTitle()});
  for (int r = 1; r <= n; ++r) {
    const size_t i = static_cast<size_t>(r - 1);
    grid.SetData(r, 0, Entry(m_curve.m_flows, i, ShownFlow));
    grid.SetData(r, 1, Entry(m_curve.m_elevations, i, ShownLength));
    // Velocity goes through the length conversion because the seconds are the same in both
    // systems: ft/s to m/s has the same factor as ft to m.
    grid.SetData(r, 2, Entry(m_curve.m_velocities, i, ShownLength));
  }
  if (n > 0) StripeRows(grid, 1, n);
  FitColumns(grid);
  grid.Redraw();
}

void CDlgDefineRatingCurve::ApplyRowCount() {
  const int n = std::clamp(m_count->GetIntValue(), kMinRows, kMaxRows);
  if (n == m_curve.m_numRows) {
    // Puts the clamped number back in the field even though the grid needs no change: with 100
    // rows in use, a typed 150 clamps to 100, matches, and must not stay on screen as 150.
    m_count->SetIntValue(n);
    return;
  }
  m_curve.SetNumRows(n);
  // Rows taken from the vectors' spare length start at the invert too, not below it.
  m_curve.SetInvertElevation(m_curve.m_invertElevation);
  BuildGrid();
}

int CDlgDefineRatingCurve::OnCommand(int id, int code) {
  // The count is applied on leaving the field, not at each keystroke. Otherwise the "1" of "12"
  // would be clamped to 2 and the grid rebuilt in the middle of typing.
  if (id == kCountId && code == EN_KILLFOCUS) {
    ApplyRowCount();
    return 1;
  }
  if (id == kPlotId && code == BN_CLICKED) {
    Plot();
    return 1;
  }
  return CDialogZOLT::OnCommand(id, code);
}

int CDlgDefineRatingCurve::OnGridNotify(int id, int code, int row, int col) {
  // The title row and rows past the count are turned away here, so i stays within the curve's
  // rows.
  if (id != kGridId || code != GVN_ENDLABELEDIT || row < 1 || row > m_curve.m_numRows) return 0;
  CSpreadSheetZOLT& grid = *Grid(kGridId);
  const size_t i = static_cast<size_t>(row - 1);
  // An empty cell stores nothing, and the rewrite below brings the old value back. For an
  // elevation the larger of value and invert is kept: with the invert at 100 ft, a typed 98 is
  // stored and shown as 100.
  if (const auto value = grid.GetData(row, col)) {
    if (col == 0)
      m_curve.m_flows[i] = StoredFlow(*value);
    else if (col == 1)
      m_curve.m_elevations[i] = std::max(StoredLength(*value), m_curve.m_invertElevation);
    else if (col == 2)
      m_curve.m_velocities[i] = StoredLength(*value);
  }
  // The cell shows what was stored (an elevation below the invert shows the invert).
  grid.SetData(row, 0, Entry(m_curve.m_flows, i, ShownFlow));
  grid.SetData(row, 1, Entry(m_curve.m_elevations, i, ShownLength));
  grid.SetData(row, 2, Entry(m_curve.m_velocities, i, ShownLength));
  grid.Redraw();
  return 0;
}

void CDlgDefineRatingCurve::OnOK() {
  // A count typed just before Enter has not lost the focus yet.
  ApplyRowCount();
  // Compares neighbours and stops at the first drop: 0, 60, 50 is refused at i = 2, while equal
  // flows pass. The return comes before any write, so the dialog stays open and the crossing keeps
  // its old curve.
  for (int i = 1; i < m_curve.m_numRows; ++i) {
    if (m_curve.m_flows[static_cast<size_t>(i - 1)] > m_curve.m_flows[static_cast<size_t>(i)]) {
      ShowMessage(0, "Flow must increase in value");
      return;
    }
  }
  EQV7Output& output = m_crossing.m_output;
  output.m_tailwaterRatingCurve = m_curve;
  const crossingFlow::ECrossingFlow& flows = output.m_crossingFlow;
  // A negative count would turn into a huge size_t in the next line, so it is held at 0.
  const int n = std::max(flows.GetNumFlows(), 0);
  const size_t count = static_cast<size_t>(n);
  // Every per-flow tailwater vector holds an entry for each flow written; none is shortened.
  Grow(output.m_TWELEV, count, 0.0);
  Grow(output.m_TWCRITELEV, count, -9999.99);
  Grow(output.m_TWDEPTH, count, 0.0);
  Grow(output.m_VEL, count, 0.0);
  Grow(output.m_TWSHEAR, count, 0.0);
  Grow(output.m_TWFROUDE, count, 0.0);
  // The elevations are looked up at the crossing's own discharges, not at the curve's rows, so the
  // two counts may differ. Entries of the other vectors that already existed keep their values.
  for (int i = 0; i < n; ++i)
    output.m_TWELEV[static_cast<size_t>(i)] = m_curve.GetElevation(flows.GetFlowFromIndex(i));
  EndDialog(IDOK);
}

// Draws the working curve as it stands, including edits not yet confirmed with OK. Elevation and
// velocity are two subsets over the same flows, and velocity has its title on the second y axis.
// The static list owns the plot, so a caller must not delete the returned pointer.
EPlot* CDlgDefineRatingCurve::Plot() {
  using namespace PlotProp;
  EPlot& plot = NewPlot(WindowLeft(), WindowTop());
  plot.SetIntProperty(kBorderStyle, 0);
  plot.SetIntProperty(kShading, 0);
  const std::string yTitle = LengthTitle("Water Surface Elevation");
  plot.SetXAxisLabel(FlowTitle("Discharge"));
  plot.SetYAxisLabel(yTitle);
  plot.SetStringProperty(kY2AxisTitle, VelocityTitle());
  plot.m_menuId = kMenuPlotResults;
  plot.m_menuEnabled = true;
  const int n = m_curve.m_numRows;
  EPlotData data;
  data.Init(2, n, 0);
  data.SetSubsetColor(0, kBlue);
  data.SetSubsetColor(1, kRed);
  plot.SetSubsetCode3271(0, kStyleLineMarkers);
  plot.SetSubsetCode3271(1, kStyleLineMarkers);
  data.SetSubsetLabel(0, yTitle);
  data.SetSubsetLabel(1, VelocityTitle());
  plot.SetSubsetLabel(0, yTitle);
  plot.SetSubsetLabel(1, VelocityTitle());
  plot.SetIntProperty(kY2AxisOn, 1);
  for (int p = 0; p < n; ++p) {
    const size_t i = static_cast<size_t>(p);
    const double q = ShownFlow(m_curve.m_flows[i]);
    data.SetPoint(0, p, q, ShownLength(m_curve.m_elevations[i]));
    data.SetPoint(1, p, q, ShownLength(m_curve.m_velocities[i]));
  }
  // Colours, labels and points set on data are gathered there first and handed over in one go, so
  // this has to follow the loop and come before the redraw.
  data.SendToChart(plot.GetChart());
  plot.SetLegendBottom();
  plot.Redraw();
  return &plot;
}

// Keeps a reference, not a copy: the output block must outlive the dialog, and the grid and plot
// read it directly.
CDlgDisplayRatingCurve::CDlgDisplayRatingCurve(EQV7Output& output, CDialogZOLT* parent)
    : CDialogZOLT(kDisplayTemplate, parent), m_output(output) {}

bool CDlgDisplayRatingCurve::OnInitDialog() {
  CDialogZOLT::OnInitDialog();
  Grid(kGridId)->SetHandleTabKey(true);
  BuildGrid();
  return true;
}

void CDlgDisplayRatingCurve::BuildGrid() {
  CSpreadSheetZOLT& grid = *Grid(kGridId);
  const crossingFlow::ECrossingFlow& flows = m_output.m_crossingFlow;
  // With 11 flows the grid lists 10. With none, the -1 is raised to 0 and just the title row is
  // left.
  const int rows = std::max(flows.GetNumFlows() - 1, 0);  // the overtopping row is not listed
  StartGrid(grid, rows,
            {FlowTitle("Flow"), LengthTitle("Elevation"), LengthTitle("Depth"), VelocityTitle(),
             SI() ? "Shear (Pa)" : "Shear (psf)"});
  for (int r = 1; r <= rows; ++r) {
    // Flows come from the flow list and the other columns from the per-flow vectors. Where a
    // vector is shorter than the list, Entry leaves the cell blank instead of reading past the
    // end.
    const size_t i = static_cast<size_t>(r - 1);
    grid.SetData(r, 0, ShownFlow(flows.GetFlowFromIndex(r - 1)));
    grid.SetData(r, 1, Entry(m_output.m_TWELEV, i, ShownLength));
    grid.SetData(r, 2, Entry(m_output.m_TWDEPTH, i, ShownLength));
    grid.SetData(r, 3, Entry(m_output.m_VEL, i, ShownLength));
    grid.SetData(r, 4, Entry(m_output.m_TWSHEAR, i, ShownShear));
  }
  grid.SetScrollBarsShown(false);
  // Every cell, titles included, is disabled because this table is for reading; the dialog has no
  // handler that would store an edit.
  for (int r = 0; r <= rows; ++r)
    for (int c = 0; c < grid.GetColumnCount(); ++c) grid.EnableCell(r, c, false);
  if (rows > 0) StripeRows(grid, 1, rows);
  FitColumns(grid);
  grid.Redraw();
}

int CDlgDisplayRatingCurve::OnCommand(int id, int code) {
  if (id == kPlotId && code == BN_CLICKED) {
    Plot();
    return 1;
  }
  return CDialogZOLT::OnCommand(id, code);
}

EPlot* CDlgDisplayRatingCurve::Plot() {
  EPlot& plot = NewPlot(WindowLeft(), WindowTop());
  EPlotData data;
  ECrossingPlots builder(&data, &plot);
  // Has to be set before the builder draws, so that the plot is made from the same block as the
  // table. The builder and data are locals and end with this call, while the plot stays in the
  // list.
  builder.m_outputOverride = &m_output;
  builder.PlotTailwaterRatingCurve();
  return &plot;
}

}  // namespace InputDlgs

// True means that OnOK ran to its end and the crossing has been written. After Cancel the crossing
// is as it was.
bool DefineTailwaterRatingCurve(ECrossing& crossing) {
  InputDlgs::CDlgDefineRatingCurve dialog(crossing);
  return RunModal(dialog) == IDOK;
}

void ShowTailwaterRatingCurve(ECrossing& crossing) {
  if (crossing.m_culverts.empty()) return;
  EQV7Output& output = crossing.m_output;
  // The flow lists are brought up to date before the count is read, since the loop, the table and
  // its rows all go by them.
  output.m_crossingFlow.UpdateFlowLists();
  const int n = output.m_crossingFlow.GetNumFlows();
  const TailwaterChannelData& channel = crossing.m_tailwaterChannel;
  const double limit = GetIrregularChannelMaxFlow(channel);
  // Stops one short of the end to leave out the overtopping row: n = 11 computes indexes 0 to 9,
  // and n = 0 computes none.
  for (int i = 0; i + 1 < n; ++i) {
    const double q = output.m_crossingFlow.GetFlowFromIndex(i);
    // The limit is tested first, so a flow above it never reaches ComputeTailwater. On failure the
    // table is not opened, but the results of earlier flows stay in the output block.
    if (q > limit || !ComputeTailwater(i, channel, output, 0.0, nullptr, nullptr)) {
      ShowMessage(0, std::string("The channel is not capable of carrying the specified flow...\n") +
                         "  Decrease the flow range or increase the channel size.");
      return;
    }
  }
  ShowTailwaterRatingTable(output);
}

// Computes nothing: it shows whatever the output block holds, so the tailwater must have been
// worked out beforehand.
void ShowTailwaterRatingTable(EQV7Output& output) {
  InputDlgs::CDlgDisplayRatingCurve dialog(output);
  RunModal(dialog);
}

// The pointer is borrowed and dangles once CloseRatingCurvePlots has emptied the list.
EPlot* LastRatingCurvePlot() { return Plots().empty() ? nullptr : Plots().back().get(); }

void CloseRatingCurvePlots() { Plots().clear(); }
