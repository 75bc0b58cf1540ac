// The crossing analysis driver: AnalyzeCrossing, the crossing computation's outer
// steps and the profile of one culvert for the plot.

#include "engine/crossing/analyze_crossing.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/barrel/shape_db_apply.h"
#include "engine/crossing/crossing.h"
#include "engine/crossing/flow_balance.h"
#include "engine/crossing/rating_bracket.h"
#include "foundation/hdf5/model_data.h"
#include "foundation/scope_guard.h"
#include "foundation/shape_db/shape_db.h"
#include "foundation/numbers/units.h"
#include "platform/desktop/busy_hook.h"

const char* const kNegativeLengthWarningStart =
    "The following culvert(s) have a negative culvert length: ";
const char* const kNegativeLengthWarningEnd =
    ".  This negative length can sometimes happen if you are defining a side tapered or slope "
    "tapered inlet and have entered a large face width (much greater than your culvert span or "
    "diameter).  If this is the case, decreasing your face width should correct the problem.  "
    "This can happen even if your inlet and outlet stations are correct.";

namespace {

// An embedded culvert's entered values, put back after the computation.
struct EmbeddedEntry {
  size_t culvert = 0;
  int shapeCode = 1;
  double rise = 0.0;
  double embedment = 0.0;
  bool toePairRaised = false;
  double upstreamElevation = 0.0;
  double downstreamElevation = 0.0;
  bool invertPairRaised = false;
  double inletElevation = 0.0;
  double outletElevation = 0.0;
  bool breaksRaised = false;
  SiteData::BreakElevations breaks;
};

AOP::AOPBaseData* IterationRecord(const std::shared_ptr<AOP::ReachData>& reach,
                                  const std::shared_ptr<AOP::LowFlowData>& lowFlow,
                                  bool lowFlowFirst) {
  AOP::AOPBaseData* first = lowFlowFirst ? static_cast<AOP::AOPBaseData*>(lowFlow.get())
                                         : static_cast<AOP::AOPBaseData*>(reach.get());
  AOP::AOPBaseData* second = lowFlowFirst ? static_cast<AOP::AOPBaseData*>(reach.get())
                                          : static_cast<AOP::AOPBaseData*>(lowFlow.get());
  if (first != nullptr && first->m_bedRoughnessIteration) return first;
  if (second != nullptr && second->m_bedRoughnessIteration) return second;
  return nullptr;
}

// Puts back, on every path out of AnalyzeCrossing, what it changed for the run.
class AnalysisRestore {
 public:
  explicit AnalysisRestore(ECrossing& crossing) : m_crossing(crossing) {}
  AnalysisRestore(const AnalysisRestore&) = delete;
  AnalysisRestore& operator=(const AnalysisRestore&) = delete;

  ~AnalysisRestore() {
    RestoreEmbeddedInputs();
    if (m_geometryDerived) RestoreUnreducedSizes();
    if (m_aopRun) {
      for (EQV7CulvertCalcs& culvert : m_crossing.m_culverts) culvert.m_keepGivenBedN = false;
      m_crossing.m_output.m_crossingFlow = m_savedFlows;
      if (m_bedNSaved && !m_crossing.m_culverts.empty()) {
        m_crossing.m_culverts[0].m_bottomManningsN = m_savedBedN;
      }
    }
  }

  // Before the run's own flows are installed: the crossing's are saved here only, since a
  // copy of a long flow list on every analysis (a profile per flow) costs its square.
  void SetAopRun(bool hasBedN, double bedN) {
    m_aopRun = true;
    m_savedFlows = m_crossing.m_output.m_crossingFlow;
    m_bedNSaved = hasBedN;
    m_savedBedN = bedN;
  }
  void SetGeometryDerived() { m_geometryDerived = true; }
  // The run's geometry stays: nothing is put back.
  void Keep() {
    m_embedded.clear();
    m_geometryDerived = false;
  }
  void Remember(const EmbeddedEntry& entry) { m_embedded.push_back(entry); }

