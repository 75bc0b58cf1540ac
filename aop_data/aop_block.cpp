// The AOP block of a project file: only the reach record's input is stored. The reader
// knows every card by its keyword; the reach cross-sections are told apart only by
// whether NUM_DOWN_CS came before them.

#include "aop_data/aop_block.h"

#include <algorithm>
#include <cstddef>
#include <string>

#include "aop_data/reach_data.h"
#include "foundation/text/card_format.h"
#include "foundation/text/text_helpers.h"

namespace AOP {

namespace {

constexpr CardWord<AOPCardToken> kCardWords[] = {
    {"FLOWLOWINDEX", kCardFlowLowIndex},
    {"FLOWHIGHINDEX", kCardFlowHighIndex},
    {"FLOWPEAKINDEX", kCardFlowPeakIndex},
    {"FLOWLOW", kCardFlowLow},
    {"FLOWHIGH", kCardFlowHigh},
    {"FLOWPEAK", kCardFlowPeak},
    {"NUM_UP_CS", kCardNumUpCs},
    {"UP_CS_STATION", kCardUpCsStation},
    {"CHANNELCALC", kCardChannelCalc},
    {"NUM_DOWN_CS", kCardNumDownCs},
    {"DOWN_CS_STATION", kCardDownCsStation},
    {"LASTDOWNCSSLOPE", kCardLastDownCsSlope},
    {"REACHMANNINGMETHOD", kCardReachManningMethod},
    {"REACHGSTART", kCardReachGStart},
    {"REACHGSTOP", kCardReachGStop},
    {"REACHGNONCOHESIVE", kCardReachGNonCohesive},
    {"REACHGRADATION", kCardReachGradation},
    {"REACHGNAME", kCardReachGName},
    {"OVERRIDEMANNINGQL", kCardOverrideManningQl},
    {"OVERRIDEMANNINGQH", kCardOverrideManningQh},
    {"OVERRIDEMANNINGQP", kCardOverrideManningQp},
    {"MANNINGQL", kCardManningQl},
    {"MANNINGQH", kCardManningQh},
    {"MANNINGQP", kCardManningQp},
    {"REACHGD5", kCardReachGD5},
    {"REACHGD16", kCardReachGD16},
    {"REACHGD50", kCardReachGD50},
    {"REACHGD84", kCardReachGD84},
    {"REACHGD95", kCardReachGD95},
    {"UPPERBEDD5", kCardUpperBedD5},
    {"UPPERBEDD16", kCardUpperBedD16},
    {"UPPERBEDD50", kCardUpperBedD50},
    {"UPPERBEDD84", kCardUpperBedD84},
    {"UPPERBEDD95", kCardUpperBedD95},
    {"LOWERBEDD5", kCardLowerBedD5},
    {"LOWERBEDD16", kCardLowerBedD16},
    {"LOWERBEDD50", kCardLowerBedD50},
    {"LOWERBEDD84", kCardLowerBedD84},
    {"LOWERBEDD95", kCardLowerBedD95},
    {"SPECLOWERBED", kCardSpecLowerBed},
    {"SPECLOWERBEDD5", kCardSpecLowerBedD5},
    {"SPECLOWERBEDD16", kCardSpecLowerBedD16},
    {"SPECLOWERBEDD50", kCardSpecLowerBedD50},
    {"SPECLOWERBEDD84", kCardSpecLowerBedD84},
    {"SPECLOWERBEDD95", kCardSpecLowerBedD95},
    {"STREAMEQUILIBRIUM", kCardStreamEquilibrium},
    {"CHANNELSUPPORTDESIGN", kCardChannelSupportDesign},
    {"ENDAOP", kCardEndAop},
    {"UPPERCULVERTBED", kCardUpperCulvertBed},
    {"LOWERCULVERTBED", kCardLowerCulvertBed},
    {"MANNINGMETHOD", kCardManningMethod},
    {"LOWERBEDGRADATION", kCardLowerBedGradation},
    {"OPTIMIZEVELOCITY", kCardOptimizeVelocity},
    {"LOWFLOWCHANNEL", kCardLowFlowChannel},
    {"LOWFLOWCHANNELDEPTH", kCardLowFlowChannelDepth},
    {"LOWFLOWCHANNELSIDESLOPE", kCardLowFlowChannelSideSlope},
};

// The five D-values of a gradation, in the order written: D5, D16, D50, D84, D95.
double* DValue(AOPGradationData& g, int k)
{
    double* const values[5] = {&g.m_d5, &g.m_d16, &g.m_d50, &g.m_d84, &g.m_d95};
    return values[k];
}

void WriteDValues(const char* prefix, const AOPGradationData& g, FILE* file)
{
    const char* const suffixes[5] = {"D5", "D16", "D50", "D84", "D95"};
    const double values[5] = {g.m_d5, g.m_d16, g.m_d50, g.m_d84, g.m_d95};
    for (int k = 0; k < 5; ++k) WriteDoubleCard(std::string(prefix) + suffixes[k], values[k], file);
}

double EntryOr0(const std::vector<double>& values, std::size_t i) { return i < values.size() ? values[i] : 0.0; }

std::size_t CountOf(int n) { return n > 0 ? static_cast<std::size_t>(n) : 0; }

// Where the next station or section card of one side goes; cards beyond the sections in
// use are ignored (a section block is still read to its end, into a scratch record).
struct SidePositions {
    std::size_t station = 0;
    std::size_t section = 0;
};

void ReadStation(const std::string& text, int count, std::vector<double>& stations, std::size_t& position)
{
    double value = 0.0;
    if (!StringToDouble(text, value)) return;
    if (position < CountOf(count) && position < stations.size()) stations[position] = value;
    ++position;
}

void ReadSection(FILE* file, int count, std::vector<ChannelCalcs::EChannelCalcs>& sections, std::size_t& position)
{
    if (position < CountOf(count) && position < sections.size()) {
        sections[position].ReadFromFile(file);
    } else {
        ChannelCalcs::EChannelCalcs surplus;
        surplus.ReadFromFile(file);
    }
    ++position;
}

}  // namespace

bool ReadBaseRecordCard(const std::string& word, const std::string& value, AOPBaseData& d)
{
    const struct {
        const char* word;
        int* field;
    } ints[] = {{"FLOWLOWINDEX", &d.m_flowLowIndex}, {"FLOWHIGHINDEX", &d.m_flowHighIndex},
                {"FLOWPEAKINDEX", &d.m_flowPeakIndex}, {"MANNINGMETHOD", &d.m_manningMethod}};
    for (const auto& card : ints) {
        if (IEqualsLiteral(word, card.word)) {
            ReadIntValue(value, *card.field);
            return true;
        }
    }
    const struct {
        const char* word;
        double* field;
    } doubles[] = {{"FLOWLOW", &d.m_flowLow}, {"FLOWHIGH", &d.m_flowHigh}, {"FLOWPEAK", &d.m_flowPeak},
                   {"MANNINGQL", &d.m_userManningsN[kLowFlow]}, {"MANNINGQH", &d.m_userManningsN[kHighFlow]},
                   {"MANNINGQP", &d.m_userManningsN[kPeakFlow]}};
    for (const auto& card : doubles) {
        if (IEqualsLiteral(word, card.word)) {
            ReadDoubleValue(value, *card.field);
            return true;
        }
    }
    const struct {
        const char* word;
        bool* field;
    } flags[] = {{"OVERRIDEMANNINGQL", &d.m_overrideManningsN[kLowFlow]},
                 {"OVERRIDEMANNINGQH", &d.m_overrideManningsN[kHighFlow]},
                 {"OVERRIDEMANNINGQP", &d.m_overrideManningsN[kPeakFlow]},
                 {"SPECLOWERBED", &d.m_useSpecifiedLowerBed},
                 {"LOWERBEDGRADATION", &d.m_lowerBedNeeded}};
    for (const auto& card : flags) {
        if (IEqualsLiteral(word, card.word)) {
            *card.field = CardValueIsTrue(value);
            return true;
        }
    }
    const struct {
        const char* prefix;
        AOPGradationData* gradation;
    } beds[] = {{"UPPERBED", &d.m_upperBedGradation}, {"LOWERBED", &d.m_lowerBedGradation},
                {"SPECLOWERBED", &d.m_specifiedLowerBedGradation}};
    const char* const suffixes[5] = {"D5", "D16", "D50", "D84", "D95"};
    for (const auto& bed : beds) {
        for (int k = 0; k < 5; ++k) {
            if (IEquals(word, std::string(bed.prefix) + suffixes[k])) {
                ReadDoubleValue(value, *DValue(*bed.gradation, k));
                return true;
            }
        }
    }
    return false;
}

void ReadIntValue(const std::string& text, int& field)
{
    int value = 0;
    if (StringToInt(text, value)) field = value;
}

void ReadDoubleValue(const std::string& text, double& field)
{
    double value = 0.0;
    if (StringToDouble(text, value)) field = value;
}

void WriteDesignFlowCards(const AOPBaseData& data, FILE* file)
{
    WriteIntCard("FLOWLOWINDEX", data.m_flowLowIndex, file);
    WriteIntCard("FLOWHIGHINDEX", data.m_flowHighIndex, file);
    WriteIntCard("FLOWPEAKINDEX", data.m_flowPeakIndex, file);
    WriteDoubleCard("FLOWLOW", data.m_flowLow, file);
    WriteDoubleCard("FLOWHIGH", data.m_flowHigh, file);
    WriteDoubleCard("FLOWPEAK", data.m_flowPeak, file);
}

void WriteCulvertBedCards(const AOPBaseData& data, FILE* file)
{
    CardPrintf(file, "\nUPPERCULVERTBED\n");
    WriteDValues("UPPERBED", data.m_upperBedGradation, file);
    CardPrintf(file, "\nLOWERCULVERTBED\n");
    WriteDValues("LOWERBED", data.m_lowerBedGradation, file);
    WriteBoolCard("SPECLOWERBED", data.m_useSpecifiedLowerBed, file);
    CardPrintf(file, "\nSPECLOWERCULVERTBED\n");
    WriteDValues("SPECLOWERBED", data.m_specifiedLowerBedGradation, file);
    WriteIntCard("MANNINGMETHOD", data.m_manningMethod, file);
    WriteBoolCard("LOWERBEDGRADATION", data.m_lowerBedNeeded, file);
    WriteBoolCard("OVERRIDEMANNINGQL", data.m_overrideManningsN[kLowFlow], file);
    WriteBoolCard("OVERRIDEMANNINGQH", data.m_overrideManningsN[kHighFlow], file);
    WriteBoolCard("OVERRIDEMANNINGQP", data.m_overrideManningsN[kPeakFlow], file);
    WriteDoubleCard("MANNINGQL", data.m_userManningsN[kLowFlow], file);
    WriteDoubleCard("MANNINGQH", data.m_userManningsN[kHighFlow], file);
    WriteDoubleCard("MANNINGQP", data.m_userManningsN[kPeakFlow], file);
}

AOPCardToken ClassifyAOPCard(const std::string& word) { return ClassifyCardWord(word, kCardWords, kCardOther); }

bool ReachData::WriteToFile(FILE* file)
{
    CardPrintf(file, "\nAOP\n");
    WriteDesignFlowCards(*this, file);

    const std::size_t up = std::min(CountOf(m_numUpstreamCrossSections), m_upstreamCrossSections.size());
    WriteIntCard("NUM_UP_CS", static_cast<int>(up), file);
    for (std::size_t i = 0; i < up; ++i) WriteDoubleCard("UP_CS_STATION", EntryOr0(m_upstreamStations, i), file);
    for (std::size_t i = 0; i < up; ++i) m_upstreamCrossSections[i].WriteToFile(file);
    CardPrintf(file, "\n");

    const std::size_t down = std::min(CountOf(m_numDownstreamCrossSections), m_downstreamCrossSections.size());
    WriteIntCard("NUM_DOWN_CS", static_cast<int>(down), file);
    for (std::size_t i = 0; i < down; ++i) {
        WriteDoubleCard("DOWN_CS_STATION", EntryOr0(m_downstreamStations, i), file);
    }
    for (std::size_t i = 0; i < down; ++i) m_downstreamCrossSections[i].WriteToFile(file);
    CardPrintf(file, "\n");
    WriteDoubleCard("LASTDOWNCSSLOPE", down > 0 ? EntryOr0(m_downstreamSlopes, down - 1) : 0.0, file);

    WriteCardLine("REACHGRADATIONS", file);
    WriteIntCard("REACHMANNINGMETHOD", m_reachManningMethod, file);
    const std::size_t gradations = std::min(CountOf(m_numReachGradations), m_reachGradations.size());
    for (std::size_t j = 0; j < gradations; ++j) {
        const AOPGradationData& g = m_reachGradations[j];
        WriteDoubleCard("REACHGSTART", EntryOr0(m_reachGradationStart, j), file);
        WriteDoubleCard("REACHGSTOP", EntryOr0(m_reachGradationStop, j), file);
        WriteBoolCard("REACHGNONCOHESIVE",
                      j < m_reachGradationNonCohesive.size() ? static_cast<bool>(m_reachGradationNonCohesive[j]) : true,
                      file);
        WriteCardLine("REACHGRADATION", file);
        WriteStringCard("REACHGNAME", g.GetName(), file);
        WriteDValues("REACHG", g, file);
    }

    WriteCardLine("CROSSGRADATIONS", file);
    WriteCulvertBedCards(*this, file);
    WriteIntCard("STREAMEQUILIBRIUM", m_streamEquilibrium, file);
    WriteIntCard("CHANNELSUPPORTDESIGN", m_channelSupportDesign, file);
    WriteBoolCard("OPTIMIZEVELOCITY", m_optimizeVelocity, file);
    WriteBoolCard("LOWFLOWCHANNEL", m_lowFlowChannel, file);
    WriteDoubleCard("LOWFLOWCHANNELDEPTH", m_lowFlowChannelDepth, file);
    WriteDoubleCard("LOWFLOWCHANNELSIDESLOPE", m_lowFlowChannelSideSlope, file);
    CardPrintf(file, "\nENDAOP\n");
    // A write the stream already knows failed is not reported as success.
    return std::ferror(file) == 0;
}

bool ReachData::ReadFromFile(FILE* file)
{
    m_reachGradations.clear();
    m_reachGradationStart.clear();
    m_reachGradationStop.clear();
    m_reachGradationNonCohesive.clear();
    m_numReachGradations = 0;

    SidePositions up;
    SidePositions down;
    bool downstreamStarted = false;
    std::string line;
    while (ReadCardLine(line, file)) {
        std::string word;
        std::string value;
        ReadNextToken(line, word);
        ReadNextToken(line, value);
        const AOPCardToken token = ClassifyAOPCard(word);
        AOPGradationData* last = m_reachGradations.empty() ? nullptr : &m_reachGradations.back();
        switch (token) {
        case kCardFlowLowIndex:
        case kCardFlowHighIndex:
        case kCardFlowPeakIndex:
        case kCardFlowLow:
        case kCardFlowHigh:
        case kCardFlowPeak:
        case kCardUpperBedD5:
        case kCardUpperBedD16:
        case kCardUpperBedD50:
        case kCardUpperBedD84:
        case kCardUpperBedD95:
        case kCardLowerBedD5:
        case kCardLowerBedD16:
        case kCardLowerBedD50:
        case kCardLowerBedD84:
        case kCardLowerBedD95:
        case kCardSpecLowerBed:
        case kCardSpecLowerBedD5:
        case kCardSpecLowerBedD16:
        case kCardSpecLowerBedD50:
        case kCardSpecLowerBedD84:
        case kCardSpecLowerBedD95:
        case kCardOverrideManningQl:
        case kCardOverrideManningQh:
        case kCardOverrideManningQp:
        case kCardManningQl:
        case kCardManningQh:
        case kCardManningQp:
        case kCardManningMethod:
        case kCardLowerBedGradation:
            ReadBaseRecordCard(word, value, *this);
            break;
        case kCardNumUpCs: {
            int n = 0;
            if (StringToInt(value, n)) SetNumUpstreamCrossSections(ClampCardCount(n));
            break;
        }
        case kCardUpCsStation: ReadStation(value, m_numUpstreamCrossSections, m_upstreamStations, up.station); break;
        case kCardChannelCalc:
            if (downstreamStarted) {
                ReadSection(file, m_numDownstreamCrossSections, m_downstreamCrossSections, down.section);
            } else {
                ReadSection(file, m_numUpstreamCrossSections, m_upstreamCrossSections, up.section);
            }
            break;
        case kCardNumDownCs: {
            int n = 0;
            if (StringToInt(value, n)) SetNumDownstreamCrossSections(ClampCardCount(n));
            downstreamStarted = true;
            break;
        }
        case kCardDownCsStation:
            ReadStation(value, m_numDownstreamCrossSections, m_downstreamStations, down.station);
            break;
        case kCardLastDownCsSlope: {
            const std::size_t count = CountOf(m_numDownstreamCrossSections);
            if (count > 0 && count <= m_downstreamSlopes.size()) ReadDoubleValue(value, m_downstreamSlopes[count - 1]);
            break;
        }
        case kCardReachManningMethod: ReadIntValue(value, m_reachManningMethod); break;
        case kCardReachGStart:
        case kCardReachGStop: {
            double station = 0.0;
            if (!StringToDouble(value, station)) break;
            (token == kCardReachGStart ? m_reachGradationStart : m_reachGradationStop).push_back(station);
            break;
        }
        case kCardReachGNonCohesive: m_reachGradationNonCohesive.push_back(CardValueIsTrue(value)); break;
        case kCardReachGradation:
            m_reachGradations.emplace_back();
            ++m_numReachGradations;
            if (m_cohesiveSoils.size() < m_reachGradations.size()) m_cohesiveSoils.emplace_back();
            break;
        case kCardReachGName:
            if (last) last->m_gradationTable.m_seriesName = value;
            break;
        case kCardReachGD5:
        case kCardReachGD16:
        case kCardReachGD50:
        case kCardReachGD84:
        case kCardReachGD95:
            if (last) ReadDoubleValue(value, *DValue(*last, token - kCardReachGD5));
            break;
        case kCardStreamEquilibrium: ReadIntValue(value, m_streamEquilibrium); break;
        case kCardChannelSupportDesign: ReadIntValue(value, m_channelSupportDesign); break;
        case kCardOptimizeVelocity: m_optimizeVelocity = CardValueIsTrue(value); break;
        case kCardLowFlowChannel: m_lowFlowChannel = CardValueIsTrue(value); break;
        case kCardLowFlowChannelDepth: ReadDoubleValue(value, m_lowFlowChannelDepth); break;
        case kCardLowFlowChannelSideSlope: ReadDoubleValue(value, m_lowFlowChannelSideSlope); break;
        case kCardEndAop: {
            SetManningsNMethod(m_manningMethod);
            SetReachManningMethod(m_reachManningMethod);
            // Start and stop lists shorter than the gradations are padded with 0 (and the
            // flags with the default), surplus entries are dropped: the lists run parallel.
            const std::size_t gradations = m_reachGradations.size();
            m_reachGradationStart.resize(gradations, 0.0);
            m_reachGradationStop.resize(gradations, 0.0);
            m_reachGradationNonCohesive.resize(gradations, true);
            for (AOPGradationData& g : m_reachGradations) g.UpdateSeriesFromDValues();
            // The upper bed is the reach average and the lower bed follows its D50, so a
            // block read and written again is unchanged.
            ComputeReachGradation();
            m_lowerBedGradation.DeriveFromD50();
            m_specifiedLowerBedGradation.UpdateSeriesFromDValues();
            return true;
        }
        case kCardUnused:
        case kCardOther:
        case kCardUpperCulvertBed:
        case kCardLowerCulvertBed:
            break;
        }
    }
    SetManningsNMethod(m_manningMethod);
    SetReachManningMethod(m_reachManningMethod);
    return false;
}

}  // namespace AOP
