// The table modes: the flow series, the forward tables against the fake's known law
// (extension, gaps, flattening, bounds), records left as they were, the ".table" and grid
// files through start-up, and the mode end to end on the real engine.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/flow_tables.h"
#include "app/qv7_app.h"
#include "engine/crossing/analyze_crossing.h"
#include "foundation/files/files_folders.h"
#include "foundation/scope_guard.h"
#include "foundation/settings/computation_settings.h"
#include "foundation/shape_db/shape_db.h"
#include "foundation/numbers/units.h"
#include "host_fixture.h"
#include "project/project_file.h"
#include "project/validation.h"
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
    std::vector<double> first;  // the first flows (all of them when `all`)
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
  m_link.settings.tailwaterIncrement = 1.0;
  FlowTable table;
  ASSERT_TRUE(ComputeCrossingTables(m_link, Crossing(), table));
  EXPECT_EQ(Crossing().m_output.m_TWELEV.at(0), constantBefore);
  analyseOwnFlows();
  EXPECT_EQ(ProjectText(dir.path() + "b.qv7"), before);

  EXPECT_EQ(table.flows, FirstTableFlows(0.25, 2.0, 1, false));
  ASSERT_EQ(table.tailwaters.size(), 11u);  // 99, 100 ... 109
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
  m_link.settings.noFlattening = true;
  // Above 100.5 ft of tailwater the headwater rises a hundred times slower with the flow,
  // so the third row needs flows past 3e7 cfs to reach the top.
  auto law = [](double q, double tw) {
    return std::max(kHostInlet, tw) + (tw < 100.5 ? 0.01 : 0.0001) * std::pow(q, 2.0 / 3.0);
  };
  m_fake.law = [&](double q, double, double tw) { return law(q, tw); };
  m_link.settings.tailwaterIncrement = 1.0;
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
      EXPECT_NEAR(table.values[r][j],
                  std::max(law(table.flows[j], table.tailwaters[r]), table.tailwaters[r]), 1e-9);
  }
}

TEST_F(FlowTables, UnconvergedFlowsAreInterpolatedAlongTheirRow) {
  m_fake.unconverged = [](double q) { return q == 63.5 || q == 4095.5; };
  m_link.settings.tailwaterIncrement = 5.0;
  FlowTable table;
  ASSERT_TRUE(ComputeCrossingTables(m_link, Crossing(), table));
  auto h = [](double q) { return kHostInlet + 0.5 * std::pow(q, 2.0 / 3.0); };  // row 99 ft
  const std::vector<double>& flows = table.flows;
  const auto at = [&](double q) {
    return static_cast<size_t>(std::find(flows.begin(), flows.end(), q) - flows.begin());
  };
  // Linear in the flow between the converged neighbours, and along the last segment.
  EXPECT_NEAR(table.values[0][at(63.5)], h(31.5) + (h(127.5) - h(31.5)) * (63.5 - 31.5) / 96.0,
              1e-9);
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
  } shortOne;  // replaces the fixture's fake while it lives
  m_link.settings.tailwaterIncrement = 5.0;
  FlowTable table;
  ASSERT_TRUE(ComputeCrossingTables(m_link, Crossing(), table));
  ASSERT_EQ(table.tailwaters.size(), 3u);  // 99, 104, 109
  EXPECT_EQ(shortOne.calls, 3 * 20);
  // The three flows without a headwater continue the last computed segment.
  const size_t n = table.flows.size();
  auto h = [](double q) { return kHostInlet + 0.5 * std::pow(q, 2.0 / 3.0); };
  const double q1 = table.flows[n - 5], q2 = table.flows[n - 4];
  for (size_t j = n - 3; j < n; ++j)
    EXPECT_NEAR(table.values[0][j], h(q2) + (h(q2) - h(q1)) * (table.flows[j] - q2) / (q2 - q1),
                1e-6);
  SetCrossingAnalysis(&m_fake);
}

TEST_F(FlowTables, FlatteningKeepsEveryValueAboveLowerFlowsAndLowerTailwaters) {
  // A law that falls with the tailwater and dips at one flow.
  auto raw = [](double q, double tw) {
    return kHostInlet + 0.5 * std::pow(q, 2.0 / 3.0) - 0.3 * (tw - 99.0) - (q == 127.5 ? 2.0 : 0.0);
  };
  m_fake.law = [&](double q, double, double tw) { return raw(q, tw); };
  m_link.settings.tailwaterIncrement = 1.0;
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
      EXPECT_NEAR(table.values[r][j], std::max(expected, table.tailwaters[r]), 1e-9)
          << r << " " << j;
    }
  }
}

TEST_F(FlowTables, TheLimitsCountTheRowsTheTableWouldHave) {
  // 10 ft from 99 to 109 ft: 0.00099 ft apart, 10102 rows; 0.00101 ft apart, 9901 rows of
  // 14 flows.
  m_link.settings.tailwaterIncrement = 0.00099;
  EXPECT_EQ(CheckTableSize(m_link, Crossing()),
            "The table of the crossing Host Creek would have more than 10000 rows (TWINC)");
  m_link.settings.tailwaterIncrement = 0.00101;
  EXPECT_EQ(CheckTableSize(m_link, Crossing()), "");
  EXPECT_EQ(m_fake.calls, 0);
  FlowTable table;
  ASSERT_TRUE(ComputeCrossingTables(m_link, Crossing(), table));
  EXPECT_EQ(table.tailwaters.size(), 9901u);
  EXPECT_EQ(table.flows.size(), 14u);

  // The search limits' ends are allowed.
  for (const int limit : {kMinSearchLimit, kMaxSearchLimit}) {
    g_maxIteration = g_maxRecursion = limit;
    EXPECT_EQ(CheckSearchLimits(), "") << limit;
  }
  ResetComputationSettings();
}

