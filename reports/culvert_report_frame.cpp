// The report frame: which writer each section name reaches, and in what order. Project
// sections are written once, crossing sections once per crossing, and all culvert sections of
// a crossing as one block, culvert by culvert, at the place of the first culvert section name.
#include "reports/culvert_report_frame.h"

#include <algorithm>
#include <ctime>

#include "aop_data/low_flow_data.h"
#include "aop_data/reach_data.h"
#include "engine/crossing/crossing.h"
#include "foundation/settings/analysis_options.h"
#include "reports/aop/aop_sections.h"
#include "reports/crossing_analysis.h"
#include "reports/culvert_report.h"

namespace {

const char* const kReportTitle = "QV-7 Culvert Analysis Report";

const char* const kHeadwaterTable = "Project Headwater Summary Table";
const char* const kCulvertSummaryTables = "Culvert Summary Tables";

bool IsOneOf(const std::string& name, std::initializer_list<const char*> names) {
  return std::any_of(names.begin(), names.end(), [&name](const char* n) { return name == n; });
}

// A name that writes something of the current crossing (the project's sections and unknown
// names do not; the stream-simulation and low-flow names only with their record).
bool IsCrossingSection(const std::string& name, bool hasReach, bool hasLowFlow) {
  if (IsReachSectionName(name)) return hasReach;
  if (IsLowFlowSectionName(name)) return hasLowFlow;
  return IsCulvertSectionName(name) ||
         IsOneOf(name, {"Crossing Notes", "Crossing Summary Table", "Crossing Rating Curve Plot",
                        "Crossing Front View Plot", "Tailwater Data", "Tailwater Rating Curve",
                        "Tailwater Rating Curve Plot", "Roadway Data", "QV7 Crossing Data"});
}

// The stream-simulation and low-flow sections head their parts from level 1: in a culvert
// report they stand one level below their crossing's heading.
class NestedUnderCrossing {
 public:
  explicit NestedUnderCrossing(EReportWriter& writer) : m_writer(writer) {
    ++m_writer.m_headingOffset;
  }
  ~NestedUnderCrossing() { --m_writer.m_headingOffset; }
  NestedUnderCrossing(const NestedUnderCrossing&) = delete;
  NestedUnderCrossing& operator=(const NestedUnderCrossing&) = delete;

 private:
  EReportWriter& m_writer;
};

// One report's bookkeeping beside the writer.
class ReportFrame {
 public:
  explicit ReportFrame(ECulvertReport& report) : r(report) {}

  void Write() {
    // The list's one title: held back for the first table's landscape page when it opens
    // the report, otherwise a heading at once.
    std::string pendingTitle = kReportTitle;
    const std::vector<std::string>& sections = r.m_sections;
    if (!(sections.size() > 1 && ECulvertReport::IsTableSection(sections.front(), false))) {
      r.WriteReportTitle(pendingTitle);
      pendingTitle.clear();
    }
    for (ECrossing* crossing : r.m_crossings) {
      if (!crossing) continue;
      WriteCrossing(*crossing, pendingTitle);
    }
    // A held-back title whose table never came (no culverts) still heads the report.
    if (!pendingTitle.empty()) r.WriteReportTitle(pendingTitle);
    r.WriteFlowTypeKey();
  }

