// The external design page: its frame, the rows every kind shares and the two drop structures.
#include "dialogs/energy/external_design_page.h"

#include <cstdarg>
#include <cstdio>

#include "dialogs/energy/energy_texts.h"
#include "foundation/numbers/units.h"
#include "ui/grid/grid_cell.h"
#include "ui/grid/sheet_rows.h"
#include "ui/grid/spreadsheet.h"

namespace EnergyDis {

namespace {

// Builds the design page for the external dissipator selected in the record and writes the rows of
// the two drop structures. Build reads the units and the flow index from the dialog, obtains a
// calculator for the selected type and passes it by reference to that type's writer. The drop
// writers stop after the reasons if the limitations fail, and after the inputs if the computation
// fails. Rows appear in the order of the calls, and the getters read what earlier engine calls
// left in the calculator, so neither can be reordered freely.
constexpr int kCategoryList = 6;
// Like kCategoryList, a list number for GetChoiceList; the position passed with it must follow the
// order of that list.
constexpr int kExternalTypeList = 7;
constexpr int kWarningRowHeight = 94;  // px: the wrapped warning text

// Position of a type in its category's list, after "View All".
int TypeIndex(int type) {
  // Relies on the type constants of a category being consecutive and in list order. The first type
  // of a category gives 0 + 1 = 1 and the one after it 2, which leaves 0 for "View All".
  switch (ExternalCategory(type)) {
    case 0: return type - qv7Energy::kDsBox + 1;
    case 1: return type - qv7Energy::kSbUsbr3 + 1;
    case 2: return type - qv7Energy::kSlCsu + 1;
    // Reached for a category outside 0 to 2, including a negative one.
    default: return 0;
  }
}

}  // namespace

std::string FormatText(const char* format, ...) {
  // vsnprintf cuts the result at 255 characters plus the terminator, so a longer note loses its
  // end instead of overrunning the buffer. The arguments must match the format in type and order,
  // because they pass unchecked through the ellipsis.
  char text[256];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  return text;
}

// The page object lives for this one call, so units, flow and calculator are fetched anew on every
// build.
void CDlgEnergyDissipation::BuildExternalDesignPage() { ExternalDesignPage(*this).Build(); }

// Keeps references only; the dialog and its crossing must outlive the page object.
ExternalDesignPage::ExternalDesignPage(CDlgEnergyDissipation& dialog)
    : m_dialog(dialog), m_crossing(dialog.Crossing()) {}

void ExternalDesignPage::Build() {
  // Set before any row is written, because Shown and LengthUnit choose their units by it.
  m_si = m_dialog.SI();
  m_dialog.BeginPage(true);
  // The flow passed to every CheckLimitations and Compute call of this build.
  m_flow = m_dialog.m_flowIndex;
  qv7Energy::ExternalDissipatorSet& set = m_dialog.Record().m_external;
  const int type = set.m_selectedType;
  const int category = ExternalCategory(type);
  m_dialog.AppendHeading(Text::kExternalData);
  // A negative category means no type is selected; the row then shows entry 0 and no calculator is
  // requested below.
  m_dialog.AppendChoice(Text::kExternalCategory, m_dialog.GetChoiceList(kCategoryList),
                        category < 0 ? 0 : category);
  // Owns the calculator until Build returns; the writers only borrow it and must not keep the
  // reference.
  const std::unique_ptr<qv7Energy::EEnergyDissipator> d =
      category < 0 ? nullptr : m_dialog.Dissipator(type);
  // Without a calculator the page ends after the category row.
  if (d) {
    m_dialog.AppendChoice(Text::kExternalType, m_dialog.GetChoiceList(kExternalTypeList),
                          TypeIndex(type));
    if (type == qv7Energy::kSlCsu) m_dialog.AppendText("", "", "");
    Restrictions(*d);
    namespace E = qv7Energy;
    // The casts are unchecked, so Dissipator must return the class that belongs to each type
    // constant. A new type needs a case here and a matching position in TypeIndex.
    switch (type) {
      case E::kDsBox: BoxDrop(static_cast<E::EDissDsBox&>(*d)); break;
      case E::kDsStraight: StraightDrop(static_cast<E::EDissDsStraight&>(*d)); break;
      case E::kSbUsbr3:
      case E::kSbUsbr4:
        UsbrBasin(static_cast<E::EDissStillingBasin&>(*d), type == E::kSbUsbr3);
        break;
      case E::kSbSaf: SafBasin(static_cast<E::EDissSbSaf&>(*d)); break;
      case E::kSlCsu: Csu(static_cast<E::EDissSlCsu&>(*d)); break;
      case E::kSlRiprap: Riprap(static_cast<E::EDissSlRiprap&>(*d)); break;
      case E::kSlContraCosta: ContraCosta(static_cast<E::EDissSlContraCosta&>(*d)); break;
      case E::kSlHook: Hook(static_cast<E::EDissSlHook&>(*d)); break;
      case E::kSlUsbr6: Usbr6(static_cast<E::EDissSlUsbr6&>(*d)); break;
      // A type without a writer still gets its type row and restrictions.
      default: break;
    }
  }
  // Early returns happen inside the writers, so the page is closed after a failed check or
  // computation too.
  m_dialog.EndPage();
}

// ---- row kinds ----

void ExternalDesignPage::Length(const char* label, double feet, bool readOnly, bool right,
                                int decimals) {
  using namespace Text;
  m_dialog.AppendNumber(label, feet, decimals, kFeet, kMetres, kFeet, kMetres, readOnly, right);
}

void ExternalDesignPage::Velocity(const char* label, double feetPerSecond, bool readOnly,
                                  bool right) {
  using namespace Text;
  // Converting the feet is enough, since the seconds are the same in both systems: 10 ft/s becomes
  // 3.048 m/s. The second pair supplies the units text.
  m_dialog.AppendNumber(label, feetPerSecond, 3, kFeet, kMetres, kFeetPerSecond, kMetresPerSecond,
                        readOnly, right);
}

void ExternalDesignPage::Slope(const char* label, double slope, bool readOnly) {
  // A slope is a ratio, so the number is the same in both systems and the conversion units stay
  // empty; only the units text differs.
  m_dialog.AppendNumber(label, slope, 4, "", "", Text::kFtPerFt, Text::kMPerM, readOnly);
}

void ExternalDesignPage::Plain(const char* label, double value, bool readOnly, bool right,
                               const char* units, int decimals) {
  m_dialog.AppendNumber(label, value, decimals, "", "", units, units, readOnly, right);
}

void ExternalDesignPage::Integer(const char* label, int value) {
  CSpreadSheetZOLT& grid = m_dialog.Sheet();
  // The row is appended with an empty value first, because its index is needed to put the whole
  // number into column 1.
  const int row = m_dialog.AppendText(label, "", "");
  SetIntCell(grid, row, 1, value);
  SetCellReadOnlyColor(grid, row, 1, g_colorReadOnlyCell);
}

void ExternalDesignPage::Note(const std::string& text, const char* units) {
  m_dialog.AppendText(Text::kNote, text, units, true);
}

void ExternalDesignPage::InputHeading(const char* heading) {
  m_dialog.AppendHeading(heading, true);
}

double ExternalDesignPage::Shown(double feet) const {
  // Limits go into a note as text, out of reach of the conversion in the number rows, so they are
  // converted here: 10 ft is shown as 3.048 m.
  return m_si ? ConvertUnitsCString(Text::kFeet, Text::kMetres, feet) : feet;
}

const char* ExternalDesignPage::LengthUnit() const { return m_si ? Text::kMetres : Text::kFeet; }

void ExternalDesignPage::Restrictions(qv7Energy::EEnergyDissipator& d) {
  // Avoids a heading with no rows under it.
  if (!d.HasFroudeLimit() && !d.HasTailwaterLimit() && d.GetNumOtherLimits() <= 0) return;
  using namespace Text;
  m_dialog.AppendHeading(kRestrictions);
  std::string limit;
  if (d.HasFroudeLimit()) {
    d.GetFroudeLimitText(limit);
    m_dialog.AppendText(kFroudeNumber, limit, "");
  }
  if (d.HasTailwaterLimit()) {
    d.GetTailwaterLimitText(limit);
    m_dialog.AppendText(kTailWaterLimit, limit, "");
  }
  // Each further limit gets its own row with the label repeated.
  for (int i = 0; i < d.GetNumOtherLimits(); ++i)
    m_dialog.AppendText(kSpecialLimitations, d.GetOtherLimitText(i), "");
}

bool ExternalDesignPage::Infeasible(qv7Energy::EEnergyDissipator& d) {
  // The check returns the number of reasons and leaves their texts in the calculator's data, where
  // NotFeasible reads them. It must therefore run first, on the same object.
  const int n = d.CheckLimitations(m_crossing, m_flow);
  if (n > 0) NotFeasible(d.Data(), n);
  return n > 0;
}

void ExternalDesignPage::NotFeasible(const qv7Energy::EEnergyDissipatorData& d, int reasons) {
  m_dialog.AppendNotAcceptable(Text::kNotFeasible);
  // Only the first row carries a label. One reason gives "Reason"; three give "Reasons" followed
  // by two rows with an empty label.
  for (int i = 0; i < reasons; ++i)
    m_dialog.AppendText(i > 0          ? ""
                        : reasons == 1 ? Text::kReason
                                       : Text::kReasons,
                        d.GetReason(i), "");
}

bool ExternalDesignPage::ComputeOrFail(qv7Energy::EEnergyDissipator& d) {
  // On failure the heading takes the place of the results, and the caller has to return without
  // reading them.
  if (d.Compute(m_crossing, m_flow)) return true;
  m_dialog.AppendHeading(Text::kEnterAllInput);
  return false;
}

void ExternalDesignPage::WarningRow(const qv7Energy::EDissStillingBasinData& basin) {
  if (basin.GetWarning().empty()) return;
  CSpreadSheetZOLT& grid = m_dialog.Sheet();
  const int row = m_dialog.AppendText(Text::kWarningLabel, basin.GetWarning(), "");
  // The single-line flag has to be cleared as well as word break set, or the text would stay on
  // one line.
  if (CGridCellBase* cell = grid.GetCell(row, 1))
    cell->SetFormat((cell->GetFormat() & ~kTextSingleLine) | kTextWordBreak);
  // The height is fixed and does not follow the length of the text.
  grid.SetRowHeight(row, kWarningRowHeight);
}

// ---- drop structures ----

void ExternalDesignPage::BoxDrop(qv7Energy::EDissDsBox& box) {
  if (Infeasible(box)) return;
  using namespace Text;
  InputHeading(kInputData);
  // Each limit clamps its input before the row below it shows the value.
  m_dialog.AppendSubHeading(kRequiredDropHeight);
  // Both limits are fetched before the note, which quotes them as a pair, and before the row that
  // reads the drop height back.
  const double dropMin = box.LimitDropHeightMin();
  const double dropMax = box.LimitDropHeightMax();
  Note(FormatText(kDropHeightNote, Shown(dropMin), LengthUnit(), Shown(dropMax), LengthUnit()));
  Length(kDropHeight, box.Data().GetDropHeight(), false, true);
  Slope(kNewChannelSlope, box.Data().GetNewChannelSlope(), false);
  Length(kBoxInletLength, box.Data().GetInletLength(), false);
  m_dialog.AppendSubHeading(kWidthOfBoxInlet);
  // The same pattern for the inlet width: limits, then note, then value. The calculator may carry
  // values from one call to the next, so keep this after the drop-height limits.
  const double widthMin = box.LimitBoxInletWidthMin();
  const double widthMax = box.LimitBoxInletWidthMax();
  Note(
      FormatText(kBoxInletWidthNote, Shown(widthMin), LengthUnit(), Shown(widthMax), LengthUnit()));
  Length(kBoxInletWidth, box.Data().GetInletWidth(), false, true);
  Length(kBasinEndWidth, box.Data().GetExitWidth(), false);
  m_dialog.AppendSubHeading(kFlareOfBasin);
  // The flare has a lower limit only and is a plain ratio, so it bypasses Shown and has no length
  // unit.
  Note(FormatText(kFlareNote, box.LimitFlareMin()));
  Plain(kFlare, box.Data().GetFlare(), false, true);
  Length(kToeToBox, box.Data().GetToeToBox(), false);
  // The input rows are already on the page at this point, so they stay editable when the
  // computation fails.
  if (!ComputeOrFail(box)) return;

  m_dialog.AppendHeading(kResults);
  Length(kChannelDepth, box.Data().GetChannelDepth(), true);
  Velocity(kChannelVelocity, box.Data().GetChannelVelocity(), true);
  // The same getter as the input row above, read again after Compute; the inlet length, widths and
  // toe distance below are repeated in the same way.
  Slope(kChannelSlope, box.Data().GetNewChannelSlope(), true);
  Length(kDepthWeirControl, box.Data().GetWeirControlDepth(), true);
  Length(kDepthWallControl, box.Data().GetWallControlDepth(), true);
  m_dialog.AppendSubHeading(kBasinDimension);
  Length(kBoxWeirToWall, box.Data().GetInletLength(), true, true);
  Length(kBoxWallToFlare, box.Data().GetSecondLength(), true, true);
  Length(kBoxFlareToEnd, box.Data().GetThirdLength(), true, true);
  Length(kBoxWidthW2, box.Data().GetInletWidth(), true, true);
  Length(kBasinExitWidthW3, box.Data().GetExitWidth(), true, true);
  Length(kBasinExitDepthY3, box.Data().GetBasinExitDepth(), true, true);
  Length(kTotalLengthL123, box.Data().GetTotalLength(), true, true);
  m_dialog.AppendSubHeading(kHeadwallDimensions);
  Length(kWidthW1, box.Data().GetChannelWidth(), true, true);
  Length(kToeToBoxW4, box.Data().GetToeToBox(), true, true);
  Integer(kLongitudinalSills, box.Data().GetNumLongitudinalSills());
  Length(kEndSillHeightH4, box.Data().GetEndSillHeight(), true);
  Length(kSideWallHeightH3, box.Data().GetSideWallHeight(), true);
}

void ExternalDesignPage::StraightDrop(qv7Energy::EDissDsStraight& straight) {
  if (Infeasible(straight)) return;
  using namespace Text;
  InputHeading(kInputData);
  // No limit calls or notes here: both inputs are shown as the data holds them after the check.
  Length(kEstimatedDrop, straight.Data().GetEstimatedDropHeight(), false);
  Slope(kNewChannelSlope, straight.Data().GetNewChannelSlope(), false);
  // Everything below reads values of the finished computation, so it must stay behind this return.
  if (!ComputeOrFail(straight)) return;

  m_dialog.AppendHeading(kResults);
  Length(kChannelDepth, straight.Data().GetChannelDepth(), true);
  Velocity(kChannelVelocity, straight.Data().GetChannelVelocity(), true);
  Slope(kChannelSlope, straight.Data().GetNewChannelSlope(), true);
  Length(kWeirDepthYc, straight.Data().GetWeirDepth(), true);
  Velocity(kWeirVelocityVc, straight.Data().GetWeirVelocity(), true);
  Length(kWeirDropHo, straight.Data().GetWeirDrop(), true);
  m_dialog.AppendSubHeading(kBasinDimension);
  Length(kDropToNappe, straight.Data().GetDropToNappe(), true, true);
  Length(kNappeToBlock, straight.Data().GetSecondLength(), true, true);
  Length(kBlockToEndsill, straight.Data().GetThirdLength(), true, true);
  Length(kDropToBlock, straight.Data().GetDropToBlock(), true, true);
  Length(kTotalLengthLb, straight.Data().GetTotalLength(), true, true);
  Length(kBasinWidthWb, straight.Data().GetBasinWidth(), true, true);
  m_dialog.AppendSubHeading(kFloorBlocks);
  Length(kHeightBh, straight.Data().GetBlockHeight(), true, true);
  Length(kWidthBw, straight.Data().GetBlockWidth(), true, true);
  Length(kSpacingWs, straight.Data().GetBlockSpacing(), true, true);
  Length(kEndSillHeightSh, straight.Data().GetEndSillHeight(), true);
  Length(kSideWallHeightSwh, straight.Data().GetSideWallHeight(), true);
}

}  // namespace EnergyDis
