// Toolbar, tree and program icons: the standard ones of the style where one means the command,
// else small pictures drawn here of what the command works on (a culvert, a report, a map ...).
#include "app/frame/qt/frame_icons.h"

#include <functional>

#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QTransform>
#include <QPixmap>
#include <QStyle>

namespace {

// Asks the running application's style, so the picture follows the desktop theme, and a
// QApplication must exist before the first call.
QIcon Standard(QStyle::StandardPixmap which) { return QApplication::style()->standardIcon(which); }

// The palette of the pictures.
const QColor kInk(50, 50, 55);
const QColor kPaper(250, 250, 245);
const QColor kWater(70, 140, 215);
const QColor kConcrete(175, 175, 170);
const QColor kEarth(165, 130, 85);
const QColor kGrass(95, 160, 75);
// The green and red tell the two badges apart. They are used elsewhere too (printer lamp, chart
// bar, map pin), so a change of shade shows in those pictures as well.
const QColor kAdd(40, 150, 60);
const QColor kRemove(200, 45, 40);
const QColor kAccent(230, 170, 30);

using Drawing = std::function<void(QPainter&)>;

// A picture drawn on a 16 x 16 canvas, scaled to the icon size.
QIcon Drawn(int size, const Drawing& draw) {
  QPixmap pixmap(size, size);
  // A new QPixmap has undefined content; without this fill, whatever the drawing leaves bare would
  // show stray pixels.
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  // The division is in double so that sizes between the multiples of 16 work: 24 px gives a factor
  // of 1.5. Pen widths scale too, so a width of 1 becomes 2 px in a 32 px icon.
  p.scale(size / 16.0, size / 16.0);
  draw(p);
  // Painting ends before the pixmap is handed to the icon.
  p.end();
  return QIcon(pixmap);
}

// Changes the pen only; the brush stays as the caller left it. The width is in canvas units, not
// pixels.
void Pen(QPainter& p, const QColor& colour, double width = 1.0) {
  p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
}

// A sheet of paper with a folded corner.
void Sheet(QPainter& p) {
  // Leaves the ink pen and the paper brush set, so a caller that draws on the sheet sets its own
  // colours afterwards.
  Pen(p, kInk);
  p.setBrush(kPaper);
  const QPointF outline[] = {{3.5, 1.5}, {10, 1.5}, {12.5, 4}, {12.5, 14.5}, {3.5, 14.5}};
  p.drawPolygon(outline, 5);
  // These two strokes meet at (10, 4) and, with the cut edge of the outline, close the triangle of
  // the fold.
  p.drawLine(QPointF(10, 1.5), QPointF(10, 4));
  p.drawLine(QPointF(10, 4), QPointF(12.5, 4));
}

// A round culvert end in an embankment.
void CulvertEnd(QPainter& p, const QRectF& pipe) {
  // The rectangle is the outside of the pipe. The dark opening is inset by 2 units on each side,
  // so a 10 x 10 pipe has a 6 x 6 opening and a 6 x 6 one just 2 x 2; the rectangle must be more
  // than 4 units wide and high.
  Pen(p, kInk);
  p.setBrush(kConcrete);
  p.drawEllipse(pipe);
  p.setBrush(QColor(60, 60, 60));
  p.drawEllipse(pipe.adjusted(2, 2, -2, -2));
}

// A plus or a cross in a small badge at the bottom right.
void Badge(QPainter& p, bool add) {
  // Covers what lies under it, so it is drawn last. The disc runs from 8.5 to 15.5 both ways, and
  // both signs are centred on its middle at (12, 12).
  p.setPen(Qt::NoPen);
  p.setBrush(add ? kAdd : kRemove);
  p.drawEllipse(QRectF(8.5, 8.5, 7, 7));
  Pen(p, Qt::white, 1.4);
  if (add) {
    p.drawLine(QPointF(12, 10), QPointF(12, 14));
    p.drawLine(QPointF(10, 12), QPointF(14, 12));
  } else {
    p.drawLine(QPointF(10.5, 10.5), QPointF(13.5, 13.5));
    p.drawLine(QPointF(13.5, 10.5), QPointF(10.5, 13.5));
  }
}

// A landscape picture in a frame.
void Picture(QPainter& p) {
  Pen(p, kInk);
  p.setBrush(QColor(200, 225, 245));
  p.drawRect(QRectF(1.5, 2.5, 13, 10));
  p.setPen(Qt::NoPen);
  // The hills stop at x 2 and 14 and at y 12, the inner edge of the one-unit frame line, so they
  // don't paint over the frame.
  p.setBrush(kGrass);
  const QPointF hills[] = {{2, 12}, {6, 7}, {9, 10}, {11, 8}, {14, 12}};
  p.drawPolygon(hills, 5);
  p.setBrush(kAccent);
  p.drawEllipse(QRectF(10, 4, 3, 3));
}

// An embankment seen from the side or the front, with the road on top.
void Embankment(QPainter& p) {
  // The crest runs from x 5 to 11 at y 4.5, and the road is that same edge drawn again with a
  // thicker pen. That grey pen stays set, so the callers choose their own before drawing on.
  Pen(p, kInk);
  p.setBrush(kEarth);
  const QPointF bank[] = {{0.5, 13.5}, {5, 4.5}, {11, 4.5}, {15.5, 13.5}};
  p.drawPolygon(bank, 4);
  Pen(p, QColor(70, 70, 70), 1.5);
  p.drawLine(QPointF(5, 4.5), QPointF(11, 4.5));
}

QIcon Print(int size) {
  return Drawn(size, [](QPainter& p) {
    // Drawn from back to front: the sheet going in, the body, then the sheet coming out, which has
    // to cover the lower part of the body.
    Pen(p, kInk);
    p.setBrush(kPaper);
    p.drawRect(QRectF(4.5, 1.5, 7, 5));
    p.setBrush(kConcrete);
    p.drawRoundedRect(QRectF(1.5, 6.5, 13, 6), 1.5, 1.5);
    p.setBrush(kPaper);
    p.drawRect(QRectF(4.5, 10.5, 7, 4));
    p.setPen(Qt::NoPen);
    p.setBrush(kAdd);
    p.drawEllipse(QRectF(11.5, 8, 1.6, 1.6));
  });
}

QIcon QuickStart(int size) {
  return Drawn(size, [](QPainter& p) {  // an open book
    Pen(p, kInk);
    p.setBrush(kPaper);
    const QPointF left[] = {{8, 4}, {1.5, 2.5}, {1.5, 13}, {8, 14.5}};
    const QPointF right[] = {{8, 4}, {14.5, 2.5}, {14.5, 13}, {8, 14.5}};
    p.drawPolygon(left, 4);
    p.drawPolygon(right, 4);
    Pen(p, kWater);
    // The text lines slope with the pages, 0.7 units down towards the spine: for y = 6 the left
    // line goes from 4.8 at the outer edge to 5.5 near the middle, and the right page mirrors it.
    for (double y : {6.0, 8.5, 11.0}) {
      p.drawLine(QPointF(3.5, y - 1.2), QPointF(6.5, y - 0.5));
      p.drawLine(QPointF(9.5, y - 0.5), QPointF(12.5, y - 1.2));
    }
  });
}

QIcon Settings(int size) {
  return Drawn(size, [](QPainter& p) {  // a gear wheel
    // The origin moves to the middle of the canvas, since the teeth are turned about (0, 0).
    p.translate(8, 8);
    Pen(p, kInk);
    p.setBrush(kConcrete);
    QPainterPath gear;
    for (int k = 0; k < 8; ++k) {
      QPainterPath tooth;
      // The tooth reaches from 7.2 down to 4.2 units from the centre, inside the body's radius of
      // 5.2, so the union leaves no gap between them. Eight turns of 45 degrees close the circle.
      tooth.addRect(QRectF(-1.5, -7.2, 3, 3));
      QTransform turn;
      turn.rotate(45.0 * k);
      gear = gear.united(turn.map(tooth));
    }
    gear = gear.united([] {
      QPainterPath body;
      body.addEllipse(QPointF(0, 0), 5.2, 5.2);
      return body;
    }());
    QPainterPath hole;
    hole.addEllipse(QPointF(0, 0), 2, 2);
    // The hole is cut out of the shape rather than painted, so the toolbar's background shows
    // through it. One united path also means one outline, with no lines where teeth and body meet.
    p.drawPath(gear.subtracted(hole));
  });
}

QIcon NewCrossing(int size) {
  return Drawn(size, [](QPainter& p) {
    CulvertEnd(p, QRectF(1.5, 2.5, 10, 10));
    Badge(p, true);
  });
}

QIcon CrossingData(int size) {
  return Drawn(size, [](QPainter& p) {  // a table of values
    Pen(p, kInk);
    p.setBrush(kPaper);
    p.drawRect(QRectF(1.5, 2.5, 13, 11));
    p.setBrush(QColor(200, 215, 235));
    p.drawRect(QRectF(1.5, 2.5, 13, 3));
    // Comes after the header strip, so the column line divides the header as well as the rows.
    p.drawLine(QPointF(6, 2.5), QPointF(6, 13.5));
    for (double y : {8.5, 11.0}) p.drawLine(QPointF(1.5, y), QPointF(14.5, y));
  });
}

QIcon Energy(int size) {
  return Drawn(size, [](QPainter& p) {  // water dropping over steps into a basin
    Pen(p, kInk);
    p.setBrush(kConcrete);
    const QPointF steps[] = {{0.5, 4.5}, {5, 4.5},     {5, 8.5},   {9, 8.5},
                             {9, 12.5},  {15.5, 12.5}, {15.5, 15}, {0.5, 15}};
    p.drawPolygon(steps, 8);
    Pen(p, kWater, 1.6);
    QPainterPath fall;
    fall.moveTo(0.5, 3);
    fall.cubicTo(4, 3, 6, 3.5, 6.5, 7);
    fall.cubicTo(8, 7.5, 10, 8, 10.5, 11);
    fall.lineTo(15.5, 11);
    // Without this, drawPath would fill the open curve with the concrete brush still set from the
    // steps, as if its ends were joined.
    p.setBrush(Qt::NoBrush);
    p.drawPath(fall);
  });
}

QIcon StreamSimulation(int size) {
  return Drawn(size, [](QPainter& p) {  // a fish
    Pen(p, kInk);
    p.setBrush(kWater);
    QPainterPath body;
    body.moveTo(2, 8);
    // The control points only pull the curve: its top lies at y = 4.25, not 3. The tail starts at
    // x 12, inside the body's end at 12.5, so the two join up.
    body.cubicTo(5, 3, 10, 3, 12.5, 8);
    body.cubicTo(10, 13, 5, 13, 2, 8);
    p.drawPath(body);
    const QPointF tail[] = {{12, 8}, {15.5, 4.5}, {15.5, 11.5}};
    p.drawPolygon(tail, 3);
    p.setBrush(kInk);
    p.drawEllipse(QRectF(4.2, 6.6, 1.4, 1.4));
  });
}

QIcon LowFlow(int size) {
  return Drawn(size, [](QPainter& p) {  // a pipe with a little water at its bottom
    Pen(p, kInk);
    p.setBrush(kPaper);
    p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
    QPainterPath water;
    water.addEllipse(QRectF(1.5, 1.5, 13, 13));
    QPainterPath below;
    below.addRect(QRectF(0, 11, 16, 5));
    p.setBrush(kWater);
    // The intersection gives the water the pipe's own curved bottom. It starts at y 11 and the
    // pipe ends at 14.5, so it stands 3.5 units deep in a pipe of 13.
    p.drawPath(water.intersected(below));
  });
}

QIcon Notes(int size) {
  return Drawn(size, [](QPainter& p) {
    Sheet(p);
    Pen(p, QColor(120, 120, 120));
    for (double y : {6.5, 9.0, 11.5}) p.drawLine(QPointF(5.5, y), QPointF(10.5, y));
    // The thick stroke comes last, over the written lines, and runs past the sheet's right edge at
    // 12.5.
    Pen(p, kAccent, 2.0);
    p.drawLine(QPointF(9, 13), QPointF(14.5, 7.5));
  });
}

QIcon Report(int size) {
  return Drawn(size, [](QPainter& p) {  // a page with a bar chart
    Sheet(p);
    p.setPen(Qt::NoPen);
    p.setBrush(kWater);
    // In each bar top plus height makes 13 (9 + 4, 6.5 + 6.5, 8 + 5), so the bars stand on one
    // base line; change both numbers together.
    p.drawRect(QRectF(5, 9, 1.8, 4));
    p.setBrush(kAdd);
    p.drawRect(QRectF(7.6, 6.5, 1.8, 6.5));
    p.setBrush(kAccent);
    p.drawRect(QRectF(10.2, 8, 1.8, 5));
  });
}

QIcon SideView(int size) {
  return Drawn(size, [](QPainter& p) {  // the barrel through the embankment, seen from the side
    Embankment(p);
    Pen(p, kInk);
    p.setBrush(kConcrete);
    p.drawRect(QRectF(0.5, 10, 15, 3));
    Pen(p, kWater, 1.2);
    p.drawLine(QPointF(0.5, 12.2), QPointF(15.5, 12.2));
  });
}

QIcon FrontView(int size) {
  return Drawn(size, [](QPainter& p) {  // the culvert's end in the embankment's face
    Embankment(p);
    // The pipe's bottom, 7.5 + 6 = 13.5, rests on the foot of the bank. ProgramIcon uses the same
    // rectangle.
    CulvertEnd(p, QRectF(5, 7.5, 6, 6));
  });
}

QIcon PlanView(int size) {
  return Drawn(size, [](QPainter& p) {  // from above: the stream under the road
    p.setPen(Qt::NoPen);
    p.setBrush(kGrass);
    p.drawRect(QRectF(0.5, 0.5, 15, 15));
    // The order makes the picture: the stream goes over the grass and the road over the stream,
    // which therefore seems to pass underneath.
    Pen(p, kWater, 2.2);
    p.drawLine(QPointF(3, 0.5), QPointF(13, 15.5));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(90, 90, 90));
    p.drawRect(QRectF(0.5, 5.5, 15, 5));
    Pen(p, Qt::white, 0.8);
    p.drawLine(QPointF(1.5, 8), QPointF(14.5, 8));
  });
}

