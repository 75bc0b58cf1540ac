// The stored circular reference case with the generated shape database: a 1.5 ft
// concrete pipe, square edge in a headwall, inlet (0, 1420.8), outlet (82.8, 1418.06).
// Inlet control governs every flow of the case, so its headwater row is the
// inlet-control elevation.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "crossing_fixtures.h"
#include "engine/barrel/culvert_calcs.h"
#include "engine/barrel/shape_db_apply.h"
#include "engine/records/qv7_output.h"
#include "foundation/shape_db/shape_db.h"
#include "scripted_messages.h"

namespace inlet_control_circle_case_test_file {

namespace {

const std::string kShapeDbPath = std::string(QV7_BINARY_DIR) + "/bin/ShapeDB.dat";

class CircleCase : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetShapeDatabase();
    LoadShapeDatabaseFrom(kShapeDbPath);
    ASSERT_EQ(g_shapeDatabase.size(), 11u) << "no generated database at " << kShapeDbPath;
    EXPECT_TRUE(m_messages.calls().empty());

    c = qv7test::CircularCulvert("", 1.5, 1420.8, 1418.06, 82.8);
    c.m_originalShapeCode = 1;
    ASSERT_TRUE(SelectInletCoefficients(c));
    c.ComputeSiteGeometry(out, 0, true);
    c.PrepareTables(out, 0.0);
  }
  void TearDown() override { ResetShapeDatabase(); }

  double Elevation(double q) {
    c.m_barrelFlow = q;
    out.m_currentInletControlDepth = 0.0;
    c.ComputeInletControlHeadwater(out);
    return out.m_inletInvertElev[0] + out.m_currentInletControlDepth;
  }

  qv7test::ScriptedMessages m_messages;
  EQV7CulvertCalcs c;
  EQV7Output out;
};

TEST_F(CircleCase, InletControlElevationsMatchTheStoredHeadwaters) {
  const double flows[] = {0.72, 1.44, 2.16, 2.88, 3.6, 4.32, 5.04, 5.6, 6.48, 7.2};
  const double expected[] = {1421.22, 1421.4,  1421.55, 1421.7,  1421.84,
                             1421.96, 1422.08, 1422.17, 1422.32, 1422.45};
  for (size_t i = 0; i < std::size(flows); ++i)
    EXPECT_NEAR(Elevation(flows[i]), expected[i], 0.01) << "flow " << flows[i] << " cfs";
}

TEST_F(CircleCase, MiddleRangeIsTheDatabasePolynomial) {
  // The database row itself: HW/D = sum a_k X^k - KS S, X = Q / D^2.5.
  const auto& rows =
      g_shapeDatabase[0].m_materials[0].m_entranceTypes[0].m_inlets[0].m_polynomialCoefficients;
  ASSERT_EQ(rows.size(), 8u);
  const double s = 2.74 / 82.8, d = 1.5;
  int checked = 0;
  for (double q : {0.72, 1.44, 2.16, 2.88, 3.6, 4.32, 5.04, 5.6, 6.48, 7.2}) {
    if (q < c.m_lowFlowLimit || q > c.m_orificeFlowLimit) continue;
    const double x = q / std::pow(d, 2.5);
    double hwd = 0.0, xk = 1.0;
    for (int k = 0; k < 6; ++k, xk *= x) hwd += rows[2 + k].m_values[0] * xk;
    hwd -= rows[1].m_values[0] * s;
    EXPECT_NEAR(Elevation(q), 1420.8 + hwd * d, 1e-9) << q;
    ++checked;
  }
  EXPECT_GE(checked, 5);
}

TEST_F(CircleCase, EveryEmbedmentPercentListsEveryInlet) {
  for (const ShapeDbShape& shape : g_shapeDatabase) {
    size_t needed = 0;
    for (const ShapeDbMaterial& m : shape.m_materials)
      if (!m.m_entranceTypes.empty())
        needed = std::max(needed, m.m_entranceTypes[0].m_inlets.size());
    for (const ShapeDbDimension& dim : shape.m_dimensions) {
      if (dim.m_name != "Embedment Depth") continue;
      ASSERT_EQ(dim.m_inletsByPercent.size(), dim.m_percents.size()) << shape.m_name;
      for (size_t p = 0; p < dim.m_inletsByPercent.size(); ++p)
        EXPECT_GE(dim.m_inletsByPercent[p].size(), needed)
            << shape.m_name << " percent " << dim.m_percents[p];
    }
  }
}

}  // namespace

}  // namespace inlet_control_circle_case_test_file
