// The record of a verification run: the current case, its count line on standard error,
// the results file (one row per comparison, keyed by list, entry, case, quantity and flow)
// and the comparisons themselves.
#pragma once

#include <string>

#include "verification/crossing/case_expected.h"

namespace crossingCases {

// The file name the stored cases' failures print.
constexpr const char* kCaseFailureFile = "CulvertFileUnitTests";
// A builder's failure has no case line of its own: case and quantity name it.
constexpr int kBuilderLine = 0;

// Where the next case runs; the runner sets it before each case.
void BeginCase(const std::string& list, int entry, const std::string& name);
// Prints the case's count line; returns the number of values compared.
int EndCase();
// Records the case's single "false" failure (validation or analysis failed).
void RecordCaseFailure(int line);
// A failure the record keeps under a quantity of its own (builder sizes, database, convergence).
void RecordFailure(int line, const std::string& quantity, int flow, double expected,
                   double computed, double tolerance, const char* expression, const char* message);
// An at-most check (count against limit), recorded like a comparison.
void RecordAtMost(int line, const std::string& quantity, int computed, int limit,
                  const char* computedExpr, const char* limitText);
// Every comparison is written to this file; empty: the per-user folder's.
std::string ResultsFilePath();
void SetResultsFilePath(const std::string& path);
// Empties the results file once per path (the first crossing list to run writes its header).
void StartResultsFile();
// Failed comparisons of the current case so far; tests read it.
int CurrentCaseCompared();
bool CurrentCaseFailed();
// A builder's size failure, recorded under quantity in the current case (flow -1, at kBuilderLine).
void RecordBuilderFailure(const std::string& quantity, double expected, double computed,
                          const char* expression, const char* message);
// One per-flow comparison: skipped when expected[i] is not given, a recorded failure
// when expected is too short.
void CompareEntry(const char* file, int line, const char* computedExpr, double computed,
                  const char* expectedExpr, const Exp& expected, size_t i, const char* tolExpr,
                  double tol, const std::string& quantity);

// ---- Comparisons of the AOP suites: recorded like the cases' under the suite's own
// report file name; flow names a slice (1-based) or is -1 ----
// A delta comparison; a NaN on either side fails.
void CompareValue(const char* file, int line, const char* computedExpr, double computed,
                  const char* expectedExpr, double expected, const char* tolExpr, double tol,
                  const std::string& quantity, int flow = -1);
// Two flags; a difference fails with the expression text.
void CompareFlag(const char* file, int line, bool computed, bool expected, const char* expression,
                 const std::string& quantity);
// Two counts for equality.
void CompareCount(const char* file, int line, const char* computedExpr, int computed,
                  const char* expectedExpr, int expected, const std::string& quantity,
                  int flow = -1);
// A condition the checks rest on (a computation that succeeded); recorded, not counted as
// a compared value.
void RecordCondition(const char* file, int line, bool holds, const char* expression,
                     const std::string& quantity);

}  // namespace crossingCases
