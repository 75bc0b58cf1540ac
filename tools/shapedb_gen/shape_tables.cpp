/*
 * Turns the text of one readable table into a ShapeSpec tree, checks that tree, and puts a set of
 * trees into code order. Parser reads line by line and keeps pointers to the blocks that are open,
 * so a keyword lands in the block most recently opened above it. Checker then walks the finished
 * tree for rules that need whole lists, such as unique names and equal counts. Both stop at the
 * first fault and report it with file and line, which is why the specs carry the line they came
 * from. The caller parses and validates each table first, and orders the shapes once all are
 * loaded.
 */
#include "tools/shapedb_gen/shape_tables.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <set>
#include <stdexcept>

namespace shapedb {

namespace {

// An outline is optional, but a size that has one must give exactly this many points.
constexpr std::size_t kOutlinePoints = 19;
// Row names by position: Rows() compares index by index, so the order here is part of the format.
// The short polynomial form of two rows is simply the first two names, KE and KS.
const std::vector<std::string> kPolynomialRows = {"KE", "KS", "A0", "A1", "A2", "A3", "A4", "A5"};
const std::vector<std::string> kInterpolationRows = {
    "KE", "KS", "HWD0.5", "HWD1", "HWD2", "HWD3", "HWD4", "HWD5", "HWD6", "HWD7", "HWD8", "HWD9"};

// The carriage return counts as a blank, so a table with CRLF line ends reads the same as one with
// LF. Text made only of blanks returns early, before its missing first position can be used in the
// length.
std::string Trim(const std::string& a_text) {
  const char* blanks = " \t\r\n";
  const std::size_t b = a_text.find_first_not_of(blanks);
  if (b == std::string::npos) return std::string();
  const std::size_t e = a_text.find_last_not_of(blanks);
  return a_text.substr(b, e - b + 1);
}

// A run of blanks counts as one separator, so no token is ever empty; columns in a table can be
// lined up freely.
std::vector<std::string> SplitBlanks(const std::string& a_text) {
  std::vector<std::string> out;
  std::size_t i = 0;
  while (i < a_text.size()) {
    while (i < a_text.size() && (a_text[i] == ' ' || a_text[i] == '\t')) ++i;
    std::size_t j = i;
    while (j < a_text.size() && a_text[j] != ' ' && a_text[j] != '\t') ++j;
    // With blanks at the end of the text, j stops equal to i and nothing is added.
    if (j > i) out.push_back(a_text.substr(i, j - i));
    i = j;
  }
  return out;
}

// Unlike SplitBlanks, empty fields are kept, because callers check the field count: "a | | b"
// gives three fields with an empty middle one, and an empty text gives one empty field.
std::vector<std::string> SplitFields(const std::string& a_text) {
  std::vector<std::string> out;
  std::size_t start = 0;
  for (;;) {
    const std::size_t bar = a_text.find('|', start);
    out.push_back(
        Trim(a_text.substr(start, bar == std::string::npos ? std::string::npos : bar - start)));
    if (bar == std::string::npos) break;
    start = bar + 1;
  }
  return out;
}

// Accepts a token only if all of it is a finite number. std::from_chars ignores the locale, so the
// decimal sign is a point on each machine.
bool ParseNumber(const std::string& a_token, double& a_value) {
  const char* first = a_token.data();
  const char* last = first + a_token.size();
  // std::from_chars takes no leading plus sign, so it is stepped over here.
  if (first != last && *first == '+') ++first;
  const auto result = std::from_chars(first, last, a_value);
  // The end test refuses "1.5x", which would otherwise read as 1.5; isfinite refuses "inf" and
  // "nan", which from_chars does parse.
  return result.ec == std::errc() && result.ptr == last && std::isfinite(a_value);
}

// Stricter than ParseNumber: a leading plus sign fails, as do "3.0" and values outside the range
// of int.
bool ParseInteger(const std::string& a_token, int& a_value) {
  const char* first = a_token.data();
  const char* last = first + a_token.size();
  const auto result = std::from_chars(first, last, a_value);
  return result.ec == std::errc() && result.ptr == last;
}

// Names become HDF5 link names, where '/' separates path parts: a name such as "3/4 in" is a path
// whose groups the writer creates, and the loader opens it by the same text. Empty or relative
// parts would change what it points to.
bool IsLinkName(const std::string& a_name) {
  if (a_name.empty() || a_name.front() == '/' || a_name.back() == '/') return false;
  std::size_t start = 0;
  for (;;) {
    const std::size_t slash = a_name.find('/', start);
    const std::string part =
        a_name.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    // "3/4 in" is checked as "3" and then "4 in" and passes; "a//b" fails on the empty part
    // between the slashes.
    if (part.empty() || part == "." || part == "..") return false;
    if (slash == std::string::npos) return true;
    start = slash + 1;
  }
}

// A unit written "-" is deliberately empty.
std::string Unit(const std::string& a_field) { return a_field == "-" ? std::string() : a_field; }

// A state machine over lines. The block pointers aim at elements inside the vectors of the tree,
// and push_back may move those elements, so a block must be closed, with everything below it,
// before a sibling is appended. The parser state is not reset between runs, so each table needs a
// new Parser.
class Parser {
 public:
  Parser(const std::string& a_file, ShapeSpec& a_shape) : m_file(a_file), m_shape(a_shape) {}

