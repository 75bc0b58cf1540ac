// The entrance loss of an embedded barrel: the embedment rows of a shape list one material's
// inlets, so Ke and Ks must come from the culvert's own inlet, whatever its index there.

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <string>

#include "crossing_fixtures.h"
#include "engine_state_fixture.h"
#include "engine/barrel/shape_db_apply.h"
#include "engine/crossing/analyze_crossing.h"
#include "engine/crossing/crossing.h"
#include "foundation/shape_db/shape_db.h"

namespace embedded_entrance_loss_test_file {

namespace {

class EmbeddedEntranceLoss : public qv7test::EngineStateTest {};

// KE and KS of a row as the database lists them (a polynomial row, else a table row).
bool RowLosses(const ShapeDbInlet& inlet, double& ke, double& ks) {
  const auto& rows = inlet.m_polynomialCoefficients.empty() ? inlet.m_interpolationCoefficients
                                                            : inlet.m_polynomialCoefficients;
  if (rows.size() < 2 || rows[0].m_values.empty() || rows[1].m_values.empty()) return false;
  ke = rows[0].m_values[0];
  ks = rows[1].m_values[0];
  return true;
}

// Every material and inlet of every shape an embedded barrel is computed as the outline
// barrel with: after the re-derivation at the embedment its Ke and Ks are its own row's in the
// embedded-culvert table (a box keeps its own rows).
TEST_F(EmbeddedEntranceLoss, EveryEmbeddedMaterialAndInletKeepsItsOwnKe) {
  int checked = 0;
  int corrugated = 0;
  for (int shape : {1, 2, 3, 4, 11}) {
    const ShapeDbShape& s = g_shapeDatabase.at(static_cast<std::size_t>(shape - 1));
    for (std::size_t m = 0; m < s.m_materials.size(); ++m) {
      const int material = static_cast<int>(m) + 1;
      const bool box = shape == 2 || shape == 11;
      const int table = box ? shape - 1 : kEmbeddedShapeIndex;
      const int tableMaterial = box ? material : MapEmbeddedMaterialNumber(shape, material, true);
      const ShapeDbMaterial& own = g_shapeDatabase.at(static_cast<std::size_t>(table))
                                       .m_materials.at(static_cast<std::size_t>(tableMaterial - 1));
      for (std::size_t t = 0; t < own.m_entranceTypes.size(); ++t) {
        const auto& inlets = own.m_entranceTypes[t].m_inlets;
        for (std::size_t i = 0; i < inlets.size(); ++i) {
          double ke = 0.0, ks = 0.0;
          if (!RowLosses(inlets[i], ke, ks)) continue;
          SCOPED_TRACE(std::to_string(shape) + "/" + std::to_string(material) + "/" +
                       std::to_string(t + 1) + "/" + inlets[i].m_name);
          EQV7CulvertCalcs c;
          c.m_shapeCode = box ? shape : 5;
          c.m_originalShapeCode = shape;
          c.m_material = material;
          c.m_inletType = static_cast<int>(t) + 1;
          c.m_inletConfiguration = static_cast<int>(i);
          c.m_originalEmbedmentDepth = 12.0;
          c.m_rise = 4.0;
          c.m_span = 6.0;
          c.ApplyEmbedmentInletCoefficients();
          EXPECT_EQ(c.m_entranceLossCoefficient, ke);
          EXPECT_EQ(c.m_slopeCorrection, ks);
          ++checked;
          if (shape == 1 && material != 1) ++corrugated;
        }
      }
    }
  }
  EXPECT_GT(checked, 60);
  EXPECT_GE(corrugated, 10);
}

// The corrugated list of the embedded-culvert table, by name: the manual's entrance-loss
// table (Ke 0.9 thin wall projecting, 0.7 mitered, 0.5 square edge in a headwall, 0.2 bevelled),
// for a corrugated steel pipe.
TEST_F(EmbeddedEntranceLoss, EmbeddedCorrugatedPipeTakesTheManualsKe) {
  const struct {
    int inlet;
    double ke;
  } rows[] = {{0, 0.9}, {1, 0.7}, {2, 0.5}, {3, 0.2}, {4, 0.2}};
  for (const auto& r : rows) {
    EQV7CulvertCalcs c;
    c.m_shapeCode = 5;
    c.m_originalShapeCode = 1;
    c.m_material = 2;
    c.m_inletType = 1;
    c.m_inletConfiguration = r.inlet;
    c.m_originalEmbedmentDepth = 12.0;
    c.m_rise = 4.0;
    c.ApplyEmbedmentInletCoefficients();
    EXPECT_EQ(c.m_entranceLossCoefficient, r.ke) << r.inlet;
  }
}

// The corrugated pipe's first inlet has one name, embedded or not: the alternative designs list
// the pipe's inlets, the culvert an embedded one from the embedded-culvert table.
TEST_F(EmbeddedEntranceLoss, TheThinWallInletHasOneName) {
  const ShapeDbMaterial& embedded = g_shapeDatabase.at(kEmbeddedShapeIndex).m_materials.at(0);
  const std::string name = embedded.m_entranceTypes.at(0).m_inlets.at(0).m_name;
  EXPECT_EQ(name, "Thin Wall Projecting");
  const ShapeDbShape& circle = g_shapeDatabase.at(0);
  for (std::size_t m = 0; m < circle.m_materials.size(); ++m) {
    if (MapEmbeddedMaterialNumber(1, static_cast<int>(m) + 1, true) != 1) continue;
    EXPECT_EQ(circle.m_materials[m].m_entranceTypes.at(0).m_inlets.at(0).m_name, name)
        << circle.m_materials[m].m_name;
  }
}

// Circular segment area below a chord at height h in a circle of diameter d (ft^2).
double SegmentArea(double d, double h) {
  const double r = d / 2.0;
  return r * r * std::acos((r - h) / r) - (r - h) * std::sqrt(2.0 * r * h - h * h);
}

// A 60 in corrugated steel pipe embedded 12 in at 120 cfs with its outlet drowned: under full
// flow the outlet-control headwater differs between two inlets by (Ke1 - Ke2) V^2/64.4 only,
// V = Q / A of the barrel above the bed. The bevelled inlet (0.2) is the reference.
TEST_F(EmbeddedEntranceLoss, EmbeddedCorrugatedPipeHeadwaterFollowsItsOwnKe) {
  const double q = 120.0, d = 5.0, e = 1.0;
  auto headwater = [&](int inlet) {
    ECrossing x(false);
    qv7test::SetUserFlows(x, {0.5 * q, q});
    qv7test::SetRectangularChannel(x.m_tailwaterChannel, 10.0, 0.002, 0.03, 100.0);
    qv7test::SetPavedRoadway(x.m_roadway, 130.0);
    EQV7CulvertCalcs c = qv7test::CircularCulvert("CMP", d, 96.2, 96.0, 100.0, 0.024);
    c.m_material = 2;
    c.m_inletConfiguration = inlet;
    c.m_embedmentDepth = 12.0 * e;
    c.m_bottomManningsN = 0.035;
    x.m_culverts.push_back(c);
    EXPECT_TRUE(AnalyzeCrossing(x, false));
    EXPECT_NEAR(x.m_output.m_QP[1][0], q, 1e-9);
    EXPECT_EQ(x.m_output.m_flowTypeTextTable[1][0].substr(0, 2), "FF");
    return x.m_output.m_TOCH[1][0];
  };
  const double area = d * d * std::acos(-1.0) / 4.0 - SegmentArea(d, e);  // 16.84 ft^2
  const double head = std::pow(q / area, 2) / 64.4;
  const double bevel = headwater(3);
  const struct {
    int inlet;
    double ke;
  } rows[] = {{0, 0.9}, {1, 0.7}, {2, 0.5}};
  for (const auto& r : rows) {
    // The outline's chords hold a little less area than the arc: within 2 % of the head.
    EXPECT_NEAR(headwater(r.inlet) - bevel, (r.ke - 0.2) * head, 0.02 * (r.ke - 0.2) * head)
        << r.inlet;
  }
}

}  // namespace

}  // namespace embedded_entrance_loss_test_file
