#include "channel/hyd_calcs.h"

#include "foundation/random_guid.h"

namespace HydCalcs {

EHydCalcs::EHydCalcs(int a_calcKind) { Reset(a_calcKind); }

void EHydCalcs::Reset(int a_calcKind) {
  m_calcKind = a_calcKind;
  m_flow = 0;
  // Drawn per call from the system's entropy source: no generator state is shared.
  GenerateRandomGuid(m_guid);
  m_calcType = kCalcDepthFromFlow;
  m_notes.clear();
  m_name.clear();
}

void EHydCalcs::SetCalcType(const int& a_type) {
  if (a_type == kCalcFlowFromDepth || a_type == kCalcDepthFromFlow) m_calcType = a_type;
}

std::string EHydCalcs::GetGuidText() const { return GuidToString(m_guid); }

bool EHydCalcs::SetGuidFromText(const std::string& a_text) {
  StringToGuid(m_guid, a_text);
  return m_guid.valid;
}

}  // namespace HydCalcs
