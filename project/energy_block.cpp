// Energy-dissipation block: one card per scour kind and per dissipator, each a row of one table
// that writes it and reads it back into the values it was written from.

#include "project/energy_block.h"

#include <cstddef>
#include <string>

#include "foundation/text/card_format.h"
#include "foundation/text/text_helpers.h"

using namespace qv7Energy;

namespace {

// The next field as a number; a missing or unreadable field leaves the value and is skipped.
bool NextDouble(std::string& rest, double& value) {
  if (ReadDoubleField(rest, value)) return true;
  std::string field;
  ReadField(rest, field);
  return false;
}

bool NextInt(std::string& rest, int& value) {
  if (ReadIntField(rest, value)) return true;
  std::string field;
  ReadField(rest, field);
  return false;
}

// A set value: only a true one marks its input; a false one leaves the mark as it was.
template <class Setter>
void NextSetFlag(std::string& rest, Setter mark) {
  bool flag = false;
  if (ReadBoolField(rest, flag)) {
    if (flag) mark();
  } else {
    std::string field;
    ReadField(rest, field);
  }
}

template <class Get, class Set>
void NextValue(std::string& rest, Get get, Set set) {
  double v = get();
  if (NextDouble(rest, v)) set(v);
}

int Flag(bool value) { return value ? 1 : 0; }

void ReadScourCard(std::string& rest, EScour& scour, bool cohesive) {
  NextValue(rest, [&] { return scour.GetTimeToPeak(); }, [&](double v) { scour.SetTimeToPeak(v); });
  if (cohesive) {
    auto& c = static_cast<ECohesiveScour&>(scour);
    NextValue(rest, [&] { return c.GetShearStrength(); }, [&](double v) { c.SetShearStrength(v); });
    NextValue(rest, [&] { return c.GetPlasticityIndex(); }, [&](double v) { c.SetPlasticityIndex(v); });
  } else {
    auto& n = static_cast<ENonCohesiveScour&>(scour);
    NextValue(rest, [&] { return n.GetD16(); }, [&](double v) { n.SetD16(v); });
    NextValue(rest, [&] { return n.GetD84(); }, [&](double v) { n.SetD84(v); });
  }
  int option = 0;
  if (NextInt(rest, option)) scour.SetUseCriticalDepth(option != 0);
}

// Which part of the block a card is written in, behind that part's opening card.
enum class EnergyGroup { kScour, kInternal, kExternal };

// The code is also the type word's: STARTSCOUR, STARTINTERNAL and STARTEXTERNAL name their
// choice by the keyword of its card.
struct EnergyCard {
  int code;
  const char* keyword;
  EnergyGroup group;
  const char* format;   // the whole line's printf format, keyword first
  void (*read)(std::string& rest, EnergyDissipationData& data);   // nullptr: nothing to read
  void (*write)(FILE* f, const EnergyDissipationData& data, const EnergyCard& row);
};

// In write order.
constexpr EnergyCard kEnergyCards[] = {
    {kCohesiveScour, "COHESIVE", EnergyGroup::kScour, "%-20s %-10lf %-10lf %-10lf %-d\n",
     [](std::string& rest, EnergyDissipationData& data) { ReadScourCard(rest, data.m_scour.m_cohesive, true); },
     [](FILE* f, const EnergyDissipationData& data, const EnergyCard& row) {
       const ECohesiveScour& c = data.m_scour.m_cohesive;
       CardPrintf(f, row.format, row.keyword, c.GetTimeToPeak(), c.GetShearStrength(), c.GetPlasticityIndex(),
                  Flag(c.UsesCriticalDepth()));
     }},
    {kNonCohesiveScour, "NONCOHESIVE", EnergyGroup::kScour, "%-20s %-10lf %-10lf %-10lf %-d\n",
     [](std::string& rest, EnergyDissipationData& data) { ReadScourCard(rest, data.m_scour.m_nonCohesive, false); },
     [](FILE* f, const EnergyDissipationData& data, const EnergyCard& row) {
       const ENonCohesiveScour& n = data.m_scour.m_nonCohesive;
       CardPrintf(f, row.format, row.keyword, n.GetTimeToPeak(), n.GetD16(), n.GetD84(), Flag(n.UsesCriticalDepth()));
     }},
    {kIncResCirc, "INCRESCIRC", EnergyGroup::kInternal, "%-20s %-d %-10lf %-10lf %-10lf %-10lf\n",
     [](std::string& rest, EnergyDissipationData& data) {
       EDissIncResCirc& d = data.m_internal.m_incResCirc;
       NextSetFlag(rest, [&] { d.SetRoughenedSizeSet(true); });
       NextValue(rest, [&] { return d.GetSpacingRatio(); }, [&](double v) { d.SetSpacingRatio(v); });
       NextValue(rest, [&] { return d.GetHeightRatio(); }, [&](double v) { d.SetHeightRatio(v); });
       NextValue(rest, [&] { return d.GetLengthToPerimeterRatio(); },
                 [&](double v) { d.SetLengthToPerimeterRatio(v); });
       NextValue(rest, [&] { return d.GetRoughenedSize(); }, [&](double v) { d.SetRoughenedSize(v); });
     },
     [](FILE* f, const EnergyDissipationData& data, const EnergyCard& row) {
       const EDissIncResCirc& d = data.m_internal.m_incResCirc;
       CardPrintf(f, row.format, row.keyword, Flag(d.IsRoughenedSizeSet()), d.GetSpacingRatio(), d.GetHeightRatio(),
                  d.GetLengthToPerimeterRatio(), d.GetRoughenedSize());
     }},
    {kIncResBox, "INCRESBOX", EnergyGroup::kInternal, "%-20s %-d %-10lf %-10lf\n",
     [](std::string& rest, EnergyDissipationData& data) {
       EDissIncResBox& d = data.m_internal.m_incResBox;
       NextSetFlag(rest, [&] { d.SetRoughenedSizeSet(true); });
       NextValue(rest, [&] { return d.GetHeightRatio(); }, [&](double v) { d.SetHeightRatio(v); });
       NextValue(rest, [&] { return d.GetRoughenedSize(); }, [&](double v) { d.SetRoughenedSize(v); });
     },
     [](FILE* f, const EnergyDissipationData& data, const EnergyCard& row) {
       const EDissIncResBox& d = data.m_internal.m_incResBox;
       CardPrintf(f, row.format, row.keyword, Flag(d.IsRoughenedSizeSet()), d.GetHeightRatio(), d.GetRoughenedSize());
     }},
    {kTumFlowCirc, "TUMFLOWCIRC", EnergyGroup::kInternal, "%-20s %-d %-10lf \n",
     [](std::string& rest, EnergyDissipationData& data) {
       EDissTumFlowCirc& d = data.m_internal.m_tumFlowCirc;
       NextSetFlag(rest, [&] { d.SetEnlargedDiameterSet(true); });
       NextValue(rest, [&] { return d.GetEnlargedDiameter(); }, [&](double v) { d.SetEnlargedDiameter(v); });
     },
     [](FILE* f, const EnergyDissipationData& data, const EnergyCard& row) {
       const EDissTumFlowCirc& d = data.m_internal.m_tumFlowCirc;
       CardPrintf(f, row.format, row.keyword, Flag(d.IsEnlargedDiameterSet()), d.GetEnlargedDiameter());
     }},
    {kTumFlowBox, "TUMFLOWBOX", EnergyGroup::kInternal, "%-20s %-d %-10lf \n",
     [](std::string& rest, EnergyDissipationData& data) {
       EDissTumFlowBox& d = data.m_internal.m_tumFlowBox;
       NextSetFlag(rest, [&] { d.SetHeightSet(true); });
       NextValue(rest, [&] { return d.GetDissipatorHeight(); }, [&](double v) { d.SetDissipatorHeight(v); });
     },
     [](FILE* f, const EnergyDissipationData& data, const EnergyCard& row) {
       const EDissTumFlowBox& d = data.m_internal.m_tumFlowBox;
       CardPrintf(f, row.format, row.keyword, Flag(d.IsHeightSet()), d.GetDissipatorHeight());
     }},
    {kUsbr9, "USBR9", EnergyGroup::kInternal, "%-20s %-d %-10lf %-d %-10lf %-d %-10lf %-d %-10lf\n",
     [](std::string& rest, EnergyDissipationData& data) {
       EDissUsbr9& d = data.m_internal.m_usbr9;
       NextSetFlag(rest, [&] { d.SetApproachChannelSlopeSet(true); });
       NextValue(rest, [&] { return d.GetApproachChannelSlope(); }, [&](double v) { d.SetApproachChannelSlope(v); });
       NextSetFlag(rest, [&] { d.SetVerticalDropHeightSet(true); });
       NextValue(rest, [&] { return d.GetVerticalDropHeight(); }, [&](double v) { d.SetVerticalDropHeight(v); });
       NextSetFlag(rest, [&] { d.SetApronSlopeSet(true); });
       NextValue(rest, [&] { return d.GetApronSlope(); }, [&](double v) { d.SetApronSlope(v); });
       NextSetFlag(rest, [&] { d.SetApronWidthSet(true); });
       NextValue(rest, [&] { return d.GetApronWidth(); }, [&](double v) { d.SetApronWidth(v); });
     },
     [](FILE* f, const EnergyDissipationData& data, const EnergyCard& row) {
       const EDissUsbr9& d = data.m_internal.m_usbr9;
       CardPrintf(f, row.format, row.keyword, Flag(d.IsApproachChannelSlopeSet()), d.GetApproachChannelSlope(),
                  Flag(d.IsVerticalDropHeightSet()), d.GetVerticalDropHeight(), Flag(d.IsApronSlopeSet()),
                  d.GetApronSlope(), Flag(d.IsApronWidthSet()), d.GetApronWidth());
     }},
    {kDsBox, "DSBOX", EnergyGroup::kExternal, "%-20s %-10lf %-10lf %-10lf %-10lf %-10lf %-10lf %-10lf\n",
     [](std::string& rest, EnergyDissipationData& data) {
       EDissDsBox& d = data.m_external.m_dropStructures.m_box;
       NextValue(rest, [&] { return d.GetDropHeight(); }, [&](double v) { d.SetDropHeight(v); });
       NextValue(rest, [&] { return d.GetNewChannelSlope(); }, [&](double v) { d.SetNewChannelSlope(v); });
       NextValue(rest, [&] { return d.GetInletLength(); }, [&](double v) { d.SetInletLength(v); });
       NextValue(rest, [&] { return d.GetInletWidth(); }, [&](double v) { d.SetInletWidth(v); });
       NextValue(rest, [&] { return d.GetExitWidth(); }, [&](double v) { d.SetExitWidth(v); });
       NextValue(rest, [&] { return d.GetFlare(); }, [&](double v) { d.SetFlare(v); });
       NextValue(rest, [&] { return d.GetToeToBox(); }, [&](double v) { d.SetToeToBox(v); });
     },
     [](FILE* f, const EnergyDissipationData& data, const EnergyCard& row) {
       const EDissDsBox& d = data.m_external.m_dropStructures.m_box;
       CardPrintf(f, row.format, row.keyword, d.GetDropHeight(), d.GetNewChannelSlope(), d.GetInletLength(),
                  d.GetInletWidth(), d.GetExitWidth(), d.GetFlare(), d.GetToeToBox());
     }},
    {kDsStraight, "DSStraight", EnergyGroup::kExternal, "%-20s %-10lf %-10lf\n",
     [](std::string& rest, EnergyDissipationData& data) {
       EDissDsStraight& d = data.m_external.m_dropStructures.m_straight;
       NextValue(rest, [&] { return d.GetNewChannelSlope(); }, [&](double v) { d.SetNewChannelSlope(v); });
       NextValue(rest, [&] { return d.GetEstimatedDropHeight(); }, [&](double v) { d.SetEstimatedDropHeight(v); });
     },
     [](FILE* f, const EnergyDissipationData& data, const EnergyCard& row) {
       const EDissDsStraight& d = data.m_external.m_dropStructures.m_straight;
       CardPrintf(f, row.format, row.keyword, d.GetNewChannelSlope(), d.GetEstimatedDropHeight());
     }},
    {kSbUsbr3, "SBUSBR3", EnergyGroup::kExternal, "%-20s %-10lf\n",
     [](std::string& rest, EnergyDissipationData& data) {
       EDissSbUsbr3& d = data.m_external.m_stillingBasins.m_usbr3;
       NextValue(rest, [&] { return d.GetBasinWidth(); }, [&](double v) { d.SetBasinWidth(v); });
     },
     [](FILE* f, const EnergyDissipationData& data, const EnergyCard& row) {
       CardPrintf(f, row.format, row.keyword, data.m_external.m_stillingBasins.m_usbr3.GetBasinWidth());
     }},
    {kSbUsbr4, "SBUSBR4", EnergyGroup::kExternal, "%-20s %-10lf\n",
     [](std::string& rest, EnergyDissipationData& data) {
       EDissSbUsbr4& d = data.m_external.m_stillingBasins.m_usbr4;
       NextValue(rest, [&] { return d.GetBasinWidth(); }, [&](double v) { d.SetBasinWidth(v); });
     },
     [](FILE* f, const EnergyDissipationData& data, const EnergyCard& row) {
       CardPrintf(f, row.format, row.keyword, data.m_external.m_stillingBasins.m_usbr4.GetBasinWidth());
     }},
    // The file's shape flag is 0 for option 1, 1 for option 2.
    {kSbSaf, "SBSAF", EnergyGroup::kExternal, "%-20s %-d %-10lf\n",
     [](std::string& rest, EnergyDissipationData& data) {
       EDissSbSaf& d = data.m_external.m_stillingBasins.m_saf;
       int shape = 0;
       if (NextInt(rest, shape)) d.SetShapeOption(shape == 0 ? 1 : 2);
       NextValue(rest, [&] { return d.GetSidewallFlare(); }, [&](double v) { d.SetSidewallFlare(v); });
     },
     [](FILE* f, const EnergyDissipationData& data, const EnergyCard& row) {
       const EDissSbSaf& d = data.m_external.m_stillingBasins.m_saf;
       CardPrintf(f, row.format, row.keyword, d.GetShapeOption() == 1 ? 0 : 1, d.GetSidewallFlare());
     }},
    {kSlCsu, "SLCSU", EnergyGroup::kExternal, "%-20s %-d\n",
     [](std::string& rest, EnergyDissipationData& data) {
       int option = 0;
       if (NextInt(rest, option)) data.m_external.m_streambedLevel.m_csu.SetSelectedAlternative(option);
     },
     [](FILE* f, const EnergyDissipationData& data, const EnergyCard& row) {
       CardPrintf(f, row.format, row.keyword, data.m_external.m_streambedLevel.m_csu.GetSelectedAlternative());
     }},
    {kSlRiprap, "SLRIPRAP", EnergyGroup::kExternal, "%-20s %-d %-10lf %-10lf\n",
     [](std::string& rest, EnergyDissipationData& data) {
       EDissSlRiprap& d = data.m_external.m_streambedLevel.m_riprap;
       int curve = 0;
       if (NextInt(rest, curve)) d.SetVelocityCondition(curve == 0 ? 0 : 1);
       NextValue(rest, [&] { return d.GetD50(); }, [&](double v) { d.SetD50(v); });
       NextValue(rest, [&] { return d.GetDMax(); }, [&](double v) { d.SetDMax(v); });
     },
     [](FILE* f, const EnergyDissipationData& data, const EnergyCard& row) {
       const EDissSlRiprap& d = data.m_external.m_streambedLevel.m_riprap;
       CardPrintf(f, row.format, row.keyword, d.GetVelocityCondition() == 0 ? 0 : 1, d.GetD50(), d.GetDMax());
     }},
    {kSlContraCosta, "SLCONTRA", EnergyGroup::kExternal, "%-20s %-10lf %-10lf %-10lf %-10lf %-10lf\n",
     [](std::string& rest, EnergyDissipationData& data) {
       EDissSlContraCosta& d = data.m_external.m_streambedLevel.m_contraCosta;
       NextValue(rest, [&] { return d.GetBaffleHeightRatio(); }, [&](double v) { d.SetBaffleHeightRatio(v); });
       NextValue(rest, [&] { return d.GetEndSillRatio(); }, [&](double v) { d.SetEndSillRatio(v); });
       NextValue(rest, [&] { return d.GetBasinWidth(); }, [&](double v) { d.SetBasinWidth(v); });
       NextValue(rest, [&] { return d.GetStoredValue(); }, [&](double v) { d.SetStoredValue(v); });
       NextValue(rest, [&] { return d.GetW0(); }, [&](double v) { d.SetW0(v); });
     },
     [](FILE* f, const EnergyDissipationData& data, const EnergyCard& row) {
       const EDissSlContraCosta& d = data.m_external.m_streambedLevel.m_contraCosta;
       CardPrintf(f, row.format, row.keyword, d.GetBaffleHeightRatio(), d.GetEndSillRatio(), d.GetBasinWidth(),
                  d.GetStoredValue(), d.GetW0());
     }},
    // The wall option keeps all three choices (0 warped, 1 trapezoidal, 2 both); any other
    // nonzero value reads as trapezoidal.
    {kSlHook, "SLHOOK", EnergyGroup::kExternal, "%-20s %-d %-d %-d %-10lf %-10lf %-10lf %-10lf %-10lf\n",
     [](std::string& rest, EnergyDissipationData& data) {
       EDissSlHook& d = data.m_external.m_streambedLevel.m_hook;
       int wall = 0;
       if (NextInt(rest, wall)) d.SetWallOption(wall == 0 ? 0 : (wall == 2 ? 2 : 1));
       int side = 0;
       if (NextInt(rest, side)) d.SetSideSlopeChoice(side != 0 ? 1 : 0);
       NextSetFlag(rest, [&] { d.SetDownstreamWidthSet(true); });
       NextValue(rest, [&] { return d.GetFlareAngle(); }, [&](double v) { d.SetFlareAngle(v); });
       NextValue(rest, [&] { return d.GetDownstreamWidth(); }, [&](double v) { d.SetDownstreamWidth(v); });
       NextValue(rest, [&] { return d.GetL1Ratio(); }, [&](double v) { d.SetL1Ratio(v); });
       NextValue(rest, [&] { return d.GetW2Ratio(); }, [&](double v) { d.SetW2Ratio(v); });
       NextValue(rest, [&] { return d.GetL2Ratio(); }, [&](double v) { d.SetL2Ratio(v); });
     },
     [](FILE* f, const EnergyDissipationData& data, const EnergyCard& row) {
       const EDissSlHook& d = data.m_external.m_streambedLevel.m_hook;
       const int wall = d.GetWallOption();
       CardPrintf(f, row.format, row.keyword, (wall == 0 || wall == 2) ? wall : 1, d.GetSideSlopeChoice() == 0 ? 0 : 1,
                  Flag(d.IsDownstreamWidthSet()), d.GetFlareAngle(), d.GetDownstreamWidth(), d.GetL1Ratio(),
                  d.GetW2Ratio(), d.GetL2Ratio());
     }},
    // No values of its own.
    {kSlUsbr6, "SLUSBR6", EnergyGroup::kExternal, "%-20s\n", nullptr,
     [](FILE* f, const EnergyDissipationData&, const EnergyCard& row) { CardPrintf(f, row.format, row.keyword); }},
};

// Exact and case-sensitive, unlike the other blocks' keywords.
const EnergyCard* FindEnergyCard(const std::string& word) {
  for (const EnergyCard& card : kEnergyCards)
    if (word == card.keyword) return &card;
  return nullptr;
}

const char* WordOfCode(int code) {
  for (const EnergyCard& card : kEnergyCards)
    if (card.code == code) return card.keyword;
  return "";
}

void WriteEnergyCards(FILE* f, const EnergyDissipationData& data, EnergyGroup group) {
  for (const EnergyCard& card : kEnergyCards)
    if (card.group == group) card.write(f, data, card);
}

bool EndsOuterBlock(const std::string& word) {
  return IEquals(word, "ENDCULVERT") || IEquals(word, "ENDCROSSING") || IEquals(word, "ENDPROJECTFILE");
}

}  // namespace