  bool Run(const std::string& a_text, std::string& a_error) {
    // Whatever the caller's shape held is dropped first. After a failure it holds the part read so
    // far.
    m_shape = ShapeSpec();
    m_shape.file = m_file;
    std::size_t pos = 0;
    int lineNo = 0;
    // The test includes the end position so that a last line without a line break is still read;
    // pos then becomes size + 1, which ends the loop. Text that ends in a line break yields one
    // more empty line, which is skipped.
    while (pos <= a_text.size()) {
      const std::size_t end = a_text.find('\n', pos);
      std::string line =
          a_text.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
      pos = end == std::string::npos ? a_text.size() + 1 : end + 1;
      ++lineNo;
      m_line = lineNo;
      line = Trim(line);
      // A '#' marks a comment only as the first character after the blanks; further along the line
      // it belongs to the argument.
      if (line.empty() || line[0] == '#') continue;
      const std::size_t cut = line.find_first_of(" \t");
      const std::string keyword = line.substr(0, cut);
      // The argument keeps its inner blanks, so names may hold several words; each keyword splits
      // it further if it needs to.
      const std::string argument =
          cut == std::string::npos ? std::string() : Trim(line.substr(cut));
      if (!Line(keyword, argument)) {
        a_error = m_file + ":" + std::to_string(m_line) + ": " + m_error;
        return false;
      }
    }
    // Reached with an empty table or one of comments only, since any other keyword before SHAPE
    // has already failed in Line().
    if (!m_seenShape) {
      a_error = m_file + ": no SHAPE line";
      return false;
    }
    return true;
  }

 private:
  // Returns false so that a caller can store the message and give up in one statement; Run() adds
  // the file and line.
  bool Fail(const std::string& a_message) {
    m_error = a_message;
    return false;
  }

  // Forgets the open blocks at the given level and all deeper ones, as each test also holds for
  // lower levels. Level 1 is material or dimension, 2 entrance, category or percent, 3 inlet or
  // table, 4 ratio or size. CloseFrom(3), for instance, drops the inlet, table, ratio and size but
  // keeps the entrance that a new inlet goes into.
  void CloseFrom(int a_level) {
    if (a_level <= 1) m_material = nullptr, m_dimension = nullptr;
    if (a_level <= 2) m_entrance = nullptr, m_category = nullptr, m_percent = nullptr;
    if (a_level <= 3) m_inlet = nullptr, m_table = nullptr;
    if (a_level <= 4) m_ratio = nullptr, m_size = nullptr;
  }

  bool Number(const std::string& a_arg, double& a_value) {
    if (!ParseNumber(a_arg, a_value)) return Fail("not a number: \"" + a_arg + "\"");
    return true;
  }

