// The settings-profile database: first start, the older file, reading the cards, the selected
// profile, the icon size, saving safely, and no data folder at all.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "channel/particle_count.h"
#include "channel/profile_database.h"
#include "channel_test_support.h"
#include "platform/desktop/main_frame_link.h"
#include "platform/desktop/screen_metrics.h"
#include "support/scripted_messages.h"

namespace profile_database_test_file {

using channeltest::DatabaseHome;
using qv7test::ReadFileBytes;
using WolmanCountCalcs::ParticleCountCalcs::EParticleCountCalcs;
using WolmanCountCalcs::ParticleCountCalcs::kD100;

namespace {

// Runs the settings database against files in a test home folder and compares what it reads,
// reports and writes, often byte for byte. Constructing an EProfileDatabase already reads the
// file, or writes it on a first start, so a test puts its file in place beforehand. The screen
// source, the main window link and the output opener are shared by the whole process; tests
// install substitutes and take them out again. The last test removes the data folder altogether.
const char* const kFirstStartFile =
    "DATABASE\r\n"
    "DEFAULTUNITS         0\r\n"
    "DEFAULTOUTLETPROFILES 1\r\n"
    "DEFAULTEXITLOSSSTANDARD 1\r\n"
    "ICONSIZEPREF         0\r\n"
    "ENDDATABASE\r\n";

// Keeps each value it is told, so a test can check how many notifications came as well as what
// they carried.
class RecordingLink : public MainFrameLink {
 public:
  void OnOutletOptionChanged(int a_value) override { values.push_back(a_value); }
  std::vector<int> values;
};

class FixedDpi : public ScreenDpiSource {
 public:
  // Registers itself for as long as it lives. The destructor sets the source to null instead of
  // restoring an earlier one, so two of these must not overlap.
  FixedDpi(int a_x, int a_y) : m_x(a_x), m_y(a_y) { SetScreenDpiSource(this); }
  ~FixedDpi() override { SetScreenDpiSource(nullptr); }
  int HorizontalDpi() const override { return m_x; }
  int VerticalDpi() const override { return m_y; }

 private:
  int m_x, m_y;
};

std::size_t BuiltInProfiles(const EProfileDatabase& a_db) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < a_db.GetProfileCount(); ++i) {
    // Matches by name over the whole list, so a second built-in profile read from a file would be
    // counted too.
    if (a_db.GetProfile(i).m_name == g_readOnlyProfileName) ++n;
  }
  return n;
}

std::vector<std::string> FolderEntries(const std::string& a_folder) {
  std::vector<std::string> names;
  // With an error code, a folder that cannot be opened gives an empty list instead of an
  // exception.
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(a_folder, ec)) {
    names.push_back(e.path().filename().string());
  }
  return names;
}

// A profile block with the given classes (number, name, upper sizes at 50 and 100 %).
std::string ProfileBlock(const std::string& a_name, int a_classes) {
  // Class k gets the sizes k at 50 % and 2k at 100 %, so a test can tell from D100 which class was
  // used: the eleventh gives 22.
  std::string block = "PROFILE\nPROFILENAME \"" + a_name + "\"\n";
  for (int k = 1; k <= a_classes; ++k) {
    block += "RIPRAPCLASS\nRIPRAPCLASSNAME \"C" + std::to_string(k) + "\"\nRIPRAPCLASSNUMBER " +
             std::to_string(k) + "\nUPPERLIMIT\nXSERIES 2\n" + std::to_string(k) + "\n" +
             std::to_string(2 * k) + "\nYSERIES 2\n50\n100\nENDXYSERIES\nENDRIPRAPCLASS\n";
  }
  return block + "ENDPROFILE\n";
}

// /dev/full can be opened, but writing to it fails as on a disk with no space, so the save breaks
// after the file is open.
FILE* OpenFullDisk(const std::string&) { return OpenCardFileForWrite("/dev/full"); }

}  // namespace

