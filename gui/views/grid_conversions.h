/*
 * Small inline converters that the views call as values pass between Qt and the grid model; each
 * builds a new value and keeps no state.
 */
#pragma once
// Between the grid model's colours, rectangles, points and font weights and Qt's.

#include <algorithm>

#include <QColor>
#include <QFont>
#include <QPoint>
#include <QRect>

#include "ui/grid/spreadsheet.h"

inline QColor ToQColor(ColorRef color) {
  return QColor(RedOf(color), GreenOf(color), BlueOf(color));
}

inline QRect ToQRect(const GridRect& r) {
  return QRect(r.left, r.top, std::max(0, r.Width()), std::max(0, r.Height()));
}

// Built from width and height because QRect::right() is one less than the edge: left 10 and width
// 5 give 15 here, where right() gives 14.
inline GridRect ToGridRect(const QRect& r) {
  return GridRect{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

inline GridPoint ToGridPoint(const QPoint& p) { return GridPoint{p.x(), p.y()}; }

inline QFont FontAtWeight(const QFont& base, int weight) {
  QFont font = base;
  // Weights outside the range are pulled to its ends, so 0 becomes 100.
  font.setWeight(static_cast<QFont::Weight>(std::clamp(weight, 100, 900)));
  return font;
}
