// The table modes: the ".table" file of forward and reverse flow tables for every crossing
// and its variant without roadway overtopping, or one head-tailwater grid per crossing.
#include "app/flow_tables.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <sstream>

#include "app/crossing_restore.h"
#include "app/shared_memory_link.h"
#include "engine/crossing.h"
#include "foundation/command_line_options.h"
#include "foundation/file_replacement.h"
#include "foundation/text_helpers.h"
#include "foundation/units.h"
#include "foundation/xy_interpolate.h"
#include "project/project_store.h"
#include "reports/crossing_analysis.h"

namespace {

// The first flows of a table reach past this flow...
constexpr double kFirstFlowLimit = 5000.0;   // cfs
// ...and a row whose last headwater stays below the table's top extends them tenfold, up
// to this limit.
constexpr double kFlowExtensionLimit = 1e9;   // cfs
// A row whose analyses keep returning too few headwaters gives up after this many.
constexpr int kMaxRowAnalyses = 20;
// A flow this small needs no converged balance.
constexpr double kNoFlow = 0.0001;   // cfs
// Grid cells: elevations this close count as equal.
constexpr double kCellTolerance = 0.001;   // ft
constexpr const char* kCrLf = "\r\n";
constexpr const char* kNoOvertoppingSuffix = "-NoQV7Overtopping";

// The table's top lies above the roadway crest by a share of the largest rise (ft).
double TopAboveCrest(double a_riseMax) {
  const double share = a_riseMax > 12.0 ? 0.25 : a_riseMax > 6.0 ? 0.5 : 1.0;
  return share * a_riseMax;
}

double NextFlow(double a_flow, double a_constant, double a_coefficient) {
  return (a_flow + a_constant) * a_coefficient;
}

double FirstFlow(double a_constant) { return a_constant <= 0.0 ? 1.0 : 0.0; }   // cfs

bool Flag(const std::vector<bool>& a_flags, std::size_t a_index) {
  return a_index < a_flags.size() && a_flags[a_index];
}

// The flows' discharge list: user flows, and the overtopping row after them.
void SetTableFlows(ECrossing& a_crossing, const std::vector<double>& a_flows) {
  crossingFlow::ECrossingFlow& f = a_crossing.m_output.m_crossingFlow;
  f.SetMethod(crossingFlow::kUserDefined);
  f.SetNumFlows(static_cast<int>(a_flows.size()) + 1);
  f.m_userSeries.SetSize(static_cast<int>(a_flows.size()));
  std::vector<double> y = a_flows;
  y.push_back(0.0);
  f.m_userSeries.SetYValues(y);
}

// Converged balance of the crossing, of its headwater refinement and of every culvert.
bool ConvergedAt(const ECrossing& a_crossing, std::size_t a_flow) {
  const EQV7Output& out = a_crossing.m_output;
  if (!Flag(a_crossing.m_balanceConverged, a_flow) || !Flag(out.m_refinementFlags, a_flow)) {
    return false;
  }
  if (a_flow >= out.m_culvertBalanceConverged.size()) return false;
  const std::vector<bool>& culverts = out.m_culvertBalanceConverged[a_flow];
  for (std::size_t c = 0; c < a_crossing.m_culverts.size(); ++c) {
    if (!Flag(culverts, c)) return false;
  }
  return true;
}

std::string Fixed(double a_value) { return DoubleToStringFixed(a_value, 6); }

void WriteTable(std::ostream& a_out, const FlowTable& a_table, const char* a_name,
                const char* a_comment) {
  a_out << a_name << '\t' << a_table.tailwaters.size() + 1 << '\t' << a_table.flows.size() + 1
        << '\t' << a_comment << kCrLf;
  a_out << Fixed(-999.0);
  for (std::size_t j = 0; j < a_table.flows.size(); ++j) a_out << '\t' << Fixed(a_table.GetFlow(j));
  a_out << kCrLf;
  for (std::size_t r = 0; r < a_table.tailwaters.size(); ++r) {
    a_out << Fixed(a_table.GetTailwater(r));
    for (std::size_t j = 0; j < a_table.flows.size(); ++j) {
      a_out << '\t' << Fixed(a_table.GetValue(r, j));
    }
    a_out << kCrLf;
  }
}

// Appends what the text holds to the file being written and empties it; false when the
// file could not take it.
bool WriteTextSoFar(std::ostringstream& a_text, FileReplacement& a_file) {
  const bool written = a_file.Write(a_text.str());
  a_text.str(std::string());
  return written;
}

// Records a file that could not be written.
void ReportUnwritten(ESharedMemoryLink& a_link, const std::string& a_path) {
  std::cerr << "The file " << a_path << " could not be written" << std::endl;
  a_link.unwrittenFiles.push_back(a_path);
}

}  // namespace

