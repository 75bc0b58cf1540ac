// The culvert report's record and helpers, its crossing sections and its project sections.

#include "reports/culvert_report.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/crossing/analyze_crossing.h"
#include "engine/crossing/crossing.h"
#include "foundation/settings/analysis_options.h"
#include "foundation/numbers/units.h"
#include "project/project_file.h"
#include "reports/crossing_analysis.h"
#include "reports/crossing_plots.h"
#include "reports/culvert_report_text.h"
#include "ui/plot/chart_model.h"
#include "ui/plot/plot.h"
#include "ui/plot/plot_data.h"
#include "ui/plot/plot_properties.h"

using namespace culvertreport;

const char* const kBelowInvertFootnote = "* Full Flow Headwater elevation is below inlet invert.";

namespace {

// An outlet-control depth (ft): converted, "%1.3lf"; below 0 "0.0*" and the footnote is due.
std::string OutletControlText(double depth, bool& footnote) {
  const double value = ECulvertReport::ConvertToReportUnits(depth, "ft", "m");
  if (value < 0.0) {
    footnote = true;
    return "0.0*";
  }
  return Printf("%1.3lf", value);
}

// The weir coefficient (ft^0.5/s) a flow row's roadway flow took. The output block keeps the
// flow, not the coefficient, so the engine's own weir works it out again at the row's headwater
// and tailwater, on a copy of the roadway: a constant roadway's one segment at its crest; an
// irregular roadway's wetted segments together, its flow over the flow it would carry at
// 1 ft^0.5/s (each segment's coefficient weighted by its length times its head^1.5).
class RoadwayWeir {
 public:
  explicit RoadwayWeir(const ECrossing& x) : m_road(false), m_unit(false) {
    m_road.m_roadway = x.m_roadway;
    m_road.m_roadway.EnsureProfilePoints();
    m_unit.m_roadway = m_road.m_roadway;
    m_unit.m_roadway.m_surface = 3;
    m_unit.m_roadway.m_weirCoefficient = 1.0;
  }

  double At(double headwater, double tailwater) {
    const RoadwayData& road = m_road.m_roadway;
    if (road.m_roadwayType == 1)
      return m_road.ComputeRoadwayWeirCoefficient(headwater, tailwater, road.m_crestElevation);
    // Far below every segment: no submergence, so the unit weir's coefficient stays 1.
    const double weight = m_unit.ComputeRoadwayFlow(headwater, road.GetMinCrestElevation() - 1.0e6);
    return weight > 0.0 ? m_road.ComputeRoadwayFlow(headwater, tailwater) / weight : 0.0;
  }

 private:
  ECrossing m_road;
  ECrossing m_unit;
};

}  // namespace

std::vector<std::string> TailwaterChannelTypeNames() {
  return {"Rectangular Channel", "Trapezoidal Channel", "Triangular Channel",
          "Irregular Channel",   "Enter Rating Curve",  "Enter Constant Tailwater Elevation"};
}

ECulvertReport::ECulvertReport() : EReportWriter("QV7Report", kReportWord) {
  m_lineSpacing = 1.0;
  m_spaceBefore = 0.0;
  m_spaceAfter = 0.0;
}

ECulvertReport::~ECulvertReport() = default;

double ECulvertReport::ConvertToReportUnits(double value, const std::string& from,
                                            const std::string& to) {
  return GetUnitSystemFlag() != 0 ? ConvertUnitsCString(from, to, value) : value;
}

bool ECulvertReport::IsTableSection(const std::string& name, bool headwaterTableWritten) {
  if (name == "Culvert Summary Tables") return true;
  return name == "Project Headwater Summary Table" && !headwaterTableWritten;
}

int ECulvertReport::GetCulvertCount(const ECrossing& crossing) {
  return static_cast<int>(crossing.m_culverts.size());
}

void ECulvertReport::SetCurrentCrossing(ECrossing* crossing) {
  m_currentCrossing = crossing;
  m_currentCulvert = nullptr;
}

void ECulvertReport::SetCurrentCulvert(int culvertIndex) {
  m_currentCulvert = Culvert(culvertIndex);
}

EQV7CulvertCalcs* ECulvertReport::Culvert(int culvertIndex) const {
  if (!m_currentCrossing || culvertIndex < 0 || culvertIndex >= GetCulvertCount(*m_currentCrossing))
    return nullptr;
  return &m_currentCrossing->m_culverts[static_cast<size_t>(culvertIndex)];
}

