// Energy-dissipation block: one card per scour kind and per dissipator, read back card by card
// into the members the writer took them from.

#include "project/energy_block.h"

#include <cstddef>
#include <string>

#include "foundation/card_format.h"
#include "foundation/text_helpers.h"

using namespace qv7Energy;

namespace {

struct EnergyWord {
  const char* word;
  int code;
};

// Type words in code order; 3 has none.
const EnergyWord kEnergyWords[] = {
    {"NONCOHESIVE", 0}, {"COHESIVE", 1},  {"USBR9", 2},    {"INCRESCIRC", 4}, {"INCRESBOX", 5},
    {"TUMFLOWCIRC", 6}, {"TUMFLOWBOX", 7}, {"DSBOX", 8},   {"DSStraight", 9}, {"SBUSBR3", 10},
    {"SBUSBR4", 11},    {"SBSAF", 12},     {"SLCSU", 13},  {"SLRIPRAP", 14},  {"SLCONTRA", 15},
    {"SLHOOK", 16},     {"SLUSBR6", 17},
};

// -1 for a word that is no type word.
int FindEnergyWord(const std::string& word) {
  for (const EnergyWord& w : kEnergyWords)
    if (word == w.word) return w.code;
  return -1;
}

const char* WordOfCode(int code) {
  for (const EnergyWord& w : kEnergyWords)
    if (w.code == code) return w.word;
  return "";
}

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

void ReadDissipatorCard(int code, std::string& rest, EnergyDissipationData& data) {
  InternalDissipatorSet& in = data.m_internal;
  ExternalDissipatorSet& ex = data.m_external;
  switch (code) {
    case kNonCohesiveScour:
      ReadScourCard(rest, data.m_scour.m_nonCohesive, false);
      break;
    case kCohesiveScour:
      ReadScourCard(rest, data.m_scour.m_cohesive, true);
      break;
    case kIncResCirc: {
      EDissIncResCirc& d = in.m_incResCirc;
      NextSetFlag(rest, [&] { d.SetRoughenedSizeSet(true); });
      NextValue(rest, [&] { return d.GetSpacingRatio(); }, [&](double v) { d.SetSpacingRatio(v); });
      NextValue(rest, [&] { return d.GetHeightRatio(); }, [&](double v) { d.SetHeightRatio(v); });
      NextValue(rest, [&] { return d.GetLengthToPerimeterRatio(); },
                [&](double v) { d.SetLengthToPerimeterRatio(v); });
      NextValue(rest, [&] { return d.GetRoughenedSize(); }, [&](double v) { d.SetRoughenedSize(v); });
      break;
    }
    case kIncResBox: {
      EDissIncResBox& d = in.m_incResBox;
      NextSetFlag(rest, [&] { d.SetRoughenedSizeSet(true); });
      NextValue(rest, [&] { return d.GetHeightRatio(); }, [&](double v) { d.SetHeightRatio(v); });
      NextValue(rest, [&] { return d.GetRoughenedSize(); }, [&](double v) { d.SetRoughenedSize(v); });
      break;
    }
    case kTumFlowCirc: {
      EDissTumFlowCirc& d = in.m_tumFlowCirc;
      NextSetFlag(rest, [&] { d.SetEnlargedDiameterSet(true); });
      NextValue(rest, [&] { return d.GetEnlargedDiameter(); }, [&](double v) { d.SetEnlargedDiameter(v); });
      break;
    }
    case kTumFlowBox: {
      EDissTumFlowBox& d = in.m_tumFlowBox;
      NextSetFlag(rest, [&] { d.SetHeightSet(true); });
      NextValue(rest, [&] { return d.GetDissipatorHeight(); }, [&](double v) { d.SetDissipatorHeight(v); });
      break;
    }
    case kUsbr9: {
      EDissUsbr9& d = in.m_usbr9;
      NextSetFlag(rest, [&] { d.SetApproachChannelSlopeSet(true); });
      NextValue(rest, [&] { return d.GetApproachChannelSlope(); }, [&](double v) { d.SetApproachChannelSlope(v); });
      NextSetFlag(rest, [&] { d.SetVerticalDropHeightSet(true); });
      NextValue(rest, [&] { return d.GetVerticalDropHeight(); }, [&](double v) { d.SetVerticalDropHeight(v); });
      NextSetFlag(rest, [&] { d.SetApronSlopeSet(true); });
      NextValue(rest, [&] { return d.GetApronSlope(); }, [&](double v) { d.SetApronSlope(v); });
      NextSetFlag(rest, [&] { d.SetApronWidthSet(true); });
      NextValue(rest, [&] { return d.GetApronWidth(); }, [&](double v) { d.SetApronWidth(v); });
      break;
    }
    case kDsBox: {
      EDissDsBox& d = ex.m_dropStructures.m_box;
      NextValue(rest, [&] { return d.GetDropHeight(); }, [&](double v) { d.SetDropHeight(v); });
      NextValue(rest, [&] { return d.GetNewChannelSlope(); }, [&](double v) { d.SetNewChannelSlope(v); });
      NextValue(rest, [&] { return d.GetInletLength(); }, [&](double v) { d.SetInletLength(v); });
      NextValue(rest, [&] { return d.GetInletWidth(); }, [&](double v) { d.SetInletWidth(v); });
      NextValue(rest, [&] { return d.GetExitWidth(); }, [&](double v) { d.SetExitWidth(v); });
      NextValue(rest, [&] { return d.GetFlare(); }, [&](double v) { d.SetFlare(v); });
      NextValue(rest, [&] { return d.GetToeToBox(); }, [&](double v) { d.SetToeToBox(v); });
      break;
    }
    case kDsStraight: {
      EDissDsStraight& d = ex.m_dropStructures.m_straight;
      NextValue(rest, [&] { return d.GetNewChannelSlope(); }, [&](double v) { d.SetNewChannelSlope(v); });
      NextValue(rest, [&] { return d.GetEstimatedDropHeight(); }, [&](double v) { d.SetEstimatedDropHeight(v); });
      break;
    }
    case kSbUsbr3: {
      EDissSbUsbr3& d = ex.m_stillingBasins.m_usbr3;
      NextValue(rest, [&] { return d.GetBasinWidth(); }, [&](double v) { d.SetBasinWidth(v); });
      break;
    }
    case kSbUsbr4: {
      EDissSbUsbr4& d = ex.m_stillingBasins.m_usbr4;
      NextValue(rest, [&] { return d.GetBasinWidth(); }, [&](double v) { d.SetBasinWidth(v); });
      break;
    }
    case kSbSaf: {
      EDissSbSaf& d = ex.m_stillingBasins.m_saf;
      int shape = 0;
      if (NextInt(rest, shape)) d.SetShapeOption(shape == 0 ? 1 : 2);
      NextValue(rest, [&] { return d.GetSidewallFlare(); }, [&](double v) { d.SetSidewallFlare(v); });
      break;
    }
    case kSlCsu: {
      int option = 0;
      if (NextInt(rest, option)) ex.m_streambedLevel.m_csu.SetSelectedAlternative(option);
      break;
    }
    case kSlRiprap: {
      EDissSlRiprap& d = ex.m_streambedLevel.m_riprap;
      int curve = 0;
      if (NextInt(rest, curve)) d.SetVelocityCondition(curve == 0 ? 0 : 1);
      NextValue(rest, [&] { return d.GetD50(); }, [&](double v) { d.SetD50(v); });
      NextValue(rest, [&] { return d.GetDMax(); }, [&](double v) { d.SetDMax(v); });
      break;
    }
    case kSlContraCosta: {
      EDissSlContraCosta& d = ex.m_streambedLevel.m_contraCosta;
      NextValue(rest, [&] { return d.GetBaffleHeightRatio(); }, [&](double v) { d.SetBaffleHeightRatio(v); });
      NextValue(rest, [&] { return d.GetEndSillRatio(); }, [&](double v) { d.SetEndSillRatio(v); });
      NextValue(rest, [&] { return d.GetBasinWidth(); }, [&](double v) { d.SetBasinWidth(v); });
      NextValue(rest, [&] { return d.GetStoredValue(); }, [&](double v) { d.SetStoredValue(v); });
      NextValue(rest, [&] { return d.GetW0(); }, [&](double v) { d.SetW0(v); });
      break;
    }
    case kSlHook: {
      EDissSlHook& d = ex.m_streambedLevel.m_hook;
      int wall = 0;
      // 0 warped, 2 both, any other nonzero value trapezoidal.
      if (NextInt(rest, wall)) d.SetWallOption(wall == 0 ? 0 : (wall == 2 ? 2 : 1));
      int side = 0;
      if (NextInt(rest, side)) d.SetSideSlopeChoice(side != 0 ? 1 : 0);
      NextSetFlag(rest, [&] { d.SetDownstreamWidthSet(true); });
      NextValue(rest, [&] { return d.GetFlareAngle(); }, [&](double v) { d.SetFlareAngle(v); });
      NextValue(rest, [&] { return d.GetDownstreamWidth(); }, [&](double v) { d.SetDownstreamWidth(v); });
      NextValue(rest, [&] { return d.GetL1Ratio(); }, [&](double v) { d.SetL1Ratio(v); });
      NextValue(rest, [&] { return d.GetW2Ratio(); }, [&](double v) { d.SetW2Ratio(v); });
      NextValue(rest, [&] { return d.GetL2Ratio(); }, [&](double v) { d.SetL2Ratio(v); });
      break;
    }
    case kSlUsbr6:
    default:
      break;
  }
}

bool EndsOuterBlock(const std::string& word) {
  return IEquals(word, "ENDCULVERT") || IEquals(word, "ENDCROSSING") || IEquals(word, "ENDPROJECTFILE");
}

}  // namespace

