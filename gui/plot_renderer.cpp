/*
 * Turns a chart model into pixels with QPainter, either as a QImage or as a picture file written
 * from one. The file path first makes sure a GUI application exists, renders an image at the
 * file's magnification, picks the format from the extension and then swaps the finished file into
 * place. Both paths end in DrawChart, which asks the model for its layout once and paints from
 * back to front: border, titles, ticks, axis titles, data, frame, legend, message. Data lines and
 * legend samples take their look from the same StyleOf result, so they agree. Pens go through
 * SetPen, which needs the painter's transform to be set before drawing starts.
 */
#include "gui/plot_renderer.h"

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cctype>
#include <cstring>

#include <QFile>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPen>

#include "foundation/files/file_replacement.h"
#include "ui/plot/plot_properties.h"

using namespace PlotProp;

namespace {

// Red sits in the lowest byte: 0x0000FF gives pure red and 0xFF0000 pure blue. Bits above the
// lower 24 are ignored.
QColor FromChartColor(int c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

// The face falls back from the title font to the general font and then to Arial, so a title font,
// once set, also governs tick labels and the legend.
QFont ChartFont(const ChartModel& chart, int pointSize, bool bold) {
  std::string face = chart.GetString(kTitleFontName);
  if (face.empty()) face = chart.GetString(kFontName);
  if (face.empty()) face = "Arial";
  QFont font(QString::fromStdString(face));
  // The size is in pixels of the layout, whatever the parameter is called, so text keeps its
  // proportion to the layout at any screen resolution and grows with the painter's scale.
  font.setPixelSize(pointSize);
  font.setBold(bold);
  return font;
}

// Formats a tick with as many decimals as the step calls for: step 5 prints "15", step 0.5 prints
// "1.5", step 0.01 prints "0.03". Six decimals is the ceiling.
std::string TickText(double v, double step, bool absolute) {
  if (absolute) v = std::fabs(v);
  // Ticks are computed as low + k * step, so the one at zero may come out as a tiny negative
  // number and would print as "-0.0".
  if (std::fabs(v) < step * 1e-9) v = 0.0;
  char buffer[64];
  int decimals = 0;
  // Subtracting 1e-9 before rounding up keeps a step of 0.01, whose logarithm may land a hair
  // above 2, from gaining a third decimal.
  if (step < 1.0) decimals = std::min(6, static_cast<int>(std::ceil(-std::log10(step) - 1e-9)));
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, v);
  return buffer;
}

// A painter that magnifies (a picture file) draws every line a whole number of pixels wide,
// its width magnified too: an aliased 1.67 px line would come out 1 or 2 px at random.
void SetPen(QPainter& p, QPen pen) {
  // The root of the determinant is the mean magnification of the two axes, and a rotation, as used
  // for the vertical titles, leaves it unchanged.
  const double scale = std::sqrt(std::fabs(p.worldTransform().determinant()));
  if (scale > 1.0) {
    // At scale 1.67 a 1 px pen becomes 2 device pixels and a 2 px pen 3. A zero-width pen counts
    // as 1.
    pen.setWidthF(std::max(1.0, std::round(std::max(1.0, pen.widthF()) * scale)));
    // The width is already in device pixels; a cosmetic pen keeps the painter from magnifying it a
    // second time.
    pen.setCosmetic(true);
  }
  p.setPen(pen);
}

enum class Marker { None, Dot, Square, Diamond, Cross, Circle };

// How one subset is drawn. The defaults, a line without markers, are what custom legend entries
// rely on, since they set only the pen.
struct SubsetStyle {
  QPen pen;
  bool line = true;
  Marker marker = Marker::None;
};

Qt::PenStyle PatternPen(int pattern) {
  switch (pattern) {
    case kPatternDash: return Qt::DashLine;
    case kPatternDot: return Qt::DotLine;
    case kPatternDashDot: return Qt::DashDotLine;
    case kPatternDashDotDot: return Qt::DashDotDotLine;
    // Qt needs explicit dash lengths for this style; StyleOf supplies them.
    case kPatternLongDash: return Qt::CustomDashLine;
    default: return Qt::SolidLine;
  }
}

// The same pattern number that selects a dash for thin lines selects a marker for the other
// styles. Solid and dash-dot have no marker here and give None.
Marker PatternMarker(int pattern) {
  switch (pattern) {
    case kPatternDash: return Marker::Dot;
    case kPatternDot: return Marker::Square;
    case kPatternDashDotDot: return Marker::Diamond;
    case kPatternLongDash: return Marker::Cross;
    case kPatternCircle: return Marker::Circle;
    default: return Marker::None;
  }
}

// A subset beyond the end of an array gets a default for that property alone: black, plain line,
// solid. The index must not be negative; callers pass 0 to count - 1.
SubsetStyle StyleOf(const ChartModel& chart, int s) {
  const auto& colors = chart.IntArray(kSubsetColors);
  const auto& styles = chart.IntArray(kSubsetStyle);
  const auto& patterns = chart.IntArray(kSubsetPattern);
  QColor color = s < static_cast<int>(colors.size()) ? FromChartColor(colors[s]) : QColor(0, 0, 0);
  int style = s < static_cast<int>(styles.size()) ? styles[s] : kStyleLine;
  int pattern = s < static_cast<int>(patterns.size()) ? patterns[s] : kPatternSolid;
  SubsetStyle st;
  st.pen = QPen(color);
  // Qt's default square cap would lengthen each dash by half the pen width at both ends and narrow
  // the gaps.
  st.pen.setCapStyle(Qt::FlatCap);
  switch (style) {
    case kStyleLineMarkers:
      st.pen.setWidth(2);
      st.marker = PatternMarker(pattern);
      break;
    case kStyleMarkers:
      st.line = false;
      st.marker = PatternMarker(pattern);
      // Without a line, a subset with no marker would be invisible, so it gets circles.
      if (st.marker == Marker::None) st.marker = Marker::Circle;
      break;
    case kStyleHeavyLine:
      st.pen.setWidth(4);
      st.marker = PatternMarker(pattern);
      break;
    default:  // thin line with a pattern
      st.pen.setWidth(1);
      st.pen.setStyle(PatternPen(pattern));
      // Dash lengths are multiples of the pen width, so the pattern grows with a magnified pen: at
      // 2 device pixels it is 24 on and 10 off.
      if (pattern == kPatternLongDash) st.pen.setDashPattern({12, 5});
      break;
  }
  return st;
}

// Draws one marker centred on the point, in layout units, so it scales with the picture. The pen
// is a fresh solid one, which keeps a dashed subset's markers from being dashed.
void DrawMarker(QPainter& p, Marker marker, QPointF at, const QColor& color) {
  const double r = 3.5;
  p.save();
  SetPen(p, QPen(color, 1));
  switch (marker) {
    case Marker::None: break;
    case Marker::Dot:
      p.setBrush(color);
      p.drawEllipse(at, 2.0, 2.0);
      break;
    case Marker::Square:
      p.setBrush(Qt::NoBrush);
      p.drawRect(QRectF(at.x() - r, at.y() - r, 2 * r, 2 * r));
      break;
    case Marker::Diamond: {
      QPolygonF d;
      d << QPointF(at.x(), at.y() - r) << QPointF(at.x() + r, at.y()) << QPointF(at.x(), at.y() + r)
        << QPointF(at.x() - r, at.y());
      p.drawPolygon(d);
      break;
    }
    case Marker::Cross:
      p.drawLine(QPointF(at.x() - r, at.y() - r), QPointF(at.x() + r, at.y() + r));
      p.drawLine(QPointF(at.x() - r, at.y() + r), QPointF(at.x() + r, at.y() - r));
      break;
    case Marker::Circle:
      p.setBrush(Qt::NoBrush);
      p.drawEllipse(at, r, r);
      break;
  }
  // Gives the caller back its pen and brush; otherwise a filled Dot would leave its brush behind
  // for later shapes.
  p.restore();
}

// Draws the short line with its marker at the midpoint: from x = 4 to x = 32 the marker sits at
// 18. A markers-only subset shows just the marker.
void DrawLegendSample(QPainter& p, const SubsetStyle& st, QPointF a, QPointF b) {
  if (st.line) {
    SetPen(p, st.pen);
    p.drawLine(a, b);
  }
  DrawMarker(p, st.marker, (a + b) / 2, st.pen.color());
}

}  // namespace

