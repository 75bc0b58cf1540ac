// The energy dissipation dialog's pages: the page frame and its row helpers, the culvert-and-flow
// rows, the choice lists, the row counts, the scour page and the two feasibility tables.
#include <algorithm>
#include <cstdio>
#include <string>

#include "channel/profile_database.h"
#include "dialogs/energy/energy_dialog.h"
#include "dialogs/energy/energy_texts.h"
#include "engine/crossing/crossing.h"
#include "foundation/numbers/units.h"
#include "project/project_store.h"
#include "ui/grid/grid_cell.h"
#include "ui/grid/sheet_rows.h"
#include "ui/grid/spreadsheet.h"

namespace EnergyDis {

namespace {

// Draws the dialog's pages into the grid, row by row, from the record and its calculators.
// BeginPage counts the rows and lays the common ones, the Append helpers fill the row after
// m_rowCursor and move the cursor on, and EndPage trims spare rows, places the focus and redraws.
// The counts only size the grid in advance: a short count is extended by the helpers and a long
// one cut by EndPage. Counting also runs the calculators, which fills missing inputs in the record
// before the page reads them.
constexpr int kSmallIconLimit = 16;         // px: larger icons take the 32-pixel bitmap
constexpr double kRiprapTableRatio = 0.75;  // TW / ye from which the downstream table shows

// Kinds of the choice lists.
enum ChoiceKind : int {
  // The edit handlers pass 0, 1 and 2 as plain numbers, so these values are fixed. A number
  // without a case in FillChoiceList, such as 13, yields an empty list.
  kCrossingList = 0,
  kCulvertList = 1,
  kFlowList = 2,
  kCohesionList = 3,
  kDepthOptionList = 4,
  kInternalTypeList = 5,
  kCategoryList = 6,
  kExternalTypeList = 7,
  kSafShapeList = 8,
  kRiprapConditionList = 9,
  kHookWallList = 10,
  kHookSlopeList = 11,
  kCsuOptionList = 12,
  kTumblingSpacingList = 14,
};

// L(d): the rows of the restrictions block.
int RestrictionRows(const qv7Energy::EEnergyDissipator& d) {
  // No limits means no block at all, not even its subheading; AppendFeasibilityBlock relies on
  // this zero.
  if (!d.HasFroudeLimit() && !d.HasTailwaterLimit() && d.GetNumOtherLimits() == 0) return 0;
  // One row for the subheading and one per limit: a Froude limit, a tailwater limit and two others
  // make 5.
  return 1 + (d.HasFroudeLimit() ? 1 : 0) + (d.HasTailwaterLimit() ? 1 : 0) + d.GetNumOtherLimits();
}

// A basin's warning takes one row, and none when its text is empty.
int Warning(const qv7Energy::EDissStillingBasinData& basin) {
  return basin.GetWarning().empty() ? 0 : 1;
}

std::string FlowText(double flow) {
  char text[64];
  // Two decimals, so 12.5 reads "12.50". ApplyFlow looks a chosen flow up by this text, so the
  // format may change only here, for both uses.
  std::snprintf(text, sizeof text, "%.2lf", flow);
  return text;
}

}  // namespace

// Besides returning the icon size it chooses the matching bitmap: 16 px still takes the small one,
// 17 px the large one.
int CDlgEnergyDissipation::HelpImageSize() {
  const int icon = EProfileDatabase().GetIconSize();
  m_imageBitmap = icon <= kSmallIconLimit ? kSmallImages : kLargeImages;
  return icon;
}

// ---- the page frame ----

void CDlgEnergyDissipation::BeginPage(bool designCount) {
  CSpreadSheetZOLT& grid = Sheet();
  grid.SetHandleTabKey(true);
  grid.SetTrackFocusCell(false);
  const int icon = HelpImageSize();
  grid.SetImageListSize(icon, icon);
  // The count must come before the rows, because BuildCulvertAndFlowRows sizes the grid from
  // m_rowCount.
  if (designCount)
    CountDesignRows();
  else
    CountFeasibilityRows();
  BuildCulvertAndFlowRows();
}

void CDlgEnergyDissipation::EndPage() {
  CSpreadSheetZOLT& grid = Sheet();
  // The cursor is the zero-based last row in use: with the cursor at 20, the grid is cut to 21
  // rows.
  if (grid.GetRowCount() > m_rowCursor + 1) grid.SetRowCount(m_rowCursor + 1);
  // The focus moves on to the row below the edited one, so an edit in row 5 leaves it in row 6, or
  // in the last row if the page has become shorter.
  ++m_editedRow;
  grid.SetFocusCell(std::min(m_editedRow, grid.GetRowCount() - 1), 1);
  SetColumnWidths();
  grid.Redraw();
}

namespace {

// The grid has the row after the cursor (a count that fell short grows it).
void EnsureNextRow(CSpreadSheetZOLT& grid, int cursor) {
  // With the cursor at 20 the next row is 21, which needs 22 rows.
  if (grid.GetRowCount() <= cursor + 1) grid.SetRowCount(cursor + 2);
}

void RightAlign(CSpreadSheetZOLT& grid, int row) { grid.SetFormat(row, 0, kTextRight); }

}  // namespace

int CDlgEnergyDissipation::AppendHeading(const std::string& text, bool helpMark) {
  EnsureNextRow(Sheet(), m_rowCursor);
  AddHeadingRow(Sheet(), m_rowCursor, text);
  // AddHeadingRow has moved the cursor to the new heading by now, so the icon lands on that row.
  if (helpMark) SetRowIcon(Sheet(), m_rowCursor, kHelpImage);
  return m_rowCursor;
}

int CDlgEnergyDissipation::AppendSubHeading(const std::string& text) {
  EnsureNextRow(Sheet(), m_rowCursor);
  AddSubHeadingRow(Sheet(), m_rowCursor, text);
  return m_rowCursor;
}

int CDlgEnergyDissipation::AppendNotAcceptable(const std::string& text) {
  EnsureNextRow(Sheet(), m_rowCursor);
  AddNotAcceptableRow(Sheet(), m_rowCursor, text);
  return m_rowCursor;
}

// Fills all three columns of the next row and returns its number. The value is plain text in the
// label colour, unlike the cells made by AppendNumber and AppendChoice.
int CDlgEnergyDissipation::AppendText(const std::string& label, const std::string& value,
                                      const std::string& units, bool rightLabel) {
  CSpreadSheetZOLT& grid = Sheet();
  EnsureNextRow(grid, m_rowCursor);
  const int row = ++m_rowCursor;
  SetSheetCellText(grid, row, 0, label, g_colorLabelCell);
  SetSheetCellText(grid, row, 1, value, g_colorLabelCell);
  SetSheetCellText(grid, row, 2, units, g_colorLabelCell);
  if (rightLabel) RightAlign(grid, row);
  return row;
}

// The value comes in U.S. units. usUnit and siUnit name the conversion, while shownUs and shownSi
// are only the caption in column 2; the two pairs differ for velocities and volumes. Read-only
// colouring separates results from inputs.
int CDlgEnergyDissipation::AppendNumber(const std::string& label, double value, int decimals,
                                        const std::string& usUnit, const std::string& siUnit,
                                        const std::string& shownUs, const std::string& shownSi,
                                        bool readOnly, bool rightLabel) {
  CSpreadSheetZOLT& grid = Sheet();
  EnsureNextRow(grid, m_rowCursor);
  const int row = ++m_rowCursor;
  // Equal unit names skip the conversion, which is how minutes, millimetres and pure numbers with
  // empty units pass through unchanged.
  const bool si = SI();
  // The undefined mark is no length: it stays as it is in SI.
  if (si && usUnit != siUnit && value != qv7Energy::kEnergyUndefined)
    value = ConvertUnitsCString(usUnit, siUnit, value);
  SetSheetCellText(grid, row, 0, label, g_colorLabelCell);
  SetFloatCell(grid, row, 1, value, decimals);
  if (readOnly) SetCellReadOnlyColor(grid, row, 1, g_colorReadOnlyCell);
  SetSheetCellText(grid, row, 2, si ? shownSi : shownUs, g_colorLabelCell);
  if (rightLabel) RightAlign(grid, row);
  return row;
}

// Here selected is a position in options, but an edit is read back as text, so the option texts
// must match the constants the edit handlers compare with.
int CDlgEnergyDissipation::AppendChoice(const std::string& label,
                                        const std::vector<std::string>& options, int selected) {
  CSpreadSheetZOLT& grid = Sheet();
  EnsureNextRow(grid, m_rowCursor);
  const int row = ++m_rowCursor;
  SetSheetCellText(grid, row, 0, label, g_colorLabelCell);
  SetComboCell(grid, row, 1, options, selected);
  SetSheetCellText(grid, row, 2, "", g_colorLabelCell);
  return row;
}

int CDlgEnergyDissipation::AppendButton(const std::string& caption) {
  CSpreadSheetZOLT& grid = Sheet();
  EnsureNextRow(grid, m_rowCursor);
  // The row number is returned because AppendFeasibilityBlock may have to delete the button again.
  const int row = ++m_rowCursor;
  SetSheetCellText(grid, row, 0, "", g_colorLabelCell);
  SetButtonCell(grid, row, 1, caption);
  SetSheetCellText(grid, row, 2, "", g_colorLabelCell);
  return row;
}

// ---- rows 0 to 13 ----

void CDlgEnergyDissipation::BuildCulvertAndFlowRows() {
  const bool si = SI();
  CSpreadSheetZOLT& grid = Sheet();
  // Empties the whole grid, so a rebuild starts from nothing and any text needed from the old page
  // must have been copied before.
  grid.DeleteAllItems();
  // The crossing, culvert and flow rows are written by number, without EnsureNextRow, so the
  // common rows must exist even if the count is smaller.
  grid.SetRowCount(std::max(m_rowCount, kLastCommonRow + 1));
  grid.SetColumnCount(m_columnCount);
  grid.SetFixedRowCount(1);
  grid.SetFixedColumnCount(1);
  grid.SetHandleTabKey(true);
  grid.SetTrackFocusCell(false);
  grid.SetRowResize(false);
  g_sheetColumnCount = 3;
  AddParameterHeaderRow(grid);
  int row = 0;
  AddHeadingRow(grid, row, Text::kSelectCulvertAndFlow);
  const char* const labels[] = {Text::kCrossing, Text::kCulvert, Text::kFlow};
  // Relies on the three row constants being consecutive, in the order of the labels.
  for (int r = kCrossingRow; r <= kFlowRow; ++r) {
    SetSheetCellText(grid, r, 0, labels[r - kCrossingRow], g_colorLabelCell);
    SetSheetCellText(grid, r, 2, "", g_colorLabelCell);
  }
  // Replaces the blank unit just written; the flow texts are converted to the same system in
  // FillChoiceList.
  SetSheetCellText(grid, kFlowRow, 2, si ? Text::kCms : Text::kCfs, g_colorLabelCell);
  SetComboCell(grid, kCrossingRow, 1, GetChoiceList(kCrossingList), m_crossingIndex);
  SetComboCell(grid, kCulvertRow, 1, GetChoiceList(kCulvertList), m_culvertIndex);
  SetComboCell(grid, kFlowRow, 1, GetChoiceList(kFlowList), m_flowIndex);
  // The rows above were written by number and did not move the cursor, so it is set to the last of
  // them before the Append helpers take over.
  m_rowCursor = kFlowRow;
  AppendHeading(Text::kCulvertData);

  // Any calculator of the record reads the same culvert; all are bound to it.
  const qv7Energy::ENonCohesiveScour d(Record().m_scour.m_nonCohesive);
  const ECrossing& c = Crossing();
  const int f = m_flowIndex;
  // The width across all barrels: three barrels of 4 ft show as 12.0 ft.
  const double width = d.GetCulvertSpan(c) * d.GetNumberOfBarrels(c);
  using namespace Text;
  AppendNumber(kCulvertWidth, width, 1, kFeet, kMetres, kFeet, kMetres, true);
  AppendNumber(kCulvertHeight, d.GetCulvertRise(c), 1, kFeet, kMetres, kFeet, kMetres, true);
  AppendNumber(kOutletDepth, d.GetOutletDepth(c, f), 2, kFeet, kMetres, kFeet, kMetres, true);
  // Velocities are converted as lengths, since the seconds are the same in both systems: 10 ft/s
  // becomes about 3.05 m/s. Only the caption names the speed unit.
  AppendNumber(kOutletVelocity, d.GetOutletVelocity(c, f), 2, kFeet, kMetres, kFeetPerSecond,
               kMetresPerSecond, true);
  // Empty unit names on both sides mean a pure number without conversion.
  AppendNumber(kFroudeNumber, d.GetOutletFroudeNumber(c, f), 2, "", "", "", "", true);
  AppendNumber(kTailwaterDepth, d.GetTailwaterDepth(c, f), 2, kFeet, kMetres, kFeet, kMetres, true);
  AppendNumber(kTailwaterVelocity, d.GetTailwaterVelocity(c, f), 2, kFeet, kMetres, kFeetPerSecond,
               kMetresPerSecond, true);
  AppendNumber(kTailwaterSlope, d.GetCulvertSlope(c), 4, "", "", "", "", true);
}

// ---- choice lists ----

std::vector<std::string> CDlgEnergyDissipation::GetChoiceList(int kind) const {
  std::vector<std::string> texts;
  FillChoiceList(texts, kind);
  return texts;
}

// The order of the texts is part of the contract, because callers select by position: cohesive is
// 0 and noncohesive 1, normal depth 0 and critical depth 1. The texts themselves are compared in
// the edit handlers.
void CDlgEnergyDissipation::FillChoiceList(std::vector<std::string>& texts, int kind) const {
  texts.clear();
  const bool hasCrossing = HasCrossing();
  auto add = [&texts](std::initializer_list<const char*> items) {
    for (const char* item : items) texts.emplace_back(item);
  };
  using namespace Text;
  switch (kind) {
    case kCrossingList:
      // The position in this list is used directly as m_crossingIndex.
      for (const ECrossing& crossing : g_crossings) texts.push_back(crossing.m_name);
      break;
    case kCulvertList:
      // Without a crossing the list stays empty and Crossing() is not called.
      if (hasCrossing)
        for (const EQV7CulvertCalcs& culvert : Crossing().m_culverts)
          texts.push_back(culvert.m_name);
      break;
    case kFlowList: {
      if (!hasCrossing) break;
      const crossingFlow::ECrossingFlow& flows = Crossing().m_output.m_crossingFlow;
      const bool si = SI();
      // Stops one short of the number of flows, in step with ReselectFlow; i is the value kept in
      // m_flowIndex.
      for (int i = 0; i < flows.GetNumFlows() - 1; ++i) {
        const double q = flows.GetFlowFromIndex(i);
        texts.push_back(FlowText(si ? ConvertUnitsCString(kCfs, kCms, q) : q));
      }
      break;
    }
    case kCohesionList: add({kCohesive, kNoncohesive}); break;
    case kDepthOptionList: add({kNormalDepth, kCriticalDepth}); break;
    case kInternalTypeList: {
      // Increased resistance and tumbling flow are offered for shapes 1 and 2 only; other shapes
      // get the view of all and USBR 9.
      const int shape = CulvertShape();
      if (shape == 1 || shape == 2)
        add({kViewAll, kIncreasedResistance, kTumblingFlow, kUsbr9});
      else
        add({kViewAll, kUsbr9});
      break;
    }
    case kCategoryList: add({kDropStructures, kStillingBasins, kStreambedLevel}); break;
    case kExternalTypeList: {
      const int type = Record().m_external.m_selectedType;
      // The list follows the category of the selected type, and a type outside the categories
      // gives an empty list. "View all" stands first, which is why the feasibility page selects
      // position 0.
      switch (ExternalCategory(type)) {
        case 0: add({kViewAll, kBoxDrop, kStraightDrop}); break;
        case 1: add({kViewAll, kUsbr3, kUsbr4, kSaf}); break;
        case 2: add({kViewAll, kCsu, kRiprap, kContraCosta, kHook, kUsbr6List}); break;
        default: break;
      }
      break;
    }
    case kSafShapeList: add({kRectangular, kFlared}); break;
    case kRiprapConditionList: add({kEnvelopeCurve, kBestFitCurve}); break;
    case kHookWallList: add({kWarpedWingwalls, kTrapezoidal}); break;
    case kHookSlopeList: add({kSlopeOneAndHalf, kSlopeTwo}); break;
    case kCsuOptionList: {
      // Numbered from 1 for display; ApplyOptionLabel takes 1 off again before storing.
      const int n = Record().m_external.m_streambedLevel.m_csu.GetNumAlternatives();
      for (int k = 1; k <= n; ++k) texts.push_back(std::to_string(k));
      break;
    }
    case kTumblingSpacingList: add({kSpacing85, kSpacing10}); break;
    default: break;
  }
}

// ---- counts ----

std::unique_ptr<qv7Energy::EEnergyDissipator> CDlgEnergyDissipation::Dissipator(int type) {
  // The caller owns the calculator, but it works on the record's data, so results can still be
  // read from the record after it is gone.
  return qv7Energy::MakeDissipator(Record(), type);
}

namespace {

// Adds up the base rows, the restrictions and then either the reasons for refusal or the inputs
// and results. On the way it initializes inputs the user has not set, so it changes the record and
// has to run before the page is filled.
int InternalDesignRows(qv7Energy::EnergyDissipationData& record, const ECrossing& c, int f) {
  const int type = record.m_internal.m_selectedType;
  const std::unique_ptr<qv7Energy::EEnergyDissipator> d = qv7Energy::MakeDissipator(record, type);
  if (!d || d->GetLocation() != 1) return 17;
  int count = 17 + RestrictionRows(*d);
  const int n = d->CheckLimitations(c, f);
  // A failed check replaces inputs and results by one row per reason: with 4 restriction rows and
  // 2 reasons the count is 17 + 4 + 2 = 23.
  if (n > 0) return count + n;
  qv7Energy::InternalDissipatorSet& set = record.m_internal;
  switch (type) {
    case qv7Energy::kUsbr9: {
      qv7Energy::EDissUsbr9Data& data = set.m_usbr9;
      qv7Energy::EDissUsbr9 a(data);
      // Only inputs whose flag is off get a starting value, so typed numbers survive the recount.
      // This has to come before Compute, which works on the same data.
      if (!data.IsApproachChannelSlopeSet()) a.InitApproachChannelSlope(c);
      if (!data.IsVerticalDropHeightSet()) a.InitVerticalDropHeight(c);
      if (!data.IsApronSlopeSet()) a.InitApronSlope(c);
      if (!data.IsApronWidthSet()) a.InitApronWidth(c);
      // Seven input rows, or nine if the approach flow is not subcritical, followed by 20 result
      // rows or a single line when the design fails.
      count += 7 + (a.IsApproachFlowSubcritical(c, f) ? 0 : 2);
      count += a.Compute(c, f) ? 20 : 1;
      break;
    }
    case qv7Energy::kIncResCirc:
    case qv7Energy::kIncResBox: {
      // Valid because MakeDissipator was given one of the two increased resistance types; the
      // shared base lets one branch serve both.
      auto& r = static_cast<qv7Energy::EDissIncRes&>(*d);
      if (!r.Data().IsRoughenedSizeSet()) r.InitRoughenedSize(c);
      // The circular variant takes ten input rows and the box five; the results take 21 for
      // either.
      count += type == qv7Energy::kIncResCirc ? 10 : 5;
      count += r.Compute(c, f) ? 21 : 1;
      break;
    }
    case qv7Energy::kTumFlowCirc: {
      qv7Energy::EDissTumFlowCirc t(set.m_tumFlowCirc);
      // A diameter typed by the user is kept; otherwise a starting one is derived from the
      // crossing and flow before the design runs.
      if (!t.Data().IsEnlargedDiameterSet()) t.InitEnlargedDiameter(c, f);
      count += 4 + (t.Compute(c, f) ? 12 : 1);
      break;
    }
    case qv7Energy::kTumFlowBox: {
      qv7Energy::EDissTumFlowBox t(set.m_tumFlowBox);
      if (!t.Data().IsHeightSet()) t.InitHeight(c, f);
      // Six input rows plus 16 results, so a successful design without restrictions counts 17 + 6
      // + 16 = 39.
      count += 6 + (t.Compute(c, f) ? 16 : 1);
      break;
    }
    default: count = 17; break;
  }
  return count;
}

// The stilling basins' rows: a basin's warning line shows with its limits and its design.
int StillingBasinRows(qv7Energy::ExternalDissipatorSet& set, int type,
                      qv7Energy::EEnergyDissipator& d, int L, const ECrossing& c, int f) {
  int count = 0;
  switch (type) {
    case qv7Energy::kSbUsbr3:
    case qv7Energy::kSbUsbr4: {
      // Holds because ExternalDesignRows made d from the same type that chose this case.
      auto& basin = static_cast<qv7Energy::EDissStillingBasin&>(d);
      count = 18 + L;
      const int n = d.CheckLimitations(c, f);
      if (n > 0) {
        // The warning is read only after the check has run; the design branch below likewise reads
        // it after Compute.
        count += Warning(basin.Data()) + n;
        break;
      }
      double width = 0.0;
      const bool s = basin.ComputeSequentDepth(c, type == qv7Energy::kSbUsbr3 ? 6 : 7, f, width);
      // A computed sequent depth adds three rows, and a fourth if the design also succeeds. USBR 3
      // without a warning then needs 18 + L + 3 + 1 + 20 = 42 + L rows.
      if (s) count += 3;
      if (d.Compute(c, f))
        count += (s ? 1 : 0) + Warning(basin.Data()) + (type == qv7Energy::kSbUsbr3 ? 20 : 16);
      else
        count += 1;
      break;
    }
    case qv7Energy::kSbSaf: {
      qv7Energy::EDissSbSafData& saf = set.m_stillingBasins.m_saf;
      count = 18 + L;
      const int n = d.CheckLimitations(c, f);
      if (n > 0) {
        count += Warning(saf) + n;
        break;
      }
      // Shape option 2, the flared basin, takes four rows instead of one. A flared design without
      // a warning comes to 18 + L + 4 + 23 = 45 + L.
      count += saf.GetShapeOption() == 2 ? 4 : 1;
      if (d.Compute(c, f))
        count += 1 + Warning(saf) + 22;
      else
        count += 1;
      break;
    }
    default: break;
  }
  return count;
}

int ExternalDesignRows(qv7Energy::EnergyDissipationData& record, const ECrossing& c, int f) {
  const int type = record.m_external.m_selectedType;
  // A negative category means that the selected type is no external dissipator; no calculator is
  // made and the base count of 17 is returned.
  const std::unique_ptr<qv7Energy::EEnergyDissipator> d =
      ExternalCategory(type) >= 0 ? qv7Energy::MakeDissipator(record, type) : nullptr;
  if (!d) return 17;
  qv7Energy::ExternalDissipatorSet& set = record.m_external;
  const int L = RestrictionRows(*d);
  int count = 0;
  switch (type) {
    case qv7Energy::kDsBox:
    case qv7Energy::kDsStraight: {
      count = 17 + L + 1;
      const int n = d->CheckLimitations(c, f);
      if (n > 0) {
        count += n;
        break;
      }
      // The box drop has 13 input rows, the straight drop two. A successful box design counts 17 +
      // L + 1 + 13 + 20 = 51 + L.
      count += type == qv7Energy::kDsBox ? 13 : 2;
      count += d->Compute(c, f) ? 20 : 1;
      break;
    }
    case qv7Energy::kSbUsbr3:
    case qv7Energy::kSbUsbr4:
    case qv7Energy::kSbSaf: count = StillingBasinRows(set, type, *d, L, c, f); break;
    case qv7Energy::kSlCsu:
    case qv7Energy::kSlUsbr6: {
      count = 18 + L;
      const int n = d->CheckLimitations(c, f);
      if (n > 0) {
        count += n;
        break;
      }
      // The USBR Type VI page has one row fewer than the shared base of 18 and the CSU page one
      // more. Successful designs come to 40 + L and 38 + L.
      count += type == qv7Energy::kSlCsu ? 1 : -1;
      count += d->Compute(c, f) ? (type == qv7Energy::kSlCsu ? 19 : 23) : 1;
      break;
    }
    case qv7Energy::kSlRiprap: {
      qv7Energy::EDissSlRiprapData& riprap = set.m_streambedLevel.m_riprap;
      count = 18 + L;
      const int n = d->CheckLimitations(c, f);
      if (n > 0) {
        count += n;
        break;
      }
      count += 5;
      // The tailwater ratio is read after Compute has run. From 0.75 upwards, the limit included,
      // 13 rows for the downstream table are added: 60 + L instead of 47 + L.
      if (d->Compute(c, f))
        count += 24 + (riprap.GetTailwaterOverDepth() >= kRiprapTableRatio ? 13 : 0);
      else
        count += 1;
      break;
    }
    case qv7Energy::kSlContraCosta: {
      // Its checks run, but it is designed whatever they find.
      count = 18 + L;
      d->CheckLimitations(c, f);
      // 14 input rows plus 19 results give 51 + L; a failed design gives 33 + L.
      count += 14 + (d->Compute(c, f) ? 19 : 1);
      break;
    }
    case qv7Energy::kSlHook: {
      qv7Energy::EDissSlHookData& hook = set.m_streambedLevel.m_hook;
      count = 18 + L;
      const int n = d->CheckLimitations(c, f);
      if (n > 0) {
        count += n;
        break;
      }
      const int wall = hook.GetWallOption();
      // The inputs shown depend on the wall option; a value other than 0 or 1 takes the largest
      // block of 20.
      count += wall == 0 ? 16 : wall == 1 ? 5 : 20;
      qv7Energy::EDissSlHook calc(hook);
      // An unset width is filled in before Compute uses it, while a width from OnEditValue carries
      // the flag and is left alone.
      if (!hook.IsDownstreamWidthSet()) calc.InitDownstreamWidth(c);
      count += calc.Compute(c, f) ? 23 : 1;
      break;
    }
    default: count = 17; break;
  }
  return count;
}

}  // namespace

// Sizes the design page by running the design itself for the current mode. The extra rows of a
// successful scour computation are its results: 33 against 23 for noncohesive soil, 39 against 28
// for cohesive.
void CDlgEnergyDissipation::CountDesignRows() {
  const ECrossing& c = Crossing();
  const int f = m_flowIndex;
  qv7Energy::EnergyDissipationData& record = Record();
  if (m_designMode == qv7Energy::kEstimateScour) {
    if (record.m_scour.IsNonCohesive())
      m_rowCount =
          qv7Energy::ENonCohesiveScour(record.m_scour.m_nonCohesive).Compute(c, f) ? 33 : 23;
    else
      m_rowCount = qv7Energy::ECohesiveScour(record.m_scour.m_cohesive).Compute(c, f) ? 39 : 28;
  } else if (m_designMode == qv7Energy::kInternalDissipator) {
    m_rowCount = InternalDesignRows(record, c, f);
  } else if (m_designMode == qv7Energy::kExternalDissipator) {
    m_rowCount = ExternalDesignRows(record, c, f);
  } else {
    m_rowCount = 15;
  }
}

void CDlgEnergyDissipation::CountFeasibilityRows() {
  const ECrossing& c = Crossing();
  const int f = m_flowIndex;
  // B(d) for a listed dissipator, and the last one of its table without the trailing 2.
  qv7Energy::EnergyDissipationData& record = Record();
  // With 3 restriction rows and no failed limit a block counts 3 + 1 + 0 + 2 = 6, or 4 as the last
  // of its table.
  auto block = [&](int type, bool last) {
    const std::unique_ptr<qv7Energy::EEnergyDissipator> d = qv7Energy::MakeDissipator(record, type);
    return RestrictionRows(*d) + 1 + d->CheckLimitations(c, f) + (last ? 0 : 2);
  };
  if (m_designMode == qv7Energy::kInternalDissipator) {
    int count = 16;
    // A shape other than 1 is counted with the box variants, the same choice
    // BuildInternalFeasibilityPage makes.
    if (CulvertShape() == 1)
      count += block(qv7Energy::kIncResCirc, false) + block(qv7Energy::kTumFlowCirc, false);
    else
      count += block(qv7Energy::kIncResBox, false) + block(qv7Energy::kTumFlowBox, false);
    m_rowCount = count + block(qv7Energy::kUsbr9, true);
    return;
  }
  if (m_designMode != qv7Energy::kExternalDissipator) {
    m_rowCount = 16;
    return;
  }
  qv7Energy::ExternalDissipatorSet& set = record.m_external;
  int count = 19;
  switch (ExternalCategory(set.m_selectedType)) {
    case 0: count += block(qv7Energy::kDsBox, false) + block(qv7Energy::kDsStraight, true); break;
    case 1:
      count += block(qv7Energy::kSbUsbr3, false) + block(qv7Energy::kSbUsbr4, false) +
               block(qv7Energy::kSbSaf, true);
      break;
    case 2: {
      count += block(qv7Energy::kSlCsu, false) + block(qv7Energy::kSlRiprap, false);
      qv7Energy::EDissSlContraCosta contraCosta(set.m_streambedLevel.m_contraCosta);
      contraCosta.CheckLimitations(c, f);
      // Leaves out the number of failed checks, because this basin is listed as feasible whatever
      // they find; the 3 equals the usual 1 + 2 of a block.
      count += RestrictionRows(contraCosta) + 3;
      count += block(qv7Energy::kSlHook, false) + block(qv7Energy::kSlUsbr6, true);
      break;
    }
    default: count = 16; break;
  }
  m_rowCount = count;
}

// ---- feasibility tables ----

void CDlgEnergyDissipation::AppendFeasibilityBlock(const std::string& heading,
                                                   qv7Energy::EEnergyDissipator& d,
                                                   bool alwaysFeasible) {
  using namespace Text;
  CSpreadSheetZOLT& grid = Sheet();
  AppendHeading(heading, true);
  // The button is added before the checks are run, and its row is remembered so that it can be
  // taken out again.
  const int selectRow = AppendButton(kSelect);
  if (RestrictionRows(d) > 0) {
    AppendSubHeading(kRestrictions);
    std::string limit;
    if (d.HasFroudeLimit()) {
      d.GetFroudeLimitText(limit);
      AppendText(kFroudeNumber, limit, "", true);
    }
    if (d.HasTailwaterLimit()) {
      d.GetTailwaterLimitText(limit);
      AppendText(kTailWaterLimit, limit, "", true);
    }
    for (int i = 0; i < d.GetNumOtherLimits(); ++i)
      AppendText(kSpecialLimitations, d.GetOtherLimitText(i), "", true);
  }
  // Has to run before the reasons are read: its result is the number of reasons asked for below.
  const int n = d.CheckLimitations(Crossing(), m_flowIndex);
  // alwaysFeasible overrides failed checks; only the Contra Costa basin passes it as true.
  if (n == 0 || alwaysFeasible) {
    AppendText(kFeasibility, kFeasible, "");
    return;
  }
  // Deleting the button moves the rows beneath it up, so the cursor steps back as well. With the
  // button in row 16 and the cursor at 20, the last used row is now 19 and the next text goes to
  // 20.
  grid.DeleteRow(selectRow);
  --m_rowCursor;
  AppendNotAcceptable(kNotFeasible);
  // Only the first row carries a label, in the singular or plural: three reasons give "Reasons"
  // and two blank labels.
  for (int k = 0; k < n; ++k)
    AppendText(k == 0 ? (n == 1 ? kReason : kReasons) : "", d.Data().GetReason(k), "");
}

void CDlgEnergyDissipation::BuildInternalFeasibilityPage() {
  BeginPage(false);
  using namespace Text;
  AppendHeading(kInternalData);
  // Position 0 is "View all", the state in which this page is shown.
  AppendChoice(kTypeOfDissipator, GetChoiceList(kInternalTypeList), 0);
  const bool circular = CulvertShape() == 1;
  // The temporary calculator lives until the call has returned, which is long enough for the
  // reference the block takes.
  AppendFeasibilityBlock(kIncreasedResistance,
                         *Dissipator(circular ? qv7Energy::kIncResCirc : qv7Energy::kIncResBox),
                         false);
  AppendFeasibilityBlock(kTumblingFlow,
                         *Dissipator(circular ? qv7Energy::kTumFlowCirc : qv7Energy::kTumFlowBox),
                         false);
  AppendFeasibilityBlock(kUsbr9, *Dissipator(qv7Energy::kUsbr9), false);
  EndPage();
}

void CDlgEnergyDissipation::BuildExternalFeasibilityPage() {
  BeginPage(false);
  using namespace Text;
  qv7Energy::ExternalDissipatorSet& set = Record().m_external;
  const int type = set.m_selectedType;
  const int category = ExternalCategory(type);
  AppendHeading(kExternalData);
  // The category number doubles as the position in the category list, so both must keep the same
  // order.
  AppendChoice(kExternalCategory, GetChoiceList(kCategoryList), category);
  AppendChoice(kExternalType, GetChoiceList(kExternalTypeList), 0);
  // Walks the consecutive external types and shows those of the current category; with a negative
  // category the loop does not start and the page has no blocks.
  for (int t = qv7Energy::kDsBox; t <= qv7Energy::kSlUsbr6 && category >= 0; ++t) {
    if (ExternalCategory(t) != category) continue;
    AppendFeasibilityBlock(ExternalTypeName(t), *Dissipator(t), t == qv7Energy::kSlContraCosta);
  }
  EndPage();
}

// ---- scour page ----

void CDlgEnergyDissipation::BuildScourPage() {
  // The focus moves to a common row before BeginPage empties the grid; EndPage then places it by
  // the edited row.
  FocusGridCell(*this, kGridId, kCrossingRow, 1);
  // ReselectFlow leaves -1 when there are no discharges. This must be corrected before BeginPage,
  // whose count already hands the index to the calculators.
  if (m_flowIndex < 0) m_flowIndex = 0;
  BeginPage(true);
  using namespace Text;
  AppendHeading(kScourData, true);
  qv7Energy::ScourData& scour = Record().m_scour;
  const bool nonCohesive = scour.IsNonCohesive();
  // Gives access to the values both soils have in common; the soil's own inputs are read from
  // scour directly.
  qv7Energy::EScourData& active =
      nonCohesive ? static_cast<qv7Energy::EScourData&>(scour.m_nonCohesive) : scour.m_cohesive;
  AppendSubHeading(kTimeToPeak);
  AppendText(kNote, kTimeToPeakNote, "", true);
  // The label in column 0 is the key by which ApplyScourValue recognizes the typed number, so the
  // same text constant must be used in both places.
  AppendNumber(kTimeToPeak, active.GetTimeToPeak(), nonCohesive ? 2 : 3, kMinutes, kMinutes,
               kMinutes, kMinutes, false, true);
  // The selected position follows the list order, cohesive first.
  AppendChoice(kCohesion, GetChoiceList(kCohesionList), nonCohesive ? 1 : 0);
  if (nonCohesive) {
    AppendNumber(kD16, scour.m_nonCohesive.GetD16(), 2, kMillimetres, kMillimetres, kMillimetres,
                 kMillimetres, false);
    AppendNumber(kD84, scour.m_nonCohesive.GetD84(), 2, kMillimetres, kMillimetres, kMillimetres,
                 kMillimetres, false);
  } else {
    AppendSubHeading(kShearStrength);
    AppendText(kNote, kShearStrengthNote, "", true);
    // Stored in psf and shown in kPa in SI, the reverse of the conversion in OnEditValue.
    AppendNumber(kShearStrength, scour.m_cohesive.GetShearStrength(), 3, kPsf, kKpa, kPsf, kKpa,
                 false, true);
    AppendSubHeading(kPlasticityIndex);
    AppendText(kNote, kPlasticityNote, "", true);
    AppendText(kNote, kPlasticityRangeNote, "", true);
    AppendNumber(kPlasticityIndex, scour.m_cohesive.GetPlasticityIndex(), 1, "", "", "", "", false,
                 true);
  }
  AppendChoice(kTailwaterDepthOption, GetChoiceList(kDepthOptionList),
               active.UsesCriticalDepth() ? 1 : 0);

  // The results are written to the record, so the rows below read them from active after the
  // temporary calculator is gone.
  if (!Dissipator(nonCohesive ? qv7Energy::kNonCohesiveScour : qv7Energy::kCohesiveScour)
           ->Compute(Crossing(), m_flowIndex)) {
    AppendHeading(kEnterAllInput);
    // The early exit needs EndPage too; otherwise spare rows would stay and neither focus nor
    // redraw would happen.
    EndPage();
    return;
  }
  AppendHeading(kResults);
  AppendSubHeading(kAssumptions);
  if (nonCohesive) {
    AppendNumber(kSoilSigma, scour.m_nonCohesive.GetSigma(), 2, "", "", "", "", true, true);
  } else {
    AppendNumber(kTractiveStress, scour.m_cohesive.GetTractiveShearStress(), 3, kPsf, kKpa, kPsf,
                 kKpa, true, true);
    AppendNumber(kShearNumber, scour.m_cohesive.GetModifiedShearNumber(), 3, "", "", "", "", true,
                 true);
  }
  AppendSubHeading(kScourHoleDimensions);
  // Scour lengths are read-only, have three decimals and are converted from feet; right only sets
  // the label's alignment.
  auto length = [&](const char* label, double value, bool right) {
    AppendNumber(label, value, 3, kFeet, kMetres, kFeet, kMetres, true, right);
  };
  length(nonCohesive ? kLength : kLengthLs, active.GetScourLength(), true);
  length(nonCohesive ? kWidth : kWidthWs, active.GetScourWidth(), true);
  length(nonCohesive ? kDepth : kDepthDs, active.GetScourDepth(), true);
  // Volumes need the cubic conversion, with separate captions, so the length helper does not fit.
  AppendNumber(nonCohesive ? kVolume : kVolumeVs, active.GetScourVolume(), 3, kCubicFeet,
               kCubicMetres, kCubicFeetShown, kCubicMetresShown, true, true);
  length(nonCohesive ? kDepthAtFourTenths : kDepthAtZeroFourTenths,
         active.GetDeepestPointLocation(), true);
  // Only the depth and velocity that the design used are shown: the critical pair or the tailwater
  // pair, according to the depth option of the active soil.
  if (active.UsesCriticalDepth()) {
    length(kCriticalDepthYc, active.GetCriticalDepth(), false);
    AppendNumber(kVelocityYc, active.GetVelocityWithCriticalDepth(), 3, kFeet, kMetres,
                 kFeetPerSecond, kMetresPerSecond, true);
  } else {
    length(kTailwaterDepthTw, active.GetTailwaterDepthUsed(), false);
    AppendNumber(kVelocityTw, active.GetVelocityWithTailwater(), 3, kFeet, kMetres, kFeetPerSecond,
                 kMetresPerSecond, true);
  }
  EndPage();
}

}  // namespace EnergyDis
