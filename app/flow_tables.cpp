// The table modes: the ".table" file of forward and reverse flow tables for every crossing
// and its variant without roadway overtopping, or one head-tailwater grid per crossing.
#include "app/flow_tables.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "app/input_check.h"
#include "app/shared_memory_link.h"
#include "engine/crossing/crossing.h"
#include "foundation/settings/command_line_options.h"
#include "foundation/settings/computation_settings.h"
#include "foundation/files/file_replacement.h"
#include "foundation/text/text_helpers.h"
#include "foundation/numbers/units.h"
#include "foundation/numbers/xy_interpolate.h"
#include "project/project_store.h"
#include "reports/crossing_analysis.h"

namespace {

// The table modes compute on the store's variant records (copies the mode made of the
// project's crossings): the discharge data and the tailwater channel's type, constant
// elevation and invert they set for a table are put back on every path, so that the next
// table of the same variant starts as the first did.
// The constant tailwater elevation of channel type 6 lives in entry 0 of the per-flow
// tailwater elevations.
void SetConstantTailwater(ECrossing& a_crossing, double a_elevation) {
  std::vector<double>& tw = a_crossing.m_output.m_TWELEV;
  if (tw.empty()) tw.resize(1, 0.0);
  tw[0] = a_elevation;
}

class DischargeRestore {
 public:
  explicit DischargeRestore(ECrossing& a_crossing)
      : m_flows(a_crossing.m_output.m_crossingFlow), m_saved(m_flows) {}
  ~DischargeRestore() { m_flows = m_saved; }
  DischargeRestore(const DischargeRestore&) = delete;
  DischargeRestore& operator=(const DischargeRestore&) = delete;

 private:
  crossingFlow::ECrossingFlow& m_flows;
  const crossingFlow::ECrossingFlow m_saved;
};

class TailwaterRestore {
 public:
  explicit TailwaterRestore(ECrossing& a_crossing)
      : m_crossing(a_crossing),
        m_type(a_crossing.m_tailwaterChannel.m_channelType),
        m_hadConstant(!a_crossing.m_output.m_TWELEV.empty()),
        m_constant(m_hadConstant ? a_crossing.m_output.m_TWELEV[0] : 0.0),
        m_invert(a_crossing.m_tailwaterChannel.m_invertElevation) {}
  ~TailwaterRestore() {
    m_crossing.m_tailwaterChannel.m_channelType = m_type;
    if (m_hadConstant) SetConstantTailwater(m_crossing, m_constant);
    m_crossing.m_tailwaterChannel.m_invertElevation = m_invert;
  }
  TailwaterRestore(const TailwaterRestore&) = delete;
  TailwaterRestore& operator=(const TailwaterRestore&) = delete;

  // A constant tailwater elevation over the given channel invert (ft).
  void SetConstant(double a_elevation, double a_invert) {
    m_crossing.m_tailwaterChannel.m_channelType = kTailwaterConstantElevation;
    SetConstantTailwater(m_crossing, a_elevation);
    m_crossing.m_tailwaterChannel.m_invertElevation = a_invert;
  }

