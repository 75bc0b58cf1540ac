// The host link analyses one project record many times: an answer must not depend on what
// was asked of the record before.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/system/shared_memory.h"

#include "app/shared_memory_link.h"
#include "crossing_fixtures.h"
#include "engine/crossing/crossing.h"
#include "project/project_file.h"
#include "project/project_store.h"
#include "reports/crossing_analysis.h"

namespace host_record_reuse_test_file {

namespace {

// "Mill Creek" of the bundled example: a 4 ft and a 3 ft pipe below a road crest at 108 ft.
constexpr const char* kMillCreekGuid = "5d1c2f6a-8e3b-4a7c-9d2e-1f0a3b4c5d6e";

class HostRecordReuse : public ::testing::Test {
 protected:
  void SetUp() override {
    qv7test::EnsureShapeDatabase();
    ResetProjectStore();
    const std::string path =
        std::string(QV7_SOURCE_DIR) + "/examples/open_run_save/two_crossings.qv7";
    ASSERT_TRUE(ReadProjectFile(path, true).Complete());
    m_crossing = FindCrossingByGuidText(kMillCreekGuid);
    ASSERT_NE(m_crossing, nullptr);
    m_guid = m_crossing->GetCrossGuid();
  }
  void TearDown() override { ResetProjectStore(); }
  ECrossing* m_crossing = nullptr;
  GuidValue m_guid;
};

// Requests in a host's order, with and without a tailwater: each answer is the flow at
// which the record, read afresh and analysed whole, gives the asked headwater (within the
// host link's 0.005 ft), whatever was asked of the crossing before.
TEST_F(HostRecordReuse, EachRequestIsAnsweredAsTheFreshRecordsAnalysisGivesIt) {
  std::string bytes(512, '\0');
  BufferRegion region(bytes.data(), bytes.size());
  ESharedMemoryLink served;
  served.view = &region;
  served.requestPause = [] {};
  const std::string guid = GuidToString(m_guid);
  const ECrossing asRead = *m_crossing;
  const struct {
    double headwater;  // ft
    bool tailwater;    // 101.5 ft given
  } requests[] = {{104.0, false}, {102.2, false}, {106.5, false}, {108.6, false},
                  {103.1, false}, {104.0, true},  {107.0, true},  {102.5, true}};
  for (const auto& r : requests) {
    std::string text = "QV7IN " + guid + " US ELEV HW " + std::to_string(r.headwater);
    if (r.tailwater) text += " TW 101.5";
    region.WriteAtStart(text + '\0');
    served.PollOnce();
    ASSERT_GT(served.reply.flow, 0.0) << text;
    ECrossing fresh = asRead;
    fresh.m_computed = false;
    if (r.tailwater) {
      // The constant tailwater over the lowest computed outlet invert, as the table modes set it.
      ECrossing computed = asRead;
      computed.m_computed = false;
      GetCrossingAnalysis().AnalyzeCrossing(computed, false);
      double invert = 101.5;
      for (size_t c = 0; c < computed.m_culverts.size(); ++c)
        invert = std::min(invert, computed.m_output.m_outletInvertElev[c]);
      if (asRead.m_tailwaterChannel.m_invertElevation > 0.01)
        invert = std::min(invert, asRead.m_tailwaterChannel.m_invertElevation);
      fresh.m_tailwaterChannel.m_channelType = kTailwaterConstantElevation;
      fresh.m_tailwaterChannel.m_invertElevation = invert;
      fresh.m_output.m_TWELEV.resize(std::max<size_t>(1, fresh.m_output.m_TWELEV.size()));
      fresh.m_output.m_TWELEV[0] = 101.5;
    }
    const double q = served.reply.flow;
    qv7test::SetUserFlows(fresh,
                          q > 40.0 ? std::vector<double>{5.0, q} : std::vector<double>{q, 60.0});
    GetCrossingAnalysis().AnalyzeCrossing(fresh, false);
    EXPECT_NEAR(fresh.m_output.m_headwaterElev.at(q > 40.0 ? 1 : 0), r.headwater, 0.005) << text;
  }
  served.CancelTimer();
}

}  // namespace

}  // namespace host_record_reuse_test_file
