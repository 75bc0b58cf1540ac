// One run, one answer across the files a run writes beside the tables: the profile series
// (.plt), the flow records (.rsql) and the tables the full report builds from the same run.
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/crossing/analyze_crossing.h"
#include "invariant_checks.h"
#include "reports/culvert_report.h"

namespace invariants {

// Named, not anonymous: the unity build puts this file beside the other checks.
namespace one_answer_files {

// The .plt and .rsql files print six significant digits.
constexpr double kSixDigits = 5.0e-6;
// A culvert's flow search ends when its headwater is within this of the trial's (ft).
constexpr double kQBalanceHeadwater = 0.001;

std::string Fmt(const char* format, double a, double b = 0.0) {
  char text[200];
  std::snprintf(text, sizeof text, format, a, b);
  return text;
}

void Add(std::vector<Violation>& list, const char* what, const std::string& observed) {
  list.push_back(
      {kOneAnswer, std::string(InvariantName(kOneAnswer)) + "/" + what, observed, "", 0.0});
}

// A label without its spaces (the report's titles put one before the unit, the tables none).
std::string Squeezed(const std::string& label) {
  std::string s;
  for (size_t i = 0; i < label.size(); ++i) {
    if (label[i] == ' ') continue;
    if (label.compare(i, 2, "\xC2\xA0") == 0) {  // no-break space
      ++i;
      continue;
    }
    s += label[i];
  }
  return s;
}

double Cell(const ResultTable::Row* row, size_t j) {
  double v = NAN;
  if (!row || j >= row->cells.size() || !CellNumber(row->cells[j], v)) return NAN;
  return v;
}

// A culvert table's flow type in a row without its code ("5-JS1f" is "JS1f").
std::string FlowTypeOf(const ResultTable* culvert, size_t row) {
  const ResultTable::Row* types = culvert ? culvert->Find("Flow Type") : nullptr;
  std::string cell = types && row < types->cells.size() ? types->cells[row] : "-";
  while (!cell.empty() && cell.back() == ' ') cell.pop_back();
  const size_t dash = cell.find('-');
  if (dash != std::string::npos && dash + 1 < cell.size()) cell = cell.substr(dash + 1);
  return cell.empty() ? std::string("-") : cell;
}

// ---- .plt and .rsql: per culvert and flow row, the values they print

struct ProfileValues {
  double flow = NAN;       // cfs, as stored
  double headwater = NAN;  // shown units
  double tailwater = NAN;
  double streambed = NAN;
  std::string overtops;     // .rsql: "true" or "false"
  double depthRatio = NAN;  // .rsql: the culvert's own headwater depth over its rise
};

// culvert -> flow row -> values; a series' last point gives its level.
std::map<int, std::map<int, ProfileValues>> ReadProfiles(const std::string& text, bool records) {
  std::map<int, std::map<int, ProfileValues>> out;
  std::istringstream in(text);
  std::string line, series;
  int culvert = -1, row = -1;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const auto value = [&](const char* key) { return line.substr(std::string(key).size()); };
    if (line.rfind("Culvert: ", 0) == 0)
      culvert = std::atoi(value("Culvert: ").c_str());
    else if (line.rfind("FlowProfile: ", 0) == 0)
      row = std::atoi(value("FlowProfile: ").c_str());
    else if (culvert < 0 || row < 0)
      continue;
    else if (line.rfind("FlowProfileFlow: ", 0) == 0)
      out[culvert][row].flow = std::atof(value("FlowProfileFlow: ").c_str());
    else if (records && line.rfind("Overtops: ", 0) == 0)
      out[culvert][row].overtops = value("Overtops: ");
    else if (records && line.rfind("HeadwaterToDepth: ", 0) == 0)
      out[culvert][row].depthRatio = std::atof(value("HeadwaterToDepth: ").c_str());
    else if (line.rfind("Series:\t", 0) == 0)
      series = value("Series:\t");
    else if (line.rfind("point:\t", 0) == 0) {
      double x = 0.0, y = 0.0;
      if (std::sscanf(line.c_str() + 7, "%lf %lf", &x, &y) != 2) continue;
      ProfileValues& v = out[culvert][row];
      if (series == "Headwater")
        v.headwater = y;
      else if (series == "Tailwater")
        v.tailwater = y;
      else if (series == "Streambed")
        v.streambed = y;
    }
  }
  return out;
}

// ---- the report's tables, as its script holds them

struct ReportTable {
  std::vector<std::string> header;
  std::vector<std::vector<std::string>> rows;
};

std::vector<std::string> ScriptCells(const std::string& line) {
  std::vector<std::string> cells;
  std::istringstream in(line);
  std::string cell;
  std::getline(in, cell, '\t');  // the keyword
  while (std::getline(in, cell, '\t'))
    cells.push_back(cell.size() >= 2 ? cell.substr(1, cell.size() - 2) : cell);
  return cells;
}

// The crossing summary and each culvert's summary, as the full report writes them for the run.
std::vector<ReportTable> ReportTables(ECrossing& x, bool si, const std::string& folder) {
  std::vector<ReportTable> tables;
  ECulvertReport report;
  report.SetDocumentPath((std::filesystem::path(folder) / "Report.docx").string());
  if (!report.BeginReport(ScriptPlace::BesideDocument)) return tables;
  report.SetCurrentCrossing(&x);
  report.WriteCrossingSummaryTable(si);
  std::string title;
  for (int k = 0; k < static_cast<int>(x.m_culverts.size()); ++k) {
    report.SetCurrentCulvert(k);
    report.WriteCulvertSummaryTable(si, k, 2, false, title);
  }
  report.CloseScript();
  std::ifstream in(report.GetScriptPath(), std::ios::binary);
  std::string line;
  ReportTable table;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.rfind("DATA", 0) == 0) table.rows.push_back(ScriptCells(line));
    if (line.rfind("WRITE_TABLE", 0) == 0) {
      table.header = ScriptCells(line);
      tables.push_back(table);
      table = ReportTable{};
    }
  }
  std::filesystem::remove_all(std::filesystem::path(folder) / "Report");
  std::filesystem::remove(report.GetScriptPath());
  return tables;
}

