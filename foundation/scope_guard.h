// Runs a callable when the scope ends, on every path (return, exception), so a temporary
// change of a record is always undone.
#pragma once

#include <utility>

template <typename F>
class ScopeGuard {
 public:
  explicit ScopeGuard(F a_undo) : m_undo(std::move(a_undo)) {}
  ~ScopeGuard() { m_undo(); }
  ScopeGuard(const ScopeGuard&) = delete;
  ScopeGuard& operator=(const ScopeGuard&) = delete;

 private:
  F m_undo;
};
