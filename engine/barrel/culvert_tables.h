#pragma once
// Rise divisions of the per-culvert depth tables: at least this many rows.
// The count is the process-wide setting g_riseNumDivisions.

#include "foundation/settings/computation_settings.h"

// Rows of the depth tables while an AOP bed-roughness iteration is on.
constexpr int kAopMinimumDepthRows = 40;

int GetRiseNumDivisions();
void SetRiseNumDivisions(int count);
// Back to the default, for test fixtures.
void ResetRiseNumDivisions();
