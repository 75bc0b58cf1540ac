// Stored crossing cases: the builders that fill a crossing from a few values, the
// standard-size copy, the validation step, the checkers and the per-case record of
// every comparison (standard error line, results file).
#pragma once

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "channel/channel_section.h"
#include "engine/barrel/culvert_calcs.h"
#include "engine/crossing/crossing.h"
#include "engine/crossing/qv7_output.h"

namespace crossingCases {

// One expected value per flow index; kNotGiven entries are not compared.
using Exp = std::vector<double>;
constexpr double kNotGiven = std::numeric_limits<double>::quiet_NaN();

// n entries, none given.
Exp NotGiven(size_t n);
// n entries, all v.
Exp Const(size_t n, double v);
// n entries: the values from index start on, the rest not given.
Exp From(size_t n, size_t start, const std::vector<double>& values);
// n entries: value v at the listed indices.
Exp At(size_t n, const std::vector<size_t>& indices, double v);
// Copies b's given entries over a.
Exp Merge(Exp a, const Exp& b);

// ---- Builders: each sets exactly its fields ----
void SetMinDesignMaxFlows(EQV7Output& output, double minimum, double design, double maximum);
void SetUserDefinedFlows(EQV7Output& output, const std::vector<std::string>& names,
                         const std::vector<double>& flows);
void SetRecurrenceFlows(EQV7Output& output, const std::vector<double>& flows);
void SetRectangularTailwater(TailwaterChannelData& channel, double bottomWidth, double slope,
                             double manningsN, double invert);
void SetTrapezoidalTailwater(TailwaterChannelData& channel, double bottomWidth, double sideSlope,
                             double slope, double manningsN, double invert);
void SetTriangularTailwater(TailwaterChannelData& channel, double sideSlope, double slope,
                            double manningsN, double invert);
void SetIrregularTailwater(TailwaterChannelData& channel, double slope, int count,
                           const std::vector<double>& stations, const std::vector<double>& elevations,
                           const std::vector<double>& manningsN);
void SetRatingCurveTailwater(TailwaterChannelData& channel, const double& invert, EQV7Output& output,
                             const std::vector<double>& flows, const std::vector<double>& elevations,
                             const std::vector<double>& velocities);
void SetTailwaterElevationTable(TailwaterChannelData& channel, double invert, EQV7Output& output,
                                const std::vector<double>& flows, const std::vector<double>& elevations);
void SetConstantTailwater(TailwaterChannelData& channel, double invert, EQV7Output& output,
                          double elevation);
void SetConstantRoadway(RoadwayData& roadway, double crestLength, double crestElevation, int surface,
                        double topWidth);
void SetIrregularRoadway(RoadwayData& roadway, int count, int surface, double topWidth,
                         const std::vector<double>& stations, const std::vector<double>& elevations);
void SetInvertSiteData(SiteData& site, double inletStation, double inletElevation, double outletStation,
                       double outletElevation, int barrels);
void SetBrokenBackSiteData(SiteData& site, double inletStation, double inletElevation, double breakStation,
                           double breakElevation, double outletStation, double outletElevation, int barrels);
void SetDoubleBrokenBackSiteData(SiteData& site, double inletStation, double inletElevation,
                                 double upperStation, double upperElevation, double lowerStation,
                                 double lowerElevation, double outletStation, double outletElevation,
                                 int barrels);
void SetEmbankmentSiteData(SiteData& site, double upstreamStation, double upstreamElevation,
                           double upstreamSlope, double downstreamStation, double downstreamElevation,
                           double downstreamSlope, int barrels);
void SetCulvertName(EQV7CulvertCalcs& culvert, const std::string& name);
// Copies the culvert's selected standard size from the shape database into it.
void ApplyStandardSize(EQV7CulvertCalcs& culvert, int column);
// Writes points into rows 1.. of column 0 of the coordinate arrays and sets the point counts.
void SetUserShape(EQV7CulvertCalcs& culvert, const std::vector<double>& x, const std::vector<double>& top,
                  const std::vector<double>& bottom);

// True when the crossing's input has a problem; each goes to standard error.
bool ValidateCaseCrossing(ECrossing& crossing);

// ---- Checkers ----
void CheckCulvertResults(const char* file, int line, const EQV7Output& a_output, int a_culvIndex,
                         const Exp& a_qTotals, const Exp& a_qCulverts, const Exp& a_headwaterElevations,
                         const Exp& a_inletControlDepths, const Exp& a_outletControlDepths,
                         const Exp& a_normalDepths, const Exp& a_criticalDepths, const Exp& a_outletDepths,
                         const Exp& a_tailwaterDepths, const Exp& a_outletVelocities,
                         const Exp& a_tailwaterVelocities);

// Six expected arrays of one barrel segment.
struct SegmentExpected {
  Exp normal = NotGiven(11), critical = NotGiven(11), usDepth = NotGiven(11), dsDepth = NotGiven(11),
      usVelocity = NotGiven(11), dsVelocity = NotGiven(11);
};
// The crossing-level arrays of the broken-back checkers.
struct BrokenBackExpected {
  Exp q = NotGiven(11), qc = NotGiven(11), hw = NotGiven(11), ic = NotGiven(11), oc = NotGiven(11),
      yo = NotGiven(11), tw = NotGiven(11), vo = NotGiven(11), vtw = NotGiven(11);
  SegmentExpected upper, middle, runout;
};
void CheckBrokenBackResults(const ECrossing& a_cross, int a_culvIndex, const BrokenBackExpected& e);
void CheckDoubleBrokenBackResults(const ECrossing& a_cross, int a_culvIndex, const BrokenBackExpected& e);
void CheckOvertoppingResults(const ECrossing& a_cross, double a_hw, double a_qTotal, const Exp& a_qCulverts);
void CheckSingleValue(const char* file, int line, double a_originalValue, double a_testValue,
                      const char* quantity);

// The eleven expected arrays of CheckCulvertResults, sized to the compared flows.
struct CulvertExpected {
  explicit CulvertExpected(size_t n)
      : q(NotGiven(n)), qc(NotGiven(n)), hw(NotGiven(n)), ic(NotGiven(n)), oc(NotGiven(n)),
        yn(NotGiven(n)), yc(NotGiven(n)), yo(NotGiven(n)), tw(NotGiven(n)), vo(NotGiven(n)),
        vtw(NotGiven(n)) {}
  Exp q, qc, hw, ic, oc, yn, yc, yo, tw, vo, vtw;
};
void CheckCulvert(int line, const EQV7Output& output, int culvIndex, const CulvertExpected& e);

// ---- The record of a run ----
// Where the next case runs; the runner sets it before each case.
void BeginCase(const std::string& list, int entry, const std::string& name);
// Prints the case's count line; returns the number of values compared.
int EndCase();
// Records the case's single "false" failure (validation or analysis failed).
void RecordCaseFailure(int line);
// A failure the record keeps under a quantity of its own (builder sizes, database, convergence).
void RecordFailure(int line, const std::string& quantity, int flow, double expected, double computed,
                   double tolerance, const char* expression, const char* message);
// An at-most check (count against limit), recorded like a comparison.
void RecordAtMost(int line, const std::string& quantity, int computed, int limit, const char* computedExpr,
                  const char* limitText);
// Every comparison is written to this file; empty: the per-user folder's.
std::string ResultsFilePath();
void SetResultsFilePath(const std::string& path);
// Empties the results file once per path (the first crossing list to run writes its header).
void StartResultsFile();
// Failed comparisons of the current case so far; tests read it.
int CurrentCaseCompared();
bool CurrentCaseFailed();

// Flow balances of the analysed cases that converged, since the last reset.
int ConvergedBalanceCount();
void ResetConvergedBalanceCount();

// Validates and analyses; records "false" at line and returns false when either fails.
bool ValidateAndAnalyze(ECrossing& crossing, int line);
// Called with every crossing that ValidateAndAnalyze analysed (none by default); the
// deviation tools read the full per-flow results through it.
using AnalysedCrossingObserver = void (*)(const ECrossing&);
void SetAnalysedCrossingObserver(AnalysedCrossingObserver observer);

// ---- Comparisons of the AOP suites: recorded like the cases' under the suite's own
// report file name; flow names a slice (1-based) or is -1 ----
// A delta comparison; a NaN on either side fails.
void CompareValue(const char* file, int line, const char* computedExpr, double computed, const char* expectedExpr,
                  double expected, const char* tolExpr, double tol, const std::string& quantity, int flow = -1);
// Two flags; a difference fails with the expression text.
void CompareFlag(const char* file, int line, bool computed, bool expected, const char* expression,
                 const std::string& quantity);
// Two counts for equality.
void CompareCount(const char* file, int line, const char* computedExpr, int computed, const char* expectedExpr,
                  int expected, const std::string& quantity, int flow = -1);
// A condition the checks rest on (a computation that succeeded); recorded, not counted as
// a compared value.
void RecordCondition(const char* file, int line, bool holds, const char* expression, const std::string& quantity);
// AnalyzeCrossing, adding the crossing's converged flow balances to ConvergedBalanceCount.
bool AnalyzeCountingBalances(ECrossing& crossing, bool aopRun);

// Sets the USU exit-loss method for its lifetime; the standard method afterwards.
class ExitLossGuard {
 public:
  ExitLossGuard();
  ~ExitLossGuard();
  ExitLossGuard(const ExitLossGuard&) = delete;
  ExitLossGuard& operator=(const ExitLossGuard&) = delete;
};

// Inches to feet through the unit conversion.
double InchesToFeet(double inches);

}  // namespace crossingCases
