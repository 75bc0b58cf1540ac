/*
 * Converts a number from one named unit to another and finds the counterpart name of a unit in the
 * other measuring system. A name is matched against fixed lists, turned into a small integer code,
 * and the pair of codes selects a factor in one of four switch tables. ConvertUnits drives this:
 * it first settles names whose code would mislead, then classifies source and target, and that
 * choice fixes both the code function and the table. English and metric codes are separate
 * numberings, so a code has meaning only beside the table it is passed to. Nothing is stored
 * between calls.
 */
#include "foundation/numbers/units.h"

#include <cmath>
#include <cstddef>

const double kUnitsPi = 3.14159265358979;

namespace {

// Bytes outside a-z, such as digits, '^' and the bytes of a degree sign, come back unchanged and
// so must match exactly.
char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// Whole-name equality, folding only a-z, so the result never depends on a locale.
bool SameName(const std::string& a, const char* b) {
  // The end of b is tested before its character is compared, so a longer name never reads past b:
  // "ft2" against "ft" stops at index 2.
  std::size_t i = 0;
  for (; i < a.size(); ++i) {
    if (b[i] == '\0' || AsciiUpper(a[i]) != AsciiUpper(b[i])) return false;
  }
  // All of a has matched here, but b may go on: "ft" against "ft2" still has '2' left and is not
  // equal.
  return b[i] == '\0';
}

// N is taken from the array, so a list can grow without a count to maintain. Entries must not be
// null, which is why the padded row tables further down loop for themselves instead of calling
// this.
template <std::size_t N>
bool InList(const std::string& name, const char* const (&list)[N]) {
  for (const char* entry : list) {
    if (SameName(name, entry)) return true;
  }
  return false;
}

// The degree sign arrives as the single byte 0xBA (8-bit files) or as UTF-8 C2 BA,
// either directly before the letters or with one blank between.
bool IsDegreeForm(const std::string& name, const char* letters, const char* longName) {
  // The number of bytes the degree sign takes up. The casts matter where char is signed, since
  // 0xBA would otherwise be a negative value and never compare equal.
  std::size_t pos = 0;
  if (!name.empty() && static_cast<unsigned char>(name[0]) == 0xBA) {
    pos = 1;
  } else if (name.size() >= 2 && static_cast<unsigned char>(name[0]) == 0xC2 &&
             static_cast<unsigned char>(name[1]) == 0xBA) {
    pos = 2;
  } else {
    return false;
  }
  // A second blank stays in the rest and makes the match fail.
  if (pos < name.size() && name[pos] == ' ') ++pos;
  // pos is at most the length of the name, so substr cannot throw. A degree sign alone leaves an
  // empty rest, which matches neither spelling.
  const std::string rest = name.substr(pos);
  return SameName(rest, letters) || SameName(rest, longName);
}

// The bare letter is enough, in either case, so "f" is taken as a temperature.
bool IsFahrenheitName(const std::string& name) {
  static const char* const kNames[] = {"Farenheit", "F", "F Degrees"};
  return InList(name, kNames) || IsDegreeForm(name, "F", "Farenheit");
}

bool IsCelsiusName(const std::string& name) {
  static const char* const kNames[] = {"Celsius", "C", "C Degrees"};
  return InList(name, kNames) || IsDegreeForm(name, "C", "Celsius");
}

// Metric names without a code of their own; the one cubic-millimetre spelling pair
// keeps that meaning, the others are not cubic millimetres and must pass through.
const char* const kMetricPassThrough[] = {"m/m", "cm^2",   "cm2", "cm^3",
                                          "cm3", "m3/s/m", "hrs", "yrs"};

// In the code tables "cfs" is 4 while "ft3/s" shares 9 with "ft3"; likewise "cms" is 5 while
// "m3/s" shares 9 with "m3". These two lists let ConvertUnits see the spellings of a discharge as
// one unit.
const char* const kEnglishDischarge[] = {"cfs", "ft3/s", "ft^3/s"};
const char* const kMetricDischarge[] = {"cms", "m3/s", "m^3/s"};

// Packs two codes into one case label, so Pair(17, 29) is 1729. It stays unique while the second
// code is below 100; a larger one would run into the labels of the next first code.
constexpr int Pair(int from, int to) { return from * 100 + to; }

}  // namespace

