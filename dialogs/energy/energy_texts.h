#pragma once
// Every label, heading and choice text of the energy dissipation dialog, written once: the page
// builders write them and the edit handlers find rows and choices by them, compared exactly
// (letter case and blanks count).

namespace EnergyDis {
namespace Text {

// ---- the dialog ----
inline constexpr char kTitle[] = "Energy Dissipation";
inline constexpr char kEditInputData[] = "Edit Input Data...";
inline constexpr char kAnalyzeCrossing[] = "Analyze Crossing...";
inline constexpr char kAop[] = "AOP...";
inline constexpr char kLowFlow[] = "Low Flow...";
inline constexpr char kExportReport[] = "Export Report";
inline constexpr char kHelp[] = "Help";
inline constexpr char kOk[] = "OK";
inline constexpr char kCancel[] = "Cancel";
inline constexpr char kOutletNote[] =
    "Note: Culvert Outlet Protection (Riprap Apron) and Open-Bottom Culvert Protection methods are available in "
    "KDTA's Flume Works";
inline constexpr char kModeScour[] = "Estimate Scour Hole Geometry";
inline constexpr char kModeInternal[] = "Design Internal Dissipator";
inline constexpr char kModeExternal[] = "Design External Dissipator";
inline constexpr char kFormatWord[] = "MS Word (*.docx)";
inline constexpr char kFormatExcel[] = "MS Excel (*.xlsx)";
inline constexpr char kNoCrossing[] = "You must select a crossing before entering energydissipation!";
inline constexpr char kTailwaterRefusal[] =
    "The tailwater channel must have specified geometry and cannot be constant or a rating curve!";

// ---- export ----
inline constexpr char kReportFileTitle[] = "QV-7 Report Filename and Directory";
inline constexpr char kReportHeading[] = "QV-7 Energy Dissipation Results";
inline constexpr char kTableScour[] = "Scour Hole Geometry";
inline constexpr char kTableInternal[] = "Internal Energy Dissipator";
inline constexpr char kTableExternal[] = "External Energy Dissipator";

// ---- culvert and flow rows ----
inline constexpr char kSelectCulvertAndFlow[] = "Select Culvert and Flow";
inline constexpr char kCrossing[] = "Crossing";
inline constexpr char kCulvert[] = "Culvert";
inline constexpr char kFlow[] = "Flow";
inline constexpr char kCulvertData[] = "Culvert Data";
inline constexpr char kCulvertWidth[] = "Culvert Width (including multiple barrels)";
inline constexpr char kCulvertHeight[] = "Culvert Height";
inline constexpr char kOutletDepth[] = "Outlet Depth";
inline constexpr char kOutletVelocity[] = "Outlet Velocity";
inline constexpr char kFroudeNumber[] = "Froude Number";
inline constexpr char kTailwaterDepth[] = "Tailwater Depth";
inline constexpr char kTailwaterVelocity[] = "Tailwater Velocity";
inline constexpr char kTailwaterSlope[] = "Tailwater Slope (SO)";

// ---- choice lists ----
inline constexpr char kCohesive[] = "Cohesive";
inline constexpr char kNoncohesive[] = "Noncohesive";
inline constexpr char kNormalDepth[] = "Normal Depth";
inline constexpr char kCriticalDepth[] = "Critical Depth";
inline constexpr char kViewAll[] = "View All";
inline constexpr char kIncreasedResistance[] = "Increased Resistance";
inline constexpr char kTumblingFlow[] = "Tumbling Flow";
inline constexpr char kUsbr9[] = "USBR Type IX";
inline constexpr char kDropStructures[] = "Drop Structures";
inline constexpr char kStillingBasins[] = "Stilling Basins";
inline constexpr char kStreambedLevel[] = "Streambed Level Structures";
inline constexpr char kBoxDrop[] = "Box Drop-structure";
inline constexpr char kStraightDrop[] = "Straight Drop-structure";
inline constexpr char kUsbr3[] = "USBR Type III Basin";
inline constexpr char kUsbr4[] = "USBR Type IV Basin";
inline constexpr char kSaf[] = "SAF Basin";
inline constexpr char kCsu[] = "CSU Basin";
inline constexpr char kRiprap[] = "Riprap Basin";
inline constexpr char kContraCosta[] = "Contra Costa";
inline constexpr char kHook[] = "Hook";
inline constexpr char kUsbr6List[] = "USBR Type VI";         // the type list's entry
inline constexpr char kUsbr6Heading[] = "USBR Type VI Basin";  // headings and help
inline constexpr char kRectangular[] = "Rectangular";
inline constexpr char kFlared[] = "Flared";
inline constexpr char kEnvelopeCurve[] = "Envelope Curve";
inline constexpr char kBestFitCurve[] = "Best Fit Curve";
inline constexpr char kWarpedWingwalls[] = "Warped wingwalls";
inline constexpr char kTrapezoidal[] = "Trapezoidal";
inline constexpr char kBoth[] = "Both";
inline constexpr char kSlopeOneAndHalf[] = "1.5 : 1";
inline constexpr char kSlopeTwo[] = " 2  : 1";
inline constexpr char kSpacing85[] = "8.5";
inline constexpr char kSpacing10[] = "10";

// ---- feasibility tables ----
inline constexpr char kInternalData[] = "Internal Dissipators Data";
inline constexpr char kTypeOfDissipator[] = "Type of Dissipator";
inline constexpr char kExternalData[] = "External Dissipator Data";
inline constexpr char kExternalCategory[] = "External Dissipator Category";
inline constexpr char kExternalType[] = "External Dissipator Type";
inline constexpr char kSelect[] = "Select";
inline constexpr char kRestrictions[] = "Restrictions";
inline constexpr char kTailWaterLimit[] = "TailWater";
inline constexpr char kSpecialLimitations[] = "Special Limitations";
inline constexpr char kFeasibility[] = "Feasibility";
inline constexpr char kFeasible[] = "This Dissipator is Feasible";
inline constexpr char kNotFeasible[] = "This Dissipator is not feasible!";
inline constexpr char kReason[] = "Reason";
inline constexpr char kReasons[] = "Reasons";

// ---- scour page ----
inline constexpr char kScourData[] = "Scour Data";
inline constexpr char kTimeToPeak[] = "Time to Peak";
inline constexpr char kNote[] = "Note:";
inline constexpr char kTimeToPeakNote[] = "if Time to Peak is unknown, enter 30 min";
inline constexpr char kCohesion[] = "Cohesion";
inline constexpr char kD16[] = "D16 Value";
inline constexpr char kD84[] = "D84 Value";
inline constexpr char kTailwaterDepthOption[] = "Tailwater Flow Depth after Culvert Outlet";
inline constexpr char kShearStrength[] = "Saturated Shear Strength";
inline constexpr char kShearStrengthNote[] = "ASTM D211-66-76";
inline constexpr char kPlasticityIndex[] = "Plasticity Index";
inline constexpr char kPlasticityNote[] = "ASTM D423-36";
inline constexpr char kPlasticityRangeNote[] = "Plasticity must be between 5 and 16";
inline constexpr char kEnterAllInput[] = "Enter all required input before computation will occur";
inline constexpr char kResults[] = "Results";
inline constexpr char kAssumptions[] = "Assumptions";
inline constexpr char kSoilSigma[] = "Soil Sigma";
inline constexpr char kTractiveStress[] = "Tractive shear stress";
inline constexpr char kShearNumber[] = "Modified Shear Number";
inline constexpr char kScourHoleDimensions[] = "Scour Hole Dimensions";
inline constexpr char kLength[] = "Length";
inline constexpr char kWidth[] = "Width";
inline constexpr char kDepth[] = "Depth";
inline constexpr char kVolume[] = "Volume";
inline constexpr char kDepthAtFourTenths[] = "DS at .4(LS)";
inline constexpr char kLengthLs[] = "Length (LS)";
inline constexpr char kWidthWs[] = "Width (WS)";
inline constexpr char kDepthDs[] = "Depth (DS)";
inline constexpr char kVolumeVs[] = "Volume (VS)";
inline constexpr char kDepthAtZeroFourTenths[] = "DS at 0.4(LS)";
inline constexpr char kCriticalDepthYc[] = "Critical Depth (Yc)";
inline constexpr char kVelocityYc[] = "Velocity with Yc and WS";
inline constexpr char kTailwaterDepthTw[] = "Tailwater Depth (TW)";
inline constexpr char kVelocityTw[] = "Velocity with TW and WS";

// ---- design-page labels the handlers apply ----
inline constexpr char kInputData[] = "Input Data";
inline constexpr char kInput[] = "Input";
inline constexpr char kInterimDesign[] = "Interim design";
inline constexpr char kShapeOptions[] = "Shape Options";
inline constexpr char kBasinSideSlope[] = "Basin side slope";
inline constexpr char kRoughnessSpacingRatio[] = "Roughness spacing/height ratio";
// internal
inline constexpr char kApproachChannelSlope[] = "Approach Channel Slope";
inline constexpr char kVerticalDropHeight[] = "Vertical Drop Height";
inline constexpr char kApronSlope[] = "Baffled Apron Slope (25<S<50)";
inline constexpr char kApronWidth[] = "Baffled Apron Width";
inline constexpr char kSpacingToDiameter[] = "Roughness Element Spacing to Inside Diameter (L/Di)";
inline constexpr char kRoughenedDiameter[] = "Diameter of Roughened Section";
inline constexpr char kHeightToDiameter[] = "Roughness Element Height to Inside Diameter (h/Di)";
inline constexpr char kLengthToPerimeter[] = "Roughness Length to Inside Perimeter (Lr/Pi)";
inline constexpr char kRoughenedHeight[] = "Height of Roughened Section";
inline constexpr char kHeightToRadius[] = "Roughness Element Height to Hydraulic Radius (h/Ri)";
inline constexpr char kEnlargedDiameter[] = "Diameter of enlarged culvert";
inline constexpr char kTumblingHeight[] = "Height (Equal to or Greater than Culvert Height)";
// external
inline constexpr char kDropHeight[] = "Required Drop Height (Ho)";
inline constexpr char kNewChannelSlope[] = "New Channel Slope to be used with Drop Structures";
inline constexpr char kBoxInletLength[] = "Length of the Box Inlet (L1)";
inline constexpr char kBoxInletWidth[] = "Width of the Box Inlet (W2)";
inline constexpr char kBasinEndWidth[] = "Width of Downstream End of Stilling Basin (W3)";
inline constexpr char kFlare[] = "Flare of Stilling Basin (1 Lateral: Z Long)";
inline constexpr char kToeToBox[] = "Length from Toe of Dike to Box Inlet (W4)";
inline constexpr char kEstimatedDrop[] = "Estimate for the Vertical Drop Height";
inline constexpr char kBasinWidth[] = "Basin Width";
inline constexpr char kSidewallFlare[] = "Sidewall Flare";
inline constexpr char kD50[] = "D50 of the Riprap Mixture";
inline constexpr char kDMax[] = "DMax of the Riprap Mixture";
inline constexpr char kBaffleRatio[] = "Ratio of Baffle Block Height to Block Distance from the Culvert";
inline constexpr char kEndSillRatio[] = "Ratio to Determine End Sill Height from Maximum Depth";
inline constexpr char kFlareAngle[] = "Flare Angle in Degrees for the Basin";
inline constexpr char kDownstreamWidth[] = "Width for the Downstream End of the Basin";
inline constexpr char kAHookLength[] = "Ratio of Length to A-hooks over Total Basin Length";
inline constexpr char kAHookWidth[] = "Ratio of Width between A-hooks to Width of Basin at A-Hooks";
inline constexpr char kBHookLength[] = "Ratio of Length to B-hooks over Total Basin Length";
inline constexpr char kBasinBottomWidth[] = "Basin Bottom Width";

// ---- units ----
inline constexpr char kFeet[] = "ft";
inline constexpr char kMetres[] = "m";
inline constexpr char kFeetPerSecond[] = "ft/s";
inline constexpr char kMetresPerSecond[] = "m/s";
inline constexpr char kCfs[] = "cfs";
inline constexpr char kCms[] = "cms";
inline constexpr char kMinutes[] = "min";
inline constexpr char kMillimetres[] = "mm";
inline constexpr char kPsf[] = "psf";
inline constexpr char kKpa[] = "kPa";
inline constexpr char kCubicFeet[] = "ft3";
inline constexpr char kCubicMetres[] = "m3";
inline constexpr char kCubicFeetShown[] = "ft^3";
inline constexpr char kCubicMetresShown[] = "m^3";

}  // namespace Text
}  // namespace EnergyDis

