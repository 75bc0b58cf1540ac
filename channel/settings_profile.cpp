/*
 * Builds settings profiles, either the standard one from the numbered riprap classes or one parsed
 * from a file. Parsing is nested: the profile loop reads one card at a time and passes the stream
 * to the replacement-profile or riprap-class reader when such a block opens. Each inner reader
 * consumes its own end card, so the outer loop resumes on the line after it. All the readers
 * expect the opening line of their block to have been read already.
 */
#include "channel/settings_profile.h"

#include <algorithm>

#include "foundation/text/card_format.h"

namespace {

// Kept in the order of ProfileCardId, because the index found here is cast to that enum; the
// assertion checks the length only.
const char* const kProfileKeywords[] = {
    "PROFILENAME",   "DEFAULTCULVREPLACEMENTPROFILE",
    "DEFAULTRIPRAP", "REPLACEMENTPROFILE",
    "RIPRAPCLASS",   "ENDPROFILE",
};
static_assert(sizeof(kProfileKeywords) / sizeof(kProfileKeywords[0]) == kCardNotAProfileCard,
              "one keyword per card id");

const char* const kReplacementProfileKeywords[] = {
    "REPLACEMENTPROFILENAME", "AGGRESSIVEENVLIM", "MAXSMALLPIPESIZE",
    "MAXSHALLOWCOVER",        "MINMANENTRY",      "MAXEXCAVATIONDEPTH",
    "ENDREPLACEMENTPROFILE",
};
static_assert(sizeof(kReplacementProfileKeywords) / sizeof(kReplacementProfileKeywords[0]) ==
                  kCardNotAReplacementProfileCard,
              "one keyword per card id");

constexpr int kStandardClassCount = 10;  // "CLASS I" to "CLASS X"

// A decimal integer index, negative values widened with their sign.
std::uint64_t IndexValue(const std::string& a_value) {
  // "-1" becomes 18446744073709551615, which lies past the end of either list instead of pointing
  // at an entry.
  return static_cast<std::uint64_t>(static_cast<std::int64_t>(CardAtoi(a_value)));
}

}  // namespace

const char* const kStandardReplacementProfileName = "Standard (read-only)";

ProfileCardId GetProfileCardId(const std::string& a_keyword) {
  return static_cast<ProfileCardId>(RecogniseKeyword(a_keyword, kProfileKeywords));
}

ReplacementProfileCardId GetReplacementProfileCardId(const std::string& a_keyword) {
  return static_cast<ReplacementProfileCardId>(
      RecogniseKeyword(a_keyword, kReplacementProfileKeywords));
}

// Both default indices stay 0, so they point at "CLASS I" and at the single standard replacement
// profile.
SettingsProfile::SettingsProfile(const std::string& a_gradationUnits)
    : m_standardReplacementName(kStandardReplacementProfileName) {
  ReplacementProfile standard;
  standard.m_name = kStandardReplacementProfileName;
  m_replacementProfiles.push_back(standard);
  // Classes are added in ascending number, so class n sits at index n - 1 without sorting.
  for (int number = 1; number <= kStandardClassCount; ++number) {
    m_riprapClasses.emplace_back(number, a_gradationUnits);
  }
}

// The reader's result is dropped here. Code that must tell a complete block from one cut short has
// to call ReadSettingsProfile itself.
SettingsProfile::SettingsProfile(FILE* a_file, const std::string& a_gradationUnits) {
  ReadSettingsProfile(*this, a_file, a_gradationUnits);
}

void SettingsProfile::SortRiprapClasses() {
  std::sort(m_riprapClasses.begin(), m_riprapClasses.end(), CompareRiprapClassNumbers);
}

// Must stay a strict less-than: std::sort requires that equal elements compare false both ways.
bool CompareRiprapClassNumbers(const RiprapClass& a_left, const RiprapClass& a_right) {
  return a_left.m_number < a_right.m_number;
}

// Adds to what the profile already holds: neither list is cleared first, so reading into a
// standard profile would append to its ten classes.
bool ReadSettingsProfile(SettingsProfile& a_profile, FILE* a_file,
                         const std::string& a_gradationUnits) {
  for (;;) {
    KeywordCard card;
    const bool gotLine = ReadKeywordCard(a_file, card);
    switch (GetProfileCardId(card.keyword)) {
      case kCardProfileName: a_profile.m_name = ReadTextCardValue(card.rest, a_file); break;
      case kCardDefaultCulvReplacementProfile:
        a_profile.m_defaultReplacementProfile = IndexValue(card.value);
        break;
      case kCardDefaultRiprap: a_profile.m_defaultRiprapClass = IndexValue(card.value); break;
      case kCardReplacementProfile: {
        // The values read are kept whatever the name: a block named like the standard
        // replacement profile (empty in file profiles) must not lose its limits.
        ReplacementProfile replacement;
        // Limits without a card keep the struct's defaults, such as 36 in for the small pipe size.
        // If the file ends inside the block, the partial entry is still added and the outer loop
        // then meets the end itself.
        ReadReplacementProfile(replacement, a_file);
        a_profile.m_replacementProfiles.push_back(replacement);
        break;
      }
      case kCardRiprapClass: {
        // A block without a number card leaves the class at 0, which sorts ahead of the classes
        // from 1 up.
        RiprapClass riprap(a_gradationUnits);
        riprap.ReadCards(a_file);
        a_profile.m_riprapClasses.push_back(riprap);
        break;
      }
      case kCardEndProfile: return true;
      default: break;
    }
    if (!gotLine) return false;
  }
}

// Cards may come in any order, and a repeated card overwrites the earlier value.
bool ReadReplacementProfile(ReplacementProfile& a_profile, FILE* a_file) {
  for (;;) {
    KeywordCard card;
    const bool gotLine = ReadKeywordCard(a_file, card);
    switch (GetReplacementProfileCardId(card.keyword)) {
      case kCardReplacementProfileName:
        a_profile.m_name = ReadTextCardValue(card.rest, a_file);
        break;
      case kCardMaxSmallPipeSize: a_profile.m_maxSmallPipeSize = CardAtoi(card.value); break;
      case kCardMaxShallowCover: a_profile.m_maxShallowCover = CardAtof(card.value); break;
      case kCardMinManEntry: a_profile.m_minMannedEntrySize = CardAtoi(card.value); break;
      case kCardMaxExcavationDepth: a_profile.m_maxExcavationDepth = CardAtof(card.value); break;
      case kCardEndReplacementProfile: return true;
      default: break;  // AGGRESSIVEENVLIM is recognised and has no field
    }
    if (!gotLine) return false;
  }
}
