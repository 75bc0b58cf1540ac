#pragma once
// Scour hole at a culvert outlet without a dissipator, in non-cohesive and in
// cohesive soil.
// The calculators' data; engine/energy/scour.h computes them.

#include "engine/records/dissipator.h"

namespace qv7Energy {

struct EScourData : EEnergyDissipatorData {
  double GetTimeToPeak() const { return m_timeToPeak; }
  void SetTimeToPeak(double t) { m_timeToPeak = t; }
  double GetScourLength() const { return m_length; }
  double GetScourWidth() const { return m_width; }
  double GetScourDepth() const { return m_depth; }
  double GetScourVolume() const { return m_volume; }
  double GetDeepestPointLocation() const { return m_deepestLocation; }
  double GetTailwaterDepthUsed() const { return m_tailwater; }
  // kEnergyUndefined when the flow area over the hole is not positive.
  double GetVelocityWithTailwater() const { return m_velocityTailwater; }
  double GetCriticalDepth() const { return m_criticalDepth; }
  double GetVelocityWithCriticalDepth() const { return m_velocityCritical; }
  double GetCharacteristicSize() const { return m_characteristicSize; }
  // Stored, saved and shown only; both velocities are always computed.
  void SetUseCriticalDepth(bool flag) { m_useCriticalDepth = flag; }
  bool UsesCriticalDepth() const { return m_useCriticalDepth; }
  // Coefficients in the order depth, width, length, volume.
  double GetDropCoefficient(int i) const { return (i >= 0 && i < 4) ? m_drop[i] : 0.0; }
  double GetSlopeCoefficient(int i) const { return (i >= 0 && i < 4) ? m_slope[i] : 0.0; }

  double m_timeToPeak = 30.0;         // minutes
  double m_length = 0.0;              // ft
  double m_width = 0.0;               // ft
  double m_depth = 0.0;               // ft
  double m_volume = 0.0;              // ft^3
  double m_deepestLocation = 0.0;     // ft below the outlet
  double m_tailwater = 0.0;           // ft
  double m_velocityTailwater = 0.0;   // ft/s
  double m_criticalDepth = 0.0;       // ft
  double m_velocityCritical = 0.0;    // ft/s
  double m_characteristicSize = 0.0;  // ft (Rc)
  bool m_useCriticalDepth = false;
  double m_drop[4] = {0.0, 0.0, 0.0, 0.0};   // no unit (Ch)
  double m_slope[4] = {0.0, 0.0, 0.0, 0.0};  // no unit (Cs)
};

struct ENonCohesiveScourData : EScourData {
  double GetD16() const { return m_d16; }
  void SetD16(double v) { m_d16 = v; }
  double GetD84() const { return m_d84; }
  void SetD84(double v) { m_d84 = v; }
  double GetSigma() const { return m_sigma; }
  // Hydraulic radius of the outlet section used by the last successful Compute.
  double GetHydraulicRadius() const { return m_hydraulicRadius; }

  double m_d16 = 0.0;              // mm
  double m_d84 = 0.0;              // mm
  double m_sigma = 0.0;            // no unit (sqrt(D84/D16))
  double m_hydraulicRadius = 0.0;  // ft
};

struct ECohesiveScourData : EScourData {
  double GetShearStrength() const { return m_shearStrength; }
  void SetShearStrength(double v) { m_shearStrength = v; }
  double GetPlasticityIndex() const { return m_plasticityIndex; }
  void SetPlasticityIndex(double v) { m_plasticityIndex = v; }
  double GetTractiveShearStress() const { return m_tractiveStress; }
  double GetModifiedShearNumber() const { return m_shearNumber; }

  double m_shearStrength = 0.0;    // psf
  double m_plasticityIndex = 0.0;  // %
  double m_tractiveStress = 0.0;   // psf
  double m_shearNumber = 0.0;      // no unit
};

}  // namespace qv7Energy
