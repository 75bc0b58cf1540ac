// The reviewed list of known deviations of the stored crossing cases, compared exactly
// with the failed comparisons of a results file.
#pragma once

#include <string>
#include <vector>

namespace crossingCases {

struct ResultRow {
  std::string list;
  int entry = 0;
  std::string caseName;
  std::string quantity;
  int flow = 0;
  double expected = 0;
  double computed = 0;
  double tolerance = 0;
  bool passed = false;
};

struct Deviation {
  std::string list;
  int entry = 0;
  std::string caseName;
  std::string quantity;
  int flow = 0;
  double expected = 0;
  double ours = 0;
  std::string dependenceClass;
  std::string reason;
};

// Tab-separated, one header line; false with a message for a malformed line.
bool ReadResultRows(const std::string& path, std::vector<ResultRow>& rows, std::string& error);
// Tab-separated; '#' lines and the header are skipped.
bool ReadDeviations(const std::string& path, std::vector<Deviation>& deviations,
                    std::string& error);

// Every problem of the comparison, one text each; empty when the list matches exactly:
// every failed comparison listed, every listed entry still failing with "ours" within
// 0.001, every entry with a known class and a reason, at least one case run.
std::vector<std::string> CompareWithDeviations(const std::vector<ResultRow>& rows,
                                               const std::vector<Deviation>& deviations);

}  // namespace crossingCases
