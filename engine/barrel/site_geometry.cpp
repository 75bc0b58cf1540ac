// Site geometry of a culvert: barrel line, length, inverts, stations and the
// geometry of inlet depressions and side- and slope-tapered inlets.

#include <cmath>
#include <cstddef>
#include <limits>

#include "engine/barrel/site_geometry.h"
#include "engine/barrel/culvert_calcs.h"
#include "engine/records/qv7_output.h"

namespace {

constexpr double kFlatSlope = 1e-4;
constexpr double kNoDepressionSlope = 1e-5;
constexpr int kSideTaperMaxIterations = 100;
constexpr int kDepressionMaxIterations = 100;
constexpr double kDepressionSlopeTolerance = 1e-13;
constexpr double kFlatIterationSlope = 1e-9;

double& At(std::vector<double>& v, int c) {
  if (v.size() < static_cast<std::size_t>(kCulvertColumns)) v.resize(kCulvertColumns, 0.0);
  return v[static_cast<std::size_t>(c)];
}

bool IsUndefinedSlope(double s) { return s == kUndefinedValue; }

// 1 / depression slope; a slope of (nearly) zero makes the crest follow the barrel.
double InverseDepressionSlope(double sd) {
  return sd <= kNoDepressionSlope ? std::numeric_limits<double>::max() : 1.0 / sd;
}

// Crest elevation of a depression. The ratio is taken first so that the largest
// double for a missing depression slope cancels instead of overflowing.
double CrestElevation(double f, double slope, double s0, double rise, double length, double zo) {
  return (f - slope) / (f - s0) * s0 * (0.5 * rise + length) / std::sqrt(slope * slope + 1.0) + zo;
}

// Horizontal offsets of the barrel's ends from their toes, where the crown of a barrel of the
// slope (k = sqrt(1 + slope^2)) meets a face rising 1 in e.
double UpstreamEndOffset(double e1, double rise, double slope, double k) {
  const double up = slope * e1 + 1.0;
  return up != 0.0 ? e1 * rise * k / up : 0.0;
}

double DownstreamEndOffset(double e2, double rise, double slope, double k) {
  const double down = 1.0 - slope * e2;
  return down != 0.0 ? e2 * rise * k / down : 0.0;
}

// Horizontal distance between the barrel ends of embankment-toe data.
double BarrelEndDistance(const SiteData& site, double rise, double slope, double k) {
  const double dx = std::fabs(site.m_downstreamStation - site.m_upstreamStation);
  return dx - UpstreamEndOffset(site.m_upstreamEmbankmentSlope, rise, slope, k) -
         DownstreamEndOffset(site.m_downstreamEmbankmentSlope, rise, slope, k);
}

// Slope of the end segment of a broken-back barrel given by embankment-toe data: from
// the upstream toe to the (upper) break, or from the (lower) break to the downstream toe.
double EndSegmentSlope(const SiteData& site, bool twoBreaks, bool upstreamEnd) {
  SiteData segment = site;
  if (upstreamEnd) {
    segment.m_downstreamStation = twoBreaks ? site.m_upperBreakStation : site.m_breakStation;
    segment.m_downstreamElevation = twoBreaks ? site.m_upperBreakElevation : site.m_breakElevation;
  } else {
    segment.m_upstreamStation = twoBreaks ? site.m_lowerBreakStation : site.m_breakStation;
    segment.m_upstreamElevation = twoBreaks ? site.m_lowerBreakElevation : site.m_breakElevation;
  }
  return segment.GetCulvertSlope();
}

}  // namespace

bool EmbankmentHoldsBarrel(const SiteData& site, double rise) {
  const double s = site.GetCulvertSlope();
  if (IsUndefinedSlope(s)) return false;
  // A face no steeper than the barrel meets its crown beyond the toe, below the ground.
  if (s * site.m_upstreamEmbankmentSlope + 1.0 <= 0.0) return false;
  if (1.0 - s * site.m_downstreamEmbankmentSlope <= 0.0) return false;
  return EmbankmentBarrelEndDistance(site, rise) > 0.0;
}