double FlowTable::GetFlow(std::size_t a_column) const {
  const double q = flows[a_column];
  return siOutput ? ConvertUnits("cfs", "cms", q) : q;
}

double FlowTable::GetTailwater(std::size_t a_row) const {
  const double z = tailwaters[a_row];
  return siOutput ? ConvertUnits("ft", "m", z) : z;
}

double FlowTable::GetValue(std::size_t a_row, std::size_t a_column) const {
  const double z = values[a_row][a_column];
  // The no-value mark stays what it is in either unit system.
  return siOutput && z != kNoTableValue ? ConvertUnits("ft", "m", z) : z;
}

void FlowTable::AppendToRow(std::size_t a_row, double a_value) {
  if (a_row == values.size()) values.emplace_back();
  values[a_row].push_back(a_value);
}

std::vector<double> FirstTableFlows(double a_flowConstant, double a_flowCoefficient,
                                    int a_barrels, bool a_siUnits, double* a_next) {
  const double c = a_flowConstant;
  double extra = 0.0;
  if (a_barrels >= 2) extra = c <= 0.0 ? a_barrels : (a_barrels - 1) * c;
  if (a_siUnits) extra = c;
  std::vector<double> flows;
  double q = FirstFlow(c);
  // CheckTableSettings makes sure the flows grow; the guard only keeps the loop finite.
  while (flows.empty() || (q <= kFirstFlowLimit && q > flows.back())) {
    flows.push_back(q);
    q = NextFlow(q, c, a_flowCoefficient) + extra;
    extra = 0.0;
  }
  if (a_next) *a_next = q;
  return flows;
}

std::string CheckTableSettings(const ESharedMemoryLink& a_link) {
  const double c = a_link.siUnits ? ConvertUnits("cms", "cfs", a_link.flowConstant)
                                  : a_link.flowConstant;
  const double q0 = FirstFlow(c);
  // (Q + c) * coefficient grows for every Q from q0 on only then.
  if (!(a_link.flowCoefficient >= 1.0) || !(NextFlow(q0, c, a_link.flowCoefficient) > q0)) {
    return "FLOWCOEF and FLOWCONST must make the flows grow (FLOWCOEF at least 1)";
  }
  if (!(a_link.tailwaterIncrement > 0.0)) return "TWINC must be greater than 0";
  if (a_link.gridMode && !(a_link.headwaterIncrement > 0.0)) {
    return "HWINC must be greater than 0";
  }
  return std::string();
}

