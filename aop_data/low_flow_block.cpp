// The LOWFLOW block of a project file: only the low-flow input and the culvert-bed
// gradations are stored; the minimum threshold width is read but never written.

#include "aop_data/low_flow_block.h"

#include <string>

#include "aop_data/aop_block.h"
#include "aop_data/low_flow_data.h"
#include "foundation/text/card_format.h"
#include "foundation/text/text_helpers.h"

namespace AOP {

namespace {

constexpr CardWord<LowFlowCardToken> kCardWords[] = {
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

LowFlowCardToken ClassifyLowFlowCard(const std::string& word) { return ClassifyCardWord(word, kCardWords, kLowFlowOther); }

bool LowFlowData::WriteToFile(FILE* file)
{
    CardPrintf(file, "\nLOWFLOW\n");
    WriteDesignFlowCards(*this, file);
    WriteDoubleCard("MAXTHRESHOLDVELOCITY", m_maxThresholdVelocity, file);
    WriteDoubleCard("MINTHRESHOLDDEPTH", m_minThresholdDepth, file);
    WriteIntCard("NUMSLICES", m_numSlices, file);
    WriteCulvertBedCards(*this, file);
    CardPrintf(file, "\nENDAOP\n");
    // A write the stream already knows failed is not reported as success.
    return std::ferror(file) == 0;
}

bool LowFlowData::ReadFromFile(FILE* file)
{
    std::string line;
    while (ReadCardLine(line, file)) {
        std::string word;
        std::string value;
        ReadNextToken(line, word);
        ReadNextToken(line, value);
        const LowFlowCardToken token = ClassifyLowFlowCard(word);
        switch (token) {
        case kLowFlowNumSlices: ReadIntValue(value, m_numSlices); break;
        case kLowFlowMaxThresholdVelocity: ReadDoubleValue(value, m_maxThresholdVelocity); break;
        case kLowFlowMinThresholdDepth: ReadDoubleValue(value, m_minThresholdDepth); break;
        case kLowFlowMinThresholdWidth: ReadDoubleValue(value, m_minThresholdWidth); break;
        case kLowFlowEndAop:
            // Only the upper bed's rows show the values read; the lower beds' series stay.
            SetManningsNMethod(m_manningMethod);
            m_upperBedGradation.UpdateSeriesFromDValues();
            return true;
        case kLowFlowOther:
            break;
        default:
            // The cards of the base record read as in the AOP block.
            ReadBaseRecordCard(word, value, *this);
            break;
        }
    }
    m_upperBedGradation.UpdateSeriesFromDValues();
    SetManningsNMethod(m_manningMethod);
    return false;
}

}  // namespace AOP
