// The project store: default names, the selection through the lifecycle, GUID look-ups,
// outline columns that follow their culverts, and the host-mode variant lists.
#include <gtest/gtest.h>

#include <boost/uuid/name_generator_sha1.hpp>
#include <boost/uuid/string_generator.hpp>
#include <boost/uuid/uuid_io.hpp>

#include <cmath>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "engine/broken_back/section_geometry.h"
#include "foundation/settings/analysis_options.h"
#include "project/project_store.h"

namespace project_store_test_file {

namespace {

class ProjectStoreTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetProjectStore(); }
  void TearDown() override { ResetProjectStore(); }

  static ECrossing Named(const std::string& name, int culverts = 0) {
    ECrossing c(false);
    c.m_name = name;
    for (int i = 0; i < culverts; ++i) {
      EQV7CulvertCalcs culvert;
      culvert.m_name = "Culvert " + std::to_string(i + 1);
      c.m_culverts.push_back(culvert);
    }
    return c;
  }
};

TEST_F(ProjectStoreTest, DefaultCrossingNameIsTheFirstFreeNumberFromCountPlusOne) {
  struct Case {
    std::vector<std::string> existing;
    std::string expected;
  };
  const Case cases[] = {
      {{}, "Crossing 1"},
      {{"Crossing 3", "Crossing 1"}, "Crossing 4"},  // 3 taken, then every crossing again
      {{"Crossing 2", "Crossing 3"}, "Crossing 4"},
      {{"A", "B"}, "Crossing 3"},
      {{"Crossing 1"}, "Crossing 2"},
  };
  for (const Case& c : cases) {
    ResetProjectStore();
    for (const std::string& n : c.existing) g_crossings.push_back(Named(n));
    EXPECT_EQ(MakeDefaultCrossingName(), c.expected) << c.existing.size();
  }
}

TEST_F(ProjectStoreTest, DefaultCulvertNameStartsAtTheCulvertCount) {
  struct Case {
    std::vector<std::string> existing;
    std::string expected;
  };
  const Case cases[] = {
      {{}, "Culvert 0"},
      {{"Culvert 1"}, "Culvert 2"},
      {{"Culvert"}, "Culvert 1"},
      {{"Culvert 3", "Culvert 2"}, "Culvert 4"},
  };
  for (const Case& c : cases) {
    ECrossing crossing(false);
    for (const std::string& n : c.existing) {
      EQV7CulvertCalcs culvert;
      culvert.m_name = n;
      crossing.m_culverts.push_back(culvert);
    }
    EXPECT_EQ(MakeDefaultCulvertName(crossing), c.expected);
  }
}

