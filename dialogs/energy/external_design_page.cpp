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

constexpr int kCategoryList = 6;
constexpr int kExternalTypeList = 7;
constexpr int kWarningRowHeight = 94;  // px: the wrapped warning text

// Position of a type in its category's list, after "View All".
int TypeIndex(int type) {
  switch (ExternalCategory(type)) {
    case 0: return type - qv7Energy::kDsBox + 1;
    case 1: return type - qv7Energy::kSbUsbr3 + 1;
    case 2: return type - qv7Energy::kSlCsu + 1;
    default: return 0;
  }
}

}  // namespace

std::string FormatText(const char* format, ...) {
  char text[256];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  return text;
}

void CDlgEnergyDissipation::BuildExternalDesignPage() { ExternalDesignPage(*this).Build(); }

ExternalDesignPage::ExternalDesignPage(CDlgEnergyDissipation& dialog)
    : m_dialog(dialog), m_crossing(dialog.Crossing()) {}

void ExternalDesignPage::Build() {
  m_si = m_dialog.SI();
  m_dialog.BeginPage(true);
  m_flow = m_dialog.m_flowIndex;
  qv7Energy::ExternalDissipatorSet& set = m_dialog.Record().m_external;
  const int type = set.m_selectedType;
  const int category = ExternalCategory(type);
  m_dialog.AppendHeading(Text::kExternalData);
  m_dialog.AppendChoice(Text::kExternalCategory, m_dialog.GetChoiceList(kCategoryList),
                        category < 0 ? 0 : category);
  qv7Energy::EEnergyDissipator* d = category < 0 ? nullptr : m_dialog.Dissipator(type);
  if (d) {
    m_dialog.AppendChoice(Text::kExternalType, m_dialog.GetChoiceList(kExternalTypeList),
                          TypeIndex(type));
    if (type == qv7Energy::kSlCsu) m_dialog.AppendText("", "", "");
    Restrictions(*d);
    qv7Energy::StillingBasinSet& basins = set.m_stillingBasins;
    qv7Energy::StreambedLevelSet& streambed = set.m_streambedLevel;
    switch (type) {
      case qv7Energy::kDsBox: BoxDrop(set.m_dropStructures.m_box); break;
      case qv7Energy::kDsStraight: StraightDrop(set.m_dropStructures.m_straight); break;
      case qv7Energy::kSbUsbr3: UsbrBasin(basins.m_usbr3, true); break;
      case qv7Energy::kSbUsbr4: UsbrBasin(basins.m_usbr4, false); break;
      case qv7Energy::kSbSaf: SafBasin(basins.m_saf); break;
      case qv7Energy::kSlCsu: Csu(streambed.m_csu); break;
      case qv7Energy::kSlRiprap: Riprap(streambed.m_riprap); break;
      case qv7Energy::kSlContraCosta: ContraCosta(streambed.m_contraCosta); break;
      case qv7Energy::kSlHook: Hook(streambed.m_hook); break;
      case qv7Energy::kSlUsbr6: Usbr6(streambed.m_usbr6); break;
      default: break;
    }
  }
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
  m_dialog.AppendNumber(label, feetPerSecond, 3, kFeet, kMetres, kFeetPerSecond, kMetresPerSecond,
                        readOnly, right);
}

void ExternalDesignPage::Slope(const char* label, double slope, bool readOnly) {
  m_dialog.AppendNumber(label, slope, 4, "", "", Text::kFtPerFt, Text::kMPerM, readOnly);
}

void ExternalDesignPage::Plain(const char* label, double value, bool readOnly, bool right,
                               const char* units, int decimals) {
  m_dialog.AppendNumber(label, value, decimals, "", "", units, units, readOnly, right);
}

void ExternalDesignPage::Integer(const char* label, int value) {
  CSpreadSheetZOLT& grid = m_dialog.Sheet();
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
  return m_si ? ConvertUnitsCString(Text::kFeet, Text::kMetres, feet) : feet;
}

const char* ExternalDesignPage::LengthUnit() const { return m_si ? Text::kMetres : Text::kFeet; }

void ExternalDesignPage::Restrictions(qv7Energy::EEnergyDissipator& d) {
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
  for (int i = 0; i < d.GetNumOtherLimits(); ++i)
    m_dialog.AppendText(kSpecialLimitations, d.GetOtherLimitText(i), "");
}

bool ExternalDesignPage::Infeasible(qv7Energy::EEnergyDissipator& d) {
  const int n = d.CheckLimitations(m_crossing, m_flow);
  if (n > 0) NotFeasible(d, n);
  return n > 0;
}

void ExternalDesignPage::NotFeasible(const qv7Energy::EEnergyDissipator& d, int reasons) {
  m_dialog.AppendNotAcceptable(Text::kNotFeasible);
  for (int i = 0; i < reasons; ++i)
    m_dialog.AppendText(i > 0          ? ""
                        : reasons == 1 ? Text::kReason
                                       : Text::kReasons,
                        d.GetReason(i), "");
}

bool ExternalDesignPage::ComputeOrFail(qv7Energy::EEnergyDissipator& d) {
  if (d.Compute(m_crossing, m_flow)) return true;
  m_dialog.AppendHeading(Text::kEnterAllInput);
  return false;
}

