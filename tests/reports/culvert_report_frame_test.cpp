// The report frame on the hand-made fixtures: which sections a list of names writes, in what
// order and at what heading level, read back from the script's heading lines; the report title;
// the AOP and low-flow sections from their records; the empty crossing list.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "aop_data/low_flow_data.h"
#include "aop_data/reach_data.h"
#include "culvert_report_fixture.h"
#include "foundation/settings/analysis_options.h"
#include "foundation/files/files_folders.h"
#include "project/project_file.h"
#include "reports/crossing_analysis.h"
#include "reports/culvert_report_frame.h"
#include "reports/report_writer.h"
#include "script_lines.h"
#include "support/crossing_fixtures.h"
#include "support/scripted_desktop.h"
#include "support/scripted_messages.h"
#include "support/test_support.h"

namespace culvert_report_frame_test_file {

namespace {

using namespace reporttest;

const std::string kTitle = "QV-7 Culvert Analysis Report";
const std::string kDateLine = "WRITE_PARAGRAPH\t\"Date of the Run: ";

std::string H(const std::string& text, int level) {
  return "WRITE_HEADING\t\"" + text + "\"\t" + std::to_string(level);
}

class CountingAnalysis : public CrossingAnalysis {
 public:
  int ValidateCrossingData(ECrossing&, bool, bool) override { return 0; }
  void AnalyzeCrossing(ECrossing& crossing, bool) override { analysed.push_back(crossing.m_name); }
  void ComputeWaterSurfaceProfile(EQV7CulvertCalcs&, int, int, ECrossing&) override {}
  std::vector<std::string> analysed;
};

class CulvertReportFrame : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { qv7test::EnsureShapeDatabase(); }
  void SetUp() override {
    Reset();
    SetCrossingAnalysis(&analysis);
  }
  void TearDown() override {
    SetCrossingAnalysis(nullptr);
    Reset();
  }
  static void Reset() {
    ResetAnalysisOptions();
    ResetFilesFolders();
    g_projectNotes.clear();
    g_projectTitle.clear();
    g_projectDesigner.clear();
  }

  // The report beside <dir>/Frame.docx, not finished: the script's body lines.
  std::vector<std::string> Body(const std::vector<std::string>& sections,
                                std::vector<ECrossing*> crossings) {
    // The script of an earlier call goes first: a writer never replaces one it finds.
    std::filesystem::remove_all(dir.path() + "Frame");
    EXPECT_TRUE(WriteCulvertReport(document, kReportWord, std::move(crossings), sections, false,
                                   ScriptPlace::BesideDocument, false));
    const std::string bytes = qv7test::ReadFileBytes(script);
    EXPECT_GE(bytes.size(), 12u);
    if (bytes.size() >= 12) {
      EXPECT_EQ(bytes.substr(bytes.size() - 12), "END_REPORT\r\n");
    }
    // The run's date under the title is the day's: its own test reads it.
    std::vector<std::string> lines = BodyLines(script);
    lines.erase(std::remove_if(lines.begin(), lines.end(),
                               [](const std::string& l) { return l.rfind(kDateLine, 0) == 0; }),
                lines.end());
    return lines;
  }
  std::vector<std::string> Headings(const std::vector<std::string>& sections,
                                    std::vector<ECrossing*> crossings) {
    std::vector<std::string> out;
    for (const std::string& line : Body(sections, std::move(crossings)))
      if (line.rfind("WRITE_HEADING", 0) == 0) out.push_back(line);
    return out;
  }

