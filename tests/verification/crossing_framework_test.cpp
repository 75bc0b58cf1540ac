// The stored-crossing framework: builders, the standard-size copy, the checkers, the
// record of a run, the list order and the validation step.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/crossing/analyze_crossing.h"
#include "foundation/settings/analysis_options.h"
#include "foundation/files/files_folders.h"
#include "foundation/shape_db/shape_db.h"
#include "test_support.h"
#include "verification/crossing/case_framework.h"
#include "verification/crossing/case_helpers.h"
#include "verification/crossing/case_lists.h"
#include "verification/crossing/deviation_check.h"

namespace crossing_framework_test_file {

namespace cc = crossingCases;
using qv7test::ScopedTempDir;
using qv7test::WriteFileBytes;

namespace {

// The built shape database, for the tests that need real shapes. QV7_BINARY_DIR has to be defined
// by the build. Other tests here fill g_shapeDatabase themselves or leave it empty.
const std::string kShapeDb = std::string(QV7_BINARY_DIR) + "/bin/ShapeDB.dat";

// Every comparison goes to a results file of the test's own; rows are read back.
class RecordedRun : public ::testing::Test {
 protected:
  // The path is redirected first, so that what the case records lands in this test's folder. The
  // header is in place before a checker can add a row, and BeginCase then opens the case those
  // rows belong to.
  void SetUp() override {
    path_ = dir_.path() + "/results.tsv";
    cc::SetResultsFilePath(path_);
    WriteFileBytes(path_,
                   "list\tentry\tcase\tquantity\tflow\texpected\tcomputed\ttolerance\tpassed\n");
    cc::BeginCase("list", 1, "fixture");
  }
  // The path setting outlives the fixture object. Without this reset, later tests would still
  // point at this test's folder.
  void TearDown() override { cc::SetResultsFilePath(""); }
  // Reads the whole file anew at each call. A read error fails the test but does not stop it, so
  // the caller goes on with whatever rows were read.
  std::vector<cc::ResultRow> Rows() {
    std::vector<cc::ResultRow> rows;
    std::string error;
    EXPECT_TRUE(cc::ReadResultRows(path_, rows, error)) << error;
    return rows;
  }
  // Counts by the recorded passed flag, which is the checkers' own verdict, and does not compare
  // expected with computed again.
  static size_t Failed(const std::vector<cc::ResultRow>& rows) {
    size_t n = 0;
    for (const auto& r : rows) n += r.passed ? 0 : 1;
    return n;
  }
  ScopedTempDir dir_;
  std::string path_;
};

// ---- Builders ----

struct BuilderCase {
  const char* name;
  // Plain function pointers, so the lambdas cannot capture anything. The crossing is all that
  // passes from build to check.
  void (*build)(ECrossing& x);
  void (*check)(const ECrossing& x);
};

// Gives the fields that builders might wrongly touch recognisable values. A check that still finds
// 123.0, 7.0 or 2.9 proves that the builder left that field alone.
void Prefill(ECrossing& x) {
  x.m_tailwaterChannel.m_invertElevation = 123.0;
  x.m_output.m_TWELEV.assign(12, 5.0);
  x.m_output.m_TWCRITELEV.assign(12, 4.0);
  // Starts as false so that the two table builders can be told apart: one must leave it, the other
  // must turn it to true.
  x.m_output.m_tailwaterRatingCurve.m_filled = false;
  x.m_output.m_tailwaterRatingCurve.m_invertElevation = 7.0;
  x.m_roadway.m_weirCoefficient = 2.9;
}

const BuilderCase kBuilders[] = {
    {"min/design/max keeps the method",
     [](ECrossing& x) {
       // Set beforehand, because a builder that chose a method of its own would overwrite it and
       // be noticed in the check.
       x.m_output.m_crossingFlow.m_dischargeMethod = crossingFlow::kUserDefined;
       cc::SetMinDesignMaxFlows(x.m_output, 1, 2, 3);
     },
     [](const ECrossing& x) {
       EXPECT_EQ(x.m_output.m_crossingFlow.m_dischargeMethod, crossingFlow::kUserDefined);
       EXPECT_EQ(x.m_output.m_crossingFlow.m_designFlow, 2);
       EXPECT_EQ(x.m_output.m_crossingFlow.m_maximumFlow, 3);
     }},
    {"user-defined flows and names",
     [](ECrossing& x) {
       cc::SetUserDefinedFlows(x.m_output, {"a", "b", "c"}, {5, 7, 9});
     },
     [](const ECrossing& x) {
       const auto& f = x.m_output.m_crossingFlow;
       EXPECT_EQ(f.m_dischargeMethod, crossingFlow::kUserDefined);
       // Indexes start at 0, so index 2 is the third flow, 9, and index 1 below is the second
       // name, "b".
       EXPECT_EQ(f.GetFlowFromIndex(2), 9);
       EXPECT_EQ(f.GetFlowNameFromIndex(1), "b");
     }},
    {"irregular tailwater keeps the invert",
     [](ECrossing& x) {
       cc::SetIrregularTailwater(x.m_tailwaterChannel, 0.01, 3, {0, 5, 10}, {3, 0, 3},
                                 {0.03, 0.04, 0.05});
     },
     [](const ECrossing& x) {
       const auto& ch = x.m_tailwaterChannel;
       EXPECT_EQ(ch.m_channelType, kTailwaterIrregular);
       // The lowest point of the section is at 0, yet the invert stays at the prefilled 123.0: the
       // builder does not derive it from the points.
       EXPECT_EQ(ch.m_invertElevation, 123.0);
       EXPECT_EQ(ch.m_crossSection.m_channelSlope, 0.01);
       EXPECT_EQ(ch.m_crossSection.m_numPoints, 3);
       EXPECT_EQ(ch.m_crossSection.m_manningsN[1], 0.04);
     }},
    {"tailwater table: eleven elevations, filled flag and curve invert kept",
     [](ECrossing& x) {
       std::vector<double> q, e;
       // Counts from 0 to 10 inclusive, which makes eleven rows: flows 0 to 100 with elevations
       // 100 to 110.
       for (int i = 0; i <= 10; ++i) {
         q.push_back(10.0 * i);
         e.push_back(100.0 + i);
       }
       cc::SetTailwaterElevationTable(x.m_tailwaterChannel, 99.0, x.m_output, q, e);
     },
     [](const ECrossing& x) {
       EXPECT_EQ(x.m_tailwaterChannel.m_channelType, kTailwaterRatingCurve);
       EXPECT_EQ(x.m_tailwaterChannel.m_invertElevation, 99.0);
       for (size_t i = 0; i <= 10; ++i) {
         EXPECT_EQ(x.m_output.m_TWELEV[i], 100.0 + static_cast<double>(i));
         // The table brings neither critical elevations nor velocities. The prefilled 4.0 must
         // therefore give way to the -9999.99 marker and the velocities to zero, or old values
         // would pass for results.
         EXPECT_EQ(x.m_output.m_TWCRITELEV[i], -9999.99);
         EXPECT_EQ(x.m_output.m_tailwaterRatingCurve.m_velocities[i], 0.0);
       }
       EXPECT_EQ(x.m_output.m_tailwaterRatingCurve.m_numRows, 11);
       EXPECT_FALSE(x.m_output.m_tailwaterRatingCurve.m_filled);
       // The invert 99.0 goes to the channel alone. The curve has an invert field of its own,
       // which keeps the prefilled 7.0.
       EXPECT_EQ(x.m_output.m_tailwaterRatingCurve.m_invertElevation, 7.0);
     }},
    {"rating curve sets the flag and the invert",
     [](ECrossing& x) {
       cc::SetRatingCurveTailwater(x.m_tailwaterChannel, 1.0, x.m_output, {0, 10}, {1, 2}, {0, 3});
     },
     [](const ECrossing& x) {
       EXPECT_EQ(x.m_tailwaterChannel.m_channelType, kTailwaterRatingCurve);
       EXPECT_TRUE(x.m_output.m_tailwaterRatingCurve.m_filled);
       EXPECT_EQ(x.m_output.m_tailwaterRatingCurve.m_numRows, 2);
       // Here the curve's own invert is written too, in contrast to the elevation table above,
       // which leaves it at 7.0.
       EXPECT_EQ(x.m_output.m_tailwaterRatingCurve.m_invertElevation, 1.0);
       EXPECT_EQ(x.m_output.m_tailwaterRatingCurve.m_velocities[1], 3.0);
     }},
    {"constant tailwater writes entry 0 only",
     [](ECrossing& x) { cc::SetConstantTailwater(x.m_tailwaterChannel, 15.0, x.m_output, 17.5); },
     [](const ECrossing& x) {
       EXPECT_EQ(x.m_tailwaterChannel.m_channelType, kTailwaterConstantElevation);
       EXPECT_EQ(x.m_tailwaterChannel.m_invertElevation, 15.0);
       EXPECT_EQ(x.m_output.m_TWELEV[0], 17.5);
       EXPECT_EQ(x.m_output.m_TWCRITELEV[0], -9999.99);
       // Entry 1 keeps its prefilled values. Spreading the elevation over the other flows is left
       // to the analysis, which the ConstantTailwater test below checks.
       EXPECT_EQ(x.m_output.m_TWELEV[1], 5.0);
       EXPECT_EQ(x.m_output.m_TWCRITELEV[1], 4.0);
     }},
    {"constant roadway keeps the weir coefficient",
     [](ECrossing& x) { cc::SetConstantRoadway(x.m_roadway, 200, 30, 2, 85); },
     [](const ECrossing& x) {
       EXPECT_EQ(x.m_roadway.m_roadwayType, 1);
       EXPECT_EQ(x.m_roadway.m_surface, 2);
       EXPECT_EQ(x.m_roadway.m_crestElevation, 30);
       // The coefficient is not among the builder's arguments, so a case that needs a particular
       // one has to set it itself.
       EXPECT_EQ(x.m_roadway.m_weirCoefficient, 2.9);
     }},
    {"irregular roadway sizes its vectors to 5000",
     [](ECrossing& x) {
       cc::SetIrregularRoadway(x.m_roadway, 3, 1, 36, {0, 1000, 2000}, {115, 110, 115});
     },
     [](const ECrossing& x) {
       EXPECT_EQ(x.m_roadway.m_roadwayType, 2);
       EXPECT_EQ(x.m_roadway.GetNumPoints(), 3);
       // The vectors have 5000 entries although three points were given, so the number of valid
       // points must be taken from GetNumPoints() and not from size().
       EXPECT_EQ(x.m_roadway.m_stations.size(), 5000u);
       EXPECT_EQ(x.m_roadway.m_elevations.size(), 5000u);
       EXPECT_EQ(x.m_roadway.m_elevations[1], 110);
     }},
};

class Builders : public ::testing::TestWithParam<BuilderCase> {};

// Starts from a fresh crossing for each builder. Prefill has to come before build, since the
// checks rely on both the values written and the values left over.
TEST_P(Builders, SetTheirFieldsAndLeaveTheRest) {
  ECrossing x(false);
  Prefill(x);
  GetParam().build(x);
  GetParam().check(x);
}

// The names hold spaces and punctuation, which googletest does not accept in test names, so the
// instances are numbered by their position in kBuilders. Inserting an entry renumbers those after
// it.
INSTANTIATE_TEST_SUITE_P(All, Builders, ::testing::ValuesIn(kBuilders));

TEST(SiteBuilders, SetTheOptionAndLeaveTheBrokenBackType) {
  EQV7CulvertCalcs c;
  // The values differ where the checks look, so a swapped argument shows: the sixth, 6, must
  // arrive as the downstream slope and the last, 2, as the number of barrels.
  cc::SetEmbankmentSiteData(c.m_siteData, 1, 2, 3, 4, 5, 6, 2);
  EXPECT_EQ(c.m_siteData.m_siteDataOption, 1);
  EXPECT_EQ(c.m_siteData.m_downstreamEmbankmentSlope, 6);
  EXPECT_EQ(c.m_siteData.m_numberOfBarrels, 2);
  // The type is in the culvert's broken-back data, outside the site record handed to the builder.
  // Whoever builds a broken-back case must set it separately.
  const int typeBefore = c.m_brokenBackData.m_brokenBackType;
  // Written over the same record on purpose. The option moves from 1 to 2 while the embankment
  // fields keep their old numbers, so the option decides which fields count.
  cc::SetDoubleBrokenBackSiteData(c.m_siteData, 0, 18.5, 25, 18.4, 75, 15, 100, 15, 1);
  EXPECT_EQ(c.m_siteData.m_siteDataOption, 2);
  EXPECT_EQ(c.m_siteData.m_upperBreakElevation, 18.4);
  EXPECT_EQ(c.m_siteData.m_lowerBreakStation, 75);
  EXPECT_EQ(c.m_siteData.m_upstreamStation, 1);  // embankment data stay in the record
  EXPECT_EQ(c.m_brokenBackData.m_brokenBackType, typeBefore);
  // Hands the culvert its own name, where source and destination may be the same string. The next
  // call must still be able to replace it.
  cc::SetCulvertName(c, c.m_name);
  cc::SetCulvertName(c, "Named");
  EXPECT_EQ(c.m_name, "Named");
}

TEST(ConstantTailwater, EveryFlowHasTheElevationAfterTheAnalysis) {
  // Options and shape database are shared by the whole process, so both are reset before loading
  // to keep earlier tests from influencing this analysis.
  ResetAnalysisOptions();
  ResetShapeDatabase();
  LoadShapeDatabaseFrom(kShapeDb);
  ASSERT_FALSE(g_shapeDatabase.empty());
  cc::CaseData d("constant");
  cc::SetMinDesignMaxFlows(d.out(), 0, 10, 20);
  cc::SetConstantTailwater(d.channel(), 1420.5, d.out(), 1423.0);
  cc::SetConstantRoadway(d.road(), 500, 1425.21, 1, 40);
  cc::SetInvertSiteData(d.site(), 0, 1420.8, 82.8, 1420.5, 1);
  cc::FillCulvert(d.culvert, "c", 1, 2, 2, 0.012, 1, 1, 0);
  // The culvert is filled in completely before it is appended, and appended before the analysis
  // reads d.crossing.
  d.Append();
  ASSERT_TRUE(AnalyzeCrossing(d.crossing, false));
  // Stops one short of GetNumFlows(), the same range the culvert checker compares. The builder
  // wrote entry 0 only, so the entries from 1 on show what the analysis filled in.
  for (int i = 0; i + 1 < d.out().m_crossingFlow.GetNumFlows(); ++i) {
    EXPECT_DOUBLE_EQ(d.out().m_TWELEV.at(static_cast<size_t>(i)), 1423.0) << i;
  }
  ResetShapeDatabase();
}

// ---- Standard size on a small database made here ----

ShapeDbParameter Param(const char* name, const char* unit, std::vector<double> values,
                       bool twoPart = false) {
  ShapeDbParameter p;
  p.m_name = name;
  p.m_englishUnits = unit;
  p.m_values = std::move(values);
  p.m_secondPart = twoPart;
  return p;
}

// Shapes 1 to 4, one material and one size table each; shape 1's span is two-part (ft + in).
void MakeSizeDatabase() {
  ResetShapeDatabase();
  // The database starts empty and grows by one shape per pass, so shape code s ends up at index s
  // - 1. Codes count from 1, while categories and sizes count from 0.
  for (int s = 1; s <= 4; ++s) {
    ShapeDbSizeTable t;
    if (s == 1) {
      // Two parameters form one span: feet here and inches in the nameless one that follows. Size
      // 1 is 4 ft + 6 in = 4.5 ft.
      t.m_parameters.push_back(Param("Span", "ft", {3, 4}, true));
      t.m_parameters.push_back(Param("", "in", {0, 6}, true));
    } else {
      t.m_parameters.push_back(Param("Span", "", {24, 36}));
    }
    t.m_parameters.push_back(Param("Rise", "", {12, 18}));
    t.m_parameters.push_back(Param("Area", "", {5, 6}));
    t.m_parameters.push_back(Param("Mannings n", "", {0.02, 0.024}));
    t.m_parameters.push_back(Param("Br", "", {12, 24}));
    t.m_parameters.push_back(Param("Tr", "", {24, 36}));
    t.m_parameters.push_back(Param("Cr", "", {6, 12}));
    t.m_parameters.push_back(Param("B", "", {3, 6}));
    // Its name contains "Span" but no expected result is 99, so a lookup that matches names
    // loosely would be caught.
    t.m_parameters.push_back(Param("Max Span", "", {99, 99}));
    std::vector<DoubleTriple> points;
    // The coordinates differ from point to point, so a copy shifted by one index gives a visibly
    // different station.
    for (int p = 0; p < 19; ++p) points.emplace_back(p * 0.1, 1.0 + p, 0.5 * p);
    // One point set per size, in step with the two values in each parameter above.
    t.m_pointSets = {points, points};
    t.m_pointCount = 19;
    ShapeDbCategory c;
    // A single category per material, which makes category 1 a missing one for the tests below.
    c.m_englishTables.push_back(t);
    ShapeDbMaterial m;
    m.m_categories.push_back(c);
    ShapeDbShape shape;
    shape.m_materials.push_back(m);
    g_shapeDatabase.push_back(shape);
  }
}

// Selection first, then the values expected after the copy. An expected -1 means that the field
// must keep the value it had before.
struct SizeCase {
  int shape;
  int category;
  int size;
  double span, rise, area, n, br;
  bool geometry;
};

class StandardSize : public ::testing::TestWithParam<SizeCase> {
 protected:
  // g_shapeDatabase is global, so the small database is built anew for each case and cleared
  // afterwards, or it would leak into tests that load the real one.
  void SetUp() override { MakeSizeDatabase(); }
  void TearDown() override { ResetShapeDatabase(); }
};

TEST_P(StandardSize, CopiesTheSelectedSize) {
  const SizeCase& k = GetParam();
  EQV7CulvertCalcs c;
  c.m_shapeCode = k.shape;
  c.m_sizeCategory = k.category;
  c.m_sizeIndex = k.size;
  // No size in the database has a negative value, so a field that still reads -1 afterwards was
  // not written.
  c.m_span = -1;
  c.m_rise = -1;
  c.m_area = -1;
  c.m_manningsN = -1;
  c.m_bottomRadius = -1;
  c.m_shapeStations[5][0] = -1;
  cc::ApplyStandardSize(c, 0);
  EXPECT_NEAR(c.m_span, k.span, 1e-12);
  EXPECT_NEAR(c.m_rise, k.rise, 1e-12);
  EXPECT_NEAR(c.m_area, k.area, 1e-12);
  EXPECT_NEAR(c.m_manningsN, k.n, 1e-12);
  EXPECT_NEAR(c.m_bottomRadius, k.br, 1e-12);
  // Station row 5 holds point 4, that is 4 * 0.1 = 0.4, so the copy places the points one row
  // later than the database does. The product equals 0.4 exactly in binary, which allows
  // EXPECT_EQ.
  EXPECT_EQ(c.m_shapeStations[5][0], k.geometry ? 0.4 : -1.0);
}

// For shape 4, size 1 the database holds 36, 18 and 24, which become 3.0, 1.5 and 2.0 after
// division by 12, while the area 6 and the roughness 0.024 are copied as they are. For shape 1 the
// rise 18 stays 18 and only the span is put together from two parts.
INSTANTIATE_TEST_SUITE_P(
    All, StandardSize,
    ::testing::Values(
        // Elliptical and pipe arch: inches to feet for span, rise and the arc values.
        SizeCase{3, 0, 0, 2.0, 1.0, 5, 0.02, 1.0, true},
        SizeCase{4, 0, 1, 3.0, 1.5, 6, 0.024, 2.0, true},
        // Box: copied as feet; circle: the two-part span adds its inches.
        SizeCase{2, 0, 0, 24, 12, 5, 0.02, 12, true},
        SizeCase{1, 0, 1, 4.5, 18, 6, 0.024, 24, true},
        // A category the material does not have changes nothing.
        SizeCase{3, 1, 0, -1, -1, -1, -1, -1, false}));

TEST(StandardSizeSelection, ASizeBeyondTheListEndsQuietly) {
  MakeSizeDatabase();
  EQV7CulvertCalcs c;
  c.m_shapeCode = 2;
  // The tables have two sizes, so index 5 lies past their end. The copy must return without
  // reading there and leave the span as it was.
  c.m_sizeIndex = 5;
  c.m_span = -1;
  cc::ApplyStandardSize(c, 0);
  EXPECT_EQ(c.m_span, -1);
  ResetShapeDatabase();
}

// ---- Checkers on a hand-filled output block ----

void FillBlock(EQV7Output& o, size_t rows, double value) {
  // Fills the per-culvert tables with two columns and the per-flow vectors with one value
  // throughout, so that a mismatch in a test comes from what the test changes itself.
  for (EQV7Output::DoubleTable* t :
       {&o.m_QP, &o.m_TICH, &o.m_TOCH, &o.m_TDNO, &o.m_TDCO, &o.m_TDOUT, &o.m_TVEL}) {
    t->assign(rows, std::vector<double>(2, value));
  }
  for (std::vector<double>* v : {&o.m_headwaterElev, &o.m_TWDEPTH, &o.m_VEL})
    v->assign(rows, value);
}

TEST_F(RecordedRun, CulvertCheckerComparesEveryFlowButTheLastRow) {
  EQV7Output o;
  cc::SetMinDesignMaxFlows(o, 0, 50, 100);
  // The flow list has to be built before flows are counted or read by index. Minimum, design and
  // maximum give twelve entries here.
  o.m_crossingFlow.UpdateFlowLists();
  ASSERT_EQ(o.m_crossingFlow.GetNumFlows(), 12);
  FillBlock(o, 12, 2.0);
  // Eleven expected values: reading a twelfth would record a missing value.
  cc::CulvertExpected e(11);
  for (size_t i = 0; i < 11; ++i) e.q[i] = o.m_crossingFlow.GetFlowFromIndex(static_cast<int>(i));
  e.hw = cc::Const(11, 2.0 + 0.01);  // exactly the tolerance away
  // In binary, 2.0 - 1.99 comes out slightly above 0.01, so the checker has to allow for rounding
  // at the limit; a bare comparison with 0.01 would fail these rows.
  e.yo = cc::Const(11, 2.0 - 0.01);
  cc::CheckCulvert(__LINE__, o, 0, e);
  const auto rows = Rows();
  // Three comparisons at each of eleven flows make 33 rows. A twelfth flow would raise the count
  // and add failures.
  EXPECT_EQ(rows.size(), 33u);
  EXPECT_EQ(Failed(rows), 0u);
}

TEST_F(RecordedRun, NaNAndAShortExpectedArrayFail) {
  EQV7Output o;
  cc::SetMinDesignMaxFlows(o, 0, 50, 100);
  o.m_crossingFlow.UpdateFlowLists();
  FillBlock(o, 12, 2.0);
  // Comparisons with NaN are false, so a checker that asks whether the difference exceeds the
  // tolerance would let this value pass.
  o.m_headwaterElev[3] = std::nan("");
  cc::CulvertExpected e(11);
  e.hw = cc::Const(11, 2.0);
  e.tw = cc::Const(4, 2.0);  // too short for eleven flows
  cc::CheckCulvert(__LINE__, o, 0, e);
  const auto rows = Rows();
  // One failure is the NaN headwater. The other seven are the flows without an expected tailwater,
  // 11 - 4 = 7, which must fail and not be skipped.
  EXPECT_EQ(Failed(rows), 1u + 7u);
}

TEST_F(RecordedRun, BrokenBackToleranceIsWiderForTheCulvertFlowOnly) {
  ECrossing x(false);
  x.m_culverts.push_back(EQV7CulvertCalcs());
  cc::SetMinDesignMaxFlows(x.m_output, 0, 5, 10);
  x.m_output.m_crossingFlow.UpdateFlowLists();
  FillBlock(x.m_output, 12, 1.0);
  cc::BrokenBackExpected e;
  // Both quantities are off by the same 0.05, so the different verdicts below can only come from
  // different tolerances: the culvert flow must accept 0.05 and the headwater must not.
  e.qc = cc::Const(11, 1.05);
  e.hw = cc::Const(11, 1.05);
  cc::CheckBrokenBackResults(__LINE__, x, 0, e);
  const auto rows = Rows();
  ASSERT_EQ(rows.size(), 22u);
  for (const auto& r : rows) EXPECT_EQ(r.passed, r.quantity == "culvert flow") << r.quantity;
}

TEST_F(RecordedRun, OvertoppingOnTwoCulvertsMakesFourComparisons) {
  ECrossing x(false);
  x.m_culverts.resize(2);
  // Two culverts but three entries: the crossing's own elevation follows those of the culverts, at
  // index 2. The first two differ from 365 so that reading the wrong entry fails.
  x.m_output.m_inletInvertElev = {1, 2, 365.0};
  x.m_overtoppingDischarge = 100;
  x.m_output.m_QOVERTOP = {40, 60};
  cc::CheckOvertoppingResults(__LINE__, x, 365.0, 100, {40, 60});
  const auto rows = Rows();
  // The elevation, the total discharge and one discharge for each of the two culverts.
  EXPECT_EQ(rows.size(), 4u);
  EXPECT_EQ(Failed(rows), 0u);
}

TEST_F(RecordedRun, ACaseThatComparesNothingIsRecordedAsFailed) {
  // Closes the case that SetUp opened. Nothing was compared in it, so ending it must write a
  // failed "compared" row, or a case that checks nothing would go unnoticed.
  cc::EndCase();
  cc::BeginCase("list", 2, "failing");
  cc::RecordCaseFailure(__LINE__);
  cc::EndCase();
  const auto rows = Rows();
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].quantity, "compared");
  EXPECT_FALSE(rows[0].passed);
  EXPECT_EQ(rows[1].quantity, "analysis");
  EXPECT_FALSE(rows[1].passed);
  EXPECT_TRUE(rows[2].passed);  // a recorded failure is not also a silent case
}

