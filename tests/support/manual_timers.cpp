/*
 * Keeps timers on a simulated clock that moves only through Advance and FireNext. Both ask NextDue
 * for the earliest tick and pass its index to Fire, which sets the clock to that tick's due time,
 * so a timer started inside a callback counts its interval from there.
 */
#include "manual_timers.h"

#include <algorithm>

namespace qv7test {

ManualTimers::ManualTimers() : m_previous(GetTimerService()) { SetTimerService(this); }

// If the service found at construction was this same object, null goes in so that no pointer to it
// stays installed.
ManualTimers::~ManualTimers() { SetTimerService(m_previous == this ? nullptr : m_previous); }

void ManualTimers::Start(const void* owner, int id, int intervalMs,
                         std::function<void()> callback) {
  // Keeps one timer per owner and id; a restarted one goes to the back of the tie order.
  Stop(owner, id);
  // A zero interval still advances the clock between ticks, as a platform timer does.
  const int interval = std::max(1, intervalMs);
  m_timers.push_back(
      Timer{owner, id, interval, m_now + interval, m_sequence++, std::move(callback)});
}

void ManualTimers::Stop(const void* owner, int id) {
  m_timers.erase(std::remove_if(m_timers.begin(), m_timers.end(),
                                [&](const Timer& t) { return t.owner == owner && t.id == id; }),
                 m_timers.end());
}

int ManualTimers::NextDue() const {
  int best = -1;
  for (size_t i = 0; i < m_timers.size(); ++i) {
    const Timer& t = m_timers[i];
    if (best < 0 || t.due < m_timers[best].due ||
        (t.due == m_timers[best].due && t.order < m_timers[best].order))
      best = static_cast<int>(i);
  }
  return best;
}

void ManualTimers::Fire(size_t index) {
  Timer& t = m_timers[index];
  m_now = t.due;
  // The due time moves on before the callback, which may change m_timers and leave t dangling.
  t.due += t.interval;
  // The callback may stop or restart timers, so it runs from a copy.
  const std::function<void()> callback = t.callback;
  callback();
}

int ManualTimers::Advance(int ms) {
  const long end = m_now + ms;
  int fired = 0;
  // The search is repeated after each tick because callbacks can change the list. A 10 ms timer
  // started at 0 fires at 10 and 20 under Advance(25), which answers 2 and leaves the clock at 25.
  for (int next = NextDue(); next >= 0 && m_timers[static_cast<size_t>(next)].due <= end;
       next = NextDue()) {
    Fire(static_cast<size_t>(next));
    ++fired;
  }
  m_now = end;
  return fired;
}

bool ManualTimers::FireNext() {
  const int next = NextDue();
  if (next < 0) return false;
  Fire(static_cast<size_t>(next));
  return true;
}

bool ManualTimers::IsRunning(const void* owner, int id) const { return IntervalOf(owner, id) >= 0; }

int ManualTimers::IntervalOf(const void* owner, int id) const {
  for (const Timer& t : m_timers)
    if (t.owner == owner && t.id == id) return t.interval;
  return -1;
}

int ManualTimers::RunningCount(const void* owner) const {
  int count = 0;
  for (const Timer& t : m_timers)
    if (!owner || t.owner == owner) ++count;
  return count;
}

}  // namespace qv7test
