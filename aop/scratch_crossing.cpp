/*
 * Holds one lazily created crossing that callers share by reference; each use overwrites the last,
 * and a reset leaves earlier references dangling.
 */
#include "aop/scratch_crossing.h"

#include <memory>

#include "engine/crossing/crossing.h"

namespace AOP {

namespace {
std::unique_ptr<ECrossing> g_aopScratchCrossing;
}  // namespace

ECrossing& GetAopScratchCrossing() {
  if (!g_aopScratchCrossing) g_aopScratchCrossing = std::make_unique<ECrossing>(false);
  return *g_aopScratchCrossing;
}

void ResetAopScratchCrossing() { g_aopScratchCrossing.reset(); }

}  // namespace AOP
