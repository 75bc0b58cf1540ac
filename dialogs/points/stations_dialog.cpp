/*
 * Places culverts along the roadway, both by hand in a dialog and automatically when one is added.
 * The dialog works on a copy of the current crossing, checks each edit against the limits and
 * replaces the stored crossing on OK. That also marks the stations as set, which is what makes
 * PlaceAddedCulvert position later additions. The grid gives a culvert one row, or two if it has
 * several barrels, and three methods walk the culverts in that same order. LargestCulvertStation
 * supplies the upper limit for both ways of placing.
 */
#include "dialogs/points/stations_dialog.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "dialogs/points/point_list_dialog.h"
#include "foundation/settings/analysis_options.h"
#include "foundation/numbers/units.h"
#include "platform/desktop/main_frame_link.h"
#include "project/project_store.h"
#include "ui/dialog/control_codes.h"
#include "ui/dialog/modal.h"
#include "ui/grid/column_types.h"
#include "ui/grid/sheet_rows.h"
#include "ui/grid/spreadsheet.h"

namespace {

using InputDlgs::CDlgRoadCulvStation;

constexpr int kRefused = -1;

const DialogTemplate kTemplate{
    CDlgRoadCulvStation::kTemplateId,
    "Roadway Profile Culvert Stations",
    176,
    194,
    false,
    {
        {ControlKind::kGroupBox, -1, "Roadway Data", 7, 4, 162, 48},
        {ControlKind::kStatic, -1, "First Roadway Station:", 14, 19, 80, 8},
        {ControlKind::kEdit, CDlgRoadCulvStation::kFirstStationId, "", 96, 16, 66, 13,
         kStyleReadOnly},
        {ControlKind::kStatic, -1, "Roadway Crest Length:", 14, 35, 80, 8},
        {ControlKind::kEdit, CDlgRoadCulvStation::kLengthId, "", 96, 32, 66, 13, kStyleReadOnly},
        {ControlKind::kGroupBox, CDlgRoadCulvStation::kFrameId, "Culvert Stations", 7, 56, 162,
         112},
        {ControlKind::kGrid, CDlgRoadCulvStation::kGridId, "", 14, 68, 148, 93},
        {ControlKind::kButton, IDOK, "OK", 65, 174, 50, 14, kStyleDefault},
        {ControlKind::kButton, IDCANCEL, "Cancel", 119, 174, 50, 14},
    }};

bool SI() { return IsSIUnits() != 0; }

// Expects a value already in display units; just the unit name is chosen here.
std::string LengthText(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.2lf %s", value, SI() ? "m" : "ft");
  return text;
}

}  // namespace

