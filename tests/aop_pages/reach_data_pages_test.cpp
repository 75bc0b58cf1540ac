// The "Input Reach Data" pages driven through their grids on the stored AOP crossing: the end
// to end table worked by hand from the survey, the flow list and flow rows, the section counts
// and names, the "Define..." buttons on the real channel editor, the low-flow thresholds, and
// the pages without a crossing or a culvert.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "aop_page_host.h"
#include "dialogs/aop/aop_dialog_editors.h"
#include "dialogs/aop/reach_data_pages.h"
#include "dialogs/points/irregular_channel_dialog.h"
#include "ui/dialog/dialog_driver.h"
#include "ui/grid/grid_cell.h"
#include "ui/scripted_dialogs.h"
#include "ui/grid/spreadsheet_driver.h"

namespace reach_data_pages_test_file {

namespace {

using AOP::LowFlowDataDlg::CDlgLowFlowData;
using AOP::ReachDataDlg::CDlgReachData;

constexpr char kLow[] = "Lowest Flow that still provides Aquatic Organism Passage";
constexpr char kHigh[] = "Highest Flow that still provides Aquatic Organism Passage";
constexpr char kPeak[] = "Peak Flow (Hydraulic Design Flow)";
constexpr char kSpecified[] = "  Specified Flow";
// One cubic foot in cubic metres, about 0.0283168. Flows are stored in cfs, so a value typed in
// cms is divided by this and a stored one is multiplied by it for display: 10 cfs reads 0.283 cms.
constexpr double kCubicFoot = 0.3048 * 0.3048 * 0.3048;  // m3

std::string Fixed(double v, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, v);
  return text;
}

// The store is loaded before and cleared after each test, so a test may drop a record or empty the
// culvert list in g_crossings without affecting the next one. The WorkingCopy overloads let the
// one Open template serve both page types.
class ReachDataPagesTest : public ::testing::Test {
 protected:
  void SetUp() override { qv7test::LoadAopPageStore(); }
  void TearDown() override { qv7test::ClearAopPageStore(); }

