/*
 * Computes the sequent depth of a hydraulic jump in barrels whose outline is a bottom arc, two
 * corner arcs and a top arc. Each ComputeSequentDepth first finds the levels where the arcs meet,
 * then normalises the outline, and only then hands it to the shared solver. Width, area and first
 * moment are built from circular segments plus a rectangular strip between the corner centres,
 * with one formula for each height range. The solver takes the upstream section from the outline
 * and searches through Levels, which holds the junction values. The Froude number stays in the
 * work record for GetFroudeNumber.
 */
#include "engine/comp_sequent_depth/sd_arc_outline.h"

#include <cmath>

namespace comp_sequent_depth {

namespace detail {

namespace {

// Circular segment of normalised radius r and half-angle alpha, per unit span.
double SegmentArea(double r, double alpha, double span) {
  // The angle is measured from the circle's lowest point, so alpha = pi gives the whole circle: r
  // = 0.5 and span = 1 yield 0.25 / 2 * 2 pi = 0.785.
  return r * r / (2.0 * span) * (2.0 * alpha - std::sin(2.0 * alpha));
}

double SegmentWidth(double r, double alpha, double span) {
  return 2.0 * r * std::sin(alpha) / span;
}

// First moment of the segment about its chord.
double SegmentMoment(double r, double alpha, double span) {
  const double s = std::sin(alpha);
  return r * r * r / (3.0 * span) * (3.0 * s - s * s * s - 3.0 * alpha * std::cos(alpha));
}

}  // namespace

// Needs the junctions and the corner centre in ft to be set already. The ft values are kept, so a
// repeated call starts from them again and does not divide twice.
void ArcOutline::Normalise(double rise) {
  spanN = span / rise;
  bottomRadiusN = bottomRadius / rise;
  cornerRadiusN = cornerRadius / rise;
  topRadiusN = topRadius / rise;
  bottomJunctionN = bottomJunction / rise;
  cornerCentreN = cornerCentre / rise;
  topJunctionN = topJunction / rise;
}

namespace {

// Views the outline as whole circles cut at level y. It holds a reference and reads only
// normalised values, so Normalise must have run.
struct Pieces {
  const ArcOutline& o;

  double BottomAlpha(double y) const { return std::acos(1.0 - y / o.bottomRadiusN); }
  // The two corner arcs act as the halves of one circle, whose lowest point lies at cornerCentreN
  // - cornerRadiusN.
  double CornerAlpha(double y) const {
    return std::acos(1.0 - (y - o.cornerCentreN + o.cornerRadiusN) / o.cornerRadiusN);
  }
  // The top circle's centre is at 1 - topRadiusN, so the angle reaches pi at the crown (y = 1) and
  // passes pi / 2 at the centre.
  double TopAlpha(double y) const { return std::acos((1.0 - y) / o.topRadiusN - 1.0); }

  // Share of the span between the two corner centres; with the corner circle's halves on either
  // side it makes up the full width.
  double StripRatio() const { return (o.spanN - 2.0 * o.cornerRadiusN) / o.spanN; }
  // Depth counts from the corner circle's lowest point, not from the junction, so callers subtract
  // the value at the junction.
  double StripDepth(double y) const { return y - o.cornerCentreN + o.cornerRadiusN; }
  double Strip(double y) const { return StripRatio() * StripDepth(y); }
  double StripMoment(double y) const {
    const double h = StripDepth(y);
    return StripRatio() * h * h / 2.0;
  }

