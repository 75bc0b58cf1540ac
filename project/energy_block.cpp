// Energy-dissipation block: its opening and end cards, the three choice cards and one card per
// scour kind and per dissipator, each a row of one table that writes it and reads it back into
// the values it was written from.

#include "project/energy_block.h"

#include <cstddef>
#include <string>

#include "foundation/text/card_format.h"
#include "foundation/text/card_rows.h"
#include "foundation/text/text_helpers.h"

using namespace qv7Energy;

namespace {

// The next field as a number; a missing or unreadable field leaves the value and is skipped.
bool NextDouble(std::string& rest, double& value) {
  if (ReadDoubleField(rest, value)) return true;
  std::string field;
  // Drops the field that is no number, so that the values after it are still read from their own
  // positions.
  ReadField(rest, field);
  return false;
}

// The whole-number counterpart of NextDouble, with the same rule: a bad field is passed over and
// the value keeps what it had.
bool NextInt(std::string& rest, int& value) {
  if (ReadIntField(rest, value)) return true;
  std::string field;
  ReadField(rest, field);
  return false;
}

// A set value: only a true one marks its input; a false one leaves the mark as it was.
template <class Setter>
void NextSetFlag(std::string& rest, Setter mark) {
  // The mark is a callable because each record has its own setter for it. A 0 in the file is
  // consumed without a call, and so is a field that can't be read as a flag.
  bool flag = false;
  if (ReadBoolField(rest, flag)) {
    if (flag) mark();
  } else {
    std::string field;
    ReadField(rest, field);
  }
}

// Reads one field into a value that is reached through a getter and a setter. The setter runs only
// when a number was read, so a missing field causes no change and no side effect of setting.
template <class Get, class Set>
void NextValue(std::string& rest, Get get, Set set) {
  double v = get();
  if (NextDouble(rest, v)) set(v);
}

// The cards print their flags with %d, so a bool is turned into the 1 or 0 that the reader
// expects.
int Flag(bool value) { return value ? 1 : 0; }

// Both soils share the card layout: time to peak, two values of the soil, then the critical depth
// flag. The cohesive argument must match the real type of scour, because the casts below do not
// check it; the two rows that call this pass their own record with the fitting flag.
void ReadScourCard(std::string& rest, EScourData& scour, bool cohesive) {
  NextValue(
      rest, [&] { return scour.GetTimeToPeak(); }, [&](double v) { scour.SetTimeToPeak(v); });
  if (cohesive) {
    // The second and third fields are shear strength and plasticity index for a cohesive soil.
    auto& c = static_cast<ECohesiveScourData&>(scour);
    NextValue(
        rest, [&] { return c.GetShearStrength(); }, [&](double v) { c.SetShearStrength(v); });
    NextValue(
        rest, [&] { return c.GetPlasticityIndex(); }, [&](double v) { c.SetPlasticityIndex(v); });
  } else {
    // Here the same two positions hold D16 and D84, so a card read with the wrong flag would put
    // grain sizes where soil strengths belong.
    auto& n = static_cast<ENonCohesiveScourData&>(scour);
    NextValue(
        rest, [&] { return n.GetD16(); }, [&](double v) { n.SetD16(v); });
    NextValue(
        rest, [&] { return n.GetD84(); }, [&](double v) { n.SetD84(v); });
  }
  int option = 0;
  // Any nonzero number switches critical depth on; an unreadable field leaves the present choice.
  if (NextInt(rest, option)) scour.SetUseCriticalDepth(option != 0);
}

// What the block's rows work on. The writes only read the record.
struct EnergyCardIo {
  // Null while the opening card alone is read, since its row needs nothing but the rest of the
  // line.
  FILE* file;
  // Not const, because the same structure serves the handlers that fill the record.
  EnergyDissipationData& data;
  bool ended = false;  // ENDENERGYDISS was read
};

// A row's token is its kind's code, which is also the type word's: STARTSCOUR, STARTINTERNAL
// and STARTEXTERNAL name their choice by the keyword of its card. The block's own cards have
// no kind.
using EnergyCard = CardRow<EnergyCardIo, int>;
// Marks the rows that open, close or choose. It has to differ from each kind's code, or a lookup
// by code could find one of these rows.
constexpr int kNoKind = -1;

// Declared ahead of the table because the rows for STARTINTERNAL and STARTEXTERNAL call it, while
// its definition searches that table.
const char* WordOfCode(int code);

// The code of the type word behind STARTSCOUR, STARTINTERNAL or STARTEXTERNAL.
int ReadKindWord(std::string& rest) {
  // A missing or unknown word is classified as 1, the code for no kind, so the choice cards store
  // 1 when nothing was chosen.
  std::string kind;
  ReadField(rest, kind);
  return ClassifyEnergyCard(kind);
}

// In write order.
constexpr EnergyCard kEnergyCards[] = {
    // Mode code, View All, flow index; the culvert reader reads the card and hands the block's
    // rest over.
    {kNoKind, "STARTENERGYDISSIPATION", "%-20s %-d %-d %-d\n", nullptr,
     [](EnergyCardIo& io, std::string& rest) {
       int mode = 0;
       // The mode is set through its code, the counterpart of GetModeCode in the write function
       // below.
       if (NextInt(rest, mode)) io.data.SetModeFromCode(mode);
       bool viewAll = false;
       if (ReadBoolField(rest, viewAll))
         io.data.SetViewAll(viewAll);
       else {
         std::string field;
         ReadField(rest, field);
       }
       // Needs no test: NextInt leaves the index unchanged if the field is missing or unreadable.
       NextInt(rest, io.data.m_flowIndex);
     },
     [](EnergyCardIo& io, const EnergyCard& row) {
       CardPrintf(io.file, row.format, row.keyword, io.data.GetModeCode(),
                  Flag(io.data.GetViewAll()), io.data.m_flowIndex);
     }},
    // The soil: NONCOHESIVE sets it, COHESIVE and any other word clear it.
    {kNoKind, "STARTSCOUR", "%-20s \"%s\"\n", nullptr,
     [](EnergyCardIo& io, std::string& rest) {
       // Just the two soil words have an effect. Any other word, or none, leaves the soil as it
       // was before the card.
       const int code = ReadKindWord(rest);
       if (code == kNonCohesiveScour)
         io.data.m_scour.SetNonCohesive(true);
       else if (code == kCohesiveScour)
         io.data.m_scour.SetNonCohesive(false);
     },
     [](EnergyCardIo& io, const EnergyCard& row) {
       // One of the two words is written in every case, so a written file names its soil
       // explicitly.
       CardPrintf(io.file, row.format, row.keyword,
                  io.data.m_scour.IsNonCohesive() ? "NONCOHESIVE" : "COHESIVE");
     }},
    {kCohesiveScour, "COHESIVE", "%-20s %-10lf %-10lf %-10lf %-d\n", nullptr,
     [](EnergyCardIo& io, std::string& rest) {
       // The true must go with m_cohesive, since ReadScourCard casts the record according to it.
       ReadScourCard(rest, io.data.m_scour.m_cohesive, true);
     },
     [](EnergyCardIo& io, const EnergyCard& row) {
       // Both soil cards are in the table whichever soil is chosen, so the values of the other
       // soil survive saving and loading.
       const ECohesiveScourData& c = io.data.m_scour.m_cohesive;
       CardPrintf(io.file, row.format, row.keyword, c.GetTimeToPeak(), c.GetShearStrength(),
                  c.GetPlasticityIndex(), Flag(c.UsesCriticalDepth()));
     }},
    {kNonCohesiveScour, "NONCOHESIVE", "%-20s %-10lf %-10lf %-10lf %-d\n", nullptr,
     [](EnergyCardIo& io, std::string& rest) {
       // The false goes with m_nonCohesive and selects the D16 and D84 fields.
       ReadScourCard(rest, io.data.m_scour.m_nonCohesive, false);
     },
     [](EnergyCardIo& io, const EnergyCard& row) {
       const ENonCohesiveScourData& n = io.data.m_scour.m_nonCohesive;
       CardPrintf(io.file, row.format, row.keyword, n.GetTimeToPeak(), n.GetD16(), n.GetD84(),
                  Flag(n.UsesCriticalDepth()));
     }},
    // The chosen internal dissipator; an external or no choice is written as an empty word.
    {kNoKind, "STARTINTERNAL", "%-20s \"%s\"\n", nullptr,
     [](EnergyCardIo& io, std::string& rest) {
       // The chosen type is stored as the code of its card, so the table's tokens and the
       // selection must keep using the same numbers.
       io.data.m_internal.m_selectedType = ReadKindWord(rest);
     },
     [](EnergyCardIo& io, const EnergyCard& row) {
       const int type = io.data.m_internal.m_selectedType;
       // The test relies on the order of the codes: those from kIncResCirc to kTumFlowBox must all
       // be internal dissipators, with kUsbr9 as the one outside that range. A new internal type
       // outside it would be written as an empty word.
       const bool internal = type == kUsbr9 || (type >= kIncResCirc && type <= kTumFlowBox);
       CardPrintf(io.file, row.format, row.keyword, internal ? WordOfCode(type) : "");
     }},
    {kIncResCirc, "INCRESCIRC", "%-20s %-d %-10lf %-10lf %-10lf %-10lf\n", nullptr,
     [](EnergyCardIo& io, std::string& rest) {
       EDissIncResCircData& d = io.data.m_internal.m_incResCirc;
       // The flag belongs to the roughened size, which is the last field of the card; the three
       // ratios stand between them. Reading is by position, so this order has to match the write
       // function.
       NextSetFlag(rest, [&] { d.SetRoughenedSizeSet(true); });
       NextValue(
           rest, [&] { return d.GetSpacingRatio(); }, [&](double v) { d.SetSpacingRatio(v); });
       NextValue(
           rest, [&] { return d.GetHeightRatio(); }, [&](double v) { d.SetHeightRatio(v); });
       NextValue(
           rest, [&] { return d.GetLengthToPerimeterRatio(); },
           [&](double v) { d.SetLengthToPerimeterRatio(v); });
       NextValue(
           rest, [&] { return d.GetRoughenedSize(); }, [&](double v) { d.SetRoughenedSize(v); });
     },
     [](EnergyCardIo& io, const EnergyCard& row) {
       const EDissIncResCircData& d = io.data.m_internal.m_incResCirc;
       // The five items follow the order in which they are read. The size is written even when its
       // flag is 0, so a value that is not in force is kept as well.
       CardPrintf(io.file, row.format, row.keyword, Flag(d.IsRoughenedSizeSet()),
                  d.GetSpacingRatio(), d.GetHeightRatio(), d.GetLengthToPerimeterRatio(),
                  d.GetRoughenedSize());
     }},
    {kIncResBox, "INCRESBOX", "%-20s %-d %-10lf %-10lf\n", nullptr,
     [](EnergyCardIo& io, std::string& rest) {
       // The box card is shorter than the circular one: the flag, the height ratio and the size.
       EDissIncResBoxData& d = io.data.m_internal.m_incResBox;
       NextSetFlag(rest, [&] { d.SetRoughenedSizeSet(true); });
       NextValue(
           rest, [&] { return d.GetHeightRatio(); }, [&](double v) { d.SetHeightRatio(v); });
       NextValue(
           rest, [&] { return d.GetRoughenedSize(); }, [&](double v) { d.SetRoughenedSize(v); });
     },
     [](EnergyCardIo& io, const EnergyCard& row) {
       const EDissIncResBoxData& d = io.data.m_internal.m_incResBox;
       CardPrintf(io.file, row.format, row.keyword, Flag(d.IsRoughenedSizeSet()),
                  d.GetHeightRatio(), d.GetRoughenedSize());
     }},
    {kTumFlowCirc, "TUMFLOWCIRC", "%-20s %-d %-10lf \n", nullptr,
     [](EnergyCardIo& io, std::string& rest) {
       EDissTumFlowCircData& d = io.data.m_internal.m_tumFlowCirc;
       // Flag first, then the diameter; the diameter is read whatever the flag says.
       NextSetFlag(rest, [&] { d.SetEnlargedDiameterSet(true); });
       NextValue(
           rest, [&] { return d.GetEnlargedDiameter(); },
           [&](double v) { d.SetEnlargedDiameter(v); });
     },
     [](EnergyCardIo& io, const EnergyCard& row) {
       const EDissTumFlowCircData& d = io.data.m_internal.m_tumFlowCirc;
       CardPrintf(io.file, row.format, row.keyword, Flag(d.IsEnlargedDiameterSet()),
                  d.GetEnlargedDiameter());
     }},
    {kTumFlowBox, "TUMFLOWBOX", "%-20s %-d %-10lf \n", nullptr,
     [](EnergyCardIo& io, std::string& rest) {
       EDissTumFlowBoxData& d = io.data.m_internal.m_tumFlowBox;
       // The same two fields as for the circular case, with the height in place of the diameter.
       NextSetFlag(rest, [&] { d.SetHeightSet(true); });
       NextValue(
           rest, [&] { return d.GetDissipatorHeight(); },
           [&](double v) { d.SetDissipatorHeight(v); });
     },
     [](EnergyCardIo& io, const EnergyCard& row) {
       const EDissTumFlowBoxData& d = io.data.m_internal.m_tumFlowBox;
       CardPrintf(io.file, row.format, row.keyword, Flag(d.IsHeightSet()), d.GetDissipatorHeight());
     }},
    {kUsbr9, "USBR9", "%-20s %-d %-10lf %-d %-10lf %-d %-10lf %-d %-10lf\n", nullptr,
     [](EnergyCardIo& io, std::string& rest) {
       EDissUsbr9Data& d = io.data.m_internal.m_usbr9;
       // Four pairs, each a flag and then its value. A flag of 0 does not skip its value, so all
       // eight fields are taken in turn and the pairs stay aligned.
       NextSetFlag(rest, [&] { d.SetApproachChannelSlopeSet(true); });
       NextValue(
           rest, [&] { return d.GetApproachChannelSlope(); },
           [&](double v) { d.SetApproachChannelSlope(v); });
       NextSetFlag(rest, [&] { d.SetVerticalDropHeightSet(true); });
       NextValue(
           rest, [&] { return d.GetVerticalDropHeight(); },
           [&](double v) { d.SetVerticalDropHeight(v); });
       NextSetFlag(rest, [&] { d.SetApronSlopeSet(true); });
       NextValue(
           rest, [&] { return d.GetApronSlope(); }, [&](double v) { d.SetApronSlope(v); });
       NextSetFlag(rest, [&] { d.SetApronWidthSet(true); });
       NextValue(
           rest, [&] { return d.GetApronWidth(); }, [&](double v) { d.SetApronWidth(v); });
     },
     [](EnergyCardIo& io, const EnergyCard& row) {
       const EDissUsbr9Data& d = io.data.m_internal.m_usbr9;
       // The pairs are written in the order slope, drop height, apron slope, apron width; changing
       // it here alone would load values into the wrong members.
       CardPrintf(io.file, row.format, row.keyword, Flag(d.IsApproachChannelSlopeSet()),
                  d.GetApproachChannelSlope(), Flag(d.IsVerticalDropHeightSet()),
                  d.GetVerticalDropHeight(), Flag(d.IsApronSlopeSet()), d.GetApronSlope(),
                  Flag(d.IsApronWidthSet()), d.GetApronWidth());
     }},
    {kNoKind, "STARTEXTERNAL", "%-20s \"%s\"\n", nullptr,
     [](EnergyCardIo& io, std::string& rest) {
       // An empty word, as written when no external dissipator is chosen, comes back as code 1.
       io.data.m_external.m_selectedType = ReadKindWord(rest);
     },
     [](EnergyCardIo& io, const EnergyCard& row) {
       const int type = io.data.m_external.m_selectedType;
       // As with the internal types, a range of codes decides: all from kDsBox to kSlUsbr6 must be
       // external and have a row in this table, since WordOfCode gives an empty word for a code
       // without one.
       CardPrintf(io.file, row.format, row.keyword,
                  (type >= kDsBox && type <= kSlUsbr6) ? WordOfCode(type) : "");
     }},
    {kDsBox, "DSBOX", "%-20s %-10lf %-10lf %-10lf %-10lf %-10lf %-10lf %-10lf\n", nullptr,
     [](EnergyCardIo& io, std::string& rest) {
       // Seven plain values without flags. A field that can't be read costs that one value, and
       // the others still land in their own members.
       EDissDsBoxData& d = io.data.m_external.m_dropStructures.m_box;
       NextValue(
           rest, [&] { return d.GetDropHeight(); }, [&](double v) { d.SetDropHeight(v); });
       NextValue(
           rest, [&] { return d.GetNewChannelSlope(); },
           [&](double v) { d.SetNewChannelSlope(v); });
       NextValue(
           rest, [&] { return d.GetInletLength(); }, [&](double v) { d.SetInletLength(v); });
       NextValue(
           rest, [&] { return d.GetInletWidth(); }, [&](double v) { d.SetInletWidth(v); });
       NextValue(
           rest, [&] { return d.GetExitWidth(); }, [&](double v) { d.SetExitWidth(v); });
       NextValue(
           rest, [&] { return d.GetFlare(); }, [&](double v) { d.SetFlare(v); });
       NextValue(
           rest, [&] { return d.GetToeToBox(); }, [&](double v) { d.SetToeToBox(v); });
     },
     [](EnergyCardIo& io, const EnergyCard& row) {
       const EDissDsBoxData& d = io.data.m_external.m_dropStructures.m_box;
       // The order of the arguments is the order of the reads above; the format has one place for
       // each of the seven.
       CardPrintf(io.file, row.format, row.keyword, d.GetDropHeight(), d.GetNewChannelSlope(),
                  d.GetInletLength(), d.GetInletWidth(), d.GetExitWidth(), d.GetFlare(),
                  d.GetToeToBox());
     }},
    {kDsStraight, "DSStraight", "%-20s %-10lf %-10lf\n", nullptr,
     [](EnergyCardIo& io, std::string& rest) {
       // The keyword is in mixed case and is compared exactly, so a card spelled DSSTRAIGHT is not
       // found and is passed over.
       EDissDsStraightData& d = io.data.m_external.m_dropStructures.m_straight;
       NextValue(
           rest, [&] { return d.GetNewChannelSlope(); },
           [&](double v) { d.SetNewChannelSlope(v); });
       NextValue(
           rest, [&] { return d.GetEstimatedDropHeight(); },
           [&](double v) { d.SetEstimatedDropHeight(v); });
     },
     [](EnergyCardIo& io, const EnergyCard& row) {
       const EDissDsStraightData& d = io.data.m_external.m_dropStructures.m_straight;
       CardPrintf(io.file, row.format, row.keyword, d.GetNewChannelSlope(),
                  d.GetEstimatedDropHeight());
     }},
    {kSbUsbr3, "SBUSBR3", "%-20s %-10lf\n", nullptr,
     [](EnergyCardIo& io, std::string& rest) {
       // The two basins have cards of the same form but separate records, so the width of one does
       // not affect the other.
       EDissSbUsbr3Data& d = io.data.m_external.m_stillingBasins.m_usbr3;
       NextValue(
           rest, [&] { return d.GetBasinWidth(); }, [&](double v) { d.SetBasinWidth(v); });
     },
     [](EnergyCardIo& io, const EnergyCard& row) {
       CardPrintf(io.file, row.format, row.keyword,
                  io.data.m_external.m_stillingBasins.m_usbr3.GetBasinWidth());
     }},
    {kSbUsbr4, "SBUSBR4", "%-20s %-10lf\n", nullptr,
     [](EnergyCardIo& io, std::string& rest) {
       EDissSbUsbr4Data& d = io.data.m_external.m_stillingBasins.m_usbr4;
       NextValue(
           rest, [&] { return d.GetBasinWidth(); }, [&](double v) { d.SetBasinWidth(v); });
     },
     [](EnergyCardIo& io, const EnergyCard& row) {
       CardPrintf(io.file, row.format, row.keyword,
                  io.data.m_external.m_stillingBasins.m_usbr4.GetBasinWidth());
     }},
    // The file's shape flag is 0 for option 1, 1 for option 2.
    {kSbSaf, "SBSAF", "%-20s %-d %-10lf\n", nullptr,
     [](EnergyCardIo& io, std::string& rest) {
       EDissSbSafData& d = io.data.m_external.m_stillingBasins.m_saf;
       int shape = 0;
       // Any nonzero flag gives option 2: a 5 in the file is read as option 2 and written back as
       // 1.
       if (NextInt(rest, shape)) d.SetShapeOption(shape == 0 ? 1 : 2);
       NextValue(
           rest, [&] { return d.GetSidewallFlare(); }, [&](double v) { d.SetSidewallFlare(v); });
     },
     [](EnergyCardIo& io, const EnergyCard& row) {
       const EDissSbSafData& d = io.data.m_external.m_stillingBasins.m_saf;
       // The reverse step: option 1 becomes 0 and every other option 1.
       CardPrintf(io.file, row.format, row.keyword, d.GetShapeOption() == 1 ? 0 : 1,
                  d.GetSidewallFlare());
     }},
    {kSlCsu, "SLCSU", "%-20s %-d\n", nullptr,
     [](EnergyCardIo& io, std::string& rest) {
       int option = 0;
       // The number is handed on as read, with no translation between file and record, unlike the
       // shape flag of SBSAF.
       if (NextInt(rest, option))
         io.data.m_external.m_streambedLevel.m_csu.SetSelectedAlternative(option);
     },
     [](EnergyCardIo& io, const EnergyCard& row) {
       CardPrintf(io.file, row.format, row.keyword,
                  io.data.m_external.m_streambedLevel.m_csu.GetSelectedAlternative());
     }},
    {kSlRiprap, "SLRIPRAP", "%-20s %-d %-10lf %-10lf\n", nullptr,
     [](EnergyCardIo& io, std::string& rest) {
       EDissSlRiprapData& d = io.data.m_external.m_streambedLevel.m_riprap;
       int curve = 0;
       // Reduced to two values: 0 stays 0 and anything else becomes 1. The write function applies
       // the same rule.
       if (NextInt(rest, curve)) d.SetVelocityCondition(curve == 0 ? 0 : 1);
       NextValue(
           rest, [&] { return d.GetD50(); }, [&](double v) { d.SetD50(v); });
       NextValue(
           rest, [&] { return d.GetDMax(); }, [&](double v) { d.SetDMax(v); });
     },
     [](EnergyCardIo& io, const EnergyCard& row) {
       const EDissSlRiprapData& d = io.data.m_external.m_streambedLevel.m_riprap;
       CardPrintf(io.file, row.format, row.keyword, d.GetVelocityCondition() == 0 ? 0 : 1,
                  d.GetD50(), d.GetDMax());
     }},
    {kSlContraCosta, "SLCONTRA", "%-20s %-10lf %-10lf %-10lf %-10lf %-10lf\n", nullptr,
     [](EnergyCardIo& io, std::string& rest) {
       EDissSlContraCostaData& d = io.data.m_external.m_streambedLevel.m_contraCosta;
       // Five plain values, taken by position; the stored value comes fourth, ahead of W0, here
       // and in the write function.
       NextValue(
           rest, [&] { return d.GetBaffleHeightRatio(); },
           [&](double v) { d.SetBaffleHeightRatio(v); });
       NextValue(
           rest, [&] { return d.GetEndSillRatio(); }, [&](double v) { d.SetEndSillRatio(v); });
       NextValue(
           rest, [&] { return d.GetBasinWidth(); }, [&](double v) { d.SetBasinWidth(v); });
       NextValue(
           rest, [&] { return d.GetStoredValue(); }, [&](double v) { d.SetStoredValue(v); });
       NextValue(
           rest, [&] { return d.GetW0(); }, [&](double v) { d.SetW0(v); });
     },
     [](EnergyCardIo& io, const EnergyCard& row) {
       const EDissSlContraCostaData& d = io.data.m_external.m_streambedLevel.m_contraCosta;
       CardPrintf(io.file, row.format, row.keyword, d.GetBaffleHeightRatio(), d.GetEndSillRatio(),
                  d.GetBasinWidth(), d.GetStoredValue(), d.GetW0());
     }},
    // The wall option keeps all three choices (0 warped, 1 trapezoidal, 2 both); any other
    // nonzero value reads as trapezoidal.
    {kSlHook, "SLHOOK", "%-20s %-d %-d %-d %-10lf %-10lf %-10lf %-10lf %-10lf\n", nullptr,
     [](EnergyCardIo& io, std::string& rest) {
       EDissSlHookData& d = io.data.m_external.m_streambedLevel.m_hook;
       int wall = 0;
       // So a 3 or a -1 becomes 1, while 0 and 2 pass unchanged.
       if (NextInt(rest, wall)) d.SetWallOption(wall == 0 ? 0 : (wall == 2 ? 2 : 1));
       int side = 0;
       if (NextInt(rest, side)) d.SetSideSlopeChoice(side != 0 ? 1 : 0);
       // This flag stands before the flare angle although the width it belongs to comes after the
       // angle. The order is that of the file and must be kept.
       NextSetFlag(rest, [&] { d.SetDownstreamWidthSet(true); });
       NextValue(
           rest, [&] { return d.GetFlareAngle(); }, [&](double v) { d.SetFlareAngle(v); });
       NextValue(
           rest, [&] { return d.GetDownstreamWidth(); },
           [&](double v) { d.SetDownstreamWidth(v); });
       NextValue(
           rest, [&] { return d.GetL1Ratio(); }, [&](double v) { d.SetL1Ratio(v); });
       NextValue(
           rest, [&] { return d.GetW2Ratio(); }, [&](double v) { d.SetW2Ratio(v); });
       NextValue(
           rest, [&] { return d.GetL2Ratio(); }, [&](double v) { d.SetL2Ratio(v); });
     },
     [](EnergyCardIo& io, const EnergyCard& row) {
       const EDissSlHookData& d = io.data.m_external.m_streambedLevel.m_hook;
       const int wall = d.GetWallOption();
       // The same reduction as in reading, so the card holds 0, 1 or 2 even if the record has some
       // other number.
       CardPrintf(io.file, row.format, row.keyword, (wall == 0 || wall == 2) ? wall : 1,
                  d.GetSideSlopeChoice() == 0 ? 0 : 1, Flag(d.IsDownstreamWidthSet()),
                  d.GetFlareAngle(), d.GetDownstreamWidth(), d.GetL1Ratio(), d.GetW2Ratio(),
                  d.GetL2Ratio());
     }},
    // No values of its own.
    {kSlUsbr6, "SLUSBR6", "%-20s\n", NoCardMembers<EnergyCardIo>, nullptr, nullptr},
    {kNoKind, "ENDENERGYDISS", "%-20s \n", NoCardMembers<EnergyCardIo>,
     [](EnergyCardIo& io, std::string&) { io.ended = true; }, nullptr},
};

// Exact and case-sensitive, unlike the other blocks' keywords.
const EnergyCard* FindEnergyCard(const std::string& word) {
  // The result points into the table itself, which lets the block reader compare it with the
  // address of the first row. An unknown word gives null.
  return FindCardRow(kEnergyCards, word, CardKeywordCase::kExact);
}

const char* WordOfCode(int code) {
  // Several rows carry kNoKind, so a search for it would find the first of them, the opening card,
  // and return its keyword as a type word. It is ruled out before the search.
  const EnergyCard* card = code == kNoKind ? nullptr : FindCardRow(kEnergyCards, code);
  return card ? card->keyword : "";
}

// The end cards of the enclosing blocks. They are compared without regard to case, since they
// follow the rule of the outer readers and not the exact one of this block.
bool EndsOuterBlock(const std::string& word) {
  return IEquals(word, "ENDCULVERT") || IEquals(word, "ENDCROSSING") ||
         IEquals(word, "ENDPROJECTFILE");
}

}  // namespace

