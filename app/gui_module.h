#pragma once
// The Qt parts of the program as a module loaded on demand: batch and host modes that draw
// no picture never map a Qt library. This is the one place that loads it.

// Loads the module from the program's own folder (once) and starts the off-screen drawing
// system with the plot renderer bound to the chart model. False when there is no module
// or it could not start; the reason went to standard error.
bool StartPictureRenderer();

// Runs the interactive program inside the module (argv[0] the program's name); false when there
// is no module or entry (the reason went to standard error), else the status in a_status.
bool RunInteractiveInModule(int argc, char** argv, int& a_status);

// Runs a dialog mode inside the module (argv[0] the program's name); false when there is no
// module or entry, else the status in a_status.
bool RunDialogModeInModule(int argc, char** argv, int& a_status);
