// The external design page of the three stilling basins: the basin-width design of the USBR
// basins, the SAF shape option, the width-design warning and the result rows.
#include "dialogs/energy/energy_texts.h"
#include "dialogs/energy/external_design_page.h"

namespace EnergyDis {

namespace {
// Writes the pages of the USBR and SAF stilling basins. Both writers start with the limitation
// check, and both hand the outcome of Compute to BasinComputed, which decides whether result rows
// follow. They differ in order: the USBR writer computes before showing its width input, the SAF
// writer after showing its shape and flare. Warnings are kept in the basin's data, so they can be
// shown only after the engine call that sets them.
constexpr int kSafShapeList = 8;
// Kind numbers for ComputeSequentDepth; the one passed must agree with the typeThree flag of the
// same basin.
constexpr int kSequentKindUsbr3 = 6;
constexpr int kSequentKindUsbr4 = 7;
}  // namespace

bool ExternalDesignPage::BasinInfeasible(qv7Energy::EDissStillingBasin& basin) {
  // Repeats the check of Infeasible on the stilling basin type, because WarningRow needs that
  // type's data.
  const int n = basin.CheckLimitations(m_crossing, m_flow);
  if (n <= 0) return false;
  WarningRow(basin.Data());
  NotFeasible(basin.Data(), n);
  return true;
}

bool ExternalDesignPage::BasinComputed(qv7Energy::EDissStillingBasinData& basin, bool computed) {
  // The caller has already run Compute and passes its outcome, so this method only reports and
  // never computes again.
  if (!computed) {
    // The warning says why; only without one does the failure heading stand.
    if (basin.GetWarning().empty())
      m_dialog.AppendHeading(Text::kEnterAllInput);
    else
      WarningRow(basin);
    return false;
  }
  m_dialog.AppendHeading(Text::kResults);
  // A successful design can carry a warning too; without one this adds no row.
  WarningRow(basin);
  return true;
}

void ExternalDesignPage::UsbrBasin(qv7Energy::EDissStillingBasin& basin, bool typeThree) {
  using namespace Text;
  if (BasinInfeasible(basin)) return;
  // Passed to ComputeSequentDepth, which reports the maximum width through it.
  double maxWidth = 0.0;
  const bool sequent = basin.ComputeSequentDepth(
      m_crossing, typeThree ? kSequentKindUsbr3 : kSequentKindUsbr4, m_flow, maxWidth);
  // The design runs before the note: where it lowered the maximum width, the note gives that
  // width, as its warning does.
  const bool computed = basin.Compute(m_crossing, m_flow);
  // Zero or less means no adjustment. With a maximum of 20 ft and an adjusted width of 15 ft the
  // note says 15; with an adjusted width of 0 it stays at 20.
  if (basin.GetAdjustedMaximumWidth() > 0.0) maxWidth = basin.GetAdjustedMaximumWidth();
  // Without a sequent depth there is no maximum width to quote, so the input rows are left out;
  // the outcome of the design is still reported below.
  if (sequent) {
    InputHeading(kInputData);
    m_dialog.AppendSubHeading(kBasinWidth);
    // The format depends on the unit system, and Shown converts the number to match it.
    Note(FormatText(m_si ? kMaxWidthNoteSi : kMaxWidthNoteUs, Shown(maxWidth)), LengthUnit());
    Length(kBasinWidth, basin.Data().GetBasinWidth(), false, true);
  }
  if (BasinComputed(basin.Data(), computed)) StillingBasinResults(basin, typeThree);
}

void ExternalDesignPage::StillingBasinResults(qv7Energy::EDissStillingBasin& basin,
                                              bool typeThree) {
  using namespace Text;
  Length(kBasinDepthY1, basin.Data().GetBasinDepth1(), true);
  Velocity(kBasinVelocityV1, basin.Data().GetBasinVelocity(), true);
  Length(kBasinDepthY2, basin.Data().GetBasinDepth2(), true);
  Velocity(kExitVelocityVbVn, basin.Data().GetExitVelocity(), true);
  Length(kTotalLengthL, basin.Data().GetTotalLength(), true);
  Length(kTransitionLt, basin.Data().GetTransitionLength(), true);
  Length(kBasinLengthLb, basin.Data().GetBasinLength(), true);
  // The explicit false only fills the alignment argument, so that four decimals can be given
  // instead of the default three.
  Length(kSlopeLengthLs, basin.Data().GetSlopeLength(), true, false, 4);
  Length(kCulvertExitZ0, basin.Data().GetCulvertExitElevation(), true);
  Length(typeThree ? kBasinFloorUsbr3 : kBasinFloorLevel, basin.Data().GetBasinFloorElevation(),
         true);
  Length(kBasinExitZ3, basin.Data().GetBasinExitElevation(), true);
  // Count and sizes of the chute blocks come from the calculator itself, not from its data like
  // the rows above.
  m_dialog.AppendSubHeading(FormatText(kChuteBlocksCount, basin.GetNumChuteBlocks()));
  Length(kChuteBlockHeightH3, basin.GetChuteBlockHeight(), true, true);
  Length(kChuteBlockWidthW3, basin.GetChuteBlockWidth(), true, true);
  Length(kChuteBlockSpacesW4, basin.GetChuteBlockSpacing(), true, true);
  // Guards the cast: only the type three basin has data with baffle blocks. The flag comes from
  // the type test in Build, so it must not be passed as true for another basin.
  if (typeThree) {
    const auto& usbr3 = static_cast<const qv7Energy::EDissSbUsbr3Data&>(basin.Data());
    m_dialog.AppendSubHeading(FormatText(kBaffleBlocksCount, usbr3.GetNumBaffleBlocks()));
    Length(kBaffleBlockHeightH1, usbr3.GetBaffleHeight(), true, true);
    Length(kBaffleBlockWidthW1, usbr3.GetBaffleWidth(), true, true);
    Length(kBaffleBlockSpacesW2, usbr3.GetBaffleSpacing(), true, true);
  }
  Length(kEndSillH4, basin.Data().GetEndSillHeight(), true);
}

void ExternalDesignPage::SafBasin(qv7Energy::EDissSbSaf& saf) {
  using namespace Text;
  if (BasinInfeasible(saf)) return;
  InputHeading(kInput);
  // Only a stored 1 is rectangular; any other value shows, and is designed, flared.
  const int shape = saf.Data().GetShapeOption() == 1 ? 0 : 1;
  // The list position is not the stored number: a stored 1 selects position 0, while a stored 0 or
  // 2 selects position 1.
  m_dialog.AppendChoice(kShapeOptions, m_dialog.GetChoiceList(kSafShapeList), shape);
  // The flare is an input of the flared shape only, so the rectangular basin shows no row for it.
  if (shape == 1) {
    m_dialog.AppendSubHeading(kSidewallFlare);
    Note(kSidewallFlareNote);
    Plain(kSidewallFlare, saf.Data().GetSidewallFlare(), false, true, kHorizontalPerVertical);
  }
  // Compute runs while the arguments are evaluated, after the input rows are written, so those
  // rows show the values from before the design.
  if (BasinComputed(saf.Data(), saf.Compute(m_crossing, m_flow))) SafResults(saf);
}

void ExternalDesignPage::SafResults(qv7Energy::EDissSbSaf& saf) {
  using namespace Text;
  // The chute values through the virtual chute operations, in this order, then the exit width.
  const qv7Energy::EDissStillingBasin& basin = saf;
  // Fetched into locals ahead of the rows, so the call order does not depend on where the values
  // appear on the page.
  const int chutes = basin.GetNumChuteBlocks();
  const double chuteHeight = basin.GetChuteBlockHeight();
  const double chuteWidth = basin.GetChuteBlockWidth();
  const double chuteSpacing = basin.GetChuteBlockSpacing();
  // Asked of the calculator rather than its data; keep it after the chute calls even though its
  // row comes before theirs.
  const double exitWidth = saf.GetExitWidth();
  Length(kBasinDepthY1, saf.Data().GetBasinDepth1(), true);
  Velocity(kBasinVelocityV1, saf.Data().GetBasinVelocity(), true);
  Length(kBasinDepthY2, saf.Data().GetBasinDepth2(), true);
  Length(kBasinWidthWb, saf.Data().GetWorkingWidth(), true);
  Length(kExitWidthWb3, exitWidth, true);
  Velocity(kExitVelocityVbVn, saf.Data().GetExitVelocity(), true);
  Length(kTotalLengthL, saf.Data().GetTotalLength(), true);
  Length(kTransitionLt, saf.Data().GetTransitionLength(), true);
  Length(kBasinLengthLb, saf.Data().GetBasinLength(), true);
  Length(kSlopeLengthLs, saf.Data().GetSlopeLength(), true, false, 4);
  Length(kCulvertExitZ0, saf.Data().GetCulvertExitElevation(), true);
  Length(kBasinFloorLevel, saf.Data().GetBasinFloorElevation(), true);
  Length(kBasinExitZ3, saf.Data().GetBasinExitElevation(), true);
  // Uses the count fetched at the top; calling the getter again here would change the sequence of
  // engine calls.
  m_dialog.AppendSubHeading(FormatText(kSafChuteBlocksCount, chutes));
  Length(kChuteBlockHeightH1, chuteHeight, true, true);
  Length(kChuteBlockWidthW1, chuteWidth, true, true);
  Length(kChuteBlockSpacesW2, chuteSpacing, true, true);
  // Unlike the chute blocks, the baffle values are read straight from the data, so they can stay
  // in row order.
  m_dialog.AppendSubHeading(FormatText(kSafBaffleBlocksCount, saf.Data().GetNumBaffleBlocks()));
  Length(kBaffleBlockHeightH1, saf.Data().GetBaffleHeight(), true, true);
  Length(kBaffleBlockWidthW1, saf.Data().GetBaffleWidth(), true, true);
  Length(kBaffleBlockLocation, saf.Data().GetBaffleLocation(), true, true);
  Length(kEndSillH4, saf.Data().GetEndSillHeight(), true);
}

}  // namespace EnergyDis