  // The page in its host on store crossing `index`, its copy computed as the wizard does.
  template <class Page>
  void Open(Page& page, qv7test::AopPageHost& host, bool compute = true) {
    // A failed ASSERT here returns from Open only, and the calling test goes on with a page that
    // was never opened.
    ASSERT_TRUE(host.BeginModal());
    if (!compute) return;
    // The overload is picked by the page's type, and the reference leads to the page's own member,
    // so Compute changes the copy that FillGrid then shows.
    auto& data = WorkingCopy(page);
    data.Compute();
    page.FillGrid(true);
  }
  static AOP::ReachData& WorkingCopy(CDlgReachData& p) { return p.m_reachData; }
  static AOP::LowFlowData& WorkingCopy(CDlgLowFlowData& p) { return p.m_lowFlowData; }
};

// ---------------------------------------------------------------- end to end

TEST_F(ReachDataPagesTest, TheStoredReachWorkedByHand) {
  CDlgReachData page;
  qv7test::AopPageHost host(page);
  Open(page, host);
  CSpreadSheetZOLT& grid = page.Grid();
  SheetDriver drive(grid);
  EXPECT_EQ(page.GetTitle(), "Input Reach Data");
  EXPECT_EQ(host.Tab().TabTexts(), std::vector<std::string>{"Input Reach Data"});

  // The survey: reach stations and the lowest point of every section; the culvert's bed is
  // its invert plus the 24 in embedment.
  struct Section {
    double station, thalweg;
  };
  // Stations fall in the downstream direction, from 567 ft at the top of the reach to 57 ft at its
  // end, with the culvert between 283 and 237.
  const std::vector<Section> up = {
      {567, 101.80}, {472, 98.80}, {399, 97.05}, {342, 96.50}, {307, 96.20}};
  const std::vector<Section> down = {{215, 92.25}, {172, 90.60}, {125, 89.80}, {57, 88.25}};
  const Section inlet{283.0, 94.18 + 2.0};
  const Section outlet{237.0, 93.95 + 2.0};
  // The absolute run keeps the sign with the bed: a fall towards `b` is positive whichever way the
  // stations are numbered. From 567 to 472 it gives (101.80 - 98.80) / 95 = 0.0316.
  auto slope = [](const Section& a, const Section& b) {
    return (a.thalweg - b.thalweg) / std::fabs(a.station - b.station);
  };

  // 13 rows are there whatever the choices, 3 are "Specified Flow" rows, one under each flow, and
  // 5 + 4 are the upstream and downstream sections.
  ASSERT_EQ(grid.GetRowCount(), 13 + 3 + 5 + 4);  // every flow entered by value
  EXPECT_EQ(grid.GetRowCount(), 25);
  EXPECT_EQ(grid.GetColumnCount(), 5);
  const int first = page.FirstUpstreamRow();
  for (size_t i = 0; i < up.size(); ++i) {
    const int r = first + static_cast<int>(i);
    EXPECT_EQ(grid.GetText(r, 1), Fixed(up[i].station, 2)) << i;
    EXPECT_EQ(grid.GetText(r, 2), "Define...");
    EXPECT_EQ(grid.GetText(r, 3), Fixed(up[i].thalweg, 2)) << i;
    // The last upstream section has no upstream neighbour left to run to, so its slope ends at the
    // culvert inlet: (96.20 - 96.18) / 24 = 0.0008.
    const Section& next = i + 1 < up.size() ? up[i + 1] : inlet;
    EXPECT_EQ(grid.GetText(r, 4), Fixed(slope(up[i], next), 4)) << i;
    EXPECT_TRUE(grid.IsCellReadOnly(r, 4));
    EXPECT_EQ(grid.GetCell(r, 3)->GetBackColor(), RgbColor(200, 200, 200));
  }
  // The two leading spaces belong to the label, and the search needs them. Five upstream sections
  // put the inlet at `first` + 5.
  const int in = drive.findRow("  Culvert Inlet");
  ASSERT_EQ(in, first + 5);
  EXPECT_EQ(grid.GetText(in, 1), "283.00");
  EXPECT_EQ(grid.GetText(in, 2), "NA");
  EXPECT_EQ(grid.GetText(in, 3), "96.18");
  EXPECT_EQ(grid.GetText(in, 4), Fixed(slope(inlet, outlet), 4));
  EXPECT_EQ(grid.GetText(in + 1, 0), "  Culvert Outlet");
  EXPECT_EQ(grid.GetText(in + 1, 1), "237.00");
  EXPECT_EQ(grid.GetText(in + 1, 3), "95.95");
  // The outlet's slope cell holds a marker text instead of a number, so code reading column 4
  // can't take each row as numeric.
  EXPECT_EQ(grid.GetText(in + 1, 4), "<TW Channel>");
  ASSERT_EQ(page.FirstDownstreamRow(), in + 2);
  for (size_t j = 0; j < down.size(); ++j) {
    const int r = page.FirstDownstreamRow() + static_cast<int>(j);
    EXPECT_EQ(grid.GetText(r, 1), Fixed(down[j].station, 2)) << j;
    EXPECT_EQ(grid.GetText(r, 3), Fixed(down[j].thalweg, 2)) << j;
    // The last downstream section has no next one to slope to. Its cell is the user's own value
    // and is checked on its own below.
    if (j + 1 < down.size()) {
      EXPECT_EQ(grid.GetText(r, 4), Fixed(slope(down[j], down[j + 1]), 4)) << j;
    }
  }
  // Rows count from 0 with the header as row 0, so the last of the 25 rows is row 24 and is also
  // the last section.
  EXPECT_EQ(page.LastCrossSectionRow(), 24);
  EXPECT_EQ(grid.GetText(24, 4), "0.2230");
  EXPECT_FALSE(grid.IsCellReadOnly(24, 4)) << "the user's slope below the reach";
  // The texts the lead checks, as one list.
  std::vector<std::string> slopes;
  // Eleven texts are collected: five upstream, the inlet, the outlet's marker and four downstream.
  // These are literals, so a mistake in the `slope` helper above would show here.
  for (int r = first; r <= page.LastCrossSectionRow(); ++r) slopes.push_back(grid.GetText(r, 4));
  EXPECT_EQ(slopes,
            (std::vector<std::string>{"0.0316", "0.0240", "0.0096", "0.0086", "0.0008", "0.0050",
                                      "<TW Channel>", "0.0384", "0.0170", "0.0228", "0.2230"}));
  EXPECT_EQ(grid.GetText(drive.findRow("Length that project should extend up and downstream"), 1),
            "200.00");
  EXPECT_EQ(grid.GetText(0, 0), "Parameter");
  const int least[5] = {300, 100, 100, 150, 200};  // px; wider where a text needs it
  for (int c = 0; c < 5; ++c) EXPECT_GE(grid.GetColumnWidth(c), least[c]) << c;
  EXPECT_EQ(grid.GetFixedRowCount(), 1);
}

TEST_F(ReachDataPagesTest, TheProjectCrossingIsNeverWrittenAndGetsNoRecord) {
  // Without a stored record the page has to work from a default one, which is what lets the test
  // tell a scratch copy from a record written back to the project.
  g_crossings[0].m_output.m_reachData.reset();
  CDlgReachData page;
  qv7test::AopPageHost host(page);
  Open(page, host, false);
  EXPECT_EQ(page.m_reachData.m_crossing, &g_crossings[0]) << "found again by the crossing's GUID";
  EXPECT_FALSE(g_crossings[0].m_output.m_reachData)
      << "the default record lives in a scratch copy only";
  EXPECT_EQ(page.Grid().GetRowCount(), 0) << "an uncomputed copy fills nothing";
  // The same copy that left the grid empty on opening gives rows here. The default record has
  // three sections on either side, hence 13 + 3 + 3 + 3 = 22.
  page.FillGrid(false);
  EXPECT_EQ(page.Grid().GetRowCount(), 13 + 3 + 3 + 3);
}

TEST_F(ReachDataPagesTest, GivenDataAreNotReloaded) {
  CDlgReachData page;
  // The flag and the data have to be in place before the host opens the page, because opening is
  // when the page would otherwise load its data from the crossing.
  page.m_givenData = true;
  page.m_reachData = *g_crossings[0].m_output.m_reachData;
  // The stored reach has five upstream sections, so a count of three after opening proves that the
  // given copy was kept. The grid then has 23 rows instead of 25.
  page.m_reachData.SetNumUpstreamCrossSections(3);
  qv7test::AopPageHost host(page);
  Open(page, host);
  EXPECT_EQ(page.m_reachData.m_numUpstreamCrossSections, 3);
  EXPECT_EQ(page.Grid().GetRowCount(), 13 + 3 + 3 + 4);
}

TEST_F(ReachDataPagesTest, EditsChangeTheCopyAndRecompute) {
  CDlgReachData page;
  qv7test::AopPageHost host(page);
  Open(page, host);
  SheetDriver drive(page.Grid());
  const int r = page.FirstUpstreamRow();
  // A reply of 0 means the edit was accepted and -1 that it was refused. Tests in this group rely
  // on both.
  EXPECT_EQ(drive.edit(r, 1, "580").reply, 0);
  EXPECT_DOUBLE_EQ(page.m_reachData.m_upstreamStations[0], 580.0);
  EXPECT_TRUE(page.m_reachData.m_computed);
  // Moving the first station from 567 to 580 lengthens the run to 472 from 95 to 108 ft while the
  // drop stays 3 ft, so the slope falls from 0.0316 to 0.0278.
  EXPECT_EQ(page.Grid().GetText(r, 4), Fixed(3.0 / 108.0, 4)) << "the slope of the new station";
  EXPECT_NE(&page.m_reachData, g_crossings[0].m_output.m_reachData.get()) << "the page's own copy";
  // A refused edit changes neither the copy nor, through its computation, the crossing's record.
  EXPECT_EQ(drive.edit(r, 1, "").reply, -1);
  EXPECT_DOUBLE_EQ(page.m_reachData.m_upstreamStations[0], 580.0);
}

// ---------------------------------------------------------------- flows

TEST_F(ReachDataPagesTest, FlowListEntries) {
  crossingFlow::ECrossingFlow& flow = g_crossings[0].m_output.m_crossingFlow;
  // The first flow is below 1 cfs on purpose: it has to appear in the list as 1 cfs, or 0.0283168
  // cms. The name is set afterwards, on row 0 of these flows.
  qv7test::SetUserFlows(g_crossings[0], {0.4, 250.0});
  flow.SetFlowNameAtRow(0, "Q2");
  struct Case {
    unsigned char si;
    std::vector<std::string> options;
  };
  // "Specify" takes entry 0, so flow row k is entry k + 1. Only a named flow gets the "name: "
  // prefix.
  const std::vector<Case> cases = {
      {0, {"Specify", "Q2: 1 cfs", "250 cfs"}},
      {1, {"Specify", "Q2: 0.0283168 cms", "7.07921 cms"}},  // 250 * 0.3048^3 = 7.0792116
  };
  for (const Case& c : cases) {
    SetUnitSystemFlag(c.si);
    // The flag is an unsigned char, so it is widened to int for the message; streamed as it is, it
    // would print as a control character.
    EXPECT_EQ(AopPages::FlowChoiceList(&g_crossings[0]), c.options) << int(c.si);
  }
  // The stored index selects its entry; one past the list selects nothing.
  SetUnitSystemFlag(0);
  CDlgReachData page;
  qv7test::AopPageHost host(page);
  Open(page, host, false);
  // With entry 0 being "Specify", index 1 is the named flow and index 2 is 250 cfs.
  page.m_reachData.m_flowLowIndex = 1;
  page.m_reachData.m_flowHighIndex = 2;
  page.m_reachData.m_flowPeakIndex = 2;
  page.FillGrid(false);
  // The list has entries 0 to 2, so 7 lies past its end. The cell has to read empty, and the other
  // two flows must keep their texts.
  page.m_reachData.m_flowPeakIndex = 7;
  page.FillGrid(true);
  SheetDriver drive(page.Grid());
  EXPECT_EQ(page.Grid().GetText(drive.findRow(kLow), 1), "Q2: 1 cfs");
  EXPECT_EQ(page.Grid().GetText(drive.findRow(kHigh), 1), "250 cfs");
  EXPECT_EQ(page.Grid().GetText(drive.findRow(kPeak), 1), "");
  // None of the three indexes is 0, the "Specify" entry, so no flow has a "Specified Flow" row and
  // the grid is back to 13 + 5 + 4 rows.
  EXPECT_EQ(drive.findRow(kSpecified), -1);
  EXPECT_EQ(page.Grid().GetRowCount(), 13 + 5 + 4);
}

TEST_F(ReachDataPagesTest, SpecifiedFlowsInBothUnitSystems) {
  struct Case {
    unsigned char si;
    const char* label;
    double low, high;  // stored before the edit, cfs
    const char* typed;
    double storedLow, storedHigh;
    std::string shown;
  };
  // Limits are applied in cfs after conversion. 0.5 cms is about 17.66 cfs, between 1 and the high
  // flow of 20, so it is kept; 0.1 cms is about 3.53 cfs, under the low flow of 5, so the high
  // flow becomes 5 and shows as 0.142 cms.
  const std::vector<Case> cases = {
      {1, kLow, 10.0, 20.0, "0.5", 0.5 / kCubicFoot, 20.0, "0.500"},
      {0, kLow, 10.0, 20.0, "0.5", 1.0, 20.0, "1.000"},  // raised to the lowest design flow
      {0, kHigh, 5.0, 20.0, "2", 5.0, 5.0, "5.000"},     // raised to the low flow
      {1, kHigh, 5.0, 20.0, "0.1", 5.0, 5.0, Fixed(5.0 * kCubicFoot, 3)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.label) + " " + c.typed);
    SetUnitSystemFlag(c.si);
    CDlgReachData page;
    qv7test::AopPageHost host(page);
    Open(page, host, false);
    page.m_reachData.m_flowLow = c.low;
    page.m_reachData.m_flowHigh = c.high;
    page.FillGrid(false);
    SheetDriver drive(page.Grid());
    // The three flows share the label "  Specified Flow", so the row is reached from the flow's
    // own label, which stands directly above it.
    const int row = drive.findRow(c.label) + 1;
    ASSERT_EQ(page.Grid().GetText(row, 0), kSpecified);
    // This compares addresses, not text. It holds because the table stores kLow itself; a separate
    // literal with the same words need not match.
    if (c.si && c.label == kLow) {
      EXPECT_EQ(page.Grid().GetText(row, 1), "0.283");  // 10 cfs
    }
    EXPECT_EQ(page.Grid().GetText(row, 2), c.si ? "cms" : "cfs");
    EXPECT_EQ(drive.edit(row, 1, c.typed).reply, 0);
    EXPECT_NEAR(page.m_reachData.m_flowLow, c.storedLow, 1e-9);
    EXPECT_NEAR(page.m_reachData.m_flowHigh, c.storedHigh, 1e-9);
    // The row is looked up again after the edit instead of reusing `row`, so the check doesn't
    // depend on the grid keeping its layout.
    EXPECT_EQ(page.Grid().GetText(drive.findRow(c.label) + 1, 1), c.shown);
  }
}

