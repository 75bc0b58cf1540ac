// Window timers as a replaceable service: a timer is named by its owner and id, as a window's
// timer is, and calls back every interval. The console binding never fires (batch modes run no
// event loop); the Qt binding (gui/) uses QTimer; tests advance qv7test::ManualTimers by hand.
#pragma once
#include <functional>

class TimerService {
 public:
  virtual ~TimerService() = default;
  // Starts the owner's timer with the id, replacing one that runs under the same name; the
  // callback runs every intervalMs milliseconds until Stop.
  virtual void Start(const void* owner, int id, int intervalMs, std::function<void()> callback) = 0;
  // Nothing when no such timer runs.
  virtual void Stop(const void* owner, int id) = 0;
};

// Records nothing and never fires.
class ConsoleTimerService : public TimerService {
 public:
  void Start(const void*, int, int, std::function<void()>) override {}
  void Stop(const void*, int) override {}
};

void StartTimer(const void* owner, int id, int intervalMs, std::function<void()> callback);
void StopTimer(const void* owner, int id);

// The console binding when none is set.
TimerService* GetTimerService();
// Does not take ownership; nullptr restores the console binding.
void SetTimerService(TimerService* service);
