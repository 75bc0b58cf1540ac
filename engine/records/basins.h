#pragma once
// Drop structures and stilling basins below the outlet.
// The calculators' data and declarations; they compute in engine/energy/basins.cpp.

#include <string>

#include "engine/records/dissipator.h"

namespace qv7Energy {

class EDissDropStructure : public EDissExternal {
 public:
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

  double GetNewChannelSlope() const { return m_newSlope; }
  void SetNewChannelSlope(double v) { m_newSlope = v; }
  double GetFlow() const { return m_flow; }
  double GetWeirDepth() const { return m_weirDepth; }
  double GetChannelDepth() const { return m_channelDepth; }
  double GetChannelVelocity() const { return m_channelVelocity; }
  double GetSecondLength() const { return m_secondLength; }
  double GetThirdLength() const { return m_thirdLength; }
  double GetChannelWidth() const { return m_bottomWidth; }

 protected:
  double m_firstValue = 0.0;       // ft; box: required drop Ho (input); straight: weir drop Ho
  double m_firstLength = 0.0;      // ft; box: inlet length L1 (input); straight: drop to nappe L1
  double m_newSlope = 0.0;         // ft/ft
  double m_flow = 0.0;             // cfs
  double m_weirDepth = 0.0;        // ft
  double m_channelDepth = 0.0;     // ft
  double m_channelVelocity = 0.0;  // ft/s
  double m_secondLength = 0.0;     // ft
  double m_thirdLength = 0.0;      // ft
  double m_bottomWidth = 0.0;      // ft
};

class EDissDsBox : public EDissDropStructure {
 public:
  EDissDsBox() { m_firstValue = 2.0; }
  int GetType() const override { return kDsBox; }
  bool Compute(const ECrossing& crossing, int row) override;

  // Dialog bounds: each clamps its input and returns the bound.
  double LimitDropHeightMin();
  double LimitDropHeightMax();
  double LimitBoxInletWidthMin();
  double LimitBoxInletWidthMax();
  double LimitFlareMin();

  double GetDropHeight() const { return m_firstValue; }
  void SetDropHeight(double v) { m_firstValue = v; }
  double GetInletLength() const { return m_firstLength; }
  void SetInletLength(double v) { m_firstLength = v; }
  double GetInletWidth() const { return m_inletWidth; }
  void SetInletWidth(double v) { m_inletWidth = v; }
  double GetExitWidth() const { return m_exitWidth; }
  void SetExitWidth(double v) { m_exitWidth = v; }
  double GetFlare() const { return m_flare; }
  void SetFlare(double v) { m_flare = v; }
  double GetToeToBox() const { return m_toeToBox; }
  void SetToeToBox(double v) { m_toeToBox = v; }
  int GetNumLongitudinalSills() const { return m_numSills; }
  double GetWeirControlDepth() const { return m_weirControlDepth; }
  double GetWallControlDepth() const { return m_wallControlDepth; }
  double GetBasinExitDepth() const { return m_exitDepth; }
  double GetTotalLength() const { return m_totalLength; }
  double GetEndSillHeight() const { return m_endSill; }
  double GetSideWallHeight() const { return m_sideWall; }
  double GetWeirCoefficient() const { return m_weirCoefficient; }
  double GetWallTerm() const { return m_wallTerm; }

 private:
  double m_inletWidth = 4.0;  // ft (W2)
  double m_exitWidth = 0.0;   // ft (W3)
  double m_flare = 2.0;       // no unit (Z)
  double m_toeToBox = 0.0;    // ft (W4)
  int m_numSills = 0;
  double m_weirControlDepth = 0.0;  // ft
  double m_wallControlDepth = 0.0;  // ft
  double m_exitDepth = 0.0;         // ft
  double m_totalLength = 0.0;       // ft
  double m_endSill = 0.0;           // ft
  double m_sideWall = 0.0;          // ft
  double m_weirCoefficient = 0.0;   // no unit (C)
  double m_wallTerm = 0.0;          // ft (F Ho)
};

class EDissDsStraight : public EDissDropStructure {
 public:
  int GetType() const override { return kDsStraight; }
  bool Compute(const ECrossing& crossing, int row) override;

