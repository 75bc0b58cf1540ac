#include "engine/energy/scour.h"

#include <cmath>
#include <cstddef>

#include "engine/crossing/crossing.h"
#include "foundation/numbers/physical_constants.h"

namespace qv7Energy {

namespace {

constexpr double kDegree = 0.017453294444444444;  // radians per degree with pi 3.141593

// Scour-hole drop coefficients Ch (dimensionless; depth, width, length, volume) by the drop in
// rises Hd: below 1, 1 to 2, 2 to 4, from 4; the culvert-outlet scour tables of the
// energy-dissipator design manual, 3rd ed. (2006).
void DropCoefficients(double hd, double c[4]) {
  static const double bands[4][4] = {{1.0, 1.0, 1.0, 1.0},
                                     {1.22, 1.51, 0.73, 1.28},
                                     {1.26, 1.54, 0.73, 1.47},
                                     {1.34, 1.66, 0.73, 1.55}};
  int band = 3;
  if (hd < 1.0)
    band = 0;
  else if (hd < 2.0)
    band = 1;
  else if (hd < 4.0)
    band = 2;
  for (int i = 0; i < 4; ++i) c[i] = bands[band][i];
}

// Slope coefficients Cs (dimensionless; depth, width, length, volume) by the barrel slope: below
// 0.02, to 0.05, to 0.07, from 0.07; the same manual's tables (2006).
void SlopeCoefficients(double s, double c[4]) {
  static const double bands[4][4] = {{1.0, 1.0, 1.0, 1.0},
                                     {1.03, 1.28, 1.17, 1.30},
                                     {1.08, 1.28, 1.17, 1.30},
                                     {1.12, 1.28, 1.17, 1.30}};
  int band = 3;
  if (s < 0.02)
    band = 0;
  else if (s < 0.05)
    band = 1;
  else if (s < 0.07)
    band = 2;
  for (int i = 0; i < 4; ++i) c[i] = bands[band][i];
}

}  // namespace

void EScour::ComputeCommon(const ECrossing& crossing, int row) {
  if (GetCulvertShape(crossing) == 1) {
    Data().m_characteristicSize = GetCulvertRise(crossing);
  } else {
    const double v = GetOutletVelocity(crossing, row);
    const double area = v > 0.0 ? GetCulvertFlow(crossing, row) / v : 0.0;
    Data().m_characteristicSize = area > 0.0 ? std::sqrt(0.5 * area) : 0.0;
  }
  const double rise = GetCulvertRise(crossing);
  const double hd =
      rise > 0.0 ? (GetOutletInvertElevation(crossing) - GetChannelLowestElevation(crossing)) / rise
                 : 0.0;
  DropCoefficients(hd, Data().m_drop);
  SlopeCoefficients(GetCulvertSlope(crossing), Data().m_slope);
}

void EScour::Finish(const ECrossing& crossing, int row, double depth, double width, double length,
                    double volume) {
  Data().m_depth = Data().m_drop[0] * depth * Data().m_slope[0];
  Data().m_length = Data().m_drop[2] * length * Data().m_slope[2];
  Data().m_volume = Data().m_drop[3] * volume * Data().m_slope[3];
  Data().m_width = Data().m_drop[1] * width * Data().m_slope[1];
  Data().m_deepestLocation = 0.4 * Data().m_length;
  Data().m_tailwater = GetTailwaterDepth(crossing, row);
  const double q = GetCulvertFlow(crossing, row);
  const double z = GetChannelSideSlope(crossing);
  const double area =
      z * Data().m_tailwater * Data().m_tailwater + Data().m_width * Data().m_tailwater;
  Data().m_velocityTailwater = area > 0.0 ? q / area : kEnergyUndefined;
  ComputeTrapezoidCriticalDepth(q, 2.0, Data().m_width, Data().m_criticalDepth,
                                Data().m_velocityCritical);
}

bool ENonCohesiveScour::Compute(const ECrossing& crossing, int row) {
  if (!(Data().m_d16 > 0.0) || !(Data().m_d84 > 0.0) || !(Data().m_timeToPeak > 0.0)) return false;
  const EQV7CulvertCalcs* culvert = Culvert(crossing);
  if (!culvert) return false;
  // Hydraulic radius of the outlet section at the outlet depth, on a copy so that
  // the crossing's section state stays as the computation left it.
  EQV7CulvertCalcs section = *culvert;
  section.ComputeGeometryAtDepth(GetOutletDepth(crossing, row));
  const double r = section.m_hydraulicRadius;
  if (!(r > 0.0) || !std::isfinite(r)) return false;

  ComputeCommon(crossing, row);
  Data().m_hydraulicRadius = r;
  Data().m_sigma = std::sqrt(Data().m_d84 / Data().m_d16);
  const double s = std::cbrt(Data().m_sigma);
  const double q = GetCulvertFlow(crossing, row);
  const double x = q / (std::pow(r, 2.5) * std::sqrt(kGravity));
  const double t = Data().m_timeToPeak / 316.0;
  // Culvert-outlet scour in cohesionless soil: the equation and coefficients of the
  // energy-dissipator design manual, 3rd ed. (2006).
  const double depth = (2.27 / s) * std::pow(x, 0.39) * std::pow(t, 0.06) * r;
  const double width = (6.94 / s) * std::pow(x, 0.53) * std::pow(t, 0.08) * r;
  const double length = (17.1 / s) * std::pow(x, 0.47) * std::pow(t, 0.10) * r;
  const double volume = (127.08 / s) * std::pow(x, 1.24) * std::pow(t, 0.18) * r * r * r;
  Finish(crossing, row, depth, width, length, volume);
  return true;
}

bool ECohesiveScour::Compute(const ECrossing& crossing, int row) {
  if (!(Data().m_shearStrength > 0.0) || !(Data().m_plasticityIndex > 0.0) ||
      !(Data().m_timeToPeak > 0.0))
    return false;
  if (!Culvert(crossing)) return false;
  // Cohesive soil: critical tractive stress, shear number and scour coefficients of the
  // energy-dissipator design manual, 3rd ed. (2006), by circular and box outlet.
  const double tau = std::tan((1.73 * Data().m_plasticityIndex + 30.0) * kDegree) *
                     (Data().m_shearStrength + 180.0) * 0.001;
  if (!(tau > 0.0)) return false;

  ComputeCommon(crossing, row);
  Data().m_tractiveStress = tau;
  const double v = GetOutletVelocity(crossing, row);
  Data().m_shearNumber = 1.939 * v * v / tau;
  const double t = Data().m_timeToPeak / 316.0;
  const bool circular = GetCulvertShape(crossing) == 1;
  const double cDepth = circular ? 0.86 : 1.37;
  const double cLength = circular ? 2.82 : 4.48;
  const double cWidth = circular ? 3.55 : 5.63;
  const double cVolume = circular ? 0.62 : 2.48;
  const double rc = Data().m_characteristicSize;
  const double m = Data().m_shearNumber;
  const double depth = cDepth * std::pow(m, 0.18) * std::pow(t, 0.10) * rc;
  const double length = cLength * std::pow(m, 0.33) * std::pow(t, 0.09) * rc;
  const double width = cWidth * std::pow(m, 0.17) * std::pow(t, 0.07) * rc;
  const double volume = cVolume * std::pow(m, 0.93) * std::pow(t, 0.23) * rc * rc * rc;
  Finish(crossing, row, depth, width, length, volume);
  return true;
}

}  // namespace qv7Energy
