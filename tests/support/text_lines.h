#pragma once
// Line helpers for the CR LF text files the program writes. Header-only.

#include <string>
#include <vector>

namespace qv7test {

// The lines of a text whose lines end in CR LF (the last may lack it).
inline std::vector<std::string> CrLfLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find("\r\n", start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

// True when the text is not empty and every line ends in CR LF.
inline bool EveryLineEndsInCrLf(const std::string& text) {
  for (size_t k = 0; k < text.size(); ++k)
    if (text[k] == '\n' && (k == 0 || text[k - 1] != '\r')) return false;
  return !text.empty() && text.back() == '\n';
}

}  // namespace qv7test
