#pragma once
// CImageWindow, the plan-view window in Qt: it owns the image window model (ui/plot/image_window.h),
// draws the model's draw list (the map at 1:1, blue crosses, labels, the selection mark combined
// exclusively with the map, or the prompt), and forwards the mouse to the model. It registers as
// the window of kind "image" and deletes itself when closed (the model tells the main frame).

#include <QWidget>

#include "ui/plot/image_window.h"
#include "ui/window_registry.h"

class QMdiArea;

class CImageWindow : public QWidget, public ModelessWindow {
  Q_OBJECT

 public:
  explicit CImageWindow(QWidget* parent = nullptr);
  ~CImageWindow() override;
  CImageWnd& model() { return m_model; }

  void ShowWindow() override;
  void HideWindow() override;
  void CloseWindow() override;
  void BringWindowToTop() override;
  bool IsWindowVisible() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  QWidget* frame();  // the MDI child that holds the window, or the window itself

  CImageWnd m_model;
};

// The plan view as a maximised child of the area, or a window of its own without one; titled.
CImageWindow* CreateImageWindow(const std::string& title, QMdiArea* area);