  bool Integer(const std::string& a_arg, int& a_value) {
    if (!ParseInteger(a_arg, a_value)) return Fail("not an integer: \"" + a_arg + "\"");
    return true;
  }

  // Reads a name followed by values: "KE 0.1 0.2" becomes row KE with two values. The row is added
  // only once all its values parse. Row names, order and count are left to Checker::Rows, which
  // sees the whole group.
  bool Row(const std::string& a_arg, std::vector<CoefficientRow>& a_rows, bool a_single) {
    const std::vector<std::string> tokens = SplitBlanks(a_arg);
    if (tokens.size() < 2) return Fail("a coefficient row needs a name and a value");
    if (a_single && tokens.size() != 2) return Fail("an interpolation row holds one value");
    CoefficientRow row;
    row.name = tokens[0];
    for (std::size_t i = 1; i < tokens.size(); ++i) {
      double v = 0.0;
      if (!Number(tokens[i], v)) return false;
      row.values.push_back(v);
    }
    a_rows.push_back(std::move(row));
    return true;
  }

  // Handles one keyword. Block keywords check that their parent is open, close their own level,
  // append an element and point at it; property keywords write into a block already open. Returns
  // false with m_error set.
  bool Line(const std::string& a_key, const std::string& a_arg) {
    if (a_key == "SHAPE") {
      if (m_seenShape) return Fail("a second SHAPE in one file");
      const std::size_t cut = a_arg.find_first_of(" \t");
      if (cut == std::string::npos) return Fail("SHAPE needs a code and a name");
      // "3 Some Name" gives code 3 and name "Some Name". The argument arrives trimmed, so a blank
      // inside it means that text follows the code.
      if (!Integer(a_arg.substr(0, cut), m_shape.code)) return false;
      if (m_shape.code < 1) return Fail("shape codes start at 1");
      m_shape.name = Trim(a_arg.substr(cut));
      m_shape.line = m_line;
      m_seenShape = true;
      return true;
    }
    if (!m_seenShape) return Fail(a_key + " before SHAPE");

    // Blocks.
    if (a_key == "MATERIAL") {
      // Must come before push_back: a second MATERIAL may move the first one in memory and leave
      // the old pointers dangling. It also closes an open dimension, so a material and a dimension
      // are never open together.
      CloseFrom(1);
      // Filled by position, so a change to the order of the fields in MaterialSpec must be matched
      // here.
      m_shape.materials.push_back(MaterialSpec{a_arg, {}, {}, {}, {}, m_line});
      m_material = &m_shape.materials.back();
      return true;
    }
    if (a_key == "DIMENSION") {
      CloseFrom(1);
      DimensionSpec d;
      d.name = a_arg;
      d.line = m_line;
      m_shape.dimensions.push_back(std::move(d));
      m_dimension = &m_shape.dimensions.back();
      return true;
    }
    if (a_key == "ENTRANCE" || a_key == "CATEGORY") {
      if (!m_material) return Fail(a_key + " outside a MATERIAL");
      // Level 2 leaves m_material alone, so it can still be used below, while an open entrance and
      // an open category replace one another.
      CloseFrom(2);
      if (a_key == "ENTRANCE") {
        m_material->entrances.push_back(EntranceSpec{a_arg, {}, m_line});
        m_entrance = &m_material->entrances.back();
      } else {
        m_material->categories.push_back(CategorySpec{a_arg, {}, {}, m_line});
        m_category = &m_material->categories.back();
      }
      return true;
    }
    if (a_key == "PERCENT") {
      if (!m_dimension) return Fail("PERCENT outside a DIMENSION");
      CloseFrom(2);
      PercentSpec p;
      // A percent is identified by its number, not by a name, so the argument has to parse.
      if (!Number(a_arg, p.value)) return false;
      p.line = m_line;
      m_dimension->percents.push_back(std::move(p));
      m_percent = &m_dimension->percents.back();
      return true;
    }
    if (a_key == "INLET") {
      // At most one of the two can be open, since they hang under a material and a dimension. The
      // chosen list lives in a level 2 block, so it stays valid through CloseFrom(3).
      std::vector<InletSpec>* list = m_entrance  ? &m_entrance->inlets
                                     : m_percent ? &m_percent->inlets
                                                 : nullptr;
      if (!list) return Fail("INLET outside an ENTRANCE or PERCENT");
      CloseFrom(3);
      InletSpec inlet;
      inlet.name = a_arg;
      inlet.line = m_line;
      list->push_back(std::move(inlet));
      m_inlet = &list->back();
      return true;
    }
    if (a_key == "TABLE") {
      if (!m_category) return Fail("TABLE outside a CATEGORY");
      CloseFrom(3);
      TableSpec t;
      t.name = a_arg;
      t.line = m_line;
      m_category->tables.push_back(std::move(t));
      m_table = &m_category->tables.back();
      return true;
    }
    if (a_key == "RATIO") {
      if (!m_inlet) return Fail("RATIO outside an INLET");
      CloseFrom(4);
      RatioSpec r;
      r.name = a_arg;
      r.line = m_line;
      m_inlet->ratios.push_back(std::move(r));
      m_ratio = &m_inlet->ratios.back();
      return true;
    }
    if (a_key == "SIZE") {
      if (!m_table) return Fail("SIZE outside a TABLE");
      CloseFrom(4);
      SizeSpec s;
      s.line = m_line;
      // Values are matched to the table's parameter entries by position. The count is not tested
      // here but in Checker::Table, once the table is complete.
      for (const std::string& token : SplitBlanks(a_arg)) {
        double v = 0.0;
        if (!Number(token, v)) return false;
        s.values.push_back(v);
      }
      m_table->sizes.push_back(std::move(s));
      m_size = &m_table->sizes.back();
      return true;
    }

    // Properties: the innermost open block that takes them.
    if (a_key == "ICON" || a_key == "DEFINE_GEOMETRY") {
      // These two belong to the shape itself, so they are accepted inside any block and leave the
      // open blocks as they are; a repeated line replaces the earlier value.
      int v = 0;
      if (!Integer(a_arg, v)) return false;
      (a_key == "ICON" ? m_shape.icon : m_shape.defineGeometry) = v;
      return true;
    }
    if (a_key == "MANNINGS" || a_key == "MANNINGS_BOTTOM") {
      if (!m_material) return Fail(a_key + " outside a MATERIAL");
      double v = 0.0;
      if (!Number(a_arg, v)) return false;
      (a_key == "MANNINGS" ? m_material->mannings : m_material->manningsBottom) = v;
      return true;
    }
    if (a_key == "ENGLISH_UNITS" || a_key == "METRIC_UNITS") {
      if (!m_dimension) return Fail(a_key + " outside a DIMENSION");
      (a_key == "ENGLISH_UNITS" ? m_dimension->englishUnits : m_dimension->metricUnits) = a_arg;
      return true;
    }
    if (a_key == "VALUE") {
      double v = 0.0;
      if (!Number(a_arg, v)) return false;
      // The ratio is tested first because a ratio under a percent also has its dimension open.
      // There, VALUE goes to the ratio until a new INLET, PERCENT or other block closes it, after
      // which the dimension gets it again.
      if (m_ratio)
        m_ratio->value = v;
      else if (m_dimension)
        m_dimension->value = v;
      else
        return Fail("VALUE outside a RATIO or DIMENSION");
      return true;
    }
    if (a_key == "POLY" || a_key == "INTERP") {
      const bool poly = a_key == "POLY";
      // An open ratio always has its inlet open too, so it must be tested first. The last argument
      // limits INTERP rows to one value, while POLY rows may hold several.
      if (m_ratio) return Row(a_arg, poly ? m_ratio->polynomial : m_ratio->interpolation, !poly);
      if (m_inlet) return Row(a_arg, poly ? m_inlet->polynomial : m_inlet->interpolation, !poly);
      return Fail(a_key + " outside an INLET or RATIO");
    }
    if (a_key == "GROUP_NAME") {
      // The table comes first since its category is still open around it; a category's own
      // GROUP_NAME therefore has to stand before its first TABLE.
      if (m_table)
        m_table->groupName = a_arg;
      else if (m_category)
        m_category->groupName = a_arg;
      else
        return Fail("GROUP_NAME outside a TABLE or CATEGORY");
      return true;
    }
    if (a_key == "UNITS") {
      if (!m_table) return Fail("UNITS outside a TABLE");
      m_table->units = a_arg;
      return true;
    }
    if (a_key == "PARAM" || a_key == "PARAM2") {
      if (!m_table) return Fail(a_key + " outside a TABLE");
      // Sizes give their values by position, so the list of parameters must be complete before the
      // first one.
      if (!m_table->sizes.empty()) return Fail(a_key + " after the first SIZE of its table");
      const std::vector<std::string> f = SplitFields(a_arg);
      if (a_key == "PARAM") {
        // The bars are required even where a unit is absent: "Name | in | -" gives three fields
        // and an empty metric unit.
        if (f.size() != 3 || f[0].empty())
          return Fail("PARAM needs name | English unit | metric unit");
        if (f[0] == "Notes") return Fail("\"Notes\" is not a parameter name (use NOTE)");
        m_table->params.push_back(ParamSpec{f[0], Unit(f[1]), Unit(f[2]), false, {}, {}, m_line});
      } else {
        if (f.size() != 2) return Fail("PARAM2 needs English unit | metric unit");
        // A PARAM2 extends the PARAM just before it, and each PARAM takes one at most. It adds a
        // second value to every size of the table.
        if (m_table->params.empty() || m_table->params.back().hasSecond)
          return Fail("PARAM2 without a PARAM of its own before it");
        ParamSpec& p = m_table->params.back();
        p.hasSecond = true;
        p.secondEnglishUnits = Unit(f[0]);
        p.secondMetricUnits = Unit(f[1]);
      }
      return true;
    }
    if (a_key == "NOTE") {
      if (!m_size) return Fail("NOTE outside a SIZE");
      // Tests whether a note was set, not whether it has text, so an empty NOTE also counts as the
      // one allowed.
      if (m_size->note) return Fail("a second NOTE for one size");
      m_size->note = a_arg;
      return true;
    }
    if (a_key == "PT") {
      if (!m_size) return Fail("PT outside a SIZE");
      const std::vector<std::string> tokens = SplitBlanks(a_arg);
      // Six tokens give two points, seven are refused. Several PT lines add to the same outline,
      // so its total length is checked only later, in Checker::Table.
      if (tokens.empty() || tokens.size() % 3 != 0) return Fail("PT takes triples x top bottom");
      for (std::size_t i = 0; i < tokens.size(); i += 3) {
        Point p;
        if (!Number(tokens[i], p.x) || !Number(tokens[i + 1], p.top) ||
            !Number(tokens[i + 2], p.bottom))
          return false;
        m_size->outline.push_back(p);
      }
      return true;
    }
    return Fail("unknown keyword " + a_key);
  }

