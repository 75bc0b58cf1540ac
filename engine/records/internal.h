/*
 * Holds the inputs and results of dissipators as plain values, with no computation and no range
 * checks. Inputs have a getter and a setter; results have only a getter, and whoever computes them
 * writes the public fields directly. Some inputs come with a separate flag telling whether they
 * were given, and the value setters leave that flag alone, so a caller must set both. Fields
 * common to the circular and box forms sit in a shared base, and the derived records add what
 * differs. Copying a record copies its values and its list of reasons, so a copy can be edited
 * without touching the source.
 */
#pragma once
// Dissipators inside or at the end of the barrel: the baffled apron, increased
// resistance and tumbling flow.
// The calculators' data; engine/energy/internal.h computes them.

#include "engine/records/dissipator.h"

namespace qv7Energy {

// Four inputs carry a flag each: approach slope, drop height, apron slope and apron width. Both
// value and flag start empty (0.0 and false), so a 0.0 alone does not tell a given zero from an
// input never entered.
struct EDissUsbr9Data : EEnergyDissipatorData {
  bool IsApproachChannelSlopeSet() const { return m_approachSlopeSet; }
  bool IsVerticalDropHeightSet() const { return m_dropHeightSet; }
  bool IsApronSlopeSet() const { return m_apronSlopeSet; }
  bool IsApronWidthSet() const { return m_apronWidthSet; }
  void SetApproachChannelSlopeSet(bool f) { m_approachSlopeSet = f; }
  void SetVerticalDropHeightSet(bool f) { m_dropHeightSet = f; }
  void SetApronSlopeSet(bool f) { m_apronSlopeSet = f; }
  void SetApronWidthSet(bool f) { m_apronWidthSet = f; }

  double GetApproachChannelSlope() const { return m_approachSlope; }
  void SetApproachChannelSlope(double v) { m_approachSlope = v; }
  double GetVerticalDropHeight() const { return m_dropHeight; }
  void SetVerticalDropHeight(double v) { m_dropHeight = v; }
  // The two slopes use different units: a fall of 1 ft in 2 ft is stored as 50 here but as 0.5 in
  // the approach channel slope. Convert before comparing or combining them.
  double GetApronSlope() const { return m_apronSlope; }  // percent
  void SetApronSlope(double v) { m_apronSlope = v; }
  double GetApronWidth() const { return m_apronWidth; }
  void SetApronWidth(double v) { m_apronWidth = v; }
  double GetChannelDepth() const { return m_channelDepth; }
  double GetChannelVelocity() const { return m_channelVelocity; }
  double GetChannelCriticalDepth() const { return m_criticalDepth; }
  double GetApronVelocity() const { return m_apronVelocity; }
  double GetBaffleToBaffle() const { return m_baffleToBaffle; }
  double GetTotalLength() const { return m_totalLength; }
  int GetNumberOfRows() const { return m_numRows; }
  // Returns the side wall height; there is no separate apron height field.
  double GetApronHeight() const { return m_sideWallHeight; }
  double GetBlockHeight() const { return m_blockHeight; }
  double GetBlockWidth() const { return m_blockWidth; }
  double GetBlockBase() const { return m_blockBase; }
  double GetBlockTop() const { return m_blockTop; }
  double GetBlockSpacing() const { return m_blockSpacing; }