  double SBottom(double y) const { return SegmentArea(o.bottomRadiusN, BottomAlpha(y), o.spanN); }
  double SCorner(double y) const { return SegmentArea(o.cornerRadiusN, CornerAlpha(y), o.spanN); }
  double STop(double y) const { return SegmentArea(o.topRadiusN, TopAlpha(y), o.spanN); }
  double GBottom(double y) const { return SegmentMoment(o.bottomRadiusN, BottomAlpha(y), o.spanN); }
  double GCorner(double y) const { return SegmentMoment(o.cornerRadiusN, CornerAlpha(y), o.spanN); }
  double GTop(double y) const { return SegmentMoment(o.topRadiusN, TopAlpha(y), o.spanN); }
};

}  // namespace

// A level exactly on a junction belongs to the piece below it. Above the crown, or for a NaN
// level, the result is 0.
double ArcOutline::TopWidth(double y) const {
  const Pieces p{*this};
  if (y <= bottomJunctionN) return SegmentWidth(bottomRadiusN, p.BottomAlpha(y), spanN);
  if (y <= topJunctionN)
    return p.StripRatio() + SegmentWidth(cornerRadiusN, p.CornerAlpha(y), spanN);
  if (y <= 1.0) return SegmentWidth(topRadiusN, p.TopAlpha(y), spanN);
  return 0.0;
}

double ArcOutline::Area(double y) const {
  const Pieces p{*this};
  const double yb = bottomJunctionN;
  const double yt = topJunctionN;
  if (y <= yb) return p.SBottom(y);
  if (y <= yt) return p.SBottom(yb) + (p.Strip(y) - p.Strip(yb)) + (p.SCorner(y) - p.SCorner(yb));
  // The corner pieces stop growing at yt. The top circle's segment below yt lies outside this
  // piece and is taken off.
  if (y <= 1.0)
    return p.SBottom(yb) + (p.Strip(yt) - p.Strip(yb)) + (p.SCorner(yt) - p.SCorner(yb)) +
           (p.STop(y) - p.STop(yt));
  return 0.0;
}

// Moment about the water surface at y. A segment's own moment is about its chord, so moving it
// from a junction up to y adds area times distance; the part below the junction is removed the
// same way.
double ArcOutline::FirstMoment(double y) const {
  const Pieces p{*this};
  const double yb = bottomJunctionN;
  const double yt = topJunctionN;
  const double a = y - yb;
  const double c = y - yt;
  if (y <= yb) return p.GBottom(y);
  if (y <= yt)
    return p.SBottom(yb) * a + p.GBottom(yb) +
           (p.StripMoment(y) - p.StripMoment(yb) - p.Strip(yb) * a) +
           (p.GCorner(y) - p.GCorner(yb) - p.SCorner(yb) * a);
  if (y <= 1.0)
    return p.SBottom(yb) * a + p.GBottom(yb) +
           (p.StripMoment(yt) - p.StripMoment(yb) + p.Strip(yt) * c - p.Strip(yb) * a) +
           (p.GCorner(yt) - p.GCorner(yb) + p.SCorner(yt) * c - p.SCorner(yb) * a) +
           (p.GTop(y) - p.GTop(yt) - p.STop(yt) * c);
  return 0.0;
}

// Keeps a reference to the outline, which must outlive this object and stay unchanged, as the
// stored junction values would no longer match.
ArcOutline::Levels::Levels(const ArcOutline& outline) : m_o(outline) {
  const Pieces p{outline};
  const double yb = outline.bottomJunctionN;
  const double yt = outline.topJunctionN;
  m_bottomArea = p.SBottom(yb);
  m_bottomMoment = p.GBottom(yb);
  m_stripAtBottom = p.Strip(yb);
  m_stripMomentAtBottom = p.StripMoment(yb);
  m_cornerAtBottom = p.SCorner(yb);
  m_cornerMomentAtBottom = p.GCorner(yb);
  m_stripAtTop = p.Strip(yt);
  m_stripMomentAtTop = p.StripMoment(yt);
  m_cornerAtTop = p.SCorner(yt);
  m_cornerMomentAtTop = p.GCorner(yt);
  m_topAtTop = p.STop(yt);
  m_topMomentAtTop = p.GTop(yt);
}

// The expressions of Area and FirstMoment term by term, each piece's value at a junction
// read from the constructor.
void ArcOutline::Levels::operator()(double y, double& area, double& moment) const {
  // Keep the grouping of the terms when editing: rounding depends on it, and the results are meant
  // to equal Area and FirstMoment exactly.
  const ArcOutline& o = m_o;
  const Pieces p{o};
  const double yb = o.bottomJunctionN;
  const double yt = o.topJunctionN;
  const double a = y - yb;
  const double c = y - yt;
  if (y <= yb) {
    const double alpha = p.BottomAlpha(y);
    area = SegmentArea(o.bottomRadiusN, alpha, o.spanN);
    moment = SegmentMoment(o.bottomRadiusN, alpha, o.spanN);
    return;
  }
  if (y <= yt) {
    const double alpha = p.CornerAlpha(y);
    area = m_bottomArea + (p.Strip(y) - m_stripAtBottom) +
           (SegmentArea(o.cornerRadiusN, alpha, o.spanN) - m_cornerAtBottom);
    moment = m_bottomArea * a + m_bottomMoment +
             (p.StripMoment(y) - m_stripMomentAtBottom - m_stripAtBottom * a) +
             (SegmentMoment(o.cornerRadiusN, alpha, o.spanN) - m_cornerMomentAtBottom -
              m_cornerAtBottom * a);
    return;
  }
  if (y <= 1.0) {
    const double alpha = p.TopAlpha(y);
    area = m_bottomArea + (m_stripAtTop - m_stripAtBottom) + (m_cornerAtTop - m_cornerAtBottom) +
           (SegmentArea(o.topRadiusN, alpha, o.spanN) - m_topAtTop);
    moment =
        m_bottomArea * a + m_bottomMoment +
        (m_stripMomentAtTop - m_stripMomentAtBottom + m_stripAtTop * c - m_stripAtBottom * a) +
        (m_cornerMomentAtTop - m_cornerMomentAtBottom + m_cornerAtTop * c - m_cornerAtBottom * a) +
        (SegmentMoment(o.topRadiusN, alpha, o.spanN) - m_topMomentAtTop - m_topAtTop * c);
    return;
  }
  area = 0.0;
  moment = 0.0;
}

}  // namespace detail

SDEllipticalComplex::SDEllipticalComplex(double span, double rise, double arcRadius,
                                         double cornerRadius, double discharge,
                                         double upstreamDepth)
    : SDComp(rise, discharge, upstreamDepth) {
  // Junctions and normalised values remain 0 until ComputeSequentDepth derives them.
  m_outline.span = span;
  m_outline.bottomRadius = arcRadius;
  m_outline.cornerRadius = cornerRadius;
  m_outline.topRadius = arcRadius;
}

double SDEllipticalComplex::ComputeSequentDepth() {
  detail::ArcOutline& o = m_outline;
  const double d = m_rise;
  o.cornerCentre = d / 2.0;
  // Tangent arcs meet on the line through their centres, which gives this height by similar
  // triangles. With rise 4, arc radius 6 and corner radius 1 the centre is at 2 and the junction
  // at (2 - 1) * 6 / 5 = 1.2. The radii must differ.
  o.bottomJunction =
      (o.cornerCentre - o.cornerRadius) * o.bottomRadius / (o.bottomRadius - o.cornerRadius);
  // Top and bottom arcs share one radius, so the outline is symmetric about mid-height: 4 - 1.2 =
  // 2.8 in that example.
  o.topJunction = d - o.bottomJunction;
  o.Normalise(d);
  // The upstream depth comes back unchanged unless the Froude number exceeds 1; a barrel full
  // after the jump can give a depth above the rise.
  return detail::ComputeOutlineSequentDepth(o, o.span, d, m_discharge, m_upstreamDepth, m_work);
}

// Upstream Froude number of the last ComputeSequentDepth, 0 before the first.
double SDEllipticalComplex::GetFroudeNumber() { return m_work.froude; }

SDPipeArch::SDPipeArch(double span, double rise, double bottomRadius, double cornerRadius,
                       double topRadius, double discharge, double upstreamDepth)
    : SDComp(rise, discharge, upstreamDepth) {
  m_outline.span = span;
  m_outline.bottomRadius = bottomRadius;
  m_outline.cornerRadius = cornerRadius;
  m_outline.topRadius = topRadius;
}

double SDPipeArch::ComputeSequentDepth() {
  detail::ArcOutline& o = m_outline;
  const double d = m_rise;
  // Horizontal distance from the barrel's axis to a corner centre.
  const double halfSpanOffset = o.span / 2.0 - o.cornerRadius;
  const double rbc = o.bottomRadius - o.cornerRadius;
  // Vertical leg of the triangle between the bottom and corner centres. Span 8, bottom radius 6
  // and corner radius 1 give legs 3 and 4 with hypotenuse 5, so the corner centre is at 6 - 4 = 2.
  // An offset longer than the hypotenuse would make the root NaN.
  const double centreDrop = std::sqrt(rbc * rbc - halfSpanOffset * halfSpanOffset);
  o.cornerCentre = o.bottomRadius - centreDrop;
  o.bottomJunction = (o.cornerCentre - o.cornerRadius) * o.bottomRadius / rbc;
  const double rtc = o.topRadius - o.cornerRadius;
  const double l = std::sqrt(rtc * rtc - halfSpanOffset * halfSpanOffset);
  // Same tangency from the crown down, with the corner centre taken as l above the top arc's
  // centre. Top radius 6 gives l = 4, so the junction lies (1 - 4 / 5) * 6 = 1.2 below the crown.
  o.topJunction = d - (1.0 - l / rtc) * o.topRadius;
  o.Normalise(d);
  return detail::ComputeOutlineSequentDepth(o, o.span, d, m_discharge, m_upstreamDepth, m_work);
}

double SDPipeArch::GetFroudeNumber() { return m_work.froude; }

}  // namespace comp_sequent_depth