TEST_F(FlowTables, ExtendedFlowsStopAtTheColumnLimit) {
  // Headwater rises 1e-6 ft per cfs, so the 10 ft to the top need 1e7 cfs: in steps of
  // 1000 cfs far more columns than a table may have.
  m_fake.law = [](double q, double inlet, double tw) { return std::max(inlet, tw) + 1e-6 * q; };
  m_link.settings.flowCoefficient = 1.0;
  m_link.settings.flowConstant = 1000.0;
  m_link.settings.tailwaterIncrement = 5.0;
  FlowTable table;
  ASSERT_TRUE(ComputeCrossingTables(m_link, Crossing(), table));
  EXPECT_EQ(table.flows.size(), kMaxTableColumns);
  EXPECT_EQ(table.flows.back(), 1000.0 * (kMaxTableColumns - 1));
  for (const std::vector<double>& row : table.values) EXPECT_EQ(row.size(), kMaxTableColumns);
}

TEST_F(FlowTables, AFlowIsJudgedByItsBalanceNotByTheLastHeadwaterSearch) {
  // Every balance converged, every refinement flag clear: the headwaters are the law's.
  m_fake.refinementFailed = true;
  m_link.settings.tailwaterIncrement = 5.0;
  FlowTable table;
  ASSERT_TRUE(ComputeCrossingTables(m_link, Crossing(), table));
  for (size_t r = 0; r < table.tailwaters.size(); ++r) {
    const double tw = table.tailwaters[r];
    for (size_t j = 0; j < table.flows.size(); ++j)
      EXPECT_NEAR(table.values[r][j],
                  std::max(kHostInlet, tw) + 0.5 * std::pow(table.flows[j], 2.0 / 3.0), 1e-9)
          << r << " " << j;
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
    ResetProjectStore();  // the variant lists live as long as the process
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
  const std::vector<std::string> lines =
      CrLfLines(ReadFileBytes(m_dir.path() + "two_crossings.table"));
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

// Every file either mode would write is tried first: one that cannot be written ends the run
// with status 3, and its reason, before anything is computed or written.
TEST_F(TableModes, AFileThatCannotBeWrittenEndsTheRunBeforeAnyComputation) {
  const std::string table = m_dir.path() + "two_crossings.table";
  const std::string firstGrid = Grid("5d1c2f6a-8e3b-4a7c-9d2e-1f0a3b4c5d6e");
  const std::string secondGrid = Grid("7a9e4b21-3c6d-4f80-a1b2-c3d4e5f60718");
  const struct {
    const char* mode;
    std::string inTheWay;                // a folder where the file should be
    std::vector<std::string> untouched;  // files that must not appear
  } cases[] = {
      {"-buildflowtwtable", table, {}},
      {"-buildhwtwtable", table, {firstGrid, secondGrid}},
      {"-buildhwtwtable", secondGrid, {table, firstGrid}},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(mkdir(c.inTheWay.c_str(), 0700), 0) << c.inTheWay;
    const int callsBefore = m_fake.calls;
    std::ostringstream err;
    std::streambuf* old = std::cerr.rdbuf(err.rdbuf());
    const int status = Run({c.mode, "HWINC", "1", "TWINC", "1"});
    std::cerr.rdbuf(old);
    EXPECT_EQ(status, kExitWriteFailed) << c.mode << " " << c.inTheWay;
    // The system's reason, not only that it failed.
    EXPECT_NE(err.str().find("The file " + c.inTheWay + " could not be written: Is a directory"),
              std::string::npos)
        << err.str();
    EXPECT_EQ(m_fake.calls, callsBefore) << c.mode << " " << c.inTheWay << ": nothing computed";
    for (const std::string& f : c.untouched) EXPECT_FALSE(std::filesystem::exists(f)) << f;
    std::filesystem::remove(c.inTheWay);
  }
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_dir.path()), {}), 1)
      << "only the project; no temporary file stays";
}

