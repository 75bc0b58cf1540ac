#pragma once
// Equality of the stored bits, for values kept to be used again: only an exact repeat of
// every input may reuse a result (NaN matches itself, 0 and -0 differ).

#include <cstdint>
#include <cstring>
#include <vector>

// Through integer copies: a library memcmp call (the sanitizers' intercepted one) cost more
// than the compare where results are looked up at every section.
inline bool SameBits(double a, double b) {
  std::uint64_t x, y;
  std::memcpy(&x, &a, sizeof x);
  std::memcpy(&y, &b, sizeof y);
  return x == y;
}

inline bool SameBits(const std::vector<double>& a, const std::vector<double>& b) {
  return a.size() == b.size() &&
         (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0);
}

// One step of the hash of a run of values by their bits (multiply and fold).
inline std::uint64_t HashBits(std::uint64_t h, double v) {
  std::uint64_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  h = (h ^ bits) * 0x9E3779B97F4A7C15ull;
  return h ^ (h >> 29);
}
