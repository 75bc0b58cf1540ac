// The sheet tests' shape database holds every feature the generated one lacks.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "foundation/shape_db/shape_db.h"
#include "support/sheet_shape_db.h"

namespace sheet_shape_db_test_file {

namespace {

using namespace qv7test;

const ShapeDbShape& Shape(int position) {
  return g_shapeDatabase.at(static_cast<size_t>(position - 1));
}

TEST(SheetShapeDbTest, HoldsWhatTheCulvertSheetAndSizesTestsNeed) {
  SheetShapeDatabase db;
  ASSERT_GE(g_shapeDatabase.size(), 5u);
  EXPECT_EQ(GetShapeNames(),
            (std::vector<std::string>{"Circular", "Box", "Arch", "Outline Only", "Embedded"}));

  // Two categories with different table counts, group texts on a category and on a table, an
  // English and an SI table in one category.
  const ShapeDbMaterial& concrete = Shape(kSheetCircular).m_materials.at(0);
  ASSERT_EQ(concrete.m_categories.size(), 2u);
  const ShapeDbCategory& standard = concrete.m_categories[0];
  const ShapeDbCategory& large = concrete.m_categories[1];
  EXPECT_NE(standard.m_englishTables.size() + standard.m_metricTables.size(),
            large.m_englishTables.size() + large.m_metricTables.size());
  EXPECT_EQ(standard.m_groupName, "Diameter Classes");
  EXPECT_TRUE(large.m_groupName.empty());
  ASSERT_EQ(standard.m_englishTables.size(), 1u);
  ASSERT_EQ(standard.m_metricTables.size(), 1u);
  EXPECT_EQ(standard.m_englishTables[0].m_groupName, "Nominal Diameter");
  EXPECT_EQ(standard.m_metricTables[0].m_english, 0);
  EXPECT_EQ(standard.m_metricTables[0].m_parameters.at(0).m_values,
            (std::vector<double>{300, 450, 600}));
  EXPECT_EQ(standard.m_englishTables[0].m_notes.m_lines.size(), 3u);

  // A two-part parameter: span in feet and inches.
  const ShapeDbSizeTable& precast =
      Shape(kSheetBox).m_materials.at(0).m_categories.at(0).m_englishTables.at(0);
  ASSERT_GE(precast.m_parameters.size(), 2u);
  EXPECT_EQ(precast.m_parameters[0].m_name, "Span");
  EXPECT_TRUE(precast.m_parameters[0].m_secondPart);
  EXPECT_TRUE(precast.m_parameters[1].m_secondPart);
  EXPECT_EQ(precast.m_parameters[1].m_englishUnits, "in");
  EXPECT_EQ(GetShapeDbSizeCount(kSheetBox, 1, 0, 0), 3);

  // Dimension value codes: fixed values (0 and above) besides -1, -2 and -3, a dimension of
  // another name, and "Max Span".
  auto dimension = [](int shape, const std::string& name) -> const ShapeDbDimension* {
    for (const ShapeDbDimension& d : Shape(shape).m_dimensions)
      if (d.m_name == name) return &d;
    return nullptr;
  };
  ASSERT_NE(dimension(kSheetBox, "Wall Thickness"), nullptr);
  EXPECT_EQ(dimension(kSheetBox, "Wall Thickness")->m_value, 8.0);
  ASSERT_NE(dimension(kSheetArch, "Max Span"), nullptr);
  EXPECT_EQ(dimension(kSheetArch, "Max Span")->m_value, 0.0);
  EXPECT_EQ(dimension(kSheetBox, "Span")->m_value, -1.0);
  EXPECT_EQ(dimension(kSheetCircular, "Diameter")->m_value, -2.0);
  EXPECT_EQ(dimension(kSheetBox, "Rise")->m_value, -3.0);

  // An inlet with KE 0.
  const auto& inlets = Shape(kSheetArch).m_materials.at(0).m_entranceTypes.at(0).m_inlets;
  EXPECT_TRUE(std::any_of(inlets.begin(), inlets.end(), [](const ShapeDbInlet& i) {
    return !i.m_polynomialCoefficients.empty() && i.m_polynomialCoefficients[0].m_name == "KE" &&
           i.m_polynomialCoefficients[0].m_values.at(0) == 0.0;
  }));

  // A shape without materials; the embedded table at position 5.
  EXPECT_TRUE(Shape(kSheetNoMaterials).m_materials.empty());
  EXPECT_FALSE(Shape(kSheetNoMaterials).m_dimensions.empty());
  const ShapeDbShape& embedded = Shape(kSheetEmbedded);
  ASSERT_EQ(embedded.m_materials.size(), 2u);
  EXPECT_EQ(embedded.m_materials[0].m_manningsBottom, 0.03);
  EXPECT_EQ(embedded.m_materials[0].m_entranceTypes.at(0).m_inlets.size(), 2u);
}

}  // namespace

}  // namespace sheet_shape_db_test_file
