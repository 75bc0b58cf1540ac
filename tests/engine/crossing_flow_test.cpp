// Discharge lists of a crossing under the three discharge methods.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/records/crossing_flow.h"

namespace crossing_flow_test_file {

namespace {

using crossingFlow::ECrossingFlow;

std::vector<double> Flows(const ECrossingFlow& flows) {
  std::vector<double> result;
  for (int i = 0; i < flows.GetNumFlows(); ++i) {
    result.push_back(flows.GetFlowFromIndex(i));
  }
  return result;
}

// Recurrence rows: 1, 2, 5, 10, 25, 50, 100, 200, 500 year, then the overtopping row.
ECrossingFlow RecurrenceWith(const std::vector<std::pair<int, double>>& rowFlows) {
  ECrossingFlow flows;
  flows.SetMethod(crossingFlow::kRecurrence);
  flows.UpdateFlowLists();
  for (const auto& rf : rowFlows) {
    flows.m_recurrenceSeries.SetYValue(rf.first, rf.second);
  }
  return flows;
}

TEST(CrossingFlowDefaults, SeriesSettingsAndElevenZeroFlows) {
  const ECrossingFlow flows;
  EXPECT_EQ(flows.m_dischargeMethod, 0);
  EXPECT_EQ(flows.m_recurrenceRowCount, 9);
  EXPECT_EQ(flows.GetNumFlows(), 12);
  EXPECT_EQ(flows.m_designSeries.GetYSize(), 12);
  EXPECT_EQ(Flows(flows), std::vector<double>(12, 0.0));
  EXPECT_EQ(flows.GetFlowNameFromIndex(11), "Overtopping");
  EXPECT_EQ(flows.GetFlowNameFromIndex(0), "");

  const XYSeries::EXYSeries* all[] = {&flows.m_designSeries, &flows.m_userSeries,
                                      &flows.m_recurrenceSeries};
  for (const XYSeries::EXYSeries* s : all) {
    EXPECT_FALSE(s->m_enableX);
    EXPECT_EQ(s->m_yName, "Flow");
    EXPECT_EQ(s->m_yUnits, "cfs");
    EXPECT_EQ(s->m_yConvert, "cms");
    EXPECT_EQ(s->m_pointCountLabel, "Number of flows:");
    EXPECT_TRUE(s->m_showNames);
    EXPECT_FALSE(s->m_enableIncremental);
    EXPECT_TRUE(s->m_enableMin);
    EXPECT_TRUE(s->m_yMustIncrease);
    EXPECT_EQ(s->m_extraSizeInArrays, 1);
    EXPECT_EQ(s->m_min, 2);
  }
  // The user list keeps its two points plus the overtopping row.
  EXPECT_EQ(flows.m_userSeries.GetYSize(), 3);
  EXPECT_EQ(flows.m_userSeries.GetNameVecEntry(2), "Overtopping");
  EXPECT_EQ(flows.m_recurrenceSeries.m_note, "Only enter values for recurrence years needed");
  EXPECT_TRUE(flows.m_recurrenceSeries.m_showBlanksNotZeros);
  EXPECT_FALSE(flows.m_designSeries.m_showBlanksNotZeros);
  EXPECT_TRUE(flows.m_designSeries.m_note.empty());
  EXPECT_EQ(flows.m_recurrenceSeries.GetYSize(), 10);
  EXPECT_EQ(flows.m_recurrenceSeries.GetNameVecEntry(6), "100 year");
  EXPECT_EQ(flows.m_recurrenceSeries.GetNameVecEntry(9), "Overtopping");
  EXPECT_TRUE(flows.m_recurrenceSeries.m_viewNameOnly);
  EXPECT_FALSE(flows.m_recurrenceSeries.m_enableSizing);
}

TEST(CrossingFlowMinDesignMax, StepsAndDesignFlowPlacement) {
  struct Case {
    const char* what;
    double minimum;
    double design;
    double maximum;
    int designStep;  // the step the design flow replaces
  };
  const Case cases[] = {
      {"design on a step", 100.0, 250.0, 600.0, 3},
      {"tie goes to the later step", 0.0, 25.0, 100.0, 3},
      {"design above the maximum", 0.0, 700.0, 600.0, 9},
      {"design equal to the maximum", 0.0, 600.0, 600.0, 10},
      {"design below the minimum", 100.0, 40.0, 600.0, 0},
      {"nearer step wins", 0.0, 31.0, 100.0, 3},
      {"a later step up to 0.001 farther still wins", 0.0, 14.9996, 100.0, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ECrossingFlow flows;
    flows.m_minimumFlow = c.minimum;
    flows.m_designFlow = c.design;
    flows.m_maximumFlow = c.maximum;
    flows.UpdateFlowLists();
    ASSERT_EQ(flows.GetNumFlows(), 12);
    for (int i = 0; i < 11; ++i) {
      const double step = c.minimum + (c.maximum - c.minimum) / 10.0 * i;
      EXPECT_NEAR(flows.GetFlowFromIndex(i), i == c.designStep ? c.design : step, 1e-9)
          << "step " << i;
    }
    EXPECT_EQ(flows.GetFlowNameFromIndex(11), "Overtopping");
    EXPECT_FALSE(flows.HasDischargeNames());
  }
}

TEST(CrossingFlowRecurrence, CountsOnlyRowsWithFlows) {
  ECrossingFlow flows = RecurrenceWith({{3, 300.0}, {5, 500.0}, {6, 650.0}});
  EXPECT_EQ(flows.GetNumFlows(), 4);
  EXPECT_EQ(Flows(flows), (std::vector<double>{300.0, 500.0, 650.0, 0.0}));
  EXPECT_EQ(flows.GetFlowNameFromIndex(0), "10 year");
  EXPECT_EQ(flows.GetFlowNameFromIndex(1), "50 year");
  EXPECT_EQ(flows.GetFlowNameFromIndex(2), "100 year");
  EXPECT_EQ(flows.GetFlowNameFromIndex(4), "");
  EXPECT_TRUE(flows.HasDischargeNames());

  // The overtopping row is flow number 3 whether it held a flow before or not.
  flows.SetFlowFromIndex(3, 800.0);
  EXPECT_DOUBLE_EQ(flows.m_recurrenceSeries.m_yValues[9], 800.0);
  EXPECT_DOUBLE_EQ(flows.GetFlowFromIndex(3), 800.0);
  EXPECT_EQ(flows.GetFlowNameFromIndex(3), "Overtopping");
  flows.SetFlowFromIndex(3, 900.0);
  EXPECT_DOUBLE_EQ(flows.m_recurrenceSeries.m_yValues[9], 900.0);
  EXPECT_EQ(flows.GetNumFlows(), 4);

  // Past the filled rows the write still lands in the overtopping row only.
  flows.SetFlowFromIndex(7, 950.0);
  EXPECT_EQ(Flows(flows), (std::vector<double>{300.0, 500.0, 650.0, 950.0}));

  // A listed flow number writes its own row.
  flows.SetFlowFromIndex(1, 520.0);
  EXPECT_DOUBLE_EQ(flows.m_recurrenceSeries.m_yValues[5], 520.0);

  const ECrossingFlow empty = RecurrenceWith({});
  EXPECT_EQ(empty.GetNumFlows(), 1);
  EXPECT_DOUBLE_EQ(empty.GetFlowFromIndex(0), 0.0);

  // A row at 0.001 is an empty recurrence interval.
  const ECrossingFlow tiny = RecurrenceWith({{0, 0.001}, {1, 0.0011}});
  EXPECT_EQ(tiny.GetNumFlows(), 2);
  EXPECT_DOUBLE_EQ(tiny.GetFlowFromIndex(0), 0.0011);
}

TEST(CrossingFlowLookup, IndexFromFlow) {
  ECrossingFlow minMax;
  minMax.m_minimumFlow = 100.0;
  minMax.m_designFlow = 250.0;
  minMax.m_maximumFlow = 600.0;
  minMax.UpdateFlowLists();
  const ECrossingFlow recurrence = RecurrenceWith({{3, 300.0}, {5, 500.0}, {6, 650.0}});

  struct Case {
    const char* what;
    const ECrossingFlow* flows;
    double q;
    int expected;
  };
  const Case cases[] = {
      {"exact", &minMax, 150.0, 1},
      {"0.0005 above", &minMax, 200.0005, 2},
      {"0.0005 below", &minMax, 599.9995, 10},
      {"0.002 away", &minMax, 300.002, -1},
      {"not listed", &minMax, 175.0, -1},
      {"recurrence counts only rows with flows", &recurrence, 500.0, 1},
      {"recurrence, third flow", &recurrence, 650.0004, 2},
      {"recurrence empty rows are not candidates", &recurrence, 0.0, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.flows->GetIndexFromFlow(c.q), c.expected);
  }
}

TEST(CrossingFlowMethods, UserListAndUnknownMethod) {
  ECrossingFlow flows;
  flows.SetMethod(crossingFlow::kUserDefined);
  flows.m_userSeries.SetSize(3);
  flows.m_userSeries.SetYValues({40.0, 80.0, 120.0, 0.0});
  flows.SetFlowNameAtRow(1, "Design storm");
  flows.UpdateFlowLists();
  EXPECT_EQ(flows.GetNumFlows(), 4);
  EXPECT_EQ(Flows(flows), (std::vector<double>{40.0, 80.0, 120.0, 0.0}));
  EXPECT_EQ(flows.GetFlowNameFromIndex(3), "Overtopping");
  EXPECT_TRUE(flows.HasDischargeNames());
  EXPECT_EQ(flows.GetFlowTextFromIndex(2), "120");
  flows.SetFlowFromIndex(3, 150.5);
  EXPECT_EQ(flows.GetFlowTextFromIndex(3), "150.5");
  EXPECT_DOUBLE_EQ(flows.GetFlowFromIndex(4), 0.0);
  EXPECT_DOUBLE_EQ(flows.GetFlowFromIndex(-1), 0.0);
  EXPECT_EQ(flows.GetActiveSeries().GetYSize(), 4);

  flows.SetMethod(7);
  EXPECT_EQ(flows.GetNumFlows(), 0);
  EXPECT_EQ(flows.GetFlowNameFromIndex(0), "");
  EXPECT_EQ(flows.GetIndexFromFlow(40.0), -1);
  EXPECT_EQ(flows.GetActiveSeries().GetYSize(), flows.m_designSeries.GetYSize());
  EXPECT_EQ(flows.GetActiveSeries().GetYSize(), 12);
  XYSeries::EXYSeries replacement;
  flows.SetActiveSeries(replacement);
  flows.SetFlowAtRow(0, 5.0);
  EXPECT_EQ(flows.m_designSeries.GetYSize(), 12);
  EXPECT_EQ(flows.m_userSeries.GetYSize(), 4);
  EXPECT_DOUBLE_EQ(flows.m_designSeries.m_yValues[0], 0.0);
}

TEST(CrossingFlowMethods, LeavingRecurrenceTidiesTheDesignList) {
  ECrossingFlow flows;
  flows.m_dischargeMethod = crossingFlow::kRecurrence;
  // Design list points: 0, 20, 0, 35 with names; the user list has a zero to keep.
  flows.m_designSeries.SetSize(4);
  flows.m_designSeries.SetYValues({0.0, 20.0, 0.0, 35.0, 0.0});
  flows.m_designSeries.SetNameVec({"a", "b", "c", "d", "Overtopping"});
  flows.m_userSeries.SetYValues({10.0, 0.0, 0.0});

  flows.SetMethod(crossingFlow::kUserDefined);
  EXPECT_EQ(flows.m_dischargeMethod, 1);
  EXPECT_EQ(flows.m_designSeries.GetNumPoints(), 3);
  EXPECT_EQ(flows.m_designSeries.m_yValues, (std::vector<double>{0.0, 20.0, 35.0, 0.0}));
  EXPECT_EQ(flows.m_designSeries.m_nameVec, (std::vector<std::string>{"a", "b", "d", ""}));
  EXPECT_EQ(flows.m_userSeries.m_yValues, (std::vector<double>{10.0, 0.0, 0.0}));

  // Switching to the user method from another method tidies the user list.
  flows.m_dischargeMethod = crossingFlow::kMinDesignMax;
  flows.SetMethod(crossingFlow::kUserDefined);
  EXPECT_EQ(flows.m_userSeries.m_yValues, (std::vector<double>{10.0, 0.0}));
}

TEST(CrossingFlowMethods, SetNumFlowsSizesAllThreeLists) {
  ECrossingFlow flows;
  flows.SetNumFlows(14);
  for (const XYSeries::EXYSeries* s :
       {&flows.m_designSeries, &flows.m_userSeries, &flows.m_recurrenceSeries}) {
    EXPECT_EQ(s->GetNumPoints(), 14);
    EXPECT_EQ(s->GetYSize(), 15);
  }
  // The former overtopping rows became ordinary rows without the name.
  EXPECT_EQ(flows.m_designSeries.GetNameVecEntry(11), "");
  EXPECT_EQ(flows.m_userSeries.GetNameVecEntry(2), "");
  EXPECT_EQ(flows.m_recurrenceSeries.GetNameVecEntry(9), "");
  EXPECT_EQ(flows.m_recurrenceSeries.GetNameVecEntry(8), "500 year");
}

TEST(CrossingFlowMethods, AssignmentCopiesEverything) {
  ECrossingFlow source = RecurrenceWith({{2, 75.0}});
  source.m_minimumFlow = 3.0;
  ECrossingFlow target;
  target = source;
  source.m_recurrenceSeries.SetYValue(2, 1.0);
  EXPECT_EQ(target.m_dischargeMethod, 2);
  EXPECT_DOUBLE_EQ(target.m_minimumFlow, 3.0);
  EXPECT_DOUBLE_EQ(target.GetFlowFromIndex(0), 75.0);
  EXPECT_EQ(target.GetFlowNameFromIndex(0), "5 year");
}

}  // namespace

}  // namespace crossing_flow_test_file
