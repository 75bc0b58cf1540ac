#pragma once
// The base record of the aquatic-organism passage and low-flow designs: design flows, culvert-bed
// gradations and bed Manning's n, bed-check results, the barrel profiles the culvert
// computation leaves behind, and the hooks through which it iterates the bed n. Kept
// in a library below the engine so the engine never links the design subsystem.
// Operations that need a crossing, the engine or an open channel are declared here
// and defined in qv7_aop (aop/), which the engine never links.

#include <cstdio>
#include <string>
#include <vector>

#include "aop_data/aop_gradation_data.h"
#include "aop_data/mannings_n_data.h"

class ECrossing;
namespace ChannelCalcs {
class EChannelCalcs;
}

namespace AOP {

// Current-flow selector values.
constexpr int kNoFlow = -1;
constexpr int kLowFlow = 0;
constexpr int kHighFlow = 1;
constexpr int kPeakFlow = 2;

// How m_manningMethod was last set.
constexpr int kMethodByUser = 0;
constexpr int kMethodByCount = 1;    // one method met its criteria at the most flows
constexpr int kMethodByAverage = 2;  // tie broken by the average n nearest 0.035

class AOPBaseData {
 public:
  AOPBaseData();
  AOPBaseData(const AOPBaseData&) = default;
  AOPBaseData& operator=(const AOPBaseData&) = default;
  virtual ~AOPBaseData() = default;

  // The representative upper culvert-bed gradation; false when the record derives none.
  virtual bool ComputeReachGradation() = 0;

  // The record's block of the project file, on the project file's own handle (its card
  // writer's CR LF, its line reader). WriteToFile writes the whole block from its first
  // line; ReadFromFile reads what follows the first line up to and including the end card,
  // false when the file ends first. This data record has no block of its own: it writes
  // nothing and reads nothing (the project reader supplies records that do).
  virtual bool WriteToFile(FILE* file) {
    (void)file;
    return true;
  }
  virtual bool ReadFromFile(FILE* file) {
    (void)file;
    return false;
  }

  // ---- Method of the culvert bed ----
  // Stores the method and applies it to the three flows' records.
  void SetManningsNMethod(int method);
  // Chooses the method from the three flows' records, stores it with its origin code
  // and applies it.
  int SelectManningsNMethod();
  // Counts of flows meeting each method's criteria and average n per method, in method
  // order. The highest count wins alone (origin 1); a tie goes to the average n nearest
  // 0.035 among the tied methods, the earlier method on equal distances (origin 2).
  static int ChooseReachManningsNMethod(const int counts[4], const double averages[4], int& origin);

  // ---- Engine hooks ----
  // On selects the low flow, off selects none.
  void SetBedRoughnessIteration(bool on);

  // Bed Manning's n of the current flow. Each checks the selector first: outside
  // 0 to 2 they give false, -1 or do nothing; within it they defer to the per-flow
  // hooks below.
  virtual bool ComputeCurrentManningsN(double& hydraulicRadius, double& slope, double& depth);
  virtual double GetCurrentManningsN() const;
  virtual void SetCurrentManningsN(double& n);
  virtual void SetCurrentManningsNConverged(bool& converged);

  // The low or high flow's value for selectors 0 and 1, the peak flow's otherwise.
  bool GetCurrentOverrideManningsN() const;
  double GetCurrentUserManningsN() const;

  // Each replaces its list by a copy; handing a list its own contents changes nothing.
  void SetLowShearProfile(const std::vector<double>& values);
  void SetHighShearProfile(const std::vector<double>& values);
  void SetPeakShearProfile(const std::vector<double>& values);
  void SetLowDepthProfile(const std::vector<double>& values);
  void SetHighDepthProfile(const std::vector<double>& values);
  void SetPeakDepthProfile(const std::vector<double>& values);
  void SetLowVelocityProfile(const std::vector<double>& values);
  void SetHighVelocityProfile(const std::vector<double>& values);
  void SetPeakVelocityProfile(const std::vector<double>& values);
  void SetLowFrictionSlopeProfile(const std::vector<double>& values);
  void SetHighFrictionSlopeProfile(const std::vector<double>& values);
  void SetPeakFrictionSlopeProfile(const std::vector<double>& values);
  void SetLowTopWidthProfile(const std::vector<double>& values);
  void SetHighTopWidthProfile(const std::vector<double>& values);
  void SetPeakTopWidthProfile(const std::vector<double>& values);

