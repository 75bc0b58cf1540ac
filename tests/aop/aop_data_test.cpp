// AOP data records as the culvert computation sees them, through a test double
// whose bed-n hooks answer with scripted values.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "aop_data/aop_data.h"
#include "aop_data/reach_data.h"

namespace aop_data_test_file {

namespace {

// Exercises the AOP records on their own: default values, the choice of a Manning's n method, the
// checks on the three flows, the bed-n iteration selector and the profile setters. Tests fill
// public fields directly, call one operation and read the record back. m_currentFlow ties the
// iteration tests together: 0, 1 and 2 pick an entry in the per-flow arrays, and anything else
// means no flow is selected. The scripted double replaces the three virtual hooks to show when the
// base class reaches them, while tests on the plain records run the real bed n computation.
class ScriptedReachData : public AOP::ReachData {
 public:
  // Three different values, so a hook called with the wrong flow index gives an n the tests can
  // tell apart.
  double scriptedN[3] = {0.041, 0.043, 0.047};
  int computeCalls = 0;

 protected:
  // Succeeds without touching its arguments, so a false from ComputeCurrentManningsN must come
  // from the base class's own check of the selector.
  bool ComputeManningsNForFlow(int, double&, double&, double&) override {
    ++computeCalls;
    return true;
  }
  // Indexes without a bounds check: the base class has to reject selectors such as -1 or 3 before
  // it calls the hooks.
  double GetManningsNForFlow(int flow) const override { return scriptedN[flow]; }
  void SetManningsNForFlow(int flow, double n) override { scriptedN[flow] = n; }
};

TEST(AopDataDefaults, NewRecordHoldsTheDocumentedValues) {
  const AOP::ReachData reach;
  // The three flows start equal, so a fresh record does not pass the discharge checks until at
  // least the high and peak flows are set.
  EXPECT_DOUBLE_EQ(reach.m_flowLow, 1.0);
  EXPECT_DOUBLE_EQ(reach.m_flowHigh, 1.0);
  EXPECT_DOUBLE_EQ(reach.m_flowPeak, 1.0);
  EXPECT_FALSE(reach.m_bedRoughnessIteration);
  EXPECT_EQ(reach.m_currentFlow, -1);
  for (int f = 0; f < 3; ++f) {
    EXPECT_FALSE(reach.m_overrideManningsN[f]);
    EXPECT_DOUBLE_EQ(reach.m_userManningsN[f], 0.035);
    EXPECT_FALSE(reach.m_manningsNConverged[f]);
  }
  EXPECT_FALSE(reach.m_lowFlowChannel);
  EXPECT_DOUBLE_EQ(reach.m_lowFlowChannelDepth, 0.0);
  EXPECT_DOUBLE_EQ(reach.m_lowFlowChannelSideSlope, 5.0);
  EXPECT_TRUE(reach.m_lowShearProfile.empty());
  EXPECT_TRUE(reach.m_peakTopWidthProfile.empty());
  // Two of the shared defaults are checked again on the low-flow record, which could otherwise
  // drift from the reach record unnoticed.
  const AOP::LowFlowData lowFlow;
  EXPECT_DOUBLE_EQ(lowFlow.m_lowFlowChannelSideSlope, 5.0);
  EXPECT_EQ(lowFlow.m_currentFlow, -1);

  EXPECT_EQ(reach.m_flowLowIndex, 0);
  EXPECT_EQ(reach.m_flowPeakIndex, 0);
  EXPECT_EQ(reach.m_manningMethod, 0);
  EXPECT_EQ(reach.m_methodChosenBySystem, 0);
  EXPECT_EQ(reach.m_crossing, nullptr);
  EXPECT_TRUE(reach.m_optimizeVelocity);
  EXPECT_FALSE(reach.m_useSpecifiedLowerBed);
  EXPECT_FALSE(reach.m_lowerBedNeeded);
  // Zero n values mark a flow not yet computed; the iteration tests below rely on this to see
  // which records were left alone.
  for (const AOP::ManningsNData& n : reach.m_bedManningsN) {
    EXPECT_EQ(n.m_method, 0);
    EXPECT_DOUBLE_EQ(n.m_manningsN, 0.0);
    EXPECT_FALSE(n.m_acceptable);
  }
  EXPECT_EQ(reach.m_upperBedGradation.GetName(), "Upper Culvert Bed Gradation");
  EXPECT_EQ(reach.m_lowerBedGradation.GetName(), "Lower Culvert Bed Gradation");
  EXPECT_TRUE(reach.m_upperBedGradation.m_gradationTable.m_viewOnly);
  EXPECT_TRUE(reach.m_lowerBedGradation.m_gradationTable.m_viewOnly);
  EXPECT_FALSE(reach.m_specifiedLowerBedGradation.m_gradationTable.m_viewOnly);
}

// The method with the highest count wins outright. Only methods tied at the top are compared by
// the distance of their average from 0.035, and a remaining tie goes to the lower index. In the
// last case Mussetter wins with count 3 although its average is 0.2 and the other three sit
// exactly on 0.035.
TEST(AopDataMethod, CountThenAverageNearestTypicalN) {
  struct Case {
    // Both arrays run in the order Limerinos, Jarrett, Blodgett, Mussetter. Four zero counts are a
    // four-way tie, so that case is reported as decided by average.
    int counts[4];
    double averages[4];
    int method;
    int origin;
  };
  const Case cases[] = {
      // Limerinos and Blodgett tie at 3; Blodgett is 0.001 from 0.035, Limerinos 0.015.
      {{3, 1, 3, 0}, {0.050, 0.030, 0.036, 0.040}, AOP::kBlodgett, AOP::kMethodByAverage},
      {{1, 1, 1, 0}, {0.04, 0.04, 0.036, 0.02}, AOP::kBlodgett, AOP::kMethodByAverage},
      {{2, 2, 0, 2}, {0.040, 0.040, 0.0, 0.035}, AOP::kMussetter, AOP::kMethodByAverage},
      {{0, 3, 0, 0}, {0.0, 0.0, 0.0, 0.0}, AOP::kJarrett, AOP::kMethodByCount},
      // Equal distances: the earlier method.
      {{2, 2, 2, 2}, {0.045, 0.045, 0.045, 0.045}, AOP::kLimerinos, AOP::kMethodByAverage},
      {{0, 0, 0, 0}, {0.0, 0.0, 0.0, 0.0}, AOP::kLimerinos, AOP::kMethodByAverage},
      {{0, 1, 2, 3}, {0.035, 0.035, 0.035, 0.2}, AOP::kMussetter, AOP::kMethodByCount},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method);
    int origin = -1;
    EXPECT_EQ(AOP::AOPBaseData::ChooseReachManningsNMethod(c.counts, c.averages, origin), c.method);
    EXPECT_EQ(origin, c.origin);
  }
}

// The bed records' flags make the counts, their n values the averages, whether or not
// the method applies; the choice is stored and applied to the three records.
TEST(AopDataMethod, SelectionReadsTheBedRecordsAndAppliesTheChoice) {
  AOP::LowFlowData record;
  const double jarrett[3] = {0.030, 0.034, 0.038};  // average 0.034: nearest 0.035
  for (int f = 0; f < 3; ++f) {
    // Averages over the three flows come to 0.06, 0.034, 0.02 and 0.09, which lie 0.025, 0.001,
    // 0.015 and 0.055 from 0.035.
    AOP::ManningsNData& n = record.m_bedManningsN[f];
    n.m_limerinosN = 0.06;
    n.m_jarrettN = jarrett[f];
    n.m_blodgettN = 0.02;
    n.m_mussetterN = 0.09;
    n.m_acceptableLimerinos = true;
    n.m_acceptableJarrett = f != 2;
    n.m_acceptableBlodgett = f == 0;
    n.m_acceptableMussetter = false;
  }
  // Counts 3, 2, 1, 0: Limerinos alone at the top.
  EXPECT_EQ(record.SelectManningsNMethod(), AOP::kLimerinos);
  // Jarrett has the average nearest to 0.035 and still loses, because averages matter only between
  // methods tied on count.
  EXPECT_EQ(record.m_methodChosenBySystem, AOP::kMethodByCount);

  record.m_bedManningsN[2].m_acceptableJarrett = true;  // 3, 3, 1, 0: tie, Jarrett nearer
  EXPECT_EQ(record.SelectManningsNMethod(), AOP::kJarrett);
  EXPECT_EQ(record.m_manningMethod, AOP::kJarrett);
  EXPECT_EQ(record.m_methodChosenBySystem, AOP::kMethodByAverage);
  for (int f = 0; f < 3; ++f) {
    EXPECT_EQ(record.m_bedManningsN[f].m_method, AOP::kJarrett);
    // Each flow receives its own Jarrett n, 0.030, 0.034 and 0.038; the average serves for the
    // choice alone.
    EXPECT_DOUBLE_EQ(record.m_bedManningsN[f].m_manningsN, jarrett[f]);
    EXPECT_TRUE(record.m_bedManningsN[f].m_acceptable);
  }

  // SetManningsNMethod applies a method but leaves the origin as it was, so whoever makes a manual
  // choice records kMethodByUser separately.
  record.m_methodChosenBySystem = AOP::kMethodByUser;
  record.SetManningsNMethod(AOP::kBlodgett);
  EXPECT_EQ(record.m_methodChosenBySystem, AOP::kMethodByUser);
  EXPECT_DOUBLE_EQ(record.m_bedManningsN[1].m_manningsN, 0.02);
  // m_acceptable follows the flag of the applied method: Blodgett was flagged for flow 0 alone, so
  // flow 1 turns from acceptable to not acceptable.
  EXPECT_FALSE(record.m_bedManningsN[1].m_acceptable);
}

// Low is checked against high, then high against peak, then low against peak. The last pair is
// reported only when equal: 30, 20, 10 yields two messages, and none says that the low flow
// exceeds the peak.
TEST(AopDataFlows, DischargeMessagesInOrderWithExactComparisons) {
  const std::string equalLh = "Low Flow cannot be equal to the High Flow";
  const std::string equalHp = "High Flow cannot be equal to the Peak Flow";
  const std::string equalLp = "Low Flow cannot be equal to the Peak Flow";
  const std::string lowAbove = "Low Flow must be less than the High Flow";
  const std::string highAbove = "High Flow must be less than the Peak Flow";
  struct Case {
    double low, high, peak;
    std::vector<std::string> messages;
  };
  const Case cases[] = {
      {1.0, 1.0, 1.0, {equalLh, equalHp, equalLp}},
      {10.0, 5.0, 20.0, {lowAbove}},
      {10.0, 30.0, 20.0, {highAbove}},
      {30.0, 20.0, 10.0, {lowAbove, highAbove}},
      {5.0, 5.0, 2.0, {equalLh, highAbove}},
      {1.0, 8.08, 103.0, {}},
      {1.0, 1.0 + 1e-12, 2.0, {}},  // equality is exact
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.low << " " << c.high << " " << c.peak);
    AOP::ReachData record;
    record.SetNumUpstreamCrossSections(0);  // no section in use: only the flows are checked
    record.SetNumDownstreamCrossSections(0);
    record.m_flowLow = c.low;
    record.m_flowHigh = c.high;
    record.m_flowPeak = c.peak;
    // Both lists start with an old entry to show that the call replaces their content; the cases
    // without errors expect them to end up empty.
    std::vector<std::string> sections{"stale"};
    std::vector<std::string> messages{"stale"};
    // True means that errors were found, not that the input is valid.
    EXPECT_EQ(record.ValidateInput(sections, messages), !c.messages.empty());
    EXPECT_EQ(messages, c.messages);
    // The two lists run in parallel, so the section name is repeated once for each message.
    EXPECT_EQ(sections, std::vector<std::string>(c.messages.size(), "Discharge Data"));
  }
}