// Decides which code numbering and which table a name goes to; any name not found here is handled
// as English, unknown ones included. Time and angle names belong to neither system but are listed
// here, so conversions among them go through ConvertMetricToMetric.
bool IsMetricUnitName(const std::string& name) {
  static const char* const kNames[] = {
      "m", "m/s", "m/hr", "mm", "cm", "cms", "m2", "m^2", "cms/m", "hectares", "ha", "mm2", "mm^2",
      "m3", "m^3", "m3/s", "m^3/s", "kPa", "kN/m^2", "kN/m2", "NPSM", "pa", "N/m^2", "N/m2", "NPCM",
      "N/m^3", "N/m3", "KNPCM", "kN/m^3", "kN/m3", "w", "kw", "kg/m^3", "kg/m3", "sec", "s",
      "seconds", "min", "minutes", "hours", "hr", "days", "day", "years", "yr", "year", "slope",
      "degrees", "degree", "radians", "radian", "rad", "h:v", "hv", "1:v", "1:_", "h:v (1:_)",
      "mweir", "metricweir", "mm/hr",
      // classified metric without a code of their own
      "m/m", "cm^2", "cm2", "cm^3", "cm3", "mm^3", "mm3", "m3/s/m", "hrs", "yrs"};
  // Celsius is tested apart from the list because its degree sign has two encodings and an
  // optional blank.
  return InList(name, kNames) || IsCelsiusName(name);
}

// The codes are a contract with the case labels of the conversion tables: renumbering a row means
// changing those labels too.
int GetMetricUnitCode(const std::string& name) {
  struct Row {
    int code;
    // Unused places are null through aggregate initialisation and the search skips them. A row
    // with more than five spellings does not compile until this bound is raised.
    const char* names[5];
  };
  static const Row kRows[] = {
      {0, {"m"}},
      {1, {"m/s"}},
      {2, {"m/hr"}},
      {3, {"mm"}},
      {4, {"cm"}},
      {5, {"cms"}},
      {6, {"m2", "m^2", "cms/m", "m^3/s/m"}},
      {7, {"hectares", "ha"}},
      {8, {"mm2", "mm^2"}},
      {9, {"m3", "m^3", "m3/s", "m^3/s"}},
      {11, {"kPa", "kN/m^2", "kN/m2"}},
      {12, {"NPSM", "pa", "N/m^2", "N/m2"}},
      {13, {"NPCM", "N/m^3", "N/m3"}},
      {14, {"KNPCM", "kN/m^3", "kN/m3"}},
      {15, {"w"}},
      {16, {"kw"}},
      {17, {"kg/m^3", "kg/m3"}},
      {18, {"sec", "s", "seconds"}},
      {19, {"min", "minutes"}},
      {20, {"hours", "hr"}},
      {21, {"days", "day"}},
      {22, {"years", "yr", "year"}},
      {23, {"slope"}},
      {24, {"degrees", "degree"}},
      {25, {"radians", "radian", "rad"}},
      {26, {"h:v", "hv", "1:v", "1:_", "h:v (1:_)"}},
      {27, {"mweir", "metricweir"}},
      {28, {"mm/hr"}},
  };
  for (const Row& row : kRows) {
    for (const char* n : row.names) {
      if (n != nullptr && SameName(name, n)) return row.code;
    }
  }
  if (IsCelsiusName(name)) return 29;
  // 10 is both the answer for an unlisted name and the code the tables treat as cubic millimetres.
  // "mm^3" and "mm3" have no row and get their code through this line, so giving 10 another
  // meaning would break volumes.
  return 10;
}

