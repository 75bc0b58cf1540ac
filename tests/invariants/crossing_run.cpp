// The crossing through the check, the analysis and the result and project files.
#include "crossing_run.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "foundation/settings/analysis_options.h"
#include "project/project_file.h"
#include "project/project_store.h"
#include "project/validation.h"
#include "reports/crossing_analysis.h"
#include "reports/host_result_files.h"
#include "reports/output_table_vector.h"

namespace invariants {

// The search is pinned to position 0, so a label's beginning is enough: "Headwater" finds a row
// labelled "Headwater Elevation (ft)". The first such row in file order wins. The pointer refers
// into rows, so it dangles once rows grows or the table goes.
const ResultTable::Row* ResultTable::Find(const std::string& labelStart) const {
  for (const Row& r : rows)
    if (r.label.rfind(labelStart, 0) == 0) return &r;
  return nullptr;
}

// These settings belong to the process, not to a crossing, and stay in force after the call;
// Compute and SaveProject therefore set them anew each time.
void ApplyOptions(const ProjectOptions& options) {
  SetUnitSystemFlag(options.units ? 1 : 0);
  SetOutletControlOptionValue(options.outletControl);
  SetExitLossOptionValue(options.exitLoss);
}

bool PassesInputCheck(ECrossing& crossing, std::string* problem) {
  std::vector<std::string> titles, messages;
  // ValidateCrossingForRun returns true when it refuses, hence the negation. On a pass, problem is
  // left untouched.
  if (!ValidateCrossingForRun(crossing, titles, messages)) return true;
  if (problem)
    *problem = titles.empty() ? "" : titles[0] + ": " + (messages.empty() ? "" : messages[0]);
  return false;
}

RunOutput Compute(const ECrossing& source, const ProjectOptions& options) {
  ApplyOptions(options);
  // The check and the analysis take a non-const crossing, so they work on a copy and the caller's
  // source stays as it was.
  ECrossing crossing = source;
  RunOutput out;
  if (!PassesInputCheck(crossing)) return out;
  GetCrossingAnalysis().AnalyzeCrossing(crossing, false);
  out.computed = crossing.m_computed;
  out.balanced = crossing.m_balanceConverged;
  out.tailwater = crossing.m_output.m_TWELEV;
  // Embedment is held in inches: 6 in over an invert at 100.0 ft gives 100.5 ft.
  for (const EQV7CulvertCalcs& c : crossing.m_culverts) {
    // An embedded barrel's ratio stands on its bed and the rise open above it.
    out.inletInvert.push_back(c.m_siteData.m_inletElevation + c.m_embedmentDepth / 12.0);
    out.rise.push_back(c.OpenRise());
  }
  // The output block holds one culvert's inlet geometry at a time: each is computed again on
  // a copy, after the files are written.
  for (size_t k = 0; k < crossing.m_culverts.size(); ++k) {
    // Culvert and output block are both copies, so crossing.m_output still holds the analysis's
    // values when the writer reads it below.
    EQV7CulvertCalcs culvert = crossing.m_culverts[k];
    EQV7Output geometry = crossing.m_output;
    culvert.ComputeSiteGeometry(geometry, static_cast<int>(k), true);
    // A throat at 98.5 ft under an invert at 100.0 ft gives 98.5. Without an invert the NAN stays
    // even if a throat is set, because std::min keeps its first argument when the comparison is
    // false.
    double lowest = k < geometry.m_inletInvertElev.size() ? geometry.m_inletInvertElev[k] : NAN;
    if (geometry.m_throatElevSet) lowest = std::min(lowest, geometry.m_throatElev);
    out.lowestInletInvert.push_back(lowest);
  }
  std::ostringstream rst, rsql, plt;
  g_writeResultPictures = false;
  EOutputTableVector writer;
  writer.m_crossing = &crossing;
  writer.WriteResults(rst, rsql, plt);
  out.rst = rst.str();
  out.rsql = rsql.str();
  out.plt = plt.str();
  return out;
}

bool SaveProject(const std::string& path, const ECrossing& crossing,
                 const ProjectOptions& options) {
  ApplyOptions(options);
  std::vector<ECrossing> list{crossing};
  return WriteProjectFile(path, list);
}

bool ReopenProject(const std::string& path, ECrossing& crossing, ProjectOptions& options) {
  // Clearing store and options first means that what is returned comes from the file, not from an
  // earlier run.
  ResetProjectStore();
  ResetAnalysisOptions();
  const ProjectReadResult read = ReadProjectFile(path, true);
  if (!read.Complete() || g_crossings.size() != 1) return false;
  // Copied out before the store is reset below. On the failure return above, neither output
  // argument has been changed.
  crossing = g_crossings[0];
  options.units = GetUnitSystemFlag() ? 1 : 0;
  options.outletControl = GetOutletControlOptionValue();
  options.exitLoss = GetExitLossOptionValue();
  ResetProjectStore();
  return true;
}

std::vector<ResultTable> ParseTables(const std::string& rst) {
  std::vector<ResultTable> tables;
  std::istringstream in(rst);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.rfind("Table: ", 0) == 0) {
      tables.emplace_back();
      tables.back().type = std::atoi(line.c_str() + 7);
      continue;
    }
    if (tables.empty() || line.empty()) continue;
    ResultTable& t = tables.back();
    // Read as a header only until the table has its first row; later, a line starting this way is
    // kept as data.
    if (line.rfind("Culvert: ", 0) == 0 && t.rows.empty()) {
      t.culvert = std::atoi(line.c_str() + 9);
      continue;
    }
    if (line.rfind("BrokenBack: ", 0) == 0 && t.rows.empty()) continue;
    if (line.rfind("Dialog: ", 0) == 0) {
      t.dialog = line.substr(8);
      continue;
    }
    if (line.rfind("CrossingGUID", 0) == 0 || line == "EndCrossing") continue;
    ResultTable::Row row;
    std::istringstream cells(line);
    std::string cell;
    bool first = true;
    // Empty cells between commas are kept so columns stay aligned: "Q, 1.00,,3.00" gives label "Q"
    // and cells "1.00", "" and "3.00".
    while (std::getline(cells, cell, ',')) {
      while (!cell.empty() && cell.front() == ' ') cell.erase(0, 1);
      if (first)
        row.label = cell;
      else
        row.cells.push_back(cell);
      first = false;
    }
    t.rows.push_back(row);
  }
  return tables;
}

bool CellNumber(const std::string& cell, double& value, std::string* marker) {
  if (cell.empty()) return false;
  char* end = nullptr;
  // "12.34*" gives 12.34 with marker "*", while "12.34 ft" is refused below. The value may be
  // overwritten even when the result is false.
  value = std::strtod(cell.c_str(), &end);
  if (!end || end == cell.c_str()) return false;
  // A controlling or noted value carries a marker ("~", "*", "**") after its digits.
  const std::string rest(end);
  if (rest.find_first_not_of("~*") != std::string::npos) return false;
  if (marker) *marker = rest;
  return true;
}

void ResetProgramState() {
  ResetProjectStore();
  ResetAnalysisOptions();
  ResetHostResultFiles();
}

}  // namespace invariants
