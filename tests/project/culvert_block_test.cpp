// The culvert block of the project file: a hand-written golden file read and rewritten byte for
// byte, single cards, the conversions of older files, and the bounds of the block.

#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <vector>

#include "engine/crossing/analyze_crossing.h"
#include "engine/crossing/crossing.h"
#include "foundation/settings/analysis_options.h"
#include "foundation/text/card_format.h"
#include "foundation/settings/command_line_options.h"
#include "foundation/shape_db/shape_db.h"
#include "project/culvert_block.h"
#include "project/project_file.h"
#include "project/project_store.h"
#include "scripted_messages.h"
#include "shape_fixture.h"
#include "test_support.h"

namespace culvert_block_test_file {

namespace {

using qv7test::MakeCategory;
using qv7test::MakeDimension;
using qv7test::MakeMaterial;
using qv7test::MakeParameter;
using qv7test::MakeShape;
using qv7test::MakeTable;

// Test inputs come from the source tree and are only read. Whatever a test writes goes into its
// temporary folder, so a run leaves these files as they are.
const std::string kData = std::string(QV7_SOURCE_DIR) + "/tests/project/data/";
// The full shape database is taken from the build tree, so the tests that load it need it there
// before they run.
const std::string kShapeDb = std::string(QV7_BINARY_DIR) + "/bin/ShapeDB.dat";

// Pads the keyword with blanks to 20 columns and adds one more, so a value starts in column 22. An
// empty keyword gives 21 blanks, which makes the continuation rows of a coordinate list. A longer
// keyword is not cut at 20 but pushes its value to the right; the buffer holds 31 characters with
// the blank.
std::string Card(const char* keyword, const std::string& value) {
  char pad[32];
  std::snprintf(pad, sizeof pad, "%-20s ", keyword);
  return pad + value + "\r\n";
}

// A culvert block with the cards given (the block's name quoted).
std::string Culvert(const std::string& name, const std::string& cards) {
  // The end card repeats the quoted name, and the cards between must bring their own line ends, as
  // Card() gives them.
  return Card("STARTCULVERT", "\"" + name + "\"") + cards + Card("ENDCULVERT", "\"" + name + "\"");
}

// The body may mix roadway cards and culvert blocks; they are read in the order given here.
std::string Crossing(const std::string& name, const std::string& body) {
  return Card("STARTCROSSING", "\"" + name + "\"") + body + Card("ENDCROSSING", "\"" + name + "\"");
}

// The header is the bare version word, which decides how older cards are converted. The last line
// has no line end, so each text built here also checks that the reader accepts an unterminated
// ENDPROJECTFILE.
std::string Project(const std::string& header, const std::string& crossings) {
  return header + "\r\n" + crossings + "ENDPROJECTFILE";
}

// The reader and writer work on global state: the store g_crossings, the options and
// g_shapeDatabase. It is reset both before and after each test, so neither an earlier test nor a
// failed one leaks into the next.
class CulvertBlockTest : public testing::Test {
 protected:
  void SetUp() override { ResetAll(); }
  void TearDown() override { ResetAll(); }
  // After this a test must install the fixture database or load the full one itself before it
  // reads culverts that need a shape.
  static void ResetAll() {
    ResetProjectStore();
    ResetProjectCards();
    ResetAnalysisOptions();
    ResetCommandLineOptions();
    ResetShapeDatabase();
  }

  // Shape 1 (circular) and shape 2 (box) of one material each; the box's one size table holds
  // three sizes with span, rise and Manning's n.
  static void InstallFixtureDatabase() {
    // The order of the two entries matters: a shape code counts from 1, so the circular shape must
    // be pushed first to be shape 1 and the box second to be shape 2.
    g_shapeDatabase.push_back(MakeShape("Circular", {MakeMaterial("Concrete", {}, 4, 5)}));
    // The columns are read across by one index: size 0 is 4 x 3 with n 0.011, size 1 is 5 x 4 with
    // 0.013 and size 2 is 6 x 5 with 0.015.
    ShapeDbSizeTable box =
        MakeTable({MakeParameter("Span", "ft", {4, 5, 6}), MakeParameter("Rise", "ft", {3, 4, 5}),
                   MakeParameter("Mannings n", "", {0.011, 0.013, 0.015})});
    // The entrance type test leans on this material: it takes entrance types 1 and 2 and refuses
    // 3.
    g_shapeDatabase.push_back(
        MakeShape("Box", {MakeMaterial("Concrete", {MakeCategory({box})}, 2, 3)},
                  {MakeDimension("Span", "ft"), MakeDimension("Rise", "ft")}));
  }

