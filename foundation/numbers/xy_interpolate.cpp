#include "foundation/numbers/xy_interpolate.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace InterpolateXYQV {

namespace {

inline bool NearMark(double v, double mark) { return v + 0.0001 > mark && v - 0.0001 < mark; }

inline bool Marked(double v) { return NearMark(v, -999.0) || NearMark(v, -9999.0); }

}  // namespace

bool IsNoDataValue(double v) { return Marked(v); }

EXYInterpolate::EXYInterpolate(const std::vector<double>& x, const std::vector<double>& y) {
  SetData(x, y);
}

bool EXYInterpolate::SetData(const std::vector<double>& x, const std::vector<double>& y) {
  if (x.empty() || x.size() != y.size()) return false;
  // Most tables hold no mark: they are copied whole, the marks looked for in one pass.
  const std::size_t n = x.size();
  std::size_t i = 0;
  while (i < n && !Marked(x[i]) && !Marked(y[i])) ++i;
  if (i == n) {
    m_x = x;
    m_y = y;
  } else {
    m_x.assign(x.begin(), x.begin() + static_cast<std::ptrdiff_t>(i));
    m_y.assign(y.begin(), y.begin() + static_cast<std::ptrdiff_t>(i));
    for (; i < n; ++i) {
      if (Marked(x[i]) || Marked(y[i])) continue;
      m_x.push_back(x[i]);
      m_y.push_back(y[i]);
    }
  }
  CheckOrder();
  return true;
}

bool EXYInterpolate::CheckOrder() {
  if (m_x.size() >= 2 && m_x.front() > m_x.back()) {
    std::reverse(m_x.begin(), m_x.end());
    std::reverse(m_y.begin(), m_y.end());
  }
  // A point of no number compares with nothing: the search walks past it one by one.
  m_ascending = true;
  for (std::size_t i = 0; i < m_x.size() && m_ascending; ++i)
    m_ascending = !std::isnan(m_x[i]) && (i == 0 || !(m_x[i] < m_x[i - 1]));
  return m_x.size() >= 2;
}

std::size_t EXYInterpolate::SegmentEnd(double x) const {
  const std::size_t n = m_x.size();
  if (m_ascending) {
    // The first point at or above x is the lower bound; a point before the second never counts.
    const auto at = std::lower_bound(m_x.begin() + 1, m_x.end(), x);
    return at == m_x.end() ? 1 : static_cast<std::size_t>(at - m_x.begin());
  }
  for (std::size_t i = 1; i < n; ++i) {
    if (m_x[i] >= x) return i;
  }
  return 1;
}

int EXYInterpolate::Read(double x, bool extrapolate, std::size_t& k) const {
  const std::size_t n = m_x.size();
  if (n == 0 || std::isnan(x)) return 0;
  k = 0;
  if (n == 1) return 1;
  if (!extrapolate) {
    if (x <= m_x[0]) return 1;
    if (x >= m_x[n - 1]) {
      k = n - 1;
      return 1;
    }
  }
  if (extrapolate && x < m_x[0]) {
    k = 1;
  } else if (extrapolate && x > m_x[n - 1]) {
    k = n - 1;
  } else {
    k = SegmentEnd(x);
  }
  return 2;
}

bool EXYInterpolate::Interpolate(double x, double& y, bool extrapolate) const {
  std::size_t k = 0;
  const int read = Read(x, extrapolate, k);
  if (read == 0) {
    y = 0.0;
    return false;
  }
  if (read == 1) {
    y = m_y[k];
    return true;
  }
  const double x0 = m_x[k - 1], x1 = m_x[k];
  if (x1 == x0) {
    // A vertical segment has no slope: take the end on x's side.
    y = x <= x0 ? m_y[k - 1] : m_y[k];
    return true;
  }
  y = (m_y[k] - m_y[k - 1]) / (x1 - x0) * (x - x0) + m_y[k - 1];
  return true;
}

}  // namespace InterpolateXYQV
