#include "channel/channel_exports.h"

#include "channel/channel_calcs.h"

namespace {

bool ComputeChannelUnchecked(bool a_computeFlowValue, int a_channelTypeValue,
                             double a_sideSlope1Value, double a_sideSlope2Value,
                             double a_bottomWidthValue, double a_pipeDiameterValue,
                             double a_longSlopeValue, double a_manningsNValue, double& a_depth,
                             double& a_flow, double& a_wettedPerimeter, double& a_hydRadius,
                             double& a_velocity, double& a_topWidth) {
  // A calculator of its own per call and silent mode: no shared state, so callers may be on
  // several threads.
  ChannelCalcs::EChannelCalcs calc;
  const int calcType =
      a_computeFlowValue ? HydCalcs::kCalcFlowFromDepth : HydCalcs::kCalcDepthFromFlow;
  calc.SetCalcTypeAny(calcType);
  calc.m_channelType = a_channelTypeValue;
  calc.m_sideSlope1 = a_sideSlope1Value;
  calc.m_sideSlope2 = a_sideSlope2Value;
  calc.m_width = a_bottomWidthValue;
  calc.m_pipeDiameter = a_pipeDiameterValue;
  calc.m_longSlope = a_longSlopeValue;
  calc.m_depth = a_depth;
  calc.m_manningsN = a_manningsNValue;
  calc.SetFlow(a_flow);
  if (!calc.ComputeChannel(true)) return false;
  a_depth = calc.GetChannelDepth();
  a_flow = calc.GetFlow();
  a_wettedPerimeter = calc.GetWettedPerimeter();
  a_hydRadius = calc.m_hydRadius;
  a_velocity = calc.GetVelocity();
  a_topWidth = calc.GetTopWidth();
  return true;
}

}  // namespace

extern "C" bool ComputeChannelWithConst(const bool* a_computeFlow, const int* a_channelType,
                                        const double* a_sideSlope1, const double* a_sideSlope2,
                                        const double* a_bottomWidth, const double* a_pipeDiameter,
                                        const double* a_longSlope, const double* a_manningsN,
                                        double* a_depth, double* a_flow, double* a_wettedPerimeter,
                                        double* a_hydRadius, double* a_velocity,
                                        double* a_topWidth) {
  if (!a_computeFlow || !a_channelType || !a_sideSlope1 || !a_sideSlope2 || !a_bottomWidth ||
      !a_pipeDiameter || !a_longSlope || !a_manningsN || !a_depth || !a_flow ||
      !a_wettedPerimeter || !a_hydRadius || !a_velocity || !a_topWidth)
    return false;
  // No exception may cross into a C caller.
  try {
    return ComputeChannelUnchecked(*a_computeFlow, *a_channelType, *a_sideSlope1, *a_sideSlope2,
                                   *a_bottomWidth, *a_pipeDiameter, *a_longSlope, *a_manningsN,
                                   *a_depth, *a_flow, *a_wettedPerimeter, *a_hydRadius, *a_velocity,
                                   *a_topWidth);
  } catch (...) {
    return false;
  }
}

extern "C" bool ComputeChannel(bool a_computeFlow, int a_channelType, double a_sideSlope1,
                               double a_sideSlope2, double a_bottomWidth, double a_pipeDiameter,
                               double a_longSlope, double a_manningsN, double a_depth,
                               double a_flow, double a_wettedPerimeter, double a_hydRadius,
                               double a_velocity, double a_topWidth) {
  // The results land in these copies and are lost: callers learn only whether it computes.
  return ComputeChannelWithConst(&a_computeFlow, &a_channelType, &a_sideSlope1, &a_sideSlope2,
                                 &a_bottomWidth, &a_pipeDiameter, &a_longSlope, &a_manningsN,
                                 &a_depth, &a_flow, &a_wettedPerimeter, &a_hydRadius, &a_velocity,
                                 &a_topWidth);
}