bool ComputeCrossingTables(ESharedMemoryLink& a_link, ECrossing& a_crossing, FlowTable& a_table) {
  DischargeRestore keepDischarges(a_crossing);
  TailwaterRestore keepTailwater(a_crossing);

  double c = a_link.flowConstant;
  a_link.headwaterStep = a_link.headwaterIncrement;
  a_link.tailwaterStep = a_link.tailwaterIncrement;
  if (a_link.siUnits) {
    c = ConvertUnits("cms", "cfs", c);
    a_link.headwaterStep = ConvertUnits("m", "ft", a_link.headwaterStep);
    a_link.tailwaterStep = ConvertUnits("m", "ft", a_link.tailwaterStep);
  }
  a_table.siOutput = a_link.siUnits;

  EQV7Output& out = a_crossing.m_output;
  double outletMin = kHighestDouble;
  double riseMax = 0.0;
  int barrelsMax = 1;
  for (std::size_t i = 0; i < a_crossing.m_culverts.size(); ++i) {
    EQV7CulvertCalcs& culvert = a_crossing.m_culverts[i];
    culvert.ComputeSiteGeometry(out, static_cast<int>(i), true);
    if (i < out.m_outletInvertElev.size()) outletMin = std::min(outletMin, out.m_outletInvertElev[i]);
    riseMax = std::max(riseMax, culvert.m_rise);
    barrelsMax = std::max(barrelsMax, culvert.m_siteData.m_numberOfBarrels);
  }
  if (a_crossing.m_culverts.empty()) outletMin = kLowestDouble;

  const double tw0 = std::max(outletMin, keepTailwater.SavedInvert());
  keepTailwater.SetConstant(tw0, tw0);

  std::vector<double>& flows = a_table.flows;
  double nextQ = 0.0;   // cfs: the flow after the last one of the list
  flows = FirstTableFlows(c, a_link.flowCoefficient, barrelsMax, a_link.siUnits, &nextQ);

  double top = a_crossing.m_roadway.m_crestElevation + TopAboveCrest(riseMax);
  const double maxElevation = a_link.siUnits ? ConvertUnits("m", "ft", a_link.maxElevationForTable)
                                             : a_link.maxElevationForTable;
  if (maxElevation > top) top = maxElevation;
  const bool flattening = !g_optNoFlattening;
  SetTableFlows(a_crossing, flows);

  const int expectedRows =
      std::max(1, static_cast<int>((top - tw0) / a_link.tailwaterStep));
  double progressMark = 0.0;
  double extensionLimit = kFirstFlowLimit;
  std::vector<double> maxima;
  const std::vector<double>& headwaters = out.m_headwaterElev;

  a_table.tailwaters.clear();
  a_table.values.clear();
  for (std::size_t r = 0;; ++r) {
    const double tw = tw0 + static_cast<double>(r) * a_link.tailwaterStep;
    SetConstantTailwater(a_crossing, tw);

    int analyses = 0;
    auto analyse = [&] {
      while (analyses < kMaxRowAnalyses) {
        a_crossing.m_computed = false;
        GetCrossingAnalysis().AnalyzeCrossing(a_crossing, false);
        ++analyses;
        if (headwaters.size() >= flows.size()) return true;
      }
      return false;
    };
    bool complete = analyse();
    bool extended = false;
    while (complete && headwaters[flows.size() - 1] < top && extensionLimit < kFlowExtensionLimit) {
      extensionLimit = std::min(10.0 * extensionLimit, kFlowExtensionLimit);
      do {
        flows.push_back(nextQ);
        nextQ = NextFlow(nextQ, c, a_link.flowCoefficient);
      } while (nextQ <= extensionLimit);
      SetTableFlows(a_crossing, flows);
      extended = true;
      complete = analyse();
    }
    if (extended && r > 0) {
      // The earlier rows are computed again for the longer flow list, so every row has
      // the table's full width.
      a_table.tailwaters.clear();
      a_table.values.clear();
      r = static_cast<std::size_t>(-1);
      continue;
    }
    a_table.tailwaters.push_back(tw);

    const std::size_t n = flows.size();
    double running = kLowestDouble;
    if (r == 0 && flattening) maxima.assign(n, kLowestDouble);
    std::vector<double> row(n, kNoTableValue);
    std::vector<double> validFlows, validHeadwaters;
    std::vector<std::size_t> gaps;
    for (std::size_t j = 0; j < n; ++j) {
      const bool valid = j < headwaters.size() && (ConvergedAt(a_crossing, j) || flows[j] <= kNoFlow);
      if (!valid) {
        gaps.push_back(j);
        continue;
      }
      double h = headwaters[j];
      validFlows.push_back(flows[j]);
      validHeadwaters.push_back(h);
      if (flattening) {
        double v = std::max(h, maxima[j]);
        v = std::max(v, running);
        maxima[j] = v;
        running = v;
        h = v;
      }
      row[j] = std::max(h, tw);
    }
    if (!gaps.empty() && !validFlows.empty()) {
      const InterpolateXYQV::EXYInterpolate line(validFlows, validHeadwaters);
      for (const std::size_t g : gaps) {
        double h = 0.0;
        if (line.Interpolate(flows[g], h, true)) row[g] = h;
      }
    }
    for (std::size_t j = 1; j < n; ++j) row[j] = std::max(row[j], row[j - 1]);
    for (const double v : row) a_table.AppendToRow(r, v);

    const double done = static_cast<double>(r + 1) / expectedRows;
    if (done >= progressMark) {
      progressMark += 0.1;
      std::cout << "Table computations " << DoubleToStringFixed(done * 100.0, 1)
                << " % completed." << std::endl;
    }
    if (tw0 + static_cast<double>(r + 1) * a_link.tailwaterStep > top ||
        !(a_link.tailwaterStep > 0.0)) {
      break;
    }
  }
  return true;
}

