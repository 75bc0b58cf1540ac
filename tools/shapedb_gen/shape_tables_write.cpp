// Writing the parsed shapes in the loader's layout.
#include "tools/shapedb_gen/shape_tables.h"

#include <algorithm>

#include "tools/shapedb_gen/h5_writer.h"

namespace shapedb {

namespace {

template <typename T, typename NameOf>
std::vector<std::string> NamesOf(const std::vector<T>& a_items, NameOf a_nameOf) {
  std::vector<std::string> names;
  for (const T& item : a_items) names.push_back(a_nameOf(item));
  return names;
}

void WriteCoefficients(hid_t a_loc, const std::vector<CoefficientRow>& a_polynomial,
                       const std::vector<CoefficientRow>& a_interpolation) {
  if (!a_polynomial.empty()) {
    H5Object group = CreateGroup(a_loc, "Polynomial Coefficients");
    WriteStrings(group.id(), "Names",
                 NamesOf(a_polynomial, [](const CoefficientRow& r) { return r.name; }));
    std::size_t columns = 0;
    for (const CoefficientRow& r : a_polynomial) columns = std::max(columns, r.values.size());
    for (std::size_t c = 0; c < columns; ++c) {
      std::vector<double> column;
      for (const CoefficientRow& r : a_polynomial)
        if (c < r.values.size()) column.push_back(r.values[c]);
      WriteDoubles(group.id(), c == 0 ? "Values" : "Values " + std::to_string(c + 1), column);
    }
  }
  if (!a_interpolation.empty()) {
    H5Object group = CreateGroup(a_loc, "Interpolation Coefficients");
    WriteStrings(group.id(), "Names",
                 NamesOf(a_interpolation, [](const CoefficientRow& r) { return r.name; }));
    std::vector<double> values;
    for (const CoefficientRow& r : a_interpolation)
      if (!r.values.empty()) values.push_back(r.values[0]);
    WriteDoubles(group.id(), "Values", values);
  }
}

void WriteInlets(hid_t a_loc, const std::vector<InletSpec>& a_inlets) {
  if (a_inlets.empty()) return;
  WriteStrings(a_loc, "Inlet Names", NamesOf(a_inlets, [](const InletSpec& i) { return i.name; }));
  for (const InletSpec& inlet : a_inlets) {
    H5Object group = CreateGroup(a_loc, inlet.name);
    if (!inlet.ratios.empty()) {
      WriteStrings(group.id(), "Span To Rise Ratios",
                   NamesOf(inlet.ratios, [](const RatioSpec& r) { return r.name; }));
      for (const RatioSpec& r : inlet.ratios) {
        H5Object rg = CreateGroup(group.id(), r.name);
        if (r.value) WriteDouble(rg.id(), "Span To Rise Ratio _:1", *r.value);
        WriteCoefficients(rg.id(), r.polynomial, r.interpolation);
      }
    } else {
      WriteCoefficients(group.id(), inlet.polynomial, inlet.interpolation);
    }
  }
}

void WriteParameter(hid_t a_loc, const std::string& a_group, const std::string& a_english,
                    const std::string& a_metric, const std::vector<double>& a_values) {
  H5Object group = CreateGroup(a_loc, a_group);
  WriteString(group.id(), "English Units", a_english);
  WriteString(group.id(), "Metric Units", a_metric);
  WriteDoubles(group.id(), "Data", a_values);
}

void WriteTable(hid_t a_loc, const TableSpec& a_table) {
  WriteString(a_loc, "Name", a_table.name);
  WriteString(a_loc, "Group Name", a_table.groupName);
  if (a_table.units) WriteString(a_loc, "Units", *a_table.units);
  {
    H5Object parameters = CreateGroup(a_loc, "Parameters");
    std::vector<std::string> names;
    for (const ParamSpec& p : a_table.params) names.push_back(p.name);
    bool anyNote = false;
    for (const SizeSpec& s : a_table.sizes) anyNote = anyNote || s.note.has_value();
    if (anyNote) names.push_back("Notes");
    if (!names.empty()) WriteStrings(parameters.id(), "Parameter Names", names);
    std::size_t entry = 0;
    auto column = [&](std::size_t a_entry) {
      std::vector<double> values;
      for (const SizeSpec& s : a_table.sizes)
        if (a_entry < s.values.size()) values.push_back(s.values[a_entry]);
      return values;
    };
    for (const ParamSpec& p : a_table.params) {
      WriteParameter(parameters.id(), p.name, p.englishUnits, p.metricUnits, column(entry++));
      if (p.hasSecond)
        WriteParameter(parameters.id(), p.name + " 2", p.secondEnglishUnits, p.secondMetricUnits,
                       column(entry++));
    }
    if (anyNote) {
      H5Object notes = CreateGroup(parameters.id(), "Notes");
      std::vector<std::string> lines;
      for (const SizeSpec& s : a_table.sizes) lines.push_back(s.note.value_or(std::string()));
      WriteStrings(notes.id(), "Data", lines);
    }
  }
  std::size_t points = 0;
  for (const SizeSpec& s : a_table.sizes) points = std::max(points, s.outline.size());
  if (points > 0) {
    H5Object geometry = CreateGroup(a_loc, "Geometry");
    const std::size_t sizes = a_table.sizes.size();
    // (points, coordinates, sizes); missing points of a shorter outline stay 0.
    std::vector<double> data(points * 3 * sizes, 0.0);
    for (std::size_t i = 0; i < sizes; ++i) {
      const std::vector<Point>& outline = a_table.sizes[i].outline;
      for (std::size_t j = 0; j < outline.size(); ++j) {
        data[(j * 3 + 0) * sizes + i] = outline[j].x;
        data[(j * 3 + 1) * sizes + i] = outline[j].top;
        data[(j * 3 + 2) * sizes + i] = outline[j].bottom;
      }
    }
    WriteDoublesN(geometry.id(), "Data", {points, 3, sizes}, data);
  }
}

void WriteMaterial(hid_t a_loc, const MaterialSpec& a_material) {
  if (a_material.mannings) WriteDouble(a_loc, "Mannings", *a_material.mannings);
  if (a_material.manningsBottom) WriteDouble(a_loc, "Mannings Bottom", *a_material.manningsBottom);
  {
    H5Object entrances = CreateGroup(a_loc, "Entrance Types");
    if (!a_material.entrances.empty())
      WriteStrings(entrances.id(), "Entrance Names",
                   NamesOf(a_material.entrances, [](const EntranceSpec& e) { return e.name; }));
    for (const EntranceSpec& e : a_material.entrances) {
      H5Object group = CreateGroup(entrances.id(), e.name);
      WriteInlets(group.id(), e.inlets);
    }
  }
  H5Object categories = CreateGroup(a_loc, "Categories");
  for (std::size_t n = 0; n < a_material.categories.size(); ++n) {
    const CategorySpec& c = a_material.categories[n];
    H5Object group = CreateGroup(categories.id(), "Category " + std::to_string(n + 1));
    WriteString(group.id(), "Name", c.name);
    WriteString(group.id(), "Group Name", c.groupName);
    for (std::size_t m = 0; m < c.tables.size(); ++m) {
      H5Object table = CreateGroup(group.id(), "Sub Category " + std::to_string(m + 1));
      WriteTable(table.id(), c.tables[m]);
    }
  }
}

void WriteDimension(hid_t a_loc, const DimensionSpec& a_dimension) {
  if (a_dimension.englishUnits) WriteStrings(a_loc, "English Units", {*a_dimension.englishUnits});
  if (a_dimension.metricUnits) WriteStrings(a_loc, "Metric Units", {*a_dimension.metricUnits});
  if (a_dimension.value) WriteDouble(a_loc, "Value", *a_dimension.value);
  if (a_dimension.percents.empty()) return;
  H5Object coefficients = CreateGroup(a_loc, "Dimension Coefficients");
  std::vector<double> percents;
  for (const PercentSpec& p : a_dimension.percents) percents.push_back(p.value);
  WriteDoubles(coefficients.id(), "Percent", percents);
  for (const PercentSpec& p : a_dimension.percents) {
    H5Object group = CreateGroup(coefficients.id(), PercentGroupName(p.value));
    WriteInlets(group.id(), p.inlets);
  }
}

void WriteShape(hid_t a_loc, const ShapeSpec& a_shape) {
  if (!a_shape.materials.empty())
    WriteStrings(a_loc, "Material Names",
                 NamesOf(a_shape.materials, [](const MaterialSpec& m) { return m.name; }));
  for (const MaterialSpec& m : a_shape.materials) {
    H5Object group = CreateGroup(a_loc, m.name);
    WriteMaterial(group.id(), m);
  }
  if (a_shape.icon) WriteInt(a_loc, "Icon", *a_shape.icon);
  if (!a_shape.dimensions.empty())
    WriteStrings(a_loc, "Dimension Names",
                 NamesOf(a_shape.dimensions, [](const DimensionSpec& d) { return d.name; }));
  for (const DimensionSpec& d : a_shape.dimensions) {
    H5Object group = CreateGroup(a_loc, d.name);
    WriteDimension(group.id(), d);
  }
  if (a_shape.defineGeometry) WriteInt(a_loc, "Define Geometry", *a_shape.defineGeometry);
}

}  // namespace

void WriteDatabase(const std::string& a_path, const std::vector<ShapeSpec>& a_shapes) {
  H5Object file = CreateFile(a_path);
  WriteFileType(file.id());
  WriteStrings(file.id(), "Shape Names",
               NamesOf(a_shapes, [](const ShapeSpec& s) { return s.name; }));
  for (const ShapeSpec& shape : a_shapes) {
    H5Object group = CreateGroup(file.id(), shape.name);
    WriteShape(group.id(), shape);
  }
}

}  // namespace shapedb
