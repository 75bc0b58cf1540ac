// The crossing input dialog, scripted headless: loading a new or stored crossing, the culvert
// list with add, duplicate and delete (outlines kept in their culverts' columns), the grids'
// edit protocol and row help, OK and Cancel against the store, the validation window's two
// ways, the action buttons, Alternative Designs and the resize split.
#include "dialogs/input/crossing_input_dialog.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "crossing_fixtures.h"
#include "dialogs/data_validation.h"
#include "reports/input_sheets/input_sheet.h"
#include "foundation/shape_db/shape_db.h"
#include "platform/desktop/beep.h"
#include "project/project_file_commands.h"
#include "project/project_file.h"
#include "project/project_store.h"
#include "scripted_messages.h"
#include "support/crossing_sheet.h"
#include "ui/dialog/dialog_entries.h"
#include "ui/scripted_dialogs.h"

namespace crossing_input_dialog_test_file {

namespace {

using qv7test::ScriptedDialogs;
using D = CDlgCulvertInput;

// The scripts match the question by this exact wording, so a changed text in the dialog fails
// every test that expects the question.
constexpr char kDiscardQuestion[] = "Do you want to discard the changes to this crossing?";

// Installs itself as the beep service for its own lifetime. The destructor puts back a null
// service, so no pointer to a dead object stays registered.
class CountingBeeps : public BeepService {
 public:
  CountingBeeps() { SetBeepService(this); }
  ~CountingBeeps() override { SetBeepService(nullptr); }
  void Beep() override { ++count; }
  // Runs on over the whole test and is never reset, so a second failed validation in one test
  // gives 2, not 1.
  int count = 0;
};

// Only counts. It doesn't register itself: SetUp hands it to SetTreeBarWnd before any dialog
// opens.
class RecordingTree : public TreeBarLink {
 public:
  void OnTreeRebuild() override { ++rebuilds; }
  int rebuilds = 0;
};

// One call of a tool the dialog opens, with what the store held at that moment.
struct ToolCall {
  // The tool's name, followed by its argument where the entry has one, as in "ShowCrossingOutput
  // 2".
  std::string tool;
  int current;
  // Number of crossings in the store at the call. With the current index above it, this shows
  // whether the dialog had written its crossing before the tool ran.
  int stored;
};

// The whole store, as the project file and the culvert sheets see it.
std::string StoreText() {
  // Tests compare this text before and after a dialog, so one string comparison covers all
  // crossings, their culverts and the selection.
  std::string text;
  for (const ECrossing& x : g_crossings) {
    text += qv7test::CrossingCards(x);
    for (const EQV7CulvertCalcs& c : x.m_culverts)
      text += qv7test::CulvertRecordText(c) + c.m_notes;
  }
  // The current index is part of the text, so a Cancel that only moved the selection would also
  // show as a difference.
  return text + std::to_string(g_currentCrossing);
}

std::vector<std::string> ListLines(DialogDriver& d) {
  return d.dialog().List(D::kCulvertListId)->Items();
}

// The cast is unchecked. It holds only inside a script expected for D::kTemplateId, where the
// driven dialog is the crossing input dialog.
D& Dialog(DialogDriver& d) { return static_cast<D&>(d.dialog()); }

// Every test follows one order: fill the store, queue the expected messages and the dialog script,
// then call ShowCrossingInputDialog, which runs the script while it is open. Checks inside the
// script see the working copy, and checks after the call see what reached the store.
class CrossingInputDialogTest : public qv7test::SheetSettingsTest {
 protected:
  void SetUp() override {
    SheetSettingsTest::SetUp();
    // The reset has to come before the entries below are filled in, because it also resets the
    // table of dialog entries.
    ResetAll();
    qv7test::EnsureShapeDatabase();
    SetTreeBarWnd(&tree);
    // A reference to the shared table, not a copy. The lambdas put into it capture this fixture,
    // so they must not outlive it; the reset in TearDown takes them out again.
    DialogEntries& e = GetDialogEntries();
    e.crossingOutput = [this](int flag) {
      return Record("ShowCrossingOutput " + std::to_string(flag));
    };
    e.energyDissipation = [this] { return Record("OpenEnergyDissipationDialog"); };
    e.aop = [this] { Record("ShowAOPDialog"); };
    e.lowFlow = [this] { Record("ShowLowFlowDialog"); };
    // The call is recorded even when no effect is set. An empty effect returns false, meaning no
    // design was applied; calling an empty std::function would throw instead.
    e.alternativeDesigns = [this](ECrossing& x) {
      Record("RunAlternativeDesigns");
      return alternativeEffect ? alternativeEffect(x) : false;
    };
    e.crossingInputCommand = [this](CDialogZOLT&, ECrossing&, EQV7CulvertCalcs* culvert,
                                    XYSeries::EXYSeries&, const std::string& label, int) {
      // The culvert may be null when none is current. It is then logged as " -", so a test can
      // tell that case from a named culvert.
      Record("HandleCrossingInputCommand " + label +
             (culvert ? " " + culvert->m_name : std::string(" -")));
    };
  }
  void TearDown() override {
    // An expected message that never appeared fails here, so a test need not check separately that
    // each scripted question was asked.
    EXPECT_TRUE(messages.AllConsumed());
    ResetAll();
    SheetSettingsTest::TearDown();
  }
  static void ResetAll() {
    // The validation window is reached through a global and stands beside the dialog, so it could
    // stay open after a test and be mistaken for the next one's.
    CloseDataValidateDialog();
    ResetProjectStore();
    ResetDialogEntries();
  }
  int Record(const std::string& tool) {
    // The state is taken at the moment of the call. Reading the globals after the dialog returned
    // could not prove the order of storing and opening.
    calls.push_back({tool, g_currentCrossing, static_cast<int>(g_crossings.size())});
    return 1;
  }
  void Store(const ECrossing& x) { AddCrossing(x, ""); }
  // An ASSERT leaves only this helper, not the test that called it. After a failed load the test
  // goes on and reports further failures, of which the first is the one to read.
  void LoadExample() {
    const std::string path =
        std::string(QV7_SOURCE_DIR) + "/examples/open_run_save/two_crossings.qv7";
    ASSERT_TRUE(ReadProjectFile(path, true).Complete());
    ASSERT_EQ(g_crossings.at(0).m_name, "Mill Creek");
  }
  // The validation window's "Ignore Errors and Continue", as the user clicks it beside the dialog.
  static void ClickIgnore() {
    // The window exists only after a validation has found errors, so this must follow an OK or an
    // action that failed.
    ASSERT_NE(g_pDataValidateDlg, nullptr);
    ASSERT_TRUE(g_pDataValidateDlg->UserClick(DataErrors::CDlgDataValidate::kIgnoreId));
  }

