/*
 * Builds expected-value arrays in which NaN marks a flow that is not compared, so a case states
 * just the flows it knows; indices beyond the requested length are dropped rather than growing the
 * array.
 */
#include "verification/crossing/case_expected.h"

#include <cmath>

namespace crossingCases {

Exp NotGiven(size_t n) { return Exp(n, kNotGiven); }
Exp Const(size_t n, double v) { return Exp(n, v); }
Exp From(size_t n, size_t start, const std::vector<double>& values) {
  Exp e = NotGiven(n);
  for (size_t k = 0; k < values.size() && start + k < n; ++k) e[start + k] = values[k];
  return e;
}
Exp At(size_t n, const std::vector<size_t>& indices, double v) {
  Exp e = NotGiven(n);
  for (size_t i : indices) {
    if (i < n) e[i] = v;
  }
  return e;
}
Exp Merge(Exp a, const Exp& b) {
  for (size_t i = 0; i < b.size() && i < a.size(); ++i) {
    if (!std::isnan(b[i])) a[i] = b[i];
  }
  return a;
}

}  // namespace crossingCases
