// The dialog base as a model: dialog units, the designed size as the minimum, the resize hook,
// Help by template, and the rule that only user input notifies (edits, buttons, radio groups,
// combos, focus, Enter, Esc and the close box, grids), with data exchange between members and
// controls.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "scripted_desktop.h"
#include "ui/dialog/dialog_base.h"
#include "ui/dialog/dialog_driver.h"
#include "ui/scripted_dialogs.h"

namespace dialog_base_test_file {

namespace {

using Log = std::vector<std::pair<int, int>>;

// A, B and C run from 301 to 303 and form one radio group; 311 stands apart so that the tests can
// tell a neighbouring group from the same one.
enum : int {
  kEdit = 101,
  kDigits = 102,
  kReadOnly = 103,
  kCheck = 201,
  kRadioA = 301,
  kRadioB,
  kRadioC,
  kRadioOther = 311,
  kCombo = 401,
  kList = 501,
  kGrid = 601,
};

// The order of the controls matters: a radio group starts at a button with kStyleGroup and runs to
// the next such button, so A, B and C belong together and D is alone. The id is a parameter
// because Help picks its topic by template. The 200 x 120 units become 300 x 195 pixels, the start
// size the tests below count from.
DialogTemplate RecorderTemplate(int id) {
  return DialogTemplate{
      id,
      "Recorder",
      200,
      120,
      true,
      {
          {ControlKind::kEdit, kEdit, "", 5, 5, 60, 12},
          {ControlKind::kEdit, kDigits, "", 70, 5, 60, 12, kStyleDigitsOnly},
          {ControlKind::kEdit, kReadOnly, "fixed", 135, 5, 60, 12, kStyleReadOnly},
          {ControlKind::kCheckBox, kCheck, "Check", 5, 20, 60, 10},
          {ControlKind::kRadioButton, kRadioA, "A", 5, 32, 30, 10, kStyleGroup},
          {ControlKind::kRadioButton, kRadioB, "B", 40, 32, 30, 10},
          {ControlKind::kRadioButton, kRadioC, "C", 75, 32, 30, 10},
          {ControlKind::kStatic, IDC_STATIC, "Other:", 110, 33, 30, 8},
          {ControlKind::kRadioButton, kRadioOther, "D", 140, 32, 30, 10, kStyleGroup},
          {ControlKind::kComboBox, kCombo, "", 5, 45, 60, 50, kStyleDropDownList},
          {ControlKind::kListBox, kList, "", 70, 45, 60, 30},
          {ControlKind::kGrid, kGrid, "", 5, 62, 60, 30},
          {ControlKind::kButton, IDOK, "OK", 40, 100, 50, 14, kStyleDefault},
          {ControlKind::kButton, IDCANCEL, "Cancel", 95, 100, 50, 14},
          {ControlKind::kButton, IDHELP, "Help", 150, 100, 45, 14},
      }};
}

// Logs what the base sends to its hooks, in order of arrival, so that a test can compare whole
// sequences and also prove that nothing was sent.
class Recorder : public CDialogZOLT {
 public:
  // The lists are filled here, before BeginModal, because the first data exchange selects combo
  // item 1 and needs "Gravel" to be there.
  explicit Recorder(int templateId = 244) : CDialogZOLT(RecorderTemplate(templateId)) {
    List(kCombo)->AddString("Sand");
    List(kCombo)->AddString("Gravel");
    List(kList)->AddString("One");
    List(kList)->AddString("Two");
    CSpreadSheetZOLT& grid = *Grid(kGrid);
    grid.SetColumnCount(2);
    grid.SetRowCount(2);
  }
  // Logged first and then handed to the base, so the dialog still acts on its buttons as it would
  // without the recorder.
  int OnCommand(int id, int code) override {
    log.emplace_back(id, code);
    return CDialogZOLT::OnCommand(id, code);
  }
  int OnGridNotify(int id, int code, int row, int col) override {
    gridLog.push_back({id, code, row, col});
    return 0;
  }
  void ResizeControls(int dx, int dy) override { resizes.emplace_back(dx, dy); }
  // One list of exchanges serves both directions: members fill the controls when the dialog
  // begins, and the controls are read back on OK. The radio member is an index within the group
  // that starts at kRadioA, so 2 means kRadioC.
  void DoDataExchange(DataExchange& dx) override {
    DDX_Text(dx, kEdit, text);
    DDX_Check(dx, kCheck, checked);
    DDX_Radio(dx, kRadioA, radio);
    DDX_CBIndex(dx, kCombo, material);
  }
  // Counts a code over every control together, so the edit's and the digits edit's changes add up
  // in one number.
  int Count(int code) const {
    int n = 0;
    for (const auto& e : log) n += e.second == code ? 1 : 0;
    return n;
  }

