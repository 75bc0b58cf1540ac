/*
 * Keeps one set of settings and profiles for the whole process and stores settings as keyword
 * cards in a file under the user's data folder. The state sits in the file-level variables below,
 * so short-lived EProfileDatabase objects share it. Constructing one, or calling Instance, loads
 * on first use: the built-in profile is added, then the current file is read, the older one is
 * read and written out under the current name, or a new file is written. ReadSettingsDatabase and
 * WriteSettingsDatabase handle the cards themselves. Setters change memory alone until Write or
 * SaveIfModified runs.
 */
#include "channel/profile_database.h"

#include <sys/stat.h>

#include <vector>

#include "foundation/settings/analysis_options.h"
#include "foundation/files/files_folders.h"
#include "platform/desktop/main_frame_link.h"
#include "platform/desktop/message_service.h"
#include "platform/desktop/screen_metrics.h"

// The name alone marks the built-in profile: AddDefaultProfile assigns it and ReadProfile drops a
// profile that carries it, so changing the text would let copies under the former name in.
const char* const g_readOnlyProfileName = "KDTA Profile (read-only)";

namespace {

const char* const kDatabaseFileName = "DatabaseQV.qdb";
const char* const kOlderDatabaseFileName = "FWDatabase.fwdb";
const char* const kDatabaseSubfolder = "Brenlow/QV7/";

// A keyword's position is cast straight to its card id, so the order must follow the enum. The
// assertion below catches a differing count, not two swapped entries.
const char* const kDatabaseKeywords[] = {
    "PROFILE",
    "SELECTEDPROFILE",
    "DEFAULTPROFILE",
    "DEFAULTPROFILENAME",
    "DEFAULTUNITS",
    "GRADATIONUNITS",
    "ICONSIZEPREF",
    "DEFAULTOUTLETPROFILES",
    "DEFAULTEXITLOSSSTANDARD",
    "ENDDATABASE",
};
static_assert(sizeof(kDatabaseKeywords) / sizeof(kDatabaseKeywords[0]) == kCardNotADatabaseCard,
              "one keyword per card id");

constexpr int kSmallIcon = 16;  // px
constexpr int kLargeIcon = 32;  // px

// The one state of the process, at its program-start values.
bool g_settingsLoaded = false;
// The setters do not raise this flag. After changing a value the caller has to call
// SetSettingsModified, or SaveIfModified writes nothing.
bool g_settingsModified = false;
std::string g_settingsFolder;
std::string g_settingsFile;
std::vector<SettingsProfile> g_settingsProfiles;
// Zero-based position in g_settingsProfiles. A value read from a file may lie past the end until
// GetSelectedProfile clamps it.
std::uint64_t g_selectedProfile = 0;
int g_gradationUnits = 0;  // 0 "mm", 1 "in", 2 "ft"
bool g_defaultUnits = false;
bool g_defaultOutletProfiles = true;
bool g_defaultExitLossStandard = true;
int g_iconSizePreference = 0;
CardFileOpener g_outputOpener = nullptr;

// Whether anything exists at the path, readable or not: an unreadable database must not be
// taken for a first start and overwritten with the defaults.
bool PathExists(const std::string& a_path) {
  struct stat st;
  return ::stat(a_path.c_str(), &st) == 0;
}

// A decimal integer, negative values widened with their sign.
std::uint64_t IndexValue(const std::string& a_value) {
  // A value of -1 becomes 18446744073709551615, which lies past the end of the list, so
  // GetSelectedProfile turns it into the last profile.
  return static_cast<std::uint64_t>(static_cast<std::int64_t>(CardAtoi(a_value)));
}

}  // namespace

ProfileDatabaseCardId GetProfileDatabaseCardId(const std::string& a_keyword) {
  return static_cast<ProfileDatabaseCardId>(RecogniseKeyword(a_keyword, kDatabaseKeywords));
}

EProfileDatabase::EProfileDatabase() { LoadOnFirstUse(); }

EProfileDatabase& EProfileDatabase::Instance() {
  static EProfileDatabase instance;
  // After a reset the shared object loads again, as a first construction would.
  LoadOnFirstUse();
  return instance;
}

void EProfileDatabase::LoadOnFirstUse() {
  if (g_settingsLoaded) return;
  // Set first: the reading below constructs database objects of its own.
  g_settingsLoaded = true;
  EProfileDatabase db;
  // The built-in profile added here stays the only one: a failed read or a first start adds
  // no second copy.
  db.AddDefaultProfile();
  const std::string data = UserDataFolder();
  // Without a data folder the database lives in memory only.
  if (data.empty()) return;
  // Nothing is put between the two parts, so the data folder has to end in its own separator.
  g_settingsFolder = data + kDatabaseSubfolder;
  g_settingsFile = g_settingsFolder + kDatabaseFileName;
  const std::string older = g_settingsFolder + kOlderDatabaseFileName;
  if (PathExists(g_settingsFile)) {
    db.Read();
  } else if (PathExists(older)) {
    // Read and Write both work on g_settingsFile, so it points at the older file just for the
    // read. It is restored before the write, which would otherwise go to the older file.
    const std::string current = g_settingsFile;
    g_settingsFile = older;
    db.Read();
    g_settingsFile = current;
    db.Write();
  } else {
    MakeFolderLevels(g_settingsFolder);
    db.Write();
  }
}

