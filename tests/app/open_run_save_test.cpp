// Open-run-save end to end on the bundled example: the program itself without a display,
// its files checked line by line and against hand hydraulics; exit statuses of failures;
// the profile pictures drawn off screen in process.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <QGuiApplication>
#include <QWindow>

#include "app/qv7_app.h"
#include "foundation/settings/analysis_options.h"
#include "foundation/settings/command_line_options.h"
#include "project/project_file.h"
#include "project/project_store.h"
#include "project/validation.h"
#include "reports/host_result_files.h"
#include "hand_hydraulics.h"
#include "test_support.h"
#include "ui/plot/plot.h"

namespace open_run_save_test_file {

// Read by the leak checker of sanitizer builds: the pictures start the drawing system in
// this process, and the system's font configuration library keeps a cache it never frees.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

namespace {

using qv7test::ReadFileBytes;
using qv7test::ScopedTempDir;
using qv7test::WriteFileBytes;

const std::string kExample =
    std::string(QV7_SOURCE_DIR) + "/examples/open_run_save/two_crossings.qv7";

using RunResult = qv7test::ProgramRun;

// qv7 of this build with no display, the per-user folders inside a_dir.
RunResult RunQv7(const std::vector<std::string>& a_args, const std::string& a_dir) {
  return qv7test::RunProgram(std::string(QV7_BINARY_DIR) + "/bin/qv7", a_args, a_dir);
}

std::vector<std::string> CrLfLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find("\r\n", start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

bool EveryLineEndsInCrLf(const std::string& text) {
  for (size_t k = 0; k < text.size(); ++k)
    if (text[k] == '\n' && (k == 0 || text[k - 1] != '\r')) return false;
  return !text.empty() && text.back() == '\n';
}

// The cells of a column line "header, cell, cell".
std::vector<double> Cells(const std::string& line, const std::string& header) {
  std::vector<double> cells;
  if (line.rfind(header + ", ", 0) != 0) return cells;
  std::stringstream in(line.substr(header.size()));
  std::string cell;
  while (std::getline(in, cell, ',')) {
    if (cell.empty()) continue;
    cells.push_back(std::stod(cell));
  }
  return cells;
}

class OpenRunSaveRun : public ::testing::Test {
 protected:
  void SetUp() override {
    m_project = m_dir.path() + "two_crossings.qv7";
    WriteFileBytes(m_project, ReadFileBytes(kExample));
  }
  std::string File(const std::string& ext) const {
    return ReadFileBytes(m_dir.path() + "two_crossings" + ext);
  }
  ScopedTempDir m_dir;
  std::string m_project;
};

TEST(OpenRunSaveExample, ReadsAsTwoValidCrossings) {
  ResetProjectStore();
  ASSERT_TRUE(daReadQV7ProjectFile(kExample, false));
  ASSERT_EQ(GetCrossingCount(), 2);
  const ECrossing& pipes = GetCrossing(0);
  EXPECT_EQ(pipes.m_culverts.size(), 2u);
  EXPECT_EQ(pipes.m_tailwaterChannel.m_channelType, 1);  // rectangular
  const ECrossing& drop = GetCrossing(1);
  ASSERT_EQ(drop.m_culverts.size(), 1u);
  EXPECT_EQ(drop.m_culverts[0].m_brokenBackData.m_brokenBackType, 1);
  for (int i = 0; i < 2; ++i) {
    std::vector<std::string> titles, messages;
    const bool problems = ValidateCrossingData(GetCrossing(i), titles, messages, false, false);
    EXPECT_FALSE(problems) << GetCrossing(i).m_name << ": "
                           << (messages.empty() ? std::string() : messages.front());
  }
  ResetProjectStore();
}

TEST_F(OpenRunSaveRun, ExampleWritesTheThreeFilesAndSavesTheProject) {
  const RunResult r = RunQv7({"-openrunsave", m_project}, m_dir.path());
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(r.out.rfind("QV-7 Commandline called with following arguments:\n\topenrunsave\t" +
                            m_project + "\n",
                        0),
            0u)
      << r.out;
  size_t successes = 0;
  for (size_t at = r.out.find("QV-7 Has Run and written its files successfully!\n");
       at != std::string::npos;
       at = r.out.find("QV-7 Has Run and written its files successfully!\n", at + 1))
    ++successes;
  EXPECT_EQ(successes, 2u);

  const std::string rst = File(".rst"), rsql = File(".rsql"), plt = File(".plt");
  for (const std::string* f : {&rst, &rsql, &plt}) EXPECT_TRUE(EveryLineEndsInCrLf(*f));
  const struct {
    const char* guid;
    const char* name;
  } crossings[] = {{"5d1c2f6a-8e3b-4a7c-9d2e-1f0a3b4c5d6e", "Mill Creek"},
                   {"7a9e4b21-3c6d-4f80-a1b2-c3d4e5f60718", "Hillside Drop"}};
  for (const auto& c : crossings) {
    const std::string guid = std::string("CrossingGUID: ") + c.guid + "\r\n\r\n";
    for (const std::string* f : {&rst, &rsql, &plt}) EXPECT_NE(f->find(guid), std::string::npos);
    const std::string name = std::string("Crossing: ") + c.name + "\r\n\r\n";
    EXPECT_NE(rsql.find(name), std::string::npos) << c.name;
    EXPECT_NE(plt.find(name), std::string::npos) << c.name;
  }
  for (const std::string* f : {&rst, &rsql, &plt}) {
    int ends = 0;
    for (const std::string& l : CrLfLines(*f)) ends += l == "EndCrossing";
    EXPECT_EQ(ends, 2);
  }

  // Tables in kind order, per culvert; two section tables for the broken-back pipe.
  std::string order;
  for (const std::string& l : CrLfLines(rst)) {
    if (l.rfind("CrossingGUID: ", 0) == 0) order += "|";
    if (l.rfind("Table: ", 0) == 0) order += l.substr(7);
  }
  EXPECT_EQ(order, "|0112233|01233");
  EXPECT_NE(rst.find("Table: 3\r\nCulvert: 0\r\nBrokenBack: 1\r\n"), std::string::npos);

  // The broken-back Critical series has its gap pair.
  const size_t hill = plt.find("Crossing: Hillside Drop");
  ASSERT_NE(hill, std::string::npos);
  const size_t critical = plt.find("Series:\tCritical\r\n", hill);
  ASSERT_NE(critical, std::string::npos);
  const size_t end = plt.find("EndSeries:", critical);
  EXPECT_NE(plt.substr(critical, end - critical).find("point:\t-999 -999\r\n"), std::string::npos);
  EXPECT_NE(plt.find("point:\t"), std::string::npos);

  // The project was written again by the program's own writer.
  const std::string saved = ReadFileBytes(m_project);
  EXPECT_NE(saved, ReadFileBytes(kExample));
  EXPECT_EQ(saved.rfind("QV7PROJECTFILE80\r\n", 0), 0u);
  EXPECT_NE(saved.find("7a9e4b21-3c6d-4f80-a1b2-c3d4e5f60718"), std::string::npos);
}

// A crossing of a thousand profile rows says how far its results have come, in tenths of its
// rows as the flow tables report theirs; the example's two short crossings print nothing more
// than the call and the two successes.
TEST_F(OpenRunSaveRun, ALongFlowListReportsItsProgressAndShortCrossingsNothingNew) {
  const RunResult example = RunQv7({"-openrunsave", m_project}, m_dir.path());
  ASSERT_EQ(example.status, 0) << example.out << example.err;
  const std::string success = "QV-7 Has Run and written its files successfully!\n";
  EXPECT_EQ(example.out, "QV-7 Commandline called with following arguments:\n\topenrunsave\t" +
                             m_project + "\n" + success + success);

  // The one-pipe fixture with 1,000 user flows from 10 to 150 cfs.
  std::string text = ReadFileBytes(std::string(QV7_SOURCE_DIR) + "/bench/data/one_pipe.qv7");
  const std::size_t first = text.find("DISCHARGEXYUSER ");
  const std::size_t lastName = text.rfind("DISCHARGEXYUSER_NAME");
  ASSERT_NE(first, std::string::npos);
  ASSERT_NE(lastName, std::string::npos);
  std::string flows = "DISCHARGEXYUSER      1000\r\n";
  for (int k = 0; k < 1000; ++k) {
    char card[64];
    std::snprintf(card, sizeof card, "DISCHARGEXYUSER_Y    %f\r\n", 10.0 + 140.0 * k / 999.0);
    flows += std::string(card) + "DISCHARGEXYUSER_NAME \"\"\r\n";
  }
  text.replace(first, text.find('\n', lastName) + 1 - first, flows);
  const std::string project = m_dir.path() + "long_list.qv7";
  WriteFileBytes(project, text);
  const RunResult r = RunQv7({"-openrunsave", project}, m_dir.path());
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  const std::size_t start = r.out.find("Starting Results of Mill Creek.\n");
  ASSERT_NE(start, std::string::npos) << r.out;
  std::istringstream lines(r.out.substr(start));
  std::vector<double> percents;
  for (std::string line; std::getline(lines, line);) {
    double p = 0.0;
    if (std::sscanf(line.c_str(), "Profile computations %lf %% completed.", &p) == 1)
      percents.push_back(p);
  }
  // A line at the first of the 1,000 rows and at each tenth after it, the last at 100 %.
  ASSERT_EQ(percents.size(), 11u) << r.out;
  EXPECT_DOUBLE_EQ(percents.front(), 0.1);
  EXPECT_DOUBLE_EQ(percents.back(), 100.0);
  for (std::size_t i = 1; i < percents.size(); ++i) EXPECT_GT(percents[i], percents[i - 1]);
  EXPECT_LT(r.out.find("Profile computations 100.0 % completed.\n"), r.out.find(success));
}

TEST_F(OpenRunSaveRun, ResultsAgreeWithTheEnteredFlowsAndManning) {
  const RunResult r = RunQv7({"-openrunsave", m_project}, m_dir.path());
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<std::string> lines = CrLfLines(File(".rst"));
  std::vector<std::vector<double>> totals;
  for (const std::string& l : lines) {
    std::vector<double> cells = Cells(l, "Total Discharge (cfs)");
    if (!cells.empty()) totals.push_back(cells);
  }
  // The crossing summaries list the entered flows, then the overtopping flow.
  std::vector<double> first, second;
  bool inMill = true;
  for (const std::string& l : lines) {
    if (l == "CrossingGUID: 7a9e4b21-3c6d-4f80-a1b2-c3d4e5f60718") inMill = false;
    std::vector<double> tw = Cells(l, "Tailwater Depth (ft)");
    if (!tw.empty() && inMill && first.empty()) first = tw;
    std::vector<double> t = Cells(l, "Total Discharge (cfs)");
    if (!t.empty() && !inMill && second.empty()) second = t;
  }
  ASSERT_FALSE(totals.empty());
  ASSERT_GE(totals[0].size(), 4u);
  EXPECT_DOUBLE_EQ(totals[0][0], 25.0);
  EXPECT_DOUBLE_EQ(totals[0][1], 75.0);
  EXPECT_DOUBLE_EQ(totals[0][2], 150.0);
  ASSERT_GE(second.size(), 3u);
  EXPECT_DOUBLE_EQ(second[0], 20.0);
  EXPECT_DOUBLE_EQ(second[1], 60.0);
  EXPECT_DOUBLE_EQ(second[2], 100.0);

  // Rectangular channel 10 ft wide, n 0.035, slope 0.01, carrying the crossing's flow.
  ASSERT_EQ(first.size(), 3u);
  const double flows[] = {25.0, 75.0, 150.0};
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(first[static_cast<size_t>(i)],
                qv7test::RectangularNormalDepth(flows[i], 10.0, 0.035, 0.01), 0.01)
        << flows[i];
  }
}

TEST_F(OpenRunSaveRun, FailuresHaveTheirOwnStatus) {
  // A project that is not there: its message, no results, status 2.
  const std::string missing = m_dir.path() + "absent.qv7";
  RunResult r = RunQv7({"-openrunsave", missing}, m_dir.path());
  EXPECT_EQ(r.status, 2) << r.out << r.err;
  EXPECT_NE(r.err.find(missing), std::string::npos) << r.err;
  EXPECT_EQ(r.out.find("successfully"), std::string::npos);
  // Nothing is written for a project that was not read.
  struct stat info;
  EXPECT_NE(stat((m_dir.path() + "absent.rst").c_str(), &info), 0);

  // A folder where the table file goes: status 3, and the project is not rewritten.
  ASSERT_EQ(mkdir((m_dir.path() + "two_crossings.rst").c_str(), 0700), 0);
  r = RunQv7({"-openrunsave", m_project}, m_dir.path());
  EXPECT_EQ(r.status, 3) << r.out << r.err;
  EXPECT_NE(r.err.find("two_crossings.rst"), std::string::npos) << r.err;
  EXPECT_EQ(ReadFileBytes(m_project), ReadFileBytes(kExample));
}

TEST(OpenRunSaveStart, WithoutAProjectNothingIsWritten) {
  ResetCommandLineOptions();
  ResetHostResultFiles();
  EXPECT_EQ(StartUp({"-openrunsave"}), kExitProjectUnreadable);
  EXPECT_EQ(StartUp({"-openrunsaveplots", "-NoFlow"}), kExitProjectUnreadable);
  struct stat info;
  EXPECT_NE(stat("openrunsave.rst", &info), 0);
  EXPECT_NE(stat("openrunsaveplots.rst", &info), 0);
  EXPECT_NE(stat("NoFlow.rst", &info), 0);
  ResetCommandLineOptions();
  ResetAnalysisOptions();
  ResetHostResultFiles();
}

// A 900 x 645 bitmap.
void ExpectProfileBitmap(const std::string& path) {
  SCOPED_TRACE(path);
  const std::string bmp = ReadFileBytes(path);
  ASSERT_GE(bmp.size(), 26u);
  EXPECT_EQ(bmp.substr(0, 2), "BM");
  auto le32 = [&bmp](size_t at) {
    return static_cast<int>(static_cast<unsigned char>(bmp[at]) |
                            static_cast<unsigned char>(bmp[at + 1]) << 8 |
                            static_cast<unsigned char>(bmp[at + 2]) << 16 |
                            static_cast<unsigned char>(bmp[at + 3]) << 24);
  };
  EXPECT_EQ(le32(18), 900);
  EXPECT_EQ(std::abs(le32(22)), 645);
}

std::vector<std::string> BitmapsIn(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    if (entry.path().extension() == ".bmp") names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

void ResetForPictures() {
  ResetCommandLineOptions();
  ResetAnalysisOptions();
  ResetProjectStore();
  ResetHostResultFiles();
  ResetPlotState();
}

// One picture per crossing, culvert and profile row, none replacing another: the example's
// Mill Creek has two culverts and Hillside Drop one, each with three profile rows.
TEST_F(OpenRunSaveRun, PicturesForEveryCrossingCulvertAndProfileRowWithoutAWindow) {
  ResetForPictures();
  EXPECT_EQ(StartUp({"-openrunsaveplots", m_project}), kExitDone);
  std::vector<std::string> expected;
  for (const auto& [crossing, culverts] : {std::pair{0, 2}, std::pair{1, 1}})
    for (int c = 0; c < culverts; ++c)
      for (int i = 0; i < 3; ++i)
        expected.push_back("two_crossings--Crossing" + std::to_string(crossing) + "--Culvert" +
                           std::to_string(c) + "--WaterProfile" + std::to_string(i) + ".bmp");
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(BitmapsIn(m_dir.path()), expected);
  EXPECT_EQ(g_resultPictureFiles.size(), 9u);
  for (const std::string& name : expected) ExpectProfileBitmap(m_dir.path() + name);
  // Hillside Drop's profile is not Mill Creek's.
  EXPECT_NE(ReadFileBytes(m_dir.path() + "two_crossings--Crossing0--Culvert0--WaterProfile2.bmp"),
            ReadFileBytes(m_dir.path() + "two_crossings--Crossing1--Culvert0--WaterProfile2.bmp"));
  EXPECT_TRUE(g_plotList.empty());
  EXPECT_EQ(GetCrossingCount(), 0);
  ASSERT_NE(QGuiApplication::instance(), nullptr);  // the pictures needed the drawing system
  EXPECT_TRUE(QGuiApplication::allWindows().isEmpty());
  ResetForPictures();
}

// A project of one crossing keeps the names hosts know.
TEST_F(OpenRunSaveRun, AProjectOfOneCrossingKeepsThePictureNamesWithoutACrossingNumber) {
  ResetForPictures();
  ASSERT_TRUE(daReadQV7ProjectFile(m_project, false));
  ASSERT_TRUE(DeleteCrossing(1));
  const std::string single = m_dir.path() + "mill.qv7";
  ASSERT_TRUE(daWriteQV7ProjectFile(single));
  std::filesystem::remove(m_project);
  ResetForPictures();
  EXPECT_EQ(StartUp({"-openrunsaveplots", single}), kExitDone);
  std::vector<std::string> expected;
  for (int c = 0; c < 2; ++c)
    for (int i = 0; i < 3; ++i)
      expected.push_back("mill--Culvert" + std::to_string(c) + "--WaterProfile" +
                         std::to_string(i) + ".bmp");
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(BitmapsIn(m_dir.path()), expected);
  for (const std::string& name : expected) ExpectProfileBitmap(m_dir.path() + name);
  ResetForPictures();
}

}  // namespace

}  // namespace open_run_save_test_file
