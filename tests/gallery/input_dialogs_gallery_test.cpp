// Gallery pictures of the crossing input dialog on the bundled example (Mill Creek after a click
// into East Pipe's grid, after choosing West Pipe in the list, after typing a bottom width; a new
// crossing after typing its name), West Pipe's notes after typing a line, and the project notes
// after a click into the notes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTest>

#include <string>

#include "crossing_fixtures.h"
#include "dialogs/input/crossing_input_dialog.h"
#include "reports/input_sheets/crossing_sections.h"
#include "reports/input_sheets/culvert_sheet.h"
#include "dialogs/data_validation.h"
#include "dialogs/notes_dialogs.h"
#include "gui/dialog_host.h"
#include "gui/views/sheet_view.h"
#include "project/project_file.h"
#include "project/project_store.h"
#include "qt/gallery.h"
#include "scripted_messages.h"
#include "support/crossing_sheet.h"
#include "ui/grid/spreadsheet_driver.h"
#include "ui/dialog/dialog_entries.h"

namespace input_dialogs_gallery_test_file {

namespace {

using D = CDlgCulvertInput;

// Shows the crossing input and notes dialogs in real windows, works them by mouse and keyboard,
// and checks the result on the dialog object behind the widgets. Each test fills or loads its
// dialog first, wraps it in a DialogHost and passes that to Start, which waits until the window is
// active because typed keys depend on focus. The fixture reads the example project into the global
// store for each test. Edits are dropped at the end by Esc or reject.
void Start(DialogHost& host) {
  ASSERT_TRUE(host.start());
  host.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
}

int Row(const CSpreadSheetZOLT& grid, const std::string& label) {
  return FindSheetRow(grid, label);
}

// Wraps the base fixture's sheet settings: the base SetUp runs first and its TearDown last, so
// this class's work always happens inside them.
class InputDialogsGalleryTest : public qv7test::SheetSettingsTest {
 protected:
  void SetUp() override {
    SheetSettingsTest::SetUp();
    // The store is emptied before the read so that index 0 is the example's first crossing and not
    // one left by an earlier test.
    ResetProjectStore();
    ResetProjectCards();
    qv7test::EnsureShapeDatabase();
    const std::string path =
        std::string(QV7_SOURCE_DIR) + "/examples/open_run_save/two_crossings.qv7";
    ASSERT_TRUE(ReadProjectFile(path, true).Complete());
    // The tests address crossings and culverts by index, so a reordered example file stops here
    // with a clear message.
    ASSERT_EQ(g_crossings.at(0).m_name, "Mill Creek");
  }
  void TearDown() override {
    // The validation window is closed and pending events are run while the crossings still exist;
    // the store is emptied only after that.
    CloseDataValidateDialog();
    QApplication::processEvents();
    ResetProjectStore();
    ResetProjectCards();
    ResetDialogEntries();
    SheetSettingsTest::TearDown();
  }
};

TEST_F(InputDialogsGalleryTest, CrossingInputDialogOnMillCreek) {
  // The stored crossing as text, taken before any edit. The comparison at the end shows that
  // cancelling left the store as it was.
  const std::string before = qv7test::CrossingCards(g_crossings[0]);
  D dialog(false);
  ASSERT_TRUE(dialog.Load(0, 0));
  DialogHost host(dialog);
  Start(host);
  SheetView* culvert = host.sheetFor(D::kCulvertGridId);
  ASSERT_NE(culvert, nullptr);
  const int diameter = Row(*dialog.Grid(D::kCulvertGridId), kDiameterLabel);
  // Row 0 and anything below it are refused, so a label that is not found among the data rows ends
  // the test before a wrong cell is clicked.
  ASSERT_GT(diameter, 0);
  // Labels stand in column 0 and values in column 1. cellRect gives viewport coordinates, so the
  // click is sent to the viewport.
  QTest::mouseClick(culvert->viewport(), Qt::LeftButton, Qt::NoModifier,
                    culvert->cellRect(diameter, 1).center());
  QApplication::processEvents();
  EXPECT_EQ(dialog.Grid(D::kCulvertGridId)->GetFocusCell().row, diameter);
  EXPECT_EQ(host.windowTitle(), "Crossing Data - Mill Creek");
  qv7test::SaveGalleryPicture(host, "crossing-input-dialog");

  // West Pipe chosen in the list, with the mouse.
  auto* list = qobject_cast<QListWidget*>(host.widgetFor(D::kCulvertListId));
  ASSERT_NE(list, nullptr);
  const QList<QListWidgetItem*> west = list->findItems("West Pipe", Qt::MatchExactly);
  // Exactly one match is required, since the click below takes the first item found and a second
  // culvert of the same name would make that ambiguous.
  ASSERT_EQ(west.size(), 1);
  QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                    list->visualItemRect(west[0]).center());
  QApplication::processEvents();
  EXPECT_EQ(dialog.CurrentCulvertIndex(), 1);
  // The row is looked up again because the grid now shows another culvert; its name cell proves
  // that the grid followed the list.
  EXPECT_EQ(
      dialog.Grid(D::kCulvertGridId)->GetText(Row(*dialog.Grid(D::kCulvertGridId), kNameLabel), 1),
      "West Pipe");
  qv7test::SaveGalleryPicture(host, "crossing-input-dialog-west-pipe");

