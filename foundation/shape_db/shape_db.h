// The shape database: barrel shapes with their materials, entrance types, inlets and
// coefficients, size tables and dimensions, read from "ShapeDB.dat" in the program folder.
//
// The rest of the program points into it by position (shape and material 1-based, entrance type
// 1-based, inlet, category, size table and size 0-based). Hold positions, never references or
// pointers, across a load: every load replaces the whole vector.
#pragma once

#include <hdf5.h>

#include <string>
#include <vector>

struct DoubleTriple {
  double x = 0.0;       // across the barrel from its left side
  double top = 0.0;     // height of the upper boundary above the lowest point
  double bottom = 0.0;  // height of the lower boundary above the lowest point
  DoubleTriple() = default;
  DoubleTriple(double a_x, double a_top, double a_bottom) : x(a_x), top(a_top), bottom(a_bottom) {}
};

struct ShapeDbValueList {
  std::string m_name;
  std::vector<double> m_values;
};

struct ShapeDbSpanRiseRatio {
  std::string m_name;
  double m_ratio = 0.0;
  std::vector<ShapeDbValueList> m_polynomialCoefficients;
  std::vector<ShapeDbValueList> m_interpolationCoefficients;
};

struct ShapeDbInlet {
  std::string m_name;
  std::vector<ShapeDbValueList> m_polynomialCoefficients;
  std::vector<ShapeDbValueList> m_interpolationCoefficients;
  bool m_spanToRise = false;  // coefficients per ratio; the two lists above stay empty
  std::vector<ShapeDbSpanRiseRatio> m_spanRiseRatios;
};

struct ShapeDbEntranceType {
  std::string m_name;
  std::vector<ShapeDbInlet> m_inlets;
};

struct ShapeDbParameter {
  bool m_secondPart = false;  // set on both entries of a two-part parameter
  std::string m_name;         // empty on the second part
  std::string m_englishUnits;
  std::string m_metricUnits;
  std::vector<double> m_values;  // one per size
};

struct ShapeDbNotes {
  std::string m_name;
  std::vector<std::string> m_lines;  // one per size
};

struct ShapeDbSizeTable {
  std::string m_name;
  std::string m_groupName;
  int m_english = 0;
  std::vector<std::vector<DoubleTriple>> m_pointSets;  // one point list per size
  std::vector<ShapeDbParameter> m_parameters;
  ShapeDbNotes m_notes;
  int m_pointCount = 0;  // valid points at the start of each point list
};

struct ShapeDbCategory {
  std::string m_name;
  std::string m_groupName;
  std::vector<ShapeDbSizeTable> m_englishTables;
  std::vector<ShapeDbSizeTable> m_metricTables;
};

struct ShapeDbMaterial {
  std::string m_name;
  double m_mannings = 0.0;
  double m_manningsBottom = -1.0;  // -1: none
  std::vector<ShapeDbCategory> m_categories;
  std::vector<ShapeDbEntranceType> m_entranceTypes;
};

struct ShapeDbDimension {
  std::string m_name;
  std::string m_englishUnits;
  std::string m_metricUnits;
  double m_value = 0.0;
  int m_percent = 0;
  std::vector<std::vector<ShapeDbInlet>> m_inletsByPercent;  // parallel to m_percents
  std::vector<double> m_percents;

  // The first value of rows 0 to 7 of the polynomial coefficients of inlet a_inlet, interpolated
  // linearly between the percents and held at the end values; eight zeros when any percent lacks
  // that inlet or there are no percents. A missing row gives 0.0.
  std::vector<double> InterpolateCoefficients(double a_percent, int a_inlet) const;
};

struct ShapeDbShape {
  std::string m_name;
  std::vector<ShapeDbMaterial> m_materials;
  int m_icon = 6;
  std::vector<ShapeDbDimension> m_dimensions;
  bool m_defineGeometry = false;

  // 3, 4, 5 for 0, 1, 2; 6 for any other value.
  void SetIcon(int a_value);
  int GetIcon() const { return m_icon; }
};

extern std::vector<ShapeDbShape> g_shapeDatabase;

// Reads "ShapeDB.dat" from the program folder into g_shapeDatabase. A file that does not open
// leaves the database as it was, without a message; one that holds "Shape Names" replaces it.
// Read errors show "Error reading HDF5 file." once per load, and entries that break the
// database's invariants are trimmed or padded with one warning per load.
void LoadShapeDatabase();
// The same from any path (tests and tools).
void LoadShapeDatabaseFrom(const std::string& a_path);

// Group readers; each catches the model-data exceptions itself.
void ReadShapeDbShape(hid_t a_loc, ShapeDbShape& a_shape);
void ReadShapeDbMaterial(hid_t a_loc, ShapeDbMaterial& a_material);
void ReadShapeDbEntranceType(hid_t a_loc, ShapeDbEntranceType& a_entrance);
void ReadShapeDbInlet(hid_t a_loc, ShapeDbInlet& a_inlet);
void ReadShapeDbSpanRiseRatio(hid_t a_loc, ShapeDbSpanRiseRatio& a_ratio);
void ReadShapeDbCoefficients(hid_t a_loc, std::vector<ShapeDbValueList>& a_polynomial,
                             std::vector<ShapeDbValueList>& a_interpolation);
void ReadShapeDbSizeTable(hid_t a_loc, ShapeDbSizeTable& a_table);
void ReadShapeDbParameter(hid_t a_loc, ShapeDbParameter& a_parameter);
void ReadShapeDbNotes(hid_t a_loc, ShapeDbNotes& a_notes);
void ReadShapeDbDimension(hid_t a_loc, ShapeDbDimension& a_dimension);
void ReadShapeDbDimensionCoefficients(hid_t a_loc, ShapeDbDimension& a_dimension);

// Texts of the load warnings.
extern const char* const kShapeDbReadErrorText;     // "Error reading HDF5 file."
extern const char* const kShapeDbInconsistentText;  // entries trimmed or padded

// ---------------------------------------------------------------------------------------------
// Lookups
// ---------------------------------------------------------------------------------------------

// What the lookups read of a culvert: shape and material 1-based; category, size table and size
// 0-based.
struct ShapeDbSelection {
  int m_shape = 0;
  int m_material = 0;
  int m_category = 0;
  int m_sizeTable = 0;
  int m_size = 0;
};

// All positions 0-based.
bool IsValidShapeSelection(int a_shape, int a_material, int a_entranceType, int a_inlet);
// Never loads the database.
std::vector<std::string> GetShapeNames();
// Loads the database when it is empty; empty text when the selected size has no notes line.
std::string GetSelectedShapeNotes(const ShapeDbSelection& a_culvert);
// Parameter entries of an English-unit size table, second parts included; 0 for a position
// that does not exist.
int GetShapeDbParameterCount(int a_shape, int a_material, int a_category, int a_sizeTable);
// Sizes of an English-unit size table (the loader keeps every parameter at that length); 0 for
// a position that does not exist.
int GetShapeDbSizeCount(int a_shape, int a_material, int a_category, int a_sizeTable);
// The material of shape 5 that an embedded culvert of this shape and material takes.
int GetEmbeddedMaterialNumber(const ShapeDbSelection& a_culvert);
// Shapes 3 and 4: an empty unit becomes "ft^2" for "Area" and "in" for any other parameter.
void ShapeDbDimensionUnitFixup(const std::string& a_parameter, std::string& a_unit,
                               const ShapeDbSelection& a_culvert);

// Test fixtures: empties g_shapeDatabase, the open-file cache and the model-data error text.
void ResetShapeDatabase();
