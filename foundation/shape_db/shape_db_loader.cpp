// Reading "ShapeDB.dat" into g_shapeDatabase.
//
// Every dataset is optional. Each reader catches the model-data exceptions itself, so a damaged
// dataset abandons only the rest of its own group; the partial record is still appended.
#include <algorithm>
#include <cstddef>

#include "foundation/files/files_folders.h"
#include "foundation/hdf5/model_data.h"
#include "foundation/shape_db/shape_db.h"
#include "foundation/shape_db/shape_db_image.h"
#include "foundation/text/text_helpers.h"

// Walks the HDF5 file from the top down: shapes, their materials, then entrance types with inlets
// and coefficients, and categories with size tables. Each level takes a name list or counts
// numbered groups, opens the matching group and lets the next reader fill a record, which it then
// appends. LoadShapeDatabaseFrom builds the new list aside and moves it into g_shapeDatabase at
// the end; LoadShapeDatabase tries the image first. The readers share g_load for warnings and
// g_openGroups for known link names, both plain globals, so two loads must not run at the same
// time.
const char* const kShapeDbReadErrorText = "Error reading HDF5 file.";
const char* const kShapeDbInconsistentText =
    "ShapeDB.dat holds inconsistent entries; some were trimmed or padded.";

namespace {

// Numbered groups ("Category n", "Sub Category m", "Values n") stop at the first gap; this bounds
// them in a damaged file too.
constexpr int kMaxNumberedGroups = 100000;
// Outlines with at least one point but fewer than this are filled up by repeating their last
// point; empty outlines stay empty.
constexpr std::size_t kMinOutlinePoints = 19;

// Warnings of one load: each text once.
struct LoadWarnings {
  // Set only while LoadShapeDatabaseFrom runs. It switches on both the once-per-load error message
  // and the registration of opened groups in g_openGroups.
  bool loading = false;
  bool readErrorShown = false;
  // Collected during the whole load and shown as one message at its end, however many entries were
  // adjusted.
  bool inconsistent = false;
};
LoadWarnings g_load;

// During a load only the first error is shown, since one damaged file can fail in many groups. A
// reader called on its own reports each error it catches.
void ReportReadError(const ZRexception& a_error) {
  if (g_load.loading) {
    if (g_load.readErrorShown) return;
    g_load.readErrorShown = true;
  }
  ShowMessageBySeverity(2, a_error.what());
}

void MarkInconsistent() { g_load.inconsistent = true; }

// The link names of a group the load has open, listed once when first asked: a name that is
// not among them is known to be missing without the failing lookup, which costs HDF5 an error
// stack each time. Only names of one path component are answered; a list that did not read
// completely answers nothing.
class LinkNames {
 public:
  // Takes the id without owning it: the Group that opened it closes it, and removes this entry
  // first.
  explicit LinkNames(hid_t a_id) : m_id(a_id) {}
  hid_t id() const { return m_id; }
  // True is proof that the name is missing. False means either present or not known, so the caller
  // must still do the real lookup and handle its failure.
  bool Lacks(const std::string& a_name) {
    // The explicit length 2 keeps the zero byte in the set; built from the literal alone, the
    // string would end at the slash. A name with a zero byte would be cut short when passed as C
    // text, so the list cannot answer for it.
    static const std::string kPathMarks("/\0", 2);
    if (a_name.empty() || a_name == "." || a_name.find_first_of(kPathMarks) != std::string::npos)
      return false;
    if (!m_listed) List();
    return m_complete && !std::binary_search(m_names.begin(), m_names.end(), a_name);
  }

 private:
  // Nothing may throw through the library's frames: a failure ends the listing instead.
  static herr_t Add(hid_t, const char* a_name, const H5L_info_t*, void* a_names) {
    // The iteration runs inside the C library, which a C++ exception must not cross. Returning -1
    // makes H5Literate stop and return a negative value, which leaves m_complete false.
    try {
      static_cast<std::vector<std::string>*>(a_names)->emplace_back(a_name);
      return 0;
    } catch (...) {
      return -1;
    }
  }
  void List() {
    // Set before the listing is tried, so a group whose listing fails is not listed again at each
    // lookup; its names then go to HDF5 one by one.
    m_listed = true;
    ZrdfQuietErrors quiet;
    hsize_t next = 0;
    m_complete = H5Literate(m_id, H5_INDEX_NAME, H5_ITER_NATIVE, &next, Add, &m_names) >= 0;
    // Native order is whatever is fastest for the library, so the names must be sorted before
    // Lacks can use a binary search.
    std::sort(m_names.begin(), m_names.end());
  }

