#pragma once
// Streambed-level structures below the outlet: riprap, Contra Costa, hook and
// USBR Type VI impact basins.
// The calculators' data; engine/energy/streambed.h computes them.

#include <string>

#include "engine/records/dissipator.h"

namespace qv7Energy {

struct EDissSlRiprapData : EEnergyDissipatorData {
  int GetVelocityCondition() const { return m_velocityCondition; }  // 0 envelope, 1 best fit
  void SetVelocityCondition(int v) { m_velocityCondition = v; }
  double GetD50() const { return m_d50; }
  void SetD50(double v) { m_d50 = v; }
  double GetDMax() const { return m_dMax; }
  void SetDMax(double v) { m_dMax = v; }
  // k = 1..4 basin lengths below the basin; 0 outside.
  double GetDownstreamVelocity(int k) const {
    return (k >= 1 && k <= 4) ? m_downstreamVelocity[k - 1] : 0.0;
  }
  double GetDownstreamRiprapSize(int k) const {
    return (k >= 1 && k <= 4) ? m_downstreamSize[k - 1] : 0.0;
  }
  double GetDownstreamVelocity1() const { return m_downstreamVelocity[0]; }
  double GetDownstreamVelocity2() const { return m_downstreamVelocity[1]; }
  double GetDownstreamVelocity3() const { return m_downstreamVelocity[2]; }
  double GetDownstreamVelocity4() const { return m_downstreamVelocity[3]; }
  double GetDownstreamRiprapSize1() const { return m_downstreamSize[0]; }
  double GetDownstreamRiprapSize2() const { return m_downstreamSize[1]; }
  double GetDownstreamRiprapSize3() const { return m_downstreamSize[2]; }
  double GetDownstreamRiprapSize4() const { return m_downstreamSize[3]; }
  double GetBasinLength() const { return m_basinLength; }
  double GetBasinWidth() const { return m_basinWidth; }
  double GetApronLength() const { return m_apronLength; }
  double GetPoolLength() const { return m_poolLength; }
  double GetPoolDepth() const { return m_poolDepth; }
  double GetTailwaterDepthUsed() const { return m_tailwater; }
  double GetBrinkWidth() const { return m_w0; }
  double GetBrinkDepth() const { return m_brinkDepth; }
  double GetBrinkVelocity() const { return m_brinkVelocity; }
  double GetEquivalentDepth() const { return m_ye; }
  double GetRiprapThickness() const { return m_thickness; }
  double GetRiprapForeslope() const { return m_foreslopeThickness; }
  // kEnergyUndefined when the flow area at the tailwater depth is not positive.
  double GetAverageVelocityWithTailwater() const { return m_velocityTailwater; }
  double GetCriticalDepth() const { return m_criticalDepth; }
  double GetAverageVelocityWithCriticalDepth() const { return m_velocityCritical; }
  double GetPoolDepthOverD50() const { return m_d50 > 0.0 ? m_poolDepth / m_d50 : 0.0; }
  double GetD50OverDepth() const { return m_ye > 0.0 ? m_d50 / m_ye : 0.0; }
  double GetTailwaterOverDepth() const { return m_ye > 0.0 ? m_tailwater / m_ye : 0.0; }
  double GetPoolCoefficient() const { return m_poolCoefficient; }
  double GetBrinkFroude() const { return m_froude; }
  // True when the last Compute held the end of the brink table.
  bool IsOutOfTableRange() const { return m_outOfRange; }