TEST(ExitLoss, TheGuardRestoresTheStandardMethodOnAnException) {
  SetExitLossOptionValue(0);
  try {
    // The guard switches the option to 1 when constructed. The throw destroys it while the stack
    // unwinds, before the handler is entered, so the check after the catch already sees the
    // restored value.
    cc::ExitLossGuard guard;
    EXPECT_EQ(GetExitLossOptionValue(), 1);
    throw std::runtime_error("case left early");
  } catch (const std::runtime_error&) {}
  EXPECT_EQ(GetExitLossOptionValue(), 0);
}

TEST(Validation, EachProblemGoesToStandardErrorWithItsSection) {
  ResetShapeDatabase();
  LoadShapeDatabaseFrom(kShapeDb);
  cc::CaseData d("invalid");
  cc::SetMinDesignMaxFlows(d.out(), 0, 10, 20);
  // The zero bottom width is the intended error; it belongs to the tailwater, which is why that
  // section name is looked for in the output.
  cc::SetRectangularTailwater(d.channel(), 0, 0.001, 0.012, 97);  // no bottom width
  cc::SetConstantRoadway(d.road(), 100, 115, 1, 30);
  cc::SetInvertSiteData(d.site(), 0, 100, 100, 97, 1);
  cc::FillCulvert(d.culvert, "c", 1, 4, 4, 0.012, 1, 1, 0);
  d.Append();
  ::testing::internal::CaptureStderr();
  // Returns true when problems were found, the reverse of an "is valid" result. It runs between
  // the start and the end of the capture so that err holds its messages.
  const bool problems = cc::ValidateCaseCrossing(d.crossing);
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_TRUE(problems);
  EXPECT_NE(err.find("Tailwater Data: "), std::string::npos) << err;
  ResetShapeDatabase();
}