// Turns a type word into its code. Unknown words and the block's own cards both give 1, so a
// caller can't tell them apart: USBR9 gives kUsbr9, ENDENERGYDISS gives 1.
int ClassifyEnergyCard(const std::string& word) {
  const EnergyCard* card = FindEnergyCard(word);
  return card && card->token != kNoKind ? card->token : 1;
}

void WriteEnergyDissipationBlock(FILE* f, const EnergyDissipationData& data) {
  // The rows take a record that can be changed because reading shares them. The cast is sound as
  // long as every write function in the table leaves the record alone, so a new row must do the
  // same.
  EnergyCardIo io{f, const_cast<EnergyDissipationData&>(data)};
  // The opening and end cards are the first and last rows, so one pass over the table writes the
  // complete block.
  WriteCardRows(kEnergyCards, io, f);
}

// Handles the opening card apart from the block, because its line has already been read by the
// culvert reader. It must be called before ReadEnergyDissipationBlock, which starts at the line
// after it.
void ReadEnergyDissipationStart(std::string& rest, EnergyDissipationData& data) {
  EnergyCardIo io{nullptr, data};
  // Uses the row by its position, so STARTENERGYDISSIPATION has to remain the first entry of the
  // table.
  ReadCardRow(kEnergyCards[0], io, rest, nullptr, CardFieldRule::kSkipped);
}

