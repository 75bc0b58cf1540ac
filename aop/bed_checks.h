#pragma once
// Constants and the Shields curve of the culvert-bed checks (U.S. customary units).

#include "foundation/numbers/physical_constants.h"

namespace AOP {

constexpr double kKinematicViscosity = 1.217e-5;  // ft2/s, water near 60 F
constexpr double kSedimentUnitWeight = 165.0;     // lb/ft3

// Critical Shields parameter of a particle Reynolds number u* d / nu: 0.047 up to
// 40000, 0.1 from 200000, a straight line between.
double ShieldsParameter(double particleReynolds);

}  // namespace AOP
