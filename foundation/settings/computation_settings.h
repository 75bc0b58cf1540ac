#pragma once
// Process-wide limits of the crossing computation, set from the command line
// (MAXITERATION, MAXRECURSION, RISENUMDIVISIONS) and read by the engine.

// Default values, restored by ResetComputationSettings.
constexpr int kDefaultMaxIteration = 285;
constexpr int kDefaultMaxRecursion = 1000;
constexpr int kDefaultRiseNumDivisions = 40;

// Evaluations of one root search (headwater refinement, culvert flow at a
// headwater, overtopping discharge trials).
extern int g_maxIteration;
// Discharge evaluations allowed for the balance of one flow.
extern int g_maxRecursion;
// Rows of a culvert's rise-division tables (at least the flow count).
extern int g_riseNumDivisions;

// Back to 285, 1000 and 40, for test fixtures.
void ResetComputationSettings();