  double m_approachSlope = 0.0;    // ft/ft
  double m_dropHeight = 0.0;       // ft
  double m_apronSlope = 0.0;       // percent
  double m_apronWidth = 0.0;       // ft
  double m_channelDepth = 0.0;     // ft
  double m_channelVelocity = 0.0;  // ft/s
  double m_criticalDepth = 0.0;    // ft
  double m_apronVelocity = 0.0;    // ft/s
  double m_baffleToBaffle = 0.0;   // ft
  double m_totalLength = 0.0;      // ft
  // Zero rows is the starting value, so it also means that no result has been stored yet.
  int m_numRows = 0;
  double m_sideWallHeight = 0.0;  // ft
  double m_blockHeight = 0.0;     // ft
  double m_blockWidth = 0.0;      // ft
  double m_blockBase = 0.0;       // ft
  double m_blockTop = 0.0;        // ft
  double m_blockSpacing = 0.0;    // ft
  bool m_approachSlopeSet = false;
  bool m_dropHeightSet = false;
  bool m_apronSlopeSet = false;
  bool m_apronWidthSet = false;
};

// Shared by the circular and box forms. The height ratio is not here because each form declares
// its own, with its own default; code that holds only this base cannot reach it.
struct EDissIncResData : EEnergyDissipatorData {
  bool IsRoughenedSizeSet() const { return m_sizeSet; }
  // Changes only the flag; the size itself stays as it was, also when the flag is cleared.
  void SetRoughenedSizeSet(bool f) { m_sizeSet = f; }
  bool GetHeightStatus() const { return m_heightStatus; }

  double GetRoughenedSize() const { return m_size; }
  void SetRoughenedSize(double v) { m_size = v; }
  double GetLengthToPerimeterRatio() const { return m_lengthToPerimeter; }
  void SetLengthToPerimeterRatio(double v) { m_lengthToPerimeter = v; }
  double GetOpeningHeight() const { return m_openingHeight; }
  int GetNumberOfRows() const { return m_numRows; }
  double GetRoughenedManningsN() const { return m_roughenedN; }
  double GetExitDepth() const { return m_exitDepth; }
  double GetExitVelocity() const { return m_exitVelocity; }
  double GetSpaceToFirst() const { return m_spaceToFirst; }
  double GetSpaceBetween() const { return m_spaceBetween; }
  double GetSpaceAtEnd() const { return m_spaceAtEnd; }
  double GetTotalLength() const { return m_totalLength; }
  double GetElementHeight() const { return m_elementHeight; }
  double GetFullFlowDischarge() const { return m_fullDischarge; }
  double GetFullFlowVelocity() const { return m_fullVelocity; }
  double GetFullFlowDepth() const { return m_fullDepth; }
  double GetFullFlowManningsN() const { return m_fullManningsN; }
  double GetInsideDiameter() const { return m_insideDiameter; }

  double m_size = 0.0;               // ft (the culvert rise)
  // Stays 0.0 in the box form until it is set; the circular form starts it at 1.0.
  double m_lengthToPerimeter = 0.0;  // no unit
  double m_openingHeight = 0.0;      // ft
  int m_numRows = 0;
  double m_roughenedN = 0.0;     // Manning's n
  double m_exitDepth = 0.0;      // ft
  double m_exitVelocity = 0.0;   // ft/s
  double m_spaceToFirst = 0.0;   // ft
  double m_spaceBetween = 0.0;   // ft
  double m_spaceAtEnd = 0.0;     // ft
  double m_totalLength = 0.0;    // ft
  double m_elementHeight = 0.0;  // ft
  double m_fullDischarge = 0.0;  // cfs
  double m_fullVelocity = 0.0;   // ft/s
  double m_fullDepth = 0.0;      // ft
  double m_fullManningsN = 0.0;  // Manning's n
  // Starts true, so a true read before any computation does not show that the height was checked.
  bool m_heightStatus = true;
  double m_insideDiameter = 0.0;  // ft
  bool m_sizeSet = false;
};

struct EDissIncResCircData : EDissIncResData {
  // The field belongs to the base, and a derived class cannot give an inherited member a default
  // initializer, so the circular default is assigned in the constructor body, after the base has
  // set it to 0.0.
  EDissIncResCircData() { m_lengthToPerimeter = 1.0; }

  double GetSpacingRatio() const { return m_spacingRatio; }
  void SetSpacingRatio(double v) { m_spacingRatio = v; }
  double GetHeightRatio() const { return m_heightRatio; }
  void SetHeightRatio(double v) { m_heightRatio = v; }

