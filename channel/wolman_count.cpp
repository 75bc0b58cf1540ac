/*
 * Computes, saves and restores a list of gradations as one unit. Computing first checks the whole
 * list for transects and only then runs the counts in order. Saving writes the number of counts
 * directly before their blocks, and reading relies on that number to know how many blocks to hand
 * to the counts.
 */
#include "channel/wolman_count.h"

#include "foundation/text/card_format.h"
#include "platform/desktop/busy_hook.h"

namespace WolmanCountCalcs {

EWolmanCountCalcs::EWolmanCountCalcs() : HydCalcs::EHydCalcs(HydCalcs::kWolmanCountCalc) {
  m_name = "Rock/Sediment Gradation Analysis";
}

// The flag lives only for this call, so whatever the counts set in it is discarded.
bool EWolmanCountCalcs::Compute() {
  bool flag = false;
  return ComputeAll(flag);
}

bool EWolmanCountCalcs::HasAllTransects() const {
  for (const ParticleCountCalcs::EParticleCountCalcs& count : m_particleCounts) {
    if (!count.HasTransects()) return false;
  }
  return true;
}

bool EWolmanCountCalcs::ComputeAll(bool& a_flag) {
  // Lives until the function returns, early returns included.
  ScopedBusyCursor busy;
  if (!HasAllTransects()) return false;
  // A failure at the third count leaves the first two computed and the later ones untouched.
  for (ParticleCountCalcs::EParticleCountCalcs& count : m_particleCounts) {
    if (!count.Compute(a_flag)) return false;
  }
  return true;
}

bool EWolmanCountCalcs::WriteToFile(FILE* a_file) {
  CardPrintf(a_file, "WOLMANCOUNTCALC\n");
  WriteTextCardLiteral("\tWOLMANNAME", m_name, a_file);
  WriteTextCardLiteral("\tWOLMANNOTES", m_notes, a_file);
  CardPrintf(a_file, "%-20s %-8lf\n", "LATITUDE", m_latitude);
  CardPrintf(a_file, "%-20s %-8lf\n", "LONGITUDE", m_longitude);
  WriteBoolCard("ALLOWONLYONE", m_allowOnlyOne, a_file);
  // Must equal the number of blocks that follow: ReadFromFile reads exactly that many, up to its
  // clamp, before it looks for cards again.
  CardPrintf(a_file, "%-20s %i\n", "PARTICLES", static_cast<int>(m_particleCounts.size()));
  // The result of each block is not looked at here; the stream's error indicator stays set after a
  // failed write and is tested at the end.
  for (ParticleCountCalcs::EParticleCountCalcs& count : m_particleCounts) count.WriteToFile(a_file);
  CardPrintf(a_file, "%-20s %-s\n", "WOLMANCOUNTGUID", GetGuidText().c_str());
  CardPrintf(a_file, "ENDWOLMANCOUNTCALC\n");
  // A write the stream already knows failed is not reported as success.
  return std::ferror(a_file) == 0;
}

bool EWolmanCountCalcs::ReadFromFile(FILE* a_file) {
  // Only the counts are reset. The name, notes, position and other fields keep their old values
  // unless a card replaces them.
  m_particleCounts.clear();
  for (;;) {
    KeywordCard card;
    const bool gotLine = ReadKeywordCard(a_file, card);
    switch (GetGradationCardId(card.keyword)) {
      case kCardParticles: {
        // A damaged count must not allocate without bound; reading stops at end of file.
        const int count = ClampCardCount(CardAtoi(card.value));
        for (int i = 0; i < count; ++i) {
          // Tested before an entry is added, so a count larger than the blocks present does not
          // pad the list with empty gradations.
          if (CardFileAtEnd(a_file)) return false;
          m_particleCounts.emplace_back();
          // The count is read in place, so one that fails stays in the list with whatever it had
          // read.
          if (!m_particleCounts.back().ReadFromFile(a_file)) return false;
        }
        break;
      }
      case kCardWolmanName: m_name = ReadTextCardValue(card.rest, a_file); break;
      case kCardWolmanNotes: m_notes = ReadTextCardValue(card.rest, a_file); break;
      case kCardLatitude: m_latitude = CardAtof(card.value); break;
      case kCardLongitude: m_longitude = CardAtof(card.value); break;
      case kCardWolmanCountGuid: SetGuidFromText(card.value); break;
      case kCardAllowOnlyOne: m_allowOnlyOne = CardValueIsTrue(card.value); break;
      case kCardEndWolmanCountCalc: return true;
      default: break;  // IMAGECOUNTS is read and discarded
    }
    if (!gotLine) return false;
  }
}

}  // namespace WolmanCountCalcs
