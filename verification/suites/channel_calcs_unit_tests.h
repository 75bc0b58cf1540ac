// Open-channel calculator on fixed channels: depth from discharge and back, for every
// channel type, and the composite Manning's n of a custom section.
#pragma once

#include <cxxtest/TestSuite.h>

#include "channel/channel_calcs.h"

// Runs one calculator in two directions for each case and compares the hydraulic results with
// stored values. testClass supplies geometry and expected numbers; checkChannel loads them through
// SetInputs, solves for depth, loads them again and solves for discharge. The calculator is shared
// by the cases, and the custom cross section is written straight into it before the type 4 cases.
// Those cases depend on their order, because the later ones run with roughness values changed
// after the first.
class ChannelCalcsUnitTests : public CxxTest::TestSuite {
 public:
  void checkChannel(ChannelCalcs::EChannelCalcs& a_channel, int a_type, double a_sideSlope1,
                    double a_sideSlope2, double a_width, double a_depth, double a_longSlope,
                    double a_mannings, double a_pipeDiameter, double a_permShear,
                    double a_calcShear, double a_flowArea, double a_velocity, double a_wetPerim,
                    double a_topWidth, double a_cDepth, double a_cTopWidth, double a_cVelocity,
                    double a_cSlope, double a_stability, double a_flow) {
    // a_depth and a_flow are both input and expected value: in each direction one is the known
    // quantity and the other is the one checked.
    SetInputs(a_channel, a_type, a_sideSlope1, a_sideSlope2, a_width, a_depth, a_longSlope,
              a_mannings, a_pipeDiameter, a_flow, a_permShear);
    int calcType = 1;  // depth from discharge
    a_channel.SetCalcTypeAny(calcType);
    bool status = a_channel.ComputeChannel(true);
    TS_ASSERT(status == true);
    TS_ASSERT_DELTA(a_channel.GetChannelDepth(), a_depth, 0.001);
    TS_ASSERT_DELTA(a_channel.GetFlowArea(), a_flowArea, 0.01);
    TS_ASSERT_DELTA(a_channel.GetWettedPerimeter(), a_wetPerim, 0.01);
    TS_ASSERT_DELTA(a_channel.GetVelocity(), a_velocity, 0.01);
    TS_ASSERT_DELTA(a_channel.GetTopWidth(), a_topWidth, 0.001);
    // Critical values get relative tolerances: 1 percent of a depth of 1.776 allows about 0.018.
    TS_ASSERT_DELTA(a_channel.GetCritDepth(), a_cDepth, a_cDepth * 0.01);
    TS_ASSERT_DELTA(a_channel.GetCritVelocity(), a_cVelocity, 0.1);
    // The added 0.01 keeps the tolerance usable for small slopes: for 0.00329 it allows 0.00133,
    // where a plain 10 percent would allow 0.00033.
    TS_ASSERT_DELTA(a_channel.GetCritSlope(), a_cSlope, (a_cSlope + 0.01) * 0.1);
    TS_ASSERT_DELTA(a_channel.GetCritTopWidth(), a_cTopWidth, a_cTopWidth * 0.1);
    TS_ASSERT_DELTA(a_channel.GetCalcMaxShearStress(), a_calcShear, 0.001);
    TS_ASSERT_DELTA(a_channel.GetStabilityFactor(), a_stability, 0.1);

    // Loaded again so that the reverse run starts from the table values, whatever the first run
    // left in the record.
    SetInputs(a_channel, a_type, a_sideSlope1, a_sideSlope2, a_width, a_depth, a_longSlope,
              a_mannings, a_pipeDiameter, a_flow, a_permShear);
    calcType = 0;  // discharge from depth
    a_channel.SetCalcTypeAny(calcType);
    status = a_channel.ComputeChannel(true);
    TS_ASSERT(status == true);
    // Wider than the depth tolerance because the stored depth is rounded: 0.0005 ft times a top
    // width of 5.43 ft and a velocity of 11.76 ft/s is already about 0.03 cfs.
    TS_ASSERT_DELTA(a_channel.GetFlow(), a_flow, 0.1);
    TS_ASSERT_DELTA(a_channel.GetFlowArea(), a_flowArea, 0.01);
    TS_ASSERT_DELTA(a_channel.GetWettedPerimeter(), a_wetPerim, 0.01);
    TS_ASSERT_DELTA(a_channel.GetVelocity(), a_velocity, 0.01);
    TS_ASSERT_DELTA(a_channel.GetTopWidth(), a_topWidth, 0.001);
    TS_ASSERT_DELTA(a_channel.GetCritDepth(), a_cDepth, a_cDepth * 0.01);
    TS_ASSERT_DELTA(a_channel.GetCritVelocity(), a_cVelocity, 0.1);
    TS_ASSERT_DELTA(a_channel.GetCritSlope(), a_cSlope, (a_cSlope + 0.01) * 0.1);
    TS_ASSERT_DELTA(a_channel.GetCritTopWidth(), a_cTopWidth, a_cTopWidth * 0.1);
    TS_ASSERT_DELTA(a_channel.GetCalcMaxShearStress(), a_calcShear, 0.001);
    // Checked in this direction only: the permissible shear is an input and is expected back
    // unchanged.
    TS_ASSERT_DELTA(a_channel.GetShearStress(), a_permShear, 0.001);
    TS_ASSERT_DELTA(a_channel.GetStabilityFactor(), a_stability, 0.1);
  }

