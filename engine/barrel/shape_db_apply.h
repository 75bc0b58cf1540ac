#pragma once
// Copying shape-database entries onto a culvert: names, sizes, outlines and the
// inlet-control coefficients. Every operation loads the database when it is empty.
// Shape and material numbers are 1-based, database indices 0-based.

#include <string>

class EQV7CulvertCalcs;

// Shape index of the embedded-culvert table.
constexpr int kEmbeddedShapeIndex = 4;

// True when every given level exists; -1 stops the check at that level. For an
// embedded culvert the inlet level is checked in the embedded-culvert table.
bool IsValidShapeDbPath(int shape, int material, int entranceType, int inlet, bool embedded);
// The 1-based material of the embedded-culvert table; a culvert that is not
// embedded keeps its own number; 0 for a shape code without a mapping.
int MapEmbeddedMaterialNumber(int shapeCode, int material, bool embedded);

std::string GetShapeMaterialName(const EQV7CulvertCalcs& culvert, int material);
void ApplyShapeMaterial(EQV7CulvertCalcs& culvert, int material);
void ApplyShapeEntranceType(EQV7CulvertCalcs& culvert, int inletType);
void ApplyShapeInlet(EQV7CulvertCalcs& culvert, int inletConfiguration);

// Copies the size's dimensions, converted to ft (ft^2) from each parameter's own
// unit. Returns the parameter count, -1 for a missing category or size table, 0
// when no database can be loaded.
int ApplyShapeSize(int shapeCode, int material, int category, int sizeTable, int& size,
                   EQV7CulvertCalcs& culvert);
// Copies the size's outline into rows 1.. of the coordinate tables at column.
void ApplyShapeGeometry(int shapeCode, int material, int category, int sizeTable, int size,
                        EQV7CulvertCalcs& culvert, int column);

// Chooses the coefficient lists of the culvert's inlet and applies them; false for
// a selection naming no inlet, or an inlet without coefficients.
bool SelectInletCoefficients(EQV7CulvertCalcs& culvert);
