#pragma once
// The flow of a computed crossing at a given headwater, part by part: each culvert by the
// flow balance's own culvert inversion, the roadway by its weir, and the tailwater of the
// crossing's channel at a total flow. For a scratch copy that nobody else analyses: every
// call writes the working row of its output block.

class ECrossing;

// Computes the copy once (its own flows) and keeps its computed geometry; false when the
// engine cannot compute it (an invalid shape selection, fewer than two flow rows).
bool PrepareFlowAtHeadwater(ECrossing& scratch);

// A constant tailwater elevation (ft) from now on, over the channel invert given.
void SetFlowAtHeadwaterConstantTailwater(ECrossing& scratch, double elevation, double invert);

// Flow (cfs) of culvert c at a headwater and tailwater elevation (ft); channelFlow is the
// crossing's total flow, from which a channel that is not constant takes its tailwater.
double CulvertFlowAtHeadwater(ECrossing& scratch, int culvert, double headwater, double tailwater,
                              double channelFlow);

// Tailwater elevation (ft) of the crossing's channel at a total flow (cfs).
double ChannelTailwaterAtFlow(ECrossing& scratch, double flow);

// Headwater elevation (ft) of the crossing at one flow (cfs) by its flow balance, on a copy
// of the record as entered: the flow paired with 5 cfs below it (above 40 cfs) or 60 cfs
// above it, over a constant tailwater when one is given. kUndefinedValue when the engine
// computes nothing.
double CrossingHeadwaterAtFlow(const ECrossing& record, double flow,
                               const double* constantTailwater, double constantInvert);