  ScriptedDialogs dialogs;
  qv7test::ScriptedMessages messages;
  qv7test::RecordingHelp help;
  CountingBeeps beeps;
  RecordingTree tree;
  std::vector<ToolCall> calls;
  // Stands in for the user's work in Alternative Designs: it may change the crossing it is given,
  // and returns true when a design was applied.
  std::function<bool(ECrossing&)> alternativeEffect;
};

TEST_F(CrossingInputDialogTest, ANewCrossingTakesTheNextFreeNameAndItsFirstCulvertNumberOne) {
  struct Case {
    std::vector<std::string> stored;
    std::string expected;
  };
  // The number starts at the count of stored crossings plus one and moves on while that name is
  // taken. Two stored crossings give 3; if "Crossing 3" is one of them, the result is 4, although
  // "Crossing 1" is free.
  const Case cases[] = {
      {{"Mill Creek", "Hillside"}, "Crossing 3"},
      {{"Crossing 3", "Hillside"}, "Crossing 4"},
      {{}, "Crossing 1"},
  };
  for (const Case& c : cases) {
    ResetProjectStore();
    for (const std::string& name : c.stored) {
      ECrossing x = qv7test::StandardPlotCrossing();
      x.m_name = name;
      Store(x);
    }
    const std::string before = StoreText();
    dialogs.Expect(D::kTemplateId, [&](DialogDriver& d) {
      EXPECT_EQ(d.dialog().GetTitle(), "Crossing Data - " + c.expected);
      EXPECT_EQ(d.dialog().GetItemText(D::kNameId), c.expected);
      EXPECT_EQ(ListLines(d), std::vector<std::string>{"Culvert 1"});
      EXPECT_EQ(d.dialog().List(D::kCulvertListId)->GetCurSel(), 0);
      EXPECT_TRUE(Dialog(d).IsNewCrossing());
      // The dialog owns validation only while it is open. The check after the call expects null
      // again, so a closed dialog is not left behind as owner.
      EXPECT_EQ(g_validationOwnerWnd, &Dialog(d));
      // Both grids start on the first value cell under their first heading.
      for (int id : {D::kCrossingGridId, D::kCulvertGridId}) {
        EXPECT_EQ(d.dialog().Grid(id)->GetFocusCell().row, 2) << id;
        EXPECT_EQ(d.dialog().Grid(id)->GetFocusCell().col, 1) << id;
      }
      // No question is scripted: the generated name and first culvert of a new crossing are no
      // edits, so Escape closes at once.
      d.pressEscape();
    });
    // Index -1 asks for a new crossing. The result is false because nothing was stored.
    EXPECT_FALSE(ShowCrossingInputDialog(-1, -1, false)) << c.expected;
    EXPECT_EQ(StoreText(), before) << c.expected;
    EXPECT_EQ(g_validationOwnerWnd, nullptr);
  }
}

TEST_F(CrossingInputDialogTest,
       AStoredCrossingWithoutCulvertsGetsOneThatReachesTheStoreOnlyThroughOk) {
  ECrossing bare = qv7test::StandardPlotCrossing();
  bare.m_culverts.clear();
  Store(bare);
  dialogs.Expect(D::kTemplateId, [](DialogDriver& d) {
    EXPECT_EQ(ListLines(d), std::vector<std::string>{"Culvert"});
    // The culvert supplied by the dialog is no edit of the user's, so Cancel closes without the
    // discard question.
    d.click(IDCANCEL);
  });
  EXPECT_FALSE(ShowCrossingInputDialog(0, -1, false));
  EXPECT_TRUE(g_crossings[0].m_culverts.empty());

  // The default culvert has no size: OK finds errors, and the user goes on regardless.
  dialogs.Expect(D::kTemplateId, [this](DialogDriver& d) {
    d.click(IDOK);
    EXPECT_FALSE(d.dialog().IsEnded());
    EXPECT_TRUE(Dialog(d).ValidationFailed());
    EXPECT_EQ(beeps.count, 1);
    ASSERT_NE(g_pDataValidateDlg, nullptr);
    EXPECT_FALSE(g_pDataValidateDlg->HideIgnore());
    // The store is still untouched while the errors are on show. Only the click on Ignore below
    // finishes the OK and writes the crossing.
    EXPECT_TRUE(g_crossings[0].m_culverts.empty());
    ClickIgnore();
    EXPECT_TRUE(Dialog(d).IgnoreErrors());
  });
  EXPECT_TRUE(ShowCrossingInputDialog(0, -1, false));
  ASSERT_EQ(g_crossings[0].m_culverts.size(), 1u);
  EXPECT_EQ(g_crossings[0].m_culverts[0].m_name, "Culvert");
  EXPECT_EQ(g_validationOwnerWnd, nullptr);
}

// With no culvert current the index is -1, the pointer is null and the culvert grid is empty, so
// code using the current culvert has to check for it.
TEST_F(CrossingInputDialogTest, DeletingTheOnlyCulvertLeavesNoneCurrentAndAddStillWorks) {
  Store(qv7test::StandardPlotCrossing());
  dialogs.Expect(D::kTemplateId, [this](DialogDriver& d) {
    d.click(D::kDeleteCulvertId);
    EXPECT_TRUE(ListLines(d).empty());
    EXPECT_EQ(Dialog(d).CurrentCulvertIndex(), -1);
    EXPECT_EQ(Dialog(d).CurrentCulvert(), nullptr);
    EXPECT_EQ(d.dialog().Grid(D::kCulvertGridId)->GetRowCount(), 0);
    EXPECT_FALSE(d.dialog().GetControl(D::kDeleteCulvertId)->IsEnabled());
    EXPECT_FALSE(d.dialog().GetControl(D::kDuplicateCulvertId)->IsEnabled());
    // Nothing current: Alternative Designs does nothing.
    d.click(D::kAlternativesId);
    d.click(D::kAddCulvertId);
    // The new culvert is numbered from the count, which is now zero, hence "Culvert 1" and not
    // "Culvert 2".
    EXPECT_EQ(ListLines(d), std::vector<std::string>{"Culvert 1"});
    EXPECT_EQ(Dialog(d).CurrentCulvertIndex(), 0);
    EXPECT_GT(d.dialog().Grid(D::kCulvertGridId)->GetRowCount(), 0);
    EXPECT_TRUE(d.dialog().GetControl(D::kDeleteCulvertId)->IsEnabled());
    EXPECT_TRUE(d.dialog().GetControl(D::kDuplicateCulvertId)->IsEnabled());
    messages.Expect(kDiscardQuestion, kAnswerYes);  // the edits go on a Yes
    d.click(IDCANCEL);
  });
  ShowCrossingInputDialog(0, -1, false);
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(g_crossings[0].m_culverts.at(0).m_name, "Pipe");
}

TEST_F(CrossingInputDialogTest, SixCulvertsAreTheLimitOfAddAndDuplicate) {
  Store(qv7test::StandardPlotCrossing());
  // Messages are answered in the order queued: the refused Add, the refused Duplicate, then the
  // discard question that the script adds before Cancel.
  messages.Expect(kCulvertLimitText).Expect(kCulvertLimitText);
  dialogs.Expect(D::kTemplateId, [this](DialogDriver& d) {
    // One stored culvert and four added make five, so the Duplicate that follows reaches the limit
    // of six without a message.
    for (int k = 0; k < 4; ++k) d.click(D::kAddCulvertId);
    d.click(D::kDuplicateCulvertId);  // the sixth
    EXPECT_EQ(ListLines(d), (std::vector<std::string>{"Pipe", "Culvert 2", "Culvert 3", "Culvert 4",
                                                      "Culvert 5", "Culvert 5 (Copy)"}));
    EXPECT_TRUE(messages.calls().empty());
    d.click(D::kAddCulvertId);
    d.click(D::kDuplicateCulvertId);
    EXPECT_EQ(ListLines(d).size(), 6u);
    // A refused Add or Duplicate leaves the selection where it was, on the sixth culvert at index
    // 5.
    EXPECT_EQ(Dialog(d).CurrentCulvertIndex(), 5);
    messages.Expect(kDiscardQuestion, kAnswerYes);  // the edits go on a Yes
    d.click(IDCANCEL);
  });
  ShowCrossingInputDialog(0, -1, false);
  ASSERT_EQ(messages.calls().size(), 3u);
  // Add and Duplicate show the same limit text but with different severities, so the two paths are
  // checked separately.
  EXPECT_EQ(messages.calls()[0].severity, 3);  // Add: the error icon
  EXPECT_EQ(messages.calls()[1].severity, kSeverityNone);
  EXPECT_EQ(messages.calls()[2].text, kDiscardQuestion);
  EXPECT_EQ(g_crossings[0].m_culverts.size(), 1u);
}

// Outline tables of 20 rows with a column per culvert position; each culvert marks its own
// column with its number, the others with zero.
void MarkOutline(EQV7CulvertCalcs& c, int column, double mark) {
  // All three tables get the same values, so comparing two of them later shows whether they were
  // moved alike. Row r of the marked column holds mark + r: with a mark of 100, row 3 holds 103.
  for (EQV7CulvertCalcs::Table* t : {&c.m_shapeStations, &c.m_shapeCrowns, &c.m_shapeInverts}) {
    // Six columns, one for each position a culvert can take under the limit of six.
    t->assign(20, std::vector<double>(6, 0.0));
    for (size_t r = 0; r < t->size(); ++r)
      (*t)[r][static_cast<size_t>(column)] = mark + static_cast<double>(r);
  }
}

// Reads the crowns only. With the default row 3, a culvert marked 100 gives 103 and one marked 200
// gives 203; a missing row or column throws instead of reading past the table.
double OutlineAt(const EQV7CulvertCalcs& c, size_t column, size_t row = 3) {
  return c.m_shapeCrowns.at(row).at(column);
}

// A culvert's outline sits in the column of its own position, so each change of position must also
// move the column. A starts in column 0 with 103 and B in column 1 with 203; after the steps below
// the same numbers must turn up in the new columns.
TEST_F(CrossingInputDialogTest, DuplicateAndDeleteKeepEachOutlineInItsCulvertsColumn) {
  ECrossing x = qv7test::StandardTwoPipeCrossing();
  MarkOutline(x.m_culverts[0], 0, 100);
  MarkOutline(x.m_culverts[1], 1, 200);
  Store(x);
  dialogs.Expect(D::kTemplateId, [this](DialogDriver& d) {
    d.choose(D::kCulvertListId, "A");
    d.click(D::kDuplicateCulvertId);
    EXPECT_EQ(ListLines(d), (std::vector<std::string>{"A", "B", "A (Copy)"}));
    EXPECT_EQ(Dialog(d).CurrentCulvertIndex(), 2);
    // This refers to the vector, not to its elements, so it stays good through the deletions
    // below; an element reference would not.
    const auto& culverts = Dialog(d).WorkingCopy().m_culverts;
    EXPECT_EQ(OutlineAt(culverts[2], 2), 103);  // the copy's outline in its own column
    EXPECT_EQ(OutlineAt(culverts[0], 0), 103);  // the source keeps its own
    EXPECT_EQ(culverts[2].m_shapeStations, culverts[2].m_shapeInverts);

    // Deleting A moves B and the copy up one place, each with its outline.
    d.choose(D::kCulvertListId, 0);
    d.click(D::kDeleteCulvertId);
    EXPECT_EQ(ListLines(d), (std::vector<std::string>{"B", "A (Copy)"}));
    // The selection stays at index 0, which is now B. It steps back only when the deleted culvert
    // was the last in the list.
    EXPECT_EQ(Dialog(d).CurrentCulvertIndex(), 0);
    EXPECT_EQ(OutlineAt(culverts[0], 0), 203);
    EXPECT_EQ(OutlineAt(culverts[1], 1), 103);
    // The last one deleted: the current one steps back.
    d.choose(D::kCulvertListId, 1);
    d.click(D::kDeleteCulvertId);
    EXPECT_EQ(Dialog(d).CurrentCulvertIndex(), 0);
    EXPECT_EQ(ListLines(d), std::vector<std::string>{"B"});
    messages.Expect(kDiscardQuestion, kAnswerYes);  // the edits go on a Yes
    d.click(IDCANCEL);
  });
  ShowCrossingInputDialog(0, -1, false);
  EXPECT_EQ(g_crossings[0].m_culverts.size(), 2u);
}

TEST_F(CrossingInputDialogTest, OkReloadsEachPendingOutlineAtItsOwnPosition) {
  ECrossing x = qv7test::StandardTwoPipeCrossing();
  // B an elliptical concrete pipe: its sizes have outlines.
  EQV7CulvertCalcs& b = x.m_culverts[1];
  b.m_shapeCode = 3;
  b.m_material = 2;
  b.m_sizeIndex = 1;
  RefreshCulvertSizeFromShapeDb(b);
  // Guards the setup: without a size from the shape database there would be no outline to reload,
  // and the comparisons below would prove nothing.
  ASSERT_GT(b.m_rise, 0.0);
  Store(x);
  // What the reload puts into the first column for B, as the culvert B will be there.
  EQV7CulvertCalcs expected = x.m_culverts[1];
  dialogs.Expect(D::kTemplateId, [&expected](DialogDriver& d) {
    d.choose(D::kCulvertListId, "B");  // shown: a circular culvert asks for its outline
    EXPECT_TRUE(Dialog(d).GeometryPending(1));
    // Taken before the reload, with B as the dialog shows it, so that the same load can be run on
    // this copy after the dialog has closed.
    expected = Dialog(d).WorkingCopy().m_culverts[1];
    d.choose(D::kCulvertListId, "A");
    d.click(D::kDeleteCulvertId);
    // The pending mark follows its culvert: B had it at index 1 and must have it at index 0 once A
    // is gone. Otherwise OK would skip B's outline.
    EXPECT_TRUE(Dialog(d).GeometryPending(0));
    EXPECT_EQ(Dialog(d).CurrentCulvertIndex(), 0);
    d.click(IDOK);
    // Whether validation objects doesn't matter to this test. If it does, the errors are ignored
    // so that OK still completes.
    if (!d.dialog().IsEnded()) ClickIgnore();
  });
  ASSERT_TRUE(ShowCrossingInputDialog(0, 1, false));
  // Loads into column 0, B's position after the deletion, not column 1 where it stood when the
  // dialog opened.
  LoadCulvertShapeGeometry(expected, 0);
  ASSERT_EQ(g_crossings[0].m_culverts.size(), 1u);
  const EQV7CulvertCalcs& stored = g_crossings[0].m_culverts[0];
  EXPECT_EQ(stored.m_name, "B");
  EXPECT_EQ(stored.m_shapeCrowns, expected.m_shapeCrowns);
  EXPECT_EQ(stored.m_shapeStations, expected.m_shapeStations);
  // Two tables of zeros would also compare equal, so this makes sure that an outline was really
  // loaded.
  EXPECT_NE(OutlineAt(stored, 0, 10), 0.0);
}

TEST_F(CrossingInputDialogTest, CancelAfterAnAppliedAlternativeDesignLeavesTheStoreAsItWas) {
  Store(qv7test::StandardPlotCrossing());
  const std::string before = StoreText();
  // Sets a 5 ft pipe and reports it as applied. The dialog must show it in the grid and count it
  // as an edit, but keep it out of the store until OK.
  alternativeEffect = [](ECrossing& x) {
    x.m_culverts[0].m_span = x.m_culverts[0].m_rise = 5.0;
    return true;
  };
  dialogs.Expect(D::kTemplateId, [this](DialogDriver& d) {
    d.click(D::kAlternativesId);
    SheetDriver& grid = d.grid(D::kCulvertGridId);
    EXPECT_EQ(grid.dump().find("5.000") != std::string::npos, true);  // the grid shows the design
    EXPECT_EQ(Dialog(d).WorkingCopy().m_culverts[0].m_rise, 5.0);
    messages.Expect(kDiscardQuestion, kAnswerYes);  // the edits go on a Yes
    d.click(IDCANCEL);
  });
  EXPECT_FALSE(ShowCrossingInputDialog(0, -1, false));
  EXPECT_EQ(StoreText(), before);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].tool, "RunAlternativeDesigns");
}

