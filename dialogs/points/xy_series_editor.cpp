/*
 * Edits a series of numbered points in a grid, with optional name, x and second y columns, and
 * draws such a series as a chart. The dialog works on its own copy: OnInitDialog settles the unit
 * conversion, FillGrid rebuilds the grid from the copy, and StoreCell puts an edited cell back in
 * the stored unit. A new count resizes the copy and fills the grid again. The caller's series
 * changes after OK, through the linked pointer or in EditXYSeries. PlotXYSeries also serves the
 * Plot button, which passes the copy with its unsaved edits, and the plots stay in one list until
 * CloseSeriesPlots empties it.
 */
#include "dialogs/points/xy_series_editor.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <vector>

#include "foundation/settings/analysis_options.h"
#include "foundation/numbers/units.h"
#include "platform/desktop/message_service.h"
#include "ui/dialog/edit_controls.h"
#include "ui/dialog/modal.h"
#include "ui/grid/column_types.h"
#include "ui/grid/sheet_rows.h"
#include "ui/plot/plot.h"
#include "ui/plot/plot_data.h"
#include "ui/plot/plot_properties.h"

namespace {

constexpr double kNoValue = -9999.0;                               // never converted
constexpr double kLowest = std::numeric_limits<double>::lowest();  // a value left empty
constexpr int kPlotSize = 500;                                     // px
// Without a maximum a count still cannot ask for more rows than any table has.
constexpr int kUnboundedPointCap = 100000;

const DialogTemplate kTemplate{
    XYSeries::CDlgXYSeries::kTemplateId,
    "XY Series Editor",
    305,
    330,
    true,
    {
        {ControlKind::kGrid, XYSeries::CDlgXYSeries::kGridId, "", 5, 5, 294, 258},
        {ControlKind::kStatic, XYSeries::CDlgXYSeries::kNoteId, "Static", 5, 270, 193, 8},
        {ControlKind::kCheckBox, XYSeries::CDlgXYSeries::kIncrementalId, "Incremental Data", 5, 271,
         103, 11},
        {ControlKind::kStatic, XYSeries::CDlgXYSeries::kCountLabelId, "Number of x, y points:", 6,
         288, 84, 8},
        {ControlKind::kEdit, XYSeries::CDlgXYSeries::kCountId, "", 91, 285, 55, 14,
         kStyleDigitsOnly},
        {ControlKind::kButton, XYSeries::CDlgXYSeries::kPlotId, "Plot", 5, 309, 50, 14},
        {ControlKind::kButton, IDOK, "OK", 195, 309, 50, 14, kStyleDefault},
        {ControlKind::kButton, IDCANCEL, "Cancel", 249, 309, 50, 14},
        {ControlKind::kSizeGrip, XYSeries::CDlgXYSeries::kSizeGripId, "", 293, 317, 12, 12},
    }};

// Returns the value unchanged when either unit name is empty, so callers can pass an empty name to
// mean no conversion. The no-value mark must stay exact, or later comparisons with it would fail.
double Convert(const std::string& from, const std::string& to, double value) {
  if (value == kNoValue || from.empty() || to.empty()) return value;
  return ConvertUnits(from, to, value);
}

std::string WithUnit(const std::string& name, const std::string& unit) {
  if (unit.empty()) return name;
  return name + " (" + unit + ")";
}

// Tells whether a value should be left blank because it would round to about zero: with a
// precision of 2 the limit is 0.01, so 0.004 and -0.004 are blank and 0.02 is shown. It applies to
// the value in its display unit.
bool ShownBlank(const XYSeries::EXYSeries& s, double value, int precision) {
  return s.m_showBlanksNotZeros && std::fabs(value) < std::pow(10.0, -precision);
}

std::vector<std::unique_ptr<EPlot>>& SeriesPlots() {
  // Never destroyed: the plots' charts and windows go before the process's statics do.
  static auto* plots = new std::vector<std::unique_ptr<EPlot>>();
  return *plots;
}

}  // namespace