  double GetEstimatedDropHeight() const { return m_estimatedDrop; }
  void SetEstimatedDropHeight(double v) { m_estimatedDrop = v; }
  double GetWeirDrop() const { return m_firstValue; }
  double GetDropToNappe() const { return m_firstLength; }
  double GetWeirVelocity() const { return m_weirVelocity; }
  double GetDropToBlock() const { return m_dropToBlock; }
  double GetTotalLength() const { return m_totalLength; }
  double GetBasinWidth() const { return m_basinWidth; }
  double GetBlockHeight() const { return m_blockHeight; }
  double GetBlockWidth() const { return m_blockWidth; }
  double GetBlockSpacing() const { return m_blockSpacing; }
  int GetNumBlocks() const { return m_numBlocks; }
  double GetEndSillHeight() const { return m_endSill; }
  double GetSideWallHeight() const { return m_sideWall; }

 private:
  double m_estimatedDrop = 0.0;  // ft
  double m_weirVelocity = 0.0;   // ft/s
  double m_dropToBlock = 0.0;    // ft
  double m_totalLength = 0.0;    // ft
  double m_basinWidth = 0.0;     // ft
  double m_blockHeight = 0.0;    // ft
  double m_blockWidth = 0.0;     // ft
  double m_blockSpacing = 0.0;   // ft
  int m_numBlocks = 0;
  double m_endSill = 0.0;   // ft
  double m_sideWall = 0.0;  // ft
};

class EDissStillingBasin : public EDissExternal {
 public:
  bool HasTailwaterLimit() const override { return true; }
  void GetTailwaterLimitText(std::string& text) const override { text = "REQUIRED"; }
  bool CheckTailwater(const ECrossing& crossing, int row, std::string& text) const override;
  // Designs a copy: a basin Froude number outside the band of the basin's length (and
  // sequent-depth) formula gives no design, so the basin is not feasible there. A design
  // that stops before that number is known (no width yet) passes.
  bool CheckFroude(const ECrossing& crossing, int row, std::string& text) const override;

  virtual int GetNumChuteBlocks() const { return m_numChuteBlocks; }
  virtual double GetChuteBlockHeight() const { return m_chuteBlockHeight; }
  virtual double GetChuteBlockWidth() const { return m_chuteBlockWidth; }
  virtual double GetChuteBlockSpacing() const { return m_chuteBlockSpacing; }

  // kind 6 USBR Type III, 7 USBR Type IV, 8 SAF. False when the tailwater is deeper
  // than the required sequent depth.
  bool ComputeSequentDepth(const ECrossing& crossing, int kind, int row, double& width);
  bool DesignBasinWidth(const ECrossing& crossing, int kind, int row);
  const std::string& GetWarning() const { return m_warning; }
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

  double GetBasinWidth() const { return m_basinWidthInput; }
  void SetBasinWidth(double w) { m_basinWidthInput = w; }
  double GetWorkingWidth() const { return m_workingWidth; }
  double GetBasinDepth1() const { return m_y1; }
  double GetBasinDepth2() const { return m_y2; }
  double GetBasinVelocity() const { return m_v1; }
  double GetTransitionLength() const { return m_transitionLength; }
  double GetBasinLength() const { return m_basinLength; }
  double GetSlopeLength() const { return m_slopeLength; }
  double GetTotalLength() const { return m_totalLength; }
  double GetCulvertExitElevation() const { return m_exitElevation; }
  double GetBasinFloorElevation() const { return m_floorElevation; }
  double GetBasinFloorCopy() const { return m_floorCopy; }
  double GetBasinExitElevation() const { return m_basinExitElevation; }
  double GetOutletFroude() const { return m_outletFroude; }
  double GetJumpDepth() const { return m_jumpDepth; }
  double GetBasinFroude() const { return m_basinFroude; }
  double GetTailwater() const { return m_tailwater; }
  double GetExitVelocity() const { return m_tailwaterVelocity; }
  double GetEntranceSlopeRatio() const { return m_entranceRatio; }
  double GetExitSlopeRatio() const { return m_exitRatio; }
  double GetSequentFactor() const { return m_sequentFactor; }
  double GetEndSillHeight() const { return m_endSill; }

