// The low-flow record: its defaults with the four velocity-adjustment curves, the bed
// gradation series as the low-flow pages show them, the input check and the slice texts.

#include "aop_data/low_flow_data.h"

#include <cstddef>

namespace AOP {

namespace {

// Lateral velocity distribution across the half water surface, as a ratio of the highest
// average barrel velocity per twentieth of the half-width, wall strip first. Curve 0 and 1
// are for bare barrels below and above a top width of 0.8 rise, 2 and 3 for embedded
// barrels below and above an embedment of 0.2 rise; kept as tabled (curve 1 dips from
// 1.16 to 1.155, the last strips of curves 1 to 3 repeat).
constexpr std::array<AdjustmentCurve, 4> kAdjustmentCurves = {{
    {0.036, 0.047, 0.072, 0.221, 0.322, 0.465, 0.537, 0.666, 0.774, 0.865,
     0.915, 0.972, 1.097, 1.153, 1.253, 1.291, 1.366, 1.428, 1.47,  1.488},
    {0.048, 0.103, 0.252, 0.43, 0.542, 0.667, 0.751, 0.806, 0.884, 0.974,
     1.044, 1.073, 1.092, 1.16, 1.155, 1.211, 1.246, 1.269, 1.287, 1.287},
    {0.043, 0.108, 0.246, 0.386, 0.529, 0.705, 0.857, 0.951, 1.021, 1.081,
     1.134, 1.182, 1.222, 1.256, 1.285, 1.31,  1.332, 1.348, 1.353, 1.353},
    {0.064, 0.225, 0.537, 0.729, 0.83,  0.917, 0.985, 1.032, 1.071, 1.108,
     1.14,  1.172, 1.201, 1.218, 1.235, 1.248, 1.259, 1.27,  1.274, 1.274},
}};

constexpr double kSmallestThreshold = 0.01;  // ft/s and ft

// The low-flow pages show both bed gradations read-only under one title; the fifth
// width slot carries the editor's further display value.
void PrepareBedSeries(XYSeries::EXYSeries& series) {
  series.m_seriesName = "Bed Gradation";
  series.m_viewOnly = true;
  series.m_yUnitsInTitle = false;
  series.m_columnWidths = {{50, 50, 170, 140, 400, -1, -1}};
}

std::string StateText(const std::vector<int>& states, int i) {
  if (i < 0 || static_cast<std::size_t>(i) >= states.size()) return std::string();
  return LowFlowSliceStateText(states[static_cast<std::size_t>(i)]);
}

}  // namespace

std::string LowFlowSliceStateText(int state) {
  switch (state) {
    case kSliceThresholdMet: return "Threshod Met";
    case kSliceTooFast: return "Too Fast";
    case kSliceTooShallow: return "Too Shallow";
    case kSliceTooFastAndShallow: return "Too Fast & Shallow";
    default: return std::string();
  }
}

LowFlowData::LowFlowData() : m_velocityAdjustmentCurves(kAdjustmentCurves) {
  m_lowerBedNeeded = false;
  PrepareBedSeries(m_upperBedGradation.m_gradationTable);
  PrepareBedSeries(m_lowerBedGradation.m_gradationTable);
}

bool LowFlowData::ValidateInput(std::vector<std::string>& sections,
                                std::vector<std::string>& messages) {
  AOPBaseData::ValidateInput(sections, messages);
  if (m_maxThresholdVelocity < kSmallestThreshold) {
    sections.emplace_back("Threshold");
    messages.emplace_back("Define a Maximum Velocity");
  }
  if (m_minThresholdDepth < kSmallestThreshold) {
    sections.emplace_back("Threshold");
    messages.emplace_back("Define a Minimum Depth");
  }
  return !messages.empty();
}

std::string LowFlowData::GetSliceStateTextQl(int i) const { return StateText(m_sliceStatesQl, i); }

std::string LowFlowData::GetSliceStateTextQh(int i) const { return StateText(m_sliceStatesQh, i); }

int LowFlowData::GetComputedSliceCount() const { return m_numSlices / 2 > 0 ? m_numSlices / 2 : 0; }

}  // namespace AOP
