/*
 * Keeps the process-wide busy hook as an unowned pointer, null until set.
 */
#include "platform/desktop/busy_hook.h"

namespace {
BusyHook* g_busyHook = nullptr;
}

BusyHook* GetBusyHook() { return g_busyHook; }
void SetBusyHook(BusyHook* hook) { g_busyHook = hook; }