// Returns false only when an application exists that is not a GUI one, since a process can hold
// just one and text drawing needs the GUI kind.
bool EnsureGuiApplication() {
  if (QCoreApplication::instance())
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance());
  // No application: a batch or host run with no display. The program picks the platform.
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // QGuiApplication keeps references to argc and argv for as long as it lives, so these must be
  // static.
  static int argc = 1;
  static char name[] = "qv7";
  static char* argv[] = {name, nullptr};
  new QGuiApplication(argc, argv);  // lives until the process ends
  // On Unix the Qt application constructor adopts the user's locale, which could turn the decimal
  // point in snprintf's tick labels into a comma. This has to come after the construction.
  std::setlocale(LC_NUMERIC, "C");
  InstallFontSubstitutions();
  return true;
}

void InstallFontSubstitutions() {
  // Qt tries these in order when the requested face is not installed.
  const QStringList sans = {"Liberation Sans", "DejaVu Sans"};
  for (const char* face : {"Arial", "MS Sans Serif", "MS Shell Dlg", "MS Shell Dlg 2"})
    QFont::insertSubstitutions(face, sans);
}

namespace {

// Draws the chart laid out in width x height (the painter may magnify it).
void DrawChart(QPainter& p, const ChartModel& chart, int width, int height) {
  // All coordinates below are in this layout's units; a magnification is left to the painter's
  // transform.
  const ChartLayout l = chart.Layout(width, height);
  const int n = chart.GetInt(kSubsetCount);
  const int m = chart.GetInt(kPointCount);
  // Affects only the label text on a linear axis; the tick keeps its signed position.
  const bool absoluteX = chart.GetInt(kAbsoluteXLabels) == 1;

  if (chart.GetInt(kBorderStyle) != 0) {
    SetPen(p, QPen(Qt::black, 1));
    p.drawRect(0, 0, width - 1, height - 1);
  }

  // Titles.
  SetPen(p, QPen(Qt::black));
  // Running top of the next text line. Two title lines move it from 12 to 38 to 64, where the
  // subtitle starts. The plot rectangle comes from the layout and not from here.
  double y = 12;
  const std::string title = chart.GetString(kMainTitle);
  if (!title.empty()) {
    // A line of the title wider than the picture is drawn smaller until it fits, never cut.
    for (const QString& line : QString::fromStdString(title).split('\n')) {
      int size = 16;
      QFont font = ChartFont(chart, size, true);
      while (size > 8 && QFontMetricsF(font).horizontalAdvance(line) > width - 20)
        font = ChartFont(chart, --size, true);
      p.setFont(font);
      p.drawText(QRectF(0, y, width, 24), Qt::AlignHCenter | Qt::AlignVCenter, line);
      y += 26;
    }
  }
  const std::string sub = chart.GetString(kSubTitle);
  if (!sub.empty()) {
    // As the title: each line (a report's long one comes wrapped) shrinks until it fits.
    for (const QString& line : QString::fromStdString(sub).split('\n')) {
      int size = 13;
      QFont font = ChartFont(chart, size, false);
      while (size > 8 && QFontMetricsF(font).horizontalAdvance(line) > width - 20)
        font = ChartFont(chart, --size, false);
      p.setFont(font);
      p.drawText(QRectF(0, y, width, 20), Qt::AlignHCenter | Qt::AlignVCenter, line);
      y += 20;
    }
  }

  const QRectF plot(QPointF(l.left, l.top), QPointF(l.right, l.bottom));
  p.setFont(ChartFont(chart, 11, false));

  // Ticks, grid and tick labels.
  const bool grid = chart.GetInt(kFrameStyle) == 3;
  QPen gridPen(QColor(215, 215, 215), 1);
  double niceLow, niceHigh, step;
  std::vector<std::pair<double, std::string>> xticks;
  // On a logarithmic axis xLow and xHigh are exponents: 0 to 3 gives ticks at 1, 10, 100 and 1000.
  // The ticks store the real value, because XToPixel is given data values, not exponents.
  if (l.logX) {
    for (double e = l.xLow; e <= l.xHigh + 1e-9; e += 1.0) {
      char buffer[32];
      std::snprintf(buffer, sizeof buffer, "%g", std::pow(10.0, e));
      xticks.emplace_back(std::pow(10.0, e), buffer);
    }
  } else {
    NiceAxisRange(l.xLow, l.xHigh, niceLow, niceHigh, step);
    // The nice range may start below the axis, so candidates outside it are skipped. With an axis
    // from 3 to 17, a nice low of 0 and a step of 5, the ticks are 5, 10 and 15. The tolerance
    // keeps a tick that rounding pushes just past an end, and the limit on k bounds the loop if
    // the step is tiny.
    for (int k = 0; k <= 50; ++k) {
      double v = niceLow + k * step;
      if (v > l.xHigh + step * 1e-6) break;
      if (v >= l.xLow - step * 1e-6) xticks.emplace_back(v, TickText(v, step, absoluteX));
    }
  }
  for (const auto& t : xticks) {
    double px = l.XToPixel(t.first);
    if (grid) {
      SetPen(p, gridPen);
      p.drawLine(QPointF(px, l.top), QPointF(px, l.bottom));
    }
    // Back to black after the grid pen, since the label text is drawn with the pen too.
    SetPen(p, QPen(Qt::black));
    p.drawLine(QPointF(px, l.bottom), QPointF(px, l.bottom + 4));
    p.drawText(QRectF(px - 50, l.bottom + 5, 100, 16), Qt::AlignHCenter | Qt::AlignTop,
               QString::fromStdString(t.second));
  }
  // Reuses niceLow, niceHigh and step, so the x ticks must be collected before this call.
  NiceAxisRange(l.yLow, l.yHigh, niceLow, niceHigh, step);
  for (int k = 0; k <= 50; ++k) {
    double v = niceLow + k * step;
    if (v > l.yHigh + step * 1e-6) break;
    if (v < l.yLow - step * 1e-6) continue;
    double py = l.YToPixel(v);
    if (grid) {
      SetPen(p, gridPen);
      p.drawLine(QPointF(l.left, py), QPointF(l.right, py));
    }
    SetPen(p, QPen(Qt::black));
    p.drawLine(QPointF(l.left - 4, py), QPointF(l.left, py));
    p.drawText(QRectF(l.left - 78, py - 8, 72, 16), Qt::AlignRight | Qt::AlignVCenter,
               QString::fromStdString(TickText(v, step, false)));
  }
  // The right-hand axis draws ticks and labels but no grid lines, as the grid belongs to the left
  // axis. It relies on the pen still being black from the code above.
  if (l.secondAxis) {
    NiceAxisRange(l.y2Low, l.y2High, niceLow, niceHigh, step);
    for (int k = 0; k <= 50; ++k) {
      double v = niceLow + k * step;
      if (v > l.y2High + step * 1e-6) break;
      if (v < l.y2Low - step * 1e-6) continue;
      double py = l.Y2ToPixel(v);
      p.drawLine(QPointF(l.right, py), QPointF(l.right + 4, py));
      p.drawText(QRectF(l.right + 6, py - 8, 60, 16), Qt::AlignLeft | Qt::AlignVCenter,
                 QString::fromStdString(TickText(v, step, false)));
    }
  }

  // Axis titles.
  p.setFont(ChartFont(chart, 12, false));
  const ChartRect& xt = l.xTitleArea;
  p.drawText(QRectF(xt.left, xt.top, xt.right - xt.left, xt.bottom - xt.top),
             Qt::AlignHCenter | Qt::AlignTop, QString::fromStdString(chart.GetString(kXAxisTitle)));
  // Moves the origin to the middle of the plot's height and then turns, so the text reads upwards.
  // The box is given in turned coordinates: its width is the plot's height.
  auto verticalText = [&](double x, const std::string& text) {
    p.save();
    p.translate(x, (l.top + l.bottom) / 2);
    p.rotate(-90);
    p.drawText(QRectF(-(l.bottom - l.top) / 2, -10, l.bottom - l.top, 20), Qt::AlignCenter,
               QString::fromStdString(text));
    p.restore();
  };
  verticalText((l.yTitleArea.left + l.yTitleArea.right) / 2.0, chart.GetString(kYAxisTitle));
  if (l.secondAxis) verticalText(l.right + 62, chart.GetString(kY2AxisTitle));

  // Data, clipped to the plot rectangle; a point without data breaks the line.
  p.save();
  // One extra pixel on each side keeps lines that run along the edge from losing half their width.
  // The clip also holds for the marker and track lines, until the restore.
  p.setClipRect(plot.adjusted(-1, -1, 1, 1));
  for (int s = 0; s < n; ++s) {
    const SubsetStyle st = StyleOf(chart, s);
    // When there is a second axis, just the last subset is measured against it.
    const bool second = l.secondAxis && s == n - 1;
    std::vector<QPointF> run;
    // Draws the points gathered since the last gap. With points 1, 2, a gap and 4, it draws 1-2
    // and leaves 4 without a line, though 4 still shows its marker if the style has one.
    auto flush = [&]() {
      if (st.line && run.size() >= 2) {
        SetPen(p, st.pen);
        p.drawPolyline(run.data(), static_cast<int>(run.size()));
      }
      run.clear();
    };
    for (int pt = 0; pt < m; ++pt) {
      double x = chart.XValue(s, pt), yv = chart.YValue(s, pt);
      // A value of zero or less has no place on a logarithmic axis and breaks the line like
      // missing data.
      if (chart.IsNoData(x) || chart.IsNoData(yv) || (l.logX && x <= 0)) {
        flush();
        continue;
      }
      QPointF at(l.XToPixel(x), second ? l.Y2ToPixel(yv) : l.YToPixel(yv));
      run.push_back(at);
      DrawMarker(p, st.marker, at, st.pen.color());
    }
    // The last run has no gap after it to trigger the drawing.
    flush();
  }
  if (chart.GetInt(kMarkerLineOn) == 1 && chart.HasDouble(kMarkerLineValue)) {
    double py = l.YToPixel(chart.GetDouble(kMarkerLineValue));
    SetPen(p, QPen(QColor(64, 64, 64), 1, Qt::DashLine));
    p.drawLine(QPointF(l.left, py), QPointF(l.right, py));
  }
  const auto& tx = chart.DoubleArray(kTrackLineX);
  const auto& ty = chart.DoubleArray(kTrackLineY);
  // The track line needs two points in both arrays, and a first point of exactly (0, 0) counts as
  // not set. Both ends use the left axis.
  if (chart.GetInt(kTrackLineOn) == 1 && tx.size() >= 2 && ty.size() >= 2 &&
      !(tx[0] == 0.0 && ty[0] == 0.0)) {
    const auto& tc = chart.IntArray(kTrackLineColors);
    SetPen(p, QPen(FromChartColor(tc.empty() ? 0 : tc[0]), 1));
    p.drawLine(QPointF(l.XToPixel(tx[0]), l.YToPixel(ty[0])),
               QPointF(l.XToPixel(tx[1]), l.YToPixel(ty[1])));
  }
  p.restore();

  // Drawn after the data and outside the clip, so the frame stays whole on top of the curves.
  SetPen(p, QPen(Qt::black, 1));
  p.setBrush(Qt::NoBrush);
  p.drawRect(plot);

  // Legend.
  if (l.legendShown) {
    p.setFont(ChartFont(chart, 11, false));
    std::vector<std::pair<SubsetStyle, std::string>> entries;
    const auto& listed = chart.IntArray(kLegendSubsets);
    const auto& labels = chart.StringArray(kSubsetLabels);
    // Indexes that match no subset are dropped, and a subset without a label keeps its sample with
    // empty text.
    for (int s : listed)
      if (s >= 0 && s < n)
        entries.emplace_back(StyleOf(chart, s),
                             s < static_cast<int>(labels.size()) ? labels[s] : "");
    // The custom texts are used only when no listed subset remained, each with a solid 2 px line,
    // black where no colour is given.
    if (entries.empty()) {
      const auto& texts = chart.StringArray(kCustomLegendText);
      const auto& colors = chart.IntArray(kCustomLegendColor);
      for (size_t i = 0; i < texts.size(); ++i) {
        SubsetStyle st;
        st.pen = QPen(FromChartColor(i < colors.size() ? colors[i] : 0), 2);
        entries.emplace_back(st, texts[i]);
      }
    }
    const ChartRect& a = l.legendArea;
    const int location = chart.GetInt(kLegendLocation);
    // At these two locations the legend is a column with one entry per row.
    const bool column = location == 2 || location == 3;
    // Entries are at least 170 px apart; a longer label widens them all rather than being cut,
    // as far as the band keeps the rows the layout gave it.
    const int rowHeight = 20;
    int entryWidth = 170;
    const int bandWidth = a.right - a.left;
    if (!column && !entries.empty() && bandWidth > entryWidth) {
      // As many rows as the layout gave the band (it counted them for the longest label).
      const int count = static_cast<int>(entries.size());
      // A band 46 high holds (46 - 6) / 20 = 2 rows, so 5 entries need 3 per row, rounded up. In a
      // band 600 wide each may then take at most 200: a label 190 wide asks for 42 + 190 = 232 and
      // is held to 200.
      const int rows = std::max(1, (a.bottom - a.top - 6) / rowHeight);
      const int needed = (count + rows - 1) / rows;
      const QFontMetrics metrics(p.font());
      for (const auto& entry : entries)
        entryWidth = std::max(entryWidth,
                              42 + metrics.horizontalAdvance(QString::fromStdString(entry.second)));
      entryWidth = std::min(entryWidth, bandWidth / needed);
    }
    int perRow = column ? 1 : std::max(1, (a.right - a.left) / entryWidth);
    for (size_t i = 0; i < entries.size(); ++i) {
      // Fills row by row: with 3 per row, entry 4 lands in row 1, column 1, counted from 0.
      int row = static_cast<int>(i) / perRow, col = static_cast<int>(i) % perRow;
      double x0 = a.left + col * entryWidth + 4, y0 = a.top + row * rowHeight + 4;
      DrawLegendSample(p, entries[i].first, QPointF(x0, y0 + 8), QPointF(x0 + 28, y0 + 8));
      SetPen(p, QPen(Qt::black));
      // A label still wider than its entry is drawn smaller, never cut.
      const QString label = QString::fromStdString(entries[i].second);
      const QFont legendFont = p.font();
      int size = 11;
      QFont font = ChartFont(chart, size, false);
      // The 38 is the sample and its margins, the same amount by which the label's box is narrower
      // than the entry.
      while (size > 8 && QFontMetricsF(font).horizontalAdvance(label) > entryWidth - 38)
        font = ChartFont(chart, --size, false);
      p.setFont(font);
      p.drawText(QRectF(x0 + 34, y0, entryWidth - 38, 16), Qt::AlignLeft | Qt::AlignVCenter, label);
      p.setFont(legendFont);
    }
  }
  // A message plot's lines, centred over the graph.
  const std::string message = chart.GetString(kMessageText);
  if (!message.empty()) {
    SetPen(p, QPen(Qt::black));
    p.setFont(ChartFont(chart, 13, false));
    // Tabs separate the lines of a message.
    const QStringList lines = QString::fromStdString(message).split('\t');
    p.drawText(plot, Qt::AlignCenter, lines.join('\n'));
  }
}

}  // namespace