int ClassifyEnergyCard(const std::string& word) {
  const int code = FindEnergyWord(word);
  return code < 0 ? 1 : code;
}

void WriteScourBlock(FILE* f, const EnergyDissipationData& data) {
  const ScourData& s = data.m_scour;
  WriteStringCard("STARTSCOUR", s.IsNonCohesive() ? "NONCOHESIVE" : "COHESIVE", f);
  const ECohesiveScour& c = s.m_cohesive;
  CardPrintf(f, "%-20s %-10lf %-10lf %-10lf %-d\n", "COHESIVE", c.GetTimeToPeak(), c.GetShearStrength(),
             c.GetPlasticityIndex(), Flag(c.UsesCriticalDepth()));
  const ENonCohesiveScour& n = s.m_nonCohesive;
  CardPrintf(f, "%-20s %-10lf %-10lf %-10lf %-d\n", "NONCOHESIVE", n.GetTimeToPeak(), n.GetD16(), n.GetD84(),
             Flag(n.UsesCriticalDepth()));
}

void WriteInternalDissipators(FILE* f, const EnergyDissipationData& data) {
  const InternalDissipatorSet& in = data.m_internal;
  const int type = in.m_selectedType;
  const bool internal = type == kUsbr9 || (type >= kIncResCirc && type <= kTumFlowBox);
  WriteStringCard("STARTINTERNAL", internal ? WordOfCode(type) : "", f);
  const EDissIncResCirc& rc = in.m_incResCirc;
  CardPrintf(f, "%-20s %-d %-10lf %-10lf %-10lf %-10lf\n", "INCRESCIRC", Flag(rc.IsRoughenedSizeSet()),
             rc.GetSpacingRatio(), rc.GetHeightRatio(), rc.GetLengthToPerimeterRatio(), rc.GetRoughenedSize());
  const EDissIncResBox& rb = in.m_incResBox;
  CardPrintf(f, "%-20s %-d %-10lf %-10lf\n", "INCRESBOX", Flag(rb.IsRoughenedSizeSet()), rb.GetHeightRatio(),
             rb.GetRoughenedSize());
  const EDissTumFlowCirc& tc = in.m_tumFlowCirc;
  CardPrintf(f, "%-20s %-d %-10lf \n", "TUMFLOWCIRC", Flag(tc.IsEnlargedDiameterSet()), tc.GetEnlargedDiameter());
  const EDissTumFlowBox& tb = in.m_tumFlowBox;
  CardPrintf(f, "%-20s %-d %-10lf \n", "TUMFLOWBOX", Flag(tb.IsHeightSet()), tb.GetDissipatorHeight());
  const EDissUsbr9& u = in.m_usbr9;
  CardPrintf(f, "%-20s %-d %-10lf %-d %-10lf %-d %-10lf %-d %-10lf\n", "USBR9", Flag(u.IsApproachChannelSlopeSet()),
             u.GetApproachChannelSlope(), Flag(u.IsVerticalDropHeightSet()), u.GetVerticalDropHeight(),
             Flag(u.IsApronSlopeSet()), u.GetApronSlope(), Flag(u.IsApronWidthSet()), u.GetApronWidth());
}

