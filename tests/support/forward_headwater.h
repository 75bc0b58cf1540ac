#pragma once
// The rule host and grid answers are held to. An answer Q at a headwater HW is accepted when
// the culverts' flows at HW (each by the balance's own inversion) and the roadway's add up
// to Q within 0.1 %, over the given tailwater or the crossing's own channel at Q; and the
// crossing's whole analysis at Q (the open-run-save path) lands on a headwater whose own
// sum lies within the band the analysis keeps of its own rows (below). How far that
// headwater lies from HW is then the rating's slope times the analysis's own miss.

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/flow_headwater_curve.h"
#include "app/host_flow_search.h"
#include "crossing_fixtures.h"
#include "engine/crossing/crossing.h"
#include "reports/crossing_analysis.h"

namespace qv7test {

// The share of Q within which the sum at the asked headwater gives it back...
constexpr double kAnswerSumShare = 0.001;
// ...and the band the analysis's landing is held to. The analysis stops its own balance
// within 1 % of the flow, but it sums its culverts from their ratings, which lie a little
// apart from the inversions at the same headwater: on its balanced rows the inversions'
// sum at its headwater lies up to 1.73 % from the flow over the test sets (the AOP
// example near and over its crest, and the one-pipe crossing at 0.08 cfs).
constexpr double kAnalysisSumShare = 0.02;
// ft: a forward headwater this far from the asked one is worth naming with its slope.
constexpr double kAnswerHeadwaterNote = 0.005;

// The flow paired with 5 cfs below it (above 40 cfs) or 60 cfs above it, over the
// crossing's own channel or a constant tailwater set as the table modes set it: over the
// lowest computed outlet invert, the channel's own invert when set, or the tailwater when
// it lies lower. Feet and cfs.
// The row's own culvert flows (cfs) and flow types, for a check that names the culvert whose
// share its sum misses.
struct ForwardRow {
  std::vector<double> culvertFlows;
  std::vector<std::string> flowTypes;
};

inline double ForwardHeadwater(const ECrossing& a_record, double a_flow, const double* a_tailwater,
                               bool* a_balanced = nullptr, ForwardRow* a_row = nullptr) {
  ECrossing x = a_record;
  x.m_computed = false;
  if (a_tailwater) {
    ECrossing computed = a_record;
    computed.m_computed = false;
    GetCrossingAnalysis().AnalyzeCrossing(computed, false);
    double invert = *a_tailwater;
    for (size_t i = 0;
         i < computed.m_culverts.size() && i < computed.m_output.m_outletInvertElev.size(); ++i) {
      const double outlet = computed.m_output.m_outletInvertElev[i];
      if (std::fabs(outlet) >= 0.01) invert = std::min(invert, outlet);
    }
    if (a_record.m_tailwaterChannel.m_invertElevation > 0.01) {
      invert = std::min(invert, a_record.m_tailwaterChannel.m_invertElevation);
    }
    x.m_tailwaterChannel.m_channelType = kTailwaterConstantElevation;
    x.m_tailwaterChannel.m_invertElevation = invert;
    if (x.m_output.m_TWELEV.empty()) x.m_output.m_TWELEV.resize(1);
    x.m_output.m_TWELEV[0] = *a_tailwater;
  }
  const bool high = a_flow > 40.0;
  SetUserFlows(x, high ? std::vector<double>{5.0, a_flow} : std::vector<double>{a_flow, 60.0});
  GetCrossingAnalysis().AnalyzeCrossing(x, false);
  const std::vector<double>& hw = x.m_output.m_headwaterElev;
  const size_t row = high ? 1 : 0;
  if (a_balanced) {
    // The analysis's own verdict on the row: its balance and every culvert's converged.
    const EQV7Output& out = x.m_output;
    bool ok = row < x.m_balanceConverged.size() && x.m_balanceConverged[row] &&
              row < out.m_culvertBalanceConverged.size();
    for (size_t c = 0; ok && c < x.m_culverts.size(); ++c)
      ok = c < out.m_culvertBalanceConverged[row].size() && out.m_culvertBalanceConverged[row][c];
    *a_balanced = ok;
  }
  if (a_row) {
    const EQV7Output& out = x.m_output;
    a_row->culvertFlows.assign(x.m_culverts.size(), NAN);
    a_row->flowTypes.assign(x.m_culverts.size(), "-");
    for (size_t c = 0; c < x.m_culverts.size(); ++c) {
      if (row < out.m_QP.size() && c < out.m_QP[row].size())
        a_row->culvertFlows[c] = out.m_QP[row][c];
      if (row < out.m_flowTypeTextTable.size() && c < out.m_flowTypeTextTable[row].size())
        a_row->flowTypes[c] = out.m_flowTypeTextTable[row][c];
    }
  }
  return row < hw.size() ? hw[row] : NAN;
}

// The culverts' and the roadway's flows at a headwater, on scratch copies of records: one
// per record for its own channel, and one per record and constant tailwater to 0.01 ft,
// computed there (a culvert's inversion starts from the ratings of its copy's tailwater).
class DirectSums {
 public:
  // cfs at a headwater (ft) over a constant tailwater (ft) or, without one, the crossing's
  // own channel at a_flow (cfs).
  // a_culvertFlows, when given, takes each culvert's flow.
  double Sum(const ECrossing& a_record, double a_headwater, const double* a_tailwater,
             double a_flow, std::vector<double>* a_culvertFlows = nullptr) {
    const std::optional<double> at =
        a_tailwater ? std::optional<double>(RoundTailwater(*a_tailwater)) : std::nullopt;
    std::unique_ptr<CrossingHydraulics>& h = m_copies[{&a_record, at}];
    if (!h) {
      h = MakeEngineHydraulics(a_record, at);
      if (!h) return NAN;
    }
    if (a_tailwater) h->UseConstantTailwater(*a_tailwater);
    const double tw = a_tailwater ? *a_tailwater : h->ChannelTailwater(a_flow);
    double sum = h->RoadwayFlow(a_headwater, tw);
    if (a_culvertFlows) a_culvertFlows->clear();
    for (int c = 0; c < h->CulvertCount(); ++c) {
      const double q = h->CulvertFlow(c, a_headwater, tw, a_flow);
      if (a_culvertFlows) a_culvertFlows->push_back(q);
      sum += q;
    }
    return sum;
  }

