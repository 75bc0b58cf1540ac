// The energy-dissipation block of a culvert in the project file: STARTENERGYDISSIPATION ..
// ENDENERGYDISS. The culvert-block reader reads the opening card itself and hands the rest of
// the block to ReadEnergyDissipationBlock.
#pragma once

#include <cstdio>
#include <string>

#include "engine/records/dissipation_data.h"

// The dissipator type code of a block word; exact, case-sensitive; any other word gives 1.
int ClassifyEnergyCard(const std::string& word);

void WriteEnergyDissipationBlock(FILE* file, const qv7Energy::EnergyDissipationData& data);

// The opening card's values after its keyword: mode code, View All, flow index.
void ReadEnergyDissipationStart(std::string& rest, qv7Energy::EnergyDissipationData& data);

// Reads the block's cards up to ENDENERGYDISS or the end of the file. A line whose first word is
// no card of the block is ignored. A line whose first word is ENDCULVERT, ENDCROSSING or
// ENDPROJECTFILE ends the block early (its ENDENERGYDISS is missing): that line is handed back
// in handBack and the result is true; otherwise the result is false.
bool ReadEnergyDissipationBlock(FILE* file, qv7Energy::EnergyDissipationData& data,
                                std::string* handBack = nullptr);
