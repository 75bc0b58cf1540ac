#pragma once
// The entry points of the Qt module (libqv7gui.so), shared by the module and its loader.
// Qt-free: the loader includes it without linking Qt.

#include "ui/chart_model.h"

constexpr const char* kGuiModuleFile = "libqv7gui.so";

// Starts the off-screen drawing system (a QGuiApplication when none exists) and returns the
// function that draws a chart into an image file, or null when the system did not start.
constexpr const char* kGuiModuleStartPictures = "qv7_gui_start_pictures";
using GuiModuleStartPictures = ChartImageRenderer (*)();

// The interactive program, whole: the module's own copies of the Qt-free layers hold the
// project, options and services of the windowed run; the executable's copies stay unused.
// Answers the exit status.
constexpr const char* kGuiModuleRunInteractive = "qv7_run_interactive";
using GuiModuleRunInteractive = int (*)(int argc, char** argv);