// ---- Lists ----

std::vector<std::string> Names(const std::vector<cc::CaseEntry>& list) {
  std::vector<std::string> names;
  for (const auto& e : list) names.push_back(e.name);
  return names;
}

// Adding, renaming or moving a case means changing the names here as well. Names may repeat, as
// "South Dakota Box Culvert" and "Recurrence Flows" do, so that each case runs once is checked
// through the functions and not the names.
TEST(Lists, RunTheCasesInTheFixedOrderEachOnce) {
  const std::vector<std::string> culvert = {"ARCHBOX",
                                            "ARCHBOXSteepSlope",
                                            "ARCHOPEN",
                                            "BOX",
                                            "CIRCLE",
                                            "ELLIPSE",
                                            "PIPEARCH",
                                            "South Dakota Box Culvert",
                                            "EX-4FFF",
                                            "EX-6FFC",
                                            "EX-M1F",
                                            "EX-M1T",
                                            "EX-M2C",
                                            "EX-M2T",
                                            "EX-S1T",
                                            "EX-S1TF",
                                            "EX-62N",
                                            "6656365E",
                                            "WV",
                                            "4FTRCP",
                                            "VB12X6",
                                            "CMPA17",
                                            "CIR-SIDE",
                                            "SRP",
                                            "MildCircularIrregularRoad",
                                            "SteepCircularTriTW",
                                            "I88",
                                            "Early Hyd Jump",
                                            "Box Jump",
                                            "Circle Jump",
                                            "Elliptical Jump",
                                            "PipeArch Jump",
                                            "User-Def Jump",
                                            "Hor, TW<D",
                                            "User-Defined Few Flows",
                                            "Recurrence Flows",
                                            "Embed",
                                            "0.5' Embedded",
                                            "EmbedEllipse",
                                            "South Dakota Box Culvert",
                                            "Overtopping",
                                            "EXISTING MULTI-OPENING",
                                            "ChannelLoss",
                                            "RatingLoss",
                                            "ConstantTwLoss",
                                            "Recurrence Flows"};
  const std::vector<std::string> analysis = {"COORDME",
                                             "UserDefinedUser",
                                             "DoubleBox",
                                             "Triple",
                                             "User-Defined Many Flows",
                                             "Broken Back Test 1",
                                             "Broken Back Test 2",
                                             "Broken Back Test 3",
                                             "Broken Back Test 4",
                                             "Broken Back Test 6",
                                             "Broken Back Test 7",
                                             "Double Broken Back Test 1",
                                             "Double Broken Back Test 2",
                                             "Double Broken Back Test 3",
                                             "Double Broken Back Test 4",
                                             "Double Broken Back Test 5",
                                             "1.0' Embedded",
                                             "1.5' Embedded",
                                             "2.0' Embedded",
                                             "Table 2B",
                                             "DryCreek",
                                             "DepthsDidntAddUp"};
  std::vector<std::string> table2b;
  for (int i = 1; i <= 12; ++i) table2b.push_back("Table 2B-" + std::to_string(i));
  EXPECT_EQ(Names(cc::CulvertAnalysisCases()), culvert);
  EXPECT_EQ(Names(cc::AnalysisCases()), analysis);
  EXPECT_EQ(Names(cc::Table2BCases()), table2b);

  // A set drops duplicates while calls counts entries, so a function listed twice leaves the set
  // smaller than the count.
  std::set<void (*)()> functions;
  size_t calls = 0;
  for (const auto* list :
       {&cc::CulvertAnalysisCases(), &cc::AnalysisCases(), &cc::Table2BCases()}) {
    for (const auto& e : *list) {
      // The "Table 2B" entry runs a list of its own, whose twelve entries are counted directly.
      // That gives 46 + 22 + 12 - 1 = 79.
      if (e.run == cc::RunTable2BCases) continue;
      functions.insert(e.run);
      ++calls;
    }
  }
  EXPECT_EQ(calls, 79u);
  EXPECT_EQ(functions.size(), 79u);
}

