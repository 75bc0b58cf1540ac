#pragma once
// The accuracy rule of host and grid answers: the headwater a flow gives, by a whole
// analysis of a copy of the record (the open-run-save path), as the host link has always
// measured it.

#include <algorithm>
#include <cmath>
#include <vector>

#include "crossing_fixtures.h"
#include "engine/records/crossing.h"
#include "reports/crossing_analysis.h"

namespace qv7test {

// ft: an answer analysed forward gives its headwater this close.
constexpr double kAnswerHeadwaterTolerance = 0.005;

// The flow paired with 5 cfs below it (above 40 cfs) or 60 cfs above it, over the
// crossing's own channel or a constant tailwater set as the table modes set it: over the
// lowest computed outlet invert, the channel's own invert when set, or the tailwater when
// it lies lower. Feet and cfs.
inline double ForwardHeadwater(const ECrossing& a_record, double a_flow,
                               const double* a_tailwater) {
  ECrossing x = a_record;
  x.m_computed = false;
  if (a_tailwater) {
    ECrossing computed = a_record;
    computed.m_computed = false;
    GetCrossingAnalysis().AnalyzeCrossing(computed, false);
    double invert = *a_tailwater;
    for (size_t i = 0;
         i < computed.m_culverts.size() && i < computed.m_output.m_outletInvertElev.size(); ++i) {
      const double outlet = computed.m_output.m_outletInvertElev[i];
      if (std::fabs(outlet) >= 0.01) invert = std::min(invert, outlet);
    }
    if (a_record.m_tailwaterChannel.m_invertElevation > 0.01) {
      invert = std::min(invert, a_record.m_tailwaterChannel.m_invertElevation);
    }
    x.m_tailwaterChannel.m_channelType = kTailwaterConstantElevation;
    x.m_tailwaterChannel.m_invertElevation = invert;
    if (x.m_output.m_TWELEV.empty()) x.m_output.m_TWELEV.resize(1);
    x.m_output.m_TWELEV[0] = *a_tailwater;
  }
  const bool high = a_flow > 40.0;
  SetUserFlows(x, high ? std::vector<double>{5.0, a_flow} : std::vector<double>{a_flow, 60.0});
  GetCrossingAnalysis().AnalyzeCrossing(x, false);
  const std::vector<double>& hw = x.m_output.m_headwaterElev;
  const size_t row = high ? 1 : 0;
  return row < hw.size() ? hw[row] : NAN;
}

}  // namespace qv7test
