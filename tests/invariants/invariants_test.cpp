// Generated crossings checked by the invariants. The fixed seed set runs in CI and must give
// exactly the violations of accepted_violations.txt, their kinds listed there too.
// QV7_INVARIANT_CROSSINGS=<n> runs n crossings instead (the long run), dealt to
// QV7_INVARIANT_SHARDS shards of which this process runs QV7_INVARIANT_SHARD, and
// QV7_INVARIANT_OUT=<folder> writes every violating crossing there as a project file, and
// QV7_INVARIANT_FIRST_SEED=<seed> starts the long run's seeds there (default 1). Every
// crossing prints its progress line as it goes; the end prints the coverage and violation
// tables.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>

#include "crossing_fixtures.h"
#include "reviewed_list.h"
#include "seed_run.h"

namespace invariants_test_file {

using namespace invariants;

namespace {

#ifdef QV7_INVARIANTS_SMALL
constexpr int kCiCrossings = 8;  // the sanitizer pass: a few, for memory faults only
#else
constexpr int kCiCrossings = 48;
#endif
// The seeds are dealt to this many tests, which CTest runs side by side.
constexpr int kShards = 4;
// A crossing's checks take a few seconds of processor time (the host link's search the most);
// one that takes this much has met a search that runs away, and counts as a violation of its
// own kind rather than stopping the shard. The sanitizer pass runs some ten times slower.
#ifdef QV7_INVARIANTS_SMALL
constexpr double kCrossingLimit = 900.0;  // s
#else
constexpr double kCrossingLimit = 90.0;  // s
#endif
// Draws refused by the input check are skipped; a run that refuses far more than it accepts
// has a generator fault.
constexpr int kDrawsPerCrossing = 20;

int EnvNumber(const char* name, int otherwise) {
  const char* n = std::getenv(name);
  return n && std::atoi(n) > 0 ? std::atoi(n) : otherwise;
}

int CrossingCount() { return EnvNumber("QV7_INVARIANT_CROSSINGS", kCiCrossings); }

std::string AcceptedListPath() {
  return std::string(QV7_SOURCE_DIR) + "/tests/invariants/accepted_violations.txt";
}

ReviewedList ReadReviewedList() {
  std::ifstream in(AcceptedListPath());
  return ParseReviewedList(in);
}

std::string Key(int invariant, std::uint64_t seed) {
  return std::string(InvariantName(invariant)) + " " + std::to_string(seed);
}

struct Tally {
  std::map<std::string, int> coverage;                            // feature -> crossings
  std::map<std::string, std::map<int, int>> violationsByFeature;  // feature -> invariant -> count
  std::map<int, int> violations;
  std::map<std::string, int> kinds;  // kind -> crossings
  std::map<std::string, int> refusals;
  std::map<std::string, std::string> found;  // key -> observed and features
  int accepted = 0;
  int drawn = 0;
};

void PrintTables(const Tally& t, std::ostream& out) {
  out << "Crossings checked: " << t.accepted << " of " << t.drawn << " drawn\n";
  out << "\nFeature coverage (crossings exercising each):\n";
  for (const auto& [feature, n] : t.coverage) out << "  " << feature << "  " << n << "\n";
  out << "\nViolations by invariant:\n";
  for (int i = kUnits; i <= kRuntime; ++i) {
    const auto it = t.violations.find(i);
    if (i == kRuntime && it == t.violations.end()) continue;
    out << "  " << i << " " << InvariantName(i) << "  "
        << (it == t.violations.end() ? 0 : it->second) << "\n";
  }
  out << "\nViolations by kind (crossings):\n";
  for (const auto& [kind, n] : t.kinds) out << "  " << kind << "  " << n << "\n";
  out << "\nViolations by input feature (invariant:count):\n";
  for (const auto& [feature, byInvariant] : t.violationsByFeature) {
    out << "  " << feature << " ";
    for (const auto& [i, n] : byInvariant) out << " " << InvariantName(i) << ":" << n;
    out << "\n";
  }
  out << "\nMost frequent input-check refusals:\n";
  for (const auto& [why, n] : t.refusals)
    if (n * 50 >= t.drawn) out << "  " << n << "  " << why << "\n";
}

class InvariantsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    qv7test::EnsureShapeDatabase();
    ResetProgramState();
  }
  void TearDown() override { ResetProgramState(); }
};

