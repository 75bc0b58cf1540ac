// The project file: a hand-written golden file read and rewritten byte for byte, the header
// and version rules, damaged and cut files, the notifications, the AOP hand-off, dates, and
// saves that fail without touching the earlier file.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "foundation/settings/analysis_options.h"
#include "foundation/text/card_format.h"
#include "foundation/settings/command_line_options.h"
#include "platform/desktop/main_frame_link.h"
#include "project/aop_blocks.h"
#include "project/crossing_block.h"
#include "project/project_file.h"
#include "project/project_store.h"
#include "scripted_messages.h"
#include "test_support.h"

namespace project_file_test_file {

namespace {

// The samples are only read here; what a test writes goes to its temporary folder.
const std::string kData = std::string(QV7_SOURCE_DIR) + "/tests/project/data/";

// Compared in full, both as a message and as captured output, so the double blanks after the
// sentences count.
const char* const kNewerVersionText =
    "The file being read in was created by a newer version of QV-7.  Be aware that some information may "
    "not have been read in correctly and any information lost will not be written out when saved.  Please "
    "update your version of QV-7.";

class ProjectFileTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetAll(); }
  void TearDown() override { ResetAll(); }
  // Also called between the rows of table tests. A null factory brings back the default AOP
  // records, which the tests without a factory of their own rely on, and a null link means that no
  // frame is told anything.
  static void ResetAll() {
    ResetProjectStore();
    ResetProjectCards();
    ResetAnalysisOptions();
    ResetCommandLineOptions();
    SetAopBlockFactory(nullptr);
    SetMainFrameLink(nullptr);
  }
  // Writing the same name again replaces the file, so the table tests use one name for their rows.
  std::string Write(const std::string& name, const std::string& bytes) {
    const std::string path = m_dir.path() + name;
    qv7test::WriteFileBytes(path, bytes);
    return path;
  }
  qv7test::ScopedTempDir m_dir;
};

// Builds one line as the writer lays it out: the keyword padded to 20 characters, a blank, the
// value and CR LF. "UNITS" gets 15 blanks of padding, so its value starts after 21 characters. A
// longer keyword is not cut: STARTENERGYDISSIPATION takes its 22 letters and one blank. The buffer
// has room for keywords of up to 30 letters.
std::string Card(const char* keyword, const std::string& value) {
  char pad[32];
  std::snprintf(pad, sizeof pad, "%-20s ", keyword);
  return pad + value + "\r\n";
}

// --- Golden file -------------------------------------------------------------------------------

void ExpectGoldenFields() {
  // The size is asserted because both crossings are indexed below. A failure returns from this
  // helper only, and the calling test goes on.
  ASSERT_EQ(g_crossings.size(), 2u);
  EXPECT_EQ(g_projectTitle, "Golden project");
  EXPECT_EQ(g_projectDesigner, "A. Engineer");
  EXPECT_EQ(g_projectNotes, "First line\r\nSecond line\r\nThird line");
  ASSERT_TRUE(g_projectDate.valid);
  EXPECT_EQ(g_projectDate.year, 2024);
  EXPECT_EQ(g_projectDate.month, 1);
  EXPECT_EQ(g_projectDate.day, 1);
  // The file stores the date as a day number with the time as its fraction, so noon is the half in
  // 45292.5.
  EXPECT_EQ(g_projectDate.hour, 12);
  EXPECT_EQ(g_projectDate.minute, 0);
  EXPECT_EQ(GetOutletControlOptionValue(), 2);

  const ECrossing& a = g_crossings[0];
  EXPECT_EQ(a.m_name, "North Creek");
  EXPECT_EQ(a.m_latitude, 40.5);
  EXPECT_EQ(a.m_longitude, -105.25);
  EXPECT_EQ(a.m_existingCrossing, "Existing");
  EXPECT_EQ(a.m_district, 3);
  EXPECT_EQ(a.m_address, "");
  EXPECT_EQ(a.m_county, "Larimer");
  EXPECT_EQ(a.m_city, "Fort Collins");
  EXPECT_EQ(a.m_state, "CO");
  EXPECT_EQ(a.m_zip, 80521);
  const crossingFlow::ECrossingFlow& flow = a.m_output.m_crossingFlow;
  EXPECT_EQ(flow.m_dischargeMethod, 1);
  EXPECT_EQ(flow.m_minimumFlow, 10.0);
  EXPECT_EQ(flow.m_designFlow, 50.0);
  EXPECT_EQ(flow.m_maximumFlow, 100.0);
  ASSERT_EQ(flow.GetNumFlows(), 4) << "three flows and the overtopping entry";
  const char* userNames[] = {"Low", "Design", "Check"};
  const double userFlows[] = {20, 60, 120};
  // Only the three user flows are compared; the fourth entry is the one for overtopping, which is
  // not part of the list the user gave.
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(flow.GetFlowFromIndex(i), userFlows[i]);
    EXPECT_EQ(flow.GetFlowNameFromIndex(i), userNames[i]);
  }
  // The recurrence and design lists keep their own values although the user list is the one in
  // use, so changing the method later loses nothing.
  ASSERT_EQ(flow.m_recurrenceSeries.GetNumPoints(), 9);
  EXPECT_EQ(flow.m_recurrenceSeries.m_yValues[8], 80.0);
  EXPECT_EQ(flow.m_recurrenceSeries.GetNameVecEntry(8), "500 year");
  ASSERT_EQ(flow.m_designSeries.GetNumPoints(), 11);
  EXPECT_EQ(flow.m_designSeries.m_yValues[4], 50.0);

  EXPECT_EQ(a.m_tailwaterChannel.m_channelType, 4);
  EXPECT_EQ(a.m_tailwaterChannel.m_bottomWidth, 8.0);
  EXPECT_EQ(a.m_tailwaterChannel.m_manningsN, 0.035);
  EXPECT_EQ(a.m_tailwaterChannel.m_invertElevation, 99.5) << "the section's lowest point";
  const ChannelCrossSection& section = a.m_tailwaterChannel.m_crossSection;
  ASSERT_EQ(section.m_numPoints, 5);
  EXPECT_EQ(section.m_stations[4], 40.0);
  // Exact comparison is meant: the reader has to give the same double for the text as the compiler
  // gives for the literal.
  EXPECT_EQ(section.m_elevations[3], 100.2);
  EXPECT_EQ(section.m_manningsN[4], 0.04);
  // The tailwater table has twelve rows although the crossing lists four flows, so its length does
  // not follow the flow count here. Index 11 is the last row.
  ASSERT_EQ(a.m_output.m_TWELEV.size(), 12u);
  EXPECT_EQ(a.m_output.m_TWELEV[11], 102.75);
  EXPECT_EQ(a.m_output.m_VEL[11], 7.0);
  EXPECT_EQ(a.m_output.m_TWSHEAR[11], 1.375);
  EXPECT_EQ(a.m_output.m_TWFROUDE[11], 0.6875);
  EXPECT_EQ(a.m_roadway.m_roadwayType, 1);
  EXPECT_EQ(a.m_roadway.m_crestElevation, 100.0);
  EXPECT_EQ(a.m_roadway.m_crestLength, 50.0);
  EXPECT_EQ(a.m_roadway.m_topWidth, 40.0);
  EXPECT_EQ(a.m_roadway.m_weirCoefficient, 3.0);
  EXPECT_EQ(GuidToString(a.m_crossGuid), "3f2504e0-4f89-41d3-9a0c-0305e82c3301");
  EXPECT_EQ(GuidToString(a.m_detentionGuid), "6ba7b810-9dad-11d1-80b4-00c04fd430c8");
  EXPECT_EQ(GuidToString(a.m_outletGuid), "a1b2c3d4-e5f6-4789-8abc-def012345678");
  EXPECT_EQ(a.m_hydrographTimes, std::vector<double>{1.0});
  EXPECT_EQ(a.m_hydrographFlows, std::vector<double>{25.0});

  const ECrossing& b = g_crossings[1];
  EXPECT_EQ(b.m_name, "South Fork");
  EXPECT_EQ(b.m_notes, "a\r\nb");
  EXPECT_EQ(b.m_latitude, 0.0);
  EXPECT_EQ(b.m_tailwaterChannel.m_channelType, 5);
  // The rating curve has a row count and columns of its own, apart from the computed tailwater
  // rows checked for the first crossing.
  const TailwaterRatingCurve& curve = b.m_output.m_tailwaterRatingCurve;
  EXPECT_TRUE(curve.m_filled);
  ASSERT_EQ(curve.m_numRows, 2);
  EXPECT_EQ(curve.m_flows, (std::vector<double>{50, 150}));
  EXPECT_EQ(curve.m_elevations, (std::vector<double>{101, 102.5}));
  EXPECT_EQ(curve.m_velocities, (std::vector<double>{2, 3.25}));
  ASSERT_EQ(b.m_roadway.GetNumPoints(), 4);
  EXPECT_EQ(b.m_roadway.m_stations[3], 150.0);
  EXPECT_EQ(b.m_roadway.m_elevations[2], 104.5);
  EXPECT_EQ(b.m_roadway.m_surface, 2);
  EXPECT_EQ(g_currentCrossing, 1) << "the last crossing read is current";
}

// Field checks and the byte comparison complement each other: the first show that values reach the
// right members, the second covers the order of the cards, number formats, padding and line ends.
TEST_F(ProjectFileTest, GoldenFileReadsEveryFieldAndRewritesTheSameBytes) {
  const std::string golden = qv7test::ReadFileBytes(kData + "golden_two_crossings.qv7");
  // An empty sample would make the comparison below worthless, so the test stops here instead.
  ASSERT_FALSE(golden.empty());
  // The second argument asks for a quiet read; false lets the reader show its texts.
  ASSERT_TRUE(daReadQV7ProjectFile(kData + "golden_two_crossings.qv7", false));
  ExpectGoldenFields();
  const std::string out = m_dir.path() + "out.qv7";
  ASSERT_TRUE(daWriteQV7ProjectFile(out));
  EXPECT_EQ(qv7test::ReadFileBytes(out), golden);
  // A successful write makes the written path the path of the project.
  EXPECT_EQ(GetProjectFileName(), out);
}

// German uses a comma as decimal separator. Number conversions that follow the locale would write
// 40.5 as "40,5" and stop reading at the point, so both directions run under that locale.
TEST_F(ProjectFileTest, GoldenFileRoundTripIgnoresTheNumericLocale) {
  // Called with null, setlocale only reports the current locale. The result is copied because a
  // later call may overwrite the text it points to.
  const std::string previous = std::setlocale(LC_ALL, nullptr);
  if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) {
    // A skipped test is easily overlooked, so the missing locale is an error under CI and a skip
    // elsewhere.
    if (qv7test::RunningUnderCI()) FAIL() << "the de_DE.UTF-8 locale is missing under CI";
    GTEST_SKIP() << "de_DE.UTF-8 is not installed";
  }
  // Both results are kept until the locale is restored. An ASSERT in between would return with the
  // German locale still set for the tests that follow.
  const bool read = daReadQV7ProjectFile(kData + "golden_two_crossings.qv7", false);
  const std::string out = m_dir.path() + "de.qv7";
  const bool written = daWriteQV7ProjectFile(out);
  std::setlocale(LC_ALL, previous.c_str());
  ASSERT_TRUE(read);
  ASSERT_TRUE(written);
  ExpectGoldenFields();
  EXPECT_EQ(qv7test::ReadFileBytes(out),
            qv7test::ReadFileBytes(kData + "golden_two_crossings.qv7"));
}

