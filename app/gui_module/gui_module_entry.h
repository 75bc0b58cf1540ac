#pragma once
// The entry points of the Qt module (libqv7gui.so), shared by the module and its loader.
// Qt-free: the loader includes it without linking Qt.

#include "ui/plot/chart_model.h"

constexpr const char* kGuiModuleFile = "libqv7gui.so";

// Starts the off-screen drawing system (a QGuiApplication when none exists) and returns the
// function that draws a chart into an image file, or null when the system did not start.
constexpr const char* kGuiModuleStartPictures = "qv7_gui_start_pictures";
using GuiModuleStartPictures = ChartImageRenderer (*)();

// The whole interactive program (answers its exit status). It runs on the module's own copies of
// the Qt-free layers, so that batch runs never map Qt; the executable's copies stay unused then.
constexpr const char* kGuiModuleRunInteractive = "qv7_run_interactive";
using GuiModuleRunInteractive = int (*)(int argc, char** argv);

// One dialog mode ("open_dlg", "open_dlg_guid") with its dialogs on screen; answers its status.
constexpr const char* kGuiModuleRunDialogMode = "qv7_run_dialog_mode";
using GuiModuleRunDialogMode = int (*)(int argc, char** argv);