bool ESharedMemoryLink::BuildFlowTables() {
  unwrittenFiles.clear();
  // Every file is written beside its target and takes its place only when whole, so a
  // kill or a failure leaves the older file as it was. Each one is tried before anything
  // is computed: a file that cannot be written ends the mode at once.
  const std::string path = projectFolder + projectName + ".table";
  FileReplacement table;
  if (!table.Begin(path)) ReportUnwritten(*this, path);
  if (gridMode) {
    for (const ECrossing& crossing : g_crossings) {
      const std::string grid = GridFilePath(crossing.m_crossGuid);
      FileReplacement probe;
      if (!GridIsUpToDate(grid) && !probe.Begin(grid)) ReportUnwritten(*this, grid);
    }
  }
  if (!unwrittenFiles.empty()) return false;

  std::ostringstream text;
  text << "QV7_FLOW_TABLE" << kCrLf << (siUnits ? "UNITS SI" : "UNITS EN") << kCrLf
       << "NUMBER_OF_CROSSINGS\t" << 2 * g_crossings.size() << kCrLf;

  BuildCrossingVariants();
  const std::size_t n = g_crossings.size();
  for (std::size_t i = 0; i < n; ++i) {
    ECrossing& crossing = g_crossings[i];
    std::cout << "Starting Culvert Crossing: " << crossing.m_name << " (" << i + 1 << " of " << n
              << ")." << std::endl;
    if (crossing.m_roadway.m_crestLength < 0.0) crossing.m_roadway.m_crestLength = 0.0;
    TablesForCrossing(crossing, text);
    TablesForCrossingNoOvertopping(crossing, text);
    if (!WriteTextSoFar(text, table)) break;
  }
  if (!WriteTextSoFar(text, table) || !table.Commit()) ReportUnwritten(*this, path);
  return unwrittenFiles.empty();
}

std::string ESharedMemoryLink::GridFilePath(const GuidValue& a_guid) const {
  return projectFolder + GuidToString(a_guid) + ".txt";
}

bool ESharedMemoryLink::GridIsUpToDate(const std::string& a_grid) const {
  // A grid written after the project's last change is up to date; a folder or anything else
  // of that name is no grid.
  std::error_code typeError, gridError, projectError;
  if (!std::filesystem::is_regular_file(a_grid, typeError)) return false;
  const auto gridTime = std::filesystem::last_write_time(a_grid, gridError);
  const auto projectTime = std::filesystem::last_write_time(GetProjectFileName(), projectError);
  return !gridError && !projectError && gridTime > projectTime;
}

bool ESharedMemoryLink::TablesForCrossing(const ECrossing& a_crossing, std::ostream& a_file) {
  return gridMode ? WriteFlowGrid(a_crossing.m_crossGuid, false)
                  : WriteCrossingTables(a_crossing.m_crossGuid, a_file, false);
}

bool ESharedMemoryLink::TablesForCrossingNoOvertopping(const ECrossing& a_crossing,
                                                       std::ostream& a_file) {
  return gridMode ? WriteFlowGrid(a_crossing.m_crossGuid, true)
                  : WriteCrossingTables(a_crossing.m_crossGuid, a_file, true);
}

bool ESharedMemoryLink::WriteCrossingTables(const GuidValue& a_guid, std::ostream& a_file,
                                            bool a_noOvertopping) {
  // The variant lists are the store's own vectors; the lookup only hands them out const.
  ECrossing* crossing = const_cast<ECrossing*>(FindCrossingVariantByGuid(a_guid, false, a_noOvertopping));
  ECrossing* reversed = const_cast<ECrossing*>(FindCrossingVariantByGuid(a_guid, true, a_noOvertopping));
  if (!crossing || !reversed) return false;

  FlowTable forward, reverse;
  std::cout << "Starting Forward Table. " << std::endl;
  ComputeCrossingTables(*this, *crossing, forward);
  std::cout << "Starting Reverse Table. " << std::endl;
  ComputeCrossingTables(*this, *reversed, reverse);

  const char* suffix = a_noOvertopping ? kNoOvertoppingSuffix : "";
  a_file << "CROSSINGID\t " << GuidToString(crossing->m_crossGuid) << suffix << kCrLf;
  a_file << "CROSSINGNAME\t\"" << crossing->m_name << suffix << '"' << kCrLf;
  WriteTable(a_file, forward, "FORWARD_TABLE", "!number_of_rows (Tailwaters) number_of_columns (Q)");
  WriteTable(a_file, reverse, "REVERSE_TABLE", "!number_of_rows (Headwaters) number_of_columns (Q)");
  return true;
}