double EmbankmentBarrelEndDistance(const SiteData& site, double rise) {
  const double s = site.GetCulvertSlope();
  return IsUndefinedSlope(s) ? 0.0 : BarrelEndDistance(site, rise, s, std::sqrt(1.0 + s * s));
}

BarrelEndStations EmbankmentBarrelEndStations(const SiteData& site, int brokenBackType,
                                              double rise) {
  const double s = site.GetCulvertSlope();
  if (IsUndefinedSlope(s)) return {site.m_upstreamStation, site.m_upstreamStation};
  double su = s, sd = s;
  if (brokenBackType == 1 || brokenBackType == 2) {
    // An end segment without a slope leaves its end on the line between the toes, as its
    // invert is.
    const bool twoBreaks = brokenBackType == 2;
    const double upper = EndSegmentSlope(site, twoBreaks, true);
    const double lower = EndSegmentSlope(site, twoBreaks, false);
    if (!IsUndefinedSlope(upper)) su = upper;
    if (!IsUndefinedSlope(lower)) sd = lower;
  }
  const double e1 = site.m_upstreamEmbankmentSlope;
  const double e2 = site.m_downstreamEmbankmentSlope;
  return {site.m_upstreamStation + UpstreamEndOffset(e1, rise, su, std::sqrt(1.0 + su * su)),
          site.m_downstreamStation - DownstreamEndOffset(e2, rise, sd, std::sqrt(1.0 + sd * sd))};
}

void EQV7CulvertCalcs::ComputeBarrelLine(EQV7Output& output, int culvertIndex, double& slopeFactor,
                                         double rise) {
  const SiteData& site = m_siteData;
  double& slope = At(output.m_barrelSlope, culvertIndex);
  double& inlet = At(output.m_inletInvertElev, culvertIndex);
  double& outlet = At(output.m_outletInvertElev, culvertIndex);
  if (site.m_siteDataOption == 1) {
    const double s = site.GetCulvertSlope();
    slope = s;
    if (IsUndefinedSlope(s)) {
      // No toe distance: the inverts stay at the toes, no slope to project with.
      slopeFactor = 1.0;
      inlet = site.m_upstreamElevation;
      outlet = site.m_downstreamElevation;
    } else {
      const double k = std::sqrt(1.0 + s * s);
      const double e1 = site.m_upstreamEmbankmentSlope;
      const double e2 = site.m_downstreamEmbankmentSlope;
      slopeFactor = k;
      inlet = site.m_upstreamElevation - e1 * rise * s * k / (s * e1 + 1.0);
      outlet = e2 * rise * s * k / (1.0 - s * e2) + site.m_downstreamElevation;
    }
  } else {
    const double w = std::fabs(site.m_outletStation - site.m_inletStation);
    const double s =
        w > 0.0 ? (site.m_inletElevation - site.m_outletElevation) / w : kUndefinedValue;
    slope = s;
    slopeFactor = IsUndefinedSlope(s) ? 1.0 : std::sqrt(1.0 + s * s);
    inlet = site.m_inletElevation;
    outlet = site.m_outletElevation;
  }
  output.m_throatElev = 0.0;
  output.m_crestElev = 0.0;
  output.m_throatElevSet = false;
  output.m_crestElevSet = false;
}

