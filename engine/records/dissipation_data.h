#pragma once
// Scour and energy-dissipator design data of one culvert; held by value in the
// culvert record and copied with it (the culvert index of every kind kept). The
// calculators over these data are made by MakeDissipator (engine/energy/dissipators.h).
// Defined in engine/records/dissipation_data.cpp.

#include "engine/records/basins.h"
#include "engine/records/csu.h"
#include "engine/records/dissipator.h"
#include "engine/records/internal.h"
#include "engine/records/scour.h"
#include "engine/records/streambed.h"

namespace qv7Energy {

class ScourData {
 public:
  bool IsNonCohesive() const { return m_nonCohesiveSoil; }
  void SetNonCohesive(int flag) { m_nonCohesiveSoil = flag != 0; }

  ENonCohesiveScourData m_nonCohesive;
  ECohesiveScourData m_cohesive;
  bool m_nonCohesiveSoil = false;
};

class InternalDissipatorSet {
 public:
  EDissUsbr9Data m_usbr9;
  EDissIncResCircData m_incResCirc;
  EDissIncResBoxData m_incResBox;
  EDissTumFlowCircData m_tumFlowCirc;
  EDissTumFlowBoxData m_tumFlowBox;
  int m_selectedType = kUsbr9;
};

class DropStructureSet {
 public:
  EDissDsBoxData m_box;
  EDissDsStraightData m_straight;
};

class StillingBasinSet {
 public:
  EDissSbUsbr3Data m_usbr3;
  EDissSbUsbr4Data m_usbr4;
  EDissSbSafData m_saf;
};

class StreambedLevelSet {
 public:
  EDissSlCsuData m_csu;
  EDissSlRiprapData m_riprap;
  EDissSlContraCostaData m_contraCosta;
  EDissSlHookData m_hook;
  EDissSlUsbr6Data m_usbr6;
};

class ExternalDissipatorSet {
 public:
  DropStructureSet m_dropStructures;
  StillingBasinSet m_stillingBasins;
  StreambedLevelSet m_streambedLevel;
  int m_selectedType = kDsBox;
};

class EnergyDissipationData {
 public:
  EnergyDissipationData() = default;

  // Project-file code: 0 and 1 as they are, anything else 2.
  int GetModeCode() const;
  void SetModeFromCode(int code);
  int GetMode() const { return m_designMode; }
  void SetMode(int mode) { m_designMode = mode; }
  bool GetViewAll() const { return m_viewAll; }
  void SetViewAll(bool flag) { m_viewAll = flag; }

  // The data of a type id; null for 3 and ids outside 0..17.
  EEnergyDissipatorData* GetDissipatorData(int type);
  const EEnergyDissipatorData* GetDissipatorData(int type) const;
  // Binds every kind to the culvert index.
  void SetCulvert(int culvertIndex);

  int m_designMode = kEstimateScour;
  bool m_viewAll = false;
  int m_flowIndex = -1;
  ScourData m_scour;
  InternalDissipatorSet m_internal;
  ExternalDissipatorSet m_external;
};

}  // namespace qv7Energy
