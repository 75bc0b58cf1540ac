// Gradually varied water-surface profile through one barrel at one discharge,
// traced by the direct-step method (Chow, Open-Channel Hydraulics, 1959).  A run
// is short-lived: construct it on the stack for one culvert and one flow, set the
// options, call Compute, read the members.  Every operation stays virtual so that
// tests (and later calculators) can derive from the run and script its marches.
//
// Culvert members the run exchanges: start depths not given come from
// m_normalDepth, m_firstDepth (inlet) and m_lastDepth (outlet); the final
// profile writes back m_firstDepth, m_lastDepth, m_depth, m_lengthFull,
// m_lengthFree, m_lastStep, m_meanSlope, the profile arrays (column 0, at most
// 572 rows) with m_profilePointCount, and the jump and contraction plot lists.
//
// Members defined in direct_step.cpp, direct_step_jump.cpp and direct_step_marches.cpp of
// this folder.
#pragma once

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

class EQV7CulvertCalcs;

namespace InterpolateXYQV {
class EXYInterpolate;
}

namespace comp_sequent_depth {
class SDUserDefined;
}

namespace DirectStep {

// A flow at or below this (cfs) finds the barrel dry: the march does not start.
constexpr double kDryBarrelFlow = 0.0005;
// The marches take a depth within half their 0.05 ft depth step of critical as critical.
constexpr double kCriticalDepthTolerance = 0.025;  // ft

class EDirectStep {
 public:
  // All values in ft, cfs and ft/ft.  The shape code is read through the pointer
  // and copied; a null pointer means the culvert's own shape code.
  EDirectStep(EQV7CulvertCalcs* culvert, double length, double slope, double flow,
              double inletInvert, double outletInvert, double rise, double normalDepth,
              double criticalDepth, double depthStep, int* shapeCode);
  EDirectStep(const EDirectStep&) = delete;
  EDirectStep& operator=(const EDirectStep&) = delete;

  // 0 downstream from the inlet, 1 upstream from the outlet, 2 both (only in a
  // two-direction run); any other value is ignored.
  void SetDirection(int direction);

  // Virtual operations, in this order.
  virtual ~EDirectStep();
  virtual bool CheckInput();
  virtual bool Compute();
  virtual bool ConstantTrue();
  virtual bool ConstantFalse();
  virtual void StoreProfileInCulvert();
  virtual void RunWithStepControl(bool& ok);
  virtual bool CheckFullBarrelFlow();
  // ft: what the moving channel saves of the exit loss of a barrel full at its outlet under
  // the USU method, by which the outlet's grade line stands below the tailwater (nothing
  // under the standard method or a given tailwater head). Needs m_fullVelocity, which
  // CheckFullBarrelFlow sets before any march.
  double UsuOutletSaving() const;
  virtual void FinishProfile();
  virtual bool RunMarches();
  virtual bool MarchDownstream();
  virtual bool MarchUpstream();
  virtual void BuildUpstreamMarchProfile();
  virtual void BuildDownstreamMarchProfile();
  virtual void BuildJumpProfile();
  virtual void LocateJump(double& station, double& downstreamDepth, double& upstreamDepth,
                          double& firstDownstreamMarchStation, double& firstUpstreamMarchStation);
  virtual double GetFrictionSlope(double flow, double n, double area, double hydraulicRadius);
  virtual void GetSectionAtDepth(double& depth, double& area, double& hydraulicRadius, double& n,
                                 double& topWidth);
  virtual void GetSectionState(double& depth, double& energy, double& frictionSlope,
                               double& velocity, double& area, double& hydraulicRadius, double& n,
                               double& topWidth);
  virtual void GetEnergyAtDepth(double& depth, double& energy, double& frictionSlope,
                                double& velocity);
  virtual bool CrossesNormalDepth(double& depth, double& previousDepth, double tolerance);
  virtual bool CrossesCriticalDepth(double& depth, double& previousDepth, double tolerance);
  virtual bool CrossesRise(double& depth, double& previousDepth, double tolerance);

  void SetContractedInletDepths();
  // Depth (ft) under the crown from which a falling downstream march leaves a barrel whose
  // full friction slope exceeds the bed while a normal depth lies inside; the rise when the
  // full friction does not exceed the bed or no depth above the normal depth draws down.
  double SeparationDepth();
  double FindSeparationDepth();
  // Sequent depth of a supercritical depth for the culvert's shape; the Froude
  // output receives the upstream Froude number (left alone for shapes without a
  // calculator).
  double ComputeSequentDepthAndFroude(double& depth, double& froude);
  double ComputeSequentDepth(double& depth);
  // Finds the sequent depth and Froude number of every downstream point still without them.
  void CompleteDownstreamSequents();
  // The same for the downstream points first to last (indices) only.
  void ResolveDnSequentsBetween(std::size_t first, std::size_t last);

