#pragma once
// One seed's crossing drawn and checked in a child process of its own: a crossing whose
// analysis hangs or crashes is reported as a violation of kind "runtime/..." instead of
// stopping the run, and no state it leaves behind reaches the next seed.

#include <cstdint>
#include <iosfwd>
#include <set>
#include <string>
#include <vector>

#include "invariant_checks.h"

namespace invariants {

struct SeedResult {
  std::uint64_t seed = 0;
  bool accepted = false;  // passed the input check and was analysed
  std::string refusal;    // why not, when not
  double seconds = 0.0;   // wall time of the draw and every check
  std::set<std::string> features;
  std::vector<Violation> violations;
  int notConvergedRows = 0;  // flow rows the crossing summary shows as not converged
};

// A child that waits instead of computing is ended after this many times its processor limit.
constexpr double kWallLimitFactor = 10.0;

struct SeedRequest {
  std::uint64_t seed = 0;
  // The crossing analysed before this one, for the state check; empty culverts for none.
  const GeneratedCrossing* previous = nullptr;
  bool inverse = false;       // ask the host link too (hundreds of analyses)
  double limitSeconds = 0.0;  // of processor time (whole seconds); ten times that of wall time
  std::string scratchFolder;  // this shard's own
  std::string outFolder;      // where a violating crossing is written; empty for nowhere
};

// Draws the seed's crossing as it stands in its saved project and checks it; false when the
// input check refuses it.
bool DrawChecked(std::uint64_t seed, const std::string& path, CheckedCrossing& out,
                 std::string& refusal);

SeedResult RunSeed(const SeedRequest& request);

// The line a long run prints per crossing as it goes, and its violations' lines before it:
//   violation <seed> <kind> | [cause <cause> | size <ft> ft | ]<observed>
//   not-converged <seed> <rows> rows
//   crossing <seed> <seconds> s | <kinds or "none"> |<tab><feature><tab><feature>...
//   refused <seed> | <reason>
void PrintProgress(const SeedResult& r, std::ostream& out);

}  // namespace invariants
