// The settings dialog on a fresh settings folder: the four defaults shown, OK storing them,
// Cancel and a mere opening leaving the database (and its file) as they were, the rename that
// snaps back, and the built-in profile stored back in class order.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "channel/profile_database.h"
#include "dialogs/settings_dialog.h"
#include "manual_timers.h"
#include "test_support.h"
#include "ui/grid/sheet_rows.h"
#include "ui/scripted_dialogs.h"

namespace settings_dialog_test_file {

namespace {

using ProfileDlgQV::CDlgFWProfile;

// Each test gets its own settings folder. XDG_DATA_HOME points into a temporary directory, and the
// profile database is reset on both sides of the test, so no settings carry over from one test to
// the next.
class SettingsDialogTest : public ::testing::Test {
 protected:
  SettingsDialogTest() : env("XDG_DATA_HOME", (dir.path() + "data/").c_str()) {
    ResetProfileDatabase();
  }
  // The body runs before the members are destroyed, so both resets happen while the directory and
  // the environment override still exist.
  ~SettingsDialogTest() override {
    ResetProfileDatabase();
    ResetSheetGlobals();
  }
  std::string DatabaseFile() const { return dir.path() + "data/Brenlow/QV7/DatabaseQV.qdb"; }
  // Looks the row up by its label and reads column 1, where the values stand. A label that is not
  // found gives "(no row)", so the comparison fails with a readable text instead of reading a
  // negative row.
  static std::string Value(DialogDriver& d, const std::string& label) {
    SheetDriver& grid = d.grid(CDlgFWProfile::kGridId);
    const int row = grid.findRow(label);
    return row < 0 ? "(no row)" : d.dialog().Grid(CDlgFWProfile::kGridId)->GetText(row, 1);
  }
  // Picks an option in column 1 as a user would. The row is not checked here, so the label must be
  // one the grid shows.
  static void Choose(DialogDriver& d, const std::string& label, const std::string& option) {
    SheetDriver& grid = d.grid(CDlgFWProfile::kGridId);
    grid.choose(grid.findRow(label), 1, option);
  }

