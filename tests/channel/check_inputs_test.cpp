// The input check: each rule's message, verbatim, in rule order.
#include <gtest/gtest.h>

#include <functional>

#include "channel/channel_calcs.h"
#include "channel_test_support.h"

namespace check_inputs_test_file {

using ChannelCalcs::EChannelCalcs;
using channeltest::LogCapture;

namespace {

// Inputs that pass every rule for the given channel type.
EChannelCalcs Valid(int channelType) {
  // The fields of every channel type are filled, whichever type is asked for. A case can then zero
  // one field and know that the failure comes from that field alone.
  EChannelCalcs c;
  c.m_channelType = channelType;
  c.SetCalcType(1);
  c.SetFlow(10);
  c.m_depth = 1;
  c.m_longSlope = 0.001;
  c.m_manningsN = 0.015;
  c.m_width = 5;
  c.m_sideSlope1 = 2;
  c.m_sideSlope2 = 2;
  c.m_pipeDiameter = 3;
  c.m_span = 4;
  c.m_rise = 3;
  // A V-shaped section, 10 wide and 5 deep. Three stations make two segments, and each n belongs
  // to the segment that starts at its station, so the last n may be 0.
  ChannelCrossSection& s = c.m_channel.m_crossSection;
  s.m_stations = {0, 5, 10};
  s.m_elevations = {5, 0, 5};
  s.m_manningsN = {0.03, 0.03, 0};
  return c;
}

struct Case {
  const char* name;
  int channelType;
  // Left null where the channel type alone is what breaks the rule.
  std::function<void(EChannelCalcs&)> change;
  const char* message;  // nullptr: passes; "" fails without a message
};

}  // namespace

// The table works by elimination: each row starts from inputs that pass and spoils as little as it
// can, so the message names the rule that fired. Rows that spoil two things show which rule is
// tested first or which field is ignored.
TEST(CheckInputs, MessagesInRuleOrder) {
  const Case cases[] = {
      {"flow missing", 1, [](EChannelCalcs& c) { c.SetFlow(0); },
       "Please enter a flow or change the calculation type."},
      {"flow below 1e-13", 1, [](EChannelCalcs& c) { c.SetFlow(9e-14); },
       "Please enter a flow or change the calculation type."},
      {"depth missing", 1,
       [](EChannelCalcs& c) {
         // Calculation type 0 takes the depth as input and type 1 takes the flow, so the depth
         // rule can fire only after this switch.
         c.SetCalcType(0);
         c.m_depth = 0;
       },
       "Please enter a depth or change the calculation type"},
      {"calculation type 2", 1, [](EChannelCalcs& c) { c.SetCalcTypeAny(2); },
       "Unknown calculation type."},
      {"calculation type tested first", 1,
       [](EChannelCalcs& c) {
         // Both the calculation type and the slope are wrong here. Getting the type message shows
         // that the slope rule comes later.
         c.SetCalcTypeAny(2);
         c.m_longSlope = 0;
       },
       "Unknown calculation type."},
      {"slope missing", 1, [](EChannelCalcs& c) { c.m_longSlope = 0; },
       "Please enter a nonzero slope"},
      {"n missing", 1, [](EChannelCalcs& c) { c.m_manningsN = 0; },
       "A required parameter has been omitted. Please check the required values."},
      {"channel type 7", 7, nullptr, "Unknown channel type."},
      {"channel type -1", -1, nullptr, "Unknown channel type."},
      {"trapezoid width", 0, [](EChannelCalcs& c) { c.m_width = 0; },
       "Please Enter a Channel Width."},
      {"trapezoid side 1", 0, [](EChannelCalcs& c) { c.m_sideSlope1 = 0; },
       "Please Enter a Channel Side Slope 1."},
      {"trapezoid side 2", 0, [](EChannelCalcs& c) { c.m_sideSlope2 = 0; },
       "Please Enter a Channel Side Slope 2."},
      {"triangle side 1", 2,
       [](EChannelCalcs& c) {
         // The width is zeroed as well. The message still names the side slope, so a triangle is
         // not asked for a width.
         c.m_sideSlope1 = 0;
         c.m_width = 0;
       },
       "Please Enter a Channel Side Slope 1."},
      {"triangle side 2", 2, [](EChannelCalcs& c) { c.m_sideSlope2 = 0; },
       "Please Enter a Channel Side Slope 2."},
      {"rectangle width", 1, [](EChannelCalcs& c) { c.m_width = 0; },
       "Please Enter a Channel Width."},
      {"circle diameter", 3, [](EChannelCalcs& c) { c.m_pipeDiameter = 0; },
       "Please Enter a Pipe Diameter."},
      {"ellipse span", 5, [](EChannelCalcs& c) { c.m_span = 0; }, "Please Enter a Span."},
      {"ellipse rise", 5, [](EChannelCalcs& c) { c.m_rise = 0; }, "Please Enter a Rise."},
      {"box span", 6, [](EChannelCalcs& c) { c.m_span = 0; }, "Please Enter a Span."},
      {"box rise", 6, [](EChannelCalcs& c) { c.m_rise = 0; }, "Please Enter a Rise."},
      {"custom: n field not needed", 4, [](EChannelCalcs& c) { c.m_manningsN = 0; }, nullptr},
      {"custom: equal stations", 4,
       [](EChannelCalcs& c) {
         // Equal stations give a section with no width. This fails without a message, like the
         // other custom section failures below.
         c.m_channel.m_crossSection.m_stations = {3, 3, 3};
       },
       ""},
      {"custom: two stations", 4,
       [](EChannelCalcs& c) {
         c.m_channel.m_crossSection.SetNumPoints(2);
         c.m_channel.m_crossSection.m_numPoints = 2;
       },
       ""},
      {"custom: zero segment n", 4,
       [](EChannelCalcs& c) {
         // The second segment runs from station 5 to 10 and has no roughness. The 0 in third place
         // is harmless, as the next case but one shows with -1.
         c.m_channel.m_crossSection.m_manningsN = {0.03, 0, 0};
       },
       ""},
      {"custom: last n unused", 4,
       [](EChannelCalcs& c) {
         // No segment starts at the last station, so even a negative n there passes.
         c.m_channel.m_crossSection.m_manningsN = {0.03, 0.03, -1};
       },
       nullptr},
      {"custom: n field when station n off", 4,
       [](EChannelCalcs& c) {
         // With station n off, the single n field is used for the whole section, so it is checked
         // again. Compare the case above where a 0 in that field passes because station n is on.
         c.m_useStationN = false;
         c.m_manningsN = 0.0001;
       },
       ""},
      {"custom: fewer n than segments", 4,
       [](EChannelCalcs& c) {
         // Four stations make three segments, but there are only two n values.
         c.m_channel.m_crossSection.m_stations = {0, 1, 2, 3};
         c.m_channel.m_crossSection.m_elevations = {1, 0, 0, 1};
         c.m_channel.m_crossSection.m_manningsN = {0.03, 0.03};
       },
       ""},
  };
  for (const Case& t : cases) {
    SCOPED_TRACE(t.name);
    EChannelCalcs c = Valid(t.channelType);
    if (t.change) t.change(c);
    // A fresh capture for each case keeps the messages of earlier cases out of the comparison.
    LogCapture log;
    const bool ok = c.CheckInputs(false);
    // The output is taken before the first expectation. GoogleTest prints failures to standard
    // output, and they would be swallowed while the capture is still running.
    const std::string out = log.Output();
    if (!t.message) {
      EXPECT_TRUE(ok);
      EXPECT_EQ(out, "");
    } else {
      EXPECT_FALSE(ok);
      // An empty message expects no output at all, not an empty line, so the line end is added
      // only when there is text.
      EXPECT_EQ(out, *t.message ? std::string(t.message) + "\n" : std::string());
    }
  }
}

TEST(CheckInputs, SilentCheckLogsNothing) {
  LogCapture log;
  EChannelCalcs c;
  // A new calculator has no flow and fails the check. Passing true suppresses the message that the
  // next test expects from the same state.
  EXPECT_FALSE(c.CheckInputs(true));
  EXPECT_EQ(log.Output(), "");
}

TEST(CheckInputs, NewCalculatorNeedsAFlow) {
  LogCapture log;
  EChannelCalcs c;
  EXPECT_FALSE(c.Compute());
  EXPECT_EQ(log.Output(), "Please enter a flow or change the calculation type.\n");
}

TEST(CheckInputs, FailedCheckChangesOnlyStationN) {
  EChannelCalcs c = Valid(4);
  c.m_useStationN = false;
  c.m_manningsN = 0.02;
  c.SetFlow(0);
  EXPECT_FALSE(c.ComputeChannel(true));
  // The single n is copied over all the station values, the unused last one included, before the
  // missing flow stops the calculation. That copy therefore survives a failed check, while the
  // results stay at zero.
  EXPECT_EQ(c.m_channel.m_crossSection.m_manningsN, (std::vector<double>{0.02, 0.02, 0.02}));
  EXPECT_EQ(c.GetFlowArea(), 0);
  EXPECT_EQ(c.m_manningsN, 0.02);
}

}  // namespace check_inputs_test_file