TEST_F(ReachDataPagesTest, MinimumFlowNotesAndTheSpecifyChoice) {
  CDlgReachData page;
  qv7test::AopPageHost host(page);
  Open(page, host);
  CSpreadSheetZOLT& grid = page.Grid();
  SheetDriver drive(grid);
  // The note belongs to the "Specified Flow" row, not to the flow's own row above it. The low and
  // peak flows carry it, and the high flow, which is bounded by the low one, does not.
  EXPECT_EQ(grid.GetText(drive.findRow(kLow) + 1, 3), "minimum flow is 1 cfs");
  EXPECT_EQ(grid.GetText(drive.findRow(kHigh) + 1, 3), "");
  EXPECT_EQ(grid.GetText(drive.findRow(kPeak) + 1, 3), "minimum flow is 1 cfs");
  EXPECT_EQ(grid.GetText(drive.findRow(kLow), 3), "");

  // The low flow from the list: no low row, so the peak's note is empty.
  EXPECT_EQ(drive.choose(drive.findRow(kLow), 1, "50 cfs").reply, 0);
  EXPECT_EQ(page.m_reachData.m_flowLowIndex, 1);
  // Once the flow comes from the list its "Specified Flow" row is gone, so the next line of the
  // grid is something else.
  EXPECT_NE(grid.GetText(drive.findRow(kLow) + 1, 0), kSpecified);
  EXPECT_EQ(grid.GetText(drive.findRow(kPeak) + 1, 3), "");

  // The peak from the list, then back to "Specify": its row returns with the stored flow.
  page.m_reachData.m_flowPeak = 103.0;
  drive.choose(drive.findRow(kPeak), 1, "150 cfs");
  EXPECT_DOUBLE_EQ(page.m_reachData.m_flowPeak, 150.0) << "the computation takes the listed flow";
  // Counted while the peak comes from the list, so going back to "Specify" must add exactly one
  // row. That row then shows 150.000, the flow taken from the list, and not the earlier 103.
  const int rows = grid.GetRowCount();
  drive.choose(drive.findRow(kPeak), 1, "Specify");
  EXPECT_EQ(page.m_reachData.m_flowPeakIndex, 0);
  EXPECT_EQ(grid.GetRowCount(), rows + 1);
  EXPECT_EQ(grid.GetText(drive.findRow(kPeak) + 1, 0), kSpecified);
  EXPECT_EQ(grid.GetText(drive.findRow(kPeak) + 1, 1), "150.000");
}

