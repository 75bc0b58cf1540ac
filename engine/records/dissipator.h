#pragma once
// Base of every scour and energy-dissipator calculator, the culvert and channel
// accessors they share, and the two open-channel solvers.
//
// A calculator keeps only the index of its culvert. Every operation that needs the
// crossing's geometry or results takes the crossing as an argument and reads it
// live: crossings sit in a growing vector and dialogs work on copies, so a stored
// reference would dangle.
//
// Defined in engine/energy/dissipator.cpp.

#include <string>
#include <vector>

class ECrossing;
class EQV7CulvertCalcs;

namespace qv7Energy {

// Ids of the scour and dissipator kinds; 3 is not used by any kind.
enum DissipatorType : int {
  kNonCohesiveScour = 0,
  kCohesiveScour = 1,
  kUsbr9 = 2,
  kIncResCirc = 4,
  kIncResBox = 5,
  kTumFlowCirc = 6,
  kTumFlowBox = 7,
  kDsBox = 8,
  kDsStraight = 9,
  kSbUsbr3 = 10,
  kSbUsbr4 = 11,
  kSbSaf = 12,
  kSlCsu = 13,
  kSlRiprap = 14,
  kSlContraCosta = 15,
  kSlHook = 16,
  kSlUsbr6 = 17,
};

enum EnergyDesignMode : int {
  kEstimateScour = 0,
  kInternalDissipator = 1,
  kExternalDissipator = 2,
};

// Marks a result that cannot be computed (a zero denominator).
constexpr double kEnergyUndefined = -9999.99;

// Limit of the kinds that need a circular or box culvert, and its failure text.
constexpr const char* kShapeLimitText = "Culvert must be either a Concrete Box or Circular";
constexpr const char* kShapeLimitFailure = "Culvert is not a Concrete Box or a Circular culvert";

// Project-file word of a type id; empty for 3 and for ids outside 0..17.
std::string GetDissipatorTypeWord(int type);
// Type id of a project-file word, matched exactly; -1 when unknown.
int GetDissipatorTypeFromWord(const std::string& word);

// Critical depth of a trapezoid (false position with halving on [0.01, 15]) and the
// velocity at it. Always true.
bool ComputeTrapezoidCriticalDepth(double Q, double sideSlope, double bottomWidth, double& depth,
                                   double& velocity);
// Normal depth of a trapezoid by Manning (1.486), Newton's method from 50 ft.
// False, with depth 0, when Q, n or S is not positive or the channel has no width.
bool ComputeTrapezoidNormalDepth(double Q, double manningsN, double slope, double bottomWidth,
                                 double sideSlope, double& depth);

class EEnergyDissipator {
 public:
  EEnergyDissipator() = default;
  EEnergyDissipator(const EEnergyDissipator&) = default;
  EEnergyDissipator& operator=(const EEnergyDissipator&) = default;

  // Virtual operations, in their declared order.
  virtual ~EEnergyDissipator() = default;
  virtual bool HasFroudeLimit() const { return false; }
  virtual void GetFroudeLimitText(std::string& text) const { (void)text; }
  virtual bool CheckFroude(const ECrossing& crossing, int row, std::string& text) const;
  virtual bool HasTailwaterLimit() const { return false; }
  virtual void GetTailwaterLimitText(std::string& text) const { (void)text; }
  virtual bool CheckTailwater(const ECrossing& crossing, int row, std::string& text) const;
  virtual int GetNumOtherLimits() const { return 0; }
  virtual std::string GetOtherLimitText(int index) const;
  virtual bool CheckOtherLimit(const ECrossing& crossing, int row, int index,
                               std::string& text) const;
  virtual int GetLocation() const = 0;
  virtual int GetType() const = 0;
  virtual bool Compute(const ECrossing& crossing, int row) = 0;

  // Binding: only the culvert index is kept.
  void SetCulvert(int culvertIndex) { m_culvertIndex = culvertIndex; }
  void SetCulvert(const ECrossing& crossing, int culvertIndex);
  int GetCulvertIndex() const { return m_culvertIndex; }

  // Empties the reasons, runs every limit check for the row and returns the count failed.
  int CheckLimitations(const ECrossing& crossing, int row);
  int GetNumReasons() const { return static_cast<int>(m_reasons.size()); }
  // Empty for an index outside the reasons of the last check.
  std::string GetReason(int i) const;

  // Culvert accessors (0 for an index outside the crossing).
  int GetCulvertShape(const ECrossing& crossing) const;
  double GetCulvertSpan(const ECrossing& crossing) const;
  double GetCulvertRise(const ECrossing& crossing) const;
  int GetNumberOfBarrels(const ECrossing& crossing) const;
  double GetCulvertManningsN(const ECrossing& crossing) const;
  double GetInletInvertElevation(const ECrossing& crossing) const;
  double GetOutletInvertElevation(const ECrossing& crossing) const;
  double GetBarrelLength(const ECrossing& crossing) const;
  double GetCulvertSlope(const ECrossing& crossing) const;
  // Span times the number of barrels.
  double GetCulvertWidth(const ECrossing& crossing) const;

  // Per-flow results of the culvert (0 for a row or culvert outside the tables).
  double GetCulvertFlow(const ECrossing& crossing, int row) const;
  double GetOutletDepth(const ECrossing& crossing, int row) const;
  double GetOutletVelocity(const ECrossing& crossing, int row) const;
  double GetOutletFroudeNumber(const ECrossing& crossing, int row) const;
  int GetControlType(const ECrossing& crossing, int row) const;  // 1 inlet, 2 outlet
  double GetTailwaterDepth(const ECrossing& crossing, int row) const;
  double GetTailwaterVelocity(const ECrossing& crossing, int row) const;
  double GetTailwaterFroudeNumber(const ECrossing& crossing, int row) const;

  // Tailwater channel accessors.
  double GetChannelBottomWidth(const ECrossing& crossing) const;
  double GetChannelSideSlope(const ECrossing& crossing) const;
  double GetChannelManningsN(const ECrossing& crossing) const;
  double GetChannelSlope(const ECrossing& crossing) const;
  double GetChannelLowestElevation(const ECrossing& crossing) const;

 protected:
  // The bound culvert record; null when the index is outside the crossing.
  const EQV7CulvertCalcs* Culvert(const ECrossing& crossing) const;
  bool IsCircularOrBox(const ECrossing& crossing) const;

  int m_culvertIndex = -1;
  std::vector<std::string> m_reasons;
};

class EDissInternal : public EEnergyDissipator {
 public:
  int GetLocation() const override { return 1; }
};

class EDissExternal : public EEnergyDissipator {
 public:
  int GetLocation() const override { return 2; }
};

}  // namespace qv7Energy
