#pragma once
// Number texts and guarded result reads shared by the culvert report's section files.

#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/barrel/culvert_calcs.h"

namespace culvertreport {

// printf into a string (the report's number texts are C-locale printf formats).
inline std::string Printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
inline std::string Printf(const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list copy;
  va_copy(copy, args);
  const int size = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  std::string text(size > 0 ? static_cast<size_t>(size) : 0, '\0');
  if (size > 0) std::vsnprintf(text.data(), text.size() + 1, format, args);
  va_end(args);
  return text;
}

// Notes that hold nothing printable would leave a bare heading.
inline bool IsBlank(const std::string& text) {
  for (const char c : text)
    if (!std::isspace(static_cast<unsigned char>(c))) return false;
  return true;
}

inline std::string Fixed(double value, int decimals) {
  return Printf("%.*f", decimals > 0 ? decimals : 0, value);
}

// A result entry the computation did not size reads as the undefined value.
inline double At(const std::vector<double>& v, int i) {
  return i >= 0 && static_cast<size_t>(i) < v.size() ? v[static_cast<size_t>(i)] : kUndefinedValue;
}
inline double At(const std::vector<std::vector<double>>& t, int i, int c) {
  return i >= 0 && static_cast<size_t>(i) < t.size() ? At(t[static_cast<size_t>(i)], c)
                                                     : kUndefinedValue;
}

}  // namespace culvertreport
