/*
 * Checks unit conversion by name, the numeric unit codes behind it and the lookup of a unit's
 * counterpart in the other system. The large tables go through CheckAll, which compares for exact
 * equality, so each expected value repeats the factors in the order the conversion applies them.
 * Inputs for those tables pass through Runtime first. Names or pairs without a conversion return
 * the input value unchanged, and several tests pin down where that happens.
 */
#include "foundation/numbers/units.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace units_test_file {

namespace {

// Read through a volatile so the expected values are computed at run time, by the
// same library functions, and never folded differently by the compiler.
double Runtime(double v) {
  volatile double r = v;
  return r;
}

struct Case {
  const char* from;
  const char* to;
  double input;
  double expected;
};

// The comparison has no tolerance. Merging factors, such as x * 43200 for x * 12 * 3600, can
// change the last bit and fail a row, so the library and these tables must be changed together.
void CheckAll(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    EXPECT_EQ(ConvertUnits(c.from, c.to, c.input), c.expected)
        << c.input << " " << c.from << " -> " << c.to;
  }
}

// Fifteen digits, slightly below the double nearest to pi. The exact comparisons depend on this
// very value, so a more precise constant would break the angle rows.
const double kPi = 3.14159265358979;

// A time factor appears only between two rates with different time units. Going between a plain
// length and a rate applies the length factor alone, so ft to m/s is just x * 0.3048.
TEST(UnitsTest, LengthAndRateFamilyAppliesEachFactorLeftToRight) {
  const double x = Runtime(7.3);
  // As an example, 7.3 ft/s to in/hr is 7.3 * 12 * 3600 = 315360, whereas ft/s to in stops after
  // the 12. The m/hr to ft/s row divides once by 1097.28, which is 0.3048 * 3600.
  CheckAll({
      {"ft", "in", x, x * 12},
      {"ft/s", "ft/hr", x, x * 3600},
      {"ft/s", "in", x, x * 12},
      {"ft/s", "in/hr", x, x * 12 * 3600},
      {"ft/hr", "ft/s", x, x / 3600},
      {"ft/hr", "in", x, x * 12},
      {"ft/hr", "in/hr", x, x * 12},
      {"in", "ft", x, x / 12},
      {"in", "ft/s", x, x / 12},
      {"in", "ft/hr", x, x / 12},
      {"in/hr", "ft", x, x / 12},
      {"in/hr", "ft/hr", x, x / 12},
      {"in/hr", "ft/s", x, x / 12 / 3600},
      {"ft", "m", x, x * 0.3048},
      {"ft", "m/s", x, x * 0.3048},
      {"ft", "m/hr", x, x * 0.3048},
      {"ft", "mm", x, x * 0.3048 * 1000},
      {"ft", "mm/hr", x, x * 0.3048 * 1000},
      {"ft/s", "m", x, x * 0.3048},
      {"ft/s", "m/s", x, x * 0.3048},
      {"ft/s", "m/hr", x, x * 0.3048 * 3600},
      {"ft/s", "mm", x, x * 0.3048 * 1000},
      {"ft/s", "mm/hr", x, x * 0.3048 * 1000 * 60 * 60},
      {"ft/hr", "m", x, x * 0.3048},
      {"ft/hr", "m/hr", x, x * 0.3048},
      {"ft/hr", "m/s", x, x * 0.3048 / 3600},
      {"ft/hr", "mm", x, x * 0.3048 * 1000},
      {"ft/hr", "mm/hr", x, x * 0.3048 * 1000},
      {"in", "m", x, x / 12 * 0.3048},
      {"in", "m/s", x, x / 12 * 0.3048},
      {"in", "m/hr", x, x / 12 * 0.3048},
      {"in", "mm", x, x * 25.4},
      {"in", "mm/hr", x, x * 25.4},
      {"in/hr", "mm", x, x * 25.4},
      {"in/hr", "mm/hr", x, x * 25.4},
      {"in", "cm", x, x * 2.54},
      {"in/hr", "cm", x, x * 2.54},
      {"in/hr", "m", x, x / 12 * 0.3048},
      {"in/hr", "m/hr", x, x / 12 * 0.3048},
      {"in/hr", "m/s", x, x / 12 * 0.3048 / 3600},
      {"m", "ft", x, x / 0.3048},
      {"m", "ft/s", x, x / 0.3048},
      {"m", "ft/hr", x, x / 0.3048},
      {"m", "in", x, x / 0.3048 * 12},
      {"m", "in/hr", x, x / 0.3048 * 12},
      {"m/s", "ft", x, x / 0.3048},
      {"m/s", "ft/s", x, x / 0.3048},
      {"m/s", "ft/hr", x, x / 0.3048 * 3600},
      {"m/s", "in", x, x / 0.3048 * 12},
      {"m/s", "in/hr", x, x / 0.3048 * 12 * 3600},
      {"m/hr", "ft", x, x / 0.3048},
      {"m/hr", "ft/hr", x, x / 0.3048},
      {"m/hr", "ft/s", x, x / 1097.28},
      {"m/hr", "in", x, x / 0.3048 * 12},
      {"m/hr", "in/hr", x, x / 0.3048 * 12},
      {"mm", "ft", x, x / 1000 / 0.3048},
      {"mm", "ft/s", x, x / 1000 / 0.3048},
      {"mm", "ft/hr", x, x / 1000 / 0.3048},
      {"mm", "in", x, x / 25.4},
      {"mm", "in/hr", x, x / 25.4},
      {"mm/hr", "in", x, x / 25.4},
      {"mm/hr", "in/hr", x, x / 25.4},
      {"mm/hr", "ft", x, x / 1000 / 0.3048},
      {"mm/hr", "ft/hr", x, x / 1000 / 0.3048},
      {"mm/hr", "ft/s", x, x / 1000 / 0.3048 / 3600},
      {"cm", "ft", x, x / 100 / 0.3048},
      {"cm", "ft/s", x, x / 100 / 0.3048},
      {"cm", "ft/hr", x, x / 100 / 0.3048},
      {"cm", "in", x, x / 2.54},
      {"cm", "in/hr", x, x / 2.54},
      {"m", "mm", x, x * 1000},
      {"m/s", "m/hr", x, x * 3600},
      {"m/s", "mm", x, x * 1000},
      {"m/s", "mm/hr", x, x * 3600 * 1000},
      {"m/hr", "m/s", x, x / 3600},
      {"m/hr", "mm", x, x * 1000},
      {"m/hr", "mm/hr", x, x * 1000},
      {"mm", "m", x, x / 1000},
      {"cm", "m", x, x / 100},
      {"cm", "mm", x, x * 10},
  });
}

