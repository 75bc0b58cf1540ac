// The crossing input dialog in its real window, run modally: the validation list it opens at
// OK stays clickable beside it, and its "Ignore Errors and Continue" accepts the crossing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include "crossing_fixtures.h"
#include "dialogs/crossing_input_dialog.h"
#include "dialogs/data_validation.h"
#include "gui/dialog_host.h"
#include "gui/modeless_dialog_host.h"
#include "project/project_store.h"
#include "ui/modal.h"
#include "ui/modeless_dialogs.h"
#include "ui/sheet_rows.h"

namespace crossing_input_window_test_file {

namespace {

// A click through the window system, where a modal block would stop it.
void ClickThroughWindow(DialogHost& host, int id) {
  QWidget* button = host.widgetFor(id);
  ASSERT_NE(button, nullptr);
  QTest::mouseClick(host.windowHandle(), Qt::LeftButton, Qt::NoModifier, button->mapTo(&host, button->rect().center()));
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

}  // namespace

}  // namespace crossing_input_window_test_file
