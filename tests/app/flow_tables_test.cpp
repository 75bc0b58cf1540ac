// The table modes: the flow series, the forward tables against the fake's known law
// (extension, gaps, flattening, bounds), records left as they were, the ".table" and grid
// files through start-up, and the mode end to end on the real engine.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/flow_tables.h"
#include "app/qv7_app.h"
#include "engine/analyze_crossing.h"
#include "foundation/units.h"
#include "host_fixture.h"
#include "project/project_file.h"
#include "qv7_process.h"
#include "test_support.h"
#include "text_lines.h"

namespace flow_tables_test_file {

namespace {

using qv7test::CrLfLines;
using qv7test::kHostInlet;
using qv7test::ReadFileBytes;

const std::string kExample =
    std::string(QV7_SOURCE_DIR) + "/examples/open_run_save/two_crossings.qv7";

std::vector<double> Numbers(const std::string& line) {
  std::vector<double> v;
  std::istringstream in(line);
  std::string cell;
  while (std::getline(in, cell, '\t')) v.push_back(std::stod(cell));
  return v;
}

// The project written to text, to compare records before and after.
std::string ProjectText(const std::string& path) {
  EXPECT_TRUE(daWriteQV7ProjectFile(path));
  return ReadFileBytes(path);
}

TEST(FlowSeries, FirstFlows) {
  std::vector<double> doubling{0};
  for (double q = 0.5; q < 5000; q = (q + 0.25) * 2) doubling.push_back(q);
  ASSERT_EQ(doubling.back(), 4095.5);
  std::vector<double> fromOne;
  for (double q = 1; q <= 5000; q *= 2) fromOne.push_back(q);
  const struct {
    double c, coef;
    int barrels;
    bool si;
    std::vector<double> first;   // the first flows (all of them when `all`)
    bool all;
    const char* why;
  } cases[] = {
      {0.25, 2, 1, false, doubling, true, "one barrel: 0, 0.5, 1.5, 3.5 ... 4095.5"},
      {0.25, 2, 2, false, {0, 0.75, 2.0, 4.5}, false, "two barrels raise the first step by c"},
      {0.25, 2, 3, false, {0, 1.0, 2.5}, false, "three barrels: by 2c"},
      {0.0, 2, 1, false, fromOne, true, "FLOWCONST 0 starts at 1"},
      {0.0, 2, 2, false, {1, 4, 8}, false, "FLOWCONST 0, two barrels: raised by 2"},
      {0.25, 2, 1, true, {0, 0.75, 2.0}, false, "SI: raised by c whatever the barrels"},
  };
  for (const auto& c : cases) {
    std::vector<double> flows = FirstTableFlows(c.c, c.coef, c.barrels, c.si);
    if (!c.all) flows.resize(c.first.size());
    EXPECT_EQ(flows, c.first) << c.why;
  }
}

class FlowTables : public qv7test::HostLinkTest {
 protected:
  // 99 ft to the top, 106 ft crest + one 3 ft rise.
  static constexpr double kTop = 109.0;
  ESharedMemoryLink m_link;
};

TEST_F(FlowTables, ForwardTableFollowsTheLawAndLeavesTheRecordAsItWas) {
  // The project as written after an analysis of the crossing's own flows, before the
  // table and after it.
  qv7test::ScopedTempDir dir;
  auto analyseOwnFlows = [&] {
    Crossing().m_computed = false;
    GetCrossingAnalysis().AnalyzeCrossing(Crossing(), false);
  };
  analyseOwnFlows();
  const std::string before = ProjectText(dir.path() + "a.qv7");
  const double constantBefore = Crossing().m_output.m_TWELEV.at(0);
  m_link.tailwaterIncrement = 1.0;
  FlowTable table;
  ASSERT_TRUE(ComputeCrossingTables(m_link, Crossing(), table));
  EXPECT_EQ(Crossing().m_output.m_TWELEV.at(0), constantBefore);
  analyseOwnFlows();
  EXPECT_EQ(ProjectText(dir.path() + "b.qv7"), before);

  EXPECT_EQ(table.flows, FirstTableFlows(0.25, 2.0, 1, false));
  ASSERT_EQ(table.tailwaters.size(), 11u);   // 99, 100 ... 109
  for (size_t r = 0; r < table.tailwaters.size(); ++r) {
    const double tw = 99.0 + static_cast<double>(r);
    EXPECT_EQ(table.tailwaters[r], tw);
    ASSERT_EQ(table.values[r].size(), table.flows.size());
    for (size_t j = 0; j < table.flows.size(); ++j) {
      const double law = std::max(kHostInlet, tw) + 0.5 * std::pow(table.flows[j], 2.0 / 3.0);
      EXPECT_NEAR(table.values[r][j], std::max(law, tw), 1e-9) << r << " " << j;
    }
  }
}

TEST_F(FlowTables, ALaterRowThatExtendsTheFlowsRecomputesTheEarlierOnes) {
  g_optNoFlattening = true;
  // Above 100.5 ft of tailwater the headwater rises a hundred times slower with the flow,
  // so the third row needs flows past 3e7 cfs to reach the top.
  auto law = [](double q, double tw) {
    return std::max(kHostInlet, tw) + (tw < 100.5 ? 0.01 : 0.0001) * std::pow(q, 2.0 / 3.0);
  };
  m_fake.law = [&](double q, double, double tw) { return law(q, tw); };
  m_link.tailwaterIncrement = 1.0;
  FlowTable table;
  ASSERT_TRUE(ComputeCrossingTables(m_link, Crossing(), table));

  ASSERT_GT(table.flows.back(), 3e7);
  EXPECT_LT(table.flows.back(), 1.1e9);
  EXPECT_GE(law(table.flows.back(), 101.0), kTop) << "the extension reached the top";
  ASSERT_EQ(table.tailwaters.size(), 11u);
  for (size_t r = 0; r < table.tailwaters.size(); ++r) {
    EXPECT_EQ(table.tailwaters[r], 99.0 + static_cast<double>(r));
    ASSERT_EQ(table.values[r].size(), table.flows.size()) << "row " << r << " has full width";
    for (size_t j = 0; j < table.flows.size(); ++j)
      EXPECT_NEAR(table.values[r][j], std::max(law(table.flows[j], table.tailwaters[r]), table.tailwaters[r]), 1e-9);
  }
}

TEST_F(FlowTables, UnconvergedFlowsAreInterpolatedAlongTheirRow) {
  m_fake.unconverged = [](double q) { return q == 63.5 || q == 4095.5; };
  m_link.tailwaterIncrement = 5.0;
  FlowTable table;
  ASSERT_TRUE(ComputeCrossingTables(m_link, Crossing(), table));
  auto h = [](double q) { return kHostInlet + 0.5 * std::pow(q, 2.0 / 3.0); };   // row 99 ft
  const std::vector<double>& flows = table.flows;
  const auto at = [&](double q) {
    return static_cast<size_t>(std::find(flows.begin(), flows.end(), q) - flows.begin());
  };
  // Linear in the flow between the converged neighbours, and along the last segment.
  EXPECT_NEAR(table.values[0][at(63.5)], h(31.5) + (h(127.5) - h(31.5)) * (63.5 - 31.5) / 96.0, 1e-9);
  EXPECT_NEAR(table.values[0][at(4095.5)],
              h(2047.5) + (h(2047.5) - h(1023.5)) * (4095.5 - 2047.5) / 1024.0, 1e-9);
  EXPECT_NEAR(table.values[0][at(127.5)], h(127.5), 1e-9);
}

TEST_F(FlowTables, AnAnalysisThatKeepsFallingShortIsTriedTwentyTimesPerRow) {
  struct ShortAnalysis : qv7test::PowerLawAnalysis {
    void AnalyzeCrossing(ECrossing& x, bool aop) override {
      PowerLawAnalysis::AnalyzeCrossing(x, aop);
      x.m_output.m_headwaterElev.resize(x.m_output.m_headwaterElev.size() - 4);
    }
  } shortOne;   // replaces the fixture's fake while it lives
  m_link.tailwaterIncrement = 5.0;
  FlowTable table;
  ASSERT_TRUE(ComputeCrossingTables(m_link, Crossing(), table));
  ASSERT_EQ(table.tailwaters.size(), 3u);   // 99, 104, 109
  EXPECT_EQ(shortOne.calls, 3 * 20);
  // The three flows without a headwater continue the last computed segment.
  const size_t n = table.flows.size();
  auto h = [](double q) { return kHostInlet + 0.5 * std::pow(q, 2.0 / 3.0); };
  const double q1 = table.flows[n - 5], q2 = table.flows[n - 4];
  for (size_t j = n - 3; j < n; ++j)
    EXPECT_NEAR(table.values[0][j], h(q2) + (h(q2) - h(q1)) * (table.flows[j] - q2) / (q2 - q1), 1e-6);
  SetCrossingAnalysis(&m_fake);
}

TEST_F(FlowTables, FlatteningKeepsEveryValueAboveLowerFlowsAndLowerTailwaters) {
  // A law that falls with the tailwater and dips at one flow.
  auto raw = [](double q, double tw) {
    return kHostInlet + 0.5 * std::pow(q, 2.0 / 3.0) - 0.3 * (tw - 99.0) - (q == 127.5 ? 2.0 : 0.0);
  };
  m_fake.law = [&](double q, double, double tw) { return raw(q, tw); };
  m_link.tailwaterIncrement = 1.0;
  FlowTable table;
  ASSERT_TRUE(ComputeCrossingTables(m_link, Crossing(), table));
  // Each value: the largest raw value at a lower or equal tailwater and flow, and never
  // below its own tailwater.
  for (size_t r = 0; r < table.tailwaters.size(); ++r) {
    for (size_t j = 0; j < table.flows.size(); ++j) {
      double expected = -1e300;
      for (size_t rr = 0; rr <= r; ++rr)
        for (size_t jj = 0; jj <= j; ++jj)
          expected = std::max(expected, raw(table.flows[jj], table.tailwaters[rr]));
      EXPECT_NEAR(table.values[r][j], std::max(expected, table.tailwaters[r]), 1e-9) << r << " " << j;
    }
  }
}

// The table and grid modes through start-up, in this process with the fake.
class TableModes : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetProjectStore();
    ResetCommandLineOptions();
    m_project = m_dir.path() + "two_crossings.qv7";
    qv7test::WriteFileBytes(m_project, ReadFileBytes(kExample));
  }
  void TearDown() override {
    ResetProjectStore();
    ResetCommandLineOptions();
  }
  int Run(std::vector<std::string> args, const std::string& project = std::string()) {
    ResetProjectStore();   // the variant lists live as long as the process
    ResetCommandLineOptions();
    args.push_back(project.empty() ? m_project : project);
    return StartUp(args);
  }
  std::string Grid(const std::string& guid) const { return m_dir.path() + guid + ".txt"; }
  qv7test::ScopedTempDir m_dir;
  std::string m_project;
  qv7test::PowerLawAnalysis m_fake;
};

