// The interactive start: the main window with the command line's project, on Qt's event loop.
#pragma once
#include <string>
#include <vector>

class CQv7CommandLineInfo;
class MainWindow;

// The words after the program name. Starts the widget application and the Qt services, builds
// the window (placement restored, shown), reads the command line's project and runs the event
// loop until the window closed; answers the exit status. A test may act on the window before
// the loop runs.
int RunInteractiveStart(const std::vector<std::string>& args,
                        void (*onShown)(MainWindow&) = nullptr);

// The project step of the start on a shown window: the title, the read, the command line's
// units and crossing (the select mode's), and the name rules for the path (either separator).
void OpenStartUpProject(const std::string& path, const CQv7CommandLineInfo& info);

// A dialog mode with its dialogs on screen: the command line read again, the Qt application made
// only when a dialog is about to show. Answers the exit status.
int RunDialogModeWithWindows(const std::vector<std::string>& args);
