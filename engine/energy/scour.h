#pragma once
// Scour hole at a culvert outlet without a dissipator, in non-cohesive and in
// cohesive soil.
// The calculators, working on their data (engine/records/scour.h); defined in
// engine/energy/scour.cpp.

#include <string>

#include "engine/energy/dissipator.h"
#include "engine/records/scour.h"

namespace qv7Energy {

class EScour : public EEnergyDissipator {
 public:
  explicit EScour(EScourData& data) : EEnergyDissipator(data) {}
  EScourData& Data() const { return static_cast<EScourData&>(m_data); }
  int GetLocation() const override { return 0; }

 protected:
  // Rc and the drop and slope coefficients of the row.
  void ComputeCommon(const ECrossing& crossing, int row);
  // Applies the coefficients to the raw estimate and works out the flow over the hole.
  void Finish(const ECrossing& crossing, int row, double depth, double width, double length,
              double volume);
};

class ENonCohesiveScour : public EScour {
 public:
  explicit ENonCohesiveScour(ENonCohesiveScourData& data) : EScour(data) {}
  ENonCohesiveScourData& Data() const { return static_cast<ENonCohesiveScourData&>(m_data); }
  int GetType() const override { return kNonCohesiveScour; }
  bool Compute(const ECrossing& crossing, int row) override;
};

class ECohesiveScour : public EScour {
 public:
  explicit ECohesiveScour(ECohesiveScourData& data) : EScour(data) {}
  ECohesiveScourData& Data() const { return static_cast<ECohesiveScourData&>(m_data); }
  int GetType() const override { return kCohesiveScour; }
  bool Compute(const ECrossing& crossing, int row) override;
};

}  // namespace qv7Energy
