#pragma once
// A seeded generator of crossings across the input space a user can enter: every shape,
// material and inlet of the shape database, one to six culverts, every site, tailwater,
// roadway and discharge choice, both unit systems and both analysis options. The same seed
// draws the same crossing on every platform (own random stream, no standard distributions).

#include <cstdint>
#include <set>
#include <string>

#include "engine/crossing/crossing.h"

namespace invariants {

// splitmix64: reproducible across standard libraries, unlike std::uniform_*_distribution.
class Draw {
 public:
  explicit Draw(std::uint64_t seed) : m_state(seed) {}
  std::uint64_t Next();
  double Uniform(double low, double high);
  int Int(int low, int high);  // inclusive
  bool Chance(double p);

 private:
  std::uint64_t m_state;
};

// The analysis options a project carries beside its crossings.
struct ProjectOptions {
  int units = 0;          // 0 U.S. customary, 1 SI
  int outletControl = 2;  // 1 full flow, 2 profiles
  int exitLoss = 0;       // 0 standard, 1 USU
};

struct GeneratedCrossing {
  std::uint64_t seed = 0;
  ECrossing crossing{false};
  ProjectOptions options;
  // Tags of the input features drawn ("shape:Circular", "tailwater:irregular", ...), for the
  // coverage and violation tables.
  std::set<std::string> features;
};

// Draws one crossing from the seed. Validation is not run here: the caller redraws from
// the next seed when the input check refuses it.
GeneratedCrossing GenerateCrossing(std::uint64_t seed);

}  // namespace invariants