  hid_t m_id;
  bool m_listed = false;
  bool m_complete = false;
  std::vector<std::string> m_names;
};

// The groups the load has open; readers called outside a load look every name up.
std::vector<LinkNames> g_openGroups;

bool Lacks(hid_t a_loc, const std::string& a_name) {
  // Searched from the back because the innermost open group, added last, is the one usually being
  // read. An id that was not registered, such as the file's own, gives false and so a normal
  // lookup.
  for (auto it = g_openGroups.rbegin(); it != g_openGroups.rend(); ++it)
    if (it->id() == a_loc) return it->Lacks(a_name);
  return false;
}

// A group opened by name and closed at scope end. Absent groups are expected, so failing opens
// stay out of the error text.
class Group {
 public:
  Group(hid_t a_loc, const std::string& a_name) {
    // A parent that failed to open has id -1, so its children end up not open as well and callers
    // need to test only ok().
    if (a_loc <= 0 || Lacks(a_loc, a_name)) return;
    {
      ZrdfQuietErrors quiet;
      zrdf_open_group(a_loc, a_name.c_str(), &m_id);
    }
    // Registered only during a load, when the groups are merely read: the names are listed once
    // per open group, so a link added while it stays open would not be noticed.
    if (m_id > 0 && g_load.loading) g_openGroups.emplace_back(m_id);
  }
  Group(const Group&) = delete;
  Group& operator=(const Group&) = delete;
  ~Group() {
    if (m_id <= 0) return;
    // The entry goes before the group is closed. If it stayed, a later group that received the
    // same id would be answered from the names of this one.
    for (auto it = g_openGroups.begin(); it != g_openGroups.end(); ++it) {
      if (it->id() == m_id) {
        g_openGroups.erase(it);
        break;
      }
    }
    zrdf_close_group(m_id);
  }
  bool ok() const { return m_id > 0; }
  hid_t id() const { return m_id; }

