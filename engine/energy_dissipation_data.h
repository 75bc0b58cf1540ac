#pragma once
// Scour and energy-dissipator design data of one culvert; held by value in the
// culvert record and copied with it. Its contents arrive with the dissipator framework.

namespace qv7Energy {

class EnergyDissipationData {
public:
    EnergyDissipationData() = default;
};

}  // namespace qv7Energy
