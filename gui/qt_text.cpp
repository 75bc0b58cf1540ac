/*
 * Converts between UTF-8 std::string and QString, and finds the dialog font's pixel size by
 * measuring.
 */
#include "gui/qt_text.h"

#include <QFontMetricsF>

QString ToQString(const std::string& text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::string FromQString(const QString& text) { return text.toUtf8().toStdString(); }

QFont DialogFont() {
  static const QFont font = [] {
    // The dialog base unit is the average width of the 52 letters, rounded: 6 px.
    const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    QFont f(QStringLiteral("MS Shell Dlg"));
    int chosen = 8;
    for (int px = 8; px <= 16; ++px) {
      f.setPixelSize(px);
      const double average = QFontMetricsF(f).horizontalAdvance(letters) / letters.size();
      // An average of 6.5 would round to 7, so the last size below it wins; 8 stays if even that
      // is too wide.
      if (average >= 6.5) break;
      chosen = px;
    }
    f.setPixelSize(chosen);
    return f;
  }();
  return font;
}
