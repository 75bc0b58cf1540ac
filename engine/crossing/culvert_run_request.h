#pragma once
// One run of one culvert of a crossing, asked by a value: everything the run takes from its
// caller is in the request, and what its callers read back is in the answer. The run still
// leaves its working values in the culvert record and the output block (the per-flow tables,
// the section state, the output block's current depths), where the profile views read them.

#include <optional>

#include "engine/barrel/culvert_calcs.h"

struct CulvertRunRequest {
  CulvertRunMode mode = kRunFull;
  int culvert = 0;  // the culvert's column in its crossing
  // cfs, the whole culvert's run flow (all barrels). Modes 2 and 3 run at it; modes 1 and 4
  // take their flows from the output block and stand their first tailwater on it.
  double flow = 0.0;
  // cfs, the crossing flow the tailwater channel carries while the culvert carries its share
  // of it; 0 (or a smaller one) stands the tailwater on the run flow.
  double tailwaterFlow = 0.0;
  // The flow row the run belongs to, whose stored tailwater it starts from; -1 none (the
  // first row's tailwater).
  int flowIndex = -1;
  // The current-flow selector of the output block's reach and low-flow records for the run;
  // none leaves them as they stand.
  std::optional<int> aopFlow;
  // Mode 4: the run draws the profile of the culvert's selected flow (its inlet-control limits
  // stay as they stand, and the broken-back segments' per-flow lists are not rebuilt).
  bool forProfilePlot = false;
  // The starting tailwater: computed at the larger of the run flow and the tailwater flow, or
  // else taken from the stored elevation of the flow row; neither keeps the one the output
  // block holds. With no stored tailwater it is computed whatever these say.
  bool tailwaterAtFlow = false;
  bool tailwaterFromStoredRow = true;
};

// What a run computed, by mode: every mode the tailwater it stood on; mode 2 the inlet-control
// depth; mode 3 the outlet-control depths, the critical depth and the flow type; mode 4 all of
// them and the two inlet-control notes, of the last flow it ran. The rest stay 0. (Mode 3
// weighs its notes against the inlet-control depth the output block holds, the mode-2 run's
// before it; they are not its answer.)
struct CulvertRunAnswer {
  double inletControlDepth = 0.0;           // ft above the inlet invert
  double outletControlDepth = 0.0;          // ft above the inlet invert
  double fullFlowOutletControlDepth = 0.0;  // ft above the inlet invert
  double criticalDepth = 0.0;               // ft
  double tailwaterDepth = 0.0;              // ft above the channel invert
  double tailwaterVelocity = 0.0;           // ft/s
  int flowTypeCode = 0;
  bool steepInletControlNote = false;
  bool mildInletControlNote = false;
};
