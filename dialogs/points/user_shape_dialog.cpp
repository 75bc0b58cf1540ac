/*
 * Lets the user edit a barrel outline as rows of X, top and bottom, and stores it back in the
 * culvert with a new span and rise. EditUserDefinedCulvertShape copies the culvert's points into
 * three vectors, runs the dialog modally and writes back after OK. The vectors hold stored lengths
 * while the grid shows display units, so values pass through ShownLength or StoredLength on the
 * way. An edited cell goes to its vector at once, and OK and Plot read the shown rows again first.
 * Grid rows and the culvert's shape tables count points from 1, the vectors and the embedded
 * outline from 0.
 */
#include "dialogs/points/user_shape_dialog.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "dialogs/points/number_lists.h"
#include "dialogs/points/point_plot.h"
#include "platform/desktop/message_service.h"
#include "ui/dialog/modal.h"
#include "ui/grid/column_types.h"
#include "ui/grid/sheet_rows.h"
#include "ui/grid/spreadsheet.h"

namespace {

using InputDlgs::CDlgDefinedCulvertShape;

// Applied twice: the constructor raises a smaller count to it, while a smaller count typed later
// is reported by ValidateUserShapePoints.
constexpr int kMinPoints = 2;
constexpr double kNoBottomYet = 999999.0;  // ft, above any barrel bottom

const DialogTemplate kTemplate{
    CDlgDefinedCulvertShape::kTemplateId,
    "User Defined Culvert Shape",
    232,
    313,
    false,
    {
        {ControlKind::kStatic, -1, "Number of X points (2-19):", 7, 10, 96, 8},
        {ControlKind::kEdit, CDlgDefinedCulvertShape::kCountId, "", 106, 7, 40, 13,
         kStyleDigitsOnly},
        {ControlKind::kStatic, -1, "Each X has a Y-top and Y-Bottom", 7, 27, 140, 8},
        {ControlKind::kStatic, -1, "Irregular Culvert Cross Section", 7, 40, 140, 8},
        {ControlKind::kGrid, CDlgDefinedCulvertShape::kGridId, "", 7, 52, 218, 232},
        {ControlKind::kButton, CDlgDefinedCulvertShape::kPlotId, "Plot", 7, 292, 50, 14},
        {ControlKind::kButton, IDOK, "OK", 121, 292, 50, 14, kStyleDefault},
        {ControlKind::kButton, IDCANCEL, "Cancel", 175, 292, 50, 14},
    }};

}  // namespace

