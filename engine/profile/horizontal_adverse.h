#pragma once
// Water-surface profile through a horizontal or adverse barrel at one discharge.
// Such a barrel has no normal depth: callers set the culvert's normal depth to -1
// and its run flow (m_culvertFlow) to the flow per barrel, construct the calculator
// on the stack, set its flags and call Compute once.

#include <string>
#include <vector>

class EQV7CulvertCalcs;
class EQV7Output;

namespace DirectStep {
class EDirectStep;
}

namespace horizontalAdverse {

// Start depths of the run and how it marches.
struct StartDepths {
  double m_inletStart = 0.0;   // ft
  double m_outletStart = 0.0;  // ft
  int m_direction = 1;         // 0 downstream from the inlet, 1 upstream from the outlet
  bool m_depthsDecrease = false;
  bool m_bothDirections = false;
};

class horizontalAdverse {
 public:
  horizontalAdverse() = default;
  virtual ~horizontalAdverse() = default;

  void Compute(EQV7CulvertCalcs& culvert, EQV7Output& output, int& culvertIndex, int& flowIndex,
               double& inletDepth, double& tailwaterDepth);
  StartDepths SelectStartDepths(double criticalDepth, double inletDepth,
                                double tailwaterDepth) const;

  bool m_givenInletDepth = false;
  bool m_horizontal = true;
  bool m_outletSegment = false;
  std::vector<double> m_profileStations;    // ft
  std::vector<double> m_profileElevations;  // ft (water-surface elevations)
  double m_upstreamDepth = 0.0;             // ft
  double m_downstreamDepth = 0.0;           // ft
  double m_upstreamVelocity = 0.0;          // ft/s
  double m_downstreamVelocity = 0.0;        // ft/s
  double m_criticalDepth = 0.0;             // ft
  bool m_jumpInBarrel = false;
  int m_profileCode = 0;
  double m_fullFlowLength = 0.0;            // ft
  double m_jumpLength = 0.0;                // ft
  double m_jumpStation = 0.0;               // ft
  double m_jumpFroude = 0.0;                // no unit
  double m_inletPressureHead = 0.0;         // ft
  double m_fullVelocity = 0.0;              // ft/s
  std::vector<double> m_backwaterStations;  // ft
  std::vector<double> m_backwaterDepths;    // ft
  std::string m_outletCondition;
  std::vector<double> m_outStation;          // ft
  std::vector<double> m_outDepth;            // ft
  std::vector<double> m_outArea;             // ft^2
  std::vector<double> m_outVelocity;         // ft/s
  std::vector<double> m_outHydraulicRadius;  // ft
  std::vector<double> m_outManningN;         // Manning's n
  std::vector<double> m_outFrictionSlope;    // ft/ft

 private:
  void StoreRunResults(const DirectStep::EDirectStep& run, const EQV7CulvertCalcs& culvert);
  // Pressure flow from the outlet: the barrel full over its length.
  void StoreFullBarrel(DirectStep::EDirectStep& run, EQV7CulvertCalcs& culvert, EQV7Output& output,
                       double length, double inletInvert, double outletInvert, double rise,
                       double tailwaterDepth);
  // The run's sections, and its outlet depth and velocity into the culvert.
  void StoreRunSections(const DirectStep::EDirectStep& run, EQV7CulvertCalcs& culvert);
  // Whether the barrel flows full from the outlet, and the profile's class (2 or 3); a march
  // that the subcritical profile drowns at the inlet is rerun from the outlet.
  int ClassifyRun(DirectStep::EDirectStep& run, const StartDepths& start, double yc, double rise,
                  int& direction, bool& depthsDecrease, bool& full) const;
  // The profile's code, outlet condition and flow-type text (k: 2 or 3 as the run classified).
  void NameProfile(EQV7CulvertCalcs& culvert, int k, double yc, double rise, double q);
};

}  // namespace horizontalAdverse