TEST_F(ProjectStoreTest, SelectionAfterEachLifecycleStep) {
  // Each step runs on the state the previous one left.
  AddCrossing(Named("A", 2), "");
  EXPECT_EQ(g_currentCrossing, 0);
  EXPECT_EQ(g_currentCulvert, -1);

  AddCrossing(Named("B", 1), "");
  AddCrossing(Named("C", 3), "");
  EXPECT_EQ(g_currentCrossing, 2);

  g_crossings[2].m_computed = true;
  EXPECT_EQ(AddCulvert(2, EQV7CulvertCalcs()), 3);
  EXPECT_EQ(g_currentCulvert, 3);
  EXPECT_FALSE(g_crossings[2].m_computed);

  g_crossings[2].m_computed = true;
  EXPECT_EQ(DuplicateCulvert(2, 1), 2);
  EXPECT_EQ(g_currentCulvert, 4);
  EXPECT_EQ(g_crossings[2].m_culverts[4].m_name, "Culvert 2(Copy)");
  EXPECT_FALSE(g_crossings[2].m_computed);

  EXPECT_TRUE(DeleteCulvert(2, 2));
  EXPECT_EQ(g_currentCrossing, 2);
  EXPECT_EQ(g_currentCulvert, 1);
  EXPECT_TRUE(DeleteCulvert(2, 0));
  EXPECT_EQ(g_currentCulvert, -1);

  // The copy has the culvert that is current; it stays current.
  SelectCulvert(1);
  g_crossings[1].m_computed = true;
  EXPECT_EQ(DuplicateCrossing(1), 3);
  EXPECT_EQ(g_currentCrossing, 3);
  EXPECT_EQ(g_currentCulvert, -1) << "crossing B has one culvert, index 1 is not in the copy";
  EXPECT_EQ(g_crossings[3].m_name, "B (Copy)");
  EXPECT_FALSE(g_crossings[3].m_computed);
  EXPECT_NE(g_crossings[3].m_crossGuid, g_crossings[1].m_crossGuid);
  EXPECT_TRUE(g_crossings[3].m_crossGuid.valid);

  SelectCulvert(0);
  EXPECT_EQ(DuplicateCrossing(0), 4);
  EXPECT_EQ(g_currentCulvert, 0);

  EXPECT_TRUE(DeleteCrossing(2));
  EXPECT_EQ(g_currentCrossing, 1);
  EXPECT_EQ(g_currentCulvert, -1);

  EXPECT_TRUE(DeleteCrossing(0));
  EXPECT_EQ(g_currentCrossing, -1) << "deleting the first crossing leaves none current";

  EXPECT_TRUE(SelectCrossing(-1)) << "-1 is already current: nothing changes";
  EXPECT_FALSE(IsNoItemSelected());
  EXPECT_TRUE(SelectCrossing(0));
  SelectCulvert(0);
  EXPECT_FALSE(SelectCrossing(-1));
  EXPECT_TRUE(IsNoItemSelected());
  EXPECT_EQ(g_currentCulvert, 0) << "the culvert is not touched";
  EXPECT_EQ(GetCurrentCrossingIndex(), -1);

  EXPECT_TRUE(SelectCrossing(1));
  EXPECT_FALSE(IsNoItemSelected());

  SelectCulvert(0);
  EXPECT_TRUE(DeleteAllCrossings());
  EXPECT_EQ(GetCrossingCount(), 0);
  EXPECT_EQ(g_currentCrossing, 1) << "left as it was";
  EXPECT_EQ(g_currentCulvert, 0);
  EXPECT_EQ(GetCurrentCrossingIndex(), -1);
  EXPECT_EQ(g_currentCrossing, -1);
}

TEST_F(ProjectStoreTest, NoCrossingHoldsMoreThanSixCulverts) {
  const int index = AddDefaultCrossing();
  for (int k = static_cast<int>(g_crossings[0].m_culverts.size()); k < kMaxCrossingCulverts; ++k)
    EXPECT_EQ(AddDefaultCulvert(index), k);
  EXPECT_EQ(AddDefaultCulvert(index), -1);
  EXPECT_EQ(g_crossings[0].m_culverts.size(), static_cast<size_t>(kMaxCrossingCulverts));
  ECrossing seven = g_crossings[0];
  seven.m_culverts.emplace_back();
  EXPECT_EQ(AddCrossing(seven, std::string()), -1);
  EXPECT_EQ(GetCrossingCount(), 1);
  EXPECT_EQ(AddCrossing(g_crossings[0], std::string()), 1);
}

TEST_F(ProjectStoreTest, OutOfRangeIndicesChangeNothing) {
  AddCrossing(Named("A", 1), "");
  AddCrossing(Named("B", 1), "");
  AddCrossing(Named("C", 1), "");
  SelectCulvert(0);
  const int count = GetCrossingCount();
  struct Case {
    const char* what;
    bool refused;
  };
  const Case cases[] = {
      {"DeleteCrossing(count)", !DeleteCrossing(count)},
      {"DeleteCrossing(-1)", !DeleteCrossing(-1)},
      {"DuplicateCrossing(count)", DuplicateCrossing(count) == 0},
      {"DuplicateCrossing(-1)", DuplicateCrossing(-1) == 0},
      {"DeleteCulvert(0, 1)", !DeleteCulvert(0, 1)},
      {"DeleteCulvert(count, 0)", !DeleteCulvert(count, 0)},
      {"DuplicateCulvert(0, 1)", DuplicateCulvert(0, 1) == 0},
      {"DuplicateCulvert(0, -1)", DuplicateCulvert(0, -1) == 0},
  };
  for (const Case& c : cases) EXPECT_TRUE(c.refused) << c.what;
  EXPECT_EQ(GetCrossingCount(), count);
  EXPECT_EQ(g_currentCrossing, 2);
  EXPECT_EQ(g_currentCulvert, 0);
  for (const ECrossing& c : g_crossings) EXPECT_EQ(c.m_culverts.size(), 1u);
}