TEST_F(ProjectFileTest, WrittenFileStartsWithTheHeaderAndEndsWithoutALineEnd) {
  AddDefaultCrossing();
  g_crossings[0].m_culverts.clear();
  const std::string out = m_dir.path() + "new.qv7";
  ASSERT_TRUE(daWriteQV7ProjectFile(out));
  const std::string bytes = qv7test::ReadFileBytes(out);
  // rfind with position 0 looks only at the start of the text, so 0 means that the file begins
  // with this header.
  EXPECT_EQ(bytes.rfind("QV7PROJECTFILE80\r\n", 0), 0u);
  ASSERT_GE(bytes.size(), 14u);
  // ENDPROJECTFILE has 14 letters. They are the very last bytes, with no CR LF behind them.
  EXPECT_EQ(bytes.substr(bytes.size() - 14), "ENDPROJECTFILE");
  for (size_t i = 0; i < bytes.size(); ++i) {
    // Each LF must have a CR before it; i > 0 keeps the look back inside the text.
    if (bytes[i] == '\n') {
      ASSERT_TRUE(i > 0 && bytes[i - 1] == '\r') << "bare LF at " << i;
    }
  }
  // No message is scripted, since a file of the current version must be read without one.
  qv7test::ScriptedMessages none;
  ResetProjectStore();
  EXPECT_TRUE(daReadQV7ProjectFile(out, false)) << "no newer-version text for our own version";
  EXPECT_EQ(GetCrossingCount(), 1);
}

// --- Headers and versions ------------------------------------------------------------------------

TEST_F(ProjectFileTest, HeaderWordsAndVersions) {
  struct Case {
    const char* word;
    ProjectCardToken token;
    double version;  // -1: unchanged
  };
  // Versions 71, 73 and 74 have tokens of their own, and other numbers, also with a decimal part,
  // share PC_HEADER_NUMBERED and differ by the version value. The bare header sets no version.
  // Letter case does not matter.
  const Case cases[] = {
      {"QV7PROJECTFILE", PC_HEADER_OLDEST, -1},
      {"qv7projectfile80", PC_HEADER_NUMBERED, 80},
      {"QV7PROJECTFILE71", PC_HEADER_71, 71},
      {"QV7PROJECTFILE73", PC_HEADER_73, 73},
      {"QV7PROJECTFILE74", PC_HEADER_74, 74},
      {"QV7PROJECTFILE80.2", PC_HEADER_NUMBERED, 80.2},
      {"QV7PROJECTFILE81", PC_HEADER_NUMBERED, 81},
      {"roadwaypoint", PC_ROADWAYPOINT, -1},
      {"ENDCULVERT", PC_ENDCULVERT, -1},
      {"ENDPROJNOTES", PC_OTHER, -1},
      {"NOTACARD", PC_OTHER, -1},
  };
  for (const Case& c : cases) {
    // Set to -1 again for each row, so a word that carries no number shows that it left the
    // version alone.
    double version = -1;
    EXPECT_EQ(ClassifyProjectCard(c.word, version), c.token) << c.word;
    EXPECT_DOUBLE_EQ(version, c.version) << c.word;
  }
  EXPECT_TRUE(IsCulvertCardToken(PC_STARTCULVERT));
  EXPECT_TRUE(IsCulvertCardToken(PC_STARTENERGYDISSIPATION));
  EXPECT_FALSE(IsCulvertCardToken(PC_ENDCROSSING));
  EXPECT_FALSE(IsCulvertCardToken(PC_ENDPROJECTFILE));
}

TEST_F(ProjectFileTest, EveryKeywordHasATokenOfItsOwn) {
  // The words are split by the answer IsCulvertCardToken must give. A new keyword belongs in one
  // of the two lists, or this test will not notice that it shares a token with another.
  const std::vector<std::string> blockWords = {"UNITS",
                                               "IMAGENAME",
                                               "WSPOPTION",
                                               "EXITLOSSOPTION",
                                               "PROJTITLE",
                                               "PROJDESIGNER",
                                               "STARTPROJNOTES",
                                               "PROJDATE",
                                               "NUMCROSSINGS",
                                               "STARTCROSSING",
                                               "LATITUDE",
                                               "LONGITUDE",
                                               "EXISTINGCROSSING",
                                               "DISTRICT",
                                               "ADDRESS",
                                               "COUNTY",
                                               "CITY",
                                               "STATE",
                                               "ZIP",
                                               "CROSSINGLOCATIONS",
                                               "STARTCROSSNOTES",
                                               "DISCHARGERANGE",
                                               "DISCHARGEMETHOD",
                                               "DISCHARGEXYDESIGN",
                                               "DISCHARGEXYUSER",
                                               "DISCHARGEXYRECURRENCE",
                                               "DISCHARGEXYDESIGN_Y",
                                               "DISCHARGEXYUSER_Y",
                                               "DISCHARGEXYRECURRENCE_Y",
                                               "DISCHARGEXYDESIGN_NAME",
                                               "DISCHARGEXYUSER_NAME",
                                               "DISCHARGEXYRECURRENCE_NAME",
                                               "TAILWATERTYPE",
                                               "CHANNELGEOMETRY",
                                               "TWRATINGCURVE",
                                               "NUMRATINGCURVE",
                                               "IRREGTWCHANNEL",
                                               "IRREGTWCHANNELPTS",
                                               "IRREGTWCOORDS",
                                               "RATINGCURVE",
                                               "ROADWAYSHAPE",
                                               "ROADWIDTH",
                                               "WEIRCOEFF",
                                               "SURFACE",
                                               "NUMSTATIONS",
                                               "ROADWAYSECDATA",
                                               "ROADWAYPOINT",
                                               "NUMCULVERTS",
                                               "CROSSGUID",
                                               "DETENTIONGUID",
                                               "OUTLETGUID",
                                               "HYDTIMEFLOW",
                                               "AOP",
                                               "LOWFLOW",
                                               "ENDCROSSING",
                                               "ENDPROJECTFILE"};
  const std::vector<std::string> culvertWords = {
      "STARTCULVERT",
      "CULVERTSHAPE",
      "CULVERTMATERIAL",
      "LOWERCULVERTMATERIAL",
      "LOWERCULVMATSTR",
      "BROKENCULVERT",
      "INLETTYPE",
      "INLETEDGETYPE",
      "INLETEDGETYPE71",
      "IMPINLETEDGETYPE",
      "IMPROVEDINDATA",
      "BARRELDATA",
      "LOWERCULVERTMANNING",
      "LOWERCULVERTMANNINGB",
      "IRREGSIZE",
      "EMBEDDEPTH",
      "BARRELGEOMETRY",
      "DEPRESSIONDATA",
      "TAPEREDDATA",
      "DEPRESSION",
      "MITERED",
      "EMBANKMENTTYPE",
      "NUMBEROFBARRELS",
      "EMBANKDATA",
      "INVERTDATA",
      "BREAK",
      "UPPERBREAK",
      "LOWERBREAK",
      "NUMSHAPECOORDS",
      "SHAPECOORDINATES",
      "EMBEDEDGEOMETRY",
      "STARTCULVNOTES",
      "ROADCULVSTATION",
      "BARRELSPACING",
      "STARTENERGYDISSIPATION",
      "ENDCULVERT",
  };
  // Collects the tokens across both lists, so a culvert card that shares its token with a crossing
  // card is found as well.
  std::vector<ProjectCardToken> seen;
  for (const auto* list : {&blockWords, &culvertWords}) {
    for (const std::string& word : *list) {
      double version = 0;
      const ProjectCardToken token = ClassifyProjectCard(word, version);
      EXPECT_NE(token, PC_OTHER) << word;
      // The lists are told apart by address: the result must be true exactly when the word comes
      // from culvertWords.
      EXPECT_EQ(IsCulvertCardToken(token), list == &culvertWords) << word;
      EXPECT_EQ(std::count(seen.begin(), seen.end(), token), 0) << word;
      seen.push_back(token);
    }
  }
  double version = 0;
  // These words have no token of their own and classify like unknown text. A closing word such as
  // ENDPROJNOTES means something only to the code that reads its block.
  for (const char* consumed :
       {"ENDPROJNOTES", "ENDCULVNOTES", "EMBEDCOORDINATES", "ENDEMBEDGEOMETRY", "NUMPOINTS"})
    EXPECT_EQ(ClassifyProjectCard(consumed, version), PC_OTHER) << consumed;
}

// The header decides how names are read. A numbered header, in capitals or not, takes the quotes
// off; the bare one leaves them as part of the name.
TEST_F(ProjectFileTest, LowerCaseHeaderReadsLikeCapitals) {
  ASSERT_TRUE(daReadQV7ProjectFile(kData + "lower_case_header.qv7", false));
  ASSERT_EQ(GetCrossingCount(), 1);
  EXPECT_EQ(g_crossings[0].m_name, "Quoted name") << "the quoted-text flag is on";

  // Emptied so that index 0 is the crossing of the second file.
  ResetProjectStore();
  ASSERT_TRUE(daReadQV7ProjectFile(kData + "bare_header.qv7", false));
  ASSERT_EQ(GetCrossingCount(), 1);
  EXPECT_EQ(g_crossings[0].m_name, "\"Quoted name\"") << "the oldest header reads names raw";
}

TEST_F(ProjectFileTest, NewerVersionTextOncePerReadNeverWhenQuiet) {
  const std::string path = kData + "version81.qv7";
  {
    // Each block has a script of its own, so a message from one read cannot satisfy the next.
    qv7test::ScriptedMessages script;
    script.Expect(kNewerVersionText);
    EXPECT_TRUE(daReadQV7ProjectFile(path, false));
    EXPECT_EQ(g_projectTitle, "T") << "read as a current file";
  }
  {
    qv7test::ScriptedMessages none;
    EXPECT_TRUE(daReadQV7ProjectFile(path, true));
  }
  {
    qv7test::ScriptedMessages none;
    // In this mode the text goes to standard output instead of a message box. The exact comparison
    // below also shows that it is printed once and without a line end.
    g_modeSharedMemory = true;
    ::testing::internal::CaptureStdout();
    EXPECT_TRUE(daReadQV7ProjectFile(path, false));
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), kNewerVersionText);
  }
}

