// The external design page of the ten dissipators: the rows of every kind in its feasible,
// infeasible and failed states, the clamps and engine calls made while building, the units, the
// result values against hand hydraulics, and edits applied back through the handlers.
#include <algorithm>
#include <cmath>
#include <functional>
#include <cstdio>
#include <filesystem>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <map>

#include "energy_dialog_fixture.h"
#include "foundation/files/files_folders.h"
#include "foundation/numbers/units.h"
#include "engine/crossing/analyze_crossing.h"
#include "project/project_file.h"
#include "reports/report_writer.h"
#include "scripted_desktop.h"
#include "scripted_file_dialogs.h"
#include "scripted_messages.h"
#include "test_support.h"
#include "ui/scripted_dialogs.h"

namespace energy_dialog_test {
namespace external_design_page_test_file {
namespace {

using L = std::vector<std::string>;
using qv7Energy::ExternalDissipatorSet;
// Records hold U.S. units, so the tests multiply by this for a metric display and divide a typed
// metric value by it: 1.5 m typed is stored as about 4.921 ft.
constexpr double kFoot = 0.3048;  // m

// A flow row of culvert 0 of "Upper" (three 6 ft box barrels, 18 ft wide).
energy_test::Row OutletRow(double q, double depth, double velocity, double tailwater) {
  energy_test::Row r;
  r.flow = q;
  r.outletDepth = depth;
  r.outletVelocity = velocity;
  // In a box the flow area over the surface width is the depth itself, so one number serves as
  // both outlet depth and hydraulic depth.
  r.hydraulicDepth = depth;
  r.tailwaterDepth = tailwater;
  r.tailwaterVelocity = 1.0;
  // The tailwater velocity and the two headwaters are the same in every row; the tests vary the
  // flow, the outlet and the tailwater depth.
  r.inletControlHw = 5.0;
  r.outletControlHw = 4.0;
  return r;
}

// The basin-width note of a USBR basin for a width in ft.
std::string MaxWidthNote(int si, double width) {
  char note[96];
  // The width comes in feet in either case and is converted here, so callers never convert it
  // first.
  if (si)
    std::snprintf(note, sizeof note, "Maximum Allowable Width is %.3lf meters", width * kFoot);
  else
    std::snprintf(note, sizeof note, "Maximum Allowable Width is %.3lf feet", width);
  return note;
}

// A test sets the flow row and the unit flag, calls OpenPage() to build a page from the stored
// record, then reads cells by label. Edits go through PageGrid(), and their outcome is read from
// Working(), the open page's own record. The page takes its values while it is built, so a later
// change to the flow row or the flag needs another OpenPage().
class ExternalPageTest : public EnergyDialogTest {
 protected:
  void TearDown() override {
    // The driver was built on the page, so it goes first; both go before the base class takes down
    // the project they were opened on.
    m_pageDriver.reset();
    m_page.reset();
    EnergyDialogTest::TearDown();
  }
  // The design page of the type on flow row 0 of culvert 0 of "Upper", its stored external
  // record prepared first.
  CDlgEnergyDissipation& OpenPage(
      int type, const std::function<void(ExternalDissipatorSet&)>& prepare = nullptr) {
    qv7Energy::EnergyDissipationData& record = Stored(0, 0);
    // SetFlowRow() writes flow row 0, so the record has to point at the same row.
    record.m_flowIndex = 0;
    record.SetMode(qv7Energy::kExternalDissipator);
    record.SetViewAll(false);
    record.m_external.m_selectedType = type;
    // The preparation runs after the type is set, so it can still change anything in the record.
    // An empty function is skipped, which leaves the inputs as stored.
    if (prepare) prepare(record.m_external);
    // Assigning the new page below destroys the old one, so the old driver has to be gone by then.
    // The returned reference lasts until the next OpenPage() or TearDown().
    m_pageDriver.reset();
    m_page = std::make_unique<CDlgEnergyDissipation>();
    m_page->BeginModal();
    m_pageDriver = std::make_unique<DialogDriver>(*m_page);
    return *m_page;
  }
  static void SetFlowRow(const energy_test::Row& row) {
    // The row goes into the global crossing, so a test that replaces g_crossings must do that
    // first and set the row afterwards.
    energy_test::SetRow(g_crossings[0], 0, row, 0);
  }
  CSpreadSheetZOLT& Page() { return m_page->Sheet(); }
  SheetDriver& PageGrid() { return m_pageDriver->grid(kGrid); }
  // This is the record of the open page, where clamped and edited values show up; Stored() is what
  // OpenPage() fills beforehand.
  ExternalDissipatorSet& Working() { return m_page->Record().m_external; }
  std::string At(int row, int col) { return Page().GetText(row, col); }
  // Sub-headings and input rows often share a label. First() then finds the sub-heading and Last()
  // the input or result row below it; both give -1 when the label is not on the page.
  int First(const std::string& label) {
    for (int r = 0; r < Page().GetRowCount(); ++r)
      if (At(r, 0) == label) return r;
    return -1;
  }
  int Last(const std::string& label) {
    for (int r = Page().GetRowCount() - 1; r >= 0; --r)
      if (At(r, 0) == label) return r;
    return -1;
  }
  std::string Value(const std::string& label) {
    const int r = Last(label);
    // The text for a missing row names the label, so a failed comparison says which row was lost,
    // and no cell is read at row -1.
    return r < 0 ? "<no row " + label + ">" : At(r, 1);
  }
  std::string Units(const std::string& label) {
    const int r = Last(label);
    return r < 0 ? "<no row " + label + ">" : At(r, 2);
  }
  // Column 0 from the row on.
  L Labels(int first) {
    L texts;
    // A start of -1, from a label that was not found, gives an empty list and so a failed
    // comparison.
    for (int r = first; r >= 0 && r < Page().GetRowCount(); ++r) texts.push_back(At(r, 0));
    return texts;
  }
  // "label|value|units" from the row on.
  L RowsFrom(int first) {
    L texts;
    for (int r = first; r >= 0 && r < Page().GetRowCount(); ++r)
      texts.push_back(At(r, 0) + "|" + At(r, 1) + "|" + At(r, 2));
    return texts;
  }

