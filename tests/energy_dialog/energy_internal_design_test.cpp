// The internal dissipator design page on one-culvert crossings of the shared energy fixture:
// the page over every kind and state, the restrictions and reasons, the defaults, the clamps
// through the handlers, and results checked against hand hydraulics written here.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dialogs/energy/energy_dialog.h"
#include "dialogs/energy/energy_texts.h"
#include "engine/crossing/crossing.h"
#include "foundation/settings/analysis_options.h"
#include "project/project_store.h"
#include "support/energy_fixture.h"
#include "ui/dialog/dialog_driver.h"
#include "ui/dialog/dialog_entries.h"
#include "ui/grid/grid_cell.h"
#include "ui/grid/grid_cells.h"
#include "ui/grid/sheet_rows.h"
#include "ui/grid/spreadsheet.h"
#include "ui/grid/spreadsheet_driver.h"

namespace energy_internal_design_test_file {

namespace {

using EnergyDis::CDlgEnergyDissipation;
using qv7Energy::EnergyDissipationData;
namespace T = EnergyDis::Text;

constexpr int kGrid = CDlgEnergyDissipation::kGridId;
constexpr int kTypeRow = CDlgEnergyDissipation::kTypeRow;
constexpr double kFoot = 0.3048;                         // m
// Turns a discharge shown in cms back into cfs for comparison with the hand formulas.
constexpr double kCubicFoot = 0.3048 * 0.3048 * 0.3048;  // m3
// Gravity in ft/s2. The hand calculations run in feet and convert only at the comparison with the
// sheet.
constexpr double kG = 32.2;

// Span and rise are in feet and the slope is a plain fraction, so 0.05 is the 5 that the slope
// limits of tumbling flow are written in.
struct Culvert {
  int shape = 2;
  double span = 6.0;
  double rise = 4.0;
  int barrels = 1;
  double slope = 0.02;
};

// One culvert, discharges q and q + 50 (design q, so flow row 0 opens), the culvert carrying q
// at row 0 with the outlet Froude number; inlet control unless said otherwise.
void MakeProject(const Culvert& k, double q, double froude, bool inletControl = true) {
  ECrossing c = energy_test::MakeCrossing(k.shape, k.span, k.rise, k.barrels);
  c.m_name = "Only";
  c.m_culverts[0].m_name = "Barrel";
  energy_test::SetDischarges(c, {q, q + 50.0}, q);
  // The page takes the barrel slope from the crossing's results, so the test's slope is written
  // there.
  c.m_output.m_barrelSlope[0] = k.slope;
  energy_test::Row row = energy_test::FroudeRow(q, froude, 1.5);
  // Outlet control is obtained by changing the inlet control headwater of row 0 alone; the rest of
  // the row stays as for inlet control.
  if (!inletControl) row.inletControlHw = 3.0;
  energy_test::SetRow(c, 0, row);
  // The second discharge needs results too, because some tests switch to flow row 1 to force a
  // rebuild.
  energy_test::SetRow(c, 1, energy_test::FroudeRow(q + 50.0, froude, 1.5));
  // Replaces the whole project, so nothing from an earlier pass of a loop is left. A dialog opened
  // before this call does not belong to the new project.
  g_crossings = {c};
}

// The slopes are chosen for the tumbling flow range of 4 to 25 percent: circle and box at 5
// percent lie inside it, while the arch at 2 percent does not.
const Culvert kCircle{1, 4.0, 4.0, 1, 0.05};
const Culvert kBox{2, 6.0, 4.0, 1, 0.05};
const Culvert kArch{4, 5.0, 3.5, 1, 0.02};

// Holds one dialog and its driver at a time. A test calls MakeProject first, then Open, and reads
// the page by label; Open may be repeated to start over. Project, options, sheet and dialog
// entries are global, so they are reset on both sides of each test.
class InternalDesignTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetAnalysisOptions();
    ResetProjectStore();
    ResetSheetGlobals();
    ResetDialogEntries();
    g_currentCrossing = 0;
    g_currentCulvert = 0;
  }
  void TearDown() override {
    // The driver was built on a reference to the dialog, so it goes first.
    m_driver.reset();
    m_dialog.reset();
    ResetDialogEntries();
    ResetSheetGlobals();
    ResetProjectStore();
    ResetAnalysisOptions();
  }

  // The dialog on the design page of the type, the stored record prepared first.
  CDlgEnergyDissipation& Open(int type, bool si,
                              const std::function<void(EnergyDissipationData&)>& prepare = {}) {
    // The unit system is set before the dialog exists, so the first page is already built in it.
    SetUnitSystemFlag(static_cast<unsigned char>(si ? 1 : 0));
    EnergyDissipationData& record = g_crossings[0].m_culverts[0].m_energyDissipation;
    record.SetMode(qv7Energy::kInternalDissipator);
    // With View All off the dialog opens on the design page of the type rather than on the
    // feasibility table.
    record.SetViewAll(false);
    record.m_flowIndex = 0;
    record.m_internal.m_selectedType = type;
    // Runs last, so a test can override the settings above, for instance by turning View All on
    // again.
    if (prepare) prepare(record);
    // Dropped before the assignment below destroys the old dialog; otherwise the driver would
    // refer to a dead object for a moment.
    m_driver.reset();
    m_dialog = std::make_unique<CDlgEnergyDissipation>();
    // BeginModal opens the dialog without a blocking loop, so the test can go on and drive it step
    // by step.
    m_dialog->BeginModal();
    m_driver = std::make_unique<DialogDriver>(*m_dialog);
    return *m_dialog;
  }
  // The set in the dialog's working record. It shows edits at once, before OK has stored anything.
  qv7Energy::InternalDissipatorSet& Set() { return m_dialog->Record().m_internal; }
  CSpreadSheetZOLT& Sheet() { return m_dialog->Sheet(); }
  SheetDriver& Grid() { return m_driver->grid(kGrid); }
  std::string Cell(int row, int col) { return Sheet().GetText(row, col); }
  int Rows() { return Sheet().GetRowCount(); }
  // The last row with the label (a sub-heading and its input share some), -1 for none.
  int LastRow(const std::string& label) {
    for (int r = Rows() - 1; r >= 0; --r)
      if (Cell(r, 0) == label) return r;
    return -1;
  }
  std::string ValueOf(const std::string& label) {
    const int r = LastRow(label);
    // A missing row gives a text that names the label, so a failed comparison tells which row was
    // absent. Row 0 of the sheet can still be found.
    return r < 0 ? "<no row " + label + ">" : Cell(r, 1);
  }
  std::string UnitOf(const std::string& label) {
    const int r = LastRow(label);
    return r < 0 ? "<no row " + label + ">" : Cell(r, 2);
  }
  // The cell must start with a number: std::stod throws on the text for a missing row, on an empty
  // cell and on words.
  double NumberOf(const std::string& label) { return std::stod(ValueOf(label)); }
  // The value texts of the "Note:" rows, in order.
  std::vector<std::string> Notes() {
    // Value and unit are joined by a bar, so one comparison covers both columns; a note without a
    // unit ends in the bar.
    std::vector<std::string> notes;
    for (int r = 0; r < Rows(); ++r)
      if (Cell(r, 0) == T::kNote) notes.push_back(Cell(r, 1) + "|" + Cell(r, 2));
    return notes;
  }
  // Types the text into the value cell of the label's last row; true when a handler took it.
  bool Type(const std::string& label, const std::string& text) {
    const int r = LastRow(label);
    EXPECT_GE(r, 0) << label;
    // The row test comes first, so no edit is sent to row -1. A reply of 0 means that a handler
    // took the edit; no reply at all counts as -1 and gives false.
    return r >= 0 && Grid().edit(r, 1, text).reply.value_or(-1) == 0;
  }
  // Dereferences without a check, so the row must exist; tests that look a row up by label check
  // it first where it might be absent.
  const CGridCellBase& CellAt(int row, int col) { return *Sheet().GetCell(row, col); }