TEST_F(TableModes, SiTablesInMetresAndCms) {
  ASSERT_EQ(Run({"-buildflowtwtable", "SI", "TWINC", "1"}), kExitDone);
  const std::vector<std::string> lines = CrLfLines(ReadFileBytes(m_dir.path() + "two_crossings.table"));
  ASSERT_GT(lines.size(), 8u);
  EXPECT_EQ(lines[1], "UNITS SI");
  // FLOWCONST 0.25 cms: 0, (0 + 0.25) * 2 + 0.25, (0.75 + 0.25) * 2, (2 + 0.25) * 2 cms.
  const std::vector<double> corner = Numbers(lines[6]);
  ASSERT_GT(corner.size(), 5u);
  EXPECT_EQ(corner[0], -999.0);
  const std::vector<double> flows(corner.begin() + 1, corner.begin() + 5);
  const std::vector<double> expected{0.0, 0.75, 2.0, 4.5};
  for (size_t j = 0; j < expected.size(); ++j) EXPECT_NEAR(flows[j], expected[j], 1e-6);
  // The first tailwater is the outlet invert, 99 ft = 30.1752 m; TWINC 1 m.
  EXPECT_NEAR(Numbers(lines[7])[0], 30.1752, 1e-6);
  EXPECT_NEAR(Numbers(lines[8])[0], 31.1752, 1e-6);
}

