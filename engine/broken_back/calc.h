#pragma once
// Calculator of a broken-back culvert. Culvert copies share one instance; the
// per-flow run reaches it only through Compute and ComputeZeroFlow and creates it
// through MakeBrokenBackCalc, whose factory tests may replace.
//
// The barrel is split into its straight segments; each segment is a private copy of
// the culvert record (reshaped once, broken-back type 3) with its own output block,
// computed as an ordinary barrel in the order the case table fixes.
//
// Members defined in calc.cpp, jump.cpp and segments.cpp of this folder.

#include <functional>
#include <memory>
#include <vector>

#include "engine/records/broken_back_data.h"

class EQV7CulvertCalcs;
class EQV7Output;

namespace brokenBack {

// One segment of the calculator: its working record and its culvert copy.
class BrokenBackCulvertCalc {
 public:
  explicit BrokenBackCulvertCalc(int segmentIndex) : m_data(segmentIndex) {}
  virtual ~BrokenBackCulvertCalc() = default;

  // One direct-step run of the segment with the options stored in m_data; s the
  // run's sequent depth, h its inlet-end depth.
  void RunDirectStep(const std::shared_ptr<EQV7Output>& output, int& culvertIndex,
                     double& sequentDepth, double& inletEndDepth);

  BrokenBackCulvertData m_data;
  std::shared_ptr<EQV7CulvertCalcs> m_culvert;
  int m_directStepRuns = 0;               // marches this segment has run
  double m_profileDownstreamDepth = 0.0;  // ft
  double m_tailwaterVelocity = 0.0;       // ft/s
  double m_slope = 0.0;                   // ft/ft
  // The last run found the segment's break drowned and a jump there sealing the barrel: its
  // outlet-control headwater is the full barrel's from the head handed at the break.
  bool m_sealedByJump = false;
};

class BrokenBackCalc {
 public:
  BrokenBackCalc() = default;
  virtual ~BrokenBackCalc() = default;

  // Within one case table a segment's run is reused when the same boundary depths and
  // working values come again; false runs every march (the reference for tests).
  bool m_reuseSegmentRuns = true;

  // One discharge of the culvert (flow per barrel in m_culvertFlow): segment results
  // in m_upperCalc, m_middleCalc and m_lowerCalc, the joined profile in the two lists.
  virtual void Compute(EQV7CulvertCalcs& culvert, EQV7Output& output, int& culvertIndex,
                       int& flowIndex);
  // The three segments of a barrel without flow.
  virtual void ComputeZeroFlow(double& tailwaterDepth, double& channelInvert, double& inletInvert,
                               double& upperBreakElevation, double& lowerBreakElevation,
                               double& outletInvert, double& rise);

  // One run of segment k from its two boundary depths (ft). Virtual so that tests
  // can record the order of the runs.
  virtual void ComputeSegment(const std::shared_ptr<EQV7Output>& output, int& culvertIndex,
                              int& segmentIndex, bool& bothDirections, double upstreamDepth,
                              double downstreamDepth, bool finalPass);

  // Bend loss at the break between segments a and b for a depth d at the break.
  double ComputeBreakLoss(double depth, int upstreamSegment, int downstreamSegment);

  // Jumps that run over a break, then the culvert's jump lists.
  void JoinJumpPoints(EQV7CulvertCalcs& culvert, int& culvertIndex);
  void ComputeJumpAcrossBreak(EQV7CulvertCalcs& culvert, int& culvertIndex,
                              BrokenBackCulvertCalc& upstream, BrokenBackCulvertCalc& downstream);
  void GetSectionAtDepth(EQV7CulvertCalcs& segmentCulvert, double depth, double& area,
                         double& hydraulicRadius, double& manningsN, double& velocity,
                         double& specificEnergy, double& frictionSlope);

  BrokenBackCulvertCalc m_upperCalc{0};
  BrokenBackCulvertCalc m_middleCalc{1};
  BrokenBackCulvertCalc m_lowerCalc{2};
  int m_culvertIndex = 0;
  int m_flowIndex = 0;
  int m_brokenBackType = 1;
  std::shared_ptr<EQV7CulvertCalcs> m_upperCulvert;
  std::shared_ptr<EQV7CulvertCalcs> m_middleCulvert;
  std::shared_ptr<EQV7CulvertCalcs> m_lowerCulvert;
  std::shared_ptr<EQV7Output> m_upperOutput;
  std::shared_ptr<EQV7Output> m_middleOutput;
  std::shared_ptr<EQV7Output> m_lowerOutput;
  int m_controlCode = 4;
  std::vector<double> m_profileStations;    // ft
  std::vector<double> m_profileElevations;  // ft

  // Segments whose jump was placed across the following break by the last Compute.
  bool m_upperJumpAcrossBreak = false;
  bool m_middleJumpAcrossBreak = false;

  // Segment profiles joined into one, measured from the culvert's inlet station;
  // also written into the culvert's profile arrays.
  void BuildJoinedProfile(EQV7CulvertCalcs& culvert);

  BrokenBackCulvertCalc& Segment(int k);
  std::shared_ptr<EQV7Output>& SegmentOutput(int k);
  std::shared_ptr<EQV7CulvertCalcs>& SegmentCulvert(int k);

 private:
  // What a direct-step run of a segment reads besides the copy's geometry, which stays
  // as set up for the whole discharge.
  struct SegmentRunKey {
    double upstreamDepth, downstreamDepth;  // ft
    bool bothDirections;
    int culvertIndex;
    double normalDepth, criticalDepth, incomingSequentDepth, tailwaterVelocity;  // ft, ft, ft, ft/s
    double inletControlDepth, tailwaterDepth, flow;                              // ft, ft, cfs
    bool operator==(const SegmentRunKey& other) const;
  };
  struct SegmentRunMemo {
    bool valid = false;
    SegmentRunKey key{};
    int controlCode = 0;
  };
  // Segment k's last direct-step run in the current RunCases; what it left in the
  // segment's records is what the same run would leave again.
  SegmentRunMemo m_lastRuns[3];
  bool m_inCaseTable = false;

  void SetUpSegment(int k, EQV7Output& output, int culvertIndex);
  void RunCases(const std::shared_ptr<EQV7Output>& o0, double tailwater);
  void RunCaseTable(const std::shared_ptr<EQV7Output>& o0, double tailwater);
  void Finish(EQV7CulvertCalcs& culvert, EQV7Output& output, int& culvertIndex);
  void RunHorizontalOrAdverse(BrokenBackCulvertCalc& calc, EQV7Output& output, int k,
                              double upstreamDepth, double downstreamDepth);
  void RunSubmerged(BrokenBackCulvertCalc& calc, EQV7Output& output, int k, double downstreamDepth);
};

using BrokenBackCalcFactory = std::function<std::shared_ptr<BrokenBackCalc>()>;

// A new calculator from the current factory (the broken-back computation by default).
std::shared_ptr<BrokenBackCalc> MakeBrokenBackCalc();
void SetBrokenBackCalcFactory(BrokenBackCalcFactory factory);
// Back to the default factory, for test fixtures.
void ResetBrokenBackCalcFactory();

}  // namespace brokenBack