// The two directions of a pair may use separately rounded constants, so going there and back need
// not restore the input exactly.
TEST(UnitsTest, DischargeAreaAndVolumeTables) {
  const double x = Runtime(3.7);
  // Acres to ft2 multiplies by 43560 and the way back by 2.29568411e-05, whose product is about
  // 0.999999998. The ac-ft rows use 43560.1742405, which is 4046.87260987 / 0.09290304. Discharge
  // per width, cfs/ft to cms/m, needs 0.3048 twice instead of three times, because one length
  // cancels.
  CheckAll({
      {"cfs", "cms", x, x * 0.3048 * 0.3048 * 0.3048},
      {"cms", "cfs", x, x / 0.028316846592000004},
      {"ft2", "in2", x, x * 12 * 12},
      {"ft2", "acres", x, x * 2.29568411e-05},
      {"in2", "ft2", x, x / 144},
      {"in2", "acres", x, x / 12 / 12 * 2.29568411e-05},
      {"acres", "ft2", x, x * 43560},
      {"acres", "in2", x, x * 43560 * 12 * 12},
      {"ft2", "m2", x, x * 0.3048 * 0.3048},
      {"ft2", "ha", x, x / 107639.104167},
      {"ft2", "mm2", x, x * 0.3048 * 0.3048 * 1000 * 1000},
      {"in2", "m2", x, x / 144 * 0.3048 * 0.3048},
      {"in2", "ha", x, x / 15500031.0001},
      {"in2", "mm2", x, x * 25.4 * 25.4},
      {"acres", "m2", x, x * 4046.87260987},
      {"acres", "ha", x, x * 0.4046856},
      {"acres", "mm2", x, x * 1000 * 1000 * 4046.87260987},
      {"m2", "ft2", x, x / 0.09290304},
      {"m2", "in2", x, x / 0.09290304 * 12 * 12},
      {"m2", "acres", x, x / 4046.87260987},
      {"ha", "ft2", x, x * 107639.104167},
      {"ha", "in2", x, x * 15500031.0001},
      {"ha", "acres", x, x / 0.4046856},
      {"mm2", "ft2", x, x / 1000 / 1000 / 0.09290304},
      {"mm2", "in2", x, x / 645.16},
      {"mm2", "acres", x, x / 1000 / 1000 / 4046.87260987},
      {"m2", "ha", x, x * 0.0001},
      {"m2", "mm2", x, x * 1000 * 1000},
      {"ha", "m2", x, x * 10000},
      {"ha", "mm2", x, x * 10000 * 1000 * 1000},
      {"mm2", "m2", x, x / 1000 / 1000},
      {"mm2", "ha", x, x * 0.0001 / 1000 / 1000},
      {"ac-ft", "ft3", x, x * 43560.1742405},
      {"ft3", "ac-ft", x, x / 43560.1742405},
      {"ac-ft", "m3", x, x * 4046.87260987 * 0.3048},
      {"ac-ft", "mm3", x, x * 4046.87260987 * 0.3048 * 1000 * 1000 * 1000},
      {"ft3", "m3", x, x * 0.3048 * 0.3048 * 0.3048},
      {"ft3", "mm3", x, x * 0.3048 * 0.3048 * 0.3048 * 1000 * 1000 * 1000},
      {"m3", "ac-ft", x, x / 1233.486771488376},
      {"m3", "ft3", x, x / 0.028316846592000004},
      {"mm3", "ac-ft", x, x / 1233486771488.376},
      {"mm3", "ft3", x, x / 1000000000 / 0.028316846592000004},
      {"m3", "mm3", x, x * 1000 * 1000 * 1000},
      {"mm3", "m3", x, x / 1000 / 1000 / 1000},
      // other spellings of the same codes
      {"cfs/ft", "cms/m", x, x * 0.3048 * 0.3048},
      {"ft^3/s/ft", "m^2", x, x * 0.3048 * 0.3048},
      {"acre", "hectares", x, x * 0.4046856},
      {"acft", "m^3", x, x * 4046.87260987 * 0.3048},
      {"ft3/s", "m3/s", x, x * 0.3048 * 0.3048 * 0.3048},
      {"mm^3", "m^3", x, x / 1000 / 1000 / 1000},
  });
}

