// Host result files of one hand-filled crossing: the flow records byte for byte, the
// table and plot groups by their lines, the record rules in variants, file names.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <clocale>
#include <locale>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/settings/analysis_options.h"
#include "foundation/settings/command_line_options.h"
#include "project/project_store.h"
#include "report_fixture.h"
#include "reports/crossing_analysis.h"
#include "reports/host_result_files.h"
#include "reports/output_table_vector.h"
#include "test_support.h"
#include "ui/plot/plot.h"

namespace host_result_files_test_file {

using reporttest::MakeCrossing;

namespace {

// The profile step leaves a fixed water line; the flow jumpFlow has a hydraulic jump.
class ProfileDouble : public CrossingAnalysis {
 public:
  int ValidateCrossingData(ECrossing&, bool, bool) override { return 0; }
  void AnalyzeCrossing(ECrossing&, bool aop) override {
    ++analyses;
    aopSeen = aopSeen || aop;
  }
  void ComputeWaterSurfaceProfile(EQV7CulvertCalcs& culvert, int f, int, ECrossing& x) override {
    x.m_output.m_profilePlotDistances = profileX;
    x.m_output.m_profilePlotElevations = profileY;
    culvert.m_jumpPlotStations.clear();
    culvert.m_jumpPlotElevations.clear();
    if (f == jumpFlow) {
      culvert.m_jumpPlotStations = {40, 45};
      culvert.m_jumpPlotElevations = {100.6, 101.6};
    }
  }
  int analyses = 0;
  bool aopSeen = false;
  int jumpFlow = 0;
  std::vector<double> profileX{0, 50, 100};
  std::vector<double> profileY{101.5, 100.8, 100.2};
};

struct Written {
  std::string rst, rsql, plt;
};

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = text.find("\r\n", start);
    if (end == std::string::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

bool HasLine(const std::string& text, const std::string& line) {
  for (const std::string& l : Lines(text))
    if (l == line) return true;
  return false;
}

class HostResultFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetAnalysisOptions();
    ResetCommandLineOptions();
    ResetPlotState();
    ResetProjectStore();
    ResetHostResultFiles();
    SetCrossingAnalysis(&analysis);
    x = MakeCrossing({10, 20, 30}, 1);
    EQV7CulvertCalcs& c = x.m_culverts[0];
    c.m_rise = 4.0;
    c.m_span = 4.0;
    c.m_siteData.m_siteDataOption = 2;
    c.m_siteData.m_inletStation = 0;
    c.m_siteData.m_inletElevation = 100;
    c.m_siteData.m_outletStation = 100;
    c.m_siteData.m_outletElevation = 99;
    c.m_roadwayStation = 50;
    EQV7Output& o = x.m_output;
    o.m_inletInvertElev[0] = 100;
    o.m_outletInvertElev[0] = 99;
    x.m_roadway.m_roadwayType = 1;
    x.m_roadway.m_topWidth = 40;
    x.m_roadway.m_crestElevation = 110;
    x.m_tailwaterChannel.m_invertElevation = 98;
    const double hw[] = {102, 104, 106}, tw[] = {100, 101, 104};
    const double icd[] = {2, 3, 5}, ocd[] = {1, 4, 5}, full[] = {0, 0, 100};
    const int codes[] = {1, 2, 4};
    const char* texts[] = {"S2n", "M2c", "FFt"};
    for (int f = 0; f < 3; ++f) {
      o.m_culvertHeadwaterElev[f][0] = hw[f];
      o.m_headwaterElev[f] = hw[f];
      o.m_TWELEV[f] = tw[f];
      o.m_TICH[f][0] = icd[f];
      o.m_TOCH[f][0] = ocd[f];
      o.m_lengthFullTable[f][0] = full[f];
      o.m_flowTypeCodeTable[f][0] = codes[f];
      o.m_flowTypeTextTable[f][0] = texts[f];
      o.m_QP[f][0] = o.m_crossingFlow.GetFlowFromIndex(f);
    }
  }
  void TearDown() override {
    SetCrossingAnalysis(nullptr);
    ResetHostResultFiles();
    ResetAnalysisOptions();
    ResetCommandLineOptions();
    ResetPlotState();
    ResetProjectStore();
  }