TEST(AopDataFlows, HeadlessInputErrorsStillAnswer) {
  AOP::ReachData record;  // the default editors: no window, no sound
  record.SetNumUpstreamCrossSections(0);
  record.SetNumDownstreamCrossSections(0);
  // The result has the opposite sense to ValidateInput. With all flows at the default 1.0 there
  // are errors and the answer is false; with 1, 2 and 3 there are none and it is true.
  EXPECT_FALSE(record.ShowInputErrors());
  record.m_flowHigh = 2.0;
  record.m_flowPeak = 3.0;
  EXPECT_TRUE(record.ShowInputErrors());
}

// Switching on puts the selector at the low flow and switching off puts it back to -1. The other
// flows are reached by setting m_currentFlow, as the tests below do.
TEST(AopDataIteration, SwitchSelectsLowFlowOrNone) {
  ScriptedReachData reach;
  reach.SetBedRoughnessIteration(true);
  EXPECT_TRUE(reach.m_bedRoughnessIteration);
  EXPECT_EQ(reach.m_currentFlow, 0);
  reach.SetBedRoughnessIteration(false);
  EXPECT_FALSE(reach.m_bedRoughnessIteration);
  EXPECT_EQ(reach.m_currentFlow, -1);
}

TEST(AopDataIteration, HooksActOnlyForASelectedFlow) {
  struct Case {
    int selector;
    bool reachesHooks;
    double expectedN;
  };
  // The selectors -1 and 3 lie just outside the valid range on either side.
  const Case cases[] = {
      {0, true, 0.041}, {1, true, 0.043}, {2, true, 0.047}, {-1, false, -1.0}, {3, false, -1.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.selector);
    ScriptedReachData reach;
    reach.m_currentFlow = c.selector;
    double r = 1.2;
    double s = 0.01;
    double y = 2.0;
    EXPECT_EQ(reach.ComputeCurrentManningsN(r, s, y), c.reachesHooks);
    // The count separates a hook that was not entered from one that ran and reported failure.
    EXPECT_EQ(reach.computeCalls, c.reachesHooks ? 1 : 0);
    EXPECT_DOUBLE_EQ(reach.GetCurrentManningsN(), c.expectedN);

    double n = 0.05;
    reach.SetCurrentManningsN(n);
    // Without a selected flow the new value is dropped, and reading still gives -1.0, the marker
    // for no n.
    EXPECT_DOUBLE_EQ(reach.GetCurrentManningsN(), c.reachesHooks ? 0.05 : -1.0);

    bool converged = true;
    reach.SetCurrentManningsNConverged(converged);
    for (int f = 0; f < 3; ++f) {
      // For -1 and 3 no index matches, so all three flags must stay false.
      EXPECT_EQ(reach.m_manningsNConverged[f], f == c.selector);
    }
  }
}

