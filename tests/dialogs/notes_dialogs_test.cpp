// The notes dialogs, scripted headless: a crossing's or culvert's notes stored only on OK and
// only there, the project's four values written back on OK and untouched by Cancel, the
// present time for a project without a date, Enter as a new line, and the caret on focus.
#include "dialogs/notes_dialogs.h"

#include <gtest/gtest.h>

#include <ctime>
#include <string>

#include "crossing_fixtures.h"
#include "project/project_store.h"
#include "ui/dialog/dialog_entries.h"
#include "ui/dialog/edit_controls.h"
#include "ui/scripted_dialogs.h"

namespace notes_dialogs_test_file {

namespace {

using qv7test::ScriptedDialogs;

// The store holds one crossing with two culverts, and all three notes differ, so a note written to
// the wrong item is noticed. Throughout, culvert -1 means the crossing itself.
class NotesDialogsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetProjectStore();
    ECrossing x = qv7test::StandardTwoPipeCrossing();
    x.m_name = "Mill Creek";
    x.m_notes = "Crossing note";
    x.m_culverts[0].m_notes = "First";
    x.m_culverts[1].m_notes = "Second";
    AddCrossing(x, "");
  }
  void TearDown() override {
    ResetProjectStore();
    ResetDialogEntries();
  }
  // Reads the project store and not the dialog, so it shows what has really been saved at that
  // moment. Any negative index gives the crossing's notes here.
  static std::string NotesOf(int culvert) {
    return culvert < 0 ? g_crossings[0].m_notes
                       : g_crossings[0].m_culverts[static_cast<size_t>(culvert)].m_notes;
  }
  // The control pointer is dereferenced unchecked, so the id must be that of an edit in the open
  // dialog.
  static const CEditZOLT& EditOf(DialogDriver& d, int id) {
    return *d.dialog().Control<CEditZOLT>(id);
  }
  ScriptedDialogs dialogs;
};

// Edits each item in turn and compares all three notes afterwards, so both a missing and a
// misplaced write fail.
TEST_F(NotesDialogsTest, ItemNotesAreTitledByTheirItemAndStoredOnlyThereOnOk) {
  struct Case {
    int culvert;
    std::string title;
  };
  const Case cases[] = {
      {-1, "Crossing Notes - Mill Creek"}, {1, "Culvert Notes - B"}, {0, "Culvert Notes - A"}};
  for (const Case& c : cases) {
    // Restores the original notes, so that no case begins with an exclamation mark stored by an
    // earlier one.
    SetUp();
    // Snapshot shifted by one: index 0 is the crossing, 1 and 2 are culverts 0 and 1.
    const std::string others[3] = {NotesOf(-1), NotesOf(0), NotesOf(1)};
    dialogs.Expect(CDlgItemNotes::kTemplateId, [&c](DialogDriver& d) {
      EXPECT_EQ(d.dialog().GetTitle(), c.title);
      EXPECT_EQ(d.dialog().GetItemText(CDlgItemNotes::kNotesId), NotesOf(c.culvert));
      // The text is added at the end, so "Second" becomes "Second!".
      d.typeText(CDlgItemNotes::kNotesId, "!");
      // Compares the stored note with the same number of characters from the box. Together with
      // the next check it shows that the typed mark is still only in the dialog.
      EXPECT_EQ(
          NotesOf(c.culvert),
          d.dialog().GetItemText(CDlgItemNotes::kNotesId).substr(0, NotesOf(c.culvert).size()))
          << "nothing stored before OK";
      EXPECT_NE(NotesOf(c.culvert).back(), '!');
      d.click(IDOK);
    });
    EXPECT_TRUE(ShowItemNotes(0, c.culvert)) << c.title;
    // Only the edited item may have gained the mark.
    for (int k = -1; k <= 1; ++k)
      EXPECT_EQ(NotesOf(k), k == c.culvert ? others[k + 1] + "!" : others[k + 1])
          << c.title << " " << k;
  }
}

// An empty text is a value like any other: OK must store it and not take it for no change.
TEST_F(NotesDialogsTest, CancelLeavesTheNotesAndAnEmptyTextIsStored) {
  dialogs.Expect(CDlgItemNotes::kTemplateId, [](DialogDriver& d) {
    d.setText(CDlgItemNotes::kNotesId, "Thrown away");
    d.pressEscape();
  });
  EXPECT_FALSE(ShowItemNotes(0, 1));
  EXPECT_EQ(NotesOf(1), "Second");
  dialogs.Expect(CDlgItemNotes::kTemplateId, [](DialogDriver& d) {
    d.setText(CDlgItemNotes::kNotesId, "");
    d.click(IDOK);
  });
  EXPECT_TRUE(ShowItemNotes(0, 1));
  EXPECT_EQ(NotesOf(1), "");
}

