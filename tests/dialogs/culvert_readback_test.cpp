// Reading culvert grid edits back: ranges, SI conversion before the checks, the stored fields
// and the refilled text of each edit through the grid driver; the shape, material and culvert
// type follow-ups; the size refresh, the embedded inlet clamp and the outline load.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dialogs/input/culvert_readback.h"
#include "reports/input_sheets/culvert_sheet.h"
#include "reports/input_sheets/site_data_rows.h"
#include "engine/barrel/shape_db_apply.h"
#include "support/culvert_sheet_fixtures.h"
#include "support/sheet_shape_db.h"
#include "ui/grid/spreadsheet_driver.h"

namespace culvert_readback_test_file {

namespace {

using namespace qv7test;

// About 3.28084; used for the values that the culvert grid shows in metres. Widths of the tapered
// inlet are shown in millimetres and divided by 304.8 instead.
constexpr double kFeetPerMetre = 1.0 / 0.3048;

// A culvert in its grid with the owner's protocol wired, as the crossing dialog holds it.
struct EditedCulvert {
  // Copies the culvert, fills the grid from the copy and then wires the owner to it, so edits
  // change this object's culvert and not the caller's. The wiring works on the members themselves,
  // so the object should stay where it was built and not be copied or moved.
  explicit EditedCulvert(const EQV7CulvertCalcs& c) : culvert(c), driver(grid) {
    FillCulvertInputGrid(culvert, grid, reload, true);
    OwnCulvertGrid(grid, culvert, reload);
  }
  // Returns -1 when the label is not shown. Edit, Choose and Shown pass the result on unchecked,
  // so a test that is unsure of the row asserts on it first. The lookup is repeated on each call
  // because a refill can move rows.
  int Row(const std::string& label) const { return driver.findRow(label); }
  SheetDriver::EditOutcome Edit(const std::string& label, const std::string& text) {
    return driver.edit(Row(label), 1, text);
  }
  SheetDriver::EditOutcome Choose(const std::string& label, const std::string& option) {
    return driver.choose(Row(label), 1, option);
  }
  std::string Shown(const std::string& label) const { return grid.GetText(Row(label), 1); }

