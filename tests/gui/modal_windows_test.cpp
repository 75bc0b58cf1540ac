// Modal dialogs and the windows around them, with input sent through the window system (so Qt's
// modality decides what a click reaches): a dialog belongs to the main window even when no window
// is active yet and blocks it; a plot window opened while a dialog runs takes clicks beside it,
// stays above it, closes on Escape and goes with the dialog; the main window will not close while
// a dialog holds unfinished work.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include "gui/dialog_host.h"
#include "gui/plot_windows.h"
#include "plot_fixtures.h"
#include "ui/plot/plot_properties.h"
#include "ui/plot_frame_link.h"

namespace modal_windows_test_file {

namespace {

class OkCancelDialog : public CDialogZOLT {
 public:
  OkCancelDialog()
      : CDialogZOLT(
            DialogTemplate{701,
                           "Results",
                           160,
                           60,
                           false,
                           {{ControlKind::kButton, IDOK, "OK", 50, 40, 50, 14, kStyleDefault},
                            {ControlKind::kButton, IDCANCEL, "Cancel", 105, 40, 50, 14}}}) {}
};

// Counts the mouse presses that reach a widget.
class PressCounter : public QObject {
 public:
  explicit PressCounter(QWidget* widget) { widget->installEventFilter(this); }
  int presses = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::MouseButtonPress) ++presses;
    return false;
  }
};

// A click as the window system delivers it: a window a modal dialog blocks never sees it.
void SystemClick(QWidget* target, QPoint at = QPoint(-1, -1)) {
  if (at.x() < 0) at = target->rect().center();
  QWidget* window = target->window();
  ASSERT_NE(window->windowHandle(), nullptr);
  QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                    target->mapTo(window, at));
}

// Runs the dialog modally, as the program does; the body runs inside the dialog's loop and must
// end the dialog.
int RunModally(CDialogZOLT& dialog, const std::function<void(DialogHost&)>& body) {
  QTimer::singleShot(0, [body] {
    auto* host = qobject_cast<DialogHost*>(QApplication::activeModalWidget());
    if (!host) {
      ADD_FAILURE() << "no modal dialog is running";
      return;
    }
    ASSERT_TRUE(QTest::qWaitForWindowExposed(host));
    body(*host);
  });
  QtModalRunner runner;
  return runner.Run(dialog);
}

void EndWithOk(DialogHost& host) { QTest::mouseClick(host.widgetFor(IDOK), Qt::LeftButton); }

class ModalWindowsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    qv7test::ResetPlotSuiteState();
    SetPlotHostFactory(&factory);
    main.setGeometry(100, 50, 1000, 800);
    mainButton = new QPushButton("Menu", &main);
    mainButton->setGeometry(10, 10, 80, 24);
    QObject::connect(mainButton, &QPushButton::clicked, [this] { ++mainClicks; });
    SetPlotMainWindow(&main);
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
  }
  void TearDown() override {
    SetPlotHostFactory(nullptr);
    SetPlotMainWindow(nullptr);
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    qv7test::ResetPlotSuiteState();
  }
  CPlotWindowTop* NewestTopWindow() {
    return g_plotHosts.topLevel.empty()
               ? nullptr
               : dynamic_cast<CPlotWindowTop*>(g_plotHosts.topLevel.front());
  }

  QtPlotHostFactory factory;
  qv7test::PlotFrameLink frame;
  QWidget main;
  QPushButton* mainButton = nullptr;
  int mainClicks = 0;
};