// The image is always width x height pixels; scale changes only how large things are drawn in it.
// When no GUI application can be had, the result is a plain white image.
QImage RenderChartImage(const ChartModel& chart, int width, int height, double scale) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(Qt::white);
  if (!EnsureGuiApplication()) return image;  // text needs the application's fonts
  QPainter p(&image);
  int lw = width, lh = height;
  if (scale > 1.0) {
    // Laid out smaller and magnified: text, lines and markers grow together and the
    // layout keeps its proportions.
    ChartLogicalSize(width, height, scale, lw, lh);
    // The ratios of the real to the logical size are used rather than scale itself, so a logical
    // size in whole units still fills the image exactly.
    p.scale(static_cast<double>(width) / lw, static_cast<double>(height) / lh);
  }
  DrawChart(p, chart, lw, lh);
  // Painting must end before the image is handed over, as an active painter still holds it as its
  // device.
  p.end();
  return image;
}

bool RenderChartToFile(const ChartModel& chart, int width, int height, const std::string& path,
                       std::string& error) {
  // Checked here as well because RenderChartImage would answer with a blank picture, which would
  // then be saved as if it were the chart.
  if (!EnsureGuiApplication()) {
    error = "The drawing system could not start.";
    return false;
  }
  QImage image = RenderChartImage(chart, width, height, ChartFileScale(width));
  std::string lower = path;
  // Only this copy is lowered, so "Plot.PNG" is recognised while the file keeps its name. The cast
  // matters because tolower is undefined for negative char values.
  for (auto& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // An extension other than those tested below gets BMP data.
  const char* format = "BMP";
  auto endsWith = [&](const char* suffix) {
    size_t k = std::strlen(suffix);
    return lower.size() >= k && lower.compare(lower.size() - k, k, suffix) == 0;
  };
  if (endsWith(".png"))
    format = "PNG";
  else if (endsWith(".jpg") || endsWith(".jpeg"))
    format = "JPG";
  // Written beside the target and renamed over it: a picture is there whole or not at all,
  // and an older one stays until the new one is complete.
  FileReplacement replacement;
  if (!replacement.Begin(path)) {
    error = "The file could not be written.";
    return false;
  }
  QFile file;
  // The descriptor belongs to the replacement, so QFile must not close it. The format is passed
  // explicitly because a file opened by descriptor has no name to derive it from, and the flush
  // pushes buffered bytes out before the commit.
  bool saved =
      file.open(replacement.Descriptor(), QIODevice::WriteOnly, QFileDevice::DontCloseHandle) &&
      image.save(&file, format) && file.flush();
  file.close();
  // Commit is not reached when saving failed, so an incomplete picture never takes the target's
  // place.
  if (!saved || !replacement.Commit()) {
    error = "The file could not be written.";
    return false;
  }
  return true;
}

// The renderer is handed over as a plain function pointer, so RenderChartToFile must keep the
// signature that SetChartImageRenderer takes.
void RegisterQtPlotRenderer() { SetChartImageRenderer(&RenderChartToFile); }