TEST(ProfileDatabase, FirstStartWritesTheDefaultsUnderEveryMissingLevel) {
  DatabaseHome home;
  const EProfileDatabase db;
  EXPECT_EQ(db.GetSettingsFolder(), home.DatabaseFolder());
  EXPECT_EQ(db.GetSettingsFile(), home.DatabasePath());
  EXPECT_EQ(ReadFileBytes(home.DatabasePath()), kFirstStartFile);
  ASSERT_EQ(db.GetProfileCount(), 1u);
  EXPECT_EQ(db.GetProfile(0).m_name, "KDTA Profile (read-only)");
  EXPECT_EQ(db.GetProfile(0).m_riprapClasses.size(), 10u);
  EXPECT_EQ(db.GetGradationUnits(), "mm");
  EXPECT_EQ(FolderEntries(home.DatabaseFolder()), std::vector<std::string>{"DatabaseQV.qdb"});
  // Instance() is the same state; a second start reads and leaves the bytes alone.
  EXPECT_EQ(EProfileDatabase::Instance().GetProfileCount(), 1u);
  // Bare line feeds and a single card differ from what a save writes, so any rewrite would show in
  // the byte comparison below.
  qv7test::WriteFileBytes(home.DatabasePath(), "DATABASE\nICONSIZEPREF 1\nENDDATABASE\n");
  // Without the reset, Instance() would go on returning the state loaded before the file was
  // replaced.
  ResetProfileDatabase();
  EXPECT_EQ(EProfileDatabase::Instance().GetIconSizePreference(), 1);
  EXPECT_EQ(ReadFileBytes(home.DatabasePath()), "DATABASE\nICONSIZEPREF 1\nENDDATABASE\n");
}

TEST(ProfileDatabase, TheOlderFileMovesToTheNewName) {
  DatabaseHome home;
  const std::string older =
      "DATABASE\nDEFAULTUNITS 1\nDEFAULTEXITLOSSSTANDARD 0\nICONSIZEPREF 2\n"
      "GRADATIONUNITS 1\nENDDATABASE\n";
  home.Put("FWDatabase.fwdb", older);
  const EProfileDatabase db;
  EXPECT_EQ(ReadFileBytes(home.DatabasePath()),
            "DATABASE\r\nDEFAULTUNITS         1\r\nDEFAULTOUTLETPROFILES 1\r\n"
            "DEFAULTEXITLOSSSTANDARD 0\r\nICONSIZEPREF         2\r\nENDDATABASE\r\n");
  // The older file stays where it was, unchanged; its settings are written again under the new
  // name.
  EXPECT_EQ(ReadFileBytes(home.DatabaseFolder() + "FWDatabase.fwdb"), older);
  EXPECT_EQ(db.GetSettingsFile(), home.DatabasePath());
  // GRADATIONUNITS is not among the cards in the new file, so this value comes from the older file
  // read during this start.
  EXPECT_EQ(db.GetGradationUnits(), "in");
}

