// Hand hydraulics the suites check the engine against, written apart from the engine.
// Header-only.
#pragma once
#include <cmath>

namespace qv7test {

// Normal depth (ft) of a rectangular channel of the width (ft) by Manning's equation in U.S.
// units, Q = 1.486 / n A R^(2/3) S^(1/2), by bisection between 0 and 100 ft.
inline double RectangularNormalDepth(double q, double width, double n, double slope) {
  double lo = 0.0, hi = 100.0;
  for (int k = 0; k < 200; ++k) {
    const double y = 0.5 * (lo + hi);
    const double area = width * y;
    const double radius = area / (width + 2.0 * y);
    const double flow = 1.486 / n * area * std::pow(radius, 2.0 / 3.0) * std::sqrt(slope);
    (flow < q ? lo : hi) = y;
  }
  return 0.5 * (lo + hi);
}

// Full-bank Manning flow (cfs, U.S. units) of the irregular tailwater section the unit-system
// suites share: stations 0, 10, 20, 30, 40 ft at 102, 100, 99, 100, 102 ft, n 0.035, slope
// 0.01. Full to its banks A = 70 ft^2, P = 2 sqrt(104) + 2 sqrt(101) ft.
inline double SharedIrregularSectionCapacity() {
  const double area = 70.0;
  const double perimeter = 2.0 * std::sqrt(104.0) + 2.0 * std::sqrt(101.0);
  return 1.486 / 0.035 * area * std::pow(area / perimeter, 2.0 / 3.0) * std::sqrt(0.01);
}

// Composite Manning's n of a section whose bottom share s of the wetted perimeter has the
// bed n and the rest the wall n: (s nb^1.5 + (1 - s) n^1.5)^(2/3).
inline double CompositeManningsN(double share, double bedN, double wallN) {
  return std::pow(share * std::pow(bedN, 1.5) + (1.0 - share) * std::pow(wallN, 1.5), 2.0 / 3.0);
}

// Manning's discharge (cfs) of a section of area (ft2) and wetted perimeter (ft) in U.S. units.
inline double ManningFlow(double area, double perimeter, double n, double slope) {
  return 1.486 / n * area * std::pow(area / perimeter, 2.0 / 3.0) * std::sqrt(slope);
}

// The depth (ft) below top at which a discharge rising with depth reaches q, by bisection.
template <typename Flow>
double DepthForFlow(double q, double top, Flow flow) {
  double lo = 0.0, hi = top;
  for (int k = 0; k < 200; ++k) {
    const double y = 0.5 * (lo + hi);
    (flow(y) < q ? lo : hi) = y;
  }
  return 0.5 * (lo + hi);
}

}  // namespace qv7test
