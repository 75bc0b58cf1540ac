#pragma once
// Base of every scour and energy-dissipator calculator, the culvert and channel
// accessors they share, and the two open-channel solvers.
//
// A calculator works on its kind's data (engine/records/), made over it where a
// computation or a limit check is asked, and reads the crossing it is handed live.
//
// Defined in engine/energy/dissipator.cpp.

#include <string>

#include "engine/records/dissipator.h"

class ECrossing;
class EQV7CulvertCalcs;

namespace qv7Energy {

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
  explicit EEnergyDissipator(EEnergyDissipatorData& data) : m_data(data) {}
  EEnergyDissipatorData& Data() const { return m_data; }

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

  // Empties the data's reasons, runs every limit check for the row, keeps the texts of
  // those failed in the reasons and returns their count.
  int CheckLimitations(const ECrossing& crossing, int row);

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

  EEnergyDissipatorData& m_data;
};

class EDissInternal : public EEnergyDissipator {
 public:
  using EEnergyDissipator::EEnergyDissipator;
  int GetLocation() const override { return 1; }
};

class EDissExternal : public EEnergyDissipator {
 public:
  using EEnergyDissipator::EEnergyDissipator;
  int GetLocation() const override { return 2; }
};

}  // namespace qv7Energy
