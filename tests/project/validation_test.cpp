// Crossing input validation: exact section titles and messages, rule order, the command-line
// skip flags, the span-to-rise box and the re-analysis when the flow count changed.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "crossing_fixtures.h"
#include "embedded_barrel.h"
#include "engine/crossing/analyze_crossing.h"
#include "hand_hydraulics.h"
#include "engine/crossing/crossing.h"
#include "foundation/settings/analysis_options.h"
#include "foundation/settings/command_line_options.h"
#include "foundation/shape_db/shape_db.h"
#include "project/validation.h"
#include "scripted_messages.h"

namespace validation_test_file {

namespace {

using Problems = std::vector<std::pair<std::string, std::string>>;

const char* const kCulvertA = "Culvert Data (A)";
const char* const kSiteA = "Site Data (A)";

EQV7CulvertCalcs GoodCulvert(const std::string& name) {
  EQV7CulvertCalcs c = qv7test::CircularCulvert(name, 3.0, 100.0, 99.0);
  c.m_bottomManningsN = 0.012;
  return c;
}

// A crossing without problems, its per-flow results sized to its flow count.
ECrossing GoodCrossing() {
  ECrossing x(false);
  crossingFlow::ECrossingFlow& flow = x.m_output.m_crossingFlow;
  flow.m_dischargeMethod = crossingFlow::kMinDesignMax;
  flow.m_minimumFlow = 10.0;
  flow.m_designFlow = 50.0;
  flow.m_maximumFlow = 100.0;
  qv7test::SetRectangularChannel(x.m_tailwaterChannel, 10.0, 0.01, 0.03, 99.0);
  qv7test::SetPavedRoadway(x.m_roadway, 110.0, 100.0, 40.0);
  x.m_culverts.push_back(GoodCulvert("A"));
  return x;
}

void MatchResults(ECrossing& x) {
  x.m_output.m_crossingFlow.UpdateFlowLists();
  x.m_output.SizeForFlows(x.m_output.m_crossingFlow.GetNumFlows());
}

// One wrong value in each group the command-line switches can turn off, and one in the culvert.
ECrossing WrongInEveryGroup() {
  ECrossing x = GoodCrossing();
  x.m_output.m_crossingFlow.m_designFlow = -5;
  x.m_tailwaterChannel.m_bottomWidth = 0;
  x.m_roadway.m_topWidth = 0;
  x.m_roadway.m_crestElevation = 0;
  x.m_culverts[0].m_rise = 0;
  MatchResults(x);
  return x;
}

void SetUserFlows(ECrossing& x, const std::vector<double>& flows) {
  crossingFlow::ECrossingFlow& flow = x.m_output.m_crossingFlow;
  flow.m_dischargeMethod = crossingFlow::kUserDefined;
  flow.m_userSeries.SetSize(static_cast<int>(flows.size()));
  for (std::size_t i = 0; i < flows.size(); ++i)
    flow.m_userSeries.SetYValue(static_cast<int>(i), flows[i]);
}

Problems Validate(ECrossing& x, bool skipWarning = true, bool skipSize = false) {
  std::vector<std::string> titles{"stale"};
  std::vector<std::string> messages{"stale", "entries"};
  const bool result = ValidateCrossingData(x, titles, messages, skipWarning, skipSize);
  EXPECT_EQ(titles.size(), messages.size());
  EXPECT_EQ(result, !titles.empty());
  Problems p;
  for (std::size_t i = 0; i < titles.size() && i < messages.size(); ++i)
    p.emplace_back(titles[i], messages[i]);
  return p;
}

class ValidationTest : public testing::Test {
 protected:
  void SetUp() override {
    ResetCommandLineOptions();
    ResetAnalysisOptions();
  }
  void TearDown() override {
    ResetCommandLineOptions();
    ResetAnalysisOptions();
    ResetShapeDatabase();
  }
};

struct RuleCase {
  const char* what;
  std::function<void(ECrossing&)> change;
  Problems expected;
};

TEST_F(ValidationTest, RulesGiveTheirExactTitlesAndMessages) {
  const std::string discharge = "Discharge Data";
  const std::string tailwater = "Tailwater Data";
  const std::string roadway = "Roadway Data";
  const RuleCase cases[] = {
      {"a good crossing", [](ECrossing&) {}, {}},
      {"flows 0/0/0",
       [](ECrossing& x) {
         auto& f = x.m_output.m_crossingFlow;
         f.m_minimumFlow = f.m_designFlow = f.m_maximumFlow = 0.0;
       },
       {{discharge, "Design and maximum flow must be greater than zero"},
        {discharge, "Minimum and maximum flows need to be different"}}},
      {"flows 10/5/20",
       [](ECrossing& x) {
         auto& f = x.m_output.m_crossingFlow;
         f.m_minimumFlow = 10;
         f.m_designFlow = 5;
         f.m_maximumFlow = 20;
       },
       {{discharge, "Design flow must be between minimum and maximum flow"}}},
      {"negative minimum",
       [](ECrossing& x) { x.m_output.m_crossingFlow.m_minimumFlow = -1; },
       {{discharge, "Minimum flow must be greater than or equal to zero"}}},
      {"one user flow above 0.0001",
       [](ECrossing& x) {
         SetUserFlows(x, {0.0001, 5.0, 0.0});
       },
       {{discharge, "Must define two or more flows"}}},
      {"two user flows",
       [](ECrossing& x) {
         SetUserFlows(x, {0.0002, 5.0});
       },
       {}},
      {"one recurrence flow",
       [](ECrossing& x) {
         auto& f = x.m_output.m_crossingFlow;
         f.m_dischargeMethod = crossingFlow::kRecurrence;
         for (int i = 0; i < f.m_recurrenceSeries.GetYSize(); ++i)
           f.m_recurrenceSeries.SetYValue(i, i == 3 ? 40.0 : 0.0);
       },
       {{discharge, "Must define two or more flows"}}},
      {"rectangular channel",
       [](ECrossing& x) {
         x.m_tailwaterChannel.m_bottomWidth = 0;
         x.m_tailwaterChannel.m_channelSlope = 0;
         x.m_tailwaterChannel.m_manningsN = 0.21;
       },
       {{tailwater, "Bottom width must be greater than zero"},
        {tailwater, "Tailwater channel slope must be greater than zero"},
        {tailwater, "Manning's n value in the channel must be between 0 and 0.2"}}},
      {"triangular channel",
       [](ECrossing& x) {
         x.m_tailwaterChannel.m_channelType = 3;
         x.m_tailwaterChannel.m_bottomWidth = 0;
         x.m_tailwaterChannel.m_manningsN = 0;
       },
       {{tailwater, "Manning's n value in the channel must be between 0 and 0.2"},
        {tailwater, "Channel sideslope must be greater than zero"}}},
      {"rating curve channel",
       [](ECrossing& x) {
         x.m_tailwaterChannel.m_channelType = 5;
         x.m_tailwaterChannel.m_channelSlope = 0;
       },
       {}},
      {"roadway",
       [](ECrossing& x) {
         x.m_roadway.m_crestLength = 0;
         x.m_roadway.m_topWidth = 0;
       },
       {{roadway, "Roadway crest length must be greater than zero"},
        {roadway, "Roadway top width must be greater than zero"}}},
      {"weir 3.095",
       [](ECrossing& x) {
         x.m_roadway.m_surface = 3;
         x.m_roadway.m_weirCoefficient = 3.095;
       },
       {}},
      {"weir 2.5",
       [](ECrossing& x) {
         x.m_roadway.m_surface = 3;
         x.m_roadway.m_weirCoefficient = 2.5;
       },
       {}},
      {"weir 3.0951",
       [](ECrossing& x) {
         x.m_roadway.m_surface = 3;
         x.m_roadway.m_weirCoefficient = 3.0951;
       },
       {{roadway, "Roadway weir coefficient must be between 2.5 and 3.095"}}},
      {"weir 2.49 on gravel",
       [](ECrossing& x) {
         x.m_roadway.m_surface = 2;
         x.m_roadway.m_weirCoefficient = 2.49;
       },
       {}},
      {"crest below 0, inverts lower still",
       [](ECrossing& x) {
         x.m_roadway.m_crestElevation = -5;
         x.m_culverts[0].m_siteData.m_inletElevation = -10;
         x.m_culverts[0].m_siteData.m_outletElevation = -11;
         x.m_tailwaterChannel.m_invertElevation = -12;
       },
       {}},
      {"crest below the highest inlet invert",
       [](ECrossing& x) {
         x.m_roadway.m_crestElevation = 99.5;
         x.m_tailwaterChannel.m_invertElevation = 100;
       },
       {{roadway, "Roadway Elevation must be above the inlet inverts of the culverts"}}},
      {"tailwater invert above the crest",
       [](ECrossing& x) { x.m_tailwaterChannel.m_invertElevation = 111; },
       {{roadway, "The tailwater invert must be below the roadway elevation"}}},
      {"diameter",
       [](ECrossing& x) { x.m_culverts[0].m_rise = 0; },
       {{kCulvertA, "Culvert diameter must be greater than zero"}}},
      {"embedded circular culvert: span and rise, no circular inlet rules, no tapered entrance",
       [](ECrossing& x) {
         EQV7CulvertCalcs& c = x.m_culverts[0];
         c.m_embedmentDepth = 6;
         c.m_span = 0;
         c.m_inletType = 4;
         c.m_sideTaper = 9;
       },
       {{kCulvertA, "Culvert span and rise must be greater than zero"},
        {kCulvertA, "An embedded culvert can only have a Straight entrance"}}},
      {"embedded box with a side-tapered entrance and no face width",
       [](ECrossing& x) {
         EQV7CulvertCalcs& c = x.m_culverts[0];
         ASSERT_TRUE(qv7test::MakeEmbeddedBarrel(c, 0, 2, 1, 2));
         c.m_faceWidth = 0;
       },
       {{kCulvertA, "An embedded culvert can only have a Straight entrance"}}},
      {"embedded box with a slope-tapered entrance",
       [](ECrossing& x) { ASSERT_TRUE(qv7test::MakeEmbeddedBarrel(x.m_culverts[0], 0, 2, 1, 3)); },
       {{kCulvertA, "An embedded culvert can only have a Straight entrance"}}},
      {"user shape without points",
       [](ECrossing& x) {
         EQV7CulvertCalcs& c = x.m_culverts[0];
         c.m_shapeCode = 5;
         for (auto& row : c.m_shapeStations) row[0] = 2.0;
       },
       {{kCulvertA, "No culvert points were defined"}}},
      {"Manning's n",
       [](ECrossing& x) { x.m_culverts[0].m_bottomManningsN = -0.01; },
       {{kCulvertA, "Manning's n values in the culvert must be between 0 and 1.0)"}}},
      {"circular slope-tapered inlet",
       [](ECrossing& x) {
         EQV7CulvertCalcs& c = x.m_culverts[0];
         c.m_inletType = 4;
         c.m_faceWidth = 2;
         c.m_sideTaper = 3.9;
         c.m_faceDepressionSlope = 3.1;
         c.m_depression = 1.234;
         c.m_siteData.m_outletElevation = 100 - 1.234;
       },
       {{kCulvertA, "Face width must be greater than culvert span"},
        {kCulvertA, "Side taper must be between 4:1 and 6:1"},
        {kCulvertA, "Depression slope must be between 2:1 and 3:1"},
        {kCulvertA, "Throat depression must be less than available fall (1.23 ft)"}}},
      {"box side-tapered inlet",
       [](ECrossing& x) {
         EQV7CulvertCalcs& c = x.m_culverts[0];
         c.m_shapeCode = 2;
         c.m_inletType = 2;
         c.m_faceWidth = 3;
         c.m_sideTaper = 6.1;
         c.m_faceDepressionSlope = 9;
       },
       {{kCulvertA, "Side taper must be between 4:1 and 6:1"}}},
      {"other shape with an inlet depression",
       [](ECrossing& x) {
         EQV7CulvertCalcs& c = x.m_culverts[0];
         c.m_shapeCode = 3;
         c.m_inletDepression = true;
         c.m_depression = 1.0;
         c.m_depressionSlope = 1.5;
         c.m_crestWidth = 2.0;
       },
       {{kCulvertA, "Throat depression must be less than available fall (1.00 ft)"},
        {kCulvertA, "Depression slope must be between 2:1 and 3:1"},
        {kCulvertA, "Crest width must be greater than culvert span"}}},
      {"embankment toe data",
       [](ECrossing& x) {
         SiteData& s = x.m_culverts[0].m_siteData;
         s.m_siteDataOption = 1;
         s.m_upstreamStation = 50;
         s.m_downstreamStation = 50;
         s.m_upstreamElevation = 100;
         x.m_culverts[0].m_brokenBackData.m_brokenBackType = 1;
       },
       {{kSiteA, "Downstream station must be greater than the upstream station"}}},
      {"inlet station equals outlet station",
       [](ECrossing& x) { x.m_culverts[0].m_siteData.m_outletStation = 0; },
       {{kSiteA, "Outlet station must be different than the inlet station"}}},
      {"single broken-back, break outside",
       [](ECrossing& x) {
         x.m_culverts[0].m_brokenBackData.m_brokenBackType = 1;
         x.m_culverts[0].m_siteData.m_breakStation = 100;
       },
       {{kSiteA, "Break station must be between inlet and outlet stations"}}},
      {"single broken-back, descending stations",
       [](ECrossing& x) {
         SiteData& s = x.m_culverts[0].m_siteData;
         x.m_culverts[0].m_brokenBackData.m_brokenBackType = 1;
         s.m_inletStation = 100;
         s.m_outletStation = 0;
         s.m_breakStation = 40;
       },
       {}},
      {"double broken-back, out of order",
       [](ECrossing& x) {
         SiteData& s = x.m_culverts[0].m_siteData;
         x.m_culverts[0].m_brokenBackData.m_brokenBackType = 2;
         s.m_upperBreakStation = 60;
         s.m_lowerBreakStation = 30;
       },
       {{kSiteA, "Broken back stations must ascend or descend in value"}}},
      {"double broken-back, descending",
       [](ECrossing& x) {
         SiteData& s = x.m_culverts[0].m_siteData;
         x.m_culverts[0].m_brokenBackData.m_brokenBackType = 2;
         s.m_inletStation = 100;
         s.m_upperBreakStation = 60;
         s.m_lowerBreakStation = 30;
         s.m_outletStation = 0;
       },
       {}},
      {"two culverts in order, culvert problems before site problems",
       [](ECrossing& x) {
         x.m_culverts[0].m_manningsN = 2.0;
         x.m_culverts[0].m_siteData.m_outletStation = 0;
         EQV7CulvertCalcs b = GoodCulvert("B");
         b.m_rise = 0;
         x.m_culverts.push_back(b);
       },
       {{kCulvertA, "Manning's n values in the culvert must be between 0 and 1.0)"},
        {kSiteA, "Outlet station must be different than the inlet station"},
        {"Culvert Data (B)", "Culvert diameter must be greater than zero"}}},
  };
  for (const RuleCase& c : cases) {
    SCOPED_TRACE(c.what);
    ECrossing x = GoodCrossing();
    c.change(x);
    MatchResults(x);
    EXPECT_EQ(Validate(x), c.expected);
  }
}

TEST_F(ValidationTest, NoCulvertsMeansNoProblems) {
  ECrossing x = GoodCrossing();
  x.m_culverts.clear();
  x.m_output.m_crossingFlow.m_designFlow = -5;
  x.m_tailwaterChannel.m_bottomWidth = 0;
  x.m_roadway.m_topWidth = 0;
  MatchResults(x);
  EXPECT_EQ(Validate(x), Problems{});
}

TEST_F(ValidationTest, CommandLineFlagsLeaveOnlyTheCulvertRules) {
  g_optNoFlow = g_optNoTailwater = g_optNoOverTopping = true;
  ECrossing x = WrongInEveryGroup();
  EXPECT_EQ(Validate(x), (Problems{{kCulvertA, "Culvert diameter must be greater than zero"}}));
}

// A mode hands its own switches: they rule, whatever the installed ones say.
TEST_F(ValidationTest, SwitchesHandedInRuleOverTheInstalledOnes) {
  ECrossing x = WrongInEveryGroup();
  auto titles = [&x](const InputCheckSwitches& checks) {
    std::vector<std::string> found, messages;
    ValidateCrossingForRun(x, found, messages, checks);
    return std::set<std::string>(found.begin(), found.end());
  };
  InputCheckSwitches none;
  none.noFlow = none.noTailwater = none.noOverTopping = true;
  const std::set<std::string> culvertOnly{kCulvertA};
  EXPECT_EQ(titles(none), culvertOnly);
  g_optNoFlow = g_optNoTailwater = g_optNoOverTopping = true;
  const std::set<std::string> all{kDischargeDataTitle, kTailwaterDataTitle, kRoadwayDataTitle,
                                  kCulvertA};
  EXPECT_EQ(titles(InputCheckSwitches{}), all);
  EXPECT_EQ(titles(InstalledInputChecks()), culvertOnly);
}

TEST_F(ValidationTest, BarrelSizeRulesCanBeSkipped) {
  ECrossing x = GoodCrossing();
  x.m_culverts[0].m_rise = 0;
  MatchResults(x);
  EXPECT_EQ(Validate(x, true, true), Problems{});
  // The run helper always checks sizes.
  std::vector<std::string> titles, messages;
  EXPECT_TRUE(ValidateCrossingForRun(x, titles, messages));
  EXPECT_EQ(messages, std::vector<std::string>{"Culvert diameter must be greater than zero"});
}

TEST_F(ValidationTest, SpanToRiseWarningIsABoxOnlyWhenAsked) {
  ECrossing x = GoodCrossing();
  EQV7CulvertCalcs& c = x.m_culverts[0];
  c.m_shapeCode = 11;
  c.m_span = 8.4;
  c.m_rise = 2.0;
  c.m_inletType = 1;
  c.m_inletConfiguration = 1;
  MatchResults(x);
  {
    qv7test::ScriptedMessages box;
    box.Expect(
        "Culvert Data (A): The culvert selected has a span-to-rise ratio of 4.20, but the condition "
        "selected specifies a span-to-rise ratio of 4:1.");
    EXPECT_EQ(Validate(x, false), Problems{});
    EXPECT_TRUE(box.AllConsumed());
  }
  {
    qv7test::ScriptedMessages none;  // any message fails the test
    EXPECT_EQ(Validate(x, true), Problems{});
    std::vector<std::string> titles, messages;
    EXPECT_FALSE(ValidateCrossingForRun(x, titles, messages));
  }
  {
    // Inlet 2 of entrance 1 specifies no ratio.
    qv7test::ScriptedMessages none;
    x.m_culverts[0].m_inletConfiguration = 2;
    EXPECT_EQ(Validate(x, false), Problems{});
  }
}

TEST_F(ValidationTest, IrregularChannelReportsItsFullFlowOnce) {
  SetUnitSystemFlag(1);
  // A trapezoid 8 ft at the bottom, 10 ft at the top of its 10 ft walls, n 0.03, slope 0.01.
  auto build = [](const std::vector<double>& flows) {
    ECrossing x = GoodCrossing();
    TailwaterChannelData& ch = x.m_tailwaterChannel;
    ch.m_channelType = 4;
    ch.m_channelSlope = 0.01;
    ch.m_crossSection.m_channelSlope = 0.01;
    ch.m_crossSection.SetNumPoints(4);
    ch.m_crossSection.m_numPoints = 4;
    ch.m_crossSection.m_stations = {0, 1, 9, 10};
    ch.m_crossSection.m_elevations = {110, 100, 100, 110};
    ch.m_crossSection.m_manningsN = {0.03, 0.03, 0.03, 0.03};
    ch.m_invertElevation = 100;
    x.m_roadway.m_crestElevation = 120;
    SetUserFlows(x, flows);
    MatchResults(x);
    return x;
  };
  // Full-section Manning flow, by hand: A = 90, P = 8 + 2 sqrt(101).
  const double area = 90.0;
  const double perimeter = 8.0 + 2.0 * std::sqrt(101.0);
  const double q = 1.486 / 0.03 * area * std::pow(area / perimeter, 2.0 / 3.0) * std::sqrt(0.01);
  const double cms = q * 0.3048 * 0.3048 * 0.3048;

  ECrossing third = build({1.0, 2.0, 50000.0, 60000.0});
  const Problems p = Validate(third);
  ASSERT_EQ(p.size(), 1u);
  EXPECT_EQ(p[0].first, "Tailwater Data (Irregular Channel)");
  const std::string prefix =
      "Irregular tailwater channel is not big enough to convey flow. Channel's max flow is ";
  ASSERT_EQ(p[0].second.rfind(prefix, 0), 0u);
  ASSERT_GT(p[0].second.size(), prefix.size() + 4);
  EXPECT_EQ(p[0].second.substr(p[0].second.size() - 4), " cms");
  const std::string number =
      p[0].second.substr(prefix.size(), p[0].second.size() - prefix.size() - 4);
  EXPECT_NEAR(std::stod(number), cms, cms * 1e-5);
  EXPECT_LE(number.size(), 7u);  // six significant digits and the point

  ECrossing first = build({50000.0, 60000.0});
  EXPECT_EQ(Validate(first), p);
}

TEST_F(ValidationTest, ChangedFlowCountRunsTheAnalysisAgain) {
  LoadShapeDatabaseFrom(std::string(QV7_BINARY_DIR) + "/bin/ShapeDB.dat");
  ASSERT_FALSE(g_shapeDatabase.empty());
  ECrossing x = GoodCrossing();
  x.m_output.m_crossingFlow.UpdateFlowLists();
  const int n = x.m_output.m_crossingFlow.GetNumFlows();
  x.m_output.SizeForFlows(3);
  x.m_computed = true;
  std::vector<std::string> titles, messages;
  ValidateCrossingForRun(x, titles, messages);
  EXPECT_EQ(x.m_output.m_TWDEPTH.size(), static_cast<std::size_t>(n));
  EXPECT_TRUE(x.m_computed);

  // Matching counts leave the stored results alone.
  ECrossing kept = GoodCrossing();
  MatchResults(kept);
  kept.m_computed = true;
  kept.m_output.m_TWDEPTH[0] = -42.0;
  ValidateCrossingForRun(kept, titles, messages);
  EXPECT_DOUBLE_EQ(kept.m_output.m_TWDEPTH[0], -42.0);
}

// The shared irregular section of hand_hydraulics.h, its slope 0.01 held by the channel only, as
// a read project leaves it (the section's own copy is set by the channel editor).
void SetIrregularChannel(TailwaterChannelData& ch) {
  ch.m_channelType = 4;
  ch.m_channelSlope = 0.01;
  ch.m_crossSection.m_channelSlope = 0.0;
  ch.m_crossSection.SetNumPoints(5);
  ch.m_crossSection.m_numPoints = 5;
  ch.m_crossSection.m_stations = {0, 10, 20, 30, 40};
  ch.m_crossSection.m_elevations = {102, 100, 99, 100, 102};
  ch.m_crossSection.m_manningsN = {0.035, 0.035, 0.035, 0.035, 0.035};
  ch.m_invertElevation = 99;
}

double IrregularCapacityByHand() { return qv7test::SharedIrregularSectionCapacity(); }

// Every channel type the tailwater rules know, on the good crossing.
struct ChannelKind {
  const char* name;
  std::function<void(TailwaterChannelData&)> set;
};

std::vector<ChannelKind> ChannelKinds() {
  return {
      {"rectangular", [](TailwaterChannelData&) {}},
      {"trapezoidal",
       [](TailwaterChannelData& ch) {
         ch.m_channelType = 2;
         ch.m_sideSlope = 2.0;
       }},
      {"triangular",
       [](TailwaterChannelData& ch) {
         ch.m_channelType = 3;
         ch.m_sideSlope = 3.0;
       }},
      {"irregular", SetIrregularChannel},
      {"rating curve", [](TailwaterChannelData& ch) { ch.m_channelType = 5; }},
      {"constant elevation", [](TailwaterChannelData& ch) { ch.m_channelType = 6; }},
  };
}

TEST_F(ValidationTest, TheChecksNeverWriteIntoTheCrossingsResults) {
  for (int units = 0; units < 2; ++units) {
    for (const ChannelKind& kind : ChannelKinds()) {
      SetUnitSystemFlag(units);
      ECrossing x = GoodCrossing();
      kind.set(x.m_tailwaterChannel);
      MatchResults(x);
      x.m_computed = true;
      // Marks no computation gives, in every per-flow tailwater vector.
      EQV7Output& out = x.m_output;
      for (std::vector<double>* v : {&out.m_TWELEV, &out.m_TWDEPTH, &out.m_VEL, &out.m_TWFROUDE,
                                     &out.m_TWSHEAR, &out.m_TWCRITELEV})
        for (std::size_t i = 0; i < v->size(); ++i) (*v)[i] = -1000.0 - static_cast<double>(i);
      const EQV7Output before = out;
      EXPECT_EQ(Validate(x), Problems{}) << kind.name << " units " << units;
      EXPECT_TRUE(x.m_computed) << kind.name;
      EXPECT_EQ(out.m_TWELEV, before.m_TWELEV) << kind.name << " units " << units;
      EXPECT_EQ(out.m_TWDEPTH, before.m_TWDEPTH) << kind.name << " units " << units;
      EXPECT_EQ(out.m_VEL, before.m_VEL) << kind.name << " units " << units;
      EXPECT_EQ(out.m_TWFROUDE, before.m_TWFROUDE) << kind.name << " units " << units;
      EXPECT_EQ(out.m_TWSHEAR, before.m_TWSHEAR) << kind.name << " units " << units;
      EXPECT_EQ(out.m_TWCRITELEV, before.m_TWCRITELEV) << kind.name << " units " << units;
    }
  }
}

// The channel is held in feet whatever the user sees: its capacity is the same in both unit
// systems, and the message names it (converted for display only).
TEST_F(ValidationTest, IrregularCapacityIsTheSameInBothUnitSystems) {
  const double capacity = IrregularCapacityByHand();
  for (int units = 0; units < 2; ++units) {
    SetUnitSystemFlag(units);
    auto build = [](double top) {
      ECrossing x = GoodCrossing();
      SetIrregularChannel(x.m_tailwaterChannel);
      SetUserFlows(x, {10.0, 50.0, top, top});
      MatchResults(x);
      return x;
    };
    for (double share : {0.5, 0.9, 0.99}) {
      ECrossing x = build(share * capacity);
      EXPECT_EQ(Validate(x), Problems{}) << share << " of capacity, units " << units;
    }
    ECrossing over = build(1.05 * capacity);
    const Problems p = Validate(over);
    ASSERT_EQ(p.size(), 1u) << "units " << units;
    EXPECT_EQ(p[0].first, "Tailwater Data (Irregular Channel)");
    const std::string prefix =
        "Irregular tailwater channel is not big enough to convey flow. Channel's max flow is ";
    const std::string unit = units ? " cms" : " cfs";
    ASSERT_EQ(p[0].second.rfind(prefix, 0), 0u);
    ASSERT_EQ(p[0].second.substr(p[0].second.size() - 4), unit);
    const double shown = std::stod(p[0].second.substr(prefix.size()));
    const double expected = units ? capacity * 0.3048 * 0.3048 * 0.3048 : capacity;
    EXPECT_NEAR(shown, expected, 0.01 * expected) << p[0].second;
  }
}

// Input with errors reaches no computation, whatever the stored rows hold.
TEST_F(ValidationTest, InputWithErrorsIsNeverAnalysed) {
  LoadShapeDatabaseFrom(std::string(QV7_BINARY_DIR) + "/bin/ShapeDB.dat");
  ASSERT_FALSE(g_shapeDatabase.empty());
  const RuleCase cases[] = {
      {"discharge", [](ECrossing& x) { x.m_output.m_crossingFlow.m_designFlow = 500.0; }, {}},
      {"tailwater", [](ECrossing& x) { x.m_tailwaterChannel.m_bottomWidth = 0.0; }, {}},
      {"irregular capacity",
       [](ECrossing& x) {
         SetIrregularChannel(x.m_tailwaterChannel);
         x.m_output.m_crossingFlow.m_maximumFlow = 5000.0;
       },
       {}},
      {"roadway", [](ECrossing& x) { x.m_roadway.m_topWidth = 0.0; }, {}},
      {"culvert", [](ECrossing& x) { x.m_culverts[0].m_rise = 0.0; }, {}},
      {"site",
       [](ECrossing& x) {
         x.m_culverts[0].m_siteData.m_outletStation = x.m_culverts[0].m_siteData.m_inletStation;
       },
       {}},
      {"embankment toes too close",
       [](ECrossing& x) {
         // A 3 ft pipe under 2:1 faces needs 12 ft between flat toes.
         SiteData& s = x.m_culverts[0].m_siteData;
         s.m_siteDataOption = 1;
         s.m_upstreamElevation = s.m_downstreamElevation = 100.0;
         s.m_upstreamEmbankmentSlope = s.m_downstreamEmbankmentSlope = 2.0;
         s.m_upstreamStation = 0.0;
         s.m_downstreamStation = 11.9;
       },
       {}},
  };
  for (const RuleCase& c : cases) {
    ECrossing x = GoodCrossing();
    c.change(x);
    x.m_output.SizeForFlows(3);  // rows of another flow count, as after a read
    x.m_computed = false;
    EXPECT_NE(Validate(x), Problems{}) << c.what;
    EXPECT_FALSE(x.m_computed) << c.what;
    EXPECT_EQ(x.m_output.m_TWDEPTH.size(), 3u) << c.what;
  }
}

// Whatever passes the input check is computed: every shape, material and entrance of the
// database on an embedded barrel, with tapered-inlet data the check accepts. The embedded
// circles' tapered entrances, which the embedded-culvert table does not list, and the embedded
// boxes', whose taper the barrel on its bed does not have, are refused by the check, with the
// entrances an embedded culvert may have; without the embedment the same entrances pass and
// are computed.
TEST_F(ValidationTest, AnEmbeddedBarrelThatPassesTheCheckIsComputed) {
  qv7test::EnsureShapeDatabase();
  ASSERT_FALSE(g_shapeDatabase.empty());
  int refused = 0;
  int computed = 0;
  for (bool embedded : {true, false}) {
    for (int shape = 1; shape <= static_cast<int>(g_shapeDatabase.size()); ++shape) {
      const ShapeDbShape& entry = g_shapeDatabase[static_cast<std::size_t>(shape - 1)];
      for (int material = 1; material <= static_cast<int>(entry.m_materials.size()); ++material) {
        const ShapeDbMaterial& mat = entry.m_materials[static_cast<std::size_t>(material - 1)];
        for (int entrance = 1; entrance <= static_cast<int>(mat.m_entranceTypes.size());
             ++entrance) {
          const std::string name =
              entry.m_name + "/" + mat.m_name + "/" +
              mat.m_entranceTypes[static_cast<std::size_t>(entrance - 1)].m_name +
              (embedded ? ", embedded" : "");
          ECrossing x = GoodCrossing();
          EQV7CulvertCalcs& c = x.m_culverts[0];
          if (!qv7test::MakeEmbeddedBarrel(c, 0, shape, material, entrance)) continue;
          if (!embedded) c.m_embedmentDepth = c.m_originalEmbedmentDepth = 0.0;
          MatchResults(x);
          const Problems problems = Validate(x);
          const bool tapered = (shape == 1 || shape == 2) && entrance > 1;
          if (embedded && tapered) {
            EXPECT_EQ(
                problems,
                (Problems{{kCulvertA, "An embedded culvert can only have a Straight entrance"}}))
                << name;
            // What the check spares the user: a circle's analysis declines; a box's
            // ignores its taper.
            if (shape == 1) {
              EXPECT_FALSE(AnalyzeCrossing(x, false)) << name;
            }
            ++refused;
            continue;
          }
          EXPECT_TRUE(problems.empty())
              << name << ": " << (problems.empty() ? "" : problems[0].second);
          if (!problems.empty()) continue;
          EXPECT_TRUE(AnalyzeCrossing(x, false)) << name;
          EXPECT_TRUE(x.m_computed) << name;
          ++computed;
        }
      }
    }
  }
  // Three tapered entrances of each circular material, two of each box material.
  EXPECT_EQ(refused, 3 * static_cast<int>(g_shapeDatabase[0].m_materials.size()) +
                         2 * static_cast<int>(g_shapeDatabase[1].m_materials.size()));
  EXPECT_GT(computed, 2 * static_cast<int>(g_shapeDatabase.size()));
}

// Where the crown of a barrel of rise D (ft) meets the two embankment faces of toe data, by
// plane geometry: the invert line through both toes, the crown line D above it along its
// normal, each face a line from its toe rising 1 in E. Gives the stations of both ends and
// whether each lies above its toe; parallel lines meet nowhere.
struct HandEnds {
  bool met = false;
  double inlet = 0.0, outlet = 0.0;  // ft, stations
};
HandEnds CrownMeetsFaces(double x1, double z1, double e1, double x2, double z2, double e2,
                         double rise) {
  const double length = std::hypot(x2 - x1, z2 - z1);
  const double dx = (x2 - x1) / length, dz = (z2 - z1) / length;  // along the barrel
  const double cx = x1 - dz * rise, cz = z1 + dx * rise;          // a crown point
  // cx + l dx = px + m fx and cz + l dz = pz + m fz: the face parameter m (> 0 above the toe).
  const auto meet = [&](double px, double pz, double fx, double fz, double& m) {
    const double det = -dx * fz + fx * dz;
    if (det == 0.0) return false;
    m = (dx * (pz - cz) - dz * (px - cx)) / det;
    return m > 0.0;
  };
  HandEnds h;
  double m1 = 0.0, m2 = 0.0;
  const bool up = meet(x1, z1, e1, 1.0, m1);
  const bool down = meet(x2, z2, -e2, 1.0, m2);
  h.inlet = x1 + m1 * e1;
  h.outlet = x2 - m2 * e2;
  h.met = up && down;
  return h;
}

bool HandHolds(double x1, double z1, double e1, double x2, double z2, double e2, double rise) {
  const HandEnds h = CrownMeetsFaces(x1, z1, e1, x2, z2, e2, rise);
  return h.met && h.inlet < h.outlet;
}

// Toe distance (ft) at which the crown's ends meet, for a barrel of the given slope between
// the toes: the ends' offsets from their toes depend on the slope alone.
double MeetingDistance(double slope, double e1, double e2, double rise) {
  const double far = 1000.0;
  const HandEnds h = CrownMeetsFaces(0.0, 100.0, e1, far, 100.0 - slope * far, e2, rise);
  return h.inlet + (far - h.outlet);
}

// Embankment-toe data refuse a barrel whose ends would cross (seed 918 of the invariant run:
// a 10 ft arch under 4:1 and 2.65:1 faces between toes 38.85 ft apart, inlet invert below
// the outlet's on a falling line), and a face flatter than the barrel; toes just far enough
// apart pass. Shapes differ in their rise only; an embedded barrel counts with its full rise.
// Stations are held in ft whatever the unit system shows.
TEST_F(ValidationTest, EmbankmentToesMustHoldTheBarrel) {
  struct Toes {
    const char* what;
    int shape;
    double span, rise, embedment;  // ft, ft, in
    double slope, e1, e2;          // ft/ft between the toes; H:V
    double distance;               // ft between the toes; 0: the meeting distance plus shift
    double shift;                  // ft
  };
  const Toes cases[] = {
      {"pipe 3 ft, flat, just enough", 1, 3.0, 3.0, 0.0, 0.0, 2.0, 2.0, 0.0, 0.01},
      {"pipe 3 ft, flat, just too close", 1, 3.0, 3.0, 0.0, 0.0, 2.0, 2.0, 0.0, -0.01},
      {"box 8 by 6 ft, mild, just enough", 2, 8.0, 6.0, 0.0, 0.005, 3.0, 2.0, 0.0, 0.01},
      {"box 8 by 6 ft, mild, just too close", 2, 8.0, 6.0, 0.0, 0.005, 3.0, 2.0, 0.0, -0.01},
      {"ellipse 5 by 3 ft, steep, just enough", 3, 5.0, 3.0, 0.0, 0.1, 1.5, 4.0, 0.0, 0.01},
      {"ellipse 5 by 3 ft, steep, just too close", 3, 5.0, 3.0, 0.0, 0.1, 1.5, 4.0, 0.0, -0.01},
      {"arch 15 by 10 ft, adverse, just enough", 8, 15.0, 10.0, 0.0, -0.01, 4.0, 2.5, 0.0, 0.01},
      {"arch 15 by 10 ft, adverse, just too close", 8, 15.0, 10.0, 0.0, -0.01, 4.0, 2.5, 0.0,
       -0.01},
      {"embedded pipe 6 ft, full rise just enough", 1, 6.0, 6.0, 12.0, 0.02, 2.0, 3.0, 0.0, 0.01},
      {"embedded pipe 6 ft, room for the bed's 5 ft only", 1, 6.0, 6.0, 12.0, 0.02, 2.0, 3.0, 0.0,
       -0.01},
      {"vertical faces, any distance", 2, 11.0, 3.95, 0.0, 0.0002, 0.0, 0.0, 0.5, 0.0},
      {"seed 918: 10 ft arch between toes 38.85 ft apart", 8, 15.0, 10.0, 0.0,
       (98.5155 - 95.2655) / 38.8518, 3.9979, 2.6483, 38.8518, 0.0},
      {"seed 3177: 19 ft arch between toes 62.87 ft apart", 8, 30.0, 19.0, 0.0,
       (99.6862 - 96.2368) / 62.8664, 2.4849, 3.6326, 62.8664, 0.0},
      {"downstream face flatter than the barrel", 1, 3.0, 3.0, 0.0, 0.3, 2.0, 4.0, 400.0, 0.0},
      {"adverse barrel steeper than the upstream face", 1, 3.0, 3.0, 0.0, -0.6, 2.0, 2.0, 400.0,
       0.0},
  };
  const Problems refused = {{kSiteA, kEmbankmentTooNarrowText}};
  for (int units = 0; units < 2; ++units) {
    SetUnitSystemFlag(static_cast<unsigned char>(units));
    for (const Toes& k : cases) {
      const double distance =
          k.distance > 0.0 ? k.distance : MeetingDistance(k.slope, k.e1, k.e2, k.rise) + k.shift;
      const double z1 = 100.0, z2 = 100.0 - k.slope * distance;
      const bool holds = HandHolds(0.0, z1, k.e1, distance, z2, k.e2, k.rise);
      ECrossing x = GoodCrossing();
      x.m_tailwaterChannel.m_invertElevation = std::min(z1, z2) - 1.0;
      x.m_roadway.m_crestElevation = std::max(z1, z2) + k.rise + 5.0;
      EQV7CulvertCalcs& c = x.m_culverts[0];
      c.m_shapeCode = k.shape;
      c.m_span = k.span;
      c.m_rise = c.m_originalRise = k.rise;
      c.m_embedmentDepth = k.embedment;
      SiteData& s = c.m_siteData;
      s.m_siteDataOption = 1;
      s.m_upstreamStation = 0.0;
      s.m_upstreamElevation = z1;
      s.m_upstreamEmbankmentSlope = k.e1;
      s.m_downstreamStation = distance;
      s.m_downstreamElevation = z2;
      s.m_downstreamEmbankmentSlope = k.e2;
      MatchResults(x);
      EXPECT_EQ(Validate(x), holds ? Problems{} : refused) << k.what << ", units " << units;
      // The rule reads the barrel's size: the caller that skips the size rules skips it too.
      EXPECT_EQ(Validate(x, true, true), Problems{}) << k.what << ", units " << units;
    }
  }
  // The hand geometry's verdicts, so that the table tells both sides apart.
  const auto verdict = [](double slope, double e1, double e2, double rise, double shift) {
    const double d = MeetingDistance(slope, e1, e2, rise) + shift;
    return HandHolds(0.0, 100.0, e1, d, 100.0 - slope * d, e2, rise);
  };
  EXPECT_TRUE(verdict(0.0, 2.0, 2.0, 3.0, 0.01));
  EXPECT_FALSE(verdict(0.0, 2.0, 2.0, 3.0, -0.01));
  EXPECT_NEAR(MeetingDistance(0.0, 2.0, 2.0, 3.0), 12.0, 1e-9);
  EXPECT_FALSE(HandHolds(0.0, 98.5155, 3.9979, 38.8518, 95.2655, 2.6483, 10.0));
  EXPECT_FALSE(HandHolds(0.0, 100.0, 2.0, 400.0, -20.0, 4.0, 3.0));
}

// Embankment toes and breaks of a broken-back barrel, stations and elevations in ft.
struct BrokenBackToes {
  const char* what;
  int shape;
  double span, rise;
  double x1, z1, e1, x2, z2, e2;
  double single, upper, lower;  // elevations of the breaks
};

// A break's station: as given, or at the hand-computed inlet or outlet end plus a shift.
struct BreakPlace {
  char from;  // 'x' the station itself, 'i' the inlet end, 'o' the outlet end
  double value;
};

// Where the crown of a broken-back barrel meets the faces: each end lies on its end segment,
// from the toe to the nearer break.
double HandInletEnd(const BrokenBackToes& g, double x, double z) {
  return CrownMeetsFaces(g.x1, g.z1, g.e1, x, z, g.e2, g.rise).inlet;
}
double HandOutletEnd(const BrokenBackToes& g, double x, double z) {
  return CrownMeetsFaces(x, z, g.e1, g.x2, g.z2, g.e2, g.rise).outlet;
}

// A break placed at its end plus a shift moves its end segment, and so the end: the station
// that is its own end plus the shift, by fixed-point iteration on the hand geometry.
double PlaceBreak(const BrokenBackToes& g, const BreakPlace& at, double z) {
  if (at.from == 'x') return at.value;
  const bool inlet = at.from == 'i';
  double x = 0.5 * (g.x1 + g.x2);
  for (int i = 0; i < 200; ++i)
    x = (inlet ? HandInletEnd(g, x, z) : HandOutletEnd(g, x, z)) + at.value;
  return x;
}

// A crossing whose one culvert has the toes of g and a broken-back barrel of the type, its
// breaks at the stations given.
ECrossing BrokenBackCrossing(const BrokenBackToes& g, int type, double x1st, double x2nd) {
  ECrossing x = GoodCrossing();
  x.m_tailwaterChannel.m_invertElevation = std::min(g.z1, g.z2) - 1.0;
  x.m_roadway.m_crestElevation = std::max(g.z1, g.z2) + g.rise + 5.0;
  EQV7CulvertCalcs& c = x.m_culverts[0];
  c.m_shapeCode = g.shape;
  c.m_span = g.span;
  c.m_rise = c.m_originalRise = g.rise;
  c.m_brokenBackData.m_brokenBackType = type;
  SiteData& s = c.m_siteData;
  s.m_siteDataOption = 1;
  s.m_upstreamStation = g.x1;
  s.m_upstreamElevation = g.z1;
  s.m_upstreamEmbankmentSlope = g.e1;
  s.m_downstreamStation = g.x2;
  s.m_downstreamElevation = g.z2;
  s.m_downstreamEmbankmentSlope = g.e2;
  if (type == 2) {
    s.m_upperBreakStation = x1st;
    s.m_upperBreakElevation = g.upper;
    s.m_lowerBreakStation = x2nd;
    s.m_lowerBreakElevation = g.lower;
  } else {
    s.m_breakStation = x1st;
    s.m_breakElevation = g.single;
  }
  MatchResults(x);
  return x;
}

// Embankment-toe data put the barrel's ends at the faces, not at the toes: the breaks of a
// broken-back barrel must lie between those ends, whose stations follow from the end
// segments (seed 1036 of the invariant run: an upper break upstream of the inlet end gave
// an upper segment that ran backwards and a headwater 3.2 ft too low). A steep upper
// segment meets the face nearer its toe than the line between the toes would, and so does an
// adverse runout. Embankment stations ascend, so only ascending breaks can hold.
TEST_F(ValidationTest, BrokenBackBreaksLieBetweenTheEmbankmentEnds) {
  const double m = 1.0 / 0.3048;  // ft per m
  const BrokenBackToes us = {
      "pipe 6 ft, ft values", 1, 6.0, 6.0, 0.0, 100.0, 3.0, 200.0, 90.0, 2.0, 90.5, 99.5, 91.0};
  const BrokenBackToes si = {"box 2.4 by 1.8 m, adverse runout, m values",
                             2,
                             2.4 * m,
                             1.8 * m,
                             0.0,
                             30.0 * m,
                             2.0,
                             60.0 * m,
                             29.2 * m,
                             2.5,
                             29.3 * m,
                             29.95 * m,
                             29.15 * m};
  struct Case {
    const char* what;
    int type;
    BreakPlace first, second;  // the single break, or the upper and the lower
    bool holds;
  };
  const BreakPlace none = {'x', 0.0};
  const Case cases[] = {
      {"single, just downstream of the inlet end", 1, {'i', 0.05}, none, true},
      {"single, just upstream of the inlet end", 1, {'i', -0.05}, none, false},
      {"single, between the upstream toe and the inlet end", 1, {'x', 1.0}, none, false},
      {"single, at the upstream toe", 1, {'x', 0.0}, none, false},
      {"single, just upstream of the outlet end", 1, {'o', -0.05}, none, true},
      {"single, just downstream of the outlet end", 1, {'o', 0.05}, none, false},
      {"double, both just inside the ends", 2, {'i', 0.05}, {'o', -0.05}, true},
      {"double, upper just upstream of the inlet end", 2, {'i', -0.05}, {'o', -0.05}, false},
      {"double, upper between the toe and the inlet end", 2, {'x', 1.0}, {'o', -0.05}, false},
      {"double, lower just downstream of the outlet end", 2, {'i', 0.05}, {'o', 0.05}, false},
      {"double, lower past the downstream toe", 2, {'i', 0.05}, {'x', 250.0}, false},
      {"double, upper below the lower", 2, {'x', 120.0}, {'x', 60.0}, false},
  };
  for (const BrokenBackToes* g : {&us, &si}) {
    for (const Case& k : cases) {
      const bool twoBreaks = k.type == 2;
      const double z1st = twoBreaks ? g->upper : g->single;
      const double z2nd = twoBreaks ? g->lower : g->single;
      const double x1st = PlaceBreak(*g, k.first, z1st);
      const double x2nd = twoBreaks ? PlaceBreak(*g, k.second, z2nd) : x1st;
      // The hand verdict, so that the table tells both sides apart.
      const double inlet = HandInletEnd(*g, x1st, z1st), outlet = HandOutletEnd(*g, x2nd, z2nd);
      const bool hand =
          inlet < x1st && x1st <= x2nd && x2nd < outlet && (!twoBreaks || x1st < x2nd);
      ASSERT_EQ(hand, k.holds) << g->what << ", " << k.what;
      const Problems refused = {
          {kSiteA, twoBreaks ? "Broken back stations must ascend or descend in value"
                             : "Break station must be between inlet and outlet stations"}};
      for (int units = 0; units < 2; ++units) {
        SetUnitSystemFlag(static_cast<unsigned char>(units));
        ECrossing x = BrokenBackCrossing(*g, k.type, x1st, x2nd);
        EXPECT_EQ(Validate(x), k.holds ? Problems{} : refused)
            << g->what << ", " << k.what << ", units " << units;
        // The ends need the barrel's rise: the caller that skips the size rules skips these.
        EXPECT_EQ(Validate(x, true, true), Problems{})
            << g->what << ", " << k.what << ", units " << units;
      }
    }
  }
  // The ends are the end segments': a break just inside the end of a steep upper segment, or
  // of an adverse runout, lies between its toe and where the line between the toes meets the
  // face, so that a check on that line would refuse it.
  const double steep = PlaceBreak(us, {'i', 0.05}, us.single);
  EXPECT_LT(steep, HandInletEnd(us, us.x2, us.z2));
  const double runout = PlaceBreak(si, {'o', -0.05}, si.lower);
  EXPECT_LT(HandOutletEnd(si, si.x1, si.z1), runout);
}

// Seed 1036 of the invariant run, without its embedment and depression: a 10.08 ft rise under
// a 3.65:1 face puts the inlet end 36.33 ft downstream of the upstream toe, the upper break
// at 29.40 ft.
TEST_F(ValidationTest, Seed1036UpperBreakAboveTheInletEndIsRefused) {
  const BrokenBackToes g = {"seed 1036", 3,       6.416667, 10.083333, 0.0,      101.4055, 3.6498,
                            245.884,     97.9313, 2.7699,   0.0,       101.3004, 98.3378};
  EXPECT_NEAR(HandInletEnd(g, 29.4002, g.upper), 36.33, 0.01);
  ECrossing x = BrokenBackCrossing(g, 2, 29.4002, 157.3493);
  SiteData& s = x.m_culverts[0].m_siteData;
  const Problems refused = {{kSiteA, "Broken back stations must ascend or descend in value"}};
  EXPECT_EQ(Validate(x), refused);
  // Moved downstream, the upper break flattens its segment and the end moves with it, to
  // 36.42 ft: the break holds at 36.60 ft.
  EXPECT_NEAR(HandInletEnd(g, 36.60, g.upper), 36.42, 0.01);
  s.m_upperBreakStation = 36.60;
  EXPECT_EQ(Validate(x), Problems{});
}

}  // namespace

}  // namespace validation_test_file
