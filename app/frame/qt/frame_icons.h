// The main window's icons: Qt's standard icons where one fits, else pictures drawn here.
#pragma once
#include <QIcon>

// The toolbar button of a command id at the icon size (16 or 32 px).
QIcon ToolbarIcon(int commandId, int size);
// The tree's images: 1 project, 2 crossing, 3 circular, 4 box, 5 arch culvert, 6 other culvert.
QIcon TreeImage(int image);
// The program's own icon (the windows' title bars and the plot windows), at 16 to 64 px.
QIcon ProgramIcon();