TEST(UnitsTest, ForceMaterialPowerAndTemperatureTables) {
  const double x = Runtime(9.1);
  // Temperature is the one pair here with an offset, and the order matters: F to C subtracts 32
  // before scaling, and C to F adds it after. 9.1 F gives -22.9 * 5 / 9, about -12.7 C.
  CheckAll({
      {"psf", "kPa", x, x * 47.88 / 1000},
      {"psf", "Pa", x, x * 47.88},
      {"kPa", "psf", x, x * 1000 / 47.88},
      {"Pa", "psf", x, x / 47.88},
      {"kPa", "Pa", x, x * 1000},
      {"Pa", "kPa", x, x / 1000},
      {"pcf", "N/m^3", x, x * 157.0865730619},
      {"pcf", "kN/m^3", x, x * 0.1570865730619},
      {"N/m^3", "pcf", x, x / 157.0865730619},
      {"kN/m^3", "pcf", x, x / 0.1570865730619},
      {"N/m^3", "kN/m^3", x, x / 1000},
      {"kN/m^3", "N/m^3", x, x * 1000},
      {"slug/ft^3", "kg/m^3", x, x * 515.378818393},
      {"kg/m^3", "slug/ft^3", x, x / 515.378818393},
      {"hp", "w", x, x * 745.699871582},
      {"hp", "kw", x, x * 745.699871582 / 1000},
      {"w", "hp", x, x / 745.699871582},
      {"kw", "hp", x, x / 745.699871582 * 1000},
      {"w", "kw", x, x / 1000},
      {"kw", "w", x, x * 1000},
      {"englishWeir", "metricweir", x, x / 1.81172981809},
      {"metricweir", "englishWeir", x, x * 1.81172981809},
      {"F", "C", x, (x - 32) * 5 / 9},
      {"C", "F", x, x * 9 / 5 + 32},
      {"lb/ft^2", "Npsm", x, x * 47.88},
      {"eweir", "mweir", x, x / 1.81172981809},
  });
}

