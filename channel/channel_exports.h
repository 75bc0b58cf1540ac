/* The two C entry points through which other programs compute one open channel, from
 * libqv7channel.so (pkg-config name "qv7channel"). This header compiles as C11 and as C++.
 *
 * Units: lengths in ft, flow in cfs, slopes in ft/ft; nothing is converted. Side slopes are
 * horizontal per unit vertical (H:V, a 2:1 bank is 2.0).
 *
 * Arguments, in order (ComputeChannelWithConst reads and writes through the pointers):
 *   computeFlow     read   true: the flow from the depth; false: the depth from the flow
 *   channelType     read   one of the QV7_CHANNEL_* codes below
 *   sideSlope1, 2   read   trapezoid and triangle (H:V)
 *   bottomWidth     read   trapezoid and rectangle (ft)
 *   pipeDiameter    read   circle (ft)
 *   longSlope       read   the channel's slope (ft/ft), above 0
 *   manningsN       read   Manning's n, above 0
 *   depth           read and written (ft): given when computeFlow, else the result
 *   flow            read and written (cfs): given when !computeFlow, else the result
 *   wettedPerimeter written (ft)
 *   hydRadius       written (ft)
 *   velocity        written (ft/s), the average velocity
 *   topWidth        written (ft)
 * The result is true when the channel was computed; only then is anything written. Missing or
 * unusable inputs (a null pointer, a value not above 0 where one is needed, NaN or infinity in
 * any of the six section values or in the given depth or flow) give false and leave every
 * argument as it was; so does a result that is not a finite number. Each call is independent of
 * every other and touches no shared state, so callers may use several threads.
 */
#ifndef QV7_CHANNEL_EXPORTS_H
#define QV7_CHANNEL_EXPORTS_H

#include <stdbool.h>

#if defined(__GNUC__)
#define QV7_CHANNEL_EXPORT __attribute__((visibility("default")))
#else
#define QV7_CHANNEL_EXPORT
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* The channel-type codes of the channelType argument. */
enum {
  QV7_CHANNEL_TRAPEZOIDAL = 0,
  QV7_CHANNEL_RECTANGULAR = 1,
  QV7_CHANNEL_TRIANGULAR = 2,
  QV7_CHANNEL_CIRCULAR = 3
};

/* Flow from depth when *a_computeFlow, else depth from flow. Outputs are written only on
 * success. */
QV7_CHANNEL_EXPORT bool ComputeChannelWithConst(
    const bool* a_computeFlow, const int* a_channelType, const double* a_sideSlope1,
    const double* a_sideSlope2, const double* a_bottomWidth, const double* a_pipeDiameter,
    const double* a_longSlope, const double* a_manningsN, double* a_depth, double* a_flow,
    double* a_wettedPerimeter, double* a_hydRadius, double* a_velocity, double* a_topWidth);

/* The same arguments by value: the results land in copies and are lost, so the result tells
 * only whether the channel can be computed. */
QV7_CHANNEL_EXPORT bool ComputeChannel(bool a_computeFlow, int a_channelType, double a_sideSlope1,
                                       double a_sideSlope2, double a_bottomWidth,
                                       double a_pipeDiameter, double a_longSlope,
                                       double a_manningsN, double a_depth, double a_flow,
                                       double a_wettedPerimeter, double a_hydRadius,
                                       double a_velocity, double a_topWidth);

#ifdef __cplusplus
}
#endif

#endif /* QV7_CHANNEL_EXPORTS_H */
