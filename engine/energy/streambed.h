#pragma once
// Streambed-level structures below the outlet: riprap, Contra Costa, hook and
// USBR Type VI impact basins.
// The calculators, working on their data (engine/records/streambed.h); defined in
// engine/energy/streambed.cpp.

#include <string>

#include "engine/energy/dissipator.h"
#include "engine/records/streambed.h"

namespace qv7Energy {

// Brink depth at a free outfall (kind 1 circular of diameter D, 2 box of width b and
// rise D) from the tabulated yo/D. outOfRange, when given, is set true when the
// circular table had to hold its last column (X = Q / D^2.5 above 6).
void ComputeBrinkDepth(double Q, int kind, double b, double D, double TW, double& velocity,
                       double& depth, bool* outOfRange = nullptr);

class EDissSlRiprap : public EDissExternal {
 public:
  explicit EDissSlRiprap(EDissSlRiprapData& data) : EDissExternal(data) {}
  EDissSlRiprapData& Data() const { return static_cast<EDissSlRiprapData&>(m_data); }
  bool HasFroudeLimit() const override { return true; }
  void GetFroudeLimitText(std::string& text) const override { text = "<3"; }
  bool CheckFroude(const ECrossing& crossing, int row, std::string& text) const override;
  int GetType() const override { return kSlRiprap; }
  bool Compute(const ECrossing& crossing, int row) override;

  // D50 at which HS/D50 first falls below 2.
  double ComputeD50(const ECrossing& crossing, int row);

 private:
  struct Brink {
    double ye = 0.0, w0 = 0.0, depth = 0.0, velocity = 0.0, froude = 0.0,
           coefficient = 0.0;  // ft, ft, ft, ft/s, none, none
    bool outOfRange = false;
  };
  Brink ComputeBrink(const ECrossing& crossing, int row, bool froudeTest) const;
};

class EDissSlContraCosta : public EDissExternal {
 public:
  explicit EDissSlContraCosta(EDissSlContraCostaData& data) : EDissExternal(data) {}
  EDissSlContraCostaData& Data() const { return static_cast<EDissSlContraCostaData&>(m_data); }
  bool HasFroudeLimit() const override { return true; }
  void GetFroudeLimitText(std::string& text) const override { text = "<3"; }
  bool CheckFroude(const ECrossing& crossing, int row, std::string& text) const override;
  bool HasTailwaterLimit() const override { return true; }
  void GetTailwaterLimitText(std::string& text) const override { text = "<.5D"; }
  bool CheckTailwater(const ECrossing& crossing, int row, std::string& text) const override;
  int GetType() const override { return kSlContraCosta; }
  bool Compute(const ECrossing& crossing, int row) override;

  // The tailwater channel's bottom width.
  double GetChannelWidth(const ECrossing& crossing) const;
  // Keeps H2 and Y2; returns Y2.
  double GetMaxDepth(const ECrossing& crossing, int row);
  // Keeps W0; writes W0 and 3 W0 and returns 3 W0.
  double GetBasinWidthRange(const ECrossing& crossing, int row, double& low, double& high);

 private:
  // H2 and Y2 of the design depth; false without a positive depth and velocity.
  bool ComputeDepths(const ECrossing& crossing, int row);
};

class EDissSlHook : public EDissExternal {
 public:
  explicit EDissSlHook(EDissSlHookData& data) : EDissExternal(data) {}
  EDissSlHookData& Data() const { return static_cast<EDissSlHookData&>(m_data); }
  bool HasFroudeLimit() const override { return true; }
  void GetFroudeLimitText(std::string& text) const override { text = "1.8 TO 3"; }
  bool CheckFroude(const ECrossing& crossing, int row, std::string& text) const override;
  int GetType() const override { return kSlHook; }
  bool Compute(const ECrossing& crossing, int row) override;

  // Keeps W0 and returns 2 W0.
  double GetMaxBasinBottomWidth(const ECrossing& crossing, int row);
  double InitDownstreamWidth(const ECrossing& crossing);
  // 1.5 or 2 for a trapezoidal basin by the side slope choice, else 0.
  double GetBasinSideSlope() const;
};

class EDissSlUsbr6 : public EDissExternal {
 public:
  explicit EDissSlUsbr6(EDissSlUsbr6Data& data) : EDissExternal(data) {}
  EDissSlUsbr6Data& Data() const { return static_cast<EDissSlUsbr6Data&>(m_data); }
  bool HasTailwaterLimit() const override { return true; }
  void GetTailwaterLimitText(std::string& text) const override { text = "DESIRABLE"; }
  bool CheckTailwater(const ECrossing& crossing, int row, std::string& text) const override;
  int GetNumOtherLimits() const override { return 2; }
  std::string GetOtherLimitText(int index) const override;
  bool CheckOtherLimit(const ECrossing& crossing, int row, int index,
                       std::string& text) const override;
  int GetType() const override { return kSlUsbr6; }
  bool Compute(const ECrossing& crossing, int row) override;
};

}  // namespace qv7Energy
