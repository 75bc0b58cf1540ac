// The crossing block of the project file: STARTCROSSING .. ENDCROSSING.
#pragma once

#include <cstdio>
#include <string>

#include "engine/crossing/crossing.h"
#include "project/project_cards.h"

// The crossing card a keyword names (without regard to case), else PC_OTHER.
ProjectCardToken FindCrossingCard(const std::string& word);
// Writes the whole block. A constant roadway is first rebuilt as its two points; the culvert
// writer may change the culverts.
void WriteCrossingBlock(FILE* file, ECrossing& crossing);
bool WriteRatingCurveBlock(FILE* file, const TailwaterRatingCurve& curve);
// Reads the lines after RATINGCURVE; true at END, false when the file ends first (the lists
// read so far are stored in both cases).
bool ReadRatingCurveBlock(FILE* file, TailwaterRatingCurve& curve,
                          ProjectReaderState* state = nullptr);
// 0 NUMPOINTS, 1 FLOW, 2 ELEVATION, 3 VELOCITY, 5 END, 4 any other word (exact, upper case).
int ClassifyRatingCurveCard(const std::string& word);

// One crossing-block card (not a culvert card). rest is the line after its keyword. Returns
// true when the card closed the block (ENDCROSSING) and the crossing was added to the store.
bool ReadCrossingCard(ProjectCardToken token, std::string& rest, FILE* file, ECrossing& crossing,
                      ProjectReaderState& state);
// STARTCROSSING: the working crossing starts afresh.
void BeginCrossingBlock(std::string& rest, FILE* file, ECrossing& crossing,
                        ProjectReaderState& state);