  // The page is exactly as long as the rows written, every row carries a text, and the count
  // that sized the grid agreed.
  void ExpectWholePage(const std::string& what) {
    // The cursor is the index of the last row written, so the length is one more. A gap between
    // cursor, count and grid would mean rows cut off or left over.
    EXPECT_EQ(Rows(), m_dialog->RowCursor() + 1) << what;
    EXPECT_EQ(Rows(), m_dialog->RowCount()) << what;
    for (int r = 1; r < Rows(); ++r)
      EXPECT_FALSE(Cell(r, 0).empty() && Cell(r, 1).empty()) << what << ": blank row " << r;
  }

  // The dialog is declared before the driver, so the driver is also destroyed first if the fixture
  // goes away without TearDown.
  std::unique_ptr<CDlgEnergyDissipation> m_dialog;
  std::unique_ptr<DialogDriver> m_driver;
};

// ---- the page over kinds and states ----

enum class State { kFeasible, kInfeasible, kComputeFails };

struct PageCase {
  const char* name;
  int type;
  Culvert culvert;
  double froude;
  State state;
  const char* typeText;  // the type row's selection
  bool restrictions;
  // Changes the stored record just before opening; empty where the defaults are wanted.
  std::function<void(EnergyDissipationData&)> prepare;
};

TEST_F(InternalDesignTest, EveryKindAndStateInBothUnitSystems) {
  using R = EnergyDissipationData;
  // At 2 percent these two stay below the 4 percent that tumbling flow needs, which makes their
  // cases infeasible.
  const Culvert flatCircle{1, 4.0, 4.0, 1, 0.02};
  const Culvert flatBox{2, 6.0, 4.0, 1, 0.02};
  const PageCase cases[] = {
      {"apron", qv7Energy::kUsbr9, kBox, 0.5, State::kFeasible, T::kUsbr9, false, {}},
      {"apron no drop", qv7Energy::kUsbr9, kBox, 0.5, State::kComputeFails, T::kUsbr9, false,
       [](R& r) {
         // The zero needs its flag as well: unflagged, it would be replaced by the default drop
         // height when the page is built and the computation would succeed.
         r.m_internal.m_usbr9.SetVerticalDropHeight(0.0);
         r.m_internal.m_usbr9.SetVerticalDropHeightSet(true);
       }},
      {"apron on arch", qv7Energy::kUsbr9, kArch, 0.5, State::kFeasible, T::kUsbr9, false, {}},
      {"resistance circle",
       qv7Energy::kIncResCirc,
       kCircle,
       0.5,
       State::kFeasible,
       T::kIncreasedResistance,
       true,
       {}},
      {"resistance circle no size", qv7Energy::kIncResCirc, kCircle, 0.5, State::kComputeFails,
       T::kIncreasedResistance, true,
       [](R& r) {
         r.m_internal.m_incResCirc.SetRoughenedSize(0.0);
         r.m_internal.m_incResCirc.SetRoughenedSizeSet(true);
       }},
      {"resistance box",
       qv7Energy::kIncResBox,
       kBox,
       0.5,
       State::kFeasible,
       T::kIncreasedResistance,
       true,
       {}},
      {"resistance box no size", qv7Energy::kIncResBox, kBox, 0.5, State::kComputeFails,
       T::kIncreasedResistance, true,
       [](R& r) {
         r.m_internal.m_incResBox.SetRoughenedSize(0.0);
         r.m_internal.m_incResBox.SetRoughenedSizeSet(true);
       }},
      {"tumbling circle",
       qv7Energy::kTumFlowCirc,
       kCircle,
       2.0,
       State::kFeasible,
       T::kTumblingFlow,
       true,
       {}},
      {"tumbling circle subcritical",
       qv7Energy::kTumFlowCirc,
       flatCircle,
       0.5,
       State::kInfeasible,
       T::kTumblingFlow,
       true,
       {}},
      {"tumbling circle no diameter", qv7Energy::kTumFlowCirc, kCircle, 2.0, State::kComputeFails,
       T::kTumblingFlow, true,
       [](R& r) {
         // The same pattern for the enlarged diameter: flagged as entered, the zero is kept and
         // the computation has nothing to work with.
         r.m_internal.m_tumFlowCirc.SetEnlargedDiameter(0.0);
         r.m_internal.m_tumFlowCirc.SetEnlargedDiameterSet(true);
       }},
      {"tumbling box",
       qv7Energy::kTumFlowBox,
       kBox,
       2.0,
       State::kFeasible,
       T::kTumblingFlow,
       true,
       {}},
      {"tumbling box flat",
       qv7Energy::kTumFlowBox,
       flatBox,
       2.0,
       State::kInfeasible,
       T::kTumblingFlow,
       true,
       {}},
      {"tumbling box no height", qv7Energy::kTumFlowBox, kBox, 2.0, State::kComputeFails,
       T::kTumblingFlow, true,
       [](R& r) {
         r.m_internal.m_tumFlowBox.SetDissipatorHeight(0.0);
         r.m_internal.m_tumFlowBox.SetHeightSet(true);
       }},
  };
  // Every case runs in both unit systems with a new project, so no default filled in by an earlier
  // page carries over.
  for (const PageCase& c : cases) {
    for (bool si : {false, true}) {
      const std::string what = std::string(c.name) + (si ? " SI" : " US");
      MakeProject(c.culvert, 100.0, c.froude);
      Open(c.type, si, c.prepare);
      ExpectWholePage(what);
      EXPECT_EQ(Cell(14, 0), T::kInternalDissipatorData) << what;
      EXPECT_EQ(Cell(kTypeRow, 0), T::kTypeOfDissipator) << what;
      EXPECT_EQ(Cell(kTypeRow, 1), c.typeText) << what;
      // The restrictions block belongs to the kind and not to the state: it appears for feasible
      // and infeasible dissipators alike, and the apron has none.
      EXPECT_EQ(LastRow(T::kRestrictions) >= 0, c.restrictions) << what;
      const bool infeasible = c.state == State::kInfeasible;
      EXPECT_EQ(LastRow(T::kNotFeasible) >= 0, infeasible) << what;
      // An infeasible dissipator stops at the verdict and its reasons, so it offers no input rows.
      EXPECT_EQ(LastRow(T::kInputData) >= 0, !infeasible) << what;
      const std::string last = Cell(Rows() - 1, 0);
      if (c.state == State::kFeasible) {
        EXPECT_GE(LastRow(T::kResults), 0) << what;
        // Only the result rows are searched for bad numbers, from the heading to the end of the
        // page.
        for (int r = LastRow(T::kResults); r < Rows(); ++r) {
          EXPECT_EQ(Cell(r, 1).find("nan"), std::string::npos) << what << " row " << r;
          EXPECT_EQ(Cell(r, 1).find("inf"), std::string::npos) << what << " row " << r;
        }
      } else if (c.state == State::kComputeFails) {
        // When the computation fails the page keeps its input rows and ends with the prompt to
        // complete them, in place of the results.
        EXPECT_EQ(last, T::kEnterAllInput) << what;
        EXPECT_LT(LastRow(T::kResults), 0) << what;
      } else {
        EXPECT_LT(LastRow(T::kResults), 0) << what;
        EXPECT_LT(LastRow(T::kEnterAllInput), 0) << what;
      }
    }
  }
}

