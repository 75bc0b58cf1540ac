// Seed 15000232 (U.S., USU exit loss, profiles): four culverts under a 7.69 ft rectangular
// channel (n 0.0488, S 0.0248) whose tailwater rises past every rating row's own. Culvert 3,
// four 5.59 x 4.95 ft concrete boxes 259.08 ft long, runs full behind an outlet drowned 9 ft at
// the tailwater of 1,206.478 cfs, where its rating lies far above the rating rows rated at
// their own lower tailwaters. The host link's inversion of a culvert at a headwater searched
// from those rows once: its lower row's flow (1,044.5 cfs) already needed more than the asked
// headwater, the search failed and gave its best trial, 345.0 cfs at 107.931 ft, so the link
// answered 1,206.478 cfs at 107.921 ft while the crossing's analysis at that flow lands at
// 107.931 ft with the culvert at 294.5 cfs, its sum 4.2 % over the flow.
//
// By hand at 107.931 ft: the channel's normal depth at 1,206.478 cfs is 15.4571 ft (A 118.87
// ft^2, R 3.0792 ft, V 1.486/0.0488 R^(2/3) S^(1/2) = 10.150 ft/s), the tailwater 92.3686 +
// 15.4571 = 107.8257 ft. The boxes' area 4 x 5.5918 x 4.9527 = 110.778 ft^2, R 1.31322 ft; the
// full barrel's friction 29 n^2 L / R^(4/3) = 29 x 0.012^2 x 259.0856 / 1.43810 = 0.75235
// velocity heads, Ke 0.2; the channel, faster than the barrel, saves the whole exit velocity
// head (USU). So V = sqrt(64.4 x (107.931 - 107.8257) / 0.95235) = 2.6684 ft/s and Q = 295.6 cfs.
#include <gtest/gtest.h>

#include <memory>

#include "app/host_flow_search.h"
#include "found_crossings.h"

namespace stale_rating_row_inversion_found_test_file {

namespace {

using namespace invariants;

constexpr const char* kFile = "inverse-seed15000232.qv7";
constexpr int kCulvert = 3;
constexpr double kLinkFlow = 1206.478;  // cfs
constexpr double kLanding = 107.931;    // ft
constexpr double kHandFlow = 295.6;     // cfs at kLanding, by hand above
// cfs: the inversion stops within 0.001 ft, some 1.4 cfs on this rating (Q / 2 (HW - TW)).
constexpr double kInversionStop = 2.0;

TEST(StaleRatingRowInversionFoundTest, TheCulvertsFlowAtAHeadwaterIsTheFullBarrelsByHand) {
  ForEveryFoundOption(kFile, [](const CheckedCrossing& c, const FoundOptions&) {
    ApplyOptions(c.generated.options);
    const std::unique_ptr<CrossingHydraulics> h =
        MakeEngineHydraulics(c.generated.crossing, std::nullopt);
    ASSERT_TRUE(h);
    const double tailwater = h->ChannelTailwater(kLinkFlow);
    EXPECT_NEAR(tailwater, 107.8257, 0.0005) << "the channel's normal depth by hand";
    EXPECT_NEAR(h->CulvertFlow(kCulvert, kLanding, tailwater, kLinkFlow), kHandFlow,
                kInversionStop);
  });
}

// The crossing as found: the host link's flow at its headwater balances in the analysis.
TEST(StaleRatingRowInversionFoundTest, TheLinksFlowBalances) {
  ForEveryFoundOption(kFile, [](const CheckedCrossing& c, const FoundOptions&) {
    for (const Violation& v : CheckInverse(c)) ADD_FAILURE() << v.kind << ": " << v.observed;
  });
}

}  // namespace

}  // namespace stale_rating_row_inversion_found_test_file
