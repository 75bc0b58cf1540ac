// The energy-dissipation block: round trip of every card, the type words, set marks, and the
// reader's stops.

#include <gtest/gtest.h>

#include <string>

#include "engine/energy/dissipators.h"
#include "foundation/text/card_format.h"
#include "project/energy_block.h"
#include "test_support.h"

namespace energy_block_test_file {

namespace {

using namespace qv7Energy;

// Writes the block into a file and reads it back the way the culvert reader does.
class EnergyBlockTest : public testing::Test {
 protected:
  // Returns the block as the bytes on disk, so tests can check line ends and columns as well as
  // values.
  std::string Write(const EnergyDissipationData& data) {
    const std::string path = m_dir.path() + "energy.txt";
    {
      // The inner block closes the file before it is read back; otherwise buffered text could be
      // missing.
      CardFilePtr f(OpenCardFileForWrite(path));
      WriteEnergyDissipationBlock(f.get(), data);
    }
    return qv7test::ReadFileBytes(path);
  }

  // Reads a block text; returns the line handed back (empty when none) and leaves in `next`
  // the line after the block.
  std::string Read(const std::string& text, EnergyDissipationData& data,
                   std::string* next = nullptr) {
    // Uses another file name than Write(), so the text a test wrote is not overwritten by the one
    // it reads.
    const std::string path = m_dir.path() + "read.txt";
    qv7test::WriteFileBytes(path, text);
    CardFilePtr f(OpenCardFileForRead(path));
    std::string line;
    EXPECT_TRUE(ReadFileLine(line, f.get()));
    std::string word;
    // Takes the keyword off the front of the line and leaves the rest, which is what
    // ReadEnergyDissipationStart() expects. The opening card is thus handled by the caller, and
    // the block reader begins on the line after it.
    ReadField(line, word);
    EXPECT_EQ(word, "STARTENERGYDISSIPATION");
    ReadEnergyDissipationStart(line, data);
    std::string handBack;
    // True means that the reader met a line belonging to an outer block. It has already taken that
    // line from the file, so the caller must handle the text in handBack or the line is lost.
    const bool handed = ReadEnergyDissipationBlock(f.get(), data, &handBack);
    if (next) {
      // Cleared first, so that at the end of the file the caller sees an empty string and not an
      // old line.
      next->clear();
      ReadFileLine(*next, f.get());
    }
    // An empty result covers two endings: the block's own end card and the end of the file.
    return handed ? handBack : std::string();
  }