// Does not check that the name is English, since callers come here after the metric test has
// failed.
int GetEnglishUnitCode(const std::string& name) {
  struct Row {
    int code;
    const char* names[5];
  };
  static const Row kRows[] = {
      {0, {"ft"}},
      {1, {"ft/s"}},
      {2, {"ft/hr"}},
      {3, {"in"}},
      {4, {"cfs"}},
      {5, {"ft2", "ft^2", "cfs/ft", "ft3/s/ft", "ft^3/s/ft"}},
      {6, {"in2", "in^2"}},
      {7, {"ac", "acre", "acres"}},
      {8, {"ac-ft", "acft"}},
      {9, {"ft3", "ft^3", "ft3/s", "ft^3/s"}},
      {11, {"ppsf", "psf", "lb/ft2", "lb/ft^2"}},
      {12, {"ppcf", "pcf", "lb/ft3", "lb/ft^3"}},
      {13, {"slug/ft^3", "slug/ft3"}},
      {14, {"hp"}},
      {15, {"eweir", "englishWeir"}},
      {16, {"in/hr"}},
  };
  for (const Row& row : kRows) {
    for (const char* n : row.names) {
      if (n != nullptr && SameName(name, n)) return row.code;
    }
  }
  if (IsFahrenheitName(name)) return 17;
  // No table has an English code 18 in a case, so an unknown name leads to the default branch and
  // the value is kept. Among metric codes 18 means seconds.
  return 18;
}

// In every table the factors are applied left to right exactly as listed: a
// different grouping changes the last bits, and stored results depend on them.

double ConvertEnglishToEnglish(int s, int t, double v) {
  // Equal codes and unrelated pairs have no case and return v as it is.
  switch (Pair(s, t)) {
    case Pair(0, 3): return v * 12;
    case Pair(1, 2): return v * 3600;
    // A rate converted to a plain length changes in its length part alone: 2 ft/s to "in" gives
    // 24, while to "in/hr" the next case gives 2 * 12 * 3600 = 86400.
    case Pair(1, 3): return v * 12;
    case Pair(1, 16): return v * 12 * 3600;
    case Pair(2, 1): return v / 3600;
    case Pair(2, 3):
    case Pair(2, 16): return v * 12;
    case Pair(3, 0):
    case Pair(3, 1):
    case Pair(3, 2): return v / 12;
    case Pair(16, 0):
    case Pair(16, 2): return v / 12;
    // Both length and time change here: 43200 in/hr is 3600 ft/hr and so 1 ft/s.
    case Pair(16, 1): return v / 12 / 3600;
    case Pair(5, 6): return v * 12 * 12;
    case Pair(5, 7): return v * 2.29568411e-05;
    case Pair(6, 5): return v / 144;
    case Pair(6, 7): return v / 12 / 12 * 2.29568411e-05;
    case Pair(7, 5): return v * 43560;
    case Pair(7, 6): return v * 43560 * 12 * 12;
    // This is 4046.87260987, the square metres per acre of the metric tables, divided by 0.3048
    // squared. The area cases above use 43560 instead, so the two factors are not interchangeable.
    case Pair(8, 9): return v * 43560.1742405;
    case Pair(9, 8): return v / 43560.1742405;
    default: return v;
  }
}

