#pragma once
// Rise divisions of the per-culvert depth tables: at least this many rows.
// The count is the process-wide setting g_riseNumDivisions.

#include "foundation/settings/computation_settings.h"

// Rows of the depth tables while an AOP bed-roughness iteration is on.
constexpr int kAopMinimumDepthRows = 40;

// The normal-flow table's own Manning constant (ft^(1/3)/s) and 2/3 to five digits, not the
// 1.486 and 2/3 of the other formulas: its discharges were established with these.
inline constexpr double kTableManningK = 1.489;
inline constexpr double kTableRadiusExponent = 0.66667;

int GetRiseNumDivisions();
void SetRiseNumDivisions(int count);
// Back to the default, for test fixtures.
void ResetRiseNumDivisions();