  std::string m_file;
  ShapeSpec& m_shape;
  bool m_seenShape = false;
  // Number of the line being read, counted from 1; it is copied into each new spec so that Checker
  // can still name the place after parsing.
  int m_line = 0;
  std::string m_error;
  // The open blocks, null when closed. They own nothing: the elements belong to m_shape.
  MaterialSpec* m_material = nullptr;
  DimensionSpec* m_dimension = nullptr;
  EntranceSpec* m_entrance = nullptr;
  CategorySpec* m_category = nullptr;
  PercentSpec* m_percent = nullptr;
  InletSpec* m_inlet = nullptr;
  TableSpec* m_table = nullptr;
  RatioSpec* m_ratio = nullptr;
  SizeSpec* m_size = nullptr;
};

// ---------------------------------------------------------------------------------------------
// Checks
// ---------------------------------------------------------------------------------------------

class Checker {
 public:
  // Keeps a reference, so the shape must outlive the checker; it is only read.
  explicit Checker(const ShapeSpec& a_shape) : m_shape(a_shape) {}

  bool Run(std::string& a_error) {
    if (!CheckShape()) {
      a_error = m_shape.file + ":" + std::to_string(m_line) + ": " + m_error;
      return false;
    }
    return true;
  }

 private:
  bool Fail(int a_line, const std::string& a_message) {
    m_line = a_line;
    m_error = a_message;
    return false;
  }