TEST_F(ProjectStoreTest, SelectingTheCurrentCrossingKeepsTheNoSelectionFlag) {
  AddCrossing(Named("A"), "");
  SetNoItemSelected(true);
  EXPECT_TRUE(SelectCrossing(0));
  EXPECT_TRUE(IsNoItemSelected());
  AddCrossing(Named("B"), "");
  EXPECT_TRUE(SelectCrossing(0));
  EXPECT_FALSE(IsNoItemSelected());
}

// Copies of one GUID get the name-based GUIDs of "<text>#1", "#2", ... in the duplicates'
// namespace, in the order read, skipping one a crossing already holds; a second read of the
// same crossings gives the same GUIDs.
TEST_F(ProjectStoreTest, CopiesOfOneGuidGetDerivedGuidsInTurnTheSameAtEveryRead) {
  const std::string used = "3f2504e0-4f89-41d3-9a0c-0305e82c3301";
  const boost::uuids::name_generator_sha1 derive(
      boost::uuids::string_generator()("3f6c1e2a-9b4d-4c8e-a7f1-0d5b6e8c2a91"));
  auto derived = [&](int n) {
    return boost::uuids::to_string(derive(used + "#" + std::to_string(n)));
  };
  struct Case {
    const char* why;
    std::vector<std::string> read;      // the GUID texts, in the order of the file
    std::vector<std::string> expected;  // the GUIDs the crossings hold
  };
  const Case cases[] = {
      {"four copies", {used, used, used, used}, {used, derived(1), derived(2), derived(3)}},
      {"a derived GUID in the file",
       {used, derived(2), used, used, used},
       {used, derived(2), derived(1), derived(3), derived(4)}},
  };
  for (const Case& c : cases) {
    for (int read = 0; read < 2; ++read) {
      ResetProjectStore();
      for (const std::string& guid : c.read) AddCrossingToProject(Named("X"), guid, false);
      ASSERT_EQ(g_crossings.size(), c.expected.size()) << c.why;
      for (size_t i = 0; i < c.expected.size(); ++i) {
        EXPECT_EQ(GuidToString(g_crossings[i].m_crossGuid), c.expected[i])
            << c.why << " " << i << " read " << read;
      }
      EXPECT_EQ(ReplacedCrossingGuids().size(), 3u) << c.why << ": the copies after the first";
    }
  }
}

