// Modal dialogs and the windows around them, with input sent through the window system (so Qt's
// modality decides what a click reaches): a dialog belongs to the main window even when no window
// is active yet and blocks it; a plot window opened while a dialog runs takes clicks beside it and,
// when the dialog ends, stays shown, passes to the dialog's owner and can still be clicked and
// closed; the main window will not close while a dialog holds unfinished work.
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
      : CDialogZOLT(DialogTemplate{701,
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
  QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier, target->mapTo(window, at));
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
    return g_plotHosts.topLevel.empty() ? nullptr : dynamic_cast<CPlotWindowTop*>(g_plotHosts.topLevel.front());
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

TEST_F(ModalWindowsTest, APlotOpenedFromADialogTakesClicksAndOutlivesTheDialogUnderTheMainWindow) {
  OkCancelDialog dialog;
  std::unique_ptr<EPlot> plot;
  QPointer<CPlotWindowTop> window;
  std::unique_ptr<PressCounter> presses;
  int pressesWhileOpen = 0;
  QRect placeWhileOpen;
  RunModally(dialog, [&](DialogHost& host) {
    plot = std::make_unique<EPlot>(PlotProp::kChartKind, "Total Rating Curve (Performance)", nullptr, true, false);
    window = NewestTopWindow();
    ASSERT_TRUE(window);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.data()));
    presses = std::make_unique<PressCounter>(window->view());
    // The middle half of the main window, whichever window owns it.
    EXPECT_EQ(window->geometry(), QRect(350, 250, 500, 400));
    SystemClick(window->view());
    SystemClick(mainButton);
    pressesWhileOpen = presses->presses;
    placeWhileOpen = window->geometry();
    EndWithOk(host);
  });
  EXPECT_EQ(pressesWhileOpen, 1) << "the dialog blocked its own plot";
  EXPECT_EQ(mainClicks, 0);
  ASSERT_TRUE(window) << "the plot window went with the dialog";
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(window->parentWidget(), &main);
  EXPECT_TRUE(window->isWindow());
  // Kept above the main window by the window system: owned by it, and of a type an X11 window
  // manager keeps above its owner (a plain window type is not).
  ASSERT_NE(window->windowHandle(), nullptr);
  EXPECT_EQ(window->windowHandle()->transientParent(), main.windowHandle());
  EXPECT_EQ(window->windowType(), Qt::Dialog);
  EXPECT_EQ(window->geometry(), placeWhileOpen);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.data()));
  SystemClick(window->view());
  EXPECT_EQ(presses->presses, 2);
  SystemClick(mainButton);
  EXPECT_EQ(mainClicks, 1);
  // Still closable: the frame hears of it and the window goes.
  const int plotId = plot->GetPlotId();
  EXPECT_TRUE(window->close());
  ASSERT_EQ(frame.closed.size(), 1u);
  EXPECT_EQ(frame.closed[0].first, plotId);
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(window.isNull());
}

TEST_F(ModalWindowsTest, APlotOfAnInnerDialogPassesToTheOuterDialogThenToTheMainWindow) {
  OkCancelDialog outer, inner;
  std::unique_ptr<EPlot> plot;
  QPointer<CPlotWindowTop> window;
  std::unique_ptr<PressCounter> presses;
  bool outerOwnsIt = false;
  int pressesAfterInner = 0;
  RunModally(outer, [&](DialogHost& outerHost) {
    RunModally(inner, [&](DialogHost& innerHost) {
      plot = std::make_unique<EPlot>(PlotProp::kChartKind, "XY Series", nullptr, true, false);
      window = NewestTopWindow();
      ASSERT_TRUE(window);
      EXPECT_EQ(window->parentWidget(), &innerHost);
      EndWithOk(innerHost);
    });
    ASSERT_TRUE(window);
    // The outer dialog, still open, owns it now and leaves it usable.
    outerOwnsIt = window->parentWidget() == &outerHost;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.data()));
    presses = std::make_unique<PressCounter>(window->view());
    SystemClick(window->view());
    pressesAfterInner = presses->presses;
    EndWithOk(outerHost);
  });
  EXPECT_TRUE(outerOwnsIt);
  EXPECT_EQ(pressesAfterInner, 1) << "the outer dialog blocked the plot it now owns";
  ASSERT_TRUE(window);
  EXPECT_EQ(window->parentWidget(), &main);
  EXPECT_TRUE(window->isVisible());
}

}  // namespace

}  // namespace modal_windows_test_file
