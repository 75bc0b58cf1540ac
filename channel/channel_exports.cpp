#include "channel/channel_exports.h"

#include "channel/channel_calcs.h"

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
  // A calculator of its own per call and silent mode: no shared state, so callers may be on
  // several threads.
  ChannelCalcs::EChannelCalcs calc;
  const int calcType = *a_computeFlow ? HydCalcs::kCalcFlowFromDepth : HydCalcs::kCalcDepthFromFlow;
  calc.SetCalcTypeAny(calcType);
  calc.m_channelType = *a_channelType;
  calc.m_sideSlope1 = *a_sideSlope1;
  calc.m_sideSlope2 = *a_sideSlope2;
  calc.m_width = *a_bottomWidth;
  calc.m_pipeDiameter = *a_pipeDiameter;
  calc.m_longSlope = *a_longSlope;
  calc.m_depth = *a_depth;
  calc.m_manningsN = *a_manningsN;
  calc.SetFlow(*a_flow);
  if (!calc.ComputeChannel(true)) return false;
  *a_depth = calc.GetChannelDepth();
  *a_flow = calc.GetFlow();
  *a_wettedPerimeter = calc.GetWettedPerimeter();
  *a_hydRadius = calc.m_hydRadius;
  *a_velocity = calc.GetVelocity();
  *a_topWidth = calc.GetTopWidth();
  return true;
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
