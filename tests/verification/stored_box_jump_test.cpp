// Stored case South Dakota Box Culvert (culvert list entry 8): a 5 x 5 ft box of shape 11, n 0.012,
// 100 ft at a slope of 0.03 (inverts 100 and 97 ft), its tailwater a 10 ft rectangular channel.
// Shape 11's sections are span by rise, as a code-2 box's, so its jet's sequent depths are the
// box's: y2 = y1 / 2 (sqrt(1 + 8 Fr^2) - 1). Its sequent depths once came from the outline
// calculator of a shape without points, which gives back the depth itself: no jump ever held in
// the barrel, and every steep flow left the jet at the outlet (S2n).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/crossing/crossing.h"
#include "verification/crossing/case_framework.h"
#include "verification/crossing/case_lists.h"
#include "verification/crossing/case_run.h"

namespace stored_box_jump_test_file {

namespace {

namespace cc = crossingCases;

struct Row {
  double flow = 0;
  std::string type;
  double outletDepth = 0;
  double outletVelocity = 0;
};

std::vector<Row>& Rows() {
  static std::vector<Row> rows;
  return rows;
}

void Keep(const ECrossing& x) {
  const EQV7Output& o = x.m_output;
  Rows().clear();
  for (int i = 0; i < o.m_crossingFlow.GetNumFlows(); ++i) {
    const auto r = static_cast<std::size_t>(i);
    Row row;
    row.flow = o.m_crossingFlow.GetFlowFromIndex(i);
    if (r < o.m_flowTypeTextTable.size() && !o.m_flowTypeTextTable[r].empty())
      row.type = o.m_flowTypeTextTable[r][0];
    if (r < o.m_TDOUT.size() && !o.m_TDOUT[r].empty()) row.outletDepth = o.m_TDOUT[r][0];
    if (r < o.m_TVEL.size() && !o.m_TVEL[r].empty()) row.outletVelocity = o.m_TVEL[r][0];
    Rows().push_back(row);
  }
}

TEST(StoredBoxJump, TheJetMeetsTheTailwaterByTheBoxsSequentDepths) {
  cc::SetResultsFilePath("/dev/null");
  cc::SetAnalysedCrossingObserver(Keep);
  cc::BeginCase("culvert", 8, "South Dakota Box Culvert");
  cc::CaseSouthDakotaBox8();
  cc::EndCase();
  cc::SetAnalysedCrossingObserver(nullptr);
  cc::SetResultsFilePath("");
  ASSERT_GE(Rows().size(), 11u);

  // Flows 1-5: the tailwater stands under the jet's sequent depth at the outlet, the jet leaves
  // (S2n). Flow 5, 100 cfs: the jet leaves at 1.277 ft, 15.65 ft/s, Fr 2.442, sequent
  // 0.639 (sqrt(1 + 8 x 2.442^2) - 1) = 3.82 ft over a tailwater of 3.816 ft.
  for (std::size_t f = 1; f <= 5; ++f) {
    SCOPED_TRACE(Rows()[f].flow);
    EXPECT_EQ(Rows()[f].type, "S2n");
  }
  // Flows 9 and 10, 180 and 200 cfs under tailwaters of 5.913 and 6.413 ft, over the 5 ft
  // crown. The jet would leave at 2.036 and 2.215 ft (Fr 2.18, 2.14), sequent depths 5.35 and
  // 5.68 ft, under the tailwater: it cannot leave. The pressure line climbs from the outlet at
  // S - Sf = 0.03 - 0.0025 (V 7.2 ft/s, R 1.25 ft) and 0.03 - 0.0031 (V 8.0 ft/s) and meets the
  // crown 0.913 / 0.0275 = 33.2 and 1.413 / 0.0269 = 52.5 ft from the outlet. By momentum,
  // M = Q^2 / (g A) + A ybar, a jet of 2.175 ft there (direct step from critical depth at the
  // inlet) holds M = 104.4 against the full section's 102.8 at the crown (180 cfs), 2.494 ft
  // holds 115.3 against 112.2 (200 cfs): the jet beats the crown. Its conjugate head meets the
  // pressure line 3.2 and 6.6 ft further down, at 5.09 and 5.18 ft: the jump stands in the full
  // reach with its head above the crown, which seals the barrel. The barrel runs full under
  // outlet control: outlet 5 ft, V = Q / 25 ft^2.
  // (Flows 6-8, 120-160 cfs, hold their toes in the barrel too, 4-17 ft short of the outlet,
  // but the jump's length, 19-21 ft by the box's 220 y1 tanh((Fr - 1) / 22), carries it past the
  // outlet, and the jet is taken to leave the barrel.)
  for (std::size_t f = 9; f <= 10; ++f) {
    const Row& r = Rows()[f];
    SCOPED_TRACE(r.flow);
    EXPECT_EQ(r.type, "FFf");
    EXPECT_NEAR(r.outletDepth, 5.0, 0.001);
    EXPECT_NEAR(r.outletVelocity, r.flow / 25.0, 0.001);
  }
}

}  // namespace

}  // namespace stored_box_jump_test_file
