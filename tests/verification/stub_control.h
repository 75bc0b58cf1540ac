// What the stub suites of the runner tests do when they run, and what they saw.
#pragma once

#include <map>
#include <string>
#include <vector>

struct StubControl {
  // Behaviour, by suite name.
  std::string failSuite;            // one failed delta check
  std::string throwInCheckSuite;    // an exception inside a check, then one more check
  std::string throwOutOfTestSuite;  // an exception leaves the test
  std::map<std::string, double> durationMs;

  // Observations.
  std::vector<std::string> ran;
  std::vector<int> levelsSeen;
  std::vector<std::string> testsRunSeen;
  bool checkedAfterThrow = false;
  double nowMs = 0.0;  // the fake clock the stubs advance
};

StubControl& Stubs();
void ResetStubs();

// The body of every stub test. The environment variable QV7_STUB_FAIL also names a
// suite that fails (for the executable built on the stub world).
void RunStub(const char* a_suite);
