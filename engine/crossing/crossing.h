#pragma once
// One road crossing: its culverts, discharges, tailwater channel and roadway, its
// identifiers and location, and every result and working value of its computation.
// The record's own members are defined in engine/crossing/crossing.cpp; the crossing's
// computation in the same folder: analyze_crossing.cpp, flow_balance.cpp, culvert_ratings.cpp,
// qbalance.cpp, roadway.cpp (RoadwayData's weir profile too), run_culvert.cpp and
// embedded_geometry.cpp.

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "channel/channel_section.h"
#include "engine/barrel/culvert_calcs.h"
#include "engine/records/qv7_output.h"
#include "foundation/text/text_helpers.h"

struct DoubleTriple;
// A culvert run asked by a value (engine/crossing/culvert_run_request.h).
struct CulvertRunRequest;
struct CulvertRunAnswer;

// Profile points a roadway may have.
constexpr int kMaxRoadwayPoints = 5000;
// The roadway's profile vectors never hold fewer entries than this.
constexpr int kMinRoadwayVectorSize = 15;

class RoadwayData {
 public:
  RoadwayData();
  RoadwayData(const RoadwayData&) = default;
  RoadwayData& operator=(const RoadwayData&) = default;
  RoadwayData(RoadwayData&&) noexcept = default;
  RoadwayData& operator=(RoadwayData&&) noexcept = default;
  ~RoadwayData() = default;

  int GetNumPoints() const;
  // Cuts n to kMaxRoadwayPoints; the vectors hold at least kMinRoadwayVectorSize entries.
  void SetNumPoints(const int& n);
  double GetMinCrestElevation() const;

  // ---- Roadway weir profile (defined in roadway.cpp) ----
  // A constant roadway, or one without points, becomes a two-point profile.
  void EnsureProfilePoints();
  // Cuts the profile to kMaxRoadwayPoints, sets m_lowestPointIndex and, when given,
  // writes the lowest crest elevation (the crest of a constant roadway).
  void FindCrestExtremes(double* lowestElevation = nullptr);

  int m_roadwayType = 1;             // 1 constant elevation, 2 irregular
  double m_topWidth = 0.0;           // ft
  double m_crestElevation = 0.0;     // ft
  double m_crestLength = 0.0;        // ft
  int m_surface = 1;                 // 1 paved, 2 gravel, 3 given weir coefficient
  double m_weirCoefficient = 0.0;    // ft^0.5/s
  std::vector<double> m_stations;    // ft
  std::vector<double> m_elevations;  // ft
  int m_numPoints = 2;
  int m_lowestPointIndex = 0;
  bool m_culvertStationsSet = false;
  bool m_acceptedWithErrors = false;  // the irregular profile was kept despite its problems
};

class ECrossing {
 public:
  explicit ECrossing(bool addCulvert);
  // Culverts are copied deep; the output block shares its AOP records with the source.
  ECrossing(const ECrossing&) = default;
  ECrossing& operator=(const ECrossing&) = default;
  // Moved, not copied, when the project's list grows: a copy holds a second crossing's worth
  // of memory for the time of the copy.
  ECrossing(ECrossing&&) noexcept = default;
  ECrossing& operator=(ECrossing&&) noexcept = default;
  ~ECrossing() = default;

  std::string GetCrossingName() const;
  // Appends a copy of the culvert; returns its index (the new count less one).
  int32_t AppendCulvert(const EQV7CulvertCalcs& culvert) {
    m_culverts.push_back(culvert);
    return static_cast<int32_t>(m_culverts.size()) - 1;
  }
  // Each culvert keeps its outline points in the column of its position: these two move
  // the columns with the records.
  // Appends a copy of culvert `index` with the suffix added to its name; the copy's outline
  // goes into its own (the last) column. The copy's index, -1 for an index outside the list.
  int32_t DuplicateCulvertAt(int32_t index, const std::string& nameSuffix);
  // Removes culvert `index`; the later culverts move up one place and take their outlines
  // into their new columns. False for an index outside the list.
  bool RemoveCulvertAt(int32_t index);
  GuidValue GetCrossGuid() const;
  void SetCrossGuid(const GuidValue& guid);
  // Returns the parsed identifier's valid flag.
  bool SetCrossGuidText(const std::string& text);
  // buffer: at least 37 bytes. The valid flag is not consulted.
  bool GetCrossGuidText(char* buffer) const;
  bool SetDetentionGuidText(const std::string& text);
  bool GetDetentionGuidText(char* buffer) const;
  bool SetOutletGuidText(const std::string& text);
  bool GetOutletGuidText(char* buffer) const;

  // Names, in culvert order, of the culverts whose effective barrel length is
  // negative; true when there are none.
  bool GetNegativeLengthCulverts(std::vector<std::string>& names) const;
  // Cuts the outline of every embedded culvert at its bed (reduced rise and span,
  // cut outline); false when one has no outline (it keeps its values) or no point
  // above its bed. points receives the last outline built.
  bool ComputeEmbeddedCulvertGeometry(std::vector<DoubleTriple>& points, bool outlineOnly);
  // A rating-curve or constant tailwater with an invert of 0 takes the lowest culvert outlet.
  void SetDefaultTailwaterInvert();

