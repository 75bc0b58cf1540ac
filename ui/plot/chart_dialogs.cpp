/*
 * Runs two modal dialogs on a chart: one edits titles, legend, grid lines and axis ranges, the
 * other saves, copies or prints the picture. Both keep the chart's handle and look the chart up
 * again when a button is pressed, so a chart that has gone by then is simply not found. Values
 * travel from the chart to members, from members to controls, and back through DoDataExchange. The
 * chart is touched only after UpdateData(true) has succeeded, so rejected input leaves it as it
 * was and the dialog open.
 */
#include "ui/plot/chart_dialogs.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <tuple>

#include "platform/desktop/file_dialogs.h"
#include "platform/desktop/message_service.h"
#include "ui/dialog/modal.h"
#include "ui/number_text.h"
#include "ui/plot/plot.h"
#include "ui/plot/plot_properties.h"

using namespace PlotProp;

namespace {

// The order of the legend buttons matters: m_legend is the index within the group that kStyleGroup
// starts, with None as 0 and Top to Right as 1 to 4. Moving a button would change which location
// is stored.
const DialogTemplate kDisplayOptionsTemplate{
    CDlgDisplayOptions::kTemplateId,
    "Display Options",
    252,
    200,
    false,
    {
        {ControlKind::kGroupBox, IDC_STATIC, "Titles", 7, 7, 238, 76},
        {ControlKind::kStatic, IDC_STATIC, "Main title:", 14, 21, 52, 8},
        {ControlKind::kEdit, CDlgDisplayOptions::kMainTitleId, "", 70, 19, 168, 12},
        {ControlKind::kStatic, IDC_STATIC, "Subtitle:", 14, 37, 52, 8},
        {ControlKind::kEdit, CDlgDisplayOptions::kSubTitleId, "", 70, 35, 168, 12},
        {ControlKind::kStatic, IDC_STATIC, "X axis title:", 14, 53, 52, 8},
        {ControlKind::kEdit, CDlgDisplayOptions::kXTitleId, "", 70, 51, 168, 12},
        {ControlKind::kStatic, IDC_STATIC, "Y axis title:", 14, 69, 52, 8},
        {ControlKind::kEdit, CDlgDisplayOptions::kYTitleId, "", 70, 67, 168, 12},
        {ControlKind::kGroupBox, IDC_STATIC, "Legend", 7, 89, 70, 84},
        {ControlKind::kRadioButton, CDlgDisplayOptions::kLegendNoneId, "&None", 14, 102, 56, 10,
         kStyleGroup},
        {ControlKind::kRadioButton, CDlgDisplayOptions::kLegendTopId, "&Top", 14, 116, 56, 10},
        {ControlKind::kRadioButton, CDlgDisplayOptions::kLegendBottomId, "&Bottom", 14, 130, 56,
         10},
        {ControlKind::kRadioButton, CDlgDisplayOptions::kLegendLeftId, "&Left", 14, 144, 56, 10},
        {ControlKind::kRadioButton, CDlgDisplayOptions::kLegendRightId, "&Right", 14, 158, 56, 10},
        {ControlKind::kGroupBox, IDC_STATIC, "Axes", 83, 89, 162, 84},
        {ControlKind::kCheckBox, CDlgDisplayOptions::kGridLinesId, "&Grid lines", 90, 102, 100, 10},
        {ControlKind::kCheckBox, CDlgDisplayOptions::kFixedXId, "Fixed &x axis range", 90, 118, 140,
         10},
        {ControlKind::kStatic, IDC_STATIC, "from", 100, 133, 20, 8},
        {ControlKind::kEdit, CDlgDisplayOptions::kXLowId, "", 122, 131, 50, 12},
        {ControlKind::kStatic, IDC_STATIC, "to", 177, 133, 12, 8},
        {ControlKind::kEdit, CDlgDisplayOptions::kXHighId, "", 190, 131, 50, 12},
        {ControlKind::kCheckBox, CDlgDisplayOptions::kFixedYId, "Fixed &y axis range", 90, 146, 140,
         10},
        {ControlKind::kStatic, IDC_STATIC, "from", 100, 159, 20, 8},
        {ControlKind::kEdit, CDlgDisplayOptions::kYLowId, "", 122, 157, 50, 12},
        {ControlKind::kStatic, IDC_STATIC, "to", 177, 159, 12, 8},
        {ControlKind::kEdit, CDlgDisplayOptions::kYHighId, "", 190, 157, 50, 12},
        {ControlKind::kButton, IDOK, "OK", 137, 180, 50, 14, kStyleDefault},
        {ControlKind::kButton, IDCANCEL, "Cancel", 195, 180, 50, 14},
    }};

// BMP comes before PNG in the group, so m_format is 0 for BMP and 1 for PNG, the value OnCommand
// tests.
const DialogTemplate kExportPrintTemplate{
    CDlgExportPrint::kTemplateId,
    "Export/Print",
    200,
    112,
    false,
    {
        {ControlKind::kGroupBox, IDC_STATIC, "Picture", 7, 7, 186, 64},
        {ControlKind::kStatic, IDC_STATIC, "Width (pixels):", 14, 21, 64, 8},
        {ControlKind::kEdit, CDlgExportPrint::kWidthId, "", 82, 19, 44, 12, kStyleDigitsOnly},
        {ControlKind::kStatic, IDC_STATIC, "Height (pixels):", 14, 37, 64, 8},
        {ControlKind::kEdit, CDlgExportPrint::kHeightId, "", 82, 35, 44, 12, kStyleDigitsOnly},
        {ControlKind::kStatic, IDC_STATIC, "Format:", 14, 54, 64, 8},
        {ControlKind::kRadioButton, CDlgExportPrint::kBitmapId, "&BMP", 82, 53, 40, 10,
         kStyleGroup},
        {ControlKind::kRadioButton, CDlgExportPrint::kPngId, "&PNG", 128, 53, 40, 10},
        {ControlKind::kButton, CDlgExportPrint::kSaveId, "&Save...", 7, 78, 58, 14, kStyleDefault},
        {ControlKind::kButton, CDlgExportPrint::kCopyId, "&Copy", 71, 78, 58, 14},
        {ControlKind::kButton, CDlgExportPrint::kPrintId, "&Print...", 135, 78, 58, 14},
        {ControlKind::kButton, IDCANCEL, "Close", 135, 94, 58, 14},
    }};

// The whole text as a number (blanks around it allowed).
bool ParseNumber(const std::string& text, double& value) {
  // Writes to value only on success, so a caller's old number survives bad text. "12 " gives 12,
  // while "12 ft" fails on the characters left over.
  const char* start = text.c_str();
  char* end = nullptr;
  // strtod sets errno on a range error but does not reset it, so an old ERANGE would otherwise
  // reject a good number.
  errno = 0;
  const double v = std::strtod(start, &end);
  // Covers text with no number at all, numbers out of range such as "1e999", and the words "inf"
  // and "nan", which strtod accepts.
  if (end == start || errno == ERANGE || !std::isfinite(v)) return false;
  while (*end == ' ' || *end == '\t') ++end;
  if (*end != '\0') return false;
  value = v;
  return true;
}

// Moves one axis end between its edit box and a member, in the direction dx.Saving() tells.
void ExchangeNumber(DataExchange& dx, int id, double& value) {
  DialogControl* c = dx.Dialog().GetControl(id);
  if (!c) return;
  if (!dx.Saving()) {
    // Precision -1 lets NumberToText choose the decimals and trim zeros, so 50 shows as "50.0" and
    // 1200.5 as "1200.5".
    c->SetText(NumberToText(value, -1, kNumberWidthDouble, 0));
    return;
  }
  // After one failure the later fields stay silent, so the user gets one message at a time. A
  // disabled box is not read, so leftover text in an unfixed range cannot block OK.
  if (dx.Failed() || !c->IsEnabled()) return;
  if (!ParseNumber(c->Text(), value)) {
    ShowMessage(2, "Enter a number.");
    dx.Fail(id);
  }
}

// Like ExchangeNumber, but for a whole number of pixels within the dialog's limits.
void ExchangeSize(DataExchange& dx, int id, int& value) {
  DialogControl* c = dx.Dialog().GetControl(id);
  if (!c) return;
  if (!dx.Saving()) {
    c->SetText(std::to_string(value));
    return;
  }
  if (dx.Failed()) return;
  double v = 0;
  // The text is read as a double and checked before the cast, so a long row of digits fails the
  // range test instead of overflowing an int. "640.5" fails because it differs from its floor.
  if (!ParseNumber(c->Text(), v) || v != std::floor(v) || v < CDlgExportPrint::kMinimumSize ||
      v > CDlgExportPrint::kMaximumSize) {
    ShowMessage(2, "Enter a picture size from " + std::to_string(CDlgExportPrint::kMinimumSize) +
                       " to " + std::to_string(CDlgExportPrint::kMaximumSize) + " pixels.");
    dx.Fail(id);
    return;
  }
  value = static_cast<int>(v);
}

}  // namespace

