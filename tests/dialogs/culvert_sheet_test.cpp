// The culvert grid: counts that equal the rows written over every kind of culvert (and every
// editable cell read back), the CULVERT DATA rows with their values, units, colours and the
// fill's changes to the record, the SITE DATA rows with their slopes, and the bundled example.
#include <gtest/gtest.h>

#include "reports/report_writer.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "dialogs/input/culvert_readback.h"
#include "reports/input_sheets/culvert_sheet.h"
#include "reports/input_sheets/site_data_rows.h"
#include "project/project_file.h"
#include "project/project_store.h"
#include "support/culvert_sheet_fixtures.h"
#include "support/sheet_shape_db.h"
#include "ui/grid/spreadsheet_driver.h"

namespace culvert_sheet_test_file {

namespace {

using namespace qv7test;

// Names the shape database a case runs on: the one already loaded, the hand-built fixture
// database, or none at all.
enum class Db { kGenerated, kSheet, kEmpty };

// Loads the database a case needs for the object's life.
class CaseDatabase {
 public:
  // kGenerated does nothing here, so such a case uses whatever database is already loaded. The
  // other two kinds replace the global database, which is why the destructor has to put it back.
  explicit CaseDatabase(Db db) : m_db(db) {
    if (db == Db::kSheet) m_sheet = std::make_unique<SheetShapeDatabase>();
    if (db == Db::kEmpty) ResetShapeDatabase();
  }
  // The fixture database is released by hand before the reload. Left to normal member destruction
  // it would go after this body, and so after EnsureShapeDatabase, where its own clean-up could
  // disturb the database just restored. For kEmpty the pointer is null and the reset does nothing.
  ~CaseDatabase() {
    if (m_db == Db::kGenerated) return;
    m_sheet.reset();
    ResetShapeDatabase();
    EnsureShapeDatabase();
  }

