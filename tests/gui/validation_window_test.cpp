// The validation window in its real window beside a modal dialog: the modal dialog blocks only
// its own parent, so a person can still go back from the list.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include "dialogs/data_validation.h"
#include "gui/dialog_host.h"
#include "gui/modeless_dialog_host.h"
#include "ui/dialog/modeless_dialogs.h"

namespace validation_window_test_file {

namespace {

// A stand-in for an input dialog: OK only.
class ModalInput : public CDialogZOLT {
 public:
  ModalInput()
      : CDialogZOLT(
            DialogTemplate{701,
                           "Input",
                           120,
                           60,
                           false,
                           {{ControlKind::kButton, IDOK, "OK", 35, 35, 50, 14, kStyleDefault}}}) {}
};

TEST(ValidationWindowTest, GoBackIsClickedWhileAModalInputDialogRuns) {
  QtModelessPresenter presenter;
  SetModelessDialogPresenter(&presenter);
  QWidget frame;  // the main window the input dialog is modal to
  frame.resize(300, 200);
  frame.show();
  frame.activateWindow();
  QApplication::setActiveWindow(&frame);

  ECrossing mill(false);
  mill.m_name = "Mill Creek";
  ModalInput input;
  bool shownWhileModal = false, closedByClick = false;
  auto whileModal = [&] {
    shownWhileModal = QApplication::activeModalWidget() != nullptr;
    ShowCrossingDataErrors(&mill, {"Tailwater Data"}, {"The bottom width must be greater than 0."},
                           false);
    ASSERT_NE(g_pDataValidateDlg, nullptr);
    DialogHost* list = presenter.HostOf(*g_pDataValidateDlg);
    ASSERT_NE(list, nullptr);
    QWidget* back = list->widgetFor(DataErrors::CDlgDataValidate::kGoBackId);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(list));
    EXPECT_EQ(qobject_cast<QPushButton*>(back)->text(), "Go Back and Fix Errors");
    // Through the window system, where a modal block would stop the click.
    QTest::mouseClick(list->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                      back->mapTo(list, back->rect().center()));
    QApplication::processEvents();
    closedByClick = g_pDataValidateDlg == nullptr;
  };
  QTimer::singleShot(0, [&] {
    whileModal();  // its assertions may leave it early; the input dialog ends in any case
    input.EndDialog(IDOK);
  });
  EXPECT_EQ(QtModalRunner().Run(input), IDOK);
  EXPECT_TRUE(shownWhileModal);
  EXPECT_TRUE(closedByClick);
  CloseDataValidateDialog();
  QApplication::processEvents();
  SetModelessDialogPresenter(nullptr);
}

}  // namespace

}  // namespace validation_window_test_file
