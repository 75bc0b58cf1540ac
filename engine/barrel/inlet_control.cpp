// Inlet-control headwater of one barrel: the low-flow, coefficient and orifice
// ranges, improved inlets, and the two transition flows found once per computation.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>

#include "engine/barrel/culvert_calcs.h"
#include "engine/barrel/limit_search.h"
#include "engine/records/qv7_output.h"
#include "foundation/numbers/physical_constants.h"

namespace {

constexpr double kTwoThirds = 0.66667;  // the crest and face equations' own 2/3, to five digits
constexpr double kEmbeddedAreaDepth = 0.000833;  // ft: embedment that switches X to the area form
constexpr double kEmbeddedPathDepth = 0.001;     // in
constexpr double kLowFlowTrial = 0.1;
// X = Q/(A D^0.5) (ft^0.5/s) of the eleven HW/D entries of the inlet-control table form.
constexpr double kTableX[kInletControlTableSize] = {0, 0.5, 1, 2, 3, 4, 5, 6, 7, 8, 9};

double ColumnValue(const std::vector<double>& v, int c) {
  return c >= 0 && static_cast<std::size_t>(c) < v.size() ? v[static_cast<std::size_t>(c)] : 0.0;
}

void SetColumnValue(std::vector<double>& v, int c, double value) {
  if (c < 0) return;
  if (v.size() <= static_cast<std::size_t>(c)) v.resize(static_cast<std::size_t>(c) + 1, 0.0);
  v[static_cast<std::size_t>(c)] = value;
}

void ReportNotANumber(double depth) {
  if (std::isnan(depth)) std::fputs("Target depth is not a number\n", stdout);
}

// HW/D from the table, linear inside and past either end.
double InterpolateTable(const std::vector<double>& table, double x) {
  const std::size_t n = std::min(table.size(), static_cast<std::size_t>(kInletControlTableSize));
  if (n == 0) return 0.0;
  if (n == 1) return table[0];
  std::size_t i = 1;
  while (i < n - 1 && x > kTableX[i]) ++i;
  const double x0 = kTableX[i - 1], x1 = kTableX[i];
  return table[i - 1] + (table[i] - table[i - 1]) * (x - x0) / (x1 - x0);
}

// Least head over the barrel's inlet invert (ft) at which the flow per barrel enters the barrel:
// critical depth plus its velocity head, and the entrance loss Ke times that velocity head,
// 2g = 64.4 as in the low-flow form. The section state is put back.
double EntranceEnergy(EQV7CulvertCalcs& c, double qb) {
  const double keptDepth = c.m_depth, keptArea = c.m_area, keptRadius = c.m_hydraulicRadius;
  const double keptWidth = c.m_topWidth, keptShare = c.m_bottomShare;
  const int keptRow = c.m_tableRowIndex;
  const double yc = c.ComputeCriticalDepth(qb);
  c.m_depth = yc;
  c.ComputeTableGeometry();
  const double a = c.m_area;
  const double energy = std::isfinite(yc) && std::fabs(a) > 1e-6
                            ? yc + (1.0 + c.m_entranceLossCoefficient) * qb * qb / (a * a * kTwoG)
                            : 0.0;
  c.m_depth = keptDepth;
  c.m_area = keptArea;
  c.m_hydraulicRadius = keptRadius;
  c.m_topWidth = keptWidth;
  c.m_bottomShare = keptShare;
  c.m_tableRowIndex = keptRow;
  return energy;
}

// Face head (ft) of a tapered inlet of face height e (ft) at the discharge parameter x, from its
// unsubmerged weir form hu = K e x^M and submerged form hs = (c x^2 + Y - 0.5 S) e, which do not
// meet where the weir head reaches the face height (x = xe, K xe^M = 1). The highway culvert
// design manual joins its unsubmerged and submerged curves by a transition zone (its equations
// hold to Q/(A D^0.5) = 3.5 and from 4.0); so here the head is the weir form up to 0.875 xe
// (that zone's proportion), the larger of the two forms from xe on, and between them the weir
// form blended linearly in x into that larger one: continuous, rising, never below the weir
// form nor above the larger one.
struct TaperedFace {
  double k, m;  // unsubmerged: hu / e = k x^m
  double c, y;  // submerged: hs / e = c x^2 + y - 0.5 S
};

double TaperedFaceDepth(const TaperedFace& f, double x, double e, double slope) {
  constexpr double kTransitionStart = 3.5 / 4.0;  // lower end of the zone, as a share of xe
  auto unsubmerged = [&](double v) { return f.k * std::pow(v, f.m) * e; };
  auto submerged = [&](double v) {
    return std::max(unsubmerged(v), (f.c * v * v + f.y - 0.5 * slope) * e);
  };
  const double xe = std::pow(1.0 / f.k, 1.0 / f.m);
  const double x0 = kTransitionStart * xe;
  if (!(x > x0)) return unsubmerged(x);
  if (x >= xe) return submerged(x);
  const double t = (x - x0) / (xe - x0);
  return (1.0 - t) * unsubmerged(x) + t * submerged(x);
}

// Throat-control headwater (ft) of a circular tapered inlet for the flow per barrel qb (cfs) and
// the rise d (ft), smooth or rough barrel.
double CircularTaperedThroatDepth(double qb, double d, bool smooth) {
  // Fifth-degree throat polynomials of HW/D in u = log10(Q/D^2.5), smooth and rough barrel.
  const double cs[6] = {-0.237139, 0.146792, 2.189321, -4.354114, 4.210539, -1.347032};
  const double cr[6] = {-0.233392, 0.489125, 1.068638, -3.074435, 3.711165, -1.3286};
  const double* k = smooth ? cs : cr;
  const double x = qb / std::pow(d, 2.5);
  if (x >= 1.0) {
    const double u = std::log(x) / 2.30258;  // ln 10 to six digits, as fitted
    const double e = k[0] + k[1] * u + k[2] * u * u + k[3] * u * u * u + k[4] * u * u * u * u +
                     k[5] * u * u * u * u * u;
    return d * std::pow(10.0, e);
  }
  return d * std::pow(10.0, k[0]) * std::sqrt(x);
}

// Face-control headwater (ft) of a circular tapered inlet of face height fh and width (ft) by
// its edge, at the barrel's slope (ft/ft); depth is left alone for an edge without coefficients.
void CircularTaperedFaceDepth(double qb, double fh, double faceWidth, int edge, double slope,
                              double& depth) {
  const double y = qb / (std::pow(fh, 1.5) * 0.785398 * faceWidth);  // pi/4 to six digits
  // Face control by tapered inlet edge: unsubmerged 0.547 y^0.8 (edge 5), 0.5035 y^0.719
  // (edge 1), 0.536 y^0.622 (edges 2 to 4) of E; submerged the design tables' c y^2 + Y - 0.5 S
  // at the barrel's slope.
  switch (edge) {
    case 5: depth = TaperedFaceDepth({0.547, 0.8, 0.0598, 0.75}, y, fh, slope); break;
    case 1: depth = TaperedFaceDepth({0.5035, 0.719, 0.0478, 0.80}, y, fh, slope); break;
    case 2:
    case 3:
    case 4: depth = TaperedFaceDepth({0.536, 0.622, 0.0368, 0.83}, y, fh, slope); break;
    default: break;  // no coefficients for other edges
  }
}

// Inlet control of a circular barrel by its inlet type: conventional; circular tapered, with
// its own throat and face fits; side- or slope-tapered, with a box throat.
void ComputeCircularInletControl(EQV7CulvertCalcs& c, EQV7Output& output, double slope) {
  switch (c.m_inletType) {
    case 1: c.ComputeConventionalInletControl(output); break;
    case 2: {
      // Circular tapered inlet: throat by barrel roughness, face by edge.
      const bool smooth = !c.m_manningsNTable.empty() && c.m_manningsNTable[0] < 0.015;
      c.m_throatControlDepth = CircularTaperedThroatDepth(c.m_barrelFlow, c.m_rise, smooth);
      CircularTaperedFaceDepth(c.m_barrelFlow, c.m_faceHeight, c.m_faceWidth, c.m_taperedInletEdge,
                               slope, c.m_faceControlDepth);
      if (c.m_inletDepression) {
        c.m_crestWeirLength = c.m_crestWidth;
        c.ComputeCrestControl();
      }
      c.CombineImprovedInletControl(output);
      break;
    }
    case 3:
      c.ComputeBoxThroatControl();
      c.ComputeSideTaperedFaceControl(slope);
      if (c.m_inletDepression) {
        c.m_crestWeirLength = c.m_crestWidth;
        c.ComputeCrestControl();
      }
      c.CombineImprovedInletControl(output);
      break;
    case 4:
      c.ComputeBoxThroatControl();
      c.ComputeSlopeTaperedFaceControl(slope);
      c.m_crestWeirLength = c.m_miteredCrestLength;
      c.ComputeCrestControl();
      c.CombineImprovedInletControl(output);
      break;
    default: break;  // no circular inlet of this type: the depth keeps the caller's value
  }
}

}  // namespace