  void RestoreEmbeddedInputs() {
    for (const EmbeddedEntry& e : m_embedded) {
      EQV7CulvertCalcs& culvert = m_crossing.m_culverts[e.culvert];
      culvert.m_shapeCode = e.shapeCode;
      culvert.m_rise = e.rise;
      culvert.m_embedmentDepth = e.embedment;
      if (e.toePairRaised) {
        culvert.m_siteData.m_upstreamElevation = e.upstreamElevation;
        culvert.m_siteData.m_downstreamElevation = e.downstreamElevation;
      }
      if (e.invertPairRaised) {
        culvert.m_siteData.m_inletElevation = e.inletElevation;
        culvert.m_siteData.m_outletElevation = e.outletElevation;
      }
      if (e.breaksRaised) culvert.m_siteData.SetBreakElevations(e.breaks);
    }
    m_embedded.clear();
  }

  void RestoreUnreducedSizes() {
    for (EQV7CulvertCalcs& culvert : m_crossing.m_culverts) {
      if (culvert.IsEmbedded()) {
        culvert.m_rise = culvert.m_originalRise;
        culvert.m_span = culvert.m_originalSpan;
      }
    }
    m_geometryDerived = false;
  }

 private:
  ECrossing& m_crossing;
  crossingFlow::ECrossingFlow m_savedFlows;
  bool m_aopRun = false;
  bool m_bedNSaved = false;
  double m_savedBedN = 0.0;
  bool m_geometryDerived = false;
  std::vector<EmbeddedEntry> m_embedded;
};

void InstallAopFlows(ECrossing& crossing) {
  EQV7Output& out = crossing.m_output;
  crossingFlow::ECrossingFlow flows;
  flows.SetMethod(crossingFlow::kUserDefined);
  flows.m_userSeries.SetSize(3);
  // The reach data serves first where both could.
  if (const AOP::AOPBaseData* record = IterationRecord(out.m_reachData, out.m_lowFlowData, false)) {
    flows.SetFlowFromIndex(0, record->m_flowLow);
    flows.SetFlowFromIndex(1, record->m_flowHigh);
    flows.SetFlowFromIndex(2, record->m_flowPeak);
  }
  if (!crossing.m_culverts.empty()) {
    if (AOP::AOPBaseData* record = IterationRecord(out.m_reachData, out.m_lowFlowData, true)) {
      record->m_savedCulvertBottomN = crossing.m_culverts[0].m_bottomManningsN;
    }
  }
  out.m_crossingFlow = flows;
}

// Embedded culverts are computed as barrels of the embedded-culvert table whose
// invert is the embedded bed.
void LowerEmbeddedCulverts(ECrossing& crossing, AnalysisRestore& restore) {
  for (size_t i = 0; i < crossing.m_culverts.size(); ++i) {
    EQV7CulvertCalcs& culvert = crossing.m_culverts[i];
    culvert.m_originalShapeCode = culvert.m_shapeCode;
    if (!culvert.IsEmbedded()) {
      culvert.m_originalEmbedmentDepth = 0.0;
      continue;
    }
    SiteData& site = culvert.m_siteData;
    EmbeddedEntry entry;
    entry.culvert = i;
    entry.shapeCode = culvert.m_shapeCode;
    entry.rise = culvert.m_rise;
    entry.embedment = culvert.m_embedmentDepth;
    entry.toePairRaised = site.m_upstreamElevation > 0.0 || site.m_downstreamElevation > 0.0;
    entry.upstreamElevation = site.m_upstreamElevation;
    entry.downstreamElevation = site.m_downstreamElevation;
    entry.invertPairRaised = site.m_inletElevation > 0.0 || site.m_outletElevation > 0.0;
    entry.inletElevation = site.m_inletElevation;
    entry.outletElevation = site.m_outletElevation;
    const double raise = ConvertUnitsCString("in", "ft", culvert.m_embedmentDepth);
    // A broken-back bed bends at the barrel's breaks: they rise with the ends the site
    // geometry reads.
    entry.breaksRaised = site.m_siteDataOption == 1 ? entry.toePairRaised : entry.invertPairRaised;
    entry.breaks = site.GetBreakElevations();
    restore.Remember(entry);

    culvert.m_originalEmbedmentDepth = culvert.m_embedmentDepth;
    culvert.m_shapeCode = 5;
    if (entry.breaksRaised)
      site.ShiftBreakElevations(culvert.m_brokenBackData.m_brokenBackType, raise);
    if (entry.toePairRaised) {
      site.m_upstreamElevation += raise;
      site.m_downstreamElevation += raise;
    }
    if (entry.invertPairRaised) {
      site.m_inletElevation += raise;
      site.m_outletElevation += raise;
    }
    culvert.m_embedmentDepth = 0.0;
  }
}

void WarnNegativeLengths(const ECrossing& crossing) {
  std::vector<std::string> names;
  if (crossing.GetNegativeLengthCulverts(names)) return;
  std::string text = kNegativeLengthWarningStart;
  for (size_t i = 0; i < names.size(); ++i) {
    if (i > 0) text += ", ";
    text += names[i];
  }
  text += kNegativeLengthWarningEnd;
  ShowMessageBySeverity(2, text);
}

}  // namespace

