// The open-channel report section: its lines by channel type, heading levels, units, the
// collect-rows tables, and a depth checked against Manning's equation solved here.

#include "reports/channel_analysis_report.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <memory>

#include "channel/channel_calcs.h"
#include "foundation/settings/analysis_options.h"
#include "foundation/files/files_folders.h"
#include "reports/report_writer.h"
#include "script_lines.h"
#include "support/test_support.h"

namespace channel_analysis_report_test_file {

namespace {

using ChannelCalcs::EChannelCalcs;

using reporttest::BodyLines;

// The text goes between the quotes unchanged, so an expected string must already carry its label,
// decimals and unit exactly as the script holds them.
std::string Paragraph(const std::string& text) { return "WRITE_PARAGRAPH\t\"" + text + "\""; }
// The level stands after a tab without quotes, unlike the text.
std::string Heading(const std::string& text, int level) {
  return "WRITE_HEADING\t\"" + text + "\"\t" + std::to_string(level);
}
// Matches whole lines, so one check pins label, value, decimals and unit together.
bool Has(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}
// rfind with position 0 can match only at the start of a line. This suits checks that a label is
// absent, or present with a value that doesn't matter.
bool HasPrefix(const std::vector<std::string>& lines, const std::string& prefix) {
  return std::any_of(lines.begin(), lines.end(),
                     [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
}

// Each call builds a new object, so a test can change its channel without touching another's.
// Tests for other shapes start from this one and switch m_channelType; the 10 ft width stays set,
// which makes a missing width row prove that the type selects the rows.
std::shared_ptr<EChannelCalcs> Rectangle() {
  auto c = std::make_shared<EChannelCalcs>();
  c->m_name = "Ditch A";
  c->m_channelType = ChannelCalcs::kRectangular;
  c->SetCalcType(HydCalcs::kCalcDepthFromFlow);
  c->m_width = 10.0;      // ft
  c->m_longSlope = 0.01;  // ft/ft
  c->m_manningsN = 0.03;
  c->SetFlow(100.0);  // cfs
  return c;
}

class ChannelReportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetAnalysisOptions();
    ResetFilesFolders();
  }
  // The SI test changes the unit system, and this reset keeps that change from reaching later
  // tests in the same process.
  void TearDown() override { ResetAnalysisOptions(); }

  // The section's lines, written at the given level.
  std::vector<std::string> Section(std::shared_ptr<EChannelCalcs> calc, int level = 0,
                                   bool collect = false) {
    // The counter gives each report its own file name, so several reports in one test don't share
    // a document path.
    EReportWriter w(dir.path() + "Channel" + std::to_string(++m_count) + ".docx", kReportWord);
    w.m_collectRows = collect;
    // EXPECT rather than ASSERT, because GoogleTest's fatal assertions need a function that
    // returns void.
    EXPECT_TRUE(w.BeginReport(ScriptPlace::BesideDocument));
    WriteChannelAnalysisReport(std::move(calc), w, level);
    // The script is closed before its path is read back, so BodyLines works on a finished file.
    w.CloseScript();
    return BodyLines(w.GetScriptPath());
  }

  qv7test::ScopedTempDir dir;
  // Must stay declared after dir: members are initialized in declaration order and this one uses
  // the directory's path. Destruction runs in reverse, so it also goes before the directory does.
  qv7test::ScopedEnv logHome{"XDG_DATA_HOME", dir.path().c_str()};
  int m_count = 0;
};

// Q = 1.486/n A R^(2/3) S^(1/2) with A = b y, R = b y / (b + 2 y), solved by bisection.
double ManningDepth(double q, double b, double n, double s) {
  // Area and hydraulic radius both grow with y, so the flow rises steadily and a given q has a
  // single depth. Bisection relies on this.
  auto flow = [&](double y) {
    const double a = b * y;
    return 1.486 / n * a * std::pow(a / (b + 2 * y), 2.0 / 3.0) * std::sqrt(s);
  };
  // The depth must lie between 0 and 100 ft; beyond that the search would just close in on an end
  // of the range.
  double lo = 0, hi = 100;
  // Halving 100 reaches the 1e-10 width after 40 rounds, so the limit of 200 is only a backstop.
  for (int i = 0; i < 200 && hi - lo > 1e-10; ++i) {
    // The conditional below yields lo or hi itself, and the assignment moves that end to mid: too
    // little flow raises lo, otherwise hi drops. For the values of Rectangle() this settles near
    // 1.715 ft.
    const double mid = 0.5 * (lo + hi);
    (flow(mid) < q ? lo : hi) = mid;
  }
  return 0.5 * (lo + hi);
}

TEST_F(ChannelReportTest, RectangularChannelInParagraphMode) {
  const std::vector<std::string> lines = Section(Rectangle());
  // Stops the test before the iterator range and lines[8] below could run past the end.
  ASSERT_GE(lines.size(), 8u);
  const std::vector<std::string> start = {
      Heading("Channel Analysis: Ditch A", 1),
      Heading("Input Parameters", 2),
      Paragraph("Channel Type: Rectangular"),
      Paragraph("Channel Width: 10.00 ft"),
      Paragraph("Longitudinal Slope: 0.0100 ft/ft"),
      Paragraph("Manning's n: 0.0300"),
      Paragraph("Flow: 100.00 cfs"),
      Heading("Result Parameters", 2),
  };
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 8), start);
  EXPECT_EQ(lines.size(), 8u + 13u);  // one paragraph per result
  EXPECT_FALSE(HasPrefix(lines, "WRITE_PARAGRAPH\t\"Side Slope"));

