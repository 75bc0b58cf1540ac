// The bundled AOP project's low-flow crossing has no bed gradation, and one of its reach's
// two gradations is left empty: the report says so where a value needs one and shows the
// shear the flow applies, which needs none: the largest boundary shear 62.4 R Sf along the
// barrel, never below 62.4 y S0 of uniform flow at the profile's shallowest depth.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "aop_data/low_flow_data.h"
#include "aop_data/reach_data.h"
#include "aop_report_fixture.h"
#include "engine/crossing/flow_balance.h"
#include "foundation/text/text_helpers.h"
#include "foundation/settings/computation_settings.h"
#include "project/project_file.h"
#include "project/project_store.h"

namespace missing_gradation_test_file {

namespace {

using namespace aopreport;

const std::string kExample = std::string(QV7_SOURCE_DIR) + "/examples/aop/aop_crossings.qv7";

class MissingGradation : public SectionWriter {
 protected:
  void SetUp() override {
    SectionWriter::SetUp();
    ResetStore();
  }
  void TearDown() override {
    ResetStore();
    SectionWriter::TearDown();
  }
  static void ResetStore() {
    ResetProjectStore();
    ResetProjectCards();
    ResetComputationSettings();
    ResetQBalanceCounters();
  }
  static bool Has(const std::vector<std::string>& lines, const std::string& text) {
    return std::find(lines.begin(), lines.end(), "WRITE_PARAGRAPH\t\"" + text + "\"") !=
           lines.end();
  }
};

TEST_F(MissingGradation, LowFlowBedWithoutGradationShowsNoVerdictAndTheAppliedShear) {
  ASSERT_TRUE(daReadQV7ProjectFile(kExample, false));
  ASSERT_EQ(GetCrossingCount(), 2);
  ECrossing& crossing = g_crossings[1];
  ASSERT_TRUE(crossing.m_output.m_lowFlowData);
  AOP::LowFlowData& d = *crossing.m_output.m_lowFlowData;
  d.m_crossing = &crossing;
  ASSERT_FALSE(d.HasBedGradation());
  d.m_computed = false;
  d.Compute();
  // The flow's own shear is there without the gradation: the largest of its boundary-shear
  // list, and at least gamma y S0 of uniform flow at the shallowest depth of the profile,
  // as the drawdown to the free outlet only steepens the friction slope.
  ASSERT_FALSE(d.m_highShearProfile.empty());
  const double largest =
      *std::max_element(d.m_highShearProfile.begin(), d.m_highShearProfile.end());
  const double shallowest =
      *std::min_element(d.m_highDepthProfile.begin(), d.m_highDepthProfile.end());
  const double slope = (94.18 - 93.95) / (283.0 - 237.0);
  EXPECT_DOUBLE_EQ(d.GetMaxShearAppliedQh(), largest);
  EXPECT_GE(d.GetMaxShearAppliedQh(), 62.4 * shallowest * slope);

  const std::vector<std::string> lines =
      Lines(Write({}, [&](EReportWriter& w) { d.WriteReportGradations(w); }));
  EXPECT_TRUE(Has(lines, "Bed Stability under High Flow: no gradation given"));
  EXPECT_TRUE(Has(lines, "Bed Stability under Peak Flow: no gradation given"));
  EXPECT_TRUE(Has(lines, "Shear Permissible to Culvert Bed's Upper Layer: no gradation given"));
  EXPECT_TRUE(Has(lines, "Shear Applied to Culvert Bed under High Flow: " +
                             DoubleToStringFixed(largest, 2) + " lb/ft\u00B2"));
  for (const char* verdict : {"Bed is Stable under High Flow", "Bed is NOT Stable under High Flow",
                              "Bed is Stable under Peak Flow", "Bed is NOT Stable under Peak Flow"})
    EXPECT_FALSE(Has(lines, verdict)) << verdict;
}

TEST_F(MissingGradation, EmptyReachGradationIsNamedAsSuch) {
  ASSERT_TRUE(daReadQV7ProjectFile(kExample, false));
  ECrossing& crossing = g_crossings[0];
  ASSERT_TRUE(crossing.m_output.m_reachData);
  AOP::ReachData& r = *crossing.m_output.m_reachData;
  r.m_crossing = &crossing;
  ASSERT_EQ(r.m_numReachGradations, 2);
  ASSERT_GT(r.m_reachGradations[0].m_d50, 0.0);
  ASSERT_EQ(r.m_reachGradations[1].m_d50, 0.0);
  r.m_computed = false;
  r.Compute();  // as the report does before its sections
  const std::vector<std::string> lines =
      Lines(Write({}, [&](EReportWriter& w) { r.WriteReportGradations(w); }));
  EXPECT_TRUE(Has(lines, "\tD50: " + DoubleToStringFixed(r.m_reachGradations[0].m_d50, 4) + " in"));
  EXPECT_TRUE(Has(lines, "\tD50 and D84: no gradation given"));
  EXPECT_FALSE(Has(lines, "\tD50: 0.0000 in"));
}

// A reach record whose culvert bed has no gradation: no verdict and no permissible shear in
// the reach data section, the applied shears as computed.
TEST_F(MissingGradation, ReachDataWithoutABedGradationShowsNoVerdict) {
  AOP::ReachData r = ReachFixture(false, false);
  r.m_upperBedGradation = AOP::AOPGradationData();
  const std::vector<std::string> lines =
      Lines(Write({}, [&](EReportWriter& w) { r.WriteReportReachData(w); }));
  for (const char* text : {"Bed Stability under High Flow: no gradation given",
                           "Bed Mobility under High Flow: no gradation given",
                           "Shear Permissible to Culvert Bed's Upper Layer: no gradation given",
                           "Bed Stability under Peak Flow: no gradation given",
                           "Shear Applied to Culvert Bed under High Flow: 0.75 lb/ft\u00B2"})
    EXPECT_TRUE(Has(lines, text)) << text;
  // The upper layer's verdicts; a designed lower layer keeps its own.
  for (const std::string& line : lines) {
    EXPECT_EQ(line.find("\"Bed is"), std::string::npos) << line;
    EXPECT_EQ(line.find("\"Bed Mobility is"), std::string::npos) << line;
  }
}

}  // namespace

}  // namespace missing_gradation_test_file