TEST_F(ProjectStoreTest, GuidsOfAddedCrossings) {
  const std::string used = "3f2504e0-4f89-41d3-9a0c-0305e82c3301";
  const std::string unused = "6ba7b810-9dad-11d1-80b4-00c04fd430c8";
  AddCrossingToProject(Named("A"), used, false);
  EXPECT_EQ(GuidToString(g_crossings[0].m_crossGuid), used);

  AddCrossingToProject(Named("B"), used, false);
  EXPECT_NE(GuidToString(g_crossings[1].m_crossGuid), used) << "a used text gets a new GUID";
  EXPECT_TRUE(g_crossings[1].m_crossGuid.valid);

  AddCrossingToProject(Named("C"), unused, false);
  EXPECT_EQ(GuidToString(g_crossings[2].m_crossGuid), unused);

  // A text that is no GUID leaves the crossing its own, so that the first save writes it.
  const ECrossing d = Named("D");
  AddCrossingToProject(d, "not a guid", false);
  EXPECT_TRUE(g_crossings[3].m_crossGuid.valid);
  EXPECT_EQ(g_crossings[3].m_crossGuid, d.m_crossGuid);

  std::string upper = unused;
  for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  EXPECT_EQ(FindCrossingIndexByGuidText(upper), 2) << "text look-up ignores case";
  EXPECT_EQ(FindCrossingByGuidText(upper), &g_crossings[2]);
  EXPECT_FALSE(IsCrossingGuidUsed(upper)) << "the used check compares exactly";
  EXPECT_TRUE(IsCrossingGuidUsed(unused));
  EXPECT_EQ(FindCrossingIndexByGuidText("00000000-0000-0000-0000-000000000000"), -1)
      << "crossings without a GUID are skipped";

  EXPECT_EQ(FindCrossingIndexByGuid(g_crossings[1].m_crossGuid), 1);
  EXPECT_EQ(FindCrossingByGuid(g_crossings[1].m_crossGuid), &g_crossings[1]);
  GuidValue none;
  none.bytes[0] = 0x42;
  EXPECT_EQ(FindCrossingIndexByGuid(none), -1);
  EXPECT_EQ(FindCrossingByGuid(none), nullptr);
}

TEST_F(ProjectStoreTest, OutlineColumnsFollowTheirCulverts) {
  ECrossing crossing = Named("A", 3);
  for (int k = 0; k < 3; ++k) {
    for (int r = 1; r <= 3; ++r) {
      crossing.m_culverts[k].m_shapeStations[r][k] = 10.0 * k + r;
      crossing.m_culverts[k].m_shapeCrowns[r][k] = 100.0 * k + r;
      crossing.m_culverts[k].m_shapeInverts[r][k] = -1.0 * (k + r);
    }
  }
  AddCrossing(crossing, "");
  ASSERT_TRUE(DeleteCulvert(0, 0));
  const std::vector<EQV7CulvertCalcs>& culverts = g_crossings[0].m_culverts;
  ASSERT_EQ(culverts.size(), 2u);
  for (int k = 0; k < 2; ++k) {
    const int old = k + 1;
    for (int r = 1; r <= 3; ++r) {
      EXPECT_EQ(culverts[k].m_shapeStations[r][k], 10.0 * old + r);
      EXPECT_EQ(culverts[k].m_shapeCrowns[r][k], 100.0 * old + r);
      EXPECT_EQ(culverts[k].m_shapeInverts[r][k], -1.0 * (old + r));
    }
  }

  // A duplicate finds its source's outline in its own column.
  ASSERT_EQ(DuplicateCulvert(0, 0), 0);
  const EQV7CulvertCalcs& copy = g_crossings[0].m_culverts[2];
  for (int r = 1; r <= 3; ++r) EXPECT_EQ(copy.m_shapeStations[r][2], 10.0 + r);
}

