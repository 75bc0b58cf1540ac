// The low-flow record on its own: its defaults and curves, the bed series as the low-flow
// pages show them, the input check, the slice texts and copies.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "adjustment_curves.h"
#include "aop_data/low_flow_data.h"

namespace low_flow_data_test_file {

namespace {

using AOP::LowFlowData;

TEST(LowFlowData, ANewRecordHoldsTheDocumentedDefaultsAndTheCurvesAsTabled) {
  const LowFlowData d;
  EXPECT_EQ(d.m_numSlices, 40);
  // Half of the 40 slices are computed, which equals the 20 entries of a curve, so at the default
  // count each slice takes one tabled factor with no interpolation between entries.
  EXPECT_EQ(d.GetComputedSliceCount(), 20);
  EXPECT_DOUBLE_EQ(d.m_maxThresholdVelocity, 0.0);
  EXPECT_DOUBLE_EQ(d.m_minThresholdDepth, 0.0);
  EXPECT_DOUBLE_EQ(d.m_minThresholdWidth, 0.0);
  for (const std::vector<double>* v : {&d.m_sliceFactorsQl, &d.m_sliceVelocityQh, &d.m_sliceDepthQl,
                                       &d.m_outlineX, &d.m_wallElevationAscending}) {
    EXPECT_TRUE(v->empty());
  }
  EXPECT_TRUE(d.m_sliceStatesQh.empty());
  EXPECT_TRUE(d.m_wallInterpolator.GetXValues().empty());
  EXPECT_FALSE(d.m_thresholdMetBothFlows || d.m_thresholdMetQl || d.m_thresholdMetQh);
  EXPECT_FALSE(d.m_computed);
  EXPECT_FALSE(d.m_lowerBedNeeded);
  EXPECT_EQ(d.GetSelectedCurveQh(), 0);

  // The four curves entry by entry as tabled.
  for (int c = 0; c < 4; ++c) {
    // The comparison is exact, with no tolerance, so a changed digit in either table fails, and
    // the streamed curve and entry numbers show which one.
    for (int i = 0; i < 20; ++i)
      EXPECT_EQ(d.m_velocityAdjustmentCurves[c][i], qv7test::kAdjustmentCurves[c][i])
          << c << " " << i;
  }

  // Both beds must start with the same table setup, so a default changed for one gradation alone
  // fails here.
  for (const AOP::AOPGradationData* g : {&d.m_upperBedGradation, &d.m_lowerBedGradation}) {
    const XYSeries::EXYSeries& s = g->m_gradationTable;
    EXPECT_EQ(s.GetSeriesName(), "Bed Gradation");
    EXPECT_TRUE(s.m_viewOnly);
    EXPECT_FALSE(s.m_yUnitsInTitle);
    EXPECT_EQ(s.m_columnWidths[0], 50);
    EXPECT_EQ(s.m_columnWidths[1], 50);
    EXPECT_EQ(s.m_columnWidths[2], 170);
    EXPECT_EQ(s.m_columnWidths[3], 140);
    EXPECT_EQ(s.m_columnWidths[4], 400);
    EXPECT_EQ(s.GetNumPoints(), 5) << "the gradation rows stay";
  }
}

TEST(LowFlowData, TheInputCheckListsTheFlowsThenTheThresholds) {
  struct Case {
    double low, high, peak, velocity, depth;  // cfs, ft/s, ft
    std::vector<std::string> sections, messages;
  };
  // With all three flows at 1.0 each pair is reported, low-high, then high-peak, then low-peak,
  // before the two thresholds, whose 0.0 is under the 0.01 limit. In the last case 8.08 against
  // 1.0 breaks only the low-high order, since both flows differ from the peak of 103.0, so one
  // message is expected.
  const Case cases[] = {
      {1.0,
       1.0,
       1.0,
       0.0,
       0.0,
       {"Discharge Data", "Discharge Data", "Discharge Data", "Threshold", "Threshold"},
       {"Low Flow cannot be equal to the High Flow", "High Flow cannot be equal to the Peak Flow",
        "Low Flow cannot be equal to the Peak Flow", "Define a Maximum Velocity",
        "Define a Minimum Depth"}},
      {1.0, 8.08, 103.0, 2.0, 1.0 / 6.0, {}, {}},
      // 0.01 itself is enough, just below it is not.
      {1.0, 8.08, 103.0, 0.01, 0.0099, {"Threshold"}, {"Define a Minimum Depth"}},
      {1.0, 8.08, 103.0, 0.0099, 0.01, {"Threshold"}, {"Define a Maximum Velocity"}},
      {8.08,
       1.0,
       103.0,
       2.0,
       0.5,
       {"Discharge Data"},
       {"Low Flow must be less than the High Flow"}},
  };
  for (const Case& c : cases) {
    LowFlowData d;
    d.m_flowLow = c.low;
    d.m_flowHigh = c.high;
    d.m_flowPeak = c.peak;
    d.m_maxThresholdVelocity = c.velocity;
    d.m_minThresholdDepth = c.depth;
    // The lists start with an old entry because the check must replace their contents; if it only
    // appended, "stale" would remain even in the case that expects no messages.
    std::vector<std::string> sections = {"stale"}, messages = {"stale"};
    // A true result means that something was found wrong, not that the input is good.
    EXPECT_EQ(d.ValidateInput(sections, messages), !c.messages.empty());
    EXPECT_EQ(sections, c.sections);
    EXPECT_EQ(messages, c.messages);
  }
}

TEST(LowFlowData, SliceTextsByStateAndNoneOutsideTheList) {
  LowFlowData d;
  // The values 7 and -1 sit at valid positions but are not slice states, so they test the state
  // lookup, while the indices 6 and -1 further down test the bounds of the list.
  d.m_sliceStatesQl = {0, 1, 2, 3, 7, -1};
  d.m_sliceStatesQh = {3};
  const char* const texts[] = {"Threshod Met",       "Too Fast", "Too Shallow",
                               "Too Fast & Shallow", "",         ""};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(d.GetSliceStateTextQl(i), texts[i]) << i;
  EXPECT_EQ(d.GetSliceStateTextQl(6), "");
  EXPECT_EQ(d.GetSliceStateTextQl(-1), "");
  // The high flow has one state here, so index 1 is past its end although the low-flow list has an
  // entry there; each getter must read its own list.
  EXPECT_EQ(d.GetSliceStateTextQh(0), "Too Fast & Shallow");
  EXPECT_EQ(d.GetSliceStateTextQh(1), "");
}

TEST(LowFlowData, CopiesOwnTheirVectorsAndInterpolators) {
  LowFlowData source;
  source.m_sliceDepthQh = {0.3, 0.4};
  source.m_wallInterpolator.SetData({1.0, 2.0}, {0.5, 0.1});
  // A record marked as computed skips the analysis, so the flag has to be copied together with the
  // results it vouches for.
  source.m_computed = true;
  source.m_maxThresholdVelocity = 2.0;
  LowFlowData copy(source);
  LowFlowData assigned;
  assigned = source;
  // The source changes only after both copies exist; storage shared with it would show up as 9.0
  // in the depths or 5.0 and 6.0 in the interpolator.
  source.m_sliceDepthQh[0] = 9.0;
  source.m_wallInterpolator.SetData({5.0, 6.0}, {7.0, 8.0});
  for (const LowFlowData* d : {&copy, &assigned}) {
    EXPECT_EQ(d->m_sliceDepthQh, (std::vector<double>{0.3, 0.4}));
    EXPECT_EQ(d->m_wallInterpolator.GetXValues(), (std::vector<double>{1.0, 2.0}));
    EXPECT_TRUE(d->m_computed) << "the computed flag travels with the copy";
    EXPECT_DOUBLE_EQ(d->m_maxThresholdVelocity, 2.0);
  }
  // The reference names the same object, making this a self-assignment; an operator that emptied
  // its target before copying would lose 0.3 and 0.4.
  LowFlowData& self = assigned;
  assigned = self;
  EXPECT_EQ(assigned.m_sliceDepthQh, (std::vector<double>{0.3, 0.4}));
}

}  // namespace

}  // namespace low_flow_data_test_file
