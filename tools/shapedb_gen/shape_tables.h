// The shape tables of data/shapedb/ (format in data/shapedb/FORMAT.md): parsing, the checks the
// generator makes, and writing the whole database in the loader's layout.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace shapedb {

struct CoefficientRow {
  std::string name;
  std::vector<double> values;  // one per column
};

struct RatioSpec {
  std::string name;
  std::optional<double> value;
  std::vector<CoefficientRow> polynomial;
  std::vector<CoefficientRow> interpolation;
  int line = 0;
};

struct InletSpec {
  std::string name;
  std::vector<CoefficientRow> polynomial;
  std::vector<CoefficientRow> interpolation;
  std::vector<RatioSpec> ratios;
  int line = 0;
};

struct EntranceSpec {
  std::string name;
  std::vector<InletSpec> inlets;
  int line = 0;
};

struct ParamSpec {
  std::string name;  // of the first part
  std::string englishUnits, metricUnits;
  bool hasSecond = false;
  std::string secondEnglishUnits, secondMetricUnits;
  int line = 0;
};

struct Point {
  double x = 0.0, top = 0.0, bottom = 0.0;
};

struct SizeSpec {
  std::vector<double> values;  // one per parameter entry (second parts included)
  std::optional<std::string> note;
  std::vector<Point> outline;
  int line = 0;
};

struct TableSpec {
  std::string name;
  std::string groupName;
  std::optional<std::string> units;
  std::vector<ParamSpec> params;
  std::vector<SizeSpec> sizes;
  int line = 0;
};

struct CategorySpec {
  std::string name;
  std::string groupName;
  std::vector<TableSpec> tables;
  int line = 0;
};

struct MaterialSpec {
  std::string name;
  std::optional<double> mannings;
  std::optional<double> manningsBottom;
  std::vector<EntranceSpec> entrances;
  std::vector<CategorySpec> categories;
  int line = 0;
};

struct PercentSpec {
  double value = 0.0;
  std::vector<InletSpec> inlets;
  int line = 0;
};

struct DimensionSpec {
  std::string name;
  std::optional<std::string> englishUnits;
  std::optional<std::string> metricUnits;
  std::optional<double> value;
  std::vector<PercentSpec> percents;
  int line = 0;
};

struct ShapeSpec {
  int code = 0;
  std::string name;
  std::optional<int> icon;
  std::optional<int> defineGeometry;
  std::vector<MaterialSpec> materials;
  std::vector<DimensionSpec> dimensions;
  std::string file;
  int line = 0;
};

// Parameter entries of a table: each PARAM, then its second part when it has one.
int ParameterEntryCount(const TableSpec& a_table);

// Parses one table file's text; false with "file:line: message" in a_error.
bool ParseShapeTable(const std::string& a_text, const std::string& a_file, ShapeSpec& a_shape,
                     std::string& a_error);
// The checks of the format's "What the generator refuses" on one shape.
bool ValidateShape(const ShapeSpec& a_shape, std::string& a_error);
// Shape codes 1..n without gaps or repeats; sorts a_shapes by code.
bool OrderShapes(std::vector<ShapeSpec>& a_shapes, std::string& a_error);

// The group name of a percent: "%g" of the value, as the loader looks it up.
std::string PercentGroupName(double a_value);

// Writes "File Type", "Shape Names" and every shape group, in list order (no checks).
// Throws std::runtime_error.
void WriteDatabase(const std::string& a_path, const std::vector<ShapeSpec>& a_shapes);

}  // namespace shapedb
