// The stored crossing of the stream-simulation and low-flow checks: a six-foot circular
// barrel embedded 24 in under a paved road, on an irregular tailwater channel, with the
// stream-simulation reach record surveyed around it (five sections upstream, four
// downstream, two reach gradations) and its low-flow record.
#pragma once

#include "aop_data/low_flow_data.h"
#include "aop_data/reach_data.h"
#include "engine/crossing/crossing.h"

namespace crossingCases {

// Discharges 50, 103 and 150 cfs; tailwater, roadway and culvert as stored. Loads the shape
// database when it is empty (the culvert takes material 1 and inlet configuration 2).
void BuildAopStoredCrossing(ECrossing& crossing);

// The reach record of that crossing: flows 1.0, 8.08 and 103 cfs, the nine reach
// sections with their stations, the user's last downstream slope 0.223, both stability
// answers Yes, and the two reach gradations. Its crossing pointer names the crossing;
// the crossing's own reach record is left as it is.
AOP::ReachData BuildAopStoredReachData(ECrossing& crossing);

// The low-flow record of that crossing: the same three flows, 40 slices and the first
// threshold set. Its crossing pointer names the crossing; the crossing's own low-flow
// record is left as it is.
AOP::LowFlowData BuildAopStoredLowFlowData(ECrossing& crossing);
// Threshold set 1: at most 8.0 ft/s, deeper than 0.5 ft over more than 1/3 ft; set 2: 2.0
// ft/s, 1/6 ft and 1/6 ft.
void SetAopStoredLowFlowThresholds(AOP::LowFlowData& lowFlow, int set);

}  // namespace crossingCases