// A file is replaced as the project save replaces it: a symbolic link stays a link and its
// target gets the new text, the file's mode is kept, no temporary file stays. A grid run
// writes no table blocks and leaves the table it finds (here behind the link) as it was.
TEST_F(TableModes, TablesAndGridsKeepTheirLinksAndModes) {
  qv7test::ScopedTempDir elsewhere;
  const std::string target = elsewhere.path() + "kept.table";
  qv7test::WriteFileBytes(target, "an older table\r\n");
  ASSERT_EQ(chmod(target.c_str(), 0640), 0);
  const std::string table = m_dir.path() + "two_crossings.table";
  ASSERT_EQ(symlink(target.c_str(), table.c_str()), 0);
  const std::string grid = Grid("5d1c2f6a-8e3b-4a7c-9d2e-1f0a3b4c5d6e");
  qv7test::WriteFileBytes(grid, "an older grid\r\n");
  ASSERT_EQ(chmod(grid.c_str(), 0604), 0);
  // The project is newer than the grid: the grid is written again.
  std::filesystem::last_write_time(
      m_project, std::filesystem::last_write_time(grid) + std::chrono::seconds(1));

  ASSERT_EQ(Run({"-buildhwtwtable", "HWINC", "1", "TWINC", "1"}), kExitDone);
  EXPECT_TRUE(std::filesystem::is_symlink(table));
  EXPECT_EQ(ReadFileBytes(target), "an older table\r\n");
  EXPECT_EQ(ReadFileBytes(grid).rfind("TW\\HW\t", 0), 0u) << ReadFileBytes(grid);
  // The table modes write the whole table through the link.
  ASSERT_EQ(Run({"-buildflowtwtable", "TWINC", "2"}), kExitDone);
  EXPECT_TRUE(std::filesystem::is_symlink(table));
  EXPECT_EQ(
      ReadFileBytes(target).rfind("QV7_FLOW_TABLE\r\nUNITS EN\r\nNUMBER_OF_CROSSINGS\t4\r\n", 0),
      0u);
  struct stat st;
  ASSERT_EQ(stat(target.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  ASSERT_EQ(stat(grid.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0604u);
  for (const std::string& folder : {m_dir.path(), elsewhere.path()}) {
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      EXPECT_NE(entry.path().extension(), ".tmp") << entry.path();
    }
  }
}

// What the table modes could leave in a record of the store: its inputs as a project file
// writes them (a negative crest length set to 0 among them), and its computed state.
std::string RecordState(const ECrossing& a_record) {
  const EQV7Output& out = a_record.m_output;
  std::ostringstream state;
  const auto bits = [&](const char* a_name, const std::vector<double>& a_values) {
    state << a_name;
    for (const double v : a_values) state << ' ' << std::hexfloat << v;
    state << '\n';
  };
  state << "computed " << a_record.m_computed << " method " << out.m_crossingFlow.m_dischargeMethod
        << " flows " << out.m_crossingFlow.GetNumFlows() << " channel "
        << a_record.m_tailwaterChannel.m_channelType << ' ' << std::hexfloat
        << a_record.m_tailwaterChannel.m_invertElevation << " crest length "
        << a_record.m_roadway.m_crestLength << '\n';
  bits("user flows", out.m_crossingFlow.m_userSeries.m_yValues);
  bits("headwaters", out.m_headwaterElev);
  bits("tailwaters", out.m_TWELEV);
  bits("inlets", out.m_inletInvertElev);
  bits("outlets", out.m_outletInvertElev);
  state << "balanced";
  for (const bool b : a_record.m_balanceConverged) state << b;
  state << '\n';
  return state.str();
}

// The project's crossings and the three variant lists, written and with their state.
std::string StoreState(const std::string& a_folder) {
  std::string state;
  const std::vector<ECrossing>* lists[] = {&g_crossings, &g_reversedCrossings,
                                           &g_noOvertoppingCrossings,
                                           &g_reversedNoOvertoppingCrossings};
  for (const std::vector<ECrossing>* list : lists) {
    std::vector<ECrossing> copy = *list;
    const std::string path = a_folder + "store.qv7";
    EXPECT_TRUE(WriteProjectFile(path, copy));
    state += ReadFileBytes(path);
    for (const ECrossing& x : *list) state += RecordState(x);
  }
  return state;
}

// Neither table mode edits the store: after each run its crossings and variant lists hold
// the bits they held once the project was read and the variants built.
TEST_F(TableModes, EveryTableModeLeavesTheStoreBitEqual) {
  for (const bool grid : {false, true}) {
    ResetProjectStore();
    ASSERT_TRUE(ReadProjectFile(m_project, true).Complete());
    SetProjectFileName(m_project);
    ASSERT_TRUE(BuildCrossingVariants());
    const std::string before = StoreState(m_dir.path());
    ESharedMemoryLink link;
    link.settings.gridMode = grid;
    link.settings.projectFolder = m_dir.path();
    link.settings.projectName = "two_crossings";
    link.settings.headwaterIncrement = link.settings.tailwaterIncrement = 1.0;
    ASSERT_EQ(link.SelectTableCrossings(), "");
    std::ostringstream out;
    std::streambuf* old = std::cout.rdbuf(out.rdbuf());
    const bool built = link.BuildFlowTables();
    std::cout.rdbuf(old);
    ASSERT_TRUE(built) << (grid ? "grid" : "table");
    const std::string after = StoreState(m_dir.path());
    if (after != before) {
      // The first line that differs, not the whole store.
      std::istringstream a(before), b(after);
      std::string x, y;
      int line = 1;
      while (std::getline(a, x) && std::getline(b, y) && x == y) ++line;
      ADD_FAILURE() << (grid ? "grid" : "table") << " mode: store line " << line << " was\n"
                    << x << "\nand is\n"
                    << y;
    }
  }
}

TEST_F(TableModes, SettingsBeyondTheLimitsAreRefusedBeforeAnythingIsComputed) {
  // Mill Creek: rows from its outlet invert, 99 ft, to its crest, 108 ft, plus its 4 ft rise.
  const struct {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{"-buildflowtwtable", "TWINC", "1e-9"},
       "The table of the crossing Mill Creek would have more than 10000 rows (TWINC)"},
      // 13 ft / 0.001 ft: 13001 rows.
      {{"-buildflowtwtable", "TWINC", "0.001"}, "would have more than 10000 rows (TWINC)"},
      {{"-buildflowtwtable", "MAXELEVATIONFORTABLE", "1e308"},
       "more than 10000 rows (TWINC and MAXELEVATIONFORTABLE)"},
      {{"-buildflowtwtable", "MAXELEVATIONFORTABLE", "100000"},
       "more than 10000 rows (TWINC and MAXELEVATIONFORTABLE)"},
      {{"-buildflowtwtable", "SI", "MAXELEVATIONFORTABLE", "3100"},
       "more than 10000 rows (TWINC and MAXELEVATIONFORTABLE)"},
      // 1301 rows of 1792 flows: (Q + 1) * 1.001 from 0 up to 5000 cfs.
      {{"-buildflowtwtable", "FLOWCOEF", "1.001", "FLOWCONST", "1", "TWINC", "0.01"},
       "would have more than 1000000 cells (TWINC, FLOWCOEF and FLOWCONST)"},
      {{"-buildhwtwtable", "HWINC", "1e-6"},
       "The grid of the crossing Mill Creek would have more than 10000 columns (HWINC)"},
      {{"-buildhwtwtable", "TWINC", "1e-6"},
       "The grid of the crossing Mill Creek would have more than 10000 rows (TWINC)"},
      {{"-buildhwtwtable", "HWINC", "0.01", "TWINC", "0.001"},
       "grid of the crossing Mill Creek would have more than 1000000 cells"},
      {{"-buildflowtwtable", "FLOWCOEF", "1", "FLOWCONST", "1e-6"},
       "FLOWCOEF and FLOWCONST give more than 10000 flows up to 5000 cfs"},
      {{"-buildflowtwtable", "FLOWCOEF", "1e308"},
       "FLOWCOEF and FLOWCONST must give a second flow of at most 5000 cfs"},
      // (0 + 2501) * 2 = 5002 cfs.
      {{"-buildflowtwtable", "FLOWCOEF", "2", "FLOWCONST", "2501"},
       "a second flow of at most 5000 cfs"},
      {{"-buildflowtwtable", "MAXRECURSION", "0"}, "MAXRECURSION must be from 20 to 100000"},
      {{"-buildflowtwtable", "MAXRECURSION", "1000000"}, "MAXRECURSION must be from 20 to 100000"},
      {{"-buildhwtwtable", "MAXITERATION", "19"}, "MAXITERATION must be from 20 to 100000"},
      {{"-buildflowtwtable", "MAXITERATION", "-1"}, "MAXITERATION must be from 20 to 100000"},
      {{"-buildhwtwtable", "MINHWDEPTH", "-1e308"}, "MINHWDEPTH must be 0 or more"},
      // The full report's analyses obey the same limits; it writes nothing either.
      {{"-buildfullreport", "MAXITERATION", "5"}, "MAXITERATION must be from 20 to 100000"},
      {{"-buildfullreport", "MAXRECURSION", "-1"}, "MAXRECURSION must be from 20 to 100000"},
      // Negative values keep their sign and meet their own check.
      {{"-buildflowtwtable", "TWINC", "-1"}, "TWINC must be greater than 0"},
      {{"-buildflowtwtable", "FLOWCOEF", "-2"}, "FLOWCOEF and FLOWCONST must make the flows grow"},
      {{"-buildflowtwtable", "FLOWCONST", "-5"}, "FLOWCOEF and FLOWCONST must make the flows grow"},
      {{"-buildhwtwtable", "HWINC", "-1"}, "HWINC must be greater than 0"},
  };
  const std::string projectBytes = ReadFileBytes(m_project);
  for (const auto& c : cases) {
    std::string text;
    for (const auto& a : c.args) text += a + " ";
    SCOPED_TRACE(text);
    std::ostringstream err;
    std::streambuf* old = std::cerr.rdbuf(err.rdbuf());
    const int callsBefore = m_fake.calls;
    const int status = Run(c.args);
    std::cerr.rdbuf(old);
    EXPECT_EQ(status, kExitBadTableSetting);
    EXPECT_NE(err.str().find(c.message), std::string::npos) << err.str();
    EXPECT_EQ(m_fake.calls, callsBefore) << "nothing computed";
    std::size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(m_dir.path())) {
      (void)entry;
      ++files;
    }
    EXPECT_EQ(files, 1u) << "nothing written beside the project";
    EXPECT_EQ(ReadFileBytes(m_project), projectBytes);
  }
}

