/*
 * Keeps one current case in a file-wide state and records what is compared under it. BeginCase
 * replaces that state, the comparison functions raise its count, append a row to a tab-separated
 * results file and raise the CxxTest assertion, and EndCase prints the count and adds a closing
 * row. Rows are taken from the current case, so a comparison made before BeginCase would carry the
 * previous case's name. StartResultsFile has to run first, as it empties the file.
 */
#include "verification/crossing/case_record.h"

#include <cxxtest/TestSuite.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iostream>

#include "platform/system/folders.h"

namespace crossingCases {
namespace {

struct CaseState {
  std::string list;
  int entry = 0;
  std::string name;
  // Comparisons made, passed or failed. Skipped or missing expected values and RecordCondition do
  // not add to it.
  int compared = 0;
  // Set by RecordCaseFailure alone; a comparison out of tolerance leaves it false.
  bool failed = false;
};
CaseState g_case;
std::string g_resultsPath;

// Spells NaN the same on every platform; other values keep ten significant digits, so one third
// becomes 0.3333333333.
std::string Format(double v) {
  if (std::isnan(v)) return "nan";
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.10g", v);
  return buffer;
}

// A tab or newline inside a name would split the row, so both become spaces.
std::string Clean(std::string text) {
  std::replace(text.begin(), text.end(), '\t', ' ');
  std::replace(text.begin(), text.end(), '\n', ' ');
  return text;
}

// Opens and closes the file for each row, so earlier rows survive if the run stops. Without a path
// or a writable file the row is dropped and the run goes on. The nine columns must match the
// header in StartResultsFile.
void WriteRow(const std::string& quantity, int flow, double expected, double computed,
              double tolerance, bool passed) {
  const std::string path = ResultsFilePath();
  if (path.empty()) return;
  FILE* f = std::fopen(path.c_str(), "a");
  if (!f) return;
  const std::string row = Clean(g_case.list) + "\t" + std::to_string(g_case.entry) + "\t" +
                          Clean(g_case.name) + "\t" + Clean(quantity) + "\t" +
                          std::to_string(flow) + "\t" + Format(expected) + "\t" + Format(computed) +
                          "\t" + Format(tolerance) + "\t" + (passed ? "1" : "0") + "\n";
  std::fputs(row.c_str(), f);
  std::fclose(f);
}

// Inclusive on both bounds; a NaN anywhere fails.
bool Within(double computed, double expected, double tol) {
  // With computed 10 and tolerance 0.5, an expected 10.5 still passes. Tolerance 0 demands
  // equality.
  return computed - tol <= expected && expected <= computed + tol;
}

const char* const kFile = kCaseFailureFile;

}  // namespace

// One comparison of a per-flow quantity: skipped when not given, a recorded failure when
// the expected array is too short.
void CompareEntry(const char* file, int line, const char* computedExpr, double computed,
                  const char* expectedExpr, const Exp& expected, size_t i, const char* tolExpr,
                  double tol, const std::string& quantity) {
  // Checked before expected[i] is read. The row gets the not-given value as its expected value,
  // and the comparison is not counted.
  if (i >= expected.size()) {
    RecordFailure(line, quantity, static_cast<int>(i), kNotGiven, computed, tol, expectedExpr,
                  "expected value missing for this flow index");
    return;
  }
  if (std::isnan(expected[i])) return;
  CompareValue(file, line, computedExpr, computed, expectedExpr, expected[i], tolExpr, tol,
               quantity, static_cast<int>(i));
}

// A path set by the caller wins. The name is appended to the folder without a separator, so the
// base must already end in one. An empty result means that nothing is written.
std::string ResultsFilePath() {
  if (!g_resultsPath.empty()) return g_resultsPath;
  std::string base;
  std::string reason;
  if (!PrivateTempBase(base, reason)) return std::string();
  return base + "qv7_crossing_results.tsv";
}

void SetResultsFilePath(const std::string& path) { g_resultsPath = path; }

void StartResultsFile() {
  // Once per file: both lists of one run write into the same file.
  static std::string started;
  const std::string path = ResultsFilePath();
  if (path.empty() || path == started) return;
  // Marked before the file is opened, so a failed open is not retried and a later call for the
  // same path cannot wipe rows added since.
  started = path;
  FILE* f = std::fopen(path.c_str(), "w");
  if (!f) return;
  std::fputs("list\tentry\tcase\tquantity\tflow\texpected\tcomputed\ttolerance\tpassed\n", f);
  std::fclose(f);
}

void BeginCase(const std::string& list, int entry, const std::string& name) {
  g_case = CaseState();
  g_case.list = list;
  g_case.entry = entry;
  g_case.name = name;
}

// The closing row has expected 1 and the count as computed, but passes on any count above zero: 12
// comparisons give 1, 12 and a pass. A recorded analysis failure also passes here, as it already
// has its own failing row. The state stays readable until the next BeginCase.
int EndCase() {
  std::cerr << g_case.list << "\t" << g_case.entry << "\t" << g_case.name << "\t";
  if (g_case.failed) {
    std::cerr << "analysis failed";
    if (g_case.compared > 0) std::cerr << ", " << g_case.compared << " values compared";
  } else {
    std::cerr << g_case.compared;
  }
  std::cerr << std::endl;
  // A case that compared nothing without recording its failure is itself a failure.
  WriteRow("compared", -1, 1, g_case.compared, 0, g_case.compared > 0 || g_case.failed);
  return g_case.compared;
}

void RecordCaseFailure(int line) {
  // Set before the assertion, which can leave by exception when CxxTest is told to abort on
  // failure.
  g_case.failed = true;
  WriteRow("analysis", -1, 1, 0, 0, false);
  CxxTest::doFailAssert(kFile, line, "false", 0);
}

void RecordBuilderFailure(const std::string& quantity, double expected, double computed,
                          const char* expression, const char* message) {
  RecordFailure(kBuilderLine, quantity, -1, expected, computed, 0, expression, message);
}

void RecordFailure(int line, const std::string& quantity, int flow, double expected,
                   double computed, double tolerance, const char* expression, const char* message) {
  // The row goes first so that an aborting assertion cannot lose it.
  WriteRow(quantity, flow, expected, computed, tolerance, false);
  CxxTest::doFailAssert(kFile, line, expression, message);
}

int CurrentCaseCompared() { return g_case.compared; }
bool CurrentCaseFailed() { return g_case.failed; }

// The assertion runs before the row is written, so the abort path writes the row itself and
// rethrows. Other exceptions become a test failure. The passed column comes from Within, not from
// the assertion.
void CompareValue(const char* file, int line, const char* computedExpr, double computed,
                  const char* expectedExpr, double expected, const char* tolExpr, double tol,
                  const std::string& quantity, int flow) {
  ++g_case.compared;
  const bool passed = Within(computed, expected, tol);
  try {
    CxxTest::doAssertDelta(file, line, computedExpr, computed, expectedExpr, expected, tolExpr, tol,
                           0);
  } catch (CxxTest::AbortTest&) {
    WriteRow(quantity, flow, expected, computed, tol, passed);
    throw;
  } catch (...) {
    CxxTest::doFailTest(file, line, "Unhandled exception");
  }
  WriteRow(quantity, flow, expected, computed, tol, passed);
}

void CompareFlag(const char* file, int line, bool computed, bool expected, const char* expression,
                 const std::string& quantity) {
  ++g_case.compared;
  const bool passed = computed == expected;
  WriteRow(quantity, -1, expected ? 1 : 0, computed ? 1 : 0, 0, passed);
  if (!passed) CxxTest::doFailAssert(file, line, expression, 0);
}

void CompareCount(const char* file, int line, const char* computedExpr, int computed,
                  const char* expectedExpr, int expected, const std::string& quantity, int flow) {
  ++g_case.compared;
  WriteRow(quantity, flow, static_cast<double>(expected), static_cast<double>(computed), 0,
           computed == expected);
  CxxTest::doAssertEquals(file, line, computedExpr, computed, expectedExpr, expected, 0);
}

void RecordCondition(const char* file, int line, bool holds, const char* expression,
                     const std::string& quantity) {
  WriteRow(quantity, -1, 1, holds ? 1 : 0, 0, holds);
  if (!holds) CxxTest::doFailAssert(file, line, expression, 0);
}

// The limit goes into the expected column: with limit 3, a count of 3 passes and 4 fails.
void RecordAtMost(int line, const std::string& quantity, int computed, int limit,
                  const char* computedExpr, const char* limitText) {
  ++g_case.compared;
  WriteRow(quantity, -1, limit, computed, 0, computed <= limit);
  try {
    // AbortTest needs its own handler, or the catch-all would turn an intended abort into an
    // unhandled exception failure. The row is already written.
    CxxTest::doAssertLessThanEquals(kFile, line, computedExpr, computed, limitText, limit, 0);
  } catch (CxxTest::AbortTest&) {
    throw;
  } catch (...) {
    CxxTest::doFailTest(kFile, line, "Unhandled exception");
  }
}

}  // namespace crossingCases
