#include "app/host_flow_search.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/crossing/crossing.h"
#include "engine/crossing/flow_at_headwater.h"
#include "project/project_store.h"

namespace {

// Below this total the crossing carries no flow the host can use.
constexpr double kTinyFlow = 0.001;  // cfs
// The tailwater's fixed point ends when the total and the flow its tailwater was taken at
// agree this closely (relative, or absolute below 1 cfs): far inside the acceptance below
// and the headwater tolerance of the culvert inversions themselves.
constexpr double kFixedPointTolerance = 1e-5;
constexpr int kMaxFixedPointPasses = 40;
constexpr int kMaxBracketWidenings = 60;
// An answer Q is accepted when the culverts' flows at the asked headwater (each by the
// balance's own inversion, within its 0.001 ft) and the roadway's add up to Q this closely:
// ten times closer than the crossing's analysis asks of its own rows (1 %).
constexpr double kAcceptedShare = 0.001;
// Copies at constant tailwaters kept at once, of all crossings together (some 0.4 MB each
// for the two-crossing example): more than a grid's rows at a time and its mirrored
// columns, or the recent tailwaters of a flood a host asks about, to 0.01 ft. The least
// recently used one makes room for a new one.
constexpr std::size_t kMaxTailwaterCopies = 128;
// Outlet inverts this close to zero were never computed.
constexpr double kUnsetElevation = 0.01;  // ft

class EngineHydraulics : public CrossingHydraulics {
 public:
  explicit EngineHydraulics(const ECrossing& a_record) : m_scratch(a_record) {
    // The hydraulics here read no AOP record, and the engine's AOP counters must not move on
    // the project's behalf.
    m_scratch.m_output.DetachAopRecords();
  }

  // As the table modes set a constant tailwater: over the lowest computed outlet invert,
  // the channel's own invert when set, or the tailwater when it lies lower.
  void SetConstant(double a_elevation) {
    SetFlowAtHeadwaterConstantTailwater(m_scratch, a_elevation,
                                        std::min(m_baseInvert, a_elevation));
  }
  bool Prepare(std::optional<double> a_constant) {
    if (a_constant) {
      // The outlet inverts as the site geometry gives them, on a copy: the scratch itself is
      // computed once, with its constant tailwater already set. (A whole analysis of the copy
      // gives the same inverts at the cost of a second analysis per tailwater.)
      ECrossing computed = m_scratch;
      for (std::size_t i = 0; i < computed.m_culverts.size(); ++i) {
        computed.m_culverts[i].ComputeSiteGeometry(computed.m_output, static_cast<int>(i), true);
      }
      m_baseInvert = m_scratch.m_tailwaterChannel.m_invertElevation > kUnsetElevation
                         ? m_scratch.m_tailwaterChannel.m_invertElevation
                         : kHighest;
      const EQV7Output& out = computed.m_output;
      const std::size_t n = std::min(computed.m_culverts.size(), out.m_outletInvertElev.size());
      for (std::size_t i = 0; i < n; ++i) {
        if (std::fabs(out.m_outletInvertElev[i]) >= kUnsetElevation) {
          m_baseInvert = std::min(m_baseInvert, out.m_outletInvertElev[i]);
        }
      }
      SetConstant(*a_constant);
    }
    return PrepareFlowAtHeadwater(m_scratch);
  }

  int CulvertCount() const override { return static_cast<int>(m_scratch.m_culverts.size()); }
  double LowestInletInvert() const override {
    const std::vector<double>& inlets = m_scratch.m_output.m_inletInvertElev;
    double lowest = kHighest;
    const std::size_t n = std::min(m_scratch.m_culverts.size(), inlets.size());
    for (std::size_t i = 0; i < n; ++i) lowest = std::min(lowest, inlets[i]);
    return lowest;
  }
  void UseConstantTailwater(double a_elevation) override { SetConstant(a_elevation); }
  double CulvertFlow(int a_culvert, double a_headwater, double a_tailwater,
                     double a_channelFlow) override {
    return CulvertFlowAtHeadwater(m_scratch, a_culvert, a_headwater, a_tailwater, a_channelFlow);
  }
  double RoadwayFlow(double a_headwater, double a_tailwater) override {
    return m_scratch.ComputeRoadwayFlow(a_headwater, a_tailwater);
  }
  double ChannelTailwater(double a_flow) override {
    return ChannelTailwaterAtFlow(m_scratch, a_flow);
  }