TEST_F(RecordedRun, AnEmptyShapeDatabaseGivesOneFailureAndRunsNoCase) {
  // An empty file stands in for the database, and the reset drops shapes already loaded, so the
  // lists find nothing usable in the program folder.
  WriteFileBytes(dir_.path() + "/ShapeDB.dat", "");
  SetProgramFolder(dir_.path());
  ResetShapeDatabase();
  cc::RunCulvertAnalysisList();
  cc::RunAnalysisList();
  // The program folder is shared by the whole process, so it is put back before the checks, and
  // later tests find the real database again.
  SetProgramFolder(std::string(QV7_BINARY_DIR) + "/bin");
  size_t analysisFailures = 0;
  for (const auto& r : Rows()) {
    EXPECT_EQ(r.caseName, "shape database");
    // Only "analysis" rows are counted, since closing a case can add a "compared" row as well. Two
    // lists were run, so one failure each gives 2.
    analysisFailures += r.quantity == "analysis" ? 1 : 0;
  }
  EXPECT_EQ(analysisFailures, 2u);
  ResetShapeDatabase();
}

}  // namespace

namespace {

// A database whose inlets have no coefficients makes the analysis fail; the dissipator
// readings are still compared.
TEST_F(RecordedRun, DissipatorReadingsAreComparedAfterAFailedAnalysis) {
  MakeSizeDatabase();
  // Called directly and not through its list, which would load the real database. Its rows go to
  // the case opened in SetUp.
  cc::CaseRecurrenceFlows46();
  size_t analysis = 0, readings = 0;
  for (const auto& r : Rows()) {
    analysis += r.quantity == "analysis" ? 1 : 0;
    // rfind with position 0 tests whether the quantity begins with "dissipator ".
    readings += r.quantity.rfind("dissipator ", 0) == 0 ? 1 : 0;
  }
  EXPECT_EQ(analysis, 1u);
  EXPECT_EQ(readings, 8u);
  // Equals the number of readings: the analysis failure has a row of its own but does not count as
  // a comparison. Whether the readings match their stored values is not asked here.
  EXPECT_EQ(cc::CurrentCaseCompared(), 8);
  ResetShapeDatabase();
}

}  // namespace

}  // namespace crossing_framework_test_file