TEST_F(InternalDesignTest, TypeRowListsByShapeAndOtherTypesShowOnlyTheHeading) {
  MakeProject(kArch, 100.0, 0.5);
  Open(qv7Energy::kIncResBox, false);  // bound to USBR IX on an arch
  EXPECT_EQ(Set().m_selectedType, qv7Energy::kUsbr9);
  // The cast gives null when the cell is not a choice, which the check below catches before the
  // options are read.
  const auto* arch = dynamic_cast<const CGridCellCombo*>(&CellAt(kTypeRow, 1));
  ASSERT_NE(arch, nullptr);
  EXPECT_EQ(arch->GetOptions(), (std::vector<std::string>{T::kViewAll, T::kUsbr9}));
  EXPECT_EQ(Cell(kTypeRow, 1), T::kUsbr9);

  MakeProject(kBox, 100.0, 0.5);
  Open(qv7Energy::kUsbr9, false);
  const auto* box = dynamic_cast<const CGridCellCombo*>(&CellAt(kTypeRow, 1));
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->GetOptions(), (std::vector<std::string>{T::kViewAll, T::kIncreasedResistance,
                                                         T::kTumblingFlow, T::kUsbr9}));
  // The list has one name for the circular and the box variant. The culvert's shape decides which
  // type is stored, here the box one.
  Grid().choose(kTypeRow, 1, T::kIncreasedResistance);
  EXPECT_EQ(Set().m_selectedType, qv7Energy::kIncResBox);
  EXPECT_EQ(Cell(kTypeRow, 1), T::kIncreasedResistance);
  EXPECT_GE(LastRow(T::kHeightToRadius), 0);
  EXPECT_GE(LastRow(T::kRoughenedHeight), 0);
  ExpectWholePage("after the choice");

  Open(3, false);
  // Type 3 has no page of its own: rows 0 to 13 and the heading in row 14 make 15.
  EXPECT_EQ(Rows(), 15);
  EXPECT_EQ(Cell(14, 0), T::kInternalDissipatorData);
}

TEST_F(InternalDesignTest, SelectOnTheFeasibilityTableOpensTheBoxRowsWithDefaults) {
  MakeProject(Culvert{2, 6.0, 4.0, 3, 0.02}, 100.0, 0.5);
  // View All opens the feasibility table, so the design page is reached through its Select button.
  Open(qv7Energy::kUsbr9, false, [](EnergyDissipationData& r) { r.SetViewAll(true); });
  const int heading = LastRow(T::kIncreasedResistance);
  ASSERT_GE(heading, 0);
  // The button is in the row under the kind's heading. The check is fatal because a click
  // elsewhere would leave the test on the wrong page.
  ASSERT_EQ(Cell(heading + 1, 1), T::kSelect);
  EXPECT_TRUE(Grid().clickButton(heading + 1, 1));
  EXPECT_FALSE(m_dialog->ViewAll());
  EXPECT_EQ(Set().m_selectedType, qv7Energy::kIncResBox);
  EXPECT_EQ(Cell(14, 0), T::kInternalDissipatorData);
  EXPECT_EQ(ValueOf(T::kHeightToRadius), "0.300");
  EXPECT_EQ(ValueOf(T::kRoughenedHeight), "4.000");
  // Taken before the edit, so that the checks below can prove the results were computed again.
  const std::string rowsBefore = ValueOf(T::kNumberOfRowsN);
  const std::string heightBefore = ValueOf(T::kHeightLowerH);
  ASSERT_TRUE(Type(T::kHeightToRadius, "0.5"));
  // 0.5 is above the upper bound and is stored as 0.4. The cell and the sub-heading below show the
  // bounded value, not the typed one.
  EXPECT_EQ(ValueOf(T::kHeightToRadius), "0.400");
  EXPECT_GE(LastRow("Element Dimensions (h/Ri) = 0.40"), 0);
  EXPECT_NE(ValueOf(T::kHeightLowerH), heightBefore);
  EXPECT_NE(ValueOf(T::kNumberOfRowsN), rowsBefore);
  ExpectWholePage("after h/Ri");
}

// ---- restrictions and reasons ----

