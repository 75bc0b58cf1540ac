// Energy record defaults, type words, limit checks, accessors, the open-channel
// solvers and call-time binding.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/energy/dissipators.h"
#include "tests/support/energy_fixture.h"

namespace energy_framework_test_file {

using namespace qv7Energy;
using energy_test::FroudeRow;
using energy_test::MakeCrossing;
using energy_test::Row;
using energy_test::SetRow;

// Checks the energy record, the calculators that work on it and the open-channel solvers they are
// tested alongside. The record owns one data object per dissipator type, and a calculator refers
// to that object, so inputs, results and failed limits stay in the record after the calculator is
// gone. SetCulvert binds the data to a culvert index, while the crossing and flow row are handed
// in with each call. Most tests therefore fill a row, bind the culvert, run a check or computation
// and read the data back. The binding tests show that this survives copying and moving.
TEST(EnergyRecord, NewRecordDefaultsAndUnboundCalculators) {
  EnergyDissipationData data;
  EXPECT_EQ(data.m_designMode, 0);
  EXPECT_EQ(data.m_flowIndex, -1);
  EXPECT_EQ(data.m_internal.m_selectedType, 2);
  EXPECT_EQ(data.m_external.m_selectedType, 8);
  EXPECT_FALSE(data.GetViewAll());
  EXPECT_FALSE(data.m_scour.IsNonCohesive());
  int kinds = 0;
  for (int type = 0; type <= 17; ++type) {
    const std::unique_ptr<EEnergyDissipator> d = MakeDissipator(data, type);
    // Id 3 lies inside the range but has no dissipator, so callers that walk the ids must expect a
    // null pointer there.
    if (type == 3) {
      EXPECT_EQ(d, nullptr);
      continue;
    }
    ASSERT_NE(d, nullptr) << type;
    EXPECT_EQ(d->GetType(), type);
    // The calculator works on the record's own data, not on a copy of it.
    EXPECT_EQ(&d->Data(), data.GetDissipatorData(type)) << type;
    EXPECT_EQ(d->Data().GetCulvertIndex(), -1);
    EXPECT_EQ(d->Data().GetNumReasons(), 0);
    // Location follows from the id range: 0 for types 0 and 1, 1 for types 2 to 7, and 2 from type
    // 8 on.
    const int location = type <= 1 ? 0 : (type <= 7 ? 1 : 2);
    EXPECT_EQ(d->GetLocation(), location) << type;
    ++kinds;
  }
  // Ids 0 to 17 are 18 values, less the gap at 3.
  EXPECT_EQ(kinds, 17);
  EXPECT_EQ(MakeDissipator(data, 18), nullptr);
  EXPECT_EQ(MakeDissipator(data, -1), nullptr);
}

TEST(EnergyRecord, InputDefaultsAndUnsetFlags) {
  EnergyDissipationData d;
  EXPECT_DOUBLE_EQ(d.m_scour.m_nonCohesive.GetTimeToPeak(), 30.0);
  EXPECT_DOUBLE_EQ(d.m_scour.m_cohesive.GetTimeToPeak(), 30.0);
  EXPECT_FALSE(d.m_scour.m_cohesive.UsesCriticalDepth());
  EXPECT_DOUBLE_EQ(d.m_internal.m_incResCirc.GetLengthToPerimeterRatio(), 1.0);
  EXPECT_DOUBLE_EQ(d.m_internal.m_incResCirc.GetSpacingRatio(), 1.1);
  EXPECT_DOUBLE_EQ(d.m_internal.m_incResCirc.GetHeightRatio(), 0.06);
  EXPECT_DOUBLE_EQ(d.m_internal.m_incResBox.GetHeightRatio(), 0.3);
  EXPECT_TRUE(d.m_internal.m_incResCirc.GetHeightStatus());
  EXPECT_TRUE(d.m_internal.m_incResBox.GetHeightStatus());
  // Some inputs have no default value. A separate flag tells that they have not been entered, so a
  // reader need not guess from the number itself.
  EXPECT_FALSE(d.m_internal.m_incResCirc.IsRoughenedSizeSet());
  EXPECT_FALSE(d.m_internal.m_usbr9.IsApproachChannelSlopeSet());
  EXPECT_FALSE(d.m_internal.m_usbr9.IsVerticalDropHeightSet());
  EXPECT_FALSE(d.m_internal.m_usbr9.IsApronSlopeSet());
  EXPECT_FALSE(d.m_internal.m_usbr9.IsApronWidthSet());
  EXPECT_FALSE(d.m_internal.m_tumFlowCirc.IsEnlargedDiameterSet());
  EXPECT_FALSE(d.m_internal.m_tumFlowBox.IsHeightSet());
  const EDissDsBoxData& box = d.m_external.m_dropStructures.m_box;
  EXPECT_DOUBLE_EQ(box.GetDropHeight(), 2.0);
  EXPECT_DOUBLE_EQ(box.GetInletWidth(), 4.0);
  EXPECT_DOUBLE_EQ(box.GetFlare(), 2.0);
  EXPECT_EQ(d.m_external.m_stillingBasins.m_saf.GetShapeOption(), 1);
  EXPECT_DOUBLE_EQ(d.m_external.m_stillingBasins.m_usbr3.GetSequentFactor(), 1.0);
  EXPECT_DOUBLE_EQ(d.m_external.m_stillingBasins.m_usbr4.GetSequentFactor(), 1.1);
  const EDissSlContraCostaData& cc = d.m_external.m_streambedLevel.m_contraCosta;
  EXPECT_DOUBLE_EQ(cc.GetBaffleHeightRatio(), 3.5);
  EXPECT_DOUBLE_EQ(cc.GetEndSillRatio(), 0.1);
  const EDissSlHookData& hook = d.m_external.m_streambedLevel.m_hook;
  EXPECT_DOUBLE_EQ(hook.GetFlareAngle(), 5.5);
  EXPECT_DOUBLE_EQ(hook.GetL1Ratio(), 0.75);
  EXPECT_DOUBLE_EQ(hook.GetW2Ratio(), 0.66);
  EXPECT_DOUBLE_EQ(hook.GetL2Ratio(), 0.83);
  EXPECT_FALSE(hook.IsDownstreamWidthSet());
  EXPECT_EQ(d.m_external.m_streambedLevel.m_csu.GetSelectedAlternative(), 0);
  EXPECT_EQ(d.m_external.m_streambedLevel.m_csu.GetNumAlternatives(), 0);
}

TEST(EnergyRecord, ModeCodes) {
  // Codes 0 and 1 keep their value; the other codes tried, -1 included, become mode 2.
  struct Case {
    int code;
    int mode;
  } cases[] = {{0, 0}, {1, 1}, {2, 2}, {7, 2}, {-1, 2}};
  for (const Case& c : cases) {
    EnergyDissipationData d;
    d.SetModeFromCode(c.code);
    EXPECT_EQ(d.GetMode(), c.mode) << c.code;
  }
  EnergyDissipationData d;
  // SetMode stores the number as given, unlike SetModeFromCode. The folding to 2 happens when the
  // code is read, so mode 5 still reads back as 5 but has code 2.
  d.SetMode(5);
  EXPECT_EQ(d.GetMode(), 5);
  EXPECT_EQ(d.GetModeCode(), 2);
  d.SetMode(1);
  EXPECT_EQ(d.GetModeCode(), 1);
  // The setter takes an integer, and a value other than 1 must still read as true.
  d.m_scour.SetNonCohesive(3);
  EXPECT_TRUE(d.m_scour.IsNonCohesive());
}

TEST(EnergyRecord, TypeWordsInIdOrder) {
  // The position in this list is the type id, so the empty word at position 3 has to stay to keep
  // the later words in place.
  const std::vector<std::string> words = {
      "NONCOHESIVE", "COHESIVE",   "USBR9",    "",           "INCRESCIRC", "INCRESBOX",
      "TUMFLOWCIRC", "TUMFLOWBOX", "DSBOX",    "DSStraight", "SBUSBR3",    "SBUSBR4",
      "SBSAF",       "SLCSU",      "SLRIPRAP", "SLCONTRA",   "SLHOOK",     "SLUSBR6"};
  for (int id = 0; id < 18; ++id) {
    EXPECT_EQ(GetDissipatorTypeWord(id), words[static_cast<std::size_t>(id)]);
    // Id 3 cannot make the round trip: its word is empty, and an empty word maps to -1.
    if (id != 3) {
      EXPECT_EQ(GetDissipatorTypeFromWord(words[static_cast<std::size_t>(id)]), id);
    }
  }
  EXPECT_EQ(GetDissipatorTypeWord(18), "");
  EXPECT_EQ(GetDissipatorTypeFromWord(""), -1);
  EXPECT_EQ(GetDissipatorTypeFromWord("NOSUCH"), -1);
  // The lookup is case-sensitive. The stored word is DSStraight, so the all-capitals spelling is
  // not found.
  EXPECT_EQ(GetDissipatorTypeFromWord("DSSTRAIGHT"), -1);
}

TEST(EnergyLimits, LimitTextsOfEveryKind) {
  struct Case {
    int type;
    bool hasFroude;
    std::string froude;
    bool hasTailwater;
    std::string tailwater;
    std::vector<std::string> others;
  };
  const std::string shape = "Culvert must be either a Concrete Box or Circular";
  // A limit text does not imply a checked limit. Types 10 to 12 give a Froude range to display
  // while HasFroudeLimit is false, so the flag and the text are listed separately.
  const std::vector<Case> cases = {
      {0, false, "", false, "", {}},
      {1, false, "", false, "", {}},
      {2, false, "", false, "", {}},
      {4, false, "", false, "", {shape}},
      {5, false, "", false, "", {shape}},
      {6, true, "> 1", false, "", {"4<SO<25", "Inlet Control", shape}},
      {7, true, "> 1", false, "", {"4<SO<25", "Inlet Control", shape}},
      {8, false, "", true, "REQUIRED", {"FROUDE < 1"}},
      {9, false, "", true, "REQUIRED", {"FROUDE < 1"}},
      {10, false, "4.5 TO 17", true, "REQUIRED", {}},
      {11, false, "2.5 TO 4.5", true, "REQUIRED", {}},
      {12, false, "1.7 TO 17", true, "REQUIRED", {}},
      {13, true, "<3", false, "", {shape}},
      {14, true, "<3", false, "", {}},
      {15, true, "<3", true, "<.5D", {}},
      {16, true, "1.8 TO 3", false, "", {}},
      {17, false, "", true, "DESIRABLE", {"Q < 400 cfs", "VO <  50 fps"}},
  };
  EnergyDissipationData data;
  for (const Case& c : cases) {
    const std::unique_ptr<EEnergyDissipator> d = MakeDissipator(data, c.type);
    ASSERT_NE(d, nullptr);
    // The strings are created anew for each type, so a text from the type before cannot carry over
    // into the comparison.
    std::string froude, tailwater;
    d->GetFroudeLimitText(froude);
    d->GetTailwaterLimitText(tailwater);
    EXPECT_EQ(d->HasFroudeLimit(), c.hasFroude) << c.type;
    EXPECT_EQ(froude, c.froude) << c.type;
    EXPECT_EQ(d->HasTailwaterLimit(), c.hasTailwater) << c.type;
    EXPECT_EQ(tailwater, c.tailwater) << c.type;
    // The test stops on a wrong count, because the loop below indexes by the expected list.
    ASSERT_EQ(d->GetNumOtherLimits(), static_cast<int>(c.others.size())) << c.type;
    for (std::size_t i = 0; i < c.others.size(); ++i)
      EXPECT_EQ(d->GetOtherLimitText(static_cast<int>(i)), c.others[i]) << c.type;
    EXPECT_EQ(d->GetOtherLimitText(9), "") << c.type;
  }
}

TEST(EnergyLimits, FailedLimitsInCheckOrder) {
  struct Case {
    const char* name;
    int type;
    int shape;
    double slope;
    Row row;
    std::vector<std::string> reasons;
  };
  // FroudeRow sets headwaters of 5 for inlet and 4 for outlet control, so inlet control governs.
  // Here the outlet value, 4 against 3, is the larger and outlet control takes over.
  Row outletControl = FroudeRow(50.0, 2.0);
  outletControl.inletControlHw = 3.0;
  outletControl.outletControlHw = 4.0;
  // Flow and velocity sit exactly on the limits of 400 cfs and 50 fps. Both are expected to fail,
  // since the limits are strict.
  Row vi = FroudeRow(400.0, 1.0, 1.0);
  vi.outletVelocity = 50.0;
  Row viDry = vi;
  viDry.tailwaterDepth = 0.0;
  const std::string shapeFail = "Culvert is not a Concrete Box or a Circular culvert";
  // Reasons are compared by position, so the order of the checks is part of what is tested: a
  // missing tailwater comes before flow, velocity and Froude number, and the shape comes last. The
  // rows sit on the limits to fix which ends are included: the hook accepts Fr 1.8 but not 3, and
  // tumbling flow accepts neither a slope of 0.04 nor 0.25. The culvert rise is 4 ft, so half of
  // it is a tailwater of 2.0 ft, which fails, while 1.99 passes.
  const std::vector<Case> cases = {
      {"hook at Fr 3", 16, 1, 0.02, FroudeRow(50, 3.0), {"FR OUT OF RANGE"}},
      {"hook at Fr 1.8", 16, 1, 0.02, FroudeRow(50, 1.8), {}},
      {"hook below 1.8", 16, 1, 0.02, FroudeRow(50, 1.79), {"FR OUT OF RANGE"}},
      {"tumbling on 0.04", 6, 1, 0.04, FroudeRow(50, 2.0), {"SO OUT OF RANGE"}},
      {"tumbling on 0.25", 7, 2, 0.25, FroudeRow(50, 2.0), {"SO OUT OF RANGE"}},
      {"tumbling under outlet control", 6, 1, 0.10, outletControl, {"Need Inlet Control"}},
      {"tumbling at Fr 1, arch", 7, 3, 0.10, FroudeRow(50, 1.0), {"FR OUT OF RANGE", shapeFail}},
      {"type VI too much flow and velocity", 17, 2, 0.02, vi, {"Q TOO HIGH", "VO TOO HIGH"}},
      {"type VI dry", 17, 2, 0.02, viDry, {"TW NEEDED", "Q TOO HIGH", "VO TOO HIGH"}},
      {"drop structure dry, supercritical",
       8,
       2,
       0.02,
       FroudeRow(50, 1.0, 0.0),
       {"TW NEEDED", "FR OUT OF RANGE"}},
      {"straight drop subcritical", 9, 2, 0.02, FroudeRow(50, 0.99, 1.0), {}},
      {"stilling basin checks no Froude", 10, 2, 0.02, FroudeRow(50, 30.0, 0.0), {"TW NEEDED"}},
      {"SAF with tailwater", 12, 2, 0.02, FroudeRow(50, 30.0, 1.0), {}},
      {"rigid basin at Fr 3 on an arch",
       13,
       3,
       0.02,
       FroudeRow(50, 3.0),
       {"FR OUT OF RANGE", shapeFail}},
      {"riprap at Fr 3", 14, 2, 0.02, FroudeRow(50, 3.0), {"FR OUT OF RANGE"}},
      {"Contra Costa TW at half the rise", 15, 2, 0.02, FroudeRow(50, 2.0, 2.0), {"TW TOO HIGH"}},
      {"Contra Costa TW below half", 15, 2, 0.02, FroudeRow(50, 2.0, 1.99), {}},
      {"increased resistance in an arch", 5, 3, 0.02, FroudeRow(50, 2.0), {shapeFail}},
      {"scour has no limits", 0, 3, 0.5, FroudeRow(0, 0.0, 0.0), {}},
      {"baffled apron has no limits", 2, 3, 0.5, FroudeRow(0, 0.0, 0.0), {}},
  };
  for (const Case& c : cases) {
    ECrossing crossing = MakeCrossing(c.shape, 4.0, 4.0);
    crossing.m_output.m_barrelSlope[0] = c.slope;
    SetRow(crossing, 1, c.row);
    EnergyDissipationData data;
    // A new record has culvert index -1. Binding the whole record reaches the data of every type
    // that the calculator created next may use.
    data.SetCulvert(0);
    std::unique_ptr<EEnergyDissipator> d = MakeDissipator(data, c.type);
    const int count = d->CheckLimitations(crossing, 1);
    ASSERT_EQ(count, static_cast<int>(c.reasons.size())) << c.name;
    for (int i = 0; i < count; ++i)
      EXPECT_EQ(d->Data().GetReason(i), c.reasons[static_cast<std::size_t>(i)]) << c.name;
    // Reading one past the last reason gives an empty text, so a caller can read until it finds
    // one.
    EXPECT_EQ(d->Data().GetReason(count), "") << c.name;
  }
}

TEST(EnergyLimits, CheckEmptiesEarlierReasons) {
  ECrossing crossing = MakeCrossing(1, 4.0, 4.0);
  // Row 0 is above the hook's upper Froude limit and row 1 is inside the range. Checking them in
  // this order shows whether the second check starts from an empty list.
  SetRow(crossing, 0, FroudeRow(50, 3.5));
  SetRow(crossing, 1, FroudeRow(50, 2.0));
  EDissSlHookData hook;
  qv7Energy::EDissSlHook calc(hook);
  hook.SetCulvert(0);
  EXPECT_EQ(calc.CheckLimitations(crossing, 0), 1);
  EXPECT_EQ(calc.CheckLimitations(crossing, 1), 0);
  EXPECT_EQ(hook.GetNumReasons(), 0);
}

TEST(EnergyAccessors, OutletAndTailwaterValues) {
  ECrossing crossing = MakeCrossing(2, 6.0, 4.0, 2);
  // The width passed is that of both barrels, 2 x 6 = 12 ft, so the outlet velocity is 120 / (12 x
  // 2) = 5 ft/s.
  Row row = energy_test::BoxRow(120.0, 12.0, 2.0, 1.5, 3.0);
  SetRow(crossing, 1, row);
  SetRow(crossing, 2, Row{});
  EDissSlRiprapData d;
  qv7Energy::EDissSlRiprap calc(d);
  d.SetCulvert(0);
  EXPECT_DOUBLE_EQ(calc.GetCulvertWidth(crossing), 12.0);
  EXPECT_DOUBLE_EQ(calc.GetCulvertFlow(crossing, 1), 120.0);
  EXPECT_DOUBLE_EQ(calc.GetOutletFroudeNumber(crossing, 1), 5.0 / std::sqrt(32.2 * 2.0));
  EXPECT_DOUBLE_EQ(calc.GetTailwaterFroudeNumber(crossing, 1), 3.0 / std::sqrt(32.2 * 1.5));
  // The inlet headwater of 5 exceeds the outlet headwater of 4, and inlet control reads as type 1.
  EXPECT_EQ(calc.GetControlType(crossing, 1), 1);
  // A row without flow has no Froude number, whatever its velocity.
  crossing.m_output.m_TVEL[2][0] = 4.0;
  // With these values the formula alone would give 4 / sqrt(32.2) = 0.70, so a result of 0 can
  // only come from the check on the flow.
  crossing.m_output.m_outletHydraulicDepthTable[2][0] = 1.0;
  EXPECT_EQ(calc.GetOutletFroudeNumber(crossing, 2), 0.0);
  EXPECT_EQ(calc.GetTailwaterFroudeNumber(crossing, 2), 0.0);
  // Rows and culverts outside the tables read as 0.
  EXPECT_EQ(calc.GetCulvertFlow(crossing, 99), 0.0);
  // The crossing has no culvert at index 5. The getter must return 0 and not read beyond the
  // table.
  d.SetCulvert(5);
  EXPECT_EQ(calc.GetCulvertRise(crossing), 0.0);
}

TEST(EnergyAccessors, IrregularTailwaterChannel) {
  struct Case {
    const char* name;
    std::vector<double> stations, elevations, n;
    double bottomWidth, sideSlope, manningsN, lowest;
  };
  // The culvert is 2 barrels of 5 ft: 10 ft wide.
  const std::vector<Case> cases = {
      {"single-vertex bottom",
       {0, 10, 20, 30},
       {5, 0, 3, 5},
       {0.03, 0.04, 0.05, 0.06},
       10.0,
       20.0 / 5.0,
       0.03,
       0.0},
      {"flat run within the tolerance",
       {0, 10, 16, 30},
       {5, 0, 0.0008, 4},
       {0.03, 0.04, 0.05, 0.06},
       6.0,
       20.0 / 4.0,
       0.03,
       0.0},
      {"lower point forgets the run",
       {0, 10, 12, 20, 40},
       {5, 1, 1, 0, 6},
       {0.02, 0.03, 0.04, 0.05, 0.06},
       10.0,
       20.0 / 6.0,
       0.04,
       0.0},
      {"lowest point first",
       {0, 10, 20},
       {0, 2, 4},
       {0.07, 0.08, 0.09},
       10.0,
       20.0 / 4.0,
       0.07,
       0.0},
  };
  for (const Case& c : cases) {
    ECrossing crossing = MakeCrossing(2, 5.0, 4.0, 2);
    TailwaterChannelData& ch = crossing.m_tailwaterChannel;
    ch.m_channelType = kTailwaterIrregular;
    // The invert is set well away from the section's lowest elevation of 0, so a getter that
    // returned it by mistake would show.
    ch.m_invertElevation = 99.0;
    ch.m_crossSection.m_numPoints = static_cast<int>(c.stations.size());
    ch.m_crossSection.m_stations = c.stations;
    ch.m_crossSection.m_elevations = c.elevations;
    ch.m_crossSection.m_manningsN = c.n;
    EDissSlHookData d;
    qv7Energy::EDissSlHook dCalc(d);
    d.SetCulvert(0);
    EXPECT_DOUBLE_EQ(dCalc.GetChannelBottomWidth(crossing), c.bottomWidth) << c.name;
    EXPECT_DOUBLE_EQ(dCalc.GetChannelSideSlope(crossing), c.sideSlope) << c.name;
    EXPECT_DOUBLE_EQ(dCalc.GetChannelManningsN(crossing), c.manningsN) << c.name;
    EXPECT_DOUBLE_EQ(dCalc.GetChannelLowestElevation(crossing), c.lowest) << c.name;
  }
  ECrossing crossing = MakeCrossing(2, 5.0, 4.0, 2);
  TailwaterChannelData& ch = crossing.m_tailwaterChannel;
  ch.m_channelType = kTailwaterIrregular;
  ch.m_invertElevation = 99.0;
  // Without points there is no section to search, so the channel invert and the culvert width are
  // used as fallbacks.
  ch.m_crossSection.m_numPoints = 0;
  ch.m_crossSection.m_stations.clear();
  ch.m_crossSection.m_elevations.clear();
  ch.m_crossSection.m_manningsN.clear();
  EDissSlHookData d;
  qv7Energy::EDissSlHook dCalc(d);
  d.SetCulvert(0);
  EXPECT_DOUBLE_EQ(dCalc.GetChannelLowestElevation(crossing), 99.0);
  EXPECT_DOUBLE_EQ(dCalc.GetChannelBottomWidth(crossing), 10.0);
}

TEST(EnergyAccessors, RegularChannelTypes) {
  struct Case {
    int type;
    double width;
  } cases[] = {{1, 8.0}, {2, 8.0}, {3, 12.0}, {5, 12.0}, {6, 12.0}};
  // Types 1 and 2 use the channel's own 8 ft bottom width. Types 3, 5 and 6 take the culvert
  // width, 2 x 6 = 12 ft, although a bottom width is set.
  for (const Case& c : cases) {
    ECrossing crossing = MakeCrossing(2, 6.0, 4.0, 2);
    crossing.m_tailwaterChannel.m_channelType = c.type;
    crossing.m_tailwaterChannel.m_bottomWidth = 8.0;
    EDissSlHookData d;
    qv7Energy::EDissSlHook calc(d);
    d.SetCulvert(0);
    EXPECT_DOUBLE_EQ(calc.GetChannelBottomWidth(crossing), c.width) << c.type;
    EXPECT_DOUBLE_EQ(calc.GetChannelSideSlope(crossing), 2.0) << c.type;
    EXPECT_DOUBLE_EQ(calc.GetChannelManningsN(crossing), 0.035) << c.type;
    EXPECT_DOUBLE_EQ(calc.GetChannelLowestElevation(crossing), 100.0) << c.type;
  }
}

namespace {

// Independent roots by bisection on the defining equations.
double CriticalByBisection(double q, double z, double b) {
  // Q^2 T / (g A^3) falls as the depth grows and equals 1 at critical depth. A value above 1 means
  // the trial depth is too shallow, so the lower end moves up. The root must lie between the two
  // starting values.
  double lo = 1e-6, hi = 50.0;
  for (int i = 0; i < 200; ++i) {
    const double y = (lo + hi) / 2.0;
    const double a = b * y + z * y * y;
    const double t = b + 2.0 * z * y;
    (q * q * t / (32.2 * a * a * a) > 1.0 ? lo : hi) = y;
  }
  return (lo + hi) / 2.0;
}

double NormalByBisection(double q, double n, double s, double b, double z) {
  // Manning's capacity in US units grows with depth here, so too little capacity moves the lower
  // end up. The 200 halvings shrink the bracket to the limit of double precision.
  double lo = 1e-6, hi = 100.0;
  for (int i = 0; i < 200; ++i) {
    const double y = (lo + hi) / 2.0;
    const double a = b * y + z * y * y;
    const double p = b + 2.0 * y * std::sqrt(1.0 + z * z);
    const double capacity = 1.486 / n * a * std::pow(a / p, 2.0 / 3.0) * std::sqrt(s);
    (capacity < q ? lo : hi) = y;
  }
  return (lo + hi) / 2.0;
}

}  // namespace

TEST(EnergySolvers, CriticalAndNormalDepthAgainstTheirEquations) {
  struct Case {
    double q, n, s, b, z;
  } cases[] = {
      {100.0, 0.035, 0.005, 10.0, 0.0},
      {250.0, 0.03, 0.01, 6.0, 2.0},
      {40.0, 0.015, 0.02, 3.0, 1.0},
      {500.0, 0.04, 0.001, 20.0, 3.0},
  };
  for (const Case& c : cases) {
    double yc = 0.0, vc = 0.0;
    // The critical-depth solver takes side slope before bottom width, while the normal-depth
    // solver takes bottom width first. Both are doubles, so a swap would compile without
    // complaint.
    EXPECT_TRUE(ComputeTrapezoidCriticalDepth(c.q, c.z, c.b, yc, vc));
    EXPECT_NEAR(yc, CriticalByBisection(c.q, c.z, c.b), 0.002) << c.q;
    // The velocity is checked against the depth the solver returned, not the bisection root, which
    // allows a much tighter tolerance than the 0.002 ft on depth.
    EXPECT_NEAR(vc, c.q / (c.b * yc + c.z * yc * yc), 1e-9);
    if (c.z == 0.0) {
      // With vertical sides there is a closed form: cbrt(10^2 / 32.2) = 1.459 ft for the first
      // case.
      EXPECT_NEAR(yc, std::cbrt((c.q / c.b) * (c.q / c.b) / 32.2), 0.002);
    }
    double yn = 0.0;
    EXPECT_TRUE(ComputeTrapezoidNormalDepth(c.q, c.n, c.s, c.b, c.z, yn));
    EXPECT_NEAR(yn, NormalByBisection(c.q, c.n, c.s, c.b, c.z), 0.002) << c.q;
  }
}

TEST(EnergySolvers, NormalDepthWithoutSlopeOrFlowHasNoDepth) {
  // The nonzero start value shows that a failed solve writes 0 and does not leave the old depth
  // behind.
  double y = 7.0;
  EXPECT_FALSE(ComputeTrapezoidNormalDepth(100.0, 0.03, 0.0, 10.0, 2.0, y));
  EXPECT_EQ(y, 0.0);
  EXPECT_FALSE(ComputeTrapezoidNormalDepth(0.0, 0.03, 0.01, 10.0, 2.0, y));
  // Zero bottom width and vertical sides leave no flow area at any depth.
  EXPECT_FALSE(ComputeTrapezoidNormalDepth(10.0, 0.03, 0.01, 0.0, 0.0, y));
  double yc = 0.0, vc = 1.0;
  // Zero flow counts as solved for critical depth, unlike normal depth. The velocity starts at 1
  // to show that it is set to 0 without a division giving NaN.
  EXPECT_TRUE(ComputeTrapezoidCriticalDepth(0.0, 2.0, 10.0, yc, vc));
  EXPECT_FALSE(std::isnan(yc));
  EXPECT_EQ(vc, 0.0);
}

TEST(EnergyBinding, CopyComputesTheSameAfterTheCrossingMoved) {
  std::vector<ECrossing> crossings;
  // Capacity for one crossing makes the later push_back calls reallocate and move it in memory.
  crossings.reserve(1);
  crossings.push_back(MakeCrossing(2, 6.0, 4.0, 2));
  SetRow(crossings[0], 1, energy_test::BoxRow(240.0, 12.0, 2.0, 1.5, 3.0));
  EQV7CulvertCalcs& culvert = crossings[0].m_culverts[0];
  culvert.m_energyDissipation.SetCulvert(0);
  EDissSlRiprapData& original = culvert.m_energyDissipation.m_external.m_streambedLevel.m_riprap;
  qv7Energy::EDissSlRiprap originalCalc(original);
  original.SetD50(0.5);
  original.SetDMax(0.8);
  ASSERT_TRUE(originalCalc.Compute(crossings[0], 1));
  const int reasons = originalCalc.CheckLimitations(crossings[0], 1);
  // The values needed later are saved as plain numbers. Once the vector grows, culvert, original
  // and originalCalc refer to the old storage and must not be used again.
  const double poolDepth = original.GetPoolDepth();

  EnergyDissipationData copy = culvert.m_energyDissipation;
  const ECrossing* before = &crossings[0];
  for (int i = 0; i < 20; ++i) crossings.push_back(MakeCrossing(1, 3.0, 3.0));
  ASSERT_NE(before, &crossings[0]);

  EDissSlRiprapData& moved = copy.m_external.m_streambedLevel.m_riprap;
  qv7Energy::EDissSlRiprap movedCalc(moved);
  EXPECT_EQ(moved.GetCulvertIndex(), 0);
  EXPECT_EQ(moved.GetNumReasons(), reasons);
  // This is the copied result, read before Compute overwrites it, so the next check compares the
  // old and the new computation.
  const double length = moved.GetBasinLength();
  ASSERT_TRUE(movedCalc.Compute(crossings[0], 1));
  EXPECT_DOUBLE_EQ(moved.GetBasinLength(), length);
  EXPECT_DOUBLE_EQ(moved.GetPoolDepth(), poolDepth);
  EXPECT_GT(poolDepth, 0.0);
  EXPECT_EQ(movedCalc.CheckLimitations(crossings[0], 1), reasons);

  // A copied culvert record carries its energy record with the binding.
  EQV7CulvertCalcs culvertCopy = crossings[0].m_culverts[0];
  EXPECT_EQ(culvertCopy.m_energyDissipation.m_external.m_streambedLevel.m_riprap.GetCulvertIndex(),
            0);
  EXPECT_DOUBLE_EQ(culvertCopy.m_energyDissipation.m_external.m_streambedLevel.m_riprap.GetD50(),
                   0.5);
}

TEST(EnergyBinding, CopiesAreDeep) {
  ECrossing crossing = MakeCrossing(2, 6.0, 4.0, 1);
  SetRow(crossing, 1, FroudeRow(50.0, 3.5, 0.0));
  EnergyDissipationData a;
  a.SetCulvert(0);
  // The calculator is a temporary. The reasons it finds remain in the record's data, where they
  // can be copied and read afterwards.
  EDissSlHook(a.m_external.m_streambedLevel.m_hook).CheckLimitations(crossing, 1);
  EnergyDissipationData b;
  // Assignment to an existing record is used on purpose here, whereas the test above copies by
  // construction.
  b = a;
  EDissSlHook(a.m_external.m_streambedLevel.m_hook).CheckLimitations(crossing, 0);
  EXPECT_EQ(a.m_external.m_streambedLevel.m_hook.GetNumReasons(), 1);  // row 0 has no flow: Fr 0
  EXPECT_EQ(b.m_external.m_streambedLevel.m_hook.GetReason(0), "FR OUT OF RANGE");
}

}  // namespace energy_framework_test_file