namespace InputDlgs {

// The bottoms come before the tops here, the reverse of the member and grid order. All three are
// plain vectors of doubles, so swapped arguments would compile.
CDlgDefinedCulvertShape::CDlgDefinedCulvertShape(int count, std::vector<double> x,
                                                 std::vector<double> yBottom,
                                                 std::vector<double> yTop, CDialogZOLT* parent)
    : CPointListDialog(kTemplate, kCountId, kPlotId, parent),
      m_pointCount(std::max(count, kMinPoints)),
      m_x(std::move(x)),
      m_yTop(std::move(yTop)),
      m_yBottom(std::move(yBottom)) {
  // The vectors may arrive shorter than the count: a culvert without points gives three empty ones
  // and a count of 2, and BuildGrid indexes all of them up to the count.
  Grow(m_pointCount);
}

void CDlgDefinedCulvertShape::Grow(int count) {
  GrowPointVectors(count, {&m_x, &m_yTop, &m_yBottom});
}

bool CDlgDefinedCulvertShape::OnInitDialog() {
  CDialogZOLT::OnInitDialog();
  StartValidation();
  CSpreadSheetZOLT& grid = *Grid(kGridId);
  grid.SetHandleTabKey(true);
  BuildGrid();
  FocusGridCell(*this, kGridId, 1, 1);
  grid.SetFrameFocusCell(false);
  SetItemText(kCountId, std::to_string(m_pointCount));
  return false;
}

// Rebuilds the whole grid from the vectors, so they must already reach m_pointCount entries. Row 0
// holds the titles and point r sits in row r, read from index r - 1.
void CDlgDefinedCulvertShape::BuildGrid() {
  CSpreadSheetZOLT& grid = *Grid(kGridId);
  const int n = m_pointCount;
  StartPointGrid(kGridId, n,
                 {"Number", LengthTitle("X"), LengthTitle("Y-Top"), LengthTitle("Y-Bottom")});
  for (int c = 0; c < 4; ++c) grid.EnableCell(0, c, false);
  // Same order as grid columns 1 to 3; OnGridNotify and BringInLineWithGrid rely on the same
  // mapping.
  const std::vector<double>* values[] = {&m_x, &m_yTop, &m_yBottom};
  for (int c = 1; c <= 3; ++c) {
    const ColTypePtr type = std::make_shared<ColTypeFLT>(c, kCellKindFloat, 4, -1, false);
    for (int r = 1; r <= n; ++r) {
      grid.ApplyColumnType(r, type);
      grid.SetData(r, c, ShownLength((*values[c - 1])[static_cast<size_t>(r - 1)]));
    }
  }
  if (n > 0) StripeRows(grid, 1, n);
  FitGridColumns(kGridId);
  grid.Redraw();
}

// Rebuilds the grid for a newly typed count. An empty field is ignored, since it occurs while a
// number is being retyped. A count of 0 or 1 is let through here and reported by
// ValidateUserShapePoints.
void CDlgDefinedCulvertShape::OnChangePointCount() {
  const std::string text = GetItemText(kCountId);
  if (text.empty()) return;
  // strtoll sets errno on overflow but does not clear it on success, so an old error would
  // otherwise refuse a good count.
  errno = 0;
  const long long value = std::strtoll(text.c_str(), nullptr, 10);
  if (value > kMaxPoints || errno == ERANGE) {
    ShowMessage(2, "Please enter less than 19 points");
    // Puts the last accepted count back: with 5 points shown, typing 20 returns the field to 5 and
    // leaves the grid alone.
    if (auto* edit = Edit(kCountId)) edit->SetText(std::to_string(m_pointCount));
    return;
  }
  if (value == m_pointCount) return;
  m_pointCount = static_cast<int>(value);
  // Must come before BuildGrid, which reads the vectors up to the new count.
  Grow(m_pointCount);
  BuildGrid();
}

int CDlgDefinedCulvertShape::OnGridNotify(int id, int code, int row, int col) {
  if (id != kGridId || code != GVN_ENDLABELEDIT) return 0;
  if (row < 1 || row > m_pointCount || col < 1 || col > 3) return 0;
  CSpreadSheetZOLT& grid = *Grid(kGridId);
  // An emptied cell yields no value and leaves the vector as it was; BringInLineWithGrid later
  // stores that cell as 0.
  const std::optional<double> value = grid.GetData(row, col);
  if (value) {
    std::vector<double>& target = col == 1 ? m_x : col == 2 ? m_yTop : m_yBottom;
    target[static_cast<size_t>(row - 1)] = StoredLength(*value);
  }
  grid.Redraw();
  return 0;
}

void CDlgDefinedCulvertShape::BringInLineWithGrid() {
  CSpreadSheetZOLT& grid = *Grid(kGridId);
  std::vector<double>* targets[] = {&m_x, &m_yTop, &m_yBottom};
  // The second bound keeps the reads inside the grid should it have fewer rows than the count asks
  // for; row 0 is the heading.
  for (int r = 1; r <= m_pointCount && r < grid.GetRowCount(); ++r)
    for (int c = 1; c <= 3; ++c)
      (*targets[c - 1])[static_cast<size_t>(r - 1)] =
          StoredLength(grid.GetData(r, c).value_or(0.0));
}

void CDlgDefinedCulvertShape::OnPlot() {
  BringInLineWithGrid();
  // Each line is closed by vertical segments at both ends, so the two outline the barrel.
  const size_t n = static_cast<size_t>(m_pointCount);
  // The top line starts and ends at the bottom's height, the bottom line at the top's. With X 0
  // and 4, bottoms 0 and 0 and tops 1 and 2, the top line runs (0,0), (0,1), (4,2), (4,0) and the
  // bottom line (0,1), (0,0), (4,0), (4,2).
  PointPlotLine top{"Y-Top", {}, {}};
  PointPlotLine bottom{"Y-Bottom", {}, {}};
  if (n > 0) {
    top.x.push_back(ShownLength(m_x[0]));
    top.y.push_back(ShownLength(m_yBottom[0]));
    bottom.x.push_back(ShownLength(m_x[0]));
    bottom.y.push_back(ShownLength(m_yTop[0]));
    for (size_t i = 0; i < n; ++i) {
      top.x.push_back(ShownLength(m_x[i]));
      top.y.push_back(ShownLength(m_yTop[i]));
      bottom.x.push_back(ShownLength(m_x[i]));
      bottom.y.push_back(ShownLength(m_yBottom[i]));
    }
    top.x.push_back(ShownLength(m_x[n - 1]));
    top.y.push_back(ShownLength(m_yBottom[n - 1]));
    bottom.x.push_back(ShownLength(m_x[n - 1]));
    bottom.y.push_back(ShownLength(m_yTop[n - 1]));
  }
  OpenPointPlot("Culvert Shape", LengthTitle("X"), LengthTitle("Y"), {top, bottom}, WindowLeft(),
                WindowTop());
}

// The grid is read first so that the check sees what is on screen. If CheckPoints returns false
// the dialog stays open.
void CDlgDefinedCulvertShape::OnOK() {
  BringInLineWithGrid();
  if (CheckPoints(m_hadErrors)) EndDialog(IDOK);
}

bool CDlgDefinedCulvertShape::FindPointProblems(std::vector<std::string>& categories,
                                                std::vector<std::string>& messages) const {
  return ValidateUserShapePoints(*this, categories, messages);
}

bool ValidateUserShapePoints(const CDlgDefinedCulvertShape& dialog,
                             std::vector<std::string>& categories,
                             std::vector<std::string>& messages) {
  categories.clear();
  messages.clear();
  const int n = dialog.m_pointCount;
  // Points are numbered from 1, as in the messages and the grid, so that a reported number matches
  // its row.
  auto at = [](const std::vector<double>& v, int point) {
    return v[static_cast<size_t>(point - 1)];
  };
  const std::vector<int> outOfOrder = FallingPairs(dialog.m_x, n);
  if (!outOfOrder.empty()) {
    categories.push_back("Station Data");
    messages.push_back("The points must be in order " + SeePairsText(outOfOrder));
  }
  if (n < kMinPoints) {
    categories.push_back("Point Data");
    messages.push_back("There must be 2 or more stations");
  }
  if (n > CDlgDefinedCulvertShape::kMaxPoints) {
    categories.push_back("Point Data");
    messages.push_back("There must be 19 or less stations");
  }
  // Top and bottom may meet at the ends of the outline, never between them.
  std::vector<int> touching;
  // An end point fails only when its bottom is above its top, so an outline may close to a single
  // point there. Points between the ends fail on equality too: in a 3-point outline, bottom 1 and
  // top 1 is accepted at point 1 and reported at point 2.
  if (n >= 1 && at(dialog.m_yBottom, 1) > at(dialog.m_yTop, 1)) touching.push_back(1);
  if (n > 2) {
    for (int k = 2; k < n; ++k)
      if (at(dialog.m_yBottom, k) >= at(dialog.m_yTop, k)) touching.push_back(k);
    if (at(dialog.m_yBottom, n) > at(dialog.m_yTop, n)) touching.push_back(n);
  }
  if (!touching.empty()) {
    categories.push_back("Point Data");
    messages.push_back("The top and bottom cannot touch or cross except at the ends " +
                       SeeNumbersText(touching));
  }
  return !messages.empty();
}

}  // namespace InputDlgs

