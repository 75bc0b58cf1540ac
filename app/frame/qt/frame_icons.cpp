// Toolbar and tree icons: the standard ones of the style, and simple drawn glyphs for the
// commands and culvert shapes that have none.
#include "app/frame/qt/frame_icons.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QStyle>

namespace {

QIcon Standard(QStyle::StandardPixmap which) { return QApplication::style()->standardIcon(which); }

// A rounded tile in the toolbar's colour with a short label: the commands no standard icon means.
QIcon Tile(const QString& label, const QColor& colour, int size) {
  QPixmap pixmap(size, size);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(colour.darker(140));
  p.setBrush(colour);
  p.drawRoundedRect(QRectF(0.5, 0.5, size - 1.0, size - 1.0), size / 5.0, size / 5.0);
  QFont font = QApplication::font();
  font.setBold(true);
  font.setPixelSize(label.size() > 1 ? size * 5 / 12 : size * 2 / 3);
  p.setFont(font);
  p.setPen(Qt::white);
  p.drawText(QRect(0, 0, size, size), Qt::AlignCenter, label);
  return QIcon(pixmap);
}

// A culvert barrel seen from its end.
QIcon Barrel(int image) {
  const int size = 16;
  QPixmap pixmap(size, size);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(60, 60, 60), 1.5));
  p.setBrush(QColor(150, 185, 215));
  const QRectF box(2.5, 3.5, 11, 9);
  switch (image) {
    case 3: p.drawEllipse(QRectF(2.5, 2.5, 11, 11)); break;
    case 4: p.drawRect(box); break;
    case 5: {
      QPainterPath arch;
      arch.moveTo(2.5, 12.5);
      arch.arcTo(QRectF(2.5, 3.5, 11, 18), 180, -180);
      arch.closeSubpath();
      p.drawPath(arch);
      break;
    }
    default: {
      const QPointF points[] = {{8, 2.5}, {13.5, 7}, {11.5, 13.5}, {4.5, 13.5}, {2.5, 7}};
      p.drawPolygon(points, 5);
      break;
    }
  }
  return QIcon(pixmap);
}

}  // namespace

QIcon ToolbarIcon(int id, int size) {
  const QColor file(70, 110, 160), culvert(40, 130, 90), views(150, 90, 40), map(120, 70, 140);
  switch (id) {
    case 32814: return Standard(QStyle::SP_FileIcon);
    case 32815: return Standard(QStyle::SP_DialogOpenButton);
    case 32816: return Standard(QStyle::SP_DialogSaveButton);
    case 32817: return Tile("P", file, size);
    case 32820: return Standard(QStyle::SP_DialogHelpButton);
    case 32987: return Tile("QS", file, size);
    case 32988: return Tile("St", file, size);
    case 32810: return Tile("+", culvert, size);
    case 32834: return Tile("D", culvert, size);
    case 32937: return Standard(QStyle::SP_MediaPlay);
    case 32949: return Tile("E", culvert, size);
    case 32953: return Tile("A", culvert, size);
    case 32958: return Tile("L", culvert, size);
    case 32938: return Tile("N", culvert, size);
    case 32928: return Tile("R", culvert, size);
    case 32827: return Tile("S", views, size);
    case 32833: return Tile("F", views, size);
    case 32829: return Tile("P", views, size);
    case 32912: return Tile("M", map, size);
    case 32920: return Tile("I", map, size);
    case 32947: return Tile("X", map, size);
    case 32924: return Standard(QStyle::SP_ArrowUp);
    case 32914: return Tile("+", map, size);
    default: return QIcon();
  }
}

QIcon TreeImage(int image) {
  if (image == 1) return Standard(QStyle::SP_DirHomeIcon);
  if (image == 2) return Standard(QStyle::SP_DirIcon);
  return Barrel(image);
}
