// The AOP and LOWFLOW blocks of a project file: only the reach record's and the low-flow
// record's input is stored. One table holds a row per card of both blocks, in write order; a
// row of one block only is written in that block alone, and the other block reads its
// keyword as a word it does not know. The reach cross-sections are told apart only by
// whether NUM_DOWN_CS came before them.

#include "aop_data/aop_block.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <string>

#include "aop_data/low_flow_data.h"
#include "aop_data/reach_data.h"
#include "foundation/text/card_format.h"
#include "foundation/text/card_rows.h"
#include "foundation/text/text_helpers.h"

namespace AOP {

namespace {

// Reads past the end of a list as 0.0, so a station, slope or gradation list shorter than the
// items it runs along still yields one card per item. With two stations and three sections, the
// third station card carries 0.0.
double EntryOr0(const std::vector<double>& values, std::size_t i) {
  return i < values.size() ? values[i] : 0.0;
}

// Counts in the records are signed ints. Casting a negative one straight to size_t would give a
// huge bound and let the index checks pass, so negative counts become 0 here.
std::size_t CountOf(int n) { return n > 0 ? static_cast<std::size_t>(n) : 0; }

// Where the next station or section card of one side goes; cards beyond the sections in
// use are ignored (a section block is still read to its end, into a scratch record).
struct SidePositions {
  // Stations and sections are counted separately because a side's station cards all come before
  // its first section block. A shared counter would start the sections after the last station.
  std::size_t station = 0;
  std::size_t section = 0;
};

// What the rows of both blocks work on: the file and the block's record.
struct AopCardIo {
  // The constructor chosen decides the block. Exactly one of reach and lowFlow is set, and base
  // refers to that same record, so rows shared by both blocks go through base while rows of one
  // block may use their own pointer without testing it.
  AopCardIo(FILE* f, ReachData& r) : file(f), base(r), reach(&r), lowFlow(nullptr) {}
  AopCardIo(FILE* f, LowFlowData& l) : file(f), base(l), reach(nullptr), lowFlow(&l) {}