 private:
  static constexpr double kHighest = 1e300;
  ECrossing m_scratch;
  double m_baseInvert = kHighest;  // ft
};

HostFlowSearch::Factory g_factory;

const ECrossing* ProjectRecord(const GuidValue& a_guid, bool a_mirrored) {
  if (!a_mirrored) {
    if (const ECrossing* x = FindCrossingByGuid(a_guid)) return x;
  }
  return FindReversedCrossingByGuid(a_guid);
}

}  // namespace

std::unique_ptr<CrossingHydraulics> MakeEngineHydraulics(
    const ECrossing& a_record, std::optional<double> a_constantTailwater) {
  auto hydraulics = std::make_unique<EngineHydraulics>(a_record);
  if (!hydraulics->Prepare(a_constantTailwater)) return nullptr;
  return hydraulics;
}

void SetHostHydraulicsFactory(HostFlowSearch::Factory a_factory) {
  g_factory = std::move(a_factory);
}

HostFlowSearch::HostFlowSearch() : m_lookup(ProjectRecord) {}

HostFlowSearch::HostFlowSearch(Lookup a_lookup, Factory a_factory)
    : m_lookup(std::move(a_lookup)), m_factory(std::move(a_factory)) {}

std::string HostFlowSearch::Key(const GuidValue& a_guid, bool a_mirrored,
                                bool a_constantTailwater) {
  return GuidToString(a_guid) + (a_mirrored ? " mirrored" : "") +
         (a_constantTailwater ? " TW" : "");
}

HostFlowSearch::Scratch* HostFlowSearch::ScratchFor(const GuidValue& a_guid, bool a_mirrored,
                                                    std::optional<double> a_constantTailwater) {
  const std::string key = Key(a_guid, a_mirrored, a_constantTailwater.has_value());
  auto found = m_crossings.find(key);
  if (found == m_crossings.end()) {
    const ECrossing* record = m_lookup(a_guid, a_mirrored);
    if (!record) return nullptr;
    // A constant tailwater's copy is computed at its tailwater to the 0.01 ft of its curve.
    const std::optional<double> preparedAt =
        a_constantTailwater ? std::optional<double>(RoundTailwater(*a_constantTailwater))
                            : std::nullopt;
    found = m_crossings.emplace(key, Scratch{Make(*record, preparedAt), {}, preparedAt, {}}).first;
    found->second.curves.guid = a_guid;
    found->second.curves.noTailwater = !a_constantTailwater;
  }
  Scratch& scratch = found->second;
  if (a_constantTailwater) scratch.curves.tailwater = RoundTailwater(*a_constantTailwater);
  return scratch.hydraulics ? &scratch : nullptr;
}

std::unique_ptr<CrossingHydraulics> HostFlowSearch::Make(const ECrossing& a_record,
                                                         std::optional<double> a_tailwater) {
  const Factory& factory = m_factory ? m_factory : g_factory;
  return factory ? factory(a_record, a_tailwater) : MakeEngineHydraulics(a_record, a_tailwater);
}

CrossingHydraulics* HostFlowSearch::AtTailwater(Scratch& a_scratch, const GuidValue& a_guid,
                                                bool a_mirrored, double a_tailwater) {
  // A culvert's inversion starts from the ratings its copy was computed with, which belong
  // to that copy's tailwater: at another one it may reach another of two flows a rating
  // gives one headwater, so that an answer would depend on the requests before it. Each
  // tailwater (to the 0.01 ft of its curve) has a copy of its own, computed there.
  const double key = RoundTailwater(a_tailwater);
  if (a_scratch.preparedAt && *a_scratch.preparedAt == key) return a_scratch.hydraulics.get();
  auto found = a_scratch.byTailwater.find(key);
  if (found == a_scratch.byTailwater.end()) {
    const ECrossing* record = m_lookup(a_guid, a_mirrored);
    if (!record) return nullptr;
    if (m_tailwaterCopies >= kMaxTailwaterCopies) DropLeastRecentCopy();
    found = a_scratch.byTailwater.emplace(key, TailwaterCopy{Make(*record, key), 0}).first;
    ++m_tailwaterCopies;
  }
  found->second.lastUse = ++m_uses;
  return found->second.hydraulics.get();
}

void HostFlowSearch::DropLeastRecentCopy() {
  std::map<double, TailwaterCopy>* oldestIn = nullptr;
  std::map<double, TailwaterCopy>::iterator oldest;
  for (auto& [key, scratch] : m_crossings) {
    (void)key;
    for (auto at = scratch.byTailwater.begin(); at != scratch.byTailwater.end(); ++at) {
      if (!oldestIn || at->second.lastUse < oldest->second.lastUse) {
        oldestIn = &scratch.byTailwater;
        oldest = at;
      }
    }
  }
  if (!oldestIn) return;
  oldestIn->erase(oldest);
  --m_tailwaterCopies;
}