 private:
  ECrossing& m_crossing;
  const int m_type;
  const bool m_hadConstant;
  const double m_constant;
  const double m_invert;
};

// True when the grid file's first line is the header and its rows begin with the labels.
bool GridHasLayout(const std::string& a_grid, const std::string& a_header,
                   const std::vector<std::string>& a_rowLabels) {
  std::ifstream in(a_grid, std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  if (lines.size() != a_rowLabels.size() + 1 || lines[0] != a_header) return false;
  for (std::size_t r = 0; r < a_rowLabels.size(); ++r) {
    if (lines[r + 1].substr(0, lines[r + 1].find('\t')) != a_rowLabels[r]) return false;
  }
  return true;
}

// The first flows of a table reach past this flow...
constexpr double kFirstFlowLimit = 5000.0;  // cfs
// ...and a row whose last headwater stays below the table's top extends them tenfold, up
// to this limit.
constexpr double kFlowExtensionLimit = 1e9;  // cfs
// A row whose analyses keep returning too few headwaters gives up after this many.
constexpr int kMaxRowAnalyses = 20;
// A flow this small needs no converged balance.
constexpr double kNoFlow = 0.0001;  // cfs
// Grid cells: elevations this close count as equal.
constexpr double kCellTolerance = 0.001;  // ft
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

double FirstFlow(double a_constant) { return a_constant <= 0.0 ? 1.0 : 0.0; }  // cfs

// Where a table starts and ends, from the record's site geometry (computed here).
struct TableSpanOfCrossing {
  double firstTailwater = 0.0;  // ft: the first row, TW0
  double top = 0.0;             // ft: the table's top
  double lowestInlet = 0.0;     // ft: the first headwater column of a grid
  double crest = 0.0;           // ft: the grid's rows stay below it
  double riseMax = 0.0;         // ft
  int barrelsMax = 1;
};

TableSpanOfCrossing SpanOfTable(const ESharedMemoryLink& a_link, ECrossing& a_crossing) {
  const TableModeSettings& settings = a_link.settings;
  TableSpanOfCrossing span;
  EQV7Output& out = a_crossing.m_output;
  double outletMin = kHighestDouble;
  span.lowestInlet = kHighestDouble;
  for (std::size_t i = 0; i < a_crossing.m_culverts.size(); ++i) {
    EQV7CulvertCalcs& culvert = a_crossing.m_culverts[i];
    culvert.ComputeSiteGeometry(out, static_cast<int>(i), true);
    if (i < out.m_outletInvertElev.size())
      outletMin = std::min(outletMin, out.m_outletInvertElev[i]);
    if (i < out.m_inletInvertElev.size())
      span.lowestInlet = std::min(span.lowestInlet, out.m_inletInvertElev[i]);
    span.riseMax = std::max(span.riseMax, culvert.m_rise);
    span.barrelsMax = std::max(span.barrelsMax, culvert.m_siteData.m_numberOfBarrels);
  }
  if (a_crossing.m_culverts.empty()) outletMin = kLowestDouble;
  span.firstTailwater = std::max(outletMin, a_crossing.m_tailwaterChannel.m_invertElevation);
  span.crest = a_crossing.m_roadway.m_crestElevation;
  span.top = span.crest + TopAboveCrest(span.riseMax);
  if (!settings.gridMode) {
    const double maxElevation = settings.siUnits
                                    ? ConvertUnits("m", "ft", settings.maxElevationForTable)
                                    : settings.maxElevationForTable;
    if (maxElevation > span.top) span.top = maxElevation;
  }
  return span;
}

// Values a, a + step, ... from a on: while not above b (a table's rows), or while below b
// (a grid's rows and columns); the first always. In double: settings may ask for more than
// any integer holds.
double StepCount(double a_from, double a_to, double a_step, bool a_toIncluded) {
  if (!(a_step > 0.0)) return 1.0;
  const double steps = std::floor((a_to - a_from) / a_step);
  if (!(steps >= 0.0)) return 1.0;
  const bool last = a_toIncluded || a_from + steps * a_step < a_to;
  return std::max(1.0, steps + (last ? 1.0 : 0.0));
}

// The flows of the first list up to kFirstFlowLimit, counted without building the list;
// stops counting past kMaxTableColumns.
std::size_t FirstFlowCount(double a_constant, double a_coefficient) {
  double q = FirstFlow(a_constant);
  std::size_t n = 0;
  double last = 0.0;
  while (n <= kMaxTableColumns && (n == 0 || (q <= kFirstFlowLimit && q > last))) {
    ++n;
    last = q;
    q = NextFlow(q, a_constant, a_coefficient);
  }
  return n;
}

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

// Converged balance of the crossing and of every culvert. The refinement flag of a flow is
// not asked: below overtopping a lone culvert's balance runs no refinement, and the flag
// holds the roadway rating's search at that flow, which a short crest cannot bracket; its
// verdict would throw away sound headwaters of the crossing.
bool ConvergedAt(const ECrossing& a_crossing, std::size_t a_flow) {
  const EQV7Output& out = a_crossing.m_output;
  if (!Flag(a_crossing.m_balanceConverged, a_flow)) return false;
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

// Records a file that could not be written, with the system's reason.
void ReportUnwritten(ESharedMemoryLink& a_link, const std::string& a_path,
                     const FileReplacement& a_file) {
  std::cerr << "The file " << a_path << " could not be written";
  if (!a_file.Problem().empty()) std::cerr << ": " << a_file.Problem();
  std::cerr << std::endl;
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

std::vector<double> FirstTableFlows(double a_flowConstant, double a_flowCoefficient, int a_barrels,
                                    bool a_siUnits, double* a_next) {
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
  const TableModeSettings& settings = a_link.settings;
  const double c =
      settings.siUnits ? ConvertUnits("cms", "cfs", settings.flowConstant) : settings.flowConstant;
  const double q0 = FirstFlow(c);
  const double q1 = NextFlow(q0, c, settings.flowCoefficient);
  // (Q + c) * coefficient grows for every Q from q0 on only then.
  if (!(settings.flowCoefficient >= 1.0) || !(q1 > q0)) {
    return "FLOWCOEF and FLOWCONST must make the flows grow (FLOWCOEF at least 1)";
  }
  // A first step past the first list's range leaves the table without the flows it is for.
  if (!(q1 <= kFirstFlowLimit)) {
    return "FLOWCOEF and FLOWCONST must give a second flow of at most 5000 cfs";
  }
  if (FirstFlowCount(c, settings.flowCoefficient) > kMaxTableColumns) {
    return "FLOWCOEF and FLOWCONST give more than " + std::to_string(kMaxTableColumns) +
           " flows up to 5000 cfs";
  }
  if (!(settings.tailwaterIncrement > 0.0)) return "TWINC must be greater than 0";
  if (!(settings.headwaterIncrement > 0.0)) return "HWINC must be greater than 0";
  if (!(settings.minHeadwaterDepth >= 0.0)) return "MINHWDEPTH must be 0 or more";
  return CheckSearchLimits();
}

std::string CheckSearchLimits() {
  const std::string range =
      " from " + std::to_string(kMinSearchLimit) + " to " + std::to_string(kMaxSearchLimit);
  if (g_maxIteration < kMinSearchLimit || g_maxIteration > kMaxSearchLimit) {
    return "MAXITERATION must be" + range;
  }
  if (g_maxRecursion < kMinSearchLimit || g_maxRecursion > kMaxSearchLimit) {
    return "MAXRECURSION must be" + range;
  }
  return std::string();
}

std::string CheckTableSize(const ESharedMemoryLink& a_link, ECrossing& a_crossing) {
  const TableModeSettings& settings = a_link.settings;
  const TableSpanOfCrossing span = SpanOfTable(a_link, a_crossing);
  const auto feet = [&](double a_value) {
    return settings.siUnits ? ConvertUnits("m", "ft", a_value) : a_value;
  };
  const double twStep = feet(settings.tailwaterIncrement);
  double rows = 0.0, columns = 0.0;
  const char* rowSetting = "TWINC";
  const char* columnSetting = "FLOWCOEF and FLOWCONST";
  if (settings.gridMode) {
    rows = StepCount(span.firstTailwater, span.crest, twStep, false);
    columns = StepCount(span.lowestInlet, span.top, feet(settings.headwaterIncrement), false);
    columnSetting = "HWINC";
  } else {
    rows = StepCount(span.firstTailwater, span.top, twStep, true);
    const double c = settings.siUnits ? ConvertUnits("cms", "cfs", settings.flowConstant)
                                      : settings.flowConstant;
    // The first step raised for several barrels gives no more flows than this.
    columns = static_cast<double>(FirstFlowCount(c, settings.flowCoefficient));
    if (span.top > span.crest + TopAboveCrest(span.riseMax))
      rowSetting = "TWINC and MAXELEVATIONFORTABLE";
  }
  const std::string what = settings.gridMode ? "grid" : "table";
  const std::string name =
      "The " + what + " of the crossing " + a_crossing.m_name + " would have more than ";
  if (rows > static_cast<double>(kMaxTableRows)) {
    return name + std::to_string(kMaxTableRows) + " rows (" + rowSetting + ")";
  }
  if (columns > static_cast<double>(kMaxTableColumns)) {
    return name + std::to_string(kMaxTableColumns) + " columns (" + columnSetting + ")";
  }
  if (rows * columns > static_cast<double>(kMaxTableCells)) {
    return name + std::to_string(kMaxTableCells) + " cells (" + rowSetting + ", " + columnSetting +
           ")";
  }
  return std::string();
}

bool ComputeCrossingTables(ESharedMemoryLink& a_link, ECrossing& a_crossing, FlowTable& a_table) {
  const TableModeSettings& settings = a_link.settings;
  DischargeRestore keepDischarges(a_crossing);
  TailwaterRestore keepTailwater(a_crossing);

  double c = settings.flowConstant;
  a_link.headwaterStep = settings.headwaterIncrement;
  a_link.tailwaterStep = settings.tailwaterIncrement;
  if (settings.siUnits) {
    c = ConvertUnits("cms", "cfs", c);
    a_link.headwaterStep = ConvertUnits("m", "ft", a_link.headwaterStep);
    a_link.tailwaterStep = ConvertUnits("m", "ft", a_link.tailwaterStep);
  }
  a_table.siOutput = settings.siUnits;

  EQV7Output& out = a_crossing.m_output;
  const TableSpanOfCrossing span = SpanOfTable(a_link, a_crossing);
  const double tw0 = span.firstTailwater;
  const double top = span.top;
  keepTailwater.SetConstant(tw0, tw0);

  std::vector<double>& flows = a_table.flows;
  double nextQ = 0.0;  // cfs: the flow after the last one of the list
  flows = FirstTableFlows(c, settings.flowCoefficient, span.barrelsMax, settings.siUnits, &nextQ);

  const bool flattening = !settings.noFlattening;
  SetTableFlows(a_crossing, flows);

  const double rowCount = StepCount(tw0, top, a_link.tailwaterStep, true);
  // The extension ends at the column and cell limits as it ends at its largest flow.
  const std::size_t columnLimit = static_cast<std::size_t>(
      std::min(static_cast<double>(kMaxTableColumns),
               std::floor(static_cast<double>(kMaxTableCells) / rowCount)));
  const int expectedRows =
      std::max(1, static_cast<int>(std::min(rowCount, static_cast<double>(kMaxTableRows))) - 1);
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
    while (complete && headwaters[flows.size() - 1] < top && extensionLimit < kFlowExtensionLimit &&
           flows.size() < columnLimit) {
      extensionLimit = std::min(10.0 * extensionLimit, kFlowExtensionLimit);
      do {
        flows.push_back(nextQ);
        nextQ = NextFlow(nextQ, c, settings.flowCoefficient);
      } while (nextQ <= extensionLimit && flows.size() < columnLimit);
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
      const bool valid =
          j < headwaters.size() && (ConvergedAt(a_crossing, j) || flows[j] <= kNoFlow);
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
      std::cout << "Table computations " << DoubleToStringFixed(done * 100.0, 1) << " % completed."
                << std::endl;
    }
    if (tw0 + static_cast<double>(r + 1) * a_link.tailwaterStep > top ||
        !(a_link.tailwaterStep > 0.0)) {
      break;
    }
  }
  return true;
}

std::string ESharedMemoryLink::SelectTableCrossings() {
  for (const ReplacedCrossingGuid& r : ReplacedCrossingGuids()) {
    std::cerr << "The crossing " << r.crossing << " has the GUID " << r.from
              << " of a crossing before it; its tables and grid use the GUID " << r.to
              << ", the same at every run until the project is saved" << std::endl;
  }
  crossingsWithoutTables.assign(g_crossings.size(), false);
  for (std::size_t i = 0; i < g_crossings.size(); ++i) {
    // On a copy: the check may analyse, and the tables start from the records as read.
    ECrossing checked = g_crossings[i];
    crossingsWithoutTables[i] =
        !CrossingPassesInputCheck(checked, "no table was computed for it", settings.checks);
  }
  // The mirrored record of each crossing starts its table at the other end.
  BuildCrossingVariants();
  for (std::size_t i = 0; i < g_crossings.size(); ++i) {
    if (crossingsWithoutTables[i]) continue;
    const GuidValue& guid = g_crossings[i].m_crossGuid;
    for (const bool mirrored : {false, true}) {
      const ECrossing* record = FindCrossingVariantByGuid(guid, mirrored, false);
      if (!record) continue;
      // The size needs the site geometry, computed on a copy: the store is not edited.
      ECrossing sized = *record;
      const std::string problem = CheckTableSize(*this, sized);
      if (!problem.empty()) return problem;
      if (settings.gridMode) break;  // a grid is of the project's crossing only
    }
  }
  return std::string();
}

bool ESharedMemoryLink::BuildFlowTables() {
  unwrittenFiles.clear();
  // Every file is written beside its target and takes its place only when whole, so a
  // kill or a failure leaves the older file as it was. Each one is tried before anything
  // is computed: a file that cannot be written ends the mode at once.
  const std::string path = settings.projectFolder + settings.projectName + ".table";
  const std::size_t n = g_crossings.size();
  const auto skipped = [&](std::size_t a_index) { return Flag(crossingsWithoutTables, a_index); };
  // A grid run writes no table blocks: a table written before stays as it is. Anything
  // else of that name is in the way as for the table modes.
  std::error_code statusError;
  const bool writeTable =
      !settings.gridMode || !std::filesystem::is_regular_file(path, statusError);
  FileReplacement table;
  if (writeTable && !table.Begin(path)) ReportUnwritten(*this, path, table);
  if (settings.gridMode) {
    for (std::size_t i = 0; i < n; ++i) {
      if (skipped(i)) continue;
      const std::string grid = GridFilePath(g_crossings[i].m_crossGuid);
      FileReplacement probe;
      if (!GridIsUpToDate(grid) && !probe.Begin(grid)) ReportUnwritten(*this, grid, probe);
    }
  }
  if (!unwrittenFiles.empty()) return false;

  std::size_t tabled = 0;
  for (std::size_t i = 0; i < n; ++i) tabled += skipped(i) ? 0 : 1;
  std::ostringstream text;
  text << "QV7_FLOW_TABLE" << kCrLf << (settings.siUnits ? "UNITS SI" : "UNITS EN") << kCrLf
       << "NUMBER_OF_CROSSINGS\t" << 2 * tabled << kCrLf;

  BuildCrossingVariants();
  for (std::size_t i = 0; i < n; ++i) {
    if (skipped(i)) continue;
    const ECrossing& crossing = g_crossings[i];
    std::cout << "Starting Culvert Crossing: " << crossing.m_name << " (" << i + 1 << " of " << n
              << ")." << std::endl;
    TablesForCrossing(crossing, text);
    TablesForCrossingNoOvertopping(crossing, text);
    if (writeTable && !WriteTextSoFar(text, table)) break;
  }
  if (writeTable && (!WriteTextSoFar(text, table) || !table.Commit())) {
    ReportUnwritten(*this, path, table);
  }
  return unwrittenFiles.empty();
}

std::string ESharedMemoryLink::GridFilePath(const GuidValue& a_guid) const {
  return settings.projectFolder + GuidToString(a_guid) + ".txt";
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
  return settings.gridMode ? WriteFlowGrid(a_crossing.m_crossGuid, false)
                           : WriteCrossingTables(a_crossing.m_crossGuid, a_file, false);
}

bool ESharedMemoryLink::TablesForCrossingNoOvertopping(const ECrossing& a_crossing,
                                                       std::ostream& a_file) {
  return settings.gridMode ? WriteFlowGrid(a_crossing.m_crossGuid, true)
                           : WriteCrossingTables(a_crossing.m_crossGuid, a_file, true);
}

bool ESharedMemoryLink::WriteCrossingTables(const GuidValue& a_guid, std::ostream& a_file,
                                            bool a_noOvertopping) {
  const ECrossing* crossing = FindCrossingVariantByGuid(a_guid, false, a_noOvertopping);
  const ECrossing* reversed = FindCrossingVariantByGuid(a_guid, true, a_noOvertopping);
  if (!crossing || !reversed) return false;

  // Each table asks its headwaters of a scratch copy of the store's variant, made fresh for
  // it, so that the store is never edited and every table starts from the record as built.
  FlowTable forward, reverse;
  std::cout << "Starting Forward Table. " << std::endl;
  {
    ECrossing scratch = *crossing;
    ComputeCrossingTables(*this, scratch, forward);
  }
  std::cout << "Starting Reverse Table. " << std::endl;
  {
    ECrossing scratch = *reversed;
    ComputeCrossingTables(*this, scratch, reverse);
  }

  const char* suffix = a_noOvertopping ? kNoOvertoppingSuffix : "";
  a_file << "CROSSINGID\t " << GuidToString(crossing->m_crossGuid) << suffix << kCrLf;
  a_file << "CROSSINGNAME\t\"" << crossing->m_name << suffix << '"' << kCrLf;
  WriteTable(a_file, forward, "FORWARD_TABLE",
             "!number_of_rows (Tailwaters) number_of_columns (Q)");
  WriteTable(a_file, reverse, "REVERSE_TABLE",
             "!number_of_rows (Headwaters) number_of_columns (Q)");
  return true;
}

bool ESharedMemoryLink::WriteFlowGrid(const GuidValue& a_guid, bool a_noOvertopping) {
  (void)a_noOvertopping;  // both passes write the grid of the project's crossing
  const ECrossing* crossing = HostRecord(a_guid);
  if (!crossing) return false;
  const std::string grid = GridFilePath(crossing->m_crossGuid);
  const bool newerThanProject = GridIsUpToDate(grid);

  const double crest = crossing->m_roadway.m_crestElevation;
  // The inverts as computed, on a copy: a grid never edits the project's record.
  ECrossing computed = *crossing;
  GetCrossingAnalysis().AnalyzeCrossing(computed, false);
  const EQV7Output& out = computed.m_output;
  double inletMin = kHighestDouble, outletMin = kHighestDouble, riseMax = 0.0;
  for (std::size_t i = 0; i < computed.m_culverts.size(); ++i) {
    if (i < out.m_inletInvertElev.size()) inletMin = std::min(inletMin, out.m_inletInvertElev[i]);
    if (i < out.m_outletInvertElev.size())
      outletMin = std::min(outletMin, out.m_outletInvertElev[i]);
    riseMax = std::max(riseMax, computed.m_culverts[i].m_rise);
  }
  if (computed.m_culverts.empty()) outletMin = kLowestDouble;
  const auto feet = [&](double a_value) {
    return settings.siUnits ? ConvertUnits("m", "ft", a_value) : a_value;
  };
  headwaterStep = feet(settings.headwaterIncrement);
  tailwaterStep = feet(settings.tailwaterIncrement);

  const double tw0 = std::max(outletMin, crossing->m_tailwaterChannel.m_invertElevation);
  const double top = crest + TopAboveCrest(riseMax);

  auto valueCell = [&](double a, double b) {
    const double depth = settings.minHeadwaterDepth;
    return (b > a && b >= inletMin + depth) || (b < a && a >= tw0 + depth);
  };
  auto zeroCell = [&](double a, double b) {
    return (b > a && std::fabs(b - inletMin) < kCellTolerance) ||
           (b < a && std::fabs(a - tw0) < kCellTolerance);
  };
  auto levelCell = [&](double a, double b) { return std::fabs(a - b) < kCellTolerance; };
  auto elevation = [&](double z) {
    return DoubleToString(settings.siUnits ? ConvertUnits("ft", "m", z) : z);
  };
  auto column = [&](int k) { return inletMin + k * headwaterStep; };

  std::string header = "TW\\HW\t" + elevation(inletMin);
  // Steps that are not above 0 give one column and one row.
  const bool stepsOk = headwaterStep > 0.0 && tailwaterStep > 0.0;
  for (int k = 1; k == 1 || (stepsOk && column(k) < top); ++k) {
    const double b = column(k);
    if (valueCell(tw0, b) || zeroCell(tw0, b)) header += '\t' + elevation(b);
  }
  std::vector<std::string> rowLabels;
  for (int r = 0; r == 0 || (stepsOk && tw0 + r * tailwaterStep < crest); ++r) {
    rowLabels.push_back(elevation(tw0 + r * tailwaterStep));
  }
  // A grid newer than the project is kept only when it holds the headwaters and tailwaters
  // (steps and units) asked for now.
  if (newerThanProject && GridHasLayout(grid, header, rowLabels)) {
    // The pass without overtopping finds the grid its first pass wrote.
    if (!a_noOvertopping) {
      std::cout << "Grid " << grid << " of " << crossing->m_name << " is up to date." << std::endl;
    }
    return true;
  }

  FileReplacement file;
  if (!file.Begin(grid)) {
    ReportUnwritten(*this, grid, file);
    return false;
  }
  std::cout << "Starting Grid " << grid << " of " << crossing->m_name << "." << std::endl;
  std::ostringstream text;
  text << header << kCrLf;

  // Progress by rows, in tenths, as the flow tables report theirs.
  const double rowCount = static_cast<double>(rowLabels.size());
  double progressMark = 0.0;
  for (int r = 0; r == 0 || (stepsOk && tw0 + r * tailwaterStep < crest); ++r) {
    const double a = tw0 + r * tailwaterStep;
    text << elevation(a);
    for (int k = 0; k == 0 || (stepsOk && column(k) < top); ++k) {
      const double b = column(k);
      if (zeroCell(a, b) || levelCell(a, b)) {
        text << "\t0";
      } else if (valueCell(a, b)) {
        double q = std::max(0.0, search.Flow(a_guid, b, a));
        if (settings.siUnits) q = ConvertUnits("cfs", "cms", q);
        text << '\t' << DoubleToString(q);
      }
    }
    text << kCrLf;
    const double done = static_cast<double>(r + 1) / rowCount;
    if (done >= progressMark) {
      progressMark += 0.1;
      std::cout << "Grid computations " << DoubleToStringFixed(done * 100.0, 1) << " % completed."
                << std::endl;
    }
    if (!WriteTextSoFar(text, file)) break;
  }
  if (!WriteTextSoFar(text, file) || !file.Commit()) ReportUnwritten(*this, grid, file);
  // The next crossing's grid needs none of this one's scratch copies.
  search.Forget();
  return false;
}