TEST_F(NotesDialogsTest, IndicesTheStoreDoesNotHoldOpenNothing) {
  // There is one crossing with two culverts, so crossing 1 and culvert 2 are just past the end.
  // Culvert -2 is refused as well: only -1 stands for the crossing.
  const int cases[][2] = {{1, -1}, {-1, -1}, {0, 2}, {0, -2}};
  for (const auto& c : cases) EXPECT_FALSE(ShowItemNotes(c[0], c[1])) << c[0] << "," << c[1];
  // Checks that no dialog appeared at all, as a false result alone could also come from Cancel.
  EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(NotesDialogsTest, EnterStartsANewLineAndFocusPutsTheCaretAfterTheLastCharacter) {
  dialogs.Expect(CDlgItemNotes::kTemplateId, [](DialogDriver& d) {
    d.focus(CDlgItemNotes::kNotesId);
    const CEditZOLT& edit = EditOf(d, CDlgItemNotes::kNotesId);
    // A caret is a selection whose start and end coincide, here after the last character.
    EXPECT_EQ(edit.SelStart(), static_cast<int>(edit.Text().size()));
    EXPECT_EQ(edit.SelEnd(), edit.SelStart());
    // Enter goes to the multi-line edit and not to the default button, so the dialog must stay
    // open.
    d.pressEnter();
    EXPECT_FALSE(d.dialog().IsEnded());
    d.typeText(CDlgItemNotes::kNotesId, "Line two");
    d.click(IDOK);
  });
  EXPECT_TRUE(ShowItemNotes(0, -1));
  EXPECT_EQ(NotesOf(-1), "Crossing note\nLine two");
}

// The four values are passed to EditProjectNotes and changed in place, so each test checks the
// members themselves after the call.
class ProjectNotesTest : public ::testing::Test {
 protected:
  std::string title = "Example crossings";
  std::string designer = "QV-7 example";
  // The first member says whether the project has a date at all; the rest is the date and time
  // down to the second.
  ProjectDate date{true, 2024, 3, 15, 14, 30, 5};
  std::string notes = "Two pipes\r\nunder a county road.";
  ScriptedDialogs dialogs;
};

// Opens the dialog twice on the same members. The second pass also proves that Cancel left the
// values whole.
TEST_F(ProjectNotesTest, OkWritesTheFourValuesBackAndCancelNone) {
  dialogs.Expect(CDlgProjectNotes::kTemplateId, [](DialogDriver& d) {
    EXPECT_EQ(d.dialog().GetTitle(), "Project Notes");
    EXPECT_EQ(d.dialog().GetItemText(CDlgProjectNotes::kTitleId), "Example crossings");
    EXPECT_EQ(d.dialog().GetItemText(CDlgProjectNotes::kDesignerId), "QV-7 example");
    EXPECT_EQ(d.dialog().GetItemText(CDlgProjectNotes::kNotesId),
              "Two pipes\r\nunder a county road.");
    EXPECT_EQ(d.dialog().Control<CDateTimeControl>(CDlgProjectNotes::kDateId)->GetDate(),
              (DialogDate{2024, 3, 15, 14, 30, 5}));
    d.setText(CDlgProjectNotes::kTitleId, "Changed");
    d.setText(CDlgProjectNotes::kNotesId, "");
    // All kinds of control are changed before Escape, the date included.
    d.setDate(CDlgProjectNotes::kDateId, DialogDate{2025, 1, 2, 3, 4, 5});
    d.pressEscape();
  });
  // The outcome is judged by the four variables, since no result is examined.
  EditProjectNotes(title, designer, date, notes);
  EXPECT_EQ(title, "Example crossings");
  EXPECT_EQ(notes, "Two pipes\r\nunder a county road.");
  EXPECT_EQ(date.year, 2024);

  dialogs.Expect(CDlgProjectNotes::kTemplateId, [](DialogDriver& d) {
    d.setText(CDlgProjectNotes::kDesignerId, "Hand Check");
    d.setText(CDlgProjectNotes::kNotesId, "");
    d.click(IDOK);
  });
  EditProjectNotes(title, designer, date, notes);
  EXPECT_EQ(title, "Example crossings");
  EXPECT_EQ(designer, "Hand Check");
  EXPECT_EQ(notes, "");
  EXPECT_TRUE(date.valid);
  // The date was not touched in the second pass, and its time of day survives the round trip
  // through the control.
  EXPECT_EQ(date.hour, 14);
}

TEST_F(ProjectNotesTest, ADateOnlyChangeIsStoredToTheSecond) {
  dialogs.Expect(CDlgProjectNotes::kTemplateId, [](DialogDriver& d) {
    d.setDate(CDlgProjectNotes::kDateId, DialogDate{2025, 12, 31, 23, 59, 58});
    d.pressEnter();  // the default button
  });
  EditProjectNotes(title, designer, date, notes);
  EXPECT_TRUE(date.valid);
  // The project and the dialog use different date types, so the stored fields are regrouped to
  // compare them in one step.
  EXPECT_EQ((DialogDate{date.year, date.month, date.day, date.hour, date.minute, date.second}),
            (DialogDate{2025, 12, 31, 23, 59, 58}));
  EXPECT_EQ(title, "Example crossings");
  EXPECT_EQ(notes, "Two pipes\r\nunder a county road.");
}

TEST_F(ProjectNotesTest, AProjectWithoutADateOpensAtThePresentTime) {
  // A default date is not valid, which is the case where the dialog must supply one.
  date = ProjectDate();
  // Clock readings before and after the dialog enclose the moment it opened, so no exact time is
  // needed.
  const std::time_t before = std::time(nullptr);
  std::tm low{};
  localtime_r(&before, &low);
  DialogDate shown;
  dialogs.Expect(CDlgProjectNotes::kTemplateId, [&shown](DialogDriver& d) {
    shown = d.dialog().Control<CDateTimeControl>(CDlgProjectNotes::kDateId)->GetDate();
    d.click(IDOK);
  });
  EditProjectNotes(title, designer, date, notes);
  const std::time_t after = std::time(nullptr);
  std::tm picked{};
  // The C structure counts years from 1900 and months from zero: March 2024 is 124 and 2.
  picked.tm_year = shown.year - 1900;
  picked.tm_mon = shown.month - 1;
  picked.tm_mday = shown.day;
  picked.tm_hour = shown.hour;
  picked.tm_min = shown.minute;
  picked.tm_sec = shown.second;
  // A negative flag lets mktime decide whether daylight saving applies.
  picked.tm_isdst = -1;
  const std::time_t at = std::mktime(&picked);
  // One second of slack on either side allows for the fraction lost in whole seconds.
  EXPECT_GE(at, before - 1);
  EXPECT_LE(at, after + 1);
  EXPECT_TRUE(date.valid) << "OK stores the date shown";
}

// Focusing one edit must reset the selection in all three, so each round first selects two
// characters everywhere.
TEST_F(ProjectNotesTest, FocusOnAnyEditPutsEveryCaretAfterItsText) {
  dialogs.Expect(CDlgProjectNotes::kTemplateId, [](DialogDriver& d) {
    for (int focus : {CDlgProjectNotes::kNotesId, CDlgProjectNotes::kTitleId}) {
      for (int id :
           {CDlgProjectNotes::kTitleId, CDlgProjectNotes::kDesignerId, CDlgProjectNotes::kNotesId})
        d.dialog().Control<CEditZOLT>(id)->SetSel(0, 2);  // a selection left by the user
      d.focus(focus);
      for (int id : {CDlgProjectNotes::kTitleId, CDlgProjectNotes::kDesignerId,
                     CDlgProjectNotes::kNotesId}) {
        const CEditZOLT& edit = *d.dialog().Control<CEditZOLT>(id);
        EXPECT_EQ(edit.SelStart(), static_cast<int>(edit.Text().size())) << focus << " " << id;
        EXPECT_EQ(edit.SelEnd(), edit.SelStart()) << focus << " " << id;
      }
    }
    // Enter in the notes starts a line; in the title it is OK.
    d.focus(CDlgProjectNotes::kNotesId);
    d.pressEnter();
    EXPECT_FALSE(d.dialog().IsEnded());
    d.focus(CDlgProjectNotes::kTitleId);
    d.pressEnter();
    EXPECT_TRUE(d.dialog().IsEnded());
  });
  EditProjectNotes(title, designer, date, notes);
  // Enter added a bare newline at the end, where the caret was; the existing carriage return is
  // stored unchanged beside it.
  EXPECT_EQ(notes, "Two pipes\r\nunder a county road.\n");
}

}  // namespace

}  // namespace notes_dialogs_test_file