const FlowHeadwaterCurve* HostFlowSearch::Curve(const GuidValue& a_guid,
                                                std::optional<double> a_tailwater) const {
  const auto found = m_crossings.find(Key(a_guid, false, a_tailwater.has_value()));
  if (found == m_crossings.end()) return nullptr;
  const CurveTableSet& set = found->second.curves;
  if (!a_tailwater) return &set.singleCurve;
  const auto curve = set.curvesByTailwater.find(RoundTailwater(*a_tailwater));
  return curve == set.curvesByTailwater.end() ? nullptr : &curve->second;
}

FlowHeadwaterCurve& HostFlowSearch::CurrentCurve(Scratch& a_scratch) {
  FlowHeadwaterCurve& curve = a_scratch.curves.CurveFor();
  if (curve.Empty()) {
    // No flow at the lowest inlet, or at a constant tailwater standing higher.
    double h = a_scratch.hydraulics->LowestInletInvert();
    if (!a_scratch.curves.noTailwater) h = std::max(h, a_scratch.curves.tailwater);
    curve.AddPoint(0.0, h);
  }
  return curve;
}

double HostFlowSearch::TotalFlow(CrossingHydraulics& a_hydraulics, double a_headwater,
                                 double a_tailwater, double a_channelFlow) {
  double total = 0.0;
  const int culverts = a_hydraulics.CulvertCount();
  for (int c = 0; c < culverts; ++c) {
    total += a_hydraulics.CulvertFlow(c, a_headwater, a_tailwater, a_channelFlow);
  }
  total += a_hydraulics.RoadwayFlow(a_headwater, a_tailwater);
  m_evaluations += static_cast<std::uint64_t>(culverts) + 1;
  return total;
}

double HostFlowSearch::OwnChannelFlow(Scratch& a_scratch, double a_headwater) {
  double gap = 0.0;
  const double q = OwnChannelRoot(a_scratch, a_headwater, gap);
  // What the search ended on is an answer only where the sum at it balances.
  if (q >= 0.0 && !(std::fabs(gap) <= kAcceptedShare * q)) return kNoConvergence;
  return q;
}

double HostFlowSearch::OwnChannelRoot(Scratch& a_scratch, double a_headwater, double& a_gap) {
  CrossingHydraulics& h = *a_scratch.hydraulics;
  // The total at a headwater falls as its flow raises the tailwater: the answer is where
  // the flow the tailwater was taken at is the total itself, g(Q) = F(Q) - Q = 0.
  const auto excess = [&](double a_flow) {
    return TotalFlow(h, a_headwater, h.ChannelTailwater(a_flow), a_flow) - a_flow;
  };
  const auto close = [](double a_flow, double a_gap) {
    return std::fabs(a_gap) <= kFixedPointTolerance * std::max(1.0, a_flow);
  };

  // From the flow the curve gives at the headwater (no flow while it holds only its seed).
  double q0 = CurrentCurve(a_scratch).InterpolateFlow(a_headwater);
  if (!(q0 > 0.0) || !std::isfinite(q0)) q0 = 0.0;
  double g0 = excess(q0);
  if (!std::isfinite(g0)) return kStalled;
  a_gap = g0;
  if (close(q0, g0)) return q0;
  // F(q0) lies on the other side of the root where F falls with the flow; else the step
  // widens until the sign changes.
  double step = g0;
  double q1 = std::max(0.0, q0 + step);
  double g1 = excess(q1);
  for (int i = 0;
       i < kMaxBracketWidenings && std::isfinite(g1) && (g1 > 0.0) == (g0 > 0.0) && !close(q1, g1);
       ++i) {
    q0 = q1;
    g0 = g1;
    step *= 2.0;
    q1 = std::max(0.0, q0 + step);
    g1 = excess(q1);
  }
  if (!std::isfinite(g1)) return kStalled;
  a_gap = g1;
  if (close(q1, g1)) return q1;
  if ((g1 > 0.0) == (g0 > 0.0)) return kNoConvergence;

  // False position with the Illinois halving on the bracket.
  double lo = q0, glo = g0, hi = q1, ghi = g1;
  if (lo > hi) {
    std::swap(lo, hi);
    std::swap(glo, ghi);
  }
  double best = std::fabs(glo) < std::fabs(ghi) ? lo : hi;
  double bestGap = std::min(std::fabs(glo), std::fabs(ghi));
  a_gap = std::fabs(glo) < std::fabs(ghi) ? glo : ghi;
  int side = 0;
  for (int pass = 0; pass < kMaxFixedPointPasses; ++pass) {
    double q = glo == ghi ? 0.5 * (lo + hi) : lo - glo * (hi - lo) / (ghi - glo);
    if (!(q > lo && q < hi)) q = 0.5 * (lo + hi);
    const double g = excess(q);
    if (!std::isfinite(g)) return kStalled;
    if (std::fabs(g) < bestGap) {
      best = q;
      bestGap = std::fabs(g);
      a_gap = g;
    }
    if (close(q, g) || hi - lo <= kFixedPointTolerance * std::max(1.0, q)) {
      a_gap = g;
      return q;
    }
    if ((g > 0.0) == (glo > 0.0)) {
      lo = q;
      glo = g;
      if (side == -1) ghi *= 0.5;
      side = -1;
    } else {
      hi = q;
      ghi = g;
      if (side == 1) glo *= 0.5;
      side = 1;
    }
  }
  return best;
}

