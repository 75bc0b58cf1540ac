// The two C entry points through which other programs compute one open channel. They live in
// libqv7channel.so; lengths in ft, flow in cfs, slope in ft/ft.
#pragma once

#define QV7_CHANNEL_EXPORT __attribute__((visibility("default")))

extern "C" {

// Flow from depth when a_computeFlow, else depth from flow. Outputs are written only on success.
QV7_CHANNEL_EXPORT bool ComputeChannelWithConst(
    const bool* a_computeFlow, const int* a_channelType, const double* a_sideSlope1,
    const double* a_sideSlope2, const double* a_bottomWidth, const double* a_pipeDiameter,
    const double* a_longSlope, const double* a_manningsN, double* a_depth, double* a_flow,
    double* a_wettedPerimeter, double* a_hydRadius, double* a_velocity, double* a_topWidth);

// By value: forwards to ComputeChannelWithConst, so its results tell only whether the channel
// can be computed.
QV7_CHANNEL_EXPORT bool ComputeChannel(bool a_computeFlow, int a_channelType, double a_sideSlope1,
                                       double a_sideSlope2, double a_bottomWidth,
                                       double a_pipeDiameter, double a_longSlope,
                                       double a_manningsN, double a_depth, double a_flow,
                                       double a_wettedPerimeter, double a_hydRadius,
                                       double a_velocity, double a_topWidth);
}
