#pragma once
// Runs the harness's written-out crossings (tests/invariants/found/) under the options a
// found-crossing test sweeps, with the monotone invariant checked on each run.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/crossing/analyze_crossing.h"
#include "foundation/settings/analysis_options.h"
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

// One file under every option of kEveryFoundOption, then the test's checks. The sanitizer pass
// looks for memory faults, which the normal pass's numbers cannot show, on paths the normal pass
// has checked: there each file takes one of the two options, picked by its name, so that the
// files between them still run both.
template <typename Check>
void ForEveryFoundOption(const char* file, Check check) {
  std::size_t pick = 0;
  for (const char* p = file; *p; ++p) pick += static_cast<unsigned char>(*p);
  pick %= std::size(kEveryFoundOption);
  for (std::size_t i = 0; i < std::size(kEveryFoundOption); ++i) {
    if (qv7test::kSanitizerPass && i != pick) continue;
    const FoundOptions& o = kEveryFoundOption[i];
    SCOPED_TRACE(o.name);
    ResetProgramState();
    CheckedCrossing c;
    ASSERT_TRUE(OpenFoundCrossing(file, o.units, o.outletControl, c));
    for (const Violation& v : CheckMonotone(c)) ADD_FAILURE() << v.kind << ": " << v.observed;
    check(c, o);
  }
  ResetProgramState();
}

// The file's crossing with only its culvert `culvert` left, the road lifted 100 ft out of the
// way, under a still tailwater at `tailwater` (ft), at the given flows: the culvert's own rating
// on a row's tailwater.
inline ECrossing CulvertAloneUnderStillTailwater(const CheckedCrossing& c, int culvert,
                                                 double tailwater,
                                                 const std::vector<double>& flows) {
  ECrossing alone = c.generated.crossing;
  for (int i = static_cast<int>(alone.m_culverts.size()) - 1; i >= 0; --i)
    if (i != culvert) alone.RemoveCulvertAt(i);
  alone.m_roadway.m_crestElevation += 100.0;
  for (double& e : alone.m_roadway.m_elevations) e += 100.0;
  alone.m_tailwaterChannel.m_channelType = kTailwaterConstantElevation;
  alone.m_output.m_TWELEV.assign(1, tailwater);
  crossingFlow::ECrossingFlow& cf = alone.m_output.m_crossingFlow;
  cf.SetMethod(crossingFlow::kUserDefined);
  cf.SetNumFlows(static_cast<int>(flows.size()));
  for (std::size_t i = 0; i < flows.size(); ++i) cf.SetFlowAtRow(static_cast<int>(i), flows[i]);
  return alone;
}

// The file's culvert alone under a still tailwater (ft), analysed at `flows` under the unit
// system and outlet-control option, into `alone`; false (with the failure added) where it cannot.
inline bool AnalyzeFoundCulvertAlone(const char* file, int culvert, double tailwater,
                                     const std::vector<double>& flows, int units, int option,
                                     ECrossing& alone) {
  ResetProgramState();
  CheckedCrossing c;
  if (!OpenFoundCrossing(file, c)) {
    ADD_FAILURE() << "cannot open " << file;
    return false;
  }
  ApplyOptions(c.generated.options);
  SetUnitSystemFlag(static_cast<unsigned char>(units));
  SetOutletControlOptionValue(option);
  alone = CulvertAloneUnderStillTailwater(c, culvert, tailwater, flows);
  if (AnalyzeCrossing(alone, false)) return true;
  ADD_FAILURE() << "the analysis of the culvert alone failed";
  return false;
}

// The file's culvert alone under a still tailwater (ft) at `flows`, analysed under each unit
// system and outlet-control option this pass runs for `turn`: `check(output, option)` on each.
template <typename Check>
void ForEachAloneRun(const char* file, int culvert, double tailwater,
                     const std::vector<double>& flows, int turn, Check check) {
  for (int units : {0, 1}) {
    for (int option : {1, 2}) {
      if (!qv7test::RunsPair(turn, units, option)) continue;
      SCOPED_TRACE(std::string(units ? "SI" : "U.S.") +
                   (option == 1 ? ", full flow" : ", profiles"));
      ECrossing alone(false);
      if (!AnalyzeFoundCulvertAlone(file, culvert, tailwater, flows, units, option, alone))
        continue;
      check(static_cast<const EQV7Output&>(alone.m_output), option);
    }
  }
  ResetProgramState();
}