TEST(UnitsTest, TimeTable) {
  const double x = Runtime(11.9);
  // A year is 365.25 days, so the divisors are 8766 hours, 525960 minutes and 31557600 seconds.
  // Going to a larger unit divides once, while going to a smaller one multiplies step by step, as
  // in x * 24 * 60 * 60.
  CheckAll({
      {"sec", "min", x, x / 60},
      {"sec", "hours", x, x / 3600},
      {"sec", "days", x, x / 86400},
      {"sec", "years", x, x / 31557600},
      {"min", "sec", x, x * 60},
      {"min", "hours", x, x / 60},
      {"min", "days", x, x / 1440},
      {"min", "years", x, x / 525960},
      {"hours", "sec", x, x * 60 * 60},
      {"hours", "min", x, x * 60},
      {"hours", "days", x, x / 24},
      {"hours", "years", x, x / 8766},
      {"days", "sec", x, x * 24 * 60 * 60},
      {"days", "min", x, x * 24 * 60},
      {"days", "hours", x, x * 24},
      {"days", "years", x, x / 365.25},
      {"years", "sec", x, x * 365.25 * 24 * 60 * 60},
      {"years", "min", x, x * 365.25 * 24 * 60},
      {"years", "hours", x, x * 365.25 * 24},
      {"years", "days", x, x * 365.25},
      {"s", "minutes", x, x / 60},
      {"yr", "day", x, x * 365.25},
  });
}

TEST(UnitsTest, SlopeAndAngleTable) {
  const double x = Runtime(0.35);
  // h:v is the horizontal run for a rise of 1, the reciprocal of the slope: 0.35 becomes about
  // 2.857. The factor order differs between rows, x * kPi / 180 for degrees to slope but kPi / 180
  // * x for degrees to h:v, and it has to stay so for the exact comparison.
  CheckAll({
      {"slope", "degrees", x, std::atan(x) * 180 / kPi},
      {"slope", "radians", x, std::atan(x)},
      {"slope", "h:v", x, 1 / x},
      {"degrees", "slope", x, std::tan(x * kPi / 180)},
      {"degrees", "radians", x, x * kPi / 180},
      {"degrees", "h:v", x, 1 / std::tan(kPi / 180 * x)},
      {"radians", "slope", x, std::tan(x)},
      {"radians", "degrees", x, x / kPi * 180},
      {"radians", "h:v", x, 1 / std::tan(x)},
      {"h:v", "slope", x, 1 / x},
      {"h:v", "degrees", x, std::atan(1 / x) * 180 / kPi},
      {"h:v", "radians", x, std::atan(1 / x)},
      {"rad", "1:_", x, 1 / std::tan(x)},
  });
}

TEST(UnitsTest, KnownValues) {
  // Expected values are literals here, so they do not depend on repeating the formula. Slope 1
  // gives slightly more than 45 degrees because kPi is a little below pi. Zero radians to h:v
  // gives 0, unlike zero degrees, which gives infinity.
  CheckAll({
      {"ft", "m", 1, 0.3048},
      {"m", "ft", 0.3048, 1},
      {"cfs", "cms", 1, 0.028316846592000004},
      {"cms", "cfs", 1, 35.314666721488585},
      {"F", "C", 212, 100},
      {"C", "F", 0, 32},
      {"degrees", "radians", 180, 3.14159265358979},
      {"slope", "degrees", 1, 45.00000000000004},
      {"radians", "h:v", 0, 0},
      {"years", "hours", 1, 8766},
      {"days", "years", 365.25, 1},
      {"m3", "mm3", 1, 1e9},
      {"mm3", "m3", 1e9, 1},
  });
}