  // ---- Crossing computation: driver, flow balance, roadway weir, culvert flow at a
  // headwater (analyze_crossing.cpp, flow_balance.cpp, culvert_ratings.cpp, roadway.cpp,
  // qbalance.cpp, run_culvert.cpp) ----
  // What one computation covers. kFlowRowHeadwaters computes only what the headwaters of
  // the flow rows before the overtopping row depend on: no balance of the overtopping row,
  // and no overtopping discharge unless a lone culvert's rating shortcut reads it. It
  // leaves m_computed false.
  enum class ComputeScope { kWholeCrossing, kFlowRowHeadwaters };
  // All flows once; nothing while m_computed is set. Fewer than two flow rows
  // compute nothing and leave the crossing not computed.
  void ComputeCrossing(ComputeScope scope = ComputeScope::kWholeCrossing);
  // One run of a culvert as its request asks (run_culvert.cpp); m_runMode and
  // m_currentFlowIndex record the run in progress.
  CulvertRunAnswer RunCulvert(const CulvertRunRequest& request);
  // Process-wide reported count of culvert-flow balances that ended without convergence.
  static int GetExitedQBalanceWithoutConvergence();
  // The verification suites put the reported count back (to 0) after reading it.
  static void SetExitedQBalanceWithoutConvergence(int count);
  // First flow with Q > 0 whose balance did not converge; -1 when none.
  int GetFirstUnbalancedFlow() const;

  void PrepareCulvertsAndRoadway();
  void ComputeRoadwayRating(int roadwayColumn);
  // Headwater at which the roadway alone carries the flow; kUndefinedValue when none.
  double ComputeRoadwayHeadwater(int flowIndex, int roadwayColumn);
  double RefineHeadwater(int flowIndex);
  void ComputeCulvertRatings();
  // The ratings pass's sum of the stored tailwaters (m_ratingPassTailwater) from the list as
  // it stands, and its end.
  void BeginRatingPassTailwater();
  void EndRatingPassTailwater();
  void ExtendOvertoppingRow(int row, int culvertIndex);
  void ComputeOvertoppingDischarge();

  double ComputeRoadwayFlow(double headwater, double tailwater);
  double ComputeRoadwaySegmentFlow(double x1, double y1, double x2, double y2, double headwater,
                                   double tailwater);
  double ComputeRoadwayWeirCoefficient(double headwater, double tailwater, double midElevation);

  // Larger of the inlet- and outlet-control depths at the flow of the culvert, flow row and
  // tailwater flow of one culvert-flow balance (its runs' common request). Within the flow
  // balance of one computation an evaluation already made is reused.
  double ComputeCulvertHeadwaterAtFlow(const CulvertRunRequest& balance, double flow,
                                       bool& inletGoverns);
  void LowerQBalanceBracket(const CulvertRunRequest& balance, int& row, double& lowFlow,
                            double& lowDepth);
  void RaiseQBalanceBracket(const CulvertRunRequest& balance, int& row, double& highFlow,
                            double& highDepth, double targetDepth);
  // ---- end of crossing computation section ----