int ClassifyEnergyCard(const std::string& word) {
  const EnergyCard* card = FindEnergyCard(word);
  return card ? card->code : 1;
}

void WriteScourBlock(FILE* f, const EnergyDissipationData& data) {
  WriteStringCard("STARTSCOUR", data.m_scour.IsNonCohesive() ? "NONCOHESIVE" : "COHESIVE", f);
  WriteEnergyCards(f, data, EnergyGroup::kScour);
}

void WriteInternalDissipators(FILE* f, const EnergyDissipationData& data) {
  const int type = data.m_internal.m_selectedType;
  const bool internal = type == kUsbr9 || (type >= kIncResCirc && type <= kTumFlowBox);
  WriteStringCard("STARTINTERNAL", internal ? WordOfCode(type) : "", f);
  WriteEnergyCards(f, data, EnergyGroup::kInternal);
}

void WriteExternalDissipators(FILE* f, const EnergyDissipationData& data) {
  const int type = data.m_external.m_selectedType;
  WriteStringCard("STARTEXTERNAL", (type >= kDsBox && type <= kSlUsbr6) ? WordOfCode(type) : "", f);
  WriteEnergyCards(f, data, EnergyGroup::kExternal);
}

void WriteEnergyDissipationBlock(FILE* f, const EnergyDissipationData& data) {
  CardPrintf(f, "%-20s %-d %-d %-d\n", "STARTENERGYDISSIPATION", data.GetModeCode(), Flag(data.GetViewAll()),
             data.m_flowIndex);
  WriteScourBlock(f, data);
  WriteInternalDissipators(f, data);
  WriteExternalDissipators(f, data);
  CardPrintf(f, "%-20s \n", "ENDENERGYDISS");
}

