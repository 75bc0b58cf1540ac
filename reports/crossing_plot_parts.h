#pragma once
// The colours, number texts and guarded reads shared by the crossing plot builders' files.

#include <cstdio>
#include <string>
#include <vector>

namespace crossingplots {

constexpr int kBlack = 0x000000;
constexpr int kBrown = 0x006699;
constexpr int kRed = 0x0000FF;
constexpr int kDarkGreen = 0x006400;
constexpr int kBlue = 0xFF0000;
constexpr int kViolet = 0xE1258F;
constexpr int kLightGreen = 0xA0F02E;

// Names of any length: the text is sized to what the format needs.
inline std::string Format(const char* format, const std::string& text, double value,
                          const char* unit) {
  int n = std::snprintf(nullptr, 0, format, text.c_str(), value, unit);
  if (n < 0) return std::string();
  std::string out(static_cast<size_t>(n) + 1, '\0');
  std::snprintf(&out[0], out.size(), format, text.c_str(), value, unit);
  out.resize(static_cast<size_t>(n));
  return out;
}

inline double At(const std::vector<double>& v, int i, double fallback = 0.0) {
  return (i >= 0 && static_cast<size_t>(i) < v.size()) ? v[i] : fallback;
}
inline double At(const std::vector<std::vector<double>>& t, int i, int c, double fallback = 0.0) {
  return (i >= 0 && static_cast<size_t>(i) < t.size()) ? At(t[i], c, fallback) : fallback;
}

}  // namespace crossingplots
