// The older positional input file and the tailwater file it names, read from hand-written files.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

#include "engine/crossing/crossing.h"
#include "foundation/shape_db/shape_db.h"
#include "project/older_input_file.h"
#include "project/project_store.h"
#include "scripted_messages.h"
#include "shape_fixture.h"
#include "test_support.h"

namespace older_input_file_test_file {

namespace {

using qv7test::MakeCategory;
using qv7test::MakeDimension;
using qv7test::MakeMaterial;
using qv7test::MakeParameter;
using qv7test::MakeShape;
using qv7test::MakeTable;

// Ends in a slash so that file names can be appended directly.
const std::string kLegacy = std::string(QV7_SOURCE_DIR) + "/tests/project/data/legacy/";

// The reader fills global stores, so each test starts and ends with them reset. A test may edit
// m_main, then writes it out with Variant and reads it with ReadOne.
class OlderInputFileTest : public testing::Test {
 protected:
  void SetUp() override {
    ResetProjectStore();
    ResetShapeDatabase();
    // Installed after the reset, so that these shapes are the ones the reader finds.
    qv7test::InstallLegacyShapes();
    m_main = qv7test::ReadFileBytes(kLegacy + "main.inp");
    m_channel = qv7test::ReadFileBytes(kLegacy + "chan.tw");
  }
  void TearDown() override {
    ResetProjectStore();
    ResetShapeDatabase();
  }

  // The main file with one line replaced, written beside a copy of its tailwater file.
  std::string Variant(const std::string& from, const std::string& to,
                      const std::string& name = "main.inp") {
    // Works on a copy, so repeated calls in a loop all start from the same m_main.
    std::string text = m_main;
    // An empty from writes m_main as it stands, for tests that have already edited it.
    if (!from.empty()) {
      const std::size_t at = text.find(from);
      EXPECT_NE(at, std::string::npos) << from;
      // EXPECT_NE does not stop the function, and replace would throw at npos.
      if (at != std::string::npos) text.replace(at, from.size(), to);
    }
    // The input file says "Chan" while this file is chan.tw, so the tests that expect its eight
    // points also need the lookup to succeed despite the different letter case.
    qv7test::WriteFileBytes(m_dir.path() + "chan.tw", m_channel);
    qv7test::WriteFileBytes(m_dir.path() + name, text);
    return m_dir.path() + name;
  }

  // The result refers into g_crossings and is valid only until the store is reset or changed.
  // Exactly one crossing is expected, so a test that reads repeatedly must reset the store before
  // each read.
  const ECrossing& ReadOne(const std::string& path) {
    EXPECT_TRUE(ReadLegacyInputFile(path));
    EXPECT_EQ(g_crossings.size(), 1u);
    return g_crossings.back();
  }