TEST_F(CrossingInputDialogTest, AlternativeDesignsNamesEachPreconditionInTurn) {
  struct Case {
    const char* what;
    std::function<void(ECrossing&)> change;
    const char* text;
  };
  // Each case breaks one precondition of an otherwise valid crossing. The further values, such as
  // the depression's slope or the taper's face width, keep ordinary validation from failing first
  // and hiding the message under test.
  const Case cases[] = {
      {"two culverts", [](ECrossing& x) { x.m_culverts.push_back(x.m_culverts[0]); },
       kAlternativesOneBarrelText},
      {"a depression",
       [](ECrossing& x) {
         x.m_culverts[0].m_inletDepression = true;
         x.m_culverts[0].m_depression = 0.5;
         x.m_culverts[0].m_depressionSlope = 2.5;
       },
       kAlternativesDepressionText},
      {"entrance type 2",
       [](ECrossing& x) {
         x.m_culverts[0].m_inletType = 2;  // side-tapered
         x.m_culverts[0].m_faceWidth = 4.0;
         x.m_culverts[0].m_sideTaper = 4.0;
       },
       kAlternativesStraightText},
  };
  for (const Case& c : cases) {
    ResetProjectStore();
    ECrossing x = qv7test::StandardPlotCrossing();
    c.change(x);
    Store(x);
    messages.Expect(c.text);
    dialogs.Expect(D::kTemplateId, [](DialogDriver& d) {
      d.click(D::kAlternativesId);
      // The refusal must come from the precondition and not from input errors; if validation did
      // fail, its error grid is printed to show why.
      EXPECT_FALSE(Dialog(d).ValidationFailed())
          << (g_pDataValidateDlg ? DumpSheet(g_pDataValidateDlg->ErrorGrid()) : "");
      d.click(IDCANCEL);
    });
    ShowCrossingInputDialog(0, -1, false);
    ASSERT_FALSE(messages.calls().empty()) << c.what;
    // The message log is not cleared between the cases, so the last entry is the one that belongs
    // to this case.
    EXPECT_EQ(messages.calls().back().severity, kSeverityNone) << c.what;
  }
  EXPECT_TRUE(calls.empty());
}

