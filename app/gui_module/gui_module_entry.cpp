// The exported entries of the Qt module; everything else in it stays hidden.
#include "app/gui_module/gui_module_entry.h"

#include <string>
#include <type_traits>
#include <vector>

#include "app/frame/qt/interactive_start.h"
#include "gui/plot_renderer.h"

// C linkage keeps the name unmangled, so the loader's dlsym string finds it.
extern "C" __attribute__((visibility("default"))) ChartImageRenderer qv7_gui_start_pictures() {
  if (!EnsureGuiApplication()) return nullptr;
  return &RenderChartToFile;
}

// dlsym returns an untyped pointer that the loader casts, so a changed signature would otherwise
// go unnoticed until the call.
static_assert(std::is_same_v<decltype(&qv7_gui_start_pictures), GuiModuleStartPictures>,
              "the loader calls the entry through this type");

extern "C" __attribute__((visibility("default"))) int qv7_run_interactive(int argc, char** argv) {
  std::vector<std::string> args;
  // Starts at 1 to drop the program name: argc 3 gives two arguments. A null pointer becomes an
  // empty string, since std::string cannot be built from null.
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i] ? argv[i] : "");
  return RunInteractiveStart(args);
}

static_assert(std::is_same_v<decltype(&qv7_run_interactive), GuiModuleRunInteractive>,
              "the loader calls the entry through this type");

extern "C" __attribute__((visibility("default"))) int qv7_run_dialog_mode(int argc, char** argv) {
  std::vector<std::string> args;
  // Empty words keep their place, so the later arguments do not shift.
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i] ? argv[i] : "");
  return RunDialogModeWithWindows(args);
}

static_assert(std::is_same_v<decltype(&qv7_run_dialog_mode), GuiModuleRunDialogMode>,
              "the loader calls the entry through this type");