  qv7test::ScopedTempDir m_dir;
  std::string m_main;
  std::string m_channel;
};

TEST_F(OlderInputFileTest, HandWrittenFileGivesACompleteCrossing) {
  qv7test::ScriptedMessages none;
  const ECrossing& x = ReadOne(kLegacy + "main.inp");
  EXPECT_EQ(x.m_name, "Main");
  const crossingFlow::ECrossingFlow& flow = x.m_output.m_crossingFlow;
  EXPECT_DOUBLE_EQ(flow.m_minimumFlow, 100.0);
  EXPECT_DOUBLE_EQ(flow.m_maximumFlow, 400.0);
  EXPECT_DOUBLE_EQ(flow.m_designFlow, 250.0);
  ASSERT_EQ(x.m_culverts.size(), 2u);

  const EQV7CulvertCalcs& a = x.m_culverts[0];
  const EQV7CulvertCalcs& b = x.m_culverts[1];
  // Culverts are named after the crossing with their position, counted from 1, in parentheses.
  EXPECT_EQ(a.m_name, "Main(1)");
  EXPECT_EQ(b.m_name, "Main(2)");
  EXPECT_EQ(a.m_siteData.m_siteDataOption, 2);
  EXPECT_DOUBLE_EQ(a.m_siteData.m_downstreamElevation, 98.0);
  EXPECT_DOUBLE_EQ(b.m_siteData.m_inletElevation, 101.0);  // tab separated
  EXPECT_EQ(b.m_siteData.m_numberOfBarrels, 2);            // comma separated
  EXPECT_DOUBLE_EQ(x.m_output.m_barrelSlope[0], 0.02);
  // These output arrays are indexed by culvert: entry 1 repeats the inlet elevation of b.
  EXPECT_DOUBLE_EQ(x.m_output.m_inletInvertElev[1], 101.0);
  // The last culvert's improved-inlet values remain.
  EXPECT_DOUBLE_EQ(x.m_output.m_throatElev, 7.0);
  EXPECT_DOUBLE_EQ(x.m_output.m_miterLength, 12.0);

  // Shape 5, code 3 -> index 2; shape 2, code 1 -> index 0.
  EXPECT_EQ(a.m_shapeCode, 5);
  EXPECT_EQ(a.m_inletConfiguration, 2);
  EXPECT_EQ(b.m_inletConfiguration, 0);
  EXPECT_EQ(a.m_numShapeCoords, 4);
  EXPECT_DOUBLE_EQ(a.m_span, 6.0);
  EXPECT_DOUBLE_EQ(a.m_area, 20.5);
  EXPECT_TRUE(a.m_manningsNSet);
  EXPECT_DOUBLE_EQ(a.m_depressionSlope, 2.5);
  EXPECT_DOUBLE_EQ(a.m_miteredCrestLength, 8.0);
  // "yes" sets the flag, "No" has no Y.
  EXPECT_TRUE(a.m_inletDepression);
  EXPECT_FALSE(a.m_miteredFace);
  EXPECT_TRUE(b.m_inletDepression);
  EXPECT_TRUE(b.m_miteredFace);

  // Least bottom 2.5 of rows 1..4 moved to 0, the tops lowered with it.
  const double bottoms[] = {2.0, 0.0, 0.5, 2.0};
  const double tops[] = {2.5, 4.0, 4.0, 2.5};
  // Rows count from 1 and the expected arrays from 0. Row 1 has a bottom of 4.5 and a top of 5.0
  // before the shift, which become 2.0 and 2.5; row 2 goes from 2.5 to 0.
  for (int r = 1; r <= 4; ++r) {
    EXPECT_DOUBLE_EQ(a.m_shapeInverts[r][0], bottoms[r - 1]) << r;
    EXPECT_DOUBLE_EQ(a.m_shapeCrowns[r][0], tops[r - 1]) << r;
    EXPECT_DOUBLE_EQ(a.m_shapeStations[r][0], r - 1.0) << r;
  }
  // Row 5 lies beyond the four points, so it must stay 0 and not be shifted to -2.5.
  EXPECT_DOUBLE_EQ(a.m_shapeInverts[5][0], 0.0);
  // The box's size from its span and rise.
  EXPECT_EQ(b.m_sizeIndex, 1);

  // Tailwater: the irregular channel from the ".TW" file, its slope from there.
  const TailwaterChannelData& ch = x.m_tailwaterChannel;
  EXPECT_EQ(ch.m_channelType, 4);
  EXPECT_DOUBLE_EQ(ch.m_bottomWidth, 8.0);
  EXPECT_DOUBLE_EQ(ch.m_channelSlope, 0.005);
  EXPECT_EQ(ch.m_crossSection.m_numPoints, 8);
  EXPECT_DOUBLE_EQ(ch.m_crossSection.m_elevations[3], 99.0);
  EXPECT_DOUBLE_EQ(ch.m_invertElevation, 99.0);
  // Steps of 0.5 and 0.25 are exact in binary but 0.05 is not, hence the tolerance on the last
  // column. At i = 10 the values are 105, 3.5 and 0.5.
  for (int i = 0; i < 11; ++i) {
    EXPECT_DOUBLE_EQ(x.m_output.m_TWELEV[i], 100 + 0.5 * i);
    EXPECT_DOUBLE_EQ(x.m_output.m_VEL[i], 1 + 0.25 * i);
    EXPECT_NEAR(x.m_output.m_TWFROUDE[i], 0.05 * i, 1e-12);
  }

  // Roadway: fifteen points, the crest from point 0, gravel.
  const RoadwayData& road = x.m_roadway;
  EXPECT_EQ(road.m_roadwayType, 2);
  EXPECT_EQ(road.GetNumPoints(), 15);
  EXPECT_DOUBLE_EQ(road.m_topWidth, 40.0);
  EXPECT_DOUBLE_EQ(road.m_weirCoefficient, 3.0);
  EXPECT_EQ(road.m_surface, 2);
  EXPECT_DOUBLE_EQ(road.m_crestElevation, 105.0);
  EXPECT_DOUBLE_EQ(road.m_stations[14], 140.0);
  EXPECT_DOUBLE_EQ(road.m_elevations[14], 104 - 1.4);
}

// Words outside the usual ones have a fixed result too: "none" gives 3 like User, and "dirt" gives
// 1 like Paved and Asphalt.
TEST_F(OlderInputFileTest, RoadwaySurfaceWords) {
  const std::pair<const char*, int> words[] = {{"Gravel", 2}, {"User", 3},  {"Asphalt", 1},
                                               {"none", 3},   {"Paved", 1}, {"dirt", 1}};
  for (const auto& [word, surface] : words) {
    SCOPED_TRACE(word);
    // SetUp runs once for the whole test, so without this the second word would leave two
    // crossings and fail in ReadOne.
    ResetProjectStore();
    // The line ends are part of the match, so only a line consisting of Gravel alone is replaced.
    EXPECT_EQ(
        ReadOne(Variant("\r\nGravel\r\n", std::string("\r\n") + word + "\r\n")).m_roadway.m_surface,
        surface);
  }
}

TEST_F(OlderInputFileTest, ConstantRoadwayReadsItsCrestFromTheSecondLine) {
  const std::size_t at = m_main.find("2 15 40\r\n");
  ASSERT_NE(at, std::string::npos);
  // Replaces everything from the roadway on: type 1, two points, width 30. The first point line
  // starts with a word, so the test fails if the crest is taken from there; the second gives
  // length 50 and elevation 101.5.
  m_main = m_main.substr(0, at) + "1 2 30\r\n2.8\r\nPaved\r\nignored 1 2\r\n50 101.5\r\n";
  const ECrossing& x = ReadOne(Variant("", ""));
  EXPECT_EQ(x.m_roadway.m_roadwayType, 1);
  EXPECT_DOUBLE_EQ(x.m_roadway.m_crestLength, 50.0);
  EXPECT_DOUBLE_EQ(x.m_roadway.m_crestElevation, 101.5);
}

TEST_F(OlderInputFileTest, NoCulvertsGoesStraightToTheTailwater) {
  const std::size_t from = m_main.find("100 400 250 2\r\n");
  const std::size_t to = m_main.find("4\r\nChan ignored");
  ASSERT_NE(from, std::string::npos);
  ASSERT_NE(to, std::string::npos);
  // The fourth number is the culvert count. With 0 the culvert groups are cut out as well, so the
  // tailwater type 4 is the very next line.
  m_main = m_main.substr(0, from) + "10 20 15 0\r\n" + m_main.substr(to);
  const ECrossing& x = ReadOne(Variant("", ""));
  EXPECT_TRUE(x.m_culverts.empty());
  // The file is read by position, so one line too many or too few would upset these values. The
  // surface comes from near the end and shows that the reader stayed in step.
  EXPECT_EQ(x.m_tailwaterChannel.m_channelType, 4);
  EXPECT_EQ(x.m_tailwaterChannel.m_crossSection.m_numPoints, 8);
  EXPECT_EQ(x.m_roadway.m_surface, 2);
}

// The last number on the replaced line is the point count: 40 is cut to 19, in the working count
// as well.
TEST_F(OlderInputFileTest, CoordinateCountIsBoundByTheNineteenPointLines) {
  const ECrossing& x = ReadOne(Variant("5 1 0 1 3 1 0 4\r\n", "5 1 0 1 3 1 0 40\r\n"));
  const EQV7CulvertCalcs& a = x.m_culverts.at(0);
  EXPECT_EQ(a.m_numShapeCoords, 19);
  EXPECT_EQ(a.m_workingPointCount, 19);
  // Rows 5..19 hold bottoms of 0, so nothing is shifted.
  EXPECT_DOUBLE_EQ(a.m_shapeInverts[2][0], 2.5);
}

// A file that cannot be opened gives false and must not leave a half-filled crossing behind.
TEST_F(OlderInputFileTest, MissingFileAddsNothing) {
  EXPECT_FALSE(ReadLegacyInputFile(m_dir.path() + "none.inp"));
  EXPECT_TRUE(g_crossings.empty());
}

TEST_F(OlderInputFileTest, OnlyABareTailwaterNameIsRead) {
  // A tailwater file in the parent folder of the input file must not be reached.
  qv7test::WriteFileBytes(m_dir.path() + "x.TW", m_channel);
  const std::string sub = m_dir.path() + "sub/";
  ASSERT_EQ(::mkdir(sub.c_str(), 0700), 0);
  // A parent path, an absolute path, the parent folder itself and a backslash path: each is more
  // than a bare file name.
  for (const char* name : {"../x", "/tmp/x", "..", "sub\\x"}) {
    SCOPED_TRACE(name);
    ResetProjectStore();
    std::string text = m_main;
    // 12 is the length of "Chan ignored", so the whole text is swapped for the name under test.
    text.replace(text.find("Chan ignored"), 12, name);
    qv7test::WriteFileBytes(sub + "main.inp", text);
    const ECrossing& x = ReadOne(sub + "main.inp");
    // A refused name does not fail the read: the crossing is still added, and its channel keeps
    // the values of a newly constructed one.
    EXPECT_EQ(x.m_tailwaterChannel.m_crossSection.m_numPoints,
              TailwaterChannelData().m_crossSection.m_numPoints);
    EXPECT_DOUBLE_EQ(x.m_tailwaterChannel.m_channelSlope, 0.0);
  }
  // The result takes the input file's folder, with backslashes turned into slashes, and adds
  // ".TW". Without a folder only the name remains, and a refused name gives an empty path.
  EXPECT_EQ(ResolveLegacyTailwaterPath("C:\\jobs\\main.inp", "chan"), "C:/jobs/chan.TW");
  EXPECT_EQ(ResolveLegacyTailwaterPath("main.inp", "chan"), "chan.TW");
  EXPECT_EQ(ResolveLegacyTailwaterPath(sub + "main.inp", "../x"), "");
}

TEST_F(OlderInputFileTest, MoreThanSixCulvertsKeepsTheFirstSixAndTheTailwater) {
  const std::size_t tail = m_main.find("4\r\nChan ignored");
  // Eight copies of the second culvert group.
  const std::size_t second = m_main.find("2,2\r\n");
  ASSERT_NE(second, std::string::npos);
  const std::string box = m_main.substr(second, tail - second);
  // Keeps the text before the flow line and raises the culvert count from 2 to 8. The eight groups
  // and the original tail follow, so count and contents agree.
  std::string text = m_main.substr(0, m_main.find("100 400 250 2")) + "100 400 250 8\r\n";
  for (int i = 0; i < 8; ++i) text += box;
  text += m_main.substr(tail);
  m_main = text;
  qv7test::ScriptedMessages messages;
  // The message has to be scripted before the read that raises it.
  messages.Expect("Only the first six culverts of crossing Main were read.");
  const ECrossing& x = ReadOne(Variant("", ""));
  EXPECT_TRUE(messages.AllConsumed());
  ASSERT_EQ(x.m_culverts.size(), 6u);
  EXPECT_EQ(x.m_culverts[5].m_name, "Main(6)");
  // The tailwater follows all eight groups, so the reader must still step over culverts seven and
  // eight, or it would take their lines for channel data.
  EXPECT_EQ(x.m_tailwaterChannel.m_crossSection.m_numPoints, 8);
  EXPECT_EQ(x.m_roadway.GetNumPoints(), 15);
}

}  // namespace

}  // namespace older_input_file_test_file
