#pragma once
// Broken-back barrel records: the type and runout material of a culvert, and one
// record per barrel segment with its per-flow results and current working values.
// Defined in engine/broken_back/: data.cpp, and profile_codes.cpp (the segment record's
// profile codes and flow lists).

#include <string>
#include <vector>

namespace brokenBack {

class BrokenBackCulvertData {
 public:
  explicit BrokenBackCulvertData(const int& segmentIndex);
  BrokenBackCulvertData(const BrokenBackCulvertData&) = default;
  BrokenBackCulvertData& operator=(const BrokenBackCulvertData&) = default;
  virtual ~BrokenBackCulvertData();

  // Final profile code of a segment run's provisional code; also kept in m_profileCode.
  void RefineProfileCode(int& code);
  // Text of the refined m_profileCode (refines it first); "" for an unknown code.
  std::string GetProfileTypeName();
  // Sets m_flowType; returns the profile-type name.
  std::string ClassifyFlowType();
  void AppendFlowResults();
  void ClearFlowLists();
  // Every value of `from` but the per-flow lists, which stay this record's.
  void TakeFlowResults(const BrokenBackCulvertData& from);

  // Per-flow result lists: one entry appended per computed discharge.
  std::vector<double> m_normalDepthVec;        // ft
  std::vector<double> m_criticalDepthVec;      // ft
  std::vector<double> m_outletDepthVec;        // ft
  std::vector<double> m_outletVelocityVec;     // ft/s
  std::vector<double> m_tailwaterVelocityVec;  // ft/s
  std::vector<double> m_usDepthVec;            // ft
  std::vector<double> m_dsDepthVec;            // ft
  std::vector<double> m_usVelocityVec;         // ft/s
  std::vector<double> m_dsVelocityVec;         // ft/s
  std::vector<std::string> m_flowTypeNameVec;
  std::vector<int> m_flowTypeVec;

  // Working values of the current discharge.
  int m_segmentIndex;  // 0 upper, 1 steep (middle), 2 runout
  int m_brokenBackType = 1;
  double m_flow = 0.0;  // cfs
  bool m_horizontalBarrel = false;
  bool m_adverseBarrel = false;
  double m_rise = 0.0;                     // ft
  double m_upstreamBoundaryDepth = 0.0;    // ft
  double m_downstreamBoundaryDepth = 0.0;  // ft
  bool m_marchBothDirections = true;
  bool m_depthsDecrease = true;
  bool m_directionFixed = false;
  int m_marchDirection = 0;                 // 0 downstream, 1 upstream, 2 both
  double m_tailwaterDepth = 0.0;            // ft
  double m_outletStepVelocity = 0.0;        // ft/s
  double m_tailwaterVelocity = 0.0;         // ft/s
  double m_normalDepth = 0.0;               // ft
  double m_criticalDepth = 0.0;             // ft
  std::vector<double> m_profileStations;    // ft
  std::vector<double> m_profileElevations;  // ft (water-surface elevations)
  std::vector<double> m_jumpStations;       // ft
  std::vector<double> m_jumpElevations;     // ft
  double m_upstreamDepth = 0.0;             // ft
  double m_downstreamDepth = 0.0;           // ft
  double m_upstreamVelocity = 0.0;          // ft/s
  double m_downstreamVelocity = 0.0;        // ft/s
  double m_outletHydraulicRadius = 0.0;     // ft
  double m_outletHydraulicDepth = 0.0;      // ft
  bool m_jumpInSegment = false;
  int m_profileCode = 0;
  int m_flowType = 0;
  double m_horizontalLength = 0.0;  // ft
  double m_lengthFull = 0.0;        // ft
  double m_headwaterDepth = 0.0;    // ft
  double m_jumpLength = 0.0;        // ft
  double m_jumpStation = 0.0;       // ft
  bool m_jumpPastEnd = false;
  std::vector<double> m_backwaterStations;   // ft
  std::vector<double> m_backwaterDepths;     // ft
  double m_slope = 0.0;                      // ft/ft
  double m_jumpFroudeNumber = 0.0;           // no unit
  double m_outletSequentDepth = 0.0;         // ft
  double m_incomingSequentDepth = -1.0;      // ft; -1.0 while no sequent depth is handed on
  std::vector<double> m_stationVec;          // ft
  std::vector<double> m_depthVec;            // ft
  std::vector<double> m_areaVec;             // ft^2
  std::vector<double> m_velocityVec;         // ft/s
  std::vector<double> m_hydraulicRadiusVec;  // ft
  std::vector<double> m_manningsNVec;        // Manning's n
  std::vector<double> m_frictionSlopeVec;    // ft/ft
  std::string m_profileText;
};

class BrokenBackData {
 public:
  BrokenBackData();
  BrokenBackData(const BrokenBackData&) = default;
  BrokenBackData& operator=(const BrokenBackData&) = default;
  virtual ~BrokenBackData();

  // Keeps the record's type and the copies in the three segments equal.
  void SetBrokenBackType(const int& type);

  BrokenBackCulvertData m_upperBarrel;
  BrokenBackCulvertData m_middleBarrel;
  BrokenBackCulvertData m_lowerBarrel;  // the runout barrel
  int m_brokenBackType = 0;  // 0 none, 1 single, 2 double, 3 segment copy of the computation
  int m_runoutMaterial = 1;
  std::string m_runoutMaterialName;
  double m_runoutManningsN = 0.0;        // Manning's n; 0 or less: taken from the shape database
  double m_runoutBottomManningsN = 0.0;  // Manning's n; 0 or less: taken from the shape database
};

}  // namespace brokenBack