double ConvertEnglishToMetric(int s, int t, double v) {
  // The first code is English and the second metric, so equal numbers do not mean equal units:
  // Pair(0, 0) is ft to m and needs its factor.
  switch (Pair(s, t)) {
    case Pair(0, 0):
    case Pair(0, 1):
    case Pair(0, 2): return v * 0.3048;
    case Pair(0, 3):
    case Pair(0, 28): return v * 0.3048 * 1000;
    case Pair(1, 0):
    case Pair(1, 1): return v * 0.3048;
    case Pair(1, 2): return v * 0.3048 * 3600;
    case Pair(1, 3): return v * 0.3048 * 1000;
    case Pair(1, 28): return v * 0.3048 * 1000 * 60 * 60;
    case Pair(2, 0):
    case Pair(2, 2): return v * 0.3048;
    case Pair(2, 1): return v * 0.3048 / 3600;
    case Pair(2, 3):
    case Pair(2, 28): return v * 0.3048 * 1000;
    case Pair(3, 0):
    case Pair(3, 1):
    case Pair(3, 2): return v / 12 * 0.3048;
    case Pair(3, 3):
    case Pair(3, 28):
    case Pair(16, 3):
    case Pair(16, 28): return v * 25.4;
    case Pair(3, 4):
    case Pair(16, 4): return v * 2.54;
    case Pair(16, 0):
    case Pair(16, 2): return v / 12 * 0.3048;
    case Pair(16, 1): return v / 12 * 0.3048 / 3600;
    case Pair(4, 5): return v * 0.3048 * 0.3048 * 0.3048;
    case Pair(5, 6): return v * 0.3048 * 0.3048;
    // 107639.104167 is the square feet in a hectare, 10000 / 0.3048 / 0.3048; the square inch case
    // below uses 144 times that.
    case Pair(5, 7): return v / 107639.104167;
    case Pair(5, 8): return v * 0.3048 * 0.3048 * 1000 * 1000;
    case Pair(6, 6): return v / 144 * 0.3048 * 0.3048;
    case Pair(6, 7): return v / 15500031.0001;
    case Pair(6, 8): return v * 25.4 * 25.4;
    case Pair(7, 6): return v * 4046.87260987;
    // This acre is slightly smaller than the one in the line above: one acre gives 0.4046856
    // hectares here, but 4046.8726 m2 there, which would be 0.4046873 hectares. Going through m2
    // therefore changes the sixth digit.
    case Pair(7, 7): return v * 0.4046856;
    case Pair(7, 8): return v * 1000 * 1000 * 4046.87260987;
    case Pair(8, 9): return v * 4046.87260987 * 0.3048;
    case Pair(8, 10): return v * 4046.87260987 * 0.3048 * 1000 * 1000 * 1000;
    case Pair(9, 9): return v * 0.3048 * 0.3048 * 0.3048;
    case Pair(9, 10): return v * 0.3048 * 0.3048 * 0.3048 * 1000 * 1000 * 1000;
    // Metric code 11 is kPa and 12 is Pa, hence the extra division: 1000 psf gives 47.88 kPa or
    // 47880 Pa.
    case Pair(11, 11): return v * 47.88 / 1000;
    case Pair(11, 12): return v * 47.88;
    case Pair(12, 13): return v * 157.0865730619;
    case Pair(12, 14): return v * 0.1570865730619;
    case Pair(13, 17): return v * 515.378818393;
    case Pair(14, 15): return v * 745.699871582;
    case Pair(14, 16): return v * 745.699871582 / 1000;
    case Pair(15, 27): return v / 1.81172981809;
    // The offset comes off before scaling: 212 gives 180 * 5 / 9 = 100. Working left to right
    // keeps the arithmetic in double; a bracketed 5 / 9 would be an integer division giving 0.
    case Pair(17, 29): return (v - 32) * 5 / 9;
    default: return v;
  }
}

