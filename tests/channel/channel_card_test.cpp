// The CHANNELCALC card block: exact layout, reading back, legacy cards and damaged counts.
#include <gtest/gtest.h>

#include "channel/channel_calcs.h"
#include "foundation/text/card_format.h"
#include "channel_test_support.h"
#include "support/test_support.h"

namespace channel_card_test_file {

using ChannelCalcs::EChannelCalcs;

namespace {

// Every field is set by hand and nothing is computed, so the block depends only on reading and
// writing. The write test compares this object with the golden file and the read test compares the
// file with this object, so a value changed here must change in the golden file too.
EChannelCalcs GoldenCalculator() {
  EChannelCalcs c;
  c.m_name = "Test Channel";
  // The notes hold a CR LF inside the text, so the round trip also covers a value that spans two
  // lines.
  c.m_notes = "Line one\r\nLine two";
  c.m_latitude = 35.5;
  c.m_longitude = -106.25;
  c.m_channelType = ChannelCalcs::kCustomSection;
  c.m_zScale = 2;
  c.SetCalcType(1);
  c.SetFlow(79.474);
  c.m_sideSlope1 = 2;
  c.m_sideSlope2 = 3;
  c.m_width = 6;
  c.m_depth = 1.5;
  c.m_longSlope = 0.002;
  c.m_manningsN = 0.03;
  c.m_pipeDiameter = 0;
  c.m_hydRadius = 1.25;
  c.m_permShearStress = 1.5;
  // This is unit weight times depth times slope for the values above: 62.4 * 1.5 * 0.002 = 0.1872.
  c.m_calcMaxShearStress = 0.1872;
  c.m_calcAvgShearStress = 0.125;
  // With width 6, depth 1.5 and side slopes 2 and 3, the area is 6 * 1.5 + (2 + 3) * 1.5 * 1.5 / 2
  // = 14.625, and the top width below is 6 + (2 + 3) * 1.5 = 13.5.
  c.m_areaOfFlow = 14.625;
  c.m_aveVelocity = 2.25;
  c.m_wettedPerimeter = 14.0975;
  c.m_topWidth = 13.5;
  c.m_froude = 0.5;
  c.m_criticalDepth = 0.8661;
  c.m_criticalTopWidth = 10.3305;
  c.m_criticalVelocity = 4.25;
  c.m_criticalSlope = 0.0123;
  c.m_stabilityFactor = 8.0128;
  c.m_rise = 2.5;
  c.m_span = 4;
  ChannelCrossSection& s = c.m_channel.m_crossSection;
  s.m_readOnly = true;
  // The point count is not set here; the three lists have three entries each to match the 3 that
  // the read test expects.
  s.m_stations = {0, 6, 12};
  s.m_elevations = {10, 0, 10};
  s.m_manningsN = {0.03, 0.025, 0};
  EXPECT_TRUE(c.SetGuidFromText("3f2504e0-4f89-41d3-9a0c-0305e82c3301"));
  return c;
}

std::string WriteBlock(EChannelCalcs& c, const std::string& path) {
  return channeltest::WriteCards(path, [&](FILE* f) { return c.WriteToFile(f); });
}

// Reads a block from the given bytes into c; returns ReadFromFile's result.
bool ReadBlock(EChannelCalcs& c, const std::string& bytes) {
  return channeltest::ReadCards(bytes, [&](FILE* f) { return c.ReadFromFile(f); });
}

}  // namespace

TEST(ChannelCard, WritesTheHandWrittenGoldenBlock) {
  qv7test::ScopedTempDir dir;
  EChannelCalcs c = GoldenCalculator();
  const std::string golden = qv7test::ReadFileBytes(std::string(QV7_SOURCE_DIR) +
                                                    "/tests/channel/data/channel_calc.golden");
  // Stops here on empty golden data, so that the failure is not taken for a layout difference.
  ASSERT_FALSE(golden.empty());
  EXPECT_EQ(WriteBlock(c, dir.path() + "out.txt"), golden);
}

TEST(ChannelCard, ReadingTheGoldenBlockGivesEqualFields) {
  const std::string golden = qv7test::ReadFileBytes(std::string(QV7_SOURCE_DIR) +
                                                    "/tests/channel/data/channel_calc.golden");
  EChannelCalcs want = GoldenCalculator();
  EChannelCalcs got;
  // Reading starts at the block's keyword, as an owner that recognised CHANNELCALC would.
  ASSERT_TRUE(ReadBlock(got, golden));
  EXPECT_EQ(got.m_name, want.m_name);
  EXPECT_EQ(got.m_notes, want.m_notes);
  EXPECT_EQ(got.GetGuid(), want.GetGuid());
  EXPECT_EQ(got.GetCalcType(), 1);
  EXPECT_EQ(got.m_channelType, want.m_channelType);
  EXPECT_EQ(got.m_zScale, 2);
  // Pointers to members let one loop compare all these fields. A failure is traced by its index in
  // this list, counted from 0: index 2 is the flow, index 6 the depth. A new double card needs an
  // entry here and a value in GoldenCalculator.
  const double EChannelCalcs::*fields[] = {
      &EChannelCalcs::m_latitude,
      &EChannelCalcs::m_longitude,
      &EChannelCalcs::m_flow,
      &EChannelCalcs::m_sideSlope1,
      &EChannelCalcs::m_sideSlope2,
      &EChannelCalcs::m_width,
      &EChannelCalcs::m_depth,
      &EChannelCalcs::m_longSlope,
      &EChannelCalcs::m_manningsN,
      &EChannelCalcs::m_pipeDiameter,
      &EChannelCalcs::m_hydRadius,
      &EChannelCalcs::m_permShearStress,
      &EChannelCalcs::m_calcMaxShearStress,
      &EChannelCalcs::m_calcAvgShearStress,
      &EChannelCalcs::m_areaOfFlow,
      &EChannelCalcs::m_aveVelocity,
      &EChannelCalcs::m_wettedPerimeter,
      &EChannelCalcs::m_topWidth,
      &EChannelCalcs::m_froude,
      &EChannelCalcs::m_criticalDepth,
      &EChannelCalcs::m_criticalTopWidth,
      &EChannelCalcs::m_criticalVelocity,
      &EChannelCalcs::m_criticalSlope,
      &EChannelCalcs::m_stabilityFactor,
      &EChannelCalcs::m_rise,
      &EChannelCalcs::m_span,
  };
  for (std::size_t i = 0; i < sizeof(fields) / sizeof(fields[0]); ++i) {
    SCOPED_TRACE(i);
    EXPECT_DOUBLE_EQ(got.*fields[i], want.*fields[i]);
  }
  const ChannelCrossSection& gs = got.m_channel.m_crossSection;
  const ChannelCrossSection& ws = want.m_channel.m_crossSection;
  EXPECT_TRUE(gs.m_readOnly);
  EXPECT_EQ(gs.m_numPoints, 3);
  EXPECT_EQ(gs.m_stations, ws.m_stations);
  EXPECT_EQ(gs.m_elevations, ws.m_elevations);
  EXPECT_EQ(gs.m_manningsN, ws.m_manningsN);
}

// UNKNOWN carries the calculation type inverted: 1 gives type 0 and 0 gives type 1. A block with
// neither card also ends with type 1, so the third case sets CALCTYPE 0 first to show that the
// later UNKNOWN 0 really changes it. The last case shows that old and unknown cards are passed
// over without failing the read.
TEST(ChannelCard, LegacyAndAliasCards) {
  struct Case {
    const char* block;
    int calcType;
    double maxShear;
  } cases[] = {
      {"UNKNOWN 1\nENDCHANNELCALC\n", 0, 0},
      {"UNKNOWN 0\nENDCHANNELCALC\n", 1, 0},
      {"CALCTYPE 0\nUNKNOWN 0\nENDCHANNELCALC\n", 1, 0},
      {"calcshearstress 2.5\nENDCHANNELCALC\n", 1, 2.5},
      {"LINING 3\nUSELINING 1\nOVERRIDE 1\nSTATION 4\nBOGUS 9\nENDCHANNELCALC\n", 1, 0},
  };
  for (const Case& t : cases) {
    SCOPED_TRACE(t.block);
    EChannelCalcs c;
    EXPECT_TRUE(ReadBlock(c, t.block));
    EXPECT_EQ(c.GetCalcType(), t.calcType);
    EXPECT_EQ(c.GetCalcMaxShearStress(), t.maxShear);
  }
  EXPECT_EQ(ChannelCalcs::GetChannelCardId("ENDCHANNELCALC"), 42);
  EXPECT_EQ(ChannelCalcs::GetChannelCardId("CrossSectionReadOnly"), 35);
  EXPECT_EQ(ChannelCalcs::GetChannelCardId("CALCMAXSHEARSTRESS"), 19);
  // The data card is spelled CROSSECTIONDATA, with two S, while the read-only card above has
  // three; correcting either spelling would break the match with existing blocks.
  EXPECT_EQ(ChannelCalcs::GetChannelCardId("CROSSSECTIONDATA"), 43);  // three S: not a card
}

// The count announces three points but one row follows. The lists keep the announced size, with
// zeros in the places not filled, and the end card closes the list early without failing the read.
TEST(ChannelCard, ShortPointListKeepsZeroPoints) {
  EChannelCalcs c;
  ASSERT_TRUE(ReadBlock(c,
                        "CROSSECTIONDATA 3\r\n"
                        "STATION 1.5 STATIONELEV 7.25 STATIONMANNINGS 0.04\r\n"
                        "ENDCROSSECTIONDATA\r\n"
                        "ENDCHANNELCALC\r\n"));
  const ChannelCrossSection& s = c.m_channel.m_crossSection;
  EXPECT_EQ(s.m_numPoints, 3);
  EXPECT_EQ(s.m_stations, (std::vector<double>{1.5, 0, 0}));
  EXPECT_EQ(s.m_elevations, (std::vector<double>{7.25, 0, 0}));
  EXPECT_EQ(s.m_manningsN, (std::vector<double>{0.04, 0, 0}));
}

// The count is cut to kMaxCardCount before the lists are sized; 2000000000 doubles would take 16
// GB for each list. The read then fails because the end card never comes, yet the one row read
// stays, even without its Manning's value.
TEST(ChannelCard, HugeCountEndsAtEndOfFile) {
  EChannelCalcs c;
  EXPECT_FALSE(ReadBlock(c, "CROSSECTIONDATA 2000000000\nSTATION 1 STATIONELEV 2\n"));
  const ChannelCrossSection& s = c.m_channel.m_crossSection;
  EXPECT_EQ(s.m_numPoints, kMaxCardCount);
  EXPECT_EQ(s.m_stations.size(), static_cast<std::size_t>(kMaxCardCount));
  EXPECT_EQ(s.m_stations[0], 1);
  EXPECT_EQ(s.m_elevations[0], 2);
}

// A false result does not mean an untouched object: the cards read before the end of the file have
// already been stored.
TEST(ChannelCard, MissingEndCardReturnsFalseKeepingFieldsRead) {
  EChannelCalcs c;
  EXPECT_FALSE(ReadBlock(c, "CHANNELNAME \"Reach 2\"\nFLOW 12.5\n"));
  EXPECT_EQ(c.m_name, "Reach 2");
  EXPECT_EQ(c.GetFlow(), 12.5);
}

TEST(ChannelCard, WritesNoMorePointsThanThePointCount) {
  // An elliptical conduit of rise 3.5 ft generates 25 points; the point count stays 3.
  EChannelCalcs c;
  c.m_channelType = ChannelCalcs::kEllipticalConduit;
  c.m_span = 5;
  c.m_rise = 3.5;
  c.m_longSlope = 0.01;
  c.m_manningsN = 0.013;
  c.SetFlow(20);
  c.ComputeChannel(true);
  ASSERT_EQ(c.m_channel.m_crossSection.m_stations.size(), 25u);
  EXPECT_EQ(c.m_channel.m_crossSection.m_numPoints, 3);

  qv7test::ScopedTempDir dir;
  const std::string text = WriteBlock(c, dir.path() + "out.txt");
  EXPECT_NE(text.find("CROSSECTIONDATA      3\r\n"), std::string::npos);
  std::size_t pointLines = 0;
  // The leading newline and trailing space make the search count rows only, since STATIONELEV and
  // STATIONMANNINGS stand within a row.
  for (std::size_t pos = text.find("\nSTATION "); pos != std::string::npos;
       pos = text.find("\nSTATION ", pos + 1))
    ++pointLines;
  EXPECT_EQ(pointLines, 3u);
}

TEST(ChannelCard, StationNFlagOffWritesTheManningsField) {
  EChannelCalcs c;
  c.m_channelType = ChannelCalcs::kCustomSection;
  c.m_useStationN = false;
  c.m_manningsN = 0.035;
  c.m_longSlope = 0.001;
  c.SetFlow(5);
  ChannelCrossSection& s = c.m_channel.m_crossSection;
  s.m_stations = {0, 0, 10, 10};
  s.m_elevations = {10, 0, 0, 10};
  s.m_manningsN = {0, 0, 0, 0};
  // The writer goes by this count, not by the list sizes; at 3 the fourth point, the row looked
  // for below, would not be written.
  s.m_numPoints = 4;
  ASSERT_TRUE(c.ComputeChannel(true));
  qv7test::ScopedTempDir dir;
  const std::string text = WriteBlock(c, dir.path() + "out.txt");
  // The fourth point's own n is 0, so the 0.035000 in its row can only come from the channel's
  // single Manning's value.
  EXPECT_NE(text.find("STATION    10.000000 STATIONELEV 10.000000 STATIONMANNINGS 0.035000\r\n"),
            std::string::npos);
}

}  // namespace channel_card_test_file