  // Must stay declared before env, whose initializer calls dir.path(); members are built in
  // declaration order.
  qv7test::ScopedTempDir dir;
  qv7test::ScopedEnv env;
  qv7test::ScriptedDialogs dialogs;
};

TEST_F(SettingsDialogTest, OpensOnTheDefaults) {
  EProfileDatabase();  // the first use writes the file of a first start
  // Kept as raw bytes, so that even a rewrite with different formatting would show up in the
  // comparison at the end.
  const std::string firstStart = qv7test::ReadFileBytes(DatabaseFile());
  dialogs.Expect(CDlgFWProfile::kTemplateId, [](DialogDriver& d) {
    EXPECT_EQ(d.dialog().GetTitle(), "Settings");
    EXPECT_EQ(Value(d, "Default Units:"), "U.S. Customary Units");
    EXPECT_EQ(Value(d, "Default selection for Outlet Control:"), "Outlet Control: Profiles");
    EXPECT_EQ(Value(d, "Default selection for Exit Loss:"), "Exit Loss: Standard Method");
    EXPECT_EQ(Value(d, "Icon size:"), "Auto");
    auto& tree = static_cast<CDlgFWProfile&>(d.dialog()).Tree();
    ASSERT_EQ(tree.GetChildren().size(), 1u);
    EXPECT_EQ(tree.GetItemText(tree.GetSelectedItem()), "User Settings");
    EXPECT_EQ(tree.GetItemImage(tree.GetSelectedItem()), 1);
    for (int id : CDlgFWProfile::kHiddenButtons)
      EXPECT_FALSE(d.dialog().GetControl(id)->IsVisible()) << id;
    d.click(IDCANCEL);
  });
  EXPECT_FALSE(ShowProfileDialog());
  EXPECT_FALSE(EProfileDatabase().IsSettingsModified());
  // True is also the answer when there is nothing to save, so only the byte comparison below
  // proves that the file was left alone.
  EXPECT_TRUE(EProfileDatabase().SaveIfModified());
  EXPECT_EQ(qv7test::ReadFileBytes(DatabaseFile()), firstStart);
}

TEST_F(SettingsDialogTest, SiAndOkStoreTheDefaultAndCancelChangesNothing) {
  // This object is created before both dialogs and yet sees what OK stores, because the settings
  // are shared between EProfileDatabase objects.
  EProfileDatabase database;
  dialogs.Expect(CDlgFWProfile::kTemplateId, [](DialogDriver& d) {
    Choose(d, "Default Units:", "SI Units (Metric)");
    // The grid already shows the new choice here, so the unchanged database after Cancel means the
    // edit was dropped, not that it never happened.
    EXPECT_EQ(Value(d, "Default Units:"), "SI Units (Metric)");
    d.click(IDCANCEL);
  });
  EXPECT_FALSE(ShowProfileDialog());
  EXPECT_FALSE(database.GetDefaultUnits());
  EXPECT_FALSE(database.IsSettingsModified());

  dialogs.Expect(CDlgFWProfile::kTemplateId, [](DialogDriver& d) {
    Choose(d, "Default Units:", "SI Units (Metric)");
    Choose(d, "Default selection for Exit Loss:", "Exit Loss: USU");
    d.click(IDOK);
  });
  EXPECT_TRUE(ShowProfileDialog());
  EXPECT_TRUE(database.GetDefaultUnits());
  // Choosing USU turns the "standard" flag off, while the outlet default, which was not touched,
  // keeps its initial true.
  EXPECT_FALSE(database.GetDefaultExitLossStandard());
  EXPECT_TRUE(database.GetDefaultOutletProfiles());
  ASSERT_TRUE(database.SaveIfModified());
  const std::string file = qv7test::ReadFileBytes(DatabaseFile());
  // The run of spaces is part of the match: the short keyword is padded before its value, the long
  // one is followed by a single space.
  EXPECT_NE(file.find("DEFAULTUNITS         1"), std::string::npos) << file;
  EXPECT_NE(file.find("DEFAULTEXITLOSSSTANDARD 0"), std::string::npos) << file;
}

TEST_F(SettingsDialogTest, LargeIconsAnswer32) {
  dialogs.Expect(CDlgFWProfile::kTemplateId, [](DialogDriver& d) {
    Choose(d, "Icon size:", "Large");
    d.click(IDOK);
  });
  EXPECT_TRUE(ShowProfileDialog());
  // The stored preference and the size derived from it are different numbers: choice 2 answers 32.
  EXPECT_EQ(EProfileDatabase().GetIconSizePreference(), 2);
  EXPECT_EQ(EProfileDatabase().GetIconSize(), 32);
}

TEST_F(SettingsDialogTest, ARenameSnapsBackAndOkStoresTheProfileInClassOrder) {
  qv7test::ManualTimers timers;
  dialogs.Expect(CDlgFWProfile::kTemplateId, [&](DialogDriver& d) {
    auto& tree = static_cast<CDlgFWProfile&>(d.dialog()).Tree();
    const auto item = tree.GetSelectedItem();
    // Clicking the label of the item that is already selected does not open the editor at once. It
    // starts a timer, which the test fires by hand rather than waiting.
    tree.UserLButtonDown(item, ProfileDlgQV::TreeHit::kLabel);
    timers.FireNext();
    ASSERT_EQ(tree.EditingItem(), item);
    tree.UserEndLabelEdit("My Settings", false);
    ASSERT_EQ(tree.GetChildren().size(), 1u);
    // The item is read again through the root's children, so the check does not depend on the old
    // handle surviving the rename.
    EXPECT_EQ(tree.GetItemText(tree.GetChildren().front()), "User Settings");
    d.click(IDOK);
  });
  EXPECT_TRUE(ShowProfileDialog());
  EProfileDatabase database;
  const SettingsProfile stored =
      database.GetProfile(static_cast<size_t>(database.GetSelectedProfileIndex()));
  // Asserted rather than expected, since front() below needs a list that is not empty.
  ASSERT_EQ(stored.m_riprapClasses.size(), 10u);
  EXPECT_TRUE(std::is_sorted(stored.m_riprapClasses.begin(), stored.m_riprapClasses.end(),
                             CompareRiprapClassNumbers));
  EXPECT_EQ(stored.m_riprapClasses.front().m_name, "CLASS I");
  // OK marks the settings as modified even though the rename was undone and no option was changed.
  EXPECT_TRUE(database.IsSettingsModified());
}

}  // namespace

}  // namespace settings_dialog_test_file
