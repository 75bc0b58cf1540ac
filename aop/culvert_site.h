#pragma once
// Inverts and stations of a culvert as the AOP designs read them: the embankment-toe
// values of toe site data (form 1), the culvert-invert values of any other form.

#include "engine/barrel/culvert_calcs.h"

namespace AOP {

inline bool HasToeSiteData(const EQV7CulvertCalcs& c) { return c.m_siteData.m_siteDataOption == 1; }

inline double& InletInvert(EQV7CulvertCalcs& c) {
  return HasToeSiteData(c) ? c.m_siteData.m_upstreamElevation : c.m_siteData.m_inletElevation;
}
inline double& OutletInvert(EQV7CulvertCalcs& c) {
  return HasToeSiteData(c) ? c.m_siteData.m_downstreamElevation : c.m_siteData.m_outletElevation;
}
inline double InletInvert(const EQV7CulvertCalcs& c) {
  return HasToeSiteData(c) ? c.m_siteData.m_upstreamElevation : c.m_siteData.m_inletElevation;
}
inline double OutletInvert(const EQV7CulvertCalcs& c) {
  return HasToeSiteData(c) ? c.m_siteData.m_downstreamElevation : c.m_siteData.m_outletElevation;
}
inline double InletStation(const EQV7CulvertCalcs& c) {
  return HasToeSiteData(c) ? c.m_siteData.m_upstreamStation : c.m_siteData.m_inletStation;
}
inline double OutletStation(const EQV7CulvertCalcs& c) {
  return HasToeSiteData(c) ? c.m_siteData.m_downstreamStation : c.m_siteData.m_outletStation;
}

// Embedment depth in ft (the record holds inches).
double EmbedmentFeet(const EQV7CulvertCalcs& c);

}  // namespace AOP
