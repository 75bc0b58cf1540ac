// The alternatives' records: defaults, the choice tree from the shape database, the check
// passes, the write of a result row into a crossing, and the two requirements.
#include <gtest/gtest.h>

#include <limits>

#include "alternatives/alternatives_calc.h"
#include "crossing_fixtures.h"
#include "engine/barrel/shape_db_apply.h"
#include "foundation/shape_db/shape_db.h"
#include "trial_fixtures.h"

namespace alternatives_calc_test_file {

namespace {

using namespace Alternatives;

// A snapshot holds copies of the two flags, so it keeps the state from before a call while the
// tree itself goes on changing.
struct Flags {
  bool enabled;
  bool checked;
};

// Every item's flags, shape by shape, in tree order.
std::vector<std::vector<Flags>> AllFlags(const std::vector<ShapeItem>& shapes) {
  std::vector<std::vector<Flags>> all;
  for (const ShapeItem& s : shapes) {
    // The shape's own flags open its list, and each material is followed at once by its inlets: a
    // shape with two materials of two inlets each gives 1 + 2 * (1 + 2) = 7 entries.
    std::vector<Flags> f{{s.m_enabled, s.m_checked}};
    for (const MaterialItem& m : s.m_materials) {
      f.push_back({m.m_enabled, m.m_checked});
      for (const InletConfigItem& i : m.m_inletConfigs) f.push_back({i.m_enabled, i.m_checked});
    }
    all.push_back(f);
  }
  return all;
}

// Sizes are compared before elements at both levels, so trees of different extent answer false and
// the indexing below stays in range for both arguments.
bool SameFlags(const std::vector<std::vector<Flags>>& a, const std::vector<std::vector<Flags>>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i].size() != b[i].size()) return false;
    for (size_t j = 0; j < a[i].size(); ++j)
      if (a[i][j].enabled != b[i][j].enabled || a[i][j].checked != b[i][j].checked) return false;
  }
  return true;
}

// The checked items as "shape/material/inlet" positions ("2", "2/3", "2/3/0"), 1-based shape
// and material as the culvert numbers them.
std::vector<std::string> Checked(const std::vector<ShapeItem>& shapes) {
  std::vector<std::string> out;
  for (const ShapeItem& s : shapes) {
    // The numbers come from the index each item carries, not from its place in the loop, so an
    // item with a wrong index shows up as a wrong position. Shape index 1 with material index 2
    // prints as "2/3", while the inlet index is printed as stored.
    const std::string sp = std::to_string(s.m_shapeIndex + 1);
    // Each level is listed on its own flag alone. A checked inlet under an unchecked material
    // still appears, so a missing parent is visible in the result.
    if (s.m_checked) out.push_back(sp);
    for (const MaterialItem& m : s.m_materials) {
      const std::string mp = sp + "/" + std::to_string(m.m_materialIndex + 1);
      if (m.m_checked) out.push_back(mp);
      for (const InletConfigItem& i : m.m_inletConfigs)
        if (i.m_checked) out.push_back(mp + "/" + std::to_string(i.m_inletConfigIndex));
    }
  }
  return out;
}

