// The reach record on its own: defaults, lists that grow and keep what they held, deep
// copies, the section editor, the input check, the gradation at a station, the reach
// gradation average and the reach n statistics.

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "aop_data/reach_data.h"
#include "scripted_aop_editors.h"

namespace reach_data_test_file {

namespace {

using AOP::ReachData;

// Checks ReachData without a crossing: the tests write its public members, make a call or two and
// read the members back. Much of the record is parallel lists, one entry per cross section or
// gradation, beside a count of the entries in use that may be smaller than the list held. Which of
// the two bounds a method obeys differs: the input check and the n statistics stop at the count,
// the section editor and the gradation average take the whole list. ExpectParallel checks the
// lengths, while MakeComputable, Gradation and Record build inputs for the later tests. The
// scripted editors take the place of the dialogs.
constexpr double kLowest = std::numeric_limits<double>::lowest();

// Every per-section vector of one side at the list's length.
void ExpectParallel(const std::vector<ChannelCalcs::EChannelCalcs>& list,
                    const std::vector<double>& stations, const std::vector<double>& slopes,
                    const std::vector<AOP::ManningsNData> (&n)[3]) {
  // EXPECT instead of ASSERT reports each list that is out of step in one run. Nothing is indexed
  // here, so going on after a mismatch does no harm.
  EXPECT_EQ(stations.size(), list.size());
  EXPECT_EQ(slopes.size(), list.size());
  // The n records are held by flow first and section second, so section i has its three records at
  // n[0][i], n[1][i] and n[2][i]. A vector left short for one flow would be read past its end
  // there.
  for (const auto& perFlow : n) EXPECT_EQ(perFlow.size(), list.size());
}

TEST(ReachRecord, DefaultsAndNewEntries) {
  const ReachData reach;
  EXPECT_EQ(reach.m_numUpstreamCrossSections, 3);
  EXPECT_EQ(reach.m_numDownstreamCrossSections, 3);
  EXPECT_EQ(reach.m_numReachGradations, 2);
  // The sizes are asserted because the loops and index reads below would otherwise go through
  // lists of the wrong length and report misleading failures.
  ASSERT_EQ(reach.m_upstreamCrossSections.size(), 3u);
  ASSERT_EQ(reach.m_downstreamCrossSections.size(), 3u);
  ExpectParallel(reach.m_upstreamCrossSections, reach.m_upstreamStations, reach.m_upstreamSlopes,
                 reach.m_upstreamManningsN);
  ExpectParallel(reach.m_downstreamCrossSections, reach.m_downstreamStations,
                 reach.m_downstreamSlopes, reach.m_downstreamManningsN);
  // Side holds the list by reference, so the record's own sections are examined. The reach
  // outlives the loop, which keeps those references valid.
  struct Side {
    const std::vector<ChannelCalcs::EChannelCalcs>& list;
    const char* name;
  };
  for (const Side& side : {Side{reach.m_upstreamCrossSections, "Upstream X-Sec"},
                           Side{reach.m_downstreamCrossSections, "Downstream X-Sec"}}) {
    for (const ChannelCalcs::EChannelCalcs& s : side.list) {
      EXPECT_EQ(s.m_name, side.name);
      EXPECT_EQ(s.m_channelType, ChannelCalcs::kCustomSection);
      EXPECT_FALSE(s.m_useStationN);
      EXPECT_DOUBLE_EQ(s.m_manningsN, 0.035);
    }
  }
  ASSERT_EQ(reach.m_reachGradations.size(), 2u);
  for (std::size_t j = 0; j < 2; ++j) {
    // GetName follows m_gradationTable.m_seriesName, as the copy test shows by writing that field;
    // this is the title a new reach gradation starts with.
    EXPECT_EQ(reach.m_reachGradations[j].GetName(), "Streambed Gradation");
    EXPECT_DOUBLE_EQ(reach.m_reachGradations[j].m_d50, 0.0);
    EXPECT_DOUBLE_EQ(reach.m_reachGradationStart[j], 0.0);
    EXPECT_DOUBLE_EQ(reach.m_reachGradationStop[j], 0.0);
    // True is the starting value, which lets the grow and shrink test use false as a mark that a
    // freshly made entry cannot carry.
    EXPECT_TRUE(reach.m_reachGradationNonCohesive[j]);
  }
  EXPECT_EQ(reach.m_cohesiveSoils.size(), 2u);
  EXPECT_EQ(reach.m_streamEquilibrium, 2);
  EXPECT_EQ(reach.m_channelSupportDesign, 2);
  EXPECT_EQ(reach.m_reachManningMethod, 0);
  EXPECT_FALSE(reach.m_holdBarrelSize);
  EXPECT_FALSE(reach.GetMobilityAcceptableQh());
  // Unlike the stations and slopes, this list is not filled to the number of sections at
  // construction, so it cannot be indexed by section on a new record.
  EXPECT_TRUE(reach.m_upstreamLowestElevations.empty());
  // A new result record reads 0 for its extremes. After Reset, tested next, the minima start at
  // the largest double instead, so the two states must not be taken for each other.
  for (const AOP::ReachFlowResults* r :
       {&reach.m_lowFlowReachResults, &reach.m_highFlowReachResults,
        &reach.m_peakFlowReachResults}) {
    EXPECT_DOUBLE_EQ(r->GetShallowDepthInReach(), 0.0);
    EXPECT_DOUBLE_EQ(r->GetHighestShearInReach(), 0.0);
    EXPECT_TRUE(r->m_depths.empty());
  }
  // The culvert bed keeps the base record's titles.
  EXPECT_EQ(reach.m_upperBedGradation.GetName(), "Upper Culvert Bed Gradation");
  EXPECT_EQ(reach.m_lowerBedGradation.GetName(), "Lower Culvert Bed Gradation");
}

// Add takes depth, velocity and shear in that order, appends them to three lists and widens a
// running minimum and maximum of each quantity.
TEST(ReachRecord, FlowResultsResetAndWiden) {
  AOP::ReachFlowResults r;
  r.Reset();
  // A minimum starting at the largest double is replaced by the first value added. Started at 0,
  // it would stay there for positive depths and hide the real minimum.
  EXPECT_EQ(r.GetShallowDepthInReach(), std::numeric_limits<double>::max());
  EXPECT_EQ(r.m_lowestShear, std::numeric_limits<double>::max());
  // The maxima start at 0, which is enough for values that are not negative: 2.0 replaces 0 and
  // then 3.0 replaces 2.0.
  EXPECT_DOUBLE_EQ(r.GetHighestVelocityInReach(), 0.0);
  r.Add(0.5, 2.0, 1.5);
  // The second section lowers the depth minimum from 0.5 to 0.2 and the shear minimum from 1.5 to
  // 0.7, but raises the velocity maximum from 2.0 to 3.0. The extremes of one record can thus come
  // from different sections.
  r.Add(0.2, 3.0, 0.7);
  EXPECT_DOUBLE_EQ(r.GetShallowDepthInReach(), 0.2);
  EXPECT_DOUBLE_EQ(r.m_deepestDepth, 0.5);
  EXPECT_DOUBLE_EQ(r.m_lowestVelocity, 2.0);
  EXPECT_DOUBLE_EQ(r.GetHighestVelocityInReach(), 3.0);
  EXPECT_DOUBLE_EQ(r.m_lowestShear, 0.7);
  EXPECT_DOUBLE_EQ(r.GetHighestShearInReach(), 1.5);
  EXPECT_EQ(r.m_shears, (std::vector<double>{1.5, 0.7}));
  // Reset must also empty the lists. Otherwise a record used for a second computation would mix
  // the sections of both runs.
  r.Reset();
  EXPECT_TRUE(r.m_depths.empty() && r.m_velocities.empty() && r.m_shears.empty());
}

// 5 -> 2 -> 4: the entries beyond the count stay and come back with their contents.
TEST(ReachRecord, ListsGrowReuseAndShrinkOnlyTheCount) {
  ReachData reach;
  // Five entries are made first so that the marks below can be placed in entries that the later
  // count of 2 leaves out of use.
  reach.SetNumUpstreamCrossSections(5);
  reach.SetNumDownstreamCrossSections(5);
  reach.SetNumReachGradations(5);
  ASSERT_EQ(reach.m_upstreamCrossSections.size(), 5u);
  ASSERT_EQ(reach.m_reachGradations.size(), 5u);
  // Indexes 2 and 3 lie beyond the count of 2 and within the count of 4. The values depend on i,
  // for example stations 102 and 103, so swapped entries would fail as well as lost ones.
  for (std::size_t i = 2; i < 4; ++i) {
    reach.m_upstreamCrossSections[i].m_name = "kept up " + std::to_string(i);
    reach.m_upstreamStations[i] = 100.0 + i;
    reach.m_upstreamSlopes[i] = 0.01 * i;
    // The n record is marked in the third flow's vector, which shows that the vectors per flow are
    // kept along with the plain lists.
    reach.m_upstreamManningsN[2][i].m_limerinosN = 0.04 + i;
    reach.m_downstreamCrossSections[i].m_name = "kept down " + std::to_string(i);
    reach.m_downstreamStations[i] = 10.0 + i;
    reach.m_reachGradations[i].m_d50 = 1.0 + i;
    reach.m_reachGradationStart[i] = 5.0 * i;
    reach.m_reachGradationNonCohesive[i] = false;
  }
  reach.SetNumUpstreamCrossSections(2);
  reach.SetNumDownstreamCrossSections(2);
  reach.SetNumReachGradations(2);
  EXPECT_EQ(reach.m_numUpstreamCrossSections, 2);
  EXPECT_EQ(reach.m_numDownstreamCrossSections, 2);
  EXPECT_EQ(reach.m_numReachGradations, 2);
  // The setter lowers the count and leaves the list at 5. Code that loops over size() therefore
  // also visits entries out of use.
  EXPECT_EQ(reach.m_upstreamCrossSections.size(), 5u);
  EXPECT_EQ(reach.m_reachGradations.size(), 5u);

  // Raising the count from 2 to 4 stays within the 5 entries held, so nothing is appended or set
  // back to its defaults.
  reach.SetNumUpstreamCrossSections(4);
  reach.SetNumDownstreamCrossSections(4);
  reach.SetNumReachGradations(4);
  EXPECT_EQ(reach.m_numUpstreamCrossSections, 4);
  EXPECT_EQ(reach.m_numReachGradations, 4);
  // ExpectParallel compares the lengths held, here 5 in each list, not the count of 4 in use.
  ExpectParallel(reach.m_upstreamCrossSections, reach.m_upstreamStations, reach.m_upstreamSlopes,
                 reach.m_upstreamManningsN);
  ExpectParallel(reach.m_downstreamCrossSections, reach.m_downstreamStations,
                 reach.m_downstreamSlopes, reach.m_downstreamManningsN);
  EXPECT_EQ(reach.m_reachGradationStart.size(), 5u);
  EXPECT_EQ(reach.m_reachGradationStop.size(), 5u);
  EXPECT_EQ(reach.m_reachGradationNonCohesive.size(), 5u);
  EXPECT_EQ(reach.m_cohesiveSoils.size(), 5u);
  for (std::size_t i = 2; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(reach.m_upstreamCrossSections[i].m_name, "kept up " + std::to_string(i));
    EXPECT_DOUBLE_EQ(reach.m_upstreamStations[i], 100.0 + i);
    EXPECT_DOUBLE_EQ(reach.m_upstreamSlopes[i], 0.01 * i);
    EXPECT_DOUBLE_EQ(reach.m_upstreamManningsN[2][i].m_limerinosN, 0.04 + i);
    EXPECT_EQ(reach.m_downstreamCrossSections[i].m_name, "kept down " + std::to_string(i));
    EXPECT_DOUBLE_EQ(reach.m_downstreamStations[i], 10.0 + i);
    EXPECT_DOUBLE_EQ(reach.m_reachGradations[i].m_d50, 1.0 + i);
    EXPECT_DOUBLE_EQ(reach.m_reachGradationStart[i], 5.0 * i);
    EXPECT_FALSE(reach.m_reachGradationNonCohesive[i]);
  }
  // Growing past the list appends new entries only at its end.
  reach.SetNumUpstreamCrossSections(7);
  ASSERT_EQ(reach.m_upstreamCrossSections.size(), 7u);
  // Going from 5 to 7 appends indexes 5 and 6, and the last one carries the title and the zero
  // station that a new record's sections have.
  EXPECT_EQ(reach.m_upstreamCrossSections[6].m_name, "Upstream X-Sec");
  EXPECT_DOUBLE_EQ(reach.m_upstreamStations[6], 0.0);
  ExpectParallel(reach.m_upstreamCrossSections, reach.m_upstreamStations, reach.m_upstreamSlopes,
                 reach.m_upstreamManningsN);
}

// The marked fields lie at different depths: a vector inside a section's channel, a name inside a
// gradation's table, a result list, a per-flow n record and a plain array. A copy that shared or
// skipped one level would show up.
TEST(ReachRecord, CopiesAreDeepAndSelfAssignmentKeepsTheRecord) {
  ReachData source;
  source.m_upstreamCrossSections[1].m_channel.m_crossSection.m_stations = {0.0, 5.0, 10.0};
  source.m_reachGradations[0].m_gradationTable.m_seriesName = "Riffle";
  source.m_reachGradations[0].m_d84 = 2.5;
  source.m_highFlowReachResults.Add(0.4, 3.0, 0.9);
  source.m_downstreamManningsN[1][2].m_jarrettN = 0.051;
  source.m_cohesiveSoils[1].m_plasticityIndex = 12.0;
  source.m_averageManningsN[3] = 0.044;

  // The copy constructor and the assignment operator are separate paths, so the loop puts both
  // results through the same checks.
  ReachData copy(source);
  ReachData assigned;
  assigned = source;
  for (ReachData* c : {&copy, &assigned}) {
    EXPECT_EQ(c->m_upstreamCrossSections[1].m_channel.m_crossSection.m_stations,
              (std::vector<double>{0.0, 5.0, 10.0}));
    EXPECT_EQ(c->m_reachGradations[0].GetName(), "Riffle");
    EXPECT_DOUBLE_EQ(c->m_reachGradations[0].m_d84, 2.5);
    EXPECT_EQ(c->m_highFlowReachResults.m_velocities, std::vector<double>{3.0});
    EXPECT_DOUBLE_EQ(c->m_downstreamManningsN[1][2].m_jarrettN, 0.051);
    EXPECT_DOUBLE_EQ(c->m_cohesiveSoils[1].m_plasticityIndex, 12.0);
    EXPECT_DOUBLE_EQ(c->m_averageManningsN[3], 0.044);
    // These writes come after the reads in the same pass. They would reach the source through
    // shared storage, which the checks after the loop would notice.
    c->m_upstreamCrossSections[1].m_channel.m_crossSection.m_stations[1] = 99.0;
    c->m_reachGradations[0].m_gradationTable.m_seriesName = "changed";
    c->m_highFlowReachResults.m_velocities[0] = 99.0;
  }
  EXPECT_DOUBLE_EQ(source.m_upstreamCrossSections[1].m_channel.m_crossSection.m_stations[1], 5.0);
  EXPECT_EQ(source.m_reachGradations[0].GetName(), "Riffle");
  EXPECT_DOUBLE_EQ(source.m_highFlowReachResults.m_velocities[0], 3.0);

  // Going through a reference still assigns the record to itself. An assignment that emptied its
  // own lists before copying would lose the three sections and their stations here.
  ReachData& alias = source;
  source = alias;
  EXPECT_DOUBLE_EQ(source.m_upstreamCrossSections[1].m_channel.m_crossSection.m_stations[1], 5.0);
  EXPECT_EQ(source.m_upstreamCrossSections.size(), 3u);
  EXPECT_EQ(source.m_reachGradations[0].GetName(), "Riffle");
}

TEST(ReachRecord, TheEditorAsksForASlopeOnlyOnTheLastDownstreamSectionInUse) {
  // The scripted editors must exist before the first edit, and they answer one opening for each
  // ExpectChannel. The bool is the answer: true for OK, false for Cancel.
  qv7test::ScriptedAopEditors editors;
  ReachData reach;
  reach.SetNumDownstreamCrossSections(5);
  reach.SetNumDownstreamCrossSections(3);  // sections 4 and 5 stay, not in use
  reach.m_downstreamCrossSections[0].m_useStationN = true;
  for (int i = 0; i < 5; ++i) editors.ExpectChannel(false);
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(reach.EditDownstreamCrossSection(i));
  ASSERT_EQ(editors.channelCalls().size(), 5u);
  for (std::size_t i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    // The editor receives the address of the channel stored in the record, so what it writes with
    // OK needs no copying back by the caller.
    EXPECT_EQ(editors.channelCalls()[i].channel, &reach.m_downstreamCrossSections[i].m_channel);
    // With 3 sections in use the flagged index is 3 - 1 = 2. Index 4, the last one held in the
    // list, is not flagged.
    EXPECT_EQ(editors.channelCalls()[i].lastSection, i == 2);
    EXPECT_EQ(editors.channelCalls()[i].perStationN, i == 0);
  }
  // Index 2 is the last upstream section in use, yet it is opened without the flag: the request
  // for a slope belongs to the downstream side.
  editors.ExpectChannel(false);
  EXPECT_FALSE(reach.EditUpstreamCrossSection(2));
  EXPECT_FALSE(editors.channelCalls().back().lastSection);

  // Outside the list nothing opens.
  for (int i : {-1, 5}) EXPECT_FALSE(reach.EditDownstreamCrossSection(i));
  // The bound is the list held, not the count: downstream indexes 3 and 4 did open above although
  // 3 are in use, while 5 is refused. Upstream holds 3, so 3 is refused.
  for (int i : {-1, 3}) EXPECT_FALSE(reach.EditUpstreamCrossSection(i));
  // Five downstream openings and one upstream make 6, and the four refused indexes add none.
  EXPECT_EQ(editors.channelCalls().size(), 6u);

  // OK keeps the edited points, Cancel leaves the section as it was.
  editors.ExpectChannel(true, [](TailwaterChannelData& c) {
    c.m_crossSection.m_stations = {1.0, 2.0, 3.0};
  });
  EXPECT_TRUE(reach.EditUpstreamCrossSection(0));
  EXPECT_EQ(reach.m_upstreamCrossSections[0].m_channel.m_crossSection.m_stations,
            (std::vector<double>{1.0, 2.0, 3.0}));
  // The function changes the points before the answer is Cancel, so the check below would see 7,
  // 8, 9 if those changes reached the record.
  editors.ExpectChannel(false, [](TailwaterChannelData& c) {
    c.m_crossSection.m_stations = {7.0, 8.0, 9.0};
  });
  EXPECT_FALSE(reach.EditUpstreamCrossSection(0));
  EXPECT_EQ(reach.m_upstreamCrossSections[0].m_channel.m_crossSection.m_stations,
            (std::vector<double>{1.0, 2.0, 3.0}));
}

// A section the calculator accepts: a V of three points, a flow and a slope.
void MakeComputable(ChannelCalcs::EChannelCalcs& s) {
  ChannelCrossSection& points = s.m_channel.m_crossSection;
  // The three lists run in parallel by point. The bottom lies at station 5 with elevation 0 and
  // both banks rise 2 over a width of 5.
  points.m_stations = {0.0, 5.0, 10.0};
  points.m_elevations = {2.0, 0.0, 2.0};
  points.m_manningsN = {0.035, 0.035, 0.035};
  s.SetFlow(5.0);
  // The negative-slope messages follow the reach's own slope lists, set separately in the test;
  // this field stays positive for the sections reported there.
  s.m_longSlope = 0.01;
}

TEST(ReachRecord, InputCheckRepairsNAndReportsSectionsInOrder) {
  ReachData reach;
  // A low flow of 10 against a high flow of 5 breaks the order and gives the first message. High 5
  // against peak 20 is in order and adds none.
  reach.m_flowLow = 10.0;
  reach.m_flowHigh = 5.0;
  reach.m_flowPeak = 20.0;
  reach.SetNumUpstreamCrossSections(4);
  reach.SetNumUpstreamCrossSections(3);  // the fourth is out of use and never checked
  reach.SetNumDownstreamCrossSections(2);
  for (auto& s : reach.m_upstreamCrossSections) MakeComputable(s);
  for (auto& s : reach.m_downstreamCrossSections) MakeComputable(s);
  reach.m_upstreamCrossSections[0].m_name = "Riffle";
  reach.m_upstreamCrossSections[0].m_manningsN = 0.0005;  // repaired to 0.035
  // Slots 1 to 3 belong to sections in use. Slot 2 holds the lowest double, and that section gets
  // a single message about its input, not a second one about its slope. The -0.5 in slot 4 goes
  // unreported because it is out of use.
  reach.m_upstreamSlopes = {-0.02, kLowest, 0.01, -0.5};
  reach.m_upstreamCrossSections[1].SetFlow(0.0);       // cannot be computed
  reach.m_upstreamCrossSections[3].m_manningsN = 0.0;  // not in use: left alone
  reach.m_downstreamSlopes = {0.01, -0.003};
  // Three equal stations leave the section without width, so it cannot be computed and is reported
  // despite its positive slope.
  reach.m_downstreamCrossSections[0].m_channel.m_crossSection.m_stations = {3.0, 3.0, 3.0};

  // Both lists start with a stale entry to show that ValidateInput empties them before it reports.
  std::vector<std::string> sections{"stale"}, messages{"stale"};
  // True means that there is something to report, not that the input is valid.
  EXPECT_TRUE(reach.ValidateInput(sections, messages));
  const std::vector<std::string> expected = {
      "Low Flow must be less than the High Flow",
      "Upstream Cross Section #1 named: Riffle has negative slope",
      "Enter all input data or Check Data for Upstream Cross Section #2 named: Upstream X-Sec",
      "Enter all input data or Check Data for Downstream Cross Section #1 named: Downstream X-Sec",
      "Downstream Cross Section #2 named: Downstream X-Sec has negative slope",
  };
  EXPECT_EQ(messages, expected);
  // The two lists run in parallel: entry i names the input page to which message i belongs. Hence
  // there are five entries, with one repeated for the four section messages.
  EXPECT_EQ(sections,
            (std::vector<std::string>{"Discharge Data", "Cross Sections", "Cross Sections",
                                      "Cross Sections", "Cross Sections"}));
  // The repair changes the stored n from 0.0005 to 0.035 without a message of its own, so the
  // check is not a read-only operation.
  EXPECT_DOUBLE_EQ(reach.m_upstreamCrossSections[0].m_manningsN, 0.035);
  EXPECT_DOUBLE_EQ(reach.m_upstreamCrossSections[3].m_manningsN, 0.0);

  // Sound input: flows in order, every section computable with a positive slope.
  reach.m_flowHigh = 15.0;
  reach.m_upstreamSlopes = {0.02, 0.01, 0.01, 0.01};
  reach.m_upstreamCrossSections[1].SetFlow(5.0);
  reach.m_downstreamSlopes = {0.01, 0.003};
  reach.m_downstreamCrossSections[0].m_channel.m_crossSection.m_stations = {0.0, 5.0, 10.0};
  // The lists still hold the five entries of the first call, so their being empty afterwards also
  // shows that a clean result clears old messages.
  EXPECT_FALSE(reach.ValidateInput(sections, messages));
  EXPECT_TRUE(sections.empty());
  EXPECT_TRUE(messages.empty());
}

// Sets two diameters and leaves the rest at their defaults. The average test counts on this when
// it expects a D95 of 0.
AOP::AOPGradationData Gradation(double d50, double d84) {
  AOP::AOPGradationData g;
  g.m_d50 = d50;
  g.m_d84 = d84;
  return g;
}

TEST(ReachRecord, GradationAtAStation) {
  ReachData reach;
  reach.SetNumReachGradations(3);
  reach.m_reachGradations = {Gradation(1.0, 1.5), Gradation(2.0, 2.5), Gradation(3.0, 3.5)};
  reach.m_reachGradationStart = {100.0, 250.0, 0.0};
  reach.m_reachGradationStop = {200.0, 150.0, 1000.0};
  // If the search ran over the list held, station 600 would find the third range, 0 to 1000, and
  // give 3.0 instead of the fallback 1.0.
  reach.SetNumReachGradations(2);  // the third, covering everything, is out of use
  const struct {
    double station;
    double d50;
  } cases[] = {
      {100.0, 1.0},                // ends of a range belong to it
      {200.0, 1.0}, {175.0, 1.0},  // inside both ranges: the first wins
      {225.0, 2.0},                // a range given stop before start
      {250.0, 2.0}, {99.0, 1.0},   // outside every range in use: the first gradation
      {600.0, 1.0},
  };
  // Station 225 lies outside 100 to 200. The second range, given as 250 to 150, has to be read as
  // 150 to 250 to contain it, which gives D50 2.0.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.station);
    EXPECT_DOUBLE_EQ(reach.GetGradationAtStation(c.station).m_d50, c.d50);
  }

