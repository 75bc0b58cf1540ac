// The dialog host with real Qt input: a widget per control at the model's rectangle, the
// minimum size, typing and clicks reaching the model's notifications, code's changes reaching
// the widgets, Enter, Esc and the close box, resizing and minimising through the model, and a
// grid with more rows than fit showing its scroll bar.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include "gui/dialog_host.h"
#include "dialogs/startup_dialogs.h"
#include "gui/views/sheet_view.h"
#include "ui/plot/plot_dialogs.h"

namespace dialog_host_test_file {

namespace {

// Ids of the test dialog's own controls. They only have to differ from each other and from the
// standard ids used beside them.
enum : int { kName = 101, kCheck = 201, kCombo = 401, kFill = 1001 };

// A small dialog that writes down each command and each resize it is told of, so the tests can
// compare what the host reported with what was done to the window.
class HostedRecorder : public CDialogZOLT {
 public:
  // The rectangles are in dialog units, not pixels. The tests expect 160 x 90 units to become 240
  // x 146 pixels, that is 1.5 pixels per unit across and about 1.625 down.
  explicit HostedRecorder(bool ownMinimum)
      : CDialogZOLT(
            DialogTemplate{700,
                           "Hosted",
                           160,
                           90,
                           true,
                           {{ControlKind::kStatic, IDC_STATIC, "&Name:", 5, 7, 30, 8},
                            {ControlKind::kEdit, kName, "", 40, 5, 80, 12},
                            {ControlKind::kCheckBox, kCheck, "Checked", 5, 22, 60, 10},
                            {ControlKind::kComboBox, kCombo, "", 5, 36, 70, 60, kStyleDropDownList},
                            {ControlKind::kButton, kFill, "Fill", 80, 36, 40, 14},
                            {ControlKind::kButton, IDOK, "OK", 50, 70, 50, 14, kStyleDefault},
                            {ControlKind::kButton, IDCANCEL, "Cancel", 105, 70, 50, 14}}}),
        m_ownMinimum(ownMinimum) {
    // The choices are added in the constructor, so they are in the model before a host builds its
    // widgets from it.
    List(kCombo)->AddString("Concrete");
    List(kCombo)->AddString("Steel");
  }
  bool OnInitDialog() override {
    CDialogZOLT::OnInitDialog();
    // The minimum is larger than the 240 x 146 of the template in both directions, so a dialog
    // that sets it has to open larger than designed.
    if (m_ownMinimum) SetMinWindowSize(270, 250);
    return true;
  }
  int OnCommand(int id, int code) override {
    // Logged before anything else happens, so the log keeps the order in which the commands
    // arrived, even when handling one of them causes another.
    log.emplace_back(id, code);
    if (id == kFill && code == BN_CLICKED) SetItemText(kName, "filled by code");
    return CDialogZOLT::OnCommand(id, code);
  }
  void ResizeControls(int dx, int dy) override {
    // The differences are recorded as they come. The OK button then moves by them, while the name
    // box stays in place and only gets wider.
    resizes.emplace_back(dx, dy);
    MoveControl(IDOK, dx, dy, 0, 0);
    MoveControl(kName, 0, 0, dx, 0);
  }
  // Counts by code alone, whichever control sent it. That is enough here, as the dialog has one
  // edit box and one drop-down.
  int Count(int code) const {
    int n = 0;
    for (const auto& e : log) n += e.second == code ? 1 : 0;
    return n;
  }
  std::vector<std::pair<int, int>> log, resizes;