// ---------------------------------------------------------------- Display Options

CDlgDisplayOptions::CDlgDisplayOptions(ChartHandle chart, CDialogZOLT* parent)
    : CDialogZOLT(kDisplayOptionsTemplate, parent), m_chart(chart) {
  // If the chart is not found, the members keep their initial values.
  const ChartModel* c = FindChart(chart);
  if (!c) return;
  m_mainTitle = c->GetString(kMainTitle);
  m_subTitle = c->GetString(kSubTitle);
  m_xTitle = c->GetString(kXAxisTitle);
  m_yTitle = c->GetString(kYAxisTitle);
  // An EPlot keeps its own legend state, which takes precedence. A bare chart is laid out at its
  // client size to learn whether the legend is shown.
  const EPlot* plot = FindPlotByChart(chart);
  const bool shown =
      plot ? plot->m_legend.m_shown : c->Layout(c->ClientWidth(), c->ClientHeight()).legendShown;
  // Shifts the location by one to make room for None: location 1 selects button 2, Bottom. OnOK
  // subtracts the one again.
  m_legend = shown ? 1 + c->GetInt(kLegendLocation) : 0;
  // Frame style 3 stands for grid lines here; OnOK writes 3 or 0 back.
  m_gridLines = c->GetInt(kFrameStyle) == 3 ? 1 : 0;
  // A range counts as fixed only when both ends are set, and OnOK sets or clears the two together.
  m_fixedX = c->HasDouble(kXAxisLow) && c->HasDouble(kXAxisHigh) ? 1 : 0;
  m_fixedY = c->HasDouble(kYAxisLow) && c->HasDouble(kYAxisHigh) ? 1 : 0;
  // Unfixed ends show the range drawn now.
  m_xLow = c->GetDouble(kXAxisLow);
  m_xHigh = c->GetDouble(kXAxisHigh);
  m_yLow = c->GetDouble(kYAxisLow);
  m_yHigh = c->GetDouble(kYAxisHigh);
}