double HostFlowSearch::LowestInletInvert(const GuidValue& a_guid,
                                         std::optional<double> a_tailwater) {
  Scratch* scratch = ScratchFor(a_guid, false, a_tailwater);
  return scratch ? scratch->hydraulics->LowestInletInvert() : 1e300;
}

double HostFlowSearch::Accepted(Scratch& a_scratch, double a_headwater, double a_flow) {
  // The curve gains the answer's point, from which the next answer at this tailwater starts.
  FlowHeadwaterCurve& curve = CurrentCurve(a_scratch);
  if (a_flow >= 0.0) {
    curve.AddPoint(a_flow, a_headwater);
    return a_flow;
  }
  // No flow balances the culverts and the roadway at the headwater (the channel's rating
  // jumps past it), above all a saturated curve has reached.
  if (a_flow == kNoConvergence && curve.saturated && a_headwater > curve.headwaterAtMaxFlow) {
    m_saturatedTop = curve.maxFlow;
  }
  return a_flow;
}

double HostFlowSearch::Flow(const GuidValue& a_guid, double a_headwater) {
  m_saturatedTop.reset();
  if (!m_lookup(a_guid, false)) return kNoCrossing;
  Scratch* scratch = ScratchFor(a_guid, false, std::nullopt);
  if (!scratch) return kNoConvergence;
  const double direct = OwnChannelFlow(*scratch, a_headwater);
  if (direct >= 0.0 && direct < kTinyFlow) return kFlowTooSmall;
  return Accepted(*scratch, a_headwater, direct);
}

double HostFlowSearch::Flow(const GuidValue& a_guid, double a_headwater, double a_tailwater) {
  // Water standing higher downstream flows the other way: the mirrored crossing.
  m_saturatedTop.reset();
  const bool reverse = a_headwater < a_tailwater;
  const double hw = reverse ? a_tailwater : a_headwater;
  const double tw = reverse ? a_headwater : a_tailwater;
  if (!m_lookup(a_guid, reverse)) return kNoCrossing;
  Scratch* scratch = ScratchFor(a_guid, reverse, tw);
  if (!scratch) return kNoConvergence;
  CrossingHydraulics* hydraulics = AtTailwater(*scratch, a_guid, reverse, tw);
  if (!hydraulics) return kNoConvergence;
  hydraulics->UseConstantTailwater(tw);
  // The sum at the given tailwater is the answer: it meets its own acceptance exactly.
  const double direct = TotalFlow(*hydraulics, hw, tw, 0.0);
  if (!std::isfinite(direct)) return kStalled;
  if (direct < kTinyFlow) return kFlowTooSmall;
  const double q = Accepted(*scratch, hw, direct);
  if (reverse && m_saturatedTop) m_saturatedTop = -*m_saturatedTop;
  return reverse && q > 0.0 ? -q : q;
}

HostFlowSearch::Answer HostFlowSearch::HostAnswer(const GuidValue& a_guid, double a_headwater,
                                                  std::optional<double> a_tailwater) {
  const double q =
      a_tailwater ? Flow(a_guid, a_headwater, *a_tailwater) : Flow(a_guid, a_headwater);
  if (q == kNoConvergence && m_saturatedTop) return {*m_saturatedTop, true};
  return {q, false};
}
