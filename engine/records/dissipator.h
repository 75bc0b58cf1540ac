#pragma once
// Data of every scour and energy-dissipator kind: its inputs, results, the reasons of
// its last limit check and the index of its culvert. The calculators that fill them
// are in engine/energy/.
//
// The data keep only the index of their culvert, never a reference to it: crossings
// sit in a growing vector and dialogs work on copies, so a stored reference would
// dangle.

#include <cstddef>
#include <string>
#include <vector>

namespace qv7Energy {

// Ids of the scour and dissipator kinds; 3 is not used by any kind.
enum DissipatorType : int {
  kNonCohesiveScour = 0,
  kCohesiveScour = 1,
  kUsbr9 = 2,
  kIncResCirc = 4,
  kIncResBox = 5,
  kTumFlowCirc = 6,
  kTumFlowBox = 7,
  kDsBox = 8,
  kDsStraight = 9,
  kSbUsbr3 = 10,
  kSbUsbr4 = 11,
  kSbSaf = 12,
  kSlCsu = 13,
  kSlRiprap = 14,
  kSlContraCosta = 15,
  kSlHook = 16,
  kSlUsbr6 = 17,
};

enum EnergyDesignMode : int {
  kEstimateScour = 0,
  kInternalDissipator = 1,
  kExternalDissipator = 2,
};

// Marks a result that cannot be computed (a zero denominator).
constexpr double kEnergyUndefined = -9999.99;

// Limit of the kinds that need a circular or box culvert, and its failure text.
constexpr const char* kShapeLimitText = "Culvert must be either a Concrete Box or Circular";
constexpr const char* kShapeLimitFailure = "Culvert is not a Concrete Box or a Circular culvert";

struct EEnergyDissipatorData {
  // Binding: only the culvert index is kept.
  void SetCulvert(int culvertIndex) { m_culvertIndex = culvertIndex; }
  int GetCulvertIndex() const { return m_culvertIndex; }

  int GetNumReasons() const { return static_cast<int>(m_reasons.size()); }
  // Empty for an index outside the reasons of the last check.
  std::string GetReason(int i) const {
    if (i < 0 || static_cast<std::size_t>(i) >= m_reasons.size()) return std::string();
    return m_reasons[static_cast<std::size_t>(i)];
  }

  int m_culvertIndex = -1;
  std::vector<std::string> m_reasons;
};

}  // namespace qv7Energy