class InvariantShard : public InvariantsTest, public ::testing::WithParamInterface<int> {};

TEST_P(InvariantShard, GeneratedCrossingsKeepEveryInvariantButTheListedOnes) {
  ASSERT_FALSE(g_shapeDatabase.empty());
  const bool longRun = CrossingCount() != kCiCrossings;
  const int shards = longRun ? EnvNumber("QV7_INVARIANT_SHARDS", kShards) : kShards;
  const int shard = longRun && std::getenv("QV7_INVARIANT_SHARD")
                        ? std::atoi(std::getenv("QV7_INVARIANT_SHARD"))
                        : GetParam();
  ASSERT_TRUE(shard >= 0 && shard < shards)
      << "QV7_INVARIANT_SHARD must be below QV7_INVARIANT_SHARDS";
  const int wanted = (CrossingCount() + shards - 1) / shards;
  const char* outDir = std::getenv("QV7_INVARIANT_OUT");
  const std::filesystem::path scratch =
      std::filesystem::temp_directory_path() /
      ("qv7_invariants_" + std::to_string(::getpid()) + "_" + std::to_string(shard));
  std::filesystem::create_directories(scratch);
  const std::string path = (scratch / "crossing.qv7").string();

  if (const char* one = std::getenv("QV7_INVARIANT_SEED")) {
    // One seed, written out: to look at a crossing the long run reported.
    const std::uint64_t seed = std::stoull(one);
    const GeneratedCrossing g = GenerateCrossing(seed);
    SaveProject(std::string(outDir ? outDir : ".") + "/seed" + one + ".qv7", g.crossing, g.options);
    std::filesystem::remove_all(scratch);
    return;
  }
  const ReviewedList reviewed = ReadReviewedList();
  const std::uint64_t firstSeed =
      longRun ? static_cast<std::uint64_t>(EnvNumber("QV7_INVARIANT_FIRST_SEED", 1)) : 1;
  std::vector<std::string> outside;  // violations no kind or class of the list accepts
  Tally tally;
  std::uint64_t lastSeed = 0;
  GeneratedCrossing previous = GenerateCrossing(0);
  for (std::uint64_t seed = static_cast<std::uint64_t>(shard) + firstSeed;
       tally.accepted < wanted && tally.drawn < wanted * kDrawsPerCrossing;
       seed += static_cast<std::uint64_t>(shards)) {
    ++tally.drawn;
    lastSeed = seed;
    SeedRequest request;
    request.seed = seed;
    request.previous = &previous;
    // The host link's search runs up to hundreds of analyses: the fixed set asks it of every
    // third crossing of each shard, the long run of all.
    request.inverse = longRun || (seed / kShards) % 3 == 0;
    request.limitSeconds = kCrossingLimit;
    request.scratchFolder = scratch.string();
    request.outFolder = outDir ? outDir : "";
    const SeedResult r = RunSeed(request);
    PrintProgress(r, std::cout);
    for (const Violation& v : r.violations) {
      char size[32];
      std::snprintf(size, sizeof size, "%.3f", v.size);
      const ReviewedClass* by = nullptr;
      if (Accepts(reviewed, v, &by)) {
        // The class that took it, for the long run's table by class.
        if (by)
          std::cout << "class " << seed << " " << by->kind << " " << by->fields[0] << " "
                    << by->fields[1] << " " << by->fields[2] << " " << by->fields[3] << " "
                    << by->bound << " | " << size << " ft | " << v.cause << "\n";
        continue;
      }
      const std::string line = "outside " + std::to_string(seed) + " " + v.kind + " | " +
                               (v.cause.empty() ? std::string("-") : v.cause) + " | " + size +
                               " ft | " + v.observed;
      std::cout << line << "\n";
      outside.push_back(line);
    }
    if (!r.accepted) {
      ++tally.refusals[r.refusal.substr(0, 90)];
      continue;
    }
    ++tally.accepted;
    for (const std::string& f : r.features) ++tally.coverage[f];
    std::set<int> invariantsSeen;
    std::set<std::string> kindsSeen;
    for (const Violation& v : r.violations) {
      if (kindsSeen.insert(v.kind).second) ++tally.kinds[v.kind];
      if (!invariantsSeen.insert(v.invariant).second) continue;
      ++tally.violations[v.invariant];
      for (const std::string& f : r.features) ++tally.violationsByFeature[f][v.invariant];
      std::string features;
      for (const std::string& f : r.features) features += f + " ";
      tally.found[Key(v.invariant, seed)] = v.kind + ": " + v.observed + " | " + features;
    }
    // The next crossing's state check computes this one in between, as read back.
    const GeneratedCrossing g = GenerateCrossing(seed);
    if (SaveProject(path, g.crossing, g.options) &&
        ReopenProject(path, previous.crossing, previous.options)) {
      previous.seed = seed;
      previous.features = g.features;
    }
    ResetProgramState();
  }
  std::filesystem::remove_all(scratch);
  PrintTables(tally, std::cout);
  // Most drawn crossings must pass the input check, or the generator is not covering the space.
  EXPECT_EQ(tally.accepted, wanted) << "the input check refused too many drawn crossings";

  std::cout << "\nViolations found:\n";
  for (const auto& [key, what] : tally.found) std::cout << "found " << key << "  " << what << "\n";
  for (const std::string& p : reviewed.problems) ADD_FAILURE() << AcceptedListPath() << ": " << p;
  // Every violation, of the fixed set or of a long run, is accepted by the list: its kind listed
  // whole, or a class of its kind that takes its cause and its size.
  for (const std::string& line : outside)
    ADD_FAILURE() << "no kind or class of the list accepts: " << line;
  if (longRun) return;  // the seeds of a long run are not listed
  std::ostringstream unlisted;
  for (const auto& [key, what] : tally.found)
    if (!reviewed.seeds.count(key)) unlisted << "  " << key << "  " << what << "\n";
  EXPECT_TRUE(unlisted.str().empty()) << "violations not in " << AcceptedListPath() << ":\n"
                                      << unlisted.str();
  for (const std::string& key : reviewed.seeds) {
    const std::uint64_t seed = std::stoull(key.substr(key.find(' ') + 1));
    // Only the seeds this run drew (the sanitizer pass draws fewer).
    if ((seed - 1) % kShards != static_cast<std::uint64_t>(shard) || seed > lastSeed) continue;
    EXPECT_TRUE(tally.found.count(key))
        << "listed but no longer found (remove it from the list): " << key;
  }
}

INSTANTIATE_TEST_SUITE_P(Seeds, InvariantShard, ::testing::Range(0, kShards));

// The generator is a pure function of its seed: a written-out crossing is drawn again exactly.
TEST_F(InvariantsTest, TheSameSeedDrawsTheSameProjectFile) {
  const std::filesystem::path scratch = std::filesystem::temp_directory_path() /
                                        ("qv7_invariants_seed_" + std::to_string(::getpid()));
  std::filesystem::create_directories(scratch);
  for (std::uint64_t seed : {3ull, 77ull, 1234ull}) {
    std::string text[2];
    for (int k = 0; k < 2; ++k) {
      const std::string p = (scratch / ("s" + std::to_string(k) + ".qv7")).string();
      const GeneratedCrossing g = GenerateCrossing(seed);
      ASSERT_TRUE(SaveProject(p, g.crossing, g.options));
      std::ifstream in(p, std::ios::binary);
      text[k].assign(std::istreambuf_iterator<char>(in), {});
    }
    EXPECT_FALSE(text[0].empty());
    EXPECT_EQ(text[0], text[1]) << "seed " << seed;
  }
  std::filesystem::remove_all(scratch);
}

}  // namespace

}  // namespace invariants_test_file
