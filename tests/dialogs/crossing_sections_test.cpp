// The crossing sections: which rows each discharge method, channel type, roadway shape and
// surface shows, in optional mode too, their counts, and reading edited rows back.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "crossing_fixtures.h"
#include "dialogs/input/crossing_readback.h"
#include "reports/input_sheets/crossing_sections.h"
#include "support/crossing_sheet.h"
#include "ui/grid/spreadsheet_driver.h"

namespace crossing_sections_test_file {

namespace {

using qv7test::CrossingCards;
using qv7test::OwnCrossingGrid;

// Distinct values, so that a value shown in the wrong row is caught.
ECrossing SectionsCrossing() {
  // The fixture for the crossing sections. Each case or test takes its own copy by value and
  // changes a few fields, so an edit in one case cannot reach the next. A new number here should
  // differ from the others in the same section, or two swapped rows would read alike.
  ECrossing x(false);
  x.m_name = "Sections";
  auto& flow = x.m_output.m_crossingFlow;
  flow.m_dischargeMethod = crossingFlow::kMinDesignMax;
  flow.m_minimumFlow = 10;
  flow.m_designFlow = 50;
  flow.m_maximumFlow = 100;
  // The arguments come back in the grid as bottom width 12 ft, channel slope 0.005, Manning's n
  // 0.035 and invert elevation 98.5 ft.
  qv7test::SetRectangularChannel(x.m_tailwaterChannel, 12, 0.005, 0.035, 98.5);
  // A rectangular channel has no side slope row, but the trapezoidal, triangular and out-of-range
  // channel types show one, so the value is set here for them.
  x.m_tailwaterChannel.m_sideSlope = 2;
  // The first entry is the constant tailwater elevation, shown as 101.250 once the channel type is
  // 6.
  x.m_output.m_TWELEV = {101.25};
  // Crest elevation 108 ft, crest length 200 ft and top width 40 ft, as the roadway rows show
  // them.
  qv7test::SetPavedRoadway(x.m_roadway, 108, 200, 40);
  x.m_roadway.m_stations[0] = 5;
  // Shown for roadway surface 3 alone. It lies inside the accepted range, so a refused edit has a
  // valid old text, 2.900, to go back to.
  x.m_roadway.m_weirCoefficient = 2.9;
  return x;
}

// Maps a cell kind to the letter used in the expected rows. A kind other than combo, float or
// button becomes T, so an unexpected plain cell shows up as a mismatch in the row text.
std::string KindLetter(int kind) {
  switch (kind) {
    case kCellKindCombo: return "C";
    case kCellKindFloat: return "F";
    case kCellKindButton: return "B";
    default: return "T";
  }
}

// "<kind>:<label>=<value>[<units>]", a '*' when the value cell has the optional colour; a
// heading's kind is H.
std::string RowSummary(const CSpreadSheetZOLT& grid, int row) {
  // A heading is recognised by the back colour of its label cell, not by its text. The test comes
  // before the cell kind is asked, so a heading reads as H whatever kind its value cell has.
  const bool heading = grid.GetCell(row, 0)->GetBackColor() == g_colorHeading;
  std::string s = heading ? "H" : KindLetter(grid.GetCellKind(row, 1));
  s += ":" + grid.GetText(row, 0) + "=" + grid.GetText(row, 1) + "[" + grid.GetText(row, 2) + "]";
  // The star depends on the value cell alone. The expected optional headings carry none, which
  // also checks that a heading's value cell keeps out of the optional colour.
  if (grid.GetCell(row, 1)->GetBackColor() == g_colorInputGroup) s += "*";
  return s;
}

// The rows of the section whose heading is given, as the grid shows them.
std::vector<std::string> SectionRows(const CSpreadSheetZOLT& grid, const std::string& heading,
                                     int count) {
  // The search starts below the column header in row 0 and stops at the first match. A missing
  // heading gives an empty list and a grid that ends early gives a short one, so a wrong fill
  // fails the comparison instead of reading past the last row.
  std::vector<std::string> rows;
  for (int r = 1; r < grid.GetRowCount(); ++r) {
    if (grid.GetText(r, 0) != heading) continue;
    for (int i = 0; i < count && r + i < grid.GetRowCount(); ++i)
      rows.push_back(RowSummary(grid, r + i));
    break;
  }
  return rows;
}

// Adds nothing to its base and serves to name the suite. The tests that expect ft and cfs do not
// choose the unit system themselves, and the SI test does not switch its flag back, so they count
// on the base class for a U.S. start.
class CrossingSectionsTest : public qv7test::SheetSettingsTest {};

// Each case changes one section of a fresh crossing, fills a new grid and compares three things:
// the section's own count, its rows as text, and the total count against the grid. A row added to
// the fill but not to its counting function, or the reverse, fails here.
TEST_F(CrossingSectionsTest, RowsOfEverySectionVariantWithCountsThatMatchTheFill) {
  // The enumerators index the headings array below, so both must keep the same order.
  enum Section { kDischarge, kTailwater, kRoadway };
  struct Case {
    const char* name;
    Section section;
    int value;    // method, channel type or roadway shape
    int surface;  // roadway cases
    bool optional;
    std::vector<std::string> rows;
  };
  // Starts with an equals sign because it is appended to the heading's label: the value cell holds
  // the optional text and the units cell the "Optional Info..." text. The whole is compared with
  // what RowSummary builds for the heading row.
  const std::string optionalHeading =
      std::string("=") + kOptionalSectionText + "[Optional Info...]";
  // Channel types 0 and 7 are outside the list of choices: the combo is blank and the rows are
  // those of a trapezoidal channel. Roadway shape 3 also has a blank combo, but neither crest rows
  // nor a Define button. In optional mode the discharge list button keeps its plain colour, while
  // the two tailwater buttons take the optional one.
  const std::vector<Case> cases = {
      {"method 0",
       kDischarge,
       0,
       1,
       false,
       {"H:DISCHARGE DATA=[]", "C:Discharge Method=Minimum, Design, and Maximum[]",
        "F:Minimum Flow=10.000[cfs]", "F:Design Flow=50.000[cfs]", "F:Maximum Flow=100.000[cfs]"}},
      {"method 1",
       kDischarge,
       1,
       1,
       false,
       {"H:DISCHARGE DATA=[]", "C:Discharge Method=User-Defined[]",
        "B:Discharge List=Define...[]"}},
      {"method 2",
       kDischarge,
       2,
       1,
       false,
       {"H:DISCHARGE DATA=[]", "C:Discharge Method=Recurrence[]", "B:Discharge List=Define...[]"}},
      {"optional method 0",
       kDischarge,
       0,
       1,
       true,
       {"H:DISCHARGE DATA" + optionalHeading, "C:Discharge Method=Minimum, Design, and Maximum[]*",
        "F:Minimum Flow=10.000[cfs]*", "F:Design Flow=50.000[cfs]*",
        "F:Maximum Flow=100.000[cfs]*"}},
      {"optional user list",
       kDischarge,
       1,
       1,
       true,
       {"H:DISCHARGE DATA" + optionalHeading, "C:Discharge Method=User-Defined[]*",
        "B:Discharge List=Define...[]"}},
      {"rectangular",
       kTailwater,
       1,
       1,
       false,
       {"H:TAILWATER DATA=[]", "C:Channel Type=Rectangular Channel[]", "F:Bottom Width=12.000[ft]",
        "F:Channel Slope=0.0050[ft/ft]", "F:Manning's n (channel)=0.035[]",
        "F:Channel Invert Elevation=98.500[ft]", "B:Rating Curve=View...[]"}},
      {"trapezoidal",
       kTailwater,
       2,
       1,
       false,
       {"H:TAILWATER DATA=[]", "C:Channel Type=Trapezoidal Channel[]", "F:Bottom Width=12.000[ft]",
        "F:Side Slope (H:V)=2.000[_:1]", "F:Channel Slope=0.0050[ft/ft]",
        "F:Manning's n (channel)=0.035[]", "F:Channel Invert Elevation=98.500[ft]",
        "B:Rating Curve=View...[]"}},
      {"triangular",
       kTailwater,
       3,
       1,
       false,
       {"H:TAILWATER DATA=[]", "C:Channel Type=Triangular Channel[]",
        "F:Side Slope (H:V)=2.000[_:1]", "F:Channel Slope=0.0050[ft/ft]",
        "F:Manning's n (channel)=0.035[]", "F:Channel Invert Elevation=98.500[ft]",
        "B:Rating Curve=View...[]"}},
      {"irregular",
       kTailwater,
       4,
       1,
       false,
       {"H:TAILWATER DATA=[]", "C:Channel Type=Irregular Channel[]",
        "B:Irregular Channel=Define...[]", "B:Rating Curve=View...[]"}},
      {"rating curve",
       kTailwater,
       5,
       1,
       false,
       {"H:TAILWATER DATA=[]", "C:Channel Type=Enter Rating Curve[]",
        "F:Channel Invert Elevation=98.500[ft]", "B:Rating Curve=Define...[]"}},
      {"constant tailwater",
       kTailwater,
       6,
       1,
       false,
       {"H:TAILWATER DATA=[]", "C:Channel Type=Enter Constant Tailwater Elevation[]",
        "F:Channel Invert Elevation=98.500[ft]", "F:Constant Tailwater Elevation=101.250[ft]",
        "B:Rating Curve=View...[]"}},
      {"type 0",
       kTailwater,
       0,
       1,
       false,
       {"H:TAILWATER DATA=[]", "C:Channel Type=[]", "F:Bottom Width=12.000[ft]",
        "F:Side Slope (H:V)=2.000[_:1]", "F:Channel Slope=0.0050[ft/ft]",
        "F:Manning's n (channel)=0.035[]", "F:Channel Invert Elevation=98.500[ft]",
        "B:Rating Curve=View...[]"}},
      {"type 7",
       kTailwater,
       7,
       1,
       false,
       {"H:TAILWATER DATA=[]", "C:Channel Type=[]", "F:Bottom Width=12.000[ft]",
        "F:Side Slope (H:V)=2.000[_:1]", "F:Channel Slope=0.0050[ft/ft]",
        "F:Manning's n (channel)=0.035[]", "F:Channel Invert Elevation=98.500[ft]",
        "B:Rating Curve=View...[]"}},
      {"optional irregular",
       kTailwater,
       4,
       1,
       true,
       {"H:TAILWATER DATA" + optionalHeading, "C:Channel Type=Irregular Channel[]*",
        "B:Irregular Channel=Define...[]*", "B:Rating Curve=View...[]*"}},
      {"constant paved",
       kRoadway,
       1,
       1,
       false,
       {"H:ROADWAY DATA=[]", "C:Roadway Profile Shape=Constant Roadway Elevation[]",
        "F:First Roadway Station=5.000[ft]", "F:Crest Length=200.000[ft]",
        "F:Crest Elevation=108.000[ft]", "C:Roadway Surface=Paved[]", "F:Top Width=40.000[ft]"}},
      {"constant gravel",
       kRoadway,
       1,
       2,
       false,
       {"H:ROADWAY DATA=[]", "C:Roadway Profile Shape=Constant Roadway Elevation[]",
        "F:First Roadway Station=5.000[ft]", "F:Crest Length=200.000[ft]",
        "F:Crest Elevation=108.000[ft]", "C:Roadway Surface=Gravel[]", "F:Top Width=40.000[ft]"}},
      {"constant, given coefficient",
       kRoadway,
       1,
       3,
       false,
       {"H:ROADWAY DATA=[]", "C:Roadway Profile Shape=Constant Roadway Elevation[]",
        "F:First Roadway Station=5.000[ft]", "F:Crest Length=200.000[ft]",
        "F:Crest Elevation=108.000[ft]", "C:Roadway Surface=Input Discharge Coefficient[]",
        "F:Weir Coefficient=2.900[(2.5 - 3.095)]", "F:Top Width=40.000[ft]"}},
      {"irregular paved",
       kRoadway,
       2,
       1,
       false,
       {"H:ROADWAY DATA=[]", "C:Roadway Profile Shape=Irregular[]", "B:Irregular Shape=Define...[]",
        "C:Roadway Surface=Paved[]", "F:Top Width=40.000[ft]"}},
      {"shape 3",
       kRoadway,
       3,
       1,
       false,
       {"H:ROADWAY DATA=[]", "C:Roadway Profile Shape=[]", "C:Roadway Surface=Paved[]",
        "F:Top Width=40.000[ft]"}},
      {"optional, given coefficient",
       kRoadway,
       1,
       3,
       true,
       {"H:ROADWAY DATA" + optionalHeading, "C:Roadway Profile Shape=Constant Roadway Elevation[]*",
        "F:First Roadway Station=5.000[ft]*", "F:Crest Length=200.000[ft]*",
        "F:Crest Elevation=108.000[ft]*", "C:Roadway Surface=Input Discharge Coefficient[]*",
        "F:Weir Coefficient=2.900[(2.5 - 3.095)]*", "F:Top Width=40.000[ft]*"}},
  };
  // Indexed by Case::section, so the order is that of the Section enum.
  const char* const headings[] = {kDischargeDataHeading, kTailwaterDataHeading,
                                  kRoadwayDataHeading};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ECrossing x = SectionsCrossing();
    // One section varies per case while the other two keep the fixture's settings. The surface is
    // applied in roadway cases only; the 1 given in the other cases is never read.
    if (c.section == kDischarge) x.m_output.m_crossingFlow.m_dischargeMethod = c.value;
    if (c.section == kTailwater) x.m_tailwaterChannel.m_channelType = c.value;
    if (c.section == kRoadway) {
      x.m_roadway.m_roadwayType = c.value;
      x.m_roadway.m_surface = c.surface;
    }
    CSpreadSheetZOLT grid;
    // The optional flag goes to the section under test and the other two get false. With a false
    // last argument the call returns the index of the last row, checked below; the next test
    // passes true and expects 0.
    const int last = FillCrossingInputGrid(x, grid, c.optional && c.section == kDischarge,
                                           c.optional && c.section == kTailwater,
                                           c.optional && c.section == kRoadway, false);
    // The number from the counting function, not the size of the expected list, limits how many
    // rows are collected. A count that is too low cuts the section short, and one that is too high
    // pulls in the next section's heading, so the row comparison fails either way.
    const int sectionCount = c.section == kDischarge   ? CountDischargeRows(x)
                             : c.section == kTailwater ? CountTailwaterRows(x)
                                                       : CountRoadwayRows(x);
    EXPECT_EQ(sectionCount, static_cast<int>(c.rows.size()));
    EXPECT_EQ(SectionRows(grid, headings[c.section], sectionCount), c.rows);
    // The count is the rows written: the last row is the grid's last, and no row is empty.
    EXPECT_EQ(CountCrossingRows(x), grid.GetRowCount());
    EXPECT_EQ(last, grid.GetRowCount() - 1);
    for (int r = 0; r < grid.GetRowCount(); ++r) EXPECT_NE(grid.GetText(r, 0), "") << "row " << r;
  }
}

// Twenty is the header row plus 5 discharge, 7 tailwater and 7 roadway rows. The test also fixes
// the frame of the grid: column titles, fixed cells and the look of the headings.
TEST_F(CrossingSectionsTest, MethodZeroRectangularConstantPavedHasTwentyRows) {
  ECrossing x = SectionsCrossing();
  CSpreadSheetZOLT grid;
  // Attached before the fill, so that it would see a notification raised while the rows are
  // written.
  SheetDriver watcher(grid);
  EXPECT_EQ(FillCrossingInputGrid(x, grid, false, false, false, true), 0);
  EXPECT_TRUE(watcher.notifications().empty());  // a fill by code notifies nobody
  EXPECT_EQ(grid.GetRowCount(), 1 + 5 + 7 + 7);
  EXPECT_EQ(grid.GetColumnCount(), 3);
  EXPECT_EQ(grid.GetFixedRowCount(), 1);
  EXPECT_EQ(grid.GetFixedColumnCount(), 1);
  EXPECT_EQ(grid.GetText(0, 0), "Parameter");
  EXPECT_EQ(grid.GetText(0, 1), "Value");
  EXPECT_EQ(grid.GetText(0, 2), "Units");
  // Headings: the heading colour across the row, bold, with the heading help mark.
  for (const char* heading : {kDischargeDataHeading, kTailwaterDataHeading, kRoadwayDataHeading}) {
    // findRow gives -1 for a label that is not shown, and row 0 is the column header. The
    // assertion therefore asks for more than 0 before cells of the row are read.
    SheetDriver driver(grid);
    const int r = driver.findRow(heading);
    ASSERT_GT(r, 0) << heading;
    EXPECT_EQ(grid.GetCell(r, 0)->GetImage(), kHelpMarkHeadingImage) << heading;
    for (int c = 0; c < 3; ++c) {
      EXPECT_EQ(grid.GetCell(r, c)->GetBackColor(), g_colorHeading) << heading << c;
      EXPECT_EQ(grid.GetCell(r, c)->GetFontWeight(), 700) << heading << c;
    }
  }
}

// Edits through the grid driver, each on a fresh crossing with the owner's protocol wired.
TEST_F(CrossingSectionsTest, EditsAreStoredOrRefusedWithTheOldTextBack) {
  // One edit and its outcome. For a refused edit textAfter is the fixture's own value and expected
  // is not looked at, hence the zeros in those cases.
  struct Case {
    const char* label;
    std::string typed;
    bool stored;
    const char* textAfter;
    double (*read)(const ECrossing&);
    double expected;  // the stored value when accepted
  };
  // These lambdas capture nothing, so they convert to the plain function pointer in Case. One that
  // captured a local would not compile there.
  auto weir = [](const ECrossing& x) { return x.m_roadway.m_weirCoefficient; };
  auto channelN = [](const ECrossing& x) { return x.m_tailwaterChannel.m_manningsN; };
  auto width = [](const ECrossing& x) { return x.m_tailwaterChannel.m_bottomWidth; };
  auto invert = [](const ECrossing& x) { return x.m_tailwaterChannel.m_invertElevation; };
  auto crest = [](const ECrossing& x) { return x.m_roadway.m_crestElevation; };
  auto station = [](const ECrossing& x) { return x.m_roadway.m_stations[0]; };
  auto design = [](const ECrossing& x) { return x.m_output.m_crossingFlow.m_designFlow; };
  // The values sit on and just past the limits: the weir coefficient takes 2.5 and 3.1 but not
  // 2.49 or 3.11, and the channel's n takes 0 and 0.2 but not 0.21. Elevations may be negative,
  // while a width, flow or first roadway station may not. Empty text, letters and "inf" are
  // refused as numbers.
  const Case cases[] = {
      {kWeirCoefficientLabel, "2.5", true, "2.500", weir, 2.5},
      {kWeirCoefficientLabel, "3.1", true, "3.100", weir, 3.1},
      {kWeirCoefficientLabel, "2.49", false, "2.900", weir, 0},
      {kWeirCoefficientLabel, "3.11", false, "2.900", weir, 0},
      {kChannelNLabel, "0", true, "0.000", channelN, 0.0},
      {kChannelNLabel, "0.2", true, "0.200", channelN, 0.2},
      {kChannelNLabel, "0.21", false, "0.035", channelN, 0},
      {kBottomWidthLabel, "-1", false, "12.000", width, 0},
      {kBottomWidthLabel, "0", true, "0.000", width, 0.0},
      {kChannelInvertLabel, "-5", true, "-5.000", invert, -5.0},
      {kCrestElevationLabel, "-0.5", true, "-0.500", crest, -0.5},
      {kFirstRoadwayStationLabel, "-2", false, "5.000", station, 0},
      {kDesignFlowLabel, "", false, "50.000", design, 0},
      {kDesignFlowLabel, "abc", false, "50.000", design, 0},
      {kDesignFlowLabel, "inf", false, "50.000", design, 0},
      {kDesignFlowLabel, "-0.001", false, "50.000", design, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.label) + " <- \"" + c.typed + "\"");
    ECrossing x = SectionsCrossing();
    // The weir coefficient row exists for surface 3 only; with the fixture's paved surface findRow
    // would return -1 for the weir cases.
    x.m_roadway.m_surface = 3;
    CSpreadSheetZOLT grid;
    FillCrossingInputGrid(x, grid, false, false, false, true);
    // Edits made through the driver end up in x, so the crossing has to outlive the wiring. It is
    // declared before the grid and therefore destroyed after it.
    OwnCrossingGrid(grid, x);
    // Taken after the setup and before the edit, so that a refused edit can be compared over the
    // whole crossing and not just over the edited field.
    const std::string before = CrossingCards(x);
    SheetDriver driver(grid);
    const int row = driver.findRow(c.label);
    ASSERT_GT(row, 0);
    const SheetDriver::EditOutcome out = driver.edit(row, 1, c.typed);
    // The reply is optional and is dereferenced on the next line, so a missing one must end the
    // test here.
    ASSERT_TRUE(out.reply.has_value());
    EXPECT_EQ(*out.reply, c.stored ? kEditKept : kEditRefused);
    // The row is looked up again instead of reusing the earlier index, since an accepted edit may
    // refill the grid.
    EXPECT_EQ(grid.GetText(driver.findRow(c.label), 1), c.textAfter);
    if (c.stored) {
      EXPECT_DOUBLE_EQ(c.read(x), c.expected);
    } else {
      EXPECT_EQ(CrossingCards(x), before);  // the whole crossing as it was
    }
  }
}