  // 12 typed into the bottom width, Enter: the cell edit ends, the dialog stays.
  SheetView* crossing = host.sheetFor(D::kCrossingGridId);
  const int width = Row(*dialog.Grid(D::kCrossingGridId), kBottomWidthLabel);
  ASSERT_GT(width, 0);
  QTest::mouseClick(crossing->viewport(), Qt::LeftButton, Qt::NoModifier,
                    crossing->cellRect(width, 1).center());
  // The first key goes to the sheet, which opens the cell's line editor. The remaining keys go to
  // that editor, so "1" and then "2" make 12. The editor does not exist before the first key,
  // hence the null check between them.
  QTest::keyClicks(crossing, "1");
  ASSERT_NE(crossing->lineEditor(), nullptr);
  QTest::keyClicks(crossing->lineEditor(), "2");
  QTest::keyClick(crossing->lineEditor(), Qt::Key_Return);
  QApplication::processEvents();
  // The edit arrives in the dialog's working copy, not in the store, which is what makes the later
  // cancel possible.
  EXPECT_EQ(dialog.WorkingCopy().m_tailwaterChannel.m_bottomWidth, 12.0);
  EXPECT_FALSE(dialog.IsEnded());
  EXPECT_TRUE(host.isVisible());
  qv7test::SaveGalleryPicture(host, "crossing-input-dialog-edited");

  // Esc: Cancel after the question's Yes (the edit goes), and the store as read.
  qv7test::ScriptedMessages messages;
  // The answer has to be queued before Esc is pressed, because the question comes up while that
  // key is being handled.
  messages.Expect("Do you want to discard the changes to this crossing?", kAnswerYes);
  QTest::keyClick(&host, Qt::Key_Escape);
  QApplication::processEvents();
  EXPECT_TRUE(dialog.IsEnded());
  EXPECT_EQ(dialog.GetResult(), IDCANCEL);
  EXPECT_EQ(qv7test::CrossingCards(g_crossings[0]), before);
  // Fails if the dialog closed without asking, which the Cancel result alone would not show.
  EXPECT_TRUE(messages.AllConsumed());
}

TEST_F(InputDialogsGalleryTest, CrossingInputDialogOnANewCrossing) {
  D dialog(false);
  // Index -1 for both crossing and culvert asks for a new crossing instead of one from the store.
  ASSERT_TRUE(dialog.Load(-1, -1));
  DialogHost host(dialog);
  Start(host);
  auto* name = qobject_cast<QLineEdit*>(host.widgetFor(D::kNameId));
  ASSERT_NE(name, nullptr);
  name->selectAll();
  QTest::keyClicks(name, "Fork Creek");
  QApplication::processEvents();
  EXPECT_EQ(dialog.GetItemText(D::kNameId), "Fork Creek");
  // The example holds two crossings, so the new one starts as Crossing 3. The window title keeps
  // that name while the name field already reads Fork Creek.
  EXPECT_EQ(host.windowTitle(), "Crossing Data - Crossing 3");
  qv7test::SaveGalleryPicture(host, "crossing-input-dialog-new");
  host.reject();
}

TEST_F(InputDialogsGalleryTest, ItemNotesOfWestPipe) {
  CDlgItemNotes dialog(g_crossings[0], 1);
  DialogHost host(dialog);
  Start(host);
  auto* edit = qobject_cast<QPlainTextEdit*>(host.widgetFor(CDlgItemNotes::kNotesId));
  ASSERT_NE(edit, nullptr);
  edit->setFocus();
  QApplication::processEvents();
  // Ctrl+End moves the caret behind the existing notes, so the new line is added to them and does
  // not split them.
  QTest::keyClick(edit, Qt::Key_End, Qt::ControlModifier);
  QTest::keyClick(edit, Qt::Key_Return);
  QTest::keyClicks(edit, "Outlet apron checked in spring.");
  QApplication::processEvents();
  EXPECT_EQ(host.windowTitle(), "Culvert Notes - West Pipe");
  const std::string text = dialog.GetItemText(CDlgItemNotes::kNotesId);
  // The leading line break in the search text proves that Enter started a new line and that the
  // sentence was not joined to the old text.
  EXPECT_NE(text.find("\nOutlet apron checked in spring."), std::string::npos) << text;
  EXPECT_FALSE(dialog.IsEnded()) << "Enter is a new line";
  qv7test::SaveGalleryPicture(host, "item-notes-dialog");
  host.reject();
}

TEST_F(InputDialogsGalleryTest, ProjectNotes) {
  CDlgProjectNotes dialog;
  // The dialog's fields are copied from the project globals before the host starts; the checks
  // after Start find them in the controls.
  dialog.m_title = g_projectTitle;
  dialog.m_designer = g_projectDesigner;
  dialog.m_date = g_projectDate;
  dialog.m_notes = g_projectNotes;
  DialogHost host(dialog);
  Start(host);
  EXPECT_EQ(dialog.GetItemText(CDlgProjectNotes::kTitleId), "Example crossings");
  EXPECT_EQ(dialog.GetItemText(CDlgProjectNotes::kDesignerId), "QV-7 example");
  auto* notes = qobject_cast<QPlainTextEdit*>(host.widgetFor(CDlgProjectNotes::kNotesId));
  ASSERT_NE(notes, nullptr);
  // A point just inside the top left corner of the text area, given in viewport coordinates.
  QTest::mouseClick(notes->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
  QApplication::processEvents();
  QApplication::processEvents();
  // The click places the caret, with nothing selected; the other edits' carets went to their ends.
  EXPECT_EQ(dialog.GetFocusId(), CDlgProjectNotes::kNotesId);
  EXPECT_FALSE(notes->textCursor().hasSelection());
  auto* title = qobject_cast<QLineEdit*>(host.widgetFor(CDlgProjectNotes::kTitleId));
  ASSERT_NE(title, nullptr);
  EXPECT_FALSE(title->hasSelectedText());
  EXPECT_EQ(title->cursorPosition(), title->text().size());
  qv7test::SaveGalleryPicture(host, "project-notes-dialog");
  host.reject();
}

}  // namespace

}  // namespace input_dialogs_gallery_test_file
