/*
 * Prints the heading, slow-test lines and summary of a run around the output of CxxTest's
 * ParenPrinter, and ties the verification log to the run. The runner calls enterWorld, then
 * enterTest and leaveTest around each test, and leaveWorld last; reports arrive in between through
 * the forwarding overrides. Two marks carry state across these calls: whether a test was entered,
 * which decides if the log is touched, and whether the output still stands in a row of dots. The
 * process-wide stream and clock hooks sit behind one mutex.
 */
#include "verification/zr_test_printer.h"

#include <chrono>
#include <cstdio>
#include <iostream>
#include <mutex>
#include <string>

#include "verification/verification_log.h"

namespace zrs {
namespace {

std::mutex g_hookMutex;
// Not owned: a stream set here has to outlive every run that prints to it, or be replaced first.
std::ostream* g_output = nullptr;
VerificationClock g_clock;

double SteadyMilliseconds() {
  using namespace std::chrono;
  // The epoch of a steady clock is arbitrary, so only differences between two readings mean
  // anything.
  return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

std::ostream& VerificationOutput() {
  std::lock_guard<std::mutex> lock(g_hookMutex);
  // The lock protects the pointer, not the stream; writes through the returned reference are not
  // serialised.
  return g_output ? *g_output : std::cout;
}

void SetVerificationOutput(std::ostream* a_out) {
  std::lock_guard<std::mutex> lock(g_hookMutex);
  g_output = a_out;
}

VerificationClock GetVerificationClock() {
  std::lock_guard<std::mutex> lock(g_hookMutex);
  // Returns a copy, so replacing the clock during a run does not affect a printer already built.
  return g_clock ? g_clock : VerificationClock(SteadyMilliseconds);
}

void SetVerificationClock(VerificationClock a_clock) {
  std::lock_guard<std::mutex> lock(g_hookMutex);
  g_clock = std::move(a_clock);
}

void ResetVerificationHooks() {
  std::lock_guard<std::mutex> lock(g_hookMutex);
  g_output = nullptr;
  g_clock = VerificationClock();
}

// An empty clock is replaced here because calling an empty std::function would throw at the first
// test. The stream is kept by reference and must outlive the printer.
ZrTestPrinter::ZrTestPrinter(std::ostream& a_out, VerificationClock a_clock)
    : CxxTest::ParenPrinter(a_out),
      m_out(a_out),
      m_clock(a_clock ? std::move(a_clock) : VerificationClock(SteadyMilliseconds)) {}

// The heading counts only the active tests, so selection by activation shows here.
void ZrTestPrinter::enterWorld(const CxxTest::WorldDescription& a_desc) {
  // The base's enterWorld is not called, since it would print a heading of its own.
  const unsigned n = a_desc.numTotalTests();
  m_out << "Running " << n << (n == 1 ? " test" : " tests");
  // Flushed so that the heading is visible before a long first test.
  m_out.flush();
  m_dotting = true;
}

void ZrTestPrinter::enterTest(const CxxTest::TestDescription& a_desc) {
  CxxTest::ParenPrinter::enterTest(a_desc);
  // The first test of a run replaces the previous run's log, so no old " OK!" survives.
  if (!m_testEntered) TruncateVerificationLog();
  m_testEntered = true;
  // Read last, so that emptying the log does not count towards the test's time.
  m_startMs = m_clock();
}

void ZrTestPrinter::leaveTest(const CxxTest::TestDescription& a_desc) {
  // Read first, so that the printing below is not timed.
  m_endMs = m_clock();
  const bool failed = CxxTest::tracker().testFailed();
  const bool skipped = CxxTest::tracker().testSkipped();
  CxxTest::ParenPrinter::leaveTest(a_desc);
  // A failed test gets no dot and no timing line; its report has already cleared m_dotting.
  if (failed) return;
  m_dotting = true;
  // A skipped test still counts as part of the row of dots but is never reported as slow.
  if (skipped) return;
  const double seconds = (m_endMs - m_startMs) / 1000.0;
  // The limit itself is not reported: 60.0 prints nothing, while readings of 1000 and 62500 ms
  // print "Took 61.50 seconds."
  if (seconds > kTimeLimitSeconds) {
    char text[64];
    // snprintf cuts off an overlong number instead of writing past the buffer.
    std::snprintf(text, sizeof text, "%.2f", seconds);
    m_out << "\n" << std::flush;
    m_out << a_desc.suiteName() << std::flush;
    m_out << " " << a_desc.testName() << std::flush;
    m_out << " Took " << text << " seconds."
          << "\n"
          << std::flush;
  }
}

void ZrTestPrinter::leaveWorld(const CxxTest::WorldDescription& a_desc) {
  const unsigned total = a_desc.numTotalTests();
  const unsigned failed = CxxTest::tracker().failedTests();
  if (failed == 0) {
    m_out << "OK!"
          << "\n"
          << std::flush;
    // With no test entered the log was not emptied either, so it is left as the previous run wrote
    // it.
    if (m_testEntered) {
      m_out << " OK!"
            << "\n"
            << std::flush;
      // The result is not needed here, because a failure stays available from
      // VerificationLogProblem.
      AppendVerificationLog(" OK!\n");
    }
    return;
  }
  // Ends the row of dots so that the summary starts on its own line; after a report that line is
  // already finished.
  if (m_dotting) {
    m_out << "\n";
    m_dotting = false;
  }
  m_out << "Failed " << failed << " of " << total << (total == 1 ? " test" : " tests") << "\n";
  // A failure outside every test (the world's own) can come with no test selected.
  const unsigned rate =
      total == 0 ? 0u : (total - (failed > total ? total : failed)) * 100u / total;
  // Integer division rounds down: 2 failures in 3 tests give 1 * 100 / 3 = 33. Capping the
  // failures at the total keeps the unsigned subtraction from wrapping.
  m_out << "Success rate: " << rate << "%"
        << "\n"
        << std::flush;
}

// This and the overrides below clear the mark and pass their arguments on unchanged, leaving the
// printing to the base. Without the clearing, leaveWorld would add an extra line break after a
// report.
void ZrTestPrinter::trace(const char* f, int l, const char* e) {
  m_dotting = false;
  CxxTest::ParenPrinter::trace(f, l, e);
}
void ZrTestPrinter::warning(const char* f, int l, const char* e) {
  m_dotting = false;
  CxxTest::ParenPrinter::warning(f, l, e);
}
void ZrTestPrinter::skippedTest(const char* f, int l, const char* e) {
  m_dotting = false;
  CxxTest::ParenPrinter::skippedTest(f, l, e);
}
void ZrTestPrinter::failedTest(const char* f, int l, const char* e) {
  m_dotting = false;
  CxxTest::ParenPrinter::failedTest(f, l, e);
}
void ZrTestPrinter::failedAssert(const char* f, int l, const char* e) {
  m_dotting = false;
  CxxTest::ParenPrinter::failedAssert(f, l, e);
}
void ZrTestPrinter::failedAssertEquals(const char* f, int l, const char* xs, const char* ys,
                                       const char* x, const char* y) {
  m_dotting = false;
  CxxTest::ParenPrinter::failedAssertEquals(f, l, xs, ys, x, y);
}
// Here x and y are raw memory of the given size, not printable text as in failedAssertEquals.
void ZrTestPrinter::failedAssertSameData(const char* f, int l, const char* xs, const char* ys,
                                         const char* sizeStr, const void* x, const void* y,
                                         unsigned size) {
  m_dotting = false;
  CxxTest::ParenPrinter::failedAssertSameData(f, l, xs, ys, sizeStr, x, y, size);
}
void ZrTestPrinter::failedAssertSameFiles(const char* f, int l, const char* a, const char* b,
                                          const char* explanation) {
  m_dotting = false;
  CxxTest::ParenPrinter::failedAssertSameFiles(f, l, a, b, explanation);
}
void ZrTestPrinter::failedAssertDelta(const char* f, int l, const char* xs, const char* ys,
                                      const char* ds, const char* x, const char* y, const char* d) {
  m_dotting = false;
  CxxTest::ParenPrinter::failedAssertDelta(f, l, xs, ys, ds, x, y, d);
}
void ZrTestPrinter::failedAssertDiffers(const char* f, int l, const char* xs, const char* ys,
                                        const char* value) {
  m_dotting = false;
  CxxTest::ParenPrinter::failedAssertDiffers(f, l, xs, ys, value);
}
void ZrTestPrinter::failedAssertLessThan(const char* f, int l, const char* xs, const char* ys,
                                         const char* x, const char* y) {
  m_dotting = false;
  CxxTest::ParenPrinter::failedAssertLessThan(f, l, xs, ys, x, y);
}
void ZrTestPrinter::failedAssertLessThanEquals(const char* f, int l, const char* xs, const char* ys,
                                               const char* x, const char* y) {
  m_dotting = false;
  CxxTest::ParenPrinter::failedAssertLessThanEquals(f, l, xs, ys, x, y);
}
void ZrTestPrinter::failedAssertRelation(const char* f, int l, const char* r, const char* xs,
                                         const char* ys, const char* x, const char* y) {
  m_dotting = false;
  CxxTest::ParenPrinter::failedAssertRelation(f, l, r, xs, ys, x, y);
}
void ZrTestPrinter::failedAssertPredicate(const char* f, int l, const char* p, const char* xs,
                                          const char* x) {
  m_dotting = false;
  CxxTest::ParenPrinter::failedAssertPredicate(f, l, p, xs, x);
}
void ZrTestPrinter::failedAssertThrows(const char* f, int l, const char* e, const char* type,
                                       bool otherThrown) {
  m_dotting = false;
  CxxTest::ParenPrinter::failedAssertThrows(f, l, e, type, otherThrown);
}
// A further report method that ends the dots would need the same override, or m_dotting would go
// stale.
void ZrTestPrinter::failedAssertThrowsNot(const char* f, int l, const char* e) {
  m_dotting = false;
  CxxTest::ParenPrinter::failedAssertThrowsNot(f, l, e);
}

}  // namespace zrs
