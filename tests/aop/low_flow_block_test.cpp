// The LOWFLOW block of the project file: the default record's block as the card table
// gives it, the round trip and its fixed point, the minimum width that is read but never
// written, the reader's rules for odd cards and its stop at the first ENDAOP, and the
// keyword table.

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

#include "aop_data/aop_block.h"
#include "aop_data/low_flow_data.h"
#include "block_files.h"
#include "foundation/text/card_format.h"
#include "test_support.h"

namespace low_flow_block_test_file {

namespace {

using AOP::LowFlowData;

// The record cannot be const, because the helper takes it by plain reference. Each call writes to
// a temporary directory of its own, so two results can be compared as text.
std::string Written(LowFlowData& d) { return qv7test::WrittenBlock(d); }

// Reads a block as the project reader hands it over: the LOWFLOW line already consumed.
bool ReadInto(const std::string& text, LowFlowData& d, std::string* rest = nullptr) {
  // The helper skips lines until one equals the opening word exactly, so the record's reader
  // starts at the first card. If rest is given, it receives the one line after the point where the
  // reader stopped.
  return qv7test::ReadBlockInto(text, "LOWFLOW", d, rest);
}

// Builds a block with the same empty first line and CRLF ends as the writer gives. It adds no
// ENDAOP: a caller that wants the reader to answer true must pass that line itself.
std::string Block(const std::vector<std::string>& lines) {
  std::string text = "\r\nLOWFLOW\r\n";
  for (const std::string& l : lines) text += l + "\r\n";
  return text;
}

// The comparison is byte for byte, so the order of the cards, the padding, the line ends and the
// number of decimals are all part of the format held here.
TEST(LowFlowBlock, TheDefaultRecordWritesTheCardTable) {
  // Keywords in 20 columns and one blank, six decimals; the section words after an empty line.
  const std::string expected =
      "\r\nLOWFLOW\r\n"
      "FLOWLOWINDEX         0\r\n"
      "FLOWHIGHINDEX        0\r\n"
      "FLOWPEAKINDEX        0\r\n"
      "FLOWLOW              1.000000\r\n"
      "FLOWHIGH             1.000000\r\n"
      "FLOWPEAK             1.000000\r\n"
      "MAXTHRESHOLDVELOCITY 0.000000\r\n"
      "MINTHRESHOLDDEPTH    0.000000\r\n"
      "NUMSLICES            40\r\n"
      "\r\nUPPERCULVERTBED\r\n"
      "UPPERBEDD5           0.000000\r\n"
      "UPPERBEDD16          0.000000\r\n"
      "UPPERBEDD50          0.000000\r\n"
      "UPPERBEDD84          0.000000\r\n"
      "UPPERBEDD95          0.000000\r\n"
      "\r\nLOWERCULVERTBED\r\n"
      "LOWERBEDD5           0.000000\r\n"
      "LOWERBEDD16          0.000000\r\n"
      "LOWERBEDD50          0.000000\r\n"
      "LOWERBEDD84          0.000000\r\n"
      "LOWERBEDD95          0.000000\r\n"
      "SPECLOWERBED         0\r\n"
      "\r\nSPECLOWERCULVERTBED\r\n"
      "SPECLOWERBEDD5       0.000000\r\n"
      "SPECLOWERBEDD16      0.000000\r\n"
      "SPECLOWERBEDD50      0.000000\r\n"
      "SPECLOWERBEDD84      0.000000\r\n"
      "SPECLOWERBEDD95      0.000000\r\n"
      "MANNINGMETHOD        0\r\n"
      "LOWERBEDGRADATION    0\r\n"
      "OVERRIDEMANNINGQL    0\r\n"
      "OVERRIDEMANNINGQH    0\r\n"
      "OVERRIDEMANNINGQP    0\r\n"
      "MANNINGQL            0.035000\r\n"
      "MANNINGQH            0.035000\r\n"
      "MANNINGQP            0.035000\r\n"
      "\r\nENDAOP\r\n";
  LowFlowData d;
  // Set away from its default of 0, so that a card for it would show up in the text.
  d.m_minThresholdWidth = 1.5;
  EXPECT_EQ(Written(d), expected) << "the minimum width is never written";
}

// The inputs are set away from their defaults, so a card that is lost or read into the wrong
// member shows as a difference.
TEST(LowFlowBlock, ARoundTripRestoresTheInputAndTheSecondPassChangesNothing) {
  LowFlowData d;
  d.m_flowLowIndex = 1;
  d.m_flowPeakIndex = 3;
  d.m_flowHigh = 8.08;
  d.m_flowPeak = 103.0;
  d.m_maxThresholdVelocity = 2.0;
  // One sixth has no exact six-decimal form: it is written as 0.166667 and comes back as that. The
  // second pass is therefore compared as text, where the rounding has already happened, and not
  // against the original members.
  d.m_minThresholdDepth = 1.0 / 6.0;
  d.m_minThresholdWidth = 1.0 / 6.0;
  d.m_numSlices = 30;
  d.m_upperBedGradation.m_d50 = 0.148;
  d.m_upperBedGradation.m_d84 = 0.636;
  d.m_lowerBedGradation.m_d95 = 11.4;
  d.m_useSpecifiedLowerBed = true;
  d.m_specifiedLowerBedGradation.m_d16 = 0.5;
  d.m_manningMethod = AOP::kBlodgett;
  d.m_lowerBedNeeded = true;
  // Only one slot of each three-slot array is set, which lets a mixed-up index be noticed.
  d.m_overrideManningsN[2] = true;
  d.m_userManningsN[1] = 0.045;
  const std::string first = Written(d);

  LowFlowData back;
  ASSERT_TRUE(ReadInto(first, back));
  EXPECT_EQ(back.m_flowLowIndex, 1);
  EXPECT_EQ(back.m_flowPeakIndex, 3);
  EXPECT_DOUBLE_EQ(back.m_flowHigh, 8.08);
  EXPECT_DOUBLE_EQ(back.m_flowPeak, 103.0);
  EXPECT_DOUBLE_EQ(back.m_maxThresholdVelocity, 2.0);
  EXPECT_DOUBLE_EQ(back.m_minThresholdDepth, 0.166667) << "six decimals";
  EXPECT_DOUBLE_EQ(back.m_minThresholdWidth, 0.0) << "not written, so the default";
  EXPECT_EQ(back.m_numSlices, 30);
  EXPECT_DOUBLE_EQ(back.m_upperBedGradation.m_d84, 0.636);
  EXPECT_DOUBLE_EQ(back.m_lowerBedGradation.m_d95, 11.4);
  EXPECT_TRUE(back.m_useSpecifiedLowerBed);
  EXPECT_DOUBLE_EQ(back.m_specifiedLowerBedGradation.m_d16, 0.5);
  EXPECT_EQ(back.m_manningMethod, AOP::kBlodgett);
  // The block has a single MANNINGMETHOD card, and the reader has to hand its value on to each of
  // the bed records.
  for (const AOP::ManningsNData& n : back.m_bedManningsN) EXPECT_EQ(n.m_method, AOP::kBlodgett);
  EXPECT_TRUE(back.m_lowerBedNeeded);
  EXPECT_TRUE(back.m_overrideManningsN[2]);
  EXPECT_FALSE(back.m_overrideManningsN[0]);
  EXPECT_DOUBLE_EQ(back.m_userManningsN[1], 0.045);
  EXPECT_FALSE(back.m_computed);
  // The upper bed's rows show what was read; the lower beds' rows are not rebuilt.
  back.m_upperBedGradation.m_d84 = 0.0;
  // The diameter was zeroed just before, so 0.636 can only come from the table row. For the lower
  // bed the same call does the opposite: its rows still hold zeros, which overwrite the 11.4 that
  // was read.
  back.m_upperBedGradation.UpdateDValuesFromSeries();
  EXPECT_DOUBLE_EQ(back.m_upperBedGradation.m_d84, 0.636);
  back.m_lowerBedGradation.UpdateDValuesFromSeries();
  EXPECT_DOUBLE_EQ(back.m_lowerBedGradation.m_d95, 0.0);

  // A fresh record is needed, because the row checks above have set the lower D95 in back to 0 and
  // its block would no longer equal the first text.
  LowFlowData again;
  ASSERT_TRUE(ReadInto(first, again));
  EXPECT_EQ(Written(again), first);
}

TEST(LowFlowBlock, OddCardsAreReadByTheirRules) {
  struct Case {
    const char* line;
    int slices;
    double width;  // ft
    bool specified;
  };
  // The columns after the line are the slices, the width and the flag expected. The defaults are
  // 40, 0.0 and false, so a row with just these says that the card left all three alone. Of the
  // flag values tried, only 1 gives true; 2 does not.
  const Case cases[] = {
      {"MINTHRESHOLDWIDTH    1.5", 40, 1.5, false},  // written by hand
      {"numslices 20", 20, 0.0, false},              // any case
      {"NUMSLICES            2.5", 2, 0.0, false},   // the leading digits
      {"NUMSLICES            abc", 40, 0.0, false},  // no number: kept
      {"NUMSLICES            -4", -4, 0.0, false},   // stored as read
      {"MinThresholdWidth abc", 40, 0.0, false},
      {"SPECLOWERBED", 40, 0.0, false},  // a flag without a value is false
      {"SPECLOWERBED 1", 40, 0.0, true},
      {"SPECLOWERBED 2", 40, 0.0, false},
      {"UPPERCULVERTBED", 40, 0.0, false},  // section words and blank lines
      {"", 40, 0.0, false},
      {"SOMETHINGELSE 7", 40, 0.0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    LowFlowData d;
    // Each card stands alone before ENDAOP. The true answer shows that an odd or unknown line does
    // not end the reading early.
    ASSERT_TRUE(ReadInto(Block({c.line, "ENDAOP"}), d));
    EXPECT_EQ(d.m_numSlices, c.slices);
    EXPECT_DOUBLE_EQ(d.m_minThresholdWidth, c.width);
    EXPECT_EQ(d.m_useSpecifiedLowerBed, c.specified);
    // A member that none of these cards names, as a check that a misread card does not spill over
    // into another value.
    EXPECT_DOUBLE_EQ(d.m_flowLow, 1.0);
  }
}

// The AOP block's own cards are words the LOWFLOW block does not know, also those of base
// members that only the AOP block stores.
TEST(LowFlowBlock, TheReachBlocksOwnCardsChangeNothing) {
  // Several of these words begin with LOWFLOW, the block's own opening word, so matching by prefix
  // would go wrong here. NUMSLICES comes last to show that reading continues past them.
  LowFlowData read;
  ASSERT_TRUE(
      ReadInto(Block({"LOWFLOWCHANNEL 1", "LOWFLOWCHANNELDEPTH 3.5", "LOWFLOWCHANNELSIDESLOPE 9",
                      "OPTIMIZEVELOCITY 0", "NUM_UP_CS 4", "UP_CS_STATION 7", "CHANNELCALC",
                      "REACHGRADATION", "REACHGD50 2", "LASTDOWNCSSLOPE 0.2", "STREAMEQUILIBRIUM 0",
                      "REACHMANNINGMETHOD 3", "NUMSLICES 12", "ENDAOP"}),
               read));
  // The same block without the foreign cards. Equal output means that no member the LOWFLOW block
  // writes was changed by them.
  LowFlowData plain;
  ASSERT_TRUE(ReadInto(Block({"NUMSLICES 12", "ENDAOP"}), plain));
  EXPECT_EQ(Written(read), Written(plain));
  EXPECT_EQ(read.m_numSlices, 12) << "the cards behind them are still read";
  // The written text cannot show these base members, since the block has no cards for them, so
  // they are compared directly with a default record.
  const LowFlowData defaults;
  EXPECT_EQ(read.m_lowFlowChannel, defaults.m_lowFlowChannel);
  EXPECT_EQ(read.m_lowFlowChannelDepth, defaults.m_lowFlowChannelDepth);
  EXPECT_EQ(read.m_lowFlowChannelSideSlope, defaults.m_lowFlowChannelSideSlope);
  EXPECT_EQ(read.m_optimizeVelocity, defaults.m_optimizeVelocity);
}

TEST(LowFlowBlock, TheReaderStopsAtTheFirstEndAopAndTheCrossingGoesOn) {
  LowFlowData d;
  std::string rest;
  // The block is followed by a second NUMSLICES and a second ENDAOP. A reader that ran on would
  // end with 10 slices instead of 20. The rest line shows that nothing behind the first ENDAOP was
  // consumed.
  ASSERT_TRUE(ReadInto(
      Block({"NUMSLICES 20", "ENDAOP", "ENDCROSSING          \"A\"", "NUMSLICES 10", "ENDAOP"}), d,
      &rest));
  EXPECT_EQ(d.m_numSlices, 20);
  EXPECT_EQ(rest, "ENDCROSSING          \"A\"");
}

TEST(LowFlowBlock, AFileThatEndsFirstKeepsWhatWasReadAndAnswersFalse) {
  LowFlowData d;
  // There is no ENDAOP, so the answer is false, but the steps that follow the reading still run. A
  // caller that gets false therefore holds a partly filled record, not an untouched one.
  EXPECT_FALSE(ReadInto(Block({"UPPERBEDD50 0.25", "MANNINGMETHOD 3", "NUMSLICES 12"}), d));
  EXPECT_EQ(d.m_numSlices, 12);
  EXPECT_EQ(d.m_bedManningsN[0].m_method, 3) << "the method still reaches the bed records";
  // Zeroed so that the 0.25 checked below must come from the table row and not from the member the
  // card was read into.
  d.m_upperBedGradation.m_d50 = 0.0;
  d.m_upperBedGradation.UpdateDValuesFromSeries();
  EXPECT_DOUBLE_EQ(d.m_upperBedGradation.m_d50, 0.25) << "and the upper bed's rows the value read";
}

TEST(LowFlowBlock, EveryCardWordHasItsToken) {
  // The position in this list is the expected token number: NUMSLICES is 9, ENDAOP 10,
  // MANNINGMETHOD 34. The null at 11 keeps the later words in their places and is skipped by the
  // loop, so a word added or moved here shifts the expectation for all that follow.
  const char* const words[36] = {
      "FLOWLOWINDEX",
      "FLOWHIGHINDEX",
      "FLOWPEAKINDEX",
      "FLOWLOW",
      "FLOWHIGH",
      "FLOWPEAK",
      "MAXTHRESHOLDVELOCITY",
      "MINTHRESHOLDDEPTH",
      "MINTHRESHOLDWIDTH",
      "NUMSLICES",
      "ENDAOP",
      nullptr,
      "OVERRIDEMANNINGQL",
      "OVERRIDEMANNINGQH",
      "OVERRIDEMANNINGQP",
      "MANNINGQL",
      "MANNINGQH",
      "MANNINGQP",
      "UPPERBEDD5",
      "UPPERBEDD16",
      "UPPERBEDD50",
      "UPPERBEDD84",
      "UPPERBEDD95",
      "LOWERBEDD5",
      "LOWERBEDD16",
      "LOWERBEDD50",
      "LOWERBEDD84",
      "LOWERBEDD95",
      "SPECLOWERBED",
      "SPECLOWERBEDD5",
      "SPECLOWERBEDD16",
      "SPECLOWERBEDD50",
      "SPECLOWERBEDD84",
      "SPECLOWERBEDD95",
      "MANNINGMETHOD",
      "LOWERBEDGRADATION",
  };
  for (int token = 0; token < 36; ++token) {
    if (!words[token]) continue;
    EXPECT_EQ(AOP::ClassifyLowFlowCard(words[token]), token) << words[token];
    std::string lower = words[token];
    // The cast to unsigned char is needed because tolower is undefined for negative values other
    // than EOF, which a plain char can hold.
    for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    EXPECT_EQ(AOP::ClassifyLowFlowCard(lower), token) << lower;
  }
  // Near misses must not match: NUMSLICE is one letter short and FLOWLOWINDEXX one too long. The
  // opening word and the section headings count as other words as well, which is why the reader
  // can pass over the headings inside a block.
  for (const char* other : {"", "LOWFLOW", "UPPERCULVERTBED", "LOWERCULVERTBED",
                            "SPECLOWERCULVERTBED", "NUMSLICE", "FLOWLOWINDEXX", "REACHGD50"}) {
    EXPECT_EQ(AOP::ClassifyLowFlowCard(other), AOP::kLowFlowOther) << other;
  }
}

}  // namespace

}  // namespace low_flow_block_test_file
