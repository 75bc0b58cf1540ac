// Piecewise-linear y(x) over a table of points, held at the end values or extrapolated.
#pragma once

#include <cstddef>
#include <vector>

namespace InterpolateXYQV {

// True for the no-data marks: values strictly within 0.0001 of -999 or of -9999.
bool IsNoDataValue(double v);

class EXYInterpolate {
 public:
  EXYInterpolate() = default;
  EXYInterpolate(const std::vector<double>& x, const std::vector<double>& y);
  EXYInterpolate(const EXYInterpolate&) = default;
  EXYInterpolate& operator=(const EXYInterpolate&) = default;
  virtual ~EXYInterpolate() = default;

  // Loads the points, dropping pairs with a no-data mark, then CheckOrder. False, with the
  // table unchanged, for an empty x vector or vectors of different lengths.
  bool SetData(const std::vector<double>& x, const std::vector<double>& y);
  // False with fewer than two points; otherwise reverses a table whose first x exceeds its
  // last x (it never sorts) and returns true.
  bool CheckOrder();
  // y at x; false (y = 0) for an empty table or a NaN x.
  bool Interpolate(double x, double& y, bool extrapolate) const;

  const std::vector<double>& GetXValues() const { return m_x; }
  const std::vector<double>& GetYValues() const { return m_y; }

 private:
  // The upper end of the segment that holds x (the first point from the second on at or above
  // x), and the points whose y the table reads there: 0 for none, 1 for the held end value.
  std::size_t SegmentEnd(double x) const;
  int Read(double x, bool extrapolate, std::size_t& k) const;

  std::vector<double> m_x;
  std::vector<double> m_y;
  // x never falls from one point to the next: the segment is found by bisection.
  bool m_ascending = false;
};

}  // namespace InterpolateXYQV