void ECulvertReport::AddPlotPicture(int kind, int flowIndex) {
  using namespace PlotProp;
  EPlotData data;
  // Report pictures are never shown: the chart is made without a host window.
  PlotHostFactory* factory = GetPlotHostFactory();
  SetPlotHostFactory(nullptr);
  auto plot = std::make_unique<EPlot>(kChartKind, "", nullptr, false, false);
  SetPlotHostFactory(factory);
  plot->ApplyDefaults();
  plot->SetIntProperty(kShading, 0);
  plot->SetIntProperty(kBorderStyle, 0);
  const bool si = GetUnitSystemFlag() != 0;
  ECrossing* x = m_currentCrossing;

  if (x) {
    switch (kind) {
      case kPlotTotalRatingCurve: {
        const EQV7Output& out = x->m_output;
        plot->SetMainTitle("Total Rating Curve");
        plot->SetSubTitle("Crossing: " + x->m_name);
        plot->SetYAxisLabel(std::string("Headwater Elevation ") + (si ? "(m)" : "(ft)"));
        plot->SetXAxisLabel(std::string("Total Discharge (") + PlotFlowUnit(si) + ")");
        const int n = std::min(out.m_crossingFlow.GetNumFlows(),
                               static_cast<int>(out.m_headwaterElev.size()));
        data.Init(1, std::max(n, 0), 0);
        for (int i = 0; i < n; ++i) {
          data.SetPoint(
              0, i, ConvertToReportUnits(out.m_crossingFlow.GetFlowFromIndex(i), "cfs", "cms"),
              ConvertToReportUnits(out.m_headwaterElev[static_cast<size_t>(i)], "ft", "m"));
        }
        data.SetSubsetLabel(0, "Headwater Elevation");
        data.SetSubsetColor(0, 0);
        plot->SetSubsetCode3271(0, kStyleLineMarkers);
        break;
      }
      case kPlotFrontView:
        PlotCrossingFrontView(*x, plot.get(), "Crossing Front View", "", -1);
        break;
      case kPlotPerformanceCurve:
      case kPlotProfile:
        for (int i = 0; i < GetCulvertCount(*x); ++i) {
          if (!m_currentCulvert ||
              x->m_culverts[static_cast<size_t>(i)].m_name != m_currentCulvert->m_name)
            continue;
          ECrossingPlots builder(x, i, &data, plot.get());
          if (kind == kPlotPerformanceCurve) {
            builder.PlotPerformanceCurve();
          } else {
            if (flowIndex >= 0) {
              builder.m_flowIndex = flowIndex;
              builder.m_useFlowIndex = true;
            }
            builder.PlotProfile();
          }
        }
        break;
      case kPlotTailwaterRatingCurve:
      case kPlotTailwaterRatingVelocity: {
        ECrossingPlots builder(x, &data, plot.get());
        if (kind == kPlotTailwaterRatingCurve) {
          builder.PlotTailwaterRatingCurve();
        } else {
          builder.PlotTailwaterRatingCurveVelocity();
        }
        break;
      }
      default: break;
    }
  }
  if (kind != kPlotFrontView) {
    plot->SetIntProperty(kFrameStyle, 0);
    plot->SetIntProperty(kGridStyle, 2);
    plot->SetIntProperty(kPlottingMethod, 2);
    data.SendToChart(plot->GetChart());
    plot->Redraw();
  }
  PrepareReportPicture(*plot);
  // The line first: the report program reads the file only once the script is complete.
  const std::string path = AddPicture("", 6.0, false);
  // A picture the drawing system could not save (a full disk) fails the report here; without
  // the drawing system the report program finds the picture missing and keeps the earlier
  // document.
  if (IsScriptOpen() && !plot->SaveImageFile(path, 900, 645) && GetChartImageRenderer())
    PictureNotSaved(path);
}

// ---------------------------------------------------------------- crossing sections

void ECulvertReport::WriteReportTitle(const std::string& title) {
  m_keepHeadingsHeld = true;
  WriteHeading(title, 0);
  if (!IsBlank(g_projectTitle)) WriteParagraph("Project Title", g_projectTitle, "");
  if (!IsBlank(g_projectDesigner)) WriteParagraph("Designer", g_projectDesigner, "");
  if (!m_runDate.empty()) WriteParagraph("Date of the Run", m_runDate, "");
  m_keepHeadingsHeld = false;
}

void ECulvertReport::WriteCrossingHeading() {
  if (!m_currentCrossing) return;
  HoldHeading("Crossing: " + m_currentCrossing->m_name, 1);
}

