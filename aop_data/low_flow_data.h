#pragma once
// Low-flow data of one crossing: the slices of the water surface in the first culvert at
// the low and the high design flow, each with a velocity from a lateral adjustment curve
// and a depth from the barrel outline, tested against a maximum velocity and a minimum
// depth. Depths, widths and positions in ft, velocities in ft/s.

#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "aop_data/aop_base_data.h"
#include "foundation/numbers/xy_interpolate.h"

class EReportWriter;

namespace AOP {

// Threshold state of one slice.
enum LowFlowSliceState : int {
  kSliceThresholdMet = 0,
  kSliceTooFast = 1,
  kSliceTooShallow = 2,
  kSliceTooFastAndShallow = 3,
};

// Factors per strip of the half water surface, wall strip first.
constexpr int kAdjustmentCurveEntries = 20;
using AdjustmentCurve = std::array<double, kAdjustmentCurveEntries>;

class LowFlowData : public AOPBaseData {
 public:
  LowFlowData();
  LowFlowData(const LowFlowData&) = default;
  LowFlowData& operator=(const LowFlowData&) = default;

  // The low-flow design takes its upper gradation as entered.
  bool ComputeReachGradation() override { return false; }

  // ---- Project file (aop_data/low_flow_block.cpp) ----
  bool WriteToFile(FILE* file) override;
  bool ReadFromFile(FILE* file) override;

  // The design flows, then "Threshold": a maximum velocity and a minimum depth below 0.01.
  bool ValidateInput(std::vector<std::string>& sections,
                     std::vector<std::string>& messages) override;

  // The state text of slice i; "" outside the state list or for an unknown state.
  std::string GetSliceStateTextQl(int i) const;
  std::string GetSliceStateTextQh(int i) const;

  double GetHighestAveVelocityQl() const { return m_highestAveVelocityQl; }
  double GetHighestAveVelocityQh() const { return m_highestAveVelocityQh; }
  double GetTopWidthForHighVelocityQl() const { return m_topWidthForHighVelocityQl; }
  double GetTopWidthForHighVelocityQh() const { return m_topWidthForHighVelocityQh; }
  double GetDepthForHighVelocityQl() const { return m_depthForHighVelocityQl; }
  double GetDepthForHighVelocityQh() const { return m_depthForHighVelocityQh; }
  double GetSliceWidthQl() const { return m_sliceWidthQl; }
  double GetSliceWidthQh() const { return m_sliceWidthQh; }
  int GetSelectedCurveQl() const { return m_selectedCurveQl; }
  int GetSelectedCurveQh() const { return m_selectedCurveQh; }
  bool GetThresholdMetQl() const { return m_thresholdMetQl; }
  bool GetThresholdMetQh() const { return m_thresholdMetQh; }

  // The slices computed per flow: half the slice count (the other half is its mirror
  // image); none when that half is below 1.
  int GetComputedSliceCount() const;

  // ---- Low-flow computation (qv7_aop, aop/low_flow_computation.cpp) ----
  // False without a crossing or without low-flow data in its output; otherwise computes
  // once until m_computed is cleared, and true.
  bool Compute();
  void CopyFlowsToCrossing();
  void ComputeMaxCulvertVelocity();
  void ComputeMinCulvertDepth();
  bool FindHighestVelocities();
  void SelectAdjustmentCurves();
  void ResampleAdjustmentCurve(std::vector<double>& factors, int curve) const;
  bool ComputeSlices();
  void ComputeSliceDepths();
  void BuildBarrelOutline(std::vector<double>& x, std::vector<double>& top,
                          std::vector<double>& bottom) const;
  void ComputeSliceDepthsForFlow(double depth, double topWidth, std::vector<double>& out) const;
  bool EvaluateThreshold(const std::vector<double>& velocities, const std::vector<double>& depths,
                         double sliceWidth, std::vector<int>& states, double& passableWidth) const;
  bool EvaluateThresholds();

  // ---- Report sections (qv7_reports, reports/aop/) ----
  // Each writes one section from the stored results only; the caller computes first.
  void WriteReportComputations(EReportWriter& writer);
  void WriteReportGradations(EReportWriter& writer);
  void WriteReportPlots(EReportWriter& writer);

  // ---- Members ----
  int m_highVelocityStationQl = 0;  // profile station index
  int m_highVelocityStationQh = 0;
  double m_highestAveVelocityQl = 0.0;       // ft/s
  double m_highestAveVelocityQh = 0.0;       // ft/s
  double m_topWidthForHighVelocityQl = 0.0;  // ft
  double m_topWidthForHighVelocityQh = 0.0;  // ft
  double m_depthForHighVelocityQl = 0.0;     // ft
  double m_depthForHighVelocityQh = 0.0;     // ft
  double m_sliceWidthQl = 0.0;               // ft
  double m_sliceWidthQh = 0.0;               // ft
  int m_numSlices = 40;                      // across the whole top width
  int m_selectedCurveQl = 0;                 // 0 to 3
  int m_selectedCurveQh = 0;
  std::vector<double> m_sliceFactorsQl;   // no unit: of the highest average velocity
  std::vector<double> m_sliceFactorsQh;   // no unit, as above
  std::vector<double> m_sliceVelocityQl;  // ft/s, wall slice first
  std::vector<double> m_sliceVelocityQh;  // ft/s, wall slice first
  std::vector<double> m_sliceDepthQl;     // ft
  std::vector<double> m_sliceDepthQh;     // ft
  std::array<AdjustmentCurve, 4> m_velocityAdjustmentCurves;  // no unit, as the factors
  std::vector<int> m_sliceStatesQl;                           // LowFlowSliceState
  std::vector<int> m_sliceStatesQh;
  bool m_thresholdMetBothFlows = false;
  bool m_thresholdMetQl = false;
  bool m_thresholdMetQh = false;
  double m_passableWidthQl = 0.0;       // ft
  double m_passableWidthQh = 0.0;       // ft
  double m_maxThresholdVelocity = 0.0;  // ft/s
  double m_minThresholdDepth = 0.0;     // ft
  double m_minThresholdWidth = 0.0;     // ft
  double m_invertElevation = 0.0;       // ft, lowest outline point
  double m_crownElevation = 0.0;        // ft, highest outline point
  int m_crownIndex = -1;
  std::vector<double> m_outlineX;                      // ft across the span
  std::vector<double> m_outlineTop;                    // ft
  std::vector<double> m_outlineBottom;                 // ft
  std::vector<double> m_wallX;                         // ft: the left wall, crown first
  std::vector<double> m_wallElevation;                 // ft, as the outline
  std::vector<double> m_wallXAscending;                // ft: the same pairs, lowest first
  std::vector<double> m_wallElevationAscending;        // ft
  InterpolateXYQV::EXYInterpolate m_wallInterpolator;  // elevation -> position of the left wall
  InterpolateXYQV::EXYInterpolate m_bedInterpolator;   // position -> bottom elevation
};

// The text of a slice state; "" for a value outside 0 to 3.
std::string LowFlowSliceStateText(int state);

}  // namespace AOP