// The tools work on the stored current crossing, so the dialog must write and select its crossing
// before it opens one. The recorded counts prove that order.
TEST_F(CrossingInputDialogTest, AnActionButtonStoresTheNewCrossingFirstAndThenOpensItsToolOnce) {
  struct Case {
    int button;
    const char* tool;
  };
  const Case cases[] = {
      {D::kAnalyzeId, "ShowCrossingOutput 2"},
      {D::kEnergyId, "OpenEnergyDissipationDialog"},
      {D::kAopId, "ShowAOPDialog"},
      {D::kLowFlowId, "ShowLowFlowDialog"},
  };
  for (const Case& c : cases) {
    ResetProjectStore();
    // Cleared for each button, so a count of one below means that this button opened its tool
    // exactly once.
    calls.clear();
    Store(qv7test::StandardTwoPipeCrossing());
    // Selects the other crossing, so a current index of 1 at the tool's call can only come from
    // the dialog storing and selecting the new one.
    SelectCrossing(0);
    dialogs.Expect(D::kTemplateId, [&c](DialogDriver& d) {
      // A valid crossing in the working copy; its name comes from the edit.
      ECrossing& copy = Dialog(d).WorkingCopy();
      // The assignment replaces the whole working copy, including its name, so it stands before
      // the text is typed.
      copy = qv7test::StandardPlotCrossing();
      d.setText(D::kNameId, "Fork Creek");
      d.click(c.button);
      EXPECT_FALSE(Dialog(d).ActionPending());
    });
    EXPECT_TRUE(ShowCrossingInputDialog(-1, -1, false)) << c.tool;
    ASSERT_EQ(calls.size(), 1u) << c.tool;
    EXPECT_EQ(calls[0].tool, c.tool);
    EXPECT_EQ(calls[0].stored, 2) << "the crossing is stored before the tool opens";
    EXPECT_EQ(calls[0].current, 1) << "and is the current crossing";
    EXPECT_EQ(g_crossings.at(1).m_name, "Fork Creek");
    EXPECT_EQ(g_validationOwnerWnd, nullptr);
  }
}

