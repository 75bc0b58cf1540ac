/*
 * Walks the tree of shape records and appends one line of text for each value and each list
 * length. Dump starts at the shapes, and each method writes one kind of record, extending the path
 * it was given and passing it on to the methods for nested records. All of them append to one
 * shared string, so the order of the calls is the order of the lines. Line, Int and Real are the
 * leaves that do the writing.
 */
#pragma once
// Every field of a loaded shape database as text, one field a line with its path, numbers in
// hexadecimal floating point so that two dumps are equal exactly when the loads are.
// Header-only: the dump tool is built the same way against any build of the loader.

#include <cstdio>
#include <string>
#include <vector>

#include "foundation/shape_db/shape_db.h"

namespace qv7test {

// The methods mirror the nesting of the records, so a field added to a record needs a line in the
// matching method; without it, two loads that differ only in that field give equal dumps. A full
// path looks like shape[0].materials[1].categories[0].englishTables[2].pointSets[0][3].top.
class ShapeDbDumper {
 public:
  std::string Dump(const std::vector<ShapeDbShape>& a_shapes) {
    // Clearing first lets one dumper be used again without the earlier text running into the new
    // one.
    m_out.clear();
    Line("shapes", a_shapes.size());
    for (std::size_t i = 0; i < a_shapes.size(); ++i) Shape("shape[" + N(i) + "]", a_shapes[i]);
    return m_out;
  }

