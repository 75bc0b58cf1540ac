#pragma once
// The calculator of one scour or dissipator kind over a culvert's energy-dissipation data.

#include <memory>

#include "engine/energy/basins.h"
#include "engine/energy/csu.h"
#include "engine/energy/dissipator.h"
#include "engine/energy/internal.h"
#include "engine/energy/scour.h"
#include "engine/energy/streambed.h"
#include "engine/records/dissipation_data.h"

namespace qv7Energy {

// Works on the kind's data in place; null for 3 and ids outside 0..17. The data must
// outlive the calculator.
std::unique_ptr<EEnergyDissipator> MakeDissipator(EnergyDissipationData& data, int type);

}  // namespace qv7Energy
