// Help marks: a blue disc with a white question mark, on white or on the heading colour.
#include "gui/help_marks.h"

#include <QColor>
#include <QFont>
#include <QPainter>

#include "ui/grid/sheet_rows.h"

namespace {

// ColorRef holds red in the lowest byte, then green, then blue, so 0x0000FF becomes QColor(255, 0,
// 0); bits above the third byte are ignored.
QColor ToQColor(ColorRef c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

QPixmap HelpMark(int size, const QColor& ground, bool faded) {
  QPixmap pixmap(size, size);
  pixmap.fill(ground);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  // Set after the fill, so fading thins only the disc and the question mark while the ground stays
  // solid.
  p.setOpacity(faded ? 0.35 : 1.0);
  // At size 16 the margin is 2, the disc 12 across and the font 9 pixels (9.6 cut down).
  const qreal margin = size / 8.0;
  const QRectF disc(margin, margin, size - 2 * margin, size - 2 * margin);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(30, 90, 190));
  p.drawEllipse(disc);
  QFont font;
  font.setBold(true);
  font.setPixelSize(static_cast<int>(disc.height() * 0.8));
  p.setFont(font);
  p.setPen(Qt::white);
  p.drawText(disc, Qt::AlignCenter, QStringLiteral("?"));
  return pixmap;
}

}  // namespace

QList<QPixmap> HelpMarkImages(int size) {
  const QColor white = ToQColor(g_colorWhite);
  const QColor heading = ToQColor(g_colorHeading);
  return {HelpMark(size, white, false), HelpMark(size, white, true), HelpMark(size, heading, false),
          HelpMark(size, heading, true)};
}