 private:
  hid_t m_id = -1;
};

bool Exists(hid_t a_loc, const std::string& a_name) {
  if (Lacks(a_loc, a_name)) return false;
  // Starts as false so that a check which does not set it counts as missing.
  bool exists = false;
  ZrdfDatasetExists(a_loc, a_name, &exists);
  return exists;
}

// The readers of a dataset that may be missing, asking the open group's names first.
bool ReadStringsIfPresent(hid_t a_loc, const std::string& a_name,
                          std::vector<std::string>* a_texts) {
  return !Lacks(a_loc, a_name) && ZrdfReadStringsIfPresent(a_loc, a_name, a_texts);
}
bool ReadStringIfPresent(hid_t a_loc, const std::string& a_name, std::string* a_text) {
  return !Lacks(a_loc, a_name) && ZrdfReadStringIfPresent(a_loc, a_name, a_text);
}
bool ReadAllDoublesIfPresent(hid_t a_loc, const std::string& a_name,
                             std::vector<double>* a_values) {
  return !Lacks(a_loc, a_name) && ZrdfReadAllDoublesIfPresent(a_loc, a_name, a_values);
}
bool ReadDoubleIfPresent(hid_t a_loc, const std::string& a_name, double* a_value) {
  return !Lacks(a_loc, a_name) && ZrdfReadDoubleIfPresent(a_loc, a_name, a_value);
}

std::vector<std::string> ReadNameList(hid_t a_loc, const std::string& a_name) {
  std::vector<std::string> names;
  ReadStringsIfPresent(a_loc, a_name, &names);
  return names;
}

std::string ReadOptionalString(hid_t a_loc, const std::string& a_name,
                               const std::string& a_default) {
  std::string text = a_default;
  // Returns the default itself rather than text, so nothing a failed read may have left in text
  // gets through.
  if (!ReadStringIfPresent(a_loc, a_name, &text)) return a_default;
  return text;
}

std::string FirstOf(const std::vector<std::string>& a_list) {
  return a_list.empty() ? std::string() : a_list.front();
}

// "#d" stands for the degree-like sign U+00BA.
std::string ReplaceDegreeMarks(const std::string& a_text) {
  std::string out;
  out.reserve(a_text.size());
  for (std::size_t i = 0; i < a_text.size(); ++i) {
    // A "#" at the end or before another letter is copied as it is. "45#d" becomes "45" followed
    // by the two UTF-8 bytes of the sign, and the extra step over "d" keeps it out of the result.
    if (a_text[i] == '#' && i + 1 < a_text.size() && a_text[i + 1] == 'd') {
      out += "\xC2\xBA";
      ++i;
    } else {
      out += a_text[i];
    }
  }
  return out;
}

// Reads the inlets of "Inlet Names" in a_loc.
void ReadInletList(hid_t a_loc, std::vector<ShapeDbInlet>& a_inlets) {
  // Has no catch of its own: an error in the name list goes up to the calling reader, while an
  // error inside one inlet is caught by ReadShapeDbInlet and the loop goes on.
  for (const std::string& name : ReadNameList(a_loc, "Inlet Names")) {
    if (name.empty()) continue;
    ShapeDbInlet inlet;
    inlet.m_name = name;
    {
      Group group(a_loc, name);
      if (group.ok()) ReadShapeDbInlet(group.id(), inlet);
    }
    // Only after the group has been opened, because the file names the group with the raw "#d"
    // text.
    inlet.m_name = ReplaceDegreeMarks(inlet.m_name);
    a_inlets.push_back(std::move(inlet));
  }
}

// Sizes beyond what every parameter and point set holds are dropped, notes are matched to them,
// and short outlines are padded, so that every size index is safe to use.
void MakeSizeTableConsistent(ShapeDbSizeTable& a_table) {
  std::size_t sizes = 0;
  bool counted = false;
  // Keeps the smallest count seen. Parameters of 12 and 10 values with 11 point sets give 10
  // sizes, so the first parameter loses two values and the point sets lose one. A parameter
  // without values brings the table down to 0 sizes.
  auto take = [&](std::size_t a_count) {
    sizes = counted ? std::min(sizes, a_count) : a_count;
    counted = true;
  };
  for (const ShapeDbParameter& p : a_table.m_parameters) take(p.m_values.size());
  if (!a_table.m_pointSets.empty()) take(a_table.m_pointSets.size());
  // Without parameters and point sets there is no size count to match the notes against, so they
  // stay as read.
  if (!counted) return;
  for (ShapeDbParameter& p : a_table.m_parameters) {
    if (p.m_values.size() > sizes) {
      p.m_values.resize(sizes);
      MarkInconsistent();
    }
  }
  if (a_table.m_pointSets.size() > sizes) {
    a_table.m_pointSets.resize(sizes);
    MarkInconsistent();
  }
  std::vector<std::string>& notes = a_table.m_notes.m_lines;
  // Notes never decide the number of sizes; they follow it. Missing lines become empty texts and
  // surplus lines are dropped, while a table without any notes is not counted as inconsistent.
  if (!notes.empty() && notes.size() != sizes) {
    notes.resize(sizes);
    MarkInconsistent();
  }
  for (std::vector<DoubleTriple>& points : a_table.m_pointSets) {
    if (!points.empty() && points.size() < kMinOutlinePoints) {
      // Copied before the resize, which may move the points to new memory. The padding leaves
      // m_pointCount alone, so the repeated points are not counted as valid ones.
      const DoubleTriple last = points.back();
      points.resize(kMinOutlinePoints, last);
      MarkInconsistent();
    }
  }
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Readers
// ---------------------------------------------------------------------------------------------

void ReadShapeDbCoefficients(hid_t a_loc, std::vector<ShapeDbValueList>& a_polynomial,
                             std::vector<ShapeDbValueList>& a_interpolation) {
  // One try covers both groups, so an error in the polynomial part also skips the interpolation
  // part. Rows already appended stay.
  try {
    {
      Group group(a_loc, "Polynomial Coefficients");
      if (group.ok()) {
        std::vector<std::string> names = ReadNameList(group.id(), "Names");
        std::vector<std::vector<double>> columns;
        std::vector<double> first;
        if (ReadAllDoublesIfPresent(group.id(), "Values", &first)) {
          columns.push_back(std::move(first));
          // The first column is "Values" without a number, so numbering starts at 2 and ends at
          // the first missing name.
          for (int n = 2; n <= kMaxNumberedGroups; ++n) {
            std::vector<double> column;
            if (!ReadAllDoublesIfPresent(group.id(), "Values " + IntToString(n), &column)) break;
            columns.push_back(std::move(column));
          }
        }
        if (!names.empty() && !columns.empty() && !columns.front().empty()) {
          // Only rows with a name and a value in every column are kept.
          std::size_t rows = columns.front().size();
          // The file stores columns, the record stores rows. With 8 names and columns of 8 and 7
          // values, 7 rows of two values each are kept and the load is marked inconsistent, so
          // every row has one value per column.
          for (const std::vector<double>& c : columns) rows = std::min(rows, c.size());
          rows = std::min(rows, names.size());
          bool even = rows == names.size();
          for (const std::vector<double>& c : columns) even = even && c.size() == rows;
          if (!even) MarkInconsistent();
          for (std::size_t i = 0; i < rows; ++i) {
            ShapeDbValueList row;
            row.m_name = names[i];
            for (const std::vector<double>& c : columns) row.m_values.push_back(c[i]);
            a_polynomial.push_back(std::move(row));
          }
        }
      }
    }
    Group group(a_loc, "Interpolation Coefficients");
    if (group.ok()) {
      std::vector<std::string> names = ReadNameList(group.id(), "Names");
      std::vector<double> values;
      ReadAllDoublesIfPresent(group.id(), "Values", &values);
      // Each interpolation row has exactly one value. 5 names with 4 values give 4 rows and mark
      // the load inconsistent.
      const std::size_t rows = std::min(names.size(), values.size());
      if (rows != names.size() || rows != values.size()) MarkInconsistent();
      for (std::size_t i = 0; i < rows; ++i) {
        ShapeDbValueList row;
        row.m_name = names[i];
        row.m_values.push_back(values[i]);
        a_interpolation.push_back(std::move(row));
      }
    }
  } catch (const ZRexception& e) {
    ReportReadError(e);
  }
}

void ReadShapeDbSpanRiseRatio(hid_t a_loc, ShapeDbSpanRiseRatio& a_ratio) {
  try {
    ReadDoubleIfPresent(a_loc, "Span To Rise Ratio _:1", &a_ratio.m_ratio);
    ReadShapeDbCoefficients(a_loc, a_ratio.m_polynomialCoefficients,
                            a_ratio.m_interpolationCoefficients);
  } catch (const ZRexception& e) {
    ReportReadError(e);
  }
}

void ReadShapeDbInlet(hid_t a_loc, ShapeDbInlet& a_inlet) {
  try {
    // The presence of this dataset alone decides the layout: coefficients per ratio, or directly
    // in the inlet. An empty list still sets m_spanToRise and leaves the inlet without any
    // coefficients.
    if (Exists(a_loc, "Span To Rise Ratios")) {
      a_inlet.m_spanToRise = true;
      for (const std::string& name : ReadNameList(a_loc, "Span To Rise Ratios")) {
        if (name.empty()) continue;
        ShapeDbSpanRiseRatio ratio;
        ratio.m_name = name;
        {
          Group group(a_loc, name);
          if (group.ok()) ReadShapeDbSpanRiseRatio(group.id(), ratio);
        }
        // Appended even when its group is missing, so positions in the list follow the non-empty
        // names in the file.
        a_inlet.m_spanRiseRatios.push_back(std::move(ratio));
      }
    } else {
      ReadShapeDbCoefficients(a_loc, a_inlet.m_polynomialCoefficients,
                              a_inlet.m_interpolationCoefficients);
    }
  } catch (const ZRexception& e) {
    ReportReadError(e);
  }
}

void ReadShapeDbEntranceType(hid_t a_loc, ShapeDbEntranceType& a_entrance) {
  try {
    ReadInletList(a_loc, a_entrance.m_inlets);
  } catch (const ZRexception& e) {
    ReportReadError(e);
  }
}

void ReadShapeDbParameter(hid_t a_loc, ShapeDbParameter& a_parameter) {
  try {
    a_parameter.m_englishUnits =
        ReadOptionalString(a_loc, "English Units", a_parameter.m_englishUnits);
    a_parameter.m_metricUnits =
        ReadOptionalString(a_loc, "Metric Units", a_parameter.m_metricUnits);
    // A missing "Data" leaves the values empty, which MakeSizeTableConsistent then counts as 0
    // sizes for the whole table.
    ReadAllDoublesIfPresent(a_loc, "Data", &a_parameter.m_values);
  } catch (const ZRexception& e) {
    ReportReadError(e);
  }
}

void ReadShapeDbNotes(hid_t a_loc, ShapeDbNotes& a_notes) {
  try {
    a_notes.m_lines = ReadNameList(a_loc, "Data");
  } catch (const ZRexception& e) {
    ReportReadError(e);
  }
}

void ReadShapeDbSizeTable(hid_t a_loc, ShapeDbSizeTable& a_table) {
  try {
    a_table.m_name = ReadOptionalString(a_loc, "Name", a_table.m_name);
    a_table.m_groupName = ReadOptionalString(a_loc, "Group Name", a_table.m_groupName);
    std::string units;
    // Only the exact text "English" gives 1. A table without "Units" keeps the 0 from its default
    // and so lands among the metric tables.
    if (ReadStringIfPresent(a_loc, "Units", &units)) a_table.m_english = units == "English" ? 1 : 0;
    {
      Group parameters(a_loc, "Parameters");
      for (const std::string& name : ReadNameList(parameters.id(), "Parameter Names")) {
        if (name.empty()) continue;
        // Notes are texts, not numbers, so they are kept apart from m_parameters and do not count
        // as a parameter.
        if (name == "Notes") {
          Group notes(parameters.id(), "Notes");
          if (notes.ok()) ReadShapeDbNotes(notes.id(), a_table.m_notes);
          continue;
        }
        ShapeDbParameter first;
        ShapeDbParameter second;
        bool hasSecond = false;
        {
          Group group(parameters.id(), name);
          if (group.ok()) ReadShapeDbParameter(group.id(), first);
          // A two-part parameter has a second group with " 2" after the name. Both entries get the
          // flag and are appended one after the other, the named one first, so a second part
          // always directly follows its first.
          Group secondGroup(parameters.id(), name + " 2");
          if (secondGroup.ok()) {
            hasSecond = true;
            first.m_secondPart = true;
            second.m_secondPart = true;
            ReadShapeDbParameter(secondGroup.id(), second);
          }
        }
        first.m_name = name;
        a_table.m_parameters.push_back(std::move(first));
        if (hasSecond) a_table.m_parameters.push_back(std::move(second));
      }
    }
    Group geometry(a_loc, "Geometry");
    if (geometry.ok() && Exists(geometry.id(), "Data")) {
      ZRDF::EContinuousArray3D<double> data;
      ZrdfReadHyperslab(geometry.id(), "Data", &data);
      const int points = data.Extent(0);
      const int coordinates = data.Extent(1);
      const int sizes = data.Extent(2);
      if (data.Data() && points > 0 && coordinates > 0 && sizes > 0) {
        if (coordinates < 3) MarkInconsistent();
        // The array is indexed by point, coordinate and size. A coordinate the file does not have
        // reads as 0.0 instead of going outside the array, and the load is marked inconsistent.
        auto at = [&](int j, int k, int i) { return k < coordinates ? data.At(j, k, i) : 0.0; };
        for (int i = 0; i < sizes; ++i) {
          std::vector<DoubleTriple> list;
          list.reserve(static_cast<std::size_t>(points));
          int count = points;
          double previous = 0.0;
          for (int j = 0; j < points; ++j) {
            const double x = at(j, 0, i);
            list.emplace_back(x, at(j, 1, i), at(j, 2, i));
            // A drop of x back to about zero marks the end of the real outline and the start of
            // filler. For x = 0, 5, 10, 0, 0 the count becomes 3 at the fourth point; the fifth is
            // not below its predecessor and changes nothing. The leading 0 does not count as a
            // drop because previous starts at 0.0.
            if (x <= 0.001 && x < previous) count = j;
            previous = x;
          }
          a_table.m_pointSets.push_back(std::move(list));
          a_table.m_pointCount = count;
        }
      }
    }
  } catch (const ZRexception& e) {
    ReportReadError(e);
  }
  // Outside the try, so a table cut short by a read error is made consistent too before the caller
  // stores it.
  MakeSizeTableConsistent(a_table);
}

void ReadShapeDbMaterial(hid_t a_loc, ShapeDbMaterial& a_material) {
  try {
    ReadDoubleIfPresent(a_loc, "Mannings", &a_material.m_mannings);
    ReadDoubleIfPresent(a_loc, "Mannings Bottom", &a_material.m_manningsBottom);
    {
      Group entrances(a_loc, "Entrance Types");
      for (const std::string& name : ReadNameList(entrances.id(), "Entrance Names")) {
        if (name.empty()) continue;
        ShapeDbEntranceType entrance;
        entrance.m_name = name;
        {
          Group group(entrances.id(), name);
          if (group.ok()) ReadShapeDbEntranceType(group.id(), entrance);
        }
        entrance.m_name = ReplaceDegreeMarks(entrance.m_name);
        a_material.m_entranceTypes.push_back(std::move(entrance));
      }
    }
    Group categories(a_loc, "Categories");
    // The entrance types read above stay in the material; only the categories remain empty.
    if (!categories.ok()) return;
    for (int n = 1; n <= kMaxNumberedGroups; ++n) {
      Group group(categories.id(), "Category " + IntToString(n));
      if (!group.ok()) break;
      // Appended before its tables are read, so a later error keeps what was read so far. The
      // reference stays valid because nothing else is added to m_categories until the next round.
      a_material.m_categories.emplace_back();
      ShapeDbCategory& category = a_material.m_categories.back();
      category.m_name = ReadOptionalString(group.id(), "Name", category.m_name);
      category.m_groupName = ReadOptionalString(group.id(), "Group Name", category.m_groupName);
      for (int m = 1; m <= kMaxNumberedGroups; ++m) {
        Group tableGroup(group.id(), "Sub Category " + IntToString(m));
        if (!tableGroup.ok()) break;
        ShapeDbSizeTable table;
        // Must come before the choice of list below, which depends on the m_english that this call
        // sets.
        ReadShapeDbSizeTable(tableGroup.id(), table);
        (table.m_english ? category.m_englishTables : category.m_metricTables)
            .push_back(std::move(table));
      }
    }
  } catch (const ZRexception& e) {
    ReportReadError(e);
  }
}

void ReadShapeDbDimensionCoefficients(hid_t a_loc, ShapeDbDimension& a_dimension) {
  try {
    Group coefficients(a_loc, "Dimension Coefficients");
    if (!coefficients.ok()) return;
    std::vector<double> percents;
    if (Exists(coefficients.id(), "Percent")) {
      // Records only that the dataset exists; the percents themselves go to m_percents.
      a_dimension.m_percent = 1;
      percents = ZrdfReadAllDoubles(coefficients.id(), "Percent");
    }
    for (double p : percents) {
      // The group is named by the number as DoubleToString writes it, so a change to that format
      // would make these groups unfindable. A percent without a group is left out of both lists.
      Group group(coefficients.id(), DoubleToString(p));
      if (!group.ok()) continue;
      // Both lists grow together, so their positions stay paired even when a read fails.
      a_dimension.m_percents.push_back(p);
      a_dimension.m_inletsByPercent.emplace_back();
      ReadInletList(group.id(), a_dimension.m_inletsByPercent.back());
    }
  } catch (const ZRexception& e) {
    ReportReadError(e);
  }
}

void ReadShapeDbDimension(hid_t a_loc, ShapeDbDimension& a_dimension) {
  try {
    // Units are read as a list of which only the first text counts; an empty list gives an empty
    // unit, a missing dataset keeps the present one.
    std::vector<std::string> units;
    if (ReadStringsIfPresent(a_loc, "English Units", &units))
      a_dimension.m_englishUnits = FirstOf(units);
    if (ReadStringsIfPresent(a_loc, "Metric Units", &units))
      a_dimension.m_metricUnits = FirstOf(units);
    ReadDoubleIfPresent(a_loc, "Value", &a_dimension.m_value);
    ReadShapeDbDimensionCoefficients(a_loc, a_dimension);
  } catch (const ZRexception& e) {
    ReportReadError(e);
  }
}

void ReadShapeDbShape(hid_t a_loc, ShapeDbShape& a_shape) {
  try {
    for (const std::string& name : ReadNameList(a_loc, "Material Names")) {
      if (name.empty()) continue;
      ShapeDbMaterial material;
      material.m_name = name;
      {
        Group group(a_loc, name);
        if (group.ok()) ReadShapeDbMaterial(group.id(), material);
      }
      a_shape.m_materials.push_back(std::move(material));
    }
    // The stored number goes through SetIcon, so 0 in the file becomes icon 3. Without the dataset
    // the default 6 stays.
    if (Exists(a_loc, "Icon")) a_shape.SetIcon(ZrdfReadInt(a_loc, "Icon"));
    for (const std::string& name : ReadNameList(a_loc, "Dimension Names")) {
      if (name.empty()) continue;
      ShapeDbDimension dimension;
      dimension.m_name = name;
      {
        Group group(a_loc, name);
        if (group.ok()) ReadShapeDbDimension(group.id(), dimension);
      }
      a_shape.m_dimensions.push_back(std::move(dimension));
    }
    // Any number above zero turns the flag on; without the dataset it stays false.
    if (Exists(a_loc, "Define Geometry"))
      a_shape.m_defineGeometry = ZrdfReadInt(a_loc, "Define Geometry") > 0;
  } catch (const ZRexception& e) {
    ReportReadError(e);
  }
}

// ---------------------------------------------------------------------------------------------
// Loader
// ---------------------------------------------------------------------------------------------

void LoadShapeDatabaseFrom(const std::string& a_path) {
  hid_t file = -1;
  // Returns before any shared state or the database is touched.
  if (ZrdfOpenFile(a_path, &file, true) <= 0) return;
  g_load = LoadWarnings();
  g_load.loading = true;
  // Filled aside, so g_shapeDatabase keeps its old content until the whole file has been walked.
  std::vector<ShapeDbShape> shapes;
  bool replace = false;
  try {
    if (Exists(file, "Shape Names")) {
      // Set before the names are read: from here on the database is replaced even if an error ends
      // the walk early, with the shapes completed up to then.
      replace = true;
      std::vector<std::string> names;
      ZrdfReadStrings(file, "Shape Names", &names);
      for (const std::string& name : names) {
        if (name.empty()) continue;
        ShapeDbShape shape;
        shape.m_name = name;
        {
          Group group(file, name);
          if (group.ok()) ReadShapeDbShape(group.id(), shape);
        }
        shapes.push_back(std::move(shape));
      }
    }
    ZrdfCloseFile(file);
  } catch (const ZRexception& e) {
    ReportReadError(e);
    // The error may have come before the close above, so the file is closed here as well.
    try {
      ZrdfCloseFile(file);
    } catch (const ZRexception&) {
      // already reported once for this load
    }
  }
  if (replace) g_shapeDatabase = std::move(shapes);
  if (g_load.inconsistent) ShowMessageBySeverity(2, kShapeDbInconsistentText);
  // Clears the loading flag, so readers called later report each error again and do not register
  // their groups.
  g_load = LoadWarnings();
}

// The image, when current, holds what the HDF5 read would give; otherwise the file is read.
void LoadShapeDatabase() {
  // Without a known program folder the name alone would be looked up in the working folder.
  const std::string folder = GetProgramFolder();
  if (folder.empty()) return;
  const std::string path = folder + "ShapeDB.dat";
  std::vector<ShapeDbShape> shapes;
  if (ReadShapeDatabaseImage(path, ShapeDatabaseImagePath(path), &shapes)) {
    // On this path no HDF5 read takes place and none of the load warnings appear.
    g_shapeDatabase = std::move(shapes);
    return;
  }
  // Reached when the image was refused; shapes is still empty then and goes unused.
  LoadShapeDatabaseFrom(path);
}
