// Settings profiles: named bundles of riprap classes and culvert replacement profiles, read
// from PROFILE blocks of the settings database (never written).
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "channel/riprap_class.h"

// The limits of one culvert replacement profile; carried with a profile, used by no computation.
struct ReplacementProfile {
  std::string m_name = "New Replacement Profile";
  int m_maxSmallPipeSize = 36;         // in
  double m_maxShallowCover = 4.0;      // ft
  int m_minMannedEntrySize = 48;       // in
  double m_maxExcavationDepth = 20.0;  // ft
};

enum ProfileCardId : int {
  kCardProfileName = 0,
  kCardDefaultCulvReplacementProfile,
  kCardDefaultRiprap,
  kCardReplacementProfile,
  kCardRiprapClass,
  kCardEndProfile,
  kCardNotAProfileCard,
};

enum ReplacementProfileCardId : int {
  kCardReplacementProfileName = 0,
  kCardAggressiveEnvLim,
  kCardMaxSmallPipeSize,
  kCardMaxShallowCover,
  kCardMinManEntry,
  kCardMaxExcavationDepth,
  kCardEndReplacementProfile,
  kCardNotAReplacementProfileCard,
};

ProfileCardId GetProfileCardId(const std::string& a_keyword);
ReplacementProfileCardId GetReplacementProfileCardId(const std::string& a_keyword);

// The name of the standard profile's own replacement profile.
extern const char* const kStandardReplacementProfileName;  // "Standard (read-only)"

class SettingsProfile {
 public:
  // The standard profile: no name, the classes "CLASS I" to "CLASS X" for the gradation unit,
  // and one replacement profile "Standard (read-only)".
  explicit SettingsProfile(const std::string& a_gradationUnits);
  // An empty profile filled from the block that follows a PROFILE line; a block cut short
  // keeps what was read.
  SettingsProfile(FILE* a_file, const std::string& a_gradationUnits);

  // Ascending class number; classes of equal number end in no defined order.
  void SortRiprapClasses();

  std::vector<RiprapClass> m_riprapClasses;
  std::vector<ReplacementProfile> m_replacementProfiles;
  std::string m_name;
  std::string m_standardReplacementName;          // empty in a profile read from a file
  std::uint64_t m_defaultReplacementProfile = 0;  // index into m_replacementProfiles
  std::uint64_t m_defaultRiprapClass = 0;         // index into m_riprapClasses
};

// The rest of one profile block: true at ENDPROFILE, false when the file ended first.
bool ReadSettingsProfile(SettingsProfile& a_profile, FILE* a_file,
                         const std::string& a_gradationUnits);
// The rest of one replacement-profile block: true at ENDREPLACEMENTPROFILE, false at the end
// of the file.
bool ReadReplacementProfile(ReplacementProfile& a_profile, FILE* a_file);
// True when the left class number is the smaller.
bool CompareRiprapClassNumbers(const RiprapClass& a_left, const RiprapClass& a_right);
