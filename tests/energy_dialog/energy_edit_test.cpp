// The edit handlers: every number label of the value table (converted, then clamped in U.S.
// units), and the choice cells by row and by label.
#include <cmath>
#include <functional>

#include "energy_dialog_fixture.h"

namespace energy_dialog_test {
namespace energy_edit_test_file {
namespace {

using L = std::vector<std::string>;
using qv7Energy::EnergyDissipationData;
// Conversions from typed SI lengths divide by this, so 1 m is stored as about 3.2808 ft.
constexpr double kFoot = 0.3048;               // m
// A typed 1 kPa is therefore expected in the record as about 20.89 psf.
constexpr double kPsfPerKpa = 1000.0 / 47.88;  // 1 psf = 47.88 Pa

// The helpers write the culvert's record first and open the dialog on it afterwards, so a page
// starts in the wanted mode and type without any clicks. Each returns a reference to the opened
// dialog, which the fixture goes on owning.
class EnergyEditTest : public EnergyDialogTest {
 protected:
  // The design page of the type in the mode, with the double's number rows and choices.
  ScriptedDesignPage& OpenPage(int mode, int type, std::vector<DesignRow> rows,
                               std::vector<std::pair<std::string, L>> choices = {}, int padTo = 0) {
    // With "View All" off, the dialog opens on the design page of the selected type instead of the
    // feasibility table.
    Stored(0, 0).m_flowIndex = 0;
    Stored(0, 0).SetMode(mode);
    Stored(0, 0).SetViewAll(false);
    // Only the type field that belongs to the mode is written. In mode 0 the type is ignored here,
    // and the caller picks the kind of scour through SetNonCohesive before opening.
    if (mode == 1) Stored(0, 0).m_internal.m_selectedType = type;
    if (mode == 2) Stored(0, 0).m_external.m_selectedType = type;
    // The vector holds pointers, so the returned reference stays valid when another page is opened
    // and the vector grows.
    m_dialogs.push_back(std::make_unique<ScriptedDesignPage>());
    ScriptedDesignPage& dialog = *m_dialogs.back();
    // Rows, choices and padding must be in place before BeginModal, which builds the first page.
    // Setting them later needs a rebuild by hand, as the CSU test does.
    dialog.rows = std::move(rows);
    dialog.choices = std::move(choices);
    dialog.padBeforeChoices = padTo;
    dialog.BeginModal();
    m_drivers.push_back(std::make_unique<DialogDriver>(dialog));
    return dialog;
  }
  // A page with one number row that starts at 0.0, which is enough to test the handler of that
  // label.
  ScriptedDesignPage& OpenDesign(int mode, int type, const std::string& label) {
    return OpenPage(mode, type, {{label, 0.0, "", ""}});
  }
  ScriptedDesignPage& OpenChoices(int mode, int type,
                                  std::vector<std::pair<std::string, L>> choices, int padTo) {
    return OpenPage(mode, type, {}, std::move(choices), padTo);
  }
};

// One typed value and what the record must hold afterwards. The members are filled by position in
// the table below, so a new one belongs at the end, with a default.
struct ValueCase {
  const char* label;
  int mode;
  int type;  // internal or external type; scour: 0 cohesive, 1 non-cohesive
  int si;
  const char* typed;
  double expected;  // stored, U.S. units
  // Reads the field back through its own getter, which lets one loop check fields of unrelated
  // calculators.
  std::function<double(EnergyDissipationData&)> stored;
  // Sets other fields that the limits depend on, in U.S. units, before the dialog opens; null when
  // the case needs none.
  std::function<void(EnergyDissipationData&)> prepare = nullptr;
  int shape = 2;  // of the culvert: 1 for the circular kinds
};

// Shorthands for the calculators of a record.
qv7Energy::ENonCohesiveScourData& Nc(EnergyDissipationData& r) { return r.m_scour.m_nonCohesive; }
qv7Energy::ECohesiveScourData& Co(EnergyDissipationData& r) { return r.m_scour.m_cohesive; }
qv7Energy::EDissDsBoxData& Box(EnergyDissipationData& r) {
  return r.m_external.m_dropStructures.m_box;
}
qv7Energy::EDissSlHookData& Hook(EnergyDissipationData& r) {
  return r.m_external.m_streambedLevel.m_hook;
}
qv7Energy::EDissSlContraCostaData& Costa(EnergyDissipationData& r) {
  return r.m_external.m_streambedLevel.m_contraCosta;
}
qv7Energy::EDissSlRiprapData& Riprap(EnergyDissipationData& r) {
  return r.m_external.m_streambedLevel.m_riprap;
}

// Tumbling-flow diameters for the culvert flow of row 0 (50 cfs): round(k (Q^2 / 32.2)^0.2).
double TumblingDiameter(double k) { return std::round(k * std::pow(50.0 * 50.0 / 32.2, 0.2)); }

// Runs each case on a page of its own: prepare the record, open, type into column 1, then compare
// the stored value. Cases with the SI flag show that the limits apply after the conversion, and
// slopes, ratios and times show that these are not converted at all.
TEST_F(EnergyEditTest, EveryValueLabelIsConvertedThenKeptInRange) {
  using R = EnergyDissipationData;
  const double m = 1.0 / kFoot;  // ft per m
  // A drop height of 0.5 m is 1.64 ft, under the lower limit, so 2 ft is stored, while 1.5 m gives
  // 4.92 ft and stays. Some limits come from other fields: with a drop of 3 ft the inlet width
  // lies within 3 and 12, with a drop of 0 it becomes 0, and DMax cannot fall below D50. For 50
  // cfs the enlarged diameter runs from round(3.82) = 4 to round(4.54) = 5 ft. Two hook labels
  // write the same downstream width with different limits, and the second flare case checks that
  // the exit width is left alone.
  const ValueCase cases[] = {
      // scour
      {T::kTimeToPeak, 0, 1, 0, "-5", 0.0, [](R& r) { return Nc(r).GetTimeToPeak(); }},
      {T::kD16, 0, 1, 1, "-1", 0.0, [](R& r) { return Nc(r).GetD16(); }},
      {T::kD84, 0, 1, 1, "3.5", 3.5, [](R& r) { return Nc(r).GetD84(); }},
      {T::kTimeToPeak, 0, 0, 1, "12", 12.0, [](R& r) { return Co(r).GetTimeToPeak(); }},
      {T::kShearStrength, 0, 0, 1, "1", kPsfPerKpa, [](R& r) { return Co(r).GetShearStrength(); }},
      {T::kShearStrength, 0, 0, 0, "-2", 0.0, [](R& r) { return Co(r).GetShearStrength(); }},
      {T::kPlasticityIndex, 0, 0, 0, "3", 5.0, [](R& r) { return Co(r).GetPlasticityIndex(); }},
      {T::kPlasticityIndex, 0, 0, 1, "20", 16.0, [](R& r) { return Co(r).GetPlasticityIndex(); }},
      // internal
      {T::kApproachChannelSlope, 1, 2, 1, "-0.1", 0.0,
       [](R& r) { return r.m_internal.m_usbr9.GetApproachChannelSlope(); }},
      {T::kVerticalDropHeight, 1, 2, 1, "1", m,
       [](R& r) { return r.m_internal.m_usbr9.GetVerticalDropHeight(); }},
      {T::kApronSlope, 1, 2, 1, "30", 30.0,
       [](R& r) { return r.m_internal.m_usbr9.GetApronSlope(); }},
      {T::kApronWidth, 1, 2, 1, "3", 3 * m,
       [](R& r) { return r.m_internal.m_usbr9.GetApronWidth(); }},
      {T::kSpacingToDiameter, 1, 4, 0, "2", 1.5,
       [](R& r) { return r.m_internal.m_incResCirc.GetSpacingRatio(); }, nullptr, 1},
      {T::kSpacingToDiameter, 1, 4, 0, "0.01", 0.05,
       [](R& r) { return r.m_internal.m_incResCirc.GetSpacingRatio(); }, nullptr, 1},
      {T::kRoughenedDiameter, 1, 4, 1, "-1", 0.0,
       [](R& r) { return r.m_internal.m_incResCirc.GetRoughenedSize(); }, nullptr, 1},
      {T::kRoughenedDiameter, 1, 4, 1, "1", m,
       [](R& r) { return r.m_internal.m_incResCirc.GetRoughenedSize(); }, nullptr, 1},
      {T::kHeightToDiameter, 1, 4, 0, "0.2", 0.1,
       [](R& r) { return r.m_internal.m_incResCirc.GetHeightRatio(); }, nullptr, 1},
      {T::kLengthToPerimeter, 1, 4, 0, "1.2", 1.0,
       [](R& r) { return r.m_internal.m_incResCirc.GetLengthToPerimeterRatio(); }, nullptr, 1},
      {T::kRoughenedHeight, 1, 5, 0, "2.5", 2.5,
       [](R& r) { return r.m_internal.m_incResBox.GetRoughenedSize(); }},
      {T::kHeightToRadius, 1, 5, 0, "0.05", 0.1,
       [](R& r) { return r.m_internal.m_incResBox.GetHeightRatio(); }},
      {T::kEnlargedDiameter, 1, 6, 0, "1", TumblingDiameter(1.6),
       [](R& r) { return r.m_internal.m_tumFlowCirc.GetEnlargedDiameter(); }, nullptr, 1},
      {T::kEnlargedDiameter, 1, 6, 0, "9", TumblingDiameter(1.9),
       [](R& r) { return r.m_internal.m_tumFlowCirc.GetEnlargedDiameter(); }, nullptr, 1},
      {T::kTumblingHeight, 1, 7, 1, "15", 15 * m,
       [](R& r) { return r.m_internal.m_tumFlowBox.GetDissipatorHeight(); }},
      // external
      {T::kDropHeight, 2, 8, 1, "1.5", 1.5 * m, [](R& r) { return Box(r).GetDropHeight(); }},
      {T::kDropHeight, 2, 8, 1, "0.5", 2.0, [](R& r) { return Box(r).GetDropHeight(); }},
      {T::kDropHeight, 2, 8, 0, "13", 12.0, [](R& r) { return Box(r).GetDropHeight(); }},
      {T::kNewChannelSlope, 2, 8, 0, "-1", 0.0, [](R& r) { return Box(r).GetNewChannelSlope(); }},
      {T::kBoxInletLength, 2, 8, 1, "2", 2 * m, [](R& r) { return Box(r).GetInletLength(); }},
      {T::kBoxInletWidth, 2, 8, 0, "1", 3.0, [](R& r) { return Box(r).GetInletWidth(); },
       [](R& r) { Box(r).SetDropHeight(3.0); }},
      {T::kBoxInletWidth, 2, 8, 0, "20", 12.0, [](R& r) { return Box(r).GetInletWidth(); },
       [](R& r) { Box(r).SetDropHeight(3.0); }},
      {T::kBoxInletWidth, 2, 8, 0, "5", 5.0, [](R& r) { return Box(r).GetInletWidth(); },
       [](R& r) { Box(r).SetDropHeight(3.0); }},
      {T::kBoxInletWidth, 2, 8, 0, "5", 0.0, [](R& r) { return Box(r).GetInletWidth(); },
       [](R& r) { Box(r).SetDropHeight(0.0); }},
      {T::kBasinEndWidth, 2, 8, 0, "-3", 0.0, [](R& r) { return Box(r).GetExitWidth(); }},
      {T::kFlare, 2, 8, 1, "1.2", 2.0, [](R& r) { return Box(r).GetFlare(); }},
      {T::kFlare, 2, 8, 0, "1.2", 7.0, [](R& r) { return Box(r).GetExitWidth(); },
       [](R& r) { Box(r).SetExitWidth(7.0); }},
      {T::kToeToBox, 2, 8, 0, "4", 4.0, [](R& r) { return Box(r).GetToeToBox(); }},
      {T::kEstimatedDrop, 2, 9, 1, "1", m,
       [](R& r) { return r.m_external.m_dropStructures.m_straight.GetEstimatedDropHeight(); }},
      {T::kNewChannelSlope, 2, 9, 0, "0.01", 0.01,
       [](R& r) { return r.m_external.m_dropStructures.m_straight.GetNewChannelSlope(); }},
      {T::kBasinWidth, 2, 10, 0, "-5", 0.0,
       [](R& r) { return r.m_external.m_stillingBasins.m_usbr3.GetBasinWidth(); }},
      {T::kBasinWidth, 2, 11, 0, "-5", 0.0,
       [](R& r) { return r.m_external.m_stillingBasins.m_usbr4.GetBasinWidth(); }},
      {T::kSidewallFlare, 2, 12, 0, "1", 2.0,
       [](R& r) { return r.m_external.m_stillingBasins.m_saf.GetSidewallFlare(); }},
      {T::kSidewallFlare, 2, 12, 1, "3", 3.0,
       [](R& r) { return r.m_external.m_stillingBasins.m_saf.GetSidewallFlare(); }},
      {T::kD50, 2, 14, 1, "0.3", 0.3 * m, [](R& r) { return Riprap(r).GetD50(); }},
      {T::kDMax, 2, 14, 0, "1", 2.0, [](R& r) { return Riprap(r).GetDMax(); },
       [](R& r) { Riprap(r).SetD50(2.0); }},
      {T::kDMax, 2, 14, 0, "3", 3.0, [](R& r) { return Riprap(r).GetDMax(); },
       [](R& r) { Riprap(r).SetD50(2.0); }},
      {T::kBaffleRatio, 2, 15, 0, "1", 2.5, [](R& r) { return Costa(r).GetBaffleHeightRatio(); }},
      {T::kBaffleRatio, 2, 15, 0, "8", 7.0, [](R& r) { return Costa(r).GetBaffleHeightRatio(); }},
      {T::kEndSillRatio, 2, 15, 0, "0.2", 0.1, [](R& r) { return Costa(r).GetEndSillRatio(); }},
      // W0 of a box is its full width, 3 x 6 ft: the basin lies within W0 and 3 W0.
      {T::kBasinWidth, 2, 15, 0, "5", 18.0, [](R& r) { return Costa(r).GetBasinWidth(); }},
      {T::kBasinWidth, 2, 15, 0, "100", 54.0, [](R& r) { return Costa(r).GetBasinWidth(); }},
      {T::kFlareAngle, 2, 16, 0, "-3", 0.0, [](R& r) { return Hook(r).GetFlareAngle(); }},
      {T::kDownstreamWidth, 2, 16, 0, "1", 6.0, [](R& r) { return Hook(r).GetDownstreamWidth(); }},
      {T::kAHookLength, 2, 16, 0, "0.9", 0.8, [](R& r) { return Hook(r).GetL1Ratio(); }},
      {T::kAHookWidth, 2, 16, 0, "0.5", 0.66, [](R& r) { return Hook(r).GetW2Ratio(); }},
      {T::kBHookLength, 2, 16, 0, "0.85", 0.85, [](R& r) { return Hook(r).GetL2Ratio(); }},
      {T::kBasinBottomWidth, 2, 16, 0, "-1", 0.0,
       [](R& r) { return Hook(r).GetDownstreamWidth(); }},
      {T::kBasinBottomWidth, 2, 16, 0, "1000", 36.0,
       [](R& r) { return Hook(r).GetDownstreamWidth(); }},
  };
  // An assertion that fails inside the loop ends the whole test, so the cases after it are not
  // run.
  for (const ValueCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.label << " typed " << c.typed << (c.si ? " m" : ""));
    // GoogleTest calls SetUp once per test, so the loop repeats it for each case. Everything a
    // case changes has to come after this call.
    SetUp();
    g_crossings[0].m_culverts[0].m_shapeCode = c.shape;
    // For scour the type column serves as the flag, 1 for non-cohesive and 0 for cohesive.
    if (c.mode == 0) Stored(0, 0).m_scour.SetNonCohesive(c.type);
    // This must precede the edit, because a limit such as the inlet width's is taken from the drop
    // height already in the record.
    if (c.prepare) c.prepare(Stored(0, 0));
    // The flag is set before the page opens, so the page is built in the same units in which the
    // value is typed.
    SetUnitSystemFlag(static_cast<unsigned char>(c.si));
    ScriptedDesignPage& dialog = OpenDesign(c.mode, c.type, c.label);
    const int row = LastRow(c.label);
    // A label that is not on the page gives a negative row, which must not reach the edit below.
    ASSERT_GE(row, 0);
    // Opening has already logged a build, so the count is taken here to measure the edit alone.
    const size_t builds = dialog.calls.size();
    Grid().edit(row, 1, c.typed);
    // The tolerance leaves room for rounding in the unit conversion; a missed conversion or limit
    // is off by far more.
    EXPECT_NEAR(c.stored(dialog.Record()), c.expected, 1e-9);
    // The double logs builds of the internal and external design pages, so scour cases have no
    // such entry to count.
    if (c.mode != 0) {
      EXPECT_EQ(dialog.calls.size(), builds + 1);  // the design page is rebuilt
    }
    // After an edit the dialog notes the row below the edited one.
    EXPECT_EQ(dialog.EditedRow(), row + 1);
  }
}

// Both grain sizes are given, so the time to peak is the one input that the edit takes away. The
// value -4 is raised to 0, and 0 counts as not entered.
TEST_F(EnergyEditTest, ANegativeTimeToPeakLeavesNothingToCompute) {
  Stored(0, 0).m_scour.SetNonCohesive(1);
  Stored(0, 0).m_scour.m_nonCohesive.SetD16(0.2);
  Stored(0, 0).m_scour.m_nonCohesive.SetD84(2.0);
  Open();
  // Results must be showing before the edit; otherwise the prompt at the end could have been there
  // from the start.
  ASSERT_GE(Row(T::kResults), 0);
  Grid().edit(LastRow(T::kTimeToPeak), 1, "-4");
  EXPECT_EQ(ValueOf(T::kTimeToPeak), "0.00");
  // The prompt stands on the last row, so no result rows follow it.
  EXPECT_EQ(Cell(Sheet().GetRowCount() - 1, 0), T::kEnterAllInput);
}

// Covers edits that must change nothing: types without number inputs, columns other than 1, and
// option cells outside column 1.
TEST_F(EnergyEditTest, HandlersTakeColumnOneOnlyAndSomeBasinsNoNumbers) {
  for (int type : {qv7Energy::kSlCsu, qv7Energy::kSlUsbr6}) {
    OpenDesign(2, type, "Anything");
    const int row = Row("Anything");
    // The handler answers -1 to refuse the text. A missing reply becomes 0 through value_or and
    // fails the check too.
    EXPECT_EQ(Grid().edit(row, 1, "3").reply.value_or(0), -1) << type;
    // The cell still shows the 0.0 the page was built with, so the refused 3 was not kept.
    EXPECT_EQ(Cell(row, 1), "0.0000");
  }
  ScriptedDesignPage& dialog = OpenDesign(2, qv7Energy::kDsBox, T::kDropHeight);
  const int row = Row(T::kDropHeight);
  EXPECT_FALSE(dialog.OnEditValue(row, 0));
  EXPECT_FALSE(dialog.OnEditValue(row, 2));
  EXPECT_FALSE(dialog.OnEditOption(CDlgEnergyDissipation::kCrossingRow, 0));
  EXPECT_FALSE(dialog.OnEditOption(CDlgEnergyDissipation::kFlowRow, 2));
  // The single entry is the build made on opening; none of the refused calls rebuilt the page.
  EXPECT_EQ(dialog.calls.size(), 1u);
}

// ---- choices ----

TEST_F(EnergyEditTest, ACrossingWithFewerCulvertsSelectsItsFirst) {
  // "Upper" gets a culvert at index 2 that "Lower" lacks, so the index cannot be carried over when
  // the crossing changes and has to drop to 0.
  energy_test::AddCulvert(g_crossings[0], "Third", 2, 5.0, 5.0);
  energy_test::AddCulvert(g_crossings[1], "Second", 1, 3.0, 3.0);
  g_currentCulvert = 2;
  // The target record gets its own mode and "View All", so the checks can tell its settings from
  // those of the culvert shown before.
  Stored(1, 0).SetMode(qv7Energy::kInternalDissipator);
  Stored(1, 0).SetViewAll(true);
  ScriptedDesignPage& dialog = Open();
  ASSERT_EQ(dialog.CulvertIndex(), 2);
  Grid().choose(CDlgEnergyDissipation::kCrossingRow, 1, "Lower");
  EXPECT_EQ(dialog.CrossingIndex(), 1);
  EXPECT_EQ(dialog.CulvertIndex(), 0);
  // Mode and "View All" come from the new culvert's record; the flow is its design flow.
  EXPECT_EQ(dialog.DesignMode(), qv7Energy::kInternalDissipator);
  EXPECT_EQ(dialog.List(kModes)->GetCurSel(), 1);
  EXPECT_EQ(Cell(14, 0), T::kInternalData);
  EXPECT_EQ(dialog.FlowIndex(), 1);
  // A stored flow of the culvert wins over the design flow.
  dialog.Record().m_flowIndex = 0;
  // The flow is picked when a crossing is selected, so the test leaves and returns to make the
  // dialog read the stored index. Index 0 is a real flow here and must not be taken for "none
  // stored": the result is 0, not the design flow's 1.
  Grid().choose(CDlgEnergyDissipation::kCrossingRow, 1, "Upper");
  Grid().choose(CDlgEnergyDissipation::kCrossingRow, 1, "Lower");
  EXPECT_EQ(dialog.FlowIndex(), 0);
}

// The chosen text has to lead back to its row in the flow list, although the list shows converted
// and rounded values.
TEST_F(EnergyEditTest, SiFlowsAreChosenByTheirCmsText) {
  SetUnitSystemFlag(1);
  ScriptedDesignPage& dialog = Open();
  const std::string text = dialog.GetChoiceList(2)[3];
  char expected[32];
  // Row 3 carries 400 cfs, and 400 x 0.3048^3 gives 11.33 cms at two decimals.
  std::snprintf(expected, sizeof expected, "%.2f", 400.0 * std::pow(kFoot, 3));
  ASSERT_EQ(text, expected);
  Grid().choose(CDlgEnergyDissipation::kFlowRow, 1, text);
  EXPECT_EQ(dialog.FlowIndex(), 3);
  EXPECT_EQ(dialog.Record().m_flowIndex, 3);
  // The focus moves to the row below the choice.
  EXPECT_EQ(Sheet().GetFocusCell().row, CDlgEnergyDissipation::kFlowRow + 1);
}

// Picking a type in the "View All" page must switch that setting off in both the dialog and the
// record, or the next flow change would bring the table back.
TEST_F(EnergyEditTest, HookFromViewAllStaysOnItsDesignPage) {
  Stored(0, 0).m_external.m_selectedType = qv7Energy::kSlCsu;
  ScriptedDesignPage& dialog = Open();
  Driver().choose(kModes, 2);
  // Confirms that the table page is showing before the type is picked; without it the test would
  // prove nothing about leaving that page.
  ASSERT_EQ(Cell(16, 1), T::kViewAll);
  Grid().choose(CDlgEnergyDissipation::kExternalTypeRow, 1, T::kHook);
  EXPECT_EQ(dialog.Record().m_external.m_selectedType, qv7Energy::kSlHook);
  EXPECT_FALSE(dialog.ViewAll());
  EXPECT_FALSE(dialog.Record().GetViewAll());
  // Category 2 is the streambed level group, whose remembered type follows the pick.
  EXPECT_EQ(dialog.LastType(2), qv7Energy::kSlHook);
  Grid().choose(CDlgEnergyDissipation::kFlowRow, 1, 4);
  // One build comes from picking the type and one from the flow change, so the second choice
  // stayed on the design page.
  EXPECT_EQ(dialog.calls, (L{"external", "external"}));
  EXPECT_EQ(dialog.FlowIndex(), 4);
}

// Choosing a category selects the type last picked in it, or its first type when none was picked.
TEST_F(EnergyEditTest, CategoriesRememberTheirLastType) {
  ScriptedDesignPage& dialog = Open();
  Driver().choose(kModes, 2);  // drop structures, "View All"
  Grid().choose(CDlgEnergyDissipation::kTypeRow, 1, T::kStillingBasins);
  EXPECT_EQ(dialog.Record().m_external.m_selectedType, qv7Energy::kSbUsbr3);
  EXPECT_EQ(Cell(CDlgEnergyDissipation::kTypeRow, 1), T::kStillingBasins);
  Grid().choose(CDlgEnergyDissipation::kExternalTypeRow, 1, T::kSaf);
  // Switching category stays on the table, so only the pick of the SAF basin built a design page.
  EXPECT_EQ(dialog.calls, L{"external"});
  // Choosing the mode again returns from the design page to the table.
  Driver().choose(kModes, 2);
  Grid().choose(CDlgEnergyDissipation::kTypeRow, 1, T::kStreambedLevel);
  EXPECT_EQ(dialog.Record().m_external.m_selectedType, qv7Energy::kSlCsu);
  Grid().choose(CDlgEnergyDissipation::kTypeRow, 1, T::kStillingBasins);
  // The basin picked earlier comes back, not the USBR type this category began with.
  EXPECT_EQ(dialog.Record().m_external.m_selectedType, qv7Energy::kSbSaf);
  EXPECT_TRUE(dialog.ViewAll());
}

// One text stands for two types, and the culvert's shape decides: increased resistance is 4 for
// shape 1 and 5 for shape 2.
TEST_F(EnergyEditTest, InternalTypeRowByShape) {
  struct Case {
    int shape;
    const char* text;
    int type;
  };
  const Case cases[] = {{1, T::kIncreasedResistance, 4},
                        {2, T::kIncreasedResistance, 5},
                        {1, T::kTumblingFlow, 6},
                        {2, T::kTumblingFlow, 7},
                        {2, T::kUsbr9, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.shape << " " << c.text);
    g_crossings[0].m_culverts[0].m_shapeCode = c.shape;
    // The record starts with a type other than the expected one, so a choice that does nothing
    // cannot pass.
    Stored(0, 0).m_internal.m_selectedType = c.type == 2 ? 5 : 2;
    ScriptedDesignPage& dialog = Open();
    Driver().choose(kModes, 1);
    Grid().choose(CDlgEnergyDissipation::kTypeRow, 1, c.text);
    EXPECT_EQ(dialog.Record().m_internal.m_selectedType, c.type);
    EXPECT_FALSE(dialog.ViewAll());
    EXPECT_EQ(dialog.calls, L{"internal"});
  }
}

// Some choices are recognised by their label and others by the row they stand on, so cases with
// the plain labels "Condition" and "Shape" place them on chosen rows.
TEST_F(EnergyEditTest, OptionChoicesByLabelAndRow) {
  using R = EnergyDissipationData;
  struct Case {
    const char* what;
    int mode, type;
    const char* label;
    L options;
    int padTo;  // the row the choice stands on, below the type rows 15 and 16
    const char* chosen;
    int expected;
    std::function<int(R&)> stored;
  };
  // The riprap condition is stored from row 20 but stays 0 from row 19. The hook walls are taken
  // on rows 17 and 20, and the second entry gives 2 for "both" but 1 for the trapezoidal text, so
  // the text decides and not the position. Numbering differs by field: the second side slope is
  // stored as 1, the second SAF shape as 2.
  const Case cases[] = {
      {"hook side slope",
       2,
       16,
       T::kBasinSideSlope,
       {T::kSlopeOneAndHalf, T::kSlopeTwo},
       18,
       T::kSlopeTwo,
       1,
       [](R& r) { return Hook(r).GetSideSlopeChoice(); }},
      {"SAF shape",
       2,
       12,
       T::kShapeOptions,
       {T::kRectangular, T::kFlared},
       18,
       T::kFlared,
       2,
       [](R& r) { return r.m_external.m_stillingBasins.m_saf.GetShapeOption(); }},
      {"riprap condition on row 20",
       2,
       14,
       "Condition",
       {T::kEnvelopeCurve, T::kBestFitCurve},
       20,
       T::kBestFitCurve,
       1,
       [](R& r) { return Riprap(r).GetVelocityCondition(); }},
      {"hook walls on row 20",
       2,
       16,
       "Shape",
       {T::kWarpedWingwalls, T::kBoth},
       20,
       T::kBoth,
       2,
       [](R& r) { return Hook(r).GetWallOption(); }},
      {"hook walls on row 17",
       2,
       16,
       "Shape",
       {T::kWarpedWingwalls, T::kTrapezoidal},
       17,
       T::kTrapezoidal,
       1,
       [](R& r) { return Hook(r).GetWallOption(); }},
      {"riprap condition off row 20",
       2,
       14,
       "Condition",
       {T::kEnvelopeCurve, T::kBestFitCurve},
       19,
       T::kBestFitCurve,
       0,
       [](R& r) { return Riprap(r).GetVelocityCondition(); }},
      {"box tumbling spacing",
       1,
       7,
       T::kRoughnessSpacingRatio,
       {T::kSpacing85, T::kSpacing10},
       18,
       T::kSpacing10,
       1,
       [](R& r) { return r.m_internal.m_tumFlowBox.GetSpacingChoice(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Repeats the fixture's set-up, since several cases write to the same hook or riprap data.
    SetUp();
    ScriptedDesignPage& dialog = OpenChoices(c.mode, c.type, {{c.label, c.options}}, c.padTo);
    const int row = LastRow(c.label);
    ASSERT_GE(row, 0);
    // The padding must really put the choice on the intended row, because the row is what several
    // cases test.
    ASSERT_EQ(row, c.padTo);
    Grid().choose(row, 1, c.chosen);
    EXPECT_EQ(c.stored(dialog.Record()), c.expected);
  }
}

// OpenPage cannot be used, because the options depend on a number of alternatives that is known
// only once the dialog has opened.
TEST_F(EnergyEditTest, CsuInterimDesignAcceptsOneToItsCount) {
  // A Froude number of 2 lies below the CSU limit of 3.
  SetOutlet(0, 0, 2.0, 1.0, 100.0);
  Stored(0, 0).m_flowIndex = 0;
  Stored(0, 0).SetMode(2);
  Stored(0, 0).SetViewAll(false);
  Stored(0, 0).m_external.m_selectedType = qv7Energy::kSlCsu;
  // The count comes from the design the page's count runs; the double offers one more.
  m_dialogs.push_back(std::make_unique<ScriptedDesignPage>());
  ScriptedDesignPage& dialog = *m_dialogs.back();
  dialog.BeginModal();
  const int count = dialog.Record().m_external.m_streambedLevel.m_csu.GetNumAlternatives();
  // With at least two alternatives, the last one has an index above 0, so storing it is
  // distinguishable from storing the first.
  ASSERT_GE(count, 2);
  L options;
  for (int k = 1; k <= count + 1; ++k) options.push_back(std::to_string(k));
  dialog.choices = {{T::kInterimDesign, options}};
  dialog.padBeforeChoices = 22;
  // BeginModal built the page before the choices existed, so it is built once more to show them.
  dialog.BuildExternalDesignPage();
  m_drivers.push_back(std::make_unique<DialogDriver>(dialog));
  ASSERT_EQ(Row(T::kInterimDesign), 22);  // below row 20: found by its label
  // The texts count from 1 and the stored index from 0: with three alternatives, "3" is stored as
  // 2.
  Grid().choose(22, 1, std::to_string(count));
  EXPECT_EQ(dialog.Record().m_external.m_streambedLevel.m_csu.GetSelectedAlternative(), count - 1);
  // The extra option is one past the count. It has to be refused with -1 and must leave the
  // earlier selection in place.
  const auto refused = Grid().choose(22, 1, std::to_string(count + 1));
  EXPECT_EQ(refused.reply.value_or(0), -1);
  EXPECT_EQ(dialog.Record().m_external.m_streambedLevel.m_csu.GetSelectedAlternative(), count - 1);
}

}  // namespace
}  // namespace energy_edit_test_file
}  // namespace energy_dialog_test
