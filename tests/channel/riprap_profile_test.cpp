// Riprap classes and settings profiles: the standard classes point by point, the reading of
// RIPRAPCLASS, PROFILE and REPLACEMENTPROFILE blocks, and the class order.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "channel/riprap_class.h"
#include "channel/settings_profile.h"
#include "channel_test_support.h"

namespace riprap_profile_test_file {

using channeltest::ReadCards;

namespace {

// The standard classes as the design table gives them: sizes (in) at 15, 50, 85, 100 percent.
struct ClassRow {
  int number;
  const char* name;
  double lower[4];
  double upper[4];
};
// Neighbouring rows share sizes: at 50, 85 and 100 percent a class's lower limit equals the upper
// limit of the class before it. At 15 percent this holds only for classes II and III; class IV
// starts at 9 in although class III ends at 10 in. An edit to one row therefore usually needs the
// matching edit in the next.
const ClassRow kClassTable[] = {
    {1, "CLASS I", {3, 5, 7, 9}, {6, 8, 11, 15}},
    {2, "CLASS II", {6, 8, 11, 15}, {8, 11, 15, 21}},
    {3, "CLASS III", {8, 11, 15, 21}, {10, 14, 19, 27}},
    {4, "CLASS IV", {9, 14, 19, 27}, {12, 17, 23, 33}},
    {5, "CLASS V", {11, 17, 23, 33}, {15, 20, 28, 39}},
    {6, "CLASS VI", {13, 20, 28, 39}, {17, 23, 32, 45}},
    {7, "CLASS VII", {15, 23, 32, 45}, {20, 28, 38, 54}},
    {8, "CLASS VIII", {19, 28, 38, 54}, {25, 35, 47, 66}},
    {9, "CLASS IX", {22, 35, 47, 66}, {30, 41, 55, 78}},
    {10, "CLASS X", {26, 41, 55, 78}, {36, 48, 64, 90}},
};
const std::vector<double> kPercents = {15, 50, 85, 100};

// The sizes are taken as a reference to an array of four, since a plain pointer would lose the
// length that std::end needs. a_units is only the unit expected for display; the sizes themselves
// are compared in inches whatever it is.
void ExpectCurve(const XYSeries::EXYSeries& a_curve, const double (&a_sizes)[4],
                 const std::string& a_units) {
  EXPECT_EQ(a_curve.m_xValues, std::vector<double>(std::begin(a_sizes), std::end(a_sizes)));
  EXPECT_EQ(a_curve.m_yValues, kPercents);
  // One empty name per point is expected, so a curve with no name entries at all would fail here.
  EXPECT_EQ(a_curve.m_nameVec, std::vector<std::string>(4, ""));
  EXPECT_EQ(a_curve.m_showXUnits, a_units);
  EXPECT_EQ(a_curve.m_xUnits, "in");
  EXPECT_EQ(a_curve.m_xConvert, "mm");
  EXPECT_EQ(a_curve.m_yUnits, "%");
  EXPECT_EQ(a_curve.m_xName, "Intermediate Dimension");
  EXPECT_EQ(a_curve.m_yName, "Cumulative Percent Smaller");
  EXPECT_TRUE(a_curve.m_logX);
  EXPECT_TRUE(a_curve.m_enableX);
  EXPECT_FALSE(a_curve.m_enableIncremental);
}

// A limit curve's series block holding the given points.
std::string CurveBlock(const std::vector<double>& a_sizes, const std::vector<double>& a_percents) {
  // Each count card is taken from its own vector, so the number of values that follow always
  // agrees with it. The counts print as integers, while the values print with six decimals, 4
  // becoming 4.000000.
  std::string block = "SERIESNAME           \"read\"\nXSERIES              " +
                      std::to_string(a_sizes.size()) + "\n";
  for (double v : a_sizes) block += std::to_string(v) + "\n";
  block += "YSERIES              " + std::to_string(a_percents.size()) + "\n";
  for (double v : a_percents) block += std::to_string(v) + "\n";
  return block + "ENDXYSERIES\n";
}

}  // namespace

TEST(RiprapClasses, StandardProfileHoldsTheTenClassesPointByPoint) {
  const SettingsProfile profile("in");
  // The loop below indexes ten entries, so a wrong size has to end the test here.
  ASSERT_EQ(profile.m_riprapClasses.size(), 10u);
  for (std::size_t i = 0; i < 10; ++i) {
    const ClassRow& row = kClassTable[i];
    SCOPED_TRACE(row.name);
    const RiprapClass& c = profile.m_riprapClasses[i];
    EXPECT_EQ(c.m_number, row.number);
    EXPECT_EQ(c.m_name, row.name);
    ExpectCurve(c.m_upper, row.upper, "in");
    ExpectCurve(c.m_lower, row.lower, "in");
  }
  EXPECT_EQ(profile.m_name, "");
  EXPECT_EQ(profile.m_standardReplacementName, "Standard (read-only)");
  EXPECT_EQ(profile.m_defaultReplacementProfile, 0u);
  EXPECT_EQ(profile.m_defaultRiprapClass, 0u);
  ASSERT_EQ(profile.m_replacementProfiles.size(), 1u);
  const ReplacementProfile& r = profile.m_replacementProfiles[0];
  EXPECT_EQ(r.m_name, "Standard (read-only)");
  EXPECT_EQ(r.m_maxSmallPipeSize, 36);
  EXPECT_EQ(r.m_maxShallowCover, 4.0);
  EXPECT_EQ(r.m_minMannedEntrySize, 48);
  EXPECT_EQ(r.m_maxExcavationDepth, 20.0);
}

TEST(RiprapClasses, NumberedConstructor) {
  const RiprapClass seven(7, "mm");
  EXPECT_EQ(seven.m_name, "CLASS VII");
  // Class 7 sits at index 6 of the table. The expected sizes are the same inch values although the
  // class was built with "mm", which shows that the unit argument changes the display unit and
  // converts nothing.
  ExpectCurve(seven.m_upper, kClassTable[6].upper, "mm");
  ExpectCurve(seven.m_lower, kClassTable[6].lower, "mm");

  // Numbers outside 1 to 10 give a class without points. Only 11 gets a name; 0, 12 and -1 keep
  // the number they were given and have an empty name.
  const struct {
    int number;
    const char* name;
  } empty[] = {{11, "User Defined"}, {0, ""}, {12, ""}, {-1, ""}};
  for (const auto& e : empty) {
    SCOPED_TRACE(e.number);
    const RiprapClass c(e.number, "ft");
    EXPECT_EQ(c.m_number, e.number);
    EXPECT_EQ(c.m_name, e.name);
    EXPECT_EQ(c.m_upper.GetXSize() + c.m_upper.GetYSize(), 0);
    EXPECT_EQ(c.m_lower.GetXSize() + c.m_lower.GetYSize(), 0);
    // The axis setup is present even when there are no points to draw.
    EXPECT_EQ(c.m_upper.m_showXUnits, "ft");
    EXPECT_TRUE(c.m_lower.m_logX);
  }
}

TEST(RiprapClasses, ReadingABlock) {
  const struct {
    const char* what;
    std::string block;
    // True when the end card closes the block, false when the file runs out first. What was read
    // before that point is checked in both cases.
    bool ended;
    const char* name;
    int number;
    std::vector<double> upperSizes;
  } cases[] = {
      {"no number, no name",
       "UPPERLIMIT\n" + CurveBlock({4, 9}, {50, 100}) + "ENDRIPRAPCLASS\n",
       true,
       "No Name",
       0,
       {4, 9}},
      {"lower-case keywords, any order",
       "riprapclassnumber 4\nSOMETHINGELSE 1\nriprapclassname \"Big|n|rock\"\nendriprapclass\n",
       true,
       "Big\r\nrock",
       4,
       {}},
      {"cut off",
       "RIPRAPCLASSNAME \"Cut\"\nRIPRAPCLASSNUMBER x\nUPPERLIMIT\n" + CurveBlock({5, 8}, {15, 85}),
       false,
       "Cut",
       0,
       {5, 8}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A new object for each case keeps the name, number or curve of one block from passing as the
    // result of the next.
    RiprapClass riprap("in");
    EXPECT_EQ(ReadCards(c.block, [&](FILE* f) { return riprap.ReadCards(f); }), c.ended);
    EXPECT_EQ(riprap.m_name, c.name);
    // A missing number card and the unreadable number "x" both end as 0.
    EXPECT_EQ(riprap.m_number, c.number);
    EXPECT_EQ(riprap.m_upper.m_xValues, c.upperSizes);
    // None of the blocks has a lower limit, so points read under UPPERLIMIT must not show up in
    // the lower curve.
    EXPECT_EQ(riprap.m_lower.GetYSize(), 0);
    // The series read keeps the gradation setup it was not given cards for.
    EXPECT_EQ(riprap.m_upper.m_xName, "Intermediate Dimension");
  }
}

TEST(SettingsProfiles, ReplacementProfilesKeepTheValuesRead) {
  // All four limits differ from the standard profile's 36, 4.0, 48 and 20.0, so a standard value
  // left in place would be noticed.
  const std::string limits =
      "MAXSMALLPIPESIZE 24\nMAXSHALLOWCOVER 3.5\nMINMANENTRY 60\nMAXEXCAVATIONDEPTH 12.5\n";
  const struct {
    const char* what;
    std::string block;
    const char* name;
  } cases[] = {
      // A block named like a file profile's (empty) standard name keeps its own limits.
      {"empty name card", "REPLACEMENTPROFILENAME \"\"\n" + limits, ""},
      {"no name card", limits, "New Replacement Profile"},
      {"named", "REPLACEMENTPROFILENAME \"Rural\"\n" + limits, "Rural"},
      {"AGGRESSIVEENVLIM changes nothing",
       "AGGRESSIVEENVLIM 99\nREPLACEMENTPROFILENAME \"Rural\"\n" + limits + "AGGRESSIVEENVLIM 7\n",
       "Rural"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string file = "PROFILENAME \"Mine\"\nREPLACEMENTPROFILE\n" + c.block +
                             "ENDREPLACEMENTPROFILE\nENDPROFILE\n";
    // This object starts with the ten standard classes and is then replaced as a whole by the one
    // constructed from the file. That is why no riprap classes are expected below: the file lists
    // none.
    SettingsProfile profile("in");
    ASSERT_TRUE(ReadCards(file, [&](FILE* f) {
      profile = SettingsProfile(f, "in");
      return true;
    }));
    EXPECT_EQ(profile.m_name, "Mine");
    EXPECT_EQ(profile.m_standardReplacementName, "");
    EXPECT_TRUE(profile.m_riprapClasses.empty());
    ASSERT_EQ(profile.m_replacementProfiles.size(), 1u);
    const ReplacementProfile& r = profile.m_replacementProfiles[0];
    EXPECT_EQ(r.m_name, c.name);
    EXPECT_EQ(r.m_maxSmallPipeSize, 24);
    EXPECT_EQ(r.m_maxShallowCover, 3.5);
    EXPECT_EQ(r.m_minMannedEntrySize, 60);
    EXPECT_EQ(r.m_maxExcavationDepth, 12.5);
  }
}

TEST(SettingsProfiles, ABlockCutOffKeepsWhatWasRead) {
  const std::string file =
      "PROFILENAME \"Valley\"\nDEFAULTCULVREPLACEMENTPROFILE -1\nDEFAULTRIPRAP 2\n"
      "RIPRAPCLASS\nRIPRAPCLASSNAME \"Coarse\"\nRIPRAPCLASSNUMBER 3\nLOWERLIMIT\n" +
      CurveBlock({10, 20}, {15, 100}) + "ENDRIPRAPCLASS\nRIPRAPCLASS\nRIPRAPCLASSNAME \"Half\"\n";
  // Built with "mm" but read with "ft", so the unit check further down can tell which of the two a
  // read class takes.
  SettingsProfile profile("mm");
  EXPECT_FALSE(ReadCards(file, [&](FILE* f) { return ReadSettingsProfile(profile, f, "ft"); }));
  EXPECT_EQ(profile.m_name, "Valley");
  // A negative index is widened with its sign.
  EXPECT_EQ(profile.m_defaultReplacementProfile, std::numeric_limits<std::uint64_t>::max());
  EXPECT_EQ(profile.m_defaultRiprapClass, 2u);
  // The ten standard classes the object started with, then the two read (the last one cut off).
  ASSERT_EQ(profile.m_riprapClasses.size(), 12u);
  // The read appends, so the first class from the file follows the standard ones at indexes 0 to
  // 9.
  const RiprapClass& coarse = profile.m_riprapClasses[10];
  EXPECT_EQ(coarse.m_name, "Coarse");
  EXPECT_EQ(coarse.m_number, 3);
  EXPECT_EQ(coarse.m_lower.m_xValues, (std::vector<double>{10, 20}));
  // The block gave only a lower limit, yet the upper curve has the unit passed to the read.
  EXPECT_EQ(coarse.m_upper.m_showXUnits, "ft");
  EXPECT_EQ(profile.m_riprapClasses[11].m_name, "Half");
}

TEST(SettingsProfiles, SortingByClassNumber) {
  SettingsProfile profile("in");
  // The constructor fills in the standard classes, which would otherwise be sorted along with the
  // three added below.
  profile.m_riprapClasses.clear();
  profile.SortRiprapClasses();
  EXPECT_TRUE(profile.m_riprapClasses.empty());
  for (int number : {3, 1, 2}) profile.m_riprapClasses.emplace_back(number, "in");
  profile.SortRiprapClasses();
  ASSERT_EQ(profile.m_riprapClasses.size(), 3u);
  // Checking names rather than numbers shows that the whole class moves with its number.
  EXPECT_EQ(profile.m_riprapClasses[0].m_name, "CLASS I");
  EXPECT_EQ(profile.m_riprapClasses[1].m_name, "CLASS II");
  EXPECT_EQ(profile.m_riprapClasses[2].m_name, "CLASS III");
}

}  // namespace riprap_profile_test_file
