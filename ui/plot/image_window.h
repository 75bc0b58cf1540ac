#pragma once
// CImageWnd, the plan-view window, as a model: the map picture drawn 1:1 from the top-left
// corner, one point per crossing that has a map location (with the crossing's index in the
// project), the selected crossing and the drag of its point. It keeps no project data: the main
// frame answers its questions and hears of added, selected and moved crossings through the
// frame link (platform/desktop/main_frame_link.h). The view (gui/views/image_window_view.h) draws DrawList()
// and forwards the mouse here.

#include <functional>
#include <string>
#include <vector>

#include "platform/desktop/image_files.h"
#include "platform/desktop/main_frame_link.h"
#include "ui/color_ref.h"

// One thing to draw, in client pixels, in order.
struct ImageDrawItem {
  enum Kind {
    kImage,   // the picture at (x, y) = (0, 0), its own size
    kCross,   // a crossing point: an X from (x - half, y - half) to (x + half, y + half)
    kLabel,   // a crossing's name on one line, unclipped, from (x, y) (the rectangle's top-left)
    kMark,    // the selection: an X drawn with the pen combined exclusively (XOR) with the picture
    kPrompt,  // the text of an empty window, centred in the client area
  } kind = kImage;
  int x = 0;
  int y = 0;
  int half = 0;      // crosses and marks
  int penWidth = 0;  // px
  ColorRef color = 0;
  int pointSize = 0;  // labels and the prompt
  std::string text;
};

class CImageWnd {
 public:
  static constexpr int kPickRadius = 5;  // px: a click nearer than this picks a point
  static constexpr ColorRef kCrossColor = RgbColor(0, 0, 255);
  static constexpr int kCrossHalf = 5;      // px
  static constexpr int kCrossPenWidth = 2;  // px
  static constexpr ColorRef kMarkColor = RgbColor(255, 0, 0);
  static constexpr int kMarkHalf = 6;      // px
  static constexpr int kMarkPenWidth = 4;  // px
  static constexpr int kLabelPointSize = 6;
  static constexpr int kPromptPointSize = 12;
  static constexpr const char* kPrompt =
      "Right-click to open an image or define a map using the map viewer";

  CImageWnd();
  ~CImageWnd();
  CImageWnd(const CImageWnd&) = delete;
  CImageWnd& operator=(const CImageWnd&) = delete;

  // Replaces the points and their crossing indices (two parallel lists).
  void SetCrossingPoints(const std::vector<MapPoint>& points,
                         const std::vector<int>& crossingIndices);
  const std::vector<MapPoint>& Points() const { return m_points; }
  const std::vector<int>& CrossingIndices() const { return m_indices; }
  // Reads the picture (the image-file service); false, with no picture, when it cannot be read.
  bool SetImageFile(const std::string& path);
  const std::string& ImageFileName() const { return m_fileName; }
  // False without a picture or when the file cannot be written.
  bool SaveImage(const std::string& path);
  void ClearImage();
  bool HasImage() const { return !m_image.IsEmpty(); }
  const ImageData& Image() const { return m_image; }

  int SelectedCrossing() const { return m_selected; }
  bool IsSelectionDrawn() const { return m_selectionDrawn; }
  bool IsDragging() const { return m_dragging; }
  // The context menu: 210 (plan view) while no crossing is selected, 185 (the crossing's) while
  // one is; the main frame sets it. The crossing's menu is shown with the plan view's commands
  // after it.
  int ContextMenuId() const { return m_menuId; }
  void SetContextMenuId(int menuId) { m_menuId = menuId; }

  // Everything to draw in a client area of the size.
  std::vector<ImageDrawItem> DrawList(int clientWidth, int clientHeight) const;

  // ---- mouse (nothing happens without a main window) ----
  void OnLButtonDown(MapPoint point, bool ctrlDown);
  void OnMouseMove(MapPoint point);
  void OnLButtonUp(MapPoint point);
  // Selects a crossing within reach, then shows the context menu at the screen point; a
  // chosen command goes to the main frame.
  void OnRButtonDown(MapPoint point, ScreenPoint screen);
  // WM_IMAGE_SELECT_POINT from the main frame: selects the crossing; answers 0.
  int OnImageSelectPoint(int crossingIndex);
  // The close box: the main frame is told while the window still exists.
  void OnClose();

  // The crossing nearest the point when nearer than kPickRadius (the earlier on a tie), else -1.
  int NearestCrossing(MapPoint point) const;
  // Marks the crossing; nothing when it is selected and marked already.
  void SelectCrossing(int crossingIndex);

  // Called whenever what is drawn changes (the view repaints).
  void SetRedrawHook(std::function<void()> hook) { m_redrawHook = std::move(hook); }

 private:
  // Replaces the point of an index already listed (false), else appends one (true).
  bool SetPoint(MapPoint point, int crossingIndex);
  int MapMode() const;  // 0 add, 1 select, anything else: neither
  void Redraw();
  void DragTo(MapPoint point);

  ImageData m_image;
  std::string m_fileName = "qv7.bmp";
  std::vector<MapPoint> m_points;
  std::vector<int> m_indices;
  bool m_selectionDrawn = false;
  bool m_dragging = false;
  int m_selected = -1;
  int m_menuId = 210;
  std::function<void()> m_redrawHook;
};

// The colour of the labels and of the prompt, set once at start-up from the program's text
// colour (black until then).
void SetImageWindowTextColor(ColorRef color);
ColorRef GetImageWindowTextColor();
