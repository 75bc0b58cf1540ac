// The host link analyses one project record many times: an answer must not depend on what
// was asked of the record before.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/system/shared_memory.h"

#include "app/shared_memory_link.h"
#include "crossing_fixtures.h"
#include "app/flow_headwater_curve.h"
#include "engine/crossing/crossing.h"
#include "project/project_file.h"
#include "project/project_store.h"

namespace host_record_reuse_test_file {

namespace {

// "Mill Creek" of the bundled example: a 4 ft and a 3 ft pipe below a road crest at 108 ft.
constexpr const char* kMillCreekGuid = "5d1c2f6a-8e3b-4a7c-9d2e-1f0a3b4c5d6e";

class HostRecordReuse : public ::testing::Test {
 protected:
  void SetUp() override {
    qv7test::EnsureShapeDatabase();
    ResetProjectStore();
    const std::string path = std::string(QV7_SOURCE_DIR) + "/examples/open_run_save/two_crossings.qv7";
    ASSERT_TRUE(ReadProjectFile(path, true).Complete());
    m_crossing = FindCrossingByGuidText(kMillCreekGuid);
    ASSERT_NE(m_crossing, nullptr);
    m_guid = m_crossing->GetCrossGuid();
  }
  void TearDown() override { ResetProjectStore(); }
  ECrossing* m_crossing = nullptr;
  GuidValue m_guid;
  ESharedMemoryLink m_link;
};

// A curve build's doublings up to 524,288 cfs end with rows whose roadway-alone rating
// starts at the tailwater; the headwater at a flow afterwards is the one a record read
// afresh from the file gives (the open-run-save path).
TEST_F(HostRecordReuse, HeadwaterForFlowIsTheFreshRecordsAfterTheCurvesDoublings) {
  const ECrossing asRead = *m_crossing;
  const std::vector<double> flows = {226.489, 60.0, 1500.0};
  for (const double q : flows) {
    *m_crossing = asRead;
    const double fresh = m_link.HeadwaterForFlow(m_guid, q);
    *m_crossing = asRead;
    for (double f = 1.0; f <= 524288.0; f *= 2.0) m_link.HeadwaterForFlow(m_guid, f);
    EXPECT_EQ(m_link.HeadwaterForFlow(m_guid, q), fresh) << q << " cfs";
  }
}

// A host request builds its first curve only until the headwater passes the request's, and
// takes the build on when a later request lies above it. Each answer is the one of curves
// built whole (a search on the record without the halt), asked in turn of the same record.
TEST_F(HostRecordReuse, RequestsWithTheFirstBuildHaltedAnswerAsWithWholeCurves) {
  std::string bytes(512, '\0');
  BufferRegion region(bytes.data(), bytes.size());
  ESharedMemoryLink served;
  served.view = &region;
  served.requestPause = [] {};
  const std::string guid = GuidToString(m_guid);
  const struct {
    double headwater;   // ft
    bool tailwater;     // 101.5 ft given
  } requests[] = {{104.0, false}, {102.2, false}, {106.5, false}, {108.6, false},
                  {103.1, false}, {104.0, true},  {107.0, true},  {102.5, true}};
  bool first = true;
  for (const auto& r : requests) {
    std::string text = "QV7IN " + guid + " US ELEV HW " + std::to_string(r.headwater);
    if (r.tailwater) text += " TW 101.5";
    region.WriteAtStart(text + '\0');
    const std::uint64_t before = served.headwaterAnalyses;
    served.PollOnce();
    if (first) {
      // The whole build alone is 20 analyses, doubling from 1 to 524,288 cfs.
      EXPECT_LT(served.headwaterAnalyses - before, 20u);
      first = false;
    }
    m_link.noTailwater = !r.tailwater;
    const double whole = r.tailwater
                             ? m_link.FlowForHeadwaterAndTailwater(m_guid, r.headwater, RoundTailwater(101.5))
                             : m_link.FlowForHeadwater(m_guid, r.headwater);
    EXPECT_EQ(served.resultFlow, whole) << r.headwater << (r.tailwater ? " with tailwater" : "");
  }
  served.CancelTimer();
}

}  // namespace

}  // namespace host_record_reuse_test_file