  // Reading adds to the store and does not replace it: two calls in a row leave two crossings. A
  // test that wants only the new file must call ResetProjectStore() first.
  bool ReadText(const std::string& text) {
    const std::string path = m_dir.path() + "in.qv7";
    qv7test::WriteFileBytes(path, text);
    return daReadQV7ProjectFile(path, true);
  }

  // The check is an EXPECT because a fatal ASSERT can only stand in a function that returns void.
  // After a failed write the returned text is compared all the same.
  std::string WriteStore() {
    const std::string path = m_dir.path() + "out.qv7";
    EXPECT_TRUE(WriteProjectFile(path, g_crossings));
    return qv7test::ReadFileBytes(path);
  }

  qv7test::ScopedTempDir m_dir;
};

// --- Golden file -------------------------------------------------------------------------------

TEST_F(CulvertBlockTest, GoldenCulvertBlocksAreRewrittenByteForByte) {
  // The golden file is read against the full database, not the small fixture, as it uses shapes
  // that the fixture lacks, such as shape 5.
  LoadShapeDatabaseFrom(kShapeDb);
  ASSERT_FALSE(g_shapeDatabase.empty());
  qv7test::ScriptedMessages messages;
  const std::string golden = qv7test::ReadFileBytes(kData + "culvert_blocks.qv7");
  ASSERT_TRUE(daReadQV7ProjectFile(kData + "culvert_blocks.qv7", true));
  ASSERT_EQ(g_crossings.size(), 2u);
  const ECrossing& crossing = g_crossings[0];
  ASSERT_EQ(crossing.m_culverts.size(), 4u);
  EXPECT_TRUE(g_crossings[1].m_culverts.empty());

  const EQV7CulvertCalcs& user = crossing.m_culverts[0];
  EXPECT_EQ(user.m_name, "Culvert 1");
  EXPECT_EQ(user.m_shapeCode, 5);
  EXPECT_EQ(user.m_inletConfiguration, 2);
  EXPECT_EQ(user.m_numShapeCoords, 7);
  // Coordinate tables are indexed by point, counted from 1, and then by the culvert's place in its
  // crossing, counted from 0. This is the first culvert, so the second index is 0.
  EXPECT_DOUBLE_EQ(user.m_shapeStations[1][0], 0.0);
  EXPECT_DOUBLE_EQ(user.m_shapeCrowns[2][0], 3.2);
  EXPECT_DOUBLE_EQ(user.m_shapeInverts[7][0], 2.0);
  EXPECT_DOUBLE_EQ(user.m_shapeStations[7][0], 6.0);
  // The lines of a note are joined with CR LF, with none after the last one.
  EXPECT_EQ(user.m_notes, "Two\r\nlines");
  EXPECT_TRUE(user.m_manningsNSet);
  // The first three culverts cover the mode codes 0, 1 and 2 in turn.
  EXPECT_EQ(user.m_energyDissipation.GetModeCode(), 0);

  const EQV7CulvertCalcs& box = crossing.m_culverts[1];
  EXPECT_EQ(box.m_shapeCode, 2);
  EXPECT_EQ(box.m_inletType, 2);
  EXPECT_EQ(box.m_inletConfiguration, 1);
  EXPECT_EQ(box.m_siteData.m_numberOfBarrels, 2);
  EXPECT_DOUBLE_EQ(box.m_barrelSpacing, 6.5);
  EXPECT_EQ(box.m_energyDissipation.GetModeCode(), 1);
  EXPECT_TRUE(box.m_energyDissipation.GetViewAll());
  EXPECT_EQ(box.m_energyDissipation.m_flowIndex, 5);
  EXPECT_EQ(box.m_energyDissipation.m_internal.m_selectedType, qv7Energy::kTumFlowCirc);

  const EQV7CulvertCalcs& broken = crossing.m_culverts[2];
  EXPECT_EQ(broken.m_brokenBackData.m_brokenBackType, 1);
  EXPECT_DOUBLE_EQ(broken.m_siteData.m_breakStation, 30.0);
  EXPECT_DOUBLE_EQ(broken.m_siteData.m_breakElevation, 98.5);
  EXPECT_EQ(broken.m_energyDissipation.GetModeCode(), 2);
  EXPECT_EQ(broken.m_energyDissipation.m_external.m_streambedLevel.m_hook.GetWallOption(), 2);

  const EQV7CulvertCalcs& embedded = crossing.m_culverts[3];
  EXPECT_TRUE(embedded.IsEmbedded());
  EXPECT_EQ(embedded.m_material, 2);
  EXPECT_EQ(embedded.m_inletConfiguration, 3);
  ASSERT_EQ(embedded.GetNumEmbedCoordinates(), 3);
  EXPECT_DOUBLE_EQ(embedded.GetEmbedCoordinateX(1), 2.0);
  EXPECT_DOUBLE_EQ(embedded.GetEmbedCoordinateZ(1), 0.0);
  EXPECT_TRUE(embedded.m_energyDissipation.m_scour.IsNonCohesive());
  // 1 is also the value the energy reader stores for a type word that is empty or unknown.
  EXPECT_EQ(embedded.m_energyDissipation.m_internal.m_selectedType, 1);

  // These two values sit on the crossing although their card stands in a culvert block, so all
  // culverts of a crossing share them.
  EXPECT_DOUBLE_EQ(crossing.m_output.m_throatElev, 101.5);
  EXPECT_DOUBLE_EQ(crossing.m_output.m_miterLength, 6.5);
  EXPECT_TRUE(crossing.m_roadway.m_culvertStationsSet);

  // The comparison of the whole text covers what the checks above leave out: card order, spacing,
  // number format and each member not looked at by name.
  EXPECT_EQ(WriteStore(), golden);
}

// German number format has a decimal comma, and the C library's number functions follow the
// process locale. Reading and writing must keep the point all the same.
TEST_F(CulvertBlockTest, GoldenCulvertBlocksIgnoreTheNumericLocale) {
  LoadShapeDatabaseFrom(kShapeDb);
  ASSERT_FALSE(g_shapeDatabase.empty());
  // The name is copied into a string because a later setlocale() call may overwrite the buffer it
  // returns.
  const std::string previous = std::setlocale(LC_ALL, nullptr);
  // A null result means that the locale was not changed, so the early exits below have nothing to
  // restore.
  if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) {
    // Under CI a missing locale is a failure, since a skipped test would look like a passed one.
    if (qv7test::RunningUnderCI()) FAIL() << "the de_DE.UTF-8 locale is missing under CI";
    GTEST_SKIP() << "de_DE.UTF-8 is not installed";
  }
  // The results are kept and only checked once the old locale is back. A fatal ASSERT leaves the
  // test at once and would leave the German locale on for the tests that follow.
  const bool read = daReadQV7ProjectFile(kData + "culvert_blocks.qv7", true);
  const std::string out = m_dir.path() + "de.qv7";
  const bool written = WriteProjectFile(out, g_crossings);
  std::setlocale(LC_ALL, previous.c_str());
  ASSERT_TRUE(read);
  ASSERT_TRUE(written);
  ASSERT_EQ(g_crossings.size(), 2u);
  // A reader that expected a comma would stop at the point and give 3 here.
  EXPECT_DOUBLE_EQ(g_crossings[0].m_culverts.at(0).m_shapeCrowns[2][0], 3.2);
  EXPECT_EQ(qv7test::ReadFileBytes(out), qv7test::ReadFileBytes(kData + "culvert_blocks.qv7"));
}

// --- Single cards ------------------------------------------------------------------------------

TEST_F(CulvertBlockTest, SingleCardsOfTheCurrentVersion) {
  InstallFixtureDatabase();
  // MITERED follows TAPEREDDATA, whose first field is the face width and whose fifth is the
  // mitered crest length. A and B give the same five values and differ only in the MITERED flag.
  const std::string a =
      Culvert("A", Card("CULVERTSHAPE", "1") + Card("TAPEREDDATA", "4 0.5 6 0.33 9") +
                       Card("MITERED", "0") + Card("BARRELDATA", "3 2.5 0.02 0.03") +
                       Card("IMPROVEDINDATA", "1 2 3 4 5 6") + Card("INLETEDGETYPE", "4"));
  const std::string b =
      Culvert("B", Card("TAPEREDDATA", "4 0.5 6 0.33 9") + Card("MITERED", "1") +
                       Card("IMPROVEDINDATA", "7 8 9 10 11 12") + Card("INLETEDGETYPE", "4") +
                       Card("INLETEDGETYPE71", "1") + Card("ROADCULVSTATION", "0"));
  ASSERT_TRUE(ReadText(Project("QV7PROJECTFILE80", Crossing("X", a + b))));
  ASSERT_EQ(g_crossings.size(), 1u);
  const ECrossing& x = g_crossings[0];
  ASSERT_EQ(x.m_culverts.size(), 2u);
  const EQV7CulvertCalcs& ca = x.m_culverts[0];
  const EQV7CulvertCalcs& cb = x.m_culverts[1];
  // MITERED other than 1: the mitered crest length becomes the face width.
  EXPECT_FALSE(ca.m_miteredFace);
  // From \"4 0.5 6 0.33 9\" culvert A loses its 9 to the face width of 4, while B, with MITERED 1,
  // keeps 9.
  EXPECT_DOUBLE_EQ(ca.m_miteredCrestLength, 4.0);
  EXPECT_TRUE(cb.m_miteredFace);
  EXPECT_DOUBLE_EQ(cb.m_miteredCrestLength, 9.0);
  // No EMBEDDEPTH: the default culvert's.
  EXPECT_DOUBLE_EQ(ca.m_embedmentDepth, EQV7CulvertCalcs().m_embedmentDepth);
  // BARRELDATA: both span/rise pairs and the Manning's-n flag.
  EXPECT_DOUBLE_EQ(ca.m_span, 3.0);
  EXPECT_DOUBLE_EQ(ca.m_originalSpan, 3.0);
  EXPECT_DOUBLE_EQ(ca.m_rise, 2.5);
  EXPECT_DOUBLE_EQ(ca.m_originalRise, 2.5);
  // The card \"3 2.5 0.02 0.03\" gives span, rise, Manning's n and the n of the bottom, in this
  // order.
  EXPECT_DOUBLE_EQ(ca.m_manningsN, 0.02);
  EXPECT_DOUBLE_EQ(ca.m_bottomManningsN, 0.03);
  EXPECT_TRUE(ca.m_manningsNSet);
  // Culvert B has no BARRELDATA card, so nothing marks its n as set.
  EXPECT_FALSE(cb.m_manningsNSet);
  // The newest file takes INLETEDGETYPE as the index itself; INLETEDGETYPE71 replaces it.
  EXPECT_EQ(ca.m_inletConfiguration, 4);
  EXPECT_EQ(cb.m_inletConfiguration, 1);
  // The last IMPROVEDINDATA wins.
  EXPECT_DOUBLE_EQ(x.m_output.m_throatElev, 7.0);
  // The throat elevation is the first field and the miter length the sixth, so B's \"7 8 9 10 11
  // 12\" gives 7 and 12 and nothing of A's 1 to 6 is left.
  EXPECT_DOUBLE_EQ(x.m_output.m_miterLength, 12.0);
  // A ROADCULVSTATION of 0 does not count as a station that was set.
  EXPECT_FALSE(x.m_roadway.m_culvertStationsSet);
}

TEST_F(CulvertBlockTest, OldestHeaderReadsTheInletCodeTable) {
  InstallFixtureDatabase();
  // The bare header: names are the line's fields joined by single blanks, notes run to ENDCULVNOTES.
  const std::string text =
      "QV7PROJECTFILE\r\n"
      "STARTCROSSING        X\r\n"
      "STARTCULVERT         Big    Pipe\r\n" +
      Card("CULVERTSHAPE", "1") + Card("CULVERTMATERIAL", "1") + Card("INLETTYPE", "1") +
      Card("INLETEDGETYPE", "5") +
      "STARTCULVNOTES       first\r\nsecond\r\nendculvnotes\r\n"
      "ENDCULVERT           Big Pipe\r\n"
      "ENDCROSSING          X\r\n"
      "ENDPROJECTFILE";
  ASSERT_TRUE(ReadText(text));
  ASSERT_EQ(g_crossings.size(), 1u);
  ASSERT_EQ(g_crossings[0].m_culverts.size(), 1u);
  const EQV7CulvertCalcs& c = g_crossings[0].m_culverts[0];
  // Four blanks stand between the two words in the file, and the end card has one.
  EXPECT_EQ(c.m_name, "Big Pipe");
  // Under the bare header the edge value is a code to be translated: code 5 becomes index 2 for
  // shape 1 with entrance type 1. Under the newest header such a number is the index itself.
  EXPECT_EQ(c.m_inletConfiguration, 2);
  // The first note line stands on the STARTCULVNOTES card itself, and the end word is found in
  // lower case too.
  EXPECT_EQ(c.m_notes, "first\r\nsecond");
}

// The range is tested at both ends: 2 is the material's last entrance type, 3 lies just above it
// and 0 just below the first.
TEST_F(CulvertBlockTest, EntranceTypeOutsideTheMaterialFallsBackToOne) {
  InstallFixtureDatabase();
  const std::string cards = Card("CULVERTSHAPE", "2") + Card("CULVERTMATERIAL", "1");
  ASSERT_TRUE(ReadText(Project("QV7PROJECTFILE80",
                               Crossing("X", Culvert("A", cards + Card("INLETTYPE", "2")) +
                                                 Culvert("B", cards + Card("INLETTYPE", "3")) +
                                                 Culvert("C", cards + Card("INLETTYPE", "0"))))));
  ASSERT_EQ(g_crossings[0].m_culverts.size(), 3u);
  EXPECT_EQ(g_crossings[0].m_culverts[0].m_inletType, 2);
  EXPECT_EQ(g_crossings[0].m_culverts[1].m_inletType, 1);
  EXPECT_EQ(g_crossings[0].m_culverts[2].m_inletType, 1);
  // The file holds no such name; it is looked up in the database from the entrance type.
  EXPECT_EQ(g_crossings[0].m_culverts[0].m_inletTypeName, "Entrance 2");
}

TEST_F(CulvertBlockTest, OlderLayoutTakesTheSizeFromTheDatabase) {
  InstallFixtureDatabase();
  // The two size cards disagree on purpose. BARRELDATA says 1 x 1 with n 0.02, while the third
  // field of IRREGSIZE picks size 1 of the table, which is 5 x 4 with n 0.013. The result shows
  // which card won.
  const std::string culvert =
      Culvert("A", Card("CULVERTSHAPE", "2") + Card("CULVERTMATERIAL", "1") +
                       Card("BARRELDATA", "1 1 0.02 0") + Card("IRREGSIZE", "0 0 1"));
  // The same block is read under two headers without a reset between them, so the older file is
  // crossing 0 and the newer one crossing 1.
  ASSERT_TRUE(ReadText(Project("QV7PROJECTFILE73", Crossing("X", culvert))));
  ASSERT_TRUE(ReadText(Project("QV7PROJECTFILE80", Crossing("Y", culvert))));
  ASSERT_EQ(g_crossings.size(), 2u);
  const EQV7CulvertCalcs& old = g_crossings[0].m_culverts.at(0);
  EXPECT_DOUBLE_EQ(old.m_span, 5.0);
  EXPECT_DOUBLE_EQ(old.m_rise, 4.0);
  EXPECT_DOUBLE_EQ(old.m_manningsN, 0.013);
  const EQV7CulvertCalcs& current = g_crossings[1].m_culverts.at(0);
  // Under the newest header the values of BARRELDATA stand, although IRREGSIZE names another size.
  EXPECT_DOUBLE_EQ(current.m_span, 1.0);
  EXPECT_DOUBLE_EQ(current.m_rise, 1.0);
  EXPECT_DOUBLE_EQ(current.m_manningsN, 0.02);
}

TEST_F(CulvertBlockTest, AnIrregSizeCardStopsTheLookupForTheRestOfTheFile) {
  InstallFixtureDatabase();
  // 6 x 5 is size 2 of the box table.
  const std::string lookedUp =
      Culvert("B", Card("CULVERTSHAPE", "2") + Card("CULVERTMATERIAL", "1") +
                       Card("BARRELDATA", "6 5 0.012 0"));
  const std::string withSize =
      Culvert("A", Card("CULVERTSHAPE", "2") + Card("CULVERTMATERIAL", "1") +
                       Card("BARRELDATA", "4 3 0.012 0") + Card("IRREGSIZE", "0 0 0"));
  const std::string withoutSize =
      Culvert("A", Card("CULVERTSHAPE", "2") + Card("CULVERTMATERIAL", "1") +
                       Card("BARRELDATA", "4 3 0.012 0"));

  ASSERT_TRUE(
      ReadText(Project("QV7PROJECTFILE80", Crossing("1", withoutSize) + Crossing("2", lookedUp))));
  ASSERT_EQ(g_crossings.size(), 2u);
  // The first culvert has no IRREGSIZE card, so the lookup is still on when the second crossing is
  // read.
  EXPECT_EQ(g_crossings[1].m_culverts.at(0).m_sizeIndex, 2);

  ResetProjectStore();
  ASSERT_TRUE(
      ReadText(Project("QV7PROJECTFILE80", Crossing("1", withSize) + Crossing("2", lookedUp))));
  ASSERT_EQ(g_crossings.size(), 2u);
  // The card stood in the first crossing, yet the culvert of the second keeps index 0: the latch
  // outlives both the culvert and the crossing that set it.
  EXPECT_EQ(g_crossings[1].m_culverts.at(0).m_sizeIndex, 0);

  // The latch belongs to one file: the next read looks sizes up again.
  ResetProjectStore();
  ASSERT_TRUE(ReadText(Project("QV7PROJECTFILE80", Crossing("2", lookedUp))));
  EXPECT_EQ(g_crossings[0].m_culverts.at(0).m_sizeIndex, 2);
}

TEST_F(CulvertBlockTest, EndCulvertTakesTheCrestFromTheRoadwayPoints) {
  InstallFixtureDatabase();
  struct Case {
    const char* first;
    const char* second;
    double crest;
  };
  // An elevation of 0 does not pull the crest down from 7, and a second point at 9 lifts it. With
  // 0 at both points the crest is 0.
  const Case cases[] = {{"10 7", "60 0", 7.0}, {"10 7", "60 9", 9.0}, {"10 0", "60 0", 0.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.second);
    ResetProjectStore();
    // The first road point comes on ROADWAYSECDATA and the second on ROADWAYPOINT. They stand
    // before the culvert, so both are known when its end card is reached.
    const std::string road = Card("ROADWAYSHAPE", "2") + Card("NUMSTATIONS", "2") +
                             Card("ROADWAYSECDATA", c.first) + Card("ROADWAYPOINT", c.second) +
                             Card("NUMCULVERTS", "1");
    ASSERT_TRUE(ReadText(Project("QV7PROJECTFILE80", Crossing("X", road + Culvert("A", "")))));
    ASSERT_EQ(g_crossings.size(), 1u);
    EXPECT_DOUBLE_EQ(g_crossings[0].m_roadway.m_crestElevation, c.crest);
    // The length is the distance between the two stations, 60 - 10 = 50, whatever their
    // elevations.
    EXPECT_DOUBLE_EQ(g_crossings[0].m_roadway.m_crestLength, 50.0);
  }
}

// --- Writer ------------------------------------------------------------------------------------

TEST_F(CulvertBlockTest, WriterSetsTheCoordinateCountByShape) {
  struct Case {
    int shape, count;
    int written;
  };
  // Shape 5 writes its own count, held to the 20 points of the table, so 25 becomes 20. Shape 9
  // writes 19 even when the record says 3, and shapes 1 and 2 write none.
  const Case cases[] = {{2, 7, 0}, {1, 4, 0}, {5, 7, 7}, {5, 25, 20}, {9, 3, 19}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shape);
    ECrossing crossing(false);
    EQV7CulvertCalcs culvert;
    culvert.m_shapeCode = c.shape;
    culvert.m_numShapeCoords = c.count;
    // Each point's station is its own number, so a row in the text tells which point it came from.
    for (int r = 1; r <= 20; ++r) culvert.m_shapeStations[r][0] = r;
    crossing.m_culverts.push_back(culvert);
    const std::string path = m_dir.path() + "block.txt";
    {
      // The file closes at the end of this inner block. Read back while still open, the text could
      // lack what is still in the buffer.
      CardFilePtr f(OpenCardFileForWrite(path));
      WriteCulvertBlocks(f.get(), crossing);
    }
    const std::string text = qv7test::ReadFileBytes(path);
    EXPECT_NE(text.find(Card("NUMSHAPECOORDS", std::to_string(c.written))), std::string::npos);
    const std::size_t first =
        text.find("\r\n" + Card("SHAPECOORDINATES", "1.000000   0.000000   0.000000  "));
    if (c.written == 0) {
      EXPECT_EQ(first, std::string::npos);
    } else {
      ASSERT_NE(first, std::string::npos);
      // Rows after the first begin with 21 blanks in place of the keyword. For a count of 7 the
      // row of station 7 must be there and that of station 8 must not.
      const std::string last = "\r\n                     " + std::to_string(c.written) + ".000000";
      EXPECT_NE(text.find(last), std::string::npos);
      const std::string beyond =
          "\r\n                     " + std::to_string(c.written + 1) + ".000000";
      EXPECT_EQ(text.find(beyond), std::string::npos);
    }
    // For these shapes the writer also puts the count it wrote back into the culvert, so
    // WriteCulvertBlocks() changes the crossing it is given.
    if (c.shape != 5) {
      EXPECT_EQ(crossing.m_culverts[0].m_numShapeCoords, c.written);
    }
  }
}