TEST_F(InternalDesignTest, RestrictionsAndReasonsInTheEnginesOrder) {
  // The slope is exactly 4 percent. The limit is strict (4 < SO), so this value is already out of
  // range.
  const Culvert flat{1, 4.0, 4.0, 1, 0.04};
  MakeProject(flat, 100.0, 0.5);
  Open(qv7Energy::kTumFlowCirc, false);
  const int head = LastRow(T::kRestrictions);
  ASSERT_GE(head, 0);
  const std::vector<std::string> restrictions = {
      std::string(T::kFroudeNumber) + "|> 1", std::string(T::kSpecialLimitations) + "|4<SO<25",
      std::string(T::kSpecialLimitations) + "|Inlet Control",
      std::string(T::kSpecialLimitations) + "|Culvert must be either a Concrete Box or Circular"};
  // The restrictions must follow their heading without a gap and in this order; their unit cells
  // stay empty.
  for (std::size_t i = 0; i < restrictions.size(); ++i) {
    const int r = head + 1 + static_cast<int>(i);
    EXPECT_EQ(Cell(r, 0) + "|" + Cell(r, 1), restrictions[i]);
    EXPECT_EQ(Cell(r, 2), "");
  }
  const int verdict = LastRow(T::kNotFeasible);
  // Four restrictions follow the heading, so the verdict is the fifth row after it.
  ASSERT_EQ(verdict, head + 5);
  // Froude 0.5 and the 4 percent slope fail together. The first reason carries the plural label
  // and the second has a blank one.
  EXPECT_EQ(Cell(verdict + 1, 0) + "|" + Cell(verdict + 1, 1),
            std::string(T::kReasons) + "|FR OUT OF RANGE");
  EXPECT_EQ(Cell(verdict + 2, 0) + "|" + Cell(verdict + 2, 1), "|SO OUT OF RANGE");
  EXPECT_TRUE(CellAt(verdict + 2, 0).IsReadOnly());
  // Nothing follows the last reason.
  EXPECT_EQ(Rows(), verdict + 3);

  // Only the slope fails (0.04 is out of range): one reason, no input rows.
  MakeProject(flat, 100.0, 2.0);
  Open(qv7Energy::kTumFlowBox, false);
  const int single = LastRow(T::kNotFeasible);
  ASSERT_GE(single, 0);
  // A single failure uses the singular label, and the page ends with that row.
  EXPECT_EQ(Cell(single + 1, 0) + "|" + Cell(single + 1, 1),
            std::string(T::kReason) + "|SO OUT OF RANGE");
  EXPECT_EQ(Rows(), single + 2);
  EXPECT_LT(LastRow(T::kTumblingHeight), 0);
  EXPECT_FALSE(Set().m_tumFlowBox.IsHeightSet()) << "no default for an infeasible dissipator";

  // Outlet control on a steep box.
  MakeProject(kBox, 100.0, 2.0, false);
  Open(qv7Energy::kTumFlowBox, false);
  // Froude 2 and 5 percent slope are within their limits, so inlet control is the one condition
  // left to fail.
  EXPECT_EQ(ValueOf(T::kReason), "Need Inlet Control");

  // Increased resistance: one special limitation, and the apron none at all.
  MakeProject(kBox, 100.0, 0.5);
  Open(qv7Energy::kIncResBox, false);
  const int one = LastRow(T::kRestrictions);
  EXPECT_EQ(Cell(one + 1, 1), "Culvert must be either a Concrete Box or Circular");
  // Input follows directly after the single restriction, since nothing makes this kind infeasible
  // here.
  EXPECT_EQ(Cell(one + 2, 0), T::kInputData);
}

TEST_F(InternalDesignTest, InputHeadingCarriesTheHelpMark) {
  MakeProject(kBox, 100.0, 0.5);
  Open(qv7Energy::kUsbr9, false);
  const int r = LastRow(T::kInputData);
  ASSERT_GE(r, 0);
  // The mark sits in the heading column, the one that answers a click with a help topic.
  EXPECT_EQ(CellAt(r, 0).GetImage(), CDlgEnergyDissipation::kHelpImage);
}

// ---- tumbling flow ----

double TumblingDiameter(double k, double q) { return std::round(k * std::pow(q * q / kG, 0.2)); }

// Six decimals, as the diameter notes print them: 7 becomes "7.000000".
std::string Six(double v) {
  char text[64];
  std::snprintf(text, sizeof text, "%lf", v);
  return text;
}

TEST_F(InternalDesignTest, TumblingCircleDiametersAndTheirClamp) {
  const double q = 250.0;
  // For 250 cfs, (250 * 250 / 32.2)^0.2 is about 4.546. Times 1.6 that is 7.27, rounded to 7;
  // times 1.9 it is 8.64, rounded to 9. Both limits are whole feet before any conversion.
  const double dMin = TumblingDiameter(1.6, q);
  const double dMax = TumblingDiameter(1.9, q);
  ASSERT_EQ(dMin, 7.0);
  ASSERT_EQ(dMax, 9.0);
  MakeProject(kCircle, q, 2.0);
  Open(qv7Energy::kTumFlowCirc, false);
  // The limits come from the discharge alone: the 4 ft culvert is smaller than both, and it
  // affects neither.
  EXPECT_EQ(Notes(), (std::vector<std::string>{"Minimum Diameter = " + Six(dMin) + "|ft",
                                               "Maximum Diameter = " + Six(dMax) + "|ft"}));
  EXPECT_EQ(ValueOf(T::kEnlargedDiameter), "8.000");  // whole part of the minimum + 1
  EXPECT_TRUE(Set().m_tumFlowCirc.IsEnlargedDiameterSet());
  EXPECT_EQ(ValueOf(T::kDiameterRing), "8.000");
  EXPECT_EQ(ValueOf(T::kHeightLowerH), "1.000");     // D / 8
  EXPECT_EQ(ValueOf(T::kDiameterOpening), "6.000");  // D - 2 h
  EXPECT_EQ(ValueOf(T::kSpaceBetween), "16.000");    // 2 D
  // Five spaces of 16 ft.
  EXPECT_EQ(ValueOf(T::kTotalLength5L), "80.000");

  Open(qv7Energy::kTumFlowCirc, true);
  EXPECT_EQ(Notes(), (std::vector<std::string>{"Minimum Diameter = " + Six(dMin * kFoot) + "|m",
                                               "Maximum Diameter = " + Six(dMax * kFoot) + "|m"}));
  // The limit is rounded in feet and converted afterwards, so the metric note is no round number:
  // 7 * 0.3048 = 2.1336.
  EXPECT_EQ(Notes()[0], "Minimum Diameter = 2.133600|m");
  struct Entry {
    bool si;
    const char* typed;
    double stored;  // ft
  };
  // Typed values are in the unit shown, while limits and stored values are in feet. 5 m is 16.4 ft
  // and drops to 9, 1 m is 3.28 ft and rises to 7, and 2.5 m is 8.20 ft and stays.
  const Entry entries[] = {{true, "5", dMax},  {true, "1", dMin},   {true, "2.5", 2.5 / kFoot},
                           {false, "1", dMin}, {false, "12", dMax}, {false, "8.5", 8.5}};
  for (const Entry& e : entries) {
    // Each entry starts from a newly opened dialog, so the diameter typed before it has no effect.
    Open(qv7Energy::kTumFlowCirc, e.si);
    const int row = LastRow(T::kEnlargedDiameter);
    ASSERT_TRUE(Type(T::kEnlargedDiameter, e.typed)) << e.typed;
    EXPECT_NEAR(Set().m_tumFlowCirc.GetEnlargedDiameter(), e.stored, 1e-9) << e.typed;
    // The edit rebuilds the page, yet the input must stay in its row and the focus must move one
    // row down.
    EXPECT_EQ(LastRow(T::kEnlargedDiameter), row);
    EXPECT_NEAR(NumberOf(T::kEnlargedDiameter), e.si ? e.stored * kFoot : e.stored, 5e-4)
        << e.typed;
    EXPECT_EQ(Sheet().GetFocusCell().row, row + 1) << e.typed;
    ExpectWholePage(e.typed);
  }
}