void EQV7CulvertCalcs::ComputeInletControlHeadwater(EQV7Output& output) {
  const double qb = m_barrelFlow;
  const int entered = m_originalShapeCode;
  const int working = m_shapeCode;
  m_faceControlElevation = 0.0;
  m_crestControlElevation = 0.0;
  m_throatControlElevation = 0.0;

  const bool improved = (working == 1 || working == 2) && m_inletType > 1;
  const bool embeddedRound = working != entered && (entered == 1 || entered == 3);
  if (improved || embeddedRound) {
    ComputeInletControlByShape(output);
    // The flow passes critical depth where it enters the barrel, and it loses Ke times the
    // velocity head there on its way in from the pool, the entrance loss every outlet-control
    // form charges at that section: so the headwater over the inlet invert is at least the
    // least specific energy plus that loss, which a tapered inlet's face, throat and crest
    // fits can fall below. With critical depth at the rise this is the sealed barrel's
    // headwater D + (1 + Ke) V^2/2g where its pressure reach just meets the inlet.
    if (improved && qb > 0.0)
      output.m_currentInletControlDepth =
          std::max(output.m_currentInletControlDepth, EntranceEnergy(*this, qb));
    return;
  }
  const double d = m_rise;
  if (qb < m_lowFlowLimit) {
    const double yc = ComputeCriticalDepth(qb);
    output.m_currentCriticalDepth = yc;
    m_depth = yc;
    ReportNotANumber(yc);
    ComputeTableGeometry();
    const double a = m_area;
    if (!(std::fabs(a) > 1e-6)) return;
    const double hv = qb * qb / (a * a * kTwoG);
    double h = 1.0;
    double l = 1.0;
    const double m = 0.15 * m_lowFlowLimit;
    if (working >= 3 && qb < m) {
      const double r = (m - qb) / m;
      h = 0.5 * r + 1.0;
      l = (1.0 - r) / (r * hv + 1.0);
    }
    output.m_currentInletControlDepth = (m_lowFlowLossFactor + 1.0) * hv * l + h * yc;
  } else if (qb <= m_orificeFlowLimit) {
    ComputeInletControlByShape(output);
    return;
  } else {
    const double c = m_orificeFactor;
    output.m_currentInletControlDepth = qb * qb / (c * c) + d / 2.0;
  }
  if (m_inletDepression) {
    m_faceControlDepth = output.m_currentInletControlDepth;
    m_crestWeirLength = m_crestWidth;
    ComputeCrestControl();
    CombineImprovedInletControl(output);
  }
}