void ExternalDesignPage::WarningRow(const qv7Energy::EDissStillingBasin& basin) {
  if (basin.GetWarning().empty()) return;
  CSpreadSheetZOLT& grid = m_dialog.Sheet();
  const int row = m_dialog.AppendText(Text::kWarningLabel, basin.GetWarning(), "");
  if (CGridCellBase* cell = grid.GetCell(row, 1))
    cell->SetFormat((cell->GetFormat() & ~kTextSingleLine) | kTextWordBreak);
  grid.SetRowHeight(row, kWarningRowHeight);
}

// ---- drop structures ----

void ExternalDesignPage::BoxDrop(qv7Energy::EDissDsBox& box) {
  if (Infeasible(box)) return;
  using namespace Text;
  InputHeading(kInputData);
  // Each limit clamps its input before the row below it shows the value.
  m_dialog.AppendSubHeading(kRequiredDropHeight);
  const double dropMin = box.LimitDropHeightMin();
  const double dropMax = box.LimitDropHeightMax();
  Note(FormatText(kDropHeightNote, Shown(dropMin), LengthUnit(), Shown(dropMax), LengthUnit()));
  Length(kDropHeight, box.GetDropHeight(), false, true);
  Slope(kNewChannelSlope, box.GetNewChannelSlope(), false);
  Length(kBoxInletLength, box.GetInletLength(), false);
  m_dialog.AppendSubHeading(kWidthOfBoxInlet);
  const double widthMin = box.LimitBoxInletWidthMin();
  const double widthMax = box.LimitBoxInletWidthMax();
  Note(
      FormatText(kBoxInletWidthNote, Shown(widthMin), LengthUnit(), Shown(widthMax), LengthUnit()));
  Length(kBoxInletWidth, box.GetInletWidth(), false, true);
  Length(kBasinEndWidth, box.GetExitWidth(), false);
  m_dialog.AppendSubHeading(kFlareOfBasin);
  Note(FormatText(kFlareNote, box.LimitFlareMin()));
  Plain(kFlare, box.GetFlare(), false, true);
  Length(kToeToBox, box.GetToeToBox(), false);
  if (!ComputeOrFail(box)) return;

  m_dialog.AppendHeading(kResults);
  Length(kChannelDepth, box.GetChannelDepth(), true);
  Velocity(kChannelVelocity, box.GetChannelVelocity(), true);
  Slope(kChannelSlope, box.GetNewChannelSlope(), true);
  Length(kDepthWeirControl, box.GetWeirControlDepth(), true);
  Length(kDepthWallControl, box.GetWallControlDepth(), true);
  m_dialog.AppendSubHeading(kBasinDimension);
  Length(kBoxWeirToWall, box.GetInletLength(), true, true);
  Length(kBoxWallToFlare, box.GetSecondLength(), true, true);
  Length(kBoxFlareToEnd, box.GetThirdLength(), true, true);
  Length(kBoxWidthW2, box.GetInletWidth(), true, true);
  Length(kBasinExitWidthW3, box.GetExitWidth(), true, true);
  Length(kBasinExitDepthY3, box.GetBasinExitDepth(), true, true);
  Length(kTotalLengthL123, box.GetTotalLength(), true, true);
  m_dialog.AppendSubHeading(kHeadwallDimensions);
  Length(kWidthW1, box.GetChannelWidth(), true, true);
  Length(kToeToBoxW4, box.GetToeToBox(), true, true);
  Integer(kLongitudinalSills, box.GetNumLongitudinalSills());
  Length(kEndSillHeightH4, box.GetEndSillHeight(), true);
  Length(kSideWallHeightH3, box.GetSideWallHeight(), true);
}

void ExternalDesignPage::StraightDrop(qv7Energy::EDissDsStraight& straight) {
  if (Infeasible(straight)) return;
  using namespace Text;
  InputHeading(kInputData);
  Length(kEstimatedDrop, straight.GetEstimatedDropHeight(), false);
  Slope(kNewChannelSlope, straight.GetNewChannelSlope(), false);
  if (!ComputeOrFail(straight)) return;

  m_dialog.AppendHeading(kResults);
  Length(kChannelDepth, straight.GetChannelDepth(), true);
  Velocity(kChannelVelocity, straight.GetChannelVelocity(), true);
  Slope(kChannelSlope, straight.GetNewChannelSlope(), true);
  Length(kWeirDepthYc, straight.GetWeirDepth(), true);
  Velocity(kWeirVelocityVc, straight.GetWeirVelocity(), true);
  Length(kWeirDropHo, straight.GetWeirDrop(), true);
  m_dialog.AppendSubHeading(kBasinDimension);
  Length(kDropToNappe, straight.GetDropToNappe(), true, true);
  Length(kNappeToBlock, straight.GetSecondLength(), true, true);
  Length(kBlockToEndsill, straight.GetThirdLength(), true, true);
  Length(kDropToBlock, straight.GetDropToBlock(), true, true);
  Length(kTotalLengthLb, straight.GetTotalLength(), true, true);
  Length(kBasinWidthWb, straight.GetBasinWidth(), true, true);
  m_dialog.AppendSubHeading(kFloorBlocks);
  Length(kHeightBh, straight.GetBlockHeight(), true, true);
  Length(kWidthBw, straight.GetBlockWidth(), true, true);
  Length(kSpacingWs, straight.GetBlockSpacing(), true, true);
  Length(kEndSillHeightSh, straight.GetEndSillHeight(), true);
  Length(kSideWallHeightSwh, straight.GetSideWallHeight(), true);
}

}  // namespace EnergyDis
