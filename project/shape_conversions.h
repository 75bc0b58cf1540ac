// Inlet file codes and the conversions that bring a culvert's shape-database size up to date:
// the size selection from span and rise, and the loading of a size's outline points.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

class ECrossing;
class EQV7CulvertCalcs;
struct ShapeDbParameter;

// The value of parameter n of an English-unit size table for a size (0 past its values), a
// two-part value joined into the second part's unit; `unit` receives the unit of the result.
double JoinedSizeValue(const std::vector<ShapeDbParameter>& params, std::size_t n, std::size_t size,
                       std::string& unit);

// The inlet code a culvert block writes on its INLETEDGETYPE card, and back. Shape and material
// 1-based, entrance type 1-based, inlet index 0-based.
int InletTypeToFileCode(int shape, int material, int entranceType, int inletIndex);
int InletTypeFromFileCode(int shape, int material, int entranceType, int code);

// Sets the culvert's size selection (category, size table, size) from its span and rise: an exact
// match (span within 0.001 ft, rise within 0.0001 ft) at once, otherwise the remembered
// candidate. Nothing changes when the shape or material is not in the database.
void FindShapeSpanRiseColumns(EQV7CulvertCalcs& culvert);

// Copies the selected size's 19 outline points into rows 1..19 of every culvert's own column
// and sets its point counts; culverts without a usable selection are skipped.
void LoadIrregularShapeCoordinates(ECrossing& crossing);
