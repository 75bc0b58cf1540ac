/*
 * Edits the station and elevation points of an irregular roadway crest in a grid whose length
 * follows a count field. EditIrregularRoadwayShape gives the dialog a bare copy of the points,
 * runs it and copies the result back after OK. Inside, the two vectors hold the points in feet and
 * m_pointCount says how many of them are in use. Changing the count grows the vectors and rebuilds
 * the grid, and finished cell edits go straight into the vectors. A count that is too small is
 * refused when the field loses focus, and m_countRefused carries that refusal over to the OK that
 * may follow.
 */
#include "dialogs/points/roadway_shape_dialog.h"

#include <algorithm>

#include "dialogs/points/point_plot.h"
#include "platform/desktop/beep.h"
#include "ui/dialog/control_codes.h"
#include "ui/grid/column_types.h"
#include "ui/dialog/edit_controls.h"
#include "ui/dialog/modal.h"
#include "ui/grid/sheet_rows.h"
#include "ui/grid/spreadsheet.h"

namespace {

using InputDlgs::CDlgIrregularRoadwayShape;

constexpr int kMinPoints = 3;

const DialogTemplate kTemplate{
    CDlgIrregularRoadwayShape::kTemplateId,
    "Irregular Roadway Shape",
    200,
    273,
    false,
    {
        {ControlKind::kStatic, -1, "Number of Coordinates (3 - 5000):", 7, 10, 118, 8},
        {ControlKind::kEdit, CDlgIrregularRoadwayShape::kCountId, "", 128, 7, 60, 13,
         kStyleDigitsOnly},
        {ControlKind::kGrid, CDlgIrregularRoadwayShape::kGridId, "", 7, 26, 186, 220},
        {ControlKind::kButton, CDlgIrregularRoadwayShape::kPlotId, "Plot", 7, 253, 50, 14},
        {ControlKind::kButton, IDOK, "OK", 89, 253, 50, 14, kStyleDefault},
        {ControlKind::kButton, IDCANCEL, "Cancel", 143, 253, 50, 14},
    }};

}  // namespace

