/*
 * Gives the stub suites one shared test body, steered and observed through a single StubControl
 * for the whole process. RunStub records what it sees and advances the clock first, and only then
 * fails or throws, so a misbehaving suite still appears in the observations.
 */
#include "stub_control.h"

#include <cstdlib>

#include <cxxtest/TestSuite.h>

#include "verification/zr_cxxtest.h"

namespace {

bool ThrowingCheck() { throw 42; }

}  // namespace

StubControl& Stubs() {
  static StubControl control;
  return control;
}

void ResetStubs() { Stubs() = StubControl(); }

void RunStub(const char* a_suite) {
  StubControl& s = Stubs();
  const std::string suite = a_suite;
  s.ran.push_back(suite);
  s.levelsSeen.push_back(zrs::ZrCxxTest::Instance()->GetLevel());
  s.testsRunSeen = zrs::ZrCxxTest::Instance()->GetTestsRun();
  const auto duration = s.durationMs.find(suite);
  if (duration != s.durationMs.end()) s.nowMs += duration->second;

  const char* envFail = std::getenv("QV7_STUB_FAIL");
  if (suite == s.failSuite || (envFail && suite == envFail)) {
    const double computed = 1.0;
    TS_ASSERT_DELTA(computed, 2.0, 0.5);
  }
  if (suite == s.throwInCheckSuite) {
    // The macro catches the exception and reports it as a failure, so the next line is reached.
    TS_ASSERT(ThrowingCheck());
    s.checkedAfterThrow = true;
  }
  if (suite == s.throwOutOfTestSuite) throw 7;
}
