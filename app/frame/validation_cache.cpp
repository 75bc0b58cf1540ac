// The per-crossing cache of the input check.
#include "app/frame/validation_cache.h"

#include <string>
#include <vector>

#include "project/project_store.h"
#include "project/validation.h"

bool CrossingHasInputProblems(ECrossing& crossing) {
  std::vector<std::string> titles, messages;
  return ValidateCrossingData(crossing, titles, messages, true, false);
}

CrossingValidationCache::CrossingValidationCache() : m_validator(&CrossingHasInputProblems) {}

// An index outside the store gives false and is not remembered, so a crossing added there later
// still gets its check.
bool CrossingValidationCache::IsValid(int crossing) {
  if (crossing < 0 || crossing >= GetCrossingCount()) return false;
  const auto it = m_problems.find(crossing);
  // The map holds problems, not validity, so the answer is inverted: a stored true returns false.
  if (it != m_problems.end()) return !it->second;
  const bool problems = m_validator(GetCrossing(crossing));
  m_problems[crossing] = problems;
  return !problems;
}
