// The culvert record: defaults and table sizes, setters, site-data slopes and copies.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "channel/channel_section.h"
#include "engine/barrel/culvert_calcs.h"
#include "foundation/shape_db/shape_db.h"

namespace culvert_record_test_file {

namespace {

// The slope getters return this mark instead of dividing when a segment has no horizontal length,
// so a caller has to test for it before using the slope. It is compared as a double, so the
// literal has to match the getters' value.
const double kUndefined = -9999.99;

// Pins what a freshly built record holds before any setter or set-up has run. A changed default or
// table size fails here first, before it shows as a shifted result elsewhere.
TEST(CulvertRecordDefaults, ValuesAndTableSizes) {
  const EQV7CulvertCalcs culvert;
  EXPECT_EQ(culvert.m_shapeCode, 1);
  EXPECT_EQ(culvert.m_material, 1);
  EXPECT_EQ(culvert.m_inletType, 1);
  EXPECT_EQ(culvert.m_inletConfiguration, 0);
  EXPECT_EQ(culvert.m_taperedInletEdge, 1);
  EXPECT_DOUBLE_EQ(culvert.m_manningsN, 0.012);
  EXPECT_DOUBLE_EQ(culvert.m_bottomManningsN, 0.0);
  EXPECT_EQ(culvert.m_siteData.m_numberOfBarrels, 1);
  EXPECT_EQ(culvert.m_siteData.m_siteDataOption, 2);
  EXPECT_EQ(culvert.m_setUpShapeCode, 5);
  EXPECT_TRUE(culvert.m_runAllFlows);
  EXPECT_EQ(culvert.m_name, "Culvert");
  EXPECT_TRUE(culvert.m_materialName.empty());
  EXPECT_TRUE(culvert.m_inletTypeName.empty());
  EXPECT_TRUE(culvert.m_inletConfigurationName.empty());
  EXPECT_EQ(culvert.m_numShapeCoords, 2);
  EXPECT_EQ(culvert.m_workingPointCount, 2);
  EXPECT_EQ(culvert.m_plotPointCount, 2);
  EXPECT_FALSE(culvert.IsEmbedded());
  EXPECT_EQ(culvert.m_brokenBackCalc, nullptr);
  EXPECT_EQ(culvert.m_channel, nullptr);
  EXPECT_EQ(culvert.GetNumEmbedCoordinates(), 0);

  // Holds a pointer into the record, not a copy, so the check reads the record's own table. The
  // pointers stay valid because the culvert lives until the test ends.
  struct TableCase {
    const char* name;
    const EQV7CulvertCalcs::Table* table;
    size_t rows;
    size_t columns;
  };
  // For a table with 0 rows the column figure is not compared, since there is no row to measure.
  // The widths of those tables are checked in the sizing tests below, once rows exist.
  const TableCase tables[] = {
      {"m_shapeStations", &culvert.m_shapeStations, 21, 7},
      {"m_shapeCrowns", &culvert.m_shapeCrowns, 21, 7},
      {"m_shapeInverts", &culvert.m_shapeInverts, 21, 7},
      // The depth tables are sized by the set-up, the profile tables by the first profile.
      {"m_hydraulicRadiusTable", &culvert.m_hydraulicRadiusTable, 0, 7},
      {"m_normalFlowTable", &culvert.m_normalFlowTable, 0, 7},
      {"m_depthTable", &culvert.m_depthTable, 0, 7},
      {"m_areaTable", &culvert.m_areaTable, 0, 7},
      {"m_topWidthTable", &culvert.m_topWidthTable, 0, 7},
      {"m_bottomShareTable", &culvert.m_bottomShareTable, 0, 7},
      {"m_profileWaterSurface", &culvert.m_profileWaterSurface, 0, 4},
      {"m_profileStations", &culvert.m_profileStations, 0, 4},
  };
  for (const TableCase& c : tables) {
    SCOPED_TRACE(c.name);
    // The sizes are asserted, not just expected: a wrong size ends the test at once, and the trace
    // names the table that caused it.
    ASSERT_EQ(c.table->size(), c.rows);
    for (const std::vector<double>& row : *c.table) {
      ASSERT_EQ(row.size(), c.columns);
      for (double v : row) {
        ASSERT_EQ(v, 0.0);
      }
    }
  }

  struct VectorCase {
    const char* name;
    const std::vector<double>* values;
    size_t size;
  };
  // Lengths differ on purpose: the arc radius squares have 3 entries where the other arc lists
  // have 2. The Manning's n table starts at 0 because it grows together with the depth tables.
  const VectorCase vectors[] = {
      {"m_lowFlowLimits", &culvert.m_lowFlowLimits, 7},
      {"m_orificeFlowLimits", &culvert.m_orificeFlowLimits, 7},
      {"m_orificeFactors", &culvert.m_orificeFactors, 7},
      {"m_lowFlowLossFactors", &culvert.m_lowFlowLossFactors, 7},
      {"m_inletControlTable", &culvert.m_inletControlTable, 11},
      {"m_manningsNTable", &culvert.m_manningsNTable, 0},
      {"m_arcRadii", &culvert.m_arcRadii, 2},
      {"m_arcJunctionHeights", &culvert.m_arcJunctionHeights, 2},
      {"m_arcRadiusSquares", &culvert.m_arcRadiusSquares, 3},
      {"m_arcHalfAngles", &culvert.m_arcHalfAngles, 2},
      {"m_arcCornerAngles", &culvert.m_arcCornerAngles, 2},
  };
  for (const VectorCase& c : vectors) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(c.values->size(), c.size);
    for (double v : *c.values) {
      EXPECT_EQ(v, 0.0);
    }
  }
  EXPECT_TRUE(culvert.m_jumpPlotStations.empty());
  EXPECT_TRUE(culvert.m_contractionPlotStations.empty());
}

// Takes the depth tables through 0, 12, 41 and 5 rows. Row 3 lies below each of the nonzero sizes,
// so what is written there has to survive both the growth and the cut.
TEST(CulvertRecordSizing, DepthTablesKeepRowsAndAddZeros) {
  EQV7CulvertCalcs culvert;
  EXPECT_TRUE(culvert.m_depthTable.empty());
  culvert.SizeDepthTables(12);
  // Writing is possible only after the sizing call: the table had no rows before it, and indexing
  // a vector past its end is undefined.
  culvert.m_depthTable[3][2] = 1.5;
  culvert.m_manningsNTable[3] = 0.013;
  culvert.SizeDepthTables(41);
  for (const EQV7CulvertCalcs::Table* table :
       {&culvert.m_hydraulicRadiusTable, &culvert.m_normalFlowTable, &culvert.m_depthTable,
        &culvert.m_areaTable, &culvert.m_topWidthTable, &culvert.m_bottomShareTable}) {
    // The last row, index 40, was added by the second call, and column 6 is the last of 7.
    // Together they show that new rows come at full width and filled with zeros.
    ASSERT_EQ(table->size(), 41u);
    EXPECT_EQ(table->back().size(), 7u);
    EXPECT_EQ(table->back()[6], 0.0);
  }
  ASSERT_EQ(culvert.m_manningsNTable.size(), 41u);
  EXPECT_DOUBLE_EQ(culvert.m_depthTable[3][2], 1.5);
  EXPECT_DOUBLE_EQ(culvert.m_manningsNTable[3], 0.013);
  EXPECT_EQ(culvert.m_manningsNTable[40], 0.0);

  // Shrinking drops rows 5 to 40 and keeps rows 0 to 4, so the 1.5 in row 3 is still there. The
  // Manning's n table must follow to the same length, as it is indexed by the same rows.
  culvert.SizeDepthTables(5);
  EXPECT_EQ(culvert.m_areaTable.size(), 5u);
  EXPECT_EQ(culvert.m_manningsNTable.size(), 5u);
  EXPECT_DOUBLE_EQ(culvert.m_depthTable[3][2], 1.5);
  // The outline and profile tables are not depth tables.
  EXPECT_EQ(culvert.m_shapeStations.size(), 21u);
  EXPECT_TRUE(culvert.m_profileStations.empty());
}

// A record holds no profile rows until a computation asks for them; then it has all of them,
// zero, and a later call keeps what was written.
TEST(CulvertRecordSizing, ProfileTablesComeWithTheFirstProfile) {
  EQV7CulvertCalcs culvert;
  EXPECT_TRUE(culvert.m_profileStations.empty());
  EXPECT_TRUE(culvert.m_profileWaterSurface.empty());
  // Copying a record must not create the profile rows either; they stay absent until the copy
  // itself asks for them.
  const EQV7CulvertCalcs copy = culvert;
  EXPECT_TRUE(copy.m_profileStations.empty());

  culvert.EnsureProfileTables();
  for (const EQV7CulvertCalcs::Table* table :
       {&culvert.m_profileStations, &culvert.m_profileWaterSurface}) {
    ASSERT_EQ(table->size(), static_cast<size_t>(kProfileRows));
    for (const std::vector<double>& row : *table) {
      // Comparing with a whole row of zeros checks the width and the contents in one step.
      ASSERT_EQ(row, std::vector<double>(kProfileColumns, 0.0));
    }
  }
  // Row 571 has to lie below kProfileRows, since the index operator does no range check. The
  // values are nonzero so that a second call that cleared or rebuilt the tables would show.
  culvert.m_profileStations[571][0] = 12.5;
  culvert.m_profileWaterSurface[0][0] = 101.0;
  culvert.EnsureProfileTables();
  EXPECT_EQ(culvert.m_profileStations.size(), static_cast<size_t>(kProfileRows));
  EXPECT_EQ(culvert.m_profileStations[571][0], 12.5);
  EXPECT_EQ(culvert.m_profileWaterSurface[0][0], 101.0);
}

TEST(CulvertRecordSetters, EmbedmentNamesAndNumbers) {
  EQV7CulvertCalcs culvert;
  // The two depths bracket the threshold: 0.000001 still counts as not embedded and 0.000002 as
  // embedded, so a tiny rounding remainder does not turn embedment on.
  culvert.m_embedmentDepth = 0.000001;
  EXPECT_FALSE(culvert.IsEmbedded());
  culvert.m_embedmentDepth = 0.000002;
  EXPECT_TRUE(culvert.IsEmbedded());

  // A negative configuration index is raised to 0, while the name is stored as given. An index in
  // range, such as the 2 below, passes unchanged.
  culvert.SetInletConfiguration(-3, "Square Edge with Headwall");
  EXPECT_EQ(culvert.m_inletConfiguration, 0);
  EXPECT_EQ(culvert.m_inletConfigurationName, "Square Edge with Headwall");
  culvert.SetInletConfiguration(2, "Beveled Edge");
  EXPECT_EQ(culvert.m_inletConfiguration, 2);

  // A material of 0 is kept as it is and not replaced by the default of 1.
  culvert.SetMaterial(0, "Concrete");
  EXPECT_EQ(culvert.m_material, 0);
  EXPECT_EQ(culvert.m_materialName, "Concrete");

  culvert.SetInletType(3, "Side Tapered");
  EXPECT_EQ(culvert.m_inletType, 3);
  EXPECT_EQ(culvert.m_inletTypeName, "Side Tapered");
}

TEST(CulvertRecordSetters, EmbeddedOutlinePointsKeepTheirOrder) {
  EQV7CulvertCalcs culvert;
  // Negative values in y and z and a different number in nearly every place make a swapped axis, a
  // lost sign or a changed order visible.
  const double points[][3] = {{0.0, 1.0, 2.0}, {0.5, -1.25, 3.5}, {1.0, 4.0, -2.0}};
  for (const auto& p : points) {
    culvert.AddEmbedCoordinate(p[0], p[1], p[2]);
  }
  ASSERT_EQ(culvert.GetNumEmbedCoordinates(), 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_DOUBLE_EQ(culvert.GetEmbedCoordinateX(i), points[i][0]);
    EXPECT_DOUBLE_EQ(culvert.GetEmbedCoordinateY(i), points[i][1]);
    EXPECT_DOUBLE_EQ(culvert.GetEmbedCoordinateZ(i), points[i][2]);
  }
  culvert.ClearEmbedCoordinates();
  EXPECT_EQ(culvert.GetNumEmbedCoordinates(), 0);

  // The flag is set by hand because no set-up runs in this test; otherwise the clearing call would
  // have nothing to change.
  culvert.m_setUpDone = true;
  culvert.ClearSetUpDone();
  EXPECT_FALSE(culvert.m_setUpDone);
}

// The five codes are all different, so a selection that mixed up two of them, such as category and
// size table, would fail.
TEST(CulvertRecordSetters, ShapeDbSelectionCarriesTheCulvertsPosition) {
  EQV7CulvertCalcs culvert;
  culvert.m_shapeCode = 3;
  culvert.m_material = 2;
  culvert.m_sizeCategory = 1;
  culvert.m_sizeTable = 4;
  culvert.m_sizeIndex = 7;
  const ShapeDbSelection selection = culvert.GetShapeDbSelection();
  EXPECT_EQ(selection.m_shape, 3);
  EXPECT_EQ(selection.m_material, 2);
  EXPECT_EQ(selection.m_category, 1);
  EXPECT_EQ(selection.m_sizeTable, 4);
  EXPECT_EQ(selection.m_size, 7);
}

struct Point {
  double station;
  double elevation;
};

// Fills only the invert ends. With option 1 the whole-culvert slope is taken from the upstream and
// downstream toe points, which the caller has to set afterwards; with option 2 the invert ends are
// used.
SiteData MakeSite(int option, Point inlet, Point outlet) {
  SiteData site;
  site.m_siteDataOption = option;
  site.m_inletStation = inlet.station;
  site.m_inletElevation = inlet.elevation;
  site.m_outletStation = outlet.station;
  site.m_outletElevation = outlet.elevation;
  return site;
}

TEST(CulvertRecordSiteData, CulvertSlope) {
  struct Case {
    const char* what;
    SiteData site;
    double expected;
  };
  // The two data sets give different slopes, 0.5 / 50 = 0.01 from the inverts and 2 / 80 = 0.025
  // from the toes, so reading the wrong set cannot pass.
  SiteData toes = MakeSite(1, {0.0, 100.0}, {50.0, 99.5});
  toes.m_upstreamStation = 10.0;
  toes.m_upstreamElevation = 104.0;
  toes.m_downstreamStation = 90.0;
  toes.m_downstreamElevation = 102.0;
  // The slope is the drop over the absolute distance, positive when falling to the outlet.
  // Reversed ends therefore give -0.5 / 50 = -0.01: the sign comes from the elevations alone. A
  // difference of 0.00005 counts as level and gives exactly 0, not -0.000001.
  const Case cases[] = {
      {"invert data", MakeSite(2, {0.0, 100.0}, {50.0, 99.5}), (100.0 - 99.5) / 50.0},
      {"drop within 1e-4", MakeSite(2, {0.0, 100.0}, {50.0, 100.00005}), 0.0},
      {"no horizontal distance", MakeSite(2, {10.0, 100.0}, {10.0, 99.5}), kUndefined},
      {"ends reversed", MakeSite(2, {50.0, 99.5}, {0.0, 100.0}), (99.5 - 100.0) / 50.0},
      {"toe data", toes, (104.0 - 102.0) / (90.0 - 10.0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_DOUBLE_EQ(c.site.GetCulvertSlope(), c.expected);
  }
}

// A single break splits the barrel in two and a double break in three. With the points below, the
// single break gives 10 / 40 = 0.25 and 5 / 60, the double break 4 / 30, 10 / 30 and 1 / 40. The
// slopes all differ, so a getter that took the wrong break point would fail.
TEST(CulvertRecordSiteData, BrokenBackSegmentSlopes) {
  // Inlet (0, 110), single break (40, 100), double breaks (30, 106) and (60, 96), outlet (100, 95).
  SiteData site = MakeSite(1, {0.0, 110.0}, {100.0, 95.0});
  site.m_breakStation = 40.0;
  site.m_breakElevation = 100.0;
  site.m_upperBreakStation = 30.0;
  site.m_upperBreakElevation = 106.0;
  site.m_lowerBreakStation = 60.0;
  site.m_lowerBreakElevation = 96.0;
  // The toe data differ on purpose: the segments always use the invert data.
  site.m_upstreamStation = -20.0;
  site.m_upstreamElevation = 200.0;
  site.m_downstreamStation = 300.0;
  site.m_downstreamElevation = 10.0;

  struct Case {
    const char* what;
    double actual;
    double expected;
  };
  // Each slope is computed while the list is being built, so the later changes to the site do not
  // alter the entries already in it.
  std::vector<Case> cases = {
      {"upper, single", site.GetUpperBarrelSlope(false), (110.0 - 100.0) / 40.0},
      {"upper, double", site.GetUpperBarrelSlope(true), (110.0 - 106.0) / 30.0},
      {"steep", site.GetSteepBarrelSlope(), (106.0 - 96.0) / 30.0},
      {"runout, single", site.GetRunoutBarrelSlope(false), (100.0 - 95.0) / 60.0},
      {"runout, double", site.GetRunoutBarrelSlope(true), (96.0 - 95.0) / 40.0},
  };
  // Switching the option must leave the segment slopes as they were, in contrast to the
  // whole-culvert slope, which depends on it.
  site.m_siteDataOption = 2;
  cases.push_back(
      {"upper, single, option 2", site.GetUpperBarrelSlope(false), (110.0 - 100.0) / 40.0});
  cases.push_back(
      {"runout, double, option 2", site.GetRunoutBarrelSlope(true), (96.0 - 95.0) / 40.0});

  // The outlet lies at 99.995 against a break at 100. So small a drop is taken as level, and the
  // result is 0 rather than 0.005 / 60.
  SiteData flatRunout = site;
  flatRunout.m_outletElevation = flatRunout.m_breakElevation - 0.005;
  cases.push_back({"runout 0.005 below the break", flatRunout.GetRunoutBarrelSlope(false), 0.0});

  // Both breaks now stand at station 30. The steep segment has a drop of 10 but no length, which
  // gives the undefined mark instead of a division by zero.
  SiteData verticalSteep = site;
  verticalSteep.m_lowerBreakStation = verticalSteep.m_upperBreakStation;
  cases.push_back({"equal break stations", verticalSteep.GetSteepBarrelSlope(), kUndefined});

  // The break at 112 stands above the inlet at 110. The plain quotient would be -2 / 40 = -0.05,
  // but the upper segment's slope is held at 0, while the whole-culvert slope keeps its negative
  // sign.
  SiteData adverseUpper = site;
  adverseUpper.m_breakElevation = 112.0;
  cases.push_back({"adverse upper segment", adverseUpper.GetUpperBarrelSlope(false), 0.0});

  // With the inlet at station 80 and the break at 40 the signed distance is -40. Its absolute
  // value is used, so the slope stays 0.25.
  SiteData reversedStations = site;
  reversedStations.m_inletStation = 80.0;
  cases.push_back({"upper distance taken absolute", reversedStations.GetUpperBarrelSlope(false),
                   (110.0 - 100.0) / 40.0});

  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_DOUBLE_EQ(c.actual, c.expected);
  }
}

// Copies share one calculator through the shared pointer, so a change made through one record is
// seen by the others. It lives until the last record holding it lets go.
TEST(CulvertRecordCopy, BrokenBackCalculatorIsSharedAndOutlivesTheSource) {
  auto source = std::make_unique<EQV7CulvertCalcs>();
  source->m_brokenBackCalc = std::make_shared<brokenBack::BrokenBackCalc>();
  // A weak pointer watches the calculator without owning it. A shared pointer here would keep it
  // alive and make the check after the reset meaningless.
  const std::weak_ptr<brokenBack::BrokenBackCalc> calc = source->m_brokenBackCalc;

  EQV7CulvertCalcs copy(*source);
  EQV7CulvertCalcs assigned;
  // The target of the assignment first gets a calculator of its own, so that the assignment has
  // something to release. It is the only owner, hence the earlier one must have expired
  // afterwards.
  assigned.m_brokenBackCalc = std::make_shared<brokenBack::BrokenBackCalc>();
  const std::weak_ptr<brokenBack::BrokenBackCalc> earlier = assigned.m_brokenBackCalc;
  assigned = *source;
  EXPECT_TRUE(earlier.expired());
  EXPECT_EQ(copy.m_brokenBackCalc.get(), source->m_brokenBackCalc.get());
  EXPECT_EQ(assigned.m_brokenBackCalc.get(), source->m_brokenBackCalc.get());

  // Destroying the source removes one owner; the copy and the assigned record remain, so the
  // calculator must still exist at the same address.
  source.reset();
  EXPECT_FALSE(calc.expired());
  EXPECT_EQ(copy.m_brokenBackCalc.get(), calc.lock().get());
}

using SegmentList = std::vector<double> brokenBack::BrokenBackCulvertData::*;
// Pointers to members let one loop fill, change and compare these lists in any segment. A list
// added to the segment data is covered by the copy test only once it is entered here.
const SegmentList kPerFlowLists[] = {
    &brokenBack::BrokenBackCulvertData::m_normalDepthVec,
    &brokenBack::BrokenBackCulvertData::m_criticalDepthVec,
    &brokenBack::BrokenBackCulvertData::m_outletDepthVec,
    &brokenBack::BrokenBackCulvertData::m_outletVelocityVec,
    &brokenBack::BrokenBackCulvertData::m_tailwaterVelocityVec,
    &brokenBack::BrokenBackCulvertData::m_usDepthVec,
    &brokenBack::BrokenBackCulvertData::m_dsDepthVec,
    &brokenBack::BrokenBackCulvertData::m_usVelocityVec,
    &brokenBack::BrokenBackCulvertData::m_dsVelocityVec,
};

// Fills a record, copies it, changes the copy and then checks that the source kept its values. A
// list that was shared rather than copied would carry the change back.
TEST(CulvertRecordCopy, InputsTablesAndSegmentListsAreCopiedDeep) {
  EQV7CulvertCalcs source;
  source.m_span = 5.0;
  source.m_shapeStations[4][2] = 2.5;
  source.AddEmbedCoordinate(1.0, 2.0, 3.0);
  source.m_brokenBackData.SetBrokenBackType(1);
  // These point into the source, so they serve for filling it and later for checking it. The
  // copy's segments need their own list, taken from the copy.
  brokenBack::BrokenBackCulvertData* segments[] = {&source.m_brokenBackData.m_upperBarrel,
                                                   &source.m_brokenBackData.m_middleBarrel,
                                                   &source.m_brokenBackData.m_lowerBarrel};
  for (brokenBack::BrokenBackCulvertData* s : segments) {
    for (SegmentList list : kPerFlowLists) {
      s->*list = {1.1, 1.2};
    }
    s->m_flowTypeNameVec = {"1-S2n"};
    s->m_flowTypeVec = {1};
    s->m_stationVec = {0.0, 10.0};
  }
  // The channel is a local of this test and the record gets only its address, so neither record
  // may free it.
  TailwaterChannelData crossingChannel;
  TailwaterChannelData* channel = &crossingChannel;
  source.m_channel = channel;

  EQV7CulvertCalcs copy(source);
  EXPECT_EQ(copy.m_channel, channel);  // the pointer is copied as it is
  copy.m_span = 6.0;
  copy.m_shapeStations[4][2] = 9.0;
  copy.ClearEmbedCoordinates();
  for (brokenBack::BrokenBackCulvertData* s :
       {&copy.m_brokenBackData.m_upperBarrel, &copy.m_brokenBackData.m_middleBarrel,
        &copy.m_brokenBackData.m_lowerBarrel}) {
    // Overwriting an element and adding one tests both the contents and the length, as the source
    // must still hold exactly two values in these lists.
    for (SegmentList list : kPerFlowLists) {
      (s->*list)[0] = 9.9;
      (s->*list).push_back(8.8);
    }
    s->m_flowTypeNameVec[0] = "changed";
    s->m_flowTypeVec[0] = 5;
    s->m_stationVec[1] = 99.0;
  }

  EXPECT_DOUBLE_EQ(source.m_span, 5.0);
  EXPECT_DOUBLE_EQ(source.m_shapeStations[4][2], 2.5);
  EXPECT_EQ(source.GetNumEmbedCoordinates(), 1);
  for (const brokenBack::BrokenBackCulvertData* s : segments) {
    SCOPED_TRACE(s->m_segmentIndex);
    for (SegmentList list : kPerFlowLists) {
      EXPECT_EQ(s->*list, (std::vector<double>{1.1, 1.2}));
    }
    EXPECT_EQ(s->m_flowTypeNameVec, (std::vector<std::string>{"1-S2n"}));
    EXPECT_EQ(s->m_flowTypeVec, (std::vector<int>{1}));
    EXPECT_EQ(s->m_stationVec, (std::vector<double>{0.0, 10.0}));
  }
  // The type was set on the whole broken-back data before copying, and the copy's lower segment
  // has to show it. The segment index must come across too, as it tells the segments apart.
  EXPECT_EQ(copy.m_brokenBackData.m_lowerBarrel.m_brokenBackType, 1);
  EXPECT_EQ(copy.m_brokenBackData.m_middleBarrel.m_segmentIndex, 1);
}

}  // namespace

}  // namespace culvert_record_test_file