  qv7test::ScopedTempDir dir;
  const std::string document = dir.path() + "Frame.docx";
  const std::string script = dir.path() + "Frame/Frame.rpt";
  CountingAnalysis analysis;
  ECrossing a = FixtureA();  // culverts "Pipe" and "Box"
  ECrossing b = FixtureB();  // culverts "Embedded Pipe" and "Ellipse"
  ECrossing c = FixtureC();  // culvert "Pipe C"
};

// All culvert sections of a crossing as one block at the first culvert name, culvert by
// culvert; crossing sections where their names stand; one table counter for the report.
TEST_F(CulvertReportFrame, CulvertSectionsFormOneBlockPerCrossingAndTablesCountOn) {
  b.m_computed = false;
  const std::vector<std::string> headings =
      Headings({"Crossing Summary Table", "Culvert Data", "Tailwater Data", "Site Data"}, {&a, &b});
  const std::vector<std::string> expected = {
      H(kTitle, 0),
      H("Crossing: Crossing A", 1),
      H("Crossing Discharge Data", 2),
      H("Table 1 - Summary of Culvert Flows at crossing: Crossing A", 3),
      H("Culvert: Pipe", 2),
      H("Culvert Data Summary - Pipe", 3),
      H("Site Data - Pipe", 3),
      H("Culvert: Box", 2),
      H("Culvert Data Summary - Box", 3),
      H("Site Data - Box", 3),
      H("Tailwater Channel Data for Crossing: Crossing A", 2),
      H("Crossing: Crossing B", 1),
      H("Crossing Discharge Data", 2),
      H("Table 2 - Summary of Culvert Flows at crossing: Crossing B", 3),
      H("Culvert: Embedded Pipe", 2),
      H("Culvert Data Summary - Embedded Pipe", 3),
      H("Site Data - Embedded Pipe", 3),
      H("Culvert: Ellipse", 2),
      H("Culvert Data Summary - Ellipse", 3),
      H("Site Data - Ellipse", 3),
      H("Tailwater Channel Data for Crossing: Crossing B", 2),
  };
  EXPECT_EQ(headings, expected);
  // Only the crossing without results is analysed.
  EXPECT_EQ(analysis.analysed, std::vector<std::string>{"Crossing B"});
}

// Where the report's title goes.
TEST_F(CulvertReportFrame, TheTitleIsWrittenOnceWhereTheListPutsIt) {
  // Alone, the culvert summary table does not hold the title back; the key to its flow types
  // follows the last crossing.
  EXPECT_EQ(
      Headings({"Culvert Summary Tables"}, {&c}),
      (std::vector<std::string>{H(kTitle, 0), H("Crossing: Crossing C", 1), H("Culvert: Pipe C", 2),
                                H("Table 1 - Culvert Summary Table: Pipe C", 3),
                                H("Key to the Flow Type Codes", 1)}));

  // The headwater table first among others: the title on its landscape page.
  std::vector<std::string> body = Body({"Project Headwater Summary Table", "Crossing Notes"}, {&a});
  ASSERT_GE(body.size(), 4u);
  EXPECT_EQ(body[0], "CHANGE_ORIENTATION");
  EXPECT_EQ(body[1].rfind("CHANGE_MARGIN ", 0), 0u) << body[1];
  EXPECT_EQ(body[2], H(kTitle, 0));
  EXPECT_EQ(body[3], H("Table 1 - Project Headwater Table", 1));
  EXPECT_EQ(std::count(body.begin(), body.end(), H(kTitle, 0)), 1);

  // Held back for a culvert table that never comes: still written, last.
  ECrossing bare = FixtureC();
  bare.m_culverts.clear();
  body = Body({"Culvert Summary Tables", "Crossing Notes"}, {&bare});
  ASSERT_FALSE(body.empty());
  EXPECT_EQ(body.back(), H(kTitle, 0));
  EXPECT_EQ(std::count(body.begin(), body.end(), H(kTitle, 0)), 1);
}

// Under the title the project's title and designer and the run's date; each crossing's and
// culvert's part opens with a heading naming it, on the page its first section starts on
// (after a page turn, never left alone before it); empty notes leave no bare heading.
TEST_F(CulvertReportFrame, EachPartIsNamedWhereItStartsAndEmptyNotesWriteNothing) {
  g_projectTitle = "Route 9 widening";
  g_projectDesigner = "J. Engineer";
  a.m_notes = " \r\n";  // nothing printable
  c.m_notes.clear();
  std::filesystem::remove_all(dir.path() + "Frame");
  ASSERT_TRUE(WriteCulvertReport(document, kReportWord, {&a, &c},
                                 {"Crossing Notes", "Culvert Notes", "Culvert Summary Tables"},
                                 false, ScriptPlace::BesideDocument, false));
  const std::vector<std::string> body = BodyLines(script);
  ASSERT_GE(body.size(), 6u);
  EXPECT_EQ(body[0], H(kTitle, 0));
  EXPECT_EQ(body[1], "WRITE_PARAGRAPH\t\"Project Title: Route 9 widening\"");
  EXPECT_EQ(body[2], "WRITE_PARAGRAPH\t\"Designer: J. Engineer\"");
  ASSERT_EQ(body[3].rfind(kDateLine, 0), 0u) << body[3];
  const std::string date = body[3].substr(kDateLine.size(), 10);
  EXPECT_TRUE(
      date.size() == 10 && date[4] == '-' && date[7] == '-' &&
      std::all_of(date.begin(), date.end(), [](char ch) { return ch == '-' || std::isdigit(ch); }))
      << date;

  for (const ECrossing* x : {&a, &c}) {
    const auto crossing = std::find(body.begin(), body.end(), H("Crossing: " + x->m_name, 1));
    ASSERT_NE(crossing, body.end()) << x->m_name;
    for (const EQV7CulvertCalcs& culvert : x->m_culverts) {
      const auto at = std::find(crossing, body.end(), H("Culvert: " + culvert.m_name, 2));
      ASSERT_NE(at, body.end()) << culvert.m_name;
      // Its first section's heading follows at once: a page turn for the summary table goes
      // before the culvert's heading, never between the two.
      ASSERT_LT(at + 1, body.end());
      EXPECT_EQ(at[1].rfind("WRITE_HEADING\t", 0), 0u)
          << culvert.m_name << " heading followed by " << at[1];
    }
  }
  for (const std::string& line : body)
    EXPECT_EQ(line.find("Crossing Notes"), std::string::npos) << line;
  long noted = 0;
  for (const ECrossing* x : {&a, &c})
    for (const EQV7CulvertCalcs& culvert : x->m_culverts) noted += culvert.m_notes.empty() ? 0 : 1;
  EXPECT_GT(noted, 0);
  EXPECT_EQ(std::count(body.begin(), body.end(), H("Culvert Notes", 3)), noted);
}

// A table followed by another table leaves the page landscape for it: one turn fewer.
TEST_F(CulvertReportFrame, ATableFollowedByATableKeepsTheLandscapePage) {
  struct Case {
    std::vector<std::string> sections;
    long turns;  // CHANGE_ORIENTATION lines
  };
  const Case cases[] = {
      {{"Project Headwater Summary Table", "Culvert Summary Tables"}, 3},
      {{"Project Headwater Summary Table", "Crossing Notes", "Culvert Summary Tables"}, 4},
      {{"Culvert Summary Tables", "Culvert Summary Tables"}, 3},
      {{"Culvert Summary Tables", "Culvert Notes", "Culvert Summary Tables"}, 4},
  };
  for (const Case& k : cases) {
    const std::vector<std::string> body = Body(k.sections, {&c});
    EXPECT_EQ(std::count(body.begin(), body.end(), "CHANGE_ORIENTATION"), k.turns) << k.sections[1];
  }
}

// A script kept beside the document needs the folder named after it; one that is run at once
// works in a folder of its own, which needs only the document's folder.
TEST_F(CulvertReportFrame, AScriptThatCannotBeWrittenIsReported) {
  qv7test::WriteFileBytes(dir.path() + "Frame", "a file where the script's folder goes");
  {
    qv7test::ScriptedMessages messages;
    messages.ExpectContaining("Could not create the folder");
    EXPECT_FALSE(WriteCulvertReport(document, kReportWord, {&c}, {"Crossing Notes"}, false,
                                    ScriptPlace::BesideDocument, false));
    EXPECT_TRUE(messages.AllConsumed());
  }
  {
    qv7test::ScriptedMessages messages;
    messages.ExpectContaining("Could not create a working folder for the report");
    EXPECT_FALSE(WriteCulvertReport(dir.path() + "no such folder/Frame.docx", kReportWord, {&c},
                                    {"Crossing Notes"}, false, ScriptPlace::BesideDocument, true));
    EXPECT_TRUE(messages.AllConsumed());
  }
  EXPECT_EQ(qv7test::ReadFileBytes(dir.path() + "Frame"), "a file where the script's folder goes");
}

TEST_F(CulvertReportFrame, ProjectSectionsOnceCulvertLevelsAndNamesMatchedExactly) {
  g_projectNotes = "Bridge replacement.";
  std::vector<std::string> body =
      Body({"Project Notes", "Project Units", "Project Notes", "Crossing Notes", "Project Units"},
           {&a, &b});
  auto count = [&body](const std::string& line) {
    return std::count(body.begin(), body.end(), line);
  };
  EXPECT_EQ(count(H("Project Notes", 2)), 1);
  EXPECT_EQ(count("WRITE_PARAGRAPH\t\"Project Units: U.S. Customary Units\""), 1);
  // Only a crossing with notes has the heading.
  EXPECT_EQ(count(H("Crossing Notes", 2)),
            (a.m_notes.empty() ? 0 : 1) + (b.m_notes.empty() ? 0 : 1));

  struct Case {
    std::vector<std::string> sections;
    std::vector<std::string> headings;
  };
  const std::vector<Case> cases = {
      // Box has no notes: no bare heading, and no culvert heading with nothing under it.
      {{"Culvert Notes"},
       {H(kTitle, 0), H("Crossing: Crossing A", 1), H("Culvert: Pipe", 2), H("Culvert Notes", 3)}},
      {{"Culvert Notes", "Site Data"},
       {H(kTitle, 0), H("Crossing: Crossing A", 1), H("Culvert: Pipe", 2), H("Culvert Notes", 3),
        H("Site Data - Pipe", 3), H("Culvert: Box", 2), H("Site Data - Box", 3)}},
      // A repeated culvert name: the block is written once.
      {{"Culvert Notes", "Culvert Notes"},
       {H(kTitle, 0), H("Crossing: Crossing A", 1), H("Culvert: Pipe", 2), H("Culvert Notes", 3),
        H("Culvert Notes", 3)}},
      // Neither another case nor other blanks, nor "Project Data", reach a writer.
      {{"culvert notes", "Culvert  Notes", " Crossing Notes", "Project Data", "Roadway"},
       {H(kTitle, 0)}},
  };
  for (const Case& k : cases) {
    body = Body(k.sections, {&a});
    std::vector<std::string> headings;
    for (const std::string& line : body)
      if (line.rfind("WRITE_HEADING", 0) == 0) headings.push_back(line);
    EXPECT_EQ(headings, k.headings) << k.sections.front();
  }
  EXPECT_EQ(body, std::vector<std::string>{H(kTitle, 0)}) << "unknown names write nothing at all";
}

// The AOP and low-flow sections through the records' own writers: each record pointed at its
// crossing and computed before each of its sections, written in the list's order, crossing by
// crossing; a crossing without the record, and a name in the wrong case, write nothing.
TEST_F(CulvertReportFrame, AopAndLowFlowSectionsComeFromTheRecordsAndOnlyWithData) {
  a.m_output.m_reachData = std::make_shared<AOP::ReachData>();
  b.m_output.m_lowFlowData = std::make_shared<AOP::LowFlowData>();
  const std::vector<std::string> body = Body(
      {"AOP: Stream Simulation", "Low Flow Hydraulics", "AOP: Cross-Sections", "AOP: Gradations",
       "Low Flow Hydraulics: Gradations", "Low Flow Hydraulics: Plots", "aop: gradations"},
      {&a, &b, &c});
  EXPECT_EQ(a.m_output.m_reachData->m_crossing, &a);
  EXPECT_EQ(b.m_output.m_lowFlowData->m_crossing, &b);

  // The same records written straight by their members.
  AOP::ReachData reach;
  AOP::LowFlowData lowFlow;
  reach.m_crossing = &a;
  lowFlow.m_crossing = &b;
  EReportWriter writer(dir.path() + "Direct.docx", kReportWord);
  ASSERT_TRUE(writer.BeginReport(ScriptPlace::BesideDocument));
  writer.WriteHeading(kTitle, 0);
  // In the culvert report each record's sections stand under their crossing's heading.
  writer.WriteHeading("Crossing: Crossing A", 1);
  writer.m_headingOffset = 1;
  using ReachWrite = void (AOP::ReachData::*)(EReportWriter&);
  for (ReachWrite write :
       {&AOP::ReachData::WriteReportReachData, &AOP::ReachData::WriteReportCrossSections,
        &AOP::ReachData::WriteReportGradations}) {
    reach.Compute();
    (reach.*write)(writer);
  }
  writer.m_headingOffset = 0;
  writer.WriteHeading("Crossing: Crossing B", 1);
  writer.m_headingOffset = 1;
  using LowFlowWrite = void (AOP::LowFlowData::*)(EReportWriter&);
  for (LowFlowWrite write :
       {&AOP::LowFlowData::WriteReportComputations, &AOP::LowFlowData::WriteReportGradations,
        &AOP::LowFlowData::WriteReportPlots}) {
    lowFlow.Compute();
    (lowFlow.*write)(writer);
  }
  writer.CloseScript();
  EXPECT_EQ(body, BodyLines(writer.GetScriptPath()));
  EXPECT_GT(body.size(), 6u);  // the title and at least a heading of each section
}

TEST_F(CulvertReportFrame, AnEmptyCrossingListBeginsStartsAndShowsNothing) {
  // A report program that leaves a mark when it is started.
  const std::string folder = dir.path() + "program/";
  std::filesystem::create_directories(folder);
  const std::string program = folder + kReportProgramName;
  qv7test::WriteFileBytes(program, "#!/bin/sh\ntouch \"" + folder + "started\"\nexit 0\n");
  ASSERT_EQ(::chmod(program.c_str(), 0755), 0);
  SetProgramFolder(folder);
  qv7test::ScriptedMessages messages;
  qv7test::RecordingDocumentOpener opener;

  EXPECT_TRUE(WriteCulvertReport(document, kReportWord, {}, CulvertReportSectionNames(), false,
                                 ScriptPlace::BesideDocument, true));
  EXPECT_FALSE(std::filesystem::exists(folder + "started"));
  EXPECT_FALSE(std::filesystem::exists(dir.path() + "Frame"));
  EXPECT_FALSE(std::filesystem::exists(document));
  EXPECT_TRUE(messages.calls().empty());
  EXPECT_TRUE(opener.opened().empty());
}

TEST_F(CulvertReportFrame, TheVocabularyHoldsTwentyEightNamesAndEightCulvertNames) {
  const std::vector<std::string>& names = CulvertReportSectionNames();
  ASSERT_EQ(names.size(), 28u);
  EXPECT_EQ(names.front(), "Project Headwater Summary Table");
  EXPECT_EQ(names[6], "QV7 Crossing Data");
  EXPECT_EQ(names.back(), "Low Flow Hydraulics: Plots");
  std::vector<std::string> culvertNames;
  for (const std::string& n : names)
    if (IsCulvertSectionName(n)) culvertNames.push_back(n);
  EXPECT_EQ(culvertNames, (std::vector<std::string>{names.begin() + 10, names.begin() + 18}));
}

// The full report takes the vocabulary's names but the headwater table, the input tables and
// the overtopping profile, and draws the tailwater rating curve before its table.
TEST_F(CulvertReportFrame, TheFullReportsTwentyFiveNamesComeFromTheVocabulary) {
  std::vector<std::string> expected;
  for (const std::string& n : CulvertReportSectionNames()) {
    if (n == "Project Headwater Summary Table" || n == "QV7 Crossing Data" ||
        n == "Water Surface Profile Plot at Overtopping")
      continue;
    expected.push_back(n);
  }
  const auto table = std::find(expected.begin(), expected.end(), "Tailwater Rating Curve");
  ASSERT_NE(table, expected.end());
  std::iter_swap(table, table + 1);
  EXPECT_EQ(FullReportSectionNames(), expected);
}

}  // namespace

}  // namespace culvert_report_frame_test_file
