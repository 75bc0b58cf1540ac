#pragma once
// Equality of the stored bits, for values kept to be used again: only an exact repeat of
// every input may reuse a result (NaN matches itself, 0 and -0 differ).

#include <cstring>
#include <vector>

inline bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

inline bool SameBits(const std::vector<double>& a, const std::vector<double>& b) {
  return a.size() == b.size() &&
         (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0);
}