std::string Trimmed(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  while (!s.empty() && s.front() == ' ') s.erase(0, 1);
  return s;
}

// Two shown values of one quantity: the same text, or numbers one unit of the last place
// apart at most (the writers convert to SI by calls of their own, so a last-bit difference
// may move a rounding at a half). The marks after a number ("~" controlling, "*" below the
// invert) are each table's notes on the value, not the value.
bool SameShown(const std::string& a, const std::string& b) {
  if (Trimmed(a) == Trimmed(b)) return true;
  double x = 0.0, y = 0.0;
  if (!CellNumber(a, x) || !CellNumber(b, y)) return false;
  return std::fabs(x - y) <= 2.0 * kShownHalfUnit + 1e-9;
}

// "report-" and the column's title in lower case, words joined by '-', without its unit:
// the kind names the quantity that disagrees.
std::string ColumnKind(const std::string& title) {
  std::string kind = "report-";
  bool gap = false;
  for (size_t i = 0; i < title.size() && title[i] != '('; ++i) {
    const unsigned char ch = static_cast<unsigned char>(title[i]);
    if (std::isalnum(ch)) {
      if (gap && kind.back() != '-') kind += '-';
      kind += static_cast<char>(std::tolower(ch));
      gap = false;
    } else {
      gap = true;
    }
  }
  // The crossing summary names each culvert's flow after the culvert.
  const bool named = kind.size() > 17 && kind.compare(kind.size() - 10, 10, "-discharge") == 0 &&
                     kind != "report-total-discharge" && kind != "report-roadway-discharge" &&
                     kind != "report-culvert-discharge";
  return named ? "report-culvert-discharge" : kind;
}

