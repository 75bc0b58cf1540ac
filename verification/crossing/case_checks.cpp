/*
 * Compares the results held by a crossing with lists of expected values, making one CompareEntry
 * call for each quantity at each flow. Every call carries the numbers together with the text of
 * both expressions, the tolerance and a quantity label, so a report can name what was compared.
 * The crossing is only read here, so it has to be analysed before a check is called. Results are
 * mostly fetched through small helpers that give kNotGiven where a table is too short. The single
 * and double broken-back checks share one routine and differ only in the middle segment.
 */
#include "verification/crossing/case_checks.h"

#include "verification/crossing/case_record.h"

namespace crossingCases {
namespace {

// For the checks that are handed only a line number; CheckCulvertResults and CheckSingleValue take
// the file from their caller.
const char* const kFile = kCaseFailureFile;

// Rows are flows and columns are culverts. The column is tested against its own row, as rows may
// differ in length, and only after the row index has been found valid.
double Cell(const EQV7Output::DoubleTable& table, size_t i, int c) {
  if (i >= table.size() || c < 0 || static_cast<size_t>(c) >= table[i].size()) return kNotGiven;
  return table[i][static_cast<size_t>(c)];
}
// The same guard for lists with one value per entry.
double Item(const std::vector<double>& list, size_t i) {
  return i < list.size() ? list[i] : kNotGiven;
}

// Culvert 0 keeps the bare name, so cases with one culvert have plain labels; for index 2 "outlet
// depth" becomes "outlet depth#2".
std::string Indexed(const char* quantity, int culvIndex) {
  return culvIndex == 0 ? std::string(quantity)
                        : std::string(quantity) + "#" + std::to_string(culvIndex);
}

}  // namespace

// Checks one culvert over the flows of the crossing. The quoted expressions are fixed text that
// repeats the parameter names, so renaming a parameter means changing its string as well.
// Headwater, tailwater and total flow belong to the whole crossing, but here they too are labelled
// with the culvert index.
void CheckCulvertResults(const char* file, int line, const EQV7Output& a_output, int a_culvIndex,
                         const Exp& a_qTotals, const Exp& a_qCulverts,
                         const Exp& a_headwaterElevations, const Exp& a_inletControlDepths,
                         const Exp& a_outletControlDepths, const Exp& a_normalDepths,
                         const Exp& a_criticalDepths, const Exp& a_outletDepths,
                         const Exp& a_tailwaterDepths, const Exp& a_outletVelocities,
                         const Exp& a_tailwaterVelocities) {
  // One tolerance serves all eleven quantities, whether flow, elevation, depth or velocity; the
  // text "tol" in the calls refers to this name.
  const double tol = 0.01;
  const int flows = a_output.m_crossingFlow.GetNumFlows();
  const int c = a_culvIndex;
  // The bound is signed, so a flow count of 0 gives -1 and no pass. With 11 flows the indexes 0 to
  // 9 are compared.
  for (int fi = 0; fi < flows - 1; ++fi) {
    const size_t i = static_cast<size_t>(fi);
    CompareEntry(file, line, "a_output.m_crossingFlow.GetFlowFromIndex(i)",
                 a_output.m_crossingFlow.GetFlowFromIndex(fi), "a_qTotals[i]", a_qTotals, i, "tol",
                 tol, Indexed("total flow", c));
    CompareEntry(file, line, "a_output.m_QP[i][a_culvIndex]", Cell(a_output.m_QP, i, c),
                 "a_qCulverts[i]", a_qCulverts, i, "tol", tol, Indexed("culvert flow", c));
    CompareEntry(file, line, "a_output.m_headwaterElev[i]", Item(a_output.m_headwaterElev, i),
                 "a_headwaterElevations[i]", a_headwaterElevations, i, "tol", tol,
                 Indexed("headwater elevation", c));
    CompareEntry(file, line, "a_output.m_TICH[i][a_culvIndex]", Cell(a_output.m_TICH, i, c),
                 "a_inletControlDepths[i]", a_inletControlDepths, i, "tol", tol,
                 Indexed("inlet-control depth", c));
    CompareEntry(file, line, "a_output.m_TOCH[i][a_culvIndex]", Cell(a_output.m_TOCH, i, c),
                 "a_outletControlDepths[i]", a_outletControlDepths, i, "tol", tol,
                 Indexed("outlet-control depth", c));
    CompareEntry(file, line, "a_output.m_TDNO[i][a_culvIndex]", Cell(a_output.m_TDNO, i, c),
                 "a_normalDepths[i]", a_normalDepths, i, "tol", tol, Indexed("normal depth", c));
    CompareEntry(file, line, "a_output.m_TDCO[i][a_culvIndex]", Cell(a_output.m_TDCO, i, c),
                 "a_criticalDepths[i]", a_criticalDepths, i, "tol", tol,
                 Indexed("critical depth", c));
    CompareEntry(file, line, "a_output.m_TDOUT[i][a_culvIndex]", Cell(a_output.m_TDOUT, i, c),
                 "a_outletDepths[i]", a_outletDepths, i, "tol", tol, Indexed("outlet depth", c));
    CompareEntry(file, line, "a_output.m_TWDEPTH[i]", Item(a_output.m_TWDEPTH, i),
                 "a_tailwaterDepths[i]", a_tailwaterDepths, i, "tol", tol,
                 Indexed("tailwater depth", c));
    CompareEntry(file, line, "a_output.m_TVEL[i][a_culvIndex]", Cell(a_output.m_TVEL, i, c),
                 "a_outletVelocities[i]", a_outletVelocities, i, "tol", tol,
                 Indexed("outlet velocity", c));
    CompareEntry(file, line, "a_output.m_VEL[i]", Item(a_output.m_VEL, i),
                 "a_tailwaterVelocities[i]", a_tailwaterVelocities, i, "tol", tol,
                 Indexed("tailwater velocity", c));
  }
}

// Unpacks the expected lists in the parameter order of CheckCulvertResults. Those eleven
// parameters share one type, so a swapped pair would still compile and would compare the wrong
// lists.
void CheckCulvert(int line, const EQV7Output& output, int culvIndex, const CulvertExpected& e) {
  CheckCulvertResults(kFile, line, output, culvIndex, e.q, e.qc, e.hw, e.ic, e.oc, e.yn, e.yc, e.yo,
                      e.tw, e.vo, e.vtw);
}

namespace {

// Gives null for a culvert index out of range, which SegmentValue turns into kNotGiven. The
// pointer refers into the crossing and holds only as long as its culvert list is not changed.
const brokenBack::BrokenBackCulvertData* Segment(const ECrossing& x, int c, int which) {
  if (c < 0 || static_cast<size_t>(c) >= x.m_culverts.size()) return nullptr;
  const brokenBack::BrokenBackData& b = x.m_culverts[static_cast<size_t>(c)].m_brokenBackData;
  // 0 is the upper barrel, 1 the middle one, and any other value the lower one.
  return which == 0 ? &b.m_upperBarrel : which == 1 ? &b.m_middleBarrel : &b.m_lowerBarrel;
}

// The pointer to member selects the list, so one function reads all six quantities of a segment.
double SegmentValue(const brokenBack::BrokenBackCulvertData* s,
                    std::vector<double> brokenBack::BrokenBackCulvertData::*list, size_t i) {
  return s ? Item(s->*list, i) : kNotGiven;
}

// Compares the six quantities of one segment at one flow. The text tables, the member pointers and
// the expected lists all run in the same order: normal, critical, upstream and downstream depth,
// then upstream and downstream velocity. A change of order in one has to be made in all, or a
// value is reported under another's name. For which 2, k 3 and culvert 1 it reads m_dsDepthVec of
// the lower barrel under the label "runout downstream depth#1".
void CompareSegment(int line, const ECrossing& x, int c, int which, const SegmentExpected& e,
                    size_t i) {
  using Seg = brokenBack::BrokenBackCulvertData;
  const Seg* s = Segment(x, c, which);
  // Spelled out in full because the text of an expression cannot be had from a pointer to member.
  // The first index is the segment, so which has to lie in 0..2.
  static const char* const kComputed[3][6] = {
      {"a_cross.m_culverts[a_culvIndex].m_brokenBackData.m_upperBarrel.m_normalDepthVec[i]",
       "a_cross.m_culverts[a_culvIndex].m_brokenBackData.m_upperBarrel.m_criticalDepthVec[i]",
       "a_cross.m_culverts[a_culvIndex].m_brokenBackData.m_upperBarrel.m_usDepthVec[i]",
       "a_cross.m_culverts[a_culvIndex].m_brokenBackData.m_upperBarrel.m_dsDepthVec[i]",
       "a_cross.m_culverts[a_culvIndex].m_brokenBackData.m_upperBarrel.m_usVelocityVec[i]",
       "a_cross.m_culverts[a_culvIndex].m_brokenBackData.m_upperBarrel.m_dsVelocityVec[i]"},
      {"a_cross.m_culverts[a_culvIndex].m_brokenBackData.m_middleBarrel.m_normalDepthVec[i]",
       "a_cross.m_culverts[a_culvIndex].m_brokenBackData.m_middleBarrel.m_criticalDepthVec[i]",
       "a_cross.m_culverts[a_culvIndex].m_brokenBackData.m_middleBarrel.m_usDepthVec[i]",
       "a_cross.m_culverts[a_culvIndex].m_brokenBackData.m_middleBarrel.m_dsDepthVec[i]",
       "a_cross.m_culverts[a_culvIndex].m_brokenBackData.m_middleBarrel.m_usVelocityVec[i]",
       "a_cross.m_culverts[a_culvIndex].m_brokenBackData.m_middleBarrel.m_dsVelocityVec[i]"},
      {"a_cross.m_culverts[a_culvIndex].m_brokenBackData.m_lowerBarrel.m_normalDepthVec[i]",
       "a_cross.m_culverts[a_culvIndex].m_brokenBackData.m_lowerBarrel.m_criticalDepthVec[i]",
       "a_cross.m_culverts[a_culvIndex].m_brokenBackData.m_lowerBarrel.m_usDepthVec[i]",
       "a_cross.m_culverts[a_culvIndex].m_brokenBackData.m_lowerBarrel.m_dsDepthVec[i]",
       "a_cross.m_culverts[a_culvIndex].m_brokenBackData.m_lowerBarrel.m_usVelocityVec[i]",
       "a_cross.m_culverts[a_culvIndex].m_brokenBackData.m_lowerBarrel.m_dsVelocityVec[i]"}};
  static const char* const kExpected[3][6] = {
      {"a_upperNormalDepths[i]", "a_upperCriticalDepths[i]", "a_upperUpstreamDepths[i]",
       "a_upperDownstreamDepths[i]", "a_upperUpstreamVelocities[i]",
       "a_upperDownstreamVelocities[i]"},
      {"a_middleNormalDepths[i]", "a_middleCriticalDepths[i]", "a_middleUpstreamDepths[i]",
       "a_middleDownstreamDepths[i]", "a_middleUpstreamVelocities[i]",
       "a_middleDownstreamVelocities[i]"},
      {"a_runoutNormalDepths[i]", "a_runoutCriticalDepths[i]", "a_runoutUpstreamDepths[i]",
       "a_runoutDownstreamDepths[i]", "a_runoutUpstreamVelocities[i]",
       "a_runoutDownstreamVelocities[i]"}};
  // The lower barrel is called "runout" in the labels and in the expected names, while the
  // computed text keeps the field name m_lowerBarrel.
  static const char* const kSegment[3] = {"upper", "middle", "runout"};
  static const char* const kQuantity[6] = {" normal depth",      " critical depth",
                                           " upstream depth",    " downstream depth",
                                           " upstream velocity", " downstream velocity"};
  std::vector<double> Seg::*lists[6] = {&Seg::m_normalDepthVec, &Seg::m_criticalDepthVec,
                                        &Seg::m_usDepthVec,     &Seg::m_dsDepthVec,
                                        &Seg::m_usVelocityVec,  &Seg::m_dsVelocityVec};
  // Not static like the text tables, since these point into the argument e and have to be taken
  // afresh on each call.
  const Exp* expected[6] = {&e.normal,  &e.critical,   &e.usDepth,
                            &e.dsDepth, &e.usVelocity, &e.dsVelocity};
  for (int k = 0; k < 6; ++k) {
    CompareEntry(kFile, line, kComputed[which][k], SegmentValue(s, lists[k], i),
                 kExpected[which][k], *expected[k], i, "0.01", 0.01,
                 Indexed((std::string(kSegment[which]) + kQuantity[k]).c_str(), c));
  }
}

// Compares the crossing's values and then the segments for one culvert. Values of the whole
// crossing have plain labels here, and only those of the culvert carry its index. Normal and
// critical depth are compared for each segment, so they do not appear among the culvert's values.
void CheckBrokenBack(const ECrossing& x, int c, const BrokenBackExpected& e, bool withMiddle,
                     int line) {
  const EQV7Output& o = x.m_output;
  // Runs over indexes 0 to 10 whatever the number of flows stored, so the expected lists are laid
  // out for eleven flows.
  for (size_t i = 0; i <= 10; ++i) {
    const int fi = static_cast<int>(i);
    CompareEntry(kFile, line, "a_cross.m_output.m_crossingFlow.GetFlowFromIndex(i)",
                 o.m_crossingFlow.GetFlowFromIndex(fi), "a_qTotals[i]", e.q, i, "0.01", 0.01,
                 "total flow");
    // The only quantity here with a tolerance of 0.1; the others use 0.01. The tolerance stands
    // twice in each call, as text and as number, and the two have to be changed together.
    CompareEntry(kFile, line, "a_cross.m_output.m_QP[i][a_culvIndex]", Cell(o.m_QP, i, c),
                 "a_qCulverts[i]", e.qc, i, "0.1", 0.1, Indexed("culvert flow", c));
    CompareEntry(kFile, line, "a_cross.m_output.m_headwaterElev[i]", Item(o.m_headwaterElev, i),
                 "a_headwaterElevations[i]", e.hw, i, "0.01", 0.01, "headwater elevation");
    CompareEntry(kFile, line, "a_cross.m_output.m_TICH[i][a_culvIndex]", Cell(o.m_TICH, i, c),
                 "a_inletControlDepths[i]", e.ic, i, "0.01", 0.01,
                 Indexed("inlet-control depth", c));
    CompareEntry(kFile, line, "a_cross.m_output.m_TOCH[i][a_culvIndex]", Cell(o.m_TOCH, i, c),
                 "a_outletControlDepths[i]", e.oc, i, "0.01", 0.01,
                 Indexed("outlet-control depth", c));
    CompareEntry(kFile, line, "a_cross.m_output.m_TDOUT[i][a_culvIndex]", Cell(o.m_TDOUT, i, c),
                 "a_outletDepths[i]", e.yo, i, "0.01", 0.01, Indexed("outlet depth", c));
    CompareEntry(kFile, line, "a_cross.m_output.m_TWDEPTH[i]", Item(o.m_TWDEPTH, i),
                 "a_tailwaterDepths[i]", e.tw, i, "0.01", 0.01, "tailwater depth");
    CompareEntry(kFile, line, "a_cross.m_output.m_TVEL[i][a_culvIndex]", Cell(o.m_TVEL, i, c),
                 "a_outletVelocities[i]", e.vo, i, "0.01", 0.01, Indexed("outlet velocity", c));
    CompareEntry(kFile, line, "a_cross.m_output.m_VEL[i]", Item(o.m_VEL, i),
                 "a_tailwaterVelocities[i]", e.vtw, i, "0.01", 0.01, "tailwater velocity");
    CompareSegment(line, x, c, 0, e.upper, i);
    // Segment numbers stay the same in both kinds of barrel: a single break compares 0 and 2 and
    // leaves 1 out.
    if (withMiddle) CompareSegment(line, x, c, 1, e.middle, i);
    CompareSegment(line, x, c, 2, e.runout, i);
  }
}

}  // namespace

// For one break: e.middle is not read, so it may be left unfilled.
void CheckBrokenBackResults(int line, const ECrossing& a_cross, int a_culvIndex,
                            const BrokenBackExpected& e) {
  CheckBrokenBack(a_cross, a_culvIndex, e, false, line);
}

// For two breaks, with the middle segment compared as well.
void CheckDoubleBrokenBackResults(int line, const ECrossing& a_cross, int a_culvIndex,
                                  const BrokenBackExpected& e) {
  CheckBrokenBack(a_cross, a_culvIndex, e, true, line);
}

// Checks the state at which the road begins to overtop: headwater, total flow and the flow of each
// culvert.
void CheckOvertoppingResults(int line, const ECrossing& a_cross, double a_hw, double a_qTotal,
                             const Exp& a_qCulverts) {
  const double tol = 0.01;
  const size_t culverts = a_cross.m_culverts.size();
  // The headwater is read from the slot one past the last culvert index: with 2 culverts, entry 2
  // of m_inletInvertElev. A list without that slot gives kNotGiven.
  double fltemp = Item(a_cross.m_output.m_inletInvertElev, culverts);
  // A single expected number is wrapped in a list of one entry and compared at index 0, so that it
  // takes the same path as the lists.
  CompareEntry(kFile, line, "fltemp", fltemp, "a_hw", Exp{a_hw}, 0, "tol", tol,
               "overtopping headwater");
  fltemp = a_cross.m_overtoppingDischarge;
  CompareEntry(kFile, line, "fltemp", fltemp, "a_qTotal", Exp{a_qTotal}, 0, "tol", tol,
               "overtopping total flow");
  // Here i counts culverts, not flows. The label is the same for each of them, so the index passed
  // along is what tells them apart.
  for (size_t i = 0; i < culverts; ++i) {
    CompareEntry(kFile, line, "a_cross.m_output.m_QOVERTOP[i]",
                 Item(a_cross.m_output.m_QOVERTOP, i), "a_qCulverts[i]", a_qCulverts, i, "tol", tol,
                 "overtopping culvert flow");
  }
}

// The first value stands in the place of the computed result and the second in that of the
// expected one, whatever their names suggest; swapping them would swap the two sides in a report.
void CheckSingleValue(const char* file, int line, double a_originalValue, double a_testValue,
                      const char* quantity) {
  CompareEntry(file, line, "a_originalValue", a_originalValue, "a_testValue", Exp{a_testValue}, 0,
               "tol", 0.01, quantity);
}

}  // namespace crossingCases