  std::unique_ptr<CDlgEnergyDissipation> m_page;
  // Declared after the page, so it is also destroyed before it when the members go in reverse
  // order.
  std::unique_ptr<DialogDriver> m_pageDriver;
};

// A stilling-basin row: 150 cfs leaving at 0.8 ft and 18.75 ft/s (Fr 3.69) over 1.5 ft of
// tailwater.
const energy_test::Row kBasinRow = OutletRow(150.0, 0.8, 18.75, 1.5);

void BoxInputs(ExternalDissipatorSet& s) {
  qv7Energy::EDissDsBoxData& b = s.m_dropStructures.m_box;
  // These inputs lie within the clamps: the inlet width of 6 ft is between the drop height of 4 ft
  // and four times that, and the flare of 3 is above 2. Building the page leaves them as they are.
  b.SetDropHeight(4.0);
  b.SetInletLength(3.0);
  b.SetInletWidth(6.0);
  b.SetExitWidth(12.0);
  b.SetFlare(3.0);
  b.SetToeToBox(5.0);
  b.SetNewChannelSlope(0.002);
}

std::string Fixed(double v, int decimals) {
  char text[64];
  // Expected numbers are turned into text the way the cells show them, so the comparisons also
  // check rounding and the number of decimals.
  std::snprintf(text, sizeof text, "%.*f", decimals, v);
  return text;
}

// Rows of flow row 0: subcritical (Fr 0.5) and supercritical (Fr 2.5) outlets of 50 cfs at 1 ft
// over 1.5 ft of tailwater.
const energy_test::Row kSubcritical = energy_test::FroudeRow(50.0, 0.5, 1.5);
// A Froude number of 2.5 is below the limit of 3 of the streambed-level basins and within the hook
// basin's 1.8 to 3, so one row serves them all.
const energy_test::Row kSupercritical = energy_test::FroudeRow(50.0, 2.5, 1.5);

// The state picks the branch of the switch in EveryKindInEveryState that checks the bottom part of
// the page.
enum class State { kDesigned, kNotFeasible, kFailed, kWarning };

struct PageCase {
  const char* name;
  int type;
  energy_test::Row row;
  std::function<void(ExternalDissipatorSet&)> prepare;
  State state;
  int shown;       // result rows (designed), reasons (not feasible)
  int countDelta;  // the pre-sizing count less the rows shown
  // Sets the culvert's shape code to 4, which the CSU basin refuses because it asks for a concrete
  // box or a circular culvert.
  bool arch = false;
};

// The rows expected below "Restrictions", written as RowsFrom() gives them. They do not depend on
// the state, so every case of a type is held against the same list.
const std::map<int, L> kRestrictions = {
    {qv7Energy::kDsBox, {"TailWater|REQUIRED|", "Special Limitations|FROUDE < 1|"}},
    {qv7Energy::kDsStraight, {"TailWater|REQUIRED|", "Special Limitations|FROUDE < 1|"}},
    {qv7Energy::kSbUsbr3, {"TailWater|REQUIRED|"}},
    {qv7Energy::kSbUsbr4, {"TailWater|REQUIRED|"}},
    {qv7Energy::kSbSaf, {"TailWater|REQUIRED|"}},
    {qv7Energy::kSlCsu,
     {"Froude Number|<3|",
      "Special Limitations|Culvert must be either a Concrete Box or Circular|"}},
    {qv7Energy::kSlRiprap, {"Froude Number|<3|"}},
    {qv7Energy::kSlContraCosta, {"Froude Number|<3|", "TailWater|<.5D|"}},
    {qv7Energy::kSlHook, {"Froude Number|1.8 TO 3|"}},
    {qv7Energy::kSlUsbr6,
     {"TailWater|DESIRABLE|", "Special Limitations|Q < 400 cfs|",
      "Special Limitations|VO <  50 fps|"}},
};

using Set = ExternalDissipatorSet;
void Riprap(Set& s) {
  // Riprap needs both sizes before it gives results, so a case without this preparation ends in
  // the failed state.
  s.m_streambedLevel.m_riprap.SetD50(0.5);
  s.m_streambedLevel.m_riprap.SetDMax(1.0);
}
void Straight(Set& s) {
  s.m_dropStructures.m_straight.SetEstimatedDropHeight(0.5);
  s.m_dropStructures.m_straight.SetNewChannelSlope(0.001);
}
// 20 ft is above the 18.93 ft that kBasinRow allows on the unchanged project, so a type III design
// with this width also carries a warning row.
void Usbr3Width(Set& s) { s.m_stillingBasins.m_usbr3.SetBasinWidth(20.0); }
void Usbr4Width(Set& s) { s.m_stillingBasins.m_usbr4.SetBasinWidth(20.0); }
// 20 ft lies between the 18 ft of barrels and three times that, the range the page's note gives.
void ContraCostaWidth(Set& s) { s.m_streambedLevel.m_contraCosta.SetBasinWidth(20.0); }

TEST_F(ExternalPageTest, EveryKindInEveryState) {
  using namespace qv7Energy;
  // Fr 1.2 without tailwater breaks both limits of the drop structures and so gives two reasons;
  // the stilling basins only ask for tailwater and give one.
  const energy_test::Row noTailwater = energy_test::FroudeRow(50.0, 1.2, 0.0);
  // Fr 3.0 sits exactly on the "<3" limit and must already be refused.
  const energy_test::Row froudeThree = energy_test::FroudeRow(50.0, 3.0, 1.5);
  // The sequent depth of this outlet is about 3.80 ft. With 20 ft of tailwater there is no basin
  // width to work out, and the page stays without its width block.
  const energy_test::Row deepTailwater = OutletRow(150.0, 0.8, 18.75, 20.0);
  // Types come in their states side by side, told apart by row and preparation. The riprap count
  // is 23 rows plus 13 for the high-tailwater table, a heading and four distances of three rows.
  // The 400 cfs case of USBR VI sits exactly on its "Q < 400 cfs" limit, and zero flow makes it
  // fail without a reason.
  const PageCase cases[] = {
      {"box drop", kDsBox, kSubcritical, BoxInputs, State::kDesigned, 19, 0},
      {"box drop", kDsBox, noTailwater, BoxInputs, State::kNotFeasible, 2, 0},
      {"box drop", kDsBox, kSubcritical, nullptr, State::kFailed, 0, 0},
      {"straight drop", kDsStraight, kSubcritical, Straight, State::kDesigned, 19, 0},
      {"straight drop", kDsStraight, noTailwater, Straight, State::kNotFeasible, 2, 0},
      {"straight drop", kDsStraight, kSubcritical, nullptr, State::kFailed, 0, 0},
      {"USBR III", kSbUsbr3, kBasinRow, Usbr3Width, State::kDesigned, 20, 0},
      {"USBR III", kSbUsbr3, noTailwater, Usbr3Width, State::kNotFeasible, 1, 0},
      {"USBR III", kSbUsbr3, kBasinRow, nullptr, State::kFailed, 0, 0},
      {"USBR III no sequent depth", kSbUsbr3, deepTailwater, Usbr3Width, State::kFailed, 0, 1},
      {"USBR IV", kSbUsbr4, kBasinRow, Usbr4Width, State::kDesigned, 16, 0},
      {"USBR IV", kSbUsbr4, noTailwater, Usbr4Width, State::kNotFeasible, 1, 0},
      {"USBR IV no sequent depth", kSbUsbr4, deepTailwater, Usbr4Width, State::kFailed, 0, 1},
      {"SAF", kSbSaf, kBasinRow, nullptr, State::kDesigned, 22, 0},
      {"SAF", kSbSaf, noTailwater, nullptr, State::kNotFeasible, 1, 0},
      {"SAF flared without flare", kSbSaf, kBasinRow,
       [](Set& s) { s.m_stillingBasins.m_saf.SetShapeOption(2); }, State::kFailed, 0, 0},
      {"CSU", kSlCsu, kSubcritical, nullptr, State::kDesigned, 17, 0},
      {"CSU on an arch at Fr 3", kSlCsu, froudeThree, nullptr, State::kNotFeasible, 2, -1, true},
      {"riprap", kSlRiprap, kSupercritical, Riprap, State::kDesigned, 23 + 13, 0},
      {"riprap", kSlRiprap, froudeThree, Riprap, State::kNotFeasible, 1, 0},
      {"riprap", kSlRiprap, kSupercritical, nullptr, State::kFailed, 0, 0},
      {"Contra Costa", kSlContraCosta, kSupercritical, ContraCostaWidth, State::kDesigned, 18, 0},
      {"Contra Costa failing its checks", kSlContraCosta, energy_test::FroudeRow(50.0, 4.0, 3.0),
       ContraCostaWidth, State::kDesigned, 18, 0},
      {"Contra Costa", kSlContraCosta, kSupercritical, nullptr, State::kFailed, 0, 0},
      {"hook", kSlHook, kSupercritical, nullptr, State::kDesigned, 22, 0},
      {"hook both shapes", kSlHook, kSupercritical,
       [](Set& s) { s.m_streambedLevel.m_hook.SetWallOption(2); }, State::kDesigned, 22, 3},
      {"hook", kSlHook, energy_test::FroudeRow(50.0, 1.0, 1.5), nullptr, State::kNotFeasible, 1, 0},
      {"hook", kSlHook, kSupercritical,
       [](Set& s) { s.m_streambedLevel.m_hook.SetFlareAngle(0.0); }, State::kFailed, 0, 0},
      {"USBR VI", kSlUsbr6, kSupercritical, nullptr, State::kDesigned, 22, 0},
      {"USBR VI", kSlUsbr6, energy_test::FroudeRow(400.0, 0.5, 1.5), nullptr, State::kNotFeasible,
       1, 0},
      {"USBR VI", kSlUsbr6, energy_test::FroudeRow(0.0, 0.5, 1.5), nullptr, State::kFailed, 0, 0},
  };
  for (const PageCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.name << " state " << static_cast<int>(c.state));
    // A new project for each case keeps the arch shape and the flow row of the case before out of
    // this one, so it has to come before both lines below.
    g_crossings = energy_test::TwoCrossingProject();
    if (c.arch) g_crossings[0].m_culverts[0].m_shapeCode = 4;
    SetFlowRow(c.row);
    CDlgEnergyDissipation& page = OpenPage(c.type, c.prepare);
    EXPECT_EQ(At(14, 0), T::kExternalData);
    EXPECT_EQ(At(15, 0), T::kExternalCategory);
    EXPECT_EQ(At(16, 0), T::kExternalType);
    // USBR type VI goes by its own list text on the page; the other types show the name that
    // ExternalTypeName() gives.
    EXPECT_EQ(At(16, 1), c.type == kSlUsbr6 ? T::kUsbr6List : EnergyDis::ExternalTypeName(c.type));
    // The CSU page has a blank row 17, which moves its restrictions down by one.
    const int restrictions = c.type == kSlCsu ? 18 : 17;
    if (c.type == kSlCsu) {
      EXPECT_EQ(RowsFrom(17).front(), "||");
    }
    EXPECT_EQ(At(restrictions, 0), T::kRestrictions);
    const L& expected = kRestrictions.at(c.type);
    const L shownLimits = RowsFrom(restrictions + 1);
    // Only as many rows as the list holds are compared, because what follows them depends on the
    // state.
    EXPECT_EQ(L(shownLimits.begin(), shownLimits.begin() + static_cast<long>(expected.size())),
              expected);

    // Exactly the rows written: no blank row but the CSU's, none lost.
    const int rows = Page().GetRowCount();
    // The cursor stands on the last row written, so the sheet must end right there.
    EXPECT_EQ(rows, page.RowCursor() + 1);
    // RowCount() is the number of rows worked out before writing. It may differ from the rows
    // shown, by the amount given in the case.
    EXPECT_EQ(page.RowCount() - rows, c.countDelta);
    for (int r = 14; r < rows; ++r) {
      // A row counts as blank only if label and value are both empty, since further reasons have a
      // value without a label.
      if (!(c.type == kSlCsu && r == 17)) {
        EXPECT_FALSE(At(r, 0).empty() && At(r, 1).empty()) << "blank row " << r;
      }
    }

    const int notFeasible = First(T::kNotFeasible);
    const int results = First(T::kResults);
    switch (c.state) {
      case State::kDesigned: {
        ASSERT_GE(results, 0);
        if (c.type == kSlUsbr6) {
          EXPECT_LT(First(T::kInputData), 0);  // results only
        }
        EXPECT_LT(notFeasible, 0);
        int resultRows = rows - results - 1;
        // A design may succeed with a warning right below "Results". That row is not a result and
        // is left out of the count.
        if (At(results + 1, 0) == T::kWarningLabel) --resultRows;
        EXPECT_EQ(resultRows, c.shown);
        break;
      }
      case State::kNotFeasible:
        ASSERT_GE(notFeasible, 0);
        EXPECT_EQ(rows - notFeasible - 1, c.shown);
        // The label is singular for one reason and plural for more.
        EXPECT_EQ(At(notFeasible + 1, 0), c.shown == 1 ? T::kReason : T::kReasons);
        // A dissipator made afresh from the page's record must give the same first reason as the
        // cell shows.
        EXPECT_EQ(At(notFeasible + 1, 1),
                  qv7Energy::MakeDissipator(page.Record(), c.type)->Data().GetReason(0));
        EXPECT_FALSE(At(notFeasible + 1, 1).empty());
        // The label stands beside the first reason; the rows below it carry their text with an
        // empty label.
        for (int r = notFeasible + 2; r < rows; ++r) EXPECT_EQ(At(r, 0), "");
        EXPECT_LT(First(T::kInputData), 0);
        EXPECT_LT(First(T::kInput), 0);
        break;
      case State::kFailed:
        EXPECT_LT(results, 0);
        // The request for input is the last row, and there are no results above it.
        EXPECT_EQ(At(rows - 1, 0), T::kEnterAllInput);
        break;
      case State::kWarning: break;
    }
  }
}

TEST_F(ExternalPageTest, InfeasibleCsuShowsEveryReason) {
  // Shape code 4 and Fr 3.0 each break one CSU limit, so both reasons have to appear, in this
  // order.
  g_crossings[0].m_culverts[0].m_shapeCode = 4;
  SetFlowRow(energy_test::FroudeRow(50.0, 3.0, 1.5));
  OpenPage(qv7Energy::kSlCsu);
  EXPECT_EQ(RowsFrom(First(T::kNotFeasible)),
            (L{"This Dissipator is not feasible!||", "Reasons|FR OUT OF RANGE|",
               "|Culvert is not a Concrete Box or a Circular culvert|"}));
}

TEST_F(ExternalPageTest, TypeOutsideTheListsEndsAfterTheCategory) {
  // Type 3 is in none of the lists. The page still names a category but has no type row and
  // nothing below it, so it ends with rows 14 and 15.
  CDlgEnergyDissipation& page = OpenPage(3);
  EXPECT_EQ(Page().GetRowCount(), 16);
  EXPECT_EQ(RowsFrom(14),
            (L{"External Dissipator Data||", "External Dissipator Category|Drop Structures|"}));
  EXPECT_EQ(page.RowCount(), 17);  // the count's blank row is trimmed
}

// ---- drop structures ----

TEST_F(ExternalPageTest, BoxDropClampsWhileBuildingAndDesignsOnTheClampedValues) {
  SetFlowRow(kSubcritical);
  OpenPage(qv7Energy::kDsBox, [](Set& s) {
    // The full inputs come first, then three of them are put below their limits, so that the
    // clamps alone decide what the design works with.
    BoxInputs(s);
    s.m_dropStructures.m_box.SetDropHeight(1.0);
    s.m_dropStructures.m_box.SetInletWidth(1.0);
    s.m_dropStructures.m_box.SetFlare(1.0);
  });
  const qv7Energy::EDissDsBoxData& box = Working().m_dropStructures.m_box;
  EXPECT_EQ(box.GetDropHeight(), 2.0);
  // The limits depend on the drop height, so clamping the width first would leave it at the stored
  // 1 ft and not at 2 ft.
  EXPECT_EQ(box.GetInletWidth(), 2.0);  // raised to Ho after Ho was raised
  EXPECT_EQ(box.GetFlare(), 2.0);
  EXPECT_EQ(Value(T::kDropHeight), "2.000");
  EXPECT_EQ(Value(T::kBoxInletWidth), "2.000");
  EXPECT_EQ(Value(T::kFlare), "2.000");
  // The limits are printed with six decimals, unlike the values with three.
  EXPECT_EQ(At(First(T::kDropHeight) - 1, 1), "2.000000 ft <= drop height <= 12.000000 ft");
  EXPECT_EQ(At(First(T::kBoxInletWidth) - 1, 1),
            "2.000000 ft <= Width of the Box Inlet <= 8.000000 ft");
  EXPECT_EQ(At(First(T::kFlare) - 1, 1), "The Z value for Flare must be >= 2.000000");

  // Q 50 cfs, Ho 2, W2 2, L1 3, W3 12, Z 2 by hand.
  const double q = 50.0, w2 = 2.0, l1 = 3.0, w3 = 12.0, z = 2.0;
  // 50 / (3.43 x 8) is 1.822, and to the power 2/3 that gives a depth of 1.492 ft.
  const double weir = std::pow(q / (3.43 * (w2 + 2.0 * l1)), 2.0 / 3.0);
  const double yc2 = std::cbrt((q / w2) * (q / w2) / 32.2);
  // The critical depth over 2 ft is 2.687 ft, and the factor is 1 + 0.4 / 3, so L2 is 3.046 ft.
  const double l2 = yc2 * (1.0 + 0.2 * w2 / l1);
  const double l3 = (w3 - w2) * z / 2.0;  // the flare governs: (W2 + 2 L1) W2 / 2 L1 is shorter
  // The longer of two lengths counts: 8 x 2 / 6 = 2.667 ft against 10 ft from the flare. The
  // assertion guards the choice made in l3.
  ASSERT_LT((w2 + 2.0 * l1) * w2 / (2.0 * l1), l3);
  const double yc3 = std::cbrt((q / w3) * (q / w3) / 32.2);
  // 11.5 times the critical depth of 0.814 ft is 9.36 ft, less than the 12 ft of exit width. The
  // formula for y3 below holds on this side of the bound and gives 1.438 ft.
  ASSERT_GT(w3, 11.5 * yc3);
  const double y3 = yc3 + 0.052 * w3;
  EXPECT_EQ(Value(T::kDepthWeirControl), Fixed(weir, 3));
  EXPECT_EQ(Value(T::kBoxWallToFlare), Fixed(l2, 3));
  EXPECT_EQ(Value(T::kBoxFlareToEnd), Fixed(l3, 3));
  // 3 + 3.046 + 10 makes 16.046 ft.
  EXPECT_EQ(Value(T::kTotalLengthL123), Fixed(l1 + l2 + l3, 3));
  EXPECT_EQ(Value(T::kBasinExitDepthY3), Fixed(y3, 3));
  EXPECT_EQ(Value(T::kEndSillHeightH4), Fixed(y3 / 6.0, 3));
  EXPECT_EQ(Value(T::kSideWallHeightH3), Fixed(y3 / 3.0, 3));
  EXPECT_EQ(Value(T::kLongitudinalSills), "4");  // W3 > 2.5 W2
  EXPECT_EQ(Value(T::kBoxWidthW2), "2.000");
  EXPECT_EQ(Value(T::kWidthW1), "10.000");  // the tailwater channel's bottom width
  EXPECT_EQ(Value(T::kToeToBoxW4), "5.000");

  // Every result row is read-only grey; the inputs are editable.
  EXPECT_TRUE(Page().GetCell(Last(T::kChannelDepth), 1)->IsReadOnly());
  EXPECT_FALSE(Page().GetCell(Last(T::kDropHeight), 1)->IsReadOnly());
  // The format holds several flags in one number, so the alignment bit is masked out before the
  // comparison.
  EXPECT_EQ(Page().GetCell(Last(T::kDropHeight), 0)->GetFormat() & kTextRight, kTextRight);
  EXPECT_NE(Page().GetCell(Last(T::kNewChannelSlope), 0)->GetFormat() & kTextRight, kTextRight);
}

TEST_F(ExternalPageTest, DropStructureResultLabelsVerbatim) {
  SetFlowRow(kSubcritical);
  OpenPage(qv7Energy::kDsBox, BoxInputs);
  // The labels must match to the letter, including the blank at the end of "Box Width (W2) ".
  EXPECT_EQ(Labels(First(T::kResults) + 1),
            (L{"Channel Depth", "Channel Velocity", "Channel Slope", "Depth Weir Control",
               "Depth Wall Control", "Basin Dimension (L=Length)", "Box Weir to Wall (L1)",
               "Box Wall to Flare (L2)", "Box Flare to End (L3)", "Box Width (W2) ",
               "Basin Exit Width (W3)", "Basin Exit Depth (Y3)", "Total Length (L1+L2+L3)",
               "Dimensions of Headwall", "Width (W1)", "Toe to Box (W4)", "No. Longitudinal Sills",
               "End Sill Height (H4)", "Side Wall Height (H3)"}));
  OpenPage(qv7Energy::kDsStraight, Straight);
  EXPECT_EQ(Labels(First(T::kInputData) + 1),
            (L{"Estimate for the Vertical Drop Height",
               "New Channel Slope to be used with Drop Structures",
               "Results",
               "Channel Depth",
               "Channel Velocity",
               "Channel Slope",
               "Weir Depth (Yc)",
               "Weir Velocity (Vc)",
               "Weir Drop (Ho)",
               "Basin Dimension (L=Length)",
               "Drop to Nappe (L1)",
               "Nappe to Block (L2)",
               "Block to Endsill (L3)",
               "Drop to Block (L1 + L2)",
               "Total Length (LB)",
               "Basin Width (WB)",
               "Dimensions of 5 Floor Blocks",
               "Height (BH)",
               "Width (BW))",
               "Spacing (WS)",
               "End Sill Height (SH)",
               "Side Wall Height (SWH)"}));
  // Straight drop by hand: yc = (q^2 / g)^(1/3) over the 10 ft channel bottom.
  const double yc = std::cbrt(5.0 * 5.0 / 32.2);
  // 50 cfs over 10 ft is 5 cfs per foot, which gives a critical depth of 0.919 ft. The lengths
  // below are fixed multiples of it, such as 0.8 x 0.919 = 0.735 ft for L2.
  EXPECT_EQ(Value(T::kWeirDepthYc), Fixed(yc, 3));
  EXPECT_EQ(Value(T::kWeirVelocityVc), Fixed(50.0 / (10.0 * yc), 3));
  EXPECT_EQ(Value(T::kNappeToBlock), Fixed(0.8 * yc, 3));
  EXPECT_EQ(Value(T::kBlockToEndsill), Fixed(1.75 * yc, 3));
  EXPECT_EQ(Value(T::kWidthBw), Fixed(0.4 * yc, 3));
  EXPECT_EQ(Value(T::kSideWallHeightSwh), Fixed(0.85 * yc, 3));
}

TEST_F(ExternalPageTest, DropStructureInSiUnits) {
  SetUnitSystemFlag(1);
  SetFlowRow(kSubcritical);
  OpenPage(qv7Energy::kDsBox, BoxInputs);
  char note[128];
  std::snprintf(note, sizeof note, "%lf m <= drop height <= %lf m", 2.0 * kFoot, 12.0 * kFoot);
  // Checks the text built by the test itself, so that a slip in kFoot cannot make both sides wrong
  // in the same way.
  EXPECT_EQ(std::string(note), "0.609600 m <= drop height <= 3.657600 m");
  EXPECT_EQ(At(First(T::kDropHeight) - 1, 1), note);
  EXPECT_EQ(Value(T::kDropHeight), Fixed(4.0 * kFoot, 3));
  EXPECT_EQ(Units(T::kDropHeight), "m");
  // Slopes and the flare keep their values; the slope reads m/m, Z has no unit.
  EXPECT_EQ(Value(T::kNewChannelSlope), "0.0020");
  EXPECT_EQ(Units(T::kNewChannelSlope), "m/m");
  EXPECT_EQ(Value(T::kChannelSlope), "0.0020");
  EXPECT_EQ(Units(T::kChannelSlope), "m/m");
  EXPECT_EQ(Value(T::kFlare), "3.000");
  EXPECT_EQ(Units(T::kFlare), "");
  EXPECT_EQ(Value(T::kWidthW1), Fixed(10.0 * kFoot, 3));
  EXPECT_EQ(Units(T::kChannelVelocity), "m/s");
  // The unit flag is global, so it is put back for the tests that follow.
  SetUnitSystemFlag(0);
}

// ---- stilling basins ----

TEST_F(ExternalPageTest, UsbrBasinWidthBlockFollowsTheSequentDepth) {
  // Fr = V / sqrt(g y) of the outlet; sequent depth y2 = y (sqrt(1 + 8 Fr^2) - 1) / 2; floor
  // Z1 = Z0 - y2 + TW; widest basin W0 + 2 (Z0 - Z1) sqrt(1.25) / (1.5 Fr), W0 = 3 x 6 ft.
  const double y = 0.8, v = 18.75, tw = 1.5, z0 = 100.0;
  const double fr = v / std::sqrt(32.2 * y);
  // Fr is 3.69, which makes the sequent depth 3.80 ft.
  const double y2 = y * (std::sqrt(1.0 + 8.0 * fr * fr) - 1.0) / 2.0;
  // The floor drops by what the tailwater falls short of the sequent depth: 3.80 - 1.5 = 2.30 ft,
  // to an elevation of 97.70.
  const double z1 = z0 - y2 + tw;
  // The drop of 2.30 ft adds only 0.93 ft to the barrels, so the widest basin is 18.93 ft.
  const double widest = 18.0 + 2.0 * (z0 - z1) * std::sqrt(1.25) / (1.5 * fr);
  for (int si : {0, 1}) {
    SCOPED_TRACE(si ? "SI" : "U.S.");
    SetUnitSystemFlag(static_cast<unsigned char>(si));
    SetFlowRow(kBasinRow);
    OpenPage(qv7Energy::kSbUsbr3, Usbr3Width);
    const int heading = First(T::kInputData);
    ASSERT_GE(heading, 0);
    const std::string note = MaxWidthNote(si, widest);
    EXPECT_EQ(Page().GetCell(heading, 0)->GetImage(), CDlgEnergyDissipation::kHelpImage);
    EXPECT_EQ(At(heading + 1, 0), T::kBasinWidth);
    EXPECT_EQ(At(heading + 2, 0) + "|" + At(heading + 2, 1) + "|" + At(heading + 2, 2),
              std::string("Note:|") + note + (si ? "|m" : "|ft"));
    // The row shows the 20 ft that were asked for, 6.096 m in SI, although the note above it
    // allows only 18.93 ft.
    EXPECT_EQ(At(heading + 3, 0) + "|" + At(heading + 3, 1),
              "Basin Width|" + Fixed(si ? 20.0 * kFoot : 20.0, 3));
    EXPECT_EQ(At(heading + 4, 0), T::kResults);
  }
  SetUnitSystemFlag(0);
  // A tailwater deeper than the sequent depth: no width to design, no "Basin Width" row.
  SetFlowRow(OutletRow(150.0, 0.8, 18.75, 20.0));
  OpenPage(qv7Energy::kSbUsbr4, Usbr4Width);
  EXPECT_LT(First(T::kBasinWidth), 0);
  EXPECT_LT(First(T::kInputData), 0);
}

TEST_F(ExternalPageTest, StillingBasinResultRows) {
  SetFlowRow(kBasinRow);
  // 12 ft is below the widest basin of 18.93 ft, so no warning arises. The assertion on the
  // warning matters because a warning row would push every label down by one.
  OpenPage(qv7Energy::kSbUsbr3, [](Set& s) { s.m_stillingBasins.m_usbr3.SetBasinWidth(12.0); });
  qv7Energy::EDissSbUsbr3Data& b3 = Working().m_stillingBasins.m_usbr3;
  // The block count is part of a label, so it is asked from a calculator set on the page's own
  // data, and the expected text is built from it.
  qv7Energy::EDissSbUsbr3 b3Calc(b3);
  ASSERT_TRUE(b3.GetWarning().empty());
  EXPECT_EQ(Labels(First(T::kResults) + 1),
            (L{"Basin Depth (Y1)",
               "Basin Velocity (V1)",
               "Basin Depth (Y2)",
               "Exit Velocity (VB=VN)",
               "Total Length (L)",
               "Transition (LT)",
               "Basin Length (LB)",
               "Slope Length (LS)",
               "Culvert Exit (Z0)",
               "Basin Floor (Z1-Z2)",
               "Basin Exit (Z3)",
               "Number of Chute Blocks is " + std::to_string(b3Calc.GetNumChuteBlocks()),
               "Chute Block Height (H3)",
               "Chute Block Width (W3)",
               "Chute Block Spaces (W4)",
               "Number of Baffle Blocks is " + std::to_string(b3.GetNumBaffleBlocks()),
               "Baffle Block Height (H1)",
               "Baffle Block Width (W1)",
               "Baffle Block Spaces (W2)",
               "End Sill (H4)"}));
  // Chute blocks of width y1 over a 12 ft basin: n = round(12 / 2 y1).
  const double y1 = b3.GetBasinDepth1();
  EXPECT_EQ(b3Calc.GetNumChuteBlocks(), static_cast<int>(std::round(12.0 / (2.0 * y1))));
  EXPECT_EQ(Value(T::kBasinVelocityV1), Fixed(150.0 / (12.0 * y1), 3));  // V1 = Q / (W y1)
  // Counts the characters behind the decimal point: the slope length is shown with four decimals,
  // where the other lengths have three.
  const std::string ls = Value(T::kSlopeLengthLs);
  EXPECT_EQ(ls.size() - ls.find('.') - 1, 4u) << ls;

  OpenPage(qv7Energy::kSbUsbr4, Usbr4Width);
  qv7Energy::EDissSbUsbr4Data& b4 = Working().m_stillingBasins.m_usbr4;
  qv7Energy::EDissSbUsbr4 b4Calc(b4);
  EXPECT_EQ(Labels(First(T::kResults) + 1),
            (L{"Basin Depth (Y1)", "Basin Velocity (V1)", "Basin Depth (Y2)",
               "Exit Velocity (VB=VN)", "Total Length (L)", "Transition (LT)", "Basin Length (LB)",
               "Slope Length (LS)", "Culvert Exit (Z0)", "Basin Floor (Z1=Z2)", "Basin Exit (Z3)",
               "Number of Chute Blocks is " + std::to_string(b4Calc.GetNumChuteBlocks()),
               "Chute Block Height (H3)", "Chute Block Width (W3)", "Chute Block Spaces (W4)",
               "End Sill (H4)"}));
  EXPECT_EQ(Value(T::kChuteBlockHeightH3), Fixed(2.0 * b4.GetBasinDepth1(), 3));  // 2 y1

  OpenPage(qv7Energy::kSbSaf);
  qv7Energy::EDissSbSafData& saf = Working().m_stillingBasins.m_saf;
  qv7Energy::EDissSbSaf safCalc(saf);
  // Calling through this reference takes GetNumChuteBlocks() as the base class declares it, not as
  // the SAF class might.
  const qv7Energy::EDissStillingBasin& asBasinCalc = safCalc;
  int results = First(T::kResults) + 1;
  // The SAF design may put a warning below "Results"; the labels are then read from the row after
  // it.
  if (At(results, 0) == T::kWarningLabel) ++results;
  EXPECT_EQ(Labels(results),
            (L{"Basin Depth (Y1)",
               "Basin Velocity (V1)",
               "Basin Depth (Y2)",
               "Basin Width (WB)",
               "Exit Width (WB3)",
               "Exit Velocity (VB=VN)",
               "Total Length (L)",
               "Transition (LT)",
               "Basin Length (LB)",
               "Slope Length (LS)",
               "Culvert Exit (Z0)",
               "Basin Floor (Z1=Z2)",
               "Basin Exit (Z3)",
               "Number of Chute Blocks (No): " + std::to_string(asBasinCalc.GetNumChuteBlocks()),
               "Chute Block Height (H1)",
               "Chute Block Width (W1)",
               "Chute Block Spaces (W2)",
               "Number of Baffle Blocks (No): " + std::to_string(saf.GetNumBaffleBlocks()),
               "Baffle Block Height (H1)",
               "Baffle Block Width (W1)",
               "Baffle Block Location",
               "End Sill (H4)"}));
  // The baffle location is a third of the basin length.
  EXPECT_EQ(Value(T::kBaffleBlockLocation), Fixed(saf.GetBasinLength() / 3.0, 3));
}

TEST_F(ExternalPageTest, SafShapeOptionAndFlareRows) {
  struct Case {
    int stored;
    bool flared;
  };
  // 1 is the rectangular shape. A stored 7 is outside the list and is shown as flared, like 2.
  for (const Case c : {Case{1, false}, Case{2, true}, Case{7, true}}) {
    SCOPED_TRACE(c.stored);
    SetFlowRow(kBasinRow);
    OpenPage(qv7Energy::kSbSaf, [&](Set& s) {
      s.m_stillingBasins.m_saf.SetShapeOption(c.stored);
      // The flare is set for the rectangular case as well, so its rows are missing there because
      // of the shape and not for want of a value.
      s.m_stillingBasins.m_saf.SetSidewallFlare(3.0);
    });
    const int input = First(T::kInput);
    ASSERT_GE(input, 0);
    // The SAF page heads its input with "Input", where the USBR basins use "Input Data"; the wrong
    // heading must not appear.
    EXPECT_LT(First(T::kInputData), 0);
    EXPECT_EQ(Page().GetCell(input, 0)->GetImage(), CDlgEnergyDissipation::kHelpImage);
    L expected = {"Input||",
                  std::string("Shape Options|") + (c.flared ? "Flared" : "Rectangular") + "|"};
    if (c.flared) {
      expected.push_back("Sidewall Flare||");
      expected.push_back("Note:|Steepest Allowable Sidewall Flare is 2H:1V (H > 2.0)|");
      expected.push_back("Sidewall Flare|3.000|H:1V");
    }
    // "Results" right behind the block proves that there is no further input row.
    expected.push_back("Results||");
    const L rows = RowsFrom(input);
    EXPECT_EQ(L(rows.begin(), rows.begin() + static_cast<long>(expected.size())), expected);
  }
}

TEST_F(ExternalPageTest, WarningRowTakesThePlaceOfTheFailureHeading) {
  // Two 5 ft barrels with the outlet invert at 10 ft: while the floor is lowered the widest basin
  // falls below the 12 ft asked for; the design warns and gives no results.
  g_crossings[0].m_culverts[0].m_span = 5.0;
  // Two barrels of 5 ft make an outlet 10 ft wide, narrower than the 12 ft basin asked for.
  g_crossings[0].m_culverts[0].m_siteData.m_numberOfBarrels = 2;
  g_crossings[0].m_output.m_outletInvertElev[0] = 10.0;
  SetFlowRow(kBasinRow);
  CDlgEnergyDissipation& page =
      OpenPage(qv7Energy::kSbUsbr3, [](Set& s) { s.m_stillingBasins.m_usbr3.SetBasinWidth(12.0); });
  const qv7Energy::EDissSbUsbr3Data& b3 = Working().m_stillingBasins.m_usbr3;
  // Without a warning the rows checked below would not exist, so the test stops here.
  ASSERT_FALSE(b3.GetWarning().empty());
  const int last = Page().GetRowCount() - 1;
  EXPECT_EQ(At(last, 0), T::kWarningLabel);
  EXPECT_EQ(At(last, 1), b3.GetWarning());
  // The warning is a long sentence in one cell. The taller row and the word break let it be read
  // in full.
  EXPECT_EQ(Page().GetRowHeight(last), 94);
  EXPECT_TRUE(Page().GetCell(last, 1)->GetFormat() & kTextWordBreak);
  // The warning is the whole outcome here: the page shows neither the request for input nor a
  // results heading.
  EXPECT_LT(First(T::kEnterAllInput), 0);
  EXPECT_LT(First(T::kResults), 0);
  EXPECT_EQ(last, page.RowCursor());
  // With results, the warning stands right below "Results".
  g_crossings = energy_test::TwoCrossingProject();
  SetFlowRow(kBasinRow);
  OpenPage(qv7Energy::kSbUsbr3, Usbr3Width);
  // On the unchanged project 20 ft is above the widest basin of 18.93 ft, so the design warns and
  // still gives results.
  ASSERT_FALSE(Working().m_stillingBasins.m_usbr3.GetWarning().empty());
  EXPECT_EQ(At(First(T::kResults) + 1, 0), T::kWarningLabel);
}

// The note's maximum width and the width the design's warning adjusted it to are one width:
// both read alike in both unit systems.
TEST_F(ExternalPageTest, WidthNoteGivesTheWidthTheDesignAdjustedTo) {
  const std::string start = "INITIAL MAXIMUM ALLOWABLE WIDTH WAS ADJUSTED TO ";
  for (int si : {0, 1}) {
    SCOPED_TRACE(si ? "SI" : "U.S.");
    // The changes below are made on a new project in each pass, so the second unit system starts
    // from the same culvert as the first.
    g_crossings = energy_test::TwoCrossingProject();
    g_crossings[0].m_culverts[0].m_span = 5.0;
    g_crossings[0].m_culverts[0].m_siteData.m_numberOfBarrels = 2;
    g_crossings[0].m_output.m_outletInvertElev[0] = 10.0;
    SetUnitSystemFlag(static_cast<unsigned char>(si));
    SetFlowRow(kBasinRow);
    OpenPage(qv7Energy::kSbUsbr3, [](Set& s) { s.m_stillingBasins.m_usbr3.SetBasinWidth(12.0); });
    const std::string warning = Working().m_stillingBasins.m_usbr3.GetWarning();
    const size_t at = warning.find(start);
    ASSERT_NE(at, std::string::npos) << warning;
    // The warning gives the width in the project's units, and says which.
    size_t used = 0;
    // std::stod stores in used how many characters it read, so the unit starts right behind them.
    const double shown = std::stod(warning.substr(at + start.size()), &used);
    EXPECT_EQ(warning.substr(at + start.size() + used, si ? 3 : 4), si ? " m." : " ft.");
    // MaxWidthNote() takes feet, so a width read in metres is turned back first; it converts again
    // when it writes the note.
    const double adjusted = si ? shown / 0.3048 : shown;  // ft
    // An adjusted width of 12 ft or more would mean that nothing had been reduced.
    ASSERT_LT(adjusted, 12.0);
    const int heading = First(T::kInputData);
    ASSERT_GE(heading, 0);
    EXPECT_EQ(At(heading + 2, 1), MaxWidthNote(si, adjusted));
  }
  SetUnitSystemFlag(0);
}

// ---- CSU and riprap basins ----

TEST_F(ExternalPageTest, CsuReadsEveryListWithTheStoredOption) {
  SetFlowRow(kSubcritical);
  OpenPage(qv7Energy::kSlCsu);
  const qv7Energy::EDissSlCsuData& csu = Working().m_streambedLevel.m_csu;
  // With a single alternative the choice of an interim design would show nothing.
  ASSERT_GT(csu.GetNumAlternatives(), 1);
  EXPECT_EQ(First(T::kInterimDesign), 22);
  // The list counts from 1 and the stored option from 0, so option 0 reads "1".
  EXPECT_EQ(Value(T::kInterimDesign), "1");
  EXPECT_EQ(Value(T::kFirstRowW0), "36.000");  // twice the 3 x 6 ft of barrels
  char heading[64];
  // The spacing and height ratios are part of the heading texts, so the expected headings are
  // built from the values of alternative 0.
  std::snprintf(heading, sizeof heading, "4 Rows with Spacing L/H = %lf",
                csu.GetRowSpacingRatio(0));
  EXPECT_GE(First(heading), 0) << heading;
  std::snprintf(heading, sizeof heading, "14 Elements with H/YA = %lf",
                csu.GetElementHeightRatio(0));
  EXPECT_GE(First(heading), 0) << heading;

  // An option beyond the lists: every list row shows 0, the choice no selection.
  OpenPage(qv7Energy::kSlCsu, [](Set& s) { s.m_streambedLevel.m_csu.SetSelectedAlternative(99); });
  EXPECT_EQ(Value(T::kInterimDesign), "");
  for (const char* label :
       {T::kDivergence, T::kBasinWidthWb, T::kBasinLengthLb, T::kBasinDragCoefficient,
        T::kBasinDepthYb, T::kBasinVelocityVb, T::kRowSpacing, T::kHeight, T::kWidthEqualsSpacing,
        T::kExitDepthYc, T::kExitVelocityVc})
    EXPECT_EQ(Value(label), "0.000") << label;
  EXPECT_GE(First("4 Rows with Spacing L/H = 0.000000"), 0);
  // This width follows from the barrels and not from the chosen option, so it stays at twice 18
  // ft.
  EXPECT_EQ(Value(T::kFirstRowW0), "36.000");  // not a list value
}

// The riprap basin below the supercritical box outlet: YE is the outlet depth (1 ft), Fr 2.5,
// W0 the 18 ft of barrels.
class RiprapPageTest : public ExternalPageTest {
 protected:
  CDlgEnergyDissipation& OpenRiprap(double d50, double tailwater) {
    SetFlowRow(energy_test::FroudeRow(50.0, 2.5, tailwater));
    return OpenPage(qv7Energy::kSlRiprap, [d50](Set& s) {
      // The maximum size is fixed at 1 ft, so the tests vary the median size and the tailwater
      // alone.
      s.m_streambedLevel.m_riprap.SetD50(d50);
      s.m_streambedLevel.m_riprap.SetDMax(1.0);
    });
  }
  // Envelope-curve pool coefficient by TW / YE.
  static double Coefficient(double r) { return r <= 0.75 ? 1.4 : r <= 1.0 ? 4.0 * r - 1.6 : 2.4; }
  // Valid only on this fixture's row: with YE at 1 ft the sizes and the relative sizes are the
  // same numbers, and 2.5 is the Froude number. A D50 of 0.5 ft over 1.5 ft of tailwater gives
  // 3.148 - 2.4 = 0.748 ft. A coarse stone would give a negative depth, which is held at 0.
  static double PoolDepth(double d50, double tailwater) {
    return std::max(0.0, 0.86 * std::pow(d50, -0.55) * 2.5 - Coefficient(tailwater));
  }
  bool Red(const std::string& label) {
    return Page().GetCell(Last(label), 1)->GetTextColor() == g_colorRed;
  }
};

TEST_F(RiprapPageTest, RatioChecksAtTheirBounds) {
  struct Case {
    double d50;
    const char* hsCheck;
    const char* d50Check;
  };
  const Case cases[] = {
      {0.7, "HS/D50 is NOT OK", "D50/YE is OK"},  // D50/YE exactly 0.7
      {0.1, "HS/D50 is OK", "D50/YE is NOT OK"},  // exactly 0.1
      {0.5, "HS/D50 is NOT OK", "D50/YE is OK"},
      {0.71, "HS/D50 is NOT OK", "D50/YE is NOT OK"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.d50);
    OpenRiprap(c.d50, 1.5);
    // The cases stand exactly on the bounds, so the ratio has to equal D50 to the last bit, which
    // it does with YE at 1 ft.
    ASSERT_EQ(Working().m_streambedLevel.m_riprap.GetD50OverDepth(), c.d50);
    // For D50 0.1 the pool is 5.228 ft deep and the ratio 52.3, well above 2; for 0.7 it is 0.216
    // ft and the ratio only 0.31.
    const double hs = PoolDepth(c.d50, 1.5);
    EXPECT_EQ(Value(T::kPoolDepthHs), Fixed(hs, 3));
    EXPECT_EQ(Value(T::kHsD50), Fixed(hs / c.d50, 3));
    EXPECT_EQ(Value(T::kCheckD50Ye), Fixed(c.d50, 3));
    EXPECT_EQ(Value(T::kHsD50Check), c.hsCheck);
    EXPECT_EQ(Value(T::kD50YeCheck), c.d50Check);
    // The colour has to follow the text: red when the check says NOT, and no red otherwise.
    EXPECT_EQ(Red(T::kHsD50Check), std::string(c.hsCheck).find("NOT") != std::string::npos);
    EXPECT_EQ(Red(T::kD50YeCheck), std::string(c.d50Check).find("NOT") != std::string::npos);
    // A failed check changes the text colour only; the background stays that of a label cell.
    EXPECT_EQ(Page().GetCell(Last(T::kHsD50Check), 1)->GetBackColor(), g_colorLabelCell);
  }
}

TEST_F(RiprapPageTest, PoolDepthRatioOfExactlyTwoIsNotOk) {
  // The D50 whose HS/D50 is exactly 2.0: HS/D50 falls as D50 grows; halve the bracket down to
  // neighbouring doubles, then look along a few of them.
  SetFlowRow(energy_test::FroudeRow(50.0, 2.5, 1.5));
  qv7Energy::EDissSlRiprapData riprap;
  // The engine runs on its own data here, without a page, because the search needs the ratio many
  // times.
  qv7Energy::EDissSlRiprap calc(riprap);
  riprap.SetCulvert(0);
  riprap.SetDMax(1.0);
  auto ratio = [&](double d50) {
    riprap.SetD50(d50);
    calc.Compute(g_crossings[0], 0);
    return riprap.GetPoolDepthOverD50();
  };
  double low = 0.01, high = 1.0;
  // The loop ends when no double lies between the two bounds; the limit of 200 passes only guards
  // against running on.
  for (int i = 0; i < 200 && std::nextafter(low, high) < high; ++i) {
    // The conditional below picks the bound to move: a ratio above 2 means the stone is still too
    // fine, so the lower bound goes up, otherwise the upper one comes down.
    const double mid = (low + high) / 2.0;
    (ratio(mid) > 2.0 ? low : high) = mid;
  }
  double exact = 0.0;
  // Low still gives a ratio above 2, so the walk starts there and goes up one double at a time.
  double d = low;
  for (int i = 0; i < 64 && exact == 0.0; ++i, d = std::nextafter(d, 1.0))
    if (ratio(d) == 2.0) exact = d;
  // Rounding can jump over 2 without hitting it. There is then no input for this test, which is no
  // failure of the page.
  if (exact == 0.0) GTEST_SKIP() << "no D50 near " << low << " gives HS/D50 of exactly 2";
  OpenRiprap(exact, 1.5);
  ASSERT_EQ(Working().m_streambedLevel.m_riprap.GetPoolDepthOverD50(), 2.0);
  EXPECT_EQ(Value(T::kHsD50), "2.000");
  // The cell reads 2.000 and the check still fails, since the ratio has to be greater than 2.
  EXPECT_EQ(Value(T::kHsD50Check), T::kHsD50NotOk);
  EXPECT_TRUE(Red(T::kHsD50Check));
}

TEST_F(RiprapPageTest, BasinDimensionsAndTheDownstreamTableByHand) {
  OpenRiprap(0.5, 1.5);
  // HS 0.748 ft is small: the apron is W0 and the pool 3 W0; the basin widens by 2 LB / 3.
  const double hs = PoolDepth(0.5, 1.5);
  // The pool is the longer of 10 HS and 3 W0. Here 7.48 ft is far below 54 ft, so the width
  // governs.
  ASSERT_LT(10.0 * hs, 54.0);
  const double lb = 18.0 + 54.0;
  EXPECT_EQ(Value(T::kBasinLengthLb), Fixed(lb, 3));
  // 18 + 2 x 72 / 3 = 66 ft.
  EXPECT_EQ(Value(T::kBasinWidth), Fixed(18.0 + 2.0 * lb / 3.0, 3));
  EXPECT_EQ(Value(T::kApronLength), "18.000");
  EXPECT_EQ(Value(T::kTwYe), "1.500");
  EXPECT_EQ(Value(T::kRiprapThickness), "1.500");  // 1.5 DMax above 2 D50
  EXPECT_EQ(Value(T::kRiprapForeslope), "2.0000");
  // Below the basin: the velocity decays with x = k LB / De, De = sqrt(4 A0 / pi), A0 = 18 ft2.
  const double v0 = 2.5 * std::sqrt(32.2);
  // The equivalent diameter is 4.787 ft, the circle with the area of the 18 ft2 outlet flow.
  const double de = std::sqrt(4.0 * 18.0 / M_PI);
  const int table = First(T::kDownstreamRiprap);
  ASSERT_GE(table, 0);
  L expected = {"Downstream Riprap for High TW||"};
  for (int k = 1; k <= 4; ++k) {
    // One basin length is already x = 72 / 4.787 = 15.04, beyond the bound of 10, so all four
    // distances use the power formula. The first gives about 5.72 ft/s and a stone of 0.213 ft.
    const double x = k * lb / de;
    const double v = x < 10.0 ? v0 * (-0.0027 * x * x - 0.0171 * x + 1.0248)
                              : 6.1803 * v0 * std::pow(x, -1.0072);
    expected.push_back("Distance: " + std::to_string(k) + " LB||");
    expected.push_back("Velocity|" + Fixed(v, 3) + "|ft/s");
    expected.push_back("Size|" + Fixed(v * v / 64.34 * 0.692 / 1.65, 3) + "|ft");
  }
  EXPECT_EQ(RowsFrom(table), expected);
}

TEST_F(RiprapPageTest, HighTailwaterTableFromThreeQuartersOfYe) {
  // Just below three quarters of YE the table is left out, and the page ends with the last
  // velocity row.
  OpenRiprap(0.5, 0.74);
  EXPECT_LT(First(T::kDownstreamRiprap), 0);
  EXPECT_EQ(At(Page().GetRowCount() - 1, 0), T::kAverageVelocityYc);
  OpenRiprap(0.5, 0.75);
  // 0.75 has an exact binary form and YE is 1 ft, so this case really stands on the bound, where
  // the table must appear.
  ASSERT_EQ(Working().m_streambedLevel.m_riprap.GetTailwaterOverDepth(), 0.75);
  const int table = First(T::kDownstreamRiprap);
  ASSERT_GE(table, 0);
  EXPECT_EQ(Labels(table), (L{"Downstream Riprap for High TW", "Distance: 1 LB", "Velocity", "Size",
                              "Distance: 2 LB", "Velocity", "Size", "Distance: 3 LB", "Velocity",
                              "Size", "Distance: 4 LB", "Velocity", "Size"}));
}

TEST_F(RiprapPageTest, SiNoteAndTheUndefinedVelocity) {
  SetUnitSystemFlag(1);
  OpenRiprap(0.5, 0.0);  // no tailwater: no flow area for the velocity with TW
  // The D50 at which HS/D50 first falls below 2, in steps of 1 mm of the engine's search.
  double d50 = 0.0;
  for (int i = 1; i <= 100000; ++i) {
    const double d = 0.001 * i;
    // The bound is passed between 0.655 ft (ratio 2.005) and 0.656 ft (1.999), so the step before,
    // 0.655 ft, is kept. The search runs in feet, and only the note turns it into about 0.200 m.
    if ((0.86 * std::pow(d, -0.55) * 2.5 - Coefficient(0.0)) / d < 2.0) {
      d50 = d - 0.001;
      break;
    }
  }
  ASSERT_GT(d50, 0.0);
  char note[96];
  std::snprintf(note, sizeof note, "Minimum HS/D50 = 2 is Obtained if D50 = %1.3lf m", d50 * kFoot);
  EXPECT_EQ(At(First(T::kD50) + 1, 1), note);
  EXPECT_EQ(Value(T::kD50), Fixed(0.5 * kFoot, 3));
  EXPECT_EQ(Units(T::kD50), "m");
  // The value stands for a velocity that cannot be worked out. It is shown unconverted, since
  // 0.3048 times it would look like a different number.
  EXPECT_EQ(Value(T::kAverageVelocityTw), "-9999.990");
  EXPECT_EQ(Units(T::kAverageVelocityTw), "m/s");
  EXPECT_EQ(Value(T::kTwYe), "0.000");
  SetUnitSystemFlag(0);
}

// ---- Contra Costa, hook and USBR Type VI basins ----

TEST_F(ExternalPageTest, ContraCostaNotesInSiUnits) {
  SetUnitSystemFlag(1);
  SetFlowRow(kSupercritical);
  OpenPage(qv7Energy::kSlContraCosta, ContraCostaWidth);
  const double depth = Working().m_streambedLevel.m_contraCosta.GetBasinDepth();
  char text[96];
  std::snprintf(text, sizeof text, "Maximum Depth in the Dissipator is %.3lf meters",
                depth * kFoot);
  const int ratio = First(T::kEndSillRatioHeading);
  EXPECT_EQ(RowsFrom(ratio + 1).front(), std::string("Note:|") + text + "|");
  // The block has five rows, a sub-heading, three notes and the input, so the sub-heading is four
  // rows above the last "Basin Width".
  const int width = Last(T::kBasinWidth) - 4;  // the sub-heading
  ASSERT_EQ(At(width, 0), T::kBasinWidth);
  // The limits are the 18 ft of barrels and three times that, 5.486 m and 16.459 m.
  std::snprintf(text, sizeof text, "%1.3lf < Basin Width < %1.3lf", 18.0 * kFoot,
                3.0 * 18.0 * kFoot);
  const L rows = RowsFrom(width);
  EXPECT_EQ(
      L(rows.begin(), rows.begin() + 5),
      (L{"Basin Width||", "Note:|Channel Width is 3.048 meters|m",
         std::string("Note:|") + text + "|m", "Note:|Channel Width is Recommended for Basin Width|",
         "Basin Width|" + Fixed(20.0 * kFoot, 3) + "|m"}));
  EXPECT_EQ(Value(T::kBaffleRatio), "3.500");  // ratios as stored
  EXPECT_EQ(Units(T::kBaffleRatio), "");
  SetUnitSystemFlag(0);
}

TEST_F(ExternalPageTest, HookBlockSetsByShapeOption) {
  const L flareBlock = {"Flare Angle in Degrees for the Basin",
                        "Note:",
                        "Flare Angle in Degrees for the Basin",
                        "Width for the Downstream End of the Basin",
                        "Note:",
                        "Width for the Downstream End of the Basin",
                        "Ratio of Length to A-hooks over Total Basin Length",
                        "Note:",
                        "Ratio of Length to A-hooks over Total Basin Length",
                        "Ratio of Width to A-hooks over Total Basin Length",
                        "Note:",
                        "Ratio of Width between A-hooks to Width of Basin at A-Hooks",
                        "Ratio of Length to B-hooks over Total Basin Length",
                        "Note:",
                        "Ratio of Length to B-hooks over Total Basin Length"};
  // Tells which input blocks a wall option brings, and what the fourth row below "Results" reads.
  struct Case {
    int option;
    int slope;
    const char* shapeCell;
    bool flare, sideSlope, bottom;
    const char* row4;
  };
  // Option 2 stands for both shapes: the list shows no selection, the flare block and the side
  // slope appear, and the bottom width does not. A stored slope choice of 0 is 1.5 : 1 and 1 is 2
  // : 1.
  const Case cases[] = {
      {0, 0, "Warped wingwalls", true, false, false, "Basin Side Flare|5.50|degrees"},
      {1, 0, "Trapezoidal", false, true, true, "Basin Side Slope|1.50|H:1V"},
      {1, 1, "Trapezoidal", false, true, true, "Basin Side Slope|2.00|H:1V"},
      {2, 1, "", true, true, false, "Basin Side Flare|5.50|degrees"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.option);
    SetFlowRow(kSupercritical);
    OpenPage(qv7Energy::kSlHook, [&](Set& s) {
      s.m_streambedLevel.m_hook.SetWallOption(c.option);
      s.m_streambedLevel.m_hook.SetSideSlopeChoice(c.slope);
    });
    const int shape = First(T::kShapeOfDissipator);
    EXPECT_EQ(shape, CDlgEnergyDissipation::kOptionRow);
    EXPECT_EQ(At(shape, 1), c.shapeCell);
    L expected = {"Shape of Dissipator"};
    // The blocks are added in the order of the page, so the comparison checks their order as well
    // as their presence.
    if (c.flare) expected.insert(expected.end(), flareBlock.begin(), flareBlock.end());
    if (c.sideSlope) expected.push_back("Basin side slope");
    if (c.bottom)
      expected.insert(expected.end(), {"Basin Bottom Width", "Note:", "Basin Bottom Width"});
    expected.push_back("Results");
    const L labels = Labels(shape);
    EXPECT_EQ(L(labels.begin(), labels.begin() + static_cast<long>(expected.size())), expected);
    if (c.sideSlope) {
      // The list's texts are padded with blanks, and the comparison includes them.
      EXPECT_EQ(Value(T::kBasinSideSlope), c.slope == 0 ? "1.5 : 1" : " 2  : 1");
    }
    EXPECT_EQ(RowsFrom(First(T::kResults) + 4).front(), c.row4);
    // A width never set is the tailwater channel's bottom width, and is set from then on.
    EXPECT_EQ(Value(c.bottom ? T::kBasinBottomWidth : T::kDownstreamWidth),
              c.bottom ? "10.00" : "10.000");
    EXPECT_TRUE(Working().m_streambedLevel.m_hook.IsDownstreamWidthSet());
    if (c.bottom) {
      // The limit is twice the 18 ft of barrels.
      EXPECT_EQ(At(Last(T::kBasinBottomWidth) - 1, 1), "Width can be no larger than 36.00 ft");
    }
  }
}

// ---- edits through the handlers ----

struct DesignedPage {
  const char* name;
  int type;
  energy_test::Row row;
  // May be empty, in which case the page is designed from the inputs as stored.
  std::function<void(Set&)> prepare;
};

// ChoicesComeBackStored picks pages from this table by index, so a new entry belongs at the end.
// USBR VI is absent because its page has results only and nothing to edit. The flow rows it copies
// are defined further up in this file and are therefore initialised before it.
const DesignedPage kDesignedPages[] = {
    {"box drop", qv7Energy::kDsBox, kSubcritical, BoxInputs},
    {"straight drop", qv7Energy::kDsStraight, kSubcritical, Straight},
    {"USBR III", qv7Energy::kSbUsbr3, kBasinRow, Usbr3Width},
    {"USBR IV", qv7Energy::kSbUsbr4, kBasinRow, Usbr4Width},
    {"SAF flared", qv7Energy::kSbSaf, kBasinRow,
     [](Set& s) {
       s.m_stillingBasins.m_saf.SetShapeOption(2);
       s.m_stillingBasins.m_saf.SetSidewallFlare(3.0);
     }},
    {"CSU", qv7Energy::kSlCsu, kSubcritical, nullptr},
    {"riprap", qv7Energy::kSlRiprap, kSupercritical, Riprap},
    {"Contra Costa", qv7Energy::kSlContraCosta, kSupercritical, ContraCostaWidth},
    {"hook warped", qv7Energy::kSlHook, kSupercritical, nullptr},
    {"hook trapezoidal", qv7Energy::kSlHook, kSupercritical,
     [](Set& s) { s.m_streambedLevel.m_hook.SetWallOption(1); }},
};

TEST_F(ExternalPageTest, EveryEditableCellIsAppliedByTheHandlers) {
  for (const DesignedPage& p : kDesignedPages) {
    for (int si : {0, 1}) {
      SCOPED_TRACE(testing::Message() << p.name << (si ? " SI" : " U.S."));
      SetUnitSystemFlag(static_cast<unsigned char>(si));
      g_crossings = energy_test::TwoCrossingProject();
      SetFlowRow(p.row);
      OpenPage(p.type, p.prepare);
      std::vector<int> editable;
      // The search starts below the type row, because another type there would replace the page
      // under test.
      for (int r = CDlgEnergyDissipation::kExternalTypeRow + 1; r < Page().GetRowCount(); ++r) {
        const int kind = Page().GetCellKind(r, 1);
        // A list can be changed wherever it stands, but a number is an input only if its cell is
        // not read-only; result rows are number cells too.
        if (kind == kCellKindCombo ||
            (kind == kCellKindFloat && !Page().GetCell(r, 1)->IsReadOnly()))
          editable.push_back(r);
      }
      EXPECT_FALSE(editable.empty());
      for (int r : editable) {
        // An edit can add or remove rows, so the row numbers collected above hold only on a page
        // opened afresh.
        OpenPage(p.type, p.prepare);  // the same rows each time
        const std::string label = At(r, 0);
        const bool combo = Page().GetCellKind(r, 1) == kCellKindCombo;
        // 1.25 is no sensible value for every input, but the test only asks that the edit is
        // accepted; clamping is checked in the next test.
        auto outcome = combo ? PageGrid().choose(r, 1, 1) : PageGrid().edit(r, 1, "1.25");
        if (combo && !outcome.reply) {  // it showed the second entry already: take the first
          OpenPage(p.type, p.prepare);
          outcome = PageGrid().choose(r, 1, 0);
        }
        // An edit without a reply becomes -2, so it cannot pass for the expected 0.
        EXPECT_EQ(outcome.reply.value_or(-2), 0) << "row " << r << " " << label;
        EXPECT_EQ(m_page->EditedRow(), r + 1) << label;
      }
    }
  }
  SetUnitSystemFlag(0);
}

TEST_F(ExternalPageTest, EditedValuesComeBackStoredAndClamped) {
  struct Case {
    const char* name;
    int type;
    int si;
    const char* label;
    const char* typed;
    std::string shown;  // on the rebuilt page
    std::function<double(Set&)> stored;
    double expected;  // U.S. units
  };
  // The cases below capture this lambda by reference, so it has to outlive them.
  auto box = [](Set& s) { return &s.m_dropStructures.m_box; };
  // The clamps with a drop height of 4 ft: a width of 20 comes down to 16, and a width of 1 goes
  // up to 4. A drop height of 0.5 m is 1.64 ft, below the least of 2 ft, so the page shows 0.610
  // m.
  const Case cases[] = {
      {"W2 above 4 Ho", qv7Energy::kDsBox, 0, T::kBoxInletWidth, "20", "16.000",
       [&](Set& s) { return box(s)->GetInletWidth(); }, 16.0},
      {"W2 below Ho", qv7Energy::kDsBox, 0, T::kBoxInletWidth, "1", "4.000",
       [&](Set& s) { return box(s)->GetInletWidth(); }, 4.0},
      {"Ho in metres", qv7Energy::kDsBox, 1, T::kDropHeight, "1.5", "1.500",
       [&](Set& s) { return box(s)->GetDropHeight(); }, 1.5 / kFoot},
      {"Ho below 2 ft", qv7Energy::kDsBox, 1, T::kDropHeight, "0.5", Fixed(2.0 * kFoot, 3),
       [&](Set& s) { return box(s)->GetDropHeight(); }, 2.0},
      {"Z below 2", qv7Energy::kDsBox, 0, T::kFlare, "1.2", "2.000",
       [&](Set& s) { return box(s)->GetFlare(); }, 2.0},
      {"USBR III width", qv7Energy::kSbUsbr3, 1, T::kBasinWidth, "5", "5.000",
       [](Set& s) { return s.m_stillingBasins.m_usbr3.GetBasinWidth(); }, 5.0 / kFoot},
      {"riprap D50", qv7Energy::kSlRiprap, 0, T::kD50, "0.7", "0.700",
       [](Set& s) { return s.m_streambedLevel.m_riprap.GetD50(); }, 0.7},
      {"hook flare angle", qv7Energy::kSlHook, 0, T::kFlareAngle, "6", "6.000",
       [](Set& s) { return s.m_streambedLevel.m_hook.GetFlareAngle(); }, 6.0},
      {"Contra Costa width", qv7Energy::kSlContraCosta, 1, T::kBasinWidth, "6", "6.000",
       [](Set& s) { return s.m_streambedLevel.m_contraCosta.GetBasinWidth(); }, 6.0 / kFoot},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUnitSystemFlag(static_cast<unsigned char>(c.si));
    const DesignedPage* page = nullptr;
    // The first entry of the type is used, which for the hook basin is the warped one with its
    // flare angle row.
    for (const DesignedPage& p : kDesignedPages)
      if (p.type == c.type && !page) page = &p;
    g_crossings = energy_test::TwoCrossingProject();
    SetFlowRow(page->row);
    OpenPage(c.type, page->prepare);
    // Sub-heading and input share the label, so the edit goes to the last row of that name.
    PageGrid().edit(Last(c.label), 1, c.typed);
    // The record is held to 1e-9 in feet, while the line below compares the rounded metric or U.S.
    // text.
    EXPECT_NEAR(c.stored(Working()), c.expected, 1e-9);
    EXPECT_EQ(Value(c.label), c.shown);
  }
  SetUnitSystemFlag(0);
}

TEST_F(ExternalPageTest, TypingAD50UpdatesTheChecksAndResults) {
  SetFlowRow(kSupercritical);
  OpenPage(qv7Energy::kSlRiprap, Riprap);
  const std::string note = At(First(T::kD50) + 1, 1);
  ASSERT_EQ(Value(T::kD50YeCheck), T::kD50YeOk);
  PageGrid().edit(Last(T::kD50), 1, "0.05");
  EXPECT_EQ(At(First(T::kD50) + 1, 1), note);  // the D50 of HS/D50 = 2 does not depend on it
  // 0.05 is below the least ratio of 0.1, so the second check turns to NOT OK.
  EXPECT_EQ(Value(T::kCheckD50Ye), "0.050");
  EXPECT_EQ(Value(T::kD50YeCheck), T::kD50YeNotOk);
  // The thickness does not move, because 1.5 times the maximum size of 1 ft still exceeds twice
  // the new D50.
  EXPECT_EQ(Value(T::kRiprapThickness), "1.500");
  // The finer stone digs a pool of 8.769 ft, which makes the ratio about 175.4.
  EXPECT_EQ(Value(T::kHsD50), Fixed((0.86 * std::pow(0.05, -0.55) * 2.5 - 2.4) / 0.05, 3));
}

TEST_F(ExternalPageTest, ChoicesComeBackStored) {
  struct Case {
    const DesignedPage& page;
    const char* label;
    // The text as the list holds it, blanks included, since the entry is chosen and read back by
    // it.
    const char* chosen;
    std::function<int(Set&)> stored;
    int expected;
    const char* rowBelow;  // the rebuilt page's row after the choice, "" for any
  };
  // These are positions in kDesignedPages and have to follow any change in its order.
  const DesignedPage& saf = kDesignedPages[4];
  const DesignedPage& csu = kDesignedPages[5];
  const DesignedPage& riprap = kDesignedPages[6];
  const DesignedPage& warped = kDesignedPages[8];
  const DesignedPage& trapezoidal = kDesignedPages[9];
  const Case cases[] = {
      {csu, T::kInterimDesign, "2",
       [](Set& s) { return s.m_streambedLevel.m_csu.GetSelectedAlternative(); }, 1, T::kResults},
      {trapezoidal, T::kBasinSideSlope, " 2  : 1",
       [](Set& s) { return s.m_streambedLevel.m_hook.GetSideSlopeChoice(); }, 1,
       T::kBasinBottomWidth},
      {saf, T::kShapeOptions, "Rectangular",
       [](Set& s) { return s.m_stillingBasins.m_saf.GetShapeOption(); }, 1, T::kResults},
      {riprap, T::kOutletVelocityCondition, "Best Fit Curve",
       [](Set& s) { return s.m_streambedLevel.m_riprap.GetVelocityCondition(); }, 1, T::kD50},
      {warped, T::kShapeOfDissipator, "Trapezoidal",
       [](Set& s) { return s.m_streambedLevel.m_hook.GetWallOption(); }, 1, T::kBasinSideSlope},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    g_crossings = energy_test::TwoCrossingProject();
    SetFlowRow(c.page.row);
    OpenPage(c.page.type, c.page.prepare);
    const int row = First(c.label);
    ASSERT_GE(row, 0);
    EXPECT_EQ(PageGrid().choose(row, 1, c.chosen).reply.value_or(-2), 0);
    EXPECT_EQ(c.stored(Working()), c.expected);
    EXPECT_EQ(Value(c.label), c.chosen);
    // The row right below the choice shows that the page was rebuilt: a rectangular SAF, for
    // example, goes straight on to "Results".
    EXPECT_EQ(At(First(c.label) + 1, 0), c.rowBelow);
  }
  // "Flared" back on the SAF page brings the flare rows back.
  OpenPage(qv7Energy::kSbSaf);
  PageGrid().choose(First(T::kShapeOptions), 1, "Flared");
  EXPECT_EQ(Working().m_stillingBasins.m_saf.GetShapeOption(), 2);
  EXPECT_EQ(At(First(T::kShapeOptions) + 1, 0), T::kSidewallFlare);
}

TEST_F(ExternalPageTest, InputHeadingOpensTheTopicOfTheType) {
  // The recorder has to exist before the click, so that it catches the topic the heading asks for.
  qv7test::RecordingHelp help;
  SetFlowRow(kSupercritical);
  OpenPage(qv7Energy::kSlRiprap, Riprap);
  PageGrid().click(First(T::kInputData), 0);
  EXPECT_EQ(help.topics(), std::vector<int>{69});
}

// ---- export ----

// The document part of a .docx, unzipped by the system's unzip (no shell); empty on failure.
std::string DocumentXml(const std::string& docx, const std::string& scratch) {
  const std::string out = scratch + "document.xml";
  // The pointers collected below point into these strings, so the vector must stay unchanged until
  // the program has been started.
  std::vector<std::string> argv = {"unzip", "-p", docx, "word/document.xml"};
  std::vector<char*> args;
  for (std::string& a : argv) args.push_back(a.data());
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Descriptor 1 of the child is opened on the scratch file, so what unzip prints with -p ends up
  // there and no shell redirection is needed.
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), nullptr);
  posix_spawn_file_actions_destroy(&actions);
  // posix_spawnp returns the error number itself, so anything but 0 means that no program was
  // started.
  if (rc != 0) return "";
  int status = 0;
  // A missing unzip may show up only here, as a child that ends with a nonzero status.
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return "";
  return qv7test::ReadFileBytes(out);
}

