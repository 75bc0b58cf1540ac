/*
 * Runs the stored crossing cases in two fixed lists. Each table entry pairs a crossing name with
 * its function, and a shared loop calls it between BeginCase and EndCase, so that its comparisons
 * are recorded under list, entry and name. A list run first prepares the results file, then checks
 * that the shape database is loaded, runs its table and closes with a convergence check.
 */
#include "verification/crossing/case_lists.h"

#include <iostream>

#include "foundation/shape_db/shape_db.h"
#include "verification/crossing/case_framework.h"

namespace crossingCases {

const char* const kCulvertListName = "RunCulvertAnalysisIntermediateTests";
const char* const kAnalysisListName = "RunAnalysisIntermediateTests";

// The position in the table is the entry number in the results. It alone tells apart the two names
// that occur twice: South Dakota Box Culvert at 8 and 40, Recurrence Flows at 36 and 46.
const std::vector<CaseEntry>& CulvertAnalysisCases() {
  static const std::vector<CaseEntry> list = {
      {"ARCHBOX", CaseARCHBOX},
      {"ARCHBOXSteepSlope", CaseARCHBOXSteepSlope},
      {"ARCHOPEN", CaseARCHOPEN},
      {"BOX", CaseBOX},
      {"CIRCLE", CaseCIRCLE},
      {"ELLIPSE", CaseELLIPSE},
      {"PIPEARCH", CasePIPEARCH},
      {"South Dakota Box Culvert", CaseSouthDakotaBox8},
      {"EX-4FFF", CaseEX4FFF},
      {"EX-6FFC", CaseEX6FFC},
      {"EX-M1F", CaseEXM1F},
      {"EX-M1T", CaseEXM1T},
      {"EX-M2C", CaseEXM2C},
      {"EX-M2T", CaseEXM2T},
      {"EX-S1T", CaseEXS1T},
      {"EX-S1TF", CaseEXS1TF},
      {"EX-62N", CaseEX62N},
      {"6656365E", Case6656365E},
      {"WV", CaseWV},
      {"4FTRCP", Case4FTRCP},
      {"VB12X6", CaseVB12X6},
      {"CMPA17", CaseCMPA17},
      {"CIR-SIDE", CaseCIRSIDE},
      {"SRP", CaseSRP},
      {"MildCircularIrregularRoad", CaseMildCircularIrregularRoad},
      {"SteepCircularTriTW", CaseSteepCircularTriTW},
      {"I88", CaseI88},
      {"Early Hyd Jump", CaseEarlyHydJump},
      {"Box Jump", CaseBoxJump},
      {"Circle Jump", CaseCircleJump},
      {"Elliptical Jump", CaseEllipticalJump},
      {"PipeArch Jump", CasePipeArchJump},
      {"User-Def Jump", CaseUserDefJump},
      {"Hor, TW<D", CaseHorTWD},
      {"User-Defined Few Flows", CaseUserDefinedFewFlows},
      {"Recurrence Flows", CaseRecurrenceFlows36},
      {"Embed", CaseEmbed},
      {"0.5' Embedded", CaseEmbedded05},
      {"EmbedEllipse", CaseEmbedEllipse},
      {"South Dakota Box Culvert", CaseSouthDakotaBox40},
      {"Overtopping", CaseOvertopping},
      {"EXISTING MULTI-OPENING", CaseExistingMultiOpening},
      {"ChannelLoss", CaseChannelLoss},
      {"RatingLoss", CaseRatingLoss},
      {"ConstantTwLoss", CaseConstantTwLoss},
      {"Recurrence Flows", CaseRecurrenceFlows46},
  };
  return list;
}

// A case added ahead of the Table 2B group shifts the group, and kTable2BEntry has to shift with
// it.
const std::vector<CaseEntry>& AnalysisCases() {
  static const std::vector<CaseEntry> list = {
      {"COORDME", CaseCOORDME},
      {"UserDefinedUser", CaseUserDefinedUser},
      {"DoubleBox", CaseDoubleBox},
      {"Triple", CaseTriple},
      {"User-Defined Many Flows", CaseUserDefinedManyFlows},
      {"Broken Back Test 1", BrokenBackTest1},
      {"Broken Back Test 2", BrokenBackTest2},
      {"Broken Back Test 3", BrokenBackTest3},
      {"Broken Back Test 4", BrokenBackTest4},
      {"Broken Back Test 6", BrokenBackTest6},
      {"Broken Back Test 7", BrokenBackTest7},
      {"Double Broken Back Test 1", DoubleBrokenBackTest1},
      {"Double Broken Back Test 2", DoubleBrokenBackTest2},
      {"Double Broken Back Test 3", DoubleBrokenBackTest3},
      {"Double Broken Back Test 4", DoubleBrokenBackTest4},
      {"Double Broken Back Test 5", DoubleBrokenBackTest5},
      {"1.0' Embedded", CaseEmbedded10},
      {"1.5' Embedded", CaseEmbedded15},
      {"2.0' Embedded", CaseEmbedded20},
      {"Table 2B", RunTable2BCases},
      {"DryCreek", CaseDryCreek},
      {"DepthsDidntAddUp", CaseDepthsDidntAddUp},
  };
  return list;
}

const std::vector<CaseEntry>& Table2BCases() {
  static const std::vector<CaseEntry> list = {
      {"Table 2B-1", CaseTable2B1},   {"Table 2B-2", CaseTable2B2},
      {"Table 2B-3", CaseTable2B3},   {"Table 2B-4", CaseTable2B4},
      {"Table 2B-5", CaseTable2B5},   {"Table 2B-6", CaseTable2B6},
      {"Table 2B-7", CaseTable2B7},   {"Table 2B-8", CaseTable2B8},
      {"Table 2B-9", CaseTable2B9},   {"Table 2B-10", CaseTable2B10},
      {"Table 2B-11", CaseTable2B11}, {"Table 2B-12", CaseTable2B12},
  };
  return list;
}

namespace {

// The group's 1-based position in AnalysisCases (index 19). Its twelve cases share this number and
// differ in the results by name.
constexpr int kTable2BEntry = 20;
const char* g_currentList = "";

// Loads the database only while it is empty, so a second list reuses it. If it stays empty, one
// failure is recorded under the given entry and false tells the caller to run no cases.
bool ShapeDatabaseReady(const char* list, int entry) {
  if (g_shapeDatabase.empty()) LoadShapeDatabase();
  if (!g_shapeDatabase.empty()) return true;
  BeginCase(list, entry, "shape database");
  RecordCaseFailure(__LINE__);
  EndCase();
  return false;
}

void RunList(const char* listName, const std::vector<CaseEntry>& cases) {
  g_currentList = listName;
  for (size_t i = 0; i < cases.size(); ++i) {
    const int entry = static_cast<int>(i) + 1;
    // The group begins and ends its own cases. Wrapped like the others, its outer EndCase would
    // report Table 2B-12 a second time, since there is only one current case.
    if (cases[i].run == RunTable2BCases) {
      RunTable2BCases();
      continue;
    }
    BeginCase(listName, entry, cases[i].name);
    cases[i].run();
    EndCase();
  }
}

}  // namespace

void RunTable2BCases() {
  for (const CaseEntry& c : Table2BCases()) {
    BeginCase(kAnalysisListName, kTable2BEntry, c.name);
    c.run();
    EndCase();
  }
}

void RunCulvertAnalysisList() {
  // Comes before anything that records, because writing the header empties the file.
  StartResultsFile();
  // One past the last case: 46 cases give 47. A missing shape database is reported under this
  // number too.
  const int closing = static_cast<int>(CulvertAnalysisCases().size()) + 1;
  if (!ShapeDatabaseReady(kCulvertListName, closing)) return;
  RunList(kCulvertListName, CulvertAnalysisCases());
  BeginCase(kCulvertListName, closing, "convergence");
  ConvergenceCheck(3, "3", nullptr);
  EndCase();
}

void RunAnalysisList() {
  StartResultsFile();
  const int closing = static_cast<int>(AnalysisCases().size()) + 1;
  if (!ShapeDatabaseReady(kAnalysisListName, closing)) return;
  RunList(kAnalysisListName, AnalysisCases());
  // Runs after the list because the count it checks builds up over the cases.
  BeginCase(kAnalysisListName, closing, "convergence");
  ConvergenceCheck(14, "14", nullptr);
  EndCase();
}

}  // namespace crossingCases
