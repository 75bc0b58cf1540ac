// The main window's stored placement: parsing, the show-command rule, the state it maps to, and a
// round trip through the settings file of a private configuration folder.
#include "app/frame/main_window_placement.h"

#include <gtest/gtest.h>

#include "platform/system/settings_store.h"
#include "support/test_support.h"

namespace main_window_placement_test_file {

namespace {

// One row per case. With restored false, state must come from startUp alone: 1 gives normal, 2
// minimised, 3 maximised.
struct StartCase {
  const char* stored;  // nullptr: no value
  // 1 and 5 defer to the stored value; 2, 3 and 7 override it.
  int startUp;
  bool restored;
  WindowShowState state;
};

TEST(MainWindowPlacement, StartFollowsTheStoredValueAndTheShowCommandRule) {
  // The first stored number holds flags and the second a show command. With start-up 1, "2,1"
  // opens maximised because flag 2 outweighs command 1, yet "2,2" stays minimised. A negative
  // first number rejects the value, although -1 is accepted in the third to sixth places.
  const StartCase cases[] = {
      {"2,3,-1,-1,-1,-1,100,100,900,700", 1, true, WindowShowState::kMaximised},
      {"2,3,-1,-1,-1,-1,100,100,900,700", 5, true, WindowShowState::kMaximised},
      {"2,3,-1,-1,-1,-1,100,100,900,700", 2, true, WindowShowState::kMinimised},  // start-up wins
      {"2,3,-1,-1,-1,-1,100,100,900,700", 7, true, WindowShowState::kMinimised},
      {"0,1,-1,-1,-1,-1,10,20,300,400", 3, true, WindowShowState::kMaximised},
      {"0,1,-1,-1,-1,-1,10,20,300,400", 1, true, WindowShowState::kNormal},
      {"2,2,-1,-1,-1,-1,10,20,300,400", 1, true, WindowShowState::kMinimised},  // stored minimised
      {"2,1,-1,-1,-1,-1,10,20,300,400", 1, true, WindowShowState::kMaximised},  // flag 2 alone
      {"0,6,-1,-1,-1,-1,10,20,300,400", 5, true, WindowShowState::kMinimised},
      // Anything but exactly ten numbers leaves the default position and the start-up command.
      {"2,3,-1,-1,-1,-1,100,100,900", 1, false, WindowShowState::kNormal},
      {"2,3,-1,-1,-1,-1,100,100,900,700,5", 1, false, WindowShowState::kNormal},
      {"2,3,-1,-1,-1,-1,100,100,900,x", 2, false, WindowShowState::kMinimised},
      {"-2,3,-1,-1,-1,-1,100,100,900,700", 1, false, WindowShowState::kNormal},
      {"2,3,,-1,-1,-1,100,100,900,700", 1, false, WindowShowState::kNormal},
      {"", 3, false, WindowShowState::kMaximised},
      {nullptr, 1, false, WindowShowState::kNormal},
  };
  for (const StartCase& c : cases) {
    // All cases share one loop, so the trace names the failing one. "(none)" stands in for
    // nullptr, from which a std::string must not be built.
    SCOPED_TRACE(std::string(c.stored ? c.stored : "(none)") + " start-up " +
                 std::to_string(c.startUp));
    // A fresh store per case keeps an earlier value from reaching the nullptr case.
    MapSettingsStore store;
    // An empty string is stored as a value, while nullptr leaves the key absent; both must end
    // unrestored.
    if (c.stored) store.values[{"Settings", "MainWndPos"}] = c.stored;
    const StartPlacement start = ReadMainWindowPlacement(store, c.startUp);
    EXPECT_EQ(start.restored, c.restored);
    EXPECT_EQ(start.state, c.state);
  }
}

TEST(MainWindowPlacement, MaximisedValueKeepsItsNormalRectangle) {
  MapSettingsStore store;
  store.values[{"Settings", "MainWndPos"}] = "2,3,-1,-1,-1,-1,100,100,900,700";
  const StartPlacement start = ReadMainWindowPlacement(store, 1);
  ASSERT_TRUE(start.restored);
  EXPECT_EQ(start.state, WindowShowState::kMaximised);
  // The last four numbers are left, top, right and bottom, so 100,100,900,700 is an 800 by 600
  // window to return to from the maximised state.
  EXPECT_EQ(start.placement.left, 100);
  EXPECT_EQ(start.placement.top, 100);
  EXPECT_EQ(start.placement.right, 900);
  EXPECT_EQ(start.placement.bottom, 700);
}

TEST(MainWindowPlacement, ClosingStateIsWrittenInTheTenNumberFormat) {
  struct Case {
    WindowShowState state;
    // Decides the flag of a minimised window: true writes "2,2", false "0,2".
    bool maximisedBefore;
    const char* text;
  };
  const Case cases[] = {
      {WindowShowState::kNormal, false, "0,1,-1,-1,-1,-1,40,50,840,650"},
      {WindowShowState::kMaximised, false, "2,3,-1,-1,-1,-1,40,50,840,650"},
      {WindowShowState::kMinimised, true, "2,2,-1,-1,-1,-1,40,50,840,650"},
      {WindowShowState::kMinimised, false, "0,2,-1,-1,-1,-1,40,50,840,650"},
  };
  for (const Case& c : cases) {
    MapSettingsStore store;
    ASSERT_TRUE(WriteMainWindowPlacement(
        store, PlacementOfWindow(c.state, c.maximisedBefore, 40, 50, 840, 650)));
    // The extra parentheses keep the macro from splitting its argument at the comma inside the
    // braces. A missing key would be inserted as an empty string and fail the comparison.
    EXPECT_EQ((store.values[{"Settings", "MainWndPos"}]), c.text);
  }
}

TEST(MainWindowPlacement, RoundTripThroughTheSettingsFile) {
  qv7test::ScopedTempDir dir;
  // Must be set before the default path is asked for, since that path is derived from it.
  qv7test::ScopedEnv config("XDG_CONFIG_HOME", (dir.path() + "config").c_str());
  const std::string path = dir.path() + "config/QV-7/QV-7.ini";
  // Stops the test before anything is written if the path lies outside the temporary folder.
  ASSERT_EQ(DefaultSettingsFilePath(), path);
  {
    // This store is destroyed before the file is read, so the checks below see what reached the
    // disk.
    IniSettingsStore store;
    ASSERT_TRUE(WriteMainWindowPlacement(
        store, PlacementOfWindow(WindowShowState::kMaximised, false, 100, 100, 900, 700)));
  }
  const std::string text = qv7test::ReadFileBytes(path);
  EXPECT_NE(text.find("[Settings]"), std::string::npos) << text;
  EXPECT_NE(text.find("MainWndPos=2,3,-1,-1,-1,-1,100,100,900,700"), std::string::npos) << text;

  // Another program run reads it back; a second write replaces the value and keeps other entries.
  qv7test::WriteFileBytes(path, text + "[Recent File List]\nFile1=/p/a.qv7\nFile3=/p/c b.qv7\n");
  // Shares no state with the first store; its values can come only from the file.
  IniSettingsStore store;
  const StartPlacement start = ReadMainWindowPlacement(store, 1);
  EXPECT_TRUE(start.restored);
  EXPECT_EQ(start.state, WindowShowState::kMaximised);
  EXPECT_EQ(start.placement.right, 900);
  ASSERT_TRUE(WriteMainWindowPlacement(
      store, PlacementOfWindow(WindowShowState::kNormal, false, 1, 2, 3, 4)));
  EXPECT_EQ(ReadMainWindowPlacement(store, 1).state, WindowShowState::kNormal);
  // Entries added before the second write survive it. The missing File2 is skipped without ending
  // the list, and the blank in a path is kept.
  EXPECT_EQ(ReadRecentFiles(store), (std::vector<std::string>{"/p/a.qv7", "/p/c b.qv7"}));
}

TEST(MainWindowPlacement, DamagedSettingsFileIsNeitherReadNorOverwritten) {
  qv7test::ScopedTempDir dir;
  const std::string path = dir.path() + "QV-7.ini";
  // The placement line is valid by itself; the last line, having no equals sign, makes the whole
  // file refused.
  const std::string damaged =
      "[Settings]\nMainWndPos=0,1,-1,-1,-1,-1,1,2,3,4\nno equals sign here\n";
  qv7test::WriteFileBytes(path, damaged);
  IniSettingsStore store(path);
  EXPECT_FALSE(ReadMainWindowPlacement(store, 1).restored);
  EXPECT_FALSE(WriteMainWindowPlacement(store, WindowPlacement()));
  // Byte for byte, so a refused write may not even tidy the file.
  EXPECT_EQ(qv7test::ReadFileBytes(path), damaged);
  EXPECT_TRUE(ReadRecentFiles(store).empty());
}

}  // namespace

}  // namespace main_window_placement_test_file
