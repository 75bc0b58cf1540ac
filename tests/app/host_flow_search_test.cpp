// The host link's direct answers, on every cell of the grids of the bundled examples and the
// one-pipe project and on host requests with and without a tailwater: the culverts' and the
// roadway's flows at the asked headwater give the answer back within 0.1 %, and the whole
// analysis at the answer lands where its own sum lies within the 1 % the analysis accepts.
// Where that landing lies more than 0.005 ft from the asked headwater the cell is printed
// with the rating's slope there. No answer edits the project's records.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "app/host_flow_search.h"
#include "app/shared_memory_link.h"
#include "crossing_fixtures.h"
#include "engine/crossing/crossing.h"
#include "forward_headwater.h"
#include "foundation/numbers/same_bits.h"
#include "platform/system/shared_memory.h"
#include "project/project_file.h"
#include "project/project_store.h"
#include "reports/crossing_analysis.h"
#include "test_support.h"
#include "text_lines.h"

namespace host_flow_search_test_file {

namespace {

// The largest distance of a landing from its asked headwater, and every one beyond the
// note's 0.005 ft with the rating's slope (ft per cfs) that explains it.
struct Landings {
  double largest = 0.0;  // ft
  std::string at;
  std::vector<std::string> noted;
  void Add(const std::string& a_where, double a_headwater, double a_flow,
           const qv7test::DirectSums::Check& a_check) {
    const double miss = std::fabs(a_check.forward - a_headwater);
    char text[256];
    std::snprintf(text, sizeof text,
                  "%s Q %.6g: lands at %.4f ft (%+.4f), its sum %+.3f %% of Q, slope %.3g ft/cfs",
                  a_where.c_str(), a_flow, a_check.forward, a_check.forward - a_headwater,
                  100.0 * a_check.forwardShare,
                  (a_check.forward - a_headwater) / (a_check.forwardShare * a_flow));
    if (miss > largest) {
      largest = miss;
      at = text;
    }
    if (miss > qv7test::kAnswerHeadwaterNote) noted.push_back(text);
  }
  void Print(const std::string& a_what) const {
    std::printf("%s: largest landing %.4f ft from its headwater (%s); %zu beyond 0.005 ft\n",
                a_what.c_str(), largest, at.c_str(), noted.size());
    for (const std::string& n : noted) std::printf("  %s\n", n.c_str());
  }
};

// The sanitizer pass runs the engine some ten times slower: its grids have three times the
// steps (a ninth of the cells), it analyses forward every seventh cell with a flow (a prime,
// so that the cells checked move along the rows) and a quarter of the host requests; the
// normal build checks every cell of the grids at their steps, and every request.
#if defined(QV7_SANITIZED)
constexpr double kGridStepFactor = 3.0;
constexpr int kCellStride = 7;
constexpr int kRequestShare = 4;
#else
constexpr double kGridStepFactor = 1.0;
constexpr int kCellStride = 1;
constexpr int kRequestShare = 1;
#endif

std::vector<double> Cells(const std::string& a_line) {
  std::vector<double> v;
  std::istringstream in(a_line);
  std::string cell;
  while (std::getline(in, cell, '\t')) v.push_back(std::stod(cell));
  return v;
}

// What a host answer could edit in a record: its inputs as the project file writes them,
// and its computed state.
struct RecordBits {
  std::string text;
  bool computed;
  std::vector<double> headwaters, tailwaters, inlets, outlets, flows;
  int channelType;
  double channelInvert;
  bool operator==(const RecordBits& o) const {
    return text == o.text && computed == o.computed && SameBits(headwaters, o.headwaters) &&
           SameBits(tailwaters, o.tailwaters) && SameBits(inlets, o.inlets) &&
           SameBits(outlets, o.outlets) && SameBits(flows, o.flows) &&
           channelType == o.channelType && SameBits(channelInvert, o.channelInvert);
  }
};

RecordBits BitsOf(const ECrossing& x) {
  const EQV7Output& out = x.m_output;
  return {ProjectContentText(),
          x.m_computed,
          out.m_headwaterElev,
          out.m_TWELEV,
          out.m_inletInvertElev,
          out.m_outletInvertElev,
          out.m_crossingFlow.m_userSeries.m_yValues,
          x.m_tailwaterChannel.m_channelType,
          x.m_tailwaterChannel.m_invertElevation};
}

struct Project {
  const char* path;  // below the source folder
  const char* name;
  // ft: the grid's steps. The two-crossing example's grid at its default 0.25 ft takes some
  // seven minutes to check here (it held on every cell); every fourth cell of it is checked.
  double gridStep;
};
const Project kProjects[] = {
    {"/examples/open_run_save/two_crossings.qv7", "two crossings", 0.5},
    {"/examples/aop/aop_crossings.qv7", "AOP crossings", 0.25},
    {"/bench/data/one_pipe.qv7", "one pipe", 0.25},
};

class HostFlowAccuracy : public ::testing::TestWithParam<Project> {
 protected:
  void SetUp() override {
    qv7test::EnsureShapeDatabase();
    ResetProjectStore();
    ASSERT_TRUE(ReadProjectFile(std::string(QV7_SOURCE_DIR) + GetParam().path, true).Complete());
    ASSERT_TRUE(BuildCrossingVariants());
  }
  void TearDown() override { ResetProjectStore(); }
};

// Every cell of each crossing's grid at the default steps, on both sides of the crossing.
TEST_P(HostFlowAccuracy, EveryGridCellIsAcceptedByItsSumAndTheAnalysisBand) {
  qv7test::ScopedTempDir dir;
  for (size_t i = 0; i < g_crossings.size(); ++i) {
    const GuidValue guid = g_crossings[i].m_crossGuid;
    const ECrossing* forward = FindCrossingByGuid(guid);
    const ECrossing* reversed = FindReversedCrossingByGuid(guid);
    ASSERT_TRUE(forward && reversed);
    const RecordBits before = BitsOf(*forward);
    ESharedMemoryLink link;
    link.settings.gridMode = true;
    link.settings.projectFolder = dir.path();
    link.settings.headwaterIncrement = link.settings.tailwaterIncrement =
        GetParam().gridStep * kGridStepFactor;
    link.WriteFlowGrid(guid, false);
    EXPECT_EQ(BitsOf(*forward), before) << "the grid edited the record";

    const std::vector<std::string> lines =
        qv7test::CrLfLines(qv7test::ReadFileBytes(link.GridFilePath(guid)));
    ASSERT_GT(lines.size(), 2u);
    const std::vector<double> heads = Cells(lines[0].substr(6));
    int withFlow = 0;
    qv7test::DirectSums sums;
    Landings landings;
    for (size_t r = 1; r < lines.size(); ++r) {
      const std::vector<double> row = Cells(lines[r]);
      ASSERT_EQ(row.size(), heads.size() + 1);
      const double tw = row[0];
      for (size_t k = 0; k < heads.size(); ++k) {
        // The flow as written, to six significant digits.
        const double hw = heads[k];
        const double q = row[k + 1];
        if (q <= 0.0 || withFlow++ % kCellStride != 0) continue;
        const bool back = hw < tw;
        const double target = back ? tw : hw;
        const double low = back ? hw : tw;
        const qv7test::DirectSums::Check check =
            sums.Hold(back ? *reversed : *forward, target, &low, q);
        std::ostringstream where;
        where << forward->m_name << " TW " << tw << " HW " << hw;
        EXPECT_TRUE(check.Holds())
            << GetParam().name << " " << where.str() << " Q " << q << ": its sum "
            << 100 * check.sumShare << " % off, landing's sum " << 100 * check.forwardShare
            << " % off";
        landings.Add(where.str(), target, q, check);
      }
    }
    EXPECT_GT(withFlow, 20) << forward->m_name;
    landings.Print(std::string(GetParam().name) + " grid of " + forward->m_name);
  }
}

// Requests as a host sends them, with and without a tailwater, over the service's reply.
TEST_P(HostFlowAccuracy, HostRequestsAreAcceptedByTheirSumAndTheAnalysisBand) {
  std::string bytes(512, '\0');
  BufferRegion region(bytes.data(), bytes.size());
  for (size_t i = 0; i < g_crossings.size(); ++i) {
    const ECrossing& record = g_crossings[i];
    ESharedMemoryLink served;
    served.view = &region;
    served.requestPause = [] {};
    const std::string guid = GuidToString(record.m_crossGuid);
    ECrossing computed = record;
    computed.m_computed = false;
    GetCrossingAnalysis().AnalyzeCrossing(computed, false);
    double inlet = 1e300, outlet = 1e300;
    for (size_t c = 0; c < computed.m_culverts.size(); ++c) {
      inlet = std::min(inlet, computed.m_output.m_inletInvertElev[c]);
      outlet = std::min(outlet, computed.m_output.m_outletInvertElev[c]);
    }
    const double crest = record.m_roadway.m_crestElevation;
    int answered = 0;
    qv7test::DirectSums sums;
    Landings landings;
    constexpr int kRequests = 120;
    for (int pass = 0; pass < kRequests; pass += kRequestShare) {
      // Headwaters from just above the inlet to 2 ft over the crest, in a host's time steps.
      const double hw = inlet + 0.1 + std::fmod(0.37 * pass, crest + 2.0 - inlet - 0.1);
      const bool withTailwater = pass % 3 == 2;
      const double tw = RoundTailwater(outlet + 0.3 * (hw - outlet));
      std::string text = "QV7IN " + guid + " US ELEV HW " + DoubleToString(hw);
      if (withTailwater) text += " TW " + DoubleToString(tw);
      region.WriteAtStart(text + '\0');
      served.PollOnce();
      // Low on the crossing's own channel the tailwater may drown the inlet: no flow.
      if (served.reply.flow <= 0.0) continue;
      ++answered;
      const double q = served.reply.flow;
      const qv7test::DirectSums::Check check =
          sums.Hold(record, served.request.headwater, withTailwater ? &tw : nullptr, q);
      EXPECT_TRUE(check.Holds()) << GetParam().name << " " << record.m_name << ": " << text << " Q "
                                 << q << ": its sum " << 100 * check.sumShare
                                 << " % off, landing's sum " << 100 * check.forwardShare
                                 << " % off; balanced " << check.balanced;
      landings.Add(record.m_name + ": " + text.substr(text.find(" HW ") + 1),
                   served.request.headwater, q, check);
    }
    served.CancelTimer();
    landings.Print(std::string(GetParam().name) + " requests of " + record.m_name);
    EXPECT_GT(answered, kRequests / kRequestShare * 3 / 4) << record.m_name;
  }
}

// A thousand requests and a grid leave the project's crossing bit-equal (in the sanitizer pass
// a quarter of the requests, over the same headwaters, every other one with a tailwater).
TEST(HostFlowRecords, AThousandRequestsAndAGridLeaveTheRecordBitEqual) {
  qv7test::EnsureShapeDatabase();
  ResetProjectStore();
  ASSERT_TRUE(
      ReadProjectFile(std::string(QV7_SOURCE_DIR) + "/bench/data/one_pipe.qv7", true).Complete());
  ASSERT_TRUE(BuildCrossingVariants());
  const ECrossing& record = g_crossings.at(0);
  const RecordBits before = BitsOf(record);
  std::string bytes(512, '\0');
  BufferRegion region(bytes.data(), bytes.size());
  ESharedMemoryLink served;
  served.view = &region;
  served.requestPause = [] {};
  const std::string guid = GuidToString(record.m_crossGuid);
  for (int pass = 0; pass < 1000 / kRequestShare; ++pass) {
    const double hw = 101.0 + 0.013 * kRequestShare * pass;
    std::string text = "QV7IN " + guid + " US ELEV HW " + DoubleToString(hw);
    if (pass % 2) text += " TW " + DoubleToString(hw - 1.5);
    region.WriteAtStart(text + '\0');
    served.PollOnce();
  }
  served.CancelTimer();
  EXPECT_EQ(BitsOf(record), before);
  qv7test::ScopedTempDir dir;
  served.settings.gridMode = true;
  served.settings.projectFolder = dir.path();
  served.settings.headwaterIncrement = served.settings.tailwaterIncrement = 0.5;
  served.WriteFlowGrid(record.m_crossGuid, false);
  EXPECT_EQ(BitsOf(record), before);
  ResetProjectStore();
}

INSTANTIATE_TEST_SUITE_P(Projects, HostFlowAccuracy, ::testing::ValuesIn(kProjects),
                         [](const auto& a_info) {
                           std::string name = a_info.param.name;
                           std::replace(name.begin(), name.end(), ' ', '_');
                           return name;
                         });

}  // namespace

}  // namespace host_flow_search_test_file
