// The flow search on hydraulics with a hand answer: one orifice-like culvert,
// Q = C (HW - TW)^0.5, over a channel whose tailwater rises with the flow, TW = z + k Q.
// With the channel the answer solves Q^2 + C^2 k Q - C^2 (HW - z) = 0.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <optional>

#include "app/host_flow_search.h"
#include "engine/records/crossing.h"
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

struct Law {
  // The analysed headwater of a flow: the exact one unless a test replaces it.
  std::function<double(double q, std::optional<double> tw)> analysed;
  int analyses = 0;
};

class OrificeHydraulics : public CrossingHydraulics {
 public:
  OrificeHydraulics(Law& a_law, std::optional<double> a_tw) : m_law(a_law), m_tw(a_tw) {}
  int CulvertCount() const override { return 1; }
  double LowestInletInvert() const override { return kZ; }
  void UseConstantTailwater(double a_tw) override { m_tw = a_tw; }
  double CulvertFlow(int, double a_hw, double a_tw, double) override {
    return a_hw > a_tw ? kC * std::sqrt(a_hw - a_tw) : 0.0;
  }
  double RoadwayFlow(double, double) override { return 0.0; }
  double ChannelTailwater(double a_q) override { return m_tw ? *m_tw : kZ + kK * a_q; }
  double AnalysedHeadwater(double a_q) override {
    ++m_law.analyses;
    if (m_law.analysed) return m_law.analysed(a_q, m_tw);
    return ChannelTailwater(a_q) + (a_q / kC) * (a_q / kC);
  }

 private:
  Law& m_law;
  std::optional<double> m_tw;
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

// An analysis that stops its balance short of its flow (its headwater 3 % of the flow's
// velocity head low) still gets the asked headwater back from the answer.
TEST_F(HostFlowSearchLaw, AnAnswerIsHeldToTheAnalysis) {
  m_law.analysed = [](double q, std::optional<double> tw) {
    return (tw ? *tw : kZ + kK * q) + 0.97 * (q / kC) * (q / kC);
  };
  for (const double hw : {102.0, 106.0}) {
    const double q = m_search.Flow(m_guid, hw, 100.5);
    EXPECT_NEAR(100.5 + 0.97 * (q / kC) * (q / kC), hw, 0.005) << hw;
    EXPECT_GT(q, 20.0 * std::sqrt(hw - 100.5)) << "more than the exact flow";
  }
  // An analysis whose headwater jumps 0.3 ft past the asked one: no flow gives it.
  m_law.analysed = [](double q, std::optional<double> tw) {
    const double h = (tw ? *tw : kZ + kK * q) + (q / kC) * (q / kC);
    return h < 103.0 ? h - 0.15 : h + 0.15;
  };
  m_law.analyses = 0;
  EXPECT_EQ(m_search.Flow(m_guid, 103.0, 100.5), HostFlowSearch::kNoConvergence);
  EXPECT_LE(m_law.analyses, 9);
}

// An analysis that carries no more than 60 cfs: beyond it the headwater falls 0.01 ft per
// cfs from its top, tw + (60 / C)^2 = tw + 9 ft.
double CappedAnalysis(double a_q, std::optional<double> a_tw) {
  const double tw = a_tw ? *a_tw : kZ + kK * a_q;
  return a_q <= 60.0 ? tw + (a_q / kC) * (a_q / kC) : tw + 9.0 - 0.01 * (a_q - 60.0);
}

// Over a tailwater of 100.5 ft the top is 109.5 ft. The direct flow at 112 ft,
// 20 * 11.5^0.5 = 67.823 cfs, is analysed first and becomes the curve's top; every
// correction beyond it is analysed lower, which saturates the curve. The host is answered
// with that largest flow, marked; the grid keeps the code; a headwater below the top is
// answered as ever on the saturated curve.
TEST_F(HostFlowSearchLaw, AHeadwaterAboveASaturatedCurveIsAnsweredWithItsLargestFlow) {
  m_law.analysed = CappedAnalysis;
  const double top = 20.0 * std::sqrt(11.5);
  const struct {
    double hw, tw;
    double flow;
    bool saturated;
  } cases[] = {
      {112.0, 100.5, top, true},
      {105.0, 100.5, 20.0 * std::sqrt(4.5), false},
      {100.5, 112.0, -top, true},  // the mirrored crossing, flowing back
  };
  for (const auto& c : cases) {
    const HostFlowSearch::Answer answer = m_search.HostAnswer(m_guid, c.hw, c.tw);
    EXPECT_NEAR(answer.flow, c.flow, 1e-9) << c.hw << " over " << c.tw;
    EXPECT_EQ(answer.saturated, c.saturated) << c.hw << " over " << c.tw;
    if (c.saturated) {
      EXPECT_EQ(m_search.Flow(m_guid, c.hw, c.tw), HostFlowSearch::kNoConvergence)
          << "a grid's cell";
    }
  }
  const FlowHeadwaterCurve* curve = m_search.Curve(m_guid, 100.5);
  ASSERT_NE(curve, nullptr);
  EXPECT_TRUE(curve->saturated);
  EXPECT_NEAR(curve->maxFlow, top, 1e-9);
}

// The service writes that answer with status 5.
class HostSaturatedReply : public qv7test::HostLinkTest {};

TEST_F(HostSaturatedReply, IsStatusFive) {
  Law law;
  law.analysed = CappedAnalysis;
  SetHostHydraulicsFactory([&law](const ECrossing&, std::optional<double> a_tw) {
    return std::make_unique<OrificeHydraulics>(law, a_tw);
  });
  std::string bytes(512, '\0');
  BufferRegion region(bytes.data(), bytes.size());
  ESharedMemoryLink served;
  served.view = &region;
  served.requestPause = [] {};
  region.WriteAtStart(std::string("QV7IN ") + qv7test::kHostGuid + " US ELEV HW 112 TW 100.5" +
                      '\0');
  served.PollOnce();
  served.CancelTimer();
  SetHostHydraulicsFactory(nullptr);
  EXPECT_NEAR(served.reply.flow, 20.0 * std::sqrt(11.5), 1e-9);
  EXPECT_TRUE(served.reply.saturated);
  EXPECT_NE(region.ReadText(512).find("FLOW 67.82330 \t5 \tFlow_greater_than_QV-7_can_handle"),
            std::string::npos)
      << region.ReadText(512);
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