TEST_F(ProjectStoreTest, MirroredCopiesSwapTheEndsAndRaiseTheTailwater) {
  struct Case {
    int culverts;
    double expectedRaise;
  };
  const Case cases[] = {{1, 2.0}, {2, 4.0}};
  for (const Case& c : cases) {
    ResetProjectStore();
    ECrossing crossing = Named("A", c.culverts);
    crossing.m_tailwaterChannel.m_invertElevation = 97.0;
    for (EQV7CulvertCalcs& culvert : crossing.m_culverts) {
      SiteData& s = culvert.m_siteData;
      s.m_inletStation = 10;
      s.m_inletElevation = 100;
      s.m_outletStation = 110;
      s.m_outletElevation = 98;
      s.m_upstreamStation = 5;
      s.m_upstreamElevation = 101;
      s.m_upstreamEmbankmentSlope = 2;
      s.m_downstreamStation = 115;
      s.m_downstreamElevation = 97.5;
      s.m_downstreamEmbankmentSlope = 3;
    }
    AddCrossing(crossing, "");
    ASSERT_TRUE(BuildCrossingVariants());
    ASSERT_EQ(g_reversedCrossings.size(), 1u);
    const ECrossing& mirrored = g_reversedCrossings[0];
    for (const EQV7CulvertCalcs& culvert : mirrored.m_culverts) {
      const SiteData& s = culvert.m_siteData;
      EXPECT_EQ(s.m_inletStation, 0.0);
      EXPECT_EQ(s.m_inletElevation, 98.0);
      EXPECT_EQ(s.m_outletStation, 100.0);
      EXPECT_EQ(s.m_outletElevation, 100.0);
      EXPECT_EQ(s.m_upstreamStation, 115.0);
      EXPECT_EQ(s.m_upstreamElevation, 97.5);
      EXPECT_EQ(s.m_upstreamEmbankmentSlope, 3.0);
      EXPECT_EQ(s.m_downstreamStation, 5.0);
      EXPECT_EQ(s.m_downstreamElevation, 101.0);
      EXPECT_EQ(s.m_downstreamEmbankmentSlope, 2.0);
    }
    EXPECT_DOUBLE_EQ(mirrored.m_tailwaterChannel.m_invertElevation, 97.0 + c.expectedRaise)
        << c.culverts;
    EXPECT_EQ(mirrored.m_crossGuid, g_crossings[0].m_crossGuid);
    EXPECT_EQ(g_crossings[0].m_culverts[0].m_siteData.m_inletStation, 10.0)
        << "the source is untouched";
  }
}

// Invert elevation (ft) at a horizontal distance (ft) from the upstream end, along the ends
// and break points of the site data in use.
double InvertAt(const EQV7CulvertCalcs& culvert, double distance) {
  const SiteData& s = culvert.m_siteData;
  const bool toes = s.m_siteDataOption == 1;
  std::vector<std::pair<double, double>> points{
      {toes ? s.m_upstreamStation : s.m_inletStation,
       toes ? s.m_upstreamElevation : s.m_inletElevation}};
  if (culvert.m_brokenBackData.m_brokenBackType == 2) {
    points.push_back({s.m_upperBreakStation, s.m_upperBreakElevation});
    points.push_back({s.m_lowerBreakStation, s.m_lowerBreakElevation});
  } else {
    points.push_back({s.m_breakStation, s.m_breakElevation});
  }
  points.push_back({toes ? s.m_downstreamStation : s.m_outletStation,
                    toes ? s.m_downstreamElevation : s.m_outletElevation});
  const double x0 = points.front().first;
  for (std::size_t i = 1; i < points.size(); ++i) {
    const double a = std::fabs(points[i - 1].first - x0), b = std::fabs(points[i].first - x0);
    if (distance <= b + 1e-12 && b > a)
      return points[i - 1].second +
             (points[i].second - points[i - 1].second) * (distance - a) / (b - a);
  }
  return points.back().second;
}