  // Checks the names of one sibling list: present, usable as a link name and not repeated. Lists
  // under different parents are checked apart, so two materials may share an entrance name. T
  // needs a line member for the message.
  template <typename T, typename NameOf>
  bool Unique(const std::vector<T>& a_items, NameOf a_nameOf, const std::string& a_what) {
    std::set<std::string> seen;
    for (const T& item : a_items) {
      const std::string name = a_nameOf(item);
      if (name.empty()) return Fail(item.line, a_what + " without a name");
      if (!IsLinkName(name))
        return Fail(
            item.line,
            a_what + " \"" + name +
                "\": a name cannot begin or end with '/' or hold an empty, \".\" or \"..\" part");
      if (!seen.insert(name).second)
        return Fail(item.line, "two " + a_what + "s named \"" + name + "\"");
    }
    return true;
  }

  bool Rows(int a_line, const std::vector<CoefficientRow>& a_rows, bool a_polynomial,
            const std::string& a_where) {
    // An empty group counts as absent and passes; callers decide whether an inlet or ratio may
    // lack it. The return also makes reading row 0 below valid.
    if (a_rows.empty()) return true;
    const std::string kind = a_polynomial ? "polynomial" : "interpolation";
    if (a_rows[0].name != "KE")
      return Fail(a_line, a_where + ": row 0 of the " + kind + " group is not KE");
    // The group is either the full set of eight names or the short form of two; the loop below
    // then requires the two to be KE and KS.
    if (a_polynomial && a_rows.size() != 8 && a_rows.size() != 2)
      return Fail(a_line, a_where + ": a polynomial group holds 8 or 2 rows, not " +
                              std::to_string(a_rows.size()));
    if (!a_polynomial && a_rows.size() != 12)
      return Fail(a_line, a_where + ": an interpolation group holds 12 rows, not " +
                              std::to_string(a_rows.size()));
    const std::vector<std::string>& names = a_polynomial ? kPolynomialRows : kInterpolationRows;
    for (std::size_t i = 0; i < a_rows.size(); ++i) {
      if (a_rows[i].name != names[i])
        return Fail(a_line, a_where + ": " + kind + " row " + std::to_string(i) + " is \"" +
                                a_rows[i].name + "\", expected \"" + names[i] + "\"");
      // Row 0 sets the width: if KE has three values, each other row of the group needs three.
      if (a_rows[i].values.size() != a_rows[0].values.size())
        return Fail(a_line, a_where + ": rows of one group differ in value count");
    }
    return true;
  }

