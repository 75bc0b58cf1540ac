#pragma once
// The text conversions and the dialog font every Qt window uses. A leaf: it includes no view,
// so that any file of gui/ may use it.

#include <string>

#include <QFont>
#include <QString>

QString ToQString(const std::string& text);
std::string FromQString(const QString& text);
// The font of every dialog: the installed sans face at the pixel size whose average letter is
// 6 px wide, the dialog base unit (so that texts fit the rectangles of the templates).
QFont DialogFont();
