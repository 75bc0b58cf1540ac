#pragma once
// The reviewed list of violations (accepted_violations.txt): exact per-seed lines that the
// fixed CI set is checked against, and the kinds a long run accepts.
//   <invariant> <seed> | observed | features | reason
//   kind <invariant>/<class> | reason
// '#' starts a comment line. A reason is the rule that prescribes the value, or "open:" for a
// fault found and reported, not yet mended.

#include <iosfwd>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace invariants {

struct ReviewedList {
  std::set<std::string> seeds;               // "<invariant> <seed>"
  std::map<std::string, std::string> kinds;  // kind -> reason
  std::vector<std::string> problems;         // malformed lines, each quoted with its number
};

ReviewedList ParseReviewedList(std::istream& in);

}  // namespace invariants