QIcon MapViewer(int size) {
  return Drawn(size, [](QPainter& p) {  // a folded map
    Pen(p, kInk);
    p.setBrush(QColor(235, 225, 190));
    const QPointF map[] = {{1, 3},   {5.5, 1.5},   {10.5, 3}, {15, 1.5},
                           {15, 13}, {10.5, 14.5}, {5.5, 13}, {1, 14.5}};
    p.drawPolygon(map, 8);
    // Each fold joins a corner of the zigzag top edge to the one below it, so the lines must
    // follow the outline's points at x 5.5 and 10.5.
    p.drawLine(QPointF(5.5, 1.5), QPointF(5.5, 13));
    p.drawLine(QPointF(10.5, 3), QPointF(10.5, 14.5));
    Pen(p, kWater, 1.2);
    p.drawLine(QPointF(2, 10), QPointF(14, 5));
  });
}

QIcon OpenImage(int size) {
  return Drawn(size, [](QPainter& p) { Picture(p); });
}

QIcon RemoveImage(int size) {
  return Drawn(size, [](QPainter& p) {
    Picture(p);
    Badge(p, false);
  });
}

QIcon SelectCrossing(int size) {
  return Drawn(size, [](QPainter& p) {  // the mouse pointer
    Pen(p, kInk);
    p.setBrush(Qt::white);
    const QPointF arrow[] = {{3.5, 1.5},   {3.5, 13},  {6.5, 10.2}, {8.7, 14.5},
                             {10.6, 13.6}, {8.5, 9.4}, {12.5, 9.4}};
    p.drawPolygon(arrow, 7);
  });
}

