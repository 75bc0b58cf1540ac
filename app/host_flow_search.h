// The flow of a crossing at a given headwater, asked by the host link and the grids: each
// culvert's flow at that headwater and tailwater plus the roadway's weir flow, with the
// tailwater of the crossing's own channel found from that total when none is given. It
// answers on scratch copies of its own and never edits the project's records.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "app/flow_headwater_curve.h"
#include "foundation/text/text_helpers.h"

class ECrossing;

// What the search needs of the engine, on one crossing; tests substitute it.
class CrossingHydraulics {
 public:
  virtual ~CrossingHydraulics() = default;
  virtual int CulvertCount() const = 0;
  // ft: the lowest culvert inlet invert as computed.
  virtual double LowestInletInvert() const = 0;
  // From now on a constant tailwater elevation (ft) instead of the crossing's channel.
  virtual void UseConstantTailwater(double a_elevation) = 0;
  // cfs at a headwater and tailwater (ft); a channel that is not constant takes the
  // culvert's tailwater from the crossing's total flow a_channelFlow.
  virtual double CulvertFlow(int a_culvert, double a_headwater, double a_tailwater,
                             double a_channelFlow) = 0;
  virtual double RoadwayFlow(double a_headwater, double a_tailwater) = 0;
  // The tailwater elevation (ft) at a total flow (cfs): the constant one once it is set.
  virtual double ChannelTailwater(double a_flow) = 0;
};

// The engine's hydraulics on a scratch copy of a record, computed once with the constant
// tailwater given (or its own channel); null when the engine cannot compute the record.
std::unique_ptr<CrossingHydraulics> MakeEngineHydraulics(const ECrossing& a_record,
                                                         std::optional<double> a_constantTailwater);

class HostFlowSearch {
 public:
  // The record of a GUID, the project's or (mirrored) its reversed variant; null for none.
  using Lookup = std::function<const ECrossing*(const GuidValue&, bool a_mirrored)>;
  using Factory = std::function<std::unique_ptr<CrossingHydraulics>(
      const ECrossing&, std::optional<double> a_constantTailwater)>;

  // Stop codes, as the host link's replies know them.
  static constexpr double kNoCrossing = -1.0;
  static constexpr double kNoConvergence = -2.0;
  static constexpr double kStalled = -3.0;
  static constexpr double kFlowTooSmall = -6.0;

  // The project store, and the process-wide hydraulics (the engine unless a test set
  // others with SetHostHydraulicsFactory) when a scratch copy is made.
  HostFlowSearch();
  HostFlowSearch(Lookup a_lookup, Factory a_factory);

  // cfs at a headwater elevation (ft) with the crossing's own tailwater channel, or a code.
  double Flow(const GuidValue& a_guid, double a_headwater);
  // cfs at a headwater and a constant tailwater elevation (ft); a tailwater above the
  // headwater runs the mirrored crossing and gives a negative flow; or a code.
  double Flow(const GuidValue& a_guid, double a_headwater, double a_tailwater);

  // The host's answer: the flow or code as above, except where no flow's analysis reaches
  // a headwater above the top of a saturated curve (a larger flow was analysed lower than
  // the top): then the curve's largest flow, marked saturated.
  struct Answer {
    double flow;  // cfs, or a code
    bool saturated;
  };
  Answer HostAnswer(const GuidValue& a_guid, double a_headwater, std::optional<double> a_tailwater);

  // ft, the lowest culvert inlet invert of the project's crossing; a very large value
  // when there is none. Read off the scratch copy an answer at that tailwater (none: the
  // crossing's own channel) uses, made here when missing, so that asking it first costs
  // the answer no second copy.
  double LowestInletInvert(const GuidValue& a_guid,
                           std::optional<double> a_tailwater = std::nullopt);
  // The project's records changed: every scratch copy is made again when next asked.
  void Forget() {
    m_crossings.clear();
    m_tailwaterCopies = 0;
  }
  // The flow-headwater curve an answer at that tailwater (none: the crossing's own channel)
  // is estimated from; null before the crossing was first asked about.
  const FlowHeadwaterCurve* Curve(const GuidValue& a_guid, std::optional<double> a_tailwater) const;
  // Culvert inversions and roadway flows computed so far.
  std::uint64_t Evaluations() const { return m_evaluations; }

 private:
  struct TailwaterCopy {
    std::unique_ptr<CrossingHydraulics> hydraulics;
    std::uint64_t lastUse;  // the search's use count when it was last asked
  };
  struct Scratch {
    std::unique_ptr<CrossingHydraulics> hydraulics;
    // Every answer adds its point to the curve of its tailwater (the crossing's own channel:
    // singleCurve), seeded with no flow at the lowest inlet: the curve at the asked
    // headwater starts the tailwater's fixed point.
    CurveTableSet curves;
    // ft: the constant tailwater `hydraulics` was computed at (none: its own channel), and
    // copies computed at other constant tailwaters, by tailwater to 0.01 ft.
    std::optional<double> preparedAt;
    std::map<double, TailwaterCopy> byTailwater;
  };
  std::unique_ptr<CrossingHydraulics> Make(const ECrossing& a_record,
                                           std::optional<double> a_tailwater);
  // The copy whose culvert ratings belong to a constant tailwater (ft); null when the engine
  // cannot compute the record there.
  CrossingHydraulics* AtTailwater(Scratch& a_scratch, const GuidValue& a_guid, bool a_mirrored,
                                  double a_tailwater);
  void DropLeastRecentCopy();
  static std::string Key(const GuidValue& a_guid, bool a_mirrored, bool a_constantTailwater);
  Scratch* ScratchFor(const GuidValue& a_guid, bool a_mirrored,
                      std::optional<double> a_constantTailwater);
  double TotalFlow(CrossingHydraulics& a_hydraulics, double a_headwater, double a_tailwater,
                   double a_channelFlow);
  // The flow at a headwater over the crossing's own channel, accepted by its sum; a code
  // when the search finds none that is.
  double OwnChannelFlow(Scratch& a_scratch, double a_headwater);
  // Where the search of the channel's fixed point ends, a_gap the sum less the flow there.
  double OwnChannelRoot(Scratch& a_scratch, double a_headwater, double& a_gap);
  // The current curve of the scratch, seeded when new.
  FlowHeadwaterCurve& CurrentCurve(Scratch& a_scratch);
  // An accepted flow's point on the curve; for a code, the saturated curve's top when the
  // headwater lies above it.
  double Accepted(Scratch& a_scratch, double a_headwater, double a_flow);

  Lookup m_lookup;
  Factory m_factory;
  // By GUID text, side and tailwater kind; a record the engine cannot compute holds none.
  std::map<std::string, Scratch> m_crossings;
  std::uint64_t m_evaluations = 0;
  // The copies at constant tailwaters of all scratches, and uses of them so far.
  std::size_t m_tailwaterCopies = 0;
  std::uint64_t m_uses = 0;
  // cfs: the largest flow of the saturated curve whose top the last answer could not reach
  // (negative on the mirrored side); none when it could, or the curve is not saturated.
  std::optional<double> m_saturatedTop;
};

// What a search made with the default constructor computes its answers with from now on;
// null restores the engine (test fixtures).
void SetHostHydraulicsFactory(HostFlowSearch::Factory a_factory);
