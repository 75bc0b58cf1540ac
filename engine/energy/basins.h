#pragma once
// Drop structures and stilling basins below the outlet.
// The calculators, working on their data (engine/records/basins.h); defined in
// engine/energy/basins.cpp.

#include <string>

#include "engine/energy/dissipator.h"
#include "engine/records/basins.h"

namespace qv7Energy {

class EDissDropStructure : public EDissExternal {
 public:
  explicit EDissDropStructure(EDissDropStructureData& data) : EDissExternal(data) {}
  EDissDropStructureData& Data() const { return static_cast<EDissDropStructureData&>(m_data); }
  bool HasTailwaterLimit() const override { return true; }
  void GetTailwaterLimitText(std::string& text) const override { text = "REQUIRED"; }
  bool CheckTailwater(const ECrossing& crossing, int row, std::string& text) const override;
  int GetNumOtherLimits() const override { return 1; }
  std::string GetOtherLimitText(int index) const override;
  bool CheckOtherLimit(const ECrossing& crossing, int row, int index,
                       std::string& text) const override;

  // Normal depth in the new channel; true, with the warning written, when the new
  // slope is supercritical.
  bool CheckNewChannelSlope(const ECrossing& crossing, int row, std::string& text, bool siUnits);
};

class EDissDsBox : public EDissDropStructure {
 public:
  explicit EDissDsBox(EDissDsBoxData& data) : EDissDropStructure(data) {}
  EDissDsBoxData& Data() const { return static_cast<EDissDsBoxData&>(m_data); }
  int GetType() const override { return kDsBox; }
  bool Compute(const ECrossing& crossing, int row) override;

  // Dialog bounds: each clamps its input and returns the bound.
  double LimitDropHeightMin();
  double LimitDropHeightMax();
  double LimitBoxInletWidthMin();
  double LimitBoxInletWidthMax();
  double LimitFlareMin();
};

class EDissDsStraight : public EDissDropStructure {
 public:
  explicit EDissDsStraight(EDissDsStraightData& data) : EDissDropStructure(data) {}
  EDissDsStraightData& Data() const { return static_cast<EDissDsStraightData&>(m_data); }
  int GetType() const override { return kDsStraight; }
  bool Compute(const ECrossing& crossing, int row) override;
};

class EDissStillingBasin : public EDissExternal {
 public:
  explicit EDissStillingBasin(EDissStillingBasinData& data) : EDissExternal(data) {}
  EDissStillingBasinData& Data() const { return static_cast<EDissStillingBasinData&>(m_data); }
  bool HasTailwaterLimit() const override { return true; }
  void GetTailwaterLimitText(std::string& text) const override { text = "REQUIRED"; }
  bool CheckTailwater(const ECrossing& crossing, int row, std::string& text) const override;
  // Designs a copy: a basin Froude number outside the band of the basin's length (and
  // sequent-depth) formula gives no design, so the basin is not feasible there. A design
  // that stops before that number is known (no width yet) passes.
  bool CheckFroude(const ECrossing& crossing, int row, std::string& text) const override;

  virtual int GetNumChuteBlocks() const { return Data().m_numChuteBlocks; }
  virtual double GetChuteBlockHeight() const { return Data().m_chuteBlockHeight; }
  virtual double GetChuteBlockWidth() const { return Data().m_chuteBlockWidth; }
  virtual double GetChuteBlockSpacing() const { return Data().m_chuteBlockSpacing; }

  // kind 6 USBR Type III, 7 USBR Type IV, 8 SAF. False when the tailwater is deeper
  // than the required sequent depth.
  bool ComputeSequentDepth(const ECrossing& crossing, int kind, int row, double& width);
  bool DesignBasinWidth(const ECrossing& crossing, int kind, int row);
  // The band of basin Froude numbers the length formula covers, low included, high not:
  // USBR Type III 4.5 to 17, USBR Type IV 2.5 to 9 (its formula runs on past the stated
  // 4.5), SAF 1.7 to 17.
  double GetBasinFroudeLow() const;
  double GetBasinFroudeHigh() const;
  // "4.5 TO 17": the band as the texts name it.
  std::string GetBasinFroudeRangeText() const;
  // Read from the warning of the last design, which names what stopped it: true when a
  // basin Froude number outside the band did.
  bool IsBasinFroudeOutOfRange() const;
  // The maximum allowable width as the last design lowered it (ft); 0 when it did not.
  double GetAdjustedMaximumWidth() const;
};

class EDissSbUsbr3 : public EDissStillingBasin {
 public:
  explicit EDissSbUsbr3(EDissSbUsbr3Data& data) : EDissStillingBasin(data) {}
  EDissSbUsbr3Data& Data() const { return static_cast<EDissSbUsbr3Data&>(m_data); }
  void GetFroudeLimitText(std::string& text) const override { text = "4.5 TO 17"; }
  int GetType() const override { return kSbUsbr3; }
  bool Compute(const ECrossing& crossing, int row) override;
};

class EDissSbUsbr4 : public EDissStillingBasin {
 public:
  explicit EDissSbUsbr4(EDissSbUsbr4Data& data) : EDissStillingBasin(data) {}
  EDissSbUsbr4Data& Data() const { return static_cast<EDissSbUsbr4Data&>(m_data); }
  void GetFroudeLimitText(std::string& text) const override { text = "2.5 TO 4.5"; }
  int GetType() const override { return kSbUsbr4; }
  bool Compute(const ECrossing& crossing, int row) override;
};

class EDissSbSaf : public EDissStillingBasin {
 public:
  explicit EDissSbSaf(EDissSbSafData& data) : EDissStillingBasin(data) {}
  EDissSbSafData& Data() const { return static_cast<EDissSbSafData&>(m_data); }
  void GetFroudeLimitText(std::string& text) const override { text = "1.7 TO 17"; }
  int GetType() const override { return kSbSaf; }
  bool Compute(const ECrossing& crossing, int row) override;
  int GetNumChuteBlocks() const override { return Data().m_safNumChute; }
  double GetChuteBlockHeight() const override { return Data().m_safChuteHeight; }
  double GetChuteBlockWidth() const override { return Data().m_safChuteWidth; }
  double GetChuteBlockSpacing() const override { return Data().m_safChuteSpacing; }
  virtual double GetExitWidth() const { return Data().m_exitWidth; }
};

}  // namespace qv7Energy
