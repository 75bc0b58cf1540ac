// The external design page of the five streambed-level structures: CSU, riprap, Contra Costa,
// hook and USBR Type VI basins.
#include "dialogs/energy/energy_texts.h"
#include "dialogs/energy/external_design_page.h"
#include "ui/grid/sheet_rows.h"
#include "ui/grid/spreadsheet.h"

namespace EnergyDis {

namespace {
// These ids are passed to the dialog's GetChoiceList, so each must keep naming the list that the
// dialog holds under that number; a changed id would put another list's entries in the row.
constexpr int kRiprapConditionList = 9;
constexpr int kHookWallList = 10;
constexpr int kHookSlopeList = 11;
constexpr int kCsuOptionList = 12;
// The comparison is strict: a ratio of exactly 2.0 is reported as not OK, 2.01 as OK.
constexpr double kMinPoolDepthRatio = 2.0;    // HS / D50 above it is OK
// The two D50 limits are treated differently: 0.1 itself fails, while 0.7 itself passes.
constexpr double kMinD50Ratio = 0.1;          // D50 / YE above it ...
constexpr double kMaxD50Ratio = 0.7;          // ... and up to it is OK
// The limit belongs to the table: at exactly 0.75 the downstream rows are written, at 0.74 they
// are not.
constexpr double kHighTailwaterRatio = 0.75;  // TW / YE from which the downstream table shows
// Distances count from 1, so the getters for downstream velocity and size are called with 1, 2, 3
// and 4.
constexpr int kDownstreamDistances = 4;       // basin lengths below the basin
}  // namespace

// ---- CSU basin ----

void ExternalDesignPage::Csu(qv7Energy::EDissSlCsu& csu) {
  // A true result ends the page here, before anything is computed or any input row is written.
  if (Infeasible(csu)) return;
  using namespace Text;
  // The options exist only after the computation: it comes before the inputs.
  if (!ComputeOrFail(csu)) return;
  InputHeading(kInputData);
  // One number serves twice: it selects the entry in the option list and it picks the alternative
  // in the getters below. The list must therefore keep the order in which the alternatives are
  // numbered. It is read after the computation because the alternatives come from there.
  const int k = csu.Data().GetSelectedAlternative();
  m_dialog.AppendChoice(kInterimDesign, m_dialog.GetChoiceList(kCsuOptionList), k);
  m_dialog.AppendHeading(kResults);
  // The third argument tells results from inputs throughout this page: true on the rows below a
  // results heading, false on the values the user enters. The interim depth and velocity and the
  // first row width are read without k, so they stay the same whichever option is selected; the
  // divergence is the first value that depends on it.
  Length(kBasinDepthYa, csu.Data().GetInterimDepth(), true);
  Velocity(kBasinVelocityVa, csu.Data().GetInterimVelocity(), true);
  Length(kFirstRowW0, csu.GetFirstRowWidth(m_crossing), true);
  Plain(kDivergence, csu.Data().GetDivergence(k), true);
  m_dialog.AppendSubHeading(kBasin);
  Length(kBasinWidthWb, csu.Data().GetBasinWidth(k), true, true);
  Length(kBasinLengthLb, csu.Data().GetBasinLength(k), true, true);
  Plain(kBasinDragCoefficient, csu.Data().GetBasinDragCoefficient(k), true, true);
  Length(kBasinDepthYb, csu.Data().GetBasinDepthB(k), true, true);
  Velocity(kBasinVelocityVb, csu.Data().GetBasinVelocityB(k), true, true);
  // The ratio in this heading and the one in the elements heading are read for the same k as the
  // rows beneath them. Another index would put one option's ratio above another option's
  // dimensions.
  m_dialog.AppendSubHeading(FormatText(kRowSpacingHeading, csu.Data().GetRowSpacingRatio(k)));
  Length(kRowSpacing, csu.Data().GetRowSpacing(k), true, true);
  m_dialog.AppendSubHeading(FormatText(kElementsHeading, csu.Data().GetElementHeightRatio(k)));
  Length(kHeight, csu.Data().GetElementHeight(k), true, true);
  Length(kWidthEqualsSpacing, csu.Data().GetElementWidth(k), true, true);
  // The fourth argument is left out again, which returns the exit values to the level of the first
  // result rows instead of listing them under the elements heading.
  Length(kExitDepthYc, csu.Data().GetExitDepth(k), true);
  Velocity(kExitVelocityVc, csu.Data().GetExitVelocity(k), true);
}

// ---- riprap basin ----

void ExternalDesignPage::Riprap(qv7Energy::EDissSlRiprap& riprap) {
  // The order of steps differs from the CSU page: the choices here do not depend on the
  // computation, so the inputs come first and stay visible when the computation fails.
  if (Infeasible(riprap)) return;
  using namespace Text;
  InputHeading(kInputData);
  m_dialog.AppendChoice(kOutletVelocityCondition, m_dialog.GetChoiceList(kRiprapConditionList),
                        riprap.Data().GetVelocityCondition());
  m_dialog.AppendSubHeading(kD50);
  // Also refreshes the brink values that the results show.
  const double d50 = riprap.ComputeD50(m_crossing, m_flow);
  // The note carries the size just computed for this crossing and flow, while the next row shows
  // the stored D50 the user works with. The two may differ, and nothing here copies the one into
  // the other.
  Note(FormatText(kD50Note, Shown(d50), LengthUnit()));
  Length(kD50, riprap.Data().GetD50(), false, true);
  Length(kDMax, riprap.Data().GetDMax(), false, true);
  // On failure the page ends with the inputs in place and no results heading, so no result of an
  // earlier run is shown as if it belonged to the present inputs.
  if (!ComputeOrFail(riprap)) return;
  m_dialog.AppendHeading(kResults);
  RiprapResults(riprap.Data());
}

// Formats stored values and computes nothing, so the caller must have run both ComputeD50, which
// supplies the brink values, and a successful Compute. The two ratio checks only choose a text and
// a colour: a failed check does not stop the rows that follow.
void ExternalDesignPage::RiprapResults(qv7Energy::EDissSlRiprapData& riprap) {
  using namespace Text;
  CSpreadSheetZOLT& grid = m_dialog.Sheet();
  // Writes one verdict row. The lambda captures by reference and is used only inside this
  // function, while the grid and the page are alive.
  auto check = [&](const char* label, bool ok, const char* okText, const char* notOkText) {
    const int row = m_dialog.AppendText(label, ok ? okText : notOkText, "", true);
    // The row number returned by AppendText is needed here because only the verdict cell, column
    // 1, turns red; the label keeps its colour. A passed check leaves the default colour.
    if (!ok) SetCellTextColor(grid, row, 1, g_colorRed);
  };
  Length(kBrinkDepth, riprap.GetBrinkDepth(), true);
  Velocity(kBrinkVelocity, riprap.GetBrinkVelocity(), true);
  Length(kDepthYe, riprap.GetEquivalentDepth(), true);
  Length(kRiprapThickness, riprap.GetRiprapThickness(), true);
  Length(kRiprapForeslope, riprap.GetRiprapForeslope(), true, false, 4);
  m_dialog.AppendSubHeading(kCheckHsD50);
  Note(kHsD50Note);
  // The ratio is read once and used for both the number and the verdict, so the two rows cannot
  // disagree. The verdict uses the full value, not the rounded text: 2.0004 passes even where the
  // cell would read 2.000.
  const double poolRatio = riprap.GetPoolDepthOverD50();
  Plain(kHsD50, poolRatio, true, true);
  check(kHsD50Check, poolRatio > kMinPoolDepthRatio, kHsD50Ok, kHsD50NotOk);
  m_dialog.AppendSubHeading(kCheckD50Ye);
  Note(kD50YeNote);
  const double d50Ratio = riprap.GetD50OverDepth();
  Plain(kCheckD50Ye, d50Ratio, true, true);
  // Both limits must hold. A ratio of 0.1 fails the first comparison, 0.4 passes both, 0.7 passes
  // through the equality in the second, and 0.71 fails it.
  check(kD50YeCheck, d50Ratio > kMinD50Ratio && d50Ratio <= kMaxD50Ratio, kD50YeOk, kD50YeNotOk);
  Length(kBasinLengthLb, riprap.GetBasinLength(), true);
  Length(kBasinWidth, riprap.GetBasinWidth(), true);
  Length(kApronLength, riprap.GetApronLength(), true);
  Length(kPoolLength, riprap.GetPoolLength(), true);
  Length(kPoolDepthHs, riprap.GetPoolDepth(), true);
  Plain(kTwYe, riprap.GetTailwaterOverDepth(), true);
  Length(kTailwaterDepthTw, riprap.GetTailwaterDepthUsed(), true);
  Velocity(kAverageVelocityTw, riprap.GetAverageVelocityWithTailwater(), true);
  Length(kCriticalDepthYc, riprap.GetCriticalDepth(), true);
  Velocity(kAverageVelocityYc, riprap.GetAverageVelocityWithCriticalDepth(), true);
  // Rows needed at any tailwater have to stand above this line, because the return skips the rest
  // of the function. With TW / YE of 0.6 the page ends at the critical depth values; with 0.8 the
  // four downstream blocks follow.
  if (riprap.GetTailwaterOverDepth() < kHighTailwaterRatio) return;
  m_dialog.AppendSubHeading(kDownstreamRiprap);
  // Each pass writes a heading and two rows, and the same k goes into the heading and both
  // getters. For k = 3 the block gives the velocity and rock size at three basin lengths.
  for (int k = 1; k <= kDownstreamDistances; ++k) {
    m_dialog.AppendSubHeading(FormatText(kDistanceHeading, k));
    Velocity(kVelocity, riprap.GetDownstreamVelocity(k), true, true);
    Length(kSize, riprap.GetDownstreamRiprapSize(k), true, true);
  }
}

// ---- Contra Costa basin ----

void ExternalDesignPage::ContraCosta(qv7Energy::EDissSlContraCosta& basin) {
  using namespace Text;
  // The checks refresh the reasons, but the basin is designed whatever they find.
  basin.CheckLimitations(m_crossing, m_flow);
  InputHeading(kInputData);
  m_dialog.AppendSubHeading(kBaffleHeightRatioHeading);
  Note(kBaffleRatioRangeNote);
  Note(kBaffleRatioOptimumNote);
  Plain(kBaffleRatio, basin.Data().GetBaffleHeightRatio(), false, true);
  m_dialog.AppendSubHeading(kEndSillRatioHeading);
  // The wording is chosen by unit system and the number passes through Shown. Both must follow the
  // same system, or a metric sentence would carry a value in feet.
  Note(FormatText(m_si ? kMaxDepthNoteSi : kMaxDepthNoteUs,
                  Shown(basin.GetMaxDepth(m_crossing, m_flow))));
  Note(kEndSillRangeNote);
  Note(kEndSillRecommendedNote);
  Plain(kEndSillRatio, basin.Data().GetEndSillRatio(), false);
  m_dialog.AppendSubHeading(kBasinWidth);
  Note(FormatText(m_si ? kChannelWidthNoteSi : kChannelWidthNoteUs,
                  Shown(basin.GetChannelWidth(m_crossing))),
       LengthUnit());
  // Both limits are filled in by the call below. Starting them at zero keeps the note's values
  // defined even if the call leaves them untouched.
  double low = 0.0;
  double high = 0.0;
  basin.GetBasinWidthRange(m_crossing, m_flow, low, high);
  // Each end of the range is converted separately, and the unit stands once beside the note for
  // both.
  Note(FormatText(kBasinWidthRangeNote, Shown(low), Shown(high)), LengthUnit());
  Note(kChannelWidthRecommendedNote);
  // This is the editable width. The same stored value returns below as a read-only result and
  // again as the width of both baffles, so a change made here shows in four rows.
  Length(kBasinWidth, basin.Data().GetBasinWidth(), false, true);
  // The inputs are already on the page, so a failed computation leaves the user the fields to
  // correct.
  if (!ComputeOrFail(basin)) return;

  m_dialog.AppendHeading(kResults);
  Length(kBasinDepthY2, basin.Data().GetBasinDepth(), true);
  Length(kBasinLengthLb, basin.Data().GetBasinLength(), true);
  Length(kBasinWidthWb, basin.Data().GetBasinWidth(), true);
  // The exit width is also shown further down as the top width of the end sill: both rows read the
  // same getter and have to change together.
  Length(kExitWidthW3, basin.Data().GetExitWidth(), true);
  Length(kExitDepthYcUpper, basin.Data().GetExitDepth(), true);
  Velocity(kExitVelocityVbVc, basin.Data().GetExitVelocity(), true);
  m_dialog.AppendSubHeading(kFirstBaffle);
  Length(kHeightH1, basin.Data().GetH1(), true, true);
  // The baffles have no width of their own in the data. They span the basin, so this row and its
  // twin under the second baffle repeat the basin width.
  Length(kWidthWb, basin.Data().GetBasinWidth(), true, true);
  Length(kSpaceL1, basin.Data().GetL1(), true, true);
  m_dialog.AppendSubHeading(kSecondBaffle);
  Length(kHeightH2, basin.Data().GetH2(), true, true);
  Length(kWidthWb, basin.Data().GetBasinWidth(), true, true);
  Length(kSpaceL2, basin.Data().GetL2(), true, true);
  m_dialog.AppendSubHeading(kEndSill);
  Length(kHeightH3, basin.Data().GetEndSillHeight(), true, true);
  Length(kTopWidthW3, basin.Data().GetExitWidth(), true, true);
  Length(kLocationL3, basin.Data().GetL3(), true, true);
}

// ---- hook basin ----

void ExternalDesignPage::Hook(qv7Energy::EDissSlHook& hook) {
  if (Infeasible(hook)) return;
  using namespace Text;
  InputHeading(kInputData);
  // A stored 2 (both shapes) has no entry: the cell shows no selection.
  const int shape = hook.Data().GetWallOption();
  // The stored number is used directly as the list index and also decides which input rows follow.
  // Shape 0 gets the flare rows, shape 1 the side slope and bottom width rows, and shape 2 the
  // flare rows followed by the side slope.
  m_dialog.AppendChoice(kShapeOfDissipator, m_dialog.GetChoiceList(kHookWallList), shape);
  // Gives the downstream width, filling in a default from the crossing the first time. A width
  // that is already set is left alone, so rebuilding the page does not overwrite an entry. Reading
  // through this lambda instead of the plain getter is what makes the default appear in the field.
  auto downstreamWidth = [&] {
    if (!hook.Data().IsDownstreamWidthSet()) hook.InitDownstreamWidth(m_crossing);
    return hook.Data().GetDownstreamWidth();
  };
  // Testing against 1 rather than for 0 keeps the flare rows for a stored 2.
  const bool flare = shape != 1;
  if (flare) {
    m_dialog.AppendSubHeading(kFlareAngle);
    Note(kFlareAngleNote);
    Plain(kFlareAngle, hook.Data().GetFlareAngle(), false, true, kDegrees);
    m_dialog.AppendSubHeading(kDownstreamWidth);
    Note(kDownstreamWidthNote);
    Length(kDownstreamWidth, downstreamWidth(), false, true);
    // The hook lengths and widths are entered as ratios of two lengths. The number is the same in
    // either unit system and only the text beside it changes.
    const char* ratioUnit = m_si ? kMPerM : kFtPerFt;
    m_dialog.AppendSubHeading(kAHookLength);
    Note(kAHookLengthNote);
    Plain(kAHookLength, hook.Data().GetL1Ratio(), false, true, ratioUnit);
    m_dialog.AppendSubHeading(kAHookWidthHeading);
    Note(kAHookWidthNote);
    Plain(kAHookWidth, hook.Data().GetW2Ratio(), false, true, ratioUnit);
    m_dialog.AppendSubHeading(kBHookLength);
    Note(kBHookLengthNote);
    Plain(kBHookLength, hook.Data().GetL2Ratio(), false, true, ratioUnit);
  }
  // Only stored value 0 selects the first slope; any other value falls on the second entry, so the
  // index stays within 0 and 1.
  if (shape != 0)
    m_dialog.AppendChoice(kBasinSideSlope, m_dialog.GetChoiceList(kHookSlopeList),
                          hook.Data().GetSideSlopeChoice() == 0 ? 0 : 1);
  // This is the exact opposite of the flare branch, so one of the two runs and the downstream
  // width is asked for once. The same stored field is labelled bottom width here, with its largest
  // value for this crossing and flow in the note above it.
  if (!flare) {
    m_dialog.AppendSubHeading(kBasinBottomWidth);
    Note(FormatText(kBottomWidthNote, Shown(hook.GetMaxBasinBottomWidth(m_crossing, m_flow)),
                    LengthUnit()));
    Length(kBasinBottomWidth, downstreamWidth(), false, true, 2);
  }
  // Whichever branch ran, the downstream width has been set by now. Moving the computation above
  // the branches would run it on a new basin whose width has no default yet.
  if (!ComputeOrFail(hook)) return;
  m_dialog.AppendHeading(kResults);
  HookResults(hook, flare);
}

// Needs a successful Compute first. It takes the whole hook rather than its data because the side
// slope is asked of the hook itself. The flag repeats the decision made for the inputs, so the
// results name the same kind of side.
void ExternalDesignPage::HookResults(qv7Energy::EDissSlHook& hook, bool flareShown) {
  using namespace Text;
  Length(kBasinDepthH6, hook.Data().GetBasinDepth(), true);
  Length(kBasinLengthLb, hook.Data().GetBasinLength(), true);
  Length(kBasinWidthW6, hook.Data().GetDownstreamWidth(), true);
  // One of two rows is written, never both. For a stored shape of 2 the flag is true, so the flare
  // angle is shown here although the inputs also offered a side slope.
  if (flareShown)
    Plain(kBasinSideFlare, hook.Data().GetFlareAngle(), true, false, kDegrees, 2);
  else
    Plain(kBasinSideSlopeResult, hook.GetBasinSideSlope(), true, false, kHorizontalPerVertical, 2);
  Length(kExitDepthYb, hook.Data().GetExitDepth(), true);
  Velocity(kExitVelocityVb, hook.Data().GetExitVelocity(), true);
  m_dialog.AppendSubHeading(kHookDimensions);
  Length(kHeightToCenterH1, hook.Data().GetH1(), true, true);
  Length(kHeightToTipH2, hook.Data().GetH2(), true, true);
  Length(kHeightToTopH3, hook.Data().GetH3(), true, true);
  Length(kWidthW4, hook.Data().GetW4(), true, true);
  Length(kRadiusR, hook.Data().GetRadius(), true, true);
  m_dialog.AppendSubHeading(kHookSpacing);
  Length(kWidthAtFirstHookW1, hook.Data().GetW1(), true, true);
  Length(kWidthBetweenFirstW2, hook.Data().GetW2(), true, true);
  Length(kWidthFirstToSecondW3, hook.Data().GetW3(), true, true);
  Length(kLengthToFirstTwoL1, hook.Data().GetL1(), true, true);
  Length(kLengthToSecondL2, hook.Data().GetL2(), true, true);
  m_dialog.AppendSubHeading(kEndSill);
  Length(kEndSillWeirH4, hook.Data().GetEndSillHeight(), true, true);
  Length(kEndSillTopH5, hook.Data().GetH5(), true, true);
  Length(kEndSillSlotW5, hook.Data().GetW5(), true, true);
}

// ---- USBR Type VI basin ----

void ExternalDesignPage::Usbr6(qv7Energy::EDissSlUsbr6& basin) {
  if (Infeasible(basin)) return;
  using namespace Text;
  // This basin has no input rows, so the computation follows the feasibility test directly and the
  // page goes straight to the results.
  if (!ComputeOrFail(basin)) return;
  m_dialog.AppendHeading(kResults);
  Length(kBasinHeightH1, basin.Data().GetBasinHeight(), true);
  Length(kBasinLengthL, basin.Data().GetBasinLength(), true);
  Length(kBasinWidthWb, basin.Data().GetBasinWidth(), true);
  Length(kBasinTopW1, basin.Data().GetBasinTop(), true);
  Length(kExitDepthYc, basin.Data().GetExitDepth(), true);
  Velocity(kExitVelocityVc, basin.Data().GetExitVelocity(), true);
  Length(kExitEnergyHb, basin.Data().GetExitEnergy(), true);
  m_dialog.AppendSubHeading(kBaffleDimensions);
  // The height to the bottom of the baffle is read again for the end sill weir below. One stored
  // value fills both rows, so they are equal by construction.
  Length(kHeightToBottomH3, basin.Data().GetHeightToBottom(), true, true);
  Length(kHeightBaffleH2, basin.Data().GetBaffleHeight(), true, true);
  Length(kThicknessTopT1, basin.Data().GetThicknessTop(), true, true);
  Length(kThicknessBaffleT3, basin.Data().GetThicknessBaffle(), true, true);
  // From here on the rows describe the walls, fillets and lengths of the same computed basin; only
  // the sub-heading changes, and no further computation takes place.
  m_dialog.AppendSubHeading(kMiscellaneousDimensions);
  Length(kThicknessBottomT2, basin.Data().GetThicknessBottom(), true, true);
  Length(kThicknessBackT4, basin.Data().GetThicknessBack(), true, true);
  Length(kThicknessFilletsT5, basin.Data().GetThicknessFillets(), true, true);
  Length(kLengthToBaffleL1, basin.Data().GetLengthToBaffle(), true, true);
  Length(kLengthToSillL2, basin.Data().GetLengthToSill(), true, true);
  m_dialog.AppendSubHeading(kEndSill);
  Length(kEndSillWeirH3, basin.Data().GetHeightToBottom(), true, true);
  Length(kEndSillTopH4, basin.Data().GetEndSillTop(), true, true);
  Length(kEndSillWingWallW2, basin.Data().GetEndSillWingWall(), true, true);
}

}  // namespace EnergyDis