// The records library alone computes the bed n: the low and high flows on the upper
// gradation, the peak flow on the specified lower layer, else the designed lower layer
// when one is needed, else the upper one.
TEST(AopDataIteration, HooksComputeTheBedNOfTheGoverningGradation) {
  struct Case {
    const char* name;
    int selector;
    bool specified;
    bool lowerNeeded;
    double expectedD50;  // in: which gradation the record was computed from
  };
  // Distinct sizes give each gradation its own n. With the formula below, D50 values of 0.5, 2.0
  // and 4.0 lead to about 0.027, 0.040 and 0.053, so using the wrong layer cannot pass.
  const double upperD50 = 0.5, lowerD50 = 2.0, specifiedD50 = 4.0;
  const Case cases[] = {
      {"low flow: upper, whatever the lower layers", 0, true, true, upperD50},
      {"high flow: upper", 1, true, true, upperD50},
      {"peak, specified wins over needed", 2, true, true, specifiedD50},
      {"peak, specified although none needed", 2, true, false, specifiedD50},
      {"peak, designed lower layer", 2, false, true, lowerD50},
      {"peak, upper", 2, false, false, upperD50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AOP::LowFlowData record;
    record.m_upperBedGradation.m_d50 = upperD50;
    record.m_upperBedGradation.m_d84 = 2.0 * upperD50;
    record.m_lowerBedGradation.m_d50 = lowerD50;
    record.m_lowerBedGradation.m_d84 = 2.0 * lowerD50;
    record.m_specifiedLowerBedGradation.m_d50 = specifiedD50;
    record.m_specifiedLowerBedGradation.m_d84 = 2.0 * specifiedD50;
    record.m_useSpecifiedLowerBed = c.specified;
    record.m_lowerBedNeeded = c.lowerNeeded;
    record.m_currentFlow = c.selector;

    double r = 1.5, s = 0.01, y = 1.8;
    ASSERT_TRUE(record.ComputeCurrentManningsN(r, s, y));
    // The hydraulic arguments are passed by non-const reference, so the computation could alter
    // them; these two must come back unchanged.
    EXPECT_DOUBLE_EQ(r, 1.5);
    EXPECT_DOUBLE_EQ(y, 1.8);

    // Limerinos n by hand for the expected gradation (ft units): R = 1.5 ft, d84 = 2 D50.
    const double d84 = 2.0 * c.expectedD50 / 12.0;
    // For D50 = 0.5, d84 is 1.0 / 12 = 0.0833 ft and R / d84 is 18, so n = 0.0991 / (1.16 + 2 *
    // 1.2553), about 0.0270.
    const double limerinos =
        0.0926 * std::pow(1.5, 1.0 / 6.0) / (1.16 + 2.0 * std::log10(1.5 / d84));
    EXPECT_NEAR(record.m_bedManningsN[c.selector].GetLimerinosN(), limerinos, 1e-12);
    EXPECT_DOUBLE_EQ(record.GetCurrentManningsN(), limerinos);  // method 0 governs
    for (int f = 0; f < 3; ++f) {
      // Computing one flow must not fill the records of the other two, which keep their initial
      // zero.
      if (f != c.selector) {
        EXPECT_DOUBLE_EQ(record.m_bedManningsN[f].GetLimerinosN(), 0.0);
      }
    }

    double n = 0.07;
    // Setting n replaces the governing value alone; the n computed by the method remains readable
    // beside it.
    record.SetCurrentManningsN(n);
    EXPECT_DOUBLE_EQ(record.m_bedManningsN[c.selector].m_manningsN, 0.07);
    EXPECT_DOUBLE_EQ(record.m_bedManningsN[c.selector].GetLimerinosN(), limerinos);
  }
}

// The real record off the iteration: no flow, no n, and the peak flow's override.
TEST(AopDataIteration, RealRecordWithTheIterationOff) {
  AOP::ReachData record;
  record.m_overrideManningsN[2] = true;
  record.m_userManningsN[2] = 0.05;
  record.SetBedRoughnessIteration(true);
  EXPECT_EQ(record.m_currentFlow, AOP::kLowFlow);
  // The low flow is now selected and its override is off by default, so the override set for the
  // peak flow must not show.
  EXPECT_FALSE(record.GetCurrentOverrideManningsN());
  record.SetBedRoughnessIteration(false);
  double r = 1.0, s = 0.01, y = 1.2;
  EXPECT_FALSE(record.ComputeCurrentManningsN(r, s, y));
  EXPECT_DOUBLE_EQ(record.GetCurrentManningsN(), -1.0);
  // With no flow selected, the override and the user n come from the peak entry, whereas the
  // computed n above reports -1.0.
  EXPECT_TRUE(record.GetCurrentOverrideManningsN());
  EXPECT_DOUBLE_EQ(record.GetCurrentUserManningsN(), 0.05);
  // The refused computation must not have written to any of the three bed records.
  for (const AOP::ManningsNData& n : record.m_bedManningsN) EXPECT_DOUBLE_EQ(n.GetJarrettN(), 0.0);
}

TEST(AopDataIteration, OverrideAndUserNFollowTheSelectorWithPeakAsFallback) {
  ScriptedReachData reach;
  reach.m_overrideManningsN[0] = false;
  reach.m_overrideManningsN[1] = false;
  // Only the peak entry has the override on, and its user n is unique too, so a fallback to
  // another index would be caught.
  reach.m_overrideManningsN[2] = true;
  reach.m_userManningsN[0] = 0.02;
  reach.m_userManningsN[1] = 0.03;
  reach.m_userManningsN[2] = 0.06;
  struct Case {
    int selector;
    bool override;
    double userN;
  };
  const Case cases[] = {
      {0, false, 0.02}, {1, false, 0.03}, {2, true, 0.06}, {-1, true, 0.06}, {7, true, 0.06}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.selector);
    reach.m_currentFlow = c.selector;
    EXPECT_EQ(reach.GetCurrentOverrideManningsN(), c.override);
    EXPECT_DOUBLE_EQ(reach.GetCurrentUserManningsN(), c.userN);
  }
}

