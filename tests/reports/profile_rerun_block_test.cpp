// A culvert's profile rerun leaves the crossing's whole output block as the analysis left it,
// every member bit for bit, but for the profile and the working values of the flow that the
// plot reads: the rerun saves one flow row, so a member it writes outside that row would
// show here. Generated crossings of every kind, both unit systems.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "crossing_fixtures.h"
#include "crossing_generator.h"
#include "engine/crossing/analyze_crossing.h"
#include "foundation/settings/analysis_options.h"
#include "foundation/shape_db/shape_db.h"
#include "project/validation.h"

namespace profile_rerun_block_test_file {

namespace {

using Out = EQV7Output;

bool Same(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }
bool Same(int a, int b) { return a == b; }
bool Same(bool a, bool b) { return a == b; }
bool Same(const std::string& a, const std::string& b) { return a == b; }
template <class T>
bool Same(const std::vector<T>& a, const std::vector<T>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (!Same(static_cast<T>(a[i]), static_cast<T>(b[i]))) return false;
  return true;
}
bool Same(const TailwaterRatingCurve& a, const TailwaterRatingCurve& b) {
  return a.m_filled == b.m_filled && a.m_numRows == b.m_numRows &&
         Same(a.m_invertElevation, b.m_invertElevation) && Same(a.m_flows, b.m_flows) &&
         Same(a.m_elevations, b.m_elevations) && Same(a.m_velocities, b.m_velocities);
}

// Every member but those a rerun may change for the plot: the profile and the current working
// values, the discharge data and the AOP records (compared below).
// clang-format off
#define QV7_BLOCK_MEMBERS(X) \
  X(m_tailwaterRatingCurve) \
  X(m_culvertHeadwaterElev) \
  X(m_TICH) \
  X(m_TOCH) \
  X(m_headwaterRatioTable) \
  X(m_TDNO) \
  X(m_TDCO) \
  X(m_TVEL) \
  X(m_TDOUT) \
  X(m_outletHydraulicDepthTable) \
  X(m_crestControlElevTable) \
  X(m_faceControlElevTable) \
  X(m_throatControlElevTable) \
  X(m_ratingFlows) \
  X(m_QP) \
  X(m_ratingHeadwaters) \
  X(m_outletReferenceElev) \
  X(m_ratingControl) \
  X(m_flowTypeCodeTable) \
  X(m_flowTypeTextTable) \
  X(m_steepInletControlFlags) \
  X(m_mildInletControlFlags) \
  X(m_refinementFlags) \
  X(m_lengthFullTable) \
  X(m_lengthFreeTable) \
  X(m_lastStepTable) \
  X(m_meanSlopeTable) \
  X(m_firstDepthTable) \
  X(m_lastDepthTable) \
  X(m_throatElev) \
  X(m_crestElev) \
  X(m_sideTaperLength) \
  X(m_fallLength) \
  X(m_throatLength) \
  X(m_miterLength) \
  X(m_siteGeometryCulvert) \
  X(m_throatElevSet) \
  X(m_crestElevSet) \
  X(m_inletInvertElev) \
  X(m_QOVERTOP) \
  X(m_outletInvertElev) \
  X(m_barrelLength) \
  X(m_barrelSlope) \
  X(m_barrelInletStation) \
  X(m_barrelOutletStation) \
  X(m_effectiveBarrelLength) \
  X(m_TWELEV) \
  X(m_TWCRITELEV) \
  X(m_TWDEPTH) \
  X(m_TWFROUDE) \
  X(m_TWSHEAR) \
  X(m_VEL) \
  X(m_culvertInletControlDepth) \
  X(m_culvertOutletControlDepth) \
  X(m_culvertHeadwaterElevation) \
  X(m_headwaterElev) \
  X(m_roadwayHeadwaters)
// clang-format on

// The members that differ, by name; the discharge data by their flows and names.
std::string Differences(const Out& a, const Out& b) {
  std::ostringstream out;
#define QV7_COMPARE(member) \
  if (!Same(a.member, b.member)) out << " " #member;
  QV7_BLOCK_MEMBERS(QV7_COMPARE)
#undef QV7_COMPARE
  const int n = a.m_crossingFlow.GetNumFlows();
  if (n != b.m_crossingFlow.GetNumFlows()) out << " flow count";
  for (int i = 0; i < n; ++i)
    if (!Same(a.m_crossingFlow.GetFlowFromIndex(i), b.m_crossingFlow.GetFlowFromIndex(i)))
      out << " flow " << i;
  if (a.m_reachData != b.m_reachData || a.m_lowFlowData != b.m_lowFlowData) out << " AOP records";
  return out.str();
}

void ApplyOptions(const invariants::ProjectOptions& options, int units) {
  ResetAnalysisOptions();
  SetUnitSystemFlag(static_cast<unsigned char>(units));
  SetOutletControlOptionValue(options.outletControl);
  SetExitLossOptionValue(options.exitLoss);
}

// The sanitizer pass runs the engine ten times slower: fewer crossings there.
#if defined(QV7_SANITIZED)
constexpr std::uint64_t kSeeds = 3;
#else
constexpr std::uint64_t kSeeds = 10;
#endif

TEST(ProfileRerunBlockTest, ARerunLeavesEveryMemberOfTheBlockButThePlotsOwn) {
  qv7test::EnsureShapeDatabase();
  ASSERT_FALSE(g_shapeDatabase.empty());
  int crossings = 0;
  for (std::uint64_t seed = 1; seed <= kSeeds; ++seed) {
    const invariants::GeneratedCrossing g = invariants::GenerateCrossing(seed);
    for (int units : {0, 1}) {
      ApplyOptions(g.options, units);
      ECrossing crossing = g.crossing;
      std::vector<std::string> titles, messages;
      if (ValidateCrossingForRun(crossing, titles, messages)) continue;
      crossing.m_computed = false;
      if (!AnalyzeCrossing(crossing, false) || !crossing.m_computed) continue;
      ++crossings;
      const int flows = crossing.m_output.m_crossingFlow.GetNumFlows() - 1;
      for (std::size_t c = 0; c < crossing.m_culverts.size(); ++c) {
        for (int f = 0; f < flows; ++f) {
          const Out before = crossing.m_output;
          ComputeWaterSurfaceProfile(crossing.m_culverts[c], f, static_cast<int>(c), crossing);
          const std::string differ = Differences(before, crossing.m_output);
          ASSERT_EQ(differ, "") << "seed " << seed << (units ? ", SI" : ", U.S.") << ", culvert "
                                << c << ", flow " << f;
        }
      }
    }
  }
  EXPECT_GE(crossings, static_cast<int>(kSeeds));
  ResetAnalysisOptions();
}

// A member added to the block must be named in the comparison above, and in the flow-row
// lists of the snapshot when it is indexed by flow.
static_assert(sizeof(Out) == 3536, "a member was added to EQV7Output");

}  // namespace

}  // namespace profile_rerun_block_test_file
