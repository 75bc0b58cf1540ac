// The crossing record: defaults, identifiers, copy semantics and its own operations.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/crossing/crossing.h"

namespace crossing_record_test_file {

namespace {

const char* const kNilGuidText = "00000000-0000-0000-0000-000000000000";

TEST(CrossingRecordDefaults, NewRecordWithoutCulverts) {
  const ECrossing crossing(false);
  EXPECT_TRUE(crossing.m_culverts.empty());
  EXPECT_EQ(crossing.m_runMode, 1);
  EXPECT_EQ(crossing.m_treeItemState, 96);
  EXPECT_EQ(crossing.m_currentFlowIndex, -1);
  EXPECT_EQ(crossing.m_rootMethod, 1);
  EXPECT_EQ(crossing.m_name, "Crossing");
  EXPECT_EQ(crossing.GetCrossingName(), "Crossing");
  EXPECT_EQ(crossing.m_existingCrossing, "Existing");
  EXPECT_FALSE(crossing.m_computed);
  EXPECT_FALSE(crossing.m_hasMapLocation);
  EXPECT_TRUE(crossing.m_hydrographTimes.empty());
  EXPECT_TRUE(crossing.m_hydrographFlows.empty());

  struct SizeCase {
    const char* name;
    size_t size;
    size_t expected;
  };
  const SizeCase sizes[] = {
      {"m_balanceIterations", crossing.m_balanceIterations.size(), 12},
      {"m_balanceConverged", crossing.m_balanceConverged.size(), 12},
      {"m_flowError", crossing.m_flowError.size(), 12},
      {"m_headwaterError", crossing.m_headwaterError.size(), 12},
      {"m_bracketRow", crossing.m_bracketRow.size(), 7},
      {"roadway stations", crossing.m_roadway.m_stations.size(), 15},
      {"roadway elevations", crossing.m_roadway.m_elevations.size(), 15},
  };
  for (const SizeCase& c : sizes) {
    EXPECT_EQ(c.size, c.expected) << c.name;
  }
  for (bool converged : crossing.m_balanceConverged) {
    EXPECT_FALSE(converged);
  }

  EXPECT_EQ(crossing.m_tailwaterChannel.m_channelType, 1);
  EXPECT_DOUBLE_EQ(crossing.m_tailwaterChannel.m_invertElevation, 0.0);
  EXPECT_EQ(crossing.m_roadway.m_roadwayType, 1);
  EXPECT_EQ(crossing.m_roadway.m_surface, 1);
  EXPECT_EQ(crossing.m_roadway.GetNumPoints(), 2);
  EXPECT_FALSE(crossing.m_roadway.m_culvertStationsSet);
}

TEST(CrossingRecordDefaults, NewRecordWithCulvertHoldsOneDefaultCulvert) {
  const ECrossing crossing(true);
  ASSERT_EQ(crossing.m_culverts.size(), 1u);
  EXPECT_EQ(crossing.m_culverts[0].m_name, "Culvert");
  EXPECT_EQ(crossing.m_culverts[0].m_shapeCode, 1);
  EXPECT_TRUE(crossing.m_crossGuid.valid);
}

bool IsVersion4(const GuidValue& guid) {
  return (guid.bytes[6] >> 4) == 4 && (guid.bytes[8] & 0xC0) == 0x80;
}

bool IsNil(const GuidValue& guid) {
  for (unsigned char b : guid.bytes) {
    if (b != 0) {
      return false;
    }
  }
  return true;
}

TEST(CrossingRecordIdentifiers, NewRecordsGetFreshVersion4Identifiers) {
  const ECrossing first(false);
  const ECrossing second(false);
  EXPECT_TRUE(first.m_crossGuid.valid);
  EXPECT_TRUE(IsVersion4(first.m_crossGuid));
  EXPECT_TRUE(IsVersion4(second.m_crossGuid));
  EXPECT_FALSE(IsNil(first.m_crossGuid));
  EXPECT_NE(first.m_crossGuid.bytes, second.m_crossGuid.bytes);

  for (const GuidValue* guid : {&first.m_detentionGuid, &first.m_outletGuid}) {
    EXPECT_TRUE(IsNil(*guid));
    EXPECT_TRUE(guid->valid);
  }
}

TEST(CrossingRecordIdentifiers, TextRoundTripAndParseFailures) {
  ECrossing crossing(false);
  char buffer[37];

  // Nil identifier: formatted although only the bytes are consulted.
  crossing.SetCrossGuid(GuidValue{});
  std::memset(buffer, 'x', sizeof(buffer));
  EXPECT_TRUE(crossing.GetCrossGuidText(buffer));
  EXPECT_STREQ(buffer, kNilGuidText);

  const std::string text = "6f1c2a3b-4d5e-4f60-8a7b-9c0d1e2f3a4b";
  EXPECT_TRUE(crossing.SetCrossGuidText(text));
  ASSERT_TRUE(crossing.GetCrossGuidText(buffer));
  EXPECT_EQ(std::string(buffer), text);
  EXPECT_EQ(crossing.GetCrossGuid().bytes[0], 0x6f);
  EXPECT_EQ(crossing.GetCrossGuid().bytes[15], 0x4b);

  EXPECT_FALSE(crossing.SetCrossGuidText("not a uuid"));
  EXPECT_TRUE(IsNil(crossing.m_crossGuid));
  EXPECT_FALSE(crossing.m_crossGuid.valid);

  // A version digit of 6 to f is kept, with the flag false.
  EXPECT_FALSE(crossing.SetCrossGuidText("6f1c2a3b-4d5e-9f60-8a7b-9c0d1e2f3a4b"));
  EXPECT_EQ(crossing.m_crossGuid.bytes[6], 0x9f);

  struct Other {
    bool (ECrossing::*set)(const std::string&);
    bool (ECrossing::*get)(char*) const;
    GuidValue ECrossing::*member;
  };
  const Other others[] = {
      {&ECrossing::SetDetentionGuidText, &ECrossing::GetDetentionGuidText,
       &ECrossing::m_detentionGuid},
      {&ECrossing::SetOutletGuidText, &ECrossing::GetOutletGuidText, &ECrossing::m_outletGuid},
  };
  for (const Other& o : others) {
    ECrossing c(false);
    ASSERT_TRUE((c.*o.get)(buffer));
    EXPECT_STREQ(buffer, kNilGuidText);
    EXPECT_TRUE((c.*o.set)(text));
    ASSERT_TRUE((c.*o.get)(buffer));
    EXPECT_EQ(std::string(buffer), text);
    EXPECT_FALSE((c.*o.set)("{123"));
    EXPECT_TRUE(IsNil(c.*o.member));
  }
}

TEST(CrossingRecordCopy, CulvertsDeepAopShared) {
  ECrossing source(true);
  source.m_output.m_reachData = std::make_shared<AOP::ReachData>();
  source.m_output.m_lowFlowData = std::make_shared<AOP::LowFlowData>();
  source.m_culverts[0].m_span = 4.0;

  ECrossing copy(source);
  copy.m_culverts[0].m_span = 6.0;
  copy.m_culverts[0].m_shapeStations[3][0] = 1.25;
  EXPECT_DOUBLE_EQ(source.m_culverts[0].m_span, 4.0);
  EXPECT_DOUBLE_EQ(source.m_culverts[0].m_shapeStations[3][0], 0.0);
  EXPECT_EQ(copy.m_crossGuid.bytes, source.m_crossGuid.bytes);

  EXPECT_EQ(copy.m_output.m_reachData.get(), source.m_output.m_reachData.get());
  EXPECT_EQ(copy.m_output.m_lowFlowData.get(), source.m_output.m_lowFlowData.get());
  copy.m_output.m_reachData->m_flowPeak = 250.0;
  EXPECT_DOUBLE_EQ(source.m_output.m_reachData->m_flowPeak, 250.0);
}

TEST(CrossingRecordCopy, SharedAopDataOutlivesTheSource) {
  std::weak_ptr<AOP::ReachData> reach;
  std::weak_ptr<AOP::LowFlowData> lowFlow;
  std::unique_ptr<ECrossing> copy;
  {
    ECrossing source(false);
    source.m_output.m_reachData = std::make_shared<AOP::ReachData>();
    source.m_output.m_lowFlowData = std::make_shared<AOP::LowFlowData>();
    reach = source.m_output.m_reachData;
    lowFlow = source.m_output.m_lowFlowData;
    copy = std::make_unique<ECrossing>(source);
  }
  EXPECT_FALSE(reach.expired());
  EXPECT_FALSE(lowFlow.expired());
  EXPECT_EQ(copy->m_output.m_reachData.get(), reach.lock().get());
  copy.reset();
  EXPECT_TRUE(reach.expired());
  EXPECT_TRUE(lowFlow.expired());
}

TEST(CrossingRecordCopy, AssignmentReleasesTheTargetsEarlierAopData) {
  ECrossing source(false);
  source.m_output.m_reachData = std::make_shared<AOP::ReachData>();
  ECrossing target(false);
  target.m_output.m_reachData = std::make_shared<AOP::ReachData>();
  target.m_output.m_lowFlowData = std::make_shared<AOP::LowFlowData>();
  const std::weak_ptr<AOP::ReachData> earlierReach = target.m_output.m_reachData;
  const std::weak_ptr<AOP::LowFlowData> earlierLowFlow = target.m_output.m_lowFlowData;

  target = source;
  EXPECT_TRUE(earlierReach.expired());
  EXPECT_TRUE(earlierLowFlow.expired());
  EXPECT_EQ(target.m_output.m_reachData.get(), source.m_output.m_reachData.get());
  EXPECT_EQ(target.m_output.m_lowFlowData, nullptr);

  // Assigning a crossing to itself keeps its only reference alive.
  const std::weak_ptr<AOP::ReachData> kept = source.m_output.m_reachData;
  target = ECrossing(false);
  ECrossing& alias = source;
  source = alias;
  EXPECT_FALSE(kept.expired());
}

// A culvert's outline stands in the column of its position; short tables are left alone.
TEST(CrossingRecordCulverts, DuplicateAndRemoveMoveTheOutlineColumns) {
  ECrossing crossing(false);
  for (int c = 0; c < 3; ++c) {
    EQV7CulvertCalcs culvert;
    culvert.m_name = std::string(1, static_cast<char>('A' + c));
    culvert.m_shapeCrowns.assign(4, std::vector<double>(6, 0.0));
    for (auto& row : culvert.m_shapeCrowns) row[static_cast<size_t>(c)] = 10.0 * (c + 1);
    crossing.m_culverts.push_back(culvert);
  }
  crossing.m_culverts[2].m_shapeStations.assign(2,
                                                std::vector<double>(2, 7.0));  // too short to move

  EXPECT_EQ(crossing.DuplicateCulvertAt(1, "-2"), 3);
  EXPECT_EQ(crossing.m_culverts[3].m_name, "B-2");
  EXPECT_EQ(crossing.m_culverts[3].m_shapeCrowns[2][3], 20.0);
  EXPECT_EQ(crossing.m_culverts[1].m_shapeCrowns[2][1], 20.0);

  EXPECT_TRUE(crossing.RemoveCulvertAt(0));
  ASSERT_EQ(crossing.m_culverts.size(), 3u);
  EXPECT_EQ(crossing.m_culverts[0].m_name, "B");
  EXPECT_EQ(crossing.m_culverts[0].m_shapeCrowns[1][0], 20.0);
  EXPECT_EQ(crossing.m_culverts[1].m_shapeCrowns[1][1], 30.0);
  EXPECT_EQ(crossing.m_culverts[2].m_shapeCrowns[1][2], 20.0);
  EXPECT_EQ(crossing.m_culverts[1].m_shapeStations[0][1], 7.0);

  for (int outside : {-1, 3, 99}) {
    EXPECT_EQ(crossing.DuplicateCulvertAt(outside, "x"), -1) << outside;
    EXPECT_FALSE(crossing.RemoveCulvertAt(outside)) << outside;
  }
  EXPECT_EQ(crossing.m_culverts.size(), 3u);
}

TEST(CrossingRecordNegativeLengths, ListsOnlyCulvertsWithANegativeEntry) {
  ECrossing crossing(false);
  for (const char* name : {"Left", "Middle", "Right"}) {
    EQV7CulvertCalcs culvert;
    culvert.m_name = name;
    crossing.m_culverts.push_back(culvert);
  }
  std::vector<std::string> names{"stale"};
  EXPECT_TRUE(crossing.GetNegativeLengthCulverts(names));
  EXPECT_TRUE(names.empty());

  crossing.m_output.m_effectiveBarrelLength = {-2.0, 40.0, -0.5};
  EXPECT_FALSE(crossing.GetNegativeLengthCulverts(names));
  EXPECT_EQ(names, (std::vector<std::string>{"Left", "Right"}));

  // A culvert without an entry is not listed.
  crossing.m_output.m_effectiveBarrelLength = {10.0, -1.0};
  EXPECT_FALSE(crossing.GetNegativeLengthCulverts(names));
  EXPECT_EQ(names, (std::vector<std::string>{"Middle"}));
}

TEST(CrossingRecordTailwater, DefaultInvertFromLowestOutlet) {
  struct Case {
    const char* what;
    int type;
    double invert;
    double expected;
  };
  const Case cases[] = {
      {"constant tailwater, invert 0", 6, 0.0, 100.7},
      {"rating curve, invert 0", 5, 0.0, 100.7},
      {"invert within 1e-6 of 0", 6, 5e-7, 100.7},
      {"invert already given", 6, 0.5, 0.5},
      {"irregular channel", 4, 0.0, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ECrossing crossing(false);
    EQV7CulvertCalcs invertData;
    invertData.m_siteData.m_siteDataOption = 2;
    invertData.m_siteData.m_outletElevation = 101.2;
    invertData.m_siteData.m_downstreamElevation = 90.0;  // ignored under option 2
    EQV7CulvertCalcs toeData;
    toeData.m_siteData.m_siteDataOption = 1;
    toeData.m_siteData.m_downstreamElevation = 100.7;
    toeData.m_siteData.m_outletElevation = 80.0;  // ignored under option 1
    EQV7CulvertCalcs otherOption;
    otherOption.m_siteData.m_siteDataOption = 3;
    otherOption.m_siteData.m_outletElevation = 50.0;
    otherOption.m_siteData.m_downstreamElevation = 50.0;
    crossing.m_culverts = {invertData, toeData, otherOption};
    crossing.m_tailwaterChannel.m_channelType = c.type;
    crossing.m_tailwaterChannel.m_invertElevation = c.invert;
    crossing.SetDefaultTailwaterInvert();
    EXPECT_DOUBLE_EQ(crossing.m_tailwaterChannel.m_invertElevation, c.expected);
  }

  ECrossing noCulvert(false);
  noCulvert.m_tailwaterChannel.m_channelType = 6;
  noCulvert.SetDefaultTailwaterInvert();
  EXPECT_DOUBLE_EQ(noCulvert.m_tailwaterChannel.m_invertElevation, 0.0);
}

TEST(CrossingRecordRoadway, PointCountAndVectorSizes) {
  struct Case {
    int requested;
    int points;
    size_t vectorSize;
  };
  const Case cases[] = {
      {3, 3, 15}, {15, 15, 15}, {40, 40, 40}, {5000, 5000, 5000}, {6000, 5000, 5000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.requested);
    RoadwayData roadway;
    roadway.m_stations[1] = 12.0;
    roadway.SetNumPoints(c.requested);
    EXPECT_EQ(roadway.GetNumPoints(), c.points);
    EXPECT_EQ(roadway.m_stations.size(), c.vectorSize);
    EXPECT_EQ(roadway.m_elevations.size(), c.vectorSize);
    EXPECT_DOUBLE_EQ(roadway.m_stations[1], 12.0);
  }
}

TEST(CrossingRecordRoadway, MinimumCrestElevation) {
  RoadwayData roadway;
  roadway.m_crestElevation = 110.0;
  roadway.m_elevations[0] = 90.0;
  EXPECT_DOUBLE_EQ(roadway.GetMinCrestElevation(), 110.0);  // constant roadway

  roadway.m_roadwayType = 2;
  roadway.SetNumPoints(3);
  roadway.m_elevations[0] = 112.0;
  roadway.m_elevations[1] = 108.5;
  roadway.m_elevations[2] = 111.0;
  roadway.m_elevations[3] = 95.0;  // beyond the points in use
  roadway.m_elevations[14] = 90.0;
  EXPECT_DOUBLE_EQ(roadway.GetMinCrestElevation(), 108.5);

  roadway.m_numPoints = 0;
  EXPECT_DOUBLE_EQ(roadway.GetMinCrestElevation(), 112.0);
}

}  // namespace

}  // namespace crossing_record_test_file
