// The older positional input file (".inp"), one crossing per file, with its tailwater file
// (".TW") beside it; read only.
#pragma once

#include <string>
#include <vector>

#include "engine/barrel/culvert_calcs.h"

// Reads the file into a new crossing, completes its culverts from the shape database and adds
// it to the project. False, with the project unchanged, when the file cannot be opened. Shows no
// message except one warning when the file holds more culverts than a crossing can.
bool ReadLegacyInputFile(const std::string& path);

// Lowers the top and bottom values of rows 1 .. min(count, 19) of the column by the least
// bottom value of those rows.
void ShiftLegacyTableColumn(int count, std::vector<std::vector<double>>& top,
                            std::vector<std::vector<double>>& bottom, int column);

// Sets the culvert's size selection to the first size whose span and rise (each joined in its
// own parameter's unit) lie within 0.001 of the culvert's; nothing changes without a match.
void MatchShapeSizeBySpanRise(EQV7CulvertCalcs& culvert);

// The tailwater file that an input file names: its folder (either separator) + name + ".TW".
// Empty when the name is not a bare file name. When that exact file is missing, a file of the
// folder whose name matches it without regard to case is taken.
std::string ResolveLegacyTailwaterPath(const std::string& inputPath, const std::string& name);

// The warning shown once when a crossing names more culverts than it can hold.
std::string MakeTooManyCulvertsText(const std::string& crossingName);
