// The host link's and the grids' answers on generated crossings, on the crossing's own
// channel, over a given tailwater and, with the tailwater above the headwater, on the
// mirrored crossing: the culverts' and the roadway's flows at the asked headwater give each
// answer back within 0.1 %, and the whole analysis at the answer lands where its own sum
// lies within the 1 % the analysis accepts. A code is the search's word that no flow
// balances at the headwater, not a miss; most asks must still be answered.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include "app/host_flow_search.h"
#include "crossing_fixtures.h"
#include "crossing_generator.h"
#include "crossing_run.h"
#include "forward_headwater.h"
#include "project/project_store.h"

namespace host_flow_accuracy_test_file {

using namespace invariants;

namespace {

// A whole analysis of a generated crossing takes from milliseconds to seconds, and every
// answer runs at least two: a few crossings here, the invariant shards ask more.
#ifdef QV7_INVARIANTS_SMALL
constexpr int kCrossings = 2;  // the sanitizer pass: memory faults only
#else
constexpr int kCrossings = 6;
#endif
constexpr int kDrawsPerCrossing = 20;
// Seeds apart from the invariant shards' first ones, so that other crossings are asked.
constexpr std::uint64_t kFirstSeed = 5001;

// Headwaters as shares of the way from the lowest inlet to 1 ft over the crest. The sanitizer
// pass asks one under the crest and one over it, each on all three sides.
#ifdef QV7_INVARIANTS_SMALL
constexpr double kShares[] = {0.45, 1.05};
#else
constexpr double kShares[] = {0.15, 0.45, 0.75, 1.05};
#endif

std::string Features(const GeneratedCrossing& a_g) {
  std::string text;
  for (const std::string& f : a_g.features) text += f + " ";
  return text;
}

// The flow back through the crossing when the tailwater stands higher; a code stays one.
double Mirrored(double a_flow) {
  const bool code = a_flow == HostFlowSearch::kNoCrossing ||
                    a_flow == HostFlowSearch::kNoConvergence ||
                    a_flow == HostFlowSearch::kStalled || a_flow == HostFlowSearch::kFlowTooSmall;
  return code ? a_flow : -a_flow;
}

TEST(GeneratedCrossings, HostAnswersAreAcceptedByTheirSumAndTheAnalysisBand) {
  qv7test::EnsureShapeDatabase();
  ResetProgramState();
  const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                     ("qv7_host_accuracy_" + std::to_string(::getpid()) + ".qv7");
  int accepted = 0, asked = 0, answered = 0;
  for (std::uint64_t seed = kFirstSeed;
       accepted < kCrossings && seed < kFirstSeed + kCrossings * kDrawsPerCrossing; ++seed) {
    const GeneratedCrossing g = GenerateCrossing(seed);
    ECrossing crossing(false);
    ProjectOptions options;
    if (!SaveProject(path.string(), g.crossing, g.options) ||
        !ReopenProject(path.string(), crossing, options))
      continue;
    ApplyOptions(options);
    ECrossing probe = crossing;
    if (!PassesInputCheck(probe)) continue;
    ++accepted;
    ResetProjectStore();
    g_crossings.push_back(crossing);
    ASSERT_TRUE(BuildCrossingVariants());
    const GuidValue guid = g_crossings.back().GetCrossGuid();
    const ECrossing& record = *FindCrossingByGuid(guid);
    const ECrossing& reversed = *FindReversedCrossingByGuid(guid);
    HostFlowSearch search;
    qv7test::DirectSums sums;
    const double inlet = search.LowestInletInvert(guid);
    double crest = record.m_roadway.GetMinCrestElevation();
    if (!(crest > inlet + 0.5)) crest = inlet + 5.0;
    for (const double share : kShares) {
      const double hw = inlet + share * (crest + 1.0 - inlet);
      // A tailwater 60 % of the way up from the inlet to the headwater.
      const double tw = inlet + 0.6 * (hw - inlet);
      const struct {
        const char* side;
        double flow;
        const ECrossing& analysed;
        const double* tailwater;
      } asks[] = {
          {"own channel", search.Flow(guid, hw), record, nullptr},
          {"given tailwater", search.Flow(guid, hw, tw), record, &tw},
          {"mirrored", Mirrored(search.Flow(guid, tw, hw)), reversed, &tw},
      };
      for (const auto& a : asks) {
        ++asked;
        if (!(a.flow > 0.0)) continue;
        ++answered;
        const qv7test::DirectSums::Check check = sums.Hold(a.analysed, hw, a.tailwater, a.flow);
        EXPECT_TRUE(check.Holds())
            << "seed " << seed << " " << a.side << ": HW " << hw << " TW " << tw << " Q " << a.flow
            << ": its sum " << 100 * check.sumShare << " % off, the analysis lands at "
            << check.forward << " ft, its sum " << 100 * check.forwardShare << " % off, balanced "
            << check.balanced << " | " << Features(g);
      }
    }
  }
  std::filesystem::remove(path);
  ResetProgramState();
  EXPECT_EQ(accepted, kCrossings) << "the input check refused too many drawn crossings";
  EXPECT_GT(answered, asked * 3 / 4) << answered << " of " << asked << " asks answered";
}

}  // namespace

}  // namespace host_flow_accuracy_test_file
