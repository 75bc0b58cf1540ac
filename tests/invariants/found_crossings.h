#pragma once
// Runs the harness's written-out crossings (tests/invariants/found/) under the options a
// found-crossing test sweeps, with the monotone invariant checked on each run.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "invariant_checks.h"
#include "sanitizer_sets.h"

namespace invariants {

struct FoundFile {
  const char* file;
  int culverts;
};

struct FoundOptions {
  const char* name;
  int units;          // 0 U.S., 1 SI
  int outletControl;  // 1 full flow, 2 profiles
};

// The sanitizer pass runs the engine some ten times slower: there each unit system and each
// outlet-control option runs once, on the diagonal; the normal pass runs every pair.
#if defined(QV7_SANITIZED)
inline const FoundOptions kEveryFoundOption[] = {{"SI, full flow", 1, 1}, {"U.S., profiles", 0, 2}};
#else
inline const FoundOptions kEveryFoundOption[] = {{"SI, full flow", 1, 1},
                                                 {"SI, profiles", 1, 2},
                                                 {"U.S., full flow", 0, 1},
                                                 {"U.S., profiles", 0, 2}};
#endif

// Each file in each unit system under its own outlet-control option, then the test's checks.
// In the sanitizer pass the files take the unit systems in turn (a single file takes both).
template <typename Check>
void ForEachFoundCrossingInBothUnits(const std::vector<FoundFile>& files, Check check) {
  for (std::size_t k = 0; k < files.size(); ++k) {
    const FoundFile& f = files[k];
    for (int units : {0, 1}) {
      if (qv7test::kSanitizerPass && files.size() > 1 && units != static_cast<int>(k % 2)) continue;
      SCOPED_TRACE(std::string(f.file) + (units ? " SI" : " U.S."));
      ResetProgramState();
      CheckedCrossing c;
      ASSERT_TRUE(OpenFoundCrossing(f.file, units, c));
      for (const Violation& v : CheckMonotone(c)) ADD_FAILURE() << v.kind << ": " << v.observed;
      check(c, f.culverts);
    }
  }
  ResetProgramState();
}

// One file under every option of kEveryFoundOption, then the test's checks.
template <typename Check>
void ForEveryFoundOption(const char* file, Check check) {
  for (const FoundOptions& o : kEveryFoundOption) {
    SCOPED_TRACE(o.name);
    ResetProgramState();
    CheckedCrossing c;
    ASSERT_TRUE(OpenFoundCrossing(file, o.units, o.outletControl, c));
    for (const Violation& v : CheckMonotone(c)) ADD_FAILURE() << v.kind << ": " << v.observed;
    check(c, o);
  }
  ResetProgramState();
}

}  // namespace invariants