TEST_F(TableModes, FailuresAndBadSettingsHaveTheirStatus) {
  ASSERT_EQ(mkdir((m_dir.path() + "two_crossings.table").c_str(), 0700), 0);
  std::ostringstream err;
  std::streambuf* old = std::cerr.rdbuf(err.rdbuf());
  const int status = Run({"-buildflowtwtable", "TWINC", "5"});
  const int zero = Run({"-buildflowtwtable", "TWINC", "0"});
  const int flat = Run({"-buildflowtwtable", "FLOWCOEF", "1", "FLOWCONST", "0"});
  std::cerr.rdbuf(old);
  EXPECT_EQ(status, kExitWriteFailed);
  EXPECT_NE(err.str().find(m_dir.path() + "two_crossings.table"), std::string::npos) << err.str();
  EXPECT_EQ(zero, kExitBadTableSetting);
  EXPECT_NE(err.str().find("TWINC must be greater than 0"), std::string::npos) << err.str();
  EXPECT_EQ(flat, kExitBadTableSetting) << "flows that never grow";
  EXPECT_EQ(Run({"-buildflowtwtable", "TWINC", "1"}, m_dir.path() + "absent.qv7"),
            kExitProjectUnreadable);
}

TEST_F(TableModes, GridsHoldTheFlowOfEveryHeadwaterAndTailwater) {
  ASSERT_EQ(Run({"-buildhwtwtable", "HWINC", "1", "TWINC", "1"}), kExitDone);
  const std::string table = ReadFileBytes(m_dir.path() + "two_crossings.table");
  EXPECT_EQ(table, "QV7_FLOW_TABLE\r\nUNITS EN\r\nNUMBER_OF_CROSSINGS\t4\r\n") << "no blocks";

  for (const char* guid : {"5d1c2f6a-8e3b-4a7c-9d2e-1f0a3b4c5d6e", "7a9e4b21-3c6d-4f80-a1b2-c3d4e5f60718"}) {
    const std::string text = ReadFileBytes(Grid(guid));
    ASSERT_TRUE(qv7test::EveryLineEndsInCrLf(text)) << guid;
    const std::vector<std::string> lines = CrLfLines(text);
    ASSERT_GT(lines.size(), 2u);
    ASSERT_EQ(lines[0].rfind("TW\\HW\t", 0), 0u) << lines[0];
    const std::vector<double> heads = Numbers(lines[0].substr(6));
    const double inlet = heads[0];
    int flows = 0;
    for (size_t r = 1; r < lines.size(); ++r) {
      const std::vector<double> row = Numbers(lines[r]);
      ASSERT_EQ(row.size(), heads.size() + 1) << guid << " row " << r;
      const double tw = row[0];
      for (size_t k = 0; k < heads.size(); ++k) {
        const double hw = heads[k], q = row[k + 1];
        if (hw <= tw + 0.001 || hw == inlet) {
          EXPECT_EQ(q, 0.0) << "TW " << tw << " HW " << hw;
          continue;
        }
        // The law gives back the cell's headwater from its flow (six digits written).
        EXPECT_NEAR(m_fake.Headwater(q, inlet, tw), hw, 0.0051 + 1e-5 * hw) << "TW " << tw << " HW " << hw;
        ++flows;
      }
    }
    EXPECT_GT(flows, 20) << guid;
  }

  // A second run finds both grids newer than the project and leaves them alone.
  const std::string grid = Grid("5d1c2f6a-8e3b-4a7c-9d2e-1f0a3b4c5d6e");
  const std::string bytes = ReadFileBytes(grid);
  const auto written = std::filesystem::last_write_time(grid);
  const int callsBefore = m_fake.calls;
  ASSERT_EQ(Run({"-buildhwtwtable", "HWINC", "1", "TWINC", "1"}), kExitDone);
  EXPECT_EQ(std::filesystem::last_write_time(grid), written);
  EXPECT_EQ(ReadFileBytes(grid), bytes);
  EXPECT_EQ(m_fake.calls, callsBefore);

  // A project changed after the grid was written gets its grids again.
  std::filesystem::last_write_time(m_project, written + std::chrono::microseconds(1));
  ASSERT_EQ(Run({"-buildhwtwtable", "HWINC", "1", "TWINC", "1"}), kExitDone);
  EXPECT_GT(std::filesystem::last_write_time(grid), written);
  EXPECT_EQ(ReadFileBytes(grid), bytes);
  EXPECT_GT(m_fake.calls, callsBefore);
}

