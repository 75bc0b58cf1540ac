// The calculation base: calculation-type setters and GUID identity.
#include <gtest/gtest.h>

#include <set>
#include <thread>
#include <vector>

#include "channel/channel_calcs.h"

namespace hyd_calcs_test_file {

using ChannelCalcs::EChannelCalcs;

// Checks a new calculator's defaults, its calculation-type setters and its GUID, then two helpers
// of the tailwater channel data. The GUID tests follow one identity through copying, resetting and
// parsing from text, and then compare identities drawn on parallel threads. Each test builds its
// own objects, so the tests do not depend on their order.
TEST(HydCalcs, CalcTypeSetters) {
  EChannelCalcs c;
  EXPECT_EQ(c.GetCalcType(), 1);
  c.SetCalcType(0);
  EXPECT_EQ(c.GetCalcType(), 0);
  // A refused value leaves the stored type at 0; SetCalcTypeAny below accepts the 2 that is
  // refused here.
  for (int bad : {2, -1, 7}) {
    c.SetCalcType(bad);
    EXPECT_EQ(c.GetCalcType(), 0) << bad;
  }
  c.SetCalcTypeAny(2);
  EXPECT_EQ(c.GetCalcType(), 2);
}

TEST(HydCalcs, DefaultsOfANewCalculator) {
  EChannelCalcs c;
  EXPECT_EQ(c.m_name, "Channel Analysis");
  EXPECT_EQ(c.GetCalcKind(), 0);
  EXPECT_EQ(c.m_manningsN, 0.015);
  EXPECT_EQ(c.GetShearStress(), 1.5);
  EXPECT_TRUE(c.m_useStationN);
  EXPECT_EQ(c.m_channel.m_channelType, kTailwaterRectangular);
  EXPECT_TRUE(c.m_channel.m_flag);
  EXPECT_EQ(c.m_channel.m_crossSection.m_numPoints, 3);
  EXPECT_EQ(c.m_channel.m_crossSection.m_stations, (std::vector<double>{0, 0, 0}));
  EXPECT_FALSE(c.BoolQuery1());
  EXPECT_TRUE(c.BoolQuery2());
  EXPECT_TRUE(c.BoolQuery3());
}

TEST(HydCalcs, GuidIdentity) {
  EChannelCalcs a, b;
  EXPECT_TRUE(a.GetGuid().valid);
  EXPECT_NE(a.GetGuid(), b.GetGuid());
  EXPECT_EQ(a.GetGuidText()[14], '4');  // version 4
  EChannelCalcs copy = a;
  EXPECT_EQ(copy.GetGuid(), a.GetGuid());
  // Held by value, because Reset(0) gives the calculator a new identity.
  const GuidValue before = a.GetGuid();
  a.Reset(0);
  EXPECT_NE(a.GetGuid(), before);

  EXPECT_FALSE(a.SetGuidFromText(""));
  EXPECT_FALSE(a.GetGuid().valid);
  EXPECT_EQ(a.GetGuid(), GuidValue{});
  EXPECT_TRUE(a.SetGuidFromText("3F2504E0-4F89-41D3-9A0C-0305E82C3301"));
  EXPECT_EQ(a.GetGuidText(), "3f2504e0-4f89-41d3-9a0c-0305e82c3301");
}

TEST(HydCalcs, GuidsDrawnOnSeveralThreadsDiffer) {
  std::vector<std::vector<GuidValue>> drawn(4);
  std::vector<std::thread> threads;
  for (auto& out : drawn) {
    // Each thread appends to its own inner vector, and the outer one is not resized while they
    // run, so no lock is needed.
    threads.emplace_back([&out] {
      for (int i = 0; i < 50; ++i) out.push_back(EChannelCalcs().GetGuid());
    });
  }
  for (auto& t : threads) t.join();
  std::set<std::string> texts;
  for (const auto& out : drawn)
    for (const GuidValue& g : out) texts.insert(GuidToString(g));
  // Four threads draw 50 GUIDs each; the set drops duplicates, so one repeat would give 199.
  EXPECT_EQ(texts.size(), 200u);
}

TEST(TailwaterChannel, UpdateIrregularInvert) {
  TailwaterChannelData tw;
  tw.m_invertElevation = 5;
  tw.m_crossSection.m_elevations = {4, 1.5, 3, -2};
  // Counting all four would give -2; the first three give 1.5.
  tw.m_crossSection.m_numPoints = 3;  // the fourth point is not counted
  tw.UpdateIrregularInvert();
  EXPECT_EQ(tw.m_invertElevation, 5);  // only type 4 changes it
  tw.m_channelType = kTailwaterIrregular;
  tw.UpdateIrregularInvert();
  EXPECT_EQ(tw.m_invertElevation, 1.5);
  tw.m_crossSection.m_numPoints = 0;
  // With no points counted the old 1.5 is not kept: the invert becomes the largest double.
  tw.UpdateIrregularInvert();
  EXPECT_EQ(tw.m_invertElevation, std::numeric_limits<double>::max());
}

TEST(TailwaterChannel, AllManningsNPositive) {
  ChannelCrossSection s;
  s.m_manningsN = {0.03, 0.02, 0};
  EXPECT_TRUE(s.AllManningsNPositive(true));
  s.m_manningsN = {0.03, -0.01, 0.05};
  EXPECT_FALSE(s.AllManningsNPositive(true));
  EXPECT_TRUE(s.AllManningsNPositive(false));
}

}  // namespace hyd_calcs_test_file