namespace XYSeries {

// Copies the series, so Cancel simply drops the edits. The extra array size is set before SetSize
// so that it is already in place when the arrays are sized.
CDlgXYSeries::CDlgXYSeries(const EXYSeries& series, CDialogZOLT* parent)
    : CDialogZOLT(kTemplate, parent) {
  m_series.m_extraSizeInArrays = series.m_extraSizeInArrays;
  m_series.SetSize(series.GetNumPoints());
  m_series = series;
  m_count = SubclassDlgItem<CEditZOLTInt>(*this, kCountId);
}

// Keeps the caller's pointer as well as the copy. OnOK writes through it, so the series must
// outlive the dialog.
CDlgXYSeries::CDlgXYSeries(EXYSeries* linked, CDialogZOLT* parent) : CDlgXYSeries(*linked, parent) {
  m_linked = linked;
}

// Columns are keyed 'x' and 'y'; FillGrid and StoreCell use 'z' for the second y column, which
// falls to the default branch.
std::string CDlgXYSeries::StoredUnit(char column) const {
  switch (column) {
    case 'x': return m_series.m_xUnits;
    case 'y': return m_series.m_yUnits;
    default: return m_series.m_yyUnits;
  }
}

std::string CDlgXYSeries::ShownUnit(char column) const {
  const EXYSeries& s = m_series;
  if (!s.m_enableX) {
    if (column != 'y') return StoredUnit(column);
    if (s.m_convertUnits) return s.m_showYUnits.empty() ? s.m_yConvert : s.m_showYUnits;
    return s.m_showYUnits.empty() ? s.m_yUnits : s.m_showYUnits;
  }
  // With no conversion and no display unit for x, the values appear as stored.
  if (!s.m_convertUnits && s.m_showXUnits.empty()) return StoredUnit(column);
  switch (column) {
    case 'x': return s.m_showXUnits.empty() ? s.m_xConvert : s.m_showXUnits;
    case 'y': return s.m_showYUnits.empty() ? s.m_yConvert : s.m_showYUnits;
    default: return s.m_yyConvert;
  }
}

std::string CDlgXYSeries::Heading(char column) const {
  const EXYSeries& s = m_series;
  const bool si = IsSIUnits() != 0;
  // Headings follow the unit system, the values the conversion switch.
  auto unit = [&](const std::string& shown, const std::string& stored, const std::string& converted,
                  bool inTitle) {
    if (!shown.empty()) return shown;
    if (!stored.empty() && inTitle) return si ? converted : stored;
    return std::string();
  };
  switch (column) {
    case 'x':
      return WithUnit(s.m_xName, unit(s.m_showXUnits, s.m_xUnits, s.m_xConvert, s.m_xUnitsInTitle));
    case 'y':
      return WithUnit(s.m_yName, unit(s.m_enableX ? s.m_showYUnits : std::string(), s.m_yUnits,
                                      s.m_yConvert, s.m_yUnitsInTitle));
    default:
      return WithUnit(s.m_yyName,
                      unit(std::string(), s.m_yyUnits, s.m_yyConvert, s.m_yyUnitsInTitle));
  }
}

// Settles the units before FillGrid, which needs both the conversion switch and the counterpart
// names.
bool CDlgXYSeries::OnInitDialog() {
  CDialogZOLT::OnInitDialog();
  EXYSeries& s = m_series;
  SetTitle(!m_caption.empty() ? m_caption : !s.m_seriesName.empty() ? s.m_seriesName : GetTitle());
  // Under SI a forced conversion comes first, then a forced refusal, and otherwise values are
  // converted if x or y has a unit. Outside SI only the forced conversion counts. The result is
  // kept in the copy and reaches the caller's series with it on OK.
  if (IsSIUnits()) {
    s.m_convertUnits = s.m_forceConvertUnits     ? true
                       : s.m_forceNoConvertUnits ? false
                                                 : !s.m_xUnits.empty() || !s.m_yUnits.empty();
  } else {
    s.m_convertUnits = s.m_forceConvertUnits;
  }
  // Only a missing counterpart name is looked up; one supplied with the series is kept.
  if (!s.m_xUnits.empty() && s.m_xConvert.empty())
    s.m_xConvert = GetOtherSystemUnitName(s.m_xUnits);
  if (!s.m_yUnits.empty() && s.m_yConvert.empty())
    s.m_yConvert = GetOtherSystemUnitName(s.m_yUnits);

  m_count->SetIntValue(s.GetNumPoints());
  CheckButton(kIncrementalId, s.m_incremental);
  ShowItem(kIncrementalId, s.m_enableIncremental);
  SetMinWindowSize(kMinWidth, kMinHeight);
  ShowItem(kPlotId, s.m_showPlotButton);
  SetItemText(kNoteId, s.m_note);
  ShowItem(kNoteId, !s.m_note.empty());
  SetItemText(kCountLabelId,
              s.m_pointCountLabel.empty() ? "Number of x, y points:" : s.m_pointCountLabel);

  FillGrid();
  FocusGridCell(*this, kGridId, 2, 1);
  return false;
}

// Rebuilds the grid from the series; nothing is carried over from the old cells, so edits must
// already be in the series.
void CDlgXYSeries::FillGrid() {
  EXYSeries& s = m_series;
  CSpreadSheetZOLT& grid = *Grid(kGridId);
  const int n = s.GetNumPoints();
  const bool hasYY = s.m_enableX && s.m_enableYY;
  // Columns are numbered as they are found to be shown, after the number column 0. With names, x
  // and second y they are 1, 2, 3 and 4; with y alone it is column 1. A hidden column gets -1,
  // which the code below tests for, and StoreCell uses these numbers to identify an edited cell.
  int cols = 1;
  m_namesCol = s.m_showNames ? cols++ : -1;
  m_xCol = s.m_enableX ? cols++ : -1;
  m_yCol = cols++;
  m_yyCol = hasYY ? cols++ : -1;

  grid.DeleteAllItems();
  grid.SetRowCount(n + 1);
  grid.SetColumnCount(cols);
  grid.SetFixedRowCount(1);
  grid.SetFixedColumnCount(1);
  g_sheetColumnCount = cols;
  AddParameterHeaderRow(grid);
  grid.SetText(0, 0, "Number");
  if (m_namesCol >= 0) grid.SetText(0, m_namesCol, "Names");
  if (m_xCol >= 0) grid.SetText(0, m_xCol, Heading('x'));
  grid.SetText(0, m_yCol, Heading('y'));
  if (m_yyCol >= 0) grid.SetText(0, m_yyCol, Heading('z'));

  for (int i = 0; i < n; ++i) {
    grid.SetText(i + 1, 0, std::to_string(i + 1));
    // Without an x column the x values are overwritten with the row numbers 1 to n.
    if (!s.m_enableX) s.SetXValue(i, i + 1);
  }
  if (m_namesCol >= 0) {
    const auto names = std::make_shared<ColType>(m_namesCol, kCellKindRowName);
    for (int i = 0; i < n; ++i) {
      grid.ApplyColumnType(i + 1, names);
      grid.SetText(i + 1, m_namesCol, s.GetNameVecEntry(i));
      if (s.m_viewNameOnly) grid.SetReadOnly(i + 1, m_namesCol, true);
    }
  }
  // One entry for each numeric column shown, so that a single loop can apply type, read-only
  // state, unit and blank rules to them.
  struct Column {
    int col;
    char key;
    int precision;
    bool readOnly;
    const std::vector<double>* values;
  };
  std::vector<Column> columns;
  if (m_xCol >= 0) columns.push_back({m_xCol, 'x', s.m_xPrecision, s.m_readOnlyX, &s.m_xValues});
  columns.push_back({m_yCol, 'y', s.m_yPrecision, s.m_readOnlyY, &s.m_yValues});
  if (m_yyCol >= 0)
    columns.push_back({m_yyCol, 'z', s.m_yyPrecision, s.m_readOnlyYY, &s.m_yyValues});
  for (const Column& c : columns) {
    const ColTypePtr type =
        std::make_shared<ColTypeFLT>(c.col, kCellKindFloat, c.precision, c.precision + 2, false);
    const std::string from = StoredUnit(c.key);
    const std::string to = ShownUnit(c.key);
    for (int i = 0; i < n; ++i) {
      grid.ApplyColumnType(i + 1, type);
      if (c.readOnly) grid.SetReadOnly(i + 1, c.col, true);
      // The value list may be shorter than the point count; such a row still gets its cell type
      // and stays empty for typing.
      if (static_cast<size_t>(i) >= c.values->size()) continue;
      const double stored = (*c.values)[static_cast<size_t>(i)];
      // Tested on the stored value, because after a conversion the empty mark would no longer
      // compare equal.
      if (c.key != 'x' && stored == kLowest) continue;
      const double shown = Convert(from, to, stored);
      if (ShownBlank(s, shown, c.precision)) continue;
      grid.SetData(i + 1, c.col, shown);
    }
  }

  auto markColumn = [&](int col) {
    if (col < 0) return;
    for (int r = 1; r <= n; ++r) grid.SetReadOnly(r, col, true);
  };
  bool countEnabled = true;
  grid.SetEditable(!s.m_viewOnly);
  // The first flag that applies wins. A column flag locks just that column, but any of these flags
  // also locks the point count.
  if (s.m_viewOnly) {
    countEnabled = false;
  } else if (s.m_viewXOnly) {
    markColumn(m_xCol);
    countEnabled = false;
  } else if (s.m_viewYOnly) {
    markColumn(m_yCol);
    countEnabled = false;
  } else if (s.m_viewYYOnly && hasYY) {
    markColumn(m_yyCol);
    countEnabled = false;
  }
  if (!s.m_enableSizing) countEnabled = false;
  EnableItem(kCountId, countEnabled);

  grid.AutoSizeColumns();
  grid.ExpandColumnsToFit();
  // The widths given by the series belong to the number, names, x and y columns. They are applied
  // after the automatic fitting so that they override it; a width of 0 keeps the fitted one, and a
  // hidden column is skipped.
  const int widthColumns[] = {0, m_namesCol, m_xCol, m_yCol};
  for (int k = 0; k < 4; ++k)
    if (s.m_columnWidths[static_cast<size_t>(k)] > 0 && widthColumns[k] >= 0)
      grid.SetColumnWidth(widthColumns[k], s.m_columnWidths[static_cast<size_t>(k)]);
  if (n > 0) StripeRows(grid, 1, n);
  grid.Redraw();
}

// Reads the count field, and either refuses it with a message, leaving series and grid untouched,
// or resizes the series and refills the grid. It runs when the field loses focus and again from
// OnOK, since Enter can trigger OK with the field still focused.
bool CDlgXYSeries::ApplyPointCount() {
  EXYSeries& s = m_series;
  const int n = m_count->GetIntValue();
  char text[80];
  if (s.m_enableMax && n > s.m_max) {
    std::snprintf(text, sizeof text, "Please enter %d or less number of points", s.m_max);
    ShowMessage(2, text);
    return false;
  }
  if (!s.m_enableMax && s.m_enableMin && n < s.m_min) {
    std::snprintf(text, sizeof text, "Please enter %d or more number of points", s.m_min);
    ShowMessage(2, text);
    return false;
  }
  if (!s.m_enableMax && n > kUnboundedPointCap) {
    std::snprintf(text, sizeof text, "Please enter %d or less number of points",
                  kUnboundedPointCap);
    ShowMessage(2, text);
    return false;
  }
  // The size must change first, because FillGrid takes its row count from the series.
  s.SetSize(n);
  FillGrid();
  return true;
}

void CDlgXYSeries::OnOK() {
  // A refused count keeps the dialog open: nothing is written.
  if (!ApplyPointCount()) return;
  EXYSeries& s = m_series;
  const int n = s.GetNumPoints();
  if (s.m_yMustIncrease && n > 0) {
    // Compares neighbours and stops at the first fall: 3, 5, 4 is refused at the third value,
    // while 3, 3, 5 passes. This happens before the incremental conversions, so the values are
    // judged as entered.
    for (int i = 1; i < n && static_cast<size_t>(i) < s.m_yValues.size(); ++i) {
      if (s.m_yValues[static_cast<size_t>(i)] < s.m_yValues[static_cast<size_t>(i - 1)]) {
        ShowMessage(2, s.m_yName + " must increase in value");
        return;
      }
    }
  }
  if (s.m_autoFromIncremental) s.FromIncremental();
  if (s.m_autoToIncremental) s.ToIncremental();
  // Reached only after the checks have passed, so a refused OK leaves the linked series as it was.
  if (m_linked) *m_linked = s;
  EndDialog(IDOK);
}

// Returns 1 for the commands handled here and passes the rest to the base class. The incremental
// box changes only the flag in the copy; the stored numbers stay, and a plot opened afterwards
// uses the new setting.
int CDlgXYSeries::OnCommand(int id, int code) {
  if (id == kCountId && code == EN_KILLFOCUS) {
    ApplyPointCount();
    return 1;
  }
  if (id == kIncrementalId && code == BN_CLICKED) {
    m_series.m_incremental = IsButtonChecked(kIncrementalId);
    return 1;
  }
  if (id == kPlotId && code == BN_CLICKED) {
    PlotXYSeries(m_series, WindowLeft(), WindowTop());
    return 1;
  }
  return CDialogZOLT::OnCommand(id, code);
}

// Writes one edited cell to the copy. Untouched cells are not read back, so their values do not
// pick up the rounding of the display.
void CDlgXYSeries::StoreCell(int row, int col) {
  EXYSeries& s = m_series;
  CSpreadSheetZOLT& grid = *Grid(kGridId);
  const int i = row - 1;
  if (col == m_namesCol) {
    s.SetNameVecEntry(i, grid.GetText(row, col));
    return;
  }
  // The number column matches none of the keys, gives 0 and is ignored.
  const char key = col == m_xCol ? 'x' : col == m_yCol ? 'y' : col == m_yyCol ? 'z' : 0;
  if (!key) return;
  // An empty cell is stored as 0; a value goes back from the unit it was shown in.
  const double value =
      Convert(ShownUnit(key), StoredUnit(key), grid.GetData(row, col).value_or(0.0));
  if (key == 'x')
    s.SetXValue(i, value);
  else if (key == 'y')
    s.SetYValue(i, value);
  else
    s.SetYYValue(i, value);
}

int CDlgXYSeries::OnGridNotify(int id, int code, int row, int col) {
  // Row 0 is the heading and has no point behind it.
  if (id != kGridId || code != GVN_ENDLABELEDIT || row < 1) return 0;
  StoreCell(row, col);
  Grid(kGridId)->Redraw();
  return 1;
}

// The grid takes up the growth in both directions and the note widens. OK, Cancel and the size
// grip follow the lower right corner, while the other controls just move down.
void CDlgXYSeries::ResizeControls(int dx, int dy) {
  MoveControl(kGridId, 0, 0, dx, dy);
  MoveControl(IDOK, dx, dy, 0, 0);
  MoveControl(IDCANCEL, dx, dy, 0, 0);
  MoveControl(kSizeGripId, dx, dy, 0, 0);
  MoveControl(kNoteId, 0, dy, dx, 0);
  MoveControl(kPlotId, 0, dy, 0, 0);
  MoveControl(kIncrementalId, 0, dy, 0, 0);
  MoveControl(kCountLabelId, 0, dy, 0, 0);
  MoveControl(kCountId, 0, dy, 0, 0);
}

}  // namespace XYSeries

