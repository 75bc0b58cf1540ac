/*
 * Exercises a series of x, y, yy and name lists with its settings, both in memory and as the text
 * block that stores it. The block tests write a series to a temporary file or read a block from
 * one or from the golden folder, then compare bytes or members. StoredMembers flattens a series to
 * one string, so that two of them can be compared in a single check. The point tests need no files
 * and cover sizing, setters, counting and the incremental form. QV7_SOURCE_DIR has to be defined
 * by the build, as the golden paths start from it.
 */
#include "foundation/numbers/xy_series.h"

#include "foundation/text/card_format.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace xy_series_test_file {

namespace {

using XYSeries::EXYSeries;

std::string Golden(const std::string& name) {
  return std::string(QV7_SOURCE_DIR) + "/tests/foundation/golden/" + name;
}

std::string WrittenBlock(EXYSeries& s) {
  qv7test::ScopedTempDir dir;
  const std::string path = dir.path() + "series.xys";
  {
    // The handle lives in its own scope, so it is gone before the file is read back and the block
    // is not read while still open for writing.
    CardFilePtr f(OpenCardFileForWrite(path));
    EXPECT_TRUE(f);
    EXPECT_TRUE(s.WriteToFile(f.get()));
  }
  return qv7test::ReadFileBytes(path);
}

// Hands back the reader's result without checking it, because several tests expect false from a
// damaged block. Only a file that does not open is reported here.
bool ReadBlock(EXYSeries& s, const std::string& path) {
  CardFilePtr f(OpenCardFileForRead(path));
  EXPECT_TRUE(f) << path;
  return s.ReadFromFile(f.get());
}

// Every member the block stores, as text, for whole-series comparison.
std::string StoredMembers(const EXYSeries& s) {
  std::string out;
  // The bar after each value keeps neighbours apart: "1" then "23" would otherwise read the same
  // as "12" then "3".
  auto add = [&out](const std::string& v) { out += v + "|"; };
  for (const auto* t : {&s.m_seriesName, &s.m_note, &s.m_xName, &s.m_yName, &s.m_yyName,
                        &s.m_xUnits, &s.m_yUnits, &s.m_yyUnits, &s.m_showXUnits, &s.m_showYUnits,
                        &s.m_xConvert, &s.m_yConvert, &s.m_yyConvert})
    add(*t);
  for (const bool b : {s.m_incremental,       s.m_enableIncremental,
                       s.m_autoToIncremental, s.m_autoFromIncremental,
                       s.m_enableSizing,      s.m_enableMin,
                       s.m_enableMax,         s.m_yMustIncrease,
                       s.m_enableX,           s.m_enableYY,
                       s.m_displayYY2ndAxis,  s.m_readOnlyX,
                       s.m_readOnlyY,         s.m_readOnlyYY,
                       s.m_viewOnly,          s.m_viewXOnly,
                       s.m_viewYOnly,         s.m_viewYYOnly,
                       s.m_viewNameOnly,      s.m_convertUnits,
                       s.m_forceConvertUnits, s.m_forceNoConvertUnits,
                       s.m_showBlanksNotZeros})
    add(b ? "1" : "0");
  // m_extraSizeInArrays is left out although the block has a card for it, since reading a block
  // does not change that member.
  for (const int i : {s.m_min, s.m_max, s.m_xPrecision, s.m_yPrecision, s.m_yyPrecision, s.m_xyRed,
                      s.m_xyGreen, s.m_xyBlue, s.m_xyyRed, s.m_xyyGreen, s.m_xyyBlue})
    add(std::to_string(i));
  for (const auto* v : {&s.m_xValues, &s.m_yValues, &s.m_yyValues}) {
    // std::to_string writes six decimals, so test values need to differ by more than that to be
    // told apart.
    for (const double d : *v) add(std::to_string(d));
    // Closes each list, so a value that moved from the end of one list to the start of the next
    // would change the text.
    add("/");
  }
  for (const auto& n : s.m_nameVec) add(n);
  return out;
}

TEST(XYSeriesBlock, DefaultSeriesMatchesHandWrittenBlock) {
  EXYSeries s;
  const std::string written = WrittenBlock(s);
  EXPECT_EQ(written, qv7test::ReadFileBytes(Golden("default_series.xys")));
  // A search back from position 0 can match only at the very start, so this means "begins with".
  EXPECT_EQ(written.rfind("SERIESNAME", 0), 0u) << "no header line by default";
  // The value column is not the same on all cards: XYSERIESXPRECISION has 21 characters before its
  // value, EXTRASIZEINARRAYS has 20. Changing the padding to one width would break the byte
  // comparison.
  for (const char* line : {"\r\nMIN                  0\r\n", "\r\nXYSERIESXPRECISION   2\r\n",
                           "\r\nEXTRASIZEINARRAYS   0\r\n", "\r\nXYRED               0\r\n"})
    EXPECT_NE(written.find(line), std::string::npos) << line;

  EXYSeries back;
  EXPECT_TRUE(ReadBlock(back, Golden("default_series.xys")));
  EXPECT_EQ(StoredMembers(back), StoredMembers(EXYSeries()));
}

TEST(XYSeriesBlock, HeaderLineOnlyWithTheFlag) {
  EXYSeries s;
  s.m_writeBlockHeader = true;
  const std::string written = WrittenBlock(s);
  // The flag adds one line in front and must leave the rest of the block byte for byte the same.
  EXPECT_EQ(written, "PROJECTXYSERIES\r\n" + qv7test::ReadFileBytes(Golden("default_series.xys")));
}

TEST(XYSeriesBlock, ConfiguredSeriesRoundTrips) {
  EXYSeries s;
  // The line break here, the quote mark in the note and the quoted name below are characters that
  // could end a line or a quoted value early, so they test how text is stored.
  s.m_seriesName = "Upper\r\nlimit";
  s.SetNote("36\" pipe");
  s.m_xName = "Size";
  s.m_xUnits = "in";
  s.m_xConvert = "mm";
  s.m_enableYY = true;
  s.m_readOnlyYY = true;
  s.m_viewYOnly = true;
  s.SetForceNoConvertUnits(true);
  s.SetAutoToIncremental(true);
  s.m_max = 12;
  s.m_xPrecision = 3;
  s.m_xyRed = 255;
  s.m_xyyGreen = 128;
  s.SetSize(3);
  s.SetXValues({1.5, 2.25, -3});
  s.SetYValues({10, 20, 30});
  s.SetYYValues({0.013, 0.015, 0.02});
  s.SetNameVec({"a", "b c", "\"q\""});
  // SetMin grows the lists when they are shorter than the minimum. With three rows present, 2
  // changes m_min and leaves the rows alone.
  s.SetMin(2);

  EXYSeries back;
  const std::string bytes = WrittenBlock(s);
  qv7test::ScopedTempDir dir;
  qv7test::WriteFileBytes(dir.path() + "b.xys", bytes);
  EXPECT_TRUE(ReadBlock(back, dir.path() + "b.xys"));
  EXPECT_EQ(StoredMembers(back), StoredMembers(s));
  EXPECT_TRUE(back.m_enableYY);
  // The list is stored as a count card followed by entry cards, and the quotes keep the space
  // inside "b c".
  EXPECT_NE(bytes.find("\r\nNameVec              3\r\n"), std::string::npos);
  EXPECT_NE(bytes.find("\r\nNameVecEntry         \"b c\"\r\n"), std::string::npos);
}

// The keywords come from the hand-written blocks, which hold every card of the block between
// them: each is known, in any case, and no two share an id.
TEST(XYSeriesBlock, RecogniserIds) {
  std::map<int, std::string> keywordOfId;
  for (const char* golden :
       {"default_series.xys", "huge_count.xys", "missing_end.xys", "namevec_partial.xys",
        "nested_profile.xys", "title_line_break.xys", "unclosed_profile.xys"}) {
    std::istringstream lines(qv7test::ReadFileBytes(Golden(golden)));
    std::string keyword, rest;
    // Taking the rest of the line here puts the next read at the start of a new line, so values
    // are not mistaken for keywords.
    while (lines >> keyword && std::getline(lines, rest)) {
      // Lines whose first word does not start with a capital are passed over. So is the header,
      // which the recogniser does not count as a card.
      if (!std::isupper(static_cast<unsigned char>(keyword[0])) || keyword == "PROJECTXYSERIES")
        continue;
      const int id = XYSeries::GetXYSeriesCardId(keyword);
      std::string upper = keyword;
      for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      EXPECT_LE(id, XYSeries::XYCARD_ENDXYSERIES) << keyword;
      std::string lower = upper;
      for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      EXPECT_EQ(XYSeries::GetXYSeriesCardId(lower), id) << keyword;
      // emplace keeps the first keyword stored for an id, so a different one with the same id
      // fails the comparison below. Upper case makes NameVec and NAMEVEC count as one keyword.
      const auto [at, added] = keywordOfId.emplace(id, upper);
      EXPECT_EQ(at->second, upper) << "two keywords for id " << id;
    }
  }
  // The size has to be checked before the lookups below, because operator[] adds an empty entry
  // for an id it does not find.
  EXPECT_EQ(keywordOfId.size(), 56u);
  EXPECT_EQ(keywordOfId[XYSeries::XYCARD_SERIESNAME], "SERIESNAME");
  EXPECT_EQ(keywordOfId[XYSeries::XYCARD_NAMEVECENTRY], "NAMEVECENTRY");
  EXPECT_EQ(keywordOfId[XYSeries::XYCARD_ENDXYSERIES], "ENDXYSERIES");
  // "ENDXY" is only the beginning of a known keyword, so the match has to cover the whole word. 56
  // is the answer for a word that is not a card.
  for (const char* unknown : {"PROJECTXYSERIES", "", "ENDXY", "XYSERIES"})
    EXPECT_EQ(XYSeries::GetXYSeriesCardId(unknown), 56) << unknown;
}

TEST(XYSeriesReader, HandWrittenBlocks) {
  {
    EXYSeries s;
    EXPECT_TRUE(ReadBlock(s, Golden("namevec_partial.xys")));
    EXPECT_EQ(s.m_seriesName, "Gradation");
    EXPECT_EQ(s.m_nameVec, (std::vector<std::string>{"D50", " ", " "}));
    EXPECT_EQ(s.m_yValues, (std::vector<double>{1, 2, 3}));
  }
  {
    EXYSeries s;
    EXPECT_TRUE(ReadBlock(s, Golden("nested_profile.xys")));
    EXPECT_EQ(s.m_seriesName, "Outer");
    EXPECT_EQ(s.m_max, 40);
  }
  {
    EXYSeries s;
    // A false result does not mean an untouched series: values read before the failure remain.
    // Code that needs the old ones must read into a separate series.
    EXPECT_FALSE(ReadBlock(s, Golden("missing_end.xys")));
    EXPECT_EQ(s.m_seriesName, "Cut short") << "what was read stays";
    EXPECT_EQ(s.m_max, 12);
  }
  {
    EXYSeries s;
    EXPECT_FALSE(ReadBlock(s, Golden("unclosed_profile.xys")));
    EXPECT_EQ(s.m_max, 12);
    EXPECT_EQ(s.m_seriesName, "XY Series Editor");
  }
  {
    EXYSeries s;
    EXPECT_TRUE(ReadBlock(s, Golden("title_line_break.xys")));
    EXPECT_EQ(s.GetSeriesName(), "Upper\r\nlimit");
  }
}

TEST(XYSeriesReader, DoesNotClearAndKeepsExtraRows) {
  EXYSeries s;
  s.m_xName = "kept";
  s.m_extraSizeInArrays = 1;
  qv7test::ScopedTempDir dir;
  // Members without a card in the block keep their value, so m_xName survives. The extra size of 5
  // is passed over and the member stays 1. The block also has a lower case keyword and no line end
  // after its last card.
  qv7test::WriteFileBytes(dir.path() + "b.xys",
                          "EXTRASIZEINARRAYS   5\r\nyname                \"Depth\"\r\n"
                          "ENABLEX              0\r\nENDXYSERIES");
  EXPECT_TRUE(ReadBlock(s, dir.path() + "b.xys"));
  EXPECT_EQ(s.m_xName, "kept");
  EXPECT_EQ(s.m_yName, "Depth");
  EXPECT_EQ(s.m_extraSizeInArrays, 1);
  EXPECT_FALSE(s.m_enableX);
}

TEST(XYSeriesReader, MinGrowsTheLists) {
  EXYSeries s;
  qv7test::ScopedTempDir dir;
  qv7test::WriteFileBytes(dir.path() + "b.xys", "MIN                  4\r\nENDXYSERIES\r\n");
  EXPECT_TRUE(ReadBlock(s, dir.path() + "b.xys"));
  EXPECT_EQ(s.m_min, 4);
  EXPECT_EQ(s.GetYSize(), 4);
  EXPECT_EQ(s.GetNameVecSize(), 4);
}

TEST(XYSeriesReader, MinIsCappedAtTheMaximumOrAHundredThousand) {
  struct Case {
    const char* min;
    bool enableMax;
    int max;
    int expected;
  };
  // The cap is the smaller of 100000 and, while m_enableMax is set, m_max. So 900 is ignored with
  // the flag off, and a maximum of 2000000 still gives 100000.
  const Case cases[] = {
      {"99999999", false, 900, 100000},  // no maximum in force: the fixed bound
      {"100000", false, 900, 100000},
      {"99999999", true, 50, 50},  // the series' own maximum
      {"40", true, 50, 40},
      {"99999999", true, 2000000, 100000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.min);
    EXYSeries s;
    // The maximum is set before reading because the block holds only MIN, and the cap uses what
    // the series has at that moment.
    s.m_enableMax = c.enableMax;
    s.m_max = c.max;
    qv7test::ScopedTempDir dir;
    qv7test::WriteFileBytes(dir.path() + "b.xys",
                            std::string("MIN                  ") + c.min + "\r\nENDXYSERIES\r\n");
    EXPECT_TRUE(ReadBlock(s, dir.path() + "b.xys"));
    EXPECT_EQ(s.m_min, c.expected);
    EXPECT_EQ(s.GetYSize(), c.expected);
  }
}

TEST(XYSeriesReader, CountsAreCappedAndStopAtTheEnd) {
  EXYSeries s;
  EXPECT_FALSE(ReadBlock(s, Golden("huge_count.xys")));
  ASSERT_GE(s.GetXSize(), 3);
  EXPECT_LE(s.GetXSize(), kMaxCardCount);
  EXPECT_EQ(s.m_xValues[0], 1);
  EXPECT_EQ(s.m_xValues[2], 3);
  EXPECT_EQ(s.m_xValues[3], 0);
  EXPECT_EQ(s.m_xValues.back(), 0);

  struct Case {
    std::string block;
    std::size_t size;
  };
  // A count that is no number or is negative empties the list that held {1, 2}. A count of
  // 2000000000 is cut to kMaxCardCount, and the read still succeeds although no entries follow.
  for (const auto& c : std::vector<Case>{{"YSERIES              x\r\nENDXYSERIES\r\n", 0},
                                         {"YSERIES              -4\r\nENDXYSERIES\r\n", 0},
                                         {"NAMEVEC              2000000000\r\nENDXYSERIES\r\n",
                                          static_cast<std::size_t>(kMaxCardCount)}}) {
    EXYSeries t;
    t.m_yValues = {1, 2};
    qv7test::ScopedTempDir dir;
    qv7test::WriteFileBytes(dir.path() + "b.xys", c.block);
    EXPECT_TRUE(ReadBlock(t, dir.path() + "b.xys"));
    // The first letter of the block tells which list it sizes: Y for the y values, otherwise the
    // names.
    EXPECT_EQ(c.block[0] == 'Y' ? t.m_yValues.size() : t.m_nameVec.size(), c.size) << c.block;
  }
}

TEST(XYSeriesPoints, NumPoints) {
  struct Case {
    std::size_t nx, ny;
    bool enableX;
    int extra, want;
  };
  // The result is the y count, or the smaller of the x and y counts when x is enabled, minus the
  // extra rows and never below 0. For example 3 and 2 with one extra give 2 - 1 = 1, and 1 and 1
  // with three extra give 0, not -2.
  for (const auto& c : std::vector<Case>{{3, 2, true, 0, 2},
                                         {3, 2, false, 0, 2},
                                         {3, 2, true, 1, 1},
                                         {2, 3, true, 0, 2},
                                         {2, 3, false, 0, 3},
                                         {0, 1, true, 0, 0},
                                         {1, 1, true, 3, 0}}) {
    EXYSeries s;
    s.m_xValues.assign(c.nx, 1.0);
    s.m_yValues.assign(c.ny, 1.0);
    s.m_enableX = c.enableX;
    s.m_extraSizeInArrays = c.extra;
    EXPECT_EQ(s.GetNumPoints(), c.want) << c.nx << "/" << c.ny << " extra " << c.extra;
  }
}

TEST(XYSeriesPoints, SizingAndSetters) {
  EXYSeries s;
  s.SetSize(4);
  s.SetYValue(3, 7);
  // Raising the minimum above the current four rows grows all four lists to ten. Row 3 keeps its 7
  // and the new y rows hold 0.
  s.SetMin(10);
  EXPECT_EQ(s.GetXSize(), 10);
  EXPECT_EQ(s.GetYSize(), 10);
  EXPECT_EQ(s.GetYYSize(), 10);
  EXPECT_EQ(s.GetNameVecSize(), 10);
  EXPECT_EQ(s.m_yValues[3], 7);
  EXPECT_EQ(s.m_yValues[9], 0);
  EXPECT_EQ(s.m_min, 10);
  // Lowering the minimum changes m_min alone; the lists do not shrink.
  s.SetMin(2);
  EXPECT_EQ(s.GetYSize(), 10);
  EXPECT_EQ(s.m_min, 2);

  EXYSeries e;
  // Extra rows come on top of the size asked for: 3 + 2 = 5, then 4 + 2 = 6 after SetMin.
  // GetNumPoints takes them off again.
  e.m_extraSizeInArrays = 2;
  e.SetSize(3);
  EXPECT_EQ(e.GetYSize(), 5);
  EXPECT_EQ(e.GetNumPoints(), 3);
  e.SetMin(4);
  EXPECT_EQ(e.GetYSize(), 6);

  EXYSeries v;
  // Setting one list also brings the x and name lists to its length of three.
  v.SetYValues({1, 2, 3});
  EXPECT_EQ(v.GetXSize(), 3);
  EXPECT_EQ(v.GetNameVecSize(), 3);
  v.SetXValue(3, 9);  // out of range: nothing
  v.SetYValue(-1, 9);
  v.SetNameVecEntry(2, "c");
  v.SetNameVecEntry(3, "d");
  EXPECT_EQ(v.m_nameVec, (std::vector<std::string>{"", "", "c"}));
  EXPECT_EQ(v.m_yValues, (std::vector<double>{1, 2, 3}));
  // After this call x has four rows and yy three, so code that walks the lists together cannot
  // assume equal lengths.
  v.AddPoint(4, 40, "e");
  EXPECT_EQ(v.GetXSize(), 4);
  EXPECT_EQ(v.GetYYSize(), 3) << "AddPoint leaves yy alone";
  v.ClearPoints();
  EXPECT_EQ(v.GetXSize() + v.GetYSize() + v.GetYYSize() + v.GetNameVecSize(), 0);
}

TEST(XYSeriesPoints, SizedStringGetters) {
  EXYSeries s;
  s.m_xUnits = "cfs";
  s.SetNameVec({"first"});
  // The caller sizes the string with the length getter first. The getter fills it only on an exact
  // match, so the two-character string below stays "xx".
  std::string sized(static_cast<std::size_t>(s.GetXUnitsLength()), ' ');
  s.GetXUnits(sized);
  EXPECT_EQ(sized, "cfs");
  std::string wrong = "xx";
  s.GetXUnits(wrong);
  EXPECT_EQ(wrong, "xx");
  EXPECT_EQ(s.GetNameVecEntryLength(0), 5);
  EXPECT_EQ(s.GetNameVecEntryLength(1), 0);
  std::string name(5, ' ');
  s.GetNameVecEntry(0, name);
  EXPECT_EQ(name, "first");
  // An index past the last name gives empty text, just as its length is given as 0.
  EXPECT_EQ(s.GetNameVecEntry(4), "");
  std::vector<double> out(2, 9.0);
  s.GetYValues(out);
  EXPECT_EQ(out, (std::vector<double>{9, 9})) << "sizes differ: nothing copied";
}

TEST(XYSeriesPoints, ExclusiveFlagPairs) {
  EXYSeries s;
  EXPECT_TRUE(s.m_autoFromIncremental);
  s.SetAutoToIncremental(true);
  EXPECT_FALSE(s.m_autoFromIncremental);
  s.SetAutoFromIncremental(false);
  EXPECT_TRUE(s.m_autoToIncremental);
  s.SetForceConvertUnits(true);
  // The later call wins: turning this flag on clears the opposite one set just before.
  s.SetForceNoConvertUnits(true);
  EXPECT_FALSE(s.m_forceConvertUnits);
  EXPECT_TRUE(s.m_forceNoConvertUnits);
}

TEST(XYSeriesPoints, IncrementalConversions) {
  EXYSeries s;
  s.SetXValues({1, 3, 6});
  s.SetYValues({10, 30, 60});
  s.SetYYValues({5, 5, 5});
  // m_incremental decides whether there is work to do. A series already in the wanted form returns
  // false, which prevents differences or sums being taken twice.
  EXPECT_FALSE(s.FromIncremental()) << "already cumulative";
  // Each x and y row becomes its difference from the row before: 1, 3 - 1 = 2, 6 - 3 = 3. The yy
  // list is not converted, or 5, 5, 5 would turn into 5, 0, 0. FromIncremental restores the values
  // by running sums.
  ASSERT_TRUE(s.ToIncremental());
  EXPECT_EQ(s.m_xValues, (std::vector<double>{1, 2, 3}));
  EXPECT_EQ(s.m_yValues, (std::vector<double>{10, 20, 30}));
  EXPECT_EQ(s.m_yyValues, (std::vector<double>{5, 5, 5}));
  EXPECT_TRUE(s.m_incremental);
  EXPECT_FALSE(s.ToIncremental()) << "already incremental";
  ASSERT_TRUE(s.FromIncremental());
  EXPECT_EQ(s.m_xValues, (std::vector<double>{1, 3, 6}));
  EXPECT_EQ(s.m_yValues, (std::vector<double>{10, 30, 60}));
  EXPECT_FALSE(s.m_incremental);

  s.m_enableIncremental = false;
  EXPECT_FALSE(s.ToIncremental());
  // Set by hand so that the series looks ready for conversion; the refusal then comes from
  // m_enableIncremental being off.
  s.m_incremental = true;
  EXPECT_FALSE(s.FromIncremental());
  EXPECT_EQ(s.m_xValues, (std::vector<double>{1, 3, 6}));
}

TEST(XYSeriesPoints, CopiesAreIndependent) {
  EXYSeries a;
  a.SetYValues({1, 2});
  a.m_seriesName = "A";
  // Covers the copy constructor here and assignment below, both made before a is changed.
  EXYSeries b(a);
  EXYSeries c;
  c = a;
  a.SetYValue(0, 9);
  a.m_seriesName = "changed";
  EXPECT_EQ(b.m_yValues[0], 1);
  EXPECT_EQ(c.m_yValues[0], 1);
  EXPECT_EQ(c.m_seriesName, "A");
  EXPECT_TRUE(c.IsValid());
}

}  // namespace

namespace {

TEST(XYSeriesBlock, FailedWriteIsReported) {
  // On Linux this device opens normally but fails writes for lack of space, so the error must come
  // from WriteToFile and not from opening. Systems without it skip the test.
  FILE* probe = std::fopen("/dev/full", "wb");
  if (!probe) GTEST_SKIP() << "no /dev/full";
  std::fclose(probe);
  CardFilePtr f(OpenCardFileForWrite("/dev/full"));
  ASSERT_TRUE(f);
  XYSeries::EXYSeries s;
  EXPECT_FALSE(s.WriteToFile(f.get()));
  EXPECT_FALSE(s.WriteToFile(nullptr));
}

}  // namespace

}  // namespace xy_series_test_file
