/*
 * Turns the stored filters into active flags on CxxTest's suite and test descriptions, then runs
 * what is active through a text or XML printer. Suites are chosen first, by level and then by name
 * filter or range; the tests inside them follow. The failure count is read from CxxTest's global
 * tracker, and the runner then returns to its defaults, so options have to be set again before
 * each run.
 */
#include "verification/zr_cxxtest_impl.h"

#include <cstdint>

#include <boost/format.hpp>
#include <cxxtest/RealDescriptions.h>
#include <cxxtest/TestRunner.h>
#include <cxxtest/TestTracker.h>
#include <cxxtest/XmlPrinter.h>

#include "verification/zr_test_printer.h"

namespace zrs {

std::shared_ptr<ZrCxxTest> ZrCxxTest::Instance() {
  // A function-local static: built once, also under concurrent first calls.
  static const std::shared_ptr<ZrCxxTest> instance = std::make_shared<ZrCxxTestImpl>();
  return instance;
}

// Assigning a fresh object also covers fields added later, as long as they have default
// initialisers.
void ZrCxxTestImpl::Reset() { *this = ZrCxxTestImpl(); }

void ZrCxxTestImpl::SetLevel(int a_level) {
  m_level = a_level == 8 ? static_cast<int>(MachineSpecific) : a_level;
}

void ZrCxxTestImpl::SetTestFilter(const std::vector<std::string>& a_tests) {
  m_testFilter.clear();
  m_testFilter.insert(a_tests.begin(), a_tests.end());
}

void ZrCxxTestImpl::SetLevelFilter(const std::vector<std::string>& a_levels) {
  m_levelFilter.clear();
  m_levelFilter.insert(a_levels.begin(), a_levels.end());
}

void ZrCxxTestImpl::SelectTests() {
  const std::vector<std::string>& names = TestLevelNames();
  const int numLevels = static_cast<int>(names.size());
  // Level 1 with an empty filter becomes the filter {"UnitTest"}; a level outside 0 to 6 adds
  // none, so suites of every level pass.
  if (m_levelFilter.empty() && m_level >= 0 && m_level < numLevels) {
    m_levelFilter.insert(names[static_cast<size_t>(m_level)]);
  } else if (!m_levelFilter.empty() && m_level == -1) {
    // The reverse case: the lowest index in the filter becomes the level, 1 for {"Unstable",
    // "UnitTest"}, while the filter keeps both names.
    for (int i = 0; i < numLevels; ++i) {
      if (m_levelFilter.count(names[static_cast<size_t>(i)])) {
        m_level = i;
        break;
      }
    }
  }

  CxxTest::RealWorldDescription world;
  // No choice of an earlier run may persist.
  world.activateAllTests();

  // Deactivating a suite keeps its link to the next one, so one walk sees them all.
  std::int64_t counter = 0;
  for (CxxTest::SuiteDescription* suite = world.firstSuite(); suite; suite = suite->next()) {
    const std::string suiteName = suite->suiteName();
    if (!m_levelFilter.empty() && !m_levelFilter.count(SuiteLevelName(suiteName))) {
      suite->setActive(false);
    } else if (!m_testFilter.empty()) {
      bool keep = m_testFilter.count(suiteName) > 0;
      // The "::" belongs to the prefix so that an entry for "FooBar::testX" does not keep a suite
      // named "Foo".
      const std::string prefix = suiteName + "::";
      for (const std::string& entry : m_testFilter) {
        if (keep) break;
        keep = entry.compare(0, prefix.size(), prefix) == 0;
      }
      suite->setActive(keep);
    } else {
      // Only suites that passed the level check are numbered. Stride 3 with offset 1 keeps numbers
      // 1, 4, 7 and so on.
      const std::int64_t number = counter++;
      if (m_stride >= 1) suite->setActive((number - m_offset) % m_stride == 0);
    }
  }

  for (CxxTest::SuiteDescription* suite = world.firstSuite(); suite; suite = suite->next()) {
    const std::string suiteName = suite->suiteName();
    for (CxxTest::TestDescription* test = suite->firstTest(); test; test = test->next()) {
      // A bare suite name keeps all its tests, while "Suite::test" keeps just that one.
      const bool keep = m_testFilter.empty() || m_testFilter.count(suiteName) ||
                        m_testFilter.count(suiteName + "::" + test->testName());
      test->setActive(keep);
      if (keep)
        m_testsRun.push_back((boost::format("%s::%s") % suiteName % test->testName()).str());
    }
  }
}

int ZrCxxTestImpl::RunTests() {
  SelectTests();
  m_hasRun = true;

  // The stream is looked up when the run starts, so a replacement must be set before this call.
  std::ostream& out = VerificationOutput();
  if (m_machineReadable) {
    CxxTest::XmlPrinter printer(out);
    CxxTest::TestRunner::runAllTests(printer);
  } else {
    ZrTestPrinter printer(out, GetVerificationClock());
    CxxTest::TestRunner::runAllTests(printer);
  }
  out.flush();
  const int failed = static_cast<int>(CxxTest::tracker().failedTests());

  Reset();
  return failed;
}

}  // namespace zrs