TEST_F(CrossingInputDialogTest, AFailingActionHidesIgnoreResetsTheActionAndStaysOpen) {
  dialogs.Expect(D::kTemplateId, [this](DialogDriver& d) {
    d.click(D::kAnalyzeId);  // the default crossing has no flows and no culvert size
    EXPECT_FALSE(d.dialog().IsEnded());
    // A failed action must be forgotten. If it stayed pending, the plain OK below would open the
    // analysis after Ignore; the empty call list at the end shows that it doesn't.
    EXPECT_FALSE(Dialog(d).ActionPending());
    EXPECT_EQ(beeps.count, 1);
    ASSERT_NE(g_pDataValidateDlg, nullptr);
    EXPECT_TRUE(g_pDataValidateDlg->HideIgnore());
    EXPECT_FALSE(
        g_pDataValidateDlg->GetControl(DataErrors::CDlgDataValidate::kIgnoreId)->IsVisible());
    EXPECT_TRUE(g_crossings.empty());
    // A plain OK offers the choice again; ignoring writes the crossing with its errors.
    d.click(IDOK);
    EXPECT_FALSE(d.dialog().IsEnded());
    // The pointer is read again through the global, so the check holds whether the window was
    // reused or replaced by the second validation.
    EXPECT_FALSE(g_pDataValidateDlg->HideIgnore());
    ClickIgnore();
    EXPECT_TRUE(d.dialog().IsEnded());
  });
  EXPECT_TRUE(ShowCrossingInputDialog(-1, -1, false));
  EXPECT_TRUE(calls.empty());
  ASSERT_EQ(g_crossings.size(), 1u);
  EXPECT_EQ(g_crossings[0].m_name, "Crossing 1");
  EXPECT_EQ(g_currentCrossing, 0);
  // One beep for the failed action and one for the failed OK; Ignore adds none.
  EXPECT_EQ(beeps.count, 2);
}