void ECulvertReport::WriteCulvertHeading() {
  if (!m_currentCulvert) return;
  HoldHeading("Culvert: " + m_currentCulvert->m_name, 2);
}

void ECulvertReport::WriteCrossingNotes() {
  if (!m_currentCrossing || IsBlank(m_currentCrossing->m_notes)) return;
  WriteHeading("Crossing Notes", 2);
  WriteParagraph(m_currentCrossing->m_notes, "", "");
}

void ECulvertReport::WriteCrossingRatingCurvePlot(const bool&) {
  if (!m_currentCrossing) return;
  WriteHeading("Rating Curve Plot for crossing: " + m_currentCrossing->m_name, 3);
  AddPlotPicture(kPlotTotalRatingCurve, -1);
}

void ECulvertReport::WriteCrossingFrontViewPlot(const bool&) {
  if (!m_currentCrossing) return;
  WriteHeading("Crossing Front View (Roadway Profile): " + m_currentCrossing->m_name, 3);
  // Without the stations the culverts cannot be placed under the road: said in its place, so
  // a reader does not look for a picture left out.
  if (!m_currentCrossing->m_roadway.m_culvertStationsSet) {
    WriteParagraph("Front view not drawn: the culverts' roadway stations are not given", "", "");
    return;
  }
  AddPlotPicture(kPlotFrontView, -1);
}

void ECulvertReport::WriteCrossingSummaryTable(const bool& si) {
  if (!m_currentCrossing) return;
  const ECrossing& x = *m_currentCrossing;
  const EQV7Output& out = x.m_output;
  const crossingFlow::ECrossingFlow& flows = out.m_crossingFlow;

  // The discharge data stand on the table's landscape page: alone on a page of their own they
  // would be a heading and a line.
  ChangeOrientation();
  WriteHeading("Crossing Discharge Data", 2);
  ReportRows rows;
  switch (flows.m_dischargeMethod) {
    case crossingFlow::kMinDesignMax:
      WriteParagraph("Discharge Selection Method", "Specify Minimum, Design, and Maximum Flow", "",
                     &rows);
      if (m_collectRows) {
        WriteTable({"Parameter", "Value"}, rows, std::string());
        rows.clear();
        WriteParagraph("", "", "");
      }
      WriteFlow("Minimum Flow", flows.m_minimumFlow, 2, &rows);
      WriteFlow("Design Flow", flows.m_designFlow, 2, &rows);
      WriteFlow("Maximum Flow", flows.m_maximumFlow, 2, &rows);
      if (m_collectRows) WriteTable({"Parameter", "Value", "Units"}, rows, std::string());
      break;
    case crossingFlow::kUserDefined:
      WriteParagraph("Discharge Selection Method", "User Defined", "");
      break;
    case crossingFlow::kRecurrence:
      WriteParagraph("Discharge Selection Method", "Recurrence", "");
      break;
    default: break;
  }

  WriteHeading(
      Printf("Table %d - Summary of Culvert Flows at crossing: %s", NextTable(), x.m_name.c_str()),
      3);

  const bool names = flows.HasDischargeNames();
  const int culverts = GetCulvertCount(x);
  const char* flowUnit = si ? "(cms)" : "(cfs)";
  ReportRow header{si ? "Headwater Elevation (m)" : "Headwater Elevation (ft)"};
  if (names) header.push_back("Discharge Names");
  header.push_back(std::string("Total Discharge ") + flowUnit);
  for (const EQV7CulvertCalcs& c : x.m_culverts)
    header.push_back(Printf("%s Discharge %s", c.m_name.c_str(), flowUnit));
  header.push_back(std::string("Roadway Discharge ") + flowUnit);
  header.push_back(si ? "Roadway Weir Coefficient (m^0.5/s)"
                      : "Roadway Weir Coefficient (ft^0.5/s)");
  // The last row is the overtopping point, which takes no iterations: its header says so, so
  // the column holds counts only.
  header.push_back("Iterations (last row: Overtopping)");

  // Two decimals always: the precision offset does not reach this table.
  auto length = [](double v) { return Printf("%1.2lf", ConvertToReportUnits(v, "ft", "m")); };
  auto flow = [](double v) { return Printf("%1.2lf", ConvertToReportUnits(v, "cfs", "cms")); };
  const int n = std::min(flows.GetNumFlows(), static_cast<int>(out.m_headwaterElev.size()));
  ReportRows table;
  RoadwayWeir weir(x);
  for (int i = 0; i + 1 < n; ++i) {
    ReportRow row{length(At(out.m_headwaterElev, i))};
    if (names) row.push_back(flows.GetFlowNameFromIndex(i));
    row.push_back(flow(flows.GetFlowFromIndex(i)));
    for (int j = 0; j < culverts; ++j) row.push_back(flow(At(out.m_QP, i, j)));
    const double roadwayFlow = At(out.m_QP, i, culverts);
    row.push_back(flow(roadwayFlow));
    // Q = C L H^1.5: C in SI is C in U.S. units times the square root of the metres in a foot.
    row.push_back(roadwayFlow > 0.0
                      ? Printf("%1.3lf", weir.At(At(out.m_headwaterElev, i), At(out.m_TWELEV, i)) *
                                             std::sqrt(ConvertToReportUnits(1.0, "ft", "m")))
                      : std::string());
    row.push_back(FlowRowNotConverged(x, i)
                      ? std::string(kFlowNotConvergedText)
                      : Printf("%d", i < static_cast<int>(x.m_balanceIterations.size())
                                         ? x.m_balanceIterations[static_cast<size_t>(i)]
                                         : 0));
    table.push_back(std::move(row));
  }
  ReportRow overtopping{length(At(out.m_inletInvertElev, culverts))};
  if (names) overtopping.push_back(flows.GetFlowNameFromIndex(n >= 2 ? n - 1 : 0));
  overtopping.push_back(flow(x.m_overtoppingDischarge));
  for (int j = 0; j < culverts; ++j) overtopping.push_back(flow(At(out.m_QOVERTOP, j)));
  overtopping.push_back("0.00");
  overtopping.push_back("");
  overtopping.push_back("");
  table.push_back(std::move(overtopping));
  WriteTable(header, std::move(table), std::string());
  ChangeOrientation();
}

