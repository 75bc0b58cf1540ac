// The per-flow run's calls of the broken-back calculator, against a double whose
// segment results and profile the test sets.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "culvert_run_fixture.h"

namespace broken_back_run_test_file {

namespace {

using runtest::Barrel;
using runtest::CrossingFixture;
using runtest::kChannelInvert;

struct CallLog {
  int created = 0;
  std::vector<const brokenBack::BrokenBackCalc*> computeOn;
  std::vector<const brokenBack::BrokenBackCalc*> zeroFlowOn;
};

class RecordingCalc : public brokenBack::BrokenBackCalc {
 public:
  explicit RecordingCalc(CallLog& log) : log_(log) { ++log_.created; }

  void Compute(EQV7CulvertCalcs&, EQV7Output&, int&, int&) override {
    log_.computeOn.push_back(this);
    m_lowerCalc.m_data.m_downstreamDepth = 1.25;
    m_lowerCalc.m_data.m_downstreamVelocity = 7.5;
    m_lowerCalc.m_data.m_outletHydraulicDepth = 1.1;
    m_upperCalc.m_data.m_downstreamDepth = 3.0;  // not the outlet
    m_upperCalc.m_data.m_flowTypeVec = {99};     // never reaches the culvert's lists
    m_profileStations = {0.0, 40.0, 100.0};
    m_profileElevations = {103.0, 101.5, 101.25};
  }
  void ComputeZeroFlow(double&, double&, double&, double&, double&, double&, double&) override {
    log_.zeroFlowOn.push_back(this);
    m_lowerCalc.m_data.m_downstreamDepth = 0.5;
  }

 private:
  CallLog& log_;
};

class BrokenBackRunTest : public testing::Test {
 protected:
  void SetUp() override {
    brokenBack::SetBrokenBackCalcFactory([this] { return std::make_shared<RecordingCalc>(log_); });
  }

  // A single broken-back box with three flows, the last 0, and the overtopping row.
  std::unique_ptr<CrossingFixture> Crossing() {
    Barrel box;
    box.slope = 0.02;
    auto x = std::make_unique<CrossingFixture>(box, std::vector<double>{50.0, 100.0, 0.0},
                                               kChannelInvert + 1.0);
    EQV7CulvertCalcs& c = x->culvert();
    c.m_brokenBackData.SetBrokenBackType(1);
    c.m_siteData.m_inletStation = 10.0;
    c.m_siteData.m_outletStation = 110.0;
    c.m_siteData.m_breakStation = 50.0;
    c.m_siteData.m_breakElevation = 101.5;
    x->Prepare();
    return x;
  }

  runtest::OptionsGuard options_;
  CallLog log_;
};

TEST_F(BrokenBackRunTest, AllFlowsShareOneCalculator) {
  auto x = Crossing();
  const int rows = x->out().m_crossingFlow.GetNumFlows();
  x->RunFull();
  x->RunFull();
  const brokenBack::BrokenBackCalc* shared = x->culvert().m_brokenBackCalc.get();
  ASSERT_NE(shared, nullptr);
  ASSERT_EQ(log_.computeOn.size(), 4u);  // two positive flows, two passes
  for (const auto* calc : log_.computeOn) EXPECT_EQ(calc, shared);
  // Every zero flow on a calculator of its own.
  ASSERT_FALSE(log_.zeroFlowOn.empty());
  for (const auto* calc : log_.zeroFlowOn) EXPECT_NE(calc, shared);
  EXPECT_EQ(log_.created, 1 + static_cast<int>(log_.zeroFlowOn.size()));
  // All-flows passes start the segment lists afresh and add one entry per flow.
  for (const auto* segment :
       {&x->culvert().m_brokenBackData.m_upperBarrel, &x->culvert().m_brokenBackData.m_middleBarrel,
        &x->culvert().m_brokenBackData.m_lowerBarrel})
    EXPECT_EQ(segment->m_flowTypeVec.size(), static_cast<std::size_t>(rows));
  EXPECT_EQ(x->culvert().m_brokenBackData.m_upperBarrel.m_flowTypeVec.front(), 0);
}

TEST_F(BrokenBackRunTest, OutletValuesFromTheRunoutSegment) {
  auto x = Crossing();
  x->RunFull();
  EXPECT_DOUBLE_EQ(x->out().m_TDOUT[1][0], 1.25);
  EXPECT_DOUBLE_EQ(x->out().m_TVEL[1][0], 7.5);
  EXPECT_DOUBLE_EQ(x->out().m_outletHydraulicDepthTable[1][0], 1.1);
  EXPECT_DOUBLE_EQ(x->out().m_TDOUT[2][0], 0.5);  // the zero flow's runout
}

TEST_F(BrokenBackRunTest, ProfileStationsFromTheInletStation) {
  auto x = Crossing();
  x->culvert().m_runAllFlows = false;
  x->culvert().m_flowIndex = 1;
  x->RunFull();
  EXPECT_EQ(x->out().m_profilePlotDistances, (std::vector<double>{10.0, 50.0, 110.0}));
  EXPECT_EQ(x->out().m_profilePlotElevations, (std::vector<double>{103.0, 101.5, 101.25}));
}

TEST_F(BrokenBackRunTest, SingleFlowPassAwayFromTheFirstFlowKeepsTheLists) {
  auto x = Crossing();
  const std::size_t rows = static_cast<std::size_t>(x->out().m_crossingFlow.GetNumFlows());
  x->RunFull();
  EQV7CulvertCalcs& c = x->culvert();
  c.m_runAllFlows = false;
  c.m_flowIndex = 1;
  x->RunFull();
  EXPECT_EQ(c.m_brokenBackData.m_lowerBarrel.m_flowTypeVec.size(), rows);
  // At the first flow a single-flow pass counts as an all-flows pass.
  c.m_flowIndex = 0;
  x->RunFull();
  EXPECT_EQ(c.m_brokenBackData.m_lowerBarrel.m_flowTypeVec.size(), 1u);
}

TEST_F(BrokenBackRunTest, OutletControlRunUsesTheSharedCalculator) {
  auto x = Crossing();
  x->crossing.RunCulvert(runtest::RunAt(kRunOutletControl, 100.0));
  ASSERT_EQ(log_.computeOn.size(), 1u);
  EXPECT_EQ(log_.computeOn[0], x->culvert().m_brokenBackCalc.get());
  EXPECT_EQ(x->out().m_profilePlotDistances, (std::vector<double>{0.0, 40.0, 100.0}));
  x->culvert().ReleaseBrokenBackCalc();
  EXPECT_EQ(x->culvert().m_brokenBackCalc, nullptr);
}

}  // namespace

}  // namespace broken_back_run_test_file
