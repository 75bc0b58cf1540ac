// The AOP and low-flow sections by their names: each reaches its record's own writer; the
// computation; and the example project's two crossings written as the report frame does.
#include <gtest/gtest.h>

#include <functional>

#include "aop_report_fixture.h"
#include "engine/crossing/analyze_crossing.h"
#include "project/project_file.h"
#include "project/project_store.h"
#include "reports/aop/aop_sections.h"
#include "support/crossing_fixtures.h"

namespace aop_sections_test_file {

namespace {

using namespace aopreport;

// The project store is reached through free functions and outlives a test, so it is emptied before
// and after each one; crossings read by one test must not be counted by the next.
class AopSections : public SectionWriter {
 protected:
  void SetUp() override {
    SectionWriter::SetUp();
    ResetProjectStore();
  }
  void TearDown() override {
    // The reverse of SetUp: the store is emptied while the base fixture still stands.
    ResetProjectStore();
    SectionWriter::TearDown();
  }
};

TEST_F(AopSections, EachSectionNameWritesItsSectionAndOtherNamesNothing) {
  // The stub reports success without drawing or saving anything, so the plots section can run
  // here; its pictures are not looked at.
  SetChartImageRenderer(
      [](const ChartModel&, int, int, const std::string&, std::string&) { return true; });
  ECrossing crossing = EmbeddedCrossing();
  AOP::ReachData reach = ReachFixture(true, true);
  AOP::LowFlowData lowFlow = LowFlowFixture(true, true, true);
  // Both records keep a plain pointer to the same local crossing, which lives until the test ends.
  reach.m_crossing = &crossing;
  lowFlow.m_crossing = &crossing;

  using Direct = std::function<void(EReportWriter&)>;
  // Pairs a section name with the direct call it must lead to; reachSection tells which of the two
  // records owns the name.
  struct Case {
    const char* name;
    bool reachSection;
    Direct direct;
  } cases[] = {
      {"AOP: Cross-Sections", true, [&](EReportWriter& w) { reach.WriteReportCrossSections(w); }},
      {"AOP: Gradations", true, [&](EReportWriter& w) { reach.WriteReportGradations(w); }},
      {"AOP: Stream Simulation", true, [&](EReportWriter& w) { reach.WriteReportReachData(w); }},
      {"Low Flow Hydraulics", false, [&](EReportWriter& w) { lowFlow.WriteReportComputations(w); }},
      {"Low Flow Hydraulics: Gradations", false,
       [&](EReportWriter& w) { lowFlow.WriteReportGradations(w); }},
      {"Low Flow Hydraulics: Plots", false, [&](EReportWriter& w) { lowFlow.WriteReportPlots(w); }},
  };
  for (bool collect : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      // The two name tests must disagree on each listed name, so none of them belongs to both
      // records.
      EXPECT_EQ(IsReachSectionName(c.name), c.reachSection);
      EXPECT_EQ(IsLowFlowSectionName(c.name), !c.reachSection);
      const Mode mode{false, collect, 0};
      const std::string named = Write(mode, [&](EReportWriter& w) {
        // The owner writes first, then the other dispatcher gets the same name; a stray line from
        // it would break the equality below.
        if (c.reachSection) {
          WriteReachSection(reach, w, c.name);
          WriteLowFlowSection(lowFlow, w, c.name);  // not a low-flow name: nothing
        } else {
          WriteLowFlowSection(lowFlow, w, c.name);
          WriteReachSection(reach, w, c.name);
        }
      });
      EXPECT_EQ(named, Write(mode, c.direct));
      // Two empty strings would pass the equality too, so the section must also have written
      // something.
      EXPECT_NE(named, "");
    }
  }
  // Near misses: the first differs from a real name only in the case of one letter, and the second
  // is only the beginning of one. A match must therefore be exact.
  for (const char* other : {"AOP: Stream simulation", "Low Flow", "Crossing Summary Table", ""}) {
    EXPECT_FALSE(IsReachSectionName(other) || IsLowFlowSectionName(other)) << other;
    EXPECT_EQ(Write({},
                    [&](EReportWriter& w) {
                      WriteReachSection(reach, w, other);
                      WriteLowFlowSection(lowFlow, w, other);
                    }),
              "")
        << other;
  }
}

TEST_F(AopSections, ComputeNeedsACrossingAndRunsOncePerRecord) {
  AOP::ReachData reach = ReachFixture(false, false);
  AOP::LowFlowData lowFlow = LowFlowFixture(true, false, false);
  EXPECT_FALSE(reach.Compute());  // no crossing
  EXPECT_FALSE(lowFlow.Compute());
  // Computed already: true at once, the stored results kept.
  ECrossing crossing = EmbeddedCrossing();
  // This is a separate copy, taken before the computed flag is set, so the flag set below does not
  // reach it.
  crossing.m_output.m_lowFlowData = std::make_shared<AOP::LowFlowData>(lowFlow);
  reach.m_crossing = &crossing;
  lowFlow.m_crossing = &crossing;
  // With the flags set by hand, Compute must return without touching the fixture's results: the
  // shear of 0.75 and the 21 slice states checked below.
  reach.m_computed = lowFlow.m_computed = true;
  EXPECT_TRUE(reach.Compute());
  EXPECT_TRUE(lowFlow.Compute());
  EXPECT_DOUBLE_EQ(reach.GetMaxShearAppliedQh(), 0.75);
  EXPECT_EQ(lowFlow.m_sliceStatesQh.size(), 21u);
}

// The cells of the table row that starts with the label, in the first table after the heading.
std::vector<std::string> RowCells(const std::vector<std::string>& lines, const std::string& heading,
                                  const std::string& label) {
  bool under = false;
  for (const std::string& line : lines) {
    // Only a level 2 heading counts. Once found, the flag stays set, so the first matching row
    // below the heading is taken.
    if (line == "WRITE_HEADING\t\"" + heading + "\"\t2") under = true;
    if (!under) continue;
    for (const char* keyword : {"DATA\t", "DATA_NEXT_ROW\t"}) {
      // The closing quote is part of the match, so a longer label that merely begins with this one
      // is passed over.
      const std::string start = std::string(keyword) + "\"" + label + "\"";
      if (line.rfind(start, 0) != 0) continue;
      std::vector<std::string> cells;
      // Takes the quoted texts after the label pair by pair: DATA "Threshold" "A" "B" gives A and
      // B. A quote without a partner ends the row.
      for (std::size_t p = start.size(); p < line.size();) {
        const std::size_t open = line.find('"', p);
        const std::size_t close = line.find('"', open + 1);
        if (open == std::string::npos || close == std::string::npos) break;
        cells.push_back(line.substr(open + 1, close - open - 1));
        p = close + 1;
      }
      return cells;
    }
  }
  // A missing heading or row gives an empty list, which is why the callers assert the size before
  // indexing.
  return {};
}

// The example's stream-simulation crossing and its low-flow crossing, analysed, pointed at
// their crossings and computed as the report frame does, then written.
TEST_F(AopSections, TheExampleProjectsCrossingsWriteTheirSections) {
  qv7test::EnsureShapeDatabase();
  ASSERT_TRUE(ReadProjectFile(std::string(QV7_SOURCE_DIR) + "/examples/aop/aop_crossings.qv7", true)
                  .Complete());
  ASSERT_EQ(GetCrossingCount(), 2);
  // Both crossings go into one body in U.S. table mode. A failed ASSERT in the lambda leaves only
  // the lambda, so the checks after it still run on whatever was written.
  const std::string body = Write({false, true, 0}, [&](EReportWriter& w) {
    for (int i = 0; i < 2; ++i) {
      ECrossing& x = GetCrossing(i);
      ASSERT_TRUE(AnalyzeCrossing(x, false));
      if (x.m_output.m_reachData) {
        AOP::ReachData& reach = *x.m_output.m_reachData;
        // Compute returns false without a crossing, so the pointer has to be set between the
        // analysis and the computation.
        reach.m_crossing = &x;
        ASSERT_TRUE(reach.Compute());
        for (const char* name :
             {"AOP: Cross-Sections", "AOP: Gradations", "AOP: Stream Simulation"})
          WriteReachSection(reach, w, name);
      }
      if (x.m_output.m_lowFlowData) {
        AOP::LowFlowData& lowFlow = *x.m_output.m_lowFlowData;
        lowFlow.m_crossing = &x;
        ASSERT_TRUE(lowFlow.Compute());
        for (const char* name : {"Low Flow Hydraulics", "Low Flow Hydraulics: Gradations"})
          WriteLowFlowSection(lowFlow, w, name);
      }
    }
  });
  for (
      const char* shown :
      {"WRITE_HEADING\t\"AOP Reach Cross Sections\"\t1",
       "WRITE_HEADING\t\"Cross Section at Station 567\"\t3", "WRITE_HEADING\t\"AOP Reach Data\"\t1",
       "WRITE_HEADING\t\"Low Flow Hydraulic Computations\"\t1",
       "\"Selected Velocity Adjustment Curve\"\t\"Curve 1: Culvert Embedment is greater than 20%\""}) {
    EXPECT_NE(body.find(shown), std::string::npos) << shown;
  }
  // The heading that replaces a section after input errors holds these words, so neither record
  // may have taken that path.
  EXPECT_EQ(body.find("contains errors"), std::string::npos);

  // The slice states of the stored case's slices under the example's thresholds.
  const std::vector<std::string> lines = Lines(body);
  std::vector<std::string> high = RowCells(lines, "High Flow Results", "Threshold");
  // Asserted first because the lines below index the cells directly. Cells 0 to 2 meet the
  // thresholds and cell 3 is the first that is too fast.
  ASSERT_EQ(high.size(), 20u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(high[static_cast<size_t>(i)], "Threshold Met") << i;
  EXPECT_EQ(high[3], "Too Fast");
  std::vector<std::string> low = RowCells(lines, "Low Flow Results", "Threshold");
  ASSERT_EQ(low.size(), 20u);
  // At low flow the first ten cells fail on depth alone; cell 10 fails on velocity as well, which
  // gives the combined label.
  for (int i = 0; i < 10; ++i) EXPECT_EQ(low[static_cast<size_t>(i)], "Too Shallow") << i;
  EXPECT_EQ(low[10], "Too Fast & Shallow");
}

}  // namespace

}  // namespace aop_sections_test_file