TEST_F(TableModes, ACrossingWithInputErrorsGetsNoTable) {
  const std::string original = ReadFileBytes(kExample);
  const std::string dropPipe = "STARTCULVERT         \"Drop Pipe\"";
  const std::size_t start = original.find(dropPipe);
  const std::size_t barrel = original.find("BARRELDATA", start);
  const std::size_t end = original.find("ENDCULVERT           \"Drop Pipe\"", start);
  ASSERT_TRUE(start != std::string::npos && barrel < end && end != std::string::npos);
  const std::size_t barrelEnd = original.find("\r\n", barrel);
  const struct {
    std::string project;
    const char* why;
  } cases[] = {
      {original.substr(0, barrel) +
           "BARRELDATA           4.000000   0.000000   0.012000   0.012000" +
           original.substr(barrelEnd),
       "a pipe of diameter 0"},
      {original.substr(0, start) + dropPipe + "\r\n" + original.substr(end),
       "a culvert block of its end card only"},
  };
  const std::string mill = "5d1c2f6a-8e3b-4a7c-9d2e-1f0a3b4c5d6e";
  const std::string hillside = "7a9e4b21-3c6d-4f80-a1b2-c3d4e5f60718";
  for (const auto& c : cases) {
    for (const char* mode : {"-buildflowtwtable", "-buildhwtwtable"}) {
      SCOPED_TRACE(std::string(c.why) + " " + mode);
      std::filesystem::remove(m_dir.path() + "two_crossings.table");
      std::filesystem::remove(Grid(mill));
      std::filesystem::remove(Grid(hillside));
      qv7test::WriteFileBytes(m_project, c.project);
      std::ostringstream err;
      std::streambuf* old = std::cerr.rdbuf(err.rdbuf());
      const int status = Run({mode, "TWINC", "2", "HWINC", "2"});
      std::cerr.rdbuf(old);
      EXPECT_EQ(status, kExitCrossingNotComputed);
      EXPECT_NE(
          err.str().find(
              "The crossing Hillside Drop has input errors; no table was computed for it:\n  "),
          std::string::npos)
          << err.str();
      EXPECT_EQ(err.str().find("Mill Creek"), std::string::npos) << err.str();
      const std::string table = ReadFileBytes(m_dir.path() + "two_crossings.table");
      EXPECT_EQ(table.find(hillside), std::string::npos);
      EXPECT_NE(table.find("NUMBER_OF_CROSSINGS\t2\r\n"), std::string::npos)
          << "the blocks it holds";
      if (std::string(mode) == "-buildflowtwtable") {
        EXPECT_NE(table.find("CROSSINGID\t " + mill + "-NoQV7Overtopping\r\n"), std::string::npos);
      } else {
        EXPECT_TRUE(std::filesystem::exists(Grid(mill)));
        EXPECT_FALSE(std::filesystem::exists(Grid(hillside)));
      }
    }
  }
}

