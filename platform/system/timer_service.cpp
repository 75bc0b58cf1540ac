/*
 * Routes timer starts and stops through one replaceable service pointer, and while that is null
 * through a function-local static console service built on first use.
 */
#include "platform/system/timer_service.h"

namespace {
TimerService* g_timerService = nullptr;
}

TimerService* GetTimerService() {
  static ConsoleTimerService console;
  return g_timerService != nullptr ? g_timerService : &console;
}

void SetTimerService(TimerService* service) { g_timerService = service; }

void StartTimer(const void* owner, int id, int intervalMs, std::function<void()> callback) {
  GetTimerService()->Start(owner, id, intervalMs, std::move(callback));
}

void StopTimer(const void* owner, int id) { GetTimerService()->Stop(owner, id); }