 private:
  // Kept so the destructor can tell whether the global database was replaced and needs restoring.
  Db m_db;
  // Null unless the case asked for kSheet; while set, it keeps the fixture database alive.
  std::unique_ptr<SheetShapeDatabase> m_sheet;
};

// A value each label takes, inside its range.
std::string InRangeText(const std::string& label) {
  // Matched as a substring because the n label comes in several forms, such as "Upper Section
  // Manning's n" and "Lower Section Manning's n (Bottom)". The labels below have one fixed text
  // and are compared whole.
  if (label.find("Manning's n") != std::string::npos) return "0.02";
  // The label gives the range as 4:1 to 6:1, so 5 lies in the middle; likewise 2.5 for the
  // depression slopes, whose range is 2 to 3.
  if (label == kSideTaperLabel) return "5";
  if (label == kDepressionSlopeLabel || label == kTaperedDepressionSlopeLabel) return "2.5";
  if (label == kNumberOfBarrelsLabel) return "2";
  return "1";
}

// Fills the two sections with the options the AOP pages pass; answers the last row written.
int FillBoth(EQV7CulvertCalcs& c, CSpreadSheetZOLT& grid, const CulvertRowOptions& o,
             bool& reload) {
  // The grid is sized before anything is written, with one row more than the two counts because
  // the sections start at row 1. The counts work on the same record as the fill and may correct
  // its codes, so counting comes first. The row variable carries the position on: after the
  // culvert section it holds the last row written, and the site section continues on the next.
  grid.SetRowCount(1 + CountCulvertRows(c, o) + CountSiteDataRows(c));
  InitInputGrid(grid);
  int row = 0;
  FillCulvertDataRows(c, grid, row, reload, o);
  return FillSiteDataRows(c, grid, row);
}

using CulvertEdit = std::function<void(EQV7CulvertCalcs&)>;

// Makes an edit that sets the three codes selecting the database tables. The codes count from 1
// while the database vectors count from 0, so shape 3 with material 2 means
// g_shapeDatabase[2].m_materials[1]. An entrance type belongs to its material: slope tapered is 4
// for the circular concrete pipe but 3 for the concrete box.
CulvertEdit Shape(int shape, int material, int type) {
  return [=](EQV7CulvertCalcs& c) {
    c.m_shapeCode = shape;
    c.m_material = material;
    c.m_inletType = type;
  };
}

// Runs each case through count, fill and read-back. The count must predict the size of the grid
// exactly, because the grid is sized from it before the fill writes, and a disagreement would
// leave blank rows or write past the end.
TEST_F(CulvertSheetTest, CountsEqualTheRowsWrittenAndEveryEditableCellReadsBack) {
  CulvertRowOptions flows;
  // The three option sets build on one another: flow values given, the same values not converged,
  // and then the same again but hidden. Count and fill must treat these flags alike.
  flows.lowFlowBottomN = 0.03;
  flows.highFlowBottomN = 0.04;
  flows.peakFlowBottomN = 0.05;
  CulvertRowOptions notConverged = flows;
  notConverged.lowFlowConverged = notConverged.highFlowConverged = notConverged.peakFlowConverged =
      false;
  CulvertRowOptions hidden = notConverged;
  hidden.hideFlowValues = true;
  // Runs both edits on the same record, the second after the first, so the second wins where they
  // touch the same field. The closures are captured by value and outlive this call. The trailing
  // underscore is needed because "and" is an operator token in C++.
  auto and_ = [](CulvertEdit a, CulvertEdit b) {
    return [=](EQV7CulvertCalcs& c) {
      a(c);
      b(c);
    };
  };
  const CulvertEdit depression = [](EQV7CulvertCalcs& c) { c.m_inletDepression = true; };
  const CulvertEdit mitered = [](EQV7CulvertCalcs& c) { c.m_miteredFace = true; };
  // The depth is held in inches, unlike the spans and face sizes, which are held in feet.
  const CulvertEdit embedded = [](EQV7CulvertCalcs& c) { c.m_embedmentDepth = 6; };
  // Type 1 is the single broken-back. The break at station 50 lies between the inverts at 0 and
  // 100, so both barrels have a length and both slope rows are written.
  const CulvertEdit single = [](EQV7CulvertCalcs& c) {
    c.m_brokenBackData.SetBrokenBackType(1);
    c.m_siteData.m_breakStation = 50;
    c.m_siteData.m_breakElevation = 99.8;
  };
  // Type 2 is the double broken-back. Breaks at 30 and 60 split the 100 ft culvert into barrels of
  // 30, 30 and 40 ft, so none of the three slopes is dropped for lack of length.
  const CulvertEdit twoBreaks = [](EQV7CulvertCalcs& c) {
    c.m_brokenBackData.SetBrokenBackType(2);
    c.m_siteData.m_upperBreakStation = 30;
    c.m_siteData.m_upperBreakElevation = 99.9;
    c.m_siteData.m_lowerBreakStation = 60;
    c.m_siteData.m_lowerBreakElevation = 99.2;
  };
  // Option 1 enters the site by its embankment toes; option 2 enters it by the culvert inverts.
  const CulvertEdit toes = [](EQV7CulvertCalcs& c) {
    c.m_siteData.m_siteDataOption = 1;
    c.m_siteData.m_downstreamStation = 120;
    c.m_siteData.m_upstreamElevation = 101;
  };
  const CulvertEdit none = [](EQV7CulvertCalcs&) {};
  struct Case {
    const char* name;
    Db db;
    CulvertEdit edit;
    CulvertRowOptions options;
    std::set<std::string> refused;  // editable rows the read-back knows no rule for
  };
  // Besides ordinary culverts the list holds codes outside the tables, such as material 0 and 9,
  // entrance type 9, and shapes 0 and 12. The fill corrects some of these and writes a message row
  // for a shape it cannot find, and the count has to follow the same path.
  const std::vector<Case> cases = {
      {"circular straight", Db::kGenerated, none, {}, {}},
      {"circular straight, depression", Db::kGenerated, depression, {}, {}},
      {"circular tapered throat", Db::kGenerated, Shape(1, 1, 2), {}, {}},
      {"circular tapered throat, depression",
       Db::kGenerated,
       and_(Shape(1, 1, 2), depression),
       {},
       {}},
      {"circular side tapered", Db::kGenerated, Shape(1, 1, 3), {}, {}},
      {"circular slope tapered", Db::kGenerated, Shape(1, 1, 4), {}, {}},
      {"circular slope tapered, mitered", Db::kGenerated, and_(Shape(1, 1, 4), mitered), {}, {}},
      {"circular entrance type 9", Db::kGenerated, Shape(1, 1, 9), {}, {}},
      {"circular material 9", Db::kGenerated, Shape(1, 9, 1), {}, {}},
      {"circular material 0", Db::kGenerated, Shape(1, 0, 1), {}, {}},
      {"circular embedded", Db::kGenerated, and_(Shape(1, 2, 1), embedded), {}, {}},
      {"circular single broken-back", Db::kGenerated, single, {}, {}},
      {"circular double broken-back", Db::kGenerated, twoBreaks, {}, {}},
      {"circular toes", Db::kGenerated, toes, {}, {}},
      {"circular, flow values", Db::kGenerated, none, flows, {}},
      {"circular, flows not converged", Db::kGenerated, none, notConverged, {}},
      {"circular, flows hidden", Db::kGenerated, none, hidden, {}},
      {"embedded, flows not converged", Db::kGenerated, embedded, notConverged, {}},
      {"box straight", Db::kGenerated, Shape(2, 1, 1), {}, {}},
      {"box side tapered, depression", Db::kGenerated, and_(Shape(2, 1, 2), depression), {}, {}},
      {"box slope tapered", Db::kGenerated, Shape(2, 1, 3), {}, {}},
      {"box slope tapered, mitered", Db::kGenerated, and_(Shape(2, 1, 3), mitered), {}, {}},
      {"box entrance type 9", Db::kGenerated, Shape(2, 1, 9), {}, {}},
      {"box embedded", Db::kGenerated, and_(Shape(2, 1, 1), embedded), {}, {}},
      {"elliptical sized", Db::kGenerated, Shape(3, 2, 1), {}, {}},
      {"pipe arch embedded", Db::kGenerated, and_(Shape(4, 1, 1), embedded), {}, {}},
      {"user-defined outline", Db::kGenerated, Shape(5, 1, 1), {}, {}},
      {"arch with bottom n", Db::kGenerated, Shape(6, 1, 1), {}, {}},
      {"arch with bottom n, single broken-back",
       Db::kGenerated,
       and_(Shape(6, 1, 1), single),
       {},
       {}},
      {"arch with bottom n, double broken-back",
       Db::kGenerated,
       and_(Shape(6, 1, 1), twoBreaks),
       {},
       {}},
      {"open-bottom arch, depression", Db::kGenerated, and_(Shape(10, 1, 1), depression), {}, {}},
      {"shape 11 embedded", Db::kGenerated, and_(Shape(11, 1, 1), embedded), {}, {}},
      {"fixture box two-part size",
       Db::kSheet,
       [](EQV7CulvertCalcs& c) {
         Shape(kSheetBox, 1, 1)(c);
         c.m_sizeIndex = 2;
       },
       {},
       {"Wall Thickness"}},
      {"fixture arch with max span", Db::kSheet, Shape(kSheetArch, 1, 1), {}, {kMaxSpanLabel}},
      {"fixture shape without materials", Db::kSheet, Shape(kSheetNoMaterials, 1, 1), {}, {}},
      {"fixture shape without materials, broken-back",
       Db::kSheet,
       and_(Shape(kSheetNoMaterials, 1, 1), single),
       {},
       {}},
      {"shape beyond the database", Db::kGenerated, Shape(12, 1, 1), {}, {}},
      {"shape 0", Db::kGenerated, Shape(0, 1, 1), {}, {}},
      {"empty database", Db::kEmpty, none, {}, {}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // Declared before the record and the grid, so the right database is in place when they are
    // built and stays until they have been destroyed at the end of the pass.
    CaseDatabase db(k.db);
    EQV7CulvertCalcs base = SheetCulvert();
    k.edit(base);
    // Counting can change the record, for example by setting an entrance type of 9 back to 1. It
    // therefore works on its own copy, and the fill below starts from the untouched base.
    EQV7CulvertCalcs counted = base;
    const int culvertRows = CountCulvertRows(counted, k.options);
    const int siteRows = CountSiteDataRows(counted);

    EQV7CulvertCalcs filled = base;
    CSpreadSheetZOLT grid;
    bool reload = false;
    const int last = FillBoth(filled, grid, k.options, reload);
    // Row 0 belongs to neither section, hence the extra one. Together with the check on the last
    // row this shows that the fill neither stopped short nor ran over.
    EXPECT_EQ(1 + culvertRows + siteRows, grid.GetRowCount());
    EXPECT_EQ(last, grid.GetRowCount() - 1);
    // Counting again after the fill changes nothing.
    EXPECT_EQ(CountCulvertRows(filled, k.options), culvertRows);
    EXPECT_EQ(CountSiteDataRows(filled), siteRows);
    SheetDriver finder(grid);
    // The position of the site heading checks the split between the two counts. One row too many
    // in the first and one too few in the second would still give the right total.
    EXPECT_EQ(finder.findRow(kSiteDataHeading), culvertRows + 1);
    // Column 0 holds the label, so an empty one would mean a row that was counted but skipped by
    // the fill.
    for (int r = 1; r < grid.GetRowCount(); ++r) EXPECT_NE(grid.GetText(r, 0), "") << "row " << r;
    if (k.db == Db::kEmpty) {
      EXPECT_TRUE(g_shapeDatabase.empty()) << "the fill loaded a database";
    }

    // Tries the rows one at a time on the finished grid. Read-only cells and buttons are passed
    // over, since they take no typed value.
    for (int r = 1; r < grid.GetRowCount(); ++r) {
      const int kind = grid.GetCellKind(r, 1);
      if (!grid.IsCellEditable(r, 1) || kind == kCellKindButton) continue;
      const std::string label = grid.GetText(r, 0);
      if (kind == kCellKindCombo && ChoiceOptions(grid, r).empty()) continue;  // nothing to choose
      // The read-back reads only the edited row: edit it in place, read into a copy, restore.
      EQV7CulvertCalcs edited = filled;
      // Saved so the row can be put back after its edit; the next row is then read from the grid
      // as it was filled.
      const std::string shown = grid.GetText(r, 1);
      if (kind == kCellKindCombo)
        grid.SetData(r, 1, 0.0);
      else
        grid.SetText(r, 1, kind == kCellKindPlain ? "Renamed" : InRangeText(label));
      // A separate variable, so that the read-back cannot move the loop counter.
      int row = r;
      // The comparison works both ways: a row not listed as refused must be read, and a listed row
      // must be turned down. A rule added to the read-back for "Wall Thickness" would thus fail
      // here until the case is updated.
      EXPECT_EQ(ReadCulvertInputGrid(edited, grid, row, 0), k.refused.count(label) == 0) << label;
      grid.SetText(r, 1, shown);
    }
  }
}

// Rows from the heading to "Culvert Type" and the inlet rows of one culvert.
std::vector<std::string> CulvertSection(EQV7CulvertCalcs& c, CSpreadSheetZOLT& grid) {
  // Fills the whole input grid, site rows included, and cuts the result just above the site
  // heading. The fill must have written that heading: findRow answers -1 for a label it cannot
  // find, which would make the last row -2. The record passed in is changed by the fill, and
  // several tests check it afterwards.
  bool reload = false;
  FillCulvertInputGrid(c, grid, reload, false);
  SheetDriver finder(grid);
  return CulvertRows(grid, 1, finder.findRow(kSiteDataHeading) - 1);
}

// Compares whole sections as text, so a missing, extra or misplaced row fails as well as a wrong
// value. A row reads as a letter for the kind of cell, the label, the shown value and the units in
// brackets; computed slopes and dimensions fixed by a chosen size end in "#".
TEST_F(CulvertSheetTest, CulvertRowsShowTheRecordAndTheDatabaseWithTheirUnits) {
  struct Case {
    const char* name;
    Db db;
    CulvertEdit edit;
    std::vector<std::string> rows;
  };
  const std::vector<Case> cases = {
      {"straight concrete pipe with a depression",
       Db::kGenerated,
       [](EQV7CulvertCalcs& c) {
         // The depression flag brings in the three rows after it, and they come from the three
         // fields set here.
         c.m_inletDepression = true;
         c.m_depression = 0.5;
         c.m_depressionSlope = 2.5;
         c.m_crestWidth = 3;
       },
       {"H:CULVERT DATA=[]", "T:Name=Test[]", "C:Shape=Circular[]", "C:Material=Concrete[]",
        "F:Diameter=4.000[ft]", "F:Embedment Depth=0.000[in]", "F:Manning's n=0.012[]",
        "C:Culvert Type=Straight[]", "C:Inlet Configuration=Square Edge with Headwall (Ke=0.5)[]",
        "C:Inlet Depression?=Yes[]", "F:Depression=0.500[ft]",
        "F:Depression Slope (2-3)=2.500[(_:1)]", "F:Crest Width=3.000[ft]"}},
      {"slope-tapered, mitered",
       Db::kGenerated,
       [](EQV7CulvertCalcs& c) {
         // A slope-tapered inlet has its own slope field, m_faceDepressionSlope, apart from the
         // m_depressionSlope of the case above. The depth is shared: m_depression appears here as
         // "Throat Depression" and there as "Depression". No "Inlet Depression?" row is written
         // for this type.
         c.m_inletType = 4;
         c.m_taperedInletEdge = 2;
         c.m_faceWidth = 6;
         c.m_sideTaper = 4.5;
         c.m_faceDepressionSlope = 2;
         c.m_depression = 1.25;
         c.m_miteredFace = true;
         c.m_miteredCrestLength = 7;
       },
       {"H:CULVERT DATA=[]", "T:Name=Test[]", "C:Shape=Circular[]", "C:Material=Concrete[]",
        "F:Diameter=4.000[ft]", "F:Embedment Depth=0.000[in]", "F:Manning's n=0.012[]",
        "C:Culvert Type=Slope Tapered, Rectangular Face[]",
        "C:Tapered Inlet Edge=Beveled Edges (1:1) (Ke=0.2)[]", "F:Face Width=6.000[ft]",
        "F:Side Taper (4:1 to 6:1)=4.500[_:1]", "F:Depression Slope (2:1 to 3:1)=2.000[(_:1)]",
        "F:Throat Depression=1.250[ft]", "C:Mitered Face=True[]",
        "F:Mitered Crest Length=7.000[ft]"}},
      {"tapered throat with face height",
       Db::kGenerated,
       [](EQV7CulvertCalcs& c) {
         // The tapered throat adds a face height and, unlike the slope-tapered inlet, still asks
         // for an inlet depression. Face width and side taper were left at 0 and are shown as
         // such.
         c.m_inletType = 2;
         c.m_faceHeight = 5;
       },
       {"H:CULVERT DATA=[]", "T:Name=Test[]", "C:Shape=Circular[]", "C:Material=Concrete[]",
        "F:Diameter=4.000[ft]", "F:Embedment Depth=0.000[in]", "F:Manning's n=0.012[]",
        "C:Culvert Type=Tapered Inlet, Circular Throat[]",
        "C:Tapered Inlet Edge=Tapered Edges 1 (Ke=0.2)[]", "F:Face Width=0.000[ft]",
        "F:Side Taper (4:1 to 6:1)=0.000[_:1]", "F:Face Height=5.000[ft]",
        "C:Inlet Depression?=No[]"}},
      {"box slope-tapered: the slope's units differ",
       Db::kGenerated,
       [](EQV7CulvertCalcs& c) {
         Shape(2, 1, 3)(c);
         // The record holds a current and an original, full size. Setting both alike keeps the
         // expected text independent of which one the fill shows.
         c.m_span = c.m_originalSpan = 6;
         c.m_rise = c.m_originalRise = 5;
       },
       {"H:CULVERT DATA=[]", "T:Name=Test[]", "C:Shape=Concrete Box[]", "C:Material=Concrete[]",
        "F:Span=6.000[ft]", "F:Rise=5.000[ft]", "F:Embedment Depth=0.000[in]",
        "F:Manning's n=0.012[]", "C:Culvert Type=Slope Tapered[]",
        "C:Tapered Inlet Edge=Square Edges (Ke=0.2)[]", "F:Face Width=0.000[ft]",
        "F:Side Taper (4:1 to 6:1)=0.000[_:1]", "F:Depression Slope (2:1 to 3:1)=0.000[_:1]",
        "F:Throat Depression=0.000[ft]", "C:Mitered Face=False[]"}},
      // Size 2 of the fixture box: 5 ft 6 in by 4 ft 0 in; the rise is the record's (code -3).
      {"two-part span, fixed and other-named dimensions",
       Db::kSheet,
       [](EQV7CulvertCalcs& c) {
         Shape(kSheetBox, 1, 1)(c);
         // The span arrives in two parts, 5 ft and 6 in, and is shown as 5 + 6 / 12 = 5.500 ft.
         // The wall thickness stays in its own unit, inches.
         c.m_sizeIndex = 2;
         c.m_rise = 3.75;
       },
       {"H:CULVERT DATA=[]", "T:Name=Test[]", "C:Shape=Box[]", "C:Material=Concrete[]",
        "B:Size=Define...[]", "F:Span=5.500[ft]#", "F:Rise=3.750[ft]#",
        "F:Wall Thickness=8.000[in]", "F:Manning's n=0.012[]", "C:Culvert Type=Straight[]",
        "C:Inlet Configuration=Square Edge (90\u00b0) Headwall (Ke=0.5)[]",
        "C:Inlet Depression?=No[]"}},
      {"max span, an inlet with KE 0, full rise unset",
       Db::kSheet,
       [](EQV7CulvertCalcs& c) {
         Shape(kSheetArch, 1, 1)(c);
         // This inlet has a loss coefficient of 0, so its choice text carries no "(Ke=...)" ending
         // as the others do.
         c.m_inletConfiguration = 1;
         // A full rise this close to 0 counts as not given, so the row falls back on the current
         // rise of 2.5.
         c.m_originalRise = 0.0001;
         c.m_rise = 2.5;
       },
       {"H:CULVERT DATA=[]", "T:Name=Test[]", "C:Shape=Arch[]", "C:Material=Steel Plate[]",
        "F:Max Span=0.000[ft]", "F:Rise=2.500[ft]", "F:Manning's n=0.012[]",
        "C:Culvert Type=Straight[]", "C:Inlet Configuration=Beveled Ring (45\u00b0)[]",
        "C:Inlet Depression?=No[]"}},
      {"shape without materials",
       Db::kSheet,
       Shape(kSheetNoMaterials, 1, 1),
       {"H:CULVERT DATA=[]", "T:Name=Test[]", "C:Shape=Outline Only[]", "C:Material=[]",
        "F:Span=4.000[ft]", "F:Manning's n=0.012[]", "C:Culvert Type=[]",
        "C:Inlet Configuration=[]", "C:Inlet Depression?=No[]"}},
      {"shape beyond the database",
       Db::kGenerated,
       Shape(12, 1, 1),
       {"H:CULVERT DATA=[]", "T:Name=Test[]", "C:Shape=[]",
        "X:This culvert's shape is not in the shape database.=[]"}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    CaseDatabase db(k.db);
    EQV7CulvertCalcs c = SheetCulvert();
    k.edit(c);
    CSpreadSheetZOLT grid;
    EXPECT_EQ(CulvertSection(c, grid), k.rows);
  }
}

// Guards the unit conversion for sizes the database keeps in inches, whose rows are still shown in
// feet.
TEST_F(CulvertSheetTest, AnEllipticalSizeStoredInInchesShowsInFeet) {
  EQV7CulvertCalcs c = SheetCulvert();
  Shape(3, 2, 1)(c);  // concrete, horizontal elliptical
  c.m_sizeIndex = 1;
  // The record's codes 3 and 2 become indexes 2 and 1 here. The two assertions below pin down the
  // premise: if the table held feet, the test would no longer exercise a conversion.
  const ShapeDbParameter& span =
      g_shapeDatabase[2].m_materials[1].m_categories[0].m_englishTables[0].m_parameters[0];
  ASSERT_EQ(span.m_name, "Span");
  ASSERT_EQ(span.m_englishUnits, "in");
  CSpreadSheetZOLT grid;
  CulvertSection(c, grid);
  SheetDriver finder(grid);
  // 30 x 19 in: 2.500 by 1.583 ft.
  EXPECT_EQ(grid.GetText(finder.findRow(kSpanLabel), 1), "2.500");
  // 19 / 12 = 1.5833, shown to three decimals.
  EXPECT_EQ(grid.GetText(finder.findRow(kRiseLabel), 1), "1.583");
  // The size row is a button with a fixed caption; the chosen size shows in the span and rise
  // rows.
  EXPECT_EQ(grid.GetText(finder.findRow(kSizeLabel), 1), "Define...");
}

// The fill and the count are not read-only: both write corrected codes back to the record, and the
// fill also writes names and starting values. Callers must expect their record to change.
TEST_F(CulvertSheetTest, TheFillResetsAndInitialisesTheRecord) {
  // A material beyond the shape's: the first material, name included.
  EQV7CulvertCalcs c = SheetCulvert();
  c.m_material = 9;
  c.m_materialName = "Unobtainium";
  CSpreadSheetZOLT grid;
  std::vector<std::string> rows = CulvertSection(c, grid);
  EXPECT_EQ(rows.at(3), "C:Material=Concrete[]");
  // The correction has to reach the record and not just the grid, or the code and the shown
  // material would disagree.
  EXPECT_EQ(c.m_material, 1);
  EXPECT_EQ(c.m_materialName, "Concrete");
  // The fill also stores the names that go with the entrance type and inlet codes.
  EXPECT_EQ(c.m_inletTypeName, "Straight");
  EXPECT_EQ(c.m_inletConfigurationName, "Square Edge with Headwall (Ke=0.5)");

  // An entrance type beyond the material's goes back to 1; the count does it as well.
  c = SheetCulvert();
  // No grid is involved in this part. The count has to correct the code itself, because the number
  // of inlet rows depends on the entrance type.
  c.m_inletType = 9;
  CountCulvertRows(c, CulvertRowOptions());
  EXPECT_EQ(c.m_inletType, 1);
  c.m_material = 0;
  CountCulvertRows(c, CulvertRowOptions());
  EXPECT_EQ(c.m_material, 1);

  // Not yet initialised: n from the database (case B leaves the bottom n alone).
  c = SheetCulvert();
  // With the flag off the stored 0.5 does not count as entered, so the fill replaces it with the
  // material's 0.012 and sets the flag. From then on the record's own n is kept.
  c.m_manningsNSet = false;
  c.m_manningsN = 0.5;
  c.m_bottomManningsN = 0.25;
  CulvertSection(c, grid);
  EXPECT_TRUE(c.m_manningsNSet);
  EXPECT_DOUBLE_EQ(c.m_manningsN, 0.012);
  EXPECT_DOUBLE_EQ(c.m_bottomManningsN, 0.25);
}

// A broken-back culvert has an upper and a lower section with their own material and n, so those
// rows double and take section names, while the embedment row disappears.
TEST_F(CulvertSheetTest, BrokenBackShowsBothSectionsAndDropsTheEmbedment) {
  EQV7CulvertCalcs c = SheetCulvert();
  CSpreadSheetZOLT grid;
  std::vector<std::string> straight = CulvertSection(c, grid);
  // The baseline: a straight pipe has a single n row under its plain label.
  EXPECT_EQ(std::count(straight.begin(), straight.end(), "F:Manning's n=0.012[]"), 1);

  c.m_brokenBackData.SetBrokenBackType(1);
  // The lower section's material is 2, corrugated steel. Its n is left at 0, which makes the fill
  // look it up, while the upper section keeps the 0.013 given here.
  c.m_brokenBackData.m_runoutMaterial = 2;
  c.m_manningsN = 0.013;
  std::vector<std::string> rows = CulvertSection(c, grid);
  const std::vector<std::string> expected = {
      "H:CULVERT DATA=[]",
      "T:Name=Test[]",
      "C:Shape=Circular[]",
      "C:Upper Section Material=Concrete[]",
      "C:Lower Section Material=Corrugated Steel[]",
      "F:Diameter=4.000[ft]",
      "F:Upper Section Manning's n=0.013[]",
      "F:Lower Section Manning's n=0.024[]",  // taken from the lower material while 0
      "C:Culvert Type=Single Broken-back[]",
      "C:Inlet Configuration=Square Edge with Headwall (Ke=0.5)[]",
      "C:Inlet Depression?=No[]",
  };
  EXPECT_EQ(rows, expected);
  // The looked-up n is stored in the record as well as shown.
  EXPECT_DOUBLE_EQ(c.m_brokenBackData.m_runoutManningsN, 0.024);
  // The grid shows "Single Broken-back" as the culvert type, but the record's entrance type name
  // stays "Straight". The broken-back kind is held apart, in m_brokenBackData.
  EXPECT_EQ(c.m_inletTypeName, "Straight");

  // Double broken-back on a material with bottom n: four n rows, the upper ones named for both
  // upper barrels; a lower n already given stays.
  EQV7CulvertCalcs arch = SheetCulvert();
  Shape(6, 1, 1)(arch);
  arch.m_brokenBackData.SetBrokenBackType(2);
  arch.m_brokenBackData.m_runoutManningsN = 0.05;
  arch.m_manningsN = 0.034;
  arch.m_bottomManningsN = 0.035;
  rows = CulvertSection(arch, grid);
  // Eight rows come first: heading, name, shape, two materials, size, span and rise. The four n
  // rows are therefore at indexes 8 to 11.
  const std::vector<std::string> nRows(rows.begin() + 8,
                                       rows.begin() + 12);  // after size, span and rise
  EXPECT_EQ(nRows,
            (std::vector<std::string>{"F:Upper & Middle Section Manning's n (Top/Sides)=0.034[]",
                                      "F:Upper & Middle Section Manning's n (Bottom)=0.035[]",
                                      "F:Lower Section Manning's n (Top/Sides)=0.050[]",
                                      "F:Lower Section Manning's n (Bottom)=0.035[]"}));
  EXPECT_EQ(rows.at(3), "C:Upper & Middle Section Material=Corrugated Metal[]");
}

// An embedded pipe has a natural bed, so it gets separate n values for top and bottom, and its
// inlet choices come from another table than its own material's.
TEST_F(CulvertSheetTest, AnEmbeddedPipeTakesTheEmbeddedTableAndABedN) {
  EQV7CulvertCalcs c = SheetCulvert();
  c.m_material = 2;  // corrugated steel: no bottom n in the database
  // Lets the fill take the n values from the database, so the expected 0.024 is the steel's own
  // value and not one left in the record.
  c.m_manningsNSet = false;
  c.m_embedmentDepth = 6;
  c.m_span = 3.8;
  CSpreadSheetZOLT grid;
  const std::vector<std::string> rows = CulvertSection(c, grid);
  SheetDriver finder(grid);
  EXPECT_EQ(rows.at(4), "F:Diameter=4.000[ft]");  // the full span while embedded
  EXPECT_EQ(rows.at(5), "F:Embedment Depth=6.000[in]");
  EXPECT_EQ(grid.GetText(finder.findRow(kManningsNTopLabel), 1), "0.024");
  EXPECT_EQ(grid.GetText(finder.findRow(kManningsNBottomLabel), 1), "0.035");
  EXPECT_DOUBLE_EQ(c.m_bottomManningsN, 0.035);
  // The choices come from the fifth shape's first material, whatever the pipe's own shape and
  // material are. Here that replaces the circular corrugated steel entries.
  const ShapeDbMaterial& table = g_shapeDatabase[4].m_materials[0];  // corrugated metal
  // Of that table just the first entrance type is offered, followed by the two broken-back kinds.
  EXPECT_EQ(ChoiceOptions(grid, finder.findRow(kCulvertTypeLabel)),
            (std::vector<std::string>{table.m_entranceTypes[0].m_name, "Single Broken-back",
                                      "Double Broken-back"}));
  const std::vector<std::string> inlets =
      ChoiceOptions(grid, finder.findRow(kInletConfigurationLabel));
  ASSERT_EQ(inlets.size(), table.m_entranceTypes[0].m_inlets.size());
  EXPECT_EQ(inlets[0], "Thin Wall Projecting (Ke=0.9)");

  // Boxes (shapes 2 and 11) keep their own inlets while embedded.
  for (int shape : {2, 11}) {
    SCOPED_TRACE(shape);
    EQV7CulvertCalcs box = SheetCulvert();
    Shape(shape, 1, 1)(box);
    box.m_embedmentDepth = 6;
    CulvertSection(box, grid);
    // The shape code counts from 1, so boxes 2 and 11 are found at indexes 1 and 10.
    const ShapeDbInlet& own = g_shapeDatabase[static_cast<size_t>(shape - 1)]
                                  .m_materials[0]
                                  .m_entranceTypes[0]
                                  .m_inlets[0];
    // rfind with position 0 tests for a prefix: it gives 0 when the choice begins with the inlet's
    // name. The whole text is not compared because a choice may go on with its "(Ke=...)" ending.
    EXPECT_EQ(ChoiceOptions(grid, finder.findRow(kInletConfigurationLabel))
                  .at(0)
                  .rfind(PrintedText(own.m_name), 0),
              0u);
    EXPECT_EQ(ChoiceOptions(grid, finder.findRow(kCulvertTypeLabel)).size(), 3u);
  }
}

// When flow values are given, three read-only rows take the place of the single bottom n row, and
// a flow that did not converge gets a message row directly below its value.
TEST_F(CulvertSheetTest, FlowBottomNsAreColouredAndANotConvergedFlowGetsItsRow) {
  EQV7CulvertCalcs c = SheetCulvert();
  CulvertRowOptions o;
  // The three values are picked to land in three different colours: a negative n, a very small one
  // and an ordinary one.
  o.lowFlowBottomN = -0.1;
  o.highFlowBottomN = 0.005;
  o.peakFlowBottomN = 0.03;
  o.highFlowConverged = false;
  CSpreadSheetZOLT grid;
  bool reload = false;
  FillBoth(c, grid, o, reload);
  SheetDriver finder(grid);
  const int low = finder.findRow(kLowFlowBottomNLabel);
  const int high = finder.findRow(kHighFlowBottomNLabel);
  const int peak = finder.findRow(kPeakFlowBottomNLabel);
  ASSERT_GT(low, 0);
  EXPECT_EQ(finder.findRow(kManningsNTopLabel), low - 1);
  EXPECT_EQ(high, low + 1);
  // Two rows on rather than one, because the message for high flow sits between them.
  EXPECT_EQ(peak, high + 2);
  EXPECT_EQ(grid.GetText(low, 1), "-0.100");
  EXPECT_EQ(grid.GetCell(low, 1)->GetBackColor(), RgbColor(255, 5, 5));
  EXPECT_EQ(grid.GetCell(high, 1)->GetBackColor(), RgbColor(214, 220, 228));
  EXPECT_EQ(grid.GetCell(peak, 1)->GetBackColor(), g_colorReadOnlyCell);
  EXPECT_EQ(grid.GetText(high + 1, 0),
            "The computations for manning's n at High Flow did not converge.\n"
            "Please select a different method or overide the computation.");
  EXPECT_EQ(grid.GetCell(high + 1, 1)->GetBackColor(), g_colorNotAcceptable);
  // The ordinary bottom n row must be gone, or the sheet would show a fourth bottom n beside the
  // three computed ones.
  EXPECT_EQ(finder.findRow(kManningsNBottomLabel), -1);
  for (int r : {low, high, peak}) EXPECT_TRUE(grid.IsCellReadOnly(r, 1));
  // Row heights are settled in this last step, so the comparison has to come after it. A row with
  // two lines must be more than one and a half times as tall as a plain one.
  FinishInputGrid(grid);  // the two-line row is as tall as its text
  EXPECT_GT(grid.GetRowHeight(high + 1), grid.GetRowHeight(high) * 3 / 2);

  // All three not converged: a row after each, the one-line texts for low and peak flow.
  o.lowFlowConverged = o.peakFlowConverged = false;
  // The high-flow flag is still false from above, so all three messages are due. The same grid is
  // filled again, and FillBoth sizes it anew for the two added rows.
  FillBoth(c, grid, o, reload);
  EXPECT_EQ(
      grid.GetText(low + 1, 0),
      "The computations for manning's n at Low Flow did not converge.  Please select a different method or "
      "overide the computation.");
  EXPECT_EQ(
      grid.GetText(finder.findRow(kPeakFlowBottomNLabel) + 1, 0),
      "The computations for manning's n at Peak Flow did not converge.  Please select a different method or "
      "overide the computation.");
}

// Checks the same three rows from both sides, first in the count alone and then in the filled
// section.
TEST_F(CulvertSheetTest, TheDepressionFlagAddsItsThreeRows) {
  EQV7CulvertCalcs c = SheetCulvert();
  const int without = CountCulvertRows(c, CulvertRowOptions());
  c.m_inletDepression = true;
  EXPECT_EQ(CountCulvertRows(c, CulvertRowOptions()), without + 3);
  CSpreadSheetZOLT grid;
  const std::vector<std::string> rows = CulvertSection(c, grid);
  // Stops the test on a wrong size, so that stepping back four rows from the end below stays
  // within the vector.
  ASSERT_EQ(static_cast<int>(rows.size()), without + 3);
  const std::vector<std::string> tail(rows.end() - 4, rows.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"C:Inlet Depression?=Yes[]", "F:Depression=0.000[ft]",
                                            "F:Depression Slope (2-3)=0.000[(_:1)]",
                                            "F:Crest Width=0.000[ft]"}));
}

// The record keeps feet and inches; units change just in what is shown. Overall sizes go to
// metres, 4 ft giving 1.219 m, while inlet dimensions held in feet go to millimetres.
TEST_F(CulvertSheetTest, SiDisplayShowsInletDimensionsInMillimetres) {
  SetUnitSystemFlag(1);
  EQV7CulvertCalcs c = SheetCulvert();
  c.m_inletType = 4;
  c.m_faceWidth = 3;  // 914.4 mm
  c.m_miteredFace = true;
  c.m_miteredCrestLength = 1;
  c.m_embedmentDepth = 6;  // 152.4 mm
  CSpreadSheetZOLT grid;
  CulvertSection(c, grid);
  SheetDriver finder(grid);
  EXPECT_EQ(CulvertRowSummary(grid, finder.findRow(kDiameterLabel)), "F:Diameter=1.219[m]");
  EXPECT_EQ(CulvertRowSummary(grid, finder.findRow(kEmbedmentDepthLabel)),
            "F:Embedment Depth=152.400[mm]");
  EXPECT_EQ(CulvertRowSummary(grid, finder.findRow(kFaceWidthLabel)), "F:Face Width=914.400[mm]");
  EXPECT_EQ(CulvertRowSummary(grid, finder.findRow(kMiteredCrestLengthLabel)),
            "F:Mitered Crest Length=304.800[mm]");
  // A taper is a ratio, so it keeps both its value and its units under SI.
  EXPECT_EQ(CulvertRowSummary(grid, finder.findRow(kSideTaperLabel)),
            "F:Side Taper (4:1 to 6:1)=0.000[_:1]");
}

// ---- site data ----

EQV7CulvertCalcs SiteCulvert(int option) {
  // Fills in the toe data and leaves the inverts as SheetCulvert gives them. The toes fall 2 ft in
  // 100 ft and the inverts 1 ft in 100 ft, so a slope of 0.02 or 0.01 tells which pair of points
  // was used.
  EQV7CulvertCalcs c = SheetCulvert();
  SiteData& s = c.m_siteData;
  s.m_siteDataOption = option;
  s.m_upstreamStation = 0;
  s.m_upstreamElevation = 100;
  s.m_upstreamEmbankmentSlope = 2;
  s.m_downstreamStation = 100;
  s.m_downstreamElevation = 98;
  s.m_downstreamEmbankmentSlope = 3;
  s.m_numberOfBarrels = 2;
  return c;
}

std::vector<std::string> SiteSection(EQV7CulvertCalcs& c) {
  // Builds the site section by itself on a fresh grid. Starting from row 0 puts the heading at row
  // 1, and the count is checked against the fill on each call.
  CSpreadSheetZOLT grid;
  grid.SetRowCount(1 + CountSiteDataRows(c));
  InitInputGrid(grid);
  int row = 0;
  const int last = FillSiteDataRows(c, grid, row);
  EXPECT_EQ(last, grid.GetRowCount() - 1);
  return CulvertRows(grid, 1, last);
}

// Goes through the site layouts in turn: toes, single and double broken-back, and an unknown
// option. A slope row is left out when its two points share a station, which avoids a division by
// zero.
TEST_F(CulvertSheetTest, SiteRowsFollowTheOptionAndTheBrokenBackType) {
  // Toes: a slope of (100 - 98) / 100.
  EQV7CulvertCalcs c = SiteCulvert(1);
  EXPECT_EQ(
      SiteSection(c),
      (std::vector<std::string>{
          "H:SITE DATA=[]", "C:Site Data Input Option=Embankment Toe Data[]",
          "F:Upstream Station=0.000[ft]", "F:Upstream Elevation=100.000[ft]",
          "F:Upstream Embankment Slope (H:V)=2.000[_:1]", "F:Downstream Station=100.000[ft]",
          "F:Downstream Elevation=98.000[ft]", "F:Downstream Embankment Slope (H:V)=3.000[_:1]",
          "I:Number of Barrels=2[]", "F:Computed Culvert Slope=0.020000[ft/ft]#"}));
  // Both toes are now at station 0, so the section drops from 10 rows to 9, and the count has to
  // drop with it.
  c.m_siteData.m_downstreamStation = 0;  // no distance between the toes: no slope
  EXPECT_EQ(SiteSection(c).size(), 9u);
  EXPECT_EQ(CountSiteDataRows(c), 9);

  // Single broken-back: no option row, the break between inlet and outlet, option 2 stored.
  c = SiteCulvert(1);
  c.m_brokenBackData.SetBrokenBackType(1);
  SiteData& s = c.m_siteData;
  // The inlet, break and outlet stations give barrel lengths of 60 and 90 ft, used as the divisors
  // in the expected slopes below.
  s.m_inletStation = 0;
  s.m_inletElevation = 120;
  s.m_breakStation = 60;
  s.m_breakElevation = 100;
  s.m_outletStation = 150;
  s.m_outletElevation = 99.5;
  EXPECT_EQ(SiteSection(c), (std::vector<std::string>{
                                "H:SITE DATA=[]", "F:Inlet Station=0.000[ft]",
                                "F:Inlet Elevation=120.000[ft]", "F:Break Station=60.000[ft]",
                                "F:Break Elevation=100.000[ft]", "F:Outlet Station=150.000[ft]",
                                "F:Outlet Elevation=99.500[ft]", "I:Number of Barrels=2[]",
                                "F:Computed Upper Barrel Slope=0.333333[ft/ft]#",      // 20 / 60
                                "F:Computed Runout Barrel Slope=0.005556[ft/ft]#"}));  // 0.5 / 90
  // The culvert started with option 1. A broken-back is described by its inverts, so the fill
  // stores option 2 in place of the toes.
  EXPECT_EQ(s.m_siteDataOption, 2);

  // Double broken-back whose steep barrel has no length: upper and runout slopes only.
  c = SiteCulvert(2);
  c.m_brokenBackData.SetBrokenBackType(2);
  SiteData& d = c.m_siteData;
  d.m_inletStation = 0;
  d.m_inletElevation = 100;
  // Both breaks stand at station 20, so the steep barrel drops 8 ft over no length and gets no
  // slope row. The upper barrel is 20 ft long and the runout 80 ft.
  d.m_upperBreakStation = 20;
  d.m_upperBreakElevation = 98;
  d.m_lowerBreakStation = 20;
  d.m_lowerBreakElevation = 90;
  d.m_outletStation = 100;
  d.m_outletElevation = 89;
  const std::vector<std::string> rows = SiteSection(c);
  // Skips the heading and the two inlet rows, which the single broken-back above already covers.
  EXPECT_EQ(std::vector<std::string>(rows.begin() + 3, rows.end()),
            (std::vector<std::string>{
                "F:Upper Break Station=20.000[ft]", "F:Upper Break Elevation=98.000[ft]",
                "F:Lower Break Station=20.000[ft]", "F:Lower Break Elevation=90.000[ft]",
                "F:Outlet Station=100.000[ft]", "F:Outlet Elevation=89.000[ft]",
                "I:Number of Barrels=2[]",
                "F:Computed Upper Barrel Slope=0.100000[ft/ft]#",      // 2 / 20
                "F:Computed Runout Barrel Slope=0.012500[ft/ft]#"}));  // 1 / 80

  // An option neither toes nor inverts: the option row without a choice, no stations; the
  // slope is the inverts' (1 ft over 100 ft).
  c = SiteCulvert(7);
  EXPECT_EQ(SiteSection(c),
            (std::vector<std::string>{"H:SITE DATA=[]", "C:Site Data Input Option=[]",
                                      "I:Number of Barrels=2[]",
                                      "F:Computed Culvert Slope=0.010000[ft/ft]#"}));
}

// The fill colour tells falling, adverse and horizontal culverts apart, and the case table has one
// of each plus one without a slope.
TEST_F(CulvertSheetTest, ComputedSlopesAreColouredByTheirSign) {
  struct Case {
    double inlet, outlet, outletStation;
    const char* shown;  // "" for no row
    ColorRef colour;
  };
  const Case cases[] = {
      {100.0, 99.0, 100.0, "0.010000", RgbColor(220, 228, 255)},
      {99.0, 100.0, 100.0, "-0.010000", RgbColor(254, 234, 222)},  // adverse
      {100.0, 100.0, 100.0, "0.000000", RgbColor(254, 254, 214)},  // horizontal
      {100.0, 99.0, 0.0, "", 0},                                   // inlet and outlet coincide
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.shown);
    EQV7CulvertCalcs c = SiteCulvert(2);
    // The inlet station stays at 0 from SheetCulvert, so the outlet station is also the length:
    // (99 - 100) / 100 gives the adverse -0.010000.
    c.m_siteData.m_inletElevation = k.inlet;
    c.m_siteData.m_outletElevation = k.outlet;
    c.m_siteData.m_outletStation = k.outletStation;
    CSpreadSheetZOLT grid;
    grid.SetRowCount(1 + CountSiteDataRows(c));
    InitInputGrid(grid);
    int row = 0;
    FillSiteDataRows(c, grid, row);
    SheetDriver finder(grid);
    const int slope = finder.findRow(kCulvertSlopeLabel);
    if (*k.shown == '\0') {
      EXPECT_EQ(slope, -1);
      // Seven rows remain: heading, option, the four invert rows and the number of barrels.
      EXPECT_EQ(grid.GetRowCount(), 1 + 7);
      continue;
    }
    ASSERT_EQ(slope, grid.GetRowCount() - 1);
    EXPECT_EQ(grid.GetText(slope, 1), k.shown);
    EXPECT_EQ(grid.GetCell(slope, 1)->GetBackColor(), k.colour);
  }
  // The SI units of a slope; stations in metres.
  SetUnitSystemFlag(1);
  // The outlet at 100 ft is shown as 100 x 0.3048 = 30.480 m. The slope is a ratio and keeps its
  // value; just its units change to m/m.
  EQV7CulvertCalcs c = SiteCulvert(2);
  c.m_siteData.m_outletStation = 100;
  const std::vector<std::string> rows = SiteSection(c);
  EXPECT_EQ(rows.at(4), "F:Outlet Station=30.480[m]");
  EXPECT_EQ(rows.back(), "F:Computed Culvert Slope=0.010000[m/m]#");
}

// ---- the bundled example ----

class CulvertSheetExampleTest : public CulvertSheetTest {
 protected:
  // The base fixture is set up first, and the store is emptied before the example is read into it.
  // If the file cannot be read completely, the fatal assertion keeps the test body from running
  // against missing culverts.
  void SetUp() override {
    CulvertSheetTest::SetUp();
    ResetProjectStore();
    const std::string path =
        std::string(QV7_SOURCE_DIR) + "/examples/open_run_save/two_crossings.qv7";
    ASSERT_TRUE(ReadProjectFile(path, true).Complete());
  }
  // Undoes SetUp in reverse order, emptying the store before the base fixture is torn down.
  void TearDown() override {
    ResetProjectStore();
    CulvertSheetTest::TearDown();
  }
  // Answers a reference into the project store, so a fill through it changes the stored culvert,
  // and the reference is no longer valid once the store is reset. The first culvert of that name
  // is taken.
  static EQV7CulvertCalcs& Culvert(const std::string& name) {
    for (ECrossing& x : g_crossings)
      for (EQV7CulvertCalcs& c : x.m_culverts)
        if (c.m_name == name) return c;
    // A missing name ends the test with a message, as there is no record to refer to.
    throw std::runtime_error("no culvert " + name);
  }
};

TEST_F(CulvertSheetExampleTest, EastPipeAndDropPipeFillTheirRows) {
  CSpreadSheetZOLT grid;
  bool reload = false;
  EXPECT_EQ(FillCulvertInputGrid(Culvert("East Pipe"), grid, reload, true), 0);
  EXPECT_TRUE(reload);  // the circular shape's embedment depth is the record's
  // Ten culvert rows, eight site rows and the unused-by-sections row 0.
  EXPECT_EQ(grid.GetRowCount(), 19);
  EXPECT_EQ(
      CulvertRows(grid, 1, 18),
      (std::vector<std::string>{
          "H:CULVERT DATA=[]", "T:Name=East Pipe[]", "C:Shape=Circular[]", "C:Material=Concrete[]",
          "F:Diameter=4.000[ft]", "F:Embedment Depth=0.000[in]", "F:Manning's n=0.012[]",
          "C:Culvert Type=Straight[]", "C:Inlet Configuration=Square Edge with Headwall (Ke=0.5)[]",
          "C:Inlet Depression?=No[]", "H:SITE DATA=[]",
          "C:Site Data Input Option=Culvert Invert Data[]", "F:Inlet Station=0.000[ft]",
          "F:Inlet Elevation=100.000[ft]", "F:Outlet Station=100.000[ft]",
          "F:Outlet Elevation=99.000[ft]", "I:Number of Barrels=1[]",
          "F:Computed Culvert Slope=0.010000[ft/ft]#"}));
  // Row 18 is the last row, the computed slope, in the colour of a falling culvert.
  EXPECT_EQ(grid.GetCell(18, 1)->GetBackColor(), RgbColor(220, 228, 255));

  // Reuses the grid from the first culvert, which must grow from 19 to 22 rows. This call answers
  // the last row written, 21, whereas the call above, with true as its last argument, answered 0.
  EXPECT_EQ(FillCulvertInputGrid(Culvert("Drop Pipe"), grid, reload, false), 21);
  EXPECT_EQ(grid.GetRowCount(), 22);
  SheetDriver finder(grid);
  EXPECT_EQ(grid.GetText(finder.findRow(kUpperBarrelSlopeLabel), 1), "0.333333");
  EXPECT_EQ(grid.GetText(finder.findRow(kRunoutBarrelSlopeLabel), 1), "0.005556");
  // Broken-back culverts have no embedment row, so none may be left over from the earlier fill
  // either.
  EXPECT_EQ(finder.findRow(kEmbedmentDepthLabel), -1);
}

}  // namespace

}  // namespace culvert_sheet_test_file
