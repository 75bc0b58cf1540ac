// The body of a report script as lines: what lies between BEGIN_REPORT and END_REPORT,
// each without its CR LF.
#pragma once

#include <string>
#include <vector>

#include "support/test_support.h"

namespace reporttest {

inline std::vector<std::string> BodyLines(const std::string& script) {
  std::vector<std::string> lines;
  const std::string bytes = qv7test::ReadFileBytes(script);
  std::size_t p = bytes.find("BEGIN_REPORT\r\n");
  if (p == std::string::npos) return lines;
  for (p += 14; p < bytes.size();) {
    const std::size_t end = bytes.find("\r\n", p);
    if (end == std::string::npos || bytes.compare(p, end - p, "END_REPORT") == 0) break;
    lines.push_back(bytes.substr(p, end - p));
    p = end + 2;
  }
  return lines;
}

}  // namespace reporttest