void EditUserDefinedCulvertShape(ECrossing& crossing, EQV7CulvertCalcs& culvert, int column) {
  std::vector<double> x, top, bottom;
  const int count = culvert.m_numShapeCoords;
  const size_t col = static_cast<size_t>(column);
  // With a count of 0 nothing is loaded; the dialog then opens with its minimum of two rows.
  if (count != 0) {
    if (culvert.IsEmbedded()) {
      if (culvert.GetNumEmbedCoordinates() < 1) {
        // The culvert keeps these points even when the dialog is cancelled.
        for (int p = 1; p <= culvert.m_workingPointCount &&
                        static_cast<size_t>(p) < culvert.m_shapeStations.size();
             ++p)
          culvert.AddEmbedCoordinate(culvert.m_shapeStations[static_cast<size_t>(p)][col],
                                     culvert.m_shapeCrowns[static_cast<size_t>(p)][col],
                                     culvert.m_shapeInverts[static_cast<size_t>(p)][col]);
      }
      for (int i = 0; i < culvert.GetNumEmbedCoordinates(); ++i) {
        x.push_back(culvert.GetEmbedCoordinateX(i));
        top.push_back(culvert.GetEmbedCoordinateY(i));
        bottom.push_back(culvert.GetEmbedCoordinateZ(i));
      }
    } else {
      // Rows are loaded up to the editor's limit whatever the count is, so raising the count in
      // the dialog shows the values held in the later rows.
      for (size_t p = 1; p <= InputDlgs::CDlgDefinedCulvertShape::kMaxPoints &&
                         p < culvert.m_shapeStations.size();
           ++p) {
        x.push_back(culvert.m_shapeStations[p][col]);
        top.push_back(culvert.m_shapeCrowns[p][col]);
        bottom.push_back(culvert.m_shapeInverts[p][col]);
      }
    }
  }
  // An embedded outline longer than the editor's limit loads whole: OK then reports it.
  const int listed = static_cast<int>(x.size());
  const bool longList =
      culvert.IsEmbedded() && listed > InputDlgs::CDlgDefinedCulvertShape::kMaxPoints;
  // An embedded outline of 25 points opens with 25 rows even if the stored count differs;
  // otherwise the stored count decides.
  const int shown = longList ? listed : count;
  InputDlgs::CDlgDefinedCulvertShape dialog(shown, std::move(x), std::move(bottom), std::move(top));
  dialog.SetValidationCrossing(&crossing);
  if (RunModal(dialog) != IDOK) return;

  const int n = dialog.PointCount();
  // The three counts are kept equal. UpdateUserShapeSpanAndRise reads the working count, so it
  // must be set before that call.
  culvert.m_numShapeCoords = culvert.m_workingPointCount = culvert.m_plotPointCount = n;
  if (culvert.IsEmbedded()) {
    // Emptied first so that the outline ends up with just the dialog's points.
    culvert.ClearEmbedCoordinates();
    for (size_t i = 0; i < static_cast<size_t>(n); ++i)
      culvert.AddEmbedCoordinate(dialog.X()[i], dialog.YTop()[i], dialog.YBottom()[i]);
  } else {
    // Table rows beyond the new count keep their old values, and points beyond the table's last
    // row are not written.
    for (size_t p = 1; p <= static_cast<size_t>(n) && p < culvert.m_shapeStations.size(); ++p) {
      culvert.m_shapeStations[p][col] = dialog.X()[p - 1];
      culvert.m_shapeCrowns[p][col] = dialog.YTop()[p - 1];
      culvert.m_shapeInverts[p][col] = dialog.YBottom()[p - 1];
    }
  }
  // Runs last because it works from the points and the count just stored.
  UpdateUserShapeSpanAndRise(culvert, column);
}

