// The shape database of the sheet tests: a small "ShapeDB.dat" written from shape records into
// a private folder and loaded, holding what the generated database lacks and the culvert sheet
// and sizes tests need: a two-part parameter, category and table group texts, SI size tables,
// a fixed dimension value, a dimension of another name, "Max Span", an inlet with KE 0, a
// shape without materials, and two categories with different table counts. Shape 5 is its
// embedded-culvert table. The coefficients are fixture values, not hydraulic data.
#pragma once
#include <string>
#include <vector>

#include "support/test_support.h"
#include "tools/shapedb_gen/shape_tables.h"

namespace qv7test {

// An INLET block of a shape table with eight polynomial rows (fixture values, not hydraulic
// data) and the entrance-loss coefficient given.
std::string FixtureInletText(const std::string& name, const std::string& ke);

// The shapes, in code order.
std::vector<shapedb::ShapeSpec> SheetShapeSpecs();

// Writes the database and loads it into g_shapeDatabase for the object's life; the previous
// database is reset afterwards (the next EnsureShapeDatabase loads the generated one again).
class SheetShapeDatabase {
 public:
  SheetShapeDatabase();
  ~SheetShapeDatabase();
  SheetShapeDatabase(const SheetShapeDatabase&) = delete;
  SheetShapeDatabase& operator=(const SheetShapeDatabase&) = delete;
  const std::string& path() const { return m_path; }

 private:
  ScopedTempDir m_dir;
  std::string m_path;
};

// 1-based positions of the shapes.
constexpr int kSheetCircular =
    1;  // two categories (2 and 1 tables), English and SI tables, group texts
constexpr int kSheetBox =
    2;  // a two-part span and rise (size 2: 5 ft 6 in by 4 ft), a fixed wall thickness
constexpr int kSheetArch = 3;  // "Max Span"; an inlet with KE 0
constexpr int kSheetNoMaterials = 4;
constexpr int kSheetEmbedded = 5;  // the embedded-culvert table

}  // namespace qv7test