 private:
  void WriteCrossing(ECrossing& crossing, std::string& pendingTitle) {
    r.SetCurrentCrossing(&crossing);
    if (!crossing.m_computed) GetCrossingAnalysis().AnalyzeCrossing(crossing, false);
    r.m_culvertSectionsWritten = false;
    AOP::ReachData* reach = crossing.m_output.m_reachData.get();
    AOP::LowFlowData* lowFlow = crossing.m_output.m_lowFlowData.get();
    if (reach) reach->m_crossing = &crossing;
    if (lowFlow) lowFlow->m_crossing = &crossing;

    const std::vector<std::string>& sections = r.m_sections;
    const std::vector<std::string> typeNames = TailwaterChannelTypeNames();
    // The crossing's heading comes before its first own section, after the project's sections.
    bool headed = false;
    for (size_t j = 0; j < sections.size(); ++j) {
      const std::string& s = sections[j];
      if (!headed && IsCrossingSection(s, reach != nullptr, lowFlow != nullptr)) {
        r.WriteCrossingHeading();
        headed = true;
      }
      if (s == kHeadwaterTable && !m_headwaterWritten) {
        const bool nextIsTable =
            j + 1 < sections.size() && ECulvertReport::IsTableSection(sections[j + 1], false);
        r.WriteProjectHeadwaterTable(m_si, nextIsTable, pendingTitle);
        m_headwaterWritten = true;
      } else if (IsReachSectionName(s)) {
        if (reach) {
          reach->Compute();
          NestedUnderCrossing nested(r);
          WriteReachSection(*reach, r, s);
        }
      } else if (IsLowFlowSectionName(s)) {
        if (lowFlow) {
          lowFlow->Compute();
          NestedUnderCrossing nested(r);
          WriteLowFlowSection(*lowFlow, r, s);
        }
      } else if (s == "Project Notes") {
        if (!m_notesWritten) r.WriteProjectNotes();
        m_notesWritten = true;
      } else if (s == "Project Units") {
        if (!m_unitsWritten) r.WriteProjectUnits(m_si);
        m_unitsWritten = true;
      } else if (s == "Project Outlet Control Option") {
        if (!m_outletWritten) r.WriteOutletControlOption(m_si);
        m_outletWritten = true;
      } else if (s == "Crossing Notes") {
        r.WriteCrossingNotes();
      } else if (s == "Crossing Summary Table") {
        r.WriteCrossingSummaryTable(m_si);
      } else if (s == "Crossing Rating Curve Plot") {
        r.WriteCrossingRatingCurvePlot(m_si);
      } else if (s == "Crossing Front View Plot") {
        r.WriteCrossingFrontViewPlot(m_si);
      } else if (IsCulvertSectionName(s)) {
        WriteCulvertSections(pendingTitle);
      } else if (s == "Tailwater Data") {
        r.WriteTailwaterData(m_si, typeNames);
      } else if (s == "Tailwater Rating Curve") {
        r.WriteTailwaterRatingCurve(m_si);
      } else if (s == "Tailwater Rating Curve Plot") {
        r.WriteTailwaterRatingCurvePlot(m_si);
      } else if (s == "Roadway Data") {
        r.WriteRoadwayData(m_si);
      } else if (s == "QV7 Crossing Data") {
        r.WriteCrossingInput(m_si);
        for (int c = 0; c < ECulvertReport::GetCulvertCount(crossing); ++c)
          r.WriteCulvertInput(m_si, c);
      }
      // Anything else ("Project Data", unknown names) writes nothing.
    }
  }

  void WriteCulvertSections(std::string& pendingTitle) {
    const std::vector<std::string>& sections = r.m_sections;
    // Under the culvert's own heading (level 2).
    const int level = 3;
    if (r.m_culvertSectionsWritten) return;
    const int culverts = ECulvertReport::GetCulvertCount(*r.m_currentCrossing);
    for (int i = 0; i < culverts; ++i) {
      r.SetCurrentCulvert(i);
      r.WriteCulvertHeading();
      for (size_t j = 0; j < sections.size(); ++j) {
        const std::string& s = sections[j];
        if (s == "Culvert Notes") {
          r.WriteCulvertNotes(level);
        } else if (s == kCulvertSummaryTables) {
          const bool nextIsTable =
              j + 1 < sections.size() && ECulvertReport::IsTableSection(sections[j + 1], true);
          r.WriteCulvertSummaryTable(m_si, i, level, nextIsTable, pendingTitle);
        } else if (s == "Culvert Barrel Data") {
          r.WriteCulvertBarrelData(m_si, i, level);
        } else if (s == "Culvert Performance Plot") {
          r.WriteCulvertPerformancePlot(m_si, level);
        } else if (s == "Water Surface Profile Plot") {
          r.WriteWaterSurfaceProfilePlot(m_si, level);
        } else if (s == "Water Surface Profile Plot at Overtopping") {
          r.WriteOvertoppingProfilePlot(m_si, level);
        } else if (s == "Site Data") {
          r.WriteSiteData(m_si, i, level);
        } else if (s == "Culvert Data") {
          r.WriteCulvertData(m_si, i, level);
        }
      }
    }
    r.m_culvertSectionsWritten = true;
  }

