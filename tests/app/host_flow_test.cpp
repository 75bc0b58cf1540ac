// The inverse flow of the host link against a fake crossing with a known headwater law,
// HW(Q) = max(z0, TW) + a * Q^(2/3): answers within the search's tolerance of the law's own
// inverse, the stop codes, the curve cache's savings, and records left as they were.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "host_fixture.h"

namespace host_flow_test_file {

namespace {

using qv7test::HostGuid;
using qv7test::kHostInlet;
using qv7test::kHostOutlet;

// The search stops within 0.005 ft of the target headwater.
constexpr double kSearchTolerance = 0.005;   // ft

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

class HostFlow : public qv7test::HostLinkTest {
 protected:
  ESharedMemoryLink m_link;
};

TEST_F(HostFlow, FlowForHeadwaterMatchesTheLawsInverse) {
  m_fake.depthAtZero = 0.05;
  const double z0 = kHostInlet + m_fake.depthAtZero;
  for (const double target : {100.6, 101.0, 102.5, 104.0, 105.5, 108.0}) {
    const RecordState before = StateOf(Crossing());
    const double q = m_link.FlowForHeadwater(HostGuid(), target);
    EXPECT_EQ(StateOf(Crossing()), before) << target;
    // The headwater the flow gives, by the law itself, and the flow by its inverse:
    // dQ/dH = 1.5 (H - z0)^0.5 / a^1.5 bounds the flow error.
    EXPECT_NEAR(m_fake.Headwater(q, kHostInlet, -1e300), target, kSearchTolerance) << target;
    const double exact = std::pow((target - z0) / m_fake.a, 1.5);
    const double slope = 1.5 * std::sqrt(target - z0) / std::pow(m_fake.a, 1.5);
    EXPECT_NEAR(q, exact, slope * kSearchTolerance) << target;
  }
}

TEST_F(HostFlow, ARepeatedRequestNeedsFewerAnalyses) {
  int first = 0, second = 0;
  for (int* count : {&first, &second}) {
    const int before = m_fake.calls;
    m_link.FlowForHeadwater(HostGuid(), 103.3);
    *count = m_fake.calls - before;
  }
  EXPECT_GT(first, 20) << "the first request builds the curve, doubling from 1 cfs";
  EXPECT_LT(second, first);
  EXPECT_LE(second, 4);
}

// The crossing's own flows (10, 50 and 100 cfs) are analysed for a request only while the
// record's results are not current; an edit, which clears the flag, brings that analysis
// back and the answer follows the edited crossing.
TEST_F(HostFlow, OwnFlowsAreAnalysedOnlyAfterAnEdit) {
  int ownFlowAnalyses = 0;
  m_fake.law = [&](double q, double inlet, double tailwater) {
    if (q == 50.0) ++ownFlowAnalyses;
    return m_fake.Headwater(q, inlet, tailwater);
  };
  const auto request = [&](double a_target) {
    ownFlowAnalyses = 0;
    return m_link.FlowForHeadwater(HostGuid(), a_target);
  };
  request(103.3);
  EXPECT_EQ(ownFlowAnalyses, 1) << "the record was not computed yet";
  for (const double target : {103.3, 102.1, 104.7}) {
    request(target);
    EXPECT_EQ(ownFlowAnalyses, 0) << target;
  }

  // The inlet raised by half a foot: Q = ((103.3 - 100.5) / 0.5)^1.5.
  Crossing().m_culverts[0].m_siteData.m_inletElevation = kHostInlet + 0.5;
  Crossing().m_computed = false;
  const double q = request(103.3);
  EXPECT_EQ(ownFlowAnalyses, 1);
  const double d = 103.3 - (kHostInlet + 0.5);
  const double slope = 1.5 * std::sqrt(d) / std::pow(m_fake.a, 1.5);
  EXPECT_NEAR(q, std::pow(d / m_fake.a, 1.5), slope * kSearchTolerance);
  EXPECT_NEAR(m_fake.Headwater(q, kHostInlet + 0.5, -1e300), 103.3, kSearchTolerance);
}

// A build halted above the first request's headwater and taken on as later requests and
// points reach past it answers exactly as the whole build, and ends as the same curve.
TEST_F(HostFlow, AHaltedCurveBuildAnswersAsTheWholeOne) {
  ESharedMemoryLink halted;
  halted.GetTableSet(HostGuid()).pauseBuildAbove = 102.0;
  const int before = m_fake.calls;
  const double firstWhole = m_link.FlowForHeadwater(HostGuid(), 101.5);
  const int wholeCalls = m_fake.calls - before;
  const double firstHalted = halted.FlowForHeadwater(HostGuid(), 101.5);
  EXPECT_EQ(firstHalted, firstWhole);
  EXPECT_LT(m_fake.calls - before - wholeCalls, wholeCalls / 2)
      << "doubling from 1 cfs stops at 16 cfs (103.17 ft) instead of past 500000 cfs";
  CurveTableSet& set = halted.GetTableSet(HostGuid());
  ASSERT_TRUE(set.CurveFor().paused.has_value());
  EXPECT_EQ(set.CurveFor().maxFlow, 16.0);

  // Below the halted top, at it, far above it (taking the build on), and back down.
  for (const double target : {101.9, 103.0, 103.17, 105.0, 100.7, 107.5, 101.2}) {
    EXPECT_EQ(halted.FlowForHeadwater(HostGuid(), target), m_link.FlowForHeadwater(HostGuid(), target))
        << target;
  }
  const FlowHeadwaterCurve& whole = m_link.GetTableSet(HostGuid()).CurveFor();
  const FlowHeadwaterCurve& finished = set.WholeCurve(halted);
  EXPECT_FALSE(finished.paused.has_value());
  EXPECT_EQ(finished.flows, whole.flows);
  EXPECT_EQ(finished.headwaters, whole.headwaters);
  EXPECT_EQ(finished.maxFlow, whole.maxFlow);
  EXPECT_EQ(finished.headwaterAtMaxFlow, whole.headwaterAtMaxFlow);
  EXPECT_EQ(finished.saturated, whole.saturated);
}

// A search whose estimate lands on a point of the curve adds no point, so its next estimate
// is the same flow: the record, unchanged within the search, is not analysed again for it.
TEST_F(HostFlow, AFlowJustAnalysedIsNotAnalysedAgainWithinASearch) {
  const double answered = m_link.FlowForHeadwater(HostGuid(), 103.3);
  // The headwater of that answer is a point of the curve, and the estimate there its flow.
  const double onCurve = m_fake.Headwater(answered, kHostInlet, -1e300);
  const int before = m_fake.calls;
  EXPECT_EQ(m_link.FlowForHeadwater(HostGuid(), onCurve), answered);
  EXPECT_EQ(m_fake.calls - before, 1);
}

TEST_F(HostFlow, StopCodes) {
  const double z0 = kHostInlet + 0.05;
  int calls = 0;
  const struct {
    const char* why;
    std::function<double(double, double, double)> law;
    double target;
    double code;
  } cases[] = {
      {"a target at the invert, below the headwater of no flow",
       [&](double q, double, double) { return z0 + 0.5 * std::pow(q, 2.0 / 3.0); }, kHostInlet,
       -6.0},
      {"the headwater stops changing below the target",
       [&](double q, double, double) { return std::min(z0 + 0.5 * std::pow(q, 2.0 / 3.0), 103.0); },
       104.0, -3.0},
      {"it stops changing past 2e6 cfs, 25 ft (over 5 rises) above the inlet",
       [&](double q, double, double) {
         return std::min(kHostInlet + 0.001 * std::pow(q, 2.0 / 3.0), kHostInlet + 20.0);
       },
       kHostInlet + 25.0, -4.0},
      {"the headwater jumps by 0.6 ft from one analysis to the next",
       [&](double q, double, double) {
         return z0 + 0.5 * std::pow(q, 2.0 / 3.0) + (++calls % 2 ? 0.3 : -0.3);
       },
       103.0, -2.0},
  };
  for (const auto& c : cases) {
    ESharedMemoryLink link;   // a fresh curve cache
    m_fake.law = c.law;
    const RecordState before = StateOf(Crossing());
    EXPECT_EQ(link.FlowForHeadwater(HostGuid(), c.target), c.code) << c.why;
    EXPECT_EQ(StateOf(Crossing()), before) << c.why;
  }
}

TEST_F(HostFlow, HeadwaterForFlowRunsOnePairOfFlows) {
  std::vector<double> seen;
  m_fake.law = [&](double q, double inlet, double tw) {
    seen.push_back(q);
    return m_fake.Headwater(q, inlet, tw);
  };
  const struct {
    double q;
    std::vector<double> flows;   // the pair (the overtopping row after it is the engine's)
    double headwater;
  } cases[] = {
      {50.0, {5.0, 50.0}, kHostInlet + 0.5 * std::pow(50.0, 2.0 / 3.0)},
      {10.0, {10.0, 60.0}, kHostInlet + 0.5 * std::pow(10.0, 2.0 / 3.0)},
  };
  for (const auto& c : cases) {
    seen.clear();
    const RecordState before = StateOf(Crossing());
    EXPECT_DOUBLE_EQ(m_link.HeadwaterForFlow(HostGuid(), c.q), c.headwater) << c.q;
    ASSERT_EQ(seen.size(), 3u) << c.q;
    seen.pop_back();
    EXPECT_EQ(seen, c.flows) << c.q;
    EXPECT_EQ(StateOf(Crossing()), before) << c.q;
  }
}

TEST_F(HostFlow, FlowForHeadwaterAndTailwater) {
  BuildCrossingVariants();
  const RecordState before = StateOf(Crossing());

  // Tailwater 102 drowns the inlet: Q = ((104 - 102) / 0.5)^1.5 = 8 cfs.
  double q = m_link.FlowForHeadwaterAndTailwater(HostGuid(), 104.0, 102.0);
  EXPECT_NEAR(q, 8.0, 1.5 * std::sqrt(2.0) / std::pow(0.5, 1.5) * kSearchTolerance);
  EXPECT_EQ(StateOf(Crossing()), before);

  // Water higher downstream runs the mirrored crossing, whose inlet is the outlet (99 ft),
  // and flows back: Q = -((103 - 101) / 0.5)^1.5 = -8 cfs.
  q = m_link.FlowForHeadwaterAndTailwater(HostGuid(), 101.0, 103.0);
  EXPECT_NEAR(q, -8.0, 1.5 * std::sqrt(2.0) / std::pow(0.5, 1.5) * kSearchTolerance);
  EXPECT_EQ(StateOf(Crossing()), before);
  EXPECT_EQ(m_link.tableSets.size(), 2u) << "the mirrored crossing keeps curves of its own";
  EXPECT_FALSE(m_link.mirrored);

  GuidValue unknown;
  StringToGuid(unknown, "00000000-0000-4000-8000-000000000001");
  EXPECT_EQ(m_link.FlowForHeadwaterAndTailwater(unknown, 104.0, 102.0), -1.0);
  (void)kHostOutlet;
}

}  // namespace

}  // namespace host_flow_test_file