// Without the shape database the analysis declines for every culvert; a table of its leftovers
// (every headwater equal to its tailwater) would read as good numbers.
TEST_F(TableModes, WithoutTheShapeDatabaseNoCrossingGetsATable) {
  qv7test::ScopedTempDir emptyFolder;
  const std::string programFolder = GetProgramFolder();
  std::vector<ShapeDbShape> loaded;
  loaded.swap(g_shapeDatabase);
  SetProgramFolder(emptyFolder.path());
  ScopeGuard restore([&] {
    SetProgramFolder(programFolder);
    g_shapeDatabase.swap(loaded);
  });
  for (const char* mode : {"-buildflowtwtable", "-buildhwtwtable"}) {
    SCOPED_TRACE(mode);
    std::ostringstream err;
    std::streambuf* old = std::cerr.rdbuf(err.rdbuf());
    const int status = Run({mode, "TWINC", "2", "HWINC", "2"});
    std::cerr.rdbuf(old);
    EXPECT_EQ(status, kExitCrossingNotComputed);
    for (const char* name : {"Mill Creek", "Hillside Drop"}) {
      EXPECT_NE(err.str().find(std::string("The crossing ") + name +
                               " has input errors; no table was computed for it:\n  " +
                               kShapeDatabaseTitle + ": " + kShapeDatabaseUnreadText),
                std::string::npos)
          << err.str();
    }
    EXPECT_EQ(ReadFileBytes(m_dir.path() + "two_crossings.table"),
              "QV7_FLOW_TABLE\r\nUNITS EN\r\nNUMBER_OF_CROSSINGS\t0\r\n");
    EXPECT_FALSE(std::filesystem::exists(Grid("5d1c2f6a-8e3b-4a7c-9d2e-1f0a3b4c5d6e")));
  }
}

TEST_F(TableModes, GridsHoldTheFlowOfEveryHeadwaterAndTailwater) {
  ASSERT_EQ(Run({"-buildhwtwtable", "HWINC", "1", "TWINC", "1"}), kExitDone);
  const std::string table = ReadFileBytes(m_dir.path() + "two_crossings.table");
  EXPECT_EQ(table, "QV7_FLOW_TABLE\r\nUNITS EN\r\nNUMBER_OF_CROSSINGS\t4\r\n") << "no blocks";

  for (const char* guid :
       {"5d1c2f6a-8e3b-4a7c-9d2e-1f0a3b4c5d6e", "7a9e4b21-3c6d-4f80-a1b2-c3d4e5f60718"}) {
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
        EXPECT_NEAR(m_fake.Headwater(q, inlet, tw), hw, 0.0051 + 1e-5 * hw)
            << "TW " << tw << " HW " << hw;
        ++flows;
      }
    }
    EXPECT_GT(flows, 20) << guid;
  }

  // A second run finds both grids newer than the project and leaves them alone.
  const std::string grid = Grid("5d1c2f6a-8e3b-4a7c-9d2e-1f0a3b4c5d6e");
  const std::string bytes = ReadFileBytes(grid);
  const auto written = std::filesystem::last_write_time(grid);
  // Only its layout is computed (an analysis in each of the two passes per crossing), never
  // a cell.
  const int callsBefore = m_fake.calls;
  const int flowCallsBefore = m_fake.flowCalls;
  ASSERT_EQ(Run({"-buildhwtwtable", "HWINC", "1", "TWINC", "1"}), kExitDone);
  EXPECT_EQ(std::filesystem::last_write_time(grid), written);
  EXPECT_EQ(ReadFileBytes(grid), bytes);
  EXPECT_EQ(m_fake.flowCalls, flowCallsBefore);
  EXPECT_LE(m_fake.calls, callsBefore + 4);

  // A project changed after the grid was written gets its grids again.
  std::filesystem::last_write_time(m_project, written + std::chrono::microseconds(1));
  ASSERT_EQ(Run({"-buildhwtwtable", "HWINC", "1", "TWINC", "1"}), kExitDone);
  EXPECT_GT(std::filesystem::last_write_time(grid), written);
  EXPECT_EQ(ReadFileBytes(grid), bytes);
  EXPECT_GT(m_fake.flowCalls, flowCallsBefore);
}

// A grid run says which grid file of which crossing it computes, and how far it has come in
// tenths of its rows, as the flow table does; a grid kept as it was is named too.
TEST_F(TableModes, TheGridModeNamesEachGridAndReportsItsProgress) {
  const auto run = [&] {
    std::ostringstream out;
    std::streambuf* old = std::cout.rdbuf(out.rdbuf());
    const int status = Run({"-buildhwtwtable", "HWINC", "1", "TWINC", "0.5"});
    std::cout.rdbuf(old);
    EXPECT_EQ(status, kExitDone);
    return out.str();
  };
  const std::string mill = Grid("5d1c2f6a-8e3b-4a7c-9d2e-1f0a3b4c5d6e");
  const std::string hillside = Grid("7a9e4b21-3c6d-4f80-a1b2-c3d4e5f60718");
  const std::string first = run();
  const std::size_t millAt = first.find("Starting Grid " + mill + " of Mill Creek.\n");
  const std::size_t hillsideAt = first.find("Starting Grid " + hillside + " of Hillside Drop.\n");
  ASSERT_NE(millAt, std::string::npos) << first;
  ASSERT_NE(hillsideAt, std::string::npos) << first;
  // Mill Creek's rows: 99 ft to below its 108 ft crest by 0.5 ft, 18 of them; a line at the
  // first row and each tenth after it, the last at 100 %.
  std::istringstream millLines(first.substr(millAt, hillsideAt - millAt));
  std::vector<double> percents;
  for (std::string line; std::getline(millLines, line);) {
    double p = 0;
    if (std::sscanf(line.c_str(), "Grid computations %lf %% completed.", &p) == 1) {
      percents.push_back(p);
    }
  }
  ASSERT_GE(percents.size(), 10u) << first;
  EXPECT_NEAR(percents.front(), 100.0 / 18, 0.05);
  EXPECT_EQ(percents.back(), 100.0);
  for (std::size_t i = 1; i < percents.size(); ++i) EXPECT_GT(percents[i], percents[i - 1]);

  const std::string again = run();
  EXPECT_NE(again.find("Grid " + mill + " of Mill Creek is up to date.\n"), std::string::npos)
      << again;
  EXPECT_EQ(again.find("Grid computations"), std::string::npos) << again;
  int kept = 0;
  for (std::size_t at = again.find("is up to date."); at != std::string::npos;
       at = again.find("is up to date.", at + 1)) {
    ++kept;
  }
  EXPECT_EQ(kept, 2) << "once per crossing, not again for its pass without overtopping";
}