  // An inlet holds its coefficients either directly or split over ratios, never both. In either
  // place one of the two kinds is enough, and both may be present.
  bool Inlet(const InletSpec& a_inlet) {
    const std::string where = "inlet \"" + a_inlet.name + "\"";
    if (!a_inlet.ratios.empty()) {
      if (!a_inlet.polynomial.empty() || !a_inlet.interpolation.empty())
        return Fail(a_inlet.line, where + " holds rows and ratios");
      if (!Unique(
              a_inlet.ratios, [](const RatioSpec& r) { return r.name; }, "ratio"))
        return false;
      for (const RatioSpec& r : a_inlet.ratios) {
        const std::string rw = where + ", ratio \"" + r.name + "\"";
        if (!r.value) return Fail(r.line, rw + " has no VALUE");
        if (r.polynomial.empty() && r.interpolation.empty())
          return Fail(r.line, rw + " has no coefficients");
        if (!Rows(r.line, r.polynomial, true, rw) || !Rows(r.line, r.interpolation, false, rw))
          return false;
      }
      return true;
    }
    if (a_inlet.polynomial.empty() && a_inlet.interpolation.empty())
      return Fail(a_inlet.line, where + " has no coefficients");
    return Rows(a_inlet.line, a_inlet.polynomial, true, where) &&
           Rows(a_inlet.line, a_inlet.interpolation, false, where);
  }

