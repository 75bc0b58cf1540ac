// The reduced low-flow form of an elliptical barrel (generated shape database size),
// worked by hand from the barrel's own depth table.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/barrel/culvert_calcs.h"
#include "engine/barrel/shape_db_apply.h"
#include "engine/records/qv7_output.h"
#include "foundation/shape_db/shape_db.h"
#include "scripted_messages.h"

namespace inlet_control_elliptical_test_file {

namespace {

const std::string kShapeDbPath = std::string(QV7_BINARY_DIR) + "/bin/ShapeDB.dat";

TEST(EllipticalLowFlow, BelowAFifthOfTheLowerLimitTheFormIsReduced) {
  ResetShapeDatabase();
  qv7test::ScriptedMessages messages;
  LoadShapeDatabaseFrom(kShapeDbPath);
  ASSERT_EQ(g_shapeDatabase.size(), 11u) << "no generated database at " << kShapeDbPath;

  EQV7CulvertCalcs c;
  c.m_shapeCode = c.m_originalShapeCode = 3;
  c.m_material = 2;
  int size = 16;  // 121 x 77 in
  ASSERT_GT(ApplyShapeSize(3, 2, 0, 0, size, c), 0);
  ASSERT_NEAR(c.m_span, 121.0 / 12.0, 1e-12);
  ASSERT_TRUE(SelectInletCoefficients(c));
  c.m_siteData.m_inletElevation = 101.0;
  c.m_siteData.m_outletStation = 100.0;
  c.m_siteData.m_outletElevation = 100.0;
  EQV7Output out;
  c.ComputeSiteGeometry(out, 0, true);
  c.PrepareTables(out, 0.0);
  const double qLow = c.m_lowFlowLimit, kl = c.m_lowFlowLossFactor;
  ASSERT_GT(qLow, 0.0);

  const std::size_t rows = c.m_areaTable.size();
  const double step = c.m_rise / static_cast<double>(rows - 1);
  for (double f : {0.02, 0.08, 0.149, 0.151, 0.5}) {
    const double q = f * qLow;
    c.m_barrelFlow = q;
    c.ComputeInletControlHeadwater(out);
    // Area at the critical depth from the depth table, by linear interpolation.
    const double yc = out.m_currentCriticalDepth;
    const std::size_t k = static_cast<std::size_t>(yc / step);
    const double t = (yc - k * step) / step;
    const double a = (1.0 - t) * c.m_areaTable[k][0] + t * c.m_areaTable[k + 1][0];
    const double hv = q * q / (a * a * 64.4);
    const double m = 0.15 * qLow;
    double h = 1.0, l = 1.0;
    if (q < m) {
      const double r = (m - q) / m;
      h = 0.5 * r + 1.0;
      l = (1.0 - r) / (r * hv + 1.0);
    }
    EXPECT_NEAR(out.m_currentInletControlDepth, (kl + 1.0) * hv * l + h * yc, 1e-9) << f;
  }
  ResetShapeDatabase();
}

}  // namespace

}  // namespace inlet_control_elliptical_test_file
