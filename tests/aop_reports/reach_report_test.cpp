// The three stream-simulation report sections against golden fragments written by hand from
// the fixture's numbers, in paragraph and table mode, U.S. and SI, and after input errors.
#include <gtest/gtest.h>

#include <memory>

#include "aop_report_fixture.h"
#include "reports/channel_analysis_report.h"

namespace reach_report_test_file {

namespace {

using namespace aopreport;
using AOP::ReachData;

enum Section { kCrossSections, kGradations, kReachData };

// Turns the section named in a case into the writer call. An enumerator without a case here would
// write nothing.
void WriteSection(ReachData& r, EReportWriter& w, Section s) {
  switch (s) {
    case kCrossSections: r.WriteReportCrossSections(w); break;
    case kGradations: r.WriteReportGradations(w); break;
    case kReachData: r.WriteReportReachData(w); break;
  }
}

class ReachReportSections : public SectionWriter {
 protected:
  // The golden fragment with each "@CHANNEL up|down i@" line replaced by the channel report
  // of that section (tested in its own suite) written alone at base level 3.
  std::string Expand(const std::string& golden, const ReachData& r, const Mode& mode) {
    std::string text = golden;
    for (int side = 0; side < 2; ++side) {
      // Side 0 is upstream and side 1 downstream, matching the words up and down in the marker.
      const auto& list = side == 0 ? r.m_upstreamCrossSections : r.m_downstreamCrossSections;
      for (std::size_t i = 0; i < list.size(); ++i) {
        // The marker includes its line break, so replacing it leaves no blank line in the golden
        // text.
        const std::string marker =
            std::string("@CHANNEL ") + (side == 0 ? "up " : "down ") + std::to_string(i) + "@\r\n";
        // A golden without this marker is left as it is, and no channel report is written for that
        // section.
        if (text.find(marker) == std::string::npos) continue;
        std::string report = Write(mode, [&](EReportWriter& w) {
          // Starting from level 2 puts the station heading at level 3 and the channel report's own
          // headings at level 4, as checked below.
          int level = 2;
          // The report gets its own copy of the section, so the record under test stays as it was.
          WriteChannelAnalysisReport(std::make_shared<ChannelCalcs::EChannelCalcs>(list[i]), w,
                                     level, "@STATION@");
        });
        // The station heading (the golden's line above the marker) names the section; the
        // channel report's own headings stand below it, and its default name appears nowhere.
        const std::vector<std::string> lines = Lines(report);
        EXPECT_EQ(lines.front(), "WRITE_HEADING\t\"@STATION@\"\t3");
        EXPECT_NE(report.find("WRITE_HEADING\t\"Input Parameters\"\t4\r\n"), std::string::npos);
        EXPECT_EQ(report.find("Channel Analysis"), std::string::npos);
        // Cuts the first line with its line break, because the golden already has the station's
        // heading above the marker; otherwise the heading would appear twice.
        report.erase(0, report.find("\r\n") + 2);
        text = qv7test::ReplaceAll(text, marker, report);
      }
    }
    return text;
  }
};

TEST_F(ReachReportSections, SectionsMatchTheirGoldenFragments) {
  struct Case {
    const char* golden;
    Section section;
    Mode mode;
    bool lowerBed;
    bool lowFlowChannel;
  };
  // The fields are SI units, table mode and precision offset. Only the last case uses the offset
  // of 2, which its golden's name does not show.
  const Mode us{false, false, 0}, usTable{false, true, 0}, si{true, false, 0},
      siOffset{true, false, 2};
  const Case cases[] = {
      {"reach_cross_sections_us", kCrossSections, us, false, false},
      {"reach_cross_sections_table_us", kCrossSections, usTable, false, false},
      {"reach_cross_sections_si", kCrossSections, si, false, false},
      {"reach_gradations_us", kGradations, us, false, false},
      {"reach_gradations_table_us", kGradations, usTable, true, false},
      {"reach_gradations_si", kGradations, si, true, false},
      {"reach_data_us", kReachData, us, false, false},
      {"reach_data_table_us", kReachData, usTable, true, true},
      {"reach_data_si", kReachData, siOffset, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.golden);
    ECrossing crossing = EmbeddedCrossing();
    ReachData r = ReachFixture(c.lowerBed, c.lowFlowChannel);
    r.m_crossing = &crossing;
    // The lowerBed flag also chooses the mobility result, so the reach data goldens cover two
    // different mobility labels.
    if (c.section == kReachData && !c.lowerBed) r.m_mobilityAcceptableQh = true;
    if (c.section == kReachData && c.lowerBed)
      r.m_mobilityAcceptableQh = false;  // stable: the second label
    const std::string body =
        Write(c.mode, [&](EReportWriter& w) { WriteSection(r, w, c.section); });
    // The nested channel reports are written in the case's own mode, so their units and layout
    // agree with the body around them.
    EXPECT_EQ(body, Expand(Golden(c.golden), r, c.mode));
    // The writers read stored results: nothing was computed.
    EXPECT_FALSE(r.m_computed);
    // The fixture's shear still stands, so writing the section has not replaced the stored
    // results.
    EXPECT_DOUBLE_EQ(r.GetMaxShearAppliedQh(), 0.75);
  }
}

TEST_F(ReachReportSections, InputErrorsLeaveOnlyTheTwoHeadingsInBothModes) {
  const char* const error =
      "WRITE_HEADING\t\"AOP Input contains errors and the computations were not completed\"\t2\r\n";
  struct Case {
    Section section;
    const char* heading;
  } cases[] = {{kCrossSections, "AOP Reach Cross Sections"},
               {kGradations, "AOP Reach Gradations"},
               {kReachData, "AOP Reach Data"}};
  for (const Case& c : cases) {
    for (bool collect : {false, true}) {
      SCOPED_TRACE(std::string(c.heading) + (collect ? " table" : " paragraphs"));
      ReachData r = ReachFixture(true, true);
      // The rest of the fixture is left alone, so this one change must be enough to stop each of
      // the three sections.
      r.m_flowHigh = r.m_flowPeak;  // equal design flows
      const std::string body =
          Write({false, collect, 0}, [&](EReportWriter& w) { WriteSection(r, w, c.section); });
      // In table mode the final table has no rows: it writes nothing.
      EXPECT_EQ(body, "WRITE_HEADING\t\"" + std::string(c.heading) + "\"\t1\r\n" + error);
    }
  }
  // A section that cannot be computed is an input error too.
  ReachData r = ReachFixture(false, false);
  // One section without flow is enough, although the record's other input is unchanged. Index 1
  // relies on the fixture having at least two downstream sections.
  r.m_downstreamCrossSections[1].SetFlow(0.0);
  EXPECT_NE(Write({}, [&](EReportWriter& w) { r.WriteReportReachData(w); }).find(error),
            std::string::npos);
}

TEST_F(ReachReportSections, MobilityTakesTheFirstLabelThatHolds) {
  struct Case {
    bool mobility, stable;
    const char* label;
  } cases[] = {
      {true, true, "Bed Mobility is Acceptable under High Flow"},
      {true, false, "Bed Mobility is Acceptable under High Flow"},
      {false, true, "Bed Mobility is Acceptable under High Flow, because it is stable"},
      {false, false, "Bed Mobility is NOT Acceptable under High Flow"},
  };
  // The four pairs cover both flags completely. Acceptable mobility wins whatever the stability
  // says; stability counts only when mobility fails, and the NOT label is left for when both fail.
  for (const Case& c : cases) {
    ReachData r = ReachFixture(false, false);
    r.m_mobilityAcceptableQh = c.mobility;
    r.m_bedStableQh = c.stable;
    const std::vector<std::string> lines =
        Lines(Write({}, [&](EReportWriter& w) { r.WriteReportReachData(w); }));
    // The line after the high-flow stability text.
    ASSERT_GT(lines.size(), 11u);
    // The mobility label is looked up by position, as the twelfth line of the section. A line
    // added or removed above it in the reach data section moves it, and this index must follow.
    EXPECT_EQ(lines[11], "WRITE_PARAGRAPH\t\"" + std::string(c.label) + "\"")
        << c.mobility << c.stable;
  }
}

TEST_F(ReachReportSections,
       EmbedmentWithoutACrossingOrACulvertReadsZeroAndAMinimumNeverFoundReadsZero) {
  ECrossing noCulvert(false);
  // Runs once without a crossing and once with a crossing that has no culvert. The cast gives both
  // list elements one pointer type.
  for (ECrossing* crossing : {static_cast<ECrossing*>(nullptr), &noCulvert}) {
    ReachData r = ReachFixture(false, false);
    r.m_crossing = crossing;
    // The largest double is the mark of a search that found no depth. The culvert and the reach
    // each hold such a minimum, and both must be printed as 0.00.
    r.m_minDepthInCulvert = std::numeric_limits<double>::max();
    r.m_lowFlowReachResults.Reset();  // its shallowest depth is the largest double too
    const std::string body = Write({}, [&](EReportWriter& w) { r.WriteReportReachData(w); });
    // The embedment depth is read through the crossing, so a null pointer must give zero here and
    // not be followed.
    EXPECT_NE(body.find("\"Embedment Depth: 0.00 in\""), std::string::npos) << body;
    EXPECT_NE(body.find("\"Minimum Depth within Culvert under Low Flow: 0.00 ft\""),
              std::string::npos);
    EXPECT_NE(body.find("\"Minimum Depth within Reach Cross-Sections under Low Flow: 0.00 ft\""),
              std::string::npos);
  }
}

TEST_F(ReachReportSections, CountsOfZeroGiveTheHeadingsAndCountRowsOnly) {
  // The fixture comes with sections on both sides, so the counts are set to zero afterwards, one
  // side at a time.
  ReachData r = ReachFixture(false, false);
  r.SetNumUpstreamCrossSections(0);
  r.SetNumDownstreamCrossSections(0);
  // Each side still writes its level 2 heading and its count. Comparing the whole body shows that
  // no station heading or channel report follows.
  EXPECT_EQ(Write({}, [&](EReportWriter& w) { r.WriteReportCrossSections(w); }),
            "WRITE_HEADING\t\"AOP Reach Cross Sections\"\t1\r\n"
            "WRITE_HEADING\t\"AOP Reach Upstream Cross Sections\"\t2\r\n"
            "WRITE_PARAGRAPH\t\"Number of Cross-Sections: 0\"\r\n"
            "WRITE_HEADING\t\"AOP Reach Downstream Cross Sections\"\t2\r\n"
            "WRITE_PARAGRAPH\t\"Number of Cross-Sections: 0\"\r\n");
}

}  // namespace

}  // namespace reach_report_test_file