bool CDlgDisplayOptions::OnInitDialog() {
  CDialogZOLT::OnInitDialog();
  // Reads the check boxes, so it has to follow the base call.
  EnableRanges();
  return true;
}

void CDlgDisplayOptions::DoDataExchange(DataExchange& dx) {
  CDialogZOLT::DoDataExchange(dx);
  DDX_Text(dx, kMainTitleId, m_mainTitle);
  DDX_Text(dx, kSubTitleId, m_subTitle);
  DDX_Text(dx, kXTitleId, m_xTitle);
  DDX_Text(dx, kYTitleId, m_yTitle);
  DDX_Radio(dx, kLegendNoneId, m_legend);
  DDX_Check(dx, kGridLinesId, m_gridLines);
  DDX_Check(dx, kFixedXId, m_fixedX);
  ExchangeNumber(dx, kXLowId, m_xLow);
  ExchangeNumber(dx, kXHighId, m_xHigh);
  DDX_Check(dx, kFixedYId, m_fixedY);
  ExchangeNumber(dx, kYLowId, m_yLow);
  ExchangeNumber(dx, kYHighId, m_yHigh);
  // The ends can be compared only once all fields have been read without error. An unfixed axis is
  // skipped because its numbers will not be used. Equal ends fail too: 5 to 5 is not a range.
  if (dx.Saving() && !dx.Failed()) {
    if (m_fixedX && !(m_xLow < m_xHigh)) {
      ShowMessage(2, "The low end of the x axis must be below its high end.");
      dx.Fail(kXLowId);
    } else if (m_fixedY && !(m_yLow < m_yHigh)) {
      ShowMessage(2, "The low end of the y axis must be below its high end.");
      dx.Fail(kYLowId);
    }
  }
}

// Besides greying the boxes, this decides what gets validated, since ExchangeNumber skips disabled
// controls when saving.
void CDlgDisplayOptions::EnableRanges() {
  for (int id : {kXLowId, kXHighId}) EnableItem(id, IsButtonChecked(kFixedXId));
  for (int id : {kYLowId, kYHighId}) EnableItem(id, IsButtonChecked(kFixedYId));
}

int CDlgDisplayOptions::OnCommand(int id, int code) {
  if ((id == kFixedXId || id == kFixedYId) && code == BN_CLICKED) {
    EnableRanges();
    return 1;
  }
  return CDialogZOLT::OnCommand(id, code);
}