double ConvertMetricToEnglish(int s, int t, double v) {
  switch (Pair(s, t)) {
    case Pair(0, 0):
    case Pair(0, 1):
    case Pair(0, 2): return v / 0.3048;
    case Pair(0, 3):
    case Pair(0, 16): return v / 0.3048 * 12;
    case Pair(1, 0):
    case Pair(1, 1): return v / 0.3048;
    case Pair(1, 2): return v / 0.3048 * 3600;
    case Pair(1, 3): return v / 0.3048 * 12;
    case Pair(1, 16): return v / 0.3048 * 12 * 3600;
    case Pair(2, 0):
    case Pair(2, 2): return v / 0.3048;
    // 1097.28 is 0.3048 * 3600, the metres per hour that make one foot per second.
    case Pair(2, 1): return v / 1097.28;
    case Pair(2, 3):
    case Pair(2, 16): return v / 0.3048 * 12;
    case Pair(3, 0):
    case Pair(3, 1):
    case Pair(3, 2): return v / 1000 / 0.3048;
    case Pair(3, 3):
    case Pair(3, 16):
    case Pair(28, 3):
    case Pair(28, 16): return v / 25.4;
    case Pair(28, 0):
    case Pair(28, 2): return v / 1000 / 0.3048;
    case Pair(28, 1): return v / 1000 / 0.3048 / 3600;
    case Pair(4, 0):
    case Pair(4, 1):
    case Pair(4, 2): return v / 100 / 0.3048;
    case Pair(4, 3):
    case Pair(4, 16): return v / 2.54;
    // The divisor is 0.3048 cubed written as one number; ConvertUnits uses the same literal for
    // its discharge names.
    case Pair(5, 4): return v / 0.028316846592000004;
    case Pair(6, 5): return v / 0.09290304;
    case Pair(6, 6): return v / 0.09290304 * 12 * 12;
    case Pair(6, 7): return v / 4046.87260987;
    case Pair(7, 5): return v * 107639.104167;
    case Pair(7, 6): return v * 15500031.0001;
    case Pair(7, 7): return v / 0.4046856;
    case Pair(8, 5): return v / 1000 / 1000 / 0.09290304;
    case Pair(8, 6): return v / 645.16;
    case Pair(8, 7): return v / 1000 / 1000 / 4046.87260987;
    // 1233.486771488376 is 4046.87260987 * 0.3048, the cubic metres in an acre-foot, matching the
    // factors of the opposite table. The cubic millimetre case below is the same number times 1e9.
    case Pair(9, 8): return v / 1233.486771488376;
    case Pair(9, 9): return v / 0.028316846592000004;
    case Pair(10, 8): return v / 1233486771488.376;
    case Pair(10, 9): return v / 1000000000 / 0.028316846592000004;
    case Pair(11, 11): return v * 1000 / 47.88;
    case Pair(12, 11): return v / 47.88;
    case Pair(13, 12): return v / 157.0865730619;
    case Pair(14, 12): return v / 0.1570865730619;
    case Pair(17, 13): return v / 515.378818393;
    case Pair(15, 14): return v / 745.699871582;
    case Pair(16, 14): return v / 745.699871582 * 1000;
    case Pair(27, 15): return v * 1.81172981809;
    // Scaling comes before the offset, the reverse of the Fahrenheit case: 100 gives 900 / 5 + 32
    // = 212.
    case Pair(29, 17): return v * 9 / 5 + 32;
    default: return v;
  }
}