// --- Bounds ------------------------------------------------------------------------------------

TEST_F(CulvertBlockTest, ManyCoordinatesAndCulvertsStayInsideTheTables) {
  InstallFixtureDatabase();
  std::string coordinates =
      Card("CULVERTSHAPE", "5") + Card("NUMSHAPECOORDS", "40") + Card("SHAPECOORDINATES", "1 2 3");
  // Rows 21 to 40 have no place in the table but must still be read past, or they would be taken
  // for the cards that follow.
  for (int i = 2; i <= 40; ++i) coordinates += Card("", std::to_string(i) + " 2 3");
  std::string blocks = Culvert("C1", coordinates);
  // Culverts C2 to C8 each give their own number as throat elevation, which shows later whose card
  // was used last.
  for (int i = 2; i <= 8; ++i)
    blocks += Culvert("C" + std::to_string(i),
                      Card("IMPROVEDINDATA", std::to_string(i) + " 0 0 0 0 0") +
                          Card("NUMSHAPECOORDS", "3") + Card("SHAPECOORDINATES", "1 1 1") +
                          Card("", "2 2 2") + Card("", "3 3 3"));
  qv7test::ScriptedMessages messages;
  messages.Expect("Only the first six culverts of crossing A were read.");
  ASSERT_TRUE(ReadText(Project("QV7PROJECTFILE80", Crossing("A", blocks) + Crossing("B", ""))));
  EXPECT_TRUE(messages.AllConsumed());
  ASSERT_EQ(g_crossings.size(), 2u);
  const ECrossing& a = g_crossings[0];
  ASSERT_EQ(a.m_culverts.size(), 6u);
  EXPECT_EQ(a.m_culverts[5].m_name, "C6");
  // The value is C6's. Had the cards of the dropped culverts C7 and C8 been applied, it would be 7
  // or 8.
  EXPECT_DOUBLE_EQ(a.m_output.m_throatElev, 6.0);
  const EQV7CulvertCalcs& c1 = a.m_culverts[0];
  EXPECT_EQ(c1.m_numShapeCoords, 20);
  EXPECT_DOUBLE_EQ(c1.m_shapeStations[20][0], 20.0);
  // The sixth culvert uses column 5 of its tables, the last one a crossing of six culverts
  // reaches.
  EXPECT_DOUBLE_EQ(a.m_culverts[5].m_shapeStations[3][5], 3.0);
  // The crossing after the dropped culverts is still found, so the reader skips them to their
  // ends.
  EXPECT_EQ(g_crossings[1].m_name, "B");
}