  struct Check {
    double sumShare;                   // |sum at HW - Q| / Q
    double forward;                    // ft: the analysis's headwater at Q
    double forwardShare;               // (sum at that headwater - Q) / Q, signed
    bool balanced;                     // the analysis says its row balanced
    ForwardRow row;                    // the analysis's row at Q
    std::vector<double> forwardFlows;  // cfs: each culvert's flow at the landing headwater
    bool Holds() const {
      return sumShare <= kAnswerSumShare && std::fabs(forwardShare) <= kAnalysisSumShare;
    }
  };
  Check Hold(const ECrossing& a_record, double a_headwater, const double* a_tailwater,
             double a_flow) {
    Check c;
    c.sumShare = std::fabs(Sum(a_record, a_headwater, a_tailwater, a_flow) - a_flow) / a_flow;
    c.forward = ForwardHeadwater(a_record, a_flow, a_tailwater, &c.balanced, &c.row);
    c.forwardShare =
        (Sum(a_record, c.forward, a_tailwater, a_flow, &c.forwardFlows) - a_flow) / a_flow;
    if (std::isnan(c.sumShare)) c.sumShare = INFINITY;
    if (std::isnan(c.forwardShare)) c.forwardShare = INFINITY;
    return c;
  }

 private:
  std::map<std::pair<const ECrossing*, std::optional<double>>, std::unique_ptr<CrossingHydraulics>>
      m_copies;
};

}  // namespace qv7test
