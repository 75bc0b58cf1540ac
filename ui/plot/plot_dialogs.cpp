/*
 * Edits a plot's axis titles and shows its points as a read-only table. Each Show function copies
 * what it needs from the plot into a dialog object, runs it modally and ends with no plot current.
 * The table is built once, when the dialog initialises, so headings, decimals and the second-axis
 * flag have to be set before RunModal. The window is then grown to fit the finished table.
 */
#include "ui/plot/plot_dialogs.h"

#include <algorithm>
#include <cstdio>

#include "ui/dialog/modal.h"
#include "ui/number_text.h"
#include "ui/plot/plot.h"
#include "ui/plot/plot_properties.h"

namespace {

const DialogTemplate kAxisTitlesTemplate{
    CDlgAxisTitles::kTemplateId,
    "Axis Titles",
    192,
    101,
    false,
    {
        {ControlKind::kGroupBox, IDC_STATIC, "Axis Titles", 5, 5, 180, 70},
        {ControlKind::kStatic, IDC_STATIC, "X Axis:", 10, 25, 30, 8},
        {ControlKind::kEdit, CDlgAxisTitles::kXTitleId, "", 45, 22, 105, 14},
        {ControlKind::kStatic, IDC_STATIC, "Y Axis:", 10, 45, 32, 8},
        {ControlKind::kEdit, CDlgAxisTitles::kYTitleId, "", 45, 42, 105, 14},
        {ControlKind::kButton, IDOK, "OK", 75, 80, 50, 14, kStyleDefault},
        {ControlKind::kButton, IDCANCEL, "Cancel", 135, 80, 50, 14},
    }};

const DialogTemplate kViewValuesTemplate{
    CDlgPlotViewValues::kTemplateId,
    "View Values",
    254,
    171,
    true,
    {
        {ControlKind::kGrid, CDlgPlotViewValues::kGridId, "", 7, 7, 240, 136},
        {ControlKind::kButton, IDOK, "OK", 197, 150, 50, 14, kStyleDefault},
        {ControlKind::kSizeGrip, CDlgPlotViewValues::kSizeGripId, "", 241, 158, 12, 12},
    }};

}  // namespace

CDlgAxisTitles::CDlgAxisTitles(CDialogZOLT* parent) : CDialogZOLT(kAxisTitlesTemplate, parent) {}

void CDlgAxisTitles::DoDataExchange(DataExchange& dx) {
  CDialogZOLT::DoDataExchange(dx);
  DDX_Text(dx, kXTitleId, m_xTitle);
  DDX_Text(dx, kYTitleId, m_yTitle);
}

// The point count comes from the first subset alone, so points beyond its length in a longer
// subset are not listed. Labels are taken only when there is one for each subset; 2 labels for 3
// subsets give "Plot 1" to "Plot 3".
CDlgPlotViewValues::CDlgPlotViewValues(const std::vector<std::vector<double>>& xs,
                                       const std::vector<std::vector<double>>& ys,
                                       const std::vector<std::string>& labels, bool reverseY,
                                       CDialogZOLT* parent)
    : CDialogZOLT(kViewValuesTemplate, parent),
      m_subsetCount(static_cast<int>(xs.size())),
      m_pointCount(xs.empty() ? 0 : static_cast<int>(xs.front().size())),
      m_xs(xs),
      m_ys(ys) {
  if (static_cast<int>(labels.size()) == m_subsetCount) {
    m_labels = labels;
  } else {
    for (int s = 0; s < m_subsetCount; ++s) m_labels.push_back("Plot " + std::to_string(s + 1));
  }
  // Only the dialog's own copy changes sign; the caller's values stay as they are.
  if (reverseY)
    for (auto& list : m_ys)
      for (double& y : list) y = -y;
}

// Row 0 holds the axis headings, row 1 the subset labels and the points follow from row 2. Column
// 0 numbers the points, and subset s takes columns 2s + 1 and 2s + 2.
bool CDlgPlotViewValues::OnInitDialog() {
  CDialogZOLT::OnInitDialog();
  auto* control = Control<CGridControl>(kGridId);
  CSpreadSheetZOLT& grid = control->Grid();
  grid.SetFixedRowCount(1);
  grid.SetFixedColumnCount(0);
  // A subset shorter than the first reads as kNoData past its end instead of being indexed out of
  // range.
  auto xAt = [&](int s, int p) {
    const auto& xs = m_xs[static_cast<size_t>(s)];
    return p < static_cast<int>(xs.size()) ? xs[static_cast<size_t>(p)] : PlotProp::kNoData;
  };
  // A point no subset has (the break after each step of a step line) is no row of the table.
  std::vector<int> points;
  for (int p = 0; p < m_pointCount; ++p) {
    bool any = false;
    for (int s = 0; s < m_subsetCount && !any; ++s) any = xAt(s, p) != PlotProp::kNoData;
    if (any) points.push_back(p);
  }
  // Two heading rows and one number column are added: 3 listed points and 2 subsets give 5 rows
  // and 5 columns.
  grid.SetRowCount(static_cast<int>(points.size()) + 2);
  grid.SetColumnCount(2 * m_subsetCount + 1);
  // A single subset stays on the first y axis even when m_lastOnY2 is set.
  auto onY2 = [&](int s) { return m_lastOnY2 && m_subsetCount > 1 && s == m_subsetCount - 1; };
  for (int s = 0; s < m_subsetCount; ++s) {
    grid.SetText(0, 2 * s + 1, m_xHeading);
    grid.SetText(0, 2 * s + 2, onY2(s) ? m_y2Heading : m_yHeading);
    grid.SetText(1, 2 * s + 1, m_labels[static_cast<size_t>(s)]);
  }
  for (size_t k = 0; k < points.size(); ++k) {
    const int p = points[k];
    const int row = static_cast<int>(k) + 2;
    // Numbers count the listed rows, not the stored points: if point 1 was left out, point 2 is
    // shown as number 2.
    grid.SetText(row, 0, std::to_string(k + 1));
    for (int s = 0; s < m_subsetCount; ++s) {
      const auto& ys =
          s < static_cast<int>(m_ys.size()) ? m_ys[static_cast<size_t>(s)] : std::vector<double>();
      const double x = xAt(s, p);
      if (x == PlotProp::kNoData) continue;  // a point without data: a blank pair
      // An x without a matching y is shown with y as 0.
      const double y = p < static_cast<int>(ys.size()) ? ys[static_cast<size_t>(p)] : 0.0;
      grid.SetText(row, 2 * s + 1, NumberToText(x, m_decimals[0], kNumberWidthDouble, 0));
      grid.SetText(row, 2 * s + 2,
                   NumberToText(y, m_decimals[onY2(s) ? 2 : 1], kNumberWidthDouble, 0));
    }
  }
  for (int r = 0; r < grid.GetRowCount(); ++r)
    for (int c = 0; c < grid.GetColumnCount(); ++c) {
      grid.SetReadOnly(r, c, true);
      grid.SetBackColor(r, c, kCellColor);
    }
  // The order matters: the window is fitted to the column widths set here, and only then are the
  // columns stretched over the grid's new size.
  grid.AutoSizeColumns();
  SetMinWindowSize(kMinTrackWidth, kMinTrackHeight);
  FitWindowToTable();
  control->UpdateGridClientSize();
  grid.ExpandColumnsToFit();
  return true;
}