  // Members, in declaration order.
  int m_direction = 0;
  int m_minPoints = 10;
  int m_pointCount = 0;
  int m_flowIndex = -1;
  double m_flow = 0;            // cfs
  double m_slope = 0;           // ft/ft
  double m_depthStep = 0;       // ft
  double m_length = 0;          // ft
  double m_inletInvert = 0;     // ft (elevation)
  double m_outletInvert = 0;    // ft (elevation)
  double m_rise = 0;            // ft
  double m_normalDepth = 0;     // ft
  double m_criticalDepth = 0;   // ft
  double m_tailwaterDepth = 0;  // ft
  bool m_contractedInletStart = false;
  double m_contractionDistance = 0;  // ft
  double m_contractedDepth = 0;      // ft
  double m_inletHeadDepth = 0;       // ft
  int m_shapeCode = 0;
  double m_inletDepth = 0;       // ft
  double m_outletDepth = 0;      // ft
  double m_fullFlowLength = -1;  // ft; -1 until known
  bool m_depthsDecrease = true;
  bool m_directionFixed = false;
  EQV7CulvertCalcs* m_culvert = nullptr;
  bool m_allowPressureFlow = false;
  bool m_bothDirections = false;
  bool m_useTailwaterHead = false;
  bool m_stopAtCrown = false;
  // A march from the outlet that starts above the upper normal depth of a closing section's
  // crown limb, where the open section carries less than the flow: its surface rises to the
  // crown and never falls back to the free-surface normal depth under it, so the run takes
  // the section as one with no free-surface normal depth, as above the section's peak flow.
  bool m_risesToCrown = false;
  bool m_stepEnlarged = false;
  // SeparationDepth's last answer and the run it was found for: the step control marches one
  // flow several times, and each start would scan the section again.
  const EQV7CulvertCalcs* m_separationCulvert = nullptr;
  double m_separationFor[4] = {-1, -1, -1, -1};    // flow, slope, normal depth, rise
  double m_separationDepth = 0;                    // ft
  double m_resultInletDepth = 0;                   // ft
  double m_resultOutletDepth = 0;                  // ft
  double m_resultInletVelocity = 0;                // ft/s
  double m_resultOutletVelocity = 0;               // ft/s
  double m_sequentDepth = 0;                       // ft
  double m_outletSequentDepth = 0;                 // ft
  double m_inletEndDepth = 0;                      // ft
  double m_upstreamInletEnergy = 0;                // ft
  double m_downstreamInletEnergy = 0;              // ft
  double m_upstreamInletVelocity = 0;              // ft/s
  double m_downstreamInletVelocity = 0;            // ft/s
  double m_inletEnergy = 0;                        // ft
  double m_inletVelocity = 0;                      // ft/s
  double m_outletVelocity = 0;                     // ft/s
  double m_fullVelocity = 0;                       // ft/s
  double m_channelVelocity = 0;                    // ft/s
  double m_contractionFullDepth = 0;               // ft
  double m_fullFrictionSlope = 0;                  // ft/ft
  double m_inletPressureHead = 0;                  // ft
  std::vector<double> m_stations, m_waterSurface;  // ft: barrel station, water-surface elevation
  // m_dnSequent and m_dnFroude: the march's first and last points are known once the march
  // or Compute ends; the points between only after CompleteDownstreamSequents (the
  // jump search calls it), since a 17-step search per point is wasted on marches without
  // a jump.
  std::vector<double> m_dnX, m_dnDepth, m_dnSequent, m_dnFroude;  // ft, ft, ft, no unit
  std::vector<double> m_upX, m_upDepth;                           // ft
  bool m_secondPass = false;
  bool m_jumpInBarrel = false;
  bool m_reversePass = false;
  int m_failureCount = 0;
  bool m_jumpPastOutlet = false;
  double m_jumpLength = 0;   // ft
  double m_jumpStation = 0;  // ft
  double m_jumpFroude = 0;   // no unit
  // Depth or pressure head just downstream of a jump in the barrel: at or above the rise the
  // jump seals the barrel.
  double m_jumpDownstreamDepth = 0;  // ft
  bool m_weakJump = false;
  bool m_fullBarrelProfile = false;
  // The downstream march of a two-way run rose through critical depth short of the outlet:
  // no supercritical flow goes further, so a jump stands upstream of its last point.
  bool m_dnEndsAtCritical = false;
  // The subcritical profile's full reach, or its march to the inlet, stands above every
  // sequent depth: no jump holds, the barrel is drowned from the outlet.
  bool m_drownedAtInlet = false;
  // The run was handed its outlet depth (a tailwater, or the head at a break), not left the
  // depth an earlier run put in the culvert (a tailwater below the invert hands none): only a
  // handed depth drowns the outlet and carries a subcritical profile up the barrel.
  bool m_outletDepthHanded = true;
  std::shared_ptr<comp_sequent_depth::SDUserDefined> m_userShape;
  // Downstream points (index, depth) whose sequent depth and Froude number are still to be
  // found, in the order appended.
  std::vector<std::pair<std::size_t, double>> m_pendingDnSequents;
  std::vector<double> m_contractionX, m_contractionDepth;  // ft
  // ft, ft, ft^2, ft/s, ft, Manning's n, ft/ft, ft, lb/ft^2
  std::vector<double> m_outStation, m_outDepth, m_outArea, m_outVelocity, m_outHydraulicRadius,
      m_outManningN, m_outFrictionSlope, m_outTopWidth, m_outShear;
  std::vector<double> m_upArea, m_dnArea;                        // ft^2
  std::vector<double> m_upVelocity, m_dnVelocity;                // ft/s
  std::vector<double> m_upHydraulicRadius, m_dnHydraulicRadius;  // ft
  std::vector<double> m_upManningN, m_dnManningN;                // Manning's n
  std::vector<double> m_upFrictionSlope, m_dnFrictionSlope;      // ft/ft
  std::vector<double> m_upTopWidth, m_dnTopWidth;                // ft

