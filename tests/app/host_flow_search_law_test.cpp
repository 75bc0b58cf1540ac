// The flow search on hydraulics with a hand answer: one orifice-like culvert,
// Q = C (HW - TW)^0.5, over a channel whose tailwater rises with the flow, TW = z + k Q.
// With the channel the answer solves Q^2 + C^2 k Q - C^2 (HW - z) = 0.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <optional>

#include "app/host_flow_search.h"
#include "engine/crossing/crossing.h"
#include "host_fixture.h"
#include "platform/system/shared_memory.h"

namespace host_flow_search_law_test_file {

namespace {

constexpr double kC = 20.0;   // cfs / ft^0.5
constexpr double kZ = 100.0;  // ft
constexpr double kK = 0.01;   // ft / cfs

double ChannelAnswer(double a_headwater) {
  const double c2 = kC * kC;
  return (-c2 * kK + std::sqrt(c2 * c2 * kK * kK + 4.0 * c2 * (a_headwater - kZ))) / 2.0;
}

// The crossing's own channel: the tailwater rises with the flow, unless a test replaces it
// (a rating that jumps).
struct Law {
  std::function<double(double q)> channel;
  // A share of the orifice's flow at a headwater (ft): a culvert whose flow falls as the
  // headwater rises over some range. None: the whole of it.
  std::function<double(double hw)> share;
  // A copy computed at one constant tailwater gives no number at another, as a culvert's
  // inversion started from the ratings of another tailwater may reach another flow.
  bool ratingsOfItsTailwater = false;
};

class OrificeHydraulics : public CrossingHydraulics {
 public:
  OrificeHydraulics(Law& a_law, std::optional<double> a_tw)
      : m_law(a_law), m_tw(a_tw), m_computedAt(a_tw) {}
  int CulvertCount() const override { return 1; }
  double LowestInletInvert() const override { return kZ; }
  void UseConstantTailwater(double a_tw) override { m_tw = a_tw; }
  double CulvertFlow(int, double a_hw, double a_tw, double) override {
    if (m_law.ratingsOfItsTailwater && m_computedAt && std::fabs(*m_computedAt - a_tw) > 0.005)
      return std::nan("");
    const double q = a_hw > a_tw ? kC * std::sqrt(a_hw - a_tw) : 0.0;
    return m_law.share ? m_law.share(a_hw) * q : q;
  }
  double RoadwayFlow(double, double) override { return 0.0; }
  double ChannelTailwater(double a_q) override {
    if (m_tw) return *m_tw;
    return m_law.channel ? m_law.channel(a_q) : kZ + kK * a_q;
  }

