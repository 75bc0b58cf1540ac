/*
 * Turns a dissipator type id into the record of that kind inside one culvert's data, so that
 * callers can reach the kinds through their common base. Binding a culvert goes through the same
 * lookup.
 */
#include "engine/records/dissipation_data.h"

namespace qv7Energy {

int EnergyDissipationData::GetModeCode() const {
  // SetMode stores any int unchecked, so the value is folded here too: a stored 7 reads as 2,
  // while GetMode still gives 7.
  return (m_designMode == 0 || m_designMode == 1) ? m_designMode : 2;
}

void EnergyDissipationData::SetModeFromCode(int code) {
  m_designMode = (code == 0 || code == 1) ? code : 2;
}

const EEnergyDissipatorData* EnergyDissipationData::GetDissipatorData(int type) const {
  // The cast lets both overloads share one switch, which only takes addresses and writes nothing.
  return const_cast<EnergyDissipationData*>(this)->GetDissipatorData(type);
}

EEnergyDissipatorData* EnergyDissipationData::GetDissipatorData(int type) {
  switch (type) {
    case kNonCohesiveScour: return &m_scour.m_nonCohesive;
    case kCohesiveScour: return &m_scour.m_cohesive;
    case kUsbr9: return &m_internal.m_usbr9;
    case kIncResCirc: return &m_internal.m_incResCirc;
    case kIncResBox: return &m_internal.m_incResBox;
    case kTumFlowCirc: return &m_internal.m_tumFlowCirc;
    case kTumFlowBox: return &m_internal.m_tumFlowBox;
    case kDsBox: return &m_external.m_dropStructures.m_box;
    case kDsStraight: return &m_external.m_dropStructures.m_straight;
    case kSbUsbr3: return &m_external.m_stillingBasins.m_usbr3;
    case kSbUsbr4: return &m_external.m_stillingBasins.m_usbr4;
    case kSbSaf: return &m_external.m_stillingBasins.m_saf;
    case kSlCsu: return &m_external.m_streambedLevel.m_csu;
    case kSlRiprap: return &m_external.m_streambedLevel.m_riprap;
    case kSlContraCosta: return &m_external.m_streambedLevel.m_contraCosta;
    case kSlHook: return &m_external.m_streambedLevel.m_hook;
    case kSlUsbr6: return &m_external.m_streambedLevel.m_usbr6;
    default: return nullptr;
  }
}

void EnergyDissipationData::SetCulvert(int culvertIndex) {
  // Id 3 gives null and is skipped. A kind with an id above 17 would need this bound raised, or
  // its record would keep the index -1.
  for (int type = 0; type <= 17; ++type) {
    if (EEnergyDissipatorData* d = GetDissipatorData(type)) d->SetCulvert(culvertIndex);
  }
}

}  // namespace qv7Energy