// Applies the members to the chart, then redraws. If the chart is gone, the dialog still closes
// with IDOK.
void CDlgDisplayOptions::OnOK() {
  if (!UpdateData(true)) return;
  if (ChartModel* c = FindChart(m_chart)) {
    c->SetString(kMainTitle, m_mainTitle);
    c->SetString(kSubTitle, m_subTitle);
    c->SetString(kXAxisTitle, m_xTitle);
    c->SetString(kYAxisTitle, m_yTitle);
    c->SetInt(kFrameStyle, m_gridLines ? 3 : 0);
    // One pass for x and one for y, each pairing the values with the property ids they belong to.
    for (auto [fixed, low, high, lowId, highId] :
         {std::make_tuple(m_fixedX, m_xLow, m_xHigh, kXAxisLow, kXAxisHigh),
          std::make_tuple(m_fixedY, m_yLow, m_yHigh, kYAxisLow, kYAxisHigh)}) {
      if (fixed) {
        c->SetDouble(lowId, low);
        c->SetDouble(highId, high);
      } else {
        c->ClearDouble(lowId);
        c->ClearDouble(highId);
      }
    }
    // A chart that belongs to an EPlot is updated through it. Apply takes the shown flag and a
    // location: None gives false and -1, Right gives true and 3.
    if (EPlot* plot = FindPlotByChart(m_chart)) {
      plot->m_legend.Apply(m_legend > 0, m_legend > 0 ? m_legend - 1 : -1);
      plot->OnPlotChanged();
      plot->Redraw();
    } else {
      c->SetInt(kLegendLocation, m_legend > 0 ? m_legend - 1 : c->GetInt(kLegendLocation));
      c->Reinitialize();
      c->ResetImage();
    }
  }
  EndDialog(IDOK);
}

// ---------------------------------------------------------------- Export/Print

CDlgExportPrint::CDlgExportPrint(ChartHandle chart, CDialogZOLT* parent)
    : CDialogZOLT(kExportPrintTemplate, parent), m_chart(chart) {}

// A bad width marks the exchange as failed, so the height is then not checked and gives no second
// message.
void CDlgExportPrint::DoDataExchange(DataExchange& dx) {
  CDialogZOLT::DoDataExchange(dx);
  ExchangeSize(dx, kWidthId, m_width);
  ExchangeSize(dx, kHeightId, m_height);
  DDX_Radio(dx, kBitmapId, m_format);
}

// Save, Copy and Print act at once; other commands go to the base class. Returning 1 before
// EndDialog leaves the dialog open for another try.
int CDlgExportPrint::OnCommand(int id, int code) {
  if (code != BN_CLICKED || (id != kSaveId && id != kCopyId && id != kPrintId))
    return CDialogZOLT::OnCommand(id, code);
  // Runs for all three buttons, so the sizes must be valid even for Print, which does not use
  // them.
  if (!UpdateData(true)) return 1;
  ChartModel* chart = FindChart(m_chart);
  if (!chart) return 1;
  if (id == kSaveId) {
    FileDialogRequest request;
    request.title = "Export Plot";
    // SaveImage gets the sizes and the path but not m_format, so the chosen format acts only
    // through this filter and the default extension.
    request.filter = m_format == 1 ? "PNG Files (*.png)|*.png||" : "Bitmap Files (*.bmp)|*.bmp||";
    request.defaultExtension = m_format == 1 ? "png" : "bmp";
    request.confirmOverwrite = true;
    std::string path;
    if (!ShowSaveFileDialog(request, path)) return 1;
    if (!chart->SaveImage(m_width, m_height, path)) return 1;  // the chart has said why
  } else if (id == kCopyId) {
    chart->Host()->CopyImage(m_chart, m_width, m_height);
  } else {
    chart->Print();
  }
  // Reached after a copy, a print or a successful save; a cancelled file dialog or a failed save
  // has already returned.
  EndDialog(IDOK);
  return 1;
}

// The result of RunModal is not needed, because OnOK has already applied the changes.
void RunDisplayOptions(ChartHandle chart) {
  CDlgDisplayOptions dialog(chart);
  RunModal(dialog);
}

// The dialog lives only for this call, so sizes and format start from their initial values each
// time.
void RunExportPrint(ChartHandle chart) {
  CDlgExportPrint dialog(chart);
  RunModal(dialog);
}