  bool Inlets(const std::vector<InletSpec>& a_inlets) {
    if (!Unique(
            a_inlets, [](const InletSpec& i) { return i.name; }, "inlet"))
      return false;
    for (const InletSpec& inlet : a_inlets)
      if (!Inlet(inlet)) return false;
    return true;
  }

  bool Table(const TableSpec& a_table) {
    if (!a_table.units) return Fail(a_table.line, "a TABLE without UNITS");
    // Only the exact text "English" selects the English units; any other text selects the metric
    // ones.
    const bool english = *a_table.units == "English";
    std::set<std::string> names;
    for (const ParamSpec& p : a_table.params) {
      if (!IsLinkName(p.name))
        return Fail(
            p.line,
            "parameter \"" + p.name +
                "\": a name cannot begin or end with '/' or hold an empty, \".\" or \"..\" part");
      // A second value takes the name with " 2" added. "Span" with a PARAM2 claims "Span" and
      // "Span 2", so a separate parameter called "Span 2" is refused.
      if (!names.insert(p.name).second || (p.hasSecond && !names.insert(p.name + " 2").second))
        return Fail(p.line, "two parameters named \"" + p.name + "\"");
      const std::string& unit = english ? p.englishUnits : p.metricUnits;
      const std::string& unit2 = english ? p.secondEnglishUnits : p.secondMetricUnits;
      // Only the unit of the table's own system is required; the other may be "-", which the
      // parser stored as empty.
      if (unit.empty() || (p.hasSecond && unit2.empty()))
        return Fail(p.line, "parameter \"" + p.name + "\" has no unit for its table's system");
    }
    // Two parameters, one of them with a PARAM2, make three entries, so each size must list three
    // values.
    const std::size_t entries = static_cast<std::size_t>(ParameterEntryCount(a_table));
    std::size_t withOutline = 0;
    for (const SizeSpec& s : a_table.sizes) {
      if (s.values.size() != entries)
        return Fail(s.line, "a size gives " + std::to_string(s.values.size()) + " values for " +
                                std::to_string(entries) + " parameter entries");
      if (!s.outline.empty()) {
        ++withOutline;
        if (s.outline.size() != kOutlinePoints)
          return Fail(s.line,
                      "an outline of " + std::to_string(s.outline.size()) + " points (19 needed)");
      }
    }
    // Outlines are all or nothing within a table: no size has one, or each does.
    if (withOutline != 0 && withOutline != a_table.sizes.size())
      return Fail(a_table.line, "only some sizes of the table have an outline");
    return true;
  }

  bool CheckShape() {
    if (m_shape.name.empty()) return Fail(m_shape.line, "a shape without a name");
    if (!Unique(
            m_shape.materials, [](const MaterialSpec& m) { return m.name; }, "material"))
      return false;
    if (!Unique(
            m_shape.dimensions, [](const DimensionSpec& d) { return d.name; }, "dimension"))
      return false;
    // The largest inlet count found in the first entrance type of any material. If two materials
    // have three and four inlets there, each percent below must list at least four.
    std::size_t firstEntranceInlets = 0;
    for (const MaterialSpec& m : m_shape.materials) {
      if (!Unique(
              m.entrances, [](const EntranceSpec& e) { return e.name; }, "entrance type"))
        return false;
      for (const EntranceSpec& e : m.entrances)
        if (!Inlets(e.inlets)) return false;
      if (!m.entrances.empty())
        firstEntranceInlets = std::max(firstEntranceInlets, m.entrances.front().inlets.size());
      for (const CategorySpec& c : m.categories)
        for (const TableSpec& t : c.tables)
          if (!Table(t)) return false;
    }
    for (const DimensionSpec& d : m_shape.dimensions) {
      std::set<std::string> groups;
      for (std::size_t i = 0; i < d.percents.size(); ++i) {
        const PercentSpec& p = d.percents[i];
        // Compared as written text, because different numbers can print alike: 33.3333 and
        // 33.33331 both become "33.3333" and would claim one group.
        if (!groups.insert(PercentGroupName(p.value)).second)
          return Fail(p.line, "two percents written as \"" + PercentGroupName(p.value) + "\"");
        // Strictly rising in table order; percents are not sorted here, so the table has to list
        // them that way.
        if (i > 0 && !(p.value > d.percents[i - 1].value))
          return Fail(p.line, "percents must rise");
        // The first percent sets the inlet count for the whole dimension. Only the counts are
        // compared, not the inlet names.
        if (p.inlets.size() != d.percents.front().inlets.size())
          return Fail(p.line, "percent " + PercentGroupName(p.value) + " lists " +
                                  std::to_string(p.inlets.size()) + " inlets, percent " +
                                  PercentGroupName(d.percents.front().value) + " lists " +
                                  std::to_string(d.percents.front().inlets.size()));
        if (p.inlets.size() < firstEntranceInlets)
          return Fail(p.line, "percent " + PercentGroupName(p.value) +
                                  " lacks an inlet of entrance type 1");
        if (!Inlets(p.inlets)) return false;
      }
    }
    return true;
  }

