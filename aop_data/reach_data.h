#pragma once
// Stream-simulation data of one crossing: the surveyed reach cross-sections up- and
// downstream of the culvert, the streambed gradations of the reach, the engineer's
// stability answers, the reach Manning's n bookkeeping and the results of the design.
// Stations, elevations and depths in ft, flows in cfs, velocities in ft/s, shear in
// lb/ft2, particle sizes in inches.

#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "aop_data/aop_data.h"
#include "aop_data/aop_gradation_data.h"
#include "aop_data/mannings_n_data.h"
#include "channel/channel_calcs.h"

class EReportWriter;

namespace AOP {

// Marks an undefined lowest elevation or slope of a cross-section.
constexpr double kUndefinedReachValue = std::numeric_limits<double>::lowest();

// Reach hydraulics at one design flow over the sections computed.
class ReachFlowResults {
 public:
  // Minimums to the largest double, maximums to 0, no sections.
  void Reset();
  // One section's depth (ft), average velocity (ft/s) and maximum shear (lb/ft2).
  void Add(double depth, double velocity, double shear);

  double GetShallowDepthInReach() const { return m_shallowestDepth; }
  double GetHighestVelocityInReach() const { return m_highestVelocity; }
  double GetHighestShearInReach() const { return m_highestShear; }

  double m_shallowestDepth = 0.0;  // ft
  double m_deepestDepth = 0.0;     // ft
  double m_lowestVelocity = 0.0;   // ft/s
  double m_highestVelocity = 0.0;  // ft/s
  double m_lowestShear = 0.0;      // lb/ft2
  double m_highestShear = 0.0;     // lb/ft2
  // Per computed section, in the order computed.
  std::vector<double> m_depths;      // ft
  std::vector<double> m_velocities;  // ft/s
  std::vector<double> m_shears;      // lb/ft2
};

class ReachData : public AOPBaseData {
 public:
  // Three up- and three downstream sections, two reach gradations, answers Unknown.
  ReachData();
  ReachData(const ReachData&) = default;
  ReachData& operator=(const ReachData&) = default;

  // ---- List sizes ----
  // Growing appends new entries (and their parallel entries) until the list holds n,
  // reusing entries already there; shrinking changes only the count.
  void SetNumUpstreamCrossSections(const int& n);
  void SetNumDownstreamCrossSections(const int& n);
  void SetNumReachGradations(const int& n);

  // ---- Editing ----
  // The irregular-channel editor on section i's channel; false (nothing opened) for an
  // index outside the list. Only the last downstream section in use asks for a slope.
  bool EditUpstreamCrossSection(int i);
  bool EditDownstreamCrossSection(int i);

  // The design flows, then per section in use: an n below 0.001 is repaired to 0.035,
  // a negative slope or a section that cannot be computed is reported.
  bool ValidateInput(std::vector<std::string>& sections,
                     std::vector<std::string>& messages) override;

  bool GetMobilityAcceptableQh() const { return m_mobilityAcceptableQh; }

  // ---- Reach gradations and Manning's n ----
  // The first gradation in use whose closed station range (either order) holds the
  // station, else the first of the list; an empty list first gains a default entry
  // (the count in use stays).
  AOPGradationData GetGradationAtStation(double station);
  // The mean D-values of the gradations (the whole list) with a positive D50 become the
  // upper culvert-bed gradation and m_bedD50 (in); none gives zeros. Always true.
  bool ComputeReachGradation() override;
  void ComputeReachManningsNStatistics();
  double GetReachManningsN() const;  // of m_reachManningMethod
  int GetAcceptableCount() const;
  int SelectReachManningMethod();
  // Stores the method and applies it to every record of the six per-section vectors.
  void SetReachManningMethod(int method);

