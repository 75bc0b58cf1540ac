#pragma once
// Rigid-boundary basin with rows of roughness elements: one alternative design per
// combination of basin width, row arrangement and element height that passes its
// drag test.
// The calculators, working on their data (engine/records/csu.h); defined in
// engine/energy/csu.cpp.

#include <string>

#include "engine/energy/dissipator.h"
#include "engine/records/csu.h"

namespace qv7Energy {

class EDissSlCsu : public EDissExternal {
 public:
  explicit EDissSlCsu(EDissSlCsuData& data) : EDissExternal(data) {}
  EDissSlCsuData& Data() const { return static_cast<EDissSlCsuData&>(m_data); }
  bool HasFroudeLimit() const override { return true; }
  void GetFroudeLimitText(std::string& text) const override { text = "<3"; }
  bool CheckFroude(const ECrossing& crossing, int row, std::string& text) const override;
  int GetNumOtherLimits() const override { return 1; }
  std::string GetOtherLimitText(int index) const override;
  bool CheckOtherLimit(const ECrossing& crossing, int row, int index,
                       std::string& text) const override;
  int GetType() const override { return kSlCsu; }
  // Rebuilds the alternatives of the row; false, with empty lists, for shapes other
  // than circular and box.
  bool Compute(const ECrossing& crossing, int row) override;
  // 2 W0.
  double GetFirstRowWidth(const ECrossing& crossing) const {
    return 2.0 * GetCulvertWidth(crossing);
  }

 private:
  void Clear();
};

}  // namespace qv7Energy
