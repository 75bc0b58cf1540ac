// The crossing input dialog in its real window, run modally: the validation list it opens at
// OK stays clickable beside it, and its "Ignore Errors and Continue" accepts the crossing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <QWindow>

#include "crossing_fixtures.h"
#include "dialogs/input/crossing_input_dialog.h"
#include "reports/input_sheets/crossing_sections.h"
#include "reports/input_sheets/culvert_sheet.h"
#include "reports/input_sheets/input_sheet.h"
#include "dialogs/data_validation.h"
#include "gui/dialog_host.h"
#include "gui/modeless_dialog_host.h"
#include "gui/views/sheet_view.h"
#include "project/project_store.h"
#include "scripted_desktop.h"
#include "ui/dialog/modal.h"
#include "ui/dialog/modeless_dialogs.h"
#include "ui/grid/sheet_rows.h"

namespace crossing_input_window_test_file {

namespace {

// A click through the window system, where a modal block would stop it.
void ClickThroughWindow(DialogHost& host, int id) {
  QWidget* button = host.widgetFor(id);
  ASSERT_NE(button, nullptr);
  QTest::mouseClick(host.windowHandle(), Qt::LeftButton, Qt::NoModifier,
                    button->mapTo(&host, button->rect().center()));
  QApplication::processEvents();
}

TEST(CrossingInputWindowTest, IgnoreInTheValidationListAcceptsTheModalDialogsCrossing) {
  ResetProjectStore();
  qv7test::EnsureShapeDatabase();
  QtModelessPresenter presenter;
  SetModelessDialogPresenter(&presenter);
  QtModalRunner runner;
  SetModalRunner(&runner);
  QWidget frame;  // the main window the dialog is modal to
  frame.resize(300, 200);
  frame.show();
  frame.activateWindow();
  QApplication::setActiveWindow(&frame);

  bool listShown = false, ignoreOffered = false;
  QTimer::singleShot(0, [&] {
    auto* input = qobject_cast<DialogHost*>(QApplication::activeModalWidget());
    ASSERT_NE(input, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(input));
    ClickThroughWindow(*input, IDOK);  // a new, empty crossing: the list of its problems
    ASSERT_NE(g_pDataValidateDlg, nullptr);
    DialogHost* list = presenter.HostOf(*g_pDataValidateDlg);
    ASSERT_NE(list, nullptr);
    listShown = QTest::qWaitForWindowExposed(list);
    QWidget* ignore = list->widgetFor(DataErrors::CDlgDataValidate::kIgnoreId);
    ignoreOffered = ignore && ignore->isVisible() &&
                    qobject_cast<QPushButton*>(ignore)->text() == "Ignore Errors and Continue";
    ClickThroughWindow(*list, DataErrors::CDlgDataValidate::kIgnoreId);
    if (input->isVisible()) input->reject();  // a failed click must not leave the loop waiting
  });
  EXPECT_TRUE(ShowCrossingInputDialog(-1, -1, false));
  EXPECT_TRUE(listShown);
  EXPECT_TRUE(ignoreOffered);
  EXPECT_EQ(g_crossings.size(), 1u);
  EXPECT_EQ(g_pDataValidateDlg, nullptr);
  EXPECT_EQ(g_validationOwnerWnd, nullptr);
  CloseDataValidateDialog();
  QApplication::processEvents();
  SetModalRunner(nullptr);
  SetModelessDialogPresenter(nullptr);
  ResetProjectStore();
  ResetSheetGlobals();
}

// The row of a label in the value grid, -1 when none.
int RowOfLabel(const CSpreadSheetZOLT& grid, const std::string& label) {
  for (int r = 0; r < grid.GetRowCount(); ++r)
    if (SheetRowLabel(grid, r) == label) return r;
  return -1;
}

// Focuses a value cell with the mouse, types the text and presses Enter, all as keys.
void TypeIntoCell(SheetView& sheet, int row, const QString& text) {
  const QRect cell = sheet.cellRect(row, kValueColumn);
  QTest::mouseClick(sheet.viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
  // A click on the focus cell opens its editor; on another cell it only focuses it.
  QWidget* target = sheet.lineEditor() ? static_cast<QWidget*>(sheet.lineEditor()) : &sheet;
  for (const QChar c : text) {
    QTest::keyClicks(target, QString(c));
    if (QLineEdit* editor = sheet.lineEditor()) target = editor;
  }
  QTest::keyClick(target, Qt::Key_Return);
  QApplication::processEvents();
}

TEST(CrossingInputWindowTest, ARefusedValueBeepsKeepsTheOldValueAndSaysWhyBesideTheCell) {
  ResetProjectStore();
  qv7test::EnsureShapeDatabase();
  qv7test::BeepCounter beeps;
  CDlgCulvertInput dialog(false);
  ASSERT_TRUE(dialog.Load(-1, -1));
  DialogHost host(dialog);
  ASSERT_TRUE(host.start());
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
  struct Case {
    int gridId;
    const char* label;
    QString typed;
    std::string reasonStart;  // what the text beside the cell begins with
    bool refusedAtEnter;      // else at the typing, its tip gone with the next key
  };
  const Case cases[] = {
      {CDlgCulvertInput::kCulvertGridId, kDiameterLabel, "-2", "Diameter cannot be negative.",
       true},
      {CDlgCulvertInput::kCrossingGridId, kBottomWidthLabel, "abc",
       "Only a number can be typed here.", false},
      {CDlgCulvertInput::kCulvertGridId, kManningsNLabel, "-0.01",
       "Manning's n must be between 0 and 1.", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    SheetView* sheet = host.sheetFor(c.gridId);
    ASSERT_NE(sheet, nullptr);
    CSpreadSheetZOLT& grid = sheet->model();
    const int row = RowOfLabel(grid, c.label);
    ASSERT_GE(row, 0);
    const std::string before = grid.GetText(row, kValueColumn);
    const int beepsBefore = beeps.count();
    TypeIntoCell(*sheet, row, c.typed);
    EXPECT_EQ(grid.GetText(row, kValueColumn), before);
    EXPECT_FALSE(grid.IsEditing());
    EXPECT_GE(beeps.count(), beepsBefore + 1);
    const std::string shown = sheet->refusalText().toStdString();
    EXPECT_EQ(shown.rfind(c.reasonStart, 0), 0u) << shown;
    EXPECT_NE(shown.find(before.empty() ? "stays empty" : "keeps " + before), std::string::npos)
        << shown;
    if (c.refusedAtEnter) {
      EXPECT_TRUE(QToolTip::isVisible());
      EXPECT_EQ(QToolTip::text().toStdString(), shown);
    }
  }

  // Letters typed after a digit never reach the cell's editor.
  SheetView* culverts = host.sheetFor(CDlgCulvertInput::kCulvertGridId);
  const int diameter = RowOfLabel(culverts->model(), kDiameterLabel);
  QTest::mouseClick(culverts->viewport(), Qt::LeftButton, Qt::NoModifier,
                    culverts->cellRect(diameter, kValueColumn).center());
  QTest::keyClicks(culverts, "3");
  ASSERT_NE(culverts->lineEditor(), nullptr);
  const int beepsBefore = beeps.count();
  QTest::keyClicks(culverts->lineEditor(), "x,");
  EXPECT_EQ(culverts->lineEditor()->text(), "3");
  EXPECT_EQ(beeps.count(), beepsBefore + 2);
  EXPECT_EQ(culverts->refusalText().toStdString(), "Only a number can be typed here.");
  QTest::keyClick(culverts->lineEditor(), Qt::Key_Escape);
  host.reject();
  QApplication::processEvents();
  ResetProjectStore();
  ResetSheetGlobals();
}

}  // namespace

}  // namespace crossing_input_window_test_file