namespace InputDlgs {

CDlgRoadCulvStation::CDlgRoadCulvStation(CDialogZOLT* parent)
    : CDialogZOLT(kTemplate, parent), m_crossing(false) {
  if (GetCurrentCrossingIndex() != -1) {
    m_crossing = GetCurrentCrossing();
    m_hasCrossing = true;
  }
}

// The right end of the roadway in feet. Type 2 takes its last point in use, which need not be the
// last vector entry because the vector can be longer than the count. Otherwise it is first station
// plus crest length: 100 + 50 gives 150.
double LargestCulvertStation(const RoadwayData& road) {
  const double first = road.m_stations.empty() ? 0.0 : road.m_stations.front();
  if (road.m_roadwayType == 2 && road.GetNumPoints() > 0 &&
      static_cast<size_t>(road.GetNumPoints()) <= road.m_stations.size())
    return road.m_stations[static_cast<size_t>(road.GetNumPoints() - 1)];
  return first + road.m_crestLength;
}

void PlaceAddedCulvert(ECrossing& crossing, std::size_t added) {
  if (!crossing.m_roadway.m_culvertStationsSet || added >= crossing.m_culverts.size()) return;
  const auto width = [](const EQV7CulvertCalcs& c) {
    const int n = std::max(1, c.m_siteData.m_numberOfBarrels);
    // The barrels plus the gaps between them: 3 barrels of 5 ft spaced 2 ft apart give 15 + 4 = 19
    // ft. The max above makes a count of 0 or less act as one barrel.
    return n * c.m_span + (n - 1) * c.m_barrelSpacing;  // ft
  };
  bool others = false;
  double right = 0.0, gap = 0.0;  // ft
  for (std::size_t i = 0; i < crossing.m_culverts.size(); ++i) {
    if (i == added) continue;
    const EQV7CulvertCalcs& c = crossing.m_culverts[i];
    // The first culvert's right edge is taken as it is. Comparing it with the starting 0 would
    // give a wrong edge if all the culverts lay at negative stations.
    right = others ? std::max(right, c.m_roadwayStation + width(c) / 2.0)
                   : c.m_roadwayStation + width(c) / 2.0;
    gap = std::max(gap, c.m_span);
    others = true;
  }
  if (!others) return;
  EQV7CulvertCalcs& culvert = crossing.m_culverts[added];
  // Leaves a gap as wide as the largest span among the others. With a right edge at 57 ft, a gap
  // of 4 and a new culvert 4 ft wide, the centre goes to 57 + 4 + 2 = 63, or to the roadway's end
  // if that comes first.
  culvert.m_roadwayStation =
      std::min(right + gap + width(culvert) / 2.0, LargestCulvertStation(crossing.m_roadway));
}

void StartAddedCulvert(ECrossing& crossing, std::size_t added) {
  if (added >= crossing.m_culverts.size()) return;
  if (added > 0) {
    // A culvert beside the others shares their site: its inverts and stations are the first
    // culvert's to start with; how many barrels it has is its own.
    SiteData& site = crossing.m_culverts[added].m_siteData;
    // Saved first because the next line overwrites the whole site. PlaceAddedCulvert also needs
    // the culvert's own barrel count to work out its width.
    const int barrels = site.m_numberOfBarrels;
    site = crossing.m_culverts.front().m_siteData;
    site.m_numberOfBarrels = barrels;
  }
  PlaceAddedCulvert(crossing, added);
}

bool CDlgRoadCulvStation::OnInitDialog() {
  CDialogZOLT::OnInitDialog();
  const RoadwayData& road = m_crossing.m_roadway;
  const double first = ShownLength(road.m_stations.empty() ? 0.0 : road.m_stations.front());
  SetItemText(kFirstStationId, LengthText(first));
  // Kept in display units, since OnGridNotify compares it with typed values before converting
  // them.
  m_largestStation = ShownLength(LargestCulvertStation(road));
  // Worked out from the two stations, so the length shown also fits a type 2 roadway, whose end
  // comes from its points and not from m_crestLength.
  SetItemText(kLengthId, LengthText(m_largestStation - first));
  Grid(kGridId)->SetHandleTabKey(true);
  FillStationGrid();
  if (Grid(kGridId)->GetRowCount() > 1) Grid(kGridId)->SetSelectedRange(1, 1, 1, 1);
  return true;
}

void CDlgRoadCulvStation::FillStationGrid() {
  CSpreadSheetZOLT& grid = *Grid(kGridId);
  // Starts at 1 for the title row: culverts with 1, 3 and 1 barrels need 1 + 1 + 2 + 1 = 5 rows.
  int rows = 1;
  for (const EQV7CulvertCalcs& c : m_crossing.m_culverts)
    rows += c.m_siteData.m_numberOfBarrels > 1 ? 2 : 1;
  g_sheetColumnCount = 2;
  grid.DeleteAllItems();
  grid.SetRowCount(rows);
  grid.SetColumnCount(2);
  grid.SetFixedRowCount(1);
  grid.SetFixedColumnCount(1);
  if (rows > 1) grid.SetFocusCell(1, 1);
  AddParameterHeaderRow(grid);
  grid.SetText(0, 0, "Culvert Name");
  grid.SetText(0, 1, LengthTitle("Station"));
  const ColTypePtr number = std::make_shared<ColTypeFLT>(1, kCellKindFloat, 2, -1, false);
  int r = 1;
  // The row order here must stay in step with GetStationRowCulvert and GetStationRowKind, which
  // count the same rows again to find what an edited cell belongs to.
  for (const EQV7CulvertCalcs& c : m_crossing.m_culverts) {
    grid.SetText(r, 0, c.m_name);
    grid.SetReadOnly(r, 0, true);
    grid.ApplyColumnType(r, number);
    grid.SetData(r, 1, ShownLength(c.m_roadwayStation));
    ++r;
    if (c.m_siteData.m_numberOfBarrels > 1) {
      grid.SetText(r, 0, "Barrel Spacing");
      grid.SetReadOnly(r, 0, true);
      grid.ApplyColumnType(r, number);
      grid.SetData(r, 1, ShownLength(c.m_barrelSpacing));
      ++r;
    }
  }
  grid.AutoSizeColumns();
  grid.AutoSizeRows();
  if (grid.GetColumnWidth(0) < kWideColumn) grid.ExpandColumnsToFit();
  grid.Redraw();
}

// With culverts of 1 and 3 barrels, row 1 gives index 0, rows 2 and 3 give index 1, and the title
// row or row 4 gives -1.
int CDlgRoadCulvStation::GetStationRowCulvert(int row) const {
  int r = 1;
  for (size_t i = 0; i < m_crossing.m_culverts.size(); ++i) {
    const int span = m_crossing.m_culverts[i].m_siteData.m_numberOfBarrels > 1 ? 2 : 1;
    if (row >= r && row < r + span) return static_cast<int>(i);
    r += span;
  }
  return -1;
}

int CDlgRoadCulvStation::GetStationRowKind(int row) const {
  int r = 1;
  for (const EQV7CulvertCalcs& c : m_crossing.m_culverts) {
    if (row == r) return 0;
    // For a culvert with several barrels the ++r in the test steps onto its spacing row, and the
    // one below steps past it. With 3 barrels and then 1, row 2 returns 1 and row 3 returns 0.
    // With a single barrel the && skips the first step.
    if (c.m_siteData.m_numberOfBarrels > 1 && row == ++r) return 1;
    ++r;
  }
  return -1;
}

int CDlgRoadCulvStation::OnGridNotify(int id, int code, int row, int col) {
  (void)col;
  if (id != kGridId || code != GVN_ENDLABELEDIT) return 0;
  const int culvert = GetStationRowCulvert(row);
  const int kind = GetStationRowKind(row);
  // Testing the culvert is enough: both lookups walk the same rows, so kind is 0 or 1 whenever the
  // culvert is found.
  if (culvert < 0) return kRefused;
  const auto value = Grid(kGridId)->GetData(row, 1);
  if (!value) return kRefused;
  EQV7CulvertCalcs& c = m_crossing.m_culverts[static_cast<size_t>(culvert)];
  if (kind == 0) {
    // Both ends of the range are allowed. A refused value returns before anything is stored, so
    // the working copy keeps its last accepted station.
    if (*value < 0.0 || *value > m_largestStation) return kRefused;
    c.m_roadwayStation = StoredLength(*value);
  } else {
    if (*value <= 0.0) return kRefused;
    c.m_barrelSpacing = StoredLength(*value);
  }
  return 0;
}

void CDlgRoadCulvStation::OnOK() {
  // Without a current crossing there is nothing to write the stations into.
  if (m_hasCrossing && GetCurrentCrossingIndex() >= 0) {
    ECrossing& stored = GetCurrentCrossing();
    // Replaces the whole stored crossing with the copy taken when the dialog was constructed. The
    // flag is set afterwards because this assignment would overwrite it.
    stored = m_crossing;
    stored.m_roadway.m_culvertStationsSet = true;
    SetMainFrameView(1);
  }
  EndDialog(IDOK);
}

}  // namespace InputDlgs

// Nothing is returned: on OK the dialog has already written to the store itself.
void ShowRoadCulvStationDialog() {
  InputDlgs::CDlgRoadCulvStation dialog;
  RunModal(dialog);
}
