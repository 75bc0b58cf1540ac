// The surveyed channel section and the downstream (tailwater) channel record.
#pragma once

#include <vector>

// Station-elevation section with one Manning's n per point (the n of the segment to the next
// point; the last point's value is not used).
class ChannelCrossSection {
 public:
  ChannelCrossSection();
  ~ChannelCrossSection() = default;
  ChannelCrossSection(const ChannelCrossSection&) = default;
  ChannelCrossSection& operator=(const ChannelCrossSection&) = default;

  // Resizes the three vectors to n entries (new entries 0); the caller sets the point count.
  void SetNumPoints(int a_count);
  // True when a_check is false; otherwise false when any n but the last is 0 or negative.
  bool AllManningsNPositive(const bool& a_check) const;

  int m_numPoints = 3;
  double m_channelSlope = 0;         // ft/ft
  std::vector<double> m_stations;    // ft
  std::vector<double> m_elevations;  // ft
  std::vector<double> m_manningsN;   // Manning's n
  bool m_hasProblems = false;
  bool m_readOnly = false;
};

// Tailwater channel types; a different enumeration from the calculator's channel types.
enum TailwaterChannelType : int {
  kTailwaterRectangular = 1,
  kTailwaterTrapezoidal = 2,
  kTailwaterTriangular = 3,
  kTailwaterIrregular = 4,
  kTailwaterRatingCurve = 5,
  kTailwaterConstantElevation = 6,
};

class TailwaterChannelData {
 public:
  TailwaterChannelData() = default;
  ~TailwaterChannelData() = default;
  TailwaterChannelData(const TailwaterChannelData&) = default;
  TailwaterChannelData& operator=(const TailwaterChannelData&) = default;

  // Type 4 only: the invert becomes the lowest of the first point-count elevations, or the
  // largest double when the point count is below 1.
  void UpdateIrregularInvert();

  int m_channelType = kTailwaterRectangular;
  double m_bottomWidth = 0;      // ft
  double m_sideSlope = 0;        // H:V
  double m_channelSlope = 0;     // ft/ft
  double m_manningsN = 0;        // Manning's n
  double m_invertElevation = 0;  // ft
  ChannelCrossSection m_crossSection;
  bool m_flag = true;
};