bool CrossingFitsTables(const ECrossing& crossing) {
  return crossing.m_culverts.size() <= static_cast<size_t>(kMaxCrossingCulverts);
}

bool AnalyzeCrossing(ECrossing& crossing, bool aopRun) {
  return AnalyzeCrossingScope(crossing, aopRun, ECrossing::ComputeScope::kWholeCrossing);
}

bool AnalyzeCrossingScope(ECrossing& crossing, bool aopRun, ECrossing::ComputeScope scope,
                          bool keepComputedGeometry) {
  // Each table has a column per culvert and one for the roadway: no more culverts fit.
  if (!CrossingFitsTables(crossing)) return false;
  ScopedBusyCursor busy;
  if (g_shapeDatabase.empty()) LoadShapeDatabase();

  AnalysisRestore restore(crossing);
  if (aopRun) {
    const bool hasCulvert = !crossing.m_culverts.empty();
    restore.SetAopRun(hasCulvert, hasCulvert ? crossing.m_culverts[0].m_bottomManningsN : 0.0);
    InstallAopFlows(crossing);
    for (EQV7CulvertCalcs& culvert : crossing.m_culverts) culvert.m_keepGivenBedN = true;
  }

  std::vector<DoubleTriple> points;
  restore.SetGeometryDerived();
  crossing.ComputeEmbeddedCulvertGeometry(points, false);

  for (EQV7CulvertCalcs& culvert : crossing.m_culverts) {
    if (!SelectInletCoefficients(culvert)) return false;
  }

  bool computed = true;
  if (!crossing.m_computed) {
    LowerEmbeddedCulverts(crossing, restore);
    if (!crossing.m_culverts.empty()) {
      crossing.ComputeCrossing(scope);
      // Too few flow rows: nothing was computed.
      computed = crossing.m_computed || (scope != ECrossing::ComputeScope::kWholeCrossing &&
                                         crossing.m_output.m_crossingFlow.GetNumFlows() >= 2);
      if (computed) WarnNegativeLengths(crossing);
    }
    if (keepComputedGeometry) {
      restore.Keep();
      return computed;
    }
    restore.RestoreEmbeddedInputs();
  }
  restore.RestoreUnreducedSizes();

  if (aopRun) {
    if (crossing.m_output.m_reachData) {
      crossing.m_output.m_reachData->SetBedRoughnessIteration(false);
    }
    if (crossing.m_output.m_lowFlowData) {
      crossing.m_output.m_lowFlowData->SetBedRoughnessIteration(false);
    }
    // The flows and bed n go back with the restore; the next analysis computes
    // the crossing's own flows.
    crossing.m_computed = false;
  }
  return computed;
}

