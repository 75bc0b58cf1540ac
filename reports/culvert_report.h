#pragma once
// ECulvertReport: the culvert analysis report's record, its picture and unit helpers, and
// the writers of its project, crossing, culvert, input-data, tailwater and roadway sections.
//
// How a caller drives the section writers (the report frame does this; tests do it by hand):
//   1. Construct; fill m_crossings and m_sections; set m_collectRows when wanted; set the
//      table counter to 0; BeginReport.
//   2. Per crossing: SetCurrentCrossing (it must be computed; the writers read m_output).
//      Crossing-level writers act on the current crossing.
//   3. Per culvert of it: SetCurrentCulvert(index), then the culvert-level writers with the
//      same index and the heading level (2, or 3 when more than one culvert section is
//      listed).
//   4. EndReport.
// Every writer takes the report SI flag: it picks unit labels; values are converted through
// ConvertToReportUnits or the writer's Format/Write helpers (the unit system setting), so the
// flag and the setting must agree for the whole report.
//
// Pictures are drawn through the chart model's registered image renderer; this layer links
// no toolkit, so the caller registers one first (gui/plot_renderer.h: RegisterQtPlotRenderer
// and EnsureGuiApplication). Without one the picture line is still written and the report
// program shows its placeholder.

#include <memory>
#include <string>
#include <vector>

#include "reports/report_writer.h"

class ECrossing;
class EQV7CulvertCalcs;
class EQV7Output;

// The picture kinds of AddPlotPicture.
enum ReportPlotKind {
  kPlotTotalRatingCurve = 0,
  kPlotFrontView = 1,
  kPlotPerformanceCurve = 2,
  kPlotProfile = 3,
  kPlotTailwaterRatingCurve = 4,
  kPlotTailwaterRatingVelocity = 6,
};

// The footnote under a table with an outlet-control depth below 0.
extern const char* const kBelowInvertFootnote;

class ECulvertReport : public EReportWriter {
 public:
  // Document "QV7Report", Word; line spacing 1.0 and space before and after 0 pt.
  ECulvertReport();
  ~ECulvertReport();

  // ---- helpers ----
  // One picture of the current crossing (kinds 0, 1, 4, 6) or of every culvert of it named as
  // the current culvert (2, 3): drawn off screen, its ADD_PICTURE line written (6 in wide),
  // then saved as a 900 x 645 image at the path that line names. flowIndex: kind 3 only,
  // -1 the builder's default discharge, else a discharge-list index.
  void AddPlotPicture(int kind, int flowIndex);
  // SI (the unit system setting): value converted from one unit name to the other; else as is.
  static double ConvertToReportUnits(double value, const std::string& from, const std::string& to);
  // "Culvert Summary Tables", or "Project Headwater Summary Table" while it is not written.
  static bool IsTableSection(const std::string& name, bool headwaterTableWritten);
  static int GetCulvertCount(const ECrossing& crossing);

  void SetCurrentCrossing(ECrossing* crossing);

  // ---- identification ----
  // The report's title (level 0) and under it the project's title and designer from the
  // project file and the run's date; an empty project text leaves its line out.
  void WriteReportTitle(const std::string& title);
  // The heading that opens a crossing's part (level 1) and a culvert's part (level 2): a
  // reader finds each by its name, and the next crossing never runs on from the last one.
  void WriteCrossingHeading();
  void WriteCulvertHeading();
  // A culvert of the current crossing by index; out of range clears it.
  void SetCurrentCulvert(int culvertIndex);

  // ---- crossing sections ----
  void WriteCrossingNotes();
  void WriteCrossingSummaryTable(const bool& si);
  void WriteCrossingRatingCurvePlot(const bool& si);
  // Nothing until the crossing's culvert stations are confirmed.
  void WriteCrossingFrontViewPlot(const bool& si);

  // ---- culvert input sections (culvert index into the current crossing) ----
  void WriteCulvertNotes(const int& level);
  void WriteCulvertData(const bool& si, int culvertIndex, const int& level);
  void WriteSiteData(const bool& si, int culvertIndex, const int& level);
  void WriteCulvertBarrelData(const bool& si, int culvertIndex, const int& level);