TEST_F(InternalDesignTest, TumblingBoxSpacingChoiceHeightAndDefaults) {
  const double q = 250.0;
  // yc of the unit discharge, element height yc / (3 - 3.7 S)^(2/3), required 1.25 yc + h.
  auto required = [](double q, double width, double slope) {
    const double yc = std::cbrt((q / width) * (q / width) / kG);
    return 1.25 * yc + yc / std::pow(3.0 - 3.7 * slope, 2.0 / 3.0);
  };
  // With 250 cfs over 6 ft, yc is about 3.78 ft and the element height 1.89 ft, so 1.25 * 3.78 +
  // 1.89 gives about 6.6 ft. That exceeds the 4 ft rise, which the next check makes sure of.
  const double need = required(q, kBox.span, kBox.slope);
  ASSERT_GT(need, kBox.rise);
  MakeProject(kBox, q, 2.0);
  Open(qv7Energy::kTumFlowBox, false);
  // When the rise is too low, the default is the whole part of the required height plus one: about
  // 6.6 gives 7.
  EXPECT_EQ(NumberOf(T::kTumblingHeight), std::trunc(need + 1.0));
  char note[64];
  // The trailing blank is part of the note's text; the unit stands in the next column.
  std::snprintf(note, sizeof note, "Minimum Culvert Height = %1.3lf ", need);
  EXPECT_EQ(Notes(), (std::vector<std::string>{std::string(T::kSpacingTimesNote) + "|",
                                               std::string(note) + "|ft"}));
  EXPECT_EQ(ValueOf(T::kRoughnessSpacingRatio), T::kSpacing85);
  EXPECT_EQ(CellAt(LastRow(T::kRoughnessSpacingRatio), 0).GetFormat() & kTextRight, kTextRight);

  // The row is looked up again for each choice, because the page is rebuilt after it.
  Grid().choose(LastRow(T::kRoughnessSpacingRatio), 1, T::kSpacing10);
  EXPECT_EQ(Set().m_tumFlowBox.GetSpacingChoice(), 1);
  EXPECT_EQ(ValueOf(T::kRoughnessSpacingRatio), T::kSpacing10);
  // The element height does not depend on the spacing choice, so one reading serves both checks:
  // the spacing is 10 h for choice 1 and 8.5 h for choice 0.
  const double h = NumberOf(T::kHeightUpperH);
  EXPECT_NEAR(NumberOf(T::kSpaceBetween), 10.0 * h, 2e-3);
  Grid().choose(LastRow(T::kRoughnessSpacingRatio), 1, T::kSpacing85);
  EXPECT_EQ(Set().m_tumFlowBox.GetSpacingChoice(), 0);
  EXPECT_NEAR(NumberOf(T::kSpaceBetween), 8.5 * h, 2e-3);

  ASSERT_TRUE(Type(T::kTumblingHeight, "1"));
  // A height that is too small is raised to the exact minimum and not to the whole number used as
  // the default.
  EXPECT_NEAR(Set().m_tumFlowBox.GetDissipatorHeight(), need, 1e-9);
  EXPECT_EQ(ValueOf(T::kDissipatorHeight), ValueOf(T::kTumblingHeight));

  // A low flow needs less than the rise: the rise is the default.
  const double small = 60.0;
  // 60 cfs needs only about 2.6 ft, below the 4 ft rise.
  ASSERT_LT(required(small, kBox.span, kBox.slope), kBox.rise);
  MakeProject(kBox, small, 2.0);
  Open(qv7Energy::kTumFlowBox, true);
  EXPECT_NEAR(NumberOf(T::kTumblingHeight), kBox.rise * kFoot, 5e-4);
  EXPECT_EQ(UnitOf(T::kTumblingHeight), "m");
  std::snprintf(note, sizeof note, "Minimum Culvert Height = %1.3lf ",
                required(small, kBox.span, kBox.slope) * kFoot);
  EXPECT_EQ(Notes().back(), std::string(note) + "|m");
  ASSERT_TRUE(Type(T::kTumblingHeight, "2"));
  // 2 m is 6.56 ft, above the minimum, and is stored as typed. Being higher than the culvert
  // itself does not limit it.
  EXPECT_NEAR(Set().m_tumFlowBox.GetDissipatorHeight(), 2.0 / kFoot, 1e-9);
}

// ---- the baffled apron ----

// Normal depth in the trapezoidal channel by bisection on Manning, then V / sqrt(g A / T).
struct Approach {
  // Normal depth in feet.
  double depth;
  double froude;
};
// Takes feet, cfs and the slope as a fraction. Capacity grows with depth, so halving the interval
// closes in on the one depth that carries q. The bottom width must be above zero.
Approach ApproachFlow(double q, double b, double z, double n, double s) {
  auto capacity = [&](double y) {
    const double a = (b + z * y) * y;
    const double p = b + 2.0 * y * std::sqrt(1.0 + z * z);
    return 1.486 / n * a * std::pow(a / p, 2.0 / 3.0) * std::sqrt(s);
  };
  double lo = 0.0;
  // The upper end must carry more than q, otherwise the search would settle at 50. The flows and
  // slopes used here need far less.
  double hi = 50.0;
  // 200 halvings go beyond the precision of a double, so no tolerance is needed and the rest error
  // plays no part in the comparisons.
  for (int i = 0; i < 200; ++i) {
    const double mid = 0.5 * (lo + hi);
    (capacity(mid) < q ? lo : hi) = mid;
  }
  const double y = 0.5 * (lo + hi);
  const double a = (b + z * y) * y;
  const double t = b + 2.0 * z * y;
  return {y, q / a / std::sqrt(kG * a / t)};
}