void ECrossing::ComputeCrossing(ComputeScope scope) {
  const bool whole = scope == ComputeScope::kWholeCrossing;
  if (m_computed || !CrossingFitsTables(*this)) return;
  crossingFlow::ECrossingFlow& flows = m_output.m_crossingFlow;
  flows.UpdateFlowLists();
  const int n = flows.GetNumFlows();
  // The balance needs a flow before the overtopping row.
  if (n < 2) return;

  for (size_t i = 0; i < m_culverts.size(); ++i) {
    EQV7CulvertCalcs& culvert = m_culverts[i];
    culvert.m_setUpDone = false;
    culvert.m_flowIndex = 0;
    culvert.SetUpForAllFlows(m_output, m_tailwaterChannel, static_cast<int>(i));
  }
  if (m_culverts.empty()) m_output.SizeForFlows(n);

  const size_t entries = static_cast<size_t>(n + 1);
  m_balanceConverged.resize(entries, false);
  m_balanceIterations.resize(entries, 0);
  m_flowError.resize(entries, 0.0);
  m_headwaterError.resize(entries, 0.0);
  m_bracketRow.resize(std::max(entries, m_culverts.size() + 1), 0);

  // A working flag of the roadway-alone rating; its last row may leave it set, and the
  // next computation of the record must not start from it.
  m_startFromTailwater = false;
  int balancedRows = 0;
  PrepareCulvertsAndRoadway();
  ComputeCulvertRatings();
  {
    // The flow searches of the balance reuse their exact repeats, within this pass only.
    m_headwaterEvaluations.clear();
    m_reuseHeadwaterEvaluations = true;
    BuildRatingBracketBlocks(*this);
    ScopeGuard forget([this] {
      m_reuseHeadwaterEvaluations = false;
      m_headwaterEvaluations.clear();
      m_ratingBracketBlocks = RatingBracketBlocks();
    });
    // The balance reads the overtopping discharge in a lone culvert's shortcut, and as a first
    // test before it lifts a row over the crest (flow_balance.cpp), which stands only where the
    // culverts at the crest carry less than the row's flow.
    if (whole || m_culverts.size() == 1) ComputeOvertoppingDischarge();
    balancedRows = CalculateCombinedFlows(*this, whole);
  }
  // The final run of each culvert writes its own headwater into every row it carries flow
  // in: the last culvert in the list that carries flow would set the row, and a lone
  // culvert's own headwater, where its flow search closed on a step of its rating, lies off
  // the balance while the roadway's share stands on it. Every balanced row keeps the
  // balance's headwater, common to the culverts and the roadway.
  std::vector<double>& headwaters = m_output.m_headwaterElev;
  const long rows = std::min<long>(balancedRows, static_cast<long>(headwaters.size()));
  const std::vector<double> balanced(headwaters.begin(), headwaters.begin() + rows);

  // The final run of each culvert writes the headwater of every flow row, the inverse
  // flow's answer among them (a row the balance did not reach): it stays in every scope.
  for (size_t i = 0; i < m_culverts.size(); ++i) {
    RunCulvertOnce(*this, WholeCulvertRun(*this, kRunFull, static_cast<int>(i)));
    m_culverts[i].ReleaseBrokenBackCalc();
  }
  std::copy(balanced.begin(), balanced.end(), headwaters.begin());
  m_computed = whole;
}

bool FlowRowNotConverged(const ECrossing& x, int f) {
  if (f < 0 || f >= x.m_output.m_crossingFlow.GetNumFlows()) return false;
  if (!(x.m_output.m_crossingFlow.GetFlowFromIndex(f) > 0.0)) return false;
  const size_t row = static_cast<size_t>(f);
  return row >= x.m_balanceConverged.size() || !x.m_balanceConverged[row];
}

int ECrossing::GetFirstUnbalancedFlow() const {
  const int n = m_output.m_crossingFlow.GetNumFlows();
  for (int f = 0; f < n; ++f) {
    if (!(m_output.m_crossingFlow.GetFlowFromIndex(f) > 0.0)) continue;
    const size_t row = static_cast<size_t>(f);
    if (row >= m_balanceConverged.size() || !m_balanceConverged[row]) return f;
  }
  return -1;
}