void EQV7CulvertCalcs::ComputeInletControlByShape(EQV7Output& output) {
  const int entered = m_originalShapeCode;
  const int working = m_shapeCode;
  const double slope = ColumnValue(output.m_barrelSlope, m_culvertIndex);  // ft/ft
  m_faceControlDepth = 0.0;
  m_throatControlDepth = 0.0;
  m_crestControlDepth = 0.0;

  auto embeddedCircular = [&]() {
    if (m_originalEmbedmentDepth > kEmbeddedPathDepth) {
      m_depth = m_rise;
      ReportNotANumber(m_depth);
      ComputeTableGeometry();
      const std::size_t c = static_cast<std::size_t>(m_culvertIndex);
      if (!m_areaTable.empty() && c < m_areaTable.back().size()) m_areaTable.back()[c] = m_area;
    }
    ApplyEmbedmentInletCoefficients();
    ComputeConventionalInletControl(output);
  };
  auto boxInlet = [&]() {
    if (m_inletType == 1) {
      ComputeConventionalInletControl(output);
      return;
    }
    ComputeBoxThroatControl();
    if (m_inletType == 2) {
      ComputeSideTaperedFaceControl(slope);
      if (m_inletDepression) {
        m_crestWeirLength = m_crestWidth;
        ComputeCrestControl();
      }
    } else {
      ComputeSlopeTaperedFaceControl(slope);
      m_crestWeirLength = m_miteredCrestLength;
      ComputeCrestControl();
    }
    CombineImprovedInletControl(output);
  };

  if (entered != working) {
    if (entered == 1) {
      embeddedCircular();
      return;
    }
    if (entered == 2) {
      ApplyEmbedmentInletCoefficients();
      boxInlet();
      return;
    }
  }
  if (entered == 11) {
    ApplyEmbedmentInletCoefficients();
    ComputeConventionalInletControl(output);
    return;
  }
  switch (working) {
    case 1: ComputeCircularInletControl(*this, output, slope); break;
    case 2: boxInlet(); break;
    case 3:
    case 4:
    case 11: ComputeConventionalInletControl(output); break;
    case 26:
      if (entered == 1 || entered == 3) {
        embeddedCircular();
      } else {
        ApplyEmbedmentInletCoefficients();
        ComputeConventionalInletControl(output);
      }
      break;
    case 27:
      ApplyEmbedmentInletCoefficients();
      boxInlet();
      break;
    case 28:
      ApplyEmbedmentInletCoefficients();
      ComputeConventionalInletControl(output);
      break;
    default:
      m_depth = m_rise;
      ComputeTableGeometry();
      ComputeConventionalInletControl(output);
      break;
  }
}

