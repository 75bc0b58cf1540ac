// The whole barrel-size search on the stored crossing with the real culvert computation:
// it ends on a barrel that meets the criteria, one size smaller does not, and the found
// barrel gives the stored case's published results.

#include <gtest/gtest.h>

#include "aop_data/reach_data.h"
#include "stored_aop_case.h"

namespace stored_search_test_file {

namespace {

TEST(StoredBarrelSearch, EndsOnTheSmallestBarrelThatMeetsTheCriteria) {
  qv7test::StoredAopCase c;
  ASSERT_TRUE(c.reach.OptimizeBarrelSize());
  AOP::ReachData& r = c.reach;
  const double found = c.culvert().m_rise;
  EXPECT_DOUBLE_EQ(c.culvert().m_span, found);
  EXPECT_TRUE(r.MeetsDesignCriteria());

  // The stored case's results after the search (ft/s, ft, lb/ft2; tolerance 0.01).
  EXPECT_TRUE(r.GetMobilityAcceptableQh());
  EXPECT_FALSE(r.GetBedStableQh());
  EXPECT_TRUE(r.GetLowerBedStableQp());
  EXPECT_NEAR(r.GetMaxShearAppliedQh(), 0.267, 0.01);
  EXPECT_NEAR(r.GetMaxShearAppliedQp(), 3.9271, 0.01);
  EXPECT_NEAR(r.GetPermissibleShearLowerLayer(), 3.9296, 0.01);
  EXPECT_NEAR(r.GetMaxCulvertVelocity(), 2.856, 0.01);
  EXPECT_NEAR(r.GetMinDepthInCulvert(), 0.121, 0.01);

  // One size smaller, embedded for its size and analysed outside the trial loop.
  if (found > 4.25) {
    bool smaller = false;
    bool reset = false;
    ASSERT_TRUE(r.StepBarrelSize(smaller, reset));
    EXPECT_DOUBLE_EQ(c.culvert().m_rise, found - 0.25);
    r.SetEmbedmentForBarrel();
    r.m_computed = false;
    ASSERT_TRUE(r.Compute());
    EXPECT_FALSE(r.MeetsDesignCriteria());
  }
}

}  // namespace

}  // namespace stored_search_test_file