TEST(UnitsTest, DegreeSignFormsOfTemperatureNames) {
  // The degree sign comes either as the single byte BA or as the pair C2 BA. The literals are
  // split before F and C because those are hex digits and would otherwise be read as part of the
  // escape.
  const std::vector<std::string> fahrenheit = {
      "\xBA"
      "F",
      "\xC2\xBA"
      "F",
      "\xBA F",
      "\xC2\xBA F",
      "\xBA"
      "Farenheit",
      "\xC2\xBA Farenheit",
      "Farenheit",
      "F Degrees",
      "f"};
  for (const std::string& name : fahrenheit) {
    EXPECT_EQ(ConvertUnits(name, "C", 212), 100) << name;
    // Each of these spellings must end up at the same code, 17.
    EXPECT_EQ(GetEnglishUnitCode(name), 17) << name;
    // The counterpart is returned in one fixed spelling, with the two-byte sign and no blank,
    // whichever form was passed in.
    EXPECT_EQ(ToMetricUnitName(name),
              "\xC2\xBA"
              "C")
        << name;
  }
  const std::vector<std::string> celsius = {
      "\xBA"
      "C",
      "\xC2\xBA"
      "C",
      "\xBA C",
      "\xC2\xBA Celsius",
      "Celsius",
      "C Degrees"};
  for (const std::string& name : celsius) {
    EXPECT_EQ(ConvertUnits(name, "F", 100), 212) << name;
    EXPECT_TRUE(IsMetricUnitName(name)) << name;
    EXPECT_EQ(ToEnglishUnitName(name),
              "\xC2\xBA"
              "F")
        << name;
  }
  // Two blanks, or the sign after the letter, is not a temperature name.
  EXPECT_EQ(ConvertUnits("\xBA  F", "C", 212), 212);
  EXPECT_EQ(ConvertUnits("F\xBA", "C", 212), 212);
  // The counterpart that comes back converts again.
  EXPECT_EQ(ConvertUnits(ToMetricUnitName("F"), "F", 100), 212);
}

TEST(UnitsTest, PairsWithoutAConversionComeBackUnchanged) {
  const double x = Runtime(5.5);
  // Being classified as metric is not enough for a conversion: hrs and yrs are on that list, yet
  // neither converts here. Names are not trimmed, so " ft" and "ft " are unknown. A length to a
  // rate within the metric system, m to m/s, is unchanged too, although ft to m/s converts.
  CheckAll({
      {"hrs", "min", x, x},
      {"cm3", "m3", x, x},
      {"cm^3", "mm3", x, x},
      {"cm2", "m2", x, x},
      {"m3/s/m", "mm3", x, x},
      {"yrs", "days", x, x},
      {"ft3", "cm3", x, x},
      {"m/m", "ft/ft", x, x},
      {"psf", "pcf", x, x},
      {"xyz", "m", x, x},
      {"m", "xyz", x, x},
      {"ft", "ft", x, x},
      {"m", "m/s", x, x},
      {"m^3/s/m", "m2", x, x},  // not classified metric: an unlisted English name
      {"cfs", "m3", x, x},
      {" ft", "m", x, x},
      {"ft ", "m", x, x},
      {"ac", "m", x, x},
  });
}

TEST(UnitsTest, DischargeSpellingsConvertAcrossSystems) {
  const double x = Runtime(2.25);
  // Each English spelling is paired with each metric one in both directions, so a spelling that
  // maps to another code fails by name.
  for (const char* english : {"cfs", "ft3/s", "ft^3/s", "FT3/S"}) {
    for (const char* metric : {"cms", "m3/s", "m^3/s", "CMS"}) {
      EXPECT_EQ(ConvertUnits(english, metric, x), x * 0.3048 * 0.3048 * 0.3048)
          << english << " -> " << metric;
      EXPECT_EQ(ConvertUnits(metric, english, x), x / 0.028316846592000004)
          << metric << " -> " << english;
    }
  }
  EXPECT_EQ(ConvertUnits("ft3/s", "cms", 1), 0.028316846592000004);
}

TEST(UnitsTest, NamesCompareWholeWithAsciiCaseFolding) {
  for (const char* name : {"ft", "FT", "fT", "Ft"}) {
    EXPECT_EQ(ConvertUnits(name, "m", 1), 0.3048) << name;
    EXPECT_EQ(GetEnglishUnitCode(name), 0) << name;
  }
  // 18 is the answer for a name that is not a known English unit, and 0 is a real code, the one
  // for ft. Zero must therefore not be taken as "not found".
  EXPECT_EQ(GetEnglishUnitCode(" ft"), 18);
  EXPECT_EQ(GetEnglishUnitCode("f"), 17);
  EXPECT_EQ(GetEnglishUnitCode("fts"), 18);
  EXPECT_EQ(GetMetricUnitCode("M"), 0);
  // Code 10 is returned both for mm3 and for an unknown name, so the code alone cannot tell them
  // apart. IsMetricUnitName does: it accepts mm3 and refuses xyz.
  EXPECT_EQ(GetMetricUnitCode("mm3"), 10);
  EXPECT_EQ(GetMetricUnitCode("unknown"), 10);
  EXPECT_EQ(GetMetricUnitCode("c"), 29);
  // A non-ASCII byte folds with nothing but itself.
  EXPECT_EQ(GetEnglishUnitCode("\xC6T"), 18);
}