// Works on a copy and assigns it after OK; on Cancel the series is unchanged and the result is
// false.
bool EditXYSeries(XYSeries::EXYSeries& series) {
  XYSeries::CDlgXYSeries dialog(series);
  if (RunModal(dialog) != IDOK) return false;
  series = dialog.Series();
  return true;
}

// Needs no assignment here, because the dialog holds a pointer to the series and OnOK writes
// through it.
bool EditXYSeriesDirect(XYSeries::EXYSeries& series, const std::string& title) {
  XYSeries::CDlgXYSeries dialog(&series, nullptr);
  dialog.SetCaption(title);
  return RunModal(dialog) == IDOK;
}

namespace {

// The display unit of a plotted column (as the grid shows it, or as stored).
std::string PlotUnit(const XYSeries::EXYSeries& s, char column) {
  if (s.m_convertUnits) {
    if (column == 'x') return s.m_showXUnits.empty() ? s.m_xConvert : s.m_showXUnits;
    if (column == 'y') return s.m_showYUnits.empty() ? s.m_yConvert : s.m_showYUnits;
    return s.m_yyConvert;
  }
  // An empty result is deliberate input for Convert, which then leaves the plotted values as
  // stored.
  if (column == 'x') return s.m_showXUnits;
  if (column == 'y') return s.m_showYUnits;
  return std::string();
}

// The same order of choice as the grid headings, but the converted unit follows the conversion
// flag passed in rather than the unit system.
std::string AxisTitle(const std::string& name, const std::string& shown, const std::string& stored,
                      const std::string& converted, bool inTitle, bool convert) {
  if (!shown.empty()) return WithUnit(name, shown);
  if (!stored.empty() && inTitle) return WithUnit(name, convert ? converted : stored);
  return name;
}

}  // namespace

