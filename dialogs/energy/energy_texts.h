/*
 * Holds the wording of the energy dissipation dialog and its report as null-terminated char
 * arrays, with no functions and no changing state. Some entries are finished texts; others are
 * printf patterns whose %lf, %d and %s are filled in before display, so argument types and order
 * must match the pattern. Because the arrays are inline constexpr, including the header in several
 * source files still gives one object per text. Applied to two of these arrays, == compares
 * addresses, so a lookup has to compare characters. Several texts differ just in a capital, a
 * blank or a symbol, and swapping such near twins makes a lookup miss its row.
 */
#pragma once
// Every label, heading and choice text of the energy dissipation dialog, written once: the page
// builders write them and the edit handlers find rows and choices by them, compared exactly
// (letter case and blanks count).

namespace EnergyDis {
namespace Text {

// ---- the dialog ----
inline constexpr char kTitle[] = "Energy Dissipation";
// The dots are three full stops, not the single ellipsis character, so a comparison with text
// typed the other way fails.
inline constexpr char kEditInputData[] = "Edit Input Data...";
inline constexpr char kAnalyzeCrossing[] = "Analyze Crossing...";
inline constexpr char kAop[] = "AOP...";
inline constexpr char kLowFlow[] = "Low Flow...";
inline constexpr char kExportReport[] = "Export Report";
inline constexpr char kHelp[] = "Help";
inline constexpr char kOk[] = "OK";
inline constexpr char kCancel[] = "Cancel";
// The compiler joins the two adjacent literals into one string. The blank at the end of the first
// piece is what keeps the words on either side of the join apart.
inline constexpr char kOutletNote[] =
    "Note: Culvert Outlet Protection (Riprap Apron) and Open-Bottom Culvert Protection methods are available in "
    "KDTA's Flume Works";
inline constexpr char kModeScour[] = "Estimate Scour Hole Geometry";
inline constexpr char kModeInternal[] = "Design Internal Dissipator";
inline constexpr char kModeExternal[] = "Design External Dissipator";
inline constexpr char kFormatWord[] = "MS Word (*.docx)";
inline constexpr char kFormatExcel[] = "MS Excel (*.xlsx)";
inline constexpr char kNoCrossing[] =
    "You must select a crossing before entering energydissipation!";
inline constexpr char kTailwaterRefusal[] =
    "The tailwater channel must have specified geometry and cannot be constant or a rating curve!";

// ---- export ----
inline constexpr char kReportFileTitle[] = "QV-7 Report Filename and Directory";
inline constexpr char kReportHeading[] = "QV-7 Energy Dissipation Results";
// A table name can't be derived from the mode text by cutting off its first word. That would work
// for "Estimate Scour Hole Geometry", but "Design Internal Dissipator" would give "Internal
// Dissipator", not "Internal Energy Dissipator".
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
// A Froude number is velocity over wave speed, so it takes no ft or m like the depth rows around
// it. In a rectangular section, 10 ft/s at 2 ft depth gives 10 / sqrt(32.2 * 2), about 1.25, which
// is supercritical.
inline constexpr char kFroudeNumber[] = "Froude Number";
inline constexpr char kTailwaterDepth[] = "Tailwater Depth";
inline constexpr char kTailwaterVelocity[] = "Tailwater Velocity";
// The symbol ends in the letter O, not the digit zero. kCulvertExitZ0 and kFirstRowW0 use the
// digit, so copy the constant rather than retyping the label.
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
// This and the next two are names of groups, and the single structures follow them. The spelling
// differs between the levels: the group is "Drop Structures", while its members end in
// "Drop-structure" with a hyphen and a small s.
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
inline constexpr char kUsbr6List[] = "USBR Type VI";           // the type list's entry
// The list entry "USBR Type VI" is the beginning of this text. A starts-with test would take one
// for the other, and an exact comparison of a list choice with this heading fails.
inline constexpr char kUsbr6Heading[] = "USBR Type VI Basin";  // headings and help
inline constexpr char kRectangular[] = "Rectangular";
inline constexpr char kFlared[] = "Flared";
inline constexpr char kEnvelopeCurve[] = "Envelope Curve";
inline constexpr char kBestFitCurve[] = "Best Fit Curve";
inline constexpr char kWarpedWingwalls[] = "Warped wingwalls";
inline constexpr char kTrapezoidal[] = "Trapezoidal";
inline constexpr char kBoth[] = "Both";
inline constexpr char kSlopeOneAndHalf[] = "1.5 : 1";
// The blanks pad this choice to seven characters, the same length as "1.5 : 1". Trimming them
// changes the text that a stored or selected choice is compared with.
inline constexpr char kSlopeTwo[] = " 2  : 1";
// The spacing choices are text, not numbers, so code that needs the ratio has to convert or map
// them before calculating.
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
// Spelled with a capital W inside the word, unlike the other tailwater labels, so it doesn't match
// a text beginning "Tailwater".
inline constexpr char kTailWaterLimit[] = "TailWater";
inline constexpr char kSpecialLimitations[] = "Special Limitations";
inline constexpr char kFeasibility[] = "Feasibility";
// The two verdicts differ in more than the word "not": this one has a capital F and no exclamation
// mark. A search for "feasible" that ignores case finds both, so test the whole text.
inline constexpr char kFeasible[] = "This Dissipator is Feasible";
inline constexpr char kNotFeasible[] = "This Dissipator is not feasible!";
// Singular and plural are separate texts, and the shorter is the beginning of the longer. A row
// written with one isn't found by an exact search for the other.
inline constexpr char kReason[] = "Reason";
inline constexpr char kReasons[] = "Reasons";

// ---- scour page ----
inline constexpr char kScourData[] = "Scour Data";
inline constexpr char kTimeToPeak[] = "Time to Peak";
inline constexpr char kNote[] = "Note:";
// The 30 is part of the wording. Editing it changes the advice shown to the user, not a value used
// in a calculation.
inline constexpr char kTimeToPeakNote[] = "if Time to Peak is unknown, enter 30 min";
inline constexpr char kCohesion[] = "Cohesion";
// D16 and D84 are the grain sizes that 16 and 84 percent of the soil, by weight, is finer than.
// D16 therefore can't exceed D84 for a real sample.
inline constexpr char kD16[] = "D16 Value";
inline constexpr char kD84[] = "D84 Value";
// One of three tailwater depth texts, beside "Tailwater Depth" and "Tailwater Depth (TW)". Search
// with the constant the row was written with, since none of them equals another.
inline constexpr char kTailwaterDepthOption[] = "Tailwater Flow Depth after Culvert Outlet";
inline constexpr char kShearStrength[] = "Saturated Shear Strength";
inline constexpr char kShearStrengthNote[] = "ASTM D211-66-76";
inline constexpr char kPlasticityIndex[] = "Plasticity Index";
inline constexpr char kPlasticityNote[] = "ASTM D423-36";
// The limits are written into the sentence, which enforces nothing by itself. A change to the
// accepted range has to be made here and in the check, or the user is told the wrong limits.
inline constexpr char kPlasticityRangeNote[] = "Plasticity must be between 5 and 16";
inline constexpr char kEnterAllInput[] = "Enter all required input before computation will occur";
inline constexpr char kResults[] = "Results";
inline constexpr char kAssumptions[] = "Assumptions";
inline constexpr char kSoilSigma[] = "Soil Sigma";
inline constexpr char kTractiveStress[] = "Tractive shear stress";
inline constexpr char kShearNumber[] = "Modified Shear Number";
inline constexpr char kScourHoleDimensions[] = "Scour Hole Dimensions";
// These four plain names have counterparts below that carry symbols. "Length" doesn't equal
// "Length (LS)", so the two sets can't stand in for each other in a lookup.
inline constexpr char kLength[] = "Length";
inline constexpr char kWidth[] = "Width";
inline constexpr char kDepth[] = "Depth";
inline constexpr char kVolume[] = "Volume";
// The depth at four tenths of the scour length LS: for a hole 20 ft long, the point 8 ft along it.
// kDepthAtZeroFourTenths names the same point but writes the zero, so the two are different keys.
inline constexpr char kDepthAtFourTenths[] = "DS at .4(LS)";
inline constexpr char kLengthLs[] = "Length (LS)";
inline constexpr char kWidthWs[] = "Width (WS)";
inline constexpr char kDepthDs[] = "Depth (DS)";
inline constexpr char kVolumeVs[] = "Volume (VS)";
inline constexpr char kDepthAtZeroFourTenths[] = "DS at 0.4(LS)";
// This label and the next three form two pairs, a depth followed by the velocity at that depth.
// Both velocities use the scour width WS, so for one discharge the smaller depth gives the higher
// velocity.
inline constexpr char kCriticalDepthYc[] = "Critical Depth (Yc)";
inline constexpr char kVelocityYc[] = "Velocity with Yc and WS";
inline constexpr char kTailwaterDepthTw[] = "Tailwater Depth (TW)";
inline constexpr char kVelocityTw[] = "Velocity with TW and WS";

// ---- design-page labels the handlers apply ----
inline constexpr char kInputData[] = "Input Data";
inline constexpr char kInput[] = "Input";
inline constexpr char kInterimDesign[] = "Interim design";
inline constexpr char kShapeOptions[] = "Shape Options";
// Differs from kBasinSideSlopeResult just in its small letters. Correcting the capitals here would
// make the two texts equal and remove the difference that a lookup relies on.
inline constexpr char kBasinSideSlope[] = "Basin side slope";
inline constexpr char kRoughnessSpacingRatio[] = "Roughness spacing/height ratio";
// internal
inline constexpr char kApproachChannelSlope[] = "Approach Channel Slope";
inline constexpr char kVerticalDropHeight[] = "Vertical Drop Height";
// The limits are part of the label, so changing the permitted range also changes the text by which
// the row is found. Code that repeats the label as a literal would then miss it.
inline constexpr char kApronSlope[] = "Baffled Apron Slope (25<S<50)";
inline constexpr char kApronWidth[] = "Baffled Apron Width";
inline constexpr char kSpacingToDiameter[] = "Roughness Element Spacing to Inside Diameter (L/Di)";
inline constexpr char kRoughenedDiameter[] = "Diameter of Roughened Section";
inline constexpr char kHeightToDiameter[] = "Roughness Element Height to Inside Diameter (h/Di)";
// Pi is the inside perimeter here, not the number 3.14159. A 4 ft circular pipe has a perimeter of
// about 12.57 ft, so a roughened length of 6 ft gives a ratio of about 0.48.
inline constexpr char kLengthToPerimeter[] = "Roughness Length to Inside Perimeter (Lr/Pi)";
inline constexpr char kRoughenedHeight[] = "Height of Roughened Section";
// Ri is a hydraulic radius, flow area over wetted perimeter, not half the diameter. A circular
// pipe of 4 ft diameter running full has a hydraulic radius of 1 ft, not 2 ft.
inline constexpr char kHeightToRadius[] = "Roughness Element Height to Hydraulic Radius (h/Ri)";
inline constexpr char kEnlargedDiameter[] = "Diameter of enlarged culvert";
// The wording allows a height equal to the culvert's, so a check that goes with it must accept
// equality.
inline constexpr char kTumblingHeight[] = "Height (Equal to or Greater than Culvert Height)";
// external
inline constexpr char kDropHeight[] = "Required Drop Height (Ho)";
inline constexpr char kNewChannelSlope[] = "New Channel Slope to be used with Drop Structures";
inline constexpr char kBoxInletLength[] = "Length of the Box Inlet (L1)";
inline constexpr char kBoxInletWidth[] = "Width of the Box Inlet (W2)";
inline constexpr char kBasinEndWidth[] = "Width of Downstream End of Stilling Basin (W3)";
// Z is the length over which the wall moves out by 1. With Z = 3 the basin widens 1 ft on a side
// over 3 ft of length, and a larger Z means a gentler flare. That is why kFlareNote sets a lower
// limit and not an upper one.
inline constexpr char kFlare[] = "Flare of Stilling Basin (1 Lateral: Z Long)";
inline constexpr char kToeToBox[] = "Length from Toe of Dike to Box Inlet (W4)";
inline constexpr char kEstimatedDrop[] = "Estimate for the Vertical Drop Height";
inline constexpr char kBasinWidth[] = "Basin Width";
inline constexpr char kSidewallFlare[] = "Sidewall Flare";
inline constexpr char kD50[] = "D50 of the Riprap Mixture";
inline constexpr char kDMax[] = "DMax of the Riprap Mixture";
inline constexpr char kBaffleRatio[] =
    "Ratio of Baffle Block Height to Block Distance from the Culvert";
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
// The volume units exist in two spellings, "ft3" here and "ft^3" in kCubicFeetShown. Code that
// compares unit texts must use the spelling that was written.
inline constexpr char kCubicFeet[] = "ft3";
inline constexpr char kCubicMetres[] = "m3";
inline constexpr char kCubicFeetShown[] = "ft^3";
inline constexpr char kCubicMetresShown[] = "m^3";

// ---- external design pages ----
inline constexpr char kWarningLabel[] = "Warning:";
inline constexpr char kRequiredDropHeight[] = "Required drop height";
// Takes four arguments in order: lower limit, its unit, upper limit, its unit. Plain %lf prints
// six decimals, so 1.5 and 3 with "ft" give "1.500000 ft <= drop height <= 3.000000 ft". An
// integer passed for a %lf is undefined behaviour.
inline constexpr char kDropHeightNote[] = "%lf %s <= drop height <= %lf %s";
inline constexpr char kWidthOfBoxInlet[] = "Width of the Box Inlet";
inline constexpr char kBoxInletWidthNote[] = "%lf %s <= Width of the Box Inlet <= %lf %s";
inline constexpr char kFlareOfBasin[] = "Flare of Stilling Basin";
inline constexpr char kFlareNote[] = "The Z value for Flare must be >= %lf";
inline constexpr char kChannelDepth[] = "Channel Depth";
inline constexpr char kChannelVelocity[] = "Channel Velocity";
inline constexpr char kChannelSlope[] = "Channel Slope";
inline constexpr char kDepthWeirControl[] = "Depth Weir Control";
inline constexpr char kDepthWallControl[] = "Depth Wall Control";
inline constexpr char kBasinDimension[] = "Basin Dimension (L=Length)";
inline constexpr char kBoxWeirToWall[] = "Box Weir to Wall (L1)";
inline constexpr char kBoxWallToFlare[] = "Box Wall to Flare (L2)";
inline constexpr char kBoxFlareToEnd[] = "Box Flare to End (L3)";
inline constexpr char kBoxWidthW2[] = "Box Width (W2) ";  // the trailing blank is the label's
inline constexpr char kBasinExitWidthW3[] = "Basin Exit Width (W3)";
inline constexpr char kBasinExitDepthY3[] = "Basin Exit Depth (Y3)";
// The sum of the three box lengths above: L1 = 8, L2 = 5 and L3 = 12 give 25.
inline constexpr char kTotalLengthL123[] = "Total Length (L1+L2+L3)";
inline constexpr char kHeadwallDimensions[] = "Dimensions of Headwall";
inline constexpr char kWidthW1[] = "Width (W1)";
inline constexpr char kToeToBoxW4[] = "Toe to Box (W4)";
inline constexpr char kLongitudinalSills[] = "No. Longitudinal Sills";
inline constexpr char kEndSillHeightH4[] = "End Sill Height (H4)";
inline constexpr char kSideWallHeightH3[] = "Side Wall Height (H3)";
inline constexpr char kWeirDepthYc[] = "Weir Depth (Yc)";
inline constexpr char kWeirVelocityVc[] = "Weir Velocity (Vc)";
inline constexpr char kWeirDropHo[] = "Weir Drop (Ho)";
// L1, L2 and L3 are used again here for other distances than in the box inlet labels above, where
// L1 runs from weir to wall. The symbol alone therefore doesn't identify a row.
inline constexpr char kDropToNappe[] = "Drop to Nappe (L1)";
inline constexpr char kNappeToBlock[] = "Nappe to Block (L2)";
inline constexpr char kBlockToEndsill[] = "Block to Endsill (L3)";
// A running distance, not a further piece: with L1 = 6 and L2 = 4 the block stands 10 from the
// drop. Adding this row to L1, L2 and L3 would count the first two twice.
inline constexpr char kDropToBlock[] = "Drop to Block (L1 + L2)";
inline constexpr char kTotalLengthLb[] = "Total Length (LB)";
inline constexpr char kBasinWidthWb[] = "Basin Width (WB)";
// The 5 is fixed wording with no %d to fill, so a design with another number of blocks would need
// another text.
inline constexpr char kFloorBlocks[] = "Dimensions of 5 Floor Blocks";
inline constexpr char kHeightBh[] = "Height (BH)";
inline constexpr char kWidthBw[] = "Width (BW))";  // as the label has always read
inline constexpr char kSpacingWs[] = "Spacing (WS)";
inline constexpr char kEndSillHeightSh[] = "End Sill Height (SH)";
inline constexpr char kSideWallHeightSwh[] = "Side Wall Height (SWH)";
// stilling basins
inline constexpr char kMaxWidthNoteSi[] = "Maximum Allowable Width is %.3lf meters";
inline constexpr char kMaxWidthNoteUs[] = "Maximum Allowable Width is %.3lf feet";
inline constexpr char kSidewallFlareNote[] = "Steepest Allowable Sidewall Flare is 2H:1V (H > 2.0)";
// Completes a horizontal-to-vertical ratio when a number stands before it: 3 followed by this text
// reads as 3H:1V. A larger number means a flatter slope.
inline constexpr char kHorizontalPerVertical[] = "H:1V";
inline constexpr char kBasinDepthY1[] = "Basin Depth (Y1)";
inline constexpr char kBasinVelocityV1[] = "Basin Velocity (V1)";
inline constexpr char kBasinDepthY2[] = "Basin Depth (Y2)";
inline constexpr char kExitWidthWb3[] = "Exit Width (WB3)";
inline constexpr char kExitVelocityVbVn[] = "Exit Velocity (VB=VN)";
inline constexpr char kTotalLengthL[] = "Total Length (L)";
inline constexpr char kTransitionLt[] = "Transition (LT)";
inline constexpr char kBasinLengthLb[] = "Basin Length (LB)";
inline constexpr char kSlopeLengthLs[] = "Slope Length (LS)";
inline constexpr char kCulvertExitZ0[] = "Culvert Exit (Z0)";
inline constexpr char kBasinFloorUsbr3[] = "Basin Floor (Z1-Z2)";
// One character away from kBasinFloorUsbr3. The equals sign states that both ends of the floor
// have the same elevation, so the text suits a level floor.
inline constexpr char kBasinFloorLevel[] = "Basin Floor (Z1=Z2)";
inline constexpr char kBasinExitZ3[] = "Basin Exit (Z3)";
// Needs an int. With 6 it becomes "Number of Chute Blocks is 6", so the finished text differs from
// this constant, and a search for the constant itself doesn't find it.
inline constexpr char kChuteBlocksCount[] = "Number of Chute Blocks is %d";
inline constexpr char kChuteBlockHeightH3[] = "Chute Block Height (H3)";
inline constexpr char kChuteBlockWidthW3[] = "Chute Block Width (W3)";
inline constexpr char kChuteBlockSpacesW4[] = "Chute Block Spaces (W4)";
inline constexpr char kBaffleBlocksCount[] = "Number of Baffle Blocks is %d";
inline constexpr char kBaffleBlockHeightH1[] = "Baffle Block Height (H1)";
inline constexpr char kBaffleBlockWidthW1[] = "Baffle Block Width (W1)";
inline constexpr char kBaffleBlockSpacesW2[] = "Baffle Block Spaces (W2)";
inline constexpr char kEndSillH4[] = "End Sill (H4)";
inline constexpr char kSafChuteBlocksCount[] = "Number of Chute Blocks (No): %d";
// The chute blocks are H1, W1 and W2 in this set but H3, W3 and W4 in the set above, where H1, W1
// and W2 belong to the baffle blocks. Mixing the sets would label a chute block with a baffle
// block's symbol.
inline constexpr char kChuteBlockHeightH1[] = "Chute Block Height (H1)";
inline constexpr char kChuteBlockWidthW1[] = "Chute Block Width (W1)";
inline constexpr char kChuteBlockSpacesW2[] = "Chute Block Spaces (W2)";
inline constexpr char kSafBaffleBlocksCount[] = "Number of Baffle Blocks (No): %d";
inline constexpr char kBaffleBlockLocation[] = "Baffle Block Location";
// CSU basin
inline constexpr char kBasinDepthYa[] = "Basin Depth (YA)";
inline constexpr char kBasinVelocityVa[] = "Basin Velocity (VA)";
inline constexpr char kFirstRowW0[] = "1st Row at 2 (W0)";
inline constexpr char kDivergence[] = "Divergence (1:Ue)";
inline constexpr char kBasin[] = "Basin";
inline constexpr char kBasinDragCoefficient[] = "Basin Drag Coefficient (CB)";
inline constexpr char kBasinDepthYb[] = "Basin Depth (YB)";
inline constexpr char kBasinVelocityVb[] = "Basin Velocity (VB)";
// The pattern fills in just the ratio; the row count is fixed wording, as is the 14 in
// kElementsHeading. A ratio of 8 gives "4 Rows with Spacing L/H = 8.000000".
inline constexpr char kRowSpacingHeading[] = "4 Rows with Spacing L/H = %lf";
inline constexpr char kRowSpacing[] = "Row Spacing";
inline constexpr char kElementsHeading[] = "14 Elements with H/YA = %lf";
inline constexpr char kHeight[] = "Height";
// One value serves for two dimensions: 1.5 ft means elements 1.5 ft wide with gaps of 1.5 ft
// between them.
inline constexpr char kWidthEqualsSpacing[] = "Width = Spacing";
// kExitDepthYcUpper differs from this just in its capital C, so the two are different keys in a
// comparison that respects case.
inline constexpr char kExitDepthYc[] = "Exit Depth (Yc)";
inline constexpr char kExitVelocityVc[] = "Exit Velocity (Vc)";
// riprap basin
inline constexpr char kOutletVelocityCondition[] =
    "Condition to be used to Compute Basin Outlet Velocity";
// Takes a number and then its unit text: 0.75 with "ft" ends in "D50 = 0.750 ft". At that stone
// size the pool depth HS is twice D50, here 1.5 ft.
inline constexpr char kD50Note[] = "Minimum HS/D50 = 2 is Obtained if D50 = %1.3lf %s";
inline constexpr char kBrinkDepth[] = "Brink Depth";
inline constexpr char kBrinkVelocity[] = "Brink Velocity";
inline constexpr char kDepthYe[] = "Depth (YE)";
inline constexpr char kRiprapThickness[] = "Riprap Thickness";
inline constexpr char kRiprapForeslope[] = "Riprap Foreslope";
inline constexpr char kCheckHsD50[] = "Check HS/D50";
// By this wording 2.0 itself isn't enough. HS = 1.5 with D50 = 0.5 gives 3 and passes, while HS =
// 1.0 gives exactly 2 and doesn't.
inline constexpr char kHsD50Note[] = "OK if HS/D50 > 2.0";
// Unlike D50/YE below, this ratio has a text apart from its sub-heading kCheckHsD50, so an exact
// search for the ratio doesn't stop at the sub-heading.
inline constexpr char kHsD50[] = "HS/D50";
inline constexpr char kHsD50Check[] = "HS/D50 Check";
inline constexpr char kHsD50Ok[] = "HS/D50 is OK";
inline constexpr char kHsD50NotOk[] = "HS/D50 is NOT OK";
// Since two rows carry this text, a lookup by text alone can't tell them apart and must also use
// their position.
inline constexpr char kCheckD50Ye[] = "Check D50/YE";  // both the sub-heading and the ratio row
inline constexpr char kD50YeNote[] = "OK if 0.1 < D50/YE < 0.7";
inline constexpr char kD50YeCheck[] = "D50/YE Check";
inline constexpr char kD50YeOk[] = "D50/YE is OK";
inline constexpr char kD50YeNotOk[] = "D50/YE is NOT OK";
inline constexpr char kApronLength[] = "Apron Length";
inline constexpr char kPoolLength[] = "Pool Length";
inline constexpr char kPoolDepthHs[] = "Pool Depth (HS)";
inline constexpr char kTwYe[] = "TW/YE";
inline constexpr char kAverageVelocityTw[] = "Average Velocity with TW";
inline constexpr char kAverageVelocityYc[] = "Average Velocity with Yc";
inline constexpr char kDownstreamRiprap[] = "Downstream Riprap for High TW";
// LB is the basin length, not pounds, and the %d needs an int. For a basin 30 ft long, "Distance:
// 2 LB" means 60 ft.
inline constexpr char kDistanceHeading[] = "Distance: %d LB";
inline constexpr char kVelocity[] = "Velocity";
inline constexpr char kSize[] = "Size";
// Contra Costa basin
inline constexpr char kBaffleHeightRatioHeading[] = "Baffle Block Height Ratio";
inline constexpr char kBaffleRatioRangeNote[] = "2.5 < Baffle Block Height Ratio < 7";
inline constexpr char kBaffleRatioOptimumNote[] = "Optimum Baffle Block Height Ratio = 3.5";
inline constexpr char kEndSillRatioHeading[] = "End Sill Height to Maximum Depth Ratio";
inline constexpr char kMaxDepthNoteSi[] = "Maximum Depth in the Dissipator is %.3lf meters";
inline constexpr char kMaxDepthNoteUs[] = "Maximum Depth in the Dissipator is %.3lf feet";
inline constexpr char kEndSillRangeNote[] = "0.06 < End Sill Height to Max Depth Ratio < 0.1";
inline constexpr char kEndSillRecommendedNote[] =
    "0.1 is Recommended for End Sill Height to Max Depth Ratio";
inline constexpr char kChannelWidthNoteSi[] = "Channel Width is %.3lf meters";
inline constexpr char kChannelWidthNoteUs[] = "Channel Width is %.3lf feet";
// Takes two numbers and no units, unlike kDropHeightNote, so a unit text passed between them would
// land on the second %lf. Limits of 10 and 20 give "10.000 < Basin Width < 20.000".
inline constexpr char kBasinWidthRangeNote[] = "%1.3lf < Basin Width < %1.3lf";
inline constexpr char kChannelWidthRecommendedNote[] =
    "Channel Width is Recommended for Basin Width";
inline constexpr char kExitWidthW3[] = "Exit Width (W3)";
inline constexpr char kExitDepthYcUpper[] = "Exit Depth (YC)";
inline constexpr char kExitVelocityVbVc[] = "Exit Velocity (VB=VC)";
// Labels such as "Height (H1)" don't say which part they measure. The sub-headings for the first
// baffle, second baffle and end sill supply that, so a row moved out of its group loses its
// meaning.
inline constexpr char kFirstBaffle[] = "First Baffle";
inline constexpr char kHeightH1[] = "Height (H1)";
inline constexpr char kWidthWb[] = "Width (WB)";
inline constexpr char kSpaceL1[] = "Space (L1)";
inline constexpr char kSecondBaffle[] = "Second Baffle";
inline constexpr char kHeightH2[] = "Height (H2)";
inline constexpr char kSpaceL2[] = "Space (L2)";
inline constexpr char kEndSill[] = "End Sill";
inline constexpr char kHeightH3[] = "Height (H3)";
inline constexpr char kTopWidthW3[] = "Top Width (W3)";
inline constexpr char kLocationL3[] = "Location (L3)";
// hook basin
inline constexpr char kShapeOfDissipator[] = "Shape of Dissipator";
inline constexpr char kFlareAngleNote[] = "Recommended Flare Angle is 5.5 Degrees";
inline constexpr char kDegrees[] = "degrees";
inline constexpr char kDownstreamWidthNote[] =
    "Downstream Width must be greater than Culvert Width";
// For a basin length LB of 40 ft this places the A-hooks between 30 and 32 ft.
inline constexpr char kAHookLengthNote[] = "0.75 < L1/LB < 0.80";
inline constexpr char kAHookWidthHeading[] = "Ratio of Width to A-hooks over Total Basin Length";
inline constexpr char kAHookWidthNote[] = "0.66 < W2/W1 < 0.70";
// For the same 40 ft basin this gives 33.2 to 35.6 ft. The two ranges don't overlap, so the
// B-hooks lie downstream of the A-hooks.
inline constexpr char kBHookLengthNote[] = "0.83 < L2/LB < 0.89";
// Takes the limit and then its unit text: 12.5 with "ft" ends in "12.50 ft".
inline constexpr char kBottomWidthNote[] = "Width can be no larger than %1.2lf %s";
inline constexpr char kBasinDepthH6[] = "Basin Depth (H6)";
inline constexpr char kBasinWidthW6[] = "Basin Width (W6)";
inline constexpr char kBasinSideFlare[] = "Basin Side Flare";
inline constexpr char kBasinSideSlopeResult[] = "Basin Side Slope";
inline constexpr char kExitDepthYb[] = "Exit Depth (YB)";
inline constexpr char kExitVelocityVb[] = "Exit Velocity (VB)";
inline constexpr char kHookDimensions[] = "Hook Dimensions";
inline constexpr char kHeightToCenterH1[] = "Height to Center (H1)";
inline constexpr char kHeightToTipH2[] = "Height to Tip (H2)";
inline constexpr char kHeightToTopH3[] = "Height to Top (H3)";
inline constexpr char kWidthW4[] = "Width (W4)";
inline constexpr char kRadiusR[] = "Radius (R)";
inline constexpr char kHookSpacing[] = "Hook Spacing";
inline constexpr char kWidthAtFirstHookW1[] = "Width at 1st Hook (W1)";
inline constexpr char kWidthBetweenFirstW2[] = "Width between 1st (W2)";
inline constexpr char kWidthFirstToSecondW3[] = "Width 1st to 2nd (W3)";
inline constexpr char kLengthToFirstTwoL1[] = "Length to 1st 2 (L1)";
inline constexpr char kLengthToSecondL2[] = "Length to 2nd (L2)";
inline constexpr char kEndSillWeirH4[] = "End Sill Height Weir (H4)";
inline constexpr char kEndSillTopH5[] = "End Sill Height Top (H5)";
inline constexpr char kEndSillSlotW5[] = "End Sill Slot Width (W5)";
// USBR Type VI basin
inline constexpr char kBasinHeightH1[] = "Basin Height (H1)";
inline constexpr char kBasinLengthL[] = "Basin Length (L)";
inline constexpr char kBasinTopW1[] = "Basin Top (W1)";
inline constexpr char kExitEnergyHb[] = "Exit Energy (HB)";
inline constexpr char kBaffleDimensions[] = "Baffle Dimensions";
inline constexpr char kHeightToBottomH3[] = "Height to Bottom (H3)";
inline constexpr char kHeightBaffleH2[] = "Height baffle (H2)";
inline constexpr char kThicknessTopT1[] = "Thickness Top (T1)";
inline constexpr char kThicknessBaffleT3[] = "Thickness Baffle (T3)";
inline constexpr char kMiscellaneousDimensions[] = "Miscellaneous Dimensions";
inline constexpr char kThicknessBottomT2[] = "Thickness Bottom (T2)";
inline constexpr char kThicknessBackT4[] = "Thickness Back (T4)";
inline constexpr char kThicknessFilletsT5[] = "Thickness Fillets (T5)";
inline constexpr char kLengthToBaffleL1[] = "Length to Baffle (L1)";
inline constexpr char kLengthToSillL2[] = "Length to Sill (L2)";
// The sill symbols shift between basins: here H3 is the weir and H4 the top, while the hook basin
// uses H4 for the weir and H5 for the top. In this set H3 also appears in "Height to Bottom (H3)",
// so match the whole label, not the symbol.
inline constexpr char kEndSillWeirH3[] = "End Sill Height Weir (H3)";
inline constexpr char kEndSillTopH4[] = "End Sill Height Top (H4)";
inline constexpr char kEndSillWingWallW2[] = "End Sill Wing Wall (W2)";
inline constexpr char kFtPerFt[] = "ft/ft";
inline constexpr char kMPerM[] = "m/m";

// ---- internal dissipator design page ----
inline constexpr char kInternalDissipatorData[] = "Internal Dissipator Data";
// Has the same characters as kFtPerFt, as kMetresPerMetre has the same as kMPerM. A text
// comparison can't tell which constant was used, and changing one alone would make the two pages
// differ.
inline constexpr char kFeetPerFoot[] = "ft/ft";
inline constexpr char kMetresPerMetre[] = "m/m";
// Pass this as an argument to %s, not as a format: a lone percent sign is an incomplete
// conversion, and printf's behaviour is then undefined.
inline constexpr char kPercent[] = "%";
// shared by the kinds
inline constexpr char kDissipatorHeight[] = "Dissipator Height";
inline constexpr char kOpeningHeight[] = "Opening Height";
inline constexpr char kExitDepthYLow[] = "Exit Depth (YLow)";
inline constexpr char kSpaceToFirst[] = "Space to First Element (L/2)";
inline constexpr char kSpaceBetween[] = "Space Between Elements (L)";
inline constexpr char kSpaceAtEnd[] = "Space At End (L/2)";
// Small h, where kHeightUpperH has a capital H. A search that ignores case would confuse the two.
inline constexpr char kHeightLowerH[] = "Height (h)";
// tumbling flow
inline constexpr char kMinimumDiameterNote[] = "Minimum Diameter = %lf";
inline constexpr char kMaximumDiameterNote[] = "Maximum Diameter = %lf";
inline constexpr char kDiameterRing[] = "Diameter Ring";
inline constexpr char kDiameterOpening[] = "Diameter Opening";
inline constexpr char kRoughnessElementSpacing[] = "Roughness Element Spacing";
// Follows from the spacing rows: half a space before the first element, four spaces between five
// elements and half a space at the end. With L = 4 ft that is 2 + 16 + 2 = 20 ft, which is 5L.
inline constexpr char kTotalLength5L[] = "Total Length (5L)";
inline constexpr char kRoughnessElementDimension[] = "Roughness Element Dimension";
inline constexpr char kSpacingHeightHeading[] = "Roughness Spacing/Height Ratio";
// An element 0.5 ft high gives a spacing L of 4.25 ft with the ratio 8.5 and 5 ft with the ratio
// 10.
inline constexpr char kSpacingTimesNote[] = "L = 8.5 or 10 Times the Element Height";
inline constexpr char kHeightHeading[] = "Height";
// The blank after the number stays in the finished text, so 4.5 gives "Minimum Culvert Height =
// 4.500 " with a blank at the end. An exact comparison has to include it.
inline constexpr char kMinimumHeightNote[] = "Minimum Culvert Height = %1.3lf ";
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
// Takes the slope and then its unit text, so 0.05 with "ft/ft" reads "0.0500 ft/ft". The blank
// closing the first literal separates "flatter" from "slope." once the pieces are joined.
inline constexpr char kSupercriticalNote[] =
    "The new channel slope of %1.4lf %s that you have entered is a supercritical slope.  Please enter a flatter "
    "slope.";
inline constexpr char kChannelYc[] = "Channel (Yc)";
inline constexpr char kApronVelocityVb[] = "Apron Velocity (VB)";
inline constexpr char kApronDropHd[] = "Apron Drop (HD)";
inline constexpr char kBaffleApronDimensions[] = "Baffle Apron Dimensions (L=Length)";
inline constexpr char kBaffleToBaffle[] = "Baffle to Baffle (L)";
inline constexpr char kTotalLengthLc[] = "Total Length (LC)";
// The total length divided by the baffle spacing: LC = 40 ft and L = 8 ft give 5 rows.
inline constexpr char kNumberOfRowsLc[] = "Number of Rows (LC/L)";
inline constexpr char kApronWidthWb[] = "Apron Width (WB)";
inline constexpr char kApronHeightSwh[] = "Apron Height (SWH)";
inline constexpr char kApronSlopeResult[] = "Apron Slope";
inline constexpr char kBaffleBlockDimensions[] = "Baffle Block Dimensions";
inline constexpr char kUsbr9WidthBw[] = "Width (BW)";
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
// This ratio needs an int, while kElementSpacingLDi above takes a double. Passing a double to %d
// is undefined behaviour, so the two patterns can't share one argument.
inline constexpr char kElementSpacingLh[] = "Element Spacing (L/h) = %d";
// N is the number of rows, so the length is L times N: 5 rows at a spacing of 4 ft take 20 ft.
inline constexpr char kTotalLengthLN[] = "Total Length (L)N";
// Two decimals hide much of a small ratio: 0.012 is shown as "0.01". Keep the calculated value for
// checks instead of reading it back from this text. The next pattern differs just in Ri for Di.
inline constexpr char kElementDimensionsHDi[] = "Element Dimensions (h/Di) = %1.2lf";
inline constexpr char kElementDimensionsHRi[] = "Element Dimensions (h/Ri) = %1.2lf";
// Written with P, while the input label kLengthToPerimeter has Pi, so a search for "Lr/Pi" doesn't
// find this row.
inline constexpr char kRatioLrP[] = "Ratio (Lr/P)";
inline constexpr char kFullFlowCheck[] = "Full Flow Capacity Check";
inline constexpr char kDischarge[] = "Discharge";
inline constexpr char kManningsN[] = "Manning's n";
inline constexpr char kHeightStatus[] = "Height Status";
inline constexpr char kHeightOk[] = "Height is OK (Q Full > Q)";
inline constexpr char kIncreaseHeight[] = "Increase Height (Q Full > Q)";

}  // namespace Text
}  // namespace EnergyDis