TEST(AlternativesInput, DefaultsTakeTheLowestCrestOnce) {
  ECrossing x = qv7test::TrialCrossing(112.0);
  x.m_roadway.m_roadwayType = 2;
  x.m_roadway.SetNumPoints(3);
  // The low point lies between the ends: the lowest of 113, 108.5 and 112 is the middle one, so
  // taking the first or the last elevation as the crest would fail below.
  x.m_roadway.m_stations = {0, 50, 100};
  x.m_roadway.m_elevations = {113.0, 108.5, 112.0};
  AlternativesCalc calc(x);
  const AlternativesInputCalc& in = calc.m_input;
  EXPECT_TRUE(in.m_shapes.empty());
  EXPECT_EQ(in.m_spanToRiseRatio, 2.0);
  EXPECT_EQ(in.m_riseIncrement, 0.5);
  EXPECT_EQ(in.m_maxNumBarrels, 1);
  EXPECT_EQ(in.m_minCover, 2.0);
  // No discharge is picked yet. An index of -1 lies outside the results, and both requirements are
  // expected to answer false for it.
  EXPECT_EQ(in.m_selectedFlowIndex, -1);
  EXPECT_EQ(in.m_designCriterion, 0);
  EXPECT_EQ(in.m_freeboard, 1.0);
  // The maximum headwater elevation starts at the crest itself, without the 1 ft of freeboard
  // taken off.
  EXPECT_EQ(in.m_maxHWElevation, 108.5);
  EXPECT_EQ(in.m_roadwayCrestElevation, 108.5);
  EXPECT_FALSE(in.m_useMinHWD);
  EXPECT_EQ(in.m_minHWD, 0.0);
  EXPECT_TRUE(in.m_useMaxHWD);
  EXPECT_EQ(in.m_maxHWD, 3.0);
  EXPECT_FALSE(in.m_outletNotSubmerged);
  // The input refers to the caller's crossing by address, so that crossing has to outlive it.
  EXPECT_EQ(in.m_crossing, &x);
  EXPECT_TRUE(calc.m_results.empty());
  // The working crossing is a copy: changing it leaves the engineer's crossing alone.
  calc.m_trialCrossing.m_culverts[0].m_rise = 9.0;
  EXPECT_EQ(x.m_culverts[0].m_rise, 3.0);
  // The crest was read when the calculation was built. Lowering the road to 100 ft afterwards
  // leaves 108.5 in the input, so a later change of the roadway needs a new object to be seen.
  x.m_roadway.m_elevations[1] = 100.0;
  EXPECT_EQ(calc.m_input.m_roadwayCrestElevation, 108.5);
}

