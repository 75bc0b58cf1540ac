#pragma once
// Physical constants of the hydraulics, U.S. customary unless named SI. The formulas do not share
// one set: each keeps the value its results were established with (a different g moves them in
// the fifth digit), so the variants are named here rather than folded into one.
// Two stay with their formulas: the outline sequent-depth calculators' g = 32.21 and the barrel
// normal-flow table's k = 1.489.

// Gravity of the tailwater, inlet-control, full-flow loss, critical-depth and most
// energy-dissipator formulas.
inline constexpr double kGravity = 32.2;  // ft/s^2
inline constexpr double kTwoG = 64.4;     // ft/s^2, velocity heads of those formulas

// Gravity of the direct-step energy and of an outlet-control headwater taken from a profile.
inline constexpr double kGravityEnergy = 32.174;  // ft/s^2
inline constexpr double kTwoGEnergy = 64.348;     // ft/s^2

// Manning's equation V = (k/n) R^(2/3) S^(1/2).
inline constexpr double kManningK = 1.486;  // ft^(1/3)/s
inline constexpr double kManningKSI = 1.0;  // m^(1/3)/s

inline constexpr double kWaterUnitWeight = 62.4;  // lb/ft^3

// Doubling is exact in binary, so 2 g written either way is the same double.
static_assert(2.0 * kGravity == kTwoG);
static_assert(2.0 * kGravityEnergy == kTwoGEnergy);
