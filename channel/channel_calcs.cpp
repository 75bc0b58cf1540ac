/*
 * Checks, solves, writes and reads back one open-channel calculation held in an EChannelCalcs
 * object. ComputeChannel spreads a single Manning's n over the cross section when asked, runs
 * CheckInputs, and only then lets SolveCase pick the solver for the channel type. Inputs and
 * results share the same member fields, so a depth-from-flow run leaves its answer in the field
 * that a flow-from-depth run reads. WriteToFile and ReadFromFile exchange these fields as keyword
 * lines, and the position of a keyword in one table is its card id.
 */
#include "channel/channel_calcs.h"

#include <algorithm>

#include "channel/channel_log.h"
#include "foundation/text/card_format.h"

namespace ChannelCalcs {

namespace {

// Inputs below this count as not given; so does NaN, which no comparison holds for.
constexpr double kMissing = 1e-13;
// Zero and negative values count as missing too: a slope of -0.01 is refused just like 0, while
// 1e-13 itself is accepted.
bool IsMissing(double a_value) { return !(a_value >= kMissing); }

// Returns false in both modes, so a check can give its reason and leave CheckInputs in one
// statement.
bool Fail(bool a_silent, const char* a_message) {
  if (!a_silent) LogChannelMessage(a_message, 48);
  return false;
}

// The order must match ChannelCardId entry for entry. The spellings are those WriteToFile puts in
// files, including CROSSECTIONDATA with one S fewer than CROSSSECTIONREADONLY; changing one here
// alone would cut the reader off from that card.
const char* const kChannelKeywords[] = {
    "CHANNELNAME",
    "CHANNELNOTES",
    "LATITUDE",
    "LONGITUDE",
    "CHANNELTYPE",
    "ZSCALE",
    "LINING",
    "CALCTYPE",
    "UNKNOWN",
    "FLOW",
    "SIDESLOPE1",
    "SIDESLOPE2",
    "WIDTH",
    "DEPTH",
    "LONGSLOPE",
    "MANNINGS",
    "PIPEDIAMETER",
    "HYDRADIUS",
    "PERMSHEARSTRESS",
    "CALCMAXSHEARSTRESS",
    "CALCAVGSHEARSTRESS",
    "AREAOFFLOW",
    "AVEVELOCITY",
    "WETTEDPERIMETER",
    "TOPWIDTH",
    "FROUDE",
    "CRITICALDEPTH",
    "CRITICALTOPWIDTH",
    "CRITICALVELOCITY",
    "CRITICALSLOPE",
    "STABILITYFACTOR",
    "USELINING",
    "OVERRIDE",
    "SPAN",
    "RISE",
    "CROSSSECTIONREADONLY",
    "CROSSECTIONDATA",
    "STATION",
    "STATIONELEV",
    "STATIONMANNINGS",
    "ENDCROSSECTIONDATA",
    "CHANNELGUID",
    "ENDCHANNELCALC",
};
// Catches a keyword added or dropped on one side only. Two swapped entries would still compile and
// send values to the wrong fields.
static_assert(sizeof(kChannelKeywords) / sizeof(kChannelKeywords[0]) == kCardNotAChannelCard,
              "one keyword per card id");

}  // namespace

// The alias is tested first because the table does not hold it.
ChannelCardId GetChannelCardId(const std::string& a_keyword) {
  // The older name of the maximum shear stress card.
  if (IEqualsLiteral(a_keyword, "CALCSHEARSTRESS")) return kCardCalcMaxShearStress;
  return static_cast<ChannelCardId>(RecogniseKeyword(a_keyword, kChannelKeywords));
}

// The type set on m_channel is separate from m_channelType, which InitDefaults makes trapezoidal
// and which SolveCase goes by.
EChannelCalcs::EChannelCalcs() : HydCalcs::EHydCalcs(HydCalcs::kOpenChannelCalc) {
  m_channel.m_channelType = kTailwaterRectangular;
  m_channel.m_flag = true;
  InitDefaults();
}

// Leaves the flow, notes, coordinates and cross section as they are, so on a used calculator this
// is not a full reset. Width, side slopes and long slope become 0, which CheckInputs refuses until
// they are filled in.
void EChannelCalcs::InitDefaults() {
  m_channelType = kTrapezoidal;
  m_zScale = 0;
  m_calcType = HydCalcs::kCalcDepthFromFlow;
  m_name = "Channel Analysis";
  m_sideSlope1 = m_sideSlope2 = m_width = m_depth = m_longSlope = 0;
  m_manningsN = 0.015;
  m_pipeDiameter = m_hydRadius = 0;
  m_permShearStress = 1.5;
  m_calcMaxShearStress = m_calcAvgShearStress = m_areaOfFlow = m_aveVelocity = 0;
  m_wettedPerimeter = m_topWidth = m_froude = 0;
  m_criticalDepth = m_criticalTopWidth = m_criticalVelocity = m_criticalSlope = 0;
  m_stabilityFactor = m_span = m_rise = 0;
  m_useStationN = true;
}

bool EChannelCalcs::ComputeChannel(bool a_silent) {
  ChannelCrossSection& section = m_channel.m_crossSection;
  // Overwrites any n stored per station. It has to run before CheckInputs, which refuses a custom
  // section whose n list is too short: 5 stations with n 0.03 get five entries, one more than
  // their 4 segments need.
  if (!m_useStationN) {
    section.m_manningsN.assign(section.m_stations.size(), m_manningsN);
  }
  if (!CheckInputs(a_silent)) return false;
  return SolveCase(a_silent);
}

// Stops at the first failing check, so a loud call logs at most one message. Only the given
// quantity is required: depth from flow does not look at m_depth, and flow from depth does not
// look at m_flow.
bool EChannelCalcs::CheckInputs(const bool& a_silent) {
  // An unknown calculation type would otherwise pass and compute nothing.
  if (m_calcType != HydCalcs::kCalcFlowFromDepth && m_calcType != HydCalcs::kCalcDepthFromFlow)
    return Fail(a_silent, "Unknown calculation type.");
  if (m_calcType == HydCalcs::kCalcDepthFromFlow) {
    if (IsMissing(m_flow))
      return Fail(a_silent, "Please enter a flow or change the calculation type.");
  } else if (IsMissing(m_depth)) {
    return Fail(a_silent, "Please enter a depth or change the calculation type");
  }
  if (IsMissing(m_longSlope)) return Fail(a_silent, "Please enter a nonzero slope");
  // A custom section is let through because its n may come from the stations; its own case below
  // tests whichever n applies.
  if (IsMissing(m_manningsN) && m_channelType != kCustomSection)
    return Fail(a_silent,
                "A required parameter has been omitted. Please check the required values.");
  // The unsigned cast folds both ends of the range into one comparison: -1 becomes a huge number
  // and is refused just like 7.
  if (static_cast<unsigned>(m_channelType) > static_cast<unsigned>(kBoxConduit))
    return Fail(a_silent, "Unknown channel type.");

  switch (m_channelType) {
    // A trapezoid needs a width and then, by falling through, the same two side slopes as a
    // triangle. Since 0 counts as missing, a channel with two vertical sides has to be entered as
    // a rectangle.
    case kTrapezoidal:
      if (IsMissing(m_width)) return Fail(a_silent, "Please Enter a Channel Width.");
      [[fallthrough]];
    case kTriangular:
      if (IsMissing(m_sideSlope1)) return Fail(a_silent, "Please Enter a Channel Side Slope 1.");
      if (IsMissing(m_sideSlope2)) return Fail(a_silent, "Please Enter a Channel Side Slope 2.");
      break;
    case kRectangular:
      if (IsMissing(m_width)) return Fail(a_silent, "Please Enter a Channel Width.");
      break;
    case kCircular:
      if (IsMissing(m_pipeDiameter)) return Fail(a_silent, "Please Enter a Pipe Diameter.");
      break;
    // The refusals in this case return without a message, even in a loud call.
    case kCustomSection: {
      const ChannelCrossSection& s = m_channel.m_crossSection;
      if (s.m_stations.size() < 3 || s.m_elevations.size() < 3 || s.m_manningsN.size() < 2)
        return false;
      // Every segment needs its n.
      const std::size_t points = std::min(s.m_stations.size(), s.m_elevations.size());
      // An n belongs to the stretch between two points, so one fewer than the points is enough: 5
      // stations and 4 elevations make 4 points, which need at least 3 values.
      if (s.m_manningsN.size() + 1 < points) return false;
      const bool differs = std::any_of(s.m_stations.begin(), s.m_stations.end(),
                                       [&](double st) { return st != s.m_stations.front(); });
      // Stations that all share one value describe a section without width.
      if (!differs) return false;
      if (m_useStationN) {
        if (!s.AllManningsNPositive(true)) return false;
      } else if (!(m_manningsN > 0.0001)) {
        return false;
      }
      break;
    }
    case kEllipticalConduit:
    case kBoxConduit:
      if (IsMissing(m_span)) return Fail(a_silent, "Please Enter a Span.");
      if (IsMissing(m_rise)) return Fail(a_silent, "Please Enter a Rise.");
      break;
    default: break;
  }
  return true;
}

// Can be called without CheckInputs, so the default refuses a type that was not checked. An
// elliptical conduit goes through the custom-section solver, and a box shares the rectangle's
// solver with a flag.
bool EChannelCalcs::SolveCase(bool a_silent) {
  switch (m_channelType) {
    case kTrapezoidal: return SolveTrapezoid(a_silent);
    case kRectangular: return SolveRectangle(a_silent, false);
    case kTriangular: return SolveTriangle(a_silent);
    case kCircular: return SolveCircle(a_silent);
    case kCustomSection:
    case kEllipticalConduit: return SolveCustomSection(a_silent);
    case kBoxConduit: return SolveRectangle(a_silent, true);
    default: return false;
  }
}

// Leaves the stream open for the caller. The result comes from the stream's error flag, which
// stays set, so a failure before this block also gives false, and text still in the buffer can
// fail later.
bool EChannelCalcs::WriteToFile(FILE* a_file) {
  CardPrintf(a_file, "\nCHANNELCALC\n");
  CardPrintf(a_file, "%-20s \"%s\"\n", "CHANNELNAME", m_name.c_str());
  WriteTextCardLiteral("CHANNELNOTES", m_notes, a_file);
  CardPrintf(a_file, "%-20s %-8lf\n", "LATITUDE", m_latitude);
  CardPrintf(a_file, "%-20s %-8lf\n", "LONGITUDE", m_longitude);
  CardPrintf(a_file, "%-20s %-i\n", "CHANNELTYPE", m_channelType);
  CardPrintf(a_file, "%-20s %-i\n", "ZSCALE", m_zScale);
  CardPrintf(a_file, "%-20s %-i\n", "CALCTYPE", m_calcType);
  CardPrintf(a_file, "%-20s %-11f\n", "FLOW", m_flow);
  // ReadFromFile finds these by keyword, so their order is free, but each spelling has to match
  // kChannelKeywords.
  const struct {
    const char* keyword;
    double value;
  } doubles[] = {
      {"SIDESLOPE1", m_sideSlope1},
      {"SIDESLOPE2", m_sideSlope2},
      {"WIDTH", m_width},
      {"DEPTH", m_depth},
      {"LONGSLOPE", m_longSlope},
      {"MANNINGS", m_manningsN},
      {"PIPEDIAMETER", m_pipeDiameter},
      {"HYDRADIUS", m_hydRadius},
      {"PERMSHEARSTRESS", m_permShearStress},
      {"CALCMAXSHEARSTRESS", m_calcMaxShearStress},
      {"CALCAVGSHEARSTRESS", m_calcAvgShearStress},
      {"AREAOFFLOW", m_areaOfFlow},
      {"AVEVELOCITY", m_aveVelocity},
      {"WETTEDPERIMETER", m_wettedPerimeter},
      {"TOPWIDTH", m_topWidth},
      {"FROUDE", m_froude},
      {"CRITICALDEPTH", m_criticalDepth},
      {"CRITICALTOPWIDTH", m_criticalTopWidth},
      {"CRITICALVELOCITY", m_criticalVelocity},
      {"CRITICALSLOPE", m_criticalSlope},
      {"STABILITYFACTOR", m_stabilityFactor},
      {"RISE", m_rise},
      {"SPAN", m_span},
  };
  for (const auto& card : doubles) CardPrintf(a_file, "%-20s %-8lf\n", card.keyword, card.value);

  const ChannelCrossSection& s = m_channel.m_crossSection;
  WriteBoolCardLiteral("CROSSSECTIONREADONLY", s.m_readOnly, a_file);
  const int stations = static_cast<int>(std::min<std::size_t>(s.m_stations.size(), kMaxCardCount));
  // The count on the card must equal the number of station lines that follow. With m_numPoints 5
  // and 3 stations it is 3; a negative m_numPoints gives 0.
  const int count = std::max(0, std::min(s.m_numPoints, stations));
  CardPrintf(a_file, "%-20s %-i\n", "CROSSECTIONDATA", count);
  for (int i = 0; i < count; ++i) {
    const std::size_t k = static_cast<std::size_t>(i);
    // Shorter lists are filled up with 0: with 4 stations and 3 n values, the last line carries n
    // 0.
    const double elevation = k < s.m_elevations.size() ? s.m_elevations[k] : 0.0;
    const double n = k < s.m_manningsN.size() ? s.m_manningsN[k] : 0.0;
    CardPrintf(a_file, "%-10s %-8lf %-10s %-8lf %-10s %-8lf\n", "STATION", s.m_stations[k],
               "STATIONELEV", elevation, "STATIONMANNINGS", n);
  }
  WriteCardLine("ENDCROSSECTIONDATA", a_file);
  CardPrintf(a_file, "%-20s %-s\n", "CHANNELGUID", GetGuidText().c_str());
  CardPrintf(a_file, "ENDCHANNELCALC\n");
  // A write the stream already knows failed is not reported as success.
  return std::ferror(a_file) == 0;
}

// ENDCHANNELCALC is the only way to a true result. Fields whose cards are absent keep their old
// values, and when the result is false, whatever was read so far stays in the object.
bool EChannelCalcs::ReadFromFile(FILE* a_file) {
  ChannelCrossSection& s = m_channel.m_crossSection;
  for (;;) {
    std::string line;
    const bool gotLine = ReadCardLine(line, a_file);
    std::string keyword;
    ReadNextToken(line, keyword);
    const ChannelCardId id = GetChannelCardId(keyword);
    // Copied after the keyword is taken off but before the value token is, because names and notes
    // need the rest of the line and not just its first word.
    std::string rest = line;
    std::string value;
    ReadNextToken(line, value);

    // Plain numeric cards only choose their target in the switch; one assignment after it converts
    // the value. Starting from null on each line keeps a card without a target from writing into
    // the previous card's field.
    double* doubleField = nullptr;
    switch (id) {
      case kCardChannelName: m_name = ReadTextCardValue(rest, a_file); break;
      case kCardChannelNotes: m_notes = ReadTextCardValue(rest, a_file); break;
      case kCardLatitude: m_latitude = CardAtof(value); break;
      case kCardLongitude: m_longitude = CardAtof(value); break;
      // Stored as read; CheckInputs refuses a type that is out of range.
      case kCardChannelType: m_channelType = CardAtoi(value); break;
      case kCardZScale: m_zScale = CardAtoi(value); break;
      case kCardCalcType: SetCalcTypeAny(CardAtoi(value)); break;
      // A second way to give the calculation type: 1 makes the flow the unknown, 0 the depth.
      case kCardUnknown:
        SetCalcTypeAny(CardAtoi(value) != 0 ? HydCalcs::kCalcFlowFromDepth
                                            : HydCalcs::kCalcDepthFromFlow);
        break;
      case kCardFlow: SetFlow(CardAtof(value)); break;
      case kCardSideSlope1: doubleField = &m_sideSlope1; break;
      case kCardSideSlope2: doubleField = &m_sideSlope2; break;
      case kCardWidth: doubleField = &m_width; break;
      case kCardDepth: doubleField = &m_depth; break;
      case kCardLongSlope: doubleField = &m_longSlope; break;
      case kCardMannings: doubleField = &m_manningsN; break;
      case kCardPipeDiameter: doubleField = &m_pipeDiameter; break;
      case kCardHydRadius: doubleField = &m_hydRadius; break;
      case kCardPermShearStress: doubleField = &m_permShearStress; break;
      case kCardCalcMaxShearStress: doubleField = &m_calcMaxShearStress; break;
      case kCardCalcAvgShearStress: doubleField = &m_calcAvgShearStress; break;
      case kCardAreaOfFlow: doubleField = &m_areaOfFlow; break;
      case kCardAveVelocity: doubleField = &m_aveVelocity; break;
      case kCardWettedPerimeter: doubleField = &m_wettedPerimeter; break;
      case kCardTopWidth: doubleField = &m_topWidth; break;
      case kCardFroude: doubleField = &m_froude; break;
      case kCardCriticalDepth: doubleField = &m_criticalDepth; break;
      case kCardCriticalTopWidth: doubleField = &m_criticalTopWidth; break;
      case kCardCriticalVelocity: doubleField = &m_criticalVelocity; break;
      case kCardCriticalSlope: doubleField = &m_criticalSlope; break;
      case kCardStabilityFactor: doubleField = &m_stabilityFactor; break;
      case kCardSpan: doubleField = &m_span; break;
      case kCardRise: doubleField = &m_rise; break;
      case kCardCrossSectionReadOnly: s.m_readOnly = CardValueIsTrue(value); break;
      case kCardCrossSectionData: {
        // A damaged count must not allocate without bound; reading stops at end of file.
        const int count = ClampCardCount(CardAtoi(value));
        s.m_numPoints = count;
        // Has to come before the loop, which writes the lists by index and does not grow them.
        s.SetNumPoints(count);
        for (int i = 0; i < count; ++i) {
          std::string pointLine;
          if (!ReadCardLine(pointLine, a_file)) return false;
          bool ended = false;
          // Pairs are matched by their word, so their order on the line does not matter, and an
          // unknown word is skipped together with its number.
          for (int pair = 0; pair < 3 && !ended; ++pair) {
            std::string word, number;
            if (!ReadNextToken(pointLine, word)) break;
            const ChannelCardId pointId = GetChannelCardId(word);
            // With a count of 5 but only 3 station lines, the fourth pass meets the end card and
            // leaves both loops. When the count matches, the outer loop reads the end card and
            // ignores it.
            if (pointId == kCardEndCrossSectionData) {
              ended = true;
              break;
            }
            ReadNextToken(pointLine, number);
            const std::size_t k = static_cast<std::size_t>(i);
            if (pointId == kCardStation)
              s.m_stations[k] = CardAtof(number);
            else if (pointId == kCardStationElev)
              s.m_elevations[k] = CardAtof(number);
            else if (pointId == kCardStationMannings)
              s.m_manningsN[k] = CardAtof(number);
          }
          if (ended) break;
        }
        break;
      }
      case kCardChannelGuid: SetGuidFromText(value); break;
      case kCardEndChannelCalc: return true;
      default: break;
    }
    if (doubleField) *doubleField = CardAtof(value);
    // Tested only after the card was handled, so an ENDCHANNELCALC that arrives together with a
    // false read result still counts as success.
    if (!gotLine) return false;
  }
}

}  // namespace ChannelCalcs