std::string EProfileDatabase::GetGradationUnits() const {
  switch (g_gradationUnits) {
    case 0: return "mm";
    case 1: return "in";
    case 2: return "ft";
    default: return std::string();
  }
}

// Preference 0 follows the screen's DPI, 1 gives 16 px, and other values, negative ones included,
// give 32 px.
int EProfileDatabase::GetIconSize() const {
  if (g_iconSizePreference == 0) return IconSizeForDpi(static_cast<int>(GetScreenDpi()));
  return g_iconSizePreference == 1 ? kSmallIcon : kLargeIcon;
}

std::size_t EProfileDatabase::GetProfileCount() const { return g_settingsProfiles.size(); }

// Returns a copy, so edits reach the list only through ReplaceProfile or SetSelectedProfile. An
// index past the end yields a profile built with an empty unit text.
SettingsProfile EProfileDatabase::GetProfile(std::size_t a_index) const {
  if (a_index < g_settingsProfiles.size()) return g_settingsProfiles[a_index];
  return SettingsProfile(std::string());
}

SettingsProfile EProfileDatabase::GetSelectedProfile() {
  // The clamped index is stored, not just used for this call: with 3 profiles, a selected index of
  // 7 becomes 2 and stays 2.
  if (g_selectedProfile >= g_settingsProfiles.size()) {
    g_selectedProfile = g_settingsProfiles.size() - 1;
  }
  // The notification goes out on a plain read too, so a handler that called this method again
  // would recurse.
  NotifyMainWindow();
  return GetProfile(static_cast<std::size_t>(g_selectedProfile));
}

std::uint64_t EProfileDatabase::GetSelectedProfileIndex() const { return g_selectedProfile; }

void EProfileDatabase::SetSelectedProfile(const SettingsProfile& a_profile) {
  ReplaceProfile(static_cast<std::size_t>(g_selectedProfile), a_profile);
  NotifyMainWindow();
}

void EProfileDatabase::ReplaceProfile(std::size_t a_index, const SettingsProfile& a_profile) {
  // An index past the end changes nothing and sends no notification.
  if (a_index >= g_settingsProfiles.size()) return;
  g_settingsProfiles[a_index] = a_profile;
  NotifyMainWindow();
}

void EProfileDatabase::AddStandardProfile() {
  g_settingsProfiles.emplace_back(GetGradationUnits());
  NotifyMainWindow();
}

// Unlike AddStandardProfile this sends no notification. During the first load no card has been
// read yet, so the units are still "mm".
void EProfileDatabase::AddDefaultProfile() {
  SettingsProfile profile(GetGradationUnits());
  profile.m_name = g_readOnlyProfileName;
  g_settingsProfiles.push_back(profile);
}

void EProfileDatabase::ReadProfile(FILE* a_file) {
  // The profile is built from the file before its name is tested, because the name is known only
  // then. It takes the gradation units in force at that moment, so a GRADATIONUNITS card affects
  // only the profiles that follow it.
  SettingsProfile profile(a_file, GetGradationUnits());
  if (profile.m_name != g_readOnlyProfileName) g_settingsProfiles.push_back(profile);
  NotifyMainWindow();
}

bool EProfileDatabase::Read() { return ReadFile(g_settingsFile); }

bool EProfileDatabase::ReadFile(const std::string& a_path) {
  // The path is empty while the database lives in memory only; the read then fails without trying
  // to open a file.
  if (a_path.empty()) return false;
  CardFilePtr file(OpenCardFileForRead(a_path));
  if (!file) return false;
  return ReadSettingsDatabase(file.get());
}

bool EProfileDatabase::Write() { return WriteFile(g_settingsFile); }

bool EProfileDatabase::WriteFile(const std::string& a_path) {
  std::string problem;
  const bool written =
      WriteCardFileReplacing(a_path, WriteSettingsDatabase, g_outputOpener, &problem);
  if (!written) ShowMessage(kSeverityNone, "Error writing file: " + problem);
  return written;
}

// Having nothing to save counts as success, so false means that a write was tried and failed.
bool EProfileDatabase::SaveIfModified() { return g_settingsModified ? Write() : true; }

void EProfileDatabase::NotifyMainWindow() {
  // Without a registered main window link the notification is dropped.
  if (MainFrameLink* link = GetMainFrameLink()) link->OnOutletOptionChanged(0);
}

