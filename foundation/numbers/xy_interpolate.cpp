#include "foundation/numbers/xy_interpolate.h"

#include <algorithm>
#include <cmath>

namespace InterpolateXYQV {

namespace {

bool NearMark(double v, double mark) { return v + 0.0001 > mark && v - 0.0001 < mark; }

}  // namespace

bool IsNoDataValue(double v) { return NearMark(v, -999.0) || NearMark(v, -9999.0); }

EXYInterpolate::EXYInterpolate(const std::vector<double>& x, const std::vector<double>& y) {
  SetData(x, y);
}

bool EXYInterpolate::SetData(const std::vector<double>& x, const std::vector<double>& y) {
  if (x.empty() || x.size() != y.size()) return false;
  m_x.clear();
  m_y.clear();
  m_x.reserve(x.size());
  m_y.reserve(y.size());
  for (std::size_t i = 0; i < x.size(); ++i) {
    if (IsNoDataValue(x[i]) || IsNoDataValue(y[i])) continue;
    m_x.push_back(x[i]);
    m_y.push_back(y[i]);
  }
  CheckOrder();
  return true;
}

bool EXYInterpolate::CheckOrder() {
  if (m_x.size() < 2) return false;
  if (m_x.front() > m_x.back()) {
    std::reverse(m_x.begin(), m_x.end());
    std::reverse(m_y.begin(), m_y.end());
  }
  return true;
}

bool EXYInterpolate::Interpolate(double x, double& y, bool extrapolate) const {
  const std::size_t n = m_x.size();
  if (n == 0 || std::isnan(x)) {
    y = 0.0;
    return false;
  }
  if (n == 1) {
    y = m_y[0];
    return true;
  }
  if (!extrapolate) {
    if (x <= m_x[0]) {
      y = m_y[0];
      return true;
    }
    if (x >= m_x[n - 1]) {
      y = m_y[n - 1];
      return true;
    }
  }
  std::size_t k = 1;
  if (extrapolate && x < m_x[0]) {
    k = 1;
  } else if (extrapolate && x > m_x[n - 1]) {
    k = n - 1;
  } else {
    for (std::size_t i = 1; i < n; ++i) {
      if (m_x[i] >= x) {
        k = i;
        break;
      }
    }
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
