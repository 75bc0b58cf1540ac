// The sheet tests' shape database, written in the shape-table text form and parsed into
// records, so that every record passes the generator's own checks before it is written.
#include "support/sheet_shape_db.h"

#include <stdexcept>

#include "foundation/shape_db/shape_db.h"

namespace qv7test {

namespace {

// Eight polynomial rows with the entrance-loss coefficient given.
std::string Polynomial(const std::string& ke) {
  // The value is pasted in as text, so the table holds it exactly as the caller spelled it. The
  // other seven rows are the same for every inlet, which leaves the name and KE as the only
  // differences between fixture inlets.
  return "      POLY KE " + ke +
         "\n"
         "      POLY KS 0.5\n"
         "      POLY A0 0.1\n"
         "      POLY A1 0.5\n"
         "      POLY A2 -0.05\n"
         "      POLY A3 0.01\n"
         "      POLY A4 -0.001\n"
         "      POLY A5 0.00005\n";
}

std::string Inlet(const std::string& name, const std::string& ke) {
  return FixtureInletText(name, ke);
}

}  // namespace

// Defined between the two unnamed namespaces because it needs external linkage, while the
// Polynomial helper it uses stays local to this file.
std::string FixtureInletText(const std::string& name, const std::string& ke) {
  return "    INLET " + name + "\n" + Polynomial(ke);
}

namespace {

// Standard has an English and a metric table, Large only an English one, so the data covers a
// category with no metric sizes. These strings are built during this file's static initialisation,
// so SheetShapeSpecs must not be called from another file's static initialiser.
const std::string kCircular =
    "SHAPE 1 Circular\n"
    "ICON 0\n"
    "MATERIAL Concrete\n"
    "  MANNINGS 0.012\n"
    "  ENTRANCE Straight\n" +
    Inlet("Square Edge with Headwall", "0.5") + Inlet("Groove End Projecting", "0.2") +
    "  CATEGORY Standard\n"
    "    GROUP_NAME Diameter Classes\n"
    "    TABLE Common\n"
    "      GROUP_NAME Nominal Diameter\n"
    "      UNITS English\n"
    "      PARAM Diameter | in | mm\n"
    "      SIZE 12\n"
    "        NOTE 12 in\n"
    "      SIZE 18\n"
    "        NOTE 18 in\n"
    "      SIZE 24\n"
    "        NOTE 24 in\n"
    "    TABLE Common SI\n"
    "      GROUP_NAME Nominal Diameter\n"
    "      UNITS Metric\n"
    "      PARAM Diameter | in | mm\n"
    "      SIZE 300\n"
    "      SIZE 450\n"
    "      SIZE 600\n"
    "  CATEGORY Large\n"
    "    TABLE Large\n"
    "      UNITS English\n"
    "      PARAM Diameter | in | mm\n"
    "      SIZE 72\n"
    "      SIZE 84\n"
    "DIMENSION Diameter\n"
    "  ENGLISH_UNITS ft\n"
    "  METRIC_UNITS m\n"
    "  VALUE -2\n"
    "DIMENSION Embedment Depth\n"
    "  ENGLISH_UNITS in\n"
    "  METRIC_UNITS mm\n"
    "  VALUE -2\n";

// PARAM2 adds a second unit to the parameter above it, so each SIZE holds four numbers: 4 0 3 6 is
// a span of 4 ft 0 in and a rise of 3 ft 6 in. The sizes are not in ascending order, since 6 ft 0
// in stands before 5 ft 6 in.
const std::string kBox =
    "SHAPE 2 Box\n"
    "ICON 1\n"
    "MATERIAL Concrete\n"
    "  MANNINGS 0.012\n"
    "  ENTRANCE Straight\n" +
    Inlet("Square Edge (90#d) Headwall", "0.5") +
    "  CATEGORY Precast\n"
    "    TABLE Precast\n"
    "      UNITS English\n"
    "      PARAM Span | ft | m\n"
    "      PARAM2 in | mm\n"
    "      PARAM Rise | ft | m\n"
    "      PARAM2 in | mm\n"
    "      SIZE 4 0 3 6\n"
    "      SIZE 6 0 4 0\n"
    "      SIZE 5 6 4 0\n"
    "DIMENSION Span\n"
    "  ENGLISH_UNITS ft\n"
    "  METRIC_UNITS m\n"
    "  VALUE -1\n"
    "DIMENSION Rise\n"
    "  ENGLISH_UNITS ft\n"
    "  METRIC_UNITS m\n"
    "  VALUE -3\n"
    "DIMENSION Wall Thickness\n"
    "  ENGLISH_UNITS in\n"
    "  METRIC_UNITS mm\n"
    "  VALUE 8\n";

// The material has inlets but no CATEGORY, so this shape offers no size tables.
const std::string kArch =
    "SHAPE 3 Arch\n"
    "ICON 2\n"
    "MATERIAL Steel Plate\n"
    "  MANNINGS 0.024\n"
    "  ENTRANCE Straight\n" +
    Inlet("Projecting", "0.9") + Inlet("Beveled Ring (45#d)", "0") +
    "DIMENSION Max Span\n"
    "  ENGLISH_UNITS ft\n"
    "  METRIC_UNITS m\n"
    "  VALUE 0\n"
    "DIMENSION Rise\n"
    "  ENGLISH_UNITS ft\n"
    "  METRIC_UNITS m\n"
    "  VALUE -2\n";

// With dimensions but no MATERIAL, this covers the empty material list.
const std::string kNoMaterials =
    "SHAPE 4 Outline Only\n"
    "DIMENSION Span\n"
    "  ENGLISH_UNITS ft\n"
    "  METRIC_UNITS m\n"
    "  VALUE -2\n";

// The one shape here with two materials, each with its own inlets; only the first gives
// MANNINGS_BOTTOM.
const std::string kEmbedded =
    "SHAPE 5 Embedded\n"
    "DEFINE_GEOMETRY 1\n"
    "MATERIAL Concrete\n"
    "  MANNINGS 0.012\n"
    "  MANNINGS_BOTTOM 0.03\n"
    "  ENTRANCE Straight\n" +
    Inlet("Square Edge with Headwall", "0.5") + Inlet("Mitered to Conform to Slope", "0.7") +
    "MATERIAL Corrugated Steel\n"
    "  MANNINGS 0.024\n"
    "  ENTRANCE Straight\n" +
    Inlet("Thin Wall Projecting", "0.9") +
    "DIMENSION Span\n"
    "  ENGLISH_UNITS ft\n"
    "  METRIC_UNITS m\n"
    "  VALUE -2\n";

}  // namespace

std::vector<shapedb::ShapeSpec> SheetShapeSpecs() {
  const std::string* const texts[] = {&kCircular, &kBox, &kArch, &kNoMaterials, &kEmbedded};
  std::vector<shapedb::ShapeSpec> shapes;
  std::string error;
  for (const std::string* text : texts) {
    shapedb::ShapeSpec shape;
    // ValidateShape runs only on a shape that parsed. The texts are constants of this file, so a
    // failure is a mistake in the fixture and throws instead of returning a partial list.
    if (!shapedb::ParseShapeTable(*text, "sheet_shape_db", shape, error) ||
        !shapedb::ValidateShape(shape, error))
      throw std::logic_error(error);
    shapes.push_back(shape);
  }
  if (!shapedb::OrderShapes(shapes, error)) throw std::logic_error(error);
  return shapes;
}

// m_path is built from m_dir, so m_dir has to be declared before it in the class.
SheetShapeDatabase::SheetShapeDatabase() : m_path(m_dir.path() + "ShapeDB.dat") {
  shapedb::WriteDatabase(m_path, SheetShapeSpecs());
  // The file must exist before the load, and the reset comes first so that the load does not start
  // from a database left by an earlier test.
  ResetShapeDatabase();
  LoadShapeDatabaseFrom(m_path);
}

// The destructor body runs before the members are destroyed, so the reset happens while m_dir
// still exists.
SheetShapeDatabase::~SheetShapeDatabase() { ResetShapeDatabase(); }

}  // namespace qv7test