namespace EnergyDis {
namespace Text {

// ---- internal dissipator design page ----
inline constexpr char kInternalDissipatorData[] = "Internal Dissipator Data";
inline constexpr char kFeetPerFoot[] = "ft/ft";
inline constexpr char kMetresPerMetre[] = "m/m";
inline constexpr char kPercent[] = "%";
// shared by the kinds
inline constexpr char kDissipatorHeight[] = "Dissipator Height";
inline constexpr char kOpeningHeight[] = "Opening Height";
inline constexpr char kExitDepthYLow[] = "Exit Depth (YLow)";
inline constexpr char kSpaceToFirst[] = "Space to First Element (L/2)";
inline constexpr char kSpaceBetween[] = "Space Between Elements (L)";
inline constexpr char kSpaceAtEnd[] = "Space At End (L/2)";
inline constexpr char kHeightLowerH[] = "Height (h)";
// tumbling flow
inline constexpr char kMinimumDiameterNote[] = "Minimum Diameter = %lf";
inline constexpr char kMaximumDiameterNote[] = "Maximum Diameter = %lf";
inline constexpr char kDiameterRing[] = "Diameter Ring";
inline constexpr char kDiameterOpening[] = "Diameter Opening";
inline constexpr char kExitVelocityVc[] = "Exit Velocity (Vc)";
inline constexpr char kRoughnessElementSpacing[] = "Roughness Element Spacing";
inline constexpr char kTotalLength5L[] = "Total Length (5L)";
inline constexpr char kRoughnessElementDimension[] = "Roughness Element Dimension";
inline constexpr char kSpacingHeightHeading[] = "Roughness Spacing/Height Ratio";
inline constexpr char kSpacingTimesNote[] = "L = 8.5 or 10 Times the Element Height";
inline constexpr char kHeightHeading[] = "Height";
inline constexpr char kMinimumHeightNote[] = "Minimum Culvert Height = %1.3lf ";
inline constexpr char kExitDepthYc[] = "Exit Depth (Yc)";
inline constexpr char kHeightUpperH[] = "Height (H)";
inline constexpr char kWidthOddRows[] = "Width (Rows 1, 3, 5)";
inline constexpr char kWidthEvenRows[] = "Width (Rows 2 & 4)";
inline constexpr char kSlotWidth[] = "Width of Slot (W2)";
inline constexpr char kShieldHeight[] = "Shield Height (H2)";
// baffled apron
inline constexpr char kApronDischarge[] = "Apron Discharge";
inline constexpr char kApronDischargeNote[] = "Apron Discharge OK if < %lf";
inline constexpr char kDischargeToApronWidth[] = "Discharge to Apron Width";
inline constexpr char kSupercriticalMessage[] = "Supercritical Flow Message";
inline constexpr char kSupercriticalNote[] =
    "The new channel slope of %1.4lf %s that you have entered is a supercritical slope.  Please enter a flatter "
    "slope.";
inline constexpr char kChannelDepth[] = "Channel Depth";
inline constexpr char kChannelVelocity[] = "Channel Velocity";
inline constexpr char kChannelSlope[] = "Channel Slope";
inline constexpr char kChannelYc[] = "Channel (Yc)";
inline constexpr char kApronVelocityVb[] = "Apron Velocity (VB)";
inline constexpr char kApronDropHd[] = "Apron Drop (HD)";
inline constexpr char kBaffleApronDimensions[] = "Baffle Apron Dimensions (L=Length)";
inline constexpr char kBaffleToBaffle[] = "Baffle to Baffle (L)";
inline constexpr char kTotalLengthLc[] = "Total Length (LC)";
inline constexpr char kNumberOfRowsLc[] = "Number of Rows (LC/L)";
inline constexpr char kApronWidthWb[] = "Apron Width (WB)";
inline constexpr char kApronHeightSwh[] = "Apron Height (SWH)";
inline constexpr char kApronSlopeResult[] = "Apron Slope";
inline constexpr char kBaffleBlockDimensions[] = "Baffle Block Dimensions";
inline constexpr char kHeightBh[] = "Height (BH)";
inline constexpr char kWidthBw[] = "Width (BW)";
inline constexpr char kBaseBb[] = "Base (BB)";
inline constexpr char kTopBt[] = "Top (BT)";
inline constexpr char kSpacingBs[] = "Spacing (BS)";
// increased resistance
inline constexpr char kElementSpacingRatio[] = "Roughness Element Spacing Ratio";
inline constexpr char kSpacingRatioNote[] = "0.05 < L/DI < 1.5 ft";
inline constexpr char kElementHeightRatio[] = "Roughness Element Height Ratio";
inline constexpr char kHeightRatioNote[] = "0.005 < h/Di < 0.10 ft";
inline constexpr char kLengthRatio[] = "Roughness Length Ratio";
inline constexpr char kLengthRatioNote[] = "0.0 < Lr/Pi < 1.0 ft";
inline constexpr char kCrestNote[] = "h/Ri is taken above the roughness element crest";
inline constexpr char kRadiusRatioNote[] = "0.1 < h/Ri < 0.4 ft";
inline constexpr char kDiameterRingD1[] = "Diameter Ring (D1)";
inline constexpr char kDiameterOpeningDi[] = "Diameter Opening (Di)";
inline constexpr char kNumberOfRowsN[] = "Number of Rows (N)";
inline constexpr char kManningsNLow[] = "Manning's n (nLow)";
inline constexpr char kExitVelocityVout[] = "Exit Velocity (Vout)";
inline constexpr char kElementSpacingLDi[] = "Element Spacing (L/Di) = %1.2lf";
inline constexpr char kElementSpacingLh[] = "Element Spacing (L/h) = %d";
inline constexpr char kTotalLengthLN[] = "Total Length (L)N";
inline constexpr char kElementDimensionsHDi[] = "Element Dimensions (h/Di) = %1.2lf";
inline constexpr char kElementDimensionsHRi[] = "Element Dimensions (h/Ri) = %1.2lf";
inline constexpr char kRatioLrP[] = "Ratio (Lr/P)";
inline constexpr char kFullFlowCheck[] = "Full Flow Capacity Check";
inline constexpr char kDischarge[] = "Discharge";
inline constexpr char kVelocity[] = "Velocity";
inline constexpr char kManningsN[] = "Manning's n";
inline constexpr char kHeightStatus[] = "Height Status";
inline constexpr char kHeightOk[] = "Height is OK (Q Full > Q)";
inline constexpr char kIncreaseHeight[] = "Increase Height (Q Full > Q)";

}  // namespace Text
}  // namespace EnergyDis
