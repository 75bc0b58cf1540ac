// Culverts and hand hydraulics for the direct-step tests.  The section formulas,
// Manning, critical depth and the fine-step reference profile are the tests'
// own, written from the textbook forms, never from the code under test.
#pragma once

#include <cmath>
#include <functional>

#include "engine/barrel/culvert_calcs.h"

namespace dstest {

constexpr double kPi = 3.14159265358979323846;

struct Section {
  double area = 0;
  double radius = 0;
  double width = 0;
};
using SectionFn = std::function<Section(double)>;

// Rectangular barrel closed at the crown: the full section's perimeter includes the top.
inline SectionFn BoxSection(double span, double rise) {
  return [span, rise](double y) {
    if (y >= rise) return Section{span * rise, span * rise / (2 * (span + rise)), span};
    return Section{span * y, span * y / (span + 2 * y), span};
  };
}

// Circular segment of a pipe of diameter d.
inline SectionFn CircleSection(double d) {
  return [d](double y) {
    if (y >= d) return Section{kPi * d * d / 4, d / 4, 0};
    const double theta = 2 * std::acos(1 - 2 * y / d);
    const double area = d * d / 8 * (theta - std::sin(theta));
    const double perimeter = d * theta / 2;
    return Section{area, area / perimeter, d * std::sin(theta / 2)};
  };
}

// Specific energy with 2g = 64.348.
inline double Energy(const SectionFn& s, double q, double y) {
  const double v = q / s(y).area;
  return y + v * v / 64.348;
}

// Manning friction slope with k = 1.486.
inline double FrictionSlope(const SectionFn& s, double q, double n, double y) {
  const Section sec = s(y);
  const double f = n * q / (1.486 * sec.area * std::pow(sec.radius, 2.0 / 3.0));
  return f * f;
}

inline double NormalDepth(const SectionFn& s, double q, double n, double slope, double rise) {
  double lo = 1e-6, hi = rise;
  for (int i = 0; i < 200; ++i) {
    const double m = 0.5 * (lo + hi);
    const Section sec = s(m);
    const double flow = 1.486 / n * sec.area * std::pow(sec.radius, 2.0 / 3.0) * std::sqrt(slope);
    (flow < q ? lo : hi) = m;
  }
  return 0.5 * (lo + hi);
}

// Q²T/(gA³) = 1 with g = 32.2.
inline double CriticalDepth(const SectionFn& s, double q, double rise) {
  double lo = 1e-6, hi = rise - 1e-9;
  for (int i = 0; i < 200; ++i) {
    const double m = 0.5 * (lo + hi);
    const Section sec = s(m);
    (q * q * sec.width / (32.2 * std::pow(sec.area, 3)) > 1 ? lo : hi) = m;
  }
  return 0.5 * (lo + hi);
}

// Fine direct-step integration from the outlet (x = L) up to the inlet; the
// depth at station 0.  step is signed: positive when depths grow upstream.
inline double ReferenceUpstreamInletDepth(const SectionFn& s, double q, double n, double slope,
                                          double length, double outletDepth, double step) {
  double x = length, y = outletDepth;
  for (int i = 0; i < 2000000; ++i) {
    const double y2 = y + step;
    const double avg = 0.5 * (FrictionSlope(s, q, n, y) + FrictionSlope(s, q, n, y2));
    const double dx = (Energy(s, q, y) - Energy(s, q, y2)) / (slope - avg);
    const double x2 = x - dx;
    if (x2 <= 0) return y + (y2 - y) * x / (x - x2);
    x = x2;
    y = y2;
  }
  return NAN;
}

// The same from the inlet (x = 0) down to the outlet; the depth at station L.
inline double ReferenceDownstreamOutletDepth(const SectionFn& s, double q, double n, double slope,
                                             double length, double inletDepth, double step) {
  double x = 0, y = inletDepth;
  for (int i = 0; i < 2000000; ++i) {
    const double y2 = y + step;
    const double avg = 0.5 * (FrictionSlope(s, q, n, y) + FrictionSlope(s, q, n, y2));
    const double dx = (Energy(s, q, y2) - Energy(s, q, y)) / (slope - avg);
    const double x2 = x + dx;
    if (x2 >= length) return y + (y2 - y) * (length - x) / (x2 - x);
    x = x2;
    y = y2;
  }
  return NAN;
}

inline EQV7CulvertCalcs MakeBoxCulvert() {
  EQV7CulvertCalcs c;
  c.m_shapeCode = 2;
  c.m_span = 6;
  c.m_rise = 4;
  c.m_manningsN = 0.012;
  c.m_bottomManningsN = 0.012;
  return c;
}

inline EQV7CulvertCalcs MakeCircularCulvert() {
  EQV7CulvertCalcs c;
  c.m_shapeCode = 1;
  c.m_span = 4;
  c.m_rise = 4;
  c.m_manningsN = 0.012;
  c.m_bottomManningsN = 0.012;
  return c;
}

}  // namespace dstest
