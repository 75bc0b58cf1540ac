#pragma once
// The culvert analysis report: the section names it knows, and the one entry that writes a
// report for a list of crossings and section names and, on request, runs the report program.

#include <string>
#include <vector>

#include "reports/report_writer.h"

class ECrossing;

// The 28 section names, in the order the report generator offers them.
const std::vector<std::string>& CulvertReportSectionNames();
// The full report's 25 of them, in its order (every name but the project headwater table, the
// input tables and the overtopping profile).
const std::vector<std::string>& FullReportSectionNames();
// The names that the culvert loop writes, culvert by culvert ("Culvert Notes" to "Culvert Data").
bool IsCulvertSectionName(const std::string& name);

// Writes the report of the crossings (analysed first when not computed; callers validate) with
// the sections in list order, names matched exactly. The script is always closed with
// END_REPORT; with finish the report program is run on it (a script beside the document is
// then written in a run folder of its own, ScriptPlace::RunFolder). An empty crossing list begins,
// starts and shows nothing. False when the script could not be written or the report program
// failed (the writer showed its message).
bool WriteCulvertReport(const std::string& documentPath, const int& reportType,
                        std::vector<ECrossing*> crossings, const std::vector<std::string>& sections,
                        const bool& collectRows, ScriptPlace place, bool finish);
