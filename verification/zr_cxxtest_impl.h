// The runner behind zrs::ZrCxxTest::Instance.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "verification/zr_cxxtest.h"

namespace zrs {

// Holds the choices for one run in plain fields: the setters store them, and selection reads them
// when the run starts. There is no lock, so setting options while another thread runs tests is a
// data race. The class must stay default-constructible and assignable, because a reset assigns a
// new object over this one.
class ZrCxxTestImpl : public ZrCxxTest {
 public:
  ZrCxxTestImpl() = default;
  ~ZrCxxTestImpl() override = default;

  void Reset() override;
  int RunTests() override;
  bool HasRun() const override { return m_hasRun; }
  void SetLevel(int a_level) override;
  void SetOption(bool a_option) override { m_option = a_option; }
  void SetMachineReadableOutput(bool a_machineReadable) override {
    m_machineReadable = a_machineReadable;
  }
  void SetRange(int a_stride, int a_offset) override {
    m_stride = a_stride;
    m_offset = a_offset;
  }
  void SetTestFilter(const std::vector<std::string>& a_tests) override;
  void SetLevelFilter(const std::vector<std::string>& a_levels) override;
  int GetLevel() const override { return m_level; }
  std::vector<std::string> GetLevelNames() const override { return TestLevelNames(); }
  void GetRange(int& a_stride, int& a_offset) const override {
    a_stride = m_stride;
    a_offset = m_offset;
  }
  bool GetMachineReadableOutput() const override { return m_machineReadable; }
  std::vector<std::string> GetTestsRun() const override { return m_testsRun; }

  // Not part of the interface; for checks of the state after a run.
  const std::set<std::string>& GetLevelFilter() const { return m_levelFilter; }
  const std::set<std::string>& GetTestFilter() const { return m_testFilter; }
  bool GetOption() const { return m_option; }

 private:
  // May fill in m_levelFilter or m_level from the other and appends to m_testsRun, so a second
  // call without a reset would build on the first.
  void SelectTests();

  std::set<std::string> m_levelFilter;
  bool m_machineReadable = false;
  bool m_hasRun = false;
  // A stride below 1 switches the range off, whatever the offset.
  int m_stride = -1;
  int m_offset = -1;
  std::set<std::string> m_testFilter;
  // -1 means that no level was chosen.
  int m_level = -1;
  bool m_option = false;
  std::vector<std::string> m_testsRun;
};

}  // namespace zrs
