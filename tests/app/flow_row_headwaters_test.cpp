// Every answer of the host link and the grids is held to the crossing's headwater at a flow,
// analysed only as far as the flow rows' headwaters depend on. That headwater must be the
// one the whole analysis of the same flow pair gives, bit for bit, on the crossing's own
// channel and over a constant tailwater, and must not depend on what was analysed before.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "crossing_fixtures.h"
#include "engine/crossing/analyze_crossing.h"
#include "engine/crossing/crossing.h"
#include "engine/crossing/flow_at_headwater.h"
#include "engine/crossing/flow_balance.h"
#include "foundation/numbers/same_bits.h"
#include "project/project_file.h"
#include "project/project_store.h"

namespace flow_row_headwaters_test_file {

namespace {

struct Crossing {
  const char* project;  // below the source folder
  const char* guid;     // empty: the first crossing
};

// "Mill Creek" (a 4 ft and a 3 ft pipe, road crest 108 ft) and the one-pipe grid fixture.
const Crossing kCrossings[] = {
    {"/examples/open_run_save/two_crossings.qv7", "5d1c2f6a-8e3b-4a7c-9d2e-1f0a3b4c5d6e"},
    {"/bench/data/one_pipe.qv7", ""},
};

// Flows (cfs) on both sides of the pair's switch at 40 cfs, up to far over the road, and
// tailwaters (ft above the channel invert; negative: the crossing's own channel).
const double kFlows[] = {1.0, 5.0, 30.0, 40.0, 60.0, 226.489, 1500.0, 50000.0};
const double kTailwaterDepths[] = {-1.0, 1.0, 4.5};

// The pair as the host link has always analysed a flow: (Q, 60 cfs) read at row 0 up to
// 40 cfs, (5 cfs, Q) read at row 1 above; over a constant tailwater when one is given.
ECrossing PairRecord(const ECrossing& a_record, double a_flow, const double* a_tailwater,
                     double a_invert) {
  ECrossing x = a_record;
  x.m_output.m_reachData.reset();
  x.m_output.m_lowFlowData.reset();
  if (a_tailwater) {
    x.m_tailwaterChannel.m_channelType = kTailwaterConstantElevation;
    x.m_tailwaterChannel.m_invertElevation = a_invert;
    if (x.m_output.m_TWELEV.empty()) x.m_output.m_TWELEV.resize(1);
    x.m_output.m_TWELEV[0] = *a_tailwater;
  }
  qv7test::SetUserFlows(
      x, a_flow > 40.0 ? std::vector<double>{5.0, a_flow} : std::vector<double>{a_flow, 60.0});
  x.m_computed = false;
  return x;
}

double WholeHeadwater(const ECrossing& a_record, double a_flow, const double* a_tailwater,
                      double a_invert) {
  ECrossing x = PairRecord(a_record, a_flow, a_tailwater, a_invert);
  AnalyzeCrossingScope(x, false, ECrossing::ComputeScope::kWholeCrossing);
  return x.m_output.m_headwaterElev.at(a_flow > 40.0 ? 1 : 0);
}

class FlowRowHeadwaters : public ::testing::TestWithParam<Crossing> {
 protected:
  void SetUp() override {
    qv7test::EnsureShapeDatabase();
    ResetProjectStore();
    const std::string path = std::string(QV7_SOURCE_DIR) + GetParam().project;
    ASSERT_TRUE(ReadProjectFile(path, true).Complete());
    m_crossing = *GetParam().guid ? FindCrossingByGuidText(GetParam().guid) : &GetCrossing(0);
    ASSERT_NE(m_crossing, nullptr);
    m_invert = m_crossing->m_tailwaterChannel.m_invertElevation;
  }
  void TearDown() override {
    SetCulvertRunHook(nullptr);
    ResetProjectStore();
  }
  const double* Tailwater(double a_depth) {
    m_tailwater = m_invert + a_depth;
    return a_depth < 0.0 ? nullptr : &m_tailwater;
  }

  const ECrossing* m_crossing = nullptr;
  double m_invert = 0.0;     // ft
  double m_tailwater = 0.0;  // ft
};

TEST_P(FlowRowHeadwaters, TheNarrowedHeadwaterIsTheWholeAnalysisBitForBit) {
  const bool computed = m_crossing->m_computed;
  for (const double depth : kTailwaterDepths) {
    for (const double q : kFlows) {
      const double* tw = Tailwater(depth);
      const double narrowed = CrossingHeadwaterAtFlow(*m_crossing, q, tw, m_invert);
      const double whole = WholeHeadwater(*m_crossing, q, tw, m_invert);
      EXPECT_TRUE(SameBits(narrowed, whole))
          << q << " cfs, tailwater depth " << depth << ": " << narrowed << " against " << whole;
    }
  }
  EXPECT_EQ(m_crossing->m_computed, computed) << "the record is analysed on copies only";
}

// A curve's worth of doublings up to 524,288 cfs (the rows end with a roadway-alone rating
// that starts at the tailwater) leaves nothing behind: a flow's headwater afterwards is
// the one it had before.
TEST_P(FlowRowHeadwaters, AHeadwaterDoesNotDependOnTheAnalysesBeforeIt) {
  for (const double q : {226.489, 60.0, 1500.0}) {
    const double first = CrossingHeadwaterAtFlow(*m_crossing, q, nullptr, 0.0);
    for (double f = 1.0; f <= 524288.0; f *= 2.0)
      CrossingHeadwaterAtFlow(*m_crossing, f, nullptr, 0.0);
    EXPECT_TRUE(SameBits(CrossingHeadwaterAtFlow(*m_crossing, q, nullptr, 0.0), first))
        << q << " cfs";
  }
}

// The narrowed analysis leaves out the overtopping row's balance, and with two culverts the
// overtopping discharge: fewer culvert runs, the same number in the final full mode.
TEST_P(FlowRowHeadwaters, TheNarrowedAnalysisRunsFewerCulvertRuns) {
  struct Counts {
    int all = 0;
    int full = 0;
  };
  const auto count = [&](double a_flow, bool a_narrowed) {
    Counts counts;
    SetCulvertRunHook([&counts](ECrossing& x, const CulvertRunRequest& run) {
      ++counts.all;
      if (run.mode == kRunFull) ++counts.full;
      return x.RunCulvert(run);
    });
    if (a_narrowed) {
      CrossingHeadwaterAtFlow(*m_crossing, a_flow, nullptr, 0.0);
    } else {
      WholeHeadwater(*m_crossing, a_flow, nullptr, 0.0);
    }
    SetCulvertRunHook(nullptr);
    return counts;
  };
  // Below the overtopping the overtopping row's balance is left out on both crossings; a
  // row that ends at the evaluation cap ends the balance before that row either way.
  const struct {
    double flow;  // cfs
    bool fewer;
  } cases[] = {{5.0, true}, {30.0, true}, {100.0, true}, {1500.0, false}};
  for (const auto& c : cases) {
    const Counts narrowed = count(c.flow, true);
    const Counts whole = count(c.flow, false);
    EXPECT_EQ(narrowed.full, whole.full) << c.flow;
    if (c.fewer) {
      EXPECT_LT(narrowed.all, whole.all) << c.flow;
    } else {
      EXPECT_LE(narrowed.all, whole.all) << c.flow;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Crossings, FlowRowHeadwaters, ::testing::ValuesIn(kCrossings));

}  // namespace

}  // namespace flow_row_headwaters_test_file