TEST_F(RiprapPageTest, ExportedDocumentHoldsTheChecksAndResults) {
  const std::string bin = std::string(QV7_BINARY_DIR) + "/bin/";
  // The export relies on a separate report program; a build without it skips the test.
  if (!std::filesystem::exists(bin + kReportProgramName)) GTEST_SKIP() << "no report program built";
  SetProgramFolder(bin);
  qv7test::ScopedTempDir dir;
  const std::string docx = dir.path() + "Riprap.docx";
  qv7test::ScriptedFileDialogs files;
  // The file name is queued before the click, because the export asks for it while the click is
  // being handled.
  files.ExpectSave(docx);
  // Takes the finished document in place of a viewer, so nothing is opened on the desktop.
  qv7test::RecordingDocumentOpener opener;
  qv7test::ScriptedMessages messages;
  OpenRiprap(0.5, 1.5);
  m_pageDriver->click(CDlgEnergyDissipation::kExportId);
  EXPECT_TRUE(messages.calls().empty());
  ASSERT_TRUE(std::filesystem::exists(docx));
  const std::string xml = DocumentXml(docx, dir.path());
  if (xml.empty()) GTEST_SKIP() << "unzip is not installed";
  const double hs = PoolDepth(0.5, 1.5);
  // Only the presence of the texts in the document is checked, not their place. With HS at 0.748
  // ft the ratio reads 1.496, and the basin length is 18 + 54 = 72 ft.
  for (const std::string& text :
       {std::string("HS/D50 Check"), std::string("HS/D50 is NOT OK"), Fixed(hs / 0.5, 3),
        std::string("Basin Length (LB)"), std::string("72.000"), Fixed(hs, 3),
        std::string("Downstream Riprap for High TW")})
    EXPECT_NE(xml.find(text), std::string::npos) << text;
}

