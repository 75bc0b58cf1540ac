// The process-wide values the command line and start-up set once, before the main frame
// exists, and that the rest of the program reads directly. Parsing lives with the
// application; this header only holds the values and their defaults.
#pragma once

#include <string>

// g_riseNumDivisions, g_maxRecursion and g_maxIteration.
#include "foundation/settings/computation_settings.h"

// Modes.
extern bool g_modeOpenDialog;
extern bool g_modeOpenDialogGuid;
extern bool g_modeOpenRunSave;
extern bool g_modeOpenRunSavePlots;
extern bool g_modeSharedMemory;
extern bool g_modeFullReport;
extern bool g_modeBuildFlowTable;
extern bool g_modeBuildHwTable;
extern bool g_modeSelectCulvertWithMainDlg;

// Input-check switches.
extern bool g_optNoOverTopping;
extern bool g_optNoFlow;
extern bool g_optNoTailwater;
extern bool g_optNoFlattening;

// Batch and host values.
extern bool g_tableUnitsSI;
extern bool g_reportGenerate;
extern bool g_reportType;
extern int g_cmdCrossingIndex;  // -1
extern int g_cmdCulvertIndex;   // -1
extern int g_cmdDialog;         // 0
extern std::string g_cmdGuidText;
extern int g_cmdUnits;  // -1: keep the unit system
extern std::string g_memoryName;
extern int g_initialTimeout;           // seconds; used only when above 0
extern int g_timeout;                  // seconds; used only when above 0
extern double g_flowCoef;              // 2.0
extern double g_flowConst;             // 0.25
extern double g_hwInc;                 // 0.25
extern double g_twInc;                 // 0.25
extern double g_maxElevationForTable;  // -999.0
extern double g_minHwDepth;            // 0.0

// Start-up values.
extern bool g_saveOnExit;
extern std::string g_commandLineProjectPath;
extern std::string g_selectModeProjectPath;
extern int g_testLevel;  // -1

// Every value back to its default, the computation limits included (test fixtures).
void ResetCommandLineOptions();
