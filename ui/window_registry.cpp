/*
 * Keeps windows in reusable slots and hands out references made of a slot index and a generation.
 * Register fills a slot, Unregister empties it and raises its generation, and Resolve compares
 * generations, so an old reference cannot reach a later window in the same slot. Show, Hide, Close
 * and BringToTop go through Call, which resolves the reference and tells the observer. m_order
 * runs parallel to m_slots and holds each slot's registration number.
 */
#include "ui/window_registry.h"

#include <algorithm>

WindowRef WindowRegistry::Register(const std::string& kind, ModelessWindow* window) {
  // Takes the first free slot before growing the list. A reused slot keeps the generation that
  // Unregister raised: after one departure from slot 0, the next window there gets {0, 1} while
  // {0, 0} stays stale.
  int slot = -1;
  for (size_t i = 0; i < m_slots.size(); ++i) {
    if (!m_slots[i].window) {
      slot = static_cast<int>(i);
      break;
    }
  }
  if (slot < 0) {
    m_slots.emplace_back();
    m_order.push_back(0);
    slot = static_cast<int>(m_slots.size()) - 1;
  }
  Slot& s = m_slots[static_cast<size_t>(slot)];
  s.window = window;
  s.kind = kind;
  m_order[static_cast<size_t>(slot)] = ++m_sequence;
  Tell(Event::kRegistered, slot);
  return WindowRef{slot, s.generation};
}

void WindowRegistry::Unregister(ModelessWindow* window) {
  for (size_t i = 0; i < m_slots.size(); ++i) {
    Slot& s = m_slots[i];
    if (s.window != window || !window) continue;
    // Told before the slot is cleared, so the observer still gets the kind and a reference that
    // resolves.
    Tell(Event::kUnregistered, static_cast<int>(i));
    s.window = nullptr;
    ++s.generation;  // every reference to the old window goes stale
    s.kind.clear();
  }
}

ModelessWindow* WindowRegistry::Resolve(WindowRef ref) const {
  if (ref.slot < 0 || static_cast<size_t>(ref.slot) >= m_slots.size()) return nullptr;
  const Slot& s = m_slots[static_cast<size_t>(ref.slot)];
  return s.generation == ref.generation ? s.window : nullptr;
}

WindowRef WindowRegistry::Find(const std::string& kind) const {
  WindowRef best;
  // Registration numbers start at 1, so 0 is below that of any live window.
  unsigned newest = 0;
  for (size_t i = 0; i < m_slots.size(); ++i) {
    const Slot& s = m_slots[i];
    if (s.window && s.kind == kind && m_order[i] > newest) {
      newest = m_order[i];
      best = WindowRef{static_cast<int>(i), s.generation};
    }
  }
  return best;
}

std::vector<WindowRef> WindowRegistry::FindAll(const std::string& kind) const {
  std::vector<std::pair<unsigned, WindowRef>> found;
  for (size_t i = 0; i < m_slots.size(); ++i) {
    const Slot& s = m_slots[i];
    if (s.window && s.kind == kind)
      found.push_back({m_order[i], WindowRef{static_cast<int>(i), s.generation}});
  }
  // Slot order is not age order once slots are reused: a window put into freed slot 0 may be newer
  // than the one in slot 1.
  std::sort(found.begin(), found.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<WindowRef> out;
  for (const auto& f : found) out.push_back(f.second);
  return out;
}

std::string WindowRegistry::KindOf(WindowRef ref) const {
  return Resolve(ref) ? m_slots[static_cast<size_t>(ref.slot)].kind : std::string();
}

int WindowRegistry::Call(WindowRef ref, Event event, void (ModelessWindow::*call)(),
                         bool tellFirst) {
  ModelessWindow* w = Resolve(ref);
  if (!w) return 0;
  // Only the slot index is used after the resolve here; a close must be told now, while the slot
  // still has its kind and generation.
  if (tellFirst) Tell(event, ref.slot);
  (w->*call)();
  if (!tellFirst) Tell(event, ref.slot);
  return 1;
}

int WindowRegistry::Show(WindowRef ref) {
  return Call(ref, Event::kShown, &ModelessWindow::ShowWindow);
}
int WindowRegistry::Hide(WindowRef ref) {
  return Call(ref, Event::kHidden, &ModelessWindow::HideWindow);
}
// Told first: closing may delete the window and free its slot.
int WindowRegistry::Close(WindowRef ref) {
  return Call(ref, Event::kClosed, &ModelessWindow::CloseWindow, true);
}
int WindowRegistry::BringToTop(WindowRef ref) {
  return Call(ref, Event::kBroughtToTop, &ModelessWindow::BringWindowToTop);
}

int WindowRegistry::IsVisible(WindowRef ref) const {
  const ModelessWindow* w = Resolve(ref);
  return w && w->IsWindowVisible() ? 1 : 0;
}

size_t WindowRegistry::LiveCount() const {
  size_t n = 0;
  for (const Slot& s : m_slots)
    if (s.window) ++n;
  return n;
}

void WindowRegistry::Tell(Event event, int slot) const {
  if (!m_observer) return;
  const Slot& s = m_slots[static_cast<size_t>(slot)];
  m_observer(event, s.kind, WindowRef{slot, s.generation});
}

WindowRegistry& GetWindowRegistry() {
  static WindowRegistry registry;
  return registry;
}
