#pragma once
// The one process-wide scratch crossing of the stream-simulation computation: a copy
// of the crossing with the bed lowered to the top of the lower layer, computed at the
// peak flow.

class ECrossing;

namespace AOP {

// Created on first use as a crossing without culverts; lives for the process.
ECrossing& GetAopScratchCrossing();
// Back to a fresh crossing without culverts (test fixtures).
void ResetAopScratchCrossing();

}  // namespace AOP