  // Working list of the final profile: stations where the water surface was
  // capped at the crown (their span is the full-flow length).
  std::vector<double> m_fullFlowStations;  // ft

  // Most points a march holds, and most rows the culvert keeps.
  static constexpr int kMaxMarchPoints = 152;
  static constexpr int kMaxProfileRows = 572;
  // Points each list of a run has room for before it grows.
  static constexpr std::size_t kReservedPoints = 64;

 protected:
  // Adds one point of the final profile (bed, crown cap, output lists).
  void AddFinalPoint(double x, double depth, double x0, double area, double velocity,
                     double hydraulicRadius, double n, double frictionSlope, double topWidth);
  // Appends the section values at a depth to one march's section lists.
  void AppendUpSection(double depth);
  void AppendDnSection(double depth);
  void AppendUpSectionValues(double area, double velocity, double hydraulicRadius, double n,
                             double frictionSlope, double topWidth);
  void AppendDnSectionValues(double area, double velocity, double hydraulicRadius, double n,
                             double frictionSlope, double topWidth);
  // Appends (x, y) to the downstream march; its sequent depth and Froude number are found
  // when they are read (see CompleteDownstreamSequents).
  void AppendDnPoint(double x, double y);
  void ClearUpstreamMarch();
  void ClearDownstreamMarch();
  // The same for the last point appended (m_sequentDepth) and for the first point.
  void ResolveLastDnSequent();
  void ResolveFirstDnSequent();
  // The culvert's site station of a barrel station.
  double SiteStation(double x) const;
  // Sets the culvert's full-flow and free-surface lengths from m_fullFlowStations.
  void StoreFullFlowLength();
  // Converts the contracted-inlet points into elevations and copies them to the
  // culvert's plot lists.
  void StoreContractionPoints(double x0);

  // Failure count last recorded by the step control.
  int m_recordedFailureCount = 0;

 private:
  // The interpolation tables of the jump search over the marches, each built on first use
  // and shared by LocateJump and BuildJumpProfile while BuildJumpProfile runs.
  struct JumpTables;
  JumpTables* m_jumpTables = nullptr;

  // The steps of the jump search and of the profile built on it (direct_step_jump.cpp).