// The flow-table mode as a host starts it, on the real engine. Four tailwater rows per
// table keep it short; the sanitizer build, twenty times slower on the engine, leaves it
// to the in-process runs above.
TEST(FlowTableMode, RealEngineEndToEnd) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the real-engine table run takes minutes in the sanitizer build";
#endif
  qv7test::ScopedTempDir dir;
  const std::string project = dir.path() + "two_crossings.qv7";
  qv7test::WriteFileBytes(project, ReadFileBytes(kExample));
  const qv7test::Qv7Result r = qv7test::RunQv7({"-buildflowtwtable", "TWINC", "10", project}, dir.path());
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("\nStarting Culvert Crossing: Mill Creek (1 of 2).\nStarting Forward Table. \n"
                       "Table computations 100.0 % completed.\n"),
            std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\nStarting Culvert Crossing: Hillside Drop (2 of 2).\n"), std::string::npos);
  EXPECT_NE(r.out.find("\nStarting Reverse Table. \n"), std::string::npos);
  EXPECT_EQ(ReadFileBytes(project), ReadFileBytes(kExample)) << "table modes never save";

  const std::string text = ReadFileBytes(dir.path() + "two_crossings.table");
  ASSERT_TRUE(qv7test::EveryLineEndsInCrLf(text));
  const std::vector<std::string> lines = CrLfLines(text);
  ASSERT_GT(lines.size(), 3u);
  EXPECT_EQ(lines[0], "QV7_FLOW_TABLE");
  EXPECT_EQ(lines[1], "UNITS EN");
  EXPECT_EQ(lines[2], "NUMBER_OF_CROSSINGS\t4");
  const std::string guids[] = {"5d1c2f6a-8e3b-4a7c-9d2e-1f0a3b4c5d6e", "7a9e4b21-3c6d-4f80-a1b2-c3d4e5f60718"};
  const std::string names[] = {"Mill Creek", "Hillside Drop"};
  size_t at = 3;
  double millCell = 0, millFlow = 0, millTailwater = 0;
  for (int block = 0; block < 4; ++block) {
    const std::string suffix = block % 2 ? "-NoQV7Overtopping" : "";
    ASSERT_LT(at + 1, lines.size());
    EXPECT_EQ(lines[at++], "CROSSINGID\t " + guids[block / 2] + suffix);
    EXPECT_EQ(lines[at++], "CROSSINGNAME\t\"" + names[block / 2] + suffix + "\"");
    for (const char* kind : {"FORWARD_TABLE", "REVERSE_TABLE"}) {
      ASSERT_LT(at, lines.size());
      std::istringstream head(lines[at]);
      std::string word;
      size_t rows = 0, columns = 0;
      head >> word >> rows >> columns;
      EXPECT_EQ(word, kind);
      const std::string comment = std::string(kind) == "FORWARD_TABLE"
                                      ? "\t!number_of_rows (Tailwaters) number_of_columns (Q)"
                                      : "\t!number_of_rows (Headwaters) number_of_columns (Q)";
      EXPECT_EQ(lines[at], std::string(kind) + "\t" + std::to_string(rows) + "\t" +
                               std::to_string(columns) + comment);
      ++at;
      ASSERT_GE(rows, 2u);
      ASSERT_LE(at + rows, lines.size());
      EXPECT_EQ(lines[at].rfind("-999.000000\t0.000000\t0.500000\t1.500000\t", 0), 0u) << lines[at];
      const std::vector<double> flowRow = Numbers(lines[at]);
      for (size_t k = 1; k < rows; ++k) {
        const std::vector<double> row = Numbers(lines[at + k]);
        ASSERT_EQ(row.size(), columns) << kind << " row " << k << " has full width";
        for (size_t j = 2; j < row.size(); ++j) EXPECT_GE(row[j], row[j - 1]) << kind << " row " << k;
        EXPECT_EQ(lines[at + k].find(' '), std::string::npos);
      }
      if (block == 0 && std::string(kind) == "FORWARD_TABLE") {
        millTailwater = Numbers(lines[at + 1])[0];
        millFlow = flowRow[9];
        millCell = Numbers(lines[at + 1])[9];
      }
      at += rows;
    }
  }
  EXPECT_EQ(at, lines.size());

  // A cell of the first row given to the forward analysis on its own: the same headwater.
  ASSERT_EQ(millFlow, 127.5);
  ASSERT_EQ(millTailwater, 99.0);
  ResetProjectStore();
  ASSERT_TRUE(daReadQV7ProjectFile(project, true));
  ECrossing x = GetCrossing(0);
  ResetProjectStore();
  qv7test::SetUserFlows(x, {millFlow, 2 * millFlow});
  x.m_tailwaterChannel.m_channelType = kTailwaterConstantElevation;
  x.m_tailwaterChannel.m_invertElevation = millTailwater;
  x.m_output.m_TWELEV.assign(1, millTailwater);
  ASSERT_TRUE(AnalyzeCrossing(x, false));
  EXPECT_NEAR(millCell, x.m_output.m_headwaterElev.at(0), 0.01);
}

}  // namespace

}  // namespace flow_tables_test_file