void EQV7CulvertCalcs::ComputeSiteGeometry(EQV7Output& output, int culvertIndex,
                                           bool applyDepression) {
  if (culvertIndex < 0 || culvertIndex >= kCulvertColumns) return;
  SiteData& site = m_siteData;
  if (site.m_numberOfBarrels < 1) site.m_numberOfBarrels = 1;
  m_culvertIndex = culvertIndex;
  const int c = culvertIndex;
  const double d = m_rise;

  double k = 1.0;
  ComputeBarrelLine(output, c, k, d);
  const double s = At(output.m_barrelSlope, c);
  const double inlet = At(output.m_inletInvertElev, c);
  const double outlet = At(output.m_outletInvertElev, c);

  double length;
  if (IsUndefinedSlope(s)) {
    length = 0.0;
  } else if (std::fabs(s) > kFlatSlope) {
    length = std::fabs((inlet - outlet) * k / s);
  } else if (site.m_siteDataOption == 1) {
    // Between the barrel ends, not between the toes.
    length = BarrelEndDistance(site, d, 0.0, 1.0);
  } else {
    length = std::fabs(site.m_outletStation - site.m_inletStation);
  }
  At(output.m_barrelLength, c) = length;
  output.m_effectiveBarrelLength = output.m_barrelLength;

  // A broken-back barrel meets each embankment along its end segment, not along the line
  // between the toes: its inverts are those its segments are computed with, or the
  // tailwater and the headwater are measured from ends the segments do not have.
  const int brokenBackType = m_brokenBackData.m_brokenBackType;
  if (site.m_siteDataOption == 1 && !IsUndefinedSlope(s) &&
      (brokenBackType == 1 || brokenBackType == 2)) {
    const bool twoBreaks = brokenBackType == 2;
    const double su = EndSegmentSlope(site, twoBreaks, true);
    const double sd = EndSegmentSlope(site, twoBreaks, false);
    const double e1 = site.m_upstreamEmbankmentSlope;
    const double e2 = site.m_downstreamEmbankmentSlope;
    if (!IsUndefinedSlope(su))
      At(output.m_inletInvertElev, c) =
          site.m_upstreamElevation - e1 * d * su * std::sqrt(1.0 + su * su) / (su * e1 + 1.0);
    if (!IsUndefinedSlope(sd))
      At(output.m_outletInvertElev, c) =
          e2 * d * sd * std::sqrt(1.0 + sd * sd) / (1.0 - sd * e2) + site.m_downstreamElevation;
  }

  bool depressed = false;
  if (!IsUndefinedSlope(s)) {
    const bool circular = m_shapeCode == 1;
    const bool box = m_shapeCode == 2;
    if (circular || box) {
      const bool side = m_inletType == 2 || (circular && m_inletType == 3);
      const bool slopeTapered = (circular && m_inletType == 4) || (box && m_inletType == 3);
      if (m_inletType == 1) {
        ApplyInletDepression(d, k, output, applyDepression);
        depressed = m_inletDepression && applyDepression;
      } else if (side)
        ApplySideTaperedInlet(m_span, d, k, output, applyDepression);
      else if (slopeTapered)
        ApplySlopeTaperedInlet(m_span, d, output);
    } else {
      ApplyInletDepression(d, k, output, applyDepression);
      depressed = m_inletDepression && applyDepression;
    }
  }

  if (applyDepression) output.m_siteGeometryCulvert = c;
  const double s2 = At(output.m_barrelSlope, c);
  if (IsUndefinedSlope(s2)) {
    At(output.m_barrelInletStation, c) = site.m_upstreamStation;
    At(output.m_barrelOutletStation, c) = site.m_upstreamStation;
    return;
  }
  const double k2 = std::sqrt(1.0 + s2 * s2);
  double inletStation =
      UpstreamEndOffset(site.m_upstreamEmbankmentSlope, d, s2, k2) + site.m_upstreamStation;
  // A lowered inlet does not lie on a line through the upstream toe: its barrel is
  // placed back from the outlet end, which the depression leaves where it was.
  if (depressed && site.m_siteDataOption == 1)
    inletStation = EmbankmentBarrelEndStations(site, brokenBackType, d).outlet -
                   At(output.m_effectiveBarrelLength, c) / k2;
  At(output.m_barrelInletStation, c) = inletStation;
  At(output.m_barrelOutletStation, c) = inletStation + At(output.m_effectiveBarrelLength, c) / k2;
}