TEST_F(ModalWindowsTest, ADialogOpenedBeforeAnyWindowIsActiveStillBelongsToAndBlocksTheMainWindow) {
  SystemClick(mainButton);
  ASSERT_EQ(mainClicks, 1);  // the main window takes clicks on its own
  // The start-up case: the main window is shown but the event loop has activated nothing yet.
  QApplication::setActiveWindow(nullptr);
  OkCancelDialog dialog;
  QWidget* owner = nullptr;
  const int result = RunModally(dialog, [&](DialogHost& host) {
    owner = host.parentWidget();
    SystemClick(mainButton);
    SystemClick(mainButton);
    EndWithOk(host);
  });
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(owner, &main);
  EXPECT_EQ(mainClicks, 1) << "the main window took clicks while the dialog was open";
  SystemClick(mainButton);
  EXPECT_EQ(mainClicks, 2);
}

TEST_F(ModalWindowsTest, ADialogsPlotTakesClicksBesideItStaysAboveItAndClosesWithIt) {
  OkCancelDialog dialog;
  std::unique_ptr<EPlot> plot, second;
  QPointer<CPlotWindowTop> window, other;
  int pressesWhileOpen = 0;
  bool besideDialog = false, onScreen = false, ownedByDialog = false, escapeClosed = false;
  RunModally(dialog, [&](DialogHost& host) {
    plot = std::make_unique<EPlot>(PlotProp::kChartKind, "Total Rating Curve (Performance)",
                                   nullptr, true, false);
    window = NewestTopWindow();
    ASSERT_TRUE(window);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.data()));
    PressCounter presses(window->view());
    SystemClick(window->view());
    SystemClick(mainButton);
    pressesWhileOpen = presses.presses;
    // Beside the dialog, whose OK and Cancel stay in sight, and within the screen.
    besideDialog = !window->frameGeometry().intersects(host.frameGeometry());
    onScreen = window->screen()->availableGeometry().contains(window->geometry());
    // Kept above the dialog by the window system: owned by it, of a type an X11 window manager
    // keeps above its owner.
    ownedByDialog = window->parentWidget() == &host && window->windowType() == Qt::Dialog &&
                    window->windowHandle() &&
                    window->windowHandle()->transientParent() == host.windowHandle();
    // Escape closes a plot as its close box does.
    second = std::make_unique<EPlot>(PlotProp::kChartKind, "XY Series", nullptr, true, false);
    other = NewestTopWindow();
    if (other && other != window) {
      QTest::keyClick(other.data(), Qt::Key_Escape);
      QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      escapeClosed = other.isNull();
    }
    EndWithOk(host);
  });
  EXPECT_EQ(pressesWhileOpen, 1) << "the dialog blocked its own plot";
  EXPECT_EQ(mainClicks, 0);
  EXPECT_TRUE(besideDialog);
  EXPECT_TRUE(onScreen);
  EXPECT_TRUE(ownedByDialog);
  EXPECT_TRUE(escapeClosed);
  // The dialog's plots went with it; the frame heard of each.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(window.isNull());
  ASSERT_EQ(frame.closed.size(), 2u);
  EXPECT_EQ(frame.closed[1].first, plot->GetPlotId());
}

TEST_F(ModalWindowsTest, APlotOfAnInnerDialogClosesWithItAndTheOuterDialogStays) {
  OkCancelDialog outer, inner;
  std::unique_ptr<EPlot> plot;
  QPointer<CPlotWindowTop> window;
  bool innerOwnsIt = false, goneWithInner = false, outerOpen = false;
  RunModally(outer, [&](DialogHost& outerHost) {
    RunModally(inner, [&](DialogHost& innerHost) {
      plot = std::make_unique<EPlot>(PlotProp::kChartKind, "XY Series", nullptr, true, false);
      window = NewestTopWindow();
      innerOwnsIt = window && window->parentWidget() == &innerHost;
      EndWithOk(innerHost);
    });
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    goneWithInner = window.isNull();
    outerOpen = outerHost.isVisible();
    EndWithOk(outerHost);
  });
  EXPECT_TRUE(innerOwnsIt);
  EXPECT_TRUE(goneWithInner);
  EXPECT_TRUE(outerOpen);
}

}  // namespace

}  // namespace modal_windows_test_file