  FILE* file;
  AOPBaseData& base;
  ReachData* reach;      // the AOP block's record, else nullptr
  LowFlowData* lowFlow;  // the LOWFLOW block's record, else nullptr
  // Reading only.
  SidePositions up;
  SidePositions down;
  // Set by NUM_DOWN_CS and not cleared again during a read, so each CHANNELCALC after that card
  // belongs to the downstream side.
  bool downstreamStarted = false;
  bool ended = false;  // ENDAOP was read
  // The reach gradation a gradation card reads into (the last one begun) or is written from.
  AOPGradationData* gradation = nullptr;
  // Used in writing only: the place of the current gradation in the start, stop and cohesion
  // lists, which are separate from the gradation itself.
  std::size_t gradationIndex = 0;
};

using AopCard = CardRow<AopCardIo, AopCardTokens>;

// The formats pad the keyword on the right to 20 characters, then a space and the value.
constexpr const char* kIntFormat = "%-20s %i\n";
// Six decimals, left-justified in at least 8 characters: 0.035 is written as 0.035000, and a slope
// of 0.0012346 comes back as 0.001235. Anything that needs more digits does not survive being
// saved.
constexpr const char* kDoubleFormat = "%-20s %-8lf\n";
constexpr const char* kFlagFormat = "%-20s %d\n";
constexpr const char* kHeadingFormat = "%s\n";
constexpr const char* kSectionFormat = "\n%s\n";  // a blank line before the word

// Fills one token slot and marks the other block's slot as "other". ReadBlock tests the slot of
// the block it is reading, so this marking is what keeps a one-block card out of the other block.
constexpr AopCardTokens ReachOnly(AOPCardToken token) { return {token, kLowFlowOther}; }
constexpr AopCardTokens LowFlowOnly(LowFlowCardToken token) { return {kCardOther, token}; }
// Marks headings that carry no data. ReadBlock passes over them in both blocks, and it also stands
// for a word found in neither table.
constexpr AopCardTokens kNeither{kCardOther, kLowFlowOther};

// InReach, InLowFlow and Never are row conditions for writing. Reading does not go by them but by
// the row's tokens, which is how MINTHRESHOLDWIDTH can be accepted from a file although its
// condition is Never.
bool InReach(AopCardIo& io) { return io.reach != nullptr; }
bool InLowFlow(AopCardIo& io) { return io.lowFlow != nullptr; }
bool Never(AopCardIo&) { return false; }

// The card's value: the first token of its rest.
std::string Value(std::string& rest) {
  std::string value;
  ReadNextToken(rest, value);
  return value;
}

// Takes a pointer to member so that the five D-value rows share one null check. A D card that
// comes before any REACHGRADATION has no gradation to go to and gets an empty member list.
CardMembers GradationD(AopCardIo& io, double AOPGradationData::*d) {
  return io.gradation ? CardDoubles(io.gradation->*d) : CardMembers{};
}

// Stores a station in the next slot of its side. Both the count and the list size are checked,
// since either may be the smaller. With a count of 2 and cards 0, 50 and 120, the first two fill
// slots 0 and 1 and the third only moves the position to 3. Text that is not a number leaves the
// position where it was.
void ReadStation(const std::string& text, int count, std::vector<double>& stations,
                 std::size_t& position) {
  double value = 0.0;
  if (!StringToDouble(text, value)) return;
  if (position < CountOf(count) && position < stations.size()) stations[position] = value;
  ++position;
}

// The section reads its own lines from the file, which moves the file on past them. A section with
// no slot must do the same, or its lines would come back to ReadBlock and be looked up as cards of
// this block.
void ReadSection(FILE* file, int count, std::vector<ChannelCalcs::EChannelCalcs>& sections,
                 std::size_t& position) {
  if (position < CountOf(count) && position < sections.size()) {
    sections[position].ReadFromFile(file);
  } else {
    ChannelCalcs::EChannelCalcs surplus;
    surplus.ReadFromFile(file);
  }
  ++position;
}

// A side's count card writes the side: its stations (the row behind the count row), its
// sections, a blank line.
void WriteSide(AopCardIo& io, const AopCard& row, int count,
               std::vector<ChannelCalcs::EChannelCalcs>& sections,
               const std::vector<double>& stations) {
  // Steps to the next element of the table, so row must be a reference to an element of kAopCards,
  // not a copy. The asserts below the table check at compile time that the station row is the one
  // found here.
  const AopCard& station = (&row)[1];
  // The smaller of count and list size is used for the count card and for both loops, so the
  // number written always matches the stations and sections that follow it.
  const std::size_t n = std::min(CountOf(count), sections.size());
  CardPrintf(io.file, row.format, row.keyword, static_cast<int>(n));
  // All stations go out before the first section. The station row has neither members nor a writer
  // of its own; its cards come from this loop.
  for (std::size_t i = 0; i < n; ++i)
    CardPrintf(io.file, station.format, station.keyword, EntryOr0(stations, i));
  for (std::size_t i = 0; i < n; ++i) sections[i].WriteToFile(io.file);
  CardPrintf(io.file, "\n");
}

// The start, stop and cohesion lists run parallel to the gradations: a card that does not
// parse adds no start or stop.
void ReadGradationStation(std::string& rest, std::vector<double>& list) {
  // Appends rather than storing by index, so the place of a value is the order of its card.
  // ReadFromFile empties the lists before and evens out their lengths afterwards.
  double station = 0.0;
  if (StringToDouble(Value(rest), station)) list.push_back(station);
}

// One reach gradation, written once for each.
constexpr AopCard kGradationCards[] = {
    {ReachOnly(kCardReachGStart), "REACHGSTART", kDoubleFormat, nullptr,
     [](AopCardIo& io, std::string& rest) {
       // The start, stop and cohesion cards are written ahead of the REACHGRADATION card they
       // belong to. When they are read their gradation does not exist yet, which is why they go to
       // the reach's lists and not through io.gradation.
       ReadGradationStation(rest, io.reach->m_reachGradationStart);
     },
     [](AopCardIo& io, const AopCard& row) {
       CardPrintf(io.file, row.format, row.keyword,
                  EntryOr0(io.reach->m_reachGradationStart, io.gradationIndex));
     }},
    {ReachOnly(kCardReachGStop), "REACHGSTOP", kDoubleFormat, nullptr,
     [](AopCardIo& io, std::string& rest) {
       ReadGradationStation(rest, io.reach->m_reachGradationStop);
     },
     [](AopCardIo& io, const AopCard& row) {
       CardPrintf(io.file, row.format, row.keyword,
                  EntryOr0(io.reach->m_reachGradationStop, io.gradationIndex));
     }},
    // A gradation without its flag is non-cohesive.
    {ReachOnly(kCardReachGNonCohesive), "REACHGNONCOHESIVE", kFlagFormat, nullptr,
     [](AopCardIo& io, std::string& rest) {
       io.reach->m_reachGradationNonCohesive.push_back(CardValueIsTrue(Value(rest)));
     },
     [](AopCardIo& io, const AopCard& row) {
       const std::vector<bool>& flags = io.reach->m_reachGradationNonCohesive;
       // A missing flag counts as true, the same default ReadFromFile pads with, so a short list
       // gives the same flags whether it is written or read.
       const bool nonCohesive =
           io.gradationIndex < flags.size() ? static_cast<bool>(flags[io.gradationIndex]) : true;
       CardPrintf(io.file, row.format, row.keyword, nonCohesive ? 1 : 0);
     }},
    // Begins a gradation: the cards behind it read into it.
    {ReachOnly(kCardReachGradation), "REACHGRADATION", kHeadingFormat, NoCardMembers<AopCardIo>,
     [](AopCardIo& io, std::string&) {
       ReachData& reach = *io.reach;
       // Growing the vector can move its elements and leave io.gradation dangling. ReadBlock
       // points it at the last gradation again before each card, so nothing needs to be set here.
       reach.m_reachGradations.emplace_back();
       ++reach.m_numReachGradations;
       // Keeps at least one cohesive-soil record per gradation. The list is only ever grown here,
       // so entries already present stay.
       if (reach.m_cohesiveSoils.size() < reach.m_reachGradations.size())
         reach.m_cohesiveSoils.emplace_back();
     },
     nullptr},
    {ReachOnly(kCardReachGName), "REACHGNAME", "%-20s \"%s\"\n",
     [](AopCardIo& io) {
       return io.gradation ? CardText(io.gradation->m_gradationTable.m_seriesName) : CardMembers{};
     },
     nullptr, nullptr},
    {ReachOnly(kCardReachGD5), "REACHGD5", kDoubleFormat,
     [](AopCardIo& io) { return GradationD(io, &AOPGradationData::m_d5); }, nullptr, nullptr},
    {ReachOnly(kCardReachGD16), "REACHGD16", kDoubleFormat,
     [](AopCardIo& io) { return GradationD(io, &AOPGradationData::m_d16); }, nullptr, nullptr},
    {ReachOnly(kCardReachGD50), "REACHGD50", kDoubleFormat,
     [](AopCardIo& io) { return GradationD(io, &AOPGradationData::m_d50); }, nullptr, nullptr},
    {ReachOnly(kCardReachGD84), "REACHGD84", kDoubleFormat,
     [](AopCardIo& io) { return GradationD(io, &AOPGradationData::m_d84); }, nullptr, nullptr},
    {ReachOnly(kCardReachGD95), "REACHGD95", kDoubleFormat,
     [](AopCardIo& io) { return GradationD(io, &AOPGradationData::m_d95); }, nullptr, nullptr},
};

// In write order.
constexpr AopCard kAopCards[] = {
    {kNeither, "AOP", kSectionFormat, NoCardMembers<AopCardIo>, nullptr, nullptr, InReach},
    {kNeither, "LOWFLOW", kSectionFormat, NoCardMembers<AopCardIo>, nullptr, nullptr, InLowFlow},
    // The design flows and their places in the discharge list.
    {{kCardFlowLowIndex, kLowFlowFlowLowIndex},
     "FLOWLOWINDEX",
     kIntFormat,
     [](AopCardIo& io) { return CardInts(io.base.m_flowLowIndex); },
     nullptr,
     nullptr},
    {{kCardFlowHighIndex, kLowFlowFlowHighIndex},
     "FLOWHIGHINDEX",
     kIntFormat,
     [](AopCardIo& io) { return CardInts(io.base.m_flowHighIndex); },
     nullptr,
     nullptr},
    {{kCardFlowPeakIndex, kLowFlowFlowPeakIndex},
     "FLOWPEAKINDEX",
     kIntFormat,
     [](AopCardIo& io) { return CardInts(io.base.m_flowPeakIndex); },
     nullptr,
     nullptr},
    {{kCardFlowLow, kLowFlowFlowLow},
     "FLOWLOW",
     kDoubleFormat,
     [](AopCardIo& io) { return CardDoubles(io.base.m_flowLow); },
     nullptr,
     nullptr},
    {{kCardFlowHigh, kLowFlowFlowHigh},
     "FLOWHIGH",
     kDoubleFormat,
     [](AopCardIo& io) { return CardDoubles(io.base.m_flowHigh); },
     nullptr,
     nullptr},
    {{kCardFlowPeak, kLowFlowFlowPeak},
     "FLOWPEAK",
     kDoubleFormat,
     [](AopCardIo& io) { return CardDoubles(io.base.m_flowPeak); },
     nullptr,
     nullptr},
    // The low-flow thresholds; the minimum width is read but never written.
    {LowFlowOnly(kLowFlowMaxThresholdVelocity), "MAXTHRESHOLDVELOCITY", kDoubleFormat,
     [](AopCardIo& io) { return CardDoubles(io.lowFlow->m_maxThresholdVelocity); }, nullptr,
     nullptr, InLowFlow},
    {LowFlowOnly(kLowFlowMinThresholdDepth), "MINTHRESHOLDDEPTH", kDoubleFormat,
     [](AopCardIo& io) { return CardDoubles(io.lowFlow->m_minThresholdDepth); }, nullptr, nullptr,
     InLowFlow},
    {LowFlowOnly(kLowFlowMinThresholdWidth), "MINTHRESHOLDWIDTH", kDoubleFormat,
     [](AopCardIo& io) { return CardDoubles(io.lowFlow->m_minThresholdWidth); }, nullptr, nullptr,
     Never},
    {LowFlowOnly(kLowFlowNumSlices), "NUMSLICES", kIntFormat,
     [](AopCardIo& io) { return CardInts(io.lowFlow->m_numSlices); }, nullptr, nullptr, InLowFlow},
    // The reach cross-sections, upstream then downstream.
    {ReachOnly(kCardNumUpCs), "NUM_UP_CS", kIntFormat, nullptr,
     [](AopCardIo& io, std::string& rest) {
       int n = 0;
       // This card has to come before the side's stations and sections, because both are stored
       // only within the count it sets. The number is clamped before it reaches the record, and
       // text that is not a number leaves the count as it was.
       if (StringToInt(Value(rest), n)) io.reach->SetNumUpstreamCrossSections(ClampCardCount(n));
     },
     [](AopCardIo& io, const AopCard& row) {
       ReachData& r = *io.reach;
       WriteSide(io, row, r.m_numUpstreamCrossSections, r.m_upstreamCrossSections,
                 r.m_upstreamStations);
     },
     InReach},
    {ReachOnly(kCardUpCsStation), "UP_CS_STATION", kDoubleFormat, nullptr,
     [](AopCardIo& io, std::string& rest) {
       ReadStation(Value(rest), io.reach->m_numUpstreamCrossSections, io.reach->m_upstreamStations,
                   io.up.station);
     },
     nullptr},
    {ReachOnly(kCardChannelCalc), "CHANNELCALC", nullptr, nullptr,
     [](AopCardIo& io, std::string&) {
       ReachData& r = *io.reach;
       // Both sides use the same keyword, so only the flag tells them apart. Each side has its own
       // position, so the first downstream section goes to slot 0 however many upstream ones came
       // before.
       if (io.downstreamStarted) {
         ReadSection(io.file, r.m_numDownstreamCrossSections, r.m_downstreamCrossSections,
                     io.down.section);
       } else {
         ReadSection(io.file, r.m_numUpstreamCrossSections, r.m_upstreamCrossSections,
                     io.up.section);
       }
     },
     nullptr},
    {ReachOnly(kCardNumDownCs), "NUM_DOWN_CS", kIntFormat, nullptr,
     [](AopCardIo& io, std::string& rest) {
       int n = 0;
       if (StringToInt(Value(rest), n)) io.reach->SetNumDownstreamCrossSections(ClampCardCount(n));
       // Set even when the count did not parse; otherwise the downstream sections that follow
       // would be taken for further upstream ones.
       io.downstreamStarted = true;
     },
     [](AopCardIo& io, const AopCard& row) {
       ReachData& r = *io.reach;
       WriteSide(io, row, r.m_numDownstreamCrossSections, r.m_downstreamCrossSections,
                 r.m_downstreamStations);
     },
     InReach},
    {ReachOnly(kCardDownCsStation), "DOWN_CS_STATION", kDoubleFormat, nullptr,
     [](AopCardIo& io, std::string& rest) {
       ReadStation(Value(rest), io.reach->m_numDownstreamCrossSections,
                   io.reach->m_downstreamStations, io.down.station);
     },
     nullptr},
    // The slope of the last downstream section in use.
    {ReachOnly(kCardLastDownCsSlope), "LASTDOWNCSSLOPE", kDoubleFormat,
     [](AopCardIo& io) {
       ReachData& r = *io.reach;
       // The slope goes to the last section in use, so NUM_DOWN_CS must have been read first: a
       // count of 3 selects element 2. With no sections, or a slope list shorter than the count,
       // there is no target and the card has no effect.
       const std::size_t count = CountOf(r.m_numDownstreamCrossSections);
       return count > 0 && count <= r.m_downstreamSlopes.size()
                  ? CardDoubles(r.m_downstreamSlopes[count - 1])
                  : CardMembers{};
     },
     nullptr,
     [](AopCardIo& io, const AopCard& row) {
       const ReachData& r = *io.reach;
       // Limited in the same way as in WriteSide, so the slope belongs to the last section
       // actually written. With a count of 3 but two sections, slope 1 is used. Without sections
       // the card is still written, as 0.0.
       const std::size_t down =
           std::min(CountOf(r.m_numDownstreamCrossSections), r.m_downstreamCrossSections.size());
       CardPrintf(io.file, row.format, row.keyword,
                  down > 0 ? EntryOr0(r.m_downstreamSlopes, down - 1) : 0.0);
     },
     InReach},
    {kNeither, "REACHGRADATIONS", kHeadingFormat, NoCardMembers<AopCardIo>, nullptr, nullptr,
     InReach},
    // The method card heads the reach gradations: each one's cards follow it.
    {ReachOnly(kCardReachManningMethod), "REACHMANNINGMETHOD", kIntFormat,
     [](AopCardIo& io) { return CardInts(io.reach->m_reachManningMethod); }, nullptr,
     [](AopCardIo& io, const AopCard& row) {
       ReachData& r = *io.reach;
       // A row with its own writer has to write its own card too. It goes first, then the cards of
       // each gradation in list order.
       WriteCardMembers(io.file, row.keyword, row.format, row.members(io));
       const std::size_t gradations =
           std::min(CountOf(r.m_numReachGradations), r.m_reachGradations.size());
       for (std::size_t j = 0; j < gradations; ++j) {
         // The gradation rows find their data through these two fields: the pointer for the name
         // and D values, the index for the parallel lists. Both must be set before the rows are
         // written.
         io.gradation = &r.m_reachGradations[j];
         io.gradationIndex = j;
         WriteCardRows(kGradationCards, io, io.file);
       }
       // The pointer is valid for the loop only; cleared, it makes a gradation row used later
       // yield no members instead of the last gradation's.
       io.gradation = nullptr;
     },
     InReach},
    {kNeither, "CROSSGRADATIONS", kHeadingFormat, NoCardMembers<AopCardIo>, nullptr, nullptr,
     InReach},
    // The three culvert-bed gradations, the bed n method and the user's n.
    {ReachOnly(kCardUpperCulvertBed), "UPPERCULVERTBED", kSectionFormat, NoCardMembers<AopCardIo>,
     nullptr, nullptr},
    {{kCardUpperBedD5, kLowFlowUpperBedD5},
     "UPPERBEDD5",
     kDoubleFormat,
     [](AopCardIo& io) { return CardDoubles(io.base.m_upperBedGradation.m_d5); },
     nullptr,
     nullptr},
    {{kCardUpperBedD16, kLowFlowUpperBedD16},
     "UPPERBEDD16",
     kDoubleFormat,
     [](AopCardIo& io) { return CardDoubles(io.base.m_upperBedGradation.m_d16); },
     nullptr,
     nullptr},
    {{kCardUpperBedD50, kLowFlowUpperBedD50},
     "UPPERBEDD50",
     kDoubleFormat,
     [](AopCardIo& io) { return CardDoubles(io.base.m_upperBedGradation.m_d50); },
     nullptr,
     nullptr},
    {{kCardUpperBedD84, kLowFlowUpperBedD84},
     "UPPERBEDD84",
     kDoubleFormat,
     [](AopCardIo& io) { return CardDoubles(io.base.m_upperBedGradation.m_d84); },
     nullptr,
     nullptr},
    {{kCardUpperBedD95, kLowFlowUpperBedD95},
     "UPPERBEDD95",
     kDoubleFormat,
     [](AopCardIo& io) { return CardDoubles(io.base.m_upperBedGradation.m_d95); },
     nullptr,
     nullptr},
    {ReachOnly(kCardLowerCulvertBed), "LOWERCULVERTBED", kSectionFormat, NoCardMembers<AopCardIo>,
     nullptr, nullptr},
    {{kCardLowerBedD5, kLowFlowLowerBedD5},
     "LOWERBEDD5",
     kDoubleFormat,
     [](AopCardIo& io) { return CardDoubles(io.base.m_lowerBedGradation.m_d5); },
     nullptr,
     nullptr},
    {{kCardLowerBedD16, kLowFlowLowerBedD16},
     "LOWERBEDD16",
     kDoubleFormat,
     [](AopCardIo& io) { return CardDoubles(io.base.m_lowerBedGradation.m_d16); },
     nullptr,
     nullptr},
    {{kCardLowerBedD50, kLowFlowLowerBedD50},
     "LOWERBEDD50",
     kDoubleFormat,
     [](AopCardIo& io) { return CardDoubles(io.base.m_lowerBedGradation.m_d50); },
     nullptr,
     nullptr},
    {{kCardLowerBedD84, kLowFlowLowerBedD84},
     "LOWERBEDD84",
     kDoubleFormat,
     [](AopCardIo& io) { return CardDoubles(io.base.m_lowerBedGradation.m_d84); },
     nullptr,
     nullptr},
    {{kCardLowerBedD95, kLowFlowLowerBedD95},
     "LOWERBEDD95",
     kDoubleFormat,
     [](AopCardIo& io) { return CardDoubles(io.base.m_lowerBedGradation.m_d95); },
     nullptr,
     nullptr},
    {{kCardSpecLowerBed, kLowFlowSpecLowerBed},
     "SPECLOWERBED",
     kFlagFormat,
     [](AopCardIo& io) { return CardFlags(io.base.m_useSpecifiedLowerBed); },
     nullptr,
     nullptr},
    {kNeither, "SPECLOWERCULVERTBED", kSectionFormat, NoCardMembers<AopCardIo>, nullptr, nullptr},
    {{kCardSpecLowerBedD5, kLowFlowSpecLowerBedD5},
     "SPECLOWERBEDD5",
     kDoubleFormat,
     [](AopCardIo& io) { return CardDoubles(io.base.m_specifiedLowerBedGradation.m_d5); },
     nullptr,
     nullptr},
    {{kCardSpecLowerBedD16, kLowFlowSpecLowerBedD16},
     "SPECLOWERBEDD16",
     kDoubleFormat,
     [](AopCardIo& io) { return CardDoubles(io.base.m_specifiedLowerBedGradation.m_d16); },
     nullptr,
     nullptr},
    {{kCardSpecLowerBedD50, kLowFlowSpecLowerBedD50},
     "SPECLOWERBEDD50",
     kDoubleFormat,
     [](AopCardIo& io) { return CardDoubles(io.base.m_specifiedLowerBedGradation.m_d50); },
     nullptr,
     nullptr},
    {{kCardSpecLowerBedD84, kLowFlowSpecLowerBedD84},
     "SPECLOWERBEDD84",
     kDoubleFormat,
     [](AopCardIo& io) { return CardDoubles(io.base.m_specifiedLowerBedGradation.m_d84); },
     nullptr,
     nullptr},
    {{kCardSpecLowerBedD95, kLowFlowSpecLowerBedD95},
     "SPECLOWERBEDD95",
     kDoubleFormat,
     [](AopCardIo& io) { return CardDoubles(io.base.m_specifiedLowerBedGradation.m_d95); },
     nullptr,
     nullptr},
    {{kCardManningMethod, kLowFlowManningMethod},
     "MANNINGMETHOD",
     kIntFormat,
     [](AopCardIo& io) { return CardInts(io.base.m_manningMethod); },
     nullptr,
     nullptr},
    {{kCardLowerBedGradation, kLowFlowLowerBedGradation},
     "LOWERBEDGRADATION",
     kFlagFormat,
     [](AopCardIo& io) { return CardFlags(io.base.m_lowerBedNeeded); },
     nullptr,
     nullptr},
    {{kCardOverrideManningQl, kLowFlowOverrideManningQl},
     "OVERRIDEMANNINGQL",
     kFlagFormat,
     [](AopCardIo& io) { return CardFlags(io.base.m_overrideManningsN[kLowFlow]); },
     nullptr,
     nullptr},
    {{kCardOverrideManningQh, kLowFlowOverrideManningQh},
     "OVERRIDEMANNINGQH",
     kFlagFormat,
     [](AopCardIo& io) { return CardFlags(io.base.m_overrideManningsN[kHighFlow]); },
     nullptr,
     nullptr},
    {{kCardOverrideManningQp, kLowFlowOverrideManningQp},
     "OVERRIDEMANNINGQP",
     kFlagFormat,
     [](AopCardIo& io) { return CardFlags(io.base.m_overrideManningsN[kPeakFlow]); },
     nullptr,
     nullptr},
    {{kCardManningQl, kLowFlowManningQl},
     "MANNINGQL",
     kDoubleFormat,
     [](AopCardIo& io) { return CardDoubles(io.base.m_userManningsN[kLowFlow]); },
     nullptr,
     nullptr},
    {{kCardManningQh, kLowFlowManningQh},
     "MANNINGQH",
     kDoubleFormat,
     [](AopCardIo& io) { return CardDoubles(io.base.m_userManningsN[kHighFlow]); },
     nullptr,
     nullptr},
    {{kCardManningQp, kLowFlowManningQp},
     "MANNINGQP",
     kDoubleFormat,
     [](AopCardIo& io) { return CardDoubles(io.base.m_userManningsN[kPeakFlow]); },
     nullptr,
     nullptr},
    // The reach's design answers and the low-flow channel in the embedment.
    {ReachOnly(kCardStreamEquilibrium), "STREAMEQUILIBRIUM", kIntFormat,
     [](AopCardIo& io) { return CardInts(io.reach->m_streamEquilibrium); }, nullptr, nullptr,
     InReach},
    {ReachOnly(kCardChannelSupportDesign), "CHANNELSUPPORTDESIGN", kIntFormat,
     [](AopCardIo& io) { return CardInts(io.reach->m_channelSupportDesign); }, nullptr, nullptr,
     InReach},
    {ReachOnly(kCardOptimizeVelocity), "OPTIMIZEVELOCITY", kFlagFormat,
     [](AopCardIo& io) { return CardFlags(io.base.m_optimizeVelocity); }, nullptr, nullptr,
     InReach},
    {ReachOnly(kCardLowFlowChannel), "LOWFLOWCHANNEL", kFlagFormat,
     [](AopCardIo& io) { return CardFlags(io.base.m_lowFlowChannel); }, nullptr, nullptr, InReach},
    {ReachOnly(kCardLowFlowChannelDepth), "LOWFLOWCHANNELDEPTH", kDoubleFormat,
     [](AopCardIo& io) { return CardDoubles(io.base.m_lowFlowChannelDepth); }, nullptr, nullptr,
     InReach},
    {ReachOnly(kCardLowFlowChannelSideSlope), "LOWFLOWCHANNELSIDESLOPE", kDoubleFormat,
     [](AopCardIo& io) { return CardDoubles(io.base.m_lowFlowChannelSideSlope); }, nullptr, nullptr,
     InReach},
    {{kCardEndAop, kLowFlowEndAop},
     "ENDAOP",
     kSectionFormat,
     NoCardMembers<AopCardIo>,
     [](AopCardIo& io, std::string&) { io.ended = true; },
     nullptr},
};

// WriteSide finds a side's station row right behind its count row.
constexpr bool StationFollows(AOPCardToken count, AOPCardToken station) {
  // Stops one short of the end so that i + 1 stays inside the table. The first row with the count
  // token decides; a count token that is missing, or that sits in the last row, gives false.
  for (std::size_t i = 0; i + 1 < std::size(kAopCards); ++i) {
    if (kAopCards[i].token.reach == count) return kAopCards[i + 1].token.reach == station;
  }
  return false;
}
// Moving or inserting a row between a count and its stations stops the build here. Without this,
// WriteSide would write the stations under another row's keyword and format.
static_assert(StationFollows(kCardNumUpCs, kCardUpCsStation));
static_assert(StationFollows(kCardNumDownCs, kCardDownCsStation));

// Gradation rows sit in a table of their own because writing repeats them for each gradation.
// Reading takes them one at a time like other cards, so both tables are searched; nullptr means
// the word is in neither.
const AopCard* FindAopCard(const std::string& word) {
  if (const AopCard* row = FindCardRow(kAopCards, word)) return row;
  return FindCardRow(kGradationCards, word);
}

// One pass over the table serves both blocks. The row conditions choose the AOP or the LOWFLOW
// heading and leave out the rows that need the other record.
void WriteBlock(AopCardIo& io) { WriteCardRows(kAopCards, io, io.file); }

// Reads cards until ENDAOP and returns true, or returns false when the lines run out first. Values
// are stored as they are read, so after false the record holds those of the cards seen so far.
bool ReadBlock(AopCardIo& io) {
  std::string line;
  while (ReadCardLine(line, io.file)) {
    std::string word;
    // Takes the keyword off the line; what is left in it is the rest that the row's reader or
    // members work on.
    ReadNextToken(line, word);
    const AopCard* row = FindAopCard(word);
    if (!row) continue;
    // Besides skipping the other block's cards, this protects the null pointer in io: a
    // MAXTHRESHOLDVELOCITY card in an AOP block would otherwise go through lowFlow, which is
    // nullptr there.
    const bool known =
        io.reach ? row->token.reach != kCardOther : row->token.lowFlow != kLowFlowOther;
    if (!known) continue;
    // Looked up afresh for each card, since the previous one may have begun a gradation and moved
    // the list. Before the first REACHGRADATION it is nullptr.
    if (io.reach)
      io.gradation =
          io.reach->m_reachGradations.empty() ? nullptr : &io.reach->m_reachGradations.back();
    ReadCardRow(*row, io, line, io.file, CardFieldRule::kTokens);
    if (io.ended) return true;
  }
  return false;
}

}  // namespace

// Headings such as CROSSGRADATIONS and unknown words both give kNeither, so a caller cannot tell
// them apart by the result.
AopCardTokens ClassifyAopBlockCard(const std::string& word) {
  const AopCard* row = FindAopCard(word);
  return row ? row->token : kNeither;
}

// Only the reach slot is returned: a card of the LOWFLOW block alone, such as NUMSLICES, comes
// back as kCardOther.
AOPCardToken ClassifyAOPCard(const std::string& word) { return ClassifyAopBlockCard(word).reach; }

// The record is not const although it is only written out, because the rows reach their fields
// through the same member functions for reading and writing.
void WriteAopBlockCards(FILE* file, ReachData& reach) {
  AopCardIo io(file, reach);
  WriteBlock(io);
}

void WriteAopBlockCards(FILE* file, LowFlowData& lowFlow) {
  AopCardIo io(file, lowFlow);
  WriteBlock(io);
}

// Expects the file to stand behind the AOP heading and leaves it behind the end card. The overload
// for LowFlowData does the same for its block.
bool ReadAopBlockCards(FILE* file, ReachData& reach) {
  AopCardIo io(file, reach);
  return ReadBlock(io);
}

bool ReadAopBlockCards(FILE* file, LowFlowData& lowFlow) {
  AopCardIo io(file, lowFlow);
  return ReadBlock(io);
}

// A stream's error flag stays set until it is cleared, so an earlier failure on the same file also
// makes this return false.
bool ReachData::WriteToFile(FILE* file) {
  WriteAopBlockCards(file, *this);
  // A write the stream already knows failed is not reported as success.
  return std::ferror(file) == 0;
}

bool ReachData::ReadFromFile(FILE* file) {
  // Gradation cards append, so reading into a record already in use would add the file's
  // gradations to the old ones. The count is reset along with the lists because each
  // REACHGRADATION card adds one to it.
  m_reachGradations.clear();
  m_reachGradationStart.clear();
  m_reachGradationStop.clear();
  m_reachGradationNonCohesive.clear();
  m_numReachGradations = 0;

  const bool ended = ReadAopBlockCards(file, *this);
  // The cards store the method numbers straight into the members. Passing them through the setters
  // applies the bed method to the three flows' records as well, and this is done even when the end
  // card is missing.
  SetManningsNMethod(m_manningMethod);
  SetReachManningMethod(m_reachManningMethod);
  if (!ended) return false;
  // Start and stop lists shorter than the gradations are padded with 0 (and the flags with
  // the default), surplus entries are dropped: the lists run parallel.
  const std::size_t gradations = m_reachGradations.size();
  // With three gradations and two start cards, the third start becomes 0; with four start cards,
  // the last is dropped. After this an index valid for the gradations is valid for all three
  // lists.
  m_reachGradationStart.resize(gradations, 0.0);
  m_reachGradationStop.resize(gradations, 0.0);
  m_reachGradationNonCohesive.resize(gradations, true);
  for (AOPGradationData& g : m_reachGradations) g.UpdateSeriesFromDValues();
  // The upper bed is the reach average and the lower bed follows its D50, so a block read
  // and written again is unchanged.
  ComputeReachGradation();
  // The specified lower bed, unlike this one, is not derived from its D50: it keeps the D values
  // read from its cards and only has its series brought into line with them.
  m_lowerBedGradation.DeriveFromD50();
  m_specifiedLowerBedGradation.UpdateSeriesFromDValues();
  return true;
}

}  // namespace AOP
