// The input check of one crossing, run before every computation, report and dialog mode.
#pragma once

#include <string>
#include <vector>

class ECrossing;

// The switches that leave checks of the input out.
struct InputCheckSwitches {
  bool noOverTopping = false;  // "NoOverTopping"
  bool noFlow = false;         // "NoFlow"
  bool noTailwater = false;    // "NoTailwater"
};

// The switches as the command line installed them, for the callers that are not handed them.
InputCheckSwitches InstalledInputChecks();

// Section titles.
extern const char* const kDischargeDataTitle;       // "Discharge Data"
extern const char* const kTailwaterDataTitle;       // "Tailwater Data"
extern const char* const kIrregularTailwaterTitle;  // "Tailwater Data (Irregular Channel)"
extern const char* const kRoadwayDataTitle;         // "Roadway Data"
// Without the shape database no culvert has inlet coefficients, and the analysis declines.
extern const char* const kShapeDatabaseTitle;  // "Shape Database"
extern const char* const kShapeDatabaseUnreadText;
// Embankment-toe data whose faces leave no room for the barrel between the toes.
extern const char* const kEmbankmentTooNarrowText;

// Collects every input problem of the crossing: titles[i] is the section of messages[i]. Both
// lists are emptied first. True when a problem was found; a crossing without culverts has none.
// The flow lists are rebuilt. The rules only read the crossing; a crossing without problems is
// then analysed again when its per-flow results do not match its flow count, and one with
// problems never is. skipSpanRiseWarning suppresses the span-to-rise message box (which
// never adds to the lists); skipBarrelSize skips the barrel-size rules; checks leaves out the
// discharge, tailwater or roadway rules.
bool ValidateCrossingData(ECrossing& crossing, std::vector<std::string>& titles,
                          std::vector<std::string>& messages, const bool& skipSpanRiseWarning,
                          const bool& skipBarrelSize,
                          const InputCheckSwitches& checks = InstalledInputChecks());

// The check as every computation, report, plot and command-line path runs it: no span-to-rise
// box, barrel sizes checked. Only the crossing input dialog chooses other flags.
bool ValidateCrossingForRun(ECrossing& crossing, std::vector<std::string>& titles,
                            std::vector<std::string>& messages,
                            const InputCheckSwitches& checks = InstalledInputChecks());
