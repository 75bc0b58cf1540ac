#pragma once
// Shared by the sloped and the horizontal-or-adverse barrel profiles.

class EQV7Output;
namespace DirectStep {
class EDirectStep;
}

// Copies the run's shear, depth, velocity, friction-slope and top-width lists into
// the five lists of design flow `flow` (0 low, 1 high, 2 peak) of the output block's
// AOP record whose bed-roughness iteration is on (the reach data first); any other
// flow, or no such record, copies nothing.
void CopyRunProfilesToAop(EQV7Output& output, int flow, const DirectStep::EDirectStep& run);
