// An embedded circular barrel with the generated shape database, prepared the way
// the crossing computation prepares it: outline cut at the bed, coefficients from
// the embedded-culvert table, then run as an outline barrel (shape 5) on the raised
// invert, its coefficients re-derived for the embedment ratio.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/barrel/shape_db_apply.h"
#include "engine/crossing/crossing.h"
#include "foundation/shape_db/shape_db.h"
#include "scripted_messages.h"

namespace inlet_control_embedded_case_test_file {

namespace {

const std::string kShapeDbPath = std::string(QV7_BINARY_DIR) + "/bin/ShapeDB.dat";

// Hand evaluation: the last "Embedment Depth" rows of the circular shape for the
// inlet, interpolated at e / (e + r); X = Q / (sqrt(D) Af) with Af the area of the cut
// outline (trapezoids between its points), D the reduced rise.
TEST(EmbeddedCase, EmbeddedCircularRunMatchesTheEmbedmentRows) {
  ResetShapeDatabase();
  qv7test::ScriptedMessages messages;
  LoadShapeDatabaseFrom(kShapeDbPath);
  ASSERT_EQ(g_shapeDatabase.size(), 11u) << "no generated database at " << kShapeDbPath;

  ECrossing crossing(false);
  EQV7CulvertCalcs c;
  c.m_shapeCode = 1;
  c.m_span = c.m_rise = 5.0;
  c.m_manningsN = 0.012;
  c.m_bottomManningsN = 0.035;
  c.m_inletConfiguration = 2;
  c.m_embedmentDepth = 12.0;
  c.m_siteData.m_inletElevation = 4001.0;
  c.m_siteData.m_outletStation = 60.0;
  c.m_siteData.m_outletElevation = 4000.0;
  crossing.m_culverts.push_back(c);
  std::vector<DoubleTriple> points;
  ASSERT_TRUE(crossing.ComputeEmbeddedCulvertGeometry(points, false));
  EQV7CulvertCalcs& e = crossing.m_culverts[0];
  ASSERT_TRUE(SelectInletCoefficients(e));
  // Material 1 of a circular barrel reads material 2 of the embedded-culvert table.
  const auto& embeddedRow = g_shapeDatabase[4]
                                .m_materials.at(1)
                                .m_entranceTypes.at(0)
                                .m_inlets.at(2)
                                .m_interpolationCoefficients;
  ASSERT_FALSE(embeddedRow.empty());
  EXPECT_EQ(e.m_entranceLossCoefficient, embeddedRow[0].m_values.at(0));
  // The run's set-up: shape 5 on the raised invert, embedment kept aside.
  e.m_shapeCode = 5;
  e.m_originalEmbedmentDepth = 12.0;
  e.m_embedmentDepth = 0.0;
  e.m_siteData.m_inletElevation += 1.0;
  e.m_siteData.m_outletElevation += 1.0;
  EQV7Output& out = crossing.m_output;
  e.ComputeSiteGeometry(out, 0, true);
  e.PrepareTables(out, 0.0);
  ASSERT_NEAR(e.m_rise, 4.0, 1e-5);

  // Cut outline area by trapezoids.
  double af = 0.0;
  for (size_t k = 0; k + 1 < points.size(); ++k)
    af += (points[k + 1].x - points[k].x) *
          ((points[k].top - points[k].bottom) + (points[k + 1].top - points[k + 1].bottom)) / 2.0;

  // Embedment rows: the shape's last "Embedment Depth" dimension, linear in percent.
  const ShapeDbDimension* dim = nullptr;
  for (const ShapeDbDimension& d : g_shapeDatabase[0].m_dimensions)
    if (d.m_name == "Embedment Depth") dim = &d;
  ASSERT_NE(dim, nullptr);
  const double ratio = 1.0 / (1.0 + 4.0);
  std::vector<double> row(8, 0.0);
  const std::vector<double>& pc = dim->m_percents;
  size_t hi = 1;
  while (hi + 1 < pc.size() && pc[hi] < ratio) ++hi;
  const double t = (ratio - pc[hi - 1]) / (pc[hi] - pc[hi - 1]);
  for (int k = 0; k < 8; ++k) {
    const double a = dim->m_inletsByPercent[hi - 1][2].m_polynomialCoefficients[k].m_values[0];
    const double b = dim->m_inletsByPercent[hi][2].m_polynomialCoefficients[k].m_values[0];
    row[k] = a + t * (b - a);
  }
  const double slope = 1.0 / 60.0, d = 4.0;
  for (double q : {50.0, 80.0, 106.9, 155.0, 200.0}) {
    ASSERT_GE(q, e.m_lowFlowLimit);
    ASSERT_LE(q, e.m_orificeFlowLimit);
    e.m_barrelFlow = q;
    e.ComputeInletControlHeadwater(out);
    const double x = q / (std::sqrt(d) * af);
    double hwd = 0.0, xk = 1.0;
    for (int k = 0; k < 6; ++k, xk *= x) hwd += row[2 + k] * xk;
    hwd -= row[1] * slope;
    EXPECT_NEAR(out.m_currentInletControlDepth, hwd * d, 1e-3 * hwd * d) << q;
  }
  EXPECT_NEAR(e.m_entranceLossCoefficient, row[0], 1e-12);
  ResetShapeDatabase();
}

}  // namespace

}  // namespace inlet_control_embedded_case_test_file
