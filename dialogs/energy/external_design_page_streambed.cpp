// The external design page of the five streambed-level structures: CSU, riprap, Contra Costa,
// hook and USBR Type VI basins.
#include "dialogs/energy/energy_texts.h"
#include "dialogs/energy/external_design_page.h"
#include "ui/grid/sheet_rows.h"
#include "ui/grid/spreadsheet.h"

namespace EnergyDis {

namespace {
constexpr int kRiprapConditionList = 9;
constexpr int kHookWallList = 10;
constexpr int kHookSlopeList = 11;
constexpr int kCsuOptionList = 12;
constexpr double kMinPoolDepthRatio = 2.0;    // HS / D50 above it is OK
constexpr double kMinD50Ratio = 0.1;          // D50 / YE above it ...
constexpr double kMaxD50Ratio = 0.7;          // ... and up to it is OK
constexpr double kHighTailwaterRatio = 0.75;  // TW / YE from which the downstream table shows
constexpr int kDownstreamDistances = 4;       // basin lengths below the basin
}  // namespace

// ---- CSU basin ----

void ExternalDesignPage::Csu(qv7Energy::EDissSlCsu& csu) {
  if (Infeasible(csu)) return;
  using namespace Text;
  // The options exist only after the computation: it comes before the inputs.
  if (!ComputeOrFail(csu)) return;
  InputHeading(kInputData);
  const int k = csu.GetSelectedAlternative();
  m_dialog.AppendChoice(kInterimDesign, m_dialog.GetChoiceList(kCsuOptionList), k);
  m_dialog.AppendHeading(kResults);
  Length(kBasinDepthYa, csu.GetInterimDepth(), true);
  Velocity(kBasinVelocityVa, csu.GetInterimVelocity(), true);
  Length(kFirstRowW0, csu.GetFirstRowWidth(m_crossing), true);
  Plain(kDivergence, csu.GetDivergence(k), true);
  m_dialog.AppendSubHeading(kBasin);
  Length(kBasinWidthWb, csu.GetBasinWidth(k), true, true);
  Length(kBasinLengthLb, csu.GetBasinLength(k), true, true);
  Plain(kBasinDragCoefficient, csu.GetBasinDragCoefficient(k), true, true);
  Length(kBasinDepthYb, csu.GetBasinDepthB(k), true, true);
  Velocity(kBasinVelocityVb, csu.GetBasinVelocityB(k), true, true);
  m_dialog.AppendSubHeading(FormatText(kRowSpacingHeading, csu.GetRowSpacingRatio(k)));
  Length(kRowSpacing, csu.GetRowSpacing(k), true, true);
  m_dialog.AppendSubHeading(FormatText(kElementsHeading, csu.GetElementHeightRatio(k)));
  Length(kHeight, csu.GetElementHeight(k), true, true);
  Length(kWidthEqualsSpacing, csu.GetElementWidth(k), true, true);
  Length(kExitDepthYc, csu.GetExitDepth(k), true);
  Velocity(kExitVelocityVc, csu.GetExitVelocity(k), true);
}

// ---- riprap basin ----

void ExternalDesignPage::Riprap(qv7Energy::EDissSlRiprap& riprap) {
  if (Infeasible(riprap)) return;
  using namespace Text;
  InputHeading(kInputData);
  m_dialog.AppendChoice(kOutletVelocityCondition, m_dialog.GetChoiceList(kRiprapConditionList),
                        riprap.GetVelocityCondition());
  m_dialog.AppendSubHeading(kD50);
  // Also refreshes the brink values that the results show.
  const double d50 = riprap.ComputeD50(m_crossing, m_flow);
  Note(FormatText(kD50Note, Shown(d50), LengthUnit()));
  Length(kD50, riprap.GetD50(), false, true);
  Length(kDMax, riprap.GetDMax(), false, true);
  if (!ComputeOrFail(riprap)) return;
  m_dialog.AppendHeading(kResults);
  RiprapResults(riprap);
}

void ExternalDesignPage::RiprapResults(qv7Energy::EDissSlRiprap& riprap) {
  using namespace Text;
  CSpreadSheetZOLT& grid = m_dialog.Sheet();
  auto check = [&](const char* label, bool ok, const char* okText, const char* notOkText) {
    const int row = m_dialog.AppendText(label, ok ? okText : notOkText, "", true);
    if (!ok) SetCellTextColor(grid, row, 1, g_colorRed);
  };
  Length(kBrinkDepth, riprap.GetBrinkDepth(), true);
  Velocity(kBrinkVelocity, riprap.GetBrinkVelocity(), true);
  Length(kDepthYe, riprap.GetEquivalentDepth(), true);
  Length(kRiprapThickness, riprap.GetRiprapThickness(), true);
  Length(kRiprapForeslope, riprap.GetRiprapForeslope(), true, false, 4);
  m_dialog.AppendSubHeading(kCheckHsD50);
  Note(kHsD50Note);
  const double poolRatio = riprap.GetPoolDepthOverD50();
  Plain(kHsD50, poolRatio, true, true);
  check(kHsD50Check, poolRatio > kMinPoolDepthRatio, kHsD50Ok, kHsD50NotOk);
  m_dialog.AppendSubHeading(kCheckD50Ye);
  Note(kD50YeNote);
  const double d50Ratio = riprap.GetD50OverDepth();
  Plain(kCheckD50Ye, d50Ratio, true, true);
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
  if (riprap.GetTailwaterOverDepth() < kHighTailwaterRatio) return;
  m_dialog.AppendSubHeading(kDownstreamRiprap);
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
  Plain(kBaffleRatio, basin.GetBaffleHeightRatio(), false, true);
  m_dialog.AppendSubHeading(kEndSillRatioHeading);
  Note(FormatText(m_si ? kMaxDepthNoteSi : kMaxDepthNoteUs,
                  Shown(basin.GetMaxDepth(m_crossing, m_flow))));
  Note(kEndSillRangeNote);
  Note(kEndSillRecommendedNote);
  Plain(kEndSillRatio, basin.GetEndSillRatio(), false);
  m_dialog.AppendSubHeading(kBasinWidth);
  Note(FormatText(m_si ? kChannelWidthNoteSi : kChannelWidthNoteUs,
                  Shown(basin.GetChannelWidth(m_crossing))),
       LengthUnit());
  double low = 0.0;
  double high = 0.0;
  basin.GetBasinWidthRange(m_crossing, m_flow, low, high);
  Note(FormatText(kBasinWidthRangeNote, Shown(low), Shown(high)), LengthUnit());
  Note(kChannelWidthRecommendedNote);
  Length(kBasinWidth, basin.GetBasinWidth(), false, true);
  if (!ComputeOrFail(basin)) return;

  m_dialog.AppendHeading(kResults);
  Length(kBasinDepthY2, basin.GetBasinDepth(), true);
  Length(kBasinLengthLb, basin.GetBasinLength(), true);
  Length(kBasinWidthWb, basin.GetBasinWidth(), true);
  Length(kExitWidthW3, basin.GetExitWidth(), true);
  Length(kExitDepthYcUpper, basin.GetExitDepth(), true);
  Velocity(kExitVelocityVbVc, basin.GetExitVelocity(), true);
  m_dialog.AppendSubHeading(kFirstBaffle);
  Length(kHeightH1, basin.GetH1(), true, true);
  Length(kWidthWb, basin.GetBasinWidth(), true, true);
  Length(kSpaceL1, basin.GetL1(), true, true);
  m_dialog.AppendSubHeading(kSecondBaffle);
  Length(kHeightH2, basin.GetH2(), true, true);
  Length(kWidthWb, basin.GetBasinWidth(), true, true);
  Length(kSpaceL2, basin.GetL2(), true, true);
  m_dialog.AppendSubHeading(kEndSill);
  Length(kHeightH3, basin.GetEndSillHeight(), true, true);
  Length(kTopWidthW3, basin.GetExitWidth(), true, true);
  Length(kLocationL3, basin.GetL3(), true, true);
}

// ---- hook basin ----

void ExternalDesignPage::Hook(qv7Energy::EDissSlHook& hook) {
  if (Infeasible(hook)) return;
  using namespace Text;
  InputHeading(kInputData);
  // A stored 2 (both shapes) has no entry: the cell shows no selection.
  const int shape = hook.GetWallOption();
  m_dialog.AppendChoice(kShapeOfDissipator, m_dialog.GetChoiceList(kHookWallList), shape);
  auto downstreamWidth = [&] {
    if (!hook.IsDownstreamWidthSet()) hook.InitDownstreamWidth(m_crossing);
    return hook.GetDownstreamWidth();
  };
  const bool flare = shape != 1;
  if (flare) {
    m_dialog.AppendSubHeading(kFlareAngle);
    Note(kFlareAngleNote);
    Plain(kFlareAngle, hook.GetFlareAngle(), false, true, kDegrees);
    m_dialog.AppendSubHeading(kDownstreamWidth);
    Note(kDownstreamWidthNote);
    Length(kDownstreamWidth, downstreamWidth(), false, true);
    const char* ratioUnit = m_si ? kMPerM : kFtPerFt;
    m_dialog.AppendSubHeading(kAHookLength);
    Note(kAHookLengthNote);
    Plain(kAHookLength, hook.GetL1Ratio(), false, true, ratioUnit);
    m_dialog.AppendSubHeading(kAHookWidthHeading);
    Note(kAHookWidthNote);
    Plain(kAHookWidth, hook.GetW2Ratio(), false, true, ratioUnit);
    m_dialog.AppendSubHeading(kBHookLength);
    Note(kBHookLengthNote);
    Plain(kBHookLength, hook.GetL2Ratio(), false, true, ratioUnit);
  }
  if (shape != 0)
    m_dialog.AppendChoice(kBasinSideSlope, m_dialog.GetChoiceList(kHookSlopeList),
                          hook.GetSideSlopeChoice() == 0 ? 0 : 1);
  if (!flare) {
    m_dialog.AppendSubHeading(kBasinBottomWidth);
    Note(FormatText(kBottomWidthNote, Shown(hook.GetMaxBasinBottomWidth(m_crossing, m_flow)),
                    LengthUnit()));
    Length(kBasinBottomWidth, downstreamWidth(), false, true, 2);
  }
  if (!ComputeOrFail(hook)) return;
  m_dialog.AppendHeading(kResults);
  HookResults(hook, flare);
}

void ExternalDesignPage::HookResults(qv7Energy::EDissSlHook& hook, bool flareShown) {
  using namespace Text;
  Length(kBasinDepthH6, hook.GetBasinDepth(), true);
  Length(kBasinLengthLb, hook.GetBasinLength(), true);
  Length(kBasinWidthW6, hook.GetDownstreamWidth(), true);
  if (flareShown)
    Plain(kBasinSideFlare, hook.GetFlareAngle(), true, false, kDegrees, 2);
  else
    Plain(kBasinSideSlopeResult, hook.GetBasinSideSlope(), true, false, kHorizontalPerVertical, 2);
  Length(kExitDepthYb, hook.GetExitDepth(), true);
  Velocity(kExitVelocityVb, hook.GetExitVelocity(), true);
  m_dialog.AppendSubHeading(kHookDimensions);
  Length(kHeightToCenterH1, hook.GetH1(), true, true);
  Length(kHeightToTipH2, hook.GetH2(), true, true);
  Length(kHeightToTopH3, hook.GetH3(), true, true);
  Length(kWidthW4, hook.GetW4(), true, true);
  Length(kRadiusR, hook.GetRadius(), true, true);
  m_dialog.AppendSubHeading(kHookSpacing);
  Length(kWidthAtFirstHookW1, hook.GetW1(), true, true);
  Length(kWidthBetweenFirstW2, hook.GetW2(), true, true);
  Length(kWidthFirstToSecondW3, hook.GetW3(), true, true);
  Length(kLengthToFirstTwoL1, hook.GetL1(), true, true);
  Length(kLengthToSecondL2, hook.GetL2(), true, true);
  m_dialog.AppendSubHeading(kEndSill);
  Length(kEndSillWeirH4, hook.GetEndSillHeight(), true, true);
  Length(kEndSillTopH5, hook.GetH5(), true, true);
  Length(kEndSillSlotW5, hook.GetW5(), true, true);
}

// ---- USBR Type VI basin ----

void ExternalDesignPage::Usbr6(qv7Energy::EDissSlUsbr6& basin) {
  if (Infeasible(basin)) return;
  using namespace Text;
  if (!ComputeOrFail(basin)) return;
  m_dialog.AppendHeading(kResults);
  Length(kBasinHeightH1, basin.GetBasinHeight(), true);
  Length(kBasinLengthL, basin.GetBasinLength(), true);
  Length(kBasinWidthWb, basin.GetBasinWidth(), true);
  Length(kBasinTopW1, basin.GetBasinTop(), true);
  Length(kExitDepthYc, basin.GetExitDepth(), true);
  Velocity(kExitVelocityVc, basin.GetExitVelocity(), true);
  Length(kExitEnergyHb, basin.GetExitEnergy(), true);
  m_dialog.AppendSubHeading(kBaffleDimensions);
  Length(kHeightToBottomH3, basin.GetHeightToBottom(), true, true);
  Length(kHeightBaffleH2, basin.GetBaffleHeight(), true, true);
  Length(kThicknessTopT1, basin.GetThicknessTop(), true, true);
  Length(kThicknessBaffleT3, basin.GetThicknessBaffle(), true, true);
  m_dialog.AppendSubHeading(kMiscellaneousDimensions);
  Length(kThicknessBottomT2, basin.GetThicknessBottom(), true, true);
  Length(kThicknessBackT4, basin.GetThicknessBack(), true, true);
  Length(kThicknessFilletsT5, basin.GetThicknessFillets(), true, true);
  Length(kLengthToBaffleL1, basin.GetLengthToBaffle(), true, true);
  Length(kLengthToSillL2, basin.GetLengthToSill(), true, true);
  m_dialog.AppendSubHeading(kEndSill);
  Length(kEndSillWeirH3, basin.GetHeightToBottom(), true, true);
  Length(kEndSillTopH4, basin.GetEndSillTop(), true, true);
  Length(kEndSillWingWallW2, basin.GetEndSillWingWall(), true, true);
}

}  // namespace EnergyDis
