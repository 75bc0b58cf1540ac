// One rock or sediment gradation: a riprap gradation between an upper and a lower curve, or a
// particle (pebble) count whose transects give size classes, a percent-finer curve and the
// characteristic sizes D5 to D100. All sizes are in inches.
#pragma once

#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "foundation/text/text_helpers.h"
#include "foundation/numbers/xy_interpolate.h"
#include "foundation/numbers/xy_series.h"

namespace WolmanCountCalcs {

// Card ids of the gradation blocks (the Wolman count and the particle counts inside it).
enum GradationCardId : int {
  kCardGradationType = 0,
  kCardCountType,
  kCardParticles,
  kCardWolmanName,  // also NAME
  kCardWolmanNotes,
  kCardLatitude,
  kCardLongitude,
  kCardGradationName,
  kCardWolmanCountGuid,
  kCardRiprapIndex,
  kCardParticleSize,  // 10
  kCardRiprapUpper,
  kCardRiprapLower,
  kCardTransects,
  kCardEndParticleCount,
  kCardImageCounts,
  kCardAllowOnlyOne,
  kCardImageGuid,
  kCardEndWolmanCountCalc,
  kCardNotAGradationCard,
};

// Case-insensitive whole-word match.
GradationCardId GetGradationCardId(const std::string& a_keyword);

namespace ParticleCountCalcs {

enum GradationType : int { kParticleCount = 0 };  // any other value is a riprap gradation
enum CountType : int { kFixedClasses = 0 };       // any other value: classes by factors of sqrt 2
// The riprap index of a gradation whose curves the user enters.
constexpr int kUserDefinedRiprap = -1;

// Positions of the characteristic sizes in the result arrays.
enum DValue : int { kD5 = 0, kD15, kD50, kD85, kD100, kDValueCount };

class EParticleCountCalcs {
 public:
  EParticleCountCalcs();
  EParticleCountCalcs(const EParticleCountCalcs&) = default;
  EParticleCountCalcs& operator=(const EParticleCountCalcs&) = default;
  virtual ~EParticleCountCalcs() = default;

  virtual bool HasTransects() const;
  // Rebuilds the results by gradation type; the flag has no effect. Always true.
  virtual bool Compute(bool& a_flag);
  virtual bool ComputeDefault();
  // Spreads the particles over the classes in proportion to count x (size in mm)^exponent.
  // The flag has no effect. Always true.
  virtual bool WeightCountsBySize(bool& a_flag);

  // Appends "Transect <n>" set up for the gradation unit.
  void AddTransect();
  // One empty transect, the index stored, then the gradation recomputed.
  void ApplyRiprapIndex(const int& a_index);

  bool WriteToFile(FILE* a_file);
  // True at ENDPARTICLECOUNT, false when the file ended first (what was read stays).
  bool ReadFromFile(FILE* a_file);

  std::string GetImageGuidText() const;
  bool SetImageGuidFromText(const std::string& a_text);

  std::vector<XYSeries::EXYSeries> m_transects;  // y: measured intermediate dimensions (in)
  // Results of a particle count, one entry per class.
  std::vector<double> m_classUpperBounds;  // in
  std::vector<int> m_classCounts;
  std::vector<int> m_cumulativeCounts;
  std::vector<double> m_cumulativeFractions;     // 0 to 1
  InterpolateXYQV::EXYInterpolate m_upperTable;  // size (in) by percent, or by fraction finer
  InterpolateXYQV::EXYInterpolate m_lowerTable;
  XYSeries::EXYSeries m_upperCurve;  // x size (in), y cumulative percent smaller
  XYSeries::EXYSeries m_lowerCurve;
  int m_gradationType = kParticleCount;
  int m_countType = kFixedClasses;
  int m_riprapIndex = 0;  // position in the selected profile's riprap classes, or -1
  std::string m_gradationName;
  double m_particleSize = 0;  // in; stored only
  bool m_weightBySize = false;
  double m_sizeExponent = 2.0;  // no unit: power of the class size in its weight
  GuidValue m_imageGuid;
  std::array<double, kDValueCount> m_dValues{};       // in; the upper curve, or the count
  std::array<double, kDValueCount> m_lowerDValues{};  // in; the lower curve

 private:
  void ComputeRiprap();
  void ComputeParticleCount();
};

}  // namespace ParticleCountCalcs
}  // namespace WolmanCountCalcs
