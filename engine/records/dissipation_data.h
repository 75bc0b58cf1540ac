#pragma once
// Scour and energy-dissipator design data of one culvert; held by value in the
// culvert record and copied with it (deep, the culvert index of every calculator kept).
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

  ENonCohesiveScour m_nonCohesive;
  ECohesiveScour m_cohesive;
  bool m_nonCohesiveSoil = false;
};

class InternalDissipatorSet {
 public:
  EDissUsbr9 m_usbr9;
  EDissIncResCirc m_incResCirc;
  EDissIncResBox m_incResBox;
  EDissTumFlowCirc m_tumFlowCirc;
  EDissTumFlowBox m_tumFlowBox;
  int m_selectedType = kUsbr9;
};

class DropStructureSet {
 public:
  EDissDsBox m_box;
  EDissDsStraight m_straight;
};

class StillingBasinSet {
 public:
  EDissSbUsbr3 m_usbr3;
  EDissSbUsbr4 m_usbr4;
  EDissSbSaf m_saf;
};

class StreambedLevelSet {
 public:
  EDissSlCsu m_csu;
  EDissSlRiprap m_riprap;
  EDissSlContraCosta m_contraCosta;
  EDissSlHook m_hook;
  EDissSlUsbr6 m_usbr6;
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

  // The calculator of a type id; null for 3 and ids outside 0..17.
  EEnergyDissipator* GetDissipator(int type);
  const EEnergyDissipator* GetDissipator(int type) const;
  // Binds every calculator to the culvert index.
  void SetCulvert(int culvertIndex);

  int m_designMode = kEstimateScour;
  bool m_viewAll = false;
  int m_flowIndex = -1;
  ScourData m_scour;
  InternalDissipatorSet m_internal;
  ExternalDissipatorSet m_external;
};

}  // namespace qv7Energy
