// RunModal and its bindings: the console runner refuses at once, the scripted runner runs the
// expected dialogs (nested ones from the same queue) and fails a test on an unexpected dialog,
// an unused script or a script that leaves its dialog open; the window registry's weak
// references.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "ui/dialog/dialog_base.h"
#include "ui/dialog/dialog_driver.h"
#include "ui/dialog/modal.h"
#include "ui/scripted_dialogs.h"
#include "ui/window_registry.h"

namespace modal_test_file {

namespace {

// Runs a small dialog through the console runner, through scripts and through a driver used
// directly, then runs the window registry with windows that delete themselves. A script acts on
// its dialog through a DialogDriver, whose clicks reach OnCommand, and the outcome is read back
// from the dialog's public fields. The registry is shared by the whole program, so its test has to
// take away its observer and its windows before it ends.
constexpr int kOpenInner = 1000;

// A dialog whose button 1000 runs another dialog modally.
class Outer : public CDialogZOLT {
 public:
  // Scripts are matched by template id: 150 is the default for the outer dialog, and the nested
  // one passes 151 so the two can be told apart.
  explicit Outer(int templateId = 150)
      : CDialogZOLT(
            DialogTemplate{templateId,
                           "Outer",
                           100,
                           60,
                           false,
                           {{ControlKind::kEdit, 10, "", 5, 5, 80, 12},
                            {ControlKind::kButton, kOpenInner, "More...", 5, 25, 50, 14},
                            {ControlKind::kButton, IDOK, "OK", 5, 42, 40, 14, kStyleDefault},
                            {ControlKind::kButton, IDCANCEL, "Cancel", 50, 42, 40, 14}}}) {}
  bool OnInitDialog() override {
    // Counted before the base class runs, so a test can tell whether a runner ever initialised the
    // dialog.
    ++inits;
    return CDialogZOLT::OnInitDialog();
  }
  int OnCommand(int id, int code) override {
    if (id == kOpenInner && code == BN_CLICKED) {
      Outer inner(151);
      // Blocks until the inner dialog ends, so the outer script's click returns only after the
      // script for 151 has finished.
      innerResult = RunModal(inner);
      // Read while inner is still in scope; its edit text outlasts the end of the modal run but
      // not this block.
      innerText = inner.GetItemText(10);
      return 1;
    }
    return CDialogZOLT::OnCommand(id, code);
  }
  int inits = 0;
  int innerResult = 0;
  std::string innerText;
};

TEST(ModalTest, TheConsoleRunnerCancelsAtOnceWithoutInitialising) {
  Outer dialog;
  testing::internal::CaptureStderr();
  EXPECT_EQ(RunModal(dialog), IDCANCEL);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Outer: this dialog cannot be shown without a window\n");
  EXPECT_EQ(dialog.inits, 0);
}

TEST(ModalTest, ScriptsRunTheExpectedDialogsAndNestedOnesShareTheQueue) {
  qv7test::ScriptedDialogs dialogs;
  // Queue order is opening order: 150 is taken first, and its script's first click then takes 151.
  dialogs
      .Expect(150,
              [](DialogDriver& d) {
                d.click(kOpenInner);  // runs 151 with the next script
                d.click(IDOK);
              })
      .Expect(151, [](DialogDriver& d) {
        d.setText(10, "inner text");
        d.click(IDOK);
      });
  Outer dialog;
  EXPECT_EQ(RunModal(dialog), IDOK);
  EXPECT_EQ(dialog.inits, 1);
  EXPECT_EQ(dialog.innerResult, IDOK);
  EXPECT_EQ(dialog.innerText, "inner text");
  EXPECT_EQ(dialogs.shown(), (std::vector<int>{150, 151}));
}

void RunUnexpected() {
  qv7test::ScriptedDialogs dialogs;
  Outer dialog;
  RunModal(dialog);
}

// The queue holds 151 while Outer opens as 150, so the mismatch is reported before the script
// matters.
void RunWrongTemplate() {
  qv7test::ScriptedDialogs dialogs;
  dialogs.Expect(151, [](DialogDriver& d) { d.pressEscape(); });
  Outer dialog;
  RunModal(dialog);
}

void LeaveOpen() {
  qv7test::ScriptedDialogs dialogs;
  dialogs.Expect(150, [](DialogDriver& d) { d.setText(10, "still open"); });
  Outer dialog;
  RunModal(dialog);
}

// Nothing calls RunModal here, so only the destruction of dialogs can report the unused script,
// which is why it is local to this function.
void NeverShown() {
  qv7test::ScriptedDialogs dialogs;
  dialogs.Expect(150, nullptr);
}

TEST(ModalTest, UnexpectedDialogsUnusedScriptsAndOpenDialogsFailTheTest) {
  // The macro wants exactly one non-fatal failure containing the text, so each helper must provoke
  // a single report.
  EXPECT_NONFATAL_FAILURE(RunUnexpected(), "unexpected dialog 150 \"Outer\"");
  EXPECT_NONFATAL_FAILURE(RunWrongTemplate(), "expected 151");
  EXPECT_NONFATAL_FAILURE(LeaveOpen(), "left it open");
  EXPECT_NONFATAL_FAILURE(NeverShown(), "scripted dialog 150 was never shown");
}

TEST(ModalTest, TheDriverRefusesWhatAUserCouldNotDo) {
  Outer dialog;
  // Begun without RunModal, so no runner or script is involved and the driver can be tested alone.
  ASSERT_TRUE(dialog.BeginModal());
  DialogDriver d(dialog);
  dialog.ShowItem(kOpenInner, false);
  EXPECT_THROW(d.click(kOpenInner), DialogDriverError);
  EXPECT_THROW(d.click(4242), DialogDriverError);
  EXPECT_THROW(d.setText(IDOK, "x"), DialogDriverError);  // a button has no text to type
  EXPECT_THROW(d.resizeBy(10, 10), DialogDriverError);    // a fixed-size dialog
  EXPECT_THROW(d.grid(10), DialogDriverError);
  d.pressEscape();
  EXPECT_THROW(d.pressEnter(), DialogDriverError);  // it has ended
}

class FakeWindow : public ModelessWindow {
 public:
  explicit FakeWindow(std::vector<std::string>& log) : m_log(log) {}
  // Unregistering here covers both CloseWindow and a plain delete, so the registry never keeps a
  // pointer to a freed window.
  ~FakeWindow() override { GetWindowRegistry().Unregister(this); }
  void ShowWindow() override { visible = true; }
  void HideWindow() override { visible = false; }
  void CloseWindow() override {
    m_log.push_back("closed");
    delete this;  // windows delete themselves
  }
  void BringWindowToTop() override { m_log.push_back("top"); }
  bool IsWindowVisible() const override { return visible; }
  bool visible = false;