namespace InputDlgs {

CDlgIrregularRoadwayShape::CDlgIrregularRoadwayShape(const RoadwayData& roadway,
                                                     CDialogZOLT* parent)
    : CPointListDialog(kTemplate, kCountId, kPlotId, parent), m_roadway(roadway) {
  if (m_roadway.GetNumPoints() < kMinPoints) m_roadway.SetNumPoints(kMinPoints);
  m_pointCount = m_roadway.GetNumPoints();
  m_stations = m_roadway.m_stations;
  m_elevations = m_roadway.m_elevations;
  // BuildGrid, OnPlot and OnGridNotify index both vectors up to m_pointCount without a size test,
  // so they must be at least that long from here on.
  GrowPointVectors(m_pointCount, {&m_stations, &m_elevations});
  m_count = SubclassDlgItem<CEditZOLTInt>(*this, kCountId);
}

RoadwayData CDlgIrregularRoadwayShape::GetRoadwayData() const {
  RoadwayData r = m_roadway;
  r.m_stations = m_stations;
  r.m_elevations = m_elevations;
  r.SetNumPoints(m_pointCount);
  // Both vectors end up as long as the point count or kMinRoadwayVectorSize, whichever is larger.
  // The resize cuts what lies beyond that and fills added slots with 0.
  const size_t kept =
      std::max(static_cast<size_t>(r.GetNumPoints()), static_cast<size_t>(kMinRoadwayVectorSize));
  r.m_stations.resize(kept, 0.0);
  r.m_elevations.resize(kept, 0.0);
  return r;
}

bool CDlgIrregularRoadwayShape::OnInitDialog() {
  CDialogZOLT::OnInitDialog();
  StartValidation();
  m_count->SetIntValue(m_pointCount);
  Grid(kGridId)->SetHandleTabKey(true);
  BuildGrid();
  return true;
}

void CDlgIrregularRoadwayShape::BuildGrid() {
  CSpreadSheetZOLT& grid = *Grid(kGridId);
  const int n = m_pointCount;
  StartPointGrid(kGridId, n, {"Number", LengthTitle("Station"), LengthTitle("Elevation")});
  for (int c = 0; c < 3; ++c) grid.EnableCell(0, c, false);
  const ColTypePtr station = std::make_shared<ColTypeFLT>(1, kCellKindFloat, 2, -1, false);
  const ColTypePtr elevation = std::make_shared<ColTypeFLT>(2, kCellKindFloat, 2, -1, false);
  for (int r = 1; r <= n; ++r) {
    const size_t i = static_cast<size_t>(r - 1);
    grid.ApplyColumnType(r, station);
    grid.ApplyColumnType(r, elevation);
    grid.SetData(r, 1, ShownLength(m_stations[i]));
    grid.SetData(r, 2, ShownLength(m_elevations[i]));
  }
  if (n > 0) StripeRows(grid, 1, n);
  FitGridColumns(kGridId);
  grid.Redraw();
}

void CDlgIrregularRoadwayShape::OnChangePointCount() {
  // A count below the minimum is a count still being typed ("1" of "12"): the grid waits.
  const int typed = m_count->GetIntValue();
  if (typed < kMinPoints) return;
  // Capping comes before the comparison, so a too large count typed while the maximum is in use
  // corrects the field without rebuilding the grid.
  const int value = std::min(typed, kMaxRoadwayPoints);
  if (value != typed) m_count->SetIntValue(value);
  if (value == m_pointCount) return;
  m_pointCount = value;
  // Going from 12 points to 5 and back to 12 shows the old points 6 to 12 again, because the
  // vectors are not cut when the count falls.
  GrowPointVectors(m_pointCount, {&m_stations, &m_elevations});
  BuildGrid();
}

// The count put back is at least 3, since OnChangePointCount ignores smaller ones. After that the
// field looks valid, so a second call returns false; m_countRefused is what remembers the refusal.
bool CDlgIrregularRoadwayShape::RefuseSmallCount() {
  if (m_count->GetIntValue() >= kMinPoints) return false;
  Beep();
  m_count->SetIntValue(m_pointCount);
  return true;
}

int CDlgIrregularRoadwayShape::OnCommand(int id, int code) {
  if (id == kCountId && code == EN_KILLFOCUS) {
    // Enter and a click on OK leave the field first: the OK that follows keeps the dialog open.
    m_countRefused = RefuseSmallCount();
    return 1;
  }
  if (id == kCountId && code == EN_SETFOCUS) m_countRefused = false;
  return CPointListDialog::OnCommand(id, code);
}

int CDlgIrregularRoadwayShape::OnGridNotify(int id, int code, int row, int col) {
  if (id != kGridId || code != GVN_ENDLABELEDIT) return 0;
  // A finished cell edit means that the user has moved on from the count field, so an earlier
  // refusal must not block the next OK.
  m_countRefused = false;
  if (row < 1 || row > m_pointCount) return 0;
  (void)col;
  CSpreadSheetZOLT& grid = *Grid(kGridId);
  const size_t i = static_cast<size_t>(row - 1);
  // Whichever cell was edited, the row's station and elevation are stored as shown.
  if (const auto station = grid.GetData(row, 1)) m_stations[i] = StoredLength(*station);
  // An empty cell gives no value, and the stored one is kept.
  if (const auto elevation = grid.GetData(row, 2)) m_elevations[i] = StoredLength(*elevation);
  grid.Redraw();
  return 0;
}

bool CDlgIrregularRoadwayShape::ValidateRoadwayPoints(std::vector<std::string>& categories,
                                                      std::vector<std::string>& messages) const {
  categories.clear();
  messages.clear();
  AddStationProblems(m_stations, m_pointCount, kMinPoints, categories, messages);
  return !messages.empty();
}

void CDlgIrregularRoadwayShape::OnOK() {
  // Typing 2 over 12 and pressing Enter beeps on the focus loss, restores 12 and sets the flag;
  // this OK then only clears it. The next OK finds 12 and goes on to the check. Testing the flag
  // first also avoids a second beep.
  const bool refused = m_countRefused || RefuseSmallCount();
  m_countRefused = false;
  if (refused) return;
  if (CheckPoints(m_roadway.m_acceptedWithErrors)) EndDialog(IDOK);
}

// Plots the vectors in display units, unconfirmed edits included. The window belongs to the point
// plot list, so it stays open after the dialog has gone.
void CDlgIrregularRoadwayShape::OnPlot() {
  PointPlotLine line;
  for (size_t i = 0; i < static_cast<size_t>(m_pointCount); ++i) {
    line.x.push_back(ShownLength(m_stations[i]));
    line.y.push_back(ShownLength(m_elevations[i]));
  }
  OpenPointPlot("Roadway profile", LengthTitle("Station"), LengthTitle("Elevation"), {line},
                WindowLeft(), WindowTop());
}

}  // namespace InputDlgs

void EditIrregularRoadwayShape(RoadwayData& roadway, const ECrossing* crossing) {
  // Only the points are handed over, so the other fields of start are defaults. That is why the
  // result is copied back field by field below: assigning edited as a whole would wipe the rest of
  // the roadway.
  RoadwayData start;
  start.SetNumPoints(roadway.GetNumPoints());
  start.m_elevations = roadway.m_elevations;
  start.m_stations = roadway.m_stations;
  InputDlgs::CDlgIrregularRoadwayShape dialog(start);
  dialog.SetValidationCrossing(crossing);
  if (RunModal(dialog) != IDOK) return;
  const RoadwayData edited = dialog.GetRoadwayData();
  roadway.SetNumPoints(edited.GetNumPoints());
  roadway.m_elevations = edited.m_elevations;
  roadway.m_stations = edited.m_stations;
  // The crest elevation follows the first point, and is left alone if there is no point to take it
  // from.
  if (edited.GetNumPoints() > 0 && !edited.m_elevations.empty())
    roadway.m_crestElevation = edited.m_elevations[0];
  roadway.m_acceptedWithErrors = edited.m_acceptedWithErrors;
}
