// The scripted timer binding: nothing fires until a test advances the clock, and then every
// tick that falls due fires in time order (ties in the order the timers were started), so a
// timer test never sleeps. Installs itself until destroyed.
#pragma once
#include <functional>
#include <vector>

#include "platform/system/timer_service.h"

namespace qv7test {

class ManualTimers : public TimerService {
 public:
  ManualTimers();
  ~ManualTimers() override;
  ManualTimers(const ManualTimers&) = delete;
  ManualTimers& operator=(const ManualTimers&) = delete;

  void Start(const void* owner, int id, int intervalMs, std::function<void()> callback) override;
  void Stop(const void* owner, int id) override;

  // Moves the clock on by the milliseconds, firing every tick due on the way; a callback may
  // start and stop timers. Answers the number of ticks fired.
  int Advance(int ms);
  // Fires the next due tick of any timer, moving the clock to it; false when none runs.
  bool FireNext();
  bool IsRunning(const void* owner, int id) const;
  int IntervalOf(const void* owner, int id) const;  // -1 when not running
  // The owner's running timers (every owner's when null).
  int RunningCount(const void* owner = nullptr) const;
  long now() const { return m_now; }

 private:
  struct Timer {
    const void* owner;
    int id;
    int interval;
    long due;
    unsigned order;
    std::function<void()> callback;
  };
  // The timer with the earliest due tick, or -1.
  int NextDue() const;
  void Fire(size_t index);

  std::vector<Timer> m_timers;
  long m_now = 0;
  unsigned m_sequence = 0;
  TimerService* m_previous;
};

}  // namespace qv7test