double ConvertMetricToMetric(int s, int t, double v) {
  const double pi = kUnitsPi;
  switch (Pair(s, t)) {
    case Pair(0, 3): return v * 1000;
    case Pair(1, 2): return v * 3600;
    case Pair(1, 3): return v * 1000;
    case Pair(1, 28): return v * 3600 * 1000;
    case Pair(2, 1): return v / 3600;
    case Pair(2, 3):
    case Pair(2, 28): return v * 1000;
    case Pair(3, 0): return v / 1000;
    case Pair(4, 0): return v / 100;
    case Pair(4, 3): return v * 10;
    case Pair(6, 7): return v * 0.0001;
    case Pair(6, 8): return v * 1000 * 1000;
    case Pair(7, 6): return v * 10000;
    case Pair(7, 8): return v * 10000 * 1000 * 1000;
    case Pair(8, 6): return v / 1000 / 1000;
    case Pair(8, 7): return v * 0.0001 / 1000 / 1000;
    case Pair(9, 10): return v * 1000 * 1000 * 1000;
    case Pair(10, 9): return v / 1000 / 1000 / 1000;
    case Pair(11, 12): return v * 1000;
    case Pair(12, 11): return v / 1000;
    case Pair(13, 14): return v / 1000;
    case Pair(14, 13): return v * 1000;
    case Pair(15, 16): return v / 1000;
    case Pair(16, 15): return v * 1000;
    // time: 18 sec, 19 min, 20 hours, 21 days, 22 years
    case Pair(18, 19): return v / 60;
    case Pair(18, 20): return v / 3600;
    case Pair(18, 21): return v / 86400;
    // A year is 365.25 days throughout, which makes 31557600 seconds, 525960 minutes or 8766
    // hours. A change to one of these numbers must be made in all of them.
    case Pair(18, 22): return v / 31557600;
    case Pair(19, 18): return v * 60;
    case Pair(19, 20): return v / 60;
    case Pair(19, 21): return v / 1440;
    case Pair(19, 22): return v / 525960;
    case Pair(20, 18): return v * 60 * 60;
    case Pair(20, 19): return v * 60;
    case Pair(20, 21): return v / 24;
    case Pair(20, 22): return v / 8766;
    case Pair(21, 18): return v * 24 * 60 * 60;
    case Pair(21, 19): return v * 24 * 60;
    case Pair(21, 20): return v * 24;
    case Pair(21, 22): return v / 365.25;
    case Pair(22, 18): return v * 365.25 * 24 * 60 * 60;
    case Pair(22, 19): return v * 365.25 * 24 * 60;
    case Pair(22, 20): return v * 365.25 * 24;
    case Pair(22, 21): return v * 365.25;
    // slope and angle: 23 slope, 24 degrees, 25 radians, 26 h:v
    case Pair(23, 24): return std::atan(v) * 180 / pi;
    case Pair(23, 25): return std::atan(v);
    // Slope is rise over run and h:v is run over rise, so they are reciprocals: a slope of 0.5 is
    // 2 in h:v.
    case Pair(23, 26): return 1 / v;
    case Pair(24, 23): return std::tan(v * pi / 180);
    case Pair(24, 25): return v * pi / 180;
    case Pair(24, 26): return 1 / std::tan(pi / 180 * v);
    case Pair(25, 23): return std::tan(v);
    case Pair(25, 24): return v / pi * 180;
    // 0 radians gives 0 here, whereas 0 degrees gives infinity, so a caller cannot recognise a
    // level slope by testing for infinity alone.
    case Pair(25, 26): return v == 0 ? 0.0 : 1 / std::tan(v);
    case Pair(26, 23): return 1 / v;
    // An h:v of 0 makes 1 / v infinite, and the arctangent of that is a right angle, so a vertical
    // face gives 90 degrees. An h:v of 2 gives atan(0.5), about 26.57 degrees.
    case Pair(26, 24): return std::atan(1 / v) * 180 / pi;
    case Pair(26, 25): return std::atan(1 / v);
    default: return v;
  }
}

double ConvertUnits(const std::string& source, const std::string& target, double value) {
  // Names classified metric that are no cubic millimetres carry no unit we convert.
  if (InList(source, kMetricPassThrough) || InList(target, kMetricPassThrough)) return value;

  // The discharge spellings "ft3/s" and "m3/s" carry volume codes; against the other
  // system's discharge names they still convert as discharge.
  if (InList(source, kEnglishDischarge) && InList(target, kMetricDischarge)) {
    return value * 0.3048 * 0.3048 * 0.3048;
  }
  // Without these two checks "m3/s" to "cfs" would become Pair(9, 4), which has no case, and the
  // value would come back unconverted. Two spellings of one system, such as "cfs" and "ft3/s",
  // pass both checks and end in a default branch, which keeps the value as it should be.
  if (InList(source, kMetricDischarge) && InList(target, kEnglishDischarge)) {
    return value / 0.028316846592000004;
  }

  if (IsMetricUnitName(source)) {
    const int s = GetMetricUnitCode(source);
    if (IsMetricUnitName(target)) return ConvertMetricToMetric(s, GetMetricUnitCode(target), value);
    return ConvertMetricToEnglish(s, GetEnglishUnitCode(target), value);
  }
  // A source that is not metric is taken as English without further proof; an unknown one gets
  // code 18 and keeps its value.
  const int s = GetEnglishUnitCode(source);
  if (IsMetricUnitName(target)) return ConvertEnglishToMetric(s, GetMetricUnitCode(target), value);
  return ConvertEnglishToEnglish(s, GetEnglishUnitCode(target), value);
}

double ConvertUnitsCString(const std::string& source, const std::string& target, double value) {
  return ConvertUnits(source, target, value);
}

