// The process-wide verification runner: level, filters and suite range choose which
// of the registered suites run; the result is the number of failed tests.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace zrs {

// Indexes into the level names; 8 given from outside also means MachineSpecific.
enum TestLevel : int {
  Experimental = 0,
  UnitTest = 1,
  IntermediateTest = 2,
  IntermediateDaily = 3,
  WebService = 4,
  Unstable = 5,
  MachineSpecific = 6,
};

class ZrCxxTest {
 public:
  virtual ~ZrCxxTest() = default;

  virtual void Reset() = 0;
  // Selects and runs the tests; returns the number of failed tests.
  virtual int RunTests() = 0;
  virtual bool HasRun() const = 0;
  virtual void SetLevel(int a_level) = 0;
  virtual void SetOption(bool a_option) = 0;
  virtual void SetMachineReadableOutput(bool a_machineReadable) = 0;
  virtual void SetRange(int a_stride, int a_offset) = 0;
  virtual void SetTestFilter(const std::vector<std::string>& a_tests) = 0;
  virtual void SetLevelFilter(const std::vector<std::string>& a_levels) = 0;
  virtual int GetLevel() const = 0;
  virtual std::vector<std::string> GetLevelNames() const = 0;
  virtual void GetRange(int& a_stride, int& a_offset) const = 0;
  virtual bool GetMachineReadableOutput() const = 0;
  virtual std::vector<std::string> GetTestsRun() const = 0;

  // Built on the first call; every call returns the same runner.
  static std::shared_ptr<ZrCxxTest> Instance();
};

// The seven level names in index order.
const std::vector<std::string>& TestLevelNames();

// The level name of a suite class: the first level name contained in it,
// "UnitTest" for "dummyTest" and for names without any.
std::string SuiteLevelName(const std::string& a_suiteName);

}  // namespace zrs
