// Broken-back data: segment defaults and the type kept equal in all four places.

#include <gtest/gtest.h>

#include "engine/records/broken_back_data.h"

namespace broken_back_data_test_file {

namespace {

TEST(BrokenBackDataDefaults, ThreeSegmentsInOrder) {
  const brokenBack::BrokenBackData data;
  EXPECT_EQ(data.m_brokenBackType, 0);
  EXPECT_EQ(data.m_runoutMaterial, 1);
  EXPECT_TRUE(data.m_runoutMaterialName.empty());
  EXPECT_DOUBLE_EQ(data.m_runoutManningsN, 0.0);
  EXPECT_DOUBLE_EQ(data.m_runoutBottomManningsN, 0.0);
  const brokenBack::BrokenBackCulvertData* segments[] = {&data.m_upperBarrel, &data.m_middleBarrel,
                                                         &data.m_lowerBarrel};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const brokenBack::BrokenBackCulvertData& s = *segments[i];
    EXPECT_EQ(s.m_segmentIndex, i);
    EXPECT_EQ(s.m_brokenBackType, 1);
    EXPECT_DOUBLE_EQ(s.m_incomingSequentDepth, -1.0);
    EXPECT_TRUE(s.m_marchBothDirections);
    EXPECT_TRUE(s.m_depthsDecrease);
    EXPECT_FALSE(s.m_directionFixed);
    EXPECT_EQ(s.m_marchDirection, 0);
    EXPECT_FALSE(s.m_jumpInSegment);
    EXPECT_TRUE(s.m_normalDepthVec.empty());
    EXPECT_TRUE(s.m_flowTypeVec.empty());
    EXPECT_TRUE(s.m_profileText.empty());
  }
}

TEST(BrokenBackDataType, SetterKeepsAllFourCopiesEqual) {
  brokenBack::BrokenBackData data;
  const int sequence[] = {2, 1, 3, 0};
  for (int type : sequence) {
    SCOPED_TRACE(type);
    data.SetBrokenBackType(type);
    EXPECT_EQ(data.m_brokenBackType, type);
    EXPECT_EQ(data.m_upperBarrel.m_brokenBackType, type);
    EXPECT_EQ(data.m_middleBarrel.m_brokenBackType, type);
    EXPECT_EQ(data.m_lowerBarrel.m_brokenBackType, type);
  }
}

TEST(BrokenBackDataCopy, AssignmentCopiesSegmentsWithTheirIndices) {
  brokenBack::BrokenBackData source;
  source.SetBrokenBackType(2);
  source.m_runoutMaterialName = "Corrugated Steel";
  source.m_middleBarrel.m_profileElevations = {101.0, 100.5};
  brokenBack::BrokenBackData target;
  target = source;
  source.m_middleBarrel.m_profileElevations.clear();
  EXPECT_EQ(target.m_lowerBarrel.m_brokenBackType, 2);
  EXPECT_EQ(target.m_runoutMaterialName, "Corrugated Steel");
  EXPECT_EQ(target.m_middleBarrel.m_segmentIndex, 1);
  EXPECT_EQ(target.m_middleBarrel.m_profileElevations, (std::vector<double>{101.0, 100.5}));
}

}  // namespace

}  // namespace broken_back_data_test_file