// ---------------------------------------------------------------- project sections

void ECulvertReport::OpenResultTable(bool namesColumn, std::string& pendingTitle) {
  ChangeOrientation();
  ChangeMargin(1.25, 1.25, namesColumn ? 0.4 : 0.9, namesColumn ? 0.4 : 0.9);
  if (!pendingTitle.empty()) {
    WriteReportTitle(pendingTitle);
    pendingTitle.clear();
  }
}

void ECulvertReport::CloseResultTable(const ReportRow& header, ReportRows rows, bool footnote,
                                      bool nextIsTable, const std::string& note) {
  WriteTable(header, std::move(rows), std::string());
  if (footnote) WriteParagraph(kBelowInvertFootnote, "", "");
  if (!note.empty()) WriteParagraph(note, "", "");
  if (!nextIsTable) {
    ChangeOrientation();
    ChangeMargin(1.00, 1.00, 1.25, 1.25);
  }
}

void ECulvertReport::AppendControlTitles(ReportRow& header, bool si) {
  const std::string flowUnit = si ? "(cms)" : "(cfs)";
  const std::string lengthUnit = si ? "(m)" : "(ft)";
  header.push_back("Total Discharge " + flowUnit);
  header.push_back("Culvert Discharge " + flowUnit);
  for (const char* title : {"Headwater Elevation", "Inlet Control Depth", "Outlet Control Depth"})
    header.push_back(std::string(title) + " " + lengthUnit);
  // No-break spaces: the narrow column would otherwise break the ratio over two lines.
  header.push_back("HW\u00A0/\u00A0D");
}

void ECulvertReport::AppendDepthTitles(ReportRow& header, bool si) {
  for (const char* title : {"Normal Depth", "Critical Depth", "Outlet Depth"})
    header.push_back(std::string(title) + (si ? " (m)" : " (ft)"));
}

void ECulvertReport::AppendControlCells(ReportRow& row, const EQV7Output& out, int i, int c,
                                        bool& footnote) const {
  row.push_back(FormatFlow(out.m_crossingFlow.GetFlowFromIndex(i), 2));
  row.push_back(FormatFlow(At(out.m_QP, i, c), 2));
  row.push_back(FormatLength(At(out.m_headwaterElev, i), 2));
  row.push_back(FormatLength(At(out.m_TICH, i, c), 2));
  row.push_back(OutletControlText(At(out.m_TOCH, i, c), footnote));
  // A ratio: never converted, but widened by the precision offset like the lengths.
  row.push_back(Fixed(At(out.m_headwaterRatioTable, i, c), 2 + m_precisionOffset));
}

