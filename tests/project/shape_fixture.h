// A small shape database built in memory for the project-file tests.
#pragma once

#include <string>
#include <vector>

#include "foundation/shape_db/shape_db.h"

namespace qv7test {

// Builds shape database entries in memory from the inside out: parameters go into a size table,
// tables into a category, categories into a material, and materials with dimensions into a shape.
// The helpers that take lists take them by value and move them into the result, so a caller can
// pass temporaries. Fields not set here keep what their types give them. InstallLegacyShapes is
// the one function that touches shared state: it replaces the contents of g_shapeDatabase, which
// stay in place after it returns.
inline ShapeDbParameter MakeParameter(const std::string& name, const std::string& unit,
                                      std::vector<double> values, bool twoPart = false) {
  ShapeDbParameter p;
  p.m_name = name;
  p.m_englishUnits = unit;
  p.m_values = std::move(values);
  p.m_secondPart = twoPart;
  return p;
}

inline ShapeDbDimension MakeDimension(const std::string& name, const std::string& unit) {
  ShapeDbDimension d;
  d.m_name = name;
  d.m_englishUnits = unit;
  return d;
}

inline ShapeDbSizeTable MakeTable(std::vector<ShapeDbParameter> params) {
  ShapeDbSizeTable t;
  t.m_name = "Sizes";
  t.m_parameters = std::move(params);
  return t;
}

inline ShapeDbCategory MakeCategory(std::vector<ShapeDbSizeTable> tables) {
  ShapeDbCategory c;
  c.m_name = "Category";
  c.m_englishTables = std::move(tables);
  return c;
}

// One material with `entranceTypes` entrance types of `inlets` inlets each.
inline ShapeDbMaterial MakeMaterial(const std::string& name,
                                    std::vector<ShapeDbCategory> categories, int entranceTypes = 1,
                                    int inlets = 3) {
  ShapeDbMaterial m;
  m.m_name = name;
  m.m_mannings = 0.012;
  m.m_categories = std::move(categories);
  // A count of zero or less leaves its list empty. Names count from 1 and the inlet names restart
  // in each entrance type, so 2 and 3 give "Entrance 1" and "Entrance 2", each with "Inlet 1" to
  // "Inlet 3".
  for (int e = 0; e < entranceTypes; ++e) {
    ShapeDbEntranceType type;
    type.m_name = "Entrance " + std::to_string(e + 1);
    for (int i = 0; i < inlets; ++i) {
      ShapeDbInlet inlet;
      inlet.m_name = "Inlet " + std::to_string(i + 1);
      type.m_inlets.push_back(inlet);
    }
    m.m_entranceTypes.push_back(type);
  }
  return m;
}

inline ShapeDbShape MakeShape(const std::string& name, std::vector<ShapeDbMaterial> materials,
                              std::vector<ShapeDbDimension> dimensions = {}) {
  ShapeDbShape s;
  s.m_name = name;
  s.m_materials = std::move(materials);
  s.m_dimensions = std::move(dimensions);
  return s;
}

// Five shapes of one material; the second (box) has a size table of spans and rises, ft: the
// database the older input files read against.
inline void InstallLegacyShapes() {
  // Without this, a second call would append another five shapes.
  g_shapeDatabase.clear();
  for (int s = 1; s <= 5; ++s) {
    std::vector<ShapeDbCategory> categories;
    if (s == 2) {
      categories.push_back(MakeCategory({MakeTable(
          {MakeParameter("Span", "ft", {4, 5, 6}), MakeParameter("Rise", "ft", {3, 4, 5})})}));
    }
    // Shape number s lands at index s - 1, so the box is g_shapeDatabase[1]; the other four get a
    // material with no categories.
    g_shapeDatabase.push_back(
        MakeShape("Shape " + std::to_string(s), {MakeMaterial("Material", categories, 2, 3)},
                  {MakeDimension("Span", "ft"), MakeDimension("Rise", "ft")}));
  }
}

}  // namespace qv7test