  // ---- Input checks ----
  // Empties both lists, then appends a section title and a message per problem; true
  // when there is one. The base record checks the design flows.
  virtual bool ValidateInput(std::vector<std::string>& sections,
                             std::vector<std::string>& messages);
  // With problems: the warning beep and the data-validation window (no Ignore), false.
  // Without: the window closes, true.
  bool ShowInputErrors();

  // ---- Gradations ----
  // The gradation of the bed the peak flow runs on: the specified lower layer, else the
  // designed lower layer when needed, else the upper layer.
  const AOPGradationData& GetGoverningBedGradation() const;
  double GetGoverningBedD50() const;  // in
  // D50 of the upper gradation (in), for display; m_bedD50 changes unit during a design.
  double GetUpperBedD50() const { return m_upperBedGradation.m_d50; }
  // Without it the upper layer has no permissible shear and no stability verdict.
  bool HasBedGradation() const { return m_upperBedGradation.m_d50 > 0.0; }

  // ---- Results ----
  bool GetLowFlowChannel() const { return m_lowFlowChannel; }
  double GetLowFlowChannelDepth() const { return m_lowFlowChannelDepth; }
  bool GetBedStableQh() const { return m_bedStableQh; }
  bool GetBedStableQp() const { return m_bedStableQp; }
  bool GetLowerBedStableQp() const { return m_lowerBedStableQp; }
  double GetMaxShearAppliedQh() const { return m_maxShearAppliedQh; }
  double GetMaxShearAppliedQp() const { return m_maxShearAppliedQp; }
  double GetPermissibleShearUpperLayer() const { return m_permissibleShearUpperLayer; }
  double GetPermissibleShearLowerLayer() const { return m_permissibleShearLowerLayer; }
  bool GetVelocityAcceptable() const { return m_velocityAcceptable; }
  double GetMaxCulvertVelocity() const { return m_maxCulvertVelocity; }
  bool GetDepthAcceptable() const { return m_depthAcceptable; }
  double GetMinDepthInCulvert() const { return m_minDepthInCulvert; }

  // ---- Defined in qv7_aop (aop/): they read or change m_crossing ----
  // Flows whose index is 1 or more take that point of the crossing's active discharge
  // list; an index above the list's length is lowered to it first.
  void SetFlowsFromIndices();

  // Geometry of m_crossing's culverts (ft). A culvert's bed is its invert plus its
  // embedment; inverts and stations are the toe values of embankment-toe site data,
  // the culvert-invert values otherwise.
  double GetCulvertRise() const;
  double GetCulvertSpan() const;
  // The lowest inlet (outlet) invert over the culverts plus the embedment of the culvert
  // it belongs to; the largest double without a crossing or a culvert.
  double GetCulvertInletBedElevation() const;
  double GetCulvertOutletBedElevation() const;
  double GetCulvertInletStation() const;
  double GetCulvertOutletStation() const;
  double GetProjectExtensionLength() const;

  // Culvert-bed checks (aop/bed_checks.cpp).
  void ComputeEmbedment();
  void SetEmbedmentForBarrel();
  bool ComputeBedStabilityQh();
  bool ComputeBedStabilityQp();
  bool DesignLowerBed();
  void ComputeLowFlowChannelDepth(double requestedDepth);  // ft
  void SetLowFlowChannelSideSlope(double sideSlope);       // H:1V

  // Iterates a reach cross-section's n to the record's governing n at flow (cfs), with
  // the gradation at its station (in); true when it settled.
  static bool ComputeCrossSectionManningsN(ChannelCalcs::EChannelCalcs& channel,
                                           ManningsNData& record, double flow, double d50Inches,
                                           double d84Inches);

