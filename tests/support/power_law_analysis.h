#pragma once
// A crossing analysis with a known answer, for tests and benchmarks of the host link: the
// headwater of every flow follows HW(Q) = max(z0, TW) + a * Q^(2/3), z0 being the lowest
// culvert inlet invert plus a depth at zero flow and TW a constant tailwater (channel type
// 6) when one is set. The culvert inverts come from the real site geometry. Analyses that
// compute are counted; a computed crossing is left alone, as the engine does.
// The host link's flow search gets the same law, inverted, as the hydraulics of its
// scratch copies: one culvert carrying the whole flow and no roadway.
// Header-only so the benchmarks can use it without the test support library.

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>

#include "app/host_flow_search.h"
#include "engine/crossing/crossing.h"
#include "reports/crossing_analysis.h"

namespace qv7test {

class PowerLawAnalysis : public CrossingAnalysis {
 public:
  PowerLawAnalysis() {
    SetCrossingAnalysis(this);
    SetHostHydraulicsFactory([this](const ECrossing& x, std::optional<double> tw) {
      return std::make_unique<Hydraulics>(*this, x, tw);
    });
  }
  ~PowerLawAnalysis() override {
    SetCrossingAnalysis(nullptr);
    SetHostHydraulicsFactory(nullptr);
  }
  PowerLawAnalysis(const PowerLawAnalysis&) = delete;
  PowerLawAnalysis& operator=(const PowerLawAnalysis&) = delete;

  // The lowest per-culvert inlet invert of the output block (ft).
  static double LowestInlet(const ECrossing& x) {
    double z = 1e300;
    for (size_t i = 0; i < x.m_culverts.size() && i < x.m_output.m_inletInvertElev.size(); ++i)
      z = std::min(z, x.m_output.m_inletInvertElev[i]);
    return z;
  }
  // The constant tailwater elevation when channel type 6 is set, else -infinity (ft).
  static double ConstantTailwater(const ECrossing& x) {
    const std::vector<double>& tw = x.m_output.m_TWELEV;
    if (x.m_tailwaterChannel.m_channelType != kTailwaterConstantElevation || tw.empty())
      return -1e300;
    return tw[0];
  }
  // The law's own answer (ft) and its inverse (cfs).
  double Headwater(double q, double inlet, double tailwater) const {
    return std::max(inlet + depthAtZero, tailwater) + a * std::pow(std::max(q, 0.0), 2.0 / 3.0);
  }
  double Flow(double hw, double inlet, double tailwater) const {
    const double d = hw - std::max(inlet + depthAtZero, tailwater);
    return d <= 0.0 ? 0.0 : std::pow(d / a, 1.5);
  }

  void AnalyzeCrossing(ECrossing& x, bool aopRun) override {
    (void)aopRun;
    if (x.m_computed) return;
    ++calls;
    EQV7Output& out = x.m_output;
    for (size_t i = 0; i < x.m_culverts.size(); ++i)
      x.m_culverts[i].ComputeSiteGeometry(out, static_cast<int>(i), true);
    const int n = out.m_crossingFlow.GetNumFlows();
    out.SizeForFlows(n);
    x.m_balanceConverged.assign(static_cast<size_t>(n) + 1, true);
    const double inlet = LowestInlet(x), tw = ConstantTailwater(x);
    for (int j = 0; j < n; ++j) {
      const double q = out.m_crossingFlow.GetFlowFromIndex(j);
      out.m_headwaterElev[static_cast<size_t>(j)] =
          law ? law(q, inlet, tw) : Headwater(q, inlet, tw);
      const bool converged = !unconverged || !unconverged(q);
      x.m_balanceConverged[static_cast<size_t>(j)] = converged;
      // The refinement flag is the last headwater search's at that flow, which need not be
      // the balance's (the roadway rating's, for a lone culvert below overtopping).
      out.m_refinementFlags[static_cast<size_t>(j)] = converged && !refinementFailed;
    }
    x.m_computed = true;
  }

  // The law's flow at a headwater, by bisection so that a replaced law inverts too.
  double InverseOfLaw(double hw, double inlet, double tailwater) const {
    if (!law) return Flow(hw, inlet, tailwater);
    double lo = 0.0, hi = 1.0;
    const double still = law(lo, inlet, tailwater);
    if (std::isnan(still)) return still;
    if (still >= hw) return 0.0;
    while (law(hi, inlet, tailwater) < hw && hi < 1e15) hi *= 2.0;
    for (int i = 0; i < 200 && hi - lo > 1e-12 * hi; ++i) {
      const double mid = 0.5 * (lo + hi);
      (law(mid, inlet, tailwater) < hw ? lo : hi) = mid;
    }
    return 0.5 * (lo + hi);
  }

  class Hydraulics : public CrossingHydraulics {
   public:
    Hydraulics(PowerLawAnalysis& fake, const ECrossing& record, std::optional<double> tw)
        : m_fake(fake), m_copy(record) {
      for (size_t i = 0; i < m_copy.m_culverts.size(); ++i)
        m_copy.m_culverts[i].ComputeSiteGeometry(m_copy.m_output, static_cast<int>(i), true);
      m_inlet = LowestInlet(m_copy);
      if (tw) {
        m_tailwater = *tw;
        m_constant = true;
      }
    }
    int CulvertCount() const override { return 1; }
    double LowestInletInvert() const override { return m_inlet; }
    void UseConstantTailwater(double elevation) override {
      m_tailwater = elevation;
      m_constant = true;
    }
    double CulvertFlow(int, double hw, double tw, double) override {
      ++m_fake.flowCalls;
      return m_fake.InverseOfLaw(hw, m_inlet, tw);
    }
    double RoadwayFlow(double, double) override { return 0.0; }
    double ChannelTailwater(double q) override {
      return m_fake.channel && !m_constant ? m_fake.channel(q) : m_tailwater;
    }

   private:
    PowerLawAnalysis& m_fake;
    ECrossing m_copy;
    double m_inlet = 0.0;
    double m_tailwater = -1e300;
    bool m_constant = false;
  };

  double a = 0.5;            // ft per cfs^(2/3)
  double depthAtZero = 0.0;  // ft
  int calls = 0;
  int flowCalls = 0;  // culvert flows the host search asked for
  // Replaces the law: headwater (ft) of flow q (cfs) with the lowest inlet and the tailwater.
  std::function<double(double q, double inlet, double tailwater)> law;
  // The tailwater (ft) of the crossing's own channel at a flow (cfs) for the search's
  // culvert flows; none: no tailwater.
  std::function<double(double q)> channel;
  // Flows whose balance is reported as not converged.
  std::function<bool(double q)> unconverged;
  // Every flow's refinement flag cleared, the balance converged all the same.
  bool refinementFailed = false;
};

}  // namespace qv7test