// ---------------------------------------------------------------- counts, names, refusals

TEST_F(ReachDataPagesTest, CountsBelowThreeAreRefusedAndHiddenSectionsKeepTheirData) {
  CDlgReachData page;
  qv7test::AopPageHost host(page);
  Open(page, host);
  CSpreadSheetZOLT& grid = page.Grid();
  SheetDriver drive(grid);
  const char* up = "Number of Cross-Sections Upstream of Crossing";
  // Going from five sections to three removes two of the 25 rows and moves the inlet up to
  // directly after the third section.
  EXPECT_EQ(drive.edit(drive.findRow(up), 1, "3").reply, 0);
  EXPECT_EQ(grid.GetRowCount(), 23);
  EXPECT_EQ(drive.findRow("  Culvert Inlet"), page.FirstUpstreamRow() + 3);

  struct Refused {
    const char* typed;
  };
  // Too small, zero, negative and empty input are refused alike: the cell goes back to "3" and the
  // stored count doesn't move.
  for (const Refused& c : std::vector<Refused>{{"2"}, {"0"}, {"-4"}, {""}}) {
    const SheetDriver::EditOutcome out = drive.edit(drive.findRow(up), 1, c.typed);
    EXPECT_EQ(out.reply, -1) << c.typed;
    EXPECT_EQ(out.text, "3") << c.typed;
    EXPECT_EQ(page.m_reachData.m_numUpstreamCrossSections, 3);
  }
  EXPECT_EQ(drive.edit(drive.findRow(up), 1, "5").reply, 0);
  EXPECT_EQ(grid.GetRowCount(), 25) << "two rows added";
  // Rows 3 and 4 after the first are the two sections that were hidden. Their old station and
  // lowest point are back, so reducing the count must not erase data.
  EXPECT_EQ(grid.GetText(page.FirstUpstreamRow() + 3, 1), "342.00");
  EXPECT_EQ(grid.GetText(page.FirstUpstreamRow() + 4, 3), "96.20");

  // An emptied station is refused too: the stored text comes back.
  const SheetDriver::EditOutcome station = drive.edit(page.FirstUpstreamRow(), 1, "");
  EXPECT_EQ(station.reply, -1);
  EXPECT_EQ(station.text, "567.00");
}

