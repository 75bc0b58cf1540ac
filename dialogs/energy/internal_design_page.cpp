// The design page of the internal dissipator selected for a culvert: the type row, the
// restrictions, the verdict and, for a feasible dissipator, its inputs (defaults given once) and
// the results for the dialog's flow row. The rows of each kind are in internal_design_page_rows.cpp.
#include <string>

#include "dialogs/energy/energy_dialog.h"
#include "dialogs/energy/energy_texts.h"
#include "dialogs/energy/internal_design_page_rows.h"
#include "engine/crossing/crossing.h"
#include "foundation/numbers/units.h"
#include "ui/grid/grid_cell.h"
#include "ui/grid/sheet_rows.h"
#include "ui/grid/spreadsheet.h"

namespace EnergyDis {

namespace {

// The ids are looked up with GetChoiceList and have to match the dialog's own numbering of its
// lists.
constexpr int kInternalTypeList = 5;
constexpr int kTumblingSpacingList = 14;

// Index of the selected type in the type row's list, which offers only "View All" and
// "USBR Type IX" on a culvert that is neither circular nor box.
int TypeRowIndex(int type, bool circularOrBox) {
  // The flag matters because the shorter list has only indices 0 and 1. USBR Type IX is entry 3 on
  // a circular or box culvert and entry 1 on any other; returning 3 there would point past the end
  // of the list.
  switch (type) {
    case qv7Energy::kIncResCirc:
    case qv7Energy::kIncResBox: return 1;
    case qv7Energy::kTumFlowCirc:
    case qv7Energy::kTumFlowBox: return circularOrBox ? 2 : 1;
    case qv7Energy::kUsbr9: return circularOrBox ? 3 : 1;
    // A type without an entry falls back to "View All".
    default: return 0;
  }
}

// The range test relies on the enum order: both increased resistance and both tumbling flow types
// must lie between these two ends with nothing else among them. A new type placed inside that
// range would be accepted here but get no rows from the writers.
bool IsInternalKind(int type) {
  return type == qv7Energy::kUsbr9 ||
         (type >= qv7Energy::kIncResCirc && type <= qv7Energy::kTumFlowBox);
}

}  // namespace

void CDlgEnergyDissipation::BuildInternalDesignPage() {
  // The rows of the kinds, written through the dialog's row helpers.
  struct DialogRows final : InternalRows {
    // Only a reference is kept, so the object must not outlive the dialog. It is created on the
    // stack below and ends with the block that writes the rows.
    explicit DialogRows(CDlgEnergyDissipation& dialog) : d(dialog) {}
    CDlgEnergyDissipation& d;
    bool si() const override { return d.SI(); }
    void subHeading(const std::string& text) override { d.AppendSubHeading(text); }
    void note(const std::string& text, const std::string& units) override {
      d.AppendText(Text::kNote, text, units, true);
    }
    // The first pair of units sets the conversion and the second pair is the text shown. Values
    // arrive in feet, feet per second or cfs. The input flag is reversed on the way because the
    // row helper expects the opposite meaning.
    int number(const std::string& label, double value, int decimals, Unit unit, bool input,
               bool right) override {
      using namespace Text;
      switch (unit) {
        case Unit::kLength:
          return d.AppendNumber(label, value, decimals, kFeet, kMetres, kFeet, kMetres, !input,
                                right);
        case Unit::kVelocity:
          // Velocity is converted with the length units, since the seconds are the same in both
          // systems: 10 ft/s becomes 3.048 m/s.
          return d.AppendNumber(label, value, decimals, kFeet, kMetres, kFeetPerSecond,
                                kMetresPerSecond, !input, right);
        case Unit::kDischarge:
          return d.AppendNumber(label, value, decimals, kCfs, kCms, kCfs, kCms, !input, right);
        case Unit::kRatio:
          // Empty conversion units leave the number unchanged. A slope of 0.02 is 0.02 in either
          // system, and only its label differs.
          return d.AppendNumber(label, value, decimals, "", "", kFeetPerFoot, kMetresPerMetre,
                                !input, right);
        case Unit::kPercent:
          return d.AppendNumber(label, value, decimals, "", "", kPercent, kPercent, !input, right);
        // Leaves the switch for the plain call below it, which also gives the function a return
        // value for a unit without a case.
        case Unit::kNone: break;
      }
      return d.AppendNumber(label, value, decimals, "", "", "", "", !input, right);
    }
    void integer(const std::string& label, int value, bool right) override {
      // The row is first written with an empty value and then filled as an integer cell, so a
      // count appears without decimals. The read-only colour has to be set by hand because the row
      // does not pass through AppendNumber.
      const int row = d.AppendText(label, "", "", right);
      SetIntCell(d.Sheet(), row, 1, value);
      SetCellReadOnlyColor(d.Sheet(), row, 1, g_colorReadOnlyCell);
    }
    void status(const std::string& label, bool ok, bool right) override {
      const int row = d.AppendText(label, ok ? Text::kHeightOk : Text::kIncreaseHeight, "", right);
      if (!ok) SetCellTextColor(d.Sheet(), row, 1, g_colorRed);
    }
    void spacingChoice(int selected) override {
      const int row = d.AppendChoice(Text::kRoughnessSpacingRatio,
                                     d.GetChoiceList(kTumblingSpacingList), selected);
      // AppendChoice is not told to align the label, so column 0 is set to the right afterwards to
      // match the other rows of its group.
      d.Sheet().SetFormat(row, 0, kTextRight);
    }
  };

  // Paired with EndPage at the bottom. The function has no early return, so the page is closed on
  // every branch, including the ones for an unsuitable type or a failed computation.
  BeginPage(true);
  using namespace Text;
  AppendHeading(kInternalDissipatorData);
  const int type = Record().m_internal.m_selectedType;
  // Stays null for a type that is not internal, and the page then holds only its heading. The
  // unique_ptr owns the dissipator until the function returns, so the reference taken below
  // remains valid.
  const std::unique_ptr<qv7Energy::EEnergyDissipator> dissipator =
      IsInternalKind(type) ? Dissipator(type) : nullptr;
  if (dissipator) {
    const int shape = CulvertShape();
    AppendChoice(kTypeOfDissipator, GetChoiceList(kInternalTypeList),
                 TypeRowIndex(type, shape == 1 || shape == 2));
    qv7Energy::EEnergyDissipator& d = *dissipator;
    // Tested in advance so that the heading is written only when at least one restriction row
    // follows.
    if (d.HasFroudeLimit() || d.HasTailwaterLimit() || d.GetNumOtherLimits() > 0) {
      AppendHeading(kRestrictions);
      std::string limit;
      if (d.HasFroudeLimit()) {
        d.GetFroudeLimitText(limit);
        AppendText(kFroudeNumber, limit, "");
      }
      if (d.HasTailwaterLimit()) {
        d.GetTailwaterLimitText(limit);
        AppendText(kTailWaterLimit, limit, "");
      }
      for (int i = 0; i < d.GetNumOtherLimits(); ++i)
        AppendText(kSpecialLimitations, d.GetOtherLimitText(i), "");
    }
    const ECrossing& c = Crossing();
    // The count is also the number of reasons that can be read back, so the check has to run
    // before GetReason is called.
    const int n = d.CheckLimitations(c, m_flowIndex);
    if (n > 0) {
      AppendNotAcceptable(kNotFeasible);
      // Only the first row carries a label. One reason is labelled in the singular; three reasons
      // give the plural label followed by two blank ones.
      for (int k = 0; k < n; ++k)
        AppendText(k == 0 ? (n == 1 ? kReason : kReasons) : "", d.Data().GetReason(k), "");
    } else {
      DialogRows rows(*this);
      AppendHeading(kInputData, true);
      // Must precede Compute because it also fills inputs that have not been set. In the opposite
      // order a new dissipator would be computed without its defaults.
      WriteInternalInputs(rows, Record().m_internal, type, c, m_flowIndex);
      if (d.Compute(c, m_flowIndex)) {
        AppendHeading(kResults);
        // The results are read from the record, not from d, so this call belongs only in the
        // branch where Compute succeeded.
        WriteInternalResults(rows, Record().m_internal, type);
      } else {
        AppendHeading(kEnterAllInput);
      }
    }
  }
  EndPage();
}

}  // namespace EnergyDis
