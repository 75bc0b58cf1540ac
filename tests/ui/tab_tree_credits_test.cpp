// The tab dialog with its pages, the settings tree's slow-click rename and the credits' tick
// rule, all on models; timers advance by hand.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "manual_timers.h"
#include "ui/dialog/credits.h"
#include "ui/dialog/dialog_driver.h"
#include "ui/dialog/tab_dialog.h"
#include "ui/dialog/tree_control.h"

namespace tab_tree_credits_test_file {

namespace {

constexpr int kTabId = 300;
constexpr int kFirstEdit = 11, kSecondEdit = 12, kThirdEdit = 13;

// The label cannot take the focus, so the tab stops are the three edits in this order. All pages
// use the same control ids, so a lookup must go through the page it is meant for.
DialogTemplate PageTemplate(int id, const std::string& title) {
  return DialogTemplate{id,
                        title,
                        180,
                        90,
                        false,
                        {
                            {ControlKind::kStatic, IDC_STATIC, "Name:", 5, 7, 30, 8},
                            {ControlKind::kEdit, kFirstEdit, "", 40, 5, 80, 14},
                            {ControlKind::kEdit, kSecondEdit, "", 40, 25, 80, 14},
                            {ControlKind::kEdit, kThirdEdit, "", 40, 45, 80, 14},
                        }};
}

// Setting `veto` makes the page refuse to be left, which lets a test block a tab switch at will.
class VetoPage : public zrs::CPropertyPageZOLT {
 public:
  using zrs::CPropertyPageZOLT::CPropertyPageZOLT;
  bool OnKillActive() override { return !veto; }
  bool veto = false;
};

// The tab entry here is a placeholder: it supplies the position, and the dialog's constructor then
// puts the real tab control in its place.
const DialogTemplate kOwnerTemplate{
    400,
    "Pages",
    220,
    160,
    false,
    {
        {ControlKind::kTab, kTabId, "", 5, 5, 210, 130},
        {ControlKind::kButton, IDOK, "OK", 110, 140, 50, 14, kStyleDefault},
        {ControlKind::kButton, IDCANCEL, "Cancel", 165, 140, 50, 14},
    }};

// The owner keeps the pages alive and hands the tab control plain pointers to them. Pages are
// added before the dialog begins, the tabs are set up during initialisation, and the callbacks are
// recorded for the tests.
class PagesDialog : public CDialogZOLT, public zrs::TabDialogOwner {
 public:
  explicit PagesDialog(int initialPage) : CDialogZOLT(kOwnerTemplate) {
    for (int i = 0; i < 3; ++i)
      pages.push_back(
          std::make_unique<VetoPage>(PageTemplate(600 + i, "Page " + std::to_string(i + 1))));
    // The placeholder's rectangle must be read before the control is replaced.
    auto tab =
        std::make_unique<zrs::CTabDialogZOLT>(kTabId, "", GetControl(kTabId)->Rect(), kStyleNone);
    tab->SetInitialPage(initialPage);
    for (auto& p : pages) tab->AddPage(p.get());
    // Ownership moves into the dialog and a plain pointer is kept. The local variable hides the
    // member of the same name, hence `this->`.
    this->tab = static_cast<zrs::CTabDialogZOLT*>(ReplaceControl(std::move(tab)));
  }
  bool OnInitDialog() override {
    // The base class initialises the dialog's own controls before the tabs are set up.
    CDialogZOLT::OnInitDialog();
    tab->Setup();
    return true;
  }
  void OnTabDialogReady(zrs::CTabDialogZOLT&) override { ++ready; }
  int OnTabNotify(zrs::CTabDialogZOLT&, int code) override {
    notifications.push_back(code);
    return 0;
  }
  std::vector<std::unique_ptr<VetoPage>> pages;
  zrs::CTabDialogZOLT* tab;
  int ready = 0;
  std::vector<int> notifications;
};

// As an unsigned number -1 is larger than any page index, so it is treated like 5 and falls back
// to the last page, index 2. A signed comparison would let -1 through.
TEST(TabDialog, InitialPageComparedUnsigned) {
  for (const auto& [initial, shown] :
       std::vector<std::pair<int, int>>{{0, 0}, {1, 1}, {2, 2}, {5, 2}, {-1, 2}}) {
    PagesDialog dialog(initial);
    dialog.BeginModal();
    EXPECT_EQ(dialog.tab->GetCurSel(), shown) << initial;
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(dialog.pages[static_cast<size_t>(i)]->IsPageVisible(), i == shown) << initial;
    EXPECT_EQ(dialog.ready, 1);
  }
}

TEST(TabDialog, PagesSitBelowTheTabsAndGrowWithTheControl) {
  PagesDialog dialog(0);
  dialog.BeginModal();
  // This is a copy taken before the move, so the second expectation can be written from the old
  // size: -14 + 30 gives +16 for the width, and -31 + 20 gives -11 for the height.
  const ControlRect tab = dialog.tab->Rect();
  EXPECT_EQ(dialog.pages[1]->PageRect(), (ControlRect{10, 28, tab.width - 14, tab.height - 31}));
  EXPECT_EQ(dialog.tab->TabTexts(), (std::vector<std::string>{"Page 1", "Page 2", "Page 3"}));
  // Page 3 is hidden at this moment, so the check shows that pages out of sight are resized too.
  dialog.MoveControl(kTabId, 0, 0, 30, 20);
  EXPECT_EQ(dialog.pages[2]->PageRect(), (ControlRect{10, 28, tab.width + 16, tab.height - 11}));
}

TEST(TabDialog, TextSurvivesASwitchAndAVetoKeepsTheTab) {
  PagesDialog dialog(0);
  dialog.BeginModal();
  DialogDriver page0(*dialog.pages[0]);
  page0.setText(kFirstEdit, "Mill Creek");
  ASSERT_TRUE(dialog.tab->UserSelectTab(1));
  ASSERT_TRUE(dialog.tab->UserSelectTab(0));
  EXPECT_EQ(dialog.pages[0]->GetItemText(kFirstEdit), "Mill Creek");
  // Each accepted switch sends the changing code and then the changed code, so two switches give
  // four entries.
  EXPECT_EQ(dialog.notifications,
            (std::vector<int>{TCN_SELCHANGING, TCN_SELCHANGE, TCN_SELCHANGING, TCN_SELCHANGE}));

  dialog.notifications.clear();
  // The page is asked before the owner is told, so a refusal stops the switch with no notification
  // sent.
  dialog.pages[0]->veto = true;
  EXPECT_FALSE(dialog.tab->UserSelectTab(2));
  EXPECT_EQ(dialog.tab->GetCurSel(), 0);
  EXPECT_TRUE(dialog.pages[0]->IsPageVisible());
  EXPECT_TRUE(dialog.notifications.empty());  // the parent never hears a vetoed change
  // The ready callback belongs to the setup; switching tabs does not repeat it.
  EXPECT_EQ(dialog.ready, 1);
}

TEST(TabDialog, TabMovesInsideThePageUntilItsBoundary) {
  PagesDialog dialog(0);
  dialog.BeginModal();
  zrs::CPropertyPageZOLT& page = *dialog.pages[0];
  page.UserFocus(kFirstEdit);
  // The argument means backwards, and a true result means that the page has used the key and moved
  // its own focus.
  EXPECT_TRUE(dialog.tab->PreTranslateTab(false));
  EXPECT_EQ(page.GetFocusId(), kSecondEdit);
  EXPECT_TRUE(dialog.tab->PreTranslateTab(false));
  EXPECT_EQ(page.GetFocusId(), kThirdEdit);
  EXPECT_FALSE(dialog.tab->PreTranslateTab(false));  // the last control: the dialog moves on
  // The refused Tab left the focus on the third edit, so going back lands on the second.
  EXPECT_TRUE(dialog.tab->PreTranslateTab(true));
  EXPECT_EQ(page.GetFocusId(), kSecondEdit);
  page.UserFocus(kFirstEdit);
  EXPECT_FALSE(dialog.tab->PreTranslateTab(true));  // Shift+Tab at the first control leaves
  // Switching pages with the focus inside moves it to the new page's first control.
  ASSERT_TRUE(dialog.tab->UserSelectTab(1));
  // The page that was left gives up its focus, and 0 stands for no focused control.
  EXPECT_EQ(page.GetFocusId(), 0);
  EXPECT_EQ(dialog.pages[1]->GetFocusId(), kFirstEdit);
}

// Passing OK or Cancel to the pages must not end them as dialogs of their own; ending is left to
// the owner. The text is set on page 3, which is not the page shown.
TEST(TabDialog, OkAllAndCancelAllReachEveryPage) {
  PagesDialog dialog(0);
  dialog.BeginModal();
  DialogDriver(*dialog.pages[2]).setText(kSecondEdit, "x");
  dialog.tab->OkAll();
  dialog.tab->CancelAll();
  for (auto& p : dialog.pages) EXPECT_FALSE(p->IsEnded());
  EXPECT_TRUE(dialog.tab->CanLeave());
}

// ---------------------------------------------------------------- tree

const DialogTemplate kTreeTemplate{401, "Tree", 150,
                                   150, false,  {{ControlKind::kTree, 2194, "", 5, 5, 140, 140}}};

// The same swap as for the tabs: the template reserves the place, and the real tree control takes
// it over. The dialog records what the tree reports to its owner.
class TreeDialog : public CDialogZOLT, public ProfileDlgQV::TreeControlOwner {
 public:
  TreeDialog() : CDialogZOLT(kTreeTemplate) {
    tree = static_cast<ProfileDlgQV::CTreeCtrlFW*>(
        ReplaceControl(std::make_unique<ProfileDlgQV::CTreeCtrlFW>(
            2194, "", GetControl(2194)->Rect(), kStyleNone)));
  }
  void OnTreeSelChanged(ProfileDlgQV::CTreeCtrlFW&, ProfileDlgQV::TreeItem item) override {
    selections.push_back(item);
  }
  void OnTreeLabelEdited(ProfileDlgQV::CTreeCtrlFW&, const std::string& old,
                         ProfileDlgQV::TreeItem) override {
    // The new text is read back from the tree, so the record also proves that the label was stored
    // before the owner was called. It relies on the edited item being the selected one.
    edits.push_back(old + " -> " + tree->GetItemText(tree->GetSelectedItem()));
  }
  ProfileDlgQV::CTreeCtrlFW* tree;
  std::vector<ProfileDlgQV::TreeItem> selections;
  std::vector<std::string> edits;
};

TEST(TreeControl, ASlowSecondClickRenamesAndADoubleClickDoesNot) {
  using ProfileDlgQV::TreeHit;
  // The manual timers are set up before the dialog, so that they are in place when the tree starts
  // its timer, and they are destroyed after it.
  qv7test::ManualTimers timers;
  TreeDialog dialog;
  const auto a = dialog.tree->InsertItem("User Settings");
  const auto b = dialog.tree->InsertItem("Other", ProfileDlgQV::kTreeRoot, true);
  // The double-click time doubles as the delay of the rename: the tree has to wait that long to
  // know that no second click follows.
  dialog.tree->SetDoubleClickTime(400);
  dialog.tree->UserLButtonDown(a, TreeHit::kLabel);  // selects
  EXPECT_EQ(dialog.selections, (std::vector<ProfileDlgQV::TreeItem>{a}));
  EXPECT_FALSE(dialog.tree->IsEditPending());
  dialog.tree->UserLButtonDown(a, TreeHit::kLabel);  // the selected label again: rename pending
  EXPECT_EQ(timers.IntervalOf(dialog.tree, ProfileDlgQV::kTreeEditTimer), 400);
  // One millisecond short of 400 nothing may happen; the next one starts the edit, and the timer
  // stops after firing once.
  timers.Advance(399);
  EXPECT_EQ(dialog.tree->EditingItem(), 0);
  timers.Advance(1);
  EXPECT_EQ(dialog.tree->EditingItem(), a);
  EXPECT_FALSE(timers.IsRunning(dialog.tree, ProfileDlgQV::kTreeEditTimer));
  // The flag tells whether the edit was cancelled; false stores the text.
  dialog.tree->UserEndLabelEdit("Mine", false);
  EXPECT_EQ(dialog.edits, (std::vector<std::string>{"User Settings -> Mine"}));
  EXPECT_EQ(dialog.tree->GetItemText(a), "Mine");

  // A double click in time cancels the rename and leaves the expanded state alone.
  dialog.tree->UserLButtonDown(a, TreeHit::kLabel);
  dialog.tree->UserLButtonDblClk(a, TreeHit::kLabel);
  // This goes well past the 400 ms, so a rename still pending would have started by now.
  timers.Advance(1000);
  EXPECT_EQ(dialog.tree->EditingItem(), 0);
  dialog.tree->UserLButtonDblClk(b, TreeHit::kLabel);
  EXPECT_FALSE(dialog.tree->IsExpanded(b));
  // A cancelled edit changes nothing; a right click selects.
  dialog.tree->EditLabel(a);
  dialog.tree->UserEndLabelEdit("", true);
  EXPECT_EQ(dialog.tree->GetItemText(a), "Mine");
  // The count still stands at the one earlier rename, so a cancelled edit is not reported to the
  // owner.
  EXPECT_EQ(dialog.edits.size(), 1u);
  dialog.tree->UserRButtonDown(b, TreeHit::kIcon);
  EXPECT_EQ(dialog.tree->GetSelectedItem(), b);
}

// ---------------------------------------------------------------- credits

// Ticks until the line at the index has fully entered (the next line is loaded).
int TicksToEnter(qv7test::ManualTimers& timers, CCredits& credits) {
  const int index = credits.CurrentLineIndex();
  int ticks = 0;
  // The cap keeps a scroller that has stopped from hanging the test; the result is then 1000,
  // which matches no expected height.
  while (credits.CurrentLineIndex() == index && ticks < 1000) {
    timers.Advance(CCredits::kIntervalMs);
    ++ticks;
  }
  return ticks;
}

// One tick feeds one row of pixels, so the tick count equals the line's height: 21 for the heading
// and 15 for a body, plain or blank line. The missing picture takes no ticks, so the index goes
// from 2 straight to 4.
TEST(Credits, LinesEnterByTheirHeightAndRepeat) {
  qv7test::ManualTimers timers;
  CCredits credits(1, "", ControlRect{0, 0, 200, 100}, kStyleNone);
  credits.AddLine(std::string("Heading") + kCreditsHeading);
  credits.AddLine(std::string("Body") + kCreditsBody);
  credits.AddLine("Plain");
  credits.AddBitmapLine(9999);  // no such picture
  credits.AddBlankLine();
  // The first paint starts the timer, so it has to come before any ticks are counted.
  ASSERT_TRUE(credits.OnPaint());
  EXPECT_EQ(timers.IntervalOf(&credits, CCredits::kTimerId), 20);
  EXPECT_EQ(credits.CurrentLineIndex(), 0);
  // The style character at the end chooses the look and is removed from the text that is drawn.
  EXPECT_EQ(credits.CurrentLine().text, "Heading");
  EXPECT_EQ(TicksToEnter(timers, credits), 21);
  EXPECT_EQ(TicksToEnter(timers, credits), 15);
  EXPECT_EQ(credits.CurrentLine().text, "Plain");  // drawn whole: no style character
  EXPECT_EQ(credits.CurrentLine().kind, CreditsLineKind::kBody);
  EXPECT_EQ(TicksToEnter(timers, credits), 15);
  EXPECT_EQ(credits.CurrentLineIndex(), 4);      // the missing bitmap added no gap
  EXPECT_EQ(TicksToEnter(timers, credits), 15);  // the blank line's gap
  EXPECT_EQ(credits.CurrentLineIndex(), 0);      // the first line follows the last

  // Hidden, ticks change nothing; shown again, it goes on where it stopped.
  timers.Advance(5 * CCredits::kIntervalMs);
  // The row count belongs to the current line: the heading has just started again, so five ticks
  // give 5 of its 21 rows.
  EXPECT_EQ(credits.RowsFed(), 5);
  credits.Show(false);
  // Fifty ticks would be enough to finish the heading, so an unchanged 5 shows that the scrolling
  // really stood still.
  timers.Advance(50 * CCredits::kIntervalMs);
  EXPECT_EQ(credits.RowsFed(), 5);
  credits.Show(true);
  timers.Advance(CCredits::kIntervalMs);
  EXPECT_EQ(credits.RowsFed(), 6);
}

TEST(Credits, NothingScrollsWithoutLinesOrBeforeItShows) {
  qv7test::ManualTimers timers;
  CCredits empty(1, "", ControlRect{0, 0, 200, 100}, kStyleNone);
  // Painting succeeds with no lines to show, but no timer is started for it.
  EXPECT_TRUE(empty.OnPaint());
  EXPECT_FALSE(timers.IsRunning(&empty, CCredits::kTimerId));
  CCredits hidden(2, "", ControlRect{0, 0, 200, 100}, kStyleHidden);
  hidden.AddLine("x");
  // Here there is a line, but the control is hidden, so the paint reports false and the timer
  // stays off.
  EXPECT_FALSE(hidden.OnPaint());
  EXPECT_FALSE(timers.IsRunning(&hidden, CCredits::kTimerId));
}

}  // namespace

}  // namespace tab_tree_credits_test_file