 private:
  Law& m_law;
  std::optional<double> m_tw;
  std::optional<double> m_computedAt;  // ft
};

class HostFlowSearchLaw : public ::testing::Test {
 protected:
  HostFlowSearchLaw()
      : m_search(
            [this](const GuidValue&, bool a_mirrored) { return a_mirrored ? &m_back : &m_record; },
            [this](const ECrossing&, std::optional<double> a_tw) {
              ++m_copies;
              return std::make_unique<OrificeHydraulics>(m_law, a_tw);
            }) {}
  int m_copies = 0;  // scratch copies made
  ECrossing m_record{false};
  ECrossing m_back{false};
  Law m_law;
  GuidValue m_guid;
  HostFlowSearch m_search;
};

TEST_F(HostFlowSearchLaw, TheChannelsFixedPointInAnyOrderOfHeadwaters) {
  for (const double hw : {103.0, 101.2, 110.0, 100.3, 104.5, 103.1}) {
    const double q = m_search.Flow(m_guid, hw);
    EXPECT_NEAR(q, ChannelAnswer(hw), 1e-4 * ChannelAnswer(hw)) << hw;
  }
}

TEST_F(HostFlowSearchLaw, AGivenTailwaterAndTheMirroredCrossing) {
  // 104 over 101: 20 * 3^0.5 = 34.641 cfs; the other way round flows back.
  EXPECT_NEAR(m_search.Flow(m_guid, 104.0, 101.0), 20.0 * std::sqrt(3.0), 1e-9);
  EXPECT_NEAR(m_search.Flow(m_guid, 101.0, 104.0), -20.0 * std::sqrt(3.0), 1e-9);
  EXPECT_EQ(m_search.Flow(m_guid, 101.0, 101.0), HostFlowSearch::kFlowTooSmall);
}

// An answer is the flow at which the culverts' flows at the asked headwater add up to it:
// with a given tailwater the sum itself, over the channel the sum at the channel's tailwater
// for that flow, within 0.1 % of it.
TEST_F(HostFlowSearchLaw, AnAnswerIsTheFlowItsSumAtTheHeadwaterGives) {
  for (const double hw : {100.7, 102.0, 106.0, 109.9}) {
    const double q = m_search.Flow(m_guid, hw, 100.5);
    EXPECT_EQ(q, kC * std::sqrt(hw - 100.5)) << hw;
    const double own = m_search.Flow(m_guid, hw);
    const double sum = kC * std::sqrt(hw - (kZ + kK * own));
    EXPECT_NEAR(sum, own, 1e-3 * own) << hw;
    EXPECT_NEAR(own, ChannelAnswer(hw), 1e-4 * ChannelAnswer(hw)) << hw;
  }
}

// A channel whose tailwater jumps from 100.6 ft to above the headwater at 60 cfs: at 109.6 ft
// the sum below the jump reaches it ((60 / 20)^2 = 9 ft over 100.6), above that headwater no
// flow balances (every flow below 60 cfs is exceeded by its sum, every one above carries
// none), and the search says so instead of answering the flow it ended on.
TEST_F(HostFlowSearchLaw, AChannelRatingThatJumpsPastTheBalanceIsNoAnswer) {
  m_law.channel = [](double q) { return q < 60.0 ? kZ + kK * q : 200.0; };
  const double below = m_search.Flow(m_guid, 109.0);
  EXPECT_NEAR(below, ChannelAnswer(109.0), 1e-4 * ChannelAnswer(109.0));
  EXPECT_LT(below, 60.0);
  for (const double hw : {109.7, 112.0, 130.0}) {
    EXPECT_EQ(m_search.Flow(m_guid, hw), HostFlowSearch::kNoConvergence) << hw;
    const HostFlowSearch::Answer answer = m_search.HostAnswer(m_guid, hw, std::nullopt);
    EXPECT_EQ(answer.flow, HostFlowSearch::kNoConvergence) << hw;
    EXPECT_FALSE(answer.saturated) << hw << ": the answers below rose with the headwater";
  }
}

// Status 5. The culvert carries all of the orifice's flow up to 108 ft, a share falling to
// half at 109 ft, and twice it from 110 ft; the channel's tailwater jumps above every
// headwater at 60 cfs. At 108.8 ft the answer solves 12 (8.8 - 0.01 Q)^0.5 = Q, 34.91 cfs;
// at 108 ft, 20 (8 - 0.01 Q)^0.5 = Q, 54.59 cfs: more flow at a lower headwater saturates
// the curve at its top, 108.8 ft. At 110 ft every flow below 60 cfs is exceeded by its sum
// and none above it balances: the host gets the curve's largest flow, marked; a grid's
// cell the code.
TEST_F(HostFlowSearchLaw, AHeadwaterThatNoFlowBalancesAboveASaturatedCurveGetsItsLargestFlow) {
  m_law.channel = [](double q) { return q < 60.0 ? kZ + kK * q : 200.0; };
  m_law.share = [](double hw) {
    if (hw <= 108.0) return 1.0;
    if (hw <= 109.0) return 1.0 - 0.5 * (hw - 108.0);
    return hw < 110.0 ? 0.5 + 1.5 * (hw - 109.0) : 2.0;
  };
  const auto root = [](double a, double b, double c) {
    return (-b + std::sqrt(b * b - 4.0 * a * c)) / (2.0 * a);
  };
  const double top = root(1.0, 144.0 * kK, -144.0 * 8.8);    // 34.91 cfs
  const double below = root(1.0, 400.0 * kK, -400.0 * 8.0);  // 54.59 cfs
  EXPECT_NEAR(m_search.Flow(m_guid, 108.8), top, 1e-3 * top);
  EXPECT_NEAR(m_search.Flow(m_guid, 108.0), below, 1e-3 * below);
  const FlowHeadwaterCurve* curve = m_search.Curve(m_guid, std::nullopt);
  ASSERT_NE(curve, nullptr);
  EXPECT_TRUE(curve->saturated);
  EXPECT_EQ(curve->headwaterAtMaxFlow, 108.8);
  const HostFlowSearch::Answer answer = m_search.HostAnswer(m_guid, 110.5, std::nullopt);
  EXPECT_TRUE(answer.saturated);
  EXPECT_NEAR(answer.flow, top, 1e-3 * top);
  EXPECT_EQ(m_search.Flow(m_guid, 110.5), HostFlowSearch::kNoConvergence) << "a grid's cell";
  // Below the top the saturated curve answers as ever.
  EXPECT_NEAR(m_search.Flow(m_guid, 107.0), root(1.0, 400.0 * kK, -400.0 * 7.0), 0.05);
}

// Each constant tailwater is answered on a copy computed at it (to 0.01 ft): an answer does
// not depend on the tailwaters asked before it. The copies of a grid's rows are made once.
TEST_F(HostFlowSearchLaw, EachTailwaterIsAnsweredOnACopyComputedThere) {
  m_law.ratingsOfItsTailwater = true;
  const double tailwaters[] = {101.0, 102.5, 101.004, 103.25, 102.5};
  for (const double tw : tailwaters) {
    EXPECT_NEAR(m_search.Flow(m_guid, 105.0, tw), kC * std::sqrt(105.0 - tw), 1e-9) << tw;
    // The other way round: the mirrored crossing at the headwater as its tailwater.
    EXPECT_NEAR(m_search.Flow(m_guid, tw, 105.0), -kC * std::sqrt(105.0 - tw), 1e-9) << tw;
  }
  // 101.0 (101.004 with it), 102.5 and 103.25, on each side.
  EXPECT_EQ(m_copies, 6);
}

// A flood of tailwaters keeps no more than the 128 most recently used copies: a tailwater
// asked long ago is computed again, and answered as the first time.
TEST_F(HostFlowSearchLaw, CopiesAtConstantTailwatersAreBoundedByTheirLastUse) {
  m_law.ratingsOfItsTailwater = true;
  const auto tailwater = [](int i) { return 100.0 + 0.01 * i; };
  for (int i = 0; i < 200; ++i) {
    EXPECT_NEAR(m_search.Flow(m_guid, 105.0, tailwater(i)), kC * std::sqrt(105.0 - tailwater(i)),
                1e-9);
  }
  EXPECT_EQ(m_copies, 200);
  const auto again = [&](int i) {
    const int before = m_copies;
    EXPECT_NEAR(m_search.Flow(m_guid, 105.0, tailwater(i)), kC * std::sqrt(105.0 - tailwater(i)),
                1e-9);
    return m_copies - before;
  };
  EXPECT_EQ(again(199), 0) << "the latest is kept";
  EXPECT_EQ(again(73), 0) << "among the 128 most recent";
  EXPECT_EQ(again(71), 1) << "an older one was dropped";
  EXPECT_EQ(again(0), 0) << "the first tailwater's copy is the side's own";
}

// A host request reads the lowest inlet before it asks for the flow: both on one scratch
// copy of the crossing, with a tailwater and without (each copy costs a whole analysis).
TEST_F(HostFlowSearchLaw, TheInletAndTheAnswerShareTheirCopy) {
  EXPECT_EQ(m_search.LowestInletInvert(m_guid, 101.0), kZ);
  EXPECT_NEAR(m_search.Flow(m_guid, 104.0, 101.0), 20.0 * std::sqrt(3.0), 1e-9);
  EXPECT_EQ(m_copies, 1) << "given a tailwater";
  EXPECT_EQ(m_search.LowestInletInvert(m_guid), kZ);
  EXPECT_NEAR(m_search.Flow(m_guid, 103.0), ChannelAnswer(103.0), 1e-4 * ChannelAnswer(103.0));
  EXPECT_EQ(m_copies, 2) << "and on the crossing's own channel";
}

TEST_F(HostFlowSearchLaw, CodesWithoutAnAnswer) {
  EXPECT_EQ(m_search.Flow(m_guid, 99.0), HostFlowSearch::kFlowTooSmall) << "below the channel";
  HostFlowSearch none([](const GuidValue&, bool) { return nullptr; },
                      [](const ECrossing&, std::optional<double>) { return nullptr; });
  EXPECT_EQ(none.Flow(m_guid, 103.0), HostFlowSearch::kNoCrossing);
  EXPECT_EQ(none.Flow(m_guid, 103.0, 101.0), HostFlowSearch::kNoCrossing);
}

}  // namespace

}  // namespace host_flow_search_law_test_file
