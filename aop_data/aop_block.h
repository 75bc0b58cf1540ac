#pragma once
// The cards of the AOP block of a project file: the stream-simulation reach data of
// one crossing, between the lines AOP and ENDAOP.

#include <cstddef>
#include <cstdio>
#include <string>

#include "foundation/text/text_helpers.h"

namespace AOP {

class AOPBaseData;
class AOPGradationData;

// What a card's first word stands for. 11 is never given; 49 stands for any other word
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

// ---- Shared with the LOWFLOW block, whose cards of the base record read alike ----
template <typename Token>
struct CardWord {
    const char* word;
    Token token;
};
// The token of a word in a table, compared without regard to case; other for none.
template <typename Token, std::size_t N>
Token ClassifyCardWord(const std::string& word, const CardWord<Token> (&table)[N], Token other)
{
    for (const CardWord<Token>& card : table) {
        if (IEqualsLiteral(word, card.word)) return card.token;
    }
    return other;
}

// FLOWLOWINDEX to FLOWPEAK.
void WriteDesignFlowCards(const AOPBaseData& data, FILE* file);
// UPPERCULVERTBED to MANNINGQP: the three bed gradations, the bed n method and overrides.
void WriteCulvertBedCards(const AOPBaseData& data, FILE* file);
// Reads a card of the base record that both blocks store (flows and their indices, the
// three bed gradations' D-values, the bed n method, overrides and user n, the two bed
// flags), known by its word without regard to case; false for any other word. A value
// that does not parse leaves its member as it was; a flag is true only for 1.
bool ReadBaseRecordCard(const std::string& word, const std::string& value, AOPBaseData& data);
// A value that does not parse leaves the field as it was.
void ReadIntValue(const std::string& text, int& field);
void ReadDoubleValue(const std::string& text, double& field);

}  // namespace AOP
