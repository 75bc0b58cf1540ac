// The inverse flow asks the analysis for the flow rows' headwaters only. Every answer, and
// every later analysis of the same record, must be the one the whole analysis gives.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/shared_memory_link.h"
#include "crossing_fixtures.h"
#include "engine/crossing/analyze_crossing.h"
#include "engine/records/crossing.h"
#include "engine/crossing/flow_balance.h"
#include "foundation/numbers/same_bits.h"
#include "project/project_file.h"
#include "project/project_store.h"
#include "reports/crossing_analysis.h"

namespace flow_row_headwaters_test_file {

namespace {

// A binding that runs the whole analysis for every request: the base's
// AnalyzeFlowRowHeadwaters, as a binding that does not narrow it.
class WholeAnalysis : public CrossingAnalysis {};

using ::SameBits;

bool SameBits(const std::vector<std::vector<double>>& a, const std::vector<std::vector<double>>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (!SameBits(a[i], b[i])) return false;
  return true;
}

// What a full analysis reports, field by field (the stored-case dump's fields and the
// overtopping discharge); empty when both are the same.
std::string FirstDifference(const ECrossing& a, const ECrossing& b) {
  const EQV7Output& p = a.m_output;
  const EQV7Output& q = b.m_output;
  if (!SameBits(p.m_headwaterElev, q.m_headwaterElev)) return "headwater";
  if (!SameBits(p.m_QP, q.m_QP)) return "culvert flows";
  if (!SameBits(p.m_culvertHeadwaterElev, q.m_culvertHeadwaterElev)) return "culvert headwaters";
  if (!SameBits(p.m_TICH, q.m_TICH)) return "inlet control";
  if (!SameBits(p.m_TOCH, q.m_TOCH)) return "outlet control";
  if (!SameBits(p.m_TDNO, q.m_TDNO)) return "normal depth";
  if (!SameBits(p.m_TDCO, q.m_TDCO)) return "critical depth";
  if (!SameBits(p.m_TDOUT, q.m_TDOUT)) return "outlet depth";
  if (!SameBits(p.m_TVEL, q.m_TVEL)) return "outlet velocity";
  if (!SameBits(p.m_TWDEPTH, q.m_TWDEPTH)) return "tailwater depth";
  if (!SameBits(p.m_VEL, q.m_VEL)) return "tailwater velocity";
  if (!SameBits(p.m_QOVERTOP, q.m_QOVERTOP)) return "culvert flows at overtopping";
  if (!SameBits(a.m_overtoppingDischarge, b.m_overtoppingDischarge)) return "overtopping discharge";
  if (p.m_flowTypeTextTable != q.m_flowTypeTextTable) return "flow types";
  if (a.m_balanceIterations != b.m_balanceIterations) return "balance iterations";
  if (a.m_balanceConverged != b.m_balanceConverged) return "balance convergence";
  if (a.m_computed != b.m_computed) return "computed";
  return "";
}

struct Crossing {
  const char* project;   // below the source folder
  const char* guid;      // empty: the first crossing
};

// "Mill Creek" (a 4 ft and a 3 ft pipe, road crest 108 ft) and the one-pipe grid fixture.
const Crossing kCrossings[] = {
    {"/examples/open_run_save/two_crossings.qv7", "5d1c2f6a-8e3b-4a7c-9d2e-1f0a3b4c5d6e"},
    {"/bench/data/one_pipe.qv7", ""},
};

// Host requests: a flow (cfs), or a headwater (ft above the lowest inlet) with or without a
// tailwater (ft above the tailwater invert), as a host asks and as a grid cell asks.
struct Request {
  enum Kind { kFlow, kHeadwater, kHeadwaterAndTailwater } kind;
  double a;
  double b;
};
const Request kRequests[] = {
    {Request::kFlow, 1.0, 0},       {Request::kFlow, 5.0, 0},
    {Request::kFlow, 30.0, 0},      {Request::kFlow, 60.0, 0},
    {Request::kFlow, 226.489, 0},   {Request::kFlow, 1500.0, 0},
    {Request::kFlow, 50000.0, 0},   {Request::kHeadwater, 1.5, 0},
    {Request::kHeadwater, 4.0, 0},  {Request::kHeadwater, 9.0, 0},
    {Request::kHeadwaterAndTailwater, 3.0, 1.0},
    {Request::kHeadwaterAndTailwater, 6.0, 4.5},
    {Request::kHeadwaterAndTailwater, 1.0, 2.0},   // water standing higher downstream
};

class FlowRowHeadwaters : public ::testing::TestWithParam<Crossing> {
 protected:
  void SetUp() override {
    qv7test::EnsureShapeDatabase();
    ResetProjectStore();
    const std::string path = std::string(QV7_SOURCE_DIR) + GetParam().project;
    ASSERT_TRUE(ReadProjectFile(path, true).Complete());
    m_crossing = *GetParam().guid ? FindCrossingByGuidText(GetParam().guid) : &GetCrossing(0);
    ASSERT_NE(m_crossing, nullptr);
    m_guid = m_crossing->GetCrossGuid();
    m_asReadCopy = std::make_unique<ECrossing>(*m_crossing);
  }
  void TearDown() override {
    SetCrossingAnalysis(nullptr);
    ResetProjectStore();
  }

