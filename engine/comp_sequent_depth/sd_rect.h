#pragma once

#include "engine/comp_sequent_depth/sd_comp.h"

namespace comp_sequent_depth {

// Box barrel; closed forms for the free-surface and the pressure jump.
class SDRect : public SDComp {
 public:
  SDRect(double span, double rise, double discharge, double upstreamDepth);
  ~SDRect() override = default;

  double ComputeSequentDepth() override;
  double ComputeFroudeNumber(double topWidth, double area) override;
  double GetTopWidth(double y) override;
  double GetFirstMoment(double y) override;

  virtual double GetFroudeNumber();
  virtual double GetArea(double y);

 private:
  double m_span;          // ft
  double m_froude = 0.0;  // no unit
};

}  // namespace comp_sequent_depth
