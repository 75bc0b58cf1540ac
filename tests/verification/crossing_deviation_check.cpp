// Runs the stored crossing cases through the program and compares their failed
// comparisons with the reviewed list of known deviations, exactly.
//   crossing_deviation_check <qv7 executable> <known_deviations.tsv>
#include <stdlib.h>
#include <limits.h>
#include <sys/stat.h>

#include <iostream>
#include <string>
#include <vector>

#include "platform/system/process.h"
#include "verification/crossing/case_framework.h"
#include "verification/crossing/deviation_check.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: crossing_deviation_check <qv7> <known_deviations.tsv>" << std::endl;
    return 2;
  }
  char program[PATH_MAX];
  if (!realpath(argv[1], program)) {
    std::cerr << "cannot find " << argv[1] << std::endl;
    return 2;
  }
  // A private per-user folder of its own, so that no other run's results are read.
  char base[] = "/tmp/qv7_deviation_check_XXXXXX";
  if (!mkdtemp(base)) {
    std::cerr << "cannot make a temporary folder" << std::endl;
    return 2;
  }
  chmod(base, 0700);
  setenv("XDG_RUNTIME_DIR", base, 1);

  int status = -1;
  if (!LaunchProcess({program, "-launch_tests", "2"}, base, false, false, &status)) {
    std::cerr << "cannot start " << argv[1] << std::endl;
    return 1;
  }
  std::vector<crossingCases::ResultRow> rows;
  std::vector<crossingCases::Deviation> deviations;
  std::string error;
  if (!crossingCases::ReadResultRows(crossingCases::ResultsFilePath(), rows, error) ||
      !crossingCases::ReadDeviations(argv[2], deviations, error)) {
    std::cerr << error << std::endl;
    return 1;
  }
  std::vector<std::string> problems = crossingCases::CompareWithDeviations(rows, deviations);
  if (deviations.empty() && status != 0) {
    problems.push_back("no deviation is listed but the verification run ended with status " +
                       std::to_string(status));
  }
  size_t failed = 0;
  for (const auto& r : rows) failed += r.passed ? 0 : 1;
  std::cout << rows.size() << " recorded results, " << failed << " failed, " << deviations.size()
            << " listed deviations" << std::endl;
  for (const std::string& p : problems) std::cout << p << std::endl;
  return problems.empty() ? 0 : 1;
}