bool ESharedMemoryLink::WriteFlowGrid(const GuidValue& a_guid, bool a_noOvertopping) {
  (void)a_noOvertopping;   // both passes write the grid of the project's crossing
  ECrossing* crossing = FindHostCrossing(a_guid);
  if (!crossing) return false;
  const std::string grid = GridFilePath(crossing->m_crossGuid);
  if (GridIsUpToDate(grid)) return true;

  FileReplacement file;
  if (!file.Begin(grid)) {
    ReportUnwritten(*this, grid);
    return false;
  }
  std::ostringstream text;

  const double crest = crossing->m_roadway.m_crestElevation;
  GetCrossingAnalysis().AnalyzeCrossing(*crossing, false);
  TailwaterRestore keepTailwater(*crossing);
  const EQV7Output& out = crossing->m_output;
  double inletMin = kHighestDouble, outletMin = kHighestDouble, riseMax = 0.0;
  for (std::size_t i = 0; i < crossing->m_culverts.size(); ++i) {
    if (i < out.m_inletInvertElev.size()) inletMin = std::min(inletMin, out.m_inletInvertElev[i]);
    if (i < out.m_outletInvertElev.size()) outletMin = std::min(outletMin, out.m_outletInvertElev[i]);
    riseMax = std::max(riseMax, crossing->m_culverts[i].m_rise);
  }
  if (crossing->m_culverts.empty()) outletMin = kLowestDouble;
  headwaterStep = siUnits ? ConvertUnits("m", "ft", headwaterIncrement) : headwaterIncrement;
  tailwaterStep = siUnits ? ConvertUnits("m", "ft", tailwaterIncrement) : tailwaterIncrement;

  const double tw0 = std::max(outletMin, keepTailwater.SavedInvert());
  keepTailwater.SetConstant(tw0, tw0);
  const double top = crest + TopAboveCrest(riseMax);

  auto valueCell = [&](double a, double b) {
    return (b > a && b >= inletMin + minHeadwaterDepth) || (b < a && a >= tw0 + minHeadwaterDepth);
  };
  auto zeroCell = [&](double a, double b) {
    return (b > a && std::fabs(b - inletMin) < kCellTolerance) ||
           (b < a && std::fabs(a - tw0) < kCellTolerance);
  };
  auto levelCell = [&](double a, double b) { return std::fabs(a - b) < kCellTolerance; };
  auto elevation = [&](double z) { return DoubleToString(siUnits ? ConvertUnits("ft", "m", z) : z); };
  auto column = [&](int k) { return inletMin + k * headwaterStep; };

  text << "TW\\HW\t" << elevation(inletMin);
  // Steps that are not above 0 give one column and one row.
  const bool stepsOk = headwaterStep > 0.0 && tailwaterStep > 0.0;
  for (int k = 1; k == 1 || (stepsOk && column(k) < top); ++k) {
    const double b = column(k);
    if (valueCell(tw0, b) || zeroCell(tw0, b)) text << '\t' << elevation(b);
  }
  text << kCrLf;

  for (int r = 0; r == 0 || (stepsOk && tw0 + r * tailwaterStep < crest); ++r) {
    const double a = tw0 + r * tailwaterStep;
    text << elevation(a);
    for (int k = 0; k == 0 || (stepsOk && column(k) < top); ++k) {
      const double b = column(k);
      if (zeroCell(a, b) || levelCell(a, b)) {
        text << "\t0";
      } else if (valueCell(a, b)) {
        double q = std::max(0.0, FlowForHeadwaterAndTailwater(a_guid, b, a));
        if (siUnits) q = ConvertUnits("cfs", "cms", q);
        text << '\t' << DoubleToString(q);
      }
    }
    text << kCrLf;
    if (!WriteTextSoFar(text, file)) break;
  }
  if (!WriteTextSoFar(text, file) || !file.Commit()) ReportUnwritten(*this, grid);
  return false;
}
