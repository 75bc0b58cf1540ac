#pragma once
// Rigid-boundary basin with rows of roughness elements: one alternative design per
// combination of basin width, row arrangement and element height that passes its
// drag test.
// The calculators' data; engine/energy/csu.h computes them.

#include <cstddef>
#include <string>
#include <vector>

#include "engine/records/dissipator.h"

namespace qv7Energy {

struct EDissSlCsuData : EEnergyDissipatorData {
  int GetSelectedAlternative() const { return m_selected; }
  void SetSelectedAlternative(int i) { m_selected = i; }
  int GetNumAlternatives() const { return m_count; }
  double GetInterimDepth() const { return m_interimDepth; }
  double GetInterimVelocity() const { return m_interimVelocity; }
  // Inlet pressure coefficient CB of the last combination evaluated.
  double GetBasinCoefficient() const { return m_basinCoefficient; }

  // Entries of alternative i; 0 for an index outside the lists.
  double GetBasinLength(int i) const { return At(m_basinLength, i); }
  double GetBasinWidth(int i) const { return At(m_basinWidth, i); }
  double GetBasinDragCoefficient(int i) const { return At(m_dragCoefficient, i); }
  int GetNumElements(int i) const { return AtInt(m_numElements, i); }
  int GetNumRows(int i) const { return AtInt(m_numRows, i); }
  double GetElementWidth(int i) const { return At(m_elementWidth, i); }
  double GetElementHeight(int i) const { return At(m_elementHeight, i); }
  double GetElementHeightRatio(int i) const { return At(m_elementHeightRatio, i); }
  double GetRowSpacing(int i) const { return At(m_rowSpacing, i); }
  double GetRowSpacingRatio(int i) const { return At(m_rowSpacingRatio, i); }
  double GetBasinDepthB(int i) const { return At(m_basinDepthB, i); }
  double GetBasinVelocityB(int i) const { return At(m_basinVelocityB, i); }
  double GetExitDepth(int i) const { return At(m_exitDepth, i); }
  double GetExitVelocity(int i) const { return At(m_exitVelocity, i); }
  double GetDivergence(int i) const { return At(m_divergence, i); }

  static double At(const std::vector<double>& v, int i) {
    return (i >= 0 && static_cast<std::size_t>(i) < v.size()) ? v[static_cast<std::size_t>(i)]
                                                              : 0.0;
  }
  static int AtInt(const std::vector<int>& v, int i) {
    return (i >= 0 && static_cast<std::size_t>(i) < v.size()) ? v[static_cast<std::size_t>(i)] : 0;
  }

  int m_selected = 0;
  double m_interimDepth = 0.0;      // ft (YA)
  double m_interimVelocity = 0.0;   // ft/s (VA)
  double m_basinCoefficient = 0.0;  // no unit (CB)
  int m_count = 0;
  std::vector<double> m_basinLength;      // ft, by alternative
  std::vector<double> m_basinWidth;       // ft, by alternative
  std::vector<double> m_dragCoefficient;  // no unit (CD), by alternative
  std::vector<int> m_numElements;
  std::vector<int> m_numRows;
  std::vector<double> m_elementWidth;        // ft, by alternative
  std::vector<double> m_elementHeight;       // ft, by alternative
  std::vector<double> m_elementHeightRatio;  // no unit (H/YA), by alternative
  std::vector<double> m_rowSpacing;          // ft, by alternative
  std::vector<double> m_rowSpacingRatio;     // no unit (spacing/H), by alternative
  std::vector<double> m_basinDepthB;         // ft, by alternative
  std::vector<double> m_basinVelocityB;      // ft/s, by alternative
  std::vector<double> m_exitDepth;           // ft, by alternative
  std::vector<double> m_exitVelocity;        // ft/s, by alternative
  std::vector<double> m_divergence;          // no unit, by alternative
};

}  // namespace qv7Energy