// Builds a chart window with its top left corner at x, y, fills it from the series and hands it to
// the list of open plots. The series is only read, so the caller's data stays as it is.
bool PlotXYSeries(const XYSeries::EXYSeries& s, int x, int y) {
  using namespace PlotProp;
  const ChartRect rect{x, y, x + kPlotSize, y + kPlotSize};
  auto plot = std::make_unique<EPlot>(kChartKind, s.m_seriesName, &rect, true, false);
  plot->ApplyDefaults();
  plot->SetIntProperty(kBorderStyle, 0);
  plot->SetIntProperty(kShading, 0);

  std::string yyTitle;
  if (s.m_enableX) {
    plot->SetXAxisLabel(AxisTitle(s.m_xName, s.m_showXUnits, s.m_xUnits, s.m_xConvert,
                                  s.m_xUnitsInTitle, s.m_convertUnits));
    plot->SetYAxisLabel(AxisTitle(s.m_yName, s.m_showYUnits, s.m_yUnits, s.m_yConvert,
                                  s.m_yUnitsInTitle, s.m_convertUnits));
    yyTitle = AxisTitle(s.m_yyName, std::string(), s.m_yyUnits, s.m_yyConvert, s.m_yyUnitsInTitle,
                        s.m_convertUnits);
  } else {
    plot->SetXAxisLabel("Number");
    plot->SetYAxisLabel(s.m_yUnits.empty()
                            ? s.m_yName
                            : WithUnit(s.m_yName, s.m_convertUnits ? s.m_yConvert : s.m_yUnits));
  }
  plot->SetMainTitle(s.m_seriesName);
  plot->m_menuId = kMenuPlotResults;
  plot->m_menuEnabled = true;

  // The rows the grid shows: a series may keep rows beyond its points (a discharge list keeps
  // one for the overtopping entry), which are not data.
  const int stored = s.GetNumPoints();
  const bool stepped = s.m_enableX && s.m_enableYY && s.m_steppedYY;
  const int subsets = s.m_enableYY ? 2 : 1;
  EPlotData data;
  // A stepped second line takes three places per point: start, end and a gap. Four points
  // therefore need 12 places.
  data.Init(subsets, stepped ? 3 * stored : stored, 0);
  if (s.m_displayYY2ndAxis) {
    plot->SetIntProperty(kY2AxisOn, 1);
    plot->SetStringProperty(kY2AxisTitle, yyTitle);
  }
  ColorRef color = 0;
  data.SetSubsetColor(
      0, static_cast<int>(MakeOpaqueColor(color, RgbColor(s.m_xyRed, s.m_xyGreen, s.m_xyBlue))));
  data.SetSubsetColor(
      1, static_cast<int>(MakeOpaqueColor(color, RgbColor(s.m_xyyRed, s.m_xyyGreen, s.m_xyyBlue))));
  for (int k = 0; k < subsets; ++k) {
    data.SetSubsetLabel(k, s.m_seriesName);
    plot->SetSubsetCode3271(k, kStyleLineMarkers);
  }

  // Reads past the end give 0, which lets the loop ask for the x after the last point and copes
  // with lists of unequal length.
  auto at = [](const std::vector<double>& v, int i) {
    return static_cast<size_t>(i) < v.size() ? v[static_cast<size_t>(i)] : 0.0;
  };
  const std::string xFrom = s.m_xUnits, yFrom = s.m_yUnits, yyFrom = s.m_yyUnits;
  const std::string xTo = PlotUnit(s, 'x'), yTo = PlotUnit(s, 'y'), yyTo = PlotUnit(s, 'z');
  if (s.m_enableX) {
    double sumX = 0.0, sumY = 0.0, sumYY = 0.0;
    for (int i = 0; i < stored; ++i) {
      double px = at(s.m_xValues, i), py = at(s.m_yValues, i), pyy = at(s.m_yyValues, i);
      double nextX = at(s.m_xValues, i + 1);
      const bool hasYY = i < s.GetYYSize();
      // Incremental rows hold differences, so running sums are drawn: x of 1, 2, 3 appears at 1,
      // 3, 6. nextX adds the following difference to the sum, which is where the next point will
      // fall.
      if (!s.m_convertUnits && s.m_incremental) {
        sumX += px;
        sumY += py;
        if (hasYY) sumYY += pyy;
        px = sumX;
        py = sumY;
        pyy = sumYY;
        nextX = sumX + nextX;
      }
      // Checks the stored value rather than py, which may already be a running sum and no longer
      // equal the empty mark.
      const bool skipY = !s.m_convertUnits && at(s.m_yValues, i) == kLowest;
      // A point past the yy values has none, in either unit system.
      const bool skipYY = !hasYY || (!s.m_convertUnits && at(s.m_yyValues, i) == kLowest);
      px = Convert(xFrom, xTo, px);
      nextX = Convert(xFrom, xTo, nextX);
      py = Convert(yFrom, yTo, py);
      pyy = Convert(yyFrom, yyTo, pyy);
      // The y line keeps its points together (a gap would break it); only the steps need three.
      if (!skipY && !ShownBlank(s, py, s.m_yPrecision)) data.SetPoint(0, i, px, py);
      if (s.m_enableYY && !skipYY && !ShownBlank(s, pyy, s.m_yyPrecision)) {
        // With x 0, 10, 20 and second values 5, 7, 9, the steps are (0,5) to (10,5) at places 0
        // and 1, and (10,7) to (20,7) at places 3 and 4. Places 2 and 5 stay unset as gaps. The
        // last point has no next x, so only (20,9) is set, at place 6.
        if (!stepped) {
          data.SetPoint(1, i, px, pyy);
        } else {
          // Each step runs from this point's x to the next; the third point breaks the line.
          data.SetPoint(1, 3 * i, px, pyy);
          if (i + 1 < stored) data.SetPoint(1, 3 * i + 1, nextX, pyy);
        }
      }
    }
  } else {
    double sumY = 0.0;
    for (int i = 0; i < stored; ++i) {
      double py = at(s.m_yValues, i);
      if (py == kLowest) continue;
      // Converted before summing, so the total builds up in the display unit. Values 2, 3, 4 in an
      // incremental series are drawn as 2, 5, 9 at 1, 2 and 3.
      if (s.m_convertUnits) py = Convert(s.m_yUnits, s.m_yConvert, py);
      if (s.m_incremental) {
        sumY += py;
        py = sumY;
      }
      // At the number the grid gives the row (rows count from 1).
      if (!ShownBlank(s, py, s.m_yPrecision)) data.SetPoint(0, i, i + 1, py);
    }
  }
  // Zero has no logarithm, hence the message; the chart is still drawn afterwards. Without an x
  // column the test is skipped, as the row numbers start at 1.
  if (s.m_logX) {
    plot->SetIntProperty(kLogX, 2);
    plot->SetIntProperty(kFrameStyle, 0);
    // One message for the plot, however many zero x values it has.
    bool zero = false;
    for (int i = 0; i < stored && s.m_enableX; ++i) zero = zero || at(s.m_xValues, i) == 0.0;
    if (zero)
      ShowMessage(
          2,
          "Data contains an x value of zero.  The data can not be plotted on a log-linear scale.");
  }
  // Sent once all points and colours are set, and before the redraw that shows them.
  data.SendToChart(plot->GetChart());
  plot->m_legend.Apply(false, -1);
  plot->Redraw();
  // The list takes ownership, which keeps the chart alive after this function returns.
  SeriesPlots().push_back(std::move(plot));
  return true;
}

// The most recently opened plot, or null when there is none. The list still owns it, so the
// pointer must not be deleted.
EPlot* LastSeriesPlot() { return SeriesPlots().empty() ? nullptr : SeriesPlots().back().get(); }

// Destroys the plots in the list; a pointer obtained from LastSeriesPlot must not be used after
// this.
void CloseSeriesPlots() { SeriesPlots().clear(); }