TEST(AlternativesTree, PreChecksTheFirstCulvertsChoice) {
  // The fixture database has to stand before BuildItemTree runs, since the tree takes its items
  // from the shape database.
  qv7test::TrialShapeDatabase db;
  struct Case {
    const char* what;
    bool culvert;
    int shape, material, inlet;
    // The whole list is compared, so a case also fails when some item beyond the culvert's own
    // path is checked.
    std::vector<std::string> checked;
  };
  // The last row shows that the levels are matched from the top down: inlet 5 fits no item, yet
  // shape 2 and its material 1 stay checked.
  const Case cases[] = {
      {"no culvert", false, 0, 0, 0, {}},
      {"circle, concrete, projecting", true, 1, 1, 1, {"1", "1/1", "1/1/1"}},
      {"box, its third material, first inlet", true, 2, 3, 0, {"2", "2/3", "2/3/0"}},
      {"ellipse, steel, first inlet", true, 3, 2, 0, {"3", "3/2", "3/2/0"}},
      {"box, an inlet outside the list", true, 2, 1, 5, {"2", "2/1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ECrossing x = qv7test::TrialCrossing();
    if (!c.culvert)
      x.m_culverts.clear();
    else {
      x.m_culverts[0].m_shapeCode = c.shape;
      x.m_culverts[0].m_material = c.material;
      x.m_culverts[0].m_inletConfiguration = c.inlet;
    }
    AlternativesInputCalc in(&x);
    in.BuildItemTree();
    // One item is expected for every database shape, with or without a culvert. The missing
    // culvert only leaves the checks empty.
    ASSERT_EQ(in.m_shapes.size(), g_shapeDatabase.size());
    EXPECT_EQ(Checked(in.m_shapes), c.checked);
  }
}

TEST(AlternativesTree, MirrorsTheDatabaseWithTheFirstEntranceTypesInlets) {
  qv7test::TrialShapeDatabase db;
  ECrossing x = qv7test::TrialCrossing();
  AlternativesInputCalc in(&x);
  in.BuildItemTree();
  // The size is asserted, not just expected, because the references below index into the list and
  // would reach past its end if shapes were missing.
  ASSERT_EQ(in.m_shapes.size(), 5u);
  const ShapeItem& circle = in.m_shapes[0];
  EXPECT_EQ(circle.m_name, "Circle");
  EXPECT_EQ(circle.m_itemType, kShapeItem);
  ASSERT_EQ(circle.m_materials.size(), 2u);
  EXPECT_EQ(circle.m_materials[1].m_name, "Plastic");
  EXPECT_EQ(circle.m_materials[1].m_itemType, kMaterialItem);
  EXPECT_EQ(circle.m_materials[1].m_shapeIndex, 0);
  ASSERT_EQ(circle.m_materials[0].m_inletConfigs.size(), 2u);
  // An inlet carries the indexes of its shape and material as well as its own, so its place in the
  // tree can be told from the item alone.
  const InletConfigItem& projecting = circle.m_materials[0].m_inletConfigs[1];
  EXPECT_EQ(projecting.m_name, "Projecting");
  EXPECT_EQ(projecting.m_itemType, kInletConfigItem);
  EXPECT_EQ(projecting.m_shapeIndex, 0);
  EXPECT_EQ(projecting.m_materialIndex, 0);
  EXPECT_EQ(projecting.m_inletConfigIndex, 1);
  EXPECT_EQ(in.m_shapes[3].m_materials[1].m_name, "Aluminum");
  EXPECT_EQ(in.m_shapes[3].m_materials[1].m_inletConfigs[0].m_name, "Mitered");
}

TEST(AlternativesTree, FifthShapeIsDisabledWithItsChecksKept) {
  // The run with four shapes is the counterpart: no index reaches 4 there, so every item must be
  // enabled.
  for (int shapes : {5, 4}) {
    SCOPED_TRACE(shapes);
    qv7test::TrialShapeDatabase db(shapes);
    ECrossing x = qv7test::TrialCrossing();
    // Only the five-shape database has a shape 5 to choose. With four shapes the crossing keeps
    // the fixture's own culvert.
    if (shapes == 5) x.m_culverts[0].m_shapeCode = 5;
    AlternativesInputCalc in(&x);
    in.BuildItemTree();
    const auto flags = AllFlags(in.m_shapes);
    // Index 4 is the fifth shape, and its materials and inlets are expected to be disabled along
    // with it.
    for (size_t s = 0; s < flags.size(); ++s)
      for (const Flags& f : flags[s]) EXPECT_EQ(f.enabled, s != 4) << "shape " << s;
    if (shapes == 5) {
      EXPECT_EQ(Checked(in.m_shapes), (std::vector<std::string>{"5", "5/1", "5/1/0"}));
      // Being checked is not enough: the shape keeps its check from the culvert, but as a disabled
      // item it does not count as chosen.
      EXPECT_FALSE(in.m_shapes[4].IsChosen());
    }
  }
}

TEST(AlternativesTree, FilledTreeIsKeptAndEmptyDatabaseGivesNone) {
  ECrossing x = qv7test::TrialCrossing();
  {
    qv7test::TrialShapeDatabase db;
    AlternativesInputCalc in(&x);
    in.BuildItemTree();
    // All three edits differ from what a fresh build for this crossing gives, so a rebuild that
    // overwrote the user's choices would change the snapshot.
    in.m_shapes[2].SetChecked(true);
    in.m_shapes[0].m_materials[0].m_inletConfigs[0].SetChecked(false);
    in.m_shapes[1].SetEnabled(false);
    const auto before = AllFlags(in.m_shapes);
    // A second call must neither append another five shapes nor reset flags, which makes it
    // harmless to call again on a filled tree.
    in.BuildItemTree();
    EXPECT_TRUE(SameFlags(AllFlags(in.m_shapes), before));
    EXPECT_EQ(in.m_shapes.size(), 5u);
  }
  ResetShapeDatabase();
  // A new input is needed here, because one whose tree is already filled would keep it whatever
  // the database holds.
  AlternativesInputCalc empty(&x);
  empty.BuildItemTree();
  EXPECT_TRUE(empty.m_shapes.empty());
}

TEST(AlternativesTree, FlagsPassDownToEveryItemAndChecksUp) {
  qv7test::TrialShapeDatabase db;
  ECrossing x = qv7test::TrialCrossing();  // circle, concrete, headwall checked
  AlternativesInputCalc in(&x);
  in.BuildItemTree();

  // Down: whatever the items' own state.
  ShapeItem& ellipse = in.m_shapes[2];
  // One inlet is disabled first, to show that the check reaches a disabled item and that enabling
  // the shape afterwards enables that inlet again.
  ellipse.m_materials[0].m_inletConfigs[0].m_enabled = false;
  ellipse.SetChecked(true);
  ellipse.SetEnabled(true);
  const auto on = AllFlags(in.m_shapes);
  for (const Flags& f : on[2]) EXPECT_TRUE(f.enabled && f.checked);
  ellipse.SetChecked(false);
  const auto off = AllFlags(in.m_shapes);
  for (const Flags& f : off[2]) EXPECT_FALSE(f.checked);

  // Up: unchecking the only checked inlet keeps its material and shape checked.
  InletConfigItem& headwall = in.m_shapes[0].m_materials[0].m_inletConfigs[0];
  headwall.SetChecked(false);
  // The pass upward only sets checks and never clears them. Clearing a parent therefore takes a
  // SetChecked(false) on the parent itself, which also clears everything below it.
  UpdateShapeChecks(in.m_shapes);
  EXPECT_TRUE(in.m_shapes[0].m_checked);
  EXPECT_TRUE(in.m_shapes[0].m_materials[0].m_checked);

  // An inlet checked under an unchecked material checks the material and the shape.
  in.m_shapes[0].m_materials[1].m_inletConfigs[0].SetChecked(true);
  in.m_shapes[3].m_materials[1].m_inletConfigs[0].SetChecked(true);
  UpdateShapeChecks(in.m_shapes);
  EXPECT_TRUE(in.m_shapes[0].m_materials[1].m_checked);
  EXPECT_TRUE(in.m_shapes[3].m_checked);
  EXPECT_TRUE(in.m_shapes[3].m_materials[1].m_checked);
  // Only the material above the checked inlet is set; its sibling under the same shape stays as it
  // was.
  EXPECT_FALSE(in.m_shapes[3].m_materials[0].m_checked);
  EXPECT_FALSE(in.m_shapes[2].m_checked);

  // A combination is chosen only where all three levels are enabled and checked.
  in.m_shapes[3].m_materials[1].m_enabled = false;
  // IsChosen looks at the item's own two flags and at neither its parent nor its children. With
  // the material disabled, the shape and the inlet still answer true, so a caller has to test all
  // three levels before using a combination.
  EXPECT_TRUE(in.m_shapes[3].IsChosen());
  EXPECT_FALSE(in.m_shapes[3].m_materials[1].IsChosen());
  EXPECT_TRUE(in.m_shapes[3].m_materials[1].m_inletConfigs[0].IsChosen());
}

TEST(AlternativesTree, SetItemCheckedTakesTheThreeLevelsOnly) {
  MaterialItem material;
  material.m_inletConfigs.resize(2);
  EXPECT_TRUE(SetItemChecked(material, true));
  EXPECT_TRUE(material.m_checked && material.m_inletConfigs[1].m_checked);
  InletConfigItem other;
  // The stored type number decides, not the C++ class: the object is still an inlet item, but with
  // type 3 the call answers false and leaves the flag alone.
  other.m_itemType = 3;
  EXPECT_FALSE(SetItemChecked(other, true));
  EXPECT_FALSE(other.m_checked);
}

TEST(AlternativesResults, NewRowIsZero) {
  // The type itself must give its numbers a start value, since plain int and double members
  // without one would hold nothing defined here.
  const AlternativesResultsCalc r;
  EXPECT_EQ(r.m_shape + r.m_material + r.m_inletConfig + r.m_numBarrels + r.m_category +
                r.m_sizeTable + r.m_sizeIndex,
            0);
  EXPECT_EQ(r.m_rise + r.m_span + r.m_culvertFlow + r.m_roadwayFlow + r.m_hwElevation +
                r.m_inletControlDepth + r.m_outletControlDepth + r.m_outletDepth +
                r.m_outletVelocity + r.m_hwOverD,
            0.0);
  EXPECT_TRUE(r.m_flowType.empty());
}

TEST(AlternativesResults, ApplyToCrossingWritesTheRowAndTheTabulatedSize) {
  qv7test::TrialShapeDatabase db;
  ECrossing x = qv7test::TrialCrossing();
  // The flag is set beforehand so that the expectation further down can show that writing a row
  // does not clear it.
  x.m_computed = true;
  AlternativesResultsCalc row;
  row.m_shape = 3;  // ellipse, concrete, headwall, "Large" of "Horizontal", second size: 5 x 3.5 ft
  row.m_material = 1;
  row.m_inletConfig = 0;
  row.m_numBarrels = 2;
  row.m_category = 0;
  row.m_sizeTable = 1;
  row.m_sizeIndex = 1;
  // The row's 3.25 and 4.75 differ from the table's 3.5 and 5.0, so the expectations can tell
  // which source each of the four dimensions came from.
  row.m_rise = 3.25;  // the size's own values replace these
  row.m_span = 4.75;
  // The return value separates three outcomes seen in this test: the parameter count of the size
  // table, -1 for a shape without one, and 0 for a crossing that has no culvert to write to.
  EXPECT_EQ(row.ApplyToCrossing(x), 2);  // the table's two parameters
  const EQV7CulvertCalcs& c = x.m_culverts[0];
  EXPECT_EQ(c.m_shapeCode, 3);
  EXPECT_EQ(c.m_material, 1);
  // The test gives the row codes only, so the material and inlet names have to be looked up in the
  // shape database.
  EXPECT_EQ(c.m_materialName, "Concrete");
  EXPECT_EQ(c.m_inletConfiguration, 0);
  EXPECT_EQ(c.m_inletConfigurationName, "Headwall");
  EXPECT_EQ(c.m_siteData.m_numberOfBarrels, 2);
  EXPECT_EQ(c.m_sizeCategory, 0);
  EXPECT_EQ(c.m_sizeTable, 1);
  EXPECT_EQ(c.m_sizeIndex, 1);
  EXPECT_DOUBLE_EQ(c.m_rise, 3.5);
  EXPECT_DOUBLE_EQ(c.m_span, 5.0);
  EXPECT_EQ(c.m_originalRise, 3.25);  // the full values are the row's
  EXPECT_EQ(c.m_originalSpan, 4.75);
  EXPECT_TRUE(x.m_computed);

  // A shape sized by rise keeps the row's values; a crossing without culverts is left alone.
  AlternativesResultsCalc box;
  // The same crossing is used again, so the values the ellipse left behind must be replaced, not
  // merged with the new row.
  box.m_shape = 2;
  box.m_material = 1;
  box.m_numBarrels = 1;
  box.m_rise = 2.5;
  box.m_span = 5.0;
  EXPECT_EQ(box.ApplyToCrossing(x), -1);  // no size table
  EXPECT_EQ(x.m_culverts[0].m_shapeCode, 2);
  EXPECT_EQ(x.m_culverts[0].m_rise, 2.5);
  EXPECT_EQ(x.m_culverts[0].m_span, 5.0);
  ECrossing none(false);
  EXPECT_EQ(box.ApplyToCrossing(none), 0);
  EXPECT_TRUE(none.m_culverts.empty());
}

// The requirements on a working crossing whose first culvert's results are set here.
AlternativesCalc CalcWithHeadwater(double hw, double rise, double invert, double crest) {
  ECrossing x = qv7test::TrialCrossing(crest);
  AlternativesCalc calc(x);
  // The input still holds the address of the local crossing, which ends with this function.
  // Clearing it keeps the returned object from carrying a dangling pointer; the checks work on the
  // trial crossing instead.
  calc.m_input.m_crossing = nullptr;
  calc.m_trialCrossing.m_culverts[0].m_rise = rise;
  EQV7Output& o = calc.m_trialCrossing.m_output;
  // A trial that computed its discharge: the crossing's and the culvert's headwater agree and
  // the culvert carries the discharge.
  o.m_culvertHeadwaterElev = {{0.0, 0.0}, {hw, 0.0}};
  // Index 0 is a zero entry and index 1 the discharge under test, which is why the tests ask for
  // index 1.
  o.m_headwaterElev = {0.0, hw};
  o.m_QP = {{0.0, 0.0}, {o.m_crossingFlow.GetFlowFromIndex(1), 0.0}};
  // HW/D is measured from this elevation: with an invert of 90 ft and a rise of 2 ft, a headwater
  // of 95 ft gives (95 - 90) / 2 = 2.5.
  o.m_inletInvertElev = {invert};
  return calc;
}

TEST(AlternativesCriteria, HeadwaterAtTheLimitPasses) {
  struct Case {
    const char* what;
    int criterion;
    double limit;  // the freeboard (criterion 0) or the maximum (criterion 1), ft
    double hw;     // ft
    bool passes;
  };
  // The limit itself passes under both criteria. The 98.001 ft of the last row would still be
  // below the 99 ft that the default freeboard allows, so its failure shows that the given maximum
  // is judged instead.
  const Case cases[] = {
      {"crest 100 less freeboard 1, at it", 0, 1.0, 99.0, true},
      {"crest 100 less freeboard 1, above", 0, 1.0, 99.01, false},
      {"crest 100 less freeboard 1, below", 0, 1.0, 90.0, true},
      {"maximum 98, at it", 1, 98.0, 98.0, true},
      {"maximum 98, above", 1, 98.0, 98.001, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AlternativesCalc calc = CalcWithHeadwater(c.hw, 2.0, 90.0, 100.0);
    calc.m_input.m_designCriterion = c.criterion;
    if (c.criterion == 0)
      calc.m_input.m_freeboard = c.limit;
    else
      calc.m_input.m_maxHWElevation = c.limit;
    EXPECT_EQ(calc.MeetsHeadwaterCriterion(1), c.passes);
  }
}

TEST(AlternativesCriteria, HeadwaterDepthOverRiseWithinEnabledLimits) {
  struct Case {
    const char* what;
    bool useMax;
    double maxHWD;
    bool useMin;
    double minHWD;
    double hw;  // ft, over an invert of 90 ft and a rise of 2 ft
    bool passes;
  };
  // The ratio is (hw - 90) / 2: 96 ft gives exactly 3 and 96.1 ft gives 3.05, while 92 ft gives 1
  // and 91.9 ft gives 0.95. A limit whose switch is off is ignored, so 150 ft, a ratio of 30,
  // passes with the maximum off.
  const Case cases[] = {
      {"maximum 3, at it", true, 3.0, false, 0.0, 96.0, true},
      {"maximum 3, above", true, 3.0, false, 0.0, 96.1, false},
      {"maximum off", false, 3.0, false, 0.0, 150.0, true},
      {"minimum 1, at it", false, 0.0, true, 1.0, 92.0, true},
      {"minimum 1, below", false, 0.0, true, 1.0, 91.9, false},
      {"minimum off", false, 0.0, false, 1.0, 90.5, true},
      {"between both", true, 3.0, true, 1.0, 94.0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AlternativesCalc calc = CalcWithHeadwater(c.hw, 2.0, 90.0, 100.0);
    calc.m_input.m_useMaxHWD = c.useMax;
    calc.m_input.m_maxHWD = c.maxHWD;
    calc.m_input.m_useMinHWD = c.useMin;
    calc.m_input.m_minHWD = c.minHWD;
    EXPECT_EQ(calc.MeetsHWDLimits(1), c.passes);
  }
}

// Only a trial whose analysis computed the discharge through the culvert can pass: a headwater
// that is the undefined mark or not a number, or a culvert that carries none of a positive
// discharge (the roadway takes it all), fails both requirements whatever the numbers say.
TEST(AlternativesCriteria, ATrialThatDidNotComputeTheDischargeNeverPasses) {
  // Comparisons with NaN are false, so a test that only asks whether the headwater is above the
  // limit would let it pass. The value has to be refused before the limits are compared.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    const char* what;
    double crossingHW;  // ft
    double culvertHW;   // ft
    double culvertQ;    // cfs, of the 100 cfs at index 1
    bool passes;
  };
  // A culvert need not carry the whole discharge: 40 of 100 cfs passes, while zero, a negative
  // flow and NaN do not.
  const Case cases[] = {
      {"computed", 95.0, 95.0, 100.0, true},
      {"part of the discharge over the road", 95.0, 95.0, 40.0, true},
      {"culvert carries nothing", 95.0, 95.0, 0.0, false},
      {"culvert flow not a number", 95.0, 95.0, nan, false},
      {"culvert flow negative", 95.0, 95.0, -1.0, false},
      {"crossing headwater undefined", kUndefinedValue, 95.0, 100.0, false},
      {"culvert headwater undefined", 95.0, kUndefinedValue, 100.0, false},
      {"crossing headwater not a number", nan, 95.0, 100.0, false},
      {"culvert headwater infinite", 95.0, inf, 100.0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The starting state passes everything: 95 ft is below the limit of 99 ft and its ratio of 2.5
    // is below 3. Each failure thus comes from the one value the case changes.
    AlternativesCalc calc = CalcWithHeadwater(95.0, 2.0, 90.0, 100.0);
    ASSERT_DOUBLE_EQ(calc.m_trialCrossing.m_output.m_crossingFlow.GetFlowFromIndex(1), 100.0);
    EQV7Output& o = calc.m_trialCrossing.m_output;
    o.m_headwaterElev[1] = c.crossingHW;
    o.m_culvertHeadwaterElev[1][0] = c.culvertHW;
    o.m_QP[1][0] = c.culvertQ;
    // The same answer is expected from all three calls, as a trial that did not compute the
    // discharge must fail both requirements too.
    EXPECT_EQ(calc.TrialComputed(1), c.passes);
    EXPECT_EQ(calc.MeetsHeadwaterCriterion(1), c.passes);
    EXPECT_EQ(calc.MeetsHWDLimits(1), c.passes);
  }
}

// The requirements judge the headwater a result row shows, the crossing's: a culvert headwater
// that would pass says nothing when the crossing's is higher.
TEST(AlternativesCriteria, TheCrossingsHeadwaterIsJudged) {
  AlternativesCalc calc = CalcWithHeadwater(95.0, 2.0, 90.0, 100.0);  // limit 99 ft, HW/D 3: 96 ft
  EQV7Output& o = calc.m_trialCrossing.m_output;
  // At 99.5 ft the crossing is above 99 ft and its ratio is 4.75, while the culvert's own
  // headwater stays at a passing 95 ft.
  o.m_headwaterElev[1] = 99.5;
  EXPECT_FALSE(calc.MeetsHeadwaterCriterion(1));
  EXPECT_FALSE(calc.MeetsHWDLimits(1));
  // Now the reverse: 95.5 ft gives a ratio of 2.75 and passes, although the culvert's 99.5 ft
  // would fail both limits.
  o.m_headwaterElev[1] = 95.5;
  o.m_culvertHeadwaterElev[1][0] = 99.5;
  EXPECT_TRUE(calc.MeetsHeadwaterCriterion(1));
  EXPECT_TRUE(calc.MeetsHWDLimits(1));
}

TEST(AlternativesCriteria, DischargeOutsideTheResultsNeverPasses) {
  AlternativesCalc calc = CalcWithHeadwater(95.0, 2.0, 90.0, 100.0);
  // The results hold indexes 0 and 1, so these are one before the start, the first past the end
  // and one far beyond. The index must be checked before any result is read.
  for (int f : {-1, 2, 40}) {
    EXPECT_FALSE(calc.MeetsHeadwaterCriterion(f)) << f;
    EXPECT_FALSE(calc.MeetsHWDLimits(f)) << f;
  }
}

}  // namespace

}  // namespace alternatives_calc_test_file