  Written Write() {
    std::ostringstream rst, rsql, plt;
    EOutputTableVector writer;
    writer.m_crossing = &x;
    EXPECT_TRUE(writer.WriteResults(rst, rsql, plt));
    return {rst.str(), rsql.str(), plt.str()};
  }

  // The record of flow i, from its name line to its end line; empty when there is none.
  static std::string Record(const std::string& rsql, int i) {
    const std::string end = "EndFlowProfile: " + std::to_string(i) + "\r\n";
    const size_t stop = rsql.find(end);
    if (stop == std::string::npos) return "";
    const size_t start = rsql.rfind("FlowProfileName: ", stop);
    return rsql.substr(start, stop + end.size() - start);
  }

  ProfileDouble analysis;
  ECrossing x{false};
};

std::string Golden(const std::string& name) {
  return qv7test::ReadFileBytes(std::string(QV7_SOURCE_DIR) + "/tests/reports/golden/" + name);
}

TEST_F(HostResultFilesTest, TablesAndRecordsMatchTheHandWrittenFiles) {
  const Written w = Write();
  const std::string rsql = Golden("host_user_list.rsql"), rst = Golden("host_user_list.rst"),
                    plt = Golden("host_user_list.plt");
  ASSERT_FALSE(rsql.empty());
  ASSERT_FALSE(rst.empty());
  ASSERT_FALSE(plt.empty());
  EXPECT_EQ(w.rsql, rsql);
  EXPECT_EQ(w.rst, rst);
  EXPECT_EQ(w.plt, plt);
  // One analysis per profile plot; WriteResults itself computes nothing.
  EXPECT_EQ(analysis.analyses, 3);
}

TEST_F(HostResultFilesTest, GermanLocaleChangesNoNumber) {
  const Written reference = Write();
  if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) {
    if (qv7test::RunningUnderCI()) FAIL() << "the de_DE.UTF-8 locale is missing under CI";
    GTEST_SKIP() << "de_DE.UTF-8 is not installed";
  }
  const std::locale previous = std::locale::global(std::locale("de_DE.UTF-8"));
  const Written german = Write();
  std::locale::global(previous);
  std::setlocale(LC_ALL, "C");
  EXPECT_EQ(german.rst, reference.rst);
  EXPECT_EQ(german.rsql, reference.rsql);
  EXPECT_EQ(german.plt, reference.plt);
}

TEST_F(HostResultFilesTest, OpenResultStreamsWritesOneCrossingOrNothing) {
  qv7test::ScopedTempDir dir;
  EOutputTableVector writer;
  writer.m_crossing = &x;
  EOutputTableVector::SetResultFileNames(dir.path() + "missing/site.qv7");
  EXPECT_FALSE(writer.OpenResultStreams());

  g_resultPictureFiles = {"stale.bmp"};
  EOutputTableVector::SetResultFileNames(dir.path() + "site.qv7");
  EXPECT_TRUE(writer.OpenResultStreams());
  EXPECT_TRUE(g_resultPictureFiles.empty());
  EXPECT_EQ(qv7test::ReadFileBytes(dir.path() + "site.rsql"), Golden("host_user_list.rsql"));
  EXPECT_EQ(qv7test::ReadFileBytes(dir.path() + "site.rst"), Golden("host_user_list.rst"));
  EXPECT_EQ(qv7test::ReadFileBytes(dir.path() + "site.plt"), Golden("host_user_list.plt"));
}