TEST_F(ReachDataPagesTest, TypedNames) {
  CDlgReachData page;
  qv7test::AopPageHost host(page);
  Open(page, host);
  SheetDriver drive(page.Grid());
  struct Case {
    const char* typed;
    const char* stored;
  };
  // Leading blanks and tabs are dropped and double quotes become single ones before the name is
  // stored.
  const std::vector<Case> cases = {{"   Upper Pool", "Upper Pool"},
                                   {"\tRiffle \"A\"", "Riffle 'A'"}};
  for (const Case& c : cases) {
    const int r = page.FirstDownstreamRow() + 1;
    EXPECT_EQ(drive.edit(r, 0, c.typed).reply, 0);
    EXPECT_EQ(page.m_reachData.m_downstreamCrossSections[1].m_name, c.stored);
    // The two-space indent is added for display and isn't part of the stored name, so the grid
    // text and the member differ by it.
    EXPECT_EQ(page.Grid().GetText(r, 0), std::string("  ") + c.stored);
  }
}

TEST_F(ReachDataPagesTest, OnlyTheLastDownstreamSlopeIsTheUsers) {
  CDlgReachData page;
  qv7test::AopPageHost host(page);
  Open(page, host);
  SheetDriver drive(page.Grid());
  SetUnitSystemFlag(1);  // slopes are never converted
  // The unit flag is changed after the page has opened, so the grid must be refilled before its
  // texts are in metres: 567 x 0.3048 = 172.82.
  page.FillGrid(true);
  EXPECT_EQ(page.Grid().GetText(page.FirstUpstreamRow(), 1), "172.82");  // 567 ft
  EXPECT_EQ(drive.edit(page.LastCrossSectionRow(), 4, "0.05").reply, 0);
  EXPECT_DOUBLE_EQ(page.m_reachData.m_downstreamSlopes[3], 0.05);
  EXPECT_EQ(page.Grid().GetText(page.LastCrossSectionRow(), 4), "0.0500");
  // The station, unlike the slope, is converted: 100 m typed is stored as about 328.08 ft.
  EXPECT_EQ(drive.edit(page.FirstUpstreamRow(), 1, "100").reply, 0);
  EXPECT_NEAR(page.m_reachData.m_upstreamStations[0], 100.0 / 0.3048, 1e-9);
  // The bound leaves out the last section row on purpose, since that slope is the user's. The
  // culvert's two rows are inside the range and must be locked too.
  for (int r = page.FirstUpstreamRow(); r < page.LastCrossSectionRow(); ++r)
    EXPECT_FALSE(page.Grid().IsCellEditable(r, 4)) << r;
}