void WriteExternalDissipators(FILE* f, const EnergyDissipationData& data) {
  const ExternalDissipatorSet& ex = data.m_external;
  const int type = ex.m_selectedType;
  WriteStringCard("STARTEXTERNAL", (type >= kDsBox && type <= kSlUsbr6) ? WordOfCode(type) : "", f);
  const EDissDsBox& box = ex.m_dropStructures.m_box;
  CardPrintf(f, "%-20s %-10lf %-10lf %-10lf %-10lf %-10lf %-10lf %-10lf\n", "DSBOX", box.GetDropHeight(),
             box.GetNewChannelSlope(), box.GetInletLength(), box.GetInletWidth(), box.GetExitWidth(),
             box.GetFlare(), box.GetToeToBox());
  const EDissDsStraight& st = ex.m_dropStructures.m_straight;
  CardPrintf(f, "%-20s %-10lf %-10lf\n", "DSStraight", st.GetNewChannelSlope(), st.GetEstimatedDropHeight());
  CardPrintf(f, "%-20s %-10lf\n", "SBUSBR3", ex.m_stillingBasins.m_usbr3.GetBasinWidth());
  CardPrintf(f, "%-20s %-10lf\n", "SBUSBR4", ex.m_stillingBasins.m_usbr4.GetBasinWidth());
  const EDissSbSaf& saf = ex.m_stillingBasins.m_saf;
  CardPrintf(f, "%-20s %-d %-10lf\n", "SBSAF", saf.GetShapeOption() == 1 ? 0 : 1, saf.GetSidewallFlare());
  const StreambedLevelSet& sl = ex.m_streambedLevel;
  CardPrintf(f, "%-20s %-d\n", "SLCSU", sl.m_csu.GetSelectedAlternative());
  CardPrintf(f, "%-20s %-d %-10lf %-10lf\n", "SLRIPRAP", sl.m_riprap.GetVelocityCondition() == 0 ? 0 : 1,
             sl.m_riprap.GetD50(), sl.m_riprap.GetDMax());
  const EDissSlContraCosta& cc = sl.m_contraCosta;
  CardPrintf(f, "%-20s %-10lf %-10lf %-10lf %-10lf %-10lf\n", "SLCONTRA", cc.GetBaffleHeightRatio(),
             cc.GetEndSillRatio(), cc.GetBasinWidth(), cc.GetStoredValue(), cc.GetW0());
  const EDissSlHook& hook = sl.m_hook;
  // The wall option keeps all three choices (0 warped, 1 trapezoidal, 2 both).
  const int wall = hook.GetWallOption();
  CardPrintf(f, "%-20s %-d %-d %-d %-10lf %-10lf %-10lf %-10lf %-10lf\n", "SLHOOK",
             (wall == 0 || wall == 2) ? wall : 1, hook.GetSideSlopeChoice() == 0 ? 0 : 1,
             Flag(hook.IsDownstreamWidthSet()), hook.GetFlareAngle(), hook.GetDownstreamWidth(),
             hook.GetL1Ratio(), hook.GetW2Ratio(), hook.GetL2Ratio());
  CardPrintf(f, "%-20s\n", "SLUSBR6");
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
    const int code = FindEnergyWord(word);
    if (code >= 0) ReadDissipatorCard(code, rest, data);
  }
  return false;
}
