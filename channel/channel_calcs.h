// The open-channel calculator: uniform flow, critical flow, shear and stability in one channel.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "channel/channel_section.h"
#include "channel/hyd_calcs.h"

namespace ChannelCalcs {

enum ChannelType : int {
  kTrapezoidal = 0,
  kRectangular = 1,
  kTriangular = 2,
  kCircular = 3,
  kCustomSection = 4,
  kEllipticalConduit = 5,
  kBoxConduit = 6,
};

// Card ids of the CHANNELCALC block, in keyword-list order.
enum ChannelCardId : int {
  kCardChannelName = 0,
  kCardChannelNotes,
  kCardLatitude,
  kCardLongitude,
  kCardChannelType,
  kCardZScale,
  kCardLining,
  kCardCalcType,
  kCardUnknown,
  kCardFlow,
  kCardSideSlope1,
  kCardSideSlope2,
  kCardWidth,
  kCardDepth,
  kCardLongSlope,
  kCardMannings,
  kCardPipeDiameter,
  kCardHydRadius,
  kCardPermShearStress,
  kCardCalcMaxShearStress,
  kCardCalcAvgShearStress,
  kCardAreaOfFlow,
  kCardAveVelocity,
  kCardWettedPerimeter,
  kCardTopWidth,
  kCardFroude,
  kCardCriticalDepth,
  kCardCriticalTopWidth,
  kCardCriticalVelocity,
  kCardCriticalSlope,
  kCardStabilityFactor,
  kCardUseLining,
  kCardOverride,
  kCardSpan,
  kCardRise,
  kCardCrossSectionReadOnly,
  kCardCrossSectionData,
  kCardStation,
  kCardStationElev,
  kCardStationMannings,
  kCardEndCrossSectionData,
  kCardChannelGuid,
  kCardEndChannelCalc,
  kCardNotAChannelCard,  // 43
};

ChannelCardId GetChannelCardId(const std::string& a_keyword);

class EChannelCalcs : public HydCalcs::EHydCalcs {
 public:
  EChannelCalcs();
  ~EChannelCalcs() override = default;
  EChannelCalcs(const EChannelCalcs&) = default;
  EChannelCalcs& operator=(const EChannelCalcs&) = default;

  void InitDefaults();

  bool Compute() override { return ComputeChannel(false); }
  // Checks the inputs and solves by channel type; messages go to the channel log unless silent.
  bool ComputeChannel(bool a_silent);
  bool CheckInputs(const bool& a_silent);
  bool SolveCase(bool a_silent);

  bool WriteToFile(FILE* a_file) override;
  bool ReadFromFile(FILE* a_file) override;

  double GetChannelDepth() const { return m_depth; }
  double GetShearStress() const { return m_permShearStress; }
  double GetCalcMaxShearStress() const { return m_calcMaxShearStress; }
  double GetFlowArea() const { return m_areaOfFlow; }
  double GetVelocity() const { return m_aveVelocity; }
  double GetWettedPerimeter() const { return m_wettedPerimeter; }
  double GetTopWidth() const { return m_topWidth; }
  double GetCritDepth() const { return m_criticalDepth; }
  double GetCritTopWidth() const { return m_criticalTopWidth; }
  double GetCritVelocity() const { return m_criticalVelocity; }
  double GetCritSlope() const { return m_criticalSlope; }
  double GetStabilityFactor() const { return m_stabilityFactor; }
  // MANNINGS; after a custom section has been computed, its composite n.
  double GetManning() const { return m_manningsN; }

  // Velocity, Froude number, hydraulic radius, shear stresses and stability from the stored
  // area, perimeter, top width and flow, with a_depth as the maximum-shear depth.
  void StoreCommonResults(double a_depth);

  // Inputs and results, U.S. customary units (ft, ft/ft, cfs, lb/ft^2).
  int m_channelType = kTrapezoidal;
  int m_zScale = 0;                // stored and written only
  double m_sideSlope1 = 0;         // H:V
  double m_sideSlope2 = 0;         // H:V
  double m_width = 0;              // ft
  double m_depth = 0;              // ft
  double m_longSlope = 0;          // ft/ft
  double m_manningsN = 0.015;      // Manning's n; a custom section replaces it with the composite n
  double m_pipeDiameter = 0;       // ft
  double m_hydRadius = 0;          // ft
  double m_permShearStress = 1.5;  // lb/ft^2
  double m_calcMaxShearStress = 0;  // lb/ft^2
  double m_calcAvgShearStress = 0;  // lb/ft^2
  double m_areaOfFlow = 0;          // ft^2
  double m_aveVelocity = 0;         // ft/s
  double m_wettedPerimeter = 0;     // ft
  double m_topWidth = 0;            // ft
  double m_froude = 0;              // no unit (Froude number)
  double m_criticalDepth = 0;       // ft
  double m_criticalTopWidth = 0;    // ft
  double m_criticalVelocity = 0;    // ft/s
  double m_criticalSlope = 0;       // ft/ft
  double m_stabilityFactor = 0;     // no unit: permissible over maximum shear
  double m_span = 0;                // ft
  double m_rise = 0;                // ft
  bool m_useStationN = true;
  TailwaterChannelData m_channel;  // only its cross section is used

 private:
  // Shape solutions; each returns true when it stored a solution.
  bool SolveTrapezoid(bool a_silent);
  bool SolveRectangle(bool a_silent, bool a_isBox);
  bool SolveTriangle(bool a_silent);
  bool SolveCircle(bool a_silent);
  bool SolveCustomSection(bool a_silent);
};

// A flow function of the form (x, calculator) -> Q(x) and dQ/dx.
using FlowFunction = void (*)(double a_x, const EChannelCalcs& a_calc, double& a_q, double& a_dq);

void RectangularFlowFunction(double a_depth, const EChannelCalcs& a_calc, double& a_q,
                             double& a_dq);
void TrapezoidalFlowFunction(double a_depth, const EChannelCalcs& a_calc, double& a_q,
                             double& a_dq);
// Of the central angle of the water surface (radians).
void CircularFlowFunction(double a_theta, const EChannelCalcs& a_calc, double& a_q, double& a_dq);

// Safeguarded Newton-Raphson with bisection fallback: x in [x1, x2] where Q(x) = target.
// False (after logging, unless silent) when the bounds do not bracket the target or 100
// iterations pass; a_root then holds the last estimate.
bool SolveForTarget(const EChannelCalcs& a_calc, FlowFunction a_function, double a_x1, double a_x2,
                    double a_tolerance, double a_target, bool a_silent, double& a_root);

}  // namespace ChannelCalcs
