#pragma once
// The cards of the AOP and LOWFLOW blocks of a project file: the stream-simulation reach data
// of one crossing, between the lines AOP and ENDAOP, and its low-flow input, between the lines
// LOWFLOW and ENDAOP. The two blocks share one card table: the cards of the base record are
// one row each for both blocks.

#include <cstdio>
#include <string>

namespace AOP {

class LowFlowData;
class ReachData;

// What a card's first word stands for in the AOP block. 11 is never given; 49 stands for any other word
// (the headings REACHGRADATIONS, CROSSGRADATIONS and SPECLOWERCULVERTBED among them).
enum AOPCardToken : int {
  kCardFlowLowIndex = 0,
  kCardFlowHighIndex = 1,
  kCardFlowPeakIndex = 2,
  kCardFlowLow = 3,
  kCardFlowHigh = 4,
  kCardFlowPeak = 5,
  kCardNumUpCs = 6,
  kCardUpCsStation = 7,
  kCardChannelCalc = 8,
  kCardNumDownCs = 9,
  kCardDownCsStation = 10,
  kCardUnused = 11,
  kCardLastDownCsSlope = 12,
  kCardReachManningMethod = 13,
  kCardReachGStart = 14,
  kCardReachGStop = 15,
  kCardReachGNonCohesive = 16,
  kCardReachGradation = 17,
  kCardReachGName = 18,
  kCardOverrideManningQl = 19,
  kCardOverrideManningQh = 20,
  kCardOverrideManningQp = 21,
  kCardManningQl = 22,
  kCardManningQh = 23,
  kCardManningQp = 24,
  kCardReachGD5 = 25,
  kCardReachGD16 = 26,
  kCardReachGD50 = 27,
  kCardReachGD84 = 28,
  kCardReachGD95 = 29,
  kCardUpperBedD5 = 30,
  kCardUpperBedD16 = 31,
  kCardUpperBedD50 = 32,
  kCardUpperBedD84 = 33,
  kCardUpperBedD95 = 34,
  kCardLowerBedD5 = 35,
  kCardLowerBedD16 = 36,
  kCardLowerBedD50 = 37,
  kCardLowerBedD84 = 38,
  kCardLowerBedD95 = 39,
  kCardSpecLowerBed = 40,
  kCardSpecLowerBedD5 = 41,
  kCardSpecLowerBedD16 = 42,
  kCardSpecLowerBedD50 = 43,
  kCardSpecLowerBedD84 = 44,
  kCardSpecLowerBedD95 = 45,
  kCardStreamEquilibrium = 46,
  kCardChannelSupportDesign = 47,
  kCardEndAop = 48,
  kCardOther = 49,
  kCardUpperCulvertBed = 50,
  kCardLowerCulvertBed = 51,
  kCardManningMethod = 52,
  kCardLowerBedGradation = 53,
  kCardOptimizeVelocity = 54,
  kCardLowFlowChannel = 55,
  kCardLowFlowChannelDepth = 56,
  kCardLowFlowChannelSideSlope = 57,
};

// The token of a card's first word, compared without regard to case.
AOPCardToken ClassifyAOPCard(const std::string& word);

// What a card's first word stands for in the LOWFLOW block; 11 stands for any other word (the
// section words UPPERCULVERTBED, LOWERCULVERTBED and SPECLOWERCULVERTBED and empty lines among
// them).
enum LowFlowCardToken : int {
  kLowFlowFlowLowIndex = 0,
  kLowFlowFlowHighIndex = 1,
  kLowFlowFlowPeakIndex = 2,
  kLowFlowFlowLow = 3,
  kLowFlowFlowHigh = 4,
  kLowFlowFlowPeak = 5,
  kLowFlowMaxThresholdVelocity = 6,
  kLowFlowMinThresholdDepth = 7,
  kLowFlowMinThresholdWidth = 8,
  kLowFlowNumSlices = 9,
  kLowFlowEndAop = 10,
  kLowFlowOther = 11,
  kLowFlowOverrideManningQl = 12,
  kLowFlowOverrideManningQh = 13,
  kLowFlowOverrideManningQp = 14,
  kLowFlowManningQl = 15,
  kLowFlowManningQh = 16,
  kLowFlowManningQp = 17,
  kLowFlowUpperBedD5 = 18,
  kLowFlowUpperBedD16 = 19,
  kLowFlowUpperBedD50 = 20,
  kLowFlowUpperBedD84 = 21,
  kLowFlowUpperBedD95 = 22,
  kLowFlowLowerBedD5 = 23,
  kLowFlowLowerBedD16 = 24,
  kLowFlowLowerBedD50 = 25,
  kLowFlowLowerBedD84 = 26,
  kLowFlowLowerBedD95 = 27,
  kLowFlowSpecLowerBed = 28,
  kLowFlowSpecLowerBedD5 = 29,
  kLowFlowSpecLowerBedD16 = 30,
  kLowFlowSpecLowerBedD50 = 31,
  kLowFlowSpecLowerBedD84 = 32,
  kLowFlowSpecLowerBedD95 = 33,
  kLowFlowManningMethod = 34,
  kLowFlowLowerBedGradation = 35,
};

// The token of a card's first word, compared without regard to case.
LowFlowCardToken ClassifyLowFlowCard(const std::string& word);

// A card's token in each block; a card of one block only is the other block's other word.
struct AopCardTokens {
  AOPCardToken reach;
  LowFlowCardToken lowFlow;
};
AopCardTokens ClassifyAopBlockCard(const std::string& word);

// The block from its first line to ENDAOP, one card per row of the table.
void WriteAopBlockCards(FILE* file, ReachData& reach);
void WriteAopBlockCards(FILE* file, LowFlowData& lowFlow);
// The cards after the block's first line up to ENDAOP, by the row of their keyword (without
// regard to case); a word the block does not know is skipped. A number that does not parse
// leaves its member as it was; a flag is true only for 1. True when ENDAOP was read.
bool ReadAopBlockCards(FILE* file, ReachData& reach);
bool ReadAopBlockCards(FILE* file, LowFlowData& lowFlow);

}  // namespace AOP