// A grid newer than the project is kept only for the steps and units it was written with;
// a grid run leaves a flow table written before as it was.
TEST_F(TableModes, AKeptGridMatchesTheSettingsAskedAndAnOlderTableStays) {
  ASSERT_EQ(Run({"-buildflowtwtable", "TWINC", "2"}), kExitDone);
  const std::string tablePath = m_dir.path() + "two_crossings.table";
  const std::string table = ReadFileBytes(tablePath);
  ASSERT_NE(table.find("FORWARD_TABLE"), std::string::npos);

  const std::string grid = Grid("5d1c2f6a-8e3b-4a7c-9d2e-1f0a3b4c5d6e");
  const struct {
    std::vector<std::string> settings;
    bool kept;
    const char* why;
  } runs[] = {
      {{"HWINC", "1", "TWINC", "1"}, false, "no grid yet"},
      {{"HWINC", "1", "TWINC", "1"}, true, "the same steps"},
      {{"HWINC", "0.5", "TWINC", "1"}, false, "other headwater steps"},
      {{"HWINC", "0.5", "TWINC", "2"}, false, "other tailwater steps"},
      {{"HWINC", "0.5", "TWINC", "2", "SI"}, false, "metres"},
      {{"HWINC", "0.5", "TWINC", "2", "SI"}, true, "the same again"},
  };
  for (const auto& run : runs) {
    std::vector<std::string> args = {"-buildhwtwtable"};
    args.insert(args.end(), run.settings.begin(), run.settings.end());
    const int callsBefore = m_fake.flowCalls;
    ASSERT_EQ(Run(args), kExitDone) << run.why;
    EXPECT_EQ(m_fake.flowCalls == callsBefore, run.kept) << run.why;
    const std::vector<std::string> lines = CrLfLines(ReadFileBytes(grid));
    ASSERT_GT(lines.size(), 2u) << run.why;
    const std::vector<double> heads = Numbers(lines[0].substr(6));
    // In the units asked, as the steps are.
    EXPECT_NEAR(heads[1] - heads[0], std::stod(run.settings[1]), 1e-4) << run.why;
    EXPECT_NEAR(Numbers(lines[2])[0] - Numbers(lines[1])[0], std::stod(run.settings[3]), 1e-4)
        << run.why;
    EXPECT_EQ(ReadFileBytes(tablePath), table) << run.why;
  }
}

// Two crossings with one GUID: the second gets a GUID derived from it, the same at every
// read, so a second grid run finds its grid and writes no other; the run says so.
TEST_F(TableModes, ADuplicateGuidIsReplacedOnceAndSaid) {
  std::string text = ReadFileBytes(kExample);
  const std::string second = "7a9e4b21-3c6d-4f80-a1b2-c3d4e5f60718";
  const std::string first = "5d1c2f6a-8e3b-4a7c-9d2e-1f0a3b4c5d6e";
  text.replace(text.find(second), second.size(), first);
  qv7test::WriteFileBytes(m_project, text);
  std::string replaced;
  for (int run = 0; run < 2; ++run) {
    std::ostringstream err;
    std::streambuf* old = std::cerr.rdbuf(err.rdbuf());
    const int status = Run({"-buildhwtwtable", "HWINC", "1", "TWINC", "1"});
    std::cerr.rdbuf(old);
    ASSERT_EQ(status, kExitDone) << err.str();
    const std::string said =
        "has the GUID " + first + " of a crossing before it; its tables and grid use the GUID ";
    const std::size_t at = err.str().find(said);
    ASSERT_NE(at, std::string::npos) << err.str();
    const std::string guid = err.str().substr(at + said.size(), 36);
    if (run == 0) replaced = guid;
    EXPECT_EQ(guid, replaced) << "the same GUID at every read";
    EXPECT_TRUE(std::filesystem::exists(Grid(guid)));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_dir.path()), {}), 4)
        << "the project, its table and two grids";
  }
}

