// The main window as the lower layers see it: one synchronous call per message.
// A null current link means there is no main window; callers then do nothing.
#pragma once

class MainFrameLink {
 public:
  virtual ~MainFrameLink() = default;

  // WM_UNIT_SYSTEM_CHANGED; the stored unit byte, zero-extended.
  virtual void OnUnitSystemChanged(int unitFlag) { (void)unitFlag; }
  // WM_OUTLET_OPTION_CHANGED; the new outlet-control value.
  virtual void OnOutletOptionChanged(int value) { (void)value; }
  // WM_EXITLOSS_OPTION_CHANGED; the new exit-loss value.
  virtual void OnExitLossOptionChanged(int value) { (void)value; }
  // Minimise the application's main window (a launch with the minimise flag).
  virtual void MinimiseMainWindow() {}
};

// The process-wide current link; null by default.
MainFrameLink* GetMainFrameLink();
// Does not take ownership; pass nullptr when the window goes away.
void SetMainFrameLink(MainFrameLink* link);

// Installs a link for a scope and restores the previous one afterwards.
class ScopedMainFrameLink {
 public:
  explicit ScopedMainFrameLink(MainFrameLink* link) : m_previous(GetMainFrameLink()) {
    SetMainFrameLink(link);
  }
  ~ScopedMainFrameLink() { SetMainFrameLink(m_previous); }
  ScopedMainFrameLink(const ScopedMainFrameLink&) = delete;
  ScopedMainFrameLink& operator=(const ScopedMainFrameLink&) = delete;

 private:
  MainFrameLink* m_previous;
};
