// Reads the reviewed list; a line it cannot read is a problem to fix, never skipped quietly.
#include "reviewed_list.h"

#include <fnmatch.h>

#include <cmath>
#include <cstdlib>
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
    if (first == "class") {
      if (reason.empty()) {
        problem("no reason after the last '|'");
        continue;
      }
      ReviewedClass k;
      k.kind = second;
      std::string bound;
      words >> k.fields[0] >> k.fields[1] >> k.fields[2] >> k.fields[3] >> bound;
      char* end = nullptr;
      k.bound = std::strtod(bound.c_str(), &end);
      if (bound.empty() || *end != '\0' || !std::isfinite(k.bound) || k.bound < 0.0 ||
          (words >> rest)) {
        problem("class <kind> <flow types> <exit loss> <outlet control> <feature> <bound ft>");
        continue;
      }
      const size_t slash = second.find('/');
      if (slash == std::string::npos || slash + 1 == second.size() ||
          !KnownInvariant(second.substr(0, slash))) {
        problem("a kind is <invariant>/<class>");
        continue;
      }
      k.reason = reason;
      list.classes.push_back(k);
      continue;
    }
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
  for (const ReviewedClass& k : list.classes)
    if (list.kinds.count(k.kind))
      list.problems.push_back("kind " + k.kind + " listed whole and by classes");
  return list;
}

bool Accepts(const ReviewedList& list, const Violation& v, const ReviewedClass** by) {
  if (by) *by = nullptr;
  if (list.kinds.count(v.kind)) return true;
  std::istringstream words(v.cause);
  std::string fields[4];
  for (std::string& f : fields) words >> f;
  for (const ReviewedClass& k : list.classes) {
    if (k.kind != v.kind || !(v.size <= k.bound)) continue;
    bool match = true;
    for (int i = 0; i < 4 && match; ++i)
      match = !fields[i].empty() && ::fnmatch(k.fields[i].c_str(), fields[i].c_str(), 0) == 0;
    if (!match) continue;
    if (by) *by = &k;
    return true;
  }
  return false;
}

}  // namespace invariants
