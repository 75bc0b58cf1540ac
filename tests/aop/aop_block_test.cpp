// The AOP block of the project file: the default record's block against a golden copy,
// the read-and-write fixed point, the reader's rules for odd, damaged and surplus cards,
// and the keyword table.

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "aop_data/aop_block.h"
#include "aop_data/reach_data.h"
#include "block_files.h"
#include "foundation/text/card_format.h"
#include "test_support.h"

namespace aop_block_test_file {

namespace {

using AOP::ReachData;

// The directory comes from QV7_SOURCE_DIR, which has to be defined as a string when this is built,
// so the golden file is found whatever directory the tests are started from. The trailing slash
// matters, because file names are appended directly.
const std::string kData = std::string(QV7_SOURCE_DIR) + "/tests/aop/data/";

// Fixed identifiers, so that a written block can be compared byte by byte.
void FixGuids(ReachData& reach) {
  // The counter runs on from the upstream list into the downstream one, so no two sections of a
  // record get the same identifier: with three sections in each list the upstream ones end in 1 to
  // 3 and the downstream ones in 4 to 6.
  int k = 0;
  for (auto* list : {&reach.m_upstreamCrossSections, &reach.m_downstreamCrossSections}) {
    for (ChannelCalcs::EChannelCalcs& s : *list) {
      ++k;
      char text[40];
      std::snprintf(text, sizeof text, "00000000-0000-4000-8000-%012d", k);
      // ASSERT_TRUE compiles only in a function returning void, and a failure leaves just this
      // helper, so the calling test carries on after it.
      ASSERT_TRUE(s.SetGuidFromText(text));
    }
  }
}

std::string Written(ReachData& reach) { return qv7test::WrittenBlock(reach); }

// Reads a block as the project reader hands it over: the AOP line already consumed.
bool ReadInto(const std::string& text, ReachData& reach) {
  // The answer tells whether the block was closed by ENDAOP. A cut block gives false, but the
  // cards before the cut are already stored in the record.
  return qv7test::ReadBlockInto(text, "AOP", reach);
}

// A block of the given lines, opened by its AOP line.
std::string Block(const std::vector<std::string>& lines) {
  // The text starts with an empty line before the AOP line, and each element gets its own CRLF
  // here. Elements must therefore come without a final line break; an element may still hold
  // several lines, as those from Channel do.
  std::string text = "\r\nAOP\r\n";
  for (const std::string& l : lines) text += l + "\r\n";
  return text;
}

// Gives a whole section block as one element for Block. The extra lines land between the name and
// ENDCHANNELCALC, and the last CRLF is left for Block to add.
std::string Channel(const std::string& name, const std::vector<std::string>& more = {}) {
  std::string text = "CHANNELCALC\r\nCHANNELNAME          \"" + name + "\"\r\n";
  for (const std::string& l : more) text += l + "\r\n";
  return text + "ENDCHANNELCALC";
}

TEST(AopBlock, DefaultRecordWritesTheGoldenBlock) {
  ReachData reach;
  FixGuids(reach);
  // The comparison is byte for byte, so a change in card order, column width, number format or
  // line ends shows here. The identifiers have to be fixed before writing.
  EXPECT_EQ(Written(reach), qv7test::ReadFileBytes(kData + "default_reach_block.txt"));

  ReachData back;
  ASSERT_TRUE(ReadInto(Written(reach), back));
  EXPECT_EQ(back.m_numUpstreamCrossSections, 3);
  EXPECT_EQ(back.m_numDownstreamCrossSections, 3);
  // ASSERT rather than EXPECT, because the loop below indexes the gradation vectors and must not
  // run past their end.
  ASSERT_EQ(back.m_numReachGradations, 2);
  for (int j = 0; j < 2; ++j) {
    EXPECT_EQ(back.m_reachGradations[j].GetName(), "Streambed Gradation");
    EXPECT_DOUBLE_EQ(back.m_reachGradationStart[j], 0.0);
    EXPECT_DOUBLE_EQ(back.m_reachGradationStop[j], 0.0);
    EXPECT_TRUE(back.m_reachGradationNonCohesive[j]);
  }
  EXPECT_EQ(back.m_streamEquilibrium, 2);
  EXPECT_EQ(back.m_channelSupportDesign, 2);
  EXPECT_EQ(back.m_upstreamStations, (std::vector<double>{0, 0, 0}));
}

// Every stored input away from its default.
ReachData Surveyed() {
  ReachData reach;
  reach.m_flowLowIndex = 1;
  reach.m_flowHighIndex = 2;
  reach.m_flowPeakIndex = 3;
  reach.m_flowLow = 1.5;
  reach.m_flowHigh = 8.25;
  reach.m_flowPeak = 103.5;
  // The count says how many sections are in use; the station and slope vectors keep three entries,
  // which is why the unused places below are filled with 0.
  reach.SetNumUpstreamCrossSections(2);
  reach.SetNumDownstreamCrossSections(1);
  reach.m_upstreamStations = {567.0, 472.0, 0.0};
  reach.m_downstreamStations = {57.0, 0.0, 0.0};
  reach.m_upstreamCrossSections[0].m_name = "Pool tail";
  // The point count and the lengths of the three vectors belong together: four points, so four
  // stations, four elevations and four roughness values.
  reach.m_upstreamCrossSections[0].m_channel.m_crossSection.m_numPoints = 4;
  reach.m_upstreamCrossSections[0].m_channel.m_crossSection.m_stations = {0.0, 3.5, 7.0, 12.25};
  reach.m_upstreamCrossSections[0].m_channel.m_crossSection.m_elevations = {104.5, 101.8, 102.25,
                                                                            105.5};
  reach.m_upstreamCrossSections[0].m_channel.m_crossSection.m_manningsN = {0.04, 0.04, 0.04, 0.04};
  reach.m_downstreamCrossSections[0].m_manningsN = 0.051;
  // The block carries a single slope, that of the last downstream section in use. With one section
  // this is entry 0.
  reach.m_downstreamSlopes = {0.223, 0.0, 0.0};
  reach.m_reachManningMethod = 2;
  // A default record has two gradations, so the third must be made before the loop below writes to
  // index 2.
  reach.SetNumReachGradations(3);
  reach.m_reachGradations[0].m_gradationTable.m_seriesName = "Riffle at the bend";
  // Each row holds D5, D16, D50, D84 and D95 of one gradation. The last row is all zero on
  // purpose: a gradation without a D50 must stay out of the upper bed's average.
  const double d[3][5] = {
      {0.043, 0.069, 0.148, 0.636, 0.935}, {0.1, 0.2, 0.5, 1.25, 2.0}, {0, 0, 0, 0, 0}};
  for (int j = 0; j < 3; ++j) {
    AOP::AOPGradationData& g = reach.m_reachGradations[j];
    g.m_d5 = d[j][0];
    g.m_d16 = d[j][1];
    g.m_d50 = d[j][2];
    g.m_d84 = d[j][3];
    g.m_d95 = d[j][4];
  }
  // The third gradation starts at 300 and stops at 280, and the first starts and stops at 57: the
  // reader has to hand back such pairs as they are, without sorting them.
  reach.m_reachGradationStart = {57.0, 172.0, 300.0};
  reach.m_reachGradationStop = {57.0, 215.0, 280.0};
  reach.m_reachGradationNonCohesive = {true, false, true};
  reach.m_upperBedGradation.m_d50 = 9.0;  // replaced by the reach average on reading
  reach.m_lowerBedGradation.m_d50 = 2.0;
  reach.m_lowerBedGradation.m_d16 = 7.0;  // replaced by the share of D50 on reading
  reach.m_useSpecifiedLowerBed = true;
  reach.m_specifiedLowerBedGradation.m_d50 = 4.5;
  reach.m_specifiedLowerBedGradation.m_d84 = 6.5;
  reach.m_manningMethod = 1;
  reach.m_lowerBedNeeded = true;
  // The middle override stays off although its user value is set below, so the flags and the
  // values are seen to be stored separately.
  reach.m_overrideManningsN[0] = true;
  reach.m_overrideManningsN[2] = true;
  reach.m_userManningsN[0] = 0.041;
  reach.m_userManningsN[1] = 0.042;
  reach.m_userManningsN[2] = 0.043;
  reach.m_streamEquilibrium = 0;
  reach.m_channelSupportDesign = 1;
  reach.m_optimizeVelocity = false;
  reach.m_lowFlowChannel = true;
  reach.m_lowFlowChannelDepth = 0.25;
  reach.m_lowFlowChannelSideSlope = 4.0;
  return reach;
}

TEST(AopBlock, ReadAndWrittenAgainTheBlockIsAFixedPoint) {
  ReachData source = Surveyed();
  const std::string first = Written(source);
  ReachData back;
  ASSERT_TRUE(ReadInto(first, back));
  // The first reading changes the upper and lower beds, so the second text is the first one in a
  // settled state: the upper D50 goes from 9.0 to 0.324 and the lower D16 from 7.0 to 0.2. Only
  // from here on must reading and writing change nothing. The identifiers are not fixed in this
  // test, so they too must come through the reading unchanged.
  const std::string second = Written(back);
  ReachData again;
  ASSERT_TRUE(ReadInto(second, again));
  EXPECT_EQ(Written(again), second);
  // Guards the test itself: if the reader stopped replacing the bed values, the fixed point would
  // already hold for the first text and prove less.
  EXPECT_NE(first, second) << "the first pass replaces the upper and lower bed values";

  EXPECT_EQ(back.m_flowPeakIndex, 3);
  EXPECT_DOUBLE_EQ(back.m_flowHigh, 8.25);
  EXPECT_EQ(back.m_numUpstreamCrossSections, 2);
  EXPECT_EQ(back.m_numDownstreamCrossSections, 1);
  EXPECT_DOUBLE_EQ(back.m_upstreamStations[1], 472.0);
  EXPECT_DOUBLE_EQ(back.m_downstreamStations[0], 57.0);
  EXPECT_EQ(back.m_upstreamCrossSections[0].m_name, "Pool tail");
  EXPECT_EQ(back.m_upstreamCrossSections[0].m_channel.m_crossSection.m_elevations,
            (std::vector<double>{104.5, 101.8, 102.25, 105.5}));
  EXPECT_FALSE(back.m_upstreamCrossSections[0].m_useStationN)
      << "read into the record's own section";
  EXPECT_DOUBLE_EQ(back.m_downstreamCrossSections[0].m_manningsN, 0.051);
  EXPECT_DOUBLE_EQ(back.m_downstreamSlopes[0], 0.223);
  EXPECT_EQ(back.m_reachManningMethod, 2);
  ASSERT_EQ(back.m_numReachGradations, 3);
  EXPECT_EQ(back.m_reachGradations[0].GetName(), "Riffle at the bend");
  EXPECT_DOUBLE_EQ(back.m_reachGradations[1].m_d84, 1.25);
  // Index 3 of the series is D84, in the order D5, D16, D50, D84, D95. The series must agree with
  // the single members after reading.
  EXPECT_DOUBLE_EQ(back.m_reachGradations[1].m_gradationTable.m_xValues[3], 1.25)
      << "series follows";
  EXPECT_EQ(back.m_reachGradationStop, (std::vector<double>{57.0, 215.0, 280.0}));
  EXPECT_EQ(back.m_reachGradationNonCohesive, (std::vector<bool>{true, false, true}));
  // Upper bed: the mean of the two gradations with a D50.
  EXPECT_DOUBLE_EQ(back.m_upperBedGradation.m_d50, (0.148 + 0.5) / 2);
  // The zero gradation is not counted in the other sizes either: 2.935 / 2 = 1.4675, where a
  // division by three would give about 0.978.
  EXPECT_DOUBLE_EQ(back.m_upperBedGradation.m_d95, (0.935 + 2.0) / 2);
  // Lower bed: derived from its D50 of 2 in.
  EXPECT_DOUBLE_EQ(back.m_lowerBedGradation.m_d50, 2.0);
  // A tenth of the D50, 0.1 x 2.0, in place of the 7.0 that was written; D84 is 1.4 x 2.0.
  EXPECT_DOUBLE_EQ(back.m_lowerBedGradation.m_d16, 0.2);
  EXPECT_DOUBLE_EQ(back.m_lowerBedGradation.m_d84, 2.8);
  EXPECT_TRUE(back.m_useSpecifiedLowerBed);
  // The specified lower bed is an input and is not derived: its D84 stays 6.5, where the rule for
  // the lower bed would give 1.4 x 4.5 = 6.3.
  EXPECT_DOUBLE_EQ(back.m_specifiedLowerBedGradation.m_d84, 6.5);
  EXPECT_EQ(back.m_manningMethod, 1);
  // The single method card is also passed on to the bed's own roughness records.
  EXPECT_EQ(back.m_bedManningsN[2].m_method, 1);
  EXPECT_TRUE(back.m_lowerBedNeeded);
  EXPECT_TRUE(back.m_overrideManningsN[0]);
  EXPECT_FALSE(back.m_overrideManningsN[1]);
  EXPECT_DOUBLE_EQ(back.m_userManningsN[2], 0.043);
  EXPECT_EQ(back.m_streamEquilibrium, 0);
  EXPECT_EQ(back.m_channelSupportDesign, 1);
  EXPECT_FALSE(back.m_optimizeVelocity);
  EXPECT_TRUE(back.m_lowFlowChannel);
  EXPECT_DOUBLE_EQ(back.m_lowFlowChannelDepth, 0.25);
  EXPECT_DOUBLE_EQ(back.m_lowFlowChannelSideSlope, 4.0);
  EXPECT_FALSE(back.m_computed);
}

TEST(AopBlock, KeywordsInAnyCaseAndSectionsByTheirPlaceAroundNumDownCs) {
  ReachData reach;
  // NUM_DOWN_CS is the divide: the section block before it goes to the upstream list, the two
  // behind it to the downstream list, each list being filled from its first place. Moving that
  // card would move the sections.
  ASSERT_TRUE(ReadInto(Block({"flowhigh 7.5", "Num_Up_Cs 1", "up_cs_station 400", Channel("U1"),
                              "num_down_cs 2", Channel("D1"), Channel("D2"), "lastdowncsslope 0.03",
                              "reachgradation", "reachgname \"Bar\"", "endaop"}),
                       reach));
  EXPECT_DOUBLE_EQ(reach.m_flowHigh, 7.5);
  EXPECT_EQ(reach.m_numUpstreamCrossSections, 1);
  EXPECT_DOUBLE_EQ(reach.m_upstreamStations[0], 400.0);
  EXPECT_EQ(reach.m_upstreamCrossSections[0].m_name, "U1");
  EXPECT_EQ(reach.m_downstreamCrossSections[0].m_name, "D1");
  EXPECT_EQ(reach.m_downstreamCrossSections[1].m_name, "D2");
  // Two downstream sections, so the last slope belongs to index 1, the count less one.
  EXPECT_DOUBLE_EQ(reach.m_downstreamSlopes[1], 0.03);
  EXPECT_EQ(reach.m_reachGradations.at(0).GetName(), "Bar");

  // Without NUM_DOWN_CS every section block is an upstream one.
  ReachData upOnly;
  ASSERT_TRUE(ReadInto(Block({Channel("A"), Channel("B"), Channel("C"), "ENDAOP"}), upOnly));
  EXPECT_EQ(upOnly.m_upstreamCrossSections[0].m_name, "A");
  EXPECT_EQ(upOnly.m_upstreamCrossSections[2].m_name, "C");
  // The untouched default name shows that no section block spilled over into the downstream list.
  for (const auto& s : upOnly.m_downstreamCrossSections) EXPECT_EQ(s.m_name, "Downstream X-Sec");
}

TEST(AopBlock, EndAopRebuildsTheUpperBedAndDerivesTheLowerBed) {
  ReachData reach;
  // The middle gradation has a D50 of 0 and is left out of the average: the D50 is (2 + 4) / 2 =
  // 3, where counting all three would give 2. The D84 is (4 + 8) / 2 = 6. The UPPERBED cards are
  // read first and then overwritten at ENDAOP, so their 9.0 and 9.5 do not survive.
  ASSERT_TRUE(ReadInto(
      Block({"REACHGRADATION", "REACHGD50 2.0", "REACHGD84 4.0", "REACHGRADATION", "REACHGD50 0",
             "REACHGD84 6.0", "REACHGRADATION", "REACHGD50 4.0", "REACHGD84 8.0", "UPPERBEDD50 9.0",
             "UPPERBEDD84 9.5", "LOWERBEDD5 1.0", "LOWERBEDD16 5.0", "LOWERBEDD50 3.0", "ENDAOP"}),
      reach));
  EXPECT_DOUBLE_EQ(reach.m_upperBedGradation.m_d50, 3.0);
  EXPECT_DOUBLE_EQ(reach.m_upperBedGradation.m_d84, 6.0);
  EXPECT_DOUBLE_EQ(reach.m_bedD50, 3.0);
  EXPECT_DOUBLE_EQ(reach.m_lowerBedGradation.m_d50, 3.0);
  // The derived values win over the cards: D16 becomes 0.3 instead of 5.0, and D84 and D95, which
  // have no card here, become 4.2 and 5.7.
  EXPECT_DOUBLE_EQ(reach.m_lowerBedGradation.m_d16, 0.1 * 3.0);
  EXPECT_DOUBLE_EQ(reach.m_lowerBedGradation.m_d84, 1.4 * 3.0);
  EXPECT_DOUBLE_EQ(reach.m_lowerBedGradation.m_d95, 1.9 * 3.0);
  // D5 is replaced at ENDAOP as well, so the 1.0 of its card is gone.
  EXPECT_DOUBLE_EQ(reach.m_lowerBedGradation.m_d5, 0.006562);
  // Start and stop stations missing for every gradation read as 0.
  EXPECT_EQ(reach.m_reachGradationStart, (std::vector<double>{0.0, 0.0, 0.0}));
  EXPECT_EQ(reach.m_reachGradationStop, (std::vector<double>{0.0, 0.0, 0.0}));
  EXPECT_EQ(reach.m_reachGradationNonCohesive.size(), 3u);
}

TEST(AopBlock, CutBeforeEndAopAppliesOnlyTheMethods) {
  ReachData reach;
  // Without ENDAOP the answer is false, and the steps that wait for that card, the reach average
  // and the lower bed's shares, do not run. The bed cards therefore keep the values they were read
  // with.
  EXPECT_FALSE(
      ReadInto(Block({"MANNINGMETHOD 2", "REACHMANNINGMETHOD 1", "REACHGRADATION", "REACHGD50 1.0",
                      "UPPERBEDD84 4.0", "UPPERBEDD95 5.0", "LOWERBEDD16 0.7", "LOWERBEDD50 1.0"}),
               reach));
  EXPECT_DOUBLE_EQ(reach.m_upperBedGradation.m_d84, 4.0);
  EXPECT_DOUBLE_EQ(reach.m_upperBedGradation.m_d95, 5.0);
  EXPECT_DOUBLE_EQ(reach.m_upperBedGradation.m_d50, 0.0) << "no reach average";
  EXPECT_DOUBLE_EQ(reach.m_lowerBedGradation.m_d16, 0.7) << "nothing derived";
  // The methods are passed on to the roughness records even for a cut block. The two cards carry
  // different numbers, 2 for the bed and 1 for the sections, so a mix-up between them would show.
  EXPECT_EQ(reach.m_manningMethod, 2);
  for (const AOP::ManningsNData& r : reach.m_bedManningsN) EXPECT_EQ(r.m_method, 2);
  for (int f = 0; f < 3; ++f) {
    for (const AOP::ManningsNData& r : reach.m_upstreamManningsN[f]) EXPECT_EQ(r.m_method, 1);
    for (const AOP::ManningsNData& r : reach.m_downstreamManningsN[f]) EXPECT_EQ(r.m_method, 1);
  }
}

TEST(AopBlock, SurplusMisplacedAndDamagedCardsAreIgnored) {
  ReachData reach;
  // The name and D50 in front of the first REACHGRADATION have no gradation to go to and are
  // dropped, and a card whose number cannot be read leaves the default in place. NUM_UP_CS 1
  // leaves room for one station and one section, so the later ones are surplus.
  ASSERT_TRUE(ReadInto(
      Block({"REACHGNAME \"early\"", "REACHGD50 7.0", "FLOWHIGH abc", "FLOWPEAKINDEX x",
             "NUM_UP_CS 1", "UP_CS_STATION 10", "UP_CS_STATION 20", "UP_CS_STATION 30",
             Channel("U1"),
             // A surplus section block is read to its end: its cards are no AOP cards.
             Channel("surplus", {"FLOWLOW              55.0"}), "NUM_DOWN_CS 0",
             "LASTDOWNCSSLOPE 0.5", "DOWN_CS_STATION 12", "SOMETHINGNEW 3", "", "REACHGSTART 5",
             "REACHGRADATION", "REACHGNAME \"Gravel bar below the riffle\"", "REACHGNONCOHESIVE 2",
             "REACHGRADATION", "REACHGNAME \"Cut \"here\" on\"", "OPTIMIZEVELOCITY 1.0",
             "LOWFLOWCHANNEL 2", "ENDAOP"}),
      reach));
  // Still the default: the 55.0 stood inside the surplus section block, which is consumed as a
  // whole.
  EXPECT_DOUBLE_EQ(reach.m_flowLow, 1.0);
  EXPECT_DOUBLE_EQ(reach.m_flowHigh, 1.0);
  EXPECT_EQ(reach.m_flowPeakIndex, 0);
  EXPECT_EQ(reach.m_numUpstreamCrossSections, 1);
  EXPECT_EQ(reach.m_upstreamStations, (std::vector<double>{10.0, 0.0, 0.0}));
  EXPECT_EQ(reach.m_upstreamCrossSections[0].m_name, "U1");
  EXPECT_EQ(reach.m_upstreamCrossSections[1].m_name, "Upstream X-Sec");
  EXPECT_EQ(reach.m_numDownstreamCrossSections, 0);
  // With no downstream section there is no last one, so the slope card has no entry to fill and is
  // ignored, and the station card likewise.
  EXPECT_EQ(reach.m_downstreamSlopes, (std::vector<double>{0.0, 0.0, 0.0}));
  EXPECT_EQ(reach.m_downstreamStations, (std::vector<double>{0.0, 0.0, 0.0}));
  ASSERT_EQ(reach.m_numReachGradations, 2);
  EXPECT_EQ(reach.m_reachGradations[0].GetName(), "Gravel bar below the riffle");
  EXPECT_DOUBLE_EQ(reach.m_reachGradations[0].m_d50, 0.0);
  // A name holding quotes reads from its first quote to the last, as the writer writes it.
  EXPECT_EQ(reach.m_reachGradations[1].GetName(), "Cut \"here\" on");
  // Unlike the name, a start station counts even in front of the first REACHGRADATION. The 5 fills
  // the first place, and the missing second one is filled up with 0.
  EXPECT_EQ(reach.m_reachGradationStart, (std::vector<double>{5.0, 0.0}));
  // A flag of 2 does not read as true, so the first entry is false; the second gradation has no
  // card and gets the default, true.
  EXPECT_EQ(reach.m_reachGradationNonCohesive, (std::vector<bool>{false, true}));
  EXPECT_TRUE(reach.m_optimizeVelocity) << "1.0 reads as the integer 1";
  EXPECT_FALSE(reach.m_lowFlowChannel);
  // One soil entry per gradation, kept in step with the other gradation vectors.
  EXPECT_EQ(reach.m_cohesiveSoils.size(), 2u);
}

// The two blocks share one card table: the LOWFLOW block's own cards are words the AOP block
// does not know, and its record has no members for them.
TEST(AopBlock, TheLowFlowBlocksOwnCardsChangeNothing) {
  ReachData read;
  ASSERT_TRUE(
      ReadInto(Block({"MAXTHRESHOLDVELOCITY 2.5", "MINTHRESHOLDDEPTH 1.5", "MINTHRESHOLDWIDTH 3",
                      "NUMSLICES 5", "STREAMEQUILIBRIUM 0", "ENDAOP"}),
               read));
  ReachData plain;
  ASSERT_TRUE(ReadInto(Block({"STREAMEQUILIBRIUM 0", "ENDAOP"}), plain));
  // Both records need the same identifiers, since whole blocks are compared and a difference there
  // would hide what the test asks.
  FixGuids(read);
  FixGuids(plain);
  EXPECT_EQ(Written(read), Written(plain));
  EXPECT_EQ(read.m_streamEquilibrium, 0) << "the cards behind them are still read";
}

TEST(AopBlock, WithoutDownstreamSectionsTheLastSlopeIsWrittenAs0) {
  ReachData reach;
  // All three slopes differ from 0, so a leftover value could not pass for the written 0.
  reach.m_downstreamSlopes = {0.1, 0.2, 0.3};
  reach.SetNumDownstreamCrossSections(0);
  const std::string text = Written(reach);
  // The searched text runs from the count over one empty line straight to the slope, which also
  // proves that no station card or section block is written between them.
  EXPECT_NE(text.find("\r\nNUM_DOWN_CS          0\r\n\r\nLASTDOWNCSSLOPE      0.000000\r\n"),
            std::string::npos)
      << text;
  // Raising the count from 0 to 2 finds the old slopes still there, so entry 1 with 0.2 is the one
  // written: changing the count does not clear them.
  reach.SetNumDownstreamCrossSections(2);
  EXPECT_NE(Written(reach).find("\r\nLASTDOWNCSSLOPE      0.200000\r\n"), std::string::npos);
}

TEST(AopBlock, EveryKeywordHasItsToken) {
  // Pins the number of each word, so inserting a keyword must not shift the others. 49 is the
  // answer for a word that is not a card. Whole words are matched: FLOWLOW is 3 but FLOWLOWX is
  // 49, and REACHGRADATION is 17 but the heading REACHGRADATIONS is 49.
  const std::pair<const char*, int> words[] = {
      {"FLOWLOWINDEX", 0},
      {"FLOWHIGHINDEX", 1},
      {"FLOWPEAKINDEX", 2},
      {"FLOWLOW", 3},
      {"FLOWHIGH", 4},
      {"FLOWPEAK", 5},
      {"NUM_UP_CS", 6},
      {"UP_CS_STATION", 7},
      {"CHANNELCALC", 8},
      {"NUM_DOWN_CS", 9},
      {"DOWN_CS_STATION", 10},
      {"LASTDOWNCSSLOPE", 12},
      {"REACHMANNINGMETHOD", 13},
      {"REACHGSTART", 14},
      {"REACHGSTOP", 15},
      {"REACHGNONCOHESIVE", 16},
      {"REACHGRADATION", 17},
      {"REACHGNAME", 18},
      {"OVERRIDEMANNINGQL", 19},
      {"OVERRIDEMANNINGQH", 20},
      {"OVERRIDEMANNINGQP", 21},
      {"MANNINGQL", 22},
      {"MANNINGQH", 23},
      {"MANNINGQP", 24},
      {"REACHGD5", 25},
      {"REACHGD16", 26},
      {"REACHGD50", 27},
      {"REACHGD84", 28},
      {"REACHGD95", 29},
      {"UPPERBEDD5", 30},
      {"UPPERBEDD16", 31},
      {"UPPERBEDD50", 32},
      {"UPPERBEDD84", 33},
      {"UPPERBEDD95", 34},
      {"LOWERBEDD5", 35},
      {"LOWERBEDD16", 36},
      {"LOWERBEDD50", 37},
      {"LOWERBEDD84", 38},
      {"LOWERBEDD95", 39},
      {"SPECLOWERBED", 40},
      {"SPECLOWERBEDD5", 41},
      {"SPECLOWERBEDD16", 42},
      {"SPECLOWERBEDD50", 43},
      {"SPECLOWERBEDD84", 44},
      {"SPECLOWERBEDD95", 45},
      {"STREAMEQUILIBRIUM", 46},
      {"CHANNELSUPPORTDESIGN", 47},
      {"ENDAOP", 48},
      {"UPPERCULVERTBED", 50},
      {"LOWERCULVERTBED", 51},
      {"MANNINGMETHOD", 52},
      {"LOWERBEDGRADATION", 53},
      {"OPTIMIZEVELOCITY", 54},
      {"LOWFLOWCHANNEL", 55},
      {"LOWFLOWCHANNELDEPTH", 56},
      {"LOWFLOWCHANNELSIDESLOPE", 57},
      // Headings and anything else.
      {"REACHGRADATIONS", 49},
      {"CROSSGRADATIONS", 49},
      {"SPECLOWERCULVERTBED", 49},
      {"", 49},
      {"FLOWLOWX", 49},
      {"AOP", 49},
  };
  for (const auto& w : words) {
    SCOPED_TRACE(w.first);
    EXPECT_EQ(AOP::ClassifyAOPCard(w.first), w.second);
    std::string lower = w.first;
    // The cast to unsigned char is needed because std::tolower is undefined for negative values
    // other than EOF, which a plain char can hold.
    for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    EXPECT_EQ(AOP::ClassifyAOPCard(lower), w.second);
  }
}

}  // namespace

}  // namespace aop_block_test_file