  // ---- Members ----
  int m_flowLowIndex = 0;  // 1-based position in the active discharge list; 0 or less: entered
  int m_flowHighIndex = 0;
  int m_flowPeakIndex = 0;
  double m_flowLow = 1.0;           // cfs
  double m_flowHigh = 1.0;          // cfs
  double m_flowPeak = 1.0;          // cfs
  ManningsNData m_bedManningsN[3];  // low, high, peak
  int m_manningMethod = kLimerinos;
  int m_currentFlow = kNoFlow;
  int m_methodChosenBySystem = kMethodByUser;
  double m_savedCulvertBottomN = 0.0;  // Manning's n, one number in both unit systems
  ECrossing* m_crossing = nullptr;     // not owned; copies point to the same crossing
  AOPGradationData m_upperBedGradation;
  AOPGradationData m_lowerBedGradation;
  bool m_useSpecifiedLowerBed = false;
  AOPGradationData m_specifiedLowerBedGradation;
  bool m_overrideManningsN[3] = {false, false, false};
  double m_userManningsN[3] = {0.035, 0.035, 0.035};  // Manning's n: low, high, peak
  bool m_lowFlowChannel = false;  // "Create Low Flow Channel in Culvert's Embedment"
  bool m_optimizeVelocity = true;
  double m_lowFlowChannelDepth = 0.0;      // ft
  double m_lowFlowChannelSideSlope = 5.0;  // H:V
  bool m_computed = false;
  bool m_bedRoughnessIteration = false;
  bool m_gradationsDefined = false;
  bool m_lowerBedNeeded = false;
  // D50 and D84 of the upper layer: in inches from the gradation, in ft once the
  // high-flow bed check has run. The culvert computation only tests m_bedD50 > 0.
  double m_bedD50 = 0.0;  // in, then ft (above)
  double m_bedD84 = 0.0;  // in, then ft (above)
  // Lower layer's D50 and the specified lower layer's D84: ft while designed, in once stored.
  double m_lowerBedD50 = 0.0;                 // ft, then in (above)
  double m_lowerBedD84 = 0.0;                 // ft, then in (above)
  double m_shearVelocityQh = 0.0;             // ft/s
  double m_reynoldsQh = 0.0;                  // particle Reynolds number
  double m_shieldsQh = 0.0;                   // Shields parameter
  double m_permissibleShearQh = 0.0;          // lb/ft2
  double m_maxShearAppliedQh = 0.0;           // lb/ft2
  double m_shearVelocityQp = 0.0;             // ft/s
  double m_reynoldsQp = 0.0;                  // particle Reynolds number
  double m_shieldsQp = 0.0;                   // Shields parameter
  double m_permissibleShearUpperLayer = 0.0;  // lb/ft2
  double m_shearVelocityLower = 0.0;          // ft/s
  double m_reynoldsLower = 0.0;               // particle Reynolds number
  double m_shieldsLower = 0.0;                // Shields parameter
  double m_permissibleShearLowerLayer = 0.0;  // lb/ft2
  double m_maxShearAppliedQp = 0.0;           // lb/ft2
  double m_upperLayerEmbedment = 0.0;         // ft
  double m_lowerLayerEmbedment = 0.0;         // ft

  // Barrel profiles per flow, as the crossing analysis leaves them: bed shear, depth,
  // velocity, friction slope and top width.
  std::vector<double> m_lowShearProfile;           // lb/ft2
  std::vector<double> m_highShearProfile;          // lb/ft2
  std::vector<double> m_peakShearProfile;          // lb/ft2
  std::vector<double> m_lowDepthProfile;           // ft
  std::vector<double> m_highDepthProfile;          // ft
  std::vector<double> m_peakDepthProfile;          // ft
  std::vector<double> m_lowVelocityProfile;        // ft/s
  std::vector<double> m_highVelocityProfile;       // ft/s
  std::vector<double> m_peakVelocityProfile;       // ft/s
  std::vector<double> m_lowFrictionSlopeProfile;   // ft/ft
  std::vector<double> m_highFrictionSlopeProfile;  // ft/ft
  std::vector<double> m_peakFrictionSlopeProfile;  // ft/ft
  std::vector<double> m_lowTopWidthProfile;        // ft
  std::vector<double> m_highTopWidthProfile;       // ft
  std::vector<double> m_peakTopWidthProfile;       // ft

  double m_culvertSlope = 0.0;  // ft/ft, shown as "Energy Slope"
  bool m_bedStableQh = false;
  bool m_bedStableQp = false;
  bool m_lowerBedStableQp = false;
  bool m_velocityAcceptable = false;
  bool m_depthAcceptable = false;
  bool m_embedmentAcceptable = false;
  double m_maxCulvertVelocity = 0.0;   // ft/s
  double m_minDepthInCulvert = 0.0;    // ft
  double m_depthShortfall = 0.0;       // ft
  double m_acceptableEmbedment = 0.0;  // ft
  double m_peakHeadwaterRatio = 0.0;   // HW/D
  bool m_manningsNConverged[3] = {false, false, false};

 protected:
  bool HasSelectedFlow() const;
  // Appends the five design-flow problems, in order, comparing the flows exactly.
  void AppendFlowProblems(std::vector<std::string>& sections,
                          std::vector<std::string>& messages) const;

  // Per-flow bed-n hooks, called only with a flow of 0 to 2: the low and high flows run
  // on the upper gradation, the peak flow on the governing one.
  virtual bool ComputeManningsNForFlow(int flow, double& hydraulicRadius, double& slope,
                                       double& depth);
  virtual double GetManningsNForFlow(int flow) const;
  virtual void SetManningsNForFlow(int flow, double n);
};

}  // namespace AOP