 protected:
  double m_y1 = 0.0;                  // ft
  double m_y2 = 0.0;                  // ft
  double m_v1 = 0.0;                  // ft/s
  double m_transitionLength = 0.0;    // ft
  double m_basinLength = 0.0;         // ft
  double m_slopeLength = 0.0;         // ft
  double m_totalLength = 0.0;         // ft
  double m_workingWidth = 0.0;        // ft
  double m_basinWidthInput = 0.0;     // ft
  double m_exitElevation = 0.0;       // ft
  double m_floorElevation = 0.0;      // ft
  double m_floorCopy = 0.0;           // ft
  double m_basinExitElevation = 0.0;  // ft
  double m_outletFroude = 0.0;        // no unit (Froude number)
  double m_jumpDepth = 0.0;           // ft; SAF Y2' before its Froude factor
  double m_basinFroude = 0.0;         // no unit (Froude number)
  double m_tailwater = 0.0;           // ft
  double m_tailwaterVelocity = 0.0;   // ft/s
  double m_entranceRatio = 0.5;       // ft/ft (V:H of the entrance slope)
  double m_exitRatio = 0.5;           // ft/ft (V:H of the exit slope)
  double m_sequentFactor = 0.0;       // no unit
  double m_chuteBlockHeight = 0.0;    // ft
  double m_chuteBlockWidth = 0.0;     // ft
  double m_chuteBlockSpacing = 0.0;   // ft
  int m_numChuteBlocks = 0;
  double m_endSill = 0.0;  // ft
  std::string m_warning;
};

class EDissSbUsbr3 : public EDissStillingBasin {
 public:
  EDissSbUsbr3() { m_sequentFactor = 1.0; }
  void GetFroudeLimitText(std::string& text) const override { text = "4.5 TO 17"; }
  int GetType() const override { return kSbUsbr3; }
  bool Compute(const ECrossing& crossing, int row) override;

  double GetBaffleHeight() const { return m_baffleHeight; }
  double GetBaffleWidth() const { return m_baffleWidth; }
  double GetBaffleSpacing() const { return m_baffleSpacing; }
  int GetNumBaffleBlocks() const { return m_numBaffles; }
  double GetHalfChuteBlockWidth() const { return m_halfChuteWidth; }
  double GetHalfBaffleWidth() const { return m_halfBaffleWidth; }
  double GetBaffleLocation() const { return m_baffleLocation; }  // 0.8 Y2
  double GetBaffleTopWidth() const { return m_baffleTop; }       // 0.2 H1

 private:
  double m_baffleHeight = 0.0;   // ft
  double m_baffleWidth = 0.0;    // ft
  double m_baffleSpacing = 0.0;  // ft
  int m_numBaffles = 0;
  double m_halfChuteWidth = 0.0;   // ft
  double m_halfBaffleWidth = 0.0;  // ft
  double m_baffleLocation = 0.0;   // ft
  double m_baffleTop = 0.0;        // ft
};

class EDissSbUsbr4 : public EDissStillingBasin {
 public:
  EDissSbUsbr4() { m_sequentFactor = 1.1; }
  void GetFroudeLimitText(std::string& text) const override { text = "2.5 TO 4.5"; }
  int GetType() const override { return kSbUsbr4; }
  bool Compute(const ECrossing& crossing, int row) override;

  double GetKeptChuteWidth() const { return m_keptWidth; }  // 1.25 chute block width

 private:
  double m_keptWidth = 0.0;  // ft
};

class EDissSbSaf : public EDissStillingBasin {
 public:
  void GetFroudeLimitText(std::string& text) const override { text = "1.7 TO 17"; }
  int GetType() const override { return kSbSaf; }
  bool Compute(const ECrossing& crossing, int row) override;
  int GetNumChuteBlocks() const override { return m_safNumChute; }
  double GetChuteBlockHeight() const override { return m_safChuteHeight; }
  double GetChuteBlockWidth() const override { return m_safChuteWidth; }
  double GetChuteBlockSpacing() const override { return m_safChuteSpacing; }
  virtual double GetExitWidth() const { return m_exitWidth; }

  int GetShapeOption() const { return m_shapeOption; }  // 1 rectangular, 2 flared
  void SetShapeOption(int v) { m_shapeOption = v; }
  double GetSidewallFlare() const { return m_flare; }
  void SetSidewallFlare(double v) { m_flare = v; }
  // Baffle blocks are held in the base's chute-block fields.
  int GetNumBaffleBlocks() const { return m_numChuteBlocks; }
  double GetBaffleHeight() const { return m_chuteBlockHeight; }
  double GetBaffleWidth() const { return m_chuteBlockWidth; }
  double GetSideWallHeight() const { return m_sideWall; }
  double GetBaffleLocation() const { return m_baffleLocation; }

 private:
  int m_shapeOption = 1;
  double m_flare = 0.0;            // no unit (length per unit widening of each wall)
  double m_safChuteHeight = 0.0;   // ft
  double m_safChuteWidth = 0.0;    // ft
  double m_safChuteSpacing = 0.0;  // ft
  int m_safNumChute = 0;
  double m_sideWall = 0.0;        // ft
  double m_baffleLocation = 0.0;  // ft
  double m_exitWidth = 0.0;       // ft
};

}  // namespace qv7Energy