  // Station (ft) from which the subcritical profile runs full to the inlet (left alone when
  // none) and the slope its pressure head climbs by above the crown's (ft/ft).
  void FindSubcriticalFullReach(std::size_t nUp, double& crownStation, double& pressureSlope);
  // Finds every pending sequent depth and drops the tables built without them.
  void CompleteSequentsOf(JumpTables& tables);
  // Finds the sequent depths the comparison of the marches at the subcritical stations reads.
  void ResolveComparedSequents(std::size_t nUp, double lastDn);
  // Station J where the sequent depth meets the head of the full reach upstream of
  // crownStation, with the depths either side of the jump; false when none holds.
  bool JumpInFullReach(JumpTables& tables, double crownStation, double pressureSlope, double& J,
                       double& downstreamDepth, double& upstreamDepth);
  // Whether a jump at station x stands past the contracted section of a contracted start.
  bool PastContraction(double x) const;
  // Moves the matched toe J to the subcritical station K where the steps favour it, and puts
  // the jump in the barrel where both share a supercritical step.
  void SettleJumpStation(double& J, double K, double xMax, std::size_t nUp,
                         const InterpolateXYQV::EXYInterpolate& sequentByStation);
  // Behind a drowned outlet where neither the match nor a weak jump placed the jump, the first
  // station downstream where the free surface reaches the sequent depth, with the depths either
  // side; puts the jump in the barrel where one is found.
  void JumpWhereSequentMeetsDepth(std::size_t nUp, double lastDn,
                                  const InterpolateXYQV::EXYInterpolate& sequentByStation,
                                  const InterpolateXYQV::EXYInterpolate& depthByStation, double& J,
                                  double& downstreamDepth, double& upstreamDepth);
  // A weak jump where the supercritical Froude number falls to its limit.
  void LocateWeakJump(double& J, double& upstreamDepth, double& downstreamDepth,
                      const InterpolateXYQV::EXYInterpolate& depthByStation);
  // Station where the jump from the toe ends (capped where it meets the crown); sets the jump's
  // Froude number and length, and takes the jump out of the barrel where it ends past the outlet.
  double JumpEnd(JumpTables& tables, double toe, double y1, double y2);
  // Adds a point of the jump itself (plot lists and the section state at its depth); returns
  // its water surface, capped at the crown.
  double AddJumpPoint(double x, double surface, double outStation);
  // The final profile through a jump in the barrel: the supercritical march up to the toe, the
  // jump, the subcritical march past its end; a toe ahead of the inlet moves to it.
  void BuildProfileThroughJump(JumpTables& tables, double& toe, double end, double x0);
  // The final profile of one march when no jump stands in the barrel.
  void BuildProfileWithoutJump(double firstDn, double firstUp);

  // The steps of the marches (direct_step_marches.cpp). MarchUpstreamSteps and the
  // Close...OnBackwardStep steps return false where the march is abandoned (its points
  // cleared); FirstUpstreamStepFillsBarrel and TakeUpstreamStep return true where it ends.
  struct MarchSection;
  struct UpstreamMarch;
  void StartUpstreamMarchAtOutlet(UpstreamMarch& m);
  bool MarchUpstreamSteps(UpstreamMarch& m);
  bool FirstUpstreamStepFillsBarrel(UpstreamMarch& m, double averageSlope, double sf2);
  // A step whose length comes out negative: the march closes at the inlet or stops.
  bool CloseUpstreamMarchOnBackwardStep(UpstreamMarch& m, double dx, double dE,
                                        const MarchSection& s2);
  bool TakeUpstreamStep(UpstreamMarch& m, double dx);
  // The length (ft) over which a surface rising to a crown with no free-surface normal depth
  // under it climbs from y1 to y2, integrated (the chord's where that fails).
  double SealingStepLength(double y1, double y2, double chord);
  // The least friction slope (as the normal depth reads it) between two depths, its depth and
  // the specific energy there; and the share of the integrated length a step takes from it.
  double LeastSealingFriction(double y1, double y2, double& yp, double& ep);
  double SealingWeight(double leastFriction) const;
  // Specific energy and friction slope (as the normal depth reads it) at a depth.
  void SealingState(double y, double& e, double& sf);
  // Specific energy and friction slope of the free surface as it reaches the crown from below.
  void OpenCrownState(double& e, double& sf, double& radius);
  double SealingRiseLength(double y1, double e1, double sf1, double y2, double e2, double sf2,
                           int level);
  void FinishUpstreamMarch(const UpstreamMarch& m);
  // Ends the downstream march where it stands, past critical depth: its last step's section is
  // dropped and the jump search puts the jump ahead of it.
  void EndDownstreamMarchAtCritical();
  // Moves the start to the contracted section or to the separation depth where one holds.
  void StartDownstreamMarchAtInlet(double s, double& x, double& y);
  bool CloseDownstreamMarchOnBackwardStep(double& y, double& y2, double dE, bool& result);

  // Calls f on each of the run's point lists.
  template <class F>
  void ForEachList(F f);

  // Each march step evaluates the depth the step before ended at, and the friction slope of
  // a section repeats with it: the last values, keyed by the bits of everything they are
  // computed from, are used again instead of recomputed.
  struct CircularSectionMemo {
    bool valid = false;
    double depth = 0, rise = 0, area = 0, hydraulicRadius = 0,
           topWidth = 0;  // ft, ft, ft^2, ft, ft
  } m_circularMemo;
  struct FrictionMemo {
    bool valid = false;
    double flow = 0, n = 0, area = 0, hydraulicRadius = 0,
           slope = 0;  // cfs, Manning's n, ft^2, ft, ft/ft
  } m_frictionMemo;
};

}  // namespace DirectStep