void EQV7CulvertCalcs::ApplyInletDepression(double rise, double /*slopeFactor*/, EQV7Output& output,
                                            bool applyDepression) {
  if (!m_inletDepression || !applyDepression) return;
  const int c = m_culvertIndex;
  const SiteData& site = m_siteData;
  const double dd = m_depression;
  const double d = rise;
  const double l = At(output.m_effectiveBarrelLength, c);
  const double s0 = At(output.m_barrelSlope, c);
  const double zo = At(output.m_outletInvertElev, c);
  double& inlet = At(output.m_inletInvertElev, c);

  inlet -= dd;
  const double h = inlet - zo;
  double s = s0;
  double length = l;
  if (site.m_siteDataOption == 1) {
    // The outlet end stays; the lowered inlet's crown, D*sqrt(1 + S^2) above its invert,
    // meets the upstream face further upstream. The slope is the one that joins the two
    // inverts between those ends; its factor moves the end only slightly, so the fixed
    // point settles in a few steps.
    const double xo =
        EmbankmentBarrelEndStations(site, m_brokenBackData.m_brokenBackType, d).outlet;
    const double e1 = site.m_upstreamEmbankmentSlope;
    double trial = s0;
    for (int i = 0; i < kDepressionMaxIterations; ++i) {
      const double xi = site.m_upstreamStation + e1 * (inlet + d * std::sqrt(1.0 + trial * trial) -
                                                       site.m_upstreamElevation);
      const double w = xo - xi;
      if (!(w > 0.0)) break;  // The face reaches the outlet end: the barrel line stays.
      const double next = h / w;
      s = next;
      length = std::hypot(w, h);
      if (std::fabs(next - trial) <= kDepressionSlopeTolerance) break;
      trial = next;
    }
    // The profiles read the barrel length with the slope: both describe the lowered barrel.
    At(output.m_barrelLength, c) = length;
  } else {
    // Without a station distance slope and length stay as the barrel line gave them.
    const double w = std::fabs(site.m_outletStation - site.m_inletStation);
    if (w > 0.0) {
      length = std::sqrt(h * h + w * w);
      s = h / w;
    }
  }
  const double f = InverseDepressionSlope(m_depressionSlope);
  output.m_crestElev = CrestElevation(f, s, s0, d, length, zo);
  output.m_crestElevSet = true;
  // No taper: the throat is the lowered invert itself. Left unset, the inlet control found it
  // from the block's taper length, which a side-tapered culvert computed before this one leaves.
  output.m_throatElev = inlet;
  output.m_throatElevSet = true;
  At(output.m_effectiveBarrelLength, c) = length;
  At(output.m_barrelSlope, c) = s;
}