bool EQV7CulvertCalcs::UsesInletPolynomial() const {
  const int entered = m_originalShapeCode;
  const int working = m_shapeCode;
  if (working != entered && (entered == 1 || entered == 2 || entered == 11)) return true;
  switch (working) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 10:
    case 11: return true;
    default: return false;
  }
}

void EQV7CulvertCalcs::ComputeConventionalInletControl(EQV7Output& output) {
  const double qb = m_barrelFlow;
  const double d = m_rise;
  const double s = ColumnValue(output.m_barrelSlope, m_culvertIndex);
  if (UsesInletPolynomial()) {
    double x = qb / (std::pow(d, 1.5) * m_span);
    if (m_shapeCode == 10 ||
        (m_originalShapeCode == 1 && m_originalEmbedmentDepth / 12.0 > kEmbeddedAreaDepth)) {
      const std::size_t c = static_cast<std::size_t>(m_culvertIndex);
      const double af =
          !m_areaTable.empty() && c < m_areaTable.back().size() ? m_areaTable.back()[c] : 0.0;
      if (af > 1e-6) x = d > 0.0 ? qb / (std::sqrt(d) * af) : 0.0;
    }
    // HW/D = a0 + a1 X + ... + a5 X^5 - Ks S: the polynomial form of the 1980
    // programmable-calculator culvert design series, with the shape database's coefficients.
    const double a[6] = {m_inletCoefA, m_inletCoefB, m_inletCoefC,
                         m_inletCoefD, m_inletCoefE, m_inletCoefF};
    double hwd = 0.0;
    double xk = 1.0;
    for (double ak : a) {
      hwd += ak * xk;
      xk *= x;
    }
    hwd -= m_slopeCorrection * s;
    output.m_currentInletControlDepth = hwd * d;
  } else {
    const double x = qb / (std::sqrt(d) * m_area);
    const double hwd = InterpolateTable(m_inletControlTable, x);
    output.m_currentInletControlDepth = (hwd - m_slopeCorrection * s) * d;
  }
  if (m_inletDepression) {
    m_faceControlDepth = output.m_currentInletControlDepth;
    m_crestWeirLength = m_crestWidth;
    ComputeCrestControl();
    CombineImprovedInletControl(output);
  }
}

void EQV7CulvertCalcs::ComputeBoxThroatControl() {
  const double d = m_rise;
  const double x = m_barrelFlow / (std::pow(d, 1.5) * m_span);
  // Box throat polynomial: HW/D in x = Q/(B D^1.5) (ft^0.5/s).
  m_throatControlDepth = (0.1295033 + 0.3789944 * x - 0.0437778 * x * x + 0.00426329 * x * x * x -
                          1.06358e-4 * x * x * x * x) *
                         d;
}

