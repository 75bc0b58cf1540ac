// The text printer of a verification run: the dependency's parenthesised error
// printer with the system's heading, timing line, closing lines and log.
#pragma once

#include <functional>
#include <ostream>

#include <cxxtest/ParenPrinter.h>

namespace zrs {

// Milliseconds of a steady wall clock (a process clock would count CPU time only).
using VerificationClock = std::function<double()>;

// Where runs print and how they time tests; process-wide so tests can replace them.
std::ostream& VerificationOutput();
void SetVerificationOutput(std::ostream* a_out);  // nullptr: standard output
VerificationClock GetVerificationClock();
void SetVerificationClock(VerificationClock a_clock);  // empty: the steady clock
// Standard output and the steady clock again (test fixtures).
void ResetVerificationHooks();

class ZrTestPrinter : public CxxTest::ParenPrinter {
 public:
  explicit ZrTestPrinter(std::ostream& a_out, VerificationClock a_clock = VerificationClock());

  static constexpr double kTimeLimitSeconds = 60.0;

  void enterWorld(const CxxTest::WorldDescription& a_desc) override;
  void enterTest(const CxxTest::TestDescription& a_desc) override;
  void leaveTest(const CxxTest::TestDescription& a_desc) override;
  void leaveWorld(const CxxTest::WorldDescription& a_desc) override;

  // Every report of the base ends its row of dots; these keep track of that.
  void trace(const char* f, int l, const char* e) override;
  void warning(const char* f, int l, const char* e) override;
  void skippedTest(const char* f, int l, const char* e) override;
  void failedTest(const char* f, int l, const char* e) override;
  void failedAssert(const char* f, int l, const char* e) override;
  void failedAssertEquals(const char* f, int l, const char* xs, const char* ys, const char* x,
                          const char* y) override;
  void failedAssertSameData(const char* f, int l, const char* xs, const char* ys,
                            const char* sizeStr, const void* x, const void* y,
                            unsigned size) override;
  void failedAssertSameFiles(const char* f, int l, const char* a, const char* b,
                             const char* explanation) override;
  void failedAssertDelta(const char* f, int l, const char* xs, const char* ys, const char* ds,
                         const char* x, const char* y, const char* d) override;
  void failedAssertDiffers(const char* f, int l, const char* xs, const char* ys,
                           const char* value) override;
  void failedAssertLessThan(const char* f, int l, const char* xs, const char* ys, const char* x,
                            const char* y) override;
  void failedAssertLessThanEquals(const char* f, int l, const char* xs, const char* ys,
                                  const char* x, const char* y) override;
  void failedAssertRelation(const char* f, int l, const char* r, const char* xs, const char* ys,
                            const char* x, const char* y) override;
  void failedAssertPredicate(const char* f, int l, const char* p, const char* xs,
                             const char* x) override;
  void failedAssertThrows(const char* f, int l, const char* e, const char* type,
                          bool otherThrown) override;
  void failedAssertThrowsNot(const char* f, int l, const char* e) override;

  bool TestEntered() const { return m_testEntered; }

 private:
  std::ostream& m_out;
  VerificationClock m_clock;
  bool m_testEntered = false;
  bool m_dotting = true;  // mirrors the base's own mark, which it keeps private
  double m_startMs = 0.0;
  double m_endMs = 0.0;
};

}  // namespace zrs
