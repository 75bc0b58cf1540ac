#pragma once
// The four help marks of the parameter sheets' image list, drawn in code at a square size:
// 0 on a white ground, 1 the same faded, 2 on the heading ground, 3 the same faded.

#include <QList>
#include <QPixmap>

QList<QPixmap> HelpMarkImages(int size);