void EQV7CulvertCalcs::ComputeSideTaperedFaceControl(double slope) {
  const double d = m_rise;
  const double x = m_barrelFlow / (m_faceWidth * std::pow(d, 1.5));
  // Side-tapered face: unsubmerged weir form 0.56 x^(2/3) and submerged quadratics in x
  // (ft^0.5/s) by edge, the design tables' c x^2 + Y - 0.5 S at the barrel's slope S (ft/ft).
  const bool edge34 = m_taperedInletEdge == 3 || m_taperedInletEdge == 4;
  m_faceControlDepth = TaperedFaceDepth(edge34 ? TaperedFace{0.56, kTwoThirds, 0.0378, 0.87}
                                               : TaperedFace{0.56, kTwoThirds, 0.0446, 0.85},
                                        x, d, slope);
}

void EQV7CulvertCalcs::ComputeSlopeTaperedFaceControl(double slope) {
  const double d = m_rise;
  const double x = m_barrelFlow / (m_faceWidth * std::pow(d, 1.5));
  // Slope-tapered face: as the side-tapered one with its own coefficients.
  const bool edge34 = m_taperedInletEdge == 3 || m_taperedInletEdge == 4;
  m_faceControlDepth = TaperedFaceDepth(edge34 ? TaperedFace{0.5, kTwoThirds, 0.0378, 0.71}
                                               : TaperedFace{0.5, kTwoThirds, 0.0446, 0.65},
                                        x, d, slope);
}

void EQV7CulvertCalcs::ComputeCrestControl() {
  // Without a crest length there is no crest to control.
  const double lc = m_crestWeirLength;
  m_crestControlDepth = lc > 0.0 ? 0.5 * std::pow(m_barrelFlow / lc, kTwoThirds) : 0.0;
}

void EQV7CulvertCalcs::CombineImprovedInletControl(EQV7Output& output) {
  const double x = m_embedmentDepth / 12.0;
  const double zi = ColumnValue(output.m_inletInvertElev, m_culvertIndex);
  const double s = ColumnValue(output.m_barrelSlope, m_culvertIndex);
  if (!output.m_throatElevSet) {
    output.m_throatElev = zi - s * output.m_sideTaperLength;
    output.m_throatElevSet = true;
  }
  m_throatControlElevation = output.m_throatElev + m_throatControlDepth;
  m_faceControlElevation = zi + m_faceControlDepth + x;
  m_crestControlElevation = output.m_crestElev + m_crestControlDepth;
  // An inlet without a crest (a side taper without a depression) has no crest control; its
  // blank crest elevation is no elevation to control at.
  double top = std::max(m_throatControlElevation, m_faceControlElevation);
  if (output.m_crestElevSet) top = std::max(top, m_crestControlElevation);
  output.m_currentInletControlDepth = top - (x + zi);
}

void EQV7CulvertCalcs::StartLimitSearch(EQV7Output& output, double targetElevation,
                                        double embedment) {
  const double zi = ColumnValue(output.m_inletInvertElev, m_culvertIndex);
  LimitSearchState s;
  ::StartLimitSearch(s, m_secantFlowA, m_secantHeadwaterA, m_secantFlowB, m_secantHeadwaterB,
                     targetElevation - (embedment + zi));
  m_secantTargetElevation = targetElevation;
  m_secantTargetDepth = s.targetDepth;
  m_secantPreviousFlow = s.flowA;
  m_secantFlow = s.flowB;
  m_secantPreviousResidual = s.residualA;
  m_secantResidual = s.residualB;
  m_secantIterations = 0;
  m_secantError = s.finished ? 0.0 : s.error;
  // A target that needs no search keeps the second trial flow.
  m_barrelFlow = m_secantFlowB;
  if (s.finished) m_secantIterations = -1;
}

