// The LOWFLOW block of a project file: only the low-flow input and the culvert-bed
// gradations are stored; the minimum threshold width is read but never written.

#include "aop/data/low_flow_block.h"

#include <string>

#include "aop/data/aop_block.h"
#include "aop/data/low_flow_data.h"
#include "foundation/card_format.h"
#include "foundation/text_helpers.h"

namespace AOP {

namespace {

// Saves a low-flow design as lines of a card word and a value, and loads it back. On loading, each
// line is split into word and value, the word is looked up in a table to get a token, and a switch
// on the token stores the value in its member. Loading starts after the LOWFLOW line and runs to
// ENDAOP; only then are the Manning's n method and the upper bed's series brought in line with
// what was read.
struct CardWord {
    const char* word;
    LowFlowCardToken token;
};

// A new card needs a row here as well as a case in ReadFromFile; without the row its word is
// classified as kLowFlowOther and the line is skipped.
constexpr CardWord kCardWords[] = {
    {"FLOWLOWINDEX", kLowFlowFlowLowIndex},
    {"FLOWHIGHINDEX", kLowFlowFlowHighIndex},
    {"FLOWPEAKINDEX", kLowFlowFlowPeakIndex},
    {"FLOWLOW", kLowFlowFlowLow},
    {"FLOWHIGH", kLowFlowFlowHigh},
    {"FLOWPEAK", kLowFlowFlowPeak},
    {"MAXTHRESHOLDVELOCITY", kLowFlowMaxThresholdVelocity},
    {"MINTHRESHOLDDEPTH", kLowFlowMinThresholdDepth},
    {"MINTHRESHOLDWIDTH", kLowFlowMinThresholdWidth},
    {"NUMSLICES", kLowFlowNumSlices},
    {"ENDAOP", kLowFlowEndAop},
    {"OVERRIDEMANNINGQL", kLowFlowOverrideManningQl},
    {"OVERRIDEMANNINGQH", kLowFlowOverrideManningQh},
    {"OVERRIDEMANNINGQP", kLowFlowOverrideManningQp},
    {"MANNINGQL", kLowFlowManningQl},
    {"MANNINGQH", kLowFlowManningQh},
    {"MANNINGQP", kLowFlowManningQp},
    {"UPPERBEDD5", kLowFlowUpperBedD5},
    {"UPPERBEDD16", kLowFlowUpperBedD16},
    {"UPPERBEDD50", kLowFlowUpperBedD50},
    {"UPPERBEDD84", kLowFlowUpperBedD84},
    {"UPPERBEDD95", kLowFlowUpperBedD95},
    {"LOWERBEDD5", kLowFlowLowerBedD5},
    {"LOWERBEDD16", kLowFlowLowerBedD16},
    {"LOWERBEDD50", kLowFlowLowerBedD50},
    {"LOWERBEDD84", kLowFlowLowerBedD84},
    {"LOWERBEDD95", kLowFlowLowerBedD95},
    {"SPECLOWERBED", kLowFlowSpecLowerBed},
    {"SPECLOWERBEDD5", kLowFlowSpecLowerBedD5},
    {"SPECLOWERBEDD16", kLowFlowSpecLowerBedD16},
    {"SPECLOWERBEDD50", kLowFlowSpecLowerBedD50},
    {"SPECLOWERBEDD84", kLowFlowSpecLowerBedD84},
    {"SPECLOWERBEDD95", kLowFlowSpecLowerBedD95},
    {"MANNINGMETHOD", kLowFlowManningMethod},
    {"LOWERBEDGRADATION", kLowFlowLowerBedGradation},
};

}  // namespace

// The rows are tried in order and the first match is returned. A word that matches no row is not
// an error.
LowFlowCardToken ClassifyLowFlowCard(const std::string& word)
{
    for (const CardWord& card : kCardWords) {
        if (IEqualsLiteral(word, card.word)) return card.token;
    }
    return kLowFlowOther;
}

// The stream's error flag stays set until cleared, so a failure from before this block on the same
// handle also gives false.
bool LowFlowData::WriteToFile(FILE* file)
{
    CardPrintf(file, "\nLOWFLOW\n");
    WriteDesignFlowCards(*this, file);
    WriteDoubleCard("MAXTHRESHOLDVELOCITY", m_maxThresholdVelocity, file);
    WriteDoubleCard("MINTHRESHOLDDEPTH", m_minThresholdDepth, file);
    WriteIntCard("NUMSLICES", m_numSlices, file);
    WriteCulvertBedCards(*this, file);
    // ReadFromFile stops on this card; without it, it would go on consuming the lines that follow
    // the block.
    CardPrintf(file, "\nENDAOP\n");
    // A write the stream already knows failed is not reported as success.
    return std::ferror(file) == 0;
}

// Cards may come in any order, and a missing card leaves its member as it was before the call.
bool LowFlowData::ReadFromFile(FILE* file)
{
    std::string line;
    while (ReadCardLine(line, file)) {
        // Both strings are new for each line, so a line without a value cannot pick up the
        // previous line's.
        std::string word;
        std::string value;
        ReadNextToken(line, word);
        ReadNextToken(line, value);
        const LowFlowCardToken token = ClassifyLowFlowCard(word);
        switch (token) {
        case kLowFlowFlowLowIndex: ReadIntValue(value, m_flowLowIndex); break;
        case kLowFlowFlowHighIndex: ReadIntValue(value, m_flowHighIndex); break;
        case kLowFlowFlowPeakIndex: ReadIntValue(value, m_flowPeakIndex); break;
        case kLowFlowNumSlices: ReadIntValue(value, m_numSlices); break;
        // Only the number is kept here; SetManningsNMethod gets it once the loop meets the end
        // card or the file ends, so the card's place in the block does not matter.
        case kLowFlowManningMethod: ReadIntValue(value, m_manningMethod); break;
        case kLowFlowFlowLow: ReadDoubleValue(value, m_flowLow); break;
        case kLowFlowFlowHigh: ReadDoubleValue(value, m_flowHigh); break;
        case kLowFlowFlowPeak: ReadDoubleValue(value, m_flowPeak); break;
        case kLowFlowMaxThresholdVelocity: ReadDoubleValue(value, m_maxThresholdVelocity); break;
        case kLowFlowMinThresholdDepth: ReadDoubleValue(value, m_minThresholdDepth); break;
        case kLowFlowMinThresholdWidth: ReadDoubleValue(value, m_minThresholdWidth); break;
        case kLowFlowManningQl:
        case kLowFlowManningQh:
        case kLowFlowManningQp:
            // The distance from the first token is the flow's subscript: MANNINGQH is one past
            // MANNINGQL and fills entry 1, the high flow. The three enumerators must stay
            // consecutive in this order.
            ReadDoubleValue(value, m_userManningsN[token - kLowFlowManningQl]);
            break;
        case kLowFlowUpperBedD5:
        case kLowFlowUpperBedD16:
        case kLowFlowUpperBedD50:
        case kLowFlowUpperBedD84:
        case kLowFlowUpperBedD95:
            // The same subtraction numbers the sizes D5, D16, D50, D84 and D95 from 0 to 4, so
            // UPPERBEDD50 asks GradationDValue for 2. Inserting an enumerator between them would
            // shift the sizes after it.
            ReadDoubleValue(value, GradationDValue(m_upperBedGradation, token - kLowFlowUpperBedD5));
            break;
        case kLowFlowLowerBedD5:
        case kLowFlowLowerBedD16:
        case kLowFlowLowerBedD50:
        case kLowFlowLowerBedD84:
        case kLowFlowLowerBedD95:
            ReadDoubleValue(value, GradationDValue(m_lowerBedGradation, token - kLowFlowLowerBedD5));
            break;
        case kLowFlowSpecLowerBedD5:
        case kLowFlowSpecLowerBedD16:
        case kLowFlowSpecLowerBedD50:
        case kLowFlowSpecLowerBedD84:
        case kLowFlowSpecLowerBedD95:
            // Each bed subtracts its own D5 token. The specified sizes are stored whether or not
            // SPECLOWERBED is true, so switching the option off does not lose them.
            ReadDoubleValue(value, GradationDValue(m_specifiedLowerBedGradation, token - kLowFlowSpecLowerBedD5));
            break;
        case kLowFlowOverrideManningQl:
        case kLowFlowOverrideManningQh:
        case kLowFlowOverrideManningQp:
            // Uses the same low, high, peak order as the user n values, so a flow's flag and its n
            // share one subscript.
            m_overrideManningsN[token - kLowFlowOverrideManningQl] = CardValueIsTrue(value);
            break;
        case kLowFlowSpecLowerBed: m_useSpecifiedLowerBed = CardValueIsTrue(value); break;
        case kLowFlowLowerBedGradation: m_lowerBedNeeded = CardValueIsTrue(value); break;
        case kLowFlowEndAop:
            // Only the upper bed's rows show the values read; the lower beds' series stay.
            SetManningsNMethod(m_manningMethod);
            m_upperBedGradation.UpdateSeriesFromDValues();
            // The handle now stands just after the end card, ready for whatever the caller reads
            // next.
            return true;
        // Unknown words are passed over, so a block holding other cards still loads.
        case kLowFlowOther:
            break;
        }
    }
    // The file ended without an end card. The values read so far stay in the record and are
    // applied as usual, but the result tells the caller that the block was incomplete.
    m_upperBedGradation.UpdateSeriesFromDValues();
    SetManningsNMethod(m_manningMethod);
    return false;
}

}  // namespace AOP