TEST(ProfileDatabase, CardsRead) {
  // A card that is absent leaves its default: units false, the two other switches true, icon
  // preference 0 and mm. Card names match in any case. A switch turns true for 1, while 2 and x
  // read as false. Gradation units 1 and 2 mean in and ft, and the values outside that list give
  // an empty text. The icon preference is kept as read, even 5.
  const struct {
    const char* file;
    bool si, outletProfiles, exitLossStandard;
    int icon;
    const char* units;
  } cases[] = {
      {"DATABASE\nDEFAULTUNITS 1\nENDDATABASE\n", true, true, true, 0, "mm"},
      {"DATABASE\nDEFAULTUNITS 2\nENDDATABASE\n", false, true, true, 0, "mm"},
      {"DATABASE\ndefaultoutletprofiles 0\r\nDEFAULTEXITLOSSSTANDARD x\nENDDATABASE\n", false,
       false, false, 0, "mm"},
      {"DATABASE\nGRADATIONUNITS 1\nICONSIZEPREF 5\nDEFAULTPROFILE 3\nENDDATABASE\n", false, true,
       true, 5, "in"},
      {"DATABASE\nGRADATIONUNITS 2\nENDDATABASE\n", false, true, true, 0, "ft"},
      {"DATABASE\nGRADATIONUNITS 3\nENDDATABASE\n", false, true, true, 0, ""},
      {"DATABASE\nGRADATIONUNITS -1\nENDDATABASE\n", false, true, true, 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    DatabaseHome home;
    home.Put("DatabaseQV.qdb", c.file);
    const EProfileDatabase db;
    EXPECT_EQ(db.GetDefaultUnits(), c.si);
    EXPECT_EQ(db.GetDefaultOutletProfiles(), c.outletProfiles);
    EXPECT_EQ(db.GetDefaultExitLossStandard(), c.exitLossStandard);
    EXPECT_EQ(db.GetIconSizePreference(), c.icon);
    EXPECT_EQ(db.GetGradationUnits(), c.units);
    EXPECT_EQ(ReadFileBytes(home.DatabasePath()), c.file);  // reading writes nothing
  }
}

TEST(ProfileDatabase, AFileThatEndsEarlyKeepsWhatWasRead) {
  // The counts include the built-in profile, so 2 means one profile came from the file. The one
  // cut off before ENDPROFILE is still kept.
  const struct {
    const char* what;
    std::string file;
    std::size_t profiles;
  } cases[] = {
      {"no ENDDATABASE", "DATABASE\nDEFAULTUNITS 1\n" + ProfileBlock("Mine", 0), 2},
      {"a profile cut off", "DATABASE\nDEFAULTUNITS 1\nPROFILE\nPROFILENAME \"Half\"\n", 2},
      {"the built-in name is dropped",
       "DATABASE\nDEFAULTUNITS 1\n" + ProfileBlock("KDTA Profile (read-only)", 1), 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    DatabaseHome home;
    home.Put("DatabaseQV.qdb", c.file);
    const EProfileDatabase db;
    EXPECT_TRUE(db.GetDefaultUnits());
    EXPECT_EQ(db.GetProfileCount(), c.profiles);
    EXPECT_EQ(BuiltInProfiles(db), 1u);  // exactly one, first
    EXPECT_EQ(db.GetProfile(0).m_name, g_readOnlyProfileName);
    EXPECT_EQ(ReadFileBytes(home.DatabasePath()), c.file);
  }
  // A database that cannot be read at all is not taken for a first start.
  DatabaseHome home;
  MakeFolderLevels(home.DatabasePath());  // a folder where the file should be
  const EProfileDatabase db;
  EXPECT_EQ(db.GetProfileCount(), 1u);
  // The folder is still there, so no defaults were written in its place.
  EXPECT_TRUE(std::filesystem::is_directory(home.DatabasePath()));
}

TEST(ProfileDatabase, SelectedProfileIsLoweredToTheLastAndTellsTheMainWindow) {
  // Index 0 is the built-in profile and A and B follow it, which makes 2 the last. Both -1 and 7
  // end up there.
  const struct {
    const char* selected;
    std::uint64_t index;
    const char* name;
  } cases[] = {
      {"-1", 2, "B"}, {"2", 2, "B"}, {"7", 2, "B"}, {"1", 1, "A"}, {"0", 0, g_readOnlyProfileName}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.selected);
    DatabaseHome home;
    home.Put("DatabaseQV.qdb", "DATABASE\n" + ProfileBlock("A", 1) + ProfileBlock("B", 2) +
                                   "SELECTEDPROFILE " + c.selected + "\nENDDATABASE\n");
    EProfileDatabase db;
    ASSERT_EQ(db.GetProfileCount(), 3u);
    // Installed after the database is loaded, so the list holds just what the selection calls
    // below send.
    RecordingLink link;
    ScopedMainFrameLink scoped(&link);
    EXPECT_EQ(db.GetSelectedProfile().m_name, c.name);
    EXPECT_EQ(db.GetSelectedProfileIndex(), c.index);
    // The two calls above send a single notification between them, with the value 0.
    EXPECT_EQ(link.values, std::vector<int>{0});
  }
  // Outside the list: a standard profile with an empty unit text.
  DatabaseHome home;
  // Copied into a local, because the database is a temporary that is gone at the end of this
  // statement.
  const SettingsProfile outside = EProfileDatabase().GetProfile(5);
  EXPECT_EQ(outside.m_name, "");
  ASSERT_EQ(outside.m_riprapClasses.size(), 10u);
  EXPECT_EQ(outside.m_riprapClasses[0].m_upper.m_showXUnits, "");
}

TEST(ProfileDatabase, RiprapGradationsTakeTheSelectedProfilesClasses) {
  // Index 10 of eleven classes is the eleventh, with D100 = 2 x 11 = 22, and index 2 is the third,
  // with 6. Index 5 of three classes is lowered to 2. With no classes the index becomes -1 and the
  // entered curve stays, whose 100 % size is 3.
  const struct {
    int classes;
    int index;
    int stored;
    const char* label;
    double upperD100;  // in; -1: the entered curves stay
  } cases[] = {
      {11, 10, 10, "Riprap: Class ", 22},  // past the tenth class: no numeral
      {11, 2, 2, "Riprap: Class III", 6},
      {3, 5, 2, "Riprap: Class III", 6},
      {0, 4, -1, "Riprap: User-Defined", -1},  // no classes: the user's gradation
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.index);
    DatabaseHome home;
    home.Put("DatabaseQV.qdb",
             "DATABASE\n" + ProfileBlock("Local", c.classes) + "SELECTEDPROFILE 1\nENDDATABASE\n");
    EParticleCountCalcs count;
    count.m_gradationType = 1;
    // These points show whether a class replaced the curve: they survive in the case without
    // classes.
    count.m_upperCurve.AddPoint(1, 0, "");
    count.m_upperCurve.AddPoint(3, 100, "");
    count.ApplyRiprapIndex(c.index);
    EXPECT_EQ(count.m_riprapIndex, c.stored);
    EXPECT_EQ(count.m_upperCurve.m_seriesName, std::string(c.label) + " Upper Range");
    EXPECT_EQ(count.m_upperCurve.m_viewOnly, c.stored >= 0);
    EXPECT_DOUBLE_EQ(count.m_dValues[kD100], c.upperD100 < 0 ? 3 : c.upperD100);
  }
}