// Reads cards in any order up to ENDENERGYDISS. The result is true only when a line of an outer
// block was put into handBack and the caller must process it.
bool ReadEnergyDissipationBlock(FILE* file, EnergyDissipationData& data, std::string* handBack) {
  EnergyCardIo io{file, data};
  std::string line;
  while (ReadFileLine(line, file)) {
    // The fields are cut from a copy; line keeps the full text in case it must be handed back.
    std::string rest = line;
    std::string word;
    // A line without a field, such as a blank one, is passed over.
    if (!ReadField(rest, word)) continue;
    // Checked before the table is searched, since these words have no row there and would
    // otherwise be skipped as unknown, and the reader would run on into the next culvert or
    // crossing.
    if (EndsOuterBlock(word)) {
      // The block lost its end card: the line belongs to the culvert or crossing reader.
      if (handBack) *handBack = line;
      return handBack != nullptr;
    }
    const EnergyCard* card = FindEnergyCard(word);
    // A second opening card inside the block changes nothing.
    if (!card || card == &kEnergyCards[0]) continue;
    ReadCardRow(*card, io, rest, file, CardFieldRule::kSkipped);
    // Set by the ENDENERGYDISS row during the call above; the line was consumed, so there is
    // nothing to hand back.
    if (io.ended) return false;
  }
  // The file ended inside the block. The cards read so far stay in the record, and the result is
  // the same as after a normal end.
  return false;
}
