#pragma once
// The entry guard of the bounded searches: a flow, head or depth that is not a finite number
// can never meet a tolerance, so a search handed one returns its failure at once instead of
// spending its whole bound on it.

#include <cmath>
#include <initializer_list>

inline bool AllFinite(std::initializer_list<double> values) {
  for (const double v : values) {
    if (!std::isfinite(v)) return false;
  }
  return true;
}