 private:
  std::vector<std::string>& m_log;
};

TEST(WindowRegistryTest, ReferencesAreWeakAndFindAnswersTheNewest) {
  WindowRegistry& registry = GetWindowRegistry();
  std::vector<std::string> log, events;
  // The observer captures events by reference and must be removed before that vector goes out of
  // scope.
  registry.SetObserver([&](WindowRegistry::Event e, const std::string& kind, WindowRef) {
    events.push_back(kind + ":" + std::to_string(static_cast<int>(e)));
  });
  auto* first = new FakeWindow(log);
  auto* second = new FakeWindow(log);
  const WindowRef a = registry.Register("plot", first);
  const WindowRef b = registry.Register("plot", second);
  EXPECT_EQ(registry.Find("plot"), b);
  EXPECT_EQ(registry.FindAll("plot"), (std::vector<WindowRef>{a, b}));
  EXPECT_EQ(registry.Show(a), 1);
  EXPECT_EQ(registry.IsVisible(a), 1);
  EXPECT_EQ(registry.BringToTop(b), 1);
  EXPECT_EQ(registry.Close(a), 1);
  // The closed window deleted itself: its reference answers 0 and does nothing.
  EXPECT_EQ(registry.Resolve(a), nullptr);
  EXPECT_EQ(registry.Show(a), 0);
  EXPECT_EQ(registry.Close(a), 0);
  EXPECT_EQ(registry.Find("plot"), b);
  // A new window may take the freed slot; the old reference stays dead.
  auto* third = new FakeWindow(log);
  const WindowRef c = registry.Register("image", third);
  // The slot is reused, yet the old reference must not reach the new window, so a slot number
  // alone cannot identify one.
  EXPECT_EQ(c.slot, a.slot);
  EXPECT_EQ(registry.Resolve(a), nullptr);
  EXPECT_EQ(registry.KindOf(c), "image");
  EXPECT_EQ(registry.Find("nothing").slot, -1);
  EXPECT_EQ(log, (std::vector<std::string>{"top", "closed"}));
  // Closing a gives two events, 3 for the request and then 5 as its destructor unregisters it;
  // lookups and calls on the dead reference add none.
  EXPECT_EQ(events, (std::vector<std::string>{"plot:0", "plot:0", "plot:1", "plot:4", "plot:3",
                                              "plot:5", "image:0"}));
  // Removed before the deletes, so the last two unregistrations are not recorded.
  registry.SetObserver(nullptr);
  delete second;
  delete third;
  EXPECT_EQ(registry.LiveCount(), 0u);
}

}  // namespace

}  // namespace modal_test_file