  // The reported depth against Manning's equation solved independently.
  const std::string prefix = "WRITE_PARAGRAPH\t\"Depth: ";
  // Results begin at index 8, right after their heading, and depth comes first. The check is fatal
  // because the next line cuts off the prefix and parses what remains.
  ASSERT_EQ(lines[8].rfind(prefix, 0), 0u) << lines[8];
  // stod stops at the space before the unit, so the trailing text needs no trimming.
  const double depth = std::stod(lines[8].substr(prefix.size()));
  // Printing at four decimals adds at most 0.00005 of rounding; the rest of the tolerance is left
  // for the two solvers.
  EXPECT_NEAR(depth, ManningDepth(100.0, 10.0, 0.03, 0.01), 0.001);
  EXPECT_EQ(lines[8].substr(lines[8].size() - 4), " ft\"");
  // Every computed result at four decimals, the critical top width among them.
  for (std::size_t i = 8; i < lines.size(); ++i) {
    const std::size_t colon = lines[i].find(": ");
    // Results whose value doesn't start with a digit, such as words, are skipped. The cast is
    // needed because isdigit is undefined for negative char values, which bytes of non-ASCII text
    // can be.
    if (colon == std::string::npos ||
        !std::isdigit(static_cast<unsigned char>(lines[i][colon + 2])))
      continue;
    const std::size_t point = lines[i].find('.', colon);
    ASSERT_NE(point, std::string::npos) << lines[i];
    // Counts the digits between the point and the next other character. In a depth line reading
    // 1.7151 ft, the point is at index 25 and the space at 30, giving 30 - 25 - 1 = 4.
    const std::size_t digits = lines[i].find_first_not_of("0123456789", point + 1) - point - 1;
    EXPECT_EQ(digits, 4u) << lines[i];
  }
}

// A reader finds the section by its heading; notes print only when there are some, in both modes.
TEST_F(ChannelReportTest, NotesPrintOnlyWhenWrittenAndAGivenHeadingNamesTheSection) {
  for (const bool collect : {false, true}) {
    SCOPED_TRACE(collect ? "rows" : "paragraphs");
    const std::vector<std::string> bare = Section(Rectangle(), 0, collect);
    for (const std::string& l : bare) EXPECT_EQ(l.find("Notes"), std::string::npos) << l;

    auto noted = Rectangle();
    noted->m_notes = "Surveyed 2019";
    const std::vector<std::string> lines = Section(noted, 0, collect);
    ASSERT_GE(lines.size(), 2u);
    // Notes come straight after the section heading, ahead of the input parameters; as a row they
    // leave the units cell empty.
    EXPECT_EQ(lines[1], collect ? "DATA\t\"Notes\"\t\"Surveyed 2019\"\t\"\""
                                : Paragraph("Notes: Surveyed 2019"));

    // Section() has no parameter for a heading, so the writer is set up by hand here, sharing the
    // same file counter.
    EReportWriter w(dir.path() + "Station" + std::to_string(++m_count) + ".docx", kReportWord);
    w.m_collectRows = collect;
    ASSERT_TRUE(w.BeginReport(ScriptPlace::BesideDocument));
    int level = 2;
    WriteChannelAnalysisReport(Rectangle(), w, level, "Cross Section at Station 567");
    w.CloseScript();
    const std::vector<std::string> station = BodyLines(w.GetScriptPath());
    ASSERT_GE(station.size(), 2u);
    // The section heading is one below the given level and its groups two below: level 2 gives 3
    // and 4.
    EXPECT_EQ(station[0], Heading("Cross Section at Station 567", 3));
    EXPECT_EQ(station[1], Heading("Input Parameters", 4));
  }
}