  CulvertRunMode m_runMode = kRunPrepare;
  EQV7Output m_output;
  TailwaterChannelData m_tailwaterChannel;
  RoadwayData m_roadway;
  std::vector<EQV7CulvertCalcs> m_culverts;
  std::vector<int> m_balanceIterations;
  std::vector<bool> m_balanceConverged;
  int m_treeItemState = 96;
  double m_latitude = 0.0;   // decimal degrees
  double m_longitude = 0.0;  // decimal degrees
  std::string m_existingCrossing;
  int m_district = 0;
  std::string m_address;
  std::string m_county;
  std::string m_city;
  std::string m_state;
  int m_zip = 0;
  int m_mapLocationX = 0;
  int m_mapLocationY = 0;
  bool m_hasMapLocation = false;
  bool m_computed = false;
  std::string m_notes;
  int m_currentFlowIndex = -1;
  double m_savedHighFlow = 0.0;           // cfs
  double m_bracketLowFlow = 0.0;          // cfs
  double m_bracketHighFlow = 0.0;         // cfs
  double m_savedHighHeadwater = 0.0;      // ft
  double m_bracketLowHeadwater = 0.0;     // ft
  double m_bracketHighHeadwater = 0.0;    // ft
  double m_overtoppingIncrement = 0.0;    // cfs
  double m_overtoppingDischarge = 0.0;    // cfs
  double m_segmentStartStation = 0.0;     // ft
  double m_segmentStartElevation = 0.0;   // ft
  double m_segmentEndStation = 0.0;       // ft
  double m_segmentEndElevation = 0.0;     // ft
  double m_segmentFlow = 0.0;             // cfs
  double m_segmentMeanElevation = 0.0;    // ft
  double m_segmentHead = 0.0;             // ft
  double m_segmentWeirCoefficient = 0.0;  // ft^0.5/s
  bool m_startFromTailwater = false;
  bool m_roadwayOnly = false;
  bool m_forceBisection = false;
  unsigned char m_rootMethod = 1;        // 1 false position, 0 bisection
  std::vector<double> m_flowError;       // cfs, one per flow
  std::vector<double> m_headwaterError;  // ft, one per flow
  std::vector<int> m_bracketRow;         // per column, the roadway last
  // Per culvert, the tailwater elevation (ft) its overtopping rating row stood on: that row's
  // flow grows for each culvert in turn, and the output block keeps only the last one's.
  std::vector<double> m_overtoppingRatingTailwater;
  // The headwater evaluations of the flow balance, by everything a culvert's run takes that
  // changes between them: culvert, flow, the tailwater's flow and flow row.
  // Filled and emptied within the balance of one ComputeCrossing only.
  struct HeadwaterEvaluation {
    double depth = 0.0;  // ft
    bool inletGoverns = false;
  };
  using HeadwaterEvaluationKey = std::tuple<int, std::uint64_t, std::uint64_t, int>;
  struct HeadwaterEvaluationHash {
    std::size_t operator()(const HeadwaterEvaluationKey& key) const noexcept {
      std::uint64_t h = std::get<1>(key) * 0x9E3779B97F4A7C15ull;
      h ^= std::get<2>(key) + 0x632BE59BD9B4E019ull + (h << 6) + (h >> 2);
      h ^= (static_cast<std::uint64_t>(static_cast<std::uint32_t>(std::get<0>(key))) << 32 |
            static_cast<std::uint32_t>(std::get<3>(key))) +
           (h << 6) + (h >> 2);
      return static_cast<std::size_t>(h);
    }
  };
  std::unordered_map<HeadwaterEvaluationKey, HeadwaterEvaluation, HeadwaterEvaluationHash>
      m_headwaterEvaluations;
  bool m_reuseHeadwaterEvaluations = false;
  // While set, a culvert-flow balance that fails because its lower rating row needs more than
  // the target at the current tailwater searches again from the bracket at that tailwater.
  // Set while a flow row is balanced (BalanceFlowRow) and while a culvert's flow at a
  // headwater is found (CulvertFlowAtHeadwater); the other passes search once.
  bool m_reevaluateStaleRatingRow = false;
  // How the last culvert-flow balance of each culvert ended.
  enum class BalanceEnd { kConverged, kFailed, kFailedOnStaleRatingRow };
  std::vector<BalanceEnd> m_lastCulvertBalance;
  // Within the ratings pass of one ComputeCrossing only: the stored tailwaters summed in
  // their order up to the last two flow rows, the only ones the pass rewrites (the run before
  // the overtopping row, the overtopping row). A copy of the crossing starts without it.
  struct RatingPassTailwater {
    bool active = false;
    const double* rows = nullptr;  // the list summed, and its size then
    std::size_t size = 0;
    std::size_t prefixRows = 0;
    double prefixSum = 0.0;  // ft
    RatingPassTailwater() = default;
    RatingPassTailwater(const RatingPassTailwater&) {}
    RatingPassTailwater& operator=(const RatingPassTailwater&) {
      active = false;
      return *this;
    }
  };
  RatingPassTailwater m_ratingPassTailwater;
  // Within the balance of one ComputeCrossing only, while the ratings stand: per culvert
  // column, bounds of its rating rows' adjusted headwaters by blocks of rows, so that the
  // bracket search passes a block no headwater of it can reach (rating_bracket.cpp). A copy
  // of the crossing starts without them.
  struct RatingBracketBlocks {
    struct Bound {
      double highest = 0.0;               // ft, the highest rating headwater
      double highestOverReference = 0.0;  // ft, of outlet-control rows, headwater - reference
      double magnitude = 0.0;             // ft, the largest |headwater| + |reference|
      bool unbounded = true;              // a value not finite: searched row by row
    };
    int flows = -1;                            // the flow count they were built for; -1 none
    std::vector<std::vector<Bound>> blocks;    // per column, per block
    std::vector<std::vector<Bound>> prefixes;  // per column, blocks 0..b together
    RatingBracketBlocks() = default;
    RatingBracketBlocks(const RatingBracketBlocks&) {}
    RatingBracketBlocks& operator=(const RatingBracketBlocks&) {
      flows = -1;
      blocks.clear();
      prefixes.clear();
      return *this;
    }
  };
  RatingBracketBlocks m_ratingBracketBlocks;
  // Where the last culvert-flow balance of each culvert closed on a step of the culvert's own
  // rating (the flow no longer changes while its headwater does): the two sides, flows in cfs
  // and depths over the inlet invert in ft.
  struct RatingStep {
    bool found = false;
    double lowFlow = 0.0;
    double lowDepth = 0.0;
    double highFlow = 0.0;
    double highDepth = 0.0;
  };
  std::vector<RatingStep> m_lastRatingStep;
  std::string m_name;
  GuidValue m_crossGuid;
  GuidValue m_detentionGuid;
  GuidValue m_outletGuid;
  std::vector<double> m_hydrographTimes;  // as entered; the pairs are only stored
  std::vector<double> m_hydrographFlows;  // cfs
};