namespace {

LimitSearchState SearchStateOf(const EQV7CulvertCalcs& culvert) {
  LimitSearchState s;
  s.flowA = culvert.m_secantPreviousFlow;
  s.flowB = culvert.m_secantFlow;
  s.residualA = culvert.m_secantPreviousResidual;
  s.residualB = culvert.m_secantResidual;
  s.targetDepth = culvert.m_secantTargetDepth;
  s.error = culvert.m_secantError;
  s.steps = culvert.m_secantIterations < 0 ? 0 : culvert.m_secantIterations;
  s.finished = culvert.m_secantIterations < 0;
  return s;
}

void StoreSearchState(EQV7CulvertCalcs& culvert, const LimitSearchState& s) {
  culvert.m_secantPreviousFlow = s.flowA;
  culvert.m_secantFlow = s.flowB;
  culvert.m_secantPreviousResidual = s.residualA;
  culvert.m_secantResidual = s.residualB;
  culvert.m_secantError = s.error;
  culvert.m_secantIterations = s.finished && s.steps == 0 ? -1 : s.steps;
}

}  // namespace

void EQV7CulvertCalcs::LimitSearchStep(EQV7Output& output) {
  LimitSearchState s = SearchStateOf(*this);
  if (s.finished) return;
  ::LimitSearchStep(s, [&](double q) {
    m_barrelFlow = q;
    ComputeInletControlByShape(output);
    return output.m_currentInletControlDepth;
  });
  StoreSearchState(*this, s);
}

void EQV7CulvertCalcs::ContinueLimitSearch(EQV7Output& output) {
  LimitSearchState s = SearchStateOf(*this);
  ::ContinueLimitSearch(s, [&](double q) {
    m_barrelFlow = q;
    ComputeInletControlByShape(output);
    return output.m_currentInletControlDepth;
  });
  StoreSearchState(*this, s);
}

void EQV7CulvertCalcs::ComputeInletControlLimits(EQV7Output& output, double embedment) {
  const int c = m_culvertIndex;
  const double d = m_rise;
  const double b = m_span;
  const double zi = ColumnValue(output.m_inletInvertElev, c);
  auto headwaterAt = [&](double q) {
    m_barrelFlow = q;
    ComputeInletControlByShape(output);
    return output.m_currentInletControlDepth;
  };

  // Lower limit: the coefficient form at half the rise.
  m_secantFlowA = kLowFlowTrial;
  m_secantHeadwaterA = headwaterAt(kLowFlowTrial);
  const double half = 0.5 * d * b;
  m_secantFlowB = (b > 0.0 && half > 0.0) ? std::sqrt(half * half * half * kGravity / b) : 0.0;
  m_secantHeadwaterB = headwaterAt(m_secantFlowB);
  StartLimitSearch(output, 0.5 * d + zi + embedment, embedment);
  ContinueLimitSearch(output);
  double qLow = m_secantFlow;
  if (std::isnan(qLow)) qLow = m_secantFlowB;
  m_barrelFlow = qLow;

  // Kl makes the low-flow form meet the coefficient form there.
  const double yc = ComputeCriticalDepth(qLow);
  output.m_currentCriticalDepth = yc;
  m_depth = yc;
  ComputeTableGeometry();
  const double a = m_area;
  double kl = 0.0;
  if (qLow > 0.0 && a > 0.0) kl = (0.5 * d - yc) * kTwoG / (qLow * qLow / (a * a)) - 1.0;

  // Upper limit: the coefficient form at three rises.
  m_secantFlowA = qLow;
  m_secantHeadwaterA = 0.5 * d;
  m_secantFlowB = std::sqrt(193.2 * d) * 0.5 * d * b;
  m_secantHeadwaterB = headwaterAt(m_secantFlowB);
  StartLimitSearch(output, 3.0 * d + zi + embedment, embedment);
  ContinueLimitSearch(output);
  const double qHigh = m_secantFlow;
  m_barrelFlow = qHigh;
  const double orifice = qHigh / std::sqrt(2.5 * d);

  SetColumnValue(m_lowFlowLimits, c, qLow);
  SetColumnValue(m_orificeFlowLimits, c, qHigh);
  SetColumnValue(m_lowFlowLossFactors, c, kl);
  SetColumnValue(m_orificeFactors, c, orifice);
  LoadInletControlLimits();
}

void EQV7CulvertCalcs::LoadInletControlLimits() {
  const int c = m_culvertIndex;
  m_lowFlowLimit = ColumnValue(m_lowFlowLimits, c);
  m_orificeFlowLimit = ColumnValue(m_orificeFlowLimits, c);
  m_lowFlowLossFactor = ColumnValue(m_lowFlowLossFactors, c);
  m_orificeFactor = ColumnValue(m_orificeFactors, c);
}