TEST_F(ChannelReportTest, InputRowsFollowTheChannelType) {
  auto triangle = Rectangle();
  triangle->m_channelType = ChannelCalcs::kTriangular;
  triangle->m_sideSlope1 = 2.0;
  triangle->m_sideSlope2 = 3.5;
  const std::vector<std::string> t = Section(triangle);
  EXPECT_TRUE(Has(t, Paragraph("Side Slope 1 (Z1): 2.0000 ft/ft")));
  EXPECT_TRUE(Has(t, Paragraph("Side Slope 2 (Z2): 3.5000 ft/ft")));
  EXPECT_FALSE(HasPrefix(t, "WRITE_PARAGRAPH\t\"Channel Width"));
  EXPECT_FALSE(HasPrefix(t, "WRITE_PARAGRAPH\t\"Pipe Diameter"));

  auto circle = Rectangle();
  circle->m_channelType = ChannelCalcs::kCircular;
  circle->m_pipeDiameter = 4.0;
  const std::vector<std::string> c = Section(circle);
  EXPECT_TRUE(Has(c, Paragraph("Channel Type: Circular")));
  EXPECT_TRUE(Has(c, Paragraph("Pipe Diameter: 4.00 ft")));
  EXPECT_FALSE(HasPrefix(c, "WRITE_PARAGRAPH\t\"Side Slope"));
  EXPECT_FALSE(HasPrefix(c, "WRITE_PARAGRAPH\t\"Channel Width"));

  // A given depth: the depth is an input and the flow a result.
  auto depth = Rectangle();
  // The flow of 100 set by Rectangle() remains in the object, but in this mode it must appear
  // among the results.
  depth->SetCalcType(HydCalcs::kCalcFlowFromDepth);
  depth->m_depth = 1.5;
  const std::vector<std::string> d = Section(depth);
  const auto input = std::find(d.begin(), d.end(), Paragraph("Depth: 1.5000 ft"));
  const auto results = std::find(d.begin(), d.end(), Heading("Result Parameters", 2));
  // If the results heading were missing, results would equal end() and this comparison could still
  // pass; the next check rules that out.
  EXPECT_TRUE(input != d.end() && input < results);
  EXPECT_TRUE(results != d.end() && (results + 1)->rfind("WRITE_PARAGRAPH\t\"Flow: ", 0) == 0);
}

TEST_F(ChannelReportTest, CustomSectionWritesItsPointsAndTheCompositeN) {
  auto custom = Rectangle();
  custom->m_channelType = ChannelCalcs::kCustomSection;
  ChannelCrossSection& s = custom->m_channel.m_crossSection;
  // The count and the three lists describe the same points, so they change together.
  s.m_numPoints = 3;
  s.m_stations = {0, 10, 20};
  s.m_elevations = {5, 0, 5};
  s.m_manningsN = {0.035, 0.045, 0.05};
  const std::vector<std::string> lines = Section(custom, 3);
  EXPECT_EQ(lines.front(), Heading("Channel Analysis: Ditch A", 4));
  EXPECT_TRUE(Has(lines, Heading("Input Parameters", 5)));
  EXPECT_TRUE(Has(lines, Heading("Result Parameters", 5)));
  const auto table = std::find(lines.begin(), lines.end(), Heading("Cross Section Data", 6));
  // More than four lines must remain from the heading on, so that table + 4 can be read.
  ASSERT_TRUE(table != lines.end() && lines.end() - table > 4);
  // DATA starts a table, DATA_NEXT_ROW adds to it, and WRITE_TABLE with the column titles follows
  // the rows.
  EXPECT_EQ(*(table + 1), "DATA\t\"0.00\"\t\"5.00\"\t\"0.0350\"");
  EXPECT_EQ(*(table + 2), "DATA_NEXT_ROW\t\"10.00\"\t\"0.00\"\t\"0.0450\"");
  // Each n applies from its point to the next, so the last point's 0.05 has no segment and its
  // cell is blank.
  EXPECT_EQ(*(table + 3), "DATA_NEXT_ROW\t\"20.00\"\t\"5.00\"\t\"\"");
  EXPECT_EQ(*(table + 4),
            "WRITE_TABLE\t\"Station (ft)\"\t\"Elevation (ft)\"\t\"Manning's n (to next point)\"");
  EXPECT_TRUE(Has(lines, Paragraph("Composite Manning's n Equation: Lotter method")));
  // One Manning's n, the composite result, after the equation line; none among the inputs.
  const auto n = std::find_if(lines.begin(), lines.end(), [](const std::string& l) {
    return l.rfind("WRITE_PARAGRAPH\t\"Manning's n: ", 0) == 0;
  });
  ASSERT_TRUE(n != lines.end());
  EXPECT_GT(n - lines.begin(),
            std::find(lines.begin(), lines.end(), Heading("Result Parameters", 5)) - lines.begin());
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& l) {
                            // Without the colon the prefix is wider than the one above, so any
                            // other paragraph starting with this label would raise the count.
                            return l.rfind("WRITE_PARAGRAPH\t\"Manning's n", 0) == 0;
                          }),
            1);

  // Without points: the heading and no table lines.
  auto empty = Rectangle();
  empty->m_channelType = ChannelCalcs::kCustomSection;
  empty->m_channel.m_crossSection.SetNumPoints(0);
  empty->m_channel.m_crossSection.m_numPoints = 0;
  const std::vector<std::string> none = Section(empty);
  const auto heading = std::find(none.begin(), none.end(), Heading("Cross Section Data", 3));
  ASSERT_TRUE(heading != none.end());
  ASSERT_TRUE(heading + 1 != none.end());
  // The slope paragraph directly after the heading shows that no row or table line was written
  // between them.
  EXPECT_EQ((heading + 1)->rfind("WRITE_PARAGRAPH\t\"Longitudinal Slope: ", 0), 0u);
}

