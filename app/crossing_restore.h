// Temporary changes the host computations make to a crossing record, undone when the
// guard goes on every path: the discharge data, and the tailwater channel's type,
// constant elevation and invert.
#pragma once

#include <vector>

#include "engine/records/crossing.h"

// The constant tailwater elevation of channel type 6 lives in entry 0 of the per-flow
// tailwater elevations.
inline void SetConstantTailwater(ECrossing& a_crossing, double a_elevation) {
  std::vector<double>& tw = a_crossing.m_output.m_TWELEV;
  if (tw.empty()) tw.resize(1, 0.0);
  tw[0] = a_elevation;
}

class DischargeRestore {
 public:
  explicit DischargeRestore(ECrossing& a_crossing)
      : m_flows(a_crossing.m_output.m_crossingFlow), m_saved(m_flows) {}
  ~DischargeRestore() { m_flows = m_saved; }
  DischargeRestore(const DischargeRestore&) = delete;
  DischargeRestore& operator=(const DischargeRestore&) = delete;

 private:
  crossingFlow::ECrossingFlow& m_flows;
  const crossingFlow::ECrossingFlow m_saved;
};

class TailwaterRestore {
 public:
  explicit TailwaterRestore(ECrossing& a_crossing)
      : m_crossing(a_crossing),
        m_type(a_crossing.m_tailwaterChannel.m_channelType),
        m_hadConstant(!a_crossing.m_output.m_TWELEV.empty()),
        m_constant(m_hadConstant ? a_crossing.m_output.m_TWELEV[0] : 0.0),
        m_invert(a_crossing.m_tailwaterChannel.m_invertElevation) {}
  ~TailwaterRestore() {
    m_crossing.m_tailwaterChannel.m_channelType = m_type;
    if (m_hadConstant) SetConstantTailwater(m_crossing, m_constant);
    m_crossing.m_tailwaterChannel.m_invertElevation = m_invert;
  }
  TailwaterRestore(const TailwaterRestore&) = delete;
  TailwaterRestore& operator=(const TailwaterRestore&) = delete;

  double SavedInvert() const { return m_invert; }   // ft
  // A constant tailwater elevation over the given channel invert (ft).
  void SetConstant(double a_elevation, double a_invert) {
    m_crossing.m_tailwaterChannel.m_channelType = kTailwaterConstantElevation;
    SetConstantTailwater(m_crossing, a_elevation);
    m_crossing.m_tailwaterChannel.m_invertElevation = a_invert;
  }

 private:
  ECrossing& m_crossing;
  const int m_type;
  const bool m_hadConstant;
  const double m_constant;
  const double m_invert;
};
