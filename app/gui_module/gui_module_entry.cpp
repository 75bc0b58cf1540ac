// The exported entries of the Qt module; everything else in it stays hidden.
#include "app/gui_module/gui_module_entry.h"

#include <type_traits>

#include "gui/plot_renderer.h"

extern "C" __attribute__((visibility("default"))) ChartImageRenderer qv7_gui_start_pictures() {
  if (!EnsureGuiApplication()) return nullptr;
  return &RenderChartToFile;
}

static_assert(std::is_same_v<decltype(&qv7_gui_start_pictures), GuiModuleStartPictures>,
              "the loader calls the entry through this type");