// A culvert's own rating over `flows` rises row on row without a cliff: no rise is more than
// twice the larger of its neighbours' and `slack` (ft), so a steep but smooth rise passes.
inline void ExpectRisesWithoutACliff(const EQV7Output& o, const std::vector<double>& flows,
                                     double slack) {
  std::vector<double> rise;
  for (std::size_t f = 1; f < flows.size(); ++f)
    rise.push_back(o.m_culvertHeadwaterElev[f][0] - o.m_culvertHeadwaterElev[f - 1][0]);
  for (std::size_t k = 0; k < rise.size(); ++k) {
    SCOPED_TRACE(flows[k + 1]);
    EXPECT_GT(rise[k], 0.0) << "the rating falls";
    const double beside =
        std::max(k > 0 ? rise[k - 1] : 0.0, k + 1 < rise.size() ? rise[k + 1] : 0.0);
    EXPECT_LE(rise[k], 2.0 * beside + slack) << "a cliff";
  }
}

// A found file's culvert alone under a still tailwater (ft), swept from `first` to `last` cfs.
struct AloneSweep {
  const char* file;
  int culvert;
  double tailwater, first, last;
  const char* flowType;     // the type every row of the band shows
  double handFlow, handHw;  // a flow of the band (cfs) and its headwater by hand (ft)
};

// The sweep in 0.1 % steps (0.5 % in the sanitizer pass) under each unit system and
// outlet-control option: every row of the band has the one flow type, the headwater rises row on
// row, and at the hand flow it is the hand's within 0.02 ft.
inline void SweepFoundCulvertAlone(const AloneSweep& s) {
  const double ratio = qv7test::kSanitizerPass ? 1.005 : 1.001;
  std::vector<double> flows;
  for (double q = s.first; q <= s.last; q *= ratio) flows.push_back(q);
  flows.push_back(s.handFlow);
  const std::size_t n = flows.size() - 1;
  ForEachAloneRun(s.file, s.culvert, s.tailwater, flows, 0, [&](const EQV7Output& o, int) {
    for (std::size_t f = 0; f < n; ++f) {
      SCOPED_TRACE(flows[f]);
      EXPECT_EQ(o.m_flowTypeTextTable[f][0], s.flowType);
      if (f > 0) {
        EXPECT_GT(o.m_culvertHeadwaterElev[f][0], o.m_culvertHeadwaterElev[f - 1][0])
            << "the rating falls";
      }
    }
    EXPECT_NEAR(o.m_culvertHeadwaterElev[n][0], s.handHw, 0.02) << "the full barrel by hand";
  });
}

// The one-answer checks of the written files of one found file under every option, in a
// scratch folder of its own.
inline void CheckOneAnswerFilesUnderEveryOption(const char* file, const std::string& tag) {
  const std::filesystem::path scratch =
      std::filesystem::temp_directory_path() / ("qv7_" + tag + "_" + std::to_string(::getpid()));
  ForEveryFoundOption(file, [&scratch](const CheckedCrossing& c, const FoundOptions&) {
    std::filesystem::create_directories(scratch);
    for (const Violation& v : CheckOneAnswerFiles(c, scratch.string()))
      ADD_FAILURE() << v.kind << ": " << v.observed;
    std::filesystem::remove_all(scratch);
  });
}

// The one-answer checks of the written files of one found file under its own options, in a
// scratch folder of its own.
inline void CheckOneAnswerFilesOfFoundFile(const char* file, const std::string& tag) {
  const std::filesystem::path scratch =
      std::filesystem::temp_directory_path() / ("qv7_" + tag + "_" + std::to_string(::getpid()));
  ResetProgramState();
  CheckedCrossing c;
  ASSERT_TRUE(OpenFoundCrossing(file, c));
  std::filesystem::create_directories(scratch);
  for (const Violation& v : CheckOneAnswerFiles(c, scratch.string()))
    ADD_FAILURE() << v.kind << ": " << v.observed;
  std::filesystem::remove_all(scratch);
  ResetProgramState();
}

}  // namespace invariants