// The report table's columns against the rows of the same labels in a result table, flow by
// flow (the report's rows beyond the result's columns are its overtopping row); the first
// disagreeing row of each column.
void CompareTable(const ReportTable& report, const ResultTable& result, const std::string& where,
                  std::vector<Violation>& found) {
  for (size_t col = 0; col < report.header.size(); ++col) {
    const std::string label = Squeezed(report.header[col]);
    const ResultTable::Row* row = nullptr;
    // The report prints the result tables' units its own way ("(cms)" as "(m³/s)"), and a
    // label without a unit may carry a note in parentheses ("Iterations (last row: ...)").
    for (const ResultTable::Row& r : result.rows) {
      const std::string want = Squeezed(PrintedHeader(r.label));
      if (label == want || (want.find('(') == std::string::npos && label.rfind(want + "(", 0) == 0))
        row = &r;
    }
    if (!row) continue;
    for (size_t j = 0; j < report.rows.size() && j < row->cells.size(); ++j) {
      if (col >= report.rows[j].size()) continue;
      // A header that names the text of its last row ("Iterations (last row: Overtopping)")
      // leaves that row's cell empty, so the column holds numbers only.
      if (j + 1 == report.rows.size() && report.rows[j][col].empty() &&
          label.find("(lastrow:" + Squeezed(row->cells[j]) + ")") != std::string::npos)
        continue;
      if (!SameShown(report.rows[j][col], row->cells[j])) {
        Add(found, ColumnKind(report.header[col]).c_str(),
            where + " " + report.header[col] + " row " + std::to_string(j) + ": report '" +
                report.rows[j][col] + "', result table '" + row->cells[j] + "'");
        break;  // the first row of each column: one quantity's fault does not hide another's
      }
    }
  }
}