QIcon AddCrossing(int size) {
  return Drawn(size, [](QPainter& p) {  // a map pin and a plus
    Pen(p, kInk);
    p.setBrush(kRemove);
    QPainterPath pin;
    pin.moveTo(6, 14.5);
    pin.cubicTo(3, 9.5, 1.5, 8, 1.5, 5.5);
    // Qt counts angles anticlockwise from the right, so 180 is the left end, (1.5, 5.5), where the
    // curve before it stopped, and a sweep of -180 goes over the top to (10.5, 5.5). An arc
    // starting elsewhere would add a joining line.
    pin.arcTo(QRectF(1.5, 1, 9, 9), 180, -180);
    pin.cubicTo(10.5, 8, 9, 9.5, 6, 14.5);
    p.drawPath(pin);
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(4.5, 4, 3, 3));
    Badge(p, true);
  });
}

// A culvert barrel seen from its end.
QIcon Barrel(int image) {
  // The tree's pictures have one fixed size, so the coordinates here are pixels and nothing is
  // scaled.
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
      // Only the upper half of this 18-unit-high ellipse is used: its centre line is at 3.5 + 9 =
      // 12.5, the height of the starting point. Closing the path then draws the flat floor.
      arch.arcTo(QRectF(2.5, 3.5, 11, 18), 180, -180);
      arch.closeSubpath();
      p.drawPath(arch);
      break;
    }
    // Takes any number without a case of its own, so an unknown shape still gets a picture.
    default: {
      const QPointF points[] = {{8, 2.5}, {13.5, 7}, {11.5, 13.5}, {4.5, 13.5}, {2.5, 7}};
      p.drawPolygon(points, 5);
      break;
    }
  }
  return QIcon(pixmap);
}

}  // namespace