void ComputeWaterSurfaceProfile(EQV7CulvertCalcs& culvert, int f, int i, ECrossing& crossing) {
  EQV7Output& out = crossing.m_output;
  out.m_profilePlotDistances.clear();
  out.m_profilePlotElevations.clear();

  const bool runAllFlows = culvert.m_runAllFlows;
  ScopeGuard restoreRunAllFlows([&culvert, runAllFlows] { culvert.m_runAllFlows = runAllFlows; });

  // The crossing is computed first, for all its flows: its set-up selects flow 0
  // and would otherwise leave the profile at that flow and the other flows unrun.
  crossing.ComputeCrossing();
  culvert.m_runAllFlows = false;
  culvert.m_flowIndex = f;
  culvert.m_profilePointCount = 0;
  culvert.EnsureProfileTables();
  // The rerun writes this culvert's own headwater into the crossing's rows (the balance
  // leaves the culverts' headwaters a tolerance apart): every table goes back as the
  // analysis left it, so that each table and record of the run reads one answer. The
  // profile and the working values of the flow stay for the plot.
  const OutputRowSnapshot analysed(out, f);
  CulvertRunRequest profileRun = WholeCulvertRun(crossing, kRunFull, i);
  profileRun.forProfilePlot = true;
  profileRun.tailwaterAtFlow = true;
  profileRun.tailwaterFromStoredRow = false;
  const CulvertRunAnswer run = RunCulvertOnce(crossing, profileRun);
  // The broken-back calculator keeps its segment copies as this run set them up (an embedded
  // barrel here is not lowered as the analysis lowers it) and reshapes them only once: the
  // next analysis builds its own, as after each of its final runs.
  culvert.ReleaseBrokenBackCalc();
  std::vector<double> distances = std::move(out.m_profilePlotDistances);
  std::vector<double> elevations = std::move(out.m_profilePlotElevations);
  analysed.Restore(out);
  out.m_profilePlotDistances = std::move(distances);
  out.m_profilePlotElevations = std::move(elevations);
  out.m_currentCriticalDepth = run.criticalDepth;
  out.m_currentSteepInletControlNote = run.steepInletControlNote;
  out.m_currentMildInletControlNote = run.mildInletControlNote;
  out.m_currentOutletControlDepth = run.outletControlDepth;
  out.m_currentFullFlowOutletControlDepth = run.fullFlowOutletControlDepth;
  out.m_currentInletControlDepth = run.inletControlDepth;
  out.m_currentTailwaterDepth = run.tailwaterDepth;
  out.m_currentTailwaterVelocity = run.tailwaterVelocity;

  const int brokenBack = culvert.m_brokenBackData.m_brokenBackType;
  if (brokenBack == 1 || brokenBack == 2) return;

  const SiteData& site = culvert.m_siteData;
  double inletStation = site.m_inletStation;
  double outletStation = site.m_outletStation;
  if (site.m_siteDataOption == 1) {
    const size_t col = static_cast<size_t>(i);
    inletStation = col < out.m_barrelInletStation.size() ? out.m_barrelInletStation[col] : 0.0;
    outletStation = col < out.m_barrelOutletStation.size() ? out.m_barrelOutletStation[col] : 0.0;
  }
  const double sign = outletStation < inletStation ? -1.0 : 1.0;

  const int rows = static_cast<int>(
      std::min(culvert.m_profileStations.size(), culvert.m_profileWaterSurface.size()));
  int count = std::max(culvert.m_profilePointCount, 0);
  if (count > rows) {
    count = rows;
    culvert.m_profilePointCount = count;
  }
  auto station = [&](int k) {
    const std::vector<double>& row = culvert.m_profileStations[static_cast<size_t>(k)];
    return row.empty() ? 0.0 : row[0];
  };
  bool forward = true;
  if (count >= 2) {
    int k = 0;
    for (; k < count - 1; ++k) {
      const double a = station(k);
      const double b = station(k + 1);
      if (std::fabs(b - a) > 0.1 && a >= -0.1 && b >= -0.1) break;
    }
    k = std::min(k, rows - 2);
    forward = station(k + 1) > station(k);
  }

  double last = count > 0 ? station(0) : 0.0;
  for (int k = 0; k < count; ++k) {
    const double x = station(k);
    double gap = x - last;
    if (!forward) {
      if (!(last - x > 0.1 || std::fabs(gap) <= 0.1)) continue;
      gap = x;
    }
    if (gap < -0.1) continue;
    const std::vector<double>& surface = culvert.m_profileWaterSurface[static_cast<size_t>(k)];
    out.m_profilePlotDistances.push_back(inletStation + sign * x);
    out.m_profilePlotElevations.push_back(surface.empty() ? 0.0 : surface[0]);
    last = x;
  }
}
