// Generated crossings checked by the invariants. The fixed seed set runs in CI and must give
// exactly the violations of accepted_violations.txt. QV7_INVARIANT_CROSSINGS=<n> runs n
// crossings instead (the long run) and QV7_INVARIANT_OUT=<folder> writes every violating
// crossing there as a project file; both print the coverage and violation tables.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>

#include "crossing_fixtures.h"
#include "invariant_checks.h"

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
// Draws refused by the input check are skipped; a run that refuses far more than it accepts
// has a generator fault.
constexpr int kDrawsPerCrossing = 20;

int CrossingCount() {
  const char* n = std::getenv("QV7_INVARIANT_CROSSINGS");
  return n && std::atoi(n) > 0 ? std::atoi(n) : kCiCrossings;
}

std::string AcceptedListPath() {
  return std::string(QV7_SOURCE_DIR) + "/tests/invariants/accepted_violations.txt";
}

// "<invariant> <seed>" of every listed violation; '#' starts a comment.
std::set<std::string> ReadAcceptedList() {
  std::set<std::string> keys;
  std::ifstream in(AcceptedListPath());
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    std::string invariant, seed;
    if (words >> invariant >> seed) keys.insert(invariant + " " + seed);
  }
  return keys;
}

std::string Key(int invariant, std::uint64_t seed) {
  return std::string(InvariantName(invariant)) + " " + std::to_string(seed);
}

struct Tally {
  std::map<std::string, int> coverage;                            // feature -> crossings
  std::map<std::string, std::map<int, int>> violationsByFeature;  // feature -> invariant -> count
  std::map<int, int> violations;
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
  for (int i = kUnits; i <= kMonotone; ++i) {
    const auto it = t.violations.find(i);
    out << "  " << i << " " << InvariantName(i) << "  " << (it == t.violations.end() ? 0 : it->second) << "\n";
  }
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

// Draws the crossing of a seed as it stands in its saved project; false when the input check
// refuses it.
bool DrawChecked(std::uint64_t seed, const std::string& path, CheckedCrossing& out, std::string& refusal) {
  const GeneratedCrossing g = GenerateCrossing(seed);
  out.generated.seed = seed;
  out.generated.features = g.features;
  if (!SaveProject(path, g.crossing, g.options) ||
      !ReopenProject(path, out.generated.crossing, out.generated.options)) {
    refusal = "not read back";
    return false;
  }
  ECrossing probe = out.generated.crossing;
  ApplyOptions(out.generated.options);
  if (!PassesInputCheck(probe, &refusal)) return false;
  out.base = Compute(out.generated.crossing, out.generated.options);
  if (!out.base.computed) {
    refusal = "analysis declined";
    return false;
  }
  out.tables = ParseTables(out.base.rst);
  return true;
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
  const int shard = GetParam();
  const bool longRun = CrossingCount() != kCiCrossings;
  const int wanted = (CrossingCount() + kShards - 1) / kShards;
  const char* outDir = std::getenv("QV7_INVARIANT_OUT");
  const std::filesystem::path scratch =
      std::filesystem::temp_directory_path() / ("qv7_invariants_" + std::to_string(::getpid()) + "_" +
                                                     std::to_string(shard));
  std::filesystem::create_directories(scratch);
  const std::string path = (scratch / "crossing.qv7").string();
  const std::string again = (scratch / "again.qv7").string();

  Tally tally;
  std::uint64_t lastSeed = 0;
  GeneratedCrossing previous = GenerateCrossing(0);
  if (const char* one = std::getenv("QV7_INVARIANT_SEED")) {
    // One seed, written out: to look at a crossing the long run reported.
    const std::uint64_t seed = std::stoull(one);
    const GeneratedCrossing g = GenerateCrossing(seed);
    SaveProject(std::string(outDir ? outDir : ".") + "/seed" + one + ".qv7", g.crossing, g.options);
    std::filesystem::remove_all(scratch);
    return;
  }
  for (std::uint64_t seed = static_cast<std::uint64_t>(shard) + 1;
       tally.accepted < wanted && tally.drawn < wanted * kDrawsPerCrossing; seed += kShards) {
    ++tally.drawn;
    lastSeed = seed;
    if (std::getenv("QV7_INVARIANT_TRACE")) std::cerr << "seed " << seed << std::endl;
    CheckedCrossing c;
    std::string refusal;
    if (!DrawChecked(seed, path, c, refusal)) {
      ++tally.refusals[refusal.substr(0, 90)];
      continue;
    }
    ++tally.accepted;
    for (const std::string& f : c.generated.features) ++tally.coverage[f];
    std::vector<Violation> all;
    for (auto&& list : {CheckUnits(c), CheckOneAnswer(c), CheckConservation(c), CheckPhysics(c), CheckSections(c), CheckOrder(c),
                        CheckState(c, previous, again), CheckMonotone(c)}) {
      all.insert(all.end(), list.begin(), list.end());
    }
    std::set<int> kinds;
    for (const Violation& v : all) {
      if (!kinds.insert(v.invariant).second) continue;
      ++tally.violations[v.invariant];
      for (const std::string& f : c.generated.features) ++tally.violationsByFeature[f][v.invariant];
      std::string features;
      for (const std::string& f : c.generated.features) features += f + " ";
      tally.found[Key(v.invariant, seed)] = v.observed + " | " + features;
    }
    if (!kinds.empty() && outDir) {
      std::filesystem::create_directories(outDir);
      SaveProject((std::filesystem::path(outDir) / ("seed" + std::to_string(seed) + ".qv7")).string(),
                  c.generated.crossing, c.generated.options);
    }
    previous = c.generated;
  }
  std::filesystem::remove_all(scratch);
  PrintTables(tally, std::cout);
  // Most drawn crossings must pass the input check, or the generator is not covering the space.
  EXPECT_EQ(tally.accepted, wanted) << "the input check refused too many drawn crossings";

  std::cout << "\nViolations found:\n";
  for (const auto& [key, what] : tally.found) std::cout << "found " << key << "  " << what << "\n";
  const std::set<std::string> accepted = ReadAcceptedList();
  std::ostringstream unlisted;
  for (const auto& [key, what] : tally.found)
    if (!accepted.count(key)) unlisted << "  " << key << "  " << what << "\n";
  if (longRun) {
    std::cout << "\nViolations not in the reviewed list:\n" << unlisted.str();
    return;
  }
  EXPECT_TRUE(unlisted.str().empty()) << "violations not in " << AcceptedListPath() << ":\n" << unlisted.str();
  for (const std::string& key : accepted) {
    const std::uint64_t seed = std::stoull(key.substr(key.find(' ') + 1));
    // Only the seeds this run drew (the sanitizer pass draws fewer).
    if ((seed - 1) % kShards != static_cast<std::uint64_t>(shard) || seed > lastSeed) continue;
    EXPECT_TRUE(tally.found.count(key)) << "listed but no longer found (remove it from the list): " << key;
  }
}

INSTANTIATE_TEST_SUITE_P(Seeds, InvariantShard, ::testing::Range(0, kShards));

// The generator is a pure function of its seed: a written-out crossing is drawn again exactly.
TEST_F(InvariantsTest, TheSameSeedDrawsTheSameProjectFile) {
  const std::filesystem::path scratch =
      std::filesystem::temp_directory_path() / ("qv7_invariants_seed_" + std::to_string(::getpid()));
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