 private:
  bool m_ownMinimum;
};

QRect RectOf(const DialogControl& c) {
  return QRect(c.Rect().left, c.Rect().top, c.Rect().width, c.Rect().height);
}

TEST(DialogHostTest, WidgetsStandAtTheModelsRectanglesAndTheMinimumHolds) {
  // Run once with the template's size as the minimum and once with the dialog's own, since both
  // must end up as window size, minimum size and the model's idea of its size.
  for (bool ownMinimum : {false, true}) {
    HostedRecorder model(ownMinimum);
    DialogHost host(model);
    ASSERT_TRUE(host.start());
    QApplication::processEvents();
    EXPECT_EQ(host.windowTitle(), "Hosted");
    // 160 x 90 units, or the larger minimum the dialog sets (the model hears of the size).
    const QSize expected = ownMinimum ? QSize(270, 250) : QSize(240, 146);
    EXPECT_EQ(host.size(), expected);
    EXPECT_EQ(host.minimumSize(), expected);
    EXPECT_EQ(QSize(model.ClientWidth(), model.ClientHeight()), expected);
    for (const auto& c : model.Controls()) {
      QWidget* w = host.widgetFor(c->Id());
      ASSERT_NE(w, nullptr);
      if (c->Kind() == ControlKind::kComboBox) {
        EXPECT_EQ(w->pos(), RectOf(*c).topLeft());  // closed, as tall as it needs
      } else {
        EXPECT_EQ(w->geometry(), RectOf(*c)) << c->Id();
      }
    }
  }
}

TEST(DialogHostTest, InputReachesTheModelAndCodesChangesReachTheWidgets) {
  HostedRecorder model(false);
  DialogHost host(model);
  ASSERT_TRUE(host.start());
  auto* edit = qobject_cast<QLineEdit*>(host.widgetFor(kName));
  ASSERT_NE(edit, nullptr);
  QTest::keyClicks(edit, "abc");
  EXPECT_EQ(model.GetItemText(kName), "abc");
  // One notification for each key typed, so three letters give three.
  EXPECT_EQ(model.Count(EN_CHANGE), 3);
  // The click is aimed near the left edge, where the square is drawn, since a click past the end
  // of the caption would not toggle the box.
  QTest::mouseClick(host.widgetFor(kCheck), Qt::LeftButton, Qt::NoModifier, QPoint(6, 8));
  EXPECT_TRUE(model.IsButtonChecked(kCheck));
  auto* combo = qobject_cast<QComboBox*>(host.widgetFor(kCombo));
  combo->setFocus();
  QTest::keyClick(combo, Qt::Key_Down);
  // One key press must give exactly one change of selection; a host that echoed the model's change
  // back would be counted twice.
  EXPECT_EQ(model.Count(CBN_SELCHANGE), 1);
  EXPECT_EQ(model.List(kCombo)->GetCurSel(), combo->currentIndex());
  // The button's command makes the model set the name's text, so this goes the whole way round:
  // click, model, and back to the edit widget.
  QTest::mouseClick(host.widgetFor(kFill), Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_EQ(edit->text(), "filled by code");
  EXPECT_EQ(model.Count(EN_CHANGE), 3);  // code's change: no notification
  // The label's mnemonic mark is not shown.
  EXPECT_EQ(qobject_cast<QLabel*>(host.widgetFor(IDC_STATIC))->text(), "Name:");
}

TEST(DialogHostTest, EnterEscAndTheCloseBoxEndTheDialogThroughTheModel) {
  struct Row {
    const char* name;
    std::function<void(DialogHost&)> act;
    int result;
  };
  const Row rows[] = {
      {"Enter", [](DialogHost& h) { QTest::keyClick(h.widgetFor(kName), Qt::Key_Return); }, IDOK},
      {"Esc", [](DialogHost& h) { QTest::keyClick(h.widgetFor(kName), Qt::Key_Escape); }, IDCANCEL},
      {"close box", [](DialogHost& h) { h.close(); }, IDCANCEL},
      {"OK button", [](DialogHost& h) { QTest::mouseClick(h.widgetFor(IDOK), Qt::LeftButton); },
       IDOK},
  };
  // Each way of closing gets a fresh model and window, as a dialog that has ended cannot be used
  // for the next one.
  for (const Row& r : rows) {
    HostedRecorder model(false);
    DialogHost host(model);
    ASSERT_TRUE(host.start());
    r.act(host);
    QApplication::processEvents();
    EXPECT_TRUE(model.IsEnded()) << r.name;
    EXPECT_EQ(model.GetResult(), r.result) << r.name;
    EXPECT_FALSE(host.isVisible()) << r.name;
    EXPECT_EQ(host.result(), r.result) << r.name;
  }
  // A disabled Cancel keeps the window open against the close box.
  HostedRecorder model(false);
  DialogHost host(model);
  ASSERT_TRUE(host.start());
  // The close box works as Cancel does, so with Cancel disabled there is no command to carry out
  // and the dialog goes on.
  model.EnableItem(IDCANCEL, false);
  host.close();
  QApplication::processEvents();
  EXPECT_FALSE(model.IsEnded());
  EXPECT_TRUE(host.isVisible());
}

// In the welcome dialog Down selects "Open an existing file" (not only the focus moves), so
// Enter then opens a file; Up goes back.
TEST(DialogHostTest, ArrowKeysSelectRadioButtons) {
  // The first round stops at the second choice and the second round goes back up, so both the move
  // and its undoing are confirmed by Enter.
  for (const bool back : {false, true}) {
    CDlgStartup model(0, 0);
    DialogHost host(model);
    ASSERT_TRUE(host.start());
    QTest::keyClick(host.widgetFor(CDlgStartup::kNewProjectId), Qt::Key_Down);
    EXPECT_TRUE(model.IsButtonChecked(CDlgStartup::kOpenFileId));
    EXPECT_FALSE(model.IsButtonChecked(CDlgStartup::kNewProjectId));
    EXPECT_TRUE(
        model.GetControl(CDlgStartup::kFileKindListId)->IsEnabled());  // the click's own effect
    EXPECT_EQ(model.GetFocusId(), CDlgStartup::kOpenFileId);
    if (back) QTest::keyClick(host.widgetFor(CDlgStartup::kOpenFileId), Qt::Key_Up);
    // Enter is sent to the control the model holds to be focused, so model and widgets have to
    // agree on the focus for the dialog to end with the right choice.
    QTest::keyClick(host.widgetFor(model.GetFocusId()), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(model.GetResult(), IDOK);
    EXPECT_EQ(model.m_choice, back ? 0 : 1);
  }
}

TEST(DialogHostTest, ResizingMovesTheControlsAndMinimisingChangesNothing) {
  HostedRecorder model(false);
  DialogHost host(model);
  ASSERT_TRUE(host.start());
  QApplication::processEvents();
  const QPoint ok = host.widgetFor(IDOK)->pos();
  // From 240 x 146 to 300 x 200 is a change of 60 and 54, and it must arrive as one call with
  // these differences.
  host.resize(300, 200);
  QApplication::processEvents();
  EXPECT_EQ(model.resizes, (std::vector<std::pair<int, int>>{{60, 54}}));
  EXPECT_EQ(host.widgetFor(IDOK)->pos(), ok + QPoint(60, 54));
  EXPECT_EQ(host.widgetFor(kName)->width(), RectOf(*model.GetControl(kName)).width());
  // Minimising and restoring must not reach the model as a resize; otherwise the controls would be
  // moved for a size the user never chose, and the log would hold more than its one entry.
  host.setWindowState(Qt::WindowMinimized);
  QApplication::processEvents();
  host.setWindowState(Qt::WindowNoState);
  QApplication::processEvents();
  EXPECT_EQ(model.resizes.size(), 1u);
  // The minimum holds against a smaller size.
  host.resize(100, 100);
  QApplication::processEvents();
  EXPECT_EQ(host.size(), QSize(240, 146));
}

TEST(DialogHostTest, AGridWithMoreRowsThanFitShowsItsScrollBar) {
  std::vector<std::vector<double>> xs(1), ys(1);
  // Forty points make more rows than the window can show, which is what the scroll bar needs to
  // appear.
  for (int p = 0; p < 40; ++p) {
    xs[0].push_back(p);
    ys[0].push_back(100.0 - p * 0.1);
  }
  CDlgPlotViewValues model(xs, ys, {"Profile"}, false);
  DialogHost host(model);
  ASSERT_TRUE(host.start());
  QApplication::processEvents();
  SheetView* view = host.sheetFor(CDlgPlotViewValues::kGridId);
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(view->verticalScrollBar()->isVisible());
  EXPECT_GT(view->verticalScrollBar()->maximum(), 0);
  EXPECT_EQ(host.minimumSize(), QSize(200, 150));
}

}  // namespace

}  // namespace dialog_host_test_file
