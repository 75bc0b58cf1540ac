/*
 * Loads the Qt module on first need and hands three kinds of request to it. Each function takes
 * the one shared handle, looks its entry up by exported name, casts it to the declared type and
 * calls it, or returns false when either is missing. The handle stays open, so a renderer pointer
 * taken from the module remains callable.
 */
#include "app/gui_module.h"

#include <dlfcn.h>

#include <iostream>
#include <string>

#include "app/gui_module/gui_module_entry.h"
#include "foundation/files/files_folders.h"
#include "ui/plot/chart_model.h"

namespace {

// Only the module beside the executable is loaded, by its full path: no search path or
// environment variable chooses the code the program runs.
void* GuiModule() {
  // Initialised on the first call only; a failed load is kept as null too, so it is neither
  // retried nor reported again.
  static void* const handle = [] {
    const std::string folder = GetProgramFolder();
    // With an empty folder the path would be a bare file name, which dlopen looks for in the
    // library search paths.
    if (folder.empty()) return static_cast<void*>(nullptr);
    const std::string path = folder + kGuiModuleFile;
    void* h = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!h) std::cerr << "The drawing module could not be loaded: " << dlerror() << std::endl;
    return h;
  }();
  return handle;
}

}  // namespace

bool StartPictureRenderer() {
  void* module = GuiModule();
  if (!module) return false;
  const auto start =
      reinterpret_cast<GuiModuleStartPictures>(dlsym(module, kGuiModuleStartPictures));
  if (!start) {
    std::cerr << "The drawing module has no entry " << kGuiModuleStartPictures << std::endl;
    return false;
  }
  const ChartImageRenderer renderer = start();
  if (!renderer) return false;
  SetChartImageRenderer(renderer);
  return true;
}

bool RunInteractiveInModule(int argc, char** argv, int& a_status) {
  void* module = GuiModule();
  if (!module) return false;
  const auto run =
      reinterpret_cast<GuiModuleRunInteractive>(dlsym(module, kGuiModuleRunInteractive));
  if (!run) {
    std::cerr << "The drawing module has no entry " << kGuiModuleRunInteractive << std::endl;
    return false;
  }
  a_status = run(argc, argv);
  return true;
}

bool RunDialogModeInModule(int argc, char** argv, int& a_status) {
  void* module = GuiModule();
  if (!module) return false;
  const auto run = reinterpret_cast<GuiModuleRunDialogMode>(dlsym(module, kGuiModuleRunDialogMode));
  if (!run) {
    std::cerr << "The drawing module has no entry " << kGuiModuleRunDialogMode << std::endl;
    return false;
  }
  a_status = run(argc, argv);
  return true;
}
