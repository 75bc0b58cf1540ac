// The culvert block of the project file (STARTCULVERT .. ENDCULVERT) and the loading of
// shape-database outlines into a crossing's culverts.
#pragma once

#include <cstdio>
#include <string>

#include "engine/crossing/crossing.h"
#include "project/project_cards.h"

// The culvert card a keyword names (without regard to case), else PC_OTHER.
ProjectCardToken FindCulvertCard(const std::string& word);
// One culvert card of a crossing block. rest is the line after the keyword; the handler may
// read further lines from the file and may leave a line for the outer loop in the state.
// ENDCULVERT appends the working culvert to the working crossing.
void ReadCulvertCard(ProjectCardToken token, std::string& rest, FILE* file, ECrossing& crossing,
                     EQV7CulvertCalcs& culvert, ProjectReaderState& state);
// Every culvert block of the crossing, in order (may change the culvert records).
void WriteCulvertBlocks(FILE* file, ECrossing& crossing);
// Copies shape-database outlines into the culverts' coordinate tables.
void LoadIrregularShapeCoordinates(ECrossing& crossing);
