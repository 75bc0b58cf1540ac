// Seed 9109246: three culverts under an irregular channel (U.S., USU exit loss, full-flow
// option), the tailwater over the road's crest. Culvert 2, one 1.70 ft concrete pipe with a
// slope-tapered inlet and two breaks, has a runout of 56.92 ft that falls 0.008 ft and so takes
// the level barrel's profile. Under the rows' tailwater (145.52 ft, 54.2 ft over the outlet) the
// barrel runs full, but from the flow at which the runout's critical depth reaches the rise
// (some 26 cfs) the runout's full-barrel shortcut handed the steep segment above the crown
// instead of its pressure line: alone at that tailwater the headwater fell from 153.71 ft at
// 24.78 cfs to 108.91 ft at 26.02 cfs, 36.6 ft under the tailwater, and jumped back over it
// between 51.5 and 54.1 cfs (122.46 to 184.58 ft). The balance placed the culvert at
// 52.30 cfs on that window in rows 1 and 2: its flow records showed 123.36 ft against the
// crossing's 145.56 ft. By hand at 24.78 cfs (V 10.907 ft/s, full-barrel Sf 0.02426, Ke 0.2):
// 145.517 + 0.02426 x 238.41 + 0.106 V^2/64.4 + 1.2 V^2/64.348 = 153.71 ft. A seam of the same
// hand-over lay where the runout's friction passes its bed (S 0.000144, at 1.9 cfs): the march
// below started the runout's line at the outlet's energy, the tailwater plus the velocity head,
// and above at the tailwater, so the headwater stood 0.010 ft over the full barrel's and fell
// 0.009 ft there (145.5746 ft at 1.884 cfs to 145.5658 ft at 1.922 cfs).
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/crossing/analyze_crossing.h"
#include "found_crossings.h"

namespace broken_back_level_runout_found_test_file {

namespace {

using namespace invariants;

constexpr const char* kFile = "rsql-culvert-headwater-seed9109246.qv7";
constexpr double kPi = 3.141592653589793;

// A barrel segment by horizontal length (ft) and fall (ft).
struct Reach {
  double length, fall;
};

// A found crossing's culvert, its barrel (n 0.012) and the still tailwater (ft) it is swept under.
struct FoundCulvert {
  const char* file;
  int culvert;
  double tailwater;
  bool box;
  double span, rise;           // ft
  std::vector<Reach> reaches;  // upstream first
  std::vector<double> bands;   // cfs, pairs of first and last flow of a sweep
  // Whether the reaches are the barrel's own ends; a culvert on embankment data has its ends
  // where the embankment puts them, and only the rating's steps are compared by hand.
  bool ends = true;
};

const FoundCulvert kCulverts[] = {
    // Across the runout's friction passing its bed (1.9 cfs) and across its critical depth at
    // the rise (26 cfs).
    {kFile,
     1,
     145.5165,  // the crossing's rows at 9,998 and 13,487 cfs
     false,
     1.7008,
     1.7008,
     {{52.9926, 104.2719 - 103.2471}, {128.4983, 103.2471 - 91.2933}, {56.9208, 91.2933 - 91.2851}},
     {1.5, 2.5, 24.0, 56.0}},
    // Seed 5102565 (U.S., USU, full-flow option): a double broken-back 8.33 x 3.77 ft box whose
    // runout of 20.11 ft falls 0.006 ft. Under the row's tailwater at the link's flow its
    // rating fell 0.10 ft (113.10 ft at 79.72 cfs to 113.00 ft at 80.07 cfs), the velocity head
    // V^2/2g = 0.101 ft at V 2.55 ft/s where the full box's friction passes the runout's bed
    // (Sf = S = 0.000298 at 79.9 cfs), and the row's 55.7 cfs and the search's 132.5 cfs at the
    // row's headwater stood on its two sides.
    {"inverse-seed5102565.qv7",
     5,
     112.86,
     true,
     8.3312,
     3.7691,
     {{18.1758, 101.7372 - 101.6596},
      {5.6203, 101.6596 - 100.8483},
      {20.1135, 100.8483 - 100.8423}},
     {75.0, 85.0},
     false},
};

// The full barrel's headwater by hand under a still tailwater: the grade line climbs from the
// tailwater by the friction over every segment and each break's bend loss (K 0.25 per 22.5
// degrees), the headwater (1 + Ke) velocity heads above it.
double HandHeadwater(const FoundCulvert& k, double q, double ke) {
  const double area = k.box ? k.span * k.rise : kPi * k.rise * k.rise / 4.0;
  const double radius = k.box ? area / (2.0 * (k.span + k.rise)) : k.rise / 4.0;
  const double v = q / area;
  const double sf = std::pow(0.012 * q / (1.486 * area * std::pow(radius, 2.0 / 3.0)), 2.0);
  double hw = k.tailwater + (1.0 + ke) * v * v / 64.348;
  for (const Reach& r : k.reaches) hw += sf * r.length;
  for (std::size_t i = 0; i + 1 < k.reaches.size(); ++i) {
    const double angle = std::fabs(std::atan(k.reaches[i].fall / k.reaches[i].length) -
                                   std::atan(k.reaches[i + 1].fall / k.reaches[i + 1].length)) *
                         180.0 / kPi;
    hw += 0.25 * angle / 22.5 * v * v / 64.4;
  }
  return hw;
}

TEST(BrokenBackLevelRunoutFoundTest, TheCulvertRunsFullAcrossItsRunoutsHandOvers) {
  for (const FoundCulvert& k : kCulverts) {
    SCOPED_TRACE(k.file);
    ResetProgramState();
    CheckedCrossing c;
    ASSERT_TRUE(OpenFoundCrossing(k.file, c));
    ApplyOptions(c.generated.options);
    // The sanitizer pass steps 0.5 %: each band still crosses its hand-overs.
    const double ratio = qv7test::kSanitizerPass ? 1.005 : 1.001;
    std::vector<double> flows;
    for (std::size_t b = 0; b + 1 < k.bands.size(); b += 2)
      for (double q = k.bands[b]; q <= k.bands[b + 1]; q *= ratio) flows.push_back(q);
    ECrossing alone = CulvertAloneUnderStillTailwater(c, k.culvert, k.tailwater, flows);
    ASSERT_EQ(alone.m_culverts.size(), 1u);
    ASSERT_TRUE(AnalyzeCrossing(alone, false));
    const EQV7Output& o = alone.m_output;
    const double ke = alone.m_culverts[0].m_entranceLossCoefficient;
    for (std::size_t f = 0; f < flows.size(); ++f) {
      SCOPED_TRACE(flows[f]);
      const double hw = o.m_culvertHeadwaterElev[f][0];
      if (k.ends) {
        EXPECT_NEAR(hw, HandHeadwater(k, flows[f], ke), 0.005);
      }
      if (f == 0 || !(flows[f] > flows[f - 1])) continue;
      // Each step of the sweep is the full barrel's own step by hand.
      const double step = hw - o.m_culvertHeadwaterElev[f - 1][0];
      EXPECT_GT(step, 0.0) << "the rating falls";
      EXPECT_NEAR(step, HandHeadwater(k, flows[f], ke) - HandHeadwater(k, flows[f - 1], ke), 0.002);
    }
  }
  ResetProgramState();
}

TEST(BrokenBackLevelRunoutFoundTest, FlowRecordsGiveTheCrossingHeadwaterUnderEveryOption) {
  CheckOneAnswerFilesUnderEveryOption(kFile, "level_runout");
}

}  // namespace

}  // namespace broken_back_level_runout_found_test_file
