/*
 * Lets C callers run one channel calculation through plain pointers or values. ComputeChannel
 * forwards the addresses of its copies to ComputeChannelWithConst, which refuses null pointers and
 * non-finite inputs before ComputeChannelUnchecked fills a calculator and runs it. Results travel
 * back through references into the caller's memory, and only after the whole calculation has
 * succeeded.
 */
#include "channel/channel_exports.h"

#include <cmath>
#include <initializer_list>

#include "channel/channel_calcs.h"

// The caller's code goes into m_channelType without translation, so the two lists must agree.
// Codes 5 and 6 are also known to the calculator but fail here, because no argument sets the span
// and it stays 0.
static_assert(static_cast<int>(QV7_CHANNEL_TRAPEZOIDAL) == ChannelCalcs::kTrapezoidal &&
                  static_cast<int>(QV7_CHANNEL_RECTANGULAR) == ChannelCalcs::kRectangular &&
                  static_cast<int>(QV7_CHANNEL_TRIANGULAR) == ChannelCalcs::kTriangular &&
                  static_cast<int>(QV7_CHANNEL_CIRCULAR) == ChannelCalcs::kCircular,
              "the header's channel-type codes are the calculator's");

namespace {

// Depth and flow are both input and output. Both are loaded, and the calculation type decides
// which one counts as given.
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
  // Silent mode also keeps the input checks away from the process-wide log.
  if (!calc.ComputeChannel(true)) return false;
  const double results[] = {calc.GetChannelDepth(), calc.GetFlow(),     calc.GetWettedPerimeter(),
                            calc.m_hydRadius,       calc.GetVelocity(), calc.GetTopWidth()};
  // A C caller cannot tell a NaN result from a computed one: no number is no success.
  for (const double r : results) {
    // One bad value discards all six, and since nothing has been copied out yet, the caller's
    // arguments are still untouched.
    if (!std::isfinite(r)) return false;
  }
  a_depth = results[0];
  a_flow = results[1];
  a_wettedPerimeter = results[2];
  a_hydRadius = results[3];
  a_velocity = results[4];
  a_topWidth = results[5];
  return true;
}

// The calculator's input check takes "below 1e-13" for missing, which NaN and infinity pass.
bool InputsAreFinite(bool a_computeFlow, std::initializer_list<double> a_section, double a_depth,
                     double a_flow) {
  // Covers values the channel type does not use, so a NaN side slope refuses even a circular pipe.
  // Infinity has to be caught here because it passes the calculator's lower limit.
  for (const double v : a_section) {
    if (!std::isfinite(v)) return false;
  }
  // Only the given quantity is tested; the other is a result, so the caller may leave anything in
  // it, even NaN.
  return std::isfinite(a_computeFlow ? a_depth : a_flow);
}

}  // namespace

extern "C" bool ComputeChannelWithConst(const bool* a_computeFlow, const int* a_channelType,
                                        const double* a_sideSlope1, const double* a_sideSlope2,
                                        const double* a_bottomWidth, const double* a_pipeDiameter,
                                        const double* a_longSlope, const double* a_manningsN,
                                        double* a_depth, double* a_flow, double* a_wettedPerimeter,
                                        double* a_hydRadius, double* a_velocity,
                                        double* a_topWidth) {
  // All fourteen pointers are required, whatever the channel type: a trapezoid still needs a valid
  // pipe diameter pointer. This has to come first, as the next step reads through them.
  if (!a_computeFlow || !a_channelType || !a_sideSlope1 || !a_sideSlope2 || !a_bottomWidth ||
      !a_pipeDiameter || !a_longSlope || !a_manningsN || !a_depth || !a_flow ||
      !a_wettedPerimeter || !a_hydRadius || !a_velocity || !a_topWidth)
    return false;
  if (!InputsAreFinite(*a_computeFlow,
                       {*a_sideSlope1, *a_sideSlope2, *a_bottomWidth, *a_pipeDiameter, *a_longSlope,
                        *a_manningsN},
                       *a_depth, *a_flow))
    return false;
  // No exception may cross into a C caller.
  try {
    return ComputeChannelUnchecked(*a_computeFlow, *a_channelType, *a_sideSlope1, *a_sideSlope2,
                                   *a_bottomWidth, *a_pipeDiameter, *a_longSlope, *a_manningsN,
                                   *a_depth, *a_flow, *a_wettedPerimeter, *a_hydRadius, *a_velocity,
                                   *a_topWidth);
  } catch (...) {
    // The outputs are written after the last step that can throw, so they are unchanged here too.
    return false;
  }
}

// The values passed for perimeter, radius, velocity and top width are not read, so callers can
// pass anything for them.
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