TEST_F(HostResultFilesTest, TablesComeInKindOrderColumnByColumn) {
  const Written w = Write();
  const std::vector<std::string> lines = Lines(w.rst);
  std::vector<std::string> heads;
  for (size_t k = 0; k + 3 < lines.size(); ++k) {
    if (lines[k].rfind("Table: ", 0) == 0) {
      heads.push_back(lines[k] + "|" + lines[k + 1] + "|" + lines[k + 2] + "|" +
                      lines[k + 3].substr(0, 8));
    }
  }
  const std::vector<std::string> want = {
      "Table: 0|Culvert: 0|BrokenBack: 0|Dialog: ",
      "Table: 1|Culvert: 0|BrokenBack: 0|Dialog: ",
      "Table: 2|Culvert: 0|BrokenBack: 0|Dialog: ",
      "Table: 3|Culvert: 0|BrokenBack: 0|Dialog: ",
  };
  EXPECT_EQ(heads, want);
  // Every column line is the header, then one ", cell" per row: three flows in the culvert
  // tables, the overtopping row besides in the crossing summary.
  EXPECT_TRUE(HasLine(w.rst, "Total Discharge (cfs), 10.00, 20.00, 30.00")) << w.rst;
  // Each table ends with an empty line.
  EXPECT_EQ(w.rst.substr(w.rst.size() - 4), "\r\n\r\n");
  // No line break of a header survives.
  for (const std::string& l : lines) EXPECT_EQ(l.find('\n'), std::string::npos);
}

TEST_F(HostResultFilesTest, PlotGroupsHoldEveryFlowWithItsSeries) {
  const Written w = Write();
  const std::vector<std::string> lines = Lines(w.plt);
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(lines[0], "Crossing: Main St");
  EXPECT_EQ(lines[1], "");
  EXPECT_EQ(lines[2], "Culvert: 0");
  EXPECT_EQ(lines[3], "CulvertName: Culvert 1");
  // Records for every flow, named or not.
  for (int i = 0; i < 3; ++i) {
    const std::string n = std::to_string(i);
    EXPECT_TRUE(HasLine(w.plt, "FlowProfile: " + n)) << n;
    EXPECT_TRUE(HasLine(w.plt, "EndFlowProfile: " + n)) << n;
  }
  EXPECT_TRUE(HasLine(w.plt, "FlowProfileFlow: 20"));
  EXPECT_EQ(w.plt.substr(w.plt.size() - 17), "EndCulvert: 0\r\n\r\n");
  // The water line the profile step left, point by point in feet.
  const std::string profile =
      "Series:\tProfile\r\npoint:\t0 101.5\r\npoint:\t50 100.8\r\npoint:\t100 100.2\r\nEndSeries:\t\r\n";
  EXPECT_NE(w.plt.find(profile), std::string::npos) << w.plt;
  // Each series opens and closes.
  int open = 0, closed = 0;
  for (const std::string& l : lines) {
    open += l.rfind("Series:\t", 0) == 0;
    closed += l == "EndSeries:\t";
  }
  EXPECT_GT(open, 0);
  EXPECT_EQ(open, closed);
  // The front view and the series plots are gone once written.
  EXPECT_TRUE(g_plotList.empty());
}

TEST_F(HostResultFilesTest, RecordRulesAtTheirEdges) {
  // Headwater at the lowest roadway elevation: no freeboard, overtopping.
  x.m_output.m_culvertHeadwaterElev[0][0] = 110;
  x.m_output.m_headwaterElev[0] = 110;
  std::string r = Record(Write().rsql, 0);
  EXPECT_NE(r.find("FreeboardToSubgrade: 0\r\nOvertops: true\r\n"), std::string::npos) << r;

  // Equal control depths at a flow of 0.0005: no flow.
  x.m_output.m_crossingFlow.SetFlowAtRow(0, 0.0005);
  x.m_output.m_TICH[0][0] = 0.2;
  x.m_output.m_TOCH[0][0] = 0.2;
  r = Record(Write().rsql, 0);
  EXPECT_NE(r.find("ControllingDepth: No Flow\r\n"), std::string::npos) << r;
  x.m_output.m_crossingFlow.SetFlowAtRow(0, 10);

  // A dry culvert beside one that carries the crossing's 10 cfs has no control either, whether
  // its two depths are equal or not.
  x.m_output.m_QP[0][0] = 0.0;
  for (double ocd : {0.2, 0.5}) {
    x.m_output.m_TOCH[0][0] = ocd;
    r = Record(Write().rsql, 0);
    EXPECT_NE(r.find("ControllingDepth: No Flow\r\n"), std::string::npos) << r;
  }
  x.m_output.m_QP[0][0] = 10.0;

  // A least depth of 0.0004 over the barrel line is written as 0 and lies under the perch.
  analysis.profileY = {100.0004, 100.8, 100.2};
  r = Record(Write().rsql, 0);
  EXPECT_NE(r.find("minDepth: 0\r\nminDepthLessThanPerchDepth: true\r\n"), std::string::npos) << r;

  // The full-flow option lays the water line at the crown for every flow.
  analysis.profileY = {101.5, 100.8, 100.2};
  g_outletControlOption = 1;
  r = Record(Write().rsql, 0);
  EXPECT_NE(r.find("minDepth: 4\r\n"), std::string::npos) << r;
}