bool EProfileDatabase::GetDefaultUnits() const { return g_defaultUnits; }
void EProfileDatabase::SetDefaultUnits(bool a_si) { g_defaultUnits = a_si; }
bool EProfileDatabase::GetDefaultOutletProfiles() const { return g_defaultOutletProfiles; }
void EProfileDatabase::SetDefaultOutletProfiles(bool a_profiles) {
  g_defaultOutletProfiles = a_profiles;
}
bool EProfileDatabase::GetDefaultExitLossStandard() const { return g_defaultExitLossStandard; }
void EProfileDatabase::SetDefaultExitLossStandard(bool a_standard) {
  g_defaultExitLossStandard = a_standard;
}
int EProfileDatabase::GetIconSizePreference() const { return g_iconSizePreference; }
void EProfileDatabase::SetIconSizePreference(int a_preference) {
  g_iconSizePreference = a_preference;
}
void EProfileDatabase::SetSettingsModified() { g_settingsModified = true; }
bool EProfileDatabase::IsSettingsModified() const { return g_settingsModified; }

std::string EProfileDatabase::GetSettingsFolder() const { return g_settingsFolder; }
std::string EProfileDatabase::GetSettingsFile() const { return g_settingsFile; }

// Returns true only at ENDDATABASE. If the input ends earlier the result is false, but the values
// and profiles taken so far stay in place. Profiles are appended to the list, which is not cleared
// first.
bool ReadSettingsDatabase(FILE* a_file) {
  EProfileDatabase db;
  for (;;) {
    KeywordCard card;
    const bool gotLine = ReadKeywordCard(a_file, card);
    switch (GetProfileDatabaseCardId(card.keyword)) {
      case kCardDbProfile: db.ReadProfile(a_file); break;
      case kCardDbSelectedProfile: g_selectedProfile = IndexValue(card.value); break;
      case kCardDbDefaultUnits: g_defaultUnits = CardValueIsTrue(card.value); break;
      case kCardDbGradationUnits: g_gradationUnits = CardAtoi(card.value); break;
      case kCardDbIconSizePref: g_iconSizePreference = CardAtoi(card.value); break;
      case kCardDbDefaultOutletProfiles:
        g_defaultOutletProfiles = CardValueIsTrue(card.value);
        break;
      case kCardDbDefaultExitLossStandard:
        g_defaultExitLossStandard = CardValueIsTrue(card.value);
        break;
      case kCardDbEndDatabase: db.NotifyMainWindow(); return true;
      // Cards without a case above, such as the opening DATABASE line, are skipped.
      default: break;
    }
    // Tested after the switch, so a keyword delivered together with the end of input is still
    // acted on.
    if (!gotLine) {
      db.NotifyMainWindow();
      return false;
    }
  }
}

bool WriteSettingsDatabase(FILE* a_file) {
  WriteCardLine("DATABASE", a_file);
  WriteBoolCardLiteral("DEFAULTUNITS", g_defaultUnits, a_file);
  WriteBoolCardLiteral("DEFAULTOUTLETPROFILES", g_defaultOutletProfiles, a_file);
  WriteBoolCardLiteral("DEFAULTEXITLOSSSTANDARD", g_defaultExitLossStandard, a_file);
  WriteIntCard("ICONSIZEPREF", g_iconSizePreference, a_file);
  WriteCardLine("ENDDATABASE", a_file);
  // A stream's error flag stays set once raised, so one test here covers the cards written above.
  return std::ferror(a_file) == 0;
}

// Copies the stored defaults into the analysis options, each with its own coding. The
// program-start values false, true, true give unit flag 0, outlet option 2 and exit loss option 0;
// note that the exit loss coding is inverted.
void ApplyStartUpDefaults() {
  const EProfileDatabase& db = EProfileDatabase::Instance();
  SetUnitSystemFlag(db.GetDefaultUnits() ? 1 : 0);
  SetOutletControlOptionValue(db.GetDefaultOutletProfiles() ? 2 : 1);
  SetExitLossOptionValue(db.GetDefaultExitLossStandard() ? 0 : 1);
}

// Puts back the values of the initialisers at the top, so the two must be changed together. Files
// are left alone. Objects that already exist see an empty profile list until a new construction or
// a call to Instance loads again.
void ResetProfileDatabase() {
  g_settingsLoaded = false;
  g_settingsModified = false;
  g_settingsFolder.clear();
  g_settingsFile.clear();
  g_settingsProfiles.clear();
  g_selectedProfile = 0;
  g_gradationUnits = 0;
  g_defaultUnits = false;
  g_defaultOutletProfiles = true;
  g_defaultExitLossStandard = true;
  g_iconSizePreference = 0;
  g_outputOpener = nullptr;
}

void SetProfileDatabaseOutputOpener(CardFileOpener a_opener) { g_outputOpener = a_opener; }