// Runs several choices on one crossing and grid, so each step starts from the rows the last one
// left. Rows move between steps: the change to a user-defined discharge takes that section from 5
// rows to 3. That is why each step finds its row by label.
TEST_F(CrossingSectionsTest, ChoicesAreStoredAndTheRefillShowsTheNewRows) {
  ECrossing x = SectionsCrossing();
  // The lowest of the three points is the middle one, so taking the first or the last elevation as
  // the invert would give 104 or 103 instead of 97.25.
  x.m_tailwaterChannel.m_crossSection.m_numPoints = 3;
  x.m_tailwaterChannel.m_crossSection.m_elevations = {104.0, 97.25, 103.0};
  CSpreadSheetZOLT grid;
  FillCrossingInputGrid(x, grid, false, false, false, true);
  OwnCrossingGrid(grid, x);
  SheetDriver driver(grid);

  EXPECT_EQ(
      driver.choose(driver.findRow(kChannelTypeLabel), 1, "Enter Constant Tailwater Elevation")
          .reply,
      kEditKept);
  EXPECT_EQ(x.m_tailwaterChannel.m_channelType, 6);
  for (const char* label : {kChannelInvertLabel, kConstantTailwaterLabel, kRatingCurveLabel})
    EXPECT_GT(driver.findRow(label), 0) << label;
  EXPECT_EQ(grid.GetText(driver.findRow(kRatingCurveLabel), 1), "View...");
  // The rectangular channel's width row has to go when the type changes; -1 means that no row has
  // the label.
  EXPECT_EQ(driver.findRow(kBottomWidthLabel), -1);

  // An irregular channel takes the lowest ground point as its invert.
  driver.choose(driver.findRow(kChannelTypeLabel), 1, "Irregular Channel");
  EXPECT_EQ(x.m_tailwaterChannel.m_channelType, 4);
  EXPECT_DOUBLE_EQ(x.m_tailwaterChannel.m_invertElevation, 97.25);

  driver.choose(driver.findRow(kRoadwaySurfaceLabel), 1, "Input Discharge Coefficient");
  EXPECT_EQ(x.m_roadway.m_surface, 3);
  // The weir coefficient belongs directly above the top width. Were its row missing, the left side
  // would be -1 + 1 = 0, the header row, and could not equal the row of a shown top width.
  EXPECT_EQ(driver.findRow(kWeirCoefficientLabel) + 1, driver.findRow(kTopWidthLabel));

  driver.choose(driver.findRow(kDischargeMethodLabel), 1, "User-Defined");
  EXPECT_EQ(x.m_output.m_crossingFlow.m_dischargeMethod, crossingFlow::kUserDefined);
  EXPECT_GT(driver.findRow(kDischargeListLabel), 0);
  EXPECT_EQ(driver.findRow(kDesignFlowLabel), -1);

  driver.choose(driver.findRow(kRoadwayShapeLabel), 1, "Irregular");
  EXPECT_EQ(x.m_roadway.m_roadwayType, 2);
  // The counting function and the refilled grid must still agree after this mix of choices, which
  // the table of single sections above does not cover.
  EXPECT_EQ(CountCrossingRows(x), grid.GetRowCount());
}

