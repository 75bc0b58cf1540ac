#pragma once

#include "engine/comp_sequent_depth/sd_comp.h"

namespace comp_sequent_depth {

// Circular barrel; section values normalised by the diameter.
class SDCircular : public SDComp {
 public:
  SDCircular(double diameter, double discharge, double upstreamDepth);
  ~SDCircular() override = default;

  double ComputeSequentDepth() override;
  double ComputeFroudeNumber(double topWidth, double area) override;

  virtual double GetFroudeNumber();
  virtual double GetCircleTopWidth(double& y);
  virtual double GetCircleArea(double& y);
  virtual double GetCircleFirstMoment(double& y);

 private:
  // Section values normalised by the diameter, as the section functions give them.
  double m_yNorm = 0.0;       // no unit: y/D
  double m_topWidth = 0.0;    // no unit: T/D
  double m_area = 0.0;        // no unit: A/D^2
  double m_moment = 0.0;      // no unit: first moment over D^3
  double m_fullArea = 0.0;    // no unit: A/D^2
  double m_fullMoment = 0.0;  // no unit: over D^3
  double m_froude = 0.0;      // no unit
  double m_fullFroude = 0.0;  // no unit
  double m_tolerance = 1e-5;  // no unit: of y/D
  detail::Bracket m_bracket;
};

}  // namespace comp_sequent_depth
