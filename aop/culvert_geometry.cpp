// What the AOP designs read of the crossing they belong to: the design flows from the
// discharge list, and the first culvert's size, bed elevations and stations.

#include <algorithm>
#include <cstddef>
#include <limits>

#include "aop/culvert_site.h"
#include "aop_data/aop_data.h"
#include "engine/crossing/crossing.h"
#include "foundation/numbers/units.h"

namespace AOP {

namespace {

// Reduces the crossing's culvert list to single numbers for a design. Flows are picked from the
// crossing's flow series by stored positions; bed elevations and stations are reduced over the
// culverts to one lowest or highest value. The invert and station readers choose the field by site
// data form, so the reductions need not know it. Without a crossing or culvert, the largest double
// stands for a bed or inlet station, and 0 for a size or outlet station.
constexpr double kLargest = std::numeric_limits<double>::max();
constexpr double kMinExtensionLength = 200.0;  // ft
constexpr double kExtensionPerBarrelLength = 3.0;

using InvertOf = double (*)(const EQV7CulvertCalcs&);

// The lowest invert over the culverts (the first always counts, the others only when
// counted(invert)) plus the embedment of the culvert that gives it.
double LowestBed(const ECrossing* crossing, InvertOf invertOf, bool (*counted)(double)) {
  if (crossing == nullptr || crossing->m_culverts.empty()) return kLargest;
  const std::vector<EQV7CulvertCalcs>& culverts = crossing->m_culverts;
  std::size_t lowest = 0;
  for (std::size_t i = 1; i < culverts.size(); ++i) {
    const double invert = invertOf(culverts[i]);
    // Strictly less, so of equal inverts the earlier culvert wins and its embedment is the one
    // added.
    if (counted(invert) && invert < invertOf(culverts[lowest])) lowest = i;
  }
  // Inverts are compared without embedment: 100 and 101 ft with 24 and 0 in of embedment give 102.
  return invertOf(culverts[lowest]) + EmbedmentFeet(culverts[lowest]);
}

}  // namespace

double EmbedmentFeet(const EQV7CulvertCalcs& c) {
  return ConvertUnits("in", "ft", c.m_embedmentDepth);
}

// Positions count from 1. One below 1 leaves its flow as it stands; one past the end is pulled
// back in the member itself, so 7 with five points becomes 5 and reads m_yValues[4].
void AOPBaseData::SetFlowsFromIndices() {
  if (m_crossing == nullptr) return;
  const XYSeries::EXYSeries series = m_crossing->m_output.m_crossingFlow.GetActiveSeries();
  const int n = series.GetNumPoints();
  int* const indices[3] = {&m_flowLowIndex, &m_flowHighIndex, &m_flowPeakIndex};
  double* const flows[3] = {&m_flowLow, &m_flowHigh, &m_flowPeak};
  for (int f = 0; f < 3; ++f) {
    int& index = *indices[f];
    if (index < 1) continue;
    if (index > n) index = n;
    // An empty series has just made the index 0, which must not become subscript -1.
    if (index >= 1) *flows[f] = series.m_yValues[static_cast<std::size_t>(index - 1)];
  }
}

double AOPBaseData::GetCulvertRise() const {
  if (m_crossing == nullptr || m_crossing->m_culverts.empty()) return 0.0;
  return m_crossing->m_culverts[0].m_rise;
}

double AOPBaseData::GetCulvertSpan() const {
  if (m_crossing == nullptr || m_crossing->m_culverts.empty()) return 0.0;
  return m_crossing->m_culverts[0].m_span;
}

double AOPBaseData::GetCulvertInletBedElevation() const {
  return LowestBed(
      m_crossing, [](const EQV7CulvertCalcs& c) { return InletInvert(c); },
      [](double invert) { return invert != 0.0; });
}

double AOPBaseData::GetCulvertOutletBedElevation() const {
  return LowestBed(
      m_crossing, [](const EQV7CulvertCalcs& c) { return OutletInvert(c); },
      [](double invert) { return invert > 0.0; });
}

// The smallest station wins. Later culverts count only when positive, the first whatever its
// value, so 0 and 50 give 0.
double AOPBaseData::GetCulvertInletStation() const {
  if (m_crossing == nullptr || m_crossing->m_culverts.empty()) return kLargest;
  const std::vector<EQV7CulvertCalcs>& culverts = m_crossing->m_culverts;
  double station = InletStation(culverts[0]);
  for (std::size_t i = 1; i < culverts.size(); ++i) {
    const double s = InletStation(culverts[i]);
    if (s > 0.0) station = std::min(station, s);
  }
  return station;
}

double AOPBaseData::GetCulvertOutletStation() const {
  if (m_crossing == nullptr || m_crossing->m_culverts.empty()) return 0.0;
  const std::vector<EQV7CulvertCalcs>& culverts = m_crossing->m_culverts;
  double station = OutletStation(culverts[0]);
  // Only toe data lifts a negative first station to 0; with invert data, -20 followed by a skipped
  // 0 stays -20.
  if (HasToeSiteData(culverts[0])) station = std::max(station, 0.0);
  for (std::size_t i = 1; i < culverts.size(); ++i) {
    const double s = OutletStation(culverts[i]);
    if (s != 0.0) station = std::max(station, s);
  }
  return station;
}

// The longest barrel decides: 60 ft gives 180 and so the minimum of 200, 90 ft gives 270.
double AOPBaseData::GetProjectExtensionLength() const {
  double length = kMinExtensionLength;
  if (m_crossing == nullptr) return length;
  for (double barrel : m_crossing->m_output.m_barrelLength) {
    length = std::max(length, kExtensionPerBarrelLength * barrel);
  }
  return length;
}

}  // namespace AOP