// Only grows the window; a table smaller than the grid leaves the size alone. Room for a
// horizontal scroll bar is always added to the wanted height, within the limit.
void CDlgPlotViewValues::FitWindowToTable() {
  auto* control = Control<CGridControl>(kGridId);
  const CSpreadSheetZOLT& grid = control->Grid();
  const ControlRect rect = control->Rect();
  const int frame = 2 * CGridControl::kBorder;
  // The whole table where it fits on a screen, a vertical scroll bar's width kept for long lists.
  const int wantHeight =
      std::min(grid.GetTotalHeight() + frame + kGridScrollBarHeight, kMaxTableHeight);
  // True only when the height limit cut the table: 700 with its frame is held to 640, so the width
  // must also make room for the vertical scroll bar. At 300 nothing is cut and no width is added.
  const bool scrolls = grid.GetTotalHeight() + frame > wantHeight;
  const int wantWidth =
      std::min(grid.GetTotalWidth() + frame + (scrolls ? kGridScrollBarWidth : 0), kMaxTableWidth);
  const int dw = std::max(0, wantWidth - rect.width);
  const int dh = std::max(0, wantHeight - rect.height);
  // The client area grows by just what the grid lacks, because ResizeControls passes the full
  // change on to the grid.
  if (dw > 0 || dh > 0) OnSize(SIZE_RESTORED, ClientWidth() + dw, ClientHeight() + dh);
}

void CDlgPlotViewValues::ResizeControls(int dx, int dy) {
  MoveControl(kGridId, 0, 0, dx, dy);
  MoveControl(IDOK, dx, dy, 0, 0);
  MoveControl(kSizeGripId, dx, dy, 0, 0);
}

void ShowPlotViewValues(EPlot& plot) {
  std::vector<std::vector<double>> xs, ys;
  std::vector<std::string> labels;
  bool reverseY = false;
  plot.GetPlotValues(xs, ys);
  plot.GetSubsetLabels(labels);
  plot.GetBoolProperty(PlotProp::kReverseY, reverseY);
  CDlgPlotViewValues dialog(xs, ys, labels, reverseY);
  dialog.m_xHeading = plot.GetXAxisLabel();
  dialog.m_yHeading = plot.GetYAxisLabel();
  int y2 = 0;
  // The second axis counts only if the property can be read and equals 1; a failed read leaves the
  // flag false.
  dialog.m_lastOnY2 = plot.GetIntProperty(PlotProp::kY2AxisOn, y2) && y2 == 1;
  plot.GetStringProperty(PlotProp::kY2AxisTitle, dialog.m_y2Heading);
  dialog.m_decimals = plot.m_valueDecimals;
  RunModal(dialog);
  SelectCurrentPlot(nullptr);
}

void ShowPlotAxisTitles(EPlot& plot) {
  CDlgAxisTitles dialog;
  plot.GetStringProperty(PlotProp::kXAxisTitle, dialog.m_xTitle);
  plot.GetStringProperty(PlotProp::kYAxisTitle, dialog.m_yTitle);
  if (RunModal(dialog) == IDOK) {
    plot.SetXAxisLabel(dialog.m_xTitle);
    plot.SetYAxisLabel(dialog.m_yTitle);
  }
  plot.CommitChanges();
}

// Unlike ShowPlotAxisTitles, this does not call CommitChanges, and Cancel returns with nothing
// changed. Without a chart both fields start as "None", and the setters then do nothing.
void EPlot::EditAxisTitles() {
  CDlgAxisTitles dialog;
  dialog.m_xTitle = GetXAxisLabel();
  dialog.m_yTitle = GetYAxisLabel();
  if (RunModal(dialog) != IDOK) return;
  SetXAxisLabel(dialog.m_xTitle);
  SetYAxisLabel(dialog.m_yTitle);
}