// ---------------------------------------------------------------- Define...

TEST_F(ReachDataPagesTest, DefineOpensTheChannelEditorOnThatSection) {
  AOP::AopDialogEditors editors;
  qv7test::ScriptedDialogs dialogs;
  CDlgReachData page;
  qv7test::AopPageHost host(page);
  Open(page, host);
  SheetDriver drive(page.Grid());
  const int r = page.FirstDownstreamRow() + 1;  // the second downstream section, lowest at 90.6
  // `auto` makes this a copy of the elevations, so it still holds the values from before the
  // dialog when they are compared after Cancel.
  const auto section =
      page.m_reachData.m_downstreamCrossSections[1].m_channel.m_crossSection.m_elevations;

  // The script has to be queued before the button is pressed, as the click is what opens the
  // dialog that the script answers. Here it edits a point and then cancels, so neither the section
  // nor its row may change.
  dialogs.Expect(Tailwater::CDlgIrregTWChannel::kTemplateId, [](DialogDriver& d) {
    d.grid(Tailwater::CDlgIrregTWChannel::kGridId).edit(4, 2, "89.5");
    d.click(IDCANCEL);
  });
  EXPECT_TRUE(drive.clickButton(r, 2));
  EXPECT_EQ(page.m_reachData.m_downstreamCrossSections[1].m_channel.m_crossSection.m_elevations,
            section);
  EXPECT_EQ(page.Grid().GetText(r, 3), "90.60");

  dialogs.Expect(Tailwater::CDlgIrregTWChannel::kTemplateId, [](DialogDriver& d) {
    d.grid(Tailwater::CDlgIrregTWChannel::kGridId).edit(4, 2, "89.5");
    d.click(IDOK);
  });
  EXPECT_TRUE(drive.clickButton(r, 2));
  // Grid row 4 is elevation 3, because row 0 of the editor's grid is its header.
  EXPECT_DOUBLE_EQ(
      page.m_reachData.m_downstreamCrossSections[1].m_channel.m_crossSection.m_elevations[3], 89.5);
  EXPECT_EQ(page.Grid().GetText(r, 3), "89.50") << "recomputed and rebuilt";
  // The section above slopes down to this one, so its slope changes as well: (92.25 - 89.5) / 43 =
  // 0.0640, where it was 0.0384.
  EXPECT_EQ(page.Grid().GetText(r - 1, 4), Fixed((92.25 - 89.5) / 43.0, 4));
  EXPECT_EQ(dialogs.shown().size(), 2u);
}

