// Checks the hand-written golden project file itself: every line is re-rendered from its own
// values with the card table's printf format and must come out identical, so the golden file
// cannot drift from the format tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "test_support.h"

namespace golden_format_test_file {

namespace {

// Kinds: d integer, f decimal, s the unquoted rest of the line, q a quoted text.
struct CardFormatEntry {
  // The first conversion takes the keyword and each later one takes a value, so a format has one
  // conversion more than its kinds has letters.
  const char* format;
  // The length is also the number of values on the line: "fff" for DISCHARGERANGE means three
  // numbers, while "s" and "q" mean a single text that may contain blanks.
  const char* kinds;
};

// Built once, on the first call. The test fails on any keyword that is not listed, so a new card
// in the golden file needs a row here.
const std::map<std::string, CardFormatEntry>& Table() {
  static const std::map<std::string, CardFormatEntry> table = {
      {"UNITS", {"%-20s %-d", "d"}},
      {"WSPOPTION", {"%-20s %-d", "d"}},
      {"EXITLOSSOPTION", {"%-20s %-d", "d"}},
      {"PROJTITLE", {"%-20s %-s", "s"}},
      {"PROJDESIGNER", {"%-20s %-s", "s"}},
      {"STARTPROJNOTES", {"%-20s %-s", "s"}},
      {"PROJDATE", {"%-20s %-lf", "f"}},
      {"NUMCROSSINGS", {"%-20s %-d", "d"}},
      {"STARTCROSSING", {"%-20s \"%s\"", "q"}},
      {"LATITUDE", {"%-20s %-4.15lf", "f"}},
      {"LONGITUDE", {"%-20s %-4.14lf", "f"}},
      {"EXISTINGCROSSING", {"%-20s \"%s\"", "q"}},
      {"DISTRICT", {"%-20s %i", "d"}},
      {"ADDRESS", {"%-20s \"%s\"", "q"}},
      {"COUNTY", {"%-20s \"%s\"", "q"}},
      {"CITY", {"%-20s \"%s\"", "q"}},
      {"STATE", {"%-20s \"%s\"", "q"}},
      {"ZIP", {"%-20s %i", "d"}},
      {"STARTCROSSNOTES", {"%-20s \"%s\"", "q"}},
      {"DISCHARGERANGE", {"%-20s %-10lf %-10lf %-10lf", "fff"}},
      {"DISCHARGEMETHOD", {"%-20s %-i", "d"}},
      {"DISCHARGEXYDESIGN", {"%-20s %-i", "d"}},
      {"DISCHARGEXYDESIGN_Y", {"%-20s %-10lf", "f"}},
      {"DISCHARGEXYDESIGN_NAME", {"%-20s \"%s\"", "q"}},
      {"DISCHARGEXYUSER", {"%-20s %-i", "d"}},
      {"DISCHARGEXYUSER_Y", {"%-20s %-10lf", "f"}},
      {"DISCHARGEXYUSER_NAME", {"%-20s \"%s\"", "q"}},
      {"DISCHARGEXYRECURRENCE", {"%-20s %-i", "d"}},
      {"DISCHARGEXYRECURRENCE_Y", {"%-20s %-10lf", "f"}},
      {"DISCHARGEXYRECURRENCE_NAME", {"%-20s \"%s\"", "q"}},
      {"TAILWATERTYPE", {"%-20s %-d", "d"}},
      {"CHANNELGEOMETRY", {"%-20s %-10lf %-10lf %-10lf %-10lf %-10lf", "fffff"}},
      {"NUMRATINGCURVE", {"%-20s %i", "d"}},
      {"TWRATINGCURVE", {"%-20s %-10lf %-10lf %-10lf %-10lf", "ffff"}},
      {"IRREGTWCHANNELPTS", {"%-20s %-10d", "d"}},
      {"IRREGTWCOORDS", {"%-20s %-10.5lf %-10.5lf %-10.5lf", "fff"}},
      {"ROADWAYSHAPE", {"%-20s %-d", "d"}},
      {"ROADWIDTH", {"%-20s %-10lf", "f"}},
      {"WEIRCOEFF", {"%-20s %-10lf", "f"}},
      {"SURFACE", {"%-20s %-d", "d"}},
      {"NUMSTATIONS", {"%-20s %-d", "d"}},
      {"ROADWAYSECDATA", {"%-20s %-10lf %-10lf", "ff"}},
      {"ROADWAYPOINT", {"%-20s %-10lf %-10lf", "ff"}},
      {"NUMCULVERTS", {"%-20s %-d", "d"}},
      {"CROSSGUID", {"%-20s %-s", "s"}},
      {"DETENTIONGUID", {"%-20s %-s", "s"}},
      {"OUTLETGUID", {"%-20s %-s", "s"}},
      {"HYDTIMEFLOW", {"%-20s %-i", "d"}},
      {"ENDCROSSING", {"%-20s \"%s\"", "q"}},
  };
  return table;
}

// Renders the format with the values, one conversion at a time.
std::string Render(const std::string& format, const std::string& keyword, const std::string& kinds,
                   const std::vector<std::string>& values) {
  // Literal characters, such as the quotes around a text, are copied as they stand. Each
  // conversion is cut out and printed alone, because the number and types of the arguments are
  // known only at run time.
  std::string out;
  size_t value = 0;
  bool keywordDone = false;
  for (size_t i = 0; i < format.size(); ++i) {
    if (format[i] != '%') {
      out += format[i];
      continue;
    }
    // Finds the letter that ends the conversion. An l is only a length modifier, so the search
    // goes on past it: in "%-4.15lf" it stops first at l and then at f.
    size_t end = format.find_first_of("sdifl", i + 1);
    while (end != std::string::npos && format[end] == 'l')
      end = format.find_first_of("sdif", end + 1);
    const std::string spec = format.substr(i, end - i + 1);
    // snprintf stops at 255 characters, so a longer text would come out short and fail the
    // comparison.
    char buffer[256];
    // An empty keyword still fills its 20 columns with blanks, which is how a continuation line is
    // rendered.
    if (!keywordDone) {
      std::snprintf(buffer, sizeof buffer, spec.c_str(), keyword.c_str());
      keywordDone = true;
    } else {
      // at() throws when the format has more conversions than kinds or values, so a wrong table
      // row fails the test instead of reading past the end.
      const char kind = kinds.at(value);
      const std::string& v = values.at(value);
      ++value;
      // The argument type must agree with the conversion letter: int for d and i, double for lf, a
      // C string for s.
      if (kind == 'd')
        std::snprintf(buffer, sizeof buffer, spec.c_str(), std::atoi(v.c_str()));
      else if (kind == 'f')
        std::snprintf(buffer, sizeof buffer, spec.c_str(), std::strtod(v.c_str(), nullptr));
      else
        std::snprintf(buffer, sizeof buffer, spec.c_str(), v.c_str());
    }
    out += buffer;
    // Leaves i on the conversion letter, and the loop's own step moves past it.
    i = end;
  }
  return out;
}

// Cuts the part after the keyword column into the texts that Render converts, one for each letter
// of kinds.
std::vector<std::string> Values(const std::string& rest, const std::string& kinds) {
  if (kinds == "s") return {rest};
  if (kinds == "q") {
    EXPECT_GE(rest.size(), 2u);
    EXPECT_EQ(rest.front(), '"');
    EXPECT_EQ(rest.back(), '"');
    // Only the outer quotes go, since the format puts them back; quotes inside the text stay.
    return {rest.size() >= 2 ? rest.substr(1, rest.size() - 2) : rest};
  }
  std::vector<std::string> v;
  std::istringstream in(rest);
  std::string t;
  while (in >> t) v.push_back(t);
  EXPECT_EQ(v.size(), kinds.size()) << rest;
  // The count mismatch is already reported. Padding with empty texts, which convert to 0, keeps
  // Render from throwing, so the line comparison still runs.
  v.resize(kinds.size());
  return v;
}

TEST(GoldenProjectFileTest, EveryLineMatchesItsCardFormat) {
  const std::string bytes = qv7test::ReadFileBytes(std::string(QV7_SOURCE_DIR) +
                                                   "/tests/project/data/golden_two_crossings.qv7");
  ASSERT_FALSE(bytes.empty());
  // The end card has 14 letters and must be the very last bytes, with no CR LF after it.
  ASSERT_EQ(bytes.substr(bytes.size() - 14), "ENDPROJECTFILE") << "no line end after the end card";
  std::vector<std::string> lines;
  size_t start = 0;
  // Each CR LF ends one line. The end card has none behind it, so it is added after the loop.
  for (size_t pos; (pos = bytes.find("\r\n", start)) != std::string::npos; start = pos + 2) {
    lines.push_back(bytes.substr(start, pos - start));
  }
  lines.push_back(bytes.substr(start));
  ASSERT_EQ(lines.front(), "QV7PROJECTFILE80");
  EXPECT_EQ(bytes.find('\n', 0) - 1, bytes.find('\r', 0)) << "CR LF";

  // Keyword of the last card line. Lines without a keyword of their own depend on it to find their
  // format.
  std::string previous;
  bool inNotes = false;
  int checked = 0;
  for (size_t n = 1; n < lines.size(); ++n) {
    const std::string& line = lines[n];
    SCOPED_TRACE("line " + std::to_string(n + 1) + ": " + line);
    // The split was made at CR LF, so a line feed left inside a line means that one was written
    // without its carriage return.
    ASSERT_EQ(line.find('\n'), std::string::npos);
    // Notes are free text without a format, so they are passed over up to their end card and not
    // counted.
    if (inNotes) {
      if (line == "ENDPROJNOTES") inNotes = false;
      continue;
    }
    if (line == "ENDPROJECTFILE") {
      EXPECT_EQ(n, lines.size() - 1);
      continue;
    }
    // Rating curve lines start with two tabs and are not in the table. The opening and closing
    // lines are skipped, and the others are rendered here: 1.5 becomes "1.500000", exactly the
    // eight columns of %-8lf.
    if (line.rfind("\t\t", 0) == 0) {
      const std::string word = line.substr(2, line.find(' ', 2) - 2);
      if (word == "RATINGCURVE" || line == "\t\tEND RATINGCURVE") continue;
      const std::string value = line.substr(line.find(' ') + 1);
      char buffer[128];
      if (word == "NUMPOINTS")
        std::snprintf(buffer, sizeof buffer, "\t\tNUMPOINTS %i", std::atoi(value.c_str()));
      else
        std::snprintf(buffer, sizeof buffer, "\t\t%s %-8lf", word.c_str(),
                      std::strtod(value.c_str(), nullptr));
      EXPECT_EQ(line, buffer);
      ++checked;
      continue;
    }
    // The number pairs below HYDTIMEFLOW have neither keyword nor leading blanks, so they must be
    // caught before the table lookup. They leave previous alone, so every pair in a run is
    // recognised.
    if (previous == "HYDTIMEFLOW" && line.find(", ") != std::string::npos) {
      char buffer[128];
      const size_t comma = line.find(',');
      std::snprintf(buffer, sizeof buffer, "%-8lf, %-8lf",
                    std::strtod(line.substr(0, comma).c_str(), nullptr),
                    std::strtod(line.substr(comma + 1).c_str(), nullptr));
      EXPECT_EQ(line, buffer);
      ++checked;
      continue;
    }
    // Twenty leading blanks stand for an omitted keyword, and the line then uses the format of the
    // card before it.
    const bool continuation = line.rfind(std::string(20, ' '), 0) == 0;
    std::string keyword = continuation ? previous : line.substr(0, line.find(' '));
    const auto it = Table().find(keyword);
    ASSERT_NE(it, Table().end()) << "no format for " << keyword;
    // A keyword longer than its 20 columns pushes the values right.
    const size_t valuesAt = std::max<size_t>(20, continuation ? 20 : keyword.size()) + 1;
    // ROADWIDTH has its value at index 21, the 22-letter DISCHARGEXYDESIGN_NAME at 23. A line that
    // ends right there has an empty value.
    ASSERT_GE(line.size(), valuesAt);
    const std::string rest = line.substr(valuesAt);
    const std::string expected = Render(it->second.format, continuation ? "" : keyword,
                                        it->second.kinds, Values(rest, it->second.kinds));
    EXPECT_EQ(line, expected);
    ++checked;
    if (!continuation) previous = keyword;
    // Set only after the opening card has itself been checked, so skipping starts with the next
    // line.
    if (keyword == "STARTPROJNOTES") inNotes = true;
  }
  // Guards against a pass in which nearly all lines were skipped.
  EXPECT_GT(checked, 150);
}

}  // namespace

}  // namespace golden_format_test_file