// The size matters just to the pictures drawn here; the style's icons bring their own sizes. An id
// not listed gives an empty icon, so a new toolbar button needs a case here.
QIcon ToolbarIcon(int id, int size) {
  switch (id) {
    case 32814: return Standard(QStyle::SP_FileIcon);
    case 32815: return Standard(QStyle::SP_DialogOpenButton);
    case 32816: return Standard(QStyle::SP_DialogSaveButton);
    case 32817: return Print(size);
    case 32820: return Standard(QStyle::SP_DialogHelpButton);
    case 32987: return QuickStart(size);
    case 32988: return Settings(size);
    case 32810: return NewCrossing(size);
    case 32834: return CrossingData(size);
    case 32937: return Standard(QStyle::SP_MediaPlay);
    case 32949: return Energy(size);
    case 32953: return StreamSimulation(size);
    case 32958: return LowFlow(size);
    case 32938: return Notes(size);
    case 32928: return Report(size);
    case 32827: return SideView(size);
    case 32833: return FrontView(size);
    case 32829: return PlanView(size);
    case 32912: return MapViewer(size);
    case 32920: return OpenImage(size);
    case 32947: return RemoveImage(size);
    case 32924: return SelectCrossing(size);
    case 32914: return AddCrossing(size);
    default: return QIcon();
  }
}

QIcon TreeImage(int image) {
  if (image == 1) return Standard(QStyle::SP_DirHomeIcon);
  if (image == 2) return Standard(QStyle::SP_DirIcon);
  return Barrel(image);
}

QIcon ProgramIcon() {
  QIcon icon;
  // Each size is drawn afresh rather than scaled from one pixmap, so the lines stay sharp wherever
  // the desktop asks for one of these sizes.
  for (int size : {16, 32, 48, 64}) {
    icon.addPixmap(Drawn(size,
                         [](QPainter& p) {  // a culvert under a road, water through it
                           p.setPen(Qt::NoPen);
                           p.setBrush(QColor(200, 225, 245));
                           p.drawRoundedRect(QRectF(0, 0, 16, 16), 3, 3);
                           Embankment(p);
                           CulvertEnd(p, QRectF(5, 7.5, 6, 6));
                           p.setPen(Qt::NoPen);
                           p.setBrush(kWater);
                           // Drawn last and over the full width, from the foot of the bank and the
                           // pipe down, so it also squares off the background's lower rounded
                           // corners.
                           p.drawRect(QRectF(0, 13.5, 16, 2.5));
                         })
                       .pixmap(size, size));
  }
  return icon;
}