// The reader's argument decides, whatever the installed mode says: a mode that knows where
// its text goes passes it.
TEST_F(ProjectFileTest, NewerVersionTextGoesWhereTheCallerSays) {
  const std::string path = kData + "version81.qv7";
  // In the first two rows the argument contradicts the installed mode, and in the third both
  // agree. The result follows the argument in all three.
  const struct {
    bool installedSharedMemory;
    NewerVersionNotice notice;
    bool toStandardOutput;
  } cases[] = {
      {false, NewerVersionNotice::kStandardOutput, true},
      {true, NewerVersionNotice::kMessage, false},
      {true, NewerVersionNotice::kStandardOutput, true},
  };
  for (const auto& c : cases) {
    ResetProjectStore();
    g_modeSharedMemory = c.installedSharedMemory;
    qv7test::ScriptedMessages script;
    // A message is expected only when the text does not go to standard output, so a text sent to
    // both places, or to neither, fails.
    if (!c.toStandardOutput) script.Expect(kNewerVersionText);
    ::testing::internal::CaptureStdout();
    EXPECT_TRUE(ReadProjectFile(path, false, c.notice).Complete());
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), c.toStandardOutput ? kNewerVersionText : "")
        << c.installedSharedMemory;
  }
  g_modeSharedMemory = false;
  // With no explicit choice, the installed mode is turned into a notice: a message normally,
  // standard output with shared memory.
  EXPECT_EQ(InstalledNewerVersionNotice(), NewerVersionNotice::kMessage);
  g_modeSharedMemory = true;
  EXPECT_EQ(InstalledNewerVersionNotice(), NewerVersionNotice::kStandardOutput);
}

// This version has no point count to rely on; the roadway comes as fifteen points with stations 0,
// 10, up to 140.
TEST_F(ProjectFileTest, Version74RoadwayIsFifteenFixedPoints) {
  ASSERT_TRUE(daReadQV7ProjectFile(kData + "version74_roadway.qv7", false));
  ASSERT_EQ(GetCrossingCount(), 1);
  const RoadwayData& road = g_crossings[0].m_roadway;
  ASSERT_EQ(road.GetNumPoints(), 15);
  for (int i = 0; i < 15; ++i) {
    EXPECT_EQ(road.m_stations[i], 10.0 * i) << i;
    // The first elevation is 110 and the others follow 110 - i + 0.5: 109.5 for the second point
    // and 96.5 for the fifteenth.
    EXPECT_EQ(road.m_elevations[i], i == 0 ? 110.0 : 110.0 - i + 0.5) << i;
  }
  // The crest values agree with the points: 110 is the first elevation, and 10 is the distance
  // between the first two stations.
  EXPECT_EQ(road.m_crestElevation, 110.0);
  EXPECT_EQ(road.m_crestLength, 10.0);
}

// A shorter table must not shrink the arrays: rows 0 to 2 are filled from the file and the rest
// stay, with zero in the row after the last one read.
TEST_F(ProjectFileTest, ThreeRowTailwaterTableKeepsTwelveEntries) {
  ASSERT_TRUE(daReadQV7ProjectFile(kData + "three_row_tailwater.qv7", false));
  ASSERT_EQ(GetCrossingCount(), 1);
  const EQV7Output& out = g_crossings[0].m_output;
  for (const std::vector<double>* v :
       {&out.m_TWELEV, &out.m_TWCRITELEV, &out.m_TWFROUDE, &out.m_TWSHEAR, &out.m_VEL})
    EXPECT_EQ(v->size(), 12u);
  for (int r = 0; r < 3; ++r) {
    EXPECT_EQ(out.m_TWELEV[r], 101.0 + r);
    EXPECT_EQ(out.m_VEL[r], 2.0 + r);
    // 0.3 + 0.2 * r is computed and may differ in the last bit from the number read, so this
    // allows a few units in the last place. The sums with whole numbers above are exact.
    EXPECT_DOUBLE_EQ(out.m_TWSHEAR[r], 0.3 + 0.2 * r);
    EXPECT_DOUBLE_EQ(out.m_TWFROUDE[r], 0.4 + 0.2 * r);
  }
  EXPECT_EQ(out.m_TWELEV[3], 0.0);
}

// --- Damaged and unusual files -------------------------------------------------------------------

TEST_F(ProjectFileTest, FileCutInsideACrossingKeepsTheCrossingsAndCardsBeforeIt) {
  // Values set beforehand, so that the checks at the end show the cards of the cut file replacing
  // them.
  g_projectTitle = "Kept title";
  g_projectDate = ProjectDate{true, 2020, 5, 6, 7, 8, 9};
  const std::string path = kData + "cut_in_crossing_two.qv7";
  const ProjectReadResult read = ReadProjectFile(path, false);
  // An early end still counts as an opened file, and what was finished before the cut stays.
  EXPECT_EQ(read.end, ProjectReadEnd::kEndedEarly);
  EXPECT_TRUE(read.Opened());
  EXPECT_EQ(read.crossingsAdded, 1);
  const std::string bytes = qv7test::ReadFileBytes(path);
  // A last line without a line end counts as a line: "a\nb" holds one LF and has two lines.
  const int lines = static_cast<int>(std::count(bytes.begin(), bytes.end(), '\n')) +
                    (bytes.back() == '\n' ? 0 : 1);
  EXPECT_EQ(read.endLine, lines);
  EXPECT_NE(read.problem.find("ended early, inside crossing 2 (\"Second\"), at line " +
                              std::to_string(lines)),
            std::string::npos)
      << read.problem;
  // The second crossing never reached its closing card, so it is dropped whole rather than kept
  // half filled.
  ASSERT_EQ(GetCrossingCount(), 1);
  EXPECT_EQ(g_crossings[0].m_name, "First");
  // The project cards stand as the file gave them before the cut.
  EXPECT_EQ(g_projectTitle, "Cut title");
  EXPECT_EQ(g_projectDesigner, "Cut designer");
  EXPECT_EQ(g_projectNotes, "Cut notes");
  EXPECT_TRUE(g_projectDate.valid);
  EXPECT_EQ(g_projectDate.year, 2009);  // day 40000 after 30 December 1899 is 6 July 2009
  EXPECT_EQ(g_projectDate.month, 7);
  EXPECT_EQ(g_projectDate.day, 6);
}

