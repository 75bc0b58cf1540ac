/*
 * Keeps the three per-point vectors of a surveyed section equally long, checks their roughness
 * values and derives the invert of an irregular tailwater channel from its lowest point.
 */
#include "channel/channel_section.h"

#include <algorithm>
#include <limits>

ChannelCrossSection::ChannelCrossSection()
    : m_stations(3, 0.0), m_elevations(3, 0.0), m_manningsN(3, 0.0) {}

void ChannelCrossSection::SetNumPoints(int a_count) {
  const std::size_t n = a_count > 0 ? static_cast<std::size_t>(a_count) : 0;
  m_stations.resize(n, 0.0);
  m_elevations.resize(n, 0.0);
  m_manningsN.resize(n, 0.0);
}

bool ChannelCrossSection::AllManningsNPositive(const bool& a_check) const {
  if (!a_check) return true;
  // Written as i + 1 < size because size - 1 would wrap for an empty vector.
  for (std::size_t i = 0; i + 1 < m_manningsN.size(); ++i) {
    if (m_manningsN[i] <= 0) return false;
  }
  return true;
}

void TailwaterChannelData::UpdateIrregularInvert() {
  if (m_channelType != kTailwaterIrregular) return;
  if (m_crossSection.m_numPoints < 1) {
    m_invertElevation = std::numeric_limits<double>::max();
    return;
  }
  // The point count is set apart from the vector's length, so the smaller of the two bounds the
  // loop.
  const std::size_t n = std::min(static_cast<std::size_t>(m_crossSection.m_numPoints),
                                 m_crossSection.m_elevations.size());
  double lowest = std::numeric_limits<double>::max();
  for (std::size_t i = 0; i < n; ++i) lowest = std::min(lowest, m_crossSection.m_elevations[i]);
  m_invertElevation = lowest;
}
