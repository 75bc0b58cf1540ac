/*
 * Defines the process-wide computation limits and starts and resets them from the same constants,
 * so both agree.
 */
#include "foundation/settings/computation_settings.h"

int g_maxIteration = kDefaultMaxIteration;
int g_maxRecursion = kDefaultMaxRecursion;
int g_riseNumDivisions = kDefaultRiseNumDivisions;

void ResetComputationSettings() {
  g_maxIteration = kDefaultMaxIteration;
  g_maxRecursion = kDefaultMaxRecursion;
  g_riseNumDivisions = kDefaultRiseNumDivisions;
}
