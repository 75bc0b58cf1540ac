/*
 * Sizes five internal dissipators for one flow row of a crossing, with the flow depths and
 * velocities that go with them. The Init methods put starting inputs into the bound data and raise
 * their set flags. Compute then reads those inputs, takes geometry and flow live from the crossing
 * through the base accessors, and writes its results into the same data. Every Compute here stores
 * results only after its last test, so a false return leaves earlier results standing.
 */
#include "engine/energy/internal.h"

#include <cmath>

#include "engine/crossing/crossing.h"
#include "foundation/numbers/physical_constants.h"

namespace qv7Energy {

namespace {

// pi and pi/2 to the digits the internal-dissipator formulas carry; results depend on them.
constexpr double kPi = 3.141593;
// Exactly half of kPi, so the arccosine in EDissIncResCirc and the half-circle area in
// EDissTumFlowCirc stay consistent with it.
constexpr double kHalfPi = 1.5707965;
// Depth step in feet of both circular searches. It also sets their pass limits, so changing it
// moves the depths found as well as the cost.
constexpr double kStep = 0.01;
// Depths at or below this are the invert: a search that reaches it has no result.
constexpr double kInvertTolerance = 1e-9;

bool Finite(double v) { return std::isfinite(v); }

}  // namespace

// ---------------------------------------------------------------------------
// Baffled apron

double EDissUsbr9::InitApproachChannelSlope(const ECrossing& crossing) {
  // The normal-depth solves below use this stored slope, so a value edited in the data afterwards
  // takes precedence over the channel's own.
  Data().m_approachSlope = GetChannelSlope(crossing);
  Data().m_approachSlopeSet = true;
  return Data().m_approachSlope;
}

double EDissUsbr9::InitVerticalDropHeight(const ECrossing& crossing) {
  // Zero or negative for a level or adverse barrel, which Compute then refuses.
  Data().m_dropHeight = GetInletInvertElevation(crossing) - GetOutletInvertElevation(crossing);
  Data().m_dropHeightSet = true;
  return Data().m_dropHeight;
}

double EDissUsbr9::InitApronSlope(const ECrossing& crossing) {
  // Stored in percent: a culvert slope of 0.05 becomes 5, and Compute divides by 100 again.
  Data().m_apronSlope = 100.0 * GetCulvertSlope(crossing);
  Data().m_apronSlopeSet = true;
  return Data().m_apronSlope;
}

double EDissUsbr9::InitApronWidth(const ECrossing& crossing) {
  Data().m_apronWidth = GetCulvertWidth(crossing);
  Data().m_apronWidthSet = true;
  return Data().m_apronWidth;
}

// Tests the squared Froude number Q^2 T / (g A^3) at normal depth, with T = 2 z yn + b the surface
// width. False also covers a normal depth that cannot be found, so it does not by itself mean
// supercritical flow.
bool EDissUsbr9::IsApproachFlowSubcritical(const ECrossing& crossing, int row) const {
  const double q = GetCulvertFlow(crossing, row);
  const double b = GetChannelBottomWidth(crossing);
  const double n = GetChannelManningsN(crossing);
  const double z = GetChannelSideSlope(crossing);
  double yn = 0.0;
  if (!ComputeTrapezoidNormalDepth(q, n, Data().m_approachSlope, b, z, yn)) return false;
  const double a = z * yn * yn + b * yn;
  if (!(a > 0.0)) return false;
  const double froude2 = q * q * (2.0 * z * yn + b) / (kGravity * a * a * a);
  return froude2 < 1.0;
}

bool EDissUsbr9::CheckUnitDischarge(const ECrossing& crossing, int row, double& q,
                                    double& limit) const {
  // Set whatever the outcome, so the caller can show both numbers on failure. The test is strict:
  // 600 cfs on a 10 ft apron gives q = 60 and fails.
  limit = 60.0;
  q = Data().m_apronWidth == 0.0 ? 0.0 : GetCulvertFlow(crossing, row) / Data().m_apronWidth;
  return q < limit;
}

bool EDissUsbr9::Compute(const ECrossing& crossing, int row) {
  // Written as !(x > 0) so that NaN is refused along with zero and negative inputs.
  if (!(Data().m_approachSlope > 0.0) || !(Data().m_dropHeight > 0.0) ||
      !(Data().m_apronSlope > 0.0) || !(Data().m_apronWidth > 0.0))
    return false;
  // Has to precede the solve below: it has already found a normal depth and a positive area from
  // the same inputs, which is why the second solver call goes untested and q / a has a non-zero
  // divisor.
  if (!IsApproachFlowSubcritical(crossing, row)) return false;
  const double q = GetCulvertFlow(crossing, row);
  const double b = GetChannelBottomWidth(crossing);
  const double n = GetChannelManningsN(crossing);
  const double z = GetChannelSideSlope(crossing);
  double yn = 0.0;
  ComputeTrapezoidNormalDepth(q, n, Data().m_approachSlope, b, z, yn);
  const double a = z * yn * yn + b * yn;
  // A triangular channel can pass the flow test but has no bottom width to spread the discharge
  // over.
  if (!(b > 0.0)) return false;
  // Critical depth of a rectangular section carrying the unit discharge q / b.
  const double yc = std::cbrt((q / b) * (q / b) / kGravity);
  // Baffled apron: blocks 0.8 yc high, 1.5 H wide and apart, walls 3 H high, as in the
  // baffled-chute proportions of Peterka (1958).
  const double bh = 0.8 * yc;
  // u is the vertical leg and rise the horizontal leg of one row spacing, and l is measured along
  // the apron. With yc = 2 and a slope of 50 percent, bh = 1.6, u = 1.424, rise = 2.848 and l =
  // 3.18.
  const double u = 0.89 * bh;
  const double rise = u / (Data().m_apronSlope / 100.0);
  const double l = std::sqrt(rise * rise + u * u);
  if (!(yc > 0.0) || !(l > 0.0)) return false;

  Data().m_channelDepth = yn;
  Data().m_channelVelocity = q / a;
  Data().m_criticalDepth = yc;
  Data().m_blockHeight = bh;
  Data().m_blockWidth = 1.5 * bh;
  Data().m_blockBase = 0.7 * bh;
  Data().m_blockTop = 0.2 * bh;
  Data().m_blockSpacing = 1.5 * bh;
  // A third of the velocity the flow would have at critical depth across the apron width.
  Data().m_apronVelocity = q / (yc * Data().m_apronWidth) / 3.0;
  Data().m_baffleToBaffle = l;
  Data().m_totalLength = GetBarrelLength(crossing);
  Data().m_sideWallHeight = 3.0 * bh;
  // Rounds to the nearest row: 100 ft with l = 3.18 gives 31, and a barrel shorter than half of l
  // gives 0.
  Data().m_numRows = static_cast<int>(std::round(Data().m_totalLength / l));
  return true;
}

// ---------------------------------------------------------------------------
// Increased resistance

std::string EDissIncRes::GetOtherLimitText(int index) const {
  return index == 0 ? std::string(kShapeLimitText) : std::string();
}

// An index other than 0 passes, and text is written only on failure.
bool EDissIncRes::CheckOtherLimit(const ECrossing& crossing, int, int index,
                                  std::string& text) const {
  if (index != 0 || IsCircularOrBox(crossing)) return true;
  text = kShapeLimitFailure;
  return false;
}

double EDissIncRes::InitRoughenedSize(const ECrossing& crossing) {
  Data().m_size = GetCulvertRise(crossing);
  Data().m_sizeSet = true;
  return Data().m_size;
}

bool EDissIncResCirc::Compute(const ECrossing& crossing, int row) {
  if (!(Data().m_size > 0.0) || !(Data().m_spacingRatio > 0.0) || !(Data().m_heightRatio > 0.0) ||
      !(Data().m_lengthToPerimeter > 0.0))
    return false;
  const double d = GetCulvertRise(crossing);
  const double n = GetCulvertManningsN(crossing);
  const double s = GetCulvertSlope(crossing);
  const double q = GetCulvertFlow(crossing, row);
  if (!(d > 0.0) || !(n > 0.0)) return false;

  // Solves h = ratio * di together with di = d - 2 h. For d = 5 and a ratio of 0.1, h = 5 / 12 =
  // 0.417 and di = 4.167, whose tenth is h again.
  const double h = d / (1.0 / Data().m_heightRatio + 2.0);
  const double di = d - 2.0 * h;
  const double l = di * Data().m_spacingRatio;
  // The barrel's own n, corrected for the narrower diameter and then raised by a factor that grows
  // with h / l.
  const double nLow = n * std::pow(di / d, 1.0 / 6.0) *
                      std::sqrt(1.0 + 127.68 * Data().m_lengthToPerimeter * h / l);
  const double ao = kPi * di * di / 4.0;
  // Manning capacity running full, where ao / (kPi * di) is the hydraulic radius di / 4. An
  // adverse slope makes the root NaN, which the Finite test below turns into a false return.
  const double qFull =
      (kManningK / nLow) * ao * std::pow(ao / (kPi * di), 2.0 / 3.0) * std::sqrt(s);
  const double vFull = qFull / ao;
  if (!Finite(qFull)) return false;

  // These values stand when the flow reaches or exceeds the full capacity; the search replaces
  // them only for a smaller flow.
  double yLow = di;
  double vOut = vFull;
  if (q < qFull) {
    // Walk down from the crown to the first depth whose capacity is at most Q.
    const int steps = static_cast<int>(di / kStep) + 1;
    bool found = false;
    // Starting at the crown matters: a nearly full pipe carries more than a full one, so capacity
    // first rises and then falls on the way down. The depth kept is the first step on the falling
    // side, less than one step below the exact match.
    for (int k = 1; k <= steps; ++k) {
      const double y = di - kStep * k;
      if (y <= kInvertTolerance) break;
      const double c = 1.0 - 2.0 * y / di;
      // theta is half the angle of the wetted arc, arccos(c) written with atan; the separate
      // branch avoids a zero divisor at |c| = 1. At y = di / 2, c is 0, theta is pi/2 and the area
      // below comes out as half the circle. Above mid-depth di / 2 - y is negative, so the
      // triangle is added to the sector instead of taken off.
      const double theta = std::fabs(std::fabs(c) - 1.0) <= 1e-6
                               ? kPi
                               : kHalfPi - std::atan(c / std::sqrt(1.0 - c * c));
      const double a = di * di * theta / 4.0 - std::sin(theta) * (di / 2.0) * (di / 2.0 - y);
      const double p = theta * di;
      const double capacity = (kManningK / nLow) * a * std::pow(a / p, 2.0 / 3.0) * std::sqrt(s);
      if (capacity <= q) {
        yLow = y;
        vOut = a > 0.0 ? q / a : 0.0;
        found = true;
        break;
      }
    }
    // A walk that reaches the invert without a match, as with zero flow in a sloping barrel, fails
    // before anything is stored.
    if (!found) return false;
  }

  Data().m_insideDiameter = di;
  Data().m_spaceBetween = l;
  Data().m_roughenedN = nLow;
  Data().m_fullManningsN = nLow;
  Data().m_fullDischarge = qFull;
  Data().m_fullVelocity = vFull;
  Data().m_fullDepth = di;
  Data().m_exitDepth = yLow;
  Data().m_exitVelocity = vOut;
  // The row count is fixed, not computed. Four gaps of l and a half gap at each end make up the
  // total of 5 l.
  Data().m_numRows = 5;
  Data().m_elementHeight = Data().m_heightRatio * di;
  Data().m_spaceToFirst = l / 2.0;
  Data().m_spaceAtEnd = l / 2.0;
  Data().m_totalLength = 5.0 * l;
  // True when the roughened section can carry more than the flow; a flow equal to qFull gives
  // false.
  Data().m_heightStatus = qFull > q;
  return true;
}

bool EDissIncResBox::Compute(const ECrossing& crossing, int row) {
  if (!(Data().m_size > 0.0) || !(Data().m_heightRatio > 0.0)) return false;
  const double d = GetCulvertRise(crossing);
  const double span = GetCulvertSpan(crossing);
  const double w = GetCulvertWidth(crossing);
  const double n = GetCulvertManningsN(crossing);
  const double q = GetCulvertFlow(crossing, row);
  const double s = GetCulvertSlope(crossing);
  if (!(w > 0.0) || !(n > 0.0)) return false;

  const double hr = Data().m_size;
  const double r = span / (2.0 * hr + w);
  // For ratios below 1, m shrinks as the ratio grows, which raises nLow: a ratio of 0.1 gives m =
  // 2.194 and 0.2 gives 1.592.
  const double m = 2.0 * std::log10(1.0 / Data().m_heightRatio) + 0.194;
  const double nLow =
      n * (std::sqrt(70.6 * r / (m * m) + 1.0 - r) / 3.0 + 2.0 * std::sqrt(1.0 + 16.7 * r) / 3.0);
  double yLow = 0.0;
  // Side slope 0 makes the trapezoid a rectangle as wide as all barrels together. A level or
  // adverse barrel fails here, because the solver needs a positive slope.
  if (!ComputeTrapezoidNormalDepth(q, nLow, s, w, 0.0, yLow) || !(yLow > 0.0)) return false;
  // The ratio applies to the hydraulic radius, not the depth: 0.1 with yLow = 2 and w = 8 gives
  // 0.1 * 16 / 12 = 0.133.
  const double h = Data().m_heightRatio * yLow * w / (2.0 * yLow + w);
  const double v1 = q / (yLow * w);

  const double outletDepth = GetOutletDepth(crossing, row);
  // With the outlet depth below the crown, the roughened flow is compared with normal depth at the
  // barrel's own n. With the outlet full, y2 stays at yLow, so the depth terms in rows cancel and
  // only the velocity difference counts.
  double y2 = yLow, y3 = outletDepth;
  if (d > outletDepth) {
    if (!ComputeTrapezoidNormalDepth(q, n, s, w, 0.0, y2)) return false;
    y3 = y2;
  }
  if (!(y3 > 0.0)) return false;
  const double v2 = q / (y3 * w);
  const double mean = (v1 + v2) / 6.0;
  // Momentum balance: the change in the depth-squared and flow-times-velocity terms between the
  // two sections, divided by the resistance of one row, which grows with h and the square of mean.
  const double rows =
      (31.2 * w * y2 * y2 + 1.94 * q * v2 - 31.2 * w * yLow * yLow - 1.94 * q * v1) /
      (1.843 * w * h * mean * mean);
  // Height left above the elements when the barrel runs full; p is the perimeter of that reduced
  // section.
  const double a = hr - h;
  const double p = 2.0 * (a + w);
  const double nFull = n * std::sqrt(1.0 + 39.0 * w / p);
  const double qFull = (kManningK / nFull) * a * w * std::pow(a * w / p, 2.0 / 3.0) * std::sqrt(s);
  // Must come before the cast of rows to int, which is undefined for NaN or infinity.
  if (!Finite(rows) || !Finite(qFull) || !(a > 0.0)) return false;

  Data().m_roughenedN = nLow;
  Data().m_exitDepth = yLow;
  Data().m_elementHeight = h;
  Data().m_exitVelocity = v1;
  Data().m_numRows = static_cast<int>(std::round(rows));
  Data().m_fullDepth = a;
  Data().m_lengthToPerimeter = w / p;
  Data().m_fullManningsN = nFull;
  Data().m_fullDischarge = qFull;
  Data().m_fullVelocity = qFull / (a * w);
  Data().m_openingHeight = d - h;
  Data().m_spaceBetween = 10.0 * h;
  Data().m_spaceToFirst = Data().m_spaceBetween / 2.0;
  Data().m_spaceAtEnd = Data().m_spaceBetween / 2.0;
  // Uses the rounded row count, so the length is a whole number of spacings.
  Data().m_totalLength = Data().m_numRows * Data().m_spaceBetween;
  Data().m_heightStatus = qFull > q;
  return true;
}

// ---------------------------------------------------------------------------
// Tumbling flow

bool EDissTumFlow::CheckFroude(const ECrossing& crossing, int row, std::string& text) const {
  // Strict: exactly 1 fails, and so does the 0 the accessor gives for a row outside the tables.
  if (GetOutletFroudeNumber(crossing, row) > 1.0) return true;
  text = "FR OUT OF RANGE";
  return false;
}

std::string EDissTumFlow::GetOtherLimitText(int index) const {
  switch (index) {
    case 0: return "4<SO<25";
    case 1: return "Inlet Control";
    case 2: return kShapeLimitText;
    default: return std::string();
  }
}

bool EDissTumFlow::CheckOtherLimit(const ECrossing& crossing, int row, int index,
                                   std::string& text) const {
  switch (index) {
    case 0: {
      const double s = GetCulvertSlope(crossing);
      // The slope is a fraction here while the limit text speaks in percent. Both ends are
      // excluded, so 0.04 itself fails.
      if (s > 0.04 && s < 0.25) return true;
      text = "SO OUT OF RANGE";
      return false;
    }
    case 1:
      if (GetControlType(crossing, row) == 1) return true;
      text = "Need Inlet Control";
      return false;
    case 2:
      if (IsCircularOrBox(crossing)) return true;
      text = kShapeLimitFailure;
      return false;
    default: return true;
  }
}

double EDissTumFlowCirc::GetMinDiameter(const ECrossing& crossing, int row) const {
  const double q = GetCulvertFlow(crossing, row);
  // For 100 cfs, (10000 / 32.2)^0.2 = 3.151, so the minimum is round(5.04) = 5 and the maximum
  // round(5.99) = 6.
  return std::round(1.6 * std::pow(q * q / kGravity, 0.2));
}

double EDissTumFlowCirc::GetMaxDiameter(const ECrossing& crossing, int row) const {
  const double q = GetCulvertFlow(crossing, row);
  return std::round(1.9 * std::pow(q * q / kGravity, 0.2));
}

double EDissTumFlowCirc::InitEnlargedDiameter(const ECrossing& crossing, int row) {
  // One foot above the rounded minimum: 6 for 100 cfs, and 1 for zero flow.
  Data().m_enlargedDiameter = std::trunc(GetMinDiameter(crossing, row) + 1.0);
  Data().m_diameterSet = true;
  return Data().m_enlargedDiameter;
}

bool EDissTumFlowCirc::Compute(const ECrossing& crossing, int row) {
  if (!(Data().m_enlargedDiameter > 0.0)) return false;
  const double de = Data().m_enlargedDiameter;
  // All ring dimensions follow from the enlarged diameter: de = 6 gives h = 0.75, l = 12 and an
  // opening of 4.5.
  const double h = de / 8.0;
  const double l = 2.0 * de;
  const double dOpen = de - 2.0 * h;
  const double r = dOpen / 2.0;
  const double q = GetCulvertFlow(crossing, row);

  double area = 0.0;
  // Criterion T Q^2 / (g A^3) - 1 in the opening of the rings.
  auto upper = [&](double y) {
    // For a surface above the centre: c is half the surface width and theta half the angle of the
    // dry segment, so area is the circle less that sector plus the triangle. The call also sets
    // the shared area, which later gives the exit velocity.
    const double dd = y - r;
    const double c = std::sqrt(r * r - dd * dd);
    const double theta = std::atan(c / dd);
    area = (1.0 - 2.0 * theta * (180.0 / kPi) / 360.0) * kPi * r * r + c * dd;
    return 2.0 * c * q * q / (kGravity * area * area * area) - 1.0;
  };
  auto lower = [&](double y) {
    // Mirror case below the centre, where the wetted part is itself the segment: sector less
    // triangle.
    const double dd = r - y;
    const double c = std::sqrt(r * r - dd * dd);
    const double theta = std::atan(c / dd);
    area = 2.0 * theta * (180.0 / kPi) * kPi * r * r / 360.0 - c * dd;
    return 2.0 * c * q * q / (kGravity * area * area * area) - 1.0;
  };
  // At mid-depth dd is zero and c / dd has no finite value, so the half circle is written out with
  // the full opening as surface width.
  auto centre = [&]() {
    area = kHalfPi * r * r;
    return dOpen * q * q / (kGravity * area * area * area) - 1.0;
  };

  // Each search is bounded by the opening: at most Do / 0.01 passes.
  const int maxPasses = static_cast<int>(dOpen / kStep) + 2;
  // Begins one step below the crown, because at the crown the surface width is zero and the
  // criterion would be -1 for any flow.
  double y = dOpen - kStep;
  double f = upper(y);
  // Lowers the surface until the criterion is within 0.01 of zero, which marks critical flow.
  for (int pass = 0; std::fabs(f) > 0.01 && y > r && pass < maxPasses; ++pass) {
    y -= kStep;
    f = upper(y);
  }
  if (std::fabs(f) > 0.01 && std::fabs(y - r) <= 1e-6) {
    f = centre();
    y -= kStep;
  }
  for (int pass = 0; std::fabs(f) > 0.01 && r - y > 1e-6 && pass < maxPasses; ++pass) {
    y -= kStep;
    // Zero flow keeps the criterion at -1 at every depth and ends here.
    if (y <= kInvertTolerance) return false;
    f = lower(y);
    y -= 0.1;
  }
  if (!(y > kInvertTolerance) || !(area > 0.0) || !Finite(f)) return false;

  Data().m_elementHeight = h;
  Data().m_spaceBetween = l;
  Data().m_openingDiameter = dOpen;
  Data().m_exitDepth = y;
  Data().m_exitVelocity = q / area;
  Data().m_spaceToFirst = l / 2.0;
  Data().m_spaceAtEnd = l / 2.0;
  Data().m_totalLength = 5.0 * l;
  return true;
}

double EDissTumFlowBox::ComputeRequiredHeight(const ECrossing& crossing, int row) {
  const double w = GetCulvertWidth(crossing);
  const double q = GetCulvertFlow(crossing, row);
  const double unit = w > 0.0 ? q / w : 0.0;
  const double yc = std::cbrt(unit * unit / kGravity);
  // With 200 cfs, w = 8 and a slope of 0.1, yc = 2.687 and h = 2.687 / 2.63^(2/3) = 1.410, so the
  // height returned is 4.77.
  const double h = yc / std::pow(3.0 - 3.7 * GetCulvertSlope(crossing), 2.0 / 3.0);
  Data().m_exitDepth = yc;
  Data().m_elementHeight = h;
  return 1.25 * yc + h;
}

double EDissTumFlowBox::InitHeight(const ECrossing& crossing, int row) {
  const double rise = GetCulvertRise(crossing);
  Data().m_height = rise;
  Data().m_heightSet = true;
  const double required = ComputeRequiredHeight(crossing, row);
  // Raised only when the rise is too low, and then to a whole foot above the need: 4.77 against a
  // rise of 4 gives 5, while a rise of 6 is kept.
  if (required > rise) Data().m_height = std::trunc(required + 1.0);
  return Data().m_height;
}

bool EDissTumFlowBox::Compute(const ECrossing& crossing, int row) {
  if (!(Data().m_height > 0.0)) return false;
  const double w = GetCulvertWidth(crossing);
  const double q = GetCulvertFlow(crossing, row);
  const double s = GetCulvertSlope(crossing);
  if (!(w > 0.0)) return false;
  const double unit = q / w;
  const double yc = std::cbrt(unit * unit / kGravity);
  const double slopeTerm = 3.0 - 3.7 * s;
  // The 2/3 power of a negative term is NaN, so the slope must stay below 3 / 3.7, about 0.81.
  // Zero flow stops here too, as yc is the divisor of the exit velocity.
  if (!(yc > 0.0) || !(slopeTerm > 0.0)) return false;
  const double h = yc / std::pow(slopeTerm, 2.0 / 3.0);

  Data().m_exitDepth = yc;
  Data().m_exitVelocity = unit / yc;
  Data().m_elementHeight = h;
  Data().m_spaceBetween = (Data().m_spacingChoice == 0 ? 8.5 : 10.0) * h;
  Data().m_spaceToFirst = Data().m_spaceBetween / 2.0;
  Data().m_spaceAtEnd = Data().m_spaceBetween / 2.0;
  Data().m_totalLength = 5.0 * Data().m_spaceBetween;
  Data().m_openingHeight = Data().m_height - h;
  // An odd row leaves h of the width open and an even row 1.5 h, which is two and three slots of
  // 0.5 h beside three equal elements. For w = 8 and h = 1.41 the elements are 2.20 and 1.96 wide.
  Data().m_oddRowWidth = (w - h) / 3.0;
  Data().m_evenRowWidth = (w - 1.5 * h) / 3.0;
  Data().m_slotWidth = 0.5 * h;
  // One and a half times the height to spare over 1.25 yc + h: a height of 5 against 4.77 gives
  // about 0.35.
  Data().m_shieldHeight = 1.5 * (Data().m_height - 1.25 * yc - h);
  return true;
}

}  // namespace qv7Energy
