// Names, sizes, outlines and inlet-control coefficients taken from the shape database.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/barrel/culvert_calcs.h"
#include "engine/barrel/shape_db_apply.h"
#include "foundation/settings/analysis_options.h"
#include "foundation/files/files_folders.h"
#include "foundation/shape_db/shape_db.h"
#include "scripted_messages.h"
#include "shape_db_test_tree.h"
#include "test_support.h"

namespace shape_db_apply_test_file {

namespace {

class ShapeApplyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetShapeDatabase();
    ResetAnalysisOptions();
    g_shapeDatabase = shapetest::BuildTree();
  }
  void TearDown() override {
    ResetShapeDatabase();
    ResetAnalysisOptions();
  }

  static EQV7CulvertCalcs Culvert(int shape, int material = 1, int inletType = 1, int inlet = 0) {
    EQV7CulvertCalcs c;
    c.m_shapeCode = shape;
    c.m_material = material;
    c.m_inletType = inletType;
    c.m_inletConfiguration = inlet;
    return c;
  }
};

TEST_F(ShapeApplyTest, PathValidityByLevel) {
  struct Case {
    int s, m, t, i;
    bool embedded;
    bool valid;
  } cases[] = {
      {-1, 5, 5, 5, false, true},
      {0, -1, 9, 9, false, true},
      {0, 2, -1, 9, false, true},
      {0, 0, 3, -1, false, true},
      {0, 0, 0, 1, false, true},
      {0, 0, 0, 2, false, false},
      {5, -1, -1, -1, false, false},
      {0, 3, -1, -1, false, false},
      {0, 0, 4, -1, false, false},
      // Embedded: the inlet level is that of the embedded table's mapped material.
      {0, 0, 0, 1, true, true},
      {0, 0, 1, 0, true, false},
      {1, 0, 0, 1, true, true},
      {1, 0, 0, 2, true, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(IsValidShapeDbPath(c.s, c.m, c.t, c.i, c.embedded), c.valid)
        << c.s << " " << c.m << " " << c.t << " " << c.i << " " << c.embedded;
}

TEST_F(ShapeApplyTest, EmbeddedMaterialMappingTable) {
  struct Case {
    int shape, material, result;
  } cases[] = {
      {1, 2, 1}, {1, 3, 1}, {1, 1, 2}, {1, 4, 2}, {2, 1, 2}, {2, 7, 2},  {10, 3, 2}, {11, 1, 2},
      {3, 1, 1}, {3, 2, 2}, {4, 1, 1}, {4, 3, 1}, {4, 4, 2}, {5, 3, 3},  {5, 0, 1},  {5, -2, 1},
      {6, 1, 1}, {7, 5, 1}, {8, 2, 1}, {9, 9, 1}, {0, 1, 0}, {12, 1, 0}, {-1, 1, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MapEmbeddedMaterialNumber(c.shape, c.material, true), c.result)
        << c.shape << "/" << c.material;
  EXPECT_EQ(MapEmbeddedMaterialNumber(1, 1, false), 1);
  EXPECT_EQ(MapEmbeddedMaterialNumber(12, 3, false), 3);
}

TEST_F(ShapeApplyTest, NamesFollowTheSelectionAndMissingPathsKeepTheNumber) {
  EQV7CulvertCalcs c = Culvert(1);
  ApplyShapeMaterial(c, 2);
  EXPECT_EQ(c.m_material, 2);
  EXPECT_EQ(c.m_materialName, "Corrugated Steel");
  ApplyShapeEntranceType(c, 4);
  EXPECT_EQ(c.m_inletType, 4);
  EXPECT_EQ(c.m_inletTypeName, "Slope Tapered");
  ApplyShapeEntranceType(c, 1);
  ApplyShapeInlet(c, 1);
  EXPECT_EQ(c.m_inletConfiguration, 1);
  EXPECT_EQ(c.m_inletConfigurationName, "Groove End Projecting");

  ApplyShapeMaterial(c, 9);
  EXPECT_EQ(c.m_material, 9);
  EXPECT_EQ(c.m_materialName, "");
  ApplyShapeEntranceType(c, 3);
  EXPECT_EQ(c.m_inletType, 3);
  EXPECT_EQ(c.m_inletTypeName, "");
  ApplyShapeInlet(c, 7);
  EXPECT_EQ(c.m_inletConfiguration, 7);
  EXPECT_EQ(c.m_inletConfigurationName, "");

  // Zero and negative inputs: material 0 is stored as 1, inlet type below 1 as 1,
  // a negative configuration as 0; each takes the name of the first entry.
  EQV7CulvertCalcs d = Culvert(0);
  ApplyShapeMaterial(d, 0);
  EXPECT_EQ(d.m_shapeCode, 1);
  EXPECT_EQ(d.m_material, 1);
  EXPECT_EQ(d.m_materialName, "Concrete");
  ApplyShapeEntranceType(d, -3);
  EXPECT_EQ(d.m_inletType, 1);
  EXPECT_EQ(d.m_inletTypeName, "Conventional");
  ApplyShapeInlet(d, -2);
  EXPECT_EQ(d.m_inletConfiguration, 0);
  EXPECT_EQ(d.m_inletConfigurationName, "Concrete Square Edge");
}

TEST_F(ShapeApplyTest, EmbeddedCulvertsTakeNamesFromTheEmbeddedTable) {
  struct Case {
    int shape, material;
    const char* materialName;
    const char* inletName;
  } cases[] = {
      {1, 2, "Embedded Material 1", "Embedded Inlet 1"},
      {1, 1, "Embedded Material 2", "Embedded Inlet 2"},
      {2, 1, "Embedded Material 2", "Embedded Inlet 2"},  // a box always from material 2
  };
  for (const Case& k : cases) {
    EQV7CulvertCalcs c = Culvert(k.shape, k.material);
    c.m_embedmentDepth = 6.0;
    // The same name for every material number the shape holds.
    const int materials = static_cast<int>(g_shapeDatabase[k.shape - 1].m_materials.size());
    for (int n = 1; n <= materials; ++n) EXPECT_EQ(GetShapeMaterialName(c, n), k.materialName) << n;
    ApplyShapeEntranceType(c, 1);
    EXPECT_EQ(c.m_inletTypeName, k.material == 2 ? "Embedded Entrance 1" : "Embedded Entrance 2");
    ApplyShapeInlet(c, 0);
    EXPECT_EQ(c.m_inletConfigurationName, k.inletName);
    ApplyShapeMaterial(c, 1);
    EXPECT_EQ(c.m_materialName, k.materialName) << "mapped from the number held before the call";
  }
}

TEST_F(ShapeApplyTest, SizesConvertFromTheStoredUnitWhateverTheDisplayUnits) {
  for (unsigned char si : {0, 1}) {
    SetUnitSystemFlag(si);
    EQV7CulvertCalcs c = Culvert(4);
    int size = 0;
    EXPECT_EQ(ApplyShapeSize(4, 1, 0, 0, size, c), 8);
    // "Max Span" comes after "Span" and wins: 70 in.
    EXPECT_NEAR(c.m_span, 70.0 / 12.0, 1e-12) << int(si);
    EXPECT_NEAR(c.m_rise, 5.0, 1e-9) << "1524 mm";
    EXPECT_NEAR(c.m_area, 20.5, 1e-12);
    EXPECT_NEAR(c.m_bottomRadius, 2.0, 1e-12);
    EXPECT_DOUBLE_EQ(c.m_manningsN, 0.024);
  }
}

TEST_F(ShapeApplyTest, TwoPartSpanAddsTheNextPartInItsOwnUnit) {
  // Without the later "Max Span" the two-part span stands: 5 ft plus 6 in.
  g_shapeDatabase[3].m_materials[0].m_categories[0].m_englishTables[0].m_parameters[4].m_name =
      "Other";
  EQV7CulvertCalcs c = Culvert(4);
  int size = 0;
  ApplyShapeSize(4, 1, 0, 0, size, c);
  EXPECT_NEAR(c.m_span, 5.5, 1e-12);
  size = 1;
  ApplyShapeSize(4, 1, 0, 0, size, c);
  EXPECT_NEAR(c.m_span, 6.25, 1e-12);
  EXPECT_NEAR(c.m_rise, 4.0, 1e-9);
}

TEST_F(ShapeApplyTest, UnitlessEllipticalSizesAreInches) {
  EQV7CulvertCalcs c = Culvert(3);
  int size = 1;
  EXPECT_EQ(ApplyShapeSize(3, 1, 1, 0, size, c), 3);
  EXPECT_NEAR(c.m_span, 30.0 / 12.0, 1e-12);
  EXPECT_NEAR(c.m_rise, 19.0 / 12.0, 1e-12);
  EXPECT_NEAR(c.m_area, 3.3, 1e-12) << "an empty area unit is ft^2";
}

TEST_F(ShapeApplyTest, MissingSizeTableAndMissingDatabase) {
  EQV7CulvertCalcs c = Culvert(1);
  c.m_span = 7.0;
  int size = 0;
  EXPECT_EQ(ApplyShapeSize(1, 1, 1, 0, size, c), -1);
  EXPECT_EQ(ApplyShapeSize(1, 1, 0, 3, size, c), -1);
  EXPECT_EQ(ApplyShapeSize(1, 9, 0, 0, size, c), -1);
  EXPECT_EQ(c.m_span, 7.0);

  // No database in the program folder: nothing loads and nothing is copied.
  qv7test::ScopedTempDir folder;
  SetProgramFolder(folder.path());
  ResetShapeDatabase();
  qv7test::ScriptedMessages messages;
  EXPECT_EQ(ApplyShapeSize(1, 1, 0, 0, size, c), 0);
  EXPECT_TRUE(g_shapeDatabase.empty());
  EXPECT_EQ(c.m_span, 7.0);

  // A file there that is no database: still 0 and nothing copied.
  qv7test::WriteFileBytes(folder.path() + "ShapeDB.dat", std::string(4096, 'x'));
  EXPECT_EQ(ApplyShapeSize(1, 1, 0, 0, size, c), 0);
  EXPECT_TRUE(g_shapeDatabase.empty());
  EXPECT_EQ(c.m_span, 7.0);
  ResetFilesFolders();
}

TEST_F(ShapeApplyTest, GeometryFillsTheNamedColumn) {
  EQV7CulvertCalcs c = Culvert(4);
  ApplyShapeGeometry(4, 1, 0, 0, 1, c, 3);
  const std::vector<DoubleTriple> expected = shapetest::ArchOutline(1.5);
  for (int k = 1; k <= 19; ++k) {
    EXPECT_DOUBLE_EQ(c.m_shapeStations[k][3], expected[k - 1].x) << k;
    EXPECT_DOUBLE_EQ(c.m_shapeCrowns[k][3], expected[k - 1].top) << k;
    EXPECT_DOUBLE_EQ(c.m_shapeInverts[k][3], expected[k - 1].bottom) << k;
    EXPECT_EQ(c.m_shapeStations[k][0], 0.0) << "other columns untouched";
  }
  EXPECT_EQ(c.m_shapeStations[20][3], 0.0);
  EXPECT_EQ(c.m_workingPointCount, 19);
  EXPECT_EQ(c.m_plotPointCount, 19);

  // No point sets: nothing changes.
  EQV7CulvertCalcs d = Culvert(4);
  ApplyShapeGeometry(4, 1, 1, 0, 0, d, 0);
  ApplyShapeGeometry(1, 1, 0, 0, 0, d, 0);
  EXPECT_EQ(d.m_workingPointCount, 2);
  EXPECT_EQ(d.m_shapeStations[2][0], 0.0);
}

TEST_F(ShapeApplyTest, LongPointSetStaysInsideTheTables) {
  auto& table = g_shapeDatabase[3].m_materials[0].m_categories[0].m_englishTables[0];
  for (int k = 0; k < 6; ++k) table.m_pointSets[0].emplace_back(10.0 + k, 1.0, 0.0);
  table.m_pointCount = 25;
  EQV7CulvertCalcs c = Culvert(4);
  ApplyShapeGeometry(4, 1, 0, 0, 0, c, 6);
  EXPECT_EQ(c.m_shapeStations.size(), static_cast<size_t>(kOutlineRows));
  EXPECT_DOUBLE_EQ(c.m_shapeStations[20][6], 10.0);
  EXPECT_EQ(c.m_workingPointCount, 20);
}

// ---- inlet-control coefficients ----

TEST_F(ShapeApplyTest, PolynomialWinsOverInterpolationForKeAndKs) {
  EQV7CulvertCalcs c;
  const std::vector<double> p = {0.5, 0.4, 1, 2, 3, 4, 5, 6};
  std::vector<double> i = {0.9, -0.7};
  for (int k = 0; k < 10; ++k) i.push_back(0.1 * (k + 1));
  EXPECT_TRUE(c.ApplyInletCoefficients(p, i));
  EXPECT_EQ(c.m_entranceLossCoefficient, 0.5);
  EXPECT_EQ(c.m_slopeCorrection, 0.4);
  const double a[6] = {c.m_inletCoefA, c.m_inletCoefB, c.m_inletCoefC,
                       c.m_inletCoefD, c.m_inletCoefE, c.m_inletCoefF};
  for (int k = 0; k < 6; ++k) EXPECT_EQ(a[k], k + 1.0);
  EXPECT_EQ(c.m_inletControlTable[0], 0.0);
  for (int k = 1; k <= 10; ++k) EXPECT_DOUBLE_EQ(c.m_inletControlTable[k], 0.1 * k);

  EQV7CulvertCalcs d;
  d.m_entranceLossCoefficient = 3.0;
  EXPECT_FALSE(d.ApplyInletCoefficients({}, {}));
  EXPECT_EQ(d.m_entranceLossCoefficient, 3.0);
  // Two polynomial values (tapered inlets): Ke and Ks only.
  d.m_inletCoefA = 8.0;
  EXPECT_TRUE(d.ApplyInletCoefficients({0.2, 0.5}, {}));
  EXPECT_EQ(d.m_entranceLossCoefficient, 0.2);
  EXPECT_EQ(d.m_inletCoefA, 8.0);
}

TEST_F(ShapeApplyTest, SelectionByInletCategoryAndRatio) {
  // Concrete square edge: the circular polynomial row.
  EQV7CulvertCalcs c = Culvert(1);
  ASSERT_TRUE(SelectInletCoefficients(c));
  EXPECT_EQ(c.m_entranceLossCoefficient, 0.5);
  EXPECT_EQ(c.m_inletCoefA, shapetest::CircularSquareEdge()[0]);
  EXPECT_EQ(c.m_inletCoefF, shapetest::CircularSquareEdge()[5]);

  // Interpolation only: Ke, Ks and the table; a0..a5 keep their values.
  EQV7CulvertCalcs i = Culvert(1, 1, 1, 1);
  i.m_inletCoefA = 42.0;
  i.m_inletCoefF = -42.0;
  ASSERT_TRUE(SelectInletCoefficients(i));
  EXPECT_EQ(i.m_entranceLossCoefficient, 0.2);
  EXPECT_EQ(i.m_slopeCorrection, 0.7);
  EXPECT_EQ(i.m_inletControlTable[1], 0.3);
  EXPECT_EQ(i.m_inletControlTable[10], 6.6);
  EXPECT_EQ(i.m_inletCoefA, 42.0);
  EXPECT_EQ(i.m_inletCoefF, -42.0);

  // Per-category lists give the category's value; one-value lists hold for all.
  for (int category : {0, 1}) {
    EQV7CulvertCalcs e = Culvert(3);
    e.m_sizeCategory = category;
    ASSERT_TRUE(SelectInletCoefficients(e));
    EXPECT_EQ(e.m_entranceLossCoefficient, category == 0 ? 0.5 : 0.6);
    EXPECT_EQ(e.m_slopeCorrection, 0.5);
    EXPECT_EQ(e.m_inletCoefA, category == 0 ? 0.1 : 0.2);
    EXPECT_EQ(e.m_inletCoefB, category == 0 ? 1.1 : 1.2);
    EXPECT_EQ(e.m_inletCoefC, 0.0);
  }

  // Ratio sets 1, 1.5 and 2: a ratio of 1.25 is as near 1 as 1.5; the earlier wins.
  struct RatioCase {
    double span, rise, chosen;
  } ratios[] = {{5, 4, 1.0}, {6, 4, 1.5}, {7.2, 4, 2.0}, {4, 4, 1.0}, {20, 4, 2.0}};
  for (const RatioCase& r : ratios) {
    EQV7CulvertCalcs b = Culvert(2, 1, 1, 1);
    b.m_span = r.span;
    b.m_rise = r.rise;
    ASSERT_TRUE(SelectInletCoefficients(b));
    EXPECT_DOUBLE_EQ(b.m_inletCoefA, r.chosen) << r.span;
    EXPECT_DOUBLE_EQ(b.m_entranceLossCoefficient, 0.5 + r.chosen);
  }
}

TEST_F(ShapeApplyTest, EmbeddedSelectionAndFailures) {
  // Circular material 2 takes embedded material 1, material 1 embedded material 2.
  for (int material : {1, 2}) {
    EQV7CulvertCalcs c = Culvert(1, material);
    c.m_embedmentDepth = 12.0;
    c.m_originalShapeCode = 9;
    ASSERT_TRUE(SelectInletCoefficients(c));
    const int table = material == 2 ? 1 : 2;
    EXPECT_DOUBLE_EQ(c.m_entranceLossCoefficient, 0.1 * table);
    EXPECT_DOUBLE_EQ(c.m_inletCoefA, 0.1 * table);
    EXPECT_EQ(c.m_originalShapeCode, 1);
  }
  // An embedded box keeps its own shape's coefficients.
  EQV7CulvertCalcs box = Culvert(2);
  box.m_embedmentDepth = 6.0;
  ASSERT_TRUE(SelectInletCoefficients(box));
  EXPECT_EQ(box.m_entranceLossCoefficient, 0.4);
  EXPECT_EQ(box.m_inletCoefA, shapetest::BoxSquareEdge()[0]);
  EXPECT_EQ(box.m_originalShapeCode, 2);

  // No such inlet, no such inlet type, an inlet without coefficients.
  EQV7CulvertCalcs missing = Culvert(1, 1, 1, 5);
  EXPECT_FALSE(SelectInletCoefficients(missing));
  EQV7CulvertCalcs noType = Culvert(2, 1, 7, 0);
  EXPECT_FALSE(SelectInletCoefficients(noType));
  g_shapeDatabase[0].m_materials[0].m_entranceTypes[0].m_inlets[0].m_polynomialCoefficients.clear();
  EQV7CulvertCalcs empty = Culvert(1);
  EXPECT_FALSE(SelectInletCoefficients(empty));
  // An embedded culvert whose mapped material has no such entrance type.
  EQV7CulvertCalcs tapered = Culvert(1, 2, 2, 0);
  tapered.m_embedmentDepth = 3.0;
  EXPECT_FALSE(SelectInletCoefficients(tapered));
}

TEST_F(ShapeApplyTest, EmbedmentCoefficientsInterpolateAtTheEmbedmentFraction) {
  // 4 ft barrel, 12 in embedded, reduced rise 3 ft: x = 1 / (1 + 3) = 0.25, a
  // quarter of the way from the 0.2 row to the 0.4 row.
  for (int inlet : {0, 1}) {
    EQV7CulvertCalcs c = Culvert(5);
    c.m_originalShapeCode = 1;
    c.m_originalEmbedmentDepth = 12.0;
    c.m_rise = 3.0;
    c.m_inletConfiguration = inlet;
    c.ApplyEmbedmentInletCoefficients();
    const ShapeDbInlet lo = shapetest::EmbedmentRow(0.2, inlet);
    const ShapeDbInlet hi = shapetest::EmbedmentRow(0.4, inlet);
    auto mid = [&](int row) {
      return 0.75 * lo.m_polynomialCoefficients[row].m_values[0] +
             0.25 * hi.m_polynomialCoefficients[row].m_values[0];
    };
    // Ke and Ks stay those of the culvert's own inlet (embedded material 2 of the tree), not
    // the embedment rows' at the same index: those list another material's inlets.
    EXPECT_NE(mid(0), 0.2);
    EXPECT_EQ(c.m_entranceLossCoefficient, 0.2);
    EXPECT_EQ(c.m_slopeCorrection, 0.5);
    EXPECT_NEAR(c.m_inletCoefA, mid(2), 1e-12);
    EXPECT_NEAR(c.m_inletCoefF, mid(7), 1e-12);
    // The straight rows also give the value at 0.25 directly.
    EXPECT_NEAR(c.m_inletCoefA, 0.1 * (inlet + 1) + 0.25 * 2, 1e-12);
  }

  // "Embedment Depth" as the first dimension, or absent: nothing changes.
  g_shapeDatabase[0].m_dimensions = {shapetest::EmbedmentDimension()};
  EQV7CulvertCalcs first = Culvert(5);
  first.m_originalShapeCode = 1;
  first.m_originalEmbedmentDepth = 12.0;
  first.m_rise = 3.0;
  first.m_inletCoefA = 9.0;
  first.ApplyEmbedmentInletCoefficients();
  EXPECT_EQ(first.m_inletCoefA, 9.0);
  first.m_originalShapeCode = 4;
  first.ApplyEmbedmentInletCoefficients();
  EXPECT_EQ(first.m_inletCoefA, 9.0);

  // The last "Embedment Depth" dimension counts: the elliptical one has no percents.
  EQV7CulvertCalcs ellipse = Culvert(5);
  ellipse.m_originalShapeCode = 3;
  ellipse.m_originalEmbedmentDepth = 6.0;
  ellipse.m_rise = 2.0;
  ellipse.m_inletCoefA = 9.0;
  ellipse.ApplyEmbedmentInletCoefficients();
  EXPECT_EQ(ellipse.m_inletCoefA, 0.0);
}

}  // namespace

}  // namespace shape_db_apply_test_file
