#pragma once
// The registry of modeless windows (plot windows, the plan-view image window, later the
// validation window and the flow-type table). A window registers itself with its kind when it
// is made and leaves when it is destroyed; it deletes itself, the registry never owns it.
// Callers hold a WindowRef, a weak reference (slot and generation): once its window is gone the
// reference resolves to nothing, and a call through it does nothing and answers 0.

#include <functional>
#include <string>
#include <vector>

// What the registry asks of a window.
class ModelessWindow {
 public:
  virtual ~ModelessWindow() = default;
  virtual void ShowWindow() = 0;
  virtual void HideWindow() = 0;
  // As by its close box; the window may delete itself.
  virtual void CloseWindow() = 0;
  virtual void BringWindowToTop() = 0;
  virtual bool IsWindowVisible() const = 0;
};

struct WindowRef {
  int slot = -1;
  unsigned generation = 0;
  bool operator==(const WindowRef& o) const { return slot == o.slot && generation == o.generation; }
};

// Kinds of the windows that register.
constexpr const char* kWindowKindPlot = "plot";         // an MDI-child plot host
constexpr const char* kWindowKindPlotTop = "plot-top";  // a top-level plot host
constexpr const char* kWindowKindImage = "image";       // the plan-view image window

class WindowRegistry {
 public:
  enum class Event { kRegistered, kShown, kHidden, kClosed, kBroughtToTop, kUnregistered };
  using Observer = std::function<void(Event event, const std::string& kind, WindowRef ref)>;

  WindowRef Register(const std::string& kind, ModelessWindow* window);
  // From the window's destructor; references to it resolve to nothing afterwards.
  void Unregister(ModelessWindow* window);

  // nullptr once the window is gone.
  ModelessWindow* Resolve(WindowRef ref) const;
  // The newest window of the kind (an invalid reference when there is none): single-instance
  // windows are found this way.
  WindowRef Find(const std::string& kind) const;
  // Every live window of the kind, oldest first.
  std::vector<WindowRef> FindAll(const std::string& kind) const;
  std::string KindOf(WindowRef ref) const;  // "" once gone

  // 1 when done, 0 when the window is gone.
  int Show(WindowRef ref);
  int Hide(WindowRef ref);
  int Close(WindowRef ref);
  int BringToTop(WindowRef ref);
  int IsVisible(WindowRef ref) const;

  // Sees every registration, call and departure (tests and traces).
  void SetObserver(Observer observer) { m_observer = std::move(observer); }
  size_t LiveCount() const;

 private:
  struct Slot {
    ModelessWindow* window = nullptr;
    unsigned generation = 0;
    std::string kind;
  };
  void Tell(Event event, int slot) const;
  // Runs the call on the live window and tells the observer (before the call when it is told
  // first, as for a close that may delete the window); 0 when the window is gone.
  int Call(WindowRef ref, Event event, void (ModelessWindow::*call)(), bool tellFirst = false);
  std::vector<Slot> m_slots;
  Observer m_observer;
  unsigned m_sequence = 0;  // registration order, for Find's "newest"
  std::vector<unsigned> m_order;
};

// The process's registry.
WindowRegistry& GetWindowRegistry();