// ---------------------------------------------------------------- without a crossing or culvert

TEST_F(ReachDataPagesTest, NoCrossingBuildsNoRowsAndNoCulvertReadsNA) {
  {
    CDlgReachData page;
    // The store has no crossing at this index. Both grid handlers are then called directly, with
    // no rows behind them, and must return without touching a crossing.
    page.m_crossingIndex = 5;
    qv7test::AopPageHost host(page);
    Open(page, host, false);
    page.FillGrid(false);
    EXPECT_EQ(page.Grid().GetRowCount(), 0);
    EXPECT_EQ(page.OnGridEndEdit(3, 1), 0);
    page.OnGridButton(20, 2);
  }
  g_crossings[0].m_culverts.clear();
  CDlgReachData page;
  qv7test::AopPageHost host(page);
  Open(page, host, false);
  page.FillGrid(false);
  SheetDriver drive(page.Grid());
  const int in = drive.findRow("  Culvert Inlet");
  // findRow gives -1 for a missing label, and the loops below would then read the wrong rows, so
  // the test stops here instead.
  ASSERT_GT(in, 0);
  for (int c = 1; c <= 4; ++c) EXPECT_EQ(page.Grid().GetText(in, c), "NA") << c;
  // The outlet is checked only up to column 3, because its slope column isn't a value of the
  // culvert.
  for (int c = 1; c <= 3; ++c) EXPECT_EQ(page.Grid().GetText(in + 1, c), "NA") << c;
}

// ---------------------------------------------------------------- low flow

TEST_F(ReachDataPagesTest, LowFlowThresholdsAndDivisions) {
  SelectCrossing(1);
  struct Case {
    unsigned char si;
    const char* depth;
  };
  for (const Case& c : std::vector<Case>{{0, "3.00"}, {1, "76.20"}}) {
    SetUnitSystemFlag(c.si);
    CDlgLowFlowData page;
    qv7test::AopPageHost host(page);
    Open(page, host, false);
    // 0.25 ft is 3 in or 76.2 mm. The page shows small depths in inches or millimetres but stores
    // feet.
    page.m_lowFlowData.m_minThresholdDepth = 0.25;  // ft
    page.m_lowFlowData.m_numSlices = 40;
    page.FillGrid(false);
    CSpreadSheetZOLT& grid = page.Grid();
    SheetDriver drive(grid);
    EXPECT_EQ(grid.GetRowCount(), 10 + 3);
    EXPECT_EQ(grid.GetColumnCount(), 4);
    EXPECT_EQ(grid.GetText(drive.findRow("Minimum Threshold Depth"), 1), c.depth);
    EXPECT_EQ(grid.GetText(drive.findRow("Minimum Threshold Depth"), 2), c.si ? "mm" : "in");
    const int divisions = drive.findRow("Number of Divisions in Flow Half-Span Top Width");
    // The record counts slices over the whole width and the page shows half of them: 40 reads as
    // 20, and a typed 15 is stored as 30. Zero is refused and leaves the 30 in place.
    EXPECT_EQ(grid.GetText(divisions, 1), "20");
    EXPECT_EQ(drive.edit(divisions, 1, "15").reply, 0);
    EXPECT_EQ(page.m_lowFlowData.m_numSlices, 30);
    EXPECT_EQ(drive.edit(divisions, 1, "0").reply, -1);
    EXPECT_EQ(page.m_lowFlowData.m_numSlices, 30);
    // 50.8 mm and 2 in are the same depth, so both unit systems must store 2 / 12 ft.
    EXPECT_EQ(drive.edit(drive.findRow("Minimum Threshold Depth"), 1, c.si ? "50.8" : "2").reply,
              0);
    EXPECT_NEAR(page.m_lowFlowData.m_minThresholdDepth, 2.0 / 12.0, 1e-12);
    EXPECT_EQ(drive.edit(drive.findRow("Maximum Threshold Velocity"), 1, c.si ? "1.22" : "3").reply,
              0);
    EXPECT_NEAR(page.m_lowFlowData.m_maxThresholdVelocity, c.si ? 1.22 / 0.3048 : 3.0,
                1e-12);  // ft/s
    EXPECT_EQ(grid.GetText(drive.findRow(kLow) + 1, 3),
              c.si ? "minimum flow is 0.028 cms" : "minimum flow is 1 cfs");  // as the cell rounds
    EXPECT_EQ(grid.GetText(drive.findRow(kPeak) + 1, 3), "")
        << "only the low row carries the note here";
  }
}

