// The numeric edits through the real line edit: QTest keys, the desktop clipboard and Tab
// between edits of a dialog shown by DialogHost.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>

#include "gui/views/control_views.h"
#include "gui/dialog_host.h"
#include "ui/dialog/edit_controls.h"

namespace edit_views_test_file {

namespace {

constexpr int kValueId = 1001, kNextId = 1002, kCountId = 1003;

// The edits stand in the order the Tab test walks them: Tab from kValueId must land on kNextId,
// and Shift+Tab must come back.
const DialogTemplate kTemplate{
    510,
    "Numbers",
    160,
    80,
    false,
    {
        {ControlKind::kEdit, kValueId, "", 10, 10, 60, 14},
        {ControlKind::kEdit, kNextId, "", 80, 10, 60, 14},
        {ControlKind::kEdit, kCountId, "", 10, 30, 60, 14},
        {ControlKind::kButton, IDOK, "OK", 50, 60, 50, 14, kStyleDefault},
        {ControlKind::kButton, IDCANCEL, "Cancel", 105, 60, 50, 14},
    }};

class NumbersDialog : public CDialogZOLT {
 public:
  // Replaces the template's plain edits with numeric ones. This happens before the fixture builds
  // its DialogHost, so the host starts on the numeric controls.
  NumbersDialog() : CDialogZOLT(kTemplate) {
    value = SubclassDlgItem<CEditZOLTFloat>(*this, kValueId);
    next = SubclassDlgItem<CEditZOLTFloat>(*this, kNextId);
    count = SubclassDlgItem<CEditZOLTInt>(*this, kCountId);
  }
  CEditZOLTFloat* value;
  CEditZOLTFloat* next;
  CEditZOLTInt* count;
};

class EditViewsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host = std::make_unique<DialogHost>(dialog);
    ASSERT_TRUE(host->start());
    host->activateWindow();
    // Keyboard focus needs an active window: without this wait, hasFocus() and the Tab steps could
    // fail for reasons unrelated to the edits.
    ASSERT_TRUE(QTest::qWaitForWindowActive(host.get()));
  }
  QLineEdit* Line(int id) { return qobject_cast<QLineEdit*>(host->widgetFor(id)); }
  // The edit focused, its text set by code, the caret at the end.
  QLineEdit* Prepare(int id, const std::string& text) {
    QLineEdit* line = Line(id);
    line->setFocus();
    QApplication::processEvents();
    // The text enters through the control, not the widget, so refresh() has to follow before the
    // line edit is used. The cast holds only for the three edit ids; a button's id must not be
    // passed.
    static_cast<CEditZOLT*>(dialog.GetControl(id))->SetWindowText(text);
    host->refresh();
    QTest::keyClick(line, Qt::Key_End);
    return line;
  }

  NumbersDialog dialog;
  // Declared after dialog, so it is destroyed first, while the dialog it was built on still
  // exists.
  std::unique_ptr<DialogHost> host;
};

TEST_F(EditViewsTest, TypedCharactersPassTheModelsFilter) {
  struct Case {
    const char* before;
    char typed;
    const char* after;
  };
  // A second 'e' and a full stop after the exponent are refused, while '-' directly after 'e' is
  // accepted. "2" + '5' giving "25" also shows that the caret stood at the end; at the start it
  // would give "52".
  const Case cases[] = {
      {"", 'e', "e"},      {"1e5", 'e', "1e5"}, {"1e", '-', "1e-"},
      {"1e5", '.', "1e5"}, {"1", 'q', "1"},     {"2", '5', "25"},
  };
  for (const Case& c : cases) {
    QLineEdit* line = Prepare(kValueId, c.before);
    QTest::keyClick(line, c.typed);
    EXPECT_EQ(line->text().toStdString(), c.after) << c.before << " + " << c.typed;
    EXPECT_EQ(dialog.value->Text(), c.after);
  }
}

TEST_F(EditViewsTest, PastesOfOtherCharactersAreRefused) {
  QLineEdit* line = Prepare(kValueId, "");
  QApplication::clipboard()->setText("1,5");
  QTest::keyClick(line, Qt::Key_V, Qt::ControlModifier);
  // One bad character refuses the whole paste: neither "1" nor "15" is left behind.
  EXPECT_EQ(line->text(), "");
  QApplication::clipboard()->setText("2.5");
  QTest::keyClick(line, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(line->text(), "2.5");
  QLineEdit* count = Prepare(kCountId, "");
  // The clipboard still holds "2.5" from the float edit's paste.
  QTest::keyClick(count, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(count->text(), "");  // no full stop in an integer edit
}

TEST_F(EditViewsTest, TabAwayClampsIntoTheRangeAndEscRestores) {
  dialog.value->SetRange(0, 10);
  QLineEdit* line = Prepare(kValueId, "");
  QTest::keyClicks(line, "25");
  QTest::keyClick(line, Qt::Key_Tab);
  QApplication::processEvents();
  EXPECT_TRUE(Line(kNextId)->hasFocus());
  // The typed 25 lies above the range 0 to 10, so leaving the edit pulls it to the upper limit,
  // shown as "10.0".
  EXPECT_EQ(dialog.value->GetDoubleValue(), 10.0);
  EXPECT_EQ(line->text(), "10.0");
  // Back by Shift+Tab: the text is selected whole, Backspace clears it, Esc restores it.
  QTest::keyClick(Line(kNextId), Qt::Key_Backtab);
  QApplication::processEvents();
  ASSERT_TRUE(line->hasFocus());
  EXPECT_EQ(line->selectedText(), "10.0");
  QTest::keyClick(line, Qt::Key_Backspace);
  EXPECT_EQ(dialog.value->Text(), "");
  // The first Esc is used up by restoring the text the edit had when it regained focus, so the
  // dialog stays open. With nothing left to restore, the second one cancels the dialog.
  QTest::keyClick(line, Qt::Key_Escape);
  EXPECT_EQ(line->text(), "10.0");
  EXPECT_FALSE(dialog.IsEnded());
  QTest::keyClick(line, Qt::Key_Escape);
  EXPECT_TRUE(dialog.IsEnded());
  EXPECT_EQ(dialog.GetResult(), IDCANCEL);
}

}  // namespace

}  // namespace edit_views_test_file