TEST_F(ChannelReportTest, SiConvertsValuesButNotTheFormattedSlopes) {
  // The inputs stay in feet and cfs; the flag changes what the report prints. The channel is a
  // trapezoid despite the variable's name, so both width and side slopes appear.
  SetUnitSystemFlag(1);
  auto triangle = Rectangle();
  triangle->m_channelType = ChannelCalcs::kTrapezoidal;
  triangle->m_sideSlope1 = 2.0;
  triangle->m_sideSlope2 = 2.0;
  const std::vector<std::string> lines = Section(triangle);
  // A slope is a ratio of lengths, so its number stays the same and only the unit label changes.
  EXPECT_TRUE(Has(lines, Paragraph("Side Slope 1 (Z1): 2.0000 m/m")));
  EXPECT_TRUE(Has(lines, Paragraph("Longitudinal Slope: 0.0100 m/m")));
  EXPECT_TRUE(Has(lines, Paragraph("Channel Width: 3.05 m")));  // 10 ft x 0.3048
  EXPECT_TRUE(Has(lines, Paragraph("Flow: 2.83 m\u00B3/s")));   // 100 ft^3/s x 0.3048^3
  // Without this check the loop below would pass even if no critical slope line existed.
  EXPECT_TRUE(HasPrefix(lines, "WRITE_PARAGRAPH\t\"Critical Slope: "));
  for (const std::string& l : lines) {
    if (l.rfind("WRITE_PARAGRAPH\t\"Critical Slope: ", 0) == 0) {
      EXPECT_EQ(l.substr(l.size() - 5), " m/m\"");
    }
  }
}

TEST_F(ChannelReportTest, CollectRowsWritesOneTablePerGroup) {
  const std::vector<std::string> lines = Section(Rectangle(), 0, true);
  const std::string header = "WRITE_TABLE\t\"Parameter\"\t\"Value\"\t\"Units\"";
  // One table for channel type and dimensions, one for slope, roughness and flow, and one for the
  // results.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), header), 3);
  EXPECT_FALSE(HasPrefix(lines, "WRITE_PARAGRAPH"));
  const std::vector<std::string> start = {
      Heading("Channel Analysis: Ditch A", 1),
      Heading("Input Parameters", 2),
      "DATA\t\"Channel Type\"\t\"Rectangular\"\t\"\"",
      "DATA_NEXT_ROW\t\"Channel Width\"\t\"10.00\"\t\"ft\"",
      header,
      "DATA\t\"Longitudinal Slope\"\t\"0.0100\"\t\"ft/ft\"",
      "DATA_NEXT_ROW\t\"Manning's n\"\t\"0.0300\"\t\"\"",
      "DATA_NEXT_ROW\t\"Flow\"\t\"100.00\"\t\"cfs\"",
      header,
      Heading("Result Parameters", 2),
  };
  ASSERT_GT(lines.size(), start.size());
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + start.size()), start);
  // Ending on a table line shows that the result rows were written out and not left pending.
  EXPECT_EQ(lines.back(), header);
}

}  // namespace

}  // namespace channel_analysis_report_test_file
