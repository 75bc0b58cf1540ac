// The wait cursor as a replaceable hook: a window binding shows the busy cursor between
// Begin and End; with no hook installed (batch runs, tests) nothing happens.
#pragma once

class BusyHook {
 public:
  virtual ~BusyHook() = default;
  virtual void Begin() {}
  virtual void End() {}
};

BusyHook* GetBusyHook();
// Does not take ownership; nullptr removes the hook.
void SetBusyHook(BusyHook* hook);

// Begin on construction, End on destruction, on the hook current at construction.
class ScopedBusyCursor {
 public:
  ScopedBusyCursor() : m_hook(GetBusyHook()) {
    if (m_hook) m_hook->Begin();
  }
  ~ScopedBusyCursor() {
    if (m_hook) m_hook->End();
  }
  ScopedBusyCursor(const ScopedBusyCursor&) = delete;
  ScopedBusyCursor& operator=(const ScopedBusyCursor&) = delete;

 private:
  BusyHook* m_hook;
};
