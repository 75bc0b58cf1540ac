/*
 * Turns mouse input on the plan view into selections, new points and point moves, and turns the
 * resulting state into a flat list of things to draw. NearestCrossing resolves a click to a
 * crossing index, SelectCrossing stores it, and DrawList later reads it back to place the mark. A
 * drag starts in OnLButtonDown, goes through DragTo and ends in OnLButtonUp. The frame link is
 * fetched again for each operation and may be null, so it is tested before use.
 */
#include "ui/plot/image_window.h"

#include <cmath>

#include "ui/menu_resources.h"

namespace {

// Shared by all image windows. Setting it repaints nothing; DrawList picks it up the next time it
// runs.
ColorRef g_textColor = 0;

// The label sits above and to the right of its cross.
constexpr int kLabelDx = 5;    // px
// Client y grows downwards, so the negative offset raises the label: a cross at (100, 50) gets its
// label's top-left at (105, 40).
constexpr int kLabelDy = -10;  // px

}  // namespace

void SetImageWindowTextColor(ColorRef color) { g_textColor = color; }
ColorRef GetImageWindowTextColor() { return g_textColor; }

CImageWnd::CImageWnd() = default;
CImageWnd::~CImageWnd() = default;

void CImageWnd::Redraw() {
  if (m_redrawHook) m_redrawHook();
}

// The selection is a crossing index, not a list position, so it outlives the replacement and is
// marked again wherever that index appears in the new list.
void CImageWnd::SetCrossingPoints(const std::vector<MapPoint>& points,
                                  const std::vector<int>& crossingIndices) {
  m_points = points;
  m_indices = crossingIndices;
  // The lists are parallel: a point without an index (or the reverse) is not kept.
  const size_t n = std::min(m_points.size(), m_indices.size());
  m_points.resize(n);
  m_indices.resize(n);
  Redraw();
}

bool CImageWnd::SetImageFile(const std::string& path) {
  // The name is kept even when the read fails, while the previous picture is dropped.
  m_fileName = path;
  ImageData image;
  // An empty name (a project without a picture) names no file: nothing is asked of the files.
  const bool read = !path.empty() && ReadImageFile(path, image) && !image.IsEmpty();
  m_image = read ? image : ImageData();
  // Clearing the flag lets SelectCrossing do its work again for the crossing that is already
  // selected.
  m_selectionDrawn = false;
  Redraw();
  return read;
}

bool CImageWnd::SaveImage(const std::string& path) {
  if (!HasImage()) return false;
  return WriteBitmapFile(path, m_image);
}

void CImageWnd::ClearImage() {
  m_image = ImageData();
  m_selectionDrawn = false;
  Redraw();
}

std::vector<ImageDrawItem> CImageWnd::DrawList(int clientWidth, int clientHeight) const {
  std::vector<ImageDrawItem> items;
  if (!HasImage()) {
    ImageDrawItem prompt;
    prompt.kind = ImageDrawItem::kPrompt;
    prompt.x = clientWidth / 2;
    prompt.y = clientHeight / 2;
    prompt.color = g_textColor;
    prompt.pointSize = kPromptPointSize;
    prompt.text = kPrompt;
    items.push_back(prompt);
    return items;
  }
  ImageDrawItem image;
  image.kind = ImageDrawItem::kImage;
  items.push_back(image);
  // Without a link the crosses are still listed, just without names.
  MainFrameLink* link = GetMainFrameLink();
  for (size_t i = 0; i < m_points.size(); ++i) {
    const MapPoint& p = m_points[i];
    ImageDrawItem cross;
    cross.kind = ImageDrawItem::kCross;
    cross.x = p.x;
    cross.y = p.y;
    cross.half = kCrossHalf;
    cross.penWidth = kCrossPenWidth;
    cross.color = kCrossColor;
    items.push_back(cross);
    if (!link) continue;
    std::string name;
    link->QueryCrossingName(m_indices[i], name);
    if (name.empty()) continue;
    ImageDrawItem label;
    label.kind = ImageDrawItem::kLabel;
    label.x = p.x + kLabelDx;
    label.y = p.y + kLabelDy;
    label.color = g_textColor;
    label.pointSize = kLabelPointSize;
    label.text = name;
    items.push_back(label);
  }
  // Marks come last because they are combined with what is already drawn beneath them.
  if (m_selected != -1) {
    for (size_t i = 0; i < m_points.size(); ++i) {
      if (m_indices[i] != m_selected) continue;
      ImageDrawItem mark;
      mark.kind = ImageDrawItem::kMark;
      mark.x = m_points[i].x;
      mark.y = m_points[i].y;
      mark.half = kMarkHalf;
      mark.penWidth = kMarkPenWidth;
      mark.color = kMarkColor;
      items.push_back(mark);
    }
  }
  return items;
}