  int m_velocityCondition = 0;
  double m_d50 = 0.0;   // ft
  double m_dMax = 0.0;  // ft
  double m_downstreamVelocity[4] = {0.0, 0.0, 0.0,
                                    0.0};  // ft/s, 1 to 4 basin lengths below the basin
  double m_downstreamSize[4] = {0.0, 0.0, 0.0,
                                0.0};  // ft (D50), 1 to 4 basin lengths below the basin
  double m_basinLength = 0.0;          // ft
  double m_basinWidth = 0.0;           // ft
  double m_apronLength = 0.0;          // ft
  double m_poolLength = 0.0;           // ft
  double m_poolDepth = 0.0;            // ft
  double m_tailwater = 0.0;            // ft
  double m_w0 = 0.0;                   // ft
  double m_brinkDepth = 0.0;           // ft
  double m_brinkVelocity = 0.0;        // ft/s
  double m_ye = 0.0;                   // ft (equivalent depth)
  double m_thickness = 0.0;            // ft
  double m_foreslopeThickness = 0.0;   // ft
  double m_velocityTailwater = 0.0;    // ft/s
  double m_criticalDepth = 0.0;        // ft
  double m_velocityCritical = 0.0;     // ft/s
  double m_poolCoefficient = 0.0;      // no unit (C0)
  double m_froude = 0.0;               // no unit (brink Froude number)
  bool m_outOfRange = false;
};

struct EDissSlContraCostaData : EEnergyDissipatorData {
  double GetBaffleHeightRatio() const { return m_a; }
  void SetBaffleHeightRatio(double v) { m_a = v; }
  double GetEndSillRatio() const { return m_b; }
  void SetEndSillRatio(double v) { m_b = v; }
  double GetBasinWidth() const { return m_basinWidth; }
  void SetBasinWidth(double v) { m_basinWidth = v; }
  double GetW0() const { return m_w0; }
  // W0 and a fourth basin value travel through the project file unchanged.
  void SetW0(double v) { m_w0 = v; }
  double GetStoredValue() const { return m_storedValue; }
  void SetStoredValue(double v) { m_storedValue = v; }
  double GetH2() const { return m_h2; }
  double GetH1() const { return m_h1; }
  double GetL2() const { return m_l2; }
  double GetL1() const { return m_l1; }
  double GetL3() const { return m_l3; }
  double GetBasinDepth() const { return m_y2; }
  double GetEndSillHeight() const { return m_h3; }
  double GetExitWidth() const { return m_exitWidth; }
  double GetExitDepth() const { return m_exitDepth; }
  double GetExitVelocity() const { return m_exitVelocity; }
  double GetBasinLength() const { return m_l3 + m_l2; }

  double m_a = 3.5;             // no unit (a)
  double m_b = 0.1;             // no unit (b: end sill over Y2)
  double m_basinWidth = 0.0;    // ft
  double m_w0 = 0.0;            // ft
  double m_h2 = 0.0;            // ft
  double m_h1 = 0.0;            // ft
  double m_l2 = 0.0;            // ft
  double m_l1 = 0.0;            // ft
  double m_l3 = 0.0;            // ft
  double m_y2 = 0.0;            // ft
  double m_h3 = 0.0;            // ft
  double m_exitWidth = 0.0;     // ft
  double m_exitDepth = 0.0;     // ft
  double m_exitVelocity = 0.0;  // ft/s
  double m_storedValue = 0.0;   // as read; not computed with
};

struct EDissSlHookData : EEnergyDissipatorData {
  bool IsDownstreamWidthSet() const { return m_widthSet; }
  void SetDownstreamWidthSet(bool f) { m_widthSet = f; }
  double GetEndSillHeight() const { return m_h4; }

  int GetWallOption() const { return m_wallOption; }  // 0 warped, 1 trapezoidal, 2 both
  void SetWallOption(int v) { m_wallOption = v; }
  int GetSideSlopeChoice() const { return m_sideSlopeChoice; }
  void SetSideSlopeChoice(int v) { m_sideSlopeChoice = v; }
  double GetFlareAngle() const { return m_flareAngle; }
  void SetFlareAngle(double v) { m_flareAngle = v; }
  double GetDownstreamWidth() const { return m_downstreamWidth; }
  void SetDownstreamWidth(double v) { m_downstreamWidth = v; }
  double GetL1Ratio() const { return m_l1Ratio; }
  void SetL1Ratio(double v) { m_l1Ratio = v; }
  double GetW2Ratio() const { return m_w2Ratio; }
  void SetW2Ratio(double v) { m_w2Ratio = v; }
  double GetL2Ratio() const { return m_l2Ratio; }
  void SetL2Ratio(double v) { m_l2Ratio = v; }
  double GetW0() const { return m_w0; }
  double GetBasinDepth() const { return m_h6; }
  double GetBasinLength() const { return m_lb; }
  double GetExitDepth() const { return m_exitDepth; }
  double GetExitVelocity() const { return m_exitVelocity; }
  double GetH1() const { return m_h1; }
  double GetH2() const { return m_h2; }
  double GetH3() const { return m_h3; }
  double GetW4() const { return m_w4; }
  double GetRadius() const { return m_radius; }
  double GetW1() const { return m_w1; }
  double GetW2() const { return m_w2; }
  double GetW3() const { return m_w3; }
  double GetL1() const { return m_l1; }
  double GetL2() const { return m_l2; }
  double GetH5() const { return m_h5; }
  double GetW5() const { return m_w5; }
  double GetFlowFactor() const { return m_flowFactor; }