TEST_F(ReachDataPagesTest, LowFlowPageCreatesTheRecordAndRelinksTheReachRecord) {
  ASSERT_FALSE(g_crossings[0].m_output.m_lowFlowData);
  {
    CDlgLowFlowData page;
    qv7test::AopPageHost host(page);
    Open(page, host, false);
    // Unlike the reach page, which keeps a default record to itself, this page adds the missing
    // record to the project's crossing.
    EXPECT_TRUE(g_crossings[0].m_output.m_lowFlowData) << "created in the crossing itself";
    EXPECT_EQ(page.m_lowFlowData.m_crossing, &g_crossings[0]);
    // The back pointer is cleared while the page is still open, and the inner scope then ends page
    // and host. The check after the scope therefore needs the link to be restored by that closing.
    g_crossings[0].m_output.m_reachData->m_crossing = nullptr;
  }
  EXPECT_EQ(g_crossings[0].m_output.m_reachData->m_crossing, &g_crossings[0]);

  // A choice from the list takes the listed flow at once.
  SelectCrossing(1);
  CDlgLowFlowData page;
  qv7test::AopPageHost host(page);
  Open(page, host);
  SheetDriver drive(page.Grid());
  EXPECT_EQ(drive.choose(drive.findRow(kHigh), 1, "103 cfs").reply, 0);
  EXPECT_EQ(page.m_lowFlowData.m_flowHighIndex,
            6);  // 50 to 150 cfs in ten steps, 103 in place of 100
  EXPECT_DOUBLE_EQ(page.m_lowFlowData.m_flowHigh, 103.0);
  // Choosing the high flow from the list drops its "Specified Flow" row, leaving 10 + 2 rows.
  EXPECT_EQ(page.Grid().GetRowCount(), 12);
}

TEST_F(ReachDataPagesTest, TheFirstSizeOnlyRecordsAndAMinimisedPageStays) {
  CDlgReachData page;
  // Taken before the host exists, so this is the rectangle from the template, ahead of any sizing.
  const ControlRect start = page.GetControl(AOP::kInputPageGridId)->Rect();
  qv7test::AopPageHost host(page);
  Open(page, host, false);
  const int w = page.ClientWidth(), h = page.ClientHeight();
  // If the page happened to have the template's size, an unmoved grid would prove nothing about
  // the first size being only recorded.
  ASSERT_TRUE(w != page.DesignedWidth() && h != page.DesignedHeight())
      << "the tab's page is larger than the template";
  EXPECT_EQ(page.GetControl(AOP::kInputPageGridId)->Rect(), start)
      << "the first size is only recorded";
  // A minimised size of 0 x 0 must be neither applied nor remembered; otherwise the growth below
  // would be measured from 0 and not from `w` and `h`.
  page.OnSize(SIZE_MINIMIZED, 0, 0);
  EXPECT_EQ(page.GetControl(AOP::kInputPageGridId)->Rect(), start);
  // The grid grows by the difference from the last recorded size, 30 and 40 px, and its top left
  // corner stays where it was.
  page.OnSize(SIZE_RESTORED, w + 30, h + 40);
  const ControlRect grown = page.GetControl(AOP::kInputPageGridId)->Rect();
  EXPECT_EQ(grown.left, start.left);
  EXPECT_EQ(grown.top, start.top);
  EXPECT_EQ(grown.width, start.width + 30);
  EXPECT_EQ(grown.height, start.height + 40);
}

}  // namespace

}  // namespace reach_data_pages_test_file
