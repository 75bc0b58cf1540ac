#pragma once
// Tailwater of the channel downstream of a crossing: Manning normal depth by a
// safeguarded Newton-bisection, closed forms for the triangle, 20-level searches
// over an irregular cross-section, rating-curve and constant-elevation lookups.
// Constants of foundation/numbers/physical_constants.h: g = 32.2, k = 1.486, unit weight 62.4.

#include <functional>
#include <vector>

class EQV7Output;
class TailwaterChannelData;

// Working values of one tailwater computation, handed to the flow functions.
struct TailwaterWorkState {
  double m_discharge = 0.0;       // cfs
  double m_bottomWidth = 0.0;     // ft
  double m_leftSideSlope = 0.0;   // H:V
  double m_rightSideSlope = 0.0;  // H:V
  double m_manningsN = 0.0;       // Manning's n
  double m_slope = 0.0;           // ft/ft
  // Section at the water surface of the last irregular normal search.
  double m_area = 0.0;                // ft^2
  double m_wettedPerimeter = 0.0;     // ft
  double m_topWidth = 0.0;            // ft
  double m_compositeManningsN = 0.0;  // Manning's n
};

// Manning discharge at a depth and its derivative with respect to depth.
using ChannelFlowFunction = std::function<void(double depth, double& flow, double& derivative)>;

// Passes of the trapezoid critical-depth loop and of the irregular searches.
constexpr int kMaxTailwaterPasses = 500;

// Tailwater for flow index flowIndex (stored in the output block's per-flow
// vectors), or for the given discharge when flowIndex is -1 (nothing stored;
// depth and velocity handed back). False only when an irregular channel's normal
// search failed (or the discharge is no number).
bool ComputeTailwater(int flowIndex, const TailwaterChannelData& channel, EQV7Output& output,
                      double discharge, double* velocity, double* depth);

// Discharge an irregular channel carries at normal flow when full to the lower of
// its end points (always with k = 1.486); no limit for other channel types.
double GetIrregularChannelMaxFlow(const TailwaterChannelData& channel);

// Safeguarded Newton-Raphson with bisection on flowFunction(y) = targetFlow.
double FindDepthForFlow(const ChannelFlowFunction& flowFunction, double low, double high,
                        double tolerance, double targetFlow);

void RectangularChannelFlow(const TailwaterWorkState& state, double depth, double& flow,
                            double& derivative);
void TrapezoidalChannelFlow(const TailwaterWorkState& state, double depth, double& flow,
                            double& derivative);

// Area, top width, wetted perimeter and composite n of an irregular section for
// each water surface; the output lists are cleared first.
void ComputeIrregularSectionProperties(const std::vector<double>& stations,
                                       const std::vector<double>& elevations,
                                       const std::vector<double>& manningsN,
                                       const std::vector<double>& waterSurfaces,
                                       std::vector<double>& areas, std::vector<double>& topWidths,
                                       std::vector<double>& wettedPerimeters,
                                       std::vector<double>& compositeN);

// Normal water surface of an irregular channel for state.m_discharge within
// [lowElevation, highElevation]; false when none is found. The section found is left in
// the state.
bool FindIrregularNormalElevation(TailwaterWorkState& state, const std::vector<double>& stations,
                                  const std::vector<double>& elevations,
                                  const std::vector<double>& manningsN, double lowElevation,
                                  double highElevation, double& waterSurface);