TEST_F(CrossingSectionsTest, SiDisplayConvertsLengthsAndFlowsButNeverSlopesOrCoefficients) {
  // Set before the fill, because the unit names and the converted numbers are written into the
  // cells at that point. The crossing itself stays in ft and cfs.
  SetUnitSystemFlag(1);
  ECrossing x = SectionsCrossing();
  x.m_roadway.m_surface = 3;
  // With the list empty, the constant tailwater row must still be filled without an entry to read,
  // and the later edit must create one.
  x.m_output.m_TWELEV.clear();  // the first entry is made when stored
  x.m_tailwaterChannel.m_channelType = kTailwaterConstantElevation;
  CSpreadSheetZOLT grid;
  FillCrossingInputGrid(x, grid, false, false, false, true);
  OwnCrossingGrid(grid, x);
  SheetDriver driver(grid);
  // Shown: 12 ft = 3.6576 m, 50 cfs = 1.41584 cms; the weir coefficient as stored.
  EXPECT_EQ(grid.GetText(driver.findRow(kDesignFlowLabel), 1), "1.416");
  EXPECT_EQ(grid.GetText(driver.findRow(kDesignFlowLabel), 2), "cms");
  EXPECT_EQ(grid.GetText(driver.findRow(kCrestElevationLabel), 1), "32.918");  // 108 x 0.3048
  EXPECT_EQ(grid.GetText(driver.findRow(kWeirCoefficientLabel), 1), "2.900");

  // About 3.28084. Lengths typed in metres are multiplied by it once, and a flow in cubic metres
  // by its cube.
  const double footPerMetre = 1.0 / 0.3048;
  driver.edit(driver.findRow(kDesignFlowLabel), 1, "1");
  EXPECT_NEAR(x.m_output.m_crossingFlow.m_designFlow, std::pow(footPerMetre, 3),
              1e-9);  // 35.3147 cfs
  // 30 m is stored as 98.4252 ft. The size is asserted next, since reading entry 0 of a list that
  // is still empty would be undefined.
  driver.edit(driver.findRow(kConstantTailwaterLabel), 1, "30");
  ASSERT_EQ(x.m_output.m_TWELEV.size(), 1u);
  EXPECT_NEAR(x.m_output.m_TWELEV[0], 30 * footPerMetre, 1e-9);
  // The coefficient is compared for exact equality, not within a tolerance, because it must reach
  // the record without a conversion.
  driver.edit(driver.findRow(kWeirCoefficientLabel), 1, "3.05");
  EXPECT_DOUBLE_EQ(x.m_roadway.m_weirCoefficient, 3.05);

  // The type is assigned directly, not chosen in the grid, so nothing refills the rows. The
  // explicit fill brings back the slope, width and n rows that the constant tailwater type does
  // not have.
  x.m_tailwaterChannel.m_channelType = kTailwaterRectangular;
  FillCrossingInputGrid(x, grid, false, false, false, true);
  EXPECT_EQ(grid.GetText(driver.findRow(kChannelSlopeLabel), 1), "0.0050");
  // The unit text changes to m/m but the number stays 0.0050, as a ratio of two lengths is the
  // same in both systems.
  EXPECT_EQ(grid.GetText(driver.findRow(kChannelSlopeLabel), 2), "m/m");
  const SheetDriver::EditOutcome width = driver.edit(driver.findRow(kBottomWidthLabel), 1, "1");
  EXPECT_EQ(width.reply, kEditKept);
  EXPECT_NEAR(x.m_tailwaterChannel.m_bottomWidth, footPerMetre, 1e-9);  // 3.28084 ft
  // The outcome carries the text shown after the edit: still 1.000 in metres, although 3.28084 ft
  // is what is stored.
  EXPECT_EQ(width.text, "1.000");
  driver.edit(driver.findRow(kChannelSlopeLabel), 1, "0.004");
  EXPECT_DOUBLE_EQ(x.m_tailwaterChannel.m_channelSlope, 0.004);
  driver.edit(driver.findRow(kChannelNLabel), 1, "0.05");
  EXPECT_DOUBLE_EQ(x.m_tailwaterChannel.m_manningsN, 0.05);
}

// Calls the read-back function directly, with no owner wired to the grid. A button row, a heading
// and an unknown label must each return false and leave the crossing as it was.
TEST_F(CrossingSectionsTest, UnknownLabelsAndCommandRowsReadNothingBack) {
  ECrossing x = SectionsCrossing();
  // The discharge list row exists only for a list method, so the default method would leave the
  // first label in the loop without a row.
  x.m_output.m_crossingFlow.m_dischargeMethod = crossingFlow::kUserDefined;
  CSpreadSheetZOLT grid;
  FillCrossingInputGrid(x, grid, false, false, false, true);
  SheetDriver driver(grid);
  const std::string before = CrossingCards(x);
  for (const char* label : {kDischargeListLabel, kRatingCurveLabel, kDischargeDataHeading})
    EXPECT_FALSE(ReadCrossingInputGrid(x, grid, driver.findRow(label))) << label;
  // A label differing in case only is another label.
  grid.SetText(driver.findRow(kTopWidthLabel), 0, "top width");
  EXPECT_FALSE(ReadCrossingInputGrid(x, grid, driver.findRow("top width")));
  EXPECT_EQ(CrossingCards(x), before);
}

}  // namespace

}  // namespace crossing_sections_test_file