  EQV7CulvertCalcs culvert;
  // Declared before the driver, which is constructed on it; members are initialised in declaration
  // order.
  CSpreadSheetZOLT grid;
  SheetDriver driver;
  bool reload = false;
};

// A tapered inlet with a mitered face. The face width 5 and the mitered crest length 7 differ, so
// it shows when one is copied to the other. In SI the 5 ft face reads 1524.000 mm.
EQV7CulvertCalcs Tapered(int entranceType) {
  EQV7CulvertCalcs c = SheetCulvert();
  c.m_inletType = entranceType;
  c.m_faceWidth = 5;
  c.m_miteredFace = true;
  c.m_miteredCrestLength = 7;
  c.m_inletDepression = true;
  return c;
}

// The two n values differ, 0.034 and 0.035, so an edit that writes the wrong one or both is
// noticed. A broken-back type of 1 gives the bottom n row its upper section label.
EQV7CulvertCalcs ArchWithBottomN(int brokenBackType) {
  EQV7CulvertCalcs c = SheetCulvert();
  c.m_shapeCode = 6;
  c.m_manningsN = 0.034;
  c.m_bottomManningsN = 0.035;
  c.m_brokenBackData.SetBrokenBackType(brokenBackType);
  return c;
}

// For each case the unit system is set, a fresh culvert is put in a grid and one edit is made. An
// accepted edit is checked by its stored value and shown text; a refused one by the whole record
// as text, so that a partly stored edit fails too.
TEST_F(CulvertSheetTest, EditsAreCheckedConvertedAndStoredOrRefusedWhole) {
  // make builds the culvert anew for each case. read and expected count only when the edit is
  // stored, and expected is then in the record's own units, not the displayed ones.
  struct Case {
    const char* name;
    std::function<EQV7CulvertCalcs()> make;
    bool si;
    const char* label;
    std::string typed;
    bool stored;
    std::function<double(const EQV7CulvertCalcs&)> read;  // compared with `expected` when stored
    double expected;
    const char* textAfter;
  };
  auto n = [](const EQV7CulvertCalcs& c) { return c.m_manningsN; };
  auto bottomN = [](const EQV7CulvertCalcs& c) { return c.m_bottomManningsN; };
  // Returns -1 when the two n values differ. No case expects -1, so an edit that sets just one of
  // them fails the comparison.
  auto bothN = [](const EQV7CulvertCalcs& c) {
    return c.m_manningsN == c.m_bottomManningsN ? c.m_manningsN : -1;
  };
  auto barrels = [](const EQV7CulvertCalcs& c) { return double(c.m_siteData.m_numberOfBarrels); };
  auto faceWidth = [](const EQV7CulvertCalcs& c) { return c.m_faceWidth; };
  auto crest = [](const EQV7CulvertCalcs& c) { return c.m_crestWidth; };
  auto station = [](const EQV7CulvertCalcs& c) { return c.m_siteData.m_inletStation; };
  auto embedment = [](const EQV7CulvertCalcs& c) { return c.m_embedmentDepth; };
  // A circular barrel keeps its diameter in four fields: span, rise and the original of each. The
  // value is returned only if the four agree, otherwise -1, which no case expects.
  auto diameter = [](const EQV7CulvertCalcs& c) {
    return c.m_span == c.m_rise && c.m_span == c.m_originalSpan && c.m_span == c.m_originalRise
               ? c.m_span
               : -1;
  };
  auto slope = [](const EQV7CulvertCalcs& c) { return c.m_siteData.m_upstreamEmbankmentSlope; };
  auto sideTaper = [](const EQV7CulvertCalcs& c) { return c.m_sideTaper; };
  auto plain = [] { return SheetCulvert(); };
  auto twoFootRise = [] {
    EQV7CulvertCalcs c = SheetCulvert();
    c.m_rise = 2;
    return c;
  };
  auto noRise = [] {  // an embedment stored without a rise
    EQV7CulvertCalcs c = SheetCulvert();
    c.m_rise = 0;
    c.m_embedmentDepth = 3;
    return c;
  };
  // Site data option 1 brings up the embankment slope row that the SI slope case edits.
  auto toes = [] {
    EQV7CulvertCalcs c = SheetCulvert();
    c.m_siteData.m_siteDataOption = 1;
    return c;
  };
  auto sideTapered = [] { return Tapered(3); };
  // The limits are tried from both sides: 1 to 99 barrels, n from 0 to 1, side taper up to 6.
  // Embedment is kept in inches while the rise is in ft, so a 2 ft rise means 24 in: 23 is stored
  // and 24 refused, as is 609.6 mm, which is 24 in only after conversion. An embedment of 0 is
  // accepted even when the rise is 0.
  const std::vector<Case> cases = {
      {"n above 1", plain, false, kManningsNLabel, "1.2", false, n, 0, "0.012"},
      {"n of 1 sets both", plain, false, kManningsNLabel, "1", true, bothN, 1.0, "1.000"},
      {"n of 0 sets both", plain, false, kManningsNLabel, "0", true, bothN, 0.0, "0.000"},
      {"negative n", plain, false, kManningsNLabel, "-0.01", false, n, 0, "0.012"},
      {"empty n", plain, false, kManningsNLabel, "", false, n, 0, "0.012"},
      {"0 barrels", plain, false, kNumberOfBarrelsLabel, "0", false, barrels, 0, "1"},
      {"100 barrels", plain, false, kNumberOfBarrelsLabel, "100", false, barrels, 0, "1"},
      {"99 barrels", plain, false, kNumberOfBarrelsLabel, "99", true, barrels, 99, "99"},
      {"2 barrels", plain, false, kNumberOfBarrelsLabel, "2", true, barrels, 2, "2"},
      // 305 mm / 304.8 mm per ft; the unmitered crest length would follow, this face is mitered.
      {"SI face width", sideTapered, true, kFaceWidthLabel, "305", true, faceWidth, 305 / 304.8,
       "305.000"},
      {"SI negative face width", sideTapered, true, kFaceWidthLabel, "-1", false, faceWidth, 0,
       "1524.000"},
      {"SI inlet station", plain, true, kInletStationLabel, "30", true, station, 30 * kFeetPerMetre,
       "30.000"},
      {"negative station", plain, false, kInletStationLabel, "-12.5", true, station, -12.5,
       "-12.500"},
      {"SI crest width", sideTapered, true, kCrestWidthLabel, "914.4", true, crest, 3.0, "914.400"},
      {"SI diameter", plain, true, kDiameterLabel, "1.5", true, diameter, 1.5 * kFeetPerMetre,
       "1.500"},
      {"SI embankment slope, unconverted", toes, true, kUpstreamEmbankmentSlopeLabel, "2", true,
       slope, 2.0, "2.000"},
      {"side taper 6", sideTapered, false, kSideTaperLabel, "6", true, sideTaper, 6.0, "6.000"},
      {"side taper 6.01", sideTapered, false, kSideTaperLabel, "6.01", false, sideTaper, 0,
       "0.000"},
      // A bed 24 in deep fills a 2 ft barrel.
      {"embedment at the crown", twoFootRise, false, kEmbedmentDepthLabel, "24", false, embedment,
       0, "0.000"},
      {"embedment below the crown", twoFootRise, false, kEmbedmentDepthLabel, "23", true, embedment,
       23, "23.000"},
      {"SI embedment at the crown", twoFootRise, true, kEmbedmentDepthLabel, "609.6", false,
       embedment, 0, "0.000"},
      {"no embedment, no rise", noRise, false, kEmbedmentDepthLabel, "0", true, embedment, 0,
       "0.000"},
      {"SI no embedment, no rise", noRise, true, kEmbedmentDepthLabel, "0", true, embedment, 0,
       "0.000"},
      {"negative embedment", plain, false, kEmbedmentDepthLabel, "-1", false, embedment, 0,
       "0.000"},
      {"upper bottom n only", [] { return ArchWithBottomN(1); }, false, kUpperNBottomLabel, "0.04",
       true, bottomN, 0.04, "0.040"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(k.name) + ": " + k.label + " <- \"" + k.typed + "\"");
    // Must come before the culvert's grid is filled, since the cells are written in the units in
    // force then. It is set in each case, so an SI case does not carry over to the next one.
    SetUnitSystemFlag(k.si ? 1 : 0);
    EditedCulvert e(k.make());
    ASSERT_GT(e.Row(k.label), 0);
    // Both copies are taken before the edit: the text for comparing a refused edit, the record for
    // the n check at the end of the loop.
    const std::string before = CulvertRecordText(e.culvert);
    const EQV7CulvertCalcs untouched = e.culvert;
    const SheetDriver::EditOutcome out = e.Edit(k.label, k.typed);
    ASSERT_TRUE(out.reply.has_value());
    EXPECT_EQ(*out.reply, k.stored ? kEditKept : kEditRefused);
    EXPECT_EQ(e.Shown(k.label), k.textAfter);
    if (k.stored) {
      EXPECT_NEAR(k.read(e.culvert), k.expected, 1e-9);
    } else {
      EXPECT_EQ(CulvertRecordText(e.culvert), before);
    }
    // With a separate bottom n the edit must leave the main n alone, here at 0.034. The plain
    // culvert behaves otherwise: there one n edit sets both fields.
    if (std::string(k.label) == kUpperNBottomLabel) {
      EXPECT_DOUBLE_EQ(e.culvert.m_manningsN, untouched.m_manningsN);
    }
  }
}

// A row can be shown, and even be editable, without the read-back having a rule for it. Such an
// edit is answered with a refusal and the old text returns. Headings and the slope and size rows
// are put to the read-back function directly.
TEST_F(CulvertSheetTest, RowsWithoutARuleAreRefused) {
  // Supplies the arch and box shapes named by the kSheet codes, so it must exist before the grids
  // are filled and last until the test ends.
  SheetShapeDatabase db;
  EQV7CulvertCalcs c = SheetCulvert();
  c.m_shapeCode = kSheetArch;
  EditedCulvert arch(c);
  const std::string before = CulvertRecordText(arch.culvert);
  EXPECT_EQ(arch.Edit(kMaxSpanLabel, "5").reply, kEditRefused);  // editable, yet no rule reads it
  EXPECT_EQ(arch.Shown(kMaxSpanLabel), "0.000");
  EQV7CulvertCalcs box = SheetCulvert();
  box.m_shapeCode = kSheetBox;
  EditedCulvert wall(box);
  EXPECT_EQ(wall.Edit("Wall Thickness", "6").reply, kEditRefused);
  for (const char* label :
       {kCulvertDataHeading, kSiteDataHeading, kCulvertSlopeLabel, kSizeLabel}) {
    int row = wall.Row(label);
    ASSERT_GT(row, 0) << label;
    EXPECT_FALSE(ReadCulvertInputGrid(wall.culvert, wall.grid, row, 0)) << label;
  }
  EXPECT_EQ(CulvertRecordText(arch.culvert), before);
}

// While the face is unmitered, the mitered crest length follows the face width without a row of
// its own. Switching mitering off turns 7 into the face width 5, an edit to 6.5 moves both, and
// switching it on again shows the 6.500 reached in the meantime.
TEST_F(CulvertSheetTest, MiteredFaceOffTakesTheFaceWidthAndAnUnmiteredFaceWidthTheCrest) {
  EditedCulvert e(Tapered(4));
  EXPECT_EQ(e.Choose(kMiteredFaceLabel, "False").reply, kEditKept);
  EXPECT_FALSE(e.culvert.m_miteredFace);
  EXPECT_DOUBLE_EQ(e.culvert.m_miteredCrestLength, 5.0);
  EXPECT_EQ(e.Row(kMiteredCrestLengthLabel), -1);
  e.Edit(kFaceWidthLabel, "6.5");
  EXPECT_DOUBLE_EQ(e.culvert.m_faceWidth, 6.5);
  EXPECT_DOUBLE_EQ(e.culvert.m_miteredCrestLength, 6.5);
  EXPECT_EQ(e.Choose(kMiteredFaceLabel, "True").reply, kEditKept);
  EXPECT_EQ(e.Shown(kMiteredCrestLengthLabel), "6.500");

  // The choice stores two things, the edge number and the option's text as the inlet configuration
  // name.
  EXPECT_EQ(e.Choose(kTaperedInletEdgeLabel, "Beveled Edges (1.5:1) (Ke=0.2)").reply, kEditKept);
  EXPECT_EQ(e.culvert.m_taperedInletEdge, 3);
  EXPECT_EQ(e.culvert.m_inletConfigurationName, "Beveled Edges (1.5:1) (Ke=0.2)");
}

// Walks one culvert from single to double broken-back, back to single and then to a straight
// barrel with a tapered inlet. The break point must survive the first two steps, and the embedment
// must be dropped.
TEST_F(CulvertSheetTest, CulvertTypeChangesCarryTheBreakPointAndDropTheBed) {
  EQV7CulvertCalcs c = SheetCulvert();
  c.m_brokenBackData.SetBrokenBackType(1);
  c.m_siteData.m_breakStation = 40;
  c.m_siteData.m_breakElevation = 99.6;
  c.m_embedmentDepth = 3;  // left over from a straight barrel
  EditedCulvert e(c);
  EXPECT_EQ(e.Choose(kCulvertTypeLabel, kDoubleBrokenBackOption).reply, kEditKept);
  EXPECT_EQ(e.culvert.m_brokenBackData.m_brokenBackType, 2);
  // The upper barrel keeps a type of its own, which has to change together with the outer one.
  EXPECT_EQ(e.culvert.m_brokenBackData.m_upperBarrel.m_brokenBackType, 2);
  // The single break at station 40, elevation 99.6, becomes the upper break of the double type.
  EXPECT_DOUBLE_EQ(e.culvert.m_siteData.m_upperBreakStation, 40);
  EXPECT_DOUBLE_EQ(e.culvert.m_siteData.m_upperBreakElevation, 99.6);
  EXPECT_DOUBLE_EQ(e.culvert.m_embedmentDepth, 0);
  EXPECT_EQ(e.culvert.m_siteData.m_siteDataOption, 2);
  EXPECT_EQ(e.Shown(kUpperBreakStationLabel), "40.000");
  EXPECT_GT(e.Row(kUpperMiddleSectionMaterialLabel), 0);

  // Back to single with its own break unset: the upper break comes down.
  e.culvert.m_siteData.m_breakStation = 0;
  // A break of station 0 and elevation 0 counts as unset, so the return to single may fill it from
  // the upper break. The fields are cleared directly in the record, hence the refill by hand
  // before the next choice.
  e.culvert.m_siteData.m_breakElevation = 0;
  FillCulvertInputGrid(e.culvert, e.grid, e.reload, true);
  EXPECT_EQ(e.Choose(kCulvertTypeLabel, kSingleBrokenBackOption).reply, kEditKept);
  EXPECT_DOUBLE_EQ(e.culvert.m_siteData.m_breakStation, 40);
  EXPECT_DOUBLE_EQ(e.culvert.m_siteData.m_breakElevation, 99.6);

  // An entrance type makes the barrel straight; the option row comes back.
  EXPECT_EQ(e.Choose(kCulvertTypeLabel, "Side Tapered, Rectangular Face").reply, kEditKept);
  // The culvert type row offers broken-back types and entrance types in one list. Choosing an
  // entrance type sets the inlet type to 3 and also returns the broken-back type to 0.
  EXPECT_EQ(e.culvert.m_brokenBackData.m_brokenBackType, 0);
  EXPECT_EQ(e.culvert.m_inletType, 3);
  EXPECT_GT(e.Row(kSiteDataOptionLabel), 0);
  EXPECT_GT(e.Row(kFaceWidthLabel), 0);
}

// Choosing another shape resets material, inlet and edge to their first entries and then takes the
// size from the new shape's tables. Running it in both unit systems shows that the result does not
// depend on the display.
TEST_F(CulvertSheetTest, AShapeChangeStartsOverFromTheClampedSize) {
  for (bool si : {false, true}) {
    SCOPED_TRACE(si ? "SI" : "U.S.");
    SetUnitSystemFlag(si ? 1 : 0);
    EQV7CulvertCalcs c = SheetCulvert();
    // The starting values are away from the defaults, so each reset checked below is a visible
    // change. The size index 3 is kept, as it also exists in the new table.
    c.m_material = 3;
    c.m_inletType = 2;
    c.m_inletConfiguration = 4;
    c.m_taperedInletEdge = 3;
    c.m_sizeCategory = 7;  // beyond the pipe arch's categories: the last one
    c.m_sizeTable = 0;
    c.m_sizeIndex = 3;
    // Rows 1 to 19 of column 1 hold the outline, the crown being twice the row number, so the last
    // crown is 2 x 19 = 38.
    for (int r = 1; r <= 19; ++r) {
      c.m_shapeStations[r][1] = r;  // an outline of the culvert at position 1
      c.m_shapeCrowns[r][1] = 2.0 * r;
    }
    EditedCulvert e(c);
    const std::vector<std::vector<double>> outline = e.culvert.m_shapeStations;
    EXPECT_EQ(e.Choose(kShapeLabel, "Pipe Arch").reply, kEditKept);
    // A reference, not a copy: the checks after the second choice read the culvert as it is by
    // then.
    const EQV7CulvertCalcs& x = e.culvert;
    EXPECT_EQ(x.m_shapeCode, 4);
    EXPECT_EQ(x.m_material, 1);
    EXPECT_EQ(x.m_materialName, "Corrugated Steel");
    EXPECT_EQ(x.m_inletType, 1);
    EXPECT_EQ(x.m_inletConfiguration, 0);
    EXPECT_EQ(x.m_taperedInletEdge, 1);
    // The n of the new material, corrugated steel, replaces the old one.
    EXPECT_DOUBLE_EQ(x.m_manningsN, 0.024);
    // Corrugated steel's last category ("3 x 1 in"), size 3, from inches by hand.
    const ShapeDbMaterial& steel = g_shapeDatabase[3].m_materials[0];
    // Shape and material codes count from 1 and the database lists from 0, so shape 4 and material
    // 1 are read at [3] and [0].
    const ShapeDbSizeTable& table = steel.m_categories.back().m_englishTables[0];
    EXPECT_EQ(x.m_sizeCategory, static_cast<int>(steel.m_categories.size()) - 1);
    // The parameter names are asserted first, because the next two checks take span and rise by
    // position. The table is in inches and the culvert in ft, hence the division by 12.
    ASSERT_EQ(table.m_parameters[0].m_name, "Span");
    ASSERT_EQ(table.m_parameters[1].m_name, "Rise");
    EXPECT_NEAR(x.m_span, table.m_parameters[0].m_values[3] / 12.0, 1e-12);
    EXPECT_NEAR(x.m_rise, table.m_parameters[1].m_values[3] / 12.0, 1e-12);
    // A shape change clears the full size as well, unlike the material change in the next test,
    // which keeps it.
    EXPECT_DOUBLE_EQ(x.m_originalSpan, 0);
    EXPECT_DOUBLE_EQ(x.m_originalRise, 0);
    EXPECT_EQ(x.m_shapeStations, outline);  // held in ft whatever the display
    EXPECT_DOUBLE_EQ(x.m_shapeCrowns[19][1], 38.0);

    // To the user-defined shape: its category has no size table, so no size; the outline stays.
    EXPECT_EQ(e.Choose(kShapeLabel, "User Defined").reply, kEditKept);
    EXPECT_EQ(x.m_shapeCode, 5);
    EXPECT_DOUBLE_EQ(x.m_span, 0);
    EXPECT_DOUBLE_EQ(x.m_rise, 0);
    EXPECT_EQ(x.m_shapeStations, outline);
    EXPECT_GT(e.Row(kCoordinatesLabel), 0);
  }
}

// A broken-back culvert has a material row for each section. The upper one writes the main
// material and its n and clears the span but not the original span; the lower one writes the
// runout material, name and n.
TEST_F(CulvertSheetTest, AMaterialChangeKeepsTheFullSizeAndTheLowerMaterialItsN) {
  EQV7CulvertCalcs c = SheetCulvert();
  c.m_inletConfiguration = 3;
  c.m_brokenBackData.SetBrokenBackType(1);
  EditedCulvert e(c);
  EXPECT_EQ(e.Choose(kUpperSectionMaterialLabel, "Corrugated Steel").reply, kEditKept);
  EXPECT_EQ(e.culvert.m_material, 2);
  EXPECT_DOUBLE_EQ(e.culvert.m_manningsN, 0.024);
  // The working span goes to 0 while the original span keeps the 4 ft, and the diameter row reads
  // the former.
  EXPECT_DOUBLE_EQ(e.culvert.m_span, 0);
  EXPECT_DOUBLE_EQ(e.culvert.m_originalSpan, 4);
  EXPECT_EQ(e.culvert.m_inletConfiguration, 0);
  EXPECT_EQ(e.Shown(kDiameterLabel),
            "0.000");  // a pipe shows its span; the full one waits for a bed

  EXPECT_EQ(e.Choose(kLowerSectionMaterialLabel, "PVC").reply, kEditKept);
  EXPECT_EQ(e.culvert.m_brokenBackData.m_runoutMaterial, 5);
  EXPECT_EQ(e.culvert.m_brokenBackData.m_runoutMaterialName, "PVC");
  EXPECT_DOUBLE_EQ(e.culvert.m_brokenBackData.m_runoutManningsN, 0.011);
  EXPECT_EQ(e.Shown(kLowerNLabel), "0.011");
}

// Embedding switches the culvert to another material entry with fewer inlets, so a stored inlet
// index can end up past the list. An edit of 6 in must pull index 1 back to 0, update the name and
// leave the combo with the one remaining option.
TEST_F(CulvertSheetTest, EmbeddingClampsTheInletToTheEmbeddedTable) {
  SheetShapeDatabase db;
  // The fixture's circular concrete embeds as its table's second material, which has one inlet.
  EQV7CulvertCalcs c = SheetCulvert();
  c.m_inletConfiguration = 1;
  EditedCulvert e(c);
  EXPECT_EQ(e.Edit(kEmbedmentDepthLabel, "6").reply, kEditKept);
  EXPECT_EQ(e.culvert.m_inletConfiguration, 0);
  EXPECT_EQ(e.culvert.m_inletConfigurationName, "Thin Wall Projecting (Ke=0.9)");
  EXPECT_EQ(ChoiceOptions(e.grid, e.Row(kInletConfigurationLabel)),
            std::vector<std::string>{"Thin Wall Projecting (Ke=0.9)"});

  // This is the test's own copy, untouched by the edit above. The clamp is called without a grid
  // to show that it corrects the entrance type as well as the inlet configuration.
  c.m_inletType = 2;  // beyond the embedded material's one entrance type
  c.m_embedmentDepth = 6;
  ClampEmbeddedInletSelection(c);
  EXPECT_EQ(c.m_inletType, 1);
  EXPECT_EQ(c.m_inletConfiguration, 0);
}

// Without a database entry for its shape, a culvert keeps only the rows that need none. They must
// go on working, and a choice of a known shape must lead back to the full grid.
TEST_F(CulvertSheetTest, AShapeOutsideTheDatabaseReadsOnlyItsNameShapeAndSite) {
  for (bool empty : {false, true}) {
    SCOPED_TRACE(empty ? "empty database" : "shape 12");
    // Emptied before the culvert's grid is filled, so the fill itself has to cope with having no
    // shapes.
    if (empty) ResetShapeDatabase();
    EQV7CulvertCalcs c = SheetCulvert();
    c.m_shapeCode = 12;
    EditedCulvert e(c);
    EXPECT_EQ(e.Edit(kNameLabel, "Renamed").reply, kEditKept);
    EXPECT_EQ(e.culvert.m_name, "Renamed");
    EXPECT_EQ(e.Edit(kInletElevationLabel, "101").reply, kEditKept);
    EXPECT_DOUBLE_EQ(e.culvert.m_siteData.m_inletElevation, 101);
    // The record's own rows are not shown; their labels are refused all the same, numbers and
    // choices alike (asked on a site row of each kind, relabelled).
    const struct {
      const char* label;
      const char* row;
    } foreign[] = {{kDiameterLabel, kInletElevationLabel},
                   {kManningsNLabel, kInletElevationLabel},
                   {kMaterialLabel, kSiteDataOptionLabel},
                   {kCulvertTypeLabel, kSiteDataOptionLabel}};
    // A number label is put on a number row and a choice label on a combo row, so the cell kind
    // fits and the refusal comes from the label's rule. The original label is put back, since the
    // next pass looks the row up by it.
    for (const auto& f : foreign) {
      int row = e.Row(f.row);
      ASSERT_GT(row, 0);
      e.grid.SetText(row, 0, f.label);
      EXPECT_FALSE(ReadCulvertInputGrid(e.culvert, e.grid, row, 0)) << f.label;
      e.grid.SetText(row, 0, f.row);
    }
    if (empty) {
      // The shape combo has nothing to offer, and neither filling nor reading the grid may have
      // added shapes to the empty database.
      EXPECT_TRUE(ChoiceOptions(e.grid, e.Row(kShapeLabel)).empty());
      EXPECT_TRUE(g_shapeDatabase.empty());
      continue;
    }
    EXPECT_EQ(e.Choose(kShapeLabel, "Circular").reply, kEditKept);
    EXPECT_EQ(e.culvert.m_shapeCode, 1);
    EXPECT_GT(e.Row(kDiameterLabel), 0);
  }
}

// Shape, material, category, table and size are corrected in that order, each against the list the
// previous one selected. Where a level has no entries the walk ends, and the deeper indices stay
// as they were.
TEST_F(CulvertSheetTest, RefreshClampsEachLevelAndStopsWhereTheDatabaseEnds) {
  struct Case {
    const char* name;
    int shape, material, category, table, size;
    int shapeAfter, materialAfter, categoryAfter, tableAfter, sizeAfter;
    bool sized;  // span and rise come from the size
  };
  // Shape and material count from 1, the rest from 0. Past the end, shape, material and category
  // go to the last entry, such as 40 to 11 and 9 to 4, and size 999 goes to 0. In the case without
  // categories the 4, 4 and 999 remain; in the one without tables category 3 becomes 0 but table 3
  // and size 999 remain.
  const Case cases[] = {
      {"in range", 4, 1, 1, 0, 2, 4, 1, 1, 0, 2, true},
      {"shape beyond: the last, which has no sizes", 40, 1, 0, 0, 0, 11, 1, 0, 0, 0, false},
      {"material beyond", 4, 9, 0, 0, 0, 4, 4, 0, 0, 0, true},
      {"category beyond", 4, 1, 5, 0, 0, 4, 1, 1, 0, 0, true},
      {"table beyond", 4, 1, 0, 3, 0, 4, 1, 0, 0, 0, true},
      {"size beyond", 4, 1, 0, 0, 999, 4, 1, 0, 0, 0, true},
      {"no categories", 1, 1, 4, 4, 999, 1, 1, 4, 4, 999, false},
      {"a category without tables", 5, 1, 3, 3, 999, 5, 1, 0, 3, 999, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    EQV7CulvertCalcs c = SheetCulvert();
    c.m_shapeCode = k.shape;
    c.m_material = k.material;
    c.m_sizeCategory = k.category;
    c.m_sizeTable = k.table;
    c.m_sizeIndex = k.size;
    // Cleared so that a positive span afterwards can only have come from the size table.
    c.m_span = c.m_rise = 0;
    RefreshCulvertSizeFromShapeDb(c);
    EXPECT_EQ(c.m_shapeCode, k.shapeAfter);
    EXPECT_EQ(c.m_material, k.materialAfter);
    EXPECT_EQ(c.m_sizeCategory, k.categoryAfter);
    EXPECT_EQ(c.m_sizeTable, k.tableAfter);
    EXPECT_EQ(c.m_sizeIndex, k.sizeAfter);
    EXPECT_EQ(c.m_span > 0, k.sized);
    EXPECT_DOUBLE_EQ(c.m_originalSpan, 4.0);  // the full span is never touched
  }
  ResetShapeDatabase();
  EQV7CulvertCalcs c = SheetCulvert();
  // With an empty database there is no last shape to fall back on, so 40 must stay and nothing may
  // be indexed.
  c.m_shapeCode = 40;
  RefreshCulvertSizeFromShapeDb(c);
  EXPECT_EQ(c.m_shapeCode, 40);
  EXPECT_TRUE(g_shapeDatabase.empty());
}

// The loader copies a size's point set into one column of the station, crown and invert arrays. It
// must either write the column or leave the record alone, so each guard case breaks a single
// precondition.
TEST_F(CulvertSheetTest, AnOutlineLoadsIntoTheCulvertsOwnColumnOrNotAtAll) {
  EQV7CulvertCalcs ellipse = SheetCulvert();
  ellipse.m_shapeCode = 3;
  ellipse.m_material = 2;
  ellipse.m_sizeIndex = 1;
  // Follows the culvert's codes: shape 3 and material 2 are entries [2] and [1], and size index 1
  // is the key of the point set.
  const ShapeDbSizeTable& table =
      g_shapeDatabase[2].m_materials[1].m_categories[0].m_englishTables[0];
  const std::vector<DoubleTriple>& points = table.m_pointSets.at(1);
  // The loop below reads 19 points by index, so the number is asserted first.
  ASSERT_EQ(points.size(), 19u);

  EQV7CulvertCalcs loaded = ellipse;
  LoadCulvertShapeGeometry(loaded, 1);
  // Point k goes to row k + 1, as row 0 is not part of the outline. The column is the culvert's
  // position, here 1; column 0 must stay at 0.
  for (int k = 0; k < 19; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(loaded.m_shapeStations[k + 1][1], points[k].x);
    EXPECT_EQ(loaded.m_shapeCrowns[k + 1][1], points[k].top);
    EXPECT_EQ(loaded.m_shapeInverts[k + 1][1], points[k].bottom);
    EXPECT_EQ(loaded.m_shapeStations[k + 1][0], 0.0);  // another culvert's column
  }
  EXPECT_EQ(loaded.m_workingPointCount, table.m_pointCount);
  EXPECT_EQ(loaded.m_plotPointCount, table.m_pointCount);
  // The row after the nineteenth point is left at 0.
  EXPECT_EQ(loaded.m_shapeStations[20][1], 0.0);

  struct Guard {
    const char* name;
    std::function<void(EQV7CulvertCalcs&)> damage;
    int position;
  };
  // The first five cases point an index past the database. The next two damage the target: with 19
  // rows the last index is 18, so row 19 is missing, and a row resized to 1 has column 0 but not
  // column 1. The last keeps the record whole and asks for a column that is not there.
  const Guard guards[] = {
      {"shape beyond", [](EQV7CulvertCalcs& c) { c.m_shapeCode = 30; }, 1},
      {"material beyond", [](EQV7CulvertCalcs& c) { c.m_material = 9; }, 1},
      {"category beyond", [](EQV7CulvertCalcs& c) { c.m_sizeCategory = 9; }, 1},
      {"table beyond", [](EQV7CulvertCalcs& c) { c.m_sizeTable = 9; }, 1},
      {"size beyond the point sets", [](EQV7CulvertCalcs& c) { c.m_sizeIndex = 9999; }, 1},
      {"19 rows", [](EQV7CulvertCalcs& c) { c.m_shapeCrowns.resize(19); }, 1},
      {"a row without the column", [](EQV7CulvertCalcs& c) { c.m_shapeInverts[7].resize(1); }, 1},
      {"position beyond the columns", [](EQV7CulvertCalcs&) {}, 7},
  };
  for (const Guard& g : guards) {
    SCOPED_TRACE(g.name);
    EQV7CulvertCalcs c = ellipse;
    g.damage(c);
    // Taken after the damage, which changes the record itself; the comparison is then about the
    // loader alone.
    const std::string before = CulvertRecordText(c);
    LoadCulvertShapeGeometry(c, g.position);
    EXPECT_EQ(CulvertRecordText(c), before);
  }
  // The fixture's box sizes have no outlines.
  SheetShapeDatabase db;
  // A valid shape whose sizes lack point sets must also leave the record unchanged. The fixture
  // database is in force from here on, so the table and points taken from the earlier one are not
  // read again.
  EQV7CulvertCalcs box = SheetCulvert();
  box.m_shapeCode = kSheetBox;
  const std::string before = CulvertRecordText(box);
  LoadCulvertShapeGeometry(box, 0);
  EXPECT_EQ(CulvertRecordText(box), before);
}

}  // namespace

}  // namespace culvert_readback_test_file
