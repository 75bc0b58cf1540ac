/*
 * Sorts suites into levels by searching their class names for the level names.
 */
#include "verification/zr_cxxtest.h"

namespace zrs {

const std::vector<std::string>& TestLevelNames() {
  static const std::vector<std::string> names = {
      "Experimental", "UnitTest", "IntermediateTest", "IntermediateDaily",
      "WebService",   "Unstable", "MachineSpecific"};
  return names;
}

std::string SuiteLevelName(const std::string& a_suiteName) {
  if (a_suiteName == "dummyTest") return "UnitTest";
  // Index order decides between several matches: a name holding both "Unstable" and "UnitTest"
  // yields "UnitTest".
  for (const std::string& name : TestLevelNames()) {
    if (a_suiteName.find(name) != std::string::npos) return name;
  }
  return "UnitTest";
}

}  // namespace zrs