TEST_F(ProjectStoreTest, AMirroredBrokenBackBarrelIsTheSameBarrelTurnedRound) {
  // Ends and breaks as (station, elevation), ft; the toe cases take embankment slopes 2 and 3.
  struct Case {
    const char* name;
    int option;         // 1 toe data, 2 invert data
    int type;           // 1 single, 2 double broken-back
    double x[4], z[4];  // upstream end, break(s), downstream end (a single break: x[1])
    bool depressed;
  };
  const Case cases[] = {
      {"double, invert data", 2, 2, {10, 40, 90, 160}, {120, 110, 101, 100}, false},
      {"double, stations falling downstream",
       2,
       2,
       {283, 250, 200, 150},
       {120, 110, 101, 100},
       false},
      {"double, toe data", 1, 2, {0, 30, 80, 150}, {121, 110, 101, 100}, false},
      {"single, invert data, depressed inlet", 2, 1, {0, 60, 0, 150}, {120, 100, 0, 99.5}, true},
      {"single, toe data", 1, 1, {5, 45, 0, 125}, {112, 104, 0, 103}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetProjectStore();
    ECrossing crossing = Named("A", 1);
    EQV7CulvertCalcs& culvert = crossing.m_culverts[0];
    culvert.m_shapeCode = 1;
    culvert.m_span = culvert.m_rise = 4.0;
    culvert.m_brokenBackData.SetBrokenBackType(c.type);
    culvert.m_inletDepression = c.depressed;
    culvert.m_depression = 1.0;
    SiteData& s = culvert.m_siteData;
    s.m_siteDataOption = c.option;
    const int last = 3;
    if (c.option == 1) {
      s.m_upstreamStation = c.x[0], s.m_upstreamElevation = c.z[0];
      s.m_downstreamStation = c.x[last], s.m_downstreamElevation = c.z[last];
      s.m_upstreamEmbankmentSlope = 2.0, s.m_downstreamEmbankmentSlope = 3.0;
    } else {
      s.m_inletStation = c.x[0], s.m_inletElevation = c.z[0];
      s.m_outletStation = c.x[last], s.m_outletElevation = c.z[last];
    }
    if (c.type == 2) {
      s.m_upperBreakStation = c.x[1], s.m_upperBreakElevation = c.z[1];
      s.m_lowerBreakStation = c.x[2], s.m_lowerBreakElevation = c.z[2];
    } else {
      s.m_breakStation = c.x[1], s.m_breakElevation = c.z[1];
    }
    AddCrossing(crossing, "");
    ASSERT_TRUE(BuildCrossingVariants());
    const EQV7CulvertCalcs& original = g_crossings[0].m_culverts[0];
    const EQV7CulvertCalcs& turned = g_reversedCrossings[0].m_culverts[0];

    const double length = std::fabs(c.x[last] - c.x[0]);
    for (int i = 0; i <= 60; ++i) {
      const double d = length * i / 60.0;
      EXPECT_NEAR(InvertAt(turned, d), InvertAt(original, length - d), 1e-9) << d;
    }
    // The sections as the report and the results window show them: the original's in
    // reverse order, each rising where it fell.
    std::vector<int> ends{0, 1};
    if (c.type == 2) ends.push_back(2);
    ends.push_back(last);
    const std::vector<double> turnedSlopes = brokenBack::SectionSlopes(turned);
    ASSERT_EQ(turnedSlopes.size(), ends.size() - 1);
    for (std::size_t i = 0; i + 1 < ends.size(); ++i) {
      const int j = ends[ends.size() - 1 - i], k = ends[ends.size() - 2 - i];
      EXPECT_NEAR(turnedSlopes[i], -(c.z[k] - c.z[j]) / std::fabs(c.x[j] - c.x[k]), 1e-12) << i;
    }

    // The computed ends, where the barrel meets each embankment face: the copy's inlet is the
    // old outlet, its outlet the old inlet before any depression lowered it.
    EQV7CulvertCalcs a = original, b = turned;
    EQV7Output before, after;
    a.ComputeSiteGeometry(before, 0, true);
    b.ComputeSiteGeometry(after, 0, true);
    EXPECT_NEAR(after.m_inletInvertElev[0], before.m_outletInvertElev[0], 1e-9);
    EXPECT_NEAR(after.m_outletInvertElev[0],
                before.m_inletInvertElev[0] + (c.depressed ? culvert.m_depression : 0.0), 1e-9);
  }
}

TEST_F(ProjectStoreTest, VariantListsAreBuiltOnceAndFoundByTheSameGuid) {
  ECrossing a = Named("A", 1);
  a.m_roadway.m_roadwayType = 2;
  a.m_roadway.m_crestLength = 80;
  a.m_culverts[0].m_siteData.m_inletElevation = 100;
  a.m_culverts[0].m_siteData.m_outletElevation = 99;
  AddCrossing(a, "");
  AddCrossing(Named("B", 1), "");
  BuildCrossingVariants();
  BuildCrossingVariants();
  EXPECT_EQ(g_reversedCrossings.size(), 2u);
  EXPECT_EQ(g_noOvertoppingCrossings.size(), 2u);
  EXPECT_EQ(g_reversedNoOvertoppingCrossings.size(), 2u);

  const ECrossing& dry = g_noOvertoppingCrossings[0];
  EXPECT_EQ(dry.m_roadway.m_roadwayType, 1);
  EXPECT_EQ(dry.m_roadway.m_crestLength, 1e-7);
  EXPECT_EQ(dry.m_crossGuid, g_crossings[0].m_crossGuid);
  EXPECT_EQ(g_crossings[0].m_roadway.m_crestLength, 80.0);

  const GuidValue guid = g_crossings[1].m_crossGuid;
  const bool no = false;
  const bool yes = true;
  EXPECT_EQ(FindCrossingVariantByGuid(guid, no, no), &g_crossings[1]);
  EXPECT_EQ(FindCrossingVariantByGuid(guid, yes, no), &g_reversedCrossings[1]);
  EXPECT_EQ(FindCrossingVariantByGuid(guid, no, yes), &g_noOvertoppingCrossings[1]);
  EXPECT_EQ(FindCrossingVariantByGuid(guid, yes, yes), &g_reversedNoOvertoppingCrossings[1]);
  EXPECT_EQ(FindReversedCrossingIndexByGuid(guid), 1);
  EXPECT_EQ(FindReversedCrossingByGuid(guid), &g_reversedCrossings[1]);
  // Both derived lists of the mirrored no-overtopping copy carry the raise and the dry road.
  EXPECT_EQ(g_reversedNoOvertoppingCrossings[0].m_roadway.m_crestLength, 1e-7);
  EXPECT_DOUBLE_EQ(g_reversedNoOvertoppingCrossings[0].m_tailwaterChannel.m_invertElevation,
                   g_crossings[0].m_tailwaterChannel.m_invertElevation + 1.0);
}

class RecordingTree : public TreeBarLink {
 public:
  void OnTreeRebuild() override { ++rebuilds; }
  void OnTreeSelectCrossing(int index) override { selected.push_back(index); }
  int rebuilds = 0;
  std::vector<int> selected;
};

class RecordingOwner : public ValidationOwnerLink {
 public:
  void OnIgnoreInputErrors() override { ++calls; }
  int calls = 0;
};

TEST_F(ProjectStoreTest, TreeAndValidationLinksReceiveOnlyWhenSet) {
  RebuildProjectTree();
  SelectTreeCrossing(2);
  NotifyIgnoreValidationErrors();  // nothing to send to, nothing happens

  RecordingTree tree;
  RecordingOwner owner;
  SetTreeBarWnd(&tree);
  SetValidationOwnerWnd(&owner);
  AddCrossingToProject(Named("A"), "", true);
  AddCrossingToProject(Named("B"), "", false);
  SelectTreeCrossing(1);
  NotifyIgnoreValidationErrors();
  EXPECT_EQ(tree.rebuilds, 1);
  EXPECT_EQ(tree.selected, std::vector<int>{1});
  EXPECT_EQ(owner.calls, 1);

  SetValidationOwnerWnd(nullptr);
  NotifyIgnoreValidationErrors();
  EXPECT_EQ(owner.calls, 1);
}

TEST_F(ProjectStoreTest, DefaultCrossingAndCulvertAdds) {
  EXPECT_EQ(AddDefaultCrossing(), 0);
  EXPECT_EQ(g_crossings[0].m_name, "Crossing 1");
  EXPECT_EQ(g_crossings[0].m_culverts.size(), 1u);
  g_crossings[0].m_culverts[0].m_name = "Culvert 1";
  EXPECT_EQ(AddDefaultCulvertToCurrent(), 1);
  EXPECT_EQ(g_crossings[0].m_culverts[1].m_name, "Culvert 2");
  EXPECT_EQ(GetCurrentCulvertCount(), 2);
  EXPECT_EQ(GetCulvertCount(5), 0);
}

}  // namespace

}  // namespace project_store_test_file
