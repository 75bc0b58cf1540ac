// The input check of each crossing as the main frame's enabled rules see it: run at most once
// per crossing between changes, since the check may re-run the analysis.
#pragma once
#include <functional>
#include <map>

class ECrossing;

class CrossingValidationCache {
 public:
  // True when the crossing has input problems.
  using Validator = std::function<bool(ECrossing& crossing)>;

  // The analysis commands' check (span-to-rise box skipped, barrel sizes checked).
  CrossingValidationCache();
  explicit CrossingValidationCache(Validator validator) : m_validator(std::move(validator)) {}

  // The store's crossing at the index validates; false for an index outside the store.
  bool IsValid(int crossing);
  // A store, tree, option or project change, or a dialog came back: every answer goes.
  void Drop() { m_problems.clear(); }

 private:
  Validator m_validator;
  std::map<int, bool> m_problems;  // by crossing index
};

// The analysis commands' own check, uncached.
bool CrossingHasInputProblems(ECrossing& crossing);