  void testClass() {
    // One calculator for every case: what a case does not set carries over.
    ChannelCalcs::EChannelCalcs channel;
    const double ss1 = 1.5, ss2 = 1.5, width = 2, slope = 0.02, n = 0.014, diameter = 4;

    // Trapezoidal, depth 1.144 at 50 cfs; only the permissible shear changes.
    const double permShear[15] = {0.15, 0.45, 0.6, 0.85, 1.45, 1.55, 2, 3.7,
                                  2.1,  1,    0.6, 0.35, 2,    4,    4};
    // Close to permissible over calculated shear: 0.15 / 1.428 = 0.105 for the first entry.
    // Entries pair with permShear by index.
    const double stability[15] = {0.105, 0.316, 0.421, 0.5952, 1.0154, 1.0854, 1.404, 2.597,
                                  1.474, 0.702, 0.421, 0.246,  1.404,  2.808,  2.808};
    for (int i = 0; i < 15; ++i) {
      checkChannel(channel, 0, ss1, ss2, width, 1.144, slope, n, diameter, permShear[i], 1.428,
                   4.252, 11.759, 6.125, 5.4315, 1.776, 7.329, 6.034, 0.00329, stability[i], 50);
    }

    // Type 1 behaves as a rectangle: the area is 2 * 2.148 = 4.296 and the top width stays 2, so
    // the side slopes have no effect.
    checkChannel(channel, 1, ss1, ss2, width, 2.148, slope, n, diameter, 0.15, 2.681, 4.297, 11.637,
                 6.297, 2, 2.687, 2, 9.302, 0.01171, 0.056, 50);
    // Type 2 behaves as a triangle: the area is 1.5 * 1.679 * 1.679 = 4.23, without the width.
    checkChannel(channel, 2, ss1, ss2, width, 1.679, slope, n, diameter, 0.15, 2.096, 4.23, 11.819,
                 6.055, 5.038, 2.332, 6.996, 6.127, 0.003, 0.072, 50);
    // Type 3 behaves as a circle of diameter 4: the top width is 2 * sqrt(1.4065 * 2.5935) = 3.82.
    checkChannel(channel, 3, ss1, ss2, width, 1.4065, slope, n, diameter, 0.15, 1.7553, 3.944,
                 12.6764, 5.078, 3.82, 2.121, 3.993, 7.388, 0.00462, 0.0855, 50);

    // A reference, so the writes below change the section the calculator uses.
    ChannelCrossSection& section = channel.m_channel.m_crossSection;
    const double stations[7] = {0, 1, 11, 15, 19, 29, 30};
    // Symmetric about station 15, the lowest point at elevation 3, with flatter ground between
    // elevations 4 and 5.
    const double elevations[7] = {6, 5, 4, 3, 4, 5, 6};
    section.SetNumPoints(7);
    section.m_numPoints = 7;
    for (int i = 0; i < 7; ++i) {
      section.m_stations[static_cast<size_t>(i)] = stations[i];
      section.m_elevations[static_cast<size_t>(i)] = elevations[i];
      section.m_manningsN[static_cast<size_t>(i)] = 0.035;
    }

    // Depth counts from the lowest point, so the water stands at 4.5661 and the top width is 8 + 2
    // * 5.661 = 19.322.
    checkChannel(channel, 4, ss1, ss2, width, 1.5661, slope, n, diameter, 0.15, 1.9544, 11.7333,
                 4.2613, 19.629, 19.322, 1.5472, 18.9445, 4.3966, 0.0216, 0.0855, 50);
    TS_ASSERT_DELTA(channel.GetManning(), 0.035, 0.001);

    // Points 2 and 3 start the segments from station 11 to 19. At depth 0.5 the water spans
    // stations 13 to 17, inside them, so the expected composite is exactly their 0.02.
    section.m_manningsN[2] = 0.02;
    section.m_manningsN[3] = 0.02;
    checkChannel(channel, 4, ss1, ss2, width, 0.5, slope, n, diameter, 0.15, 0.624, 1, 4.0866,
                 4.1231, 4, 0.5785, 4.6285, 3.0523, 0.0091, 0.2403, 4.087);
    TS_ASSERT_DELTA(channel.GetManning(), 0.02, 0.001);

    // Now the water also covers the 0.035 segments. Manning's equation for the whole section at
    // 88.317 cfs gives a composite of about 0.017, below both segment values.
    checkChannel(channel, 4, ss1, ss2, width, 1.5, slope, n, diameter, 0.15, 1.872, 10.5, 8.4111,
                 18.2961, 18, 1.8599, 25.1997, 4.8324, 0.0058, 0.0801, 88.317);
    TS_ASSERT_DELTA(channel.GetManning(), 0.0171, 0.001);
  }

 private:
  // Flow comes before permissible shear here, while checkChannel takes the flow last; both are
  // doubles, so a swap would compile. The calculation type is left to the caller.
  static void SetInputs(ChannelCalcs::EChannelCalcs& a_channel, int a_type, double a_sideSlope1,
                        double a_sideSlope2, double a_width, double a_depth, double a_longSlope,
                        double a_mannings, double a_pipeDiameter, double a_flow,
                        double a_permShear) {
    a_channel.m_channelType = a_type;
    a_channel.m_sideSlope1 = a_sideSlope1;
    a_channel.m_sideSlope2 = a_sideSlope2;
    a_channel.m_width = a_width;
    a_channel.m_depth = a_depth;
    a_channel.m_longSlope = a_longSlope;
    a_channel.m_manningsN = a_mannings;
    a_channel.m_pipeDiameter = a_pipeDiameter;
    a_channel.SetFlow(a_flow);
    a_channel.m_permShearStress = a_permShear;
  }
};