  qv7test::ScopedTempDir m_dir;
};

// Distinct values on every card.
EnergyDissipationData FullRecord() {
  // The numbers have at most three decimals, so the six decimals of the file keep them in full and
  // the round trip can ask for equal values.
  EnergyDissipationData d;
  d.SetModeFromCode(1);
  d.SetViewAll(true);
  d.m_flowIndex = 4;
  // Only one soil is selected, yet both get values: the block carries the data of each, whichever
  // is in use.
  d.m_scour.SetNonCohesive(true);
  d.m_scour.m_cohesive.SetTimeToPeak(41.5);
  d.m_scour.m_cohesive.SetShearStrength(2.25);
  d.m_scour.m_cohesive.SetPlasticityIndex(17.125);
  d.m_scour.m_cohesive.SetUseCriticalDepth(true);
  d.m_scour.m_nonCohesive.SetTimeToPeak(12.0);
  d.m_scour.m_nonCohesive.SetD16(0.4);
  d.m_scour.m_nonCohesive.SetD84(3.3);
  // The opposite of the cohesive flag above, so that a mix-up of the two soil cards would show.
  d.m_scour.m_nonCohesive.SetUseCriticalDepth(false);

  InternalDissipatorSet& in = d.m_internal;
  // One internal type is selected, but the others are filled too, because a value entered for a
  // type must outlive the choice of another.
  in.m_selectedType = kTumFlowBox;
  in.m_incResCirc.SetRoughenedSizeSet(true);
  in.m_incResCirc.SetSpacingRatio(1.25);
  in.m_incResCirc.SetHeightRatio(0.07);
  in.m_incResCirc.SetLengthToPerimeterRatio(0.9);
  in.m_incResCirc.SetRoughenedSize(5.5);
  in.m_incResBox.SetRoughenedSizeSet(true);
  in.m_incResBox.SetHeightRatio(0.35);
  in.m_incResBox.SetRoughenedSize(6.25);
  in.m_tumFlowCirc.SetEnlargedDiameterSet(true);
  in.m_tumFlowCirc.SetEnlargedDiameter(7.0);
  in.m_tumFlowBox.SetHeightSet(true);
  in.m_tumFlowBox.SetDissipatorHeight(8.5);
  in.m_usbr9.SetApproachChannelSlopeSet(true);
  in.m_usbr9.SetApproachChannelSlope(0.015);
  // A clear mark with a value of its own, set between marks that are on. The value must come back
  // as 3.5 and the mark must stay off, which shows that the two travel separately.
  in.m_usbr9.SetVerticalDropHeightSet(false);
  in.m_usbr9.SetVerticalDropHeight(3.5);
  in.m_usbr9.SetApronSlopeSet(true);
  in.m_usbr9.SetApronSlope(33.0);
  in.m_usbr9.SetApronWidthSet(true);
  in.m_usbr9.SetApronWidth(12.0);

  ExternalDissipatorSet& ex = d.m_external;
  ex.m_selectedType = kSlHook;
  EDissDsBoxData& box = ex.m_dropStructures.m_box;
  box.SetDropHeight(2.5);
  box.SetNewChannelSlope(0.004);
  box.SetInletLength(6.0);
  box.SetInletWidth(4.5);
  box.SetExitWidth(9.0);
  box.SetFlare(2.25);
  box.SetToeToBox(1.75);
  ex.m_dropStructures.m_straight.SetNewChannelSlope(0.006);
  ex.m_dropStructures.m_straight.SetEstimatedDropHeight(4.25);
  ex.m_stillingBasins.m_usbr3.SetBasinWidth(11.0);
  ex.m_stillingBasins.m_usbr4.SetBasinWidth(13.5);
  ex.m_stillingBasins.m_saf.SetShapeOption(2);
  ex.m_stillingBasins.m_saf.SetSidewallFlare(1.5);
  ex.m_streambedLevel.m_csu.SetSelectedAlternative(3);
  ex.m_streambedLevel.m_riprap.SetVelocityCondition(1);
  ex.m_streambedLevel.m_riprap.SetD50(0.75);
  ex.m_streambedLevel.m_riprap.SetDMax(1.125);
  EDissSlContraCostaData& cc = ex.m_streambedLevel.m_contraCosta;
  cc.SetBaffleHeightRatio(4.0);
  cc.SetEndSillRatio(0.08);
  cc.SetBasinWidth(14.0);
  cc.SetStoredValue(2.5);
  cc.SetW0(5.0);
  EDissSlHookData& hook = ex.m_streambedLevel.m_hook;
  // 2 is the highest of the three wall options and the one a plain yes/no flag would lose.
  hook.SetWallOption(2);
  hook.SetSideSlopeChoice(1);
  hook.SetDownstreamWidthSet(true);
  hook.SetFlareAngle(6.0);
  hook.SetDownstreamWidth(15.0);
  hook.SetL1Ratio(0.78);
  hook.SetW2Ratio(0.68);
  hook.SetL2Ratio(0.86);
  return d;
}

TEST_F(EnergyBlockTest, EveryCardSurvivesARoundTrip) {
  const EnergyDissipationData in = FullRecord();
  EnergyDissipationData out;
  // An empty result shows that the reader stopped at the block's own end card and had nothing to
  // hand back.
  EXPECT_EQ(Read(Write(in), out), "");

  EXPECT_EQ(out.GetModeCode(), 1);
  EXPECT_TRUE(out.GetViewAll());
  EXPECT_EQ(out.m_flowIndex, 4);
  EXPECT_TRUE(out.m_scour.IsNonCohesive());
  EXPECT_DOUBLE_EQ(out.m_scour.m_cohesive.GetTimeToPeak(), 41.5);
  EXPECT_DOUBLE_EQ(out.m_scour.m_cohesive.GetShearStrength(), 2.25);
  EXPECT_DOUBLE_EQ(out.m_scour.m_cohesive.GetPlasticityIndex(), 17.125);
  EXPECT_TRUE(out.m_scour.m_cohesive.UsesCriticalDepth());
  EXPECT_DOUBLE_EQ(out.m_scour.m_nonCohesive.GetTimeToPeak(), 12.0);
  EXPECT_DOUBLE_EQ(out.m_scour.m_nonCohesive.GetD16(), 0.4);
  EXPECT_DOUBLE_EQ(out.m_scour.m_nonCohesive.GetD84(), 3.3);
  EXPECT_FALSE(out.m_scour.m_nonCohesive.UsesCriticalDepth());

  const InternalDissipatorSet& i = out.m_internal;
  EXPECT_EQ(i.m_selectedType, kTumFlowBox);
  EXPECT_TRUE(i.m_incResCirc.IsRoughenedSizeSet());
  EXPECT_DOUBLE_EQ(i.m_incResCirc.GetSpacingRatio(), 1.25);
  EXPECT_DOUBLE_EQ(i.m_incResCirc.GetHeightRatio(), 0.07);
  EXPECT_DOUBLE_EQ(i.m_incResCirc.GetLengthToPerimeterRatio(), 0.9);
  EXPECT_DOUBLE_EQ(i.m_incResCirc.GetRoughenedSize(), 5.5);
  EXPECT_TRUE(i.m_incResBox.IsRoughenedSizeSet());
  EXPECT_DOUBLE_EQ(i.m_incResBox.GetHeightRatio(), 0.35);
  EXPECT_DOUBLE_EQ(i.m_incResBox.GetRoughenedSize(), 6.25);
  EXPECT_TRUE(i.m_tumFlowCirc.IsEnlargedDiameterSet());
  EXPECT_DOUBLE_EQ(i.m_tumFlowCirc.GetEnlargedDiameter(), 7.0);
  EXPECT_TRUE(i.m_tumFlowBox.IsHeightSet());
  EXPECT_DOUBLE_EQ(i.m_tumFlowBox.GetDissipatorHeight(), 8.5);
  EXPECT_TRUE(i.m_usbr9.IsApproachChannelSlopeSet());
  EXPECT_DOUBLE_EQ(i.m_usbr9.GetApproachChannelSlope(), 0.015);
  // The mark is off in a new record as well, and the reader leaves marks alone when the file has
  // 0, so this relies on `out` being new.
  EXPECT_FALSE(i.m_usbr9.IsVerticalDropHeightSet());
  EXPECT_DOUBLE_EQ(i.m_usbr9.GetVerticalDropHeight(), 3.5);
  EXPECT_TRUE(i.m_usbr9.IsApronSlopeSet());
  EXPECT_DOUBLE_EQ(i.m_usbr9.GetApronSlope(), 33.0);
  EXPECT_TRUE(i.m_usbr9.IsApronWidthSet());
  EXPECT_DOUBLE_EQ(i.m_usbr9.GetApronWidth(), 12.0);

  const ExternalDissipatorSet& e = out.m_external;
  EXPECT_EQ(e.m_selectedType, kSlHook);
  const EDissDsBoxData& box = e.m_dropStructures.m_box;
  EXPECT_DOUBLE_EQ(box.GetDropHeight(), 2.5);
  EXPECT_DOUBLE_EQ(box.GetNewChannelSlope(), 0.004);
  EXPECT_DOUBLE_EQ(box.GetInletLength(), 6.0);
  EXPECT_DOUBLE_EQ(box.GetInletWidth(), 4.5);
  EXPECT_DOUBLE_EQ(box.GetExitWidth(), 9.0);
  EXPECT_DOUBLE_EQ(box.GetFlare(), 2.25);
  EXPECT_DOUBLE_EQ(box.GetToeToBox(), 1.75);
  EXPECT_DOUBLE_EQ(e.m_dropStructures.m_straight.GetNewChannelSlope(), 0.006);
  EXPECT_DOUBLE_EQ(e.m_dropStructures.m_straight.GetEstimatedDropHeight(), 4.25);
  EXPECT_DOUBLE_EQ(e.m_stillingBasins.m_usbr3.GetBasinWidth(), 11.0);
  EXPECT_DOUBLE_EQ(e.m_stillingBasins.m_usbr4.GetBasinWidth(), 13.5);
  EXPECT_EQ(e.m_stillingBasins.m_saf.GetShapeOption(), 2);
  EXPECT_DOUBLE_EQ(e.m_stillingBasins.m_saf.GetSidewallFlare(), 1.5);
  EXPECT_EQ(e.m_streambedLevel.m_csu.GetSelectedAlternative(), 3);
  EXPECT_EQ(e.m_streambedLevel.m_riprap.GetVelocityCondition(), 1);
  EXPECT_DOUBLE_EQ(e.m_streambedLevel.m_riprap.GetD50(), 0.75);
  EXPECT_DOUBLE_EQ(e.m_streambedLevel.m_riprap.GetDMax(), 1.125);
  const EDissSlContraCostaData& cc = e.m_streambedLevel.m_contraCosta;
  EXPECT_DOUBLE_EQ(cc.GetBaffleHeightRatio(), 4.0);
  EXPECT_DOUBLE_EQ(cc.GetEndSillRatio(), 0.08);
  EXPECT_DOUBLE_EQ(cc.GetBasinWidth(), 14.0);
  EXPECT_DOUBLE_EQ(cc.GetStoredValue(), 2.5);
  EXPECT_DOUBLE_EQ(cc.GetW0(), 5.0);
  const EDissSlHookData& hook = e.m_streambedLevel.m_hook;
  EXPECT_EQ(hook.GetWallOption(), 2);
  EXPECT_EQ(hook.GetSideSlopeChoice(), 1);
  EXPECT_TRUE(hook.IsDownstreamWidthSet());
  EXPECT_DOUBLE_EQ(hook.GetFlareAngle(), 6.0);
  EXPECT_DOUBLE_EQ(hook.GetDownstreamWidth(), 15.0);
  EXPECT_DOUBLE_EQ(hook.GetL1Ratio(), 0.78);
  EXPECT_DOUBLE_EQ(hook.GetW2Ratio(), 0.68);
  EXPECT_DOUBLE_EQ(hook.GetL2Ratio(), 0.86);

  // Writing what was read gives the same text.
  EXPECT_EQ(Write(out), Write(in));
}

TEST_F(EnergyBlockTest, NumbersAreKeptToSixDecimals) {
  EnergyDissipationData in;
  in.m_external.m_stillingBasins.m_usbr3.SetBasinWidth(10.12345678);
  EnergyDissipationData out;
  Read(Write(in), out);
  // The seventh and eighth decimals, 78, round the sixth up from 6 to 7.
  EXPECT_DOUBLE_EQ(out.m_external.m_stillingBasins.m_usbr3.GetBasinWidth(), 10.123457);
}

// Each case gives the raw values put in, the three lines they must produce and the values read
// back from them. These differ where a raw value has no form of its own in the file.
TEST_F(EnergyBlockTest, ModeCodesAndTheSelectedTypeWords) {
  struct Case {
    int mode, internal, external;
    const char* modeLine;
    const char* internalLine;
    const char* externalLine;
    int readMode, readInternal, readExternal;
  };
  // In the second case the internal selection 3 has no type word, so it is written as an empty
  // string and comes back as 1, the code for no known type.
  const Case cases[] = {
      {0, kUsbr9, kDsStraight, "STARTENERGYDISSIPATION 0 0 -1", "STARTINTERNAL        \"USBR9\"",
       "STARTEXTERNAL        \"DSStraight\"", 0, kUsbr9, kDsStraight},
      {2, 3, kSlUsbr6, "STARTENERGYDISSIPATION 2 0 -1", "STARTINTERNAL        \"\"",
       "STARTEXTERNAL        \"SLUSBR6\"", 2, 1, kSlUsbr6},
      // An internal type as external selection is no external word.
      {7, kIncResBox, kTumFlowBox, "STARTENERGYDISSIPATION 2 0 -1",
       "STARTINTERNAL        \"INCRESBOX\"", "STARTEXTERNAL        \"\"", 2, kIncResBox, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.modeLine);
    EnergyDissipationData in;
    // SetMode() stores the number as it is, unlike the code used in FullRecord(). The 7 of the
    // last case therefore reaches the writer, which puts out code 2.
    in.SetMode(c.mode);
    in.m_internal.m_selectedType = c.internal;
    in.m_external.m_selectedType = c.external;
    const std::string text = Write(in);
    // Position 0 means that the opening card is the first thing in the text. It has no line end
    // before it, so it cannot be searched for like the other two.
    EXPECT_EQ(text.find(std::string(c.modeLine) + "\r\n"), 0u);
    // With the line ends on both sides the match must be a whole line, not the start of a longer
    // one.
    EXPECT_NE(text.find(std::string("\r\n") + c.internalLine + "\r\n"), std::string::npos);
    EXPECT_NE(text.find(std::string("\r\n") + c.externalLine + "\r\n"), std::string::npos);
    EnergyDissipationData out;
    Read(text, out);
    EXPECT_EQ(out.GetModeCode(), c.readMode);
    EXPECT_EQ(out.m_internal.m_selectedType, c.readInternal);
    EXPECT_EQ(out.m_external.m_selectedType, c.readExternal);
  }
}

TEST_F(EnergyBlockTest, SoilFlagIsTheScourWord) {
  for (bool nonCohesive : {true, false}) {
    EnergyDissipationData in;
    in.m_scour.SetNonCohesive(nonCohesive);
    const std::string text = Write(in);
    EXPECT_NE(text.find(nonCohesive ? "\r\nSTARTSCOUR           \"NONCOHESIVE\"\r\n"
                                    : "\r\nSTARTSCOUR           \"COHESIVE\"\r\n"),
              std::string::npos);
    EnergyDissipationData out;
    // The record starts with the opposite soil, so the test passes only if the reader sets the
    // flag both ways and does not rely on a default.
    out.m_scour.SetNonCohesive(!nonCohesive);
    Read(text, out);
    EXPECT_EQ(out.m_scour.IsNonCohesive(), nonCohesive);
  }
}

TEST_F(EnergyBlockTest, TypeWordsAreCaseSensitive) {
  EXPECT_EQ(ClassifyEnergyCard("DSStraight"), kDsStraight);
  // One difference in case is enough to turn a known word into 1, the code for no known type.
  EXPECT_EQ(ClassifyEnergyCard("DSSTRAIGHT"), 1);
  EXPECT_EQ(ClassifyEnergyCard("usbr9"), 1);
  EXPECT_EQ(ClassifyEnergyCard(""), 1);
  // Scour words go through the same function as the dissipator types, so their codes must not
  // collide with those.
  EXPECT_EQ(ClassifyEnergyCard("NONCOHESIVE"), kNonCohesiveScour);
  EXPECT_EQ(ClassifyEnergyCard("SLUSBR6"), kSlUsbr6);
  // The block's own cards name no kind.
  for (const char* word :
       {"STARTENERGYDISSIPATION", "STARTSCOUR", "STARTINTERNAL", "STARTEXTERNAL", "ENDENERGYDISS"})
    EXPECT_EQ(ClassifyEnergyCard(word), 1) << word;

  EnergyDissipationData out;
  Read(
      "STARTENERGYDISSIPATION 2 1 3\r\n"
      "STARTEXTERNAL        \"dsstraight\"\r\n"
      "slhook               0 0 0 1.0 2.0 3.0 4.0 5.0\r\n"
      "ENDENERGYDISS        \r\n",
      out);
  // A selection in the wrong case does not keep an earlier choice or fail; it becomes 1.
  EXPECT_EQ(out.m_external.m_selectedType, 1);
  // The lower-case card is skipped as a whole. Had it been read, its fourth field would have made
  // the flare angle 1.
  EXPECT_DOUBLE_EQ(out.m_external.m_streambedLevel.m_hook.GetFlareAngle(),
                   EDissSlHookData().GetFlareAngle());
}

TEST_F(EnergyBlockTest, OptionFlagsAreRemapped) {
  struct Case {
    const char* line;
    int saf, riprap, wall, side;
  };
  // SAF knows two shapes: 0 gives 1 and another number gives 2. Riprap condition and side slope
  // turn any of the nonzero values here into 1. The wall option keeps 0, 1 and 2, and 3 becomes 1.
  const Case cases[] = {
      {"0 0 0 0", 1, 0, 0, 0},
      {"1 1 1 1", 2, 1, 1, 1},
      {"5 7 2 9", 2, 1, 2, 1},
      {"0 0 3 0", 1, 0, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    std::string text(c.line);
    std::string saf, riprap, wall, side;
    // Each call takes the next field off the front of the text, so the order of these four calls
    // must match the columns of the cases.
    ReadField(text, saf);
    ReadField(text, riprap);
    ReadField(text, wall);
    ReadField(text, side);
    EnergyDissipationData out;
    // Only the flags change from case to case. The numbers after them are valid, so a wrong result
    // can only come from the flags.
    Read(
        "STARTENERGYDISSIPATION 2 0 -1\r\n"
        "SBSAF                " +
            saf +
            " 1.000000\r\n"
            "SLRIPRAP             " +
            riprap +
            " 0.5 1.0\r\n"
            "SLHOOK               " +
            wall + " " + side +
            " 0 5.5 10 0.75 0.66 0.83\r\n"
            "ENDENERGYDISS        \r\n",
        out);
    EXPECT_EQ(out.m_external.m_stillingBasins.m_saf.GetShapeOption(), c.saf);
    EXPECT_EQ(out.m_external.m_streambedLevel.m_riprap.GetVelocityCondition(), c.riprap);
    EXPECT_EQ(out.m_external.m_streambedLevel.m_hook.GetWallOption(), c.wall);
    EXPECT_EQ(out.m_external.m_streambedLevel.m_hook.GetSideSlopeChoice(), c.side);
  }
}

TEST_F(EnergyBlockTest, HookWallOptionBothIsWrittenAsTwo) {
  for (int wall : {0, 1, 2}) {
    EnergyDissipationData in;
    in.m_external.m_streambedLevel.m_hook.SetWallOption(wall);
    const std::string text = Write(in);
    // The two zeros after the wall option are the side slope choice and the mark of the downstream
    // width, both at their defaults. The search thus fixes the order of the flags too.
    EXPECT_NE(text.find("\r\nSLHOOK               " + std::to_string(wall) + " 0 0 "),
              std::string::npos);
    EnergyDissipationData out;
    Read(text, out);
    // Option 2 must come back as 2 and not fall together with 1, as other nonzero numbers do.
    EXPECT_EQ(out.m_external.m_streambedLevel.m_hook.GetWallOption(), wall);
  }
}

TEST_F(EnergyBlockTest, AZeroSetValueLeavesTheMark) {
  // The marks are set by hand before reading to show that a 1 in the file turns a mark on while a
  // 0 leaves it as it was. Reading into a used record therefore keeps its old marks; only a new
  // record takes on the state of the file.
  EnergyDissipationData out;
  out.m_internal.m_usbr9.SetApproachChannelSlopeSet(true);
  out.m_internal.m_usbr9.SetApronWidthSet(false);
  out.m_internal.m_incResBox.SetRoughenedSizeSet(true);
  out.m_external.m_streambedLevel.m_hook.SetDownstreamWidthSet(true);
  Read(
      "STARTENERGYDISSIPATION 1 0 -1\r\n"
      "INCRESBOX            0 0.300000   3.000000  \r\n"
      "USBR9                0 0.010000   0 2.000000   0 30.000000  1 10.000000 \r\n"
      "SLHOOK               0 0 0 5.500000   10.000000  0.750000   0.660000   0.830000  \r\n"
      "ENDENERGYDISS        \r\n",
      out);
  const EDissUsbr9Data& u = out.m_internal.m_usbr9;
  // The file has 0 for this mark, but it was on before. Its value is replaced all the same, by
  // 0.01.
  EXPECT_TRUE(u.IsApproachChannelSlopeSet());
  EXPECT_FALSE(u.IsVerticalDropHeightSet());
  // This mark was off and the file has 1, so here the card does change it.
  EXPECT_TRUE(u.IsApronWidthSet());
  EXPECT_DOUBLE_EQ(u.GetApproachChannelSlope(), 0.01);
  EXPECT_DOUBLE_EQ(u.GetApronWidth(), 10.0);
  EXPECT_TRUE(out.m_internal.m_incResBox.IsRoughenedSizeSet());
  // The value is taken over although its flag is 0, so a mark does not decide whether the number
  // beside it is read.
  EXPECT_DOUBLE_EQ(out.m_internal.m_incResBox.GetRoughenedSize(), 3.0);
  EXPECT_TRUE(out.m_external.m_streambedLevel.m_hook.IsDownstreamWidthSet());
}

TEST_F(EnergyBlockTest, MissingValuesAndStrayLinesChangeNothing) {
  EnergyDissipationData out;
  // A second, untouched record serves as the yardstick, so the test does not repeat the default
  // numbers and still holds when they change.
  const EnergyDissipationData defaults;
  Read(
      "STARTENERGYDISSIPATION 1\r\n"
      "UNKNOWNCARD          99.0 98.0 97.0 1\r\n"
      "SBUSBR3              \r\n"
      "DSBOX                x 0.25\r\n"
      "ENDENERGYDISS        \r\n",
      out);
  EXPECT_EQ(out.GetModeCode(), 1);
  // The opening card ends after the mode, so the view flag and the flow index are missing and keep
  // their defaults.
  EXPECT_EQ(out.GetViewAll(), defaults.GetViewAll());
  EXPECT_EQ(out.m_flowIndex, -1);
  // A line that is no card is not a COHESIVE card.
  EXPECT_DOUBLE_EQ(out.m_scour.m_cohesive.GetTimeToPeak(),
                   defaults.m_scour.m_cohesive.GetTimeToPeak());
  EXPECT_DOUBLE_EQ(out.m_scour.m_cohesive.GetShearStrength(),
                   defaults.m_scour.m_cohesive.GetShearStrength());
  // The stray line ends in a 1 after three numbers, the same make-up as a soil card, and would
  // have turned this flag on if it had been taken for one.
  EXPECT_FALSE(out.m_scour.m_cohesive.UsesCriticalDepth());
  // The card is known but has no value, which leaves the width alone and does not set it to 0.
  EXPECT_DOUBLE_EQ(out.m_external.m_stillingBasins.m_usbr3.GetBasinWidth(),
                   defaults.m_external.m_stillingBasins.m_usbr3.GetBasinWidth());
  // The unreadable first value keeps its member; the second is still read in its place.
  EXPECT_DOUBLE_EQ(out.m_external.m_dropStructures.m_box.GetDropHeight(),
                   defaults.m_external.m_dropStructures.m_box.GetDropHeight());
  // A bad field is still used up, so the fields after it do not move to the left: 0.25 goes to the
  // slope and not to the drop height.
  EXPECT_DOUBLE_EQ(out.m_external.m_dropStructures.m_box.GetNewChannelSlope(), 0.25);
}

TEST_F(EnergyBlockTest, ASecondOpeningCardInsideTheBlockChangesNothing) {
  EnergyDissipationData out;
  std::string next;
  Read(
      "STARTENERGYDISSIPATION 2 1 3\r\n"
      "STARTENERGYDISSIPATION 0 0 7\r\n"
      "SBUSBR4              5.0\r\n"
      "ENDENERGYDISS        \r\n"
      "ENDCULVERT           \"Culvert 1\"\r\n",
      out, &next);
  // The values \"2 1 3\" of the first card stand; the \"0 0 7\" of the second is passed over like
  // an unknown line.
  EXPECT_EQ(out.GetModeCode(), 2);
  EXPECT_TRUE(out.GetViewAll());
  EXPECT_EQ(out.m_flowIndex, 3);
  // Reading goes on after the repeated card, so it neither ends the block nor starts a new one.
  EXPECT_DOUBLE_EQ(out.m_external.m_stillingBasins.m_usbr4.GetBasinWidth(), 5.0);
  EXPECT_EQ(next, "ENDCULVERT           \"Culvert 1\"") << "the end card ends the block";
}

TEST_F(EnergyBlockTest, AMissingEndCardStopsAtTheCulvertOrCrossingEnd) {
  // The block can be cut off by the end card of each level around it: culvert, crossing and
  // project file.
  for (const char* end :
       {"ENDCULVERT           \"Culvert 1\"", "ENDCROSSING          \"A\"", "ENDPROJECTFILE"}) {
    SCOPED_TRACE(end);
    EnergyDissipationData out;
    std::string next;
    // A start card follows the end card, so that the test can see how far the reader went.
    const std::string handed = Read(std::string("STARTENERGYDISSIPATION 0 0 -1\r\n"
                                                "SBUSBR4              3.000000  \r\n") +
                                        end + "\r\nSTARTCULVERT         \"Culvert 2\"\r\n",
                                    out, &next);
    // The line comes back whole, keyword and name, without its line end, so that the outer reader
    // can treat it as if it had read it itself.
    EXPECT_EQ(handed, end);
    // The reader took exactly one line too many, the one it handed back. Had it gone on to look
    // for its own end card, the next culvert would have been swallowed.
    EXPECT_EQ(next, "STARTCULVERT         \"Culvert 2\"");
    // Cards read before the stop are kept, so a missing end card costs none of the data.
    EXPECT_DOUBLE_EQ(out.m_external.m_stillingBasins.m_usbr4.GetBasinWidth(), 3.0);
  }
  // The end of the file ends the block as well.
  EnergyDissipationData out;
  // At the end of the file there is no outer line to pass on, hence the empty result, and the last
  // card still counts.
  EXPECT_EQ(Read("STARTENERGYDISSIPATION 0 0 -1\r\nSBUSBR4              4.0\r\n", out), "");
  EXPECT_DOUBLE_EQ(out.m_external.m_stillingBasins.m_usbr4.GetBasinWidth(), 4.0);
}

}  // namespace

}  // namespace energy_block_test_file