  // Both ratios are taken to the inside diameter. With Di = 5 ft the defaults stand for a spacing
  // L of 1.1 * 5 = 5.5 ft and an element height h of 0.06 * 5 = 0.3 ft.
  double m_spacingRatio = 1.1;  // no unit (L/Di)
  double m_heightRatio = 0.06;  // no unit (h/Di)
};

// Adds only the height ratio as an input; the spacing ratio has no field and no setter, so it
// cannot be changed per culvert. An element 0.5 ft high goes with a spacing of 10 * 0.5 = 5 ft.
struct EDissIncResBoxData : EDissIncResData {
  double GetHeightRatio() const { return m_heightRatio; }
  void SetHeightRatio(double v) { m_heightRatio = v; }
  // Element spacing over element height, fixed.
  int GetElementSpacingRatio() const { return 10; }

  double m_heightRatio = 0.3;  // no unit (h/Ri)
};

// These shared fields are results only, which is why there are no setters; the inputs are in the
// circular and box records.
struct EDissTumFlowData : EEnergyDissipatorData {
  double GetExitDepth() const { return m_exitDepth; }
  double GetExitVelocity() const { return m_exitVelocity; }
  double GetSpaceToFirst() const { return m_spaceToFirst; }
  double GetSpaceBetween() const { return m_spaceBetween; }
  double GetSpaceAtEnd() const { return m_spaceAtEnd; }
  double GetTotalLength() const { return m_totalLength; }
  double GetElementHeight() const { return m_elementHeight; }

  double m_exitDepth = 0.0;      // ft
  double m_exitVelocity = 0.0;   // ft/s
  double m_spaceToFirst = 0.0;   // ft
  double m_spaceBetween = 0.0;   // ft
  double m_spaceAtEnd = 0.0;     // ft
  double m_totalLength = 0.0;    // ft
  double m_elementHeight = 0.0;  // ft
};

// The enlarged diameter is the input and has the flag; the opening diameter is read-only through
// the methods.
struct EDissTumFlowCircData : EDissTumFlowData {
  bool IsEnlargedDiameterSet() const { return m_diameterSet; }
  void SetEnlargedDiameterSet(bool f) { m_diameterSet = f; }

  double GetEnlargedDiameter() const { return m_enlargedDiameter; }
  void SetEnlargedDiameter(double v) { m_enlargedDiameter = v; }
  double GetOpeningDiameter() const { return m_openingDiameter; }

  double m_enlargedDiameter = 0.0;  // ft
  double m_openingDiameter = 0.0;   // ft
  bool m_diameterSet = false;
};

struct EDissTumFlowBoxData : EDissTumFlowData {
  bool IsHeightSet() const { return m_heightSet; }
  void SetHeightSet(bool f) { m_heightSet = f; }

  int GetSpacingChoice() const { return m_spacingChoice; }  // 0: 8.5, otherwise 10
  // Stored unchecked. Since only 0 selects 8.5, a 2 or a -1 counts as the choice of 10, and a new
  // record starts with 8.5.
  void SetSpacingChoice(int v) { m_spacingChoice = v; }
  double GetDissipatorHeight() const { return m_height; }
  void SetDissipatorHeight(double v) { m_height = v; }
  double GetOpeningHeight() const { return m_openingHeight; }
  double GetOddRowWidth() const { return m_oddRowWidth; }
  double GetEvenRowWidth() const { return m_evenRowWidth; }
  double GetSlotWidth() const { return m_slotWidth; }
  double GetShieldHeight() const { return m_shieldHeight; }

  int m_spacingChoice = 0;
  double m_height = 0.0;         // ft
  double m_openingHeight = 0.0;  // ft
  double m_oddRowWidth = 0.0;    // ft
  double m_evenRowWidth = 0.0;   // ft
  double m_slotWidth = 0.0;      // ft
  double m_shieldHeight = 0.0;   // ft
  // Belongs to m_height only; SetDissipatorHeight does not raise it.
  bool m_heightSet = false;
};

}  // namespace qv7Energy
