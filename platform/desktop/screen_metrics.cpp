/*
 * Answers resolution queries from an installed source or a fixed headless one.
 */
#include "platform/desktop/screen_metrics.h"

namespace {

ScreenDpiSource g_headless;
ScreenDpiSource* g_source = nullptr;

}  // namespace

ScreenDpiSource* GetScreenDpiSource() { return g_source ? g_source : &g_headless; }

void SetScreenDpiSource(ScreenDpiSource* source) { g_source = source; }

double GetScreenDpi() {
  const ScreenDpiSource* source = GetScreenDpiSource();
  // Adding as double keeps the half: 96 across and 97 down give 96.5.
  return (static_cast<double>(source->HorizontalDpi()) + source->VerticalDpi()) / 2.0;
}

int IconSizeForDpi(int dpi) { return dpi < 97 ? 16 : 32; }
