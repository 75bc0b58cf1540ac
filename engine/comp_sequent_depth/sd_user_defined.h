#pragma once

#include <cstdint>
#include <vector>

#include "engine/comp_sequent_depth/sd_arc_outline.h"
#include "engine/comp_sequent_depth/sd_comp.h"

namespace comp_sequent_depth {

// Barrel outline given by points (station, bottom, top). The rise becomes the
// tallest point column and the width the station range.
class SDUserDefined : public SDComp {
 public:
  SDUserDefined(const std::vector<double>& stations, const std::vector<double>& bottoms,
                const std::vector<double>& tops, double discharge, double upstreamDepth);
  ~SDUserDefined() override = default;

  double ComputeSequentDepth() override;
  virtual double GetFroudeNumber();
  virtual void SetUpstreamDepth(double y);

  double GetWidth() const { return m_width; }
  // Equal for calculators of the same outline, in bits; another for any other outline.
  double OutlineId() const { return m_outlineId; }

  // Normalised section sums at level y.
  double TopWidth(double y) const;
  double Area(double y) const;
  double FirstMoment(double y) const;

  // Area and FirstMoment at one level from one pass over the panels.
  class Levels {
   public:
    explicit Levels(const SDUserDefined& section) : m_section(section) {}
    void operator()(double y, double& area, double& moment) const;

   private:
    const SDUserDefined& m_section;
  };
  Levels AtLevels() const { return Levels(*this); }

 private:
  struct SectionSums {
    double width = 0.0;   // no unit (normalised)
    double area = 0.0;    // no unit (normalised)
    double moment = 0.0;  // no unit (normalised)
  };
  SectionSums Sums(double y) const;
  void BuildPanels();

  std::vector<double> m_stations;  // ft
  std::vector<double> m_bottoms;   // ft
  std::vector<double> m_tops;      // ft
  std::int64_t m_numPoints = 0;
  double m_width = 0.0;              // ft
  std::vector<double> m_stationsN;   // no unit: over the width
  std::vector<double> m_bottomLow;   // no unit: over the rise
  std::vector<double> m_bottomHigh;  // no unit: over the rise
  std::vector<double> m_topLow;      // no unit: over the rise
  std::vector<double> m_topHigh;     // no unit: over the rise
  detail::ArcSequentWork m_work;
  double m_outlineId = 0.0;
};

}  // namespace comp_sequent_depth