void UpdateUserShapeSpanAndRise(EQV7CulvertCalcs& culvert, int column) {
  const int c = culvert.m_workingPointCount;
  if (c < 1) return;
  const size_t col = static_cast<size_t>(column);
  double top = 0.0;
  double bottom = kNoBottomYet;
  if (culvert.IsEmbedded()) {
    // The working count may exceed the coordinates held, so the smaller number bounds the loop.
    const int points = std::min(c, culvert.GetNumEmbedCoordinates());
    if (points < 1) return;
    culvert.m_span = culvert.GetEmbedCoordinateX(culvert.GetNumEmbedCoordinates() - 1) -
                     culvert.GetEmbedCoordinateX(0);
    for (int i = 0; i < points; ++i) {
      top = std::max(top, culvert.GetEmbedCoordinateY(i));
      bottom = std::min(bottom, culvert.GetEmbedCoordinateZ(i));
    }
  } else {
    // Row 0 is not a point, so a table of 20 rows holds points 1 to 19.
    const size_t rows = std::min(static_cast<size_t>(c), culvert.m_shapeStations.size() - 1);
    culvert.m_span = culvert.m_shapeStations[rows][col] - culvert.m_shapeStations[1][col];
    for (size_t p = 1; p <= rows; ++p) {
      top = std::max(top, culvert.m_shapeCrowns[p][col]);
      bottom = std::min(bottom, culvert.m_shapeInverts[p][col]);
    }
  }
  // Tops 1, 4, 1 and bottoms 0, -1, 0 give 4 - (-1) = 5. The highest top and lowest bottom need
  // not belong to the same point.
  culvert.m_rise = top - bottom;
}