  // ---- Stream-simulation computation (qv7_aop, aop/reach_computation.cpp) ----
  // False without a crossing or a culvert; otherwise computes once until m_computed is
  // cleared, and true.
  bool Compute();
  bool ComputeReachSlopes();
  bool CollectLowestElevations(const std::vector<ChannelCalcs::EChannelCalcs>& list, int count,
                               std::vector<double>& out) const;
  bool ComputeReachHydraulics();
  bool ComputeReachManningsN();
  void ComputeSectionResults(ChannelCalcs::EChannelCalcs& section);
  bool ComputeMobilityQh();
  void ComputeVelocityCheck();
  void ComputeDepthCheck();

  // ---- Barrel-size search (qv7_aop, aop/barrel_search.cpp) ----
  // One step of 0.25 ft (a circular or box barrel) or one table size (a shape-database
  // barrel) of the first culvert, or the 4-ft start with reset; false when no further
  // size exists in that direction.
  bool StepBarrelSize(bool& larger, bool& reset);
  bool MeetsDesignCriteria();
  bool CheckManningsN() const;
  bool CheckEmbedment() const;
  // False when a low-flow channel cannot make up the barrel's shortfall of depth.
  bool CheckLowFlowChannelDepth();
  // True when the criteria decided, false when the search gave up.
  bool RunOptimizationTrials(bool& larger);
  bool OptimizeBarrelSize();

  // ---- Project file (aop_data/aop_block.cpp) ----
  bool WriteToFile(FILE* file) override;
  bool ReadFromFile(FILE* file) override;

  // ---- Report sections (qv7_reports, reports/aop/) ----
  // Each writes one section from the stored results only; the caller computes first.
  void WriteReportCrossSections(EReportWriter& writer);
  void WriteReportGradations(EReportWriter& writer);
  void WriteReportReachData(EReportWriter& writer);

  // ---- Members ----
  ReachFlowResults m_lowFlowReachResults;
  ReachFlowResults m_highFlowReachResults;
  ReachFlowResults m_peakFlowReachResults;
  int m_reachManningMethod = kLimerinos;
  int m_reachMethodChosenBySystem = kMethodByUser;  // not stored
  std::vector<ChannelCalcs::EChannelCalcs> m_upstreamCrossSections;
  std::vector<ChannelCalcs::EChannelCalcs> m_downstreamCrossSections;
  std::vector<double> m_upstreamStations;             // ft
  std::vector<double> m_downstreamStations;           // ft
  std::vector<double> m_upstreamLowestElevations;     // ft
  std::vector<double> m_downstreamLowestElevations;   // ft
  std::vector<double> m_upstreamSlopes;               // ft/ft
  std::vector<double> m_downstreamSlopes;             // ft/ft; the last in use is the user's
  std::vector<ManningsNData> m_upstreamManningsN[3];  // low, high, peak
  std::vector<ManningsNData> m_downstreamManningsN[3];
  int m_acceptableCounts[4] = {0, 0, 0, 0};  // by method
  int m_manningsNRecordCount = 0;
  double m_averageManningsN[4] = {0.0, 0.0, 0.0, 0.0};  // Manning's n, by method
  std::vector<AOPGradationData> m_reachGradations;
  std::vector<double> m_reachGradationStart;  // ft
  std::vector<double> m_reachGradationStop;   // ft
  std::vector<bool> m_reachGradationNonCohesive;
  std::vector<CohesiveSoilData> m_cohesiveSoils;  // not stored
  int m_numUpstreamCrossSections = 0;
  int m_numDownstreamCrossSections = 0;
  int m_numReachGradations = 0;
  int m_streamEquilibrium = 2;     // 0 Yes, 1 No, 2 Unknown
  int m_channelSupportDesign = 2;  // 0 Yes, 1 No, 2 Unknown
  bool m_reachBedMobileQh = false;
  bool m_mobilityAcceptableQh = false;
  bool m_holdBarrelSize = false;
  // The last design analysis computed each of the three flows through the first culvert: its
  // headwater a number and, for a positive flow, part of it through the barrel. Not stored.
  bool m_culvertCarriedAopFlows = false;
};

}  // namespace AOP