  // The lists are emptied directly, which leaves the count at 2. The lookup therefore cannot rely
  // on the count for a first entry to fall back on.
  ReachData empty;
  empty.m_reachGradations.clear();
  empty.m_reachGradationStart.clear();
  empty.m_reachGradationStop.clear();
  empty.m_reachGradationNonCohesive.clear();
  empty.m_cohesiveSoils.clear();
  const AOP::AOPGradationData g = empty.GetGradationAtStation(10.0);
  EXPECT_EQ(g.GetName(), "Streambed Gradation");
  EXPECT_DOUBLE_EQ(g.m_d50, 0.0);
  // The lookup itself puts one default entry into the gradations and their parallel lists, so
  // calling it can change the record.
  EXPECT_EQ(empty.m_reachGradations.size(), 1u);
  EXPECT_EQ(empty.m_reachGradationStart.size(), 1u);
  EXPECT_EQ(empty.m_reachGradationStop.size(), 1u);
  EXPECT_EQ(empty.m_reachGradationNonCohesive.size(), 1u);
  // The count is now 2 while one gradation is held, so the count is no proof that an entry exists.
  EXPECT_EQ(empty.m_numReachGradations, 2) << "the count in use stays";
}

// The average runs over every gradation held that has a positive D50, in all five
// diameters: D50 2 and 0 with D84 4 and 6 give D50 2 and D84 4.
TEST(ReachRecord, ReachGradationAveragesOnlyGradationsWithAD50) {
  struct Case {
    std::vector<AOP::AOPGradationData> gradations;
    double d50, d84;
  };
  const Case cases[] = {
      {{Gradation(2.0, 4.0), Gradation(0.0, 6.0)}, 2.0, 4.0},
      {{Gradation(2.0, 4.0), Gradation(4.0, 8.0), Gradation(-1.0, 9.0)}, 3.0, 6.0},
      {{Gradation(0.0, 6.0)}, 0.0, 0.0},
      {{}, 0.0, 0.0},
  };
  // In the second case the gradation with D50 -1 drops out entirely: D50 is (2 + 4) / 2 = 3 and
  // D84 is (4 + 8) / 2 = 6, without its 9.
  for (const Case& c : cases) {
    ReachData reach;
    reach.m_reachGradations = c.gradations;
    reach.m_numReachGradations = 1;  // the whole list counts, not only those in use
    // The 7.0 is left over on purpose. The average must replace it by 0, also when no gradation
    // counts.
    reach.m_upperBedGradation.m_d95 = 7.0;
    // The call succeeds even for an empty list, so true does not mean that a bed gradation was
    // found; m_bedD50 tells that.
    EXPECT_TRUE(reach.ComputeReachGradation());
    EXPECT_DOUBLE_EQ(reach.m_upperBedGradation.m_d50, c.d50);
    EXPECT_DOUBLE_EQ(reach.m_upperBedGradation.m_d84, c.d84);
    EXPECT_DOUBLE_EQ(reach.m_upperBedGradation.m_d95, 0.0);
    EXPECT_DOUBLE_EQ(reach.m_bedD50, c.d50);
  }
  ReachData reach;
  reach.m_reachGradations = {Gradation(1.0, 2.0), Gradation(3.0, 5.0)};
  reach.m_reachGradations[0].m_d5 = 0.1;
  reach.m_reachGradations[1].m_d5 = 0.3;
  // The second gradation keeps a D16 of 0, and the average is still (0.5 + 0) / 2 = 0.25. The D50
  // alone decides whether a gradation counts, and then its zeros count too.
  reach.m_reachGradations[0].m_d16 = 0.5;
  reach.m_reachGradations[0].m_d95 = 4.0;
  reach.m_reachGradations[1].m_d95 = 8.0;
  reach.ComputeReachGradation();
  EXPECT_DOUBLE_EQ(reach.m_upperBedGradation.m_d5, 0.2);
  EXPECT_DOUBLE_EQ(reach.m_upperBedGradation.m_d16, 0.25);
  EXPECT_DOUBLE_EQ(reach.m_upperBedGradation.m_d84, 3.5);
  EXPECT_DOUBLE_EQ(reach.m_upperBedGradation.m_d95, 6.0);
}

// Numbers and flags come in the same order of methods. The chosen method and its n are left unset,
// so the last checks see values written by the method choice.
AOP::ManningsNData Record(double limerinos, double jarrett, double blodgett, double mussetter,
                          bool l, bool j, bool b, bool m) {
  AOP::ManningsNData r;
  r.m_limerinosN = limerinos;
  r.m_jarrettN = jarrett;
  r.m_blodgettN = blodgett;
  r.m_mussetterN = mussetter;
  r.m_acceptableLimerinos = l;
  r.m_acceptableJarrett = j;
  r.m_acceptableBlodgett = b;
  r.m_acceptableMussetter = m;
  return r;
}

TEST(ReachRecord, ReachNStatisticsAndTheMethodChoice) {
  ReachData reach;
  reach.SetNumUpstreamCrossSections(2);  // the third upstream section is out of use
  reach.SetNumDownstreamCrossSections(1);
  const AOP::ManningsNData a = Record(0.030, 0.060, 0.036, 0.050, true, false, true, false);
  const AOP::ManningsNData b = Record(0.040, 0.070, 0.034, 0.052, true, false, true, true);
  // The 9.0 is far from any real n, so a single record out of use would shift the averages visibly
  // and raise the count.
  const AOP::ManningsNData unused = Record(9.0, 9.0, 9.0, 9.0, true, true, true, true);
  // Each flow contributes a and b upstream and a downstream, three records in use, which makes 9
  // over the three flows.
  for (int f = 0; f < 3; ++f) {
    reach.m_upstreamManningsN[f] = {a, b, unused};
    reach.m_downstreamManningsN[f] = {a, unused, unused};
  }
  // Without a non-cohesive gradation that has a D50 nothing is counted.
  reach.m_reachGradations[0].m_d50 = 0.5;
  // The first gradation has a D50 but is cohesive, the second is non-cohesive but has a D50 of 0.
  // Neither meets both conditions, so the statistics stay empty.
  reach.m_reachGradationNonCohesive[0] = false;
  reach.ComputeReachManningsNStatistics();
  EXPECT_EQ(reach.m_manningsNRecordCount, 0);
  EXPECT_DOUBLE_EQ(reach.m_averageManningsN[0], 0.0);

  reach.m_reachGradationNonCohesive[0] = true;
  reach.ComputeReachManningsNStatistics();
  // Nine records: a six times, b three times.
  EXPECT_EQ(reach.m_manningsNRecordCount, 9);
  // Index 0 is Limerinos, 1 Jarrett, 2 Blodgett and 3 Mussetter. Limerinos and Blodgett are
  // acceptable in both records, Jarrett in neither, and Mussetter just in the three copies of b.
  EXPECT_EQ(reach.m_acceptableCounts[0], 9);
  EXPECT_EQ(reach.m_acceptableCounts[1], 0);
  EXPECT_EQ(reach.m_acceptableCounts[2], 9);
  EXPECT_EQ(reach.m_acceptableCounts[3], 3);
  const double blodgett = (6 * 0.036 + 3 * 0.034) / 9.0;
  // The small tolerance allows for rounding, since nine single additions need not give the same
  // last bit as the products here.
  EXPECT_NEAR(reach.m_averageManningsN[0], (6 * 0.030 + 3 * 0.040) / 9.0, 1e-15);
  EXPECT_NEAR(reach.m_averageManningsN[2], blodgett, 1e-15);
  // The method number picks the entry that both getters read, so changing it needs no new
  // statistics.
  reach.m_reachManningMethod = 2;
  EXPECT_NEAR(reach.GetReachManningsN(), blodgett, 1e-15);
  EXPECT_EQ(reach.GetAcceptableCount(), 9);
  reach.m_reachManningMethod = 7;  // any other method reads Mussetter
  EXPECT_EQ(reach.GetAcceptableCount(), 3);

  // Limerinos and Blodgett tie on 9; Blodgett's average (0.03533) lies nearer 0.035.
  EXPECT_EQ(reach.SelectReachManningMethod(), AOP::kBlodgett);
  // Limerinos averages 0.03333, which is 0.00167 from 0.035, while Blodgett is 0.00033 away. The
  // record notes that the average decided, not the count.
  EXPECT_EQ(reach.m_reachMethodChosenBySystem, AOP::kMethodByAverage);
  EXPECT_EQ(reach.m_reachManningMethod, AOP::kBlodgett);
  // The choice is also written into the records themselves: a takes 0.036 and b takes 0.034 as its
  // n. The loop includes the third record, which is out of use.
  for (int f = 0; f < 3; ++f) {
    for (const AOP::ManningsNData& r : reach.m_upstreamManningsN[f]) {
      EXPECT_EQ(r.m_method, AOP::kBlodgett);
      EXPECT_DOUBLE_EQ(r.m_manningsN, r.m_blodgettN);
    }
    EXPECT_DOUBLE_EQ(reach.m_downstreamManningsN[f][2].m_manningsN, 9.0) << "the whole vectors";
  }
}

}  // namespace

}  // namespace reach_data_test_file