  const ShapeSpec& m_shape;
  int m_line = 0;
  std::string m_error;
};

}  // namespace

// Number of values each size must supply: one per parameter, plus one for each PARAM2.
int ParameterEntryCount(const TableSpec& a_table) {
  int n = 0;
  for (const ParamSpec& p : a_table.params) n += p.hasSecond ? 2 : 1;
  return n;
}

// On failure a_shape is left partly filled and should not be used; a_error is set only then.
bool ParseShapeTable(const std::string& a_text, const std::string& a_file, ShapeSpec& a_shape,
                     std::string& a_error) {
  Parser parser(a_file, a_shape);
  return parser.Run(a_text, a_error);
}

// Expects a shape that ParseShapeTable has accepted, and changes nothing in it.
bool ValidateShape(const ShapeSpec& a_shape, std::string& a_error) {
  Checker checker(a_shape);
  return checker.Run(a_error);
}

// Sorts by code and requires the codes to be 1, 2, 3 and so on without gaps, so the order of the
// tables on the command line does not matter. The vector stays sorted even when a check fails.
bool OrderShapes(std::vector<ShapeSpec>& a_shapes, std::string& a_error) {
  // Stable, so that of two shapes with the same code the one given later is reported as the
  // repeat.
  std::stable_sort(a_shapes.begin(), a_shapes.end(),
                   [](const ShapeSpec& a, const ShapeSpec& b) { return a.code < b.code; });
  std::set<std::string> names;
  for (std::size_t i = 0; i < a_shapes.size(); ++i) {
    const ShapeSpec& s = a_shapes[i];
    // Codes 1, 2, 2 fail at index 2, where 3 is expected and the previous code is equal: a repeat.
    // Codes 1, 3 fail at index 1 as a gap, with 2 expected.
    if (s.code != static_cast<int>(i) + 1) {
      a_error = s.file + ":" + std::to_string(s.line) + ": shape code " + std::to_string(s.code) +
                (i > 0 && a_shapes[i - 1].code == s.code
                     ? " repeats"
                     : " leaves a gap (expected " + std::to_string(i + 1) + ")");
      return false;
    }
    // Two fixed names are reserved; "File Type" is the root marker of the file. Unusable link
    // names and names already used by another shape share the same message.
    if (s.name == "File Type" || s.name == "Shape Names" || !IsLinkName(s.name) ||
        !names.insert(s.name).second) {
      a_error = s.file + ":" + std::to_string(s.line) + ": shape name \"" + s.name + "\" is taken";
      return false;
    }
  }
  return true;
}

// %g keeps six significant digits and drops trailing zeros, so 50.0 becomes "50" and 12.5 stays
// "12.5". CheckShape relies on this text to find percents that would share a group.
std::string PercentGroupName(double a_value) {
  char text[64];
  std::snprintf(text, sizeof text, "%g", a_value);
  return text;
}

}  // namespace shapedb
