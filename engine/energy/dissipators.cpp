/*
 * Turns a type id into the matching calculator, bound by reference to that kind's own record
 * inside the culvert's energy-dissipation data. What a calculator computes therefore lands
 * directly in the data passed in, and nothing has to be copied back.
 */
#include "engine/energy/dissipators.h"

namespace qv7Energy {

// The three references are shorthands into data and copy nothing. Each call makes a new
// calculator, but two made for the same type share one record and overwrite each other's results.
// A new kind needs its own case here; without one it falls to the default and the caller gets
// null, so the pointer must be tested before use.
std::unique_ptr<EEnergyDissipator> MakeDissipator(EnergyDissipationData& data, int type) {
  ScourData& scour = data.m_scour;
  InternalDissipatorSet& internal = data.m_internal;
  ExternalDissipatorSet& external = data.m_external;
  switch (type) {
    case kNonCohesiveScour: return std::make_unique<ENonCohesiveScour>(scour.m_nonCohesive);
    case kCohesiveScour: return std::make_unique<ECohesiveScour>(scour.m_cohesive);
    case kUsbr9: return std::make_unique<EDissUsbr9>(internal.m_usbr9);
    case kIncResCirc: return std::make_unique<EDissIncResCirc>(internal.m_incResCirc);
    case kIncResBox: return std::make_unique<EDissIncResBox>(internal.m_incResBox);
    case kTumFlowCirc: return std::make_unique<EDissTumFlowCirc>(internal.m_tumFlowCirc);
    case kTumFlowBox: return std::make_unique<EDissTumFlowBox>(internal.m_tumFlowBox);
    case kDsBox: return std::make_unique<EDissDsBox>(external.m_dropStructures.m_box);
    case kDsStraight:
      return std::make_unique<EDissDsStraight>(external.m_dropStructures.m_straight);
    case kSbUsbr3: return std::make_unique<EDissSbUsbr3>(external.m_stillingBasins.m_usbr3);
    case kSbUsbr4: return std::make_unique<EDissSbUsbr4>(external.m_stillingBasins.m_usbr4);
    case kSbSaf: return std::make_unique<EDissSbSaf>(external.m_stillingBasins.m_saf);
    case kSlCsu: return std::make_unique<EDissSlCsu>(external.m_streambedLevel.m_csu);
    case kSlRiprap: return std::make_unique<EDissSlRiprap>(external.m_streambedLevel.m_riprap);
    case kSlContraCosta:
      return std::make_unique<EDissSlContraCosta>(external.m_streambedLevel.m_contraCosta);
    case kSlHook: return std::make_unique<EDissSlHook>(external.m_streambedLevel.m_hook);
    case kSlUsbr6: return std::make_unique<EDissSlUsbr6>(external.m_streambedLevel.m_usbr6);
    default: return nullptr;
  }
}

}  // namespace qv7Energy