int CImageWnd::NearestCrossing(MapPoint point) const {
  int best = -1;
  // Starting at the radius makes it an exclusive limit: a point 3 across and 4 down is exactly 5
  // away and is missed, one 3 and 3 away (about 4.24) is picked.
  double bestDistance = kPickRadius;
  for (size_t i = 0; i < m_points.size(); ++i) {
    const double d = std::hypot(m_points[i].x - point.x, m_points[i].y - point.y);
    if (d < bestDistance) {  // strictly nearer: on a tie the earlier point stays
      bestDistance = d;
      best = m_indices[i];
    }
  }
  return best;
}

void CImageWnd::SelectCrossing(int crossingIndex) {
  if (crossingIndex == m_selected && m_selectionDrawn) return;
  m_selected = crossingIndex;
  bool matched = false;
  // The value -1 means no selection and so never counts as matched.
  for (int index : m_indices) matched = matched || (index == crossingIndex && crossingIndex != -1);
  m_selectionDrawn = HasImage() && matched;
  Redraw();
}

// Does not redraw; the caller does that once the point is in place.
bool CImageWnd::SetPoint(MapPoint point, int crossingIndex) {
  for (size_t i = 0; i < m_indices.size(); ++i) {
    if (m_indices[i] == crossingIndex) {
      m_points[i] = point;
      return false;
    }
  }
  m_points.push_back(point);
  m_indices.push_back(crossingIndex);
  return true;
}

int CImageWnd::MapMode() const {
  int mode = -1;  // neither mode until the frame answers
  if (MainFrameLink* link = GetMainFrameLink()) link->QueryMapMode(mode);
  return mode;
}

void CImageWnd::OnLButtonDown(MapPoint point, bool ctrlDown) {
  MainFrameLink* link = GetMainFrameLink();
  if (!link) return;
  const int mode = MapMode();
  if (mode == 0) {
    MapAddCrossingRecord record;
    record.ctrlDown = ctrlDown;
    link->MapAddCrossing(point, record);
    if (!record.accepted) return;
    // The point must be listed before SelectCrossing looks for its index. The separate Redraw is
    // needed because SelectCrossing returns early when this crossing is already selected and
    // marked, which would leave a moved point undrawn.
    SetPoint(point, record.crossingIndex);
    Redraw();
    SelectCrossing(record.crossingIndex);
    link->RebuildProjectTree();
  } else if (mode == 1) {
    const int index = NearestCrossing(point);
    // A click on empty ground gives -1, which drops the selection and is reported to the frame
    // too, but starts no drag.
    SelectCrossing(index);
    link->MapSelectCrossing(0, index);
    if (index != -1) m_dragging = true;
  }
}

void CImageWnd::DragTo(MapPoint point) {
  MainFrameLink* link = GetMainFrameLink();
  if (!link || MapMode() != 1 || !m_dragging) return;
  for (size_t i = 0; i < m_points.size(); ++i) {
    if (m_indices[i] != m_selected) continue;
    link->MapSetLocation(point);
    m_points[i] = point;
  }
  Redraw();
}

void CImageWnd::OnMouseMove(MapPoint point) { DragTo(point); }

void CImageWnd::OnLButtonUp(MapPoint point) {
  // The drag ends before the release is handled as a move, so the release itself moves nothing.
  m_dragging = false;
  DragTo(point);
}

void CImageWnd::OnRButtonDown(MapPoint point, ScreenPoint screen) {
  MainFrameLink* link = GetMainFrameLink();
  if (!link) return;
  const int index = NearestCrossing(point);
  if (index != -1) {
    SelectCrossing(index);
    link->MapSelectCrossing(0, index);
  }
  // Loaded only after the selection has been reported, because the frame sets m_menuId and may
  // change it in response.
  std::vector<PopupMenuItem> items = LoadPopupMenu(m_menuId);
  // The prompt promises the picture's commands: a selected crossing's menu ends with them.
  if (m_menuId != kMenuPlanView) {
    const std::vector<PopupMenuItem> picture = LoadPopupMenu(kMenuPlanView);
    if (!items.empty()) items.push_back(PopupMenuItem::Separator());
    items.insert(items.end(), picture.begin(), picture.end());
  }
  if (items.empty()) return;
  UpdatePopupMenu(items);
  const int chosen = ShowPopupMenu(items, screen);
  if (chosen != 0) link->OnCommand(chosen);
}

int CImageWnd::OnImageSelectPoint(int crossingIndex) {
  SelectCrossing(crossingIndex);
  // The first argument is 1 here and 0 for selections made with the mouse.
  if (MainFrameLink* link = GetMainFrameLink()) link->MapSelectCrossing(1, crossingIndex);
  return 0;
}

void CImageWnd::OnClose() {
  if (MainFrameLink* link = GetMainFrameLink()) link->OnImageWindowClosed(this);
}
