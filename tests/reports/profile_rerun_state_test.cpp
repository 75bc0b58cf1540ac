// A culvert's profile rerun (for a picture, the profile table or a result file) leaves nothing in
// the crossing that the next analysis reads: analysed again after any number of reruns, a
// crossing gives the same results, bit for bit, as a copy that was never rerun. Generated
// crossings with and without an embedded barrel, in both unit systems.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "crossing_fixtures.h"
#include "crossing_generator.h"
#include "embedded_barrel.h"
#include "engine/crossing/analyze_crossing.h"
#include "foundation/settings/analysis_options.h"
#include "foundation/shape_db/shape_db.h"
#include "project/validation.h"
#include "sanitizer_sets.h"

namespace profile_rerun_state_test_file {

namespace {

// Comparing bytes is stricter than ==: 0.0 and -0.0 differ, a NaN matches a NaN of the same bits,
// and a change in the last bit counts. Two empty vectors are equal without reaching memcmp, which
// must not be given the null pointer that an empty vector's data() may return.
bool SameBits(const std::vector<double>& a, const std::vector<double>& b) {
  return a.size() == b.size() &&
         (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0);
}

template <typename Table>
bool SameBitsTable(const Table& a, const Table& b) {
  // The loop indexes b by a's size, so unequal row counts are turned away first. SameBits does the
  // same for the length of each row.
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (!SameBits(a[i], b[i])) return false;
  return true;
}

// Every per-flow result the tables, the report and the records read.
void ExpectSameAnalysis(const ECrossing& a, const ECrossing& b, const std::string& name) {
  const EQV7Output& x = a.m_output;
  const EQV7Output& y = b.m_output;
  // Pointers, so that no result is copied, with a label for the failure message. EXPECT rather
  // than ASSERT lets one call report several differing results.
  const std::pair<const char*, std::pair<const std::vector<double>*, const std::vector<double>*>>
      lists[] = {{"headwater", {&x.m_headwaterElev, &y.m_headwaterElev}},
                 {"tailwater elevation", {&x.m_TWELEV, &y.m_TWELEV}},
                 {"tailwater velocity", {&x.m_VEL, &y.m_VEL}},
                 {"overtopping flows", {&x.m_QOVERTOP, &y.m_QOVERTOP}}};
  for (const auto& [what, pair] : lists)
    EXPECT_TRUE(SameBits(*pair.first, *pair.second)) << name << ": " << what;
  const std::pair<const char*,
                  std::pair<const EQV7Output::DoubleTable*, const EQV7Output::DoubleTable*>>
      tables[] = {{"culvert flows", {&x.m_QP, &y.m_QP}},
                  {"culvert headwaters", {&x.m_culvertHeadwaterElev, &y.m_culvertHeadwaterElev}},
                  {"inlet control", {&x.m_TICH, &y.m_TICH}},
                  {"outlet control", {&x.m_TOCH, &y.m_TOCH}},
                  {"normal depth", {&x.m_TDNO, &y.m_TDNO}},
                  {"critical depth", {&x.m_TDCO, &y.m_TDCO}},
                  {"outlet depth", {&x.m_TDOUT, &y.m_TDOUT}},
                  {"outlet velocity", {&x.m_TVEL, &y.m_TVEL}},
                  {"face control", {&x.m_faceControlElevTable, &y.m_faceControlElevTable}},
                  {"throat control", {&x.m_throatControlElevTable, &y.m_throatControlElevTable}},
                  {"crest control", {&x.m_crestControlElevTable, &y.m_crestControlElevTable}},
                  {"length full", {&x.m_lengthFullTable, &y.m_lengthFullTable}}};
  for (const auto& [what, pair] : tables)
    EXPECT_TRUE(SameBitsTable(*pair.first, *pair.second)) << name << ": " << what;
  EXPECT_EQ(x.m_flowTypeTextTable, y.m_flowTypeTextTable) << name;
  // The loop below indexes b by a's count. A failed ASSERT returns from this helper only; the test
  // that called it goes on with the next crossing.
  ASSERT_EQ(a.m_culverts.size(), b.m_culverts.size());
  for (std::size_t c = 0; c < a.m_culverts.size(); ++c) {
    const auto& p = a.m_culverts[c].m_brokenBackData;
    const auto& q = b.m_culverts[c].m_brokenBackData;
    for (const auto& [s, t] : {std::pair{&p.m_upperBarrel, &q.m_upperBarrel},
                               std::pair{&p.m_middleBarrel, &q.m_middleBarrel},
                               std::pair{&p.m_lowerBarrel, &q.m_lowerBarrel}}) {
      EXPECT_TRUE(SameBits(s->m_dsDepthVec, t->m_dsDepthVec)) << name << ", culvert " << c;
      EXPECT_EQ(s->m_flowTypeNameVec, t->m_flowTypeNameVec) << name << ", culvert " << c;
    }
  }
}

// The reset comes first so that nothing set for the previous seed is carried over and the three
// settings after it are what the analysis sees.
void ApplyOptions(const invariants::ProjectOptions& options, int units) {
  ResetAnalysisOptions();
  SetUnitSystemFlag(static_cast<unsigned char>(units));
  SetOutletControlOptionValue(options.outletControl);
  SetExitLossOptionValue(options.exitLoss);
}

// Two copies of one generated crossing are taken through the same steps, except that the second
// has its profiles computed for its culverts and flows and is then analysed again. The copy
// analysed once is the reference, so no expected numbers are stored.
TEST(ProfileRerunStateTest, AnAnalysisAfterProfileRerunsIsTheFirstAnalysis) {
  qv7test::EnsureShapeDatabase();
  ASSERT_FALSE(g_shapeDatabase.empty());
  // The sanitizer pass takes fewer of each kind.
  constexpr int kPerKind = qv7test::kSanitizerPass ? 2 : 4;
  int embedded = 0, plain = 0;
  // Seed 13 is an embedded crossing whose analysis moved by 0.7 ft after a rerun.
  for (std::uint64_t seed = 1; seed < 400 && (embedded < kPerKind || plain < kPerKind); ++seed) {
    const invariants::GeneratedCrossing g = invariants::GenerateCrossing(seed);
    const bool withEmbedded = qv7test::HasEmbeddedBarrel(g.crossing);
    int& count = withEmbedded ? embedded : plain;
    // A kind that has its quota is passed over while the loop looks for the other kind. Seed 13 is
    // let through even then, so a count can end above kPerKind and the checks at the end use GE.
    if (count >= kPerKind && seed != 13) continue;
    // A seed counts once, however many of the two unit systems gave an analysis, and not at all
    // when both were skipped.
    bool used = false;
    for (int units : {0, 1}) {
      ApplyOptions(g.options, units);
      ECrossing once = g.crossing;
      std::vector<std::string> titles, messages;
      // A true return means the crossing cannot be run as generated; it is skipped, not failed.
      if (ValidateCrossingForRun(once, titles, messages)) continue;
      // Cleared so that m_computed, read after the call, tells of this analysis.
      once.m_computed = false;
      if (!AnalyzeCrossing(once, false) || !once.m_computed) continue;
      used = true;
      const std::string name = "seed " + std::to_string(seed) + (units ? ", SI" : ", U.S.") +
                               (withEmbedded ? ", embedded" : "");

      ECrossing rerun = g.crossing;
      // The result is not looked at: the same crossing passed this check above. The call is
      // repeated so that both copies take the same path to the analysis.
      ValidateCrossingForRun(rerun, titles, messages);
      rerun.m_computed = false;
      ASSERT_TRUE(AnalyzeCrossing(rerun, false)) << name;
      // The loop stops before the last row: with GetNumFlows() at 11, f runs from 0 to 9.
      const int flows = rerun.m_output.m_crossingFlow.GetNumFlows() - 1;
      for (std::size_t c = 0; c < rerun.m_culverts.size(); ++c)
        for (int f = 0; f < flows; ++f)
          ComputeWaterSurfaceProfile(rerun.m_culverts[c], f, static_cast<int>(c), rerun);
      // Back to the value the flag had before the first analysis, so that both analyses start
      // alike.
      rerun.m_computed = false;
      ASSERT_TRUE(AnalyzeCrossing(rerun, false)) << name;
      ExpectSameAnalysis(once, rerun, name);
    }
    if (used) ++count;
  }
  // Without these two checks the test would pass even if every generated crossing had been
  // skipped.
  EXPECT_GE(embedded, kPerKind);
  EXPECT_GE(plain, kPerKind);
  ResetAnalysisOptions();
}

}  // namespace

}  // namespace profile_rerun_state_test_file