TEST_F(InternalDesignTest, ApronDefaultsOnceAndEditsStay) {
  MakeProject(Culvert{2, 6.0, 4.0, 3, 0.02}, 100.0, 0.5);
  Open(qv7Energy::kUsbr9, false);
  const qv7Energy::EDissUsbr9Data& a = Set().m_usbr9;
  // Showing the page fills in the defaults and flags them as set. The flags stop a later rebuild
  // from filling them in again.
  EXPECT_TRUE(a.IsApproachChannelSlopeSet() && a.IsVerticalDropHeightSet() && a.IsApronSlopeSet() &&
              a.IsApronWidthSet());
  EXPECT_EQ(ValueOf(T::kApproachChannelSlope), "0.0050");  // the tailwater channel's slope
  EXPECT_EQ(ValueOf(T::kVerticalDropHeight), "2.000");     // inverts 102 and 100
  EXPECT_EQ(ValueOf(T::kApronSlope), "2.0000");            // 0.02 x 100
  EXPECT_EQ(ValueOf(T::kApronWidth), "18.000");            // 3 barrels of 6 ft
  EXPECT_EQ(UnitOf(T::kApproachChannelSlope), "ft/ft");
  EXPECT_EQ(UnitOf(T::kApronSlope), "%");

  ASSERT_TRUE(Type(T::kApproachChannelSlope, "0.001"));
  // Changing the flow rebuilds the page; the typed slope must survive and not go back to the
  // tailwater channel's 0.005.
  Grid().choose(CDlgEnergyDissipation::kFlowRow, 1, 1);
  EXPECT_EQ(ValueOf(T::kApproachChannelSlope), "0.0010");
  ASSERT_TRUE(Type(T::kApronSlope, "60"));
  // The apron slope is kept in percent as typed, so 60 is stored as 60.0 and not as 0.6.
  EXPECT_EQ(Set().m_usbr9.GetApronSlope(), 60.0);
  EXPECT_EQ(ValueOf(T::kApronSlopeResult), "60.0000");

  ASSERT_TRUE(Type(T::kVerticalDropHeight, "-3"));
  // A negative drop is raised to zero. Zero counts as an input not given, so the page then ends
  // with the prompt.
  EXPECT_EQ(Set().m_usbr9.GetVerticalDropHeight(), 0.0);
  EXPECT_EQ(ValueOf(T::kVerticalDropHeight), "0.000");
  EXPECT_EQ(Cell(Rows() - 1, 0), T::kEnterAllInput);
  ExpectWholePage("no drop");
}

TEST_F(InternalDesignTest, ApronUnitDischargeStaysInCfsPerFoot) {
  struct Case {
    bool si;
    const char* width;
    const char* shown;
  };
  // 120 cfs over 4 ft is 30. 1.2192 m is the same 4 ft, so the metric page must show 30 too. Width
  // 0 must show 0.000 instead of the outcome of a division by zero.
  for (const Case& c :
       {Case{false, "4", "30.000"}, Case{true, "1.2192", "30.000"}, Case{false, "0", "0.000"}}) {
    MakeProject(kBox, 120.0, 0.5);
    Open(qv7Energy::kUsbr9, c.si);
    ASSERT_TRUE(Type(T::kApronWidth, c.width));
    const double width = Set().m_usbr9.GetApronWidth();
    // The stored width is in feet in both unit systems, so a metric entry is divided by 0.3048.
    EXPECT_NEAR(width, std::stod(c.width) / (c.si ? kFoot : 1.0), 1e-3);
    if (c.si)
      EXPECT_NEAR(NumberOf(T::kDischargeToApronWidth), 120.0 / width, 5e-4);  // not cms per metre
    else
      EXPECT_EQ(ValueOf(T::kDischargeToApronWidth), c.shown) << c.width;
    EXPECT_EQ(UnitOf(T::kDischargeToApronWidth), "");
    // The limit stays at 60 in both systems, matching the unit discharge, which is not converted
    // either.
    EXPECT_EQ(ValueOf(T::kNote), "Apron Discharge OK if < 60.000000");
    EXPECT_EQ(CellAt(LastRow(T::kDischargeToApronWidth), 0).GetFormat() & kTextRight, kTextRight);
  }
}

TEST_F(InternalDesignTest, ApronApproachFlowAgainstManningAndFroudeByHand) {
  // The fixture's tailwater channel: bottom 10 ft, side slope 2, n 0.035; 100 cfs in the culvert.
  const double q = 100.0;
  // Both counters must end above zero; without them a change of fixture could leave one branch
  // untested and the test would still pass.
  int supercritical = 0;
  int subcritical = 0;
  for (double slope : {0.001, 0.005, 0.01, 0.05, 0.1}) {
    for (bool si : {false, true}) {
      MakeProject(kBox, q, 0.5);
      Open(qv7Energy::kUsbr9, si, [slope](EnergyDissipationData& r) {
        // Flagged as set, so the default from the tailwater channel does not replace the slope
        // under test.
        r.m_internal.m_usbr9.SetApproachChannelSlope(slope);
        r.m_internal.m_usbr9.SetApproachChannelSlopeSet(true);
      });
      const Approach hand = ApproachFlow(q, 10.0, 2.0, 0.035, slope);
      const std::string what = std::to_string(slope) + (si ? " SI" : " US");
      ExpectWholePage(what);
      const int message = LastRow(T::kSupercriticalMessage);
      // The hand calculation picks the branch, so the page has to agree with it on the flow
      // regime. The slopes 0.05 and 0.1 come out supercritical and the three flatter ones
      // subcritical.
      if (hand.froude >= 1.0) {
        ++supercritical;
        ASSERT_GE(message, 0) << what;
        char note[200];
        // The text constant is itself the format string; it takes the slope as a number and then
        // the unit.
        std::snprintf(note, sizeof note, T::kSupercriticalNote, slope, si ? "m/m" : "ft/ft");
        EXPECT_EQ(Cell(message + 1, 0) + "|" + Cell(message + 1, 1),
                  std::string(T::kNote) + "|" + note)
            << what;
        // Message, note and prompt are the last three rows, and no results follow them.
        EXPECT_EQ(message + 2, Rows() - 1) << what;
        EXPECT_EQ(Cell(Rows() - 1, 0), T::kEnterAllInput) << what;
      } else {
        ++subcritical;
        EXPECT_LT(message, 0) << what;
        // In subcritical flow the results begin right below the unit discharge, with no message
        // between.
        EXPECT_EQ(Cell(LastRow(T::kDischargeToApronWidth) + 1, 0), T::kResults) << what;
        EXPECT_NEAR(NumberOf(T::kChannelDepth), si ? hand.depth * kFoot : hand.depth, 2e-3) << what;
        const double a = (10.0 + 2.0 * hand.depth) * hand.depth;
        EXPECT_NEAR(NumberOf(T::kChannelVelocity), (si ? kFoot : 1.0) * q / a, 5e-3) << what;
        // Critical depth over the channel bottom width, and the block height 0.8 yc.
        const double yc = std::cbrt((q / 10.0) * (q / 10.0) / kG);
        // 100 cfs over 10 ft gives yc = cbrt(100 / 32.2) = 1.46 ft, so the block height is about
        // 1.17 ft.
        EXPECT_NEAR(NumberOf(T::kChannelYc), (si ? kFoot : 1.0) * yc, 1e-3) << what;
        EXPECT_NEAR(NumberOf(T::kHeightBh), (si ? kFoot : 1.0) * 0.8 * yc, 1e-3) << what;
        EXPECT_EQ(UnitOf(T::kChannelSlope), si ? "m/m" : "ft/ft") << what;
        EXPECT_EQ(UnitOf(T::kChannelVelocity), si ? "m/s" : "ft/s") << what;
      }
    }
  }
  EXPECT_GT(supercritical, 0);
  EXPECT_GT(subcritical, 0);
}