std::vector<Violation> CheckFiles(const CheckedCrossing& c, const std::string& scratchFolder) {
  std::vector<Violation> found;
  if (!c.base.computed) return found;
  const ResultTable* summary = FindTable(c.tables, 0, -1);
  if (!summary) return found;
  const bool si = c.generated.options.units == 1;
  const double toCfs = si ? kCfsPerCms : 1.0;
  const ResultTable::Row* hw = summary->Find("Headwater Elevation");
  const ResultTable::Row* total = summary->Find("Total Discharge");
  const double crest = c.generated.crossing.m_roadway.GetMinCrestElevation() * (si ? 0.3048 : 1.0);

  double worstMiss = 0.0;
  Violation worst;
  // The profile series and the flow records print the run's flows (cfs) and levels.
  for (const bool records : {false, true}) {
    const auto profiles = ReadProfiles(records ? c.base.rsql : c.base.plt, records);
    const char* file = records ? ".rsql" : ".plt";
    bool reported = false;
    for (const auto& [k, rows] : profiles) {
      const ResultTable* culvert = FindTable(c.tables, 1, k);
      const ResultTable::Row* twDepth = culvert ? culvert->Find("Tailwater Depth") : nullptr;
      for (const auto& [j, v] : rows) {
        const size_t row = static_cast<size_t>(j);
        const double q = Cell(total, row) * toCfs;
        if (!reported && std::isfinite(v.flow) && std::isfinite(q) &&
            std::fabs(v.flow - q) >
                kShownHalfUnit * toCfs + kSixDigits * std::fabs(v.flow) + 1e-9) {
          Add(found, records ? "rsql-flow" : "plt-flow",
              std::string(file) + Fmt(" flow %.6g cfs, crossing summary %.6g cfs", v.flow, q) +
                  " (culvert " + std::to_string(k) + ", row " + std::to_string(j) + ")");
          reported = true;
        }
        const double h = Cell(hw, row);
        if (!reported && std::isfinite(v.headwater) && std::isfinite(h) &&
            std::fabs(v.headwater - h) > kShownHalfUnit + kSixDigits * std::fabs(h) + 1e-9) {
          Add(found, "plt-headwater",
              Fmt(".plt headwater %.6g, crossing summary %.6g", v.headwater, h) + " (culvert " +
                  std::to_string(k) + ", row " + std::to_string(j) + ")");
          reported = true;
        }
        const double depth = Cell(twDepth, row);
        const double plotted = v.tailwater - v.streambed;
        if (!reported && std::isfinite(plotted) && std::isfinite(depth) &&
            std::fabs(plotted - depth) >
                kShownHalfUnit + 2.0 * kSixDigits * std::fabs(v.tailwater) + 1e-9) {
          Add(found, "plt-tailwater",
              Fmt(".plt tailwater %.6g above the streambed, culvert summary depth %.6g", plotted,
                  depth) +
                  " (culvert " + std::to_string(k) + ", row " + std::to_string(j) + ")");
          reported = true;
        }
        // Overtopping: the records' flag against the crossing headwater and the crest.
        if (!reported && records && std::isfinite(h) && !v.overtops.empty()) {
          const bool over = v.overtops == "true";
          if ((over && h < crest - kShownHalfUnit) || (!over && h > crest + kShownHalfUnit)) {
            Add(found, "rsql-overtops",
                std::string(".rsql Overtops ") + v.overtops +
                    Fmt(" at headwater %.2f, crest %.3f", h, crest) + " (culvert " +
                    std::to_string(k) + ", row " + std::to_string(j) + ")");
            reported = true;
          }
        }
        // A flowing culvert's own headwater in a row the balance closed is the crossing's: the
        // culvert's flow search meets its trial headwater within 0.001 ft.
        const size_t kk = static_cast<size_t>(k);
        const double carried = Cell(culvert ? culvert->Find("Culvert Discharge") : nullptr, row);
        // Every row and culvert: the largest miss is the size the reviewed list bounds.
        if (records && std::isfinite(v.depthRatio) && std::isfinite(h) &&
            carried > kShownHalfUnit && row < c.base.balanced.size() && c.base.balanced[row] &&
            kk < c.base.rise.size()) {
          const double toShown = si ? 0.3048 : 1.0;
          const double own = (c.base.inletInvert[kk] + v.depthRatio * c.base.rise[kk]) * toShown;
          const double tol = kQBalanceHeadwater * toShown + kShownHalfUnit +
                             kSixDigits * std::fabs(v.depthRatio * c.base.rise[kk]) + 1e-9;
          const double miss = std::fabs(own - h) / toShown;  // ft
          if (std::fabs(own - h) > tol && miss > worstMiss) {
            worstMiss = miss;
            worst = Violation{};
            worst.invariant = kOneAnswer;
            worst.kind = std::string(InvariantName(kOneAnswer)) + "/rsql-culvert-headwater";
            worst.observed = Fmt(".rsql culvert headwater %.3f, crossing summary %.2f", own, h) +
                             " (culvert " + std::to_string(k) + ", row " + std::to_string(j) + ")";
            worst.cause = FlowTypeOf(culvert, row) + " " + CauseContext(c, kk);
            worst.size = miss;
          }
        }
      }
    }
  }

  if (worstMiss > 0.0) found.push_back(worst);

  // The report's tables built from the same run.
  ApplyOptions(c.generated.options);
  ECrossing x = c.generated.crossing;
  if (!AnalyzeCrossing(x, false)) return found;
  const std::vector<ReportTable> report = ReportTables(x, si, scratchFolder);
  const size_t culverts = c.generated.crossing.m_culverts.size();
  if (report.size() != 1 + culverts) {
    Add(found, "report-table",
        "the report wrote " + std::to_string(report.size()) + " tables for " +
            std::to_string(culverts) + " culverts");
    return found;
  }
  // The crossing summary's rows are the result table's columns, its overtopping column too.
  CompareTable(report[0], *summary, "crossing summary", found);
  for (size_t k = 0; k < culverts; ++k) {
    const ResultTable* table = FindTable(c.tables, 1, static_cast<int>(k));
    if (table)
      CompareTable(report[1 + k], *table, "culvert " + std::to_string(k) + " summary", found);
  }
  return found;
}

}  // namespace one_answer_files

std::vector<Violation> CheckOneAnswerFiles(const CheckedCrossing& c,
                                           const std::string& scratchFolder) {
  return one_answer_files::CheckFiles(c, scratchFolder);
}

}  // namespace invariants
