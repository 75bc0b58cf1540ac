// The settings-profile database: the start-up defaults, the icon-size preference, the
// gradation unit and the settings profiles of the whole process, kept in the card file
// "DatabaseQV.qdb" in Brenlow/QV7/ under the user's data folder.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "channel/settings_profile.h"
#include "foundation/text/card_format.h"

enum ProfileDatabaseCardId : int {
  kCardDbProfile = 0,
  kCardDbSelectedProfile,
  kCardDbDefaultProfile,      // recognised, no effect
  kCardDbDefaultProfileName,  // recognised, no effect
  kCardDbDefaultUnits,
  kCardDbGradationUnits,
  kCardDbIconSizePref,
  kCardDbDefaultOutletProfiles,
  kCardDbDefaultExitLossStandard,
  kCardDbEndDatabase,
  kCardNotADatabaseCard,  // also the first line, DATABASE
};

ProfileDatabaseCardId GetProfileDatabaseCardId(const std::string& a_keyword);

// The built-in profile, always first in the list; a file profile of this name is dropped.
extern const char* const g_readOnlyProfileName;  // "KDTA Profile (read-only)"

// All state is process-wide and shared by every object; a local object, or Instance(), reaches
// it. The first construction in the process loads the file (or writes it on first start).
class EProfileDatabase {
 public:
  EProfileDatabase();
  // The process-wide database, loaded as the first construction loads it.
  static EProfileDatabase& Instance();

  // "mm" for 0, "in" for 1, "ft" for 2, "" for any other code.
  std::string GetGradationUnits() const;
  // Icon pixels: preference 0 by the screen's DPI, 1 small (16), anything else large (32).
  int GetIconSize() const;

  std::size_t GetProfileCount() const;
  // A copy; an index outside the list gives a standard profile with an empty unit text.
  SettingsProfile GetProfile(std::size_t a_index) const;
  // Lowers a selection past the end to the last profile, tells the main window, and gives a
  // copy of the selected profile.
  SettingsProfile GetSelectedProfile();
  std::uint64_t GetSelectedProfileIndex() const;
  void SetSelectedProfile(const SettingsProfile& a_profile);
  // Nothing outside the list.
  void ReplaceProfile(std::size_t a_index, const SettingsProfile& a_profile);
  void AddStandardProfile();
  void AddDefaultProfile();
  // Reads the profile block that follows and keeps it unless it is named like the built-in one.
  void ReadProfile(FILE* a_file);

  bool Read();
  // True when the file was read up to ENDDATABASE.
  bool ReadFile(const std::string& a_path);
  bool Write();
  // Writes through a temporary file beside the target; on failure shows "Error writing file"
  // and keeps the previous file.
  bool WriteFile(const std::string& a_path);
  // Writes when the settings were modified; true without writing otherwise.
  bool SaveIfModified();
  void NotifyMainWindow();

  // The settings the settings dialog edits (they take effect at once).
  bool GetDefaultUnits() const;  // true: SI
  void SetDefaultUnits(bool a_si);
  bool GetDefaultOutletProfiles() const;  // true: outlet control "Profiles", false "Full Flow"
  void SetDefaultOutletProfiles(bool a_profiles);
  bool GetDefaultExitLossStandard() const;  // true: standard exit loss, false USU
  void SetDefaultExitLossStandard(bool a_standard);
  int GetIconSizePreference() const;  // 0 automatic, 1 small, other large
  void SetIconSizePreference(int a_preference);
  // Marks the database for writing when the main frame closes; the mark is never cleared.
  void SetSettingsModified();
  bool IsSettingsModified() const;

  // The folder (ending in '/') and full path of "DatabaseQV.qdb"; empty without a data folder.
  std::string GetSettingsFolder() const;
  std::string GetSettingsFile() const;

 private:
  static void LoadOnFirstUse();
};

// The card loop over a database file: true when ENDDATABASE was reached.
bool ReadSettingsDatabase(FILE* a_file);
// The cards this system writes: the three start-up defaults and the icon-size preference.
bool WriteSettingsDatabase(FILE* a_file);

// The main frame's construction step: takes the database (loading it on first use) and sets
// the unit system, outlet-control method and exit-loss method to its start-up defaults.
void ApplyStartUpDefaults();

// Back to the state at program start, so the next use loads again (test fixtures).
void ResetProfileDatabase();
// Test seam: opens the temporary file of a database write (nullptr restores the card writer).
void SetProfileDatabaseOutputOpener(CardFileOpener a_opener);