TEST(UnitsTest, ClassificationListDecidesTheSide) {
  struct Row {
    const char* name;
    bool metric;
  };
  // Membership in the list decides, not the meaning of the name. Time and angle units such as hrs
  // and degrees count as metric, while m^3/s/m does not, and an empty name is not metric.
  const Row rows[] = {
      {"m", true},   {"hrs", true},       {"yrs", true}, {"mm3", true},     {"cm^2", true},
      {"m/m", true}, {"h:v (1:_)", true}, {"kw", true},  {"degrees", true}, {"m^3/s/m", false},
      {"ft", false}, {"xyz", false},      {"", false},   {"ft/ft", false},
  };
  for (const Row& r : rows) EXPECT_EQ(IsMetricUnitName(r.name), r.metric) << r.name;
}

TEST(UnitsTest, TableFunctionsIgnoreCodePairsTheyDoNotHold) {
  // The value passes through for equal codes, for the codes of unknown names, 18 and 10, and for
  // numbers outside the code range such as -1 and 99.
  EXPECT_EQ(ConvertEnglishToEnglish(0, 0, 4.5), 4.5);
  EXPECT_EQ(ConvertEnglishToMetric(18, 0, 4.5), 4.5);
  EXPECT_EQ(ConvertMetricToEnglish(10, 0, 4.5), 4.5);
  EXPECT_EQ(ConvertMetricToMetric(-1, 99, 4.5), 4.5);
}

// These conversions divide by zero without a guard, and with IEEE doubles 1 / 0.0 is infinity.
// Callers that accept a zero slope have to expect that. tan(0) is 0, so the degrees row ends the
// same way.
TEST(UnitsTest, DivisionByZeroInSlopeConversionsIsInfinite) {
  EXPECT_TRUE(std::isinf(ConvertUnits("slope", "h:v", 0)));
  EXPECT_TRUE(std::isinf(ConvertUnits("h:v", "slope", 0)));
  EXPECT_TRUE(std::isinf(ConvertUnits("degrees", "h:v", 0)));
}

TEST(UnitsTest, CounterpartNames) {
  struct Row {
    const char* name;
    const char* metric;   // ToMetricUnitName
    const char* english;  // ToEnglishUnitName
  };
  // A name already on the requested side, or one without a counterpart, comes back exactly as
  // written, including its case. Otherwise the result has one fixed spelling, so ft3/s gives cms
  // and m^3/s gives cfs, and a round trip can change how a unit is written.
  const Row rows[] = {
      {"ft", "m", "ft"},
      {"ACRES", "hectares", "ACRES"},
      {"ac", "ac", "ac"},
      {"ft3/s", "cms", "ft3/s"},
      {"acft", "m^3", "acft"},
      {"lb/ft^2", "Npsm", "lb/ft^2"},
      {"englishWeir", "metricWeir", "englishWeir"},
      {"degrees", "degrees", "degrees"},
      {"cm", "cm", "in"},
      {"m^3/s", "m^3/s", "cfs"},
      {"kN/m2", "kN/m2", "psf"},
      {"NPCM", "NPCM", "pcf"},
      {"metricweir", "metricweir", "englishWeir"},
      {"m/m", "m/m", "ft/ft"},
      {"min", "min", "min"},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(ToMetricUnitName(r.name), r.metric) << r.name;
    EXPECT_EQ(ToEnglishUnitName(r.name), r.english) << r.name;
  }
}

TEST(UnitsTest, OtherSystemNameTrimsAndClassifies) {
  struct Row {
    const char* name;
    const char* other;
  };
  // Blanks, tabs and line breaks around the name are removed before the lookup, which ConvertUnits
  // does not do. Names without a counterpart, such as degrees, min and hrs, return themselves, and
  // a name of blanks alone becomes empty.
  const Row rows[] = {
      {"  ft  ", "m"}, {"\t\r\nm\f\v", "ft"}, {"degrees", "degrees"}, {"min", "min"},
      {"cfs", "cms"},  {"cms", "cfs"},        {"hrs", "hrs"},         {"", ""},
      {"   ", ""},
  };
  // The brackets in the message make leading and trailing blanks of a failing name visible.
  for (const Row& r : rows)
    EXPECT_EQ(GetOtherSystemUnitName(r.name), r.other) << "[" << r.name << "]";
}

}  // namespace

}  // namespace units_test_file