// ---- end to end ----

TEST_F(ExternalPageTest, RiprapBasinOfTheExampleProject) {
  // A read adds its crossings behind those in the store: the fixture's go first.
  ResetProjectStore();
  ASSERT_TRUE(ReadProjectFile(
                  std::string(QV7_SOURCE_DIR) + "/examples/open_run_save/two_crossings.qv7", true)
                  .Opened());
  ASSERT_EQ(g_crossings.size(), 2u);
  ASSERT_EQ(g_crossings[0].m_name, "Mill Creek");
  // The dialog opens on the current crossing and culvert, so both are set before it is built, and
  // the analysis has to have filled the outlet tables by then.
  g_currentCrossing = 0;
  g_currentCulvert = 0;  // "East Pipe", a 4 ft circular barrel
  ASSERT_TRUE(AnalyzeCrossing(g_crossings[0], false));
  // OpenPage() is passed over on purpose of the test's route: mode, category and type are chosen
  // on the page itself, not written into the record.
  m_page = std::make_unique<CDlgEnergyDissipation>();
  m_page->BeginModal();
  m_pageDriver = std::make_unique<DialogDriver>(*m_page);
  m_pageDriver->choose(kModes, T::kModeExternal);
  PageGrid().choose(CDlgEnergyDissipation::kTypeRow, 1, T::kStreambedLevel);
  const int riprap = First(T::kRiprap);
  ASSERT_GE(riprap, 0);
  // The row below the name offers the button only if the basin is feasible at this flow.
  ASSERT_EQ(At(riprap + 1, 1), T::kSelect) << "riprap not feasible at the design flow";
  ASSERT_TRUE(PageGrid().clickButton(riprap + 1, 1));
  EXPECT_EQ(At(CDlgEnergyDissipation::kExternalTypeRow, 1), T::kRiprap);
  EXPECT_EQ(First(T::kOutletVelocityCondition), CDlgEnergyDissipation::kOptionRow);
  EXPECT_EQ(Last(T::kD50) - First(T::kD50), 2);  // sub-heading, note, input
  // A new record has neither size of the mixture: no results until both are typed.
  EXPECT_EQ(At(Page().GetRowCount() - 1, 0), T::kEnterAllInput);
  // Each edit rebuilds the page, so the row is looked up again before the next one.
  PageGrid().edit(Last(T::kDMax), 1, "1");
  PageGrid().edit(Last(T::kD50), 1, "0.5");
  EXPECT_EQ(Working().m_streambedLevel.m_riprap.GetD50(), 0.5);
  EXPECT_EQ(Value(T::kD50), "0.500");
  EXPECT_EQ(Value(T::kDMax), "1.000");
  EXPECT_NE(At(First(T::kD50) + 1, 1).find("Minimum HS/D50 = 2 is Obtained if D50 = "),
            std::string::npos);

  // The analysed outlet of the design flow, 75 cfs, which the two pipes share.
  const ECrossing& c = g_crossings[0];
  int f = -1;
  // Flows are compared with a small tolerance, since the analysed discharges are computed numbers.
  for (int i = 0; i < c.m_output.m_crossingFlow.GetNumFlows() && f < 0; ++i)
    if (std::fabs(c.m_output.m_crossingFlow.GetFlowFromIndex(i) - 75.0) < 1e-6) f = i;
  ASSERT_GE(f, 0);
  EXPECT_EQ(Value(T::kFlow), "75.00");
  // at() checks the index, so an unfilled table ends the test with an exception and not with a
  // stray value.
  const auto cell = [f](const std::vector<std::vector<double>>& t) { return t.at(f).at(0); };
  const double g = 32.2, d = 4.0;
  const double y = cell(c.m_output.m_TDOUT), v = cell(c.m_output.m_TVEL), q = cell(c.m_output.m_QP);
  const double tw = c.m_output.m_TWDEPTH.at(f);
  ASSERT_GT(y, 0.0);
  ASSERT_LT(y, d);
  ASSERT_GT(v, 0.0);
  ASSERT_GT(tw, 0.0);
  // Part-full circle: hydraulic depth A / T; the pipe carries A V of the 75 cfs.
  const double theta = 2.0 * std::acos(1.0 - 2.0 * y / d);
  // Theta is the angle the water surface spans at the centre. Half full, with y = 2 ft, it is pi,
  // the area 2 pi = 6.28 ft2 and the surface width 4 ft.
  const double area = d * d / 8.0 * (theta - std::sin(theta));
  const double yh = area / (d * std::sin(theta / 2.0));
  EXPECT_NEAR(cell(c.m_output.m_outletHydraulicDepthTable), yh, 0.005);
  EXPECT_NEAR(q, area * v, 0.01 * q);
  // The second pipe carries the rest, so this one must stay below the whole 75 cfs.
  EXPECT_LT(q, 75.0);
  const double froude = v / std::sqrt(g * yh);
  EXPECT_NEAR(std::stod(At(First(T::kFroudeNumber), 1)), froude, 0.006);
  EXPECT_EQ(Value(T::kTailwaterSlope), "0.0100");  // (100 - 99) ft over 100 ft

  // The riprap basin: the equivalent depth's Froude number is at least 1, so the brink is the
  // outlet; TW/ye above 1 takes C = 2.4 of the envelope curve.
  const double ye = std::sqrt(0.5 * q / v);
  const double frBrink = v / std::sqrt(g * ye);
  ASSERT_GE(frBrink, 1.0);
  ASSERT_GT(tw / ye, 1.0);
  const double w0 = d;
  auto poolDepth = [&](double d50) {
    // Unlike PoolDepth() of the riprap fixture, this works with any equivalent depth: the stone
    // size is divided by ye, and the result is multiplied by it again.
    return std::max(0.0, (0.86 * std::pow(d50 / ye, -0.55) * frBrink - 2.4) * ye);
  };
  // std::stod throws on text without a number, so a missing row fails the test here.
  auto number = [&](const char* label) { return std::stod(Value(label)); };
  ASSERT_NE(First(T::kResults), -1) << "no results with D50 and DMax typed";
  EXPECT_EQ(First(T::kEnterAllInput), -1);
  EXPECT_NEAR(number(T::kBrinkDepth), y, 0.0015);
  EXPECT_NEAR(number(T::kDepthYe), ye, 0.0015);
  EXPECT_NEAR(number(T::kTwYe), tw / ye, 0.0015);
  EXPECT_NEAR(number(T::kRiprapThickness), 1.5, 1e-9);  // 1.5 DMax over 2 D50
  // D50 = 0.5 ft is too coarse for a pool: HS = 0, the lengths from W0 alone.
  ASSERT_EQ(poolDepth(0.5), 0.0);
  EXPECT_EQ(Value(T::kPoolDepthHs), "0.000");
  EXPECT_EQ(Value(T::kHsD50Check), T::kHsD50NotOk);
  EXPECT_NEAR(number(T::kPoolLength), 3.0 * w0, 0.0015);
  EXPECT_NEAR(number(T::kApronLength), w0, 0.0015);
  // A pool of 12 ft and an apron of 4 ft make 16 ft; the width below it is 4 + 32 / 3 = 14.667 ft.
  EXPECT_NEAR(number(T::kBasinLengthLb), 4.0 * w0, 0.0015);
  EXPECT_NEAR(number(T::kBasinWidth), w0 + 2.0 * 4.0 * w0 / 3.0, 0.0015);

  // The suggested D50 is the last of 0.001 ft steps with HS/D50 of 2 or more.
  const std::string note = At(First(T::kD50) + 1, 1);
  // The note also holds "HS/D50 = 2", which contains the same characters, so the search runs from
  // the end. The 6 is the length of "D50 = ".
  const double suggested = std::stod(note.substr(note.rfind("D50 = ") + 6));
  EXPECT_GE(poolDepth(suggested) / suggested, 2.0);
  // One step further the ratio must fall below 2, which proves that the suggested size is the
  // largest one that still meets it.
  EXPECT_LT(poolDepth(suggested + 0.001) / (suggested + 0.001), 2.0);

  // A finer mixture digs a pool: HS / D50 above 2.
  PageGrid().edit(Last(T::kD50), 1, "0.3");
  const double hs = poolDepth(0.3);
  ASSERT_GT(hs / 0.3, 2.0);
  EXPECT_NEAR(number(T::kPoolDepthHs), hs, 0.0015);
  EXPECT_NEAR(number(T::kHsD50), hs / 0.3, 0.0015);
  EXPECT_EQ(Value(T::kHsD50Check), T::kHsD50Ok);
  // With a real pool either rule may govern, so both lengths take the larger of the depth rule and
  // the width rule.
  const double pool = std::max(10.0 * hs, 3.0 * w0), apron = std::max(5.0 * hs, w0);
  EXPECT_NEAR(number(T::kPoolLength), pool, 0.0015);
  EXPECT_NEAR(number(T::kBasinLengthLb), pool + apron, 0.0015);
  EXPECT_NEAR(number(T::kBasinWidth), w0 + 2.0 * (pool + apron) / 3.0, 0.0015);
}

}  // namespace
}  // namespace external_design_page_test_file
}  // namespace energy_dialog_test