  ECulvertReport& r;
  const bool m_si = IsSIUnits() != 0;
  bool m_headwaterWritten = false;
  bool m_notesWritten = false;
  bool m_unitsWritten = false;
  bool m_outletWritten = false;
};

// The local date of the run, year first (read the same in every country).
std::string TodayText() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  char text[16] = "";
  if (localtime_r(&now, &local)) std::strftime(text, sizeof text, "%Y-%m-%d", &local);
  return text;
}

}  // namespace

namespace {

// The report's section vocabulary in the order the report generator offers it, each with its
// place in the full report (0: not in it); the full report writes the tailwater plot before
// the tailwater table.
struct SectionName {
  const char* text;
  int fullReportPlace;
};
const SectionName kSectionNames[] = {
    {"Project Headwater Summary Table", 0},
    {"Project Data", 1},
    {"Project Notes", 2},
    {"Project Units", 3},
    {"Project Outlet Control Option", 4},
    {"Crossing Notes", 5},
    {"QV7 Crossing Data", 0},
    {"Crossing Summary Table", 6},
    {"Crossing Rating Curve Plot", 7},
    {"Crossing Front View Plot", 8},
    {"Culvert Notes", 9},
    {"Culvert Summary Tables", 10},
    {"Culvert Barrel Data", 11},
    {"Culvert Performance Plot", 12},
    {"Water Surface Profile Plot", 13},
    {"Water Surface Profile Plot at Overtopping", 0},
    {"Site Data", 14},
    {"Culvert Data", 15},
    {"Tailwater Data", 16},
    {"Tailwater Rating Curve", 18},
    {"Tailwater Rating Curve Plot", 17},
    {"Roadway Data", 19},
    {"AOP: Stream Simulation", 20},
    {"AOP: Cross-Sections", 21},
    {"AOP: Gradations", 22},
    {"Low Flow Hydraulics", 23},
    {"Low Flow Hydraulics: Gradations", 24},
    {"Low Flow Hydraulics: Plots", 25},
};

}  // namespace

const std::vector<std::string>& CulvertReportSectionNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> all;
    for (const SectionName& n : kSectionNames) all.emplace_back(n.text);
    return all;
  }();
  return names;
}

const std::vector<std::string>& FullReportSectionNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> full;
    for (const SectionName& n : kSectionNames) {
      if (n.fullReportPlace <= 0) continue;
      const auto at = static_cast<std::size_t>(n.fullReportPlace);
      if (full.size() < at) full.resize(at);
      full[at - 1] = n.text;
    }
    return full;
  }();
  return names;
}

bool IsCulvertSectionName(const std::string& name) {
  return IsOneOf(name, {"Culvert Notes", "Culvert Summary Tables", "Culvert Barrel Data",
                        "Culvert Performance Plot", "Water Surface Profile Plot",
                        "Water Surface Profile Plot at Overtopping", "Site Data", "Culvert Data"});
}

bool WriteCulvertReport(const std::string& documentPath, const int& reportType,
                        std::vector<ECrossing*> crossings, const std::vector<std::string>& sections,
                        const bool& collectRows, ScriptPlace place, bool finish) {
  ECulvertReport report;
  report.m_runDate = TodayText();
  report.m_crossings = std::move(crossings);
  report.m_sections = sections;
  report.m_collectRows = collectRows;
  report.m_tableCounter = 0;
  report.m_siUnits = IsSIUnits() != 0;
  report.SetDocumentPath(documentPath);
  report.m_reportType = reportType;
  // Nothing to report: no script, and no report program run on none.
  if (report.m_crossings.empty()) return true;
  // A script that is run and removed at once is nobody's to read beside the document: it is
  // written in a folder of the run's own, so a second run for the same document started
  // meanwhile cannot replace or remove its pictures.
  if (finish && place == ScriptPlace::BesideDocument) place = ScriptPlace::RunFolder;
  if (!report.BeginReport(place)) return false;
  ReportFrame(report).Write();
  if (finish) return report.EndReport();
  report.CloseScript();
  return report.IsScriptClosed();
}