// Works on spellings and not on codes so that the style of the name survives: "ft2" becomes "m2"
// and "ft^2" becomes "m^2", though both have code 5. Only the name changes; the number has to go
// through ConvertUnits separately.
std::string ToMetricUnitName(const std::string& name) {
  struct Row {
    const char* names[4];
    const char* counterpart;
  };
  static const Row kRows[] = {
      {{"ft"}, "m"},
      {{"ft/s"}, "m/s"},
      {{"ft/hr"}, "m/hr"},
      {{"ft/ft"}, "m/m"},
      {{"in"}, "mm"},
      {{"in/hr"}, "mm/hr"},
      {{"cfs", "ft3/s", "ft^3/s"}, "cms"},
      {{"ft2"}, "m2"},
      {{"ft^2"}, "m^2"},
      {{"acres"}, "hectares"},
      {{"ac-ft", "acft"}, "m^3"},
      {{"ft3"}, "m3"},
      {{"ft^3"}, "m^3"},
      {{"in2"}, "mm2"},
      {{"in^2"}, "mm^2"},
      {{"ppsf", "psf", "lb/ft2", "lb/ft^2"}, "Npsm"},
      {{"ppcf", "pcf", "lb/ft3", "lb/ft^3"}, "N/m^3"},
      {{"slug/ft^3", "slug/ft3"}, "kg/m^3"},
      {{"eweir", "englishWeir"}, "metricWeir"},
      {{"degrees"}, "degrees"},
  };
  for (const Row& row : kRows) {
    for (const char* n : row.names) {
      if (n != nullptr && SameName(name, n)) return row.counterpart;
    }
  }
  // The literal is in two pieces because a hex escape runs on over every hex digit that follows,
  // and C is one; joined, it would no longer be the byte BA and a letter.
  if (IsFahrenheitName(name))
    return "\xC2\xBA"
           "C";
  return name;
}

// Not an exact inverse of ToMetricUnitName: "mm" and "cm" both become "in", and "in" goes back to
// "mm".
std::string ToEnglishUnitName(const std::string& name) {
  struct Row {
    const char* names[6];
    const char* counterpart;
  };
  static const Row kRows[] = {
      {{"m"}, "ft"},
      {{"m/s"}, "ft/s"},
      {{"m/hr"}, "ft/hr"},
      {{"m/m"}, "ft/ft"},
      {{"mm", "cm"}, "in"},
      {{"mm/hr"}, "in/hr"},
      {{"cms", "m3/s", "m^3/s"}, "cfs"},
      {{"m2"}, "ft2"},
      {{"m^2"}, "ft^2"},
      {{"hectares"}, "acres"},
      {{"m3"}, "ft3"},
      {{"m^3"}, "ft^3"},
      {{"mm2"}, "in2"},
      {{"mm^2"}, "in^2"},
      {{"npsm"}, "ppsf"},
      {{"pa", "kpa", "kn/m^2", "kn/m2", "n/m^2", "n/m2"}, "psf"},
      {{"npcm"}, "pcf"},
      {{"mweir", "metricWeir"}, "englishWeir"},
  };
  for (const Row& row : kRows) {
    for (const char* n : row.names) {
      if (n != nullptr && SameName(name, n)) return row.counterpart;
    }
  }
  // F is a hex digit as well, so this literal is split for the same reason.
  if (IsCelsiusName(name))
    return "\xC2\xBA"
           "F";
  return name;
}

std::string GetOtherSystemUnitName(const std::string& name) {
  static const char kWhite[] = " \f\n\r\t\v";
  // A name that is empty or all blanks gives npos, which must not reach substr as a start
  // position, because that would throw. Such a name becomes empty and is returned as an empty
  // string.
  const std::size_t first = name.find_first_not_of(kWhite);
  const std::string trimmed = first == std::string::npos
                                  ? std::string()
                                  : name.substr(first, name.find_last_not_of(kWhite) - first + 1);
  // Time and angle names count as metric but have no row in ToEnglishUnitName, so "hours" comes
  // back as "hours", trimmed.
  return IsMetricUnitName(trimmed) ? ToEnglishUnitName(trimmed) : ToMetricUnitName(trimmed);
}