 private:
  static std::string N(std::size_t a_i) { return std::to_string(a_i); }
  // The text is written unescaped, so a quote or line break inside a name reaches the dump as it
  // is.
  void Line(const std::string& a_path, const std::string& a_text) {
    m_out += a_path + " = \"" + a_text + "\"\n";
  }
  // List lengths use # where values use =, so a count cannot be taken for a field. The length
  // comes before the elements, which makes an empty list visible as "path # 0".
  void Line(const std::string& a_path, std::size_t a_count) {
    m_out += a_path + " # " + N(a_count) + "\n";
  }
  // Signed values come here rather than to the count overload of Line, where a negative number
  // would convert to a huge std::size_t.
  void Int(const std::string& a_path, int a_value) {
    m_out += a_path + " = " + std::to_string(a_value) + "\n";
  }
  void Real(const std::string& a_path, double a_value) {
    char text[64];
    // %a writes the exact binary value with no decimal rounding: 0.5 is 0x1p-1 with glibc, and
    // -0.0 keeps its sign. The exact spelling is up to the C library, so dumps are best compared
    // between builds that share one. A double needs far fewer than 64 characters.
    std::snprintf(text, sizeof text, "%a", a_value);
    m_out += a_path + " = " + text + "\n";
  }
  // For the values 0.5 and 2.0 this writes path # 2, then path[0] = 0x1p-1 and path[1] = 0x1p+1
  // with glibc.
  void Reals(const std::string& a_path, const std::vector<double>& a_values) {
    Line(a_path, a_values.size());
    for (std::size_t i = 0; i < a_values.size(); ++i) Real(a_path + "[" + N(i) + "]", a_values[i]);
  }
  void Rows(const std::string& a_path, const std::vector<ShapeDbValueList>& a_rows) {
    Line(a_path, a_rows.size());
    for (std::size_t i = 0; i < a_rows.size(); ++i) {
      const std::string p = a_path + "[" + N(i) + "]";
      Line(p + ".name", a_rows[i].m_name);
      Reals(p + ".values", a_rows[i].m_values);
    }
  }
  void Inlets(const std::string& a_path, const std::vector<ShapeDbInlet>& a_inlets) {
    Line(a_path, a_inlets.size());
    for (std::size_t i = 0; i < a_inlets.size(); ++i) {
      const ShapeDbInlet& in = a_inlets[i];
      const std::string p = a_path + "[" + N(i) + "]";
      Line(p + ".name", in.m_name);
      Int(p + ".spanToRise", in.m_spanToRise);
      Rows(p + ".polynomial", in.m_polynomialCoefficients);
      Rows(p + ".interpolation", in.m_interpolationCoefficients);
      // Coefficient rows occur at two levels, on the inlet itself and again under each of its
      // span-to-rise ratios. Both are dumped, and the .ratios[r] part keeps their paths apart.
      Line(p + ".ratios", in.m_spanRiseRatios.size());
      for (std::size_t r = 0; r < in.m_spanRiseRatios.size(); ++r) {
        const ShapeDbSpanRiseRatio& ratio = in.m_spanRiseRatios[r];
        const std::string q = p + ".ratios[" + N(r) + "]";
        Line(q + ".name", ratio.m_name);
        Real(q + ".ratio", ratio.m_ratio);
        Rows(q + ".polynomial", ratio.m_polynomialCoefficients);
        Rows(q + ".interpolation", ratio.m_interpolationCoefficients);
      }
    }
  }
  void Table(const std::string& p, const ShapeDbSizeTable& a_table) {
    Line(p + ".name", a_table.m_name);
    Line(p + ".groupName", a_table.m_groupName);
    Int(p + ".english", a_table.m_english);
    Int(p + ".pointCount", a_table.m_pointCount);
    Line(p + ".parameters", a_table.m_parameters.size());
    for (std::size_t i = 0; i < a_table.m_parameters.size(); ++i) {
      const ShapeDbParameter& par = a_table.m_parameters[i];
      const std::string q = p + ".parameters[" + N(i) + "]";
      Int(q + ".secondPart", par.m_secondPart);
      Line(q + ".name", par.m_name);
      Line(q + ".englishUnits", par.m_englishUnits);
      Line(q + ".metricUnits", par.m_metricUnits);
      Reals(q + ".values", par.m_values);
    }
    Line(p + ".notes.name", a_table.m_notes.m_name);
    Line(p + ".notes.lines", a_table.m_notes.m_lines.size());
    for (std::size_t i = 0; i < a_table.m_notes.m_lines.size(); ++i)
      Line(p + ".notes.lines[" + N(i) + "]", a_table.m_notes.m_lines[i]);
    // Point sets are a list of lists, so there is a count for the sets and another for the points
    // of each set. Points moved from one set to the next therefore change the dump even if their
    // values stay the same.
    Line(p + ".pointSets", a_table.m_pointSets.size());
    for (std::size_t i = 0; i < a_table.m_pointSets.size(); ++i) {
      const std::string q = p + ".pointSets[" + N(i) + "]";
      Line(q, a_table.m_pointSets[i].size());
      for (std::size_t j = 0; j < a_table.m_pointSets[i].size(); ++j) {
        const DoubleTriple& t = a_table.m_pointSets[i][j];
        const std::string r = q + "[" + N(j) + "]";
        Real(r + ".x", t.x);
        Real(r + ".top", t.top);
        Real(r + ".bottom", t.bottom);
      }
    }
  }
  void Tables(const std::string& a_path, const std::vector<ShapeDbSizeTable>& a_tables) {
    Line(a_path, a_tables.size());
    for (std::size_t i = 0; i < a_tables.size(); ++i) Table(a_path + "[" + N(i) + "]", a_tables[i]);
  }
  void Material(const std::string& p, const ShapeDbMaterial& a_material) {
    Line(p + ".name", a_material.m_name);
    Real(p + ".mannings", a_material.m_mannings);
    Real(p + ".manningsBottom", a_material.m_manningsBottom);
    Line(p + ".entranceTypes", a_material.m_entranceTypes.size());
    for (std::size_t i = 0; i < a_material.m_entranceTypes.size(); ++i) {
      const std::string q = p + ".entranceTypes[" + N(i) + "]";
      Line(q + ".name", a_material.m_entranceTypes[i].m_name);
      Inlets(q + ".inlets", a_material.m_entranceTypes[i].m_inlets);
    }
    Line(p + ".categories", a_material.m_categories.size());
    for (std::size_t i = 0; i < a_material.m_categories.size(); ++i) {
      const ShapeDbCategory& c = a_material.m_categories[i];
      const std::string q = p + ".categories[" + N(i) + "]";
      Line(q + ".name", c.m_name);
      Line(q + ".groupName", c.m_groupName);
      // The English and metric lists have separate paths, so a table that lands in the wrong list
      // shows as a difference.
      Tables(q + ".englishTables", c.m_englishTables);
      Tables(q + ".metricTables", c.m_metricTables);
    }
  }
  void Dimension(const std::string& p, const ShapeDbDimension& a_dimension) {
    Line(p + ".name", a_dimension.m_name);
    Line(p + ".englishUnits", a_dimension.m_englishUnits);
    Line(p + ".metricUnits", a_dimension.m_metricUnits);
    Real(p + ".value", a_dimension.m_value);
    Int(p + ".percent", a_dimension.m_percent);
    Reals(p + ".percents", a_dimension.m_percents);
    // Each entry is itself a list of inlets, which gives two indexes in a row, as in
    // inletsByPercent[1][0].name. Its length is written separately from that of percents, so a
    // mismatch between the two lists can be seen.
    Line(p + ".inletsByPercent", a_dimension.m_inletsByPercent.size());
    for (std::size_t i = 0; i < a_dimension.m_inletsByPercent.size(); ++i)
      Inlets(p + ".inletsByPercent[" + N(i) + "]", a_dimension.m_inletsByPercent[i]);
  }
  void Shape(const std::string& p, const ShapeDbShape& a_shape) {
    Line(p + ".name", a_shape.m_name);
    Int(p + ".icon", a_shape.GetIcon());
    Int(p + ".defineGeometry", a_shape.m_defineGeometry);
    Line(p + ".materials", a_shape.m_materials.size());
    for (std::size_t i = 0; i < a_shape.m_materials.size(); ++i)
      Material(p + ".materials[" + N(i) + "]", a_shape.m_materials[i]);
    Line(p + ".dimensions", a_shape.m_dimensions.size());
    for (std::size_t i = 0; i < a_shape.m_dimensions.size(); ++i)
      Dimension(p + ".dimensions[" + N(i) + "]", a_shape.m_dimensions[i]);
  }

  std::string m_out;
};

// A fresh dumper serves each call, so calls share no state.
inline std::string DumpShapeDatabase(const std::vector<ShapeDbShape>& a_shapes) {
  return ShapeDbDumper().Dump(a_shapes);
}

}  // namespace qv7test