// The flow-table mode as a host starts it, on the real engine. Four tailwater rows per
// table keep it short; the sanitizer build, twenty times slower on the engine, leaves it
// to the in-process runs above.
TEST(FlowTableMode, RealEngineEndToEnd) {
#if defined(QV7_SANITIZED)
  GTEST_SKIP() << "the real-engine table run takes minutes in the sanitizer build";
#endif
  qv7test::ScopedTempDir dir;
  const std::string project = dir.path() + "two_crossings.qv7";
  qv7test::WriteFileBytes(project, ReadFileBytes(kExample));
  const qv7test::Qv7Result r =
      qv7test::RunQv7({"-buildflowtwtable", "TWINC", "10", project}, dir.path());
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_NE(
      r.out.find("\nStarting Culvert Crossing: Mill Creek (1 of 2).\nStarting Forward Table. \n"
                 "Table computations 100.0 % completed.\n"),
      std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("\nStarting Culvert Crossing: Hillside Drop (2 of 2).\n"),
            std::string::npos);
  EXPECT_NE(r.out.find("\nStarting Reverse Table. \n"), std::string::npos);
  EXPECT_EQ(ReadFileBytes(project), ReadFileBytes(kExample)) << "table modes never save";

  const std::string text = ReadFileBytes(dir.path() + "two_crossings.table");
  ASSERT_TRUE(qv7test::EveryLineEndsInCrLf(text));
  const std::vector<std::string> lines = CrLfLines(text);
  ASSERT_GT(lines.size(), 3u);
  EXPECT_EQ(lines[0], "QV7_FLOW_TABLE");
  EXPECT_EQ(lines[1], "UNITS EN");
  EXPECT_EQ(lines[2], "NUMBER_OF_CROSSINGS\t4");
  const std::string guids[] = {"5d1c2f6a-8e3b-4a7c-9d2e-1f0a3b4c5d6e",
                               "7a9e4b21-3c6d-4f80-a1b2-c3d4e5f60718"};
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
        for (size_t j = 2; j < row.size(); ++j)
          EXPECT_GE(row[j], row[j - 1]) << kind << " row " << k;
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

namespace {

// The crossings of the no-overtopping checks: a 4 ft concrete pipe, inverts 100 and 99 ft
// over 100 ft, under a paved road with its crest at 110 ft and 100 ft long, over a
// rectangular channel with its invert at 99 ft; the second adds a 2 ft pipe beside it.
ECrossing NoOvertoppingFixture(bool a_twoCulverts) {
  ECrossing x(false);
  x.m_name = a_twoCulverts ? "Two Pipes" : "One Pipe";
  x.m_culverts.push_back(qv7test::CircularCulvert("Pipe", 4.0, 100.0, 99.0));
  if (a_twoCulverts) x.m_culverts.push_back(qv7test::CircularCulvert("Small", 2.0, 100.5, 99.5));
  qv7test::SetUserFlows(x, {25.0, 75.0, 150.0});
  qv7test::SetRectangularChannel(x.m_tailwaterChannel, 10.0, 0.01, 0.035, 99.0);
  qv7test::SetPavedRoadway(x.m_roadway, 110.0);
  return x;
}
constexpr double kFixtureCrest = 110.0;  // ft

// Critical depth (ft) and the least specific energy (ft) of a flow (cfs) in a circular
// barrel of diameter d (ft), from Q^2 T = g A^3 by bisection.
double CircularCriticalEnergy(double q, double d) {
  const double g = 32.174;  // ft/s^2
  auto area = [&](double y) {
    const double theta = 2.0 * std::acos(1.0 - 2.0 * y / d);
    return d * d / 8.0 * (theta - std::sin(theta));
  };
  auto top = [&](double y) { return 2.0 * std::sqrt(y * (d - y)); };
  double lo = 1e-9, hi = d * 0.999;
  for (int k = 0; k < 200; ++k) {
    const double y = 0.5 * (lo + hi);
    (q * q * top(y) > g * std::pow(area(y), 3.0) ? lo : hi) = y;
  }
  const double yc = 0.5 * (lo + hi);
  return yc + q * q / (2.0 * g * area(yc) * area(yc));
}

class NoOvertoppingTables : public ::testing::Test {
 protected:
  void SetUp() override {
    qv7test::EnsureShapeDatabase();
    ResetProjectStore();
    ResetCommandLineOptions();
  }
  void TearDown() override {
    ResetProjectStore();
    ResetCommandLineOptions();
  }
  // The forward tables of the crossing and of its variant without overtopping.
  void Tables(const ECrossing& a_crossing, FlowTable& a_with, FlowTable& a_without) {
    ResetProjectStore();
    AddCrossing(a_crossing, qv7test::kHostGuid);
    ASSERT_TRUE(BuildCrossingVariants());
    ECrossing* with =
        const_cast<ECrossing*>(FindCrossingVariantByGuid(qv7test::HostGuid(), false, false));
    ECrossing* without =
        const_cast<ECrossing*>(FindCrossingVariantByGuid(qv7test::HostGuid(), false, true));
    ASSERT_TRUE(with && without);
    ASSERT_TRUE(ComputeCrossingTables(m_link, *with, a_with));
    ASSERT_TRUE(ComputeCrossingTables(m_link, *without, a_without));
  }
  ESharedMemoryLink m_link;
};

TEST_F(NoOvertoppingTables, BelowTheCrestTheVariantGivesTheCrossingsHeadwaters) {
#if defined(QV7_SANITIZED)
  GTEST_SKIP() << "real-engine tables take minutes in the sanitizer build";
#endif
  // Rows 99, 104, 109 and 114 ft (the top: the crest plus one rise).
  m_link.settings.tailwaterIncrement = 5.0;
  for (const bool two : {false, true}) {
    SCOPED_TRACE(two ? "two culverts" : "one culvert");
    FlowTable with, without;
    Tables(NoOvertoppingFixture(two), with, without);
    ASSERT_EQ(with.tailwaters, without.tailwaters);
    ASSERT_GE(with.tailwaters.size(), 4u);
    int below = 0;
    for (size_t r = 0; r < with.tailwaters.size(); ++r) {
      const size_t n = std::min(with.flows.size(), without.flows.size());
      ASSERT_GT(n, 10u);
      for (size_t j = 0; j < n; ++j) {
        ASSERT_EQ(with.flows[j], without.flows[j]);
        if (!(with.values[r][j] < kFixtureCrest)) continue;
        ++below;
        EXPECT_NEAR(without.values[r][j], with.values[r][j], 0.001)
            << "TW " << with.tailwaters[r] << " Q " << with.flows[j];
      }
    }
    EXPECT_GT(below, 20);
    // No headwater of the lone pipe lies below its inlet invert plus the least specific
    // energy of its flow.
    for (const FlowTable* table : {&with, &without}) {
      if (two) break;
      for (size_t j = 1; j < table->flows.size() && table->flows[j] < 200.0; ++j) {
        const double least = 100.0 + CircularCriticalEnergy(table->flows[j], 4.0);
        EXPECT_GE(table->values[0][j], least - 0.01) << "Q " << table->flows[j];
      }
    }
  }
}

// The cells of a line "header, cell, cell" of a result file.
std::vector<double> ResultCells(const std::string& a_line, const std::string& a_header) {
  std::vector<double> cells;
  if (a_line.rfind(a_header + ", ", 0) != 0) return cells;
  std::stringstream in(a_line.substr(a_header.size()));
  std::string cell;
  while (std::getline(in, cell, ',')) {
    if (!cell.empty()) cells.push_back(std::stod(cell));
  }
  return cells;
}

TEST_F(NoOvertoppingTables, CellsAgreeWithOpenRunSaveAtTheirTailwater) {
#if defined(QV7_SANITIZED)
  GTEST_SKIP() << "real-engine tables take minutes in the sanitizer build";
#endif
  m_link.settings.tailwaterIncrement = 4.0;  // rows 99, 103, 107, 111 ft
  FlowTable with, without;
  Tables(NoOvertoppingFixture(false), with, without);
  const auto column = [&](double q) {
    return static_cast<size_t>(std::find(with.flows.begin(), with.flows.end(), q) -
                               with.flows.begin());
  };
  for (const size_t row : {size_t{0}, size_t{1}}) {
    const double tw = with.tailwaters[row];
    SCOPED_TRACE("TW " + std::to_string(tw));
    // The same crossing with this constant tailwater and three of the table's flows, as the
    // program opens, runs and saves it.
    const std::vector<double> flows{0.5, 15.5, 63.5};
    ECrossing x = NoOvertoppingFixture(false);
    qv7test::SetUserFlows(x, flows);
    x.m_tailwaterChannel.m_channelType = kTailwaterConstantElevation;
    x.m_tailwaterChannel.m_invertElevation = with.tailwaters[0];  // as the table keeps it
    x.m_output.m_TWELEV.assign(1, tw);
    qv7test::ScopedTempDir dir;
    const std::string project = dir.path() + "one.qv7";
    ResetProjectStore();
    AddCrossing(x, qv7test::kHostGuid);
    ASSERT_TRUE(daWriteQV7ProjectFile(project));
    ResetProjectStore();
    const qv7test::Qv7Result r = qv7test::RunQv7({"-openrunsave", project}, dir.path());
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<double> headwaters;
    for (const std::string& line : CrLfLines(ReadFileBytes(dir.path() + "one.rst"))) {
      headwaters = ResultCells(line, "Headwater Elevation (ft)");
      if (!headwaters.empty()) break;
    }
    ASSERT_GE(headwaters.size(), flows.size());
    for (size_t k = 0; k < flows.size(); ++k) {
      const size_t j = column(flows[k]);
      ASSERT_LT(j, with.flows.size()) << flows[k];
      EXPECT_NEAR(with.values[row][j], headwaters[k], 0.006) << "Q " << flows[k];
      EXPECT_NEAR(without.values[row][j], headwaters[k], 0.006) << "Q " << flows[k];
    }
  }
}

// The reverse table of the two-crossing example's broken-back pipe turns the barrel round: the
// 4 ft pipe falls 20 ft over 60 ft and 0.5 ft over 90 ft from its inlet, so flow from the
// tailwater side rises 0.5 ft over 90 ft and then 20 ft over 60 ft, bending 18.117 degrees at
// the break (atan 1/3 - atan 0.5/90). With the tailwater over the raised outlet's crown (124 ft)
// the barrel is full: HW = TW + Sf x 150 ft + K V^2/64.4 + (1 + Ke 0.5) V^2/64.348, Sf by
// Manning (n 0.012, R 1 ft), K 0.25 x 18.117 / 22.5 = 0.2013.
TEST(ReverseTables, TheMirroredBrokenBackPipeFullByHand) {
  qv7test::EnsureShapeDatabase();
  ResetProjectStore();
  ASSERT_TRUE(ReadProjectFile(kExample, true).Complete());
  ASSERT_TRUE(BuildCrossingVariants());
  const ECrossing* mirrored = nullptr;
  for (const ECrossing& x : g_reversedNoOvertoppingCrossings)
    if (x.m_name == "Hillside Drop") mirrored = &x;
  ASSERT_NE(mirrored, nullptr);
  struct Row {
    double tailwater;  // ft
    double flow;       // cfs
    double headwater;  // ft, by hand
  };
  // 127.5 cfs: V 10.146 ft/s, Sf 0.006713; 511.5 cfs: V 40.704 ft/s, Sf 0.10804 (pi 3.14159).
  const Row rows[] = {{124.0, 127.5, 127.728}, {129.25, 511.5, 189.257}};
  for (const Row& row : rows) {
    ECrossing x = *mirrored;
    qv7test::SetUserFlows(x, {row.flow});
    x.m_tailwaterChannel.m_channelType = kTailwaterConstantElevation;
    x.m_output.m_TWELEV.assign(1, row.tailwater);
    x.m_computed = false;
    GetCrossingAnalysis().AnalyzeCrossing(x, false);
    ASSERT_FALSE(x.m_output.m_headwaterElev.empty());
    EXPECT_NEAR(x.m_output.m_headwaterElev[0], row.headwater, 0.002)
        << "TW " << row.tailwater << " Q " << row.flow;
  }
  ResetProjectStore();
}

}  // namespace

}  // namespace flow_tables_test_file
