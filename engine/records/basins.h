/*
 * Holds the inputs and results of two drop structures and three stilling basins as plain values,
 * with no arithmetic and no checks. A caller sets the inputs, a calculator writes its results
 * straight into the public fields, and the getters read them back. Setting an input leaves earlier
 * results as they were, so they agree with the inputs again only after a new computation. Some
 * base fields change meaning with the derived type, so they should be read through that type's
 * getters.
 */
#pragma once
// Drop structures and stilling basins below the outlet.
// The calculators' data; engine/energy/basins.h computes them.

#include <string>

#include "engine/records/dissipator.h"

namespace qv7Energy {

// Values shared by the box and the straight drop structure. Total length, end sill and side wall
// are declared separately in each derived type, so they can't be reached through a reference to
// this base.
struct EDissDropStructureData : EEnergyDissipatorData {
  double GetNewChannelSlope() const { return m_newSlope; }
  // The one input the two types set through the base. The other fields here have no setter in this
  // type and are written directly.
  void SetNewChannelSlope(double v) { m_newSlope = v; }
  double GetFlow() const { return m_flow; }
  double GetWeirDepth() const { return m_weirDepth; }
  double GetChannelDepth() const { return m_channelDepth; }
  double GetChannelVelocity() const { return m_channelVelocity; }
  double GetSecondLength() const { return m_secondLength; }
  double GetThirdLength() const { return m_thirdLength; }
  // Reads m_bottomWidth: the getter and the field go by different names.
  double GetChannelWidth() const { return m_bottomWidth; }

  // This field and m_firstLength have no getter here because their role depends on the derived
  // type. A box takes both as inputs, while a straight drop structure offers them read-only as
  // results, so code that writes them must know which type it holds.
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

struct EDissDsBoxData : EDissDropStructureData {
  // The drop height belongs to the base, so its box default has to be assigned in the constructor
  // body. A new box starts with a 2 ft drop, a new straight drop structure with 0.
  EDissDsBoxData() { m_firstValue = 2.0; }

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

  // Inlet width and flare start from usable values, whereas exit width and toe-to-box distance
  // start at 0 until they are set.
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
  // Holds the product F Ho and not F alone, hence the unit of feet. With the default drop of 2 ft,
  // a value of 1.0 ft stands for F = 0.5.
  double m_wallTerm = 0.0;          // ft (F Ho)
};

// Here the drop height entered is only an estimate. The weir drop is a result in the base's
// m_firstValue, so writing it does not overwrite the estimate.
struct EDissDsStraightData : EDissDropStructureData {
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

// Values shared by the three basin types. The entrance and exit slope ratios have defaults but no
// setters, so other slopes are written to the fields directly.
struct EDissStillingBasinData : EEnergyDissipatorData {
  // Returns a reference into the record: the text changes when the warning is rewritten and ends
  // with the record, so copy it to keep it longer.
  const std::string& GetWarning() const { return m_warning; }

  // Gives back the width that was entered. The working width has its own field, so a computation
  // can use another width without losing the input.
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
  // A separate stored value, not an alias: writing m_floorElevation does not change it.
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
  // Vertical over horizontal, so a larger number is steeper. At 0.5 a fall of 3 ft takes 6 ft of
  // horizontal length.
  double m_entranceRatio = 0.5;       // ft/ft (V:H of the entrance slope)
  double m_exitRatio = 0.5;           // ft/ft (V:H of the exit slope)
  // Stays 0.0 unless a derived type sets it: the next two records do so in their constructors,
  // while the SAF record starts with 0.0.
  double m_sequentFactor = 0.0;       // no unit
  // The four chute-block fields have no getters here, since the SAF record stores its baffle
  // blocks in them.
  double m_chuteBlockHeight = 0.0;    // ft
  double m_chuteBlockWidth = 0.0;     // ft
  double m_chuteBlockSpacing = 0.0;   // ft
  int m_numChuteBlocks = 0;
  double m_endSill = 0.0;  // ft
  std::string m_warning;
};

struct EDissSbUsbr3Data : EDissStillingBasinData {
  // Assigned in the body because a derived constructor cannot initialize a base member in its
  // initializer list.
  EDissSbUsbr3Data() { m_sequentFactor = 1.0; }

  double GetBaffleHeight() const { return m_baffleHeight; }
  double GetBaffleWidth() const { return m_baffleWidth; }
  double GetBaffleSpacing() const { return m_baffleSpacing; }
  int GetNumBaffleBlocks() const { return m_numBaffles; }
  double GetHalfChuteBlockWidth() const { return m_halfChuteWidth; }
  double GetHalfBaffleWidth() const { return m_halfBaffleWidth; }
  // This and the top width are stored products that the getters do not work out. A Y2 of 10 ft
  // gives a location of 8 ft, and an H1 of 2 ft gives a top width of 0.4 ft.
  double GetBaffleLocation() const { return m_baffleLocation; }  // 0.8 Y2
  double GetBaffleTopWidth() const { return m_baffleTop; }       // 0.2 H1

  double m_baffleHeight = 0.0;   // ft
  double m_baffleWidth = 0.0;    // ft
  double m_baffleSpacing = 0.0;  // ft
  int m_numBaffles = 0;
  double m_halfChuteWidth = 0.0;   // ft
  double m_halfBaffleWidth = 0.0;  // ft
  double m_baffleLocation = 0.0;   // ft
  double m_baffleTop = 0.0;        // ft
};

struct EDissSbUsbr4Data : EDissStillingBasinData {
  EDissSbUsbr4Data() { m_sequentFactor = 1.1; }

  // Also a stored product: a block 0.8 ft wide gives 1.0 ft. It does not follow a later change of
  // m_chuteBlockWidth.
  double GetKeptChuteWidth() const { return m_keptWidth; }  // 1.25 chute block width

  double m_keptWidth = 0.0;  // ft
};

// Code that handles this record as a plain EDissStillingBasinData and reads the chute-block fields
// gets baffle blocks, not chute blocks.
struct EDissSbSafData : EDissStillingBasinData {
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

  int m_shapeOption = 1;
  // A larger value means a gentler flare. At 3, each wall moves out 1 ft in 3 ft of length, so a
  // 12 ft basin ends 8 ft wider than it began.
  double m_flare = 0.0;            // no unit (length per unit widening of each wall)
  // The chute blocks proper need these four fields of their own because the base's set is taken by
  // the baffles.
  double m_safChuteHeight = 0.0;   // ft
  double m_safChuteWidth = 0.0;    // ft
  double m_safChuteSpacing = 0.0;  // ft
  int m_safNumChute = 0;
  double m_sideWall = 0.0;        // ft
  double m_baffleLocation = 0.0;  // ft
  double m_exitWidth = 0.0;       // ft
};

}  // namespace qv7Energy