void ReadEnergyDissipationStart(std::string& rest, EnergyDissipationData& data) {
  int mode = 0;
  if (NextInt(rest, mode)) data.SetModeFromCode(mode);
  bool viewAll = false;
  if (ReadBoolField(rest, viewAll)) data.SetViewAll(viewAll);
  else {
    std::string field;
    ReadField(rest, field);
  }
  NextInt(rest, data.m_flowIndex);
}

bool ReadEnergyDissipationBlock(FILE* file, EnergyDissipationData& data, std::string* handBack) {
  std::string line;
  while (ReadFileLine(line, file)) {
    std::string rest = line;
    std::string word;
    if (!ReadField(rest, word)) continue;
    if (word == "ENDENERGYDISS") return false;
    if (word == "STARTSCOUR") {
      std::string kind;
      ReadField(rest, kind);
      const int code = ClassifyEnergyCard(kind);
      if (code == kNonCohesiveScour) data.m_scour.SetNonCohesive(true);
      else if (code == kCohesiveScour) data.m_scour.SetNonCohesive(false);
      continue;
    }
    if (word == "STARTINTERNAL" || word == "STARTEXTERNAL") {
      std::string kind;
      ReadField(rest, kind);
      (word == "STARTINTERNAL" ? data.m_internal.m_selectedType : data.m_external.m_selectedType) =
          ClassifyEnergyCard(kind);
      continue;
    }
    if (EndsOuterBlock(word)) {
      // The block lost its end card: the line belongs to the culvert or crossing reader.
      if (handBack) *handBack = line;
      return handBack != nullptr;
    }
    const EnergyCard* card = FindEnergyCard(word);
    if (card && card->read) card->read(rest, data);
  }
  return false;
}
