// The plan-view window: the model's draw list on screen, the mouse to the model.
#include "gui/views/image_window_view.h"

#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPainter>

#include "gui/qt_services.h"

namespace {

QColor ToQColor(ColorRef c) { return QColor(RedOf(c), GreenOf(c), BlueOf(c)); }

// The casts cut the fraction off rather than round, so 12.9 becomes 12 and the point stays on the
// pixel that the mouse is over.
MapPoint ToMapPoint(const QPointF& p) {
  return MapPoint{static_cast<int>(p.x()), static_cast<int>(p.y())};
}

// The faces the window names, mapped to the installed sans face.
QFont WindowFont(int pointSize) {
  QFont font(QStringLiteral("MS Sans Serif"));
  font.setPointSize(pointSize);
  return font;
}

void DrawX(QPainter& p, int x, int y, int half) {
  p.drawLine(x - half, y - half, x + half, y + half);
  p.drawLine(x - half, y + half, x + half, y - half);
}

}  // namespace

CImageWindow::CImageWindow(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_DeleteOnClose);
  setMouseTracking(true);
  setAutoFillBackground(true);
  // update() only queues a repaint, so several model changes in one pass of the event loop end in
  // a single paintEvent.
  m_model.SetRedrawHook([this] { update(); });
  GetWindowRegistry().Register(kWindowKindImage, this);
}

CImageWindow::~CImageWindow() {
  // The model is a member and is destroyed after this body, so the hook is dropped first;
  // otherwise a late redraw would call update() on a widget already being torn down.
  m_model.SetRedrawHook(nullptr);
  GetWindowRegistry().Unregister(this);
}

// Inside an MDI area the parent is the sub-window. Showing, hiding or closing must act on that,
// since hiding the inner widget alone would leave an empty frame behind.
QWidget* CImageWindow::frame() {
  auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
  return sub ? static_cast<QWidget*>(sub) : this;
}

void CImageWindow::ShowWindow() { frame()->show(); }
void CImageWindow::HideWindow() { frame()->hide(); }
void CImageWindow::CloseWindow() { frame()->close(); }

void CImageWindow::BringWindowToTop() {
  if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()); sub && sub->mdiArea())
    sub->mdiArea()->setActiveSubWindow(sub);
  frame()->raise();
}

bool CImageWindow::IsWindowVisible() const { return isVisible(); }

void CImageWindow::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QImage picture = ToQImage(m_model.Image());
  // The list is asked for with the present size at each paint and drawn in its own order, so later
  // items lie over earlier ones.
  for (const ImageDrawItem& item : m_model.DrawList(width(), height())) {
    switch (item.kind) {
      case ImageDrawItem::kImage: p.drawImage(item.x, item.y, picture); break;
      case ImageDrawItem::kCross:
        p.setPen(QPen(ToQColor(item.color), item.penWidth));
        DrawX(p, item.x, item.y, item.half);
        break;
      case ImageDrawItem::kLabel:
        p.setPen(ToQColor(item.color));
        p.setFont(WindowFont(item.pointSize));
        // Only the top left corner of this rectangle matters: its size is a generous bound, and
        // TextDontClip lets longer text run on.
        p.drawText(QRect(item.x, item.y, 10000, 1000),
                   Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip,
                   ToQString(item.text));
        break;
      case ImageDrawItem::kMark:
        p.save();
        // XOR mixes the pen with the pixels already there, so the result depends on what was
        // painted before: 0xFF over 0x30 gives 0xCF. The save and restore around it keep the mode
        // from reaching the items that follow.
        p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        p.setPen(QPen(ToQColor(item.color), item.penWidth));
        DrawX(p, item.x, item.y, item.half);
        p.restore();
        break;
      case ImageDrawItem::kPrompt:
        p.setPen(ToQColor(item.color));
        p.setFont(WindowFont(item.pointSize));
        p.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, ToQString(item.text));
        break;
    }
  }
}

void CImageWindow::mousePressEvent(QMouseEvent* event) {
  const MapPoint at = ToMapPoint(event->position());
  if (event->button() == Qt::LeftButton) {
    m_model.OnLButtonDown(at, (event->modifiers() & Qt::ControlModifier) != 0);
  } else if (event->button() == Qt::RightButton) {
    // The model gets the right press both in window coordinates and in screen coordinates.
    const QPoint screen = mapToGlobal(event->position().toPoint());
    m_model.OnRButtonDown(at, ScreenPoint{screen.x(), screen.y()});
  }
}

void CImageWindow::mouseMoveEvent(QMouseEvent* event) {
  m_model.OnMouseMove(ToMapPoint(event->position()));
}

void CImageWindow::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) m_model.OnLButtonUp(ToMapPoint(event->position()));
}

void CImageWindow::closeEvent(QCloseEvent* event) {
  // The model hears of the closing first, while the window still exists; once the event is
  // accepted, WA_DeleteOnClose has the widget deleted.
  m_model.OnClose();
  QWidget::closeEvent(event);
}

// The returned pointer is good only until the window closes, because the window then deletes
// itself; callers must not delete it or keep it past that.
CImageWindow* CreateImageWindow(const std::string& title, QMdiArea* area) {
  auto* window = new CImageWindow();
  window->setWindowTitle(ToQString(title));
  if (area) {
    QMdiSubWindow* sub = area->addSubWindow(window);
    // Closing the sub-window closes the inner widget too, which is how closeEvent is reached; this
    // flag then removes the frame along with it.
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->showMaximized();
  } else {
    window->resize(640, 480);
    window->show();
  }
  return window;
}