// ---- increased resistance ----

TEST_F(InternalDesignTest, ResistanceNewRecordsShowTheirInitialRatios) {
  MakeProject(kCircle, 100.0, 0.5);
  Open(qv7Energy::kIncResCirc, false);
  EXPECT_EQ(ValueOf(T::kSpacingToDiameter), "1.100");
  EXPECT_EQ(ValueOf(T::kHeightToDiameter), "0.0600");
  EXPECT_EQ(ValueOf(T::kLengthToPerimeter), "1.000");
  // The roughened diameter starts at the culvert's own 4 ft, as the box height further down starts
  // at the rise of 3.5 ft.
  EXPECT_EQ(ValueOf(T::kRoughenedDiameter), "4.000");
  EXPECT_TRUE(Set().m_incResCirc.IsRoughenedSizeSet());
  // The sub-headings repeat the ratios in use with two decimals, so they change together with the
  // inputs.
  EXPECT_GE(LastRow("Element Spacing (L/Di) = 1.10"), 0);
  EXPECT_GE(LastRow("Element Dimensions (h/Di) = 0.06"), 0);
  EXPECT_EQ(Notes(), (std::vector<std::string>{"0.05 < L/DI < 1.5 ft|", "0.005 < h/Di < 0.10 ft|",
                                               "0.0 < Lr/Pi < 1.0 ft|"}));

  MakeProject(Culvert{2, 6.0, 3.5, 1, 0.02}, 100.0, 0.5);
  Open(qv7Energy::kIncResBox, false);
  EXPECT_EQ(ValueOf(T::kHeightToRadius), "0.300");
  EXPECT_EQ(ValueOf(T::kRoughenedHeight), "3.500");
  EXPECT_GE(LastRow("Element Spacing (L/h) = 10"), 0);
  EXPECT_GE(LastRow("Element Dimensions (h/Ri) = 0.30"), 0);
  // A later size survives a rebuild.
  ASSERT_TRUE(Type(T::kRoughenedHeight, "5"));
  Grid().choose(CDlgEnergyDissipation::kFlowRow, 1, 1);
  // The typed 5 ft stays after the flow changes; going back to the rise of 3.5 would mean the
  // default was applied a second time.
  EXPECT_EQ(ValueOf(T::kRoughenedHeight), "5.000");
}

TEST_F(InternalDesignTest, ResistanceRatiosAreKeptInTheirBounds) {
  struct Case {
    int type;
    const char* label;
    const char* typed;
    // The value expected after bounding: 2 is brought down to 1.5 and 0.01 up to 0.05, while 0.7
    // lies between them and stays.
    double stored;
    // Reads the ratio from the set passed in. Each pass opens a new dialog, so the set cannot be
    // bound in advance.
    std::function<double(qv7Energy::InternalDissipatorSet&)> get;
  };
  using S = qv7Energy::InternalDissipatorSet;
  auto lDi = [](S& s) { return s.m_incResCirc.GetSpacingRatio(); };
  auto hDi = [](S& s) { return s.m_incResCirc.GetHeightRatio(); };
  auto lrPi = [](S& s) { return s.m_incResCirc.GetLengthToPerimeterRatio(); };
  auto hRi = [](S& s) { return s.m_incResBox.GetHeightRatio(); };
  const Case cases[] = {
      {qv7Energy::kIncResCirc, T::kSpacingToDiameter, "2", 1.5, lDi},
      {qv7Energy::kIncResCirc, T::kSpacingToDiameter, "0.01", 0.05, lDi},
      {qv7Energy::kIncResCirc, T::kSpacingToDiameter, "0.7", 0.7, lDi},
      {qv7Energy::kIncResCirc, T::kHeightToDiameter, "0.2", 0.10, hDi},
      {qv7Energy::kIncResCirc, T::kHeightToDiameter, "0.01", 0.05, hDi},
      {qv7Energy::kIncResCirc, T::kLengthToPerimeter, "-0.2", 0.0, lrPi},
      {qv7Energy::kIncResCirc, T::kLengthToPerimeter, "1.5", 1.0, lrPi},
      {qv7Energy::kIncResBox, T::kHeightToRadius, "0.5", 0.4, hRi},
      {qv7Energy::kIncResBox, T::kHeightToRadius, "0.05", 0.1, hRi},
  };
  for (const Case& c : cases) {
    for (bool si : {false, true}) {
      MakeProject(c.type == qv7Energy::kIncResCirc ? kCircle : kBox, 100.0, 0.5);
      Open(c.type, si);
      const int row = LastRow(c.label);
      ASSERT_TRUE(Type(c.label, c.typed)) << c.label << " " << c.typed;
      // The ratios have no dimension, so the same stored value holds in both unit systems, even
      // though the unit cell reads m/m or ft/ft.
      EXPECT_DOUBLE_EQ(c.get(Set()), c.stored) << c.label << " " << c.typed;
      // Half a unit in the third decimal is allowed for the rounding of the cell.
      EXPECT_NEAR(NumberOf(c.label), c.stored, 1e-9 + 5e-4) << c.label;
      EXPECT_EQ(UnitOf(c.label), si ? "m/m" : "ft/ft");
      EXPECT_EQ(Sheet().GetFocusCell().row, row + 1) << c.label;
      ExpectWholePage(c.label);
    }
  }
}