TEST_F(CulvertBlockTest, AnEnergyBlockWithoutItsEndKeepsWhatFollows) {
  InstallFixtureDatabase();
  // Culvert() adds ENDCULVERT straight after the SBUSBR3 card, so the energy reader meets the
  // culvert's end card where its own should be.
  const std::string broken =
      Culvert("A", Card("STARTENERGYDISSIPATION", "2 0 -1") + Card("SBUSBR3", "9.0"));
  const std::string next = Culvert("B", Card("CULVERTSHAPE", "2"));
  ASSERT_TRUE(
      ReadText(Project("QV7PROJECTFILE80", Crossing("X", broken + next) + Crossing("Y", next))));
  ASSERT_EQ(g_crossings.size(), 2u);
  ASSERT_EQ(g_crossings[0].m_culverts.size(), 2u);
  EXPECT_DOUBLE_EQ(g_crossings[0]
                       .m_culverts[0]
                       .m_energyDissipation.m_external.m_stillingBasins.m_usbr3.GetBasinWidth(),
                   9.0);
  // Had the energy reader swallowed A's end card, the cards of B would have been read into A and
  // the crossing would hold one culvert.
  EXPECT_EQ(g_crossings[0].m_culverts[1].m_shapeCode, 2);
  EXPECT_EQ(g_crossings[1].m_culverts.size(), 1u);
}

}  // namespace

}  // namespace culvert_block_test_file

