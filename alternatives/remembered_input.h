#pragma once
// The alternatives input of the last accepted run, kept for the rest of the process (never in
// a file): the crossing it was for (its CROSSGUID text), the choice tree, and the options and
// requirements except the minimum cover and the crest, which every run takes afresh.

#include <string>

#include "alternatives/alternatives_calc.h"

namespace Alternatives {

struct RememberedAlternativesInput {
  bool filled = false;          // false until the first run
  std::string crossing;         // GuidToString of the crossing's CROSSGUID
  AlternativesInputCalc input;  // its m_crossing is always null
};

// The process's one remembered input.
RememberedAlternativesInput& GetRememberedAlternativesInput();
// Forgets it (test fixtures).
void ResetRememberedAlternativesInput();

// Keeps the input as the remembered one, for the crossing.
void RememberAlternativesInput(const std::string& crossing, const AlternativesInputCalc& input);
// The remembered values into the input: the tree only for the same crossing; the discharge index
// never below the input's own; an HW/D value of -1 or less as -0.99. Nothing before the first
// remembered run.
void RestoreAlternativesInput(const std::string& crossing, AlternativesInputCalc& input);

}  // namespace Alternatives