TEST_F(InternalDesignTest, ResistanceBoxFullFlowAgainstManningByHand) {
  // 300 cfs exceeds what a 6 x 4 ft box with elements carries full; 60 cfs does not.
  for (double q : {60.0, 300.0}) {
    for (bool si : {false, true}) {
      const Culvert box{2, 6.0, 4.0, 1, 0.02};
      MakeProject(box, q, 0.5);
      Open(qv7Energy::kIncResBox, si);
      const std::string what = std::to_string(q) + (si ? " SI" : " US");
      ASSERT_GE(LastRow(T::kResults), 0) << what;
      // Shown lengths are brought back to feet, since the 1.486 in the Manning formula below holds
      // for feet only.
      const double toFeet = si ? 1.0 / kFoot : 1.0;
      const double a = NumberOf(T::kDepth) * toFeet;
      const double w = box.span * box.barrels;
      const double n = NumberOf(T::kManningsN);
      // The box is taken as running full, so all four sides are wetted.
      const double p = 2.0 * (a + w);
      const double full = 1.486 / n * a * w * std::pow(a * w / p, 2.0 / 3.0) * std::sqrt(box.slope);
      const double shown = NumberOf(T::kDischarge) / (si ? kCubicFoot : 1.0);
      // n is shown with three decimals: allow its rounding.
      EXPECT_NEAR(shown, full, full * 0.0006 / n) << what;
      EXPECT_EQ(UnitOf(T::kDischarge), si ? "cms" : "cfs") << what;
      const int status = LastRow(T::kHeightStatus);
      ASSERT_GE(status, 0) << what;
      // The status compares the full capacity with the culvert's discharge: the height is
      // sufficient only when the capacity is the larger of the two.
      EXPECT_EQ(Cell(status, 1), full > q ? T::kHeightOk : T::kIncreaseHeight) << what;
      // Two truth values are compared, so the text must be red when the capacity is too small and
      // must not be red otherwise.
      EXPECT_EQ(CellAt(status, 1).GetTextColor() == g_colorRed, full <= q) << what;
      EXPECT_TRUE(CellAt(status, 1).IsReadOnly());
      EXPECT_EQ(CellAt(status, 0).GetFormat() & kTextRight, kTextRight) << what;
      EXPECT_EQ(UnitOf(T::kRatioLrP), "");
      EXPECT_EQ(UnitOf(T::kManningsNLow), "");
    }
  }
}

TEST_F(InternalDesignTest, ResistanceCircleStatusAndAlignment) {
  // Rings of h = D / (1/0.06 + 2) leave Di = D - 2h; the full capacity of Di with the rings' n.
  const double d = 4.0;
  // From h = 0.06 Di and D = Di + 2 h it follows that h = D / (1 / 0.06 + 2), here 4 / 18.67 =
  // 0.214 ft, which leaves Di = 3.571 ft.
  const double h = d / (1.0 / 0.06 + 2.0);
  const double di = d - 2.0 * h;
  // The factors 1.0 and 1.1 are the initial ratios Lr/Pi and L/Di of a new record, so this value
  // holds only while the inputs are untouched. It comes to about 0.033.
  const double nLow =
      0.012 * std::pow(di / d, 1.0 / 6.0) * std::sqrt(1.0 + 127.68 * 1.0 * h / (1.1 * di));
  const double ao = 3.141593 * di * di / 4.0;
  // A full circle has the hydraulic radius Di / 4. The capacity is about 93 cfs.
  const double full = 1.486 / nLow * ao * std::pow(di / 4.0, 2.0 / 3.0) * std::sqrt(kCircle.slope);
  // Half and one and a half times the capacity keep clear of the limit, so rounding cannot change
  // the expected status.
  for (double q : {0.5 * full, 1.5 * full}) {
    MakeProject(kCircle, q, 0.5);
    Open(qv7Energy::kIncResCirc, false);
    EXPECT_NEAR(NumberOf(T::kDiameterOpeningDi), di, 5e-4);
    EXPECT_NEAR(NumberOf(T::kDischarge), full, 5e-3 * full);
    const int status = LastRow(T::kHeightStatus);
    ASSERT_GE(status, 0);
    EXPECT_EQ(Cell(status, 1), q < full ? T::kHeightOk : T::kIncreaseHeight);
    EXPECT_EQ(CellAt(status, 1).GetTextColor() == g_colorRed, q > full);
    // In the circular table the status label is not right-aligned, unlike the one in the box
    // table.
    EXPECT_EQ(CellAt(status, 0).GetFormat() & kTextRight, 0u);
  }
}

// ---- round trip of every editable cell ----

TEST_F(InternalDesignTest, EveryEditableCellIsAppliedAndKeepsItsValue) {
  struct Kind {
    int type;
    Culvert culvert;
    double froude;
  };
  // The tumbling box has three barrels so that a cut of 10 percent is allowed. A single 6 ft
  // barrel at 250 cfs needs about 6.6 ft and starts at 7, and 6.3 would be raised again.
  for (const Kind& k :
       {Kind{qv7Energy::kUsbr9, kBox, 0.5}, Kind{qv7Energy::kIncResCirc, kCircle, 0.5},
        Kind{qv7Energy::kIncResBox, kBox, 0.5}, Kind{qv7Energy::kTumFlowCirc, kCircle, 2.0},
        Kind{qv7Energy::kTumFlowBox, Culvert{2, 6.0, 4.0, 3, 0.05}, 2.0}}) {
    for (bool si : {false, true}) {
      MakeProject(k.culvert, 250.0, k.froude);
      Open(k.type, si);
      int editable = 0;
      // The row count is read on each pass, because every edit rebuilds the page. The type row is
      // left out, since changing it would switch to another kind.
      for (int r = kTypeRow + 1; r < Rows(); ++r) {
        if (CellAt(r, 1).IsReadOnly()) continue;
        ++editable;
        // Copies of the texts: the cell is rebuilt by the edit, and the label is compared
        // afterwards to prove that the row did not move.
        const std::string label = Cell(r, 0);
        const std::string before = Cell(r, 1);
        const std::string what = std::to_string(k.type) + (si ? " SI " : " US ") + label;
        // A changed value (an unchanged one sends no edit): the other option, or 10 % less, which
        // every input's bounds admit here.
        const auto* combo = dynamic_cast<const CGridCellCombo*>(&CellAt(r, 1));
        if (combo) {
          // Takes the second option when the first is selected, otherwise the first. At least two
          // options are needed, as at() throws beyond the end. The text is copied before the
          // choice rebuilds the cell.
          const std::string other =
              combo->GetOptions().at(before == combo->GetOptions().at(0) ? 1 : 0);
          Grid().choose(r, 1, other);
          EXPECT_EQ(Cell(r, 1), other) << what;
        } else {
          const double typed = 0.9 * std::stod(before);
          // The decimals of the old text set the tolerance: "4.000" has three, which allows half
          // of 0.001 plus a small margin.
          const std::size_t point = before.find('.');
          const int decimals =
              point == std::string::npos ? 0 : static_cast<int>(before.size() - point - 1);
          EXPECT_EQ(Grid().edit(r, 1, std::to_string(typed)).reply.value_or(-1), 0) << what;
          EXPECT_NEAR(std::stod(Cell(r, 1)), typed, 0.5 * std::pow(10.0, -decimals) + 1e-4) << what;
        }
        // The edited row is kept as the one below the input, the same row that gets the focus.
        EXPECT_EQ(m_dialog->EditedRow(), r + 1) << what;
        EXPECT_EQ(Sheet().GetFocusCell().row, r + 1) << what;
        EXPECT_EQ(Cell(r, 0), label) << what;
      }
      // Guards against a page without inputs, for which the loop above would check nothing and
      // still pass.
      EXPECT_GT(editable, 0);
    }
  }
}

}  // namespace

}  // namespace energy_internal_design_test_file