// An embedded barrel's record gives the result tables' HW/D: rise 4 ft, invert 100 ft,
// embedded 12 in, so the bed lies at 101 ft and 3 ft stay open: HW 103 is 2 / 3.
TEST_F(HostResultFilesTest, EmbeddedBarrelRatioStandsOnTheBedAndTheOpenRise) {
  x.m_culverts[0].m_embedmentDepth = 12.0;
  x.m_output.m_culvertHeadwaterElev[0][0] = 103;
  x.m_output.m_headwaterElev[0] = 103;
  const std::string r = Record(Write().rsql, 0);
  EXPECT_NE(r.find("HeadwaterToDepth: 0.666667\r\n"), std::string::npos) << r;
  // The inlet is submerged only above the crown of the whole barrel, 104 ft.
  EXPECT_NE(r.find("InletSubmerged: false\r\n"), std::string::npos) << r;
}

TEST_F(HostResultFilesTest, FreeboardAndOvertoppingStandOnTheCrossingsPool) {
  // A culvert's own headwater can sit off the crossing's (a dry culvert's is its invert plus
  // control depth): the road, crest 110 ft, sees the crossing's pool, and the headwater ratio
  // stays the culvert's own (rise 4 ft, invert 100 ft).
  const struct {
    double own, crossing;
    const char* freeboard;
    const char* overtops;
    const char* ratio;
  } cases[] = {
      {102.0, 110.5, "-0.5", "true", "0.5"},  // the pool over the road, the culvert's below
      {110.5, 108.0, "2", "false", "2.625"},  // the culvert's over the road, the pool below
      {106.0, 110.0, "0", "true", "1.5"},     // the pool at the crest
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.crossing);
    x.m_output.m_culvertHeadwaterElev[0][0] = c.own;
    x.m_output.m_headwaterElev[0] = c.crossing;
    const std::string r = Record(Write().rsql, 0);
    EXPECT_NE(r.find(std::string("HeadwaterToDepth: ") + c.ratio + "\r\nFreeboardToSubgrade: " +
                     c.freeboard + "\r\nOvertops: " + c.overtops + "\r\n"),
              std::string::npos)
        << r;
  }
}

// A row whose balance did not converge is no result: its flows may miss its total. The table
// shows the not-converged text in place of its iteration count, and its flow record and plot
// group say so; the balanced rows read as before.
TEST_F(HostResultFilesTest, ARowNotConvergedIsMarkedInTheTableTheRecordsAndThePlots) {
  const Written before = Write();
  // The last data row: the user list's middle flow has no named record.
  x.m_balanceConverged[2] = false;
  x.m_balanceIterations = {3, 4, 285};
  const Written w = Write();
  EXPECT_TRUE(HasLine(w.rst, "Iterations, 3, 4, Iterations_never_converged, Overtopping")) << w.rst;
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const bool marked =
        Record(w.rsql, i).find("FlowProfileStatus: Iterations_never_converged\r\n") !=
        std::string::npos;
    EXPECT_EQ(marked, i == 2) << Record(w.rsql, i);
    const std::string group = "FlowProfile: " + std::to_string(i) +
                              "\r\nFlowProfileFlow: " + std::to_string((i + 1) * 10) + "\r\n";
    const size_t at = w.plt.find(group);
    ASSERT_NE(at, std::string::npos) << w.plt;
    EXPECT_EQ(
        w.plt.compare(at + group.size(), 45, "FlowProfileStatus: Iterations_never_converged") == 0,
        i == 2);
  }
  // Nothing else moves: the marked file less its two lines is the unmarked one.
  std::string rsql = w.rsql, plt = w.plt;
  for (std::string* t : {&rsql, &plt}) {
    const std::string line = "FlowProfileStatus: Iterations_never_converged\r\n";
    t->erase(t->find(line), line.size());
  }
  EXPECT_EQ(rsql, before.rsql);
  EXPECT_EQ(plt, before.plt);
}

