#pragma once
// The reviewed list of violations (accepted_violations.txt): exact per-seed lines that the
// fixed CI set is checked against, and the kinds a long run accepts.
//   <invariant> <seed> | observed | features | reason
//   kind <invariant>/<class> | reason
//   class <invariant>/<class> <flow types> <exit loss> <outlet control> <feature> <bound ft> | reason
// A kind given by class lines is accepted only where a violation's cause matches one of its
// classes (each field a shell pattern, "*" for any) and its size is within that class's bound.
// '#' starts a comment line. A reason is the rule that prescribes the value, or "open:" for a
// fault found and reported, not yet mended.

#include <iosfwd>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace invariants {

// One bounded class of a kind: a violation whose cause matches, no larger than the bound.
struct ReviewedClass {
  std::string kind;
  std::string fields[4];  // flow types, exit loss, outlet control, feature (shell patterns)
  double bound = 0.0;     // ft
  std::string reason;
};

struct ReviewedList {
  std::set<std::string> seeds;               // "<invariant> <seed>"
  std::map<std::string, std::string> kinds;  // kind -> reason
  std::vector<ReviewedClass> classes;
  std::vector<std::string> problems;  // malformed lines, each quoted with its number
};

ReviewedList ParseReviewedList(std::istream& in);

struct Violation;
// Whether the list accepts a violation of this kind, cause and size: its kind listed whole, or
// a class of it that matches its cause and bounds its size. The class that accepts it, or
// nullptr (a kind listed whole, or none).
bool Accepts(const ReviewedList& list, const Violation& v, const ReviewedClass** by = nullptr);

}  // namespace invariants
