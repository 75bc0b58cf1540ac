// The four bed-roughness relations in ft units and their ranges of application.
//   Limerinos (1970), R and d84:         n = 0.0926 R^(1/6) / (1.16 + 2.0 log(R/d84))
//   Jarrett (1984), high-gradient:       n = 0.39 S^0.38 R^-0.16
//   Blodgett (1986), y and d50:          n = 0.262 y^(1/6) / (2.25 + 5.23 log(y/d50))
//   Mussetter (1989), steep coarse beds: n = 0.24 (y/d84)^-0.46 (d84/d50)^0.85 S^0.39
// Flags and n values are independent: an n outside its relation's range is still given.

#include "aop_data/mannings_n_data.h"

#include <cmath>

#include "foundation/numbers/units.h"

namespace AOP {

namespace {

// Ranges of the data behind each relation.
constexpr double kLimerinosMinRelativeDepth = 0.9;  // R/d84, bounds included
constexpr double kLimerinosMaxRelativeDepth = 68.5;
constexpr double kJarrettMinSlope = 0.002;  // ft/ft, bounds excluded
constexpr double kJarrettMaxSlope = 0.04;
constexpr double kJarrettMinRadius = 0.5;  // ft
constexpr double kJarrettMaxRadius = 7.0;
constexpr double kJarrettMinRelativeDepth = 0.4;  // R/d84
constexpr double kJarrettMaxRelativeDepth = 11.0;
constexpr double kBlodgettMinRelativeDepth = 1.5;  // y/d50, bounds excluded
constexpr double kBlodgettMaxRelativeDepth = 185.0;
constexpr double kMussetterMinRelativeDepth = 0.25;  // R/d84, bounds excluded
constexpr double kMussetterMaxRelativeDepth = 3.72;

}  // namespace

bool ManningsNData::Compute(const double& hydraulicRadius, const double& slope, const double& depth,
                            const double& d50Inches, const double& d84Inches) {
  const double r = hydraulicRadius;
  const double s = slope;
  const double y = depth;
  const double d50 = ConvertUnits("in", "ft", d50Inches);
  const double d84 = ConvertUnits("in", "ft", d84Inches);

  const bool d84Positive = d84 > 0.0;
  const bool d50Positive = d50 > 0.0;
  const double rOverD84 = d84Positive ? r / d84 : 0.0;
  const double yOverD50 = d50Positive ? y / d50 : 0.0;

  m_acceptableLimerinos = d84Positive && rOverD84 >= kLimerinosMinRelativeDepth &&
                          rOverD84 <= kLimerinosMaxRelativeDepth;
  m_acceptableJarrett = s > kJarrettMinSlope && s < kJarrettMaxSlope && r > kJarrettMinRadius &&
                        r < kJarrettMaxRadius && d84Positive &&
                        rOverD84 > kJarrettMinRelativeDepth && rOverD84 < kJarrettMaxRelativeDepth;
  m_acceptableBlodgett =
      d50Positive && yOverD50 > kBlodgettMinRelativeDepth && yOverD50 < kBlodgettMaxRelativeDepth;
  // The range is stated on R/d84 although the relation itself takes y/d84.
  m_acceptableMussetter =
      d84Positive && rOverD84 > kMussetterMinRelativeDepth && rOverD84 < kMussetterMaxRelativeDepth;

  m_limerinosN = 0.0;
  if (d84Positive && r > 0.0) {
    m_limerinosN = 0.0926 * std::pow(r, 1.0 / 6.0) / (1.16 + 2.0 * std::log10(r / d84));
  }
  m_jarrettN = 0.0;
  if (r > 0.0) {
    m_jarrettN = 0.39 * std::pow(s, 0.38) * std::pow(r, -0.16);
  }
  m_blodgettN = 0.0;
  if (d50Positive && y > 0.0) {
    m_blodgettN = 0.262 * std::pow(y, 1.0 / 6.0) / (2.25 + 5.23 * std::log10(y / d50));
  }
  m_mussetterN = 0.0;
  if (d50Positive && d84Positive && y > 0.0) {
    m_mussetterN = 0.24 * std::pow(y / d84, -0.46) * std::pow(d84 / d50, 0.85) * std::pow(s, 0.39);
  }

  SelectPair(m_method);
  return true;
}

void ManningsNData::SetMethod(int method) {
  m_method = method;
  if (!SelectPair(method)) SelectPair(kMussetter);
}

bool ManningsNData::SelectPair(int method) {
  switch (method) {
    case kLimerinos:
      m_manningsN = m_limerinosN;
      m_acceptable = m_acceptableLimerinos;
      return true;
    case kJarrett:
      m_manningsN = m_jarrettN;
      m_acceptable = m_acceptableJarrett;
      return true;
    case kBlodgett:
      m_manningsN = m_blodgettN;
      m_acceptable = m_acceptableBlodgett;
      return true;
    case kMussetter:
      m_manningsN = m_mussetterN;
      m_acceptable = m_acceptableMussetter;
      return true;
    default: return false;
  }
}

}  // namespace AOP