TEST_F(HostResultFilesTest, NamedRowsByDischargeMethod) {
  crossingFlow::ECrossingFlow& flows = x.m_output.m_crossingFlow;
  const struct {
    int method;
    std::vector<std::string> names;  // per data row; empty: no record
  } cases[] = {
      // The user list names its first and its last data row.
      {crossingFlow::kUserDefined, {"Minimum Flow", "", "Maximum Flow"}},
      // Minimum, design and maximum within 0.001 of the entered values.
      {crossingFlow::kMinDesignMax, {"Minimum Flow", "Design Flow", "Maximum Flow"}},
      {crossingFlow::kRecurrence, {"2 year", "", "100 year"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.method);
    flows.m_dischargeMethod = c.method;
    if (c.method == crossingFlow::kMinDesignMax) {
      // The active list is the design series, here with the same rows as the user list.
      flows.m_designSeries = flows.m_userSeries;
      flows.m_minimumFlow = 10;
      flows.m_designFlow = 20.0005;
      flows.m_maximumFlow = 30;
    }
    if (c.method == crossingFlow::kRecurrence) {
      flows.m_recurrenceSeries = flows.m_userSeries;
      flows.SetFlowNameAtRow(0, "2 year");
      flows.SetFlowNameAtRow(1, "");
      flows.SetFlowNameAtRow(2, "100 year");
    }
    ASSERT_EQ(flows.GetNumFlows(), 4);
    const std::string rsql = Write().rsql;
    for (int i = 0; i < 3; ++i) {
      const std::string r = Record(rsql, i);
      if (c.names[static_cast<size_t>(i)].empty()) {
        EXPECT_EQ(r, "") << i;
      } else {
        EXPECT_EQ(r.rfind("FlowProfileName: " + c.names[static_cast<size_t>(i)] + "\r\n", 0), 0u)
            << i << ": " << r;
      }
    }
  }
}

TEST_F(HostResultFilesTest, StemDropsOnlyATrailingExtension) {
  const struct {
    const char* path;
    const char* stem;
  } cases[] = {
      {"/data/site.qv7", "/data/site"},         {"SITE.QV7", "SITE"},
      {"x.qv7data/site.qv7", "x.qv7data/site"}, {"/data/site", "/data/site"},
      {"site.qv7.bak", "site.qv7.bak"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EOutputTableVector::SetResultFileNames(c.path);
    EXPECT_EQ(g_resultTableFileName, std::string(c.stem) + ".rst");
    EXPECT_EQ(g_resultRecordFileName, std::string(c.stem) + ".rsql");
    EXPECT_EQ(g_resultPlotFileName, std::string(c.stem) + ".plt");
  }
}

TEST_F(HostResultFilesTest, CrossingWithoutCulvertsHasOnlyItsFramingLines) {
  qv7test::ScopedTempDir dir;
  EOutputTableVector::SetResultFileNames(dir.path() + "site.qv7");
  ECrossing empty = MakeCrossing({10, 20}, 0);
  empty.m_name = "Bare";
  ASSERT_TRUE(empty.SetCrossGuidText("5d1c2f6a-8e3b-4a7c-9d2e-1f0a3b4c5d6e"));
  std::vector<ECrossing> crossings{empty};
  const HostResultStatus status = WriteHostResultFiles(crossings, false);
  EXPECT_TRUE(status.allWritten) << status.error;
  const std::string guid = "CrossingGUID: 5d1c2f6a-8e3b-4a7c-9d2e-1f0a3b4c5d6e\r\n\r\n";
  EXPECT_EQ(qv7test::ReadFileBytes(dir.path() + "site.rst"), guid + "EndCrossing\r\n");
  EXPECT_EQ(qv7test::ReadFileBytes(dir.path() + "site.rsql"),
            guid + "Crossing: Bare\r\n\r\nEndCrossing\r\n");
  EXPECT_EQ(qv7test::ReadFileBytes(dir.path() + "site.plt"),
            guid + "Crossing: Bare\r\n\r\nEndCrossing\r\n");
  EXPECT_EQ(analysis.analyses, 1);
  EXPECT_FALSE(analysis.aopSeen);
}

TEST_F(HostResultFilesTest, RefusedCrossingGetsOnlyItsFramingLinesAndNothingIsAnnounced) {
  qv7test::ScopedTempDir dir;
  EOutputTableVector::SetResultFileNames(dir.path() + "site.qv7");
  ECrossing refused = x;
  ASSERT_TRUE(refused.SetCrossGuidText("5d1c2f6a-8e3b-4a7c-9d2e-1f0a3b4c5d6e"));
  std::vector<ECrossing> crossings{refused, x};
  int checked = 0;
  testing::internal::CaptureStdout();
  const HostResultStatus status =
      WriteHostResultFiles(crossings, false, [&checked](ECrossing&) { return ++checked != 1; });
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_TRUE(status.allWritten) << status.error;
  EXPECT_EQ(status.crossingsNotComputed, 1);
  EXPECT_EQ(checked, 2);
  EXPECT_EQ(analysis.analyses, 1 + 3) << "the second crossing and its three profile plots only";
  EXPECT_EQ(out, "") << "the caller announces a success";
  const std::string framing =
      "CrossingGUID: 5d1c2f6a-8e3b-4a7c-9d2e-1f0a3b4c5d6e\r\n\r\nEndCrossing\r\n";
  for (const char* ext : {".rst", ".rsql", ".plt"})
    EXPECT_EQ(qv7test::ReadFileBytes(dir.path() + "site" + ext).rfind(framing, 0), 0u) << ext;
  EXPECT_NE(qv7test::ReadFileBytes(dir.path() + "site.rst").find("Table: 0"), std::string::npos);
}

TEST_F(HostResultFilesTest, UnopenableTableFileLeavesTheOtherFiles) {
  qv7test::ScopedTempDir dir;
  EOutputTableVector::SetResultFileNames(dir.path() + "site.qv7");
  ASSERT_EQ(mkdir((dir.path() + "site.rst").c_str(), 0700), 0);
  qv7test::WriteFileBytes(dir.path() + "site.rsql", "earlier");
  std::vector<ECrossing> crossings{x};
  const HostResultStatus status = WriteHostResultFiles(crossings, false);
  EXPECT_FALSE(status.tableFileOpened);
  EXPECT_EQ(qv7test::ReadFileBytes(dir.path() + "site.rsql"), "earlier");
  struct stat st;
  EXPECT_NE(stat((dir.path() + "site.plt").c_str(), &st), 0);
}

TEST_F(HostResultFilesTest, UnopenableTableFileWritesNothing) {
  qv7test::ScopedTempDir dir;
  EOutputTableVector::SetResultFileNames(dir.path() + "missing/site.qv7");
  std::vector<ECrossing> crossings{x};
  const HostResultStatus status = WriteHostResultFiles(crossings, false);
  EXPECT_FALSE(status.tableFileOpened);
  EXPECT_FALSE(status.allWritten);
  EXPECT_NE(status.error.find("site.rst"), std::string::npos) << status.error;
  EXPECT_EQ(analysis.analyses, 0);
}

}  // namespace

}  // namespace host_result_files_test_file