void ECulvertReport::AppendDepthCells(ReportRow& row, const ECrossing& crossing, int i,
                                      int c) const {
  const EQV7Output& out = crossing.m_output;
  double normal = At(out.m_TDNO, i, c);    // ft
  double critical = At(out.m_TDCO, i, c);  // ft
  // The output block's pair is not kept per flow for a broken-back barrel, whose sections
  // each have their own: the runout's is the one that ends at the outlet, as the outlet
  // depth and velocity do.
  if (c >= 0 && static_cast<size_t>(c) < crossing.m_culverts.size()) {
    const brokenBack::BrokenBackData& bb =
        crossing.m_culverts[static_cast<size_t>(c)].m_brokenBackData;
    if (bb.m_brokenBackType == 1 || bb.m_brokenBackType == 2) {
      normal = At(bb.m_lowerBarrel.m_normalDepthVec, i);
      critical = At(bb.m_lowerBarrel.m_criticalDepthVec, i);
    }
  }
  // A horizontal or adverse barrel has no normal depth (the engine's -1): NA, as the result
  // tables show it, never a depth converted from the mark.
  row.push_back(normal < 0.0 ? std::string("NA") : FormatLength(normal, 2));
  row.push_back(FormatLength(critical, 2));
  row.push_back(FormatLength(At(out.m_TDOUT, i, c), 2));
}

void ECulvertReport::WriteProjectHeadwaterTable(const bool& si, bool nextIsTable,
                                                std::string& pendingTitle) {
  bool anyNames = false;
  for (const ECrossing* x : m_crossings)
    if (x && x->m_output.m_crossingFlow.HasDischargeNames()) anyNames = true;

  OpenResultTable(anyNames, pendingTitle);
  WriteHeading(Printf("Table %d - Project Headwater Table", NextTable()), 1);

  ReportRow header{"Crossing Name", "Culvert Name"};
  if (anyNames) header.push_back("Discharge Names");
  AppendControlTitles(header, si);
  AppendDepthTitles(header, si);
  header.push_back(std::string("Outlet Velocity ") + (si ? "(m/s)" : "(ft/s)"));

  bool footnote = false;
  ReportRows table;
  for (ECrossing* x : m_crossings) {
    if (!x) continue;
    GetCrossingAnalysis().AnalyzeCrossing(*x, false);
    const EQV7Output& out = x->m_output;
    const crossingFlow::ECrossingFlow& flows = out.m_crossingFlow;
    int k = flows.GetNumFlows() - 2;
    if (flows.m_dischargeMethod == crossingFlow::kMinDesignMax) {
      // A design flow missing from the list falls back to the entry before overtopping.
      const int design = flows.GetIndexFromFlow(flows.m_designFlow);
      if (design >= 0) k = design;
    }
    const bool names = flows.HasDischargeNames();
    for (int c = 0; c < GetCulvertCount(*x); ++c) {
      ReportRow row{x->m_name, x->m_culverts[static_cast<size_t>(c)].m_name};
      if (anyNames) row.push_back(names ? flows.GetFlowNameFromIndex(k) : std::string());
      AppendControlCells(row, out, k, c, footnote);
      AppendDepthCells(row, *x, k, c);
      row.push_back(FormatLength(At(out.m_TVEL, k, c), 2));  // ft/s: the same factor as ft
      table.push_back(std::move(row));
    }
  }
  CloseResultTable(header, std::move(table), footnote, nextIsTable);
}

void ECulvertReport::WriteProjectNotes() {
  if (IsBlank(g_projectNotes)) return;
  WriteHeading("Project Notes", 2);
  WriteParagraph(g_projectNotes, "", "");
}

void ECulvertReport::WriteProjectUnits(const bool& si) {
  ReportRows rows;
  if (m_collectRows) WriteParagraph("", "", "");
  WriteParagraph("Project Units", si ? "SI Units (Metric)" : "U.S. Customary Units", "", &rows);
  if (m_collectRows) WriteTable({"Parameter", "Value"}, std::move(rows), std::string());
}

void ECulvertReport::WriteOutletControlOption(const bool&) {
  ReportRows rows;
  if (m_collectRows) WriteParagraph("", "", "");
  WriteParagraph("Outlet Control Option",
                 GetOutletControlOptionValue() == 1 ? "Full Flow" : "Profiles", "", &rows);
  WriteParagraph("Exit Loss Option",
                 GetExitLossOptionValue() == 0 ? "Standard Method" : "USU Method", "", &rows);
  if (m_collectRows) WriteTable({"Parameter", "Value"}, std::move(rows), std::string());
}