// Separates a complete read, an early end and a file of another kind, and checks the place named
// in the problem text. Without an end card a file is still complete once it has the number of
// crossings it announces.
TEST_F(ProjectFileTest, HowTheReadEnded) {
  const std::string header = "QV7PROJECTFILE80\r\n";
  const std::string one = Card("STARTCROSSING", "\"One\"") + Card("ENDCROSSING", "\"One\"");
  const std::string culvertOpen = Card("STARTCROSSING", "\"Two\"") +
                                  Card("STARTCULVERT", "\"Pipe\"") + Card("CULVERTSHAPE", "1");
  struct Case {
    const char* what;
    std::string text;
    ProjectReadEnd end;
    int added;
    // Left empty for the complete files, where find("") matches any text; the check that the
    // problem is empty covers those rows.
    std::string where;  // in the problem text
  };
  const Case cases[] = {
      {"end card", header + Card("NUMCROSSINGS", "1") + one + "ENDPROJECTFILE",
       ProjectReadEnd::kComplete, 1, ""},
      {"only the end card missing", header + Card("NUMCROSSINGS", "1") + one,
       ProjectReadEnd::kComplete, 1, ""},
      {"a count that the blocks do not reach", header + Card("NUMCROSSINGS", "2") + one,
       ProjectReadEnd::kEndedEarly, 1,
       "ended early, after 1 of the 2 crossings it announces, at line 4"},
      {"no count and no end card", header + one, ProjectReadEnd::kEndedEarly, 1,
       "before its crossing count"},
      {"inside a crossing",
       header + Card("NUMCROSSINGS", "2") + one + Card("STARTCROSSING", "\"Two\""),
       ProjectReadEnd::kEndedEarly, 1, "inside crossing 2 (\"Two\"), at line 5"},
      {"inside a culvert", header + Card("NUMCROSSINGS", "2") + one + culvertOpen,
       ProjectReadEnd::kEndedEarly, 1,
       "inside culvert 1 (\"Pipe\") of crossing 2 (\"Two\"), at line 7"},
      {"inside the project notes", header + Card("STARTPROJNOTES", "a") + "b\r\n",
       ProjectReadEnd::kEndedEarly, 0, "before its crossing count, at line 3"},
      {"an empty file", "", ProjectReadEnd::kNotProjectFile, 0, "is not a QV-7 project file"},
      {"cards without a header", Card("NUMCROSSINGS", "1") + one + "ENDPROJECTFILE",
       ProjectReadEnd::kNotProjectFile, 0, "is not a QV-7 project file"},
      {"blank lines, then bytes", "\r\n  \r\n\x01\x02\xff QV7PROJECTFILE80\r\n",
       ProjectReadEnd::kNotProjectFile, 0, "is not a QV-7 project file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetAll();
    // The store, name and title are filled first, so the checks below can tell a file that changed
    // nothing from one that was read.
    AddDefaultCrossing();
    SetProjectFileName("/kept.qv7");
    g_projectTitle = "Kept";
    const std::string path = Write("case.qv7", c.text);
    qv7test::ScriptedMessages script;
    // Of these cases, only a file of another kind brings up a message; an early end is reported
    // through the result.
    if (c.end == ProjectReadEnd::kNotProjectFile)
      script.ExpectContaining(path + " is not a QV-7 project file");
    const ProjectReadResult read = ReadProjectFile(path, false);
    EXPECT_EQ(read.end, c.end);
    EXPECT_EQ(read.crossingsAdded, c.added);
    EXPECT_EQ(GetCrossingCount(), 1 + c.added);
    EXPECT_NE(read.problem.find(c.where), std::string::npos) << read.problem;
    EXPECT_EQ(read.problem.empty(), c.end == ProjectReadEnd::kComplete) << read.problem;
    // A file that is no project changes nothing; one that is read sets its own cards.
    const bool notRead = c.end == ProjectReadEnd::kNotProjectFile;
    // An incomplete project still gives its path as the project name, and its missing PROJTITLE
    // card empties the earlier title.
    EXPECT_EQ(GetProjectFileName(), notRead ? "/kept.qv7" : path);
    EXPECT_EQ(g_projectTitle, notRead ? "Kept" : "");
  }
}

// A closing card whose block was never opened, in every block that has one: read as a close,
// a stray ENDCULVERT appended the culvert before it again, so five of them made a crossing of
// seven culverts, more than the engine's tables hold.
TEST_F(ProjectFileTest, StrayClosingCardsMakeADamagedFile) {
  const std::string header = "QV7PROJECTFILE80\r\n";
  const std::string pipe =
      Card("STARTCULVERT", "\"Pipe\"") + Card("CULVERTSHAPE", "1") + Card("ENDCULVERT", "\"Pipe\"");
  const std::string one = Card("STARTCROSSING", "\"One\"") + pipe + Card("ENDCROSSING", "\"One\"");
  const std::string twoOpen = Card("STARTCROSSING", "\"Two\"") + pipe;
  const std::string energy = Card("STARTENERGYDISSIPATION", "0 0 0") + Card("ENDENERGYDISS", "");
  std::string fiveStray;
  for (int k = 0; k < 5; ++k) fiveStray += Card("ENDCULVERT", "\"Pipe\"");
  struct Case {
    const char* what;
    std::string text;
    // The card as the file spells it; the lower-case row expects the lower-case word in the
    // message.
    std::string card;
    int line;
    int added;
  };
  const Case cases[] = {
      {"ENDCULVERT after a closed culvert", header + one + twoOpen + Card("ENDCULVERT", "\"Pipe\""),
       "ENDCULVERT", 11, 1},
      {"five ENDCULVERT after one culvert",
       header + twoOpen + fiveStray + Card("ENDCROSSING", "\"Two\""), "ENDCULVERT", 6, 0},
      {"ENDCULVERT between crossings", header + one + Card("ENDCULVERT", "\"Pipe\""), "ENDCULVERT",
       7, 1},
      {"ENDCULVERT before any crossing", header + Card("ENDCULVERT", "\"Pipe\"") + one,
       "ENDCULVERT", 2, 0},
      {"lower-case endculvert", header + twoOpen + "endculvert\r\n", "endculvert", 6, 0},
      {"ENDCROSSING twice", header + one + Card("ENDCROSSING", "\"One\""), "ENDCROSSING", 7, 1},
      {"ENDCROSSING before any crossing",
       header + Card("NUMCROSSINGS", "1") + Card("ENDCROSSING", "\"X\"") + one, "ENDCROSSING", 3,
       0},
      {"ENDENERGYDISS after its block",
       header + Card("STARTCROSSING", "\"Two\"") + Card("STARTCULVERT", "\"Pipe\"") + energy +
           Card("ENDENERGYDISS", ""),
       "ENDENERGYDISS", 6, 0},
      {"ENDENERGYDISS in a culvert without the block",
       header + Card("STARTCROSSING", "\"Two\"") + Card("STARTCULVERT", "\"Pipe\"") +
           Card("ENDENERGYDISS", ""),
       "ENDENERGYDISS", 4, 0},
      {"ENDEMBEDGEOMETRY without its block", header + one + Card("ENDEMBEDGEOMETRY", ""),
       "ENDEMBEDGEOMETRY", 7, 1},
      {"ENDAOP without its block", header + one + twoOpen + Card("ENDAOP", ""), "ENDAOP", 11, 1},
      {"a stray card on the last line without a line end", header + one + "ENDCULVERT",
       "ENDCULVERT", 7, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetAll();
    const std::string path = Write("damaged.qv7", c.text);
    const ProjectReadResult read = ReadProjectFile(path, false);
    EXPECT_EQ(read.end, ProjectReadEnd::kDamaged);
    EXPECT_FALSE(read.Complete());
    // Damaged is not complete but partial: the crossings closed before the bad card remain in the
    // store, which the count below checks.
    EXPECT_TRUE(read.Partial());
    EXPECT_EQ(read.endLine, c.line);
    EXPECT_NE(
        read.problem.find("The file " + path + " is damaged: the " + c.card + " card at line " +
                          std::to_string(c.line) + " closes a block that was never opened"),
        std::string::npos)
        << read.problem;
    EXPECT_EQ(read.crossingsAdded, c.added);
    ASSERT_EQ(GetCrossingCount(), c.added);
    // One culvert was read for each crossing, so a size of one shows that the stray card did not
    // append it again.
    for (const ECrossing& crossing : g_crossings) EXPECT_EQ(crossing.m_culverts.size(), 1u);
  }
}

// A list that asks for more entries than it may hold was cut to its limit and then saved cut:
// the file is damaged, named by the card and its line; a list at its limit reads whole.
TEST_F(ProjectFileTest, ListsBeyondTheirLimitMakeADamagedFile) {
  const std::string header =
      "QV7PROJECTFILE80\r\n" + Card("NUMCROSSINGS", "1") + Card("STARTCROSSING", "\"C\"");
  const std::string end = Card("ENDCROSSING", "\"C\"") + "ENDPROJECTFILE";
  // One above the limit, the smallest count that must be refused.
  const std::string over = std::to_string(kMaxProjectListCount + 1);
  struct Case {
    const char* keyword;
    std::string cards;  // from line 4 on; the count card is on line 4
  };
  // The limits differ by list: roadway points, tailwater rows and the general list count. No
  // entries follow the cards, so the count alone has to be enough for the refusal.
  const Case cases[] = {
      {"NUMSTATIONS", Card("NUMSTATIONS", std::to_string(kMaxRoadwayPoints + 1))},
      {"IRREGTWCHANNELPTS", Card("IRREGTWCHANNELPTS", over)},
      {"IRREGTWCHANNEL", Card("IRREGTWCHANNEL", over)},
      {"NUMRATINGCURVE", Card("NUMRATINGCURVE", std::to_string(kMaxTailwaterTableRows + 1))},
      {"DISCHARGEXYUSER", Card("DISCHARGEXYUSER", "1000000")},
      {"DISCHARGEXYDESIGN", Card("DISCHARGEXYDESIGN", over)},
      {"DISCHARGEXYRECURRENCE", Card("DISCHARGEXYRECURRENCE", over)},
      {"HYDTIMEFLOW", Card("HYDTIMEFLOW", over)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keyword);
    ResetAll();
    const std::string path = Write("oversize.qv7", header + c.cards + end);
    const ProjectReadResult read = ReadProjectFile(path, false);
    EXPECT_EQ(read.end, ProjectReadEnd::kDamaged);
    EXPECT_EQ(read.endLine, 4);
    EXPECT_NE(read.problem.find("is damaged: the " + std::string(c.keyword) +
                                " card at line 4 asks for more than"),
              std::string::npos)
        << read.problem;
  }
  ResetAll();
  // The same cards exactly at their limits. Again no points follow, so the number of roadway
  // points checked below comes from the count card alone.
  const std::string path = Write(
      "at_limit.qv7", header + Card("NUMSTATIONS", std::to_string(kMaxRoadwayPoints)) +
                          Card("DISCHARGEXYUSER", std::to_string(kMaxProjectListCount)) + end);
  const ProjectReadResult read = ReadProjectFile(path, false);
  EXPECT_EQ(read.end, ProjectReadEnd::kComplete) << read.problem;
  ASSERT_EQ(GetCrossingCount(), 1);
  EXPECT_EQ(g_crossings[0].m_roadway.GetNumPoints(), kMaxRoadwayPoints);
}

// A crossing computed for a user list at its limit holds a tailwater row for each flow and one
// for the overtopping flow; its saved project reads back whole, with every row.
TEST_F(ProjectFileTest, AFlowListAtItsLimitSavesATailwaterTableThatReadsBack) {
  AddDefaultCrossing();
  EQV7Output& out = g_crossings[0].m_output;
  // The method is chosen before the count is set, so that the flows go into the user list.
  out.m_crossingFlow.SetMethod(crossingFlow::kUserDefined);
  out.m_crossingFlow.SetNumFlows(kMaxProjectListCount);
  for (int k = 0; k < kMaxProjectListCount; ++k) out.m_crossingFlow.SetFlowAtRow(k, 1.0 + k);
  const int rows = out.m_crossingFlow.GetNumFlows();
  // The table limit has to be one above the list limit, for the overtopping row. If the two were
  // equal, a project with a full flow list would save a table that the reader then refuses as too
  // long.
  ASSERT_EQ(rows, kMaxTailwaterTableRows);
  out.SizeForFlows(rows);
  // The last row gets a value of its own, so a table cut by one row would show after reading.
  out.m_TWELEV.back() = 104.25;
  const std::string path = m_dir.path() + "long_list.qv7";
  ASSERT_TRUE(daWriteQV7ProjectFile(path));
  // The crossing in memory is dropped, so the values checked below can only come from the file.
  ResetAll();
  const ProjectReadResult read = ReadProjectFile(path, false);
  EXPECT_EQ(read.end, ProjectReadEnd::kComplete) << read.problem;
  ASSERT_EQ(GetCrossingCount(), 1);
  const EQV7Output& back = g_crossings[0].m_output;
  EXPECT_EQ(back.m_crossingFlow.GetNumFlows(), kMaxTailwaterTableRows);
  ASSERT_EQ(back.m_TWELEV.size(), static_cast<size_t>(kMaxTailwaterTableRows));
  EXPECT_DOUBLE_EQ(back.m_TWELEV.back(), 104.25);
}

// Every block closed once, a seventh culvert skipped: a whole file, and never more than six.
TEST_F(ProjectFileTest, ClosingCardsOfOpenBlocksReadWhole) {
  // Eight culverts for a crossing that holds six. The last two are skipped, but their STARTCULVERT
  // cards still open a block, so their closing cards are not stray and the file reads as complete.
  std::string culverts;
  for (int k = 0; k < 8; ++k)
    culverts += Card("STARTCULVERT", "\"P\"") + Card("ENDCULVERT", "\"P\"");
  const std::string text = "QV7PROJECTFILE80\r\n" + Card("NUMCROSSINGS", "1") +
                           Card("STARTCROSSING", "\"C\"") + culverts +
                           Card("ENDCROSSING", "\"C\"") + "ENDPROJECTFILE";
  qv7test::ScriptedMessages script;
  script.ExpectContaining("Only the first six culverts of crossing C were read.");
  const ProjectReadResult read = ReadProjectFile(Write("eight.qv7", text), false);
  EXPECT_EQ(read.end, ProjectReadEnd::kComplete) << read.problem;
  ASSERT_EQ(GetCrossingCount(), 1);
  EXPECT_EQ(g_crossings[0].m_culverts.size(), static_cast<size_t>(kMaxCrossingCulverts));
}

// The kind of file is checked before anything is read: opening a pipe without a writer would
// block, and /dev/zero never comes to an end.
TEST_F(ProjectFileTest, OnlyRegularFilesAreOpened) {
  ASSERT_EQ(mkdir((m_dir.path() + "folder.qv7").c_str(), 0700), 0);
  ASSERT_EQ(mkfifo((m_dir.path() + "pipe.qv7").c_str(), 0600), 0);
  // The target is relative to the folder of the link. The link is followed to find out that it
  // leads to a folder, while the message names the path that was asked for.
  ASSERT_EQ(symlink("folder.qv7", (m_dir.path() + "link.qv7").c_str()), 0);
  const struct {
    std::string path;
    std::string message;
  } cases[] = {
      {m_dir.path() + "absent.qv7",
       "The file " + m_dir.path() + "absent.qv7 does not exist and cannot be read!"},
      {m_dir.path() + "folder.qv7",
       "The path " + m_dir.path() +
           "folder.qv7 is a folder, not a project file, and cannot be read!"},
      {m_dir.path() + "link.qv7",
       "The path " + m_dir.path() +
           "link.qv7 is a folder, not a project file, and cannot be read!"},
      {m_dir.path() + "pipe.qv7",
       "The path " + m_dir.path() + "pipe.qv7 is not a regular file and cannot be read!"},
      {"/dev/zero", "The path /dev/zero is not a regular file and cannot be read!"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    qv7test::ScriptedMessages script;
    script.Expect(c.message);
    const ProjectReadResult read = ReadProjectFile(c.path, false);
    EXPECT_EQ(read.end, ProjectReadEnd::kNotRead);
    // The result carries the same text as the message, so a caller can use it without the message
    // box.
    EXPECT_EQ(read.problem, c.message);
    EXPECT_EQ(GetCrossingCount(), 0);
  }
}

// The announced count is larger than the number of blocks. The crossings come from the blocks
// found, and the read still returns true.
TEST_F(ProjectFileTest, CrossingCountCardDoesNotDecideHowManyAreRead) {
  ASSERT_TRUE(daReadQV7ProjectFile(kData + "five_counted_one_block.qv7", false));
  EXPECT_EQ(GetCrossingCount(), 1);
  EXPECT_TRUE(g_crossings[0].m_crossGuid.valid) << "a block without CROSSGUID gets a new GUID";
}

TEST_F(ProjectFileTest, CrossingGuidsAreDistinctAfterARead) {
  ASSERT_TRUE(daReadQV7ProjectFile(kData + "shared_crossguid.qv7", false));
  ASSERT_EQ(GetCrossingCount(), 3);
  const std::string given = "3f2504e0-4f89-41d3-9a0c-0305e82c3301";
  EXPECT_EQ(GuidToString(g_crossings[0].m_crossGuid), given);
  // The later crossings are compared with the given GUID and, below, with each other, since one
  // new GUID given to both would pass the first two checks.
  EXPECT_NE(GuidToString(g_crossings[1].m_crossGuid), given);
  EXPECT_NE(GuidToString(g_crossings[2].m_crossGuid), given)
      << "the earlier block's GUID is not kept";
  EXPECT_NE(g_crossings[1].m_crossGuid, g_crossings[2].m_crossGuid);
  for (const ECrossing& c : g_crossings) EXPECT_TRUE(c.m_crossGuid.valid);
}

// The same file read twice is the hardest case for the GUIDs: the second pair arrives with those
// already in the store and has to get others.
TEST_F(ProjectFileTest, ReadingIntoAFilledStoreAppends) {
  ASSERT_TRUE(daReadQV7ProjectFile(kData + "golden_two_crossings.qv7", false));
  ASSERT_TRUE(daReadQV7ProjectFile(kData + "golden_two_crossings.qv7", false));
  ASSERT_EQ(GetCrossingCount(), 4);
  EXPECT_EQ(g_crossings[2].m_name, "North Creek");
  // The current crossing moves to the last one added, and no culvert is selected (-1).
  EXPECT_EQ(g_currentCrossing, 3);
  EXPECT_EQ(g_currentCulvert, -1);
  // Starting k at i + 1 compares each of the six pairs once.
  for (int i = 0; i < 4; ++i)
    for (int k = i + 1; k < 4; ++k)
      EXPECT_NE(g_crossings[i].m_crossGuid, g_crossings[k].m_crossGuid);
}

TEST_F(ProjectFileTest, HugeAndNegativeCountsAreCapped) {
  // The section's count asks for more lines than the file has: its coordinates take the rest
  // of the file, so only the crossing before it is closed.
  ASSERT_TRUE(daReadQV7ProjectFile(kData + "huge_counts.qv7", false));
  ASSERT_EQ(GetCrossingCount(), 1);
  const ECrossing& c = g_crossings[0];
  EXPECT_EQ(c.m_name, "Huge");
  EXPECT_EQ(c.m_roadway.GetNumPoints(), kMaxRoadwayPoints);
  EXPECT_TRUE(c.m_hydrographTimes.empty());

  // The card reader is called directly, with a null file, so that only the effect of the count is
  // seen.
  ECrossing working(false);
  ProjectReaderState state;
  std::string rest = "1000000000";
  ReadCrossingCard(PC_IRREGTWCHANNELPTS, rest, nullptr, working, state);
  // The arrays are sized to the limit and not to the billion asked for, so a damaged count cannot
  // use up the memory.
  EXPECT_EQ(working.m_tailwaterChannel.m_crossSection.m_numPoints, kMaxProjectListCount);
  EXPECT_EQ(working.m_tailwaterChannel.m_crossSection.m_stations.size(),
            static_cast<size_t>(kMaxProjectListCount));
  // The same record still holds the full list, so the 0 below shows that a negative count replaces
  // it with an empty one.
  rest = "-7";
  ReadCrossingCard(PC_IRREGTWCHANNELPTS, rest, nullptr, working, state);
  EXPECT_EQ(working.m_tailwaterChannel.m_crossSection.m_numPoints, 0);
}

TEST_F(ProjectFileTest, UnreadableNumbersLeaveTheirTargets) {
  // Three kinds of bad input: a word for a number, no value at all, and a good number followed by
  // a word. In the last one 1.5 is stored as the bottom width and only the side slope keeps its
  // value.
  const std::string text = "QV7PROJECTFILE80\r\n" + Card("STARTCROSSING", "\"N\"") +
                           Card("DISTRICT", "x") + Card("ROADWIDTH", "") +
                           Card("CHANNELGEOMETRY", "1.5 bad") + Card("ENDCROSSING", "\"N\"") +
                           "ENDPROJECTFILE";
  ASSERT_TRUE(daReadQV7ProjectFile(Write("bad.qv7", text), false));
  // A fresh record supplies the expected values, so the test still holds when a default changes.
  const ECrossing defaults(false);
  const ECrossing& c = g_crossings.at(0);
  EXPECT_EQ(c.m_district, defaults.m_district);
  EXPECT_EQ(c.m_roadway.m_topWidth, defaults.m_roadway.m_topWidth);
  EXPECT_EQ(c.m_tailwaterChannel.m_bottomWidth, 1.5);
  EXPECT_EQ(c.m_tailwaterChannel.m_sideSlope, defaults.m_tailwaterChannel.m_sideSlope);
}

TEST_F(ProjectFileTest, TitleLineBreaksAreWrittenAsBlanksAndNotesAsLines) {
  // CR LF must become one blank and not two, or the text would differ from "Two lines".
  g_projectTitle = "Two\r\nlines";
  g_projectDesigner = "A\nB";
  g_projectNotes = "one\r\ntwo\nthree";
  const std::string out = m_dir.path() + "t.qv7";
  // The title, designer and notes are global project cards, so they are written even with no
  // crossings.
  std::vector<ECrossing> none;
  ASSERT_TRUE(WriteProjectFile(out, none));
  const std::string bytes = qv7test::ReadFileBytes(out);
  EXPECT_NE(bytes.find(Card("PROJTITLE", "Two lines")), std::string::npos);
  EXPECT_NE(bytes.find(Card("PROJDESIGNER", "A B")), std::string::npos);
  // The first line of the notes stands on the opening card, the others follow as plain lines, and
  // ENDPROJNOTES closes them.
  EXPECT_NE(bytes.find(Card("STARTPROJNOTES", "one") + "two\r\nthree\r\nENDPROJNOTES\r\n"),
            std::string::npos);
  // A doubled CR would mean that a line end already written as CR LF had been given another CR.
  EXPECT_EQ(bytes.find("\r\r"), std::string::npos);
  ResetProjectCards();
  ASSERT_TRUE(daReadQV7ProjectFile(out, false));
  EXPECT_EQ(g_projectTitle, "Two lines");
  // The three lines come back with CR LF between them, whichever line end they had before.
  EXPECT_EQ(g_projectNotes, "one\r\ntwo\r\nthree");
}

TEST_F(ProjectFileTest, NotesHoldingTheEndWordReadBackWhole) {
  // Lone carriage returns are line breaks in the file; a line "ENDPROJNOTES" would end the
  // notes there and read the rest as cards.
  const struct {
    std::string notes;
    // A line that holds just the end word is written in lower case, which the reader of the notes
    // does not take for the end. Blanks around the word stay, and a line with further text, like
    // "EndProjNotes stays", is not changed.
    std::string readBack;
  } cases[] = {
      {"a\r\nENDPROJNOTES\r\nSTARTCROSSING x\r\nENDCROSSING x",
       "a\r\nendprojnotes\r\nSTARTCROSSING x\r\nENDCROSSING x"},
      // A later line keeps its blanks.
      {"a\r  ENDPROJNOTES \rSTARTCROSSING x\rENDCROSSING x",
       "a\r\n  endprojnotes \r\nSTARTCROSSING x\r\nENDCROSSING x"},
      {"ENDPROJNOTES", "endprojnotes"},
      {"EndProjNotes stays", "EndProjNotes stays"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.notes);
    ResetAll();
    g_projectNotes = c.notes;
    const std::string out = m_dir.path() + "notes.qv7";
    std::vector<ECrossing> none;
    ASSERT_TRUE(WriteProjectFile(out, none));
    ResetProjectCards();
    const ProjectReadResult read = ReadProjectFile(out, false);
    EXPECT_TRUE(read.Complete()) << read.problem;
    // The notes hold STARTCROSSING and ENDCROSSING lines. A count of zero shows that they were
    // read as text and not as cards.
    EXPECT_EQ(read.crossingsAdded, 0);
    EXPECT_EQ(g_projectNotes, c.readBack);
  }
}

TEST_F(ProjectFileTest, OlderHeadersReadNamesAndNotesRaw) {
  struct Case {
    const char* header;
    std::string name;
    std::string notes;
  };
  // A lower-case end word closes these notes. The leading blanks of the third line belong to the
  // text, and no line end is left after it.
  const std::string notesCards =
      Card("STARTCROSSNOTES", "first") + "second\r\n  third\r\nendcrossnotes\r\n";
  const Case cases[] = {
      {"QV7PROJECTFILE", "Raw name", "first\r\nsecond\r\n  third"},
      {"QV7PROJECTFILE71", "Raw name", "first\r\nsecond\r\n  third"},
  };
  for (const Case& c : cases) {
    ResetProjectStore();
    // The name is written without quotes, as these headers expect it.
    const std::string text = std::string(c.header) + "\r\n" + Card("STARTCROSSING", "Raw name") +
                             notesCards + Card("ENDCROSSING", "Raw name") + "ENDPROJECTFILE";
    ASSERT_TRUE(daReadQV7ProjectFile(Write("old.qv7", text), false));
    ASSERT_EQ(GetCrossingCount(), 1) << c.header;
    EXPECT_EQ(g_crossings[0].m_name, c.name) << c.header;
    EXPECT_EQ(g_crossings[0].m_notes, c.notes) << c.header;
  }
}

TEST_F(ProjectFileTest, IrregularChannelAsACountAndPlainLines) {
  // The count card is followed by that many lines of station, elevation and roughness. Blanks,
  // commas and tabs each separate the numbers on one of them.
  const std::string text = "QV7PROJECTFILE80\r\n" + Card("STARTCROSSING", "\"C\"") +
                           Card("TAILWATERTYPE", "4") + Card("IRREGTWCHANNEL", "3") +
                           "0 104 0.03\r\n10,98.5,0.035\r\n20\t103\t0.04\r\n" +
                           Card("ENDCROSSING", "\"C\"") + "ENDPROJECTFILE";
  ASSERT_TRUE(daReadQV7ProjectFile(Write("irr.qv7", text), false));
  ASSERT_EQ(GetCrossingCount(), 1);
  const TailwaterChannelData& channel = g_crossings[0].m_tailwaterChannel;
  ASSERT_EQ(channel.m_crossSection.m_numPoints, 3);
  EXPECT_EQ(channel.m_crossSection.m_stations, (std::vector<double>{0, 10, 20}));
  EXPECT_EQ(channel.m_crossSection.m_elevations, (std::vector<double>{104, 98.5, 103}));
  EXPECT_EQ(channel.m_crossSection.m_manningsN, (std::vector<double>{0.03, 0.035, 0.04}));
  // The invert is not on a card here; it is the lowest of the elevations 104, 98.5 and 103.
  EXPECT_EQ(channel.m_invertElevation, 98.5);
}

TEST_F(ProjectFileTest, WritingAnotherListStillSetsTheProjectPath) {
  AddDefaultCrossing();
  // A list of its own beside the store. The file gets its two crossings and the store keeps its
  // one, but the project path changes all the same.
  std::vector<ECrossing> alternatives{ECrossing(false), ECrossing(false)};
  const std::string out = m_dir.path() + "alternatives.qv7";
  ASSERT_TRUE(WriteProjectFile(out, alternatives));
  EXPECT_EQ(GetProjectFileName(), out);
  EXPECT_NE(qv7test::ReadFileBytes(out).find(Card("NUMCROSSINGS", "2")), std::string::npos);
  EXPECT_EQ(GetCrossingCount(), 1);
}

// A constant roadway is defined by its first station, crest length and crest elevation. The writer
// makes the end points from them: 10 and 10 + 50 = 60, both at 100.
TEST_F(ProjectFileTest, ConstantRoadwayIsWrittenAsItsTwoEndPoints) {
  ECrossing crossing(false);
  crossing.m_roadway.m_roadwayType = 1;
  crossing.m_roadway.m_crestElevation = 100;
  crossing.m_roadway.m_crestLength = 50;
  crossing.m_roadway.m_stations[0] = 10;
  // Five points are set on purpose, so that the writer has to reduce them to two.
  crossing.m_roadway.SetNumPoints(5);
  // The list holds a copy, so the change made by the writer shows in list[0] and not in the local
  // crossing.
  std::vector<ECrossing> list{crossing};
  const std::string out = m_dir.path() + "road.qv7";
  ASSERT_TRUE(WriteProjectFile(out, list));
  EXPECT_EQ(list[0].m_roadway.GetNumPoints(), 2) << "the record written is changed";
  const std::string bytes = qv7test::ReadFileBytes(out);
  EXPECT_NE(bytes.find(Card("NUMSTATIONS", "2") + Card("ROADWAYSECDATA", "10.000000  100.000000") +
                       Card("ROADWAYPOINT", "60.000000  100.000000") + Card("NUMCULVERTS", "0")),
            std::string::npos);
  ASSERT_TRUE(daReadQV7ProjectFile(out, false));
  // Reading goes the other way: the crest length comes back from the two stations, 60 - 10 = 50.
  EXPECT_EQ(g_crossings[0].m_roadway.m_crestElevation, 100.0);
  EXPECT_EQ(g_crossings[0].m_roadway.m_crestLength, 50.0);
}

// The outline arrays are indexed by point, from 1, and by the place of the culvert in its
// crossing. A culvert that moves to another place must have its outline under the new index, or
// the save would write the wrong column.
TEST_F(ProjectFileTest, OutlineOfAMovedCulvertSurvivesASave) {
  ECrossing crossing(false);
  for (int k = 0; k < 2; ++k) {
    EQV7CulvertCalcs culvert;
    culvert.m_name = "Culvert " + std::to_string(k + 1);
    culvert.m_shapeCode = 5;
    culvert.m_numShapeCoords = culvert.m_workingPointCount = culvert.m_plotPointCount = 3;
    for (int r = 1; r <= 3; ++r) {
      // The values depend on k, so the outline of one culvert cannot be taken for the other: the
      // stations are 11 to 13 for the first and 21 to 23 for the second.
      culvert.m_shapeStations[r][k] = 10.0 * (k + 1) + r;
      culvert.m_shapeCrowns[r][k] = 5.0 + k + 0.5 * r;
      culvert.m_shapeInverts[r][k] = 0.25 * r;
    }
    crossing.m_culverts.push_back(culvert);
  }
  AddCrossing(crossing, "");
  // Removes the first culvert, so the second moves from index 1 to 0.
  ASSERT_TRUE(DeleteCulvert(0, 0));
  const std::string out = m_dir.path() + "moved.qv7";
  ASSERT_TRUE(daWriteQV7ProjectFile(out));
  ResetProjectStore();
  ASSERT_TRUE(daReadQV7ProjectFile(out, false));
  ASSERT_EQ(GetCrossingCount(), 1);
  ASSERT_EQ(g_crossings[0].m_culverts.size(), 1u);
  const EQV7CulvertCalcs& moved = g_crossings[0].m_culverts[0];
  EXPECT_EQ(moved.m_name, "Culvert 2");
  for (int r = 1; r <= 3; ++r) {
    // The values given above for k = 1, now found in column 0.
    EXPECT_EQ(moved.m_shapeStations[r][0], 20.0 + r) << r;
    EXPECT_EQ(moved.m_shapeCrowns[r][0], 6.0 + 0.5 * r) << r;
    EXPECT_EQ(moved.m_shapeInverts[r][0], 0.25 * r) << r;
  }
}

// --- Notifications -------------------------------------------------------------------------------

class RecordingFrame : public MainFrameLink {
 public:
  // Each option event also notes the value in force during the call, which shows that the reader
  // sets an option before it tells the frame.
  void OnProjectUnitsLoaded(int v) override {
    events.push_back("units " + std::to_string(v) + " si=" + std::to_string(GetUnitSystemFlag()));
  }
  void OnProjectOutletOptionLoaded(int v) override {
    events.push_back("outlet " + std::to_string(v) +
                     " now=" + std::to_string(GetOutletControlOptionValue()));
  }
  void OnProjectExitLossLoaded(int v) override {
    events.push_back("exitloss " + std::to_string(v) +
                     " now=" + std::to_string(GetExitLossOptionValue()));
  }
  void OnProjectLoaded() override { events.push_back("loaded"); }
  // The two image questions are answered from fields the test sets, and the path asked about is
  // kept, so a test can also see that no question was put.
  bool QueryHasImage() override { return hasImage; }
  bool QueryImageName(const std::string& path) override {
    asked = path;
    return saves;
  }
  void SetImageFile(const std::string& path) override { events.push_back("image " + path); }
  std::vector<std::string> events;
  bool hasImage = false;
  bool saves = false;
  std::string asked;
};

class CountingTree : public TreeBarLink {
 public:
  void OnTreeRebuild() override { ++rebuilds; }
  int rebuilds = 0;
};

TEST_F(ProjectFileTest, ReaderTellsTheFrameAndTheTreeWhatItRead) {
  // The cards stand in the order in which the events are expected. The quotes around the image
  // name are gone in the event.
  const std::string text = "QV7PROJECTFILE80\r\n" + Card("UNITS", "1") +
                           Card("IMAGENAME", "\"/maps/site.bmp\"") + Card("WSPOPTION", "1") +
                           Card("EXITLOSSOPTION", "1") + Card("STARTCROSSING", "\"A\"") +
                           Card("ENDCROSSING", "\"A\"") + Card("STARTCROSSING", "\"B\"") +
                           Card("ENDCROSSING", "\"B\"") + "ENDPROJECTFILE";
  const std::string path = Write("n.qv7", text);
  RecordingFrame frame;
  CountingTree tree;
  ScopedMainFrameLink link(&frame);
  SetTreeBarWnd(&tree);
  ASSERT_TRUE(daReadQV7ProjectFile(path, false));
  const std::vector<std::string> expected = {"units 1 si=1", "image /maps/site.bmp",
                                             "outlet 1 now=1", "exitloss 1 now=1", "loaded"};
  EXPECT_EQ(frame.events, expected);
  // One rebuild for each of the two crossings.
  EXPECT_EQ(tree.rebuilds, 2);
}

TEST_F(ProjectFileTest, NullLinksReceiveNothing) {
  // The frame link is already null from SetUp, so with this one both links are missing; reading
  // and writing must work without them.
  SetTreeBarWnd(nullptr);
  ASSERT_TRUE(daReadQV7ProjectFile(kData + "golden_two_crossings.qv7", false));
  EXPECT_EQ(GetCrossingCount(), 2);
  ASSERT_TRUE(daWriteQV7ProjectFile(m_dir.path() + "x.qv7"));
}

TEST_F(ProjectFileTest, FrameImageGivesAnImageCardBesideTheProject) {
  RecordingFrame frame;
  ScopedMainFrameLink link(&frame);
  std::vector<ECrossing> none;
  const std::string out = m_dir.path() + "site.qv7";
  // The image path is the project path with bmp in place of qv7.
  const std::string image = m_dir.path() + "site.bmp";
  struct Case {
    bool hasImage;
    bool saves;
    bool card;
  };
  // Without an image the frame is not asked for a name. With an image it is asked, and the card is
  // written only if the answer is yes.
  for (const Case& c :
       {Case{false, true, false}, Case{true, false, false}, Case{true, true, true}}) {
    frame.hasImage = c.hasImage;
    frame.saves = c.saves;
    // Cleared so that an empty value means no question in this round.
    frame.asked.clear();
    ASSERT_TRUE(WriteProjectFile(out, none));
    const std::string bytes = qv7test::ReadFileBytes(out);
    EXPECT_EQ(bytes.find(Card("IMAGENAME", "\"" + image + "\"")) != std::string::npos, c.card);
    EXPECT_EQ(frame.asked, c.hasImage ? image : "");
    if (c.card) {
      // The searched text starts with the UNITS card, so both searches give the same position when
      // the three cards follow each other directly.
      EXPECT_EQ(bytes.find(Card("UNITS", "0") + Card("IMAGENAME", "\"" + image + "\"") +
                           Card("WSPOPTION", "2")),
                bytes.find(Card("UNITS", "0")))
          << "IMAGENAME stands between UNITS and WSPOPTION";
    }
  }
}

// --- Dates ---------------------------------------------------------------------------------------

TEST_F(ProjectFileTest, AutomationDates) {
  // The value counts days from 30 December 1899, with the time of day as the fraction. Before that
  // day the fraction still counts forward: -1.25 is one day back, 29 December, at a quarter of the
  // day, 06:00.
  struct Case {
    ProjectDate date;
    double value;
  };
  const Case cases[] = {
      {{true, 2024, 1, 1, 12, 0, 0}, 45292.5},
      {{true, 1899, 12, 29, 6, 0, 0}, -1.25},
      {{true, 1899, 12, 30, 0, 0, 0}, 0.0},
      {{true, 1900, 3, 1, 18, 0, 0}, 61.75},
      // 2000-02-29: 36585 days (100 years of 365 days and 24 leap days from 1900, +1 from the base, +60)
      {{true, 2000, 2, 29, 0, 0, 0}, 36585.0},
  };
  for (const Case& c : cases) {
    double v = 0;
    // Both directions are checked for each row, so an error made the same way in both does not
    // cancel out.
    ASSERT_TRUE(ProjectDateToAutomationDate(c.date, v)) << c.value;
    EXPECT_DOUBLE_EQ(v, c.value);
    ProjectDate back;
    ASSERT_TRUE(AutomationDateToProjectDate(c.value, back)) << c.value;
    EXPECT_EQ(back.year, c.date.year);
    EXPECT_EQ(back.month, c.date.month);
    EXPECT_EQ(back.day, c.date.day);
    EXPECT_EQ(back.hour, c.date.hour);
  }
  // Two seconds before midnight: rounding too far would move the result to the next day.
  const ProjectDate withSeconds{true, 2031, 7, 15, 23, 59, 58};
  double v = 0;
  ASSERT_TRUE(ProjectDateToAutomationDate(withSeconds, v));
  ProjectDate back;
  // Through the card's six decimals, as the file holds it.
  ASSERT_TRUE(AutomationDateToProjectDate(CardAtof(CardFormat("%-lf", v)), back));
  EXPECT_EQ(back.minute, 59);
  EXPECT_EQ(back.second, 58);
  EXPECT_EQ(back.day, 15);

  ProjectDate none;
  // Ten million days is more than 27,000 years, beyond what the format covers, so the result is
  // marked as no date.
  EXPECT_FALSE(AutomationDateToProjectDate(1e7, none));
  EXPECT_FALSE(none.valid);
  EXPECT_FALSE(ProjectDateToAutomationDate(ProjectDate{true, 1399, 12, 31, 0, 0, 0}, v));
  // April has 30 days. The date is refused and not carried over to 1 May.
  EXPECT_FALSE(ProjectDateToAutomationDate(ProjectDate{true, 2023, 4, 31, 0, 0, 0}, v));

  const std::string path = Write(
      "d.qv7", "QV7PROJECTFILE80\r\n" + Card("PROJDATE", "10000000.000000") + "ENDPROJECTFILE");
  // A valid date is set first, so the check below shows that the bad card cleared it.
  g_projectDate = withSeconds;
  ASSERT_TRUE(daReadQV7ProjectFile(path, false));
  EXPECT_FALSE(g_projectDate.valid) << "an invalid value reads as no date";
}

// --- Failures ------------------------------------------------------------------------------------

TEST_F(ProjectFileTest, MissingFileIsReportedAndChangesNothing) {
  AddDefaultCrossing();
  SetProjectFileName("/kept.qv7");
  const std::string path = m_dir.path() + "absent.qv7";
  qv7test::ScriptedMessages script;
  script.Expect("The file " + path + " does not exist and cannot be read!");
  EXPECT_FALSE(daReadQV7ProjectFile(path, false));
  EXPECT_EQ(GetCrossingCount(), 1);
  EXPECT_EQ(GetProjectFileName(), "/kept.qv7");
}

// The message ends with the reason given by the system, and a failed save leaves the project path
// as it was.
TEST_F(ProjectFileTest, SaveIntoAMissingFolderFails) {
  SetProjectFileName("/kept.qv7");
  const std::string path = m_dir.path() + "no/such/folder/p.qv7";
  qv7test::ScriptedMessages script;
  script.Expect("Could not open the file " + path + " for writing: No such file or directory");
  EXPECT_FALSE(daWriteQV7ProjectFile(path));
  EXPECT_EQ(GetProjectFileName(), "/kept.qv7");
}

// An output that takes the first bytes and then fails, like a full disk.
struct FailingSink {
  // The real temporary file behind the stream; FailingClose closes it.
  FILE* real;
  // How many more bytes are accepted before writing fails.
  size_t left;
};

// The write function of a custom stream reports an error by returning 0. The bytes that still fit
// are passed on first, so the real file ends up cut part way: with 300 left and 4096 offered, 300
// are written and the call fails.
ssize_t FailingWrite(void* cookie, const char* buf, size_t size) {
  auto* s = static_cast<FailingSink*>(cookie);
  const size_t n = std::min(size, s->left);
  if (n > 0 && std::fwrite(buf, 1, n, s->real) != n) return 0;
  s->left -= n;
  return n < size ? 0 : static_cast<ssize_t>(size);
}

// The stream owns the sink, so closing the stream closes the real file and frees the sink.
int FailingClose(void* cookie) {
  auto* s = static_cast<FailingSink*>(cookie);
  std::fclose(s->real);
  delete s;
  return 0;
}

// The path that the save gave to its opener, kept because the temporary name is not known
// beforehand.
std::string g_lastTemporary;

// Opens the temporary file as a normal save does and wraps it in a stream that accepts 300 bytes,
// far fewer than the golden project needs. A failed open is passed on as null.
FILE* OpenFailingOutput(const std::string& path) {
  g_lastTemporary = path;
  FILE* real = OpenCardFileForWrite(path);
  if (!real) return nullptr;
  cookie_io_functions_t io{};
  io.write = FailingWrite;
  io.close = FailingClose;
  return fopencookie(new FailingSink{real, 300}, "w", io);
}

TEST_F(ProjectFileTest, SaveFailingPartWayKeepsTheEarlierFile) {
  const std::string path = m_dir.path() + "p.qv7";
  const std::string earlier = "QV7PROJECTFILE80\r\nENDPROJECTFILE";
  qv7test::WriteFileBytes(path, earlier);
  SetProjectFileName("/kept.qv7");
  ASSERT_TRUE(daReadQV7ProjectFile(kData + "golden_two_crossings.qv7", false));
  // Set again because the read above made the golden file the project path.
  SetProjectFileName("/kept.qv7");
  SetProjectOutputOpener(OpenFailingOutput);
  qv7test::ScriptedMessages script;
  script.ExpectContaining("Could not write the file " + path + ": ");
  EXPECT_FALSE(daWriteQV7ProjectFile(path));
  // Null puts the normal opener back, so the saves of later tests do not fail.
  SetProjectOutputOpener(nullptr);
  // The save writes to a temporary file first, so a failure part way leaves the earlier project
  // byte for byte as it was.
  EXPECT_EQ(qv7test::ReadFileBytes(path), earlier);
  EXPECT_EQ(GetProjectFileName(), "/kept.qv7");
  ASSERT_FALSE(g_lastTemporary.empty());
  EXPECT_NE(g_lastTemporary.rfind(m_dir.path(), 0), std::string::npos) << "beside the target";
  // A null result means that the file cannot be found any more, so the failed save cleaned up
  // after itself.
  EXPECT_EQ(std::fopen(g_lastTemporary.c_str(), "rb"), nullptr) << "the temporary file is removed";
}

// The saved bytes of a one-crossing project under the path, for the save tests.
void SaveOneCrossing(const std::string& path) {
  std::vector<ECrossing> crossings(1, ECrossing(false));
  crossings[0].m_name = "Saved";
  ASSERT_TRUE(WriteProjectFile(path, crossings));
}

TEST_F(ProjectFileTest, SaveKeepsTheModeAndFollowsLinks) {
  const std::string dir = m_dir.path();
  ASSERT_EQ(mkdir((dir + "real").c_str(), 0755), 0);
  const std::string target = dir + "real/p.qv7";
  qv7test::WriteFileBytes(target, "old");
  // A mode that a plain create with the usual mask would not give, so the check below shows that
  // it was taken over from the old file.
  ASSERT_EQ(chmod(target.c_str(), 0640), 0);
  ASSERT_EQ(symlink("real/p.qv7", (dir + "link.qv7").c_str()), 0);
  SaveOneCrossing(dir + "link.qv7");
  struct stat link, file;
  // lstat looks at the link itself and stat at the file behind it; a save that replaced the link
  // with a plain file would fail here.
  ASSERT_EQ(lstat((dir + "link.qv7").c_str(), &link), 0);
  EXPECT_TRUE(S_ISLNK(link.st_mode)) << "the link stays a link";
  ASSERT_EQ(stat(target.c_str(), &file), 0);
  // The mask drops the bits for the kind of file and keeps the permissions.
  EXPECT_EQ(file.st_mode & 07777, 0640u);
  EXPECT_NE(qv7test::ReadFileBytes(target).find("STARTCROSSING        \"Saved\""),
            std::string::npos);
  // The project keeps the path it was saved under and not the one the link leads to.
  EXPECT_EQ(GetProjectFileName(), dir + "link.qv7");

  // A new file gets the mode a plain create gives it.
  const mode_t mask = umask(022);
  SaveOneCrossing(dir + "new.qv7");
  umask(mask);
  ASSERT_EQ(stat((dir + "new.qv7").c_str(), &file), 0);
  EXPECT_EQ(file.st_mode & 07777, 0644u);
}

TEST_F(ProjectFileTest, SaveRemovesOnlyWhatDeadSavesOfTheSameProjectLeft) {
  const std::string dir = m_dir.path();
  // A process that has ended, and one that is still running.
  const pid_t dead = fork();
  if (dead == 0) _exit(0);
  ASSERT_GT(dead, 0);
  ASSERT_EQ(waitpid(dead, nullptr, 0), dead);
  const std::string gone = std::to_string(dead);
  // The parent of the test process is still running, so its id stands for a save in progress.
  const std::string alive = std::to_string(getppid());
  // A temporary name is made of the project file name, the process id, eight lower-case hex digits
  // and tmp. Each row that must stay breaks one part of this or belongs to a running process.
  const struct {
    std::string name;
    bool removed;
  } cases[] = {
      {"p.qv7." + gone + ".0123abcd.tmp", true},
      {"p.qv7." + gone + ".ffffffff.tmp", true},
      {"p.qv7." + alive + ".0123abcd.tmp", false},  // its save may still be running
      {"q.qv7." + gone + ".0123abcd.tmp", false},   // another project
      {"p.qv7." + gone + ".0123abcd.tmp.keep", false},
      {"p.qv7." + gone + ".0123ABCD.tmp", false},  // not a name a save makes
      {"p.qv7.x" + gone + ".0123abcd.tmp", false},
  };
  for (const auto& c : cases) qv7test::WriteFileBytes(dir + c.name, "partial");
  SaveOneCrossing(dir + "p.qv7");
  for (const auto& c : cases) {
    struct stat st;
    // stat fails when the file is gone, so the comparison covers removed and kept files alike.
    EXPECT_EQ(stat((dir + c.name).c_str(), &st) != 0, c.removed) << c.name;
  }
}

// --- AOP and LOWFLOW blocks ----------------------------------------------------------------------

class RecordingReach : public AOP::ReachData {
 public:
  // Reads up to and including ENDAOP and no further, so the project reader goes on with the card
  // after the block. False means that the file ended inside the block.
  bool ReadFromFile(FILE* file) override {
    std::string line;
    while (ReadFileLine(line, file)) {
      seen.push_back(line);
      if (line == "ENDAOP") return true;
    }
    return false;
  }
  std::vector<std::string> seen;
};

// Keeps a share of each record it hands out, so a test can look at what the record saw. Only the
// reach record is replaced; low-flow records come from the base class.
class RecordingFactory : public AopBlockFactory {
 public:
  std::shared_ptr<AOP::ReachData> MakeReachData() override {
    auto r = std::make_shared<RecordingReach>();
    made.push_back(r);
    return r;
  }
  std::vector<std::shared_ptr<RecordingReach>> made;
};

// The lines between a block's first line and its end card, as the file holds them.
std::vector<std::string> BlockLines(const std::string& text, const std::string& first) {
  std::vector<std::string> lines;
  // The line ends on both sides make this match a whole line and not a longer word that holds the
  // same letters.
  std::size_t at = text.find("\r\n" + first + "\r\n");
  if (at == std::string::npos) return lines;
  // Skips the CR LF before the first line, the line itself and the CR LF after it: 3 + 4 = 7
  // characters for "AOP".
  at += first.size() + 4;
  for (;;) {
    const std::size_t end = text.find("\r\n", at);
    lines.push_back(text.substr(at, end - at));
    // The end card is part of the result. A text that stops before it gives the lines up to its
    // end.
    if (lines.back() == "ENDAOP" || end == std::string::npos) return lines;
    at = end + 2;
  }
}

TEST_F(ProjectFileTest, AopBlockIsReadByItsRecordAndTheReaderGoesOn) {
  RecordingFactory factory;
  SetAopBlockFactory(&factory);
  ASSERT_TRUE(daReadQV7ProjectFile(kData + "aop_blocks.qv7", false));
  ASSERT_EQ(factory.made.size(), 1u);
  const std::vector<std::string> expected =
      BlockLines(qv7test::ReadFileBytes(kData + "aop_blocks.qv7"), "AOP");
  // BlockLines returns nothing if the sample has no AOP line, so this guards against comparing too
  // little.
  ASSERT_GT(expected.size(), 100u);
  // The padded keyword, the blank and "0" take 22 characters; the cut drops the CR LF that Card
  // adds.
  EXPECT_EQ(expected.front(), Card("FLOWLOWINDEX", "0").substr(0, 22));
  EXPECT_EQ(factory.made[0]->seen, expected);
  ASSERT_EQ(GetCrossingCount(), 1) << "ENDCROSSING after the blocks closed the crossing";
  // The crossing must hold the very record the factory made and not a copy of it.
  EXPECT_EQ(g_crossings[0].m_output.m_reachData, factory.made[0]);
  ASSERT_TRUE(g_crossings[0].m_output.m_lowFlowData);
  EXPECT_EQ(g_crossings[0].m_hydrographFlows, std::vector<double>{30.0})
      << "read before the blocks";
}

// No factory is set, so the built-in records read the block.
TEST_F(ProjectFileTest, DefaultReachRecordReadsItsBlock) {
  ASSERT_TRUE(daReadQV7ProjectFile(kData + "aop_blocks.qv7", false));
  ASSERT_EQ(GetCrossingCount(), 1);
  const std::shared_ptr<AOP::ReachData> reach = g_crossings[0].m_output.m_reachData;
  ASSERT_TRUE(reach);
  EXPECT_EQ(reach->m_upstreamCrossSections.at(0).m_name, "Upper reach");
  EXPECT_DOUBLE_EQ(reach->m_upstreamStations.at(0), 420.0);
  EXPECT_EQ(reach->m_upstreamCrossSections.at(0).GetGuidText(),
            "5c0e0001-2b1d-4c6a-9e3f-7a8b9c0d1e2f");
  ASSERT_EQ(reach->m_numReachGradations, 2);
  EXPECT_DOUBLE_EQ(reach->m_reachGradations[0].m_d84, 1.25);
  EXPECT_DOUBLE_EQ(reach->m_upperBedGradation.m_d84, 1.25)
      << "the mean of the one gradation with a D50";
  EXPECT_EQ(reach->m_streamEquilibrium, 0);
  // Reading fills the input but does not count as a computation.
  EXPECT_FALSE(reach->m_computed);
}

// The low-flow block comes after the reach block, so its values also show that the reach record
// stopped at the right line.
TEST_F(ProjectFileTest, DefaultLowFlowRecordReadsItsBlockAndTheCrossingGoesOn) {
  ASSERT_TRUE(daReadQV7ProjectFile(kData + "aop_blocks.qv7", false));
  ASSERT_EQ(GetCrossingCount(), 1) << "ENDCROSSING after the LOWFLOW block closed the crossing";
  const std::shared_ptr<AOP::LowFlowData> lowFlow = g_crossings[0].m_output.m_lowFlowData;
  ASSERT_TRUE(lowFlow);
  EXPECT_EQ(lowFlow->m_numSlices, 30);
  EXPECT_DOUBLE_EQ(lowFlow->m_maxThresholdVelocity, 2.0);
  EXPECT_DOUBLE_EQ(lowFlow->m_flowPeak, 103.0);
  EXPECT_EQ(lowFlow->m_flowPeakIndex, 3);
  EXPECT_DOUBLE_EQ(lowFlow->m_specifiedLowerBedGradation.m_d95, 5.0);
  EXPECT_TRUE(lowFlow->m_overrideManningsN[0]);
  EXPECT_EQ(lowFlow->m_bedManningsN[2].m_method, 2) << "the bed method reaches the three records";
  EXPECT_FALSE(lowFlow->m_computed);
}

// The comparison covers the whole file, so an AOP card that the records read but do not write, or
// write in another format, fails here.
TEST_F(ProjectFileTest, DefaultAopRecordsRewriteTheirBlocksUnchanged) {
  const std::string original = qv7test::ReadFileBytes(kData + "aop_blocks.qv7");
  ASSERT_TRUE(daReadQV7ProjectFile(kData + "aop_blocks.qv7", false));
  const std::string out = m_dir.path() + "aop.qv7";
  ASSERT_TRUE(daWriteQV7ProjectFile(out));
  EXPECT_EQ(qv7test::ReadFileBytes(out), original);
}

TEST_F(ProjectFileTest, ACrossingWritesItsReachBlockThenItsLowFlowBlockThenItsEnd) {
  ECrossing crossing(false);
  crossing.m_name = "Both";
  crossing.m_output.m_reachData = std::make_shared<AOP::ReachData>();
  // Taken from the factory in force, which is the default one here.
  crossing.m_output.m_lowFlowData = GetAopBlockFactory().MakeLowFlowData();
  std::vector<ECrossing> list{crossing};
  const std::string path = m_dir.path() + "both.qv7";
  ASSERT_TRUE(WriteProjectFile(path, list));
  const std::string text = qv7test::ReadFileBytes(path);
  // Searched together with its first card, so the match is the start of the reach block.
  const std::size_t aop = text.find("\r\nAOP\r\nFLOWLOWINDEX");
  const std::size_t lowFlow = text.find("\r\nLOWFLOW\r\n");
  const std::size_t end = text.find("ENDCROSSING");
  ASSERT_NE(aop, std::string::npos);
  ASSERT_NE(lowFlow, std::string::npos);
  EXPECT_LT(aop, lowFlow);
  EXPECT_LT(lowFlow, end);
  // The search starts at the block, so this is its own end card, and it must come before LOWFLOW.
  EXPECT_LT(text.find("\r\nENDAOP\r\n", aop), lowFlow) << "the reach block is closed first";
}

TEST_F(ProjectFileTest, AopBlockCutByTheEndOfFileLeavesTheCrossingOut) {
  // The block has no ENDAOP, so its reader takes the ENDCROSSING card as part of the block and
  // reaches the end of the file. The crossing is never closed and is left out, while the read
  // itself still returns true.
  const std::string text = "QV7PROJECTFILE80\r\n" + Card("STARTCROSSING", "\"A\"") +
                           "\r\nAOP\r\nSOMETHING 1\r\n" + Card("ENDCROSSING", "\"A\"");
  ASSERT_TRUE(daReadQV7ProjectFile(Write("cut_aop.qv7", text), false));
  EXPECT_EQ(GetCrossingCount(), 0);
}

// --- Flows ---------------------------------------------------------------------------------------

TEST_F(ProjectFileTest, NineRecurrenceFlowsSurviveReadWriteRead) {
  ECrossing crossing(false);
  crossingFlow::ECrossingFlow& flow = crossing.m_output.m_crossingFlow;
  flow.SetMethod(crossingFlow::kRecurrence);
  // 100, 200, up to 900, so a flow that is lost or moved shows at its index.
  for (int i = 0; i < 9; ++i) flow.m_recurrenceSeries.SetYValue(i, 100.0 * (i + 1));
  flow.m_minimumFlow = 0;
  flow.m_designFlow = 35;
  flow.m_maximumFlow = 100;
  // Brings the flow lists up to date with the values set above before the crossing is written.
  flow.UpdateFlowLists();
  std::vector<ECrossing> list{crossing};
  const std::string first = m_dir.path() + "r1.qv7";
  // The first file is written from the local list and the second from what was read back, so equal
  // bytes mean that the round trip lost nothing.
  ASSERT_TRUE(WriteProjectFile(first, list));
  ASSERT_TRUE(daReadQV7ProjectFile(first, false));
  const std::string second = m_dir.path() + "r2.qv7";
  ASSERT_TRUE(daWriteQV7ProjectFile(second));
  ResetProjectStore();
  ASSERT_TRUE(daReadQV7ProjectFile(second, false));
  const crossingFlow::ECrossingFlow& back = g_crossings.at(0).m_output.m_crossingFlow;
  ASSERT_EQ(back.GetNumFlows(), 10) << "nine flows and the overtopping entry";
  for (int i = 0; i < 9; ++i) EXPECT_EQ(back.GetFlowFromIndex(i), 100.0 * (i + 1)) << i;
  EXPECT_EQ(back.GetFlowNameFromIndex(8), "500 year");
  EXPECT_EQ(back.m_designSeries.GetNumPoints(), 11) << "the design list keeps its eleven points";
  EXPECT_EQ(qv7test::ReadFileBytes(first), qv7test::ReadFileBytes(second));
}

// Unlike the project cards, these words must match in case: "flow" and "End" get 4, the value for
// words that are not known here.
TEST_F(ProjectFileTest, RatingCurveWordsAreExactUpperCase) {
  struct Case {
    const char* word;
    int id;
  };
  const Case cases[] = {{"NUMPOINTS", 0}, {"FLOW", 1}, {"ELEVATION", 2}, {"VELOCITY", 3},
                        {"END", 5},       {"flow", 4}, {"End", 4},       {"RATINGCURVE", 4}};
  for (const Case& c : cases) EXPECT_EQ(ClassifyRatingCurveCard(c.word), c.id) << c.word;
}

}  // namespace

}  // namespace project_file_test_file