  int m_wallOption = 0;
  int m_sideSlopeChoice = 0;
  double m_flareAngle = 5.5;       // degrees
  double m_downstreamWidth = 0.0;  // ft
  double m_l1Ratio = 0.75;         // no unit (L1/LB)
  double m_w2Ratio = 0.66;         // no unit (W2/W1)
  double m_l2Ratio = 0.83;         // no unit (L2/LB)
  double m_w0 = 0.0;               // ft
  double m_h6 = 0.0;               // ft
  double m_lb = 0.0;               // ft
  double m_exitDepth = 0.0;        // ft
  double m_exitVelocity = 0.0;     // ft/s
  double m_h1 = 0.0;               // ft
  double m_h2 = 0.0;               // ft
  double m_h3 = 0.0;               // ft
  double m_w4 = 0.0;               // ft
  double m_radius = 0.0;           // ft
  double m_w1 = 0.0;               // ft
  double m_w2 = 0.0;               // ft
  double m_w3 = 0.0;               // ft
  double m_l1 = 0.0;               // ft
  double m_l2 = 0.0;               // ft
  double m_h4 = 0.0;               // ft
  double m_h5 = 0.0;               // ft
  double m_w5 = 0.0;               // ft
  double m_flowFactor = 0.0;       // no unit (Af)
  bool m_widthSet = false;
};

struct EDissSlUsbr6Data : EEnergyDissipatorData {
  double GetBasinHeight() const { return m_h1; }
  double GetBasinLength() const { return m_length; }
  double GetBasinWidth() const { return m_width; }
  double GetBasinTop() const { return m_w1; }
  double GetExitDepth() const { return m_yc; }
  double GetExitVelocity() const { return m_vc; }
  double GetExitEnergy() const { return m_hb; }
  double GetHeightToBottom() const { return m_h3; }
  double GetBaffleHeight() const { return m_h2; }
  double GetThicknessTop() const { return m_t1; }
  double GetThicknessBaffle() const { return m_t3; }
  double GetThicknessBottom() const { return m_t2; }
  double GetThicknessBack() const { return m_t4; }
  double GetThicknessFillets() const { return m_t5; }
  double GetLengthToBaffle() const { return m_l1; }
  double GetLengthToSill() const { return m_l2; }
  double GetEndSillTop() const { return m_h4; }
  double GetEndSillWingWall() const { return m_w2; }
  // True when the width exceeded the table and its 20 ft row was used.
  bool IsOutOfTableRange() const { return m_outOfRange; }

  double m_h1 = 0.0;      // ft
  double m_length = 0.0;  // ft
  double m_width = 0.0;   // ft
  double m_w1 = 0.0;      // ft
  double m_yc = 0.0;      // ft
  double m_vc = 0.0;      // ft/s
  double m_hb = 0.0;      // ft (energy head)
  double m_h3 = 0.0;      // ft
  double m_h2 = 0.0;      // ft
  double m_t1 = 0.0;      // ft
  double m_t3 = 0.0;      // ft
  double m_t2 = 0.0;      // ft
  double m_t4 = 0.0;      // ft
  double m_t5 = 0.0;      // ft
  double m_l1 = 0.0;      // ft
  double m_l2 = 0.0;      // ft
  double m_h4 = 0.0;      // ft
  double m_w2 = 0.0;      // ft
  bool m_outOfRange = false;
};

}  // namespace qv7Energy
