// The five-diameter gradation: its fixed table, lookup of rows by name, the editors it
// opens (scripted here), the diameters derived from D50, and the cohesive-soil classes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "aop_data/aop_gradation_data.h"
#include "scripted_aop_editors.h"

namespace gradation_test_file {

namespace {

using AOP::AOPGradationData;

// Row order matters: the default table and the view are both compared with this list element by
// element, and row 2 is D50.
const std::vector<std::string> kNames{"D5", "D16", "D50", "D84", "D95"};

// Pins the state a new record starts in: five named rows with fixed fractions, no diameters yet,
// and a table whose names and y values are for viewing only.
TEST(AopGradation, DefaultTableHasFiveFixedRows) {
  AOPGradationData g;
  const XYSeries::EXYSeries& t = g.m_gradationTable;
  EXPECT_EQ(t.GetNumPoints(), 5);
  EXPECT_EQ(t.m_nameVec, kNames);
  EXPECT_EQ(t.m_yValues, (std::vector<double>{0.05, 0.16, 0.5, 0.84, 0.95}));
  EXPECT_EQ(t.m_xValues, std::vector<double>(5, 0.0));
  EXPECT_TRUE(t.m_showNames);
  EXPECT_FALSE(t.m_enableSizing);
  EXPECT_FALSE(t.m_enableIncremental);
  EXPECT_TRUE(t.m_viewNameOnly);
  EXPECT_TRUE(t.m_viewYOnly);
  EXPECT_FALSE(t.m_viewOnly);
  EXPECT_EQ(t.m_xName, "Sediment Diameter Particle");
  EXPECT_EQ(t.m_yName, "Percent Passing (0.0-1.0)");
  EXPECT_EQ(t.m_xUnits, "in");
  EXPECT_EQ(t.m_xConvert, "mm");
  EXPECT_EQ(t.m_yUnits, "%");
  EXPECT_EQ(t.m_yConvert, "%");
  EXPECT_TRUE(t.m_logX);

  // The second table starts without rows, since ShowDValues fills it on demand. It shares the axis
  // name and the log x axis with the first.
  const XYSeries::EXYSeries& view = g.m_dValueView;
  EXPECT_EQ(view.GetNumPoints(), 0);
  EXPECT_FALSE(view.m_viewYOnly);
  EXPECT_TRUE(view.m_viewNameOnly);
  EXPECT_TRUE(view.m_logX);
  EXPECT_EQ(view.m_xName, t.m_xName);

  // Reading back an untouched table succeeds, and its zeros become the diameters.
  EXPECT_TRUE(g.UpdateDValuesFromSeries());
  for (double d : {g.m_d5, g.m_d16, g.m_d50, g.m_d84, g.m_d95}) EXPECT_DOUBLE_EQ(d, 0.0);
}

// Rows are found by exact name: a reordered table maps correctly, "d50" is not D50, and
// a diameter without its row keeps its value either way.
TEST(AopGradation, RowsMapByExactName) {
  AOPGradationData g;
  // A marker value: the table below has no row named exactly "D50", so 7.0 must survive the
  // update.
  g.m_d50 = 7.0;
  XYSeries::EXYSeries& t = g.m_gradationTable;
  t.SetNameVec({"D95", "d50", "D5", "D84", "D16"});
  t.SetXValues({9.5, 5.0, 0.5, 8.4, 1.6});
  EXPECT_TRUE(g.UpdateDValuesFromSeries());
  EXPECT_DOUBLE_EQ(g.m_d5, 0.5);
  EXPECT_DOUBLE_EQ(g.m_d16, 1.6);
  EXPECT_DOUBLE_EQ(g.m_d50, 7.0);
  EXPECT_DOUBLE_EQ(g.m_d84, 8.4);
  EXPECT_DOUBLE_EQ(g.m_d95, 9.5);

  // The way back goes by name too. D95 lands in row 0 and D5 in row 2, while the "d50" row keeps
  // its 5.0 although m_d50 holds 7.0.
  g.m_d5 = 0.25;
  g.m_d95 = 12.0;
  EXPECT_TRUE(g.UpdateSeriesFromDValues());
  EXPECT_EQ(t.m_xValues, (std::vector<double>{12.0, 5.0, 0.25, 8.4, 1.6}));

  // A row beyond the table's x values is skipped, not read.
  t.m_xValues.resize(2);
  t.m_enableX = false;  // the y count alone makes the five points
  // Zero replaces the 8.4 read earlier. D84 sits in row 3, past the two x values left, so it must
  // stay 0, while D95 in row 0 is still read as 12.0.
  g.m_d84 = 0.0;
  EXPECT_TRUE(g.UpdateDValuesFromSeries());
  EXPECT_DOUBLE_EQ(g.m_d84, 0.0);
  EXPECT_DOUBLE_EQ(g.m_d95, 12.0);
}

// With D50 = 3.0 the expected D16, D84 and D95 are 0.1, 1.4 and 1.9 times D50: 0.3, 4.2 and 5.7.
// D50 itself must not move.
TEST(AopGradation, DeriveFromD50) {
  AOPGradationData g;
  g.m_d50 = 3.0;
  g.DeriveFromD50();
  EXPECT_DOUBLE_EQ(g.m_d5, 0.006562);
  EXPECT_DOUBLE_EQ(g.m_d16, 0.3);
  EXPECT_DOUBLE_EQ(g.m_d50, 3.0);
  EXPECT_DOUBLE_EQ(g.m_d84, 4.2);
  EXPECT_DOUBLE_EQ(g.m_d95, 5.7);
}

TEST(AopGradation, EditReadsTheTableBackOnOkAndOnCancel) {
  qv7test::ScriptedAopEditors editors;
  AOPGradationData g;
  g.m_gradationTable.m_seriesName = "Streambed Gradation";
  g.m_gradationTable.m_viewOnly = true;
  g.m_gradationTable.SetXValues({0.1, 0.2, 0.3, 0.9, 1.2});
  // The answer is queued before the editor opens. It changes row 2, D50, from 0.3 to 0.5 and says
  // OK, so only that diameter differs from the values put in above.
  editors.ExpectSeriesOk([](XYSeries::EXYSeries& s) { s.SetXValue(2, 0.5); });
  EXPECT_TRUE(g.EditGradation());
  ASSERT_EQ(editors.seriesShown().size(), 1u);
  EXPECT_FALSE(editors.seriesShown()[0].m_viewOnly);  // editable when shown
  EXPECT_EQ(editors.seriesShown()[0].GetSeriesName(), "Streambed Gradation");
  EXPECT_DOUBLE_EQ(g.m_d50, 0.5);
  EXPECT_DOUBLE_EQ(g.m_d5, 0.1);
  EXPECT_DOUBLE_EQ(g.m_d16, 0.2);
  EXPECT_DOUBLE_EQ(g.m_d84, 0.9);
  EXPECT_DOUBLE_EQ(g.m_d95, 1.2);

  // Cancel drops the edit; the diameters are what the table holds.
  g.m_d84 = 4.0;
  // The 4.0 in m_d84 never reached the table, so the read-back replaces it with the row's 0.9 even
  // though the edit answers false. The 2.0 typed for D50 is lost.
  editors.ExpectSeriesCancel([](XYSeries::EXYSeries& s) { s.SetXValue(2, 2.0); });
  EXPECT_FALSE(g.EditGradation());
  EXPECT_DOUBLE_EQ(g.m_d50, 0.5);
  EXPECT_DOUBLE_EQ(g.m_d84, 0.9);
}

// No scripted editors are installed here, so both dialogs answer as if cancelled.
TEST(AopGradation, HeadlessEditAnswersCancelAndChangesNothing) {
  AOPGradationData g;
  g.m_gradationTable.SetXValues({0.1, 0.2, 0.3, 0.9, 1.2});
  // Brings the diameters in line with the table first, so that a read-back on cancel leaves D50 at
  // 0.3.
  g.UpdateDValuesFromSeries();
  const std::vector<double> table = g.m_gradationTable.m_xValues;
  EXPECT_FALSE(g.EditGradation());
  EXPECT_FALSE(g.ShowDValues());
  EXPECT_EQ(g.m_gradationTable.m_xValues, table);
  EXPECT_DOUBLE_EQ(g.m_d50, 0.3);
}

// The view takes its x values from the diameters. The gradation table is still all zeros here, so
// it cannot be their source.
TEST(AopGradation, ShowDValuesFillsTheReadOnlyTable) {
  qv7test::ScriptedAopEditors editors;
  AOPGradationData g;
  g.m_d5 = 0.04;
  g.m_d16 = 0.07;
  g.m_d50 = 0.148;
  g.m_d84 = 0.636;
  g.m_d95 = 0.935;
  // OK without an edit.
  editors.ExpectSeriesOk(nullptr);
  EXPECT_TRUE(g.ShowDValues());
  const XYSeries::EXYSeries& view = g.m_dValueView;
  EXPECT_TRUE(view.m_viewOnly);
  EXPECT_EQ(view.m_nameVec, kNames);
  EXPECT_EQ(view.m_xValues, (std::vector<double>{0.04, 0.07, 0.148, 0.636, 0.935}));
  EXPECT_EQ(view.m_yValues, (std::vector<double>{0.05, 0.16, 0.5, 0.84, 0.95}));
  ASSERT_EQ(editors.seriesShown().size(), 1u);
  EXPECT_TRUE(editors.seriesShown()[0].m_viewOnly);
}

TEST(CohesiveSoil, ClassCoefficientsByPlasticityIndex) {
  struct Case {
    int soilClass;
    double pi;
    double c[6];
  };
  // Each row gives the class, the plasticity index and then c1 to c6 in order. Class 1 appears on
  // both sides of a change of set: c3 is 0.119 at an index of 25 but 42.9 at 20.
  const Case cases[] = {
      {1, 25.0, {0.0, 0.0, 0.119, 1.42, -0.61, 1.0}},
      {1, 20.0, {0.0477, 2.86, 42.9, 1.42, -0.61, 0.001}},
      {0, 10.0, {1.07, 14.3, 47.7, 1.42, -0.61, 1e-4}},
      {6, 35.0, {0.0, 0.0, 0.058, 1.38, -0.373, 1.0}},
      {7, 5.0, {0.0, 0.0, 0.097, 1.38, -0.373, 1.0}},  // CH: one set at any PI
      {7, 40.0, {0.0, 0.0, 0.097, 1.38, -0.373, 1.0}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.soilClass << " PI " << k.pi);
    AOP::CohesiveSoilData soil;
    // The index goes in before the class, because SetSoilClass picks the coefficients by the index
    // the record holds at that moment.
    soil.m_plasticityIndex = k.pi;
    soil.SetSoilClass(k.soilClass);
    EXPECT_EQ(soil.m_soilClass, k.soilClass);
    const double got[6] = {soil.m_c1, soil.m_c2, soil.m_c3, soil.m_c4, soil.m_c5, soil.m_c6};
    for (int i = 0; i < 6; ++i) EXPECT_DOUBLE_EQ(got[i], k.c[i]) << "c" << i + 1;
  }
  EXPECT_EQ(AOP::CohesiveSoilData::GetSoilClassName(7),
            "Inorganic clays of high plasticity, fat clays");
}

// Class 7 is the last one with coefficients in the cases above, so 8 is the first index past it,
// and -1 lies below the table.
TEST(CohesiveSoil, ClassOutsideTheTableStoresOnlyTheIndex) {
  for (int k : {9, 8, -1}) {
    AOP::CohesiveSoilData soil;
    soil.m_plasticityIndex = 25.0;
    // Loads a known set first (c3 = 0.119, c6 = 1.0). The call with the outside class must leave
    // it standing, so the stored class and the coefficients no longer belong together.
    soil.SetSoilClass(1);
    soil.SetSoilClass(k);
    EXPECT_EQ(soil.m_soilClass, k);
    EXPECT_DOUBLE_EQ(soil.m_c3, 0.119);
    EXPECT_DOUBLE_EQ(soil.m_c6, 1.0);
  }
}

}  // namespace

}  // namespace gradation_test_file