TEST(ProfileDatabase, IconSizeByPreferenceAndScreen) {
  // Up to 96 dpi the icon is 16 and above that 32; an unknown resolution of 0 falls on the small
  // side.
  const struct {
    int dpi;
    int size;
  } rule[] = {{96, 16}, {97, 32}, {0, 16}, {120, 32}};
  for (const auto& r : rule) EXPECT_EQ(IconSizeForDpi(r.dpi), r.size) << r.dpi;
  EXPECT_EQ(GetScreenDpi(), 96.0);  // headless
  {
    const FixedDpi square(120, 120);
    EXPECT_EQ(GetScreenDpi(), 120.0);
  }
  {
    // Unequal resolutions are averaged: (96 + 144) / 2 = 120.
    const FixedDpi mixed(96, 144);
    EXPECT_EQ(GetScreenDpi(), 120.0);
  }
  DatabaseHome home;
  EProfileDatabase db;
  // Preference 0 follows the screen and 1 forces the small icon whatever the resolution. The other
  // values tried, including 5 and -1, give the large one.
  const struct {
    int preference;
    int dpiX, dpiY;
    int size;
  } cases[] = {
      {0, 96, 96, 16},   {0, 120, 120, 32}, {0, 96, 97, 16},  // 96.5 truncates to 96
      {1, 144, 144, 16}, {2, 96, 96, 32},   {5, 96, 96, 32}, {-1, 96, 96, 32},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.preference);
    // Lives for one pass of the loop, so the size has to be asked for before the pass ends.
    const FixedDpi screen(c.dpiX, c.dpiY);
    db.SetIconSizePreference(c.preference);
    EXPECT_EQ(db.GetIconSize(), c.size);
  }
}

TEST(ProfileDatabase, SaveWritesOnlyWhenModified) {
  DatabaseHome home;
  EProfileDatabase db;
  const std::string mine = "DATABASE\nDEFAULTUNITS 1\nENDDATABASE\n";
  // Replaces the file behind the object's back, so that any write by the save would be visible.
  qv7test::WriteFileBytes(home.DatabasePath(), mine);
  // A setter alone does not mark the settings as modified. The save then has nothing to do and
  // still returns true.
  db.SetDefaultOutletProfiles(false);
  EXPECT_TRUE(db.SaveIfModified());
  EXPECT_EQ(ReadFileBytes(home.DatabasePath()), mine);

  db.SetSettingsModified();
  db.SetIconSizePreference(2);
  EXPECT_TRUE(db.SaveIfModified());
  // The object's own state is written, not merged with the file: DEFAULTUNITS is 0 although the
  // replaced file said 1. The outlet setting changed before the flag was set is saved as well.
  EXPECT_EQ(ReadFileBytes(home.DatabasePath()),
            "DATABASE\r\nDEFAULTUNITS         0\r\nDEFAULTOUTLETPROFILES 0\r\n"
            "DEFAULTEXITLOSSSTANDARD 1\r\nICONSIZEPREF         2\r\nENDDATABASE\r\n");
  EXPECT_TRUE(db.IsSettingsModified());  // never cleared
  EXPECT_EQ(FolderEntries(home.DatabaseFolder()), std::vector<std::string>{"DatabaseQV.qdb"});
}

