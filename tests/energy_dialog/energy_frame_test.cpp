// The energy dissipation dialog's frame: opening (flow row, mode, refusal screen, internal type
// by shape), Cancel and OK, rows 0 to 13 and the choice lists, the command and the leaving
// buttons, help on headings, resize and column widths, export.
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "channel/channel_section.h"
#include "dialogs/shared_commands.h"
#include "energy_dialog_fixture.h"
#include "project/project_file.h"
#include "scripted_file_dialogs.h"
#include "scripted_messages.h"
#include "ui/dialog/control_codes.h"
#include "ui/dialog/dialog_controls.h"
#include "ui/scripted_dialogs.h"

namespace energy_dialog_test {
namespace energy_frame_test_file {
namespace {

using namespace qv7test;

// Metres in one foot. The expected SI texts are converted with it here, so they do not depend on
// the dialog's own conversion.
constexpr double kFoot = 0.3048;  // m

// ---- opening ----

struct FlowCase {
  const char* what;
  std::vector<double> flows;
  double design;
  // Flow index put into the record before opening. With -1 the dialog looks for the design
  // discharge; an index of 0 or more is taken without a search.
  int stored;
  // Row the opening must settle on, counted from 0 and checked both in the dialog and in the flow
  // cell.
  int expected;
};

// Without a stored index the dialog looks for the discharge equal to the design flow within a
// small tolerance: 300.00005 still finds 300 at index 2. With no match it falls back to index 5,
// limited to the last discharge, so seven flows give 5 and five flows give 4. A stored index gets
// the same limit: 9 and 5 both become 4 for five flows.
TEST_F(EnergyDialogTest, OpeningChoosesTheFlowRow) {
  const FlowCase cases[] = {
      {"design flow found", {100, 200, 300, 400, 500}, 300.00005, -1, 2},
      {"no match keeps 5", {10, 20, 30, 40, 50, 60, 70}, 33, -1, 5},
      {"no match, five discharges", {10, 20, 30, 40, 50}, 33, -1, 4},
      {"stored index kept", {100, 200, 300, 400, 500}, 300, 1, 1},
      {"stored beyond the flows", {100, 200, 300, 400, 500}, 300, 9, 4},
      {"stored at the overtopping entry", {100, 200, 300, 400, 500}, 300, 5, 4},
  };
  for (const FlowCase& c : cases) {
    SCOPED_TRACE(c.what);
    energy_test::SetDischarges(g_crossings[0], c.flows, c.design);
    // Set before Open, because the opening reads the index from the stored record.
    Stored(0, 0).m_flowIndex = c.stored;
    ScriptedDesignPage& dialog = Open();
    EXPECT_EQ(dialog.FlowIndex(), c.expected);
    // The cell's data is the flow index, not its text. An absent value turns into -9, which no
    // case expects, so it cannot pass by chance.
    EXPECT_EQ(Sheet().GetData(CDlgEnergyDissipation::kFlowRow, 1).value_or(-9), c.expected);
  }
}

// An empty flow list must give index -1 and a blank cell, not a reference to a discharge that does
// not exist.
TEST_F(EnergyDialogTest, OpeningWithoutDischargesListsNoFlow) {
  energy_test::SetDischarges(g_crossings[0], {}, 0.0);
  // Starting on the internal mode makes the later choice of mode 0 a real change of page.
  Stored(0, 0).SetMode(qv7Energy::kInternalDissipator);
  Stored(0, 0).SetViewAll(true);
  ScriptedDesignPage& dialog = Open();
  EXPECT_EQ(dialog.FlowIndex(), -1);
  EXPECT_TRUE(dialog.GetChoiceList(2).empty());
  EXPECT_EQ(Cell(CDlgEnergyDissipation::kFlowRow, 1), "");
  // The scour page takes the first row, which is no discharge: its results read 0.
  Driver().choose(kModes, 0);
  // The dialog's index moves to 0 although the list is empty, while the computed record keeps -1.
  // The two values are separate, and code that reads the record must still expect -1.
  EXPECT_EQ(dialog.FlowIndex(), 0);
  EXPECT_EQ(dialog.EnergyRecords()[0][0].m_flowIndex, -1);
}

TEST_F(EnergyDialogTest, AnEmptyProjectShowsNoPage) {
  ResetProjectStore();
  ScriptedDesignPage& dialog = Open();
  // Each mode is chosen once with no crossing in the store. None of the three pages may add a row
  // or reach for a culvert.
  for (int mode : {1, 2, 0}) Driver().choose(kModes, mode);
  EXPECT_EQ(Sheet().GetRowCount(), 0);
  // OK has no record to write here, yet it must still end the dialog with IDOK.
  dialog.OnOK();
  EXPECT_EQ(dialog.GetResult(), IDOK);
}

TEST_F(EnergyDialogTest, OpeningTakesModeAndViewAllFromTheRecord) {
  Stored(0, 0).SetMode(qv7Energy::kExternalDissipator);
  Stored(0, 0).SetViewAll(false);
  // With View All off, the selected type decides which design page opens, so it has to be in the
  // record before Open.
  Stored(0, 0).m_external.m_selectedType = qv7Energy::kSlHook;
  ScriptedDesignPage& dialog = Open();
  EXPECT_EQ(dialog.DesignMode(), qv7Energy::kExternalDissipator);
  EXPECT_FALSE(dialog.ViewAll());
  EXPECT_EQ(dialog.List(kModes)->GetCurSel(), 2);
  // Comparing the whole vector also proves that the page was built just once during opening.
  EXPECT_EQ(dialog.calls, std::vector<std::string>{"external"});
  // The opening puts the focus on the crossing choice.
  EXPECT_EQ(Sheet().GetFocusCell().row, 2);
  EXPECT_EQ(Sheet().GetFocusCell().col, 1);
}

TEST_F(EnergyDialogTest, RatingCurveAndConstantTailwaterShowTheRefusal) {
  for (int type : {kTailwaterRatingCurve, kTailwaterConstantElevation}) {
    SCOPED_TRACE(type);
    // The refusal depends on the tailwater channel type of the crossing, so the type is changed
    // before the dialog opens.
    g_crossings[0].m_tailwaterChannel.m_channelType = type;
    Open();
    // A fatal check, because the lines below dereference the cell in row 1. The refused page has
    // its heading row and the refusal, nothing more.
    ASSERT_EQ(Sheet().GetRowCount(), 2);
    EXPECT_EQ(Cell(1, 0), T::kTailwaterRefusal);
    EXPECT_EQ(Sheet().GetCell(1, 0)->GetBackColor(), g_colorNotAcceptable);
    EXPECT_EQ(Sheet().GetCell(1, 0)->GetTextColor(), g_colorWhite);
  }
}

TEST_F(EnergyDialogTest, ARatingCurveCrossingShowsNoNanAfterAModeChange) {
  g_crossings[0].m_tailwaterChannel.m_channelType = kTailwaterRatingCurve;
  // All five flow rows are replaced by default rows, so each page has to cope without the
  // fixture's prepared hydraulics.
  for (int r = 0; r < 5; ++r) energy_test::SetRow(g_crossings[0], r, energy_test::Row{});
  Open();
  for (int mode : {0, 1, 2}) {
    Driver().choose(kModes, mode);
    // The whole grid is searched as one text, so a bad number in any cell shows up. The search is
    // for letters, so a label containing "nan" or "inf" would fail as well.
    const std::string dump = Grid().dump();
    EXPECT_EQ(dump.find("nan"), std::string::npos) << mode;
    EXPECT_EQ(dump.find("inf"), std::string::npos) << mode;
  }
}

TEST_F(EnergyDialogTest, InternalTypeFollowsTheCulvertShape) {
  struct Case {
    int shape;
    int stored;
    int expected;
  };
  // Types 4 and 5 are a circle and box pair, and so are 6 and 7. Shape 2 turns 4 into 5 and 6 into
  // 7, shape 1 does the reverse, and shape 4 turns all four into 2. Type 2 suits shape 2 as it is.
  const Case cases[] = {{2, 4, 5}, {2, 6, 7}, {2, 2, 2}, {1, 5, 4}, {1, 7, 6},
                        {4, 4, 2}, {4, 5, 2}, {4, 6, 2}, {4, 7, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "shape " << c.shape << " type " << c.stored);
    // The second culvert is used, so the adjustment cannot be limited to the first one of the
    // crossing.
    g_crossings[0].m_culverts[1].m_shapeCode = c.shape;
    Stored(0, 1).m_internal.m_selectedType = c.stored;
    ScriptedDesignPage& dialog = Open();
    // The adjusted type is visible in the dialog's own records right after opening; the stored
    // record is checked after OnOK.
    EXPECT_EQ(dialog.EnergyRecords()[0][1].m_internal.m_selectedType, c.expected);
    dialog.OnOK();
    EXPECT_EQ(Stored(0, 1).m_internal.m_selectedType, c.expected);
  }
}

// ---- Cancel and OK ----

std::string ReadFile(const std::string& path) {
  // Binary mode keeps the bytes as written, without line end conversion, which an exact comparison
  // needs. A file that cannot be opened gives an empty string.
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Compares the written project byte for byte before and after a cancelled session. This works only
// while writing the same project twice gives the same bytes.
TEST_F(EnergyDialogTest, CancelAfterEditsLeavesTheWrittenProjectAsItWas) {
  const std::string path = std::string(QV7_BINARY_DIR) + "/energy_cancel.qv7";
  ASSERT_TRUE(WriteProjectFile(path, g_crossings));
  const std::string before = ReadFile(path);
  ScriptedDialogs dialogs;
  // The script is queued before RunModal, which does not return until the dialog ends. Rows are
  // looked up by label at each step instead of being kept, and D16 is looked up after the soil
  // choice, so it is found on the sheet for noncohesive soil.
  dialogs.Expect(CDlgEnergyDissipation::kTemplateId, [](DialogDriver& d) {
    d.grid(kGrid).choose(CDlgEnergyDissipation::kFlowRow, 1, 3);
    d.grid(kGrid).choose(d.grid(kGrid).findRow(T::kCohesion), 1, T::kNoncohesive);
    d.grid(kGrid).edit(d.grid(kGrid).findRow(T::kD16), 1, "0.4");
    d.choose(kModes, 2);
    d.click(IDCANCEL);
  });
  CDlgEnergyDissipation dialog;
  EXPECT_EQ(RunModal(dialog), IDCANCEL);
  // The same path is overwritten; the earlier content is already held in memory.
  ASSERT_TRUE(WriteProjectFile(path, g_crossings));
  EXPECT_EQ(ReadFile(path), before);
}

TEST_F(EnergyDialogTest, OkWritesEveryCulvertOfEveryCrossing) {
  // This crossing is not selected in the script. Its type can change in the store only if OK also
  // writes culverts the user never visited.
  g_crossings[1].m_culverts[0].m_shapeCode = 4;
  Stored(1, 0).m_internal.m_selectedType =
      qv7Energy::kTumFlowCirc;  // adjusted to 2, never selected
  ScriptedDialogs dialogs;
  dialogs.Expect(CDlgEnergyDissipation::kTemplateId, [](DialogDriver& d) {
    // The order matters: mode 1 is chosen while the first culvert is shown and mode 2 after
    // switching to "Pipe". The first culvert must keep its own mode and flow index when the second
    // one changes.
    d.grid(kGrid).choose(CDlgEnergyDissipation::kFlowRow, 1, 3);
    d.choose(kModes, 1);
    d.grid(kGrid).choose(CDlgEnergyDissipation::kCulvertRow, 1, "Pipe");
    d.choose(kModes, 2);
    d.click(IDOK);
  });
  CDlgEnergyDissipation dialog;
  EXPECT_EQ(RunModal(dialog), IDOK);
  EXPECT_EQ(Stored(0, 0).m_flowIndex, 3);
  EXPECT_EQ(Stored(0, 0).GetMode(), qv7Energy::kInternalDissipator);
  EXPECT_EQ(Stored(0, 1).GetMode(), qv7Energy::kExternalDissipator);
  EXPECT_TRUE(Stored(0, 1).GetViewAll());
  EXPECT_EQ(Stored(1, 0).m_internal.m_selectedType, qv7Energy::kUsbr9);
}

// ---- rows 0 to 13 and the lists ----

TEST_F(EnergyDialogTest, CulvertAndFlowRowsInBothUnitSystems) {
  for (int si : {0, 1}) {
    SCOPED_TRACE(si);
    SetUnitSystemFlag(static_cast<unsigned char>(si));
    Open();
    // The position of a label in this list is its row number, which the value checks below rely
    // on: width in row 6, outlet depth in row 8, tailwater slope in row 13.
    const std::vector<std::string> labels = {"Parameter",
                                             T::kSelectCulvertAndFlow,
                                             T::kCrossing,
                                             T::kCulvert,
                                             T::kFlow,
                                             T::kCulvertData,
                                             T::kCulvertWidth,
                                             T::kCulvertHeight,
                                             T::kOutletDepth,
                                             T::kOutletVelocity,
                                             T::kFroudeNumber,
                                             T::kTailwaterDepth,
                                             T::kTailwaterVelocity,
                                             T::kTailwaterSlope};
    for (size_t r = 0; r < labels.size(); ++r)
      EXPECT_EQ(Cell(static_cast<int>(r), 0), labels[r]) << r;
    // Three barrels of 6 ft: 18 ft, 5.486 m.
    EXPECT_EQ(Cell(6, 1), si ? "5.5" : "18.0");
    EXPECT_EQ(Cell(7, 1), si ? "1.2" : "4.0");
    // Flow row 2 of the box: 150 cfs at hydraulic depth 1 ft and Froude 0.5, tailwater 1.5 ft.
    const double velocity = 0.5 * std::sqrt(32.2);
    EXPECT_EQ(Cell(8, 1), si ? TwoDecimals(kFoot) : "1.00");
    // By hand the velocity is 0.5 * sqrt(32.2 * 1) = 2.84 ft/s, or 0.86 m/s. The conversion comes
    // before the rounding to two decimals.
    EXPECT_EQ(Cell(9, 1), TwoDecimals(si ? velocity * kFoot : velocity));
    EXPECT_EQ(Cell(10, 1), "0.50");
    EXPECT_EQ(Cell(11, 1), TwoDecimals(si ? 1.5 * kFoot : 1.5));
    EXPECT_EQ(Cell(13, 1), "0.0200");
    // The first entry belongs to row 2, hence the offset in the loop. "cms" or "cfs" therefore
    // lands in row 4, the flow row.
    const std::vector<std::string> units =
        si ? std::vector<std::string>{"", "", "cms", "", "m", "m", "m", "m/s", "", "m", "m/s", ""}
           : std::vector<std::string>{"",   "",     "cfs", "",   "ft",   "ft",
                                      "ft", "ft/s", "",    "ft", "ft/s", ""};
    for (size_t r = 0; r < units.size(); ++r)
      EXPECT_EQ(Cell(static_cast<int>(r) + 2, 2), units[r]) << r;
    for (int r = 6; r <= 13; ++r) EXPECT_TRUE(Sheet().IsCellReadOnly(r, 1)) << r;
  }
}

TEST_F(EnergyDialogTest, FlowListOffersTheDischargesWithoutOvertopping) {
  energy_test::SetDischarges(g_crossings[0], {100, 250.5}, 100);
  ScriptedDesignPage& dialog = Open();
  EXPECT_EQ(dialog.GetChoiceList(2), (std::vector<std::string>{"100.00", "250.50"}));
  // The dialog stays open while the flag changes: the list is built anew at each request and
  // follows the unit system at that moment.
  SetUnitSystemFlag(1);
  // 1 cfs = 0.3048^3 cms.
  const double cms = std::pow(kFoot, 3);
  EXPECT_EQ(dialog.GetChoiceList(2),
            (std::vector<std::string>{TwoDecimals(100 * cms), TwoDecimals(250.5 * cms)}));
  // A literal beside the computed texts, so an error in the conversion factor above cannot hide:
  // 100 * 0.0283168 = 2.83.
  EXPECT_EQ(dialog.GetChoiceList(2)[0], "2.83");
}

TEST_F(EnergyDialogTest, ChoiceListsAreVerbatim) {
  ScriptedDesignPage& dialog = Open();
  using L = std::vector<std::string>;
  EXPECT_EQ(dialog.GetChoiceList(0), (L{"Upper", "Lower"}));
  EXPECT_EQ(dialog.GetChoiceList(1), (L{"Box", "Pipe"}));
  EXPECT_EQ(dialog.GetChoiceList(3), (L{"Cohesive", "Noncohesive"}));
  EXPECT_EQ(dialog.GetChoiceList(4), (L{"Normal Depth", "Critical Depth"}));
  EXPECT_EQ(dialog.GetChoiceList(5),
            (L{"View All", "Increased Resistance", "Tumbling Flow", "USBR Type IX"}));
  EXPECT_EQ(dialog.GetChoiceList(6),
            (L{"Drop Structures", "Stilling Basins", "Streambed Level Structures"}));
  EXPECT_EQ(dialog.GetChoiceList(8), (L{"Rectangular", "Flared"}));
  EXPECT_EQ(dialog.GetChoiceList(9), (L{"Envelope Curve", "Best Fit Curve"}));
  EXPECT_EQ(dialog.GetChoiceList(10), (L{"Warped wingwalls", "Trapezoidal"}));
  EXPECT_EQ(dialog.GetChoiceList(11), (L{"1.5 : 1", " 2  : 1"}));
  EXPECT_EQ(dialog.GetChoiceList(12), L{});  // no CSU design computed yet
  EXPECT_EQ(dialog.GetChoiceList(14), (L{"8.5", "10"}));
  EXPECT_EQ(dialog.GetChoiceList(13), L{});
  struct Kind7 {
    int type;
    L entries;
  };
  const Kind7 kinds[] = {
      {9, {"View All", "Box Drop-structure", "Straight Drop-structure"}},
      {11, {"View All", "USBR Type III Basin", "USBR Type IV Basin", "SAF Basin"}},
      {17, {"View All", "CSU Basin", "Riprap Basin", "Contra Costa", "Hook", "USBR Type VI"}},
      {3, {}},
  };
  // List 7 depends on the selected external type: a type from one family brings up the members of
  // that family, and type 3 has none. Writing the record is enough, as the list is built on
  // request.
  for (const Kind7& k : kinds) {
    dialog.Record().m_external.m_selectedType = k.type;
    EXPECT_EQ(dialog.GetChoiceList(7), k.entries) << k.type;
  }
  Driver().grid(kGrid).choose(CDlgEnergyDissipation::kCrossingRow, 1, "Lower");
  EXPECT_EQ(dialog.GetChoiceList(5), (L{"View All", "USBR Type IX"}));  // a pipe arch
}

// ---- the command and the leaving buttons ----

TEST_F(EnergyDialogTest, CommandWithoutACrossingRefuses) {
  ScriptedMessages messages;
  messages.Expect("You must select a crossing before entering energydissipation!");
  ScriptedDialogs dialogs;  // no dialog may open
  // -1 stands for no selected crossing, which the command must notice before it opens a dialog.
  g_currentCrossing = -1;
  RegisterEnergyDissipationEntry();
  EXPECT_EQ(DialogEntry::OpenEnergyDissipationDialog(), 0);
  ASSERT_EQ(messages.calls().size(), 1u);
  EXPECT_EQ(messages.calls()[0].severity, kSeverityNone);
  EXPECT_EQ(messages.calls()[0].buttons, MessageButtons::Ok);
  EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(EnergyDialogTest, LeavingButtonsWriteTheRecordsThenCallTheEntry) {
  struct Case {
    int button;
    std::string entry;
  };
  const Case cases[] = {{SharedCommands::kAopId, "aop"},
                        {SharedCommands::kLowFlowId, "lowFlow"},
                        {SharedCommands::kAnalyzeCrossingId, "output 2"},
                        {SharedCommands::kEditInputDataId, "input 1 0"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    // The framework runs SetUp once per test, so it is repeated here to give each button a freshly
    // prepared project.
    SetUp();
    g_currentCrossing = 1;
    RecordingAopEntry recorder;
    // Each call is kept with the crossing that was current at that moment. The entries below
    // capture this vector by reference, so they may run only within this pass.
    std::vector<std::pair<std::string, int>> calls;
    GetDialogEntries().crossingOutput = [&calls](int flag) {
      calls.emplace_back("output " + std::to_string(flag), g_currentCrossing);
      return IDOK;
    };
    GetDialogEntries().crossingInput = [&calls](int crossing, int culvert, int) {
      calls.emplace_back("input " + std::to_string(crossing) + " " + std::to_string(culvert),
                         g_currentCrossing);
      return IDOK;
    };
    ScriptedDialogs dialogs;
    dialogs.Expect(CDlgEnergyDissipation::kTemplateId, [&c](DialogDriver& d) {
      // The record is written before the next dialog opens: the entry sees the store's copy.
      d.choose(kModes, 1);
      d.click(c.button);
    });
    CDlgEnergyDissipation dialog;
    EXPECT_EQ(RunModal(dialog), IDOK);
    EXPECT_EQ(Stored(1, 0).GetMode(), qv7Energy::kInternalDissipator);
    // Calls from both recording routes are merged before counting, so a button that reached two
    // entries would fail.
    calls.insert(calls.end(), recorder.calls.begin(), recorder.calls.end());
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].first, c.entry);
    EXPECT_EQ(calls[0].second, 1);
  }
}

// ---- help on headings ----

TEST_F(EnergyDialogTest, HelpOpensTheTopicOfTheHeading) {
  RecordingHelp help;
  ScriptedDesignPage& dialog = Open();
  const int scour = Row(T::kScourData);
  // Clicks in the value and units columns must not open help; only the heading column does.
  Grid().click(scour, 1);
  Grid().click(scour, 2);
  EXPECT_TRUE(help.topics().empty());
  Grid().click(scour, 0);
  EXPECT_EQ(help.topics(), std::vector<int>{29});

  struct Case {
    int mode;
    int type;
    int shape;
    int topic;
  };
  // "Input Data" on a design page stands for the selected type (picked with its Select button).
  const Case cases[] = {{1, qv7Energy::kIncResCirc, 1, 59},
                        {1, qv7Energy::kIncResBox, 2, 58},
                        {1, qv7Energy::kUsbr9, 2, 64},
                        {2, qv7Energy::kSbSaf, 2, 67},
                        {2, qv7Energy::kSlUsbr6, 2, 72}};
  for (const Case& c : cases) {
    // Circle and box share the display name of increased resistance, but their topics differ (59
    // and 58), so the shape must be set before the page is built.
    g_crossings[0].m_culverts[0].m_shapeCode = c.shape;
    if (c.mode == 2) dialog.Record().m_external.m_selectedType = c.type;
    Driver().choose(kModes, c.mode);
    const std::string name =
        c.mode == 1 ? EnergyDis::InternalTypeName(c.type) : EnergyDis::ExternalTypeName(c.type);
    // The Select button sits in the row below the type's name. Without this click the page would
    // still be the table, with no design page for the type.
    ASSERT_TRUE(Grid().clickButton(Row(name) + 1, 1)) << name;
    ASSERT_EQ(dialog.calls.back(), c.mode == 1 ? "internal" : "external");
    const size_t before = help.topics().size();
    Grid().click(Row(T::kInputData), 0);
    ASSERT_EQ(help.topics().size(), before + 1);
    EXPECT_EQ(help.topics().back(), c.topic) << c.type;
  }
  // A heading of the internal table opens the kind's topic by the culvert's shape.
  g_crossings[0].m_culverts[0].m_shapeCode = 2;
  Driver().choose(kModes, 1);
  Grid().click(Row(T::kTumblingFlow), 0);
  EXPECT_EQ(help.topics().back(), 60);
}

TEST_F(EnergyDialogTest, HelpButtonOpensTheDialogTopic) {
  RecordingHelp help;
  Open();
  Driver().click(CDlgEnergyDissipation::kHelpId);
  EXPECT_EQ(help.topics(), std::vector<int>{28});
}

// ---- resize and widths ----

TEST_F(EnergyDialogTest, ColumnsAreRefittedOnEverySixthResizeStep) {
  ScriptedDesignPage& dialog = Open();
  auto widths = [this] {
    return std::vector<int>{Sheet().GetColumnWidth(0), Sheet().GetColumnWidth(1),
                            Sheet().GetColumnWidth(2)};
  };
  const std::vector<int> opened = widths();
  const int openedClient = Sheet().GetClientWidth();
  EXPECT_EQ(opened[2], 50);
  // Five steps must leave the columns alone although the grid grows; the sixth fits them to the
  // new client width.
  for (int step = 1; step <= 5; ++step) {
    Driver().resizeBy(20, 10);
    EXPECT_EQ(widths(), opened) << step;
  }
  Driver().resizeBy(20, 10);
  const std::vector<int> refitted = widths();
  EXPECT_EQ(refitted[2], 50);
  // The halving in integer arithmetic may leave one pixel of the client width unused.
  EXPECT_NEAR(opened[0] + opened[1] + opened[2], openedClient, 1);
  EXPECT_NEAR(refitted[0] + refitted[1] + refitted[2], Sheet().GetClientWidth(), 1);
  // Six steps add 6 * 20 = 120 pixels, so the grid must have grown by more than five steps' worth.
  EXPECT_GT(Sheet().GetClientWidth(), openedClient + 5 * 20);
  // OK moves with the right edge and Help stays at the left, so the gap between them is the
  // template distance plus the full 120 pixels.
  EXPECT_EQ(dialog.GetControl(IDOK)->Rect().left -
                dialog.GetControl(CDlgEnergyDissipation::kHelpId)->Rect().left,
            0 + 6 * 20 + (DialogUnitsToPixelsX(234) - DialogUnitsToPixelsX(7)));
}

TEST(EnergyColumnWidths, UnitsColumnIsFiftyAndTheRestIsShared) {
  struct Case {
    int w0, w1, w2;
    int e0, e1;
  };
  // The excess of the third column over 50 is halved and added to the other two. The halving
  // truncates toward zero: 53 gives +1, 51 gives 0 and 47 gives -1, not -2. There is no lower
  // limit: 10 with a third column of 0 becomes 10 - 25 = -15.
  const Case cases[] = {{100, 100, 150, 150, 150}, {100, 100, 51, 100, 100},
                        {100, 100, 53, 101, 101},  {100, 100, 50, 100, 100},
                        {100, 100, 20, 85, 85},    {100, 100, 47, 99, 99},
                        {10, 10, 0, -15, -15}};
  for (const Case& c : cases) {
    int w0 = c.w0, w1 = c.w1, w2 = c.w2;
    EnergyDis::SplitColumnWidths(w0, w1, w2);
    EXPECT_EQ(w0, c.e0) << c.w2;
    EXPECT_EQ(w1, c.e1) << c.w2;
    EXPECT_EQ(w2, 50);
  }
}

// ---- export ----

TEST_F(EnergyDialogTest, CancelledExportWritesNothing) {
  ScriptedFileDialogs files;
  files.ExpectCancel();
  ScriptedDesignPage& dialog = Open();
  Driver().click(CDlgEnergyDissipation::kExportId);
  ASSERT_EQ(files.calls().size(), 1u);
  EXPECT_EQ(files.calls()[0].request.title, T::kReportFileTitle);
  // Cancelling the file choice returns to the dialog; it must not end it.
  EXPECT_FALSE(dialog.IsEnded());
}

}  // namespace
}  // namespace energy_frame_test_file
}  // namespace energy_dialog_test