  double Ask(ESharedMemoryLink& link, const Request& r) {
    const double inlet = link.HeadwaterFromDepth(m_guid, 0.0);
    const double invert = link.TailwaterFromDepth(m_guid, 0.0);
    switch (r.kind) {
      case Request::kFlow:
        return link.HeadwaterForFlow(m_guid, r.a);
      case Request::kHeadwater:
        link.noTailwater = true;
        return link.FlowForHeadwater(m_guid, inlet + r.a);
      case Request::kHeadwaterAndTailwater:
        return link.FlowForHeadwaterAndTailwater(m_guid, inlet + r.a, invert + r.b);
    }
    return 0.0;
  }

  ECrossing* m_crossing = nullptr;
  GuidValue m_guid;
  std::unique_ptr<ECrossing> m_asReadCopy;
  const ECrossing& AsRead() const { return *m_asReadCopy; }
};

// Each request on a fresh record, narrowed and whole; then the whole table asked in turn of
// one record each way, so that every later analysis starts from what the narrowed one left.
TEST_P(FlowRowHeadwaters, AnswersAreTheWholeAnalysisBitForBit) {
  WholeAnalysis whole;
  for (const Request& r : kRequests) {
    *m_crossing = AsRead();
    ESharedMemoryLink narrowLink;
    const double narrowed = Ask(narrowLink, r);
    *m_crossing = AsRead();
    SetCrossingAnalysis(&whole);
    ESharedMemoryLink wholeLink;
    const double expected = Ask(wholeLink, r);
    SetCrossingAnalysis(nullptr);
    EXPECT_TRUE(SameBits(narrowed, expected)) << r.kind << " " << r.a << " " << r.b << ": "
                                               << narrowed << " against " << expected;
  }

  std::vector<double> inTurn, wholeInTurn;
  *m_crossing = AsRead();
  ESharedMemoryLink narrowLink;
  for (const Request& r : kRequests) inTurn.push_back(Ask(narrowLink, r));
  *m_crossing = AsRead();
  SetCrossingAnalysis(&whole);
  ESharedMemoryLink wholeLink;
  for (const Request& r : kRequests) wholeInTurn.push_back(Ask(wholeLink, r));
  SetCrossingAnalysis(nullptr);
  EXPECT_TRUE(SameBits(inTurn, wholeInTurn));
}

// A record answered with the narrowed analysis is not taken for a computed one: the next
// full analysis computes it again and reports what a fresh record's does.
TEST_P(FlowRowHeadwaters, ARecordAnsweredNarrowedThenAnalysedWholeGivesTheFullResults) {
  ECrossing fresh = AsRead();
  ASSERT_TRUE(AnalyzeCrossing(fresh, false));
  ASSERT_TRUE(fresh.m_computed);

  ESharedMemoryLink link;
  for (const double q : {30.0, 226.489, 1500.0}) link.HeadwaterForFlow(m_guid, q);
  EXPECT_FALSE(m_crossing->m_computed);
  ASSERT_TRUE(AnalyzeCrossing(*m_crossing, false));
  EXPECT_EQ(FirstDifference(*m_crossing, fresh), "");
}

// The narrowed analysis leaves out the overtopping row's balance, and with two culverts the
// overtopping discharge: fewer culvert runs, the same number in the final full mode.
TEST_P(FlowRowHeadwaters, TheNarrowedAnalysisRunsFewerCulvertRuns) {
  struct Counts {
    int all = 0;
    int full = 0;
  };
  WholeAnalysis wholeBinding;
  double probe = 0;
  const auto count = [&](bool narrowed) {
    Counts counts;
    SetCulvertRunHook([&counts](ECrossing& x, int mode, int i, bool profile, bool stored, bool recompute) {
      ++counts.all;
      if (mode == kRunFull) ++counts.full;
      x.RunCulvert(mode, i, profile, stored, recompute);
    });
    *m_crossing = AsRead();
    if (!narrowed) SetCrossingAnalysis(&wholeBinding);
    ESharedMemoryLink link;
    link.HeadwaterForFlow(m_guid, probe);
    SetCrossingAnalysis(nullptr);
    SetCulvertRunHook(nullptr);
    return counts;
  };
  // Below the overtopping the overtopping row's balance is left out on both crossings; a
  // row that ends at the evaluation cap ends the balance before that row either way.
  const struct {
    double flow;   // cfs
    bool fewer;
  } cases[] = {{5.0, true}, {30.0, true}, {100.0, true}, {1500.0, false}};
  for (const auto& c : cases) {
    probe = c.flow;
    const Counts narrowed = count(true);
    const Counts whole = count(false);
    EXPECT_EQ(narrowed.full, whole.full) << c.flow;
    if (c.fewer) {
      EXPECT_LT(narrowed.all, whole.all) << c.flow;
    } else {
      EXPECT_LE(narrowed.all, whole.all) << c.flow;
    }
  }
}

// A computed record answers a request and stays the computed record it was.
TEST_P(FlowRowHeadwaters, AComputedRecordKeepsItsFullResultsAcrossARequest) {
  ECrossing fresh = AsRead();
  ASSERT_TRUE(AnalyzeCrossing(fresh, false));
  ASSERT_TRUE(AnalyzeCrossing(*m_crossing, false));
  ESharedMemoryLink link;
  for (const double q : {30.0, 1500.0}) link.HeadwaterForFlow(m_guid, q);
  EXPECT_TRUE(m_crossing->m_computed);
  EXPECT_EQ(FirstDifference(*m_crossing, fresh), "");
}

INSTANTIATE_TEST_SUITE_P(Crossings, FlowRowHeadwaters, ::testing::ValuesIn(kCrossings));

}  // namespace

}  // namespace flow_row_headwaters_test_file