TEST(ProfileDatabase, AFailedSaveKeepsTheOldFile) {
  DatabaseHome home;
  EProfileDatabase db;
  ASSERT_EQ(ReadFileBytes(home.DatabasePath()), kFirstStartFile);
  db.SetDefaultUnits(true);
  db.SetSettingsModified();
  SetProfileDatabaseOutputOpener(OpenFullDisk);
  qv7test::ScriptedMessages messages;
  messages.ExpectContaining("Error writing file: Could not ");
  EXPECT_FALSE(db.SaveIfModified());
  // Put back before the ASSERT below, which leaves the test when it fails and would pass the
  // failing opener on to later tests.
  SetProfileDatabaseOutputOpener(nullptr);
  ASSERT_EQ(messages.calls().size(), 1u);
  EXPECT_EQ(messages.calls()[0].severity, kSeverityNone);
  EXPECT_EQ(messages.calls()[0].buttons, MessageButtons::Ok);
  EXPECT_EQ(ReadFileBytes(home.DatabasePath()), kFirstStartFile);
  // Nothing half-written is left beside the old file.
  EXPECT_EQ(FolderEntries(home.DatabaseFolder()), std::vector<std::string>{"DatabaseQV.qdb"});
  EXPECT_TRUE(db.GetDefaultUnits());  // the settings stay in memory
}

TEST(ProfileDatabase, AReadOnlyFolderKeepsTheOldFile) {
  if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
  DatabaseHome home;
  EProfileDatabase db;
  // Done after the constructor, whose first start has to write here. Without write permission on
  // the folder no new file can be created in it.
  ASSERT_EQ(::chmod(home.DatabaseFolder().c_str(), 0500), 0);
  db.SetDefaultUnits(true);
  db.SetSettingsModified();
  qv7test::ScriptedMessages messages;
  messages.ExpectContaining("Error writing file: Could not ");
  EXPECT_FALSE(db.SaveIfModified());
  ::chmod(home.DatabaseFolder().c_str(), 0700);
  EXPECT_EQ(ReadFileBytes(home.DatabasePath()), kFirstStartFile);
}

TEST(ProfileDatabase, WithoutADataFolderNothingIsReadOrWritten) {
  // Null means the variable is not set. A relative path and empty texts count as no data folder
  // too.
  const struct {
    const char* xdg;
    const char* home;
  } cases[] = {{nullptr, nullptr}, {"relative/data", nullptr}, {"", ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.xdg ? c.xdg : "(unset)");
    qv7test::ScopedTempDir cwd;
    const std::string previous = std::filesystem::current_path().string();
    // Moves to an empty folder, so that a file written to a relative path would turn up in the
    // check at the end.
    std::filesystem::current_path(cwd.path());
    {
      qv7test::ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
      qv7test::ScopedEnv homeEnv("HOME", c.home);
      ResetProfileDatabase();
      EProfileDatabase db;
      EXPECT_EQ(db.GetProfileCount(), 1u);
      EXPECT_EQ(db.GetSettingsFile(), "");
      // With nothing modified the save succeeds even without a file name; once the flag is set,
      // the same call has to fail.
      EXPECT_TRUE(db.SaveIfModified());
      db.SetSettingsModified();
      qv7test::ScriptedMessages messages;
      messages.ExpectContaining("Error writing file: Could not ");
      EXPECT_FALSE(db.SaveIfModified());
    }
    // Drops the state loaded without a folder, once the inner block has ended the changed
    // environment.
    ResetProfileDatabase();
    EXPECT_TRUE(FolderEntries(cwd.path()).empty());
    // The working directory belongs to the whole process, so it is put back for the next case and
    // the tests that follow.
    std::filesystem::current_path(previous);
  }
}

}  // namespace profile_database_test_file
