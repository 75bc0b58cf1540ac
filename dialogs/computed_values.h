// Computing a crossing rewrites values its file keeps (the flow list, barrel results); that is no
// change of the user's, and the modified mark must not follow it.
#pragma once

class ECrossing;

// While one lives, a project that was unchanged when it began counts as unchanged when it ends.
// For steps that only compute, never for ones that take the user's input.
class ComputationKeepsProjectUnchanged {
 public:
  ComputationKeepsProjectUnchanged();
  ~ComputationKeepsProjectUnchanged();
  ComputationKeepsProjectUnchanged(const ComputationKeepsProjectUnchanged&) = delete;
  ComputationKeepsProjectUnchanged& operator=(const ComputationKeepsProjectUnchanged&) = delete;

 private:
  bool m_unchanged;
};

// Whether the two crossings' records differ once both are computed: what an edit changed.
// The computations run on copies and show no message.
bool DiffersOnceComputed(const ECrossing& a, const ECrossing& b);
