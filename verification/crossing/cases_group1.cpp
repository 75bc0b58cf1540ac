// Single broken-back barrels and the closing convergence checks of both lists.
#include <iostream>

#include "verification/crossing/case_helpers.h"
#include "verification/crossing/case_lists.h"

namespace crossingCases {
namespace {

// Runs crossings whose barrel drops steeply and then runs out level, and compares the analysis
// with tables of expected results. Each test fills a BrokenBackExpected, one value per analysed
// flow, and hands it with a BrokenBackCase to RunBrokenBack, which builds the crossing, analyses
// it and compares. ConvergenceCheck belongs after a list's cases: it reads the two convergence
// counters that their analyses raised, reports them and sets both to zero.
struct BrokenBackCase {
  const char* crossingName;
  const char* culvertName;
  double tailwaterElevation;
  double inletElevation;
  double breakStation;
  double design;
  double maximum;
  double crest;
};

// The outlet and the break both lie at 15.0, so the runout is level and the tailwater depth is
// tailwaterElevation less 15.0. The caller passes its own line so that a failure points at the
// test and not at this shared runner.
void RunBrokenBack(const BrokenBackCase& k, const BrokenBackExpected& e, int line) {
  CaseData d(k.crossingName);
  SetMinDesignMaxFlows(d.out(), 0, k.design, k.maximum);
  SetConstantTailwater(d.channel(), 15.0, d.out(), k.tailwaterElevation);
  SetConstantRoadway(d.road(), 200, k.crest, 1, 85);
  SetBrokenBackSiteData(d.site(), 0.0, k.inletElevation, k.breakStation, 15.0, 100.0, 15.0, 1);
  EQV7CulvertCalcs& c = d.culvert;
  SetCulvertName(c, k.culvertName);
  c.m_shapeCode = 1;
  c.m_brokenBackData.m_runoutMaterial = 1;
  c.m_brokenBackData.m_runoutMaterialName = "Concrete";
  c.m_span = 4.0;
  c.m_rise = 4.0;
  c.m_manningsN = 0.012;
  c.m_brokenBackData.m_runoutManningsN = 0.012;
  // Type 1 goes with one break station; the double broken-back runner in cases_group2.cpp passes 2
  // with two.
  int type = 1;
  c.m_brokenBackData.SetBrokenBackType(type);
  ApplyShapeMaterial(c, 0);
  ApplyShapeEntranceType(c, 1);
  ApplyShapeInlet(c, 0);
  c.m_inletDepression = false;
  d.Append();
  // The failure is already recorded at line, and there are no results worth comparing.
  if (!ValidateAndAnalyze(d.crossing, line)) return;
  CheckBrokenBackResults(line, d.crossing, 0, e);
}

const Exp kFlows100 = {0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100};

// Runout normal depth of a level runout: 0 at no flow, -1 otherwise.
Exp LevelRunout() {
  // A level bed has no slope to drive uniform flow, so no finite normal depth exists and -1 stands
  // in its place.
  Exp e = Const(11, -1);
  e[0] = 0;
  return e;
}

}  // namespace

// Inlet control governs throughout: at 100 the inlet depth 5.13 exceeds the outlet depth 0.68, and
// 18.5 + 5.13 gives the headwater 23.63.
void BrokenBackTest1() {
  BrokenBackExpected e;
  e.q = kFlows100;
  e.qc = kFlows100;
  e.hw = {18.5, 19.7257, 20.26, 20.74, 21.19, 21.59, 21.97, 22.35, 22.75, 23.17, 23.63};
  e.ic = {0, 1.2257, 1.7601, 2.239, 2.69, 3.09, 3.47, 3.85, 4.25, 4.67, 5.13};
  e.oc = {0, -0.98, -0.93, -0.85, -0.73, -0.58, -0.39, -0.18, 0.08, 0.36, 0.68};
  // The tailwater depth 2.5 holds at the outlet up to a flow of 20; from 30 on the fast flow
  // leaves at its own depth, 1.02.
  e.yo = {2.5, 2.5, 2.5, 1.02, 1.18, 1.324, 1.46, 1.59, 1.72, 1.84, 1.96};
  e.tw = Const(11, 2.5);
  e.vo = {0, 1.21, 2.42, 11.84, 12.93, 13.76, 14.446, 15.01, 15.5, 15.95, 16.37};
  e.vtw = Const(11, 0);
  e.upper.normal = {0,      0.4276, 0.5979, 0.7294, 0.8404, 0.9396,
                    1.0305, 1.1143, 1.1931, 1.2684, 1.3409};
  e.upper.critical = {0, 0.92, 1.311, 1.62, 1.89, 2.12, 2.33, 2.53, 2.71, 2.88, 3.03};
  e.upper.usDepth = {0, 0.92, 1.32, 1.62, 1.89, 2.12, 2.33, 2.53, 2.71, 2.88, 3.03};
  e.upper.dsDepth = {2.5, 2.504, 1.051, 0.85, 1.01, 1.15, 1.29, 1.42, 1.54, 1.65, 1.77};
  e.upper.usVelocity = {0, 4.5727, 5.5542, 6.265, 6.86, 7.388, 7.8831, 8.3601, 8.84, 9.31, 9.7925};
  e.upper.dsVelocity = {0, 1.208, 7.58, 15.4, 16.13, 16.7, 17.2004, 17.6, 17.98, 18.34, 18.68};
  e.runout.normal = {0, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
  e.runout.critical = {0, 0.92, 1.32, 1.62, 1.89, 2.12, 2.33, 2.53, 2.71, 2.88, 3.03};
  e.runout.usDepth = {2.5, 2.504, 2.517, 0.85, 1.01, 1.15, 1.29, 1.42, 1.54, 1.65, 1.77};
  e.runout.dsDepth = {2.5, 2.5, 2.5, 1.02, 1.18, 1.32, 1.46, 1.59, 1.72, 1.84, 1.96};
  e.runout.usVelocity = {0, 1.207, 2.4, 15.4, 16.13, 16.7, 17.2004, 17.6, 17.98, 18.34, 18.68};
  e.runout.dsVelocity = {0, 1.21, 2.42, 11.84, 12.93, 13.76, 14.446, 15.01, 15.5, 15.95, 16.37};
  RunBrokenBack({"Broken Back Test 1", "2.5 ft TW", 17.5, 18.5, 50.0, 50, 100, 30.0}, e, __LINE__);
}

// The tailwater is 5.0 deep against a rise of 4.0, so the runout is full at every flow and its
// depths stop at 4.0.
void BrokenBackTest2() {
  BrokenBackExpected e;
  e.q = kFlows100;
  e.qc = At(11, {5}, 50);
  e.hw = {20.0, 20.07, 20.26, 20.74, 21.19, 21.59, 21.97, 22.35, 22.75, 23.17, 23.63};
  e.yo = Const(11, 4.0);
  e.runout.usDepth = Const(11, 4.0);
  e.runout.dsDepth = Const(11, 4.0);
  e.oc = NotGiven(11);
  // With no flow the pool stands level at 20.0, which is 1.5 above the inlet at 18.5.
  e.oc[0] = 1.5;
  e.oc[10] = 3.17;
  e.tw = Const(11, 5.0);
  e.vtw = Const(11, 0);
  e.runout.normal = LevelRunout();
  RunBrokenBack({"Broken Back Test 2", "5 ft TW", 20.0, 18.5, 50.0, 50, 100, 30.0}, e, __LINE__);
}

// The outlet depth follows the tailwater, 3.0, up to a flow of 50 and drops to 1.76 at 60.
void BrokenBackTest3() {
  BrokenBackExpected e;
  e.q = kFlows100;
  e.qc = At(11, {5}, 50);
  e.hw = {18.0, 18.137, 18.535, 19.02, 19.47, 19.88, 20.26, 20.64, 21.03, 21.46, 21.92};
  e.yo = {3.0, 3.0, 3.0, 3.0, 3.0, 3.0, 1.76, 1.91, 2.062, 2.205, 2.344};
  e.tw = Const(11, 3.0);
  e.vtw = Const(11, 0);
  e.runout.normal = LevelRunout();
  RunBrokenBack({"Broken Back Test 3", "3 ft TW", 18.0, 16.75, 25.0, 50, 100, 30.0}, e, __LINE__);
}

// The crest is 40.0 here because the tailwater alone stands at 32.0. The design flow 25 takes the
// place of the regular step 20.
void BrokenBackTest4() {
  BrokenBackExpected e;
  e.q = {0, 25, 40, 60, 80, 100, 120, 140, 160, 180, 200};
  e.qc = At(11, {1}, 25);
  e.hw = {32.0, 32.094, 32.248, 32.563, 33.005, 33.573, 34.267, 35.088, 36.035, 37.108, 38.307};
  e.yo = Const(11, 4.0);
  e.runout.usDepth = Const(11, 4.0);
  e.runout.dsDepth = Const(11, 4.0);
  e.tw = Const(11, 17.0);
  e.vtw = Const(11, 0);
  e.runout.normal = LevelRunout();
  RunBrokenBack({"Broken Back Test 4", "17 ft TW-25cfs", 32.0, 16.75, 25.0, 25, 200, 40.0}, e,
                __LINE__);
}

// The tailwater depth is 19.0 - 15.0 = 4.0, exactly the rise, which tests the boundary between a
// free and a submerged outlet.
void BrokenBackTest6() {
  BrokenBackExpected e;
  e.q = kFlows100;
  e.qc = At(11, {5}, 50);
  e.hw = {19.0, 19.029, 19.12, 19.297, 19.474, 19.876, 20.257, 20.636, 21.031, 21.455, 21.919};
  e.tw = Const(11, 4.0);
  e.vtw = Const(11, 0);
  e.runout.normal = LevelRunout();
  RunBrokenBack({"Broken Back Test 6", "4 ft TW", 19.0, 16.75, 25.0, 50, 100, 30.0}, e, __LINE__);
}

// Just below the crown: the depth 3.9 holds up to a flow of 90, and at 100 the outlet falls to
// 3.268.
void BrokenBackTest7() {
  BrokenBackExpected e;
  e.q = kFlows100;
  e.qc = At(11, {5}, 50);
  e.hw = {18.9, 18.93, 19.029, 19.248, 19.474, 19.876, 20.257, 20.636, 21.031, 21.455, 21.919};
  e.yo = {3.9, 3.9, 3.9, 3.9, 3.9, 3.9, 3.9, 3.9, 3.9, 3.9, 3.268};
  e.tw = Const(11, 3.9);
  e.vtw = Const(11, 0);
  e.runout.normal = LevelRunout();
  RunBrokenBack({"Broken Back Test 7", "3.9 ft TW", 18.9, 16.75, 25.0, 50, 100, 30.0}, e, __LINE__);
}

void ConvergenceCheck(int limit, const char* limitText, std::ostream* developerLog) {
  ECrossing curTestCrossing(false);
  const int without = ECrossing::GetExitedQBalanceWithoutConvergence();
  const int with = ConvergedBalanceCount();
  const std::string lines = "QV7 did not have convergence " + std::to_string(without) +
                            " times.\n" + "QV7 did have convergence " + std::to_string(with) +
                            " times.\n";
  // The log is optional: a null pointer or a stream in a failed state is passed over, and standard
  // output still gets the lines.
  if (developerLog && *developerLog) *developerLog << lines;
  std::cout << lines;
  std::cout.flush();
  RecordAtMost(__LINE__, "convergence", without, limit,
               "curTestCrossing.GetExitedQBalanceWithoutConvergence()", limitText);
  // Both counters go back to zero together, after they were read, so the next list's check counts
  // its own cases alone.
  ECrossing::SetExitedQBalanceWithoutConvergence(0);
  ResetConvergedBalanceCount();
}

}  // namespace crossingCases
