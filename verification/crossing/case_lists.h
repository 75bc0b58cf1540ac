// The two stored-crossing lists in their fixed order, and the cases they call.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace crossingCases {

struct CaseEntry {
  const char* name;  // the crossing name as stored
  void (*run)();
};

extern const char* const kCulvertListName;   // "RunCulvertAnalysisIntermediateTests"
extern const char* const kAnalysisListName;  // "RunAnalysisIntermediateTests"

// Entries 1 to 46 of the culvert list (its 47th is the closing check).
const std::vector<CaseEntry>& CulvertAnalysisCases();
// Entries 1 to 22 of the analysis list; entry 20 is the Table 2B group.
const std::vector<CaseEntry>& AnalysisCases();
// The twelve "Table 2B" cases in numeric order.
const std::vector<CaseEntry>& Table2BCases();

// The suite tests' bodies.
void RunCulvertAnalysisList();
void RunAnalysisList();
void RunTable2BCases();

// Prints the two count lines, asserts the at-most limit and resets the count.
void ConvergenceCheck(int limit, const char* limitText, std::ostream* developerLog);

// ---- Cases ----
void BrokenBackTest1();
void BrokenBackTest2();
void BrokenBackTest3();
void BrokenBackTest4();
void BrokenBackTest6();
void BrokenBackTest7();

void DoubleBrokenBackTest1();
void DoubleBrokenBackTest2();
void DoubleBrokenBackTest3();
void DoubleBrokenBackTest4();
void DoubleBrokenBackTest5();
void Case4FTRCP();
void Case6656365E();
void CaseARCHOPEN();
void CaseARCHBOXSteepSlope();
void CaseARCHBOX();
void CaseBoxJump();
void CaseBOX();
void CaseCMPA17();

void CaseChannelLoss();
void CaseCIRSIDE();
void CaseCircleJump();
void CaseCIRCLE();
void CaseConstantTwLoss();
void CaseCOORDME();
void CaseDepthsDidntAddUp();
void CaseDoubleBox();
void CaseDryCreek();
void CaseEarlyHydJump();
void CaseELLIPSE();
void CaseEllipticalJump();
void CaseEmbedded10();
void CaseEmbedded15();
void CaseEmbedded20();
void CaseEmbedded05();
void CaseEmbedEllipse();
void CaseSouthDakotaBox40();
void CaseEmbed();
void CaseRecurrenceFlows46();
void CaseEX4FFF();
void CaseEX6FFC();
void CaseEXM1F();

void CaseEXM1T();
void CaseEXM2C();
void CaseEXM2T();
void CaseEXS1T();
void CaseEXS1TF();
void CaseEX62N();
void CaseHorTWD();
void CaseI88();
void CaseMildCircularIrregularRoad();
void CaseExistingMultiOpening();
void CaseTable2B1();
void CaseTable2B2();
void CaseTable2B4();
void CaseTable2B6();
void CaseTable2B8();
void CaseTable2B10();
void CaseTable2B12();

void CaseTable2B3();
void CaseTable2B5();
void CaseTable2B7();
void CaseTable2B9();
void CaseTable2B11();
void CaseOvertopping();
void CasePipeArchJump();
void CasePIPEARCH();
void CaseRatingLoss();
void CaseRecurrenceFlows36();
void CaseSRP();
void CaseSouthDakotaBox8();
void CaseSteepCircularTriTW();
void CaseTriple();
void CaseUserDefinedFewFlows();
void CaseUserDefinedManyFlows();
void CaseUserDefJump();
void CaseUserDefinedUser();
void CaseVB12X6();
void CaseWV();

}  // namespace crossingCases
