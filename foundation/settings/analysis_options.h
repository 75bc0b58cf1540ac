// The three process-wide analysis options. Every setter stores the value, then
// tells the main window synchronously (always, also for an unchanged value).
#pragma once

extern unsigned char g_siUnits;    // 0 U.S. customary, nonzero SI
extern int g_outletControlOption;  // 1 full flow, 2 (or anything else) profiles
extern int g_exitLossOption;       // 0 (or anything else) standard, 1 USU

unsigned char GetUnitSystemFlag();
unsigned char IsSIUnits();
void SetUnitSystemFlag(unsigned char flag);

int GetOutletControlOptionValue();
void SetOutletControlOptionValue(int value);

int GetExitLossOptionValue();
void SetExitLossOptionValue(int value);

// True when the current unit system is the one the flag names (nonzero SI, zero U.S.).
bool IsUnitSystem(int flag);
bool IsProjectUnitSystem(int flag);

// Back to the process's initial values (0, 2, 0), without notifying (test fixtures).
void ResetAnalysisOptions();