TEST(AopDataProfiles, SettersCopyAndIgnoreTheirOwnList) {
  using Setter = void (AOP::AOPBaseData::*)(const std::vector<double>&);
  using Member = std::vector<double> AOP::AOPBaseData::*;
  // Pairing each setter with the member it should fill lets one loop check all fifteen; a new
  // profile needs a new row here.
  struct Case {
    Setter set;
    Member list;
  };
  const Case cases[] = {
      {&AOP::AOPBaseData::SetLowShearProfile, &AOP::AOPBaseData::m_lowShearProfile},
      {&AOP::AOPBaseData::SetHighShearProfile, &AOP::AOPBaseData::m_highShearProfile},
      {&AOP::AOPBaseData::SetPeakShearProfile, &AOP::AOPBaseData::m_peakShearProfile},
      {&AOP::AOPBaseData::SetLowDepthProfile, &AOP::AOPBaseData::m_lowDepthProfile},
      {&AOP::AOPBaseData::SetHighDepthProfile, &AOP::AOPBaseData::m_highDepthProfile},
      {&AOP::AOPBaseData::SetPeakDepthProfile, &AOP::AOPBaseData::m_peakDepthProfile},
      {&AOP::AOPBaseData::SetLowVelocityProfile, &AOP::AOPBaseData::m_lowVelocityProfile},
      {&AOP::AOPBaseData::SetHighVelocityProfile, &AOP::AOPBaseData::m_highVelocityProfile},
      {&AOP::AOPBaseData::SetPeakVelocityProfile, &AOP::AOPBaseData::m_peakVelocityProfile},
      {&AOP::AOPBaseData::SetLowFrictionSlopeProfile, &AOP::AOPBaseData::m_lowFrictionSlopeProfile},
      {&AOP::AOPBaseData::SetHighFrictionSlopeProfile,
       &AOP::AOPBaseData::m_highFrictionSlopeProfile},
      {&AOP::AOPBaseData::SetPeakFrictionSlopeProfile,
       &AOP::AOPBaseData::m_peakFrictionSlopeProfile},
      {&AOP::AOPBaseData::SetLowTopWidthProfile, &AOP::AOPBaseData::m_lowTopWidthProfile},
      {&AOP::AOPBaseData::SetHighTopWidthProfile, &AOP::AOPBaseData::m_highTopWidthProfile},
      {&AOP::AOPBaseData::SetPeakTopWidthProfile, &AOP::AOPBaseData::m_peakTopWidthProfile},
  };
  int index = 0;
  for (const Case& c : cases) {
    // The rows have no names, so a failure is located by position, from 0 for low shear to 14 for
    // peak top width.
    SCOPED_TRACE(index++);
    ScriptedReachData reach;
    std::vector<double> values{1.0, 2.5, 4.0};
    (reach.*c.set)(values);
    values[0] = 99.0;  // the record holds its own copy
    EXPECT_EQ(reach.*c.list, (std::vector<double>{1.0, 2.5, 4.0}));

    (reach.*c.set)(reach.*c.list);
    // Here the argument is the member itself. A setter that cleared its list before copying would
    // empty the source as well.
    EXPECT_EQ(reach.*c.list, (std::vector<double>{1.0, 2.5, 4.0}));

    // Only the named list changes.
    int filled = 0;
    for (const Case& other : cases) {
      filled += (reach.*other.list).empty() ? 0 : 1;
    }
    // The checks above show that the right list was filled; a count of one shows that no other
    // list was filled with it.
    EXPECT_EQ(filled, 1);
  }
}

}  // namespace

}  // namespace aop_data_test_file