TEST_F(CrossingInputDialogTest,
       OkOfAStoredCrossingAssignsItClearsItsComputedFlagAndWarnsOfNegativeLengths) {
  ECrossing x = qv7test::StandardPlotCrossing();
  x.m_computed = true;
  Store(x);
  // Set again on the stored crossing itself, so that the false found after OK cannot come from
  // adding the crossing.
  g_crossings[0].m_computed = true;
  // A 5 ft barrel behind a 9 ft side taper: a negative effective length, which the analysis
  // reports.
  messages.ExpectContaining("Pipe");
  dialogs.Expect(D::kTemplateId, [](DialogDriver& d) {
    d.setText(D::kNameId, "Renamed Creek");
    EQV7CulvertCalcs& pipe = Dialog(d).WorkingCopy().m_culverts[0];
    // With the 9 ft taper set below, the 5 ft barrel has an effective length of 5 - 9 = -4 ft,
    // which brings up the one expected message.
    pipe.m_siteData.m_outletStation = 5.0;
    pipe.m_siteData.m_outletElevation = 99.95;
    pipe.m_inletType = 2;  // side-tapered: a taper of (6 - 3) / 2 * 6 = 9 ft
    pipe.m_faceWidth = 6.0;
    pipe.m_sideTaper = 6.0;
    d.click(IDOK);
    if (!d.dialog().IsEnded()) ClickIgnore();
  });
  // Counted from here because filling the store may already have rebuilt the tree. The dialog,
  // opened with true as its last argument, must add exactly one rebuild.
  const int rebuildsBefore = tree.rebuilds;
  EXPECT_TRUE(ShowCrossingInputDialog(0, -1, true));
  EXPECT_EQ(g_crossings[0].m_name, "Renamed Creek");
  EXPECT_EQ(g_crossings[0].m_culverts[0].m_siteData.m_outletStation, 5.0);
  EXPECT_FALSE(g_crossings[0].m_computed);
  EXPECT_EQ(tree.rebuilds, rebuildsBefore + 1);
  EXPECT_EQ(g_validationOwnerWnd, nullptr);
  ASSERT_EQ(messages.calls().size(), 1u);
  EXPECT_EQ(messages.calls()[0].severity, 2);
}

