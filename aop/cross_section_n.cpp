// Manning's n of a reach cross-section iterated to the bed n its own flow gives: the
// depth depends on the n and the bed n on the depth.

#include <cmath>

#include "aop_data/aop_data.h"
#include "channel/channel_calcs.h"

namespace AOP {

namespace {

constexpr int kMaxRounds = 35;
constexpr double kStartN = 0.035;  // for a channel without a usable n
constexpr double kSmallestN = 0.001;
constexpr double kFlooredChange = 0.1;  // a floored n never counts as settled
constexpr double kSettledChange = 0.005;

}  // namespace

bool AOPBaseData::ComputeCrossSectionManningsN(ChannelCalcs::EChannelCalcs& channel,
                                               ManningsNData& record, double flow, double d50Inches,
                                               double d84Inches) {
  if (d50Inches <= 0.0 && d84Inches <= 0.0) return false;
  channel.SetFlow(flow);
  if (channel.m_manningsN <= kSmallestN) channel.m_manningsN = kStartN;

  double previous = 0.0;
  for (int round = 0; round < kMaxRounds; ++round) {
    channel.Compute();
    record.Compute(channel.m_hydRadius, channel.m_longSlope, channel.m_depth, d50Inches, d84Inches);
    double n = record.m_manningsN;
    double change = 0.0;
    if (!(n > kSmallestN)) {  // a relation without a value (negative slope) floors as well
      n = kSmallestN;
      change = kFlooredChange;
    } else {
      change = std::fabs(n - previous);
    }
    channel.m_manningsN = n;
    previous = n;
    if (change <= kSettledChange) return true;
  }
  return false;
}

}  // namespace AOP
