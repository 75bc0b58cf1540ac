// Reads the reviewed list; a line it cannot read is a problem to fix, never skipped quietly.
#include "reviewed_list.h"

#include <istream>
#include <sstream>

#include "invariant_checks.h"

namespace invariants {

namespace {

bool KnownInvariant(const std::string& name) {
  for (int i = kUnits; i <= kRuntime; ++i)
    if (name == InvariantName(i)) return true;
  return false;
}

std::string Trimmed(std::string s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.erase(0, 1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.pop_back();
  return s;
}

bool AllDigits(const std::string& s) {
  if (s.empty()) return false;
  for (const char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

}  // namespace

ReviewedList ParseReviewedList(std::istream& in) {
  ReviewedList list;
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (Trimmed(line).empty() || line[0] == '#') continue;
    const auto problem = [&](const char* why) {
      list.problems.push_back("line " + std::to_string(number) + " (" + why + "): " + line);
    };
    const size_t bar = line.find('|');
    const std::string head = Trimmed(line.substr(0, bar));
    const std::string reason =
        bar == std::string::npos ? "" : Trimmed(line.substr(line.rfind('|') + 1));
    std::istringstream words(head);
    std::string first, second, rest;
    words >> first >> second;
    if (words >> rest || second.empty()) {
      problem("two words before the first '|'");
      continue;
    }
    if (reason.empty()) {
      problem("no reason after the last '|'");
      continue;
    }
    if (first == "kind") {
      const size_t slash = second.find('/');
      if (slash == std::string::npos || slash + 1 == second.size() ||
          !KnownInvariant(second.substr(0, slash))) {
        problem("a kind is <invariant>/<class>");
        continue;
      }
      if (!list.kinds.emplace(second, reason).second) problem("kind listed twice");
      continue;
    }
    if (!KnownInvariant(first) || !AllDigits(second)) {
      problem("<invariant> <seed> or kind <invariant>/<class>");
      continue;
    }
    if (!list.seeds.insert(first + " " + second).second) problem("seed listed twice");
  }
  return list;
}

}  // namespace invariants
