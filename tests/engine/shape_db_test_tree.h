/*
 * Assembles a five-shape culvert database from small builders: value lists go into inlets, inlets
 * into entrance types, and those, with size tables and dimensions, into materials and shapes. Each
 * call to BuildTree returns a separate tree by value, so a test can rename or clear entries in its
 * copy without touching another's. Several builders also serve as the expected values in tests, so
 * changing a number there moves both sides, while tests that state literals must be edited by
 * hand. List positions matter throughout, because tests pick materials, entrance types, inlets,
 * sizes and parameters by index.
 */
#pragma once
// A small shape database built in memory for the shape-application, embedded-outline
// and inlet-control suites. Fixtures install it as g_shapeDatabase and reset it after
// each test. Shape k sits at index k - 1; index 4 is the embedded-culvert table.

#include <string>
#include <vector>

#include "foundation/shape_db/shape_db.h"

namespace shapetest {

inline ShapeDbValueList Values(const std::string& name, std::vector<double> values) {
  ShapeDbValueList list;
  list.m_name = name;
  list.m_values = std::move(values);
  return list;
}

// KE, KS, A0..A5 with one value each.
inline std::vector<ShapeDbValueList> Polynomial(double ke, double ks, std::vector<double> a) {
  // Row order is the contract: KE is row 0, KS row 1 and A0 to A5 rows 2 to 7. An empty a leaves
  // just KE and KS, the form the tapered inlets use.
  std::vector<ShapeDbValueList> rows = {Values("KE", {ke}), Values("KS", {ks})};
  const char* names[6] = {"A0", "A1", "A2", "A3", "A4", "A5"};
  for (size_t k = 0; k < a.size() && k < 6; ++k) rows.push_back(Values(names[k], {a[k]}));
  return rows;
}

// KE, KS and the ten HW/D values at X = 0.5, 1, 2 .. 9.
inline std::vector<ShapeDbValueList> Interpolation(double ke, double ks, std::vector<double> hwd) {
  std::vector<ShapeDbValueList> rows = {Values("KE", {ke}), Values("KS", {ks})};
  // The ten rows share one name, so only their order ties a value to its X; with KE and KS the
  // list has 12 rows.
  for (double v : hwd) rows.push_back(Values("HWD", {v}));
  return rows;
}

inline ShapeDbInlet PolyInlet(const std::string& name, double ke, double ks,
                              std::vector<double> a) {
  ShapeDbInlet inlet;
  inlet.m_name = name;
  inlet.m_polynomialCoefficients = Polynomial(ke, ks, std::move(a));
  return inlet;
}

inline ShapeDbEntranceType Entrance(const std::string& name, std::vector<ShapeDbInlet> inlets) {
  ShapeDbEntranceType type;
  type.m_name = name;
  type.m_inlets = std::move(inlets);
  return type;
}

inline ShapeDbParameter Param(const std::string& name, const std::string& unit,
                              std::vector<double> values, bool secondPart = false) {
  ShapeDbParameter p;
  p.m_name = name;
  // An empty unit is legal: the elliptical tests expect inches for lengths and ft^2 for areas.
  p.m_englishUnits = unit;
  p.m_values = std::move(values);
  p.m_secondPart = secondPart;
  return p;
}

// The "Embedment Depth" coefficient rows of an inlet at one percent: every row a
// straight line in the percent so that halfway values are easy to state.
inline ShapeDbInlet EmbedmentRow(double percent, int inlet) {
  // For inlet 0, A0 = 0.1 + 2 * percent: 0.5 at 0.2 and 0.9 at 0.4, so a quarter of the way
  // between gives 0.6, the same as the formula at 0.25.
  const double base = 0.1 * (inlet + 1);
  std::vector<double> a;
  for (int k = 0; k < 6; ++k) a.push_back(base * (k + 1) + percent * (k + 2));
  return PolyInlet("Embedded " + std::to_string(inlet), 0.5 + percent, 0.5 - percent, a);
}

inline ShapeDbDimension EmbedmentDimension() {
  ShapeDbDimension dim;
  dim.m_name = "Embedment Depth";
  // Percents are fractions in ascending order. Both lists grow together, so entry k of one belongs
  // to entry k of the other, and the inner index is the inlet configuration.
  for (double p : {0.0, 0.2, 0.4, 0.5}) {
    dim.m_percents.push_back(p);
    dim.m_inletsByPercent.push_back({EmbedmentRow(p, 0), EmbedmentRow(p, 1)});
  }
  return dim;
}

inline ShapeDbDimension PlainDimension(const std::string& name) {
  ShapeDbDimension dim;
  dim.m_name = name;
  return dim;
}

// The 19-point outline of a 3 ft wide, 2 ft high arch-like barrel, size index k scales it.
inline std::vector<DoubleTriple> ArchOutline(double scale) {
  std::vector<DoubleTriple> points;
  for (int i = 0; i < 19; ++i) {
    const double x = 3.0 * scale * i / 18.0;
    // u runs from -1 to 1 across the span, so the crown is 1.0 * scale at both ends and 2.0 *
    // scale at the tenth point; the invert stays at 0.
    const double u = 2.0 * i / 18.0 - 1.0;
    points.emplace_back(x, 2.0 * scale * (1.0 - 0.5 * u * u), 0.0);
  }
  return points;
}

// Circular polynomial of a concrete square edge in a headwall (published form).
inline std::vector<double> CircularSquareEdge() {
  return {0.087483, 0.706578, -0.253295, 0.0667001, -0.00661651, 0.000250619};
}

// Box square edge, 90 degree wingwalls.
inline std::vector<double> BoxSquareEdge() {
  return {0.122117, 0.505435, -0.10856, 0.0207809, -0.00136757, 0.0000345};
}

inline std::vector<ShapeDbShape> BuildTree() {
  // Sized up front so that the references taken into db below stay valid; growing the vector later
  // could leave them dangling.
  std::vector<ShapeDbShape> db(5);

  // 1 circular: three materials, conventional and three tapered entrance types.
  ShapeDbShape& circular = db[0];
  circular.m_name = "Circular";
  for (const char* name : {"Concrete", "Corrugated Steel", "Smooth HDPE"}) {
    ShapeDbMaterial m;
    m.m_name = name;
    m.m_mannings = 0.012;
    ShapeDbInlet interpOnly;
    interpOnly.m_name = "Groove End Projecting";
    // The polynomial list stays empty here, so a test can check that selecting this inlet leaves
    // a0 to a5 alone.
    interpOnly.m_interpolationCoefficients =
        Interpolation(0.2, 0.7, {0.3, 0.55, 1.0, 1.5, 2.1, 2.8, 3.6, 4.5, 5.5, 6.6});
    m.m_entranceTypes = {
        Entrance("Conventional",
                 {PolyInlet(std::string(name) + " Square Edge", 0.5, 0.5, CircularSquareEdge()),
                  interpOnly}),
        Entrance("Side Tapered, Circular Throat", {PolyInlet("Tapered Edge", 0.2, 0.5, {})}),
        Entrance("Side Tapered, Rectangular Throat", {PolyInlet("Tapered Edge", 0.2, 0.5, {})}),
        Entrance("Slope Tapered", {PolyInlet("Tapered Edge", 0.2, 0.5, {})}),
    };
    ShapeDbCategory cat;
    cat.m_name = "Standard";
    ShapeDbSizeTable table;
    table.m_parameters = {Param("Span", "in", {12, 18, 24}), Param("Rise", "in", {12, 18, 24}),
                          Param("Mannings n", "", {0.012, 0.013, 0.014})};
    cat.m_englishTables.push_back(table);
    m.m_categories.push_back(cat);
    circular.m_materials.push_back(m);
  }
  // Embedment comes second on purpose: a test puts it first and expects no coefficients to be
  // applied.
  circular.m_dimensions = {PlainDimension("Diameter"), EmbedmentDimension()};

  // 2 box: span-to-rise ratio sets, tapered entrance types.
  ShapeDbShape& box = db[1];
  box.m_name = "Concrete Box";
  {
    ShapeDbMaterial m;
    m.m_name = "Concrete";
    m.m_mannings = 0.012;
    ShapeDbInlet ratios;
    ratios.m_name = "Square Edge (90 deg) Headwall";
    ratios.m_spanToRise = true;
    for (double r : {1.0, 1.5, 2.0}) {
      ShapeDbSpanRiseRatio set;
      set.m_name = std::to_string(r);
      set.m_ratio = r;
      // KE and A0 both carry the ratio, so a result shows which set was chosen: span 5 over rise 4
      // is 1.25, a tie between 1.0 and 1.5, and the test expects the earlier set, KE 1.5 and A0
      // 1.0.
      set.m_polynomialCoefficients = Polynomial(0.5 + r, 0.5, {r, r + 0.1, 0, 0, 0, 0});
      ratios.m_spanRiseRatios.push_back(set);
    }
    m.m_entranceTypes = {
        Entrance("Conventional",
                 {PolyInlet("Square Edge Wingwall", 0.4, 0.5, BoxSquareEdge()), ratios}),
        Entrance("Side Tapered", {PolyInlet("Tapered Edge", 0.2, 0.5, {})}),
        Entrance("Slope Tapered", {PolyInlet("Tapered Edge", 0.2, 0.5, {})}),
    };
    box.m_materials.push_back(m);
  }
  box.m_dimensions = {PlainDimension("Span"), EmbedmentDimension()};

  // 3 elliptical: sizes without units (inches), per-category coefficient lists.
  ShapeDbShape& ellipse = db[2];
  ellipse.m_name = "Elliptical";
  {
    ShapeDbMaterial m;
    m.m_name = "Concrete";
    ShapeDbInlet inlet;
    inlet.m_name = "Square Edge";
    // KE, A0 and A1 hold one value per size category, the rest a single value for both: category 1
    // reads KE 0.6 but KS 0.5.
    inlet.m_polynomialCoefficients = {Values("KE", {0.5, 0.6}), Values("KS", {0.5}),
                                      Values("A0", {0.1, 0.2}), Values("A1", {1.1, 1.2}),
                                      Values("A2", {0.0}),      Values("A3", {0.0}),
                                      Values("A4", {0.0}),      Values("A5", {0.0})};
    m.m_entranceTypes = {Entrance("Conventional", {inlet})};
    for (const char* name : {"Horizontal", "Vertical"}) {
      ShapeDbCategory cat;
      cat.m_name = name;
      ShapeDbSizeTable table;
      table.m_parameters = {Param("Span", "", {23, 30}), Param("Rise", "", {14, 19}),
                            Param("Area", "", {1.8, 3.3})};
      cat.m_englishTables.push_back(table);
      m.m_categories.push_back(cat);
    }
    ellipse.m_materials.push_back(m);
  }
  // Has the embedment name but no percents, the case where a test expects the coefficient to
  // become 0.
  ellipse.m_dimensions = {PlainDimension("Span"), PlainDimension("Embedment Depth")};

  // 4 pipe arch: a 19-point outline and the two-part span.
  ShapeDbShape& arch = db[3];
  arch.m_name = "Pipe Arch";
  {
    ShapeDbMaterial m;
    m.m_name = "Steel";
    m.m_entranceTypes = {
        Entrance("Conventional", {PolyInlet("Projecting", 0.9, 0.5, CircularSquareEdge())})};
    ShapeDbCategory cat;
    ShapeDbSizeTable table;
    // Order matters: the unnamed entry is the second part of the span before it, 5 ft + 6 in = 5.5
    // ft, and the later "Max Span" overrides that with 70 in. A test renames index 4 to see the
    // two-part span. The rise of 1524 mm is 5 ft.
    table.m_parameters = {
        Param("Span", "ft", {5, 6}, true),       Param("", "in", {6, 3}, true),
        Param("Rise", "mm", {1524, 1219.2}),     Param("Area", "ft^2", {20.5, 25}),
        Param("Max Span", "in", {70, 80}),       Param("Br", "in", {24, 36}),
        Param("Mannings n", "", {0.024, 0.025}), Param("Notes", "", {0, 0})};
    // One outline per size, in the same order as the parameter values; the point count below must
    // match their 19 points.
    table.m_pointSets = {ArchOutline(1.0), ArchOutline(1.5)};
    table.m_pointCount = 19;
    cat.m_englishTables.push_back(table);
    // A size table without parameters or points, for the case where applying geometry must change
    // nothing.
    ShapeDbCategory empty;
    empty.m_englishTables.push_back(ShapeDbSizeTable());
    m.m_categories = {cat, empty};
    arch.m_materials.push_back(m);
  }
  arch.m_dimensions = {PlainDimension("Span")};

  // 5 embedded-culvert table: two materials, each with its own inlet names.
  ShapeDbShape& embedded = db[4];
  embedded.m_name = "Embedded";
  for (int k = 1; k <= 2; ++k) {
    ShapeDbMaterial m;
    m.m_name = "Embedded Material " + std::to_string(k);
    // KE and A0 are both 0.1 * k, so a test can tell which material an embedded culvert was mapped
    // to.
    const double ke = 0.1 * k;
    // The second inlet has KE and KS only, and the tapered type has no inlets at all, so choosing
    // one there must fail.
    m.m_entranceTypes = {Entrance("Embedded Entrance " + std::to_string(k),
                                  {PolyInlet("Embedded Inlet " + std::to_string(k), ke, 0.5,
                                             {0.1 * k, 0.2 * k, 0, 0, 0, 0}),
                                   PolyInlet("Embedded Inlet B" + std::to_string(k), ke, 0.5, {})}),
                         Entrance("Embedded Tapered " + std::to_string(k), {})};
    embedded.m_materials.push_back(m);
  }
  return db;
}

}  // namespace shapetest
