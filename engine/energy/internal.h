/*
 * Binds each internal dissipator kind to its own data record and lets callers reach it through the
 * common base. The middle classes EDissIncRes and EDissTumFlow hold the limit checks that the
 * circular and box kinds share, while each concrete class adds its type id, its Compute and any
 * Init methods special to it. The inputs must be in the data before Compute, put there by the Init
 * methods or directly. The limit checks are separate calls; Compute does not run them.
 */
#pragma once
// Dissipators inside or at the end of the barrel: the baffled apron, increased
// resistance and tumbling flow.
// The calculators, working on their data (engine/records/internal.h); defined in
// engine/energy/internal.cpp.

#include <string>

#include "engine/energy/dissipator.h"
#include "engine/records/internal.h"

namespace qv7Energy {

// Compute needs all four Init values positive. IsApproachFlowSubcritical reads the stored approach
// slope, so that one must be set before it is asked.
class EDissUsbr9 : public EDissInternal {
 public:
  explicit EDissUsbr9(EDissUsbr9Data& data) : EDissInternal(data) {}
  // Hides the base accessor to give the kind's own type. The cast is valid because the constructor
  // accepts only that type; the other classes here follow the same pattern.
  EDissUsbr9Data& Data() const { return static_cast<EDissUsbr9Data&>(m_data); }
  int GetType() const override { return kUsbr9; }
  bool Compute(const ECrossing& crossing, int row) override;

  double InitApproachChannelSlope(const ECrossing& crossing);
  double InitVerticalDropHeight(const ECrossing& crossing);
  double InitApronSlope(const ECrossing& crossing);
  double InitApronWidth(const ECrossing& crossing);
  bool IsApproachFlowSubcritical(const ECrossing& crossing, int row) const;
  // q = flow / apron width (0 for a zero width), limit 60; true when q < 60.
  bool CheckUnitDischarge(const ECrossing& crossing, int row, double& q, double& limit) const;
};

// Abstract, since GetType and Compute stay pure. Its single limit is the culvert shape.
class EDissIncRes : public EDissInternal {
 public:
  explicit EDissIncRes(EDissIncResData& data) : EDissInternal(data) {}
  EDissIncResData& Data() const { return static_cast<EDissIncResData&>(m_data); }
  bool HasFroudeLimit() const override { return false; }
  int GetNumOtherLimits() const override { return 1; }
  std::string GetOtherLimitText(int index) const override;
  bool CheckOtherLimit(const ECrossing& crossing, int row, int index,
                       std::string& text) const override;

  // Section size = culvert rise; sets its flag.
  double InitRoughenedSize(const ECrossing& crossing);
};

class EDissIncResCirc : public EDissIncRes {
 public:
  explicit EDissIncResCirc(EDissIncResCircData& data) : EDissIncRes(data) {}
  EDissIncResCircData& Data() const { return static_cast<EDissIncResCircData&>(m_data); }
  int GetType() const override { return kIncResCirc; }
  bool Compute(const ECrossing& crossing, int row) override;
};

class EDissIncResBox : public EDissIncRes {
 public:
  explicit EDissIncResBox(EDissIncResBoxData& data) : EDissIncRes(data) {}
  EDissIncResBoxData& Data() const { return static_cast<EDissIncResBoxData&>(m_data); }
  int GetType() const override { return kIncResBox; }
  bool Compute(const ECrossing& crossing, int row) override;
};

// Its limits are a Froude number above 1, the slope range, inlet control and the culvert shape. It
// stays abstract through GetType.
class EDissTumFlow : public EDissInternal {
 public:
  explicit EDissTumFlow(EDissTumFlowData& data) : EDissInternal(data) {}
  EDissTumFlowData& Data() const { return static_cast<EDissTumFlowData&>(m_data); }
  bool HasFroudeLimit() const override { return true; }
  void GetFroudeLimitText(std::string& text) const override { text = "> 1"; }
  bool CheckFroude(const ECrossing& crossing, int row, std::string& text) const override;
  int GetNumOtherLimits() const override { return 3; }
  std::string GetOtherLimitText(int index) const override;
  bool CheckOtherLimit(const ECrossing& crossing, int row, int index,
                       std::string& text) const override;
  // Placeholder result that stores nothing; both shape classes override it.
  bool Compute(const ECrossing&, int) override { return true; }
};

// The enlarged diameter is the one stored input Compute reads; the rest comes from the crossing.
class EDissTumFlowCirc : public EDissTumFlow {
 public:
  explicit EDissTumFlowCirc(EDissTumFlowCircData& data) : EDissTumFlow(data) {}
  EDissTumFlowCircData& Data() const { return static_cast<EDissTumFlowCircData&>(m_data); }
  int GetType() const override { return kTumFlowCirc; }
  bool Compute(const ECrossing& crossing, int row) override;

  // round(1.6 (Q^2/32.2)^0.2) and round(1.9 (Q^2/32.2)^0.2).
  double GetMinDiameter(const ECrossing& crossing, int row) const;
  // Advisory for the caller: Compute also accepts a larger diameter.
  double GetMaxDiameter(const ECrossing& crossing, int row) const;
  double InitEnlargedDiameter(const ECrossing& crossing, int row);
};

// Compute reads the stored height and spacing choice.
class EDissTumFlowBox : public EDissTumFlow {
 public:
  explicit EDissTumFlowBox(EDissTumFlowBoxData& data) : EDissTumFlow(data) {}
  EDissTumFlowBoxData& Data() const { return static_cast<EDissTumFlowBoxData&>(m_data); }
  int GetType() const override { return kTumFlowBox; }
  bool Compute(const ECrossing& crossing, int row) override;

  // Keeps yc as the exit depth and h as the element height; returns 1.25 yc + h.
  double ComputeRequiredHeight(const ECrossing& crossing, int row);
  // Also overwrites the exit depth and element height, through ComputeRequiredHeight.
  double InitHeight(const ECrossing& crossing, int row);
};

}  // namespace qv7Energy