  // ---- culvert result sections ----
  // Landscape with narrow margins; portrait again unless nextIsTable. A pending title is
  // written first (level 0) and emptied.
  // What the Flow Type column's codes ("1-S2n", "6-FFt") mean: once, after the last crossing,
  // when a culvert summary table printed them (Word documents).
  void WriteFlowTypeKey();
  void WriteCulvertSummaryTable(const bool& si, int culvertIndex, const int& level,
                                bool nextIsTable, std::string& pendingTitle);
  void WriteCulvertPerformancePlot(const bool& si, const int& level);
  void WriteWaterSurfaceProfilePlot(const bool& si, const int& level);
  void WriteOvertoppingProfilePlot(const bool& si, const int& level);

  // ---- project sections ----
  // One row per culvert of every listed crossing; each crossing is analysed again first.
  void WriteProjectHeadwaterTable(const bool& si, bool nextIsTable, std::string& pendingTitle);
  void WriteProjectNotes();
  void WriteProjectUnits(const bool& si);
  void WriteOutletControlOption(const bool& si);

  // ---- input data ("QV7 Crossing Data"): the input grids' texts, filled off screen ----
  void WriteCrossingInput(const bool& si);
  // The points the crossing's input grid names but cannot show: the irregular channel's, the
  // entered rating curve's, the irregular roadway's (each a table under its heading).
  void WriteChannelPoints(const bool& si);
  void WriteEnteredRatingCurve(const bool& si);
  void WriteRoadwayPoints(const bool& si);
  void WriteCulvertInput(const bool& si, int culvertIndex);

  // ---- tailwater and roadway ----
  // typeNames: the names of channel types 1 to 6, in order.
  void WriteTailwaterData(const bool& si, const std::vector<std::string>& typeNames);
  void WriteTailwaterRatingCurve(const bool& si);
  void WriteTailwaterRatingCurvePlot(const bool& si);
  void WriteRoadwayData(const bool& si);

  std::vector<ECrossing*> m_crossings;     // report order; not owned
  int m_tableCounter = 0;                  // the last "Table %d" number written
  bool m_culvertSectionsWritten = false;   // of the current crossing
  bool m_flowTypesPrinted = false;         // a culvert summary table with its Flow Type column
  ECrossing* m_currentCrossing = nullptr;  // not owned
  EQV7CulvertCalcs* m_currentCulvert = nullptr;
  std::vector<std::string> m_sections;
  std::string m_runDate;  // under the title, as written (the frame sets today's)

 private:
  // The current crossing analysed at its overtopping discharge, which its culverts' tables and
  // profile plots read (OvertoppingPoint).
  struct OvertoppingAnalysis {
    const ECrossing* of = nullptr;
    double flow = 0.0;                    // cfs: the crossing's overtopping discharge
    int units = -1;                       // the unit system setting
    std::shared_ptr<ECrossing> crossing;  // null: the analysis failed
  };

  EQV7CulvertCalcs* Culvert(int culvertIndex) const;
  // The row of the culvert at the current crossing's overtopping point, in *from (the crossing
  // itself or the kept analysis); -1 without one.
  int OvertoppingPoint(ECrossing*& from);
  // The landscape result tables (culvert summary, project headwater table): the page turned
  // with narrow margins (narrower with a names column) and a pending title written first;
  // at the end the table, its footnote when due, and portrait again unless nextIsTable.
  void OpenResultTable(bool namesColumn, std::string& pendingTitle);
  // `note`, when not empty, is a paragraph of its own after the table and its footnote.
  void CloseResultTable(const ReportRow& header, ReportRows rows, bool footnote, bool nextIsTable,
                        const std::string& note = std::string());
  // Their shared columns, for discharge entry i and culvert c: total and culvert discharge,
  // headwater, inlet and outlet control depths, HW / D; then normal, critical, outlet depth.
  static void AppendControlTitles(ReportRow& header, bool si);
  static void AppendDepthTitles(ReportRow& header, bool si);
  void AppendControlCells(ReportRow& row, const EQV7Output& out, int i, int c,
                          bool& footnote) const;
  // A broken-back culvert's normal and critical depths are those of its runout section.
  void AppendDepthCells(ReportRow& row, const ECrossing& crossing, int i, int c) const;
  // The next table number, counted.
  int NextTable() { return ++m_tableCounter; }

  OvertoppingAnalysis m_overtoppingAnalysis;
};

// The six tailwater channel type names the frame hands to WriteTailwaterData.
std::vector<std::string> TailwaterChannelTypeNames();