  Log log;
  // Each entry holds id, code, row and column.
  std::vector<std::vector<int>> gridLog;
  std::vector<std::pair<int, int>> resizes;
  // Chosen to differ from what an untouched dialog would show, so that the exchange at the start
  // can be seen.
  std::string text = "start";
  int checked = 1, radio = 2, material = 1;
};

TEST(DialogUnitsTest, OneRuleForSizesAndControlEdges) {
  // Each row is units, x pixels, y pixels. A unit is 1.5 pixels across and 1.625 down, with halves
  // rounded up: 3 units give 4.5, so 5, and 4 units down give 6.5, so 7.
  const int rows[][3] = {{0, 0, 0}, {1, 2, 2},       {3, 5, 5},
                         {4, 6, 7}, {192, 288, 164}, {254, 381, 278}};
  for (const auto& r : rows) {
    EXPECT_EQ(DialogUnitsToPixelsX(r[0]), r[1]) << r[0];
    // The last two rows hold real dialog sizes, 192 x 101 and 254 x 171, so their y column belongs
    // to another unit count than the first column: 101 * 1.625 = 164.125 gives 164.
    EXPECT_EQ(DialogUnitsToPixelsY(r[0] == 192 ? 101 : r[0] == 254 ? 171 : r[0]), r[2]) << r[0];
  }
  // The edit at (45, 22) sized 105 x 14 units: edges 67.5, 35.75, 225 and 58.5 px, rounded.
  CDialogZOLT dialog(
      DialogTemplate{1, "t", 192, 101, false, {{ControlKind::kEdit, 7, "", 45, 22, 105, 14}}});
  // Width and height are differences of rounded edges: 225 - 68 = 157 and 59 - 36 = 23. Converting
  // the 105 units on their own would give 157.5, so 158, and the right edge would be off by a
  // pixel.
  EXPECT_EQ(dialog.GetControl(7)->Rect(), (ControlRect{68, 36, 157, 23}));
  EXPECT_EQ(dialog.DesignedWidth(), 288);
  EXPECT_EQ(dialog.DesignedHeight(), 164);
}

TEST(DialogBaseTest, TheMinimumIsTheDesignedSizeUnlessTheDialogSetsOne) {
  Recorder dialog;
  int w = 0, h = 0;
  // No minimum is in force until the dialog has begun.
  EXPECT_FALSE(dialog.GetMinTrackSize(w, h));
  ASSERT_TRUE(dialog.BeginModal());
  ASSERT_TRUE(dialog.GetMinTrackSize(w, h));
  EXPECT_EQ(w, 300);  // 200 units
  EXPECT_EQ(h, 195);  // 120 units
  DialogDriver driver(dialog);
  driver.resizeBy(-1000, -1000);
  EXPECT_EQ(dialog.ClientWidth(), 300);
  EXPECT_EQ(dialog.ClientHeight(), 195);
  // An explicit minimum replaces the designed one in both directions: 270 is below the designed
  // 300 and 250 above the designed 195. The next shrink therefore ends taller than the dialog was
  // before it.
  dialog.SetMinWindowSize(270, 250);
  ASSERT_TRUE(dialog.GetMinTrackSize(w, h));
  EXPECT_EQ(std::make_pair(w, h), std::make_pair(270, 250));
  driver.resizeBy(-1000, -1000);
  EXPECT_EQ(std::make_pair(dialog.ClientWidth(), dialog.ClientHeight()), std::make_pair(270, 250));
}

TEST(DialogBaseTest, ResizeControlsGetsTheChangeAndMinimisingRestoresAtMostOnce) {
  struct Row {
    const char* name;
    std::vector<std::vector<int>> sizes;  // size type, width, height
    std::vector<std::pair<int, int>> calls;
  };
  // Changes are measured from the last size that was not minimised, starting at 300 x 195.
  // Minimising makes no call and leaves that size alone, so restoring to 310 x 195 reports 10, 0
  // and restoring to the same size reports nothing.
  const Row rows[] = {
      {"grow", {{SIZE_RESTORED, 330, 205}}, {{30, 10}}},
      {"same size", {{SIZE_RESTORED, 300, 195}}, {}},
      {"minimise and restore", {{SIZE_MINIMIZED, 0, 0}, {SIZE_RESTORED, 300, 195}}, {}},
      {"restore bigger", {{SIZE_MINIMIZED, 0, 0}, {SIZE_RESTORED, 310, 195}}, {{10, 0}}},
      {"maximise then back",
       {{SIZE_MAXIMIZED, 800, 600}, {SIZE_RESTORED, 300, 195}},
       {{500, 405}, {-500, -405}}},
  };
  for (const Row& r : rows) {
    // A new dialog for each row, because every change is relative to the size before it.
    Recorder dialog;
    ASSERT_TRUE(dialog.BeginModal());
    for (const auto& s : r.sizes) dialog.OnSize(s[0], s[1], s[2]);
    EXPECT_EQ(dialog.resizes, r.calls) << r.name;
  }
  // No minimum in force before initialisation: no call.
  Recorder early;
  early.OnSize(SIZE_RESTORED, 500, 500);
  EXPECT_TRUE(early.resizes.empty());
}

TEST(DialogBaseTest, MoveControlShiftsAndStretches) {
  Recorder dialog;
  // A copy, since the control's own rectangle changes with the move below.
  const ControlRect before = dialog.GetControl(IDOK)->Rect();
  // The first pair of numbers shifts the control, the second makes it wider and taller.
  dialog.MoveControl(IDOK, 5, 7, 0, 0);
  dialog.MoveControl(kGrid, 0, 0, 20, 30);
  dialog.MoveControl(9999, 1, 1, 1, 1);  // no such control: nothing
  EXPECT_EQ(dialog.GetControl(IDOK)->Rect(),
            (ControlRect{before.left + 5, before.top + 7, before.width, before.height}));
  const ControlRect grid = dialog.GetControl(kGrid)->Rect();
  // 90 is the designed width: the edges at 5 and 65 units fall on 7.5 and 97.5 pixels, rounded to
  // 8 and 98.
  EXPECT_EQ(grid.width, 90 + 20);
  // The grid's client area follows, inside its border.
  EXPECT_EQ(dialog.Grid(kGrid)->GetClientWidth(), grid.width - 2 * CGridControl::kBorder);
}

// A fixed-size window as narrow as its template would cut its title in the title bar ("Roadway
// P...ert Stations"): it grows to the title's bold width and the bar's allowance, its controls
// moved to the middle; a wide enough window, a resizable one and an untitled one keep their size.
TEST(DialogBaseTest, AFixedWindowGrowsToShowItsWholeTitle) {
  const struct {
    const char* title;
    bool resizable;
    int width;  // dialog units
    bool grows;
  } cases[] = {
      {"Roadway Profile Culvert Stations", false, 100, true},
      {"Roadway Profile Culvert Stations", true, 100, false},
      {"Short", false, 120, false},
      {"Roadway Profile Culvert Stations", false, 280, false},
      {"", false, 20, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    CDialogZOLT dialog(DialogTemplate{250,
                                      c.title,
                                      c.width,
                                      60,
                                      c.resizable,
                                      {{ControlKind::kButton, IDOK, "OK", 10, 40, 50, 14}}});
    ASSERT_TRUE(dialog.BeginModal());
    // Measured after BeginModal but before WidenForTitle, so the growth below comes from that call
    // alone.
    const int designed = dialog.ClientWidth();
    const int left = dialog.GetControl(IDOK)->Rect().left;
    EXPECT_EQ(dialog.WidenForTitle(), c.grows);
    // Headless, a character is 7 px wide; the title bar's font a quarter larger.
    const int needed = 7 * static_cast<int>(std::string(c.title).size()) * 125 / 100 +
                       CDialogZOLT::kTitleBarAllowance;
    // The long title has 32 characters: 7 * 32 = 224 pixels, a quarter more is 280, plus the
    // allowance. A dialog of 100 units is 150 pixels wide and must grow; one of 280 units is 420
    // and has room.
    if (c.grows) {
      EXPECT_EQ(dialog.ClientWidth(), needed);
      // Half of the added width goes to the left of the controls, which keeps them in the middle.
      EXPECT_EQ(dialog.GetControl(IDOK)->Rect().left, left + (needed - designed) / 2);
    } else {
      EXPECT_EQ(dialog.ClientWidth(), designed);
      EXPECT_EQ(dialog.GetControl(IDOK)->Rect().left, left);
    }
  }
}

TEST(DialogBaseTest, HelpAsksForTheTopicOfTheTemplate) {
  // Template id and expected topic; a template without a topic asks for 0.
  const int rows[][2] = {{244, 28}, {211, 9}, {4321, 0}};
  for (const auto& r : rows) {
    // Created anew for each row, so the topics compared below come from this dialog only.
    qv7test::RecordingHelp help;
    qv7test::ScriptedDialogs dialogs;
    dialogs.Expect(r[0], [](DialogDriver& d) {
      // Help leaves the dialog open, so Esc is still needed to end it, and the result is IDCANCEL.
      d.click(IDHELP);
      d.pressEscape();
    });
    Recorder dialog(r[0]);
    EXPECT_EQ(RunModal(dialog), IDCANCEL);
    EXPECT_EQ(help.topics(), std::vector<int>{r[1]}) << "template " << r[0];
  }
}

TEST(DialogBaseTest, OnlyUserInputNotifies) {
  qv7test::BeepCounter beeps;
  Recorder dialog;
  ASSERT_TRUE(dialog.BeginModal());
  // Code's changes.
  dialog.SetItemText(kEdit, "by code");
  dialog.CheckButton(kCheck, false);
  dialog.List(kCombo)->SetCurSel(0);
  dialog.Grid(kGrid)->SetText(1, 1, "x");
  dialog.SetFocusControl(kList);
  EXPECT_TRUE(dialog.log.empty());
  EXPECT_TRUE(dialog.gridLog.empty());

  DialogDriver d(dialog);
  EXPECT_TRUE(d.setText(kEdit, "1.5 ft"));
  // Setting a whole text counts as one change, while typing below notifies once per character: 1 +
  // 3 = 4.
  EXPECT_EQ(dialog.Count(EN_CHANGE), 1);
  EXPECT_TRUE(d.typeText(kEdit, "abc"));
  EXPECT_EQ(dialog.Count(EN_CHANGE), 4);
  EXPECT_EQ(dialog.GetItemText(kEdit), "1.5 ftabc");
  // A digits-only edit refuses other characters with a beep and no notification.
  EXPECT_FALSE(d.typeText(kDigits, "12a3"));
  EXPECT_EQ(dialog.GetItemText(kDigits), "123");
  // Three accepted digits bring 4 to 7. The refused letter does not stop the typing, since the 3
  // after it still arrives.
  EXPECT_EQ(dialog.Count(EN_CHANGE), 7);
  EXPECT_EQ(beeps.count(), 1);
  // The driver throws where a user could not act: a read-only edit, a disabled check box, an item
  // that is not in the list.
  EXPECT_THROW(d.setText(kReadOnly, "x"), DialogDriverError);
  dialog.EnableItem(kCheck, false);
  EXPECT_THROW(d.click(kCheck), DialogDriverError);
  EXPECT_THROW(d.choose(kCombo, "Cobbles"), DialogDriverError);

  dialog.log.clear();
  d.choose(kCombo, "Gravel");
  d.choose(kList, 1);
  d.check(kRadioB);
  // Typing left the focus in the digits edit, so its loss comes first. Each list then reports
  // gaining focus, the selection and losing focus, while the radio button reports only its click.
  EXPECT_EQ(dialog.log, (Log{{kDigits, EN_KILLFOCUS},
                             {kCombo, CBN_SETFOCUS},
                             {kCombo, CBN_SELCHANGE},
                             {kCombo, CBN_KILLFOCUS},
                             {kList, LBN_SETFOCUS},
                             {kList, LBN_SELCHANGE},
                             {kList, LBN_KILLFOCUS},
                             {kRadioB, BN_CLICKED}}));
  EXPECT_EQ(dialog.GetItemText(kCombo), "Gravel");
}

// Arrow keys on a radio button select the next usable one of its group, round its ends, with
// the click's notification; another group and other controls are left alone.
TEST(DialogBaseTest, ArrowKeysSelectTheNextRadioOfTheGroup) {
  Recorder dialog;
  ASSERT_TRUE(dialog.BeginModal());
  struct Step {
    int from, step, checked;
  };
  const Step steps[] = {{kRadioA, 1, kRadioB},
                        {kRadioB, 1, kRadioC},
                        {kRadioC, 1, kRadioA},
                        {kRadioA, -1, kRadioC},
                        {kRadioC, -1, kRadioB}};
  for (const Step& s : steps) {
    dialog.UserFocus(s.from);  // the key comes to the focused button
    // Cleared after the focus move, so that the log holds only what the arrow key causes.
    dialog.log.clear();
    EXPECT_TRUE(dialog.UserArrowKey(s.from, s.step));
    for (int id : {kRadioA, kRadioB, kRadioC})
      EXPECT_EQ(dialog.IsButtonChecked(id), id == s.checked) << s.from;
    // The focus moves along with the selection, so a further arrow key would start from the new
    // button.
    EXPECT_EQ(dialog.GetFocusId(), s.checked);
    EXPECT_EQ(dialog.log, (Log{{s.checked, BN_CLICKED}}));
  }
  dialog.EnableItem(kRadioB, false);
  EXPECT_TRUE(dialog.UserArrowKey(kRadioA, 1));
  EXPECT_TRUE(dialog.IsButtonChecked(kRadioC));  // past the disabled one
  const bool other = dialog.IsButtonChecked(kRadioOther);
  // The key counts as handled even though there is nowhere to go; the check box below returns
  // false because it is no radio button.
  EXPECT_TRUE(dialog.UserArrowKey(kRadioOther, 1));  // alone in its group
  EXPECT_EQ(dialog.IsButtonChecked(kRadioOther), other);
  EXPECT_TRUE(dialog.IsButtonChecked(kRadioC));
  EXPECT_FALSE(dialog.UserArrowKey(kCheck, 1));
}

TEST(DialogBaseTest, RadioGroupsEndAtTheNextGroupAndExchangeWithMembers) {
  Recorder dialog;
  ASSERT_TRUE(dialog.BeginModal());
  // Members into controls at initialisation.
  EXPECT_EQ(dialog.GetItemText(kEdit), "start");
  EXPECT_TRUE(dialog.IsButtonChecked(kCheck));
  EXPECT_TRUE(dialog.IsButtonChecked(kRadioC));
  EXPECT_EQ(dialog.GetItemText(kCombo), "Gravel");
  DialogDriver d(dialog);
  d.click(kRadioOther);
  d.click(kRadioA);
  EXPECT_TRUE(dialog.IsButtonChecked(kRadioA));
  EXPECT_FALSE(dialog.IsButtonChecked(kRadioC));
  EXPECT_TRUE(dialog.IsButtonChecked(kRadioOther));  // another group
  // A value no button stands for, so the 0 read back must come from the control.
  int value = -5;
  ExchangeRadio(dialog, kRadioA, value, true);
  EXPECT_EQ(value, 0);
  value = 1;
  // With false the value goes into the controls: index 1 checks kRadioB. The dialog's own radio
  // member keeps its 2 until OK reads the group.
  ExchangeRadio(dialog, kRadioA, value, false);
  EXPECT_TRUE(dialog.IsButtonChecked(kRadioB));
  d.setText(kEdit, "typed");
  d.check(kCheck, false);
  d.choose(kCombo, 0);
  // Enter presses the default OK, which copies the controls into the members before the values
  // below are read.
  d.pressEnter();
  EXPECT_EQ(dialog.GetResult(), IDOK);
  EXPECT_EQ(dialog.text, "typed");
  EXPECT_EQ(dialog.checked, 0);
  EXPECT_EQ(dialog.radio, 1);
  EXPECT_EQ(dialog.material, 0);
}

TEST(DialogBaseTest, EnterEscAndTheCloseBox) {
  struct Row {
    const char* name;
    // Takes the dialog as well as the driver, because some rows disable a button first, which is
    // code's work and not the user's.
    std::function<void(Recorder&, DialogDriver&)> act;
    bool ended;
    int result;
  };
  const Row rows[] = {
      {"Enter presses the default button", [](Recorder&, DialogDriver& d) { d.pressEnter(); }, true,
       IDOK},
      {"Enter on a focused button presses it",
       [](Recorder&, DialogDriver& d) {
         d.focus(IDCANCEL);
         d.pressEnter();
       },
       true, IDCANCEL},
      {"Esc cancels", [](Recorder&, DialogDriver& d) { d.pressEscape(); }, true, IDCANCEL},
      {"the close box cancels", [](Recorder&, DialogDriver& d) { d.closeBox(); }, true, IDCANCEL},
      {"a disabled default button ignores Enter",
       [](Recorder& r, DialogDriver& d) {
         r.EnableItem(IDOK, false);
         d.pressEnter();
       },
       false, 0},
      {"a disabled Cancel ignores Esc",
       [](Recorder& r, DialogDriver& d) {
         r.EnableItem(IDCANCEL, false);
         d.pressEscape();
       },
       false, 0},
  };
  for (const Row& r : rows) {
    Recorder dialog;
    ASSERT_TRUE(dialog.BeginModal());
    DialogDriver d(dialog);
    r.act(dialog, d);
    EXPECT_EQ(dialog.IsEnded(), r.ended) << r.name;
    // The result means something only once the dialog has ended; the 0 in the other rows is never
    // compared.
    if (r.ended) {
      EXPECT_EQ(dialog.GetResult(), r.result) << r.name;
    }
  }
}

TEST(DialogBaseTest, GridNotificationsReachTheDialogWithTheirCell) {
  Recorder dialog;
  ASSERT_TRUE(dialog.BeginModal());
  DialogDriver d(dialog);
  d.grid(kGrid).edit(1, 1, "2.5");
  // ASSERT, because back() on an empty vector is undefined.
  ASSERT_FALSE(dialog.gridLog.empty());
  // Only the last entry is compared, so the edit may send other notifications before the one that
  // ends it.
  EXPECT_EQ(dialog.gridLog.back(), (std::vector<int>{kGrid, GVN_ENDLABELEDIT, 1, 1}));
  dialog.log.clear();
  d.grid(kGrid).click(1, 0);
  // The release's command comes to OnCommand from the grid.
  EXPECT_EQ(dialog.log, (Log{{kGrid, BN_CLICKED}}));
}

}  // namespace

}  // namespace dialog_base_test_file
