#pragma once

#include "engine/comp_sequent_depth/sd_comp.h"

namespace comp_sequent_depth {

namespace detail {

// Outline of a bottom arc, two corner arcs and a top arc, normalised by the rise
// (heights) and by the span (widths, areas and moments per unit span).
struct ArcOutline {
  double span = 0.0;            // ft
  double bottomRadius = 0.0;    // ft
  double cornerRadius = 0.0;    // ft
  double topRadius = 0.0;       // ft
  double bottomJunction = 0.0;  // bottom arc / corner arcs, ft above the invert
  double cornerCentre = 0.0;    // corner-arc centres, ft above the invert
  double topJunction = 0.0;     // corner arcs / top arc, ft above the invert

  double spanN = 0.0;            // no unit: over the rise
  double bottomRadiusN = 0.0;    // no unit: over the rise
  double cornerRadiusN = 0.0;    // no unit: over the rise
  double topRadiusN = 0.0;       // no unit: over the rise
  double bottomJunctionN = 0.0;  // no unit: over the rise
  double cornerCentreN = 0.0;    // no unit: over the rise
  double topJunctionN = 0.0;     // no unit: over the rise

  void Normalise(double rise);
  double TopWidth(double y) const;
  double Area(double y) const;
  double FirstMoment(double y) const;

  // Area and FirstMoment at one level, to the bit, for a search that asks many levels of
  // one normalised outline: the pieces' values at the junctions are found once, and each
  // arc's angle once per level.
  class Levels {
   public:
    explicit Levels(const ArcOutline& outline);
    void operator()(double y, double& area, double& moment) const;

   private:
    const ArcOutline& m_o;
    // All normalised as the outline's Area and FirstMoment are (no unit).
    double m_bottomArea, m_bottomMoment;              // bottom arc up to yb
    double m_stripAtBottom, m_stripMomentAtBottom;    // corner strip at yb
    double m_cornerAtBottom, m_cornerMomentAtBottom;  // corner arcs at yb
    double m_stripAtTop, m_stripMomentAtTop;          // and at yt
    double m_cornerAtTop, m_cornerMomentAtTop;        // corner arcs at yt
    double m_topAtTop, m_topMomentAtTop;              // top segment at yt
  };
  Levels AtLevels() const { return Levels(*this); }
};

// Working values of one sequent-depth computation on an arc outline.
struct ArcSequentWork {
  double yNorm = 0.0;       // no unit: depth over the rise
  double topWidth = 0.0;    // no unit: over the span
  double area = 0.0;        // no unit: over span times rise
  double moment = 0.0;      // no unit (normalised)
  double fullArea = 0.0;    // no unit: over span times rise
  double fullMoment = 0.0;  // no unit (normalised)
  double result = 0.0;      // no unit: sequent depth over the rise
  double midArea = 0.0;     // no unit: over span times rise
  double midMoment = 0.0;   // no unit (normalised)
  double froude = 0.0;      // no unit
  double fullFroude = 0.0;  // no unit
  Bracket bracket;
  double tolerance = 1e-5;  // no unit: of the depth over the rise
};

// Common scheme for the outline families (g = 32.21); widthScale is the span
// (arc outlines) or the outline width (point outlines).
template <class Section>
double ComputeOutlineSequentDepth(const Section& section, double widthScale, double rise,
                                  double discharge, double upstreamDepth, ArcSequentWork& w);

}  // namespace detail

class SDEllipticalComplex : public SDComp {
 public:
  SDEllipticalComplex(double span, double rise, double arcRadius, double cornerRadius,
                      double discharge, double upstreamDepth);
  ~SDEllipticalComplex() override = default;

  double ComputeSequentDepth() override;
  virtual double GetFroudeNumber();

 private:
  detail::ArcOutline m_outline;
  detail::ArcSequentWork m_work;
};

class SDPipeArch : public SDComp {
 public:
  SDPipeArch(double span, double rise, double bottomRadius, double cornerRadius, double topRadius,
             double discharge, double upstreamDepth);
  ~SDPipeArch() override = default;

  double ComputeSequentDepth() override;
  virtual double GetFroudeNumber();

 private:
  detail::ArcOutline m_outline;
  detail::ArcSequentWork m_work;
};

namespace detail {

// ft/s^2: the outline calculators' own g, not kGravity; their sequent depths depend on it.
constexpr double kOutlineGravity = 32.21;

template <class Section>
double ComputeOutlineSequentDepth(const Section& section, double widthScale, double rise,
                                  double discharge, double upstreamDepth, ArcSequentWork& w) {
  w.yNorm = upstreamDepth / rise;
  w.topWidth = section.TopWidth(w.yNorm);
  w.area = section.Area(w.yNorm);
  w.froude = discharge / std::sqrt(widthScale * widthScale * kOutlineGravity * rise * rise * rise *
                                   w.area * w.area * w.area / w.topWidth);
  if (!(w.froude > 1.0)) return upstreamDepth;

  const auto levels = section.AtLevels();
  double upstreamArea = 0.0;  // w.area again
  levels(w.yNorm, upstreamArea, w.moment);
  levels(1.0, w.fullArea, w.fullMoment);
  const UpstreamSection up{w.topWidth, w.area, w.moment};
  w.fullFroude = FullFroude(up, w.fullArea, w.fullMoment);
  if (w.fullFroude > w.froude) {
    w.result = BisectSequentDepth(
        up, w.yNorm, w.froude, w.tolerance,
        [&levels](double eta, double& a, double& m) { levels(eta, a, m); }, w.bracket, w.midArea,
        w.midMoment, w.fullFroude * w.fullFroude - w.froude * w.froude);
  } else {
    w.result = PressureFormDepth(up, w.fullArea, w.fullMoment, w.froude);
  }
  return w.result * rise;
}

}  // namespace detail
}  // namespace comp_sequent_depth