// The dialog works on a computed copy; values the computation rewrites are no edit of the user's.
TEST_F(CrossingInputDialogTest, OkWithoutAnEditLeavesAnUnchangedProjectUnchanged) {
  // Both directions are checked: an OK without edits must not mark the project as modified, and a
  // real change must.
  const struct {
    const char* name;
    std::function<void(DialogDriver&)> edit;
    bool modified;
  } cases[] = {
      {"no edit", [](DialogDriver&) {}, false},
      {"renamed", [](DialogDriver& d) { d.setText(D::kNameId, "Renamed Creek"); }, true},
      {"barrel moved",
       [](DialogDriver& d) {
         // Changes the working copy without going through any control, so the dialog has to find
         // the difference in the data and cannot rely on an edit event.
         Dialog(d).WorkingCopy().m_culverts[0].m_siteData.m_outletStation += 1.0;
       },
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ResetAll();
    ResetProjectFileCommands();
    LoadExample();
    // Marked after the load, so that whatever loading did to the flag is gone and only the dialog
    // can set it.
    MarkProjectUnmodified();
    dialogs.Expect(D::kTemplateId, [&c](DialogDriver& d) {
      c.edit(d);
      d.click(IDOK);
      if (!d.dialog().IsEnded()) ClickIgnore();
    });
    EXPECT_TRUE(ShowCrossingInputDialog(0, -1, true));
    EXPECT_EQ(IsProjectModified(), c.modified);
  }
  // Clears the project file state that this test changed, since the fixture's own reset doesn't
  // cover it.
  ResetProjectFileCommands();
}

// Cancel, Escape and the close box take one path: edits are discarded only on the question's
// Yes, and the question's default (Enter) keeps the dialog with its edits.
TEST_F(CrossingInputDialogTest, CancelEscapeAndTheCloseBoxAskAlikeBeforeEditsAreDiscarded) {
  // Loaded once for all cases. None of them writes to the store, and the name check at the end of
  // each round would show it if one did.
  LoadExample();
  const std::string name = g_crossings[0].m_name;
  enum How { kButton, kEscape, kCloseBox };
  const struct {
    const char* name;
    bool edit;
    How how;
    int answer;  // -1: no question; kAnswerDefault: Enter on the question
    bool closes;
  } cases[] = {
      {"no edit, Cancel: closes at once", false, kButton, -1, true},
      {"no edit, Escape: closes at once", false, kEscape, -1, true},
      {"edited, Cancel, Yes", true, kButton, kAnswerYes, true},
      {"edited, Escape, Yes", true, kEscape, kAnswerYes, true},
      {"edited, Cancel, No keeps the dialog", true, kButton, kAnswerNo, false},
      {"edited, Escape, No keeps the dialog", true, kEscape, kAnswerNo, false},
      {"edited, the close box, Cancel keeps the dialog", true, kCloseBox, kAnswerCancel, false},
      {"edited, Cancel, Enter keeps the dialog", true, kButton, kAnswerDefault, false},
      {"edited, Escape, Enter keeps the dialog", true, kEscape, kAnswerDefault, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.answer != -1) messages.Expect(kDiscardQuestion, c.answer);
    // Stays false when the dialog closes at once, because the script returns before setting it.
    // That is why it is compared with the opposite of closes.
    bool keptEdit = false;
    dialogs.Expect(D::kTemplateId, [&c, &keptEdit, this](DialogDriver& d) {
      if (c.edit) d.setText(D::kNameId, "Renamed Creek");
      if (c.how == kButton)
        d.click(IDCANCEL);
      else if (c.how == kEscape)
        d.pressEscape();
      else
        d.closeBox();
      EXPECT_EQ(d.dialog().IsEnded(), c.closes);
      if (d.dialog().IsEnded()) return;
      keptEdit = d.dialog().GetItemText(D::kNameId) == "Renamed Creek";
      // A dialog kept open must still be closed for the call to return, so these cases ask a
      // second time and answer Yes. Two edited cases with one question and five with two make
      // twelve questions in the whole test.
      messages.Expect(kDiscardQuestion, kAnswerYes);
      d.click(IDCANCEL);
    });
    EXPECT_FALSE(ShowCrossingInputDialog(0, -1, false));
    EXPECT_EQ(keptEdit, !c.closes) << "a dialog kept open keeps its edits";
    EXPECT_EQ(g_crossings[0].m_name, name);
    // Checked in each round, so a question that was not asked is reported under its own case and
    // not left to be used up by the next.
    EXPECT_TRUE(messages.AllConsumed());
  }
  // The question's safe answer is its default.
  ASSERT_FALSE(messages.calls().empty());
  for (const auto& call : messages.calls()) EXPECT_EQ(call.buttons, MessageButtons::YesNoCancel);
}

// A renamed culvert's line in the list follows at once; a culvert added starts on the first
// culvert's site (its inverts and stations), with one barrel of its own.
TEST_F(CrossingInputDialogTest, GridEditsAreKeptOrRefusedTheListFollowsARenameAndAddsShareTheSite) {
  LoadExample();
  dialogs.Expect(D::kTemplateId, [this](DialogDriver& d) {
    SheetDriver& crossing = d.grid(D::kCrossingGridId);
    const int width = crossing.findRow(kBottomWidthLabel);
    ASSERT_GT(width, 0);
    SheetDriver::EditOutcome kept = crossing.edit(width, 1, "12");
    EXPECT_EQ(kept.reply, kEditKept);
    EXPECT_EQ(Dialog(d).WorkingCopy().m_tailwaterChannel.m_bottomWidth, 12.0);
    EXPECT_FALSE(d.dialog().IsEnded()) << "Enter ends the cell edit, not the dialog";
    // A refused edit must leave the last good value: the width stays at the 12 just entered and
    // doesn't fall back to the one loaded.
    SheetDriver::EditOutcome refused = crossing.edit(width, 1, "-5");
    EXPECT_EQ(refused.reply, kEditRefused);
    EXPECT_EQ(Dialog(d).WorkingCopy().m_tailwaterChannel.m_bottomWidth, 12.0);

    SheetDriver& culvert = d.grid(D::kCulvertGridId);
    const int name = culvert.findRow(kNameLabel);
    ASSERT_GT(name, 0);
    EXPECT_EQ(culvert.edit(name, 1, "North Pipe").reply, kEditKept);
    EXPECT_EQ(Dialog(d).CurrentCulvert()->m_name, "North Pipe");
    EXPECT_EQ(ListLines(d), (std::vector<std::string>{"North Pipe", "West Pipe"}));
    // Refreshing the list for the new name must not lose the selection.
    EXPECT_EQ(d.dialog().List(D::kCulvertListId)->GetCurSel(), 0);
    // Makes the first culvert's barrel count differ from 1, so the check below can tell a fresh
    // count from a copied one.
    Dialog(d).WorkingCopy().m_culverts[0].m_siteData.m_numberOfBarrels = 3;
    d.click(D::kAddCulvertId);
    EXPECT_EQ(ListLines(d), (std::vector<std::string>{"North Pipe", "West Pipe", "Culvert 3"}));
    // Both references are taken after the Add. A new element can move the vector's storage, which
    // would leave an earlier reference dangling.
    const SiteData& first = Dialog(d).WorkingCopy().m_culverts[0].m_siteData;
    const SiteData& added = Dialog(d).WorkingCopy().m_culverts[2].m_siteData;
    // With zeros on both sides the comparisons below would pass even if nothing had been copied.
    ASSERT_NE(first.m_inletElevation, 0.0);
    EXPECT_EQ(added.m_siteDataOption, first.m_siteDataOption);
    EXPECT_EQ(added.m_inletStation, first.m_inletStation);
    EXPECT_EQ(added.m_inletElevation, first.m_inletElevation);
    EXPECT_EQ(added.m_outletStation, first.m_outletStation);
    EXPECT_EQ(added.m_outletElevation, first.m_outletElevation);
    EXPECT_EQ(added.m_numberOfBarrels, 1);
    EXPECT_EQ(Dialog(d).CurrentCulvert()->m_siteData.m_inletElevation, first.m_inletElevation);
    messages.Expect(kDiscardQuestion, kAnswerYes);  // the edits go on a Yes
    d.click(IDCANCEL);
  });
  EXPECT_FALSE(ShowCrossingInputDialog(0, -1, false));
  EXPECT_EQ(g_crossings[0].m_culverts[0].m_name, "East Pipe");
}

TEST_F(CrossingInputDialogTest, RowHelpOpensOnLabelCellsAndHelpOpensTheDialogsTopic) {
  LoadExample();
  dialogs.Expect(D::kTemplateId, [this](DialogDriver& d) {
    SheetDriver& crossing = d.grid(D::kCrossingGridId);
    const int row = crossing.findRow(kDischargeDataHeading);
    const std::optional<int> id = InputRowHelpId(kDischargeDataHeading);
    // Checked before the value is used, because a row may have no help topic.
    ASSERT_TRUE(id.has_value());
    crossing.click(row, 0);
    EXPECT_EQ(help.topics(), std::vector<int>{*id});
    // Topics add up in the log, so an unchanged single entry shows that this click opened nothing.
    crossing.click(crossing.findRow(kTailwaterDataHeading), 1);  // a value cell: no help
    EXPECT_EQ(help.topics(), std::vector<int>{*id});
    d.click(D::kHelpId);
    EXPECT_EQ(help.topics().back(), D::kHelpTopic);
    d.click(IDCANCEL);
  });
  ShowCrossingInputDialog(0, -1, false);
}

TEST_F(CrossingInputDialogTest, ACellButtonRunsTheRowCommandWithTheCurrentCulvert) {
  LoadExample();
  dialogs.Expect(D::kTemplateId, [](DialogDriver& d) {
    SheetDriver& crossing = d.grid(D::kCrossingGridId);
    int row = -1;
    // Takes the first row whose value cell looks like a button, so the test doesn't depend on
    // where that row stands in the grid.
    for (int r = 0; r < d.dialog().Grid(D::kCrossingGridId)->GetRowCount() && row < 0; ++r)
      if (d.dialog().Grid(D::kCrossingGridId)->GetCell(r, 1)->GetLook() == CellLook::kButton)
        row = r;
    ASSERT_GT(row, 0);
    EXPECT_TRUE(crossing.clickButton(row, 1));
    d.click(IDCANCEL);
  });
  ShowCrossingInputDialog(0, 1, false);
  ASSERT_EQ(calls.size(), 1u);
  // rfind with position 0 matches only at the start, so this is a test for the prefix. The row's
  // label that follows is left open; only the culvert's name is checked next.
  EXPECT_EQ(calls[0].tool.rfind("HandleCrossingInputCommand ", 0), 0u);
  EXPECT_NE(calls[0].tool.find(" West Pipe"), std::string::npos) << calls[0].tool;
}

// The halves take turns at the odd pixel. A change of 3 gives each grid 2, the next 3 gives 1, so
// both come to 3 after 6; going back takes 2 and then 1. Always rounding the same way would let
// the layout drift with every resize.
TEST_F(CrossingInputDialogTest, OddWidthChangesAreSplitAlternatelyBetweenTheHalves) {
  Store(qv7test::StandardPlotCrossing());
  dialogs.Expect(D::kTemplateId, [](DialogDriver& d) {
    const auto rect = [&d](int id) { return d.dialog().GetControl(id)->Rect(); };
    // Copies of the starting positions. Every step is compared with these and not with the step
    // before, so a drift that builds up cannot stay hidden.
    const ControlRect crossing0 = rect(D::kCrossingGridId), culvert0 = rect(D::kCulvertGridId),
                      ok0 = rect(IDOK);
    const ControlRect list0 = rect(D::kCulvertListId), help0 = rect(D::kHelpId);
    struct Step {
      int dx, dy;
      int gridGrowth;  // each grid, since the start
      // Twice the growth of one grid, as both grids stand to the left of OK. After the first step
      // that is 4 although the dialog grew by 3, and after the third 2 although it is still 3
      // wider.
      int okMove;
      int heightGrowth;
    };
    const Step steps[] = {
        {3, 0, 2, 4, 0}, {3, 10, 3, 6, 10}, {-3, 0, 1, 2, 10}, {-3, -10, 0, 0, 0}};
    for (const Step& s : steps) {
      d.resizeBy(s.dx, s.dy);
      EXPECT_EQ(rect(D::kCrossingGridId).width, crossing0.width + s.gridGrowth) << s.dx;
      EXPECT_EQ(rect(D::kCulvertGridId).width, culvert0.width + s.gridGrowth) << s.dx;
      // The culvert grid is pushed right by the growth of the crossing grid beside it, and the
      // culvert list moves with it.
      EXPECT_EQ(rect(D::kCulvertGridId).left, culvert0.left + s.gridGrowth) << s.dx;
      EXPECT_EQ(rect(D::kCulvertListId).left, list0.left + s.gridGrowth) << s.dx;
      EXPECT_EQ(rect(IDOK).left, ok0.left + s.okMove) << s.dx;
      EXPECT_EQ(rect(IDOK).top, ok0.top + s.heightGrowth) << s.dx;
      EXPECT_EQ(rect(D::kCrossingGridId).height, crossing0.height + s.heightGrowth) << s.dx;
      // Help keeps its distance from the left edge and only follows the bottom edge.
      EXPECT_EQ(rect(D::kHelpId).left, help0.left);
      EXPECT_EQ(rect(D::kHelpId).top, help0.top + s.heightGrowth);
    }
    d.click(IDCANCEL);
  });
  ShowCrossingInputDialog(0, -1, false);
}

TEST_F(CrossingInputDialogTest, EntryIndicesOutsideTheStoreOpenNothingOrTheFirstCulvert) {
  LoadExample();
  // The size is one past the last valid index. Together with -2 below it shows that, outside the
  // store, only -1 has a meaning.
  EXPECT_FALSE(ShowCrossingInputDialog(static_cast<int>(g_crossings.size()), -1, false));
  EXPECT_FALSE(ShowCrossingInputDialog(-2, -1, false));
  EXPECT_TRUE(dialogs.shown().empty());
  // Through the shared entry, as the tree calls it: the culvert index chooses the current one.
  RegisterInputDialogEntries();
  // Each pair is the culvert index passed in and the one expected to be current. Index 1 is in
  // range; -1 and 7 are not and fall back to the first culvert.
  for (const auto& [culvert, current] : std::vector<std::pair<int, int>>{{1, 1}, {-1, 0}, {7, 0}}) {
    // The copy under the same name is needed because C++17 doesn't allow a structured binding to
    // be captured directly.
    dialogs.Expect(D::kTemplateId, [current = current](DialogDriver& d) {
      EXPECT_EQ(Dialog(d).CurrentCulvertIndex(), current);
      EXPECT_EQ(d.dialog().List(D::kCulvertListId)->GetCurSel(), current);
      d.closeBox();
    });
    // The int as last argument selects the shared entry, which reports how the dialog ended; the
    // close box counts as IDCANCEL there, not as false.
    EXPECT_EQ(ShowCrossingInputDialog(0, culvert, 1), IDCANCEL) << culvert;
  }
}

}  // namespace

}  // namespace crossing_input_dialog_test_file
