// The host link's flow search against a fake crossing with a known headwater law,
// HW(Q) = max(z0, TW) + a * Q^(2/3): answers within the search's tolerance of the law's own
// inverse, the stop codes, the curve that starts a repeated request, and records left as
// they were.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "host_fixture.h"

namespace host_flow_test_file {

namespace {

using qv7test::HostGuid;
using qv7test::kHostInlet;

// An answer's headwater lies within 0.005 ft of the target.
constexpr double kSearchTolerance = 0.005;  // ft

// What a host computation must leave as it found it.
struct RecordState {
  int method;
  std::vector<double> userFlows;
  int channelType;
  double constantTailwater;
  double channelInvert;
  bool operator==(const RecordState& o) const {
    return method == o.method && userFlows == o.userFlows && channelType == o.channelType &&
           constantTailwater == o.constantTailwater && channelInvert == o.channelInvert;
  }
};

RecordState StateOf(const ECrossing& x) {
  const crossingFlow::ECrossingFlow& f = x.m_output.m_crossingFlow;
  return {f.m_dischargeMethod, f.m_userSeries.m_yValues, x.m_tailwaterChannel.m_channelType,
          x.m_output.m_TWELEV.empty() ? -1.0 : x.m_output.m_TWELEV[0],
          x.m_tailwaterChannel.m_invertElevation};
}

// dQ/dH = 1.5 (H - z0)^0.5 / a^1.5 turns the headwater tolerance into a flow tolerance.
double FlowTolerance(double a_depth, double a_a) {
  return 1.5 * std::sqrt(a_depth) / std::pow(a_a, 1.5) * kSearchTolerance;
}

class HostFlow : public qv7test::HostLinkTest {
 protected:
  ESharedMemoryLink m_link;
};

TEST_F(HostFlow, AnswersMatchTheLawsInverse) {
  m_fake.depthAtZero = 0.05;
  const double z0 = kHostInlet + m_fake.depthAtZero;
  for (const double target : {100.6, 101.0, 102.5, 104.0, 105.5, 108.0}) {
    const RecordState before = StateOf(Crossing());
    const double q = m_link.search.Flow(HostGuid(), target);
    EXPECT_EQ(StateOf(Crossing()), before) << target;
    EXPECT_NEAR(m_fake.Headwater(q, kHostInlet, -1e300), target, kSearchTolerance) << target;
    EXPECT_NEAR(q, std::pow((target - z0) / m_fake.a, 1.5), FlowTolerance(target - z0, m_fake.a))
        << target;
  }
}

// A request asked again starts from the curve that holds the first one's answer: one sum
// of the culverts instead of two, and no whole analysis for either.
TEST_F(HostFlow, ARepeatedRequestStartsFromTheCurve) {
  int flows[2] = {0, 0}, analyses[2] = {0, 0};
  double answers[2] = {0.0, 0.0};
  for (int i = 0; i < 2; ++i) {
    const int f = m_fake.flowCalls, a = m_fake.calls;
    answers[i] = m_link.search.Flow(HostGuid(), 103.3);
    flows[i] = m_fake.flowCalls - f;
    analyses[i] = m_fake.calls - a;
  }
  EXPECT_EQ(flows[0], 2) << "from no flow: the total there, then the total at that total";
  EXPECT_EQ(flows[1], 1);
  EXPECT_EQ(analyses[0], 0);
  EXPECT_EQ(analyses[1], 0);
  EXPECT_NEAR(answers[1], answers[0], FlowTolerance(3.3, m_fake.a));
  const FlowHeadwaterCurve* curve = m_link.search.Curve(HostGuid(), std::nullopt);
  ASSERT_NE(curve, nullptr);
  EXPECT_EQ(curve->flows.front(), 0.0);
  EXPECT_EQ(curve->headwaters.front(), kHostInlet) << "seeded with no flow at the lowest inlet";
  EXPECT_EQ(curve->Size(), 2u) << "the repeat's point lies within 0.001 of the first";
}

// The scratch copy is made once: an edited crossing is answered for once the search forgets
// its copies, and the record itself is never touched.
TEST_F(HostFlow, AnEditIsAnsweredForOnceTheSearchForgets) {
  const double before = m_link.search.Flow(HostGuid(), 103.3);
  EXPECT_NEAR(before, std::pow(3.3 / m_fake.a, 1.5), FlowTolerance(3.3, m_fake.a));
  Crossing().m_culverts[0].m_siteData.m_inletElevation = kHostInlet + 0.5;
  Crossing().m_computed = false;
  EXPECT_NEAR(m_link.search.Flow(HostGuid(), 103.3), before, FlowTolerance(3.3, m_fake.a))
      << "still the copy";
  m_link.search.Forget();
  // The inlet raised by half a foot: Q = ((103.3 - 100.5) / 0.5)^1.5.
  EXPECT_NEAR(m_link.search.Flow(HostGuid(), 103.3), std::pow(2.8 / m_fake.a, 1.5),
              FlowTolerance(2.8, m_fake.a));
  EXPECT_FALSE(Crossing().m_computed);
}

TEST_F(HostFlow, StopCodes) {
  const double z0 = kHostInlet + 0.05;
  const auto law = [&](double q, double, double) { return z0 + 0.5 * std::pow(q, 2.0 / 3.0); };
  const struct {
    const char* why;
    std::function<double(double, double, double)> law;
    std::function<double(double)> channel;
    double target;
    double code;
  } cases[] = {
      {"a target at the invert, below the headwater of no flow", law, nullptr, kHostInlet,
       HostFlowSearch::kFlowTooSmall},
      {"culverts whose flow is no number",
       [](double, double, double) { return std::numeric_limits<double>::quiet_NaN(); }, nullptr,
       103.0, HostFlowSearch::kStalled},
      // The law's own ((103 - 100) / 0.5)^1.5 = 14.7 cfs below the jump, none above it.
      {"a channel whose tailwater jumps above the headwater at 10 cfs: no flow balances", nullptr,
       [](double q) { return q < 10.0 ? -1e300 : 1e300; }, 103.0, HostFlowSearch::kNoConvergence},
  };
  for (const auto& c : cases) {
    ESharedMemoryLink link;  // fresh scratch copies and curves
    m_fake.law = c.law;
    m_fake.channel = c.channel;
    const RecordState before = StateOf(Crossing());
    EXPECT_EQ(link.search.Flow(HostGuid(), c.target), c.code) << c.why;
    EXPECT_EQ(link.search.HostAnswer(HostGuid(), c.target, std::nullopt).saturated, false) << c.why;
    EXPECT_EQ(StateOf(Crossing()), before) << c.why;
  }
}

TEST_F(HostFlow, AGivenTailwaterAndTheMirroredCrossing) {
  BuildCrossingVariants();
  const RecordState before = StateOf(Crossing());

  // Tailwater 102 drowns the inlet: Q = ((104 - 102) / 0.5)^1.5 = 8 cfs.
  double q = m_link.search.Flow(HostGuid(), 104.0, 102.0);
  EXPECT_NEAR(q, 8.0, FlowTolerance(2.0, 0.5));
  EXPECT_EQ(StateOf(Crossing()), before);
  const FlowHeadwaterCurve* curve = m_link.search.Curve(HostGuid(), 102.0);
  ASSERT_NE(curve, nullptr);
  EXPECT_EQ(curve->headwaters.front(), 102.0) << "seeded at the tailwater standing above the inlet";
  EXPECT_EQ(m_link.search.Curve(HostGuid(), 102.01), nullptr)
      << "each tailwater has a curve of its own";

  // Water higher downstream runs the mirrored crossing, whose inlet is the outlet (99 ft),
  // and flows back: Q = -((103 - 101) / 0.5)^1.5 = -8 cfs.
  q = m_link.search.Flow(HostGuid(), 101.0, 103.0);
  EXPECT_NEAR(q, -8.0, FlowTolerance(2.0, 0.5));
  EXPECT_EQ(StateOf(Crossing()), before);

  GuidValue unknown;
  StringToGuid(unknown, "00000000-0000-4000-8000-000000000001");
  EXPECT_EQ(m_link.search.Flow(unknown, 104.0, 102.0), HostFlowSearch::kNoCrossing);
}

}  // namespace

}  // namespace host_flow_test_file