void EQV7CulvertCalcs::ApplySideTaperedInlet(double span, double rise, double slopeFactor,
                                             EQV7Output& output, bool applyDepression) {
  const int c = m_culvertIndex;
  const SiteData& site = m_siteData;
  const double b = m_shapeCode == 1 ? span : span * site.m_numberOfBarrels;
  const double lt = (m_faceWidth - b) * 0.5 * m_sideTaper;
  output.m_sideTaperLength = lt;
  const double s0 = At(output.m_barrelSlope, c);
  double& inlet = At(output.m_inletInvertElev, c);
  double& effective = At(output.m_effectiveBarrelLength, c);
  if (!m_inletDepression || !applyDepression) {
    effective -= lt;
    output.m_throatElev = inlet - s0 * lt;
    output.m_throatElevSet = true;
    return;
  }

  const double dd = m_depression;
  const double d = rise;
  const double k = slopeFactor;
  const double l = effective;
  const double zo = At(output.m_outletInvertElev, c);
  const double zt = inlet - dd;
  double g = (l - lt) != 0.0 ? (zt - zo) / (l - lt) : 0.0;
  const double slopeLength = std::sqrt(g * g + 1.0);
  double o = g;
  double length;
  bool viaEnds = site.m_siteDataOption != 1;
  if (site.m_siteDataOption == 1) {
    const double u = l * s0;
    const double e1 = site.m_upstreamEmbankmentSlope;
    for (int i = 0; i < kSideTaperMaxIterations; ++i) {
      o = (u - dd * k + lt * g * k) / ((d * k + dd - slopeLength * d - lt * g) * e1 * k + l);
      if (std::fabs(o) < kFlatIterationSlope) {
        viaEnds = true;
        break;
      }
      if (!(std::fabs(o - g) / o - 0.001 > 1e-6)) break;
      g = g + (o - g) * 0.5;
    }
    if (!viaEnds) {
      output.m_throatElev = zt;
      output.m_throatElevSet = true;
      inlet = lt * o + zt;
      length = (u / k - dd) * std::sqrt(o * o + 1.0) / o - std::sqrt(o * o + 1.0) * lt;
      effective = length;
    }
  }
  if (viaEnds) {
    // Option 2, and a nearly flat option-1 barrel: the length between the barrel ends.
    if (site.m_siteDataOption != 1) o = g;
    output.m_throatElev = zt;
    output.m_throatElevSet = true;
    inlet = lt * o + zt;
    const double w = site.m_siteDataOption == 1
                         ? BarrelEndDistance(site, d, s0, k)
                         : std::fabs(site.m_outletStation - site.m_inletStation);
    length = std::sqrt(w * w + (inlet - zo) * (inlet - zo));
    effective = length - lt;
  }
  const double f = InverseDepressionSlope(m_depressionSlope);
  output.m_crestElev = CrestElevation(f, o, s0, d, length, zo);
  output.m_crestElevSet = true;
  At(output.m_barrelSlope, c) = o;
}

void EQV7CulvertCalcs::ApplySlopeTaperedInlet(double span, double rise, EQV7Output& output) {
  const int c = m_culvertIndex;
  const SiteData& site = m_siteData;
  const double btot = m_shapeCode == 1 ? span : span * site.m_numberOfBarrels;
  const double a = span / 2.0;
  const double ts = m_sideTaper;
  const double sf = m_faceDepressionSlope;
  const double dd = m_depression;
  const double d = rise;
  double& inlet = At(output.m_inletInvertElev, c);
  if (!m_miteredFace) {
    output.m_miterLength = 0.0;
    output.m_throatLength = a;
    output.m_fallLength = (m_faceWidth - btot) * (ts / 2.0) - a;
    output.m_throatElev = inlet - dd;
    output.m_throatElevSet = true;
    output.m_crestElev = inlet;
    output.m_crestElevSet = true;
    return;
  }
  const double e1 = site.m_upstreamEmbankmentSlope;
  const double root = std::sqrt(sf * sf + 1.0);
  const double miter = e1 + sf != 0.0 ? root * e1 * d / (e1 + sf) : 0.0;
  output.m_miterLength = miter;
  output.m_throatLength = a;
  // The elevations first: the fall length is measured between them.
  const double v = e1 + sf != 0.0 ? root * (e1 - sf - 1.0) * d / (e1 + sf) : 0.0;
  const double base = site.m_siteDataOption == 1 ? site.m_upstreamElevation : site.m_inletElevation;
  inlet = base - v;
  output.m_crestElev = base;
  output.m_crestElevSet = true;
  output.m_throatElev = inlet - dd;
  output.m_throatElevSet = true;
  const double g = (output.m_crestElev - output.m_throatElev) * sf - miter;
  output.m_fallLength = g;
  const double m = (m_faceWidth - btot) * (ts / 2.0);
  // Past the taper the throat lengthens; a longer fall would call for a flatter
  // taper, which is the engineer's input and is not changed here.
  if (g < m - a) output.m_throatLength = m - g;
}