namespace culvert_block_test_file {

namespace {

// The barrel's geometry cards of a saved project.
std::vector<std::string> GeometryCards(const std::string& file) {
  std::vector<std::string> cards;
  size_t at = 0;
  // Each search starts at the end of the line just cut, so no card is taken twice. A last line
  // without a line end is cut to the end of the text, and the search then stops.
  while ((at = file.find("BARRELGEOMETRY", at)) != std::string::npos) {
    const size_t end = file.find("\r\n", at);
    cards.push_back(file.substr(at, end - at));
    at = end;
  }
  return cards;
}

// A computation (a report runs one) leaves the saved barrel geometry alone: BARRELGEOMETRY
// keeps the size's area, not the area of the section the computation evaluated last.
TEST_F(CulvertBlockTest, AComputedProjectSavesItsBarrelGeometryAsBefore) {
  qv7test::ScriptedMessages messages;
  LoadShapeDatabaseFrom(kShapeDb);
  ASSERT_FALSE(g_shapeDatabase.empty());
  ASSERT_TRUE(
      daReadQV7ProjectFile(std::string(QV7_SOURCE_DIR) + "/examples/aop/aop_crossings.qv7", true));
  ASSERT_FALSE(g_crossings.empty());
  const std::vector<std::string> before = GeometryCards(WriteStore());
  // Without this count two empty lists would compare equal and the test would show nothing.
  ASSERT_EQ(before.size(), 2u);
  for (ECrossing& x : g_crossings) {
    x.m_computed = false;
    ASSERT_TRUE(AnalyzeCrossing(x, false)) << x.m_name;
  }
  // The cards are compared as text, so a change in any written digit fails, while the rest of the
  // file is left out of the comparison.
  EXPECT_EQ(GeometryCards(WriteStore()), before);
}

}  // namespace

}  // namespace culvert_block_test_file
